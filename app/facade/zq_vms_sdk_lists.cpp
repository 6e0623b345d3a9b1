#include "app/facade/zq_vms_sdk_lists.h"

#include "app/facade/zq_vms_sdk.h"

namespace {

// The platform answers nothing without its login; a held login leaves 0
// (an empty list is an answer too).
bool held(const ZQVmsSDKLists::Device &device) {
  if (!device) return false;
  const bool loggedIn = device->userId2() != nullptr;
  device->setLastErrorCode(loggedIn ? 0 : -1);
  return loggedIn;
}

}  // namespace

ZQVmsSDKLists::Orgs ZQVmsSDKTreeLists::inVmsCustomOrgByDeviceInfo(const Device &device) {
  return held(device) ? ZQVmsSDK::inVmsCustomOrgByDeviceInfo(device) : Orgs{};
}

std::vector<std::shared_ptr<ZQInVmsDeviceInfoBean>>
ZQVmsSDKTreeLists::inVmsDeviceInfoListBydeviceInfo(const Device &device, int32_t type) {
  if (!held(device)) return {};
  return ZQVmsSDK::inVmsDeviceInfoListBydeviceInfo(device, type);
}

ZQVmsSDKLists::Orgs ZQVmsSDKTreeLists::inVmsOrganizationListBydeviceInfo(const Device &device) {
  return held(device) ? ZQVmsSDK::inVmsOrganizationListBydeviceInfo(device) : Orgs{};
}

std::vector<std::shared_ptr<ZQInVmsChannelInfoBean>>
ZQVmsSDKTreeLists::inVmsChannelInfoListBydeviceInfo(const Device &device) {
  if (!held(device)) return {};
  return ZQVmsSDK::inVmsChannelInfoListBydeviceInfo(device);
}

std::vector<int32_t> ZQVmsSDKTreeLists::inVmscustomOrgChlIDsByDeviceInfo(const Device &device,
                                                                         int32_t orgID) {
  if (!held(device)) return {};
  return ZQVmsSDK::inVmscustomOrgChlIDsByDeviceInfo(device, orgID);
}
