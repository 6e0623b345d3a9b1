/*
 * Drives the alarm filter's widgets by direct calls and clicks, then reads the outcome from the
 * widgets, from the filter's lists or from what recording delegates wrote down. The drop-down list
 * and the device chooser are tested alone against such delegates, the panel against a real filter.
 * That filter's work goes to held queues, which a test empties by hand, background before main.
 * The fixtures share a `FilterWorld` that supplies devices, channels and events, and screen
 * settings are undone after each test.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/alarm/screens/zq_alarm_filter_device_view_controller.h"
#include "app/alarm/screens/zq_alarm_filter_panel_view.h"
#include "app/alarm/screens/zq_alarm_filter_table_view.h"
#include "app/alarm/zq_alarm_filter_test_support.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/screen_metrics.h"

using namespace zq_alarm_filter_test;
using platform::ui::Orientation;
using platform::ui::ScreenMetrics;

namespace {

// The rows' reports, as the events screen receives them.
struct FilterRowReports : ZQFilterDataTableViewDelegate {
  std::vector<std::pair<int, bool>> reports;
  void getCellInfo(ZQAlarmFilterTableViewCell *cell) override {
    // The check is read during the call, so a pair shows whether the flip came before the report.
    reports.emplace_back(cell->indexPath.row, cell->selectButton->isChecked());
  }
};

struct ChooserReports : ZQAlarmFilterDeviceDelegate {
  // One list for the three kinds of call, so that a test can also compare their order.
  std::vector<std::string> calls;
  void selectChannelInfo(const Channel &c, bool ticked, int64_t type) override {
    calls.push_back("channel " + std::to_string(c->channelDetailInfo()->channelIndex()) + " " +
                    (ticked ? "on" : "off") + " " + std::to_string(type));
  }
  void selectDevicelInfo(const Device &, uint64_t state, int64_t type) override {
    calls.push_back("device " + std::to_string(state) + " " + std::to_string(type));
  }
  void selectVmsDeviceInfoWithArray(const std::vector<std::shared_ptr<ZQInVmsDeviceInfoBean>> &r,
                                    const Device &, int64_t type) override {
    calls.push_back("recorders " + std::to_string(r.size()) + " " + std::to_string(type));
  }
};

class AlarmFilterScreens : public ::testing::Test {
 protected:
  // The mode and orientation are static state of `ScreenMetrics`; left set, they would change the
  // margins in later tests.
  void TearDown() override {
    ScreenMetrics::clearModePixelSize();
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
  }
  FilterWorld w;
};

// The cast to the base is needed because the list's own two-argument `cellForRowAtIndexPath` hides
// the one that takes just an index path. The result is null when there is no such cell, hence the
// ASSERT before the first use.
ZQAlarmFilterTableViewCell *filterRow(ZQAlarmFilterTableView &list, int row) {
  return dynamic_cast<ZQAlarmFilterTableViewCell *>(
      static_cast<platform::ui::TableView &>(list).cellForRowAtIndexPath({0, row}));
}

TEST_F(AlarmFilterScreens, DropDownChecksFollowTheChosenItemsAndTapsReportOnce) {
  QWidget host;
  host.resize(375, 400);
  ZQAlarmEventsFilter::List chosen;
  // Type items match by row index, so this one ticks row 4 and no other.
  chosen.addObject(ZQAlarmFilterSelectInfo::alarmType(4));
  auto *list = new ZQAlarmFilterTableView(&host);
  list->setGeometry(0, 0, 375, 220);
  list->dateArray = ZQAlarmFilterModel::alarmTypeRowTexts();
  list->electedArray = &chosen;
  host.show();
  list->reloadData();
  ASSERT_TRUE(filterRow(*list, 4));
  EXPECT_EQ(filterRow(*list, 4)->alarmTypeLable->text(), "其他告警");
  EXPECT_TRUE(filterRow(*list, 4)->selectButton->isChecked());
  EXPECT_FALSE(filterRow(*list, 0)->selectButton->isChecked());
  EXPECT_EQ(filterRow(*list, 3)->alarmSelectTpye, 3);

  // Without a receiver a tap only flips the check.
  list->selectRowAtIndexPath({0, 1});
  EXPECT_TRUE(filterRow(*list, 1)->selectButton->isChecked());
  FilterRowReports reports;
  list->sortDelegate = &reports;
  list->selectRowAtIndexPath({0, 4});
  filterRow(*list, 2)->selectButton->click();
  // Row 4 was ticked by the refill, so the tap turns it off; row 2 was clear, so the click turns
  // it on. One pair for each action shows that neither path reports twice.
  EXPECT_EQ(reports.reports, (std::vector<std::pair<int, bool>>{{4, false}, {2, true}}));

  // Dates: a chosen date is checked on the whole text after a refill.
  chosen.resetObjectsFromArray({ZQAlarmFilterSelectInfo::date("2021/03/08")});
  // Any value but 0 marks a list of texts. The chosen date is second in `dateArray`, so row 1 must
  // be ticked, and the earlier taps, which were not stored in `chosen`, must be gone.
  list->tableViewTpye = 2;
  list->dateArray = {"2021/03/09", "2021/03/08"};
  list->reloadData();
  EXPECT_FALSE(filterRow(*list, 0)->selectButton->isChecked());
  EXPECT_TRUE(filterRow(*list, 1)->selectButton->isChecked());
  EXPECT_EQ(list->numberOfRowsInSection(list, 0), 2);
}

TEST_F(AlarmFilterScreens, RowMarginsByOrientationAndScreen) {
  struct Case {
    Orientation o;
    std::optional<QSize> mode;
    // No value means that the row keeps the margins it has.
    std::optional<std::pair<int, int>> margins;
  } cases[] = {
      {Orientation::Portrait, QSize(1170, 2532), std::make_pair(30, 15)},
      {Orientation::PortraitUpsideDown, QSize(2048, 2732), std::make_pair(30, 15)},
      {Orientation::LandscapeLeft, QSize(1170, 2532), std::make_pair(74, 59)},
      {Orientation::LandscapeRight, QSize(1125, 2436), std::make_pair(74, 59)},
      {Orientation::LandscapeRight, QSize(2048, 2732), std::make_pair(30, 15)},
      {Orientation::LandscapeLeft, std::nullopt, std::make_pair(30, 15)},
      {Orientation::Unknown, QSize(1170, 2532), std::nullopt},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ZQAlarmFilterTableViewCell::marginsFor(c.o, c.mode), c.margins)
        << static_cast<int>(c.o);
  // The row applies them when it lays out.
  ScreenMetrics::setModePixelSize(QSize(1170, 2532));
  ScreenMetrics::setStatusBarOrientation(Orientation::LandscapeLeft);
  ZQAlarmFilterTableViewCell cell;
  cell.resize(812, 44);
  cell.layoutSubviews();
  EXPECT_EQ(cell.alarmTypeLable->x(), 74);
  // `QRect::right()` is x plus width less 1, so 1 is added to get the edge: the button starts at
  // 812 - 59 - 44 = 709 and ends at 753.
  EXPECT_EQ(cell.selectButton->geometry().right() + 1, 812 - 59);
}

class AlarmFilterChooser : public AlarmFilterScreens {
 protected:
  // A four-channel camera with its push on, offered by the filter.
  void SetUp() override {
    cam = w.addDevice(1, 1, 0);
    // Static, so that the address given to the camera stays valid after SetUp returns.
    static int handle = 0;
    cam->setUserId1(&handle);
    for (int i = 1; i <= 4; ++i) w.addChannel(cam, i)->setPermission(-1);
    // The result is dropped: the call is made to refresh the offered devices that the chooser's
    // tree is built from, so it must follow the changes to the camera.
    ZQAlarmFilterModel::getOpenAlarmSwitchDevice();
  }
  // Builds a new chooser, replacing an earlier one, so references from a former call become
  // invalid. The delegate and both lists are set before the view loads.
  ZQAlarmFilterDeviceViewController &chooser() {
    screen = std::make_unique<ZQAlarmFilterDeviceViewController>();
    screen->resize(375, 290);
    screen->delegate = &reports;
    screen->electedArray = &elected;
    screen->vmsInNvrelectedArray = &recorders;
    screen->loadViewIfNeeded();
    screen->show();
    return *screen;
  }
  RATableViewCell *treeRow(int row) {
    return dynamic_cast<RATableViewCell *>(screen->treeView()->cellForRowAtIndexPath({0, row}));
  }
  Device cam;
  ChooserReports reports;
  ZQAlarmEventsFilter::List elected, recorders;
  // Declared last so that it is destroyed first: it holds plain pointers to `reports`, `elected`
  // and `recorders`.
  std::unique_ptr<ZQAlarmFilterDeviceViewController> screen;
};

// Follows the device's state through the ticks: 2 while one to three of the four channels are on,
// 4 with the fourth, 1 after the device's own box clears them, 4 again when it sets them. The last
// number of a report is 1 when a channel row was used and 0 for the device row.
TEST_F(AlarmFilterChooser, TicksTurnIntoDelegateCalls) {
  ZQAlarmFilterDeviceViewController &c = chooser();
  ASSERT_EQ(c.getTreeRootDatas().size(), 1u);
  EXPECT_FALSE(c.isALlDeviceBeSelect());
  c.treeView()->selectRowAtIndexPath({0, 0});  // expands the camera
  // The camera's row plus its four channels; the channels are rows 1 to 4 from here on.
  ASSERT_EQ(c.shownRows().size(), 5u);
  treeRow(1)->selectBtn->click();
  EXPECT_EQ(reports.calls, (std::vector<std::string>{"channel 1 on 1", "device 2 1"}));
  // A tap on the row's text acts as its check box.
  reports.calls.clear();
  c.treeView()->selectRowAtIndexPath({0, 2});
  treeRow(3)->selectBtn->click();
  treeRow(4)->selectBtn->click();
  EXPECT_EQ(reports.calls,
            (std::vector<std::string>{"channel 2 on 1", "device 2 1", "channel 3 on 1",
                                      "device 2 1", "channel 4 on 1", "device 4 1"}));
  EXPECT_TRUE(c.isALlDeviceBeSelect());
  reports.calls.clear();
  treeRow(0)->selectBtn->click();
  // The device's box gives a single report, without one for each channel.
  EXPECT_EQ(reports.calls, (std::vector<std::string>{"device 1 0"}));
  reports.calls.clear();
  treeRow(0)->selectBtn->click();
  EXPECT_EQ(reports.calls, (std::vector<std::string>{"device 4 0"}));
}

TEST_F(AlarmFilterChooser, ATreeWithNoOfferedDeviceIsNotAllSelected) {
  w.world.setPush(cam, false);
  // SetUp has already offered the camera, so the offered devices must be worked out again after
  // its push goes off.
  ZQAlarmFilterModel::getOpenAlarmSwitchDevice();
  EXPECT_TRUE(chooser().getTreeRootDatas().empty());
  // With no device to find unticked, a plain loop over the tree would answer true; the empty tree
  // has to count as not selected.
  EXPECT_FALSE(screen->isALlDeviceBeSelect());
}

// The room of 586 is 812 - 138 - 88. A panel whose rows fit gets their height; otherwise it gets
// 812 - 150 - 50 = 612.
TEST_F(AlarmFilterScreens, PanelHeightsByRoom) {
  using F = ZQAlarmEventsFilter;
  // Host 812 high, panel top 150: 50 above the bottom is 612.
  EXPECT_EQ(ZQAlarmFilterPanelView::panelHeight(F::kAlarmTypePanel, 586, 0, 150, 812), 220);
  EXPECT_EQ(ZQAlarmFilterPanelView::panelHeight(F::kAlarmTypePanel, 200, 0, 150, 812), 612);
  // Three rows of 44. Fourteen would need 616, more than the room of 586, so the next case falls
  // back to 612.
  EXPECT_EQ(ZQAlarmFilterPanelView::panelHeight(F::kDatePanel, 586, 3, 150, 812), 132);
  EXPECT_EQ(ZQAlarmFilterPanelView::panelHeight(F::kDatePanel, 586, 14, 150, 812), 612);
  // 290 is the least height, five rows of 58, so four devices still get it; six need 348, and
  // twelve would need 696 and exceed the room. In the last case even 290 does not fit into 280.
  EXPECT_EQ(ZQAlarmFilterPanelView::panelHeight(F::kDevicePanel, 586, 4, 150, 812), 290);
  EXPECT_EQ(ZQAlarmFilterPanelView::panelHeight(F::kDevicePanel, 586, 6, 150, 812), 348);
  EXPECT_EQ(ZQAlarmFilterPanelView::panelHeight(F::kDevicePanel, 586, 12, 150, 812), 612);
  EXPECT_EQ(ZQAlarmFilterPanelView::panelHeight(F::kDevicePanel, 280, 2, 150, 812), 612);
}

TEST_F(AlarmFilterScreens, PanelTicksAndOkFilterTheListAndCancelLeavesIt) {
  Device cam = w.addDevice(1, 0);
  auto background = std::make_shared<HeldQueue>();
  auto main = std::make_shared<HeldQueue>();
  ZQAlarmEventsFilter filter(background, main);
  Event motion = FilterWorld::event(cam, 5);
  Event other = FilterWorld::event(cam, 11);
  filter.setEvents({motion, other});
  QWidget host;
  host.resize(375, 812);
  // Declared after `host`, so it is destroyed first and leaves its parent; the other way round the
  // host would delete an object on the stack.
  ZQAlarmFilterPanelView panel(filter, &host);
  panel.setArea(150, 88);
  host.show();
  int applied = 0, looks = 0;
  QObject::connect(&panel, &ZQAlarmFilterPanelView::filterApplied, [&] { ++applied; });
  QObject::connect(&panel, &ZQAlarmFilterPanelView::barLooksChanged, [&] { ++looks; });

  panel.barButtonClicked(ZQAlarmEventsFilter::kAlarmTypePanel);
  ASSERT_TRUE(panel.alarmTpyeFilterTableView);
  EXPECT_TRUE(panel.isVisible());
  // The overlay reaches from the bar's bottom to the host's: 812 - 150 = 662. Inside it the
  // select-all row takes 44 and the list 220, which puts the buttons at 264.
  EXPECT_EQ(panel.geometry(), QRect(0, 150, 375, 662));
  EXPECT_EQ(panel.alarmTpyeFilterTableView->geometry(), QRect(0, 44, 375, 220));
  EXPECT_EQ(panel.alarmFiltersureBtn->geometry().top(), 264);
  EXPECT_EQ(filter.look(ZQAlarmEventsFilter::kAlarmTypePanel), ZQAlarmEventsFilter::Look::Selected);
  filterRow(*panel.alarmTpyeFilterTableView, 4)->selectButton->click();
  // One type of five is ticked, so select-all stays clear.
  EXPECT_FALSE(panel.allSelectButton->isChecked());
  panel.alarmFiltersureBtn->click();
  panel.alarmFiltersureBtn->click();  // the second waits on the first
  // A count of 1 shows that the second click queued no search of its own.
  EXPECT_EQ(background->runAll(), 1u);
  main->runAll();
  EXPECT_EQ(applied, 1);
  EXPECT_FALSE(panel.isVisible());
  // Row 4 takes in the event made with 11 but not the one made with 5.
  EXPECT_EQ(filter.alarmFilterList.snapshot(), (ZQAlarmFilterModel::Events{other}));

  // Switching panels drops the one left; coming back makes a new one.
  panel.barButtonClicked(ZQAlarmEventsFilter::kAlarmTypePanel);
  panel.barButtonClicked(ZQAlarmEventsFilter::kDatePanel);
  // Must be null right after the switch, with no turn of the event loop in between.
  EXPECT_FALSE(panel.alarmTpyeFilterTableView);
  ASSERT_TRUE(panel.timeTpyeFilterTableView);
  // Both events were made with the same default time, so they give one date row.
  EXPECT_EQ(panel.timeTpyeFilterTableView->dateArray.size(), 1u);
  panel.barButtonClicked(ZQAlarmEventsFilter::kAlarmTypePanel);
  ASSERT_TRUE(panel.alarmTpyeFilterTableView);
  EXPECT_TRUE(panel.alarmTpyeFilterTableView->isVisible());
  // Closes the filter first: a click on the bar button of an open filter would close it instead of
  // opening it.
  panel.cancel();

  // Select-all, then Cancel: the applied set stays.
  panel.barButtonClicked(ZQAlarmEventsFilter::kAlarmTypePanel);
  panel.allSelectButton->click();
  EXPECT_TRUE(panel.allSelectButton->isChecked());
  panel.alarmFilterCancelBtn->click();
  EXPECT_FALSE(panel.isVisible());
  // The one type applied by the earlier OK; the ticks of select-all were dropped with the Cancel.
  EXPECT_EQ(filter.alarmTypeFilterSelectedList.count(), 1);
  EXPECT_GT(looks, 2);
}

// Runs the panel, the device tree and the filter together. The second device has its push off, so
// it is not offered, and its event must go even though everything in the tree is ticked.
TEST_F(AlarmFilterChooser, PanelSelectAllTicksTheTreeAndOkKeepsTheOfferedDevicesEvents) {
  Device off = w.addDevice(2, 0, 1);
  w.world.setPush(off, false);
  auto background = std::make_shared<HeldQueue>();
  auto main = std::make_shared<HeldQueue>();
  ZQAlarmEventsFilter filter(background, main);
  Event mine = FilterWorld::event(cam, 5, filterUtc(2021, 3, 9), 2);
  Event other = FilterWorld::event(off, 5);
  filter.setEvents({mine, other});
  QWidget host;
  host.resize(375, 812);
  ZQAlarmFilterPanelView panel(filter, &host);
  panel.setArea(152, 88);
  host.show();
  panel.barButtonClicked(ZQAlarmEventsFilter::kDevicePanel);
  ASSERT_TRUE(panel.deviceTpyeFilterTableView);
  // One device, yet the least height of 290 applies.
  EXPECT_EQ(panel.deviceTpyeFilterTableView->geometry().height(), 290);
  EXPECT_EQ(panel.deviceTpyeFilterTableView->getTreeRootDatas().size(), 1u);
  panel.allSelectButton->click();
  EXPECT_TRUE(panel.allSelectButton->isChecked());
  EXPECT_TRUE(panel.deviceTpyeFilterTableView->isALlDeviceBeSelect());
  // Read before OK, so this is the working copy and not the applied set.
  EXPECT_EQ(filter.deviceAlarmFilterSelectedListCopy.count(), 5);  // the camera and its 4
  panel.alarmFiltersureBtn->click();
  background->runAll();
  main->runAll();
  EXPECT_EQ(filter.alarmFilterList.snapshot(), ZQAlarmFilterModel::Events{mine});
}

}  // namespace
