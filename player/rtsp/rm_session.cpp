// The session table, the message queue between the receive and main
// threads, and the framing of one RTSP connection's byte stream.
#include <fcntl.h>
#include <semaphore.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <memory>

#include "player/base/byte_reader.h"
#include "player/rtsp/rm_core.h"
#include "player/rtsp/rm_header.h"

namespace {

struct RmCore {
    u64 ulMaxSession = 0;
    RM_DATA_FN pfnData = nullptr;
    tagRtspSessionS *pstTable = nullptr;
    std::unique_ptr<std::mutex[]> pSessionLocks;
    std::unique_ptr<std::mutex[]> pSendLocks;
    char *pcSysSocketBuf = nullptr;

    char *pcQueue = nullptr;        // slots of RM_MSG_SLOT_SIZE bytes
    u64 *pulQueueOrigin = nullptr;  // session whose connection each slot's message came on
    u64 ulQueueSlots = 0;
    std::atomic<u64> ulWrite{0};
    std::atomic<u64> ulRead{0};
    sem_t *pMsgEvent = nullptr;
    // Written by RM_WakeRecvThread, waited on by the receive thread.
    std::atomic<int> hRecvWake{-1};

    u64 ulWaitingCount = 0;
};

RmCore &Core() { return RM_KeptState<RmCore>()[RM_CurrentInstance()]; }

int SessNo(const tagRtspSessionS *pstSession) { return static_cast<int>(pstSession->ulSessionNo); }

// Bounded search: the receive buffer holds binary data with NULs in it.
long FindBytes(const char *pcHay, long lHayLen, const char *pcNeedle, long lFrom = 0) {
    const long lNeedle = static_cast<long>(strlen(pcNeedle));
    if (lFrom < 0 || lHayLen - lFrom < lNeedle) return -1;
    const void *pv = memmem(pcHay + lFrom, static_cast<size_t>(lHayLen - lFrom), pcNeedle,
                            static_cast<size_t>(lNeedle));
    return pv ? static_cast<long>(static_cast<const char *>(pv) - pcHay) : -1;
}

bool StartsWith(const char *pcBuf, long lLen, const char *pcText) {
    const long lText = static_cast<long>(strlen(pcText));
    return lLen >= lText && memcmp(pcBuf, pcText, static_cast<size_t>(lText)) == 0;
}

// Drops the first ulCount held bytes: the rest moves to the spare buffer,
// which then becomes the session's.
void Consume(tagRtspSessionS *pstSession, long lCount, bool bZeroFill) {
    pstSession->lCurRcvLen -= static_cast<i32>(lCount);
    if (bZeroFill) memset(Core().pcSysSocketBuf, 0, RM_RECV_BUF_SIZE);
    memcpy(Core().pcSysSocketBuf, pstSession->pcRecvBuf + lCount,
           static_cast<size_t>(pstSession->lCurRcvLen));
    Core().pcSysSocketBuf[pstSession->lCurRcvLen] = '\0';
    std::swap(Core().pcSysSocketBuf, pstSession->pcRecvBuf);
    pstSession->enRecvStatus = RM_RECV_IDLE;
}

void HandOn(tagRtspSessionS *pstSession, const char *pcData, u32 ulLen) {
    RM_DATA_FN pfn = pstSession->pfnDataCallBack ? pstSession->pfnDataCallBack : Core().pfnData;
    if (pfn != nullptr) pfn(pstSession->ulSessionNo, pcData, ulLen);
}

// When a session's media was last told of by the receiver that takes it
// (a UDP socket of the player): written by that receiver's thread without
// the session's lock, so kept beside the records.
constexpr u64 kMediaClocks = 256;
struct MediaClocks {
    std::atomic<i64> atiLast[kMediaClocks];
};

std::atomic<i64> *MediaClock(u64 ulSessionNo) {
    if (ulSessionNo >= kMediaClocks) return nullptr;
    return &RM_KeptState<MediaClocks>()[RM_CurrentInstance()].atiLast[ulSessionNo];
}

void DeliverMedia(tagRtspSessionS *pstSession, u8 ucChannel, const char *pcData, u32 ulLen) {
    const tagRmProfileS &P = RM_GetProfile();
    bool bAudio = ucChannel == 2;
    if (ucChannel != RM_HOLD_TS_CHANNEL) {
        const u32 ulTrack = RM_TrackOfPacket(pstSession, ucChannel, pcData, ulLen);
        if (ulTrack == RTP_TRACK_FOREIGN) return;
        if (ulTrack != RTP_TRACK_UNTOLD && pstSession->ulTrackNum >= 2) bAudio = ulTrack == 1;
    }
    if (!bAudio && ucChannel != RM_HOLD_TS_CHANNEL && ulLen >= 12 &&
        (static_cast<u8>(pcData[0]) & 0xC0) == 0x80)
        RM_NotePicturePacket(&pstSession->stPictureClock, reinterpret_cast<const u8 *>(pcData),
                             ulLen);
    pstSession->bMediaSeen = 1;
    pstSession->tiLastRecv = static_cast<i64>(time(nullptr));
    if (!bAudio && ucChannel != RM_HOLD_TS_CHANNEL && ulLen >= 12 &&
        (static_cast<u8>(pcData[0]) & 0xC0) == 0x80) {
        pstSession->bPictureOpen = (static_cast<u8>(pcData[1]) & 0x80) == 0 ? 1 : 0;
        if (pstSession->bPictureOpen == 0) pstSession->bPictureEnded = 1;
    }
    // The interleaved channel (or the SSRC) tells the track, whatever the
    // payload number says: an audio packet under the video's number gets
    // the audio's own.
    u8 ucAlias = 0;
    if (bAudio && ulLen >= 12 && RM_AudioPayloadAlias(pstSession, &ucAlias) &&
        (static_cast<u8>(pcData[1]) & 0x7F) == pstSession->astPayload[0].ucPayloadType) {
        // The packet lies in the session's own receive buffer.
        char *pcHeader = pstSession->pcRecvBuf + (pcData - pstSession->pcRecvBuf);
        pcHeader[1] = static_cast<char>((static_cast<u8>(pcHeader[1]) & 0x80) | ucAlias);
    }
    if (RM_HoldPacket(pstSession, ucChannel, pcData, ulLen)) return;
    if (pstSession->bDeliverMedia == 1) {
        HandOn(pstSession, pcData, ulLen);
        return;
    }
    if (Core().ulWaitingCount++ > P.ulWaitLogAfter) {
        RM_LOG(2, "Session[S%03d] CSeq[%d] Waitting Reply Msg.", SessNo(pstSession),
               static_cast<int>(RM_SessionCSeq(pstSession)));
        Core().ulWaitingCount = 0;
    }
}

// The reply to the positioned PLAY has come: media from here on goes on
// at once (the main thread takes the reply later), and of the media held
// the new position's; a refusal drops it, and the main thread ends the
// session.
void EndHoldAtReply(tagRtspSessionS *pstSession, const char *pcMsg, long lLen) {
    bool bOk = false;
    if (!RM_IsReplyToLast(pstSession, pcMsg, lLen, &bOk)) return;
    bool abKnown[2] = {false, false};
    u16 ausSeq[2] = {0, 0};
    if (bOk) RM_ReadRtpInfo(pstSession, pcMsg, lLen, abKnown, ausSeq);
    const u32 ulHeld = pstSession->ulHeldLen;
    const u32 ulTaken = RM_EndHold(pstSession, bOk, abKnown, ausSeq, HandOn);
    if (bOk) pstSession->bDeliverMedia = 1;
    RM_LOG(2, "Session[S%03d] CSeq[%d] Seek Reply, Held Bytes[%u], Packets Handed On[%u].",
           SessNo(pstSession), static_cast<int>(RM_SessionCSeq(pstSession)), ulHeld, ulTaken);
}

// Whether the held bytes, with no RTSP reply anywhere in them, hold a
// whole line of text: what another service says first (an SSH banner, an
// HTTP status line). Bytes without a line end are noise some devices put
// before their replies, skipped as ever.
bool HoldsAnotherServicesLine(const char *pcBuf, long lHeld) {
    if (FindBytes(pcBuf, lHeld, "RTSP/1.0 ") >= 0 || FindBytes(pcBuf, lHeld, "ANNOUNCE ") >= 0)
        return false;
    long lLineStart = 0;
    for (long i = 0; i < lHeld; ++i) {
        if (pcBuf[i] != '\n') continue;
        long lEnd = i;
        if (lEnd > lLineStart && pcBuf[lEnd - 1] == '\r') --lEnd;
        if (lEnd > lLineStart) return true;
        lLineStart = i + 1;
    }
    return false;
}

// Length of the RTSP message at the front of the buffer, 0 while it is not
// complete, -1 when it can never be taken: its head or its announced length
// is beyond the profile's limit, or the length is not a number.
long TextMessageLength(const char *pcBuf, long lHeld) {
    const long lMax = static_cast<long>(RM_GetProfile().ulMaxMessageLen);
    const long lHdrEnd = FindBytes(pcBuf, lHeld, "\r\n\r\n");
    if (lHdrEnd < 0) return lHeld > lMax ? -1 : 0;
    const long lHeader = lHdrEnd + 4;
    if (lHeader > lMax) return -1;
    long lBody = -1;
    // The head's last CRLF stays part of it, so that its last line is read.
    const std::string_view stHead(pcBuf, static_cast<size_t>(lHdrEnd + 2));
    bool bBad = false;
    rm_header::ForEach(stHead, "Content-Length", [&](std::string_view stValue) {
        size_t i = 0;
        if (stValue.empty() || stValue[0] < '0' || stValue[0] > '9') {
            bBad = true;
            return false;
        }
        lBody = 0;
        for (; i < stValue.size() && stValue[i] >= '0' && stValue[i] <= '9'; ++i) {
            lBody = lBody * 10 + (stValue[i] - '0');
            if (lHeader + lBody > lMax) {
                bBad = true;
                return false;
            }
        }
        bBad = i != stValue.size();
        return false;
    });
    if (bBad) return -1;
    if (lBody < 0 && StartsWith(pcBuf, lHeld, "ANNOUNCE ")) {
        // A server ANNOUNCE without Content-Length ends at its second blank
        // line; what follows it is the next unit.
        const long lSecond = FindBytes(pcBuf, lHeld, "\r\n\r\n", lHeader);
        if (lSecond >= 0) return lSecond + 4 > lMax ? -1 : lSecond + 4;
        return lHeld > lMax ? -1 : 0;
    }
    if (lBody < 0) lBody = 0;
    if (lHeld < lHeader + lBody) return 0;
    return lHeader + lBody;
}

// Closes the connection of a session whose peer sent what can never be
// taken; the engine ends the session (or a FASTPLAY's falls back).
void CloseAsMalformed(tagRtspSessionS *pstSession) {
    {
        std::mutex *pSend = RM_GetSendLock(pstSession->ulSessionNo);
        if (pSend != nullptr) {
            std::lock_guard<std::mutex> lock(*pSend);
            RM_CloseMsg(&pstSession->hSocket);
        } else {
            RM_CloseMsg(&pstSession->hSocket);
        }
    }
    pstSession->lCurRcvLen = 0;
    pstSession->enRecvStatus = RM_RECV_IDLE;
    if (pstSession->enSessionState != 0) {
        RM_SetSessionState(pstSession, RM_STATE_MALFORMED);
        RM_PostMsgEvent();
    }
}

}  // namespace

