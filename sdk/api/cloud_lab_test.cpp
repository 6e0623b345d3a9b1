// The flat cloud functions with the real cloud SDK behind them: the cloud's
// REST services of tools/cloud_sim.py over HTTPS, a simulated ZEZE device
// that takes the dynamic password, and the DDNS form of a login address.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "cloud/sdk/skyhaven_test_support.h"
#include "sdk/api/talvex_frame.h"
#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/core/single_object.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

class TalvexCloudLab : public skytest::CloudFixture {
 protected:
  void SetUp() override {
    skytest::CloudFixture::SetUp();
    ASSERT_EQ(TALVEX_Init(), TRUE);
    ASSERT_TRUE(device_.start());
    device_.config(R"({"dynamic": {"et": "1700000015", "ek": "k3y-42", "sn": "SN0001"}})");
    ASSERT_TRUE(plain_.start());
    const std::string port = std::to_string(device_.port);
    const std::string plainPort = std::to_string(plain_.port);
    sim(R"(rest {"accounts": {"alice": {"password": "pw-alice", "devices": [)"
        R"({"n": "cam-1", "n2": "Door", "sn": "SN0001", "ip": "127.0.0.1", "os": "true", "np": ")" +
        port +
        R"("}, {"n": "cam-2", "sn": "SN0002", "os": "false"}], "nat": {"cam-1": [)"
        R"({"pl": "http;rtsp", "lp": ")" +
        port + R"(;554", "np": ")" + port +
        R"(;554", "ip": "127.0.0.1", "li": "127.0.0.1", "du": "admin", "sn": "SN0001",)"
        R"( "sip": "127.0.0.1", "os": "true", "ek": "k3y-42", "et": "1700000015", "sm": "A"}],)"
        R"( "cam-3": [{"pl": "http", "lp": ")" +
        plainPort + R"(", "np": ")" + plainPort +
        R"(", "ip": "127.0.0.1", "li": "127.0.0.1", "du": "admin", "sn": "SN0003", "sip": "127.0.0.1", "os": "true"}]}}},)"
        R"( "ddns": {"door": {"ip": "127.0.0.1", "np": ")" +
        plainPort + R"(;554"}}})");
  }
  void TearDown() override {
    EXPECT_EQ(TALVEX_Cleanup(), TRUE);
    skytest::CloudFixture::TearDown();
  }
  void *loginAccount() {
    tagTALVEXCloudLoginInfo rec{};
    snprintf(rec.szCloudSrvUrl, sizeof(rec.szCloudSrvUrl), "%s", url().c_str());
    std::strcpy(rec.szUserName, "alice");
    std::strcpy(rec.szPassword, "pw-alice");
    return TALVEX_LoginCloud_V30(&rec);
  }

  zeze_test::SimDevice device_;  // takes the dynamic password only
  zeze_test::SimDevice plain_;   // takes admin / admin123
};

