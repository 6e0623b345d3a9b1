// Cloud device connections through whole tunnels on the loopback:
// SKYHAVEN_Connect asks tools/cloud_sim.py's tunnel server for a tunnel to
// tools/cloud_device_sim.py (its HTTP service tools/zeze_sim.py), hole
// punched, relayed, or punched first and relayed after; curl goes through
// the local listeners, and disconnecting frees them.
#include <gtest/gtest.h>
#include <poll.h>

#include <cstring>
#include <string>

#include "cloud/sdk/skyhaven_test_support.h"
#include "cloud/api/skyhaven_api.h"

namespace {

using namespace std::chrono_literals;

// Binding is the test: a descriptor from the probe means the port was free, and it is closed at
// once so that the probe does not hold the port itself.
bool listening(int port) {
  int fd = NetT2U_ProbeLocalPort(port);
  if (fd >= 0) close(fd);
  return fd < 0;
}

// Starts its peers in the order they need each other: the ports of the HTTP and RTSP services are
// arguments of the device simulator, whose control port is then told to the tunnel server.
class SkyHavenLab : public skytest::CloudFixture {
 protected:
  void SetUp() override {
    skytest::CloudFixture::SetUp();
    lctest::quickTiming();
    zeze_.start({std::string(TALVEX_SOURCE_DIR) + "/tools/zeze_sim.py", "--port", "0"});
    zezePort_ = zeze_.waitPort();
    ASSERT_GT(zezePort_, 0);
    ASSERT_TRUE(rtsp_.start(
        {"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py"}));
    const int rtspPort = rtsp_.waitPort();
    ASSERT_GT(rtspPort, 0);
    ASSERT_TRUE(
        device_.start({std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_device_sim.py", "--stun",
                       sim_.stunServer(), "--http", "127.0.0.1:" + std::to_string(zezePort_),
                       "--rtsp", "127.0.0.1:" + std::to_string(rtspPort)}));
    ASSERT_GT(device_.waitPort(), 0);
    // What follows CTL is the control port, used as a number by deviceCommand and as text in the
    // address given to the tunnel server.
    auto ctl = device_.waitLine("CTL ");
    ASSERT_TRUE(ctl);
    ctlPort_ = atoi(ctl->c_str());
    ASSERT_TRUE(sim_.command("device 127.0.0.1:" + *ctl));
    SKYHAVEN_Init();
    // The tunnel server knows the account as user / secret.
    tagSKYHAVENAccountInfo a{};
    snprintf(a.szCloudSrvUrl, sizeof(a.szCloudSrvUrl), "%s", url().c_str());
    std::strcpy(a.szUserName, "user");
    std::strcpy(a.szPassWord, "secret");
    // No login request is sent; the user and password first count when a tunnel is asked for.
    a.bSkipLogin = 1;
    account_ = SKYHAVEN_Login(&a);
    ASSERT_NE(account_, nullptr);
    // The phone's public address is learned once for the account.
    char stun[] = "127.0.0.1", ip[260] = {};
    INT32 port = 0;
    ASSERT_EQ(SKYHAVEN_GetNatIP(account_, stun, ip, &port), 1);
    EXPECT_STREQ(ip, "127.0.0.1");
  }
  // Also runs after a SetUp that stopped early: account_ is then null, and SKYHAVEN_Logout just
  // returns 0. Logging out has to come before the cleanup, which takes the registry away.
  void TearDown() override {
    SKYHAVEN_Logout(account_);
    SKYHAVEN_Cleanup();
    // timing() hands out shared state, so changed values would carry over into later tests.
    libcloud::timing() = libcloud::Timing{};
    skytest::CloudFixture::TearDown();
  }
  // Sends one datagram and waits up to 5 seconds for its answer. Without an answer the result is
  // empty, which fails the caller's comparison with OK. The last byte of buf is never received
  // into, so the text is terminated.
  std::string deviceCommand(const std::string &cmd) {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sin.sin_port = htons(static_cast<uint16_t>(ctlPort_));
    sendto(fd, cmd.data(), cmd.size(), 0, reinterpret_cast<sockaddr *>(&sin), sizeof(sin));
    char buf[256] = {};
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) == 1) recv(fd, buf, sizeof(buf) - 1, 0);
    close(fd);
    return buf;
  }
  std::string httpThrough(int port) {
    std::string out;
    const int status =
        testsupport::runToEnd({"/usr/bin/curl", "-s", "--max-time", "20",
                               "http://127.0.0.1:" + std::to_string(port) + "/__sim/log"},
                              120s, &out);
    return status == 0 ? out : "curl failed: " + out;
  }
  // Only the serial number, STUN address and online status are filled; the ports stay zero.
  tagSKYHAVENDevNatInfo natRecord() {
    tagSKYHAVENDevNatInfo nat{};
    std::strcpy(nat.szSerialNum, "SN0123456789ABCDEF");
    snprintf(nat.szStunIP, sizeof(nat.szStunIP), "%s", sim_.stunServer().c_str());
    std::strcpy(nat.szOnlineStatus, "true");
    return nat;
  }

  // Destroyed in reverse order, so the device goes before the two services it was pointed at.
  testsupport::PeerProcess zeze_, rtsp_, device_;
  int zezePort_ = 0, ctlPort_ = 0;
  void *account_ = nullptr;
};

