// The flat interface's start. It lives above the camera client so that a
// program calling only VEXTAL_ functions has the SOAP layer in the SDK's
// hooks, while the SDK itself stays below that layer.
#include "vextal/sdk_client.h"
#include "vextal/sdk_errors.h"
#include "vextal/sdk_runtime.h"
#include "vextal/soap/soap_layer.h"
#include "vextal/vextal_sdk_api.h"

extern "C" int VEXTAL_Init(void) {
  if (vextal::SDK_Init() != 1) return 0;
  if (int rc = vextal::soap::SOAP_Init(); rc != 0) {
    // The SDK runs, but without its camera client: a failure, not a start.
    VX_LOG(rc, "SOAP layer init failed");
    vextal::SDK_SetLastError(vextal::kErrResource);
    return 0;
  }
  return 1;
}
