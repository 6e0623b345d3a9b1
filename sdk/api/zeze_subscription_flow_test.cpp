// A ZEZE device's event subscription through the whole SDK: login, the V30
// alarm callback's registration subscribing the device to this host's ZEZE
// alarm listener, the simulated device pushing to the address and port it
// was given, a keep-alive pass renewing, and a null callback cancelling.
// Binds the listener's fixed port range.
#include <gtest/gtest.h>

#include <cJSON.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/api/talvex_test_support.h"
#include "sdk/core/keep_alive_threads.h"
#include "sdk/service/zeze_alarm_listener.h"

using namespace ns_RirIRE;
using namespace std::chrono_literals;

namespace {

constexpr const char *kPath = "/ZEZE/V1.0/System/Event/Subscription";
// The simulator's first subscription ID: above 2^31.
constexpr uint32_t kFirstID = 2147483653u;

std::mutex g_mutex;
std::condition_variable g_cv;
std::vector<int32_t> g_alarms;
int g_user = 0;

void OnV30(void *, tagTALVEXAlarmInfoV30 *r, void *, int32_t, void *userData) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (userData == &g_user) g_alarms.push_back(r->dwChannel);
  g_cv.notify_all();
}

std::vector<int32_t> WaitAlarms(size_t n) {
  std::unique_lock<std::mutex> lock(g_mutex);
  g_cv.wait_for(lock, 60s, [n] { return g_alarms.size() >= n; });
  return g_alarms;
}

std::string Push(zeze_test::SimDevice &sim, uint32_t subscription) {
  const std::string spec = R"({"subscription": )" + std::to_string(subscription) +
                           R"(, "notification": {"AlarmInfo": {"AlarmType": "MotionAlarmOn",
                               "AlarmSrcType": 9, "AlarmSrcID": 1203, "TimeStamp": 1700000000}}})";
  std::string reply;
  httpPostBody(sim.url("/__sim/push"), spec, reply);
  return reply;
}

TEST(ZezeSubscriptionFlow, CallbackSubscribesDevicePushesKeepAliveRenewsNullCancels) {
  zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  sim.config(R"({"nat_ip": "127.0.0.1"})");  // the device sees this host as it is: LAN
  ASSERT_TRUE(talvex_test::InitWithManualKeepAlive());
  void *user = talvex_test::LoginZezeRecorder(sim);
  ASSERT_NE(user, nullptr);
  CSingleObject *sdk = GetSingleObject();
  auto *device = static_cast<CZevAdoice *>(user);

  ASSERT_EQ(device->setAlarmCBFunc_V30(&OnV30, &g_user), 0);
  std::vector<zeze_test::SimDevice::Answered> sent = sim.answeredUnder(kPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  cJSON *body = cJSON_Parse(sent[0].body.c_str());
  char *compact = cJSON_PrintUnformatted(body);
  EXPECT_EQ(std::string(compact),
            R"({"AddressType":0,"IPAddress":"127.0.0.1","Port":)" +
                std::to_string(CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort()) +
                R"(,"Duration":600,"Type":15})");
  cJSON_free(compact);
  cJSON_Delete(body);

  // The device posts to what it was given; the alarm reaches the callback.
  EXPECT_NE(Push(sim, kFirstID).find("\"closed\""), std::string::npos);
  ASSERT_EQ(WaitAlarms(1), std::vector<int32_t>{12});

  // A keep-alive pass renews the stored subscription (once as the V30
  // subscription, once as the device-wide one: the same subscription).
  CKeepAliveThread *watcher = nullptr;
  for (int i = 0; i < kKeepAliveThreadCount; ++i) {
    if (sdk->m_pKeepAliveThreads[i].findDevice(device) == 0) watcher = &sdk->m_pKeepAliveThreads[i];
  }
  ASSERT_NE(watcher, nullptr);
  watcher->runPass();
  sent = sim.answeredUnder(kPath);
  ASSERT_EQ(sent.size(), 3u);
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(sent[i].method + " " + sent[i].path,
              "PUT " + std::string(kPath) + "/" + std::to_string(kFirstID));
    cJSON *renewal = cJSON_Parse(sent[i].body.c_str());
    const cJSON *duration = cJSON_GetObjectItem(renewal, "Duration");
    EXPECT_TRUE(cJSON_IsNumber(duration) && duration->valueint == 600) << sent[i].body;
    cJSON_Delete(renewal);
  }

  // A null callback cancels the subscription and clears the callback.
  ASSERT_EQ(device->setAlarmCBFunc_V30(nullptr, nullptr), 0);
  sent = sim.answeredUnder(kPath);
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[3].method + " " + sent[3].path,
            "DELETE " + std::string(kPath) + "/" + std::to_string(kFirstID));
  EXPECT_EQ(device->getAlarmCBFunc_V30(), nullptr);
  EXPECT_NE(Push(sim, kFirstID).find("no live subscription"), std::string::npos);
  // Nothing left to renew.
  watcher->runPass();
  EXPECT_EQ(sim.answeredUnder(kPath).size(), 4u);

  // A device that refuses the subscription: the registration fails with 24
  // and stores nothing.
  sim.config(R"({"family_state": {"event": {"refuse": 60001}}})");
  EXPECT_EQ(device->setAlarmCBFunc_V30(&OnV30, &g_user), 24);
  EXPECT_EQ(device->getAlarmCBFunc_V30(), nullptr);

  EXPECT_TRUE(TALVEX_Logout(user));
  EXPECT_TRUE(TALVEX_Cleanup());
}

}  // namespace
