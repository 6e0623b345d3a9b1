#include "sdk/zeze/net_zeze.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "sdk/base/encoding.h"
#include "sdk/core/single_object.h"
#include "sdk/http/http.h"
#include "sdk/zeze/catalogue/catalogue_table.h"
#include "sdk/zeze/zeze_domain.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "sdk/zeze/zeze_unserved.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

// ---- the DDNS service of the cloud SDK, faked ----------------------------------

struct DdnsFake {
  int calls = 0;
  std::string url, name, password;
  std::string answerAddress;
  UINT32 answerPort = 0;
};
DdnsFake g_ddns;

BOOL FakeDdns(char *url, char *domainName, char *password, char *address, UINT32 *port) {
  ++g_ddns.calls;
  g_ddns.url = url;
  g_ddns.name = domainName;
  g_ddns.password = password;
  if (g_ddns.answerAddress.empty()) return 0;
  std::snprintf(address, kDdnsAddressSize, "%s", g_ddns.answerAddress.c_str());
  *port = g_ddns.answerPort;
  return 1;
}

class NetZezeSession : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    g_ddns = DdnsFake();
    SetDdnsQueryFunction(&FakeDdns);
    info_.m_strServerIP = "127.0.0.1";
    info_.m_dwPort = static_cast<uint32_t>(sim_.port);
    info_.m_strUserName = "admin";
    info_.m_strPassword = "admin123";
    info_.m_enLoginProto = 1;
  }
  void TearDown() override { SetDdnsQueryFunction(nullptr); }

  std::unique_ptr<CNetZEZE> dev_ = std::make_unique<CNetZEZE>();
  zeze_test::SimDevice sim_;
  CLoginInfo info_;
};

// A nonce longer than a short buffer is kept whole: every family of the
// device answers with it at once, none needs a new challenge.
TEST_F(NetZezeSession, LongNonceServesEveryFamilyWithoutANewChallenge) {
  for (const int length : {80, 1024}) {
    SCOPED_TRACE(length);
    sim_.config(R"({"nonce_len":)" + std::to_string(length) + "}");
    ASSERT_EQ(dev_->login(info_, 0, nullptr), 0);
    EXPECT_EQ(dev_->getLoginInfo().m_strAuthorization.size(),
              std::strlen("Authorization: Digest nonce=\"\"") + static_cast<size_t>(length));
    const size_t before = sim_.requestCount();
    std::string status;
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(dev_->keepAlive(status), 0);  // security family
      EXPECT_EQ(dev_->getNatIPAddr(), 0);     // network family
    }
    EXPECT_EQ(sim_.requestCount() - before, 4u);
  }
}

// Beyond 1 KiB a challenge is not taken: the login fails and says why.
TEST_F(NetZezeSession, OverlongNonceFailsTheLoginClearly) {
  sim_.config(R"({"nonce_len":1025})");
  EXPECT_EQ(dev_->login(info_, 0, nullptr), 11221);
  for (const std::string &h : sim_.headers()) EXPECT_EQ(h.find("response="), std::string::npos);
}

TEST_F(NetZezeSession, DigestLoginKeepAliveAndLogout) {
  int32_t lock[2] = {-7, -7};
  ASSERT_EQ(dev_->login(info_, 0, lock), 0);
  EXPECT_EQ(lock[0], -7);  // untouched on success
  const CLoginInfo after = dev_->getLoginInfo();
  EXPECT_EQ(after.m_strRealm, "ZEZE Device");
  EXPECT_EQ(after.m_strLocalIP, "127.0.0.1");
  EXPECT_EQ(after.m_strServerIP, "127.0.0.1");
  EXPECT_EQ(after.m_strAuthorization.rfind("Authorization: Digest nonce=\"", 0), 0u);
  EXPECT_GT(after.m_strAuthorization.size(), std::strlen("Authorization: Digest nonce=\"\""));
  EXPECT_EQ(g_ddns.calls, 0);  // an IP literal is used as it is

  sim_.config(R"({"device_status": "7"})");
  std::string status;
  EXPECT_EQ(dev_->keepAlive(status), 0);
  EXPECT_EQ(status, "7");
  EXPECT_EQ(dev_->logout(), 0);
  EXPECT_EQ(sim_.requestsTo("/ZEZE/V1.0/System/Security/Logout").size(), 1u);
}

