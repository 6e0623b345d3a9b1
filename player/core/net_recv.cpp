#include "player/core/net_recv.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "player/core/codec.h"
#include "player/core/com_report.h"
#include "player/base/byte_reader.h"
#include "player/base/jqp_public.h"
#include "player/core/module_record.h"
#include "player/core/module_decode.h"
#include "player/core/module_rtp.h"
#include "player/core/sps_reader.h"
#include "player/core/stream_formats.h"
#include "player/formats/module_flv.h"

namespace {

constexpr u32 kRateWindowMs = 2500;
constexpr u32 kCountWindowMs = 1000;
constexpr u32 kFullWaitTries = 100;
constexpr useconds_t kFullWaitUs = 10 * 1000;
constexpr useconds_t kIdlePollUs = 10 * 1000;
constexpr u32 kNetEndCode = 515;
constexpr u32 kPlayEndCode = 542;
constexpr u8 kInterleaveMark = 0x24;

int P(const tagPlayerPortS *pstPort) { return static_cast<int>(pstPort->ulPort); }

template <typename T>
void FreeAndClear(T *&pPtr) {
    std::free(pPtr);
    pPtr = nullptr;
}

bool IsMediaChannel(u8 ucChannel) { return ucChannel == 0x00 || ucChannel == 0x02; }

// A place where an interleaved frame may start again after lost framing:
// '$' followed by a channel of this stream's two RTP/RTCP pairs.
bool IsResyncPoint(const u8 *pucBuf, u32 ulPos) {
    return pucBuf[ulPos] == kInterleaveMark && pucBuf[ulPos + 1] <= 3;
}

// Moves A[ulFrom..n) into the carry buffer.
void CarryFrom(PLAYER_RECV_S &stRecv, u32 ulFrom) {
    const u32 ulRest = stRecv.ulRecvLen - ulFrom;
    std::memcpy(stRecv.pcRecvDataTmpAddr, stRecv.pcRecvDataAddr + ulFrom, ulRest);
    stRecv.ulRecvTmpLen = ulRest;
}

// The receive buffer does not start with a usable frame: keeps the bytes
// from the next resync point at or after `ulFrom` (logged with
// `pcFoundFormat`), or drops them all when there is none.
u32 Resync(tagPlayerPortS *pstPort, u32 ulFrom, const char *pcFoundFormat) {
    PLAYER_RECV_S &stRecv = pstPort->recv;
    const u8 *pucA = stRecv.pcRecvDataAddr;
    const u32 ulN = stRecv.ulRecvLen;
    u32 ulPos = ulFrom;
    while (ulPos + 1 < ulN && !IsResyncPoint(pucA, ulPos)) {
        ++ulPos;
    }
    if (ulPos + 1 < ulN) {
        PLAYER_LOG(PLAYER_LOG_WARN, pcFoundFormat, P(pstPort), static_cast<int>(ulPos));
        CarryFrom(stRecv, ulPos);
    } else {
        PLAYER_LOG(PLAYER_LOG_WARN,
                   "Port[%03d] Player_RecvPacketEx Failed, Not Find Magic, offset:[%d].",
                   P(pstPort), static_cast<int>(ulN));
    }
    stRecv.ulRecvLen = 0;
    return PLAYER_ERR_TCP_MORE;
}

u32 ReadMore(const NET_SOCK_INFO_S *pstSock, tagPlayerPortS *pstPort) {
    PLAYER_RECV_S &stRecv = pstPort->recv;
    u32 ulGot = 0;
    const u32 ulRet = NET_TcpRecvMsg(pstSock->lSocket, stRecv.pcRecvDataAddr + stRecv.ulRecvLen,
                                     PLAYER_TCP_RECV_BUF_SIZE - stRecv.ulRecvLen, &ulGot);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] NET_TcpRecvMsg Failed.", P(pstPort));
        return ulRet;
    }
    stRecv.ulRecvLen += ulGot;
    return PLAYER_ERR_TCP_MORE;
}

void ReleaseNetResources(tagPlayerPortS *pstPort) {
    PLAYER_RECV_S &stRecv = pstPort->recv;
    pstPort->bDecodeRun.store(0);
    // The decode loop may be waiting for a packet that will not come.
    QUEUE_WakeReader(&pstPort->stPacketQueue);
    if (pstPort->hNetRecvThread != 0) {
        VORN_SDK_thr_join(pstPort->hNetRecvThread);
        pstPort->hNetRecvThread = 0;
    }
    if (pstPort->hDecodeThread != 0) {
        VORN_SDK_thr_join(pstPort->hDecodeThread);
        pstPort->hDecodeThread = 0;
    }
    QUEUE_DestroyPacketBuffer(&pstPort->stPacketQueue);
    FreeAndClear(stRecv.pcRecvDataAddr);
    FreeAndClear(stRecv.pcRecvDataTmpAddr);
    FreeAndClear(stRecv.pcFrameDataAddr);
    FreeAndClear(stRecv.pcRtpAudioFrameDataAddr);
    FreeAndClear(stRecv.pucEarly);
    stRecv.ulEarlyLen = 0;
    FreeAndClear(pstPort->pstIVAInfo);
    FreeAndClear(pstPort->pstReservedInfo);
    NET_DestroyRecvSocket(&stRecv.stNetInfo);
    Player_ReleaseFlvParser(pstPort);
}

u8 *AllocLogged(tagPlayerPortS *pstPort, u32 ulSize, const char *pcFormat) {
    auto *pucBuf = static_cast<u8 *>(std::malloc(ulSize));
    if (pucBuf == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, pcFormat, P(pstPort), static_cast<int>(ulSize));
    }
    return pucBuf;
}

void TakeFrame(tagPlayerPortS *pstPort, RTP_STREAM_INFO_S *pstStream) {
    PLAYER_CUR_FRAME_S &stCur = pstPort->recv.stFrame;
    stCur.u64TimeStamp = pstStream->ulTimeStamp;
    stCur.enCodec = pstStream->ulPayloadKind;
    stCur.lFrameType = static_cast<i32>(pstStream->ulFrameType);
    stCur.pucData = pstStream->pcFrameBuf;
    stCur.ulLen = pstStream->ulFrameLen;
    pstStream->ulFrameLen = 0;
}

