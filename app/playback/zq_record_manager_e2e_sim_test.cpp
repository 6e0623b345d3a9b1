// The playback model end to end on the wire, without a screen: panes bound
// and started by ZQRecordManager on tools/zeze_sim.py, as a "SDK3" recorder
// and as the video-management platform of tools/zeze_sim_platform.json,
// whose recording tools/rtsp_replay_server.py serves. The server prints
// each PLAY's Range and Scale and each PAUSE, and stamps every picture it
// sends with the recording's second: the panes start at the chosen time,
// the controls reach the server, and a position read tells the second of
// the picture the pane shows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_platform.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/playback/zq_record_player_sim_test_support.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"
#include "testsupport/playback_fixture.h"

namespace {

using record_sim_test::Pane;
using record_sim_test::waitFor;
using testsupport::kRecordingRate;

// The recording begins at 2023-11-14 10:00:00 UTC; its one segment is 90 s.
constexpr int64_t kWireBase = 1699956000;
constexpr int kWireSeconds = 90;
constexpr int32_t kWirePlatformDvrType = 2;

enum class WirePath { SDK3, Platform };

// The clock= Range text of a second of the recording.
std::string clockOf(int64_t seconds) {
  const tagVEXTALTime t = ZQPublicUtil::getTimeStructWithTimestamp(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "clock=%04u%02u%02uT%02u%02u%02uZ", t.dwYear, t.dwMonth, t.dwDay,
                t.dwHour, t.dwMinute, t.dwSecond);
  return text;
}

class RecordManagerWire : public ::testing::TestWithParam<WirePath> {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  void SetUp() override {
    app_.enter();
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    ASSERT_FALSE(rec_.path().empty());
    ASSERT_TRUE(sim_.start());
    std::string user = "admin", password = "admin123";
    if (GetParam() == WirePath::SDK3) {
      sim_.config(R"({"family_state":{"system":{"device_info":{"DeviceType":1},"channels":4}}})");
      device_ = zeze_app_test::sdk3LoginOn(sim_, "sim recorder");
      ASSERT_NE(device_->userId1(), nullptr) << device_->lastErrorCode();
    } else {
      std::ifstream in(std::string(TALVEX_SOURCE_DIR) + "/tools/zeze_sim_platform.json");
      std::stringstream text;
      text << in.rdbuf();
      const auto scenario = nlohmann::json::parse(text.str(), nullptr, false);
      ASSERT_TRUE(scenario.is_object());
      sim_.config(text.str());
      user = scenario.value("user", "");
      password = scenario.value("password", "");
      auto row = std::make_shared<ZQLocalDeviceInfoBean>();
      row->rowid = sim_.port;
      row->ip = "127.0.0.1";
      row->port = sim_.port;
      row->deviceUserName = user;
      row->password = password;
      row->deviceName = "sim platform";
      device_ = std::make_shared<ZQDeviceInfoBean>();
      device_->setLocalDeviceInfo(row);
      device_->setDVRType(kWirePlatformDvrType);
      ZQTalvexSDK::localLoginVMS(device_);
      ASSERT_NE(device_->userId2(), nullptr) << device_->lastErrorCode();
    }
    // The main stream, the one the replay server's recording stands for.
    device_->setRecordingStreamType(1);
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device_);
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_replay_server.py";
    std::vector<std::string> argv{
        "/usr/bin/python3", script,   "--user",    user,     "--password",
        password,           "--file", rec_.path(), "--base", std::to_string(kWireBase)};
    for (int32_t index : kChannels)
      argv.insert(argv.end(), {"--mount", "/record/" + std::to_string(index)});
    ASSERT_TRUE(replay_.start(argv));
    const int port = replay_.waitPort();
    ASSERT_GT(port, 0) << replay_.errors();
    sim_.config(R"({"stream_base": "rtsp://127.0.0.1:)" + std::to_string(port) +
                R"(", "records": [{"FileName": "rec", "RecordType": 128, "Begin": )" +
                std::to_string(kWireBase) + R"(, "End": )" +
                std::to_string(kWireBase + kWireSeconds) + "}]}");
  }
  void TearDown() override {
    app_.leave();
    if (device_ && GetParam() == WirePath::Platform && device_->userId2())
      ZQTalvexSDK::logout(ZQTalvexSDK::Login::Platform, device_);
    else if (device_ && device_->userId1())
      ZQTalvexSDK::logoutSDK3(device_);
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
  }

