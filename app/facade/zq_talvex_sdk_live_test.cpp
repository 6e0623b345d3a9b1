// ZQTalvexSDK's live streams over the real TALVEX_ stack: tools/zeze_sim.py
// plays the device and hands out mounts of tools/rtsp_server.py (Digest);
// the decoding-memory budget is the real one, on a machine posing as 2 GB
// (a 983 MB ceiling).
#include "app/facade/zq_talvex_sdk_live.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_facade_neighbours.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/system/qmtk_file_util.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/paths.h"
#include "player/rtmp/rtmp_test_support.h"
#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;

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
    routeStreams({0});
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
    channel_ = std::make_shared<ZQChannelInfoBean>();
    channel_->channelDetailInfo()->setChannelIndex(1);
    channel_->channelDetailInfo()->setChannelName("cam 1");
    // H.265 on every stream: main 425 MB, sub 125, third 69.
    channel_->channelDetailInfo()->setEncodeFormatInfoArray(
        {{1, 1, 3840, 2160}, {2, 1, 1920, 1080}, {3, 1, 1280, 720}});
    sim_.reset();
    routeStreams({0});
  }
  void TearDown() override {
    if (device_) ZQTalvexSDK::logoutSDK3(device_);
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

  // LiveStreamURL of each stream in `playable` names the server's H.264
  // mount; the others are refused by the device.
  void routeStreams(const std::vector<int> &playable, const std::string &pin = "admin123") {
    std::string routes;
    for (int s = 0; s < 3; ++s) {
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
    sim_.config(R"({"live_rsa": "refuse", "routes": {)" + routes + "}}");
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
  // The streams asked for, in order, one entry per run of the same stream.
  std::vector<int> streamsAsked() {
    std::vector<int> out;
    const std::string prefix = "/ZEZE/V1.0/Channels/1/Media/Video/Streams/";
    for (const auto &r : sim_.answeredUnder(prefix)) {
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
  void start() {
    ZQTalvexSDK::startLiveWithChannlInfo(channel_, device_, onPicture, onFrame, onAudio, onData);
  }
  std::shared_ptr<ZQPreviewInfoBean> pane() { return channel_->previewInfoBean(); }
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
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::shared_ptr<ZQChannelInfoBean> channel_;
};

TEST_F(TalvexLive, StartFallsBackToLowerStreamsWhileTheBudgetAllows) {
  struct Case {
    int chosen;
    std::vector<int> playable;
    std::vector<int> asked;  // 0-based, in order
    int playing;
    std::vector<int64_t> held;  // while playing: only the playing stream's MB
  } cases[] = {
      {3, {0}, {2, 1, 0}, 1, {425, 0, 0}},
      {3, {1}, {2, 1}, 2, {0, 125, 0}},
      {2, {1}, {1}, 2, {0, 125, 0}},
      {1, {}, {0}, 0, {0, 0, 0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.chosen);
    sim_.reset();
    routeStreams(c.playable);
    pane()->setLiveStreamType(c.chosen);
    start();
    EXPECT_EQ(streamsAsked(), c.asked);
    EXPECT_EQ(pane()->liveStreamTypePlaying(), c.playing);
    // Each failed type was given back before the next was tried.
    EXPECT_EQ(marks(), c.held);
    EXPECT_EQ(reserved(), c.held[0] + c.held[1] + c.held[2]);
    if (c.playing) {
      EXPECT_NE(pane()->streamHandle1(), nullptr);
      EXPECT_EQ(pane()->lastErrorCode(), 0);
      EXPECT_EQ(pane()->liveCurrentPercentage(), 41);
      ZQTalvexSDK::stopLiveSDK3(channel_, device_);
      EXPECT_EQ(pane()->streamHandle1(), nullptr);
      EXPECT_EQ(pane()->liveStreamTypePlaying(), 0);
      EXPECT_EQ(reserved(), 0);
      EXPECT_EQ(marks(), (std::vector<int64_t>{0, 0, 0}));
    } else {
      EXPECT_EQ(pane()->streamHandle1(), nullptr);
      EXPECT_NE(pane()->lastErrorCode(), 0);
      EXPECT_NE(pane()->lastErrorCode(), 105);
      EXPECT_EQ(pane()->liveCurrentPercentage(), 19);
    }
  }
}

// The camera's RTSP server refuses the credentials the device hands out,
// the same for every stream: the lower streams are not asked for, the
// device hears the one start's one request for the stream's address, and
// the pane keeps the refusal's code.
TEST_F(TalvexLive, StreamCredentialsRefusedEndTheStartAtTheFirstStream) {
  sim_.reset();
  routeStreams({0, 1, 2}, "not-the-stream-password");
  pane()->setLiveStreamType(3);
  start();
  EXPECT_EQ(streamsAsked(), std::vector<int>{2});
  EXPECT_EQ(urlRequests(), 1);
  EXPECT_EQ(pane()->streamHandle1(), nullptr);
  EXPECT_EQ(pane()->lastErrorCode(), 11201);
  EXPECT_EQ(reserved(), 0);
}

TEST_F(TalvexLive, TheFourCallbacksGetTheStreamWithTheLoginAsUserPointer) {
  pane()->setLiveStreamType(1);
  start();
  ASSERT_NE(pane()->streamHandle1(), nullptr) << pane()->lastErrorCode();
  // The SDK's start asks the device for the address; the app asks nothing
  // of its own beside it.
  EXPECT_EQ(urlRequests(), 1);
  EXPECT_TRUE(waitForCount(delivered.pictures, 5));
  EXPECT_TRUE(waitForCount(delivered.frames, 5));
  EXPECT_TRUE(waitForCount(delivered.data, 5));
  EXPECT_TRUE(waitForCount(delivered.audio, 1));
  EXPECT_EQ(delivered.user.load(), device_->userId1());
  // A running stream reports its bit rate.
  std::string text = ZQTalvexSDK::queryStreamDiagnosisWithDeviceSDK3(pane()->streamHandle1());
  EXPECT_TRUE(text.find("Kbps") != std::string::npos || text.find("Mbps") != std::string::npos)
      << text;
  EXPECT_EQ(text.find("inf"), std::string::npos);
  EXPECT_EQ(text.find("nan"), std::string::npos);
  // A key frame of the playing stream.
  EXPECT_TRUE(ZQTalvexSDK::forceIFrameSDK3(channel_, device_));
  EXPECT_EQ(device_->lastErrorCode(), 0);
  // Of the playing (main) stream; the SDK numbers a camera's channel itself.
  int keyFrames = 0;
  for (const auto &r : sim_.answeredUnder("/ZEZE/V1.0/Channels/"))
    keyFrames += r.path.find("/Media/Video/Streams/0/RequestKeyFrame") != std::string::npos;
  EXPECT_EQ(keyFrames, 1);
  ZQTalvexSDK::stopLiveSDK3(channel_, device_);
  const int after = delivered.pictures.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(delivered.pictures.load(), after);
}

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

TEST_F(TalvexLive, HandleSwitchOpensThePlayingStreamOnTheNewLogin) {
  pane()->setLiveStreamType(1);
  start();
  void *old = pane()->streamHandle1();
  ASSERT_NE(old, nullptr) << pane()->lastErrorCode();
  // The device's connection moved to a new login.
  auto moved = loggedIn();
  ASSERT_NE(moved->userId1(), nullptr);
  ZQSdk3LoginCBInfo info;
  info.lpUserID = moved->userId1();
  device_->setPstLoginCBInfoSDK3(info);
  delivered.reset();
  EXPECT_TRUE(
      ZQTalvexSDK::startSwitchLiveSDK3(channel_, device_, onPicture, onFrame, onAudio, onData));
  void *fresh = pane()->copyStreamHandle2();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, old);
  EXPECT_EQ(pane()->switchLiveStreamType(), 1);
  EXPECT_TRUE(waitForCount(delivered.pictures, 3));
  EXPECT_EQ(delivered.user.load(), moved->userId1());
  // The live view model swaps the handles and stops the old stream.
  pane()->setStreamHandle1(fresh);
  pane()->setCopyStreamHandle2(nullptr);
  ZQTalvexSDK::stopSwitchLive(channel_, device_, old);
  EXPECT_EQ(pane()->switchLiveStreamType(), 0);
  ZQTalvexSDK::stopLiveSDK3(channel_, device_);
  ZQTalvexSDK::logoutSDK3(moved);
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

TEST_F(TalvexLive, StartOnADeviceWithoutLoginGives103AndAsksNothing) {
  auto offline = std::make_shared<ZQDeviceInfoBean>();
  offline->setLocalDeviceInfo(std::make_shared<ZQLocalDeviceInfoBean>());
  pane()->setLiveStreamType(1);
  ZQTalvexSDK::startLiveWithChannlInfo(channel_, offline, onPicture, onFrame, onAudio, onData);
  EXPECT_EQ(pane()->lastErrorCode(), 103);
  EXPECT_EQ(pane()->loadingTimeOutCnt(), -1296);
  EXPECT_EQ(reserved(), 0);
  ZQTalvexSDK::startLiveWithChannlInfo(channel_, nullptr, onPicture, onFrame, onAudio, onData);
  EXPECT_EQ(pane()->lastErrorCode(), 103);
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

TEST_F(TalvexLive, Mp4RecordingOfAHybridRecorderEndsInHnvrAndFfprobeReadsIt) {
  pane()->setLiveStreamType(1);
  start();
  ASSERT_NE(pane()->streamHandle1(), nullptr) << pane()->lastErrorCode();
  ASSERT_TRUE(waitForCount(delivered.pictures, 3));
  ASSERT_EQ(mkdir((QMTKFileUtil::documentsPath() + "/Save").c_str(), 0700), 0);
  ASSERT_TRUE(ZQTalvexSDK::writeMp4WithStreamHandle(pane()->streamHandle1(), channel_,
                                                    "2026-12-28 04-00-00", true));
  const std::string file = channel_->mp4FileName();
  EXPECT_EQ(file, QMTKFileUtil::documentsPath() + "/Save/2026-12-28 04-00-00_hnvr.mp4");
  // Some seconds of stream, counted in pictures (15 a second).
  ASSERT_TRUE(waitForCount(delivered.pictures, delivered.pictures.load() + 45));
  EXPECT_TRUE(ZQTalvexSDK::closeMp4WithStreamHandle(pane()->streamHandle1()));
  ZQTalvexSDK::stopLiveSDK3(channel_, device_);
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

TEST_F(TalvexLive, TalkStartsAndStopsOnTheDevice) {
  testsupport::PeerProcess talk;
  const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_replay_server.py";
  ASSERT_TRUE(
      talk.start({"/usr/bin/python3", script, "--user", "admin", "--password", "admin123"}));
  const int port = talk.waitPort();
  ASSERT_GT(port, 0);
  // The SDK asks on the device's own number of the camera's channel.
  const std::string talkRoute =
      R"({"json": )" +
      envelope(R"({"URL": "rtsp://127.0.0.1:)" + std::to_string(port) + R"(/talk"})") + "}";
  sim_.config(R"({"routes": {"GET /ZEZE/V1.0/Channels/0/Media/Talk": )" + talkRoute +
              R"(, "GET /ZEZE/V1.0/Channels/1/Media/Talk": )" + talkRoute + "}}");
  ZQTalvexSDK::startVoiceIntercomWithDeviceInfo(device_, nullptr, nullptr);
  void *handle = device_->talkHandle();
  if (!handle) {
    // The one refusal that is not a fault: no local port for the talk.
    ASSERT_EQ(device_->lastErrorCode(), 316);
    EXPECT_FALSE(device_->isOpenVoiceIntercom());
    return;
  }
  EXPECT_EQ(device_->lastErrorCode(), 0);
  EXPECT_TRUE(device_->isOpenVoiceIntercom());
  EXPECT_EQ(ZQTalvexSDK::sharedtalkHandle(), handle);
  EXPECT_FALSE(sim_.answeredUnder("/ZEZE/V1.0/Channels/0/Media/Talk").empty());
  ZQTalvexSDK::stopVoiceIntercom(device_);
  EXPECT_EQ(device_->talkHandle(), nullptr);
  EXPECT_FALSE(device_->isOpenVoiceIntercom());
  EXPECT_EQ(device_->lastErrorCode(), 0);
}

TEST_F(TalvexLive, TalkRefusedLeavesTheSdkCodeAndNoHandle) {
  sim_.config(R"({"routes": {"GET /ZEZE/V1.0/Channels/0/Media/Talk": {"status": 404},)"
              R"("GET /ZEZE/V1.0/Channels/1/Media/Talk": {"status": 404}}})");
  ZQTalvexSDK::startVoiceIntercomWithDeviceInfo(device_, channel_, nullptr);
  EXPECT_NE(device_->lastErrorCode(), 0);
  EXPECT_EQ(device_->talkHandle(), nullptr);
  EXPECT_FALSE(device_->isOpenVoiceIntercom());
  // Without a login nothing is asked.
  auto offline = std::make_shared<ZQDeviceInfoBean>();
  ZQTalvexSDK::startVoiceIntercomWithDeviceInfo(offline, channel_, nullptr);
  EXPECT_EQ(offline->lastErrorCode(), -1);
}

TEST_F(TalvexLive, FisheyeCommandsOnAnUnknownHandleLeaveTheSdkCode) {
  int bogus = 0;
  ZQTalvexSDK::setFisheyeParamWithDeviceInfo(device_, &bogus, 1, 1);
  EXPECT_NE(device_->lastErrorCode(), 0);
  device_->setLastErrorCode(0);
  ZQTalvexSDK::setFisheyeVideoCallBackWithDeviceInfo(device_, &bogus, 1);
  EXPECT_NE(device_->lastErrorCode(), 0);
  device_->setLastErrorCode(0);
  ZQTalvexSDK::mouseMoveWithMode(0, device_, &bogus, {1e12, -3.5});
  EXPECT_NE(device_->lastErrorCode(), 0);
}

}  // namespace
