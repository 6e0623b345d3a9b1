// The alarm events list's state over fake services: lists and checks, the
// title and mark, edit mode, marking read, deleting with the picture
// folders, row heights, the timer, and the new-event notice's hold on a
// manual clock.
#include "app/alarm/zq_alarm_events_list_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include "app/alarm/zq_alarm_event_downloads.h"
#include "app/foundation/zq_alarm_pic_info.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"

namespace fs = std::filesystem;

namespace {

using Event = ZQAlarmEventsListModel::Event;
using Events = ZQAlarmEventsListModel::Events;

Event listEvent(const std::string &device, int channel, bool read, const std::string &folder) {
  auto e = std::make_shared<ZQAlarmEventBean>();
  e->deviceId = device;
  e->channelIndex = channel;
  e->read = read;
  if (!folder.empty()) {
    e->picInfo = std::make_shared<ZQAlarmPicInfo>();
    e->picInfo->fileName = folder;
  }
  return e;
}

class AlarmEventsListModel : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Paths::setAppHome(home.path());
    s.lastAlarmEvents = [this] { return engine; };
    s.removeFromEngine = [this](const Event &e) {
      engine.erase(std::find(engine.begin(), engine.end(), e));
    };
    s.updateAlarmEvent = [this](const Event &e) {
      updated.push_back(e);
      return updateOk;
    };
    s.updateAlarmEventList = [this](const Events &l) {
      updated.insert(updated.end(), l.begin(), l.end());
    };
    s.softDeleteAlarmEvent = [this](const Event &e) {
      softDeleted.push_back(e);
      return deleteOk;
    };
    s.softDeleteAlarmEventList = [this](const Events &l) {
      softDeleted.insert(softDeleted.end(), l.begin(), l.end());
    };
    s.post = [this](const std::string &n) { posts.push_back(n); };
    s.setAlarmTimer = [this](double t) { timers.push_back(t); };
    s.deleteFilePath = [](const std::string &n) { zqDeleteAlarmPicItem(n); };
  }
  // Five events, each with its picture folder on disk.
  void fiveWithFolders() {
    for (int i = 0; i < 5; ++i) {
      const std::string name = "ev" + std::to_string(i);
      engine.push_back(listEvent("d", 1, i % 2 == 1, name));
      zqalarm::creatFilePath(name);
    }
  }
  bool folderExists(const std::string &name) const {
    return fs::exists(zqalarm::alarmPicFolder() + "/" + name);
  }
  foundation_test::ScratchFolder home;
  ZQAlarmEventsListServices s;
  Events engine, updated, softDeleted;
  std::vector<std::string> posts;
  std::vector<double> timers;
  bool updateOk = true, deleteOk = true;
};

TEST_F(AlarmEventsListModel, ShowsTheEnginesListThroughTheFilterWithTitleAndMark) {
  engine = {listEvent("a", 1, false, ""), listEvent("b", 1, true, ""),
            listEvent("a", 2, false, "")};
  ZQAlarmEventsListModel m(s);
  m.loadAlarmEventsFormLastAlarmEvents();
  EXPECT_EQ(m.alarmFilterList(), engine);
  EXPECT_EQ(m.title(), "告警通知(2)");
  ASSERT_EQ(m.controlList().size(), 3u);
  EXPECT_FALSE(m.controlList()[0].isChecked);
  EXPECT_TRUE(m.controlList()[1].isChecked);  // read events start checked
  m.postAlarmMark();
  // A filter showing only the read event changes the count and the mark.
  m.applyFilter = [](const Events &all) { return Events{all[1]}; };
  m.reapplyFilter();
  EXPECT_EQ(m.title(), "告警通知(0)");
  m.postAlarmMark();
  EXPECT_EQ(posts, (std::vector<std::string>{"EVENT_HAS_NEW_ALARM", "EVENT_NO_NEW_ALARM"}));
  EXPECT_EQ(m.dataList().size(), 3u);
}

