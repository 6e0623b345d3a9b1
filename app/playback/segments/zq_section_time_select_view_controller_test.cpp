// The time-range chooser pushed onto a stack as the segment screen pushes
// it: the range check's edges through OK (the toasts, the block, the screen
// closing), the device's present time, the unchanged range and the back
// button, and its frames upright, turned and after a turn.
#include "app/playback/segments/zq_section_time_select_view_controller.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/foundation/zq_device_time_beans.h"
#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_custom_picker_view.h"
#include "app/kit/screens/zq_scroll_view.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/kit/screens/zq_screen_test_support.h"
#include "app/live/zq_live_model_test_support.h"
#include "app/playback/recordings/recordings_screens.h"
#include "app/playback/screens/zq_recordings_model_fake.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/dispatch.h"
#include "platform/ui/registry.h"

namespace {

using TimeSelectScreen = ZQSectionTimeSelectViewController;
using platform::ui::ScreenMetrics;

// Shared between the fixture and the lambda given to the screen, so calls can still be read after
// the screen has been deleted.
struct Block {
  std::vector<std::string> calls;  // "start|end"
};

// Runs the chooser on a stack with a manual clock, recorded toasts and a fake playback model. A
// test calls open, then choose or a button's click, and reads toasts(), block_ and closed().
class TimeSelect : public live_model_test::LiveModelTest {
 protected:
  void SetUp() override {
    live_model_test::LiveModelTest::SetUp();
    // The zone has to be set before the clock, since the wall time below is read from a local date
    // text.
    ASSERT_TRUE(platform::TimeZone::setSystem("Europe/Berlin"));
    platform::Clock::install(clock_);
    // Half a minute past noon, so that the present minute can be told from the next: an end of
    // 12:00 passes, 12:01 is refused.
    clock_->setWall(*ZQPublicUtil::getDateWithGregorianDateString("2024-03-10 12:00:30"));
    setQMTKPresenter(toasts_);
    store_.writeRecodTimeSynFlag(false);
    device_ = addLanDevice(1);
    model_ = std::make_shared<recordings_view_test::RecordingModel>();
    pane_ = std::make_shared<ZQRecordingViewDataBean>();
    pane_->channelInfo = channel(device_->deviceId(), 1);
  }
  void TearDown() override {
    // The window owns the navigation controller, so this plain pointer is dropped before the
    // window goes.
    nav_ = nullptr;
    std::unique_ptr<QWidget> none;
    screen_test::closeScreen(none, window_);
    // The presenter, clock and zone are global to the process; they are put back so that the next
    // test does not inherit them.
    setQMTKPresenter(nullptr);
    platform::Clock::install(nullptr);
    platform::TimeZone::setSystem("");
    live_model_test::LiveModelTest::TearDown();
  }

