// The interface calls' wait for the engine's report: a report already there
// is taken whatever the budget, one that comes while the caller waits wakes
// it, and none within the budget is a time-out.
#include <gtest/gtest.h>

#include <thread>

#include "player/rtsp/rm_client.h"

namespace rm_sync_wait_test {

class RmSyncWait : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(sync.hSyncEvent = RM_CreateSyncEvent(&sync), nullptr); }
    void TearDown() override { RM_CloseSyncEvent(&sync); }
    tagRmSyncInfoS sync{};
};

TEST_F(RmSyncWait, TakesAPostedReportAndTimesOutWithoutOne) {
    const u32 ok = RM_GetProfile().ulOk;
    const u32 fail = RM_GetProfile().ulErrFail;
    struct Case {
        const char *pcName;
        bool bPosted;
        u32 ulBudgetMs;
        u32 ulWant;
    } const astCases[] = {
        // A budget shorter than any polling round still takes a posted report.
        {"posted, no budget", true, 0, ok}, {"posted, 1 ms", true, 1, ok},
        {"posted, 4 ms", true, 4, ok},      {"nothing, no budget", false, 0, fail},
        {"nothing, 2 ms", false, 2, fail},
    };
    for (const Case &c : astCases) {
        if (c.bPosted) {
            ASSERT_EQ(sem_post(sync.hSyncEvent), 0);
        }
        EXPECT_EQ(RM_WaitSyncEvent(&sync, c.ulBudgetMs), c.ulWant) << c.pcName;
        EXPECT_NE(sem_trywait(sync.hSyncEvent), 0) << c.pcName << ": the report is taken once";
    }
}

TEST_F(RmSyncWait, AReportPostedDuringTheWaitEndsIt) {
    std::thread poster([this] { sem_post(sync.hSyncEvent); });
    EXPECT_EQ(RM_WaitSyncEvent(&sync, 60000), RM_GetProfile().ulOk);
    poster.join();
}

TEST_F(RmSyncWait, WithoutAnEventItFails) {
    RM_CloseSyncEvent(&sync);
    EXPECT_EQ(RM_WaitSyncEvent(&sync, 0), RM_GetProfile().ulErrFail);
}

}  // namespace rm_sync_wait_test
