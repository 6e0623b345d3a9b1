/*
 * Starts a child process with pipes on its standard streams, collects what it prints on a reader
 * thread, and ends its whole process group. start() forks the child and hands the output pipes to
 * readLoop(), which appends to out_ and err_ under mutex_ and signals changed_; waitLine()
 * consumes lines from there. The process state (pid_, exited_, status_) is not under that lock and
 * is only touched on the caller's side, through reap(). An ended child stays a zombie until stop()
 * collects it, so the group number remains valid for the last kill. The free functions at the end
 * pick ports and build whole runs out of these steps.
 */
#include "testsupport/peer_process.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

extern char **environ;

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;

// Socket inodes held by the members of process group `group`.
std::set<unsigned long> groupSockets(pid_t group) {
  // Built from /proc: each numeric entry whose process group matches has its fd links read. A
  // process or fd folder that vanishes or cannot be opened during the scan is skipped, so the set
  // is a snapshot.
  std::set<unsigned long> inodes;
  DIR *proc = opendir("/proc");
  if (!proc) return inodes;
  while (dirent *e = readdir(proc)) {
    char *end = nullptr;
    const long pid = std::strtol(e->d_name, &end, 10);
    // The end check rejects names that are not wholly digits, such as "self".
    if (pid <= 0 || *end != '\0' || getpgid(static_cast<pid_t>(pid)) != group) continue;
    const std::string fdDir = std::string("/proc/") + e->d_name + "/fd";
    DIR *fds = opendir(fdDir.c_str());
    if (!fds) continue;
    while (dirent *f = readdir(fds)) {
      char target[64];
      const ssize_t n = readlink((fdDir + "/" + f->d_name).c_str(), target, sizeof(target) - 1);
      if (n <= 0) continue;
      target[n] = '\0';
      unsigned long inode = 0;
      // A socket's link reads like "socket:[12345]", which yields 12345; pipes and plain files do
      // not match and are passed over.
      if (std::sscanf(target, "socket:[%lu]", &inode) == 1) inodes.insert(inode);
    }
    closedir(fds);
  }
  closedir(proc);
  return inodes;
}

// Inodes of the TCP sockets listening on `port` (any local address).
std::set<unsigned long> listeners(int port) {
  std::set<unsigned long> inodes;
  for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
      std::istringstream row(line);
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
      unsigned long inode = 0;
      // The fields before the inode are read only to step over them; a short row is ignored.
      if (!(row >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
            timeout >> inode))
        continue;
      const size_t colon = local.rfind(':');
      // State 0A is LISTEN in the kernel's table. The port is the hexadecimal part after the last
      // colon: "0100007F:1F90" gives 0x1F90, port 8080.
      if (state != "0A" || colon == std::string::npos) continue;
      if (std::strtol(local.c_str() + colon + 1, nullptr, 16) == port) inodes.insert(inode);
    }
  }
  return inodes;
}

// Wait status in waitpid()'s form from waitid()'s answer.
int waitStatus(const siginfo_t &info) {
  // An exit code goes in the second byte, so exit 3 becomes 768; a fatal signal stays in the low
  // seven bits, so SIGKILL becomes 9. WIFEXITED() and its kin then work on the result.
  if (info.si_code == CLD_EXITED) return (info.si_status & 0xff) << 8;
  return info.si_status & 0x7f;
}

}  // namespace

PeerProcess::~PeerProcess() { stop(); }

