// Talk channel: encoder, RTP packer and interleaved send per port, and the
// process-wide broadcast book-keeping.
#include "player/core/module_talk.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <vector>
#include <chrono>

#include "player/core/net_recv.h"
#include "player/core/player_manager.h"

namespace {

tagTalkChannelS g_astTalk[PLAYER_MAX_PORT];
std::atomic<u32> g_ulBroadcastCount{0};
std::mutex g_mtxBroadcast;
u32 g_aulBroadcastList[PLAYER_BROADCAST_MAX];
std::atomic<PLAYER_TALK_SEND_FN> g_pfnTalkSend{nullptr};

// Shared broadcast resources.
struct Shared {
    u32 ulEncType = 0;
    u32 ulRateCode = 0;
    u32 ulChannels = 1;
    tagCodecS stEncoder{};
    bool bEncoder = false;
    RTP_PACK_INFO_S stPack{};
    u8 *pcSendBuf = nullptr;
    u32 ulTransProtl = 0;
} g_shared;

constexpr u32 kPacketRoom = PLAYER_VOICE_SEND_BUF - 4;
constexpr u32 kTimeStampStep = 640;

int PortNo(const tagTalkChannelS *pst) { return static_cast<int>(pst->ulPort); }

u32 CodecOf(u32 ulEncType) {
    return ulEncType == 2 ? CODEC_AAC : ulEncType == 4 ? CODEC_PCM : CODEC_G711U;
}
u32 BlockOf(u32 ulEncType) { return ulEncType == 2 ? 1280 : ulEncType == 4 ? 882 : 640; }

void ReleaseShared() {
    if (g_shared.bEncoder) CODE_FreeCode(&g_shared.stEncoder);
    g_shared.bEncoder = false;
    free(g_shared.pcSendBuf);
    g_shared.pcSendBuf = nullptr;
    RTP_ResetPackInfo(&g_shared.stPack);
}

void Uncount(tagTalkChannelS *pst) {
    if (!pst->bCounted) return;
    pst->bCounted = 0;
    if (g_ulBroadcastCount.fetch_sub(1) == 1) ReleaseShared();
    std::lock_guard<std::mutex> lock(g_mtxBroadcast);
    for (u32 &ul : g_aulBroadcastList)
        if (ul == pst->ulPort) ul = PLAYER_BROADCAST_FREE;
}

// Sends one interleaved frame (header already written) on the talk socket.
void SendFrame(tagTalkChannelS *pst, u32 ulLen) {
    const i32 lSocket = pst->stVoiceNetInfo.lSocket;
    if (lSocket <= 0) return;
    PLAYER_TALK_SEND_FN pfn = g_pfnTalkSend.load();
    if (pfn != nullptr)
        pfn(lSocket, pst->pcVoiceSendBuf, ulLen);
    else
        NET_TcpSendMsg(lSocket, pst->pcVoiceSendBuf, ulLen);
}

// Packs the encoded block and sends every packet of it.
u32 PackAndSend(tagTalkChannelS *pst, const u8 *pucData, u32 ulLen, u32 ulPackCodec,
                const char *pcFailFmt) {
    RTP_PACK_INFO_S &stPack = pst->stVoicePack;
    stPack.ulPayloadKind = ulPackCodec;
    stPack.ulTimeStamp += kTimeStampStep;
    stPack.ulOffset = 0;
    stPack.pcData = pucData;
    stPack.ulDataLen = ulLen;
    u32 ulRet;
    do {
        pst->ulVoiceSendLen = kPacketRoom;
        ulRet = RTP_MakeRtpData(&stPack, pst->pcVoiceSendBuf + 4, &pst->ulVoiceSendLen);
        if (ulRet != PLAYER_OK && ulRet != PLAYER_ERR_RTP_MORE) {
            PLAYER_LOG(PLAYER_LOG_ERROR, pcFailFmt, PortNo(pst), ulRet);
            return ulRet;
        }
        if (pst->ulVoiceTransProtl == NET_TRANS_TCP) {
            u8 *puc = pst->pcVoiceSendBuf;
            puc[0] = 0x24;
            puc[1] = 0x04;
            puc[2] = static_cast<u8>(pst->ulVoiceSendLen >> 8);
            puc[3] = static_cast<u8>(pst->ulVoiceSendLen & 0xFF);
            SendFrame(pst, pst->ulVoiceSendLen + 4);
        }
    } while (ulRet == PLAYER_ERR_RTP_MORE);
    return PLAYER_OK;
}

// AAC output arrives through the encoder's callback, one frame at a time.
void OnAacFrame(u8 *pucData, i32 lLen, u64, void *pvUser) {
    auto *pst = static_cast<tagTalkChannelS *>(pvUser);
    if (pst == nullptr || pucData == nullptr || lLen <= 0) return;
    PackAndSend(pst, pucData, static_cast<u32>(lLen), CODEC_AAC,
                "Port[%03d] Player_SendVoice Failed, Codec_Encode BBC Failed, Error:[0x%x].");
}

// Encodes one PCM block; the encoded bytes are in *ppucOut / *pulOut unless
// the encoder delivers through its callback (then *pulOut is 0).
u32 Encode(tagTalkChannelS *pst, const u8 *pucData, u32 ulLen, const u8 **ppucOut, u32 *pulOut) {
    *ppucOut = nullptr;
    *pulOut = 0;
    if (pst->stVoiceEncoder.enCodecType == CODEC_PCM) {
        *ppucOut = pucData;
        *pulOut = ulLen;
        return PLAYER_OK;
    }
    tagDecodedFrameS stIn = {};
    stIn.pucPlane[0] = const_cast<u8 *>(pucData);
    stIn.ulLineSize[0] = ulLen;
    tagCodecOutputS stOut = {};
    const u32 ulRet = CODE_Encoder(&pst->stVoiceEncoder, &stIn, &stOut);
    if (ulRet != PLAYER_OK) return ulRet;
    *ppucOut = stOut.pucData;
    *pulOut = stOut.pucData != nullptr ? stOut.ulLen : 0;
    return PLAYER_OK;
}

// Releases what an open made, in an order that stops every producer of
// talk packets before the stream and socket they write to go away.
void Undo(tagTalkChannelS *pst) {
    if (pst->ulVoiceMode != 1) {
        if (pst->bCaptureRun || pst->pCaptureInput) Player_StopVoiceCapture(pst);
    }
    if (pst->bBroadcastThread) {
        __atomic_store_n(&pst->bBroadcastRun, 0u, __ATOMIC_RELEASE);
        QUEUE_WakeReader(&pst->stBroadcastQueue);
        VORN_SDK_thr_join(pst->hBroadcastThread);
        pst->bBroadcastThread = 0;
    }
    if (pst->bBroadcastQueue) {
        QUEUE_DestroyPacketBuffer(&pst->stBroadcastQueue);
        pst->bBroadcastQueue = 0;
    }
    if (pst->bStreamOpened) {
        if (pst->bVoiceOpenedNet == 1)
            Player_CloseNetStream(pst->ulPort);
        else
            Player_CloseInputStream(pst->ulPort);
        pst->bStreamOpened = 0;
    }
    if (pst->ulVoiceTransProtl == NET_TRANS_UDP && pst->stVoiceNetInfo.lSocket > 0)
        NET_DestroyRecvSocket(&pst->stVoiceNetInfo);
    pst->stVoiceNetInfo.lSocket = 0;
    free(pst->pcVoiceSendBuf);
    pst->pcVoiceSendBuf = nullptr;
    if (pst->bEncoder) CODE_FreeCode(&pst->stVoiceEncoder);
    pst->bEncoder = 0;
    RTP_ResetPackInfo(&pst->stVoicePack);
    Uncount(pst);
    pst->bOpen = 0;
}

u32 MakeOwnCoder(tagTalkChannelS *pst, u32 ulCodec, const char *pcMallocFmt) {
    pst->pcVoiceSendBuf = static_cast<u8 *>(malloc(PLAYER_VOICE_SEND_BUF));
    if (pst->pcVoiceSendBuf == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, pcMallocFmt, PortNo(pst),
                   static_cast<int>(PLAYER_VOICE_SEND_BUF));
        return PLAYER_ERR_NOMEM;
    }
    RTP_InitPackInfo(&pst->stVoicePack);
    const u32 ulRet =
        CODE_CreateCode(CODEC_MODE_ENCODER, ulCodec, &pst->stVoiceParam, &pst->stVoiceEncoder);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_OpenVoiceSvc: CODE_CreateCode Failed, Error:[0x%x].",
                   PortNo(pst), ulRet);
        return ulRet;
    }
    pst->bEncoder = 1;
    if (ulCodec == CODEC_AAC) CODE_SetAacDataCallBack(&pst->stVoiceEncoder, OnAacFrame, pst);
    return PLAYER_OK;
}

}  // namespace

