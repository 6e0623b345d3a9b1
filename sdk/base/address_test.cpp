#include "sdk/base/address.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sdk/base/call_deadline.h"

namespace ns_RirIRE {
namespace {

namespace fs = std::filesystem;

TEST(IsIPv4Address, Cases) {
  struct {
    const char *text;
    bool want;
  } cases[] = {
      {"192.168.1.1", true},      {"10.1", true},
      {"127.0.0.1", true},        {"0.0.0.0", false},
      {"255.255.255.255", false}, {"255.255.0.0", false},
      {"0.0.255.255", true},      {"10.0.0.1 ", false},
      {"10.0.0.1\t", false},      {"", false},
      {"host.example", false},    {"::1", false},
      {nullptr, false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(IsIPv4Address(c.text), c.want) << (c.text ? c.text : "(null)");
  }
}

TEST(IsIPv6Address, Cases) {
  struct {
    const char *text;
    bool want;
  } cases[] = {
      {"::", false},         {"::1", true},
      {"fe80::1", true},     {"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", false},
      {"10.0.0.1", false},   {"", false},
      {"fe80::1::2", false}, {nullptr, false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(IsIPv6Address(c.text), c.want) << (c.text ? c.text : "(null)");
  }
}

TEST(ReplaceUrlHostPort, Cases) {
  struct {
    const char *url, *address;
    int32_t ipv6, port;
    const char *want;
  } cases[] = {
      {"rtsp://192.168.1.10:8554/live/ch1?a=1", "10.0.0.5", 0, 554,
       "rtsp://10.0.0.5:554/live/ch1?a=1"},
      {"rtsp://192.168.1.10/live", "fe80::1", 1, 554, "rtsp://[fe80::1]:554/live"},
      {"rtsp://192.168.1.10/live", "10.0.0.5", 0, 0, "rtsp://192.168.1.10/live"},
      {"https://192.168.1.10:443/onvif/device_service", "10.0.0.5", 0, 8443,
       "https://10.0.0.5:8443/onvif/device_service"},
      {"http://[fd00::2]:80/snap.jpg", "fd00::3", 1, 8080, "http://[fd00::3]:8080/snap.jpg"},
      {"rtmp://u:p@1.2.3.4:1935/app", "10.0.0.5", 0, 1936, "rtmp://10.0.0.5:1936/app"},
      {"rtsp://192.168.1.10:554", "10.0.0.5", 0, 10554, "rtsp://10.0.0.5:10554"},
      {"rtsp://192.168.1.10?x", "10.0.0.5", 0, 1, "rtsp://10.0.0.5:1?x"},
      {"", "10.0.0.5", 0, 554, ""},
      {"no scheme here/path", "10.0.0.5", 0, 554, "no scheme here/path"},
      {"/relative?u=http://x/y", "10.0.0.5", 0, 554, "/relative?u=http://x/y"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(ReplaceUrlHostPort(c.url, c.address, c.ipv6, c.port), c.want) << c.url;
  }
  // The host part is bounded: an overlong address is cut, not overflowed.
  const std::string longAddress(200, 'a');
  const std::string out = ReplaceUrlHostPort("rtsp://h/p", longAddress, 0, 554);
  EXPECT_EQ(out, "rtsp://" + std::string(63, 'a') + "/p");
}

TEST(RedirectUrlToLoginHost, Cases) {
  struct {
    const char *url, *loginHost;
    int32_t port;
    const char *want;
  } cases[] = {
      // The device names its LAN address: the forwarded address and port.
      {"rtsp://198.20.0.2:18554/live/1/0?a=1", "198.18.0.11", 28554,
       "rtsp://198.18.0.11:28554/live/1/0?a=1"},
      {"rtsp://198.20.0.2/live", "198.18.0.11", 28554, "rtsp://198.18.0.11:28554/live"},
      // User information and path stay.
      {"rtsp://u%40x:p@198.20.0.2:554/c1/s0/live", "198.18.0.11", 28554,
       "rtsp://u%40x:p@198.18.0.11:28554/c1/s0/live"},
      // IPv6 on either side goes in brackets.
      {"rtsp://198.20.0.2:554/live", "2001:db8::11", 28554, "rtsp://[2001:db8::11]:28554/live"},
      {"rtsp://[fd00::2]:554/live", "[2001:db8::11]", 28554, "rtsp://[2001:db8::11]:28554/live"},
      {"rtsp://[fd00::2]:554/live", "198.18.0.11", 28554, "rtsp://198.18.0.11:28554/live"},
      // The login host itself (a LAN login): unchanged, port included.
      {"rtsp://198.20.0.2:18554/live", "198.20.0.2", 28554, "rtsp://198.20.0.2:18554/live"},
      {"rtsp://Cam.Example:554/live", "cam.example", 28554, "rtsp://Cam.Example:554/live"},
      {"rtsp://[FD00::2]:554/live", "[fd00::2]", 28554, "rtsp://[FD00::2]:554/live"},
      // No usable port, no login host, or a host that cannot be read.
      {"rtsp://198.20.0.2:554/live", "198.18.0.11", 0, "rtsp://198.20.0.2:554/live"},
      {"rtsp://198.20.0.2:554/live", "198.18.0.11", 70000, "rtsp://198.20.0.2:554/live"},
      {"rtsp://198.20.0.2:554/live", "", 28554, "rtsp://198.20.0.2:554/live"},
      {"rtsp://[fd00::2/live", "198.18.0.11", 28554, "rtsp://[fd00::2/live"},
      {"rtsp://198.20.0.2:x/live", "198.18.0.11", 28554, "rtsp://198.20.0.2:x/live"},
      {"no scheme/live", "198.18.0.11", 28554, "no scheme/live"},
      {"", "198.18.0.11", 28554, ""},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(RedirectUrlToLoginHost(c.url, c.loginHost, c.port), c.want) << c.url;
  }
}

// Reads the URL back with libcurl's parser, decoding the user information.
struct ParsedUrl {
  std::string user, password, host, path;
};

ParsedUrl ParseWithCurl(const std::string &url) {
  ParsedUrl parsed;
  CURLU *h = curl_url();
  EXPECT_EQ(curl_url_set(h, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME), CURLUE_OK)
      << url;
  auto get = [&](CURLUPart part, std::string &out) {
    char *value = nullptr;
    if (curl_url_get(h, part, &value, CURLU_URLDECODE) == CURLUE_OK && value) out = value;
    curl_free(value);
  };
  get(CURLUPART_USER, parsed.user);
  get(CURLUPART_PASSWORD, parsed.password);
  get(CURLUPART_HOST, parsed.host);
  get(CURLUPART_PATH, parsed.path);
  curl_url_cleanup(h);
  return parsed;
}

TEST(Replace2RtspUrl, CredentialsSurviveAUrlParser) {
  struct {
    const char *user, *password;
  } cases[] = {
      {"user1", ""},
      {"admin", "p@ss:w/rd?#%"},
      {"a b", "x&y=z[]!$'()*+,;"},
      {"\xE7\x94\xA8", "~-._"},
  };
  for (const auto &c : cases) {
    std::string url = "rtsp://10.0.0.5:554/live/ch1";
    Replace2RtspUrl(c.user, c.password, url);
    const ParsedUrl parsed = ParseWithCurl(url);
    EXPECT_EQ(parsed.user, c.user) << url;
    EXPECT_EQ(parsed.password, c.password) << url;
    EXPECT_EQ(parsed.host, "10.0.0.5") << url;
    EXPECT_EQ(parsed.path, "/live/ch1") << url;
  }
  std::string plain = "xx rtsp://h/p";
  Replace2RtspUrl("user1", "", plain);
  EXPECT_EQ(plain, "rtsp://user1:@h/p");
}

TEST(Replace2RtspUrl, ReplacesTheUserInformationTheUrlCarries) {
  struct {
    const char *url, *user, *password, *want;
  } cases[] = {
      {"rtsp://10.0.0.5:554/live/ch1", "admin", "12345",
       "rtsp://admin:12345@10.0.0.5:554/live/ch1"},
      {"rtsp://old@10.0.0.5/live", "admin", "12345", "rtsp://admin:12345@10.0.0.5/live"},
      {"rtsp://old:oldpw@10.0.0.5:8554/live?ch=1", "admin", "12345",
       "rtsp://admin:12345@10.0.0.5:8554/live?ch=1"},
      {"rtsp://old:pw@[fe80::1]:554/ch1", "admin", "12345", "rtsp://admin:12345@[fe80::1]:554/ch1"},
      {"rtsp://10.0.0.5/ch1", "a@b", "p:w@d/x%y", "rtsp://a%40b:p%3Aw%40d%2Fx%25y@10.0.0.5/ch1"},
  };
  for (const auto &c : cases) {
    std::string url = c.url;
    Replace2RtspUrl(c.user, c.password, url);
    EXPECT_EQ(url, c.want) << c.url;
  }
}

TEST(Replace2RtspUrl, WithoutSchemeUnchangedAndCredentialsNotLogged) {
  std::string url = "http://admin:topsecret@10.0.0.5/live";
  testing::internal::CaptureStdout();
  Replace2RtspUrl("u", "p", url);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(url, "http://admin:topsecret@10.0.0.5/live");
  EXPECT_NE(log.find("Replace2RtspUrl fail"), std::string::npos);
  EXPECT_NE(log.find("http://10.0.0.5/live"), std::string::npos) << log;
  EXPECT_EQ(log.find("topsecret"), std::string::npos) << log;
}

TEST(UrlWithoutUserInfo, Cases) {
  EXPECT_EQ(UrlWithoutUserInfo("rtsp://u:p@h:554/a@b"), "rtsp://h:554/a@b");
  EXPECT_EQ(UrlWithoutUserInfo("rtsp://h/a@b"), "rtsp://h/a@b");
  EXPECT_EQ(UrlWithoutUserInfo("not a url"), "not a url");
}

TEST(SplitZezeUrl, Cases) {
  char out[kAddressBufferSize];
  memset(out, 'x', sizeof(out));
  EXPECT_TRUE(SplitZezeUrl("http://10.0.0.5:80/ZEZE/V1.0/x", out));
  EXPECT_STREQ(out, "/ZEZE/V1.0/x");
  EXPECT_TRUE(SplitZezeUrl("http://h/ZEZE/y", nullptr));
  EXPECT_FALSE(SplitZezeUrl("http://h/zeze/y", out));
  EXPECT_FALSE(SplitZezeUrl(nullptr, out));

  const std::string longUrl = "http://h/ZEZE/" + std::string(400, 'p');
  memset(out, 'x', sizeof(out));
  EXPECT_TRUE(SplitZezeUrl(longUrl.c_str(), out));
  EXPECT_EQ(strlen(out), 259U);
  EXPECT_EQ(std::string(out), longUrl.substr(8, 259));
}

class CreateDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/address_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string root_;
};

TEST_F(CreateDirectoryTest, NestedAndExisting) {
  const std::string file = root_ + "/a/b/c/pic.jpg";
  EXPECT_EQ(CreateDirectory(file.c_str()), 0);
  EXPECT_TRUE(fs::is_directory(root_ + "/a/b/c"));
  EXPECT_FALSE(fs::exists(file));
  struct stat st {};
  ASSERT_EQ(stat((root_ + "/a/b").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700U);
  // Existing folders count as created.
  EXPECT_EQ(CreateDirectory(file.c_str()), 0);
  EXPECT_EQ(CreateDirectory((root_ + "/a/other.jpg").c_str()), 0);
  EXPECT_EQ(CreateDirectory("/file-in-root"), 0);
}

TEST_F(CreateDirectoryTest, Failures) {
  std::ofstream(root_ + "/plain") << "x";
  const std::string underFile = root_ + "/plain/sub/f.jpg";
  const std::string fileAsFolder = root_ + "/plain/f.jpg";
  std::string tooLong = root_;
  for (int i = 0; i < 30; ++i) tooLong += "/dddddddddd";
  tooLong += "/f.jpg";
  for (const char *path : {static_cast<const char *>(nullptr), "nofolder.jpg", "dir\\f.jpg",
                           underFile.c_str(), fileAsFolder.c_str(), tooLong.c_str()}) {
    EXPECT_EQ(CreateDirectory(path), -1) << (path ? path : "(null)");
  }
  // A cut path would have made some of its upper folders.
  EXPECT_FALSE(fs::exists(root_ + "/dddddddddd"));
}

TEST(CompareNoCase, Cases) {
  struct {
    const char *a, *b;
    bool equal;
  } cases[] = {
      {"true", "TRUE", true},   {"TrUe", "true", true},   {"", "", true},
      {nullptr, nullptr, true}, {"t", "true", false},     {"trueX", "true", false},
      {"abc", "abcd", false},   {"false", "true", false}, {"", "true", false},
      {nullptr, "true", false}, {"true", nullptr, false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(CompareNoCase(c.a, c.b) == 0, c.equal)
        << (c.a ? c.a : "(null)") << " / " << (c.b ? c.b : "(null)");
  }
  EXPECT_LT(CompareNoCase("abc", "abd"), 0);
  EXPECT_GT(CompareNoCase("abd", "ABC"), 0);
  EXPECT_LT(CompareNoCase("abc", "abcd"), 0);
}

TEST(NumberAndTextHelpers, Cases) {
  struct {
    int32_t in, want;
  } rounds[] = {{14, 1}, {15, 2}, {-15, -1}, {0, 0}, {9, 1}, {-14, -1}, {2147483647, 214748365}};
  for (const auto &r : rounds) EXPECT_EQ(RoundDiv10(r.in), r.want) << r.in;

  EXPECT_EQ(SafeAtoi(nullptr), -1);
  EXPECT_EQ(SafeAtoi(" 42x"), 42);
  EXPECT_EQ(SafeAtoi("abc"), 0);

  char buf[8];
  memset(buf, 'x', sizeof(buf));
  EXPECT_EQ(CopyText("0123456789", sizeof(buf), buf), 0);
  EXPECT_STREQ(buf, "0123456");
  memset(buf, 'x', sizeof(buf));
  EXPECT_EQ(CopyText("ab", sizeof(buf), buf), 0);
  EXPECT_STREQ(buf, "ab");
  memset(buf, 'x', sizeof(buf));
  EXPECT_EQ(CopyText("ab", 0, buf), 0);
  EXPECT_EQ(buf[0], 'x');
  EXPECT_EQ(CopyText(nullptr, sizeof(buf), buf), 0);

  int value = 0;
  EXPECT_EQ(StubReturnArg(&value), &value);
  EXPECT_EQ(StubReturnZero(), 0);
  EXPECT_EQ(StubReturnZeroEx(1, 2, 3, 4, 5, 6), 0);
}

TEST(GetHostByDomain, LoopbackOnly) {
  struct {
    std::string domain;
    int result;
    const char *want;
  } cases[] = {
      {"127.0.0.1", 0, "127.0.0.1"},
      {"localhost", 0, "127.0.0.1"},
      {"", 200, "unchanged"},
      {std::string(300, 'a'), 200, "unchanged"},
  };
  for (const auto &c : cases) {
    std::string out = "unchanged";
    EXPECT_EQ(getHostByDomain(c.domain, out), c.result) << c.domain;
    EXPECT_EQ(out, c.want) << c.domain;
  }
}

// A listening TCP socket on a free loopback port.
struct Listener {
  int fd = -1;
  uint16_t port = 0;
  explicit Listener(int family) {
    fd = socket(family, SOCK_STREAM, 0);
    if (fd < 0) return;
    sockaddr_storage addr{};
    socklen_t len;
    if (family == AF_INET) {
      auto *in = reinterpret_cast<sockaddr_in *>(&addr);
      in->sin_family = AF_INET;
      in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      len = sizeof(*in);
    } else {
      auto *in6 = reinterpret_cast<sockaddr_in6 *>(&addr);
      in6->sin6_family = AF_INET6;
      in6->sin6_addr = in6addr_loopback;
      len = sizeof(*in6);
    }
    if (bind(fd, reinterpret_cast<sockaddr *>(&addr), len) != 0 || listen(fd, 4) != 0) {
      close(fd);
      fd = -1;
      return;
    }
    len = sizeof(addr);
    getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    port = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in *>(&addr)->sin_port
                                   : reinterpret_cast<sockaddr_in6 *>(&addr)->sin6_port);
  }
  ~Listener() {
    if (fd >= 0) close(fd);
  }
};

TEST(GetLocalIP, LoopbackPeers) {
  Listener v4(AF_INET);
  ASSERT_GE(v4.fd, 0);
  std::string local = "unchanged";
  EXPECT_EQ(GetLocalIP("127.0.0.1", v4.port, local), 0);
  EXPECT_EQ(local, "127.0.0.1");

  Listener v6(AF_INET6);
  if (v6.fd >= 0) {
    std::string local6;
    EXPECT_EQ(GetLocalIP("::1", v6.port, local6), 0);
    EXPECT_EQ(local6, "::1");
  }
}

// A host whose connection is never taken (its queue of connections full:
// the connection's opening is dropped, as on a route that loses it) costs
// no more than what is left of the thread's deadline, far short of the
// connect's own 3 s.
TEST(GetLocalIP, AConnectionNeverTakenEndsWithTheThreadsDeadline) {
  Listener full(AF_INET);
  ASSERT_GE(full.fd, 0);
  ASSERT_EQ(listen(full.fd, 0), 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(full.port);
  std::vector<int> queued;
  for (int i = 0; i < 3; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to);
    queued.push_back(fd);
  }
  constexpr uint32_t kDeadlineMs = 200;
  std::string local = "unchanged";
  const auto start = std::chrono::steady_clock::now();
  int rc = 0;
  {
    const CCallDeadline deadline(kDeadlineMs);
    rc = GetLocalIP("127.0.0.1", full.port, local);
  }
  const auto took = std::chrono::steady_clock::now() - start;
  for (const int fd : queued) close(fd);
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(local, "unchanged");
  // The deadline is what is tested, with room for a loaded machine.
  EXPECT_LT(took, std::chrono::milliseconds(kDeadlineMs) + std::chrono::milliseconds(2500));
}

TEST(GetLocalIP, FailuresLeaveOutputUnchanged) {
  uint16_t closedPort;
  {
    Listener gone(AF_INET);
    ASSERT_GE(gone.fd, 0);
    closedPort = gone.port;
  }
  for (const char *host : {"127.0.0.1", ""}) {
    std::string local = "unchanged";
    EXPECT_EQ(GetLocalIP(host, closedPort, local), -1) << host;
    EXPECT_EQ(local, "unchanged");
  }
}

}  // namespace
}  // namespace ns_RirIRE
