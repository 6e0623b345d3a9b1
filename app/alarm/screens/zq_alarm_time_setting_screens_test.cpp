// The alarm time settings screen offscreen, read back from its widgets: the
// rows of each tab and what their taps do, the pickers' refusals, the zone
// warning (when it shows, its tick, the switch posting only the zone) and
// the cloud save.
#include <gtest/gtest.h>

#include <QMessageBox>

#include "app/alarm/screens/alarm_screens.h"
#include "app/alarm/screens/zq_alarm_time_setting_view_controller.h"
#include "app/alarm/zq_alarm_settings_test_support.h"
#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"
#include "platform/ui/main_queue_driver.h"

using namespace alarm_settings_test;

namespace {

using Screen = ZQAlarmTimeSettingViewController;

std::shared_ptr<ZQChannelInfoBean> zqTimeScreenChannel(int index) {
  auto c = std::make_shared<ZQChannelInfoBean>();
  auto d = std::make_shared<ZQChannelDetailInfoBean>();
  d->setChannelIndex(index);
  d->setChannelName("Ch" + std::to_string(index));
  c->setChannelDetailInfo(d);
  return c;
}

class AlarmTimeSettingScreenTest : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    registerKitScreens();
    registerAlarmScreens();
    platform::ui::Animations::setInstant(true);
    ZQAlarmTimeSettingServices s;
    s.channelInfoListByDeviceId = [this](const std::string &) { return channels; };
    s.storage = [this]() -> ZQAppStorage & { return store; };
    s.phoneOffsetSeconds = [this] { return phoneOffset; };
    s.networkStatus = [] { return int64_t{1}; };
    s.post = [this](const ZQAlarmCloudSettingFields &f, std::function<void(bool)> done) {
      posts.push_back(f);
      done(true);
    };
    s.runInBackground = [](ZQAlarmTimeSettingServices::Task t) { t(); };
    Screen::services() = s;
    channels = {zqTimeScreenChannel(1), zqTimeScreenChannel(2)};
    nav = new ZQBaseNavigationController;
    nav->resize(390, 844);
    nav->pushViewController(new ZQStubViewController("root"), false);
    nav->show();
  }
  void TearDown() override {
    delete nav;
    Screen::services() = ZQAlarmTimeSettingServices{};
    platform::mainQueue()->drain();
    BaseScreensTest::TearDown();
  }
  Screen *open(const Device &device, bool local, bool first,
               std::shared_ptr<ZQAlarmSettingInfoBean> record = nullptr) {
    auto *screen = dynamic_cast<Screen *>(ZQOpen(ZQAlarmTimeSettingInput{
        "车库", device, local ? ZQAlarmTimeSettingSource::Local : ZQAlarmTimeSettingSource::Cloud,
        first, record}));
    EXPECT_TRUE(screen);
    nav->pushViewController(screen, false);
    platform::ui::pumpFor(0.02);
    return screen;
  }
  static std::shared_ptr<ZQAlarmSettingInfoBean> record() {
    auto r = std::make_shared<ZQAlarmSettingInfoBean>();
    r->alarmTypeSet = "1;0";
    r->alarmChannelSet = "0;2";
    r->timeZone = "+480";
    r->timeSlot = "08:00,12:00;13:30,18:00";
    r->week = "1;3";
    return r;
  }
  template <class Cell>
  static Cell *cell(Screen *s, int section, int row) {
    return dynamic_cast<Cell *>(s->tableView->cellForRowAtIndexPath({section, row}));
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  bool warningShown(Screen *s) { return s->warnningView()->isVisibleTo(s); }

  ZQAlarmTimeSettingServices::Channels channels;
  int64_t phoneOffset = 28800;
  std::vector<ZQAlarmCloudSettingFields> posts;
  ZQBaseNavigationController *nav = nullptr;
};

