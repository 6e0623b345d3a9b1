// One table of depacketiser cases run through both profiles: the player's
// results stay as they were, the older device SDK's differ only where its
// profile says so.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "player/base/player_os.h"
#include "player/core/codec.h"
#include "player/core/module_rtp.h"

namespace {

using Bytes = std::vector<u8>;

Bytes Rtp(u8 ucPt, u16 usSeq, u32 ulTs, bool bMarker, const Bytes &payload, const Bytes &ext = {}) {
    Bytes b = {static_cast<u8>(0x80 | (ext.empty() ? 0 : 0x10)),
               static_cast<u8>((bMarker ? 0x80 : 0) | ucPt),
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
    b.insert(b.end(), ext.begin(), ext.end());
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

Bytes Padded(Bytes pkt, u8 ucPad) {
    pkt[0] |= 0x20;
    for (u8 i = 1; i < ucPad; ++i) {
        pkt.push_back(0);
    }
    pkt.push_back(ucPad);
    return pkt;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto &p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

Bytes Sc(const Bytes &nal) { return Cat({{0, 0, 0, 1}, nal}); }
Bytes Sized(const Bytes &nal) {
    return Cat({{static_cast<u8>(nal.size() >> 8), static_cast<u8>(nal.size())}, nal});
}
Bytes Filled(u8 ucHead, size_t n) {
    Bytes b(n, 0x5A);
    b[0] = ucHead;
    return b;
}

const Bytes kSps = {0x67, 0x42, 0x00, 0x1E, 0xAB};
const Bytes kPps = {0x68, 0xCE, 0x38, 0x80};
const Bytes kIdr = {0x65, 0x88, 0x84, 0x21, 0x0F};
const Bytes kSlice = {0x41, 0x9A, 0x02, 0x03};
const Bytes kFiller = {0x0C, 0xFF, 0xFF, 0x80};
const Bytes kVps265 = {0x40, 0x01, 0x0C, 0x01};
const Bytes kIdr265 = {0x26, 0x01, 0xAF, 0x10};
const Bytes kIdrNlp265 = {0x28, 0x01, 0xAF, 0x13};
const Bytes kCra265 = {0x2A, 0x01, 0xAF, 0x11};
const Bytes kTrail265 = {0x02, 0x01, 0xD0, 0x12};
const Bytes kExtPlay3600 = {0x12, 0x34, 0x00, 0x01, 0x00, 0x00, 0x0E, 0x10};
const Bytes kExtAbac3600 = {0xAB, 0xAC, 0x00, 0x01, 0x00, 0x00, 0x0E, 0x10};

constexpr u32 kNoFrame = 99;

struct Outcome {
    std::vector<u32> rets;
    Bytes frame;  // the last finished frame
    u32 kind = kNoFrame;
    u32 playTime = 0;
};

struct Expect {
    std::vector<u32> rets;
    Bytes frame;
    u32 kind;
    u32 playTime;
};

struct Case {
    const char *name;
    std::vector<Bytes> packets;
    bool audio;
    Expect player;
    Expect older;
};

class Runner {
public:
    explicit Runner(const RTP_PROFILE_S *pstProfile) : m_video(0x200000), m_audio(10240) {
        std::memset(&m_stVideo, 0, sizeof(m_stVideo));
        std::memset(&m_stAudio, 0, sizeof(m_stAudio));
        m_stVideo.pcFrameBuf = m_video.data();
        m_stVideo.ulFrameBufSize = static_cast<u32>(m_video.size());
        m_stAudio.pcFrameBuf = m_audio.data();
        m_stAudio.ulFrameBufSize = static_cast<u32>(m_audio.size());
        m_stVideo.pstProfile = pstProfile;
        m_stAudio.pstProfile = pstProfile;
        m_stAudioInfo = {2, 4, 2};
    }

    Outcome Run(const std::vector<Bytes> &packets, bool bAudio) {
        Outcome out;
        RTP_STREAM_INFO_S &stRec = bAudio ? m_stAudio : m_stVideo;
        for (const Bytes &pkt : packets) {
            const u32 ulRet = RTP_ProcessPacket(pkt.data(), static_cast<u32>(pkt.size()), nullptr,
                                                &m_stAudioInfo, &m_stVideo, &m_stAudio);
            out.rets.push_back(ulRet);
            if (ulRet == 0) {
                out.frame.assign(stRec.pcFrameBuf, stRec.pcFrameBuf + stRec.ulFrameLen);
                out.kind = stRec.ulFrameType;
                stRec.ulFrameLen = 0;  // taken, as the decode thread does
            }
        }
        out.playTime = m_stVideo.ulPlayTime;
        return out;
    }

    RTP_STREAM_INFO_S m_stVideo;
    RTP_STREAM_INFO_S m_stAudio;

private:
    std::vector<u8> m_video;
    std::vector<u8> m_audio;
    TQPLAYER_AUDIO_INFO_S m_stAudioInfo;
};

Bytes JpegFrame(u32 ulQ, u32 ulWidth, u32 ulHeight, const Bytes &scan) {
    u8 aucLuma[64];
    u8 aucChroma[64];
    MakeTables(static_cast<i32>(ulQ) + 1, aucLuma, aucChroma);
    Bytes hdr(1024);
    const i32 lLen = MakeHeaders(hdr.data(), 1, ulWidth, ulHeight, aucLuma, aucChroma, 0);
    hdr.resize(static_cast<size_t>(lLen));
    return Cat({hdr, scan});
}

Bytes Adts(u32 ulFrameLen) {
    // object type 2, frequency index 4, two channels
    return {0xFF,
            0xF9,
            static_cast<u8>((1 << 6) | (4 << 2)),
            static_cast<u8>((2 << 6) | (ulFrameLen >> 11)),
            static_cast<u8>((ulFrameLen >> 3) & 0xFF),
            static_cast<u8>(((ulFrameLen & 7) << 5) | 0x1F),
            0xFC};
}

std::vector<Case> Cases() {
    const u32 kIncomplete = PLAYER_ERR_FRAME_INCOMPLETE;
    const u32 kGap = PLAYER_ERR_RTP_SEQ_GAP;
    const Bytes fuStart = {0x7C, 0x85, 0xA1, 0xA2};
    const Bytes fuMid = {0x7C, 0x05, 0xB1, 0xB2};
    const Bytes fuEnd = {0x7C, 0x45, 0xC1};
    const Bytes unit10 = Filled(0x41, 10);
    const Bytes unit20 = Filled(0x41, 20);
    const Bytes scan = {0x11, 0x22, 0x33};
    const Bytes jpeg = Cat({{0, 0, 0, 0, 1, 50, 200, 60}, scan});
    Bytes aac(100, 0x77);
    aac[0] = 0x00;
    aac[1] = 0x10;
    const Bytes aacData(aac.begin() + 4, aac.end());
    const Bytes g711 = {1, 2, 3};
    const Bytes idrFrame = Cat({Sc(kSps), Sc(kPps), Sc({0x65, 0xA1, 0xA2, 0xB1, 0xB2, 0xC1})});
    return {
        {"fu-a idr after parameter sets",
         {Rtp(96, 1, 90, false, kSps), Rtp(96, 2, 90, false, kPps), Rtp(96, 3, 90, false, fuStart),
          Rtp(96, 4, 90, false, fuMid), Rtp(96, 5, 90, true, fuEnd)},
         false,
         {{kIncomplete, kIncomplete, kIncomplete, kIncomplete, 0}, idrFrame, 0, 0},
         {{kIncomplete, kIncomplete, kIncomplete, kIncomplete, 0}, idrFrame, 0, 0}},
        {"a picture parameter set ahead of a p slice",
         {Rtp(96, 1, 90, false, kPps), Rtp(96, 2, 90, true, kSlice)},
         false,
         {{kIncomplete, 0}, Cat({Sc(kPps), Sc(kSlice)}), 1, 0},
         {{kIncomplete, 0}, Cat({Sc(kPps), Sc(kSlice)}), 0, 0}},
        {"lost fu-a start",
         {Rtp(96, 2, 90, false, fuMid), Rtp(96, 3, 90, true, fuEnd)},
         false,
         {{kGap, kGap}, {}, kNoFrame, 0},
         {{kGap, kGap}, {}, kNoFrame, 0}},
        {"65535 then 0 is in order",
         {Rtp(96, 65535, 1, false, kIdr), Rtp(96, 0, 1, true, kSlice)},
         false,
         {{kIncomplete, 0}, Cat({Sc(kIdr), Sc(kSlice)}), 0, 0},
         {{kIncomplete, 0}, Cat({Sc(kIdr), Sc(kSlice)}), 0, 0}},
        {"65534 then 0 is a gap",
         {Rtp(96, 65534, 1, false, kIdr), Rtp(96, 0, 1, true, kSlice)},
         false,
         {{kIncomplete, kGap}, {}, kNoFrame, 0},
         {{kIncomplete, kGap}, {}, kNoFrame, 0}},
        {"filler passes over without a gap",
         {Rtp(96, 1, 1, false, kIdr), Rtp(96, 2, 1, false, kFiller), Rtp(96, 3, 1, true, kSlice)},
         false,
         {{kIncomplete, kIncomplete, 0}, Cat({Sc(kIdr), Sc(kSlice)}), 0, 0},
         {{kIncomplete, kIncomplete, 0}, Cat({Sc(kIdr), Sc(kSlice)}), 0, 0}},
        {"after a gap the next packet is accepted",
         {Rtp(96, 1, 1, false, kIdr), Rtp(96, 3, 1, false, kSlice), Rtp(96, 4, 1, true, kSlice)},
         false,
         {{kIncomplete, kGap, 0}, Sc(kSlice), 1, 0},
         {{kIncomplete, kGap, 0}, Sc(kSlice), 1, 0}},
        {"two video types share one sequence space",
         {Rtp(96, 1, 1, true, kSlice), Rtp(108, 2, 2, true, kTrail265),
          Rtp(96, 3, 3, true, kSlice)},
         false,
         {{0, 0, 0}, Sc(kSlice), 1, 0},
         {{0, 0, 0}, Sc(kSlice), 1, 0}},
        {"stap-a of 10 and 20 bytes",
         {Rtp(96, 1, 1, true, Cat({{0x18}, Sized(unit10), Sized(unit20)}))},
         false,
         {{0}, Cat({Sc(unit10), Sc(unit20)}), 1, 0},
         {{0}, Cat({Sc(unit10), Sc(unit20)}), 1, 0}},
        {"stap-a key frame keeps its kind",
         {Rtp(96, 1, 1, true, Cat({{0x18}, Sized(kSps), Sized(kPps), Sized(kIdr)}))},
         false,
         {{0}, Cat({Sc(kSps), Sc(kPps), Sc(kIdr)}), 0, 0},
         {{0}, Cat({Sc(kSps), Sc(kPps), Sc(kIdr)}), 0, 0}},
        {"h265 fu of an idr rebuilds its header",
         {Rtp(108, 1, 1, false, {0x62, 0x01, 0x93, 0xD1}),
          Rtp(108, 2, 1, true, {0x62, 0x01, 0x53, 0xD2})},
         false,
         {{kIncomplete, 0}, Sc({0x26, 0x01, 0xD1, 0xD2}), 0, 0},
         {{kIncomplete, 0}, Sc({0x26, 0x01, 0xD1, 0xD2}), 0, 0}},
        {"h265 clean random access",
         {Rtp(108, 1, 1, true, kCra265)},
         false,
         {{0}, Sc(kCra265), 0, 0},
         {{0}, Sc(kCra265), 1, 0}},
        {"h265 idr without leading pictures",
         {Rtp(108, 1, 1, true, kIdrNlp265)},
         false,
         {{0}, Sc(kIdrNlp265), 0, 0},
         {{0}, Sc(kIdrNlp265), 0, 0}},
        {"h265 aggregation packet is split",
         {Rtp(108, 1, 1, true, Cat({{0x60, 0x01}, Sized(kVps265), Sized(kIdr265)}))},
         false,
         {{0}, Cat({Sc(kVps265), Sc(kIdr265)}), 0, 0},
         {{0}, Cat({Sc(kVps265), Sc(kIdr265)}), 0, 0}},
        {"jpeg width byte 200 is 1600 pixels",
         {Rtp(26, 1, 1, true, jpeg)},
         false,
         {{0}, JpegFrame(50, 1600, 480, scan), 0, 0},
         {{0}, JpegFrame(50, 1600, 480, scan), 0, 0}},
        {"aac with an au header gets an adts header",
         {Rtp(104, 1, 1, false, aac)},
         true,
         {{0}, Cat({Adts(103), aacData}), 5, 0},
         {{0}, Cat({Adts(103), aacData}), 0, 0}},
        {"payload type 5 is unknown",
         {Rtp(5, 1, 1, true, g711)},
         true,
         {{1}, {}, kNoFrame, 0},
         {{1}, {}, kNoFrame, 0}},
        {"extension as long as the packet",
         {Rtp(96, 1, 1, true, {}, kExtPlay3600)},
         false,
         {{kIncomplete}, {}, kNoFrame, 0},
         {{kIncomplete}, {}, kNoFrame, 3600}},
        {"the system's own extension carries the play time",
         {Rtp(96, 1, 1, true, kSlice, kExtAbac3600)},
         false,
         {{0}, Sc(kSlice), 1, 3600},
         {{0}, Sc(kSlice), 1, 3600}},
        {"audio sequence gap",
         {Rtp(0, 1, 160, false, g711), Rtp(0, 3, 320, false, g711)},
         true,
         {{0, 0}, g711, 5, 0},
         {{0, kGap}, g711, 0, 0}},
        {"a new timestamp with a frame unfinished",
         {Rtp(96, 1, 1, false, kIdr), Rtp(96, 2, 2, true, kSlice)},
         false,
         {{kIncomplete, 0}, Sc(kIdr), 0, 0},
         {{kIncomplete, 0}, Sc(kSlice), 1, 0}},
        {"padding is stripped",
         {Padded(Rtp(0, 1, 160, false, g711), 3)},
         true,
         {{0}, g711, 5, 0},
         {{0}, g711, 0, 0}},
    };
}

void Check(const char *pcName, const char *pcProfile, const Outcome &got, const Expect &want) {
    SCOPED_TRACE(std::string(pcName) + " / " + pcProfile);
    EXPECT_EQ(want.rets, got.rets);
    EXPECT_EQ(want.frame, got.frame);
    EXPECT_EQ(want.kind, got.kind);
    EXPECT_EQ(want.playTime, got.playTime);
}

TEST(RtpProfileTest, EdgeCasesThroughBothProfiles) {
    for (const Case &c : Cases()) {
        Runner player(nullptr);
        Check(c.name, "player", player.Run(c.packets, c.audio), c.player);
        Runner playerNamed(&RTP_PLAYER_PROFILE);
        Check(c.name, "player named", playerNamed.Run(c.packets, c.audio), c.player);
        Runner older(&RTP_VEXTAL_PROFILE);
        Check(c.name, "older", older.Run(c.packets, c.audio), c.older);
    }
}

TEST(RtpProfileTest, TheOlderProfileKeepsItsFrameCapWhateverLimitsAreInstalled) {
    const RTP_LIMITS_S stSaved = RTP_GetLimits();
    RTP_LIMITS_S stSmall = stSaved;
    stSmall.ulVideoFrameMax = 64;
    RTP_SetLimits(stSmall);
    const Bytes big = Filled(0x65, 100);
    Runner player(nullptr);
    Runner older(&RTP_VEXTAL_PROFILE);
    const Outcome p = player.Run({Rtp(96, 1, 1, true, big)}, false);
    const Outcome o = older.Run({Rtp(96, 1, 1, true, big)}, false);
    RTP_SetLimits(stSaved);
    EXPECT_EQ(std::vector<u32>{PLAYER_ERR_RTP_SEQ_GAP}, p.rets);
    EXPECT_EQ(std::vector<u32>{0}, o.rets);
    EXPECT_EQ(Sc(big), o.frame);
}

TEST(RtpProfileTest, FramesStopAtTheOlderProfilesCap) {
    // A unit that would carry the frame past 0x1FFFFF bytes is refused, the
    // frame under assembly kept inside its buffer.
    Runner older(&RTP_VEXTAL_PROFILE);
    older.m_stVideo.ulFrameLen = 0x1FFFFF - 8;
    older.m_stVideo.ulTimeStamp = 1;
    const Bytes unit = Filled(0x41, 8);
    const Outcome o = older.Run({Rtp(96, 1, 1, true, unit)}, false);
    EXPECT_EQ(std::vector<u32>{PLAYER_ERR_RTP_SEQ_GAP}, o.rets);
    EXPECT_EQ(0x1FFFFFu - 8, older.m_stVideo.ulFrameLen);
}

}  // namespace
