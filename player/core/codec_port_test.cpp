// An H.264 stream pushed into a player port comes out of the port's packet
// queue and decodes to ffmpeg's pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "player/core/codec.h"
#include "player/core/codec_test_support.h"
#include "player/core/module_queue.h"
#include "player/core/player_manager.h"
#include "player/core/player_sdk_func.h"
#include "player/core/sps_reader.h"

using namespace codec_test;

namespace {

// Two B-frames make the decoder give pictures out later than their packets went in, so this covers
// reordering and draining as well as the queue. One loop takes a packet for each access unit
// pushed, and a second empties the decoder.
TEST(CodecPortTest, PushedStreamDecodesThroughPortQueue) {
    TempDir dir;
    std::string file = dir.File("port.264");
    ASSERT_TRUE(
        Ffmpeg("-f lavfi -i testsrc2=size=320x240:rate=25 -frames:v 10 -c:v libx264 "
               "-preset veryfast -bf 2 -bsf:v h264_metadata=aud=insert -f h264",
               file));
    std::vector<std::string> ref = FrameMd5(file);
    // The inserted delimiters give one access unit for each picture, so both lists must have the
    // same length before they are compared.
    auto aus = SplitAccessUnits(ReadAll(file), false);
    ASSERT_EQ(aus.size(), ref.size());

    ASSERT_TRUE(TQPlayer_Init());
    u32 port = 0;
    ASSERT_TRUE(TQPlayer_AllocPort(&port));
    ASSERT_TRUE(TQPlayer_OpenInputStream(port, nullptr, 0));
    // The test decodes the queued packets itself: the port's decode thread
    // is ended so that it does not take them first.
    Player_GetPort(port)->bDecodeRun.store(0);
    // The run flag is already 0 when the wake comes, so a thread that was waiting for a packet
    // finds it cleared. The join makes sure the thread is gone before the first packet is pushed.
    QUEUE_WakeReader(&Player_GetPort(port)->stPacketQueue);
    VORN_SDK_thr_join(Player_GetPort(port)->hDecodeThread);
    // A thread may be joined only once, so the stale handle is dropped before the stream is
    // closed.
    Player_GetPort(port)->hDecodeThread = 0;
    for (const auto &au : aus) {
        ASSERT_TRUE(TQPlayer_InputMediaData(port, au.data(), static_cast<u32>(au.size())));
    }

    tagPlayerPortS *pstPort = Player_GetPort(port);
    ASSERT_NE(pstPort, nullptr);
    tagCodecS codec;
    memset(&codec, 0, sizeof(codec));
    tagDecodedFrameS pic;
    memset(&pic, 0, sizeof(pic));
    pthread_mutex_init(&pic.stLock, nullptr);
    std::vector<std::string> got;
    bool created = false;
    for (size_t i = 0; i < aus.size(); ++i) {
        u8 *data = nullptr;
        u32 len = 0;
        // Packets must come back one for one and in order: take i has to have the length of access
        // unit i, neither merged nor split.
        ASSERT_EQ(QUEUE_GetPacket(&pstPort->stPacketQueue, &data, &len), 0u);
        ASSERT_EQ(len, aus[i].size());
        // The picture size is known only from the parameter set in the first packet, so the codec
        // is created once that packet is out of the queue.
        if (!created) {
            tagH264SpsInfoS sps{};
            DSP_H264_PreParse(data, len, &sps);
            tagCodecCreateParamS param = {0, sps.usWidth, sps.usHeight, 25, 1};
            ASSERT_EQ(CODE_CreateCode(1, CODEC_H264, &param, &codec), 0u);
            created = true;
        }
        tagCodecInputS in = {data, len, 0, i == 0 ? 0 : 1};
        u32 r = CODE_Decoder(&codec, &in, 0, &pic, 0);
        if (r == 0) {
            const uint8_t *planes[3] = {pic.pucPlane[0], pic.pucPlane[1], pic.pucPlane[2]};
            got.push_back(Md5Yuv420(planes, pic.ulLineSize, static_cast<int>(pic.ulWidth),
                                    static_cast<int>(pic.ulHeight)));
        } else {
            EXPECT_EQ(r, static_cast<u32>(PLAYER_ERR_NO_OUTPUT));
        }
    }
    // Empty inputs draw out the pictures held back for reordering. The loop ends at the first call
    // without a picture; 40 is only a cap, well above the 10 frames encoded.
    for (int i = 0; i < 40; ++i) {
        tagCodecInputS in = {nullptr, 0, 0, 1};
        if (CODE_Decoder(&codec, &in, 0, &pic, 0) != 0) break;
        const uint8_t *planes[3] = {pic.pucPlane[0], pic.pucPlane[1], pic.pucPlane[2]};
        got.push_back(Md5Yuv420(planes, pic.ulLineSize, static_cast<int>(pic.ulWidth),
                                static_cast<int>(pic.ulHeight)));
    }
    // Comparing whole vectors checks number and order of the pictures as well as their content.
    EXPECT_EQ(got, ref);
    CODE_FreeCode(&codec);
    pthread_mutex_destroy(&pic.stLock);
    EXPECT_TRUE(TQPlayer_CloseInputStream(port));
    TQPlayer_FreePort(port);
    TQPlayer_Cleanup();
}

TEST(CodecPortTest, ThePortsDecodeThreadIsItsQueuesOnlyReader) {
    ASSERT_TRUE(TQPlayer_Init());
    u32 port = 0;
    ASSERT_TRUE(TQPlayer_AllocPort(&port));
    ASSERT_TRUE(TQPlayer_OpenInputStream(port, nullptr, 0));
    tagPlayerPortS *pstPort = Player_GetPort(port);
    ASSERT_NE(pstPort, nullptr);
    // The decode thread must have made itself the queue's reader before this thread tries to take
    // anything, or the attempts below would not come second.
    while (pstPort->stPacketQueue.ulReader.load() == 0) {
        std::this_thread::yield();
    }
    // Packets of growing length make each take grow the queue's output
    // buffer, which a second reader used to free under the decode thread.
    u32 ulTaken = 0;
    for (u32 i = 0; i < 200; ++i) {
        // Lengths run from 1000 bytes to 1000 + 199 * 3000 = 598000, so every block is longer than
        // the one before.
        std::vector<u8> block(1000 + i * 3000, static_cast<u8>(i));
        ASSERT_TRUE(TQPlayer_InputMediaData(port, block.data(), static_cast<u32>(block.size())));
        u8 *pucData = nullptr;
        u32 ulLen = 0;
        // The comparison adds 1 for a successful take and 0 for a refused one, so a single packet
        // handed to this thread fails the check after the loop.
        ulTaken += QUEUE_GetPacket(&pstPort->stPacketQueue, &pucData, &ulLen) == PLAYER_OK;
    }
    EXPECT_EQ(0u, ulTaken);
    EXPECT_TRUE(TQPlayer_CloseInputStream(port));
    TQPlayer_FreePort(port);
    TQPlayer_Cleanup();
}

}  // namespace