void Player_SetTalkSender(PLAYER_TALK_SEND_FN pfnSend) { g_pfnTalkSend.store(pfnSend); }

tagTalkChannelS *Player_GetTalkChannel(u32 ulPort) {
    return ulPort < PLAYER_MAX_PORT ? &g_astTalk[ulPort] : nullptr;
}

u32 Player_GetBroadcastCount() { return g_ulBroadcastCount.load(); }

void Player_ResetTalkTable() {
    for (u32 i = 0; i < PLAYER_MAX_PORT; ++i) {
        g_astTalk[i].~tagTalkChannelS();
        new (&g_astTalk[i]) tagTalkChannelS{};
        g_astTalk[i].ulPort = i;
        g_astTalk[i].stVoiceParam.ulChannels = 1;
    }
    std::lock_guard<std::mutex> lock(g_mtxBroadcast);
    for (u32 &ul : g_aulBroadcastList) ul = PLAYER_BROADCAST_FREE;
    g_ulBroadcastCount = 0;
}

u32 Player_GetSampleRate(u32 ulRateCode) {
    switch (ulRateCode) {
        case 0: return 8000;
        case 1: return 16000;
        case 2: return 44100;
        case 3: return 16000;
        default: return 0;
    }
}

u32 Player_SetVoiceEncodeType(u32 ulPort, u32 ulEncType, u32 ulSampleRate, u32 ulChannels) {
    if (Player_GetPort(ulPort) == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Get Port[%03d] Failed.", static_cast<int>(ulPort));
        return PLAYER_ERR_PORT;
    }
    const int iPort = static_cast<int>(ulPort);
    if (ulEncType != 0 && ulEncType != 2 && ulEncType != 4) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_SetVoiceEncodeType Failed, Unknown Encode Type:[%d].", iPort,
                   static_cast<int>(ulEncType));
        return PLAYER_ERR_NOT_SUPPORT;
    }
    if (ulSampleRate != 0 && ulSampleRate != 1) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_SetVoiceEncodeType Failed, Unknown Sample Rate:[%d].", iPort,
                   static_cast<int>(ulSampleRate));
        return PLAYER_ERR_NOT_SUPPORT;
    }
    if (ulChannels != 1) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_SetVoiceEncodeType Failed, Unknown Channels:[%d].", iPort,
                   static_cast<int>(ulChannels));
        return PLAYER_ERR_NOT_SUPPORT;
    }
    tagTalkChannelS *pst = &g_astTalk[ulPort];
    pst->ulVoiceEncType = ulEncType;
    pst->stVoiceParam.ulRateCode = ulSampleRate;
    pst->stVoiceParam.ulChannels = ulChannels;
    return PLAYER_OK;
}

