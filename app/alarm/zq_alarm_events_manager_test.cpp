/*
 * Drives the alarm events manager against a FakeAlarmWorld that supplies devices, device logs,
 * cloud replies and the event table, and that records queries, logins, image asks and posted
 * notices. A manager test usually fills the world, builds a manager with make(), calls it and
 * compares the records. Where the timing of parallel work matters, a Gate parks the queries so the
 * test can look at the manager in the middle of a pass before letting it finish. The two
 * OnvifReportedAlarm tests need no manager: they check how ZQTalvexSDK turns a device notification
 * into an event bean and hands it to a registered route.
 */
#include "app/alarm/zq_alarm_events_manager.h"
#include "app/alarm/zq_alarm_events_shared_seam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/alarm/zq_alarm_test_support.h"
#include "app/facade/zq_talvex_sdk_rules.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

using zq_alarm_test::Device;
using zq_alarm_test::Event;
using zq_alarm_test::Events;
using zq_alarm_test::FakeAlarmWorld;
using zq_alarm_test::Gate;

namespace {

// In the strings that posts() builds, kNew and kUnread carry a count and kManual stands bare.
constexpr const char *kNew = ZQAlarmEventsManager::kHasNewAlarmEvent;
constexpr const char *kManual = ZQAlarmEventsManager::kManualQueryHasNewAlarmEvent;
constexpr const char *kUnread = ZQAlarmEventsManager::kHasUnreadAlarmEvent;

// The world is a member, so it is still whole while the destructor body waits on the managers;
// members are destroyed only after that body returns.
class AlarmEngineTest : public ::testing::Test {
 protected:
  FakeAlarmWorld world;
  ~AlarmEngineTest() override {
    // A snapshot fetch a test left running records into the world: it ends
    // before the world goes.
    for (const auto &weak : made_)
      if (auto m = weak.lock()) m->waitUntilSnapshotFetchesFinished();
  }
  // The world's time, not the wall clock: event timestamps and expected query bounds are both
  // computed from it, so they can be compared to the second.
  int64_t now() const { return world.now.load(); }
  // Takes the call table as an argument so that a test can replace a single entry of
  // world.calls(), such as the cloud list call, and keep the rest of the fake.
  std::shared_ptr<ZQAlarmEventsManager> make(ZQAlarmEngineCalls calls) {
    auto m = ZQAlarmEventsManager::create(std::move(calls));
    made_.push_back(m);
    return m;
  }
  std::shared_ptr<ZQAlarmEventsManager> make() { return make(world.calls()); }
  // Joins the posted notices in their order, so one comparison checks names, counts, order and the
  // absence of extra posts. Three new events give kNew, "=3;", then kUnread, "=3;".
  std::string posts() const {
    std::string out;
    for (const auto &p : world.posts())
      out += p.name + (p.withCount ? "=" + std::to_string(p.count) : "") + ";";
    return out;
  }
  // A failed ASSERT in this helper marks the test as failed but returns only from the helper; the
  // test body goes on.
  void store(const Event &e) { ASSERT_TRUE(world.dao.insertAlarmEvent(e)); }
  // Returns the first row with this alarm id, or null when the event was not stored, so callers
  // assert the pointer before they read through it.
  Event storedWithAlarmId(const std::string &id) {
    for (const auto &e : world.dao.queryAllAlarmEventList())
      if (e->alarmID == id) return e;
    return nullptr;
  }
  // For results of parallel fetches, whose order is not fixed. The copy leaves the caller's list
  // as recorded.
  static std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }

 private:
  // Weak, so the fixture does not prolong a manager's life. The timer test relies on the manager
  // ending with its scope; an owning pointer here would keep it and its running timer alive.
  std::vector<std::weak_ptr<ZQAlarmEventsManager>> made_;
};

}  // namespace

// ------------------------------------------------------------ start times

TEST_F(AlarmEngineTest, DeviceQueryStartsAfterTheNewestStoredEventOrOneDayBack) {
  // Three starting points: no stored event, a stored event 500 seconds old, and a stored event
  // with timestamp 0. The query starts one second after the newest stored event, so the second
  // device asks from now - 500 + 1 = now - 499. A timestamp of 0 counts as no event, and devices 1
  // and 3 both go back 86400 seconds.
  auto fresh = world.lanDevice(1), known = world.lanDevice(2), zero = world.lanDevice(3);
  world.poll({fresh, known, zero});
  store(world.event("2", static_cast<int32_t>(now() - 500)));
  store(world.event("3", 0));
  auto m = make();
  for (const auto &d : world.devices) m->queryAlarmEventWithDevice(d, nullptr);
  EXPECT_EQ(world.logAsks(), (std::vector<std::string>{"1@" + std::to_string(now() - 86400),
                                                       "2@" + std::to_string(now() - 499),
                                                       "3@" + std::to_string(now() - 86400)}));
}

// A cloud query is bounded at both ends. An event three days old would give a start of now -
// 259199, which is cut to now - 86400; one from 1000 seconds ago gives now - 999. The completion
// has already run when the call returns, which lets the test read the flag without waiting.
TEST_F(AlarmEngineTest, CloudDeviceAsksAtMostTheLastDay) {
  auto old = world.cloudDevice("SN-OLD"), recent = world.cloudDevice("SN-NEW");
  world.poll({old, recent});
  store(world.event("SN-OLD", static_cast<int32_t>(now() - 3 * 86400)));
  store(world.event("SN-NEW", static_cast<int32_t>(now() - 1000)));
  auto m = make();
  bool completed = false;
  m->queryAlarmEventWithDevice(old, [&] { completed = true; });
  m->queryAlarmEventWithDevice(recent, nullptr);
  EXPECT_TRUE(completed);
  auto asks = world.cloudAsks();
  ASSERT_EQ(asks.size(), 2u);
  EXPECT_EQ(asks[0].sn, "SN-OLD");
  EXPECT_EQ(asks[0].begin, now() - 86400);
  EXPECT_EQ(asks[0].end, now());
  EXPECT_EQ(asks[1].begin, now() - 999);
  EXPECT_EQ(asks[1].end, now());
  EXPECT_TRUE(world.logAsks().empty());
}

