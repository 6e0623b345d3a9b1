/*
 * Checks the log writer from the format of one line up to when lines reach a file. The format
 * tests call the formatting functions or capture standard output. The hold and buffer tests point
 * standard output and standard error at one temporary file with SharedLogFile, run a table of
 * steps, and compare the whole file after each step. The writer's settings (debug, buffered, log
 * path) belong to the process, so tests that switch the first two put them back, and Buffered does
 * so by scope.
 */
#include "sdk/base/log.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace ns_RirIRE {
namespace {

// Goes through mktime, the inverse of the localtime_r call in FormatLogLine, so the expected stamp
// holds in whatever time zone the test runs. An isdst of -1 lets the library work out daylight
// saving time. The year is fixed because the stamp does not print it.
long LocalEpoch(int mon, int day, int h, int m, int s) {
  struct tm t = {};
  t.tm_year = 2026 - 1900;
  t.tm_mon = mon - 1;
  t.tm_mday = day;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  t.tm_isdst = -1;
  return static_cast<long>(mktime(&t));
}

TEST(LogWriter, LineMatchesFormatToTheCharacter) {
  char out[1024];
  // 45999 microseconds are divided by 1000 as integers and so print as .045, cut and not rounded
  // to .046.
  int n = FormatLogLine(out, sizeof(out), LocalEpoch(6, 1, 9, 5, 3), 45999, 355, 140234,
                        "thread.cpp", 42, "TALVEX_Init", "SDK Version: V1.2.x");
  std::string line(out);
  EXPECT_EQ(line,
            "[06-01 09:05:03.045][id:355][thr:140234][thread.cpp-42](TALVEX_Init) "
            "SDK Version: V1.2.x\n");
  EXPECT_EQ(n, static_cast<int>(line.size()));
}

// The device context reads as the device objects' lines always printed it
// by hand, to the character.
TEST(LogWriter, DeviceContextAsLinesPrintedIt) {
  int object = 0;
  const void *self = &object;
  char want[128];
  std::snprintf(want, sizeof want, "IP : %s, userID : %p", "192.0.2.4", self);
  EXPECT_EQ(DeviceLogContext("192.0.2.4", self), want);
  // How %p prints null differs between C libraries, so the expected text comes from the same call
  // and not from a literal.
  std::snprintf(want, sizeof want, "IP : %s, userID : %p", "", nullptr);
  EXPECT_EQ(DeviceLogContext("", nullptr), want);
  const struct {
    const char *label;
    int32_t value;
  } cases[] = {{"chl", 3}, {"chl", -1}, {"channel ID", 0}, {"ReportMode", INT32_MIN}};
  for (const auto &c : cases) {
    std::snprintf(want, sizeof want, "IP : %s, %s : %d, userID : %p", "fe80::1", c.label, c.value,
                  self);
    EXPECT_EQ(DeviceLogContext("fe80::1", c.label, c.value, self), want);
  }
  // A channel number held unsigned prints as %d printed it.
  const uint32_t high = 0xFFFFFFFFu;
  std::snprintf(want, sizeof want, "IP : %s, chl : %d, userID : %p", "h", static_cast<int>(high),
                self);
  // The cast turns 0xFFFFFFFF into -1 before it widens to the long parameter. Without it, a 64-bit
  // long would print 4294967295.
  EXPECT_EQ(DeviceLogContext("h", "chl", static_cast<int32_t>(high), self), want);
}

TEST(LogWriter, OverlongLineIsCutWithoutNewline) {
  std::string msg(2000, 'x');
  char out[1024];
  int n = FormatLogLine(out, sizeof(out), 0, 0, 355, 1, "f.cpp", 1, "fn", msg.c_str());
  // snprintf reports the length it wanted, over 2000; FormatLogLine returns what fits instead,
  // 1024 less the terminator. The newline is the last character of the format, so it is what a cut
  // line loses.
  EXPECT_EQ(n, 1023);
  EXPECT_EQ(std::string(out).size(), 1023u);
  EXPECT_NE(out[1022], '\n');
}

TEST(LogWriter, MessageCutAt510AndPercentKept) {
  // WriteLog returns what it wrote; the message part is bounded at 510.
  testing::internal::CaptureStdout();
  // WriteLog gives vsnprintf a size of 511 including the terminator, so 510 characters pass whole
  // and 600 are cut to 510.
  std::string exact(510, 'a');
  std::string longer(600, 'b');
  WriteLog(1, 355, "f.cpp", 7, "fn", "%s", exact.c_str());
  WriteLog(5, 355, "f.cpp", 8, "fn", "%s", longer.c_str());
  // Text from outside travels as an argument of %s, both here and again inside FormatLogLine, so
  // its percent signs are printed and not read as conversions.
  WriteLog(4, 355, "f.cpp", 9, "fn", "%s", "device says 100%s %d %n");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(") " + exact + "\n"), std::string::npos);
  EXPECT_NE(out.find(") " + std::string(510, 'b') + "\n"), std::string::npos);
  EXPECT_EQ(out.find(std::string(511, 'b')), std::string::npos);
  EXPECT_NE(out.find("(fn) device says 100%s %d %n\n"), std::string::npos);
}