TEST_F(AlarmTimeSettingScreenTest, SourceRowsShowTheirKindsAndTheirChecksReport) {
  auto device = cloudDevice(3, "车库");
  auto *s = open(device, false, false, record());
  EXPECT_EQ(s->titleLable->text(), "车库");
  ASSERT_EQ(s->tableView->numberOfRowsInSection(0), 4);
  auto *all = cell<ZQAlarmSettingChannelCell>(s, 0, 0);
  auto *dev = cell<ZQAlarmSettingChannelCell>(s, 0, 1);
  auto *ch2 = cell<ZQAlarmSettingChannelCell>(s, 0, 3);
  ASSERT_TRUE(all && dev && ch2);
  EXPECT_EQ(all->getCellType(), 0u);
  EXPECT_EQ(all->deviceName->text(), "全选");
  EXPECT_FALSE(all->deviceIcon->isVisibleTo(all));
  EXPECT_EQ(dev->getCellType(), 1u);
  EXPECT_EQ(dev->deviceIcon->property("image").toString(), "云设备");
  EXPECT_EQ(ch2->getCellType(), 2u);
  EXPECT_EQ(ch2->deviceName->text(), "Ch2");
  EXPECT_EQ(ch2->deviceIcon->property("image").toString(), "通道");
  EXPECT_EQ(ch2->deviceIconHeight, 30);
  EXPECT_EQ(dev->selectIcon->property("image").toString(), "checked_selected");
  EXPECT_EQ(all->selectIcon->property("image").toString(), "勾选框");

  // Checking channel 1 completes the set: "全选" follows.
  cell<ZQAlarmSettingChannelCell>(s, 0, 2)->selectIcon->click();
  EXPECT_EQ(cell<ZQAlarmSettingChannelCell>(s, 0, 0)->selectIcon->property("image").toString(),
            "checked_selected");
  cell<ZQAlarmSettingChannelCell>(s, 0, 0)->selectIcon->click();
  EXPECT_TRUE(s->model()->channelData.empty());
  EXPECT_EQ(cell<ZQAlarmSettingChannelCell>(s, 0, 3)->selectIcon->property("image").toString(),
            "勾选框");
  s->saveButton->click();
  EXPECT_EQ(toasts(), std::vector<std::string>{"请至少选择一个告警通道"});
  EXPECT_TRUE(posts.empty());

  // A device added without registration and a LAN device show their own
  // pictures.
  auto quick = cloudDevice(4, "x");
  quick->cloudDeviceInfo()->isFastAddDevice = true;
  dev->setData(quick, false);
  EXPECT_EQ(dev->deviceIcon->property("image").toString(), "免注册添加设备");
  dev->setData(lanDevice(5, "门口"), false);
  EXPECT_EQ(dev->deviceIcon->property("image").toString(), "本地设备");
}

TEST_F(AlarmTimeSettingScreenTest, TimeAndTypeRowsReadBackAndReport) {
  auto *s = open(cloudDevice(3, "车库"), false, false, record());
  s->timePushWithSender();
  EXPECT_EQ(s->type, 1);
  ASSERT_EQ(s->tableView->numberOfSections(), 4);
  EXPECT_EQ(cell<TimeZoneTableViewCell>(s, 0, 0)->time->text(), "UTC+08:00");
  auto *header = cell<TimeZoneTableViewCell>(s, 1, 0);
  ASSERT_TRUE(header);
  EXPECT_TRUE(header->alarmDelete->isVisibleTo(header));
  EXPECT_EQ(header->alarmDelete->property("image").toString(), "alarm_delete");
  EXPECT_EQ(cell<TimeZoneTableViewCell>(s, 1, 1)->time->text(), "08:00");
  EXPECT_EQ(cell<TimeZoneTableViewCell>(s, 2, 2)->time->text(), "18:00");
  EXPECT_EQ(cell<TimeZoneTableViewCell>(s, 2, 2)->titleConstraints, 27);
  // Wednesday (row 2) is checked by "3"; Tuesday is not.
  auto *wed = cell<TimeZoneTableViewCell>(s, 3, 2);
  ASSERT_TRUE(wed);
  EXPECT_EQ(wed->title->text(), "周三");
  EXPECT_TRUE(wed->selectState);
  EXPECT_EQ(cell<TimeZoneTableViewCell>(s, 3, 1)->alarmDelete->property("image").toString(),
            "choose_two_1@2x");
  cell<TimeZoneTableViewCell>(s, 3, 1)->alarmDelete->click();
  EXPECT_EQ(s->model()->weekdays, (std::vector<std::string>{"1", "3", "2"}));
  EXPECT_EQ(cell<TimeZoneTableViewCell>(s, 3, 1)->alarmDelete->property("image").toString(),
            "checked_selected");
  // Two windows: the add bar is greyed.
  ASSERT_TRUE(s->settingView);
  EXPECT_FALSE(s->settingView->addButton->isEnabled());

  // The delete button asks first; "删除" drops the window, and the add bar
  // comes back.
  header->alarmDelete->click();
  ASSERT_TRUE(s->deleteAlert);
  s->deleteAlert->findChild<QAbstractButton *>("deleteButton")->click();
  EXPECT_EQ(s->model()->windows, (std::vector<ZQAlarmTimeWindow>{{"2", "13:30", "18:00"}}));
  EXPECT_EQ(s->tableView->numberOfSections(), 3);
  EXPECT_FALSE(cell<TimeZoneTableViewCell>(s, 1, 0)->alarmDelete->isVisibleTo(s));
  ASSERT_TRUE(s->settingView);
  EXPECT_TRUE(s->settingView->addButton->isEnabled());

  s->typePushWithSender();
  ASSERT_EQ(s->tableView->numberOfRowsInSection(0), 5);
  auto *other = cell<PushTypeCell>(s, 0, 4);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->alarmType->text(), "其他告警");
  EXPECT_TRUE(other->swtichStatus->isOn());
  other->swtichStatus->click();
  EXPECT_FALSE(s->model()->typeData.at("0"));
  EXPECT_FALSE(cell<PushTypeCell>(s, 0, 4)->swtichStatus->isOn());
}

