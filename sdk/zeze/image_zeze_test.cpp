// The image family against the simulated device: each case a reply and what
// it must leave in the caller's record.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_image_records.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

constexpr unsigned char kUntouched = 0x5A;
constexpr uint32_t kU = 0x5A5A5A5Au;

bool untouched(const void *p, size_t n) {
  const auto *b = static_cast<const unsigned char *>(p);
  for (size_t i = 0; i < n; ++i) {
    if (b[i] != kUntouched) return false;
  }
  return true;
}
#define UNTOUCHED(field) untouched(&(field), sizeof(field))

std::string numbers(int n, int from = 1) {
  std::string s = "[";
  for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::to_string(from + i);
  return s + "]";
}

using Cap = tagTALVEXImageCapabilities;

struct CapRow {
  const char *name;
  std::string data;
  std::function<void(const Cap &)> check;
};

class ImageZezeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    img_.init(&cache_);
    img_.setLoginInfo(sim_.loginInfo());
  }
  // The record after reading `data` (the simulator's own answer when "").
  std::unique_ptr<Cap> read(const std::string &data, int channel, int &rc) {
    sim_.reset();
    if (!data.empty()) {
      sim_.config(R"({"routes":{"GET /ZEZE/V1.0/Channels/)" + std::to_string(channel) +
                  R"(/Image/Capabilities":{"json":{"Response":{"StatusCode":0,"Data":)" + data +
                  "}}}}}");
    }
    auto cap = std::make_unique<Cap>();
    std::memset(cap.get(), kUntouched, sizeof(Cap));
    rc = img_.getImageCap(channel, cap.get());
    return cap;
  }

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CImageZEZE img_;
};

