/*
 * Drives the filter as the screen would, with panels, ticks, OK and Cancel, and checks the lists
 * that result. Both queues are held ones that run only when told to, so a test can stop between
 * pressing OK and the arrival of the result. The fixture supplies four events from two devices on
 * two days, chosen so that type, date and device each split them differently.
 */
#include "app/alarm/zq_alarm_events_filter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/alarm/zq_alarm_filter_test_support.h"

using namespace zq_alarm_filter_test;
using Filter = ZQAlarmEventsFilter;
using Events = ZQAlarmFilterModel::Events;

namespace {

// Each test starts with a fresh filter holding all four events, with no choices and no open panel.
class AlarmEventsFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cam = w.addDevice(1, 0, 2);
    nvr = w.addDevice(2, 1, 4);
    // The tests rely on how these events fall: motion9 answers to type row 0, input8 to row 2 and
    // other9 to row 4. Two lie on 8 March and two on 9 March, and only nvr8 belongs to the
    // recorder.
    motion9 = FilterWorld::event(cam, 5, filterUtc(2021, 3, 9));
    input8 = FilterWorld::event(cam, 9, filterUtc(2021, 3, 8));
    other9 = FilterWorld::event(cam, 11, filterUtc(2021, 3, 9, 13));
    nvr8 = FilterWorld::event(nvr, 352, filterUtc(2021, 3, 8), 1, "SDK2");
    all = {motion9, input8, other9, nvr8};
    filter.updateControllerList = [this] { ++reloads; };
    filter.setEvents(all);
  }
  // OK, and the search and its return to the main queue.
  void confirmAndRun() {
    // The order is fixed: the background run queues the task that the main run then executes.
    // Without the second run the result would never reach alarmFilterList.
    filter.confirm();
    background->runAll();
    main->runAll();
  }
  FilterWorld w;
  std::shared_ptr<HeldQueue> background = std::make_shared<HeldQueue>();
  std::shared_ptr<HeldQueue> main = std::make_shared<HeldQueue>();
  // Members are initialised in the order of declaration, so the filter must stay below the two
  // queues it is given.
  Filter filter{background, main};
  Device cam, nvr;
  Event motion9, input8, other9, nvr8;
  Events all;
  int reloads = 0;
};

TEST_F(AlarmEventsFilterTest, OtherAlarmsAloneAndChoicesOfTwoPanelsApplyTogether) {
  EXPECT_EQ(filter.alarmFilterList.snapshot(), all);
  ASSERT_TRUE(filter.openFilter(Filter::kAlarmTypePanel));
  EXPECT_EQ(filter.look(Filter::kAlarmTypePanel), Filter::Look::Selected);
  filter.tickAlarmType(ZQAlarmFilterModel::kOtherAlarmIndex, true);
  confirmAndRun();
  EXPECT_EQ(filter.alarmFilterList.snapshot(), Events{other9});
  EXPECT_EQ(filter.openPanel(), Filter::kNoPanel);

  // Type in one panel, a date in the next, one OK.
  filter.openFilter(Filter::kAlarmTypePanel);
  // Row 4 is still ticked from the first OK, because opening copied the applied choices. It has to
  // go, or the type part would let other9 through as well.
  filter.tickAlarmType(4, false);
  filter.tickAlarmType(0, true);
  filter.tickAlarmType(2, true);
  // Switching panels without OK must keep the type ticks. A fresh copy at this point would bring
  // row 4 back and lose rows 0 and 2.
  filter.openFilter(Filter::kDatePanel);
  EXPECT_EQ(filter.panelRows(Filter::kDatePanel),
            (std::vector<std::string>{"2021/03/09", "2021/03/08"}));
  filter.tickDate("2021/03/08", true);
  confirmAndRun();
  // Rows 0 and 2 admit motion9 and input8, and the date then removes motion9, which is of 9 March.
  EXPECT_EQ(filter.alarmFilterList.snapshot(), Events{input8});
  EXPECT_EQ(filter.alarmTypeFilterSelectedList.count(), 2);
  EXPECT_EQ(filter.timeAlarmFilterSelectedList.count(), 1);
  EXPECT_EQ(filter.alarmTypeFilterSelectedListCopy.count(), 0);
}

