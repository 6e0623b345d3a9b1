// The alarm time settings' rules headless: first settings, the stored
// sources and types of a LAN device, a cloud record read back (sorted and
// unusable windows, a missing zone), the window rules, the zone texts both
// ways, the zone check and switch, and both saves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/alarm/zq_alarm_settings_test_support.h"
#include "app/alarm/zq_alarm_time_setting_model.h"

using namespace alarm_settings_test;

namespace {

using Model = ZQAlarmTimeSettingModel;
using Strings = std::vector<std::string>;

// Builds a channel with the given index and a name made from it, so 2 gives "Ch2". The index is
// what the model later uses as the row's code, "2" in channelData.
std::shared_ptr<ZQChannelInfoBean> zqTimeChannel(int index) {
  auto c = std::make_shared<ZQChannelInfoBean>();
  auto d = std::make_shared<ZQChannelDetailInfoBean>();
  d->setChannelIndex(index);
  d->setChannelName("Ch" + std::to_string(index));
  c->setChannelDetailInfo(d);
  return c;
}

// Drives the model without any app services: each service answers from a member of the fixture, so
// a test that changes phoneOffset, network or postOk affects the very next call. The lambdas hold
// the fixture's address, so a model may be used only while its fixture lives.
class AlarmTimeSettingModelTest : public ::testing::Test {
 protected:
  ZQAlarmTimeSettingServices services() {
    ZQAlarmTimeSettingServices s;
    s.channelInfoListByDeviceId = [this](const std::string &) { return channels; };
    s.storage = [this]() -> ZQAppStorage & { return storage; };
    s.phoneOffsetSeconds = [this] { return phoneOffset; };
    s.networkStatus = [this] { return network; };
    // Records the fields and answers before it returns. When saveCloud or switchZone comes back,
    // the whole sequence of routes has therefore already run and can be compared at once, with no
    // queue to drain.
    s.post = [this](const ZQAlarmCloudSettingFields &f, std::function<void(bool)> done) {
      posts.push_back(f);
      done(postOk);
    };
    s.runInBackground = [](ZQAlarmTimeSettingServices::Task t) { t(); };
    return s;
  }
  // Loads the model before handing it out, so channels, phoneOffset and the stored dictionaries
  // must be set up before this call. Without a record the deviceSettingInfo stays null, as in the
  // first setting of a device.
  std::unique_ptr<Model> make(const Device &device, bool local, bool first,
                              std::shared_ptr<ZQAlarmSettingInfoBean> record = nullptr) {
    ZQAlarmTimeSettingInputs in;
    in.naviTitle = "门口";
    in.deviceBean = device;
    in.isLocalDevice = local;
    in.isFirstSetting = first;
    in.deviceSettingInfo = std::move(record);
    auto m = std::make_unique<Model>(services(), in);
    m->load();
    return m;
  }
  // The source set names "9", a code none of the channels here has, to show what becomes of a code
  // without a row. Types 1 and 3 and weekdays 1, 3 and 5 leave gaps, so a wrong default of
  // "everything on" would show.
  static std::shared_ptr<ZQAlarmSettingInfoBean> record(const std::string &tb,
                                                        const std::string &tz = "+480") {
    auto r = std::make_shared<ZQAlarmSettingInfoBean>();
    r->alarmTypeSet = "1;3";
    r->alarmChannelSet = "0;2;9";
    r->timeZone = tz;
    r->timeSlot = tb;
    r->week = "1;3;5";
    return r;
  }
  Model::Routes routes() {
    Model::Routes r;
    r.warn = [this](const std::string &t) { said.push_back("warn " + t); };
    r.toast = [this](const std::string &t) { said.push_back("toast " + t); };
    r.showLoading = [this] { said.push_back("hud"); };
    r.dismissLoading = [this] { said.push_back("dismiss"); };
    r.pop = [this] { said.push_back("pop"); };
    return r;
  }
  // Also fills channels, which is why it can stand as an argument of make: arguments are evaluated
  // before make's body loads the model.
  Device recorder() {
    channels = {zqTimeChannel(1), zqTimeChannel(2), zqTimeChannel(3)};
    return lanDevice(7, "录像机", false, 1);
  }
  platform::Defaults &defaults() { return storage.defaults(); }