u32 Player_OpenVoiceSvc(u32 ulPort, u32 ulMode, int iSocket, const char *pcLocalIP, u16 usLocalPort,
                        const char *pcRemoteIP, u16 usRemotePort, u32 ulTransProtl) {
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    if (pstPort == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Get Port[%03d] Failed.", static_cast<int>(ulPort));
        return PLAYER_ERR_PORT;
    }
    tagTalkChannelS *pst = &g_astTalk[ulPort];
    const int iPort = static_cast<int>(ulPort);
    pst->ulPort = ulPort;
    if (pst->bOpen) Undo(pst);  // a second open replaces the first
    if (pst->ulVoiceEncType != 0 && pst->ulVoiceEncType != 2 && pst->ulVoiceEncType != 4) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Player_OpenVoiceSvc: AudioEncType Unknown:[%d], ",
                   iPort, static_cast<int>(pst->ulVoiceEncType));
        return PLAYER_ERR_PARAM;
    }
    const u32 ulCodec = ulMode <= 3 ? CodecOf(pst->ulVoiceEncType) : CODEC_NONE;
    const u32 ulBlock = BlockOf(pst->ulVoiceEncType);
    pst->ulVoiceMode = ulMode;
    pst->ulVoiceTransProtl = ulTransProtl;
    pst->bOpen = 1;
    if (ulMode == 0 || ulMode == 1) {
        pst->bCounted = 1;
        if (g_ulBroadcastCount.fetch_add(1) + 1 > PLAYER_BROADCAST_MAX) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Port[%03d] Player_OpenVoiceSvc: Broadcast Port not enough", iPort);
            g_ulBroadcastCount.fetch_sub(1);
            pst->bCounted = 0;
            Undo(pst);
            return PLAYER_ERR_NO_TALK_CHANNEL;
        }
    }
    u32 ulRet = PLAYER_OK;
    memset(&pst->stVoiceNetInfo, 0, sizeof(pst->stVoiceNetInfo));
    if (ulTransProtl == NET_TRANS_UDP) {
        ulRet = NET_CreateRecvSocket(pcLocalIP, usLocalPort, pcRemoteIP, usRemotePort,
                                     NET_TRANS_UDP, &pst->stVoiceNetInfo);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Port[%03d] Player_OpenVoiceSvc: NET_CreateRecvSocket Failed, Error:[0x%x].",
                       iPort, ulRet);
            Undo(pst);
            return ulRet;
        }
    } else if (ulTransProtl == NET_TRANS_TCP && iSocket > 0) {
        pst->stVoiceNetInfo.lSocket = iSocket;
        pst->stVoiceNetInfo.ulTransProtl = NET_TRANS_TCP;
        ulRet = Player_OpenInputStream(ulPort, nullptr, 0);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(
                PLAYER_LOG_ERROR,
                "Port[%03d] Player_OpenVoiceSvc: Player_OpenInputStream Failed, Error:[0x%x].",
                iPort, ulRet);
            Undo(pst);
            return ulRet;
        }
        pst->bStreamOpened = 1;
        pst->bVoiceOpenedNet = 0;
    } else if (ulTransProtl == NET_TRANS_TCP) {
        ulRet = Player_OpenNetStream(ulPort, pcLocalIP, usLocalPort, pcRemoteIP, usRemotePort,
                                     NET_TRANS_TCP);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Port[%03d] Player_OpenVoiceSvc: Player_OpenNetStream Failed, Error:[0x%x].",
                       iPort, ulRet);
            Undo(pst);
            return ulRet;
        }
        pst->bStreamOpened = 1;
        pst->bVoiceOpenedNet = 1;
        pst->stVoiceNetInfo = pstPort->recv.stNetInfo;
    } else {
        Undo(pst);
        return PLAYER_ERR_NOT_SUPPORT;
    }

    if (ulMode == 0 || ulMode == 2) {
        ulRet = MakeOwnCoder(pst, ulCodec,
                             "Port[%03d] Player_OpenVoiceSvc: JQP_MALLOC Size:[%d] Failed.");
    } else if (ulMode == 3) {
        ulRet =
            MakeOwnCoder(pst, ulCodec, "Port[%03d] Player_OpenVoiceSvc: Malloc Failed, Size:[%d].");
        if (ulRet == PLAYER_OK) ulRet = Player_StartVoiceCapture(pst, ulBlock);
    } else if (ulMode == 1) {
        g_shared.ulTransProtl = ulTransProtl;
        if (g_ulBroadcastCount.load() == 1) {
            g_shared.ulEncType = pst->ulVoiceEncType;
            g_shared.ulRateCode = pst->stVoiceParam.ulRateCode;
            g_shared.ulChannels = pst->stVoiceParam.ulChannels;
            g_shared.pcSendBuf = static_cast<u8 *>(malloc(PLAYER_VOICE_SEND_BUF));
            if (g_shared.pcSendBuf == nullptr) {
                PLAYER_LOG(PLAYER_LOG_ERROR,
                           "Port[%03d] Player_OpenVoiceSvc: Malloc Failed, Size:[%d].", iPort,
                           static_cast<int>(PLAYER_VOICE_SEND_BUF));
                Undo(pst);
                return PLAYER_ERR_NOMEM;
            }
            RTP_InitPackInfo(&g_shared.stPack);
            ulRet = CODE_CreateCode(CODEC_MODE_ENCODER, ulCodec, &pst->stVoiceParam,
                                    &g_shared.stEncoder);
            if (ulRet != PLAYER_OK) {
                PLAYER_LOG(PLAYER_LOG_ERROR,
                           "Port[%03d] Player_OpenVoiceSvc: CODE_CreateCode Failed, Error:[0x%x].",
                           iPort, ulRet);
                Undo(pst);
                return ulRet;
            }
            g_shared.bEncoder = true;
            // A broadcast needs a talking member to join: on its own the
            // first broadcast port has nothing to send.
            Undo(pst);
            return PLAYER_ERR_NOT_SUPPORT;
        }
        {
            std::lock_guard<std::mutex> lock(g_mtxBroadcast);
            for (u32 &ul : g_aulBroadcastList) {
                if (ul != PLAYER_BROADCAST_FREE) continue;
                ul = ulPort;
                break;
            }
        }
        if (QUEUE_InitPacketBuffer(&pst->stBroadcastQueue, PLAYER_PACKET_PAYLOAD,
                                   pstPort->ulPacketBufSize) != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] QUEUE_InitPacketBuffer Num[%d] Failed.", iPort,
                       static_cast<int>(pstPort->ulPacketBufSize));
            Undo(pst);
            return PLAYER_ERR_THREAD;
        }
        pst->bBroadcastQueue = 1;
        pst->bBroadcastRun = 1;
        const int iErr =
            VORN_SDK_thr_create(__BroadcastThreadEntry, pst, 0, 0, nullptr, &pst->hBroadcastThread);
        if (iErr != 0) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Create Broadcast Thread Failed, Error:[0x%x].",
                       iPort, iErr);
            pst->bBroadcastRun = 0;
            Undo(pst);
            return PLAYER_ERR_THREAD;
        }
        pst->bBroadcastThread = 1;
    }
    if (ulRet != PLAYER_OK) {
        Undo(pst);
        return ulRet;
    }
    pstPort->enStreamKind = PLAYER_STREAM_TALK;
    return PLAYER_OK;
}

