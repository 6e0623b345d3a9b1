/*
 * Cuts a URL into scheme, user information, host, port and path, and builds URLs, percent-encoded
 * text and log lines. SplitUrl finds the authority and passes what follows its last '@' to
 * SplitHostAndPort, which tells a port from the colons of an IPv6 address. JoinUrl and UrlForLog
 * work on the UrlParts this fills, while MakeUrl starts from loose pieces. Nothing is kept between
 * calls, and user information stays percent-encoded until a caller runs UrlPercentDecode.
 */
#include "wire/url.h"

#include <arpa/inet.h>
#include <strings.h>

#include <algorithm>
#include <cctype>

namespace ns_RirIRE {

namespace {

constexpr size_t kMaxPortDigits = 5;
constexpr int32_t kMaxPort = 65535;

bool IsSchemeChar(char c) {
  // isalnum is undefined for negative values other than EOF, hence the cast for bytes above 127.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// Reads "", or 1 to 5 digits up to 65535, into `port`.
bool ReadPort(const std::string &text, int32_t &port) {
  if (text.empty()) {
    port = kUrlNoPort;
    return true;
  }
  // Checking length and digits first means stoi can neither throw nor overflow: the largest value
  // to reach it is 99999.
  if (text.size() > kMaxPortDigits ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  const int32_t value = std::stoi(text);
  if (value > kMaxPort) return false;
  port = value;
  return true;
}

bool ReadsAsIPv6(const std::string &text) {
  unsigned char bytes[16];
  return inet_pton(AF_INET6, text.c_str(), bytes) == 1;
}

// Host, IPv6 mark and port from the host-and-port text.
bool SplitHostAndPort(const std::string &text, UrlParts &out) {
  // "[::1]:554" gives host "::1" and port 554; "[::1]" leaves the port at kUrlNoPort. The text
  // between the brackets is not checked as an address.
  if (!text.empty() && text[0] == '[') {
    const size_t close = text.find(']');
    if (close == std::string::npos) return false;
    out.host = text.substr(1, close - 1);
    out.ipv6 = true;
    if (close + 1 == text.size()) return true;
    if (text[close + 1] != ':') return false;
    return ReadPort(text.substr(close + 2), out.port);
  }
  const size_t colon = text.find(':');
  if (colon == std::string::npos) {
    out.host = text;
    return true;
  }
  if (text.find(':', colon + 1) != std::string::npos) {
    // More than one ':' without brackets: an IPv6 literal, which cannot be
    // followed by a port.
    if (!ReadsAsIPv6(text)) return false;
    out.host = text;
    out.ipv6 = true;
    return true;
  }
  out.host = text.substr(0, colon);
  return ReadPort(text.substr(colon + 1), out.port);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsRtmpScheme(const std::string &scheme) { return strncasecmp(scheme.c_str(), "rtmp", 4) == 0; }

}  // namespace

bool SplitUrl(const std::string &url, UrlParts &out) {
  // Clears `out` before `url` is read, so `url` must not be a string inside `out`.
  out = UrlParts{};
  const size_t sep = url.find("://");
  if (sep == std::string::npos || sep == 0 ||
      !std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(sep), IsSchemeChar)) {
    return false;
  }
  out.scheme = url.substr(0, sep);
  const size_t authStart = sep + 3;
  size_t authEnd = url.find_first_of("/?#", authStart);
  // With no path the authority runs to the end; substr at size() gives "", where npos would throw.
  if (authEnd == std::string::npos) authEnd = url.size();
  out.pathAndQuery = url.substr(authEnd);

  const std::string authority = url.substr(authStart, authEnd - authStart);
  // The last '@' counts, so "a@b:pw@cam:554" gives user information "a@b:pw" and "cam:554".
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) {
    out.hasUserInfo = true;
    out.userInfo = authority.substr(0, at);
  }
  out.hostAndPort = at == std::string::npos ? authority : authority.substr(at + 1);
  return SplitHostAndPort(out.hostAndPort, out);
}

std::string UrlPercentEncode(const std::string &text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // Unsigned bytes keep `c >> 4` within 0 to 15: byte 0xE4 becomes "%E4".
  for (unsigned char c : text) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

bool UrlPercentDecode(const std::string &text, std::string &out) {
  // `out` is emptied first, so it must not be the same string as `text`.
  out.clear();
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%' && text.size() - i >= 3 && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      c = static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      // Decoded output is not read again: "%2541" becomes "%41", not "A".
      i += 2;
    }
    if (c == '\0') {
      out.clear();
      return false;
    }
    out.push_back(c);
  }
  return true;
}

std::string UrlHostText(const std::string &host) {
  if (host.find(':') != std::string::npos && host.front() != '[') return "[" + host + "]";
  return host;
}

std::string MakeUrl(const std::string &scheme, const std::string &host, int32_t port,
                    const std::string &pathAndQuery) {
  std::string out = scheme + "://" + UrlHostText(host);
  if (port != kUrlNoPort) out += ":" + std::to_string(port);
  return out + pathAndQuery;
}

std::string JoinUrl(const UrlParts &parts) {
  std::string out = parts.scheme + "://";
  if (parts.hasUserInfo) out += parts.userInfo + "@";
  out += parts.ipv6 ? "[" + parts.host + "]" : parts.host;
  if (parts.port != kUrlNoPort) out += ":" + std::to_string(parts.port);
  return out + parts.pathAndQuery;
}

std::string UrlForLog(const std::string &url, UrlLogPath keep) {
  UrlParts parts;
  // The result is ignored because a bad host or port still leaves the fields used here set; only a
  // missing scheme leaves nothing to show.
  SplitUrl(url, parts);
  if (parts.scheme.empty()) return "(invalid url)";
  std::string path = parts.pathAndQuery.substr(0, parts.pathAndQuery.find_first_of("?#"));
  if ((keep == UrlLogPath::kFirstSegment || IsRtmpScheme(parts.scheme)) && !path.empty()) {
    // The search starts after the leading '/': "/live/key" is cut to "/live". Without a second
    // '/', find gives npos and min keeps the whole path.
    path.resize(std::min(path.size(), path.find('/', 1)));
  }
  return parts.scheme + "://" + parts.hostAndPort + path;
}

}  // namespace ns_RirIRE
