// Shared by the tunnel's tests: the far side (tools/t2u_peer.py), UDP
// sockets connected to it, a log capture and small socket helpers.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cloud/t2u/t2u.h"
#include "cloud/t2u/t2u_internal.h"
#include "testsupport/peer_process.h"

namespace t2utest {

using namespace std::chrono_literals;

// Every log line of the library, to wait for and to count.
class LogCapture {
 public:
  static LogCapture &instance() {
    static LogCapture capture;
    return capture;
  }
  static void callback(int, const char *line) { instance().add(line); }
  void install() { t2u_set_log_callback(&LogCapture::callback); }
  void add(const char *line) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(line);
    changed_.notify_all();
  }
  size_t count(const std::string &text) {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (const auto &l : lines_) n += l.find(text) != std::string::npos;
    return n;
  }
  // Until `n` lines hold the text. Each line is looked at once: a bulk
  // transfer logs hundreds of thousands of lines, and rescanning them all on
  // every new one kept the tunnel's own thread waiting on this lock.
  bool waitFor(const std::string &text, size_t n = 1, std::chrono::milliseconds timeout = 30s) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock<std::mutex> lock(mutex_);
    size_t found = 0, scanned = 0;
    for (;;) {
      for (; scanned < lines_.size(); ++scanned)
        found += lines_[scanned].find(text) != std::string::npos;
      if (found >= n) return true;
      if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) return false;
    }
  }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
};

inline int udpBound(int *port) {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  struct sockaddr_in sin;
  memset(&sin, 0, sizeof(sin));
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<struct sockaddr *>(&sin), sizeof(sin));
  socklen_t len = sizeof(sin);
  getsockname(fd, reinterpret_cast<struct sockaddr *>(&sin), &len);
  *port = ntohs(sin.sin_port);
  return fd;
}

inline void udpConnect(int fd, int port) {
  struct sockaddr_in sin;
  memset(&sin, 0, sizeof(sin));
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sin.sin_port = htons(static_cast<uint16_t>(port));
  connect(fd, reinterpret_cast<struct sockaddr *>(&sin), sizeof(sin));
}

inline int tcpListen(int *port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  struct sockaddr_in sin;
  memset(&sin, 0, sizeof(sin));
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<struct sockaddr *>(&sin), sizeof(sin));
  listen(fd, 16);
  socklen_t len = sizeof(sin);
  getsockname(fd, reinterpret_cast<struct sockaddr *>(&sin), &len);
  *port = ntohs(sin.sin_port);
  return fd;
}

inline int tcpConnect(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  struct sockaddr_in sin;
  memset(&sin, 0, sizeof(sin));
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sin.sin_port = htons(static_cast<uint16_t>(port));
  if (connect(fd, reinterpret_cast<struct sockaddr *>(&sin), sizeof(sin)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// A port nobody listens on at the moment (for mode-0 rules, which take a
// fixed port).
inline int freeTcpPort() {
  int port = 0;
  int fd = tcpListen(&port);
  close(fd);
  return port;
}

inline bool readable(int fd, std::chrono::milliseconds timeout) {
  struct pollfd p = {fd, POLLIN, 0};
  return poll(&p, 1, static_cast<int>(timeout.count())) > 0;
}

// Reads exactly n bytes (or until EOF/time-out): what came.
inline std::string readN(int fd, size_t n, std::chrono::milliseconds timeout = 20s) {
  std::string out;
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (out.size() < n) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !readable(fd, left)) break;
    char buf[65536];
    ssize_t got = recv(fd, buf, std::min(sizeof(buf), n - out.size()), 0);
    if (got <= 0) break;
    out.append(buf, static_cast<size_t>(got));
  }
  return out;
}

// True when the peer closed the connection (EOF or reset) within timeout.
inline bool closedByPeer(int fd, std::chrono::milliseconds timeout = 20s) {
  if (!readable(fd, timeout)) return false;
  char c;
  return recv(fd, &c, 1, 0) <= 0;
}

struct Datagram {
  int type = -1;
  uint64_t handle = 0;
  uint32_t seq = 0;
  int length = 0;
  std::string body;  // hex
  bool bad = false;
};

// tools/t2u_peer.py, with the UDP socket of a context connected to it.
class Peer {
 public:
  bool start() {
    std::string tool = std::string(TALVEX_SOURCE_DIR) + "/tools/t2u_peer.py";
    if (!peer_.start({"/usr/bin/python3", tool})) return false;
    port_ = peer_.waitPort();
    if (port_ <= 0) return false;
    int local = 0;
    fd_ = udpBound(&local);
    udpConnect(fd_, port_);
    return cmd("peer " + std::to_string(local)).has_value();
  }
  ~Peer() {
    peer_.stop();
    if (fd_ >= 0) close(fd_);
  }
  int fd() const { return fd_; }
  std::optional<std::string> cmd(const std::string &line) {
    if (!peer_.writeInput(line + "\n")) return std::nullopt;
    return peer_.waitLine("OK");
  }
  int count(int type) {
    auto r = cmd("count " + std::to_string(type));
    return r ? std::stoi(*r) : -1;
  }
  // Every datagram the peer printed so far, in order.
  std::vector<Datagram> received() {
    std::vector<Datagram> all;
    std::istringstream lines(peer_.output());
    std::string line;
    while (std::getline(lines, line)) {
      if (line.rfind("RECV ", 0) != 0) continue;
      std::istringstream in(line.substr(5));
      Datagram d;
      std::string type, handle, seq;
      in >> type >> handle >> seq >> d.length >> d.body;
      d.type = type == "-" ? -1 : std::stoi(type);
      d.handle = handle == "-" ? 0 : std::stoull(handle);
      d.seq = seq == "-" ? 0 : static_cast<uint32_t>(std::stoul(seq));
      if (d.body == "BAD") d.body.clear();
      d.bad = line.find("BAD") != std::string::npos;
      all.push_back(d);
    }
    return all;
  }
  // The next datagram the peer received (each is returned once).
  std::optional<Datagram> next(std::chrono::milliseconds timeout = 20s) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      auto all = received();
      if (all.size() > cursor_) return all[cursor_++];
      if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
      cmd("drain");
      std::this_thread::sleep_for(5ms);
    }
  }
  // The next datagram of the type, passing over others.
  std::optional<Datagram> nextOf(int type, std::chrono::milliseconds timeout = 20s) {
    for (;;) {
      auto d = next(timeout);
      if (!d || d->type == type) return d;
    }
  }
  testsupport::PeerProcess &process() { return peer_; }

 private:
  testsupport::PeerProcess peer_;
  int port_ = 0;
  int fd_ = -1;
  size_t cursor_ = 0;
};

}  // namespace t2utest
