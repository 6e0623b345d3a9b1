#pragma once
// The one road of the app's own code to the cloud services: builds the
// address, sends the request through the shared session, reads the reply
// envelope (status, message and data keys per service) into a
// QMTKHttpResponse and maps the data onto the caller's record class. Every
// request answers through exactly one handler, on the main queue.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "app/foundation/yy_json_helper.h"
#include "app/net/zq_afnet_work_manager.h"

class QMTKHttpUtil {
 public:
  using Handler = std::function<void(const QMTKHttpResponse &)>;
  using Headers = std::map<std::string, std::string>;

  // YES: the caller's method is used; NO: every request goes as "GET".
  bool isPacketsModel = false;
  int32_t successStatusFlag = 0;
  std::string statusKeyName;  // blank: "status"
  std::string infoKeyName;    // blank: "info"
  std::string dataKeyName;    // the data is read from "Data", else "data"

  // The address is always https://<host>/<path>; `ssl` changes nothing.
  void requestWithHostName(const std::string &host, const Headers &customHeaderFields,
                           const std::string &path, const nlohmann::json &params,
                           const YYRecordClass *cls, bool ssl, Handler successHandler,
                           Handler errorHandler, const std::string &httpMethod);
  void requestWithHostName(const std::string &host, const Headers &customHeaderFields,
                           const std::string &path, const nlohmann::json &params,
                           const YYRecordClass *cls, Handler successHandler, Handler errorHandler,
                           const std::string &httpMethod);
  void requestHttpsWithHostName(const std::string &host, const Headers &customHeaderFields,
                                const std::string &path, const nlohmann::json &params,
                                const YYRecordClass *cls, Handler successHandler,
                                Handler errorHandler, const std::string &httpMethod);
  // A multipart POST to `path` as a whole address (the host is not used):
  // the parameters as form fields and the file at `files` as one part.
  void uploadWithHostName(const std::string &host, const std::string &path,
                          const nlohmann::json &params, const std::string &files,
                          const YYRecordClass *cls, Handler successHandler, Handler errorHandler);
  // Whole-address forms nothing in the app uses: they answer the error
  // handler (status 2) rather than leave the caller waiting.
  void requestWithHostNameUrlString(const std::string &host, const Headers &customHeaderFields,
                                    const std::string &urlString, const nlohmann::json &params,
                                    const YYRecordClass *cls, Handler successHandler,
                                    Handler errorHandler, const std::string &httpMethod);
  void uploadWithHostNameUrlString(const std::string &host, const std::string &urlString,
                                   const nlohmann::json &params, const std::string &files,
                                   const YYRecordClass *cls, Handler successHandler,
                                   Handler errorHandler);
  // Cancels every task of the shared session (all clients') and logs them.
  void cancelNetTask();

  void handleRequestSuccessWithJsonDict(const nlohmann::json &reply, const YYRecordClass *cls,
                                        const Handler &successHandler,
                                        const Handler &errorHandler) const;
  QMTKHttpResponse getHttpResponseWithJsonDict(const nlohmann::json &reply,
                                               const YYRecordClass *cls) const;
  // `httpStatus` that of the reply that came, 0 for none.
  static void handleRequestErrorWithErrorCode(int errorCode, const Handler &responseBlock,
                                              long httpStatus = 0);
  static void handleRequestDisconnectWithResponseBlock(const Handler &responseBlock);

  // An address as logs show it: no user information, query or fragment.
  static std::string addressForLog(const std::string &url);

 private:
  void answerLater(int errorCode, Handler errorHandler);
  void handleReply(const platform::HttpResponse &reply, const std::string &url, bool logFailure,
                   const YYRecordClass *cls, const Handler &successHandler,
                   const Handler &errorHandler) const;
};
