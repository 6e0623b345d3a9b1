#pragma once
// The device manager's cloud seams answered by the cloud device service's
// client: the app installs ZQCloudDeviceQueries as the manager's `httpApi`
// and ZQCloudDeviceChannelApi as its channel services' `httpApi`.

#include "app/device_manager/zq_device_channel_services.h"
#include "app/device_manager/zq_device_list_services.h"
#include "app/net/zq_afnet_work_manager.h"

namespace zqcloud {

// A "v4/p" reply's records with their "sr" entries read, for the device
// manager and the share records alike; nothing when the data is no list.
std::optional<std::vector<::ZQShareFuncTypeRecordInfoBean>> plainFuncTypeRecords(
    const QMTKHttpResponse &reply);

class ZQCloudDeviceQueries : public ZQHttpApiDeviceQueries {
 public:
  // A record or a list of them passes as a list; any other data as an empty
  // one. Errors pass the reply's code (a local code for an empty name).
  void getSingleDeviceInfoWithDeviceName(const std::string &deviceName,
                                         const std::string &serverAddress,
                                         std::function<void(int32_t apiErrorCode)> errorHandler,
                                         std::function<void(CloudRecords)> successHandler) override;
};

// Channel lists, function shares and their withdrawal, the single-device
// query. A success whose data is not a list passes nothing.
class ZQCloudDeviceChannelApi : public ::ZQHttpApi {
 public:
  void getChannelListWithDeviceSN(
      const std::string &serialNumber, bool enableDistributionFlag, bool channelStatusFlag,
      bool shareChannelFlag, ErrorHandler errorHandler,
      std::function<void(std::optional<std::vector<ZQCloudChannelInfo>>)> successHandler) override;
  void getShareInfoFuncPermissionTypeListWithDeviceName(
      const std::string &deviceJqName, ErrorHandler errorHandler,
      std::function<void(std::optional<std::vector<::ZQShareFuncTypeRecordInfoBean>>)>
          successHandler) override;
  void cancelShareDeviceFuncPermissionTypeWithOwnerFlag(
      int32_t ownerFlag, const std::string &deviceJqName, int32_t channelId,
      const std::vector<std::string> &destCloudAccounts, ErrorHandler errorHandler,
      std::function<void()> successHandler) override;
  void getSingleDeviceInfoWithDeviceName(
      const std::string &deviceJqName, const std::string &serverAddress, ErrorHandler errorHandler,
      std::function<void(std::optional<std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>>>)>
          successHandler) override;
};

}  // namespace zqcloud
