// The flat cloud functions on a scripted cloud: account login and logout,
// the device list, the cloud device logins (TALVEX_LoginCloudDevice_V30 and
// the cloud types of TALVEX_LoginV2) with their last-error tables, the
// connection mode, and the clean-up of listed login managers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "sdk/api/cloud_fake_test_support.h"
#include "sdk/api/login_manager.h"
#include "sdk/api/talvex_frame.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

using cloud_fake::state;

// Runs the flat functions against a scripted cloud and two simulated devices, one with a plain and
// one with a dynamic password. The devices and the initialised SDK last for the whole suite, while
// the fake cloud and its NAT record are set up again for each test. The counting helpers read the
// SDK's own maps under their locks, so a test can compare the state before and after a call.
class FlatCloud : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Has to run before the fake is installed in SetUp, because TALVEX_Init installs the cloud
    // SDK's own functions and would replace the fake.
    ASSERT_EQ(TALVEX_Init(), TRUE);
    sim_ = new zeze_test::SimDevice();
    ASSERT_TRUE(sim_->start());
    // TALVEX_LoginCloudDevice_V30 always logs in with the dynamic password.
    dynSim_ = new zeze_test::SimDevice();
    ASSERT_TRUE(dynSim_->start());
    // The key given here is the one useDynamicDevice writes into the NAT record; change both
    // together.
    dynSim_->config(R"({"dynamic": {"et": "1700000015", "ek": "k3y-42", "sn": "SN0001"}})");
  }
  static void TearDownTestSuite() {
    delete sim_;
    delete dynSim_;
    EXPECT_EQ(TALVEX_Cleanup(), TRUE);
  }
  void SetUp() override {
    cloud_fake::install();
    // The default record leads to the plain device; a test that needs the dynamic password calls
    // useDynamicDevice afterwards.
    state().nat = cloud_fake::natRecord(sim_->port);
  }
  // Null brings back the failing built-in set, not the functions that TALVEX_Init installed, so no
  // cloud call reaches the fake between tests.
  void TearDown() override { SetTalvexCloudCalls(nullptr); }

  static void *account() { return &state().account; }
  // The default argument is evaluated at each call, so it picks up the device that SetUpTestSuite
  // created and not the initial null.
  static cloud_fake::ConnScript relay(zeze_test::SimDevice *dev = sim_) {
    cloud_fake::ConnScript c;
    c.actual = 4;
    c.port = dev->port;
    return c;
  }
  // The NAT record of the device with the dynamic password.
  static void useDynamicDevice() {
    // Replaces the whole record from SetUp, so the secret mode and key must be written after this
    // line. Both scripted connections lead to the same device; relay() reports 4 as the actual
    // mode, which is why the entry for 5 is corrected below.
    state().nat = cloud_fake::natRecord(dynSim_->port);
    std::strcpy(state().nat.szSecretMode, "A");
    std::strcpy(state().nat.szEncryptKey, "k3y-42");
    state().conn[4] = relay(dynSim_);
    state().conn[5] = relay(dynSim_);
    state().conn[5].actual = 5;
  }
  static size_t registered() {
    CReadLockGuard guard(GetSingleObject()->m_deviceLock);
    return GetSingleObject()->m_mapDevice.size();
  }
  static size_t listedManagers() {
    CReadLockGuard guard(GetSingleObject()->m_loginMgrLock);
    return GetSingleObject()->m_listLoginManager.size();
  }
  // Tells whether the account has an entry, not how many holders it has: after two logins and one
  // logout it is still true.
  static bool cloudLoginRegistered(void *handle) {
    CReadLockGuard guard(GetSingleObject()->m_cloudLoginLock);
    return GetSingleObject()->m_mapCloudLogin.count(handle) == 1;
  }
  // The empty default password suits the logins that use the dynamic password; a plain login has
  // to pass one.
  static tagTALVEXCloudDevLoginInfo cloudInfo(int32_t connectMode, const char *password = "") {
    tagTALVEXCloudDevLoginInfo info{};
    std::strcpy(info.szDevName, "cam-1");
    std::strcpy(info.szDevPassword, password);
    info.dwConnectMode = connectMode;
    info.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
    return info;
  }

  static zeze_test::SimDevice *sim_;
  static zeze_test::SimDevice *dynSim_;
};
zeze_test::SimDevice *FlatCloud::sim_ = nullptr;
zeze_test::SimDevice *FlatCloud::dynSim_ = nullptr;

