// The user-defined stream of an "SDK3" camera on the ZEZE device simulator,
// through the device SDK: capabilities and streams read, the choice written
// and found on the device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/live/zq_live_stream_define.h"
#include "app/live/zq_live_stream_define_sim_test_support.h"
#include "sdk/api/talvex_sdk_api.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;

using live_stream_define_sim_test::kThreeStreamCamera;

class StreamDefineSim : public ::testing::Test {
 protected:
  // The logouts run where they are asked for, so none is still running on
  // the logout queue when the SDK is cleaned up.
  static void SetUpTestSuite() {
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    ASSERT_TRUE(TALVEX_Init());
  }
  static void TearDownTestSuite() {
    TALVEX_Cleanup();
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
  }
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    sim_.config(kThreeStreamCamera);
    device_ = zeze_app_test::sdk3LoginOn(sim_);
    ASSERT_NE(device_->userId1(), nullptr) << device_->lastErrorCode();
    channel_ = std::make_shared<ZQChannelInfoBean>();
    channel_->channelDetailInfo()->setChannelIndex(1);
  }
  void TearDown() override {
    if (device_) ZQTalvexSDK::logoutSDK3(device_);
  }
  SimDevice sim_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::shared_ptr<ZQChannelInfoBean> channel_;
};

TEST_F(StreamDefineSim, ThirdStreamIsReadWrittenAndReadBack) {
  ZQLiveStreamDefine define;
  std::vector<std::string> list;
  ASSERT_TRUE(define.getAllstreamInfoWithDevice(device_, channel_, list))
      << device_->lastErrorCode();
  EXPECT_EQ(list, (std::vector<std::string>{"1280*720", "704*576"}));
  EXPECT_EQ(define.userDefinedWidth, 704);
  EXPECT_EQ(define.userDefinedHeight, 576);
  EXPECT_EQ(define.userDefinedBitRate, 512);
  EXPECT_EQ(define.userDefinedFrameRate, 20);
  EXPECT_EQ(define.userDefinedMaxFrameRate, 25);
  EXPECT_EQ(define.userDefinedMaxBitRate, 2048);
  EXPECT_TRUE(channel_->isThirdStreamSupport());

  define.userDefinedWidth = 1280;
  define.userDefinedHeight = 720;
  define.userDefinedBitRate = 1024;
  define.userDefinedFrameRate = 15;
  ASSERT_TRUE(define.setAllstreamInfoWithDevice(device_, channel_)) << device_->lastErrorCode();

  ZQLiveStreamDefine again;
  ASSERT_TRUE(again.getAllstreamInfoWithDevice(device_, channel_, list));
  EXPECT_EQ(again.userDefinedWidth, 1280);
  EXPECT_EQ(again.userDefinedHeight, 720);
  EXPECT_EQ(again.userDefinedBitRate, 1024);
  EXPECT_EQ(again.userDefinedFrameRate, 15);
}

}  // namespace
