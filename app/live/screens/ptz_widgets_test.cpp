// The PTZ area's widgets read back offscreen: the touch view hosted over a
// pane of a small test host, the preset row's button and delegate, and the
// live tab bar's taps, drags, slots and wobble.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/ptz_control_view.h"
#include "app/live/screens/zq_animation_tab_bar_view.h"
#include "app/live/screens/zq_ptz_presets_table_cell.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

namespace {

namespace ptzcmd = zq_live::ZQPtzCommand;
using Rules = zq_live::ZQAnimationTabBarRules;

// The pane view's part in PTZ: a pane with a channel, its control and the
// touch view over it, the commands written down.
struct PtzTestHost {
  // Wires touch to command: the view reports to the control, and the control's sender appends to
  // sent. The sender captures this, so a host must not be copied or moved.
  PtzTestHost() {
    cell->channelInfo = std::make_shared<ZQChannelInfoBean>();
    cell->cellStatus = 1;
    cell->setDeviceInfo(std::make_shared<ZQDeviceInfoBean>());
    control.setCell(cell);
    // Constant answers keep the style and the speed independent of any stored settings.
    control.readPlayStyle = [] { return 1; };
    control.readPTZRevolutions = [] { return 6; };
    // Only the command is kept, so these tests say nothing about the other fields of a send.
    control.sender = [this](const zq_live::ZQPtzSend &s) { sent.push_back(s.command); };
    view.setDelegate(&control);
    // At 100 by 100, a touch's coordinates read as percentages of the pane.
    view.resize(100, 100);
  }
  std::shared_ptr<ZQLiveCellBean> cell = std::make_shared<ZQLiveCellBean>();
  // Declared before control, which is constructed with its address and is destroyed before it.
  PTZControlView view;
  zq_live::ZQPanePtzControl control{&view};
  std::vector<int32_t> sent;
};

// Two presses go through real mouse events: (41, 10) lies in the top middle and steers up, (100,
// 50) at the right edge steers right. Each release adds a stop.
TEST(PTZControlView, MouseTouchesSteerFromThePanesGrid) {
  PtzTestHost host;
  QTest::mousePress(&host.view, Qt::LeftButton, {}, QPoint(41, 10));
  QTest::mouseRelease(&host.view, Qt::LeftButton, {}, QPoint(41, 10));
  QTest::mousePress(&host.view, Qt::LeftButton, {}, QPoint(100, 50));
  QTest::mouseRelease(&host.view, Qt::LeftButton, {}, QPoint(100, 50));
  EXPECT_EQ(host.sent,
            (std::vector<int32_t>{ptzcmd::kUp, ptzcmd::kStop, ptzcmd::kRight, ptzcmd::kStop}));
  // A 99-point wide pane: nothing right of 95.
  host.sent.clear();
  // The grid follows the new size at the next touch. 97 is still inside the widget but past the
  // grid, so not even a stop is sent.
  host.view.resize(99, 100);
  host.view.touchBegan(QPointF(97, 10));
  EXPECT_TRUE(host.sent.empty());
}

// A long press takes over from the touch that began it: down-right is sent by the touch and again
// by the long press, with no stop between them, and the lift adds the single stop that makes
// three.
TEST(PTZControlView, LongPressKeepsMovingUntilTheFingerLifts) {
  PtzTestHost host;
  int bowlStops = 0;
  host.view.onStopBowlAutoRotation = [&] { ++bowlStops; };
  host.view.touchBegan(QPointF(90, 90));
  host.view.longPressBegan();
  EXPECT_TRUE(host.view.longPressRunning());
  EXPECT_TRUE(host.control.bPtzMoving);
  // The touch view's own stop came with the cancelled touch and was ignored.
  EXPECT_EQ(host.sent, (std::vector<int32_t>{ptzcmd::kDownRight, ptzcmd::kDownRight}));
  host.view.touchEnded(QPointF(90, 90));
  EXPECT_EQ(host.sent.back(), ptzcmd::kStop);
  EXPECT_EQ(host.sent.size(), 3u);
  EXPECT_FALSE(host.control.bPtzMoving);
  // Counted over the whole gesture, from the touch to the lift.
  EXPECT_EQ(bowlStops, 2);
}

// The press's wait is the main loop's clock: a press lifted before it is a
// touch, one held past it the long press.
TEST(PTZControlView, APressHeldForTheLongPressOfTheClockBecomesOne) {
  // Installed before the host exists, so that its press is timed by this clock and the test needs
  // no real waiting.
  auto clock = std::make_shared<platform::ManualClock>();
  platform::Clock::install(clock);
  // Puts the default clock back however the test ends. Being declared before the host, it is
  // destroyed after it, so the host is taken down while the manual clock is still installed.
  struct Restore {
    ~Restore() { platform::Clock::install(nullptr); }
  } restore;
  // The constant is in milliseconds and advanceClock() takes seconds.
  const double hold = PTZControlView::kLongPressMs / 1000.0;
  PtzTestHost host;
  host.view.touchBegan(QPointF(90, 90));
  // Lifted at 0.9 of the hold. The further full hold below would set off a wait that the lift had
  // failed to cancel.
  platform::mainQueue()->advanceClock(*clock, hold * 0.9);
  host.view.touchEnded(QPointF(90, 90));
  platform::mainQueue()->advanceClock(*clock, hold);
  EXPECT_FALSE(host.view.longPressRunning());
  host.view.touchBegan(QPointF(90, 90));
  // The second press counts from its own start: at 0.9 it is still a touch, and at 0.9 + 0.2 = 1.1
  // holds it has become the long press.
  platform::mainQueue()->advanceClock(*clock, hold * 0.9);
  EXPECT_FALSE(host.view.longPressRunning());
  platform::mainQueue()->advanceClock(*clock, hold * 0.2);
  EXPECT_TRUE(host.view.longPressRunning());
  host.view.touchEnded(QPointF(90, 90));
  EXPECT_FALSE(host.view.longPressRunning());
}

// A hold whose release never comes: the window losing the focus to another
// or the view hidden under the hand stops the camera, touch or long press,
// and the late release sends nothing more.
TEST(PTZControlView, AHoldEndsWhenTheWindowLosesTheFocusOrTheViewGoes) {
  // Two ways to lose the hold times two kinds of hold make four cases, each on a fresh host.
  for (QEvent::Type lost : {QEvent::WindowDeactivate, QEvent::Hide}) {
    for (bool longPress : {false, true}) {
      SCOPED_TRACE(std::to_string(lost) + (longPress ? " long press" : " touch"));
      PtzTestHost host;
      host.view.touchBegan(QPointF(90, 50));
      if (longPress) host.view.longPressBegan();
      ASSERT_TRUE(host.control.bPtzMoving);
      // A long press has sent more commands than a touch by now, so the checks below count from
      // here instead of from a set number.
      const size_t started = host.sent.size();
      QEvent event(lost);
      // Delivered straight to the view and handled before the call returns; no real window has to
      // change focus.
      QApplication::sendEvent(&host.view, &event);
      EXPECT_FALSE(host.control.bPtzMoving);
      EXPECT_FALSE(host.view.longPressRunning());
      ASSERT_EQ(host.sent.size(), started + 1);
      EXPECT_EQ(host.sent.back(), ptzcmd::kStop);
      // The hold has already ended, so the release finds nothing to stop.
      host.view.touchEnded(QPointF(90, 50));
      EXPECT_EQ(host.sent.size(), started + 1) << "a second stop at the late release";
    }
  }
  // Nothing held, nothing sent.
  PtzTestHost idle;
  // The stop belongs to a hold: losing the focus without one must not send a command to the
  // camera.
  QEvent event(QEvent::WindowDeactivate);
  QApplication::sendEvent(&idle.view, &event);
  EXPECT_TRUE(idle.sent.empty());
}

// Showing the arrows attaches the long press and keeps the pinch off the touch view; hiding them
// does the reverse and sends a stop.
TEST(PTZControlView, HidingTheArrowsMovesTheGesturesAndStops) {
  PtzTestHost host;
  host.control.setPtzArrowHidden(false);
  // isHidden() is asked because the view is never shown: isVisible() would be false for an arrow
  // whichever way it was set.
  for (QLabel *arrow : host.view.arrows()) EXPECT_FALSE(arrow->isHidden());
  EXPECT_TRUE(host.view.longPressAttached());
  EXPECT_FALSE(host.view.pinchOnTouchView());
  host.control.setPtzArrowHidden(true);
  for (QLabel *arrow : host.view.arrows()) EXPECT_TRUE(arrow->isHidden());
  EXPECT_FALSE(host.view.longPressAttached());
  EXPECT_TRUE(host.view.pinchOnTouchView());
  // Exactly one command: showing the arrows sent none, and hiding them sends the stop even though
  // nothing was moving.
  EXPECT_EQ(host.sent, (std::vector<int32_t>{ptzcmd::kStop}));
  // No long press without its recogniser.
  host.control.PTZControlStyle = zq_live::kZQPtzStyleDirection;
  // longPressBegan() is called directly here, so it has to check for itself that the recogniser is
  // attached.
  host.view.touchBegan(QPointF(90, 90));
  host.view.longPressBegan();
  EXPECT_FALSE(host.view.longPressRunning());
}

// Writes down each call with the preset's ID, so that one comparison checks the kind, the preset
// and the order.
struct RecordingPresetsDelegate : ZQPtzPresetsTableViewCellDelegate {
  void ptzPresetsButtonWithBean(const ZQChannelPTZInfo &p) override {
    calls.push_back("tick " + std::to_string(p.ID));
  }
  void deletePtzPresetsWithBean(const ZQChannelPTZInfo &p) override {
    calls.push_back("delete " + std::to_string(p.ID));
  }
  std::vector<std::string> calls;
};

// Follows one row through browse, edit and browse again. The mode decides which delegate method a
// click reaches, while the button's checked state simply flips with each click and is carried
// across the mode changes.
TEST(ZQPtzPresetsTableCell, TheButtonTicksInEditModeAndDeletesOtherwise) {
  RecordingPresetsDelegate delegate;
  ZQPtzPresetsTableCell row;
  row.setPtzInfoBean({7, "Gate"});
  EXPECT_EQ(row.ptzPersetID()->text(), "7");
  EXPECT_EQ(row.ptzPersetName()->text(), "Gate");
  EXPECT_EQ(row.normalImageName(), "marquee_Select");

  // Takes a delegate but does not store it, so the click below has nobody to tell and still checks
  // the button.
  row.setCellWithDelegate(&delegate, false);
  EXPECT_EQ(row.delegate, nullptr);  // the owner sets it
  EXPECT_EQ(row.normalImageName(), "ptz_delete");
  EXPECT_EQ(row.selectedImageName(), "ptz_delete");
  QTest::mouseClick(row.ptzPersetButton(), Qt::LeftButton);
  EXPECT_TRUE(row.ptzPersetButton()->isChecked());
  EXPECT_TRUE(delegate.calls.empty());

  row.delegate = &delegate;
  row.setCellWithDelegate(&delegate, true);
  EXPECT_TRUE(row.isPTZEdit());
  EXPECT_EQ(row.normalImageName(), "marquee_Select");
  EXPECT_EQ(row.selectedImageName(), "cloud_login_is_selected");
  // The button was left checked by the first click, so this one unchecks it; the tick is reported
  // all the same.
  QTest::mouseClick(row.ptzPersetButton(), Qt::LeftButton);
  EXPECT_FALSE(row.ptzPersetButton()->isChecked());
  row.setCellWithDelegate(&delegate, false);
  QTest::mouseClick(row.ptzPersetButton(), Qt::LeftButton);
  // Two entries for three clicks, as the first was made without a delegate.
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"tick 7", "delete 7"}));
}

