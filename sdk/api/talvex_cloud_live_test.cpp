// The cloud device logins end to end through the cloud SDK that TALVEX_Init
// installs: tools/cloud_sim.py serves the account, its device list and the
// devices' NAT records over HTTPS (test CA) and answers STUN; the devices
// are simulated ZEZE devices on 127.0.0.1, so the login manager's direct
// attempt finds the phone behind the devices' own public address and logs
// in on their LAN addresses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cloud/binding/net_t2u.h"
#include "cloud/libcloud/libcloud_test_support.h"
#include "cloud/sdk/cloud_settings.h"
#include "sdk/api/talvex_frame.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

class CloudLive : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ca_.ok) << "openssl could not make the certificates";
    ASSERT_TRUE(cloud_.start(ca_));
    ASSERT_TRUE(plain_.start());
    ASSERT_TRUE(dynamic_.start());
    dynamic_.config(R"({"dynamic": {"et": "1700000000", "ek": "k3y", "sn": "SN2"}})");
    ASSERT_EQ(TALVEX_Init(), TRUE);
    CCloudSettings s;
    s.caBundle = ca_.path("ca.pem");
    s.extraServiceHosts = {"127.0.0.1"};
    SetCloudSettings(s);
    nett2u::setStunPorts(cloud_.stunPort, testsupport::unusedPort(SOCK_DGRAM));
    const std::string p1 = std::to_string(plain_.port), p2 = std::to_string(dynamic_.port);
    ASSERT_TRUE(cloud_.command(
        R"(rest {"accounts": {"alice": {"password": "pw-alice", "devices": [)"
        R"({"ip": "127.0.0.1", "n": "cam1", "n2": "Front", "t": "IPC", "sn": "SN1", "os": "true"},)"
        R"({"ip": "127.0.0.1", "n": "cam2", "n2": "Back", "t": "IPC", "sn": "SN2", "os": "true"}],)"
        R"( "nat": {"cam1": [{"pl": "http;rtsp", "lp": ")" +
        p1 +
        R"(;554", "np": "0;0", "ip": "127.0.0.1", "li": "127.0.0.1", "du": "admin",)"
        R"( "sn": "SN1", "sip": "127.0.0.1", "os": "true"}],)"
        R"( "cam2": [{"pl": "http;rtsp", "lp": ")" +
        p2 +
        R"(;554", "np": "0;0", "ip": "127.0.0.1", "li": "127.0.0.1", "du": "admin",)"
        R"( "sn": "SN2", "sip": "127.0.0.1", "os": "true", "ek": "k3y",)"
        R"( "et": "1700000000", "sm": "A"}]}}}})"));
  }
  void TearDown() override {
    EXPECT_EQ(TALVEX_Cleanup(), TRUE);
    SetCloudSettings(CCloudSettings{});
  }

  void *loginAccount() {
    tagTALVEXCloudLoginInfo rec{};
    const std::string url = "https://" + cloud_.url();
    std::strcpy(rec.szCloudSrvUrl, url.c_str());
    std::strcpy(rec.szUserName, "alice");
    std::strcpy(rec.szPassword, "pw-alice");
    return TALVEX_LoginCloud_V30(&rec);
  }

  lctest::TestCa ca_;
  lctest::CloudSim cloud_;
  zeze_test::SimDevice plain_;
  zeze_test::SimDevice dynamic_;
};

TEST_F(CloudLive, AccountDeviceListAndDirectLogins) {
  void *account = loginAccount();
  ASSERT_NE(account, nullptr) << TALVEX_GetLastError();

  void *list = TALVEX_FindCloudDevListEx(account);
  ASSERT_NE(list, nullptr) << TALVEX_GetLastError();
  tagTALVEXCloudDevInfo dev{};
  ASSERT_EQ(TALVEX_FindNextCloudDevInfoEx(list, &dev), TRUE);
  EXPECT_STREQ(dev.szDevUserName, "cam1");
  EXPECT_STREQ(dev.szDevName, "Front");
  EXPECT_EQ(dev.bOnline, 1);
  ASSERT_EQ(TALVEX_FindNextCloudDevInfoEx(list, &dev), TRUE);
  EXPECT_STREQ(dev.szDevSN, "SN2");
  EXPECT_EQ(TALVEX_FindNextCloudDevInfoEx(list, &dev), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 20013);
  EXPECT_EQ(TALVEX_FindCloseCloudDevListEx(list), TRUE);

  // Type 3 with the device's password, then type 1 and the platform path
  // with the dynamic password; each reached directly.
  tagTALVEXCloudDevLoginInfo cam1{};
  std::strcpy(cam1.szDevName, "cam1");
  std::strcpy(cam1.szDevPassword, "admin123");
  cam1.dwConnectMode = 1;
  cam1.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
  tagTALVEXLoginV2Info v2{};
  v2.dwLoginType = TALVEX_LOGIN_CLOUD;
  v2.lpUserID = account;
  v2.pstCloudInfo = &cam1;
  void *h1 = TALVEX_LoginV2(&v2);
  ASSERT_NE(h1, nullptr) << TALVEX_GetLastError();
  EXPECT_EQ(v2.dwDevPort, plain_.port);

  tagTALVEXCloudDevLoginInfo cam2{};
  std::strcpy(cam2.szDevName, "cam2");
  cam2.dwConnectMode = 0;
  cam2.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
  v2 = tagTALVEXLoginV2Info{};
  v2.dwLoginType = TALVEX_LOGIN_CLOUD_DYNAMIC;
  v2.lpUserID = account;
  v2.pstCloudInfo = &cam2;
  void *h2 = TALVEX_LoginV2(&v2);
  ASSERT_NE(h2, nullptr) << TALVEX_GetLastError();
  EXPECT_EQ(v2.dwDevPort, dynamic_.port);
  void *h3 = TALVEX_LoginCloudDevice_V30(account, &cam2);
  ASSERT_NE(h3, nullptr) << TALVEX_GetLastError();
  EXPECT_NE(h3, h2);

  for (void *h : {h1, h2, h3}) {
    uint32_t mode = 99;
    EXPECT_EQ(TALVEX_GetCloudDevConnMode(h, &mode), TRUE);
    EXPECT_EQ(mode, 0u);
  }
  // A device that is not the account's: the cloud's refusal, converted.
  tagTALVEXCloudDevLoginInfo stranger = cam1;
  std::strcpy(stranger.szDevName, "cam9");
  v2 = tagTALVEXLoginV2Info{};
  v2.dwLoginType = TALVEX_LOGIN_CLOUD;
  v2.lpUserID = account;
  v2.pstCloudInfo = &stranger;
  EXPECT_EQ(TALVEX_LoginV2(&v2), nullptr);
  EXPECT_NE(TALVEX_GetLastError(), 0);

  for (void *h : {h1, h2, h3}) EXPECT_EQ(TALVEX_Logout(h), TRUE);
  EXPECT_EQ(TALVEX_Logout(account), TRUE);
  EXPECT_EQ(TALVEX_Logout(account), FALSE);
}

}  // namespace
}  // namespace ns_RirIRE