TEST_F(SkyHavenLab, TunnelModes) {
  ASSERT_LE(sim_.stunServer().size(), 15u);
  // One connection: the mode asked for, the mode reported back, and the requests the tunnel server
  // sees, in order. In the last case mode 3 is tried twice by TryStun, gets no punch through, and
  // ends relayed as mode 4.
  struct Case {
    UINT32 mode;
    bool direct;  // the device answers the punch
    UINT32 actual;
    std::vector<std::string> requests;
  } cases[] = {
      {5, true, 5, {"TryStun"}},
      {4, true, 4, {"TryTurn"}},
      {3, false, 4, {"TryStun", "TryStun", "TryTurn"}},
  };
  const std::string direct = httpThrough(zezePort_);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(deviceCommand(c.direct ? "direct on" : "direct off"), "OK");
    tagSKYHAVENDevNatInfo nat = natRecord();
    tagSKYHAVENConnectInfo info{};
    char name[] = "cam-1";
    void *conn = SKYHAVEN_Connect(account_, name, c.mode, 0, 1, &nat, &info);
    ASSERT_NE(conn, nullptr) << SKYHAVEN_GetLastError();
    for (const auto &kind : c.requests) {
      auto req = sim_.nextRequest(30s);
      ASSERT_EQ(req.size(), 7u);
      EXPECT_EQ(req[2], kind);
    }
    EXPECT_STREQ(info.szDevIP, "127.0.0.1");
    EXPECT_STREQ(info.szNatIP, "127.0.0.1");
    EXPECT_EQ(info.dwActualConnectMode, c.actual);
    // natRecord left this port at zero, so connecting writes the local HTTP port into the caller's
    // record as well.
    EXPECT_EQ(static_cast<INT32>(info.dwHttpPort), nat.dwNatPort[0]);
    EXPECT_EQ(httpThrough(static_cast<int>(info.dwHttpPort)).substr(0, 11), direct.substr(0, 11));
    std::string probe;
    // Over TCP the media shares the RTSP connection, so the one forwarded port carries all of it.
    const int status =
        testsupport::runToEnd({"/usr/bin/ffprobe", "-v", "error", "-rtsp_transport", "tcp",
                               "-show_entries", "stream=codec_name", "-of", "csv=p=0",
                               "rtsp://127.0.0.1:" + std::to_string(info.dwRtspPort) + "/h264"},
                              120s, &probe);
    EXPECT_EQ(status, 0) << probe;
    EXPECT_NE(probe.find("h264"), std::string::npos) << probe;
    EXPECT_EQ(SKYHAVEN_Disconnect(conn), 1);
    // Checked without waiting: the listener has to be gone by the time SKYHAVEN_Disconnect
    // returns.
    EXPECT_FALSE(listening(static_cast<int>(info.dwHttpPort)));
  }
}

}  // namespace
