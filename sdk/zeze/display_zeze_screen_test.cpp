// A wall's screens through the ZEZE device's slots against the simulated
// decoder: the wall named by code or ID in each path, the bodies, what is
// read back, and a code the path cannot carry.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "sdk/records/talvex_display_caps_records.h"
#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/zeze/display_zeze_device_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

const std::string kWalls = "/ZEZE/V1.0/System/Displayer/TVWalls";

class WallScreens : public zeze_test::DisplayDeviceTest {};

TEST_F(WallScreens, PathsByCodeOrId) {
  tagTALVEXXWSceenCtrlParam ctrl{};
  ctrl.udwControlType = 1;
  ctrl.udwAddressType = 0;
  std::strcpy(ctrl.szIPAddress, "192.0.2.7");
  ctrl.udwPort = 4001;
  ctrl.udwComID = 2;
  ctrl.udwProtocol = 5;
  tagTALVEXXWManualSwitchPower manual{};
  manual.udwOperateTYPE = 1;
  tagTALVEXXWTimingSwitchPower timing{};
  timing.bPowerOnEnabled = true;
  std::strcpy(timing.szPowerOnTime, "07:30");
  std::strcpy(timing.szPowerOffTime, "22:00");
  uint32_t lastChange = 0;
  const std::string ctrlBody =
      R"({"ControlType":1,"AddressType":0,"IPAddress":"192.0.2.7","IPv6Address":"",)"
      R"("DomainName":"","Port":4001,"ComID":2,"Protocol":5})";
  const std::string timingBody =
      R"({"PowerOnEnabled":1,"PowerOffEnabled":0,"PowerOnTime":"07:30","PowerOffTime":"22:00"})";
  struct Wall {
    const char *code;
    std::string segment;
  } walls[] = {{"", "3"}, {"A1", "A1"}, {"hall 2/b", "hall%202%2Fb"}};
  for (const Wall &w : walls) {
    SCOPED_TRACE(w.code);
    std::strcpy(ctrl.szTVWallCode, w.code);
    std::strcpy(manual.szTVWallCode, w.code);
    std::strcpy(timing.szTVWallCode, w.code);
    const std::string base = kWalls + "/" + w.segment;
    struct Op {
      const char *name;
      std::function<int()> call;
      std::string request;
    } ops[] = {
        {"setXWSceenCtrlParam", [&] { return dev().setXWSceenCtrlParam(3, &ctrl, &lastChange); },
         "PUT " + base + "/SceenControl " + ctrlBody},
        {"getXWSceenCtrlParam", [&] { return dev().getXWSceenCtrlParam(3, &ctrl); },
         "GET " + base + "/SceenControl "},
        {"manualXWSwitchPower", [&] { return dev().manualXWSwitchPower(3, &manual); },
         "PUT " + base + R"(/ManualSwitchPower {"OperateTYPE":1})"},
        {"setXWTimingSwitchPower",
         [&] { return dev().setXWTimingSwitchPower(3, &timing, &lastChange); },
         "PUT " + base + "/TimingSwitchPower " + timingBody},
        {"getXWTimingSwitchPower", [&] { return dev().getXWTimingSwitchPower(3, &timing); },
         "GET " + base + "/TimingSwitchPower "},
    };
    for (const Op &op : ops) {
      SCOPED_TRACE(op.name);
      EXPECT_EQ(op.call(), 0);
      EXPECT_EQ(lastRequest(), op.request);
    }
  }
  // Always by ID.
  tagTALVEXXWDelaySwitchPower delay{2, 60};
  tagTALVEXXWScreenZoom zoom{1, 2, 3};
  struct Op {
    const char *name;
    std::function<int()> call;
    std::string request;
  } numeric[] = {
      {"delayXWSwitchPower", [&] { return dev().delayXWSwitchPower(4, &delay); },
       "PUT " + kWalls + R"(/4/DelaySwitchPower {"OperateTYPE":2,"DelayTime":60})"},
      {"delDelayXWSwitchPower", [&] { return dev().delDelayXWSwitchPower(4); },
       "DELETE " + kWalls + "/4/DelaySwitchPower "},
      {"zoomXWScreen", [&] { return dev().zoomXWScreen(4, 9, &zoom); },
       "PUT " + kWalls +
           R"(/4/Scenes/Windows/9/ScreenZoom {"OperatedType":1,"OperatedMode":2,"SplitScreenIndex":3})"},
  };
  for (const Op &op : numeric) {
    SCOPED_TRACE(op.name);
    EXPECT_EQ(op.call(), 0);
    EXPECT_EQ(lastRequest(), op.request);
  }
  // A wall ID beyond the signed range stays unsigned in the path.
  timing.szTVWallCode[0] = '\0';
  ASSERT_EQ(dev().setXWTimingSwitchPower(3000000000u, &timing, &lastChange), 0);
  EXPECT_EQ(lastRequest(), "PUT " + kWalls + "/3000000000/TimingSwitchPower " + timingBody);
}

