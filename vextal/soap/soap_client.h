// Client of the cameras' private SOAP schema: the old (reversible) and the
// digest login, logout, keep-alive, PTZ, capability text, voice-talk and
// media-stream stop. Every call opens, uses and releases its own SOAP
// context, so several users may be served from different threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "vextal/soap/soap_session.h"

struct soap;

namespace vextal::soap {

// Internal codes of the SOAP layer (turned into SDK codes by
// SDK_SoapErrToSdk).
constexpr int kSoapParamInvalid = 358;
constexpr int kSoapCommonFail = 357;
constexpr int kSoapMemory = 359;
constexpr int kSoapUserInvalid = 459;
constexpr int kSoapNoBuffer = 467;
constexpr int kSoapTimeout = 472;
constexpr int kSoapNoNonce = 363;
constexpr int kSoapNoProfile = 50301;

constexpr uint16_t kSoapDefaultPort = 81;

// The reversible password scramble of the old login. The key's start value,
// the alphabet and the empty-password marker are shared with the cameras.
struct ScrambleSettings {
  uint8_t keyStart = 0x5A;
  const char *alphabet = "KQWERTYUIOPASDFG";
  const char *emptyMarker = "emptypasswdx";
};
ScrambleSettings &MW_SDK_ScrambleSettings();

// Time-outs of every context (seconds); tests shorten them. Within a login
// (vextal/base/sdk_deadline.h) no connect or read waits past what is left of
// the login's deadline, and a call that meets it fails with kSoapTimeout.
struct SoapTimeouts {
  int common = 3;
  int keepAlive = 5;
  int loginConnect = 5;
};
SoapTimeouts &MW_SDK_Timeouts();

// A context set up as every request of this client needs it; release with
// MW_SDK_FreeContext on every path.
struct soap *MW_SDK_NewContext();
// Called with every new context before the client sets it up: the fuzzers
// of the reply readers put their own connection callbacks (fopen, fclose)
// in place of the socket's. Null, the default, leaves gSOAP's.
using ContextHook = void (*)(struct soap *ctx);
void MW_SDK_SetContextHook(ContextHook hook);
void MW_SDK_FreeContext(struct soap *ctx);
// "http://%s:%hu" into `out`.
void MW_SDK_Endpoint(const char *host, uint16_t port, char *out, size_t cap);

int MW_SDK_EncryptPassword(const uint8_t *password, size_t len, size_t cap, char *out);
int MW_SDK_GetSoapError(struct soap *ctx);
// The fault text of the context's last call: a SOAP 1.2 reply's first
// subcode as the camera wrote it, else the fault string; "" none.
std::string MW_SDK_FaultText(struct soap *ctx);

int MW_SDK_Login(SoapUser *user);
int MW_SDK_LoginEx(const char *password, SoapUser *user);
int MW_SDK_Logout(SoapUser *user);
int MW_SDK_UserKeepAlive(SoapUser *user);
int MW_SDK_PtzCommand(SoapUser *user, uint64_t channel, const PtzCommand *cmd);
int MW_SDK_GetCapability(SoapUser *user, uint64_t capType, uint64_t *len, char *out);
int MW_SDK_StopVoiceTalk(SoapUser *user);
int MW_SDK_StopMediaStream(SoapUser *user, const char *devStream);

}  // namespace vextal::soap
