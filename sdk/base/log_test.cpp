#include "sdk/base/log.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace ns_RirIRE {
namespace {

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
  EXPECT_EQ(DeviceLogContext("h", "chl", static_cast<int32_t>(high), self), want);
}

TEST(LogWriter, OverlongLineIsCutWithoutNewline) {
  std::string msg(2000, 'x');
  char out[1024];
  int n = FormatLogLine(out, sizeof(out), 0, 0, 355, 1, "f.cpp", 1, "fn", msg.c_str());
  EXPECT_EQ(n, 1023);
  EXPECT_EQ(std::string(out).size(), 1023u);
  EXPECT_NE(out[1022], '\n');
}

TEST(LogWriter, MessageCutAt510AndPercentKept) {
  // WriteLog returns what it wrote; the message part is bounded at 510.
  testing::internal::CaptureStdout();
  std::string exact(510, 'a');
  std::string longer(600, 'b');
  WriteLog(1, 355, "f.cpp", 7, "fn", "%s", exact.c_str());
  WriteLog(5, 355, "f.cpp", 8, "fn", "%s", longer.c_str());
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
    SetLogDebug(c.debug);
    testing::internal::CaptureStdout();
    const int n = WriteLog(c.level, kLogModuleSdk, "log_test.cpp", 1, "f", "line %d", c.level);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(n > 0, c.written);
    EXPECT_EQ(out.find("line ") != std::string::npos, c.written) << out;
  }
  SetLogDebug(false);
}

TEST(LogWriter, LogPathIsSetOnce) {
  SetLogPath("cloudsdk.log");
  SetLogPath("talvexsdk.log");
  EXPECT_STREQ(GetLogPath(), "cloudsdk.log");
}

TEST(LogWriter, BaseNameOfCompiledPath) {
  EXPECT_STREQ(LogBaseName("/a/b/c.cpp"), "c.cpp");
  EXPECT_STREQ(LogBaseName("c.cpp"), "c.cpp");
}

}  // namespace
}  // namespace ns_RirIRE