TEST_F(TalvexCloudLab, AccountDeviceListAndDirectCloudDeviceLogin) {
  void *account = loginAccount();
  ASSERT_NE(account, nullptr) << TALVEX_GetLastError();

  void *find = TALVEX_FindCloudDevListEx(account);
  ASSERT_NE(find, nullptr) << TALVEX_GetLastError();
  tagTALVEXCloudDevInfo dev{};
  ASSERT_EQ(TALVEX_FindNextCloudDevInfoEx(find, &dev), TRUE);
  EXPECT_STREQ(dev.szDevUserName, "cam-1");
  EXPECT_STREQ(dev.szDevName, "Door");
  EXPECT_EQ(dev.dwDevPort, device_.port);
  EXPECT_EQ(dev.bOnline, 1);
  ASSERT_EQ(TALVEX_FindNextCloudDevInfoEx(find, &dev), TRUE);
  EXPECT_STREQ(dev.szDevSN, "SN0002");
  EXPECT_EQ(dev.bOnline, 0);
  EXPECT_EQ(TALVEX_FindNextCloudDevInfoEx(find, &dev), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 20013);
  EXPECT_EQ(TALVEX_FindCloseCloudDevListEx(find), TRUE);

  // Direct on the device's LAN, with the dynamic password the NAT record
  // yields: through the cloud device login and login type 1.
  tagTALVEXCloudDevLoginInfo info{};
  std::strcpy(info.szDevName, "cam-1");
  info.dwConnectMode = 1;
  info.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
  void *handle = TALVEX_LoginCloudDevice_V30(account, &info);
  ASSERT_NE(handle, nullptr) << TALVEX_GetLastError();
  uint32_t mode = 99;
  EXPECT_EQ(TALVEX_GetCloudDevConnMode(handle, &mode), TRUE);
  EXPECT_EQ(mode, 0u);
  EXPECT_EQ(TALVEX_Logout(handle), TRUE);

  // Login type 1 with the caller's password, on a device without the
  // dynamic one.
  std::strcpy(info.szDevName, "cam-3");
  std::strcpy(info.szDevPassword, "admin123");
  tagTALVEXLoginV2Info v2{};
  v2.dwLoginType = TALVEX_LOGIN_CLOUD;
  v2.lpUserID = account;
  v2.pstCloudInfo = &info;
  std::strcpy(v2.szUserName, "admin");
  std::strcpy(v2.szPassword, "admin123");
  handle = TALVEX_LoginV2(&v2);
  ASSERT_NE(handle, nullptr) << TALVEX_GetLastError();
  EXPECT_STREQ(v2.szDevIP, "127.0.0.1");
  EXPECT_EQ(v2.dwDevPort, plain_.port);
  EXPECT_EQ(TALVEX_Logout(handle), TRUE);

  // An offline device of the account cannot be logged in.
  std::strcpy(info.szDevName, "cam-2");
  EXPECT_EQ(TALVEX_LoginCloudDevice_V30(account, &info), nullptr);
  EXPECT_EQ(TALVEX_Logout(account), TRUE);
}

TEST_F(TalvexCloudLab, DdnsFormLogin) {
  tagTALVEXDevLoginInfoV30 login{};
  snprintf(login.szIPAddr, sizeof(login.szIPAddr), "%s/door", sim_.url().c_str());
  login.dwPort = 1;
  std::strcpy(login.szUserName, "admin");
  std::strcpy(login.szPassword, "admin123");
  login.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
  tagTALVEXLoginLockInfo lock{};
  void *handle = TALVEX_Login_V30(&login, &lock);
  ASSERT_NE(handle, nullptr) << TALVEX_GetLastError();
  EXPECT_NE(waitLine("REST POST /v3/s - ").find("\"n\":\"door\""), std::string::npos);
  EXPECT_EQ(TALVEX_Logout(handle), TRUE);
  std::strcat(login.szIPAddr, "-unknown");
  EXPECT_EQ(TALVEX_Login_V30(&login, &lock), nullptr);
}

}  // namespace
}  // namespace ns_RirIRE

