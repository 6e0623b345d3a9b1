#pragma once
// The web servers of the caching player's tests, on 127.0.0.1: nginx serving
// a 3 MB and more MP4 with ranges at 200 KB/s (its access log gives status
// and Range of each request), and tools/range_fault_server.py for answers
// that go wrong. One set per test program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/peer_process.h"

namespace ym_test {

namespace fs = std::filesystem;

inline std::string readAll(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RangeServers {
  fs::path dir;
  testsupport::PeerProcess nginx;
  testsupport::PeerProcess faults;
  int port = 0;
  int faultPort = 0;

  // Makes the clip and starts both servers; false (with a failure noted)
  // when one does not come up.
  bool start(const std::string &name) {
    dir = fs::temp_directory_path() / (name + "_" + std::to_string(getpid()));
    fs::create_directories(dir / "www");
    // Its index comes first, so it plays while it downloads.
    if (testsupport::runToEnd({"/usr/bin/ffmpeg",
                               "-loglevel",
                               "error",
                               "-y",
                               "-f",
                               "lavfi",
                               "-i",
                               "testsrc2=size=640x360:rate=25",
                               "-f",
                               "lavfi",
                               "-i",
                               "sine=frequency=300:sample_rate=44100",
                               "-t",
                               "12",
                               "-c:v",
                               "libx264",
                               "-preset",
                               "veryfast",
                               "-b:v",
                               "2200k",
                               "-pix_fmt",
                               "yuv420p",
                               "-c:a",
                               "aac",
                               "-movflags",
                               "+faststart",
                               movie()}) != 0)
      return false;
    if (fs::file_size(movie()) < 3u * 1000 * 1000) return false;
    const std::string d = (dir / "nginx").string();
    fs::create_directories(d);
    std::vector<int> ports;
    if (!testsupport::startOnFreePorts(nginx, 1, ports, [&](const std::vector<int> &p) {
          std::ofstream(d + "/nginx.conf")
              << "daemon off;\nmaster_process off;\npid " << d << "/nginx.pid;\nerror_log " << d
              << "/error.log;\nevents {}\nhttp {\n log_format ranges '$status \"$http_range\"';\n"
              << " access_log " << d << "/access.log ranges;\n client_body_temp_path " << d
              << "/body;\n proxy_temp_path " << d << "/proxy;\n fastcgi_temp_path " << d
              << "/fastcgi;\n uwsgi_temp_path " << d << "/uwsgi;\n scgi_temp_path " << d
              << "/scgi;\n server {\n  listen 127.0.0.1:" << p[0] << ";\n  root "
              << (dir / "www").string() << ";\n  limit_rate 200k;\n }\n}\n";
          return std::vector<std::string>{"/usr/sbin/nginx", "-e", d + "/error.log", "-p", d, "-c",
                                          d + "/nginx.conf"};
        }))
      return false;
    port = ports[0];
    if (!faults.start({"/usr/bin/python3",
                       std::string(TALVEX_SOURCE_DIR) + "/tools/range_fault_server.py", movie(),
                       "--stall-after", "100000"}))
      return false;
    faultPort = faults.waitPort();
    return faultPort > 0;
  }
  ~RangeServers() {
    nginx.stop();
    faults.stop();
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }

  std::string movie() const { return (dir / "www" / "guide.mp4").string(); }
  std::string access() const { return (dir / "nginx" / "access.log").string(); }
  std::string nginxUrl() const { return "http://127.0.0.1:" + std::to_string(port) + "/guide.mp4"; }
  std::string faultUrl(const std::string &mode) const {
    return "http://127.0.0.1:" + std::to_string(faultPort) + "/" + mode + "/guide.mp4";
  }
  // Empties the access log (nginx reopens it).
  void clearLog() {
    std::ofstream(access(), std::ios::trunc);
    nginx.signal(SIGUSR1);
  }
  // The requests nginx logged: status and Range, one line each.
  std::vector<std::string> logged() const {
    std::vector<std::string> lines;
    std::ifstream in(access());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

}  // namespace ym_test
