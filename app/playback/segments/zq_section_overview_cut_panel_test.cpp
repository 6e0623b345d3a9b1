// The segment overview's cut panel over a stand-in overview and the
// screens' fake model (recordings 2024-03-10 09:00–10:30 and 10:40–12:00,
// the device's clock at 12:00:30): the first search's answer cuts the
// range and starts the pass only while the panel lives, and a new range
// from the strip or the chooser starts over.
#include "app/playback/segments/zq_section_overview_cut_panel.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/playback/segments/zq_section_recording_test_support.h"
#include "platform/foundation/main_queue.h"

namespace zq_section_overview_cut_panel_test {

using section_overview_test::hms;
using section_playing_test::timeAt;

// What the cut tells the overview and the range bar and levels it is
// handed, in order; no grid, upright.
class StandInOverview : public ZQSectionOverviewCutHost,
                        public ZQSectionRangeCalls,
                        public ZQSectionOverviewLevelsCalls,
                        public ZQSectionOverviewLayoutCalls {
 public:
  StandInOverview(Pane pane, Model model, Device device)
      : pane_(std::move(pane)), model_(std::move(model)), device_(std::move(device)) {}
  const Pane &recordCellBean() const override { return pane_; }
  const Model &recordModel() const override { return model_; }
  const Device &deviceInfoBean() const override { return device_; }
  bool overviewLandscape() const override { return false; }
  ZQLivePaneGrid *overviewGrid() const override { return nullptr; }
  void showTime(int64_t row) override { told.push_back("time " + std::to_string(row)); }
  QWidget *rangeView() const override { return nullptr; }
  void setTimeSelectFrameWithIsPortrait(bool) override {}
  void setTimeSelectButtonTitleColorWithTitle(const std::string &) override {}
  void updateBarStatus() override { told.push_back("bars"); }
  void onSectionAgainButtonClick(QPushButton *) override {}
  void clickScreenButtonWithScreenNumberState(uint64_t) override {}
  void rangeStartedOver() override { told.push_back("over"); }
  void stripAdjustmentShown(bool shown) override { told.push_back(shown ? "open" : "closed"); }

  // The strip over the cut, as the overview makes it (a child of the
  // view), and the cut handed this stand-in as its peers.
  void makeStrip(ZQSectionOverviewCutPanel &cut) {
    view_.resize(375, 812);
    strip_ = new ZQSectionStripPanel(&view_, cut);
    cut.wire({.layout = this, .levels = this, .range = this, .strip = strip_});
    strip_->setRecordFileAndTimeFrameWithIsPortrait(true);
  }

  std::vector<std::string> told;

 private:
  Pane pane_;
  Model model_;
  Device device_;
  QWidget view_;
  ZQSectionStripPanel *strip_ = nullptr;
};

class SectionOverviewCut : public section_overview_test::OverviewTest {
 protected:
  // Waits, within a generous bound, until `done` holds.
  static bool waitFor(const std::function<bool()> &done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
  }
};

TEST_F(SectionOverviewCut, TheFirstSearchsAnswerCutsTheRangeOnlyWhileThePanelLives) {
  for (const bool gone : {false, true}) {
    SCOPED_TRACE(gone ? "the panel gone before the answer" : "the panel alive");
    pane_->sectionRecordFrameImageList.removeAllObjects();
    model_->clearCalls();
    StandInOverview overview(pane_, model_, device_);
    auto cut = std::make_unique<ZQSectionOverviewCutPanel>(nullptr, overview);
    overview.makeStrip(*cut);
    cut->setUp(timeAt("10:00:00"));
    platform::mainQueue()->drain();
    // What earlier tests left waiting for a later time stays in the count.
    const size_t waiting = platform::mainQueue()->pendingCount();

    cut->sectionFirstShow();
    // The empty panes at once, in grid order, before any record is dealt.
    std::vector<std::string> starts;
    for (const auto &segment : cut->segments()) {
      starts.push_back(hms(segment->sectionStartTime));
      EXPECT_EQ(segment->videoRecordList.count(), 0u);
    }
    EXPECT_EQ(starts, (std::vector<std::string>{"09:00:00", "10:00:00", "09:30:00", "10:30:00"}));
    // The search's answer waits on the main queue.
    ASSERT_TRUE(waitFor([&] { return platform::mainQueue()->pendingCount() > waiting; }));
    EXPECT_EQ(model_->asked("query"),
              std::vector<std::string>{"query 0 2024-03-10 09:00:00 2024-03-10 11:30:00"});
    const ZQSectionOverviewCutPanel::Segments empty = cut->segments();
    if (gone) cut.reset();
    platform::mainQueue()->drain();

    if (gone) {
      EXPECT_TRUE(overview.told.empty());
      EXPECT_EQ(pane_->sectionRecordFrameImageList.snapshot(), empty) << "not cut again";
      EXPECT_EQ(empty[0]->videoRecordList.count(), 0u) << "no records dealt";
      EXPECT_TRUE(model_->asked("seek").empty()) << "no pass";
      continue;
    }
    EXPECT_EQ(overview.told, (std::vector<std::string>{"time 0", "bars"}));
    EXPECT_EQ(cut->levels.count(), 1u);
    const ZQSectionOverviewCutPanel::Segments list = cut->segments();
    ASSERT_EQ(list.size(), 4u);
    ASSERT_EQ(list[0]->videoRecordList.count(), 1u);
    EXPECT_EQ(hms(list[0]->sectionEndTime), "09:30:00");
    EXPECT_FALSE(cut->isEndSetProgress.load());
    // The pass moves the pane's stream to the first segment; the panel
    // going stops it, before any picture came.
    ASSERT_TRUE(waitFor([&] { return !model_->asked("seek").empty(); }));
    EXPECT_EQ(model_->asked("seek").front(), "seek 0 2024-3-10 09:00:00");
    cut.reset();
    platform::mainQueue()->drain();
    EXPECT_EQ(overview.told, (std::vector<std::string>{"time 0", "bars"})) << "no late pass end";
  }
}

TEST_F(SectionOverviewCut, ANewRangeStartsOverAndATextThatIsNoDateChangesNothing) {
  StandInOverview overview(pane_, model_, device_);
  ZQSectionOverviewCutPanel cut(nullptr, overview);
  overview.makeStrip(cut);
  cut.setUp(timeAt("10:00:00"));
  const struct {
    const char *start, *end;
    std::vector<std::string> told, queries;
  } cases[] = {
      {"2024-03-10 0x:00:00", "2024-03-10 10:00:00", {}, {}},
      {"2024-03-10 08:00:00",
       "2024-03-10 10:00:00",
       {"over"},
       {"query 0 2024-03-10 08:00:00 2024-03-10 10:30:00"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.start);
    model_->clearCalls();
    overview.told.clear();
    cut.resetTimeSectionWithStartTime(c.start, c.end);
    ASSERT_TRUE(waitFor([&] { return model_->asked("query").size() >= c.queries.size(); }));
    EXPECT_EQ(overview.told, c.told);
    EXPECT_EQ(model_->asked("query"), c.queries);
  }
  EXPECT_EQ(hms(cut.startTime), "08:00:00");
  EXPECT_EQ(hms(pane_->sectionRecordStartTime), "08:00:00");
  EXPECT_EQ(cut.levels.count(), 0u) << "every level dropped until the answer";
}

}  // namespace zq_section_overview_cut_panel_test