TEST_F(AlarmTimeSettingScreenTest, PickersRefuseUnreasonableTimesWithTheWarning) {
  auto r = record();
  r->timeSlot = "08:00,12:00";
  auto *s = open(cloudDevice(3, "车库"), false, false, r);
  s->timePushWithSender();
  s->didSelectRowAtIndexPath(s->tableView, {1, 2});  // the end
  ASSERT_TRUE(s->timePickerView()->isVisibleTo(s));
  EXPECT_EQ(s->timePickerView()->title->text(), "结束时间");
  s->timePickerView()->confirmBlock("08:00");  // equal to the start
  EXPECT_FALSE(s->timePickerView()->isVisibleTo(s));
  EXPECT_EQ(toasts(), std::vector<std::string>{"时间设置不合理，请重新设置"});
  s->didSelectRowAtIndexPath(s->tableView, {1, 2});
  s->timePickerView()->confirmBlock("13:00");
  EXPECT_EQ(cell<TimeZoneTableViewCell>(s, 1, 2)->time->text(), "13:00");

  s->settingView->addButton->click();
  ASSERT_TRUE(s->doubleTimePickerView()->isVisibleTo(s));
  s->doubleTimePickerView()->confirmBlock("12:00", "14:00");  // overlaps
  EXPECT_EQ(toasts().size(), 2u);
  s->settingView->addButton->click();
  s->doubleTimePickerView()->confirmBlock("06:00", "08:00");  // before: window 1
  EXPECT_EQ(s->model()->windows,
            (std::vector<ZQAlarmTimeWindow>{{"1", "06:00", "08:00"}, {"2", "08:00", "13:00"}}));
  EXPECT_EQ(cell<TimeZoneTableViewCell>(s, 1, 1)->time->text(), "06:00");
  EXPECT_FALSE(s->settingView->addButton->isEnabled());
}

TEST_F(AlarmTimeSettingScreenTest, TheZoneWarningShowsRemembersAndSwitchesOnlyTheZone) {
  auto device = cloudDevice(3, "车库");
  auto *s = open(device, false, false, record());
  s->timePushWithSender();
  EXPECT_FALSE(warningShown(s));  // same zone

  phoneOffset = 3600;
  platform::NotificationCenter::defaultCenter().post(Screen::kDidBecomeActiveNotification);
  platform::mainQueue()->drain();
  ASSERT_TRUE(warningShown(s));
  ZQSectionWarnningView *card = s->warnningView();
  EXPECT_TRUE(card->warnningText->text().contains("UTC+01:00"));
  EXPECT_FALSE(card->noWarnning);
  card->noWarnningButton->click();
  card->noWarnningButton->click();
  EXPECT_FALSE(card->noWarnning);
  EXPECT_EQ(card->noWarnningButton->property("image").toString(), "warnning_select_two_1");
  // Ticked and cancelled: not again for this phone zone.
  card->noWarnningButton->click();
  card->cancel->click();
  EXPECT_FALSE(warningShown(s));
  s->channelPushWithSender();
  s->timePushWithSender();
  EXPECT_FALSE(warningShown(s));

  phoneOffset = -12600;
  s->channelPushWithSender();
  s->timePushWithSender();
  ASSERT_TRUE(warningShown(s));
  card->confirm->click();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0], (ZQAlarmCloudSettingFields{device->cloudDeviceInfo()->serialNumber, "", "",
                                                 "-210", "", ""}));
  EXPECT_EQ(cell<TimeZoneTableViewCell>(s, 0, 0)->time->text(), "UTC-03:30");
  EXPECT_EQ(s->tableView->numberOfSections(), 3);
  EXPECT_EQ(cell<TimeZoneTableViewCell>(s, 1, 1)->time->text(), "00:00");
  EXPECT_EQ(cell<TimeZoneTableViewCell>(s, 1, 2)->time->text(), "23:59");
}