// Calls that carry a selected state are written with "on" or "off", those that carry a button as
// the bare word.
struct RecordingTabBarDelegate : ZQAnimationTabBarViewDelegate {
  void onCameraButtonClickWithSelected(bool s) override { add("camera", s); }
  void onVideoButtonClickWithButton(QPushButton *) override { calls.push_back("video"); }
  void onSoundButtonClickWithButton(QPushButton *) override { calls.push_back("sound"); }
  void onEnlargeButtonClickWithSelected(bool s) override { add("enlarge", s); }
  void onPTZButtonClickWithSelected(bool s) override { add("ptz", s); }
  void onStreamSwitchButtonClickWithSelected(bool s) override { add("stream", s); }
  void add(const char *what, bool s) { calls.push_back(std::string(what) + (s ? " on" : " off")); }
  std::vector<std::string> calls;
};

// Reads the three mutually exclusive buttons in the order enlarge, PTZ, stream.
std::vector<bool> tabBarTrioOf(const ZQAnimationTabBarView &bar) {
  std::vector<bool> out;
  for (int t : {Rules::kEnlargeTag, Rules::kPtzTag, Rules::kStreamSwitchTag})
    out.push_back(bar.buttonWithTag(t)->isChecked());
  return out;
}

// Of the trio at most one is checked, and tapping the checked one clears it. The other three
// buttons leave the trio alone.
TEST(ZQAnimationTabBarView, ExclusiveTrioAndPlainTaps) {
  ZQAnimationTabBarView bar(QRect(0, 0, 600, 49));
  bar.show();
  // Without a delegate the states change and nothing is sent.
  QTest::mouseClick(bar.buttonWithTag(Rules::kEnlargeTag), Qt::LeftButton);
  EXPECT_EQ(tabBarTrioOf(bar), (std::vector<bool>{true, false, false}));

  RecordingTabBarDelegate delegate;
  bar.delegate = &delegate;
  // Enlarge was on and is cleared silently: the delegate hears "ptz on" but no "enlarge off".
  QTest::mouseClick(bar.buttonWithTag(Rules::kPtzTag), Qt::LeftButton);
  EXPECT_EQ(tabBarTrioOf(bar), (std::vector<bool>{false, true, false}));
  QTest::mouseClick(bar.buttonWithTag(Rules::kPtzTag), Qt::LeftButton);
  EXPECT_EQ(tabBarTrioOf(bar), (std::vector<bool>{false, false, false}));
  QTest::mouseClick(bar.buttonWithTag(Rules::kStreamSwitchTag), Qt::LeftButton);
  // Handed to btnClick() directly, without a mouse event. The snapshot button is the one reported
  // as "camera".
  for (int t : {Rules::kSnapshotTag, Rules::kVideoTag, Rules::kSoundTag})
    bar.btnClick(bar.buttonWithTag(t));
  EXPECT_EQ(tabBarTrioOf(bar), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"ptz on", "ptz off", "stream on", "camera on",
                                                      "video", "sound"}));
  // A tag of no button is ignored.
  bar.buttonBeDisSelectedWithTag1(0, Rules::kStreamSwitchTag, 0);
  EXPECT_EQ(tabBarTrioOf(bar), (std::vector<bool>{false, false, false}));
  bar.bgColorBeGrayWithTag(Rules::kEnlargeTag);
  bar.disSelectedButtons();
  EXPECT_EQ(tabBarTrioOf(bar), (std::vector<bool>{false, false, false}));
}

