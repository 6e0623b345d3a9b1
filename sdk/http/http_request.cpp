// Text request helpers: GET/POST/PUT/DELETE with a text body (or none) and the
// reply handed back as text, plus the callbacks and the result map that the
// file transfers reuse.
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <atomic>
#include <mutex>
#include <thread>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/base/call_deadline.h"
#include "sdk/base/log.h"
#include "sdk/http/http.h"
#include "sdk/http/http_internal.h"
#include "sdk/http/http_session.h"
#include "wire/http_auth.h"

namespace ns_RirIRE {

namespace {
std::mutex g_caLock;
std::string g_caBundle;
std::atomic<bool> g_exchangesEnd{false};
std::atomic<std::thread::id> g_exchangesKeptFor{};

// libcurl asks this while a transfer waits as well (at least once a
// second); non-zero ends the transfer.
int endedTransfer(void *, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return http_detail::exchangesEnded() ? 1 : 0;
}
}  // namespace

namespace http_detail {

bool exchangesEnded() {
  return g_exchangesEnd.load(std::memory_order_acquire) &&
         g_exchangesKeptFor.load(std::memory_order_acquire) != std::this_thread::get_id();
}

void applyCommonOptions(CURL *curl) {
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, endedTransfer);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kHttpMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_UNRESTRICTED_AUTH, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  const std::string ca = HttpCaBundle();
  if (!ca.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca.c_str());
}

[[gnu::hot]] bool headerLineOk(const std::string &line) {
  // Three scans of the whole line at once: find_first_of, or a loop over
  // the characters, would look at each in turn, and an Authorization line
  // is long.
  return !std::memchr(line.data(), '\r', line.size()) &&
         !std::memchr(line.data(), '\n', line.size()) &&
         !std::memchr(line.data(), '\0', line.size());
}

bool buildHeaderList(const std::vector<std::string_view> &lines, curl_slist **out) {
  curl_slist *list = nullptr;
  for (std::string_view text : lines) {
    if (text.empty()) continue;
    const std::string l(text);
    curl_slist *next = curl_slist_append(list, l.c_str());
    if (!next) {
      curl_slist_free_all(list);
      *out = nullptr;
      return false;
    }
    list = next;
  }
  *out = list;
  return true;
}

std::string captureText(const HttpCapture &capture) {
  return std::string(capture.area, strnlen(capture.area, sizeof(capture.area)));
}

void splitCredentials(const char *credentials, std::string &user, std::string &password) {
  std::string all = credentials ? credentials : "";
  size_t colon = all.find(':');
  user = all.substr(0, colon);
  password = colon == std::string::npos ? "" : all.substr(colon + 1);
}

bool urlIsHttps(const std::string &url) {
  return url.size() >= 8 && strncasecmp(url.c_str(), "https://", 8) == 0;
}

namespace {

// The request target ("/path?query") that the Digest answer has to name.
bool requestTarget(const std::string &url, std::string &target) {
  CURLU *u = curl_url();
  if (!u) return false;
  bool ok = false;
  char *path = nullptr;
  char *query = nullptr;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_PATH, &path, 0) == CURLUE_OK) {
    target = path;
    if (curl_url_get(u, CURLUPART_QUERY, &query, 0) == CURLUE_OK && query) {
      target += "?";
      target += query;
    }
    ok = true;
  }
  curl_free(path);
  curl_free(query);
  curl_url_cleanup(u);
  return ok;
}

}  // namespace

AuthNext nextAuthStep(const char *function, const std::string &url, long status,
                      const HttpCapture &capture, const std::string &user,
                      const std::string &password, const char *method, std::string &authLine) {
  if (status != 401) return AuthNext::Done;
  const std::string challenge = captureText(capture);
  if (isDigestChallengeLine(challenge)) {
    DigestChallenge ch;
    std::string target;
    if (parseDigestChallenge(challenge, ch) && requestTarget(url, target)) {
      authLine =
          buildDigestAuthorization(ch, user, password, method, target, makeDigestCnonce(), 1);
      if (!authLine.empty()) return AuthNext::Digest;
    }
    SDK_LOG_AS(4, function, "%s, Digest challenge not usable", function);
    return AuthNext::Done;
  }
  if (isBasicChallengeLine(challenge)) {
    if (basicAnswerAllowed(urlIsHttps(url), false)) return AuthNext::Basic;
    SDK_LOG_AS(4, function, "%s, server offers only Basic over plain http, password not sent",
               function);
  }
  return AuthNext::Done;
}

}  // namespace http_detail

