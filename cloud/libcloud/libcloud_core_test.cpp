// The traversal core: settings, the session slot, the server messages, and
// a context against tools/cloud_sim.py's STUN server with a device socket
// of this test answering the punch.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cloud/libcloud/libcloud.h"
#include "cloud/libcloud/libcloud_internal.h"
#include "cloud/libcloud/libcloud_threads.h"
#include "testsupport/peer_process.h"

namespace {

using namespace std::chrono_literals;

std::mutex g_linesMutex;
std::vector<std::string> g_lines;

void capture(int, const char *line) {
  std::lock_guard<std::mutex> lock(g_linesMutex);
  g_lines.push_back(line);
}

size_t countLines(const std::string &text) {
  std::lock_guard<std::mutex> lock(g_linesMutex);
  size_t n = 0;
  for (const auto &l : g_lines) n += l.find(text) != std::string::npos;
  return n;
}

bool waitLines(const std::string &text, size_t n = 1, std::chrono::seconds limit = 20s) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (countLines(text) >= n) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

class LibcloudCore : public ::testing::Test {
 protected:
  void SetUp() override {
    {
      std::lock_guard<std::mutex> lock(g_linesMutex);
      g_lines.clear();
    }
    Libcloud_SetLogCallBack(capture);
  }
};

TEST_F(LibcloudCore, SettingsTable) {
  struct Case {
    int (*fn)(int);
    int value;
    int result;
  } cases[] = {
      {Libcloud_SetSleepTime, 0, -1},     {Libcloud_SetSleepTime, -5, -1},
      {Libcloud_SetSleepTime, 1, 0},      {Libcloud_SetNATType, 99, 0},
      {Libcloud_SetT2UPayLoad, 1100, 0},  {Libcloud_SetT2UPayLoad, 100, -1},
      {Libcloud_SetT2UPayLoad, 1501, -1}, {Libcloud_SetT2UPayLoad, 1500, 0},
  };
  for (const auto &c : cases) EXPECT_EQ(c.fn(c.value), c.result) << c.value;
  EXPECT_EQ(countLines("Set SleepTime failed,settime is -5"), 1u);
  EXPECT_EQ(Libcloud_GetLogCallBack(9), nullptr);
  EXPECT_EQ(Libcloud_GetLogCallBack(3), &capture);
  EXPECT_EQ(strncmp(Libcloud_GetDefaultRequestUrl(), "https://", 8), 0);
  Libcloud_SetNATType(StunTypeOpen);
  Libcloud_SetT2UPayLoad(1100);
}

TEST_F(LibcloudCore, LogLineForm) {
  LC_LOG(6, "hello %d", 5);
  LC_LOG(9, "too fine");
  std::string big(1100, 'x');
  LC_LOG(3, "%s", big.c_str());
  std::lock_guard<std::mutex> lock(g_linesMutex);
  ASSERT_EQ(g_lines.size(), 1u);
  EXPECT_EQ(g_lines[0].rfind("[libcloud:", 0), 0u);
  EXPECT_NE(g_lines[0].find("] hello 5\n"), std::string::npos);
}

int boundUdpSocket(int *port) {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr *>(&sin), sizeof(sin));
  socklen_t len = sizeof(sin);
  getsockname(fd, reinterpret_cast<sockaddr *>(&sin), &len);
  *port = ntohs(sin.sin_port);
  return fd;
}

TEST_F(LibcloudCore, SessionSlotRules) {
  LibcloudContext *c = Libcloud_CreateCloud();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(countLines("lib Ver 20181101"), 1u);
  int peerPort = 0;
  int peer = boundUdpSocket(&peerPort);
  EXPECT_EQ(Libcloud_AddT2URule(c, "", 0, "x", "127.0.0.1", 0), -3);
  EXPECT_EQ(Libcloud_BeginT2USession(c, "A", "127.0.0.1", 0, "127.0.0.1", peerPort), 0);
  int sock = c->t2uInfo.sock;
  EXPECT_EQ(Libcloud_BeginT2USession(c, "A", "127.0.0.1", 0, "127.0.0.1", peerPort), 0);
  EXPECT_EQ(c->t2uInfo.sock, sock);
  EXPECT_EQ(Libcloud_BeginT2USession(c, "B", "127.0.0.1", 0, "127.0.0.1", peerPort), -1);
  EXPECT_EQ(Libcloud_AddT2URule(c, "A", 0, "svc", "127.0.0.1", 0), 0);
  EXPECT_EQ(Libcloud_AddT2URule(c, "B", 0, "svc", "127.0.0.1", 0), -2);
  EXPECT_EQ(Libcloud_CloseT2USession(c, "B"), -1);
  EXPECT_STREQ(c->t2uInfo.sessionId, "A");
  EXPECT_EQ(Libcloud_CloseT2USession(c, "A"), 0);
  EXPECT_EQ(c->t2uInfo.sock, -1);
  EXPECT_EQ(Libcloud_CloseT2USession(c, "A"), -1);
  EXPECT_EQ(Libcloud_AddT2URule(c, "A", 0, "svc", "127.0.0.1", 0), -2);
  // A session left open is closed by the clean-up.
  EXPECT_EQ(Libcloud_BeginT2USession(c, "C", "127.0.0.1", 0, "127.0.0.1", peerPort), 0);
  EXPECT_EQ(CleanUpCloud(c), 0);
  EXPECT_EQ(c->t2uInfo.sock, -1);
  EXPECT_EQ(c->t2uInfo.context, nullptr);
  EXPECT_EQ(CleanUpCloud(nullptr), 0);
  free(c);
  close(peer);
}

