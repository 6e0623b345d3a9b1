/*
 * Exercises the operating-system layer: dates, mutex wrappers, folders, threads and logging. The
 * fixture clears g_logLines and installs CaptureLog before each test and removes the callback
 * afterwards, so a log test finds only its own lines there. The rate limit is tested twice, once
 * with made-up times passed straight to JQP_LogLimitPass and once through the logging macro with
 * the real clock.
 */
#include "player/base/player_os.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

// One captured call of the callback. The texts are held as strings, since the pointers handed to
// the callback need not outlive the call.
struct LogLine {
    u32 ulLevel;
    u32 ulModule;
    u32 ulReserved;
    std::string strFile;
    u32 ulLine;
    std::string strText;
};

std::mutex g_logMutex;
std::vector<LogLine> g_logLines;

// Takes the lock because a callback may run on any thread. The tests read g_logLines without it,
// as they log from their own thread.
void CaptureLog(u32 ulLevel, u32 ulModule, u32 ulReserved, const char *pcFile, u32 ulLine,
                const char *pcText) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logLines.push_back({ulLevel, ulModule, ulReserved, pcFile, ulLine, pcText});
}

class PlayerOsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_logLines.clear();
        JQP_SetLogCallBack(CaptureLog);
    }
    void TearDown() override { JQP_SetLogCallBack(nullptr); }
};

// Takes the fields in reading order, year to second, and turns them round for the record, which
// runs from zone and second up to year.
JQP_DATE_TIME_S Date(i64 zone, u64 y, u64 mo, u64 d, u64 h, u64 mi, u64 s) {
    return JQP_DATE_TIME_S{zone, s, mi, h, d, mo, y};
}

TEST_F(PlayerOsTest, MakeTimeCountsSecondsSince1970) {
    struct Case {
        JQP_DATE_TIME_S stDate;
        u64 ulExpected;
    };
    // The third and fourth dates check each other: noon in zone 8 is 04:00 UTC, which is 14400
    // seconds after the midnight that day 0 of March stands for.
    const Case cases[] = {
        {Date(0, 1970, 1, 1, 0, 0, 0), 0},
        {Date(0, 2000, 3, 1, 0, 0, 0), 951868800},
        {Date(8, 2024, 2, 29, 12, 0, 0), 1709179200},  // 04:00 UTC
        {Date(0, 2024, 3, 0, 0, 0, 0), 1709164800},    // day 0: last day of February
        {Date(0, 2024, 0, 1, 0, 0, 0), 1704067200},    // month 0 counts no months
    };
    for (const Case &c : cases) {
        // Starts at 7, so that the first case, whose result is 0, proves the output was written.
        u64 ulSeconds = 7;
        EXPECT_EQ(0, JQP_MakeTime(&c.stDate, &ulSeconds));
        EXPECT_EQ(c.ulExpected, ulSeconds);
    }
}

TEST_F(PlayerOsTest, MakeTimeRejectsOutOfRangeFields) {
    // Each entry breaks a single field, mostly by one step past its limit. The huge year also
    // shows that the check comes before the loop over years, which would otherwise run for a very
    // long time.
    const JQP_DATE_TIME_S bad[] = {
        Date(0, 2024, 13, 1, 0, 0, 0), Date(0, 2024, 1, 1, 24, 0, 0),
        Date(13, 2024, 1, 1, 0, 0, 0), Date(0, 1969, 1, 1, 0, 0, 0),
        Date(0, 2024, 1, 32, 0, 0, 0), Date(-13, 2024, 1, 1, 0, 0, 0),
        Date(0, 10000, 1, 1, 0, 0, 0), Date(0, 0xFFFFFFFFFFFFull, 1, 1, 0, 0, 0),
    };
    for (const JQP_DATE_TIME_S &d : bad) {
        // The value must survive the call, as a refused date leaves the output alone.
        u64 ulSeconds = 42;
        EXPECT_EQ(-1, JQP_MakeTime(&d, &ulSeconds));
        EXPECT_EQ(42u, ulSeconds);
    }
}

