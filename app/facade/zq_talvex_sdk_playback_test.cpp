// ZQTalvexSDK's playback over the real TALVEX_ stack: tools/zeze_sim.py
// plays a recorder whose recordings are served by tools/rtsp_replay_server.py
// (time path: Range, Scale; with --file a recording of painted picture
// indices, so that positions and speeds are seen in the pictures) or by
// tools/fake_rtsp_device.py (the devices' single-request start of the fast
// path, which logs what it was asked).
#include "app/facade/zq_talvex_sdk_playback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_facade_neighbours.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"
#include "testsupport/playback_fixture.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;
using zeze_app_test::at;
using zeze_app_test::clock;
using zeze_app_test::text;

std::atomic<int> pictures{0};
// (painted index, time stamp) of every picture, for the recording's tests.
std::mutex shownLock;
std::vector<std::pair<int, int64_t>> shown;
void onPicture(void *, tagTALVEXPictureDataV30 *p, void *) {
  ++pictures;
  const int index = testsupport::paintedFrameIndex(p->pucData[0], size_t(p->dwLineSize[0]),
                                                   p->dwPicWidth, p->dwPicHeight);
  std::lock_guard<std::mutex> g(shownLock);
  shown.emplace_back(index, p->tTimeStamp);
}

TEST(TalvexPlaybackRules, TomorrowKeepsTheTimeOfDay) {
  struct Case {
    int32_t y, m, d;
    uint32_t ty, tm, td;
  } cases[] = {
      {2023, 2, 28, 2023, 3, 1}, {2024, 2, 28, 2024, 2, 29}, {2024, 2, 29, 2024, 3, 1},
      {1900, 2, 28, 1900, 3, 1}, {2000, 2, 28, 2000, 2, 29}, {2026, 12, 31, 2027, 1, 1},
      {2026, 4, 30, 2026, 5, 1}, {2026, 1, 31, 2026, 2, 1},  {2026, 6, 15, 2026, 6, 16},
  };
  for (const auto &c : cases) {
    tagVEXTALTime got = ZQTalvexSDK::getNewTimeWithOldTime(at(2020, 7, 7, 11, 0, 0), c.y, c.m, c.d);
    EXPECT_EQ(text(got), text(at(c.ty, c.tm, c.td, 11, 0, 0))) << c.y << "-" << c.m << "-" << c.d;
  }
  // Without a day given, today's calendar date is the start.
  tagVEXTALTime today = ZQPublicUtil::getTimeStructWithTimestamp(std::time(nullptr));
  tagVEXTALTime got = ZQTalvexSDK::getNewTimeWithOldTime(at(1999, 1, 1, 23, 59, 58));
  tagVEXTALTime expected = ZQTalvexSDK::getNewTimeWithOldTime(
      at(1999, 1, 1, 23, 59, 58), static_cast<int32_t>(today.dwYear),
      static_cast<int32_t>(today.dwMonth), static_cast<int32_t>(today.dwDay));
  EXPECT_EQ(text(got), text(expected));
}

TEST(TalvexPlaybackRules, StitchedPathGoesOnTheReplayUrlsHost) {
  struct Case {
    const char *replay, *stitched;
    std::optional<std::string> joined;
  } cases[] = {
      {"rtsp://10.0.0.5:8554/record/1", "rtsp://192.168.1.9:554/c1/b10/e20/type0/or/s0/replay/",
       "rtsp://10.0.0.5:8554/c1/b10/e20/type0/or/s0/replay"},
      {"rtsp://h.example/x", "rtsp://s:554//c2//replay//", "rtsp://h.example/c2/replay"},
      {"rtsp://[fe80::1]:554/r", "rtsp://s:554/c3/replay/", "rtsp://[fe80::1]:554/c3/replay"},
      {"rtsp://h:1/r", "rtsp://s:554", "rtsp://h:1"},
      {"no-scheme", "rtsp://s:554/c1/replay/", std::nullopt},
      {"rtsp://h:1/r", "", std::nullopt},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ZQTalvexSDK::replayUrlOnReplayHost(c.replay, c.stitched), c.joined) << c.replay;
}

using ZQTalvexSDK::Login;

