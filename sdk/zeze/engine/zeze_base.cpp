#include "sdk/zeze/engine/zeze_base.h"

#include <strings.h>

#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/base/call_deadline.h"
#include "sdk/base/log.h"
#include "sdk/base/url.h"
#include "sdk/http/http.h"
#include "sdk/http/http_session.h"
#include "sdk/zeze/engine/zeze_auth.h"
#include "sdk/zeze/engine/zeze_envelope.h"

namespace ns_RirIRE {

namespace {

// A text we may put into a URL or a header: no control characters, blanks or
// characters that would end the host or the request target early.
// Every request's path and host pass here: each character is looked up in
// a bit set made once for its set of forbidden ones (control characters,
// blanks and DEL always among them), a single cache line for all of them.
struct UrlTextRule {
  uint64_t banned[4] = {};
  constexpr explicit UrlTextRule(const char *forbidden) {
    for (int c = 0; c <= 0x20; ++c) ban(static_cast<unsigned char>(c));
    ban(0x7f);
    for (const char *f = forbidden; *f != '\0'; ++f) ban(static_cast<unsigned char>(*f));
  }
  constexpr void ban(unsigned char c) { banned[c >> 6] |= uint64_t{1} << (c & 63); }
  constexpr bool bans(unsigned char c) const { return (banned[c >> 6] >> (c & 63)) & 1; }
};

bool plainText(std::string_view s, const UrlTextRule &rule) {
  for (unsigned char c : s) {
    if (rule.bans(c)) return false;
  }
  return true;
}

constexpr UrlTextRule kUrlAnyText("");
constexpr UrlTextRule kUrlPathText("#");
constexpr UrlTextRule kUrlHostText("/?#@[]\\\"");

// A download URL as the download checks read it: http or https and a host,
// the port (the scheme's own when the URL names none) and the request target
// (path and query, "/" when empty, without the fragment).
struct DownloadUrl {
  UrlParts parts;
  long port = 0;
  std::string target;
};

bool splitDownloadUrl(const std::string &url, DownloadUrl &out) {
  if (!SplitUrl(url, out.parts) || out.parts.host.empty()) return false;
  long schemePort = 0;
  if (strcasecmp(out.parts.scheme.c_str(), "http") == 0) {
    schemePort = 80;
  } else if (strcasecmp(out.parts.scheme.c_str(), "https") == 0) {
    schemePort = 443;
  } else {
    return false;
  }
  out.port = out.parts.port == kUrlNoPort ? schemePort : out.parts.port;
  out.target = out.parts.pathAndQuery.substr(0, out.parts.pathAndQuery.find('#'));
  if (out.target.empty() || out.target[0] != '/') out.target = "/" + out.target;
  return true;
}

std::string_view stripBrackets(std::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    return host.substr(1, host.size() - 2);
  return host;
}

bool status2xx(long status) { return status >= 200 && status < 300; }

// Whether the parser's 202 for this reply is what the operation takes as
// done. Every other code, and any reply with an error status, stays what it is.
bool takenAsDone(int rc, const CZezeReply &reply, ZezeDone done) {
  if (rc != kZezeBadReply || reply.parsed != kZezeBadReply || !status2xx(reply.httpStatus))
    return false;
  switch (done) {
    case ZezeDone::Envelope: return false;
    case ZezeDone::OrEnvelopeWithoutData: return reply.envelopeWithoutData;
    case ZezeDone::OrAnyUnreadReply: return true;
  }
  return false;
}

// One kept-open connection per device address, shared by every family
// object and login that talks to it. Requests take it in turn; one that
// finds it busy opens a connection of its own, so no request waits for
// another - unless the device has shown that it serves one connection at a
// time: then its requests wait their turn and no connection is kept (see
// HttpSession::run), which leaves the device free for other clients.
// The table is never destroyed: a service thread may still send while the
// process exits, and the connections end with the process.
std::mutex g_sessionsLock;
auto *const g_sessions = new std::map<std::string, std::unique_ptr<HttpSession>>;

[[gnu::hot]] HttpSession *deviceSession(const CLoginInfo &info) {
  // A thread's requests mostly go to one device in a row: its session is
  // remembered, without the key, the lock and the look-up. Sessions are
  // never removed, so the one remembered stays valid.
  struct Last {
    std::string ip;
    uint32_t port = 0;
    HttpSession *session = nullptr;
  };
  thread_local Last last;
  if (last.session != nullptr && last.port == info.m_dwPort && last.ip == info.m_strServerIP)
    return last.session;
  const std::string key = info.m_strServerIP + "|" + std::to_string(info.m_dwPort);
  std::lock_guard<std::mutex> guard(g_sessionsLock);
  std::unique_ptr<HttpSession> &session = (*g_sessions)[key];
  if (!session) session = std::make_unique<HttpSession>();
  last.ip = info.m_strServerIP;
  last.port = info.m_dwPort;
  last.session = session.get();
  return session.get();
}

}  // namespace

// One primitive's request: the HTTP step's method and options (the helper's
// name its lines carry, time-out, reply headers), the Digest method text, and
// how the reply is read.
struct CZezeBase::Exchange {
  const char *primitive;
  HttpMethod method;
  const char *digestMethod;  // "GET:" ...
  const std::string *path;
  const std::string *body;  // JSON body or file name
  HttpRequestOptions http;
  bool reportsStatus = false;  // the reply's HTTP status is judged (2xx replies taken as done)
  char parseForm = 'A';
  bool ignoreStatus = false;
  bool anyFailureIs202 = false;
};

CZezeBase::CZezeBase() = default;
CZezeBase::~CZezeBase() = default;

void CZezeBase::setLoginInfo(const CLoginInfo &info) {
  // A new record rather than the old one written over: requests under way
  // keep reading the one they started with.
  auto record = std::make_shared<const CLoginInfo>(info);
  CWriteLockGuard guard(m_rwLock);
  m_loginInfo = std::move(record);
}

[[gnu::hot]] std::shared_ptr<const CLoginInfo> CZezeBase::loginSnapshot() {
  CReadLockGuard guard(m_rwLock);
  return m_loginInfo;
}

CLoginInfo CZezeBase::getLoginInfo() { return *loginSnapshot(); }

void CZezeBase::init(CZezeDigestCache *cache) {
  m_pCache = cache;
  m_pAuthLock = cache ? &cache->m_lock : nullptr;
  m_pszNonce = cache ? cache->m_szNonce : nullptr;
  m_pszQop = cache ? cache->m_szQop : nullptr;
}

void CZezeBase::init(JRWLock *authLock, char *nonce, char *qop) {
  m_pCache = nullptr;
  m_pAuthLock = authLock;
  m_pszNonce = nonce;
  m_pszQop = qop;
}

std::string CZezeBase::getRelam() {
  CReadLockGuard guard(m_rwLock);
  return m_loginInfo->m_strRealm;
}

std::string CZezeBase::getServerIP() {
  CReadLockGuard guard(m_rwLock);
  return m_loginInfo->m_strServerIP;
}

std::string CZezeBase::getLocalIP() {
  CReadLockGuard guard(m_rwLock);
  return m_loginInfo->m_strLocalIP;
}

// ---- Digest cache ----

namespace {

struct CacheView {
  DigestChallenge challenge;
  bool digestOffered = false;
};

}  // namespace

static CacheView readCache(JRWLock *lock, const char *nonce, const char *qop,
                           const CZezeDigestCache &extras) {
  CacheView v;
  CReadLockGuard guard(lock);
  const std::string_view shortNonce(nonce, strnlen(nonce, kZezeCacheTextSize - 1));
  // The buffer holds a cut copy of a long nonce; the whole one is kept beside
  // it unless someone else (the session login) has written the buffer since.
  if (extras.m_strNonce.size() > shortNonce.size() &&
      extras.m_strNonce.compare(0, shortNonce.size(), shortNonce) == 0)
    v.challenge.nonce = extras.m_strNonce;
  else
    v.challenge.nonce.assign(shortNonce);
  v.challenge.qop.assign(qop, strnlen(qop, kZezeCacheTextSize - 1));
  v.challenge.realm = extras.m_strRealm;
  v.challenge.opaque = extras.m_strOpaque;
  v.challenge.hasOpaque = extras.m_bHasOpaque;
  v.digestOffered = extras.m_bDigestOffered;
  return v;
}

static void storeText(char *buf, const std::string &s) {
  if (!buf) return;
  const size_t n = s.size() < kZezeCacheTextSize - 1 ? s.size() : kZezeCacheTextSize - 1;
  std::memcpy(buf, s.data(), n);
  buf[n] = '\0';
}

bool CZezeBase::storeSessionChallenge(const DigestChallenge &challenge) {
  if (!m_pAuthLock) return false;
  CZezeDigestCache &extras = m_pCache ? *m_pCache : m_ownExtras;
  CWriteLockGuard guard(m_pAuthLock);
  storeText(m_pszNonce, challenge.nonce);
  storeText(m_pszQop, challenge.qop);
  extras.m_strNonce = challenge.nonce;
  extras.m_strRealm = challenge.realm;
  extras.m_strOpaque = challenge.opaque;
  extras.m_bHasOpaque = challenge.hasOpaque;
  if (!challenge.nonce.empty()) extras.m_bDigestOffered = true;
  return true;
}

// ---- URL building ----

// An IPv6 literal as a URL names it: in brackets, a zone's "%" itself
// escaped ("%25eth0").
[[gnu::cold]] static std::string bracketedHost(std::string_view host) {
  std::string out = "[";
  for (char c : host) {
    if (c == '%')
      out += "%25";
    else
      out += c;
  }
  out += ']';
  return out;
}

[[gnu::hot]] static int buildDeviceUrl(const char *primitive, const CLoginInfo &info,
                                       const std::string &path, std::string &url) {
  if (path.empty() || path[0] != '/' || path.size() >= kZezeUrlSize ||
      !plainText(path, kUrlPathText)) {
    SDK_LOG_AS(4, primitive, "Invalid request path, length : %zu", path.size());
    return kZezeInvalidParam;
  }
  // Whatever integer type the record uses, judge the value as it is: a port
  // that does not fit 16 bits is refused, never wrapped onto another port.
  const long long port = static_cast<long long>(info.m_dwPort);
  if (port <= 0 || port > 65535) {
    SDK_LOG_AS(4, primitive, "Invalid device port : %lld", port);
    return kZezeInvalidParam;
  }
  std::string_view host = stripBrackets(info.m_strServerIP);
  if (host.empty() || !plainText(host, kUrlHostText)) {
    SDK_LOG_AS(4, primitive, "Invalid device address : %s",
               plainText(host, kUrlAnyText) ? std::string(host).c_str() : "(unprintable)");
    return kZezeInvalidParam;
  }
  std::string v6;
  if (host.find(':') != std::string_view::npos) {
    v6 = bracketedHost(host);
    host = v6;
  }
  // Built in place: the URL of every request, one allocation.
  char portText[8];
  const size_t portLen =
      static_cast<size_t>(std::to_chars(portText, portText + sizeof portText, port).ptr - portText);
  static constexpr std::string_view kScheme = "HTTP://";
  url.resize(kScheme.size() + host.size() + 1 + portLen + path.size());
  char *at = url.data();
  std::memcpy(at, kScheme.data(), kScheme.size());
  at += kScheme.size();
  std::memcpy(at, host.data(), host.size());
  at += host.size();
  *at++ = ':';
  std::memcpy(at, portText, portLen);
  at += portLen;
  std::memcpy(at, path.data(), path.size());
  if (url.size() >= kZezeUrlSize) {
    SDK_LOG_AS(4, primitive, "Request URL too long, length : %zu", url.size());
    return kZezeInvalidParam;
  }
  return kZezeOk;
}

[[gnu::hot]] int CZezeBase::sendToDevice(const CLoginInfo &info,
                                         const std::function<int()> &attempt, bool ownConnection) {
  return deviceSession(info)->run(attempt, ownConnection);
}

int CZezeBase::makeDeviceUrl(const CLoginInfo &info, const std::string &path, std::string &url) {
  return buildDeviceUrl("makeDeviceUrl", info, path, url);
}

// True when `url` points at the logged-in device itself, the only peer that
// may see its credentials.
static bool isDeviceUrl(const CLoginInfo &info, const DownloadUrl &url) {
  if (url.parts.hasUserInfo) return false;
  return strcasecmp(url.parts.host.c_str(),
                    std::string(stripBrackets(info.m_strServerIP)).c_str()) == 0 &&
         static_cast<long long>(url.port) == static_cast<long long>(info.m_dwPort);
}

// ---- the caller's name ----

std::string functionNameOf(const char *signature) {
  const std::string text = signature ? signature : "";
  // The parameter list: the first '(' that does not open a compiler's
  // "(anonymous namespace)" or the like.
  size_t open = 0;
  for (;; ++open) {
    open = text.find('(', open);
    if (open == std::string::npos) return text;
    if (text.compare(open, 10, "(anonymous") != 0) break;
  }
  // Back over template arguments, then to the scope or the return type.
  size_t end = open;
  size_t begin = open;
  int depth = 0;
  while (begin > 0) {
    const char c = text[begin - 1];
    if (c == '>') ++depth;
    if (c == '<') {
      --depth;
      if (depth == 0) end = begin - 1;
    }
    if (depth == 0 && (c == ':' || c == ' ')) break;
    --begin;
  }
  return text.substr(begin, end - begin);
}

std::string ZezeCaller::name() const {
  return m_name ? std::string(m_name) : functionNameOf(m_where.function_name());
}

// ---- the challenge round against the device's cache ----

bool CZezeBase::digestOffered() {
  if (!m_pAuthLock) return false;
  const CZezeDigestCache &extras = m_pCache ? *m_pCache : m_ownExtras;
  CReadLockGuard guard(m_pAuthLock);
  return extras.m_bDigestOffered;
}

// The first attempt's line when this object's answers are ready for the
// challenge the device's cache holds: made while the cache is read, with
// nothing of it copied out.
[[gnu::hot]] static bool linePreparedForCache(const ZezeAuthRequest &request,
                                              const CLoginInfo &info, JRWLock *lock,
                                              const char *nonce, const char *qop,
                                              const CZezeDigestCache &extras,
                                              ZezeDigestAnswers &answers, std::string &line) {
  CReadLockGuard guard(lock);
  DigestChallengeView cached;
  cached.nonce = std::string_view(nonce, strnlen(nonce, kZezeCacheTextSize - 1));
  // As readCache: the whole nonce when the buffer holds a cut copy of it.
  if (extras.m_strNonce.size() > cached.nonce.size() &&
      extras.m_strNonce.compare(0, cached.nonce.size(), cached.nonce) == 0)
    cached.nonce = extras.m_strNonce;
  cached.qop = std::string_view(qop, strnlen(qop, kZezeCacheTextSize - 1));
  cached.realm = extras.m_strRealm;
  cached.opaque = extras.m_strOpaque;
  cached.hasOpaque = extras.m_bHasOpaque;
  return preparedDigestLine(request, info, cached, answers, line);
}

namespace {

// A request that got no reply from the device: it may have gone away.
bool unreached(int rc) {
  return rc == kHttpConnectFail || rc == kHttpConnectionDropped || rc == kHttpFail;
}

}  // namespace

[[gnu::hot]] int CZezeBase::authRound(const ZezeAuthRequest &request, const CLoginInfo &info,
                                      const ZezeAuthSend &send, ZezeAuthOutcome &out) {
  if (m_pAccount == nullptr || !request.mayAnswer) return sendRound(request, info, send, out);
  // The device's requests share what it made of the account: one it
  // refused is not sent again by any of them (each would cost one of the
  // account's tries before the device locks it).
  ZezeAccountGate::Try turn(*m_pAccount,
                            ZezeAccountGate::accountOf(info.m_strUserName, info.m_strPassword));
  out = ZezeAuthOutcome();
  if (turn.turn() == ZezeAccountGate::Turn::kRefused) {
    SDK_LOG_AS(4, request.fn, "Not sent: the device refused this account, retcode : %d, url : %s",
               turn.code(), request.url ? UrlForLog(*request.url).c_str() : "");
    return turn.code();
  }
  if (turn.turn() == ZezeAccountGate::Turn::kUnreached && turn.waitedOut()) {
    SDK_LOG_AS(4, request.fn,
               "Not sent: no time left while another request learns whether the device takes "
               "the account, retcode : %d, url : %s",
               kCallTimedOut, request.url ? UrlForLog(*request.url).c_str() : "");
    return kCallTimedOut;
  }
  if (turn.turn() == ZezeAccountGate::Turn::kUnreached) {
    SDK_LOG_AS(4, request.fn, "Not sent: the device did not answer the request before, url : %s",
               request.url ? UrlForLog(*request.url).c_str() : "");
    return kHttpConnectFail;
  }
  // The request that learns whether the account holds carries one answer
  // to a challenge of its own rather than one to a nonce the device may
  // have forgotten: a refusal then costs the account one try, not two.
  const int rc = sendRound(request, info, send, out, turn.learns());
  // Accepted: answered without a second challenge, and, for a request whose
  // reply is an envelope, without a status that refuses the account.
  const int refusal =
      rc == kZezeOk && !out.challengedAgain && request.reply ? accountRefusalOf(*request.reply) : 0;
  if (out.challengedAgain)
    turn.verdict(ZezeAccountGate::Verdict::kRefused, kZezeAuthFailed);
  else if (refusal != 0)
    turn.verdict(ZezeAccountGate::Verdict::kRefused, refusal);
  else if (rc == kZezeOk)
    turn.verdict(ZezeAccountGate::Verdict::kAnswered);
  else if (unreached(rc))
    turn.verdict(ZezeAccountGate::Verdict::kUnreached);
  return rc;
}

[[gnu::hot]] int CZezeBase::sendRound(const ZezeAuthRequest &request, const CLoginInfo &info,
                                      const ZezeAuthSend &send, ZezeAuthOutcome &out, bool fresh) {
  CZezeDigestCache &extras = m_pCache ? *m_pCache : m_ownExtras;
  out = ZezeAuthOutcome();
  std::string challenge;
  bool challenged = false;
  bool firstSent = false;
  int rc = kZezeOk;
  if (!fresh && request.mayAnswer &&
      linePreparedForCache(request, info, m_pAuthLock, m_pszNonce, m_pszQop, extras, m_answers,
                           out.authorization)) {
    // Most requests end here: the answer went with the first attempt.
    rc = sendFirstZezeAttempt(send, challenge, challenged, out);
    if (rc != kZezeOk || (!challenged && !request.probe)) return rc;
    firstSent = true;
  }
  return finishRound(request, info, send, firstSent, challenged, challenge, out, fresh);
}

int CZezeBase::finishRound(const ZezeAuthRequest &request, const CLoginInfo &info,
                           const ZezeAuthSend &send, bool firstSent, bool challenged,
                           std::string &challenge, ZezeAuthOutcome &out, bool fresh) {
  CZezeDigestCache &extras = m_pCache ? *m_pCache : m_ownExtras;
  CacheView cached = readCache(m_pAuthLock, m_pszNonce, m_pszQop, extras);
  ZezeAuthState state{std::move(cached.challenge), cached.digestOffered, &m_answers};
  // Sent first without an answer: the device's challenge is learnt anew.
  if (fresh) state.digest.nonce.clear();
  const int rc = firstSent
                     ? finishZezeAuthRound(request, info, state, send, challenged, challenge, out)
                     : runZezeAuthRound(request, info, state, send, out);
  if (out.challenged && state.digestOffered) {
    CWriteLockGuard guard(m_pAuthLock);
    extras.m_bDigestOffered = true;
    if (out.digestLearnt) {
      storeText(m_pszNonce, state.digest.nonce);
      storeText(m_pszQop, state.digest.qop);
      extras.m_strNonce = state.digest.nonce;
      extras.m_strRealm = state.digest.realm;
      extras.m_strOpaque = state.digest.opaque;
      extras.m_bHasOpaque = state.digest.hasOpaque;
    }
  }
  return rc;
}

int zezeOperationResult(int rc, const ZezeCaller &caller) {
  if (rc != kZezeOk) SDK_LOG_AS(4, caller.name().c_str(), "operation fail, retcode : %d", rc);
  return rc;
}

[[gnu::hot]] int CZezeBase::request(const Exchange &ex, CZezeReply &reply, const Caller &caller) {
  reply.reset();
  const int rc = exchange(ex, reply);
  if (takenAsDone(rc, reply, caller.done())) {
    // The parser has already said what it missed; this line tells the
    // reader the operation went through all the same.
    SDK_LOG_AS(2, caller.name().c_str(),
               "operation success, reply code %d taken as done, http status : %ld", rc,
               reply.httpStatus);
    return kZezeOk;
  }
  return zezeOperationResult(rc, caller);
}

[[gnu::hot]] int CZezeBase::exchange(const Exchange &ex, CZezeReply &out) {
  if (!m_pAuthLock || !m_pszNonce || !m_pszQop) {
    SDK_LOG_AS(4, ex.primitive, "Request before the Digest cache was linked");
    return kZezeInvalidParam;
  }
  const std::shared_ptr<const CLoginInfo> login = loginSnapshot();
  const CLoginInfo &info = *login;
  const std::string &path = *ex.path;
  std::string url;
  int rc = buildDeviceUrl(ex.primitive, info, path, url);
  if (rc != kZezeOk) return rc;

  // What one attempt needs, reached through one pointer: the callables
  // below then fit in std::function's own room, and an attempt allocates
  // nothing for them.
  struct Attempt {
    const Exchange &ex;
    const std::string &url;
    std::string reply;
    long status = -1;
    const std::string *auth = nullptr;
  } at{ex, url};
  const ZezeAuthSend send = [&at, &info](int, const std::string &auth, std::string &challenge) {
    at.auth = &auth;
    Attempt *a = &at;
    const int hrc = sendToDevice(
        info,
        [a] {
          a->reply.clear();
          a->status = -1;
          HttpRequestOptions opts = a->ex.http;
          opts.call.status = &a->status;
          return httpRequest(a->ex.method, a->url, *a->auth, a->ex.body, a->reply, opts);
        },
        at.ex.http.body != HttpBody::Text);
    if (hrc != kHttpOk) {
      SDK_LOG_AS(4, at.ex.primitive, "%s fail, url : %s", at.ex.http.name,
                 UrlForLog(at.url).c_str());
    }
    // Only a reply that carries a challenge is searched for one: the reply
    // is not copied for every request.
    if (hasAuthenticateHeader(at.reply))
      challenge = at.reply;
    else
      challenge.clear();
    return hrc;
  };
  ZezeAuthRequest request;
  request.fn = ex.primitive;
  request.method = ex.digestMethod;
  request.uri = path;
  request.url = &url;
  request.reply = &at.reply;
  ZezeAuthOutcome round;
  rc = authRound(request, info, send, round);
  if (rc != kZezeOk) return rc;

  const std::string &reply = at.reply;
  const long status = at.status;
  rc = ex.ignoreStatus ? parseResponseIgnoreStatus(reply, &out.created, &out.data, &out.root)
                       : parseResponse(reply, &out.created, &out.data, &out.root);
  out.httpStatus = ex.reportsStatus ? status : -1;
  out.parsed = rc;
  if (rc == kZezeBadReply) out.envelopeWithoutData = envelopeLacksData(reply.c_str());
  if (rc == kZezeOk) return kZezeOk;
  if (status == 404 && rc == kZezeBadReply && !out.envelopeWithoutData) {
    // No such path, and no envelope: a device that does not serve the
    // operation, or a web server of another kind on the port.
    SDK_LOG_AS(4, ex.primitive, "Not served (404), retcode : %d, url : %s", kZezeNotSupported,
               UrlForLog(url).c_str());
    return kZezeNotSupported;
  }
  if (zezeAnsweredResult(rc, round.challengedAgain) == kZezeAuthFailed) {
    // Refused twice and no envelope to tell why: the credentials are wrong.
    SDK_LOG_AS(4, ex.primitive, "Http Authentication fail, retcode: %d, url : %s", kZezeAuthFailed,
               UrlForLog(url).c_str());
    return kZezeAuthFailed;
  }
  switch (ex.parseForm) {
    case 'A':
      SDK_LOG_AS(4, ex.primitive,
                 "Parse response fail, retcode : %d, url : %s, response length : %zu", rc,
                 UrlForLog(url).c_str(), reply.size());
      break;
    case 'B':
      SDK_LOG_AS(4, ex.primitive,
                 " Parse response fail, retcode : %d, url : %s, response length : %zu", rc,
                 UrlForLog(url).c_str(), reply.size());
      break;
    default:
      SDK_LOG_AS(4, ex.primitive,
                 "%s, Parse response fail, retcode : %d, url : %s, response length : %zu",
                 ex.http.name, rc, UrlForLog(url).c_str(), reply.size());
      break;
  }
  logZezeBody(ex.primitive, "response", reply.c_str());
  return ex.anyFailureIs202 ? kZezeBadReply : rc;
}

// ---- the parsing primitives ----

namespace {

// The HTTP step's options of one primitive: the name of the helper its lines
// have always carried, and what that helper set.
HttpRequestOptions step(const char *helper, int32_t seconds = 0, bool replyHeaders = false,
                        HttpBody body = HttpBody::Text) {
  HttpRequestOptions o;
  o.name = helper;
  o.seconds = seconds > 0 ? static_cast<uint32_t>(seconds) : 0u;
  o.replyHeaders = replyHeaders;
  o.body = body;
  return o;
}

// The untimed GET names "Connection: close" first.
HttpRequestOptions getStep(const char *helper) {
  HttpRequestOptions o = step(helper);
  o.closeFirst = true;
  return o;
}

const std::string kBlankBody = " ";

}  // namespace

[[gnu::hot]] int CZezeBase::zezeGetByHeader(const std::string &path, CZezeReply &r, Caller caller) {
  return request({__func__, HttpMethod::Get, "GET:", &path, nullptr, getStep("httpGetByHeader")}, r,
                 caller);
}

int CZezeBase::zezeGetByHeaderWithTime(const std::string &path, int32_t t, CZezeReply &r,
                                       Caller caller) {
  return request(
      {__func__, HttpMethod::Get, "GET:", &path, nullptr, step("httpGetByHeaderWithTime", t)}, r,
      caller);
}

int CZezeBase::zezePutByHeader(const std::string &path, CZezeReply &r, Caller caller) {
  return request(
      {__func__, HttpMethod::Put, "PUT:", &path, nullptr, step("httpPutByHeader", 0, true)}, r,
      caller);
}

int CZezeBase::zezePutAll(const std::string &path, const std::string &body, CZezeReply &r,
                          Caller caller) {
  // The status tells a bare envelope on 2xx from an error page.
  return request({__func__, HttpMethod::Put, "PUT:", &path, &body, step("httpPutAll"), true}, r,
                 caller);
}

int CZezeBase::zezePutAllSetDiskMode(const std::string &path, const std::string &body,
                                     CZezeReply &r, Caller caller) {
  return request({__func__, HttpMethod::Put, "PUT:", &path, &body,
                  step("httpPutAllSetDiskMode", kHttpDiskModeTimeoutSec)},
                 r, caller);
}

int CZezeBase::zezePutWithTime(const std::string &path, const std::string &body, int32_t t,
                               CZezeReply &r, Caller caller) {
  return request({__func__, HttpMethod::Put, "PUT:", &path, &body, step("httpPutWithTime", t)}, r,
                 caller);
}

int CZezeBase::zezePostAll(const std::string &path, const std::string &body, CZezeReply &r,
                           Caller caller) {
  return request(
      {__func__, HttpMethod::Post, "POST:", &path, &body, step("httpPostAll", 0, true), false, 'B'},
      r, caller);
}

int CZezeBase::zezePostAllIgnoreStatus(const std::string &path, const std::string &body,
                                       CZezeReply &r, Caller caller) {
  return request({__func__, HttpMethod::Post, "POST:", &path, &body, step("httpPostAll", 0, true),
                  false, 'B', true},
                 r, caller);
}

int CZezeBase::zezePostWithTime(const std::string &path, const std::string &body, int32_t t,
                                CZezeReply &r, Caller caller) {
  return request({__func__, HttpMethod::Post, "POST:", &path, &body,
                  step("httpPostWithTime", t, true), false, 'C'},
                 r, caller);
}

int CZezeBase::zezePostMimeAll(const std::string &path, const std::string &file, CZezeReply &r,
                               Caller caller) {
  return request({__func__, HttpMethod::Post, "POST:", &path, &file,
                  step("httpPostMimeAll", 0, false, HttpBody::MimeFile), false, 'B'},
                 r, caller);
}

int CZezeBase::zezePostFileByForm(const std::string &path, const std::string &file, CZezeReply &r,
                                  Caller caller) {
  return request({__func__, HttpMethod::Post, "POST:", &path, &file,
                  step("httpPostFileByForm", 0, false, HttpBody::FormFile), true, 'C', false, true},
                 r, caller);
}

int CZezeBase::zezeDeleteByHeader(const std::string &path, CZezeReply &r, Caller caller) {
  // The bodiless DELETE has always carried one blank.
  return request({__func__, HttpMethod::Delete, "DELETE:", &path, &kBlankBody,
                  step("httpDeleteByHeader", 0, true), false, 'B'},
                 r, caller);
}

int CZezeBase::zezeDeleteAll(const std::string &path, const std::string &body, CZezeReply &r,
                             Caller caller) {
  return request(
      {__func__, HttpMethod::Delete, "DELETE:", &path, &body, step("httpDeleteAll"), false, 'B'}, r,
      caller);
}

int CZezeBase::zezeDeleteWithTime(const std::string &path, const std::string &body, int32_t t,
                                  CZezeReply &r, Caller caller) {
  return request({__func__, HttpMethod::Delete, "DELETE:", &path, &body,
                  step("httpDeleteWithTime", t), false, 'C'},
                 r, caller);
}

// ---- the downloads ----

namespace {

// What both downloads share: the caller's URL checked, the Digest uri, and
// whether the device's credentials may go there.
struct DownloadTarget {
  std::string url;
  std::string uri;
  bool ownDevice = false;
};

}  // namespace

static int prepareDownload(const char *primitive, const CLoginInfo &info, const std::string &url,
                           const std::string *uriOverride, DownloadTarget &out) {
  DownloadUrl parts;
  if (url.size() >= kZezeUrlSize || !plainText(url, kUrlAnyText) || !splitDownloadUrl(url, parts) ||
      parts.port <= 0 || parts.port > 65535) {
    SDK_LOG_AS(4, primitive, "Invalid download URL, length : %zu", url.size());
    return kZezeInvalidParam;
  }
  out.url = url;
  out.uri = uriOverride && !uriOverride->empty() ? *uriOverride : parts.target;
  if (out.uri.size() >= kZezeUrlSize || !plainText(out.uri, kUrlAnyText)) return kZezeInvalidParam;
  out.ownDevice = isDeviceUrl(info, parts);
  return kZezeOk;
}

static ZezeAuthRequest downloadRequest(const char *primitive, const DownloadTarget &target) {
  ZezeAuthRequest request;
  request.fn = primitive;
  request.method = "GET:";
  request.uri = target.uri;
  request.url = &target.url;
  request.mayAnswer = target.ownDevice;
  return request;
}

int CZezeBase::zezeGetDataByHeader(const std::string &url, int32_t bufferSize,
                                   unsigned char *buffer, int32_t *received, Caller caller) {
  const char *fn = __func__;
  const int rc = [&] {
    if (!buffer || !received || bufferSize < 0) {
      SDK_LOG_AS(4, fn, "httpGetDataByHeader. Invalid param, pszFile : %p",
                 static_cast<const void *>(buffer));
      return kHttpFail;
    }
    if (!m_pAuthLock || !m_pszNonce || !m_pszQop) return kZezeInvalidParam;
    const CLoginInfo info = getLoginInfo();
    DownloadTarget target;
    int rc = prepareDownload(fn, info, url, nullptr, target);
    if (rc != kZezeOk) return rc;
    long status = -1;
    const ZezeAuthSend send = [&](int, const std::string &auth, std::string &challenge) {
      std::string capture;
      HttpCallOptions opts;
      opts.status = &status;
      opts.followRedirects = false;
      const auto attempt = [&] {
        status = -1;
        capture.clear();
        return httpGetDataByHeader(target.url, auth, bufferSize, buffer, received, capture, opts);
      };
      const int hrc = target.ownDevice ? sendToDevice(info, attempt, true) : attempt();
      // A body larger than the buffer is still a completed exchange: a 401
      // page that does not fit must not keep us from answering the challenge.
      const bool completed = hrc == kHttpOk || (hrc == kHttpFail && *received > bufferSize);
      if (!completed) {
        SDK_LOG_AS(4, fn, "httpGetDataByHeader fail, url : %s", UrlForLog(target.url).c_str());
        return hrc;
      }
      challenge = status == 401 ? capture : std::string();
      return kHttpOk;
    };
    ZezeAuthOutcome round;
    rc = authRound(downloadRequest(fn, target), info, send, round);
    if (rc != kZezeOk) return rc;
    if (!status2xx(status)) {
      SDK_LOG_AS(4, fn, "httpGetDataByHeader fail, url : %s, http status : %ld",
                 UrlForLog(target.url).c_str(), status);
      // An error page is not the caller's data.
      std::memset(buffer, 0, static_cast<size_t>(bufferSize));
      *received = 0;
      return status == 401 ? kZezeAuthFailed : kHttpFail;
    }
    if (*received > bufferSize) {
      SDK_LOG_AS(4, fn, "Not enough memory.BufferSize:%d. RealSize:%d", bufferSize, *received);
      return kHttpFail;
    }
    return kZezeOk;
  }();
  return zezeOperationResult(rc, caller);
}

int CZezeBase::zezeGetFileByHeader(const std::string &path, const std::string &url,
                                   const char *filePath, std::string &reply, Caller caller) {
  return zezeGetFileByHeader(path, url, filePath, reply, 0, caller);
}

int CZezeBase::zezeGetFileByHeader(const std::string &path, const std::string &url,
                                   const char *filePath, std::string &reply, size_t maxBytes,
                                   Caller caller) {
  const char *fn = __func__;
  const int rc = [&] {
    if (!m_pAuthLock || !m_pszNonce || !m_pszQop) return kZezeInvalidParam;
    const CLoginInfo info = getLoginInfo();
    DownloadTarget target;
    int rc = prepareDownload(fn, info, url, &path, target);
    if (rc != kZezeOk) return rc;
    const bool toFile = filePath && *filePath;
    const char *helper = toFile ? "httpGetFileByHeader" : "httpGetByHeader";
    std::string capture;
    std::string body;
    long status = -1;
    const ZezeAuthSend send = [&](int, const std::string &auth, std::string &challenge) {
      HttpCallOptions opts;
      opts.status = &status;
      opts.followRedirects = false;
      opts.maxFileBytes = maxBytes;
      if (!toFile) opts.challenge = &capture;
      const auto attempt = [&] {
        capture.clear();
        body.clear();
        status = -1;
        if (toFile) return httpGetFileByHeader(target.url, auth, filePath, capture, opts);
        HttpRequestOptions text = getStep(helper);
        text.call = opts;
        return httpRequest(HttpMethod::Get, target.url, auth, nullptr, body, text);
      };
      const int hrc = target.ownDevice ? sendToDevice(info, attempt, toFile) : attempt();
      if (toFile) {
        // The helper keeps the file only for a 200 reply: any other status
        // leaves no data, whatever its class.
        if (status != 200) status = 0;
      } else {
        // The helper puts the challenge line in front of the body; the caller
        // wants the body alone.
        body.erase(0, capture.size());
      }
      if (hrc != kHttpOk) {
        SDK_LOG_AS(4, fn, "%s fail, url : %s", helper, UrlForLog(target.url).c_str());
        return hrc;
      }
      challenge = status2xx(status) ? std::string() : capture;
      return kHttpOk;
    };
    ZezeAuthOutcome round;
    rc = authRound(downloadRequest(fn, target), info, send, round);
    if (rc != kZezeOk) return rc;
    if (!status2xx(status)) {
      SDK_LOG_AS(4, fn, "%s fail, url : %s, http status : %ld", helper,
                 UrlForLog(target.url).c_str(), status);
      return hasAuthenticateHeader(capture) ? kZezeAuthFailed : kHttpFail;
    }
    if (!toFile) reply = body;
    return kZezeOk;
  }();
  return zezeOperationResult(rc, caller);
}

// ---- path encoding ----

int hexDigitOf(int16_t value) {
  if (value >= 0 && value <= 9) return '0' + value;
  if (value >= 10 && value <= 15) return 'A' + (value - 10);
  return -1;
}

int CZezeBase::urlEncodePath(size_t length, const char *input, char *output, size_t outputSize) {
  if (!input || !output) return kZezeFailed;
  if (outputSize == 0) return kZezeInvalidParam;
  size_t o = 0;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(input[i]);
    const bool keep = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      c == '/' || c == '.';
    const size_t need = keep ? 1 : 3;
    if (o + need >= outputSize) {
      output[0] = '\0';
      SDK_LOG(4, "urlEncodePath, output too small, size : %zu", outputSize);
      return kZezeInvalidParam;
    }
    if (keep) {
      output[o++] = static_cast<char>(c);
    } else {
      output[o++] = '%';
      output[o++] = static_cast<char>(hexDigitOf(static_cast<int16_t>(c >> 4)));
      output[o++] = static_cast<char>(hexDigitOf(static_cast<int16_t>(c & 0x0f)));
    }
  }
  output[o] = '\0';
  return kZezeOk;
}

}  // namespace ns_RirIRE
