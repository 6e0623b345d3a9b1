// The decisions of the push settings, advanced settings and linked-channel
// screens over fake services.
#include <gtest/gtest.h>

#include "app/alarm/zq_alarm_advance_setting_model.h"
#include "app/alarm/zq_alarm_selected_channels_model.h"
#include "app/alarm/zq_alarm_setting_switches.h"
#include "app/alarm/zq_alarm_settings_test_support.h"
#include "app/device_manager/zq_device_info_manager.h"

using namespace alarm_settings_test;

namespace {

// Seventy LAN devices over a fake engine that answers within the call. The tests use one number
// both for an engine device and for its row in the model.
class PushSettingModelTest : public StorageTest {
 protected:
  void SetUp() override {
    // Installs the settings store before the first device record is built.
    StorageTest::SetUp();
    engine = std::make_shared<FakeAlarmEngine>();
    // Row 0 is off; rows 1.. are the ones switched on below.
    for (int i = 0; i < 70; ++i)
      engine->devices.push_back(alarm_settings_test::lanDevice(i + 1, "lan" + std::to_string(i)));
    // The mode is passed by reference, so a test can still change `plentiful` after the model is
    // built.
    model = std::make_unique<ZQPushSettingModel>(fakePushServices(engine, plentiful));
    model->list = model->loadDeviceList();
  }
  // Sets the state in the engine directly, so nothing is added to `flips`. switchOn(1, 63) covers
  // rows 1 to 63 and leaves row 0 off.
  void switchOn(int first, int count) {
    for (int i = first; i < first + count; ++i) engine->setOn(engine->devices[i]);
  }
  std::shared_ptr<FakeAlarmEngine> engine;
  // Declared before the model, which reads it by reference, so that it is destroyed after it.
  bool plentiful = true;
  std::unique_ptr<ZQPushSettingModel> model;
};

TEST_F(PushSettingModelTest, TheLimitAlertComesAtSixtyFourOlderDevicesOnNotSixtyThree) {
  // Row 0 would become the sixty-fourth device on, which is still a plain flip.
  switchOn(1, 63);
  EXPECT_EQ(model->setPushStateWithIndex(0).kind, ZQPushSettingModel::Toggle::Flip);
  // Row 64 brings the count to 64, so the same tap on row 0 now gets the alert.
  switchOn(64, 1);
  const auto toggle = model->setPushStateWithIndex(0);
  ASSERT_EQ(toggle.kind, ZQPushSettingModel::Toggle::LimitAlert);
  EXPECT_EQ(toggle.device, engine->devices[0]);
  // The first switched-on device in list order is the one offered to close.
  EXPECT_EQ(toggle.preClose, engine->devices[1]);
  // Both calls only returned a decision; nothing was switched in the engine.
  EXPECT_TRUE(engine->flips.empty());
}

TEST_F(PushSettingModelTest, SwitchingOffOutsideALargeListOrWithCloudStorageIsNeverCounted) {
  // This is the count that gives row 0 the alert in a large list, so each Flip below is due to its
  // exception and not to a low count.
  switchOn(1, 64);
  // An older device being switched off.
  EXPECT_EQ(model->setPushStateWithIndex(5).kind, ZQPushSettingModel::Toggle::Flip);
  // Outside large-list mode.
  plentiful = false;
  EXPECT_EQ(model->setPushStateWithIndex(0).kind, ZQPushSettingModel::Toggle::Flip);
  // A cloud device with cloud alarm storage, in large-list mode.
  plentiful = true;
  // Appended to the model's list alone, so the rows of the engine's devices stay as they were.
  model->list.push_back(cloudDevice(1, "cloud", true));
  EXPECT_EQ(model->setPushStateWithIndex(static_cast<int>(model->list.size()) - 1).kind,
            ZQPushSettingModel::Toggle::Flip);
}

TEST_F(PushSettingModelTest, ContinueSwitchesTheFirstOffThenTheNewOneOn) {
  switchOn(1, 64);
  const auto toggle = model->setPushStateWithIndex(0);
  ASSERT_EQ(toggle.kind, ZQPushSettingModel::Toggle::LimitAlert);
  // A list instead of a flag, so that a second call of the callback would be noticed.
  std::vector<bool> done;
  model->continueOpening(toggle.preClose, toggle.device, [&](bool ok) { done.push_back(ok); });
  // Closing first keeps the number within the limit: 64 on, 63 after the close, 64 again after the
  // open.
  EXPECT_EQ(engine->flips, (std::vector<std::string>{engine->devices[1]->deviceOnlyId(),
                                                     engine->devices[0]->deviceOnlyId()}));
  // The pair reports once, with the outcome of both steps.
  EXPECT_EQ(done, std::vector<bool>{true});
  EXPECT_TRUE(model->isPushStateWithIndex(0));
  EXPECT_FALSE(model->isPushStateWithIndex(1));
}

TEST_F(PushSettingModelTest, AFailedCloseDoesNotTryTheOpen) {
  switchOn(1, 64);
  // For a failing device the fake still logs the flip, but keeps the state and answers false.
  engine->failing.insert(engine->devices[1]->deviceOnlyId());
  std::vector<bool> done;
  model->continueOpening(engine->devices[1], engine->devices[0],
                         [&](bool ok) { done.push_back(ok); });
  // Only the close is in the log. Opening row 0 regardless would have left 65 devices on.
  EXPECT_EQ(engine->flips, std::vector<std::string>{engine->devices[1]->deviceOnlyId()});
  EXPECT_EQ(done, std::vector<bool>{false});
  EXPECT_FALSE(model->isPushStateWithIndex(0));
}

TEST_F(PushSettingModelTest, TheAdvancedSettingsArePushedOncePerAppearance) {
  // Nothing may be pushed before the first appearance. viewWillAppear allows one push and
  // takeAdvancedSettingPush uses it up.
  EXPECT_FALSE(model->takeAdvancedSettingPush());
  model->viewWillAppear();
  EXPECT_TRUE(model->takeAdvancedSettingPush());
  EXPECT_FALSE(model->takeAdvancedSettingPush());  // the double tap's second
  model->viewWillAppear();
  EXPECT_TRUE(model->takeAdvancedSettingPush());
}

TEST_F(PushSettingModelTest, TheAdvancedListKeepsOnlyEditableDevicesInOrder) {
  // The three flags are alarm storage, alarm setting support and online. This device differs from
  // `cloud` in being offline, the next one in lacking alarm setting support.
  auto offline = cloudDevice(2, "offline", false, true, false);
  auto noSetting = cloudDevice(3, "no setting", false, false);
  auto cloud = cloudDevice(4, "cloud");
  // This device and the shared one are built just like `cloud`; one property set afterwards is
  // what excludes each.
  auto quick = cloudDevice(5, "quick");
  quick->cloudDeviceInfo()->isFastAddDevice = true;
  auto shared = cloudDevice(6, "shared");
  shared->setShareDeviceInfo(std::make_shared<ZQShareDeviceInfoBean>());
  // Apart from id and name these two differ in DVRType alone: 2 is dropped and 0 is kept.
  auto platformDevice = alarm_settings_test::lanDevice(100, "vms", false, 2);
  auto recorder = alarm_settings_test::lanDevice(101, "nvr", false, 0);
  // The recorder goes in first and `cloud` fourth, with dropped devices between and after them, so
  // the result shows the order as well.
  const auto kept = ZQPushSettingModel::removeDeviceData(
      {recorder, offline, noSetting, cloud, quick, shared, platformDevice});
  EXPECT_EQ(kept, (std::vector<Device>{recorder, cloud}));
}

TEST(PushSettingLargeList, SixtyFourDevicesAndTheDemoAreNotALargeList) {
  ZQDeviceInfoManager manager{ZQDeviceManagerServices{}};
  manager.deviceInfoList.addObject(alarm_settings_test::lanDevice(1000, "demo", true));
  for (int i = 0; i < 64; ++i)
    manager.deviceInfoList.addObject(alarm_settings_test::lanDevice(i + 1, "d"));
  // The list holds 65 entries here, but the demo does not count, which leaves 64. The device added
  // next makes 65 that count.
  EXPECT_FALSE(manager.isPlentifulModel());
  manager.deviceInfoList.addObject(alarm_settings_test::lanDevice(65, "d"));
  EXPECT_TRUE(manager.isPlentifulModel());
}

// ------------------------------------------------------------ tree switches

class AlarmSettingSwitchesTest : public PushSettingModelTest {
 protected:
  // The switches have a model of their own over the same engine, so a state set through `engine`
  // is seen by both models. reload loads the list in which the ids are looked up.
  void SetUp() override {
    PushSettingModelTest::SetUp();
    switches = std::make_unique<ZQAlarmSettingSwitches>(fakePushServices(engine, plentiful));
    switches->reload();
  }
  // The switches find a row by deviceId, whereas the fake engine keys its states by deviceOnlyId.
  std::string idOf(int row) const { return engine->devices[static_cast<size_t>(row)]->deviceId(); }
  std::unique_ptr<ZQAlarmSettingSwitches> switches;
};

TEST_F(AlarmSettingSwitchesTest, ARowSwitchIsItsDevicesPushAndTurnsItOnlyTheOtherWay) {
  // With large-list mode off, the limit plays no part in the outcomes below.
  plentiful = false;
  engine->setOn(engine->devices[1]);
  using Kind = ZQAlarmSettingSwitches::Toggle::Kind;
  const struct {
    std::string deviceId;
    bool shown, turnedTo;
    Kind outcome;
  } cases[] = {
      {idOf(0), false, true, Kind::Flip},           // off, turned on
      {idOf(1), true, false, Kind::Flip},           // on, turned off
      {idOf(2), false, false, Kind::None},          // already that way
      {"no-such-device", false, true, Kind::None},  // not the app's to set
      {"", false, true, Kind::None},                // a group's or channel-less row
  };
  // turn changes no state, so the cases do not affect one another.
  for (const auto &c : cases) {
    EXPECT_EQ(switches->isOn(c.deviceId), c.shown) << c.deviceId;
    const auto toggle = switches->turn(c.deviceId, c.turnedTo);
    EXPECT_EQ(toggle.kind, c.outcome) << c.deviceId;
    if (toggle.kind == Kind::Flip) {
      // The toggle carries the device to hand to flip, the same object that deviceOf finds.
      EXPECT_EQ(toggle.device, switches->deviceOf(c.deviceId));
    }
  }
  EXPECT_TRUE(engine->flips.empty()) << "turning decides; only a flip switches";
  bool done = false;
  // The fake answers within the call, so `done` can be checked on the next line.
  switches->flip(switches->deviceOf(idOf(0)), [&](bool ok) { done = ok; });
  EXPECT_TRUE(done);
  EXPECT_TRUE(switches->isOn(idOf(0)));
  EXPECT_EQ(switches->deviceOf("no-such-device"), nullptr);
}

TEST_F(AlarmSettingSwitchesTest, TheOlderDevicesLimitHoldsInTheTreeToo) {
  switchOn(1, 64);
  // Large-list mode is on by default, and with 64 others on, the tree's switch gets the same alert
  // as the push settings' row.
  const auto toggle = switches->turn(idOf(0), true);
  ASSERT_EQ(toggle.kind, ZQAlarmSettingSwitches::Toggle::LimitAlert);
  EXPECT_EQ(toggle.preClose, engine->devices[1]);
  bool ok = false;
  switches->continueOpening(toggle.preClose, toggle.device, [&](bool r) { ok = r; });
  EXPECT_TRUE(ok);
  EXPECT_FALSE(switches->isOn(idOf(1)));
  EXPECT_TRUE(switches->isOn(idOf(0)));
}

// ------------------------------------------------------------ advanced

class AdvanceSettingModelTest : public StorageTest {
 protected:
  using Setting = ZQAlarmAdvanceSettingServices::Setting;
  // Builds a fresh model whose services read and record the fixture's members. Answers, main-queue
  // tasks and background tasks all run within the call, so `opened` and `log` are complete when
  // didSelectDevice returns. The lambdas hold `this`, so a model must not outlive the fixture.
  ZQAlarmAdvanceSettingModel make() {
    ZQAlarmAdvanceSettingServices s;
    s.isPlentifulModel = [this] { return plentiful; };
    s.reloadDeviceAndChannelList = [this](const Device &d, std::function<void(int32_t)> h) {
      reloads.push_back(d);
      h(reloadResult);
    };
    s.networkStatus = [this] { return network; };
    s.hasStoredPushTypes = [this](const std::string &id) { return types.count(id) > 0; };
    s.hasStoredPushSources = [this](const std::string &id) { return sources.count(id) > 0; };
    s.queryAlarmSetting = [this](const std::string &name,
                                 std::function<void(bool, std::vector<Setting>)> done) {
      // Recorded before the answer, so an empty `queried` proves that no query was sent.
      queried.push_back(name);
      done(queryOk, reply);
    };
    s.cachedSettings = [this] { return cache; };
    s.runOnMain = [](ZQAlarmAdvanceSettingServices::Task t) { t(); };
    s.runInBackground = [](ZQAlarmAdvanceSettingServices::Task t) { t(); };
    ZQAlarmAdvanceSettingModel::Routes r;
    r.showLoading = [this] { log.push_back("hud"); };
    r.dismissLoading = [this] { log.push_back("dismiss"); };
    r.toast = [this](const std::string &t) { log.push_back("toast " + t); };
    r.open = [this](const ZQAlarmTimeSettingInputs &in) {
      // `opened` keeps the inputs, while `log` keeps the order relative to loading and toasts.
      opened.push_back(in);
      log.push_back("open");
    };
    return ZQAlarmAdvanceSettingModel(std::move(s), std::move(r));
  }
  // The records made here differ in nothing but their serial number.
  static Setting setting(const std::string &serial) {
    auto s = std::make_shared<ZQAlarmSettingInfoBean>();
    s->serialNumber = serial;
    s->alarmTypeSet = "all";
    return s;
  }
  // By default the list is small, the network is up, and queries and reloads succeed.
  bool plentiful = false, queryOk = true;
  // 0 lets the screen open after a reload; 1 keeps it closed.
  int32_t reloadResult = 0;
  // The tests use 0 for no network.
  int64_t network = 1;
  std::set<std::string> types, sources;
  std::vector<Setting> reply, cache;
  std::vector<std::string> queried, log;
  std::vector<Device> reloads;
  std::vector<ZQAlarmTimeSettingInputs> opened;
};

TEST_F(AdvanceSettingModelTest, ALocalDeviceIsAFirstSettingUntilBothMapsAreStored) {
  const auto d = alarm_settings_test::lanDevice(7, "front");
  struct Case {
    bool types, sources, first;
  };
  // All four combinations of the two maps. Only the last, with both stored, is not a first
  // setting.
  for (const Case c : {Case{false, false, true}, Case{true, false, true}, Case{false, true, true},
                       Case{true, true, false}}) {
    // The fixture lasts for the whole loop, so what the previous case stored must go first.
    types.clear();
    sources.clear();
    if (c.types) types.insert(d->deviceId());
    if (c.sources) sources.insert(d->deviceId());
    opened.clear();
    // The model is a temporary that ends with this statement, which works because the fakes answer
    // before the call returns.
    make().didSelectDevice(d, "front");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].isLocalDevice);
    EXPECT_EQ(opened[0].isFirstSetting, c.first) << c.types << c.sources;
    EXPECT_EQ(opened[0].naviTitle, "front");
    EXPECT_EQ(opened[0].deviceBean, d);
  }
  // In none of the four cases was the cloud asked about a local device.
  EXPECT_TRUE(queried.empty());
}

