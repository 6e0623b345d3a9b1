#include "wire/url.h"

#include <gtest/gtest.h>

namespace ns_RirIRE {
namespace {

// The forms the SDK, the player and the cloud SDK take apart: each is split,
// rebuilt to the same text and cut for a log line without its secrets.
TEST(WireUrl, FormsTheCallersHandle) {
  const struct {
    const char *url;
    const char *userInfo, *host;
    bool ipv6;
    int32_t port;
    const char *pathAndQuery;
    const char *forLog;
  } cases[] = {
      {"rtsp://[fe80::1%25eth0]:554/live", "", "fe80::1%25eth0", true, 554, "/live",
       "rtsp://[fe80::1%25eth0]:554/live"},
      {"http://[2001:db8::7]/onvif/device_service", "", "2001:db8::7", true, kUrlNoPort,
       "/onvif/device_service", "http://[2001:db8::7]/onvif/device_service"},
      // A password as the SDK writes it (percent-encoded) and as a caller may
      // hand it over (':' and '@' raw): the user information ends at the last '@'.
      {"rtsp://admin:a%3A%40%2F%25b@10.0.0.5:8554/ch1?token=s", "admin:a%3A%40%2F%25b", "10.0.0.5",
       false, 8554, "/ch1?token=s", "rtsp://10.0.0.5:8554/ch1"},
      {"rtsp://admin:p:w@d@[::1]:554/a/b", "admin:p:w@d", "::1", true, 554, "/a/b",
       "rtsp://[::1]:554/a/b"},
      {"https://user@cloud.example:8443/api/v1?k=v#frag", "user", "cloud.example", false, 8443,
       "/api/v1?k=v#frag", "https://cloud.example:8443/api/v1"},
      {"http://10.0.0.5?q=1", "", "10.0.0.5", false, kUrlNoPort, "?q=1", "http://10.0.0.5"},
      {"rtmp://u:p@live.example:1935/app/streamKey?auth=x", "u:p", "live.example", false, 1935,
       "/app/streamKey?auth=x", "rtmp://live.example:1935/app"},
  };
  for (const auto &c : cases) {
    UrlParts p;
    ASSERT_TRUE(SplitUrl(c.url, p)) << c.url;
    EXPECT_EQ(p.userInfo, c.userInfo) << c.url;
    EXPECT_EQ(p.hasUserInfo, c.userInfo[0] != '\0') << c.url;
    EXPECT_EQ(p.host, c.host) << c.url;
    EXPECT_EQ(p.ipv6, c.ipv6) << c.url;
    EXPECT_EQ(p.port, c.port) << c.url;
    EXPECT_EQ(p.pathAndQuery, c.pathAndQuery) << c.url;
    EXPECT_EQ(JoinUrl(p), c.url);
    EXPECT_EQ(UrlForLog(c.url), c.forLog);
  }
}

// URLs built from a host and a port as the SDK holds them: an IPv6 literal,
// bare or already in brackets, comes out in brackets once; a name or an IPv4
// address as it is; no port leaves ":port" out.
TEST(WireUrl, MadeFromHostAndPort) {
  const struct {
    const char *host;
    int32_t port;
    const char *path;
    const char *url;
  } cases[] = {
      {"::1", 8080, "/onvif/device_service", "http://[::1]:8080/onvif/device_service"},
      {"[::1]", 8080, "/onvif/device_service", "http://[::1]:8080/onvif/device_service"},
      {"fe80::1%25eth0", 80, "/", "http://[fe80::1%25eth0]:80/"},
      {"10.0.0.5", 554, "", "http://10.0.0.5:554"},
      {"camera.example", kUrlNoPort, "/Version.html", "http://camera.example/Version.html"},
  };
  for (const auto &c : cases) {
    const std::string url = MakeUrl("http", c.host, c.port, c.path);
    EXPECT_EQ(url, c.url) << c.host;
    UrlParts p;
    ASSERT_TRUE(SplitUrl(url, p)) << url;
    EXPECT_EQ(p.port, c.port) << url;
  }
}

// User names and passwords as the SDK encodes them and as a user may type
// them: every escape decoded, a '%' that starts none kept, a NUL refused.
TEST(WireUrl, PercentDecodesUserInformation) {
  const struct {
    const char *text;
    bool ok;
    const char *decoded;
  } cases[] = {
      {"pa%3Ass%40w0rd", true, "pa:ss@w0rd"},
      {"p%40ss%3aw%2Frd%25", true, "p@ss:w/rd%"},
      {"100%", true, "100%"},
      {"a%zz%4", true, "a%zz%4"},
      {"%", true, "%"},
      {"", true, ""},
      {"%E4%BD%A0", true, "\xE4\xBD\xA0"},
      {"a%00b", false, ""},
  };
  for (const auto &c : cases) {
    std::string out = "before";
    EXPECT_EQ(UrlPercentDecode(c.text, out), c.ok) << c.text;
    EXPECT_EQ(out, c.decoded) << c.text;
  }
}

}  // namespace
}  // namespace ns_RirIRE
