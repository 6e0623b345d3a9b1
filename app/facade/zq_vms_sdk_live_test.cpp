// ZQVmsSDK's live side over the real TALVEX_ stack: tools/zeze_sim.py plays
// the platform of tools/zeze_sim_platform.json and hands out mounts of
// tools/rtsp_server.py (Digest).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_facade_neighbours.h"
#include "app/facade/zq_vms_sdk.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/system/qmtk_file_util.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/paths.h"
#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;

// The callbacks below ignore the context pointers they are handed, so they count into this one
// global. The counters are atomic because waitFor reads them while the callbacks may be adding
// from other threads.
struct Delivered {
  std::atomic<int> pictures{0}, frames{0}, audio{0}, data{0};
  // The zero passes from right to left through four separate stores, not one atomic step: a stream
  // still playing can add to a counter that was just cleared.
  void reset() { pictures = frames = audio = data = 0; }
};
Delivered delivered;

// A null picture or one without a width is not counted, so a test that waits on pictures waits for
// decoded ones with a size.
void onPicture(void *, tagTALVEXPictureDataV30 *p, void *) {
  if (p && p->dwPicWidth > 0) ++delivered.pictures;
}
void onFrame(void *, tagTALVEXParseVideoData *, void *) { ++delivered.frames; }
void onAudio(void *, tagTALVEXWaveData *, void *) { ++delivered.audio; }
void onData(void *, uint8_t *, int32_t length, int32_t, void *) {
  if (length > 0) ++delivered.data;
}

// Waits at most 20 s, so that a broken stream fails instead of hanging.
bool waitFor(const std::atomic<int> &counter, int atLeast) {
  for (int i = 0; i < 200 && counter.load() < atLeast; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Reads the counter once more after the loop, so a delivery during the last sleep still counts
  // as success.
  return counter.load() >= atLeast;
}

// `data` goes in as raw JSON, so a caller must pass a complete value: "{}" gives {"Response":
// {..., "Data": {}}}. The result is the bare reply; a route needs it wrapped in {"json": ...},
// which the callers add.
std::string envelope(const std::string &data) {
  return R"({"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK", "Data": )" +
         data + "}}";
}

// Unlike envelope, this comes already wrapped in "json", ready to be a route's value. ResponseCode
// stays 0, so the refusal rests on StatusCode alone.
std::string refusal(int status) {
  return R"({"json": {"Response": {"ResponseCode": 0, "StatusCode": )" + std::to_string(status) +
         R"(, "StatusString": "Failed", "Data": {}}}})";
}

// A file that cannot be opened gives an empty text here rather than an error.
std::string scenarioText() {
  std::ifstream f(std::string(TALVEX_SOURCE_DIR) + "/tools/zeze_sim_platform.json");
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Collects the logger's lines for as long as it lives. The logger is given one sink for the
// process, so two of these must not overlap: the later one would take the lines, and the first to
// go would remove the sink for both.
class LogLines {
 public:
  LogLines() {
    platform::Logger::setSink([this](platform::LogLevel, const std::string &line) {
      std::lock_guard<std::mutex> g(m_);
      lines_.push_back(line);
    });
  }
  // The sink holds `this`, so it is taken off here, before the mutex and the list it writes to are
  // destroyed.
  ~LogLines() { platform::Logger::setSink(nullptr); }
  // Counts lines, not occurrences: a line that holds the text twice counts once.
  int count(const std::string &text) {
    std::lock_guard<std::mutex> g(m_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const auto &l) {
      return l.find(text) != std::string::npos;
    }));
  }

 private:
  std::mutex m_;
  std::vector<std::string> lines_;
};