void HttpEndOtherThreadsExchanges() {
  g_exchangesKeptFor.store(std::this_thread::get_id(), std::memory_order_release);
  g_exchangesEnd.store(true, std::memory_order_release);
}

bool HttpExchangesEnded() { return http_detail::exchangesEnded(); }

void HttpAllowExchanges() { g_exchangesEnd.store(false, std::memory_order_release); }

void SetHttpCaBundle(const std::string &path) {
  std::lock_guard<std::mutex> guard(g_caLock);
  g_caBundle = path;
}

std::string HttpCaBundle() {
  std::lock_guard<std::mutex> guard(g_caLock);
  return g_caBundle;
}

using namespace http_detail;

namespace {

// "Connection:" naming the "close" token, in any letter case.
// Read in place: a kept connection's every reply names "Keep-Alive" here.
[[gnu::hot]] bool connectionCloseLine(std::string_view line) {
  static constexpr std::string_view kName = "connection:";
  static constexpr std::string_view kBlank = " \t\r\n";
  if (line.size() < kName.size() || strncasecmp(line.data(), kName.data(), kName.size()) != 0)
    return false;
  const std::string_view value = line.substr(kName.size());
  size_t at = 0;
  while (at < value.size()) {
    size_t next = value.find(',', at);
    if (next == std::string_view::npos) next = value.size();
    const std::string_view token = value.substr(at, next - at);
    const size_t b = token.find_first_not_of(kBlank);
    const size_t e = token.find_last_not_of(kBlank);
    if (b != std::string_view::npos && e - b + 1 == 5 &&
        strncasecmp(token.data() + b, "close", 5) == 0)
      return true;
    at = next + 1;
  }
  return false;
}

}  // namespace

[[gnu::hot]] size_t headerCaptureCallback(char *data, size_t size, size_t count, void *userdata) {
  const size_t n = size * count;
  // No header line of a device or cloud reply is anywhere near this long: a
  // longer one ends the exchange instead of being read on.
  if (n > kHttpMaxHeaderLine) return 0;
  auto *cap = static_cast<HttpCapture *>(userdata);
  if (!cap || !data) return n;
  if (n >= 5 && std::memcmp(data, "HTTP/", 5) == 0) {
    // A new response begins; its challenges replace the earlier ones.
    cap->heldFromCurrent = false;
    cap->connectionClose = false;
    return n;
  }
  // libcurl hands over one line at a time; only two names matter here, so
  // the other lines are passed by without being copied.
  static const char kConnection[] = "connection:";
  static const char kAuthenticate[] = "www-authenticate:";
  // The first letter tells most lines apart before the whole name.
  const char first = static_cast<char>(n > 0 ? data[0] | 0x20 : 0);
  const bool named = (first == 'c' && n >= sizeof(kConnection) - 1 &&
                      strncasecmp(data, kConnection, sizeof(kConnection) - 1) == 0) ||
                     (first == 'w' && n >= sizeof(kAuthenticate) - 1 &&
                      strncasecmp(data, kAuthenticate, sizeof(kAuthenticate) - 1) == 0);
  if (!named) return n;
  if (first == 'c') {
    // A Connection line is no challenge: nothing of it is copied.
    if (connectionCloseLine(std::string_view(data, n))) cap->connectionClose = true;
    return n;
  }
  const std::string line(data, n);
  if (!hasAuthenticateHeader(line)) return n;
  const bool digest = isDigestChallengeLine(line);
  // Several challenges in one response: keep the Digest one, so that the
  // password is never answered with Basic when the server would take Digest.
  if (cap->heldFromCurrent && cap->heldIsDigest && !digest) return n;
  const size_t keep = n < sizeof(cap->area) - 1 ? n : sizeof(cap->area) - 1;
  std::memcpy(cap->area, data, keep);
  cap->area[keep] = '\0';
  cap->heldFromCurrent = true;
  cap->heldIsDigest = digest;
  return n;
}

[[gnu::hot]] size_t appendBodyCallback(char *data, size_t size, size_t count, void *userdata) {
  auto *sink = static_cast<HttpTextSink *>(userdata);
  if (!sink || !sink->text || !data) return std::numeric_limits<size_t>::max();
  const size_t n = size * count;
  if (n > sink->limit - sink->taken) {
    sink->overflow = true;
    return std::numeric_limits<size_t>::max();
  }
  sink->text->append(data, n);
  sink->taken += n;
  return n;
}

