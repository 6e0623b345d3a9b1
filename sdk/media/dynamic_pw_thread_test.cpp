// The dynamic-password thread's passes, run one at a time on a thread that
// is never started, with a run-time clock the test moves, fake cloud
// replies behind the devices' cloud-time update and a fake stream client
// behind the media sessions.
#include "sdk/media/dynamic_pw_thread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sdk/core/single_object.h"
#include "sdk/media/media_lib_calls.h"
#include "sdk/media/net_media.h"
#include "sdk/zeze/net_zeze.h"
#include "sdk/zeze/net_zeze_media.h"

using namespace ns_RirIRE;

namespace {

int64_t g_nowMs = 0;
// When set, the clock's next reading stores this cloud time first, as a
// device's update on another thread would between the thread's read and
// write of the text.
std::string g_storeOnRead;
int64_t FakeClock() {
  if (!g_storeOnRead.empty()) {
    const std::string text = g_storeOnRead;
    g_storeOnRead.clear();
    GetSingleObject()->modifyCloudSrvTime(text);
  }
  return g_nowMs;
}

std::vector<std::string> g_passwords;
u32 RecordPassword(u64, const char *password) {
  g_passwords.emplace_back(password);
  return 0;
}

std::vector<std::string> g_asked;
BOOL FakeNatInfo(void *, char *name, INT32, INT32, tagSKYHAVENDevNatInfo *info) {
  g_asked.emplace_back(name);
  if (std::string(name) == "offline") return FALSE;
  std::memset(info, 0, sizeof *info);
  std::strcpy(info->szCloudTime, "1700000100");
  return TRUE;
}
INT32 FakeLastError() { return 200; }

class DynamicPwThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sdk = CreateSingleObject();
    ASSERT_NE(sdk, nullptr);
    g_nowMs = 1000000;
    g_storeOnRead.clear();
    g_passwords.clear();
    g_asked.clear();
    CSingleObject::setRunTimeSource(&FakeClock);
    CMediaLibCalls media{};
    media.VORN_RM_SetPassword = &RecordPassword;
    SetMediaLibCalls(&media);
    CZezeCloudCalls cloud{};
    cloud.getDeviceNatInfo = &FakeNatInfo;
    cloud.getLastError = &FakeLastError;
    SetZezeCloudCalls(&cloud);
  }
  void TearDown() override {
    {
      CWriteLockGuard guard(sdk->m_mediaLock);
      for (auto &entry : sdk->m_mapMedia) entry.second->ReleaseRef();
      sdk->m_mapMedia.clear();
    }
    {
      CWriteLockGuard guard(sdk->m_deviceLock);
      for (auto &entry : sdk->m_mapDevice) entry.second->ReleaseRef();
      sdk->m_mapDevice.clear();
    }
    SetZezeCloudCalls(nullptr);
    SetMediaLibCalls(nullptr);
    CSingleObject::setRunTimeSource(nullptr);
    DestroySingleObject();
  }

  // A registered device; with a cloud name it logs in with a dynamic password.
  CNetZEZE *device(const std::string &cloudName) {
    auto *d = new CNetZEZE();
    if (!cloudName.empty()) {
      d->setDynamicPasswdInfo(("SN-" + cloudName).c_str(), "A", "device-key");
      d->setCloudDevName(cloudName);
    }
    CWriteLockGuard guard(sdk->m_deviceLock);
    sdk->m_mapDevice[d] = d;
    return d;
  }
  void media(void *deviceHandle) {
    auto *m = new CNetMedia(deviceHandle);
    CWriteLockGuard guard(sdk->m_mediaLock);
    sdk->m_mapMedia[m] = m;
  }
  std::string cloudTime() { return sdk->getCloudSrvTime(); }

  CSingleObject *sdk = nullptr;
  CDynamicPwThread thread;
};