// The SDK is started once for the whole suite, while each test gets its own RTSP server, simulated
// platform, scratch storage and login. SetUp leaves the device logged in and the channel ready
// with one playable stream.
class VmsLive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  void SetUp() override {
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py";
    ASSERT_TRUE(rtsp_.start({"/usr/bin/python3", script, "--auth", "digest", "--user", "admin",
                             "--password", "admin123"}));
    // The port is needed before any route is built, as routeStreams writes it into the stream
    // URLs. A value of 0 or less counts as a failed start, and the server's own error text is
    // shown.
    rtspPort_ = rtsp_.waitPort();
    ASSERT_GT(rtspPort_, 0) << rtsp_.errors();
    ASSERT_TRUE(sim_.start());
    // The scenario must be loaded before the login further down, which is answered from it.
    sim_.config(scenarioText());
    // The app gets a pointer to a member of this fixture, so TearDown has to take it back before
    // store_ is destroyed.
    ZQPublicUtil::useStorage(&store_);
    platform::Paths::setAppHome(s_.folder.path());
    // A talk updates the app's device list, whose first use makes the app's
    // settings and database: in the scratch folder, not the user's.
    if (const char *home = std::getenv("APP_HOME")) appHome_ = home;
    setenv("APP_HOME", s_.folder.path().c_str(), 1);
    // Work given to this queue runs at once on the thread that hands it over, so nothing is left
    // waiting when TearDown removes the queue.
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    delivered.reset();
    device_ = std::make_shared<ZQDeviceInfoBean>();
    auto l = std::make_shared<ZQLocalDeviceInfoBean>();
    l->ip = "127.0.0.1";
    // Read after sim_.start(), which is what makes the simulator's port known.
    l->port = sim_.port;
    l->deviceUserName = "operator";
    l->password = "op-Pass12";
    l->deviceName = "platform";
    l->rowid = 77;
    device_->setLocalDeviceInfo(l);
    // The login returns nothing to check; its outcome is read from the device record: a non-null
    // userId2 on success, else lastErrorCode for the failure message.
    ZQVmsSDK::localLogin(device_);
    ASSERT_NE(device_->userId2(), nullptr) << device_->lastErrorCode();
    channel_ = std::make_shared<ZQChannelInfoBean>();
    // Must stay 1: routeStreams, streamsAsked and the PTZ and talk routes all name Channels/1 in
    // their paths.
    channel_->channelDetailInfo()->setChannelIndex(1);
    channel_->channelDetailInfo()->setChannelName("Platform cam 1");
    // Stream 0 is the one that stream type 1 asks for, since types count from 1 and the platform's
    // streams from 0. Tests that choose type 1 therefore play without routes of their own.
    routeStreams({0});
  }
  // GoogleTest runs this even when an assertion in SetUp failed, so device_ may still be null
  // here.
  void TearDown() override {
    // Comes first, while the storage, the app home and the inline queue that the login used are
    // still in place.
    if (device_) ZQVmsSDK::logout(device_);
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    ZQPublicUtil::useStorage(nullptr);
    platform::Paths::setAppHome("");
    if (appHome_)
      setenv("APP_HOME", appHome_->c_str(), 1);
    else
      unsetenv("APP_HOME");
  }

  // LiveStreamURL of each stream in `playable` names the server's H.264
  // mount; the others are refused.
  void routeStreams(const std::vector<int> &playable) {
    // Builds the "routes" object by hand, one entry for each of the streams 0 to 3, so that a
    // stream outside `playable` gets a definite 404 and not whatever the scenario would say.
    std::string routes;
    for (int s = 0; s < 4; ++s) {
      bool ok = std::find(playable.begin(), playable.end(), s) != playable.end();
      std::string reply =
          ok ? R"({"json": )" +
                   envelope(R"({"URL": "rtsp://127.0.0.1:)" + std::to_string(rtspPort_) +
                            R"(/h264", "LoginName": "admin", "PIN": "admin123"})") +
                   "}"
             : R"({"status": 404, "body": "no such stream\n"})";
      // The comma goes in front of every entry but the first, which keeps the joined text valid
      // JSON.
      if (!routes.empty()) routes += ",";
      routes += R"("GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/)" + std::to_string(s) +
                R"(/LiveStreamURL": )" + reply;
    }
    sim_.config(R"({"live_rsa": "refuse", "routes": {)" + routes + "}}");
  }
  // The streams asked for, in order, one entry per run of the same stream.
  std::vector<int> streamsAsked() {
    // Repeats in a row are folded, so a stream asked for twice running counts once: requests for
    // 2, 2, 1 give {2, 1}, while 2, 1, 2 stays as it is.
    std::vector<int> out;
    const std::string prefix = "/ZEZE/V1.0/Channels/1/Media/Video/Streams/";
    for (const auto &r : sim_.answeredUnder(prefix)) {
      if (r.method != "GET" || r.path.find("/LiveStreamURL") == std::string::npos) continue;
      // stoi stops at the first character that is no digit, so the rest "2/LiveStreamURL" gives 2.
      int s = std::stoi(r.path.substr(prefix.size()));
      if (out.empty() || out.back() != s) out.push_back(s);
    }
    return out;
  }
  // Loads the scenario again after the reset. A test that wants its own stream routes calls
  // routeStreams after this, not before.
  void clearLog() {
    sim_.reset();
    sim_.config(scenarioText());
  }
  void start() {
    ZQVmsSDK::startLiveWithChannlInfo(channel_, device_, onPicture, onFrame, onAudio, onData);
  }
  std::shared_ptr<ZQPreviewInfoBean> pane() { return channel_->previewInfoBean(); }

  // Must be declared before store_, which is built on its defaults; members are destroyed in
  // reverse order, so the storage goes first and the scratch folder last.
  ScratchStorage s_;
  ZQAppStorage store_{*s_.defaults};
  // Empty means APP_HOME was not set, which TearDown restores by unsetting it; an empty string
  // would mean it was set to nothing.
  std::optional<std::string> appHome_;
  testsupport::PeerProcess rtsp_;
  int rtspPort_ = 0;
  SimDevice sim_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::shared_ptr<ZQChannelInfoBean> channel_;
};