  // The chooser on top of a stack in a key window of `size`, opened on the
  // range `start` to `end` of `segments`, its block writing down its calls.
  TimeSelectScreen &open(const tagVEXTALTime &start, const tagVEXTALTime &end,
                         uint64_t segments = 4, QSize size = {390, 844},
                         QSize mode = {1170, 2532}) {
    // A test may open several times: deleting the old window takes its stack and any remaining
    // screen with it before the new one is built.
    window_.reset();
    // The default mode is three pixels to a point: 390 x 3 = 1170 and 844 x 3 = 2532.
    ScreenMetrics::setModePixelSize(mode);
    // Must come before the view loads, because the screen picks its first layout from this
    // orientation.
    ScreenMetrics::setStatusBarOrientation(screen_test::orientationOf(size));
    window_ = screen_test::keyWindow(size);
    nav_ = new ZQBaseNavigationController(window_.get());
    nav_->resize(size);
    // Something has to lie beneath the chooser, both for the pop to have an effect and for
    // closed() to recognise the result.
    root_ = new platform::ui::ViewController;
    nav_->pushViewController(root_, false);
    auto *screen = new TimeSelectScreen;
    // The inputs are set before loadViewIfNeeded, since loading creates the pickers from them.
    screen->startTime = start;
    screen->endTime = end;
    screen->screenNumbersState = segments;
    screen->recordCellBean = pane_;
    screen->recordModel = model_;
    // Captures the shared pointer by value and not the fixture.
    screen->timeBlock = [block = block_](const std::string &s, const std::string &e) {
      block->calls.push_back(s + "|" + e);
    };
    nav_->pushViewController(screen, false);
    screen->resize(size);
    screen->loadViewIfNeeded();
    screen_ = screen;
    return *screen;
  }
  // Sets the pickers and taps OK.
  void choose(const tagVEXTALTime &start, const tagVEXTALTime &end) {
    // Goes through the pickers and the real button, so the whole path of OK runs. click() emits
    // its signal synchronously, so toasts and block calls can be read on return.
    screen_->startPickerView()->resetTime(start);
    screen_->endPickerView()->resetTime(end);
    screen_->rightBarButton->click();
  }
  // Popped off the stack and, once the deferred deletes run, gone.
  bool closed() {
    // Deferred deletes otherwise wait for an event loop, which these tests do not run; sending
    // them here lets screen_ turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !screen_ && nav_->topViewController() == root_;
  }
  std::vector<std::string> toasts() const { return screen_test::toastTexts(*toasts_); }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  std::shared_ptr<QMTKRecordingPresenter> toasts_ = std::make_shared<QMTKRecordingPresenter>();
  std::shared_ptr<Block> block_ = std::make_shared<Block>();
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::shared_ptr<recordings_view_test::RecordingModel> model_;
  std::shared_ptr<ZQRecordingViewDataBean> pane_;
  std::unique_ptr<QWidget> window_;
  ZQBaseNavigationController *nav_ = nullptr;
  platform::ui::ViewController *root_ = nullptr;
  // Becomes null by itself when the screen is deleted, which is how closed() sees it.
  QPointer<TimeSelectScreen> screen_;
};

// Year, month and seconds are fixed, so t(10, 10, 3) is 10 March 2024, 10:03:00.
constexpr tagVEXTALTime t(uint32_t d, uint32_t h, uint32_t m) { return {2024, 3, d, h, m, 0}; }
// The pickers' text of such a time.
std::string text(const tagVEXTALTime &time) {
  // The text takes 19 characters and a terminator, which fits. Its seconds are a fixed 00, as the
  // pickers show none.
  char out[32];
  std::snprintf(out, sizeof out, "2024-03-%02u %02u:%02u:00", time.dwDay, time.dwHour,
                time.dwMinute);
  return out;
}

// The cases sit on both sides of the limits. With 4 segments 3 minutes give 45 seconds each and 4
// minutes give 60; with 9 segments 8 minutes give about 53 seconds and 9 minutes give 60. Equal
// start and end would also be too short, but the expected toast is the one about their order, so
// that rule comes first.
TEST_F(TimeSelect, OkHoldsTheRangeAgainstTheFourRules) {
  const char *shortSegment = "分段的最小时间间隔为1分钟";
  struct Case {
    const char *what;
    uint64_t segments;
    tagVEXTALTime start, end;
    const char *toast;  // "" passes: the block gets the texts and the screen closes
  } cases[] = {
      {"3 min in 4", 4, t(10, 10, 0), t(10, 10, 3), shortSegment},
      {"4 min in 4", 4, t(10, 10, 0), t(10, 10, 4), ""},
      {"8 min in 9", 9, t(10, 10, 0), t(10, 10, 8), shortSegment},
      {"9 min in 9", 9, t(10, 10, 0), t(10, 10, 9), ""},
      {"24 h in 9", 9, t(9, 12, 0), t(10, 12, 0), ""},
      {"24 h 1 min in 9", 9, t(9, 11, 59), t(10, 12, 0), "分段最长时间段为24小时"},
      {"start is end", 4, t(10, 10, 0), t(10, 10, 0), "开始时间不能大于结束时间"},
      {"end in the next minute", 4, t(10, 11, 0), t(10, 12, 1), "结束时间不能大于当前时间"},
      {"end in the present minute", 4, t(10, 11, 0), t(10, 12, 0), ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    toasts_->clear();
    block_->calls.clear();
    // Opened with zeroed times, so that a passing range differs from the opening one and must
    // reach the block.
    open({}, {}, c.segments);
    choose(c.start, c.end);
    if (*c.toast) {
      EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
      EXPECT_TRUE(block_->calls.empty());
      // Stops the test here if the screen has gone, as the next check uses it.
      ASSERT_TRUE(screen_);
      EXPECT_EQ(nav_->topViewController(), screen_.data()) << "the screen stays";
    } else {
      EXPECT_TRUE(toasts().empty());
      // Comparing the whole list also proves that the block ran exactly once.
      EXPECT_EQ(block_->calls, std::vector<std::string>{text(c.start) + "|" + text(c.end)});
      EXPECT_TRUE(closed());
    }
  }
}

// Noon and a half minute in Berlin is 20:00:30 in Tokyo. An end of 13:00 is therefore in the
// future with the sync flag off, and seven hours past with it on.
TEST_F(TimeSelect, TheEndIsHeldAgainstTheDevicesClockWithSyncAndAZone) {
  auto zone = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
  zone->deviceTimeZone = "Asia/Tokyo";  // 20:00:30 there
  device_->setLocalZoneAndDstTimeBean(zone);
  for (bool sync : {false, true}) {
    SCOPED_TRACE(sync);
    store_.writeRecodTimeSynFlag(sync);
    toasts_->clear();
    block_->calls.clear();
    open({}, {});
    choose(t(10, 12, 0), t(10, 13, 0));
    EXPECT_EQ(toasts(), sync ? std::vector<std::string>{}
                             : std::vector<std::string>{"结束时间不能大于当前时间"});
    // Checked beside the toast: a refused range must not reach the block, an accepted one must
    // reach it once.
    EXPECT_EQ(block_->calls.size(), sync ? 1u : 0u);
  }
}

TEST_F(TimeSelect, AnUnchangedRangeAndTheBackButtonCloseWithoutTheBlock) {
  TimeSelectScreen &s = open(t(10, 10, 0), t(10, 12, 0));
  // Shows that the wheels open on the given range, before OK is tapped without touching them.
  EXPECT_EQ(s.startPickerView()->selectTime(), "2024-03-10 10:00:00");
  EXPECT_EQ(s.endPickerView()->selectTime(), "2024-03-10 12:00:00");
  // Two hours in 4 segments is a valid range, so the missing block call comes from the range being
  // unchanged and not from a refusal.
  s.rightBarButton->click();
  EXPECT_TRUE(block_->calls.empty());
  EXPECT_TRUE(closed());

  open(t(10, 10, 0), t(10, 12, 0));
  // 9:00 to 12:00 would pass the check and differs from the opening range; going back must still
  // drop it.
  screen_->startPickerView()->resetTime(t(10, 9, 0));
  screen_->leftBarButton->click();
  EXPECT_TRUE(block_->calls.empty());
  EXPECT_TRUE(closed());

  // Only the end changed: the block runs.
  open(t(10, 10, 0), t(10, 12, 0));
  // The start is set to its old value on purpose: one changed end has to be enough, and the block
  // still gets both texts.
  choose(t(10, 10, 0), t(10, 11, 0));
  EXPECT_EQ(block_->calls, std::vector<std::string>{"2024-03-10 10:00:00|2024-03-10 11:00:00"});
}

TEST_F(TimeSelect, WithoutABlockAValidRangeKeepsTheScreen) {
  // Cleared after loading, which works because OK looks at the block at the moment of the tap.
  open({}, {}).timeBlock = nullptr;
  choose(t(10, 10, 0), t(10, 11, 0));
  EXPECT_TRUE(toasts().empty());
  // With nobody to hand the range to, OK neither reports nor pops.
  EXPECT_EQ(nav_->topViewController(), screen_.data());
}

TEST_F(TimeSelect, ThePickersAndTheirLooks) {
  TimeSelectScreen &s = open(t(10, 10, 0), t(10, 12, 0));
  EXPECT_EQ(s.titleLabel->text(), QString("分段查询"));
  EXPECT_EQ(s.startLabel->text(), QString("开始时间"));
  EXPECT_EQ(s.endLabel->text(), QString("结束时间"));
  EXPECT_EQ(zq_live_layout::viewColor(&s), QColor("#f2f3f7"));
  for (ZQCustomPickerView *p : {s.startPickerView(), s.endPickerView()}) {
    EXPECT_FALSE(p->hasSecond());
    EXPECT_TRUE(p->isSectionView());
    // isVisibleTo asks whether the child would show if the picker did, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(p->trueBtn->isVisibleTo(p));
    EXPECT_FALSE(p->bottomView->isVisibleTo(p));
    EXPECT_TRUE(s.scrollView->widget()->isAncestorOf(p));
  }
  // The captions are made without a parent; this holds makePicker to having moved them into the
  // right pickers.
  EXPECT_EQ(s.startLabel->parentWidget(), s.startPickerView());
  EXPECT_EQ(s.endLabel->parentWidget(), s.endPickerView());
  EXPECT_EQ(s.leftBarButton->parentWidget(), s.headView);
  EXPECT_EQ(s.rightBarButton->parentWidget(), s.headView);
  // Null will do, as the screen refuses without looking at the gesture.
  EXPECT_FALSE(s.gestureRecognizerShouldBegin(nullptr));
  EXPECT_EQ(s.supportedInterfaceOrientations(), platform::ui::kMaskAllButUpsideDown);
}

// Frames on a notched phone (N = 1): upright, turned, and upright again.
TEST_F(TimeSelect, FramesBothWays) {
  // The frames have different origins: back, OK and title count from the head, start and end from
  // the scroll content, caption and wheels from their picker.
  struct Expect {
    QRect head, back, ok, title, scroll, start, end, caption, dateWheel, timeWheel;
    QSize content;
    bool statusBarHidden;
  };
  // Head and scroll view fill the height, 88 + 756 = 844. The second picker starts 10 below the
  // first, at 295 + 10 = 305, and the content ends with it at 305 + 295 = 600.
  const Expect portrait{{0, 0, 390, 88},      {0, 44, 44, 44},   {346, 44, 44, 44},
                        {44, 44, 302, 44},    {0, 88, 390, 756}, {0, 0, 390, 295},
                        {0, 305, 390, 295},   {0, 0, 390, 40},   {100, 40, 190, 125},
                        {100, 170, 190, 125}, {390, 600},        false};
  // L = 844 - 88 = 756; pickers 377 wide at y (390 - 44 - 320) / 2 = 13,
  // the content down to their bottom.
  const Expect landscape{{0, 0, 844, 44},     {44, 0, 44, 44},    {756, 0, 44, 44},
                         {88, 0, 668, 44},    {44, 44, 756, 346}, {0, 13, 377, 320},
                         {378, 13, 377, 320}, {0, 0, 378, 40},    {94, 40, 190, 125},
                         {94, 170, 190, 125}, {756, 333},         true};
  // Shared by the three runs, so a turned screen must match a freshly opened one in each frame
  // listed.
  auto check = [](TimeSelectScreen &s, const Expect &e) {
    EXPECT_EQ(s.headView->geometry(), e.head);
    EXPECT_TRUE(s.headView->isVisibleTo(&s));
    EXPECT_EQ(s.leftBarButton->geometry(), e.back);
    EXPECT_EQ(s.rightBarButton->geometry(), e.ok);
    EXPECT_EQ(s.titleLabel->geometry(), e.title);
    EXPECT_EQ(s.scrollView->geometry(), e.scroll);
    EXPECT_EQ(s.scrollView->widget()->size(), e.content);
    EXPECT_EQ(s.startPickerView()->geometry(), e.start);
    EXPECT_EQ(s.endPickerView()->geometry(), e.end);
    for (QLabel *caption : {s.startLabel, s.endLabel}) EXPECT_EQ(caption->geometry(), e.caption);
    for (ZQCustomPickerView *p : {s.startPickerView(), s.endPickerView()}) {
      EXPECT_EQ(p->datePickView->geometry(), e.dateWheel);
      EXPECT_EQ(p->timePickView->geometry(), e.timeWheel);
    }
    EXPECT_EQ(s.statusBarHidden, e.statusBarHidden);
  };
  {
    SCOPED_TRACE("portrait");
    check(open(t(10, 10, 0), t(10, 12, 0)), portrait);
  }
  {
    SCOPED_TRACE("landscape");
    // Only the window's size is swapped; the mode keeps its portrait pixel size.
    check(open(t(10, 10, 0), t(10, 12, 0), 4, {844, 390}), landscape);
  }
  {
    SCOPED_TRACE("turned to portrait");
    // Goes on with the landscape screen from the block above, so stale landscape frames would show
    // up.
    TimeSelectScreen &s = *screen_;
    const auto from = ScreenMetrics::statusBarOrientation(s.window());
    // The rotation steps are called by hand in their order: the flag first, then the new
    // orientation and window size, then the frames.
    s.willRotateToInterfaceOrientation(platform::ui::Orientation::Portrait, 0.3);
    ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::Portrait);
    window_->resize(390, 844);
    s.willAnimateRotationToInterfaceOrientation(platform::ui::Orientation::Portrait, 0.3);
    s.didRotateFromInterfaceOrientation(from);
    check(s, portrait);
  }
}

TEST_F(TimeSelect, BackgroundAndForegroundStopAndStartThePaneOnTheGlobalQueue) {
  TimeSelectScreen &s = open(t(10, 10, 0), t(10, 12, 0));
  s.enterBackgroundForRecordSection(platform::Notification{});
  // The handler only queues its work, so the counts below mean nothing until the queue has run
  // dry.
  platform::DispatchQueue::global()->waitUntilEmpty();
  EXPECT_EQ(model_->asked("stop ").size(), 1u);
  // Guards the dereference in the next line.
  ASSERT_TRUE(model_->stopThread);
  // The stop must have run on another thread than the test's, which stands in for the main thread
  // here.
  EXPECT_NE(*model_->stopThread, std::this_thread::get_id());
  s.enterForegroundForRecordSection(platform::Notification{});
  platform::DispatchQueue::global()->waitUntilEmpty();
  EXPECT_EQ(model_->asked("start ").size(), 1u);
}

TEST_F(TimeSelect, IsRegisteredByName) {
  const platform::ui::ScreenRegistry::Scoped registrations;
  registerRecordingsScreens();
  std::unique_ptr<platform::ui::ViewController> made(
      platform::ui::ScreenRegistry::make("ZQSectionTimeSelectViewController"));
  // The cast gives null both for a name that makes nothing and for one that makes another class,
  // so one check covers the two.
  EXPECT_NE(dynamic_cast<TimeSelectScreen *>(made.get()), nullptr);
}

}  // namespace
