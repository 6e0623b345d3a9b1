/*
 * Checks the pane rules without widgets, mostly through tables whose rows pair inputs with the
 * expected answer. Binding tests build a record with paneWithChannel, change the fields under test
 * and compare the returned values. Gesture tests run on the shared gestures object under a manual
 * clock, so their fixture has to reset that object around each test. Time moves there when a test
 * advances or sets it, which lets the tap windows be checked at their limits.
 */
#include "app/panes/zq_live_pane_rules.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/panes/zq_live_pane_test_support.h"
#include "platform/foundation/clock.h"

namespace {

using zq_live::ZQLivePaneGestures;
using zq_live::ZQPaneBindingInput;
using zq_live::ZQPaneDoubleTap;
using zq_live::ZQPaneDragState;
using zq_live::ZQPaneRightMark;
using zq_live_pane_test::paneWithChannel;

// The last two rows with "Gate" and layouts 4 and 9 show that the device name is a fallback on the
// one-pane page alone: with several panes an empty channel name stays empty.
TEST(LivePaneRules, TitleByLayoutAndNames) {
  struct Case {
    const char *device;
    const char *channel;
    uint64_t layout;
    const char *title;
  } cases[] = {
      {"Gate", "Cam 1", 1, "Gate - Cam 1"},
      {"", "Cam 1", 1, "Cam 1"},
      {"Gate", "", 1, "Gate"},
      {"", "", 1, ""},
      {"Gate", "Cam 1", 4, "Cam 1"},
      {"Gate", "", 9, ""},
      {"大门", "通道1", 1, "大门 - 通道1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.title);
    auto cell = paneWithChannel(c.device, c.channel);
    EXPECT_EQ(zq_live::zqPaneBindingFor(*cell, {c.layout}).title, c.title);
  }
  // A record to which nothing was assigned must still bind, with an empty title even on the
  // one-pane page where the device would be asked for its name.
  ZQLiveCellBean empty;
  EXPECT_EQ(zq_live::zqPaneBindingFor(empty, {1}).title, "");
}

// Layout 16 is the one whose placement depends on the screen's shape, so it has four rows: 812/375
// and 667/375 lie above 1.7, 170/100 sits on the limit and 1024/768 below it. Layout 2 has no case
// in the switch and expects every size to stay 0.
TEST(LivePaneRules, ProgressTextSizeAndSpinnerPlacement) {
  struct Case {
    uint64_t layout;
    double longSide, shortSide;
    int font, top, indicator;
  } cases[] = {
      {1, 812, 375, 10, 8, 0},  {4, 812, 375, 10, 8, 0},  {6, 812, 375, 9, 8, 0},
      {9, 812, 375, 9, 8, 0},   {12, 812, 375, 9, 8, 0},  {16, 812, 375, 8, 4, 30},
      {16, 170, 100, 8, 0, 0},  // exactly 1.7: top and spinner unchanged
      {16, 667, 375, 8, 4, 30}, {16, 1024, 768, 8, 0, 0}, {2, 812, 375, 0, 0, 0},
  };
  // One record serves all rows because zqPaneBindingFor does not write to it; with zqBindPane a
  // row would alter the zoom flag for the next.
  auto cell = paneWithChannel("Gate", "Cam 1");
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.layout << " " << c.longSide);
    ZQPaneBindingInput in{c.layout};
    in.screenLongSide = c.longSide;
    in.screenShortSide = c.shortSide;
    const auto b = zq_live::zqPaneBindingFor(*cell, in);
    EXPECT_EQ(b.progressFontPt, c.font);
    EXPECT_EQ(b.progressTop, c.top);
    EXPECT_EQ(b.indicatorSide, c.indicator);
  }
}