// `chosen` and `playing` are stream types counted from 1, with 0 for nothing playing, while
// `playable` and `asked` are the platform's streams counted from 0. In the first row type 3 asks
// for stream 2, is refused, goes down to stream 1 and plays it as type 2. In the last row type 1
// has nothing below it, so one refusal ends the start.
TEST_F(VmsLive, StartFallsBackToLowerStreams) {
  struct Case {
    int chosen;
    std::vector<int> playable;
    std::vector<int> asked;  // 0-based, in order
    int playing;
  } cases[] = {
      {3, {0, 1}, {2, 1}, 2},
      {4, {0}, {3, 2, 1, 0}, 1},
      {2, {1}, {1}, 2},
      {1, {}, {0}, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.chosen);
    // Without this, streamsAsked would also return the requests of the rows before.
    clearLog();
    routeStreams(c.playable);
    pane()->setLiveStreamType(c.chosen);
    start();
    EXPECT_EQ(streamsAsked(), c.asked);
    EXPECT_EQ(pane()->liveStreamTypePlaying(), c.playing);
    if (c.playing) {
      EXPECT_NE(pane()->streamHandle2(), nullptr);
      EXPECT_EQ(pane()->lastErrorCode(), 0);
      EXPECT_EQ(pane()->liveCurrentPercentage(), 41);
      ZQVmsSDK::stopLive(channel_, device_);
      EXPECT_EQ(pane()->streamHandle2(), nullptr);
      EXPECT_EQ(pane()->liveStreamTypePlaying(), 0);
    } else {
      EXPECT_EQ(pane()->streamHandle2(), nullptr);
      EXPECT_NE(pane()->lastErrorCode(), 0);
      EXPECT_EQ(pane()->liveCurrentPercentage(), 19);
    }
  }
}

TEST_F(VmsLive, PicturesGoToTheVideoCallbackAndFramesToTheRecordingOne) {
  pane()->setLiveStreamType(1);
  start();
  ASSERT_NE(pane()->streamHandle2(), nullptr) << pane()->lastErrorCode();
  EXPECT_TRUE(waitFor(delivered.pictures, 5));
  EXPECT_TRUE(waitFor(delivered.frames, 5));
  EXPECT_TRUE(waitFor(delivered.audio, 1));
  std::string text = ZQVmsSDK::queryStreamDiagnosisWithChannelInfo(channel_);
  EXPECT_TRUE(text.find("Kbps") != std::string::npos || text.find("Mbps") != std::string::npos)
      << text;
  // "inf" and "nan" are how a floating-point division by zero prints, so this catches a rate or
  // ratio worked out over nothing.
  EXPECT_EQ(text.find("inf"), std::string::npos);
  EXPECT_EQ(text.find("nan"), std::string::npos);
  ZQVmsSDK::stopLive(channel_, device_);
  // Read after stopLive has returned: if the count grew during the following 300 ms, the stream
  // would still be calling back after its stop.
  const int after = delivered.pictures.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(delivered.pictures.load(), after);
  // Nothing playing: no statistics.
  EXPECT_EQ(ZQVmsSDK::queryStreamDiagnosisWithChannelInfo(channel_), "");
}