u32 ParseRtp(const u8 *pucData, u32 ulLen, tagPlayerPortS *pstPort) {
    PLAYER_RECV_S &stRecv = pstPort->recv;
    if (stRecv.ulParseKind != PLAYER_PARSE_RTP) {
        stRecv.stVideoRtp.pcFrameBuf = stRecv.pcFrameDataAddr;
        stRecv.stVideoRtp.ulFrameBufSize = stRecv.ulFrameDataSize;
        stRecv.stAudioRtp.pcFrameBuf = stRecv.pcRtpAudioFrameDataAddr;
        stRecv.stAudioRtp.ulFrameBufSize = stRecv.ulRtpAudioFrameDataSize;
        stRecv.stVideoRtp.ulFrameLen = 0;
        stRecv.stAudioRtp.ulFrameLen = 0;
        stRecv.stVideoRtp.ulHeldLen = 0;
        stRecv.stVideoRtp.ulPlayTime = 0;
        stRecv.ulParseKind = PLAYER_PARSE_RTP;
    }
    // The packet is parsed against a copy of the audio parameters, which
    // the caller may set meanwhile; what the stream's headers changed is
    // put back.
    TQPLAYER_AUDIO_INFO_S stAudio = Player_AudioInfoOf(pstPort);
    const TQPLAYER_AUDIO_INFO_S stSeen = stAudio;
    const u32 ulRet = RTP_ProcessPacket(pucData, ulLen, pstPort->pstPayloadMap.load(), &stAudio,
                                        &stRecv.stVideoRtp, &stRecv.stAudioRtp);
    if (std::memcmp(&stAudio, &stSeen, sizeof(stAudio)) != 0)
        Player_KeepAudioInfo(pstPort, stAudio);
    // The end of a playback is told by the stage that takes the frames, once
    // it has reached the packet that said so.
    if (stRecv.stVideoRtp.bPlayEnd != 0) {
        stRecv.bPlayEnd = 1;
        stRecv.ulPlayEndTime = stRecv.stVideoRtp.ulPlayTime;
        stRecv.stVideoRtp.bPlayEnd = 0;
    }
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    if (stRecv.stVideoRtp.ulFrameLen != 0 && stRecv.stAudioRtp.ulFrameLen == 0) {
        TakeFrame(pstPort, &stRecv.stVideoRtp);
        return PLAYER_OK;
    }
    if (stRecv.stAudioRtp.ulFrameLen != 0) {
        TakeFrame(pstPort, &stRecv.stAudioRtp);
        return PLAYER_OK;
    }
    return PLAYER_ERR_FRAME_INCOMPLETE;
}

u32 ParseElementary(const u8 *pucData, u32 ulLen, u32 ulCodeLen, tagPlayerPortS *pstPort) {
    PLAYER_CUR_FRAME_S &stCur = pstPort->recv.stFrame;
    bool bFirst = true;
    for (size_t i = 0; i + ulCodeLen + 2 < ulLen; ++i) {
        const bool bCode = ulCodeLen == 3
                               ? (pucData[i] == 0 && pucData[i + 1] == 0 && pucData[i + 2] == 1)
                               : (pucData[i] == 0 && pucData[i + 1] == 0 && pucData[i + 2] == 0 &&
                                  pucData[i + 3] == 1);
        if (!bCode) {
            continue;
        }
        if (bFirst) {
            stCur.pucData = pucData;
            stCur.ulLen = ulLen;
            stCur.u64TimeStamp = 0;
            bFirst = false;
        }
        const u8 ucH = pucData[i + ulCodeLen];
        const u8 ucH2 = pucData[i + ulCodeLen + 1];
        if (ucH == 0x02 && ucH2 == 0x01) {
            stCur.enCodec = CODEC_H265;
            stCur.lFrameType = 1;
            return PLAYER_OK;
        }
        if (ucH == 0x26 && ucH2 == 0x01) {
            stCur.enCodec = CODEC_H265;
            stCur.lFrameType = 0;
            stCur.ulRateHint = 25;
            return PLAYER_OK;
        }
        if ((ucH & 0x1F) == 1) {
            stCur.enCodec = CODEC_H264;
            stCur.lFrameType = 1;
            return PLAYER_OK;
        }
        if ((ucH & 0x1F) == 5) {
            stCur.enCodec = CODEC_H264;
            stCur.lFrameType = 0;
            tagH264SpsInfoS stSps;
            std::memset(&stSps, 0, sizeof(stSps));
            DSP_H264_PreParse(pucData, ulLen, &stSps);
            stCur.ulRateHint = stSps.usFrameRate < 1 ? 25 : stSps.usFrameRate;
            return PLAYER_OK;
        }
    }
    return PLAYER_ERR_UNKNOWN_STREAM;
}

}  // namespace

void NET_CountBitRate(u32 ulBytes, PLAYER_STAT_S *pstStat) {
    JQP_TIMEVAL_S stNow;
    JQP_GetTimeOfDay(&stNow, nullptr);
    pstStat->u64RateBytes += ulBytes;
    const i32 lElapsed = static_cast<i32>(JQP_TimeToMs(stNow) - JQP_TimeToMs(pstStat->tvRateStart));
    if (lElapsed > static_cast<i32>(kRateWindowMs)) {
        const u32 ulRate =
            static_cast<u32>(pstStat->u64RateBytes * 1000 / static_cast<u64>(lElapsed));
        if (pstStat->ulLastByteRate == 0) {
            pstStat->ulLastByteRate = ulRate;
        }
        pstStat->ulAvgByteRate =
            static_cast<u32>((static_cast<u64>(pstStat->ulLastByteRate) + ulRate) / 2);
        pstStat->ulLastByteRate = ulRate;
        pstStat->tvRateStart = stNow;
        pstStat->u64RateBytes = 0;
    }
}

void NET_CountLostPacket(PLAYER_STAT_S *pstStat) { pstStat->aulLostCount[0] += 1; }

void NET_CountPacket(PLAYER_STAT_S *pstStat) {
    pstStat->aulPacketCount[0] += 1;
    JQP_TIMEVAL_S stNow;
    JQP_GetTimeOfDay(&stNow, nullptr);
    const i32 lElapsed =
        static_cast<i32>(JQP_TimeToMs(stNow) - JQP_TimeToMs(pstStat->tvCountStart));
    if (lElapsed <= static_cast<i32>(kCountWindowMs)) {
        return;
    }
    u32 ulPackets = 0;
    u32 ulLost = 0;
    for (int i = 0; i < 5; ++i) {
        ulPackets += pstStat->aulPacketCount[i];
        ulLost += pstStat->aulLostCount[i];
    }
    pstStat->ulPacketSum = ulPackets;
    pstStat->ulLostSum = ulLost;
    for (int i = 4; i > 0; --i) {
        pstStat->aulPacketCount[i] = pstStat->aulPacketCount[i - 1];
        pstStat->aulLostCount[i] = pstStat->aulLostCount[i - 1];
    }
    pstStat->aulPacketCount[0] = 0;
    pstStat->aulLostCount[0] = 0;
    pstStat->tvCountStart = stNow;
}

