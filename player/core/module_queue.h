// Packet queues (rings of fixed-size slots carrying packets of any length
// from producers to one consumer) and the decoded-frame queue (a ring of
// picture nodes between the decode thread and the render thread).
#pragma once

#include <atomic>

#include "player/base/player_os.h"
#include "player/base/player_types.h"

// What travels through a packet queue beside a whole frame: what the stream
// parser found out about it, so that the reader only decodes.
typedef struct {
    u32 enCodec;
    i32 lFrameType;
    u64 u64TimeStamp;
    u32 ulPlayTime;    // the RTP play time at the frame
    u32 ulRateHint;    // a frame rate the frame's own headers gave, 0 none
    u32 bSourceClock;  // the time stamp is the live source's clock (PLAYER_CUR_FRAME_S)
    u32 bLost;         // packets were lost since the frame before
    // The playback ended (at ulPlayEndTime) with the packets of this entry;
    // an entry of only that has no data.
    u32 bPlayEnd;
    u32 ulPlayEndTime;
    // Counted in ulFramesInQueue while queued (the packet that completed
    // the frame ended an RTP video frame or was an FLV unit).
    u32 bCounted;
    // Queued without waking a waiting reader: one the reader only drops,
    // which it takes with the next frame that wakes it (or at the end of its
    // wait) as well as at once.
    u32 bQuiet;
} QUEUE_FRAME_INFO_S;

// The slots and their records are mapped untouched, so that a page becomes
// resident only when a packet is written into it, and the pages the reader
// has passed are given back to the system (a few slots' worth at a time):
// a stream keeps resident about what it keeps queued, however long the ring
// is, while every packet keeps its slot and the ring its order.
typedef struct {
    u8 *pcSlots;
    // One record per slot, that of the packet starting there.
    QUEUE_FRAME_INFO_S *pstInfos;
    u8 *pcOutBuf;
    u32 ulSlotNum;
    std::atomic<u32> ulWriteIdx;
    std::atomic<u32> ulReadIdx;
    u32 ulSlotSize;
    JQP_MUTEX_T stLock;
    u32 ulOverflowCount;
    std::atomic<u32> ulFramesInQueue;
    u32 ulOutBufSize;
    u32 bLockReady;
    // Takes are serialised, and a queue with a claimed reader hands packets
    // to that thread only: a packet handed out lives in pcOutBuf until the
    // next take, so a second reader would overwrite or free it under the
    // first one.
    JQP_MUTEX_T stReadLock;
    std::atomic<u64> ulReader;
    // Signalled under stLock whenever a packet is added, the queue is
    // cleared or the reader is woken, so that an idle reader can sleep until
    // there is work instead of polling.
    pthread_cond_t stDataCond;
    u32 ulWakeCount;
    // Slots the reader has passed since their pages were last given back,
    // from ulPassedFrom on. Under stLock.
    u32 ulPassedFrom;
    u32 ulPassedSlots;
} QUEUE_PACKET_BUFFER_S;

u32 QUEUE_InitPacketBuffer(QUEUE_PACKET_BUFFER_S *pstQueue, u32 ulPayloadSize, u32 ulSlotNum);
// The adds below refuse, with PLAYER_ERR_PARAM and touching no slot, a
// packet longer than the ring can ever hold (its slots but one, as a full
// ring keeps one free), which waiting would never make fit;
// PLAYER_ERR_QUEUE_FULL means it fits once the reader takes more.
void QUEUE_DestroyPacketBuffer(QUEUE_PACKET_BUFFER_S *pstQueue);
u32 QUEUE_AddPacket(const u8 *pucData, u32 ulLen, QUEUE_PACKET_BUFFER_S *pstQueue);
u32 QUEUE_AddStreamPacket(const u8 *pucData, u32 ulLen, const PLAYER_PAYLOAD_ENTRY_S *pstMap,
                          QUEUE_PACKET_BUFFER_S *pstQueue);
// Queues a whole frame with what is known of it; counted in ulFramesInQueue
// when pstInfo->bCounted is set.
u32 QUEUE_AddFrame(const u8 *pucData, u32 ulLen, const QUEUE_FRAME_INFO_S *pstInfo,
                   QUEUE_PACKET_BUFFER_S *pstQueue);
// The data handed out stay valid until the consumer's next take. While a
// thread holds the queue's reader claim, takes from any other thread are
// refused with PLAYER_ERR_PARAM and leave the queue as it is.
u32 QUEUE_GetPacket(QUEUE_PACKET_BUFFER_S *pstQueue, u8 **ppucData, u32 *pulLen);
u32 QUEUE_GetStreamPacket(QUEUE_PACKET_BUFFER_S *pstQueue, const PLAYER_PAYLOAD_ENTRY_S *pstMap,
                          u8 **ppucData, u32 *pulLen);
