#include "player/core/player_sdk_func.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "player/core/com_report.h"
#include "player/core/module_decode.h"
#include "player/core/module_queue.h"
#include "player/core/net_test_support.h"
#include "player/core/player_manager.h"
#include "testsupport/peer_process.h"

namespace {

// Ends the port's decode thread so that a test can read the packet queue
// itself; the close that follows finds no thread to join.
void HoldDecodeThread(u32 ulPort) {
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    pstPort->bDecodeRun.store(0);
    QUEUE_WakeReader(&pstPort->stPacketQueue);
    VORN_SDK_thr_join(pstPort->hDecodeThread);
    pstPort->hDecodeThread = 0;
}

std::mutex g_logMutex;
std::vector<std::pair<u32, std::string>> g_logs;

void CaptureLog(u32 ulLevel, u32, u32, const char *, u32, const char *pcText) {
    // Drop the "[pid-tid] " prefix so that tests compare the message itself.
    const char *pcMsg = std::strstr(pcText, "] ");
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logs.emplace_back(ulLevel, pcMsg != nullptr ? pcMsg + 2 : pcText);
}

bool HasLog(const std::string &strText, u32 ulLevel = 0) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    for (const auto &entry : g_logs) {
        if (entry.second == strText && (ulLevel == 0 || entry.first == ulLevel)) {
            return true;
        }
    }
    return false;
}

struct SourceBlock {
    u32 ulPort;
    std::vector<u8> data;
    u32 ulType;
    void *pvUser;
};
std::mutex g_srcMutex;
std::vector<SourceBlock> g_sourceBlocks;

void SourceCB(u32 ulPort, u8 *pucData, u32 ulLen, u32 ulType, void *pvUser, u32) {
    std::lock_guard<std::mutex> lock(g_srcMutex);
    g_sourceBlocks.push_back({ulPort, std::vector<u8>(pucData, pucData + ulLen), ulType, pvUser});
}

std::mutex g_msgMutex;
std::vector<std::pair<u32, u32>> g_globalMsgs;  // kind, code
std::vector<std::pair<u32, u32>> g_portMsgs;    // port, code

void GlobalMsgCB(u32 ulKind, TQPLAYER_RUN_INFO_S *pstInfo) {
    std::lock_guard<std::mutex> lock(g_msgMutex);
    g_globalMsgs.emplace_back(ulKind, pstInfo->ulErrCode);
}

void PortMsgCB(u32, TQPLAYER_RUN_INFO_S *pstInfo) {
    std::lock_guard<std::mutex> lock(g_msgMutex);
    g_portMsgs.emplace_back(pstInfo->ulPort, pstInfo->ulErrCode);
}

template <typename Pred>
bool WaitUntil(Pred pred) {
    for (int i = 0; i < 3000; ++i) {
        if (pred()) {
            return true;
        }
        usleep(10 * 1000);
    }
    return pred();
}

class PlayerApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            std::lock_guard<std::mutex> lock(g_logMutex);
            g_logs.clear();
        }
        g_sourceBlocks.clear();
        g_globalMsgs.clear();
        g_portMsgs.clear();
        TQPlayer_SetLogCallBack(CaptureLog);
        ASSERT_EQ(TRUE, TQPlayer_Init());
    }
    void TearDown() override {
        TQPlayer_Cleanup();
        TQPlayer_SetPlayerRunMsgCB(nullptr);
        TQPlayer_SetLogCallBack(nullptr);
    }

    u32 Alloc() {
        u32 ulPort = 0xFFFF;
        EXPECT_EQ(TRUE, TQPlayer_AllocPort(&ulPort));
        return ulPort;
    }
};

TEST_F(PlayerApiTest, InitAndCleanupAreCounted) {
    ASSERT_EQ(TRUE, TQPlayer_Init());
    EXPECT_TRUE(HasLog("Call TQPlayer_Init Warning, Player Had Initlized, Count:[2].", 3));
    const u32 ulPort = Alloc();
    TQPlayer_Cleanup();
    EXPECT_TRUE(HasLog("Call TQPlayer_Cleanup info, Player had Been Initlized[1]."));
    EXPECT_NE(nullptr, Player_GetPort(ulPort));  // the first clean-up freed nothing
    TQPlayer_Cleanup();
    EXPECT_TRUE(HasLog("Call TQPlayer_Cleanup Success."));
    EXPECT_EQ(nullptr, Player_GetPort(ulPort));
    // More clean-ups than initialisations: the count goes back to 0.
    TQPlayer_Cleanup();
    ASSERT_EQ(TRUE, TQPlayer_Init());
    EXPECT_TRUE(HasLog("Call TQPlayer_Init Success, Version: 3.28.1."));
}