TEST_F(AlarmEventsListModel, EditModeStartsUncheckedAndSelectAllFollowsTheChecks) {
  engine = {listEvent("a", 1, true, ""), listEvent("a", 1, false, ""), listEvent("a", 1, true, "")};
  ZQAlarmEventsListModel m(s);
  m.loadAlarmEventsFormLastAlarmEvents();
  EXPECT_EQ(m.onEditButtonClick(true), ZQAlarmEventsListModel::EditChange::Entered);
  EXPECT_EQ(m.title(), "已选择(0)");
  EXPECT_FALSE(m.isAcceptClick());
  for (int r = 0; r < 3; ++r) m.setChecked(r, true);
  EXPECT_TRUE(m.isNeedHightLight());
  EXPECT_EQ(m.title(), "已选择(3)");
  m.setChecked(1, false);
  EXPECT_FALSE(m.isNeedHightLight());
  EXPECT_TRUE(m.isAcceptClick());
  EXPECT_EQ(m.onEditButtonClick(true), ZQAlarmEventsListModel::EditChange::Left);
  EXPECT_TRUE(m.controlList()[0].isChecked);  // back to the read marks
}

TEST_F(AlarmEventsListModel, EditOnAnEmptyListWarnsOnlyFromNormalMode) {
  ZQAlarmEventsListModel m(s);
  m.loadAlarmEventsFormLastAlarmEvents();
  bool warn = false;
  EXPECT_EQ(m.onEditButtonClick(true, &warn), ZQAlarmEventsListModel::EditChange::Refused);
  EXPECT_TRUE(warn);
  EXPECT_EQ(m.onEditButtonClick(false, &warn), ZQAlarmEventsListModel::EditChange::Refused);
  EXPECT_FALSE(warn);
  EXPECT_FALSE(m.isEdit());
}

TEST_F(AlarmEventsListModel, ATapMarksOnlyItsEventAndKeepsTheChecks) {
  engine = {listEvent("a", 1, false, ""), listEvent("a", 1, false, "")};
  ZQAlarmEventsListModel m(s);
  m.loadAlarmEventsFormLastAlarmEvents();
  m.onEditButtonClick(true);
  m.setChecked(0, true);
  m.readTappedRow(1);
  EXPECT_FALSE(engine[0]->read);
  EXPECT_TRUE(engine[1]->read);
  EXPECT_EQ(updated, Events{engine[1]});
  EXPECT_TRUE(m.controlList()[0].isChecked);
  EXPECT_FALSE(m.controlList()[1].isChecked);
  // A refused write keeps the mark in memory and says so.
  updateOk = false;
  EXPECT_FALSE(m.readAlarmEventWithIndex(0));
  EXPECT_TRUE(engine[0]->read);
}