u32 Player_CloseVoiceSvc(u32 ulPort) {
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    if (pstPort == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Get port[%d] Failed.", static_cast<int>(ulPort));
        return PLAYER_OK;
    }
    tagTalkChannelS *pst = &g_astTalk[ulPort];
    if (pst->bOpen) {
        Undo(pst);
    } else if (pstPort->enStreamKind == PLAYER_STREAM_INPUT) {
        Player_CloseInputStream(ulPort);
    }
    pstPort->enStreamKind = PLAYER_STREAM_NONE;
    return PLAYER_OK;
}

u32 Player_VoiceInputData(u32 ulPort, const u8 *pucData, u32 ulLen) {
    if (Player_GetPort(ulPort) == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Get Port[%03d] Failed.", static_cast<int>(ulPort));
        return PLAYER_ERR_PORT;
    }
    tagTalkChannelS *pst = &g_astTalk[ulPort];
    if (!pst->bOpen || !pst->bEncoder || pst->pcVoiceSendBuf == nullptr || pucData == nullptr)
        return PLAYER_ERR_PARAM;
    const u8 *pucOut = nullptr;
    u32 ulOut = 0;
    const u32 ulRet = Encode(pst, pucData, ulLen, &pucOut, &ulOut);
    if (ulRet != PLAYER_OK) return ulRet;
    if (ulOut == 0) return PLAYER_OK;  // delivered through the encoder's callback
    return PackAndSend(pst, pucOut, ulOut, CODEC_PCM,
                       "Port[%03d] Player_SendVoice: Codec_Encode BBC Failed, Error:[0x%x].");
}

