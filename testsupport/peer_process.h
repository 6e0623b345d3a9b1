// Launcher of the peer processes tests talk to on 127.0.0.1 (simulators in
// tools/, GStreamer RTSP servers, http.server, apache2, lighttpd, nginx).
//
// A peer runs from an argv (no shell) in a process group of its own, with
// its standard input a pipe (the Python tools end when it closes) and its
// standard output and error captured. Peers that can bind port 0 do so and
// print the port they got ("PORT <n>"): the launcher reads it, so no port
// is ever picked by the test and handed over. Servers whose configuration
// must name a port are started with startOnFreePorts(), which retries with
// new ports when the peer does not come up on the ones it was given. stop()
// (and the destructor) ends the whole group: SIGTERM, then SIGKILL, reaped.
#pragma once

#include <sys/socket.h>
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

using namespace std::chrono_literals;

class PeerProcess {
 public:
  PeerProcess() = default;
  ~PeerProcess();
  PeerProcess(const PeerProcess &) = delete;
  PeerProcess &operator=(const PeerProcess &) = delete;

  struct Options {
    std::string workDir;           // empty: the test's own
    std::vector<std::string> env;  // NAME=VALUE added to (or replacing in) the test's environment
  };

  // Starts argv[0] (a path) with argv. False when no process could be made;
  // a program that cannot be run ends at once with exit status 127.
  bool start(const std::vector<std::string> &argv, const Options &options);
  bool start(const std::vector<std::string> &argv) { return start(argv, Options{}); }

  // How long the waits below give a peer that is still running: a peer that
  // ends fails them at once, so this only bounds a hung one. On two cores
  // beside a loaded suite a simulator's start has taken over 20 s, and a
  // shorter bound failed tests on load alone. A wait that expects nothing
  // names its own time.
  static constexpr std::chrono::milliseconds kPeerWait = 90s;

  // Waits for the next line of standard output that starts with `prefix`
  // and returns the rest of it; lines before it are passed over (they stay
  // in output()). Nothing when the peer ends or `timeout` runs out first.
  std::optional<std::string> waitLine(const std::string &prefix,
                                      std::chrono::milliseconds timeout = kPeerWait);
  // The next "PORT <n>" line's port: the port the peer bound itself. 0 when
  // none came.
  int waitPort(std::chrono::milliseconds timeout = kPeerWait);
  // Until the peer's own process group listens on TCP `port` of this host.
  bool waitListening(int port, std::chrono::milliseconds timeout = kPeerWait);
  // Until the peer has ended by itself; its wait status, or nothing.
  std::optional<int> waitExit(std::chrono::milliseconds timeout = 20s);

  std::string output() const;  // standard output so far
  std::string errors() const;  // standard error so far
  bool running();
  pid_t pid() const { return pid_; }

  // Sends `sig` to the peer's process group (while the peer runs).
  void signal(int sig);
  // Writes text to the peer's standard input (tools that take commands
  // there). False when the input is closed or the write failed.
  bool writeInput(const std::string &text);
  // Closes the peer's standard input: the Python tools take it as "end".
  void closeInput();
  // Ends the peer and everything it started (its process group): input
  // closed, SIGTERM, SIGKILL after `grace`, reaped. Returns the wait status
  // (or -1 when nothing ran). Safe to call twice.
  int stop(std::chrono::milliseconds grace = 3s);

 private:
  void readLoop(int outFd, int errFd, int wakeFd);
  bool reap(int options);

  pid_t pid_ = -1;
  int input_ = -1;
  int wake_[2] = {-1, -1};  // written by stop() to end the reader
  int status_ = -1;
  bool exited_ = false;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::string out_;
  std::string err_;
  size_t consumed_ = 0;  // of out_, by waitLine
  bool eof_ = false;
};

// python3's http.server serving the folder `root` on a port it bound
// itself; port() is 0 when it did not come up. Ends with the object.
class StaticHttpServer {
 public:
  explicit StaticHttpServer(const std::string &root);
  int port() const { return port_; }

 private:
  PeerProcess peer_;
  int port_ = 0;
};

// Runs argv to its end (no shell) and returns its wait status, or -1 when
// it could not be started or ran past `timeout` (it is then killed).
// `output`, when given, receives its standard output.
int runToEnd(const std::vector<std::string> &argv, std::chrono::milliseconds timeout = 120s,
             std::string *output = nullptr);

// For servers whose configuration names the ports (apache2, lighttpd,
// nginx): picks `count` ports nobody listens on, has `prepare` write the
// configuration for them and return the command line, starts it and waits
// until the peer itself listens on every one. A port another process took
// in between makes the peer fail: it is stopped and started again on new
// ports, so that race cannot fail a test. `ports` receives the ports.
bool startOnFreePorts(
    PeerProcess &peer, int count, std::vector<int> &ports,
    const std::function<std::vector<std::string>(const std::vector<int> &)> &prepare,
    int attempts = 6, std::chrono::milliseconds timeout = 20s);

// A TCP or UDP port of 127.0.0.1 nobody has bound at the moment. Only for
// ports the code under test binds itself (or that must stay closed): a
// peer binds its own port. A process is never given the same port twice.
int unusedPort(int type = SOCK_STREAM);

// A TCP port of 127.0.0.1 that refuses connections for as long as the
// object lives: bound and never listening, so nobody else can take it in
// the meantime.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort &) = delete;
  RefusingPort &operator=(const RefusingPort &) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Whether a TCP connection to 127.0.0.1:port is accepted.
bool canConnect(int port);

}  // namespace testsupport
