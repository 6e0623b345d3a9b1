// The record list's services as the app has them: the cloud client's two
// share lists and withdrawals, the device manager's devices and channels.

#include <chrono>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_cloud_service_device_queries.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/zq_base_screen_rules.h"
#include "app/share/zq_share_record_list.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace {

std::string shareRecordErrorText(const QMTKHttpResponse &reply) {
  return ZQHttpErrorText::textForResponse(reply, ZQHttpErrorReporter::ProgressHud);
}

// The owner's own device of that cloud name, if the app lists it.
ZQDeviceInfoManager::Device shareRecordOwnDevice(const std::string &jq) {
  for (const auto &device : ZQDeviceInfoManager::sharedInstance().deviceInfoList.snapshot()) {
    auto cloud = device ? device->cloudDeviceInfo() : nullptr;
    if (cloud && cloud->deviceJqName == jq && !device->isShareDevice()) return device;
  }
  return nullptr;
}

}  // namespace

ZQShareRecordServices ZQShareRecordServices::cloud() {
  ZQShareRecordServices s;
  s.fetchFuncRecords = [](std::function<void(FuncRecords)> ok, Fail fail) {
    zqcloud::ZQHttpApi::getShareInfoFuncPermissionTypeListWithDeviceName(
        "", [fail](const QMTKHttpResponse &r) { fail(shareRecordErrorText(r)); },
        [ok](const QMTKHttpResponse &r) {
          ok(zqcloud::plainFuncTypeRecords(r).value_or(FuncRecords{}));
        });
  };
  s.fetchRoleRecords = [](std::function<void(RoleRecords)> ok, Fail fail) {
    zqcloud::ZQHttpApi::getShareInfoUserPermissionTypeListWithDeviceName(
        "", [fail](const QMTKHttpResponse &r) { fail(shareRecordErrorText(r)); },
        [ok](const QMTKHttpResponse &r) {
          RoleRecords out;
          if (r.data && std::holds_alternative<YYRecordList>(*r.data))
            for (const auto &p : std::get<YYRecordList>(*r.data))
              if (auto one = std::dynamic_pointer_cast<ZQShareUserTypeRecordInfoBean>(p))
                out.push_back(*one);
          ok(std::move(out));
        });
  };
  s.cancelShare = [](const std::string &jq, const std::string &account, int32_t chlId,
                     unsigned type, std::function<void(bool, const std::string &)> result) {
    auto failed = [account, jq, chlId, result](const QMTKHttpResponse &r) {
      const std::string text = shareRecordErrorText(r);
      APP_LOG_INFO("[ShareRecord][cancelShare][%s-%s-%d][error:%s][HttpFailed]", account.c_str(),
                   jq.c_str(), chlId, text.c_str());
      result(false, text);
    };
    auto done = [result](const QMTKHttpResponse &) { result(true, ""); };
    const nlohmann::json dest = nlohmann::json::array({account});
    if (type == ZQShareRecordCellInfoBean::kRoleShare)
      zqcloud::ZQHttpApi::cancelShareDeviceUserPermissionTypeWithOwnerFlag("true", jq, dest, failed,
                                                                           done);
    else if (type == ZQShareRecordCellInfoBean::kFuncShare)
      zqcloud::ZQHttpApi::cancelShareDeviceFuncPermissionTypeWithOwnerFlag("true", jq, chlId, dest,
                                                                           failed, done);
    else {
      APP_LOG_INFO("[ShareRecord][cancelShare][%s-%s-%d][UnKnownType]", account.c_str(), jq.c_str(),
                   chlId);
      result(false, "");
    }
  };
  s.channelNames = [](const std::string &jq, int32_t chlId) -> std::optional<std::string> {
    auto device = shareRecordOwnDevice(jq);
    if (!device) return std::nullopt;
    auto channel =
        ZQChannelInfoManger::sharedInstance().channelInfoWithDeviceId(device->deviceId(), chlId);
    auto detail = channel ? channel->channelDetailInfo() : nullptr;
    if (!detail || detail->channelName().empty()) return std::nullopt;
    return detail->channelName();
  };
  s.hasDevice = [](const std::string &jq) { return shareRecordOwnDevice(jq) != nullptr; };
  s.reachable = [] { return ZQPublicUtil::storage().networkStatus != 0; };
  s.now = [] {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  s.background = platform::DispatchQueue::global();
  s.main = platform::mainQueue();
  return s;
}
