// The ONVIF notification server against curl over 127.0.0.1 and [::1], and
// the SOAP context guard. These tests bind the fixed port range 52000.. and
// share a resource lock.
#include "sdk/service/event_server_thread.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "sdk/base/thread_pool.h"
#include "sdk/service/event_server_test_support.h"
#include "sdk/service/soap_guard.h"
#include "soapH.h"
#include "testsupport/loopback_client.h"

using namespace ns_RirIRE;
using namespace event_server_test;

namespace {

struct Call {
  std::string peer;
  std::vector<std::string> topics;
};

std::mutex g_mutex;
std::vector<Call> g_calls;

void Record(std::string &peer, struct _wsnt__Notify *notify) {
  Call call{peer, {}};
  for (int i = 0; i < notify->__sizeNotificationMessage; ++i) {
    const auto *topic = notify->NotificationMessage[i].Topic;
    call.topics.push_back(topic != nullptr && topic->__item != nullptr ? topic->__item : "");
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  g_calls.push_back(call);
}

std::vector<Call> TakeCalls() {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::vector<Call> calls;
  calls.swap(g_calls);
  return calls;
}

// The server may close the connection before its worker has delivered the
// Notify (a large one takes a while to parse): waits up to 10 s for `count`
// calls, then takes what there is.
std::vector<Call> TakeCalls(size_t count) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      if (g_calls.size() >= count) break;
    }
    if (std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return TakeCalls();
}

// Binds `port` on the IPv4 wildcard; the socket, or -1 when someone holds it.
int Hold(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  // As the server does: a port left in TIME_WAIT by an earlier test is free.
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_ANY);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0 || listen(fd, 1) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

const std::string kTwoItems = Notify(
    {NotifyItem("tns1:VideoSource/MotionAlarm", "", MotionMessage("2023-05-01T12:34:56Z", "true")),
     NotifyItem("tns1:Device/Trigger/DigitalInput", "http://10.0.0.1/sub",
                MotionMessage("2023-05-01T12:34:57Z", "false"))});

// Writes `text` to a file of the test's temporary folder; its path.
std::string WriteTemp(const std::string &name, const std::string &text) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream out(path, std::ios::binary);
  out << text;
  return path;
}

// A Notify of the two topics of kTwoItems, its second message padded with
// text so that the whole is `size` bytes (at least its unpadded size).
std::string TwoItemsOfSize(size_t size) {
  const auto build = [](size_t padding) {
    return Notify({NotifyItem("tns1:VideoSource/MotionAlarm", "",
                              MotionMessage("2023-05-01T12:34:56Z", "true")),
                   NotifyItem("tns1:Device/Trigger/DigitalInput", "http://10.0.0.1/sub",
                              "<tt:Message UtcTime=\"2023-05-01T12:34:57Z\"><tt:Pad>" +
                                  std::string(padding, 'x') + "</tt:Pad></tt:Message>")});
  };
  const size_t bare = build(0).size();
  return build(size > bare ? size - bare : 0);
}

// A connection to the server on 127.0.0.1; its reads give up after 20 s.
int ConnectToServer() {
  return testsupport::ConnectLoopback(static_cast<int>(CEventServerThread::getEventServerPort(0)));
}

using testsupport::SendAll;

// What the server writes: `want` bytes, or everything until it closes when
// `want` is 0. `closed` tells whether the server closed (rather than the
// read giving up).
std::string ReadFromServer(int fd, size_t want, bool *closed = nullptr) {
  std::string text;
  if (closed != nullptr) *closed = false;
  char buf[4096];
  while (want == 0 || text.size() < want) {
    const size_t room = want == 0 ? sizeof(buf) : std::min(sizeof(buf), want - text.size());
    const ssize_t n = recv(fd, buf, room, 0);
    if (n == 0 && closed != nullptr) *closed = true;
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  return text;
}

class EventServer : public ::testing::Test {
 protected:
  void SetUp() override {
    pool_ = sdk_threadpool_create(20, 1000);
    ASSERT_NE(pool_, nullptr);
    SetSdkWorkerPool(pool_);
    TakeCalls();
  }
  void TearDown() override {
    EXPECT_TRUE(CEventServerThread::ReleaseInstance());
    SetSdkWorkerPool(nullptr);
    sdk_threadpool_destroy(pool_, kThreadPoolGraceful);
    for (int fd : held_) close(fd);
  }
  std::string Url(const std::string &host) const {
    return "http://" + host + ":" + std::to_string(CEventServerThread::getEventServerPort(0)) + "/";
  }

  sdk_threadpool_t *pool_ = nullptr;
  std::vector<int> held_;
};

}  // namespace