TEST_F(NetZezeSession, RefusedLoginFillsTheLockCounters) {
  sim_.config(
      R"({"login": {"fail_status": 11211, "remain_lock_times": 4, "remain_unlock_time": 90}})");
  info_.m_strPassword = "wrong";
  int32_t lock[2] = {-1, -1};
  EXPECT_EQ(dev_->login(info_, 0, lock), 11211);
  EXPECT_GE(lock[0], 0);
  EXPECT_LE(lock[0], 4);
  EXPECT_EQ(lock[1], 90);
  // Without a lock record the refusal is the same.
  auto other = std::make_unique<CNetZEZE>();
  EXPECT_EQ(other->login(info_, 0, nullptr), 11211);
}

TEST_F(NetZezeSession, DdnsFormAsksTheServiceAndPlainNamesTheResolver) {
  g_ddns.answerAddress = "127.0.0.1";
  g_ddns.answerPort = static_cast<UINT32>(sim_.port);
  info_.m_strServerIP = "ddns.example.net/garage-cam";
  info_.m_dwPort = 1;
  ASSERT_EQ(dev_->login(info_, 0, nullptr), 0);
  EXPECT_EQ(g_ddns.calls, 1);
  EXPECT_EQ(g_ddns.url, "ddns.example.net/v3/s");
  EXPECT_EQ(g_ddns.name, "garage-cam");
  EXPECT_EQ(dev_->getLoginInfo().m_dwPort, static_cast<uint32_t>(sim_.port));

  // A plain host name never reaches the DDNS service (nor the password with it).
  g_ddns = DdnsFake();
  auto plain = std::make_unique<CNetZEZE>();
  info_.m_strServerIP = "localhost";
  info_.m_dwPort = static_cast<uint32_t>(sim_.port);
  EXPECT_EQ(plain->login(info_, 0, nullptr), 0);
  EXPECT_EQ(g_ddns.calls, 0);
  std::string ip;
  plain->getDeviceIP(ip);
  EXPECT_EQ(ip, "127.0.0.1");
}

TEST_F(NetZezeSession, NatProbeSetsTheReportMode) {
  ASSERT_EQ(dev_->login(info_, 0, nullptr), 0);
  struct Case {
    const char *config;
    int32_t result;
    int32_t mode;
  } cases[] = {
      {R"({"nat_ip": "127.0.0.1"})", 0, 0},
      {R"({"nat_ip": "127.0.0.10"})", 0, 1},
      {R"({"nat_ip": "203.0.113.7"})", 0, 1},
      {R"({"routes": {"GET /ZEZE/V1.0/Network/NATOutAddress": {"status": 500, "body": "x"}}})", -1,
       0},
  };
  for (const Case &c : cases) {
    dev_->setDevValue(0);
    sim_.config(c.config);
    EXPECT_EQ(dev_->getNatIPAddr(), c.result) << c.config;
    EXPECT_EQ(dev_->getNetWorkMode(), c.mode) << c.config;
  }
}

TEST_F(NetZezeSession, NatAddressIntoTheCallersBufferIsTerminated) {
  ASSERT_EQ(dev_->login(info_, 0, nullptr), 0);
  sim_.config(R"({"nat_ip": "192.168.100.200"})");
  char buf[16];
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(dev_->getNatIPAddr_V30(sizeof buf, buf), 0);
  EXPECT_STREQ(buf, "192.168.100.200");
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(dev_->getNatIPAddr_V30(8, buf), 0);
  EXPECT_STREQ(buf, "192.168");
  EXPECT_EQ(buf[8], 'x');
  EXPECT_EQ(dev_->getNatIPAddr_V30(8, nullptr), 0);
}

// ---- channel lists, from the simulated device ------------------------------------

// Three channels: the first a camera (device type 1, which the query marks as
// PTZ-capable), names longer than the records hold, a GB ID of 40.
constexpr const char *kThreeChannels = R"({"family_state":{"system":{
  "channels":[
    {"ID":1,"Status":1,"PtzSupport":0,"DeviceType":1,"Name":"NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN",
     "AddressInfo":{"Address":"10.0.0.1"},"AudioResID":50,"GBID":"eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"},
    {"ID":2,"Status":1,"PtzSupport":0,"DeviceType":0,"Name":"NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN",
     "AddressInfo":{"Address":"10.0.0.2"},"AudioResID":51,"GBID":"eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"},
    {"ID":3,"Status":1,"PtzSupport":0,"DeviceType":0,"Name":"NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN",
     "AddressInfo":{"Address":"10.0.0.3"},"AudioResID":52,"GBID":"eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"}],
  "channel_devices":[
    {"ID":1,"DeviceModel":"mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm","SerialNumber":"SN1"},
    {"ID":2,"DeviceModel":"mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm","SerialNumber":"SN1"}]}}})";

