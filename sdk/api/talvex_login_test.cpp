// Login by address and with a protocol choice, logout, and the call frame's
// guards and find-handle helpers, against the simulated ZEZE device.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <functional>
#include <regex>
#include <sstream>
#include <vector>
#include <string>

#include "sdk/api/talvex_frame.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/records/media_zeze_records.h"
#include "sdk/zeze/net_zeze.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "wire/http_auth.h"

namespace ns_RirIRE {
namespace {

class FlatLogin : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(TALVEX_Init(), TRUE);
    sim_ = new zeze_test::SimDevice();
    ASSERT_TRUE(sim_->start());
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
    EXPECT_EQ(TALVEX_Cleanup(), TRUE);
  }
  void TearDown() override {
    for (void *h : handles_) TALVEX_Logout(h);
  }

  static tagTALVEXDevLoginInfoV30 zezeRecord(const char *password = "admin123") {
    tagTALVEXDevLoginInfoV30 rec{};
    strcpy(rec.szIPAddr, "127.0.0.1");
    rec.dwPort = sim_->port;
    strcpy(rec.szUserName, "admin");
    strcpy(rec.szPassword, password);
    rec.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
    return rec;
  }
  void *loginZeze() {
    tagTALVEXDevLoginInfoV30 rec = zezeRecord();
    tagTALVEXLoginLockInfo lock{};
    void *h = TALVEX_Login_V30(&rec, &lock);
    if (h != nullptr) handles_.push_back(h);
    return h;
  }
  static size_t registeredDevices() {
    CReadLockGuard guard(GetSingleObject()->m_deviceLock);
    return GetSingleObject()->m_mapDevice.size();
  }

  static zeze_test::SimDevice *sim_;
  std::vector<void *> handles_;
};
zeze_test::SimDevice *FlatLogin::sim_ = nullptr;

TEST_F(FlatLogin, RepeatedLoginSharesHandleAndLogoutEndsIt) {
  void *first = loginZeze();
  ASSERT_NE(first, nullptr) << TALVEX_GetLastError();
  EXPECT_EQ(loginZeze(), first);
  EXPECT_EQ(registeredDevices(), 1u);
  // The device's key was kept with the login.
  EXPECT_FALSE(static_cast<CZevAdoice *>(first)->getLoginInfo().m_strRSAPublicKeyN.empty());

  EXPECT_EQ(TALVEX_Logout(first), TRUE);
  EXPECT_EQ(registeredDevices(), 0u);
  EXPECT_EQ(TALVEX_Logout(first), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 101200);
  EXPECT_EQ(TALVEX_SetAlarmCallBack(first, nullptr, nullptr), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 101200);
  handles_.clear();
}

// The library speaks only through its log writer: a login and a logout
// leave no other line on stdout or stderr.
TEST_F(FlatLogin, LoginWritesOnlyLogLines) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  void *h = loginZeze();
  const bool loggedOut = h != nullptr && TALVEX_Logout(h) == TRUE;
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  EXPECT_TRUE(loggedOut);
  handles_.clear();
  EXPECT_EQ(err, "");
  const std::regex logLine(R"(\[\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\]\[id:\d+\]\[thr:-?\d+\].*)");
  std::istringstream lines(out);
  int logged = 0;
  for (std::string line; std::getline(lines, line); ++logged) {
    EXPECT_TRUE(std::regex_match(line, logLine)) << line;
  }
  EXPECT_GT(logged, 0);
}

TEST_F(FlatLogin, OtherPasswordIsAnotherLoginAndRefusalFillsLockInfo) {
  ASSERT_NE(loginZeze(), nullptr);
  tagTALVEXDevLoginInfoV30 rec = zezeRecord("wrong");
  tagTALVEXLoginLockInfo lock{};
  EXPECT_EQ(TALVEX_Login_V30(&rec, &lock), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 11211);
  EXPECT_GT(lock.dwRemainLockTimes, 0);
  EXPECT_EQ(registeredDevices(), 1u);
}