u32 Player_SendVoice(const u8 *pucData, u32 ulLen, tagTalkChannelS *pst) {
    if (pst == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Player_SendVoice Failed, Get Port is Null.");
        return PLAYER_ERR_PORT;
    }
    const u8 *pucOut = nullptr;
    u32 ulOut = 0;
    const u32 ulRet = Encode(pst, pucData, ulLen, &pucOut, &ulOut);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_SendVoice Failed, Codec_Encode Failed, Error:[0x%x].",
                   PortNo(pst), ulRet);
        return ulRet;
    }
    if (ulOut == 0) return PLAYER_OK;
    return PackAndSend(
        pst, pucOut, ulOut, static_cast<u32>(pst->stVoiceEncoder.enCodecType),
        "Port[%03d] Player_SendVoice Failed, Codec_Encode BBC Failed, Error:[0x%x].");
}

namespace {

// How long the capture thread waits when a buffer is not recorded whole
// yet; a microphone fills 160 bytes in 10 ms.
constexpr auto kCapturePoll = std::chrono::milliseconds(2);

// The platform's capture callback: every whole buffer goes out under the
// capture lock, as long as the capture runs.
void CaptureLoop(tagTalkChannelS *pst) {
    std::vector<int16_t> buffer(pst->ulCaptureBufSize / 2);
    size_t have = 0;
    while (pst->bCaptureRun.load() == 1) {
        have += pst->pCaptureInput->read(buffer.data() + have, buffer.size() - have);
        if (have < buffer.size()) {
            std::this_thread::sleep_for(kCapturePoll);
            continue;
        }
        have = 0;
        std::lock_guard<std::mutex> lock(pst->stCaptureLock);
        Player_SendVoice(reinterpret_cast<const u8 *>(buffer.data()),
                         static_cast<u32>(buffer.size() * 2), pst);
    }
}

}  // namespace

