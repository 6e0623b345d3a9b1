// Pieces the request and transfer helpers share beyond the public callbacks.
// Not for use outside sdk/http.
#pragma once

#include <curl/curl.h>
#include <sys/socket.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/base/log.h"
#include "sdk/http/http.h"
#include "sdk/http/http_session.h"

namespace ns_RirIRE::http_detail {

// Options every handle gets: no signals, http/https only (also after a
// redirect), a short redirect chain, verified TLS, no credentials to another
// host after a redirect.
void applyCommonOptions(CURL *curl);

// Whether this thread's exchanges are to end now (HttpEndOtherThreadsExchanges).
bool exchangesEnded();

// A header line we can hand to libcurl as is: no CR or LF inside, which would
// let the text start a header or a request of its own.
bool headerLineOk(const std::string &line);

// Builds the header list from the given lines, skipping empty ones. Returns
// false (and frees what was built) when libcurl runs out of memory.
bool buildHeaderList(const std::vector<std::string_view> &lines, curl_slist **out);

// The captured challenge as text ("" when none was seen).
std::string captureText(const HttpCapture &capture);

// Splits "user:password" at its first colon.
void splitCredentials(const char *credentials, std::string &user, std::string &password);

// What to do after an exchange sent without credentials.
enum class AuthNext { Done, Digest, Basic };

// Looks at a 401 and its captured challenge: Digest is answered with
// `authLine`, Basic only over https; anything else ends the attempt.
AuthNext nextAuthStep(const char *function, const std::string &url, long status,
                      const HttpCapture &capture, const std::string &user,
                      const std::string &password, const char *method, std::string &authLine);

bool urlIsHttps(const std::string &url);

// After an exchange over a connection of its own: in a scope beside a
// session, a peer that refused or reset the connection before any reply
// (`status` 0 or less) marks the session as one that closes each connection.
void noteOwnConnectionEnd(int curlResult, long status);

// After an exchange through `session`'s kept connection: a peer that asked
// to close marks the session; a marked session's connection is ended.
void noteSessionExchangeEnd(HttpSession &session, bool peerAskedClose);

// ---- the kept connection's own client (http_plain.cpp) ----

// Where a plain-HTTP request goes: a numeric address (a name, a zone or
// another scheme is libcurl's) and what the request line and Host name.
struct PlainTarget {
  sockaddr_storage addr{};
  socklen_t addrLen = 0;
  std::string host;    // the Host header's value
  std::string target;  // path and query
  // False when the URL is not one this client takes.
  bool parse(const std::string &url);
};

struct PlainRequest {
  const char *method = "GET";
  // Complete lines, "" skipped; the texts they view outlive the exchange.
  const std::vector<std::string_view> *headers = nullptr;
  const char *body = nullptr;  // null: none
  size_t bodyLength = 0;
  bool includeHeaders = false;  // the reply's head goes to the sink before its body
};

struct PlainReply {
  HttpCapture *capture = nullptr;  // fed every header line, as libcurl's callback is
  HttpTextSink sink;               // the body (and head when asked), capped
  long status = -1;
  bool connected = false;
  bool anyReplyByte = false;
  bool keepOpen = false;  // the connection may carry the next request
};

// One kept connection; one exchange at a time (the session's holder's).
class PlainConnection {
 public:
  PlainConnection() = default;
  ~PlainConnection();
  PlainConnection(const PlainConnection &) = delete;
  PlainConnection &operator=(const PlainConnection &) = delete;

  // One request and its reply over the kept connection, or a new one when
  // there is none to `t` or the peer has let it go. Results as libcurl's.
  CURLcode exchange(const PlainTarget &t, const PlainRequest &r, int64_t connectMs, int64_t totalMs,
                    PlainReply &out);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  // The target of `url`, or null when it is not one this client takes;
  // parsed once for requests in a row to one URL.
  const PlainTarget *targetOf(const std::string &url);

 private:
  bool sameTarget(const PlainTarget &t) const;
  bool stillUsable() const;
  CURLcode connectTo(const PlainTarget &t, int64_t deadline);
  CURLcode sendAll(const std::string &bytes, int64_t deadline);
  CURLcode readMore(std::string &in, int64_t deadline);
  CURLcode readReply(const PlainRequest &r, int64_t deadline, PlainReply &out);
  // The request's bytes into `out`, whose room is kept for the next one.
  static void requestText(const PlainRequest &r, const PlainTarget &t, std::string &out);

  int fd_ = -1;
  int readTimeoutMs_ = 0;   // the socket's read time-out as last set (0: none)
  int64_t lastUsedMs_ = 0;  // when the last exchange ended
  sockaddr_storage peer_{};
  socklen_t peerLen_ = 0;
  std::string buffer_;       // what was read of the reply; kept for its capacity
  std::vector<char> chunk_;  // one read's bytes
  std::string request_;      // the request being sent; kept for its capacity
  std::string targetUrl_;    // the URL `target_` was parsed from
  bool targetRead_ = false;
  bool targetOk_ = false;
  PlainTarget target_;
};

}  // namespace ns_RirIRE::http_detail
