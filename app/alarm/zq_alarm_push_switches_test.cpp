// The push switches over fakes: where a switch is stored, what goes to the
// cloud, which devices may be switched, the surplus check of large lists,
// and the cloud alarm settings cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/alarm/zq_alarm_push_test_fixture.h"

using namespace alarm_push_test;
using Dict = platform::Value::Dict;
using platform::Value;

namespace {

// getCanSetPushStatesDeviceList accepts a cloud device only if its serial has exactly 30
// characters.
const std::string kSn30(30, 'S');

// A missing key and a stored false both give false, so tests that care about the difference check
// count or compare whole dictionaries.
bool stateIn(const Dict &d, const std::string &key) {
  auto it = d.find(key);
  return it != d.end() && it->second.asBool();
}

}  // namespace

TEST(AlarmPushSwitches, KeyMoveFromDeviceIdToDeviceOnlyId) {
  Fixture f;
  struct Case {
    const char *name;
    Device device;
    Dict before;
    bool moved;
    Dict after;
  };
  // Its deviceId is "SN1" and its deviceOnlyId "u1jq1", so an entry can move between two distinct
  // keys.
  auto cloud = cloudDevice("SN1", "jq1");
  auto quick = cloudDevice("QSN", "jqq", false, true);  // deviceId "fastQSN"
  auto lan = lanDevice(5);
  // A move needs a cloud record that is not quick add, two different keys and an entry under the
  // old one. The returned flag matters as well: the surplus check writes the dictionary back only
  // when it is true.
  const std::vector<Case> cases = {
      {"cloud entry moves",
       cloud,
       {{"SN1", Value(true)}, {"x", Value(false)}},
       true,
       {{"u1jq1", Value(true)}, {"x", Value(false)}}},
      {"a missing value becomes 0", cloud, {{"SN1", Value()}}, true, {{"u1jq1", Value(0)}}},
      {"no old entry", cloud, {{"u1jq1", Value(true)}}, false, {{"u1jq1", Value(true)}}},
      {"quick add never moves",
       quick,
       {{"fastQSN", Value(true)}},
       false,
       {{"fastQSN", Value(true)}}},
      {"a LAN device never moves", lan, {{"5", Value(true)}}, false, {{"5", Value(true)}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The function edits the dictionary in place, so each case works on a copy.
    Dict d = c.before;
    EXPECT_EQ(ZQAlarmEventsManager::updatePushStateDictionaryForDevice(d, *c.device), c.moved);
    // Comparing whole dictionaries also catches an old key left behind or a neighbour such as "x"
    // being changed.
    EXPECT_EQ(Value(d), Value(c.after));
  }
}

TEST(AlarmPushSwitches, LanFlipRecordsOnMainAndSendsNothing) {
  Fixture f;
  auto dev = lanDevice(7);
  f.devices = {dev};
  auto m = f.make();
  std::vector<bool> results;
  m->setDeviceAlarmStatusWithDeviceInfo(dev, [&](bool ok) { results.push_back(ok); });
  // The fixture holds tasks until drain or step, so nothing has been reported at this point.
  EXPECT_TRUE(results.empty());  // read off the main queue first
  f.drain();
  // The stored state is read in the background task, and the new one is written and reported in
  // the main one.
  EXPECT_EQ(f.ran, (std::vector<std::string>{"bg", "main"}));
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_TRUE(stateIn(f.pushDictionary(false), "7"));
  EXPECT_TRUE(m->readPushStatus(dev));

  // The same call now finds true under "7" and therefore switches off; the caller never passes the
  // wanted state.
  m->setDeviceAlarmStatusWithDeviceInfo(dev, [&](bool ok) { results.push_back(ok); });
  f.drain();
  EXPECT_EQ(results, (std::vector<bool>{true, true}));
  EXPECT_FALSE(stateIn(f.pushDictionary(false), "7"));
  EXPECT_TRUE(f.cloudSent.empty());
  EXPECT_EQ(f.logs, (std::vector<std::string>{
                        "[Alarm][Set alarm switch] => [DN:lan-7][AS:0][Switch on]",
                        "[Alarm][Set alarm switch] => [DN:lan-7][AS:0][Off switch]"}));
}

TEST(AlarmPushSwitches, CloudFlipSendsTheTokenAndMovesTheOldEntryOnSuccess) {
  Fixture f;
  auto dev = cloudDevice(kSn30, "jq1", true);
  f.devices = {dev};
  // An entry of an older version, under the serial number.
  f.storage.writePushDictionary({{kSn30, Value(true)}, {"other", Value(true)}}, true);
  f.storage.writePushToken(std::string("tok-9"));
  auto m = f.make();
  bool result = false;
  // The decision already sees the old entry, because storedPushState moves the key in its own
  // copy. It reads on, so false is what goes to the cloud.
  m->setDeviceAlarmStatusWithDeviceInfo(dev, [&](bool ok) { result = ok; });
  f.drain();
  EXPECT_TRUE(result);
  EXPECT_EQ(f.cloudSent, std::vector<std::string>{"tok-9 " + kSn30 + " false"});
  // The move reaches the store only now, together with the accepted state: the serial key is gone,
  // "u1jq1" holds false and the unrelated entry is untouched.
  EXPECT_EQ(Value(f.pushDictionary(true)),
            Value(Dict{{"u1jq1", Value(false)}, {"other", Value(true)}}));
  EXPECT_TRUE(f.pushDictionary(false).empty());

  // Without a token the empty text goes out.
  f.storage.removePushToken();
  // The accepted switch left the state off, so this flip sends true. A null callback is allowed,
  // as the report checks it before calling.
  m->setDeviceAlarmStatusWithDeviceInfo(dev, nullptr);
  f.drain();
  EXPECT_EQ(f.cloudSent.back(), " " + kSn30 + " true");
  EXPECT_TRUE(stateIn(f.pushDictionary(true), "u1jq1"));
}

TEST(AlarmPushSwitches, CloudFailureReportsNoAndKeepsTheState) {
  Fixture f;
  auto dev = cloudDevice(kSn30, "jq1");
  f.devices = {dev};
  f.storage.writePushDictionary({{kSn30, Value(true)}}, false);
  // Makes the fake cloud call take its failure path.
  f.cloudError = 12;
  auto m = f.make();
  std::vector<bool> results;
  m->setDeviceAlarmStatusWithDeviceInfo(dev, [&](bool ok) { results.push_back(ok); });
  f.drain();
  EXPECT_EQ(results, std::vector<bool>{false});
  ASSERT_EQ(f.cloudSent.size(), 1u);
  // The entry even keeps its old serial key, since a refused switch writes nothing and the move
  // was made on a copy alone.
  EXPECT_EQ(Value(f.pushDictionary(false)), Value(Dict{{kSn30, Value(true)}}));
}

TEST(AlarmPushSwitches, QuickAddEntriesStayUnderTheirKey) {
  Fixture f;
  auto dev = cloudDevice("QSN", "jqq", false, true);
  f.storage.writePushDictionary({{"fastQSN", Value(false)}}, false);
  auto m = f.make();
  m->setDeviceAlarmStatusWithDeviceInfo(dev, nullptr);
  f.drain();
  EXPECT_EQ(f.cloudSent, std::vector<std::string>{" QSN true"});
  // The stored false becomes true under the same key, although the request names the device by its
  // plain serial.
  EXPECT_EQ(Value(f.pushDictionary(false)), Value(Dict{{"fastQSN", Value(true)}}));
}

TEST(AlarmPushSwitches, NoRecordAnswersNoAtOnce) {
  Fixture f;
  auto m = f.make();
  std::vector<bool> results;
  // This bean has neither a local nor a cloud record, so the call reports false before it returns
  // and queues no task.
  m->setDeviceAlarmStatusWithDeviceInfo(std::make_shared<ZQDeviceInfoBean>(),
                                        [&](bool ok) { results.push_back(ok); });
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_TRUE(f.queue.empty());
  EXPECT_EQ(f.logs,
            std::vector<std::string>{"[Alarm][Set alarm switch] => [No device information]"});
}

TEST(AlarmPushSwitches, LargeListReloadsAnUnusedDeviceBeforeSwitchingOn) {
  Fixture f;
  f.plentiful = true;
  // Both devices get switched on in a large list, and only the one not in use needs its channels
  // reloaded first.
  auto idle = lanDevice(1), used = lanDevice(2);
  used->setIsUsingDevice(true);
  auto m = f.make();
  m->setDeviceAlarmStatusWithDeviceInfo(idle, nullptr);
  m->setDeviceAlarmStatusWithDeviceInfo(used, nullptr);
  // The queue has to run before the next flip of idle. Otherwise its stored state would still be
  // off and the call would take the switch-on branch again.
  f.drain();
  EXPECT_EQ(f.reloaded, std::vector<std::string>{"lan-1"});
  m->setDeviceAlarmStatusWithDeviceInfo(idle, nullptr);  // off: no reload
  f.drain();
  EXPECT_EQ(f.reloaded.size(), 1u);
}

TEST(AlarmPushSwitches, ReapplySendsTheStoredStateAgain) {
  Fixture f;
  auto dev = cloudDevice(kSn30, "jq1");
  f.storage.writePushDictionary({{"u1jq1", Value(true)}}, false);
  f.storage.writePushToken(std::string("tok-1"));
  auto m = f.make();
  // Sends the state as stored instead of its opposite. A flip would have sent false here, as the
  // entry is on.
  m->synchronizationDeviceAlarmStatusWithDeviceInfo(dev);
  f.drain();
  EXPECT_EQ(f.cloudSent, std::vector<std::string>{"tok-1 " + kSn30 + " true"});
  EXPECT_TRUE(stateIn(f.pushDictionary(false), "u1jq1"));
}

TEST(AlarmPushSwitches, DevicesWhoseSwitchMayBeSet) {
  Fixture f;
  // Builds a shared cloud device whose serial passes the length check, so the outcome depends on
  // the share rules alone.
  auto share = [](const std::string &sn, uint64_t type, const std::string &user,
                  const std::string &perms) {
    auto d = cloudDevice(sn, "jq-" + user + std::to_string(type));
    auto s = std::make_shared<ZQShareDeviceInfoBean>();
    s->deviceShareType = type;
    s->deviceUserName = user;
    s->permissionStr = perms;
    d->setShareDeviceInfo(s);
    return d;
  };
  auto demo = lanDevice(1, "demo");
  {
    // The flag is set on a copy of the local record, which then replaces the device's own.
    auto l = std::make_shared<ZQLocalDeviceInfoBean>(*demo->localDeviceInfo());
    l->isDemo = true;
    demo->setLocalDeviceInfo(l);
  }
  struct Case {
    const char *name;
    Device device;
    bool allowed;
  };
  // The alarm right is number 3, counted from 0, so "1;0;0;1;0;0" grants it and "1;1;1;0;1;1" does
  // not. Type 3 is refused whatever its rights or user name, while a whole share goes by the user
  // name and ignores the rights.
  const std::vector<Case> cases = {
      {"LAN", lanDevice(2), true},
      {"demo", demo, false},
      {"cloud, 30-character serial", cloudDevice(kSn30, "a"), true},
      {"cloud, 29-character serial", cloudDevice(std::string(29, 'S'), "b"), false},
      {"cloud, 31-character serial", cloudDevice(std::string(31, 'S'), "c"), false},
      {"shared whole as admin", share(kSn30, 0, "admin", ""), true},
      {"shared whole as another user", share(kSn30, 0, "guest", "1;1;1;1;1;1"), false},
      {"function share with the alarm right", share(kSn30, 2, "guest", "1;0;0;1;0;0"), true},
      {"function share without the alarm right", share(kSn30, 2, "guest", "1;1;1;0;1;1"), false},
      {"function share of one channel", share(kSn30, 3, "admin", "1;1;1;1;1;1"), false},
  };
  std::vector<Device> expected;
  for (const auto &c : cases) {
    f.devices.push_back(c.device);
    if (c.allowed) expected.push_back(c.device);
  }
  auto m = f.make();
  const auto got = m->getCanSetPushStatesDeviceList();
  // Checking case by case names the one that fails; the comparison after the loop adds the order
  // and rules out duplicates.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(std::find(got.begin(), got.end(), c.device) != got.end(), c.allowed);
  }
  EXPECT_EQ(got, expected);  // device-list order
}

TEST(AlarmPushSwitches, SurplusCheckKeepsTheFirst64AndFlipsTheRestOneAfterAnother) {
  Fixture f;
  Dict on;
  // Device-list order is not key order: rowids 170 down to 101.
  for (int id = 170; id > 100; --id) {
    f.devices.push_back(lanDevice(id));
    on[std::to_string(id)] = Value(true);
  }
  on["999"] = Value(true);  // no such device: stays as it is
  f.storage.writePushDictionary(on, false);
  auto m = f.make();
  // There are 71 entries on, above the limit of 64. Walking the device list keeps 170 down to 107,
  // which leaves 106 to 101 to be flipped. "999" is surplus too, but no device is found for it.
  m->checkUnSuportAlarmStorageDevicesPushOnCounts();
  EXPECT_TRUE(f.storage.readCheckUnSuportAlarmStorageDevicesFlag());
  // Nothing waits: one flip is queued, on the background queue.
  ASSERT_EQ(f.queue.size(), 1u);
  // The flag in each queued pair tells whether the task is for the main queue.
  EXPECT_FALSE(f.queue.front().first);
  while (f.step()) EXPECT_LE(f.queue.size(), 1u);  // one flip at a time
  std::vector<std::string> pairs;
  // Six surplus devices each take one background and one main task. Strict alternation shows that
  // a flip starts only from the report of the one before.
  for (int i = 0; i < 6; ++i) pairs.insert(pairs.end(), {"bg", "main"});
  EXPECT_EQ(f.ran, pairs);

  const Dict after = f.pushDictionary(false);
  // Had the check kept devices in key order, "101" and its neighbours would have stayed on
  // instead.
  for (int id = 170; id > 106; --id) EXPECT_TRUE(stateIn(after, std::to_string(id))) << id;
  for (int id = 106; id > 100; --id) EXPECT_FALSE(stateIn(after, std::to_string(id))) << id;
  EXPECT_TRUE(stateIn(after, "999"));
  EXPECT_TRUE(f.cloudSent.empty());

  // Once per installation.
  f.storage.writePushDictionary(on, false);
  // The flag from the first run makes this call return before it looks at the dictionary, although
  // 71 entries are on again.
  m->checkUnSuportAlarmStorageDevicesPushOnCounts();
  EXPECT_TRUE(f.queue.empty());
  EXPECT_EQ(Value(f.pushDictionary(false)), Value(on));
}

TEST(AlarmPushSwitches, SurplusCheckAt64OnlySetsItsFlag) {
  Fixture f;
  Dict on;
  for (int id = 1; id <= 64; ++id) {
    f.devices.push_back(lanDevice(id));
    on[std::to_string(id)] = Value(true);
  }
  f.devices.push_back(lanDevice(65));
  // This entry makes 65 in the dictionary but only 64 that are on, and only those count against
  // the limit.
  on["65"] = Value(false);
  f.storage.writePushDictionary(on, false);
  auto m = f.make();
  m->checkUnSuportAlarmStorageDevicesPushOnCounts();
  // The flag is written before the count is looked at, so a list within the limit uses up the
  // single check as well.
  EXPECT_TRUE(f.storage.readCheckUnSuportAlarmStorageDevicesFlag());
  EXPECT_TRUE(f.queue.empty());
  EXPECT_EQ(Value(f.pushDictionary(false)), Value(on));
}

TEST(AlarmPushSwitches, SurplusCheckMovesOldCloudKeysBeforeCounting) {
  Fixture f;
  Dict on;
  // A cloud device first in the list, still keyed by its serial number.
  auto cloud = cloudDevice(kSn30, "jq1");
  f.devices.push_back(cloud);
  on[kSn30] = Value(true);
  for (int id = 1; id <= 65; ++id) {
    f.devices.push_back(lanDevice(id));
    on[std::to_string(id)] = Value(true);
  }
  f.storage.writePushDictionary(on, false);
  auto m = f.make();
  // The cloud device comes first: its entry moves to "u1jq1" and takes one of the 64 places, LAN
  // devices 1 to 63 take the rest, and 64 and 65 are flipped. Without the move its entry would not
  // be found under the new key, and 64 would have stayed on.
  m->checkUnSuportAlarmStorageDevicesPushOnCounts();
  f.drain();
  const Dict after = f.pushDictionary(false);
  EXPECT_TRUE(stateIn(after, "u1jq1"));
  // The moved dictionary is written back during the walk, so the later flips read and save it
  // without the old key.
  EXPECT_EQ(after.count(kSn30), 0u);
  EXPECT_TRUE(stateIn(after, "63"));
  EXPECT_FALSE(stateIn(after, "64"));
  EXPECT_FALSE(stateIn(after, "65"));
  // The cloud device was kept, and switching off LAN devices sends nothing.
  EXPECT_TRUE(f.cloudSent.empty());
}

TEST(AlarmPushSwitches, SettingsFetchReplacesTheCacheOnlyForAllDevices) {
  Fixture f;
  auto setting = [](const std::string &sn) {
    auto s = std::make_shared<ZQAlarmSettingInfoBean>();
    s->serialNumber = sn;
    return s;
  };
  // Replies are looked up by the name asked for. A name without a reply takes the failure path.
  f.settingReplies = {{"", {setting("SN1"), setting("SN2")}}, {"jq-3", {setting("SN3")}}};
  auto m = f.make();
  std::vector<std::string> seen;
  auto record = [&](bool ok, std::vector<std::shared_ptr<ZQAlarmSettingInfoBean>> l) {
    seen.push_back((ok ? "ok " : "failed ") + std::to_string(l.size()));
  };
  m->queryAlarmSettingWithDeviceName("", record);
  EXPECT_EQ(f.settings.alarmSettingList().size(), 2u);
  EXPECT_EQ(f.settings.getCloudDeviceAlarmSettingInfoBeanWithSerialNumber("SN2")->serialNumber,
            "SN2");
  m->queryAlarmSettingWithDeviceName("jq-3", record);
  // The answer for "jq-3" holds one setting; had it replaced the cache, the size would be 1 and
  // SN3 would be found.
  EXPECT_EQ(f.settings.alarmSettingList().size(), 2u);
  EXPECT_EQ(f.settings.getCloudDeviceAlarmSettingInfoBeanWithSerialNumber("SN3"), nullptr);
  EXPECT_EQ(f.settings.getCloudDeviceAlarmSettingInfoBeanWithSerialNumber(""), nullptr);

  // From here each query fails, and a failure must leave the cached settings as they were.
  f.settingReplies.clear();
  m->queryAlarmSettingWithDeviceName("", record);
  // Starts as true so that the false checked below proves the callback ran. A lambda taking just a
  // bool selects the shorter overload, which forwards to the full one and drops the list.
  bool plain = true;
  m->queryAlarmSettingWithDeviceName("jq-4", [&](bool ok) { plain = ok; });
  EXPECT_FALSE(plain);
  EXPECT_EQ(f.settings.alarmSettingList().size(), 2u);
  EXPECT_EQ(seen, (std::vector<std::string>{"ok 2", "ok 1", "failed 0"}));
  EXPECT_EQ(f.logs,
            (std::vector<std::string>{
                "[Alarm][Query alarm advanced configuration] => [DN:all][Failed][error:7]",
                "[Alarm][Query alarm advanced configuration] => [DN:jq-4][Failed][error:7]"}));
}

TEST(AlarmPushSwitches, SettingsCacheMakesItsTable) {
  // Declared before the database so that the folder is removed only after the database object is
  // gone.
  foundation_test::ScratchFolder folder;
  ZQDataBase db(folder / "Documents");
  EXPECT_FALSE(db.recordedVersion("ZQAlarmSettingInfoBean").has_value());
  // Constructing the DAO over a database is what creates and records the table: no version is
  // known before this line, and version 1 is known after it.
  ZQAlarmSettingDao dao(&db);
  EXPECT_EQ(db.recordedVersion("ZQAlarmSettingInfoBean"), 1);
  EXPECT_TRUE(dao.queryAlarmSettingInfo().empty());
  EXPECT_TRUE(dao.alarmSettingList().empty());
}