// Lists the tags as itemArray() holds them, to be compared with the slots the buttons' geometry
// shows.
std::vector<int> tabBarSlotOrder(const ZQAnimationTabBarView &bar) {
  std::vector<int> out;
  for (QPushButton *b : bar.itemArray()) out.push_back(zqkit::tag(b));
  return out;
}

// Three drags of one button: too short, one slot on, and one slot further. Both the geometry and
// the item order must follow.
TEST(ZQAnimationTabBarView, DragsExchangeButtonsOrReturnThem) {
  ZQAnimationTabBarView bar(QRect(0, 0, 600, 49));
  // Set before the refresh, which lays out six slots of 600 / 6 = 100 points.
  bar.isLandScreen = true;
  bar.refreshWithFrame(QRect(0, 0, 600, 49));
  QPushButton *first = bar.buttonWithTag(Rules::kSnapshotTag);
  QPushButton *second = bar.buttonWithTag(Rules::kVideoTag);
  // Over no button: back to its slot.
  bar.buttonLongPressed(first, ZQAnimationTabBarView::GestureState::Began, QPointF(50, 20));
  // Ten points to the right do not bring the button over another, so contain() stays false and the
  // end of the drag returns it to x = 0.
  bar.buttonLongPressed(first, ZQAnimationTabBarView::GestureState::Changed, QPointF(60, 20));
  EXPECT_FALSE(bar.contain());
  bar.buttonLongPressed(first, ZQAnimationTabBarView::GestureState::Ended, QPointF(60, 20));
  EXPECT_EQ(first->geometry(), QRect(0, 0, 100, 49));
  // Dragged a slot to the right: the two exchange.
  bar.buttonLongPressed(first, ZQAnimationTabBarView::GestureState::Began, QPointF(50, 20));
  // The move is 150 - 50 = 100 points, one whole slot, which puts the button over the second.
  bar.buttonLongPressed(first, ZQAnimationTabBarView::GestureState::Changed, QPointF(150, 20));
  EXPECT_TRUE(bar.contain());
  bar.buttonLongPressed(first, ZQAnimationTabBarView::GestureState::Ended, QPointF(150, 20));
  EXPECT_EQ(first->geometry(), QRect(100, 0, 100, 49));
  EXPECT_EQ(second->geometry(), QRect(0, 0, 100, 49));
  EXPECT_EQ(tabBarSlotOrder(bar), (std::vector<int>{10001, 10000, 10002, 10003, 10004, 10005}));
  // On again over the third: the order still reads as the slots do.
  bar.buttonLongPressed(first, ZQAnimationTabBarView::GestureState::Began, QPointF(50, 20));
  // The points are relative, not places on the bar: the button now starts at x = 100, so the same
  // move of 100 brings it to 200, over the third.
  bar.buttonLongPressed(first, ZQAnimationTabBarView::GestureState::Changed, QPointF(150, 20));
  bar.buttonLongPressed(first, ZQAnimationTabBarView::GestureState::Ended, QPointF(150, 20));
  EXPECT_EQ(first->geometry(), QRect(200, 0, 100, 49));
  EXPECT_EQ(tabBarSlotOrder(bar), (std::vector<int>{10001, 10002, 10000, 10003, 10004, 10005}));
  // The drag leaves no graphics effect behind on the button.
  EXPECT_EQ(first->graphicsEffect(), nullptr);
}

