// The engine end to end through the playback model, on the real device
// SDKs and a recording whose pictures carry their index: the "SDK3" and
// platform paths on tools/zeze_sim.py with the recordings served by
// tools/rtsp_replay_server.py (start, pause, seek and speeds seen in the
// pane's pictures), and the "SDK2" path on tools/vmp_sim.py (its recordings
// searched, then played, with the player's run messages and the H.265 mark).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/facade/zq_sdk2_ops_test_support.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/files/zq_media_test_support.h"
#include "app/playback/zq_record_player_sim_test_support.h"
#include "player/core/codec_test_support.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"
#include "testsupport/playback_fixture.h"
#include "vextal/core/vmp_media_sim_test_support.h"

namespace {

using record_sim_test::Pane;
using record_sim_test::PaneIndex;
using record_sim_test::waitFor;
using testsupport::kRecordingGop;
using testsupport::kRecordingRate;

constexpr int kE2eWidth = testsupport::kRecordingWidth, kE2eHeight = testsupport::kRecordingHeight;

// Frame `k` of the recording as ffmpeg decodes it, its luma plane only.
std::vector<uint8_t> ffmpegLuma(const std::string &recording, int k, codec_test::TempDir &dir) {
  // The frame number is part of the file name, so two frames taken in one test do not overwrite
  // each other.
  const std::string out = dir.File("frame" + std::to_string(k) + ".yuv");
  codec_test::Run("/usr/bin/python3 " TALVEX_SOURCE_DIR "/tools/playback_fixture.py frame '" +
                  recording + "' " + std::to_string(k) + " '" + out + "'");
  std::vector<uint8_t> i420 = codec_test::ReadAll(out);
  // The first width times height bytes of an I420 picture are its luma plane, and the chroma after
  // them is dropped. Taking the minimum means a short or empty read stays short instead of being
  // padded with zeros, and lumaPsnr can then tell it by its size.
  i420.resize(std::min(i420.size(), size_t{kE2eWidth} * kE2eHeight));
  return i420;
}

// Compares the pane's luma with a reference plane, over the first width times height bytes of
// each. A size that doesn't match gives 0, so the tests' limit of 45 fails and psnr is not run
// past the end of the shorter buffer.
double lumaPsnr(const record_sim_test::PanePicture &picture, const std::vector<uint8_t> &luma) {
  const size_t n = size_t(picture.width) * picture.height;
  if (luma.size() != n || picture.i420.size() < n) return 0;
  return media_test::psnr(picture.i420.data(), luma.data(), n);
}

// ---- "SDK3" and the platform on the replay server

enum class ReplayPath { SDK3, Platform };

// The recording begins at 2023-11-14 10:00:00 UTC; its segment is 90 s.
constexpr int64_t kReplayBase = 1699956000;
constexpr int kReplaySeconds = 90;

// Each test runs once per ReplayPath. SetUp logs a device in to the simulator, starts the replay
// server on the generated recording, then points the simulator's stream addresses at that server.
// The model asks the simulator for a stream and gets its pictures from the server, whose printed
// lines show which RTSP requests arrived. The tests check both ends: those lines and the index
// painted in the pane's pictures.
class RecordE2eReplay : public ::testing::TestWithParam<ReplayPath> {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  void SetUp() override {
    app_.enter();
    // Work handed to this queue runs at once on the calling thread, so it is finished when the
    // call returns. TearDown takes the function out again, because the setting is static and would
    // outlast the test.
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    ASSERT_TRUE(sim_.start());
    ASSERT_FALSE(rec_.path().empty());
    if (GetParam() == ReplayPath::SDK3) {
      // Sent before the login below, so that the simulator already describes a recorder with four
      // channels when the SDK logs in.
      sim_.config(R"({"family_state":{"system":{"device_info":{"DeviceType":1},"channels":4}}})");
      device_ = std::make_shared<ZQDeviceInfoBean>();
      device_->setLocalDeviceInfo(localRecord("SDK3", "sim recorder"));
      device_->setIsSupportZEZE(true);
      ZQTalvexSDK::localLoginSDK3(device_);
      ASSERT_NE(device_->userId1(), nullptr) << device_->lastErrorCode();
      // The index is used twice, in the server's mount path and in the pane's binding, and the two
      // must agree: 2 here gives /record/2, and the platform branch's 3 gives /record/3.
      channelIndex_ = 2;
    } else {
      device_ = std::make_shared<ZQDeviceInfoBean>();
      device_->setLocalDeviceInfo(localRecord("VMSSDK", "sim platform"));
      device_->setSdkType("VMSSDK");
      device_->setDVRType(2);
      device_->setUserId2(platformLogin());
      ASSERT_NE(device_->userId2(), nullptr) << TALVEX_GetLastError();
      channelIndex_ = 3;
    }
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device_);
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_replay_server.py";
    ASSERT_TRUE(replay_.start({"/usr/bin/python3", script, "--user", "admin", "--password",
                               "admin123", "--mount", "/record/" + std::to_string(channelIndex_),
                               "--file", rec_.path(), "--base", std::to_string(kReplayBase)}));
    const int port = replay_.waitPort();
    ASSERT_GT(port, 0) << replay_.errors();
    sim_.config(R"({"stream_base": "rtsp://127.0.0.1:)" + std::to_string(port) + R"("})");
  }
  // Runs even when an assertion in SetUp failed, so the device may still be null and the platform
  // login may have given no handle; both are tested before logging out.
  void TearDown() override {
    app_.leave();
    if (GetParam() == ReplayPath::SDK3 && device_) ZQTalvexSDK::logoutSDK3(device_);
    if (GetParam() == ReplayPath::Platform && device_ && device_->userId2())
      TALVEX_Logout(device_->userId2());
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
  }