TEST(SoapGuard, CleansWhatTheVariableHoldsAtScopeExit) {
  struct soap *soap = nullptr;
  {
    CSoapGuard guard(&soap);
  }  // still null: nothing to do
  EXPECT_EQ(soap, nullptr);
  {
    CSoapGuard guard(&soap);
    soap = soap_new();  // allocated after the guard was made
    ASSERT_NE(soap, nullptr);
    ASSERT_NE(soap_malloc(soap, 100), nullptr);
  }
  EXPECT_EQ(soap, nullptr);
  // An exception leaving the scope cleans up as a return does; the
  // connection the context held is closed.
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  try {
    CSoapGuard guard(&soap);
    soap = soap_new();
    soap->socket = pair[0];
    throw std::runtime_error("leave");
  } catch (const std::runtime_error &) {
  }
  EXPECT_EQ(soap, nullptr);
  EXPECT_EQ(fcntl(pair[0], F_GETFD), -1);
  close(pair[1]);
  // A caller that cleaned up itself causes no second clean-up.
  {
    CSoapGuard guard(&soap);
    soap = soap_new();
    CSoapGuard::Clean(&soap);
  }
  EXPECT_EQ(soap, nullptr);
}

TEST(EventServerPort, OtherTypesAreZero) {
  EXPECT_EQ(CEventServerThread::getEventServerPort(1), 0);
  EXPECT_EQ(CEventServerThread::getEventServerPort(7), 0);
}

TEST_F(EventServer, TakenPortIsSkippedAndPeersOfBothFamiliesAreServed) {
  const int fd = Hold(kEventServerPortFirst);
  if (fd >= 0) held_.push_back(fd);
  int expected = kEventServerPortFirst + 1;
  for (;; ++expected) {
    const int probe = Hold(expected);
    if (probe >= 0) {
      close(probe);
      break;
    }
  }
  CEventServerThread::setNotifyCallBack(&Record);
  ASSERT_NE(CEventServerThread::GetInstance(), nullptr);
  EXPECT_EQ(CEventServerThread::getEventServerPort(0), expected);
  EXPECT_EQ(CEventServerThread::getEventServerPort(1), 0);
  // A later call returns the same server without binding again.
  EXPECT_EQ(CEventServerThread::GetInstance(), CEventServerThread::GetInstance());

  struct Case {
    const char *host;
    const char *peer;
  };
  for (const Case &c : {Case{"127.0.0.1", "::ffff:127.0.0.1"}, Case{"[::1]", "::1"}}) {
    SCOPED_TRACE(c.host);
    // No answer: the connection is closed after the one Notify.
    EXPECT_EQ(Curl(Url(c.host), kTwoItems), kCurlEmptyReply);
    const std::vector<Call> calls = TakeCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].peer, c.peer);
    EXPECT_EQ(calls[0].topics, (std::vector<std::string>{"tns1:VideoSource/MotionAlarm",
                                                         "tns1:Device/Trigger/DigitalInput"}));
  }
}

