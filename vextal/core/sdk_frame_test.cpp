#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "testsupport/fresh_process.h"
#include "vextal/base/sdk_client.h"
#include "vextal/base/sdk_convert.h"
#include "vextal/base/sdk_runtime.h"
#include "vextal/base/vextal_sdk_api.h"

using namespace vextal;

namespace {
std::vector<std::string> g_lines;
void keepLine(int32_t, const char *, int32_t, const char *text) { g_lines.push_back(text); }
void otherLine(int32_t, const char *, int32_t, const char *) {}

void *g_seenUser;
void exceptionCb(uint32_t, int32_t, int32_t, void *user) { g_seenUser = user; }
void cloudCb(int32_t, tagVEXTALDevLoginCBInfo *, void *user) { g_seenUser = user; }

// The SDK has no clean-up: it stays up for the rest of the process once
// started, so each test starts it only when no earlier test has.
bool SdkUp() { return SDK_Client() != nullptr || SDK_Init() == 1; }

}  // namespace

TEST(VextalFrame, CallsBeforeInitFailWithNotInitialised) {
  testsupport::InFreshProcess([]() -> const char * {
    if (VEXTAL_GetLastError() != 13) return "last error before init";
    if (VEXTAL_SetAppLogCallBack(keepLine) != 0) return "log hook before init";
    if (VEXTAL_Logout(100000001) != 0) return "logout before init";
    if (VEXTAL_GetLoginInfo(100000001, nullptr) != 0) return "login info before init";
    if (VEXTAL_Login("127.0.0.1", 80, "a", "b", nullptr) != -1) return "login before init";
    if (VEXTAL_GetLastError() != 13) return "last error after the calls";
    return nullptr;
  });
}

TEST(VextalFrame, SecondInitFailsWithAlreadyInitialised) {
  ASSERT_TRUE(SdkUp());
  EXPECT_EQ(SDK_Init(), 0);
  EXPECT_EQ(VEXTAL_GetLastError(), 14);
}

TEST(VextalFrame, NullCallbackKeepsTheEarlierOne) {
  ASSERT_TRUE(SdkUp());
  ASSERT_EQ(VEXTAL_SetAppLogCallBack(keepLine), 1);
  EXPECT_EQ(VEXTAL_SetAppLogCallBack(nullptr), 0);
  EXPECT_EQ(VEXTAL_GetLastError(), 5);
  EXPECT_EQ(VEXTAL_SetAlarmCallBack(nullptr), 0);
  g_lines.clear();
  VX_LOG(0, "still %s", "here");
  EXPECT_EQ(g_lines, std::vector<std::string>{"still here"});
  // The hook stays for the rest of the process: one that keeps nothing.
  ASSERT_EQ(VEXTAL_SetAppLogCallBack(otherLine), 1);
}

TEST(VextalFrame, ExceptionAndCloudCallbacksShareTheLastUserValue) {
  ASSERT_TRUE(SdkUp());
  int a = 0, b = 0;
  ASSERT_EQ(VEXTAL_SetExceptionCallBack(0, nullptr, exceptionCb, &a), 1);
  ASSERT_EQ(VEXTAL_SetCloudLoginCallBack(cloudCb, &b), 1);
  EXPECT_EQ(SDK_Client()->cbUser.load(), &b);
}

TEST(VextalFrame, ServerTimeNeedsALaterValueAndKeeps63Characters) {
  ASSERT_TRUE(SdkUp());
  EXPECT_EQ(VEXTAL_SetServerTime(nullptr, 0), 0);
  // An earlier login in this process may have stored one: a value not
  // later than the floor leaves whatever is there.
  const std::string before = SDK_ServerTime();
  EXPECT_EQ(VEXTAL_SetServerTime("1481472000", 0), 1);
  EXPECT_EQ(SDK_ServerTime(), before);
  EXPECT_EQ(VEXTAL_SetServerTime("1481472001", 0), 1);
  EXPECT_EQ(SDK_ServerTime(), "1481472001");
  std::string seventy(70, '9');
  EXPECT_EQ(VEXTAL_SetServerTime(seventy.c_str(), 0), 1);
  EXPECT_EQ(SDK_ServerTime(), seventy.substr(0, 63));
  EXPECT_EQ(VEXTAL_SetNetworkChange(), 1);
}

TEST(VextalFrame, LongLogLineArrivesCutTo511) {
  ASSERT_TRUE(SdkUp());
  VX_LOG(0, "dropped while no hook is installed");
  ASSERT_EQ(VEXTAL_SetAppLogCallBack(keepLine), 1);
  g_lines.clear();
  std::string text(600, 'x');
  VX_LOG(7, "%s", text.c_str());
  ASSERT_EQ(g_lines.size(), 1u);
  EXPECT_EQ(g_lines[0].size(), 511u);
  ASSERT_EQ(VEXTAL_SetAppLogCallBack(otherLine), 1);
}

TEST(VextalRuntime, BaseNameOfSourcePaths) {
  EXPECT_STREQ(SDK_BaseName("a/b/file"), "file");
  EXPECT_STREQ(SDK_BaseName("file"), "file");
}

TEST(VextalRuntime, PostBeforeWaitIsNotLost) {
  SdkSema sema;
  sema.post();
  EXPECT_EQ(sema.timedWait(5000), 0);
  EXPECT_EQ(sema.timedWait(20), ETIMEDOUT);
}

TEST(VextalRuntime, TenJobsAllRun) {
  std::atomic<int> ran{0};
  {
    SdkJobQueue queue(5);
    EXPECT_EQ(queue.threadCount(), 5);
    SdkSema done;
    for (int i = 0; i < 10; ++i)
      queue.add([&] {
        ran++;
        done.post();
      });
    for (int i = 0; i < 10; ++i) done.wait();
  }
  EXPECT_EQ(ran.load(), 10);
}