  std::shared_ptr<ZQLocalDeviceInfoBean> localRecord(const std::string &sdk,
                                                     const std::string &name) {
    auto l = std::make_shared<ZQLocalDeviceInfoBean>();
    // The simulator's port doubles as the row id.
    l->rowid = sim_.port;
    l->ip = "127.0.0.1";
    l->port = sim_.port;
    l->deviceUserName = "admin";
    l->password = "admin123";
    l->sdkTypeProtocol = sdk;
    l->deviceName = name;
    return l;
  }
  // A platform login (device type 501), as the platform facade makes it.
  void *platformLogin() {
    tagTALVEXDevLoginInfoV30 info{};
    std::snprintf(info.szIPAddr, sizeof info.szIPAddr, "127.0.0.1");
    info.dwPort = sim_.port;
    std::snprintf(info.szUserName, sizeof info.szUserName, "admin");
    std::snprintf(info.szPassword, sizeof info.szPassword, "admin123");
    info.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
    info.dwDeviceType = 501;
    tagTALVEXLoginLockInfo lock{};
    // A failed login shows as a null handle, which SetUp asserts on together with the SDK's last
    // error.
    return TALVEX_Login_V30(&info, &lock);
  }

  // Pane 0 shows the channel of the recording, selected `second` s into it,
  // and is started through the model, on the recording's segment.
  Pane startAt(int second) {
    // The start position travels as the pane's UTC time text, apart from the segment's own bounds:
    // startAt(11) selects 1699956011 inside a segment running from 1699956000 to 1699956090.
    Pane pane =
        app_.bind(0, device_, channelIndex_, record_sim_test::utcText(kReplayBase + second));
    auto preview = pane->channelInfo->previewInfoBean();
    preview->setRecordingStreamType(1);
    preview->setRecordingStreamTypePlaying(1);
    // No search runs on this path. The segment is made by hand and set both as the pane's current
    // record and as the one entry of its list, before the model is asked to start.
    auto segment = std::make_shared<ZQFindData>();
    segment->setStartTime(ZQPublicUtil::getTimeStructWithTimestamp(kReplayBase));
    segment->setStopTime(ZQPublicUtil::getTimeStructWithTimestamp(kReplayBase + kReplaySeconds));
    pane->videoRecord = segment;
    pane->videoRecordList.addObject(segment);
    app_.model->startPlayWithRecordCellBean(pane);
    return pane;
  }
  // Each path keeps its stream handle in its own field, so the parameter decides which one is
  // read. The tests call this right after a start or stop and so rely on the handle being set or
  // cleared by then.
  bool handled(const Pane &pane) {
    auto preview = pane->channelInfo->previewInfoBean();
    return (GetParam() == ReplayPath::SDK3 ? preview->recordStreamHandleSDK3()
                                           : preview->recordStreamHandleVMS()) != nullptr;
  }
  // Waits up to 20 s for a server line beginning with the prefix and gives it back whole. A
  // timeout gives an empty string, in which no search finds anything, so the callers' expectations
  // fail without a separate check.
  std::string nextLine(const std::string &prefix) {
    auto rest = replay_.waitLine(prefix, std::chrono::seconds(20));
    return rest ? prefix + *rest : "";
  }