TEST_F(AdvanceSettingModelTest, ACloudDeviceOpensWithItsFetchedSettingOrAsAFirstSetting) {
  const auto d = cloudDevice(8, "yard");
  reply = {setting(d->cloudDeviceInfo()->serialNumber), setting("other")};
  make().didSelectDevice(d, "yard");
  ASSERT_EQ(opened.size(), 1u);
  // The query is sent with deviceJqName, "jq" plus the 8 given above, while the records in the
  // reply carry the serial number.
  EXPECT_EQ(queried, std::vector<std::string>{"jq8"});
  EXPECT_EQ(opened[0].deviceSettingInfo, reply[0]);
  EXPECT_FALSE(opened[0].isFirstSetting);
  EXPECT_FALSE(opened[0].isLocalDevice);
  // Loading is dismissed before the screen opens, not after.
  EXPECT_EQ(log, (std::vector<std::string>{"hud", "dismiss", "open"}));
  // An empty answer and a failure both start from the defaults.
  for (const bool ok : {true, false}) {
    // The reply is empty in both rounds, so only the success flag differs between them.
    reply.clear();
    queryOk = ok;
    opened.clear();
    make().didSelectDevice(d, "yard");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].deviceSettingInfo, nullptr);
    EXPECT_TRUE(opened[0].isFirstSetting);
  }
}

