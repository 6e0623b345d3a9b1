// The query conditions and the filter: the pure functions, and the engine's
// wrappers over a LAN device's stored maps and a cloud device's setting.
#include "app/alarm/zq_alarm_query_conditions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/alarm/zq_alarm_push_test_fixture.h"

using namespace alarm_push_test;
using platform::Value;
using zqalarm::Condition;

namespace {

Condition cond(const std::string &business, const std::string &types) {
  return {{"businessType", business}, {"operateType", types}};
}

Value typeMap(const std::vector<std::string> &on) {
  Value::Dict d;
  for (int i = 0; i < 5; ++i) d[std::to_string(i)] = Value(false);
  for (const auto &c : on) d[c] = Value(true);
  return Value(d);
}

// An "SDK3" recorder on the LAN that speaks ZEZE.
Device recorder(int32_t rowid, const std::string &sdk = "SDK3", int32_t dvr = 1, bool zeze = true) {
  auto d = lanDevice(rowid);
  d->setSdkType(sdk);
  d->setDVRType(dvr);
  d->setIsSupportZEZE(zeze);
  return d;
}

std::shared_ptr<ZQAlarmEventBean> event(int32_t channel, int32_t subType,
                                        const std::string &sdk = "SDK3") {
  auto e = std::make_shared<ZQAlarmEventBean>();
  e->channelIndex = channel;
  e->subType = subType;
  e->sdkType = sdk;
  return e;
}

std::vector<int32_t> channels(const std::vector<std::shared_ptr<ZQAlarmEventBean>> &l) {
  std::vector<int32_t> out;
  for (const auto &e : l) out.push_back(e->channelIndex);
  return out;
}

}  // namespace

TEST(AlarmQueryConditions, ConditionsByTypesSwitchedOn) {
  Fixture f;
  auto dev = recorder(3);
  auto m = f.make();
  struct Case {
    const char *name;
    std::vector<std::string> on;
    int64_t mask;
    std::vector<Condition> conditions;
  };
  const std::vector<Condition> full = {cond("Alarm", "257"), cond("Alert", "257")};
  const std::vector<Case> cases = {
      {"motion and input", {"1", "3"}, 0b1010, {cond("Alarm", "350,351,356,357")}},
      {"smart and video loss: 18 in two",
       {"2", "4"},
       0b10100,
       {cond("Alarm", "375,376,360,361,362,363,364,366,367,368,369,370,373,374,352,353"),
        cond("Alarm", "354,355")}},
      {"other alarms", {"0"}, 0b1, full},
      {"other alarms with more", {"0", "2"}, 0b101, full},
      {"all five", {"0", "1", "2", "3", "4"}, -1, full},
      {"none", {}, 0, {cond("Alarm", "")}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    f.storage.writePushType(typeMap(c.on), dev->deviceId());
    EXPECT_EQ(m->makeAlarmSubTypeAdvancedFiveTypeAccessWithDevInfo(*dev), c.mask);
    EXPECT_EQ(m->makeQueryAlarmEventTypeConditionsWithDevInfo(*dev), c.conditions);
  }
  // Nothing stored: every type.
  auto fresh = recorder(4);
  EXPECT_EQ(m->makeAlarmSubTypeAdvancedFiveTypeAccessWithDevInfo(*fresh), -1);
  EXPECT_EQ(m->makeQueryAlarmEventTypeConditionsWithDevInfo(*fresh), full);
}

TEST(AlarmQueryConditions, OnlySdk3ZezeRecordersGetConditions) {
  Fixture f;
  auto m = f.make();
  struct Case {
    const char *name;
    Device device;
    bool gets;
  };
  const std::vector<Case> cases = {
      {"SDK3 ZEZE recorder", recorder(1), true},
      {"recorder without ZEZE", recorder(2, "SDK3", 1, false), false},
      {"SDK3 camera", recorder(3, "SDK3", 0, true), false},
      {"SDK2 recorder", recorder(4, "SDK2", 1, true), false},
      {"platform", recorder(5, "VMSSDK", 2, true), false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(m->makeQueryAlarmEventTypeConditionsWithDevInfo(*c.device).empty(), !c.gets);
  }
}

TEST(AlarmQueryConditions, PureConditionPieces) {
  EXPECT_EQ(zqalarm::conditionWithBusinessType("Alert", {1, 22, 333}), cond("Alert", "1,22,333"));
  EXPECT_EQ(zqalarm::conditionWithBusinessType("Alarm", {}), cond("Alarm", ""));
  // All four groups: 22 sub-types, 16 then 6.
  const auto all = zqalarm::conditionsWithFiveTypeAccess(0b11110);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1], cond("Alarm", "356,357,352,353,354,355"));
  EXPECT_TRUE(zqalarm::conditionsForDevice(false, -1).empty());
  EXPECT_EQ(zqalarm::nvrSdk3FiveTypeMapOperateType().count(0), 0u);
  EXPECT_EQ(zqalarm::nvrSdk3FiveTypeMapOperateType().at(257), std::vector<int64_t>{257});
}