TEST_F(WallScreens, ReadsBack) {
  tagTALVEXXWTimingSwitchPower timing{};
  timing.bPowerOnEnabled = true;
  timing.bPowerOffEnabled = true;
  std::strcpy(timing.szPowerOnTime, "06:00");
  std::strcpy(timing.szPowerOffTime, "23:59");
  uint32_t lastChange = 0;
  ASSERT_EQ(dev().setXWTimingSwitchPower(5, &timing, &lastChange), 0);
  EXPECT_EQ(lastChange, 501u);
  tagTALVEXXWTimingSwitchPower back{};
  ASSERT_EQ(dev().getXWTimingSwitchPower(5, &back), 0);
  EXPECT_EQ(std::memcmp(&back, &timing, sizeof back), 0);
  // Any nonzero number reads as on; a long address keeps 63 characters.
  const std::string longIp(70, '1');
  state(R"("settings":{")" + kWalls + R"(/5/TimingSwitchPower":{"PowerOnEnabled":7},")" + kWalls +
        R"(/5/SceenControl":{"IPAddress":")" + longIp + R"(","Port":80}})");
  back.bPowerOnEnabled = false;
  ASSERT_EQ(dev().getXWTimingSwitchPower(5, &back), 0);
  EXPECT_TRUE(back.bPowerOnEnabled);
  EXPECT_STREQ(back.szPowerOnTime, "06:00");
  tagTALVEXXWSceenCtrlParam ctrl{};
  ctrl.udwComID = 9;
  ASSERT_EQ(dev().getXWSceenCtrlParam(5, &ctrl), 0);
  EXPECT_EQ(std::string(ctrl.szIPAddress), longIp.substr(0, 63));
  EXPECT_EQ(ctrl.udwPort, 80u);
  EXPECT_EQ(ctrl.udwComID, 9u);
  // Failures come back with the operation's line and write nothing.
  knobs(R"("status":60005)");
  lastChange = 7;
  expectLogged([&] { return dev().setXWSceenCtrlParam(5, &ctrl, &lastChange); }, 60005,
               "(setXWSceenCtrlParam) operation fail, retcode : 60005");
  EXPECT_EQ(lastChange, 7u);
}

