// The tunnel's frame: runner sharing, options, the control channel and the
// dispatch of datagrams that are not for any session.
#include <signal.h>

#include <atomic>
#include <thread>

#include "cloud/t2u/t2u_test_support.h"

using namespace t2utest;

namespace {

struct Options {
  uint32_t timeoutMs, retries, window, idleS;
};

void readOptions(t2u_runner *, void *arg) {
  auto *pair = static_cast<std::pair<t2u_context *, Options> *>(arg);
  t2u_context *c = pair->first;
  pair->second = {c->timeoutMs_, c->retries_, c->window_, c->idleS_};
}

Options optionsOf(t2u_context *c) {
  std::pair<t2u_context *, Options> pair{c, {}};
  t2u_control cdata = {readOptions, &pair};
  t2u_runner_control_process(c->runner_, &cdata);
  return pair.second;
}

}  // namespace

TEST(T2uContext, RunnerIsSharedAndEndsWithItsLastContext) {
  LogCapture &log = LogCapture::instance();
  log.install();
  log.clear();
  int p1 = 0, p2 = 0, p3 = 0;
  int u1 = udpBound(&p1), u2 = udpBound(&p2), u3 = udpBound(&p3);
  t2u_context *a = create_forward(u1);
  t2u_context *b = create_forward(u2);
  EXPECT_EQ(a->runner_, b->runner_);
  EXPECT_EQ(log.count("create new runner:"), 1u);
  delete_forward(a);
  EXPECT_EQ(log.count("delete the runner:"), 0u);
  delete_forward(b);
  EXPECT_EQ(log.count("delete the runner:"), 1u);
  t2u_context *c = create_forward(u3);
  EXPECT_EQ(log.count("create new runner:"), 2u);
  delete_forward(c);
  // The sockets stay the caller's.
  for (int fd : {u1, u2, u3}) EXPECT_EQ(close(fd), 0);
}

TEST(T2uContext, OptionsAreClampedToTheirRanges) {
  int port = 0;
  int fd = udpBound(&port);
  t2u_context *c = create_forward(fd);
  Options d = optionsOf(c);
  EXPECT_EQ(d.timeoutMs, 500u);
  EXPECT_EQ(d.retries, 3u);
  EXPECT_EQ(d.window, 16u);
  EXPECT_EQ(d.idleS, 100u);
  struct Case {
    int option;
    unsigned long value;
    uint32_t Options::*field;
    uint32_t expected;
  } cases[] = {
      {1, 5, &Options::timeoutMs, 10},      {1, 40000, &Options::timeoutMs, 30000},
      {1, 2500, &Options::timeoutMs, 2500}, {2, 0, &Options::retries, 1},
      {2, 25, &Options::retries, 20},       {3, 300, &Options::window, 256},
      {3, 0, &Options::window, 1},          {4, 100000, &Options::idleS, 86400},
      {4, 3, &Options::idleS, 10},
  };
  for (const Case &k : cases) {
    EXPECT_EQ(set_context_option(c, k.option, k.value), c);
    EXPECT_EQ(optionsOf(c).*k.field, k.expected) << k.option << " " << k.value;
  }
  Options before = optionsOf(c);
  set_context_option(c, 7, 1);
  Options after = optionsOf(c);
  EXPECT_EQ(memcmp(&before, &after, sizeof(before)), 0);
  EXPECT_EQ(get_context_stat(c, T2U_STAT_BYTES), 0);
  EXPECT_EQ(get_context_stat(c, T2U_STAT_RETRANS_REQUESTS), 0);
  EXPECT_EQ(get_context_stat(c, 3), -1);
  delete_forward(c);
  close(fd);
}

TEST(T2uContext, PayloadSize) {
  EXPECT_EQ(t2uPayloadSize(), 1400u);
  EXPECT_EQ(t2u_set_payload_size(1100), 0);
  EXPECT_EQ(t2uPayloadSize(), 1000u);
  EXPECT_EQ(t2u_set_payload_size(100), -1);
  EXPECT_EQ(t2u_set_payload_size(1501), -1);
  EXPECT_EQ(t2uPayloadSize(), 1000u);
  EXPECT_EQ(t2u_set_payload_size(1500), 0);
}

namespace {

struct Nested {
  bool ran = false;
};

void inner(t2u_runner *, void *arg) { static_cast<Nested *>(arg)->ran = true; }

void outer(t2u_runner *runner, void *arg) {
  // From inside a loop callback: runs at once, never waits on the channel.
  t2u_control cdata = {inner, arg};
  t2u_runner_control_process(runner, &cdata);
}

}  // namespace

TEST(T2uContext, ControlFromTheLoopThreadRunsDirectly) {
  int port = 0;
  int fd = udpBound(&port);
  t2u_context *c = create_forward(fd);
  Nested n;
  t2u_control cdata = {outer, &n};
  t2u_runner_control_process(c->runner_, &cdata);
  EXPECT_TRUE(n.ran);
  delete_forward(c);
  close(fd);
}

