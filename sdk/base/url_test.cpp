#include "sdk/base/url.h"

#include <gtest/gtest.h>

namespace ns_RirIRE {
namespace {

TEST(SplitUrl, Cases) {
  const struct {
    const char *url;
    bool ok;
    const char *scheme, *userInfo, *host;
    bool ipv6;
    int32_t port;
    const char *pathAndQuery;
  } cases[] = {
      {"rtsp://10.0.0.5:554/live/ch1?a=1", true, "rtsp", "", "10.0.0.5", false, 554,
       "/live/ch1?a=1"},
      {"rtsp://[::1]:554", true, "rtsp", "", "::1", true, 554, ""},
      {"http://[fd00::2]/x", true, "http", "", "fd00::2", true, kUrlNoPort, "/x"},
      // Without brackets an IPv6 host is kept whole, not cut at its first ':'.
      {"rtsp://u:p@fe80::1/x", true, "rtsp", "u:p", "fe80::1", true, kUrlNoPort, "/x"},
      {"rtmp://u:p@w@h:1935/app", true, "rtmp", "u:p@w", "h", false, 1935, "/app"},
      {"rtsp://h/a@b", true, "rtsp", "", "h", false, kUrlNoPort, "/a@b"},
      {"http://h:?q", true, "http", "", "h", false, kUrlNoPort, "?q"},
      {"HTTP://h:0#f", true, "HTTP", "", "h", false, 0, "#f"},
      {"file:///tmp/x", true, "file", "", "", false, kUrlNoPort, "/tmp/x"},
      {"http://h:65536/", false, "http", "", "h", false, kUrlNoPort, "/"},
      {"http://h:123456/", false, "http", "", "h", false, kUrlNoPort, "/"},
      {"http://h:8o/", false, "http", "", "h", false, kUrlNoPort, "/"},
      {"http://[::1/x", false, "http", "", "", false, kUrlNoPort, "/x"},
      {"http://[::1]x/", false, "http", "", "::1", true, kUrlNoPort, "/"},
      {"http://a:b:c/", false, "http", "", "", false, kUrlNoPort, "/"},
      {"no scheme/path", false, "", "", "", false, kUrlNoPort, ""},
      {"/relative?u=http://x/y", false, "", "", "", false, kUrlNoPort, ""},
      {"://h/", false, "", "", "", false, kUrlNoPort, ""},
  };
  for (const auto &c : cases) {
    UrlParts p;
    EXPECT_EQ(SplitUrl(c.url, p), c.ok) << c.url;
    EXPECT_EQ(p.scheme, c.scheme) << c.url;
    EXPECT_EQ(p.hasUserInfo, *c.userInfo != '\0') << c.url;
    EXPECT_EQ(p.userInfo, c.userInfo) << c.url;
    EXPECT_EQ(p.pathAndQuery, c.pathAndQuery) << c.url;
    if (!c.ok) continue;
    EXPECT_EQ(p.host, c.host) << c.url;
    EXPECT_EQ(p.ipv6, c.ipv6) << c.url;
    EXPECT_EQ(p.port, c.port) << c.url;
  }
}

TEST(JoinUrl, RebuildsWithIPv6InBrackets) {
  const struct {
    const char *url, *joined;
  } cases[] = {
      {"rtsp://u:p@10.0.0.5:554/live?a=1#f", "rtsp://u:p@10.0.0.5:554/live?a=1#f"},
      {"rtsp://[::1]:554", "rtsp://[::1]:554"},
      {"rtsp://fe80::1/x", "rtsp://[fe80::1]/x"},
      {"http://h:/x", "http://h/x"},
  };
  for (const auto &c : cases) {
    UrlParts p;
    ASSERT_TRUE(SplitUrl(c.url, p)) << c.url;
    EXPECT_EQ(JoinUrl(p), c.joined) << c.url;
  }
  UrlParts p;
  ASSERT_TRUE(SplitUrl("rtsp://u@h:1/x", p));
  p.hasUserInfo = false;
  p.host = "fd00::3";
  p.ipv6 = true;
  p.port = kUrlNoPort;
  EXPECT_EQ(JoinUrl(p), "rtsp://[fd00::3]/x");
}

TEST(UrlHostText, BracketsIPv6Only) {
  EXPECT_EQ(UrlHostText("fe80::1"), "[fe80::1]");
  EXPECT_EQ(UrlHostText("[fe80::1]"), "[fe80::1]");
  EXPECT_EQ(UrlHostText("10.0.0.5"), "10.0.0.5");
  EXPECT_EQ(UrlHostText("cam.example"), "cam.example");
  EXPECT_EQ(UrlHostText(""), "");
}

TEST(UrlForLog, LeavesOutUserInfoQueryAndRtmpStreamKey) {
  const struct {
    const char *url, *logged;
  } cases[] = {
      {"http://admin:pw@10.0.0.5:80/ZEZE/V1.0/x?token=t#f", "http://10.0.0.5:80/ZEZE/V1.0/x"},
      {"https://h/a@b", "https://h/a@b"},
      {"http://u@[fd00::1]:8080/p", "http://[fd00::1]:8080/p"},
      {"http://u:p@h:bad/p?x", "http://h:bad/p"},
      {"rtsp://u:p@h/live/ch1?k=v", "rtsp://h/live/ch1"},
      {"rtmp://relay.example:1935/live/cam-key?token=abc", "rtmp://relay.example:1935/live"},
      {"rtmp://user:pw@10.0.0.1/app/stream", "rtmp://10.0.0.1/app"},
      {"RTMPS://h/app", "RTMPS://h/app"},
      {"rtmp://h?token=abc", "rtmp://h"},
      {"rtmp://h/app?token=abc", "rtmp://h/app"},
      {"rtmp://h#key", "rtmp://h"},
      {"rtmp://h", "rtmp://h"},
      {"not an address", "(invalid url)"},
      {"", "(invalid url)"},
  };
  for (const auto &c : cases) EXPECT_EQ(UrlForLog(c.url), c.logged) << c.url;
  // A stream address of another scheme may carry its key in the path too.
  EXPECT_EQ(UrlForLog("https://u:p@cdn.example/live/key.flv?t=1", UrlLogPath::kFirstSegment),
            "https://cdn.example/live");
  EXPECT_EQ(UrlForLog("https://cdn.example", UrlLogPath::kFirstSegment), "https://cdn.example");
}

}  // namespace
}  // namespace ns_RirIRE
