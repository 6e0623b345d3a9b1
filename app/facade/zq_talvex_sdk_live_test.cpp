// ZQTalvexSDK's live streams on both logins over the real TALVEX_ stack:
// tools/zeze_sim.py plays the device, and a second one the platform of
// tools/zeze_sim_platform.json; both hand out mounts of tools/rtsp_server.py
// (Digest). What the two logins share runs as one table over both; what only
// one has has its own test. The decoding-memory budget is the real one, on a
// machine posing as 2 GB (a 983 MB ceiling).
#include "app/facade/zq_talvex_sdk_live.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
#include "app/facade/zq_talvex_sdk_config.h"
#include "app/facade/zq_talvex_sdk_platform.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/system/qmtk_file_util.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/log_lines_test_support.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/paths.h"
#include "player/rtmp/rtmp_test_support.h"
#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;
using platform_test::LogLines;
using zeze_app_test::platformScenario;
using ZQTalvexSDK::Login;

const char *nameOf(Login login) { return login == Login::Platform ? "platform" : "device"; }

// What the four callbacks saw, and the user pointer they were given.
struct Delivered {
  std::atomic<int> pictures{0}, frames{0}, audio{0}, data{0};
  std::atomic<void *> user{nullptr};
  void reset() {
    pictures = frames = audio = data = 0;
    user = nullptr;
  }
};
Delivered delivered;

void onPicture(void *, tagTALVEXPictureDataV30 *p, void *user) {
  if (p && p->dwPicWidth > 0) ++delivered.pictures;
  delivered.user = user;
}
void onFrame(void *, tagTALVEXParseVideoData *, void *) { ++delivered.frames; }
void onAudio(void *, tagTALVEXWaveData *, void *) { ++delivered.audio; }
void onData(void *, uint8_t *, int32_t length, int32_t, void *) {
  if (length > 0) ++delivered.data;
}

