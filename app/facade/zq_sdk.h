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

// 0, or the SDK's last error.
int32_t init();
int32_t setExceptionCB(VEXTAL_ExceptionCallBack callback);

void localLogin(const Device &device);
void cloudLogin(const Device &device, const std::string &cloudUsername,
                const std::string &cloudPassword);
void logout(const Device &device);

std::optional<std::string> getPublicNetworkIP();
void setStunAddress(const std::string &address);
bool setNetWorkChange();
int32_t getHandleWithSession(int32_t sessionNo);

}  // namespace ZQSDK
