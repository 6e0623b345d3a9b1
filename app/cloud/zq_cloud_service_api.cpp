// The request layer of the cloud device service's client: parameter sets,
// Basic authorization, hosts, the shared transport and the payload reader.
#include "app/cloud/zq_cloud_service_api.h"

#include <atomic>

#include "app/cloud/zq_cloud_service_paths.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_user_info_bean.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/value.h"

namespace zqcloud {

namespace {

std::atomic<ZQAppStorage *> gStorage{nullptr};

void call(const ZQHttpApi::Handler &h, const QMTKHttpResponse &r) {
  if (h) h(r);
}

// Sets one value on a record the way the by-name setter does: the record's
// own hook first, then its field table (nested records read by the mapper).
void assign(YYJSONHelperProtocol &record, const std::string &property, const nlohmann::json &v) {
  if (record.setValueForKey(property, v)) return;
  const YYField *f = record.yyClass().field(property);
  if (!f) return;
  if (f->nested) {
    if (!f->setRecords || !(v.is_array() || v.is_object())) return;
    YYRecordList l = v.is_array()
                         ? YYJSONHelper::objectsForModelClass(&f->nested(), v)
                         : YYRecordList{YYJSONHelper::objectForModelClass(&f->nested(), v)};
    if (!l.empty() && l.front()) f->setRecords(record, std::move(l));
    return;
  }
  if (!f->set) return;
  if (f->kind == YYFieldKind::List && !v.is_array()) return;
  if (f->kind == YYFieldKind::Dictionary && !v.is_object()) return;
  f->set(record, v);
}

}  // namespace

void ZQHttpApi::useStorage(ZQAppStorage *storage) {
  gStorage.store(storage);
  ZQPublicUtil::useStorage(storage);
}

ZQAppStorage &ZQHttpApi::storage() {
  if (auto *s = gStorage.load()) return *s;
  return ZQAppStorage::sharedInstance();
}

ZQHttpApi::Params ZQHttpApi::baseParams() { return nlohmann::json::object(); }

ZQHttpApi::Params ZQHttpApi::commonParams() {
  Params params = baseParams();
  const std::shared_ptr<ZQUserInfoBean> user = storage().readUserInfo();
  const std::string name = user ? user->username : "";
  const std::string password = user ? user->password : "";
  if (name.empty()) {
    APP_LOG_INFO("Public parameter = > user name is empty");
  } else if (password.empty()) {
    APP_LOG_INFO("Public parameter = > user password is empty");
  } else {
    params["u"] = name;
    params["p"] = password;
  }
  return params;
}

ZQHttpApi::Headers ZQHttpApi::basicAuthorization(const std::string &user,
                                                 const std::string &password) {
  // No pair is sent with an empty half: the callers that sign refuse the
  // request instead (refusedUnsigned).
  if (user.empty() || password.empty()) return {};
  const std::string pair = user + ":" + password;
  return {{"Authorization",
           "Basic " + platform::base64Encode(reinterpret_cast<const uint8_t *>(pair.data()),
                                             pair.size())}};
}

namespace {

std::string textOf(const nlohmann::json &params, const char *key) {
  const auto it = params.find(key);
  return it != params.end() && it->is_string() ? it->get<std::string>() : std::string();
}

ZQHttpApi::Headers basicFrom(const ZQHttpApi::Params &params) {
  return ZQHttpApi::basicAuthorization(textOf(params, "u"), textOf(params, "p"));
}

}  // namespace

void ZQHttpApi::postRequestWithParams(const Params &params, const YYRecordClass *cls,
                                      Handler successHandler, Handler errorHandler) {
  requestWithHostName(ZQPublicUtil::hostName(), {}, "v2/s", params, cls, nullptr,
                      std::move(successHandler), std::move(errorHandler), "POST", true);
}

void ZQHttpApi::postRequestWithParamsV4S(const Params &params, const YYRecordClass *cls,
                                         Handler successHandler, Handler errorHandler) {
  requestWithHostName(ZQPublicUtil::hostName(), {}, "v4/s", params, cls, nullptr,
                      std::move(successHandler), std::move(errorHandler), "POST", true);
}

void ZQHttpApi::postRequestWithParamsSDK3(const Params &params, const YYRecordClass *cls,
                                          const std::string &host, Handler successHandler,
                                          Handler errorHandler) {
  requestWithHostName(host, {}, "v3/s", params, cls, nullptr, std::move(successHandler),
                      std::move(errorHandler), "POST", true);
}

bool ZQHttpApi::refusedUnsigned(const Headers &auth, const std::string &path,
                                Handler &errorHandler) {
  if (auth.count("Authorization") != 0) return false;
  APP_LOG_INFO("[CLOUD][path:%@][not sent: no signed-in user]", QMTKHttpUtil::addressForLog(path));
  answerLocalError(kZQCloudNoSignedInUser, "no signed-in user", std::move(errorHandler));
  return true;
}

void ZQHttpApi::postRequestWithPath(const std::string &path, const Params &params,
                                    const YYRecordClass *cls, Handler successHandler,
                                    Handler errorHandler) {
  const Headers auth = basicFrom(params);
  if (refusedUnsigned(auth, path, errorHandler)) return;
  requestWithHostName(ZQPublicUtil::hostName(), auth, path, params, cls, nullptr,
                      std::move(successHandler), std::move(errorHandler), "POST", true);
}

void ZQHttpApi::putRequestWithPath(const std::string &path, const Params &params,
                                   const YYRecordClass *cls, Handler successHandler,
                                   Handler errorHandler) {
  const Headers auth = basicFrom(params);
  if (refusedUnsigned(auth, path, errorHandler)) return;
  requestWithHostName(ZQPublicUtil::hostName(), auth, path, params, cls, nullptr,
                      std::move(successHandler), std::move(errorHandler), "PUT", true);
}

void ZQHttpApi::getRequestWithPath(const std::string &path, const YYRecordClass *cls,
                                   Handler successHandler, Handler errorHandler) {
  getRequestWithPath(path, nullptr, cls, nullptr, std::move(successHandler),
                     std::move(errorHandler));
}

void ZQHttpApi::getRequestWithPath(const std::string &path, const Params &params,
                                   const YYRecordClass *cls, const ZQHttpTaskPtr &task,
                                   Handler successHandler, Handler errorHandler) {
  const Headers auth = basicFrom(commonParams());
  if (refusedUnsigned(auth, path, errorHandler)) return;
  requestWithHostName(ZQPublicUtil::hostName(), auth, path, params, cls, task,
                      std::move(successHandler), std::move(errorHandler), "GET", false);
}

void ZQHttpApi::requestWithHostName(const std::string &host, const Headers &customHeaderFields,
                                    const std::string &path, const Params &params,
                                    const YYRecordClass *cls, const ZQHttpTaskPtr &,
                                    Handler successHandler, Handler errorHandler,
                                    const std::string &httpMethod, bool packetsModel) {
  QMTKHttpUtil util;
  util.successStatusFlag = 0;
  util.statusKeyName = "result";
  util.infoKeyName = "description";
  util.dataKeyName = "data";
  util.isPacketsModel = packetsModel;
  util.requestWithHostName(host, customHeaderFields, path, params, cls, std::move(successHandler),
                           std::move(errorHandler), httpMethod);
}

std::optional<ZQPublicUtil::ModelResult> ZQHttpApi::handleDataWithClass(
    const YYRecordClass *cls, const nlohmann::json &data) {
  if (data.is_null()) return std::nullopt;
  if (data.is_array()) {
    YYRecordList list;
    for (const auto &element : data) {
      if (!element.is_object() || !cls) continue;  // only records go into the list
      auto one = handleDataWithClass(cls, element);
      if (one && std::holds_alternative<YYRecordPtr>(*one) && std::get<YYRecordPtr>(*one))
        list.push_back(std::get<YYRecordPtr>(*one));
    }
    return list;
  }
  if (data.is_object()) {
    if (!cls) return data;
    YYRecordPtr record = cls->make();
    for (auto it = data.begin(); it != data.end(); ++it) {
      if (it.value().is_null()) continue;
      assign(*record, record->changeJsonKey(it.key()), it.value());
    }
    return record;
  }
  return data;
}

void ZQHttpApi::answerLocalError(int32_t code, const std::string &info, Handler errorHandler) {
  platform::mainQueue()->async([code, info, errorHandler = std::move(errorHandler)] {
    QMTKHttpResponse r;
    r.status = 1;
    r.apiErrorCode = code;
    r.info = info;
    call(errorHandler, r);
  });
}

}  // namespace zqcloud
