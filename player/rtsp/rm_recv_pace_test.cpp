// When the receive thread reads a playing session: its pictures' RTP times
// and, on a simulated stream (no clock of the test's own), how many times the
// thread wakes for its pictures and how late it reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "player/rtsp/rm_recv_pace.h"

namespace rm_recv_pace_test {

std::vector<u8> Rtp(u32 ulTime, bool bMarker) {
    std::vector<u8> v(12, 0);
    v[0] = 0x80;
    v[1] = static_cast<u8>(96 | (bMarker ? 0x80 : 0));
    v[4] = static_cast<u8>(ulTime >> 24);
    v[5] = static_cast<u8>(ulTime >> 16);
    v[6] = static_cast<u8>(ulTime >> 8);
    v[7] = static_cast<u8>(ulTime);
    return v;
}

TEST(RmRecvPace, ThePictureIntervalIsTheSmallestForwardStepOfTheRtpTimes) {
    struct Case {
        const char *pcName;
        std::vector<u32> vTimes;  // one picture each, its last packet marked
        i64 lClockRate;
        i64 llUs;
    };
    const Case aCases[] = {
        {"one picture: not known", {1000}, 0, 0},
        {"25 a second at 90 kHz", {0, 3600, 7200, 10800}, 0, 40000},
        {"the rate the session gives", {0, 1600, 3200}, 40000, 40000},
        // Decode order I P B B: the times step back and by several.
        {"reordered pictures", {0, 10800, 3600, 7200, 21600, 14400}, 90000, 40000},
        {"across the wrap", {0xFFFFF000u, 0xFFFFF000u + 3000}, 90000, 33333},
        {"a loss steps by two", {0, 3600, 10800}, 90000, 40000},
        {"faster than 120 a second", {0, 90, 180}, 90000, 0},
        {"slower than 2 a second", {0, 90000, 180000}, 90000, 0},
    };
    for (const Case &c : aCases) {
        RM_PICTURE_CLOCK_S st{};
        for (u32 ulTime : c.vTimes) {
            const std::vector<u8> vOpen = Rtp(ulTime, false), vEnd = Rtp(ulTime, true);
            RM_NotePicturePacket(&st, vOpen.data(), static_cast<u32>(vOpen.size()));
            RM_NotePicturePacket(&st, vEnd.data(), static_cast<u32>(vEnd.size()));
        }
        EXPECT_EQ(RM_PictureIntervalUs(&st, c.lClockRate), c.llUs) << c.pcName;
        EXPECT_EQ(st.ulEnded, c.vTimes.size()) << c.pcName;
    }
    // A packet too short to hold an RTP header tells nothing.
    RM_PICTURE_CLOCK_S st{};
    const std::vector<u8> v = Rtp(3600, true);
    RM_NotePicturePacket(&st, v.data(), 11);
    EXPECT_EQ(st.ulEnded, 0u);
    EXPECT_EQ(st.bTimeKnown, 0u);
}

// A stream of pictures, each a burst whose first packet comes at its time
// and whose last kSpreadUs later; the receive thread as RM_ClientRcvProc
// runs it: while the socket's mark is raised only the due time wakes it
// (the pictures are small), else every packet does.
constexpr i64 kSpreadUs = 300;

struct Outcome {
    u32 ulWakes = 0;
    i64 llWorstLateUs = 0;  // from a picture's last packet to its read
    u32 ulUnread = 0;       // pictures never read
};

// alPictureUs: each picture's time; llIntervalUs: what its RTP times say.
Outcome RunStream(const std::vector<i64> &alPictureUs, i64 llIntervalUs, bool bClock = true) {
    RmRecvPace stPace;
    Outcome stOut;
    bool bRaised = false;
    u32 ulRead = 0;  // pictures whose end has been read
    i64 llNow = alPictureUs.front();
    const i64 llEnd = alPictureUs.back() + 100000;
    while (true) {
        // The next wake: the due time, or with the mark down the next packet.
        i64 llWake = stPace.llDueUs != 0 ? stPace.llDueUs : llEnd;
        if (!bRaised) {
            for (i64 llFirst : alPictureUs) {
                for (i64 llPacket : {llFirst, llFirst + kSpreadUs})
                    if (llPacket > llNow) llWake = std::min(llWake, llPacket);
            }
        }
        if (llWake >= llEnd) break;
        const bool bAtDue = stPace.llDueUs != 0 && llWake >= stPace.llDueUs;
        llNow = llWake;
        ++stOut.ulWakes;
        RmRecvRead stRead{};
        stRead.llNowUs = llNow;
        stRead.bAtDue = bAtDue;
        for (i64 llFirst : alPictureUs) {
            if (llFirst + kSpreadUs <= llNow) ++stRead.ulEnded;
            if (llFirst <= llNow && llNow < llFirst + kSpreadUs) stRead.bPictureOpen = true;
        }
        for (; ulRead < stRead.ulEnded; ++ulRead)
            stOut.llWorstLateUs =
                std::max(stOut.llWorstLateUs, llNow - (alPictureUs[ulRead] + kSpreadUs));
        stRead.bFirstEnded = stRead.ulEnded != 0;
        stRead.llIntervalUs = llIntervalUs;
        stRead.ulGatherMs = 5;
        stRead.bClock = bClock;
        bRaised = RM_PaceAfterRead(stPace, stRead);
    }
    stOut.ulUnread = static_cast<u32>(alPictureUs.size()) - ulRead;
    return stOut;
}

std::vector<i64> Pictures(u32 ulCount, i64 llEveryUs, i64 llJitterUs = 0) {
    std::vector<i64> v;
    u32 ulSeed = 12345;
    for (u32 k = 0; k < ulCount; ++k) {
        ulSeed = ulSeed * 1103515245u + 12345u;
        const i64 llJitter =
            llJitterUs == 0 ? 0
                            : static_cast<i64>((ulSeed >> 8) % (2 * llJitterUs + 1)) - llJitterUs;
        v.push_back(1000000 + k * llEveryUs + llJitter);
    }
    return v;
}

TEST(RmRecvPace, APlayingStreamWakesTheThreadOnceAPictureAndItsPicturesAreReadSoon) {
    struct Case {
        const char *pcName;
        std::vector<i64> alPictures;
        i64 llIntervalUs;
        bool bClock;
        u32 ulMaxWakes;
        i64 llMaxLateUs;
    };
    const Case aCases[] = {
        // Read as the packets come, gathered: two wake-ups a picture.
        {"no clock", Pictures(250, 40000), 40000, false, 2 * 250, 5000 + kRmPaceEarlyUs},
        {"on time", Pictures(250, 40000), 40000, true, 250 * 11 / 10, 10000},
        {"on time, 60 a second", Pictures(600, 16667), 16667, true, 600 * 11 / 10, 10000},
        {"3 ms of jitter", Pictures(250, 40000, 3000), 40000, true, 250 * 15 / 10, 15000},
        // Pictures that do not come at their RTP times cost no more than
        // reading them as they come.
        {"slower than the RTP times", Pictures(200, 50000), 40000, true, 2 * 200 + 10, 12000},
        {"faster than the RTP times", Pictures(250, 38000), 40000, true, 2 * 250, 45000},
    };
    for (const Case &c : aCases) {
        const Outcome st = RunStream(c.alPictures, c.llIntervalUs, c.bClock);
        EXPECT_EQ(st.ulUnread, 0u) << c.pcName;
        EXPECT_LE(st.ulWakes, c.ulMaxWakes) << c.pcName;
        EXPECT_LE(st.llWorstLateUs, c.llMaxLateUs) << c.pcName;
    }
}

TEST(RmRecvPace, AStreamThatIsNotPlayingOrHasNoClockIsReadAsItComes) {
    // Before the first picture ends, and for a stream whose RTP times say
    // nothing, every read leaves the mark down with no due time (but a
    // picture's gather).
    struct Case {
        const char *pcName;
        bool bFirstEnded;
        i64 llIntervalUs;
        bool bClock;
    };
    for (const Case &c :
         {Case{"the first picture", false, 40000, true}, Case{"no interval", true, 0, true},
          Case{"not playing", true, 40000, false}}) {
        RmRecvPace st;
        RmRecvRead r{};
        r.llNowUs = 1000000;
        r.bFirstEnded = c.bFirstEnded;
        r.ulEnded = c.bFirstEnded ? 1 : 0;
        r.llIntervalUs = c.llIntervalUs;
        r.ulGatherMs = 5;
        r.bClock = c.bClock;
        EXPECT_FALSE(RM_PaceAfterRead(st, r)) << c.pcName;
        EXPECT_EQ(st.llDueUs, 0) << c.pcName;
        // A picture left open is gathered once it is not the first.
        r.bPictureOpen = true;
        EXPECT_EQ(RM_PaceAfterRead(st, r), c.bFirstEnded) << c.pcName;
        EXPECT_EQ(st.llDueUs, c.bFirstEnded ? r.llNowUs + 5000 : 0) << c.pcName;
    }
}

TEST(RmRecvPace, AReadWithAnotherSessionsKeepsTheClockOfOneWhosePictureIsNotThereYet) {
    // A session read on its clock at 1 s, its picture whole: due 40 ms on.
    RmRecvPace st;
    RmRecvRead r{};
    r.llNowUs = 1000000;
    r.bFirstEnded = true;
    r.ulEnded = 1;
    r.llIntervalUs = 40000;
    r.ulGatherMs = 5;
    r.bClock = true;
    ASSERT_TRUE(RM_PaceAfterRead(st, r));
    const i64 llDue = r.llNowUs + 40000 + kRmPaceMarginUs;
    ASSERT_EQ(st.enDue, RM_PACE_CLOCK);
    ASSERT_EQ(st.llDueUs, llDue);
    struct Case {
        const char *pcName;
        u32 ulEnded;
        bool bOpen;
        u32 enDue;
        i64 llDueUs;
    };
    const i64 llEarly = llDue - kRmPaceEarlyUs / 2;
    const Case aCases[] = {
        {"nothing yet: the due stays", 1, false, RM_PACE_CLOCK, llDue},
        {"its picture whole: the clock goes on", 2, false, RM_PACE_CLOCK,
         llDue + 40000 - kRmPaceCreepUs},
        {"its picture on its way: gathered", 1, true, RM_PACE_GATHER, llEarly + 5000},
    };
    for (const Case &c : aCases) {
        RmRecvPace stOne = st;
        RmRecvRead rOne = r;
        rOne.llNowUs = llEarly;
        rOne.bEarly = true;
        rOne.ulEnded = c.ulEnded;
        rOne.bPictureOpen = c.bOpen;
        EXPECT_TRUE(RM_PaceAfterRead(stOne, rOne)) << c.pcName;
        EXPECT_EQ(stOne.enDue, c.enDue) << c.pcName;
        EXPECT_EQ(stOne.llDueUs, c.llDueUs) << c.pcName;
        EXPECT_EQ(stOne.ulMisses, 0u) << c.pcName;
    }
}

}  // namespace rm_recv_pace_test