// A wrong password costs the account one try: the login is the first request
// to carry it, its refusal ends the login and hands the caller the device's
// lock counters, and nothing sends the same credentials again. A device
// offering only Basic never gets the password in clear, and the caller
// learns that this, not the password, stopped it.
TEST_F(FlatLogin, RefusedCredentialsAreSentOnce) {
  struct Case {
    const char *config;
    const char *password;
    int32_t error;
    int refused;
    tagTALVEXLoginLockInfo lock;
  } cases[] = {
      {R"({"login": {"remain_lock_times": 3, "remain_unlock_time": 0}})",
       "wrong",
       11211,
       1,
       {2, 0}},
      {R"({"login": {"fail_status": 11201, "remain_lock_times": 1, "remain_unlock_time": 600}})",
       "wrong",
       11201,
       1,
       {0, 600}},
      {R"({"auth": "basic"})", "admin123", 11220, 0, {0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.config);
    sim_->reset();
    sim_->config(c.config);
    tagTALVEXDevLoginInfoV30 rec = zezeRecord(c.password);
    tagTALVEXLoginLockInfo lock{};
    EXPECT_EQ(TALVEX_Login_V30(&rec, &lock), nullptr);
    EXPECT_EQ(TALVEX_GetLastError(), c.error);
    EXPECT_EQ(sim_->refusedCount(), c.refused);
    EXPECT_EQ(lock.dwRemainLockTimes, c.lock.dwRemainLockTimes);
    EXPECT_EQ(lock.dwRemainUnlockTime, c.lock.dwRemainUnlockTime);
    for (const std::string &h : sim_->headers()) {
      EXPECT_EQ(h.find("Basic "), std::string::npos) << h;
    }
  }
  sim_->reset();
}

// Where the process allows Basic in clear (TALVEX_ALLOW_PLAIN_BASIC=1), the
// login of a device that offers only Basic answers it, as every other
// request and the RTSP client do: one rule for all.
TEST_F(FlatLogin, PlainBasicAllowedLogsInABasicOnlyDevice) {
  sim_->reset();
  sim_->config(R"({"auth": "basic"})");
  ns_RirIRE::setPlainBasicAllowed(true);
  void *h = loginZeze();
  ns_RirIRE::setPlainBasicAllowed(false);
  EXPECT_NE(h, nullptr) << TALVEX_GetLastError();
  bool basic = false;
  for (const std::string &header : sim_->headers()) {
    basic = basic || header.find("Basic ") != std::string::npos;
  }
  EXPECT_TRUE(basic);
  sim_->reset();
}

TEST_F(FlatLogin, EveryRefusedArgumentSetsTheLastError) {
  tagTALVEXDevLoginInfoV30 rec = zezeRecord();
  tagTALVEXLoginLockInfo lock{};
  tagTALVEXDevLoginInfoV30 badProto = rec;
  badProto.dwLoginProto = 2;

  tagTALVEXLoginV2Info v2{};
  auto v2With = [&](int32_t type, const char *ip, const char *user, const char *password) {
    v2 = {};
    v2.dwLoginType = type;
    strcpy(v2.szDevIP, ip);
    strcpy(v2.szUserName, user);
    strcpy(v2.szPassword, password);
    return &v2;
  };
  struct Case {
    const char *name;
    std::function<void *()> call;
    int32_t code;
  } cases[] = {
      {"V30 null record", [&] { return TALVEX_Login_V30(nullptr, &lock); }, 102},
      {"V30 null lock info", [&] { return TALVEX_Login_V30(&rec, nullptr); }, 102},
      {"V30 protocol 2", [&] { return TALVEX_Login_V30(&badProto, &lock); }, 102},
      {"V2 null record", [&] { return TALVEX_LoginV2(nullptr); }, 102},
      {"V2 type 5", [&] { return TALVEX_LoginV2(v2With(5, "127.0.0.1", "a", "b")); }, 102},
      {"V2 type -1", [&] { return TALVEX_LoginV2(v2With(-1, "127.0.0.1", "a", "b")); }, 102},
      {"V2 type 0 no address", [&] { return TALVEX_LoginV2(v2With(0, "", "a", "b")); }, 102},
      {"V2 type 0 no user", [&] { return TALVEX_LoginV2(v2With(0, "127.0.0.1", "", "b")); }, 102},
      {"V2 type 0 no password", [&] { return TALVEX_LoginV2(v2With(0, "1.2.3.4", "a", "")); }, 102},
      {"V2 type 2 no password", [&] { return TALVEX_LoginV2(v2With(2, "1.2.3.4", "a", "")); }, 102},
      {"V2 cloud type 1 no account", [&] { return TALVEX_LoginV2(v2With(1, "", "", "")); }, 102},
      {"V2 cloud type 3 no account", [&] { return TALVEX_LoginV2(v2With(3, "", "", "")); }, 102},
      {"V2 cloud type 4 no code", [&] { return TALVEX_LoginV2(v2With(4, "", "", "")); }, 102},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    GetSingleObject()->setLastError(0);
    EXPECT_EQ(c.call(), nullptr);
    EXPECT_EQ(TALVEX_GetLastError(), c.code);
  }
  EXPECT_EQ(TALVEX_Logout(nullptr), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 102);
  EXPECT_EQ(registeredDevices(), 0u);
}

// A direct login finds the device already logged in with the same address
// and account and describes it; a ZEZE device object keeps no channel count.
TEST_F(FlatLogin, DirectLoginReusesTheSameDevice) {
  void *h = loginZeze();
  ASSERT_NE(h, nullptr);
  for (int32_t type : {TALVEX_LOGIN_DIRECT, TALVEX_LOGIN_DIRECT_V2}) {
    tagTALVEXLoginV2Info v2{};
    v2.dwLoginType = type;
    strcpy(v2.szDevIP, "127.0.0.1");
    v2.dwDevPort = sim_->port;
    strcpy(v2.szUserName, "admin");
    strcpy(v2.szPassword, "admin123");
    EXPECT_EQ(TALVEX_LoginV2(&v2), h);
    EXPECT_STREQ(v2.szDevIP, "127.0.0.1");
    EXPECT_EQ(v2.dwDevPort, sim_->port);
    EXPECT_EQ(v2.dwChnNum, 203);
  }
  EXPECT_EQ(registeredDevices(), 1u);
}

// A direct login builds the ONVIF device object, whose own login this build
// does not serve: the refusal reaches the caller and nothing stays behind.
TEST_F(FlatLogin, DirectLoginRefusedByDeviceObject) {
  tagTALVEXLoginV2Info v2{};
  v2.dwLoginType = TALVEX_LOGIN_DIRECT;
  strcpy(v2.szDevIP, "127.0.0.1");
  v2.dwDevPort = sim_->port;
  strcpy(v2.szUserName, "admin");
  strcpy(v2.szPassword, "admin123");
  v2.dwRemainLockTimes = 7;
  EXPECT_EQ(TALVEX_LoginV2(&v2), nullptr);
  EXPECT_NE(TALVEX_GetLastError(), 0);
  EXPECT_EQ(v2.dwRemainLockTimes, 0);
  EXPECT_EQ(registeredDevices(), 0u);
}

TEST_F(FlatLogin, LogoutClosesEverySessionOfTheDevice) {
  void *h = loginZeze();
  ASSERT_NE(h, nullptr);
  CSingleObject *sdk = GetSingleObject();
  CNetMedia *other = new CNetMedia();
  other->setDeviceHandle(&sdk);  // some other device
  {
    CWriteLockGuard guard(sdk->m_mediaLock);
    for (int i = 0; i < 3; ++i) {
      CNetMedia *mine = new CNetMedia();
      mine->setDeviceHandle(h);
      sdk->m_mapMedia[mine] = mine;
    }
    sdk->m_mapMedia[other] = other;
  }
  EXPECT_EQ(TALVEX_Logout(h), TRUE);
  handles_.clear();
  {
    CReadLockGuard guard(sdk->m_mediaLock);
    ASSERT_EQ(sdk->m_mapMedia.size(), 1u);
    EXPECT_EQ(sdk->m_mapMedia.begin()->second, other);
  }
  sdk->eraseMediaHandle(other);
}

TEST_F(FlatLogin, PlayGuardCodes) {
  {
    CTalvexPlayGuard guard(nullptr, "PlayGuardCodes");
    EXPECT_FALSE(guard);
    EXPECT_EQ(TALVEX_GetLastError(), 102);
  }
  int notASession = 0;
  CTalvexPlayGuard guard(&notASession, "PlayGuardCodes");
  EXPECT_FALSE(guard);
  EXPECT_EQ(TALVEX_GetLastError(), 2003);
}

// ---- find handles ------------------------------------------------------------

void *findRecords(void *h, int count) {
  return TalvexFindList<CRecordQryList>("findRecords", h, "pRecordQryList",
                                        "Find record succeed, find handle : %p",
                                        [count](CZevAdoice *, CRecordQryList *list) {
                                          if (count < 0) return 5;
                                          for (int i = 0; i < count; ++i) {
                                            CRecordParam rec{};
                                            rec.tBeginTime = i + 1;
                                            list->m_lstRecord.push_back(rec);
                                          }
                                          return 0;
                                        });
}

BOOL nextRecord(void *find, CRecordParam *out) {
  return TalvexFindNext<CRecordQryList>(
      "nextRecord", find, out, "pstFindData", kTalvexFindCodesRecord,
      [out](CRecordQryList &list) { return TalvexTakeFront(list.m_lstRecord, out); });
}

TEST_F(FlatLogin, FindListHandsOutInOrderThenEndsUntilClosed) {
  void *h = loginZeze();
  ASSERT_NE(h, nullptr);
  void *find = findRecords(h, 3);
  ASSERT_NE(find, nullptr);
  CRecordParam rec{};
  for (int i = 1; i <= 3; ++i) {
    ASSERT_EQ(nextRecord(find, &rec), TRUE);
    EXPECT_EQ(rec.tBeginTime, i);
  }
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(nextRecord(find, &rec), FALSE);
    EXPECT_EQ(TALVEX_GetLastError(), 11);
  }
  // A list of another class is not this family's handle.
  EXPECT_EQ((TalvexFindNext<CDevChnQryList>("next", find, &rec, "pstFindData", kTalvexFindCodesList,
                                            [](CDevChnQryList &) { return true; })),
            FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 205);
  EXPECT_EQ(nextRecord(nullptr, &rec), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 102);
  EXPECT_EQ(nextRecord(find, nullptr), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 102);

  EXPECT_EQ(TalvexFindClose("close", find), TRUE);
  EXPECT_EQ(TalvexFindClose("close", find), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 101200);
  EXPECT_EQ(TalvexFindClose("close", nullptr), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 102);
}