TEST_F(AdvanceSettingModelTest, ADeviceWithoutACloudNameNeverAsksForEveryDevice) {
  const auto d = cloudDevice(11, "nameless");
  // Cleared afterwards, because cloudDevice gives each device a name.
  d->cloudDeviceInfo()->deviceJqName.clear();
  make().didSelectDevice(d, "nameless");
  // The query is skipped altogether, and the screen opens with the same defaults as after a failed
  // one.
  EXPECT_TRUE(queried.empty());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].isFirstSetting);
  EXPECT_EQ(opened[0].deviceSettingInfo, nullptr);
}

TEST_F(AdvanceSettingModelTest, OfflineACloudDeviceOpensOnlyWithItsCachedRecord) {
  const auto d = cloudDevice(9, "gate");
  network = 0;
  make().didSelectDevice(d, "gate");
  // Without a cached record the toast is all that happens.
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(log, std::vector<std::string>{"toast 网络不可用，请检查网络设置"});
  // The matching record is the second one, so simply taking the first would fail the check against
  // cache[1].
  cache = {setting("other"), setting(d->cloudDeviceInfo()->serialNumber)};
  log.clear();
  make().didSelectDevice(d, "gate");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].deviceSettingInfo, cache[1]);
  EXPECT_FALSE(opened[0].isFirstSetting);
  // The toast appears even though the cached record lets the screen open.
  EXPECT_EQ(log, (std::vector<std::string>{"toast 网络不可用，请检查网络设置", "open"}));
  EXPECT_TRUE(queried.empty());
}