int mapCurlCode(int curlResult) {
  switch (curlResult) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT: return kHttpConnectFail;
    case CURLE_OPERATION_TIMEDOUT: return kCallTimedOut;
    // The peer took the connection and let it go before its reply was whole.
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE: return kHttpConnectionDropped;
    // Bytes came back that make no HTTP reply.
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING: return kHttpBadReply;
    case CURLE_FILESIZE_EXCEEDED: return kHttpReplyTooLarge;
    default: return kHttpFail;
  }
}

long httpWithTimeSeconds(uint32_t seconds) {
  // 0 would mean "no limit" to libcurl and could hang a caller's thread for
  // good on a silent peer.
  return seconds == 0 ? kHttpDefaultTimeoutSec : static_cast<long>(seconds);
}

namespace {

const char kConnectionClose[] = "Connection: close";

enum class Method { Get, Post, Put, Delete };

const char *methodName(Method m) {
  switch (m) {
    case Method::Get: return "GET";
    case Method::Post: return "POST";
    case Method::Put: return "PUT";
    case Method::Delete: return "DELETE";
  }
  return "GET";
}

enum class ReplyMode { Append, Replace };

struct TextCall {
  const char *name = "";
  Method method = Method::Get;
  const char *body = nullptr;  // null: no body
  // Views of texts that outlive the call (the helpers' constants, the
  // caller's own header line, the Digest answer while it is sent), not
  // copies of them.
  std::vector<std::string_view> headers;
  long connectTimeout = kHttpDefaultTimeoutSec;
  long totalTimeout = kHttpDefaultTimeoutSec;
  bool includeHeaders = false;
  ReplyMode mode = ReplyMode::Replace;
  const char *userAgent = nullptr;
  bool basic = false;  // send user/password as Basic from the start
  std::string user;
  std::string password;
  // A device request (httpRequest): in a session over plain HTTP it goes
  // through the session's own client rather than libcurl.
  bool plainOk = false;
};

struct TextOutcome {
  bool noHandle = false;
  CURLcode rc = CURLE_OK;
  long status = -1;
  HttpCapture capture;
  std::string gathered;
  bool overflow = false;
  bool connected = false;  // a connection to the peer was made
  bool anyReplyByte = false;
};

// The SDK code of an exchange that did not complete.
int outcomeCode(const TextOutcome &out) {
  if (out.overflow) return kHttpReplyTooLarge;
  // libcurl says "unsupported protocol" both for a URL it will not open and
  // for a peer that answered with something other than HTTP; only the
  // second comes after a connection.
  if (out.rc == CURLE_UNSUPPORTED_PROTOCOL && out.connected) return kHttpBadReply;
  return mapCurlCode(out.rc);
}

// A GET whose connection ended before any byte of a reply: nothing was done
// on the peer that a second GET could do twice.
bool droppedBeforeReply(const TextOutcome &out) {
  return !out.anyReplyByte && out.gathered.empty() &&
         (out.rc == CURLE_GOT_NOTHING || out.rc == CURLE_RECV_ERROR || out.rc == CURLE_SEND_ERROR);
}

// libcurl milliseconds for a time-out of `seconds` (0: none) within `left`
// milliseconds of a deadline (-1: none).
long limitMs(long seconds, int64_t left) {
  int64_t ms = seconds * 1000;
  if (left >= 0 && (ms == 0 || left < ms)) ms = left;
  return static_cast<long>(ms);
}

// One exchange. The capture is always installed, also for the helpers whose
// reply does not carry it, because the ones holding a password need to see the
// challenge.
// A proxy in the environment is libcurl's to honour.
bool proxyInEnvironment() {
  static const bool set = [] {
    for (const char *name : {"http_proxy", "all_proxy", "ALL_PROXY"}) {
      const char *v = std::getenv(name);
      if (v && *v) return true;
    }
    return false;
  }();
  return set;
}

// One exchange through the session's own client; fills `out` as runText's
// libcurl exchange does.
[[gnu::hot]] void runPlain(HttpSession &session, const PlainTarget &target, const TextCall &call,
                           size_t limit, TextOutcome &out) {
  const int64_t left = CCallDeadline::remainingMs();
  if (left == 0 || exchangesEnded()) {
    out.rc = left == 0 ? CURLE_OPERATION_TIMEDOUT : CURLE_ABORTED_BY_CALLBACK;
    return;
  }
  PlainRequest request;
  request.method = methodName(call.method);
  request.headers = &call.headers;
  request.body = call.body;
  request.bodyLength = call.body ? std::strlen(call.body) : 0;
  request.includeHeaders = call.includeHeaders;
  PlainReply reply;
  reply.capture = &out.capture;
  reply.sink.text = &out.gathered;
  reply.sink.limit = limit;
  out.rc = session.plainConnection().exchange(target, request, limitMs(call.connectTimeout, left),
                                              limitMs(call.totalTimeout, left), reply);
  out.overflow = reply.sink.overflow;
  out.status = reply.status > 0 ? reply.status : 0;
  out.connected = reply.connected;
  out.anyReplyByte = reply.anyReplyByte;
  noteSessionExchangeEnd(session, out.capture.connectionClose);
}

[[gnu::hot]] void runText(const std::string &url, const TextCall &call, size_t limit,
                          TextOutcome &out) {
  // A session's handle outlives the exchange, and with it the connection.
  HttpSession *session = currentHttpSession();
  if (session && call.plainOk && !call.basic && !call.userAgent && !proxyInEnvironment()) {
    if (const PlainTarget *target = session->plainConnection().targetOf(url))
      return runPlain(*session, *target, call, limit, out);
  }
  CURL *curl = session ? static_cast<CURL *>(session->handle()) : curl_easy_init();
  if (!curl) {
    out.noHandle = true;
    return;
  }
  auto release = [&] {
    if (!session) curl_easy_cleanup(curl);
  };
  curl_slist *headers = nullptr;
  if (!buildHeaderList(call.headers, &headers)) {
    release();
    out.rc = CURLE_OUT_OF_MEMORY;
    return;
  }
  applyCommonOptions(curl);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HEADER, call.includeHeaders ? 1L : 0L);
  // An operation's deadline cuts every request of it short; one that has
  // passed fails the request before it is sent.
  const int64_t left = CCallDeadline::remainingMs();
  if (left == 0) {
    curl_slist_free_all(headers);
    release();
    out.rc = CURLE_OPERATION_TIMEDOUT;
    return;
  }
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limitMs(call.connectTimeout, left));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limitMs(call.totalTimeout, left));
  // A reply announcing more than the caller takes fails before its body.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, headerCaptureCallback);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &out.capture);
  if (call.userAgent) curl_easy_setopt(curl, CURLOPT_USERAGENT, call.userAgent);
  if (call.basic) {
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(curl, CURLOPT_USERNAME, call.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, call.password.c_str());
  }
  switch (call.method) {
    case Method::Get: curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L); break;
    case Method::Post: curl_easy_setopt(curl, CURLOPT_POST, 1L); break;
    case Method::Put:
    case Method::Delete:
      curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, methodName(call.method));
      break;
  }
  if (call.body) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(std::strlen(call.body)));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, call.body);
  }
  HttpTextSink sink;
  sink.text = &out.gathered;
  sink.limit = limit;
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBodyCallback);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);

  out.rc = curl_easy_perform(curl);
  out.overflow = sink.overflow;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
  curl_off_t connectUs = 0;
  curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectUs);
  out.connected = connectUs > 0;
  long headerBytes = 0;
  curl_easy_getinfo(curl, CURLINFO_HEADER_SIZE, &headerBytes);
  out.anyReplyByte = headerBytes > 0 || out.status > 0;
  curl_slist_free_all(headers);
  if (session) {
    noteSessionExchangeEnd(*session, out.capture.connectionClose);
  } else {
    noteOwnConnectionEnd(out.rc, out.status);
  }
  release();
}

