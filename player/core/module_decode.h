// The decode thread of a live port and the decoder choice shared with local
// file playback and the block decode threads.
#pragma once

#include "player/core/player_manager.h"

// Run message codes sent by the decode side.
constexpr u32 PLAYER_MSG_CODE_DESCRAMBLE = 544;
constexpr u32 PLAYER_MSG_CODE_RESOLUTION = 269;
// A stream whose pictures the decoder cannot hand out; sent once until a
// picture is decoded again.
constexpr u32 PLAYER_MSG_CODE_UNSUPPORTED_FORMAT = PLAYER_ERR_UNSUPPORTED_FORMAT;
// The stream's sound cannot be decoded (sent once per stream opened).
constexpr u32 PLAYER_MSG_CODE_AUDIO_FORMAT = PLAYER_ERR_AUDIO_FORMAT;

void *__DecodeThreadEntry(void *pvPort);
// The loop itself; 259 when started without a port.
u32 Player_DecodeLoop(tagPlayerPortS *pstPort);

// The port's decode turn (PLAYER_DECODE_S::bTurnHeld): taken, waiting for it
// when bWait (false when it is held and bWait is not), and given back.
bool Player_TakeDecodeTurn(tagPlayerPortS *pstPort, bool bWait);
void Player_GiveDecodeTurn(tagPlayerPortS *pstPort);
// Returns once nobody holds the turn: a close, after its decode thread has
// ended, waits so for a pusher decoding in its turn to be done.
void Player_AwaitDecodeTurn(tagPlayerPortS *pstPort);
// Whether the caller that pushes the port's frames may decode them itself
// (bTurnHeld: with the decode turn, when all is known; without, what the
// pusher may read).
bool Player_DecodesHere(tagPlayerPortS *pstPort, bool bTurnHeld);
// With the port's decode turn held and no lock: decodes the queued frames on
// the calling thread, as the decode thread would, callbacks included, until
// the queue is empty or Player_DecodesHere no longer holds; what is left
// then goes to the decode thread.
void Player_DecodePushedFrames(tagPlayerPortS *pstPort);

// Whether the decode thread drops a frame of this codec without reading it:
// audio while the sound is closed (it is neither decoded nor delivered).
bool Player_DecodeDropsFrame(const tagPlayerPortS *pstPort, u32 enCodec);
void Player_WaitForDecodeTime(tagPlayerPortS *pstPort);
// Pacing of a live stream whose stamps are its source's clock (FLV): the
// milliseconds to wait, at steady time llNowMs, before the picture stamped
// llStamp (90 kHz) is shown. A picture is due as long after the one the
// clock started at as its stamp is; the clock starts afresh at the first
// picture, after the queue ran empty (the picture came as soon as the
// source sent it), when the stamps go back or jump ahead by a second or
// more. A late picture waits for nothing, so that a view held up catches
// up with its source instead of staying behind.
i64 Player_SourceClockWaitMs(PLAYER_DECODE_S *pstDecode, i64 llStamp, i64 llNowMs);
// Sleeps until the current frame's time by the source's clock (above);
// not at all in fluency mode 0 or at the speed codes 3 and 4.
void Player_WaitForSourceTime(tagPlayerPortS *pstPort);
// A paced live view that fell half a second or more behind the pictures
// queued goes on from the newest key picture queued; the clock above starts
// afresh there. Nothing for a playback (fluency 0) or the fast speeds.
void Player_CatchUpLive(tagPlayerPortS *pstPort);
i32 Player_FluencyAdjust(i32 lBuffered, i32 lTarget, i32 lFrameRate, i32 lInterval);
u32 Player_DecodingProcess(u32 enCodec, tagPlayerPortS *pstPort, i32 lBlockIndex);
u32 Player_FindDecode(u32 enCodec, tagPlayerPortS *pstPort, i32 lBlockIndex);
u32 Player_StatisticsTimestamp(tagPlayerPortS *pstPort);
u32 Player_CreateVideoDecoder(tagPlayerPortS *pstPort, i32 lBlockIndex);
void Player_DestroyVideoDecoder(tagPlayerPortS *pstPort, i32 lBlockIndex);
// Publishes bHwDecoder from the port's own video decoder and GPU flags; the
// decode side calls it after each change of either.
void Player_PublishHwDecoder(tagPlayerPortS *pstPort);
u32 Player_Decoder(PLAYER_CUR_FRAME_S *pstFrame, tagPlayerPortS *pstPort, i32 lBlockIndex);
void Player_AttachIvaData(tagPlayerPortS *pstPort);