  std::shared_ptr<ZQChannelInfoBean> channel(int32_t index) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    c->setDeviceId(device_->deviceId());
    c->setPermission(-1);
    c->channelDetailInfo()->setChannelIndex(index);
    c->channelDetailInfo()->setChannelName("CH " + std::to_string(index));
    c->channelDetailInfo()->setDVRType(device_->DVRType());
    c->channelDetailInfo()->setStatusCode(1);
    return c;
  }
  // The next line the server printed that starts with `prefix`, whole.
  std::string nextLine(const std::string &prefix) {
    auto rest = replay_.waitLine(prefix, std::chrono::seconds(15));
    return rest ? prefix + *rest : "";
  }
  // The second of the recording the pane's picture shows (its painted
  // index); negative while it shows none.
  static double shownSecond(const Pane &pane) {
    return double(record_sim_test::paneIndex(*pane).index) / kRecordingRate;
  }
  // The second the pane's picture stands at once it has not changed for
  // 300 ms (after a pause, what was on its way has come); -1 when it runs
  // on for 5 s.
  static double heldSecond(const Pane &pane) {
    double last = shownSecond(pane);
    auto since = std::chrono::steady_clock::now();
    const bool held = waitFor(
        [&] {
          const double now = shownSecond(pane);
          if (now != last) {
            last = now;
            since = std::chrono::steady_clock::now();
          }
          return std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(300);
        },
        5);
    return held ? last : -1;
  }
  // A position read tells the second of the picture shown, within 1 s.
  void expectPositionOfShownPicture(const Pane &pane) {
    const double before = shownSecond(pane);
    bool read = false;
    const tagVEXTALTime t =
        app_.model->playbackControl_GetProgess(pane->channelInfo, [&](bool ok) { read = ok; });
    const double after = shownSecond(pane);
    ASSERT_TRUE(read);
    const auto at = ZQPublicUtil::getTimestampWithTimeStruct(t);
    ASSERT_TRUE(at);
    const double position = double(*at - kWireBase);
    EXPECT_GE(position, before - 1) << after;
    EXPECT_LE(position, after + 1) << before;
  }

  static constexpr int32_t kChannels[] = {1, 2};
  record_sim_test::RecordSimApp app_;
  ns_RirIRE::zeze_test::SimDevice sim_;
  testsupport::PlaybackRecording rec_{"h264", kWireSeconds};
  testsupport::PeerProcess replay_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
};

TEST_P(RecordManagerWire, PanesPlayFromTheChosenTimeAndTheControlsReachTheServer) {
  const auto model = app_.model;
  model->addRecordCellListWithChannelInfoList({channel(kChannels[0]), channel(kChannels[1])},
                                              record_sim_test::utcText(kWireBase + 21), false, 0);
  std::vector<Pane> panes;
  for (const Pane &p : model->getRecordCellList())
    if (p->channelInfo) panes.push_back(p);
  ASSERT_EQ(panes.size(), 2u);
  model->startQueryRecordWithArray(model->getRecordCellList());
  model->waitUntilQueuesAreIdle();
  for (const Pane &p : panes) {
    EXPECT_EQ(p->channelInfo->recordStreamState(), 3)
        << p->channelInfo->previewInfoBean()->lastRecordErrorCode();
    const std::string play = nextLine("PLAY ");
    EXPECT_EQ(play.rfind("PLAY range=" + clockOf(kWireBase + 21) + "-", 0), 0u) << play;
  }

  for (const Pane &p : panes) EXPECT_TRUE(waitFor([&] { return shownSecond(p) >= 21; }, 10));

  const Pane pane = panes[0];
  const auto channel = pane->channelInfo;
  ASSERT_TRUE(waitFor([&] { return shownSecond(pane) >= 22; }, 10));
  expectPositionOfShownPicture(pane);

  model->playbackControl_Pause(channel);
  EXPECT_NE(nextLine("PAUSE"), "");
  model->playbackControl_Resume(channel);
  EXPECT_NE(nextLine("PLAY ").find(" scale=1."), std::string::npos);
  model->playbackControl_SetSpeed(channel, 10);
  EXPECT_NE(nextLine("PLAY ").find(" scale=2."), std::string::npos);

  // Paused at 2X, a resume, and a speed alone as well, ask the server to
  // play again at that speed, and the picture moves on.
  using Step = void (*)(zq_playback::ZQRecordManager &, const Pane &);
  const struct {
    const char *name;
    Step resume;
  } resumes[] = {
      {"resume", [](auto &m, const Pane &p) { m.playbackControl_Resume(p->channelInfo); }},
      {"speed alone",
       [](auto &m, const Pane &p) { m.playbackControl_SetSpeed(p->channelInfo, 10); }},
  };
  for (const auto &r : resumes) {
    SCOPED_TRACE(r.name);
    model->playbackControl_Pause(channel);
    EXPECT_NE(nextLine("PAUSE"), "");
    const double paused = heldSecond(pane);
    ASSERT_GE(paused, 0);
    r.resume(*model, pane);
    EXPECT_NE(nextLine("PLAY ").find(" scale=2."), std::string::npos);
    EXPECT_TRUE(waitFor([&] { return shownSecond(pane) > paused + 1; }, 10)) << paused;
  }

  ASSERT_TRUE(model->playbackControl_SetProgress(
      channel, ZQPublicUtil::getTimeStructWithTimestamp(kWireBase + 60)));
  const std::string jump = nextLine("PLAY ");
  EXPECT_EQ(jump.rfind("PLAY range=" + clockOf(kWireBase + 60) + "-", 0), 0u) << jump;
  ASSERT_TRUE(waitFor([&] { return shownSecond(pane) >= 60; }, 20));
  expectPositionOfShownPicture(pane);
}

INSTANTIATE_TEST_SUITE_P(Paths, RecordManagerWire,
                         ::testing::Values(WirePath::SDK3, WirePath::Platform),
                         [](const auto &info) {
                           return info.param == WirePath::SDK3 ? "SDK3" : "Platform";
                         });

}  // namespace