// "-1" asks for everything. It is used when the device has no setting and also when "all" appears
// anywhere in the semicolon list, so "1;all" becomes "-1". Types and channels are resolved apart
// from each other: SN-MIX asks for any type but only channel "0".
TEST_F(AlarmEngineTest, CloudQueryTakesTypesAndChannelsFromTheCloudSetting) {
  struct Case {
    const char *sn;
    std::optional<std::pair<std::string, std::string>> setting;
    std::string types, channels;
  };
  const std::vector<Case> cases = {
      {"SN-NONE", std::nullopt, "-1", "-1"},
      {"SN-ALL", std::make_pair("all", "all"), "-1", "-1"},
      {"SN-SOME", std::make_pair("0;2", "1;3"), "0;2", "1;3"},
      {"SN-MIX", std::make_pair("1;all", "0"), "-1", "0"},
  };
  // SN-NONE is left out of the published settings, which makes it the case of a device the cloud
  // has no setting for.
  std::vector<std::shared_ptr<ZQAlarmSettingInfoBean>> settings;
  for (const auto &c : cases)
    if (c.setting) settings.push_back(world.setting(c.sn, c.setting->first, c.setting->second));
  world.setCloudSettings(settings);
  auto m = make();
  for (const auto &c : cases) {
    auto d = world.cloudDevice(c.sn);
    m->queryAlarmEventFromCloudDeviceInfo(d, now() - 10, now(), nullptr);
  }
  auto asks = world.cloudAsks();
  ASSERT_EQ(asks.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(asks[i].types, cases[i].types) << cases[i].sn;
    EXPECT_EQ(asks[i].channels, cases[i].channels) << cases[i].sn;
  }
}

// ------------------------------------------------------------------ notices

TEST_F(AlarmEngineTest, ManualPassWithoutNewsPostsOnlyTheManualNotice) {
  // Type 1 is a manual pass, type 0 an automatic one. The manual notice is posted even when
  // nothing was found, while the new and unread notices stay away because the table is empty.
  world.poll({world.lanDevice(1)});
  auto m = make();
  m->queryAlarmEventAndPostNoticeForAllDeviceWithType(1);
  EXPECT_EQ(posts(), std::string(kManual) + ";");
  EXPECT_TRUE(m->getLastAlarmEvents().empty());
}

TEST_F(AlarmEngineTest, AutomaticPassPostsTheCountItStoredAndTheUnreadCount) {
  auto lan = world.lanDevice(1);
  world.poll({lan});
  for (int i = 1; i <= 3; ++i)
    world.logs["1"].push_back(world.event("1", static_cast<int32_t>(now() - 100 + i)));
  auto m = make();
  m->queryAlarmEventAndPostNoticeForAllDeviceWithType(0);
  EXPECT_EQ(posts(), std::string(kNew) + "=3;" + kUnread + "=3;");
  EXPECT_EQ(m->getLastAlarmEvents().size(), 3u);
  // The device's array collects what a pass stores for it. It is empty again when the pass
  // returns, so the next pass counts from zero instead of telling these three events as new once
  // more.
  EXPECT_EQ(lan->lastAlarmEventArray.count(), 0);

  // The same events again are not new; the unread ones are still told.
  world.clearRecords();
  m->queryAlarmEventAndPostNoticeForAllDeviceWithType(0);
  EXPECT_EQ(posts(), std::string(kUnread) + "=3;");
}

TEST_F(AlarmEngineTest, SingleDeviceQueryPostsWhatItStored) {
  auto lan = world.lanDevice(1);
  world.poll({lan});
  world.logs["1"] = {world.event("1", static_cast<int32_t>(now() - 5)),
                     world.event("1", static_cast<int32_t>(now() - 4))};
  auto m = make();
  m->queryAlarmEventAndPostNoticeWithDevice(lan);
  EXPECT_EQ(posts(), std::string(kNew) + "=2;" + kUnread + "=2;");
  EXPECT_EQ(m->getLastAlarmEvents().size(), 2u);
  for (const auto &name : world.settingsAsks()) EXPECT_EQ(name, "");
}

// ------------------------------------------------------------- passes

TEST_F(AlarmEngineTest, TickDuringAPassQueriesNothingAndCompletesAtOnce) {
  world.poll({world.lanDevice(1)});
  // The gate holds the manual pass inside its one log query. Waiting for one entry proves that the
  // pass is running before the tick is sent; otherwise the tick might start a pass of its own.
  Gate gate;
  world.onLogQuery = [&](const Device &) { gate.pass(); };
  auto m = make();
  std::thread manual([&] { m->queryAlarmEventAndPostNoticeForAllDeviceWithType(1); });
  gate.waitForEntered(1);

  m->queryAlarmEventsTimerAciton();
  bool completed = false;
  // A request that arrives during a pass still calls its completion, and does so before it
  // returns, so a caller is not left waiting. The single log ask is the one parked in the gate.
  m->queryAllAlarmEventComplete([&] { completed = true; });
  EXPECT_TRUE(completed);
  EXPECT_EQ(world.logAsks().size(), 1u);
  EXPECT_EQ(posts(), "");

  gate.open();
  manual.join();
  EXPECT_EQ(posts(), std::string(kManual) + ";");
  for (const auto &name : world.settingsAsks()) EXPECT_EQ(name, "");
}

