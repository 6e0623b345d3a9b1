// Answering challenges: Digest (RFC 7616 section 3.4, with the RFC 2069 form
// for a challenge without qop) and Basic (RFC 7617).
#include <mbedtls/base64.h>
#include <mbedtls/md5.h>
#include <mbedtls/sha256.h>
#include <strings.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "wire/http_auth.h"

namespace ns_RirIRE {
namespace {

std::string hex(const unsigned char *bytes, size_t n) {
  static const char kHex[] = "0123456789abcdef";
  std::string out(2 * n, '0');
  for (size_t i = 0; i < n; ++i) {
    out[2 * i] = kHex[bytes[i] >> 4];
    out[2 * i + 1] = kHex[bytes[i] & 0x0f];
  }
  return out;
}

std::string quote(const std::string &s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

// True when the comma-separated `list` holds `token`, in any letter case.
bool listHasToken(const std::string &list, const char *token) {
  size_t pos = 0;
  while (pos <= list.size()) {
    size_t comma = list.find(',', pos);
    if (comma == std::string::npos) comma = list.size();
    size_t b = pos;
    size_t e = comma;
    while (b < e && (list[b] == ' ' || list[b] == '\t')) ++b;
    while (e > b && (list[e - 1] == ' ' || list[e - 1] == '\t')) --e;
    if (e - b == std::char_traits<char>::length(token) &&
        strncasecmp(list.c_str() + b, token, e - b) == 0) {
      return true;
    }
    pos = comma + 1;
  }
  return false;
}

bool onlySpaces(const std::string &s) { return s.find_first_not_of(" \t") == std::string::npos; }

[[gnu::hot]] bool hasBadChars(std::string_view s) {
  // Three scans of the whole text at once: find_first_of would look each
  // character up in the set anew, and every request checks its URI.
  if (s.empty()) return false;
  return std::memchr(s.data(), '\r', s.size()) || std::memchr(s.data(), '\n', s.size()) ||
         std::memchr(s.data(), '\0', s.size());
}

// `s` with '"' and '\\' escaped, appended a stretch at a time.
[[gnu::hot]] void appendEscaped(std::string &out, std::string_view s) {
  if (s.empty() ||
      (!std::memchr(s.data(), '"', s.size()) && !std::memchr(s.data(), '\\', s.size())))
    return (void)out.append(s);
  size_t from = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '"' && s[i] != '\\') continue;
    out.append(s.data() + from, i - from);
    out += '\\';
    from = i;
  }
  out.append(s.data() + from, s.size() - from);
}

// "00000001": the nonce count as the line and the hash carry it.
[[gnu::hot]] void ncHex(uint32_t nc, char out[9]) {
  static const char kHex[] = "0123456789abcdef";
  for (int i = 7; i >= 0; --i, nc >>= 4) out[i] = kHex[nc & 0x0f];
  out[8] = '\0';
}

// The hex digest of the pieces joined, without joining them, into `out`;
// its length. With `md5` or `sha256` (the one `hash` names) the hash
// goes on from what that context has taken, which is left as it was.
[[gnu::hot]] size_t hexDigestAfter(DigestHash hash, const mbedtls_md5_context *md5,
                                   const mbedtls_sha256_context *sha256,
                                   std::initializer_list<std::string_view> pieces,
                                   char (&out)[64]) {
  static const char kHex[] = "0123456789abcdef";
  unsigned char sum[32];
  size_t n = 0;
  if (hash == DigestHash::Sha256) {
    mbedtls_sha256_context c;
    mbedtls_sha256_init(&c);
    if (sha256 != nullptr)
      mbedtls_sha256_clone(&c, sha256);
    else
      mbedtls_sha256_starts_ret(&c, 0);
    for (std::string_view p : pieces)
      mbedtls_sha256_update_ret(&c, reinterpret_cast<const unsigned char *>(p.data()), p.size());
    mbedtls_sha256_finish_ret(&c, sum);
    mbedtls_sha256_free(&c);
    n = 32;
  } else {
    mbedtls_md5_context c;
    mbedtls_md5_init(&c);
    if (md5 != nullptr)
      mbedtls_md5_clone(&c, md5);
    else
      mbedtls_md5_starts_ret(&c);
    for (std::string_view p : pieces)
      mbedtls_md5_update_ret(&c, reinterpret_cast<const unsigned char *>(p.data()), p.size());
    mbedtls_md5_finish_ret(&c, sum);
    mbedtls_md5_free(&c);
    n = 16;
  }
  for (size_t i = 0; i < n; ++i) {
    out[2 * i] = kHex[sum[i] >> 4];
    out[2 * i + 1] = kHex[sum[i] & 0x0f];
  }
  volatile unsigned char *wipe = sum;
  for (size_t i = 0; i < sizeof sum; ++i) wipe[i] = 0;
  return 2 * n;
}

size_t hashHexInto(DigestHash hash, std::initializer_list<std::string_view> pieces,
                   char (&out)[64]) {
  return hexDigestAfter(hash, nullptr, nullptr, pieces, out);
}

std::string hashHex(DigestHash hash, std::initializer_list<std::string_view> pieces) {
  char text[64];
  const size_t n = hashHexInto(hash, pieces, text);
  std::string out(text, n);
  volatile char *wipe = text;
  for (size_t i = 0; i < sizeof text; ++i) wipe[i] = 0;
  return out;
}

// H(method:uri): the same for every request a client sends to one path, so
// the last one this thread made is kept. It holds nothing secret.
[[gnu::hot]] const std::string &ha2Of(DigestHash hash, std::string_view method,
                                      std::string_view uri) {
  struct Kept {
    bool made = false;
    DigestHash hash = DigestHash::Md5;
    std::string method;
    std::string uri;
    std::string ha2;
  };
  thread_local Kept kept;
  if (!kept.made || kept.hash != hash || kept.method != method || kept.uri != uri) {
    kept.made = false;
    kept.ha2 = hashHex(hash, {method, ":", uri});
    kept.hash = hash;
    kept.method.assign(method);
    kept.uri.assign(uri);
    kept.made = true;
  }
  return kept.ha2;
}

void wipeString(std::string &s) {
  volatile char *p = s.data();
  for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}

}  // namespace

