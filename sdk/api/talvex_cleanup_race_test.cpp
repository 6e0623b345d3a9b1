// Start and clean-up, round after round, with work still in flight: a device
// (the ZEZE simulator) logged in with its alarm subscription and sixteen live
// views playing from GStreamer's RTSP server (tools/rtsp_server.py), a sender
// that keeps posting alarms to the SDK's alarm listener through every
// clean-up, and logins against a port that refuses while the SDK runs. Under
// the address or thread sanitizer, any use of a released thread, listener or
// play session fails the run; a hang fails it by the test's time-out.
//
// TALVEX_CLEANUP_ROUNDS sets the rounds (default 3, about ten seconds);
// bench/run_cleanup_stress.sh runs hundreds of them under both sanitizers.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_test_support.h"
#include "sdk/http/http_test_support.h"
#include "sdk/service/zeze_alarm_listener.h"
#include "testsupport/peer_process.h"

using namespace ns_RirIRE;

namespace {

// The simulator's configuration is put over HTTP before the SDK starts.
const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

constexpr int kViews = 16;

std::atomic<int> g_delivered{0};

void OnV30(void *, tagTALVEXAlarmInfoV30 *, void *, int32_t, void *) { ++g_delivered; }

// A view's pictures; `late` counts those that came after TALVEX_Cleanup
// returned, when the caller may already have freed what the callback uses.
struct Pictures {
  std::atomic<int> count{0};
  std::atomic<int> late{0};
  std::atomic<bool> *cleanedUp = nullptr;
};

void OnPicture(void *, tagTALVEXPictureDataV30 *, void *user) {
  auto *pictures = static_cast<Pictures *>(user);
  if (pictures->cleanedUp->load()) ++pictures->late;
  ++pictures->count;
}

int RoundsFromEnvironment() {
  const char *text = std::getenv("TALVEX_CLEANUP_ROUNDS");
  const int rounds = text != nullptr ? std::atoi(text) : 0;
  return rounds > 0 ? rounds : 3;
}

std::string Envelope(const std::string &data) {
  return R"({"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK", "Data": )" +
         data + "}}";
}

// One alarm post as a device on 127.0.0.1 sends it; a listener that is not
// there (between rounds) is no error. The post waits (at most 1 s) until the
// listener has handled it and closed, so that posts do not pile up in the
// SDK's queue, each with a descriptor, when the SDK runs slowly (under the
// thread sanitizer).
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
  if (connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0 &&
      send(fd, request.data(), request.size(), MSG_NOSIGNAL) > 0) {
    const timeval wait{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char reply[256];
    while (recv(fd, reply, sizeof reply, 0) > 0) {
    }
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

TEST(CleanupRace, RoundsOfStartAndCleanupWithAlarmsLoginsAndLiveViewsInFlight) {
  testsupport::PeerProcess rtsp;
  const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py";
  ASSERT_TRUE(rtsp.start({"/usr/bin/python3", script, "--auth", "digest", "--user", "admin",
                          "--password", "admin123"}));
  const int rtspPort = rtsp.waitPort();
  ASSERT_GT(rtspPort, 0) << rtsp.errors();
  zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  sim.config(R"({"live_rsa": "refuse", "routes": {)"
             R"("GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/0/LiveStreamURL": {"json": )" +
             Envelope(R"({"URL": "rtsp://127.0.0.1:)" + std::to_string(rtspPort) +
                      R"(/h264", "LoginName": "admin", "PIN": "admin123"})") +
             "}}}");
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

  // A failed round still stops and joins the two threads.
  struct Joiner {
    std::atomic<bool> &done;
    std::thread &a, &b;
    ~Joiner() {
      done = true;
      if (a.joinable()) a.join();
      if (b.joinable()) b.join();
    }
  } joiner{done, sender, login};

  const int rounds = RoundsFromEnvironment();
  std::atomic<bool> cleanedUp{false};
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    cleanedUp = false;
    ASSERT_EQ(TALVEX_Init(), TRUE);
    void *user = talvex_test::LoginZezeRecorder(sim);
    ASSERT_NE(user, nullptr);
    auto *device = static_cast<CZevAdoice *>(user);
    ASSERT_EQ(device->setAlarmCBFunc_V30(&OnV30, nullptr), 0);
    sdkUp = true;
    auto pictures = std::make_unique<Pictures[]>(kViews);
    // A round that fails half-way still ends the SDK before its pictures'
    // counters go.
    struct CleanupOnFailure {
      bool armed = true;
      std::atomic<bool> &sdkUp, &loginIdle;
      ~CleanupOnFailure() {
        if (!armed) return;
        sdkUp = false;
        while (!loginIdle) std::this_thread::yield();
        TALVEX_Cleanup();
      }
    } cleanupOnFailure{true, sdkUp, loginIdle};
    for (int i = 0; i < kViews; ++i) {
      pictures[i].cleanedUp = &cleanedUp;
      tagTALVEXPreviewInfo p{};
      p.dwChannelID = 1;
      p.dwLinkMode = 1;
      p.dwTransType = 1;
      void *h = TALVEX_RealPlay(user, &p, nullptr, nullptr);
      ASSERT_NE(h, nullptr) << i << ": " << TALVEX_GetLastError();
      ASSERT_TRUE(TALVEX_SetPlayDecodeVideoCB_V30(h, OnPicture, 1, &pictures[i]));
    }
    // Every view plays (at most 20 s, so a broken stream fails rather than
    // hangs) before the clean-up.
    for (int i = 0; i < kViews; ++i) {
      for (int wait = 0; wait < 200 && pictures[i].count.load() == 0; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      ASSERT_GT(pictures[i].count.load(), 0) << i;
    }
    sdkUp = false;
    while (!loginIdle) std::this_thread::yield();
    // The device stays logged in and its views play: clean-up ends them
    // while alarms arrive.
    cleanupOnFailure.armed = false;
    ASSERT_EQ(TALVEX_Cleanup(), TRUE);
    cleanedUp = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (int i = 0; i < kViews; ++i) EXPECT_EQ(pictures[i].late.load(), 0) << i;
  }
  done = true;
  sender.join();
  login.join();
  close(refusingFd);
  EXPECT_GT(refused.load(), 0);
  EXPECT_GT(g_delivered.load(), 0);
}

}  // namespace