u32 Player_RecvPacketEx(const NET_SOCK_INFO_S *pstSock, tagPlayerPortS *pstPort) {
    PLAYER_RECV_S &stRecv = pstPort->recv;
    if (stRecv.pcRecvDataAddr == nullptr || stRecv.pcRecvDataTmpAddr == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] pcRecvDataAddr:[%p], pcRecvDataTmpAddr:[%p].",
                   P(pstPort), static_cast<void *>(stRecv.pcRecvDataAddr),
                   static_cast<void *>(stRecv.pcRecvDataTmpAddr));
        return PLAYER_ERR_PARAM;
    }
    if (stRecv.ulRecvTmpLen > 0) {
        std::swap(stRecv.pcRecvDataAddr, stRecv.pcRecvDataTmpAddr);
        stRecv.ulRecvLen = stRecv.ulRecvTmpLen;
        stRecv.ulRecvTmpLen = 0;
    }
    u8 *pucA = stRecv.pcRecvDataAddr;
    // The rest of a frame of another channel (RTCP, a second stream's
    // packets) is passed over by its length: its bytes are never searched
    // for a frame start.
    if (stRecv.ulRecvSkipLen > 0) {
        if (stRecv.ulRecvLen == 0) {
            return ReadMore(pstSock, pstPort);
        }
        const u32 ulDrop =
            stRecv.ulRecvSkipLen < stRecv.ulRecvLen ? stRecv.ulRecvSkipLen : stRecv.ulRecvLen;
        stRecv.ulRecvSkipLen -= ulDrop;
        if (ulDrop < stRecv.ulRecvLen) {
            CarryFrom(stRecv, ulDrop);
        }
        stRecv.ulRecvLen = 0;
        return PLAYER_ERR_TCP_MORE;
    }
    if (stRecv.ulRecvLen < 4) {
        return ReadMore(pstSock, pstPort);
    }
    const u32 ulN = stRecv.ulRecvLen;
    if (pucA[0] == kInterleaveMark && !IsMediaChannel(pucA[1])) {
        const u32 ulFrame = ByteReader(pucA, ulN).Be16(2) + 4;
        if (ulN > ulFrame) {
            CarryFrom(stRecv, ulFrame);
        } else {
            stRecv.ulRecvSkipLen = ulFrame - ulN;
        }
        stRecv.ulRecvLen = 0;
        return PLAYER_ERR_TCP_MORE;
    }
    if (pucA[0] != kInterleaveMark) {
        return Resync(pstPort, 0,
                      "Port[%03d] Player_RecvPacketEx Failed, Not Find Magic, offset:[%d].");
    }
    const u32 ulL = ByteReader(pucA, ulN).Be16(2);
    if (ulL > PLAYER_INTERLEAVE_MAX) {
        return Resync(pstPort, 4,
                      "Port[%03d] Player_RecvPacketEx Failed, Find New Magic, offset:[%d].");
    }
    const u32 ulFrame = ulL + 4;
    if (ulN > ulFrame) {
        CarryFrom(stRecv, ulFrame);
        stRecv.ulRecvLen = ulFrame;
        return PLAYER_OK;
    }
    if (ulN == ulFrame) {
        return PLAYER_OK;
    }
    return ReadMore(pstSock, pstPort);
}

namespace {

// Most bytes of early RTP kept for the payload map (a few seconds of a
// camera's stream); past that they are parsed as a port without a map
// parses them.
constexpr u32 kEarlyMax = 1024 * 1024;
constexpr u32 kEarlyHead = 3;  // track, 16-bit length

bool HasPayloadMap(const tagPlayerPortS *pstPort) {
    const PLAYER_PAYLOAD_ENTRY_S *pstMap = pstPort->pstPayloadMap.load();
    return pstMap != nullptr && pstMap[0].ulClockRate != 0;
}

// The sender ports the server named, one per track in SETUP order.
u32 SourcePorts(const NET_SOCK_INFO_S &stSock, u16 *pusPorts) {
    auto *pstList = const_cast<NET_SOCK_INFO_S *>(&stSock);
    u32 ulNum = std::atomic_ref<u32>(pstList->ulSourcePortNum).load(std::memory_order_acquire);
    if (ulNum > NET_SOURCE_PORT_MAX) ulNum = NET_SOURCE_PORT_MAX;
    for (u32 i = 0; i < ulNum; ++i)
        pusPorts[i] =
            std::atomic_ref<u16>(pstList->ausSourcePorts[i]).load(std::memory_order_relaxed);
    return ulNum;
}

u64 NowMs() {
    JQP_TIMEVAL_S stNow;
    JQP_GetTimeOfDay(&stNow, nullptr);
    return static_cast<u64>(JQP_TimeToMs(stNow));
}

// Which of the tracks set up a datagram belongs to: by the server port it
// came from when the tracks' ports differ, else by its SSRC (the one SETUP
// named, or the first each track was seen to send), the payload number
// helping where it points to one track. RTP_TRACK_FOREIGN: a sender that is
// none of the tracks, whose packets are not taken; 0 when nothing tells.
u32 TrackOfDatagram(tagPlayerPortS *pstPort, const u8 *pucData, u32 ulLen, u16 usFrom) {
    PLAYER_RECV_S &stRecv = pstPort->recv;
    if (ulLen < 12 || (pucData[0] & 0xC0) != 0x80) return 0;
    const u8 ucPt = pucData[1] & 0x7F;
    if (ucPt >= 72 && ucPt <= 76) return 0;  // RTCP, which has no place here
    u32 ulNamed = std::atomic_ref<u32>(stRecv.ulNamedSsrcNum).load(std::memory_order_acquire);
    if (ulNamed > RTP_TRACK_MAX) ulNamed = RTP_TRACK_MAX;
    for (u32 t = 0; t < ulNamed; ++t) {
        const u32 ulSsrc =
            std::atomic_ref<u32>(stRecv.aulNamedSsrc[t]).load(std::memory_order_relaxed);
        if (ulSsrc != 0 && ulSsrc != stRecv.aulTakenSsrc[t]) {
            RTP_NameTrackSsrc(&stRecv.stTrackSsrc, t, ulSsrc);
            stRecv.aulTakenSsrc[t] = ulSsrc;
        }
    }
    u16 ausPorts[NET_SOURCE_PORT_MAX] = {};
    const u32 ulPorts = SourcePorts(stRecv.stNetInfo, ausPorts);
    const PLAYER_PAYLOAD_ENTRY_S *pstMap = pstPort->pstPayloadMap.load();
    const u32 ulEntries = pstMap == nullptr || pstMap[0].ulClockRate == 0 ? 0
                          : pstMap[1].ulClockRate == 0                    ? 1
                                                                          : 2;
    u32 ulTracks = ulPorts != 0 ? ulPorts : ulEntries != 0 ? ulEntries : ulNamed;
    if (ulTracks == 0) return 0;  // nothing known of the session's tracks yet
    if (ulTracks > RTP_TRACK_MAX) ulTracks = RTP_TRACK_MAX;
    u32 ulWhere = RTP_TRACK_UNTOLD;
    if (ulTracks == 1) {
        ulWhere = 0;
    } else if (ulPorts >= 2 && ausPorts[0] != ausPorts[1]) {
        ulWhere = usFrom == ausPorts[0] ? 0 : usFrom == ausPorts[1] ? 1 : RTP_TRACK_UNTOLD;
    }
    u32 ulByPayload = RTP_TRACK_UNTOLD;
    if (ulEntries == 2 && pstMap[0].ucPayloadType != pstMap[1].ucPayloadType)
        ulByPayload = ucPt == pstMap[0].ucPayloadType   ? 0
                      : ucPt == pstMap[1].ucPayloadType ? 1
                                                        : RTP_TRACK_UNTOLD;
    const u32 ulSsrc = ByteReader(pucData, ulLen).Be32(8);
    const u32 ulTrack =
        RTP_TrackOfSsrc(&stRecv.stTrackSsrc, ulSsrc, ulWhere, ulByPayload, ulTracks, NowMs());
    if (ulTrack == RTP_TRACK_FOREIGN) {
        if (stRecv.ulForeignCount++ % 200 == 0)
            PLAYER_LOG(PLAYER_LOG_WARN, "Port[%03d] RTP Of Another Sender [0x%08x] Not Taken.",
                       P(pstPort), ulSsrc);
        return RTP_TRACK_FOREIGN;
    }
    return ulTrack == RTP_TRACK_UNTOLD ? 0 : ulTrack;
}

// The RTSP session learns that media still come.
void NoteMedia(const tagPlayerPortS *pstPort, const u8 *pucData, u32 ulLen) {
    auto pfn = pstPort->recv.pfnMediaNotice.load();
    if (pfn == nullptr || ulLen < 12 || (pucData[0] & 0xC0) != 0x80) return;
    const u8 ucPt = pucData[1] & 0x7F;
    if (ucPt >= 72 && ucPt <= 76) return;
    pfn(pstPort->recv.ullMediaNoticeCookie.load());
}

// Video and audio may share a payload number (each is a session of its
// own); the map then names the audio entry by a number of its own, and a
// packet of the audio track is given that number, so that the two never meet
// in one sequence check.
void UseTrackPayloadType(const tagPlayerPortS *pstPort, u8 *pucData, u32 ulLen, u32 ulTrack) {
    if (ulTrack != 1 || ulLen < 12 || (pucData[0] & 0xC0) != 0x80) return;
    const PLAYER_PAYLOAD_ENTRY_S *pstMap = pstPort->pstPayloadMap.load();
    if (pstMap == nullptr || pstMap[0].ulClockRate == 0 || pstMap[1].ulClockRate == 0) return;
    const u8 ucPt = pucData[1] & 0x7F;
    if (ucPt == pstMap[0].ucPayloadType && pstMap[1].ucPayloadType != ucPt)
        pucData[1] = static_cast<u8>((pucData[1] & 0x80) | (pstMap[1].ucPayloadType & 0x7F));
}

// RTP under a dynamic payload number means nothing before the session's
// payload map is known: taken then, an H.265 stream would be read as
// H.264 and its parameter sets, sent once at its start, would be lost.
// Such packets wait for the map, as the client's interleaved packets do.
bool HoldForPayloadMap(tagPlayerPortS *pstPort, const u8 *pucData, u32 ulLen, u32 ulTrack) {
    PLAYER_RECV_S &stRecv = pstPort->recv;
    if (stRecv.bEarlyOver != 0) return false;
    if (HasPayloadMap(pstPort)) {
        stRecv.bEarlyOver = 1;
        return false;
    }
    if (ulLen < 12 || ulLen > 0xFFFF || (pucData[0] & 0xC0) != 0x80 || (pucData[1] & 0x7F) < 96)
        return false;
    if (stRecv.pucEarly == nullptr) {
        stRecv.pucEarly = static_cast<u8 *>(std::malloc(kEarlyMax));
        stRecv.ulEarlyLen = 0;
    }
    if (stRecv.pucEarly == nullptr ||
        static_cast<u64>(stRecv.ulEarlyLen) + kEarlyHead + ulLen > kEarlyMax) {
        PLAYER_LOG(PLAYER_LOG_WARN,
                   "Port[%03d] No Payload Map After [%u] Bytes Of RTP, Parsed Without One.",
                   P(pstPort), stRecv.ulEarlyLen);
        stRecv.bEarlyOver = 1;
        return false;
    }
    u8 *puc = stRecv.pucEarly + stRecv.ulEarlyLen;
    puc[0] = static_cast<u8>(ulTrack);
    puc[1] = static_cast<u8>(ulLen >> 8);
    puc[2] = static_cast<u8>(ulLen);
    std::memcpy(puc + kEarlyHead, pucData, ulLen);
    stRecv.ulEarlyLen += kEarlyHead + ulLen;
    return true;
}

// Hands on what was held, in the order it came, once holding is over.
void FlushEarly(tagPlayerPortS *pstPort) {
    PLAYER_RECV_S &stRecv = pstPort->recv;
    if (stRecv.ulEarlyLen == 0 || stRecv.pucEarly == nullptr) return;
    u32 ulAt = 0;
    u32 ulCount = 0;
    while (ulAt + kEarlyHead <= stRecv.ulEarlyLen) {
        u8 *puc = stRecv.pucEarly + ulAt;
        const u32 ulLen = (static_cast<u32>(puc[1]) << 8) | puc[2];
        if (ulAt + kEarlyHead + ulLen > stRecv.ulEarlyLen) break;
        UseTrackPayloadType(pstPort, puc + kEarlyHead, ulLen, puc[0]);
        Player_QueueReceivedPacket(pstPort, puc + kEarlyHead, ulLen, [](const tagPlayerPortS *p) {
            return p->bDecodeRun.load() == 1;
        });
        ulAt += kEarlyHead + ulLen;
        ++ulCount;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] RTP Held For The Payload Map Handed On, Packets[%u].",
               P(pstPort), ulCount);
    stRecv.ulEarlyLen = 0;
}

}  // namespace

