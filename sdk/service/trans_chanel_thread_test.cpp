// The transparent-channel receiver on its fixed port range, fed by socat
// from matching and foreign sender addresses and ports. The registry is
// filled by the test, as channel opening would.
#include "sdk/service/trans_chanel_thread.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

using namespace ns_RirIRE;
using namespace std::chrono_literals;

namespace {

struct Delivery {
  void *handle;
  int32_t id;
  std::string data;
  int64_t length;
  void *userData;
  bool zeroAfter;
};

std::mutex g_transMutex;
std::condition_variable g_cv;
std::vector<Delivery> g_got;

void OnData(void *handle, int32_t id, char *data, int64_t length, void *userData) {
  std::lock_guard<std::mutex> lock(g_transMutex);
  g_got.push_back({handle, id, std::string(data, static_cast<size_t>(length)), length, userData,
                   data[length] == 0});
  g_cv.notify_all();
}

// A UDP socket bound to `port` on all addresses, or -1 when it is taken.
int holdPort(int port) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_ANY);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Sends `text` as one datagram from `from` ("address:port") with socat. The
// senders' ports lie below the ephemeral range, where no other process's
// socket can be holding them.
void Send(const std::string &text, const std::string &from, int port) {
  const std::string cmd = "printf '%s' '" + text +
                          "' | socat -u - UDP4-DATAGRAM:127.0.0.1:" + std::to_string(port) +
                          ",bind=" + from;
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

class TransChanelReceiver : public ::testing::Test {
 protected:
  // The deliveries are file-wide: each test starts from none.
  void SetUp() override {
    std::lock_guard<std::mutex> guard(g_transMutex);
    g_got.clear();
  }
  void TearDown() override {
    receiver.Stop();
    for (CNetTransChanel *c : chanels) delete c;
  }
  void add(int32_t id, const std::string &ip, int port, fTransChanelCallBack cb, void *ud) {
    auto *c = new CNetTransChanel(reinterpret_cast<void *>(0x1000 + id), id, ip, port, cb, ud);
    chanels.push_back(c);
    CWriteLockGuard guard(lock);
    registry[c] = c;
  }
  // Starts the receiver with 57000 and 57001 taken (by the test, or by
  // whoever holds them already); the port it bound. Other processes' sockets
  // take ephemeral ports in this range for a moment, so which free port comes
  // first cannot be foretold; `skipped` gets the ports held here.
  int start(std::vector<int> *skipped = nullptr) {
    const int held[2] = {holdPort(57000), holdPort(57001)};
    for (int i = 0; i < 2; ++i) {
      if (held[i] >= 0 && skipped != nullptr) skipped->push_back(57000 + i);
    }
    EXPECT_EQ(receiver.Start(true), 0);
    int port = 0;
    while (port == 0 && receiver.IsRunning()) {
      port = CNetTransChanelRevThread::GetTransChanelPort();
      if (port == 0) std::this_thread::yield();
    }
    for (int fd : held) {
      if (fd >= 0) close(fd);
    }
    return port;
  }

  JRWLock lock;
  TransChanelRegistry registry;
  std::vector<CNetTransChanel *> chanels;
  CNetTransChanelRevThread receiver{lock, registry};
};

TEST_F(TransChanelReceiver, TakesTheFirstFreePortAndFeedsEveryMatchingChanel) {
  int a = 0, b = 0, c = 0;
  add(1, "127.0.0.1", 31000, &OnData, &a);
  add(2, "127.0.0.1", 31000, &OnData, &b);
  add(3, "127.0.0.1", 31001, &OnData, &c);
  add(4, "127.0.0.2", 31000, &OnData, nullptr);
  add(5, "127.0.0.1", 31000, nullptr, nullptr);  // no callback: skipped
  std::vector<int> skipped;
  const int port = start(&skipped);
  ASSERT_GE(port, 57000);
  for (int taken : skipped) ASSERT_NE(port, taken);

  Send("0123456789", "127.0.0.1:31000", port);
  // Another port, another address: no channel has them.
  Send("foreign-port", "127.0.0.1:31002", port);
  Send("foreign-addr", "127.0.0.3:31000", port);
  // The last datagram: once it is in, the two before it have been handled.
  Send("last", "127.0.0.1:31001", port);
  std::unique_lock<std::mutex> hold(g_transMutex);
  ASSERT_TRUE(g_cv.wait_for(hold, 30s, [] { return g_got.size() >= 3; }));
  ASSERT_EQ(g_got.size(), 3u);
  std::vector<int32_t> ids;
  for (int i = 0; i < 2; ++i) {
    const Delivery &d = g_got[i];
    ids.push_back(d.id);
    EXPECT_EQ(d.data, "0123456789");
    EXPECT_EQ(d.length, 10);
    EXPECT_TRUE(d.zeroAfter);
    EXPECT_EQ(d.handle, reinterpret_cast<void *>(0x1000 + d.id));
    EXPECT_EQ(d.userData, d.id == 1 ? static_cast<void *>(&a) : static_cast<void *>(&b));
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{chanels[0] < chanels[1] ? 1 : 2,
                                       chanels[0] < chanels[1] ? 2 : 1}));
  EXPECT_EQ(g_got[2].id, 3);
  EXPECT_EQ(g_got[2].data, "last");
  EXPECT_EQ(g_got[2].userData, &c);
}

TEST_F(TransChanelReceiver, ASocketNumberedAbove1023StillReceives) {
  // Every lower descriptor taken: the receiver's socket gets 1024 or more.
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  const rlimit before = limit;
  if (limit.rlim_cur < 1100) {
    ASSERT_GE(limit.rlim_max, 1100u);
    limit.rlim_cur = 1100;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  }
  std::vector<int> filler;
  for (int fd = open("/dev/null", O_RDONLY); fd >= 0; fd = open("/dev/null", O_RDONLY)) {
    filler.push_back(fd);
    if (fd >= 1023) break;
  }
  int d = 0;
  add(7, "127.0.0.1", 31003, &OnData, &d);
  const int port = start();
  for (int fd : filler) close(fd);
  // The descriptor limit is process-wide: later tests get the one they had.
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);
  ASSERT_NE(port, 0);
  Send("high", "127.0.0.1:31003", port);
  std::unique_lock<std::mutex> hold(g_transMutex);
  ASSERT_TRUE(g_cv.wait_for(hold, 30s, [] { return !g_got.empty(); }));
  EXPECT_EQ(g_got[0].id, 7);
  EXPECT_EQ(g_got[0].data, "high");
}

}  // namespace