// On either login a stop the SDK refuses still drops the pane's handle of
// that login, and keeps the fisheye flags.
TEST(TalvexPlaybackRules, FailedStopClearsTheHandleAndKeepsTheFisheyeFlags) {
  for (Login login : {Login::Device, Login::Platform}) {
    SCOPED_TRACE(login == Login::Platform ? "platform" : "device");
    auto channel = std::make_shared<ZQChannelInfoBean>();
    auto pane = channel->previewInfoBean();
    int bogus[2] = {};
    pane->setRecordStreamHandleSDK3(&bogus[0]);
    pane->setRecordStreamHandleVMS(&bogus[1]);
    channel->setIsSupportFishEye(true);
    channel->setIsNotFishEyeStream(true);
    EXPECT_FALSE(ZQTalvexSDK::stopPlayback(login, channel));
    EXPECT_EQ(ZQTalvexSDK::playbackHandleOf(channel, login), nullptr);
    // The other login's handle is not this one's.
    if (login == Login::Platform)
      EXPECT_EQ(pane->recordStreamHandleSDK3(), &bogus[0]);
    else
      EXPECT_EQ(pane->recordStreamHandleVMS(), &bogus[1]);
    EXPECT_TRUE(channel->isSupportFishEye());
    EXPECT_TRUE(channel->isNotFishEyeStream());
  }
  // The device's stop under its own name.
  auto channel = std::make_shared<ZQChannelInfoBean>();
  int bogus = 0;
  channel->previewInfoBean()->setRecordStreamHandleSDK3(&bogus);
  EXPECT_FALSE(ZQTalvexSDK::playbackControl_StopSDK3(channel));
  EXPECT_EQ(channel->previewInfoBean()->recordStreamHandleSDK3(), nullptr);
}

// The app's speed codes as the SDK takes them: a device's 11 is 15; the
// platform's 11 to 13 are 15 to 17.
TEST(TalvexPlaybackRules, SpeedCodesForTheSdk) {
  const struct {
    Login login;
    int64_t app, sdk;
  } cases[] = {
      {Login::Device, 1, 1},     {Login::Device, 9, 9},     {Login::Device, 10, 10},
      {Login::Device, 11, 15},   {Login::Device, 12, 12},   {Login::Device, 13, 13},
      {Login::Platform, 1, 1},   {Login::Platform, 9, 9},   {Login::Platform, 10, 10},
      {Login::Platform, 11, 15}, {Login::Platform, 12, 16}, {Login::Platform, 13, 17},
      {Login::Platform, 14, 14}, {Login::Platform, 15, 15},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ZQTalvexSDK::playbackSpeedForSDK(c.app, c.login), c.sdk)
        << (c.login == Login::Platform ? "platform " : "device ") << c.app;
}