class NetZezeChannels : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    CLoginInfo info = sim_.loginInfo();
    info.m_enLoginProto = 1;
    ASSERT_EQ(dev_->login(info, 0, nullptr), 0);
    sim_.config(kThreeChannels);
  }
  // The device answers every family request with `status` from now on.
  void failWith(int status) {
    sim_.config(R"({"knobs":{"status":)" + std::to_string(status) + "}}");
  }
  zeze_test::SimDevice sim_;
  std::unique_ptr<CNetZEZE> dev_ = std::make_unique<CNetZEZE>();
};

TEST_F(NetZezeChannels, ShortListFillsOrRefusesTheArray) {
  tagTALVEXVideoChlDetailInfo out[3];
  std::memset(out, 0xAB, sizeof out);
  int32_t count = 2;  // one short: nothing written
  EXPECT_EQ(dev_->queryVideoChlList(&count, out), -1);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(out[0].dwChannelID, static_cast<int32_t>(0xABABABAB));
  EXPECT_EQ(dev_->queryVideoChlList(&count, out), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(out[2].dwChannelID, 3);
  EXPECT_EQ(out[0].bPtzSupported, 0);  // the device's value
  EXPECT_EQ(std::strlen(out[1].szChnName), 63u);

  failWith(31);
  count = 3;
  EXPECT_EQ(dev_->queryVideoChlList(&count, out), -1);
}

TEST_F(NetZezeChannels, DetailListCopiesExtensionsAndFreesTheList) {
  tagTALVEXVideoChlDetailExtendInfo ext[3];
  std::memset(ext, 0, sizeof ext);
  tagTALVEXVideoChlDetailInfoEx out[4];
  std::memset(out, 0, sizeof out);
  out[0].pstExtendInfo = &ext[0];
  out[2].pstExtendInfo = &ext[2];  // out[1] carries none
  int32_t count = 4;
  ASSERT_EQ(dev_->queryVideoChlListEx(&count, out), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(out[0].bPtzSupported, 1);  // device type 1
  EXPECT_EQ(out[1].bPtzSupported, 0);
  EXPECT_STREQ(out[1].szAddress, "10.0.0.2");
  EXPECT_EQ(std::strlen(out[0].szChnName), 63u);
  EXPECT_EQ(out[0].pstExtendInfo, &ext[0]);
  EXPECT_EQ(ext[0].dwAudioResID, 50);
  EXPECT_EQ(ext[2].dwAudioResID, 52);
  EXPECT_EQ(std::strlen(ext[2].szExtText4), 31u);
  EXPECT_EQ(out[1].pstExtendInfo, nullptr);

  count = 1;  // too short: the list's extensions are freed all the same
  EXPECT_EQ(dev_->queryVideoChlListEx(&count, out), -1);
  EXPECT_EQ(count, 3);
}

TEST_F(NetZezeChannels, ChannelDeviceInfoIsCutAndTerminated) {
  tagTALVEXChlDeviceInfo info;
  std::memset(&info, 'z', sizeof info);
  ASSERT_EQ(dev_->getDevChlBasicInfo(2, &info), 0);
  EXPECT_EQ(info.dwChannelID, 0);
  EXPECT_EQ(std::strlen(info.szDeviceModel), 63u);
  EXPECT_STREQ(info.szSerialNumber, "SN1");
  EXPECT_STREQ(info.szUbootVersion, "");
  failWith(17);
  EXPECT_EQ(dev_->getDevChlBasicInfo(2, &info), 17);
}

// ---- find handles, login data, accessors ------------------------------------------

std::atomic<int> g_deleted{0};
struct Query : CBaseQuery {
  ~Query() override { ++g_deleted; }
};

TEST(NetZezeState, FindHandleInUseIsNotFreedUnderneath) {
  auto dev = std::make_unique<CNetZEZE>();
  auto *q = new Query;
  g_deleted = 0;
  dev->insertFindHandle(q, q);
  dev->insertFindHandle(q, nullptr);  // the first entry stays
  std::atomic<bool> inUse{false};
  bool freedDuringUse = true;
  std::thread user([&] {
    dev->useFindHandleQuery(q, [&](CBaseQuery *found) {
      inUse = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      freedDuringUse = found != q || g_deleted != 0;
    });
  });
  while (!inUse) std::this_thread::yield();
  dev->eraseFindHandle(q);  // waits for the use to end
  user.join();
  EXPECT_FALSE(freedDuringUse);
  EXPECT_EQ(g_deleted, 1);
  dev->eraseFindHandle(q);  // closing twice does nothing
  EXPECT_EQ(dev->getFindHandle(q), nullptr);

  int key = 0;
  dev->insertFindHandle(&key, nullptr);
  dev->eraseFindHandle(&key);  // logged, kept
  dev->clearFindHandles();
  EXPECT_EQ(g_deleted, 1);
}

TEST(NetZezeState, LoginDataAndAccessors) {
  auto dev = std::make_unique<CNetZEZE>();
  CLoginInfo info;
  info.m_strServerIP = "10.1.1.1";
  info.m_strUserName = "viewer";
  info.m_dwPort = 8080;
  dev->setLoginInfo(info);
  std::string text;
  int32_t port = 0;
  EXPECT_EQ(dev->getUserName(text), 0);
  EXPECT_EQ(text, "viewer");
  EXPECT_EQ(dev->getDevicePort(&port), 0);
  EXPECT_EQ(port, 8080);

  // The password changes from another thread while readers copy the record.
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (int i = 0; !stop; ++i) dev->setLoginPassword(i % 2 ? std::string(300, 'p') : "short");
  });
  for (int i = 0; i < 2000; ++i) {
    const std::string pw = dev->getLoginInfo().m_strPassword;
    EXPECT_TRUE(pw == "short" || pw == std::string(300, 'p') || pw.empty());
  }
  stop = true;
  writer.join();

  EXPECT_EQ(dev->setCloudLoginFlag(true), 0);
  EXPECT_TRUE(dev->getCloudLoginFlag());
  dev->setDevSN(nullptr);
  EXPECT_EQ(dev->getDevSN(), "");
  dev->setDevSN("SN-9");
  EXPECT_EQ(dev->getDevSN(), "SN-9");
  EXPECT_EQ(dev->setCloudDevSN(nullptr), 101);

  // A failed dynamic password (no cloud time, no key) changes nothing.
  dev->setLoginPassword("kept");
  dev->setDynamicPasswdInfo("SN", "A", "");
  EXPECT_TRUE(dev->isDynamicPasswd());
  EXPECT_NE(dev->calcDynamicPasswd(), 0);
  EXPECT_EQ(dev->getLoginInfo().m_strPassword, "kept");
}

