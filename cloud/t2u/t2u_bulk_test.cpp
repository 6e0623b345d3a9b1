// Two tunnel contexts, phone side (mode 0) and device side (mode 1), joined
// through tools/udp_impair.py: 50 MB byte-exact through loss, reordering
// and duplicates, with unequal windows and a reader that stalls; and an
// RTSP session played through them with ffmpeg.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "cloud/t2u/t2u_test_support.h"

using namespace t2utest;
using testsupport::PeerProcess;

namespace {

constexpr size_t kTotal = 50u << 20;

// The byte stream both ends compute: the eight bytes of each step of the
// generator in turn, whatever the lengths the stream is cut into (a step a
// byte made the two ends' generators a good part of a test's time).
struct Stream {
  uint64_t state = 0x9E3779B97F4A7C15ull;
  uint8_t word[8] = {};
  size_t used = sizeof(word);  // bytes of `word` handed out
  void step() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    std::memcpy(word, &state, sizeof(word));
    used = 0;
  }
  void fill(uint8_t *p, size_t n) {
    while (n > 0) {
      if (used == sizeof(word)) step();
      const size_t take = std::min(n, sizeof(word) - used);
      std::memcpy(p, word + used, take);
      used += take;
      p += take;
      n -= take;
    }
  }
};

struct Tunnel {
  PeerProcess relay;
  int phoneUdp = -1, deviceUdp = -1;
  t2u_context *phone = nullptr;
  t2u_context *device = nullptr;
  int localPort = 0;  // the phone side's listener

  bool start(const std::vector<std::string> &impair, unsigned long phoneWindow,
             unsigned long deviceWindow, const char *service, int targetPort) {
    int pa = 0, pb = 0;
    phoneUdp = udpBound(&pa);
    deviceUdp = udpBound(&pb);
    std::vector<std::string> argv = {
        "/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/udp_impair.py",
        "--a-peer",         std::to_string(pa),
        "--b-peer",         std::to_string(pb)};
    argv.insert(argv.end(), impair.begin(), impair.end());
    if (!relay.start(argv)) return false;
    int ra = relay.waitPort();
    auto rb = relay.waitLine("PORT2 ");
    if (ra <= 0 || !rb) return false;
    udpConnect(phoneUdp, ra);
    udpConnect(deviceUdp, std::stoi(*rb));
    phone = create_forward(phoneUdp);
    device = create_forward(deviceUdp);
    for (auto [c, w] : {std::pair{phone, phoneWindow}, std::pair{device, deviceWindow}}) {
      // Short retransmit interval: 5 % loss makes the transfer wait on
      // the timer; the window still leaves room for the reader's stalls.
      set_context_option(c, T2U_OPT_TIMEOUT_MS, 30);
      set_context_option(c, T2U_OPT_WINDOW, w);
    }
    if (!add_forward_rule(device, 1, service, "127.0.0.1", static_cast<unsigned short>(targetPort)))
      return false;
    for (int attempt = 0; attempt < 20; ++attempt) {
      localPort = freeTcpPort();
      if (add_forward_rule(phone, 0, service, "127.0.0.1", static_cast<unsigned short>(localPort)))
        return true;
    }
    return false;
  }
  ~Tunnel() {
    if (phone) delete_forward(phone);
    if (device) delete_forward(device);
    relay.stop();
    if (phoneUdp >= 0) close(phoneUdp);
    if (deviceUdp >= 0) close(deviceUdp);
  }
};

}  // namespace

struct BulkCase {
  unsigned long phoneWindow, deviceWindow;
  bool stall;
};

