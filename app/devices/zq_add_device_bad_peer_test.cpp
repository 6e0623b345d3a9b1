// The add by address (zqAddLanDevice: the detection, the login and the
// reads it makes before it reports) against a device that misbehaves in
// one way (tools/bad_peer.py), over the app's real device manager, facades
// and both SDKs: the add reports the code that names what the device did,
// with its text, and a device that never answers ends the whole add within
// the add's one deadline.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/devices/zq_add_device_model.h"
#include "app/facade/zq_call_deadline.h"
#include "app/facade/zq_facade_seams.h"
#include "app/facade/zq_query_device_login_manager.h"
#include "app/facade/zq_real_login_test_support.h"
#include "app/facade/zq_sdk.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/localizer.h"
#include "sdk/api/talvex_sdk_api.h"
#include "testsupport/peer_process.h"
#include "vextal/base/vextal_sdk_api.h"

namespace zq_add_device_bad_peer_test {

class AddDeviceBadPeer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(TALVEX_Init());
    ASSERT_EQ(ZQSDK::init(), 0);
  }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }
  void SetUp() override {
    device_test::beginRealLogins(store_, /*keepEnvironment=*/true);
    mgr_ = std::make_unique<ZQDeviceInfoManager>(device_test::realLoginServices());
  }
  void TearDown() override { device_test::endRealLogins(mgr_.get()); }

  // The add screen's record of the address form: the protocol row as the
  // user left it.
  std::shared_ptr<ZQDeviceInfoBean> formRecord(int port, const std::string &protocol) {
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->deviceName = "bad peer";
    row->ip = "127.0.0.1";
    row->port = port;
    row->deviceUserName = "admin";
    row->password = "admin123";
    row->sdkTypeProtocol = protocol;
    auto device = std::make_shared<ZQDeviceInfoBean>();
    device->setLocalDeviceInfo(row);
    device->setCloudDeviceInfo(nullptr);
    return device;
  }

  ScratchStorage s_;
  ZQAppStorage store_{*s_.defaults};
  ZQDataBase db_{s_.folder.path()};
  ZQLocalDeviceInfoDao rows_{db_};
  ZQChannelInfoManger channelStore_;
  std::unique_ptr<ZQDeviceInfoManager> mgr_;
};

}  // namespace zq_add_device_bad_peer_test

using zq_add_device_bad_peer_test::AddDeviceBadPeer;

TEST_F(AddDeviceBadPeer, EachFaultIsReportedWithTheCodeThatNamesItWithinTheAddsDeadline) {
  const struct {
    const char *mode;
    int32_t code;
    const char *text;
  } kCases[] = {
      {"garbage", 202, "解析响应消息失败"},  // bytes that are no HTTP reply
      {"reset", 206, "Socket接收消息失败"},  // reset without a reply byte
      {"cut", 206, "Socket接收消息失败"},    // 100 of the 4096 bytes announced
      {"oversized", 209, "消息内容错误"},    // 64 MiB announced
      {"half-open", 114, "消息超时"},        // never answers
      {"trickle", 114, "消息超时"},          // a head that never ends
  };
  // The address form's protocol rows a user adds such a device with: left
  // to the app, and ZEZE/ONVIF.
  for (const char *protocol : {"Default", "SDK3"}) {
    for (const auto &c : kCases) {
      SCOPED_TRACE(std::string(protocol) + " " + c.mode);
      testsupport::PeerProcess peer;
      ASSERT_TRUE(peer.start(
          {"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/bad_peer.py", c.mode}));
      const int port = peer.waitPort();
      ASSERT_GT(port, 0) << peer.errors();
      auto device = formRecord(port, protocol);
      ZQError error;
      const auto start = std::chrono::steady_clock::now();
      zqAddLanDevice(zqMakeAddDeviceServices(mgr_.get(), &rows_), device, error);
      const auto took = std::chrono::steady_clock::now() - start;
      EXPECT_EQ(error.code, c.code) << error.message;
      EXPECT_NE(platform::Localizer::localizedString(error.message).find(c.text), std::string::npos)
          << error.message;
      EXPECT_TRUE(mgr_->getAllLocalDeviceInfo().empty());
      // The add's deadline is what is tested here, with room for the
      // sanitizer's and a loaded machine's slowness past its end.
      EXPECT_LT(took,
                std::chrono::milliseconds(zqfacade::kAddDeadlineMs) + std::chrono::seconds(3));
    }
  }
}

// The add's requests take what is left of a deadline the thread already
// holds, a shorter one than the add's own here: a device that never
// answers ends the add when it runs out, with the time-out's code.
TEST_F(AddDeviceBadPeer, AnEarlierDeadlineOfTheThreadEndsTheAdd) {
  testsupport::PeerProcess peer;
  ASSERT_TRUE(peer.start(
      {"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/bad_peer.py", "half-open"}));
  const int port = peer.waitPort();
  ASSERT_GT(port, 0) << peer.errors();
  constexpr uint32_t kShortMs = 2000;
  auto device = formRecord(port, "Default");
  ZQError error;
  const auto start = std::chrono::steady_clock::now();
  {
    const zqfacade::CallDeadline shorter(kShortMs);
    zqAddLanDevice(zqMakeAddDeviceServices(mgr_.get(), &rows_), device, error);
  }
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(error.code, zqfacade::kCallTimedOut) << error.message;
  EXPECT_LT(took, std::chrono::milliseconds(kShortMs) + std::chrono::seconds(3));
}

// A device added by its DDNS name: the lookup's wait is one of the add's
// steps. A DDNS server that answers only after the add's deadline (here a
// shorter one the thread holds) leaves the add to end when it runs out,
// with the time-out's code, not when the server gets round to it.
TEST_F(AddDeviceBadPeer, ADynamicDnsServerSlowerThanTheDeadlineEndsTheAdd) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::vector<std::thread> answers;
  ZQQueryDeviceLoginManager::setTranslateDomianNameWithDeviceIp(
      [&](const std::string &, ZQQueryDeviceLoginManager::ResponseHandler error,
          ZQQueryDeviceLoginManager::ResponseHandler) {
        answers.emplace_back([released, error] {
          released.wait_for(std::chrono::seconds(8));
          QMTKHttpResponse reply;
          reply.status = 2;
          reply.info = "timed out";
          error(reply);
        });
      });
  constexpr uint32_t kShortMs = 2000;
  auto device = formRecord(0, "Default");
  device->localDeviceInfo()->ip = "cam1/127.0.0.1:1";
  ZQError error;
  const auto start = std::chrono::steady_clock::now();
  {
    const zqfacade::CallDeadline shorter(kShortMs);
    zqAddLanDevice(zqMakeAddDeviceServices(mgr_.get(), &rows_), device, error);
  }
  const auto took = std::chrono::steady_clock::now() - start;
  release.set_value();
  for (std::thread &t : answers) t.join();
  ZQQueryDeviceLoginManager::setTranslateDomianNameWithDeviceIp(nullptr);
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_EQ(error.code, zqfacade::kCallTimedOut) << error.message;
  EXPECT_TRUE(mgr_->getAllLocalDeviceInfo().empty());
  EXPECT_LT(took, std::chrono::milliseconds(kShortMs) + std::chrono::seconds(3));
}