TEST_F(ImageZezeTest, Capabilities) {
  const CapRow rows[] = {
      {"the simulator's set", "",
       [](const Cap &c) {
         EXPECT_EQ(c.bSupportCfg, 1);
         EXPECT_EQ(c.bIsSupportCorrectCfg, 0);
         EXPECT_EQ(c.bSupportIlluminationCfg, 1);
         EXPECT_EQ(c.bIsSupportEPTZ, 0);
         EXPECT_EQ(c.udwImageRotationModeNum, 2);
         EXPECT_EQ(c.udwImageRotationModeList[1], 2);
         EXPECT_EQ(c.bSupportSharpness, 1);
         EXPECT_EQ(c.bSupport2DNoiseReduce, 1);
         EXPECT_EQ(c.bSupport3DNoiseReduce, 0);
         const auto &f = c.stFocusCapInfo;
         EXPECT_EQ(f.bSupportFocusCfg, 1);
         EXPECT_EQ(f.udwFocusModeNum, 2u);
         EXPECT_EQ(f.udwFocusModeList[1], 1u);
         EXPECT_EQ(f.udwFocusSceneNum, 1u);
         EXPECT_EQ(f.udwFocusSceneList[0], 3u);
         EXPECT_TRUE(UNTOUCHED(f.byRes));
         const auto &l = c.stLampCtrlCapInfo;
         EXPECT_EQ(l.udwLampNum, 1u);
         const auto &lamp = l.astLampInfos[0];
         EXPECT_EQ(lamp.udwLampType, 1u);
         EXPECT_EQ(lamp.udwLampCtrlModeListNum, 2u);
         EXPECT_EQ(lamp.audwLampCtrlModeList[1], 1u);
         EXPECT_EQ(lamp.bSupportNearLampCfg, 1);
         EXPECT_EQ(lamp.bSupportMiddleLampCfg, 0);
         EXPECT_EQ(lamp.bSupportFarLampCfg, 1);
         EXPECT_EQ(lamp.bSupportSuperFarLampCfg, 0);
         EXPECT_EQ(lamp.bSupportLaserAngleCfg, 1);
         EXPECT_EQ(lamp.udwLaserAngleMin, 5u);
         EXPECT_EQ(lamp.udwLaserAngleMax, 90u);
         EXPECT_TRUE(UNTOUCHED(l.astLampInfos[1]));
         const auto &x = c.stExposureCapInfo;
         EXPECT_EQ(x.bSupportCompensationCfg, 1);
         EXPECT_EQ(x.udwExposureModeNum, 2u);
         EXPECT_EQ(x.audwExposureModeList[1], 1u);
         EXPECT_EQ(x.bSupportIrisCfg, 0);
         EXPECT_EQ(x.udwIrisRangeNum, 0u);
         EXPECT_EQ(x.udwMinGain, 0u);
         EXPECT_EQ(x.udwMaxGain, 100u);
         EXPECT_EQ(x.bSupportHLCCfg, 1);
         EXPECT_EQ(x.bSupportMeteringCfg, 1);
         EXPECT_TRUE(UNTOUCHED(x.bSupportSuperFarLampCfg));
         EXPECT_EQ(x.udwMeteringModeNum, 1u);
         EXPECT_EQ(x.audwMeteringModeList[0], 2u);
         EXPECT_EQ(x.stShutterCapInfo.bSupportShutterTimeCfg, 1);
         EXPECT_EQ(x.stShutterCapInfo.udwShutterTimeUnit, 1u);
         EXPECT_EQ(x.stShutterCapInfo.udwShutterTimeRangeNum, 3u);
         EXPECT_EQ(x.stShutterCapInfo.audwShutterTimeRangeList[2], 100u);
         EXPECT_EQ(x.stShutterCapInfo.bSupportSlowShutterCfg, 0);
         EXPECT_EQ(x.stShutterCapInfo.udwSlowShutterTimeRangeNum, 0u);
         EXPECT_EQ(x.stWideDynamicCapInfo.bSupportWideDynamicCfg, 1);
         EXPECT_EQ(x.stWideDynamicCapInfo.udwWideDynamicModeNum, 2u);
         EXPECT_EQ(x.stWideDynamicCapInfo.audwWideDynamicModeList[1], 1u);
         EXPECT_EQ(x.stDayNightCapInfo.bSupportDayNightCfg, 1);
         EXPECT_EQ(x.stDayNightCapInfo.udwDayNightModeNum, 3u);
         EXPECT_EQ(x.stDayNightCapInfo.audwDayNightModeList[2], 2u);
         EXPECT_EQ(x.stDayNightCapInfo.bSupportSensibilityCfg, 1);
         EXPECT_EQ(x.stDayNightCapInfo.bSupportSwitchingCfg, 1);
         EXPECT_TRUE(UNTOUCHED(x.byRes));
         EXPECT_EQ(c.stWhiteBalanceCapInfo.udwWhiteBalanceModeNum, 2u);
         EXPECT_EQ(c.stWhiteBalanceCapInfo.audwWhiteBalanceModeList[1], 1u);
         EXPECT_EQ(c.stWhiteBalanceCapInfo.audwWhiteBalanceModeList[2], kU);
         const auto &s = c.stSceneCapInfo;
         EXPECT_EQ(s.bSupportSceneCfg, 1);
         EXPECT_EQ(s.udwSceneTemplateNum, 4u);
         EXPECT_EQ(s.udwTriggerNum, 2u);
         EXPECT_EQ(s.udwSceneTypeNum, 2u);
         EXPECT_EQ(s.audwSceneTypeList[1], 1u);
         EXPECT_EQ(s.udwEnvironmentTypeNum, 1u);
         EXPECT_EQ(s.audwEnvironmentTypeList[0], 0u);
         EXPECT_EQ(s.audwEnvironmentTypeList[1], kU);
         EXPECT_TRUE(UNTOUCHED(c.byRes));
       }},
      {"only IsSupportCfg", R"({"IsSupportCfg":1})",
       [](const Cap &c) {
         EXPECT_EQ(c.bSupportCfg, 1);
         EXPECT_TRUE(untouched(&c.bIsSupportCorrectCfg, sizeof(Cap) - 1));
       }},
      {"long lists",
       R"({"Enhance":{"ImageRotationModeNum":"20","ImageRotationModeList":)" + numbers(20) +
           R"(},"Exposure":{"Shutter":{"ShutterTimeRangeList":)" + numbers(30) +
           R"(},"WideDynamic":{"WideDynamicModeNum":30,"WideDynamicModeList":)" + numbers(30) +
           "}}}",
       [](const Cap &c) {
         EXPECT_EQ(c.udwImageRotationModeNum, 20);
         EXPECT_EQ(c.udwImageRotationModeList[15], 16);
         const auto &sh = c.stExposureCapInfo.stShutterCapInfo;
         EXPECT_EQ(sh.audwShutterTimeRangeList[27], 28u);
         EXPECT_TRUE(UNTOUCHED(sh.bSupportSlowShutterCfg));
         EXPECT_TRUE(UNTOUCHED(sh.audwSlowShutterTimeRangeList));
         const auto &wd = c.stExposureCapInfo.stWideDynamicCapInfo;
         EXPECT_EQ(wd.udwWideDynamicModeNum, 30u);  // the device's count
         EXPECT_EQ(wd.audwWideDynamicModeList[15], 16u);
         EXPECT_EQ(wd.audwWideDynamicModeList[27], 28u);  // the whole field
         EXPECT_TRUE(UNTOUCHED(wd.byRes));
         EXPECT_TRUE(UNTOUCHED(c.stExposureCapInfo.stShutterCapInfo.byRes));
       }},
      {"slow shutter list alone", R"({"Exposure":{"Shutter":{"SlowShutterTimeRangeList":[9,8]}}})",
       [](const Cap &c) {
         const auto &sh = c.stExposureCapInfo.stShutterCapInfo;
         EXPECT_EQ(sh.audwSlowShutterTimeRangeList[1], 8u);
         EXPECT_TRUE(UNTOUCHED(sh.audwShutterTimeRangeList));
         EXPECT_TRUE(UNTOUCHED(c.stExposureCapInfo.udwMinGain));
       }},
      {"white balance count bounds its list",
       R"({"WhiteBalance":{"WhiteBalanceModeNum":3,"WhiteBalanceModeList":[1,2,3,4,5]},)"
       R"("Scene":{"EnvironmentTypeNum":5,"EnvironmentTypeList":[1,2,3,4,5],)"
       R"("SceneTypeNum":40,"SceneTypeList":)" +
           numbers(20) + "}}",
       [](const Cap &c) {
         const auto &wb = c.stWhiteBalanceCapInfo;
         EXPECT_EQ(wb.audwWhiteBalanceModeList[2], 3u);
         EXPECT_EQ(wb.audwWhiteBalanceModeList[3], kU);
         const auto &s = c.stSceneCapInfo;
         EXPECT_EQ(s.udwEnvironmentTypeNum, 5u);
         EXPECT_EQ(s.audwEnvironmentTypeList[1], 2u);
         EXPECT_TRUE(UNTOUCHED(s.udwTriggerNum));
         EXPECT_EQ(s.audwSceneTypeList[15], 16u);
         EXPECT_TRUE(UNTOUCHED(s.udwTriggerNum));
         EXPECT_TRUE(UNTOUCHED(s.byRes));
       }},
      {"white balance without a count", R"({"WhiteBalance":{"WhiteBalanceModeList":[1,2]}})",
       [](const Cap &c) {
         // The caller's count (here the fill pattern) bounds the list.
         EXPECT_EQ(c.stWhiteBalanceCapInfo.audwWhiteBalanceModeList[1], 2u);
       }},
      {"focus scenes need the mode list",
       R"({"Focus":{"FocusModeNum":1,"FocusSceneNum":2,"FocusSceneList":[1,2]}})",
       [](const Cap &c) {
         EXPECT_EQ(c.stFocusCapInfo.udwFocusModeNum, 1u);
         EXPECT_TRUE(UNTOUCHED(c.stFocusCapInfo.udwFocusSceneNum));
         EXPECT_TRUE(UNTOUCHED(c.stFocusCapInfo.udwFocusSceneList));
       }},
      {"lamp flags need the mode list",
       R"({"LampCtrl":{"LampNum":20,"LampInfos":[{"LampType":2,"LampCtrlModeListNum":1,)"
       R"("SupportNearLampCfg":1,"LaserAngleMin":3}]}})",
       [](const Cap &c) {
         const auto &lamp = c.stLampCtrlCapInfo.astLampInfos[0];
         EXPECT_EQ(c.stLampCtrlCapInfo.udwLampNum, 20u);
         EXPECT_EQ(lamp.udwLampType, 2u);
         EXPECT_EQ(lamp.udwLampCtrlModeListNum, 1u);
         EXPECT_TRUE(UNTOUCHED(lamp.bSupportNearLampCfg));
         EXPECT_TRUE(UNTOUCHED(lamp.udwLaserAngleMin));
       }},
      {"day/night flags need the mode list",
       R"({"Exposure":{"DayNight":{"DayNightModeNum":1,"SupportSwitchingCfg":1}}})",
       [](const Cap &c) {
         const auto &dn = c.stExposureCapInfo.stDayNightCapInfo;
         EXPECT_EQ(dn.udwDayNightModeNum, 1u);
         EXPECT_TRUE(UNTOUCHED(dn.bSupportSwitchingCfg));
       }},
  };
  for (const CapRow &row : rows) {
    SCOPED_TRACE(row.name);
    int rc = -99;
    const auto cap = read(row.data, 3, rc);
    EXPECT_EQ(rc, 0);
    row.check(*cap);
  }
}

TEST_F(ImageZezeTest, RefusedCapabilitiesTouchNothing) {
  sim_.config(R"({"routes":{"GET /ZEZE/V1.0/Channels/5/Image/Capabilities":{"json":)"
              R"({"Response":{"StatusCode":11201,"Data":{}}}}}})");
  auto cap = std::make_unique<Cap>();
  std::memset(cap.get(), kUntouched, sizeof(Cap));
  EXPECT_EQ(img_.getImageCap(5, cap.get()), 11201);
  EXPECT_TRUE(untouched(cap.get(), sizeof(Cap)));
  EXPECT_FALSE(sim_.requestsTo("/ZEZE/V1.0/Channels/5/Image/Capabilities").empty());
}

}  // namespace
}  // namespace ns_RirIRE
