// Request fillers: each builds one request of a logged-in user, stamps its
// header with the user's next sequence number and writes the values.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "vextal/base/sdk_client.h"
#include "vextal/vmp/vmp_cls.h"

namespace vextal::vmp {

// Channel kinds a device reported for one login handle (1 local, 0 IP).
struct ChannelKind {
  uint16_t channel;
  uint16_t kind;
};
struct LoginHandleEntry {
  uint32_t handle = 0;
  std::mutex lock;
  std::vector<ChannelKind> kinds;
};

// The list of login handles whose channel kinds are known, newest first.
// Entries are shared references, so one found under the list lock stays
// valid after a logout removes it.
std::shared_ptr<LoginHandleEntry> VMP_FindLoginHandle(uint32_t handle);
std::shared_ptr<LoginHandleEntry> VMP_AddLoginHandle(uint32_t handle);
void VMP_RemoveLoginHandle(uint32_t handle);

uint32_t SDK_LoginHandle(const SdkUser &user);

int SDK_FillLoginMsg(SdkUser &user, const char *name, const char *password, uint32_t clientIp,
                     int cipherFlag, const uint8_t cipher[80], MsgCls **out);
int SDK_FillLogoutMsg(SdkUser &user, MsgCls **out);
int SDK_FillKeepAliveMsg(SdkUser &user, MsgCls **out);
int SDK_FillBindNotifyMsg(SdkUser &user, MsgCls **out);
int SDK_FillUnbindNotifyMsg(SdkUser &user, MsgCls **out);
int SDK_FillGetDevInfoMsg(SdkUser &user, MsgCls **out);

void SDK_FillResCode(const SdkUser &user, uint32_t channel, uint8_t out[8]);
void SDK_FillAlarmInResCode(uint32_t channel, uint8_t out[8]);

}  // namespace vextal::vmp
