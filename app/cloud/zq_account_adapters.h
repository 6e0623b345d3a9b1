#pragma once
// The account side's seams answered by the real clients: the device
// manager's list requests by the account-service client, and the push and
// notice operations of the login and push models by the cloud device
// service's client. ZQCloudAccountServices uses ZQDeviceServicePushCalls
// when no other is installed; the app installs ZQAccountDeviceQueries as
// the device manager's `httpsApi`.

#include "app/cloud/zq_login_services.h"
#include "app/device_manager/zq_device_manager_services.h"

namespace zqaccount {

class ZQAccountDeviceQueries : public ::ZQHttpsApi {
 public:
  // Counts the service sends as text that is not a number read as 0.
  void getCloudDeviceCounts(
      ErrorHandler errorHandler,
      std::function<void(int64_t cloudDeviceCounts, int64_t maxSegQueryCounts)> successHandler)
      override;
  // A page without a device list passes an empty one.
  void getServicePageDevices(
      int64_t quantity, int64_t startIndex, ErrorHandler errorHandler,
      std::function<void(std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>>)> successHandler)
      override;
};

class ZQDeviceServicePushCalls : public ZQCloudDeviceServiceCalls {
 public:
  void getNoticeInfo(FailureHandler errorHandler,
                     std::function<void(const ZQLoginNotice &)> successHandler) override;
  void setMobileInfoWithMobileId(
      const std::string &mobileId, bool noDisturbFlag, bool longLinkFlag, uint64_t pushPlatfrom,
      CodeHandler errorHandler,
      std::function<void(const ZQMobileInfoReply &)> successHandler) override;
  void setMobileInfoWithMobileIdOnHost(
      const std::string &mobileId, const std::string &hostName, const std::string &account,
      const std::string &password, bool noDisturbFlag, bool longLinkFlag, uint64_t pushPlatfrom,
      CodeHandler errorHandler,
      std::function<void(const ZQMobileInfoReply &)> successHandler) override;
  void setAPNsMobileInfoBadgeWithDeviceToken(const std::string &token, int64_t badge,
                                             CodeHandler errorHandler,
                                             CodeHandler successHandler) override;
  void chinaQuickAddDeviceSetAPNsMobileInfoBadgeWithDeviceToken(
      const std::string &token, int64_t badge, CodeHandler errorHandler,
      CodeHandler successHandler) override;
  void foreignQuickAddDeviceSetAPNsMobileInfoBadgeWithDeviceToken(
      const std::string &token, int64_t badge, CodeHandler errorHandler,
      CodeHandler successHandler) override;
  void setMobileEventNotifyWithDeviceToken(const std::string &token,
                                           const nlohmann::json &pushStateList,
                                           CodeHandler errorHandler,
                                           CodeHandler successHandler) override;
  void quickAddSetMobileEventNotifyWithDeviceToken(const std::string &token,
                                                   const nlohmann::json &pushStateList,
                                                   const std::string &hostName,
                                                   CodeHandler errorHandler,
                                                   CodeHandler successHandler) override;
};

}  // namespace zqaccount