TEST_F(EventServer, RequestsThatAreNoNotifyAreClosedWithoutCallback) {
  CEventServerThread::setNotifyCallBack(&Record);
  ASSERT_NE(CEventServerThread::GetInstance(), nullptr);
  const std::string other = Envelope("<wsnt:Subscribe><wsnt:ConsumerReference/></wsnt:Subscribe>");
  struct Case {
    const char *name;
    std::string body;
  };
  for (const Case &c : {Case{"GET", ""}, Case{"other body", other}, Case{"not XML", "hello"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Curl(Url("127.0.0.1"), c.body), kCurlEmptyReply);
    EXPECT_TRUE(TakeCalls().empty());
  }
  // A Notify while no callback is set is parsed and dropped.
  CEventServerThread::setNotifyCallBack(nullptr);
  EXPECT_EQ(Curl(Url("127.0.0.1"), kTwoItems), kCurlEmptyReply);
  EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(EventServer, SilentConnectionIsClosedWithoutCallback) {
  CEventServerThread::setNotifyCallBack(&Record);
  ASSERT_NE(CEventServerThread::GetInstance(), nullptr);
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  timeval wait{60, 0};  // only so that a server that never closes fails
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(CEventServerThread::getEventServerPort(0)));
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
  char byte = 0;
  EXPECT_EQ(recv(fd, &byte, 1, 0), 0);  // closed, nothing written
  close(fd);
  EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(EventServer, RequestOverFourMiBIsDropped) {
  CEventServerThread::setNotifyCallBack(&Record);
  ASSERT_NE(CEventServerThread::GetInstance(), nullptr);
  const std::string path = ::testing::TempDir() + "event_server_big_notify.xml";
  struct Case {
    size_t padding;  // bytes of text inside the message element
    bool delivered;
  };
  for (const Case &c : {Case{3u << 20, true}, Case{(4u << 20) + 4096, false}}) {
    SCOPED_TRACE(c.padding);
    const std::string message = "<tt:Message UtcTime=\"2023-05-01T12:34:56Z\"><tt:Pad>" +
                                std::string(c.padding, 'x') + "</tt:Pad></tt:Message>";
    {
      std::ofstream out(path, std::ios::binary);
      out << Notify({NotifyItem("tns1:VideoSource/MotionAlarm", "", message)});
    }
    const int rc = CurlFile(Url("127.0.0.1"), path);
    // Either way no answer; a server that stops reading early may reset.
    if (c.delivered) {
      EXPECT_EQ(rc, kCurlEmptyReply);
    } else {
      EXPECT_TRUE(rc == kCurlEmptyReply || rc == 55 || rc == 56) << rc;
    }
    EXPECT_EQ(TakeCalls(c.delivered ? 1 : 0).size(), c.delivered ? 1u : 0u);
  }
  std::remove(path.c_str());
}

TEST_F(EventServer, HighDescriptorsAreServed) {
  // Descriptors below 1100 are all taken, so the server's sockets are
  // numbered past what a select set can hold.
  rlimit lim{};
  getrlimit(RLIMIT_NOFILE, &lim);
  if (lim.rlim_max < 2048) GTEST_SKIP() << "descriptor limit " << lim.rlim_max;
  lim.rlim_cur = lim.rlim_max;
  setrlimit(RLIMIT_NOFILE, &lim);
  const int base = open("/dev/null", O_RDONLY);
  ASSERT_GE(base, 0);
  held_.push_back(base);
  for (int fd = fcntl(base, F_DUPFD, 0); fd >= 0 && fd < 1100; fd = fcntl(base, F_DUPFD, 0)) {
    held_.push_back(fd);
  }
  CEventServerThread::setNotifyCallBack(&Record);
  ASSERT_NE(CEventServerThread::GetInstance(), nullptr);
  EXPECT_EQ(Curl(Url("127.0.0.1"), kTwoItems), kCurlEmptyReply);
  EXPECT_EQ(TakeCalls(1).size(), 1u);
}

TEST_F(EventServer, ReleaseWakesTheLoopAndClearsTheCallback) {
  CEventServerThread::setNotifyCallBack(&Record);
  ASSERT_NE(CEventServerThread::GetInstance(), nullptr);
  const int port = CEventServerThread::getEventServerPort(0);
  EXPECT_TRUE(CEventServerThread::ReleaseInstance());
  EXPECT_EQ(CEventServerThread::getNotifyCallBack(), nullptr);
  // The port of the last bind is still reported; nobody listens there.
  EXPECT_EQ(CEventServerThread::getEventServerPort(0), port);
  EXPECT_EQ(Curl("http://127.0.0.1:" + std::to_string(port) + "/", kTwoItems),
            kCurlCouldNotConnect);
  EXPECT_TRUE(TakeCalls().empty());
  // A new server scans the range again.
  ASSERT_NE(CEventServerThread::GetInstance(), nullptr);
}

TEST_F(EventServer, NotifyAfterExpectContinueIsDeliveredAsWithout) {
  CEventServerThread::setNotifyCallBack(&Record);
  ASSERT_NE(CEventServerThread::GetInstance(), nullptr);
  const std::vector<std::string> topics = {"tns1:VideoSource/MotionAlarm",
                                           "tns1:Device/Trigger/DigitalInput"};
  // One read's worth, and one that takes many reads after the go-ahead.
  for (const std::string &body : {kTwoItems, TwoItemsOfSize(3u << 20)}) {
    SCOPED_TRACE(body.size());
    const std::string path = WriteTemp("event_server_expect.xml", body);
    EXPECT_EQ(CurlFile(Url("127.0.0.1"), path), kCurlEmptyReply);
    const std::vector<Call> plain = TakeCalls(1);
    // The server asks for the body with 100 and, once it is read, closes
    // without a final answer, as it does for every Notify.
    std::string status;
    EXPECT_EQ(CurlExpectingContinue(Url("127.0.0.1"), path, &status), kCurlEmptyReply);
    EXPECT_EQ(status, "100");
    const std::vector<Call> expecting = TakeCalls(1);
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(expecting.size(), 1u);
    EXPECT_EQ(expecting[0].peer, plain[0].peer);
    EXPECT_EQ(expecting[0].topics, plain[0].topics);
    EXPECT_EQ(expecting[0].topics, topics);
    std::remove(path.c_str());
  }
}

TEST_F(EventServer, ExpectContinueIsAnsweredBeforeTheBodyIsSent) {
  CEventServerThread::setNotifyCallBack(&Record);
  ASSERT_NE(CEventServerThread::GetInstance(), nullptr);
  const int fd = ConnectToServer();
  ASSERT_GE(fd, 0);
  // Header names and the expectation are matched without regard to case.
  // The head comes in two reads, split inside its empty line.
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
  ASSERT_TRUE(SendAll(fd,
                      "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                      "content-type: application/soap+xml\r\nEXPECT: 100-Continue\r\n"
                      "content-length: " +
                          std::to_string(kTwoItems.size()) + "\r\n\r"));
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(SendAll(fd, "\n"));
  EXPECT_EQ(ReadFromServer(fd, 25), "HTTP/1.1 100 Continue\r\n\r\n");
  ASSERT_TRUE(SendAll(fd, kTwoItems));
  bool closed = false;
  EXPECT_EQ(ReadFromServer(fd, 0, &closed), "");
  EXPECT_TRUE(closed);
  close(fd);
  const std::vector<Call> calls = TakeCalls(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].topics, (std::vector<std::string>{"tns1:VideoSource/MotionAlarm",
                                                       "tns1:Device/Trigger/DigitalInput"}));
}

TEST_F(EventServer, ExpectContinueWithUnacceptableLengthIsAnsweredUnread) {
  CEventServerThread::setNotifyCallBack(&Record);
  ASSERT_NE(CEventServerThread::GetInstance(), nullptr);
  const auto head = [](const std::string &length) {
    return "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\nContent-Length: " +
           length + "\r\n\r\n";
  };
  // The limit holds for head and body together: the largest body that
  // fits beside this head (both lengths have seven digits).
  const size_t fits = kEventServerMaxRequest - head("4194304").size();
  // The final answer comes at once, without the body, and the connection
  // is closed.
  struct Case {
    std::string length;
    const char *answer;
  };
  for (const Case &c :
       {Case{std::to_string(fits + 1), "HTTP/1.1 413 "},
        Case{"18446744073709551617000", "HTTP/1.1 413 "}, Case{"-1", "HTTP/1.1 400 "},
        Case{"12x", "HTTP/1.1 400 "}, Case{"10\r\nContent-Length: 11", "HTTP/1.1 400 "}}) {
    SCOPED_TRACE(c.length);
    const int fd = ConnectToServer();
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(SendAll(fd, head(c.length)));
    bool closed = false;
    const std::string answer = ReadFromServer(fd, 0, &closed);
    EXPECT_EQ(answer.rfind(c.answer, 0), 0u) << answer;
    EXPECT_TRUE(closed);
    close(fd);
  }
  // What fits exactly is asked for and taken. The body is made beforehand:
  // the server waits for it no longer than for any other read.
  const std::string body = TwoItemsOfSize(fits);
  const int fd = ConnectToServer();
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(SendAll(fd, head(std::to_string(fits))));
  EXPECT_EQ(ReadFromServer(fd, 25), "HTTP/1.1 100 Continue\r\n\r\n");
  ASSERT_TRUE(SendAll(fd, body));
  EXPECT_EQ(ReadFromServer(fd, 0), "");
  close(fd);
  EXPECT_EQ(TakeCalls(1).size(), 1u);
  // curl is refused before it sends the body.
  const std::string path = WriteTemp("event_server_expect_big.xml",
                                     TwoItemsOfSize(static_cast<size_t>(kEventServerMaxRequest)));
  std::string status;
  EXPECT_EQ(CurlExpectingContinue(Url("127.0.0.1"), path, &status), 0);
  EXPECT_EQ(status, "413");
  std::remove(path.c_str());
  EXPECT_TRUE(TakeCalls().empty());
}

void Interrupted(int) {}

// Signals every thread of the process once; a handler without SA_RESTART
// makes a thread's pending wait fail with EINTR.
void InterruptAllThreads() {
  DIR *dir = opendir("/proc/self/task");
  if (dir == nullptr) return;
  while (dirent *entry = readdir(dir)) {
    const int tid = atoi(entry->d_name);
    if (tid > 0) syscall(SYS_tgkill, getpid(), tid, SIGUSR2);
  }
  closedir(dir);
}

TEST_F(EventServer, InterruptedWaitsNeverEndTheLoop) {
  struct sigaction action {};
  action.sa_handler = &Interrupted;
  sigemptyset(&action.sa_mask);
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGUSR2, &action, &previous), 0);
  CEventServerThread::setNotifyCallBack(&Record);
  ASSERT_NE(CEventServerThread::GetInstance(), nullptr);
  // Far more interruptions than any budget would allow; each round lets the
  // threads take the signal before the next.
  for (int round = 0; round < 40; ++round) {
    InterruptAllThreads();
    usleep(2000);
  }
  EXPECT_EQ(Curl(Url("127.0.0.1"), kTwoItems), kCurlEmptyReply);
  EXPECT_EQ(TakeCalls(1).size(), 1u);
  sigaction(SIGUSR2, &previous, nullptr);
}