u32 RM_TrackOfPacket(tagRtspSessionS *pstSession, u8 ucChannel, const char *pcData, u32 ulLen) {
    const auto *puc = reinterpret_cast<const u8 *>(pcData);
    if (ulLen < 12 || (puc[0] & 0xC0) != 0x80) return RTP_TRACK_UNTOLD;
    const u32 ulTracks =
        pstSession->ulTrackNum < RM_TRACK_PORT_MAX ? pstSession->ulTrackNum : RM_TRACK_PORT_MAX;
    if (ulTracks == 0) return RTP_TRACK_UNTOLD;
    u32 ulWhere = RTP_TRACK_UNTOLD;
    if (ulTracks == 1) {
        ulWhere = ucChannel == pstSession->aucTrackChannel[0] ? 0 : RTP_TRACK_UNTOLD;
    } else if (pstSession->aucTrackChannel[0] != pstSession->aucTrackChannel[1]) {
        for (u32 t = 0; t < ulTracks; ++t)
            if (ucChannel == pstSession->aucTrackChannel[t]) ulWhere = t;
        if (ulWhere == RTP_TRACK_UNTOLD) return RTP_TRACK_UNTOLD;
    }
    // The payload number points to a track only where the tracks' differ.
    u32 ulByPayload = RTP_TRACK_UNTOLD;
    const u8 ucPt = puc[1] & 0x7F;
    const RM_PAYLOAD_S *pstPt = pstSession->astPayload;
    if (ulTracks == 2 && pstPt[0].lCodec != 0 && pstPt[1].lCodec != 0 &&
        pstPt[0].ucPayloadType != pstPt[1].ucPayloadType)
        ulByPayload = ucPt == pstPt[0].ucPayloadType   ? 0
                      : ucPt == pstPt[1].ucPayloadType ? 1
                                                       : RTP_TRACK_UNTOLD;
    const u32 ulSsrc = ByteReader(puc, ulLen).Be32(8);
    const u32 ulTrack = RTP_TrackOfSsrc(&pstSession->stTrackSsrc, ulSsrc, ulWhere, ulByPayload,
                                        ulTracks, static_cast<u64>(time(nullptr)) * 1000);
    if (ulTrack == RTP_TRACK_FOREIGN && pstSession->ulForeignCount++ % 200 == 0)
        RM_LOG(3, "Session[S%03d] RTP Of Another Sender [0x%08x] On Channel[%d] Not Taken.",
               SessNo(pstSession), ulSsrc, static_cast<int>(ucChannel));
    return ulTrack;
}

