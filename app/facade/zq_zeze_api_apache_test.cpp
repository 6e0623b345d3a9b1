// The app's ZEZE client against a real Digest peer: apache2 with
// mod_auth_digest (a realm with a blank, a short nonce lifetime) and a
// Basic-only location; `curl --digest` on the same files as the check that
// the peer answers a known-good client.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/facade/zq_zeze_api.h"
#include "sdk/http/http_test_support.h"
#include "testsupport/peer_process.h"
#include "wire/http_auth.h"

namespace {

using nlohmann::json;

const std::string kEnvelope = R"({"Response":{"StatusCode":0,"Data":{"DeviceModel":"A1"}}})";
const std::string kDigestInfo = "/digest/ZEZE/V1.0/System/DeviceInfo";
const std::string kBasicInfo = "/basic/ZEZE/V1.0/System/DeviceInfo";

class ZezeApiApache : public ::testing::Test {
 protected:
  // A long nonce lifetime by default: a nonce going stale between two
  // requests on a loaded machine would add a challenge to the counts.
  static void SetUpTestSuite() { startServer(60); }
  static void startServer(int nonceLifetime) {
    server_ = std::make_unique<http_test::Apache>();
    server_->realm = "ZEZE Device";
    server_->nonceLifetime = nonceLifetime;
    if (!server_->start()) {
      server_.reset();
      return;
    }
    for (const std::string &p : {kDigestInfo, kBasicInfo}) {
      const std::filesystem::path file = server_->docRoot() + p;
      std::filesystem::create_directories(file.parent_path());
      std::ofstream(file) << kEnvelope;
      std::filesystem::permissions(file, std::filesystem::perms::others_read,
                                   std::filesystem::perm_options::add);
      for (auto d = file.parent_path(); d.string().size() > server_->docRoot().size();
           d = d.parent_path())
        std::filesystem::permissions(d, std::filesystem::perms::others_all,
                                     std::filesystem::perm_options::add);
    }
  }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override {
    ASSERT_TRUE(server_) << "apache2 could not be started";
    device_ = std::make_shared<ZQDeviceInfoBean>();
    auto l = std::make_shared<ZQLocalDeviceInfoBean>();
    l->ip = "127.0.0.1";
    l->port = server_->port;
    l->deviceUserName = "alice";
    l->password = "s3cret";
    l->deviceName = "apache";
    device_->setLocalDeviceInfo(l);
    device_->setSdkType("SDK3");
    device_->setUserId(1);
  }
  int64_t exchange(const std::string &path) {
    int64_t code = 99;
    int calls = 0;
    ZQZezeApi::sendResquestWithDeviceInfo(device_, "", path, ZQZezeApi::Body(), "GET",
                                          [&](int64_t c, const json &reply) {
                                            ++calls;
                                            code = c;
                                            if (c == 0) {
                                              EXPECT_EQ(reply["Data"]["DeviceModel"], "A1");
                                            }
                                          });
    EXPECT_EQ(calls, 1);
    return code;
  }
  // Lines apache has logged for the requests made so far. Apache logs a
  // request after its reply has gone out, so the last one may not be there
  // yet; apache -X serves one request at a time, so once a marker request
  // is logged, every earlier one is too.
  size_t logLines() {
    auto count = [](const std::string &log, const std::string &what) {
      size_t n = 0;
      for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
      return n;
    };
    const std::string marker = "GET /open.txt ";
    const size_t markers = count(server_->accessLog(), marker);
    EXPECT_EQ(testsupport::runToEnd(
                  {"/usr/bin/curl", "-s", "-o", "/dev/null", "--fail", server_->url("/open.txt")}),
              0);
    for (int i = 0; i < 250; ++i) {
      const std::string log = server_->accessLog();
      if (count(log, marker) > markers)
        return static_cast<size_t>(std::count(log.begin(), log.end(), '\n'));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "the marker request was never logged";
    return 0;
  }
  // The statuses of the `count` requests logged after the first `before`.
  std::vector<std::string> statusesAfter(size_t before, size_t count) {
    const std::string log = server_->accessLog(before + count);
    std::vector<std::string> out;
    size_t line = 0, start = 0;
    for (size_t end = log.find('\n'); end != std::string::npos; end = log.find('\n', start)) {
      if (line++ >= before)
        out.push_back(log.substr(log.rfind(' ', end) + 1, end - log.rfind(' ', end) - 1));
      start = end + 1;
    }
    return out;
  }

  static std::unique_ptr<http_test::Apache> server_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
};
std::unique_ptr<http_test::Apache> ZezeApiApache::server_;

TEST_F(ZezeApiApache, CurlDigestIsAnsweredByThePeer) {
  ASSERT_EQ(testsupport::runToEnd({"/usr/bin/curl", "-s", "-o", "/dev/null", "--digest", "-u",
                                   "alice:s3cret", "--fail", server_->url(kDigestInfo)}),
            0);
}

TEST_F(ZezeApiApache, DigestWithABlankInTheRealmAndAGrowingCount) {
  const size_t before = logLines();
  EXPECT_EQ(exchange(kDigestInfo), 0);
  auto dic = device_->authDic();
  EXPECT_EQ(dic["authorisedType"], "Digest");
  EXPECT_EQ(dic["realm"], "ZEZE Device");
  // The stored challenge answers the next ones at once.
  EXPECT_EQ(exchange(kDigestInfo), 0);
  EXPECT_EQ(exchange(kDigestInfo), 0);
  EXPECT_EQ(device_->digestAuthCounts(), 3);
  EXPECT_EQ(statusesAfter(before, 4), (std::vector<std::string>{"401", "200", "200", "200"}));
}

class ZezeApiApacheShortNonce : public ZezeApiApache {
 protected:
  static void SetUpTestSuite() { startServer(1); }
};

TEST_F(ZezeApiApacheShortNonce, AnExpiredNonceIsLearntAgain) {
  EXPECT_EQ(exchange(kDigestInfo), 0);
  const std::string nonce = device_->authDic()["nonce"];
  // Past the nonce's one-second lifetime: apache says stale, the retry
  // answers the new nonce.
  std::this_thread::sleep_for(std::chrono::milliseconds(2200));
  EXPECT_EQ(exchange(kDigestInfo), 0);
  EXPECT_NE(device_->authDic()["nonce"], nonce);
}

// The Basic-only location gets the password only as every client of the
// process allows it (wire/http_auth.h): never in clear without the
// process's leave, never after the device offered Digest; a refusal sends
// nothing and says so (11220), not as a wrong password.
TEST_F(ZezeApiApache, WrongPasswordAndTheBasicLocation) {
  device_->localDeviceInfo()->password = "wrong";
  EXPECT_EQ(exchange(kDigestInfo), 401);
  device_->localDeviceInfo()->password = "s3cret";
  device_->setAuthDic({});
  size_t before = logLines();
  EXPECT_EQ(exchange(kBasicInfo), ZQZezeApi::kBasicRefused);
  EXPECT_EQ(statusesAfter(before, 1), (std::vector<std::string>{"401"}));
  EXPECT_TRUE(device_->authDic().empty());
  ns_RirIRE::setPlainBasicAllowed(true);
  EXPECT_EQ(exchange(kBasicInfo), 0);
  EXPECT_EQ(device_->authDic()["authorisedType"], "Basic");
  // Once Digest was offered, Basic is not sent to this device again.
  EXPECT_EQ(exchange(kDigestInfo), 0);
  before = logLines();
  EXPECT_EQ(exchange(kBasicInfo), ZQZezeApi::kBasicRefused);
  ns_RirIRE::setPlainBasicAllowed(false);
  EXPECT_EQ(statusesAfter(before, 1), (std::vector<std::string>{"401"}));
  EXPECT_EQ(device_->authDic()["authorisedType"], "Digest");
}

}  // namespace