// Landscape fits the six buttons, 600 / 6 = 100 points each. Portrait fits five, 600 / 5 = 120
// each, so the content is 6 * 120 = 720 wide and scrolls inside the 600-point view.
TEST(ZQAnimationTabBarView, SixHundredPointsInBothOrientations) {
  struct Case {
    bool landscape;
    int slot, content;
  } cases[] = {{true, 100, 600}, {false, 120, 720}};
  for (const Case &c : cases) {
    ZQAnimationTabBarView bar(QRect(0, 0, 600, 49));
    bar.isLandScreen = c.landscape;
    bar.refreshWithFrame(QRect(0, 0, 600, 49));
    EXPECT_EQ(bar.scrollView()->widget()->width(), c.content) << c.landscape;
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(bar.buttonWithTag(Rules::kBaseTag + i)->geometry(),
                QRect(c.slot * i, 0, c.slot, 49))
          << c.landscape << " " << i;
    EXPECT_EQ(bar.scrollView()->geometry(), QRect(0, 0, 600, 49));
  }
  // Built for a portrait frame: five slots, the sixth off to the right.
  ZQAnimationTabBarView bar(QRect(0, 0, 600, 49));
  // No refresh has run here, so this is the constructor's own layout: the sixth button starts at 5
  // * 120 = 600, just past the visible width.
  EXPECT_EQ(bar.buttonWithTag(10005)->geometry().x(), 600);
  EXPECT_EQ(bar.imageArray()[2], "live_tabBar_2");
  EXPECT_EQ(bar.selectedImageArray()[2], "live_tabBar_2_selected");
}

