// Answering challenges: Digest (RFC 7616 section 3.4, with the RFC 2069 form
// for a challenge without qop) and Basic (RFC 7617).
#include <mbedtls/base64.h>
#include <mbedtls/md5.h>
#include <mbedtls/sha256.h>
#include <strings.h>

#include <cstdio>
#include <random>
#include <string>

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
  DigestMode mode;
  if (!digestModeOf(ch, mode)) return "";
  for (const std::string *s : {&user, &password, &method, &uri, &cnonce, &ch.realm, &ch.nonce,
                               &ch.opaque, &ch.algorithm}) {
    if (hasBadChars(*s)) return "";
  }
  if ((mode.qopAuth || mode.sess) && cnonce.empty()) return "";

  auto H = [&mode](const std::string &text) {
    return mode.hash == DigestHash::Sha256 ? sha256Hex(text) : md5Hex(text);
  };
  char ncText[9];
  std::snprintf(ncText, sizeof(ncText), "%08x", nc);
  std::string ha1 = H(user + ":" + ch.realm + ":" + password);
  if (mode.sess) ha1 = H(ha1 + ":" + ch.nonce + ":" + cnonce);
  const std::string ha2 = H(method + ":" + uri);
  const std::string response =
      mode.qopAuth ? H(ha1 + ":" + ch.nonce + ":" + ncText + ":" + cnonce + ":auth:" + ha2)
                   : H(ha1 + ":" + ch.nonce + ":" + ha2);

  std::string line = "Authorization: Digest username=" + quote(user) +
                     ", realm=" + quote(ch.realm) + ", nonce=" + quote(ch.nonce) +
                     ", uri=" + quote(uri);
  if (!ch.algorithm.empty()) line += ", algorithm=" + ch.algorithm;
  line += ", response=" + quote(response);
  if (ch.hasOpaque) line += ", opaque=" + quote(ch.opaque);
  if (mode.qopAuth) {
    line += ", qop=auth, nc=" + std::string(ncText) + ", cnonce=" + quote(cnonce);
  } else if (mode.sess) {
    // RFC 2617 asks for the cnonce whenever it entered HA1.
    line += ", cnonce=" + quote(cnonce);
  }
  return line;
}

std::string makeDigestCnonce() {
  std::random_device rd;
  unsigned char bytes[16];
  for (unsigned char &b : bytes) b = static_cast<unsigned char>(rd() & 0xffu);
  return hex(bytes, sizeof bytes);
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
