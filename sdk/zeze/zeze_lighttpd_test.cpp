// The request layer against lighttpd's Digest (mod_auth with an htdigest user
// file): a second, independent server implementation next to apache2, so
// that the cached Digest answer is not tuned to one server's habits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sdk/http/http_test_support.h"
#include "sdk/zeze/engine/zeze_base.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

constexpr const char *kDeviceInfo = "/ZEZE/V1.0/System/DeviceInfo";

size_t lineCount(const std::string &text) {
  size_t n = 0;
  for (char ch : text) n += ch == '\n';
  return n;
}

class ZezeLighttpdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.start());
    std::filesystem::create_directories(server_.docRoot() + "/ZEZE/V1.0/System");
    http_test::writeFile(server_.docRoot() + kDeviceInfo,
                         R"({"Response":{"ResponseCode":0,"StatusCode":0,"StatusString":"OK",)"
                         R"("Data":{"DeviceName":"x"}}})");
    info_.m_strServerIP = "127.0.0.1";
    info_.m_dwPort = server_.port;
    info_.m_strUserName = "alice";
    info_.m_strPassword = "s3cret";
    base_.setLoginInfo(info_);
    base_.init(&cache_);
  }
  void TearDown() override { server_.stop(); }

  // One GET of the device information; `name` gets Data.DeviceName if any.
  int getDeviceInfo(std::string *name = nullptr) {
    CZezeReply reply;
    const int rc = base_.zezeGetByHeader(kDeviceInfo, reply);
    const cJSON *item = reply.data ? cJSON_GetObjectItem(reply.data, "DeviceName") : nullptr;
    if (name) *name = cJSON_IsString(item) ? item->valuestring : "";
    return rc;
  }

  http_test::Lighttpd server_;
  CLoginInfo info_;
  CZezeDigestCache cache_;
  CZezeBase base_;
};

TEST_F(ZezeLighttpdTest, ChallengedOnceThenOneRoundTripPerRequest) {
  std::string name;
  ASSERT_EQ(getDeviceInfo(&name), 0);
  EXPECT_EQ(name, "x");
  EXPECT_NE(cache_.m_szNonce[0], '\0');

  constexpr size_t kMore = 4;
  for (size_t i = 0; i < kMore; ++i) {
    name.clear();
    EXPECT_EQ(getDeviceInfo(&name), 0) << "request " << i + 2;
    EXPECT_EQ(name, "x");
  }
  // Only the very first request goes out without an answer and is refused.
  const size_t calls = 1 + kMore;
  const std::string log = server_.finalAccessLog();
  EXPECT_EQ(lineCount(log), calls + 1) << log;
  EXPECT_EQ(log.find(std::string("GET ") + kDeviceInfo + " HTTP/1.1 401"), 0u) << log;
  EXPECT_EQ(log.find(" 401", log.find('\n')), std::string::npos) << log;
}

TEST_F(ZezeLighttpdTest, WrongPasswordFails) {
  ASSERT_EQ(getDeviceInfo(), 0);
  info_.m_strPassword = "nope";
  base_.setLoginInfo(info_);
  std::string name = "unset";
  const int rc = getDeviceInfo(&name);
  EXPECT_NE(rc, 0);
  EXPECT_EQ(rc, kZezeAuthFailed);
  EXPECT_EQ(name, "");
}

TEST_F(ZezeLighttpdTest, WrongPasswordFailsOnAFreshDevice) {
  info_.m_strPassword = "nope";
  base_.setLoginInfo(info_);
  EXPECT_EQ(getDeviceInfo(), kZezeAuthFailed);
  const std::string log = server_.finalAccessLog();
  EXPECT_NE(log.find(" 401"), std::string::npos) << log;
  EXPECT_EQ(log.find(" 200"), std::string::npos) << log;
}

}  // namespace
}  // namespace ns_RirIRE