// Debug lines are written only when asked for; every other level always.
TEST(LogWriter, DebugLinesOnlyWhenAskedFor) {
  struct Case {
    int level;
    bool debug;
    bool written;
  };
  const Case cases[] = {{kLogLevelDebug, false, false},
                        {kLogLevelDebug, true, true},
                        {1, false, true},
                        {5, false, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.level);
    // An explicit setting replaces whatever the environment asked for, so the cases do not depend
    // on TALVEX_SDK_DEBUG_LOG.
    SetLogDebug(c.debug);
    testing::internal::CaptureStdout();
    const int n = WriteLog(c.level, kLogModuleSdk, "log_test.cpp", 1, "f", "line %d", c.level);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(n > 0, c.written);
    EXPECT_EQ(out.find("line ") != std::string::npos, c.written) << out;
  }
  SetLogDebug(false);
}

// Standard output and standard error sent into one file, as the app sends
// them into its log file; `text()` reads it with each SDK line cut to
// "sdk:<message>\n".
class SharedLogFile {
 public:
  SharedLogFile() {
    fd_ = mkstemp(path_);
    // Text still in the stdio buffers belongs to the old streams; flushed after the dup2 calls it
    // would land in the test file.
    std::fflush(stdout);
    std::fflush(stderr);
    out_ = dup(STDOUT_FILENO);
    err_ = dup(STDERR_FILENO);
    // Both streams become duplicates of one descriptor and share its file offset, so writes
    // through either follow each other instead of overwriting.
    dup2(fd_, STDOUT_FILENO);
    dup2(fd_, STDERR_FILENO);
  }
  ~SharedLogFile() {
    // The streams go back to their saved targets before the copies are closed, so later tests
    // print where they did before.
    dup2(out_, STDOUT_FILENO);
    dup2(err_, STDERR_FILENO);
    close(out_);
    close(err_);
    close(fd_);
    std::remove(path_);
  }
  // A constructor cannot return a failure, so each test asserts this before it relies on the file.
  bool ready() const { return fd_ >= 0 && out_ >= 0 && err_ >= 0; }
  // Opens the file by name, with an offset of its own, so reading between steps does not move the
  // place where the streams write next.
  std::string text() const {
    std::ifstream in(path_);
    std::string out, line;
    while (std::getline(in, line)) {
      // "](f) " ends the prefix of a line logged by a function named "f"; its 5 characters are
      // skipped to reach the message. The helpers below must therefore keep logging as "f", or
      // their lines come back uncut.
      const size_t at = line.find("](f) ");
      out += line.find("[id:355]") != std::string::npos && at != std::string::npos
                 ? "sdk:" + line.substr(at + 5)
                 : line;
      out += '\n';
    }
    return out;
  }

 private:
  char path_[32] = "/tmp/log_hold_XXXXXX";
  int fd_ = -1, out_ = -1, err_ = -1;
};

// Plays the app: a whole line with its newline, sent to standard error, while the SDK's lines go
// to standard output. A hold therefore has runs for two streams to keep in order.
void appLine(const char *text) {
  const std::string line = std::string("app:") + text + "\n";
  WriteLogText(STDERR_FILENO, line.data(), line.size());
}
// Level 1 is neither debug nor error, so the line is not filtered out and does not force a flush.
void sdkLine(const char *text) { WriteLog(1, kLogModuleSdk, "log_test.cpp", 1, "f", "%s", text); }

