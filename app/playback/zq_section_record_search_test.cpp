/*
 * Drives the record search against a pretend device and a manual clock, checking which spans it
 * asks for, what window it leaves and which records it keeps. The main queue and the search's own
 * queue both take part, so a test moves the clock to fire the timer, waits for the search queue,
 * then runs the main queue until `done` has been called. The pretend device answers on the search
 * queue, and for that reason its notes and counters are locked or atomic.
 */
#include "app/playback/zq_section_record_search.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "app/playback/zq_section_test_support.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

namespace {

using namespace zq_playback;
using namespace section_test;

// Cuts "HH:mm:ss" to its first five characters, so expected spans are compared to the minute.
std::string minutes(double date) {
  return text(ZQPublicUtil::getGregorianTimeStructWithDate(date)).substr(0, 5);
}

// A device whose recordings are `recordings`; it notes each search as
// "HH:mm-HH:mm" and answers with the recordings that overlap it.
class SectionRecordSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    // This clock only times the delay of strip searches; the device's present time comes from
    // `now_`.
    clock_ = std::make_shared<platform::ManualClock>(dateAt("13:00:00"));
    platform::Clock::install(clock_);
    pane_ = std::make_shared<ZQRecordingViewDataBean>();
    search_ = ZQSectionRecordSearch::create(
        pane_,
        [this](const ZQSectionRecordSearch::Pane &, double from, double to) {
          const int now = ++inFlight_;
          maxInFlight_ = std::max(maxInFlight_.load(), now);
          // Waits after the in-flight count has gone up, so a second search overlapping a held one
          // would be counted as 2.
          if (gate_) gate_->wait();
          ZQFindData::List out;
          {
            std::lock_guard<std::mutex> hold(lock_);
            asked_.push_back(minutes(from) + "-" + minutes(to));
            // Both ends are inclusive: a recording that starts exactly when the asked span ends is
            // part of the answer. `recordings_` is changed by the tests only while no search is
            // running.
            for (const auto &r : recordings_)
              if (*r->stopDate >= from && *r->startDate <= to) out.push_back(r);
          }
          --inFlight_;
          return out;
        },
        [this] { return now_.load(); });
  }
  void TearDown() override {
    // The search callbacks capture the fixture, so queued work is dropped and a running search
    // awaited before the members go away.
    search_->cancel();
    search_->waitUntilIdle();
    platform::Clock::install(nullptr);
  }
  // Puts a window on the pane directly, as if a range had been searched, without adding an entry
  // to `asked_`.
  void searchedWindow(const char *start, const char *end) {
    pane_->sectionRecordStartTime = timeAt(start);
    pane_->sectionRecordEndTime = timeAt(end);
  }
  // A strip search of the window [from, to], run to its end.
  void stripSearch(const char *from, const char *to) {
    const ZQSectionDateSpan shown{dateAt(from), dateAt(to)};
    std::atomic<bool> done{false};
    search_->scheduleStripSearch([shown] { return shown; }, [&done] { done = true; });
    // Fires the timer, which puts the search on its queue. Waiting for that queue first would find
    // it empty and return too early.
    platform::mainQueue()->advanceClock(*clock_, ZQSectionRecordSearch::kStripSearchDelay);
    search_->waitUntilIdle();
    // `done` refers to a local variable, so the helper stays here until the callback has run.
    ASSERT_TRUE(platform::mainQueue()->runUntil([&done] { return done.load(); }, 10));
  }
  void forgetAsked() {
    std::lock_guard<std::mutex> hold(lock_);
    asked_.clear();
  }
  std::vector<std::string> asked() {
    std::lock_guard<std::mutex> hold(lock_);
    return asked_;
  }
  std::string window() {
    return text(pane_->sectionRecordStartTime).substr(0, 5) + "-" +
           text(pane_->sectionRecordEndTime).substr(0, 5);
  }

  std::shared_ptr<platform::ManualClock> clock_;
  std::shared_ptr<ZQRecordingViewDataBean> pane_;
  std::shared_ptr<ZQSectionRecordSearch> search_;
  // Atomic because the test thread sets it while the search queue reads it.
  std::atomic<double> now_{dateAt("13:00:00")};
  ZQFindData::List recordings_;
  // Null lets searches straight through; a test that sets it can hold them at the device.
  std::shared_future<void> *gate_ = nullptr;
  std::atomic<int> inFlight_{0}, maxInFlight_{0};
  std::mutex lock_;
  std::vector<std::string> asked_;
};

