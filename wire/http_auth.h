// HTTP and RTSP authentication as it travels on the wire: reading a server's
// WWW-Authenticate challenges (RFC 7235) and building the Authorization line
// that answers one, Basic (RFC 7617) or Digest (RFC 7616 / 2617: MD5,
// SHA-256 and their -sess forms, qop "auth" or none, opaque returned).
// Stateless; a caller that answers several requests with one challenge keeps
// the nonce count and client nonce itself.
//
// An Authorization line is "Authorization: ..." without a line end; an empty
// text means "no answer": the challenge asks for something we do not speak, or
// a value would break the header (CR, LF, NUL).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ns_RirIRE {

// ---- reading challenges ----

// One challenge of a WWW-Authenticate value: its scheme and its parameters
// (names as sent, values with quoting and escapes removed, kept whole).
struct AuthChallenge {
  std::string scheme;
  std::vector<std::pair<std::string, std::string>> params;
  // False when a parameter of it was cut short: a quoted value not closed
  // before the line ends, or a name with "=" and no value. Such a challenge
  // is never answered.
  bool complete = true;
  // The parameter's value, matched in any letter case; null when absent.
  const std::string *param(const char *name) const;
};

// Every challenge of one "WWW-Authenticate: ..." line or bare value, in the
// order sent; a server may list several in one header, separated by commas.
std::vector<AuthChallenge> parseAuthenticateChallenges(const std::string &line);

// True when the header part of `text` (a reply's status and header lines;
// reading stops at the blank line or at the first line that cannot be a
// header, where a body begins) holds a "WWW-Authenticate:" line, the name in
// any letter case.
bool hasAuthenticateHeader(const std::string &text);
// Every challenge of every "WWW-Authenticate:" line in the header part of
// `text`, in the order sent.
std::vector<AuthChallenge> collectChallenges(const std::string &text);

// True when `line` (a "WWW-Authenticate: ..." header line or just its value)
// opens with the Digest scheme, in any letter case.
bool isDigestChallengeLine(const std::string &line);
// True when `line` opens with the Basic scheme.
bool isBasicChallengeLine(const std::string &line);

// ---- Digest ----

struct DigestChallenge {
  std::string realm;
  std::string nonce;
  std::string opaque;
  std::string algorithm;  // as offered; empty means MD5
  std::string qop;        // the offered list, as sent
  bool hasOpaque = false;
};

// A challenge's fields seen where they are kept, for a check that copies
// none of them.
struct DigestChallengeView {
  std::string_view realm;
  std::string_view nonce;
  std::string_view opaque;
  std::string_view algorithm;
  std::string_view qop;
  bool hasOpaque = false;
};

// Reads the first challenge of `line` when it is a complete Digest one with a
// nonce; false otherwise.
bool parseDigestChallenge(const std::string &line, DigestChallenge &out);

// The Digest challenge of a parsed list in the form buildDigestAuthorization
// takes; false when it is not Digest or has no nonce.
bool digestFromChallenge(const AuthChallenge &challenge, DigestChallenge &out);

enum class DigestHash { Md5, Sha256 };

// How a challenge is answered.
struct DigestMode {
  DigestHash hash = DigestHash::Md5;
  bool sess = false;     // "-sess": HA1 takes the nonces too
  bool qopAuth = false;  // qop=auth with nc and cnonce; else the RFC 2069 form
};

// The mode answering `ch`; false when it names another algorithm or offers
// only qop values other than "auth".
bool digestModeOf(const DigestChallenge &ch, DigestMode &mode);

// Of several challenges (one reply may carry several WWW-Authenticate lines
// and several challenges in a line), the Digest one to answer: complete, with
// a nonce, in a mode we speak; SHA-256 before MD5, else the first. Null when
// there is none.
const AuthChallenge *bestDigestChallenge(const std::vector<AuthChallenge> &challenges);

// Builds "Authorization: Digest ..." answering `ch` for one request. `cnonce`
// and `nc` (the count of requests sent with this nonce, from 1) are used when
// the challenge offers qop "auth" or names a -sess algorithm; the line is
// empty then when `cnonce` is. The algorithm is named as the challenge named
// it; opaque is returned when the challenge carried one.
std::string buildDigestAuthorization(const DigestChallenge &ch, const std::string &user,
                                     const std::string &password, const std::string &method,
                                     const std::string &uri, const std::string &cnonce,
                                     uint32_t nc);

