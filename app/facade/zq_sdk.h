#pragma once
// The app's facade over the VexTal device SDK's flat VEXTAL_ interface for
// "SDK2" devices: class operations only and no state; each reads what the
// SDK needs from the app's records, calls the SDK on the caller's thread and
// writes the login handle (`userId`, -1 none), codes and results back.
// Failures are logged with "[sdk2]" and left in the records. This file:
// set-up, the RTSP-session exception callback, logins, logout and the
// network calls; live, playback, device operations and alarms have their
// own.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "vextal/base/vextal_sdk_api.h"

namespace ZQSDK {

using Device = std::shared_ptr<ZQDeviceInfoBean>;
using Channel = std::shared_ptr<ZQChannelInfoBean>;
using Channels = std::vector<std::shared_ptr<ZQChannelInfoBean>>;

// 0, or the SDK's last error. `init` also installs the RTSP-session
// exception callback below and the device record's lookup of the address
// the SDK holds for a user ID.
int32_t init();
int32_t setExceptionCB(VEXTAL_ExceptionCallBack callback);
// The RTSP-session exception callback: reports 0 to 3 and 5 become
// "EVENT_NVR_RTSP_EXCEPTION_CALL_BACK" with both numbers as decimal text,
// posted on the calling thread; 4 and above 5 are dropped.
void rtspExceptionCallBack(int32_t sessionNo, uint32_t errorType);

// LAN and cloud logins; the outcome is in the record (`userId`, `DVRType`,
// `IPChanNum`, `lastErrorCode`) and a success posts "EVENT_SDK_DEVICE_LOGIN".
void localLogin(const Device &device);
void cloudLogin(const Device &device, const std::string &cloudUsername,
                const std::string &cloudPassword);
// Clears the record at once and posts "EVENT_SDK_DEVICE_LOGOUT" (only when
// it held a user ID); the SDK logout runs on the logout queue.
void logout(const Device &device);

// The time-zone setting waiting for the device under `key` (its serial
// number, or its cloud name): written over an "SDK3" login of a record of
// its own over a copy of the device's LAN row (or its cloud row), so the
// "SDK2" record keeps its login; the entry goes once it is written. With
// `cloudAccount`, the "SDK3" login is the cloud one with those credentials.
struct CloudAccount {
  std::string user;
  std::string password;
};
void pushPendingSystemTime(const Device &device, const std::string &key,
                           const std::optional<CloudAccount> &cloudAccount);

std::optional<std::string> getPublicNetworkIP();
void setStunAddress(const std::string &address);
bool setNetWorkChange();
int32_t getHandleWithSession(int32_t sessionNo);

}  // namespace ZQSDK
