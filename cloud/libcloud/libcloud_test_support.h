// Shared by the NAT-traversal tests: a log capture, a test CA with a
// certificate for 127.0.0.1 made by the openssl command, tools/cloud_sim.py
// with its tunnel server, and a device socket that answers the punch.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cloud/libcloud/libcloud.h"
#include "cloud/libcloud/libcloud_internal.h"
#include "testsupport/peer_process.h"

namespace lctest {

using namespace std::chrono_literals;

class Log {
 public:
  static Log &get() {
    static Log log;
    return log;
  }
  static void callback(int, const char *line) { get().add(line); }
  void add(const char *line) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(line);
  }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
  }
  size_t count(const std::string &text) {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (const auto &l : lines_) n += l.find(text) != std::string::npos;
    return n;
  }
  bool wait(const std::string &text, size_t n = 1, std::chrono::seconds limit = 30s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (count(text) >= n) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  std::string all() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string s;
    for (const auto &l : lines_) s += l;
    return s;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

inline bool sh(const std::string &cmd) { return system((cmd + " >/dev/null 2>&1").c_str()) == 0; }

// A test CA and a server certificate for an IP address issued by it.
struct TestCa {
  std::filesystem::path dir;
  bool ok = false;
  explicit TestCa(const std::string &ip = "127.0.0.1") {
    dir = std::filesystem::temp_directory_path() / ("libcloud_ca." + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "ext") << "subjectAltName=IP:" << ip << "\nbasicConstraints=CA:FALSE\n"
                               << "extendedKeyUsage=serverAuth\n";
    std::string d = "'" + dir.string() + "/";
    ok = sh("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
            " -subj '/CN=libcloud test CA' -keyout " +
            d + "ca.key' -out " + d + "ca.pem'") &&
         sh("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "
            "'/CN=tunnel' -keyout " +
            d + "srv.key' -out " + d + "srv.csr'") &&
         sh("openssl x509 -req -days 2 -in " + d + "srv.csr' -CA " + d + "ca.pem' -CAkey " + d +
            "ca.key' -CAcreateserial -extfile " + d + "ext' -out " + d + "srv.pem'");
  }
  ~TestCa() { std::filesystem::remove_all(dir); }
  std::string path(const char *name) const { return (dir / name).string(); }
};

// tools/cloud_sim.py: STUN on 127.0.0.1/127.0.0.2 and the tunnel server.
struct CloudSim {
  testsupport::PeerProcess proc;
  int stunPort = 0;
  int httpsPort = 0;
  bool start(const TestCa &ca, const std::vector<std::string> &extra = {}) {
    std::vector<std::string> argv = {std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py",
                                     "--port",
                                     "0",
                                     "--tls",
                                     ca.path("srv.pem"),
                                     ca.path("srv.key")};
    argv.insert(argv.end(), extra.begin(), extra.end());
    if (!proc.start(argv)) return false;
    stunPort = proc.waitPort();
    auto https = proc.waitLine("HTTPS ");
    httpsPort = https ? atoi(https->c_str()) : 0;
    return stunPort > 0 && httpsPort > 0;
  }
  std::string stunServer() const { return "127.0.0.1:" + std::to_string(stunPort); }
  std::string url() const { return "127.0.0.1:" + std::to_string(httpsPort); }
  bool command(const std::string &line, const char *answer = "OK") {
    return proc.writeInput(line + "\n") && proc.waitLine(answer).has_value();
  }
  // The next tunnel request: {path, t, cid, op, sp, device}.
  std::vector<std::string> nextRequest(std::chrono::milliseconds limit = 30s) {
    auto line = proc.waitLine("TUNNEL ", limit);
    std::vector<std::string> words;
    if (!line) return words;
    line = "TUNNEL " + *line;
    size_t start = 0;
    while (start <= line->size()) {
      size_t end = line->find(' ', start);
      if (end == std::string::npos) end = line->size();
      words.push_back(line->substr(start, end - start));
      start = end + 1;
    }
    return words;
  }
};

// A UDP socket on 127.0.0.1 that answers the phone's probes for one call id
// (or another, to play a wrong device), from a thread.
class ProbeDevice {
 public:
  explicit ProbeDevice(bool answer = true) : answer_(answer) {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr *>(&sin), sizeof(sin));
    socklen_t len = sizeof(sin);
    getsockname(fd_, reinterpret_cast<sockaddr *>(&sin), &len);
    port_ = ntohs(sin.sin_port);
    thread_ = std::thread([this] { run(); });
  }
  ~ProbeDevice() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }
  int port() const { return port_; }
  int probes() const { return probes_.load(); }

 private:
  void run() {
    char buf[512];
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 20) != 1) continue;
      sockaddr_in from{};
      socklen_t len = sizeof(from);
      ssize_t n = recvfrom(fd_, buf, sizeof(buf) - 1, 0, reinterpret_cast<sockaddr *>(&from), &len);
      if (n <= 0) continue;
      buf[n] = 0;
      const char *id = strstr(buf, "<PeerID>");
      if (!id) continue;  // tunnel traffic: never answered
      ++probes_;
      if (!answer_) continue;
      char peerId[64] = {};
      sscanf(id, "<PeerID>%63[^<]", peerId);
      std::string reply = std::string("<root><PeerID>") + peerId +
                          "</PeerID><PeerIP>127.0.0.1</PeerIP><PeerPort>" +
                          std::to_string(ntohs(from.sin_port)) + "</PeerPort></root>";
      sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr *>(&from), len);
    }
  }
  bool answer_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<int> probes_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

inline std::string tryStun(int devicePort, const std::string &cid, const std::string &op = "op1") {
  return "send <root><t>TryStun</t><sp>0;" + std::to_string(devicePort) +
         "</sp><ci>127.0.0.1</ci><cid>" + cid + "</cid><op>" + op + "</op></root>";
}

// Short waits for the tests that do not check them.
inline void quickTiming() {
  auto &t = libcloud::timing();
  t.punchWaitMs = 50;
  t.punchHandoverMs = 300;
  t.stunFastMs = 100;
  t.portsWaitMs = 5000;
  t.keepAliveIntervalMs = 100;
  t.keepAliveReadMs = 100;
}

}  // namespace lctest
