// The alarm engine against the cloud device service's alarm stores
// (tools/cloud_sim.py over HTTPS, its stores in tools/cloud_sim_alarms.py):
// a timer tick asks each cloud device with alarm storage for the last day's
// alarms of the types its cloud setting chooses, and stores what comes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/alarm/zq_alarm_engine_sim_test_support.h"
#include "app/cloud/zq_cloud_service_test_support.h"
#include "app/foundation/zq_public_util.h"
#include "app/net/zq_afnet_work_manager.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/main_queue.h"
#include "testsupport/peer_process.h"

namespace {

// One value for both sides: the simulator's account and the stored user's password are built from
// it and so agree.
const std::string kAlarmCloudDigest = ZQStringExt::md5String32("alarm-password");

// PushType goes out as a string while the type, subtype, time and channel are numbers. The tests
// filter by PushType, not by AlarmType.
nlohmann::json cloudAlarm(const std::string &id, int64_t time, int type, int sub,
                          const std::string &pushType, int channel) {
  return {{"AlarmID", id},       {"AlarmType", type},    {"AlarmSubtype", sub},
          {"AlarmTime", time},   {"ChannelID", channel}, {"ChannelName", "Yard"},
          {"PushType", pushType}};
}

// The engine's stores come from the EngineOnSims base and so exist before the simulator and the
// HTTP manager; the constructor then points those stores at the simulator.
struct AlarmEngineOnCloud : ::testing::Test, alarm_sim_test::EngineOnSims {
  cloud_test::Certificates certs{"zq_alarm_engine_cloud_sim_test"};
  testsupport::PeerProcess sim;
  std::unique_ptr<ZQAfnetWorkManager> http;

  AlarmEngineOnCloud() {
    EXPECT_TRUE(certs.ok());
    EXPECT_TRUE(
        sim.start({"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py",
                   "--services-only", "--services-tls", certs.path("local.pem"),
                   certs.path("local.key"), "--services-user", "alarm-user:" + kAlarmCloudDigest}));
    // The simulator tells its port on a "SERVICES " line. If none comes, the stream is empty, port
    // stays 0 and the check below fails.
    std::istringstream ports(sim.waitLine("SERVICES ").value_or(""));
    int port = 0;
    ports >> port;
    EXPECT_GT(port, 0);
    http = std::make_unique<ZQAfnetWorkManager>(
        ZQAfnetWorkManager::configuration(certs.path("ca.pem")));
    // Only a raw pointer is handed over; http keeps ownership, so the destructor takes the pointer
    // back before that member is destroyed.
    ZQAfnetWorkManager::useManager(http.get());
    store.writeAppModel(3);
    const std::string host = "127.0.0.1:" + std::to_string(port);
    // Both host keys name the simulator, so requests reach it whichever of the two is read.
    store.defaults().set(ZQPublicUtil::kForeignHostKey, host);
    store.defaults().set(ZQPublicUtil::kChinaHostKey, host);
    auto user = std::make_shared<ZQUserInfoBean>();
    user->username = "alarm-user";
    user->password = kAlarmCloudDigest;
    store.writeUserInfo(user);
  }
  ~AlarmEngineOnCloud() override { ZQAfnetWorkManager::useManager(nullptr); }

  // Sends one command and waits for its answer, so the store is in place before the test goes on.
  // A bare "OK" leaves "" after the prefix; no answer becomes "ERR" and fails. A failed ASSERT
  // leaves only this helper, not the calling test.
  void say(const std::string &line) {
    ASSERT_TRUE(sim.writeInput(line + "\n"));
    ASSERT_EQ(sim.waitLine("OK").value_or("ERR"), "");
  }
  std::shared_ptr<ZQDeviceInfoBean> cloudCamera(int n) {
    auto d = device_test::cloudDevice(n);
    // Set ahead of pushOn, which picks the push dictionary by whether the device supports alarm
    // storage.
    d->cloudDeviceInfo()->cloudStorageCapacity = 1;  // alarm storage
    devices.deviceInfoList.addObject(d);
    pushOn(d);
    return d;
  }
  // The alarm queries the service saw, by serial number.
  std::map<std::string, std::string> alarmQueries() {
    // Rebuilt from the simulator's whole output on each call. A later query for the same serial
    // number replaces the earlier one.
    std::map<std::string, std::string> out;
    std::istringstream lines(sim.output());
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("REQ ", 0) != 0) continue;
      const auto req = nlohmann::json::parse(line.substr(4));
      const std::string path = req.value("path", "");
      // The serial number is the path segment before "/AlarmInfo?", and the 11 characters of that
      // marker are skipped: ".../SN2/AlarmInfo?AT=-1" gives SN2 and "AT=-1".
      const auto at = path.find("/AlarmInfo?");
      if (at == std::string::npos) continue;
      const std::string head = path.substr(0, at);
      out[head.substr(head.rfind('/') + 1)] = path.substr(at + 11);
    }
    return out;
  }
};

}  // namespace