// Row 0 is applied first. Each round then swaps it for row 3 in the working copy and leaves
// without OK, once through Cancel and once through the panel's own button, so both ways must
// discard the edit.
TEST_F(AlarmEventsFilterTest, CancelKeepsTheAppliedSetAndReopeningShowsIt) {
  filter.openFilter(Filter::kAlarmTypePanel);
  filter.tickAlarmType(0, true);
  confirmAndRun();
  for (int way = 0; way < 2; ++way) {
    filter.openFilter(Filter::kAlarmTypePanel);
    filter.tickAlarmType(0, false);
    filter.tickAlarmType(3, true);
    // Cancel, or the open panel's own bar button.
    if (way == 0)
      filter.cancel();
    else
      EXPECT_FALSE(filter.openFilter(Filter::kAlarmTypePanel));
    EXPECT_EQ(filter.openPanel(), Filter::kNoPanel);
    EXPECT_EQ(filter.alarmFilterList.snapshot(), Events{motion9});
    filter.openFilter(Filter::kAlarmTypePanel);
    // The copy has been refilled from the applied list, so it holds row 0 alone and no trace of
    // row 3.
    const auto ticked = filter.alarmTypeFilterSelectedListCopy.snapshot();
    ASSERT_EQ(ticked.size(), 1u);
    EXPECT_EQ(ticked[0]->alarmSelectTpye, 0);
    filter.cancel();
  }
}

TEST_F(AlarmEventsFilterTest, TwoQuickOksRunTheSearchOnce) {
  filter.openFilter(Filter::kAlarmTypePanel);
  filter.tickAlarmType(0, true);
  filter.confirm();
  EXPECT_TRUE(filter.isFiltering());
  // The search is queued but has not run, so this call must queue nothing. The single task counted
  // on each queue proves it.
  filter.confirm();
  EXPECT_EQ(background->runAll(), 1u);
  EXPECT_EQ(main->runAll(), 1u);
  EXPECT_FALSE(filter.isFiltering());
  EXPECT_EQ(filter.alarmFilterList.snapshot(), Events{motion9});
  // Once it is over, OK runs again.
  filter.confirm();
  EXPECT_EQ(background->runAll(), 1u);
}

TEST_F(AlarmEventsFilterTest, SelectAllOfTypesAndDatesAndOneRowOffClearsIt) {
  filter.openFilter(Filter::kAlarmTypePanel);
  EXPECT_FALSE(filter.isSelectAllTicked());
  filter.selectAllButtonClick();
  EXPECT_TRUE(filter.isSelectAllTicked());
  EXPECT_EQ(filter.alarmTypeFilterSelectedListCopy.count(), 5);
  // Four of five rows are ticked now, so select-all reads as off. Ticking the row again makes it
  // five, and the next click therefore clears the list.
  filter.tickAlarmType(1, false);
  EXPECT_FALSE(filter.isSelectAllTicked());
  filter.tickAlarmType(1, true);
  filter.selectAllButtonClick();
  EXPECT_EQ(filter.alarmTypeFilterSelectedListCopy.count(), 0);
  filter.selectAllButtonClick();
  confirmAndRun();
  // With every type chosen, all four events pass, the recorder's included.
  EXPECT_EQ(filter.alarmFilterList.snapshot(), all);

  filter.openFilter(Filter::kDatePanel);
  filter.selectAllButtonClick();
  EXPECT_TRUE(filter.isSelectAllTicked());
  // Four events but two distinct days, so two date choices.
  EXPECT_EQ(filter.timeAlarmFilterSelectedListCopy.count(), 2);
}

TEST_F(AlarmEventsFilterTest, OpeningPrunesChoicesNoLongerOfferedAndTheLastDeleteForgetsAll) {
  filter.openFilter(Filter::kDatePanel);
  filter.tickDate("2021/03/08", true);
  filter.openFilter(Filter::kDevicePanel);
  filter.selectDevicelInfo(nvr, 4, 0);  // the whole recorder: its channels and itself
  // Four channels plus the recorder itself.
  EXPECT_EQ(filter.deviceAlarmFilterSelectedListCopy.count(), 5);
  confirmAndRun();
  // input8 is of the same day but comes from the camera, so the device choice removes it.
  EXPECT_EQ(filter.alarmFilterList.snapshot(), Events{nvr8});

  // The 8 March events go and the recorder's push is switched off.
  filter.setEvents({motion9, other9});
  // setEvents applies the old choices again. Neither remaining event is of 8 March or from the
  // recorder, and no match must give an empty list, not a return to all events.
  EXPECT_TRUE(filter.alarmFilterList.snapshot().empty());
  w.world.setPush(nvr, false);
  filter.openFilter(Filter::kDatePanel);
  EXPECT_EQ(filter.timeAlarmFilterSelectedList.count(), 0);
  EXPECT_EQ(filter.timeAlarmFilterSelectedListCopy.count(), 1) << "taken before the pruning";
  filter.openFilter(Filter::kDevicePanel);
  EXPECT_EQ(filter.deviceList, std::vector<Device>{cam});
  EXPECT_EQ(filter.deviceAlarmFilterSelectedList.count(), 0);
  filter.cancel();

  filter.openFilter(Filter::kAlarmTypePanel);
  filter.tickAlarmType(0, true);
  confirmAndRun();
  filter.openFilter(Filter::kAlarmTypePanel);
  filter.tickAlarmType(4, true);
  // Cancel leaves rows 0 and 4 in the working copy, so the zero count at the end shows that the
  // emptied event list clears the copies too, not just the applied choices.
  filter.cancel();
  filter.dataList.removeAllObjects();
  filter.setAlarmFilterViewStateiSDisable();
  for (auto bar : {Filter::kAlarmTypePanel, Filter::kDevicePanel, Filter::kDatePanel})
    EXPECT_EQ(filter.look(bar), Filter::Look::Disabled);
  EXPECT_EQ(filter.alarmTypeFilterSelectedList.count(), 0);
  EXPECT_EQ(filter.alarmTypeFilterSelectedListCopy.count(), 0);
}

