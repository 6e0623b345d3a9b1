// The live model end to end on the "SDK3" path: a 16-channel recorder on
// tools/zeze_sim.py whose streams are tools/rtsp_server.py's mounts, the
// pictures the real TALVEX_ stack decodes into the panes compared with
// ffmpeg's, a page turn, the decoding-memory ceiling, and whose sound is
// decoded.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/facade/zq_talvex_sdk_live.h"
#include "app/files/zq_media_test_support.h"
#include "app/live/zq_live_callbacks.h"
#include "app/live/zq_live_model_sim_test_support.h"
#include "app/live/zq_live_paths.h"

namespace {

constexpr int kE2eWidth = 352, kE2eHeight = 288;

// Every pane shows a stream of the same file, and every client of
// tools/rtsp_server.py's "/file" mount starts at the file's first frame
// (one pipeline per client, so not `--shared`: a shared mount hands a late
// client whatever key frame comes next, which is no fixed first frame).
// The file's first 12 frames are the same picture: a pane polled a little
// after its first picture still holds frame 0's content, and from frame 12
// on the picture moves, so a pane that showed a later frame would differ.
class LiveE2eSdk3 : public live_sim_test::LiveSdk3Sim {
 protected:
  // The file in H.264 or H.265 and ffmpeg's first frame of it.
  void makeFile(bool h265) {
    file_ = dir_.File(h265 ? "still_then_moving_h265.mp4" : "still_then_moving.mp4");
    ASSERT_TRUE(
        codec_test::Ffmpeg("-f lavfi -i testsrc2=size=" + std::to_string(kE2eWidth) + "x" +
                               std::to_string(kE2eHeight) +
                               ":rate=25 -t 3 -vf loop=loop=11:size=1:start=0 -pix_fmt yuv420p " +
                               (h265 ? "-c:v libx265 -preset ultrafast -tune zerolatency "
                                       "-x265-params keyint=25:log-level=none -crf 18"
                                     : "-c:v libx264 -bf 0 -g 25 -crf 18"),
                           file_));
    const std::string ref = dir_.File("first.yuv");
    ASSERT_TRUE(
        codec_test::Ffmpeg("-i '" + file_ + "' -frames:v 1 -pix_fmt yuv420p -f rawvideo", ref));
    reference_ = codec_test::ReadAll(ref);
    ASSERT_EQ(reference_.size(), size_t{kE2eWidth} * kE2eHeight * 3 / 2);
  }
  void TearDown() override {
    zq_live::ZQLivePathCalls::install({});
    ZQAppStorage::setPhysicalMemoryMB(0);
    LiveSdk3Sim::TearDown();
  }

  // Polls every pane of `cells` and keeps the first picture each shows.
  std::vector<live_sim_test::PanePicture> firstPictures(
      const std::vector<std::shared_ptr<ZQLiveCellBean>> &cells, double seconds) {
    std::vector<live_sim_test::PanePicture> first(cells.size());
    live_sim_test::waitFor(
        [&] {
          bool all = true;
          for (size_t i = 0; i < cells.size(); ++i) {
            if (first[i].i420.empty()) first[i] = live_sim_test::readPanePicture(*cells[i]);
            all = all && !first[i].i420.empty();
          }
          return all;
        },
        seconds);
    return first;
  }