TEST_F(SectionRecordSearch, TenGesturesSearchOnceHalfASecondAfterTheLast) {
  searchedWindow("10:00:00", "12:00:00");
  std::atomic<int> windowsAsked{0}, done{0};
  EXPECT_FALSE(search_->isUpdateRecordFile());
  // Ten gestures 40 ms apart, the last one now.
  for (int i = 0; i < 10; ++i) {
    // Nine steps of 0.04 s make 0.36 s, less than the 0.5 s delay, so no gesture's search falls
    // due during the run.
    if (i > 0) platform::mainQueue()->advanceClock(*clock_, 0.04);
    search_->scheduleStripSearch(
        [&windowsAsked] {
          ++windowsAsked;
          return ZQSectionDateSpan{dateAt("08:00:00"), dateAt("14:00:00")};
        },
        [&done] { ++done; });
  }
  EXPECT_TRUE(search_->isUpdateRecordFile());
  // By now 0.859 s have passed since the first gesture, so a timer that had not been replaced
  // would already have fired. The next step reaches 0.501 s after the last gesture.
  platform::mainQueue()->advanceClock(*clock_, 0.499);
  EXPECT_EQ(windowsAsked, 0);
  platform::mainQueue()->advanceClock(*clock_, 0.002);
  EXPECT_EQ(windowsAsked, 1);
  search_->waitUntilIdle();
  ASSERT_TRUE(platform::mainQueue()->runUntil([&done] { return done == 1; }, 10));
  // One more second brings out any timer left over from the earlier gestures.
  platform::mainQueue()->advanceClock(*clock_, 1);
  EXPECT_EQ(windowsAsked, 1);
  EXPECT_EQ(done, 1);
  // The view 08:00–14:00 sticks out on both sides of 10:00–12:00, and its later part is cut at the
  // device's 13:00.
  EXPECT_EQ(asked(), (std::vector<std::string>{"08:00-10:00", "12:00-13:00"}));
}

TEST_F(SectionRecordSearch, OnlyTheWindowOutsideTheSearchedOneIsSearched) {
  struct Case {
    const char *what;
    const char *from, *to;  // the strip shows; searched 10:00–12:00
    // Caps the later search. With 12:30 a view up to 14:00 asks for 12:00–12:30; with 11:50 the
    // cap lies before the searched end of 12:00, so nothing later is asked for.
    const char *now;
    ZQFindData::List recordings;
    std::vector<std::string> asked;
    const char *window;  // searched afterwards
  } const cases[] = {
      {"inside: nothing", "10:30:00", "11:30:00", "13:00:00", {}, {}, "10:00-12:00"},
      {"earlier, nothing found: the start moves",
       "09:00:00",
       "11:00:00",
       "13:00:00",
       {},
       {"09:00-10:00"},
       "09:00-12:00"},
      {"later: the end moves to the last stop",
       "11:00:00",
       "12:40:00",
       "13:00:00",
       {record("12:10:00", "12:20:00")},
       {"12:00-12:40"},
       "10:00-12:20"},
      {"later, nothing found: the end stays",
       "11:00:00",
       "12:40:00",
       "13:00:00",
       {},
       {"12:00-12:40"},
       "10:00-12:00"},
      {"past now: up to now",
       "11:00:00",
       "14:00:00",
       "12:30:00",
       {},
       {"12:00-12:30"},
       "10:00-12:00"},
      {"the searched end past now: nothing later",
       "11:00:00",
       "14:00:00",
       "11:50:00",
       {},
       {},
       "10:00-12:00"},
      {"both sides",
       "09:30:00",
       "12:30:00",
       "13:00:00",
       {record("12:00:00", "12:25:00")},
       {"09:30-10:00", "12:00-12:30"},
       "09:30-12:25"},
  };
  for (const Case &c : cases) {
    forgetAsked();
    recordings_ = c.recordings;
    now_ = dateAt(c.now);
    // Set again for each row, since the row before may have moved either end.
    searchedWindow("10:00:00", "12:00:00");
    stripSearch(c.from, c.to);
    EXPECT_EQ(asked(), c.asked) << c.what;
    EXPECT_EQ(window(), c.window) << c.what;
  }
}

TEST_F(SectionRecordSearch, TheFirstSearchOfARange) {
  struct Case {
    const char *what;
    const char *now;
    ZQFindData::List recordings;
    // The search reaches to 12:30. With the device at 13:00 that whole reach counts as searched;
    // at 12:20 the window ends at the last stop, 12:10, or at 12:20 itself when nothing was found.
    const char *window;
  } const cases[] = {
      {"the reach before now", "13:00:00", {record("10:10:00", "10:20:00")}, "10:00-12:30"},
      {"the reach past now: the last stop",
       "12:20:00",
       {record("10:10:00", "10:20:00"), record("11:50:00", "12:10:00")},
       "10:00-12:10"},
      {"nothing found, the reach past now: now", "12:20:00", {}, "10:00-12:20"},
  };
  for (const Case &c : cases) {
    forgetAsked();
    recordings_ = c.recordings;
    now_ = dateAt(c.now);
    // An optional tells "not called yet" from "called with an empty list", which the last row
    // needs.
    std::optional<ZQFindData::List> done;
    search_->searchRange(timeAt("10:00:00"), timeAt("12:00:00"),
                         [&done](const ZQFindData::List &found) { done = found; });
    search_->waitUntilIdle();
    ASSERT_TRUE(platform::mainQueue()->runUntil([&done] { return done.has_value(); }, 10));
    EXPECT_EQ(asked(), (std::vector<std::string>{"10:00-12:30"})) << c.what;
    EXPECT_EQ(*done, c.recordings) << c.what;
    // The same search object serves the rows in turn, so this also shows that a range search
    // replaces the earlier records and does not merge with them.
    EXPECT_EQ(search_->autoSearchFileList(), c.recordings) << c.what;
    EXPECT_EQ(window(), c.window) << c.what;
  }
}