TEST_F(FlatCloud, AccountLoginAndLogout) {
  tagTALVEXCloudLoginInfo rec{};
  std::strcpy(rec.szCloudSrvUrl, "https://cloud.example");
  std::strcpy(rec.szUserName, "owner");
  std::strcpy(rec.szPassword, "secret");
  rec.bPasswdDigest = 1;
  void *handle = TALVEX_LoginCloud_V30(&rec);
  ASSERT_EQ(handle, account());
  EXPECT_TRUE(cloudLoginRegistered(handle));
  EXPECT_STREQ(state().lastAccount.szUserName, "owner");
  EXPECT_STREQ(state().lastAccount.szPassWord, "secret");
  EXPECT_EQ(state().lastAccount.bPassWordIsDigest, 1);
  EXPECT_EQ(state().lastAccount.bIsPresetAccount, 0);
  // Counted while the account is logged in: its logout must remove the cloud login entry and leave
  // the device map alone.
  const size_t devices = registered();
  EXPECT_EQ(TALVEX_Logout(handle), TRUE);
  EXPECT_FALSE(cloudLoginRegistered(handle));
  EXPECT_EQ(registered(), devices);
  // The keep-alive parameters are cleaned up before the cloud logout, while the account handle is
  // still valid.
  const std::vector<std::string> expected = {"Login", "CleanKeepAlive", "Logout"};
  EXPECT_EQ(state().calls, expected);

  // The same account twice: one handle with two holders; the first logout
  // keeps it registered with its stream pulls.
  state().calls.clear();
  // Two different entry points log in to the same account, which shows that holders are counted
  // per handle and not per function.
  ASSERT_EQ(TALVEX_LoginCloudEx("https://cloud.example", "", "", TRUE), account());
  EXPECT_EQ(state().lastAccount.bIsPresetAccount, 1);
  ASSERT_EQ(TALVEX_LoginCloud("https://cloud.example", "", ""), account());
  EXPECT_EQ(TALVEX_Logout(account()), TRUE);
  EXPECT_TRUE(cloudLoginRegistered(account()));
  EXPECT_EQ(TALVEX_Logout(account()), TRUE);
  EXPECT_FALSE(cloudLoginRegistered(account()));
  // Both logouts reach the cloud, but the clean-up of the stream pulls appears once. The first
  // logout goes from two holders to one and calls just Logout; the second drops the last holder,
  // so CleanKeepAlive comes before its Logout.
  const std::vector<std::string> twice = {"Login", "Login", "Logout", "CleanKeepAlive", "Logout"};
  EXPECT_EQ(state().calls, twice);
  // With the last holder gone the handle is unknown, so a third logout fails.
  EXPECT_EQ(TALVEX_Logout(account()), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 101200);

  // Failures: the plain form stores the converted cloud error, the other two
  // leave the last error as it was; null arguments are 102.
  state().loginOk = false;
  // The cloud code 103 becomes 101200 in the form that converts it. The rows with a null argument
  // expect 102 although the cloud is set to refuse, so the argument error wins over the cloud's.
  state().lastError = 103;
  struct Case {
    const char *name;
    std::function<void *()> call;
    int32_t error;
  } cases[] = {
      {"plain refused", [] { return TALVEX_LoginCloud("u", "n", "p"); }, 101200},
      {"Ex refused", [] { return TALVEX_LoginCloudEx("u", "n", "p", FALSE); }, 777},
      {"V30 refused", [&] { return TALVEX_LoginCloud_V30(&rec); }, 777},
      {"plain null url", [] { return TALVEX_LoginCloud(nullptr, "n", "p"); }, 102},
      {"plain null user", [] { return TALVEX_LoginCloud("u", nullptr, "p"); }, 102},
      {"Ex null password", [] { return TALVEX_LoginCloudEx("u", "n", nullptr, TRUE); }, 102},
      {"V30 null record", [] { return TALVEX_LoginCloud_V30(nullptr); }, 102},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // 777 is a marker that no call here produces. It shows that the Ex and V30 forms leave the
    // last error untouched, and it clears the 101200 left by the logout above, which would
    // otherwise let the first row pass without any conversion.
    GetSingleObject()->setLastError(777);
    EXPECT_EQ(c.call(), nullptr);
    EXPECT_EQ(TALVEX_GetLastError(), c.error);
  }
}