TEST_F(FlatLogin, FindFailuresAndLogout) {
  void *h = loginZeze();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(findRecords(h, -1), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 5);
  int unknown = 0;
  EXPECT_EQ(findRecords(&unknown, 1), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 101200);

  void *find = findRecords(h, 1);
  ASSERT_NE(find, nullptr);
  ASSERT_EQ(TALVEX_Logout(h), TRUE);
  handles_.clear();
  CRecordParam rec{};
  EXPECT_EQ(nextRecord(find, &rec), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 101200);
  EXPECT_EQ(TalvexFindClose("close", find), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 101200);
  CReadLockGuard guard(GetSingleObject()->m_findHandleLock);
  EXPECT_TRUE(GetSingleObject()->m_mapFindHandle.empty());
}

// A logout waits for a find-next that is copying a record out, instead of
// freeing the list under it.
TEST_F(FlatLogin, LogoutWaitsForARecordBeingCopied) {
  void *h = loginZeze();
  ASSERT_NE(h, nullptr);
  void *find = findRecords(h, 1);
  ASSERT_NE(find, nullptr);
  std::atomic<bool> copying{false};
  CRecordParam rec{};
  BOOL got = FALSE;
  std::thread reader([&] {
    got = TalvexFindNext<CRecordQryList>(
        "next", find, &rec, "pstFindData", kTalvexFindCodesRecord, [&](CRecordQryList &list) {
          copying = true;
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          return TalvexTakeFront(list.m_lstRecord, &rec);
        });
  });
  while (!copying) std::this_thread::yield();
  EXPECT_EQ(TALVEX_Logout(h), TRUE);
  handles_.clear();
  reader.join();
  EXPECT_EQ(got, TRUE);
  EXPECT_EQ(rec.tBeginTime, 1);
  EXPECT_EQ(TalvexFindClose("close", find), FALSE);
}

