// Address, URL, file and small text helpers shared by the device families.
#pragma once

#include <cstdint>
#include <string>

namespace ns_RirIRE {

// Size of the path and URL work buffers (259 characters and a terminator).
constexpr int kAddressBufferSize = 260;

// The local address of this host on the route to host:port, found by
// connecting a TCP socket there (at most 3 seconds, and no longer than what
// is left of the thread's deadline) and reading its own
// address. 0 and the address in `localIp`, or -1 with `localIp` unchanged.
int GetLocalIP(const std::string &host, uint16_t port, std::string &localIp);

// True for a usable IPv4 address text in any form inet_addr reads ("10.1"
// included); false for null, texts with white space, 0.0.0.0,
// 255.255.255.255 and 255.255.0.0.
bool IsIPv4Address(const char *text);

// True for an IPv6 address text other than all zeros or all ones.
bool IsIPv6Address(const char *text);

// A domain name resolved to a dotted IPv4 address; a dotted IPv4 text is
// copied as it is. 0, or 200 when the name cannot be resolved.
int getHostByDomain(const std::string &domain, std::string &address);

// The URL with its host and port (everything between "://" and the path,
// user information included) replaced by address:port, "[address]:port"
// when `isIPv6` is 1. Port 0, an empty URL or one without "://" come back
// unchanged.
std::string ReplaceUrlHostPort(const std::string &url, const std::string &address, int32_t isIPv6,
                               int32_t port);

// A stream address of a device reached through a port forward: the device
// names its own (LAN) address in it, which only its LAN can reach. When the
// URL's host is not `loginHost` (compared without brackets and case), host
// and port become `loginHost` (an IPv6 address in brackets) and `port`; user
// information, path and query stay. Unchanged when the hosts match, when
// `port` is not 1 to 65535, or when the URL's host cannot be read.
std::string RedirectUrlToLoginHost(const std::string &url, const std::string &loginHost,
                                   int32_t port);

// Percent-encodes everything but RFC 3986's unreserved characters (letters,
// digits and "-._~"), so that ":", "@", "/", "&" and the like in a credential
// or a query value cannot change how the URL is cut.
std::string PercentEncode(const std::string &text);

// Puts user name and password into an RTSP URL: "rtsp://user:password@rest",
// in place of any user information it carries. The URL is taken from its
// "rtsp://" on, split and rebuilt by wire/url.h. Both are percent-encoded
// (everything but letters, digits and "-._~"), so a reader must decode the
// user information. A URL without "rtsp://" is left as it is.
void Replace2RtspUrl(const std::string &userName, const std::string &password, std::string &url);

// The URL's text from "/ZEZE" on, copied into `out` (at least 260 bytes, may
// be null), cut at 259 characters and terminated. True when "/ZEZE" occurs.
bool SplitZezeUrl(const char *url, char *out);

// Creates the folder part of a file path ("/" separators) with mode 0700,
// parents included. A folder that already exists counts as created. 0 or -1.
int CreateDirectory(const char *path);

// atoi, and -1 for a null text.
int32_t SafeAtoi(const char *text);

// Case-insensitive comparison of two whole texts: 0 when equal, otherwise the
// difference of the first differing lower-cased characters (as unsigned
// bytes; a text that ends first counts as 0 there). Two null texts are equal;
// one null text gives 1.
int CompareNoCase(const char *a, const char *b);

// value / 10, rounded half away from zero for positive values (14 -> 1,
// 15 -> 2); negative values truncate towards zero before rounding (-15 -> -1).
int32_t RoundDiv10(int32_t value);

// Copies at most size - 1 characters of `src` into `dst` and terminates it
// (size 0 or less, or a null pointer, copies nothing). Always 0.
int CopyText(const char *src, int32_t size, char *dst);

// Stand-ins behind the passive-decode operations, which the SDK does not offer.
void *StubReturnArg(void *arg);
int StubReturnZero();
int StubReturnZeroEx(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t);

// The URL with any user information ("user:password@") after the scheme left
// out, for log lines.
std::string UrlWithoutUserInfo(const std::string &url);

}  // namespace ns_RirIRE