TEST_F(FlatCloud, DeviceList) {
  tagSKYHAVENDevInfo fits{};
  std::strcpy(fits.szDevIP, "10.0.0.5");
  // The record is zeroed, so the 259 characters are followed by a terminator. The copy must
  // deliver all of them, which the strlen check below confirms.
  std::memset(fits.szDevUserName, 'u', 259);
  std::strcpy(fits.szDevName, "Front door");
  std::strcpy(fits.szDevModel, "M1");
  std::strcpy(fits.szSerialNum, "SN1");
  fits.dwOrgID = 7;
  fits.dwDevPort = 80;
  fits.dwDevType = 3;
  fits.bOnline = 1;
  fits.dwConnectMode = 2;
  fits.dwDistributeFlag = 1;
  tagSKYHAVENDevInfo tooLong = fits;
  // A user name that fits, and differs from the first record's, lets the test see how far the copy
  // got before the device name failed.
  std::strcpy(tooLong.szDevUserName, "ok");
  std::memset(tooLong.szDevName, 'n', sizeof tooLong.szDevName);  // 260, no terminator
  std::strcpy(tooLong.szDevModel, "M2");
  state().devices = {fits, tooLong};

  void *list = TALVEX_FindCloudDevListEx(account());
  ASSERT_NE(list, nullptr);
  tagTALVEXCloudDevInfo out{};
  ASSERT_EQ(TALVEX_FindNextCloudDevInfoEx(list, &out), TRUE);
  EXPECT_STREQ(out.szDevIP, "10.0.0.5");
  EXPECT_EQ(strlen(out.szDevUserName), 259u);
  EXPECT_STREQ(out.szDevName, "Front door");
  EXPECT_STREQ(out.szDevModel, "M1");
  EXPECT_STREQ(out.szDevSN, "SN1");
  EXPECT_EQ(out.dwOrgID, 7);
  EXPECT_EQ(out.dwDevPort, 80);
  EXPECT_EQ(out.dwDevType, 3);
  EXPECT_EQ(out.bOnline, 1);
  EXPECT_EQ(out.dwConnMode, 2);
  EXPECT_EQ(out.dwDistributeFlag, 1);

  // Cleared so that leftovers of the first device cannot hide what this call writes: without it
  // the model would still read M1 and the check for an empty one would fail.
  out = tagTALVEXCloudDevInfo{};
  EXPECT_EQ(TALVEX_FindNextCloudDevInfoEx(list, &out), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 12);
  EXPECT_STREQ(out.szDevUserName, "ok");  // written before the name
  EXPECT_STREQ(out.szDevModel, "");       // not reached
  // The record that did not fit has been consumed. The next call reports the end of the list with
  // 20013 instead of failing with 12 again.
  EXPECT_EQ(TALVEX_FindNextCloudDevInfoEx(list, &out), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 20013);
  EXPECT_EQ(TALVEX_FindCloseCloudDevListEx(list), TRUE);

  // With no devices the fake's search gives no list, and its error 8 comes back converted to 200.
  state().devices.clear();
  state().lastError = 8;
  EXPECT_EQ(TALVEX_FindCloudDevListEx(account()), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 200);
  EXPECT_EQ(TALVEX_FindCloudDevListEx(nullptr), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 102);
  EXPECT_EQ(TALVEX_FindNextCloudDevInfoEx(list, nullptr), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 102);
  EXPECT_EQ(TALVEX_FindCloseCloudDevListEx(nullptr), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 102);
}