TEST(LibcloudMessages, TryStunElements) {
  struct Case {
    const char *msg;
    int port;
    const char *addr;
    const char *cid;
  } cases[] = {
      {"<t>TryStun</t><sp>1;2345</sp><ci>1.2.3.4</ci><cid>ID</cid><op>o</op>", 2345, "1.2.3.4",
       "ID"},
      {"<t>TryStun</t><sp>2345</sp><ci>1.2.3.4</ci><cid>ID</cid>", 0, "1.2.3.4", "ID"},
      {"<t>TryStun</t><sp>1;2</sp><ci>1.2.3.4</ci>", 2, "1.2.3.4", ""},
  };
  for (const auto &c : cases) {
    libcloud::TryStunMessage m;
    libcloud::parseTryStun(c.msg, &m);
    EXPECT_EQ(m.devicePort, c.port) << c.msg;
    EXPECT_STREQ(m.deviceAddr, c.addr);
    EXPECT_STREQ(m.callId, c.cid);
  }
  // Every element stays within its field.
  std::string longId = "<cid>" + std::string(500, 'A');
  libcloud::TryStunMessage m;
  libcloud::parseTryStun(longId.c_str(), &m);
  EXPECT_EQ(strlen(m.callId), 63u);
}

TEST(LibcloudMessages, TryDetectCapsAndMemory) {
  libcloud::TryDetectMessage m;
  libcloud::parseTryDetect(
      "<t>TryDetect</t><sp>0</sp><dp>9</dp><pl>100</pl><pn>3</pn><pt>10</pt><si>0.0.0.0</si>"
      "<di>127.0.0.1</di>",
      &m);
  EXPECT_TRUE(libcloud::detectAllowed(m));
  libcloud::parseTryDetect("<t>TryDetect</t><pn>4</pn>", &m);
  EXPECT_EQ(m.count, 4);
  EXPECT_EQ(m.length, 100);
  EXPECT_STREQ(m.dstAddr, "127.0.0.1");
  struct Case {
    const char *msg;
    bool allowed;
  } cases[] = {{"<pn>100</pn>", true},   {"<pn>101</pn>", false}, {"<pl>1400</pl>", true},
               {"<pl>1401</pl>", false}, {"<pt>0</pt>", false},   {"<pt>1</pt>", true}};
  for (const auto &c : cases) {
    libcloud::TryDetectMessage x = m;
    libcloud::parseTryDetect(c.msg, &x);
    EXPECT_EQ(libcloud::detectAllowed(x), c.allowed) << c.msg;
  }
}

TEST(LibcloudMessages, DetectBurstBytes) {
  int port = 0;
  int rx = boundUdpSocket(&port);
  ASSERT_EQ(Libcloud_StartUdpForward("0.0.0.0", 0, "127.0.0.1", port, 100, 3, 10), 0);
  for (int i = 0; i < 3; ++i) {
    pollfd p{rx, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 5000), 1);
    char buf[2048];
    ssize_t n = recv(rx, buf, sizeof(buf), 0);
    ASSERT_EQ(n, 100);
    std::string expect = std::to_string(i) + ",100,";
    for (size_t k = 0; expect.size() < 100; ++k) expect += static_cast<char>('0' + k % 10);
    EXPECT_EQ(std::string(buf, 100), expect);
  }
  close(rx);
  EXPECT_EQ(Libcloud_StartUdpForward("0.0.0.0", 0, "127.0.0.1", port, 100, 101, 10), -1);
}

