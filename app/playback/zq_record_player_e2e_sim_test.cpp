// The engine end to end through the model's stand-in, on the real device
// SDKs: the "SDK2" path on tools/vmp_sim.py (its recordings searched, then
// played from a transport stream), with the pictures the VexTal SDK decodes
// into the pane, the player's run messages and the H.265 mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/facade/zq_sdk2_ops_test_support.h"
#include "app/files/zq_media_test_support.h"
#include "app/playback/zq_record_player_sim_test_support.h"
#include "player/core/codec_test_support.h"
#include "vextal/core/vmp_media_sim_test_support.h"

namespace {

using record_sim_test::Pane;
using record_sim_test::waitFor;

constexpr int64_t kSdk2Base = 1700000000;  // the simulator's first recording
constexpr int kSdk2Width = 320, kSdk2Height = 240, kSdk2Frames = 50;

// The best PSNR of `picture` against any of `frames` (each one I420 frame).
double bestPsnr(const std::vector<uint8_t> &picture, const std::vector<uint8_t> &frames) {
  const size_t n = picture.size();
  double best = 0;
  for (size_t at = 0; n != 0 && at + n <= frames.size(); at += n)
    best = std::max(best, media_test::psnr(picture.data(), frames.data() + at, n));
  return best;
}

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
    sim_->reset();
    nvr_ = loggedIn(sim_->web, 1, "nvr");
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(nvr_);
  }
  void TearDown() override {
    app_.leave();
    Sdk2Test::TearDown();
  }

  // A transport stream of testsrc in H.264 or H.265, served as every
  // playback's media, with `extra` settings; ffmpeg's frames of it kept.
  void serve(bool h265, const std::string &extra = {}) {
    const std::string es = dir_.File(h265 ? "in.h265" : "in.h264"), ts = dir_.File("in.ts");
    ASSERT_TRUE(codec_test::Ffmpeg(
        "-f lavfi -i testsrc=size=" + std::to_string(kSdk2Width) + "x" +
            std::to_string(kSdk2Height) + ":rate=25 -frames:v " + std::to_string(kSdk2Frames) +
            " -pix_fmt yuv420p " +
            (h265
                 ? "-c:v libx265 -preset ultrafast -x265-params keyint=25:bframes=0:log-level=none "
                   "-f hevc"
                 : "-c:v libx264 -bf 0 -g 25 -f h264"),
        es));
    ASSERT_TRUE(codec_test::Ffmpeg(
        std::string("-r 25 -f ") + (h265 ? "hevc" : "h264") + " -i '" + es + "' -c copy -f mpegts",
        ts));
    const std::string yuv = dir_.File("frames.yuv");
    ASSERT_TRUE(codec_test::Ffmpeg("-i '" + es + "' -pix_fmt yuv420p -f rawvideo", yuv));
    frames_ = codec_test::ReadAll(yuv);
    sim_->config(R"({"records": 3, "vod_media": {"ts": ")" + ts + "\"" + extra + "}}");
  }

  // Pane 0 shows channel 1, selected inside the first recording, searched
  // and started the way the screens start it.
  Pane startPane() {
    Pane pane = app_.bind(0, nvr_, 1, record_sim_test::utcText(kSdk2Base + 30));
    app_.model->startQueryRecordWithArray({pane});
    app_.model->waitUntilQueuesAreIdle();
    return pane;
  }

  inline static vextal_test::MediaSim *sim_ = nullptr;
  record_sim_test::RecordSimApp app_;
  codec_test::TempDir dir_;
  std::vector<uint8_t> frames_;
  std::shared_ptr<ZQDeviceInfoBean> nvr_;
};

TEST_F(RecordE2eSdk2, APaneSearchedAndStartedShowsTheRecordingsPictures) {
  serve(false);
  Pane pane = startPane();
  auto channel = pane->channelInfo;
  auto preview = channel->previewInfoBean();
  ASSERT_NE(preview->recordStreamHandleSDK2(), 0) << preview->lastRecordErrorCode();
  EXPECT_EQ(preview->lastRecordErrorCode(), 0);
  EXPECT_EQ(channel->recordStreamState(), 3);
  EXPECT_EQ(pane->videoRecordList.count(), 3);
  const auto first = record_sim_test::firstPicture(*pane, 20);
  ASSERT_FALSE(first.i420.empty());
  EXPECT_EQ(first.width, kSdk2Width);
  EXPECT_EQ(first.height, kSdk2Height);
  EXPECT_GE(bestPsnr(first.i420, frames_), 45.0);
  app_.model->stopPlayWithRecordCellBean(pane);
  EXPECT_EQ(preview->recordStreamHandleSDK2(), 0);
  EXPECT_EQ(channel->recordStreamState(), 0);
}

TEST_F(RecordE2eSdk2, AnH265RecordingMarksTheRecordedPanesChannel) {
  serve(true);
  Pane pane = app_.bind(0, nvr_, 1, record_sim_test::utcText(kSdk2Base + 30));
  app_.model->player()->videoCellSet().zq_addObject(pane);
  app_.model->startQueryRecordWithArray({pane});
  app_.model->waitUntilQueuesAreIdle();
  ASSERT_NE(pane->channelInfo->previewInfoBean()->recordStreamHandleSDK2(), 0);
  EXPECT_TRUE(waitFor([&] { return pane->channelInfo->isH265(); }, 20));
  const auto first = record_sim_test::firstPicture(*pane, 20);
  ASSERT_FALSE(first.i420.empty());
  EXPECT_GE(bestPsnr(first.i420, frames_), 45.0);
}

}  // namespace
