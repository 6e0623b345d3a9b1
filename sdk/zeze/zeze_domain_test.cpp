#include "sdk/zeze/zeze_domain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ns_RirIRE {
namespace {

// What the fake DDNS service saw and what it answers.
struct FakeDdns {
  int calls = 0;
  std::string url, name, password;
  BOOL result = 1;
  const char *ip = "10.1.2.3";
  UINT32 port = 8080;
};
FakeDdns g_fake;

BOOL FakeQuery(char *url, char *name, char *password, char *address, UINT32 *port) {
  ++g_fake.calls;
  g_fake.url = url;
  g_fake.name = name;
  g_fake.password = password;
  if (g_fake.result != 0) {
    std::strncpy(address, g_fake.ip, kDdnsAddressSize - 1);
    *port = g_fake.port;
  }
  return g_fake.result;
}

class DomainLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    g_fake = FakeDdns{};
    previous_ = SetDdnsQueryFunction(&FakeQuery);
  }
  void TearDown() override { SetDdnsQueryFunction(previous_); }

  // Runs one lookup and counts the lookup's own log lines.
  bool Lookup(const std::string &address, uint32_t *port, std::string &resolved, int *lines) {
    ::testing::internal::CaptureStdout();
    const bool ok = getHostByDomain(address, "pw", port, resolved);
    const std::string log = ::testing::internal::GetCapturedStdout();
    *lines = 0;
    for (const char *text : {"Get DDNS info fail", "Login. Get Domain info fail"}) {
      for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
        ++*lines;
      }
    }
    return ok;
  }

  DdnsQueryFunction previous_ = nullptr;
};

TEST_F(DomainLookup, DdnsForm) {
  struct Case {
    std::string address;
    std::string url;
    std::string name;
  } cases[] = {
      {"ddns.example.com/cam1", "ddns.example.com/v3/s", "cam1"},
      {"ddns.example.com\\cam1", "ddns.example.com/v3/s", "cam1"},
      {"http://ddns.example.com/a/cam1", "http://ddns.example.com/a/v3/s", "cam1"},
      {"a\\b/cam1", "a\\b/v3/s", "cam1"},
  };
  for (const Case &c : cases) {
    g_fake.calls = 0;
    uint32_t port = 82;
    std::string resolved;
    int lines = 0;
    EXPECT_TRUE(Lookup(c.address, &port, resolved, &lines)) << c.address;
    EXPECT_EQ(g_fake.calls, 1);
    EXPECT_EQ(g_fake.url, c.url);
    EXPECT_EQ(g_fake.name, c.name);
    EXPECT_EQ(g_fake.password, "pw");
    EXPECT_EQ(resolved, "10.1.2.3");
    EXPECT_EQ(port, 8080u);
    EXPECT_EQ(lines, 0);
  }
}

TEST_F(DomainLookup, UnusableDdnsAnswerIsAFailure) {
  struct Case {
    BOOL result;
    const char *ip;
    UINT32 port;
  } cases[] = {
      {0, "10.1.2.3", 8080}, {1, "10.1.2.3", 0xFFFFFFFFu},  // "np" without a port field
      {1, "10.1.2.3", 0},    {1, "10.1.2.3", 65536},       {1, "", 8080},
  };
  for (const Case &c : cases) {
    g_fake.result = c.result;
    g_fake.ip = c.ip;
    g_fake.port = c.port;
    uint32_t port = 82;
    std::string resolved = "before";
    int lines = 0;
    EXPECT_FALSE(Lookup("ddns.example.com/cam1", &port, resolved, &lines)) << c.port;
    EXPECT_EQ(resolved, "before");
    EXPECT_EQ(port, 82u);
    EXPECT_EQ(lines, 2);
  }
}

TEST_F(DomainLookup, LiteralsAreLeftAlone) {
  for (const char *address : {"192.168.1.10", "::1", "fe80::1"}) {
    uint32_t port = 82;
    std::string resolved = "before";
    int lines = 0;
    EXPECT_FALSE(Lookup(address, &port, resolved, &lines)) << address;
    EXPECT_EQ(resolved, "before");
    EXPECT_EQ(port, 82u);
    EXPECT_EQ(lines, 0);
  }
  EXPECT_EQ(g_fake.calls, 0);
}

TEST_F(DomainLookup, PlainHostNameGoesToTheResolverOnly) {
  uint32_t port = 82;
  std::string resolved;
  int lines = 0;
  EXPECT_TRUE(Lookup("localhost", &port, resolved, &lines));
  EXPECT_EQ(resolved, "127.0.0.1");
  EXPECT_EQ(port, 82u);
  EXPECT_EQ(lines, 0);

  // Names the resolver refuses without asking any server.
  for (const std::string &name : {std::string(), std::string(300, 'a')}) {
    resolved = "before";
    EXPECT_FALSE(Lookup(name, &port, resolved, &lines)) << name;
    EXPECT_EQ(resolved, "before");
    EXPECT_EQ(port, 82u);
    EXPECT_EQ(lines, 1);
  }
  EXPECT_EQ(g_fake.calls, 0);
}

TEST_F(DomainLookup, BuiltInQueryFailsUntilTheCloudSdkIsLinked) {
  SetDdnsQueryFunction(nullptr);
  uint32_t port = 82;
  std::string resolved = "before";
  int lines = 0;
  EXPECT_FALSE(Lookup("ddns.example.com/cam1", &port, resolved, &lines));
  EXPECT_EQ(resolved, "before");
  EXPECT_EQ(port, 82u);
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(g_fake.calls, 0);
}

}  // namespace
}  // namespace ns_RirIRE