class TalvexPlayback : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    sim_.config(R"({"family_state":{"system":{"device_info":{"DeviceType":1},"channels":4}}})");
    ZQPublicUtil::useStorage(&store_);
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    device_ = std::make_shared<ZQDeviceInfoBean>();
    auto l = std::make_shared<ZQLocalDeviceInfoBean>();
    l->ip = "127.0.0.1";
    l->port = sim_.port;
    l->deviceUserName = "admin";
    l->password = "admin123";
    l->sdkTypeProtocol = "SDK3";
    l->deviceName = "sim recorder";
    device_->setLocalDeviceInfo(l);
    device_->setIsSupportZEZE(true);
    ZQTalvexSDK::localLoginSDK3(device_);
    ASSERT_NE(device_->userId1(), nullptr) << device_->lastErrorCode();
    ASSERT_EQ(device_->DVRType(), 1);
    channel_ = std::make_shared<ZQChannelInfoBean>();
    channel_->channelDetailInfo()->setChannelIndex(2);
    channel_->channelDetailInfo()->setChannelName("chl 2");
    pane()->setRecordingStreamType(1);
    pictures = 0;
    {
      std::lock_guard<std::mutex> g(shownLock);
      shown.clear();
    }
    counts_ = connModes();
  }
  void TearDown() override {
    if (device_) ZQTalvexSDK::logoutSDK3(device_);
    ZQFacadeNeighbours::install({});
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    ZQPublicUtil::useStorage(nullptr);
  }
  std::shared_ptr<ZQPreviewInfoBean> pane() { return channel_->previewInfoBean(); }
  void start(const tagVEXTALTime &from, const tagVEXTALTime &to, const tagVEXTALTime &position) {
    ZQTalvexSDK::startPlayBackSDK3(channel_, device_, from, to, position, 1, onPicture, nullptr,
                                   nullptr, nullptr);
  }
  // tools/rtsp_replay_server.py serving the device's record address of the
  // channel; the sim hands that address out.
  int startReplayServer(testsupport::PeerProcess &server, std::vector<std::string> more = {}) {
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_replay_server.py";
    std::vector<std::string> argv = {"/usr/bin/python3", script,     "--user",  "admin",
                                     "--password",       "admin123", "--mount", "/record/2"};
    argv.insert(argv.end(), more.begin(), more.end());
    if (!server.start(argv)) return 0;
    int port = server.waitPort();
    sim_.config(R"({"stream_base": "rtsp://127.0.0.1:)" + std::to_string(port) + R"("})");
    return port;
  }
  static std::string nextLine(testsupport::PeerProcess &server, const std::string &prefix) {
    auto rest = server.waitLine(prefix, std::chrono::seconds(20));
    return rest ? prefix + *rest : "";
  }

  ScratchStorage s_;
  ZQAppStorage store_{*s_.defaults};
  SimDevice sim_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::shared_ptr<ZQChannelInfoBean> channel_;
  // The P2P-way counts of the settings store; a playback start counts the
  // way of a cloud login only.
  std::string connModes() {
    return store_.getUpnpLoginTypeStr() + store_.getStunLoginTypeStr() +
           store_.getTurnLoginTypeStr();
  }
  std::string counts_;
};