TEST_F(VmsLive, Mp4RecordingOfThePlayingStream) {
  pane()->setLiveStreamType(1);
  start();
  ASSERT_NE(pane()->streamHandle2(), nullptr) << pane()->lastErrorCode();
  // Recording starts once pictures have come, so the stream is known to be decoding by then.
  ASSERT_TRUE(waitFor(delivered.pictures, 3));
  // mkdir fails on a folder that exists, so this also requires a documents folder without an
  // earlier Save in it.
  ASSERT_EQ(mkdir((QMTKFileUtil::documentsPath() + "/Save").c_str(), 0700), 0);
  ASSERT_TRUE(ZQVmsSDK::writeMp4WithStreamHandle(pane()->streamHandle2(), channel_, "t0"));
  const std::string file = channel_->mp4FileName();
  EXPECT_EQ(file, QMTKFileUtil::documentsPath() + "/Save/t0.mp4");
  // The target is fixed from the count at this moment: with 12 pictures so far it waits for 42,
  // which gives the file 30 more pictures.
  ASSERT_TRUE(waitFor(delivered.pictures, delivered.pictures.load() + 30));
  // The recording is closed while the stream is still open, since the handle it is named by goes
  // with stopLive.
  EXPECT_TRUE(ZQVmsSDK::closeMp4WithStreamHandle(pane()->streamHandle2()));
  ZQVmsSDK::stopLive(channel_, device_);
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_GT(st.st_size, 0);
  // No stream: nothing is written, the name is still kept.
  EXPECT_FALSE(ZQVmsSDK::writeMp4WithStreamHandle(nullptr, channel_, "t1"));
  EXPECT_EQ(channel_->mp4FileName(), QMTKFileUtil::documentsPath() + "/Save/t1.mp4");
}

// In the table a channel plays by URL when the device supports fast play, unless distribution is
// on and the channel allows it. Fast with status 1 and allowed gives the plain way; take away
// either the status or the permission and it is by URL again.
TEST_F(VmsLive, FastOrPlainByFastPlayAndDistribution) {
  struct Case {
    bool fast;
    int32_t distribute;
    bool allow;
    bool byUrl;
  } cases[] = {
      {false, 0, false, false}, {false, 1, true, false}, {true, 0, true, true},
      {true, 1, true, false},   {true, 1, false, true},  {true, 0, false, true},
  };
  auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
  // A channel's flag is read through its device.
  auto before = ZQDeviceInfoBean::environment();
  // A changed copy, so the other hooks stay as they were and `before` can be put back after the
  // loop. The new hook holds `this` and must not outlive the test.
  auto env = before;
  env.deviceInfoByDeviceId = [this](const std::string &id) {
    return id == device_->deviceId() ? device_ : nullptr;
  };
  ZQDeviceInfoBean::setEnvironment(env);
  // The hook finds the device by this id; without it the channel's distribution flag could not be
  // read through device_.
  channel_->setDeviceId(device_->deviceId());
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.fast) + "/" + std::to_string(c.distribute) + "/" +
                 std::to_string(c.allow));
    // Made anew in each round, so the counts below cover one play alone.
    LogLines log;
    device_->setIsSupportFastplay(c.fast);
    cloud->distributeStatus = c.distribute;
    device_->setCloudDeviceInfo(c.distribute != 0 ? cloud : nullptr);
    channel_->setAllowDistribution(c.allow);
    void *h = ZQVmsSDK::playUrlWithDeviceInfo(device_, channel_, 0, nullptr, onData);
    // A play that succeeds logs two lines with its tag, one at the start and one at the end; the
    // refused play after the loop leaves just the first.
    EXPECT_EQ(log.count("[VMS][FastLive]"), c.byUrl ? 2 : 0);
    EXPECT_EQ(log.count("[VMS][No Fast Live]"), c.byUrl ? 0 : 2);
    if (h) ZQVmsSDK::stopSwitchLive(channel_, device_, h);
  }
  ZQDeviceInfoBean::setEnvironment(before);
  // A URL the platform does not hand out: no stream and no end line.
  device_->setCloudDeviceInfo(nullptr);
  device_->setIsSupportFastplay(true);
  routeStreams({});
  LogLines log;
  EXPECT_EQ(ZQVmsSDK::playUrlWithDeviceInfo(device_, channel_, 0, nullptr, onData), nullptr);
  EXPECT_EQ(log.count("[EndLive]"), 0);
  EXPECT_EQ(log.count("[StartLive][streamType = 0][VMS][FastLive]"), 1);
}

