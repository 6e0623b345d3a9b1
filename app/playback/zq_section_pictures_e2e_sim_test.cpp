// The segment overview's picture pass end to end, wired as the overview
// wires it (the stream moved through the playback model, the channel's
// section code read back), over a cut the model's record search filled, on
// a "SDK3" recorder of tools/zeze_sim.py. Its recording is served by
// tools/rtsp_replay_server.py --file, so that the engine's segment pictures
// can be held against ffmpeg's frames of the same file; a mount of
// tools/hostile_rtsp_server.py answers RTSP but never sends a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/playback/zq_record_player_sim_test_support.h"
#include "app/playback/zq_section_cut.h"
#include "app/playback/zq_section_picture_pass.h"
#include "platform/foundation/clock.h"
#include "player/core/codec_test_support.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"
#include "testsupport/playback_fixture.h"

namespace {

namespace fs = std::filesystem;
using record_sim_test::Pane;
using record_sim_test::waitFor;
using testsupport::kRecordingGop;
using testsupport::kRecordingRate;
using zq_playback::ZQSectionPicturePass;
using zq_playback::ZQSectionSegments;

// The recording begins at 2023-11-14 10:00:00 UTC and lasts 120 s. The
// pane plays from 100 s; the overview's range is [10 s, 90 s], cut into 4
// segments of 20 s, each start a key frame (10, 30, 50, 70 s) and more
// than the engine's 10 s step away from the picture before it.
constexpr int64_t kBase = 1699956000;
constexpr int kSeconds = 120;
constexpr int64_t kPlayFrom = 100, kFrom = 10, kTo = 90;
constexpr int64_t kStarts[] = {10, 30, 50, 70};
constexpr int32_t kChannel = 2;

tagVEXTALTime at(int64_t second) {
  return ZQPublicUtil::getTimeStructWithTimestamp(kBase + second);
}

int64_t secondOf(const tagVEXTALTime &t) {
  const auto stamp = ZQPublicUtil::getTimestampWithTimeStruct(t);
  return stamp ? *stamp - kBase : -1;
}

std::string clockOf(int64_t second) {
  const tagVEXTALTime t = at(second);
  char text[32];
  std::snprintf(text, sizeof text, "clock=%04u%02u%02uT%02u%02u%02uZ", t.dwYear, t.dwMonth, t.dwDay,
                t.dwHour, t.dwMinute, t.dwSecond);
  return text;
}

// ImageMagick's PSNR of two pictures in dB (infinite for equal ones, 0
// when it could not compare them).
double psnrOf(const std::string &a, const std::string &b) {
  const std::string out =
      codec_test::Run("compare -metric PSNR '" + a + "' '" + b + "' null: 2>&1");
  char *end = nullptr;
  const double db = std::strtod(out.c_str(), &end);
  return end == out.c_str() ? 0 : db;
}

class SectionPicturesWire : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  void SetUp() override {
    app_.enter();
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    ASSERT_TRUE(sim_.start());
    sim_.config(R"({"family_state":{"system":{"device_info":{"DeviceType":1},"channels":4}}})");
    device_ = zeze_app_test::sdk3LoginOn(sim_, "sim recorder");
    ASSERT_NE(device_->userId1(), nullptr) << device_->lastErrorCode();
    device_->setRecordingStreamType(1);
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device_);
  }
  void TearDown() override {
    pass_.reset();
    platform::Clock::install(nullptr);
    app_.leave();
    if (device_ && device_->userId1()) ZQTalvexSDK::logoutSDK3(device_);
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
  }

  // The recorder's streams point at the peer started with `argv`; its one
  // record spans the whole recording.
  void serve(const std::vector<std::string> &argv) {
    ASSERT_TRUE(peer_.start(argv));
    const int port = peer_.waitPort();
    ASSERT_GT(port, 0) << peer_.errors();
    sim_.config(R"({"stream_base": "rtsp://127.0.0.1:)" + std::to_string(port) +
                R"(", "records": [{"FileName": "rec", "RecordType": 128, "Begin": )" +
                std::to_string(kBase) + R"(, "End": )" + std::to_string(kBase + kSeconds) + "}]}");
  }

  // Pane 0 plays the channel from kPlayFrom through the model, as the
  // recordings screen leaves it for the overview.
  Pane startPane() {
    Pane pane = app_.bind(0, device_, kChannel, record_sim_test::utcText(kBase + kPlayFrom));
    auto preview = pane->channelInfo->previewInfoBean();
    preview->setRecordingStreamType(1);
    preview->setRecordingStreamTypePlaying(1);
    auto record = std::make_shared<ZQFindData>();
    record->setStartTime(at(0));
    record->setStopTime(at(kSeconds));
    pane->videoRecord = record;
    pane->videoRecordList.addObject(record);
    app_.model->startPlayWithRecordCellBean(pane);
    return pane;
  }

  // [kFrom, kTo] cut into 4 and handed the records the model's search
  // finds over it and half an hour on, as the overview's first show does;
  // then the overview's pass over it.
  void cutAndStartPass(const Pane &pane) {
    const auto start = ZQPublicUtil::getDateWithTime(at(kFrom));
    const auto end = ZQPublicUtil::getDateWithTime(at(kTo));
    ASSERT_TRUE(start && end);
    const ZQFindData::List found =
        app_.model->queryRecordListWithPlaybackCell(pane, *start, *end + 1800);
    ASSERT_EQ(found.size(), 1u);
    zq_playback::zqSectionCut(*pane, at(kFrom), at(kTo), 4);
    zq_playback::zqSectionDealRecords(pane->sectionRecordFrameImageList.snapshot(), found);
    const auto model = app_.model;
    const auto channel = pane->channelInfo;
    pass_ = std::make_unique<ZQSectionPicturePass>(
        pane,
        [model, channel](const tagVEXTALTime &time) {
          return model->playbackControl_SetProgress(channel, time);
        },
        [channel] { return channel->previewInfoBean()->lastSectionErrorCode(); });
    pass_->start(
        4, nullptr,
        [this](const ZQSectionSegments &level) {
          std::lock_guard<std::mutex> hold(lock_);
          stored_ = level;
        },
        nullptr);
  }
  ZQSectionSegments stored() {
    std::lock_guard<std::mutex> hold(lock_);
    return stored_;
  }

  // The segments in time order (the grid holds them 0, 2, 1, 3).
  static ZQSectionSegments inTimeOrder(const Pane &pane) {
    ZQSectionSegments list = pane->sectionRecordFrameImageList.snapshot();
    std::sort(list.begin(), list.end(), [](const auto &a, const auto &b) {
      return secondOf(a->sectionStartTime) < secondOf(b->sectionStartTime);
    });
    return list;
  }
  std::vector<int64_t> startsOf(const Pane &pane) {
    std::vector<int64_t> out;
    for (const auto &s : inTimeOrder(pane)) out.push_back(secondOf(s->sectionStartTime));
    return out;
  }

  record_sim_test::RecordSimApp app_;
  ns_RirIRE::zeze_test::SimDevice sim_;
  testsupport::PeerProcess peer_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::unique_ptr<ZQSectionPicturePass> pass_;
  std::mutex lock_;
  ZQSectionSegments stored_;
  codec_test::TempDir dir_;
};