TEST_F(PlayerApiTest, PortsAreHandedOutRoundRobinUntilTheTableIsFull) {
    const u32 ulFirst = Alloc();
    TQPlayer_FreePort(ulFirst);
    const u32 ulSecond = Alloc();
    EXPECT_EQ((ulFirst + 1) % 256, ulSecond);
    EXPECT_TRUE(HasLog("Call TQPlayer_AllocPort Success, GetPort[" +
                       std::string(ulSecond < 10    ? "00"
                                   : ulSecond < 100 ? "0"
                                                    : "") +
                       std::to_string(ulSecond) + "]."));
    std::vector<bool> seen(256, false);
    seen[ulSecond] = true;
    for (int i = 1; i < 256; ++i) {
        const u32 ulPort = Alloc();
        ASSERT_LT(ulPort, 256u);
        EXPECT_EQ((ulSecond + static_cast<u32>(i)) % 256, ulPort);
        seen[ulPort] = true;
    }
    u32 ulPort = 0;
    EXPECT_EQ(FALSE, TQPlayer_AllocPort(&ulPort));
    EXPECT_EQ(0x103u, TQPlayer_GetLastError());
    EXPECT_TRUE(HasLog("Call TQPlayer_AllocPort Failed, Error:[0x103]."));
    TQPlayer_FreePort(17);
    EXPECT_EQ(17u, Alloc());
    EXPECT_EQ(FALSE, TQPlayer_AllocPort(nullptr));
    EXPECT_EQ(2u, TQPlayer_GetLastError());
}

TEST_F(PlayerApiTest, BadPortNumbersFailWith0x103) {
    EXPECT_EQ(FALSE, TQPlayer_OpenSound(256));
    EXPECT_EQ(0x103u, TQPlayer_GetLastError());
    EXPECT_TRUE(HasLog("TQPlayer_OpenSound Get Port[256] Failed.", 4));
    TQPlayer_FreePort(256);
    EXPECT_TRUE(HasLog("Get Port[256] fail"));

    // A number below 256 that nobody took: the manager answers 0x103.
    const u32 ulPort = Alloc();
    TQPlayer_FreePort(ulPort);
    EXPECT_EQ(FALSE, TQPlayer_SetRunMsgCB(ulPort, PortMsgCB));
    EXPECT_EQ(0x103u, TQPlayer_GetLastError());
    EXPECT_EQ(FALSE, TQPlayer_StartPlay(ulPort, nullptr));
    EXPECT_EQ(FALSE, TQPlayer_InputMediaData(ulPort, reinterpret_cast<const u8 *>("x"), 1));
    EXPECT_EQ(0x103u, TQPlayer_GetLastError());
}

TEST_F(PlayerApiTest, LastErrorIsPerThreadAndKeptAfterSuccess) {
    const u32 ulPort = Alloc();
    EXPECT_EQ(FALSE, TQPlayer_GetBitRate(ulPort, nullptr));
    EXPECT_EQ(2u, TQPlayer_GetLastError());
    EXPECT_TRUE(HasLog("invalid param"));
    u32 ulOther = 99;
    std::thread([&] { ulOther = TQPlayer_GetLastError(); }).join();
    EXPECT_EQ(0u, ulOther);
    std::thread([] { TQPlayer_OpenSound(300); }).join();
    EXPECT_EQ(2u, TQPlayer_GetLastError());
    EXPECT_EQ(TRUE, TQPlayer_OpenSound(ulPort));
    EXPECT_EQ(2u, TQPlayer_GetLastError());
    EXPECT_TRUE(HasLog("Port[" +
                           std::string(ulPort < 10    ? "00"
                                       : ulPort < 100 ? "0"
                                                      : "") +
                           std::to_string(ulPort) + "] Call TQPlayer_OpenSound Success.",
                       2));
}