// One challenge answered for many requests, as a client that keeps a
// device's nonce does: what does not change from request to request (the
// hash of the credentials, HA1, and the fixed fields of the line) is made
// once by prepare(), so that an answer hashes only the request's own part.
// The lines are those buildDigestAuthorization makes. HA1 stands for the
// password at this realm: it is wiped when the answerer goes or is
// prepared again.
class DigestAnswerer {
 public:
  DigestAnswerer();
  ~DigestAnswerer();
  DigestAnswerer(const DigestAnswerer &) = delete;
  DigestAnswerer &operator=(const DigestAnswerer &) = delete;

  // Readies the answers to `ch` for `user` and `password`; false (and not
  // ready) when buildDigestAuthorization would give no line for it.
  bool prepare(const DigestChallenge &ch, const std::string &user, const std::string &password);
  bool ready() const { return ready_; }
  // True when ready for exactly this challenge (nonce, realm, qop offered,
  // algorithm, opaque) and these credentials.
  bool answers(const DigestChallenge &ch, const std::string &user,
               const std::string &password) const;
  bool answers(const DigestChallengeView &ch, const std::string &user,
               const std::string &password) const;
  // The line answering one request, "" when not ready or a value would
  // break the header. `cnonce` is needed as buildDigestAuthorization says.
  std::string answer(std::string_view method, std::string_view uri, std::string_view cnonce,
                     uint32_t nc) const;

 private:
  friend std::string buildDigestAuthorization(const DigestChallenge &, const std::string &,
                                              const std::string &, const std::string &,
                                              const std::string &, const std::string &, uint32_t);
  // `keepPrefix`: make the hash state of the fixed part, worth it only for
  // more than one answer.
  bool prepare(const DigestChallenge &ch, const std::string &user, const std::string &password,
               bool keepPrefix);
  void wipe();

  struct PrefixHash;

  bool ready_ = false;
  DigestHash hash_ = DigestHash::Md5;
  bool sess_ = false;
  bool qopAuth_ = false;
  DigestChallenge challenge_;
  std::string user_;
  std::string password_;  // to tell a changed password; wiped with HA1
  std::string ha1_;       // hex H(user:realm:password)
  std::string prefix_;    // "Authorization: Digest username=..., nonce=..., uri=\""
  // The hash state after "HA1:nonce:", where every response hash starts (not
  // for -sess, whose HA1 takes the client nonce): an answer hashes only what
  // follows. It stands for HA1 as well and is wiped with it.
  std::unique_ptr<PrefixHash> prefixHash_;
};

// A fresh client nonce: 16 random bytes as 32 hex digits, from
// authRandomBytes; "" when the system gives no random bytes.
std::string makeDigestCnonce();

// `n` bytes of the kernel's CSPRNG (getrandom), read ahead per thread in
// blocks so that most calls make no system call. Unpredictable as the
// kernel's own; false when the kernel gives none.
bool authRandomBytes(void *out, size_t n);

// Lower-case hex MD5 and SHA-256 of `text`.
std::string md5Hex(const std::string &text);
std::string sha256Hex(const std::string &text);

// ---- Basic ----

// "Authorization: Basic <base64 of user:password>"; empty when the user
// holds a colon (the server would split there) or either holds CR, LF or NUL.
std::string buildBasicAuthorization(const std::string &user, const std::string &password);

// ---- when a password may go as Basic: one rule for HTTP and RTSP ----
//
// Basic carries the password in clear (Base64 is no protection), so every
// client of the process (the device SDK's HTTP requests and ZEZE engine, its
// session login included, the app's own ZEZE client, the player's RTSP
// client) follows the same rule:
//  - Basic is only an answer: it goes to a peer whose challenge asked for it
//    (a caller that insists on Basic from the first request does so only
//    over TLS);
//  - never to a peer that offered Digest, in the same reply or before: a
//    Basic-only challenge from it is a downgrade, by the peer or by someone
//    in between;
//  - over TLS it is answered; over a plain connection (HTTP, RTSP over TCP)
//    only when the process allows it: setPlainBasicAllowed(true), or
//    TALVEX_ALLOW_PLAIN_BASIC=1 in the environment when the process starts
//    (the SDK's own programs), or for one device whose owner said yes to
//    sending its password unencrypted (`ownerAllowsPlain`, kept with that
//    device by the caller and revocable). Off by default.
// A refusal sends nothing and names itself to the user (the SDK's 11220
// "设备只接受Basic认证，密码会以明文发送，已拒绝"), never as a wrong password.
bool basicAnswerAllowed(bool overTls, bool digestOffered);
bool basicAnswerAllowed(bool overTls, bool digestOffered, bool ownerAllowsPlain);
void setPlainBasicAllowed(bool allowed);
bool plainBasicAllowed();

}  // namespace ns_RirIRE
