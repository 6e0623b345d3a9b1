// The live model end to end on the "SDK2" path: tools/vmp_sim.py plays a
// file's H.264 video and 8000 Hz AAC track through the real VexTal SDK; the
// panes play and stop, the player's run messages reach the panes, and a
// pane's local recording is read back with ffprobe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/facade/zq_sdk2_ops_test_support.h"
#include "app/live/zq_live_model_sim_test_support.h"
#include "player/core/codec_test_support.h"
#include "vextal/core/vmp_media_sim_test_support.h"

namespace {

// One ffprobe line per packet of `stream` ("v:0", "a:0"): "pts_time,flags".
std::vector<std::string> e2eSdk2Packets(const std::string &file, const std::string &stream) {
  std::istringstream in(codec_test::Run("ffprobe -v error -select_streams " + stream +
                                        " -show_entries packet=pts_time,flags -of csv=p=0 '" +
                                        file + "' 2>/dev/null"));
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

// How many of `source`'s packets fall in a span as long as `recorded`'s
// (its first to last packet, and one packet's `duration`), from the
// source's first packet.
size_t e2eSdk2CountOver(const std::vector<std::string> &source,
                        const std::vector<std::string> &recorded, double duration) {
  if (source.empty() || recorded.empty()) return 0;
  const double span = std::stod(recorded.back()) - std::stod(recorded.front()) + duration;
  const double from = std::stod(source.front());
  size_t n = 0;
  for (const auto &p : source) n += std::stod(p) - from < span - 1e-3;
  return n;
}

std::string e2eSdk2Probe(const std::string &file, const std::string &stream,
                         const std::string &entries) {
  std::string out = codec_test::Run("ffprobe -v error -select_streams " + stream +
                                    " -show_entries stream=" + entries + " -of csv=p=0 '" + file +
                                    "' 2>/dev/null");
  while (!out.empty() && (out.back() == '\n' || out.back() == ',')) out.pop_back();
  return out;
}

class LiveE2eSdk2 : public sdk2_test::Sdk2Test {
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
    file_ = dir_.File("av.mkv");
    ASSERT_TRUE(codec_test::Ffmpeg(
        "-f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine=frequency=440:sample_rate=8000 "
        "-t 12 -pix_fmt yuv420p -c:v libx264 -bf 0 -g 25 -c:a aac -ac 1 -ar 8000",
        file_));
    nvr_ = loggedIn(sim_->web, 0, "nvr");
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(nvr_);
  }
  void TearDown() override {
    live_sim_test::LiveSimApp::endModel(model_);
    app_.leave();
    Sdk2Test::TearDown();
  }

  // The simulator's live streams: the file, with `extra` media options.
  void serve(const std::string &extra = {}) {
    sim_->config(R"({"media": {"kind": "h264", "pt": 96, "audio": "aac", "file": ")" + file_ +
                 "\"" + extra + R"(}, "payloads": [[2, 96], [4, 104]]})");
  }

  // A four-pane model showing channels 1..`count`.
  void panes(int32_t count) {
    model_ = zq_live::ZQLiveModel::initWithScreenModel(4);
    zq_live::ZQLiveModel::Channels channels;
    for (int32_t i = 1; i <= count; ++i) channels.push_back(sdk2_test::channelOf(*nvr_, i));
    model_->addLiveCellListWithChannelInfoList(channels, true);
  }

  // The current page's panes that show a channel, in display order.
  zq_live::ZQLiveModel::Cells boundPanes() const {
    zq_live::ZQLiveModel::Cells out;
    for (const auto &cell : model_->getCurrentPageCellList())
      if (cell->cellStatus.load() == 1 && cell->channelInfo) out.push_back(cell);
    return out;
  }

  static bool showsPicture(const zq_live::ZQLiveModel::Cells &cells) {
    for (const auto &cell : cells)
      if (live_sim_test::readPanePicture(*cell).i420.empty()) return false;
    return true;
  }

  inline static vextal_test::MediaSim *sim_ = nullptr;
  live_sim_test::LiveSimApp app_;
  codec_test::TempDir dir_;
  std::string file_;
  std::shared_ptr<ZQDeviceInfoBean> nvr_;
  std::shared_ptr<zq_live::ZQLiveModel> model_;
};

TEST_F(LiveE2eSdk2, APagePlaysAndItsStopFreesThePlanes) {
  serve();
  panes(2);
  const auto shown = boundPanes();
  ASSERT_EQ(shown.size(), 2u);
  model_->startCurrentPageCell();
  ASSERT_TRUE(model_->waitUntilIdle(30));
  for (const auto &cell : shown) {
    const auto preview = cell->channelInfo->previewInfoBean();
    EXPECT_EQ(preview->lastErrorCode(), 0);
    EXPECT_GT(preview->streamHandle(), 0);
    EXPECT_EQ(cell->channelInfo->streamState(), 3);
  }
  ASSERT_TRUE(live_sim_test::waitFor([&] { return showsPicture(shown); }, 15));
  EXPECT_EQ(live_sim_test::readPanePicture(*shown[0]).width, 320);

  model_->stopCurrentPageCell();
  ASSERT_TRUE(model_->waitUntilIdle(30));
  for (const auto &cell : shown) {
    EXPECT_EQ(cell->channelInfo->previewInfoBean()->streamHandle(), -1);
    EXPECT_EQ(cell->channelInfo->streamState(), 0);
    EXPECT_FALSE(cell->planesAllocated());
  }
}

