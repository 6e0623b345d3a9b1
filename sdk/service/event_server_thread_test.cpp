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
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "sdk/base/thread_pool.h"
#include "sdk/service/event_server_test_support.h"
#include "sdk/service/soap_guard.h"
#include "soapH.h"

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
  // One port free again: the next call binds it.
  ASSERT_FALSE(held_.empty());
  close(held_.back());
  held_.pop_back();
  EXPECT_NE(CEventServerThread::GetInstance(), nullptr);
}