bool PeerProcess::start(const std::vector<std::string> &argv, const Options &options) {
  // The earlier peer is ended first, even if this start then fails. That also joins the old
  // reader, so nothing else appends to out_ and err_ when they are cleared below.
  stop();
  if (argv.empty()) return false;
  // Everything the child needs is made before fork(): after it only
  // async-signal-safe calls are allowed.
  std::vector<char *> args;
  for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
  args.push_back(nullptr);
  // A variable the options name replaces the test's own: the C library's
  // getenv() returns the first of two entries of one name, so an appended
  // duplicate would go unseen by the peer.
  auto nameOf = [](const std::string &e) { return e.substr(0, e.find('=')); };
  std::vector<std::string> envStrings;
  for (char **e = environ; *e; ++e) {
    const std::string entry(*e);
    bool replaced = false;
    for (const std::string &o : options.env) replaced = replaced || nameOf(o) == nameOf(entry);
    if (!replaced) envStrings.push_back(entry);
  }
  for (const std::string &e : options.env) envStrings.push_back(e);
  std::vector<char *> envp;
  // Pointers are taken only once envStrings is complete: growing the vector moves its strings and
  // would leave earlier pointers dangling.
  for (std::string &e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  const char *dir = options.workDir.empty() ? nullptr : options.workDir.c_str();

  int in[2], out[2], err[2], wake[2];
  // Close-on-exec keeps these descriptors out of the program run here and out of other peers. A
  // peer holding a copy of another's input pipe would keep that input from ever reaching its end.
  if (pipe2(in, O_CLOEXEC) != 0) return false;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]), close(in[1]);
    return false;
  }
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(in[0]), close(in[1]), close(out[0]), close(out[1]);
    return false;
  }
  if (pipe2(wake, O_CLOEXEC) != 0) {
    close(in[0]), close(in[1]), close(out[0]), close(out[1]), close(err[0]), close(err[1]);
    return false;
  }
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    // A test that dies takes its peers with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died before prctl() took effect, in which case no death signal would
    // come; a changed parent pid shows that.
    if (getppid() != parent) _exit(127);
    // The copies made by dup2() do not carry close-on-exec, so just these three survive execve().
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    if (dir && chdir(dir) != 0) _exit(127);
    execve(args[0], args.data(), envp.data());
    // _exit() skips the exit handlers and stdio buffers copied from the test, which exit() would
    // run and flush a second time.
    _exit(127);
  }
  // The parent must drop the child's ends: while it held a write end itself, the reader would
  // never see the end of that pipe.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (pid < 0) {
    close(in[1]), close(out[0]), close(err[0]), close(wake[0]), close(wake[1]);
    return false;
  }
  // Both sides set the group, so that a kill of it cannot come before it exists.
  setpgid(pid, pid);
  pid_ = pid;
  input_ = in[1];
  wake_[0] = wake[0];
  wake_[1] = wake[1];
  exited_ = false;
  status_ = -1;
  {
    // Reset before the reader starts, so that its first bytes are not wiped and a wait does not
    // see the last run's eof_.
    std::lock_guard<std::mutex> lock(mutex_);
    out_.clear();
    err_.clear();
    consumed_ = 0;
    eof_ = false;
  }
  reader_ = std::thread(&PeerProcess::readLoop, this, out[0], err[0], wake[0]);
  return true;
}

void PeerProcess::readLoop(int outFd, int errFd, int wakeFd) {
  // The loop owns outFd and errFd and closes them; wakeFd is only watched. `open` counts the
  // output pipes not yet at their end.
  pollfd fds[3] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // A wake-up wins over pending output: whatever is still in the pipes is dropped.
    if (fds[2].revents != 0) break;
    for (int i = 0; i < 2; ++i) {
      // Any event leads to a read, a hang-up included: remaining bytes come first, then 0 marks
      // the end.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[4096];
      const ssize_t n = read(fds[i].fd, buf, sizeof(buf));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(fds[i].fd);
        // poll() ignores a negative descriptor, so the closed pipe drops out while the other is
        // still followed.
        fds[i].fd = -1;
        --open;
        continue;
      }
      std::lock_guard<std::mutex> lock(mutex_);
      (i == 0 ? out_ : err_).append(buf, static_cast<size_t>(n));
      changed_.notify_all();
    }
  }
  // The wake-up pipe stays open for stop(), which closes it after the join.
  for (int i = 0; i < 2; ++i)
    if (fds[i].fd >= 0) close(fds[i].fd);
  std::lock_guard<std::mutex> lock(mutex_);
  // Set on every way out of the loop, so it means that no more output will come, not that both
  // pipes reached their end.
  eof_ = true;
  changed_.notify_all();
}

std::optional<std::string> PeerProcess::waitLine(const std::string &prefix,
                                                 std::chrono::milliseconds timeout) {
  const auto until = Clock::now() + timeout;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    size_t nl;
    // Complete lines already captured are searched before any time check, so even a zero timeout
    // finds them. consumed_ moves past lines that do not match too, so a later call with another
    // prefix will not see them. A last line without a newline is never returned.
    while ((nl = out_.find('\n', consumed_)) != std::string::npos) {
      std::string line = out_.substr(consumed_, nl - consumed_);
      consumed_ = nl + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.compare(0, prefix.size(), prefix) == 0) return line.substr(prefix.size());
    }
    if (eof_ || pid_ < 0 || Clock::now() >= until) return std::nullopt;
    // The peer may end without closing a pipe a child of its own holds.
    if (changed_.wait_for(lock, 100ms) == std::cv_status::timeout) {
      // The lock is released during the check so that the reader can go on appending. A peer found
      // dead may have left a complete line in that moment, hence the second look for a newline
      // before giving up.
      lock.unlock();
      const bool alive = running();
      lock.lock();
      if (!alive && out_.find('\n', consumed_) == std::string::npos) return std::nullopt;
    }
  }
}

