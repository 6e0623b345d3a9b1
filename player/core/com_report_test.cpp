/*
 * Runs the report queue with its real thread and checks order, field contents, refusal when full
 * and draining without callbacks. The fixture registers Collect, which stores each message in
 * g_received and can hold the report thread while g_block is set. Tests wait with WaitFor and then
 * read the results under g_mutex, which the report thread shares.
 */
#include "player/core/com_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Received {
    u32 ulKind;
    u32 ulPort;
    u32 ulCode;
    u32 ulValue;
    std::string strText;
};

std::mutex g_mutex;
std::condition_variable g_cond;
std::vector<Received> g_received;
bool g_block = false;

// Stores the message before it blocks, so WaitFor(1) proves that the report thread has got this
// far. Waiting on the condition releases the mutex, which lets the test look at g_received
// meanwhile.
void Collect(u32 ulKind, TQPLAYER_RUN_INFO_S *pstInfo) {
    std::unique_lock<std::mutex> lock(g_mutex);
    g_received.push_back(
        {ulKind, pstInfo->ulPort, pstInfo->ulErrCode, pstInfo->ulValue, pstInfo->szPathName});
    g_cond.notify_all();
    g_cond.wait(lock, [] { return !g_block; });
}

// Gives up after 30 seconds, so a lost message fails the test instead of hanging it.
bool WaitFor(size_t nCount) {
    std::unique_lock<std::mutex> lock(g_mutex);
    return g_cond.wait_for(lock, std::chrono::seconds(30),
                           [nCount] { return g_received.size() >= nCount; });
}

class ReportTest : public ::testing::Test {
protected:
    // No lock is needed here: no report thread runs until Report_Init.
    void SetUp() override {
        g_received.clear();
        g_block = false;
        ASSERT_EQ(PLAYER_OK, Report_Init());
        Report_SetRunMsgCB(Collect);
    }
    void TearDown() override {
        {
            // Unblocks Collect first, even after a test that stopped early; otherwise the join in
            // Report_Cleanup would never return.
            std::lock_guard<std::mutex> lock(g_mutex);
            g_block = false;
        }
        g_cond.notify_all();
        Report_Cleanup();
        Report_SetRunMsgCB(nullptr);
    }
};

TEST_F(ReportTest, MessagesArriveInOrderWithTheirFields) {
    char szText[32];
    snprintf(szText, sizeof(szText), "width:%d&height:%d", 1920, 1080);
    ASSERT_EQ(PLAYER_OK, Report_PostMsg(1, 3, 269, 0, szText));
    ASSERT_EQ(PLAYER_OK, Report_PostMsg(0, 4, 268, 0, "/rec/a.mp4"));
    ASSERT_EQ(PLAYER_OK, Report_PostMsg(15, 5, 542, 1234, nullptr));
    ASSERT_TRUE(WaitFor(3));
    std::lock_guard<std::mutex> lock(g_mutex);
    EXPECT_EQ(1u, g_received[0].ulKind);
    EXPECT_EQ(3u, g_received[0].ulPort);
    EXPECT_EQ(269u, g_received[0].ulCode);
    EXPECT_EQ("width:1920&height:1080", g_received[0].strText);
    EXPECT_EQ("/rec/a.mp4", g_received[1].strText);
    EXPECT_EQ(542u, g_received[2].ulCode);
    EXPECT_EQ(1234u, g_received[2].ulValue);
    EXPECT_EQ("", g_received[2].strText);
}

TEST_F(ReportTest, NullMessageIsRefused) {
    EXPECT_EQ(PLAYER_ERR_PARAM, Report_SendMsg(1, nullptr));
}

// With the thread held in Collect nothing drains, so the counts are exact: of 300 posts, codes 1
// to 255 are accepted and 256 to 300 refused.
TEST_F(ReportTest, BlockedCallbackLetsTheQueueHold255Messages) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_block = true;
    }
    ASSERT_EQ(PLAYER_OK, Report_PostMsg(1, 0, 0, 0, nullptr));
    ASSERT_TRUE(WaitFor(1));  // the report thread now waits inside the callback
    u32 ulAccepted = 0;
    u32 ulRefused = 0;
    for (u32 i = 1; i <= 300; ++i) {
        const u32 ulRet = Report_PostMsg(1, 0, i, 0, nullptr);
        if (ulRet == PLAYER_OK) {
            ++ulAccepted;
        } else {
            EXPECT_EQ(PLAYER_ERR_QUEUE_FULL, ulRet);
            ++ulRefused;
        }
    }
    EXPECT_EQ(255u, ulAccepted);
    EXPECT_EQ(45u, ulRefused);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_block = false;
    }
    g_cond.notify_all();
    ASSERT_TRUE(WaitFor(256));
    std::lock_guard<std::mutex> lock(g_mutex);
    // Index 0 holds the blocking message with code 0, so the message with code i sits at index i.
    for (u32 i = 1; i <= 255; ++i) {
        EXPECT_EQ(i, g_received[i].ulCode);
    }
}

TEST(ReportNoCallbackTest, MessagesAreDrainedWithoutCallbacks) {
    ASSERT_EQ(PLAYER_OK, Report_Init());
    // 255 posts fit even if the thread has not taken one yet.
    for (int i = 0; i < 255; ++i) {
        ASSERT_EQ(PLAYER_OK, Report_PostMsg(1, 0, 0, 0, nullptr));
    }
    // Once drained, the queue takes a full load again.
    u32 ulRet = PLAYER_ERR_QUEUE_FULL;
    // One accepted post ends the loop; 3000 tries of 10 ms give the thread about 30 seconds.
    for (int i = 0; i < 3000 && ulRet != PLAYER_OK; ++i) {
        usleep(10 * 1000);
        ulRet = Report_PostMsg(1, 0, 0, 0, nullptr);
    }
    EXPECT_EQ(PLAYER_OK, ulRet);
    Report_Cleanup();
}

}  // namespace
