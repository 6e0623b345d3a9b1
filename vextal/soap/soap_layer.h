// The SOAP interface layer: how the VEXTAL_ interface reaches a SOAP camera.
// It chooses the login, draws the user ID, keeps the login alive and
// forwards PTZ, preset, I-frame, voice-talk and alarm requests to the
// private schema or to ONVIF. SOAP_Init installs it into vextal's hooks.
#pragma once

#include <cstdint>
#include <functional>

#include "vextal/base/sdk_client.h"
#include "vextal/core/sdk_sessions.h"
#include "vextal/soap/soap_session.h"
#include "vextal/base/vextal_sdk_api.h"

namespace vextal::soap {

constexpr uint64_t kCapabilityType = 2;
constexpr uint64_t kCapabilityBytes = 4096;
constexpr int kSoapKeepAliveAttempts = 2;
constexpr int kSoapKeepAliveFailLimit = 6;

// Device settings of the layer. The old login sends a password scramble
// anyone can reverse, so it is tried only for devices the program names.
struct SoapLayerSettings {
  std::function<bool(const char *addr, uint16_t port)> oldLoginAllowed;
};
SoapLayerSettings &SOAP_Settings();

// Installs the layer into vextal's hooks (login, logout, keep-alive job,
// device operations). 0.
int SOAP_Init();
// The XP layer's log lines into the SDK log: level 0 and empty texts are
// dropped.
void SOAP_WriteLog(int level, int code, const char *file, int line, const char *text);
// Empties those hooks again.
void SOAP_Uninstall();

// The session of a user record, made on first use.
SoapSession *SOAP_Session(SdkUser &user);

int32_t SOAP_Login(const char *addr, uint16_t port, const char *name, const char *password,
                   SdkUser *user, tagVEXTALDeviceInfo *info);
int32_t SOAP_LoginNew(const char *addr, uint16_t port, const char *name, const char *password,
                      SdkUser *user, tagVEXTALDeviceInfo *info);
int32_t SOAP_LoginOld(const char *addr, uint16_t port, const char *name, const char *password,
                      SdkUser *user, tagVEXTALDeviceInfo *info);
int SOAP_Logout(SdkUser *user);
void SOAP_KeepAlive(uint32_t userId);
int SOAP_RealPlay(SdkUser *user, LiveNode *stream, uint32_t *handle);
int SOAP_PlayUri(SdkUser *user, LiveNode *stream, const char *uri, uint32_t *handle);
int SOAP_StopPlay(SdkUser *user, LiveNode *stream);
// 1 done, 0 failed, 5 invalid.
int SOAP_PlayBackControl(VodNode *vod, SdkUser *user, uint32_t code, const void *in, void *out,
                         uint32_t *outLen);
// "rtsp://user:password@rest" from the user record's credentials; 0 or 358.
int SOAP_AddAuthToUri(const SdkUser &user, char uri[256]);
int SOAP_PTZControl(int channel, uint16_t command, int stop, int speed, SdkUser *user);
int SOAP_PTZPreset(int channel, int action, int preset, SdkUser *user);
int SOAP_ForceIFrame(SdkUser *user, int unused, int stream);
int SOAP_StopVoiceTalk(SdkUser *user);
int SOAP_BindAlarm(SdkUser *user);
int SOAP_UnbindAlarm(SdkUser *user);

}  // namespace vextal::soap