void *__NetRecvThreadEntry(void *pvPort) {
    auto *pstPort = static_cast<tagPlayerPortS *>(pvPort);
    if (pstPort == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port Not Exist.");
        return reinterpret_cast<void *>(static_cast<uintptr_t>(PLAYER_ERR_PORT));
    }
    PLAYER_RECV_S &stRecv = pstPort->recv;
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Start __NetRecvThreadEntry Thread Succeed.",
               P(pstPort));
    u32 ulExit = PLAYER_OK;
    const u32 ulTrans = stRecv.stNetInfo.ulTransProtl;
    while (pstPort->bDecodeRun.load() == 1) {
        u16 usFrom = 0;
        if (ulTrans == NET_TRANS_UDP) {
            const u32 ulRet = NET_RecvPacket(&stRecv.stNetInfo, stRecv.pcRecvDataAddr,
                                             &stRecv.ulRecvLen, &usFrom);
            if (ulRet != PLAYER_OK) {
                if (ulRet == PLAYER_ERR_PEER_CLOSED) {
                    const u32 ulSend = Report_PostMsg(PLAYER_MSG_NET_END, pstPort->ulPort,
                                                      kNetEndCode, 0, nullptr);
                    if (ulSend != PLAYER_OK) {
                        PLAYER_LOG(PLAYER_LOG_WARN,
                                   "Port[%03d] NetRecv Thread Warning: Send Report Failed, "
                                   "Error[0x%x].",
                                   P(pstPort), ulSend);
                    }
                }
                PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] NetRecv Thread: NET_RecvPacket Failed.",
                           P(pstPort));
                ulExit = ulRet;
                break;
            }
            if (stRecv.ulRecvLen == 0) {
                continue;
            }
        } else if (ulTrans == NET_TRANS_TCP || ulTrans == NET_TRANS_TCP_EX) {
            const u32 ulRet = Player_RecvPacketEx(&stRecv.stNetInfo, pstPort);
            if (ulRet == PLAYER_ERR_TCP_MORE) {
                continue;
            }
            if (ulRet != PLAYER_OK) {
                PLAYER_LOG(PLAYER_LOG_ERROR,
                           "Port[%03d] NetRecv Thread: NET_RecvPacket Failed, Error:[0x%x].",
                           P(pstPort), ulRet);
                ulExit = ulRet;
                break;
            }
            const u32 ulL = ByteReader(stRecv.pcRecvDataAddr, stRecv.ulRecvLen).Be16(2);
            std::memmove(stRecv.pcRecvDataAddr, stRecv.pcRecvDataAddr + 4, ulL);
            stRecv.ulRecvLen = ulL;
            if (ulL == 0) {
                continue;
            }
        } else {
            // No socket for this transport: nothing to wait on.
            usleep(kIdlePollUs);
            continue;
        }

        const u8 *pucPacket = stRecv.pcRecvDataAddr;
        const u32 ulLen = stRecv.ulRecvLen;
        u32 ulTrack = 0;
        if (ulTrans == NET_TRANS_UDP) {
            ulTrack = TrackOfDatagram(pstPort, pucPacket, ulLen, usFrom);
            if (ulTrack == RTP_TRACK_FOREIGN) {
                stRecv.ulRecvLen = 0;
                continue;
            }
            NoteMedia(pstPort, pucPacket, ulLen);
        }
        NET_CountBitRate(ulLen, &pstPort->stStat);
        UseTrackPayloadType(pstPort, stRecv.pcRecvDataAddr, ulLen, ulTrack);
        if (pstPort->ulRecordFlag.load() != 0) {
            // Recording never holds up live video: a full record queue drops the packet.
            const u32 ulRet = Player_RecordAddPacket(pstPort, pucPacket, ulLen);
            if (ulRet != PLAYER_OK) {
                PLAYER_LOG(PLAYER_LOG_WARN,
                           "Port[%03d] NetRecv Thread: AddPacket Record Failed, Error:[0x%x].",
                           P(pstPort), ulRet);
            }
        }
        Player_SourceDataCallBack(pucPacket, ulLen, pstPort);
        if (pstPort->stSourceCB.continueFlag() != 0 &&
            !HoldForPayloadMap(pstPort, pucPacket, ulLen, ulTrack)) {
            FlushEarly(pstPort);
            const u32 ulRet = Player_QueueReceivedPacket(
                pstPort, pucPacket, ulLen,
                [](const tagPlayerPortS *pstPort) { return pstPort->bDecodeRun.load() == 1; });
            if (ulRet != PLAYER_OK && pstPort->stPacketQueue.ulOverflowCount % 20 == 1) {
                PLAYER_LOG(PLAYER_LOG_WARN,
                           "Port[%03d] NetRecv Thread: QUEUE_AddPacket Failed, Error:[0x%x], "
                           "Count:[%d].",
                           P(pstPort), ulRet,
                           static_cast<int>(pstPort->stPacketQueue.ulOverflowCount));
            }
        }
        stRecv.ulRecvLen = 0;
    }
    return reinterpret_cast<void *>(static_cast<uintptr_t>(ulExit));
}

