// An ONVIF alarm from a device to the caller through the whole SDK: start,
// login to the simulated device, the alarm callback (which installs the
// notification dispatch), the notification server started as the ONVIF
// device object would, and the device pushing a SOAP Notify with a motion
// alarm set and then cleared. Binds the server's fixed port range.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/api/talvex_test_support.h"
#include "sdk/onvif/onvif_alarm_dispatch.h"
#include "sdk/service/event_server_test_support.h"
#include "sdk/service/event_server_thread.h"
#include "sdk/service/service_instance.h"

using namespace ns_RirIRE;
using namespace std::chrono_literals;

namespace {

struct Delivery {
  void *handle;
  void *userData;
  uint32_t type;
  int64_t time;
};

std::mutex g_mutex;
std::condition_variable g_cv;
std::vector<Delivery> g_alarms;
int g_user = 0;

void OnAlarm(void *handle, int32_t, tagTALVEXAlarmInfo alarm, void *, int32_t, void *userData) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_alarms.push_back({handle, userData, alarm.dwAlarmType, alarm.tAlarmTime});
  g_cv.notify_all();
}

// Alarms of an earlier run of the test (--gtest_repeat) are not this one's.
void ForgetAlarms() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_alarms.clear();
}

std::vector<Delivery> WaitAlarms(size_t n) {
  std::unique_lock<std::mutex> lock(g_mutex);
  g_cv.wait_for(lock, 60s, [n] { return g_alarms.size() >= n; });
  return g_alarms;
}

// JSON text of `s` (quotes and backslashes escaped; the bodies hold nothing
// else that needs it).
std::string JsonText(const std::string &s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The simulator posts the SOAP `body` to the notification server; its view.
std::string PushNotify(zeze_test::SimDevice &sim, const std::string &body) {
  const std::string spec =
      R"({"target": "127.0.0.1:)" + std::to_string(CEventServerThread::getEventServerPort(0)) +
      R"(", "path": "/", "content_type": "application/soap+xml", "text": )" + JsonText(body) + "}";
  std::string reply;
  EXPECT_EQ(httpPostBody(sim.url("/__sim/push"), spec, reply), 0);
  return reply;
}

TEST(OnvifAlarmFlow, MotionSetAndClearedReachTheAlarmCallback) {
  ForgetAlarms();
  zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  ASSERT_TRUE(TALVEX_Init());
  void *user = talvex_test::LoginZezeRecorder(sim);
  ASSERT_NE(user, nullptr);

  ASSERT_TRUE(TALVEX_SetAlarmCallBack(user, &OnAlarm, &g_user)) << TALVEX_GetLastError();
  EXPECT_EQ(CEventServerThread::getNotifyCallBack(), &EventAlarmMessCallBack_PF);
  // The ONVIF device object's alarm registration starts the server.
  ASSERT_NE(CEventServerThread::GetInstance(), nullptr);

  using event_server_test::MotionMessage;
  using event_server_test::Notify;
  using event_server_test::NotifyItem;
  for (const char *state : {"true", "false"}) {
    const std::string body = Notify({NotifyItem("tns1:VideoSource/MotionAlarm", "",
                                                MotionMessage("2023-05-01T12:34:56Z", state))});
    EXPECT_NE(PushNotify(sim, body).find("\"closed\""), std::string::npos) << state;
  }
  const std::vector<Delivery> got = WaitAlarms(2);
  ASSERT_EQ(got.size(), 2u);
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].handle, user);
    EXPECT_EQ(got[i].userData, &g_user);
    EXPECT_EQ(got[i].type, i + 1);                // set, then cleared
    EXPECT_EQ(got[i].time, int64_t{1682944496});  // 2023-05-01T12:34:56Z
  }

  EXPECT_TRUE(TALVEX_Logout(user));
  EXPECT_TRUE(TALVEX_Cleanup());
  // Clean-up released the server and with it the dispatch's installation.
  EXPECT_EQ(CServiceInstance<CEventServerThread>::Peek(), nullptr);
  EXPECT_EQ(CEventServerThread::getNotifyCallBack(), nullptr);
}

}  // namespace
