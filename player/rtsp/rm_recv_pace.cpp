#include "player/rtsp/rm_recv_pace.h"

#include <algorithm>

namespace {

constexpr u32 kSteps = sizeof(RM_PICTURE_CLOCK_S::aulStep) / sizeof(u32);

}  // namespace

void RM_NotePicturePacket(RM_PICTURE_CLOCK_S *pstClock, const u8 *pucRtp, u32 ulLen) {
    if (pstClock == nullptr || pucRtp == nullptr || ulLen < 12) return;
    const u32 ulTime =
        (u32{pucRtp[4]} << 24) | (u32{pucRtp[5]} << 16) | (u32{pucRtp[6]} << 8) | u32{pucRtp[7]};
    if (pstClock->bTimeKnown != 0 && ulTime != pstClock->ulLastTime) {
        // Modulo 2^32: a time that went back (a reordered picture) is a
        // step of more than half the range and is left out.
        const u32 ulStep = ulTime - pstClock->ulLastTime;
        if (ulStep < 0x80000000u) {
            pstClock->aulStep[pstClock->ulStepNext % kSteps] = ulStep;
            pstClock->ulStepNext = (pstClock->ulStepNext + 1) % kSteps;
        }
    }
    pstClock->ulLastTime = ulTime;
    pstClock->bTimeKnown = 1;
    if ((pucRtp[1] & 0x80) != 0) ++pstClock->ulEnded;
}

i64 RM_PictureIntervalUs(const RM_PICTURE_CLOCK_S *pstClock, i64 lClockRate) {
    if (pstClock == nullptr) return 0;
    u32 ulStep = 0;
    for (u32 ulOne : pstClock->aulStep)
        if (ulOne != 0) ulStep = ulStep == 0 ? ulOne : std::min(ulStep, ulOne);
    if (ulStep == 0) return 0;
    const i64 lRate = lClockRate > 0 ? lClockRate : 90000;
    const i64 llUs = static_cast<i64>(ulStep) * 1000000 / lRate;
    return llUs < 1000000 / 120 || llUs > 1000000 / 2 ? 0 : llUs;
}

bool RM_PaceAfterRead(RmRecvPace &stPace, const RmRecvRead &stRead) {
    const bool bEnded = stRead.ulEnded != stPace.ulEnded;
    const bool bOnClock = stPace.enDue == RM_PACE_CLOCK && (stRead.bAtDue || stRead.bEarly);
    if (bOnClock && !stRead.bAtDue && !bEnded && !stRead.bPictureOpen)
        return true;  // its picture's time has not come: nothing changes
    const bool bAfterGather = stPace.enDue == RM_PACE_GATHER;
    const i64 llWasDue = stPace.llDueUs;
    stPace.ulEnded = stRead.ulEnded;
    stPace.enDue = RM_PACE_NONE;
    stPace.llDueUs = 0;
    if (bEnded && stPace.ulUnclocked > 0) --stPace.ulUnclocked;
    // A read made early for another session's sake is no miss.
    if (bOnClock && (bEnded || stRead.bAtDue)) stPace.ulMisses = bEnded ? 0 : stPace.ulMisses + 1;
    if (stPace.ulMisses >= kRmPaceMaxMisses) {
        stPace.ulMisses = 0;
        stPace.ulUnclocked = kRmPaceUnclockedPictures;
    }
    const bool bGather = stRead.ulGatherMs != 0 && stRead.bFirstEnded && !bAfterGather;
    // A picture left part-read is given time to come whole, once per
    // arrival: after a gather the next packet is read as it comes. The
    // stream's first picture is not: the viewer waits for its last packet.
    if (stRead.bPictureOpen && bGather) {
        stPace.enDue = RM_PACE_GATHER;
        stPace.llDueUs = stRead.llNowUs + i64{stRead.ulGatherMs} * 1000;
        return true;
    }
    if (!stRead.bPictureOpen && bEnded && stRead.bClock && stRead.bFirstEnded &&
        stRead.llIntervalUs > 0 && stPace.ulUnclocked == 0) {
        // A read on the clock that found its picture whole keeps the
        // clock's time; any other is the picture's own time, or later.
        i64 llNext = stRead.llNowUs + stRead.llIntervalUs + kRmPaceMarginUs;
        if (bOnClock && llWasDue + stRead.llIntervalUs - kRmPaceCreepUs > stRead.llNowUs)
            llNext = llWasDue + stRead.llIntervalUs - kRmPaceCreepUs;
        stPace.enDue = RM_PACE_CLOCK;
        stPace.llDueUs = llNext;
        return true;
    }
    // Read on the clock before its picture came: it is given the gather's
    // time to come whole.
    if (bOnClock && !bEnded && bGather && stPace.ulUnclocked == 0) {
        stPace.enDue = RM_PACE_GATHER;
        stPace.llDueUs = stRead.llNowUs + i64{stRead.ulGatherMs} * 1000;
        return true;
    }
    return false;
}
