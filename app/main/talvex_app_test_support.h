#pragma once
// What the tests of the program share: its log, read from its standard
// streams and (once it sent them there) from the log files in its home.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/peer_process.h"

namespace talvex_app_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What the program wrote: its standard streams, then (once it sent them to
// its log folder) the log files.
inline std::string logText(const testsupport::PeerProcess &app, const fs::path &home) {
  std::string text = app.output() + app.errors();
  std::error_code ec;
  const fs::path folder = home / "Library/Caches/JQViewLog";
  if (fs::is_directory(folder, ec))
    for (const auto &entry : fs::directory_iterator(folder, ec)) {
      std::ifstream in(entry.path());
      std::stringstream s;
      s << in.rdbuf();
      text += s.str();
    }
  return text;
}

// The program runs on its own; its log is looked at until the lines came or
// the time is up.
inline bool waitForLog(const testsupport::PeerProcess &app, const fs::path &home,
                       const std::vector<std::string> &lines, std::string &text) {
  const auto until = std::chrono::steady_clock::now() + 60s;
  while (std::chrono::steady_clock::now() < until) {
    text = logText(app, home);
    bool all = true;
    for (const auto &line : lines) all = all && text.find(line) != std::string::npos;
    if (all) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

}  // namespace talvex_app_test