namespace ns_RirIRE {
namespace {

void onPicture(void *, tagTALVEXPictureDataV30 *, void *user) {
  ++*static_cast<std::atomic<int> *>(user);
}

// The device behind the cloud's tunnel server: tools/cloud_device_sim.py in
// front of a ZEZE simulator that takes the dynamic password only and of an
// RTSP server whose stream the simulator names.
class TalvexCloudTunnelLab : public skytest::CloudFixture {
 protected:
  void SetUp() override {
    skytest::CloudFixture::SetUp();
    lctest::quickTiming();
    ASSERT_EQ(TALVEX_Init(), TRUE);
    ASSERT_TRUE(zeze_.start());
    ASSERT_TRUE(
        rtsp_.start({"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py",
                     "--auth", "digest", "--user", "admin", "--password", "admin123"}));
    const int rtspPort = rtsp_.waitPort();
    ASSERT_GT(rtspPort, 0);
    // The stream address names the device's own network; the SDK moves it
    // onto the tunnel's local RTSP port.
    zeze_.config(
        R"({"dynamic": {"et": "1700000015", "ek": "k3y-42", "sn": "SN0001"}, "live_rsa": "refuse",)"
        R"( "routes": {"GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/0/LiveStreamURL": {"json": )"
        R"({"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK", "Data": )"
        R"({"URL": "rtsp://10.9.9.9:554/h264", "LoginName": "admin", "PIN": "admin123"}}}}}})");
    ASSERT_TRUE(
        device_.start({std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_device_sim.py", "--stun",
                       sim_.stunServer(), "--http", "127.0.0.1:" + std::to_string(zeze_.port),
                       "--rtsp", "127.0.0.1:" + std::to_string(rtspPort)}));
    ASSERT_GT(device_.waitPort(), 0);
    auto ctl = device_.waitLine("CTL ");
    ASSERT_TRUE(ctl);
    ASSERT_TRUE(sim_.command("device 127.0.0.1:" + *ctl));
    // The tunnel server knows the account as user / secret; the device is
    // not on the phone's network (another public address, no LAN port).
    sim(R"(rest {"accounts": {"user": {"password": "secret", "nat": {"cam-1": [)"
        R"({"pl": "http", "lp": "1", "np": "0", "ip": "203.0.113.9", "li": "10.9.9.9",)"
        R"( "du": "admin", "sn": "SN0001", "sip": ")" +
        sim_.stunServer() +
        R"(", "os": "true", "ek": "k3y-42", "et": "1700000015", "sm": "A"}]}}}})");
  }
  void TearDown() override {
    EXPECT_EQ(TALVEX_Cleanup(), TRUE);
    libcloud::timing() = libcloud::Timing{};
    skytest::CloudFixture::TearDown();
  }

  zeze_test::SimDevice zeze_;
  testsupport::PeerProcess rtsp_, device_;
};

TEST_F(TalvexCloudTunnelLab, HolePunchedAndRelayedCloudDeviceLogins) {
  tagTALVEXCloudLoginInfo rec{};
  snprintf(rec.szCloudSrvUrl, sizeof(rec.szCloudSrvUrl), "%s", url().c_str());
  std::strcpy(rec.szUserName, "user");
  std::strcpy(rec.szPassword, "secret");
  rec.bSkipAccountLogin = 1;
  void *account = TALVEX_LoginCloud_V30(&rec);
  ASSERT_NE(account, nullptr) << TALVEX_GetLastError();
  struct Case {
    int32_t connectMode;
    uint32_t connMode;
  } cases[] = {{2, 1}, {3, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.connectMode);
    tagTALVEXCloudDevLoginInfo info{};
    std::strcpy(info.szDevName, "cam-1");
    info.dwConnectMode = c.connectMode;
    info.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
    void *handle = TALVEX_LoginCloudDevice_V30(account, &info);
    ASSERT_NE(handle, nullptr) << TALVEX_GetLastError();
    uint32_t mode = 99;
    EXPECT_EQ(TALVEX_GetCloudDevConnMode(handle, &mode), TRUE);
    EXPECT_EQ(mode, c.connMode);
    // Live view through the tunnel.
    tagTALVEXPreviewInfo p{};
    p.dwChannelID = 1;
    p.dwLinkMode = 1;
    p.dwTransType = 1;
    void *play = TALVEX_RealPlay(handle, &p, nullptr, nullptr);
    ASSERT_NE(play, nullptr) << TALVEX_GetLastError();
    std::atomic<int> pictures{0};
    EXPECT_TRUE(TALVEX_SetPlayDecodeVideoCB_V30(play, &onPicture, 1, &pictures));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (pictures.load() < 5 && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GE(pictures.load(), 5);
    EXPECT_TRUE(TALVEX_StopRealPlay(play));
    EXPECT_EQ(TALVEX_Logout(handle), TRUE);
  }
  EXPECT_EQ(TALVEX_Logout(account), TRUE);
}

}  // namespace
}  // namespace ns_RirIRE