TEST(AlarmQueryConditions, MasksFromMapsAndCloudLists) {
  using zqalarm::PushMap;
  EXPECT_EQ(zqalarm::fiveTypeAccess(std::nullopt), -1);
  EXPECT_EQ(zqalarm::fiveTypeAccess(PushMap{{"1", true}, {"4", true}, {"9", true}}), 0b10010);
  EXPECT_EQ(zqalarm::channelAccess(std::nullopt), -1);
  EXPECT_EQ(zqalarm::channelAccess(PushMap{}), 0);
  EXPECT_EQ(zqalarm::channelAccess(PushMap{{"0", true}, {"67", true}, {"2", false}, {"x", true}}),
            0b1001);
  EXPECT_EQ(zqalarm::pushMapFromCloudList(std::string("all")), std::nullopt);
  EXPECT_EQ(zqalarm::pushMapFromCloudList(std::nullopt), std::nullopt);
  EXPECT_EQ(zqalarm::pushMapFromCloudList(std::string("1;;3")),
            (PushMap{{"1", true}, {"3", true}}));
}

TEST(AlarmQueryConditions, LanSourcesKeepTheirChannelsOnly) {
  Fixture f;
  auto dev = recorder(9);
  f.storage.writeChannelAndDevicePushDictionary(
      {{dev->deviceId(),
        Value(Value::Dict{{"0", Value(true)}, {"3", Value(true)}, {"5", Value(false)}})}});
  auto m = f.make();
  EXPECT_EQ(m->makeAlarmSubTypeAdvancedChlAccessWithDevInfo(*dev), 0b1001);
  const std::vector<std::shared_ptr<ZQAlarmEventBean>> in = {
      event(0, 350), event(3, 999), event(5, 350), event(67, 350), event(64, 350), event(1, 350)};
  // Channel 67 counts as channel 3, 64 as 0.
  EXPECT_EQ(channels(m->filtrateAlarmEvents(in, *dev, false)),
            (std::vector<int32_t>{0, 3, 67, 64}));
}

TEST(AlarmQueryConditions, TypesFilterByTheEventsGroup) {
  Fixture f;
  auto dev = recorder(9);
  f.storage.writePushType(typeMap({"1", "4"}), dev->deviceId());
  auto m = f.make();
  // Table 3 (an "SDK3" recorder): 350 motion, 356 input, 352 video loss,
  // 371 listed as other, 999 unknown (other).
  const std::vector<std::shared_ptr<ZQAlarmEventBean>> in = {
      event(0, 350), event(1, 356), event(2, 352), event(3, 371), event(4, 999)};
  EXPECT_EQ(channels(m->filtrateAlarmEvents(in, *dev, true)), (std::vector<int32_t>{0, 2}));
  // Without the types and without a source map: nothing filtered.
  EXPECT_EQ(channels(m->filtrateAlarmEvents(in, *dev, false)),
            (std::vector<int32_t>{0, 1, 2, 3, 4}));
  // The group is read in the event's own table: "SDK2" recorder events.
  const std::vector<std::shared_ptr<ZQAlarmEventBean>> sdk2 = {event(0, 350, "SDK2"),
                                                               event(1, 908, "SDK2")};
  EXPECT_EQ(channels(m->filtrateAlarmEvents(sdk2, *dev, true)), std::vector<int32_t>{0});
}

TEST(AlarmQueryConditions, CloudDevicesReadTheirCloudSetting) {
  Fixture f;
  auto all = cloudDevice("SN-ALL", "jq1"), some = cloudDevice("SN-SOME", "jq2"),
       none = cloudDevice("SN-NONE", "jq3");
  auto setting = [](const std::string &sn, const std::string &at, const std::string &ac) {
    auto s = std::make_shared<ZQAlarmSettingInfoBean>();
    s->serialNumber = sn;
    s->alarmTypeSet = at;
    s->alarmChannelSet = ac;
    return s;
  };
  f.settings.setAlarmSettingList(
      {setting("SN-ALL", "all", "all"), setting("SN-SOME", "1;3", "2;0")});
  auto m = f.make();
  const std::vector<std::shared_ptr<ZQAlarmEventBean>> in = {event(2, 5, "SDK2"),
                                                             event(70, 999, "SDK2")};
  for (const auto *d : {&all, &none}) {
    EXPECT_EQ(m->makeAlarmSubTypeAdvancedFiveTypeAccessWithDevInfo(**d), -1);
    EXPECT_EQ(m->makeAlarmSubTypeAdvancedChlAccessWithDevInfo(**d), -1);
    const auto out = m->filtrateAlarmEvents(in, **d, true);
    EXPECT_EQ(out, in);  // no filtering at all
  }
  EXPECT_EQ(m->makeAlarmSubTypeAdvancedFiveTypeAccessWithDevInfo(*some), 0b1010);
  EXPECT_EQ(m->makeAlarmSubTypeAdvancedChlAccessWithDevInfo(*some), 0b101);
  // A camera's "SDK3" events: 5 is motion in table 1.
  auto cloudEvent = event(2, 5, "SDK3");
  EXPECT_EQ(m->filtrateAlarmEvents({cloudEvent, event(1, 5, "SDK3")}, *some, true).size(), 1u);
}

TEST(AlarmQueryConditions, AnUnknownDeviceIsNotFiltered) {
  Fixture f;
  auto demo = lanDevice(1);
  auto l = std::make_shared<ZQLocalDeviceInfoBean>(*demo->localDeviceInfo());
  l->isDemo = true;
  demo->setLocalDeviceInfo(l);
  auto m = f.make();
  EXPECT_EQ(m->makeAlarmSubTypeAdvancedFiveTypeAccessWithDevInfo(*demo), -1);
  EXPECT_EQ(m->makeAlarmSubTypeAdvancedChlAccessWithDevInfo(*demo), -1);
  EXPECT_EQ(f.logs,
            (std::vector<std::string>{"[QueryAlarm][makeAdvancedFiveType][Failed][unknow dev type]",
                                      "[QueryAlarm][makeAdvancedChl][Failed][unknow dev type]"}));
}