TEST_F(AlarmEngineOnCloud, TickStoresEachCloudDevicesAlarmsOfItsChosenTypes) {
  // Read before the engine starts, so the engine's own clock reading can't be earlier; the BT
  // bounds at the end rely on this.
  const int64_t t = now();
  auto none = cloudCamera(1);    // no cloud setting: every type ("-1")
  auto chosen = cloudCamera(2);  // types 0 and 2 only, as they are listed
  auto all = cloudCamera(3);     // "all" types: "-1"
  auto typesOf = [](const std::string &sn, const std::string &types) {
    auto setting = std::make_shared<ZQAlarmSettingInfoBean>();
    setting->serialNumber = sn;
    setting->alarmTypeSet = types;
    setting->alarmChannelSet = "all";
    return setting;
  };
  // SN1 is left out on purpose to cover a device without a setting. The fixture's settings fetch
  // answers with this list, so it is filled before the tick.
  cloudSettings = {typesOf("SN2", "0;2"), typesOf("SN3", "all")};
  // a-1 is 90000 seconds old, 3600 more than the 86400 of the window, so only a-2 and a-3 can be
  // stored.
  say("alarms SN1 " + nlohmann::json::array({cloudAlarm("a-1", t - 90000, 1, 601, "1", 1),
                                             cloudAlarm("a-2", t - 600, 1, 601, "1", 1),
                                             cloudAlarm("a-3", t - 300, 1, 602, "2", 2)})
                          .dump());
  // Both records have AlarmType 1 and differ in PushType: "1" is not among the chosen "0;2" and
  // b-1 is dropped, "2" is and b-2 stays.
  say("alarms SN2 " + nlohmann::json::array({cloudAlarm("b-1", t - 500, 1, 601, "1", 1),
                                             cloudAlarm("b-2", t - 400, 1, 603, "2", 1)})
                          .dump());
  say("alarms SN3 " + nlohmann::json::array({cloudAlarm("c-1", t - 200, 1, 601, "1", 1)}).dump());
  start()->queryAlarmEventsTimerAciton();
  // Runs main queue tasks while it waits; notices.waitFor would block this thread without running
  // them.
  platform::mainQueue()->runUntil(
      [&] { return notices.count(ZQAlarmEventsManager::kHasNewAlarmEvent) > 0; }, 30);
  ASSERT_EQ(notices.count(ZQAlarmEventsManager::kHasNewAlarmEvent), 1);
  // One notice covers the whole pass: a-2 and a-3, b-2 and c-1 make 4.
  EXPECT_EQ(notices.all().front().second, 4);

  auto first = storedOf(none->deviceId());
  ASSERT_EQ(first.size(), 2u);  // the day-old one lies outside the window
  // Newest first: a-3 is 300 seconds old, a-2 600.
  EXPECT_EQ(first[0]->alarmID, "a-3");
  EXPECT_EQ(first[1]->alarmID, "a-2");
  EXPECT_TRUE(first[0]->isCloudAlarm);
  auto second = storedOf(chosen->deviceId());
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0]->alarmID, "b-2");
  EXPECT_EQ(storedOf(all->deviceId()).size(), 1u);

  const auto queries = alarmQueries();
  ASSERT_EQ(queries.size(), 3u);
  for (const auto &[sn, query] : queries) {
    // The setting's "0;2" travels percent-encoded, its semicolon as %3B.
    const std::string types = sn == "SN2" ? "AT=0%3B2" : "AT=-1";
    EXPECT_NE(query.find(types), std::string::npos) << sn << ": " << query;
    EXPECT_NE(query.find("AST=-1"), std::string::npos) << query;
    EXPECT_NE(query.find("CID=-1"), std::string::npos) << query;
    EXPECT_NE(query.find("MN=200"), std::string::npos) << query;
    const auto bt = query.find("BT=");
    ASSERT_NE(bt, std::string::npos);
    // Skips the three characters of "BT="; atoll stops at the first character that is not a digit.
    const int64_t begin = std::atoll(query.c_str() + bt + 3);
    EXPECT_GE(begin, t - 86400);
    // Five seconds are allowed between reading t and the engine building its query.
    EXPECT_LE(begin, t - 86400 + 5);
  }
}

TEST_F(AlarmEngineOnCloud, RefusedStoreLeavesTheDeviceWithoutEventsAndThePassGoesOn) {
  const int64_t t = now();
  cloudCamera(1);
  auto good = cloudCamera(2);
  // SN1 is first in the device list and its query is refused, so SN2's event shows that one
  // failure does not end the pass.
  say("alarms-fail SN1 5");
  say("alarms SN2 " + nlohmann::json::array({cloudAlarm("b-1", t - 500, 1, 601, "1", 1)}).dump());
  // Type 1 asks for a manual pass, which ends with the manual notice in place of the timer's
  // new-event one.
  start()->queryAlarmEventAndPostNoticeForAllDeviceWithType(1);
  platform::mainQueue()->runUntil(
      [&] { return notices.count(ZQAlarmEventsManager::kManualQueryHasNewAlarmEvent) > 0; }, 30);
  ASSERT_EQ(notices.count(ZQAlarmEventsManager::kManualQueryHasNewAlarmEvent), 1);
  EXPECT_EQ(notices.count(ZQAlarmEventsManager::kHasNewAlarmEvent), 0);  // a manual pass
  EXPECT_EQ(storedOf(good->deviceId()).size(), 1u) << sim.output();
  // The whole table holds one event, the good camera's, so the refused one left nothing behind.
  EXPECT_EQ(dao.queryAllAlarmEventList().size(), 1u);
}