TEST_F(DynamicPwThreadTest, CloudTimeAdvancesByTheRunTimeSinceTheLastAdvance) {
  // Nothing stored yet: the first advance gives 0.
  EXPECT_EQ(cloudTime(), "ZeroTime");
  EXPECT_EQ(thread.advanceCloudTime(), 0);
  EXPECT_EQ(cloudTime(), "0");

  sdk->modifyCloudSrvTime("1700000000");
  g_nowMs += 15000;
  EXPECT_EQ(thread.advanceCloudTime(), 0);
  EXPECT_EQ(cloudTime(), "1700000015");
  // Nearest whole second; a second advance at once adds nothing.
  g_nowMs += 14600;
  EXPECT_EQ(thread.advanceCloudTime(), 0);
  EXPECT_EQ(cloudTime(), "1700000030");
  EXPECT_EQ(thread.advanceCloudTime(), 0);
  EXPECT_EQ(cloudTime(), "1700000030");

  // An empty text is left alone.
  {
    CWriteLockGuard guard(sdk->m_cloudSrvTimeLock);
    sdk->m_strCloudSrvTime.clear();
  }
  EXPECT_EQ(thread.advanceCloudTime(), -1);
  EXPECT_EQ(cloudTime(), "");
}

TEST_F(DynamicPwThreadTest, ACloudTimeStoredDuringAnAdvanceIsNotOverwritten) {
  sdk->modifyCloudSrvTime("1000");
  g_nowMs += 15000;
  g_storeOnRead = "5000";
  EXPECT_EQ(thread.advanceCloudTime(), 0);
  // The fresh time stays, advanced by what passed since it was stored.
  EXPECT_EQ(cloudTime(), "5000");
}

TEST_F(DynamicPwThreadTest, DevicesRecomputeAndTheirSessionsGetEachNewPassword) {
  CNetZEZE *cloud = device("cam-1");
  CNetZEZE *second = device("cam-2");
  CNetZEZE *plain = device("");
  media(cloud);
  media(plain);
  media(reinterpret_cast<void *>(0x1));  // its device is gone
  sdk->modifyCloudSrvTime("1700000000");

  g_nowMs += 15000;
  thread.calcDevicePasswds();
  // Both devices advanced the one cloud time, the second by nothing.
  EXPECT_EQ(cloudTime(), "1700000015");
  std::string first, other;
  cloud->getDynamicPasswd(first);
  second->getDynamicPasswd(other);
  EXPECT_FALSE(first.empty());
  EXPECT_FALSE(other.empty());
  EXPECT_NE(first, other);
  thread.updateMediaPasswds();
  EXPECT_EQ(g_passwords, std::vector<std::string>{first});

  // Half a minute on, the password changes and reaches the session again.
  g_nowMs += 30000;
  thread.calcDevicePasswds();
  std::string next;
  cloud->getDynamicPasswd(next);
  EXPECT_NE(next, first);
  thread.updateMediaPasswds();
  EXPECT_EQ(g_passwords, (std::vector<std::string>{first, next}));
}

TEST_F(DynamicPwThreadTest, TheCloudIsAskedThroughTheNextDeviceOnlyWhenOneFails) {
  const struct {
    const char *firstName;
    size_t asked;
  } cases[] = {{"online", 1}, {"offline", 2}};
  for (const auto &c : cases) {
    TearDown();
    SetUp();
    CNetZEZE *a = device(c.firstName);
    CNetZEZE *b = device("online");
    // Registry order is pointer order: the first is the lower address.
    if (b < a) {
      a->setCloudDevName("online");
      b->setCloudDevName(c.firstName);
    }
    device("");  // not a cloud device: never asked
    thread.syncCloudTime();
    EXPECT_EQ(g_asked.size(), c.asked) << c.firstName;
    if (!g_asked.empty()) {
      EXPECT_EQ(g_asked[0], c.firstName);
    }
    EXPECT_EQ(cloudTime(), "1700000100") << c.firstName;
  }
}

TEST(DynamicPwThreadRelease, ReleaseWithoutAThreadSucceeds) {
  EXPECT_TRUE(CDynamicPwThread::ReleaseInstance());
  EXPECT_TRUE(CTMSSocketKeepAliveThread::ReleaseInstance());
}

}  // namespace
