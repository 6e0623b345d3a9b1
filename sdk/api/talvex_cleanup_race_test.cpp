// Start and clean-up, round after round, with work still in flight: a device
// (the ZEZE simulator) logged in with its alarm subscription, a sender that
// keeps posting alarms to the SDK's alarm listener through every clean-up,
// and logins against a port that refuses while the SDK runs. Under the
// address sanitizer, any use of a released thread or listener fails the run;
// a hang fails it by the test's time-out.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "sdk/api/talvex_test_support.h"
#include "sdk/service/zeze_alarm_listener.h"

using namespace ns_RirIRE;

namespace {

std::atomic<int> g_delivered{0};

void OnV30(void *, tagTALVEXAlarmInfoV30 *, void *, int32_t, void *) { ++g_delivered; }

// One alarm post as a device on 127.0.0.1 sends it; a listener that is not
// there (between rounds) is no error.
void PostAlarm() {
  static const std::string body =
      R"({"Reference": "race", "AlarmInfo": {"AlarmType": "MotionAlarmOn", "AlarmSrcType": 9,)"
      R"( "AlarmSrcID": 101, "AlarmLevel": 1, "TimeStamp": 1700000000}})";
  const std::string request =
      "POST /Notification HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
      body;
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port =
      htons(static_cast<uint16_t>(CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort()));
  if (connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0) {
    (void)send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  }
  close(fd);
}

// A loopback port with nothing listening: bound, never listened on.
int RefusingPort(int *fd) {
  *fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(*fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0) return 0;
  socklen_t len = sizeof(addr);
  getsockname(*fd, reinterpret_cast<sockaddr *>(&addr), &len);
  return ntohs(addr.sin_port);
}

TEST(CleanupRace, RoundsOfStartAndCleanupWithAlarmsAndLoginsInFlight) {
  zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  int refusingFd = -1;
  const int refusingPort = RefusingPort(&refusingFd);
  ASSERT_GT(refusingPort, 0);

  std::atomic<bool> done{false};
  // Posts alarms without pause, through starts and clean-ups alike.
  std::thread sender([&] {
    while (!done) PostAlarm();
  });
  // Logs in to the refusing port while the SDK runs; the flat interface
  // is not to be called during start or clean-up themselves.
  std::atomic<bool> sdkUp{false};
  std::atomic<bool> loginIdle{true};
  std::atomic<int> refused{0};
  std::thread login([&] {
    while (!done) {
      if (!sdkUp) {
        loginIdle = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      loginIdle = false;
      if (!sdkUp) continue;
      tagTALVEXDevLoginInfoV30 info{};
      std::snprintf(info.szIPAddr, sizeof info.szIPAddr, "127.0.0.1");
      info.dwPort = refusingPort;
      std::snprintf(info.szUserName, sizeof info.szUserName, "admin");
      std::snprintf(info.szPassword, sizeof info.szPassword, "admin123");
      info.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
      info.dwDeviceType = TALVEX_DEV_TYPE_NVR;
      tagTALVEXLoginLockInfo lock{};
      if (TALVEX_Login_V30(&info, &lock) == nullptr) ++refused;
    }
  });

  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(TALVEX_Init(), TRUE);
    void *user = talvex_test::LoginZezeRecorder(sim);
    ASSERT_NE(user, nullptr);
    auto *device = static_cast<CZevAdoice *>(user);
    ASSERT_EQ(device->setAlarmCBFunc_V30(&OnV30, nullptr), 0);
    sdkUp = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    sdkUp = false;
    while (!loginIdle) std::this_thread::yield();
    // The device stays logged in: clean-up ends it while alarms arrive.
    ASSERT_EQ(TALVEX_Cleanup(), TRUE);
  }
  done = true;
  sender.join();
  login.join();
  close(refusingFd);
  EXPECT_GT(refused.load(), 0);
  EXPECT_GT(g_delivered.load(), 0);
}

}  // namespace
