// The alarm events screen offscreen over fake services and a manual clock,
// read back from its widgets: the list and title, refresh, edit mode,
// deleting, the push settings entry, the notice and the layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include "app/alarm/screens/alarm_screens.h"
#include "app/alarm/screens/zq_alarm_events_manager_view_controller.h"
#include "app/alarm/zq_alarm_events_manager.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "platform/foundation/application.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/animations.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/share_sheet.h"

namespace {

using Event = std::shared_ptr<ZQAlarmEventBean>;
using Events = std::vector<Event>;

// The smallest event the tests need. Type, time and channel name stay at their defaults, and tests
// that filter, share or look at pictures set those themselves.
Event screenEvent(bool read) {
  auto e = std::make_shared<ZQAlarmEventBean>();
  e->deviceId = "dev";
  e->deviceName = "大门";
  e->channelIndex = 1;
  e->read = read;
  return e;
}

// Stands in for the engine and the platform with plain members: `engine` is the event store, the
// vectors and counters record what the screen asked for. The fakes read these members when called,
// so a test can change them while the screen is open. Usual order: fill the members, open(), act
// on widgets, then queryEnds() to finish a refresh.
class AlarmEventsScreenTest : public BaseScreensTest {
 protected:
  // The services have to be installed before a screen opens, because opening already loads the
  // list and starts the first refresh.
  void SetUp() override {
    BaseScreensTest::SetUp();
    platform::Clock::install(clock);
    registerKitScreens();
    registerAlarmScreens();
    platform::ui::Animations::setInstant(true);
    ZQAlarmEventsScreenServices s;
    s.list.lastAlarmEvents = [this] { return engine; };
    // Compares shared pointers, so exactly that event goes even if another has equal fields. It
    // has to be in `engine` still.
    s.list.removeFromEngine = [this](const Event &e) {
      engine.erase(std::find(engine.begin(), engine.end(), e));
    };
    s.list.updateAlarmEvent = [](const Event &) { return true; };
    s.list.updateAlarmEventList = [](const Events &) {};
    s.list.softDeleteAlarmEvent = [](const Event &) { return true; };
    s.list.softDeleteAlarmEventList = [](const Events &) {};
    s.list.deviceByDeviceId = [](const std::string &) { return nullptr; };
    s.list.post = [this](const std::string &n) { posts.push_back(n); };
    s.list.setAlarmTimer = [this](double t) { timers.push_back(t); };
    s.list.deleteFilePath = [](const std::string &) {};
    s.notificationsAllowed = [this] { return allowed; };
    s.openSettings = [this] { ++settingsOpened; };
    // Counts and answers nothing, so a refresh keeps running until the test calls queryEnds().
    s.manualQuery = [this] { ++queries; };
    // Replies at once; with isLogin answering false below, the refresh goes straight to the manual
    // query.
    s.querySettings = [](std::function<void(bool)> done) { done(true); };
    s.isLogin = [] { return false; };
    s.networkStatus = [this] { return network; };
    s.share = [this](const std::string &text, QWidget *) { shared.push_back(text); };
    ZQAlarmEventsManagerViewController::services() = s;
    ZQAlarmEventsManagerTableViewCell::installHideLinkageActions(
        [](const ZQAlarmEventBean &) { return false; });
    nav = new ZQBaseNavigationController;
    nav->resize(390, 844);
    // A root below the events screen gives tests something to pop back to.
    nav->pushViewController(new ZQStubViewController("root"), false);
    nav->show();
  }
  // The screens go first, while the services and the clock they use are still installed. The main
  // queue is drained before the clock is taken away, so work left over from one test doesn't run
  // in the next.
  void TearDown() override {
    delete nav;
    ZQAlarmEventsManagerViewController::services() = ZQAlarmEventsScreenServices{};
    ZQAlarmEventsManagerTableViewCell::installHideLinkageActions(nullptr);
    platform::mainQueue()->drain();
    platform::Clock::install(nullptr);
    BaseScreensTest::TearDown();
  }
  // The navigation controller holds the screen, which is deleted with it or when popped. The short
  // pump lets layout and posted work settle before the test reads widgets.
  ZQAlarmEventsManagerViewController *open() {
    auto *screen = new ZQAlarmEventsManagerViewController;
    nav->pushViewController(screen, false);
    platform::ui::pumpFor(0.01);
    return screen;
  }
  // What the engine posts when its manual query ends.
  static void queryEnds() {
    platform::NotificationCenter::defaultCenter().post(
        ZQAlarmEventsManager::kManualQueryHasNewAlarmEvent);
  }
  // Null when the list has no such cell at that row. Fetch it again after a reload rather than
  // keeping the pointer.
  ZQAlarmEventsManagerTableViewCell *row(ZQAlarmEventsManagerViewController *s, int r) {
    return dynamic_cast<ZQAlarmEventsManagerTableViewCell *>(
        s->list().tableView->cellForRowAtIndexPath({0, r}));
  }
  // Texts of the toasts alone, in the order shown; other presenter calls are skipped.
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  // A failed ASSERT leaves only this helper, not the test that called it. The button is found by
  // its object name, so the test doesn't depend on its caption or position.
  static void clickDelete(QMessageBox *box) {
    ASSERT_TRUE(box);
    box->findChild<QAbstractButton *>("deleteButton")->click();
  }
  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
  Events engine;
  std::vector<std::string> posts;
  std::vector<double> timers;
  std::vector<std::string> shared;
  bool allowed = true;
  int network = 1, queries = 0, settingsOpened = 0;
  ZQBaseNavigationController *nav = nullptr;
};

// Two of the three events are unread, hence the 2 in the title and red points on rows 0 and 2 but
// not on row 1.
TEST_F(AlarmEventsScreenTest, ShowsTheEnginesEventsWithTheUnreadTitleAndTimer) {
  engine = {screenEvent(false), screenEvent(true), screenEvent(false)};
  // Starts above zero, so the later check for 0 proves that the screen cleared the badge.
  platform::Application::shared().setApplicationIconBadgeNumber(4);
  auto *screen = open();
  EXPECT_EQ(screen->list().tableView->numberOfRowsInSection(0), 3);
  EXPECT_EQ(screen->navigationTitleLabel->text(), "告警通知(2)");
  EXPECT_EQ(posts.back(), "EVENT_HAS_NEW_ALARM");
  EXPECT_TRUE(row(screen, 0)->redPoint->isVisibleTo(row(screen, 0)));
  EXPECT_FALSE(row(screen, 1)->redPoint->isVisibleTo(row(screen, 1)));
  EXPECT_EQ(platform::Application::shared().applicationIconBadgeNumber(), 0);
  EXPECT_EQ(queries, 1);  // the first refresh
  EXPECT_FALSE(screen->remind().remindView()->isVisibleTo(screen));
  nav->popViewControllerAnimated(false);
  // Read after the pop, so it covers a whole visit: 60 is set first, 300 second, and nothing else.
  EXPECT_EQ(timers, (std::vector<double>{60, 300}));
}

// Ticking "other alarms" leaves engine[1] and engine[2] of three events. Only engine[1] of those
// is unread, so the title says 1 although the engine holds two unread events.
TEST_F(AlarmEventsScreenTest, AnAppliedFilterDecidesTheRowsTitleAndMark) {
  engine = {screenEvent(false), screenEvent(false), screenEvent(true)};
  engine[0]->sdkType = engine[1]->sdkType = engine[2]->sdkType = "SDK3";
  engine[0]->subType = 5;                        // motion
  engine[1]->subType = engine[2]->subType = 11;  // other alarms
  auto *screen = open();
  ASSERT_TRUE(screen->filterBar().filter().openFilter(ZQAlarmEventsFilter::kAlarmTypePanel));
  screen->filterBar().filter().tickAlarmType(ZQAlarmFilterModel::kOtherAlarmIndex, true);
  screen->filterBar().filter().confirm();
  // The rows are awaited rather than read at once, as the confirmed filter may reach the table
  // later. Five seconds is the limit, not a delay.
  ASSERT_TRUE(platform::ui::pumpUntil(
      [&] { return screen->list().tableView->numberOfRowsInSection(0) == 2; }, 5));
  EXPECT_EQ(screen->navigationTitleLabel->text(), "告警通知(1)");
  EXPECT_EQ(screen->model().alarmFilterList(), (Events{engine[1], engine[2]}));
  // Reading the shown unread row clears the mark though the whole list has
  // another unread event.
  row(screen, 0)->clickButton->click();
  // Row 0 is engine[1] here, because rows count within the filtered list. engine[0] is still
  // unread but hidden.
  EXPECT_EQ(screen->navigationTitleLabel->text(), "告警通知(0)");
  EXPECT_EQ(posts.back(), "EVENT_NO_NEW_ALARM");
  // A reload keeps the applied filter.
  queryEnds();
  EXPECT_EQ(screen->list().tableView->numberOfRowsInSection(0), 2);
}

// Begins with an empty engine to see all three buttons off, then lets one event arrive through a
// query's end.
TEST_F(AlarmEventsScreenTest, TheFilterBarOpensItsPanelAndIsOffWithoutEvents) {
  auto *screen = open();
  for (QPushButton *b :
       {screen->filterBar().deviceFilterButton, screen->filterBar().alarmTypeFilterButton,
        screen->filterBar().timeFilterButton})
    EXPECT_FALSE(b->isEnabled());
  engine = {screenEvent(false)};
  queryEnds();
  EXPECT_TRUE(screen->filterBar().alarmTypeFilterButton->isEnabled());
  EXPECT_TRUE(screen->filterBar().timeFilterButton->isEnabled());
  EXPECT_FALSE(screen->filterBar().deviceFilterButton->isEnabled());  // no device offered
  screen->filterBar().alarmTypeFilterButton->click();
  EXPECT_TRUE(screen->filterBar().alarmFilterBgView->isVisibleTo(screen));
  screen->filterBar().alarmTypeFilterButton->click();  // its own button closes it
  EXPECT_FALSE(screen->filterBar().alarmFilterBgView->isVisibleTo(screen));
}

// Both events belong to the same recorder and differ only in the channel: index 0 gets the low row
// of 120, index 1 keeps the buttons and the full 135.
TEST_F(AlarmEventsScreenTest, RowsWithoutLinkedButtonsAre120High) {
  auto recorder = std::make_shared<ZQDeviceInfoBean>();
  recorder->setLocalDeviceInfo(std::make_shared<ZQLocalDeviceInfoBean>());
  recorder->setDVRType(1);
  // Replaced before the screen opens, so the first load already sees the recorder.
  ZQAlarmEventsManagerViewController::services().list.deviceByDeviceId =
      [recorder](const std::string &) { return recorder; };
  engine = {screenEvent(false), screenEvent(false)};
  engine[0]->channelIndex = 0;
  auto *screen = open();
  EXPECT_EQ(screen->list().heightForRowAtIndexPath(screen->list().tableView, {0, 0}), 120);
  EXPECT_EQ(screen->list().heightForRowAtIndexPath(screen->list().tableView, {0, 1}), 135);
}

TEST_F(AlarmEventsScreenTest, AnOfflineRefreshToastsEndsAndStillReloads) {
  // Set before open(), since the refresh that has to fail is the one opening starts.
  network = 0;
  auto *screen = open();
  EXPECT_EQ(toasts(), std::vector<std::string>{"网络不可用，请检查网络设置"});
  EXPECT_FALSE(screen->refresh().isRefreshing());
  // The query went out despite the toast. That is why the event delivered below can still replace
  // the empty state.
  EXPECT_EQ(queries, 1);
  EXPECT_TRUE(screen->noContentLabel()->isVisibleTo(screen));
  engine = {screenEvent(false)};
  queryEnds();
  EXPECT_EQ(screen->list().tableView->numberOfRowsInSection(0), 1);
  EXPECT_FALSE(screen->noContentLabel()->isVisibleTo(screen));
}

// Covers both directions: the third check turns select-all on, and taking one check away turns it
// off again.
TEST_F(AlarmEventsScreenTest, EditModeWithThreeRowsStartsEmptyAndSelectAllFollowsTheChecks) {
  engine = {screenEvent(true), screenEvent(false), screenEvent(true)};
  auto *screen = open();
  screen->edit().editButton->click();
  EXPECT_EQ(screen->navigationTitleLabel->text(), "已选择(0)");
  // Edit mode swaps the controls: the bottom bar comes, the settings and menu buttons go, and the
  // refresh header is taken away so that no refresh can start.
  EXPECT_TRUE(screen->edit().bottomView->isVisibleTo(screen));
  EXPECT_FALSE(screen->alarmSetting->isVisibleTo(screen));
  EXPECT_FALSE(screen->edit().menuButton->isVisibleTo(screen));
  EXPECT_FALSE(screen->refresh().hasRefreshHeader());
  for (QPushButton *b :
       {screen->edit().readButton, screen->edit().exportButton, screen->edit().deleteButton})
    EXPECT_FALSE(b->isEnabled());
  for (int r = 0; r < 3; ++r) {
    EXPECT_FALSE(row(screen, r)->selectedButton->isChecked());
    row(screen, r)->selectedButton->click();
  }
  EXPECT_TRUE(screen->edit().selectedAllButton->isChecked());
  EXPECT_TRUE(screen->edit().deleteButton->isEnabled());
  EXPECT_EQ(screen->navigationTitleLabel->text(), "已选择(3)");
  row(screen, 1)->selectedButton->click();
  EXPECT_FALSE(screen->edit().selectedAllButton->isChecked());
  screen->edit().shutDownButton->click();
  EXPECT_FALSE(screen->isEdit());
  EXPECT_TRUE(screen->refresh().hasRefreshHeader());
  // Back to the unread count, which is 1 as only engine[1] is unread; the checks made in edit mode
  // don't mark events read.
  EXPECT_EQ(screen->navigationTitleLabel->text(), "告警通知(1)");
}

TEST_F(AlarmEventsScreenTest, DeletingTheLastTwoRowsLeavesEditModeForTheEmptyState) {
  engine = {screenEvent(false), screenEvent(false)};
  auto *screen = open();
  screen->edit().editButton->click();
  // A disabled button ignores click(). Enabling it by hand lets the click reach the handler's own
  // check for an empty selection.
  screen->edit().deleteButton->setEnabled(true);
  screen->edit().deleteButton->click();
  EXPECT_EQ(toasts(), std::vector<std::string>{"您未选择任何项目！"});
  screen->edit().selectedAllButton->click();
  screen->edit().deleteButton->click();
  clickDelete(screen->deletes().deleteAllAlert);
  EXPECT_FALSE(screen->isEdit());
  EXPECT_TRUE(engine.empty());
  EXPECT_TRUE(screen->noContentLabel()->isVisibleTo(screen));
  EXPECT_EQ(screen->noContentLabel()->text(), "暂无事件信息");
  // The one toast is the earlier "nothing selected". Leaving edit mode because the list ran empty
  // must not add another.
  EXPECT_EQ(toasts().size(), 1u);  // no "nothing to edit" warning
  EXPECT_EQ(posts.back(), "EVENT_NO_NEW_ALARM");
}

TEST_F(AlarmEventsScreenTest, SharingHandsOverTheCheckedEventsAsOneTextInRowOrder) {
  engine = {screenEvent(false), screenEvent(false), screenEvent(false)};
  for (int i = 0; i < 3; ++i) {
    engine[i]->sdkType = "SDK3";
    // Each event is an hour older than the one above it: 12:00, 11:00 and 10:00 UTC. Noon stays on
    // 9 March at any offset from -12 to just under +12 hours, which keeps the date check below
    // steady across time zones.
    engine[i]->timestamp = 1615291200 - 3600 * i;  // 2021-03-09 12:00 UTC and earlier
    engine[i]->channelName = "ch" + std::to_string(i + 1);
  }
  engine[0]->subType = 5;
  engine[2]->subType = 18;
  auto *screen = open();
  screen->edit().editButton->click();
  screen->edit().exportButton->setEnabled(true);
  screen->edit().exportButton->click();
  EXPECT_EQ(toasts(), std::vector<std::string>{"您未选择任何项目！"});
  // Row 2 is checked before row 0 on purpose: if the text followed the order of the checks, ch3
  // would come first.
  row(screen, 2)->selectedButton->click();
  row(screen, 0)->selectedButton->click();
  screen->edit().exportButton->click();
  ASSERT_EQ(shared.size(), 1u);
  const std::string &text = shared[0];
  const auto first = text.find("来自 大门 ch1 设备.\n\n");
  const auto third = text.find("来自 大门 ch3 设备.\n\n");
  // Both positions are asserted before they are compared, because npos is the largest value and a
  // missing ch3 would pass as "after" ch1.
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(third, std::string::npos) << text;
  EXPECT_LT(first, third);
  EXPECT_EQ(text.find("ch2"), std::string::npos);
  // Position 4 leaves room for exactly the four digits of the year, so the text has to begin with
  // the date.
  EXPECT_EQ(text.find("/03/09 "), 4u) << text;  // "2021/03/09 ..." first
}

TEST_F(AlarmEventsScreenTest, ARowsDeleteButtonDeletesItsOwnEvent) {
  engine = {screenEvent(false), screenEvent(true), screenEvent(false)};
  // Holding the pointer keeps the event alive after the engine drops it, so the search below
  // compares against a valid, unique address.
  const Event second = engine[1];
  auto *screen = open();
  // The middle row is used so that deleting the first or last one by mistake would show.
  row(screen, 1)->deleteButton->click();
  clickDelete(screen->deletes().deleteAlert);
  EXPECT_EQ(screen->list().tableView->numberOfRowsInSection(0), 2);
  EXPECT_EQ(std::find(engine.begin(), engine.end(), second), engine.end());
  EXPECT_FALSE(screen->isEdit());
}

TEST_F(AlarmEventsScreenTest, ATapMarksItsEventAndADoubleTapOpensOnePushSettingsScreen) {
  engine = {screenEvent(false), screenEvent(false)};
  auto *screen = open();
  row(screen, 1)->clickButton->click();
  EXPECT_FALSE(engine[0]->read);
  EXPECT_TRUE(engine[1]->read);
  EXPECT_EQ(screen->navigationTitleLabel->text(), "告警通知(1)");
  // The push settings screen itself is not under test here.
  platform::ui::ScreenRegistry::add("ZQPushSettingViewController", [] {
    return new ZQStubViewController("ZQPushSettingViewController");
  });
  // Taken just before the two clicks. The second click arrives with the first push already made
  // and must not add another screen.
  const auto depth = nav->viewControllers().size();
  screen->alarmSetting->click();
  screen->alarmSetting->click();
  EXPECT_EQ(nav->viewControllers().size(), depth + 1);
}

// Time moves only through advanceClock(), so the ten-second hold is tested without waiting.
TEST_F(AlarmEventsScreenTest, TheNoticeShowsOnNewsAndIsHeldTenSecondsAfterAClose) {
  engine = {screenEvent(false)};
  auto *screen = open();
  // The first refresh started a hold.
  platform::mainQueue()->advanceClock(*clock, 10.5);
  auto &center = platform::NotificationCenter::defaultCenter();
  center.post(ZQAlarmEventsManager::kHasNewAlarmEvent);
  EXPECT_TRUE(screen->noticePanel().hasNewEventNotice->isVisibleTo(screen));
  EXPECT_EQ(screen->noticePanel().hasNewEventNotice->height(), 36);
  screen->noticePanel().hasNewEventCloseButton->click();
  EXPECT_FALSE(screen->noticePanel().hasNewEventNotice->isVisibleTo(screen));
  // Three seconds into the hold the news is kept back, not dropped. Another 7.5 make 10.5, past
  // the ten, and the notice appears without a second post.
  platform::mainQueue()->advanceClock(*clock, 3);
  center.post(ZQAlarmEventsManager::kHasNewAlarmEvent);
  EXPECT_FALSE(screen->noticePanel().hasNewEventNotice->isVisibleTo(screen));
  platform::mainQueue()->advanceClock(*clock, 7.5);
  EXPECT_TRUE(screen->noticePanel().hasNewEventNotice->isVisibleTo(screen));
  // Edit mode hides it and brings it back.
  screen->edit().editButton->click();
  EXPECT_FALSE(screen->noticePanel().hasNewEventNotice->isVisibleTo(screen));
  screen->edit().shutDownButton->click();
  EXPECT_TRUE(screen->noticePanel().hasNewEventNotice->isVisibleTo(screen));
}

TEST_F(AlarmEventsScreenTest, TheRemindBarShowsWhenNotificationsAreOffAndOpensTheSettings) {
  using platform::ui::ScreenMetrics;
  // The metrics are global and are set before open(), so that the screen takes its top of 88 and
  // bottom of 83 from them.
  ScreenMetrics::setModePixelSize(QSize(1125, 2436));
  ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::Portrait);
  allowed = false;
  auto *screen = open();
  // One wider than in SetUp: resizing to the size it already has would send no resize event and so
  // no new layout.
  nav->resize(391, 844);
  platform::ui::pumpFor(0.01);
  ASSERT_TRUE(screen->remind().remindView()->isVisibleTo(screen));
  EXPECT_EQ(screen->remind().remindView()->geometry(), QRect(0, 88, screen->width(), 36));
  EXPECT_EQ(screen->remind().alarmFilterViewTop(), 36);
  EXPECT_EQ(screen->tableViewbottomConstraint, 83);
  // The filter bar sits 36 lower, the list under it once the first
  // refresh's header has gone.
  queryEnds();
  // 88 for the navigation bar plus 36 for the remind bar puts the filter bar at 124; its own 44
  // puts the list at 168.
  EXPECT_EQ(screen->filterBar().alarmFilterView->mapTo(screen, QPoint(0, 0)).y(), 88 + 36);
  EXPECT_EQ(screen->list().tableView->mapTo(screen, QPoint(0, 0)).y(), 88 + 36 + 44);
  screen->remind().remindView()->click();
  EXPECT_EQ(settingsOpened, 1);
  allowed = true;
  platform::Application::shared().sendEnterForeground();
  // The return to the foreground may be handled through the main queue, so it is drained before
  // the bar is checked.
  platform::mainQueue()->drain();
  EXPECT_FALSE(screen->remind().remindView()->isVisibleTo(screen));
  EXPECT_EQ(screen->remind().alarmFilterViewTop(), 0);
}

}  // namespace