// The lines of a hold, the SDK's among the app's, reach the file in the
// order they were logged, together when the outermost hold closes; a thread
// joined to the hold logs into it; one not joined writes at once; closing
// the hold on an unrelated thread leaves it open.
TEST(LogHoldTest, HeldLinesKeepTheirOrderWithSdkLinesBetween) {
  struct Step {
    const char *what;
    std::function<void(std::vector<LogHold *> &holds)> run;
    const char *file;  // the file after the step
  };
  // Holds live on the heap because one step opens them and a later one closes them. They are
  // closed last opened first, on the thread that opened them.
  auto open = [](std::vector<LogHold *> &h) { h.push_back(new LogHold); };
  auto close = [](std::vector<LogHold *> &h) {
    delete h.back();
    h.pop_back();
  };
  const struct Case {
    const char *name;
    std::vector<Step> steps;
  } cases[] = {
      {"no hold: each line at once",
       {{"app", [](auto &) { appLine("a"); }, "app:a\n"},
        {"sdk", [](auto &) { sdkLine("b"); }, "app:a\nsdk:b\n"}}},
      {"sdk lines between app lines",
       {{"open", open, ""},
        {"app", [](auto &) { appLine("start"); }, ""},
        {"sdk", [](auto &) { sdkLine("client"); }, ""},
        {"app", [](auto &) { appLine("suc"); }, ""},
        {"close", close, "app:start\nsdk:client\napp:suc\n"},
        {"after", [](auto &) { appLine("after"); },
         "app:start\nsdk:client\napp:suc\napp:after\n"}}},
      {"sdk line first and last, nested hold",
       {{"open", open, ""},
        {"sdk", [](auto &) { sdkLine("one"); }, ""},
        {"inner open", open, ""},
        {"app", [](auto &) { appLine("two"); }, ""},
        {"inner close", close, ""},
        {"sdk", [](auto &) { sdkLine("three"); }, ""},
        {"close", close, "sdk:one\napp:two\nsdk:three\n"}}},
      {"released early, later lines at once",
       {{"open", open, ""},
        {"app", [](auto &) { appLine("one"); }, ""},
        {"release", [](auto &h) { h.back()->Release(); }, "app:one\n"},
        {"sdk", [](auto &) { sdkLine("two"); }, "app:one\nsdk:two\n"},
        {"close", close, "app:one\nsdk:two\n"}}},
      {"a joined thread logs into the hold, another thread at once",
       {{"open", open, ""},
        {"app", [](auto &) { appLine("start"); }, ""},
        {"other thread", [](auto &) { std::thread([] { sdkLine("elsewhere"); }).join(); },
         "sdk:elsewhere\n"},
        {"joined thread",
         [](auto &) {
           // Must be taken on the thread that has the hold; asked on the new thread, which has
           // none, it would return null.
           HeldLog *held = LogHold::Current();
           std::thread([held] {
             const LogHoldJoin join(held);
             sdkLine("reply");
             appLine("handled");
           }).join();
         },
         "sdk:elsewhere\n"},
        {"app", [](auto &) { appLine("end"); }, "sdk:elsewhere\n"},
        {"close", close, "sdk:elsewhere\napp:start\nsdk:reply\napp:handled\napp:end\n"}}},
      {"released on a joined thread, not on another",
       {{"open", open, ""},
        {"app", [](auto &) { appLine("start"); }, ""},
        {"other thread releases",
         [](auto &h) {
           LogHold *hold = h.back();
           // This thread has neither opened nor joined the hold, so Release finds a different
           // target and returns. "start" stays held and the file stays empty.
           std::thread([hold] { hold->Release(); }).join();
         },
         ""},
        {"joined thread releases",
         [](auto &h) {
           LogHold *hold = h.back();
           HeldLog *held = LogHold::Current();
           std::thread([hold, held] {
             const LogHoldJoin join(held);
             sdkLine("reply");
             // After the join, the hold is this thread's target too, so Release brings the depth
             // to 0 and writes "start" and "reply". "result" then finds no open hold and goes out
             // at once, though the join still lives.
             hold->Release();
             appLine("result");
           }).join();
         },
         "app:start\nsdk:reply\napp:result\n"},
        {"close", close, "app:start\nsdk:reply\napp:result\n"}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<LogHold *> holds;
    // Collected while the streams point at the file and compared after the inner scope has
    // restored them, so that a failure report reaches the real output and not the temporary file.
    std::vector<std::string> got, want;
    {
      SharedLogFile file;
      ASSERT_TRUE(file.ready());
      for (const Step &s : c.steps) {
        s.run(holds);
        got.push_back(std::string(s.what) + ": " + file.text());
        want.push_back(std::string(s.what) + ": " + s.file);
      }
    }
    EXPECT_TRUE(holds.empty());
    EXPECT_EQ(got, want);
  }
}

// Past 64 KB held, the lines go out at once; what follows is held again.
TEST(LogHoldTest, ALargeHoldIsWrittenAsItGrows) {
  SharedLogFile file;
  ASSERT_TRUE(file.ready());
  // Each line is 1024 bytes, so 64 lines are exactly 65536, which is the limit but not past it.
  // The 65th goes over and sends out all 65.
  const std::string line = std::string(1023, 'x') + "\n";
  LogHold hold;
  for (int i = 0; i < 64; ++i) WriteLogText(STDERR_FILENO, line.data(), line.size());
  EXPECT_EQ(file.text(), "");
  WriteLogText(STDERR_FILENO, line.data(), line.size());
  EXPECT_EQ(file.text().size(), 65 * line.size());
  // Passing the limit empties the hold but does not close it, so this line waits until Release;
  // "app:held\n" is the 9 bytes added below.
  appLine("held");
  EXPECT_EQ(file.text().size(), 65 * line.size());
  hold.Release();
  EXPECT_EQ(file.text().size(), 65 * line.size() + 9);
}

void sdkError(const char *text) {
  WriteLog(kLogLevelError, kLogModuleSdk, "log_test.cpp", 1, "f", "%s", text);
}

// The buffered writer for one scope, direct again (and flushed) after it.
struct Buffered {
  Buffered() { SetLogBuffered(true); }
  // Going direct also flushes, so lines still waiting are written before the scope ends.
  ~Buffered() { SetLogBuffered(false); }
};

// Under the buffered writer the lines of the SDK and the app, held or not,
// wait in one buffer and reach the file in the order they were logged: on
// FlushLog, with an error line (what was held before it included), when
// 64 KB wait, and when going direct again.
TEST(BufferedLogTest, LinesWaitUntilAFlushAnErrorLineOrAFullBuffer) {
  struct Step {
    const char *what;
    std::function<void()> run;
    const char *file;  // the file after the step
  };
  // Shared by the steps that open and close a hold; it sits outside the table because the lambdas
  // refer to it after the table is built.
  std::unique_ptr<LogHold> hold;
  const struct Case {
    const char *name;
    std::vector<Step> steps;
  } cases[] = {
      {"plain lines wait for a flush",
       {{"app", [] { appLine("a"); }, ""},
        {"sdk", [] { sdkLine("b"); }, ""},
        {"flush", [] { FlushLog(); }, "app:a\nsdk:b\n"},
        {"app", [] { appLine("c"); }, "app:a\nsdk:b\n"},
        {"flush", [] { FlushLog(); }, "app:a\nsdk:b\napp:c\n"}}},
      {"a closed hold's lines wait too, in their place",
       {{"app", [] { appLine("before"); }, ""},
        {"open", [&] { hold = std::make_unique<LogHold>(); }, ""},
        {"sdk", [] { sdkLine("client"); }, ""},
        {"close", [&] { hold.reset(); }, ""},
        {"app", [] { appLine("after"); }, ""},
        {"flush", [] { FlushLog(); }, "app:before\nsdk:client\napp:after\n"}}},
      {"an error line goes out at once with all before it",
       {{"app", [] { appLine("one"); }, ""},
        {"open", [&] { hold = std::make_unique<LogHold>(); }, ""},
        {"sdk", [] { sdkLine("two"); }, ""},
        {"error", [] { sdkError("three"); }, "app:one\nsdk:two\nsdk:three\n"},
        {"app", [] { appLine("four"); }, "app:one\nsdk:two\nsdk:three\n"},
        {"close", [&] { hold.reset(); }, "app:one\nsdk:two\nsdk:three\n"},
        {"direct again", [] { SetLogBuffered(false); },
         "app:one\nsdk:two\nsdk:three\napp:four\n"}}},
  };
  // In the last case the error line empties both the buffer and the open hold, but the hold stays
  // open. "four" is therefore held, moves to the buffer when the hold closes, and reaches the file
  // when the writer goes direct.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> got, want;
    {
      SharedLogFile file;
      ASSERT_TRUE(file.ready());
      // Declared after the file and so destroyed before it: the closing flush still lands in the
      // temporary file and not in the test's own output.
      const Buffered buffered;
      for (const Step &s : c.steps) {
        s.run();
        got.push_back(std::string(s.what) + ": " + file.text());
        want.push_back(std::string(s.what) + ": " + s.file);
      }
      // Closes a hold that a case left open while the buffer and the file are both still in place.
      hold.reset();
    }
    EXPECT_EQ(got, want);
  }
  SharedLogFile file;
  ASSERT_TRUE(file.ready());
  const Buffered buffered;
  const std::string line = std::string(1023, 'x') + "\n";
  // The same arithmetic as for a hold, now with none open: the buffer itself waits at exactly
  // 65536 bytes and goes out with the 65th line.
  for (int i = 0; i < 64; ++i) WriteLogText(STDERR_FILENO, line.data(), line.size());
  EXPECT_EQ(file.text(), "");
  WriteLogText(STDERR_FILENO, line.data(), line.size());
  EXPECT_EQ(file.text().size(), 65 * line.size());
}

// With nothing to flush them, the lines are in the file kLogFlushMs after
// the first was logged (waited for here up to a deadline of its own).
TEST(BufferedLogTest, LinesReachTheFileWithinTheTimeBound) {
  SharedLogFile file;
  ASSERT_TRUE(file.ready());
  const Buffered buffered;
  // The second round shows that the flusher goes back to waiting after a timed flush and serves
  // the next lines as well.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Taken before the first line is logged, so the time measured below is never shorter than the
    // time the lines have waited.
    const auto logged = std::chrono::steady_clock::now();
    appLine("first");
    sdkLine("second");
    const std::string atOnce = file.text();
    // On a slow machine the flush may already have happened, so the check that the lines still
    // wait is made only within 250 ms, half the bound.
    if (std::chrono::steady_clock::now() - logged < std::chrono::milliseconds(kLogFlushMs / 2)) {
      EXPECT_EQ(atOnce, round == 0 ? "" : "app:first\nsdk:second\n");
    }
    const std::string want =
        round == 0 ? "app:first\nsdk:second\n" : "app:first\nsdk:second\napp:first\nsdk:second\n";
    // Far longer than the 500 ms bound, so a loaded machine does not fail the test; the loop ends
    // as soon as the text matches.
    const auto deadline = logged + std::chrono::seconds(20);
    while (file.text() != want && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(file.text(), want);
  }
}

// A process that exits normally leaves nothing in the buffer.
TEST(BufferedLogTest, LinesWaitingAtExitAreWritten) {
  // The threadsafe style starts the test program afresh for the child. A plain fork would copy the
  // writer's state but not a flusher thread that an earlier test had started.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child runs this test anew up to the statement: it takes the
  // parent's file from the environment.
  const char *const kVar = "TALVEX_LOG_EXIT_TEST_FILE";
  std::string path;
  if (const char *inherited = std::getenv(kVar)) {
    path = inherited;
  } else {
    char made[] = "/tmp/log_exit_XXXXXX";
    const int fd = mkstemp(made);
    ASSERT_GE(fd, 0);
    close(fd);
    path = made;
    // Set before the child starts: running this test from the top, it would otherwise make a
    // second file that the parent does not read.
    setenv(kVar, made, 1);
  }
  // The child ends through std::exit, which runs the atexit handlers, and SetLogBuffered
  // registered FlushLog as one. An exit that skips the handlers would lose the waiting lines.
  EXPECT_EXIT(
      {
        const int fd = open(path.c_str(), O_WRONLY | O_APPEND);
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        SetLogBuffered(true);
        appLine("last words");
        sdkLine("and the sdk's");
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
  unsetenv(kVar);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(path.c_str());
  // Searched for and not compared whole, because the SDK line carries a time stamp and a thread
  // number that differ from run to run.
  EXPECT_NE(text.str().find("app:last words\n"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("and the sdk's\n"), std::string::npos) << text.str();
}

// The recorded name cannot be cleared, so this holds only while nothing else in the process has
// set a path before it.
TEST(LogWriter, LogPathIsSetOnce) {
  SetLogPath("cloudsdk.log");
  SetLogPath("talvexsdk.log");
  EXPECT_STREQ(GetLogPath(), "cloudsdk.log");
}

TEST(LogWriter, BaseNameOfCompiledPath) {
  // With no slash in the path, the result is the whole text, as the second check shows.
  EXPECT_STREQ(LogBaseName("/a/b/c.cpp"), "c.cpp");
  EXPECT_STREQ(LogBaseName("c.cpp"), "c.cpp");
}

}  // namespace
}  // namespace ns_RirIRE