// Takes a frame queued by QUEUE_AddFrame with its record (a packet queued
// otherwise comes with an empty record). Same rules as QUEUE_GetPacket.
u32 QUEUE_GetFrame(QUEUE_PACKET_BUFFER_S *pstQueue, QUEUE_FRAME_INFO_S *pstInfo, u8 **ppucData,
                   u32 *pulLen);
// Makes the calling thread the queue's only reader until it releases the
// claim. PLAYER_ERR_PARAM when another thread holds it.
u32 QUEUE_ClaimReader(QUEUE_PACKET_BUFFER_S *pstQueue);
// Gives up the calling thread's claim; a claim held by another thread stays.
void QUEUE_ReleaseReader(QUEUE_PACKET_BUFFER_S *pstQueue);
// Lends the reader's claim, whoever holds it, to the calling thread until
// QUEUE_ReturnReader gives it back (the value returned is what to give
// back). Only for a thread that holds the reader's turn: the two never
// take at the same time.
u64 QUEUE_LendReader(QUEUE_PACKET_BUFFER_S *pstQueue);
void QUEUE_ReturnReader(QUEUE_PACKET_BUFFER_S *pstQueue, u64 ulLent);
// Waits until the queue holds a packet, it is cleared, QUEUE_WakeReader is
// called, or ulMaxWaitUs pass, whichever comes first; returns at once when a
// packet is already queued. The reader calls it after finding the queue
// empty instead of sleeping a fixed time. PLAYER_OK when a packet is queued
// or the wait was ended early, PLAYER_ERR_QUEUE_EMPTY when ulMaxWaitUs ran
// out, PLAYER_ERR_PARAM (after sleeping ulMaxWaitUs) for a queue not set up.
u32 QUEUE_WaitPacket(QUEUE_PACKET_BUFFER_S *pstQueue, u32 ulMaxWaitUs);
// QUEUE_WaitPacket without end for a reader that runs while bRun is 1: the
// wait also ends once bRun is 0, which it reads under the queue's lock, so a
// stopper that clears the flag and then calls QUEUE_WakeReader is never
// missed, even when it does so between the reader's own look at the flag
// and its wait.
u32 QUEUE_WaitPacketWhileRunning(QUEUE_PACKET_BUFFER_S *pstQueue, const std::atomic<u32> &bRun);
// Ends a reader's QUEUE_WaitPacket early: for a change the reader must see
// that is not a packet (its thread being stopped).
void QUEUE_WakeReader(QUEUE_PACKET_BUFFER_S *pstQueue);
// A live view's catch-up, by its reader: when the source-clocked pictures
// queued (those pfnIsPicture picks, by codec) span u64Span or more of their
// time stamps from the first to the newest, drops every packet before the
// last key picture queued, so that decoding goes on from the newest picture
// it can start at. Returns the packets dropped (0: none, for a queue behind
// by less, or one with no later key picture yet).
u32 QUEUE_SkipToLastKeyPicture(QUEUE_PACKET_BUFFER_S *pstQueue, u64 u64Span,
                               bool (*pfnIsPicture)(u32 enCodec));
// Drops every queued packet.
void QUEUE_ClearPacketBuffer(QUEUE_PACKET_BUFFER_S *pstQueue);
// Slots in use.
u32 QUEUE_GetUsedSlots(const QUEUE_PACKET_BUFFER_S *pstQueue);
// The longest packet the ring can ever hold, in bytes.
u64 QUEUE_GetLongestPacket(const QUEUE_PACKET_BUFFER_S *pstQueue);

typedef struct QUEUE_DECODED_NODE_S {
    u8 *pucY;
    u8 *pucU;
    u8 *pucV;
    u32 ulYLineSize;
    u32 ulULineSize;
    u32 ulVLineSize;
    u32 ulFrameInfo;
    u32 ulWidth;
    u32 ulHeight;
    u32 bBlock;
    u32 ulBlockNum;
    u32 bInUse;
    u32 bShown;
    // The grey stand-in the ring starts with, until a picture is written
    // into the node or it leaves the read position.
    u32 bPlaceholder;
    // The picture's own time stamp and play time, which go with it to the
    // render side (the decode thread has moved on to later frames by then).
    u64 u64TimeStamp;
    u32 ulPlayTime;
    // The decoder's own picture the planes point into, lent rather than
    // copied (null when the node owns its planes). Read-only: the decoder
    // may still predict later pictures from it. Given back through
    // pfnRelease when the node takes another picture or the queue goes.
    void *pvHeld;
    void (*pfnRelease)(void *);
    QUEUE_DECODED_NODE_S *pstNext;
} QUEUE_DECODED_NODE_S;

