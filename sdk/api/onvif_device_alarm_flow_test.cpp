// Alarms of a device logged in over ONVIF, through the whole SDK against
// tools/onvif_sim.py: the flat alarm callback and the device's V30
// registration subscribe it, the device's motion alarm reaches the caller as
// set and cleared, a null callback cancels the subscription, a client behind
// a NAT subscribes on the WAN way, and a device whose keep-alives failed is
// sent nothing at logout; a device that takes no Subscribe has its motion
// alarm pulled at its pull point instead. Binds the notification server's
// fixed ports.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/api/talvex_test_support.h"
#include "sdk/core/single_object.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "sdk/service/keep_alive_thread.h"

using namespace ns_RirIRE;
using namespace std::chrono_literals;

namespace {

std::mutex g_mutex;
std::condition_variable g_cv;
std::vector<uint32_t> g_types;
int g_user = 0;
int g_user30 = 0;

void OnAlarm(void *, int32_t, tagTALVEXAlarmInfo alarm, void *, int32_t, void *userData) {
  if (userData != &g_user) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  g_types.push_back(alarm.dwAlarmType);
  g_cv.notify_all();
}

void OnAlarm30(void *, tagTALVEXAlarmInfoV30 *, void *, int32_t, void *) {}

std::vector<uint32_t> WaitTypes(size_t n) {
  std::unique_lock<std::mutex> lock(g_mutex);
  g_cv.wait_for(lock, 60s, [n] { return g_types.size() >= n; });
  return g_types;
}

std::string JsonText(const std::string &s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string Motion(const char *state) {
  const std::string xml =
      std::string(
          "<tt:Message UtcTime=\"2023-05-01T12:34:56Z\" PropertyOperation=\"Changed\">"
          "<tt:Source><tt:SimpleItem Name=\"VideoSourceToken\" Value=\"VideoSource_1\"/>"
          "</tt:Source><tt:Data><tt:SimpleItem Name=\"State\" Value=\"") +
      state + "\"/></tt:Data></tt:Message>";
  return R"({"topic": "tns1:VideoSource/MotionAlarm", "message": )" + JsonText(xml) + "}";
}

int Count(onvif_test::OnvifSim &sim, const std::string &op) {
  int n = 0;
  for (const auto &e : sim.journal()) n += e.op == op ? 1 : 0;
  return n;
}

void *Login(const onvif_test::OnvifSim &sim) {
  tagTALVEXDevLoginInfoV30 login{};
  std::snprintf(login.szIPAddr, sizeof login.szIPAddr, "127.0.0.1");
  login.dwPort = sim.port;
  std::snprintf(login.szUserName, sizeof login.szUserName, "%s", onvif_test::kSimUser);
  std::snprintf(login.szPassword, sizeof login.szPassword, "%s", onvif_test::kSimPassword);
  login.dwLoginProto = TALVEX_LOGIN_PROTO_ONVIF;
  tagTALVEXLoginLockInfo lock{};
  return TALVEX_Login_V30(&login, &lock);
}

TEST(OnvifDeviceAlarmFlow, MotionReachesTheCallbacksNullCancelsNatTakesTheWanWay) {
  onvif_test::OnvifSim sim;
  ASSERT_TRUE(sim.start());
  ASSERT_TRUE(TALVEX_Init());
  // The device sees this host at its own address: the LAN way.
  sim.zezeConfig(R"({"nat_ip": "127.0.0.1"})");
  void *user = Login(sim);
  ASSERT_NE(user, nullptr) << TALVEX_GetLastError();
  auto *device = static_cast<CZevAdoice *>(user);

  ASSERT_TRUE(TALVEX_SetAlarmCallBack(user, &OnAlarm, &g_user)) << TALVEX_GetLastError();
  ASSERT_EQ(device->setAlarmCBFunc_V30(&OnAlarm30, &g_user30), 0);
  EXPECT_EQ(device->getAlarmCBFunc_V30(), &OnAlarm30);
  EXPECT_EQ(device->getAlarmCBUserData_V30(), &g_user30);
  EXPECT_EQ(Count(sim, "Subscribe"), 1);
  ASSERT_NE(GetSingleObject()->m_pReSubScribeThread.load(), nullptr);
  EXPECT_EQ(GetSingleObject()->m_pReSubScribeThread.load()->findDevice(device), 0);

  std::string reply;
  ASSERT_EQ(
      httpPostBody(sim.url("/__sim/notify"),
                   R"({"messages": [)" + Motion("true") + ", " + Motion("false") + "]}", reply),
      0);
  EXPECT_NE(reply.find("\"sent\": 1"), std::string::npos) << reply;
  EXPECT_EQ(WaitTypes(2), (std::vector<uint32_t>{1, 2}));

  // A null callback cancels the subscription and takes the device off the
  // re-subscribe list.
  ASSERT_EQ(device->setAlarmCBFunc_V30(nullptr, nullptr), 0);
  EXPECT_EQ(device->getAlarmCBFunc_V30(), nullptr);
  EXPECT_EQ(Count(sim, "Unsubscribe"), 1);
  EXPECT_NE(GetSingleObject()->m_pReSubScribeThread.load()->findDevice(device), 0);

  // Behind a NAT the subscription goes over the WAN alarm connection: no
  // ONVIF Subscribe, a ZEZE event subscription instead.
  sim.zezeConfig(
      R"({"nat_ip": "203.0.113.9", "routes": {"POST /ZEZE/V1.0/System/Event/Subscription/)"
      R"(Permanent": {"json": {"Response": {"ResponseCode": 0, "StatusCode": 0, )"
      R"("Data": {"ID": 77}}}}}})");
  ASSERT_EQ(device->setAlarmCBFunc_V30(&OnAlarm30, &g_user30), 0);
  EXPECT_EQ(Count(sim, "Subscribe"), 1);
  int wan = 0;
  for (const std::string &r : sim.zezeRequests()) {
    wan += r == "POST /ZEZE/V1.0/System/Event/Subscription/Permanent" ? 1 : 0;
  }
  EXPECT_EQ(wan, 1);

  // Three failed keep-alives: the logout sends the device nothing.
  const size_t onvifBefore = sim.journal().size();
  const size_t zezeBefore = sim.zezeRequests().size();
  device->setKeepAliveFailCount(3);
  EXPECT_TRUE(TALVEX_Logout(user));
  EXPECT_EQ(sim.journal().size(), onvifBefore);
  EXPECT_EQ(sim.zezeRequests().size(), zezeBefore);
  EXPECT_TRUE(TALVEX_Cleanup());
}

// A device that hands out events only at a pull point (Subscribe answers
// ActionNotSupported): the registration still succeeds, and the motion
// raised on the device reaches the callback through the pull point, kept
// alive by renewals as soon as what is left of the life the device gave it
// no longer holds a whole pull, and cancelled with the callback.
TEST(OnvifDeviceAlarmFlow, PullPointOnlyDeviceDeliversMotionThroughThePullPoint) {
  const struct {
    int life;  // seconds the device gives a pull point (0: what was asked)
    bool renewedFirst;
  } kCases[] = {{8, true}, {0, false}};
  ASSERT_TRUE(TALVEX_Init());
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.life);
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      g_types.clear();
    }
    onvif_test::OnvifSim sim;
    ASSERT_TRUE(sim.start());
    sim.zezeConfig(R"({"nat_ip": "127.0.0.1"})");
    sim.config(R"({"pull_only": true, "pull_life": )" + std::to_string(c.life) + "}");
    void *user = Login(sim);
    ASSERT_NE(user, nullptr) << TALVEX_GetLastError();
    auto *device = static_cast<CZevAdoice *>(user);
    ASSERT_TRUE(TALVEX_SetAlarmCallBack(user, &OnAlarm, &g_user)) << TALVEX_GetLastError();
    ASSERT_EQ(device->setAlarmCBFunc_V30(&OnAlarm30, &g_user30), 0);
    EXPECT_EQ(Count(sim, "Subscribe"), 1);

    std::string reply;
    ASSERT_EQ(
        httpPostBody(sim.url("/__sim/notify"),
                     R"({"messages": [)" + Motion("true") + ", " + Motion("false") + "]}", reply),
        0);
    EXPECT_NE(reply.find("\"queued\": 2"), std::string::npos) << reply;
    EXPECT_EQ(WaitTypes(2), (std::vector<uint32_t>{1, 2}));

    // One pull point served every pull; a short life was renewed at its own
    // address before the first pull, a long one not yet.
    EXPECT_EQ(Count(sim, "CreatePullPointSubscription"), 1);
    std::vector<std::string> order;
    for (const auto &e : sim.journal()) {
      if ((e.op == "Renew" || e.op == "PullMessages") && e.path.find("/onvif/PullPoint") == 0) {
        order.push_back(e.op);
      }
    }
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front() == "Renew", c.renewedFirst);

    ASSERT_EQ(device->setAlarmCBFunc_V30(nullptr, nullptr), 0);
    int cancelled = 0;
    for (const auto &e : sim.journal()) {
      cancelled += e.op == "Unsubscribe" && e.path.find("/onvif/PullPoint") == 0 ? 1 : 0;
    }
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(TALVEX_Logout(user));
  }
  EXPECT_TRUE(TALVEX_Cleanup());
}

}  // namespace
