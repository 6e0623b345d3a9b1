// Two instances of the client share nothing: each has its own profile,
// request counter and threads, and a thread made by an instance works on it.
#include <gtest/gtest.h>

#include <cstring>

#include "player/rtsp/rm_core.h"
#include "player/rtsp/rm_engine.h"

namespace {

// RM_INSTANCE_COUNT is 2, so this is the one valid index besides the player's.
constexpr u32 kOther = RM_INSTANCE_PLAYER + 1;

void *ReportInstance(void *pv) {
    *static_cast<u32 *>(pv) = RM_CurrentInstance();
    return nullptr;
}

TEST(RmInstance, ProfilesAndCountersAreSeparate) {
    EXPECT_EQ(RM_CurrentInstance(), RM_INSTANCE_PLAYER);
    // Later checks compare with this number, not a fixed one, since earlier tests in the process
    // may already have drawn some.
    const u64 ulPlayerFirst = RM_NextCSeq();
    {
        RmInstanceScope scope(kOther);
        EXPECT_EQ(RM_CurrentInstance(), kOther);
        tagRmProfileS other = RM_DefaultProfile();
        other.pcUserAgent = "Other";
        RM_SetProfile(other);
        EXPECT_STREQ(RM_GetProfile().pcUserAgent, "Other");
        const u64 ulOtherFirst = RM_NextCSeq();
        EXPECT_EQ(RM_NextCSeq(), ulOtherFirst + 1);
        {
            // The innermost scope wins. The player's counter moves on by one although the other
            // instance drew two numbers meanwhile.
            RmInstanceScope back(RM_INSTANCE_PLAYER);
            EXPECT_STREQ(RM_GetProfile().pcUserAgent, RM_DefaultProfile().pcUserAgent);
            EXPECT_EQ(RM_NextCSeq(), ulPlayerFirst + 1);
        }
        EXPECT_EQ(RM_CurrentInstance(), kOther);
        // An installed profile outlasts the scope, so the default is put back for later users of
        // this instance.
        RM_SetProfile(RM_DefaultProfile());
    }
    EXPECT_EQ(RM_CurrentInstance(), RM_INSTANCE_PLAYER);
    EXPECT_EQ(RM_NextCSeq(), ulPlayerFirst + 2);
}

TEST(RmInstance, ThreadsWorkOnTheirMakersInstance) {
    for (u32 ulInstance : {RM_INSTANCE_PLAYER, kOther}) {
        RmInstanceScope scope(ulInstance);
        // 99 is no instance index, so a match below proves that the thread wrote here.
        u32 ulSeen = 99;
        void *h = JQR_CreateThread(ReportInstance, &ulSeen, JQR_THREAD_JOINABLE, 0);
        ASSERT_NE(h, nullptr);
        JQR_CloseTread(&h, 1000);
        EXPECT_EQ(ulSeen, ulInstance);
    }
}

TEST(RmInstance, AnUnknownInstanceFallsBackToThePlayers) {
    // Index 5, past the last valid one, 1.
    RmInstanceScope scope(RM_INSTANCE_COUNT + 3);
    EXPECT_EQ(RM_CurrentInstance(), RM_INSTANCE_PLAYER);
}

}  // namespace