TEST_F(AlarmEventsListModel, DeletingOneCheckedRowOfFiveRemovesOnlyItsFolder) {
  fiveWithFolders();
  const Events all = engine;
  ZQAlarmEventsListModel m(s);
  m.loadAlarmEventsFormLastAlarmEvents();
  m.onEditButtonClick(true);
  m.setChecked(2, true);
  m.removeAlarmEventList();
  EXPECT_EQ(softDeleted, Events{all[2]});
  EXPECT_EQ(m.alarmFilterList().size(), 4u);
  EXPECT_EQ(m.controlList().size(), 4u);
  EXPECT_EQ(engine.size(), 4u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(folderExists("ev" + std::to_string(i)), i != 2) << i;
  EXPECT_TRUE(fs::is_directory(zqalarm::alarmPicFolder()));
  EXPECT_FALSE(m.mustLeaveEditAfterDelete());
}

TEST_F(AlarmEventsListModel, APendingSingleDeleteKeepsItsEventAcrossAReload) {
  fiveWithFolders();
  const Events all = engine;
  ZQAlarmEventsListModel m(s);
  m.loadAlarmEventsFormLastAlarmEvents();
  m.beginDeleteAtRow(3);
  // A new event arrives first and the list reloads before the answer.
  engine.insert(engine.begin(), listEvent("d", 1, false, ""));
  m.loadAlarmEventsFormLastAlarmEvents();
  ASSERT_TRUE(m.confirmPendingDelete());
  EXPECT_EQ(softDeleted, Events{all[3]});
  EXPECT_FALSE(folderExists("ev3"));
  EXPECT_TRUE(folderExists("ev2"));
  EXPECT_EQ(m.alarmFilterList().size(), 5u);
  EXPECT_EQ(m.controlList().size(), 5u);
  EXPECT_FALSE(m.pendingDelete());
  // A refused delete changes nothing.
  deleteOk = false;
  m.beginDeleteAtRow(0);
  EXPECT_FALSE(m.confirmPendingDelete());
  EXPECT_EQ(m.alarmFilterList().size(), 5u);
}

TEST_F(AlarmEventsListModel, DeletingTheLastRowsAsksToLeaveEditMode) {
  engine = {listEvent("a", 1, false, ""), listEvent("a", 1, false, "")};
  ZQAlarmEventsListModel m(s);
  m.loadAlarmEventsFormLastAlarmEvents();
  m.onEditButtonClick(true);
  m.setAllControlCheckedWithStatus(true);
  m.removeAlarmEventList();
  EXPECT_TRUE(m.mustLeaveEditAfterDelete());
  bool warn = true;
  EXPECT_EQ(m.onEditButtonClick(false, &warn), ZQAlarmEventsListModel::EditChange::Refused);
  EXPECT_FALSE(warn);
  EXPECT_FALSE(m.isEdit());
}

TEST_F(AlarmEventsListModel, OnlyPlainNamesInsideThePictureFolderAreDeleted) {
  zqalarm::creatFilePath("keep");
  const std::string outside = home / "outside";
  fs::create_directories(outside);
  for (const char *bad : {"", ".", "..", "alarmPic", "../outside", "a/b", ".hidden"})
    EXPECT_FALSE(zqDeleteAlarmPicItem(bad)) << bad;
  EXPECT_TRUE(folderExists("keep"));
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(zqDeleteAlarmPicItem("keep"));
  EXPECT_FALSE(folderExists("keep"));
  EXPECT_TRUE(zqDeleteAlarmPicItem("never-there"));
}

TEST_F(AlarmEventsListModel, RowHeightsFollowTheDeviceKindAndEvent) {
  std::map<std::string, int32_t> kinds{{"rec", 1}, {"vms", 2}, {"cam", 0}};
  bool hide = false;
  s.deviceByDeviceId = [&](const std::string &id) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    d->setLocalDeviceInfo(std::make_shared<ZQLocalDeviceInfoBean>());
    d->setDVRType(kinds[id]);
    return d;
  };
  s.hidesLinkageButtons = [&](const ZQAlarmEventBean &) { return hide; };
  auto input = [](const std::string &dev, int type) {
    auto e = listEvent(dev, 0, false, "");
    e->sdkType = "VMSSDK";
    e->subType = 7;  // alarm input
    e->inputSwitchAlarmType = type;
    return e;
  };
  struct Case {
    Event event;
    bool hide;
    int height;
  };
  const Case cases[] = {
      {listEvent("rec", 0, false, ""), false, 120},
      {listEvent("rec", 2, false, ""), false, 135},
      {listEvent("cam", 0, false, ""), false, 135},
      {listEvent("cam", 1, false, ""), true, 120},
      {input("vms", 1), true, 135},
      {input("rec", 1), false, 135},
      {input("vms", 2), true, 120},
  };
  for (const Case &c : cases) {
    engine = {c.event};
    hide = c.hide;
    ZQAlarmEventsListModel m(s);
    m.loadAlarmEventsFormLastAlarmEvents();
    EXPECT_EQ(m.rowHeight(0), c.height) << c.event->deviceId << " " << c.event->channelIndex;
  }
}