TEST_F(AdvanceSettingModelTest, OnlyALargeListReloadsADeviceNotInUseFirst) {
  const auto d = alarm_settings_test::lanDevice(10, "hall");
  // Both maps are stored, so the device counts as already set up and only the reload varies from
  // tap to tap.
  types.insert(d->deviceId());
  sources.insert(d->deviceId());
  make().didSelectDevice(d, "hall");  // not a large list
  EXPECT_TRUE(reloads.empty());
  plentiful = true;
  // A device in use skips the reload even in a large list.
  d->setIsUsingDevice(true);
  make().didSelectDevice(d, "hall");
  EXPECT_TRUE(reloads.empty());
  // `opened` is not cleared in this test: it holds 2 after these taps, still 2 after the failed
  // reload, and 3 at the end.
  EXPECT_EQ(opened.size(), 2u);
  d->setIsUsingDevice(false);
  reloadResult = 1;
  log.clear();
  make().didSelectDevice(d, "hall");
  EXPECT_EQ(reloads.size(), 1u);
  EXPECT_EQ(opened.size(), 2u);
  // A failed reload dismisses the loading before its toast, and no open follows.
  EXPECT_EQ(log, (std::vector<std::string>{"hud", "dismiss", "toast 请确认设备是否正常在线"}));
  reloadResult = 0;
  make().didSelectDevice(d, "hall");
  EXPECT_EQ(opened.size(), 3u);
}