// A context against the STUN server; the test plays the device.
class LibcloudLive : public LibcloudCore {
 protected:
  void SetUp() override {
    LibcloudCore::SetUp();
    libcloud::timing().punchWaitMs = 50;
    libcloud::timing().punchHandoverMs = 300;
    libcloud::timing().stunFastMs = 100;
    ASSERT_TRUE(
        sim_.start({std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py", "--port", "0"}));
    port_ = sim_.waitPort();
    ASSERT_GT(port_, 0);
    server_ = "127.0.0.1:" + std::to_string(port_);
    ctx_ = Libcloud_CreateCloud();
    snprintf(ctx_->stunVersion, sizeof(ctx_->stunVersion), "1.0");
    Libcloud_SetSleepTime(1);
    Libcloud_SetStunInfoCallBack(ctx_, this, &LibcloudLive::info);
    Libcloud_SetStunOpenedCallBack(ctx_, this, &LibcloudLive::opened);
  }
  void TearDown() override {
    CleanUpCloud(ctx_);
    free(ctx_);
    libcloud::timing() = libcloud::Timing{};
  }
  // The keep-alive thread's findings as it reports them (it rewrites the
  // context's fields while it runs).
  static int info(void *self, LibcloudContext *c) {
    auto *t = static_cast<LibcloudLive *>(self);
    std::lock_guard<std::mutex> lock(g_linesMutex);
    t->publicAddr_ = c->publicAddr;
    t->probedPort_ = c->probedPort;
    t->probedPort2_ = c->probedPort2;
    return 0;
  }
  static int opened(void *self, const char *id, const char *local, int localPort, const char *, int,
                    const char *) {
    auto *t = static_cast<LibcloudLive *>(self);
    std::lock_guard<std::mutex> lock(g_linesMutex);
    t->reports_.push_back(std::string(id) + (local ? " ok " + std::to_string(localPort) : " fail"));
    return 0;
  }
  bool mapped() {
    for (int i = 0; i < 200; ++i) {
      {
        std::lock_guard<std::mutex> lock(g_linesMutex);
        if (probedPort_ != 0 && probedPort2_ != 0) return true;
      }
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
  void send(const std::string &cmd) {
    ASSERT_TRUE(sim_.writeInput(cmd + "\n"));
    ASSERT_TRUE(sim_.waitLine("SENT"));
  }
  size_t reports() {
    std::lock_guard<std::mutex> lock(g_linesMutex);
    return reports_.size();
  }
  std::string report(size_t i) {
    std::lock_guard<std::mutex> lock(g_linesMutex);
    return reports_.at(i);
  }
  bool waitReports(size_t n) {
    for (int i = 0; i < 500 && reports() < n; ++i) std::this_thread::sleep_for(20ms);
    return reports() >= n;
  }

  testsupport::PeerProcess sim_;
  int port_ = 0;
  std::string server_;
  LibcloudContext *ctx_ = nullptr;
  std::vector<std::string> reports_;
  std::string publicAddr_;  // as info() last saw them, under g_linesMutex
  int probedPort_ = 0;
  int probedPort2_ = 0;
};

std::string tryStun(int port, const char *cid) {
  return "send <root><t>TryStun</t><sp>0;" + std::to_string(port) + "</sp><ci>127.0.0.1</ci><cid>" +
         cid + "</cid><op>op1</op></root>";
}

TEST_F(LibcloudLive, MappingsThenPunchToAnsweringDevice) {
  ASSERT_EQ(Libcloud_StartCloud(ctx_, server_.c_str(), 0), 0);
  ASSERT_TRUE(mapped());
  {
    std::lock_guard<std::mutex> lock(g_linesMutex);
    EXPECT_EQ(publicAddr_, "127.0.0.1");
    EXPECT_GE(probedPort_, libcloud::kUdpPortFirst);
    EXPECT_LE(probedPort_, libcloud::kUdpPortLast);
    EXPECT_GE(probedPort2_, probedPort_ + 2);
  }
  int devPort = 0;
  int dev = boundUdpSocket(&devPort);
  // Not from the STUN server: ignored.
  send("spoof " + tryStun(devPort, "CALL1").substr(5));
  ASSERT_TRUE(waitLines("not the STUN server"));
  send(tryStun(devPort, "CALL1"));
  char buf[512];
  sockaddr_in from{};
  socklen_t len = sizeof(from);
  pollfd p{dev, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 5000), 1);
  ssize_t n = recvfrom(dev, buf, sizeof(buf) - 1, 0, reinterpret_cast<sockaddr *>(&from), &len);
  ASSERT_GT(n, 0);
  buf[n] = 0;
  EXPECT_STREQ(buf, "<root><PeerID>CALL1</PeerID><PeerIP></PeerIP><PeerPort>0</PeerPort></root>");
  std::string answer = "<root><PeerID>CALL1</PeerID><PeerIP>127.0.0.1</PeerIP><PeerPort>" +
                       std::to_string(ntohs(from.sin_port)) + "</PeerPort></root>";
  sendto(dev, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr *>(&from), len);
  ASSERT_TRUE(waitReports(1));
  EXPECT_EQ(report(0), "CALL1 ok " + std::to_string(ntohs(from.sin_port)));
  // The same request again is ignored.
  send(tryStun(devPort, "CALL1"));
  ASSERT_TRUE(waitLines("ClientID is null or same UDP "));
  close(dev);
}

TEST_F(LibcloudLive, SilentDeviceAndWrongPeerFailAfterTheTries) {
  ASSERT_EQ(Libcloud_StartCloud(ctx_, server_.c_str(), 0), 0);
  ASSERT_TRUE(mapped());
  int devPort = 0;
  int dev = boundUdpSocket(&devPort);
  send(tryStun(devPort, "SILENT"));
  ASSERT_TRUE(waitReports(1));
  EXPECT_EQ(report(0), "SILENT fail");
  EXPECT_EQ(countLines("Nat Tunnel Connected Require Time Out"), 1u);
  // 1 probe, then a burst of 3 at the first idle wait.
  int probes = 0;
  char buf[512];
  while (recv(dev, buf, sizeof(buf), MSG_DONTWAIT) > 0) ++probes;
  EXPECT_EQ(probes, 4);
  // A device answering with another PeerID.
  std::atomic<bool> stop{false};
  int dev2Port = 0;
  int dev2 = boundUdpSocket(&dev2Port);
  std::thread wrong([&] {
    while (!stop) {
      pollfd p{dev2, POLLIN, 0};
      if (poll(&p, 1, 50) != 1) continue;
      sockaddr_in from{};
      socklen_t len = sizeof(from);
      if (recvfrom(dev2, buf, sizeof(buf), 0, reinterpret_cast<sockaddr *>(&from), &len) <= 0)
        continue;
      const char *a = "<root><PeerID>OTHER</PeerID><PeerIP></PeerIP><PeerPort>0</PeerPort></root>";
      sendto(dev2, a, strlen(a), 0, reinterpret_cast<sockaddr *>(&from), len);
    }
  });
  send(tryStun(dev2Port, "WRONG"));
  EXPECT_TRUE(waitReports(2));
  stop = true;
  wrong.join();
  EXPECT_EQ(report(1), "WRONG fail");
  EXPECT_EQ(countLines("Nat Tunnel Connected Fail,Session ID:WRONG is Unexpected"), 1u);
  close(dev);
  close(dev2);
}

TEST_F(LibcloudLive, TryStunDuringPunchIsReportedFailedAndMayComeAgain) {
  libcloud::timing().punchWaitMs = 100;
  ASSERT_EQ(Libcloud_StartCloud(ctx_, server_.c_str(), 0), 0);
  ASSERT_TRUE(mapped());
  int devPort = 0;
  int dev = boundUdpSocket(&devPort);
  send(tryStun(devPort, "FIRST"));
  send(tryStun(devPort, "SECOND"));
  ASSERT_TRUE(waitReports(2));
  EXPECT_EQ(report(0), "SECOND fail");
  EXPECT_EQ(report(1), "FIRST fail");
  // Not recorded as the last accepted: the same request punches now.
  send(tryStun(devPort, "SECOND"));
  ASSERT_TRUE(waitReports(3));
  EXPECT_EQ(report(2), "SECOND fail");
  EXPECT_EQ(countLines("ConnectToTunnelPeerThread started"), 2u);
  close(dev);
}

TEST_F(LibcloudLive, CleanUpEndsEveryThreadWithinAWait) {
  ASSERT_EQ(Libcloud_StartCloud(ctx_, server_.c_str(), 0), 0);
  ASSERT_TRUE(mapped());
  int devPort = 0;
  int dev = boundUdpSocket(&devPort);
  send(tryStun(devPort, "QUIT"));
  ASSERT_TRUE(waitLines("ConnectToTunnelPeerThread started"));
  EXPECT_EQ(CleanUpCloud(ctx_), 0);
  EXPECT_EQ(ctx_->keepAliveRunning, 0);
  EXPECT_EQ(ctx_->punchingRunning, 0);
  EXPECT_EQ(countLines("StunKeepalive Quit"), 1u);
  close(dev);
}

}  // namespace