TEST_F(SectionPicturesWire, EachSegmentGetsTheRecordingsPictureAtItsStartInTimeOrder) {
  testsupport::PlaybackRecording rec("h264", kSeconds);
  ASSERT_FALSE(rec.path().empty());
  serve({"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/rtsp_replay_server.py", "--user", "admin",
         "--password", "admin123", "--mount", "/record/" + std::to_string(kChannel), "--file",
         rec.path(), "--base", std::to_string(kBase)});
  const Pane pane = startPane();
  ASSERT_FALSE(record_sim_test::firstPicture(*pane, 20).i420.empty());
  ASSERT_NE(peer_.waitLine("PLAY range=" + clockOf(kPlayFrom)), std::nullopt);
  cutAndStartPass(pane);
  ASSERT_EQ(startsOf(pane), std::vector<int64_t>(std::begin(kStarts), std::end(kStarts)));
  // Well inside the 4 × 10 s the pass would give the segments.
  ASSERT_TRUE(waitFor([&] { return !pass_->isRunning(); }, 60));

  // The stream went to each start in time order, then on to the range's end.
  for (int64_t second : {kStarts[0], kStarts[1], kStarts[2], kStarts[3], kTo})
    EXPECT_NE(peer_.waitLine("PLAY range=" + clockOf(second)), std::nullopt) << second;
  EXPECT_EQ(stored(), pane->sectionRecordFrameImageList.snapshot()) << "the level is stored";
  EXPECT_FALSE(pane->hasSectionCopyYUV.load());

  std::optional<fs::file_time_type> previous;
  for (const auto &segment : inTimeOrder(pane)) {
    const int64_t t = secondOf(segment->sectionStartTime);
    SCOPED_TRACE(t);
    EXPECT_EQ(segment->lastSectionErrorCode, 0);
    EXPECT_TRUE(segment->hasGetProgressSuccess);
    const std::string &file = segment->sectionPictureFile;
    ASSERT_EQ(file, platform::Paths::documentsPath() + "/Save/" +
                        ZQPublicUtil::getDateStringWithTimeStruct(segment->sectionStartTime) +
                        ".png");
    ASSERT_TRUE(fs::exists(file));
    // Written one after the other in time order.
    const fs::file_time_type written = fs::last_write_time(file);
    if (previous) {
      EXPECT_GT(written, *previous);
    }
    previous = written;

    // The stream starts again at the key frame at T, the frame `ffmpeg -ss
    // T` gives. The engine does not take that first picture but a settled
    // one: the tenth it decodes once the move has been answered, later by
    // the pictures already decoded by then (the server sends before it
    // answers), so a frame j pictures on, 9 <= j, within T's second. The
    // painted index tells j; ffmpeg's j-th frame from T is the reference.
    const int index = std::atoi(codec_test::Run("/usr/bin/python3 " TALVEX_SOURCE_DIR
                                                "/tools/playback_fixture.py index '" +
                                                file + "'")
                                    .c_str());
    const int j = index - int(t) * kRecordingRate;
    ASSERT_EQ(t * kRecordingRate % kRecordingGop, 0);
    EXPECT_GE(j, 9) << index;
    EXPECT_LT(j, kRecordingRate) << index;
    // The engine's file is JPEG data (under its ".png" name) holding the
    // decoder's planes stretched to the full range; the reference is that
    // frame written by ffmpeg in the full range too, so that both reach
    // ImageMagick's RGB through one decoder. A frame off gives about 20 dB,
    // the right one about 44.
    const std::string reference = dir_.File(std::to_string(t) + ".jpg");
    ASSERT_TRUE(codec_test::Ffmpeg("-ss " + std::to_string(t) + " -i '" + rec.path() +
                                       "' -vf 'select=eq(n\\," + std::to_string(j) +
                                       ")' -frames:v 1 -pix_fmt yuvj420p -q:v 1",
                                   reference));
    EXPECT_GE(psnrOf(file, reference), 30.0) << index;
  }
}