void onAlarm(void *, int32_t, tagTALVEXAlarmInfo, void *, int32_t, void *) {}

TEST_F(FlatLogin, PlatformLoginMakesTheSdkKeyPairAndAlarmCallbackIsKept) {
  tagTALVEXDevLoginInfoV30 rec = zezeRecord();
  rec.dwDeviceType = TALVEX_DEV_TYPE_VMS;
  tagTALVEXLoginLockInfo lock{};
  void *h = TALVEX_Login_V30(&rec, &lock);
  ASSERT_NE(h, nullptr);
  handles_.push_back(h);
  EXPECT_EQ(GetSingleObject()->m_iRsaKeyReady, 1);
  EXPECT_EQ(GetSingleObject()->sdkRsaKeyLength(), 128u);

  EXPECT_EQ(TALVEX_SetAlarmCallBack(h, &onAlarm, nullptr), TRUE);
  EXPECT_EQ(static_cast<CZevAdoice *>(h)->getAlarmCallBack(), &onAlarm);
  EXPECT_NE(GetSingleObject()->m_pAlarmReportThread, nullptr);
}

TEST_F(FlatLogin, SuccessLeavesAnEarlierCode) {
  void *h = loginZeze();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(TALVEX_Logout(nullptr), FALSE);
  EXPECT_EQ(TALVEX_SetAlarmCallBack(h, nullptr, nullptr), TRUE);
  EXPECT_EQ(TALVEX_GetLastError(), 102);
}

}  // namespace
}  // namespace ns_RirIRE

