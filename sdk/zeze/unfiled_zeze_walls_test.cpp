// A platform's TV walls through the ZEZE device's slots against the
// simulated platform: window settings, virtual LEDs, pane play, the scene
// sequence, displayer serial ports and batch deletes, with their codes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/records/talvex_batch_records.h"
#include "sdk/records/talvex_display_scene_records.h"
#include "sdk/records/talvex_platform_wall_records.h"
#include "sdk/records/talvex_video_wall_records.h"
#include "sdk/zeze/display_zeze_device_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

const std::string kManage = "/ZEZE/V1.0/Manage/TVWalls";
const std::string kDisplayer = "/ZEZE/V1.0/System/Displayer/TVWalls";

class PlatformWalls : public zeze_test::DisplayDeviceTest {
 protected:
  PlatformWalls() { family_ = "platform_wall"; }
};

// The platform's scenes: the manager reaches them only when the decoder's
// own scene calls fail, so the tests call the platform family itself.
TEST_F(PlatformWalls, ScenesCreateListRenameStatus) {
  auto &platform = static_cast<CUnfiledZEZE &>(*net_->m_oZezeManager.familyAt(14));
  std::vector<tagTALVEXXWSceneInfoShort> listed;
  ASSERT_EQ(platform.getXWSceneCfgList(2, listed), 0);  // none yet
  EXPECT_EQ(lastRequest(), "GET " + kManage + "/2/Scenes ");
  EXPECT_TRUE(listed.empty());

  tagTALVEXXWSceneInfo scene{};
  std::strcpy(scene.szName, "lobby");
  scene.udwStatus = 1;
  ASSERT_EQ(platform.createXWSceneInfo(2, &scene, nullptr), 0);
  EXPECT_EQ(lastRequest(), "POST " + kManage + R"(/2/Scenes {"Name":"lobby","Status":1})");
  EXPECT_EQ(scene.udwID, 700u);

  scene.udwTVWallID = 2;
  std::strcpy(scene.szName, "hall");
  ASSERT_EQ(dev().modifyXWSceneName(&scene), 0);
  EXPECT_EQ(lastRequest(), "PUT " + kManage + R"(/2/Scenes/700/Name {"Name":"hall"})");
  ASSERT_EQ(dev().modifyXWSceneStatus(5, &scene), 0);
  EXPECT_EQ(lastRequest(), "PUT " + kManage + "/2/Scenes/700/Status ");
  EXPECT_EQ(stateOf("scenes"), R"({"2":[{"SceneID":700,"Name":"hall","Status":2}]})");

  ASSERT_EQ(platform.getXWSceneCfgList(2, listed), 0);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].udwID, 700u);
  EXPECT_STREQ(listed[0].szName, "hall");
  EXPECT_EQ(listed[0].udwStatus, 2u);

  // A scene the platform does not know: its code comes back.
  scene.udwID = 9;
  EXPECT_EQ(dev().modifyXWSceneName(&scene), 40004);
  EXPECT_EQ(dev().modifyXWSceneStatus(5, &scene), 40004);
  EXPECT_EQ(dev().modifyXWSceneName(nullptr), 102);
  EXPECT_EQ(dev().modifyXWSceneStatus(5, nullptr), 102);
  EXPECT_EQ(platform.createXWSceneInfo(2, nullptr, nullptr), 102);

  const std::string item = R"({"SceneID":4,"Name":"a","Status":3})";
  const std::string two = "[" + item + "," + item + "]";
  struct Case {
    std::string scenes;
    std::string knob;
    int rc;
    size_t appended;
    const char *line;
  } cases[] = {
      {two, "", 0, 2, nullptr},
      {"[" + item + "," + item + "," + item + "]", R"("num_off":-1)", 0, 2, nullptr},
      {two, R"("num_off":1)", 0, 2, nullptr},  // "Nums" above the array
      {"[]", "", 0, 0, nullptr},
      {two, R"("missing":["SceneInfos"])", 204, 0, "FindXWSceneCfgInfo failed, TVWalls is NULL"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.scenes + c.knob);
    state(R"("scenes":{"3":)" + c.scenes + "}");
    knobs(c.knob);
    std::vector<tagTALVEXXWSceneInfoShort> got;
    expectLogged([&] { return platform.getXWSceneCfgList(3, got); }, c.rc, c.line);
    EXPECT_EQ(got.size(), c.appended);
    if (!got.empty()) {
      EXPECT_EQ(got.back().udwID, 4u);
      EXPECT_EQ(got.back().udwStatus, 3u);
    }
  }
  std::vector<tagTALVEXXWSceneInfoShort> got;
  knobs(R"("status":60005)");
  scene.udwID = 66;
  EXPECT_EQ(platform.createXWSceneInfo(2, &scene, nullptr), 60005);
  EXPECT_EQ(scene.udwID, 66u);
  EXPECT_EQ(platform.getXWSceneCfgList(2, got), 60005);
  EXPECT_TRUE(got.empty());
}