  codec_test::TempDir dir_;
  std::string file_;
  std::vector<uint8_t> reference_;
};

// Each start is held until all sixteen have begun: a start that waited for
// another to end would never see the sixteenth, and the count shows it.
struct E2eStartGate {
  std::mutex lock;
  std::condition_variable all;
  int entered = 0, most = 0;
};

class LiveE2eSdk3Coding : public LiveE2eSdk3, public ::testing::WithParamInterface<bool> {};

TEST_P(LiveE2eSdk3Coding, SixteenPanesStartTogetherAndEachShowsTheFirstFrame) {
  const bool h265 = GetParam();
  makeFile(h265);
  startRtsp({"--file", file_, "--file-codec", h265 ? "h265" : "h264"});
  startDevice(
      16, [](int32_t) { return std::string("/file"); }, 1);
  auto gate = std::make_shared<E2eStartGate>();
  zq_live::ZQLivePathCalls calls;
  calls.start = [gate](zq_live::ZQLivePath path, const zq_live::ZQLivePathCalls::Channel &c,
                       const zq_live::ZQLivePathCalls::Device &d) {
    {
      std::unique_lock<std::mutex> hold(gate->lock);
      gate->most = std::max(gate->most, ++gate->entered);
      gate->all.notify_all();
      gate->all.wait_for(hold, std::chrono::seconds(10), [&] { return gate->entered >= 16; });
    }
    zq_live::ZQLivePathCalls::facades().start(path, c, d);
  };
  zq_live::ZQLivePathCalls::install(calls);

  model_ = zq_live::ZQLiveModel::initWithScreenModel(16);
  for (int32_t i = 0; i < 16; ++i) bind(i, i + 1);
  const auto cells = model_->getLiveCellList();
  model_->startCurrentPageCell();
  const auto first = firstPictures(cells, 20);
  ASSERT_TRUE(model_->waitUntilIdle(30));
  EXPECT_EQ(gate->most, 16) << "the sixteen starts ran one after another";

  std::set<void *> handles;
  for (size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE(i);
    const auto preview = cells[i]->channelInfo->previewInfoBean();
    EXPECT_EQ(preview->lastErrorCode(), 0);
    handles.insert(preview->streamHandle1());
    EXPECT_EQ(first[i].width, kE2eWidth);
    EXPECT_EQ(first[i].height, kE2eHeight);
    if (first[i].i420.size() == reference_.size()) {
      EXPECT_GE(media_test::psnr(first[i].i420.data(), reference_.data(), reference_.size()), 45.0);
    }
  }
  EXPECT_EQ(handles.size(), 16u) << "each pane its own stream";
  EXPECT_EQ(handles.count(nullptr), 0u);
  if (h265) {
    // The coding is learnt from the frames parsed once the pane has its
    // handle; the very first ones may come before it.
    live_sim_test::waitFor(
        [&] {
          return std::all_of(cells.begin(), cells.end(),
                             [](const auto &cell) { return cell->channelInfo->isH265(); });
        },
        5);
    for (const auto &cell : cells) EXPECT_TRUE(cell->channelInfo->isH265());
  }

  model_->stopCurrentPageCell();
  ASSERT_TRUE(model_->waitUntilIdle(30));
  for (size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cells[i]->channelInfo->previewInfoBean()->streamHandle1(), nullptr);
    EXPECT_EQ(cells[i]->channelInfo->streamState(), 0);
    EXPECT_FALSE(cells[i]->planesAllocated());
  }
}

// Four panes a page, channels 1–8: the first page's channels play the
// 352 × 288 file, the second page's the 320 × 240 test stream. After the
// turn the old streams are closed, the old panes get nothing more, and the
// new panes only ever show their own streams' pictures.
std::string e2eCodingName(const ::testing::TestParamInfo<bool> &info) {
  return info.param ? "H265" : "H264";
}
// The H.265 file's parameter sets come in band only before its first key
// frame (the later key frames are CRA pictures without them): a pane whose
// first packets were lost would show nothing at all.
INSTANTIATE_TEST_SUITE_P(H264, LiveE2eSdk3Coding, ::testing::Values(false), e2eCodingName);
INSTANTIATE_TEST_SUITE_P(H265, LiveE2eSdk3Coding, ::testing::Values(true), e2eCodingName);

