// HTTP authentication of ZEZE requests: recognising a device's challenge,
// reading its parameters and building the Authorization line that answers it.
// Stateless; the device's Digest cache is kept by the request layer.
//
// Method texts are the method name followed by a colon ("GET:", "PUT:", ...).
// An Authorization line is one text "Authorization: ..." without a line end;
// an empty text means no Authorization line.
#pragma once

#include <string>
#include <vector>

#include "sdk/base/login_info.h"
#include "sdk/http/http_digest.h"

namespace ns_RirIRE {

// True when the header part of `text` holds a "WWW-Authenticate:" line (any
// letter case, as HTTP header names are).
bool hasAuthenticateHeader(const std::string &text);

// Every challenge of every "WWW-Authenticate:" line in the header part of a
// reply text; the body after the headers is never read.
std::vector<AuthChallenge> collectChallenges(const std::string &text);

// The value of parameter `name` of the reply's Digest challenge (else of the
// first challenge that has it); `value` is left alone when none has it.
void getChallengeParam(const std::string &challenge, const std::string &name,
                       std::string &value);

// Answers the Digest challenge in `challenge`. `nonce` and `qop` come in as
// the cached values and go out as the challenge's (a missing one keeps the
// cached value); `header` receives the line, empty when the challenge asks for
// something we cannot answer (no nonce, unknown algorithm, only auth-int).
void getDigestAuthorizationByChallenge(const CLoginInfo &info, const std::string &method,
                                       const std::string &challenge, const std::string &uri,
                                       std::string &nonce, std::string &qop,
                                       std::string &header);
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

// "Authorization: Basic <base64 of user:password>".
void getBasicAuthorization(const std::string &user, const std::string &password,
                           std::string &header);

// "Authorization: Digest nonce=\"...\""; empty when the nonce holds a quote,
// backslash or line break.
std::string getNonceAuthorization(const std::string &nonce);

}  // namespace ns_RirIRE