// Only device 2 is parked, so device 1 stores its two events while the pass stays open. That gives
// the test a moment in which rows exist in the table but the pass has not yet reloaded the list or
// posted its count.
TEST_F(AlarmEngineTest, RefusedRequestLeavesTheRunningPassItsStoresReloadAndNotice) {
  auto a = world.lanDevice(1), b = world.lanDevice(2);
  world.poll({a, b});
  world.logs["1"] = {world.event("1", static_cast<int32_t>(now() - 5)),
                     world.event("1", static_cast<int32_t>(now() - 4))};
  Gate gate;
  world.onLogQuery = [&](const Device &d) {
    if (d == b) gate.pass();
  };
  auto m = make();
  std::thread pass([&] { m->queryAlarmEventAndPostNoticeForAllDeviceWithType(0); });
  gate.waitForEntered(1);
  world.waitForLine("[leave]");  // device a has stored its two events
  ASSERT_EQ(a->lastAlarmEventArray.count(), 2);

  // A manual request meanwhile is refused: its own notices only, and the
  // running pass's records stay as they are.
  m->queryAlarmEventAndPostNoticeForAllDeviceWithType(1);
  // The unread count is read from the table, which already holds device 1's two rows. The list is
  // still empty because the reload belongs to the end of the running pass.
  EXPECT_EQ(posts(), std::string(kManual) + ";" + kUnread + "=2;");
  EXPECT_EQ(a->lastAlarmEventArray.count(), 2);
  EXPECT_TRUE(m->getLastAlarmEvents().empty());

  gate.open();
  pass.join();
  // The first two notices are from the refused request, the last two from the pass itself. Had the
  // refused request cleared the device's array, the pass could not report its two new events here.
  EXPECT_EQ(posts(), std::string(kManual) + ";" + kUnread + "=2;" + kNew + "=2;" + kUnread + "=2;");
  EXPECT_EQ(m->getLastAlarmEvents().size(), 2u);
  EXPECT_EQ(a->lastAlarmEventArray.count(), 0);
}

// Checks the limit twice. inside() shows that ten queries are parked together, but an eleventh
// could still arrive a moment later; peak() covers the whole run and would show it. The 25 asks
// show that devices beyond the first ten wait their turn and are not dropped.
TEST_F(AlarmEngineTest, AtMostTenDeviceQueriesRunAtOnce) {
  for (int i = 1; i <= 25; ++i) world.poll({world.lanDevice(i)});
  Gate gate;
  world.onLogQuery = [&](const Device &) { gate.pass(); };
  auto m = make();
  std::thread pass([&] { m->queryAlarmEventAndPostNoticeForAllDeviceWithType(1); });
  gate.waitForEntered(10);
  EXPECT_EQ(gate.inside(), 10);
  gate.open();
  pass.join();
  EXPECT_EQ(gate.peak(), 10);
  EXPECT_EQ(world.logAsks().size(), 25u);
}

// Here the cloud call returns at once and the reply comes later from another thread. A query's
// place must therefore be held until its reply arrives: if it were given back when the call
// returns, all 15 replies could be in the gate together.
TEST_F(AlarmEngineTest, CloudRepliesThatComeLaterStillCountAgainstTheTenQueries) {
  for (int i = 1; i <= 15; ++i) world.poll({world.cloudDevice("SN" + std::to_string(i))});
  Gate gate;
  std::mutex threadsMutex;
  std::vector<std::thread> threads;
  auto calls = world.calls();
  calls.cloudGetAlarmList = [&](const std::string &, int64_t, int64_t, const std::string &,
                                const std::string &, ZQAlarmEngineCalls::ErrorHandler,
                                std::function<void(Events)> success) {
    // The lock guards the vector in case the manager makes this call from several threads at once.
    std::lock_guard<std::mutex> g(threadsMutex);
    // The success handler is captured by value because the thread goes on after the call that
    // supplied it has returned.
    threads.emplace_back([&gate, success] {
      gate.pass();
      success({});
    });
  };
  auto m = make(calls);
  std::thread pass([&] { m->queryAlarmEventAndPostNoticeForAllDeviceWithType(1); });
  gate.waitForEntered(10);
  EXPECT_EQ(gate.inside(), 10);
  gate.open();
  pass.join();
  // The pass can end as soon as the last handler has reported, while a reply thread is still on
  // its way out. Joining them here keeps the gate alive for as long as they may use it.
  for (auto &t : threads) t.join();
  EXPECT_EQ(gate.peak(), 10);
  EXPECT_EQ(gate.entered(), 15);
  EXPECT_EQ(posts(), std::string(kManual) + ";");
}

// ---------------------------------------------------------------- timer