  record_sim_test::RecordSimApp app_;
  ns_RirIRE::zeze_test::SimDevice sim_;
  // Members are destroyed in reverse order, so the server process declared below goes before the
  // recording it was told to serve.
  testsupport::PlaybackRecording rec_{"h264", kReplaySeconds};
  testsupport::PeerProcess replay_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  int32_t channelIndex_ = 0;
  codec_test::TempDir dir_;
};

TEST_P(RecordE2eReplay, TheFirstPictureLiesInTheStartsGopAndIsFfmpegs) {
  Pane pane = startAt(11);
  auto preview = pane->channelInfo->previewInfoBean();
  ASSERT_TRUE(handled(pane)) << preview->lastRecordErrorCode();
  EXPECT_EQ(preview->lastRecordErrorCode(), 0);
  EXPECT_EQ(pane->channelInfo->recordStreamState(), 3);
  // The clock form of an RTSP range is absolute UTC time, so this shows that the start was asked
  // for by date and not as an offset into the file.
  EXPECT_NE(nextLine("PLAY ").find("range=clock="), std::string::npos);
  const auto first = record_sim_test::firstPicture(*pane, 20);
  ASSERT_FALSE(first.i420.empty());
  EXPECT_EQ(first.width, kE2eWidth);
  EXPECT_EQ(first.height, kE2eHeight);
  const int index = record_sim_test::paintedIndex(first);
  // Integer division compares groups of pictures, not single frames, since the first picture
  // caught may be a little past the key frame. With a key frame every 2 s, a start at 11 s belongs
  // to the group of 10 to 12 s.
  EXPECT_EQ(index / kRecordingGop, 10 * kRecordingRate / kRecordingGop) << index;
  // The index read from the picture chooses the reference frame, so the comparison holds whichever
  // frame of the group was caught first.
  EXPECT_GE(lumaPsnr(first, ffmpegLuma(rec_.path(), index, dir_)), 45.0) << index;
  app_.model->stopPlayWithRecordCellBean(pane);
  EXPECT_FALSE(handled(pane));
}

TEST_P(RecordE2eReplay, PausedTheIndexHoldsAndASeekLandsInTheTargetsGop) {
  Pane pane = startAt(1);
  ASSERT_TRUE(handled(pane));
  const auto channel = pane->channelInfo;
  // Playback has to be well under way before the pause, or a picture that stands still would prove
  // nothing.
  ASSERT_TRUE(waitFor([&] { return record_sim_test::paneIndex(*pane).index >= 40; }, 20));
  app_.model->playbackControl_Pause(channel);
  EXPECT_NE(nextLine("PAUSE"), "");
  // What was on its way comes; then the picture stays, a second at least.
  bool held = false;
  int stood = -1;
  // Each pass takes two readings a second apart and ends the loop when they agree, with at most
  // ten passes. The last reading stays in stood, which the resume check below needs as its
  // starting point.
  for (int i = 0; i < 10 && !held; ++i) {
    const int before = record_sim_test::paneIndex(*pane).index;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    stood = record_sim_test::paneIndex(*pane).index;
    held = stood == before;
  }
  EXPECT_TRUE(held) << stood;
  app_.model->playbackControl_Resume(channel);
  EXPECT_NE(nextLine("PLAY "), "");
  // Only an index beyond the held one counts, so the paused picture shown again does not pass for
  // a resume.
  ASSERT_TRUE(waitFor([&] { return record_sim_test::paneIndex(*pane).index > stood; }, 20));

  ASSERT_TRUE(app_.model->playbackControl_SetProgress(
      channel, ZQPublicUtil::getTimeStructWithTimestamp(kReplayBase + 47)));
  EXPECT_NE(nextLine("PLAY ").find("clock="), std::string::npos);
  // Pictures of the old position may still come; the new one begins at
  // the key frame of 46 s, within the target's group of pictures.
  int landed = -1;
  waitFor(
      [&] {
        const int now = record_sim_test::paneIndex(*pane).index;
        // The old position is only some seconds into the recording, far below 44 s, so this limit
        // filters its pictures out. It lies under the expected 46 s on purpose: a seek landing at
        // 45 s is still caught and fails the check below. If nothing arrives in time, landed stays
        // -1 and fails there too.
        if (now >= 44 * kRecordingRate) landed = now;
        return landed >= 0;
      },
      20);
  EXPECT_GE(landed, 46 * kRecordingRate) << landed;
  EXPECT_LT(landed, 48 * kRecordingRate) << landed;
}

// The only timing measure: media seconds shown per wall second, over
// spans of several seconds; 4X shows key frames only.
TEST_P(RecordE2eReplay, SpeedsRunTheirShareOfWallTime) {
  Pane pane = startAt(1);
  ASSERT_TRUE(handled(pane));
  const auto channel = pane->channelInfo;
  ASSERT_TRUE(waitFor([&] { return record_sim_test::paneIndex(*pane).index >= 25; }, 20));
  // Takes the start's line out of the way, so that the next PLAY line read belongs to the speed
  // change.
  nextLine("PLAY ");  // the start's
  struct Case {
    int64_t code;
    double factor;
  };
  // Code 10 is double speed and 8 is half speed. About nine seconds at each use some 18 s and 4.5
  // s of media, well inside the 90 s recording, so its end does not disturb the measure.
  for (const Case c : {Case{10, 2.0}, Case{8, 0.5}}) {
    SCOPED_TRACE(c.code);
    const int before = record_sim_test::paneIndex(*pane).index;
    app_.model->playbackControl_SetSpeed(channel, c.code);
    EXPECT_NE(nextLine("PLAY ").find("scale="), std::string::npos);
    // The new speed's stream begins at a key frame; from a second after it
    // the pictures run at the new pace.
    ASSERT_TRUE(waitFor(
        [&] {
          const int now = record_sim_test::paneIndex(*pane).index;
          // The picture on show before the command is excluded because it could itself be a key
          // frame.
          return now != before && now % kRecordingGop == 0;
        },
        20));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const PaneIndex a = record_sim_test::paneIndex(*pane);
    std::this_thread::sleep_for(std::chrono::seconds(8));
    const PaneIndex b = record_sim_test::paneIndex(*pane);
    // The readings' own times are used, not the nominal 8 s, so a sleep that overruns does not
    // skew the result. At double speed 8 s of wall time should show about 16 s of media; the 15%
    // margin accepts 1.7 to 2.3 there and 0.425 to 0.575 at half speed.
    const double media = double(b.index - a.index) / kRecordingRate;
    const double wall = std::chrono::duration<double>(b.at - a.at).count();
    EXPECT_NEAR(media / wall, c.factor, c.factor * 0.15) << a.index << " to " << b.index;
  }
  app_.model->playbackControl_SetSpeed(channel, 11);
  EXPECT_NE(nextLine("PLAY ").find("scale=204"), std::string::npos);
  // Lets the half-speed pictures still on their way pass; one of them in the list would fail the
  // key frame check.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  std::vector<int> shown;
  waitFor(
      [&] {
        const int now = record_sim_test::paneIndex(*pane).index;
        // Polling sees the same picture many times, so an index is added only when it differs from
        // the last one. Four entries therefore mean three changes of picture.
        if (shown.empty() || shown.back() != now) shown.push_back(now);
        return shown.size() >= 4;
      },
      20);
  ASSERT_GE(shown.size(), 4u);
  for (int index : shown) EXPECT_EQ(index % kRecordingGop, 0) << index;
}

// The generator replaces the numeric suffixes, so a failing test's name ends in SDK3 or Platform.
INSTANTIATE_TEST_SUITE_P(Paths, RecordE2eReplay,
                         ::testing::Values(ReplayPath::SDK3, ReplayPath::Platform),
                         [](const auto &info) {
                           return info.param == ReplayPath::SDK3 ? "SDK3" : "Platform";
                         });

// ---- "SDK2" on the VMP recorder

constexpr int64_t kSdk2Base = 1700000000;  // the simulator's first recording

// One simulator serves the whole suite and is reset before each test. A test first calls serve to
// set the media, then startPane, which searches the recordings and plays through the model.
class RecordE2eSdk2 : public sdk2_test::Sdk2Test {
 protected:
  static void SetUpTestSuite() {
    StartSdk();
    sim_ = new vextal_test::MediaSim;
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }
  void SetUp() override {
    app_.enter();
    // The simulator outlives each test, so the media and message set by the one before must be
    // cleared.
    sim_->reset();
    nvr_ = loggedIn(sim_->web, 1, "nvr");
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(nvr_);
  }
  void TearDown() override {
    app_.leave();
    // This override hides the base fixture's TearDown, so it is called by hand, after the app has
    // been left.
    Sdk2Test::TearDown();
  }