TEST_F(EventServer, ServerThatCouldNotBindIsNotKept) {
  rlimit lim{};
  getrlimit(RLIMIT_NOFILE, &lim);
  lim.rlim_cur = lim.rlim_max;
  setrlimit(RLIMIT_NOFILE, &lim);
  std::vector<int> busy;
  for (int port = kEventServerPortFirst; port < kEventServerPortEnd; ++port) {
    const int fd = Hold(port);
    if (fd >= 0)
      held_.push_back(fd);
    else
      busy.push_back(port);
  }
  // The range lies among the kernel's ephemeral ports: another test's
  // connection may have held one of them for a moment. A server that bound
  // such a port is let go and the port held in its place; one that bound a
  // port held here is wrong.
  for (int attempt = 0; attempt < 20 && CEventServerThread::GetInstance() != nullptr; ++attempt) {
    const int port = CEventServerThread::getEventServerPort(0);
    ASSERT_NE(std::find(busy.begin(), busy.end(), port), busy.end()) << "bound held port " << port;
    ASSERT_TRUE(CEventServerThread::ReleaseInstance());
    const int fd = Hold(port);
    if (fd >= 0) held_.push_back(fd);
  }
  EXPECT_EQ(CEventServerThread::GetInstance(), nullptr);
  // One port free again: the next call binds it. Another test's connection
  // may take a freed ephemeral port for a moment, so a few are freed in turn.
  ASSERT_FALSE(held_.empty());
  bool bound = false;
  for (int i = 0; i < 5 && !held_.empty() && !bound; ++i) {
    close(held_.back());
    held_.pop_back();
    bound = CEventServerThread::GetInstance() != nullptr;
  }
  EXPECT_TRUE(bound);
}

