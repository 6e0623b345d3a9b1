// The operations of the cloud device service's client: each fills its
// parameters and hands them to one of the request kinds.
#include <algorithm>
#include <cctype>
#include <chrono>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_cloud_service_settings.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/net/qmtk_http_util.h"
#include "platform/foundation/device_identity.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"

namespace zqcloud {

namespace {

using Handler = ZQHttpApi::Handler;
using Params = ZQHttpApi::Params;

const char *flag(bool b) { return b ? "true" : "false"; }

template <class R>
const YYRecordClass *cls() {
  return &yyRecordClass<R>();
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A command on "v2/s" of the service area with the common parameters.
void command(const char *t, Params extra, const YYRecordClass *c, Handler errorHandler,
             Handler successHandler, bool v4 = false) {
  Params params = ZQHttpApi::commonParams();
  params["t"] = t;
  for (auto it = extra.begin(); it != extra.end(); ++it) params[it.key()] = it.value();
  if (v4)
    ZQHttpApi::postRequestWithParamsV4S(params, c, std::move(successHandler),
                                        std::move(errorHandler));
  else
    ZQHttpApi::postRequestWithParams(params, c, std::move(successHandler), std::move(errorHandler));
}

// A GET of "collection/segment" (the bare collection for an empty segment)
// on `host`, Basic from the given pair.
void query(const std::string &host, const std::string &collection, const std::string &segment,
           const ZQHttpApi::Headers &auth, const YYRecordClass *c, Handler errorHandler,
           Handler successHandler) {
  const std::optional<std::string> path = zqCloudResourcePath(collection, segment);
  if (!path) {
    ZQHttpApi::answerLocalError(kZQCloudBadPathSegment, "invalid path segment",
                                std::move(errorHandler));
    return;
  }
  if (ZQHttpApi::refusedUnsigned(auth, *path, errorHandler)) return;
  ZQHttpApi::requestWithHostName(host, auth, *path, nullptr, c, nullptr, std::move(successHandler),
                                 std::move(errorHandler), "GET", false);
}

ZQHttpApi::Headers commonAuth() {
  const Params p = ZQHttpApi::commonParams();
  return ZQHttpApi::basicAuthorization(p.value("u", ""), p.value("p", ""));
}

std::string orServiceArea(const std::string &host) {
  return host.empty() ? ZQPublicUtil::hostName() : host;
}

// A published file: Basic from the common parameters only when it comes
// from the service-area host, so the user's pair never goes to another.
void staticFile(const std::string &host, const char *path, const YYRecordClass *c,
                Handler errorHandler, Handler successHandler) {
  const ZQHttpApi::Headers auth =
      !host.empty() && host == ZQPublicUtil::hostName() ? commonAuth() : ZQHttpApi::Headers{};
  ZQHttpApi::requestWithHostName(host, auth, path, nullptr, c, nullptr, std::move(successHandler),
                                 std::move(errorHandler), "GET", false);
}

std::string nowStamp() {
  const auto s = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
  return std::to_string(static_cast<unsigned long long>(s));
}

// One event of the "AlarmInfo" reply as sent: each value kept raw, so the
// nested smart-analysis object and picture list can be read with their own
// key maps once the event is built.
struct ZQCloudAlarmInfoItem : YYJSONHelperProtocol {
  YY_RECORD(ZQCloudAlarmInfoItem)
  nlohmann::json AlarmID, AlarmBelong, AlarmType, AlarmSubtype, AlarmTime, ChannelID, ChannelName,
      SmartAlarm, MediaList, LinkageFlag;
  static void yyDeclareFields(YYFields<ZQCloudAlarmInfoItem> &f) {
    using B = ZQCloudAlarmInfoItem;
    const auto raw = YYFieldKind::Text;  // any JSON value, taken as it is
    f.field("AlarmID", &B::AlarmID, {}, raw)
        .field("AlarmBelong", &B::AlarmBelong, {}, raw)
        .field("AlarmType", &B::AlarmType, {}, raw)
        .field("AlarmSubtype", &B::AlarmSubtype, {}, raw)
        .field("AlarmTime", &B::AlarmTime, {}, raw)
        .field("ChannelID", &B::ChannelID, {}, raw)
        .field("ChannelName", &B::ChannelName, {}, raw)
        .field("SmartAlarm", &B::SmartAlarm, {}, raw)
        .field("MediaList", &B::MediaList, {}, raw)
        .field("LinkageFlag", &B::LinkageFlag, {}, raw);
  }

  std::shared_ptr<ZQAlarmEventBean> toEvent() const {
    const std::pair<const char *, const nlohmann::json *> plain[] = {
        {"alarmID", &AlarmID},         {"inputSwitchAlarmType", &AlarmBelong},
        {"alarmType", &AlarmType},     {"subType", &AlarmSubtype},
        {"timestamp", &AlarmTime},     {"channelIndex", &ChannelID},
        {"channelName", &ChannelName}, {"linkImageFlag", &LinkageFlag}};
    nlohmann::json fields = nlohmann::json::object();
    for (const auto &[property, value] : plain)
      if (!value->is_null()) fields[property] = *value;
    auto made = ZQHttpApi::handleDataWithClass(cls<ZQAlarmEventBean>(), fields);
    if (!made || !std::holds_alternative<YYRecordPtr>(*made)) return nullptr;
    auto event = std::dynamic_pointer_cast<ZQAlarmEventBean>(std::get<YYRecordPtr>(*made));
    if (!event) return nullptr;
    if (SmartAlarm.is_object()) {
      auto smart = ZQHttpApi::handleDataWithClass(cls<ZQSmartAlarmEventBean>(), SmartAlarm);
      if (smart && std::holds_alternative<YYRecordPtr>(*smart))
        event->smartAlarmEventInfo =
            std::dynamic_pointer_cast<ZQSmartAlarmEventBean>(std::get<YYRecordPtr>(*smart));
    }
    if (MediaList.is_array()) {
      auto pics = ZQHttpApi::handleDataWithClass(cls<ZQCloudAlarmPicInfo>(), MediaList);
      if (pics && std::holds_alternative<YYRecordList>(*pics))
        for (const auto &p : std::get<YYRecordList>(*pics))
          if (auto pic = std::dynamic_pointer_cast<ZQCloudAlarmPicInfo>(p))
            event->cloudPicInfoList.push_back(pic);
    }
    return event;
  }
};

void withUser(Params &params, const ZQFastAddDeviceUserInfoBean &user) {
  params["u"] = user.username;
  params["p"] = user.password;
}

}  // namespace

std::shared_ptr<ZQFastAddDeviceUserInfoBean> ZQHttpApi::noAccountUserForServer(
    const std::string &server) {
  ZQAppStorage &s = storage();
  if (lower(server) == lower(ZQCloudServiceSettings::foreignWebHost(s)))
    return s.readNoAccountUserInfoWithForeign();
  return s.readNoAccountUserInfoWithChina();
}

std::string ZQHttpApi::keepAliveServer(const ZQCloudDeviceInfoBean &d,
                                       const std::string &serverInUse) {
  if (d.keepLiveServerAddress.empty() || d.keepLiveServerAddress == serverInUse) return serverInUse;
  return d.keepLiveServerAddress;
}

// ------------------------------------------------ binding, sharing, QR codes

void ZQHttpApi::bindDeviceWithSerialNumber(const std::string &sn, const std::string &name,
                                           Handler e, Handler s) {
  command("Register", {{"cf", "false"}, {"sn", sn}, {"n2", name}}, cls<ZQCloudDeviceBean>(),
          std::move(e), std::move(s));
}

void ZQHttpApi::modifyDeviceInfoWithSerialNumber(const std::string &sn, const std::string &jqName,
                                                 const std::string &newName, Handler e, Handler s) {
  command("Register", {{"cf", "false"}, {"sn", sn}, {"n", jqName}, {"n2", newName}},
          cls<ZQCloudDeviceBean>(), std::move(e), std::move(s));
}

void ZQHttpApi::unbindDeviceWithSerialNumber(const std::string &sn, Handler e, Handler s) {
  command("Register", {{"cf", "false"}, {"sn", sn}, {"n", ""}}, nullptr, std::move(e),
          std::move(s));
}

void ZQHttpApi::shareDeviceUserPermissionTypeWithDeviceJqName(
    const std::string &jqName, const nlohmann::json &destList, int64_t expired,
    const std::string &deviceUser, const std::string &description, Handler e, Handler s) {
  command("ShareSet",
          {{"n", jqName},
           {"st", destList},
           {"sdt", std::to_string(static_cast<long long>(expired))},
           {"du", deviceUser},
           {"sd", description}},
          cls<ZQShareSetResultBean>(), std::move(e), std::move(s));
}

void ZQHttpApi::shareDeviceFuncPermissionTypeWithDeviceJqName(
    const std::string &jqName, const nlohmann::json &destList, int64_t expired,
    const std::string &description, const nlohmann::json &funcPermisson, int32_t chlId,
    const std::string &channelName, Handler e, Handler s) {
  const nlohmann::json sc =
      nlohmann::json::array({{{"sdt", std::to_string(static_cast<long long>(expired))},
                              {"ch", std::to_string(chlId)},
                              {"sd", description},
                              {"sp", funcPermisson},
                              {"chn", channelName}}});
  command("ShareSetV2", {{"n", jqName}, {"st", destList}, {"sc", sc}}, cls<ZQShareSetResultBean>(),
          std::move(e), std::move(s), true);
}

void ZQHttpApi::cancelShareDeviceUserPermissionTypeWithOwnerFlag(
    const nlohmann::json &ownerFlag, const std::string &jqName,
    const std::optional<nlohmann::json> &dest, Handler e, Handler s) {
  Params p = {{"of", ownerFlag}, {"n", jqName}};
  if (dest && !dest->is_null()) p["st"] = *dest;
  command("ShareCancel", p, nullptr, std::move(e), std::move(s));
}

void ZQHttpApi::cancelShareDeviceFuncPermissionTypeWithOwnerFlag(
    const nlohmann::json &ownerFlag, const std::string &jqName, int32_t channelId,
    const std::optional<nlohmann::json> &dest, Handler e, Handler s) {
  Params p = {{"of", ownerFlag}, {"n", jqName}, {"ch", channelId}};
  if (dest && !dest->is_null()) p["st"] = *dest;
  command("ShareCancelV2", p, nullptr, std::move(e), std::move(s), true);
}

void ZQHttpApi::modifyShareDeviceUserPermissionTypeWithOldDeviceName(const std::string &oldName,
                                                                     const std::string &newName,
                                                                     Handler e, Handler s) {
  command("ShareModify", {{"on", oldName}, {"nn2", newName}}, nullptr, std::move(e), std::move(s));
}

void ZQHttpApi::modifyShareDeviceFuncPermissionTypeWithOldDeviceName(const std::string &oldName,
                                                                     const std::string &newName,
                                                                     int32_t channelId, Handler e,
                                                                     Handler s) {
  command("ShareModifyV2", {{"on", oldName}, {"nn2", newName}, {"ch", channelId}}, nullptr,
          std::move(e), std::move(s), true);
}

void ZQHttpApi::generateQRCodeWithDeviceName(const std::string &name, const std::string &permission,
                                             const std::string &expirationTime,
                                             const std::string &password,
                                             const nlohmann::json &coverFlag, Handler e,
                                             Handler s) {
  command("CreateQRCode",
          {{"n", name},
           {"du", permission},
           {"sdt", expirationTime},
           {"sd", ""},
           {"cp", password},
           {"cover", coverFlag}},
          cls<ZQCreateQRCodeBean>(), std::move(e), std::move(s));
}

void ZQHttpApi::scanQRCodeWithQrid(const std::string &qrid, const std::string &password, Handler e,
                                   Handler s) {
  command("ShareSetAPP", {{"qrid", qrid}, {"cp", password}}, nullptr, std::move(e), std::move(s));
}

void ZQHttpApi::deleteQRCodeWithQrids(const nlohmann::json &qrids, Handler e, Handler s) {
  command("DeleteQRCode", {{"qrid", qrids}}, cls<ZQDeleteQRCodeBean>(), std::move(e), std::move(s));
}

void ZQHttpApi::setDeviceAlarmWithMobileId(const std::string &mi, const std::string &sn,
                                           bool alarmFlag, Handler e, Handler s) {
  command("AlarmSet", {{"mi", mi}, {"sn", sn}, {"af", flag(alarmFlag)}}, nullptr, std::move(e),
          std::move(s));
}

void ZQHttpApi::postAlarmSettingWithSerialNumber(const std::string &sn, const std::string &at,
                                                 const std::string &ac, const std::string &tz,
                                                 const std::string &tb, const std::string &wk,
                                                 Handler e, Handler s) {
  auto orAll = [](const std::string &v) { return v.empty() ? std::string("all") : v; };
  command("AlarmSetDetail",
          {{"sn", sn},
           {"at", orAll(at)},
           {"ac", orAll(ac)},
           {"tz", orAll(tz)},
           {"tb", orAll(tb)},
           {"wk", orAll(wk)}},
          nullptr, std::move(e), std::move(s));
}

void ZQHttpApi::collectUserInfoWithMobileId(const std::string &mi, const ZQCollectUserInfoBean &b,
                                            Handler e, Handler s) {
  Params p = {{"mi", mi},
              {"tu", b.devicesTypeAndCounts},
              {"rt", b.operationDuration},
              {"pn", b.maxLiveCounts}};
  if (!b.devicesTypeAndUpnpCounts.empty()) p["du"] = b.devicesTypeAndUpnpCounts;
  if (!b.devicesTypeAndStunCounts.empty()) p["su"] = b.devicesTypeAndStunCounts;
  if (!b.devicesTypeAndTurnCounts.empty()) p["tru"] = b.devicesTypeAndTurnCounts;
  command("CollectInfo", p, nullptr, std::move(e), std::move(s));
}

void ZQHttpApi::netTestDeviceInfoWithSerialNumber(const std::string &sn, int32_t, int32_t, int32_t,
                                                  const std::string &serverAddress, Handler e,
                                                  Handler s) {
  Params p = commonParams();
  p["t"] = "nettest";
  p["sn"] = sn;
  p["tt"] = "udp";
  p["size"] = 1440;
  p["num"] = 3600;
  p["duration"] = 5;
  requestWithHostName(orServiceArea(serverAddress), {}, "v2/nettest", p, cls<ZQNetTestInfoBean>(),
                      nullptr, std::move(s), std::move(e), "POST", true);
}

void ZQHttpApi::reFindDevicePwdReQquestWithDateString(const std::string &date,
                                                      const std::string &datapc,
                                                      const std::string &backType, Handler e,
                                                      Handler s) {
  if (datapc.empty()) {
    APP_LOG_INFO("QR code information is empty");
    answerLocalError(kZQCloudEmptyArgument, "QR code information is empty", std::move(e));
    return;
  }
  Params p;
  if (backType == "oldPWD") {
    p = commonParams();
    p["pc"] = datapc;
    p["date"] = date;
  } else if (backType == "Phone") {
    p = {{"pc", datapc}, {"mf", "true"}};
  } else {
    p = {{"pc", datapc}};
  }
  p["t"] = "Getdevpwd";
  postRequestWithParams(p, cls<ZQReFindDevicePwdBean>(), std::move(s), std::move(e));
}

// ------------------------------------------------------ queries through POST

void ZQHttpApi::getCloudDeviceCountsWithErrorHandler(Handler e, Handler s) {
  postRequestWithPath("v2/c", commonParams(), cls<ZQCloudDeviceCountsBean>(), std::move(s),
                      std::move(e));
}

void ZQHttpApi::getDeviceInfoListSegmentalWithQuantity(int64_t quantity, int64_t start, Handler e,
                                                       Handler s) {
  Params p = commonParams();
  p["quantity"] = quantity;
  p["start"] = start;
  postRequestWithPath("v3/m", p, cls<ZQCloudDeviceInfoBean>(), std::move(s), std::move(e));
}

// ------------------------------------------------------------------ queries

void ZQHttpApi::getDeviceInfoListWithDeviceName(const std::string &name, Handler e, Handler s) {
  query(ZQPublicUtil::hostName(), "v2/m", name, commonAuth(), cls<ZQCloudDeviceInfoBean>(),
        std::move(e), std::move(s));
}

void ZQHttpApi::getSingleDeviceInfoWithDeviceName(const std::string &name,
                                                  const std::string &serverAddress, Handler e,
                                                  Handler s) {
  if (name.empty()) {
    // The caller waits behind a loading indicator: it must hear of it.
    APP_LOG_INFO("Request single cloud device information error = = > device name is empty");
    answerLocalError(kZQCloudEmptyArgument, "device name is empty", std::move(e));
    return;
  }
  query(orServiceArea(serverAddress), "v4/m", name, commonAuth(), cls<ZQCloudDeviceInfoBean>(),
        std::move(e), std::move(s));
}

void ZQHttpApi::getQuickDeviceInfoWithDeviceSn(const std::string &sn, const std::string &host,
                                               const std::string &account,
                                               const std::string &passwd, Handler e, Handler s) {
  query(host, "v6/m", sn, basicAuthorization(account, passwd), cls<ZQCloudDeviceInfoBean>(),
        std::move(e), std::move(s));
}

void ZQHttpApi::getQRCodeWithErrorHandler(Handler e, Handler s) {
  query(ZQPublicUtil::hostName(), "v2/q", "", commonAuth(), cls<ZQQRCodeInfoBean>(), std::move(e),
        std::move(s));
}

void ZQHttpApi::getShareInfoUserPermissionTypeListWithDeviceName(const std::string &name, Handler e,
                                                                 Handler s) {
  query(ZQPublicUtil::hostName(), "v2/p", name, commonAuth(), cls<ZQShareUserTypeRecordInfoBean>(),
        std::move(e), std::move(s));
}

void ZQHttpApi::getShareInfoFuncPermissionTypeListWithDeviceName(const std::string &name, Handler e,
                                                                 Handler s) {
  query(ZQPublicUtil::hostName(), "v4/p", name, commonAuth(), cls<ZQShareFuncTypeRecordInfoBean>(),
        std::move(e), std::move(s));
}

void ZQHttpApi::getAlarmSettingInfoListWithDeviceName(const std::string &name, Handler e,
                                                      Handler s) {
  query(ZQPublicUtil::hostName(), "v4/a", name, commonAuth(), cls<ZQAlarmSettingInfoBean>(),
        std::move(e), std::move(s));
}

void ZQHttpApi::getNetDelayInfoWithWithSerialNumber(const std::string &sn,
                                                    const std::string &serverAddress, Handler e,
                                                    Handler s) {
  query(orServiceArea(serverAddress), "v2/netdelay", sn, commonAuth(), cls<ZQNetDelayBean>(),
        std::move(e), std::move(s));
}

void ZQHttpApi::getNetResultInfoWithTestId(const std::string &testId,
                                           const std::string &serverAddress, Handler e, Handler s) {
  query(orServiceArea(serverAddress), "v2/nettest", testId, commonAuth(),
        cls<ZQNetResultInfoBean>(), std::move(e), std::move(s));
}

// ---------------------------------------------------------------- cloud ZEZE

void ZQHttpApi::cloudGetAlarmListWithDeviceSN(const std::string &sn, int64_t beginTime,
                                              int64_t endTime, const nlohmann::json &alarmType,
                                              const nlohmann::json &alarmSubtype, int32_t maxNum,
                                              const nlohmann::json &channelID, int32_t smartCMD,
                                              Handler e, Handler s) {
  const auto path = zqCloudPathWithSegment("ZEZE/V1.0/device/%@/AlarmInfo", sn);
  if (!path) {
    answerLocalError(sn.empty() ? kZQCloudEmptyArgument : kZQCloudBadPathSegment,
                     "invalid serial number", std::move(e));
    return;
  }
  const Params q = {{"BT", static_cast<int32_t>(beginTime)},
                    {"ET", static_cast<int32_t>(endTime)},
                    {"AT", alarmType},
                    {"AST", alarmSubtype},
                    {"MN", maxNum},
                    {"CID", channelID},
                    {"SC", smartCMD}};
  // The events arrive in their reply form and are completed into alarm
  // events (with their smart-analysis record and pictures) before the
  // caller hears of them.
  getRequestWithPath(
      *path, q, cls<ZQCloudAlarmInfoItem>(), nullptr,
      [s = std::move(s)](const QMTKHttpResponse &reply) {
        QMTKHttpResponse out = reply;
        if (out.data && std::holds_alternative<YYRecordList>(*out.data)) {
          YYRecordList events;
          for (const auto &r : std::get<YYRecordList>(*out.data))
            if (auto item = std::dynamic_pointer_cast<ZQCloudAlarmInfoItem>(r))
              if (auto event = item->toEvent()) events.push_back(event);
          out.data = std::move(events);
        }
        if (s) s(out);
      },
      std::move(e));
}

void ZQHttpApi::getMediaURLInfoWithMediaID(const std::string &mediaId, const ZQHttpTaskPtr &task,
                                           Handler e, Handler s) {
  const auto path = zqCloudPathWithSegment("ZEZE/V1.0/COSMedia/%@/URLInfo", mediaId);
  if (!path) {
    answerLocalError(mediaId.empty() ? kZQCloudEmptyArgument : kZQCloudBadPathSegment,
                     "invalid media id", std::move(e));
    return;
  }
  getRequestWithPath(*path, nullptr, cls<ZQCloudAlarmPicInfo>(), task, std::move(s), std::move(e));
}

void ZQHttpApi::getChannelListWithDeviceSN(const std::string &sn, bool edf, bool csf, bool scf,
                                           Handler e, Handler s) {
  const auto path = zqCloudPathWithSegment("ZEZE/V1.0/Device/%@/ChannelList", sn);
  if (!path) {
    answerLocalError(sn.empty() ? kZQCloudEmptyArgument : kZQCloudBadPathSegment,
                     "invalid serial number", std::move(e));
    return;
  }
  const std::string full = *path + "?EDF=" + std::to_string(edf ? 1 : 0) +
                           "&CSF=" + std::to_string(csf ? 1 : 0) +
                           "&SCF=" + std::to_string(scf ? 1 : 0);
  getRequestWithPath(full, cls<ZQCloudChannelInfoBean>(), std::move(s), std::move(e));
}

void ZQHttpApi::setAPNsMobileInfoBadgeWithDeviceToken(const std::string &token, int64_t badge,
                                                      Handler e, Handler s) {
  Params p = commonParams();
  p["mobileId"] = token;
  p["badge"] = badge;
  putRequestWithPath("ZEZE/V1.0/MobilePhone/BadgeSet", p, nullptr, std::move(s), std::move(e));
}

namespace {

void quickAddBadge(const std::shared_ptr<ZQFastAddDeviceUserInfoBean> &user,
                   const std::string &token, int64_t badge, Handler e, Handler s) {
  if (!user) return;  // no no-account user of that region: nothing to set
  Params p = ZQHttpApi::baseParams();
  withUser(p, *user);
  p["mobileId"] = token;
  p["badge"] = badge;
  ZQHttpApi::putRequestWithPath("ZEZE/V1.0/MobilePhone/BadgeSet", p, nullptr, std::move(s),
                                std::move(e));
}

}  // namespace

void ZQHttpApi::chinaQuickAddDeviceSetAPNsMobileInfoBadgeWithDeviceToken(const std::string &token,
                                                                         int64_t badge, Handler e,
                                                                         Handler s) {
  quickAddBadge(storage().readNoAccountUserInfoWithChina(), token, badge, std::move(e),
                std::move(s));
}

void ZQHttpApi::foreignQuickAddDeviceSetAPNsMobileInfoBadgeWithDeviceToken(const std::string &token,
                                                                           int64_t badge, Handler e,
                                                                           Handler s) {
  quickAddBadge(storage().readNoAccountUserInfoWithForeign(), token, badge, std::move(e),
                std::move(s));
}

void ZQHttpApi::setMobileEventNotifyWithDeviceToken(const std::string &token,
                                                    const nlohmann::json &list, Handler e,
                                                    Handler s) {
  Params p = commonParams();
  p["mobileId"] = token;
  p["notifyList"] = list;
  putRequestWithPath("ZEZE/V1.0/MobilePhone/BatchAlarmSet", p, nullptr, std::move(s), std::move(e));
}

void ZQHttpApi::quickAddSetMobileEventNotifyWithDeviceToken(const std::string &token,
                                                            const nlohmann::json &list,
                                                            const std::string &hostName, Handler e,
                                                            Handler s) {
  const auto user = noAccountUserForServer(hostName);
  if (!user) {
    APP_LOG_INFO("PUSH:quickaddSetMobileEventNotifyWithDeviceToken uesrInfo == nil");
    return;
  }
  Params p = baseParams();
  withUser(p, *user);
  p["mobileId"] = token;
  p["notifyList"] = list;
  putRequestWithPath("ZEZE/V1.0/MobilePhone/BatchAlarmSet", p, nullptr, std::move(s), std::move(e));
}

// ------------------------------------------- phone registration, quick add

void ZQHttpApi::setMobileInfoWithMobileId(const std::string &mi, const std::string &host,
                                          const std::optional<std::string> &account,
                                          const std::optional<std::string> &password, bool df,
                                          bool jf, int64_t pushPlatform, Handler e, Handler s) {
  ZQAppStorage &st = storage();
  Params p = commonParams();
  if (account) p["u"] = *account;
  if (password) p["p"] = *password;
  const std::vector<std::string> languages = platform::Localizer::preferredLanguages();
  p["t"] = "MobileInfo";
  p["mi"] = mi;
  p["mo"] = "ios";
  p["mv"] = "ios" + platform::DeviceIdentity::systemVersion();
  p["df"] = flag(df);
  p["jf"] = flag(jf);
  p["pm"] = ZQPublicUtil::deviceName();
  p["jn"] = "Keepsight Store";
  p["al"] = languages.empty() ? std::string() : languages.front();
  p["v"] = ZQCloudServiceSettings::appVersion(st);
  p["pp"] = pushPlatform != 0 ? std::string("ApnsPush") : ZQCloudServiceSettings::pushPlatform(st);
  requestWithHostName(host, {}, "v2/s", p, cls<ZQMobileInfoBean>(), nullptr, std::move(s),
                      std::move(e), "POST", true);
}

void ZQHttpApi::setMobileInfoWithMobileId(const std::string &mi, bool df, bool jf,
                                          int64_t pushPlatform, Handler e, Handler s) {
  setMobileInfoWithMobileId(mi, ZQPublicUtil::hostName(), std::nullopt, std::nullopt, df, jf,
                            pushPlatform, std::move(e), std::move(s));
}

void ZQHttpApi::updateQuickAddDeviceCloudAccountWithServerHost(const std::string &host, Handler e,
                                                               Handler s) {
  ZQAppStorage &st = storage();
  Params p = baseParams();
  const std::string user = ZQCloudServiceSettings::noAccountUser(st);
  const std::string mi = st.readPushToken();
  const std::string tm = nowStamp();
  p["t"] = "UpdateNoAccount";
  p["u"] = user;
  p["mi"] = mi;
  p["tm"] = tm;
  p["au"] = ZQCloudServiceSettings::quickAddAuthenticator(user, mi, tm);
  requestWithHostName(host, {}, "v2/s", p, cls<ZQFastAddDeviceUserInfoBean>(), nullptr,
                      std::move(s), std::move(e), "POST", true);
}

void ZQHttpApi::cancelBindingQuickAddDeviceWithDeviceInfo(const ZQCloudDeviceInfoBean &d,
                                                          const std::string &serverDomain,
                                                          Handler e, Handler s) {
  Params p = baseParams();
  p["t"] = "Cancelbinding";
  p["sn"] = d.serialNumber;
  p["mi"] = storage().readPushToken();
  if (auto user = noAccountUserForServer(serverDomain)) withUser(p, *user);
  p["ki"] = keepAliveServer(d, serverDomain);
  requestWithHostName(serverDomain, {}, "v2/s", p, nullptr, nullptr, std::move(s), std::move(e),
                      "POST", true);
}

void ZQHttpApi::updateQuickAddDeviceWithDeviceInfo(const ZQCloudDeviceInfoBean &d,
                                                   const std::string &name, Handler e, Handler s) {
  Params p = baseParams();
  p["t"] = "UpdateNoAccountDevInfo";
  p["sn"] = d.serialNumber;
  p["mi"] = storage().readPushToken();
  p["n"] = name;
  if (auto user = noAccountUserForServer(d.serverDomain)) withUser(p, *user);
  p["ki"] = keepAliveServer(d, d.serverDomain);
  requestWithHostName(d.serverDomain, {}, "v2/s", p, nullptr, nullptr, std::move(s), std::move(e),
                      "POST", true);
}

void ZQHttpApi::setFastAddDeviceAlarmWithMobileId(const std::string &mi,
                                                  const ZQCloudDeviceInfoBean &d, bool alarmFlag,
                                                  Handler e, Handler s) {
  Params p = commonParams();
  p["t"] = "AlarmSet";
  p["mi"] = mi;
  p["sn"] = d.serialNumber;
  p["af"] = flag(alarmFlag);
  // The stored cloud user is never sent to a quick-add server.
  p.erase("u");
  p.erase("p");
  if (auto user = noAccountUserForServer(d.serverDomain)) withUser(p, *user);
  requestWithHostName(d.serverDomain, {}, "v2/s", p, nullptr, nullptr, std::move(s), std::move(e),
                      "POST", true);
}

void ZQHttpApi::translateDomianNameWithDeviceIp(const std::string &deviceIp, Handler e, Handler s) {
  const size_t slash = deviceIp.find('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 >= deviceIp.size() ||
      deviceIp.find('/', slash + 1) != std::string::npos) {
    answerLocalError(kZQCloudBadDdnsAddress, "DDNS address is not name/server", std::move(e));
    return;
  }
  // The address is stored as the add form builds it: the name, then the
  // server the user chose.
  const std::string name = deviceIp.substr(0, slash);
  const std::string server = deviceIp.substr(slash + 1);
  ZQAppStorage &st = storage();
  const std::vector<std::string> servers = ZQCloudServiceSettings::ddnsServers(st);
  const bool known = std::any_of(servers.begin(), servers.end(),
                                 [&](const std::string &h) { return lower(h) == lower(server); });
  if (!known) {
    // The address is the user's text and may carry user information: it
    // stays out of the log.
    APP_LOG_INFO("DDNS lookup refused: the server is not a configured DDNS server");
    answerLocalError(kZQCloudUnknownDdnsServer, "unknown DDNS server", std::move(e));
    return;
  }
  Params p = baseParams();
  p["t"] = "GetDevInfo";
  p["n"] = name;
  p["u"] = ZQCloudServiceSettings::ddnsAccount(st);
  p["p"] = ZQCloudServiceSettings::ddnsLookupPassword(name);
  postRequestWithParamsSDK3(p, cls<ZQLocalDeviceInfoBean>(), server, std::move(s), std::move(e));
}

// ----------------------------------------------------------- published files

void ZQHttpApi::getDemoDeviceInfoWithErrorHandler(Handler e, Handler s) {
  staticFile(ZQPublicUtil::hostName(), "AppCfg.json", cls<ZQDemoInfo>(), std::move(e),
             std::move(s));
}

void ZQHttpApi::getNoticeInfoWithErrorHandler(Handler e, Handler s) {
  staticFile(ZQPublicUtil::hostName(), "notice.json", cls<ZQNoticeBean>(), std::move(e),
             std::move(s));
}

void ZQHttpApi::getDistributedInfoWithErrorHandler(Handler e, Handler s) {
  staticFile(ZQCloudServiceSettings::foreignWebHost(storage()), "notice.json", cls<ZQNoticeBean>(),
             std::move(e), std::move(s));
}

void ZQHttpApi::getThemeInfoWithErrorHandler(Handler e, Handler s) {
  staticFile(ZQPublicUtil::hostName(), "theme_jq_cn.json", cls<ZQThemeInfoBean>(), std::move(e),
             std::move(s));
}

void ZQHttpApi::getAdvertisementInfoWithErrorHandler(Handler e, Handler s) {
  ZQAppStorage &st = storage();
  const std::string host = ZQPublicUtil::showEnglish() ? ZQCloudServiceSettings::foreignWebHost(st)
                                                       : ZQCloudServiceSettings::chinaWebHost(st);
  // Never with the user's pair, whichever host it is.
  requestWithHostName(host, {}, "Advertisement.json", nullptr, cls<ZQADInfoBean>(), nullptr,
                      std::move(s), std::move(e), "GET", false);
}

void ZQHttpApi::getUpgradeInfoWithErrorHandler(Handler e, Handler s) {
  ZQAppStorage &st = storage();
  const int64_t model = st.readAppModel();
  const std::string host = model == 1   ? ZQCloudServiceSettings::chinaWebHost(st)
                           : model == 3 ? ZQCloudServiceSettings::foreignWebHost(st)
                                        : std::string();
  staticFile(host, "iOS/update.json", cls<ZQVersionUpgradeBean>(), std::move(e), std::move(s));
}

}  // namespace zqcloud