TEST_F(PlayerApiTest, SettingsAreClampedAndChecked) {
    const u32 ulPort = Alloc();
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    ASSERT_NE(nullptr, pstPort);
    EXPECT_EQ(1000u, pstPort->ulPacketBufSize);
    EXPECT_EQ(128u, pstPort->ulVolume);
    EXPECT_EQ(1u, pstPort->stSourceCB.bContinue);
    EXPECT_EQ(9u, pstPort->stVideoCodec.enCodecType);
    EXPECT_EQ(9u, pstPort->stRecordAudioEnc.enCodecType);
    struct Case {
        u32 ulSize, ulDelay, ulWantSize, ulWantDelay;
    };
    for (const Case &c :
         {Case{0, 0, 1000, 0}, Case{9999, 20000, 5000, 10000}, Case{2000, 300, 2000, 300}}) {
        EXPECT_EQ(TRUE, TQPlayer_SetPacketBuffer(ulPort, c.ulSize, c.ulDelay));
        EXPECT_EQ(c.ulWantSize, pstPort->ulPacketBufSize);
        EXPECT_EQ(c.ulWantDelay, pstPort->ulRenderDelay);
    }

    TQPLAYER_PAYLOAD_MAP_S astMap[5] = {};
    astMap[0] = {96, 0, 2, 90000};  // H.264
    astMap[1] = {97, 1, 10, 8000};  // unknown audio kind
    astMap[2] = {98, 1, 0, 8000};
    EXPECT_EQ(TRUE, TQPlayer_SetPayloadType(ulPort, 5, astMap));
    EXPECT_EQ(3, pstPort->pstPayloadMap.load()[0].lCodec);
    // Still sound, of no codec the player decodes.
    EXPECT_EQ(11, pstPort->pstPayloadMap.load()[1].lCodec);
    EXPECT_TRUE(HasLog("Unknown Audio Stream Type[10].", 3));
    astMap[0] = {26, 0, 3, 90000};  // JPEG replaces the first map
    EXPECT_EQ(TRUE, TQPlayer_SetPayloadType(ulPort, 1, astMap));
    EXPECT_EQ(4, pstPort->pstPayloadMap.load()[0].lCodec);
    EXPECT_EQ(0u, pstPort->pstPayloadMap.load()[1].ulClockRate);
    EXPECT_EQ(FALSE, TQPlayer_SetPayloadType(ulPort, 1, nullptr));
    EXPECT_TRUE(HasLog("Invalid pstPayloadType Param."));

    EXPECT_EQ(FALSE, TQPlayer_SetAudioInfo(ulPort, nullptr));
    EXPECT_TRUE(HasLog("Invalid Parameter:pstAudioInfo=NULL."));
    const TQPLAYER_AUDIO_INFO_S stInfo = {2, 11, 1, 0};
    EXPECT_EQ(TRUE, TQPlayer_SetAudioInfo(ulPort, &stInfo));
    EXPECT_EQ(11, pstPort->stAudioInfo.ucSampleRateIndex);
    EXPECT_EQ(1u, pstPort->bAudioInfoSet);

    EXPECT_EQ(FALSE, TQPlayer_StartRecord(ulPort, nullptr, 0, nullptr, 0));
    EXPECT_EQ(2u, TQPlayer_GetLastError());
    u32 ulA = 0;
    EXPECT_EQ(FALSE, TQPlayer_GetLostPacketRate(ulPort, &ulA, nullptr));
    EXPECT_EQ(2u, TQPlayer_GetLastError());
    EXPECT_EQ(TRUE, TQPlayer_SetSoundVolume(ulPort, 77));
    EXPECT_EQ(77u, pstPort->ulVolume);
}

TEST_F(PlayerApiTest, PushedBlocksReachTheSourceCallbackAndTheirFramesThePacketQueue) {
    const u32 ulPort = Alloc();
    int iUser = 0;
    ASSERT_EQ(TRUE, TQPlayer_SetSourceMediaDataCB(ulPort, SourceCB, 1, &iUser));
    ASSERT_EQ(TRUE, TQPlayer_StartPlay(ulPort, nullptr));
    ASSERT_EQ(TRUE, TQPlayer_OpenInputStream(ulPort, nullptr, 0));
    HoldDecodeThread(ulPort);
    EXPECT_TRUE(HasLog("Player_InputMediaData Warning: Data Len is Zero.", 3));

    const std::vector<u8> ts(188, 0x47);
    std::vector<u8> rtp(40, 0x11);
    rtp[0] = 0x80;
    const std::vector<u8> odd(30, 0x00);
    const std::vector<u8> big(5000, 0x47);
    const std::vector<const std::vector<u8> *> blocks = {&ts, &rtp, &odd, &big};
    for (const std::vector<u8> *pBlock : blocks) {
        ASSERT_EQ(TRUE, TQPlayer_InputMediaData(ulPort, pBlock->data(),
                                                static_cast<u32>(pBlock->size())));
    }
    EXPECT_TRUE(HasLog("Port[" +
                           std::string(ulPort < 10    ? "00"
                                       : ulPort < 100 ? "0"
                                                      : "") +
                           std::to_string(ulPort) + "] unknown stream type",
                       4));
    ASSERT_EQ(3u, g_sourceBlocks.size());  // the unknown block is not offered
    EXPECT_EQ(0u, g_sourceBlocks[0].ulType);
    EXPECT_EQ(3u, g_sourceBlocks[1].ulType);
    EXPECT_EQ(ulPort, g_sourceBlocks[1].ulPort);
    EXPECT_EQ(&iUser, g_sourceBlocks[1].pvUser);
    EXPECT_EQ(big, g_sourceBlocks[2].data);

    // The packet queue carries whole frames, made where the data arrive:
    // none of these blocks completes one.
    QUEUE_PACKET_BUFFER_S *pstQueue = &Player_GetPort(ulPort)->stPacketQueue;
    u8 *pucData = nullptr;
    u32 ulLen = 0;
    EXPECT_EQ(PLAYER_ERR_QUEUE_EMPTY, QUEUE_GetPacket(pstQueue, &pucData, &ulLen));
    // An RTP packet holding a whole H.264 picture reaches both, the queue
    // as the picture with what the parser found out about it.
    std::vector<u8> picture = {0x80, 0x80 | 96, 0, 1, 0, 0, 0x0B, 0xB8, 1, 2, 3, 4, 0x65, 0x88};
    ASSERT_EQ(TRUE,
              TQPlayer_InputMediaData(ulPort, picture.data(), static_cast<u32>(picture.size())));
    EXPECT_EQ(4u, g_sourceBlocks.size());
    QUEUE_FRAME_INFO_S stInfo{};
    ASSERT_EQ(PLAYER_OK, QUEUE_GetFrame(pstQueue, &stInfo, &pucData, &ulLen));
    EXPECT_EQ((std::vector<u8>{0, 0, 0, 1, 0x65, 0x88}), std::vector<u8>(pucData, pucData + ulLen));
    EXPECT_EQ(static_cast<u32>(CODEC_H264), stInfo.enCodec);
    EXPECT_EQ(3000u, stInfo.u64TimeStamp);
    EXPECT_EQ(PLAYER_ERR_QUEUE_EMPTY, QUEUE_GetPacket(pstQueue, &pucData, &ulLen));

    // With the continue flag 0 blocks go to the callback only.
    ASSERT_EQ(TRUE, TQPlayer_SetSourceMediaDataCB(ulPort, SourceCB, 0, nullptr));
    picture[3] = 2;
    ASSERT_EQ(TRUE,
              TQPlayer_InputMediaData(ulPort, picture.data(), static_cast<u32>(picture.size())));
    EXPECT_EQ(5u, g_sourceBlocks.size());
    EXPECT_EQ(PLAYER_ERR_QUEUE_EMPTY, QUEUE_GetPacket(pstQueue, &pucData, &ulLen));

    // Freeing a port with play on and an input stream open ends its threads.
    TQPlayer_FreePort(ulPort);
    EXPECT_EQ(nullptr, Player_GetPort(ulPort));
}

