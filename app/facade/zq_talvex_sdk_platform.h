#pragma once
// ZQTalvexSDK on the platform login (`Login::Platform`, the record's
// `userId2`): what only a video-management platform ("VMSSDK", DVR type 2)
// has -- its session with the account's one cloud handle and its alarm
// callback, and its tree of organisations, managed devices and channels.
// Live view, PTZ, talk, fisheye and the logout are the calls every login
// shares (zq_talvex_sdk_live.h, zq_talvex_sdk_config.h, zq_talvex_sdk.h);
// record search and playback, the alarm log and the platform settings have
// their own headers. Failures are logged with "[VMS]" and left in the
// records.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/facade/zq_talvex_sdk.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_channel_ptz_info.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/system/zq_in_vms_beans.h"
#include "sdk/records/talvex_alarm_records.h"
#include "sdk/records/talvex_media_records.h"

namespace ZQTalvexSDK {

using Orgs = std::vector<std::shared_ptr<ZQInVmsOrganizationBean>>;

// ---- session ----------------------------------------------------------------

// The address a LAN login hands the SDK: a stored "a/b" becomes "b/a", and
// at most 64 characters of it are used.
std::string platformLoginAddress(const std::string &storedIp);
// LAN login from the record's `localDeviceInfo`; the outcome is in
// `userId2` and `lastErrorCode`.
void localLoginVMS(const Device &device);
// Cloud login through the account's platform handle; the two texts are not
// used (the signed-in account is).
void cloudLoginVMS(const Device &device, const std::string &cloudUsername,
                   const std::string &cloudPassword);
// Obtains the account-level cloud handle once, when a user is signed in.
void loginCloudVMS();
// Registers the alarm callback on a login handle, with no user data.
void setSDKAlarmCallBackWithVms(void *loginHandle);
// The alarm callback the SDK calls on its reporting thread.
void alarmMessCallBackVMS(void *lpUserID, int32_t dwChannel, tagTALVEXAlarmInfo stAlarmInfo,
                          void *pBuf, int32_t dwBufLen, void *pUserData);

// ---- platform tree ------------------------------------------------------------

// The whole organisation tree, in the platform's order (empty when none).
Orgs inVmsOrganizationListBydeviceInfo(const Device &device);
// A restricted user's own organisations with a root (id 1); empty for
// administrators, on failure and when none is of the custom kind.
Orgs inVmsCustomOrgByDeviceInfo(const Device &device);
// The channel ids of one organisation; nothing on failure.
std::vector<int32_t> inVmscustomOrgChlIDsByDeviceInfo(const Device &device, int32_t orgID);
std::vector<std::shared_ptr<ZQInVmsDeviceInfoBean>> inVmsDeviceInfoListBydeviceInfo(
    const Device &device, int32_t type);
std::vector<std::shared_ptr<ZQInVmsCloudDeviceInfoBean>> inVmsCloudDeviceInfoListBydeviceInfo(
    const Device &device);
// The video channels, with what the platform's distribution list says of
// each.
std::vector<std::shared_ptr<ZQInVmsChannelInfoBean>> inVmsChannelInfoListBydeviceInfo(
    const Device &device);
// `devType` of a managed device from the platform's sub-type.
int32_t deviceTypeOfSubType(int32_t subType);

}  // namespace ZQTalvexSDK
