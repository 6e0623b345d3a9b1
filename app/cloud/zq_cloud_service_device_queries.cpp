#include "app/cloud/zq_cloud_service_device_queries.h"

#include "app/cloud/zq_cloud_service_api.h"

namespace zqcloud {

namespace {

std::function<void(const QMTKHttpResponse &)> codeOnly(std::function<void(int32_t)> e) {
  return [e](const QMTKHttpResponse &r) {
    if (e) e(r.apiErrorCode);
  };
}

template <class R>
std::optional<std::vector<std::shared_ptr<R>>> listOf(const QMTKHttpResponse &r) {
  if (!r.data || !std::holds_alternative<YYRecordList>(*r.data)) return std::nullopt;
  std::vector<std::shared_ptr<R>> out;
  for (const auto &p : std::get<YYRecordList>(*r.data))
    if (auto one = std::dynamic_pointer_cast<R>(p)) out.push_back(std::move(one));
  return out;
}

}  // namespace

std::optional<std::vector<::ZQShareFuncTypeRecordInfoBean>> plainFuncTypeRecords(
    const QMTKHttpResponse &r) {
  auto list = listOf<ZQShareFuncTypeRecordInfoBean>(r);
  if (!list) return std::nullopt;
  std::vector<::ZQShareFuncTypeRecordInfoBean> out;
  for (const auto &rec : *list) {
    ::ZQShareFuncTypeRecordInfoBean plain;
    plain.deviceName = rec->deviceName;
    plain.deviceJqName = rec->deviceJqName;
    auto details = zqcloud::ZQHttpApi::handleDataWithClass(
        &yyRecordClass<::ZQShareFuncTypeRecordDetailInfoBean>(),
        rec->shareFuncTypeRecordDetailInfos);
    if (details && std::holds_alternative<YYRecordList>(*details))
      for (const auto &p : std::get<YYRecordList>(*details))
        if (auto d = std::dynamic_pointer_cast<::ZQShareFuncTypeRecordDetailInfoBean>(p))
          plain.shareFuncTypeRecordDetailInfos.push_back(*d);
    out.push_back(std::move(plain));
  }
  return out;
}

void ZQCloudDeviceQueries::getSingleDeviceInfoWithDeviceName(
    const std::string &deviceName, const std::string &serverAddress,
    std::function<void(int32_t)> errorHandler, std::function<void(CloudRecords)> successHandler) {
  zqcloud::ZQHttpApi::getSingleDeviceInfoWithDeviceName(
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

void ZQCloudDeviceChannelApi::getChannelListWithDeviceSN(
    const std::string &sn, bool edf, bool csf, bool scf, ErrorHandler e,
    std::function<void(std::optional<std::vector<ZQCloudChannelInfo>>)> s) {
  zqcloud::ZQHttpApi::getChannelListWithDeviceSN(
      sn, edf, csf, scf, codeOnly(e), [s](const QMTKHttpResponse &r) {
        auto list = listOf<ZQCloudChannelInfoBean>(r);
        std::optional<std::vector<ZQCloudChannelInfo>> out;
        if (list) {
          out.emplace();
          for (const auto &c : *list)
            out->push_back({c->channelID, c->channelName, c->channelOnlineStatus, c->supportPTZ});
        }
        if (s) s(std::move(out));
      });
}

void ZQCloudDeviceChannelApi::getShareInfoFuncPermissionTypeListWithDeviceName(
    const std::string &jqName, ErrorHandler e,
    std::function<void(std::optional<std::vector<::ZQShareFuncTypeRecordInfoBean>>)> s) {
  zqcloud::ZQHttpApi::getShareInfoFuncPermissionTypeListWithDeviceName(
      jqName, codeOnly(e), [s](const QMTKHttpResponse &r) {
        if (s) s(plainFuncTypeRecords(r));
      });
}

void ZQCloudDeviceChannelApi::cancelShareDeviceFuncPermissionTypeWithOwnerFlag(
    int32_t ownerFlag, const std::string &jqName, int32_t channelId,
    const std::vector<std::string> &dest, ErrorHandler e, std::function<void()> s) {
  std::optional<nlohmann::json> accounts;
  if (!dest.empty()) accounts = nlohmann::json(dest);
  zqcloud::ZQHttpApi::cancelShareDeviceFuncPermissionTypeWithOwnerFlag(
      ownerFlag, jqName, channelId, accounts, codeOnly(e), [s](const QMTKHttpResponse &) {
        if (s) s();
      });
}

void ZQCloudDeviceChannelApi::getSingleDeviceInfoWithDeviceName(
    const std::string &jqName, const std::string &serverAddress, ErrorHandler e,
    std::function<void(std::optional<std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>>>)> s) {
  ZQCloudDeviceQueries queries;
  queries.getSingleDeviceInfoWithDeviceName(jqName, serverAddress, e,
                                            [s](ZQHttpApiDeviceQueries::CloudRecords records) {
                                              if (s) s(std::move(records));
                                            });
}

}  // namespace zqcloud
