// Start and clean-up of the SDK and the process-wide registrations.
#include <gtest/gtest.h>

#include <cstring>

#include "sdk/api/talvex_frame.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/media/net_media.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

void onException(void *, int32_t, void *, void *, TALVEX_EXCEPTION_OUTPUT_INFO_S *) {}
void onSwitchTurn(void *, tagTALVEXDevLoginCBInfo *, void *) {}

TEST(FlatInit, StartReadsZeroAndCleanupStopsEverything) {
  SetTalvexLastError(55);  // left from before any start
  ASSERT_EQ(TALVEX_Init(), TRUE);
  EXPECT_EQ(TALVEX_GetLastError(), 0);
  CSingleObject *sdk = GetSingleObject();
  ASSERT_NE(sdk, nullptr);
  EXPECT_NE(sdk->m_pDynamicPwThread, nullptr);
  EXPECT_NE(GetSdkThreadPool(), nullptr);
  EXPECT_TRUE(CNetMedia::isInitialized());

  EXPECT_EQ(TALVEX_SetExceptionCallBack(&onException, nullptr), TRUE);
  EXPECT_NE(sdk->m_pExceptionReportThread, nullptr);
  int user = 0;
  EXPECT_EQ(TALVEX_SetSwitchTurnCallBack(&onSwitchTurn, &user), TRUE);
  fSwitchTurnCallBack cb = nullptr;
  void *data = nullptr;
  sdk->getSwitchTurnCallBack(&cb, &data);
  EXPECT_EQ(cb, &onSwitchTurn);
  EXPECT_EQ(data, &user);
  EXPECT_EQ(TALVEX_SetClientID("push-token"), TRUE);
  EXPECT_EQ(sdk->getClientID(), "push-token");

  // A failing call before clean-up does not make clean-up fail.
  EXPECT_EQ(TALVEX_SetClientID(nullptr), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 102);
  EXPECT_EQ(TALVEX_Cleanup(), TRUE);
  EXPECT_EQ(GetSingleObject(), nullptr);
  EXPECT_EQ(GetSdkThreadPool(), nullptr);
  EXPECT_FALSE(CNetMedia::isInitialized());

  // And the SDK starts again.
  ASSERT_EQ(TALVEX_Init(), TRUE);
  EXPECT_EQ(TALVEX_GetLastError(), 0);
  EXPECT_EQ(TALVEX_Cleanup(), TRUE);
  // Without a start there is nothing to stop.
  EXPECT_EQ(TALVEX_Cleanup(), TRUE);
}

TEST(FlatInit, DiscoveryRanges) {
  ASSERT_EQ(TALVEX_Init(), TRUE);
  // Accepted ranges reach the discovery library, which this build does not
  // start (-1); refused ones stop at 102.
  struct Case {
    const char *begin, *end;
    int32_t code;
  } cases[] = {
      {nullptr, "1.2.3.4", 102},
      {"1.2.3.4", nullptr, 102},
      {"0.0.0.0", "0.0.0.0", -1},
      {"0.0.0.0", "192.168.0.1", 102},
      {"192.168.0.0", "192.168.8.0", -1},
      {"192.168.0.0", "192.168.8.1", 102},
      {"192.168.0.9", "192.168.0.1", 102},
      {"127.255.255.255", "128.0.0.0", -1},
      {"192.168.0.1", "192.168.0.1", -1},
      {"192.168.0.1", "host", 102},
      {"255.255.255.255", "255.255.255.255", 102},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.begin ? c.begin : "null") + " " + (c.end ? c.end : "null"));
    SetTalvexLastError(0);
    EXPECT_EQ(TALVEX_Discovery(c.begin, c.end), FALSE);
    EXPECT_EQ(TALVEX_GetLastError(), c.code);
  }
  EXPECT_EQ(TALVEX_SetDiscoveryCallBack(nullptr, nullptr), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), -1);
  EXPECT_EQ(TALVEX_SetAlarmCallBack(nullptr, nullptr, nullptr), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 102);
  int notADevice = 0;
  EXPECT_EQ(TALVEX_SetAlarmCallBack(&notADevice, nullptr, nullptr), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 101200);
  EXPECT_EQ(TALVEX_Cleanup(), TRUE);
}

// Clean-up ends the logins and sessions the caller left open.
TEST(FlatInit, CleanupEndsLeftoverLoginsAndSessions) {
  zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  ASSERT_EQ(TALVEX_Init(), TRUE);
  tagTALVEXDevLoginInfoV30 rec{};
  strcpy(rec.szIPAddr, "127.0.0.1");
  rec.dwPort = sim.port;
  strcpy(rec.szUserName, "admin");
  strcpy(rec.szPassword, "admin123");
  rec.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
  tagTALVEXLoginLockInfo lock{};
  void *h = TALVEX_Login_V30(&rec, &lock);
  ASSERT_NE(h, nullptr);
  CSingleObject *sdk = GetSingleObject();
  {
    CWriteLockGuard guard(sdk->m_mediaLock);
    for (void *owner : {h, static_cast<void *>(nullptr)}) {
      CNetMedia *media = new CNetMedia();
      media->setDeviceHandle(owner);
      sdk->m_mapMedia[media] = media;
    }
  }
  EXPECT_EQ(TALVEX_Cleanup(), TRUE);
  EXPECT_EQ(sim.requestsTo("/ZEZE/V1.0/System/Security/Logout").size(), 1u);
}

}  // namespace
}  // namespace ns_RirIRE