TEST_F(AlarmEngineTest, TimerKeepsItsScheduleForTheSameIntervalAndStops) {
  auto clock = std::make_shared<platform::ManualClock>();
  platform::Clock::install(clock);
  // Takes the manual clock out again on any way out of the test, including the early return of
  // ASSERT_TRUE below. It is declared before the manager's scope, so the manager is gone first.
  struct ClockBack {
    ~ClockBack() { platform::Clock::install(nullptr); }
  } clockBack;
  world.poll({world.lanDevice(1)});
  {
    auto m = make();
    m->fireAlarmTimer();  // no timer: nothing
    EXPECT_EQ(world.logAsks().size(), 0u);
    m->startAlarmTimerWithTimeInterval(60);
    auto first = m->alarmTimer();
    ASSERT_TRUE(first);
    // The restart at second 30 uses the same interval and must not move the schedule: the same
    // timer fires at 30 + 30 = 60. Had it been replaced, the first query would come only at second
    // 90.
    platform::mainQueue()->advanceClock(*clock, 30);
    m->startAlarmTimerWithTimeInterval(60);
    EXPECT_EQ(m->alarmTimer(), first);
    platform::mainQueue()->advanceClock(*clock, 30);
    EXPECT_EQ(world.logAsks().size(), 1u);  // one interval after the first start

    // A different interval replaces the timer and starts counting anew. From second 60 nothing may
    // fire for 299 seconds, and the next second, 360 in all, brings the second query. The old
    // timer must be invalid, or it would go on firing every 60 seconds.
    m->startAlarmTimerWithTimeInterval(300);
    EXPECT_NE(m->alarmTimer(), first);
    EXPECT_FALSE(first->isValid());
    platform::mainQueue()->advanceClock(*clock, 299);
    EXPECT_EQ(world.logAsks().size(), 1u);
    platform::mainQueue()->advanceClock(*clock, 1);
    EXPECT_EQ(world.logAsks().size(), 2u);

    m->fireAlarmTimer();
    EXPECT_EQ(world.logAsks().size(), 3u);
    m->stopAlarmTimer();
    EXPECT_EQ(m->alarmTimer(), nullptr);
    // 900 seconds is three intervals of 300, so a timer that had survived the stop would show up
    // as extra queries.
    platform::mainQueue()->advanceClock(*clock, 900);
    EXPECT_EQ(world.logAsks().size(), 3u);
    m->startAlarmTimerWithTimeInterval(300);  // left running: the manager's end stops it
  }
  // The manager ended with the scope above. Another three intervals without a query show that its
  // timer ended with it.
  platform::mainQueue()->advanceClock(*clock, 900);
  EXPECT_EQ(world.logAsks().size(), 3u);
}

// --------------------------------------------------- cloud completion

TEST_F(AlarmEngineTest, CloudEventsAreCompletedBeforeTheyAreStored) {
  // The same pair of cloud numbers is read by device kind. For the VMS, 1402 and 5 become subType
  // and vmsSubType; for the other device the second number, 7, becomes subType and vmsSubType
  // stays 0.
  auto vms = world.cloudDevice("VMS1", true, 2), ipc = world.cloudDevice("IPC1", true, 0);
  world.poll({vms, ipc});
  auto host = world.cloudEvent("A1", static_cast<int32_t>(now() - 100), 1402, 5);
  auto input = world.cloudEvent("A2", static_cast<int32_t>(now() - 90), 601, 0);
  // For the input alarm, 601, the channel index is carried over as inputSwitchAlarmID; the other
  // VMS event gets -1 there.
  input->channelIndex = 4;
  // Pictures are sorted by type in the order 3, 1, 2. Two pictures of type 3 show that equal types
  // keep the order in which they came: p1, p2, p3, p4 becomes p2, p4, p1, p3.
  for (auto [id, type] :
       std::vector<std::pair<std::string, int>>{{"p1", 1}, {"p2", 3}, {"p3", 2}, {"p4", 3}}) {
    auto pic = std::make_shared<ZQCloudAlarmPicInfo>();
    pic->picID = id;
    pic->picType = type;
    input->cloudPicInfoList.push_back(pic);
  }
  world.cloudReplies["VMS1"] = {host, input};
  world.cloudReplies["IPC1"] = {world.cloudEvent("B1", static_cast<int32_t>(now() - 80), 1, 7)};
  auto m = make();
  m->queryAlarmEventWithDevice(vms, nullptr);
  m->queryAlarmEventWithDevice(ipc, nullptr);
  EXPECT_EQ(vms->lastAlarmEventArray.count(), 2);

  auto a1 = storedWithAlarmId("A1");
  ASSERT_TRUE(a1);
  EXPECT_EQ(a1->subType, 1402);
  EXPECT_EQ(a1->vmsSubType, 5);
  EXPECT_EQ(a1->sdkType, "VMSSDK");
  EXPECT_EQ(a1->mainType, 1);
  EXPECT_TRUE(a1->isCloudAlarm);
  EXPECT_EQ(a1->uid, "DefaultUID");
  EXPECT_EQ(a1->deviceId, "VMS1");
  EXPECT_EQ(a1->deviceName, "cloud-VMS1");
  EXPECT_EQ(a1->inputSwitchAlarmID, -1);

  auto a2 = storedWithAlarmId("A2");
  ASSERT_TRUE(a2);
  EXPECT_EQ(a2->subType, 601);
  EXPECT_EQ(a2->inputSwitchAlarmID, 4);
  std::vector<std::string> order;
  for (const auto &p : a2->cloudPicInfoList) order.push_back(p->picID);
  EXPECT_EQ(order, (std::vector<std::string>{"p2", "p4", "p1", "p3"}));

  auto b1 = storedWithAlarmId("B1");
  ASSERT_TRUE(b1);
  EXPECT_EQ(b1->sdkType, "SDK2");
  EXPECT_EQ(b1->subType, 7);
  EXPECT_EQ(b1->vmsSubType, 0);
  EXPECT_EQ(b1->mainType, 1);
}

// An error ends the query in the same way as an answer does: the completion must still run, or
// whoever waits for this device would never go on.
TEST_F(AlarmEngineTest, CloudFailureIsLoggedAndCompletesWithNothingStored) {
  auto d = world.cloudDevice("SN1");
  world.poll({d});
  world.cloudErrors["SN1"] = 42;
  auto m = make();
  bool completed = false;
  m->queryAlarmEventWithDevice(d, [&] { completed = true; });
  EXPECT_TRUE(completed);
  world.waitForLine("[Alarm][queryAlarm][FromCloud] => [DN:cloud-SN1][failed][error:42]");
  EXPECT_TRUE(world.dao.queryAllAlarmEventList().empty());
}

// ------------------------------------------------------------ readiness