// States 2 and 3 stop the spinner, and the other states tried, 0, 1 and 4, keep it running.
TEST(LivePaneRules, SpinnerRunsOnlyWhileAChannelStarts) {
  struct Case {
    bool channel;
    int64_t streamState;
    bool spinner;
  } cases[] = {{true, 0, true},  {true, 1, true}, {true, 2, false},
               {true, 3, false}, {true, 4, true}, {false, 0, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.channel << " " << c.streamState);
    auto cell = paneWithChannel("Gate", "Cam 1", c.streamState);
    // The channel object stays in the record, so this row proves that the status alone can
    // withhold the spinner: state 0 would otherwise show it.
    if (!c.channel) cell->cellStatus = 0;
    const auto b = zq_live::zqPaneBindingFor(*cell, {4});
    EXPECT_EQ(b.spinnerShown, c.spinner);
    EXPECT_TRUE(b.coverShown);  // an empty pane keeps its cover
  }
}

// 16, 0 and 2 share the default size of 9, so a layout without its own case still gets readable
// text rather than a size of 0.
TEST(LivePaneRules, OffLineTextSizes) {
  const std::pair<uint64_t, int> cases[] = {{1, 15},  {4, 13}, {6, 12}, {9, 10},
                                            {12, 10}, {16, 9}, {0, 9},  {2, 9}};
  for (auto [layout, size] : cases) EXPECT_EQ(zq_live::zqOffLineLabelSize(layout), size) << layout;
}

// The first row meets all three conditions and each later row breaks exactly one, so dropping a
// condition from the rule fails a row.
TEST(LivePaneRules, PtzTouchViewOnlyOnOnePaneWithAChannelAndPermission) {
  struct Case {
    uint64_t layout;
    bool allowed, channel, shown;
  } cases[] = {{1, true, true, true},
               {1, false, true, false},
               {1, true, false, false},
               {4, true, true, false}};
  for (const Case &c : cases) {
    auto cell = paneWithChannel("Gate", "Cam 1");
    if (!c.channel) cell->cellStatus = 0;
    ZQPaneBindingInput in{c.layout, c.allowed};
    EXPECT_EQ(zq_live::zqPaneBindingFor(*cell, in).ptzViewShown, c.shown)
        << c.layout << c.allowed << c.channel;
  }
}

TEST(LivePaneRules, RecordingMarkAndRightMark) {
  auto cell = paneWithChannel("Gate", "Cam 1");
  EXPECT_FALSE(zq_live::zqPaneBindingFor(*cell, {4}).recordingMarked);
  cell->isRecording = true;
  EXPECT_TRUE(zq_live::zqPaneBindingFor(*cell, {4}).recordingMarked);

  EXPECT_EQ(zq_live::zqPaneRightMark(false, true), ZQPaneRightMark::Speaker);
  EXPECT_EQ(zq_live::zqPaneRightMark(true, false), ZQPaneRightMark::TalkBack);
  EXPECT_EQ(zq_live::zqPaneRightMark(false, false), ZQPaneRightMark::Hidden);
  EXPECT_EQ(zq_live::zqPaneRightMark(true, true), ZQPaneRightMark::Unchanged);
}

// The stored scale and centre differ from the defaults of 1 and 0.5, so a binding that forgot to
// copy them could not pass by accident. Fisheye mode and the bowl flag each appear alone before
// they appear together, since neither may force a reset by itself.
TEST(LivePaneRules, ZoomRestoreFromTheRecord) {
  struct Case {
    bool resume, fishEye, bowl, reset;
  } cases[] = {{true, false, false, true},
               {false, false, false, false},
               {false, true, false, false},
               {false, false, true, false},
               {false, true, true, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.resume << c.fishEye << c.bowl);
    auto cell = paneWithChannel("Gate", "Cam 1");
    // Set explicitly in every row, because a record whose flag is still true resets and would hide
    // what the fisheye conditions do.
    cell->isResumeZoom = c.resume;
    cell->isFishEyeBowl = c.bowl;
    cell->liveScale = 2.5f;
    cell->liveCenterX = 0.75;
    cell->liveCenterY = 0.25;
    ZQPaneBindingInput in{4};
    in.fishEyeModeActive = c.fishEye;
    const auto b = zq_live::zqBindPane(*cell, in);
    EXPECT_EQ(b.resetZoom, c.reset);
    EXPECT_FLOAT_EQ(b.scale, c.reset ? 1.f : 2.5f);
    EXPECT_DOUBLE_EQ(b.centerX, c.reset ? 0.5 : 0.75);
    EXPECT_DOUBLE_EQ(b.centerY, c.reset ? 0.5 : 0.25);
    // The flag must be true afterwards whichever way it began, including the rows that used the
    // stored zoom.
    EXPECT_TRUE(cell->isResumeZoom.load());
  }
}