// A helper that holds a password: its credentials into the call; 0, or the
// code of a Basic answer the rule refuses (logged). Apart from textHelper,
// whose device requests hold none.
[[gnu::noinline]] int takeCredentials(const std::string &url, TextCall &call,
                                      const char *credentials, const HttpCallOptions &opts) {
  splitCredentials(credentials, call.user, call.password);
  call.basic = opts.auth == HttpAuthScheme::Basic;
  if (call.basic && !basicAnswerAllowed(urlIsHttps(url), false)) {
    // Unasked Basic over plain http would hand the password to anyone on
    // the way (wire/http_auth.h).
    SDK_LOG_AS(4, call.name, "%s, Basic over plain http refused, password not sent", call.name);
    return kHttpAuthFail;
  }
  return 0;
}

// After the first exchange of a helper that holds a password: a challenge
// answered, and the exchange made once more with the answer.
[[gnu::noinline]] void answerChallenge(const std::string &url, TextCall &call, size_t limit,
                                       TextOutcome &out) {
  std::string authLine;
  AuthNext next = nextAuthStep(call.name, url, out.status, out.capture, call.user, call.password,
                               methodName(call.method), authLine);
  if (next == AuthNext::Done) return;
  if (next == AuthNext::Digest) {
    call.headers.push_back(authLine);
  } else {
    call.basic = true;
  }
  out = TextOutcome{};
  runText(url, call, limit, out);
}

