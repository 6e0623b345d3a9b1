#include "sdk/http/http_digest.h"

#include <mbedtls/md5.h>
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <random>

namespace ns_RirIRE {
namespace {

constexpr char kChallengeName[] = "WWW-Authenticate:";

std::string trim(const std::string &s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// The challenge itself: the header name is optional, so that callers can pass
// either a whole captured line or a bare value.
std::string challengeValue(const std::string &line) {
  std::string v = trim(line);
  const size_t n = sizeof(kChallengeName) - 1;
  if (v.size() >= n && strncasecmp(v.c_str(), kChallengeName, n) == 0) v = trim(v.substr(n));
  return v;
}

bool startsWithScheme(const std::string &value, const char *scheme) {
  const size_t n = std::char_traits<char>::length(scheme);
  if (value.size() < n || strncasecmp(value.c_str(), scheme, n) != 0) return false;
  return value.size() == n || std::isspace(static_cast<unsigned char>(value[n]));
}

bool hasBadChars(const std::string &s) {
  for (char c : s) {
    if (c == '\r' || c == '\n' || c == '\0') return true;
  }
  return false;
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

bool listHasToken(const std::string &list, const char *token) {
  size_t pos = 0;
  while (pos <= list.size()) {
    size_t comma = list.find(',', pos);
    if (comma == std::string::npos) comma = list.size();
    if (strcasecmp(trim(list.substr(pos, comma - pos)).c_str(), token) == 0) return true;
    pos = comma + 1;
  }
  return false;
}

std::vector<AuthChallenge> parseChallenges(const std::string &line, bool *firstComplete);

}  // namespace

std::string md5Hex(const std::string &text) {
  unsigned char sum[16];
  mbedtls_md5_ret(reinterpret_cast<const unsigned char *>(text.data()), text.size(), sum);
  static const char kHex[] = "0123456789abcdef";
  std::string out(32, '0');
  for (int i = 0; i < 16; ++i) {
    out[2 * i] = kHex[sum[i] >> 4];
    out[2 * i + 1] = kHex[sum[i] & 0x0f];
  }
  return out;
}

bool isDigestChallengeLine(const std::string &line) {
  return startsWithScheme(challengeValue(line), "Digest");
}

bool isBasicChallengeLine(const std::string &line) {
  return startsWithScheme(challengeValue(line), "Basic");
}

bool parseDigestChallenge(const std::string &line, DigestChallenge &out) {
  if (!isDigestChallengeLine(line)) return false;
  out = DigestChallenge{};
  // A quote that never closes makes the challenge unusable, not a value.
  bool complete = true;
  const std::vector<AuthChallenge> all = parseChallenges(line, &complete);
  if (!complete || all.empty()) return false;
  return digestFromChallenge(all.front(), out);
}

std::string buildDigestAuthorization(const DigestChallenge &ch, const std::string &user,
                                     const std::string &password, const std::string &method,
                                     const std::string &uri, const std::string &cnonce,
                                     uint32_t nc) {
  const bool sess = strcasecmp(ch.algorithm.c_str(), "MD5-sess") == 0;
  if (!ch.algorithm.empty() && !sess && strcasecmp(ch.algorithm.c_str(), "MD5") != 0) return "";
  const bool useQop = !trim(ch.qop).empty();
  if (useQop && !listHasToken(ch.qop, "auth")) return "";
  for (const std::string *s : {&user, &password, &method, &uri, &cnonce, &ch.realm, &ch.nonce,
                               &ch.opaque, &ch.algorithm}) {
    if (hasBadChars(*s)) return "";
  }
  if ((useQop || sess) && cnonce.empty()) return "";

  char ncText[9];
  std::snprintf(ncText, sizeof(ncText), "%08x", nc);
  std::string ha1 = md5Hex(user + ":" + ch.realm + ":" + password);
  if (sess) ha1 = md5Hex(ha1 + ":" + ch.nonce + ":" + cnonce);
  const std::string ha2 = md5Hex(method + ":" + uri);
  const std::string response =
      useQop ? md5Hex(ha1 + ":" + ch.nonce + ":" + ncText + ":" + cnonce + ":auth:" + ha2)
             : md5Hex(ha1 + ":" + ch.nonce + ":" + ha2);

  std::string line = "Authorization: Digest username=" + quote(user) +
                     ", realm=" + quote(ch.realm) + ", nonce=" + quote(ch.nonce) +
                     ", uri=" + quote(uri);
  if (!ch.algorithm.empty()) line += ", algorithm=" + ch.algorithm;
  line += ", response=" + quote(response);
  if (ch.hasOpaque) line += ", opaque=" + quote(ch.opaque);
  if (useQop) line += ", qop=auth, nc=" + std::string(ncText) + ", cnonce=" + quote(cnonce);
  return line;
}

const std::string *AuthChallenge::param(const char *name) const {
  for (const auto &kv : params) {
    if (strcasecmp(kv.first.c_str(), name) == 0) return &kv.second;
  }
  return nullptr;
}

std::vector<AuthChallenge> parseAuthenticateChallenges(const std::string &line) {
  return parseChallenges(line, nullptr);
}

namespace {

// The one reader of challenge lists. `firstComplete` (when given) is cleared
// when a quoted value of the first challenge is not closed before the line
// ends.
std::vector<AuthChallenge> parseChallenges(const std::string &line, bool *firstComplete) {
  const std::string v = challengeValue(line);
  std::vector<AuthChallenge> out;
  size_t i = 0;
  auto space = [&v](size_t k) { return std::isspace(static_cast<unsigned char>(v[k])) != 0; };
  while (i < v.size()) {
    while (i < v.size() && (v[i] == ',' || space(i))) ++i;
    const size_t start = i;
    while (i < v.size() && v[i] != '=' && v[i] != ',' && v[i] != '"' && !space(i)) ++i;
    std::string token = v.substr(start, i - start);
    size_t j = i;
    while (j < v.size() && space(j)) ++j;
    if (j < v.size() && v[j] == '=' && !out.empty() && !token.empty()) {
      i = j + 1;
      while (i < v.size() && space(i)) ++i;
      std::string value;
      if (i < v.size() && v[i] == '"') {
        ++i;
        while (i < v.size() && v[i] != '"') {
          if (v[i] == '\\' && i + 1 < v.size()) ++i;
          value += v[i++];
        }
        if (i < v.size()) {
          ++i;  // closing quote
        } else if (firstComplete && out.size() == 1) {
          *firstComplete = false;
        }
      } else {
        const size_t s = i;
        while (i < v.size() && v[i] != ',' && !space(i)) ++i;
        value = v.substr(s, i - s);
      }
      out.back().params.emplace_back(std::move(token), std::move(value));
      continue;
    }
    if (token.empty()) {
      // Stray '=' or quote: skip one character so the scan always advances.
      if (i < v.size()) ++i;
      continue;
    }
    // A token not followed by '=' opens a new challenge. A token68 credential
    // ("Negotiate abc==") ends up as a parameter-less scheme plus junk we ignore.
    AuthChallenge ch;
    ch.scheme = std::move(token);
    out.push_back(std::move(ch));
    i = j;
  }
  return out;
}

}  // namespace

bool digestFromChallenge(const AuthChallenge &challenge, DigestChallenge &out) {
  if (strcasecmp(challenge.scheme.c_str(), "Digest") != 0) return false;
  out = DigestChallenge{};
  if (const std::string *p = challenge.param("realm")) out.realm = *p;
  if (const std::string *p = challenge.param("nonce")) out.nonce = *p;
  if (const std::string *p = challenge.param("algorithm")) out.algorithm = *p;
  if (const std::string *p = challenge.param("qop")) out.qop = *p;
  if (const std::string *p = challenge.param("opaque")) {
    out.opaque = *p;
    out.hasOpaque = true;
  }
  return !out.nonce.empty();
}

std::string makeDigestCnonce() {
  std::random_device rd;
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    unsigned b = rd() & 0xffu;
    out += kHex[b >> 4];
    out += kHex[b & 0x0f];
  }
  return out;
}

}  // namespace ns_RirIRE
