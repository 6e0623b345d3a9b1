// When the receive thread reads a playing session: on the stream's own
// picture clock. A server writes each picture as a burst of packets, one
// burst per picture interval; waking at the burst's first packet and again
// for its rest cost two wake-ups a picture (and one more per audio packet).
// Once the stream's pictures end where their RTP times say, the session's
// socket reports data only once much has come, and the thread reads it at
// the time the next picture is due, a little after its burst: one wake-up
// a picture, the audio and the server's replies taken with it.
#pragma once

#include "player/base/player_types.h"

// What the session's packets told of its pictures, kept with the session
// and written by the receive thread only.
typedef struct {
    u32 ulEnded;     // video packets so far that ended their picture (RTP marker)
    u32 bTimeKnown;  // ulLastTime holds a video packet's RTP time
    u32 ulLastTime;  // the RTP time of the last video packet
    // The last forward steps of the RTP time from one picture to the next
    // (the smallest of them is the picture interval: reordered pictures
    // step back or by several).
    u32 aulStep[4];
    u32 ulStepNext;
} RM_PICTURE_CLOCK_S;

// Notes one video RTP packet of the session (at least 12 bytes).
void RM_NotePicturePacket(RM_PICTURE_CLOCK_S *pstClock, const u8 *pucRtp, u32 ulLen);
// The stream's picture interval in microseconds at its RTP clock rate
// (90 kHz when not known), 0 while not known or outside 2 to 120 pictures
// a second.
i64 RM_PictureIntervalUs(const RM_PICTURE_CLOCK_S *pstClock, i64 lClockRate);

// A due time of the session: none, a picture's gather, or the next picture
// on the stream's clock.
enum : u32 { RM_PACE_NONE = 0, RM_PACE_GATHER = 1, RM_PACE_CLOCK = 2 };

// What the receive thread keeps of one session between its reads.
struct RmRecvPace {
    u32 enDue = RM_PACE_NONE;
    i64 llDueUs = 0;      // when the session is read anyway (0: only on data)
    u32 ulEnded = 0;      // the session's RM_PICTURE_CLOCK_S::ulEnded at the last read
    u32 ulMisses = 0;     // reads on the clock in a row that found no picture
    u32 ulUnclocked = 0;  // pictures still to be read as they come after misses
};

// What one read of a session saw.
struct RmRecvRead {
    i64 llNowUs;
    bool bAtDue;  // the read was made because the due time had come
    // The read was made with another session's, its own due a little ahead
    // (kRmPaceEarlyUs): one that finds no picture yet keeps its due.
    bool bEarly;
    bool bPictureOpen;  // the last video packet left its picture open
    bool bFirstEnded;   // the stream's first picture has ended
    u32 ulEnded;        // RM_PICTURE_CLOCK_S::ulEnded after the read
    i64 llIntervalUs;   // RM_PictureIntervalUs, 0 unknown
    u32 ulGatherMs;     // the profile's ulPictureGatherMs (0: no gather)
    bool bClock;        // the profile reads on the picture clock
};

// Past the picture's time: the burst's spread on the server's side.
constexpr i64 kRmPaceMarginUs = 2000;
// Each picture read on the clock moves the next due this much earlier, so
// that a server whose clock runs fast never has its pictures wait longer
// and longer; a read that then comes too early sets the time afresh.
constexpr i64 kRmPaceCreepUs = 200;
// A due this close is taken with the read of another session: sessions of
// one stream, whose pictures come together, are read in one wake-up.
constexpr i64 kRmPaceEarlyUs = 3000;
// Reads on the clock in a row that found no picture before the session's
// pictures are read as they come for kRmPaceUnclockedPictures: a stream
// whose pictures do not come at their RTP times.
constexpr u32 kRmPaceMaxMisses = 3;
constexpr u32 kRmPaceUnclockedPictures = 250;

// Sets the session's next due after a read; true when the socket is to
// report data only once much has come (the gather or the clock), false
// for at every byte.
bool RM_PaceAfterRead(RmRecvPace &stPace, const RmRecvRead &stRead);
