// HTTP authentication of ZEZE requests: recognising a device's challenge,
// reading its parameters and building the Authorization line that answers it.
// Stateless; the device's Digest cache is kept by the request layer.
//
// Method texts are the method name followed by a colon ("GET:", "PUT:", ...).
// An Authorization line is one text "Authorization: ..." without a line end;
// an empty text means no Authorization line.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/base/login_info.h"
#include "wire/http_auth.h"

namespace ns_RirIRE {

// hasAuthenticateHeader and collectChallenges (wire/http_auth.h) find a
// reply's challenges; the body after the headers is never read.

// The value of parameter `name` of the reply's Digest challenge (else of the
// first challenge that has it); `value` is left alone when none has it.
void getChallengeParam(const std::string &challenge, const std::string &name, std::string &value);

// Answers the Digest challenge in `challenge`. `nonce` and `qop` come in as
// the cached values and go out as the challenge's (a missing one keeps the
// cached value); `header` receives the line, empty when the challenge asks for
// something we cannot answer (no nonce, unknown algorithm, only auth-int).
void getDigestAuthorizationByChallenge(const CLoginInfo &info, const std::string &method,
                                       const std::string &challenge, const std::string &uri,
                                       std::string &nonce, std::string &qop, std::string &header);
// Same, keeping every parameter of the challenge (realm, opaque, algorithm)
// in `learnt` so that later requests can answer without a new challenge.
// `learnt` comes in as the cached state.
void answerDigestChallenge(const CLoginInfo &info, const std::string &method,
                           const std::string &challenge, const std::string &uri,
                           DigestChallenge &learnt, std::string &header);

// The line for a request sent before any challenge, from a cached nonce and
// qop and the realm of the login information; empty when the nonce is empty.
std::string getDigestAuthorization(const std::string &method, const CLoginInfo &info,
                                   const std::string &nonce, const std::string &qop,
                                   const std::string &uri);
// Same from a full cached challenge (its realm when it has one, its opaque).
std::string getDigestAuthorization(const std::string &method, const CLoginInfo &info,
                                   const DigestChallenge &cached, const std::string &uri);

// "Authorization: Basic <base64 of user:password>"; empty when the user
// holds a colon or either holds a line break.
void getBasicAuthorization(const std::string &user, const std::string &password,
                           std::string &header);

// "Authorization: Digest nonce=\"...\""; empty when the nonce holds a quote,
// backslash or line break.
std::string getNonceAuthorization(const std::string &nonce);

// ---- the challenge round every device request goes through ----

// Longest nonce a Digest challenge may carry; a longer one is not answered.
constexpr size_t kZezeMaxNonceLength = 1024;

// The Digest answers a requester (a family object) keeps prepared between
// its requests; any thread, under `lock`.
struct ZezeDigestAnswers {
  std::mutex lock;
  DigestAnswerer answerer;
};

// What a device taught about its authentication so far.
struct ZezeAuthState {
  DigestChallenge digest;      // the challenge answered last; no nonce = none yet
  bool digestOffered = false;  // once set, the password never goes out in clear
  // The requester's prepared answers to `digest`, when it keeps them.
  ZezeDigestAnswers *answers = nullptr;
};

// One request as the round sees it.
struct ZezeAuthRequest {
  const char *fn = "";  // lines are logged under this name
  const char *method = "GET:";
  // The Digest uri; the text it views outlives the round.
  std::string_view uri;
  // The request's URL. A line shows it as UrlForLog does, made only when a
  // line is written: most requests write none.
  const std::string *url = nullptr;
  bool mayAnswer = true;  // the peer is the logged-in device: credentials may go there
  bool probe = false;     // the first request only fetches the challenge; the second goes anyway
  // The reply's text once sent, when it is an envelope: one whose status
  // refuses the account is a refusal of it, as a second challenge is.
  const std::string *reply = nullptr;
};

// Sends attempt 0 or 1 with `authorization` ("" = none) and leaves in
// `challenge` the text searched for a challenge (empty when the reply is not
// one). Returns 0 or a failure code it has logged itself.
using ZezeAuthSend =
    std::function<int(int attempt, const std::string &authorization, std::string &challenge)>;

struct ZezeAuthOutcome {
  std::string authorization;     // what the last attempt carried
  bool challenged = false;       // the first reply was a challenge; `state` may have changed
  bool digestLearnt = false;     // a Digest challenge was answered: `state.digest` is new
  bool challengedAgain = false;  // the device challenged our answer as well
};

// The one challenge round of the ZEZE requests: the first attempt with the
// cached Digest answer; on a challenge, Digest answered when offered, Basic
// only as the process-wide rule allows (basicAnswerAllowed, wire/http_auth.h:
// never to a device that offered Digest, over plain HTTP only when the
// process or the login's m_bPlainBasicAllowed allows it;
// 11220 otherwise, the password stays here), a challenge we cannot read or answer not answered
// (11221), nothing to a peer that is not the logged-in device (401); then one more attempt. Returns
// 0, the sender's code, 11220, 11221 or 401.
int runZezeAuthRound(const ZezeAuthRequest &request, const CLoginInfo &info, ZezeAuthState &state,
                     const ZezeAuthSend &send, ZezeAuthOutcome &out);

// The round in two steps, for a requester that makes the first attempt's
// line itself (from answers it keeps ready, without the state read out):
// the first attempt, with `out.authorization` as its line, leaving its
// reply's challenge in `challenge` and whether there was one in
// `challenged`; then, when it was challenged or the request is a probe,
// the rest of the round. Together they are runZezeAuthRound.
int sendFirstZezeAttempt(const ZezeAuthSend &send, std::string &challenge, bool &challenged,
                         ZezeAuthOutcome &out);
int finishZezeAuthRound(const ZezeAuthRequest &request, const CLoginInfo &info,
                        ZezeAuthState &state, const ZezeAuthSend &send, bool challenged,
                        std::string &challenge, ZezeAuthOutcome &out);

// The first attempt's line from `answers` when they are ready for exactly
// `cached` (its realm, or the login's when it names none) and the
// credentials of `info`; false, and nothing made, otherwise.
bool preparedDigestLine(const ZezeAuthRequest &request, const CLoginInfo &info,
                        DigestChallengeView cached, ZezeDigestAnswers &answers, std::string &line);

// The result of a reply whose parse gave `parseResult`: a reply without an
// envelope (202) to an answer the device challenged again means wrong
// credentials (401).
int zezeAnsweredResult(int parseResult, bool challengedAgain);

}  // namespace ns_RirIRE