std::string md5Hex(const std::string &text) {
  unsigned char sum[16];
  mbedtls_md5_ret(reinterpret_cast<const unsigned char *>(text.data()), text.size(), sum);
  return hex(sum, sizeof sum);
}

std::string sha256Hex(const std::string &text) {
  unsigned char sum[32];
  mbedtls_sha256_ret(reinterpret_cast<const unsigned char *>(text.data()), text.size(), sum, 0);
  return hex(sum, sizeof sum);
}

bool digestModeOf(const DigestChallenge &ch, DigestMode &mode) {
  struct Algorithm {
    const char *name;
    DigestHash hash;
    bool sess;
  };
  static const Algorithm kAlgorithms[] = {
      {"", DigestHash::Md5, false},
      {"MD5", DigestHash::Md5, false},
      {"MD5-sess", DigestHash::Md5, true},
      {"SHA-256", DigestHash::Sha256, false},
      {"SHA-256-sess", DigestHash::Sha256, true},
  };
  for (const Algorithm &a : kAlgorithms) {
    if (strcasecmp(ch.algorithm.c_str(), a.name) != 0) continue;
    mode.hash = a.hash;
    mode.sess = a.sess;
    mode.qopAuth = !onlySpaces(ch.qop);
    // A server that lists qop values but not "auth" (only "auth-int") wants a
    // body hash we do not make.
    return !mode.qopAuth || listHasToken(ch.qop, "auth");
  }
  return false;
}

std::string buildDigestAuthorization(const DigestChallenge &ch, const std::string &user,
                                     const std::string &password, const std::string &method,
                                     const std::string &uri, const std::string &cnonce,
                                     uint32_t nc) {
  DigestAnswerer answerer;
  if (!answerer.prepare(ch, user, password, false)) return "";
  return answerer.answer(method, uri, cnonce, nc);
}

std::string makeDigestCnonce() {
  unsigned char bytes[16];
  if (!authRandomBytes(bytes, sizeof bytes)) return "";
  return hex(bytes, sizeof bytes);
}

// ---- one challenge, many requests ----

// One hash context of either kind; mbedtls's free zeroes it.
struct DigestAnswerer::PrefixHash {
  DigestHash hash = DigestHash::Md5;
  mbedtls_md5_context md5;
  mbedtls_sha256_context sha256;

  explicit PrefixHash(DigestHash h) : hash(h) {
    mbedtls_md5_init(&md5);
    mbedtls_sha256_init(&sha256);
    if (hash == DigestHash::Sha256)
      mbedtls_sha256_starts_ret(&sha256, 0);
    else
      mbedtls_md5_starts_ret(&md5);
  }
  ~PrefixHash() {
    mbedtls_md5_free(&md5);
    mbedtls_sha256_free(&sha256);
  }
  PrefixHash(const PrefixHash &) = delete;
  PrefixHash &operator=(const PrefixHash &) = delete;

  void update(std::string_view p) {
    const auto *bytes = reinterpret_cast<const unsigned char *>(p.data());
    if (hash == DigestHash::Sha256)
      mbedtls_sha256_update_ret(&sha256, bytes, p.size());
    else
      mbedtls_md5_update_ret(&md5, bytes, p.size());
  }

  // The hex digest of what this has taken followed by `pieces`, into `out`,
  // this left as it was; its length.
  size_t hexAfter(std::initializer_list<std::string_view> pieces, char (&out)[64]) const;
};

size_t DigestAnswerer::PrefixHash::hexAfter(std::initializer_list<std::string_view> pieces,
                                            char (&out)[64]) const {
  return hexDigestAfter(hash, &md5, &sha256, pieces, out);
}

DigestAnswerer::DigestAnswerer() = default;

DigestAnswerer::~DigestAnswerer() { wipe(); }

void DigestAnswerer::wipe() {
  wipeString(ha1_);
  wipeString(password_);
  prefixHash_.reset();
  ready_ = false;
}