TEST(VextalRuntime, IdsWrapAtTheEndOfTheirRange) {
  std::atomic<uint32_t> counter{kUserIdBase};
  EXPECT_EQ(SDK_DrawId(counter, kUserIdBase), 100000001u);
  counter = 199999999;
  EXPECT_EQ(SDK_DrawId(counter, kUserIdBase), 200000000u);
  EXPECT_EQ(SDK_DrawId(counter, kUserIdBase), 100000001u);
}

TEST(VextalRuntime, FoundUserOutlivesItsRemoval) {
  ASSERT_TRUE(SdkUp());
  UserRef added;
  ASSERT_EQ(SDK_AddUserCB(&added), 0);
  added->userId = 100000005;
  UserRef found;
  ASSERT_EQ(SDK_FindUserCB(100000005, &found), 0);
  added.reset();
  ASSERT_EQ(SDK_DelUserCB(found), 0);
  EXPECT_EQ(found->userId, 100000005u);  // still valid: the caller holds it
  UserRef again;
  EXPECT_EQ(SDK_FindUserCB(100000005, &again), 104);
}

TEST(VextalRuntime, LoggingOutUserIsNotFound) {
  ASSERT_TRUE(SdkUp());
  UserRef u;
  ASSERT_EQ(SDK_AddUserCB(&u), 0);
  u->userId = 100000009;
  u->vmp.logout = 1;
  UserRef found;
  EXPECT_EQ(SDK_FindUserCB(100000009, &found), 104);
  EXPECT_EQ(SDK_DelUserCB(u), 0);
}

struct CodeCase {
  int (*fn)(int);
  int from;
  int to;
};

TEST(VextalConvert, CodeTablesAndTheirCrossings) {
  const CodeCase cases[] = {
      {SDK_PlayerErrToSdk, 258, 401}, {SDK_PlayerErrToSdk, 259, 400},
      {SDK_PlayerErrToSdk, 0, 0},     {SDK_PlayerErrToSdk, 520, 408},
      {SDK_PlayerErrToSdk, 1, 1},     {SDK_SoapErrToSdk, 658, 400},
      {SDK_SoapErrToSdk, 659, 401},   {SDK_SoapErrToSdk, 456, 801},
      {SDK_SoapErrToSdk, 50301, 151}, {SDK_SoapErrToSdk, 999, 1},
      {SDK_DevErrToSdk, 50903, 354},  {SDK_DevErrToSdk, 50904, 353},
      {SDK_DevErrToSdk, 50800, 103},  {SDK_DevErrToSdk, 50801, 101},
      {SDK_DevErrToSdk, 50806, 102},  {SDK_DevErrToSdk, 50802, 104},
      {SDK_DevErrToSdk, 50002, 16},   {SDK_DevErrToSdk, 12345, 1},
  };
  for (const auto &c : cases) EXPECT_EQ(c.fn(c.from), c.to) << c.from;
}

TEST(VextalConvert, AddressTexts) {
  const uint32_t v = (192u << 24) | (168u << 16) | (1u << 8) | 1u;
  EXPECT_EQ(SDK_IPToText(v), "192.168.1.1");
  EXPECT_EQ(SDK_TextToIP("192.168.1.1"), v);
  EXPECT_EQ(SDK_TextToNetIP("192.168.1.1"), (1u << 24) | (1u << 16) | (168u << 8) | 192u);
  EXPECT_EQ(SDK_TextToIP(""), 0u);
  EXPECT_EQ(SDK_TextToNetIP(""), 0u);
}

TEST(VextalConvert, VersionNumbers) {
  const std::pair<const char *, uint32_t> cases[] = {
      {"V3.2", 302}, {"B5", 5}, {"abc", 0}, {"12.5", 0}, {nullptr, 0}};
  for (const auto &[text, n] : cases) EXPECT_EQ(SDK_VersionToNumber(text), n) << text;
}

TEST(VextalConvert, DatesAndSecondsInUtc) {
  // The zone is the whole process's: later tests get back the one they had.
  const char *was = std::getenv("TZ");
  const std::string before = was != nullptr ? was : "";
  setenv("TZ", "UTC", 1);
  tzset();
  tagVEXTALTime epoch{1970, 1, 1, 0, 0, 0};
  uint32_t s = 1;
  ASSERT_EQ(SDK_DateToTime(epoch, &s, 1), 0);
  EXPECT_EQ(s, 0u);
  tagVEXTALTime back{};
  ASSERT_EQ(SDK_TimeToDate(1481472000, &back, 1), 0);
  EXPECT_EQ(back.dwYear, 2016u);
  EXPECT_EQ(back.dwMonth, 12u);
  EXPECT_EQ(back.dwDay, 11u);
  if (was != nullptr) {
    setenv("TZ", before.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST(VextalConvert, LocalAddressTowardsLoopback) {
  EXPECT_EQ(SDK_GetLocalIP("127.0.0.1", 1), -1);  // nothing listens on port 1
}

// In a process of its own: the full table would leave no room for the
// users of the tests after it, and theirs would fill it early.
TEST(VextalRuntime, LoginRefusedAt288Users) {
  testsupport::InFreshProcess([]() -> const char * {
    if (!SdkUp()) return "init";
    for (uint32_t i = 0; i < kMaxUsers; ++i) {
      UserRef u;
      if (SDK_AddUserCB(&u) != 0) return "adding a user below the limit";
    }
    tagVEXTALDeviceInfo info;
    if (VEXTAL_Login("127.0.0.1", 80, "a", "b", &info) != -1) return "login over the limit";
    if (VEXTAL_GetLastError() != 22) return "last error of the refused login";
    return nullptr;
  });
}