TEST_F(TalvexPlayback, TimePathPlaysAndTheControlsReachTheServer) {
  testsupport::PeerProcess replay;
  ASSERT_GT(startReplayServer(replay), 0);
  const tagVEXTALTime from = at(2023, 11, 14, 10, 0, 0), to = at(2023, 11, 14, 11, 0, 0),
                      position = at(2023, 11, 14, 10, 1, 0);
  channel_->setIsSupportFishEye(true);
  start(from, to, position);
  void *handle = pane()->recordStreamHandleSDK3();
  ASSERT_NE(handle, nullptr) << pane()->lastRecordErrorCode();
  EXPECT_EQ(pane()->lastRecordErrorCode(), 0);
  EXPECT_EQ(connModes(), counts_);  // a LAN login has no P2P way to count
  EXPECT_FALSE(channel_->isSupportFishEye());
  // From the position to the last second of its day.
  const int64_t begin = ZQPublicUtil::getTimestampWithTimeStruct(position).value();
  const int64_t end =
      ZQPublicUtil::getTimestampWithTimeStruct(at(2023, 11, 14, 23, 59, 59)).value();
  const std::string first = nextLine(replay, "PLAY ");
  EXPECT_NE(first.find("clock=" + clock(begin) + "-" + clock(end)), std::string::npos) << first;
  for (int i = 0; i < 200 && pictures.load() < 3; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_GE(pictures.load(), 3);

  // Speed code 11 goes out as 15, the server's Scale 204.
  ZQTalvexSDK::playbackControl_SetSpeedSDK3(channel_, 11);
  const std::string fast = nextLine(replay, "PLAY ");
  EXPECT_NE(fast.find("204"), std::string::npos) << fast;
  EXPECT_EQ(fast.find("scale=b'4"), std::string::npos) << fast;
  // A stored stream alarm outlives speed changes.
  pane()->setLastRecordErrorCode(1544);
  ZQTalvexSDK::playbackControl_SetSpeedSDK3(channel_, 9);
  EXPECT_EQ(pane()->lastRecordErrorCode(), 1544);
  nextLine(replay, "PLAY ");
  pane()->setLastRecordErrorCode(0);

  ZQTalvexSDK::playbackControl_PauseSDK3(handle);
  EXPECT_NE(nextLine(replay, "PAUSE"), "");
  pane()->setLastRecordErrorCode(7);
  ZQTalvexSDK::playbackControl_ResumeSDK3(channel_);
  EXPECT_EQ(pane()->lastRecordErrorCode(), 0);
  EXPECT_NE(nextLine(replay, "PLAY "), "");

  const tagVEXTALTime jump = at(2023, 11, 14, 10, 30, 0);
  EXPECT_TRUE(ZQTalvexSDK::playbackControl_SetProgressSDK3WithChannelInfo(channel_, jump));
  const std::string seek = nextLine(replay, "PLAY ");
  EXPECT_NE(seek.find("clock=" + clock(ZQPublicUtil::getTimestampWithTimeStruct(jump).value())),
            std::string::npos)
      << seek;
  EXPECT_TRUE(ZQTalvexSDK::playbackControl_StopSDK3(channel_));
  EXPECT_EQ(pane()->recordStreamHandleSDK3(), nullptr);
  // Controls on a stopped stream fail and say so.
  bool read = true;
  tagVEXTALTime none = ZQTalvexSDK::playbackControl_GetProgessSDK3WithChannelInfo(
      channel_, [&](bool ok) { read = ok; });
  EXPECT_FALSE(read);
  EXPECT_EQ(text(none), text(at(0, 0, 0, 0, 0, 0)));
  ZQTalvexSDK::playbackControl_ResumeSDK3(channel_);
  EXPECT_NE(pane()->lastRecordErrorCode(), 0);
}

TEST_F(TalvexPlayback, ZoneRuleMovesSentTimesIntoTheDevicesZone) {
  testsupport::PeerProcess replay;
  ASSERT_GT(startReplayServer(replay), 0);
  auto zone = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
  // Far from any zone the test machine runs in.
  zone->deviceTimeZone = "Pacific/Kiritimati";
  channel_->setPreviewDstTimeBean(zone);
  const tagVEXTALTime position = at(2023, 11, 14, 10, 1, 0);
  start(at(2023, 11, 14, 10, 0, 0), at(2023, 11, 14, 11, 0, 0), position);
  ASSERT_NE(pane()->recordStreamHandleSDK3(), nullptr) << pane()->lastRecordErrorCode();
  const int64_t deviceBegin =
      ZQPublicUtil::getTimestampWithTimeZone(zone->deviceTimeZone, position).value();
  ASSERT_NE(deviceBegin, ZQPublicUtil::getTimestampWithTimeStruct(position).value());
  const std::string first = nextLine(replay, "PLAY ");
  EXPECT_NE(first.find("clock=" + clock(deviceBegin) + "-"), std::string::npos) << first;

  // A jump goes out in the device's clock too.
  const tagVEXTALTime jump = at(2023, 11, 14, 10, 30, 0);
  EXPECT_TRUE(ZQTalvexSDK::playbackControl_SetProgressSDK3WithChannelInfo(channel_, jump));
  const int64_t deviceJump =
      ZQPublicUtil::getTimestampWithTimeZone(zone->deviceTimeZone, jump).value();
  const std::string seek = nextLine(replay, "PLAY ");
  EXPECT_NE(seek.find("clock=" + clock(deviceJump)), std::string::npos) << seek;
  EXPECT_TRUE(ZQTalvexSDK::playbackControl_StopSDK3(channel_));
}

// The recordings' tests: the recorder's replay address serves a recording
// of painted picture indices that begins at `from`.
class TalvexRecording : public TalvexPlayback {
 protected:
  const tagVEXTALTime from = at(2023, 11, 14, 10, 0, 0), to = at(2023, 11, 14, 11, 0, 0);
  bool serve(testsupport::PeerProcess &replay, const testsupport::PlaybackRecording &rec) {
    const int64_t base = ZQPublicUtil::getTimestampWithTimeStruct(from).value();
    return !rec.path().empty() &&
           startReplayServer(replay, {"--file", rec.path(), "--base", std::to_string(base)}) > 0;
  }
  // The pictures shown from the n-th on, once at least `count` are there.
  static std::vector<std::pair<int, int64_t>> shownFrom(size_t n, size_t count) {
    for (int i = 0; i < 300; ++i) {
      {
        std::lock_guard<std::mutex> g(shownLock);
        if (shown.size() >= n + count) return {shown.begin() + long(n), shown.end()};
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::lock_guard<std::mutex> g(shownLock);
    return {shown.begin() + long(std::min(n, shown.size())), shown.end()};
  }
  static size_t shownCount() {
    std::lock_guard<std::mutex> g(shownLock);
    return shown.size();
  }
  // The first index at or past `floor` shown from the n-th picture on.
  static int firstAtOrPast(size_t n, int floor) {
    for (int i = 0; i < 300; ++i) {
      {
        std::lock_guard<std::mutex> g(shownLock);
        for (size_t k = n; k < shown.size(); ++k)
          if (shown[k].first >= floor) return shown[k].first;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
  }
};

// A start at a second of the recording shows the pictures from that
// second's key frame on; so does a jump, in both codecs.
TEST_F(TalvexRecording, StartAndJumpLandInTheAskedSecondsKeyFrame) {
  for (const char *codec : {"h264", "h265"}) {
    SCOPED_TRACE(codec);
    testsupport::PlaybackRecording rec(codec, 30);
    testsupport::PeerProcess replay;
    ASSERT_TRUE(serve(replay, rec));
    {
      std::lock_guard<std::mutex> g(shownLock);
      shown.clear();
    }
    constexpr int kRate = testsupport::kRecordingRate;
    start(from, to, at(2023, 11, 14, 10, 0, 11));
    ASSERT_NE(pane()->recordStreamHandleSDK3(), nullptr) << pane()->lastRecordErrorCode();
    const auto first = shownFrom(0, 1);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0].first, 10 * kRate);  // the key frame of 10 s

    const size_t before = shownCount();
    ASSERT_TRUE(ZQTalvexSDK::playbackControl_SetProgressSDK3WithChannelInfo(
        channel_, at(2023, 11, 14, 10, 0, 23)));
    // Pictures of the old position may still come; the new one begins at
    // the key frame of 22 s, which the server sends before it answers.
    EXPECT_EQ(firstAtOrPast(before, 20 * kRate), 22 * kRate);
    EXPECT_TRUE(ZQTalvexSDK::playbackControl_StopSDK3(channel_));
  }
}

// A paused stream shows nothing new; resumed, it goes on from where it
// stood rather than from the key frame before.
TEST_F(TalvexRecording, PauseHoldsAndResumeGoesOn) {
  testsupport::PlaybackRecording rec;
  testsupport::PeerProcess replay;
  ASSERT_TRUE(serve(replay, rec));
  start(from, to, at(2023, 11, 14, 10, 0, 1));
  void *handle = pane()->recordStreamHandleSDK3();
  ASSERT_NE(handle, nullptr) << pane()->lastRecordErrorCode();
  ASSERT_GE(shownFrom(0, 40).size(), 40u);
  ZQTalvexSDK::playbackControl_PauseSDK3(handle);
  EXPECT_NE(nextLine(replay, "PAUSE"), "");
  // What was on its way comes; then nothing, for a second at least.
  size_t paused = shownCount();
  bool held = false;
  for (int i = 0; i < 10 && !held; ++i) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    held = shownCount() == paused;
    paused = shownCount();
  }
  ASSERT_TRUE(held);
  const int stood = shownFrom(paused - 1, 1).at(0).first;
  ZQTalvexSDK::playbackControl_ResumeSDK3(channel_);
  EXPECT_EQ(pane()->lastRecordErrorCode(), 0);
  // The client empties its queue on pausing, which leaves the pictures
  // after it without some they are coded against: it waits for a key
  // frame, the next one after the picture the stream stood at (never the
  // one before it that a seek would bring). A key frame that came after the
  // emptying made the pictures since then whole: they go on at the next.
  const auto after = shownFrom(paused, 1);
  ASSERT_FALSE(after.empty());
  const int next = after[0].first;
  EXPECT_TRUE(next == stood + 1 || next % testsupport::kRecordingGop == 0) << next;
  EXPECT_GT(next, stood);
  EXPECT_LE(next, stood + testsupport::kRecordingGop) << "from " << stood;
  EXPECT_TRUE(ZQTalvexSDK::playbackControl_StopSDK3(channel_));
}

// Each speed code plays its share of the recording per second of the
// stream's own time stamps (90 kHz); 4 times (sent as the server's 204)
// shows key frames only.
TEST_F(TalvexRecording, SpeedsPlayTheirShareOfTheRecording) {
  testsupport::PlaybackRecording rec("h264", 60);
  testsupport::PeerProcess replay;
  ASSERT_TRUE(serve(replay, rec));
  start(from, to, at(2023, 11, 14, 10, 0, 1));
  ASSERT_NE(pane()->recordStreamHandleSDK3(), nullptr) << pane()->lastRecordErrorCode();
  ASSERT_FALSE(shownFrom(0, 1).empty());
  nextLine(replay, "PLAY ");  // the start's
  struct Case {
    int64_t code;
    const char *scale;  // as the server is asked
    double factor;
    bool keyOnly;
    size_t pictures;  // measured over
  } cases[] = {
      {10, "2.000000", 2.0, false, 25}, {11, "204.000000", 4.0, true, 4},
      {8, "0.500000", 0.5, false, 12},  {7, "0.250000", 0.25, false, 8},
      {9, "1.000000", 1.0, false, 25},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    ZQTalvexSDK::playbackControl_SetSpeedSDK3(channel_, c.code);
    EXPECT_EQ(pane()->lastRecordErrorCode(), 0);
    EXPECT_NE(nextLine(replay, "PLAY ").find("scale=" + std::string(c.scale)), std::string::npos);
    // The pictures of the old speed are through after a moment; the last
    // of twice as many as measured are surely of the new one.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const auto seen = shownFrom(shownCount(), 2 * c.pictures);
    ASSERT_GE(seen.size(), 2 * c.pictures);
    const auto &a = seen[seen.size() - c.pictures], &b = seen.back();
    const double media = double(b.first - a.first) / testsupport::kRecordingRate;
    const double stamped = double(uint32_t(b.second - a.second)) / 90000.0;
    ASSERT_GT(stamped, 0);
    EXPECT_NEAR(media / stamped, c.factor, c.factor * 0.15) << a.first << " to " << b.first;
    for (size_t i = seen.size() - c.pictures; i < seen.size() && c.keyOnly; ++i)
      EXPECT_EQ(seen[i].first % testsupport::kRecordingGop, 0) << seen[i].first;
  }
  EXPECT_TRUE(ZQTalvexSDK::playbackControl_StopSDK3(channel_));
}

// tools/fake_rtsp_device.py's "ext" stream stamps every packet with the
// play time 1 (the device's seconds): the position read back is that second
// in the phone's clock, through the device's zone when one is known.
TEST_F(TalvexPlayback, ZoneRuleMovesTheReadPositionBackIntoThePhonesClock) {
  char dir[] = "/tmp/talvex_pos_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string log = std::string(dir) + "/requests.log";
  testsupport::PeerProcess fake;
  const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/fake_rtsp_device.py";
  ASSERT_TRUE(fake.start(
      {"/usr/bin/python3", script, "--user", "admin", "--password", "admin123", "--log", log}));
  const int port = fake.waitPort();
  ASSERT_GT(port, 0) << fake.errors();
  sim_.config(R"({"routes": {"GET /ZEZE/V1.0/Channels/2/Media/Video/Streams/RecordURL": {"json": )"
              R"({"Response": {"ResponseCode": 0, "StatusCode": 0, "Data": {"URL": )"
              R"("rtsp://127.0.0.1:)" +
              std::to_string(port) + R"(/live_ext"}}}}}})");
  auto zone = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
  zone->deviceTimeZone = "Pacific/Kiritimati";
  channel_->setPreviewDstTimeBean(zone);
  start(at(2023, 11, 14, 10, 0, 0), at(2023, 11, 14, 11, 0, 0), at(2023, 11, 14, 10, 0, 0));
  ASSERT_NE(pane()->recordStreamHandleSDK3(), nullptr) << pane()->lastRecordErrorCode();
  auto read = [&] {
    bool ok = false;
    tagVEXTALTime t{};
    for (int i = 0; i < 100 && !ok; ++i) {
      t = ZQTalvexSDK::playbackControl_GetProgessSDK3WithChannelInfo(channel_,
                                                                     [&](bool r) { ok = r; });
      if (!ok) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(ok);
    return t;
  };
  const tagVEXTALTime inZone = read();
  EXPECT_EQ(text(inZone),
            text(ZQPublicUtil::deviceGetTimeStructWithTimeZone(zone->deviceTimeZone, 1)));
  EXPECT_NE(text(inZone), text(ZQPublicUtil::getTimeStructWithTimestamp(1)));
  // Without the device's zone the phone's is used.
  channel_->setPreviewDstTimeBean(nullptr);
  EXPECT_EQ(text(read()), text(ZQPublicUtil::getTimeStructWithTimestamp(1)));
  EXPECT_TRUE(ZQTalvexSDK::playbackControl_StopSDK3(channel_));
  std::remove(log.c_str());
  rmdir(dir);
}

