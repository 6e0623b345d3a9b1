// The peer launcher: ports the peer bound itself, lines, ends of whole
// process groups, and the retry of fixed-port servers.
#include "testsupport/peer_process.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace testsupport {
namespace {

const std::string kPython = "/usr/bin/python3";

// Gone, or a zombie nobody has reaped yet: either way no longer running.
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pidField, name, state;
  return !(stat >> pidField >> name >> state) || state == "Z";
}

TEST(PeerProcess, ReadsThePortThePeerBoundItself) {
  PeerProcess peer;
  ASSERT_TRUE(peer.start({kPython, "-c",
                          "import socket, sys\n"
                          "s = socket.socket(); s.bind(('127.0.0.1', 0)); s.listen()\n"
                          "print('starting'); print('PORT %d' % s.getsockname()[1], flush=True)\n"
                          "sys.stdin.read()\n"}));
  const int port = peer.waitPort();
  ASSERT_GT(port, 0) << peer.errors();
  EXPECT_TRUE(peer.waitListening(port, std::chrono::seconds(5)));
  EXPECT_TRUE(canConnect(port));
  EXPECT_NE(peer.output().find("starting\n"), std::string::npos);
  // Closing its input ends a Python tool by itself.
  peer.closeInput();
  const std::optional<int> status = peer.waitExit(std::chrono::seconds(10));
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  EXPECT_FALSE(peer.waitLine("PORT ", std::chrono::seconds(1)).has_value());
}

TEST(PeerProcess, AnOptionsVariableReplacesTheTestsOwn) {
  setenv("PEER_PROCESS_TEST_HOME", "/the/tests/own", 1);
  PeerProcess peer;
  PeerProcess::Options o;
  o.env = {"PEER_PROCESS_TEST_HOME=/given", "PEER_PROCESS_TEST_NEW=1"};
  // printenv reads each name with getenv(), as the programs under test do.
  const bool started =
      peer.start({"/usr/bin/printenv", "PEER_PROCESS_TEST_HOME", "PEER_PROCESS_TEST_NEW"}, o);
  unsetenv("PEER_PROCESS_TEST_HOME");
  ASSERT_TRUE(started);
  ASSERT_TRUE(peer.waitExit(std::chrono::seconds(10)).has_value());
  peer.stop();  // the output read to its end
  EXPECT_EQ(peer.output(), "/given\n1\n") << peer.errors();
}

TEST(PeerProcess, StopEndsTheWholeGroupEvenWhenTermIsIgnored) {
  struct Case {
    const char *name;
    const char *code;
    int signal;  // that ended the peer
  };
  const Case cases[] = {
      {"obeys SIGTERM", "", SIGTERM},
      {"ignores SIGTERM", "signal.signal(signal.SIGTERM, signal.SIG_IGN)\n", SIGKILL},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    PeerProcess peer;
    ASSERT_TRUE(peer.start({kPython, "-c",
                            std::string("import signal, subprocess, time\n") + c.code +
                                "child = subprocess.Popen(['/bin/sleep', '60'])\n"
                                "print('CHILD %d' % child.pid, flush=True)\n"
                                "time.sleep(60)\n"}));
    const std::optional<std::string> child = peer.waitLine("CHILD ");
    ASSERT_TRUE(child.has_value()) << peer.errors();
    const int status = peer.stop(std::chrono::milliseconds(300));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    EXPECT_FALSE(peer.running());
    bool ended = false;
    for (int i = 0; i < 250 && !ended; ++i) {
      ended = Ended(std::stoi(*child));
      if (!ended) usleep(20000);
    }
    EXPECT_TRUE(ended) << "the peer's own child outlived it";
  }
}

// A server that must be told its port and fails when another process holds
// it: the launcher starts it again on new ports.
TEST(PeerProcess, FixedPortServerStartsAgainWhenItsPortWasTaken) {
  int holder = -1;
  int attempts = 0;
  PeerProcess peer;
  std::vector<int> ports;
  ASSERT_TRUE(startOnFreePorts(peer, 2, ports, [&](const std::vector<int> &p) {
    if (++attempts == 1) {
      // Someone else gets there first. Not inherited by the peer: holding it
      // there too would make the peer look as if it listened on the port.
      holder = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      a.sin_port = htons(static_cast<uint16_t>(p[1]));
      EXPECT_EQ(bind(holder, reinterpret_cast<sockaddr *>(&a), sizeof(a)), 0);
      EXPECT_EQ(listen(holder, 1), 0);
    }
    return std::vector<std::string>{
        kPython, "-c",
        "import socket, sys\n"
        "for p in sys.argv[1:]:\n"
        "    s = socket.socket(); s.bind(('127.0.0.1', int(p))); s.listen(); globals()[p] = s\n"
        "sys.stdin.read()\n",
        std::to_string(p[0]), std::to_string(p[1])};
  }));
  EXPECT_EQ(attempts, 2);
  ASSERT_EQ(ports.size(), 2u);
  EXPECT_NE(ports[0], ports[1]);
  for (int port : ports) EXPECT_TRUE(canConnect(port));
  close(holder);
}

// A child that left the peer's group still holds the output pipes: stop()
// does not wait for it.
TEST(PeerProcess, StopDoesNotHangOnPipesHeldOutsideTheGroup) {
  PeerProcess peer;
  ASSERT_TRUE(peer.start({kPython, "-c",
                          "import subprocess, time\n"
                          "child = subprocess.Popen(['/bin/sleep', '30'], start_new_session=True)\n"
                          "print('CHILD %d' % child.pid, flush=True)\n"
                          "time.sleep(60)\n"}));
  const std::optional<std::string> child = peer.waitLine("CHILD ");
  ASSERT_TRUE(child.has_value()) << peer.errors();
  const auto before = std::chrono::steady_clock::now();
  peer.stop();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
  kill(std::stoi(*child), SIGKILL);
}

TEST(PeerProcess, RefusingPortRefuses) {
  RefusingPort closed;
  ASSERT_GT(closed.port(), 0);
  EXPECT_FALSE(canConnect(closed.port()));
}

TEST(PeerProcess, RunToEndGivesStatusAndOutput) {
  struct Case {
    std::vector<std::string> argv;
    int status;
    std::string output;
  };
  const Case cases[] = {
      {{kPython, "-c", "print('one'); print('two')"}, 0, "one\ntwo\n"},
      {{kPython, "-c", "import sys; print('half'); sys.exit(3)"}, 3 << 8, "half\n"},
      {{"/no/such/program"}, 127 << 8, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.argv[0]);
    std::string out;
    EXPECT_EQ(runToEnd(c.argv, std::chrono::seconds(30), &out), c.status);
    EXPECT_EQ(out, c.output);
  }
  EXPECT_EQ(runToEnd({"/bin/sleep", "30"}, std::chrono::milliseconds(200)), -1);
}

TEST(PeerProcess, StaticHttpServerServesItsFolder) {
  char dir[] = "/tmp/peer_http_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::ofstream(std::string(dir) + "/hello.txt") << "hello";
  {
    StaticHttpServer server(dir);
    ASSERT_GT(server.port(), 0);
    std::string body;
    EXPECT_EQ(runToEnd({"/usr/bin/curl", "-s",
                        "http://127.0.0.1:" + std::to_string(server.port()) + "/hello.txt"},
                       std::chrono::seconds(20), &body),
              0);
    EXPECT_EQ(body, "hello");
  }
  std::remove((std::string(dir) + "/hello.txt").c_str());
  rmdir(dir);
}

}  // namespace
}  // namespace testsupport
