// Whole tunnels on the loopback: the binding asks tools/cloud_sim.py's
// tunnel server (HTTPS, test CA) for a tunnel to tools/cloud_device_sim.py,
// whose services are tools/zeze_sim.py (HTTP) and tools/rtsp_server.py
// (RTSP); curl and ffprobe go through the local listeners.
#include <dirent.h>

#include "cloud/binding/net_t2u.h"
#include "cloud/libcloud/libcloud_test_support.h"
#include "testsupport/http_get.h"

namespace {

using namespace lctest;

constexpr const char *kSerial = "SN0123456789ABCDEFGH";

int countEntries(const char *dir) {
  int n = 0;
  if (DIR *d = opendir(dir)) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

bool listening(int port) {
  int fd = NetT2U_ProbeLocalPort(port);
  if (fd >= 0) close(fd);
  return fd < 0;
}

std::string run(const std::vector<std::string> &argv, int *status) {
  std::string out;
  *status = testsupport::runToEnd(argv, 120s, &out);
  return out;
}

class NetT2ULive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ca_ = new TestCa();
    zeze_ = new testsupport::PeerProcess();
    rtsp_ = new testsupport::PeerProcess();
    zeze_->start({std::string(TALVEX_SOURCE_DIR) + "/tools/zeze_sim.py", "--port", "0"});
    zezePort_ = zeze_->waitPort();
    rtsp_->start({"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py"});
    rtspPort_ = rtsp_->waitPort();
  }
  static void TearDownTestSuite() {
    delete zeze_;
    delete rtsp_;
    delete ca_;
  }
  void SetUp() override {
    ASSERT_TRUE(ca_->ok);
    ASSERT_GT(zezePort_, 0);
    ASSERT_GT(rtspPort_, 0);
    quickTiming();
    libcloud::timing().keepAliveIntervalMs = 200;
    libcloud::timing().keepAliveReadMs = 200;
    libcloud::setCaBundle(ca_->path("ca.pem").c_str());
    Log::get().clear();
    ASSERT_TRUE(sim_.start(*ca_));
    ASSERT_TRUE(
        device_.start({std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_device_sim.py", "--stun",
                       sim_.stunServer(), "--http", "127.0.0.1:" + std::to_string(zezePort_),
                       "--rtsp", "127.0.0.1:" + std::to_string(rtspPort_)}));
    ASSERT_GT(device_.waitPort(), 0);
    auto ctl = device_.waitLine("CTL ");
    ASSERT_TRUE(ctl);
    ctlPort_ = atoi(ctl->c_str());
    ASSERT_TRUE(sim_.command("device 127.0.0.1:" + *ctl));
  }
  void TearDown() override {
    libcloud::timing() = libcloud::Timing{};
    libcloud::setCaBundle(nullptr);
  }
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
  int connect(CNetT2U &b, int netMode, tagSKYHAVENDevNatInfo *nat, int timeout = 20) {
    setStunIP(&b, sim_.stunServer().c_str());
    NetT2U_SetPresetAccountFlag(&b, true);
    NetT2U_SetTimeOut(&b, timeout);
    int rc =
        NetT2U_TryConnect(&b, "user", "secret", kSerial, "", sim_.url().c_str(), netMode, 0, nat);
    Libcloud_SetLogCallBack(&Log::callback);
    return rc;
  }
  std::string httpThrough(int port) {
    int status = 0;
    std::string body = run({"/usr/bin/curl", "-s", "--max-time", "20",
                            "http://127.0.0.1:" + std::to_string(port) + "/__sim/log"},
                           &status);
    return status == 0 ? body : "curl failed: " + body;
  }

  static TestCa *ca_;
  static testsupport::PeerProcess *zeze_;
  static testsupport::PeerProcess *rtsp_;
  static int zezePort_, rtspPort_;
  CloudSim sim_;
  testsupport::PeerProcess device_;
  int ctlPort_ = 0;
};
TestCa *NetT2ULive::ca_ = nullptr;
testsupport::PeerProcess *NetT2ULive::zeze_ = nullptr;
testsupport::PeerProcess *NetT2ULive::rtsp_ = nullptr;
int NetT2ULive::zezePort_ = 0;
int NetT2ULive::rtspPort_ = 0;