i64 RM_LastMediaNoted(u64 ulSessionNo) {
    std::atomic<i64> *pClock = MediaClock(ulSessionNo);
    return pClock != nullptr ? pClock->load(std::memory_order_relaxed) : 0;
}

void RM_NoteMedia(u64 ulSessionNo) {
    std::atomic<i64> *pClock = MediaClock(ulSessionNo);
    if (pClock != nullptr)
        pClock->store(static_cast<i64>(time(nullptr)), std::memory_order_relaxed);
}

bool RM_AudioPayloadAlias(const tagRtspSessionS *pstSession, u8 *pucAlias) {
    const RM_PAYLOAD_S &stVideo = pstSession->astPayload[0];
    const RM_PAYLOAD_S &stAudio = pstSession->astPayload[1];
    if (stVideo.lCodec == 0 || stAudio.lCodec == 0 ||
        stVideo.ucPayloadType != stAudio.ucPayloadType)
        return false;
    // A dynamic number the video does not use; 104 and 120 are left out, as
    // the player reads AAC under them in forms of their own.
    for (u8 ucPt = 96; ucPt <= 127; ++ucPt) {
        if (ucPt != stVideo.ucPayloadType && ucPt != 104 && ucPt != 120) {
            *pucAlias = ucPt;
            return true;
        }
    }
    return false;
}

