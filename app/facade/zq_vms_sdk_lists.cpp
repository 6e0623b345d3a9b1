/*
 * Each list call passes through one guard, which refuses a null device or one without a platform
 * login and otherwise hands the same device to the ZQTalvexSDK function of the same name. The
 * guard also sets the record's lastErrorCode, so an empty list can be explained afterwards: -1 is
 * written when the login was absent.
 */
#include "app/facade/zq_vms_sdk_lists.h"

#include "app/facade/zq_talvex_sdk_platform.h"

namespace {

// The platform answers nothing without its login; a held login leaves 0
// (an empty list is an answer too).
bool held(const ZQVmsSDKLists::Device &device) {
  if (!device) return false;
  const bool loggedIn = device->userId2() != nullptr;
  // Written before the query runs, so a code left by an earlier call is not taken for this one's.
  // A null device has returned already, having no record to write to.
  device->setLastErrorCode(loggedIn ? 0 : -1);
  return loggedIn;
}

}  // namespace

ZQVmsSDKLists::Orgs ZQVmsSDKTreeLists::inVmsCustomOrgByDeviceInfo(const Device &device) {
  return held(device) ? ZQTalvexSDK::inVmsCustomOrgByDeviceInfo(device) : Orgs{};
}

std::vector<std::shared_ptr<ZQInVmsDeviceInfoBean>>
ZQVmsSDKTreeLists::inVmsDeviceInfoListBydeviceInfo(const Device &device, int32_t type) {
  if (!held(device)) return {};
  return ZQTalvexSDK::inVmsDeviceInfoListBydeviceInfo(device, type);
}

ZQVmsSDKLists::Orgs ZQVmsSDKTreeLists::inVmsOrganizationListBydeviceInfo(const Device &device) {
  return held(device) ? ZQTalvexSDK::inVmsOrganizationListBydeviceInfo(device) : Orgs{};
}

std::vector<std::shared_ptr<ZQInVmsChannelInfoBean>>
ZQVmsSDKTreeLists::inVmsChannelInfoListBydeviceInfo(const Device &device) {
  if (!held(device)) return {};
  return ZQTalvexSDK::inVmsChannelInfoListBydeviceInfo(device);
}

std::vector<int32_t> ZQVmsSDKTreeLists::inVmscustomOrgChlIDsByDeviceInfo(const Device &device,
                                                                         int32_t orgID) {
  if (!held(device)) return {};
  return ZQTalvexSDK::inVmscustomOrgChlIDsByDeviceInfo(device, orgID);
}
