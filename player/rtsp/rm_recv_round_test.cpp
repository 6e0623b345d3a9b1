// The receive thread's wait for a round: data already there is taken at
// once, playing sessions take rounds on the batch timer until they have been
// quiet for RM_RECV_QUIET_ROUNDS rounds, and anything else waits in select.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "player/rtsp/rm_engine.h"

namespace {

class RmRecvRound : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, aiFd), 0);
        // Short waits: the cases look at what the wait returns and counts,
        // not at how long it took.
        tagRmProfileS P = RM_DefaultProfile();
        P.ulBatchUs = 100;
        P.ulSelectMs = 1;
        RM_SetProfile(P);
    }
    void TearDown() override {
        RM_SetProfile(RM_DefaultProfile());
        close(aiFd[0]);
        close(aiFd[1]);
    }
    // One wait on the reading end: select's result, and whether the
    // descriptor was left in the read set.
    int Wait(bool bPlaying, u32 &ulQuiet, bool *pbReady) {
        fd_set stRead, stWrite;
        FD_ZERO(&stRead);
        FD_ZERO(&stWrite);
        FD_SET(aiFd[0], &stRead);
        const int iRet = RM_WaitRecvRound(aiFd[0], &stRead, &stWrite, bPlaying, ulQuiet);
        *pbReady = FD_ISSET(aiFd[0], &stRead) != 0;
        return iRet;
    }
    int aiFd[2] = {-1, -1};
};

TEST_F(RmRecvRound, DataAlreadyWaitingIsTakenAndEndsTheQuietCount) {
    ASSERT_EQ(write(aiFd[1], "$", 1), 1);
    for (bool bPlaying : {true, false}) {
        u32 ulQuiet = 3;
        bool bReady = false;
        EXPECT_EQ(Wait(bPlaying, ulQuiet, &bReady), 1) << bPlaying;
        EXPECT_TRUE(bReady) << bPlaying;
        EXPECT_EQ(ulQuiet, 0u) << bPlaying;
    }
}

TEST_F(RmRecvRound, QuietRoundsCountUpWhilePlayingThenTheWaitIsSelects) {
    struct Case {
        bool bPlaying;
        u32 ulBatchUs;
        u32 ulQuietBefore;
        u32 ulQuietAfter;
    };
    const Case aCases[] = {
        {true, 100, 0, 1},                                            // a round on the timer
        {true, 100, RM_RECV_QUIET_ROUNDS - 1, RM_RECV_QUIET_ROUNDS},  // the last one
        {true, 100, RM_RECV_QUIET_ROUNDS, RM_RECV_QUIET_ROUNDS},      // quiet: select's wait
        {true, 0, 0, 0},                                              // no batch time
        {false, 100, 0, 0},                                           // not every session plays
    };
    for (const Case &c : aCases) {
        tagRmProfileS P = RM_GetProfile();
        P.ulBatchUs = c.ulBatchUs;
        RM_SetProfile(P);
        u32 ulQuiet = c.ulQuietBefore;
        bool bReady = true;
        EXPECT_EQ(Wait(c.bPlaying, ulQuiet, &bReady), 0) << c.ulQuietBefore;
        EXPECT_FALSE(bReady);
        EXPECT_EQ(ulQuiet, c.ulQuietAfter) << c.bPlaying << " " << c.ulBatchUs;
    }
}

TEST_F(RmRecvRound, DataComingAfterQuietRoundsWakesTheWaitAndEndsTheCount) {
    u32 ulQuiet = 0;
    bool bReady = true;
    for (u32 i = 0; i < RM_RECV_QUIET_ROUNDS; ++i) EXPECT_EQ(Wait(true, ulQuiet, &bReady), 0);
    EXPECT_EQ(ulQuiet, RM_RECV_QUIET_ROUNDS);
    tagRmProfileS P = RM_GetProfile();
    P.ulSelectMs = 10000;  // the select wait ends with the data, not its time-out
    RM_SetProfile(P);
    // The data is written before the wait begins, so the zero-time look
    // finds it; what matters is that the count starts again.
    ASSERT_EQ(write(aiFd[1], "$", 1), 1);
    EXPECT_EQ(Wait(true, ulQuiet, &bReady), 1);
    EXPECT_TRUE(bReady);
    EXPECT_EQ(ulQuiet, 0u);
}

}  // namespace