// Runs a helper's exchange (answering a challenge when it holds a password)
// and fills the caller's reply the way the helper promises.
[[gnu::hot]] int textHelper(const std::string &url, TextCall call, const std::string *extra,
                            const char *credentials, std::string &reply,
                            const HttpCallOptions &opts, long *finalStatus = nullptr) {
  if (extra && !headerLineOk(*extra)) {
    SDK_LOG_AS(4, call.name, "%s, header line holds a line break, not sent", call.name);
    return kHttpFail;
  }
  const HttpSession *session = currentHttpSession();
  if (session != nullptr && !session->closesEachConnection()) {
    // The connection is meant to stay open for the next request.
    std::erase_if(call.headers, [](std::string_view h) { return h == kConnectionClose; });
  }
  TextOutcome out;
  if (credentials) {
    const int refused = takeCredentials(url, call, credentials, opts);
    if (refused != 0) return refused;
  }
  // The helper's time-out holds for the whole of it (the challenge round and
  // a second GET included), not for each exchange anew; an operation's
  // earlier deadline stays in force.
  const CCallDeadline whole(static_cast<uint32_t>(
      call.totalTimeout > 0 ? call.totalTimeout * 1000 : kHttpDefaultTimeoutSec * 1000));
  runText(url, call, opts.maxReplyBytes, out);
  // Beside a session's exchange the session itself sends a dropped request
  // again, once its other exchange is done (HttpSession::run).
  const HttpSessionScope *scope = currentHttpSessionScope();
  const bool besideSession = scope != nullptr && scope->beside();
  if (call.method == Method::Get && !out.noHandle && !besideSession && droppedBeforeReply(out) &&
      CCallDeadline::remainingMs() != 0) {
    SDK_LOG_AS(3, call.name, "%s, connection dropped before any reply (retcode : %d), sent again",
               call.name, static_cast<int>(out.rc));
    out = TextOutcome{};
    runText(url, call, opts.maxReplyBytes, out);
  }
  if (credentials && !call.basic && !out.noHandle && out.rc == CURLE_OK)
    answerChallenge(url, call, opts.maxReplyBytes, out);
  if (out.noHandle) {
    SDK_LOG_AS(4, call.name, "%s, curl_easy_init fail, pCurlHandle : %p", call.name,
               static_cast<void *>(nullptr));
    return kHttpFail;
  }
  if (finalStatus) *finalStatus = out.status;
  if (opts.status) *opts.status = out.status;
  if (opts.challenge) *opts.challenge = captureText(out.capture);
  if (call.mode == ReplyMode::Append) {
    reply += out.gathered;
  } else if (out.capture.area[0] == '\0') {
    reply.swap(out.gathered);  // no challenge line in front: the text as it came
  } else {
    reply = captureText(out.capture) + out.gathered;
  }
  if (out.overflow) {
    SDK_LOG_AS(4, call.name, "%s, reply larger than %zu bytes, dropped", call.name,
               opts.maxReplyBytes);
    return kHttpReplyTooLarge;
  }
  if (out.rc != CURLE_OK) {
    SDK_LOG_AS(4, call.name, "%s, Http curl perform fail. retcode : %d", call.name,
               static_cast<int>(out.rc));
    return outcomeCode(out);
  }
  return kHttpOk;
}