// 16-bit mono PCM at the rate code's rate, in buffers of a quarter of the
// encoder's block. A platform without an input device fails the mode-3
// open cleanly instead of talking silence.
u32 Player_InitVoiceCapture(tagTalkChannelS *pst, u32 ulBlockSize) {
    if (pst == nullptr) return PLAYER_ERR_PARAM;
    pst->ulCaptureBufSize = ulBlockSize / 4;
    const u32 ulRate = Player_GetSampleRate(pst->stVoiceParam.ulRateCode);
    auto input = platform::audio::makePcmInput();
    if (ulRate == 0 || pst->ulCaptureBufSize < 2 || !input->open(static_cast<int>(ulRate), 1)) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Player_InitVoiceCapture: no audio input.",
                   PortNo(pst));
        return PLAYER_ERR_NOT_SUPPORT;
    }
    pst->pCaptureInput = std::move(input);
    return PLAYER_OK;
}

u32 Player_StartVoiceCapture(tagTalkChannelS *pst, u32 ulBlockSize) {
    if (pst == nullptr) return PLAYER_ERR_PARAM;
    if (!pst->pCaptureInput) {
        const u32 ulRet = Player_InitVoiceCapture(pst, ulBlockSize);
        if (ulRet != PLAYER_OK) return ulRet;
    }
    pst->bCaptureRun = 1;
    pst->hCaptureThread = std::thread(CaptureLoop, pst);
    return PLAYER_OK;
}

void Player_StopVoiceCapture(tagTalkChannelS *pst) {
    if (pst == nullptr) return;
    pst->bCaptureRun = 0;
    if (pst->hCaptureThread.joinable()) pst->hCaptureThread.join();
    if (pst->pCaptureInput) pst->pCaptureInput->close();
    pst->pCaptureInput.reset();
}

void *__BroadcastThreadEntry(void *pvTalk) {
    auto *pst = static_cast<tagTalkChannelS *>(pvTalk);
    if (pst == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port Not Exist.");
        return nullptr;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Start __BroadcastThreadEntry Thread Succeed.",
               PortNo(pst));
    while (__atomic_load_n(&pst->bBroadcastRun, __ATOMIC_ACQUIRE) == 1) {
        u8 *pucData = nullptr;
        u32 ulLen = 0;
        // Woken by the next packet or the stop; the bound only backs up a
        // wake-up that never comes.
        if (QUEUE_GetPacket(&pst->stBroadcastQueue, &pucData, &ulLen) != PLAYER_OK) {
            QUEUE_WaitPacket(&pst->stBroadcastQueue, 100 * 1000);
        }
    }
    PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] __BroadcastThreadEntry Quit.", PortNo(pst));
    return nullptr;
}