TEST_F(PlatformWalls, RequestsAndBodies) {
  tagstTALVEXXWWindowLocator window{2, 5};
  tagstTALVEXXWWindowLocator led{2, 9};
  tagstTALVEXXWArea area{10, 20, 30, 40};
  uint32_t background[2] = {50, 255};
  tagstTALVEXXWVirtualLEDFontInfo font{1, 2, 3, 4, 5, 6, 7, 8, 9};
  tagstTALVEXXWLiveInfo live{{2, 5, 1}, -3, 1, 2, 0};
  tagstTALVEXXWReplayInfo byTime{{2, 5, 1}, 4, 1000, 2000, 1, 0, 0};
  tagstTALVEXXWReplayInfo bySession{{2, 5, 1}, 4, 0, 0, 0, 0, 77};
  tagstTALVEXXWPaneLocator pane{2, 5, 1};
  tagstTALVEXDCPlaybackToWallInfo toWall{6, 2, 5, 1, {}, 1700000000, 1700003600};
  tagstTALVEXXWSequenceCfg sequence{2, 8, 1, 33, 2};
  int32_t created = -1;
  const std::string w = kManage + "/2/Scenes/Windows/5/";
  const std::string p = w + "Panes/1/";
  struct Op {
    const char *name;
    std::function<int()> call;
    std::string request;
  } ops[] = {
      {"setXWScreenMode", [&] { return dev().setXWScreenMode(&window, 4); },
       "PUT " + w + R"(SplitScreen {"SplitScreenMod":4})"},
      {"setXWScreenStatus", [&] { return dev().setXWScreenStatus(&window, 1); },
       "PUT " + w + R"(Lock {"Status":1})"},
      {"setXWScreenLayer", [&] { return dev().setXWScreenLayer(&window, 3); },
       "PUT " + w + R"(Layer {"Layer":3})"},
      {"setXWScreenTransparency", [&] { return dev().setXWScreenTransparency(&window, 80); },
       "PUT " + w + R"(Transparency {"Transparency":80})"},
      {"setXWScreenLayout", [&] { return dev().setXWScreenLayout(&window, &area); },
       "PUT " + w + R"(Layout {"TopLeft":{"X":10,"Y":20},"BottomRight":{"X":30,"Y":40}})"},
      {"setXWVirtualLEDLayout", [&] { return dev().setXWVirtualLEDLayout(&led, &area); },
       "PUT " + kManage +
           R"(/2/Scenes/VirtualLEDs/9/Area {"Area":{"TopLeft":{"X":10,"Y":20},)"
           R"("BottomRight":{"X":30,"Y":40}}})"},
      {"setXWVirtualLEDStatus", [&] { return dev().setXWVirtualLEDStatus(&led, 1); },
       "PUT " + kDisplayer + R"(/2/Scenes/VirtualLEDs/9/Enable {"Enable":1})"},
      {"setXWVirtualLEDBackground",
       [&] { return dev().setXWVirtualLEDBackground(&led, background); },
       "PUT " + kManage +
           R"(/2/Scenes/VirtualLEDs/9/Background {"Background":{"Transparency":50,"BaseColor":255}})"},
      {"setXWVirtualLEDFontInfo", [&] { return dev().setXWVirtualLEDFontInfo(&led, &font); },
       "PUT " + kManage +
           R"(/2/Scenes/VirtualLEDs/9/FontInfos {"FontInfo":{"Font":1,"Size":2,"ReferFontSize":3,)"
           R"("Color":7,"Gap":4,"LeftRightAlignment":5,"UpDownAlignment":6,"ScrollingMode":8,)"
           R"("ScrollingRate":9}})"},
      {"setXWVirtualLEDText", [&] { return dev().setXWVirtualLEDText(&led, "Exit \"B\""); },
       "PUT " + kManage + R"(/2/Scenes/VirtualLEDs/9/Text {"Text":"Exit \"B\""})"},
      {"startXWRealPlay_V30", [&] { return dev().startXWRealPlay_V30(&live); },
       "POST " + p + R"(Live {"ChlID":-3,"StreamIndex":1,"TransportProtocal":2,"TransType":0})"},
      {"playBackXWByTime", [&] { return dev().playBackXWByTime(&byTime); },
       "POST " + p +
           R"(Replay {"ChlID":4,"BeginTime":1000,"EndTime":2000,"RecordType":1,"RecordLocation":0})"},
      {"playBackXWBySession", [&] { return dev().playBackXWBySession(&bySession); },
       "POST " + p + R"(Replay {"ChnID":4,"SessionID":77})"},
      {"stopXWPlay", [&] { return dev().stopXWPlay(&pane); }, "DELETE " + p + "Play "},
      {"transDCPlaybackToWall",
       [&] { return dev().transDCPlaybackToWall(&toWall, "rtsp-session-1", &created); },
       "POST " + p +
           R"(Replay {"ChlID":6,"SessionID":"rtsp-session-1","BeginTime":1700000000,)"
           R"("EndTime":1700003600})"},
      {"setXWSequenceCfg", [&] { return dev().setXWSequenceCfg(&sequence); },
       "PUT " + kDisplayer +
           R"(/2/Scenes/Sequence {"SequenceID":8,"ResourceID":33,"ResourceType":1,"OptionType":2})"},
      {"saveXWSceneInfo", [&] { return dev().saveXWSceneInfo(7, 2); },
       "PUT " + kManage + "/2/Scenes/7  "},
  };
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    EXPECT_EQ(op.call(), 0);
    EXPECT_EQ(lastRequest(), op.request);
  }
  EXPECT_EQ(byTime.udwSessionID, 700u);
  EXPECT_EQ(bySession.udwSessionID, 77u);
  EXPECT_EQ(created, 701);
  EXPECT_EQ(stateOf("saved"), R"(["2/7"])");
  EXPECT_EQ(stateOf("leds"),
            R"({"2/9":{"Area":{"TopLeft":{"X":10,"Y":20},"BottomRight":{"X":30,"Y":40}},)"
            R"("Enable":1,"Background":{"Transparency":50,"BaseColor":255},"FontInfo":{"Font":1,)"
            R"("Size":2,"ReferFontSize":3,"Color":7,"Gap":4,"LeftRightAlignment":5,)"
            R"("UpDownAlignment":6,"ScrollingMode":8,"ScrollingRate":9},"Text":"Exit \"B\""}})");
  // Failures come back unchanged with the operation's line; the session and
  // created ID stay.
  knobs(R"("status":60005)");
  byTime.udwSessionID = 1;
  created = 2;
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    expectLogged(op.call, 60005,
                 (std::string("(") + op.name + ") operation fail, retcode : 60005").c_str());
  }
  EXPECT_EQ(byTime.udwSessionID, 1u);
  EXPECT_EQ(created, 2);
  knobs(R"("status":null)");
  // The caller's texts go out whole, whatever their length.
  const std::string text(1000, 't');
  const std::string session(1000, 's');
  ASSERT_EQ(dev().setXWVirtualLEDText(&led, text.c_str()), 0);
  EXPECT_EQ(lastRequest(),
            "PUT " + kManage + R"(/2/Scenes/VirtualLEDs/9/Text {"Text":")" + text + R"("})");
  ASSERT_EQ(dev().transDCPlaybackToWall(&toWall, session, &created), 0);
  EXPECT_EQ(lastRequest(), "POST " + p + R"(Replay {"ChlID":6,"SessionID":")" + session +
                               R"(","BeginTime":1700000000,"EndTime":1700003600})");
}