TEST_F(TalvexPlayback, FastPathPlaysTheStitchedPathOnTheReplayUrlsHost) {
  char dir[] = "/tmp/talvex_fpb_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string log = std::string(dir) + "/requests.log";
  testsupport::PeerProcess fake;
  const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/fake_rtsp_device.py";
  ASSERT_TRUE(fake.start(
      {"/usr/bin/python3", script, "--user", "admin", "--password", "admin123", "--log", log}));
  const int port = fake.waitPort();
  ASSERT_GT(port, 0) << fake.errors();
  sim_.config(R"({"stream_base": "rtsp://127.0.0.1:)" + std::to_string(port) + R"("})");
  device_->setIsSupportFastplay(true);

  // Played on the day before the one searched (a drag back over midnight):
  // the address covers the whole day played, both ends on the same clock.
  const tagVEXTALTime from = at(2023, 11, 14, 10, 0, 0), to = at(2023, 11, 14, 11, 0, 0);
  start(from, to, at(2023, 11, 13, 22, 30, 0));
  const int64_t begin = ZQPublicUtil::getTimestampWithTimeStruct(at(2023, 11, 13, 0, 0, 0)).value();
  const int64_t end =
      ZQPublicUtil::getTimestampWithTimeStruct(at(2023, 11, 13, 23, 59, 59)).value();
  // The device's replay address named the host; the stitched one the path.
  std::string requests;
  for (int i = 0; i < 100 && requests.find("FASTPLAY ") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (FILE *f = std::fopen(log.c_str(), "r")) {
      requests.clear();
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) requests.append(buf, n);
      std::fclose(f);
    }
  }
  const size_t line = requests.find("FASTPLAY rtsp://");
  ASSERT_NE(line, std::string::npos) << requests;
  const std::string request = requests.substr(line, requests.find('\n', line) - line);
  const std::string host = "127.0.0.1:" + std::to_string(port) + "/c2/b" + std::to_string(begin) +
                           "/e" + std::to_string(end) + "/type";
  EXPECT_NE(request.find(host), std::string::npos) << request;
  // No trailing "/": the client puts its own track part after the path.
  EXPECT_NE(request.find("/or/s0/replay/videoaudio RTSP/1.0"), std::string::npos) << request;
  EXPECT_EQ(connModes(), counts_);  // a LAN login has no P2P way to count
  if (pane()->recordStreamHandleSDK3()) ZQTalvexSDK::playbackControl_StopSDK3(channel_);
  std::remove(log.c_str());
  rmdir(dir);
}