TEST_F(VmsLive, SwitchOpensThePlayingStreamOnTheCurrentLogin) {
  // Type 2 is the platform's stream 1, which the next line makes playable, so the start does not
  // fall back and the switch has type 2 to repeat.
  pane()->setLiveStreamType(2);
  routeStreams({0, 1});
  start();
  void *old = pane()->streamHandle2();
  ASSERT_NE(old, nullptr);
  ASSERT_EQ(pane()->liveStreamTypePlaying(), 2);
  delivered.reset();
  EXPECT_TRUE(ZQVmsSDK::startSwitchLiveVMS(channel_, device_, onPicture, onFrame, onAudio, onData));
  void *fresh = pane()->copyStreamHandle2();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, old);
  EXPECT_EQ(pane()->switchLiveStreamType(), 2);
  EXPECT_TRUE(waitFor(delivered.pictures, 3));
  // The test does the caller's part of a switch: the new handle takes the pane's main place and
  // the copy is cleared, then the old stream is stopped by its own handle. Stopping it does not
  // touch the new one, which stopLive ends below.
  pane()->setStreamHandle2(fresh);
  pane()->setCopyStreamHandle2(nullptr);
  ZQVmsSDK::stopSwitchLive(channel_, device_, old);
  EXPECT_EQ(pane()->switchLiveStreamType(), 0);
  ZQVmsSDK::stopLive(channel_, device_);
  // A stream the platform refuses: no copy.
  routeStreams({});
  // stopLive has put the playing type back to 0, and a switch opens the type that is playing, so
  // one is set by hand to have something to ask for.
  pane()->setLiveStreamTypePlaying(1);
  EXPECT_FALSE(
      ZQVmsSDK::startSwitchLiveVMS(channel_, device_, onPicture, onFrame, onAudio, onData));
  EXPECT_EQ(pane()->copyStreamHandle2(), nullptr);
}

TEST_F(VmsLive, StartWithoutLoginGives103AndAsksNothing) {
  auto offline = std::make_shared<ZQDeviceInfoBean>();
  offline->setLocalDeviceInfo(std::make_shared<ZQLocalDeviceInfoBean>());
  offline->setDVRType(2);
  // Drops the requests of SetUp's login, so that the last check sees those of this test alone.
  clearLog();
  pane()->setLiveStreamType(1);
  ZQVmsSDK::startLiveWithChannlInfo(channel_, offline, onPicture, onFrame, onAudio, onData);
  EXPECT_EQ(pane()->lastErrorCode(), 103);
  EXPECT_EQ(pane()->loadingTimeOutCnt(), -1296);
  EXPECT_EQ(pane()->liveCurrentPercentage(), 0);
  ZQVmsSDK::startLiveWithChannlInfo(channel_, nullptr, onPicture, onFrame, onAudio, onData);
  EXPECT_EQ(pane()->lastErrorCode(), 103);
  EXPECT_TRUE(sim_.answeredUnder("/ZEZE/V1.0/Channels/").empty());
}

// Records each PTZ error notice with its code and the thread it came on, which lets a test tell a
// notice posted through the main queue from one posted directly. Both lists grow under one lock,
// so entry i of one belongs to entry i of the other.
class PtzNotices {
 public:
  PtzNotices() {
    token_ = platform::NotificationCenter::defaultCenter().addObserver(
        zqnotice::kEventPtzControlError, [this](const platform::Notification &n) {
          std::lock_guard<std::mutex> g(m);
          codes.push_back(static_cast<int32_t>(n.userInfo.value("lastErrorCode").asInt()));
          threads.push_back(std::this_thread::get_id());
        });
  }
  size_t size() {
    std::lock_guard<std::mutex> g(m);
    return codes.size();
  }
  std::mutex m;
  std::vector<int32_t> codes;
  std::vector<std::thread::id> threads;