  // The recording, with the run message its key frames carry (0 none), is
  // every playback's media; three recordings are found.
  void serve(const testsupport::PlaybackRecording &rec, int message = 0) {
    ASSERT_FALSE(rec.path().empty());
    // The message field is left out when it is 0. For 2285 the text ends in "base": 1700000000,
    // "message": 2285}}, where the two braces close vod_media and the whole object.
    sim_->config(R"({"records": 3, "vod_media": {"file": ")" + rec.path() + R"(", "base": )" +
                 std::to_string(kSdk2Base) +
                 (message ? R"(, "message": )" + std::to_string(message) : "") + "}}");
  }
  // Pane 0 shows channel 1, selected 31 s into the first recording, searched
  // and started the way the screens start it.
  Pane startPane(bool recorded = false) {
    Pane pane = app_.bind(0, nvr_, 1, record_sim_test::utcText(kSdk2Base + 31));
    // Puts the pane in the player's set before the search starts; the H.265 test asks for this, as
    // it expects the recorded pane's channel to be marked.
    if (recorded) app_.model->player()->videoCellSet().zq_addObject(pane);
    app_.model->startQueryRecordWithArray({pane});
    // Search and start run on the model's queues. Waiting for them to empty lets the tests check
    // the handle at once, without polling.
    app_.model->waitUntilQueuesAreIdle();
    return pane;
  }