// A device event's pictures open the snapshot gallery of a logged-in device
// and the offline toast otherwise; a cloud event without cloud pictures that
// offers snapshots has them looked up and downloaded first.
TEST_F(AlarmEventsScreenTest, DevicePicturesOpenTheGalleryOfALoggedInDevice) {
  auto device = std::make_shared<ZQDeviceInfoBean>();
  device->setUserId(7);
  std::shared_ptr<ZQDeviceInfoBean> listed;
  int prepared = 0;
  auto &s = ZQAlarmEventsManagerViewController::services();
  // Captures `listed` by reference: it answers null until the test assigns the device, which turns
  // the same row from the toast to the gallery.
  s.deviceByDeviceId = [&listed](const std::string &) { return listed; };
  // Calls `done` at once, so the gallery is already pushed when alarmImageWithIndexPath() returns.
  s.prepareDevicePictures = [&prepared](const Event &, std::function<void()> done) {
    ++prepared;
    done();
  };
  auto cloud = screenEvent(false);
  cloud->isCloudAlarm = true;
  cloud->linkImageFlag = 1;
  engine = {screenEvent(false), cloud};
  auto *screen = open();
  const auto depth = nav->viewControllers().size();

  screen->list().alarmImageWithIndexPath({0, 0});
  EXPECT_EQ(toasts(), std::vector<std::string>{"该设备已离线，请检查设备状态"});
  EXPECT_EQ(nav->viewControllers().size(), depth);

  listed = device;
  screen->list().alarmImageWithIndexPath({0, 0});
  ASSERT_EQ(nav->viewControllers().size(), depth + 1);
  EXPECT_EQ(nav->viewControllers().back()->objectName().toStdString(), "ZQAlarmImageController");
  // A device event goes to the gallery without the preparing step, which is for the cloud event in
  // row 1.
  EXPECT_EQ(prepared, 0);
  // Popped so that the next check for depth + 1 means a newly opened gallery, not the one left
  // from before.
  nav->popViewControllerAnimated(false);

  screen->list().alarmImageWithIndexPath({0, 1});
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(nav->viewControllers().size(), depth + 1);
  EXPECT_TRUE(engine[1]->read);
}