// A frame the decode thread would only drop (audio while the sound is
// closed) is queued quietly, so that it does not wake the thread on its own;
// video and audio to be played wake it.
TEST_F(PlayerApiTest, FramesTheDecodeThreadOnlyDropsAreQueuedQuietly) {
    const u32 ulPort = Alloc();
    const TQPLAYER_PAYLOAD_MAP_S astMap[2] = {{96, 0, 2, 90000}, {0, 1, 0, 8000}};
    ASSERT_EQ(TRUE, TQPlayer_SetPayloadType(ulPort, 2, astMap));
    ASSERT_EQ(TRUE, TQPlayer_OpenInputStream(ulPort, nullptr, 0));
    HoldDecodeThread(ulPort);
    QUEUE_PACKET_BUFFER_S *pstQueue = &Player_GetPort(ulPort)->stPacketQueue;
    const std::vector<u8> picture = {0x80, 0x80 | 96, 0, 1, 0, 0,    0x0B,
                                     0xB8, 1,         2, 3, 4, 0x65, 0x88};
    std::vector<u8> audio = {0x80, 0x80, 0, 1, 0, 0, 0x01, 0x40, 5, 6, 7, 8};
    audio.resize(audio.size() + 160, 0xFF);
    struct Case {
        const char *pcName;
        const std::vector<u8> *pPacket;
        bool bSoundOpen;
        u32 enCodec;
        u32 bQuiet;
    };
    const Case cases[] = {
        {"video, sound closed", &picture, false, CODEC_H264, 0},
        {"audio, sound closed", &audio, false, CODEC_G711U, 1},
        {"audio, sound open", &audio, true, CODEC_G711U, 0},
        {"video, sound open", &picture, true, CODEC_H264, 0},
    };
    // Each stream numbers its packets in turn; a new time stamp is a new
    // frame.
    u8 aucSeq[2] = {0, 0};
    for (const Case &c : cases) {
        ASSERT_EQ(TRUE, c.bSoundOpen ? TQPlayer_OpenSound(ulPort) : TQPlayer_CloseSound(ulPort));
        std::vector<u8> packet = *c.pPacket;
        const u8 ucSeq = ++aucSeq[c.enCodec == CODEC_H264 ? 0 : 1];
        packet[3] = ucSeq;
        packet[6] = ucSeq;
        ASSERT_EQ(TRUE,
                  TQPlayer_InputMediaData(ulPort, packet.data(), static_cast<u32>(packet.size())))
            << c.pcName;
        QUEUE_FRAME_INFO_S stInfo{};
        u8 *pucData = nullptr;
        u32 ulLen = 0;
        ASSERT_EQ(PLAYER_OK, QUEUE_GetFrame(pstQueue, &stInfo, &pucData, &ulLen)) << c.pcName;
        EXPECT_EQ(c.enCodec, stInfo.enCodec) << c.pcName;
        EXPECT_EQ(c.bQuiet, stInfo.bQuiet) << c.pcName;
    }
    TQPlayer_FreePort(ulPort);
}

