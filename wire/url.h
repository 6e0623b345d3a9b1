// Splitting, rebuilding and log-safe forms of the URLs the SDK, the player,
// the cloud SDK and the VexTal SDK handle (RTSP, RTMP, HTTP, HTTPS): one
// reading of "scheme://userinfo@host:port/path?query" for every caller, so
// that an IPv6 literal or a user name is read the same way wherever a URL is
// taken apart.
#pragma once

#include <cstdint>
#include <string>

namespace ns_RirIRE {

// Port of a URL that names none.
constexpr int32_t kUrlNoPort = -1;

struct UrlParts {
  std::string scheme;  // as written, without "://"
  bool hasUserInfo = false;
  std::string userInfo;     // between "://" and the last '@' of the authority
  std::string hostAndPort;  // the rest of the authority, as written
  std::string host;         // without brackets
  bool ipv6 = false;        // host is an IPv6 literal: brackets when rebuilt
  int32_t port = kUrlNoPort;
  std::string pathAndQuery;  // from the first '/', '?' or '#' after the authority on
};

// Splits `url`. The scheme is letters, digits, '+', '-' and '.' before "://";
// the authority runs to the first '/', '?' or '#'; user information ends at
// its last '@'. A host in brackets is an IPv6 literal; so is a host without
// brackets that has more than one ':' and reads as an IPv6 address as a whole
// (it then has no port). The port is 1 to 5 digits up to 65535; "host:" has
// none.
// False without a scheme (nothing filled), or with a host or port that cannot
// be read (an unclosed '[', text after ']', a port that is not a number);
// then scheme, user information, hostAndPort and pathAndQuery are still set.
bool SplitUrl(const std::string &url, UrlParts &out);

// The host as it goes into a URL: an address with ':' (IPv6) in brackets,
// or a port after it would be read as part of the address.
std::string UrlHostText(const std::string &host);

// A URL built from its pieces: "scheme://", the host (UrlHostText: an IPv6
// literal in brackets), ":port" unless `port` is kUrlNoPort, then
// `pathAndQuery` as given.
std::string MakeUrl(const std::string &scheme, const std::string &host, int32_t port,
                    const std::string &pathAndQuery = std::string());

// The URL again from its parts (hostAndPort is not read): user information
// when there is some, the host (in brackets when `ipv6`), ":port" when there
// is one, then the path.
std::string JoinUrl(const UrlParts &parts);

// Percent-encodes everything but RFC 3986's unreserved characters (letters,
// digits and "-._~"), so that ":", "@", "/", "%" and the like in a
// credential or a query value cannot change how the URL is cut.
std::string UrlPercentEncode(const std::string &text);

// Percent-decodes a part of a URL (a user name or password of its user
// information): each '%' and two hex digits is that byte; a '%' without two
// hex digits stays as it is, as clients take what a user typed. False when
// the result would hold a NUL byte, which would cut the text short.
bool UrlPercentDecode(const std::string &text, std::string &out);

// How much of the path a log line may show.
enum class UrlLogPath {
  kWhole,
  // The first segment only: for a stream address of any scheme whose later
  // segments name the stream and may be its key.
  kFirstSegment,
};

// What a log line may show of a URL: scheme, host, port and path; user
// information, query and fragment left out. For RTMP ("rtmp", "rtmps", ...)
// the path is always cut to the application (first segment): the stream name
// after it is the stream's key and may grant access. "(invalid url)" without
// a scheme.
std::string UrlForLog(const std::string &url, UrlLogPath path = UrlLogPath::kWhole);

}  // namespace ns_RirIRE