// The owner's word for one device (byAllowPlainBasic, kept with the device
// by the app) logs that Basic-only device in over plain HTTP; a login of the
// same account without it is another login, refused (11220) with nothing
// sent (a device that spoke Digest and then offers only Basic is refused
// even with the word: ZezeAuthRound.TheOwnersWordNeverFollowsADowngrade).
TEST_F(FlatLogin, TheOwnersWordLogsInABasicOnlyDeviceAndALoginWithoutItIsRefused) {
  sim_->reset();
  sim_->config(R"({"auth": "basic"})");
  tagTALVEXDevLoginInfoV30 rec = zezeRecord("admin123");
  tagTALVEXLoginLockInfo lock{};
  rec.byAllowPlainBasic = 1;
  void *h = TALVEX_Login_V30(&rec, &lock);
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  bool basic = false;
  for (const std::string &header : sim_->headers())
    basic = basic || header.find("Basic ") != std::string::npos;
  EXPECT_TRUE(basic);
  rec.byAllowPlainBasic = 0;
  sim_->reset();
  sim_->config(R"({"auth": "basic"})");
  EXPECT_EQ(TALVEX_Login_V30(&rec, &lock), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 11220);
  for (const std::string &header : sim_->headers())
    EXPECT_EQ(header.find("Basic "), std::string::npos);
  EXPECT_TRUE(TALVEX_Logout(h));

  sim_->reset();
}