// ------------------------------------------------------------ chooser

ZQAlarmSelectedChannelsModel chooser(ZQAlarmChannelsStart mode, int rows) {
  ZQAlarmSelectedChannelsModel m;
  m.viewTypeMode = mode;
  // Each row gets an object of its own, so comparing pointers tells the rows apart.
  for (int i = 0; i < rows; ++i) m.channelsArray.push_back(std::make_shared<ZQChannelInfoBean>());
  return m;
}

TEST(SelectedChannelsModel, PlaybackTakesNoFifthTickUntilOneIsUnticked) {
  auto m = chooser(ZQAlarmChannelsStart::Playback, 6);
  for (int row = 0; row < 4; ++row) EXPECT_TRUE(m.toggleRow(row, false));
  EXPECT_FALSE(m.toggleRow(4, false));
  // The refused row has no entry at all, which differs from the "No" of a row that was unticked.
  EXPECT_EQ(m.stateOfRow(4), "");
  EXPECT_EQ(m.selectedChannelCounts, 4);
  // Unticking row 1 takes the count from 4 to 3, which makes room for row 4 and brings it back to
  // 4.
  EXPECT_TRUE(m.toggleRow(1, true));
  EXPECT_EQ(m.stateOfRow(1), "No");
  EXPECT_TRUE(m.toggleRow(4, false));
  EXPECT_EQ(m.startTitle(), "开始回放（4）");
  const auto chosen = m.chosenChannels();
  // Row 1 still has an entry but is left out, so rows 0, 2, 3 and 4 remain.
  EXPECT_EQ(chosen,
            (ZQAlarmSelectedChannelsModel::Channels{m.channelsArray[0], m.channelsArray[2],
                                                    m.channelsArray[3], m.channelsArray[4]}));
  EXPECT_EQ(ZQAlarmSelectedChannelsModel::isSingleFor(chosen), "NO");
}

TEST(SelectedChannelsModel, LiveViewHasNoLimit) {
  auto m = chooser(ZQAlarmChannelsStart::Live, 6);
  // At zero the title carries no parentheses.
  EXPECT_EQ(m.startTitle(), "开始实况");
  EXPECT_FALSE(m.canStart());
  // Six ticks exceed the playback limit of 4, and only the mode makes them acceptable.
  for (int row = 0; row < 6; ++row) EXPECT_TRUE(m.toggleRow(row, false));
  EXPECT_EQ(m.startTitle(), "开始实况（6）");
  EXPECT_EQ(m.navTitle(), "联动实况");
}

TEST(SelectedChannelsModel, OneChannelIsSingle) {
  auto m = chooser(ZQAlarmChannelsStart::Playback, 3);
  // One of three rows is ticked, so "YES" depends on the chosen channels and not on how many are
  // listed.
  m.toggleRow(2, false);
  EXPECT_EQ(ZQAlarmSelectedChannelsModel::isSingleFor(m.chosenChannels()), "YES");
  EXPECT_EQ(m.navTitle(), "联动回放");
}

}  // namespace
