#include "sdk/zeze/engine/zeze_auth.h"

#include <strings.h>

#include <mutex>
#include <string_view>
#include <vector>

#include "sdk/base/log.h"
#include "sdk/base/url.h"
#include "sdk/zeze/engine/zeze_base.h"

namespace ns_RirIRE {
namespace {

std::string methodName(const std::string &method) {
  if (!method.empty() && method.back() == ':') return method.substr(0, method.size() - 1);
  return method;
}

std::string urlForLog(const ZezeAuthRequest &request) {
  return request.url ? UrlForLog(*request.url) : std::string();
}

bool overTls(const ZezeAuthRequest &request) {
  return request.url != nullptr && request.url->size() >= 8 &&
         strncasecmp(request.url->c_str(), "https://", 8) == 0;
}

// 20 hex digits, as the devices have always been sent: 80 bits from the
// thread's read-ahead of the kernel's CSPRNG, so a request makes no system
// call for its client nonce.
// Into `out`, the view of it; "" when the system gives no random bytes.
constexpr size_t kClientNonceSize = 20;
[[gnu::hot]] std::string_view clientNonceInto(char (&out)[kClientNonceSize]) {
  unsigned char bytes[kClientNonceSize / 2];
  if (!authRandomBytes(bytes, sizeof bytes)) return {};
  static const char kHex[] = "0123456789abcdef";
  for (size_t i = 0; i < sizeof bytes; ++i) {
    out[2 * i] = kHex[bytes[i] >> 4];
    out[2 * i + 1] = kHex[bytes[i] & 0x0f];
  }
  return std::string_view(out, sizeof out);
}

std::string clientNonce() {
  char text[kClientNonceSize];
  return std::string(clientNonceInto(text));
}

std::string_view methodView(const char *method) {
  std::string_view m(method ? method : "");
  if (!m.empty() && m.back() == ':') m.remove_suffix(1);
  return m;
}

// The line for the first attempt from the cached challenge: through the
// caller's prepared answers when it keeps them (HA1 made once per challenge
// and credentials, not per request).
std::string cachedDigestLine(const ZezeAuthRequest &request, const CLoginInfo &info,
                             const ZezeAuthState &state) {
  if (state.digest.nonce.empty()) return "";
  if (!state.answers)
    return getDigestAuthorization(request.method, info, state.digest, std::string(request.uri));
  const DigestChallenge &d = state.digest;
  std::string line;
  if (preparedDigestLine(
          request, info,
          DigestChallengeView{d.realm, d.nonce, d.opaque, d.algorithm, d.qop, d.hasOpaque},
          *state.answers, line))
    return line;
  // Not ready for this challenge and these credentials: made ready first.
  DigestChallenge ch = d;
  if (ch.realm.empty()) ch.realm = info.m_strRealm;
  std::lock_guard<std::mutex> guard(state.answers->lock);
  DigestAnswerer &a = state.answers->answerer;
  if (!a.prepare(ch, info.m_strUserName, info.m_strPassword)) return "";
  // The request's client nonce on the stack: it needs no text of its own.
  char cnonce[kClientNonceSize];
  return a.answer(methodView(request.method), request.uri, clientNonceInto(cnonce), 1);
}

}  // namespace

void getChallengeParam(const std::string &challenge, const std::string &name, std::string &value) {
  const std::vector<AuthChallenge> all = collectChallenges(challenge);
  for (const AuthChallenge &ch : all) {
    if (strcasecmp(ch.scheme.c_str(), "Digest") != 0) continue;
    if (const std::string *v = ch.param(name.c_str())) {
      value = *v;
      return;
    }
  }
  for (const AuthChallenge &ch : all) {
    if (const std::string *v = ch.param(name.c_str())) {
      value = *v;
      return;
    }
  }
}

void answerDigestChallenge(const CLoginInfo &info, const std::string &method,
                           const std::string &challenge, const std::string &uri,
                           DigestChallenge &learnt, std::string &header) {
  header.clear();
  for (const AuthChallenge &ch : collectChallenges(challenge)) {
    if (strcasecmp(ch.scheme.c_str(), "Digest") != 0 || !ch.complete) continue;
    DigestChallenge got;
    if (!ch.param("nonce")) continue;
    digestFromChallenge(ch, got);
    // A challenge without qop leaves the cached choice in force, as the
    // device may state it only in its first challenge.
    if (!ch.param("qop")) got.qop = learnt.qop;
    std::string line = buildDigestAuthorization(got, info.m_strUserName, info.m_strPassword,
                                                methodName(method), uri, clientNonce(), 1);
    if (line.empty()) continue;  // e.g. an algorithm we do not speak; try the next
    learnt = got;
    header = line;
    return;
  }
}

void getDigestAuthorizationByChallenge(const CLoginInfo &info, const std::string &method,
                                       const std::string &challenge, const std::string &uri,
                                       std::string &nonce, std::string &qop, std::string &header) {
  DigestChallenge learnt;
  learnt.nonce = nonce;
  learnt.qop = qop;
  answerDigestChallenge(info, method, challenge, uri, learnt, header);
  if (!header.empty()) {
    nonce = learnt.nonce;
    qop = learnt.qop;
  }
}

std::string getDigestAuthorization(const std::string &method, const CLoginInfo &info,
                                   const DigestChallenge &cached, const std::string &uri) {
  if (cached.nonce.empty()) return "";
  DigestChallenge ch = cached;
  if (ch.realm.empty()) ch.realm = info.m_strRealm;
  return buildDigestAuthorization(ch, info.m_strUserName, info.m_strPassword, methodName(method),
                                  uri, clientNonce(), 1);
}

std::string getDigestAuthorization(const std::string &method, const CLoginInfo &info,
                                   const std::string &nonce, const std::string &qop,
                                   const std::string &uri) {
  DigestChallenge ch;
  ch.nonce = nonce;
  ch.qop = qop;
  return getDigestAuthorization(method, info, ch, uri);
}

void getBasicAuthorization(const std::string &user, const std::string &password,
                           std::string &header) {
  header = buildBasicAuthorization(user, password);
}

std::string getNonceAuthorization(const std::string &nonce) {
  for (char c : nonce) {
    if (c == '"' || c == '\\' || c == '\r' || c == '\n') return "";
  }
  return "Authorization: Digest nonce=\"" + nonce + "\"";
}

// ---- the challenge round ----

[[gnu::hot]] bool preparedDigestLine(const ZezeAuthRequest &request, const CLoginInfo &info,
                                     DigestChallengeView cached, ZezeDigestAnswers &answers,
                                     std::string &line) {
  if (cached.nonce.empty()) return false;
  if (cached.realm.empty()) cached.realm = info.m_strRealm;
  std::lock_guard<std::mutex> guard(answers.lock);
  const DigestAnswerer &a = answers.answerer;
  if (!a.answers(cached, info.m_strUserName, info.m_strPassword)) return false;
  char cnonce[kClientNonceSize];
  line = a.answer(methodView(request.method), request.uri, clientNonceInto(cnonce), 1);
  return true;
}

[[gnu::hot]] int sendFirstZezeAttempt(const ZezeAuthSend &send, std::string &challenge,
                                      bool &challenged, ZezeAuthOutcome &out) {
  const int rc = send(0, out.authorization, challenge);
  challenged = rc == kZezeOk && hasAuthenticateHeader(challenge);
  return rc;
}

// Kept apart from the first attempt, which is all that most requests make.
int finishZezeAuthRound(const ZezeAuthRequest &request, const CLoginInfo &info,
                        ZezeAuthState &state, const ZezeAuthSend &send, bool challenged,
                        std::string &challenge, ZezeAuthOutcome &out) {
  int rc = kZezeOk;
  if (challenged) {
    if (!request.mayAnswer) {
      SDK_LOG_AS(4, request.fn, "Credentials are not sent to another host, url : %s",
                 urlForLog(request).c_str());
      return kZezeAuthFailed;
    }
    out.challenged = true;
    bool digest = false;
    bool basic = false;
    for (const AuthChallenge &ch : collectChallenges(challenge)) {
      digest = digest || strcasecmp(ch.scheme.c_str(), "Digest") == 0;
      basic = basic || strcasecmp(ch.scheme.c_str(), "Basic") == 0;
    }
    out.authorization.clear();
    if (digest) {
      DigestChallenge learnt = state.digest;
      answerDigestChallenge(info, request.method, challenge, std::string(request.uri), learnt,
                            out.authorization);
      state.digestOffered = true;
      if (!out.authorization.empty() && learnt.nonce.size() > kZezeMaxNonceLength) {
        // Kept whole or not at all: a cut nonce would only be refused.
        SDK_LOG_AS(4, request.fn, "Digest nonce of %zu characters, longer than %zu, not answered",
                   learnt.nonce.size(), kZezeMaxNonceLength);
        out.authorization.clear();
      } else if (!out.authorization.empty()) {
        state.digest = learnt;
        out.digestLearnt = true;
      }
    } else if (basic && basicAnswerAllowed(overTls(request), state.digestOffered,
                                           info.m_bPlainBasicAllowed)) {
      getBasicAuthorization(info.m_strUserName, info.m_strPassword, out.authorization);
    } else if (basic) {
      // A device that answered Digest before and offers only Basic now is
      // not the device we know (or someone in between); over plain HTTP the
      // password would go in clear: it stays here (wire/http_auth.h).
      SDK_LOG_AS(4, request.fn, "Basic offered (%s), password not sent, retcode : %d, url : %s",
                 state.digestOffered ? "by a device that spoke Digest" : "over plain http",
                 kZezeBasicRefused, urlForLog(request).c_str());
      return kZezeBasicRefused;
    }
    if (out.authorization.empty()) {
      SDK_LOG_AS(4, request.fn,
                 "Http Authentication challenge not usable, password not sent, retcode: %d, "
                 "url : %s",
                 kZezeChallengeUnusable, urlForLog(request).c_str());
      return kZezeChallengeUnusable;
    }
  }
  challenge.clear();
  rc = send(1, out.authorization, challenge);
  if (rc != kZezeOk) return rc;
  out.challengedAgain = hasAuthenticateHeader(challenge);
  return kZezeOk;
}

int runZezeAuthRound(const ZezeAuthRequest &request, const CLoginInfo &info, ZezeAuthState &state,
                     const ZezeAuthSend &send, ZezeAuthOutcome &out) {
  out = ZezeAuthOutcome();
  if (request.mayAnswer) out.authorization = cachedDigestLine(request, info, state);
  std::string challenge;
  bool challenged = false;
  const int rc = sendFirstZezeAttempt(send, challenge, challenged, out);
  if (rc != kZezeOk) return rc;
  if (!challenged && !request.probe) return kZezeOk;
  return finishZezeAuthRound(request, info, state, send, challenged, challenge, out);
}

int zezeAnsweredResult(int parseResult, bool challengedAgain) {
  return challengedAgain && parseResult == kZezeBadReply ? kZezeAuthFailed : parseResult;
}

}  // namespace ns_RirIRE
