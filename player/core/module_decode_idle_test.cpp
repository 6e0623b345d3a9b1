// The decode thread sleeps on its empty packet queue without a time-out:
// an idle port never wakes it, a frame or a close does.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "player/core/module_queue.h"
#include "player/core/player_manager.h"
#include "player/core/player_sdk_func.h"
#include "testsupport/thread_wakeups.h"

namespace module_decode_idle_test {

// A stop that clears the run flag and wakes the reader between the
// reader's own look at the flag and its wait is not missed: the wait reads
// the flag under the queue's lock.
TEST(DecodeIdle, AStopBeforeTheWaitEndsItAndAFrameOrAStopWakesTheWaiter) {
    QUEUE_PACKET_BUFFER_S stQueue{};
    ASSERT_EQ(PLAYER_OK, QUEUE_InitPacketBuffer(&stQueue, 64, 8));
    std::atomic<u32> bRun{0};
    QUEUE_WakeReader(&stQueue);  // gone before the wait, as in the race
    EXPECT_EQ(PLAYER_OK, QUEUE_WaitPacketWhileRunning(&stQueue, bRun));
    EXPECT_EQ(PLAYER_ERR_PARAM, QUEUE_WaitPacketWhileRunning(nullptr, bRun));
    for (const bool bFrame : {true, false}) {
        bRun.store(1);
        std::thread reader(
            [&] { EXPECT_EQ(PLAYER_OK, QUEUE_WaitPacketWhileRunning(&stQueue, bRun)); });
        if (bFrame) {
            const u8 aucPacket[4] = {1, 2, 3, 4};
            ASSERT_EQ(PLAYER_OK, QUEUE_AddPacket(aucPacket, sizeof(aucPacket), &stQueue));
        } else {
            bRun.store(0);
            QUEUE_WakeReader(&stQueue);
        }
        reader.join();
        QUEUE_ClearPacketBuffer(&stQueue);
    }
    QUEUE_DestroyPacketBuffer(&stQueue);
}

// The player stays up only for the test: other suites start their own.
struct PlayerUp {
    PlayerUp() { bUp = TQPlayer_Init() == TRUE; }
    ~PlayerUp() {
        if (bUp) TQPlayer_Cleanup();
    }
    bool bUp = false;
};

TEST(DecodeIdle, AnOpenPortWithNothingQueuedNeverWakesItsDecodeThread) {
    PlayerUp stPlayer;
    ASSERT_TRUE(stPlayer.bUp);
    u32 ulPort = 0;
    ASSERT_TRUE(TQPlayer_AllocPort(&ulPort));
    const std::set<long> setBefore = testsupport::processThreads();
    ASSERT_TRUE(TQPlayer_OpenInputStream(ulPort, nullptr, 0));
    long lDecode = 0;
    for (const long lTid : testsupport::processThreads())
        if (setBefore.count(lTid) == 0) lDecode = lTid;
    EXPECT_NE(lDecode, 0);
    EXPECT_TRUE(testsupport::sleepsWithoutWaking(lDecode, std::chrono::milliseconds(300)));
    // The close wakes it: it returns with the thread joined.
    EXPECT_TRUE(TQPlayer_CloseInputStream(ulPort));
    EXPECT_EQ(testsupport::threadSleeps(lDecode), -1);
    TQPlayer_FreePort(ulPort);
}

}  // namespace module_decode_idle_test