TEST(NetZezeState, KeyPairAndDynamicPasswordOfTheSdk) {
  CSingleObject *sdk = CreateSingleObject();
  ASSERT_NE(sdk, nullptr);
  auto dev = std::make_unique<CNetZEZE>();
  ASSERT_EQ(dev->generateRSAKey(nullptr), 0);
  const std::string e(reinterpret_cast<const char *>(sdk->m_abyRsaKeyMaterial32));
  const std::string n(reinterpret_cast<const char *>(sdk->m_abyRsaKeyMaterial260));
  EXPECT_EQ(e, "010001");
  EXPECT_EQ(n.size(), 256u);
  // What a device encrypts with the published key, the SDK key opens.
  std::string cipher64;
  ASSERT_EQ(RSAEncode(true, e, n, "secret-field", cipher64), 0);
  unsigned char cipher[256];
  const int len = Base64Decode(cipher64.c_str(), sizeof cipher, cipher);
  unsigned char plain[128];
  const int plainLen =
      sdk->decodeWithSdkRsaKey(cipher, static_cast<size_t>(len), plain, sizeof plain);
  ASSERT_EQ(plainLen, 12);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(plain), 12), "secret-field");

  sdk->modifyCloudSrvTime("1700000000");
  dev->setDynamicPasswdInfo("SN-1", "A", "device-key");
  ASSERT_EQ(dev->calcDynamicPasswd(), 0);
  std::string pw;
  dev->getDynamicPasswd(pw);
  EXPECT_EQ(pw.size(), 32u);
  EXPECT_EQ(dev->getLoginInfo().m_strPassword, pw);
  EXPECT_EQ(dev->m_oZezeManager.familyAt(0)->getLoginInfo().m_strPassword, pw);
  dev.reset();
  DestroySingleObject();
}

TEST(NetZezeState, AccessControlPersonByCommand) {
  // Commands 0 and 1 reach the person read and write, which refuse a missing
  // person before sending anything (the road to a device is tested in
  // talvex_pacs_flow_test); other commands are refused here.
  int target = -1;
  auto hook = +[](int opId, std::initializer_list<const void *>, void *ctx) {
    *static_cast<int *>(ctx) = opId;
    return 0;
  };
  setZezeUnservedHook(hook, &target);
  auto dev = std::make_unique<CNetZEZE>();
  EXPECT_EQ(dev->ctrlACSPersonInfo(0, nullptr), 102);
  EXPECT_EQ(dev->ctrlACSPersonInfo(1, nullptr), 102);
  EXPECT_EQ(dev->ctrlACSPersonInfo(2, nullptr), 102);
  EXPECT_EQ(target, -1);
  setZezeUnservedHook(nullptr, nullptr);
}

}  // namespace
}  // namespace ns_RirIRE
