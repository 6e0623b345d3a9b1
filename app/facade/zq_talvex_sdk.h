#pragma once
// The app's facade over the flat TALVEX_ interface for "SDK3" devices: it
// reads what a call needs from the app's records, calls the SDK and writes
// handles, codes and lists back into the same records. No state of its own
// but the last talk handle; failures are logged with "[SDK3]" and left in
// the records. This file: set-up, callbacks, logins, logout and channel
// lists; live, search, playback, alarms and configuration have their own.
// Passwords handed to the SDK are wiped from its records right after the
// call and never logged.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "sdk/api/talvex_sdk_api.h"

namespace ZQTalvexSDK {

using Device = std::shared_ptr<ZQDeviceInfoBean>;
using Channel = std::shared_ptr<ZQChannelInfoBean>;
using Channels = std::vector<std::shared_ptr<ZQChannelInfoBean>>;

// The login a call runs on, the one thing that tells the two ways to a
// device over TALVEX_ apart: the device's own ("SDK3", `userId1`) or that of
// the video-management platform the device sits behind ("VMSSDK", DVR type
// 2, `userId2`). Where a call's handling differs between the two, it says
// so; everything else is the same code.
enum class Login { Device, Platform };
// The record's handle of that login (null when not logged in), and its
// setter.
void *loginHandle(const ZQDeviceInfoBean &device, Login login);
void setLoginHandle(ZQDeviceInfoBean &device, Login login, void *handle);

// 0, or the SDK's last error.
int32_t initSDK3();
int32_t setExceptionCBSDK3(TALVEX_ExceptionCallBack callback);
int32_t setSwitchTurn(fTALVEXSwitchTurnCallBack callback);
void setSDKAlarmCallBackWithSDK3(void *loginHandle);

// LAN and cloud logins; the outcome is in the record (`userId1`,
// `lastErrorCode`). The cloud login's account arguments are not used: the
// stored account logs in once (`loginCloudSDK3`).
void localLoginSDK3(const Device &device);
// What a ZEZE device said of its account when it refused a LAN login: the
// tries left before it locks and the seconds until it unlocks; -1 each
// when it said nothing (any other refusal, or an ONVIF login).
struct LoginLockInfo {
  int32_t remainTries = -1;
  int32_t remainUnlockSeconds = -1;
};
void localLoginSDK3(const Device &device, LoginLockInfo *lock);
// The owner's word on sending this LAN device's password unencrypted to a
// peer that offers only Basic (never one that offered Digest): kept in its
// stored row and told to its login, for its HTTP requests and its streams'
// RTSP from the next one on. False when the row could not be stored.
bool setPlainBasicAllowed(const Device &device, bool allowed);
void cloudLoginSDK3(const Device &device, const std::string &cloudUsername,
                    const std::string &cloudPassword);
void loginCloudSDK3();
// Clears the record's handle of the login and its channels' live handles at
// once and posts "EVENT_SDK_DEVICE_LOGOUT"; the SDK logout of that handle
// and of the one a login switch left in the controlling record runs on the
// logout queue.
void logout(Login login, const Device &device);
inline void logoutSDK3(const Device &device) { logout(Login::Device, device); }

bool setClientID();
bool setiPhoneIsSupportHardDecodeWithiPhoneFlag(bool flag);
void setNetworkDiagnosisWithDeviceInfoSDK3(const Device &device, int64_t packetSize,
                                           int64_t packetNum, int64_t duration,
                                           const std::string &urlString);
void upgradeCloudDeviceSDK3(const Device &device);

// Channels of a logged-in device, skipping those the device lists as
// removed (status 2), with their permissions; on failure the list stays
// untouched and `lastErrorCode` holds the SDK's code.
void queryChannerListSDK3(Channels &out, const Device &device);
// Turns `count` records of `list` (bounded by `capacity`) into channel
// records when `result` is true; used by the previous function.
void queryChannelList(Channels &out, const Device &device, int32_t count,
                      const tagTALVEXVideoChlDetailInfoEx *list, size_t capacity, bool result);
void findChanelPermissionWithDevice(const Device &device, const Channels &channelInfoList);
void queryEncodeFormatInfoSDK3(const Channel &channel, const Device &device);

}  // namespace ZQTalvexSDK