u32 Player_SetNetStreamSourcePorts(u32 ulPort, const u16 *pusPorts, u32 ulNum) {
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    if (pstPort == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Get Port[%03d] Failed.", static_cast<int>(ulPort));
        return 259;
    }
    if (pstPort->enStreamKind != PLAYER_STREAM_NET ||
        pstPort->recv.stNetInfo.ulTransProtl != NET_TRANS_UDP) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_SetNetStreamSourcePorts Failed, No UDP Stream Open.",
                   P(pstPort));
        return PLAYER_ERR_PARAM;
    }
    const u32 ulRet = NET_SetSourcePorts(&pstPort->recv.stNetInfo, pusPorts, ulNum);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_SetNetStreamSourcePorts Failed, Error:[0x%x].", P(pstPort),
                   ulRet);
    }
    return ulRet;
}

u32 Player_SetNetStreamTrackSsrcs(u32 ulPort, const u32 *pulSsrcs, u32 ulNum) {
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    if (pstPort == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Get Port[%03d] Failed.", static_cast<int>(ulPort));
        return 259;
    }
    if (ulNum > RTP_TRACK_MAX || (ulNum > 0 && pulSsrcs == nullptr) ||
        pstPort->enStreamKind != PLAYER_STREAM_NET ||
        pstPort->recv.stNetInfo.ulTransProtl != NET_TRANS_UDP) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Player_SetNetStreamTrackSsrcs Failed, Num[%u].",
                   P(pstPort), ulNum);
        return PLAYER_ERR_PARAM;
    }
    PLAYER_RECV_S &stRecv = pstPort->recv;
    // Named SSRCs are only ever added: the thread reads the count first.
    for (u32 i = 0; i < ulNum; ++i)
        std::atomic_ref<u32>(stRecv.aulNamedSsrc[i]).store(pulSsrcs[i], std::memory_order_relaxed);
    std::atomic_ref<u32>(stRecv.ulNamedSsrcNum).store(ulNum, std::memory_order_release);
    return PLAYER_OK;
}

u32 Player_SetNetStreamMediaNotice(u32 ulPort, void (*pfnNotice)(u64), u64 ullCookie) {
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    if (pstPort == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Get Port[%03d] Failed.", static_cast<int>(ulPort));
        return 259;
    }
    if (pstPort->enStreamKind != PLAYER_STREAM_NET) return PLAYER_ERR_PARAM;
    pstPort->recv.pfnMediaNotice.store(nullptr);
    pstPort->recv.ullMediaNoticeCookie.store(ullCookie);
    pstPort->recv.pfnMediaNotice.store(pfnNotice);
    return PLAYER_OK;
}