typedef struct {
    u32 ulNodeNum;
    std::atomic<i32> ulFramesWaiting;
    JQP_MUTEX_T stLock;
    QUEUE_DECODED_NODE_S *pstWriteNode;
    QUEUE_DECODED_NODE_S *pstReadNode;
    // Set under stLock, read without it by the render thread.
    std::atomic<u32> bHasData;
    u32 bLockReady;
    // Signalled under stLock whenever a picture is added or the reader is
    // woken, so that a reader with nothing to take can sleep until there is
    // work instead of polling.
    pthread_cond_t stDataCond;
    u32 ulWakeCount;
} QUEUE_DECODED_BUFFER_S;

struct tagDecodedFrameS;
struct tagBlockCodecS;

// What the decoded-frame queue takes from a decoded picture: the decode side
// fills it from its decoder output record. A multi-block picture (bBlock 1)
// has no planes of its own: the queue joins the block pictures of
// pstBlockPicture, placed as pstBlockCodec's units say, into the node; the
// line sizes and height are those of the joined picture.
typedef struct {
    u8 *pucY;
    u8 *pucU;
    u8 *pucV;
    u32 ulYLineSize;
    u32 ulULineSize;
    u32 ulVLineSize;
    u32 ulFrameInfo;
    u32 ulWidth;
    u32 ulHeight;
    u32 bBlock;
    u32 ulBlockNum;
    const tagDecodedFrameS *pstBlockPicture;
    const tagBlockCodecS *pstBlockCodec;
    u64 u64TimeStamp;
    u32 ulPlayTime;
    // A hold on the decoder's picture whose planes pucY, pucU and pucV are
    // (CODE_HoldPicture), or null. QUEUE_AddDecodeData always takes it
    // over: the node keeps the picture by it instead of a copy, or, where a
    // node cannot keep it (a one-node ring, whose node the render side may
    // be reading while the next picture comes), copies the planes and gives
    // the hold back at once, as it does when it refuses the picture. The
    // other adds ignore it.
    void *pvHeld;
    void (*pfnRelease)(void *);
} QUEUE_PICTURE_S;

u32 QUEUE_InitDecodedBufferQueue(QUEUE_DECODED_BUFFER_S *pstQueue, u32 ulNodeNum);
void QUEUE_DestroyDecodedBufferQueue(QUEUE_DECODED_BUFFER_S *pstQueue);
u32 QUEUE_AddDecodeData(const QUEUE_PICTURE_S *pstPicture, QUEUE_DECODED_BUFFER_S *pstQueue);
// Takes the next node for a picture as QUEUE_AddDecodeData does (same checks,
// same covering of the oldest waiting picture, same counts) but copies no
// pixels: the node gets the picture's size and keeps no planes. For a port
// whose pictures leave from the decode thread, where the render side only
// drains the queue and never reads a node's pixels. A node without planes
// holds nothing to show.
u32 QUEUE_AddDecodeDataWithoutPixels(const QUEUE_PICTURE_S *pstPicture,
                                     QUEUE_DECODED_BUFFER_S *pstQueue);
u32 QUEUE_AddDecodeDataCompress(const QUEUE_PICTURE_S *pstPicture, u32 ulLineSize, u32 ulWidth,
                                u32 ulHeight, QUEUE_DECODED_BUFFER_S *pstQueue);
// The caller passes the node it took last (or null) and receives the next one.
u32 QUEUE_GetDecodeData(QUEUE_DECODED_BUFFER_S *pstQueue, QUEUE_DECODED_NODE_S **ppstNode);
// Waits until a picture waits to be taken, QUEUE_WakeDecodeReader is called,
// or ulMaxWaitUs pass, whichever comes first; returns at once when a picture
// already waits. A one-node ring always holds its node, so there it waits for
// the next add. PLAYER_OK when a picture waits or the wait was ended early,
// PLAYER_ERR_QUEUE_EMPTY when ulMaxWaitUs ran out, PLAYER_ERR_PARAM (after
// sleeping ulMaxWaitUs) for a queue not set up.
u32 QUEUE_WaitDecodeData(QUEUE_DECODED_BUFFER_S *pstQueue, u32 ulMaxWaitUs);
// Pictures added and not taken yet, read under the queue's lock (the decode
// thread moves the write position meanwhile).
u32 QUEUE_WaitingPictures(QUEUE_DECODED_BUFFER_S *pstQueue);
// Ends a reader's QUEUE_WaitDecodeData early: for a change the reader must
// see that is not a picture (its thread being stopped, a new mode).
void QUEUE_WakeDecodeReader(QUEUE_DECODED_BUFFER_S *pstQueue);
// Makes the node own its planes before its pixels are written: a lent
// picture goes back to the decoder and the node gets planes of its own of
// the same size, their content unset. Nothing for a node that owns its
// planes. Only for the node the caller holds (taken and not given back).
u32 QUEUE_OwnNodePlanes(QUEUE_DECODED_NODE_S *pstNode);
u32 Image_Compress(const QUEUE_PICTURE_S *pstSrc, QUEUE_DECODED_NODE_S *pstDst);