 private:
  // Declared last, so it is the first member destroyed, before the lists and the mutex that the
  // observer uses.
  platform::ObserverToken token_;
};

TEST_F(VmsLive, FailedPtzPostsOneNoticeOnTheMainQueueAndLeavesThePaneAtZero) {
  PtzNotices notices;
  sim_.config(R"({"routes": {"PUT /ZEZE/V1.0/Channels/1/PTZ/PTZCtrl": )" + refusal(60001) + "}}");
  // A value the command is not expected to leave: reading 0 later proves that the command wrote
  // it.
  pane()->setLastErrorCode(9);
  ZQVmsSDK::ptzControl(channel_, device_, 1, 5);
  // The notice waits for the main queue, which runs on this thread here.
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return notices.size() >= 1; }, 30));
  // Runs whatever else is queued, so a second notice would be counted before the size is checked.
  platform::mainQueue()->drain();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices.codes[0], 0);
  EXPECT_EQ(notices.threads[0], std::this_thread::get_id());
  // Polls for up to 2 s (100 times 20 ms), as the pane's code may be set after the notice was
  // posted.
  for (int i = 0; i < 100 && pane()->lastErrorCode() != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(pane()->lastErrorCode(), 0);
  // One request in all: a refusal by status code is not tried again.
  EXPECT_EQ(sim_.requestsTo("/ZEZE/V1.0/Channels/1/PTZ/PTZCtrl").size(), 1u);

  // A command the platform takes: no notice.
  sim_.config(R"({"routes": {"PUT /ZEZE/V1.0/Channels/1/PTZ/PTZCtrl": null}})");
  pane()->setLastErrorCode(9);
  ZQVmsSDK::ptzControl(channel_, device_, 1, 5);
  for (int i = 0; i < 100 && pane()->lastErrorCode() != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Brings out a notice that might be waiting in the queue; the count below stays at the 1 from
  // the refused command.
  platform::mainQueue()->drain();
  EXPECT_EQ(pane()->lastErrorCode(), 0);
  EXPECT_EQ(notices.size(), 1u);
}

TEST_F(VmsLive, PresetsListGoToAndTheNoPresetsAnswer) {
  sim_.config(R"({"family_state": {"ptz": {"presets": {"1": [
    {"ID": 3, "Name": "Gate"}, {"ID": 9, "Name": "Yard"}]}}}})");
  std::vector<ZQChannelPTZInfo> list;
  ASSERT_TRUE(ZQVmsSDK::queryPTZinfoWithDeviceInfo(device_, channel_, list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].ID, 3);
  // The shown name is the preset's number, a space and its name: ID 3 and "Gate" make "3 Gate".
  EXPECT_EQ(list[0].ptzName, "3 Gate");
  EXPECT_EQ(list[1].ptzName, "9 Yard");
  // A channel without presets: the SDK says so with 205, not the "nothing
  // found" (11) that counts as an answer; a refused list is no answer
  // either.
  auto other = std::make_shared<ZQChannelInfoBean>();
  // Channel 2 has no entry in the presets configured above, which list channel 1 alone.
  other->channelDetailInfo()->setChannelIndex(2);
  std::vector<ZQChannelPTZInfo> none;
  EXPECT_FALSE(ZQVmsSDK::queryPTZinfoWithDeviceInfo(device_, other, none));
  sim_.config(R"({"routes": {"GET /ZEZE/V1.0/Channels/1/PTZ/Presets": )" + refusal(60001) + "}}");
  EXPECT_FALSE(ZQVmsSDK::queryPTZinfoWithDeviceInfo(device_, channel_, none));
  sim_.config(R"({"routes": {"GET /ZEZE/V1.0/Channels/1/PTZ/Presets": )" + refusal(11) + "}}");
  EXPECT_TRUE(ZQVmsSDK::queryPTZinfoWithDeviceInfo(device_, channel_, none));
  EXPECT_TRUE(none.empty());

  // Going to a preset: a refusal posts at once, on the calling thread.
  PtzNotices notices;
  ZQVmsSDK::ptzPreset(channel_, device_, 3);
  EXPECT_EQ(notices.size(), 0u);
  sim_.config(R"({"routes": {"PUT /ZEZE/V1.0/Channels/1/PTZ/Presets/3/Goto": )" + refusal(60001) +
              "}}");
  pane()->setLastErrorCode(9);
  ZQVmsSDK::ptzPreset(channel_, device_, 3);
  // The main queue has not been run since the call, so the notice can only have been posted within
  // it.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices.threads[0], std::this_thread::get_id());
  EXPECT_EQ(pane()->lastErrorCode(), 0);
}