int PeerProcess::waitPort(std::chrono::milliseconds timeout) {
  const std::optional<std::string> rest = waitLine("PORT ", timeout);
  if (!rest) return 0;
  const int port = std::atoi(rest->c_str());
  // Text that is not a number makes atoi() give 0, which falls out here along with ports beyond
  // 65535.
  return port > 0 && port < 65536 ? port : 0;
}

bool PeerProcess::waitListening(int port, std::chrono::milliseconds timeout) {
  const auto until = Clock::now() + timeout;
  while (Clock::now() < until) {
    if (!running()) return false;
    // Matching inodes proves that the listener belongs to this group. A plain connection attempt
    // would also succeed against a stranger that holds the port.
    const std::set<unsigned long> held = groupSockets(pid_);
    for (unsigned long inode : listeners(port))
      if (held.count(inode)) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

std::optional<int> PeerProcess::waitExit(std::chrono::milliseconds timeout) {
  const auto until = Clock::now() + timeout;
  while (running()) {
    if (Clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(10ms);
  }
  // After stop(), or with nothing started, pid_ is -1 and exited_ false: there is no ending to
  // report, even though status_ may hold an old one.
  if (pid_ < 0 && !exited_) return std::nullopt;
  return status_;
}

// Looks at the child without reaping it: a zombie keeps its pid and group,
// so that stop() cannot signal a stranger that got the number again.
bool PeerProcess::reap(int options) {
  if (pid_ < 0 || exited_) return exited_;
  // Zeroed because waitid() with WNOHANG also returns 0 when the child is still running; si_pid
  // then stays 0 and the test below fails.
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT | options) == 0 &&
      info.si_pid == pid_) {
    exited_ = true;
    status_ = waitStatus(info);
  }
  return exited_;
}

bool PeerProcess::running() { return pid_ > 0 && !reap(WNOHANG); }

std::string PeerProcess::output() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return out_;
}

std::string PeerProcess::errors() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return err_;
}

void PeerProcess::signal(int sig) {
  // The negative pid addresses the whole group. Once the peer itself has ended nothing is sent,
  // even if children of its own live on.
  if (running()) kill(-pid_, sig);
}