  inline static vextal_test::MediaSim *sim_ = nullptr;
  record_sim_test::RecordSimApp app_;
  codec_test::TempDir dir_;
  std::shared_ptr<ZQDeviceInfoBean> nvr_;
};

TEST_F(RecordE2eSdk2, APaneSearchedAndStartedShowsTheRecordingFromTheToTimesKeyFrame) {
  testsupport::PlaybackRecording rec("h264", 40);
  serve(rec);
  Pane pane = startPane();
  auto channel = pane->channelInfo;
  auto preview = channel->previewInfoBean();
  ASSERT_NE(preview->recordStreamHandleSDK2(), 0) << preview->lastRecordErrorCode();
  EXPECT_EQ(preview->lastRecordErrorCode(), 0);
  EXPECT_EQ(channel->recordStreamState(), 3);
  // Matches the three records that serve configures, so the list came from the search.
  EXPECT_EQ(pane->videoRecordList.count(), 3);
  const auto first = record_sim_test::firstPicture(*pane, 20);
  ASSERT_FALSE(first.i420.empty());
  const int index = record_sim_test::paintedIndex(first);
  // 31 s was selected and the key frame before it is at 30 s, so the first picture must belong to
  // the group that starts there.
  EXPECT_EQ(index / kRecordingGop, 30 * kRecordingRate / kRecordingGop) << index;
  EXPECT_GE(lumaPsnr(first, ffmpegLuma(rec.path(), index, dir_)), 45.0) << index;
  // Served without a run message, the channel stays unmarked, which gives the fish-eye test its
  // contrast.
  EXPECT_FALSE(channel->isSupportFishEye());
  app_.model->stopPlayWithRecordCellBean(pane);
  // Unlike the other two paths' pointers, this handle is a number, and 0 means that nothing is
  // playing.
  EXPECT_EQ(preview->recordStreamHandleSDK2(), 0);
  EXPECT_EQ(channel->recordStreamState(), 0);
}

TEST_F(RecordE2eSdk2, AFishEyeRecordingMarksItsChannel) {
  testsupport::PlaybackRecording rec("h264", 40);
  serve(rec, 2285);
  Pane pane = startPane();
  ASSERT_NE(pane->channelInfo->previewInfoBean()->recordStreamHandleSDK2(), 0);
  // The message comes with the recording's key frames, after the start has returned, so the mark
  // has to be waited for.
  EXPECT_TRUE(waitFor([&] { return pane->channelInfo->isSupportFishEye(); }, 20));
  // The mark does not end playback: pictures still reach the pane.
  EXPECT_FALSE(record_sim_test::firstPicture(*pane, 20).i420.empty());
}

TEST_F(RecordE2eSdk2, AScrambledRecordingIsStoppedThroughTheModelKeeping2287) {
  testsupport::PlaybackRecording rec("h264", 40);
  serve(rec, 2287);
  Pane pane = startPane();
  auto channel = pane->channelInfo;
  auto preview = channel->previewInfoBean();
  ASSERT_NE(preview->recordStreamHandleSDK2(), 0);
  // The case depends on this flag being 0 beforehand; the stop expected below is for a channel
  // without scrambling support.
  ASSERT_EQ(preview->isSupportScrambling(), 0);
  EXPECT_TRUE(waitFor([&] { return preview->recordStreamHandleSDK2() == 0; }, 20));
  // Waited for separately from the handle, so the test does not depend on the code being set by
  // the moment the handle is cleared. Stopping must not wipe it, since it tells why playback
  // ended.
  EXPECT_TRUE(waitFor([&] { return preview->lastRecordErrorCode() == 2287; }, 5));
  EXPECT_EQ(channel->recordStreamState(), 0);
  // A later speed command leaves the code in place.
  app_.model->playbackControl_SetSpeed(channel, 10);
  EXPECT_EQ(preview->lastRecordErrorCode(), 2287);
}

TEST_F(RecordE2eSdk2, AnH265RecordingIsFormat4AndMarksTheRecordedPanesChannel) {
  testsupport::PlaybackRecording rec("h265", 40);
  serve(rec);
  Pane pane = startPane(true);
  ASSERT_NE(pane->channelInfo->previewInfoBean()->recordStreamHandleSDK2(), 0);
  EXPECT_TRUE(waitFor([&] { return pane->channelInfo->isH265(); }, 20));
  const auto first = record_sim_test::firstPicture(*pane, 20);
  ASSERT_FALSE(first.i420.empty());
  const int index = record_sim_test::paintedIndex(first);
  // Only the picture is compared here, with the painted index choosing the reference frame; where
  // playback starts is checked by the H.264 test.
  EXPECT_GE(lumaPsnr(first, ffmpegLuma(rec.path(), index, dir_)), 45.0) << index;
}

}  // namespace