TEST_F(PlatformWalls, WholeVirtualLed) {
  tagTALVEXXWVirtualLEDInfo led{};
  led.udwModifyMask = 0x1;  // a change mask does not cut the body
  led.udwEnable = 1;
  led.udwType = 2;
  led.stArea = {{1, 2}, {3, 4}};
  led.stBackground = {50, 255};
  led.stFontInfo = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::strcpy(led.szContent, "Exit");
  uint32_t lastChange = 0;
  // The decoder's LED resource holds the LED first.
  ASSERT_EQ(dev().createXWVirtualLED(1, &led, &lastChange), 0);
  led.szContent[0] = 'e';
  ASSERT_EQ(dev().modifyXWVirtualLED(1, &led), 0);
  EXPECT_EQ(lastRequest(),
            "PUT " + kDisplayer + "/1/Scenes/VirtualLEDs/" + std::to_string(led.udwID) +
                R"( {"ID":)" + std::to_string(led.udwID) +
                R"(,"Enable":1,"Type":2,"Area":{"TopLeft":{"X":1,"Y":2},"BottomRight":)"
                R"({"X":3,"Y":4}},"Background":{"Transparency":50,"Color":255},"FontInfo":)"
                R"({"Font":1,"Size":2,"ReferFontSize":3,"Color":7,"Gap":4,"LeftRightAlignment":5,)"
                R"("UpDownAlignment":6,"ScrollType":8,"ScrollSpeed":9,"ReferFontGap":10},)"
                R"("Content":"exit"})");
  EXPECT_EQ(dev().modifyXWVirtualLED(1, nullptr), 102);
}