TEST_F(LiveE2eSdk3, APageTurnLeavesNoPictureOfTheOldPageInAnyPane) {
  makeFile(false);
  startRtsp({"--file", file_});
  startDevice(
      8, [](int32_t c) { return std::string(c <= 4 ? "/file" : "/h264"); }, 1);
  model_ = zq_live::ZQLiveModel::initWithScreenModel(4);
  addChannels(1, 8);
  ASSERT_EQ(model_->getPageCount(), 2);
  const auto oldPage = model_->getCurrentPageCellList();
  model_->startCurrentPageCell();
  for (const auto &p : firstPictures(oldPage, 20)) ASSERT_EQ(p.width, kE2eWidth);
  ASSERT_TRUE(model_->waitUntilIdle(30));

  for (const auto &cell : model_->getLiveCellList())
    if (std::find(oldPage.begin(), oldPage.end(), cell) == oldPage.end()) {
      ASSERT_FALSE(cell->hasFrameData.load()) << "a pane off the page got a picture";
    }
  ASSERT_TRUE(model_->jumpNextPage(1));
  ASSERT_TRUE(model_->waitUntilIdle(30));
  const auto newPage = model_->getCurrentPageCellList();
  ASSERT_EQ(newPage.size(), 4u);
  for (const auto &cell : newPage) {
    ASSERT_TRUE(cell->channelInfo);
    EXPECT_GT(cell->channelInfo->channelDetailInfo()->channelIndex(), 4);
  }
  for (const auto &cell : oldPage) {
    EXPECT_EQ(cell->channelInfo->previewInfoBean()->streamHandle1(), nullptr);
    EXPECT_EQ(cell->channelInfo->streamState(), 0);
    EXPECT_FALSE(cell->planesAllocated());
    cell->hasFrameData = false;
  }
  // Every picture the new page shows while it fills (and a little after)
  // is 320 × 240.
  std::vector<int> seen(4, 0);
  live_sim_test::waitFor(
      [&] {
        for (size_t i = 0; i < newPage.size(); ++i) {
          const live_sim_test::PanePicture p = live_sim_test::readPanePicture(*newPage[i]);
          if (p.i420.empty()) continue;
          EXPECT_EQ(p.width, 320) << "pane " << i;
          ++seen[i];
        }
        return std::all_of(seen.begin(), seen.end(), [](int n) { return n >= 200; });
      },
      20);
  for (size_t i = 0; i < newPage.size(); ++i) {
    EXPECT_GT(seen[i], 0) << "pane " << i << " never showed its stream";
    EXPECT_NE(newPage[i]->channelInfo->previewInfoBean()->streamHandle1(), nullptr);
  }
  for (const auto &cell : oldPage) EXPECT_FALSE(cell->hasFrameData.load());
}

// A machine posing as 2 GB (a 983 MB ceiling, 185 MB of it headroom):
// channels whose main and sub streams are 5 MP H.265 (267 MB each) fit
// twice; the other two panes are refused, show 105 and open nothing.
TEST_F(LiveE2eSdk3, PastTheMemoryCeilingH265PanesShow105) {
  ZQAppStorage::setPhysicalMemoryMB(2048);
  ASSERT_EQ(ZQAppStorage::maxMemorySizeMB(), 983);
  startRtsp();
  startDevice(
      4, [](int32_t) { return std::string("/h265"); }, 1);
  model_ = zq_live::ZQLiveModel::initWithScreenModel(4);
  for (int32_t i = 0; i < 4; ++i) {
    bind(i, i + 1);
    model_->getLiveCellList()[i]->channelInfo->channelDetailInfo()->setEncodeFormatInfoArray(
        {{1, 1, 2591, 1944, 0}, {2, 1, 2591, 1944, 0}});
  }
  const auto cells = model_->getLiveCellList();
  model_->startCurrentPageCell();
  ASSERT_TRUE(model_->waitUntilIdle(30));
  int playing = 0, refused = 0;
  for (const auto &cell : cells) {
    const auto preview = cell->channelInfo->previewInfoBean();
    if (preview->lastErrorCode() == 105) {
      ++refused;
      EXPECT_EQ(preview->streamHandle1(), nullptr);
    } else {
      EXPECT_EQ(preview->lastErrorCode(), 0);
      EXPECT_NE(preview->streamHandle1(), nullptr);
      ++playing;
    }
  }
  EXPECT_EQ(playing, 2);
  EXPECT_EQ(refused, 2);
  {
    std::lock_guard<std::mutex> hold(store_.H265MemoryLock);
    EXPECT_EQ(store_.usedMemoryForH265Stream, 2 * 267);
  }
  model_->stopCurrentPageCell();
  ASSERT_TRUE(model_->waitUntilIdle(30));
  {
    std::lock_guard<std::mutex> hold(store_.H265MemoryLock);
    EXPECT_EQ(store_.usedMemoryForH265Stream, 0);
  }
}

// Decoded sound and pictures each stream handed to its callbacks, by play
// handle; the pictures go on to the panes.
struct E2eSoundCounts {
  std::mutex lock;
  std::map<void *, int> sound, pictures;
  int soundOf(void *handle) {
    std::lock_guard<std::mutex> g(lock);
    return sound[handle];
  }
  int picturesOf(void *handle) {
    std::lock_guard<std::mutex> g(lock);
    return pictures[handle];
  }
};
E2eSoundCounts g_e2eSoundCounts;