TextCall makeCall(const char *name, Method method, std::vector<std::string_view> headers,
                  ReplyMode mode, bool includeHeaders, long seconds = kHttpDefaultTimeoutSec) {
  TextCall c;
  c.name = name;
  c.method = method;
  c.headers = std::move(headers);
  c.mode = mode;
  c.includeHeaders = includeHeaders;
  c.connectTimeout = seconds;
  c.totalTimeout = seconds;
  return c;
}

const char kJson[] = "Content-Type: application/json";
const char *const kClose = kConnectionClose;
const char kNoExpect[] = "Expect:";

}  // namespace

int httpGet(const std::string &url, std::string &reply, const HttpCallOptions &opts) {
  TextCall c = makeCall(__func__, Method::Get, {kClose}, ReplyMode::Append, false);
  return textHelper(url, c, nullptr, nullptr, reply, opts);
}

[[gnu::hot]] int httpRequest(HttpMethod method, const std::string &url, const std::string &header,
                             const std::string *body, std::string &reply,
                             const HttpRequestOptions &opts) {
  if (opts.body == HttpBody::FormFile)
    return httpPostFileByForm(url, header, body ? body->c_str() : nullptr, reply, opts.call);
  if (opts.body == HttpBody::MimeFile)
    return httpPostMimeAll(url, header, body ? *body : std::string(), reply, opts.call);
  const Method m = method == HttpMethod::Post     ? Method::Post
                   : method == HttpMethod::Put    ? Method::Put
                   : method == HttpMethod::Delete ? Method::Delete
                                                  : Method::Get;
  // A session that keeps its connection sends no "Connection: close"
  // (textHelper would take it out again): not made, not looked for.
  const HttpSession *session = currentHttpSession();
  const bool close = session == nullptr || session->closesEachConnection();
  std::vector<std::string_view> lines;
  lines.reserve(4);
  if (close && opts.closeFirst) lines.push_back(kClose);
  lines.push_back(kJson);
  lines.push_back(header);
  if (body && (m == Method::Post || m == Method::Put)) lines.push_back(kNoExpect);
  if (close && !opts.closeFirst) lines.push_back(kClose);
  TextCall c = makeCall(opts.name, m, std::move(lines), ReplyMode::Replace, opts.replyHeaders,
                        httpWithTimeSeconds(opts.seconds));
  if (body) c.body = body->c_str();
  c.plainOk = true;
  return textHelper(url, std::move(c), &header, nullptr, reply, opts.call);
}

int httpGetByAuth(const std::string &url, const char *credentials, std::string &reply,
                  const HttpCallOptions &opts) {
  TextCall c = makeCall(__func__, Method::Get, {kClose}, ReplyMode::Append, false);
  c.userAgent = "libcurl-agent/1.0";
  long status = -1;
  int rc = textHelper(url, c, nullptr, credentials, reply, opts, &status);
  if (rc != kHttpOk) return rc;
  if (status == 401) {
    SDK_LOG(4, "httpGetByAuth, Http curl Authorization fail. dwRetcode : %d", 401);
    return kHttpAuthFail;
  }
  return kHttpOk;
}

int httpPostBody(const std::string &url, const std::string &body, std::string &reply,
                 const HttpCallOptions &opts) {
  TextCall c = makeCall(__func__, Method::Post, {kNoExpect, kClose}, ReplyMode::Append, false);
  c.body = body.c_str();
  return textHelper(url, c, nullptr, nullptr, reply, opts);
}

int httpPostAllByAuth(const std::string &url, const char *credentials, const std::string &body,
                      std::string &reply, const HttpCallOptions &opts) {
  TextCall c =
      makeCall(__func__, Method::Post, {kJson, kNoExpect, kClose}, ReplyMode::Replace, true);
  c.body = body.c_str();
  return textHelper(url, c, nullptr, credentials, reply, opts);
}

int httpPutAll(const std::string &url, const std::string &header, const std::string &body,
               std::string &reply, const HttpCallOptions &opts) {
  return httpRequest(HttpMethod::Put, url, header, &body, reply, {.name = __func__, .call = opts});
}

int httpPutAllByAuth(const std::string &url, const char *credentials, const std::string &body,
                     std::string &reply, const HttpCallOptions &opts) {
  TextCall c =
      makeCall(__func__, Method::Put, {kJson, kNoExpect, kClose}, ReplyMode::Replace, false);
  c.body = body.c_str();
  return textHelper(url, c, nullptr, credentials, reply, opts);
}

}  // namespace ns_RirIRE