// One pane's decode state: the wall, window and pane come from the record,
// the wall by code when it has one.
TEST_F(WallScreens, PaneDecodeInfo) {
  struct Wall {
    const char *code;
    std::string segment;
  } walls[] = {{"", "3"}, {"A1", "A1"}, {"hall 2/b", "hall%202%2Fb"}};
  std::string settings;
  for (const Wall &w : walls) {
    settings += std::string(settings.empty() ? "" : ",") + "\"" + kWalls + "/" + w.segment +
                R"(/Scenes/Windows/6/Panes/2/DecodeInfo":{"CameraCode":"cam-)" + w.segment +
                R"(","StreamStatus":1,"Resolution":{"Width":1920,"Height":1080},)"
                R"("FrameRate":25,"Transport":"TCP","PacketDropRate":0.5})";
  }
  state(R"("settings":{)" + settings + "}");
  for (const Wall &w : walls) {
    SCOPED_TRACE(w.code);
    tagTALVEXXWDecodeInfo info{};
    info.udwTVWallID = 3;
    std::strcpy(info.szTVWallCode, w.code);
    info.udwWindowID = 6;
    info.udwSplitIndex = 2;
    info.udwDestPort = 77;  // not in the reply: kept
    ASSERT_EQ(dev().getXWDecodeInfo(&info), 0);
    EXPECT_EQ(lastRequest(),
              "GET " + kWalls + "/" + w.segment + "/Scenes/Windows/6/Panes/2/DecodeInfo ");
    EXPECT_EQ(std::string(info.szCameraCode), "cam-" + w.segment);
    EXPECT_EQ(info.udwStreamStatus, 1u);
    EXPECT_EQ(info.udwWidth, 1920u);
    EXPECT_EQ(info.udwHeight, 1080u);
    EXPECT_EQ(info.udwFrameRate, 25u);
    EXPECT_STREQ(info.szTransport, "TCP");
    EXPECT_FLOAT_EQ(info.fPacketDropRate, 0.5f);
    EXPECT_EQ(info.udwDestPort, 77u);
  }
  // No "Resolution": the reader's 204, with what it read before stopping.
  state(R"("settings":{")" + kWalls +
        R"(/4/Scenes/Windows/1/Panes/0/DecodeInfo":{"CameraCode":"c9","FrameRate":30}})");
  tagTALVEXXWDecodeInfo info{};
  info.udwTVWallID = 4;
  info.udwWindowID = 1;
  info.udwFrameRate = 12;
  expectLogged([&] { return dev().getXWDecodeInfo(&info); }, 204,
               "praseXWDecodeInfo fail, retcode : 204");
  EXPECT_STREQ(info.szCameraCode, "c9");
  EXPECT_EQ(info.udwFrameRate, 12u);
  // A device failure comes back as it is and leaves the record alone.
  knobs(R"("status":60005)");
  info.szCameraCode[0] = '\0';
  expectLogged([&] { return dev().getXWDecodeInfo(&info); }, 60005,
               "(getXWDecodeInfo) operation fail, retcode : 60005");
  EXPECT_STREQ(info.szCameraCode, "");
}

TEST_F(WallScreens, RefusedBeforeSending) {
  const size_t before = sim_.requestCount();
  tagTALVEXXWSceenCtrlParam ctrl{};
  std::strcpy(ctrl.szTVWallCode, "bad\x01wall");
  tagTALVEXXWManualSwitchPower manual{};
  std::strcpy(manual.szTVWallCode, "\x7f");
  tagTALVEXXWTimingSwitchPower timing{};
  std::strcpy(timing.szTVWallCode, "line\nbreak");
  uint32_t lastChange = 0;
  EXPECT_EQ(dev().getXWSceenCtrlParam(1, &ctrl), 102);
  EXPECT_EQ(dev().setXWSceenCtrlParam(1, &ctrl, &lastChange), 102);
  EXPECT_EQ(dev().manualXWSwitchPower(1, &manual), 102);
  EXPECT_EQ(dev().getXWTimingSwitchPower(1, &timing), 102);
  EXPECT_EQ(dev().setXWTimingSwitchPower(1, &timing, &lastChange), 102);
  EXPECT_EQ(dev().zoomXWScreen(1, 1, nullptr), 102);
  EXPECT_EQ(dev().delayXWSwitchPower(1, nullptr), 102);
  EXPECT_EQ(dev().setXWTimingSwitchPower(1, nullptr, &lastChange), 102);
  tagTALVEXXWDecodeInfo decode{};
  std::strcpy(decode.szTVWallCode, "tab\there");
  EXPECT_EQ(dev().getXWDecodeInfo(&decode), 102);
  EXPECT_EQ(dev().getXWDecodeInfo(nullptr), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

}  // namespace
}  // namespace ns_RirIRE
