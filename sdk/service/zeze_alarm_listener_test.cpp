// The ZEZE alarm listener against real senders: tools/zeze_alarm_sender.py
// (awkward segmentations and lengths) and curl. These tests bind the fixed
// port range and share a resource lock.
#include "sdk/service/zeze_alarm_listener.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/base/thread_pool.h"
#include "testsupport/loopback_client.h"
#include "testsupport/peer_process.h"

using namespace ns_RirIRE;
using namespace std::chrono_literals;

namespace {

std::mutex g_mutex;
std::condition_variable g_cv;
std::vector<std::pair<std::string, std::string>> g_requests;  // peer, text

void Record(const std::string &peer, int port, char *text) {
  EXPECT_EQ(port, 0);
  std::lock_guard<std::mutex> lock(g_mutex);
  g_requests.emplace_back(peer, text);
  g_cv.notify_all();
}

// The next request the handler got (waits generously; a missing one fails).
bool NextRequest(std::string *text, std::string *peer = nullptr) {
  std::unique_lock<std::mutex> lock(g_mutex);
  if (!g_cv.wait_for(lock, 60s, [] { return !g_requests.empty(); })) return false;
  if (peer != nullptr) *peer = g_requests.front().first;
  *text = g_requests.front().second;
  g_requests.erase(g_requests.begin());
  return true;
}

// Binds port on all addresses; the socket, or -1 when someone holds it.
int Hold(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_ANY);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void RaiseDescriptorLimit() {
  rlimit lim{};
  getrlimit(RLIMIT_NOFILE, &lim);
  lim.rlim_cur = lim.rlim_max;
  setrlimit(RLIMIT_NOFILE, &lim);
}

class ZezeAlarmListener : public ::testing::Test {
 protected:
  void SetUp() override {
    pool_ = sdk_threadpool_create(20, 1000);
    ASSERT_NE(pool_, nullptr);
    SetSdkWorkerPool(pool_);
    CAlarmServerThreadZEZE_Old::setAlarmMsgCallBack(&Record);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_requests.clear();
  }
  void TearDown() override {
    EXPECT_TRUE(CAlarmServerThreadZEZE_Old::ReleaseInstance());
    CAlarmServerThreadZEZE_Old::setReadDeadlineMs(kZezeAlarmReadDeadlineMs);
    CAlarmServerThreadZEZE_Old::setHeaderDeadlineMs(kZezeAlarmHeaderDeadlineMs);
    SetSdkWorkerPool(nullptr);
    sdk_threadpool_destroy(pool_, kThreadPoolGraceful);
    for (int fd : held_) close(fd);
  }
  // What the sender printed after "RESULT ".
  std::string Send(const std::string &kase) {
    std::string out;
    const int port = static_cast<int>(CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort());
    const int status = testsupport::runToEnd(
        {"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/zeze_alarm_sender.py",
         "--port", std::to_string(port), "--case", kase},
        120s, &out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << kase << ": " << out;
    const size_t at = out.find("RESULT ");
    return at == std::string::npos ? out
                                   : out.substr(at + 7, out.find_first_of("\n ", at + 7) - at - 7);
  }

  sdk_threadpool_t *pool_ = nullptr;
  std::vector<int> held_;
};

// The body the sender posts (tools/zeze_alarm_sender.py, body_json).
const std::string kBody =
    "{\"Reference\":\"sender-ref\",\"AlarmInfo\":{\"AlarmType\":\"MotionAlarmOn\","
    "\"AlarmSrcType\":9,\"AlarmSrcID\":1203,\"AlarmSrcName\":\"Front door\","
    "\"TimeStamp\":1700000000,\"Detail\":{\"Zone\":2}},\"Tail\":\"end\"}";

bool EndsWith(const std::string &s, const std::string &tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

TEST(ZezeAlarmListenerPort, IsFirstOfRangeBeforeAnyBind) {
  EXPECT_EQ(CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort(), 55000u);
}

TEST_F(ZezeAlarmListener, TakenPortsAreSkipped) {
  // 55000 and 55001 are held here (or by someone else: taken either way).
  std::vector<int> mine;
  for (int port : {55000, 55001}) {
    const int fd = Hold(port);
    if (fd >= 0) {
      held_.push_back(fd);
      mine.push_back(port);
    }
  }
  // Other processes' outgoing connections take ephemeral ports in this range
  // for a moment, so the exact port cannot be foretold: only that the held
  // ones are skipped.
  ASSERT_NE(CAlarmServerThreadZEZE_Old::GetInstance(), nullptr);
  const int expected = static_cast<int>(CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort());
  EXPECT_EQ(std::count(mine.begin(), mine.end(), expected), 0);
  EXPECT_GE(expected, 55000);
  EXPECT_LE(expected, 55998);
  // Release wakes the thread and closes the socket: the port binds again.
  EXPECT_TRUE(CAlarmServerThreadZEZE_Old::ReleaseInstance());
  const int again = Hold(expected);
  EXPECT_GE(again, 0);
  if (again >= 0) close(again);
}

TEST_F(ZezeAlarmListener, AllPortsTakenGivesNullAndALaterCallRetries) {
  RaiseDescriptorLimit();
  // A port another process held for a moment during a sweep is free again
  // later: sweep until the listener finds none (its own port is released
  // and taken by the next sweep).
  bool none_free = false;
  for (int round = 0; round < 50 && !none_free; ++round) {
    for (int port = 55000; port <= 55998; ++port) {
      const int fd = Hold(port);
      if (fd >= 0) held_.push_back(fd);
    }
    if (CAlarmServerThreadZEZE_Old::GetInstance() == nullptr) {
      none_free = true;
    } else {
      ASSERT_TRUE(CAlarmServerThreadZEZE_Old::ReleaseInstance());
    }
  }
  ASSERT_TRUE(none_free);
  ASSERT_FALSE(held_.empty());
  // Free the lowest port held: the listener scans upwards, so it binds that
  // one or a lower one another process just let go of.
  std::sort(held_.begin(), held_.end(), [](int a, int b) {
    sockaddr_in x{}, y{};
    socklen_t lx = sizeof(x), ly = sizeof(y);
    getsockname(a, reinterpret_cast<sockaddr *>(&x), &lx);
    getsockname(b, reinterpret_cast<sockaddr *>(&y), &ly);
    return ntohs(x.sin_port) < ntohs(y.sin_port);
  });
  const int freed = held_.front();
  sockaddr_in addr{};
  socklen_t len = sizeof(addr);
  getsockname(freed, reinterpret_cast<sockaddr *>(&addr), &len);
  close(freed);
  held_.erase(held_.begin());
  ASSERT_NE(CAlarmServerThreadZEZE_Old::GetInstance(), nullptr);
  const uint32_t port = CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort();
  EXPECT_GE(port, 55000u);
  EXPECT_LE(port, static_cast<uint32_t>(ntohs(addr.sin_port)));
}

// No descriptors left for the wake-up pipe: no listener is kept, and once
// descriptors are free again the next call makes one.
TEST_F(ZezeAlarmListener, PipeFailureGivesNullAndALaterCallRetries) {
  // One listener made and released first: the sanitizer's type checks then
  // know the class and need no descriptors of their own in the tight part.
  ASSERT_NE(CAlarmServerThreadZEZE_Old::GetInstance(), nullptr);
  ASSERT_TRUE(CAlarmServerThreadZEZE_Old::ReleaseInstance());
  rlimit saved{};
  getrlimit(RLIMIT_NOFILE, &saved);
  // Fill every hole up to the highest open descriptor, so that the next
  // descriptor handed out is `top`.
  int highest = -1;
  if (DIR *d = opendir("/proc/self/fd")) {
    while (dirent *e = readdir(d)) {
      if (e->d_name[0] != '.') highest = std::max(highest, atoi(e->d_name));
    }
    closedir(d);
  }
  std::vector<int> fillers;
  int top = -1;
  for (;;) {
    const int fd = open("/dev/null", O_RDONLY);
    ASSERT_GE(fd, 0);
    if (fd > highest) {
      top = fd;
      close(fd);
      break;
    }
    fillers.push_back(fd);
  }
  rlimit tight = saved;
  // Room for the socket and one more descriptor: not for a pipe's two.
  tight.rlim_cur = static_cast<rlim_t>(top + 2);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  CAlarmServerThreadZEZE_Old *listener = CAlarmServerThreadZEZE_Old::GetInstance();
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_EQ(listener, nullptr);
  for (int fd : fillers) close(fd);
  ASSERT_NE(CAlarmServerThreadZEZE_Old::GetInstance(), nullptr);
  EXPECT_EQ(Send("whole"), "closed");
  std::string text;
  ASSERT_TRUE(NextRequest(&text));
  EXPECT_TRUE(EndsWith(text, kBody));
}

struct SenderCase {
  const char *name;
  const char *outcome;     // the sender's view of the end
  const char *expectTail;  // what the handled text ends with ("" : see test)
};

void PrintTo(const SenderCase &c, std::ostream *os) { *os << c.name; }

class ZezeAlarmSenders : public ZezeAlarmListener,
                         public ::testing::WithParamInterface<SenderCase> {};

// Every request is handed on whole, and the listener closes the connection
// itself without an answer once Content-Length bytes of body are in, even
// when a segment ends in "}" mid-body.
TEST_P(ZezeAlarmSenders, RequestIsHandedOnWhole) {
  ASSERT_NE(CAlarmServerThreadZEZE_Old::GetInstance(), nullptr);
  const SenderCase c = GetParam();
  EXPECT_EQ(Send(c.name), c.outcome) << c.name;
  std::string text, peer;
  ASSERT_TRUE(NextRequest(&text, &peer)) << c.name;
  EXPECT_EQ(peer, "127.0.0.1");
  EXPECT_EQ(text.rfind("POST /ZEZE/V1.0/System/Event/Notification/Alarm HTTP/1.1\r\n", 0), 0u);
  EXPECT_TRUE(EndsWith(text, c.expectTail))
      << c.name << ": ..." << text.substr(text.size() > 80 ? text.size() - 80 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZezeAlarmSenders,
    ::testing::Values(
        SenderCase{"whole", "closed", kBody.c_str()}, SenderCase{"split", "closed", kBody.c_str()},
        SenderCase{"brace", "closed", kBody.c_str()}, SenderCase{"crlf", "closed", ""},
        // Without a usable length the read runs to the peer's close.
        SenderCase{"negative", "closed", "}\r\nTAIL"}, SenderCase{"none", "closed", "}\r\nTAIL"}),
    [](const ::testing::TestParamInfo<SenderCase> &info) { return std::string(info.param.name); });

// A request without a length that runs past the buffer is cut at it.
TEST_F(ZezeAlarmListener, UnannouncedOversizedRequestIsCutAtTheBuffer) {
  ASSERT_NE(CAlarmServerThreadZEZE_Old::GetInstance(), nullptr);
  const std::string outcome = Send("bignone");
  EXPECT_TRUE(outcome == "closed" || outcome == "reset") << outcome;
  std::string text;
  ASSERT_TRUE(NextRequest(&text));
  EXPECT_EQ(text.size(), static_cast<size_t>(kZezeAlarmRequestBuffer - 1));
}

// A body announced longer than a request can hold is refused as soon as
// the header is in: the connection is closed without the body being waited
// for (the read deadline is far beyond the client's wait here) and nothing
// is handed on.
TEST_F(ZezeAlarmListener, OversizeAnnouncedBodyIsRefusedBeforeReading) {
  CAlarmServerThreadZEZE_Old::setReadDeadlineMs(120000);
  CAlarmServerThreadZEZE_Old::setHeaderDeadlineMs(120000);
  ASSERT_NE(CAlarmServerThreadZEZE_Old::GetInstance(), nullptr);
  const std::string outcome = Send("big");
  EXPECT_TRUE(outcome == "closed" || outcome == "reset") << outcome;
  const struct {
    const char *name;
    std::string length;
  } announced[] = {{"past the buffer", std::to_string(kZezeAlarmRequestBuffer)},
                   {"far past", "99999999999999999999"},
                   {"with the header, past", std::to_string(kZezeAlarmRequestBuffer - 64)}};
  for (const auto &row : announced) {
    const int fd = testsupport::ConnectLoopback(
        static_cast<int>(CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort()));
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(testsupport::SendAll(
        fd,
        "POST /ZEZE/V1.0/System/Event/Notification/Alarm HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Content-Length: " +
            row.length + "\r\n\r\n{\"Ref"));
    char byte = 0;
    const ssize_t n = recv(fd, &byte, 1, 0);
    EXPECT_TRUE(n == 0 || (n < 0 && errno == ECONNRESET)) << row.name << ": not closed";
    close(fd);
  }
  // Nothing of the refused ones was handed on: the next request is this one.
  EXPECT_EQ(Send("whole"), "closed");
  std::string text;
  ASSERT_TRUE(NextRequest(&text));
  EXPECT_TRUE(EndsWith(text, kBody)) << text.substr(0, 200);
}

// A sender trickling one byte a second is cut off by the connection's read
// deadline, or by the shorter header deadline, (shortened here) and what
// arrived is handed on.
TEST_F(ZezeAlarmListener, SlowSenderIsCutOffByTheDeadline) {
  const struct {
    int readMs, headerMs;
  } deadlines[] = {{2000, kZezeAlarmHeaderDeadlineMs}, {120000, 2000}};
  for (const auto &row : deadlines) {
    CAlarmServerThreadZEZE_Old::setReadDeadlineMs(row.readMs);
    CAlarmServerThreadZEZE_Old::setHeaderDeadlineMs(row.headerMs);
    ASSERT_NE(CAlarmServerThreadZEZE_Old::GetInstance(), nullptr);
    const std::string outcome = Send("slow");
    EXPECT_TRUE(outcome == "closed" || outcome == "reset") << outcome;
    std::string text;
    ASSERT_TRUE(NextRequest(&text));
    EXPECT_FALSE(text.empty());
    EXPECT_LT(text.size(), 40u);  // a few bytes, nowhere near the request
    EXPECT_EQ(std::string("POST /ZEZE").compare(0, text.size(), text), 0) << text;
  }
}

TEST_F(ZezeAlarmListener, CurlGetsNoAnswer) {
  ASSERT_NE(CAlarmServerThreadZEZE_Old::GetInstance(), nullptr);
  char dir[] = "/tmp/zeze_alarm_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/alarm.txt";
  std::ofstream(file) << kBody;
  const int port = static_cast<int>(CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort());
  const int status = testsupport::runToEnd(
      {"/usr/bin/curl", "-s", "--max-time", "2", "--data-binary", "@" + file,
       "http://127.0.0.1:" + std::to_string(port) + "/ZEZE/V1.0/System/Event/Notification/Alarm"},
      60s);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 52);  // empty reply from server
  std::string text;
  ASSERT_TRUE(NextRequest(&text));
  EXPECT_TRUE(EndsWith(text, kBody));
  unlink(file.c_str());
  rmdir(dir);
}

// With descriptors of 1024 and more in use the listener's socket is one of
// them; it accepts all the same.
TEST_F(ZezeAlarmListener, WorksWithDescriptorsAbove1023) {
  RaiseDescriptorLimit();
  rlimit lim{};
  getrlimit(RLIMIT_NOFILE, &lim);
  if (lim.rlim_cur < 1200) GTEST_SKIP() << "descriptor limit " << lim.rlim_cur;
  std::vector<int> fillers;
  for (;;) {
    const int fd = open("/dev/null", O_RDONLY);
    ASSERT_GE(fd, 0);
    fillers.push_back(fd);
    if (fd >= 1030) break;
  }
  ASSERT_NE(CAlarmServerThreadZEZE_Old::GetInstance(), nullptr);
  EXPECT_EQ(Send("whole"), "closed");
  std::string text;
  ASSERT_TRUE(NextRequest(&text));
  EXPECT_TRUE(EndsWith(text, kBody));
  for (int fd : fillers) close(fd);
}

namespace zeze_alarm_listener_test {

// A connection to the listener on 127.0.0.1; its reads give up after 20 s.
int ConnectToListener() {
  return testsupport::ConnectLoopback(
      static_cast<int>(CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort()));
}

using testsupport::SendAll;

// True when the listener closes the connection without writing anything.
bool ClosedUnanswered(int fd) {
  char byte = 0;
  return recv(fd, &byte, 1, 0) == 0;
}

// An alarm post as a device sends it, its body naming `reference`.
std::string AlarmPost(const std::string &reference) {
  const std::string body = "{\"Reference\":\"" + reference +
                           "\",\"AlarmInfo\":{\"AlarmType\":\"MotionAlarmOn\",\"AlarmSrcType\":9,"
                           "\"AlarmSrcID\":1203,\"TimeStamp\":1700000000}}";
  return "POST /ZEZE/V1.0/System/Event/Notification/Alarm HTTP/1.1\r\nHost: 127.0.0.1\r\n"
         "Content-Type: application/json\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace zeze_alarm_listener_test

// Alarms posted on connections opened one after the other reach the handler
// in that order, although each connection's last byte is sent in the reverse
// order, so that the later connections' workers finish their reads first. A
// connection that closes without sending anything is not handed on and holds
// none of the later ones up.
TEST_F(ZezeAlarmListener, AlarmsReachTheHandlerInTheOrderTheirConnectionsCame) {
  using namespace zeze_alarm_listener_test;
  ASSERT_NE(CAlarmServerThreadZEZE_Old::GetInstance(), nullptr);
  constexpr int kCount = 8;
  constexpr int kSilent = 3;
  std::vector<int> fds;
  std::vector<std::string> posts;
  for (int i = 0; i < kCount; ++i) {
    posts.push_back(i == kSilent ? "" : AlarmPost("order-" + std::to_string(i)));
    const int fd = ConnectToListener();
    ASSERT_GE(fd, 0);
    fds.push_back(fd);
    if (!posts.back().empty()) {
      ASSERT_TRUE(SendAll(fd, posts.back().substr(0, posts.back().size() - 1)));
    }
  }
  for (int i = kCount - 1; i >= 0; --i) {
    if (i == kSilent) {
      shutdown(fds[i], SHUT_WR);
    } else {
      ASSERT_TRUE(SendAll(fds[i], posts[i].substr(posts[i].size() - 1)));
    }
    std::this_thread::sleep_for(5ms);
  }
  for (int fd : fds) {
    EXPECT_TRUE(ClosedUnanswered(fd));
    close(fd);
  }
  // Which post each request handed on is (-1: none of them).
  std::vector<int> got;
  for (int i = 0; i < kCount - 1; ++i) {
    std::string text;
    ASSERT_TRUE(NextRequest(&text)) << ::testing::PrintToString(got);
    const auto at = std::find(posts.begin(), posts.end(), text);
    got.push_back(at == posts.end() ? -1 : static_cast<int>(at - posts.begin()));
  }
  std::vector<int> sent;
  for (int i = 0; i < kCount; ++i) {
    if (i != kSilent) sent.push_back(i);
  }
  EXPECT_EQ(got, sent);
  // The silent connection's turn came before the last alarm's: had it been
  // handed on, it would be here by now.
  std::lock_guard<std::mutex> lock(g_mutex);
  EXPECT_TRUE(g_requests.empty());
}

// A released listener's alarms still waiting their turn, or still being read,
// are dropped; the next listener hands its own on at once.
TEST_F(ZezeAlarmListener, ReleaseDropsAlarmsStillWaitingTheirTurn) {
  using namespace zeze_alarm_listener_test;
  ASSERT_NE(CAlarmServerThreadZEZE_Old::GetInstance(), nullptr);
  const std::string slow = AlarmPost("slow"), waiting = AlarmPost("waiting");
  const int slowFd = ConnectToListener();
  ASSERT_GE(slowFd, 0);
  ASSERT_TRUE(SendAll(slowFd, slow.substr(0, slow.size() - 1)));
  const int waitingFd = ConnectToListener();
  ASSERT_GE(waitingFd, 0);
  ASSERT_TRUE(SendAll(waitingFd, waiting));
  EXPECT_TRUE(ClosedUnanswered(waitingFd));
  close(waitingFd);
  ASSERT_TRUE(CAlarmServerThreadZEZE_Old::ReleaseInstance());
  // The slow connection's worker outlives its listener: it finishes its read.
  ASSERT_TRUE(SendAll(slowFd, slow.substr(slow.size() - 1)));
  EXPECT_TRUE(ClosedUnanswered(slowFd));
  close(slowFd);
  // A graceful destroy waits for every worker to return.
  SetSdkWorkerPool(nullptr);
  ASSERT_EQ(sdk_threadpool_destroy(pool_, kThreadPoolGraceful), 0);
  pool_ = sdk_threadpool_create(20, 1000);
  ASSERT_NE(pool_, nullptr);
  SetSdkWorkerPool(pool_);
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    EXPECT_TRUE(g_requests.empty()) << g_requests.size();
  }
  ASSERT_NE(CAlarmServerThreadZEZE_Old::GetInstance(), nullptr);
  const std::string fresh = AlarmPost("fresh");
  const int freshFd = ConnectToListener();
  ASSERT_GE(freshFd, 0);
  ASSERT_TRUE(SendAll(freshFd, fresh));
  EXPECT_TRUE(ClosedUnanswered(freshFd));
  close(freshFd);
  std::string text;
  ASSERT_TRUE(NextRequest(&text));
  EXPECT_EQ(text, fresh);
}

namespace zeze_alarm_listener_test {

// A connection to the listener from `from` (any address of the loopback
// network); its reads give up after 20 s. -1 when it cannot be made.
int ConnectFrom(const char *from) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  timeval wait{20, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, from, &local.sin_addr);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port =
      htons(static_cast<uint16_t>(CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort()));
  if (bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof(local)) != 0 ||
      connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace zeze_alarm_listener_test

// A device that trickles its body holds back its own later alarms only: an
// alarm of another device that comes meanwhile reaches the handler at once,
// and the slow device's alarms still come in the order it sent them.
TEST_F(ZezeAlarmListener, ASlowSenderHoldsBackOnlyItsOwnAlarms) {
  using namespace zeze_alarm_listener_test;
  ASSERT_NE(CAlarmServerThreadZEZE_Old::GetInstance(), nullptr);
  const std::string slow = AlarmPost("slow"), behind = AlarmPost("behind"),
                    other = AlarmPost("other");
  const int slowFd = ConnectFrom("127.0.0.2");
  ASSERT_GE(slowFd, 0);
  ASSERT_TRUE(SendAll(slowFd, slow.substr(0, slow.size() - 1)));
  const int behindFd = ConnectFrom("127.0.0.2");
  ASSERT_GE(behindFd, 0);
  ASSERT_TRUE(SendAll(behindFd, behind));
  EXPECT_TRUE(ClosedUnanswered(behindFd));
  const int otherFd = ConnectFrom("127.0.0.1");
  ASSERT_GE(otherFd, 0);
  ASSERT_TRUE(SendAll(otherFd, other));
  EXPECT_TRUE(ClosedUnanswered(otherFd));
  std::string text, peer;
  // Well within the slow connection's read deadline.
  ASSERT_TRUE(NextRequest(&text, &peer));
  EXPECT_EQ(text, other);
  EXPECT_EQ(peer, "127.0.0.1");
  ASSERT_TRUE(SendAll(slowFd, slow.substr(slow.size() - 1)));
  EXPECT_TRUE(ClosedUnanswered(slowFd));
  for (const std::string *expected : {&slow, &behind}) {
    ASSERT_TRUE(NextRequest(&text, &peer));
    EXPECT_EQ(text, *expected);
    EXPECT_EQ(peer, "127.0.0.2");
  }
  close(slowFd);
  close(behindFd);
  close(otherFd);
}

// A process started with its input closed hands descriptor 0 to the next
// connection accepted: that one is read, handed on and closed like any.
TEST_F(ZezeAlarmListener, AConnectionOnDescriptorZeroIsReadAndClosed) {
  using namespace zeze_alarm_listener_test;
  ASSERT_NE(CAlarmServerThreadZEZE_Old::GetInstance(), nullptr);
  const std::string post = AlarmPost("zero");
  // The client's own socket is made first, so that the listener's accept
  // is what takes the freed 0.
  const int client = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GT(client, 0);
  timeval wait{20, 0};
  setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
  const int input = dup(0);
  ASSERT_GE(input, 0);
  close(0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port =
      htons(static_cast<uint16_t>(CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort()));
  ASSERT_EQ(connect(client, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
  ASSERT_TRUE(SendAll(client, post));
  EXPECT_TRUE(ClosedUnanswered(client));
  std::string text;
  EXPECT_TRUE(NextRequest(&text));
  EXPECT_EQ(text, post);
  // The listener closed the connection it had on 0: 0 is free again.
  EXPECT_EQ(fcntl(0, F_GETFD), -1);
  dup2(input, 0);
  close(input);
  close(client);
}

namespace zeze_alarm_listener_test {

size_t OpenDescriptors() {
  size_t count = 0;
  if (DIR *dir = opendir("/proc/self/fd")) {
    while (readdir(dir) != nullptr) ++count;
    closedir(dir);
  }
  return count;
}

long ResidentKiB() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace zeze_alarm_listener_test

// One peer opens 300 connections, each announcing a 4 MB body it sends a
// byte at a time. While it keeps them open, another device's alarm is read
// and handed on, the listener keeps no more of the flood's connections than
// a peer's share, its memory stays put, and the flood's connections beyond
// that share are closed at once.
TEST_F(ZezeAlarmListener, AFloodOfOnePeerLeavesRoomForAnotherDevicesAlarm) {
  using namespace zeze_alarm_listener_test;
  RaiseDescriptorLimit();
  // The flood's connections are not cut by a deadline while it lasts.
  CAlarmServerThreadZEZE_Old::setReadDeadlineMs(120000);
  ASSERT_NE(CAlarmServerThreadZEZE_Old::GetInstance(), nullptr);
  const size_t descriptorsBefore = OpenDescriptors();
  const long residentBefore = ResidentKiB();
  constexpr int kFlood = 300;
  testsupport::PeerProcess flood;
  ASSERT_TRUE(flood.start(
      {"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/zeze_alarm_sender.py", "--port",
       std::to_string(CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort()), "--flood",
       std::to_string(kFlood), "--source", "127.0.0.2", "--length", "4000000", "--seconds", "8"}));
  ASSERT_TRUE(flood.waitLine("FLOODING", 120s)) << flood.errors();
  size_t descriptorsMost = OpenDescriptors();
  long residentMost = ResidentKiB();

  const std::string good = AlarmPost("good");
  const int fd = ConnectToListener();
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(SendAll(fd, good));
  EXPECT_TRUE(ClosedUnanswered(fd));
  close(fd);
  std::string text, peer;
  do {
    ASSERT_TRUE(NextRequest(&text, &peer));
  } while (peer != "127.0.0.1");
  EXPECT_EQ(text, good);
  // It came while the flood still held its connections open.
  EXPECT_TRUE(flood.running());
  descriptorsMost = std::max(descriptorsMost, OpenDescriptors());
  residentMost = std::max(residentMost, ResidentKiB());

  ASSERT_EQ(flood.waitExit(120s), 0) << flood.errors();
  const std::string out = flood.output();
  int opened = 0, closed = 0;
  const size_t at = out.find("RESULT flood ");
  ASSERT_NE(at, std::string::npos) << out;
  ASSERT_EQ(sscanf(out.c_str() + at, "RESULT flood opened=%d closed=%d", &opened, &closed), 2);
  EXPECT_GE(closed, kFlood - kZezeAlarmPeerConnections) << out;
  // Beside the flood's share: the flood process's pipes and the good
  // alarm's two ends.
  EXPECT_LE(descriptorsMost, descriptorsBefore + kZezeAlarmPeerConnections + 16);
  EXPECT_LT(residentMost - residentBefore, 32 * 1024) << "KiB";
}