bool PeerProcess::writeInput(const std::string &text) {
  size_t done = 0;
  while (input_ >= 0 && done < text.size()) {
    // The pipe is blocking and may take only part of the text, so this waits while the peer does
    // not read and continues after the bytes already taken.
    ssize_t n = write(input_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return input_ >= 0;
}

void PeerProcess::closeInput() {
  if (input_ >= 0) close(input_);
  input_ = -1;
}

int PeerProcess::stop(std::chrono::milliseconds grace) {
  closeInput();
  if (pid_ > 0) {
    // A peer already seen to have ended skips SIGTERM and the grace time, but its group still gets
    // the SIGKILL below.
    if (!reap(WNOHANG)) {
      kill(-pid_, SIGTERM);
      const auto until = Clock::now() + grace;
      while (!reap(WNOHANG) && Clock::now() < until) std::this_thread::sleep_for(10ms);
    }
    // Whatever the peer started and left behind goes with it.
    kill(-pid_, SIGKILL);
    int status = 0;
    // This collects the zombie and frees the pid, so it must follow the last kill of the group. A
    // status already noted by reap() is kept.
    if (waitpid(pid_, &status, 0) == pid_ && !exited_) status_ = status;
    exited_ = false;
    pid_ = -1;
  }
  if (reader_.joinable()) {
    // The group is gone, so the pipes reach their end unless something
    // outside it inherited them: then the reader is told to stop waiting.
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Gives the reader up to two seconds to drain the pipes, so that output() is complete after
      // a normal stop().
      changed_.wait_for(lock, 2s, [this] { return eof_; });
    }
    // Written even when the reader has already finished: the byte then just stays in the pipe,
    // whose read end is open until after the join.
    if (write(wake_[1], "x", 1) < 0) std::perror("peer reader wake-up");
    reader_.join();
  }
  for (int &fd : wake_) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  // A second call finds no process and no reader and returns the same status again.
  return status_;
}

StaticHttpServer::StaticHttpServer(const std::string &root) {
  PeerProcess::Options options;
  options.workDir = root;
  if (!peer_.start({"/usr/bin/python3", "-u", "-m", "http.server", "0", "--bind", "127.0.0.1"},
                   options))
    return;
  // "Serving HTTP on 127.0.0.1 port <n> (http://...) ..."
  const std::optional<std::string> rest = peer_.waitLine("Serving HTTP on ");
  const size_t at = rest ? rest->find(" port ") : std::string::npos;
  // " port " is six characters long, so atoi() starts at the first digit and stops at the space
  // after the number.
  if (at != std::string::npos) port_ = std::atoi(rest->c_str() + at + 6);
}

int runToEnd(const std::vector<std::string> &argv, std::chrono::milliseconds timeout,
             std::string *output) {
  PeerProcess p;
  if (!p.start(argv)) return -1;
  const std::optional<int> status = p.waitExit(timeout);
  // Must come before output() and errors(): the exit can be noticed while the last bytes are still
  // in the pipes, and stop() joins the reader.
  p.stop();
  if (output) *output = p.output();
  if (!status) {
    std::fprintf(stderr, "%s ran past its time and was killed\n", argv[0].c_str());
    return -1;
  }
  const std::string errors = p.errors();
  if (*status != 0 && !errors.empty()) std::fprintf(stderr, "%s", errors.c_str());
  return *status;
}

bool startOnFreePorts(
    PeerProcess &peer, int count, std::vector<int> &ports,
    const std::function<std::vector<std::string>(const std::vector<int> &)> &prepare, int attempts,
    std::chrono::milliseconds timeout) {
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    ports.clear();
    while (static_cast<int>(ports.size()) < count) {
      const int port = unusedPort(SOCK_STREAM);
      // Failing to get a port or to create the process ends everything at once; only a peer that
      // does not listen is tried again.
      if (port <= 0) return false;
      bool dup = false;
      for (int p : ports) dup = dup || p == port;
      if (!dup) ports.push_back(port);
    }
    const std::vector<std::string> argv = prepare(ports);
    if (!peer.start(argv)) return false;
    bool up = true;
    // Each port gets the full timeout, so two ports may take twice as long; after the first
    // failure the rest are not waited for.
    for (int port : ports) up = up && peer.waitListening(port, timeout);
    if (up) return true;
    // Stopping first completes the error text printed below.
    peer.stop();
    std::fprintf(stderr, "%s did not come up (attempt %d of %d)\n%s", argv[0].c_str(), attempt,
                 attempts, peer.errors().c_str());
  }
  return false;
}

int unusedPort(int type) {
  // Two calls of one test may not get the same port: a closed port is free
  // again at once, and the kernel may well hand it out twice in a row.
  static std::mutex lock;
  static std::set<int> given;
  for (int attempt = 0; attempt < 64; ++attempt) {
    const int s = socket(AF_INET, type, 0);
    if (s < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(a);
    int port = -1;
    // The port in `a` is still 0, which makes the kernel choose one; getsockname() reads back
    // which.
    if (bind(s, reinterpret_cast<sockaddr *>(&a), sizeof(a)) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr *>(&a), &len) == 0)
      port = ntohs(a.sin_port);
    close(s);
    if (port < 0) return -1;
    std::lock_guard<std::mutex> hold(lock);
    // insert() reports false for a port handed out before; the loop then asks again, up to 64
    // times.
    if (given.insert(port).second) return port;
  }
  return -1;
}

RefusingPort::RefusingPort() {
  // Close-on-exec keeps peers started meanwhile from inheriting the socket and holding the port
  // beyond this object's life. If a step here fails, port_ stays 0.
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(a);
  if (bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof(a)) == 0 &&
      getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &len) == 0)
    port_ = ntohs(a.sin_port);
}

RefusingPort::~RefusingPort() {
  if (fd_ >= 0) close(fd_);
}

bool canConnect(int port) {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  // Success needs only a listening socket: the kernel completes the connection before the server
  // calls accept(). The server may therefore see a connection that closes without sending
  // anything.
  const bool ok = connect(s, reinterpret_cast<sockaddr *>(&a), sizeof(a)) == 0;
  close(s);
  return ok;
}

}  // namespace testsupport
