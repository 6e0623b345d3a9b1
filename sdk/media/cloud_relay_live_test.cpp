// A relayed cloud live view end to end with the real cloud SDK: the cloud's
// REST services of tools/cloud_sim.py over HTTPS hand out a pull stream on
// a private nginx RTMP server that ffmpeg publishes to; the singleton's
// keep-alive thread keeps the pull alive past the cloud's expiry, and the
// stop gives it back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "cloud/sdk/skyhaven_test_support.h"
#include "cloud/api/skyhaven_api.h"
#include "player/rtmp/rtmp_test_support.h"
#include "sdk/api/media_api_test_support.h"
#include "sdk/api/talvex_cloud_calls.h"
#include "sdk/api/talvex_media_api.h"
#include "sdk/core/single_object.h"
#include "sdk/media/net_media.h"
#include "sdk/service/keep_alive_thread.h"

namespace ns_RirIRE {
namespace {

namespace fs = std::filesystem;
using media_api_test::RegisteredDevice;

template <typename Pred>
bool WaitFor(Pred pred, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return pred();
}

void OnPicture(void *, tagTALVEXPictureDataV30 *, void *user) {
  ++*static_cast<std::atomic<int> *>(user);
}

class CloudRelayLive : public skytest::CloudFixture {
 protected:
  void SetUp() override {
    skytest::CloudFixture::SetUp();
    char tmpl[] = "/tmp/relay_live_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_EQ(rtmp_test::MakeAvFlv(dir_ + "/av.flv"), 0);
    fs::permissions(dir_, fs::perms::all, fs::perm_options::add);
    ASSERT_TRUE(nginx_.Start(dir_));
    ASSERT_NE(CreateSingleObject(), nullptr);
    CNetMedia::init(0);
    InstallCloudSdkCalls();
    SKYHAVEN_Init();
  }
  void TearDown() override {
    SKYHAVEN_Cleanup();
    SetTalvexCloudCalls(nullptr);
    SetZezeCloudCalls(nullptr);
    SetTalvexMediaCloudCalls(nullptr);
    SetRtmpKeepAliveCall(nullptr);
    CNetMedia::cleanup();
    DestroySingleObject();
    nginx_.Stop();
    if (!dir_.empty()) fs::remove_all(dir_);
    skytest::CloudFixture::TearDown();
  }

  std::string dir_;
  rtmp_test::Nginx nginx_;
};

TEST_F(CloudRelayLive, PlaysPastTheCloudsExpiryAndStopGivesThePullBack) {
  loadAccount();
  sim("rest {\"rtmp\": \"" + nginx_.Url("live", "relay1") + "\", \"nd\": 1, \"pull_expire\": 3}");
  zeze_test::SimDevice device;
  ASSERT_TRUE(device.start());
  RegisteredDevice registered(device);
  ASSERT_EQ(registered.loginResult(), 0);

  // The account, as a cloud login leaves it in the SDK.
  tagSKYHAVENAccountInfo a{};
  snprintf(a.szCloudSrvUrl, sizeof(a.szCloudSrvUrl), "%s", url().c_str());
  snprintf(a.szUserName, sizeof(a.szUserName), "alice");
  snprintf(a.szPassWord, sizeof(a.szPassWord), "pw-alice");
  void *account = SKYHAVEN_Login(&a);
  ASSERT_NE(account, nullptr) << SKYHAVEN_GetLastError();
  CSingleObject *so = GetSingleObject();
  so->setClientID("phone-1");
  {
    CWriteLockGuard guard(so->m_cloudLoginLock);
    so->m_mapCloudLogin[account] = account;
  }
  so->m_keepAliveRTMP.accountAdded();
  auto *zeze = static_cast<CNetZEZE *>(registered.handle());
  zeze->setCloudHandle(account);
  zeze->setDynamicPasswdInfo("SN1", "A", "key");
  so->m_keepAliveRTMP.Start(true);

  auto publisher = nginx_.Publish(dir_ + "/av.flv", "live", "relay1");
  ASSERT_TRUE(nginx_.Publishing("relay1"));
  tagTALVEXPreviewInfo p{};
  p.dwChannelID = 1;
  p.dwLinkMode = 1;
  p.dwLiveMode = 1;
  p.dwTransType = 1;
  void *h = TALVEX_RealPlay(registered.handle(), &p, nullptr, nullptr);
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  const std::string pull = waitLine("PULL ");
  const std::string requestId = pull.substr(0, pull.find(' '));
  std::atomic<int> pictures{0};
  EXPECT_TRUE(TALVEX_SetPlayDecodeVideoCB_V30(h, &OnPicture, 1, &pictures));
  EXPECT_TRUE(WaitFor([&] { return pictures.load() >= 10; }, 30));

  // Several renewals carry the pull past the cloud's expiry of 3 seconds.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(waitLine("KEEPALIVE "), requestId);
  EXPECT_TRUE(sim_.command("pulls", ("PULLS " + requestId).c_str()));
  const int before = pictures.load();
  EXPECT_TRUE(WaitFor([&] { return pictures.load() > before; }, 10));

  EXPECT_TRUE(TALVEX_StopRealPlay(h));
  EXPECT_EQ(waitLine("STOPPED "), requestId);
  UINT32 delay = 0;
  char client[] = "phone-1";
  EXPECT_EQ(SKYHAVEN_KeepAlivePullStream(account, client, &delay), 0);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 108);

  so->m_keepAliveRTMP.Stop();
  {
    CWriteLockGuard guard(so->m_cloudLoginLock);
    so->m_mapCloudLogin.erase(account);
  }
  registered.unregister();
  EXPECT_EQ(SKYHAVEN_Logout(account), 1);
  rtmp_test::Kill(publisher);
}

}  // namespace
}  // namespace ns_RirIRE