TEST_F(VmsLive, TalkKeepsTheSharedHandleAfterItsStop) {
  testsupport::PeerProcess talk;
  const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_replay_server.py";
  // The talk server takes the platform login's account.
  ASSERT_TRUE(
      talk.start({"/usr/bin/python3", script, "--user", "operator", "--password", "op-Pass12"}));
  const int port = talk.waitPort();
  ASSERT_GT(port, 0);
  sim_.config(R"({"routes": {"GET /ZEZE/V1.0/Channels/1/Media/Talk": {"json": )" +
              envelope(R"({"URL": "rtsp://127.0.0.1:)" + std::to_string(port) + R"(/talk"})") +
              "}}}");
  ZQVmsSDK::startVoiceIntercomWithVMSDeviceInfo(device_, channel_, nullptr);
  void *handle = device_->talkHandle();
  if (!handle) {
    // The one refusal that is not a fault: no local port for the talk.
    ASSERT_EQ(device_->lastErrorCode(), 316);
    // Ends the test as passed where the machine has no port to give; TearDown still logs out.
    return;
  }
  EXPECT_EQ(device_->lastErrorCode(), 0);
  EXPECT_TRUE(device_->isOpenVoiceIntercom());
  EXPECT_EQ(ZQVmsSDK::sharedtalkHandle(), handle);
  ZQVmsSDK::stopVoiceIntercom(device_);
  EXPECT_EQ(device_->talkHandle(), nullptr);
  EXPECT_FALSE(device_->isOpenVoiceIntercom());
  // The stop clears the device's own handle but not the shared one. The value is compared here and
  // not used, as its talk has ended; the next start replaces it, with null when that talk is
  // refused.
  EXPECT_EQ(ZQVmsSDK::sharedtalkHandle(), handle);

  // A refused talk: the code, no handle, and the shared one follows it.
  sim_.config(R"({"routes": {"GET /ZEZE/V1.0/Channels/1/Media/Talk": {"status": 404}}})");
  ZQVmsSDK::startVoiceIntercomWithVMSDeviceInfo(device_, channel_, nullptr);
  EXPECT_NE(device_->lastErrorCode(), 0);
  EXPECT_EQ(device_->talkHandle(), nullptr);
  EXPECT_EQ(ZQVmsSDK::sharedtalkHandle(), nullptr);
}

TEST_F(VmsLive, FisheyeCommandsOnAnUnknownHandleLeaveTheSdkCode) {
  LogLines log;
  // Its address serves as a handle that is not null but was never given out by the SDK, so the
  // calls get past a null check and must be refused by the look-up.
  int bogus = 0;
  ZQVmsSDK::setFisheyeParamWithDeviceInfo(device_, &bogus, 1, 1);
  EXPECT_NE(device_->lastErrorCode(), 0);
  ZQVmsSDK::setFisheyeVideoCallBackWithDeviceInfo(device_, &bogus, 1);
  EXPECT_NE(device_->lastErrorCode(), 0);
  ZQVmsSDK::mouseMoveWithMode(2, device_, &bogus, {10.7, -3.2});
  EXPECT_NE(device_->lastErrorCode(), 0);
  // The device's error code is not cleared between the three calls, so these counts show that each
  // call failed and logged on its own.
  EXPECT_EQ(log.count("[vms]fisheye setParamModel errorcode:"), 1);
  EXPECT_EQ(log.count("[vms]fisheye callback errorcode:"), 1);
  EXPECT_EQ(log.count("[vms]fisheye Mouse move Mode:2 errorcode:"), 1);
}

}  // namespace