TEST_F(AlarmEventsListModel, TheTimerPollsFasterWhileTheListIsShown) {
  ZQAlarmEventsListModel m(s);
  m.viewWillAppear();
  m.viewDidDisappear();
  EXPECT_EQ(timers, (std::vector<double>{60, 300}));
}

TEST(AlarmEventsLayout, InsetsFollowThePhoneKindAndOrientation) {
  struct Case {
    int w, h;
    bool land;
    ZQAlarmEventsLayout want;
  };
  const Case cases[] = {
      {1125, 2436, false, {88, 0, 0, 34, 83, 88, 12, 0}},
      {1125, 2436, true, {64, 44, 44, 21, 70, 64, 56, 44}},
      {2048, 2732, true, {64, 0, 0, 20, 69, 64, 12, 0}},
      {2048, 2732, false, {64, 0, 0, 20, 69, 64, 12, 0}},
      {750, 1334, false, {64, 0, 0, 0, 49, 64, 12, 0}},
  };
  for (const Case &c : cases) {
    const ZQAlarmEventsLayout l = zqAlarmEventsLayout(c.w, c.h, c.land);
    EXPECT_EQ(std::tie(l.navigationHeight, l.leftBarInset, l.rightSpace, l.bottomSpace,
                       l.tableBottom, l.remindTop, l.noticeLeft, l.noticeRight),
              std::tie(c.want.navigationHeight, c.want.leftBarInset, c.want.rightSpace,
                       c.want.bottomSpace, c.want.tableBottom, c.want.remindTop, c.want.noticeLeft,
                       c.want.noticeRight))
        << c.w << "x" << c.h << " " << c.land;
  }
}

class AlarmNewEventNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Clock::install(clock); }
  void TearDown() override {
    platform::mainQueue()->drain();
    platform::Clock::install(nullptr);
  }
  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
};

TEST_F(AlarmNewEventNoticeTest, NewsThreeSecondsAfterACloseShowsTenSecondsAfterIt) {
  ZQAlarmNewEventNotice n;
  n.showHasNewEventNotice();
  EXPECT_TRUE(n.visible());
  n.hiddenHasNewEventNotice();
  platform::mainQueue()->advanceClock(*clock, 3);
  n.showHasNewEventNotice();
  EXPECT_FALSE(n.visible());
  EXPECT_TRUE(n.delayedShowNewEventNotice());
  platform::mainQueue()->advanceClock(*clock, 6.9);
  EXPECT_FALSE(n.visible());
  platform::mainQueue()->advanceClock(*clock, 0.2);
  EXPECT_TRUE(n.visible());
  EXPECT_FALSE(n.delayedShowNewEventNotice());
}

TEST_F(AlarmNewEventNoticeTest, NewsInEditModeWaitsForItsEnd) {
  bool editing = true;
  ZQAlarmNewEventNotice n;
  n.isEditing = [&] { return editing; };
  n.showHasNewEventNotice();
  EXPECT_FALSE(n.visible());
  EXPECT_TRUE(n.hiddenNoticeOnEdit());
  editing = false;
  n.editModeChanged(false);
  EXPECT_TRUE(n.visible());
  // A visible notice entering edit mode goes and comes back.
  n.editModeChanged(true);
  EXPECT_FALSE(n.visible());
  n.editModeChanged(false);
  EXPECT_TRUE(n.visible());
}

TEST_F(AlarmNewEventNoticeTest, AHoldWithoutNewsShowsNothingAndAGoneNoticeIsSafe) {
  {
    ZQAlarmNewEventNotice n;
    n.hiddenHasNewEventNotice();
    platform::mainQueue()->advanceClock(*clock, 11);
    EXPECT_FALSE(n.visible());
    EXPECT_TRUE(n.needShowNewEventNotice());
    n.hiddenHasNewEventNotice();
  }
  platform::mainQueue()->advanceClock(*clock, 11);
}

}  // namespace