// Each connect mode gives its connection mode; every call is a new handle,
// and the logout closes its cloud connection.
TEST_F(FlatCloud, CloudDeviceLoginAndConnMode) {
  useDynamicDevice();
  state().natIPOk = true;
  state().publicIP = "198.51.100.7";
  // For these three inputs the mode read back is one less than the connect mode asked for, so 3
  // gives 2. The numbering differs between the two fields and they must not be compared directly.
  struct Case {
    int32_t connectMode;
    uint32_t connMode;
  } cases[] = {{1, 0}, {2, 1}, {3, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.connectMode);
    tagTALVEXCloudDevLoginInfo info = cloudInfo(c.connectMode);
    void *first = TALVEX_LoginCloudDevice_V30(account(), &info);
    ASSERT_NE(first, nullptr) << TALVEX_GetLastError();
    void *second = TALVEX_LoginCloudDevice_V30(account(), &info);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // 99 is a value no row expects, so a call that returned TRUE without writing the mode would be
    // noticed.
    uint32_t mode = 99;
    EXPECT_EQ(TALVEX_GetCloudDevConnMode(first, &mode), TRUE);
    EXPECT_EQ(mode, c.connMode);
    auto *device = static_cast<CZevAdoice *>(first);
    EXPECT_EQ(device->getCloudHandle(), account());
    // Fetched before the logout because the device object must not be used afterwards; the pointer
    // then serves just for comparison with the closed connections.
    void *conn = device->getCloudConnHandle();
    EXPECT_EQ(TALVEX_Logout(first), TRUE);
    EXPECT_EQ(TALVEX_Logout(second), TRUE);
    // Taken after both logouts and released at the end of each round, so no SDK call runs while
    // the test holds the fake's mutex.
    std::lock_guard<std::mutex> g(state().m);
    EXPECT_NE(std::find(state().disconnected.begin(), state().disconnected.end(), conn),
              state().disconnected.end());
  }

  // The device's own reason (offline) is not passed on.
  std::strcpy(state().nat.szOnlineStatus, "false");
  tagTALVEXCloudDevLoginInfo info = cloudInfo(3, "admin123");
  // Taken after the loop has logged out its devices, so an equal count after the refused login
  // means that it left no device registered.
  const size_t devices = registered();
  EXPECT_EQ(TALVEX_LoginCloudDevice_V30(account(), &info), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 111);
  EXPECT_EQ(registered(), devices);
  EXPECT_EQ(TALVEX_LoginCloudDevice_V30(nullptr, &info), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 102);
  EXPECT_EQ(TALVEX_LoginCloudDevice_V30(account(), nullptr), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 102);

  uint32_t mode = 0;
  EXPECT_EQ(TALVEX_GetCloudDevConnMode(nullptr, &mode), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 102);
  EXPECT_EQ(TALVEX_GetCloudDevConnMode(account(), nullptr), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 102);
  // The address of a local is not null but is no registered handle either, so it gets 101200,
  // where a null handle gets 102.
  EXPECT_EQ(TALVEX_GetCloudDevConnMode(&mode, &mode), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 101200);

  EXPECT_EQ(TALVEX_SetT2UPayLoad(1200), TRUE);
  EXPECT_EQ(TALVEX_SetT2UPayLoad(0), FALSE);
}