// The first call sees a cleared flag and uses the stored scale of 3, then sets the flag; the
// second call finds it set and resets. A caller that wants the zoom kept has to clear the flag
// before each binding.
TEST(LivePaneRules, RebindingWithoutClearingResetsTheZoomTheSecondTime) {
  auto cell = paneWithChannel("Gate", "Cam 1");
  cell->isResumeZoom = false;
  cell->liveScale = 3;
  EXPECT_FALSE(zq_live::zqBindPane(*cell, {1}).resetZoom);
  EXPECT_TRUE(zq_live::zqBindPane(*cell, {1}).resetZoom);
}

class LivePaneGestures : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Clock::install(clock_);
    // The gestures object outlives each test. Without this reset, tap times or a drag left from an
    // earlier test could make the first call here be refused.
    gestures().resetForTests();
  }
  void TearDown() override {
    gestures().resetForTests();
    platform::Clock::install(nullptr);
  }
  static ZQLivePaneGestures &gestures() { return ZQLivePaneGestures::shared(); }
  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
};

TEST_F(LivePaneGestures, SingleTapsShareOneWindowExceptOnTheSegmentScreen) {
  // Two panes, one process-wide window: the second tap 0.5 s later is
  // dropped, one 0.7 s after the accepted one is taken.
  EXPECT_TRUE(gestures().acceptSingleTap(false));
  clock_->advance(0.5);
  EXPECT_FALSE(gestures().acceptSingleTap(false));
  clock_->advance(0.2);
  // This tap comes 0.2 s after the refused one but 0.7 s after the accepted one. It would fail if
  // a refusal restarted the window.
  EXPECT_TRUE(gestures().acceptSingleTap(false));

  gestures().resetForTests();
  EXPECT_TRUE(gestures().acceptSingleTap(true));
  clock_->advance(0.5);
  // The gaps of 0.5 s and 0.1 s are both inside the ordinary window, so these taps pass because of
  // the segment flag and not because enough time went by.
  EXPECT_TRUE(gestures().acceptSingleTap(true));
  clock_->advance(0.1);
  EXPECT_TRUE(gestures().acceptSingleTap(true));
}

// Without the check that time moved forward, the difference would be -10, which is below 0.7, and
// taps would be refused until the clock caught up.
TEST_F(LivePaneGestures, ASingleTapAfterTheClockWentBackIsTaken) {
  EXPECT_TRUE(gestures().acceptSingleTap(false));
  clock_->setWall(clock_->wallNow() - 10);
  EXPECT_TRUE(gestures().acceptSingleTap(false));
}

// The rows follow the order of the checks: zoom, then bowl, then the cases that keep the layout,
// then the switch. The row with scale 2 and play style 1 meets two rules and shows that zoom wins.
TEST_F(LivePaneGestures, DoubleTapEffects) {
  struct Case {
    double scale;
    bool fishEye, bowl;
    int64_t playStyle;
    uint64_t layout;
    ZQPaneDoubleTap effect;
  } cases[] = {
      {1, false, false, 0, 4, ZQPaneDoubleTap::SwitchLayout},
      {1, false, false, 0, 1, ZQPaneDoubleTap::SwitchLayout},
      {2, false, false, 0, 4, ZQPaneDoubleTap::ResetZoom},  // zoomed: never the layout
      {2, false, false, 1, 4, ZQPaneDoubleTap::ResetZoom},
      {1, false, false, 1, 4, ZQPaneDoubleTap::Nothing},  // PTZ play style
      {1, true, true, 0, 4, ZQPaneDoubleTap::ResumeBowl},
      {1, true, false, 0, 1, ZQPaneDoubleTap::Nothing},
      {1, true, false, 0, 4, ZQPaneDoubleTap::SwitchLayout},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.scale << c.fishEye << c.bowl << c.playStyle << c.layout);
    EXPECT_EQ(gestures().doubleTap(c.scale, c.fishEye, c.bowl, c.playStyle, c.layout), c.effect);
    // One second is longer than the double-tap window of 0.5 s; without it every row after the
    // first would return Ignored.
    clock_->advance(1);
  }
}

