// The recordings screen's search on the test clock: the calendar panel and
// its month search, a picked time in a summer-time zone, the record-type
// filter, instant playback from live, the device-change and stream-alarm
// notices and the play-time limit's blocks.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/panes/screens/zq_play_time_alert_controller.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/recordings/zq_recordings_view_time_line_test_support.h"
#include "platform/foundation/notification_center.h"

namespace {

using recordings_view_test::Channel;
using recordings_view_test::Pane;
using recordings_view_test::segment;
using recordings_view_test::TimeLineScreenTest;

// Adds to the time-line fixture what the search tests look at: the calendar panel, the cell of one
// day, the name of the search button's picture and an alarm that arrives on another thread. The
// screen, the model's call log and the clock come from the base.
class RecordingsSearchScreen : public TimeLineScreenTest {
 protected:
  ZQCalendarBgView *panel() { return screen_->calendar.dateTimeView(); }
  // Matches the day number together with inMonth, because a cell may stand for a day of a
  // neighbouring month and a 30 or 31 could then be taken from the wrong one. The result is null
  // for a day the shown month lacks; the tests that dereference it show July and ask for 1 to 31.
  ZQCalendarComponentView *dayCell(int day) {
    for (ZQCalendarComponentView *cell : panel()->calendarView->cells())
      if (cell->representedDate.inMonth && cell->representedDate.day == day) return cell;
    return nullptr;
  }
  // Reads the picture by the name kept in the button view's "image" property, so the tests compare
  // text and not pixels. A property that isn't set reads as an empty string.
  std::string searchImage() {
    return screen_->views.choseTimeView()
        ->searchImageView->property("image")
        .toString()
        .toStdString();
  }
  // A stream alarm as the SDK posts it, from a thread of its own.
  void alarm(void *handle, int32_t type) {
    platform::Notification n;
    // Both values travel as decimal text, the handle as the number of its address. The address of
    // a local object can therefore serve as a stream handle in the tests.
    n.userInfo.set("handle", platform::Value(std::to_string(reinterpret_cast<intptr_t>(handle))));
    n.userInfo.set("alarmType", platform::Value(std::to_string(type)));
    // The notification is captured by copy, so the thread has its own. Assigning to sdkThread_
    // needs the previous thread to be joined already, which the join below sees to; assigning over
    // a joinable thread ends the program.
    sdkThread_ = std::thread([this, n] { screen_->notices.recordAlarmMessageNotification(n); });
    // Taken before the join: a joined std::thread gives the empty id, and the later comparisons
    // with it would prove nothing.
    const std::thread::id sdk = sdkThread_.get_id();
    // Joined before settle(), so the handler has returned by then and whatever it handed on is
    // there to be waited for.
    sdkThread_.join();
    lastSdkThread_ = sdk;
    settle();
  }
  std::thread sdkThread_;
  // The id of the thread that delivered the last alarm, kept after its join so a test can show
  // that the work ran somewhere else.
  std::thread::id lastSdkThread_;
};

// Takes the panel through one opening and closing: refused without a channel, opened by the
// button, moved on a month, closed by the same button. The dots come from the model's monthDays,
// the rest from the pane's time.
TEST_F(RecordingsSearchScreen, TheCalendarOpensOnTheToolBarsTimeWithTheMonthsRecordings) {
  ZQRecordingsViewController &s = screenAt(at("2024-7-10 10:15:30"));
  // Without a channel in the selected pane nothing opens.
  s.toolButtons.onSearchButtonClick();
  // The toast asks for a device to be added; it is the whole answer to the tap.
  EXPECT_EQ(toasts(), std::vector<std::string>{"请添加设备！"});
  EXPECT_TRUE(panel()->isHidden());

  playing(0, channelOf(1, "SDK3"), at("2024-7-10 10:15:30"));
  model_->monthDays = std::vector<int32_t>(31, 0);
  // The index is the day less one: entries 2 and 9 are 3 and 10 July, the two days whose dots are
  // expected below.
  model_->monthDays[2] = model_->monthDays[9] = 1;
  // Clicked as a button this time, where the first try called the handler, so the wiring from the
  // button to the search is covered too.
  s.views.choseTimeView()->searchButton->click();
  settle();
  EXPECT_FALSE(panel()->isHidden());
  EXPECT_FALSE(s.views.blackView()->isHidden());
  EXPECT_TRUE(s.views.choseTimeView()->searchButton->isChecked());
  EXPECT_EQ(searchImage(), "time_select_selected");
  // The tool bar shows the phone's reading of July (summer): 09:15:30.
  EXPECT_EQ(toolBarTime(), "09:15:30");
  ZQCustomCalendarView *calendar = panel()->calendarView;
  EXPECT_EQ(calendar->currentYear(), 2024u);
  EXPECT_EQ(calendar->currentMonth(), 7u);
  EXPECT_EQ(calendar->dateString(), "2024-7-10");
  // The wheels start on the tool bar's shifted reading, not on the 10:15:30 the pane was given.
  EXPECT_EQ(panel()->datePickerView->selectedTime(), "09:15:30");
  EXPECT_EQ(panel()->calendarTitleView->textLabel->text(), "2024-7");
  // Compared as the whole list, so a second search of the same month on opening would fail here.
  EXPECT_EQ(model_->asked("month"), std::vector<std::string>{"month 2024-7"});
  // Visibility is asked relative to the calendar, so the result doesn't depend on whether the
  // window itself is on screen.
  for (int day = 1; day <= 31; ++day)
    EXPECT_EQ(dayCell(day)->dotView->isVisibleTo(calendar), day == 3 || day == 10) << day;

  // The title's arrow: the next month, searched.
  s.calendar.jumpToNextMonth();
  settle();
  EXPECT_EQ(panel()->calendarTitleView->textLabel->text(), "2024-8");
  // The log still holds July's search from the opening, hence the last entry.
  EXPECT_EQ(model_->asked("month").back(), "month 2024-8");

  // A second tap closes it.
  s.views.choseTimeView()->searchButton->click();
  // Panel, dark backdrop, checked state and picture have to go back together; one left behind
  // would show the search as still open.
  EXPECT_TRUE(panel()->isHidden());
  EXPECT_TRUE(s.views.blackView()->isHidden());
  EXPECT_FALSE(s.views.choseTimeView()->searchButton->isChecked());
  EXPECT_EQ(searchImage(), "time_select_normal1");
}

// Drives the calendar directly, without a channel or a click, to hand it lists the model in the
// other tests doesn't give.
TEST_F(RecordingsSearchScreen, AMonthListShorterThanTheMonthMarksOnlyItsDays) {
  screenAt(at("2024-7-10 10:15:30"));
  ZQCustomCalendarView *calendar = panel()->calendarView;
  calendar->updateCalendarToCurrentMonth(at("2024-7-10 10:00:00"));
  calendar->reloadViewAnimated(false);
  // Two entries for a month of 31 days: day 1 is 0, day 2 is 1, and days 3 to 31 lie past the end
  // of the list and must stay unmarked.
  calendar->updateCalenerViewWithCurrentMonth(7, {0, 1});
  // A list that names June while July is shown must be ignored. Were it applied, days 1, 3 and 4
  // would get dots as well.
  calendar->updateCalenerViewWithCurrentMonth(6, {1, 1, 1, 1});  // another month
  for (int day = 1; day <= 31; ++day)
    EXPECT_EQ(dayCell(day)->dotView->isVisibleTo(calendar), day == 2) << day;
}

// June 2024 begins on a Saturday: with weeks from Sunday, the 1st stands alone in the first row
// and the 30th alone in the sixth. July begins on a Monday and ends in the fifth row.
TEST_F(RecordingsSearchScreen, TheCalendarPanelGrowsForAMonthOfSixWeeks) {
  ZQRecordingsViewController &s = screenAt(at("2024-6-18 10:00:00"));
  playing(0, channelOf(1, "SDK3"), at("2024-6-18 10:00:00"));
  // The date pill's own search button; June 2024: six week rows.
  s.views.choseTimeView()->searchButton->click();
  // The sixth row is worth 50: the calendar is 272 high with five rows and 322 with six, and the
  // panel grows by the same amount.
  EXPECT_EQ(panel()->extraHeight, 50);
  EXPECT_EQ(panel()->calendarView->height(), 322);
  const int tall = panel()->height();
  s.calendar.jumpToNextMonth();  // July: five
  EXPECT_EQ(panel()->extraHeight, 0);
  EXPECT_EQ(panel()->calendarView->height(), 272);
  EXPECT_EQ(panel()->height(), tall - 50);
  // QRect::bottom() is the last row inside the rectangle, so the edge is one further. It stays at
  // 844 although the panel lost 50, which means the top edge moved down.
  EXPECT_EQ(panel()->geometry().bottom() + 1, 844);
}

// The shift is the phone's summer hour on that day less the device's offset, which counts just
// inside the device's own period. 10 July gives 3600 - 0 = 3600 or 3600 - 3600 = 0. On 10 January
// the phone adds nothing and the device's 3600 is out of its period, so the result is 0 and not
// -3600.
TEST_F(RecordingsSearchScreen, APickedTimeInSummerTakesThePhonesHourLessTheDevicesInItsPeriod) {
  struct Case {
    const char *day;
    // The device's summer-time offset in seconds; 0 for a device that keeps none.
    int deviceDst;
    // By how many seconds the pane's selectDate lies after the time picked on the wheels.
    double moved;
  };
  const Case cases[] = {
      {"2024-7-10", 0, 3600},  // summer: the phone's hour
      {"2024-7-10", 3600, 0},  // and a device in its own summer time
      {"2024-1-10", 3600, 0},  // winter
  };
  for (const Case &c : cases) {
    ZQRecordingsViewController &s = screenAt(at(std::string(c.day) + " 12:00:00"));
    Channel channel = channelOf(1, "SDK3");
    auto bean = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
    bean->deviceTimeDST = c.deviceDst;
    // Each end gets a bean of its own. With one shared between them, setting the end's month would
    // overwrite the beginning's.
    for (auto *rule : {&bean->beginTime, &bean->endTime}) {
      *rule = std::make_shared<ZQDSTTimeConfigBean>();
      (*rule)->weekInMonth = 5;
      (*rule)->dayInWeek = 7;
      (*rule)->hour = 2;
    }
    // The months come after the loop, because the loop replaces both beans.
    bean->beginTime->month = 3;
    bean->endTime->month = 10;
    // This year's period, as the login leaves it.
    const auto instant = [](const ZQDSTTimeConfigBean &rule) {
      // The year is fixed at 2024 since the days of all three cases lie in it. The result counts
      // seconds from the epoch and is turned into a system_clock time below.
      const double seconds = *ZQPublicUtil::getDstDateWithDstTimeConfigBean(rule, 2024);
      return std::chrono::system_clock::time_point(
          std::chrono::duration_cast<std::chrono::system_clock::duration>(
              std::chrono::duration<double>(seconds)));
    };
    bean->dstStartDate = instant(*bean->beginTime);
    bean->dstEndDate = instant(*bean->endTime);
    channel->setPreviewDstTimeBean(bean);
    Pane pane = playing(0, channel, at(std::string(c.day) + " 12:00:00"));
    // Started here so that finding it stopped after the pick means something.
    s.timers.startTimeLineTimer();
    s.toolButtons.onSearchButtonClick();
    // Takes a time of day alone; the day is the one the calendar opened on, that of the pane's
    // time.
    s.calendar.tureDatePickerWithTime("10:00:00");
    // Checked before settle(): the panel closes, the timer stops and selectDate is set within the
    // call itself, while the restart of the pane is looked at afterwards.
    EXPECT_TRUE(panel()->isHidden());
    EXPECT_FALSE(s.timers.timeLineTimer);
    EXPECT_DOUBLE_EQ(*pane->selectDate - at(std::string(c.day) + " 10:00:00"), c.moved) << c.day;
    settle();
    // The pane restarts there: stopped, its window searched and played.
    EXPECT_EQ(model_->asked("stopRecord"), std::vector<std::string>{"stopRecord 0"});
    EXPECT_EQ(model_->asked("queryVideo"), std::vector<std::string>{"queryVideo 0"});
    // The search window begins half a screen's worth of time before the chosen moment, which puts
    // that moment under the middle of the line.
    EXPECT_DOUBLE_EQ(*pane->queryRangeStartDate,
                     *pane->selectDate - s.timeLinePanel.halfScreenWidthOfTime);
    EXPECT_TRUE(s.timers.proofreadTimer);
    EXPECT_FALSE(s.isChangingStream);
    // The tool bar reads the time picked.
    EXPECT_EQ(toolBarTime(), "10:00:00") << c.day << " " << c.deviceDst;
  }
}

// Follows the filter from opening to confirming for three kinds of channel. The code it opens on
// can differ from the stored one: 5 is stored for the first two, yet both open on 1.
TEST_F(RecordingsSearchScreen, TheRecordTypeFilterOpensOnTheChannelsTypesAndRestartsThePane) {
  struct Case {
    int32_t dvrType;
    const char *sdk;
    // What the channel holds beforehand, and the code the filter shows when it opens.
    int32_t stored, opens;
  };
  // Cameras and "SDK2" devices always open on all types.
  const Case cases[] = {{0, "SDK3", 5, 1}, {1, "SDK2", 5, 1}, {1, "SDK3", 12, 12}};
  for (const Case &c : cases) {
    ZQRecordingsViewController &s = screenAt(at("2024-1-10 10:00:00"));
    s.toolButtons.onAlarmEventButtonClick();
    EXPECT_EQ(toasts(), std::vector<std::string>{"请添加设备！"});
    setQMTKPresenter(nullptr);
    Channel channel = channelOf(c.dvrType, c.sdk);
    channel->setCurrentRecordListTpye(c.stored);
    Pane pane = playing(0, channel, at("2024-1-10 10:00:00"));
    s.toolButtons.onAlarmEventButtonClick();
    ZQRecordQueryListByEventView *filter = s.recordTypes.recordQueryListByEventView();
    EXPECT_FALSE(filter->isHidden());
    EXPECT_TRUE(screen_->tools()->alarmEventButton()->isChecked());
    EXPECT_EQ(filter->recordType(), c.opens) << c.dvrType << c.sdk;
    EXPECT_TRUE(filter->alarmEventView->isVisibleTo(filter));
    // Normal ticked or unticked: all kinds and 12 give way to each other.
    filter->normalTypeButton->click();
    // From 12, ticking the normal box completes the set and the code becomes 1; from 1, unticking
    // it leaves 12.
    const int32_t chosen = filter->recordType();
    EXPECT_EQ(chosen, c.opens == 12 ? 1 : 12) << c.dvrType << c.sdk;
    // The landscape layout has its own boxes, which must follow the portrait ones so that a
    // rotation keeps the choice.
    EXPECT_EQ(filter->landNormalTypeButton->isChecked(), filter->normalTypeButton->isChecked());
    filter->trueButton->click();
    // Confirming writes the new code over the stored one, closes the filter and releases the tool
    // button. The pane is then searched again, once.
    EXPECT_EQ(channel->currentRecordListTpye(), chosen);
    EXPECT_TRUE(filter->isHidden());
    EXPECT_FALSE(screen_->tools()->alarmEventButton()->isChecked());
    settle();
    EXPECT_EQ(model_->asked("queryVideo"), std::vector<std::string>{"queryVideo 0"});
  }
}

TEST_F(RecordingsSearchScreen, TheFiltersBoxesTickAlikeAndGiveOneCode) {
  ZQRecordingsViewController &s = screenAt(at("2024-1-10 10:00:00"));
  ZQRecordQueryListByEventView *filter = s.recordTypes.recordQueryListByEventView();
  // Each code from 1 to 15 must come back as it went in. Even codes use the landscape layout and
  // odd ones the portrait, so one loop covers both.
  for (int32_t code = 1; code <= 15; ++code) {
    filter->showWithRecordType(code, code % 2 == 0);
    EXPECT_EQ(filter->recordType(), code);
    EXPECT_EQ(filter->landEventTpyeView->isVisibleTo(filter), code % 2 == 0);
  }
  filter->showWithRecordType(12, false);
  filter->showWithRecordType(99, false);  // not a code: the boxes stay
  EXPECT_EQ(filter->recordType(), 12);
  // Clicked in landscape and read in portrait: the two layouts share one choice. The portrait
  // click that follows finds its box ticked already and so clears everything.
  filter->landAllTypeButton->click();  // all kinds: everything
  EXPECT_TRUE(filter->normalTypeButton->isChecked());
  filter->allTypeButton->click();  // and nothing
  // The search takes in the boxes of both layouts; plain buttons such as the confirming one can't
  // be checked and are passed over.
  for (QPushButton *box : filter->findChildren<QPushButton *>())
    if (box->isCheckable()) {
      EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    }
  // No box ticked gives the same code as all of them ticked, 1.
  EXPECT_EQ(filter->recordType(), 1);
}

// The screen goes to a single pane and pages to the one that gets the live channel. That is the
// pane already holding it, else the first free one, else the last, whose channel is removed first.
TEST_F(RecordingsSearchScreen, InstantPlaybackShowsOnePaneAnHourBack) {
  const std::string hourBack = text(clock_->wallNow() - 3600);
  struct Case {
    const char *what;
    int held;       // channels already in panes 0…
    bool sameHeld;  // the live channel is in pane 2
    bool channel;   // the screen was given one
    // The pane expected to take the channel; it is also the selected index and the grid's page.
    int64_t target;
  };
  const Case cases[] = {
      {"none held", 0, false, true, 0},
      {"two held", 2, false, true, 2},  // the first free pane in display order
      {"four held", 4, false, true, 3},
      {"already held", 3, true, true, 2},
      {"no channel", 0, false, false, 0},
  };
  for (const Case &c : cases) {
    setQMTKPresenter(nullptr);
    ZQRecordingsViewController &s = screenAt(clock_->wallNow());
    for (int i = 0; i < c.held; ++i) model_->bind(static_cast<size_t>(i), channelOf(1, "SDK3"), 0);
    Channel live = channelOf(0, "SDK3");
    if (c.sameHeld) {
      // Another object with the same device id, bound over the third channel held. It must be
      // recognised by what it names and not by its pointer; afterwards the pane holds the live
      // object itself.
      Channel twin = channel(live->deviceId(), 1);
      model_->bind(2, twin, 0);
    }
    s.channelInfoBean = c.channel ? live : nullptr;
    s.search.seePlaybackOrAlarmEventPlaybackWithTime(hourBack);
    // Checked ahead of the channel test below: the single-pane layout is applied even when the
    // screen has no channel to play.
    EXPECT_EQ(s.screenState.paneCount(), 1u) << c.what;
    EXPECT_EQ(model_->screenModel(), 1) << c.what;
    EXPECT_EQ(model_->getSelectIndex(), c.target) << c.what;
    EXPECT_EQ(s.gridPanel.currentPage, c.target) << c.what;
    const Pane pane = model_->getRecordCellList()[static_cast<size_t>(c.target)];
    if (!c.channel) {
      EXPECT_EQ(toasts(), std::vector<std::string>{"请确认设备是否正常在线"});
      continue;
    }
    EXPECT_EQ(pane->channelInfo, live) << c.what;
    // An exact comparison, which holds as long as nothing moves the test clock between making the
    // text and this line.
    EXPECT_EQ(pane->selectDate, clock_->wallNow() - 3600) << c.what;  // no shift
    // A removal happens just when all four panes are taken, and an addition in each case but the
    // one where the channel is already there.
    EXPECT_EQ(model_->asked("delete").size(), c.held == 4 ? 1u : 0u) << c.what;
    EXPECT_EQ(model_->asked("add").empty(), c.sameHeld) << c.what;
  }
}

// Sends each alarm first with a handle no pane has, then with the pane's own, and looks at the
// model's calls, the error code and the channel's fisheye marks.
TEST_F(RecordingsSearchScreen, StreamAlarmsMarkTheChannelOrStopThePaneOffTheSdksThread) {
  int vms = 0;
  struct Case {
    const char *what;
    int32_t type;
    bool onVms, hardDecode;
    std::optional<bool> statusSupported;  // none: the status read fails
    // The model calls expected after the alarm, with the code the channel should keep as its last
    // error.
    std::vector<std::string> asked;
    int32_t code;
  };
  // 412 marks the channel as fisheye unless hardware decoding is on, and 413 marks it as not
  // fisheye. 1544 first reads the stream's status and stops the pane if the read succeeds and says
  // unsupported; a failed read leaves the pane alone. Other types go to the model under their own
  // number, except 401, which is passed on as 1902.
  const Case cases[] = {
      {"fisheye", 412, false, false, std::nullopt, {}, 0},
      {"fisheye, hardware decoding", 412, false, true, std::nullopt, {}, 0},
      {"not fisheye", 413, false, false, std::nullopt, {}, 0},
      {"scrambled", 1544, false, false, false, {"stop 1"}, 1544},
      {"scrambled on a platform", 1544, true, false, false, {"stop 1"}, 1544},
      {"scrambling supported", 1544, false, false, true, {}, 0},
      {"status unreadable", 1544, false, false, std::nullopt, {}, 0},
      // The model stops the pane or tries it again: the alarm named by its
      // cause.
      {"another alarm", 7, false, false, std::nullopt, {"streamEnded 1 7"}, 7},
      {"a cut stream", 401, false, false, std::nullopt, {"streamEnded 1 1902"}, 1902},
  };
  for (const Case &c : cases) {
    ZQRecordingsViewController &s = screenAt(at("2024-1-10 10:00:00"));
    // Written for each case, since the storage is shared and the second case's true would
    // otherwise carry over into the third.
    ZQPublicUtil::storage().writeiPhoneHardDecodeFlag(c.hardDecode);
    Channel channel = channelOf(1, "SDK3");
    playing(1, channel, at("2024-1-10 10:00:00"));
    if (c.onVms) {
      // With the other slot emptied, the pane can be found through its platform handle alone.
      channel->previewInfoBean()->setRecordStreamHandleSDK3(nullptr);
      channel->previewInfoBean()->setRecordStreamHandleVMS(&vms);
    }
    void *handle = c.onVms ? static_cast<void *>(&vms) : static_cast<void *>(&stream_);
    // Stays empty if the status is not read at all, which tells that apart from a read on the
    // wrong thread.
    std::optional<std::thread::id> readOn;
    // The reader refers to this round's locals, so each round installs its own.
    zq_playback::zqSetRecordingsStreamStatusReadForTests(
        [&](void *h, tagTALVEXSupportInfo *status) {
          readOn = std::this_thread::get_id();
          EXPECT_EQ(h, handle);
          if (!c.statusSupported) return false;
          status->bSupport = *c.statusSupported;
          return true;
        });
    int other = 0;
    // An alarm for an unknown stream must not touch the pane that is playing.
    alarm(&other, c.type);  // no pane has it
    EXPECT_EQ(model_->calls(), std::vector<std::string>{}) << c.what;
    alarm(handle, c.type);
    EXPECT_EQ(model_->calls(), c.asked) << c.what;
    EXPECT_EQ(channel->previewInfoBean()->lastRecordErrorCode(), c.code) << c.what;
    EXPECT_EQ(channel->isSupportFishEye(), c.type == 412 && !c.hardDecode) << c.what;
    EXPECT_EQ(channel->isNotFishEyeStream(), c.type == 413) << c.what;
    if (c.type == 1544) {
      // Neither the read nor the stop runs on the SDK's thread or the main one.
      ASSERT_TRUE(readOn) << c.what;
      EXPECT_NE(*readOn, lastSdkThread_);
      EXPECT_NE(*readOn, std::this_thread::get_id());
      // Two of the 1544 cases don't stop the pane and leave no thread to compare.
      if (model_->stopThread) {
        EXPECT_NE(*model_->stopThread, lastSdkThread_);
        EXPECT_NE(*model_->stopThread, std::this_thread::get_id());
      }
    }
    (void)s;
  }
}

// Panes 0 and 2 hold two channels of one device and pane 1 another's. A notice for the first
// device has to restart both of its panes together and leave pane 1 playing.
TEST_F(RecordingsSearchScreen, ADeviceChangeSearchesItsPanesAgainAtTheLinesTime) {
  ZQRecordingsViewController &s = screenAt(at("2024-1-10 10:00:00"));
  Channel a = channelOf(1, "SDK3"), b = channelOf(1, "SDK3");
  Pane first = playing(0, a, at("2024-1-10 10:00:00"));
  playing(1, b, at("2024-1-10 10:00:00"));
  Pane again = playing(2, channel(a->deviceId(), 2), at("2024-1-10 10:00:00"));
  const auto notice = [&](const std::string &id) {
    platform::Notification n;
    n.name = "EVENT_MODIFY_DEVICE";
    n.userInfo.set("DeviceId", platform::Value(id));
    s.notices.onDeviceStartPlaybackNotification(n);
    settle();
  };
  // An empty id and an unknown one are ignored, down to the time-line timer, which stays off until
  // the real notice.
  notice("");
  notice("no such device");
  EXPECT_EQ(model_->calls(), std::vector<std::string>{});
  EXPECT_FALSE(s.timers.timeLineTimer);
  notice(a->deviceId());
  EXPECT_EQ(model_->calls(), std::vector<std::string>{"startQuery 0,2"});
  EXPECT_TRUE(s.timers.timeLineTimer);
  // Their window: the time under the middle line ∓ half the screen.
  EXPECT_EQ(ZQPublicUtil::getDateStringWithTimeStruct(first->selectTime), "2024-1-10 10:00:00");
  // Half a screen is two hours here: 10:00 less two and plus two gives the 08:00 and 12:00
  // expected.
  EXPECT_EQ(ZQPublicUtil::getDateStringWithTimeStruct(again->recordStartTime),
            "2024-1-10 08:00:00");
  EXPECT_EQ(ZQPublicUtil::getDateStringWithTimeStruct(again->recordEndTime), "2024-1-10 12:00:00");
}

TEST_F(RecordingsSearchScreen, ASelectedPanesSegmentsAreLookedUpWithoutASeek) {
  ZQRecordingsViewController &s = screenAt(at("2024-1-10 10:00:00"));
  model_->deviceRecords = {segment(at("2024-1-10 09:30:00"), at("2024-1-10 10:30:00"))};
  Pane pane = playing(0, channelOf(1, "SDK3"), at("2024-1-10 10:00:00"));
  // Called from a thread of its own and joined, so the pane and the screen outlive the call.
  std::thread([&] { s.search.checkFindlistWith(pane); }).join();
  settle();
  EXPECT_EQ(model_->calls(), std::vector<std::string>{"checkList 0"});
  EXPECT_EQ(pane->offsetRecordList.size(), 3u);
  // Either timer running would mean the look-up had also moved the playing position.
  EXPECT_FALSE(s.timers.dragTimer);
  EXPECT_FALSE(s.timers.proofreadTimer);
}

// Calls the tool's blocks by hand instead of waiting for the limit. Closing presents the alert and
// flags the pane; resuming clears the flag.
TEST_F(RecordingsSearchScreen, ThePlayTimeLimitPausesThePlayingPanesAndResumesThem) {
  ZQRecordingsViewController &s = screenAt(at("2024-1-10 10:00:00"));
  Pane pane = playing(0, channelOf(1, "SDK3"), at("2024-1-10 10:00:00"));
  s.search.initPlayTimeCount();
  ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
  ASSERT_TRUE(tool.closeBlock);
  tool.closeBlock(tool.resumeAlertController());
  EXPECT_TRUE(dynamic_cast<ZQPlayTimeAlertController *>(s.presentedViewController()));
  EXPECT_TRUE(pane->isLongTimeNoTouch.load());
  ASSERT_TRUE(tool.resumeBlock);
  tool.resumeBlock();
  EXPECT_FALSE(pane->isLongTimeNoTouch.load());
  if (s.presentedViewController()) s.dismissViewControllerAnimated(false);
  // The tool is shared by the whole process and its blocks act on this screen, so they are removed
  // before the screen goes.
  tool.clearAllBlock();
}

TEST_F(RecordingsSearchScreen, TheCalendarPanelFitsEveryScreenShape) {
  struct Case {
    QSize size;
    // The display's size in pixels: 1170 by 2532 is three times 390 by 844, and 2048 by 2732 twice
    // 1024 by 1366. Without a value the metrics are cleared, so the case before leaves nothing
    // behind.
    std::optional<QSize> mode;
  };
  const Case cases[] = {{{390, 844}, std::nullopt},        {{844, 390}, std::nullopt},
                        {{390, 844}, QSize(1170, 2532)},   {{844, 390}, QSize(1170, 2532)},
                        {{1024, 1366}, QSize(2048, 2732)}, {{1366, 1024}, QSize(2048, 2732)}};
  for (const Case &c : cases) {
    // Set before the screen is made, so that its layout already sees these metrics.
    if (c.mode)
      platform::ui::ScreenMetrics::setModePixelSize(*c.mode);
    else
      platform::ui::ScreenMetrics::clearModePixelSize();
    ZQRecordingsViewController &s = screenAt(at("2024-1-10 10:00:00"), c.size);
    const bool land = c.size.width() > c.size.height();
    ZQCalendarBgView *p = s.calendar.dateTimeView();
    p->updateFrameWith(land);
    const QRect screen(QPoint(0, 0), c.size);
    EXPECT_TRUE(screen.contains(p->geometry())) << c.size.width() << "x" << c.size.height();
    // Title, month and wheels side by side in landscape, stacked in portrait.
    const QRect title = p->calendarTitleView->geometry(), month = p->calendarView->geometry(),
                wheels = p->datePickerView->geometry();
    EXPECT_EQ(title.bottom() + 1, month.top());
    if (land) {
      EXPECT_EQ(wheels.left(), month.right() + 1);
    } else {
      EXPECT_EQ(wheels.top(), month.bottom() + 1);
      EXPECT_EQ(p->geometry().bottom() + 1, c.size.height());
    }
    // Six rows of 36 and 30 more, 246 in all, so that a six-week month fits in each shape.
    EXPECT_GE(month.height(), 6 * 36 + 30) << c.size.width();
    // The wheels show whole rows, an odd number, the chosen one between.
    const int row = static_cast<int>(p->datePickerView->rowHeightForComponent(nullptr, 0));
    const QRect rows = p->datePickerView->timePickView->geometry();
    // For example, with rows of 40 a height of 200 passes as five rows; 160 divides evenly too,
    // but its four rows have no middle one.
    EXPECT_EQ(rows.height() % row, 0) << c.size.width();
    EXPECT_EQ(rows.height() / row % 2, 1) << c.size.width();
    ZQRecordQueryListByEventView *filter = s.recordTypes.recordQueryListByEventView();
    filter->setGeometry(screen);
    filter->showWithRecordType(1, land);
    QWidget *shown = land ? filter->landEventTpyeView : filter->alarmEventView;
    EXPECT_TRUE(screen.contains(shown->geometry()));
    // The button's geometry is in its parent's coordinates, hence a rectangle from 0,0 with the
    // box's size and not the box's place on the screen.
    EXPECT_TRUE(QRect(QPoint(0, 0), shown->size())
                    .contains((land ? filter->landTrueBtn : filter->trueButton)->geometry()));
  }
}

}  // namespace
