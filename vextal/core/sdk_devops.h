// VMP device operations behind the flat interface: channels and their
// kinds, stream settings, I-frames, resource IDs, alarm subscription and
// outputs, PTZ and the device log. Each runs one exchange on the calling
// thread and returns 0 or a code of the exchange.
#pragma once

#include <cstdint>

#include "vextal/base/sdk_client.h"
#include "vextal/base/vextal_sdk_api.h"
#include "vextal/vmp/vmp_cls.h"

namespace vextal {

constexpr int kErrNotBound = 33;     // alarms unsubscribed while not subscribed
constexpr int kErrNoStreamCap = 20;  // a capability reply without a stream capability
constexpr uint32_t kResTypeAlarmIn = 356;

// What the device operations call of the SOAP interface layer; each hook
// stays empty until that layer installs it, and an empty hook is reported
// as not supported (8).
struct SoapOps {
  int (*SOAP_BindAlarm)(SdkUser *user) = nullptr;
  int (*SOAP_UnbindAlarm)(SdkUser *user) = nullptr;
  int (*SOAP_PTZPreset)(int channel, int action, int preset, SdkUser *user) = nullptr;
  int (*SOAP_PTZControl)(int channel, uint16_t command, int stop, int speed,
                         SdkUser *user) = nullptr;
  int (*SOAP_ForceIFrame)(SdkUser *user, int unused, int stream) = nullptr;
};
SoapOps &SDK_SoapOps();

// A channel is an IP channel when its number is above the device's local
// channel count; both the resource code and the stream settings use this.
bool SDK_IsIpChannel(const SdkUser &user, uint32_t channel);

// The log record's number: the first run of digits after a non-digit, times
// 100 plus the second such run; 0 when the text begins with a digit or has
// none.
uint32_t SDK_ParseLogNumber(const char *text, size_t len);

namespace vmp {
int SDK_FillQryVideoChlMsg(SdkUser &user, MsgCls **out);
int SDK_FillQryChlTypeMsg(SdkUser &user, MsgCls **out);
int SDK_FillQryChlCapMsg(SdkUser &user, uint32_t channel, MsgCls **out);
int SDK_FillQryStreamCfgMsg(SdkUser &user, uint32_t channel, MsgCls **out);
int SDK_FillSetStreamInfoMsg(SdkUser &user, uint32_t channel, const tagVEXTALVideoCfg &cfg,
                             MsgCls **out);
int SDK_FillForceIFrameMsg(SdkUser &user, uint32_t channel, uint32_t stream, MsgCls **out);
int SDK_FillSetPresetMsg(SdkUser &user, uint32_t channel, uint32_t preset, MsgCls **out);
int SDK_FillDelPresetMsg(SdkUser &user, uint32_t channel, uint32_t preset, MsgCls **out);
int SDK_FillGotoPresetMsg(SdkUser &user, uint32_t channel, uint32_t preset, MsgCls **out);
int SDK_FillPTZCommandMsg(SdkUser &user, uint32_t channel, uint16_t command, uint8_t speed,
                          MsgCls **out);
int SDK_FillGetAlarmOutputStatus(SdkUser &user, MsgCls **out);
int SDK_FillManuallyActionOutput(SdkUser &user, const uint8_t resCode[8], uint8_t action,
                                 MsgCls **out);
int SDK_FillQryLogMsg(SdkUser &user, const tagVEXTALLogCond &cond, const tagVEXTALLogPage &page,
                      MsgCls **out);

int VMP_QueryVideoChlDetailList(const UserRef &user, tagVEXTALChannelList *list);
int VMP_GetChlType(const UserRef &user);
int VMP_GetStreamCap(const UserRef &user, uint32_t channel, uint32_t *cap);
int VMP_GetStreamCfg(const UserRef &user, uint32_t channel, tagVEXTALVideoCfg *cfg);
int VMP_SetStreamCfg(const UserRef &user, uint32_t channel, const tagVEXTALVideoCfg *cfg);
int VMP_ForceIFrame(const UserRef &user, uint32_t channel, uint32_t stream);
int VMP_GetResID(const UserRef &user, uint32_t channel, uint32_t resType, char out[17]);

int VMP_BindAlarm(const UserRef &user);
int VMP_UnbindAlarm(const UserRef &user);
int VMP_GetAlarmOutTrigger(const UserRef &user, tagVEXTALAlarmOutputList *list);
int VMP_SetAlarmOutTrigger(const UserRef &user, const uint8_t resCode[8], uint8_t action);
int VMP_PTZPreset(uint32_t channel, int action, uint32_t preset, const UserRef &user);
int SDK_SetPreset(uint32_t channel, uint32_t preset, const UserRef &user);
int SDK_DelPreset(uint32_t channel, uint32_t preset, const UserRef &user);
int SDK_GotoPreset(uint32_t channel, uint32_t preset, const UserRef &user);
int VMP_PTZControl(uint32_t channel, uint16_t command, int option, uint8_t speed,
                   const UserRef &user);
int VMP_FindLog(const UserRef &user, const tagVEXTALLogCond &cond, const tagVEXTALLogPage &page,
                tagVEXTALLogCount *count, tagVEXTALOptLogInfo *records);

// Closes a user's alarm connection, if any (the user is going away).
void VMP_CloseAlarm(SdkUser &user);
}  // namespace vmp

}  // namespace vextal
