/*
 * Sends requests and uploads through the shared HTTP session and turns each outcome into one
 * response object for the caller's handlers. A reply with JSON has its status, info and data read
 * under configurable keys, and its status picks the success or the error handler. A reply that
 * failed or has no JSON goes to the error handler with a localized text. In the response, status 0
 * means accepted, 1 refused by the API or lacking a status, and 2 no usable reply. Each request
 * carries a copy of this object, so later changes to the keys leave requests under way untouched.
 */
#include "app/net/qmtk_http_util.h"

#include <climits>
#include <fstream>
#include <iterator>

#include "app/text/zq_string_ext.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "wire/url.h"

namespace {

std::string keyOr(const std::string &key, const char *fallback) {
  return ZQStringExt::isEmpty(key) ? fallback : key;
}

// The leading integer of a text (0 when there is none), saturated to 32 bits.
int32_t leadingInteger(const std::string &text) {
  // Leading white space and one sign are skipped, then digits are read up to the first other
  // character: " -12ab" gives -12, while "ab" and "+" give 0.
  size_t i = text.find_first_not_of(" \t\n\r\f\v");
  if (i == std::string::npos) return 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Checked after every digit, so value never grows far beyond 32 bits and the 64-bit sum cannot
    // overflow however long the text is. "-2147483648" also leaves here, with INT32_MIN as its
    // exact value.
    if (value > INT32_MAX) return negative ? INT32_MIN : INT32_MAX;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

int32_t numberValue(const nlohmann::json &v) {
  if (v.is_number_integer()) {
    int64_t n = v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX)
                    ? INT64_MAX
                    : v.get<int64_t>();
    return static_cast<int32_t>(n);
  }
  double d = v.get<double>();
  // NaN is the one value unequal to itself. It and the two bounds below are handled first because
  // casting a double outside the target's range is undefined; what remains is cut toward zero, so
  // 3.9 gives 3.
  if (!(d == d)) return 0;
  if (d >= 2147483647.0) return INT32_MAX;
  if (d <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(d);
}

// Handlers are optional: calling an empty std::function would throw, so a missing one is skipped.
void call(const QMTKHttpUtil::Handler &handler, const QMTKHttpResponse &response) {
  if (handler) handler(response);
}

}  // namespace

std::string QMTKHttpUtil::addressForLog(const std::string &url) {
  ns_RirIRE::UrlParts parts;
  ns_RirIRE::SplitUrl(url, parts);
  if (!parts.scheme.empty()) return ns_RirIRE::UrlForLog(url);
  // A bare "host/path" or path: its query goes, and a user before the host.
  std::string out = url.substr(0, url.find_first_of("?#"));
  // The search runs backwards from the first slash, so an @ later in the path is kept:
  // "me@host/a@b?x=1" is first cut to "me@host/a@b" and then becomes "host/a@b". Without a slash
  // the whole text is searched.
  const size_t at = out.rfind('@', out.find('/'));
  if (at != std::string::npos) out.erase(0, at + 1);
  return out;
}

void QMTKHttpUtil::requestWithHostName(const std::string &host, const Headers &customHeaderFields,
                                       const std::string &path, const nlohmann::json &params,
                                       const YYRecordClass *cls, bool, Handler successHandler,
                                       Handler errorHandler, const std::string &httpMethod) {
  // With isPacketsModel off the request is a GET, whatever method the caller passed.
  const std::string method = isPacketsModel ? httpMethod : "GET";
  const std::string url = "https://" + host + "/" + path;
  if (method != "GET" && method != "POST" && method != "PUT") {
    APP_LOG_INFO("unsupported method %@ for %@", method, addressForLog(url));
    answerLater(platform::kHttpErrorUnsupportedURL, std::move(errorHandler));
    return;
  }
  platform::HttpRequest request;
  request.method = method;
  request.url = url;
  request.params = params;
  request.headers = customHeaderFields;
  QMTKHttpUtil self = *this;  // the envelope keys as they stand now
  // The reply may arrive after this call has returned, so the callback owns copies of the
  // settings, the address and both handlers. cls is kept as a bare pointer and must still be valid
  // then.
  ZQAfnetWorkManager::current().session().send(
      std::move(request),
      [self, url, cls, successHandler = std::move(successHandler),
       errorHandler = std::move(errorHandler)](const platform::HttpResponse &r) {
        self.handleReply(r, url, true, cls, successHandler, errorHandler);
      });
}

void QMTKHttpUtil::requestWithHostName(const std::string &host, const Headers &customHeaderFields,
                                       const std::string &path, const nlohmann::json &params,
                                       const YYRecordClass *cls, Handler successHandler,
                                       Handler errorHandler, const std::string &httpMethod) {
  requestWithHostName(host, customHeaderFields, path, params, cls, true, std::move(successHandler),
                      std::move(errorHandler), httpMethod);
}

void QMTKHttpUtil::requestHttpsWithHostName(const std::string &host,
                                            const Headers &customHeaderFields,
                                            const std::string &path, const nlohmann::json &params,
                                            const YYRecordClass *cls, Handler successHandler,
                                            Handler errorHandler, const std::string &httpMethod) {
  requestWithHostName(host, customHeaderFields, path, params, cls, true, std::move(successHandler),
                      std::move(errorHandler), httpMethod);
}

// The host is not used: path goes to the session as the address, and files names a single file,
// which is read whole into memory before sending. Failures of an upload are not logged here,
// unlike those of a request.
void QMTKHttpUtil::uploadWithHostName(const std::string &, const std::string &path,
                                      const nlohmann::json &params, const std::string &files,
                                      const YYRecordClass *cls, Handler successHandler,
                                      Handler errorHandler) {
  std::vector<std::pair<std::string, std::string>> fields;
  if (params.is_object()) {
    // Form fields are text: a string goes as it is, since dump() would put quotes around it, and
    // other values go as their JSON, so 5 becomes "5" and true becomes "true". Params that are not
    // an object add no fields.
    for (auto it = params.begin(); it != params.end(); ++it)
      fields.emplace_back(
          it.key(), it.value().is_string() ? it.value().get<std::string>() : it.value().dump());
  }
  std::ifstream in(files, std::ios::binary);
  platform::HttpFilePart part;
  part.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  QMTKHttpUtil self = *this;
  ZQAfnetWorkManager::current().session().POSTMultipart(
      path, fields, {part},
      [self, path, cls, successHandler = std::move(successHandler),
       errorHandler = std::move(errorHandler)](const platform::HttpResponse &r) {
        self.handleReply(r, path, false, cls, successHandler, errorHandler);
      });
}

// Sends nothing: the error handler gets the unsupported-address answer and the success handler is
// never called.
void QMTKHttpUtil::requestWithHostNameUrlString(const std::string &, const Headers &,
                                                const std::string &, const nlohmann::json &,
                                                const YYRecordClass *, Handler,
                                                Handler errorHandler, const std::string &) {
  answerLater(platform::kHttpErrorUnsupportedURL, std::move(errorHandler));
}

void QMTKHttpUtil::uploadWithHostNameUrlString(const std::string &, const std::string &,
                                               const nlohmann::json &, const std::string &,
                                               const YYRecordClass *, Handler,
                                               Handler errorHandler) {
  answerLater(platform::kHttpErrorUnsupportedURL, std::move(errorHandler));
}

void QMTKHttpUtil::cancelNetTask() {
  platform::HttpSession &session = ZQAfnetWorkManager::current().session();
  // Read before cancelAll, so that the log can list the tasks that were under way when the cancel
  // came.
  std::vector<std::string> tasks = session.taskDescriptions();
  session.cancelAll();
  std::string list = "(";
  for (size_t i = 0; i < tasks.size(); ++i) {
    // The text up to the first space is kept and only the rest is shortened as an address; a
    // description without a space is treated as an address as a whole.
    size_t space = tasks[i].find(' ');
    std::string shown = space == std::string::npos ? addressForLog(tasks[i])
                                                   : tasks[i].substr(0, space + 1) +
                                                         addressForLog(tasks[i].substr(space + 1));
    list += (i ? ", " : "") + shown;
  }
  list += ")";
  APP_LOG_INFO("tasks = %@", list);
}

// Queues the error on the main queue instead of calling the handler in place, so a request refused
// at once still answers asynchronously, as one that was sent does.
void QMTKHttpUtil::answerLater(int errorCode, Handler errorHandler) {
  platform::mainQueue()->async([errorCode, errorHandler = std::move(errorHandler)] {
    handleRequestErrorWithErrorCode(errorCode, errorHandler);
  });
}

void QMTKHttpUtil::handleReply(const platform::HttpResponse &reply, const std::string &url,
                               bool logFailure, const YYRecordClass *cls,
                               const Handler &successHandler, const Handler &errorHandler) const {
  // A transfer that succeeded but left no JSON counts as a failure too and gets the cannot-parse
  // code, as its own error code reports no error.
  if (reply.ok() && !reply.json.is_null()) {
    handleRequestSuccessWithJsonDict(reply.json, cls, successHandler, errorHandler);
    return;
  }
  int code = reply.ok() ? platform::kHttpErrorCannotParseResponse : reply.errorCode;
  if (logFailure)
    APP_LOG_INFO("request failed: %@ (%@)",
                 reply.errorMessage.empty() ? std::string("reply is not JSON") : reply.errorMessage,
                 addressForLog(url));
  handleRequestErrorWithErrorCode(code, errorHandler, reply.statusCode);
}

void QMTKHttpUtil::handleRequestSuccessWithJsonDict(const nlohmann::json &reply,
                                                    const YYRecordClass *cls,
                                                    const Handler &successHandler,
                                                    const Handler &errorHandler) const {
  QMTKHttpResponse response = getHttpResponseWithJsonDict(reply, cls);
  // The error handler gets the full response here, with the API's code, info and any data, so a
  // caller can show the server's own message.
  call(response.status != 0 ? errorHandler : successHandler, response);
}

QMTKHttpResponse QMTKHttpUtil::getHttpResponseWithJsonDict(const nlohmann::json &reply,
                                                           const YYRecordClass *cls) const {
  APP_LOG_INFO("getHttpResponseWithJsonDict");
  QMTKHttpResponse response;
  const std::string statusKey = keyOr(statusKeyName, "status");
  const std::string infoKey = keyOr(infoKeyName, "info");
  const nlohmann::json none;
  // Returns a reference into reply, or to the null value above when the key is missing or reply is
  // not an object. The lookups below can therefore test types without checking for presence first.
  auto member = [&](const std::string &key) -> const nlohmann::json & {
    if (!reply.is_object()) return none;
    auto it = reply.find(key);
    return it == reply.end() ? none : *it;
  };

  const nlohmann::json &status = member(statusKey);
  // A missing status and an explicit null are treated alike: the response is refused and
  // apiErrorCode keeps its default.
  if (status.is_null()) {
    response.status = 1;
    APP_LOG_INFO("Http Api Data Error => No have %@", statusKey);
  } else {
    // Stays in place for a status that is neither number nor string, such as true or an object. A
    // string counts by its leading integer, so "200 OK" is compared as 200.
    int32_t code = -10000;
    if (status.is_number()) code = numberValue(status);
    if (status.is_string()) code = leadingInteger(status.get<std::string>());
    response.status = code == successStatusFlag ? 0 : 1;
    response.apiErrorCode = code;
  }

  const nlohmann::json &info = member(infoKey);
  if (info.is_string() && !ZQStringExt::isEmpty(info.get<std::string>()))
    response.info = info.get<std::string>();

  const nlohmann::json &upper = member("Data");
  // "Data" wins whenever the key is present, even if its value is null; "data" is read only when
  // it is absent.
  const nlohmann::json &data = reply.is_object() && reply.contains("Data") ? upper : member("data");
  // Without a record class the data is not passed on at all. With one, strings and numbers pass
  // through unconverted, arrays and objects become records, and a boolean, a null or a failed
  // conversion leaves response.data unset. None of this changes the status.
  if (cls != nullptr) {
    if (data.is_string() || data.is_number()) {
      response.data = ZQPublicUtil::ModelResult{data};
    } else if (data.is_array()) {
      // An empty array gives an empty list, so a caller can tell "no entries" from data that is
      // unset.
      if (data.empty()) {
        response.data = ZQPublicUtil::ModelResult{YYRecordList{}};
      } else if (auto list = YYJSONHelper::toModels(data, cls)) {
        response.data = ZQPublicUtil::ModelResult{std::move(*list)};
      }
    } else if (data.is_object()) {
      if (YYRecordPtr record = YYJSONHelper::toModel(data, cls))
        response.data = ZQPublicUtil::ModelResult{std::move(record)};
    }
  }
  return response;
}

// The error code only chooses the text: not connected has its own, and every other code,
// unsupported address and unreadable reply included, gets the timeout text. The code itself is not
// put in the response, so a caller can only tell causes apart by httpStatus.
void QMTKHttpUtil::handleRequestErrorWithErrorCode(int errorCode, const Handler &responseBlock,
                                                   long httpStatus) {
  QMTKHttpResponse response;
  response.status = 2;
  response.httpStatus = httpStatus;
  response.info = platform::Localizer::localizedString(
      errorCode == platform::kHttpErrorNotConnectedToInternet ? "网络不可用，请检查网络设置"
                                                              : "网络连接超时");
  call(responseBlock, response);
}

// Gives the same status and text as a not-connected error, but calls the handler directly, before
// returning.
void QMTKHttpUtil::handleRequestDisconnectWithResponseBlock(const Handler &responseBlock) {
  QMTKHttpResponse response;
  response.status = 2;
  response.info = platform::Localizer::localizedString("网络不可用，请检查网络设置");
  call(responseBlock, response);
}
