// A ZEZE alarm from a device to the caller through the whole SDK: start,
// login to the simulated device, the alarm callbacks, and the device posting
// a MotionAlarmOn to the SDK's alarm listener (the simulator's push control,
// with its request cut into segments). Binds the listener's fixed port range.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/api/talvex_test_support.h"
#include "sdk/base/event_tables.h"
#include "sdk/service/zeze_alarm_listener.h"

using namespace ns_RirIRE;
using namespace std::chrono_literals;

namespace {

struct V30Delivery {
  void *handle;
  void *userData;
  int32_t alarmType;
  int32_t channel;
  int32_t index;
  int32_t srcType;
  std::thread::id thread;
};

std::mutex g_mutex;
std::condition_variable g_cv;
std::vector<V30Delivery> g_v30;
int g_v1 = 0;
int g_userV30 = 0, g_userV1 = 0;

void OnV30(void *handle, tagTALVEXAlarmInfoV30 *r, void *, int32_t, void *userData) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_v30.push_back({handle, userData, r->dwAlarmType, r->dwChannel, r->wIndex, r->dwSrcType,
                   std::this_thread::get_id()});
  g_cv.notify_all();
}

void OnV1(void *, int32_t, tagTALVEXAlarmInfo, void *, int32_t, void *) {
  std::lock_guard<std::mutex> lock(g_mutex);
  ++g_v1;
}

std::vector<V30Delivery> WaitV30(size_t n) {
  std::unique_lock<std::mutex> lock(g_mutex);
  g_cv.wait_for(lock, 60s, [n] { return g_v30.size() >= n; });
  return g_v30;
}

int32_t TableCode(const char *name) {
  int32_t count = 0;
  const CodeTextRow *rows = getZezeAlarmTypeTable(&count);
  for (int32_t i = 0; i < count; ++i) {
    if (std::strcmp(rows[i].text, name) == 0) return rows[i].code;
  }
  return -1;
}

// The simulator posts `notification` to the listener; its view of the end.
std::string Push(zeze_test::SimDevice &sim, const std::string &notification,
                 const std::string &split) {
  const std::string spec = R"({"target": "127.0.0.1:)" +
                           std::to_string(CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort()) +
                           R"(", "notification": )" + notification + R"(, "split": )" + split + "}";
  std::string reply;
  EXPECT_EQ(httpPostBody(sim.url("/__sim/push"), spec, reply), 0);
  return reply;
}

TEST(ZezeAlarmFlow, PushedMotionAlarmReachesTheV30CallbackOnce) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_v30.clear();
    g_v1 = 0;
  }
  zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  ASSERT_TRUE(TALVEX_Init());
  void *user = talvex_test::LoginZezeRecorder(sim);
  ASSERT_NE(user, nullptr);

  ASSERT_TRUE(TALVEX_SetAlarmCallBack(user, &OnV1, &g_userV1)) << TALVEX_GetLastError();
  auto *device = static_cast<CZevAdoice *>(user);
  ASSERT_EQ(device->setAlarmCBFunc_V30(&OnV30, &g_userV30), 0);

  const std::string motion =
      R"({"Reference": "flow", "AlarmInfo": {"AlarmType": "MotionAlarmOn", "AlarmSrcType": 9,
          "AlarmSrcID": 1203, "AlarmLevel": 1, "TimeStamp": 1700000000}})";
  // Three segments: cut inside the "Content-Length" line and inside the body.
  EXPECT_NE(Push(sim, motion, "[120, 170]").find("\"closed\""), std::string::npos);
  std::vector<V30Delivery> got = WaitV30(1);
  ASSERT_EQ(got.size(), 1u);
  const V30Delivery d = got[0];
  EXPECT_EQ(d.handle, user);
  EXPECT_EQ(d.userData, &g_userV30);
  EXPECT_EQ(d.alarmType, TableCode("MotionAlarmOn"));
  EXPECT_NE(d.alarmType, -1);
  // An NVR: source type 9 and ID 1203 give channel 12, index 3.
  EXPECT_EQ(d.srcType, 9);
  EXPECT_EQ(d.channel, 12);
  EXPECT_EQ(d.index, 3);
  EXPECT_NE(d.thread, std::this_thread::get_id());

  // A second push: once it is delivered the first cannot still come again.
  EXPECT_NE(Push(sim, R"({"DoorEvent": {"AlarmSrcID": 31}})", "[]").find("\"closed\""),
            std::string::npos);
  got = WaitV30(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].alarmType, 1403);
  EXPECT_EQ(got[1].thread, d.thread);  // the one report thread
  {
    std::lock_guard<std::mutex> guard(g_mutex);
    EXPECT_EQ(g_v1, 0);  // ZEZE pushes never reach the first-generation callback
  }
  EXPECT_TRUE(TALVEX_Logout(user));
  EXPECT_TRUE(TALVEX_Cleanup());
  // Clean-up released the listener: a new start scans the ports afresh.
  ASSERT_TRUE(TALVEX_Init());
  EXPECT_EQ(GetSingleObject()->m_pAlarmServerThreadZEZE.load(), nullptr);
  EXPECT_TRUE(TALVEX_Cleanup());
}

}  // namespace