TEST_F(FlatCloud, LoginV2CloudTypes) {
  // Connect mode 3 goes through the scripted connection 4: the row below that makes this
  // connection fail also makes the type 3 login fail.
  state().conn[4] = relay();
  tagTALVEXCloudDevLoginInfo cloud = cloudInfo(3, "admin123");
  tagTALVEXLoginV2Info v2{};
  v2.dwLoginType = TALVEX_LOGIN_CLOUD;
  v2.lpUserID = account();
  v2.pstCloudInfo = &cloud;
  void *handle = TALVEX_LoginV2(&v2);
  ASSERT_NE(handle, nullptr) << TALVEX_GetLastError();
  // The login writes the address and port it used back into the caller's record, which held
  // neither before the call.
  EXPECT_STREQ(v2.szDevIP, "127.0.0.1");
  EXPECT_EQ(v2.dwDevPort, sim_->port);
  EXPECT_TRUE(static_cast<CZevAdoice *>(handle)->getCloudLoginFlag());
  EXPECT_EQ(TALVEX_Logout(handle), TRUE);

  // The register code login takes its user name and password from this record, and it fills in the
  // serial number. The device it returns does not carry the cloud login flag, unlike the type 3
  // device above, although both went through the same account.
  tagTALVEXLoginV2Info reg{};
  reg.dwLoginType = TALVEX_LOGIN_CLOUD_REGISTER;
  reg.lpUserID = account();
  reg.pstCloudInfo = &cloud;
  std::strcpy(reg.szRegisterCode, "REG-1");
  std::strcpy(reg.szUserName, "admin");
  std::strcpy(reg.szPassword, "admin123");
  handle = TALVEX_LoginV2(&reg);
  ASSERT_NE(handle, nullptr) << TALVEX_GetLastError();
  EXPECT_STREQ(reg.szDevSN, "SN0001");
  EXPECT_FALSE(static_cast<CZevAdoice *>(handle)->getCloudLoginFlag());
  EXPECT_EQ(TALVEX_Logout(handle), TRUE);

  // Last errors of the failures; none leaves a manager or a device behind.
  auto typed = [&](int32_t type, void *account, tagTALVEXCloudDevLoginInfo *info, const char *code,
                   const char *user, const char *password) {
    // Each use clears and refills the one shared v2, so a record is valid until the next call of
    // typed. An absent text is passed as an empty string, since strcpy cannot take null.
    v2 = tagTALVEXLoginV2Info{};
    v2.dwLoginType = type;
    v2.lpUserID = account;
    v2.pstCloudInfo = info;
    std::strcpy(v2.szRegisterCode, code);
    std::strcpy(v2.szUserName, user);
    std::strcpy(v2.szPassword, password);
    return &v2;
  };
  // Has no device password. Type 1 then needs the key in the NAT record, which the plain device's
  // record lacks, hence 113 in the row without any password.
  tagTALVEXCloudDevLoginInfo dynamic = cloudInfo(3);
  // Script and record are functions, not ready values, because both must run inside the loop: the
  // script after the fake has been set up again, the record after the previous row has finished
  // with v2.
  struct Case {
    const char *name;
    std::function<void()> script;
    std::function<tagTALVEXLoginV2Info *()> record;
    int32_t error;
  } cases[] = {
      {"type 1 null account", [] {}, [&] { return typed(1, nullptr, &dynamic, "", "", ""); }, 102},
      {"type 3 null cloud info", [] {}, [&] { return typed(3, account(), nullptr, "", "", ""); },
       102},
      {"type 1 offline", [] { std::strcpy(state().nat.szOnlineStatus, "false"); },
       [&] { return typed(1, account(), &dynamic, "", "", ""); }, 11600},
      {"type 1 without any password", [] {},
       [&] { return typed(1, account(), &dynamic, "", "", ""); }, 113},
      {"type 3 relay cannot connect", [] { state().conn[4].ok = false; },
       [&] { return typed(3, account(), &cloud, "", "", ""); }, 200},
      {"type 4 no register code", [] {},
       [&] { return typed(4, account(), &cloud, "", "admin", "pw"); }, 102},
      {"type 4 no user", [] {}, [&] { return typed(4, account(), &cloud, "R", "", "pw"); }, 102},
      {"type 4 no password", [] {}, [&] { return typed(4, account(), &cloud, "R", "admin", ""); },
       102},
      {"type 4 null account", [] {}, [&] { return typed(4, nullptr, &cloud, "R", "admin", "pw"); },
       102},
      {"type 4 null cloud info", [] {},
       [&] { return typed(4, account(), nullptr, "R", "admin", "pw"); }, 102},
  };
  // Baselines are taken once before the loop, so a device or manager left behind by any row would
  // also show in the rows after it.
  const size_t devices = registered();
  const size_t managers = listedManagers();
  const int live = CLoginManager::liveCount();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The script must come last, as it edits the record and connection set just before. Rebuilding
    // them for each row keeps one row's offline status or broken relay out of the next.
    cloud_fake::install();
    state().nat = cloud_fake::natRecord(sim_->port);
    state().conn[4] = relay();
    c.script();
    EXPECT_EQ(TALVEX_LoginV2(c.record()), nullptr);
    EXPECT_EQ(TALVEX_GetLastError(), c.error);
    EXPECT_EQ(registered(), devices);
    // At most, not equal: managers that were listed before the loop may be reaped in the
    // background while it runs, so these counts can fall.
    EXPECT_LE(listedManagers(), managers);
    EXPECT_LE(CLoginManager::liveCount(), live);
  }
}

// Login managers still listed when the SDK is cleaned up are stopped and
// freed with it.
TEST_F(FlatCloud, CleanupFreesListedManagers) {
  ASSERT_TRUE(CDevLoginMgrThread::ReleaseInstance());  // nothing reaps meanwhile
  useDynamicDevice();
  tagTALVEXCloudDevLoginInfo info = cloudInfo(3);
  // The handles are dropped on purpose. Without a logout the managers stay listed, and freeing
  // them is left to TALVEX_Cleanup.
  ASSERT_NE(TALVEX_LoginCloudDevice_V30(account(), &info), nullptr);
  ASSERT_NE(TALVEX_LoginCloudDevice_V30(account(), &info), nullptr);
  // At least two, since managers from earlier tests may still be listed as well.
  EXPECT_GE(listedManagers(), 2u);
  EXPECT_GE(CLoginManager::liveCount(), 2);
  EXPECT_EQ(TALVEX_Cleanup(), TRUE);
  EXPECT_EQ(CLoginManager::liveCount(), 0);
  // The suite needs the SDK running again, for later tests and for the TALVEX_Cleanup that
  // TearDownTestSuite expects to succeed. This also puts the cloud SDK's functions back in place
  // of the fake, which the next SetUp installs anew.
  ASSERT_EQ(TALVEX_Init(), TRUE);
}

}  // namespace
}  // namespace ns_RirIRE