TEST_F(PlayerApiTest, PushWithoutInputStreamIsRefused) {
    const u32 ulPort = Alloc();
    EXPECT_EQ(FALSE, TQPlayer_InputMediaData(ulPort, reinterpret_cast<const u8 *>("x"), 1));
    EXPECT_EQ(2u, TQPlayer_GetLastError());
    ASSERT_EQ(TRUE, TQPlayer_OpenInputStream(ulPort, nullptr, 0));
    ASSERT_EQ(TRUE, TQPlayer_CloseInputStream(ulPort));
    EXPECT_EQ(FALSE, TQPlayer_InputMediaData(ulPort, reinterpret_cast<const u8 *>("x"), 1));
}

TEST_F(PlayerApiTest, FullQueueAnswers0x104AfterWaitingAndCleaningFreesIt) {
    const u32 ulPort = Alloc();
    ASSERT_EQ(TRUE, TQPlayer_OpenInputStream(ulPort, nullptr, 0));
    HoldDecodeThread(ulPort);
    // Each block is a whole H.264 picture, queued as it is.
    std::vector<u8> block(2000, 0x47);
    block[0] = 0;
    block[1] = 0;
    block[2] = 0;
    block[3] = 1;
    block[4] = 0x41;
    for (int i = 0; i < 999; ++i) {  // 1000 slots hold 999 one-slot blocks
        ASSERT_EQ(TRUE, TQPlayer_InputMediaData(ulPort, block.data(), 2000)) << i;
    }
    const auto tStart = std::chrono::steady_clock::now();
    EXPECT_EQ(FALSE, TQPlayer_InputMediaData(ulPort, block.data(), 2000));
    const auto tWaited = std::chrono::steady_clock::now() - tStart;
    EXPECT_EQ(0x104u, TQPlayer_GetLastError());
    EXPECT_GE(tWaited, std::chrono::milliseconds(500));
    EXPECT_LT(tWaited, std::chrono::seconds(30));

    // A pusher waiting on the full queue gets through once the queue is cleaned.
    std::atomic<int> iResult{-1};
    std::thread pusher([&] { iResult = TQPlayer_InputMediaData(ulPort, block.data(), 2000); });
    usleep(100 * 1000);
    EXPECT_EQ(TRUE, TQPlayer_CleanSrcMediaDataQueue(ulPort));
    pusher.join();
    EXPECT_EQ(TRUE, iResult.load());
    EXPECT_EQ(1u, QUEUE_GetUsedSlots(&Player_GetPort(ulPort)->stPacketQueue));
}

// One RTP packet of payload type 96 (H.264 by the default table).
std::vector<u8> H264Packet(u16 usSeq, u32 ulTs, bool bMarker, std::vector<u8> nal) {
    std::vector<u8> packet = {0x80,
                              static_cast<u8>((bMarker ? 0x80 : 0) | 96),
                              static_cast<u8>(usSeq >> 8),
                              static_cast<u8>(usSeq),
                              static_cast<u8>(ulTs >> 24),
                              static_cast<u8>(ulTs >> 16),
                              static_cast<u8>(ulTs >> 8),
                              static_cast<u8>(ulTs),
                              1,
                              2,
                              3,
                              4};
    packet.insert(packet.end(), nal.begin(), nal.end());
    return packet;
}