TEST_F(NetT2ULive, PunchedTunnelCarriesHttpAndRtsp) {
  bool firstFree = !listening(8081) && !listening(36802);
  tagSKYHAVENDevNatInfo nat{};
  CNetT2U b;
  ASSERT_EQ(connect(b, NETT2U_MODE_STUN, &nat), 0);
  auto req = sim_.nextRequest();
  ASSERT_EQ(req.size(), 7u);
  EXPECT_EQ(req[1], "/v2/rs");
  EXPECT_EQ(req[2], "TryStun");
  if (firstFree) {
    EXPECT_EQ(nat.dwNatPort[0], 8081);
    EXPECT_EQ(nat.dwNatPort[3], 36802);
  }
  EXPECT_TRUE(listening(nat.dwNatPort[0]));
  EXPECT_TRUE(listening(nat.dwNatPort[3]));
  // zeze_sim's answer is the same through the tunnel as direct.
  std::string direct = httpThrough(zezePort_);
  std::string tunnelled = httpThrough(nat.dwNatPort[0]);
  ASSERT_EQ(tunnelled.substr(0, 11), direct.substr(0, 11));
  EXPECT_EQ(httpThrough(nat.dwNatPort[0]), httpThrough(zezePort_));
  int status = 0;
  std::string out = run({"/usr/bin/ffprobe", "-v", "error", "-rtsp_transport", "tcp",
                         "-show_entries", "stream=codec_name", "-of", "csv=p=0",
                         "rtsp://127.0.0.1:" + std::to_string(nat.dwNatPort[3]) + "/h264"},
                        &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("h264"), std::string::npos) << out;
}

TEST_F(NetT2ULive, KeepAliveCountResetsOnAnAnswerAndDropsAfterFive) {
  tagSKYHAVENDevNatInfo nat{};
  CNetT2U b;
  ASSERT_EQ(connect(b, NETT2U_MODE_STUN, &nat), 0);
  ASSERT_TRUE(Log::get().wait("Receive T2U Keepalive Message OK"));
  EXPECT_EQ(deviceCommand("keepalive off"), "OK");
  ASSERT_TRUE(Log::get().wait("Receive T2U Keepalive ERROR", 3));
  EXPECT_EQ(deviceCommand("keepalive on"), "OK");
  size_t ok = Log::get().count("Receive T2U Keepalive Message OK");
  ASSERT_TRUE(Log::get().wait("Receive T2U Keepalive Message OK", ok + 1));
  EXPECT_EQ(deviceCommand("silent on"), "OK");
  size_t errors = Log::get().count("Receive T2U Keepalive ERROR");
  ASSERT_TRUE(Log::get().wait("Receive T2U Keepalive ERROR", errors + 4));
  EXPECT_EQ(Log::get().count("T2U Keepalive failed"), 0u);
  ASSERT_TRUE(Log::get().wait("T2U Keepalive failed, quiting thread and close session"));
  EXPECT_EQ(Log::get().count("Receive T2U Keepalive ERROR"), errors + 5);
  for (int i = 0; i < 100 && listening(nat.dwNatPort[0]); ++i) std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(listening(nat.dwNatPort[0]));
}

TEST_F(NetT2ULive, RelayModesTable) {
  struct Case {
    int netMode;
    bool direct;
    int result;
    std::vector<std::string> requests;
  } cases[] = {
      {NETT2U_MODE_RELAY, true, 0, {"TryTurn"}},
      {0, false, 0, {"TryStun", "TryTurn"}},
      {NETT2U_MODE_STUN, false, 19, {"TryStun", "TryStun"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.netMode);
    EXPECT_EQ(deviceCommand(c.direct ? "direct on" : "direct off"), "OK");
    tagSKYHAVENDevNatInfo nat{};
    CNetT2U b;
    EXPECT_EQ(connect(b, c.netMode, &nat, c.result ? 4 : 20), c.result);
    for (const auto &name : c.requests) {
      auto req = sim_.nextRequest(5s);
      ASSERT_EQ(req.size(), 7u);
      EXPECT_EQ(req[2], name);
    }
    if (c.result == 0) {
      EXPECT_TRUE(sim_.proc.output().find("RELAY ") != std::string::npos);
      std::string direct = httpThrough(zezePort_);
      EXPECT_EQ(httpThrough(nat.dwNatPort[0]).substr(0, 11), direct.substr(0, 11));
    } else {
      EXPECT_EQ(nat.dwNatPort[0], 0);
    }
  }
}

TEST_F(NetT2ULive, TwentyAttemptsLeaveNothingBehind) {
  // One attempt first, so that lazily made process-wide threads exist.
  {
    tagSKYHAVENDevNatInfo nat{};
    CNetT2U b;
    ASSERT_EQ(connect(b, NETT2U_MODE_STUN, &nat), 0);
  }
  std::this_thread::sleep_for(200ms);
  int fds = countEntries("/proc/self/fd");
  int threads = countEntries("/proc/self/task");
  for (int i = 0; i < 20; ++i) {
    bool fail = i % 2 == 1;
    deviceCommand(fail ? "direct off" : "direct on");
    tagSKYHAVENDevNatInfo nat{};
    CNetT2U b;
    EXPECT_EQ(connect(b, NETT2U_MODE_STUN, &nat, fail ? 2 : 20), fail ? 19 : 0) << i;
  }
  // Detached detect threads and finished punches may take a moment.
  for (int i = 0; i < 100 && countEntries("/proc/self/task") > threads; ++i) {
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(countEntries("/proc/self/fd"), fds);
  EXPECT_EQ(countEntries("/proc/self/task"), threads);
}

}  // namespace