u32 Player_OpenNetStream(u32 ulPort, const char *pcLocalIP, u16 usLocalPort, const char *pcRemoteIP,
                         u16 usRemotePort, u32 ulTransProtl) {
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    if (pstPort == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Get Port[%03d] Failed.", static_cast<int>(ulPort));
        return 259;
    }
    PLAYER_RECV_S &stRecv = pstPort->recv;
    // A second open would orphan the running threads and buffers of the first.
    if (pstPort->enStreamKind != PLAYER_STREAM_NONE) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Player_OpenNetStream Failed, Stream[%d] Is Open.",
                   P(pstPort), static_cast<int>(pstPort->enStreamKind));
        return PLAYER_ERR_PARAM;
    }
    u32 ulRet = NET_CreateRecvSocket(pcLocalIP, usLocalPort, pcRemoteIP, usRemotePort, ulTransProtl,
                                     &stRecv.stNetInfo);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] NET_CreateRecvSocket Failed, Error:[0x%x].",
                   P(pstPort), ulRet);
        ReleaseNetResources(pstPort);
        return ulRet;
    }
    // Both TCP transports frame interleaved data and so get the carry buffer.
    const bool bTcp = ulTransProtl == NET_TRANS_TCP || ulTransProtl == NET_TRANS_TCP_EX;
    const u32 ulRecvSize = bTcp ? PLAYER_TCP_RECV_BUF_SIZE : PLAYER_UDP_RECV_BUF_SIZE;
    stRecv.pcRecvDataAddr =
        AllocLogged(pstPort, ulRecvSize,
                    "Port[%03d] Player_OpenNetStream: Malloc pcRecvDataAddr Failed, Size:[%d].");
    if (stRecv.pcRecvDataAddr != nullptr && bTcp) {
        stRecv.pcRecvDataTmpAddr = AllocLogged(
            pstPort, ulRecvSize,
            "Port[%03d] Player_OpenNetStream: Malloc pcRecvDataTmpAddr Failed, Size:[%d].");
    }
    if (stRecv.pcRecvDataAddr == nullptr || (bTcp && stRecv.pcRecvDataTmpAddr == nullptr)) {
        ReleaseNetResources(pstPort);
        return PLAYER_ERR_NOMEM;
    }
    stRecv.ulRecvLen = 0;
    stRecv.ulRecvTmpLen = 0;
    stRecv.ulRecvSkipLen = 0;
    stRecv.pcFrameDataAddr =
        AllocLogged(pstPort, PLAYER_FRAME_BUF_SIZE,
                    "Port[%03d] Player_OpenNetStream: Malloc pcFrameDataAddr Failed, Size:[%d].");
    if (stRecv.pcFrameDataAddr == nullptr) {
        ReleaseNetResources(pstPort);
        return PLAYER_ERR_NOMEM;
    }
    stRecv.ulFrameDataSize = PLAYER_FRAME_BUF_SIZE;
    stRecv.pcRtpAudioFrameDataAddr = AllocLogged(
        pstPort, PLAYER_RTP_AUDIO_BUF_SIZE,
        "Port[%03d] Player_OpenNetStream: Malloc pcRtpAudioFrameDataAddr Failed, Size:[%d].");
    if (stRecv.pcRtpAudioFrameDataAddr == nullptr) {
        ReleaseNetResources(pstPort);
        return PLAYER_ERR_NOMEM;
    }
    stRecv.ulRtpAudioFrameDataSize = PLAYER_RTP_AUDIO_BUF_SIZE;
    // A new stream starts its sequence and frame state afresh.
    std::memset(&stRecv.stVideoRtp, 0, sizeof(stRecv.stVideoRtp));
    std::memset(&stRecv.stAudioRtp, 0, sizeof(stRecv.stAudioRtp));
    stRecv.ulParseKind = PLAYER_PARSE_NONE;
    stRecv.bHeaderPending = 0;
    stRecv.stFrame = PLAYER_CUR_FRAME_S{};
    stRecv.bLost = 0;
    stRecv.bPlayEnd = 0;
    stRecv.ulEarlyLen = 0;
    stRecv.bEarlyOver = 0;
    stRecv.stTrackSsrc = RTP_TRACK_SSRC_S{};
    std::memset(stRecv.aulTakenSsrc, 0, sizeof(stRecv.aulTakenSsrc));
    std::atomic_ref<u32>(stRecv.ulNamedSsrcNum).store(0, std::memory_order_release);
    stRecv.pfnMediaNotice.store(nullptr);

    ulRet = QUEUE_InitPacketBuffer(&pstPort->stPacketQueue, PLAYER_PACKET_PAYLOAD,
                                   pstPort->ulPacketBufSize);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] QUEUE_InitPacketBuffer:[%d] Failed, Error:[0x%x].",
                   P(pstPort), static_cast<int>(pstPort->ulPacketBufSize), ulRet);
        ReleaseNetResources(pstPort);
        return ulRet;
    }
    JQP_GetTimeOfDay(&pstPort->stStat.tvRateStart, nullptr);
    pstPort->stStat.u64RateBytes = 0;
    // The receiving stage counts packets from here on.
    JQP_GetTimeOfDay(&pstPort->stStat.tvCountStart, nullptr);
    pstPort->bDecodeRun.store(1);
    int iRet =
        VORN_SDK_thr_create(__NetRecvThreadEntry, pstPort, 0, 0, nullptr, &pstPort->hNetRecvThread);
    if (iRet != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Create NetRecv Thread Failed, Error:[0x%x].",
                   P(pstPort), static_cast<u32>(iRet));
        pstPort->hNetRecvThread = 0;
        ReleaseNetResources(pstPort);
        return PLAYER_ERR_THREAD;
    }
    pstPort->pstIVAInfo = std::calloc(1, PLAYER_IVA_INFO_SIZE);
    if (pstPort->pstIVAInfo == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_OpenNetStream: Malloc pstIVAInfo Failed, Size:[%d].",
                   P(pstPort), static_cast<int>(PLAYER_IVA_INFO_SIZE));
        ReleaseNetResources(pstPort);
        return PLAYER_ERR_NOMEM;
    }
    pstPort->pstReservedInfo = std::calloc(1, PLAYER_RESERVED_INFO_SIZE);
    if (pstPort->pstReservedInfo == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_OpenNetStream: Malloc pstReservedInfo Failed, Size:[%d].",
                   P(pstPort), static_cast<int>(PLAYER_RESERVED_INFO_SIZE));
        ReleaseNetResources(pstPort);
        return PLAYER_ERR_NOMEM;
    }
    iRet =
        VORN_SDK_thr_create(__DecodeThreadEntry, pstPort, 0, 0, nullptr, &pstPort->hDecodeThread);
    if (iRet != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Create Decode Thread Failed, Error:[0x%x].",
                   P(pstPort), static_cast<u32>(iRet));
        pstPort->hDecodeThread = 0;
        ReleaseNetResources(pstPort);
        return PLAYER_ERR_THREAD;
    }
    pstPort->enStreamKind = PLAYER_STREAM_NET;
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Player_OpenNetStream Success.", P(pstPort));
    return PLAYER_OK;
}

namespace {

// Which of the units that set an FLV stream up this one is: 0 the file
// header, 1 a video decoder configuration, 2 an AAC one; -1 none.
int FlvSetupKind(const u8 *pucData, u32 ulLen) {
    if (ulLen >= 4 && pucData[3] == 1) {
        return 0;
    }
    // "FLV", the 11 bytes of the tag header, then the tag's first two bytes.
    if (ulLen < 3 + 11 + 2) {
        return -1;
    }
    const u8 ucFirst = pucData[14];
    const u8 ucPacketType = pucData[15];
    if (pucData[3] == FLV_TAG_VIDEO && ((ucFirst & 0x0F) == 7 || (ucFirst & 0x0F) == 12)) {
        return ucPacketType == 0 ? 1 : -1;
    }
    if (pucData[3] == FLV_TAG_AUDIO && (ucFirst >> 4) == 10) {
        return ucPacketType == 0 ? 2 : -1;
    }
    return -1;
}

// One FLV unit (file header or one whole tag). A tag that completes no frame
// (a sequence header, script data) answers 526 like an incomplete RTP frame.
u32 ParseFlv(const u8 *pucData, u32 ulLen, tagPlayerPortS *pstPort) {
    PLAYER_RECV_S &stRecv = pstPort->recv;
    const int iSetup = FlvSetupKind(pucData, ulLen);
    if (iSetup >= 0 && !Player_IsRecordPort(pstPort->ulPort)) {
        std::lock_guard<std::mutex> lock(pstPort->mtxFlvSetup);
        pstPort->avecFlvSetup[iSetup].assign(pucData, pucData + ulLen);
    }
    stRecv.ulParseKind = PLAYER_PARSE_FLV;
    if (stRecv.pcFrameDataAddr == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    auto *pstParser = static_cast<CFlvParser *>(stRecv.pvFlvParser);
    if (pstParser == nullptr) {
        pstParser = FLV_CreateFlvParser();
        stRecv.pvFlvParser = pstParser;
    }
    FLV_FRAME_S stFlvFrame{};
    stFlvFrame.pucData = stRecv.pcFrameDataAddr;
    const u32 ulRet = FLV_UnpacketFlvData(pstParser, pucData, ulLen, &stFlvFrame);
    if (iSetup == 2 && ulRet == PLAYER_OK) {
        // The stream's AAC settings, which a recording's audio track takes.
        const FLV_AAC_CONFIG_S &stAac = pstParser->stAac;
        TQPLAYER_AUDIO_INFO_S stInfo = Player_AudioInfoOf(pstPort);
        stInfo.ucObjectType = static_cast<u8>(stAac.lAdtsProfile + 1);
        stInfo.ucSampleRateIndex = static_cast<u8>(stAac.lFreqIndex);
        stInfo.ucChannels = static_cast<u8>(stAac.lChannelConfig);
        Player_KeepAudioInfo(pstPort, stInfo);
        stRecv.stAudioRtp.ulPayloadKind = CODEC_AAC;
    }
    if (ulRet == PLAYER_ERR_FRAME_INCOMPLETE) {
        return ulRet;
    }
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "FLV_UnpacketFlvData Failed, Error:[0x%x].", ulRet);
        return ulRet;
    }
    if (stFlvFrame.ulLen == 0) {
        return PLAYER_ERR_FRAME_INCOMPLETE;
    }
    PLAYER_CUR_FRAME_S &stCur = stRecv.stFrame;
    // A tag is stamped with its decode time, which the live view paces by.
    // A recording keeps each picture at its own time, as RTP gives it: the
    // decode time plus the tag's composition offset (B-frames are shown
    // after pictures decoded later).
    i64 llTime = static_cast<i64>(stFlvFrame.u64TimeStamp);
    if (pucData[3] == FLV_TAG_VIDEO && ulLen >= 3 + 11 + 5 && pucData[15] == 1 &&
        Player_IsRecordPort(pstPort->ulPort)) {
        const u32 ulRaw = (u32{pucData[16]} << 16) | (u32{pucData[17]} << 8) | pucData[18];
        const i64 llOffset = (ulRaw & 0x800000U) != 0 ? static_cast<i64>(ulRaw) - 0x1000000
                                                      : static_cast<i64>(ulRaw);
        llTime = std::max<i64>(0, llTime + llOffset);
    }
    stCur.u64TimeStamp = static_cast<u64>(llTime) * 90;
    stCur.bSourceClock = 1;
    stCur.enCodec = stFlvFrame.enCodec;
    stCur.lFrameType = stFlvFrame.lFrameType;
    stCur.pucData = stFlvFrame.pucData;
    stCur.ulLen = stFlvFrame.ulLen;
    return PLAYER_OK;
}