u32 RM_SetupCore(u64 ulMaxSession, RM_DATA_FN pfnData) {
    const tagRmProfileS &P = RM_GetProfile();
    if (ulMaxSession == 0 || ulMaxSession > P.ulMaxSessionLimit || Core().pstTable != nullptr)
        return P.ulErrParam;
    if (Core().hRecvWake.load() < 0) {
        const int hWake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (hWake < 0) {
            RM_LOG(4, "RM_SetupCore, Create Receive Wake Failed, Error:[%d].", errno);
            return P.ulErrFail;
        }
        Core().hRecvWake.store(hWake);
    }
    Core().ulMaxSession = ulMaxSession;
    Core().pfnData = pfnData;
    return P.ulOk;
}

void RM_WakeRecvThread() {
    const int hWake = Core().hRecvWake.load(std::memory_order_acquire);
    if (hWake < 0) return;
    const uint64_t ullOne = 1;
    // A full counter already wakes the thread: the write's result says nothing more.
    if (write(hWake, &ullOne, sizeof(ullOne)) < 0) return;
}

int RM_RecvWakeFd() { return Core().hRecvWake.load(std::memory_order_acquire); }

u32 InitSessionInfo() {
    const tagRmProfileS &P = RM_GetProfile();
    const u64 n = Core().ulMaxSession;
    if (n == 0) return P.ulErrParam;
    Core().pstTable = static_cast<tagRtspSessionS *>(calloc(n, sizeof(tagRtspSessionS)));
    if (Core().pstTable == nullptr) {
        RM_LOG(4, "InitSessionInfo Failed, Malloc RtspSession Failed, Size[%d].",
               static_cast<int>(n * sizeof(tagRtspSessionS)));
        return P.ulErrNoMem;
    }
    Core().pSessionLocks.reset(new std::mutex[n]);
    Core().pSendLocks.reset(new std::mutex[n]);
    for (u64 i = 0; i < n; ++i) {
        tagRtspSessionS *pst = &Core().pstTable[i];
        pst->ulSessionNo = i;
        RM_SetSessionSocket(pst, -1);
        RM_SetSessionState(pst, 0);
        pst->bAuthNeeded = 0;
        pst->bAllowBasic = P.bAllowBasicDefault;
        // The receive buffer comes with the record's first session
        // (RM_ResetSession): a table sized for 128 sessions that plays one
        // holds one.
        pst->pcRecvBuf = nullptr;
    }
    Core().pcSysSocketBuf = static_cast<char *>(calloc(1, RM_RECV_BUF_SIZE));
    if (Core().pcSysSocketBuf == nullptr) {
        RM_LOG(4, "InitSessionInfo Failed, Malloc SysSocketBuf Failed, Size[%d].",
               static_cast<int>(RM_RECV_BUF_SIZE));
        RM_FreeCore();
        return P.ulErrNoMem;
    }
    return P.ulOk;
}

