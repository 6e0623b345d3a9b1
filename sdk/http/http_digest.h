// HTTP Digest (RFC 7616 / 2617, MD5 and MD5-sess, qop "auth" or none): reading
// a server's challenge and building our answer to it. Shared by the helpers
// that hold a password and by callers that answer challenges themselves.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ns_RirIRE {

struct DigestChallenge {
  std::string realm;
  std::string nonce;
  std::string opaque;
  std::string algorithm;  // as offered; empty means MD5
  std::string qop;        // the offered list, as sent
  bool hasOpaque = false;
};

// True when `line` (a "WWW-Authenticate: ..." header line or just its value)
// offers the Digest scheme. The header name is matched in any letter case.
bool isDigestChallengeLine(const std::string &line);
// True when `line` offers the Basic scheme.
bool isBasicChallengeLine(const std::string &line);

// Reads a Digest challenge; false when the line is not one or lacks a nonce.
bool parseDigestChallenge(const std::string &line, DigestChallenge &out);

// One challenge of a WWW-Authenticate value: its scheme and its parameters
// (names as sent, values with quoting and escapes removed).
struct AuthChallenge {
  std::string scheme;
  std::vector<std::pair<std::string, std::string>> params;
  // The parameter's value, matched in any letter case; null when absent.
  const std::string *param(const char *name) const;
};

// Every challenge of one "WWW-Authenticate: ..." line or bare value, in the
// order sent; a server may list several in one header, separated by commas.
std::vector<AuthChallenge> parseAuthenticateChallenges(const std::string &line);

// The Digest challenge of a parsed list in the form buildDigestAuthorization
// takes; false when it has no nonce.
bool digestFromChallenge(const AuthChallenge &challenge, DigestChallenge &out);

// Builds "Authorization: Digest ..." (no line end) answering `ch` for one
// request. Empty when the challenge asks for something we do not speak
// (another algorithm, only qop "auth-int") or when a value would break the
// header (CR, LF).
std::string buildDigestAuthorization(const DigestChallenge &ch, const std::string &user,
                                     const std::string &password, const std::string &method,
                                     const std::string &uri, const std::string &cnonce,
                                     uint32_t nc);

// A fresh client nonce: 16 random bytes as 32 hex digits.
std::string makeDigestCnonce();

// Lower-case hex MD5 of `text`.
std::string md5Hex(const std::string &text);

}  // namespace ns_RirIRE