TEST_F(AlarmTimeSettingScreenTest, ACloudSavePostsTheShownSettingsAndPops) {
  auto device = cloudDevice(3, "车库");
  auto *s = open(device, false, false, record());
  s->saveButton->click();
  platform::mainQueue()->drain();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0], (ZQAlarmCloudSettingFields{device->cloudDeviceInfo()->serialNumber, "0;1",
                                                 "0;2", "+480", "08:00,12:00;13:30,18:00", "1;3"}));
  EXPECT_EQ(toasts(), std::vector<std::string>{"执行成功"});
  EXPECT_TRUE(platform::ui::pumpUntil([&] { return nav->topViewController() != s; }, 5));
  EXPECT_TRUE(store.defaults().boolFor(ZQAlarmTimeSettingModel::kNeedLoadKey));
}

TEST_F(AlarmTimeSettingScreenTest, ANewLanCameraHasNoTimeTab) {
  auto *s = open(lanDevice(4, "门口", false, 0), true, true);
  EXPECT_FALSE(s->timePush->isVisibleTo(s));
  EXPECT_EQ(s->tableView->numberOfRowsInSection(0), 2);
  EXPECT_EQ(cell<ZQAlarmSettingChannelCell>(s, 0, 0)->selectIcon->property("image").toString(),
            "checked_selected");
  s->timePushWithSender();
  EXPECT_EQ(s->type, 0);
  s->saveButton->click();
  EXPECT_TRUE(platform::ui::pumpUntil([&] { return nav->topViewController() != s; }, 5));
  EXPECT_TRUE(store.readChannelAndDevicePushDictionaryByDeviceId("4").has_value());
}

TEST(AlarmTimeSettingCards, TheWarningCardHandsItsTickToEitherAnswer) {
  ZQSectionWarnningView card;
  std::vector<std::string> got;
  card.cancelBlock = [&](bool tick) { got.push_back(tick ? "cancel yes" : "cancel no"); };
  card.confirmBlock = [&](bool tick) { got.push_back(tick ? "switch yes" : "switch no"); };
  EXPECT_EQ(card.titleLabel->text(), "时区变更");
  EXPECT_EQ(card.noWarnningLabel->text(), "不再提示");
  card.cancel->click();
  card.noWarnningButton->click();
  EXPECT_EQ(card.noWarnningButton->property("image").toString(), "warnning_select_two_2");
  card.confirm->click();
  EXPECT_EQ(got, (std::vector<std::string>{"cancel no", "switch yes"}));
}

TEST(AlarmTimeSettingCards, RowsOutsideATableSendNothingForTheDeleteButton) {
  struct Recorder : TimeZoneTableViewCellDelegate {
    int deletes = 0, weeks = 0;
    void deleteTimeWithIndexPath(platform::ui::IndexPath) override { ++deletes; }
    void settingWeekForCell(TimeZoneTableViewCell *) override { ++weeks; }
  } recorder;
  TimeZoneTableViewCell row("TimeZoneTableViewCellID");
  row.delegate = &recorder;
  row.setData(platform::Value(platform::Value::Dict{}), 1, {1, 0});
  row.alarmDelete->click();
  EXPECT_EQ(recorder.deletes, 0);
  row.setData(platform::Value(platform::Value::Array{platform::Value("3")}), 4, {3, 2});
  EXPECT_TRUE(row.selectState);
  EXPECT_EQ(row.title->text(), "周三");
  row.alarmDelete->click();
  EXPECT_EQ(recorder.weeks, 1);
  EXPECT_TRUE(row.selectState);  // the row leaves its check to the screen
  EXPECT_TRUE(TimeZoneTableViewCell::weekChangeWithInteger(7).isEmpty());
}

}  // namespace