// Neighbouring buttons tilt opposite ways by 10 degrees, and a second start turns the pattern
// round.
TEST(ZQAnimationTabBarView, WobbleAlternatesAndSwapsEachStart) {
  ZQAnimationTabBarView bar(QRect(0, 0, 600, 49));
  bar.startAnimation();
  // The sign is read, not assumed, since which way the first button leans changes from start to
  // start; the others are checked against it.
  const double firstTilt = ZQAnimationTabBarView::rotationOf(bar.buttonWithTag(10000));
  EXPECT_DOUBLE_EQ(std::abs(firstTilt), 10.0);
  for (int i = 1; i < 6; ++i)
    EXPECT_DOUBLE_EQ(ZQAnimationTabBarView::rotationOf(bar.buttonWithTag(10000 + i)),
                     i % 2 ? -firstTilt : firstTilt);
  bar.startAnimation();
  EXPECT_DOUBLE_EQ(ZQAnimationTabBarView::rotationOf(bar.buttonWithTag(10000)), -firstTilt);
  // Called after the two starts, this brings the six buttons back to no tilt.
  bar.wobble();
  for (int i = 0; i < 6; ++i)
    EXPECT_DOUBLE_EQ(ZQAnimationTabBarView::rotationOf(bar.buttonWithTag(10000 + i)), 0);
}

}  // namespace
