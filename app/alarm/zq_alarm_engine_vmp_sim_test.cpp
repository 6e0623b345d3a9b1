// The alarm engine against the VMP recorder simulator (tools/vmp_sim.py):
// the recorder's alarm report reaches the "SDK2" alarm callback, which asks
// the engine for that recorder's news; the engine reads the recorder's log
// through the facade, stores what is new and tells the screens how much.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/alarm/zq_alarm_engine_sim_test_support.h"
#include "app/cloud/zq_login_services.h"
#include "app/facade/zq_sdk.h"
#include "app/facade/zq_sdk2_ops_test_support.h"
#include "app/shell/zq_app_callbacks.h"
#include "vextal/base/vextal_sdk_ops_api.h"
#include "vextal/core/vmp_sim_ops_test_support.h"
#include "vextal/soap/soap_cam_test_support.h"

namespace {

const auto *const kAlarmVmpStopRtsp =
    ::testing::AddGlobalTestEnvironment(new vextal::soap::testing::StopRtspClient);

// One entry of the recorder's log, as vmp_sim keeps it.
std::string vmpLogEntry(int64_t time, int main, int sub, const std::string &source) {
  return "{\"time\":" + std::to_string(time) + ",\"main\":" + std::to_string(main) +
         ",\"sub\":" + std::to_string(sub) + ",\"source\":\"" + source + "\"}";
}

struct AlarmEngineOnVmp : ::testing::Test, alarm_sim_test::EngineOnSims {
  std::unique_ptr<vextal::testing::VmpOpsSim> sim = std::make_unique<vextal::testing::VmpOpsSim>();
  std::shared_ptr<ZQDeviceInfoBean> recorder;

  AlarmEngineOnVmp() {
    if (vextal::SDK_Client() == nullptr) {
      EXPECT_EQ(ZQSDK::init(), 0);
    }
    start();
    ZQCloudAccountServices cs;
    cs.devices = &devices;
    cs.alarms = engine;
    zqCloudAccountServices() = cs;
    EXPECT_EQ(VEXTAL_SetAlarmCallBack(&zqappcb::VEXTAL_AlarmMessCallBack), 1);
    recorder = sdk2_test::deviceAt(sim->web, 1, "recorder");
    devices.deviceInfoList.addObject(recorder);
    EXPECT_GT(sdk2_test::logIn(*recorder), 0) << VEXTAL_GetLastError();
    EXPECT_EQ(VEXTAL_BindAlarm(recorder->userId()), 1);
    pushOn(recorder);
  }
  ~AlarmEngineOnVmp() override {
    VEXTAL_SetAlarmCallBack(nullptr);
    if (recorder->userId() > 0) {
      VEXTAL_UnbindAlarm(recorder->userId());
      VEXTAL_Logout(recorder->userId());
    }
    zqCloudAccountServices() = ZQCloudAccountServices();
  }
};

}  // namespace

TEST_F(AlarmEngineOnVmp, RecorderPushStoresItsNewRecordsAndPostsTheirCount) {
  const int64_t t = now();
  // Channel 0 of a recorder has no snapshots to fetch. The record of three
  // days ago lies outside the window the engine asks for.
  sim->config("{\"alarm_logs\":[" + vmpLogEntry(t - 3 * 86400, 1, 0x0102, "D0") + "," +
              vmpLogEntry(t - 600, 1, 0x0102, "D0") + "," + vmpLogEntry(t - 500, 1, 0x0103, "D0") +
              "," + vmpLogEntry(t - 400, 2, 0x0201, "D0") + "]}");
  ASSERT_EQ(sim->push(7), "{\"sent\": 1}");
  ASSERT_TRUE(notices.waitFor(ZQAlarmEventsManager::kHasNewAlarmEvent));
  auto posted = notices.all();
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted.front(),
            std::make_pair(std::string(ZQAlarmEventsManager::kHasNewAlarmEvent), int64_t{3}));
  auto stored = storedOf(recorder->deviceId());
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0]->timestamp, t - 400);  // newest first
  EXPECT_EQ(stored[2]->timestamp, t - 600);
  EXPECT_TRUE(notices.waitFor(ZQAlarmEventsManager::kHasUnreadAlarmEvent));
  EXPECT_EQ(notices.count(ZQAlarmEventsManager::kManualQueryHasNewAlarmEvent), 0);

  // One record more: the next report stores and counts only that one, and
  // the log is asked from the newest stored record on.
  sim->config("{\"alarm_logs\":[" + vmpLogEntry(t - 600, 1, 0x0102, "D0") + "," +
              vmpLogEntry(t - 500, 1, 0x0103, "D0") + "," + vmpLogEntry(t - 400, 2, 0x0201, "D0") +
              "," + vmpLogEntry(t - 100, 1, 0x0102, "D0") + "]}");
  ASSERT_EQ(sim->push(7), "{\"sent\": 1}");
  ASSERT_TRUE(notices.waitFor(ZQAlarmEventsManager::kHasNewAlarmEvent, 2));
  int64_t second = -1;
  for (const auto &p : notices.all())
    if (p.first == ZQAlarmEventsManager::kHasNewAlarmEvent) second = p.second;
  EXPECT_EQ(second, 1);
  EXPECT_EQ(storedOf(recorder->deviceId()).size(), 4u);
}

TEST_F(AlarmEngineOnVmp, PushWithoutNewRecordsPostsOnlyTheUnreadNotice) {
  // An unread event of another device stored before: the query's end says
  // so, which tells the test the query is over.
  auto unread = std::make_shared<ZQAlarmEventBean>();
  unread->uid = store.readUserId();
  unread->deviceId = "another";
  unread->mainType = 1;
  unread->timestamp = static_cast<int32_t>(now() - 50);
  ASSERT_TRUE(dao.insertAlarmEvent(unread));
  sim->config("{\"alarm_logs\":[]}");
  ASSERT_EQ(sim->push(7), "{\"sent\": 1}");
  ASSERT_TRUE(notices.waitFor(ZQAlarmEventsManager::kHasUnreadAlarmEvent));
  EXPECT_EQ(notices.all(), (std::vector<std::pair<std::string, int64_t>>{
                               {ZQAlarmEventsManager::kHasUnreadAlarmEvent, 1}}));
  EXPECT_EQ(sim->requests(1602).size(), 2u);  // alarms, then exceptions
  EXPECT_TRUE(storedOf(recorder->deviceId()).empty());
}