TEST_F(SectionPicturesWire, AMountThatSendsNoPictureGivesEverySegmentUpAndThePassEnds) {
  serve({"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/hostile_rtsp_server.py", "--port", "0"});
  const Pane pane = startPane();
  ASSERT_NE(pane->channelInfo->previewInfoBean()->recordStreamHandleSDK3(), nullptr)
      << pane->channelInfo->previewInfoBean()->lastRecordErrorCode();
  ASSERT_NE(peer_.waitLine("REQUEST PLAY"), std::nullopt);
  // The pass waits on the platform clock: moved on while a picture is
  // asked for, it gives each segment up without the 10 s wait.
  const auto clock = std::make_shared<platform::ManualClock>();
  platform::Clock::install(clock);
  cutAndStartPass(pane);
  ASSERT_TRUE(waitFor(
      [&] {
        if (pane->hasSectionCopyYUV.load()) clock->advance(1);
        return !pass_->isRunning();
      },
      60));

  // Each segment's move and the final one reached the mount.
  for (int i = 0; i < 5; ++i) EXPECT_NE(peer_.waitLine("REQUEST PLAY"), std::nullopt) << i;
  EXPECT_EQ(stored(), pane->sectionRecordFrameImageList.snapshot()) << "the level is stored";
  EXPECT_FALSE(pane->hasSectionCopyYUV.load());
  for (const auto &segment : inTimeOrder(pane)) {
    SCOPED_TRACE(secondOf(segment->sectionStartTime));
    EXPECT_EQ(segment->lastSectionErrorCode, ZQSectionPicturePass::kNoPictureCode);
    EXPECT_FALSE(segment->hasGetProgressSuccess);
    EXPECT_FALSE(segment->hasCopyYUV);
    EXPECT_TRUE(segment->sectionPictureFile.empty());
  }
  EXPECT_TRUE(fs::is_empty(platform::Paths::documentsPath() + "/Save"));
}

}  // namespace