// The player reports key material it cannot decrypt (2287) from its own
// message thread: the pane's stream is stopped there and the pane keeps
// the code, unless the channel can unscramble it. 2285 marks a fisheye.
TEST_F(LiveE2eSdk2, RunMessagesStopAScrambledStreamAndMarkAFisheye) {
  struct Case {
    const char *what;
    int message;
    bool scrambling;
    bool stopped;
  } cases[] = {
      {"scrambled", 2287, false, true},
      {"scrambled, channel unscrambles", 2287, true, false},
      {"fisheye", 2285, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    sim_->reset();
    // The recorder's start reply tells whether the stream can be unscrambled.
    if (c.scrambling) sim_->config(R"({"scramble": 1})");
    serve(", \"message\": " + std::to_string(c.message));
    sdk2_test::LogLines log;
    panes(1);
    const auto cell = boundPanes().at(0);
    auto preview = cell->channelInfo->previewInfoBean();
    model_->startCurrentPageCell();
    ASSERT_TRUE(model_->waitUntilIdle(30));
    ASSERT_GT(preview->streamHandle(), 0);
    EXPECT_EQ(preview->isSupportScrambling(), c.scrambling ? 1 : 0);
    if (c.message == 2287) {
      // Stopped, or the message seen and the stream kept.
      ASSERT_TRUE(live_sim_test::waitFor(
          [&] {
            return preview->streamHandle() == -1 ||
                   log.count("doStopLiveWithCell error:not found channel") > 0;
          },
          8));
      EXPECT_EQ(preview->streamHandle() == -1, c.stopped);
      ASSERT_TRUE(model_->waitUntilIdle(30));
      EXPECT_EQ(preview->lastErrorCode(), c.stopped ? 2287 : 0);
      // The stop runs on the player's message thread, outside the model's
      // own work: the handle is gone a moment before the state is idle.
      const int32_t settled = c.stopped ? 0 : 3;
      EXPECT_TRUE(
          live_sim_test::waitFor([&] { return cell->channelInfo->streamState() == settled; }, 8));
      EXPECT_EQ(cell->channelInfo->streamState(), settled);
      if (c.stopped) {
        EXPECT_FALSE(cell->planesAllocated());
      }
    } else {
      EXPECT_TRUE(live_sim_test::waitFor([&] { return cell->channelInfo->isSupportFishEye(); }, 8));
    }
    model_->stopCurrentPageCell();
    live_sim_test::LiveSimApp::endModel(model_);
  }
}

// A pane's recording of a few seconds: ffprobe sees the H.264 video and
// the 8000 Hz AAC track, a key frame first. The packet count is set against
// `ffmpeg -c copy` of the served file over a span of the recording's own
// length: the simulator sends the file's frames at their rate, so that
// copy holds what was sent while the pane recorded; a frame lost or
// written twice on the way shows as a difference.
TEST_F(LiveE2eSdk2, ARecordingHoldsTheStreamsVideoAndAac) {
  serve();
  panes(1);
  const auto cell = boundPanes().at(0);
  const auto page = model_->getCurrentPageCellList();
  ASSERT_TRUE(
      model_->selectLiveCellWithIndex(std::find(page.begin(), page.end(), cell) - page.begin()));
  model_->startCurrentPageCell();
  ASSERT_TRUE(model_->waitUntilIdle(30));
  ASSERT_TRUE(live_sim_test::waitFor([&] { return showsPicture({cell}); }, 15));
  model_->startRecording();
  ASSERT_TRUE(cell->isRecording.load());
  const std::string recorded = cell->channelInfo->mp4FileName();
  ASSERT_FALSE(recorded.empty());
  std::this_thread::sleep_for(std::chrono::seconds(4));
  model_->stopRecording();
  EXPECT_FALSE(cell->isRecording.load());

  EXPECT_EQ(e2eSdk2Probe(recorded, "v:0", "codec_name,avg_frame_rate"), "h264,25/1");
  EXPECT_EQ(e2eSdk2Probe(recorded, "a:0", "codec_name,sample_rate,channels"), "aac,8000,1");
  const auto video = e2eSdk2Packets(recorded, "v:0");
  const auto audio = e2eSdk2Packets(recorded, "a:0");
  ASSERT_GE(video.size(), 50u) << "some seconds at 25 pictures a second";
  EXPECT_NE(video.front().find('K'), std::string::npos) << video.front();
  const std::string copy = dir_.File("copy.mkv");
  ASSERT_TRUE(codec_test::Ffmpeg("-i '" + file_ + "' -c copy", copy));
  EXPECT_NEAR(static_cast<double>(video.size()),
              static_cast<double>(e2eSdk2CountOver(e2eSdk2Packets(copy, "v:0"), video, 1.0 / 25)),
              2);
  EXPECT_NEAR(
      static_cast<double>(audio.size()),
      static_cast<double>(e2eSdk2CountOver(e2eSdk2Packets(copy, "a:0"), audio, 1024.0 / 8000)), 2);
}

}  // namespace