u32 InitRtspMsgQueue() {
    const tagRmProfileS &P = RM_GetProfile();
    const u64 ulSlots = P.ulQueueSlotsPerSession * Core().ulMaxSession;
    if (ulSlots < 2) return P.ulErrParam;
    Core().pcQueue = static_cast<char *>(calloc(ulSlots, RM_MSG_SLOT_SIZE));
    Core().pulQueueOrigin = static_cast<u64 *>(calloc(ulSlots, sizeof(u64)));
    if (Core().pcQueue == nullptr || Core().pulQueueOrigin == nullptr) {
        RM_LOG(4, "InitRtspMsgQueue Failed, Malloc RtspMsgQueue Failed, Size[%d].",
               static_cast<int>(ulSlots * RM_MSG_SLOT_SIZE));
        free(Core().pcQueue);
        free(Core().pulQueueOrigin);
        Core().pcQueue = nullptr;
        Core().pulQueueOrigin = nullptr;
        return P.ulErrNoMem;
    }
    Core().ulQueueSlots = ulSlots;
    Core().ulWrite = 0;
    Core().ulRead = 0;
    for (unsigned long i = 0; i < 5; ++i) {
        char szName[64];
        snprintf(szName, sizeof(szName), "/ghRtspMsgEvent_%03lu", i);
        sem_unlink(szName);
        sem_t *pSem = sem_open(szName, O_CREAT | O_EXCL, S_IRUSR | S_IWUSR, 0);
        if (pSem == SEM_FAILED) continue;
        sem_unlink(szName);
        Core().pMsgEvent = pSem;
        RM_LOG(2, "InitRtspMsgQueue Success, BufSize[%d].", static_cast<int>(RM_MSG_SLOT_SIZE));
        return P.ulOk;
    }
    RM_LOG(4, "InitRtspMsgQueue Failed, RtspMsgEvent CreateEvent Failed.");
    return P.ulErrFail;
}

void RM_FreeCore() {
    if (Core().pstTable != nullptr) {
        for (u64 i = 0; i < Core().ulMaxSession; ++i) {
            free(Core().pstTable[i].pcRecvBuf);
            RM_FreeHold(&Core().pstTable[i]);
        }
        free(Core().pstTable);
        Core().pstTable = nullptr;
    }
    Core().pSessionLocks.reset();
    Core().pSendLocks.reset();
    free(Core().pcSysSocketBuf);
    Core().pcSysSocketBuf = nullptr;
    free(Core().pcQueue);
    free(Core().pulQueueOrigin);
    Core().pcQueue = nullptr;
    Core().pulQueueOrigin = nullptr;
    Core().ulQueueSlots = 0;
    if (Core().pMsgEvent != nullptr) {
        sem_close(Core().pMsgEvent);
        Core().pMsgEvent = nullptr;
    }
    const int hWake = Core().hRecvWake.exchange(-1);
    if (hWake >= 0) close(hWake);
    Core().ulMaxSession = 0;
    Core().pfnData = nullptr;
    Core().ulWaitingCount = 0;
}

u64 RM_GetMaxSession() { return Core().ulMaxSession; }

tagRtspSessionS *RM_GetSession(u64 ulSessionNo) {
    if (Core().pstTable == nullptr || ulSessionNo >= Core().ulMaxSession) return nullptr;
    return &Core().pstTable[ulSessionNo];
}

std::mutex *RM_GetSessionLock(u64 ulSessionNo) {
    if (!Core().pSessionLocks || ulSessionNo >= Core().ulMaxSession) return nullptr;
    return &Core().pSessionLocks[ulSessionNo];
}

std::mutex *RM_GetSendLock(u64 ulSessionNo) {
    if (!Core().pSendLocks || ulSessionNo >= Core().ulMaxSession) return nullptr;
    return &Core().pSendLocks[ulSessionNo];
}

bool RM_ResetSession(tagRtspSessionS *pstSession) {
    if (pstSession == nullptr) return false;
    const u64 ulNo = pstSession->ulSessionNo;
    char *pcBuf = pstSession->pcRecvBuf;
    const bool bMade = pcBuf == nullptr;
    if (bMade) {
        pcBuf = static_cast<char *>(calloc(1, RM_RECV_BUF_SIZE));
        if (pcBuf == nullptr) {
            RM_LOG(4, "Session[S%03d] Malloc SocketBuf Failed, Size[%d].", static_cast<int>(ulNo),
                   static_cast<int>(RM_RECV_BUF_SIZE));
            return false;
        }
    }
    u8 *pucHeld = pstSession->pucHeld;
    // All but the socket and the state, which the receive thread reads
    // without the lock: they are stored atomically.
    auto *pcBase = reinterpret_cast<char *>(pstSession);
    const size_t ulSock = offsetof(tagRtspSessionS, hSocket);
    const size_t ulState = offsetof(tagRtspSessionS, enSessionState);
    static_assert(offsetof(tagRtspSessionS, hSocket) < offsetof(tagRtspSessionS, enSessionState),
                  "the socket comes before the state");
    memset(pcBase, 0, ulSock);
    memset(pcBase + ulSock + sizeof(i32), 0, ulState - ulSock - sizeof(i32));
    memset(pcBase + ulState + sizeof(u32), 0, sizeof(*pstSession) - ulState - sizeof(u32));
    RM_SetSessionState(pstSession, 0);
    pstSession->ulSessionNo = ulNo;
    pstSession->pcRecvBuf = pcBuf;
    pstSession->pucHeld = pucHeld;
    RM_SetSessionSocket(pstSession, -1);
    pstSession->bAllowBasic = RM_GetProfile().bAllowBasicDefault;
    if (!bMade) memset(pcBuf, 0, RM_RECV_BUF_SIZE);
    return true;
}

