// A session whose datagrams are lost: two contexts, phone side (mode 0)
// and device side (mode 1), joined by tools/udp_impair.py, which drops one
// chosen datagram of one direction. Whichever of the connect request, its
// answer, the first data or their answers is lost, the session gets going:
// both ways' bytes arrive, on one local connection. A lost close is sent
// again, and a connect the device cannot make fails on the phone at once.
#include "cloud/t2u/t2u_test_support.h"

using namespace t2utest;
using testsupport::PeerProcess;

namespace t2u_early_loss_test {

constexpr size_t kBytes = 64 << 10;  // each way: some 47 messages

std::string pattern(size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + seed * 7 + i / 977) & 0xFF);
  return s;
}

bool sendAll(int fd, const std::string &bytes) {
  size_t off = 0;
  while (off < bytes.size()) {
    ssize_t n = send(fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
    if (n <= 0) return false;
    off += static_cast<size_t>(n);
  }
  return true;
}

struct LossyPair {
  PeerProcess relay;
  int phoneUdp = -1, deviceUdp = -1;
  t2u_context *phone = nullptr, *device = nullptr;
  int localPort = 0;
  // The traversal core's settings unless a test says otherwise.
  unsigned long timeoutMs = 2500, retries = 16, idleS = 100;

  bool start(const std::vector<std::string> &dropOptions, int targetPort) {
    int pa = 0, pb = 0;
    phoneUdp = udpBound(&pa);
    deviceUdp = udpBound(&pb);
    std::vector<std::string> args = {
        "/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/udp_impair.py",
        "--a-peer",         std::to_string(pa),
        "--b-peer",         std::to_string(pb)};
    args.insert(args.end(), dropOptions.begin(), dropOptions.end());
    if (!relay.start(args)) return false;
    int ra = relay.waitPort();
    auto rb = relay.waitLine("PORT2 ");
    if (ra <= 0 || !rb) return false;
    udpConnect(phoneUdp, ra);
    udpConnect(deviceUdp, std::stoi(*rb));
    phone = create_forward(phoneUdp);
    device = create_forward(deviceUdp);
    for (t2u_context *c : {phone, device}) {
      set_context_option(c, T2U_OPT_TIMEOUT_MS, timeoutMs);
      set_context_option(c, T2U_OPT_RETRIES, retries);
      set_context_option(c, T2U_OPT_WINDOW, 64);
      set_context_option(c, T2U_OPT_IDLE_S, idleS);
    }
    if (!add_forward_rule(device, 1, "early", "127.0.0.1", static_cast<unsigned short>(targetPort)))
      return false;
    for (int attempt = 0; attempt < 20; ++attempt) {
      localPort = freeTcpPort();
      if (add_forward_rule(phone, 0, "early", "127.0.0.1", static_cast<unsigned short>(localPort)))
        return true;
    }
    return false;
  }
  long dropped() {
    auto stats = relay.writeInput("stats\n") ? relay.waitLine("OK ") : std::nullopt;
    if (!stats) return -1;
    std::istringstream in(*stats);
    long forwarded = 0, lost = 0;
    in >> forwarded >> lost;
    return lost;
  }
  ~LossyPair() {
    if (phone) delete_forward(phone);
    if (device) delete_forward(device);
    relay.stop();
    if (phoneUdp >= 0) close(phoneUdp);
    if (deviceUdp >= 0) close(deviceUdp);
  }
};

// The device's server greets at once and reads the phone's bytes; the
// phone's client sends at once and reads the greeting: early datagrams of
// both kinds go both ways.
void runWithDrop(const std::string &dropOption, int number) {
  SCOPED_TRACE(dropOption + " " + std::to_string(number));
  ASSERT_EQ(t2u_set_payload_size(1500), 0);
  const std::string up = pattern(kBytes, 1), down = pattern(kBytes, 2);
  int targetPort = 0;
  int listener = tcpListen(&targetPort);
  std::string received;
  std::thread server([&] {
    if (!readable(listener, 30s)) return;
    int fd = accept(listener, nullptr, nullptr);
    if (fd < 0) return;
    sendAll(fd, down);
    received = readN(fd, kBytes, 30s);
    close(fd);
  });
  {
    LossyPair pair;
    bool started = pair.start({dropOption, std::to_string(number)}, targetPort);
    EXPECT_TRUE(started);
    int client = started ? tcpConnect(pair.localPort) : -1;
    EXPECT_GE(client, 0);
    if (client >= 0) {
      EXPECT_TRUE(sendAll(client, up));
      EXPECT_TRUE(readN(client, kBytes, 30s) == down) << "the greeting did not arrive whole";
    }
    server.join();  // within its own bounds
    if (client >= 0) {
      EXPECT_TRUE(received == up) << "the phone's bytes did not arrive whole";
      EXPECT_TRUE(closedByPeer(client, 30s)) << "the server's close did not come through";
      EXPECT_EQ(pair.dropped(), 1);
      // One local connection only: a second one would be the device
      // opening the session twice.
      EXPECT_FALSE(readable(listener, 0ms));
      close(client);
    }
  }
  close(listener);
}

// The first close of one side is lost. Without a second one the other
// side's session, and its application's connection, would stay until the
// idle time-out, here far beyond the wait.
void runWithLostClose(bool deviceCloses) {
  SCOPED_TRACE(deviceCloses ? "the device closes" : "the phone closes");
  int targetPort = 0;
  int listener = tcpListen(&targetPort);
  LossyPair pair;
  pair.idleS = 3600;
  // A close: magic, version 1, type 2.
  ASSERT_TRUE(pair.start({deviceCloses ? "--drop-b-first" : "--drop-a-first", "5432552e00010002@0"},
                         targetPort));
  int client = tcpConnect(pair.localPort);
  ASSERT_GE(client, 0);
  ASSERT_TRUE(readable(listener, 30s));
  int server = accept(listener, nullptr, nullptr);
  ASSERT_GE(server, 0);
  // Both ways carry a little first, so that the session is a connected one.
  ASSERT_TRUE(sendAll(client, "up"));
  EXPECT_EQ(readN(server, 2, 30s), "up");
  ASSERT_TRUE(sendAll(server, "down"));
  EXPECT_EQ(readN(client, 4, 30s), "down");
  int closer = deviceCloses ? server : client;
  int other = deviceCloses ? client : server;
  close(closer);
  EXPECT_TRUE(closedByPeer(other, 30s)) << "the close did not come through";
  EXPECT_EQ(pair.dropped(), 1);
  close(other);
  close(listener);
}

// The device cannot connect to its target: its answer says so, and the
// phone's connection closes at once, not after its retries (here minutes).
// When that answer is lost, the phone's repeated request is answered alike.
void runWithRefusedConnect(const std::vector<std::string> &dropOptions, long lost) {
  SCOPED_TRACE(dropOptions.empty() ? "nothing lost" : dropOptions[0]);
  LossyPair pair;
  pair.timeoutMs = 30000;
  pair.retries = 20;
  ASSERT_TRUE(pair.start(dropOptions, freeTcpPort()));
  int client = tcpConnect(pair.localPort);
  ASSERT_GE(client, 0);
  EXPECT_TRUE(closedByPeer(client, 30s)) << "the refused connect was not answered";
  EXPECT_EQ(pair.dropped(), lost);
  close(client);
}

}  // namespace t2u_early_loss_test

TEST(T2uEarlyLoss, EachOfThePhonesFirstDatagramsLost) {
  for (int n = 1; n <= 10; ++n) t2u_early_loss_test::runWithDrop("--drop-a", n);
}

TEST(T2uEarlyLoss, EachOfTheDevicesFirstDatagramsLost) {
  for (int n = 1; n <= 10; ++n) t2u_early_loss_test::runWithDrop("--drop-b", n);
}

TEST(T2uLateLoss, LostCloseIsSentAgain) {
  for (bool deviceCloses : {true, false}) t2u_early_loss_test::runWithLostClose(deviceCloses);
}

TEST(T2uLateLoss, RefusedConnectFailsThePhonesAtOnce) {
  using Options = std::vector<std::string>;
  // The device's first datagram is its answer to the first request.
  const std::pair<Options, long> cases[] = {{{}, 0}, {{"--drop-b", "1"}, 1}};
  for (const auto &[options, lost] : cases)
    t2u_early_loss_test::runWithRefusedConnect(options, lost);
}