TEST_F(PlayerOsTest, MutexWrappersTolerateNull) {
    EXPECT_EQ(-1, JQP_MutexInit(nullptr));
    EXPECT_EQ(-1, JQP_MutexLock(nullptr));
    EXPECT_EQ(0, JQP_MutexUnlock(nullptr));
    EXPECT_EQ(0, JQP_MutexDestroy(nullptr));
    JQP_MUTEX_T stMutex;
    ASSERT_EQ(0, JQP_MutexInit(&stMutex));
    EXPECT_EQ(0, JQP_MutexLock(&stMutex));
    EXPECT_EQ(0, JQP_MutexUnlock(&stMutex));
    EXPECT_EQ(0, JQP_MutexDestroy(&stMutex));
}

TEST_F(PlayerOsTest, MkdirMakesOneFolderAndRefusesAnExistingOne) {
    char szTemplate[] = "/tmp/player_os_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(szTemplate));
    const std::string strDir = std::string(szTemplate) + "/one";
    EXPECT_EQ(0, JQP_Mkdir(strDir.c_str(), 0775));
    EXPECT_EQ(1, JQP_Mkdir(strDir.c_str(), 0775));
    // The parent "a" does not exist, and JQP_Mkdir makes one level only.
    EXPECT_EQ(1, JQP_Mkdir((strDir + "/a/b").c_str(), 0775));
    rmdir(strDir.c_str());
    rmdir(szTemplate);
}

std::atomic<int> g_threadRuns{0};
void *CountingThread(void *pvArg) {
    g_threadRuns.fetch_add(*static_cast<int *>(pvArg));
    return nullptr;
}

TEST_F(PlayerOsTest, ThreadCreateIsJoinableWhenBothFlagsAreGiven) {
    // The thread gets a pointer to this local, so the join below must come before the test
    // returns.
    int iStep = 1;
    VORN_THREAD_T hThread = 0;
    ASSERT_EQ(0, VORN_SDK_thr_create(CountingThread, &iStep, VORN_THR_DETACHED | VORN_THR_JOINABLE,
                                     0, nullptr, &hThread));
    int iDetach = -1;
    pthread_attr_t stAttr;
    // Asks the running thread for its actual state instead of trusting the flags. With both flags
    // given, joinable is applied last and wins.
    ASSERT_EQ(0, pthread_getattr_np(hThread, &stAttr));
    pthread_attr_getdetachstate(&stAttr, &iDetach);
    pthread_attr_destroy(&stAttr);
    EXPECT_EQ(PTHREAD_CREATE_JOINABLE, iDetach);
    EXPECT_EQ(0, VORN_SDK_thr_join(hThread));
    // Read after the join, which guarantees that the thread's increment has happened.
    EXPECT_EQ(1, g_threadRuns.load());
    EXPECT_EQ(0, VORN_SDK_thr_join(0));
}

TEST_F(PlayerOsTest, LocalTimeHasFullYearAndMonthFromOne) {
    struct tm stTm {};
    JQP_GetLocalTime(&stTm);
    EXPECT_GE(stTm.tm_year, 2024);
    EXPECT_GE(stTm.tm_mon, 1);
    EXPECT_LE(stTm.tm_mon, 12);
    JQP_GetLocalTime(nullptr);
}

TEST_F(PlayerOsTest, LogLineCarriesProcessAndThreadPrefix) {
    PLAYER_LOG(PLAYER_LOG_WARN, "Port[%03d] Call %s.", 7, "TQPlayer_OpenSound");
    ASSERT_EQ(1u, g_logLines.size());
    const LogLine &line = g_logLines[0];
    EXPECT_EQ(PLAYER_LOG_WARN, line.ulLevel);
    EXPECT_EQ(358u, line.ulModule);
    EXPECT_EQ(0u, line.ulReserved);
    EXPECT_NE(std::string::npos, line.strFile.find("player_os_test.cpp"));
    EXPECT_GT(line.ulLine, 0u);
    // Repeats the casts of the logger: the low 32 bits of the thread handle are printed as a
    // signed number, so the prefix may hold a minus sign.
    const std::string strPrefix =
        "[" + std::to_string(getpid()) + "-" +
        std::to_string(static_cast<int>(static_cast<u32>(pthread_self()))) + "] ";
    EXPECT_EQ(strPrefix + "Port[007] Call TQPlayer_OpenSound.", line.strText);
}