namespace event_server_thread_test {

// Hand-overs that record `name` in `log`, or none when `name` is empty.
std::function<void()> Logging(std::vector<std::string> &log, const std::string &name) {
  if (name.empty()) return {};
  return [&log, name] { log.push_back(name); };
}

// A raw POST of the SOAP `body`, as a device sends it.
std::string NotifyRequest(const std::string &body) {
  return "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/soap+xml\r\n"
         "Content-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace event_server_thread_test

TEST(EventNotifyOrder, HandsOnInTicketOrderWhateverOrderTheyComplete) {
  using event_server_thread_test::Logging;
  // Ticket 2 completes with nothing to hand on (nothing readable arrived):
  // it holds nothing up once complete.
  const std::vector<std::string> names = {"a", "b", "", "d"};
  for (const std::vector<int> &completion :
       std::vector<std::vector<int>>{{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 3, 0, 2}, {2, 0, 3, 1}}) {
    SCOPED_TRACE(::testing::PrintToString(completion));
    CEventNotifyOrder order;
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(order.admit(), i);
    std::vector<std::string> log;
    for (int ticket : completion) order.complete(ticket, Logging(log, names[ticket]));
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "d"}));
  }
}

TEST(EventNotifyOrder, OneHandOverAtATimeAndNoCompleterWaits) {
  CEventNotifyOrder order;
  const uint64_t first = order.admit();
  const uint64_t second = order.admit();
  std::vector<std::string> log;
  order.complete(first, [&] {
    log.push_back("first begins");
    // Another worker completes the next ticket meanwhile: it returns at
    // once, and its hand-over waits for this one to end.
    std::thread other([&] { order.complete(second, [&] { log.push_back("second"); }); });
    other.join();
    log.push_back("first ends");
  });
  EXPECT_EQ(log, (std::vector<std::string>{"first begins", "first ends", "second"}));
}

