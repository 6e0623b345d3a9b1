/*
 * Runs the logger against real files in a scratch app home, with a manual clock and a chosen
 * device model. Each test builds a Fixture first, since the log folder, the clock and the settings
 * store all come from what it installs. The model decides the path taken: "iPhone8,1" lets the
 * streams be redirected, "x86_64" counts as a simulator and keeps them. Because a redirect changes
 * the whole test process, the fixture's destructor puts the streams and the globals back.
 */
#include "app/system/zq_logger.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/device_identity.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/paths.h"

namespace fs = std::filesystem;

namespace {

// A scratch app home and settings store, the streams put back afterwards.
struct Fixture {
  ScratchStorage s;
  // Built on the scratch defaults, so it has to be declared after `s`; destruction then runs in
  // the opposite order.
  ZQAppStorage store{*s.defaults};
  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
  // Copies of the original descriptors, taken while the members are initialised and so before a
  // test can redirect anything.
  int savedOut = dup(1), savedErr = dup(2);
  Fixture(const char *model) {
    platform::Paths::setAppHome(s.folder.path());
    platform::Clock::install(clock);
    platform::DeviceIdentity::setModelIdentifier(model);
    ZQLogger::useStorage(&store);
  }
  ~Fixture() {
    // Flushed before dup2, or text still buffered for the log file would come out on the restored
    // streams.
    fflush(stdout);
    fflush(stderr);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    // Withdrawn here because `store` is destroyed right after this body, and the logger holds only
    // a raw pointer to it.
    ZQLogger::useStorage(nullptr);
    platform::DeviceIdentity::setModelIdentifier("");
    platform::Clock::install(nullptr);
    platform::Paths::setAppHome("");
  }
  // Files made in this order are oldest first.
  void file(const std::string &name, double megabytes) {
    fs::create_directories(ZQLogger::logFolder());
    // The temporary stream closes at the end of the statement, so the full size is on disk before
    // the next step. 0.5 gives 524288 bytes; 1.26 is cut down to 1321205.
    std::ofstream(ZQLogger::logFolder() + "/" + name)
        << std::string(static_cast<size_t>(megabytes * 1048576), 'x');
    // The pause separates the files' times, which is what lets the check tell the oldest.
    usleep(20000);
  }
  std::vector<std::string> files() {
    std::vector<std::string> out;
    for (auto &e : fs::directory_iterator(ZQLogger::logFolder()))
      out.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to compare with a literal
    // list.
    std::sort(out.begin(), out.end());
    return out;
  }
};

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read(const std::string &path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

TEST(ZQLogger, RotationTable) {
  struct Case {
    const char *what;
    std::vector<std::pair<std::string, double>> existing;  // oldest first
    std::vector<std::string> after;                        // sorted names
    std::string writtenTo;                                 // the file that gets the test line
  };
  const std::string fresh = "2023-11-14 22:13:20.txt";  // the manual clock's 1.7e9 in UTC
  // 1.25 MB is still continued and 1.26 MB is not, so the limit itself belongs to the old file.
  // Four files lose one and five also lose just one. The fresh name sorts before "a.txt" because
  // digits precede letters.
  const Case cases[] = {
      {"empty", {}, {fresh}, fresh},
      {"0.5 continued", {{"a.txt", 0.2}, {"b.txt", 0.5}}, {"a.txt", "b.txt"}, "b.txt"},
      {"1.25 continued", {{"a.txt", 1.25}}, {"a.txt"}, "a.txt"},
      {"1.26 new", {{"a.txt", 1.26}}, {fresh, "a.txt"}, fresh},
      {"4 files",
       {{"a.txt", 0}, {"b.txt", 0}, {"c.txt", 0}, {"d.txt", 0}},
       {"b.txt", "c.txt", "d.txt"},
       "d.txt"},
      {"5 files",
       {{"a.txt", 0}, {"b.txt", 0}, {"c.txt", 0}, {"d.txt", 0}, {"e.txt", 0}},
       {"b.txt", "c.txt", "d.txt", "e.txt"},
       "e.txt"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // File names are formed in local time, so the zone is fixed to make `fresh` match on every
    // machine.
    setenv("TZ", "UTC", 1);
    // Built anew for each row, so the streams are restored and the folder starts over between
    // cases.
    Fixture f("iPhone8,1");
    for (const auto &[name, mb] : c.existing) f.file(name, mb);
    ZQLogger::createNewLogFiles();
    printf("line of %s\n", c.what);
    // Output to a file is buffered; without the flush the line might not be there when the file is
    // read back.
    fflush(stdout);
    EXPECT_EQ(f.files(), c.after);
    EXPECT_NE(
        read(ZQLogger::logFolder() + "/" + c.writtenTo).find(std::string("line of ") + c.what),
        std::string::npos);
    EXPECT_EQ(f.store.readLogFilePath().value_or(""), ZQLogger::logFolder());
  }
}

TEST(ZQLogger, OnePerCheckAndSimulatorKeepsStreams) {
  Fixture f("x86_64");
  for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}) f.file(name, 0);
  ZQLogger::createNewLogFiles();
  EXPECT_EQ(f.files(), (std::vector<std::string>{"b.txt", "c.txt", "d.txt", "e.txt"}));
  // The second check takes the next oldest, going from four files to three, although no stream was
  // redirected.
  ZQLogger::createNewLogFiles();
  EXPECT_EQ(f.files(), (std::vector<std::string>{"c.txt", "d.txt", "e.txt"}));
  printf("not redirected\n");
  fflush(stdout);
  // The newest file is the one a redirect would have continued, so its staying empty shows that
  // the line went elsewhere.
  EXPECT_EQ(read(ZQLogger::logFolder() + "/e.txt"), "");
  EXPECT_FALSE(f.store.readLogFilePath().has_value());
}

TEST(ZQLogger, FileFactsAndDeletionLines) {
  Fixture f("x86_64");
  std::vector<std::string> lines;
  platform::Logger::setSink([&](platform::LogLevel, const std::string &l) { lines.push_back(l); });
  f.file("a.txt", 0.5);
  EXPECT_NEAR(ZQLogger::getFileSizeWithPath(ZQLogger::logFolder(), "a.txt"), 0.5, 1e-6);
  EXPECT_EQ(ZQLogger::getFileSizeWithPath(ZQLogger::logFolder(), "none.txt"), -1);
  EXPECT_TRUE(ZQLogger::getCreateDateWithPath(ZQLogger::logFolder(), "a.txt").has_value());
  EXPECT_FALSE(ZQLogger::getCreateDateWithPath(ZQLogger::logFolder(), "none.txt").has_value());
  setenv("TZ", "UTC", 1);
  EXPECT_EQ(ZQLogger::getNewLogFileName(), "2023-11-14 22:13:20.txt");

  ZQLogger::deleteJQViewLogWithPath(ZQLogger::logFolder(), "a.txt");
  ZQLogger::deleteJQViewLogWithPath(ZQLogger::logFolder(), "a.txt");
  ZQLogger::deleteJQViewLogWithPath(ZQLogger::logFolder() + "/missing", "a.txt");
  // The sink refers to the local `lines`, so it is removed before the vector goes out of scope,
  // even if the assertion below ends the test.
  platform::Logger::setSink(nullptr);
  // Fatal on a mismatch, since the lines below index the vector directly. The three are a
  // deletion, a second try on the same file, and a folder that does not exist.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("Talvex_SDK3:delete TalvexLog succeed"), std::string::npos);
  EXPECT_NE(lines[1].find("Talvex_SDK3:delete TalvexLog failed"), std::string::npos);
  EXPECT_NE(lines[2].find("Log file does not exist"), std::string::npos);
}