void e2eCountedPicture(void *handle, tagTALVEXPictureDataV30 *data, void *user) {
  {
    std::lock_guard<std::mutex> g(g_e2eSoundCounts.lock);
    ++g_e2eSoundCounts.pictures[handle];
  }
  LIVE_TALVEX_VIDEO_CALLBACK(handle, data, user);
}
// Counted only: played, the sound would open this machine's sound output.
void e2eCountedSound(void *handle, tagTALVEXWaveData *, void *) {
  std::lock_guard<std::mutex> g(g_e2eSoundCounts.lock);
  ++g_e2eSoundCounts.sound[handle];
}

// Four panes of a recorder whose channels send sound: while none is heard
// the player decodes no stream's sound; turning a pane's sound on brings
// that stream's alone, and it follows the sound to another pane.
TEST_F(LiveE2eSdk3, OnlyTheHeardPanesSoundIsDecoded) {
  startRtsp({"--channels", "4"});
  startDevice(
      4, [](int32_t c) { return "/live/" + std::to_string(c) + "/2"; }, 1);
  zq_live::ZQLivePathCalls calls;
  calls.start = [](zq_live::ZQLivePath, const zq_live::ZQLivePathCalls::Channel &c,
                   const zq_live::ZQLivePathCalls::Device &d) {
    ZQTalvexSDK::startLiveWithChannlInfo(c, d, e2eCountedPicture, LIVE_TALVEX_PARSE_CALLBACK,
                                         e2eCountedSound, LIVE_TALVEX_DATA_CALLBACK);
  };
  zq_live::ZQLivePathCalls::install(calls);

  model_ = zq_live::ZQLiveModel::initWithScreenModel(4);
  for (int32_t i = 0; i < 4; ++i) bind(i, i + 1);
  const auto cells = model_->getLiveCellList();
  model_->startCurrentPageCell();
  ASSERT_TRUE(model_->waitUntilIdle(30));
  std::vector<void *> handles;
  for (const auto &cell : cells)
    handles.push_back(cell->channelInfo->previewInfoBean()->streamHandle1());
  // A second of pictures on every pane.
  auto picturesOnEvery = [&](int more, const std::vector<int> &from) {
    return live_sim_test::waitFor(
        [&] {
          for (size_t i = 0; i < handles.size(); ++i)
            if (g_e2eSoundCounts.picturesOf(handles[i]) < from[i] + more) return false;
          return true;
        },
        60);
  };
  auto pictureCounts = [&] {
    std::vector<int> out;
    for (void *h : handles) out.push_back(g_e2eSoundCounts.picturesOf(h));
    return out;
  };
  ASSERT_TRUE(picturesOnEvery(25, std::vector<int>(4, 0)));
  for (void *h : handles) EXPECT_EQ(g_e2eSoundCounts.soundOf(h), 0);

  ASSERT_TRUE(model_->selectLiveCellWithIndex(1));
  cells[1]->isPlayAudio = true;
  model_->startAudio();
  EXPECT_TRUE(live_sim_test::waitFor([&] { return g_e2eSoundCounts.soundOf(handles[1]) > 0; }, 30));
  ASSERT_TRUE(picturesOnEvery(25, pictureCounts()));
  EXPECT_EQ(g_e2eSoundCounts.soundOf(handles[0]), 0);
  EXPECT_EQ(g_e2eSoundCounts.soundOf(handles[2]), 0);
  EXPECT_EQ(g_e2eSoundCounts.soundOf(handles[3]), 0);

  // Another pane takes the sound: the first stops bringing any.
  cells[1]->isPlayAudio = false;
  ASSERT_TRUE(model_->selectLiveCellWithIndex(3));
  cells[3]->isPlayAudio = true;
  model_->startAudio();
  EXPECT_TRUE(live_sim_test::waitFor([&] { return g_e2eSoundCounts.soundOf(handles[3]) > 0; }, 30));
  ASSERT_TRUE(picturesOnEvery(5, pictureCounts()));
  const int closedAt = g_e2eSoundCounts.soundOf(handles[1]);
  ASSERT_TRUE(picturesOnEvery(25, pictureCounts()));
  EXPECT_EQ(g_e2eSoundCounts.soundOf(handles[1]), closedAt);
  EXPECT_EQ(g_e2eSoundCounts.soundOf(handles[0]), 0);

  model_->stopAudio();
  model_->stopCurrentPageCell();
  ASSERT_TRUE(model_->waitUntilIdle(30));
}

}  // namespace