// Waits at most 20 s, so that a broken stream fails instead of hanging.
bool waitForCount(const std::atomic<int> &counter, int atLeast) {
  for (int i = 0; i < 200 && counter.load() < atLeast; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return counter.load() >= atLeast;
}

std::string envelope(const std::string &data) {
  return R"({"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK", "Data": )" +
         data + "}}";
}

std::string refusal(int status) {
  return R"({"json": {"Response": {"ResponseCode": 0, "StatusCode": )" + std::to_string(status) +
         R"(, "StatusString": "Failed", "Data": {}}}})";
}

class TalvexLive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  void SetUp() override {
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py";
    ASSERT_TRUE(rtsp_.start({"/usr/bin/python3", script, "--auth", "digest", "--user", "admin",
                             "--password", "admin123"}));
    rtspPort_ = rtsp_.waitPort();
    ASSERT_GT(rtspPort_, 0) << rtsp_.errors();
    ASSERT_TRUE(sim_.start());
    sim_.config(R"({"live_rsa": "refuse",)"
                R"("family_state":{"system":{"device_info":{"DeviceType":0},"channels":1}}})");
    ASSERT_TRUE(platformSim_.start());
    platformSim_.config(platformScenario());
    ZQPublicUtil::useStorage(&store_);
    platform::Paths::setAppHome(s_.folder.path());
    // A talk updates the app's device list, whose first use makes the app's
    // settings and database: in the scratch folder, not the user's.
    if (const char *home = std::getenv("APP_HOME")) appHome_ = home;
    setenv("APP_HOME", s_.folder.path().c_str(), 1);
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    ZQAppStorage::setPhysicalMemoryMB(2048);
    delivered.reset();
    device_ = loggedIn();
    ASSERT_NE(device_->userId1(), nullptr) << device_->lastErrorCode();
    platform_ = platformLoggedIn();
    ASSERT_NE(platform_->userId2(), nullptr) << platform_->lastErrorCode();
    channel_ = std::make_shared<ZQChannelInfoBean>();
    channel_->channelDetailInfo()->setChannelIndex(1);
    channel_->channelDetailInfo()->setChannelName("cam 1");
    // H.265 on every stream: main 425 MB, sub 125, third 69.
    channel_->channelDetailInfo()->setEncodeFormatInfoArray(
        {{1, 1, 3840, 2160}, {2, 1, 1920, 1080}, {3, 1, 1280, 720}});
    // The device's log starts after its login; the platform keeps the
    // login's session (a reset would make its next request a challenged one).
    clearLog(Login::Device);
    for (Login login : kLogins) routeStreams(login, {0});
  }
  void TearDown() override {
    if (device_) ZQTalvexSDK::logoutSDK3(device_);
    if (platform_) ZQTalvexSDK::logout(Login::Platform, platform_);
    ZQFacadeNeighbours::install({});
    ZQAppStorage::setPhysicalMemoryMB(0);
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    ZQPublicUtil::useStorage(nullptr);
    platform::Paths::setAppHome("");
    if (appHome_)
      setenv("APP_HOME", appHome_->c_str(), 1);
    else
      unsetenv("APP_HOME");
  }

  static constexpr Login kLogins[] = {Login::Device, Login::Platform};

  SimDevice &simOf(Login login) { return login == Login::Platform ? platformSim_ : sim_; }
  std::shared_ptr<ZQDeviceInfoBean> deviceOf(Login login) {
    return login == Login::Platform ? platform_ : device_;
  }
  void *loginOf(Login login) { return ZQTalvexSDK::loginHandle(*deviceOf(login), login); }

  // LiveStreamURL of each stream in `playable` names the server's H.264
  // mount; the others are refused.
  void routeStreams(Login login, const std::vector<int> &playable,
                    const std::string &pin = "admin123") {
    std::string routes;
    for (int s = 0; s < 4; ++s) {
      bool ok = std::find(playable.begin(), playable.end(), s) != playable.end();
      std::string reply =
          ok ? R"({"json": )" +
                   envelope(R"({"URL": "rtsp://127.0.0.1:)" + std::to_string(rtspPort_) +
                            R"(/h264", "LoginName": "admin", "PIN": ")" + pin + R"("})") +
                   "}"
             : R"({"status": 404, "body": "no such stream\n"})";
      if (!routes.empty()) routes += ",";
      routes += R"("GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/)" + std::to_string(s) +
                R"(/LiveStreamURL": )" + reply;
    }
    simOf(login).config(R"({"live_rsa": "refuse", "routes": {)" + routes + "}}");
  }
  void routeStreams(const std::vector<int> &playable, const std::string &pin = "admin123") {
    routeStreams(Login::Device, playable, pin);
  }
  // The simulator forgets what it was asked (and the platform's scenario is
  // played again).
  void clearLog(Login login) {
    simOf(login).reset();
    if (login == Login::Platform) platformSim_.config(platformScenario());
  }
  std::shared_ptr<ZQDeviceInfoBean> loggedIn() {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto l = std::make_shared<ZQLocalDeviceInfoBean>();
    l->ip = "127.0.0.1";
    l->port = sim_.port;
    l->deviceUserName = "admin";
    l->password = "admin123";
    l->sdkTypeProtocol = "SDK3";
    l->deviceName = "sim camera";
    d->setLocalDeviceInfo(l);
    d->setIsSupportZEZE(true);
    ZQTalvexSDK::localLoginSDK3(d);
    return d;
  }
  std::shared_ptr<ZQDeviceInfoBean> platformLoggedIn() {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto l = std::make_shared<ZQLocalDeviceInfoBean>();
    l->ip = "127.0.0.1";
    l->port = platformSim_.port;
    l->deviceUserName = "operator";
    l->password = "op-Pass12";
    l->deviceName = "platform";
    l->rowid = 77;
    d->setLocalDeviceInfo(l);
    ZQTalvexSDK::localLoginVMS(d);
    return d;
  }
  // The streams asked for, in order, one entry per run of the same stream.
  std::vector<int> streamsAsked(Login login = Login::Device) {
    std::vector<int> out;
    const std::string prefix = "/ZEZE/V1.0/Channels/1/Media/Video/Streams/";
    for (const auto &r : simOf(login).answeredUnder(prefix)) {
      if (r.method != "GET" || r.path.find("/LiveStreamURL") == std::string::npos) continue;
      int s = std::stoi(r.path.substr(prefix.size()));
      if (out.empty() || out.back() != s) out.push_back(s);
    }
    return out;
  }
  // How many times the device was asked for a stream's address.
  int urlRequests() {
    int n = 0;
    for (const auto &r : sim_.answeredUnder("/ZEZE/V1.0/Channels/1/Media/Video/Streams/"))
      n += r.method == "GET" && r.path.find("/LiveStreamURL") != std::string::npos;
    return n;
  }
  void start(Login login = Login::Device) {
    ZQTalvexSDK::startLiveWithChannlInfo(channel_, deviceOf(login), onPicture, onFrame, onAudio,
                                         onData, login);
  }
  void stop(Login login = Login::Device) {
    ZQTalvexSDK::stopLive(login, channel_, deviceOf(login));
  }
  std::shared_ptr<ZQPreviewInfoBean> pane() { return channel_->previewInfoBean(); }
  // The pane's live handle of the login.
  void *playing(Login login) {
    return login == Login::Platform ? pane()->streamHandle2() : pane()->streamHandle1();
  }
  void setPlaying(Login login, void *handle) {
    if (login == Login::Platform)
      pane()->setStreamHandle2(handle);
    else
      pane()->setStreamHandle1(handle);
  }
  // The budget's total, and the reservation each stream's format holds.
  int32_t reserved() {
    std::lock_guard<std::mutex> hold(store_.H265MemoryLock);
    return store_.usedMemoryForH265Stream;
  }
  std::vector<int64_t> marks() {
    std::vector<int64_t> out;
    for (const auto &f : channel_->channelDetailInfo()->encodeFormatInfoArray())
      out.push_back(f.hasUesdMemmory);
    return out;
  }

  ScratchStorage s_;
  ZQAppStorage store_{*s_.defaults};
  std::optional<std::string> appHome_;
  testsupport::PeerProcess rtsp_;
  int rtspPort_ = 0;
  SimDevice sim_;
  SimDevice platformSim_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::shared_ptr<ZQDeviceInfoBean> platform_;
  std::shared_ptr<ZQChannelInfoBean> channel_;
};

// ---- what both logins do ------------------------------------------------------