u32 AddRtspMsg(const char *pcMsg, i32 lLen, u64 ulSessionNo) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pcMsg == nullptr || lLen < 0 || Core().pcQueue == nullptr) return P.ulErrParam;
    if (static_cast<u32>(lLen) > RM_MSG_SLOT_SIZE - 1) {
        RM_LOG(4, "AddRtspMsg Failed, Msg Size[%d] Exceed Max Buf Len:[%d].", lLen,
               static_cast<int>(RM_MSG_SLOT_SIZE));
        return P.ulErrParam;
    }
    const u64 ulWrite = Core().ulWrite.load(std::memory_order_relaxed);
    const u64 ulNext = (ulWrite + 1) % Core().ulQueueSlots;
    if (ulNext == Core().ulRead.load(std::memory_order_acquire)) {
        RM_LOG(4, "AddRtspMsg Failed, Rtsp Msg Buf Full.");
        return P.ulErrFail;
    }
    // The text and its end only: a slot never written stays a page the
    // system has not made, so the ring of every session's slots costs what
    // the messages under way fill.
    char *pcSlot = Core().pcQueue + ulWrite * RM_MSG_SLOT_SIZE;
    memcpy(pcSlot, pcMsg, static_cast<size_t>(lLen));
    pcSlot[lLen] = '\0';
    Core().pulQueueOrigin[ulWrite] = ulSessionNo;
    Core().ulWrite.store(ulNext, std::memory_order_release);
    if (sem_post(Core().pMsgEvent) != 0) {
        RM_LOG(4, "AddRtspMsg Failed, SetEvent Failed, Error:[%d], MsgEvent:[%p].", errno,
               static_cast<void *>(Core().pMsgEvent));
        return P.ulErrFail;
    }
    return P.ulOk;
}

u32 GetRtspMsg(char *pcOut, u64 *pulSessionNo) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pcOut == nullptr || Core().pcQueue == nullptr) return P.ulErrFail;
    const u64 ulRead = Core().ulRead.load(std::memory_order_relaxed);
    if (ulRead == Core().ulWrite.load(std::memory_order_acquire)) return P.ulErrFail;
    // The slot holds its text up to the end written with it; the rest of
    // the caller's slot-sized buffer is cleared, as a whole slot copied was.
    const char *pcSlot = Core().pcQueue + ulRead * RM_MSG_SLOT_SIZE;
    const size_t ulText = strnlen(pcSlot, RM_MSG_SLOT_SIZE);
    memcpy(pcOut, pcSlot, ulText);
    memset(pcOut + ulText, 0, RM_MSG_SLOT_SIZE - ulText);
    if (pulSessionNo != nullptr) *pulSessionNo = Core().pulQueueOrigin[ulRead];
    Core().ulRead.store((ulRead + 1) % Core().ulQueueSlots, std::memory_order_release);
    return P.ulOk;
}

u32 RM_PostMsgEvent() {
    const tagRmProfileS &P = RM_GetProfile();
    if (Core().pMsgEvent == nullptr || sem_post(Core().pMsgEvent) != 0) return P.ulErrFail;
    return P.ulOk;
}

u32 RM_WaitMsgEvent(u32 ulMs) {
    const tagRmProfileS &P = RM_GetProfile();
    if (Core().pMsgEvent == nullptr) return P.ulErrFail;
    struct timespec stDeadline;
    clock_gettime(CLOCK_REALTIME, &stDeadline);
    stDeadline.tv_sec += ulMs / 1000;
    stDeadline.tv_nsec += static_cast<long>(ulMs % 1000) * 1000000L;
    if (stDeadline.tv_nsec >= 1000000000L) {
        stDeadline.tv_sec += 1;
        stDeadline.tv_nsec -= 1000000000L;
    }
    int iRet;
    do {
        iRet = sem_timedwait(Core().pMsgEvent, &stDeadline);
    } while (iRet != 0 && errno == EINTR);
    return iRet == 0 ? P.ulOk : P.ulErrFail;
}