// A run of whole TS packets; the frame is taken once the demultiplexer
// reports one and its output length is then cleared for the next.
u32 ParseTs(const u8 *pucData, u32 ulLen, tagPlayerPortS *pstPort) {
    PLAYER_RECV_S &stRecv = pstPort->recv;
    TS_PARSER_CTX_S &stTs = stRecv.stTsParser;
    if (stRecv.ulParseKind != PLAYER_PARSE_TS) {
        std::memset(&stTs, 0, sizeof(stTs));  // a new TS stream learns its PIDs afresh
        stTs.pucOutBuf = stRecv.pcFrameDataAddr;
        stTs.ulOutCap = stRecv.ulFrameDataSize;
        stTs.ulOutLen = 0;
        stRecv.stVideoRtp.pcFrameBuf = nullptr;
        stRecv.stAudioRtp.pcFrameBuf = nullptr;
        stRecv.ulParseKind = PLAYER_PARSE_TS;
    }
    if (stTs.pucOutBuf == nullptr || ulLen > 0x7FFFFFFFU) {
        return PLAYER_ERR_PARAM;
    }
    const u32 ulRet = TS_ParseData(pucData, static_cast<i32>(ulLen), &stTs);
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    if (stTs.ulOutLen == 0) {
        return PLAYER_ERR_FRAME_INCOMPLETE;
    }
    PLAYER_CUR_FRAME_S &stCur = stRecv.stFrame;
    stCur.u64TimeStamp = stTs.u64TimeStamp;
    stCur.enCodec = stTs.enPayloadType;
    stCur.lFrameType = stTs.lFrameType;
    stCur.pucData = stTs.pucOutBuf;
    stCur.ulLen = stTs.ulOutLen;
    stTs.ulOutLen = 0;
    return PLAYER_OK;
}

}  // namespace

void Player_ReleaseFlvParser(tagPlayerPortS *pstPort) {
    if (pstPort != nullptr) {
        std::lock_guard<std::mutex> lock(pstPort->mtxFlvSetup);
        for (std::vector<u8> &vecUnit : pstPort->avecFlvSetup) vecUnit.clear();
    }
    if (pstPort != nullptr && pstPort->recv.pvFlvParser != nullptr) {
        FLV_DestroyFlvParser(static_cast<CFlvParser *>(pstPort->recv.pvFlvParser));
        pstPort->recv.pvFlvParser = nullptr;
    }
}

namespace {

// A JPEG picture is a frame as it stands, without a time stamp.
u32 TakeJpeg(const u8 *pucData, u32 ulLen, tagPlayerPortS *pstPort) {
    PLAYER_CUR_FRAME_S &stCur = pstPort->recv.stFrame;
    stCur.u64TimeStamp = 0;
    stCur.enCodec = CODEC_JPEG;
    stCur.lFrameType = -1;
    stCur.pucData = pucData;
    stCur.ulLen = ulLen;
    return PLAYER_OK;
}

// A frame header ("RdHd", codec, frame type, time stamp) names the frame the
// next data holds, which is then taken whole.
u32 TakeFrameHeader(const u8 *pucData, u32 ulLen, tagPlayerPortS *pstPort) {
    if (ulLen < 24) {
        return PLAYER_ERR_UNKNOWN_STREAM;
    }
    PLAYER_RECV_S &stRecv = pstPort->recv;
    PLAYER_CUR_FRAME_S &stCur = stRecv.stFrame;
    u32 ulCodec = 0;
    i32 lType = 0;
    u64 u64Ts = 0;
    std::memcpy(&ulCodec, pucData + 4, 4);
    std::memcpy(&lType, pucData + 8, 4);
    std::memcpy(&u64Ts, pucData + 16, 8);
    stCur.enCodec = ulCodec;
    stCur.lFrameType = lType;
    stCur.u64TimeStamp = u64Ts;
    stRecv.bHeaderPending = 1;
    return PLAYER_ERR_FRAME_INCOMPLETE;
}

// The forms a stream's data may take, known by how it starts (at least one
// byte is there); tried in this order, the first that matches parses it.
struct StreamForm {
    bool (*matches)(const u8 *pucData, u32 ulLen);
    u32 (*parse)(const u8 *pucData, u32 ulLen, tagPlayerPortS *pstPort);
};

const StreamForm kStreamForms[] = {
    {[](const u8 *d, u32) { return d[0] >= 0x80 && d[0] <= 0xBF; }, ParseRtp},
    {[](const u8 *d, u32 n) { return FLV_CheckHeader(d, n) == 1; }, ParseFlv},
    {[](const u8 *d, u32) { return d[0] == 0x47; }, ParseTs},
    {[](const u8 *d, u32 n) { return n >= 2 && d[0] == 0xFF && d[1] == 0xD8; }, TakeJpeg},
    {[](const u8 *d, u32 n) { return n >= 4 && std::memcmp(d, "RdHd", 4) == 0; }, TakeFrameHeader},
    {[](const u8 *d, u32 n) { return n >= 3 && d[0] == 0 && d[1] == 0 && d[2] == 1; },
     [](const u8 *d, u32 n, tagPlayerPortS *p) { return ParseElementary(d, n, 3, p); }},
    {[](const u8 *d, u32 n) { return n >= 4 && d[0] == 0 && d[1] == 0 && d[2] == 0 && d[3] == 1; },
     [](const u8 *d, u32 n, tagPlayerPortS *p) { return ParseElementary(d, n, 4, p); }},
};

u32 ParseOne(const u8 *pucData, u32 ulLen, tagPlayerPortS *pstPort) {
    PLAYER_RECV_S &stRecv = pstPort->recv;
    if (stRecv.bHeaderPending == 1) {
        stRecv.stFrame.pucData = pucData;
        stRecv.stFrame.ulLen = ulLen;
        stRecv.bHeaderPending = 0;
        return PLAYER_OK;
    }
    for (const StreamForm &stForm : kStreamForms) {
        if (stForm.matches(pucData, ulLen)) {
            return stForm.parse(pucData, ulLen, pstPort);
        }
    }
    PLAYER_LOG(PLAYER_LOG_ERROR, "Player_ParseStream Failed, Unknown Stream[0x%x].", pucData[0]);
    return PLAYER_ERR_UNKNOWN_STREAM;
}

}  // namespace