// The device's streams are weighed against the budget, each failed one
// given back before the next is tried; a platform's hold nothing.
TEST_F(TalvexLive, StartFallsBackToLowerStreams) {
  struct Case {
    Login login;
    int chosen;
    std::vector<int> playable;
    std::vector<int> asked;  // 0-based, in order
    int playing;
    std::vector<int64_t> held;  // while playing: only the playing stream's MB
  } cases[] = {
      {Login::Device, 3, {0}, {2, 1, 0}, 1, {425, 0, 0}},
      {Login::Device, 3, {1}, {2, 1}, 2, {0, 125, 0}},
      {Login::Device, 2, {1}, {1}, 2, {0, 125, 0}},
      {Login::Device, 1, {}, {0}, 0, {0, 0, 0}},
      {Login::Platform, 3, {0, 1}, {2, 1}, 2, {0, 0, 0}},
      {Login::Platform, 4, {0}, {3, 2, 1, 0}, 1, {0, 0, 0}},
      {Login::Platform, 2, {1}, {1}, 2, {0, 0, 0}},
      {Login::Platform, 1, {}, {0}, 0, {0, 0, 0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(nameOf(c.login)) + " " + std::to_string(c.chosen));
    clearLog(c.login);
    routeStreams(c.login, c.playable);
    pane()->setLiveStreamType(c.chosen);
    start(c.login);
    EXPECT_EQ(streamsAsked(c.login), c.asked);
    EXPECT_EQ(pane()->liveStreamTypePlaying(), c.playing);
    EXPECT_EQ(marks(), c.held);
    EXPECT_EQ(reserved(), c.held[0] + c.held[1] + c.held[2]);
    if (c.playing) {
      EXPECT_NE(playing(c.login), nullptr);
      EXPECT_EQ(pane()->lastErrorCode(), 0);
      EXPECT_EQ(pane()->liveCurrentPercentage(), 41);
      stop(c.login);
      EXPECT_EQ(playing(c.login), nullptr);
      EXPECT_EQ(pane()->liveStreamTypePlaying(), 0);
      EXPECT_EQ(reserved(), 0);
      EXPECT_EQ(marks(), (std::vector<int64_t>{0, 0, 0}));
    } else {
      EXPECT_EQ(playing(c.login), nullptr);
      EXPECT_NE(pane()->lastErrorCode(), 0);
      EXPECT_NE(pane()->lastErrorCode(), 105);
      EXPECT_EQ(pane()->liveCurrentPercentage(), 19);
    }
  }
}

// The camera's RTSP server refuses the credentials handed out, the same for
// every stream: the lower streams are not asked for and the pane keeps the
// refusal's code; the device hears the one start's one request for the
// stream's address.
TEST_F(TalvexLive, StreamCredentialsRefusedEndTheStartAtTheFirstStream) {
  for (Login login : kLogins) {
    SCOPED_TRACE(nameOf(login));
    clearLog(login);
    routeStreams(login, {0, 1, 2}, "not-the-stream-password");
    pane()->setLiveStreamType(3);
    start(login);
    EXPECT_EQ(streamsAsked(login), std::vector<int>{2});
    if (login == Login::Device) {
      EXPECT_EQ(urlRequests(), 1);
    }
    EXPECT_EQ(playing(login), nullptr);
    EXPECT_EQ(pane()->lastErrorCode(), 11201);
    EXPECT_EQ(reserved(), 0);
  }
}

TEST_F(TalvexLive, StartWithoutLoginGives103AndAsksNothing) {
  for (Login login : kLogins) {
    SCOPED_TRACE(nameOf(login));
    auto offline = std::make_shared<ZQDeviceInfoBean>();
    offline->setLocalDeviceInfo(std::make_shared<ZQLocalDeviceInfoBean>());
    if (login == Login::Platform) offline->setDVRType(2);
    clearLog(login);
    pane()->setLiveStreamType(1);
    ZQTalvexSDK::startLiveWithChannlInfo(channel_, offline, onPicture, onFrame, onAudio, onData,
                                         login);
    EXPECT_EQ(pane()->lastErrorCode(), 103);
    EXPECT_EQ(pane()->loadingTimeOutCnt(), -1296);
    EXPECT_EQ(pane()->liveCurrentPercentage(), 0);
    EXPECT_EQ(reserved(), 0);
    pane()->setLastErrorCode(0);
    ZQTalvexSDK::startLiveWithChannlInfo(channel_, nullptr, onPicture, onFrame, onAudio, onData,
                                         login);
    EXPECT_EQ(pane()->lastErrorCode(), 103);
    EXPECT_TRUE(simOf(login).answeredUnder("/ZEZE/V1.0/Channels/").empty());
  }
}

// Pictures reach the video callback, frames the recording one, and sound
// once it is opened (before, a second of pictures brings no audio: the
// player decodes none for a stream nobody hears); a running stream reports
// its bit rate, a stopped one nothing. On the device login the raw data
// comes too and every callback gets the login as user pointer; the SDK's
// start asks the device for the address and the app asks nothing of its
// own beside it.
TEST_F(TalvexLive, CallbacksGetThePlayingStream) {
  for (Login login : kLogins) {
    SCOPED_TRACE(nameOf(login));
    const bool onDevice = login == Login::Device;
    clearLog(login);
    routeStreams(login, {0});
    delivered.reset();
    pane()->setLiveStreamType(1);
    start(login);
    ASSERT_NE(playing(login), nullptr) << pane()->lastErrorCode();
    if (onDevice) {
      EXPECT_EQ(urlRequests(), 1);
    }
    EXPECT_TRUE(waitForCount(delivered.pictures, 25));
    EXPECT_TRUE(waitForCount(delivered.frames, 5));
    EXPECT_EQ(delivered.audio.load(), 0);
    EXPECT_TRUE(ZQTalvexSDK::setLiveSound(playing(login), true, login));
    EXPECT_TRUE(waitForCount(delivered.audio, 1));
    if (onDevice) {
      EXPECT_TRUE(waitForCount(delivered.data, 5));
      EXPECT_EQ(delivered.user.load(), device_->userId1());
    }
    std::string text = ZQTalvexSDK::queryStreamDiagnosisWithChannelInfo(login, channel_);
    EXPECT_TRUE(text.find("Kbps") != std::string::npos || text.find("Mbps") != std::string::npos)
        << text;
    EXPECT_EQ(text.find("inf"), std::string::npos);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    // The same of the stream's own handle.
    EXPECT_NE(ZQTalvexSDK::queryStreamDiagnosisWithDeviceSDK3(playing(login), login), "");
    if (onDevice) {
      // A key frame of the playing (main) stream; the SDK numbers a
      // camera's channel itself.
      EXPECT_TRUE(ZQTalvexSDK::forceIFrameSDK3(channel_, device_));
      EXPECT_EQ(device_->lastErrorCode(), 0);
      int keyFrames = 0;
      for (const auto &r : sim_.answeredUnder("/ZEZE/V1.0/Channels/"))
        keyFrames += r.path.find("/Media/Video/Streams/0/RequestKeyFrame") != std::string::npos;
      EXPECT_EQ(keyFrames, 1);
    }
    stop(login);
    const int after = delivered.pictures.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(delivered.pictures.load(), after);
    // Nothing playing: no statistics.
    EXPECT_EQ(ZQTalvexSDK::queryStreamDiagnosisWithChannelInfo(login, channel_), "");
  }
}

// The switch opens the playing stream again on the login the device moves
// to (the controller's pending one on the device, the record's current one
// on the platform), its pictures flow, and the old stream stops; a stream
// the new login is refused gives no copy.
TEST_F(TalvexLive, SwitchOpensThePlayingStreamOnTheNewLogin) {
  struct Case {
    Login login;
    int chosen;
    std::vector<int> playable;
  } cases[] = {{Login::Device, 1, {0}}, {Login::Platform, 2, {0, 1}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(nameOf(c.login));
    routeStreams(c.login, c.playable);
    pane()->setLiveStreamType(c.chosen);
    start(c.login);
    void *old = playing(c.login);
    ASSERT_NE(old, nullptr) << pane()->lastErrorCode();
    ASSERT_EQ(pane()->liveStreamTypePlaying(), c.chosen);
    std::shared_ptr<ZQDeviceInfoBean> moved;
    if (c.login == Login::Device) {
      // The device's connection moved to a new login.
      moved = loggedIn();
      ASSERT_NE(moved->userId1(), nullptr);
      ZQSdk3LoginCBInfo info;
      info.lpUserID = moved->userId1();
      device_->setPstLoginCBInfoSDK3(info);
    }
    delivered.reset();
    EXPECT_TRUE(ZQTalvexSDK::startSwitchLive(c.login, channel_, deviceOf(c.login), onPicture,
                                             onFrame, onAudio, onData));
    void *fresh = pane()->copyStreamHandle2();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(pane()->switchLiveStreamType(), c.chosen);
    EXPECT_TRUE(waitForCount(delivered.pictures, 3));
    if (moved) {
      EXPECT_EQ(delivered.user.load(), moved->userId1());
    }
    // The live view model swaps the handles and stops the old stream.
    setPlaying(c.login, fresh);
    pane()->setCopyStreamHandle2(nullptr);
    ZQTalvexSDK::stopSwitchLive(channel_, deviceOf(c.login), old, c.login);
    EXPECT_EQ(pane()->switchLiveStreamType(), 0);
    stop(c.login);
    // A stream the new login is refused: no copy.
    routeStreams(c.login, {});
    pane()->setLiveStreamTypePlaying(1);
    EXPECT_FALSE(ZQTalvexSDK::startSwitchLive(c.login, channel_, deviceOf(c.login), onPicture,
                                              onFrame, onAudio, onData));
    EXPECT_EQ(pane()->copyStreamHandle2(), nullptr);
    if (moved) {
      device_->setPstLoginCBInfoSDK3({});
      ZQTalvexSDK::logoutSDK3(moved);
    }
  }
}

// The recording of the playing stream is a file ffprobe reads; a hybrid
// recorder's name ends in "_hnvr". Without a stream nothing is written and
// the name is still kept.
TEST_F(TalvexLive, Mp4RecordingOfThePlayingStreamFfprobeReads) {
  struct Case {
    Login login;
    const char *time;
    bool hnvr;
    const char *file;
  } cases[] = {
      {Login::Device, "2026-12-28 04-00-00", true, "/Save/2026-12-28 04-00-00_hnvr.mp4"},
      {Login::Platform, "t0", false, "/Save/t0.mp4"},
  };
  ASSERT_EQ(mkdir((QMTKFileUtil::documentsPath() + "/Save").c_str(), 0700), 0);
  for (const auto &c : cases) {
    SCOPED_TRACE(nameOf(c.login));
    routeStreams(c.login, {0});
    delivered.reset();
    pane()->setLiveStreamType(1);
    start(c.login);
    ASSERT_NE(playing(c.login), nullptr) << pane()->lastErrorCode();
    ASSERT_TRUE(waitForCount(delivered.pictures, 3));
    ASSERT_TRUE(ZQTalvexSDK::writeMp4WithStreamHandle(playing(c.login), channel_, c.time, c.hnvr));
    const std::string file = channel_->mp4FileName();
    EXPECT_EQ(file, QMTKFileUtil::documentsPath() + c.file);
    // Some seconds of stream, counted in pictures (15 a second).
    ASSERT_TRUE(waitForCount(delivered.pictures, delivered.pictures.load() + 45));
    EXPECT_TRUE(ZQTalvexSDK::closeMp4WithStreamHandle(playing(c.login)));
    stop(c.login);
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_GT(st.st_size, 0);
    std::string codecs;
    EXPECT_EQ(testsupport::runToEnd({"/usr/bin/ffprobe", "-v", "error", "-show_entries",
                                     "stream=codec_name", "-of", "csv=p=0", file},
                                    std::chrono::seconds(60), &codecs),
              0);
    EXPECT_NE(codecs.find("h264"), std::string::npos) << codecs;
    // Without the flag the name is the time text alone.
    EXPECT_FALSE(ZQTalvexSDK::writeMp4WithStreamHandle(nullptr, channel_, "t1", false));
    EXPECT_EQ(channel_->mp4FileName(), QMTKFileUtil::documentsPath() + "/Save/t1.mp4");
  }
}

// A talk starts on the login's channel (a camera's on the device's own
// number of it), stops, and leaves the login's shared handle where the
// start put it; a refused talk leaves the SDK's code, no handle and no
// shared one; without a login nothing is asked.
TEST_F(TalvexLive, TalkStartsStopsAndIsRefused) {
  struct Case {
    Login login;
    const char *user, *password;
    const char *asked;  // where the simulator is asked for the talk
  } cases[] = {
      {Login::Device, "admin", "admin123", "/ZEZE/V1.0/Channels/0/Media/Talk"},
      // The talk server takes the platform login's account.
      {Login::Platform, "operator", "op-Pass12", "/ZEZE/V1.0/Channels/1/Media/Talk"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(nameOf(c.login));
    auto device = deviceOf(c.login);
    testsupport::PeerProcess talk;
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_replay_server.py";
    ASSERT_TRUE(
        talk.start({"/usr/bin/python3", script, "--user", c.user, "--password", c.password}));
    const int port = talk.waitPort();
    ASSERT_GT(port, 0);
    const std::string talkRoute =
        R"({"json": )" +
        envelope(R"({"URL": "rtsp://127.0.0.1:)" + std::to_string(port) + R"(/talk"})") + "}";
    simOf(c.login).config(R"({"routes": {"GET /ZEZE/V1.0/Channels/0/Media/Talk": )" + talkRoute +
                          R"(, "GET /ZEZE/V1.0/Channels/1/Media/Talk": )" + talkRoute + "}}");
    ZQTalvexSDK::startVoiceIntercomWithDeviceInfo(
        device, c.login == Login::Platform ? channel_ : nullptr, nullptr, c.login);
    void *handle = device->talkHandle();
    if (handle) {
      EXPECT_EQ(device->lastErrorCode(), 0);
      EXPECT_TRUE(device->isOpenVoiceIntercom());
      EXPECT_EQ(ZQTalvexSDK::sharedtalkHandle(c.login), handle);
      EXPECT_FALSE(simOf(c.login).answeredUnder(c.asked).empty());
      ZQTalvexSDK::stopVoiceIntercom(device);
      EXPECT_EQ(device->talkHandle(), nullptr);
      EXPECT_FALSE(device->isOpenVoiceIntercom());
      EXPECT_EQ(device->lastErrorCode(), 0);
      EXPECT_EQ(ZQTalvexSDK::sharedtalkHandle(c.login), handle);
    } else {
      // The one refusal that is not a fault: no local port for the talk.
      ASSERT_EQ(device->lastErrorCode(), 316);
      EXPECT_FALSE(device->isOpenVoiceIntercom());
    }

    simOf(c.login).config(R"({"routes": {"GET /ZEZE/V1.0/Channels/0/Media/Talk": {"status": 404},)"
                          R"("GET /ZEZE/V1.0/Channels/1/Media/Talk": {"status": 404}}})");
    ZQTalvexSDK::startVoiceIntercomWithDeviceInfo(device, channel_, nullptr, c.login);
    EXPECT_NE(device->lastErrorCode(), 0);
    EXPECT_EQ(device->talkHandle(), nullptr);
    EXPECT_FALSE(device->isOpenVoiceIntercom());
    EXPECT_EQ(ZQTalvexSDK::sharedtalkHandle(c.login), nullptr);
    auto offline = std::make_shared<ZQDeviceInfoBean>();
    ZQTalvexSDK::startVoiceIntercomWithDeviceInfo(offline, channel_, nullptr, c.login);
    EXPECT_EQ(offline->lastErrorCode(), -1);
  }
}

TEST_F(TalvexLive, FisheyeCommandsOnAnUnknownHandleLeaveTheSdkCode) {
  struct Case {
    Login login;
    const char *param, *callback, *mouse2, *mouse0;
  } cases[] = {
      {Login::Device, "[SDK3]:TALVEX_SetPtzAndFixMode failed,lastErrorCode : ",
       "[SDK3]:TALVEX_SetVideoCallBackMode failed,lastErrorCode : ",
       "[SDK3]:TALVEX_SetMouseMoveMode failed,lastErrorCode : ",
       "[SDK3]:TALVEX_SetMouseMoveMode failed,lastErrorCode : "},
      {Login::Platform, "[vms]fisheye setParamModel errorcode:", "[vms]fisheye callback errorcode:",
       "[vms]fisheye Mouse move Mode:2 errorcode:", "[vms]fisheye Mouse move Mode:0 errorcode:"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(nameOf(c.login));
    auto device = deviceOf(c.login);
    LogLines log;
    int bogus = 0;
    ZQTalvexSDK::setFisheyeParamWithDeviceInfo(device, &bogus, 1, 1, c.login);
    EXPECT_NE(device->lastErrorCode(), 0);
    device->setLastErrorCode(0);
    ZQTalvexSDK::setFisheyeVideoCallBackWithDeviceInfo(device, &bogus, 1, c.login);
    EXPECT_NE(device->lastErrorCode(), 0);
    device->setLastErrorCode(0);
    ZQTalvexSDK::mouseMoveWithMode(2, device, &bogus, {10.7, -3.2}, c.login);
    EXPECT_NE(device->lastErrorCode(), 0);
    device->setLastErrorCode(0);
    ZQTalvexSDK::mouseMoveWithMode(0, device, &bogus, {1e12, -3.5}, c.login);
    EXPECT_NE(device->lastErrorCode(), 0);
    EXPECT_EQ(log.count(c.param), 1u);
    EXPECT_EQ(log.count(c.callback), 1u);
    const bool oneLine = std::string(c.mouse2) == c.mouse0;
    EXPECT_EQ(log.count(c.mouse2), oneLine ? 2u : 1u);
    EXPECT_EQ(log.count(c.mouse0), oneLine ? 2u : 1u);
  }
}

// ---- the device login's own -------------------------------------------------

// A device with fast play gets the address it handed out opened in one
// request; tools/fake_rtsp_device.py speaks that start and logs it (its
// stream is not decodable, so playing shows as raw stream data).
TEST_F(TalvexLive, FastPlayDeviceOpensTheUrlItHandedOut) {
  char dir[] = "/tmp/talvex_fast_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string log = std::string(dir) + "/requests.log";
  testsupport::PeerProcess fake;
  const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/fake_rtsp_device.py";
  ASSERT_TRUE(fake.start(
      {"/usr/bin/python3", script, "--user", "admin", "--password", "admin123", "--log", log}));
  const int port = fake.waitPort();
  ASSERT_GT(port, 0) << fake.errors();
  sim_.config(R"({"routes": {"GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/0/LiveStreamURL": )"
              R"({"json": )" +
              envelope(R"({"URL": "rtsp://127.0.0.1:)" + std::to_string(port) +
                       R"(/live", "LoginName": "admin", "PIN": "admin123"})") +
              "}}}");
  device_->setIsSupportFastplay(true);
  pane()->setLiveStreamType(1);
  start();
  ASSERT_NE(pane()->streamHandle1(), nullptr) << pane()->lastErrorCode();
  EXPECT_EQ(pane()->liveStreamTypePlaying(), 1);
  // The app's request for the address is the start's only one.
  EXPECT_EQ(urlRequests(), 1);
  EXPECT_TRUE(waitForCount(delivered.data, 3));
  ZQTalvexSDK::stopLiveSDK3(channel_, device_);
  std::string requests;
  if (FILE *f = std::fopen(log.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) requests.append(buf, n);
    std::fclose(f);
  }
  EXPECT_NE(requests.find("FASTPLAY rtsp://127.0.0.1:" + std::to_string(port) + "/live"),
            std::string::npos)
      << requests;
  EXPECT_EQ(requests.find("DESCRIBE "), std::string::npos) << requests;
  std::remove(log.c_str());
  rmdir(dir);
}

// Past the 983 MB ceiling an H.265 start is refused before any request: the
// sub stream's 125 MB on 673 reserved reach the ceiling with the headroom.
TEST_F(TalvexLive, BudgetRefusalSendsNoStreamRequestAndKeeps105) {
  {
    std::lock_guard<std::mutex> hold(store_.H265MemoryLock);
    store_.usedMemoryForH265Stream = 983 - 185 - 125;
  }
  pane()->setLiveStreamType(2);
  start();
  EXPECT_EQ(pane()->lastErrorCode(), 105);
  EXPECT_EQ(pane()->streamHandle1(), nullptr);
  EXPECT_TRUE(streamsAsked().empty());
  EXPECT_TRUE(sim_.requestsTo("/ZEZE/V1.0/Channels/1/Media/Video/Streams/1/LiveStreamURL").empty());
  EXPECT_EQ(reserved(), 673);
  EXPECT_EQ(marks(), (std::vector<int64_t>{0, 0, 0}));
  for (int32_t later : {102, 11202, 7, 0}) {
    ZQTalvexSDK::liveErrorCodeToCellLiveWithDevceInfo(device_, channel_, later);
    EXPECT_EQ(pane()->lastErrorCode(), 105) << later;
  }
}

TEST_F(TalvexLive, ErrorToPaneRules) {
  auto offline = std::make_shared<ZQDeviceInfoBean>();
  offline->setLocalDeviceInfo(std::make_shared<ZQLocalDeviceInfoBean>());
  auto demo = std::make_shared<ZQDeviceInfoBean>();
  auto demoRow = std::make_shared<ZQLocalDeviceInfoBean>();
  demoRow->isDemo = true;
  demo->setLocalDeviceInfo(demoRow);
  struct Case {
    const char *what;
    std::shared_ptr<ZQDeviceInfoBean> device;
    int32_t before, code, after;
  } cases[] = {
      {"budget kept", offline, 105, 33, 105}, {"zero changes nothing", offline, 9, 0, 9},
      {"102 offline", offline, 0, 102, 151},  {"102 online (demo)", demo, 0, 102, 102},
      {"11202 demo", demo, 9, 11202, 0},      {"11202 other", offline, 0, 11202, 11202},
      {"as it is", offline, 0, 33, 33},
  };
  for (const auto &c : cases) {
    pane()->setLastErrorCode(c.before);
    ZQTalvexSDK::liveErrorCodeToCellLiveWithDevceInfo(c.device, channel_, c.code);
    EXPECT_EQ(pane()->lastErrorCode(), c.after) << c.what;
  }
}

TEST_F(TalvexLive, DemoCdnChannelPlaysThroughTheCloudLiveCallOnly) {
  // The demo's CDN: a private nginx RTMP server playing an FLV file.
  char vod[] = "/tmp/talvex_cdn_XXXXXX";
  ASSERT_NE(mkdtemp(vod), nullptr);
  ASSERT_EQ(rtmp_test::MakeAvFlv(std::string(vod) + "/av.flv"), 0);
  rtmp_test::Nginx cdn;
  ASSERT_TRUE(cdn.Start(vod));
  auto demo = loggedIn();
  ASSERT_NE(demo->userId1(), nullptr);
  auto row = demo->localDeviceInfo();
  row->isDemo = true;
  row->isDemoSuppurtCdn = true;
  channel_->channelDetailInfo()->setDemoChannelurl(cdn.Url("vod", "av.flv"));
  sim_.reset();
  routeStreams({0});
  ZQTalvexSDK::startLiveWithCdnDemo(channel_, demo, onPicture, onFrame, onAudio, onData);
  ASSERT_NE(pane()->streamHandle1(), nullptr) << pane()->lastErrorCode();
  EXPECT_EQ(pane()->liveStreamTypePlaying(), 2);
  EXPECT_EQ(pane()->liveCurrentPercentage(), 41);
  EXPECT_TRUE(waitForCount(delivered.pictures, 3));
  EXPECT_TRUE(streamsAsked().empty());
  EXPECT_EQ(reserved(), 0);
  // The demo device's stop gives nothing back, whatever the channel holds.
  channel_->channelDetailInfo()->editEncodeFormats(
      [](std::vector<ZQEncodeFormatBean> &f) { f[1].hasUesdMemmory = 125; });
  {
    std::lock_guard<std::mutex> hold(store_.H265MemoryLock);
    store_.usedMemoryForH265Stream = 125;
  }
  ZQTalvexSDK::stopLiveSDK3(channel_, demo);
  EXPECT_EQ(reserved(), 125);
  ZQTalvexSDK::logoutSDK3(demo);

  // Without network the pane says so and nothing is opened.
  platform::Reachability::setStatus(0);
  ZQTalvexSDK::startLiveWithCdnDemo(channel_, demo, onPicture, onFrame, onAudio, onData);
  platform::Reachability::setStatus(-1);
  EXPECT_EQ(pane()->lastErrorCode(), 101200);
  EXPECT_EQ(pane()->loadingTimeOutCnt(), -1296);
  EXPECT_EQ(pane()->streamHandle1(), nullptr);
  cdn.Stop();
  std::filesystem::remove_all(vod);
}

TEST_F(TalvexLive, StatisticsTexts) {
  struct Case {
    int32_t bitRate, received, lost;
    const char *text;
  } cases[] = {
      {51200, 100, 0, "50.0Kbps"},
      {512 * 1024, 200, 5, "512Kbps 2.5%"},
      {1536 * 1024, 10, 1, "1.50Mbps 10.0%"},
      {51200, 0, 0, "50.0Kbps"},
      // Nothing received yet: the loss share has no meaning.
      {51200, 0, 3, "50.0Kbps"},
      {0, 0, 0, "0.0Kbps"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ZQTalvexSDK::streamDiagnosisText(c.bitRate, c.received, c.lost), c.text)
        << c.bitRate << "/" << c.received << "/" << c.lost;
  // A handle the SDK does not know: the query fails and the text is empty.
  int bogus = 0;
  EXPECT_EQ(ZQTalvexSDK::queryStreamDiagnosisWithDeviceSDK3(&bogus), "");
}

// ---- the platform login's own -----------------------------------------------

TEST_F(TalvexLive, PlatformFastOrPlainByFastPlayAndDistribution) {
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
  auto env = before;
  env.deviceInfoByDeviceId = [this](const std::string &id) {
    return id == platform_->deviceId() ? platform_ : nullptr;
  };
  ZQDeviceInfoBean::setEnvironment(env);
  channel_->setDeviceId(platform_->deviceId());
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.fast) + "/" + std::to_string(c.distribute) + "/" +
                 std::to_string(c.allow));
    LogLines log;
    platform_->setIsSupportFastplay(c.fast);
    cloud->distributeStatus = c.distribute;
    platform_->setCloudDeviceInfo(c.distribute != 0 ? cloud : nullptr);
    channel_->setAllowDistribution(c.allow);
    void *h = ZQTalvexSDK::playUrlWithDeviceInfo(platform_, channel_, 0, nullptr, Login::Platform,
                                                 onData);
    EXPECT_EQ(log.count("[VMS][FastLive]"), c.byUrl ? 2u : 0u);
    EXPECT_EQ(log.count("[VMS][No Fast Live]"), c.byUrl ? 0u : 2u);
    if (h) ZQTalvexSDK::stopSwitchLive(channel_, platform_, h, Login::Platform);
  }
  ZQDeviceInfoBean::setEnvironment(before);
  // A URL the platform does not hand out: no stream and no end line.
  platform_->setCloudDeviceInfo(nullptr);
  platform_->setIsSupportFastplay(true);
  routeStreams(Login::Platform, {});
  LogLines log;
  EXPECT_EQ(
      ZQTalvexSDK::playUrlWithDeviceInfo(platform_, channel_, 0, nullptr, Login::Platform, onData),
      nullptr);
  EXPECT_EQ(log.count("[EndLive]"), 0u);
  EXPECT_EQ(log.count("[StartLive][streamType = 0][VMS][FastLive]"), 1u);
}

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
  platform::ObserverToken token_;
};

TEST_F(TalvexLive, PlatformFailedPtzPostsOneNoticeOnTheMainQueueAndLeavesThePaneAtZero) {
  PtzNotices notices;
  platformSim_.config(R"({"routes": {"PUT /ZEZE/V1.0/Channels/1/PTZ/PTZCtrl": )" + refusal(60001) +
                      "}}");
  pane()->setLastErrorCode(9);
  ZQTalvexSDK::ptzControl(Login::Platform, channel_, platform_, 1, 5);
  // The notice waits for the main queue, which runs on this thread here.
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return notices.size() >= 1; }, 30));
  platform::mainQueue()->drain();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices.codes[0], 0);
  EXPECT_EQ(notices.threads[0], std::this_thread::get_id());
  for (int i = 0; i < 100 && pane()->lastErrorCode() != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(pane()->lastErrorCode(), 0);
  EXPECT_EQ(platformSim_.requestsTo("/ZEZE/V1.0/Channels/1/PTZ/PTZCtrl").size(), 1u);

  // A command the platform takes: no notice.
  platformSim_.config(R"({"routes": {"PUT /ZEZE/V1.0/Channels/1/PTZ/PTZCtrl": null}})");
  pane()->setLastErrorCode(9);
  ZQTalvexSDK::ptzControl(Login::Platform, channel_, platform_, 1, 5);
  for (int i = 0; i < 100 && pane()->lastErrorCode() != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  platform::mainQueue()->drain();
  EXPECT_EQ(pane()->lastErrorCode(), 0);
  EXPECT_EQ(notices.size(), 1u);
}

TEST_F(TalvexLive, PlatformPresetsListGoToAndTheNoPresetsAnswer) {
  platformSim_.config(R"({"family_state": {"ptz": {"presets": {"1": [
    {"ID": 3, "Name": "Gate"}, {"ID": 9, "Name": "Yard"}]}}}})");
  std::vector<ZQChannelPTZInfo> list;
  ASSERT_TRUE(ZQTalvexSDK::queryPTZinfoWithDeviceInfo(Login::Platform, platform_, channel_, list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].ID, 3);
  EXPECT_EQ(list[0].ptzName, "3 Gate");
  EXPECT_EQ(list[1].ptzName, "9 Yard");
  // A channel without presets: the SDK says so with 205, not the "nothing
  // found" (11) that counts as an answer; a refused list is no answer
  // either.
  auto other = std::make_shared<ZQChannelInfoBean>();
  other->channelDetailInfo()->setChannelIndex(2);
  std::vector<ZQChannelPTZInfo> none;
  EXPECT_FALSE(ZQTalvexSDK::queryPTZinfoWithDeviceInfo(Login::Platform, platform_, other, none));
  platformSim_.config(R"({"routes": {"GET /ZEZE/V1.0/Channels/1/PTZ/Presets": )" + refusal(60001) +
                      "}}");
  EXPECT_FALSE(ZQTalvexSDK::queryPTZinfoWithDeviceInfo(Login::Platform, platform_, channel_, none));
  platformSim_.config(R"({"routes": {"GET /ZEZE/V1.0/Channels/1/PTZ/Presets": )" + refusal(11) +
                      "}}");
  EXPECT_TRUE(ZQTalvexSDK::queryPTZinfoWithDeviceInfo(Login::Platform, platform_, channel_, none));
  EXPECT_TRUE(none.empty());

  // Going to a preset: a refusal posts at once, on the calling thread.
  PtzNotices notices;
  ZQTalvexSDK::ptzPreset(Login::Platform, channel_, platform_, 3);
  EXPECT_EQ(notices.size(), 0u);
  platformSim_.config(R"({"routes": {"PUT /ZEZE/V1.0/Channels/1/PTZ/Presets/3/Goto": )" +
                      refusal(60001) + "}}");
  pane()->setLastErrorCode(9);
  ZQTalvexSDK::ptzPreset(Login::Platform, channel_, platform_, 3);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices.threads[0], std::this_thread::get_id());
  EXPECT_EQ(pane()->lastErrorCode(), 0);
}

}  // namespace