TEST_F(TalvexPlayback, FastPathAddressFailuresStopTheStartWithTheirCode) {
  device_->setIsSupportFastplay(true);
  struct Case {
    const char *what, *route;
    bool sdkCode;  // else -1
  } cases[] = {
      {"refused", R"({"status": 404, "body": "no\n"})", true},
      {"unreadable",
       R"({"json": {"Response": {"ResponseCode": 0, "StatusCode": 0, "Data": )"
       R"({"URL": "no-scheme"}}}})",
       false},
  };
  for (const auto &c : cases) {
    sim_.config(R"({"routes": {"GET /ZEZE/V1.0/Channels/2/Media/Video/Streams/RecordURL": )" +
                std::string(c.route) + "}}");
    pane()->setLastRecordErrorCode(0);
    start(at(2023, 11, 14, 10, 0, 0), at(2023, 11, 14, 11, 0, 0), at(2023, 11, 14, 10, 0, 0));
    EXPECT_EQ(pane()->recordStreamHandleSDK3(), nullptr) << c.what;
    if (c.sdkCode) {
      EXPECT_NE(pane()->lastRecordErrorCode(), 0) << c.what;
      EXPECT_NE(pane()->lastRecordErrorCode(), -1) << c.what;
    } else {
      EXPECT_EQ(pane()->lastRecordErrorCode(), -1) << c.what;
    }
  }
}

}  // namespace