TEST_F(PlayerOsTest, LongLogMessageIsCutToTheLineBuffer) {
    const std::string strLong(2000, 'x');
    PLAYER_LOG(PLAYER_LOG_INFO, "%s", strLong.c_str());
    ASSERT_EQ(1u, g_logLines.size());
    // 1024 bytes less the NUL. The prefix is part of the 1023, so fewer than 1023 of the "x"
    // characters survive.
    EXPECT_EQ(1023u, g_logLines[0].strText.size());
    EXPECT_EQ('[', g_logLines[0].strText[0]);
}

TEST_F(PlayerOsTest, NoCallbackMeansNoLogging) {
    // Undoes the fixture's installation; the callback's vector must then stay empty.
    JQP_SetLogCallBack(nullptr);
    PLAYER_LOG(PLAYER_LOG_ERROR, "dropped");
    EXPECT_TRUE(g_logLines.empty());
}

TEST_F(PlayerOsTest, LimitLetsOneLinePerIntervalAndCountsTheRest) {
    JQP_LOG_LIMIT_S stLimit{};
    // Starts at 99, so the 0 expected after the first pass shows that the count is written even
    // when nothing was held.
    u32 ulHeld = 99;
    EXPECT_TRUE(JQP_LogLimitPass(&stLimit, 5000, &ulHeld));
    EXPECT_EQ(0u, ulHeld);
    for (int i = 0; i < 1000; ++i) {
        // The pass at 5000 moved the mark to 6000. The times here run from 5000 to 5999, so all
        // 1000 calls are held.
        EXPECT_FALSE(JQP_LogLimitPass(&stLimit, 5000 + i % JQP_LOG_LIMIT_MS, &ulHeld));
    }
    // Exactly on the mark a line passes, and the mark moves to 7000. The same time again is then
    // held, which is the 1 reported at 9000.
    EXPECT_TRUE(JQP_LogLimitPass(&stLimit, 5000 + JQP_LOG_LIMIT_MS, &ulHeld));
    EXPECT_EQ(1000u, ulHeld);
    EXPECT_FALSE(JQP_LogLimitPass(&stLimit, 5000 + JQP_LOG_LIMIT_MS, &ulHeld));
    EXPECT_TRUE(JQP_LogLimitPass(&stLimit, 9000, &ulHeld));
    EXPECT_EQ(1u, ulHeld);
}

TEST_F(PlayerOsTest, LimitedLineNamesTheLinesHeldBack) {
    JQP_LOG_LIMIT_S stLimit{};
    // Presets the count as if three lines had been held; the zero time mark still lets the first
    // line through.
    stLimit.ulHeld = 3;
    PLAYER_LOG_LIMITED(&stLimit, PLAYER_LOG_WARN, "Port[%03d] read failed.", 2);
    // The next one comes within the interval of the first.
    PLAYER_LOG_LIMITED(&stLimit, PLAYER_LOG_WARN, "Port[%03d] read failed.", 2);
    ASSERT_EQ(1u, g_logLines.size());
    EXPECT_EQ(PLAYER_LOG_WARN, g_logLines[0].ulLevel);
    const std::string &strText = g_logLines[0].strText;
    EXPECT_NE(std::string::npos, strText.find("Port[002] read failed. (3 more like it held back)"))
        << strText;
    // The first line took the 3 and reset the count, so this 1 is the second call alone.
    EXPECT_EQ(1u, stLimit.ulHeld.load());
}

}  // namespace