  ScratchStorage scratch;
  // Must stay below scratch: members are built in declaration order, and this one takes a
  // reference into scratch while it is constructed.
  ZQAppStorage storage{*scratch.defaults};
  ZQAlarmTimeSettingServices::Channels channels;
  int64_t phoneOffset = 28800;
  int64_t network = 1;
  bool postOk = true;
  std::vector<ZQAlarmCloudSettingFields> posts;
  Strings said;
};

TEST(AlarmTimeSettingTexts, ZoneTextsBothWaysAndMinutes) {
  struct Case {
    int64_t seconds;
    const char *text, *cloud;
  };
  // The zone text counts hours and minutes, the cloud text whole signed minutes. For -12600
  // seconds that is -210 minutes, shown as 3 hours 30 with the sign in front of the whole; zero
  // takes a plus sign.
  for (const Case &c :
       {Case{28800, "+08:00", "+480"}, Case{-12600, "-03:30", "-210"},
        Case{20700, "+05:45", "+345"}, Case{0, "+00:00", "+0"}, Case{36000, "+10:00", "+600"}}) {
    EXPECT_EQ(Model::changeToHourFromSecondTime(c.seconds), c.text);
    EXPECT_EQ(Model::zoneForCloud(c.text), c.cloud);
  }
  EXPECT_EQ(Model::changeTime("09:05"), 545);
  EXPECT_EQ(Model::changeTime("23:59"), 1439);
  // Each text breaks one rule: empty, a one-digit hour, hour 24, minute 60, letters, a wrong
  // separator, and a digit too many.
  for (const char *bad : {"", "9:05", "24:00", "12:60", "ab:cd", "12-30", "12:300"})
    EXPECT_EQ(Model::changeTime(bad), -1) << bad;
}

TEST(AlarmTimeSettingTexts, OverlapIsStrictSoTouchingWindowsPass) {
  struct Case {
    ZQAlarmTimeWindow a, b;
    bool overlap;
  };
  // In minutes the first pair is 480 to 720 and 720 to 1080, which share only the end point and
  // pass. Starting at 11:59, minute 719, the second window reaches one minute into the first and
  // overlaps.
  for (const Case &c : {Case{{"1", "08:00", "12:00"}, {"2", "12:00", "18:00"}, false},
                        Case{{"1", "08:00", "12:00"}, {"2", "11:59", "13:00"}, true},
                        Case{{"1", "13:00", "18:00"}, {"2", "08:00", "13:00"}, false},
                        Case{{"1", "00:00", "23:59"}, {"2", "05:00", "06:00"}, true}}) {
    EXPECT_EQ(Model::isDoubleTime(c.a, c.b), c.overlap) << c.b.start;
    // The answer must not depend on which window comes first, because an added window may lie
    // before or after the one already there.
    EXPECT_EQ(Model::isDoubleTime(c.b, c.a), c.overlap) << c.b.start;
  }
}

TEST_F(AlarmTimeSettingModelTest, FirstSettingsOfACloudRecorderAndOfALanCamera) {
  channels = {zqTimeChannel(1), zqTimeChannel(2)};
  auto cloud = cloudDevice(3, "车库");
  auto m = make(cloud, false, true);
  // Four rows for two channels: "全选", the device itself, then each channel. channelData has one
  // entry fewer, since the "全选" row has no code.
  EXPECT_EQ(m->channelSelectStateList, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(m->channelData, (Strings{"0", "1", "2"}));
  EXPECT_EQ(m->zone, "+08:00");
  EXPECT_EQ(m->windows, (std::vector<ZQAlarmTimeWindow>{{"1", "00:00", "23:59"}}));
  EXPECT_EQ(m->weekdays, (Strings{"1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(m->typeData.size(), 5u);
  // Loading a cloud device's first settings leaves the phone's store untouched; the LAN device
  // below behaves differently.
  EXPECT_TRUE(storage.readPushTypeByDeviceId(cloud->deviceId()).isNull());

  auto camera = lanDevice(4, "门口", false, 0);
  auto lan = make(camera, true, true);
  // The fixture still holds two channels from above, yet this device lists only "全选" and itself,
  // so the channel list is not used for it.
  EXPECT_EQ(lan->channelList.size(), 2u);
  EXPECT_EQ(lan->channelSelectStateList, (std::vector<bool>{true, true}));
  EXPECT_EQ(lan->channelData, Strings{"0"});
  EXPECT_TRUE(lan->windows.empty());
  EXPECT_TRUE(lan->zone.empty());
  // For a LAN device the first load itself stores all five types as on, before any save has been
  // asked for.
  const platform::Value types = storage.readPushTypeByDeviceId("4");
  const auto *stored = types.dict();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->size(), 5u);
  for (const auto &[code, on] : *stored) EXPECT_TRUE(on.asBool()) << code;
}

TEST_F(AlarmTimeSettingModelTest, ALanDeviceReadsAndWritesItsTwoDictionaries) {
  auto device = recorder();
  // Channel 1 is left out on purpose: a source with no stored entry reads as off. The entry of
  // "other" is there to show that saving device 7 keeps the other devices' entries.
  storage.writeChannelAndDevicePushDictionary(
      {{"7", platform::Value(platform::Value::Dict{{"0", platform::Value(true)},
                                                   {"2", platform::Value(true)},
                                                   {"3", platform::Value(false)}})},
       {"other", platform::Value(platform::Value::Dict{{"0", platform::Value(true)}})}});
  storage.writePushType(platform::Value(platform::Value::Dict{{"1", platform::Value(true)},
                                                              {"0", platform::Value(false)}}),
                        "7");
  auto m = make(device, true, false);
  EXPECT_EQ(m->channelSelectStateList, (std::vector<bool>{false, true, false, true, false}));
  EXPECT_EQ(m->channelData, (Strings{"0", "2"}));
  // Only the two stored codes appear; a LAN device's types are not filled up to five when a stored
  // map exists.
  EXPECT_EQ(m->typeData, (std::map<std::string, bool>{{"0", false}, {"1", true}}));

  // No type on: the sources are stored all the same and the screen stays.
  m->changeSwitchStatus(0);  // "1" off
  m->selectChannel(2);       // channel 1 on
  m->saveLocal(routes());
  EXPECT_EQ(said, Strings{"warn 请至少选择一种告警类型"});
  auto all = storage.readChannelAndDevicePushDictionary();
  ASSERT_TRUE(all);
  EXPECT_TRUE(all->count("other"));
  const auto sources = storage.readChannelAndDevicePushDictionaryByDeviceId("7");
  ASSERT_TRUE(sources);
  // The save writes a value for each row, so channel 1 gains an entry it did not have, and channel
  // 3 stays as an explicit false instead of being dropped.
  EXPECT_EQ(*sources, (platform::Value::Dict{{"0", platform::Value(true)},
                                             {"1", platform::Value(true)},
                                             {"2", platform::Value(true)},
                                             {"3", platform::Value(false)}}));
  // The types were not written: the stored map is the one loaded.
  EXPECT_TRUE(storage.readPushTypeByDeviceId("7").dict()->at("1").asBool());

  said.clear();
  m->changeSwitchStatus(4);  // "0" on
  m->saveLocal(routes());
  EXPECT_EQ(said, Strings{"pop"});
  EXPECT_TRUE(storage.readPushTypeByDeviceId("7").dict()->at("0").asBool());
}

TEST_F(AlarmTimeSettingModelTest, SelectAllFollowsTheRowsAndAnEmptySelectionIsRefused) {
  auto m = make(recorder(), true, true);
  EXPECT_TRUE(m->channelSelectStateList[0]);
  // Row 3 is channel 2, because rows 0 and 1 are "全选" and the device. Turning one row off also
  // clears "全选", and the true result asks for a reload of the whole table.
  EXPECT_TRUE(m->selectChannel(3));  // "全选" changes
  EXPECT_FALSE(m->channelSelectStateList[0]);
  EXPECT_EQ(m->channelData, (Strings{"0", "1", "3"}));
  EXPECT_TRUE(m->selectChannel(3));
  EXPECT_TRUE(m->channelSelectStateList[0]);
  // A source switched on again goes to the end, so channelData follows the order of selection, not
  // of the rows. Only selecting all, further down, puts the codes back in row order.
  EXPECT_EQ(m->channelData, (Strings{"0", "1", "3", "2"}));
  m->selectAllChannel();
  EXPECT_TRUE(m->channelData.empty());
  EXPECT_EQ(m->channelSelectStateList, (std::vector<bool>(5, false)));
  m->saveLocal(routes());
  EXPECT_EQ(said, Strings{"warn 请至少选择一个告警通道"});
  // An empty selection is refused before anything is written, unlike the missing alarm type, where
  // the sources have already been stored.
  EXPECT_FALSE(storage.readChannelAndDevicePushDictionary());
  m->selectAllChannel();
  EXPECT_EQ(m->channelData, (Strings{"0", "1", "2", "3"}));
}

TEST_F(AlarmTimeSettingModelTest, ACloudRecordIsReadBackAndUnusableValuesShowTheFullDay) {
  channels = {zqTimeChannel(1), zqTimeChannel(2)};
  auto device = cloudDevice(3, "车库");
  auto m = make(device, false, false, record("13:00,18:00;08:00,12:00"));
  // The record names the later window first. Loading sorts by start and numbers the windows
  // afterwards, so "1" is the earlier one.
  EXPECT_EQ(m->windows,
            (std::vector<ZQAlarmTimeWindow>{{"1", "08:00", "12:00"}, {"2", "13:00", "18:00"}}));
  EXPECT_EQ(m->zone, "+08:00");
  EXPECT_EQ(m->weekdays, (Strings{"1", "3", "5"}));
  // A code that matches no row is kept and sent again.
  EXPECT_EQ(m->channelData, (Strings{"0", "2", "9"}));
  // "全选" is judged by the rows alone: channel 1 is off, so it is off, and the unmatched code "9"
  // plays no part.
  EXPECT_EQ(m->channelSelectStateList, (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(m->typeData, (std::map<std::string, bool>{
                             {"0", false}, {"1", true}, {"2", false}, {"3", true}, {"4", false}}));

  struct Case {
    const char *tb, *tz, *zone;
  };
  // Moved away from +08:00 so that the cases with an empty zone can be seen to take the phone's,
  // while "+480" still comes from the record.
  phoneOffset = -12600;
  // One bad part discards the whole slot text: "08:00,12:00;13:00" has a good first window but a
  // second without an end, and the result is the full day, not the good half. A bad slot does not
  // affect the zone, which is read separately.
  for (const Case &c :
       {Case{"all", "+480", "+08:00"}, Case{"", "+480", "+08:00"},
        Case{"08:00,12:00;13:00", "+480", "+08:00"}, Case{"8:00,12:00", "", "-03:30"},
        Case{"08:00,12:00;13:00,25:00", "-210", "-03:30"}, Case{"08:00,12:00", "", "-03:30"}}) {
    auto r = make(device, false, false, record(c.tb, c.tz));
    EXPECT_EQ(r->zone, c.zone) << c.tb;
    if (std::string(c.tb) == "08:00,12:00")
      EXPECT_EQ(r->windows, (std::vector<ZQAlarmTimeWindow>{{"1", "08:00", "12:00"}}));
    else
      EXPECT_EQ(r->windows, (std::vector<ZQAlarmTimeWindow>{{"1", "00:00", "23:59"}})) << c.tb;
  }
  auto all = record("all");
  all->alarmChannelSet = "all";
  all->alarmTypeSet = "all";
  auto a = make(device, false, false, all);
  // "all" is expanded to the codes of the rows the device has now, so it can never bring in a code
  // without a row.
  EXPECT_EQ(a->channelData, (Strings{"0", "1", "2"}));
  EXPECT_TRUE(a->channelSelectStateList[0]);
  EXPECT_EQ(a->typeData.size(), 5u);
}

TEST_F(AlarmTimeSettingModelTest, WindowEditsRefuseEqualOverlappingAndFullDayWindows) {
  auto m = make(cloudDevice(3, "车库"), false, false, record("08:00,12:00"));
  struct Case {
    size_t index;
    bool start;
    const char *time;
    bool ok;
  };
  // The cases run in order on one model. The first would make start and end equal, the second
  // would put the start after the end; both leave 08:00 to 12:00 as it was, and the two accepted
  // edits then give 07:00 to 11:00.
  for (const Case &c : {Case{0, false, "08:00", false}, Case{0, true, "12:30", false},
                        Case{0, true, "07:00", true}, Case{0, false, "11:00", true}})
    EXPECT_EQ(m->setWindowTime(c.index, c.start, c.time), c.ok) << c.time;
  EXPECT_EQ(m->windows[0], (ZQAlarmTimeWindow{"1", "07:00", "11:00"}));

  // With room after the existing window, the preset runs from its end to 23:59.
  EXPECT_EQ(m->addWindowPreset(), (std::pair<std::string, std::string>{"11:00", "23:59"}));
  EXPECT_FALSE(m->addWindow("10:59", "13:00"));  // overlaps
  EXPECT_FALSE(m->addWindow("13:00", "13:00"));  // equal
  EXPECT_TRUE(m->addWindow("11:00", "18:00"));   // touching, after
  EXPECT_EQ(m->windows,
            (std::vector<ZQAlarmTimeWindow>{{"1", "07:00", "11:00"}, {"2", "11:00", "18:00"}}));
  EXPECT_FALSE(m->canAddWindow());
  EXPECT_FALSE(m->setWindowTime(1, true, "10:00"));  // into window 1
  EXPECT_TRUE(m->setWindowTime(1, false, "19:00"));
  m->deleteWindow(0);
  // Deleting does not renumber, so the remaining window keeps its "2". The numbers are set again
  // when a window is added, as the next addition shows.
  EXPECT_EQ(m->windows, (std::vector<ZQAlarmTimeWindow>{{"2", "11:00", "19:00"}}));
  m->deleteWindow(0);  // the last one stays
  EXPECT_EQ(m->windows.size(), 1u);

  EXPECT_TRUE(m->addWindow("06:00", "08:00"));  // before: it becomes window 1
  EXPECT_EQ(m->windows,
            (std::vector<ZQAlarmTimeWindow>{{"1", "06:00", "08:00"}, {"2", "11:00", "19:00"}}));

  auto full = make(cloudDevice(4, "后门"), false, true);
  // A full day leaves no gap on either side. The preset is then two equal times, which addWindow
  // refuses if they are confirmed unchanged.
  EXPECT_EQ(full->addWindowPreset(), (std::pair<std::string, std::string>{"00:00", "00:00"}));
  EXPECT_FALSE(full->addWindow("00:00", "00:01"));
  auto late = make(cloudDevice(4, "后门"), false, false, record("09:00,23:59"));
  // The window already reaches 23:59, so the preset takes the gap before it, from midnight to its
  // start at 09:00.
  EXPECT_EQ(late->addWindowPreset(), (std::pair<std::string, std::string>{"00:00", "09:00"}));
}

TEST_F(AlarmTimeSettingModelTest, ACloudSaveSendsTheExactFieldsInTheCheckedOrder) {
  auto device = cloudDevice(3, "车库");
  // The record's +05:45 differs from the phone's +08:00, which proves that a save sends the zone
  // shown and not the phone's.
  auto m = make(device, false, false, record("13:00,18:00;08:00,12:00", "+345"));
  m->saveCloud(routes());
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0],
            (ZQAlarmCloudSettingFields{device->cloudDeviceInfo()->serialNumber, "1;3", "0;2;9",
                                       "+345", "08:00,12:00;13:00,18:00", "1;3;5"}));
  // The loading display is taken down before the message and the pop, so it cannot outlive the
  // screen.
  EXPECT_EQ(said, (Strings{"hud", "dismiss", "warn 执行成功", "pop"}));
  EXPECT_TRUE(defaults().boolFor(Model::kNeedLoadKey));

  // No weekday is reported first even with no type on; nothing is sent.
  said.clear();
  // settingWeek toggles, so only the chosen days may be passed to it; calling it for all seven
  // rows would switch the others on.
  for (int row : {0, 1, 2, 3, 4, 5, 6})
    if (m->isWeekdayChosen(row)) m->settingWeek(row);
  m->typeData.clear();
  m->saveCloud(routes());
  EXPECT_EQ(said, Strings{"warn 请至少选择一天"});
  // Row 6 is weekday "7". With a day chosen, the check gets as far as the missing alarm type.
  m->settingWeek(6);
  said.clear();
  m->saveCloud(routes());
  EXPECT_EQ(said, Strings{"warn 请至少选择一种告警类型"});
  m->changeSwitchStatus(4);
  network = 0;
  said.clear();
  m->saveCloud(routes());
  // No loading display was shown, so nothing has to be dismissed, and the screen stays open.
  EXPECT_EQ(said, Strings{"toast 网络不可用，请检查网络设置"});
  network = 1;
  postOk = false;
  said.clear();
  m->saveCloud(routes());
  EXPECT_EQ(said, (Strings{"hud", "dismiss", "warn 操作失败，原因未知"}));
  EXPECT_EQ(posts.back().wk, "7");
  EXPECT_EQ(posts.back().at, "0");
  // Only the successful and the failed save reached the service; the three refusals in between
  // posted nothing.
  EXPECT_EQ(posts.size(), 2u);
}

TEST_F(AlarmTimeSettingModelTest, TheZoneWarningAndItsSwitchPostingOnlyTheZone) {
  auto device = cloudDevice(3, "车库");
  auto m = make(device, false, false, record("08:00,12:00;13:00,18:00", "+480"));
  EXPECT_FALSE(m->isNeedWarnningSectionChange());
  phoneOffset = 7200;  // the phone moved to +02:00
  EXPECT_TRUE(m->isNeedWarnningSectionChange());
  // With the tick, the phone's current zone is remembered and not merely a wish for silence. The
  // warning therefore stays away at +02:00 and returns when the phone moves on to +01:00.
  m->warningCancelled(true);
  EXPECT_EQ(defaults().stringFor(Model::kLastZoneKey).value_or(""), "+02:00");
  EXPECT_FALSE(m->isNeedWarnningSectionChange());
  phoneOffset = 3600;  // another zone warns again
  EXPECT_TRUE(m->isNeedWarnningSectionChange());

  m->switchZone(false, routes());
  ASSERT_EQ(posts.size(), 1u);
  // The empty texts stand for the settings a switch does not send. 3600 seconds become "+60", in
  // minutes.
  EXPECT_EQ(posts[0], (ZQAlarmCloudSettingFields{device->cloudDeviceInfo()->serialNumber, "", "",
                                                 "+60", "", ""}));
  EXPECT_EQ(m->zone, "+01:00");
  EXPECT_EQ(m->windows, (std::vector<ZQAlarmTimeWindow>{{"1", "00:00", "23:59"}}));
  // Only the windows go back to the full day; the weekdays on the screen are left as they were.
  EXPECT_EQ(m->weekdays, (Strings{"1", "3", "5"}));
  EXPECT_TRUE(defaults().boolFor(Model::kNeedLoadKey));
  EXPECT_FALSE(defaults().boolFor(Model::kNoWarnningFlagKey));

  // A failed switch keeps what it shows and leaves the defaults alone.
  postOk = false;
  phoneOffset = 0;
  m->switchZone(true, routes());
  // The list was not cleared after the first switch, so a single entry also shows that a
  // successful switch says nothing.
  EXPECT_EQ(said, Strings{"warn 操作失败，原因未知"});
  // The zone is shown before the answer arrives and is not taken back on failure. The defaults
  // wait for success: lastZone still holds the value from the earlier cancel, although this switch
  // was ticked.
  EXPECT_EQ(m->zone, "+00:00");
  EXPECT_EQ(defaults().stringFor(Model::kLastZoneKey).value_or(""), "+02:00");
}

}  // namespace