TEST_F(LivePaneGestures, DoubleTapsWithinHalfASecondAreIgnored) {
  EXPECT_EQ(gestures().doubleTap(1, false, false, 0, 4), ZQPaneDoubleTap::SwitchLayout);
  clock_->advance(0.4);
  EXPECT_EQ(gestures().doubleTap(1, false, false, 0, 4), ZQPaneDoubleTap::Ignored);
  // The two steps add up to the window's 0.5 s since the accepted tap. The comparison is strict,
  // so a tap on the limit counts as new.
  clock_->advance(0.1);
  EXPECT_EQ(gestures().doubleTap(1, false, false, 0, 4), ZQPaneDoubleTap::SwitchLayout);
}

TEST_F(LivePaneGestures, OneDragAtATimeAndNoTapsMeanwhile) {
  EXPECT_TRUE(gestures().admitDrag(0, false));
  EXPECT_FALSE(gestures().admitDrag(0, false));  // another pane's long press
  EXPECT_FALSE(gestures().admitSingleTap());
  // Changed is reported to the delegate but must not release the drag, as the next check confirms.
  EXPECT_TRUE(gestures().dragStep(ZQPaneDragState::Changed, 0));
  EXPECT_TRUE(gestures().paneDragActive());
  EXPECT_TRUE(gestures().dragStep(ZQPaneDragState::Ended, 0));
  EXPECT_TRUE(gestures().admitSingleTap());

  EXPECT_TRUE(gestures().admitDrag(0, false));
  // A cancelled drag has to free the flag just as an ended one does, or single taps and new drags
  // would stay blocked.
  EXPECT_TRUE(gestures().dragStep(ZQPaneDragState::Cancelled, 0));
  EXPECT_FALSE(gestures().paneDragActive());
}

TEST_F(LivePaneGestures, DragsRefusedInPtzFisheyeAndFullScreen) {
  EXPECT_FALSE(gestures().admitDrag(1, false));
  EXPECT_FALSE(gestures().admitDrag(0, true));
  // This flag belongs to the shared object too, and the reset in TearDown clears it for later
  // tests.
  gestures().fullScreenModeActive = true;
  EXPECT_FALSE(gestures().admitDrag(0, false));
  // None of the three refusals may leave the drag claimed, since no later state would arrive to
  // free it.
  EXPECT_FALSE(gestures().paneDragActive());
  EXPECT_FALSE(gestures().dragStep(ZQPaneDragState::Began, 1));
}

TEST(LivePanePaging, PanHandedToPagingAtTheEdges) {
  struct Case {
    double dx, dy, scale, centerX;
    bool fishEye, paging;
  } cases[] = {
      {10, 1, 1, 0.5, false, true},                                    // unzoomed: both edges shown
      {-10, 1, 1, 0.5, false, true},  {10, 1, 2, 0.25, false, true},   // left edge shown at 2×
      {10, 1, 2, 0.3, false, false},  {-10, 1, 2, 0.75, false, true},  // right edge
      {-10, 1, 2, 0.7, false, false}, {1, 10, 1, 0.5, false, false},   // mostly vertical
      {5, 10, 1, 0.5, false, false},                                   // ratio exactly 0.5
      {10, 0, 2, 0.25, false, true},                                   // purely sideways
      {0, 0, 1, 0.5, false, false},                                    // no movement
      {10, 1, 1, 0.5, true, false},                                    // fisheye keeps its pan
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.dx << "," << c.dy << " s" << c.scale << " x" << c.centerX);
    // The pane width of 200 does not influence the results, because it cancels out of the edge
    // calculation.
    EXPECT_EQ(zq_live::zqPaneHandsPanToPaging(c.dx, c.dy, 200, c.scale, c.centerX, c.fishEye),
              c.paging);
  }
}

}  // namespace
