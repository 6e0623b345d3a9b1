#include "app/cloud/zq_cloud_service_device_queries.h"

#include "app/cloud/zq_cloud_service_api.h"

namespace zqcloud {

void ZQCloudDeviceQueries::getSingleDeviceInfoWithDeviceName(
    const std::string &deviceName, const std::string &serverAddress,
    std::function<void(int32_t)> errorHandler, std::function<void(CloudRecords)> successHandler) {
  ZQHttpApi::getSingleDeviceInfoWithDeviceName(
      deviceName, serverAddress,
      [errorHandler](const QMTKHttpResponse &r) {
        if (errorHandler) errorHandler(r.apiErrorCode);
      },
      [successHandler](const QMTKHttpResponse &r) {
        CloudRecords out;
        auto add = [&out](const YYRecordPtr &p) {
          if (auto d = std::dynamic_pointer_cast<ZQCloudDeviceInfoBean>(p)) out.push_back(d);
        };
        if (r.data && std::holds_alternative<YYRecordPtr>(*r.data))
          add(std::get<YYRecordPtr>(*r.data));
        else if (r.data && std::holds_alternative<YYRecordList>(*r.data))
          for (const auto &p : std::get<YYRecordList>(*r.data)) add(p);
        if (successHandler) successHandler(std::move(out));
      });
}

}  // namespace zqcloud
