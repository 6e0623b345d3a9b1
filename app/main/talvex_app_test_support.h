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

// The lines of the sanitizer reports the program wrote to its standard
// error: the program ends with _Exit, so a report changes its exit status
// only when the sanitizer halts on it, and the reports must be read.
// The command a windowed run of the program goes under: an X server of its
// own (testsupport/with_xvfb.sh) on xvfb-run's screen, answering the
// program's status. Not xvfb-run: its server signals it (SIGUSR1) each time
// it is ready again, as when it resets after the program's connection
// closed, and a signal that lands while its exit trap removes its files
// makes its shell take the removal for failed: the run then ends with 5,
// whatever the program's status (more often on a loaded machine).
inline std::vector<std::string> underXvfb() {
  return {"/usr/bin/env", "TALVEX_XVFB_SCREEN=1280x1024x24", TALVEX_WITH_XVFB};
}

inline std::string sanitizerReports(const testsupport::PeerProcess &app) {
  static const char *const kMarks[] = {"WARNING: ThreadSanitizer", "ERROR: AddressSanitizer",
                                       "ERROR: LeakSanitizer", "runtime error: "};
  std::istringstream in(app.errors());
  std::string line, found;
  while (std::getline(in, line)) {
    for (const char *mark : kMarks)
      if (line.find(mark) != std::string::npos) {
        found += line + "\n";
        break;
      }
  }
  return found;
}

}  // namespace talvex_app_test