// A jump in the sequence numbers: after the queue was emptied for a pause,
// jump or speed change it is where the source threw packets away, and the
// next key frame comes whole and unmarked with the pictures after it; in a
// running stream it is a loss, and the pictures up to the next key frame
// are marked lost (the decoder drops them).
TEST_F(PlayerApiTest, ASequenceJumpAfterCleaningIsNoLoss) {
    const std::vector<u8> sps = {0x67, 0x42}, idr = {0x65, 0x88}, slice = {0x41, 0x9A};
    struct Frame {
        std::vector<u8> data;
        i32 lType;
        u32 bLost;
    };
    const Frame key = {{0, 0, 0, 1, 0x67, 0x42, 0, 0, 0, 1, 0x65, 0x88}, 0, 0};
    const Frame idrOnly = {{0, 0, 0, 1, 0x65, 0x88}, 0, 0};
    const Frame picture = {{0, 0, 0, 1, 0x41, 0x9A}, 1, 0};
    const Frame lostPicture = {picture.data, 1, 1};
    struct Case {
        const char *pcName;
        bool bClean;
        std::vector<std::vector<u8>> after;  // the packets after the jump
        std::vector<Frame> want;             // the frames queued for them
    } cases[] = {
        // What was still on its way comes first: the unfinished picture.
        {"key frame after cleaning",
         true,
         {H264Packet(4, 300, true, {0x5C, 0x41, 0x9B}), H264Packet(40, 9000, false, sps),
          H264Packet(41, 9000, true, idr), H264Packet(42, 9100, true, slice)},
         {{{0, 0, 0, 1, 0x41, 0x9A, 0x9B}, 1, 0}, key, picture}},
        {"key frame in a running stream",
         false,
         {H264Packet(40, 9000, false, sps), H264Packet(41, 9000, true, idr),
          H264Packet(42, 9100, true, slice)},
         {{idrOnly.data, 0, 1}, picture}},
        {"pictures in a running stream",
         false,
         {H264Packet(40, 9000, true, slice), H264Packet(41, 9100, true, slice),
          H264Packet(42, 9200, true, idr), H264Packet(43, 9300, true, slice)},
         {lostPicture, idrOnly, picture}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pcName);
        const u32 ulPort = Alloc();
        ASSERT_EQ(TRUE, TQPlayer_OpenInputStream(ulPort, nullptr, 0));
        HoldDecodeThread(ulPort);
        QUEUE_PACKET_BUFFER_S *pstQueue = &Player_GetPort(ulPort)->stPacketQueue;
        // A key frame, a picture, and a picture left unfinished.
        for (const auto &packet : {H264Packet(1, 100, true, idr), H264Packet(2, 200, true, slice),
                                   H264Packet(3, 300, false, {0x5C, 0x81, 0x9A})}) {
            ASSERT_EQ(TRUE, TQPlayer_InputMediaData(ulPort, packet.data(),
                                                    static_cast<u32>(packet.size())));
        }
        if (c.bClean) {
            ASSERT_EQ(TRUE, TQPlayer_CleanSrcMediaDataQueue(ulPort));
        } else {
            QUEUE_ClearPacketBuffer(pstQueue);  // only the frames after the jump are looked at
        }
        for (const auto &packet : c.after) {
            ASSERT_EQ(TRUE, TQPlayer_InputMediaData(ulPort, packet.data(),
                                                    static_cast<u32>(packet.size())));
        }
        for (size_t i = 0; i < c.want.size(); ++i) {
            QUEUE_FRAME_INFO_S stInfo{};
            u8 *pucData = nullptr;
            u32 ulLen = 0;
            ASSERT_EQ(PLAYER_OK, QUEUE_GetFrame(pstQueue, &stInfo, &pucData, &ulLen)) << i;
            EXPECT_EQ(c.want[i].data, std::vector<u8>(pucData, pucData + ulLen)) << i;
            EXPECT_EQ(c.want[i].lType, stInfo.lFrameType) << i;
            EXPECT_EQ(c.want[i].bLost, stInfo.bLost) << i;
        }
        QUEUE_FRAME_INFO_S stInfo{};
        u8 *pucData = nullptr;
        u32 ulLen = 0;
        EXPECT_EQ(PLAYER_ERR_QUEUE_EMPTY, QUEUE_GetFrame(pstQueue, &stInfo, &pucData, &ulLen));
        TQPlayer_FreePort(ulPort);
    }
}

TEST_F(PlayerApiTest, RunMessagesArriveInOrderThroughTheReportThread) {
    ASSERT_EQ(TRUE, TQPlayer_SetPlayerRunMsgCB(GlobalMsgCB));
    const u32 ulPort = Alloc();
    const u32 ulGone = Alloc();
    ASSERT_EQ(TRUE, TQPlayer_SetRunMsgCB(ulPort, PortMsgCB));
    ASSERT_EQ(TRUE, TQPlayer_SetRunMsgCB(ulGone, PortMsgCB));
    TQPlayer_FreePort(ulGone);
    ASSERT_EQ(PLAYER_OK, Report_PostMsg(1, ulPort, 269, 0, "width:1920&height:1080"));
    ASSERT_EQ(PLAYER_OK, Report_PostMsg(0, ulPort, 268, 0, "/rec/file.mp4"));
    ASSERT_EQ(PLAYER_OK, Report_PostMsg(1, ulGone, 1285, 0, nullptr));
    ASSERT_EQ(PLAYER_OK, Report_PostMsg(1, ulPort, 263, 0, nullptr));
    ASSERT_TRUE(WaitUntil([] {
        std::lock_guard<std::mutex> lock(g_msgMutex);
        return g_globalMsgs.size() >= 4;
    }));
    std::lock_guard<std::mutex> lock(g_msgMutex);
    const std::vector<std::pair<u32, u32>> wantGlobal = {{1, 269}, {0, 268}, {1, 1285}, {1, 263}};
    EXPECT_EQ(wantGlobal, g_globalMsgs);
    const std::vector<std::pair<u32, u32>> wantPort = {{ulPort, 269}, {ulPort, 263}};
    EXPECT_EQ(wantPort, g_portMsgs);
}

