#pragma once
// The device manager's single-device query, answered by the cloud device
// service's client: the app installs it as the manager's `httpApi`.

#include "app/device/zq_device_list_services.h"

namespace zqcloud {

class ZQCloudDeviceQueries : public ZQHttpApiDeviceQueries {
 public:
  // A record or a list of them passes as a list; any other data as an empty
  // one. Errors pass the reply's code (a local code for an empty name).
  void getSingleDeviceInfoWithDeviceName(const std::string &deviceName,
                                         const std::string &serverAddress,
                                         std::function<void(int32_t apiErrorCode)> errorHandler,
                                         std::function<void(CloudRecords)> successHandler) override;
};

}  // namespace zqcloud