TEST_F(AlarmEngineTest, ReadinessFollowsDemoSwitchShareAndReachability) {
  // One device per reason to be ready or not. Push is switched on for each of them except the one
  // called off, so that a refusal of any other device comes from its own state and not from the
  // push switch.
  auto demo = world.lanDevice(1);
  demo->localDeviceInfo()->isDemo = true;
  auto off = world.lanDevice(2);
  auto guestShare = world.cloudDevice("SH1");
  // The two shares differ only in serial number and user name: "guest" is refused and "the-admin"
  // is accepted.
  guestShare->setShareDeviceInfo(std::make_shared<ZQShareDeviceInfoBean>());
  guestShare->cloudDeviceInfo()->deviceUserName = "guest";
  auto adminShare = world.cloudDevice("SH2");
  adminShare->setShareDeviceInfo(std::make_shared<ZQShareDeviceInfoBean>());
  adminShare->cloudDeviceInfo()->deviceUserName = "the-admin";
  auto storageDevice = world.cloudDevice("CL1");
  auto online = world.lanDevice(3);
  auto offline = world.lanDevice(4, 1, "SDK2", false);
  auto offlineVms = world.lanDevice(5, 2, "SDK2", false);
  auto asleep = world.cloudDevice("CL2", false);
  asleep->cloudDeviceInfo()->keepLivingState = "false";
  auto awake = world.cloudDevice("CL3", false);
  for (const auto &d :
       {demo, guestShare, adminShare, storageDevice, online, offline, offlineVms, asleep, awake})
    world.setPush(d, true);
  world.setPush(off, false);

  auto m = make();
  struct Case {
    Device device;
    bool ready;
  };
  // The devices are asked in this order, and the expected logins below depend on it. Demo,
  // switched-off and guest devices are refused without a login, and so is the one whose
  // keepLivingState is "false". The other unreachable ones get a login attempt first and are still
  // not ready afterwards.
  for (const Case &c :
       {Case{demo, false}, Case{off, false}, Case{guestShare, false}, Case{adminShare, true},
        Case{storageDevice, true}, Case{online, true}, Case{offline, false},
        Case{offlineVms, false}, Case{asleep, false}, Case{awake, false}})
    EXPECT_EQ(m->isReadyToQueryAlarmEventWithDevice(c.device), c.ready) << c.device->deviceId();
  // One login again where the kind allows it; the platform is not bound.
  EXPECT_EQ(world.logins(),
            (std::vector<std::string>{"login 4", "bind 4", "login 5", "login CL3", "bind CL3"}));
  world.waitForLine("[Alarm][queryAlarm] => [lan4]Device has been disconnected");
}

// ------------------------------------------------------------ device logs

TEST_F(AlarmEngineTest, DeviceLogQueriesTakeTheirDevicesPath) {
  // The return value tells which kind of answer the log gave: 0 for the VMS path, 2 when the full
  // log was asked, 1 when only chosen groups were.
  auto vms = world.lanDevice(1, 2);
  vms->setUserId2(reinterpret_cast<void *>(0x1));
  auto camera = world.lanDevice(2, 0, "SDK3");
  auto recorder = world.lanDevice(3, 1, "SDK3");
  recorder->setIsSupportZEZE(true);
  world.poll({vms, camera, recorder});
  world.logs["1"] = {world.event("1", static_cast<int32_t>(now() - 3), 7, 1, "VMSSDK")};
  auto m = make();
  Events list;
  EXPECT_EQ(m->queryAlarmEventFromDeviceInfo(vms, 100, list), 0);
  EXPECT_EQ(list.size(), 1u);
  list.clear();
  EXPECT_EQ(m->queryAlarmEventFromDeviceInfo(camera, 200, list), 2);
  EXPECT_EQ(world.logAsks(), (std::vector<std::string>{"1@100", "2@200"}));

  // A recorder speaking ZEZE runs one V30 query per condition; when none
  // succeeds the older full query runs.
  world.clearRecords();
  world.v30Ok = [](const std::string &, const std::string &) { return false; };
  EXPECT_EQ(m->queryAlarmEventFromDeviceInfo(recorder, 300, list), 2);
  std::vector<std::string> expected;
  // The expected asks are built from the manager's own conditions, so this checks that each is
  // asked once, in order, and that the full query "3@300" follows. It does not check which
  // conditions there are.
  for (const auto &c : m->makeQueryAlarmEventTypeConditionsWithDevInfo(*recorder))
    expected.push_back("3:" + c.at("businessType") + ":" + c.at("operateType"));
  expected.push_back("3@300");
  EXPECT_EQ(world.logAsks(), expected);

  // With conditions that succeed the kind tells whether the log answered
  // every type ("257") or only the chosen groups.
  world.clearRecords();
  world.v30Ok = nullptr;
  // The stored push types are an input to the conditions, so they have to be written before the
  // conditions are made.
  world.storage.writePushType(platform::Value(platform::Value::Dict{{"1", true}, {"3", true}}),
                              recorder->deviceId());
  auto conditions = m->makeQueryAlarmEventTypeConditionsWithDevInfo(*recorder);
  // The answer counts as full in two cases: there are no conditions, so the older query runs, or
  // one of them has operateType "257". Either gives 2, otherwise 1.
  bool full = conditions.empty();
  expected.clear();
  for (const auto &c : conditions) {
    full = full || c.at("operateType") == "257";
    expected.push_back("3:" + c.at("businessType") + ":" + c.at("operateType"));
  }
  if (conditions.empty()) expected.push_back("3@300");
  EXPECT_EQ(m->queryAlarmEventFromDeviceInfo(recorder, 300, list), full ? 2 : 1);
  EXPECT_EQ(world.logAsks(), expected);

  // Stored through the table, once.
  m->queryAlarmEventFromDeviceInfo(vms, 100);
  m->queryAlarmEventFromDeviceInfo(vms, 100);
  // The second call brings the same event. The table refuses it, and the device's array, which
  // takes only newly stored events, stays at one as well.
  EXPECT_EQ(world.dao.queryAllAlarmEventList().size(), 1u);
  EXPECT_EQ(vms->lastAlarmEventArray.count(), 1);
}