bool DigestAnswerer::prepare(const DigestChallenge &ch, const std::string &user,
                             const std::string &password) {
  return prepare(ch, user, password, true);
}

bool DigestAnswerer::prepare(const DigestChallenge &ch, const std::string &user,
                             const std::string &password, bool keepPrefix) {
  wipe();
  DigestMode mode;
  if (!digestModeOf(ch, mode)) return false;
  for (const std::string *v : {&user, &password, &ch.realm, &ch.nonce, &ch.opaque, &ch.algorithm}) {
    if (hasBadChars(*v)) return false;
  }
  hash_ = mode.hash;
  sess_ = mode.sess;
  qopAuth_ = mode.qopAuth;
  challenge_ = ch;
  user_ = user;
  password_ = password;
  ha1_ = hashHex(hash_, {user, ":", ch.realm, ":", password});
  if (keepPrefix && !sess_) {
    prefixHash_ = std::make_unique<PrefixHash>(hash_);
    for (std::string_view p : {std::string_view(ha1_), std::string_view(":"),
                               std::string_view(ch.nonce), std::string_view(":")})
      prefixHash_->update(p);
  }
  prefix_ = "Authorization: Digest username=" + quote(user) + ", realm=" + quote(ch.realm) +
            ", nonce=" + quote(ch.nonce) + ", uri=\"";
  ready_ = true;
  return true;
}

bool DigestAnswerer::answers(const DigestChallenge &ch, const std::string &user,
                             const std::string &password) const {
  return answers(
      DigestChallengeView{ch.realm, ch.nonce, ch.opaque, ch.algorithm, ch.qop, ch.hasOpaque}, user,
      password);
}

[[gnu::hot]] bool DigestAnswerer::answers(const DigestChallengeView &ch, const std::string &user,
                                          const std::string &password) const {
  return ready_ && user == user_ && password == password_ && ch.nonce == challenge_.nonce &&
         ch.realm == challenge_.realm && ch.qop == challenge_.qop &&
         ch.algorithm == challenge_.algorithm && ch.hasOpaque == challenge_.hasOpaque &&
         ch.opaque == challenge_.opaque;
}

[[gnu::hot]] std::string DigestAnswerer::answer(std::string_view method, std::string_view uri,
                                                std::string_view cnonce, uint32_t nc) const {
  if (!ready_ || hasBadChars(method) || hasBadChars(uri) || hasBadChars(cnonce)) return "";
  if ((qopAuth_ || sess_) && cnonce.empty()) return "";
  char ncText[9];
  ncHex(nc, ncText);
  const std::string sessKey =
      sess_ ? hashHex(hash_, {ha1_, ":", challenge_.nonce, ":", cnonce}) : std::string();
  const std::string &ha1 = sess_ ? sessKey : ha1_;
  const std::string &ha2 = ha2Of(hash_, method, uri);
  char response[64];
  size_t responseSize = 0;
  if (prefixHash_) {
    responseSize = qopAuth_ ? prefixHash_->hexAfter({ncText, ":", cnonce, ":auth:", ha2}, response)
                            : prefixHash_->hexAfter({ha2}, response);
  } else {
    responseSize =
        qopAuth_ ? hashHexInto(
                       hash_, {ha1, ":", challenge_.nonce, ":", ncText, ":", cnonce, ":auth:", ha2},
                       response)
                 : hashHexInto(hash_, {ha1, ":", challenge_.nonce, ":", ha2}, response);
  }

  std::string line;
  line.reserve(prefix_.size() + 2 * uri.size() + responseSize + challenge_.opaque.size() +
               cnonce.size() + 96);
  line += prefix_;
  appendEscaped(line, uri);
  line += '"';
  if (!challenge_.algorithm.empty()) {
    line += ", algorithm=";
    line += challenge_.algorithm;
  }
  line += ", response=\"";
  line.append(response, responseSize);
  line += '"';
  if (challenge_.hasOpaque) {
    line += ", opaque=";
    line += quote(challenge_.opaque);
  }
  if (qopAuth_ || sess_) {
    if (qopAuth_) {
      line += ", qop=auth, nc=";
      line += ncText;
    }
    // RFC 2617 asks for the cnonce whenever it entered HA1.
    line += ", cnonce=\"";
    appendEscaped(line, cnonce);
    line += '"';
  }
  return line;
}

std::string buildBasicAuthorization(const std::string &user, const std::string &password) {
  if (user.find(':') != std::string::npos || hasBadChars(user) || hasBadChars(password)) {
    return "";
  }
  const std::string plain = user + ":" + password;
  std::string coded((plain.size() + 2) / 3 * 4 + 1, '\0');
  size_t n = 0;
  if (mbedtls_base64_encode(reinterpret_cast<unsigned char *>(coded.data()), coded.size(), &n,
                            reinterpret_cast<const unsigned char *>(plain.data()),
                            plain.size()) != 0) {
    return "";
  }
  coded.resize(n);
  return "Authorization: Basic " + coded;
}

}  // namespace ns_RirIRE