// The same function for the port and for the whole player gets each
// message once.
TEST_F(PlayerApiTest, ARunMessageCallbackGivenTwiceGetsEachMessageOnce) {
    ASSERT_EQ(TRUE, TQPlayer_SetPlayerRunMsgCB(GlobalMsgCB));
    const u32 ulPort = Alloc();
    ASSERT_EQ(TRUE, TQPlayer_SetRunMsgCB(ulPort, GlobalMsgCB));
    ASSERT_EQ(PLAYER_OK, Report_PostMsg(1, ulPort, 545, 0, "unsupported picture format"));
    ASSERT_EQ(PLAYER_OK, Report_PostMsg(1, ulPort, 263, 0, nullptr));
    // The report thread hands a message to both callbacks before it takes
    // the next: once the second arrived, a repeat of the first would have.
    ASSERT_TRUE(WaitUntil([] {
        std::lock_guard<std::mutex> lock(g_msgMutex);
        return !g_globalMsgs.empty() && g_globalMsgs.back().second == 263;
    }));
    std::lock_guard<std::mutex> lock(g_msgMutex);
    const std::vector<std::pair<u32, u32>> want = {{1, 545}, {1, 263}};
    EXPECT_EQ(want, g_globalMsgs);
}

TEST_F(PlayerApiTest, PlaybackEndIsToldByTheDecodeThreadBehindTheFramesBeforeIt) {
    ASSERT_EQ(TRUE, TQPlayer_SetPlayerRunMsgCB(GlobalMsgCB));
    const u32 ulPort = Alloc();
    ASSERT_EQ(TRUE, TQPlayer_OpenInputStream(ulPort, nullptr, 0));
    HoldDecodeThread(ulPort);
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    // A whole picture, then a packet whose header extension says the
    // playback ended at 77 and that carries no media.
    const std::vector<u8> picture = {0x80, 0x80 | 96, 0, 1, 0, 0, 0, 9, 1, 2, 3, 4, 0x65, 0x88};
    const std::vector<u8> end = {0x90, 96, 0, 2, 0, 0,  0, 9, 1, 2, 3,    4, 0xAB, 0xAC,
                                 0,    3,  0, 0, 0, 77, 0, 0, 0, 0, 0x10, 0, 0,    0};
    ASSERT_EQ(TRUE,
              TQPlayer_InputMediaData(ulPort, picture.data(), static_cast<u32>(picture.size())));
    ASSERT_EQ(TRUE, TQPlayer_InputMediaData(ulPort, end.data(), static_cast<u32>(end.size())));
    EXPECT_EQ(2u, QUEUE_GetUsedSlots(&pstPort->stPacketQueue));
    usleep(100 * 1000);
    {
        std::lock_guard<std::mutex> lock(g_msgMutex);
        EXPECT_TRUE(g_globalMsgs.empty());  // nothing took the frames yet
    }
    pstPort->bDecodeRun.store(1);
    std::thread decoder([pstPort] { Player_DecodeLoop(pstPort); });
    const bool bTold = WaitUntil([] {
        std::lock_guard<std::mutex> lock(g_msgMutex);
        return !g_globalMsgs.empty();
    });
    pstPort->bDecodeRun.store(0);
    QUEUE_WakeReader(&pstPort->stPacketQueue);
    decoder.join();
    ASSERT_TRUE(bTold);
    EXPECT_EQ(0u, QUEUE_GetUsedSlots(&pstPort->stPacketQueue));
    std::lock_guard<std::mutex> lock(g_msgMutex);
    EXPECT_EQ((std::vector<std::pair<u32, u32>>{{PLAYER_MSG_PLAY_END, 542}}), g_globalMsgs);
    char szLine[64];
    std::snprintf(szLine, sizeof(szLine), "Port[%03u] PlayBack Finished, Playback Time:[77].",
                  ulPort);
    EXPECT_TRUE(HasLog(szLine));
}

TEST_F(PlayerApiTest, FreeingAPortThatOnlyPlaysEndsItsRenderThread) {
    const u32 ulPort = Alloc();
    ASSERT_EQ(TRUE, TQPlayer_StartPlay(ulPort, nullptr));
    ASSERT_EQ(TRUE, TQPlayer_StartPlay(ulPort, nullptr));
    EXPECT_TRUE(HasLog("Port[" +
                           std::string(ulPort < 10    ? "00"
                                       : ulPort < 100 ? "0"
                                                      : "") +
                           std::to_string(ulPort) + "] Player_StartPlay Failed, Playing Now.",
                       3));
    EXPECT_EQ(1u, Player_GetPort(ulPort)->bRenderRun.load());
    TQPlayer_FreePort(ulPort);
    EXPECT_EQ(nullptr, Player_GetPort(ulPort));
}

