/*
 * Lets code that knows only the ZQVmsSDKLists interface fetch a platform's organisations, devices
 * and channels. The class declares no state of its own: each query takes the device record, whose
 * userId2 must hold a login.
 */
#pragma once
// The device layer's platform lists, read through the platform facade.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/device_manager/zq_device_channel_services.h"

class ZQVmsSDKTreeLists : public ZQVmsSDKLists {
 public:
  Orgs inVmsCustomOrgByDeviceInfo(const Device &device) override;
  std::vector<std::shared_ptr<ZQInVmsDeviceInfoBean>> inVmsDeviceInfoListBydeviceInfo(
      const Device &device, int32_t type) override;
  Orgs inVmsOrganizationListBydeviceInfo(const Device &device) override;
  std::vector<std::shared_ptr<ZQInVmsChannelInfoBean>> inVmsChannelInfoListBydeviceInfo(
      const Device &device) override;
  std::vector<int32_t> inVmscustomOrgChlIDsByDeviceInfo(const Device &device,
                                                        int32_t orgID) override;
};