// --------------------------------------------------------------- snapshots

TEST_F(AlarmEngineTest, CreationLoadsTheListWithoutFetchingSnapshots) {
  world.poll({world.lanDevice(2)});
  store(world.event("2", 1001));
  store(world.event("2", 1002));
  auto m = make();
  // Waiting first gives the check below its meaning: a fetch started by creation would have been
  // recorded by then, and not merely be late.
  m->waitUntilSnapshotFetchesFinished();
  auto list = m->getLastAlarmEvents();
  ASSERT_EQ(list.size(), 2u);
  // The list is ordered newest first, so the event stored second comes at index 0.
  EXPECT_EQ(list[0]->timestamp, 1002);
  for (const auto &e : list) EXPECT_TRUE(e->picInfo);
  EXPECT_TRUE(world.imageAsks().empty());
}

TEST_F(AlarmEngineTest, SnapshotsAreFetchedOnlyForDeviceEventsThatCanHaveThem) {
  // Seven stored events, two of which may be fetched. Each of the others breaks one condition: it
  // is from the recorder's own channel 0, its device is offline or unknown, its main type is not
  // 1, or it came from the cloud. Channel 0 is refused only for the recorder; the camera's event
  // on channel 0 is fetched.
  auto recorder = world.lanDevice(1, 1), camera = world.lanDevice(2, 0);
  auto offline = world.lanDevice(3, 0, "SDK2", false);
  world.poll({recorder, camera, offline});
  store(world.event("1", 1001, 1, 0));  // the recorder itself
  store(world.event("1", 1002, 1, 1));
  store(world.event("2", 1003, 1, 0));
  store(world.event("3", 1004, 1, 1));  // not logged in
  auto other = world.event("1", 1005, 1, 1);
  other->mainType = 2;
  store(other);
  auto cloud = world.event("1", 1006, 1, 1);
  cloud->isCloudAlarm = true;
  cloud->alarmID = "C1";
  store(cloud);
  store(world.event("9", 1007, 1, 1));  // no such device
  auto m = make();
  m->updateAlarmEventListFormDataBase();
  m->waitUntilSnapshotFetchesFinished();
  EXPECT_EQ(sorted(world.imageAsks()), (std::vector<std::string>{"1/1002", "2/1003"}));
}

TEST_F(AlarmEngineTest, ReloadKeepsTheSnapshotsOfEventsAlreadyLoaded) {
  auto camera = world.lanDevice(2);
  world.poll({camera});
  // Plays a successful lookup: one picture and status 3, written under the record's mutex because
  // other threads may read it meanwhile.
  world.onImages = [](ZQAlarmEventBean &e, const Device &) {
    std::lock_guard<std::mutex> g(e.picInfo->mutex);
    ZQFileBean item;
    item.fileName = "snap" + std::to_string(e.timestamp);
    e.picInfo->alarmPicList.push_back(item);
    e.picInfo->queryPicInfoStatus = 3;
    e.picInfo->isShow = true;
  };
  store(world.event("2", 1001));
  store(world.event("2", 1002));
  auto m = make();
  m->updateAlarmEventListFormDataBase();
  m->waitUntilSnapshotFetchesFinished();
  ASSERT_EQ(world.imageAsks().size(), 2u);
  auto before = m->getLastAlarmEvents();

  store(world.event("2", 1003));
  m->updateAlarmEventListFormDataBase();
  m->waitUntilSnapshotFetchesFinished();
  auto after = m->getLastAlarmEvents();
  ASSERT_EQ(after.size(), 3u);
  // Newest first, the new event 1003 takes index 0 and moves the others down by one, so after[1]
  // matches before[0]. The beans are new, but the picture record is the same shared object; that
  // is how a reload keeps snapshots. It also spares a second fetch: three asks for three events.
  EXPECT_EQ(after[1]->picInfo, before[0]->picInfo);
  EXPECT_EQ(after[2]->picInfo, before[1]->picInfo);
  EXPECT_NE(after[1], before[0]);  // new records from the table
  EXPECT_EQ(after[1]->picInfo->snapshot().alarmPicList.size(), 1u);
  EXPECT_TRUE(after[1]->offersCatchImage());
  EXPECT_EQ(sorted(world.imageAsks()), (std::vector<std::string>{"2/1001", "2/1002", "2/1003"}));
}

// The same two checks as for device queries, with 30 events against a limit of 20: inside() for
// the moment, peak() for the whole run.
TEST_F(AlarmEngineTest, AtMostTwentySnapshotFetchesRunAtOnce) {
  world.poll({world.lanDevice(2)});
  for (int i = 0; i < 30; ++i) store(world.event("2", 1000 + i));
  Gate gate;
  world.onImages = [&](ZQAlarmEventBean &, const Device &) { gate.pass(); };
  auto m = make();
  m->updateAlarmEventListFormDataBase();
  gate.waitForEntered(20);
  EXPECT_EQ(gate.inside(), 20);
  gate.open();
  m->waitUntilSnapshotFetchesFinished();
  EXPECT_EQ(gate.peak(), 20);
  EXPECT_EQ(world.imageAsks().size(), 30u);
}