TEST_F(PlatformWalls, SerialPorts) {
  std::string twenty;
  for (int i = 0; i < 20; ++i) {
    twenty += std::string(i ? "," : "") + R"({"ID":)" + std::to_string(i) +
              R"(,"BaudRate":9600,"DataBits":8,"FlowCtrl":1})";
  }
  state(R"("serials":{"3":[)" + twenty + R"(],"4":[{"ID":1},{"ID":2}],"5":[]})");
  auto list = std::make_unique<tagstTALVEXXWSerialInfoList>();
  ASSERT_EQ(dev().getXWSerialInfoList(3, list.get()), 0);
  EXPECT_EQ(lastRequest(), "GET /ZEZE/V1.0/System/Displayer/3/Serial ");
  EXPECT_EQ(list->udwNum, 16u);
  EXPECT_EQ(list->astSerialInfo[15].udwID, 15u);
  EXPECT_EQ(list->astSerialInfo[15].udwDataBits, 8u);
  knobs(R"("num_off":1)");
  ASSERT_EQ(dev().getXWSerialInfoList(4, list.get()), 0);
  EXPECT_EQ(list->udwNum, 2u);
  knobs("");
  expectLogged([&] { return dev().getXWSerialInfoList(5, list.get()); }, 205,
               "getXWSerialInfoList, XW Serial Info Num is zero");
  knobs(R"("missing":["SerialInfoList"])");
  expectLogged([&] { return dev().getXWSerialInfoList(3, list.get()); }, 204,
               "getXWSerialInfoList, XW Com Info List is NULL");
}

TEST_F(PlatformWalls, BatchDeletes) {
  state(R"("walls":[{"TVWallID":1},{"TVWallID":2}],"scenes":{"2":[{"SceneID":4}]},)"
        R"("leds":{"2/9":{"Enable":1}})");
  tagstTALVEXBatchResultInfo entries[3] = {{1, -1, {}}, {3, -1, {}}, {2, -1, {}}};
  tagstTALVEXBatchDeleteList walls{3, entries};
  ASSERT_EQ(dev().deleteXWTVWalList(&walls), 0);
  EXPECT_EQ(lastRequest(), "DELETE " + kManage + R"( {"Nums":3,"IDs":[1,3,2]})");
  EXPECT_EQ(entries[0].dwResultCode, 0);
  EXPECT_EQ(entries[1].dwResultCode, 40004);
  EXPECT_EQ(entries[2].dwResultCode, 0);
  tagstTALVEXBatchResultInfo scene[1] = {{4, -1, {}}};
  tagstTALVEXBatchDeleteList scenes{1, scene};
  ASSERT_EQ(dev().deleteXWSceneList(2, &scenes), 0);
  EXPECT_EQ(lastRequest(), "DELETE " + kManage + R"(/2/Scenes {"Nums":1,"IDs":[4]})");
  EXPECT_EQ(scene[0].dwResultCode, 0);
  tagstTALVEXBatchResultInfo ledEntry[1] = {{9, -1, {}}};
  tagstTALVEXBatchDeleteList leds{1, ledEntry};
  ASSERT_EQ(dev().deleteXWVirtualLEDList(2, &leds), 0);
  EXPECT_EQ(lastRequest(), "DELETE " + kManage + R"(/2/Scenes/VirtualLEDs {"Nums":1,"IDs":[9]})");
  EXPECT_EQ(ledEntry[0].dwResultCode, 0);
  EXPECT_EQ(stateOf("leds"), "{}");
  knobs(R"("missing":["Result"])");
  ledEntry[0].dwResultCode = 5;
  expectLogged([&] { return dev().deleteXWVirtualLEDList(2, &leds); }, 204,
               "(deleteXWVirtualLEDList) DeleteByUrl, Result Data is NULL");
  EXPECT_EQ(ledEntry[0].dwResultCode, 5);

  const size_t before = sim_.requestCount();
  tagstTALVEXBatchDeleteList noArray{2, nullptr};
  tagstTALVEXXWWindowLocator window{1, 1};
  EXPECT_EQ(dev().deleteXWTVWalList(&noArray), 102);
  EXPECT_EQ(dev().deleteXWSceneList(1, nullptr), 102);
  EXPECT_EQ(dev().setXWScreenMode(nullptr, 1), 102);
  EXPECT_EQ(dev().setXWScreenLayout(&window, nullptr), 102);
  EXPECT_EQ(dev().setXWVirtualLEDBackground(&window, nullptr), 102);
  EXPECT_EQ(dev().setXWVirtualLEDText(&window, nullptr), 102);
  EXPECT_EQ(dev().startXWRealPlay_V30(nullptr), 102);
  EXPECT_EQ(dev().stopXWPlay(nullptr), 102);
  EXPECT_EQ(dev().getXWSerialInfoList(1, nullptr), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

}  // namespace
}  // namespace ns_RirIRE