u32 Player_ParseStream(const u8 *pucData, u32 ulLen, tagPlayerPortS *pstPort) {
    if (pucData == nullptr || pstPort == nullptr || ulLen == 0) {
        return PLAYER_ERR_PARAM;
    }
    PLAYER_CUR_FRAME_S &stFrame = pstPort->recv.stFrame;
    stFrame.ulRateHint = 0;
    stFrame.bSourceClock = 0;
    const u32 ulRet = ParseOne(pucData, ulLen, pstPort);
    if (ulRet == PLAYER_OK) {
        stFrame.ulPlayTime = pstPort->recv.stVideoRtp.ulPlayTime;
    }
    return ulRet;
}

void Player_ReportPlayEnd(const tagPlayerPortS *pstPort, u32 ulPlayTime) {
    const u32 ulSend =
        Report_PostMsg(PLAYER_MSG_PLAY_END, pstPort->ulPort, kPlayEndCode, ulPlayTime, nullptr);
    if (ulSend != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_WARN,
                   "Port[%03d] Player_ParseStream Warning, send report Failed, Error:[0x%x].",
                   P(pstPort), ulSend);
    } else {
        PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] PlayBack Finished, Playback Time:[%d].", P(pstPort),
                   static_cast<int>(ulPlayTime));
    }
}

void Player_FrameInfoOf(const PLAYER_CUR_FRAME_S &stFrame, QUEUE_FRAME_INFO_S *pstInfo) {
    *pstInfo = QUEUE_FRAME_INFO_S{};
    pstInfo->enCodec = stFrame.enCodec;
    pstInfo->lFrameType = stFrame.lFrameType;
    pstInfo->u64TimeStamp = stFrame.u64TimeStamp;
    pstInfo->ulPlayTime = stFrame.ulPlayTime;
    pstInfo->ulRateHint = stFrame.ulRateHint;
    pstInfo->bSourceClock = stFrame.bSourceClock;
}

void Player_UseFrame(tagPlayerPortS *pstPort, const QUEUE_FRAME_INFO_S &stInfo, const u8 *pucData,
                     u32 ulLen) {
    PLAYER_CUR_FRAME_S &stCur = pstPort->stCurFrame;
    stCur.pucData = pucData;
    stCur.ulLen = ulLen;
    stCur.enCodec = stInfo.enCodec;
    stCur.lFrameType = stInfo.lFrameType;
    stCur.u64TimeStamp = stInfo.u64TimeStamp;
    stCur.ulPlayTime = stInfo.ulPlayTime;
    pstPort->ulCurPlayTime.store(stInfo.ulPlayTime);
    stCur.ulRateHint = stInfo.ulRateHint;
    stCur.bSourceClock = stInfo.bSourceClock;
    if (stInfo.ulRateHint != 0) {
        pstPort->stStat.ulFrameRate = stInfo.ulRateHint;
        pstPort->stStat.ulFrameIntervalMs = 1000 / stInfo.ulRateHint;
    }
}

namespace {

u32 AddFrameWaiting(tagPlayerPortS *pstPort, const u8 *pucData, u32 ulLen,
                    const QUEUE_FRAME_INFO_S &stInfo,
                    bool (*pfnKeepTrying)(const tagPlayerPortS *)) {
    QUEUE_PACKET_BUFFER_S *pstQueue = &pstPort->stPacketQueue;
    u32 ulRet = QUEUE_AddFrame(pucData, ulLen, &stInfo, pstQueue);
    for (u32 ulTry = 0; ulRet == PLAYER_ERR_QUEUE_FULL && pstPort->bWaitWhenFull == 1 &&
                        ulTry < kFullWaitTries && pfnKeepTrying(pstPort);
         ++ulTry) {
        usleep(kFullWaitUs);
        ulRet = QUEUE_AddFrame(pucData, ulLen, &stInfo, pstQueue);
    }
    return ulRet;
}

}  // namespace

u32 Player_QueueReceivedPacket(tagPlayerPortS *pstPort, const u8 *pucData, u32 ulLen,
                               bool (*pfnKeepTrying)(const tagPlayerPortS *)) {
    PLAYER_RECV_S &stRecv = pstPort->recv;
    NET_CountPacket(&pstPort->stStat);
    if (stRecv.bStartAfresh.exchange(0) != 0) {
        RTP_StartAfresh(&stRecv.stVideoRtp);
        RTP_StartAfresh(&stRecv.stAudioRtp);
        stRecv.bLost = 0;  // what was lost went with the queue
    }
    const u32 ulParse = Player_ParseStream(pucData, ulLen, pstPort);
    if (ulParse != PLAYER_OK) {
        if (ulParse != PLAYER_ERR_UNKNOWN_STREAM && ulParse != PLAYER_ERR_FRAME_INCOMPLETE) {
            NET_CountLostPacket(&pstPort->stStat);
            stRecv.bLost = 1;
        }
        if (stRecv.bPlayEnd == 0) {
            return PLAYER_OK;
        }
        // No frame to carry the end of the playback: an entry of its own
        // does, behind the frames before it.
        QUEUE_FRAME_INFO_S stEnd{};
        stEnd.enCodec = PLAYER_CODEC_NONE;
        stEnd.bPlayEnd = 1;
        stEnd.ulPlayEndTime = stRecv.ulPlayEndTime;
        const u32 ulRet = AddFrameWaiting(pstPort, nullptr, 0, stEnd, pfnKeepTrying);
        if (ulRet == PLAYER_OK) {
            stRecv.bPlayEnd = 0;
        }
        return ulRet;
    }
    const PLAYER_CUR_FRAME_S &stFrame = stRecv.stFrame;
    QUEUE_FRAME_INFO_S stInfo;
    Player_FrameInfoOf(stFrame, &stInfo);
    stInfo.bLost = stRecv.bLost;
    stInfo.bPlayEnd = stRecv.bPlayEnd;
    stInfo.ulPlayEndTime = stRecv.ulPlayEndTime;
    // Counted as the packets were before: by the packet that completed the
    // frame (the end of an RTP video frame, an FLV unit).
    stInfo.bCounted = RTP_IsFrameEndPacket(pucData, ulLen, pstPort->pstPayloadMap.load()) == 1 ||
                              (ulLen > 2 && FLV_CheckHeader(pucData, ulLen) == 1)
                          ? 1
                          : 0;
    // A frame the decode thread only drops need not wake it: it goes with
    // the next picture (audio comes as often as video or more, each frame a
    // wake-up of its own). One that ends the playback is told at once. A
    // pusher that decodes its frames itself wakes nobody.
    stInfo.bQuiet = stRecv.bDecodeHere != 0 ||
                    (Player_DecodeDropsFrame(pstPort, stFrame.enCodec) && stInfo.bPlayEnd == 0);
    const u32 ulRet =
        AddFrameWaiting(pstPort, stFrame.pucData, stFrame.ulLen, stInfo, pfnKeepTrying);
    if (ulRet == PLAYER_OK) {
        stRecv.bLost = 0;
        stRecv.bPlayEnd = 0;
    } else if (stFrame.enCodec == CODEC_H264 || stFrame.enCodec == CODEC_H265) {
        // A picture left out breaks the pictures after it up to the next
        // key frame.
        stRecv.bLost = 1;
    }
    return ulRet;
}