TEST_F(PlayerApiTest, HardwareSwitchesAreSetAndCleared) {
    EXPECT_EQ(FALSE, TQPlayer_AbleGpuDecodeEx(1, nullptr));
    EXPECT_EQ(2u, TQPlayer_GetLastError());
    EXPECT_TRUE(HasLog("Call TQPlayer_AbleGpuDecodeEx Failed, Error:[0x2]."));
    u32 aulState[2] = {1, 0};
    EXPECT_EQ(TRUE, TQPlayer_AbleGpuDecodeEx(1, aulState));
    u32 aulRead[2] = {7, 7};
    CODE_GetHwDecAbility(aulRead);
    EXPECT_EQ(1u, aulRead[0]);
    EXPECT_EQ(0u, aulRead[1]);
    EXPECT_EQ(TRUE, TQPlayer_AbleGpuDecodeEx(0, aulState));
    CODE_GetHwDecAbility(aulRead);
    EXPECT_EQ(0u, aulRead[0]);
}

TEST_F(PlayerApiTest, StreamOpenFailuresLeaveThePortClosed) {
    const u32 ulPort = Alloc();
    // Host names are not resolved for a network stream.
    EXPECT_EQ(FALSE, TQPlayer_OpenNetStream(ulPort, "127.0.0.1", 5000, "camera.local", 5002, 0));
    EXPECT_EQ(2u, TQPlayer_GetLastError());
    EXPECT_EQ(0u, Player_GetPort(ulPort)->enStreamKind);
    EXPECT_EQ(TRUE, TQPlayer_CloseNetStream(ulPort));
    EXPECT_EQ(TRUE, TQPlayer_CloseVoiceSvc(ulPort));
}

// Datagrams from the server's address but a port the server did not name are
// dropped once the ports are given; an empty list returns to the open's rule.
TEST_F(PlayerApiTest, UdpSourcePortsNarrowWhatTheStreamTakes) {
    const u32 ulPort = Alloc();
    const u16 ausTwo[2] = {5000, 5002};
    const u16 ausFive[5] = {1, 2, 3, 4, 5};
    const u16 ausZero[1] = {0};
    const struct {
        const char *pcName;
        u32 ulPort;
        const u16 *pusPorts;
        u32 ulNum;
        u32 ulError;
    } cases[] = {{"bad port", 9999, ausTwo, 2, 0x103},
                 {"no stream open", ulPort, ausTwo, 2, 2},
                 {"too many", ulPort, ausFive, 5, 2},
                 {"port 0", ulPort, ausZero, 1, 2},
                 {"null list", ulPort, nullptr, 1, 2}};
    const u16 usLocal = testsupport::unusedPort(SOCK_DGRAM);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pcName);
        if (std::string(c.pcName) == "too many") {
            ASSERT_EQ(TRUE,
                      TQPlayer_OpenNetStream(ulPort, "127.0.0.1", usLocal, "127.0.0.1", 0, 0));
        }
        EXPECT_EQ(FALSE, TQPlayer_SetNetStreamSourcePorts(c.ulPort, c.pusPorts, c.ulNum));
        EXPECT_EQ(c.ulError, TQPlayer_GetLastError());
    }
    ASSERT_EQ(TRUE, TQPlayer_SetSourceMediaDataCB(ulPort, SourceCB, 0, nullptr));
    u16 ausFrom[3] = {};
    int aiSock[3];
    for (int i = 0; i < 3; ++i) {
        aiSock[i] = net_test::BoundSocket(SOCK_DGRAM, &ausFrom[i]);
    }
    const u16 ausListed[2] = {ausFrom[0], ausFrom[1]};
    ASSERT_EQ(TRUE, TQPlayer_SetNetStreamSourcePorts(ulPort, ausListed, 2));
    auto send = [&](int iFrom, u8 ucTag) {
        std::vector<u8> rtp(40, ucTag);
        rtp[0] = 0x80;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(usLocal);
        sendto(aiSock[iFrom], rtp.data(), rtp.size(), 0, reinterpret_cast<sockaddr *>(&a),
               sizeof(a));
    };
    auto tagsAfter = [&](size_t ulWant) {
        for (int i = 0; i < 500; ++i) {
            {
                std::lock_guard<std::mutex> lock(g_srcMutex);
                if (g_sourceBlocks.size() >= ulWant) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::lock_guard<std::mutex> lock(g_srcMutex);
        std::vector<u8> tags;
        for (const auto &b : g_sourceBlocks) tags.push_back(b.data.back());
        return tags;
    };
    // Loopback keeps the order of sending: the stranger's datagram is read
    // (and dropped) before the listed one behind it.
    send(2, 0x33);
    send(0, 0x11);
    send(1, 0x22);
    EXPECT_EQ((std::vector<u8>{0x11, 0x22}), tagsAfter(2));
    ASSERT_EQ(TRUE, TQPlayer_SetNetStreamSourcePorts(ulPort, nullptr, 0));
    send(2, 0x33);
    EXPECT_EQ((std::vector<u8>{0x11, 0x22, 0x33}), tagsAfter(3));
    EXPECT_EQ(TRUE, TQPlayer_CloseNetStream(ulPort));
    for (int s : aiSock) close(s);
}

}  // namespace