// A fetch asks only if the status is 0 or 1, no picture is there yet and loadPicLock is free. Each
// refused case breaks exactly one of these.
TEST_F(AlarmEngineTest, SnapshotFetchAsksOnlyWhileTheLookupIsOpen) {
  auto sdk2 = world.lanDevice(2), sdk3 = world.lanDevice(3, 0, "SDK3");
  world.poll({sdk2, sdk3});
  auto calls = world.calls();
  std::vector<std::string> sdk3Asks;
  calls.queryImagesSdk3 = [&](ZQAlarmEventBean &e, const Device &) {
    sdk3Asks.push_back(std::to_string(e.timestamp));
  };
  auto m = make(calls);
  struct Case {
    int32_t status;
    bool hasItem;
    bool lockHeld;
    bool asked;
  };
  int32_t t = 2000;
  for (const Case &c :
       {Case{0, false, false, true}, Case{1, false, false, true}, Case{2, false, false, false},
        Case{3, false, false, false}, Case{0, true, false, false}, Case{0, false, true, false}}) {
    auto e = world.event("2", ++t);
    e->picInfo = std::make_shared<ZQAlarmPicInfo>();
    e->picInfo->queryPicInfoStatus = c.status;
    if (c.hasItem) e->picInfo->alarmPicList.emplace_back();
    if (c.lockHeld) {
      ASSERT_TRUE(e->picInfo->loadPicLock.tryLock());
    }
    m->getCatchImageURLForEventBean(e, sdk2);
    // Each case has its own timestamp, from 2001 up, so an ask left over from an earlier case is
    // not taken for this one.
    const bool asked =
        !world.imageAsks().empty() && world.imageAsks().back() == "2/" + std::to_string(t);
    EXPECT_EQ(asked, c.asked) << "status " << c.status;
    // A fetch that took the lock must have given it back, and one that found it held must not
    // release it for the holder.
    EXPECT_EQ(e->picInfo->loadPicLock.isLocked(), c.lockHeld);
  }
  auto e = world.event("3", 3000);
  m->getCatchImageURLForEventBean(e, sdk3);
  EXPECT_EQ(sdk3Asks, (std::vector<std::string>{"3000"}));
}

TEST_F(AlarmEngineTest, SnapshotFetchReadsTheLookupStateUnderItsMutex) {
  auto camera = world.lanDevice(2);
  world.poll({camera});
  auto m = make();
  auto e = world.event("2", 4000);
  e->picInfo = std::make_shared<ZQAlarmPicInfo>();
  // Taken before the thread starts, so the fetch cannot read the record early. Whether it reaches
  // the mutex before or after the unlock, it finds status 3 and a picture, and the result does not
  // hang on timing.
  std::unique_lock<std::mutex> filling(e->picInfo->mutex);
  std::thread fetch([&] { m->getCatchImageURLForEventBean(e, camera); });
  // The fill finishes while the fetch waits for the record: it sees the
  // answer, not the half-written state.
  e->picInfo->alarmPicList.emplace_back();
  e->picInfo->queryPicInfoStatus = 3;
  filling.unlock();
  fetch.join();
  EXPECT_TRUE(world.imageAsks().empty());
}

// ----------------------------------------------------- removal and linkage

TEST_F(AlarmEngineTest, RemovingADeviceDropsItsEventsFromTheList) {
  // Removal by device takes both events of device 1 and leaves the one of device 2, which is then
  // removed by its own bean.
  auto a = world.lanDevice(1), b = world.lanDevice(2);
  world.poll({a, b});
  store(world.event("1", 1001));
  store(world.event("2", 1002));
  store(world.event("1", 1003));
  auto m = make();
  ASSERT_EQ(m->getLastAlarmEvents().size(), 3u);
  m->removeAlarmEventsWithDeviceInfo(a);
  auto list = m->getLastAlarmEvents();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->deviceId, "2");
  m->removeAlarmEventInLastAlarmEvents(list[0]);
  EXPECT_TRUE(m->getLastAlarmEvents().empty());
}

TEST_F(AlarmEngineTest, LinkageButtonsShowForInputAlarmsDecodeChannelsAndAlarmClassEvents) {
  world.decodeChannels = {"V1/3"};
  auto m = make();
  // mainType is 1 in each VMS event, the hidden ones too, so it is not what decides there: the
  // input kind or the decode channel "V1/3" does. For other devices mainType alone separates the
  // two cases. The expected value is true when the buttons are hidden.
  auto vms = [](int32_t subType, int32_t belong, int32_t channel) {
    ZQAlarmEventBean e;
    e.sdkType = "VMSSDK";
    e.deviceId = "V1";
    e.subType = subType;
    e.inputSwitchAlarmType = belong;
    e.channelIndex = channel;
    e.mainType = 1;
    return e;
  };
  auto device = [](int32_t mainType) {
    ZQAlarmEventBean e;
    e.sdkType = "SDK3";
    e.mainType = mainType;
    return e;
  };
  struct Case {
    const char *what;
    ZQAlarmEventBean event;
    bool hidden;
  };
  for (const Case &c :
       {Case{"vms input of kind 1", vms(7, 1, 9), false},
        Case{"vms input of kind 2", vms(7, 2, 9), true},
        Case{"vms decode channel", vms(1402, 0, 3), false},
        Case{"vms other channel", vms(1402, 0, 4), true},
        Case{"device alarm class", device(1), false}, Case{"device other class", device(2), true}})
    EXPECT_EQ(m->isAlarmEventHideLinkageActionBtn(c.event), c.hidden) << c.what;
}

// ------------------------------------------------- events a device reports

TEST_F(AlarmEngineTest, EventsADeviceReportsAreStoredWhileItsPushIsOnAndTold) {
  auto camera = world.lanDevice(1, 0, "SDK3"), muted = world.lanDevice(2, 0, "SDK3");
  world.poll({camera});
  world.setPush(muted, false);
  auto m = make();
  const Event motion = world.event("1", static_cast<int32_t>(now() - 5), 5, 0, "SDK3");
  m->storeReportedAlarmEvents(camera, {motion});
  ASSERT_EQ(m->getLastAlarmEvents().size(), 1u);
  EXPECT_EQ(m->getLastAlarmEvents()[0]->subType, 5);
  EXPECT_EQ(posts(), std::string(kNew) + "=1;" + kUnread + "=1;");
  // The same event again is not new; a muted device's is not kept.
  m->storeReportedAlarmEvents(camera, {world.event("1", motion->timestamp, 5, 0, "SDK3")});
  m->storeReportedAlarmEvents(muted, {world.event("2", motion->timestamp, 5, 0, "SDK3")});
  EXPECT_EQ(world.dao.queryAllAlarmEventList().size(), 1u);
  // The two later calls add a single unread notice between them and no new-event notice.
  EXPECT_EQ(posts(), std::string(kNew) + "=1;" + kUnread + "=1;" + kUnread + "=1;");
}

