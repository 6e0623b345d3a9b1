#include "app/playback/zq_section_picture_pass.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/playback/zq_section_test_support.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

namespace {

using namespace zq_playback;
using namespace section_test;
using Strings = std::vector<std::string>;

constexpr int32_t kPathError = -7;

// What one pass reported.
struct Outcome {
  std::atomic<int> reloads{0}, finished{0};
  std::atomic<bool> done{false};
  ZQSectionSegments stored;
};

// A pane over 10:00–12:00 and a player: it notes every stream move ("HH:mm:ss"
// and the pane's copy index at that moment), fails the moves to the times in
// `failing_`, and, while the pane wants a picture, writes the segment's
// picture and clears the flag, except for the moves numbered in `stuck_`.
// Time moves only when the player delivers or a test says so.
class SectionPicturePass : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_ = std::make_shared<platform::ManualClock>(dateAt("13:00:00"));
    platform::Clock::install(clock_);
    pane_ = std::make_shared<ZQRecordingViewDataBean>();
    pass_ = std::make_unique<ZQSectionPicturePass>(
        pane_, [this](const tagVEXTALTime &t) { return move(t); },
        [this] { return lastCode_.load(); });
    player_ = std::thread([this] { play(); });
  }
  void TearDown() override {
    pass_.reset();
    quit_ = true;
    player_.join();
    platform::Clock::install(nullptr);
  }

  bool move(const tagVEXTALTime &t) {
    std::lock_guard<std::mutex> hold(lock_);
    moves_.push_back(text(t));
    positions_.push_back(pane_->sectionCopyIndex);
    held_.push_back(pane_->hasSectionCopyYUV);
    const bool ok = failing_.count(text(t)) == 0;
    lastCode_ = ok ? 0 : kPathError;
    moveCount_ = static_cast<int>(moves_.size());
    moved_.notify_all();
    return ok;
  }
  void play() {
    while (!quit_) {
      {
        // Like the engine: the flag first, then the segment its index names,
        // and only one the stream has reached. Under the moves' lock, so that
        // a move cannot land between the look and the picture.
        std::lock_guard<std::mutex> hold(lock_);
        if (pane_->hasSectionCopyYUV && stuck_.count(moveCount_) == 0) {
          const auto segment = pane_->sectionRecordFrameImageList.objectAtIndex(
              static_cast<unsigned long>(pane_->sectionCopyIndex.load()));
          if (segment && segment->hasGetProgressSuccess) {
            segment->sectionPictureFile = "pic " + text(segment->sectionStartTime);
            segment->hasCopyYUV = true;
            pane_->hasSectionCopyYUV = false;
            // The picture took one poll step: the pass looks again and sees it.
            clock_->advance(ZQSectionPicturePass::kPollSeconds);
          }
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  void waitForMoves(size_t count) {
    std::unique_lock<std::mutex> hold(lock_);
    ASSERT_TRUE(
        moved_.wait_for(hold, std::chrono::seconds(10), [&] { return moves_.size() >= count; }));
  }

  // n segments of 10:00–12:00, each holding a recording of its whole share
  // unless its start is in `empty`.
  void cut(uint32_t n, const std::set<std::string> &empty = {}) {
    zqSectionCut(*pane_, timeAt("10:00:00"), timeAt("12:00:00"), n);
    for (const auto &s : pane_->sectionRecordFrameImageList.snapshot())
      if (empty.count(text(s->sectionStartTime)) == 0)
        s->videoRecordList.addObject(record(text(s->sectionStartTime), text(s->sectionEndTime)));
  }
  void start(uint32_t n, Outcome &o) {
    pass_->start(
        n, [&o] { ++o.reloads; },
        [&o](const ZQSectionSegments &s) {
          o.stored = s;
          ++o.finished;
        },
        [&o] { o.done = true; });
  }
  static bool waitDone(Outcome &o) {
    return platform::mainQueue()->runUntil([&o] { return o.done.load(); }, 60);
  }
  // The segments in time order.
  ZQSectionSegments chronological(uint32_t n) {
    const auto grid = pane_->sectionRecordFrameImageList.snapshot();
    ZQSectionSegments out(grid.size());
    const auto order = zqSectionGridOrder(n);
    for (size_t p = 0; p < grid.size(); ++p) out[static_cast<size_t>(order[p])] = grid[p];
    return out;
  }
  // Per segment in time order: "code picture" ("-" without a picture) and
  // whether the stream reached it.
  Strings results(uint32_t n) {
    Strings out;
    for (const auto &s : chronological(n))
      out.push_back(std::to_string(s->lastSectionErrorCode) + " " +
                    (s->sectionPictureFile.empty() ? "-" : s->sectionPictureFile) +
                    (s->hasGetProgressSuccess ? " moved" : ""));
    return out;
  }
  Strings moves() {
    std::lock_guard<std::mutex> hold(lock_);
    return moves_;
  }

  std::shared_ptr<platform::ManualClock> clock_;
  std::shared_ptr<ZQRecordingViewDataBean> pane_;
  std::unique_ptr<ZQSectionPicturePass> pass_;
  std::thread player_;
  std::atomic<bool> quit_{false};
  std::atomic<int32_t> lastCode_{0};
  std::atomic<int> moveCount_{0};
  std::set<int> stuck_;            // set before a pass starts
  std::set<std::string> failing_;  // likewise
  std::mutex lock_;
  std::condition_variable moved_;
  Strings moves_;
  std::vector<int32_t> positions_;
  std::vector<bool> held_;  // the pane's picture held when the stream moved
};

TEST_F(SectionPicturePass, PicturesAreAskedForInTimeOrder) {
  struct Case {
    uint32_t n;
    std::vector<int32_t> positions;
    Strings moves;  // the starts, then the last segment's end
  } const cases[] = {
      {4, {0, 2, 1, 3}, {"10:00:00", "10:30:00", "11:00:00", "11:30:00", "12:00:00"}},
      {9,
       {0, 3, 6, 1, 4, 7, 2, 5, 8},
       {"10:00:00", "10:13:20", "10:26:40", "10:40:00", "10:53:20", "11:06:40", "11:20:00",
        "11:33:20", "11:46:40", "12:00:00"}},
  };
  for (const Case &c : cases) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      moves_.clear();
      positions_.clear();
      held_.clear();
    }
    cut(c.n);
    Outcome o;
    start(c.n, o);
    ASSERT_TRUE(waitDone(o)) << c.n;
    EXPECT_EQ(moves(), c.moves) << c.n;
    EXPECT_EQ(std::vector<int32_t>(positions_.begin(), positions_.begin() + c.n), c.positions);
    // Held before each segment's move, so that no picture of the new
    // position reaches the pane ahead of the flag; not for the final move.
    std::vector<bool> held(c.n, true);
    held.push_back(false);
    EXPECT_EQ(held_, held) << c.n;
    Strings expected;
    for (size_t i = 0; i < c.n; ++i) expected.push_back("0 pic " + c.moves[i] + " moved");
    EXPECT_EQ(results(c.n), expected) << c.n;
    EXPECT_EQ(o.reloads, static_cast<int>(c.n));
    EXPECT_EQ(o.finished, 1);
    EXPECT_EQ(o.stored, pane_->sectionRecordFrameImageList.snapshot());
    // Done is posted just before the pass's task marks itself ended.
    for (int i = 0; i < 1000 && pass_->isRunning(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(pass_->isRunning());
  }
}

TEST_F(SectionPicturePass, ALevelWithoutRecordingsOnlyMovesToItsEnd) {
  cut(9, {"10:00:00", "10:13:20", "10:26:40", "10:40:00", "10:53:20", "11:06:40", "11:20:00",
          "11:33:20", "11:46:40"});
  Outcome o;
  start(9, o);
  ASSERT_TRUE(waitDone(o));
  EXPECT_EQ(moves(), Strings{"12:00:00"});
  EXPECT_EQ(results(9), Strings(9, "-1 -"));
  EXPECT_EQ(o.finished, 1);
  EXPECT_EQ(o.stored.size(), 9u);
}

TEST_F(SectionPicturePass, SegmentsWithoutPicturesDoNotHoldUpTheOthers) {
  failing_ = {"11:00:00"};
  cut(4, {"10:30:00"});
  Outcome o;
  start(4, o);
  ASSERT_TRUE(waitDone(o));
  // No recordings: no move; a failed move: the path's code.
  EXPECT_EQ(moves(), (Strings{"10:00:00", "11:00:00", "11:30:00", "12:00:00"}));
  EXPECT_EQ(results(4), (Strings{"0 pic 10:00:00 moved", "-1 -", "-7 -", "0 pic 11:30:00 moved"}));
  EXPECT_EQ(o.reloads, 4);
  EXPECT_EQ(o.finished, 1);
}

TEST_F(SectionPicturePass, AStopWhileTheThirdPictureIsPendingStoresNothing) {
  stuck_ = {3};
  cut(4);
  Outcome o;
  start(4, o);
  waitForMoves(3);
  EXPECT_TRUE(pass_->isRunning());
  pass_->stop();
  EXPECT_FALSE(pass_->isRunning());
  EXPECT_FALSE(pane_->hasSectionCopyYUV);
  ASSERT_TRUE(platform::mainQueue()->runUntil([&o] { return o.reloads == 2; }, 10));
  platform::mainQueue()->drain();
  EXPECT_EQ(moves(), (Strings{"10:00:00", "10:30:00", "11:00:00"}));
  EXPECT_EQ(results(4),
            (Strings{"0 pic 10:00:00 moved", "0 pic 10:30:00 moved", "0 - moved", "0 -"}));
  EXPECT_EQ(o.finished, 0);
  EXPECT_FALSE(o.done);
}

TEST_F(SectionPicturePass, APictureThatNeverComesIsGivenUpAfterTenSeconds) {
  stuck_ = {2};
  cut(4);
  Outcome o;
  start(4, o);
  waitForMoves(2);
  clock_->advance(ZQSectionPicturePass::kGiveUpSeconds);
  ASSERT_TRUE(waitDone(o));
  EXPECT_EQ(moves(), (Strings{"10:00:00", "10:30:00", "11:00:00", "11:30:00", "12:00:00"}));
  EXPECT_EQ(results(4), (Strings{"0 pic 10:00:00 moved", "-1 -", "0 pic 11:00:00 moved",
                                 "0 pic 11:30:00 moved"}));
  EXPECT_EQ(o.finished, 1);
}

TEST_F(SectionPicturePass, AStartWhileAPassRunsEndsThatPassFirst) {
  stuck_ = {1};
  cut(4);
  Outcome first, second;
  start(4, first);
  waitForMoves(1);
  start(4, second);
  ASSERT_TRUE(waitDone(second));
  EXPECT_EQ(moves(),
            (Strings{"10:00:00", "10:00:00", "10:30:00", "11:00:00", "11:30:00", "12:00:00"}));
  platform::mainQueue()->drain();
  EXPECT_EQ(first.finished, 0);
  EXPECT_FALSE(first.done);
  EXPECT_EQ(second.finished, 1);
}

}  // namespace