void CorrectBufError(tagRtspSessionS *pstSession) {
    if (pstSession == nullptr || pstSession->pcRecvBuf == nullptr) return;
    const char *pcBuf = pstSession->pcRecvBuf;
    const long lHeld = pstSession->lCurRcvLen;
    long lDollar = -1, lTs = -1;
    for (long i = 0; i + 1 < lHeld; ++i) {
        const u8 uc = static_cast<u8>(pcBuf[i]);
        if (lDollar < 0 && uc == '$' && static_cast<u8>(pcBuf[i + 1]) <= 3) lDollar = i;
        if (lTs < 0 && uc == 0x47) lTs = i;
        if (lDollar >= 0 && lTs >= 0) break;
    }
    long lCut = -1;
    if (pstSession->bTsStream == 1) {
        lCut = lTs;
    } else {
        for (long lPos :
             {lDollar, FindBytes(pcBuf, lHeld, "RTSP/1.0 "), FindBytes(pcBuf, lHeld, "ANNOUNCE ")})
            if (lPos >= 0 && (lCut < 0 || lPos < lCut)) lCut = lPos;
    }
    if (lCut < 0) lCut = lHeld;
    RM_LOG(2, "Session[S%03d] lCurRcvLen[%ld], lRemoveStartPos[%ld].", SessNo(pstSession), lHeld,
           lCut);
    Consume(pstSession, lCut, true);
}