TEST_F(SectionRecordSearch, StripRecordsMergeInStartOrderWithoutRepeats) {
  recordings_ = {record("10:00:00", "10:30:00"), record("11:00:00", "11:30:00")};
  std::atomic<bool> done{false};
  // Ends at 11:30 and reaches to 12:00, which is before the device's 13:00, so the searched window
  // becomes 10:00–12:00.
  search_->searchRange(timeAt("10:00:00"), timeAt("11:30:00"), [&done](auto &) { done = true; });
  search_->waitUntilIdle();
  ASSERT_TRUE(platform::mainQueue()->runUntil([&done] { return done.load(); }, 10));
  // The device now also has earlier and later recordings; the earlier search
  // answers 10:00–10:30 again (it touches the searched start).
  recordings_.insert(recordings_.begin(), record("09:00:00", "09:30:00"));
  recordings_.push_back(record("12:05:00", "12:15:00"));
  // Asks for 09:00–10:00 and 12:00–12:30, the two parts outside that window.
  stripSearch("09:00:00", "12:30:00");
  EXPECT_EQ(spansOf(search_->autoSearchFileList()),
            (std::vector<std::string>{"09:00:00-09:30:00", "10:00:00-10:30:00", "11:00:00-11:30:00",
                                      "12:05:00-12:15:00"}));
  // The start moves to the view's start, but the end only to the last stop found, 12:15, not to
  // 12:30.
  EXPECT_EQ(window(), "09:00-12:15");
}

TEST_F(SectionRecordSearch, SearchesRunOneAtATime) {
  std::promise<void> open;
  // Shared, so both searches can wait on the one gate; once it is open, the second passes without
  // stopping.
  std::shared_future<void> gate = open.get_future().share();
  gate_ = &gate;
  std::atomic<bool> rangeDone{false}, stripDone{false};
  search_->searchRange(timeAt("10:00:00"), timeAt("11:00:00"),
                       [&rangeDone](auto &) { rangeDone = true; });
  // While the range's search waits for the device, a strip search falls due.
  search_->scheduleStripSearch(
      [] {
        return ZQSectionDateSpan{dateAt("08:00:00"), dateAt("11:00:00")};
      },
      [&stripDone] { stripDone = true; });
  platform::mainQueue()->advanceClock(*clock_, ZQSectionRecordSearch::kStripSearchDelay);
  // Opened only after the strip search has been sent, which gives the two a chance to overlap if
  // the queue allowed it.
  open.set_value();
  search_->waitUntilIdle();
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return rangeDone && stripDone; }, 10));
  EXPECT_EQ(maxInFlight_, 1);
  // The strip search ran after the range's and widened its window.
  EXPECT_EQ(asked(), (std::vector<std::string>{"10:00-11:30", "08:00-10:00"}));
  // The range left 10:00–11:30. The strip's end of 11:00 lies inside that, so only the start
  // moves.
  EXPECT_EQ(window(), "08:00-11:30");
}

TEST_F(SectionRecordSearch, ANewRangeDropsAPendingStripSearch) {
  searchedWindow("10:00:00", "12:00:00");
  std::atomic<int> windowsAsked{0};
  search_->scheduleStripSearch(
      [&windowsAsked] {
        ++windowsAsked;
        return ZQSectionDateSpan{dateAt("08:00:00"), dateAt("14:00:00")};
      },
      nullptr);
  std::atomic<bool> done{false};
  search_->searchRange(timeAt("10:00:00"), timeAt("11:00:00"), [&done](auto &) { done = true; });
  // Twice the strip delay, so a timer that had survived the new range would have fired and asked
  // for its window.
  platform::mainQueue()->advanceClock(*clock_, 1);
  search_->waitUntilIdle();
  ASSERT_TRUE(platform::mainQueue()->runUntil([&done] { return done.load(); }, 10));
  EXPECT_EQ(windowsAsked, 0);
  EXPECT_EQ(asked(), (std::vector<std::string>{"10:00-11:30"}));
}

TEST_F(SectionRecordSearch, NoSearchWithoutASearchedWindow) {
  // The pane is fresh, and its time records give no dates to widen from. `done` is still called,
  // which lets the helper finish.
  stripSearch("08:00:00", "14:00:00");
  EXPECT_TRUE(asked().empty());
}

}  // namespace
