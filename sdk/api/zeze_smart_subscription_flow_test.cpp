// A channel's smart subscription through the device object: it carries this
// host's address and the ZEZE alarm listener's port, the simulated device
// posts to what it was given and the alarm reaches the V30 callback, a
// keep-alive pass renews it, and cancelling deletes it. Binds the listener's
// fixed port range.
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
#include "sdk/records/talvex_smart_subscription_records.h"
#include "sdk/service/zeze_alarm_listener.h"

using namespace ns_RirIRE;
using namespace std::chrono_literals;

namespace {

constexpr const char *kPath = "/ZEZE/V1.0/Channels/3/Smart/Subscription";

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
  const std::string spec = R"({"smart_subscription": )" + std::to_string(subscription) +
                           R"(, "notification": {"AlarmInfo": {"AlarmType": "MotionAlarmOn",
                               "AlarmSrcType": 9, "AlarmSrcID": 1203, "TimeStamp": 1700000000}}})";
  std::string reply;
  httpPostBody(sim.url("/__sim/push"), spec, reply);
  return reply;
}

TEST(ZezeSmartSubscriptionFlow, SubscribePushRenewCancel) {
  zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  sim.config(R"({"nat_ip": "127.0.0.1"})");  // the device sees this host as it is: LAN
  ASSERT_TRUE(talvex_test::InitWithManualKeepAlive());
  void *user = talvex_test::LoginZezeRecorder(sim);
  ASSERT_NE(user, nullptr);
  CSingleObject *sdk = GetSingleObject();
  auto *device = static_cast<CZevAdoice *>(user);
  ASSERT_EQ(device->setAlarmCBFunc_V30(&OnV30, &g_user), 0);

  uint32_t types[2] = {1, 7};
  tagstTALVEXSmartSubscribeCond cond{2, types};
  tagstTALVEXSmartInfo info{};
  info.dwChannelID = 3;
  ASSERT_EQ(device->subscribeSmart(&cond, &info), 0);
  EXPECT_EQ(info.bWanSubscribe, 0);
  EXPECT_GT(info.udwSubscribeID, 2147483647u);
  EXPECT_EQ(info.udwEndTime, info.udwCurrentTime + 600);
  std::vector<zeze_test::SimDevice::Answered> sent = sim.answeredUnder(kPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  cJSON *body = cJSON_Parse(sent[0].body.c_str());
  char *compact = cJSON_PrintUnformatted(body);
  EXPECT_EQ(std::string(compact),
            R"({"AddressType":0,"IPAddress":"127.0.0.1","Port":)" +
                std::to_string(CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort()) +
                R"(,"Duration":600,"Num":2,"SmartTypeList":[1,7]})");
  cJSON_free(compact);
  cJSON_Delete(body);

  // The device posts to the address and port the subscription carried.
  EXPECT_NE(Push(sim, info.udwSubscribeID).find("\"closed\""), std::string::npos);
  ASSERT_EQ(WaitAlarms(1), std::vector<int32_t>{12});

  // A keep-alive pass renews it.
  CKeepAliveThread *watcher = nullptr;
  for (int i = 0; i < kKeepAliveThreadCount; ++i) {
    if (sdk->m_pKeepAliveThreads[i].findDevice(device) == 0) watcher = &sdk->m_pKeepAliveThreads[i];
  }
  ASSERT_NE(watcher, nullptr);
  watcher->runPass();
  const std::string at = std::string(kPath) + "/" + std::to_string(info.udwSubscribeID);
  sent = sim.answeredUnder(kPath);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].method + " " + sent[1].path, "PUT " + at);

  // Cancelling deletes it on the device; the device can no longer post.
  ASSERT_EQ(device->unSubscribeSmart(&info), 0);
  sent = sim.answeredUnder(kPath);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[2].method + " " + sent[2].path, "DELETE " + at);
  EXPECT_EQ(sent[2].body, "");
  EXPECT_NE(Push(sim, info.udwSubscribeID).find("no live smart subscription"), std::string::npos);
  EXPECT_EQ(device->unSubscribeSmart(&info), -1);  // nothing recorded any more
  watcher->runPass();
  EXPECT_EQ(sim.answeredUnder(kPath).size(), 3u);

  // A subscription the device refuses records nothing.
  sim.config(R"({"family_state": {"smart": {"refuse_sub": 60001}}})");
  tagstTALVEXSmartInfo refused{};
  refused.dwChannelID = 3;
  EXPECT_EQ(device->subscribeSmart(&cond, &refused), -1);
  watcher->runPass();
  EXPECT_EQ(sim.answeredUnder(kPath).size(), 4u);

  ASSERT_EQ(device->setAlarmCBFunc_V30(nullptr, nullptr), 0);
  EXPECT_TRUE(TALVEX_Logout(user));
  EXPECT_TRUE(TALVEX_Cleanup());
}

}  // namespace
