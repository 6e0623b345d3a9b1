// The engine's push switch and alarm settings over the cloud device service.
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/alarm/zq_alarm_engine_calls.h"
#include "app/cloud/zq_cloud_records.h"
#include "app/cloud/zq_cloud_service_api.h"

namespace {

using SettingList = std::vector<std::shared_ptr<ZQAlarmSettingInfoBean>>;

// The reply's records of the setting class (none when the data is not a list).
SettingList settingsOfReply(const QMTKHttpResponse &r) {
  SettingList out;
  // A reply without data still counts as a success: the caller's handler gets an empty list.
  if (!r.data) return out;
  // Records of another class, and null ones, fail the cast and are skipped, so a list of two
  // settings and one other record gives two, in their order.
  if (const auto *list = std::get_if<YYRecordList>(&*r.data)) {
    for (const auto &p : *list)
      if (auto s = std::dynamic_pointer_cast<ZQAlarmSettingInfoBean>(p))
        out.push_back(std::move(s));
  } else if (const auto *one = std::get_if<YYRecordPtr>(&*r.data)) {
    // A lone record in place of a list is accepted as well and gives a list of one, provided it is
    // a setting.
    if (auto s = std::dynamic_pointer_cast<ZQAlarmSettingInfoBean>(*one))
      out.push_back(std::move(s));
  }
  return out;
}

}  // namespace

void zqAlarmEngineCloudSettingCalls(ZQAlarmEngineCalls &calls) {
  calls.setCloudAlarm = [](const std::string &mobileId, const ZQAlarmEngineCalls::Device &device,
                           bool on, ZQAlarmEngineCalls::ErrorHandler error,
                           ZQAlarmEngineCalls::Task success) {
    // A null device and a device without cloud info end alike: no request goes out, and the error
    // handler gets -1 before this call returns.
    auto cloud = device ? device->cloudDeviceInfo() : nullptr;
    if (!cloud) {
      if (error) error(-1);
      return;
    }
    // The handlers are captured by copy, so they stay valid if the reply comes after this call has
    // returned. Either may be empty, and calling an empty std::function throws, hence the test
    // before each call.
    auto e = [error](const QMTKHttpResponse &r) {
      if (error) error(zqAlarmCloudErrorCode(r));
    };
    auto s = [success](const QMTKHttpResponse &) {
      if (success) success();
    };
    // A fast-added device is handed over as its whole cloud record, any other by its serial number
    // alone.
    if (cloud->isFastAddDevice)
      zqcloud::ZQHttpApi::setFastAddDeviceAlarmWithMobileId(mobileId, *cloud, on, e, s);
    else
      zqcloud::ZQHttpApi::setDeviceAlarmWithMobileId(mobileId, cloud->serialNumber, on, e, s);
  };
  calls.getAlarmSettings = [](const std::string &deviceName, ZQAlarmEngineCalls::ErrorHandler error,
                              std::function<void(SettingList)> success) {
    zqcloud::ZQHttpApi::getAlarmSettingInfoListWithDeviceName(
        deviceName,
        [error](const QMTKHttpResponse &r) {
          if (error) error(zqAlarmCloudErrorCode(r));
        },
        [success](const QMTKHttpResponse &r) {
          if (success) success(settingsOfReply(r));
        });
  };
}
