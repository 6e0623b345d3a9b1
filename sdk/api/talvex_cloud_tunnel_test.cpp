// Cloud device logins through whole tunnels on the loopback: the login
// manager's cloud connections go through tools/cloud_sim.py's tunnel server
// to tools/cloud_device_sim.py, whose HTTP service is a simulated ZEZE
// device. Hole punching alone, relay alone, and the race of the two when
// the direct attempt cannot reach the device; logout closes the
// connection.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "cloud/sdk/skyhaven_test_support.h"
#include "sdk/api/talvex_frame.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {

// The cloud SDK's count of registered cloud objects (its header brings
// classes of its own that clash with the device SDK's).
size_t SkyHavenRegisteredCount();

namespace {

bool listening(int port) {
  int fd = NetT2U_ProbeLocalPort(port);
  if (fd >= 0) close(fd);
  return fd < 0;
}

// Waits (bounded) until only `count` cloud objects are registered.
bool settlesAt(size_t count) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (SkyHavenRegisteredCount() != count) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class CloudTunnel : public skytest::CloudFixture {
 protected:
  void SetUp() override {
    skytest::CloudFixture::SetUp();
    lctest::quickTiming();
    ASSERT_TRUE(zeze_.start());
    ASSERT_TRUE(
        device_.start({std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_device_sim.py", "--stun",
                       sim_.stunServer(), "--http", "127.0.0.1:" + std::to_string(zeze_.port),
                       "--rtsp", "127.0.0.1:" + std::to_string(testsupport::unusedPort())}));
    ASSERT_GT(device_.waitPort(), 0);
    auto ctl = device_.waitLine("CTL ");
    ASSERT_TRUE(ctl);
    ASSERT_TRUE(sim_.command("device 127.0.0.1:" + *ctl));
    ASSERT_LE(sim_.stunServer().size(), 15u);
    // The device is not reachable directly: its public address is another
    // one and nothing is mapped.
    sim(R"(rest {"accounts": {"user": {"password": "secret", "nat": {"cam-1": [)"
        R"({"pl": "http;rtsp", "lp": "80;554", "np": "0;0", "ip": "192.0.2.10",)"
        R"( "li": "192.0.2.11", "du": "admin", "sn": "SN0123456789ABCDEF", "sip": ")" +
        sim_.stunServer() + R"(", "os": "true"}]}}}})");
    ASSERT_EQ(TALVEX_Init(), TRUE);
    tagTALVEXCloudLoginInfo rec{};
    snprintf(rec.szCloudSrvUrl, sizeof(rec.szCloudSrvUrl), "%s", url().c_str());
    std::strcpy(rec.szUserName, "user");
    std::strcpy(rec.szPassword, "secret");
    rec.bSkipAccountLogin = 1;
    account_ = TALVEX_LoginCloud_V30(&rec);
    ASSERT_NE(account_, nullptr) << TALVEX_GetLastError();
  }
  void TearDown() override {
    EXPECT_EQ(TALVEX_Logout(account_), TRUE);
    EXPECT_EQ(TALVEX_Cleanup(), TRUE);
    libcloud::timing() = libcloud::Timing{};
    skytest::CloudFixture::TearDown();
  }

  zeze_test::SimDevice zeze_;
  testsupport::PeerProcess device_;
  void *account_ = nullptr;
};

TEST_F(CloudTunnel, PunchRelayAndRace) {
  struct Case {
    int32_t connectMode;
    uint32_t connMode;  // TALVEX_GetCloudDevConnMode
  } cases[] = {{2, 1}, {3, 2}, {1, 1}};
  const size_t accountOnly = SkyHavenRegisteredCount();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.connectMode);
    tagTALVEXCloudDevLoginInfo cloud{};
    std::strcpy(cloud.szDevName, "cam-1");
    std::strcpy(cloud.szDevPassword, "admin123");
    cloud.dwConnectMode = c.connectMode;
    cloud.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
    tagTALVEXLoginV2Info v2{};
    v2.dwLoginType = TALVEX_LOGIN_CLOUD;
    v2.lpUserID = account_;
    v2.pstCloudInfo = &cloud;
    void *handle = TALVEX_LoginV2(&v2);
    ASSERT_NE(handle, nullptr) << TALVEX_GetLastError();
    EXPECT_STREQ(v2.szDevIP, "127.0.0.1");
    uint32_t mode = 99;
    EXPECT_EQ(TALVEX_GetCloudDevConnMode(handle, &mode), TRUE);
    EXPECT_EQ(mode, c.connMode);
    EXPECT_TRUE(listening(v2.dwDevPort));
    // The logout closes the device's connection (the cloud SDK's own tests
    // show that this frees the tunnel's ports); a losing relay of the race
    // closes its own.
    EXPECT_EQ(TALVEX_Logout(handle), TRUE);
    EXPECT_TRUE(settlesAt(accountOnly)) << SkyHavenRegisteredCount();
  }
}

}  // namespace
}  // namespace ns_RirIRE