// 50 MB one way through the lossy, reordering, duplicating relay. Each case is
// a test of its own: under the sanitizers one takes the better part of the
// per-test time limit on a small machine.
static void RunBulk(const BulkCase &k) {
  LogCapture &log = LogCapture::instance();
  log.install();
  {
    log.clear();
    int targetPort = 0;
    int listener = tcpListen(&targetPort);
    Tunnel t;
    ASSERT_TRUE(t.start({"--loss", "5", "--reorder", "5", "--dup", "2", "--seed", "7"},
                        k.phoneWindow, k.deviceWindow, "bulk", targetPort));
    std::atomic<size_t> good{0};
    std::atomic<bool> mismatch{false};
    std::atomic<bool> neverShort{false};
    std::thread reader([&] {
      int fd = accept(listener, nullptr, nullptr);
      if (fd < 0) return;
      int small = 65536;
      setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
      Stream expect;
      std::vector<uint8_t> buf(1 << 16), want(1 << 16);
      size_t got = 0, nextStall = 8u << 20, shortSeen = 0;
      while (got < kTotal && readable(fd, 60s)) {
        ssize_t n = recv(fd, buf.data(), buf.size(), 0);
        if (n <= 0) break;
        expect.fill(want.data(), static_cast<size_t>(n));
        if (memcmp(buf.data(), want.data(), static_cast<size_t>(n)) != 0) mismatch = true;
        got += static_cast<size_t>(n);
        good = got;
        if (k.stall && got >= nextStall) {
          // The application stops reading until the tunnel's writes to it
          // come up short. A write that came up short since the last stall
          // counts: its tail waits for this reader, so no further one can
          // come while it stalls. Through the lossy relay on a busy two-core
          // machine the kernel's buffers can take well over 20 s to fill.
          if (!log.waitFor("Application performance issue", shortSeen + 1, 180s)) neverShort = true;
          shortSeen = log.count("Application performance issue");
          nextStall += 8u << 20;
        }
      }
      close(fd);
    });
    int client = tcpConnect(t.localPort);
    ASSERT_GE(client, 0);
    Stream source;
    std::vector<uint8_t> chunk(1 << 16);
    size_t sent = 0;
    bool sendFailed = false;
    while (sent < kTotal) {
      size_t n = std::min(chunk.size(), kTotal - sent);
      source.fill(chunk.data(), n);
      size_t off = 0;
      while (off < n) {
        ssize_t w = send(client, chunk.data() + off, n - off, MSG_NOSIGNAL);
        if (w <= 0) {
          sendFailed = true;
          break;
        }
        off += static_cast<size_t>(w);
      }
      if (sendFailed) break;
      sent += n;
    }
    EXPECT_FALSE(sendFailed);
    shutdown(client, SHUT_WR);
    reader.join();
    EXPECT_EQ(good.load(), kTotal);
    EXPECT_FALSE(mismatch.load());
    EXPECT_FALSE(neverShort.load()) << "a stalled reader made no write come up short";
    auto stats = t.relay.writeInput("stats\n") ? t.relay.waitLine("OK ") : std::nullopt;
    ASSERT_TRUE(stats);
    std::istringstream in(*stats);
    long forwarded = 0, dropped = 0, duplicated = 0, reordered = 0;
    in >> forwarded >> dropped >> duplicated >> reordered;
    EXPECT_GT(dropped, 0);
    EXPECT_GT(duplicated, 0);
    EXPECT_GT(reordered, 0);
    EXPECT_GT(get_context_stat(t.device, T2U_STAT_RETRANS_REQUESTS), 0);
    close(client);
    close(listener);
  }
}

TEST(T2uBulk, FiftyMegabytesByteExactWithEqualWindows) { RunBulk({16, 16, false}); }

TEST(T2uBulk, FiftyMegabytesByteExactWithPhone64AgainstDevice16AndAStallingReader) {
  RunBulk({64, 16, true});
}

TEST(T2uBulk, RtspSessionPlaysThroughTheTunnel) {
  PeerProcess server;
  ASSERT_TRUE(
      server.start({"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py"}));
  int rtspPort = server.waitPort();
  ASSERT_GT(rtspPort, 0);
  Tunnel t;
  ASSERT_TRUE(t.start({"--loss", "5", "--reorder", "5", "--dup", "2", "--seed", "3"}, 64, 16,
                      "rtsp", rtspPort));
  std::string url = "rtsp://127.0.0.1:" + std::to_string(t.localPort) + "/h264";
  std::string out;
  int status =
      testsupport::runToEnd({"/usr/bin/ffmpeg", "-nostdin", "-loglevel", "error", "-rtsp_transport",
                             "tcp", "-i", url, "-frames:v", "100", "-f", "null", "-"},
                            120s, &out);
  EXPECT_EQ(status, 0) << out;
  EXPECT_GT(get_context_stat(t.phone, T2U_STAT_BYTES), 0);
}
