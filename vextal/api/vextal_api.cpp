// The flat interface's start. It lives above the camera client so that a
// program calling only VEXTAL_ functions has the SOAP layer and the STUN
// query in the SDK's hooks, while the SDK itself stays below them.
#include "vextal/base/sdk_client.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/core/sdk_neighbours.h"
#include "vextal/base/sdk_runtime.h"
#include "vextal/soap/soap_layer.h"
#include "vextal/soap/soap_xp.h"
#include "vextal/t2u/sdk_t2u.h"
#include "vextal/base/vextal_sdk_api.h"

#include <atomic>

namespace {

std::atomic<VEXTAL_RtspExceptionCallBack> g_rtspException{nullptr};

// The RTSP client numbers its sessions with 64 bits; the program's session
// numbers (VEXTAL_GetHandleWithSession) are 32-bit.
void rtspReport(uint64_t session, uint32_t type) {
  if (VEXTAL_RtspExceptionCallBack fn = g_rtspException.load())
    fn(static_cast<int32_t>(session), type);
}

// The phone's public address from the STUN server the program set.
int stunPublicIp(char out[20]) {
  char server[64];
  vextal::SDK_StunServer(server);
  int port = 0;
  return vextal::t2u::SDK_T2U_GetPublicIP(server, out, &port) == 0 ? 0 : 1;
}

}  // namespace

extern "C" int VEXTAL_Init(void) {
  if (vextal::SDK_Init() != 1) return 0;
  if (int rc = vextal::soap::SOAP_Init(); rc != 0) {
    // The SDK runs, but without its camera client: a failure, not a start.
    VX_LOG(rc, "SOAP layer init failed");
    vextal::SDK_SetLastError(vextal::kErrResource);
    return 0;
  }
  vextal::Neighbours &n = vextal::SDK_Neighbours();
  if (n.getPublicIp == nullptr) n.getPublicIp = stunPublicIp;
  // The RTSP client's first start installs a silent report: a callback set
  // before it goes back in.
  if (g_rtspException.load() != nullptr) vextal::soap::MW_SDK_XP_SetExceptionCB(rtspReport);
  return 1;
}

extern "C" int VEXTAL_SetRtspExceptionCallBack(VEXTAL_RtspExceptionCallBack fn) {
  g_rtspException = fn;
  vextal::soap::MW_SDK_XP_SetExceptionCB(rtspReport);
  return 1;
}