namespace alarm_events_refresh_test {

// One notch is 120, the usual wheel step in Qt's eighths of a degree; positive turns up, negative
// down. Sent to the widget directly, it still passes the application's event filter, where the
// refresh panel listens.
void sendWheel(QWidget *to, int notches) {
  const QPointF at(to->width() / 2.0, 20);
  QWheelEvent wheel(at, to->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(to, &wheel);
}

// A whole left-button drag of `dy` points, beginning 10 below the widget's top. The panel takes
// the distance from the global positions of press and release, so both are mapped from the same
// widget.
void sendDrag(QWidget *on, int dy) {
  const QPointF from(on->width() / 2.0, 10), to(from.x(), from.y() + dy);
  QMouseEvent press(QEvent::MouseButtonPress, from, on->mapToGlobal(from), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(on, &press);
  QMouseEvent move(QEvent::MouseMove, to, on->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(on, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, to, on->mapToGlobal(to), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(on, &release);
}

}  // namespace alarm_events_refresh_test

// Each way in is followed by queryEnds(), as a refresh still running would swallow the next one
// and the count would stand still.
TEST_F(AlarmEventsScreenTest, TheWheelAPullAndF5AtTheTopRefreshTheList) {
  using namespace alarm_events_refresh_test;
  engine = {screenEvent(false), screenEvent(true)};
  auto *screen = open();
  ASSERT_EQ(queries, 1);  // the first refresh
  queryEnds();
  ASSERT_FALSE(screen->refresh().isRefreshing());
  QWidget *list = screen->list().tableView->viewport();

  // The wheel turned down, and a short pull, are no refresh.
  sendWheel(list, -1);
  // 30 is under the 60 points a pull needs; the 80 used further down is over it.
  sendDrag(row(screen, 0), 30);
  EXPECT_EQ(queries, 1);
  EXPECT_FALSE(screen->refresh().isRefreshing());

  sendWheel(list, 1);
  EXPECT_EQ(queries, 2);
  EXPECT_TRUE(screen->refresh().isRefreshing());
  queryEnds();

  // A pull that starts on a row refreshes as one on the list does.
  sendDrag(row(screen, 0), 80);
  EXPECT_EQ(queries, 3);
  queryEnds();
  sendDrag(list, 80);
  EXPECT_EQ(queries, 4);
  queryEnds();

  // F5 is a window shortcut and fires only in the active window, so activation is awaited before
  // the key is sent.
  nav->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(nav));
  QTest::keyClick(nav, Qt::Key_F5);
  EXPECT_EQ(queries, 5);
  EXPECT_TRUE(screen->refresh().isRefreshing());
  queryEnds();
}

TEST_F(AlarmEventsScreenTest, SharingTheCheckedEventsOpensTheShareSheet) {
  engine = {screenEvent(false)};
  engine[0]->sdkType = "SDK3";
  engine[0]->subType = 5;
  // The app's own share: no test hook.
  auto s = ZQAlarmEventsManagerViewController::services();
  // An unset entry falls back to the app's own, so this runs the real share instead of the
  // recorder from SetUp. It has to happen before the screen opens.
  s.share = nullptr;
  ZQAlarmEventsManagerViewController::services() = s;
  auto *screen = open();
  screen->edit().editButton->click();
  row(screen, 0)->selectedButton->click();
  screen->edit().exportButton->click();
  auto *sheet = dynamic_cast<platform::ui::ShareSheet *>(screen->presentedViewController());
  ASSERT_NE(sheet, nullptr);
  EXPECT_FALSE(sheet->activities().empty());
  // Takes the sheet down before TearDown deletes the navigation controller with the screen that
  // presents it.
  screen->dismissViewControllerAnimated(false);
}
