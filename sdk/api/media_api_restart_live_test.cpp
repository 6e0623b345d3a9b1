// A camera that dies in the middle of sixteen live views and comes back:
// GStreamer's RTSP server (tools/rtsp_server.py) behind the ZEZE simulator is
// killed and started again on its port. Every view's RTSP session ends by
// itself, and a new TALVEX_RealPlay after the return plays (what an app's
// retry button does). Under the sanitizer nothing may be left behind.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <memory>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "player/rtsp/rm_core.h"
#include "sdk/api/media_api_test_support.h"
#include "sdk/api/talvex_media_api.h"
#include "sdk/media/net_media.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace {

using media_api_test::RegisteredDevice;
using media_api_test::registeredSessions;

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

constexpr int kViews = 16;

struct Pictures {
  std::atomic<int> count{0};
};

void onPicture(void *, tagTALVEXPictureDataV30 *, void *user) {
  ++static_cast<Pictures *>(user)->count;
}

// Polls `done` every 100 ms for at most `seconds`.
template <typename F>
bool waitFor(F &&done, int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return done();
}

std::string envelope(const std::string &data) {
  return R"({"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK", "Data": )" +
         data + "}}";
}

class MediaApiRestart : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A silent connection counts as lost after 3 s instead of the default.
    tagRmProfileS profile = RM_GetProfile();
    profile.ulRecvSilenceS = 3;
    RM_SetProfile(profile);
    ASSERT_NE(CreateSingleObject(), nullptr);
    CNetMedia::init(0);
  }
  static void TearDownTestSuite() {
    CNetMedia::cleanup();
    DestroySingleObject();
    RM_SetProfile(RM_DefaultProfile());
  }

  bool startServer(int port) {
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py";
    if (!rtsp_.start({"/usr/bin/python3", script, "--auth", "digest", "--user", "admin",
                      "--password", "admin123", "--port", std::to_string(port)})) {
      return false;
    }
    rtspPort_ = rtsp_.waitPort();
    return rtspPort_ > 0 && (port == 0 || rtspPort_ == port);
  }

  // kViews live views over TCP; false (with the failure recorded) when one
  // does not start.
  bool startViews(std::vector<void *> &handles, std::vector<Pictures> &pictures) {
    for (int i = 0; i < kViews; ++i) {
      tagTALVEXPreviewInfo p{};
      p.dwChannelID = 1;
      p.dwLinkMode = 1;
      p.dwTransType = 1;
      void *h = TALVEX_RealPlay(device_->handle(), &p, nullptr, nullptr);
      EXPECT_NE(h, nullptr) << i << ": " << TALVEX_GetLastError();
      if (h == nullptr) return false;
      EXPECT_TRUE(TALVEX_SetPlayDecodeVideoCB_V30(h, onPicture, 1, &pictures[i]));
      handles.push_back(h);
    }
    return true;
  }

  static void stopViews(std::vector<void *> &handles) {
    std::vector<std::thread> stoppers;
    for (void *h : handles) stoppers.emplace_back([h] { TALVEX_StopRealPlay(h); });
    for (auto &t : stoppers) t.join();
    handles.clear();
  }

  testsupport::PeerProcess rtsp_;
  int rtspPort_ = 0;
  zeze_test::SimDevice sim_;
  std::unique_ptr<RegisteredDevice> device_;
};

// Waits until the RTSP session of every view in `handles` has ended by
// itself and given its connection back.
void expectSessionsEnded(const std::vector<void *> &handles) {
  for (size_t i = 0; i < handles.size(); ++i) {
    SCOPED_TRACE(i);
    const int64_t session = static_cast<CNetMedia *>(handles[i])->getRMSessionID(RIRIRE_STREAM_RM);
    ASSERT_GE(session, 0);
    const tagRtspSessionS *s = RM_GetSession(static_cast<u64>(session));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(waitFor(
        [s] {
          return __atomic_load_n(&s->enSessionState, __ATOMIC_ACQUIRE) == 0 &&
                 __atomic_load_n(&s->hSocket, __ATOMIC_ACQUIRE) == -1;
        },
        20));
  }
}

TEST_F(MediaApiRestart, SixteenViewsEndWhenTheCameraDiesAndPlayAgainAfterItReturns) {
  ASSERT_TRUE(startServer(0)) << rtsp_.errors();
  const int port = rtspPort_;
  ASSERT_TRUE(sim_.start());
  sim_.config(R"({"live_rsa": "refuse", "routes": {)"
              R"("GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/0/LiveStreamURL": {"json": )" +
              envelope(R"({"URL": "rtsp://127.0.0.1:)" + std::to_string(port) +
                       R"(/h264", "LoginName": "admin", "PIN": "admin123"})") +
              "}}}");
  device_ = std::make_unique<RegisteredDevice>(sim_);
  ASSERT_EQ(device_->loginResult(), 0);

  std::vector<void *> handles;
  auto pictures = std::make_unique<std::vector<Pictures>>(kViews);
  ASSERT_TRUE(startViews(handles, *pictures));
  for (int i = 0; i < kViews; ++i) {
    EXPECT_TRUE(waitFor([&] { return (*pictures)[i].count.load() >= 2; }, 20)) << i;
  }

  // The camera dies twice: once with its connections closed by the system
  // (killed), once silent with the connections left open (frozen, as a
  // camera that loses power or network), killed only afterwards.
  for (int death : {SIGKILL, SIGSTOP}) {
    SCOPED_TRACE(death);
    rtsp_.signal(death);
    expectSessionsEnded(handles);
    std::vector<int> counted;
    for (const Pictures &p : *pictures) counted.push_back(p.count.load());
    if (death != SIGKILL) rtsp_.signal(SIGKILL);
    rtsp_.stop();

    // The retry: new views once the camera is back on its port, while the
    // dead ones are still open (an app closes them when it likes).
    ASSERT_TRUE(startServer(port)) << rtsp_.errors();
    std::vector<void *> retried;
    auto again = std::make_unique<std::vector<Pictures>>(kViews);
    ASSERT_TRUE(startViews(retried, *again));
    for (int i = 0; i < kViews; ++i) {
      EXPECT_TRUE(waitFor([&] { return (*again)[i].count.load() >= 2; }, 20)) << i;
    }
    // The dead views' pictures stopped with the camera.
    for (int i = 0; i < kViews; ++i) EXPECT_EQ((*pictures)[i].count.load(), counted[i]) << i;
    stopViews(handles);
    // Closing the dead views leaves the new ones playing.
    const int before = (*again)[0].count.load();
    EXPECT_TRUE(waitFor([&] { return (*again)[0].count.load() >= before + 2; }, 20));
    handles = retried;
    pictures = std::move(again);
  }
  stopViews(handles);
  EXPECT_EQ(registeredSessions(), 0u);
  device_.reset();
  rtsp_.stop();
}

}  // namespace
}  // namespace ns_RirIRE
