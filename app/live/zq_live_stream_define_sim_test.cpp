// The user-defined stream of an "SDK3" camera on the ZEZE device simulator,
// through the device SDK: capabilities and streams read, the choice written
// and found on the device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/live/zq_live_stream_define.h"
#include "sdk/api/talvex_sdk_api.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;

// Three streams, the third with two resolutions; its stream at 704 × 576.
constexpr const char *kThreeStreams = R"({"family_state": {
  "system": {"device_info": {"DeviceType": 0}, "channels": 1},
  "media_config": {
    "video_cap": {"IsSupportCfg": 1, "EncodeFormatNum": 1, "EncodeFormatList": [1],
      "GOPTypeNum": 1, "GOPTypeList": [0], "VideoModeNum": 1,
      "VideoModeInfoList": [{"Resolution": {"Width": 1920, "Height": 1080}, "FrameRate": 25}],
      "StreamCapabilityNum": 3, "StreamCapabilityList": [
        {"ID": 0, "ResolutionNum": 0, "ResolutionCapabilityList": []},
        {"ID": 1, "ResolutionNum": 0, "ResolutionCapabilityList": []},
        {"ID": 2, "ResolutionNum": 2, "ResolutionCapabilityList": [
          {"Width": 1280, "Height": 720, "MinBitRate": 256, "MaxBitRate": 4096, "DefaultBitRate": 1024},
          {"Width": 704, "Height": 576, "MinBitRate": 128, "MaxBitRate": 2048, "DefaultBitRate": 512}]}]},
    "default_streams": {"Num": 2, "VideoStreamInfos": [
      {"ID": 0, "MainStreamType": 0, "Enabled": 1, "VideoEncodeInfo": {"EncodeFormat": 1,
        "Resolution": {"Width": 1920, "Height": 1080}, "BitRate": 4096, "FrameRate": 25}},
      {"ID": 2, "MainStreamType": 0, "Enabled": 1, "VideoEncodeInfo": {"EncodeFormat": 1,
        "Resolution": {"Width": 704, "Height": 576}, "BitRate": 512, "FrameRate": 20}}]},
    "default_mode": {"Resolution": {"Width": 1920, "Height": 1080}, "FrameRate": 25}}}})";

class StreamDefineSim : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    sim_.config(kThreeStreams);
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
