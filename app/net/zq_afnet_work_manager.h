#pragma once
// The app's one shared HTTP session for the cloud services: JSON bodies and
// replies (also when labelled as text), 15 s time-out, no local cache, server
// certificate and host name verified. Plus the small records that travel
// with its calls.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_public_util.h"
#include "platform/foundation/http_session.h"

class ZQAfnetWorkManager {
 public:
  // Created on the first call, once even under concurrent first calls.
  static ZQAfnetWorkManager &sharedManager();
  // Tests hand a manager of their own (e.g. trusting a test CA); nullptr goes
  // back to the shared one.
  static void useManager(ZQAfnetWorkManager *manager);
  static ZQAfnetWorkManager &current();

  // `caBundle`: PEM file the servers must chain to; empty: the system's.
  explicit ZQAfnetWorkManager(const std::string &caBundle = {});
  // A session of the given configuration (tests: a short time-out).
  explicit ZQAfnetWorkManager(const platform::HttpSessionConfig &config);
  platform::HttpSession &session() { return session_; }

  static platform::HttpSessionConfig configuration(const std::string &caBundle);

 private:
  platform::HttpSession session_;
};

// The outcome of one cloud request.
struct QMTKHttpResponse {
  // 0 success; 1 the reply reports failure or has no status; 2 no usable reply.
  int64_t status = 0;
  std::string info;
  // The reply's data: records of the caller's class (one or a list), the raw
  // text or number, or none.
  std::optional<ZQPublicUtil::ModelResult> data;
  int32_t apiErrorCode = 0;
  // For status 2, the HTTP status of the reply that came (a refusal, or a
  // body that is not JSON); 0 when no reply came at all.
  long httpStatus = 0;
};

// The reply's records of class R, one or a list; none when the data are of
// another kind.
template <class R>
std::vector<std::shared_ptr<R>> zqReplyRecords(const QMTKHttpResponse &reply) {
  std::vector<std::shared_ptr<R>> out;
  if (!reply.data) return out;
  if (auto *list = std::get_if<YYRecordList>(&*reply.data)) {
    for (const auto &r : *list)
      if (auto typed = std::dynamic_pointer_cast<R>(r)) out.push_back(typed);
  } else if (auto *one = std::get_if<YYRecordPtr>(&*reply.data)) {
    if (auto typed = std::dynamic_pointer_cast<R>(*one)) out.push_back(typed);
  }
  return out;
}

// One file part of an upload.
struct QMTKHttpFile {
  std::vector<uint8_t> data;
  std::string name;
  std::string mimeType;
};

// The error object a caller hands to an operation that fills it on failure.
struct ZQError {
  int32_t code = 0;
  std::string message;
};