// The device manager hands what a device reports to the engine through
// the app's seam.
TEST_F(AlarmEngineTest, TheAppsSeamHandsReportedEventsToTheEngine) {
  auto camera = world.lanDevice(1, 0, "SDK3");
  world.poll({camera});
  auto m = make();
  // The callable refers to the local manager, so the seam must not be used after it; being
  // declared later, the seam is also destroyed first.
  const auto seam = zqAlarmEventsSeamOn([&]() -> ZQAlarmEventsManager & { return *m; });
  seam->storeReportedAlarmEvents(camera,
                                 {world.event("1", static_cast<int32_t>(now() - 5), 5, 0, "SDK3")});
  EXPECT_EQ(world.dao.queryAllAlarmEventList().size(), 1u);
  EXPECT_EQ(posts(), std::string(kNew) + "=1;" + kUnread + "=1;");
}

TEST(OnvifReportedAlarm, ANotificationBecomesTheCamerasEventOfItsKind) {
  ZQDeviceInfoBean camera;
  auto local = std::make_shared<ZQLocalDeviceInfoBean>();
  local->rowid = 4;
  camera.setLocalDeviceInfo(local);
  struct Case {
    uint32_t onvif;
    int64_t time;
    int32_t subType;
    int32_t timestamp;
  };
  // Known notification kinds are translated, for example 1 to 5, while 921 has no translation and
  // passes through unchanged. The third case has time 0 and takes the arrival time given as the
  // last argument, 1700000500.
  const Case cases[] = {
      {1, 1700000000, 5, 1700000000},   // motion
      {2, 1700000001, 6, 1700000001},   // its end
      {7, 0, 9, 1700000500},            // an input, without a time of its own
      {3, 1700000002, 18, 1700000002},  // video loss
      {921, 1700000003, 921, 1700000003},
  };
  for (const Case &c : cases) {
    tagTALVEXAlarmInfo info{};
    info.dwAlarmType = c.onvif;
    info.tAlarmTime = c.time;
    const auto e = ZQTalvexSDK::onvifReportedAlarmEvent(camera, info, 1700000500);
    EXPECT_EQ(e->subType, c.subType) << c.onvif;
    EXPECT_EQ(e->timestamp, c.timestamp) << c.onvif;
    EXPECT_EQ(e->mainType, 1);
    EXPECT_EQ(e->channelIndex, 0);
    EXPECT_EQ(e->deviceId, camera.deviceId());
    EXPECT_EQ(e->sdkType, "SDK3");
  }
}

TEST(OnvifReportedAlarm, TheAlarmCallbackHandsANotificationToTheStore) {
  auto camera = std::make_shared<ZQDeviceInfoBean>();
  auto local = std::make_shared<ZQLocalDeviceInfoBean>();
  local->rowid = 5;
  camera->setLocalDeviceInfo(local);
  int handle = 0;
  camera->setUserId1(&handle);
  camera->setAlreadyLoginFlag(true);
  std::mutex m;
  std::condition_variable cv;
  std::vector<std::shared_ptr<ZQAlarmEventBean>> got;
  ZQTalvexSDK::AlarmReportRoute route;
  // The address of a local variable serves as the login handle, and the route finds the camera by
  // comparing that address.
  route.deviceOf = [&](void *h) { return h == &handle ? camera : nullptr; };
  route.reportedEvents = [&](const std::shared_ptr<ZQDeviceInfoBean> &,
                             const std::vector<std::shared_ptr<ZQAlarmEventBean>> &events) {
    std::lock_guard<std::mutex> g(m);
    got.insert(got.end(), events.begin(), events.end());
    cv.notify_all();
  };
  ZQTalvexSDK::setAlarmReportRoute(route);
  tagTALVEXAlarmInfo motion{};
  motion.dwAlarmType = 1;
  motion.tAlarmTime = 1700000000;
  ZQTalvexSDK::alarmMessageCallBack(&handle, 1, motion, nullptr, 0, &handle);
  // A play fault is no event: neither one of the forwarded kinds, nor one
  // that names its play handle.
  tagTALVEXAlarmInfo fault{};
  // Both faults carry the camera's handle as the last argument, so the camera could be found; they
  // must be dropped for their kind or for the play handle given first.
  fault.dwAlarmType = 1544;
  ZQTalvexSDK::alarmMessageCallBack(&handle, 1, fault, nullptr, 0, &handle);
  int play = 0;
  fault.dwAlarmType = 1539;
  ZQTalvexSDK::alarmMessageCallBack(&play, 1, fault, nullptr, 0, &handle);
  {
    std::unique_lock<std::mutex> g(m);
    // The event may be delivered from another thread, so the test waits until one is there and
    // fails after 30 seconds. The predicate covers a delivery that came before the wait began.
    ASSERT_TRUE(cv.wait_for(g, std::chrono::seconds(30), [&] { return !got.empty(); }));
  }
  // The route's callbacks refer to locals of this test, so it is replaced before they go out of
  // scope. The mutex is free at this point because a callback still running needs it to finish.
  ZQTalvexSDK::setAlarmReportRoute({});
  std::lock_guard<std::mutex> g(m);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]->subType, 5);
  EXPECT_EQ(got[0]->timestamp, 1700000000);
}