namespace {

std::atomic<bool> g_signalled{false};
void onSignal(int) { g_signalled = true; }

struct Interrupted {
  pthread_t caller;
  std::atomic<int> runs{0};
};

// Interrupts the caller while it waits for this control's echo.
void interruptCaller(t2u_runner *, void *arg) {
  auto *k = static_cast<Interrupted *>(arg);
  if (k->runs++ > 0) return;
  std::this_thread::sleep_for(50ms);  // the caller is in its wait by then
  pthread_kill(k->caller, SIGUSR1);
  while (!g_signalled) std::this_thread::sleep_for(1ms);
  std::this_thread::sleep_for(20ms);
}

}  // namespace

TEST(T2uContext, AControlRunsOnceThoughASignalInterruptsItsCaller) {
  // A handler without SA_RESTART (a profiler's or a fuzzer's timer) ends the
  // caller's wait with EINTR after the loop took the control: sent again, a
  // delete_forward freed its context twice.
  struct sigaction sa = {}, old = {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &sa, &old), 0);
  int port = 0;
  int fd = udpBound(&port);
  t2u_context *c = create_forward(fd);
  static Interrupted k;  // outlives the test should a second run come late
  k.caller = pthread_self();
  k.runs = 0;
  g_signalled = false;
  t2u_control cdata = {interruptCaller, &k};
  t2u_runner_control_process(c->runner_, &cdata);
  EXPECT_TRUE(g_signalled.load());
  // The channel still pairs each control with its own echo.
  static Nested n;  // as k
  n.ran = false;
  t2u_control next = {inner, &n};
  t2u_runner_control_process(c->runner_, &next);
  EXPECT_TRUE(n.ran);
  EXPECT_EQ(k.runs.load(), 1);
  delete_forward(c);
  close(fd);
  sigaction(SIGUSR1, &old, nullptr);
}

TEST(T2uContext, DatagramsForNothingAreDroppedUnanswered) {
  LogCapture &log = LogCapture::instance();
  log.install();
  Peer peer;
  ASSERT_TRUE(peer.start());
  t2u_context *c = create_forward(peer.fd());
  int tcpPort = freeTcpPort();
  ASSERT_NE(add_forward_rule(c, 0, "known", nullptr, static_cast<unsigned short>(tcpPort)),
            nullptr);
  log.clear();
  struct Case {
    const char *command;
    const char *logText;
  } cases[] = {
      {"raw 5432552e000100020000000000000000000000000000", "recv unknown packet from context"},
      {"raw 5832552e00010002000000000000000000000000000000", "recv unknown packet from context"},
      {"raw 5432552e00020002000000000000000000000000000000", "recv unknown packet from context"},
      {"raw 5432552e0001000700000000000000010000000000000000", "type: 7"},
      {"connreq 9 nobody", "no rule match the service: nobody"},
      // A name without its NUL inside the datagram is no request.
      {"raw 5432552e000100000000000000000009000000006b6e6f776e41414141",
       "recv unknown packet from context"},
      {"retrans 77 1", "no session match the handle: 77"},
      {"connresp 5 0", "no session match the handle: 5 -> 5"},
  };
  size_t seen = 0;
  for (const Case &k : cases) {
    size_t before = log.count(k.logText);
    ASSERT_TRUE(peer.cmd(k.command));
    EXPECT_TRUE(log.waitFor(k.logText, before + 1)) << k.command;
    ++seen;
  }
  // Shorter than their bodies: dropped before they are read.
  ASSERT_TRUE(peer.cmd("raw 5432552e00010001000000000000000500000000000000"));
  ASSERT_TRUE(peer.cmd("raw 5432552e00010005000000000000000500000001000000"));
  ASSERT_TRUE(peer.cmd("connreq 9 nobody"));
  EXPECT_TRUE(log.waitFor("no rule match the service: nobody", 2));
  EXPECT_EQ(log.count("no session match the handle: 5 -> 5"), 1u);
  EXPECT_TRUE(peer.received().empty());
  EXPECT_EQ(seen, std::size(cases));
  delete_forward(c);
}

TEST(T2uContext, ContextsComeAndGoOnManyThreads) {
  // Creating a context while another thread deletes the runner's last one
  // must leave the new context a running runner.
  std::vector<std::thread> threads;
  std::atomic<int> done{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 40; ++i) {
        int port = 0;
        int fd = udpBound(&port);
        t2u_context *c = create_forward(fd);
        set_context_option(c, T2U_OPT_WINDOW, 8);
        if (get_context_stat(c, T2U_STAT_BYTES) == 0) ++done;
        delete_forward(c);
        close(fd);
      }
    });
  }
  for (auto &t : threads) t.join();
  EXPECT_EQ(done.load(), 160);
}