TEST(EventNotifyOrder, RestartDropsPendingAndLateHandOvers) {
  CEventNotifyOrder order;
  const uint64_t early = order.admit();
  const uint64_t pending = order.admit();
  std::vector<std::string> log;
  auto held = std::make_shared<int>(0);
  order.complete(pending, [&log, held] { log.push_back("pending"); });
  EXPECT_EQ(held.use_count(), 2);
  order.restart();
  EXPECT_EQ(held.use_count(), 1);  // freed, never run
  order.complete(early, event_server_thread_test::Logging(log, "early"));
  const uint64_t fresh = order.admit();
  order.complete(fresh, event_server_thread_test::Logging(log, "fresh"));
  EXPECT_EQ(log, (std::vector<std::string>{"fresh"}));
}

TEST_F(EventServer, NotifiesReachTheCallbackInTheOrderTheirConnectionsCame) {
  CEventServerThread::setNotifyCallBack(&Record);
  ASSERT_NE(CEventServerThread::GetInstance(), nullptr);
  // Each sent on a connection of its own right after the one before, the
  // earlier ones larger (slower to read) so that their workers would finish
  // last; all are read at once by the pool's workers. Each fits the
  // connection's buffers whole, so that a sender held up on a loaded machine
  // never outlasts the server's read time-out.
  constexpr int kCount = 8;
  std::vector<int> fds;
  std::vector<std::string> topics;
  for (int i = 0; i < kCount; ++i) {
    topics.push_back("tns1:Order/N" + std::to_string(i));
    const std::string pad((kCount - i) * 4 * 1024, 'x');
    const std::string body = Notify({NotifyItem(
        topics.back(), "",
        "<tt:Message UtcTime=\"2023-05-01T12:34:56Z\"><tt:Pad>" + pad + "</tt:Pad></tt:Message>")});
    const int fd = ConnectToServer();
    ASSERT_GE(fd, 0);
    fds.push_back(fd);
    ASSERT_TRUE(SendAll(fd, event_server_thread_test::NotifyRequest(body)));
  }
  for (int fd : fds) {
    bool closed = false;
    EXPECT_EQ(ReadFromServer(fd, 0, &closed), "");
    EXPECT_TRUE(closed);
    close(fd);
  }
  // On a loaded machine the sender may stall between its connect and its
  // send for longer than the server's read time-out, and that connection's
  // Notify is dropped as a silent one is: what arrives keeps the order sent.
  const std::vector<Call> calls = TakeCalls(kCount);
  std::vector<std::string> got;
  for (const Call &call : calls) got.insert(got.end(), call.topics.begin(), call.topics.end());
  EXPECT_FALSE(got.empty());
  auto sent = topics.begin();
  for (const std::string &topic : got) {
    sent = std::find(sent, topics.end(), topic);
    ASSERT_NE(sent, topics.end()) << ::testing::PrintToString(got);
    ++sent;
  }
}