TEST_F(AlarmEventsFilterTest, DeviceReportsEditTheDeviceWorkingCopy) {
  filter.openFilter(Filter::kDevicePanel);
  Filter::List &copy = filter.deviceAlarmFilterSelectedListCopy;
  Channel ch0 = w.channels.channelInfoByDeviceId(nvr->deviceId(), 0);
  filter.selectChannelInfo(ch0, true, 1);
  filter.selectChannelInfo(ch0, true, 1);  // already chosen: nothing
  // Partly ticked only removes a whole-device choice, and there is none yet, so the channel stays
  // as the one item.
  filter.selectDevicelInfo(nvr, 2, 1);
  EXPECT_EQ(copy.count(), 1);
  filter.selectDevicelInfo(nvr, 4, 1);  // the last channel ticked: the device joins
  EXPECT_EQ(copy.count(), 2);
  filter.selectDevicelInfo(nvr, 2, 1);  // partly again: the whole-device choice goes
  EXPECT_EQ(copy.count(), 1);
  // Nothing ticked with type 0 clears the device's channels too, which takes the last item away.
  filter.selectDevicelInfo(nvr, 1, 0);
  EXPECT_EQ(copy.count(), 0);
  auto r = std::make_shared<ZQInVmsDeviceInfoBean>();
  r->setVmsDeviceId(nvr->deviceId());
  filter.selectVmsDeviceInfoWithArray({r, r}, nvr, 3);
  // The second report replaces the first for the same platform, so one recorder is left instead of
  // three.
  filter.selectVmsDeviceInfoWithArray({r}, nvr, 3);
  filter.selectVmsDeviceInfoWithArray({r, r, r}, nvr, 2);  // not a recorder report
  EXPECT_EQ(filter.deviceAlarmFilterVmsInNvrSelectedListCopy.count(), 1);
}

TEST_F(AlarmEventsFilterTest, BarPicturesAndTheDeviceFilterOffOnAppearanceWithoutOfferedDevices) {
  EXPECT_EQ(Filter::barImages(Filter::kDevicePanel, Filter::Look::Disabled).icon, "camera_disable");
  EXPECT_EQ(Filter::barImages(Filter::kAlarmTypePanel, Filter::Look::Selected).icon,
            "event_selected");
  EXPECT_EQ(Filter::barImages(Filter::kDatePanel, Filter::Look::Normal).arrow, "arrow_normal");
  filter.openFilter(Filter::kDevicePanel);
  filter.selectDevicelInfo(cam, 4, 0);
  confirmAndRun();
  ASSERT_GT(filter.deviceAlarmFilterSelectedList.count(), 0);
  // OK has closed the panel, so there is nothing for the screen to close.
  EXPECT_FALSE(filter.screenWillAppear());
  EXPECT_GT(filter.deviceAlarmFilterSelectedList.count(), 0) << "devices still offered";
  w.world.setPush(cam, false);
  w.world.setPush(nvr, false);
  filter.screenWillAppear();
  EXPECT_EQ(filter.look(Filter::kDevicePanel), Filter::Look::Disabled);
  // Events are still there, so only the device button is disabled when no device is offered.
  EXPECT_EQ(filter.look(Filter::kAlarmTypePanel), Filter::Look::Normal);
  EXPECT_EQ(filter.deviceAlarmFilterSelectedList.count(), 0);
}

}  // namespace