u32 RM_ProcessRecvData(tagRtspSessionS *pstSession) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pstSession == nullptr || pstSession->pcRecvBuf == nullptr ||
        Core().pcSysSocketBuf == nullptr)
        return P.ulErrFail;

    while (pstSession->lCurRcvLen + static_cast<long>(RM_READ_SIZE) >
           static_cast<long>(RM_RECV_BUF_SIZE - 1)) {
        RM_LOG(3, "Session[S%03d] Unkwon Pack Cause Buffer Full:CorrectBufError.",
               SessNo(pstSession));
        pstSession->pcRecvBuf[0] = '~';
        CorrectBufError(pstSession);
    }

    u32 ulGot = 0;
    if (RM_RecvMsg(&pstSession->hSocket, pstSession->pcRecvBuf + pstSession->lCurRcvLen,
                   RM_READ_SIZE, &ulGot) != P.ulOk) {
        RM_LOG(4, "Session[S%03d] RecvMsg Failed.", SessNo(pstSession));
        // A server may close the connection as it answers TEARDOWN: the
        // session torn down ends as that, not as a failed connection.
        if (pstSession->enSessionState != 0 && pstSession->enSessionState != 8)
            RM_SetSessionState(pstSession, 5);
        return P.ulErrFail;
    }
    pstSession->lCurRcvLen += static_cast<i32>(ulGot);

    long lLastFrameLen = 0;
    while (pstSession->lCurRcvLen > 9) {
        const char *pcBuf = pstSession->pcRecvBuf;
        const u8 *pucBuf = reinterpret_cast<const u8 *>(pcBuf);
        const long lHeld = pstSession->lCurRcvLen;

        if (pucBuf[0] == '$' ||
            (pstSession->enRecvStatus == RM_RECV_BINARY_PENDING && pstSession->bTsStream == 0)) {
            // Every interleaved frame is taken by its length, whatever its
            // channel: its payload must never be read as a unit start. Any
            // 16-bit length fits the buffer (RM_INTERLEAVED_MAX), and the
            // frame is handed on only once all of its bytes have come.
            const long lLen = ByteReader(pucBuf, static_cast<size_t>(lHeld)).Be16(2);
            static_assert(RM_RECV_BUF_SIZE > RM_INTERLEAVED_MAX + RM_READ_SIZE);
            lLastFrameLen = lLen;
            const u8 ucChannel = pucBuf[1];
            if (ucChannel > P.ulMaxChannel || lLen > static_cast<long>(P.ulMaxFrameLen)) {
                RM_LOG(4, "Session[S%03d] Error Pack Len[%d] Channel[%d]", SessNo(pstSession),
                       static_cast<int>(lLen), static_cast<int>(ucChannel));
                pstSession->pcRecvBuf[0] = '~';
                pstSession->enRecvStatus = RM_RECV_IDLE;
                continue;
            }
            if (lHeld < lLen + 4) {
                pstSession->enRecvStatus = RM_RECV_BINARY_PENDING;
                return P.ulOk;
            }
            if (ucChannel == 1 || ucChannel == 3) {
                if (pstSession->ulRtcpCount++ % P.ulRtcpLogEvery == 0)
                    RM_LOG(2, "-------->RTCP Msg[%d]<-----------",
                           static_cast<int>(pstSession->ulRtcpCount));
            } else if (ucChannel == 0 || ucChannel == 2) {
                DeliverMedia(pstSession, ucChannel, pcBuf + 4, static_cast<u32>(lLen));
            }
            Consume(pstSession, lLen + 4, false);
            continue;
        }

        if (pucBuf[0] == 0x47 ||
            (pstSession->enRecvStatus == RM_RECV_BINARY_PENDING && pstSession->bTsStream == 1)) {
            if (lHeld < 188) {
                pstSession->enRecvStatus = RM_RECV_BINARY_PENDING;
                return P.ulOk;
            }
            long lRun = 0;
            while (lHeld - lRun >= 188) {
                const u8 *puc = pucBuf + lRun;
                const long lLeft = lHeld - lRun;
                const bool bTake =
                    puc[0] == 0x47 &&
                    (lLeft == 188 || (lLeft > 188 && (puc[188] == 0x47 || puc[188] == 'R')));
                if (!bTake) break;
                lRun += 188;
                if (puc[1] & 0x20) break;
            }
            if (lRun == 0) {
                RM_LOG(4, "Session[S%03d] Error Pack Len[%d], Recv Len[%d]", SessNo(pstSession),
                       static_cast<int>(lLastFrameLen), static_cast<int>(lHeld));
                pstSession->pcRecvBuf[0] = '~';
                pstSession->enRecvStatus = RM_RECV_IDLE;
                continue;
            }
            DeliverMedia(pstSession, RM_HOLD_TS_CHANNEL, pcBuf, static_cast<u32>(lRun));
            Consume(pstSession, lRun, false);
            pstSession->bTsStream = 1;
            continue;
        }

        if (StartsWith(pcBuf, lHeld, "RTSP/1.0 ") || StartsWith(pcBuf, lHeld, "ANNOUNCE ") ||
            pstSession->enRecvStatus == RM_RECV_TEXT_PENDING) {
            const long lMsg = TextMessageLength(pcBuf, lHeld);
            if (lMsg < 0) {
                // Waiting on would only hold the caller until the reply
                // time-out, and skipping it would read its rest as units.
                RM_LOG(4, "Session[S%03d] Malformed Or Over-Long RTSP Message, Held[%ld], Closed.",
                       SessNo(pstSession), lHeld);
                CloseAsMalformed(pstSession);
                return P.ulErrFail;
            }
            if (lMsg == 0) {
                pstSession->enRecvStatus = RM_RECV_TEXT_PENDING;
                return P.ulOk;
            }
            RM_LOG(2, "Session[S%03d] Add Rtsp Msg, SessionState[%d]", SessNo(pstSession),
                   static_cast<int>(pstSession->enSessionState));
            if (pstSession->bHoldMedia == 1) EndHoldAtReply(pstSession, pcBuf, lMsg);
            AddRtspMsg(pcBuf, static_cast<i32>(lMsg), pstSession->ulSessionNo);
            Consume(pstSession, lMsg, false);
            continue;
        }

        if (pstSession->bFastPlaySent == 1 && pstSession->enSessionState == 30) {
            // Not RTSP (an HTTP error page, say) where the FASTPLAY's reply
            // is due: the engine starts again with DESCRIBE.
            RM_LOG(3, "Session[S%03d] FASTPLAY Answered With No RTSP Reply.", SessNo(pstSession));
            pstSession->lCurRcvLen = 0;
            pstSession->enRecvStatus = RM_RECV_IDLE;
            RM_SetSessionState(pstSession, RM_STATE_MALFORMED);
            RM_PostMsgEvent();
            return P.ulOk;
        }
        if (pstSession->enSessionState == 9 && HoldsAnotherServicesLine(pcBuf, lHeld)) {
            // The first reply due is not RTSP (another service on the port,
            // an HTTP error page): nothing it sends would be, and waiting on
            // would end the start as a time-out, which it is not.
            RM_LOG(4, "Session[S%03d] DESCRIBE Answered With No RTSP Reply, Held[%ld], Closed.",
                   SessNo(pstSession), lHeld);
            CloseAsMalformed(pstSession);
            return P.ulErrFail;
        }
        CorrectBufError(pstSession);
    }
    return P.ulOk;
}

tagRtspSessionS *RM_FindSessionByCSeq(const tagRtspMsgInfoS *pstInfo, u64 ulSessionNo) {
    tagRtspSessionS *pst = RM_GetSession(ulSessionNo);
    if (pstInfo == nullptr || pst == nullptr) return nullptr;
    return static_cast<i64>(RM_SessionCSeq(pst)) == pstInfo->ulCSeq ? pst : nullptr;
}

tagRtspSessionS *RM_FindSessionBySessionID(const tagRtspMsgInfoS *pstInfo, u64 ulSessionNo) {
    tagRtspSessionS *pst = RM_GetSession(ulSessionNo);
    if (pstInfo == nullptr || pst == nullptr) return nullptr;
    return strncmp(pst->szSessionID, pstInfo->szSessionID, RM_SESSION_ID_LEN) == 0 ? pst : nullptr;
}
