// A client's profile also bounds the depacketiser that assembles its media:
// installing a profile hands its limits over.
#include <gtest/gtest.h>

#include <vector>

#include "player/core/codec.h"
#include "player/core/module_rtp.h"
#include "player/rtsp/rm_profile.h"

namespace {

using Bytes = std::vector<u8>;

// A 12-byte RTP version 2 header, then the payload. Time (0x0BB8, 3000) and source are the same in
// each packet, so the fragments of one frame belong together.
Bytes Rtp(u8 ucPt, u16 usSeq, bool bMarker, const Bytes &payload) {
    Bytes b = {0x80,
               static_cast<u8>((bMarker ? 0x80 : 0) | ucPt),
               static_cast<u8>(usSeq >> 8),
               static_cast<u8>(usSeq),
               0,
               0,
               0x0B,
               0xB8,
               1,
               2,
               3,
               4};
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// The given head bytes, then ulBody filler bytes: {0x65} with 600 gives 601 bytes.
Bytes Payload(std::initializer_list<u8> head, size_t ulBody) {
    Bytes b(head);
    b.resize(b.size() + ulBody, 0x5A);
    return b;
}

class RmProfileLimits : public ::testing::Test {
protected:
    // The limits outlive a test, so the defaults are put back even when an assertion fails.
    void TearDown() override { RM_SetProfile(RM_DefaultProfile()); }

    // Feeds the packets into fresh streams; the last one's result.
    u32 Feed(const std::vector<Bytes> &vPackets) {
        RTP_STREAM_INFO_S stVideo = {}, stAudio = {};
        TQPLAYER_AUDIO_INFO_S stAudioInfo = {};
        stVideo.pcFrameBuf = m_video.data();
        stVideo.ulFrameBufSize = static_cast<u32>(m_video.size());
        stAudio.pcFrameBuf = m_audio.data();
        stAudio.ulFrameBufSize = static_cast<u32>(m_audio.size());
        // Overwritten by each packet, so a fragmented frame is judged by its closing fragment.
        u32 ulRet = PLAYER_OK;
        for (const Bytes &p : vPackets)
            ulRet = RTP_ProcessPacket(p.data(), static_cast<u32>(p.size()), nullptr, &stAudioInfo,
                                      &stVideo, &stAudio);
        return ulRet;
    }

    // Both buffers are far larger than the frames fed in, so a refusal comes from the limits and
    // not from lack of room.
    Bytes m_video = Bytes(0x200000);
    Bytes m_audio = Bytes(10240);
};

TEST_F(RmProfileLimits, FramesPastTheSecondProfilesLimitsAreRefused) {
    tagRmProfileS other = RM_DefaultProfile();
    // The cases are sized to pass these: 601 bytes against 512, 300 of audio against 256. Each
    // FU-A fragment alone stays below 512, but the two together carry 600 bytes of data.
    other.stRtpLimits = {512, 256, 200};
    const struct {
        const char *name;
        std::vector<Bytes> packets;
    } kCases[] = {
        {"H.264 single unit", {Rtp(105, 1, true, Payload({0x65}, 600))}},
        {"H.264 FU-A",
         {Rtp(105, 1, false, Payload({0x7C, 0x85}, 300)),
          Rtp(105, 2, true, Payload({0x7C, 0x45}, 300))}},
        {"G.711 audio", {Rtp(0, 1, true, Payload({}, 300))}},
    };
    for (const auto &c : kCases) {
        // The same packets must first pass under the defaults, which shows that the later refusal
        // is due to the limits alone.
        RM_SetProfile(RM_DefaultProfile());
        EXPECT_EQ(Feed(c.packets), PLAYER_OK) << c.name;
        RM_SetProfile(other);
        EXPECT_NE(Feed(c.packets), PLAYER_OK) << c.name;
    }

    // The talk packer cuts a block at the profile's payload size.
    RM_SetProfile(other);
    const Bytes block(500, 0x11);
    RTP_PACK_INFO_S stPack = {};
    stPack.ulPayloadKind = CODEC_G711U;
    stPack.pcData = block.data();
    stPack.ulDataLen = static_cast<u32>(block.size());
    u8 aucOut[1500];
    u32 ulLen = sizeof(aucOut);
    // 500 bytes at 200 a packet leave 300 after the first call, hence the "more" result and a
    // length of header plus 200.
    EXPECT_EQ(RTP_MakeRtpData(&stPack, aucOut, &ulLen), PLAYER_ERR_RTP_MORE);
    EXPECT_EQ(ulLen, 12u + 200u);
}

}  // namespace
