#include "player/core/module_rtp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "player/core/codec.h"
#include "player/core/net_test_support.h"
#include "player/base/player_os.h"

namespace {

using Bytes = std::vector<u8>;

using net_test::CountLog;

Bytes Rtp(u8 ucPt, u16 usSeq, u32 ulTs, bool bMarker, const Bytes &payload, u8 ucCsrc = 0,
          const Bytes &ext = {}) {
    Bytes b = {static_cast<u8>(0x80 | ucCsrc | (ext.empty() ? 0 : 0x10)),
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
    b.resize(b.size() + 4u * ucCsrc, 0xCC);
    b.insert(b.end(), ext.begin(), ext.end());
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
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

const Bytes kSps = {0x67, 0x42, 0x00, 0x1E, 0xAB};
const Bytes kPps = {0x68, 0xCE, 0x38, 0x80};
const Bytes kIdr = {0x65, 0x88, 0x84, 0x21, 0x0F};
const Bytes kSlice = {0x41, 0x9A, 0x02, 0x03};

class RtpTest : public ::testing::Test {
protected:
    void SetUp() override {
        net_test::StartLogCapture();
        std::memset(&m_stVideo, 0, sizeof(m_stVideo));
        std::memset(&m_stAudio, 0, sizeof(m_stAudio));
        m_video.assign(0x200000, 0);
        m_audio.assign(10240, 0);
        m_stVideo.pcFrameBuf = m_video.data();
        m_stVideo.ulFrameBufSize = static_cast<u32>(m_video.size());
        m_stAudio.pcFrameBuf = m_audio.data();
        m_stAudio.ulFrameBufSize = static_cast<u32>(m_audio.size());
        std::memset(m_aMap, 0, sizeof(m_aMap));
        std::memset(&m_stAudioInfo, 0, sizeof(m_stAudioInfo));
    }
    void TearDown() override { net_test::StopLogCapture(); }

    u32 Feed(const Bytes &pkt, const PLAYER_PAYLOAD_ENTRY_S *pstMap = nullptr) {
        return RTP_ProcessPacket(pkt.data(), static_cast<u32>(pkt.size()), pstMap, &m_stAudioInfo,
                                 &m_stVideo, &m_stAudio);
    }
    Bytes VideoFrame() const {
        return Bytes(m_video.begin(), m_video.begin() + m_stVideo.ulFrameLen);
    }
    Bytes AudioFrame() const {
        return Bytes(m_audio.begin(), m_audio.begin() + m_stAudio.ulFrameLen);
    }
    void UseH265Map(u8 ucPt) { m_aMap[0] = {ucPt, static_cast<i32>(CODEC_H265), 90000}; }

    RTP_STREAM_INFO_S m_stVideo;
    RTP_STREAM_INFO_S m_stAudio;
    Bytes m_video;
    Bytes m_audio;
    PLAYER_PAYLOAD_ENTRY_S m_aMap[2];
    TQPLAYER_AUDIO_INFO_S m_stAudioInfo;
};

TEST_F(RtpTest, PayloadTypesMapThroughTheMapThenTheDefaultTable) {
    struct Case {
        u8 pt;
        u32 codec;
    } cases[] = {{0, 0},
                 {8, 5},
                 {26, 4},
                 {50, 6},
                 {104, 2},
                 {120, 2},
                 {108, 8},
                 {121, 7},
                 {96, 3},
                 {5, PLAYER_ERR_UNKNOWN_STREAM},
                 {18, PLAYER_ERR_UNKNOWN_STREAM}};
    for (const auto &c : cases) {
        EXPECT_EQ(c.codec, RTP_PayloadToType(c.pt)) << int(c.pt);
    }
    UseH265Map(96);
    u32 ulCodec = 0;
    EXPECT_TRUE(RTP_LookupPayloadMap(96, m_aMap, &ulCodec));
    EXPECT_EQ(8u, ulCodec);
    EXPECT_FALSE(RTP_LookupPayloadMap(97, m_aMap, &ulCodec));
    m_aMap[0].ulClockRate = 0;  // first entry unused: the map is not consulted
    m_aMap[1] = {97, 8, 90000};
    EXPECT_FALSE(RTP_LookupPayloadMap(97, m_aMap, &ulCodec));
    EXPECT_EQ(1u, Feed(Rtp(5, 1, 0, true, {1, 2})));
}

TEST_F(RtpTest, SingleUnitsBuildAnnexBFramesAndParameterSetsNeverEndOne) {
    EXPECT_EQ(PLAYER_ERR_FRAME_INCOMPLETE, Feed(Rtp(96, 1, 90, true, kSps)));
    EXPECT_EQ(PLAYER_ERR_FRAME_INCOMPLETE, Feed(Rtp(96, 2, 90, true, kPps)));
    EXPECT_EQ(0u, Feed(Rtp(96, 3, 90, true, kIdr)));
    EXPECT_EQ(Cat({Sc(kSps), Sc(kPps), Sc(kIdr)}), VideoFrame());
    EXPECT_EQ(0u, m_stVideo.ulFrameType);
    EXPECT_EQ(3u, m_stVideo.ulPayloadKind);
    EXPECT_EQ(90u, m_stVideo.ulTimeStamp);
    m_stVideo.ulFrameLen = 0;
    EXPECT_EQ(0u, Feed(Rtp(96, 4, 180, true, kSlice)));
    EXPECT_EQ(1u, m_stVideo.ulFrameType);
}

TEST_F(RtpTest, SequenceWrapIsInOrderAndAVideoGapEmptiesTheFrame) {
    EXPECT_EQ(PLAYER_ERR_FRAME_INCOMPLETE, Feed(Rtp(96, 65535, 1, false, kSlice)));
    EXPECT_EQ(PLAYER_ERR_FRAME_INCOMPLETE, Feed(Rtp(96, 0, 1, false, kSlice)));
    EXPECT_EQ(PLAYER_ERR_FRAME_INCOMPLETE, Feed(Rtp(96, 1, 1, false, kSlice)));
    EXPECT_EQ(3 * Sc(kSlice).size(), m_stVideo.ulFrameLen);
    EXPECT_EQ(PLAYER_ERR_RTP_SEQ_GAP, Feed(Rtp(96, 3, 1, false, kSlice)));
    EXPECT_EQ(1u, CountLog("Cur Num:3, Pro Num:1"));
    EXPECT_EQ(0u, m_stVideo.ulFrameLen);
    EXPECT_EQ(0u, Feed(Rtp(96, 4, 1, true, kSlice)));
    EXPECT_EQ(Sc(kSlice), VideoFrame());
}

// Started afresh, a stream takes a jump in its numbers for where it begins
// anew: the next key frame comes whole, its parameter sets too, and the
// pictures after it follow. From that key frame on a jump is a loss again.
TEST_F(RtpTest, AfterAFreshStartAJumpBeginsAnewUpToTheNextKeyFrame) {
    EXPECT_EQ(PLAYER_ERR_FRAME_INCOMPLETE, Feed(Rtp(96, 1, 10, false, kSlice)));
    RTP_StartAfresh(&m_stVideo);
    EXPECT_EQ(PLAYER_ERR_FRAME_INCOMPLETE, Feed(Rtp(96, 2, 10, false, kSlice)));
    EXPECT_EQ(PLAYER_ERR_FRAME_INCOMPLETE, Feed(Rtp(96, 30, 20, false, kSps)));
    EXPECT_EQ(0u, CountLog("Cur Num:30, Pro Num:2"));
    EXPECT_EQ(PLAYER_ERR_FRAME_INCOMPLETE, Feed(Rtp(96, 31, 20, false, kPps)));
    EXPECT_EQ(0u, Feed(Rtp(96, 32, 20, true, kIdr)));
    EXPECT_EQ(Cat({Sc(kSps), Sc(kPps), Sc(kIdr)}), VideoFrame());
    EXPECT_EQ(0u, m_stVideo.ulFrameType);
    m_stVideo.ulFrameLen = 0;
    EXPECT_EQ(0u, Feed(Rtp(96, 33, 30, true, kSlice)));
    EXPECT_EQ(Sc(kSlice), VideoFrame());
    m_stVideo.ulFrameLen = 0;
    EXPECT_EQ(PLAYER_ERR_RTP_SEQ_GAP, Feed(Rtp(96, 40, 40, true, kSlice)));
    EXPECT_EQ(1u, CountLog("Cur Num:40, Pro Num:33"));
}

TEST_F(RtpTest, StapAIsSplitAndOnlyParameterSetsHoldTheFrameOpen) {
    // Parameter sets alone, marker set: the frame stays open.
    EXPECT_EQ(PLAYER_ERR_FRAME_INCOMPLETE,
              Feed(Rtp(96, 1, 9, true, Cat({{0x18}, Sized(kSps), Sized(kPps)}))));
    EXPECT_EQ(0u, Feed(Rtp(96, 2, 9, true, kIdr)));
    EXPECT_EQ(Cat({Sc(kSps), Sc(kPps), Sc(kIdr)}), VideoFrame());
    m_stVideo.ulFrameLen = 0;
    // Parameter sets with the picture in one aggregate end the frame.
    EXPECT_EQ(0u, Feed(Rtp(96, 3, 10, true, Cat({{0x18}, Sized(kSps), Sized(kPps), Sized(kIdr)}))));
    EXPECT_EQ(Cat({Sc(kSps), Sc(kPps), Sc(kIdr)}), VideoFrame());
    EXPECT_EQ(0u, m_stVideo.ulFrameType);
    m_stVideo.ulFrameLen = 0;
    // An aggregate that ends an ordinary picture does not make it a key frame.
    const Bytes sei = {0x06, 0x05, 0x01, 0x80};
    EXPECT_EQ(0u, Feed(Rtp(96, 4, 11, true, Cat({{0x18}, Sized(sei), Sized(kSlice)}))));
    EXPECT_EQ(Cat({Sc(sei), Sc(kSlice)}), VideoFrame());
    EXPECT_EQ(1u, m_stVideo.ulFrameType);
    m_stVideo.ulFrameLen = 0;
    // A size that runs past the packet.
    EXPECT_EQ(1u, Feed(Rtp(96, 5, 12, true, {0x18, 0x00, 0x09, 0x41, 0x01})));
    EXPECT_EQ(1u, CountLog("RTP_SpellFrameH264 Failed, STAP_A Packet Len No Enough"));
}

TEST_F(RtpTest, FillerUnitsArePassedOverAndKeepTheFrame) {
    const Bytes filler = {0x0C, 0xFF, 0xFF, 0x80};
    EXPECT_EQ(PLAYER_ERR_FRAME_INCOMPLETE, Feed(Rtp(96, 1, 5, false, kSlice)));
    EXPECT_EQ(PLAYER_ERR_FRAME_INCOMPLETE, Feed(Rtp(96, 2, 5, false, filler)));
    EXPECT_EQ(Sc(kSlice), VideoFrame());
    EXPECT_EQ(0u, Feed(Rtp(96, 3, 5, true, filler)));  // its marker still ends the frame
    EXPECT_EQ(Sc(kSlice), VideoFrame());
    m_stVideo.ulFrameLen = 0;
    EXPECT_EQ(0u, Feed(Rtp(96, 4, 6, true, Cat({{0x18}, Sized(filler), Sized(kSlice)}))));
    EXPECT_EQ(Sc(kSlice), VideoFrame());
}

TEST_F(RtpTest, FuAReassemblesAndALostStartDropsFragments) {
    const Bytes body = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    EXPECT_EQ(PLAYER_ERR_FRAME_INCOMPLETE,
              Feed(Rtp(96, 1, 7, false, {0x7C, 0x85, body[0], body[1]})));
    EXPECT_EQ(PLAYER_ERR_FRAME_INCOMPLETE,
              Feed(Rtp(96, 2, 7, false, {0x7C, 0x05, body[2], body[3]})));
    EXPECT_EQ(0u, Feed(Rtp(96, 3, 7, true, {0x7C, 0x45, body[4], body[5]})));
    EXPECT_EQ(Cat({{0, 0, 0, 1, 0x65}, body}), VideoFrame());
    EXPECT_EQ(0u, m_stVideo.ulFrameType);
    m_stVideo.ulFrameLen = 0;
    for (u16 i = 0; i < 21; ++i) {
        EXPECT_EQ(PLAYER_ERR_RTP_SEQ_GAP, Feed(Rtp(96, 4 + i, 8, false, {0x5C, 0x01, 0x99})));
    }
    EXPECT_EQ(1u, CountLog("PACKET LOSE Data, Count[1]."));
    EXPECT_EQ(1u, CountLog("PACKET LOSE Data, Count[21]."));
    EXPECT_EQ(0u, CountLog("PACKET LOSE Data, Count[2]."));
}

// A picture of two fragmented slices: the first slice's fragment end leaves
// the picture open, the marker on the second ends it.
TEST_F(RtpTest, FragmentEndsASliceTheMarkerEndsThePicture) {
    UseH265Map(97);
    struct Case {
        u8 pt;
        Bytes first;  // start and end fragment of each slice, in turn
        Bytes second;
        Bytes third;
        Bytes fourth;
        Bytes picture;
    } cases[] = {
        {96,
         {0x7C, 0x85, 0x11},
         {0x7C, 0x45, 0x12},
         {0x7C, 0x85, 0x21},
         {0x7C, 0x45, 0x22},
         {0, 0, 0, 1, 0x65, 0x11, 0x12, 0, 0, 0, 1, 0x65, 0x21, 0x22}},
        {97,
         {0x62, 0x01, 0x93, 0x11},
         {0x62, 0x01, 0x53, 0x12},
         {0x62, 0x01, 0x93, 0x21},
         {0x62, 0x01, 0x53, 0x22},
         {0, 0, 0, 1, 0x26, 0x01, 0x11, 0x12, 0, 0, 0, 1, 0x26, 0x01, 0x21, 0x22}},
    };
    u16 usSeq = 1;
    for (const Case &c : cases) {
        m_stVideo.ulFrameLen = 0;
        EXPECT_EQ(PLAYER_ERR_FRAME_INCOMPLETE, Feed(Rtp(c.pt, usSeq++, 9, false, c.first), m_aMap));
        EXPECT_EQ(PLAYER_ERR_FRAME_INCOMPLETE,
                  Feed(Rtp(c.pt, usSeq++, 9, false, c.second), m_aMap));
        EXPECT_EQ(PLAYER_ERR_FRAME_INCOMPLETE, Feed(Rtp(c.pt, usSeq++, 9, false, c.third), m_aMap));
        EXPECT_EQ(0u, Feed(Rtp(c.pt, usSeq++, 9, true, c.fourth), m_aMap));
        EXPECT_EQ(c.picture, VideoFrame());
        EXPECT_EQ(0u, m_stVideo.ulFrameType);
    }
}

// Pictures of several slices, some cut into fragments. Without markers a
// new timestamp ends the picture before it; with them nothing changes. A
// timestamp that changes inside a fragmented unit leaves the broken unit out.
TEST_F(RtpTest, ANewTimestampEndsAPictureTheMarkerDidNotEnd) {
    UseH265Map(97);
    // Payloads of one NAL unit: whole, or as start, middle and end fragment.
    auto packetize = [](const Bytes &nal, bool bH265, bool bFragment) {
        if (!bFragment) {
            return std::vector<Bytes>{nal};
        }
        const size_t ulHead = bH265 ? 2 : 1;
        const u8 ucType = bH265 ? static_cast<u8>((nal[0] >> 1) & 0x3F) : (nal[0] & 0x1F);
        const Bytes indicator = bH265 ? Bytes{static_cast<u8>((nal[0] & 0x81) | (49 << 1)), nal[1]}
                                      : Bytes{static_cast<u8>((nal[0] & 0xE0) | 28)};
        std::vector<Bytes> out;
        const size_t ulBody = nal.size() - ulHead;
        for (size_t i = 0; i < 3; ++i) {
            const u8 ucBits = i == 0 ? 0x80 : (i == 2 ? 0x40 : 0x00);
            Bytes p = Cat({indicator, {static_cast<u8>(ucBits | ucType)}});
            p.insert(p.end(), nal.begin() + ulHead + i * ulBody / 3,
                     nal.begin() + ulHead + (i + 1) * ulBody / 3);
            out.push_back(p);
        }
        return out;
    };
    struct Case {
        const char *name;
        bool h265;
        bool marker;
        bool cut;  // the second picture's timestamp ends inside its fragmented slice
    } cases[] = {
        {"h264", false, false, false},    {"h264 marker", false, true, false},
        {"h265", true, false, false},     {"h265 marker", true, true, false},
        {"h264 cut", false, false, true}, {"h265 cut marker", true, true, true},
    };
    u16 usSeq = 100;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const u8 ucPt = c.h265 ? 97 : 96;
        struct Picture {
            u32 ts;
            Bytes annexB;
            u32 type;
        };
        std::vector<Picture> want;
        std::vector<Picture> got;
        auto take = [&](u32 ulRet) {
            if (ulRet == 0) {
                got.push_back({m_stVideo.ulTimeStamp, VideoFrame(), m_stVideo.ulFrameType});
                m_stVideo.ulFrameLen = 0;
            }
        };
        for (u32 p = 0; p < 3; ++p) {
            const u32 ulTs = 3000 * (p + 1) + (c.h265 ? 7 : 0);
            Picture pic{ulTs, {}, p == 0 ? 0u : 1u};
            // A whole slice, a fragmented one, another whole one.
            std::vector<Bytes> packets;
            for (u8 s = 0; s < 3; ++s) {
                const u8 ucKey = p == 0 ? 1 : 0;
                Bytes nal = c.h265 ? Bytes{static_cast<u8>(ucKey ? 0x26 : 0x02), 0x01}
                                   : Bytes{static_cast<u8>(ucKey ? 0x65 : 0x41)};
                for (u8 b = 0; b < 9; ++b) {
                    nal.push_back(static_cast<u8>(0x10 * (p + 1) + 3 * s + b));
                }
                const bool bCut = c.cut && p == 1 && s == 1;
                auto parts = packetize(nal, c.h265, s == 1);
                if (bCut) {
                    parts.resize(2);  // start and middle only; the rest never comes
                }
                packets.insert(packets.end(), parts.begin(), parts.end());
                if (bCut) {
                    break;
                }
                pic.annexB = Cat({pic.annexB, Sc(nal)});
            }
            want.push_back(pic);
            for (size_t i = 0; i < packets.size(); ++i) {
                const bool bMarker = c.marker && i + 1 == packets.size() && !(c.cut && p == 1);
                take(Feed(Rtp(ucPt, usSeq++, ulTs, bMarker, packets[i]), m_aMap));
            }
        }
        // The next picture's first packet ends the last one when no marker did.
        const Bytes next = c.h265 ? Bytes{0x02, 0x01, 0x77} : Bytes{0x41, 0x77};
        take(Feed(Rtp(ucPt, usSeq++, 99000, false, next), m_aMap));
        ASSERT_EQ(want.size(), got.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(want[i].ts, got[i].ts) << i;
            EXPECT_EQ(want[i].annexB, got[i].annexB) << i;
            EXPECT_EQ(want[i].type, got[i].type) << i;
        }
        // The packet that ended the last picture starts the next one.
        take(Feed(Rtp(ucPt, usSeq++, 99000, true, next), m_aMap));
        ASSERT_EQ(want.size() + 1, got.size());
        EXPECT_EQ(Cat({Sc(next), Sc(next)}), got.back().annexB);
        EXPECT_EQ(99000u, got.back().ts);
    }
}

TEST_F(RtpTest, H265UnitsAggregatesAndFragments) {
    UseH265Map(96);
    const Bytes vps = {0x40, 0x01, 0x0C, 0x01};
    const Bytes sps = {0x42, 0x01, 0x01, 0x02};
    const Bytes pps = {0x44, 0x01, 0xC1, 0x72};
    const Bytes idr = {0x26, 0x01, 0xAF, 0x01, 0x02};
    // AP carrying only parameter sets does not end the frame.
    EXPECT_EQ(
        PLAYER_ERR_FRAME_INCOMPLETE,
        Feed(Rtp(96, 1, 3, true, Cat({{0x60, 0x01}, Sized(vps), Sized(sps), Sized(pps)})), m_aMap));
    // FU of an IDR (type 19): header rebuilt from the FU type.
    EXPECT_EQ(PLAYER_ERR_FRAME_INCOMPLETE,
              Feed(Rtp(96, 2, 3, false, {0x62, 0x01, 0x93, 0xAF, 0x01}), m_aMap));
    EXPECT_EQ(0u, Feed(Rtp(96, 3, 3, true, {0x62, 0x01, 0x53, 0x02}), m_aMap));
    EXPECT_EQ(Cat({Sc(vps), Sc(sps), Sc(pps), Sc(idr)}), VideoFrame());
    EXPECT_EQ(0u, m_stVideo.ulFrameType);
    EXPECT_EQ(8u, m_stVideo.ulPayloadKind);
    m_stVideo.ulFrameLen = 0;
    const Bytes trail = {0x02, 0x01, 0xD0, 0x11};
    EXPECT_EQ(0u, Feed(Rtp(96, 4, 4, true, trail), m_aMap));
    EXPECT_EQ(Sc(trail), VideoFrame());
    EXPECT_EQ(1u, m_stVideo.ulFrameType);
    m_stVideo.ulFrameLen = 0;
    // An AP with a picture ends the frame; filler (38) inside is left out.
    const Bytes filler = {0x4C, 0x01, 0xFF};
    EXPECT_EQ(0u,
              Feed(Rtp(96, 5, 5, true, Cat({{0x60, 0x01}, Sized(filler), Sized(trail)})), m_aMap));
    EXPECT_EQ(Sc(trail), VideoFrame());
}

TEST_F(RtpTest, EveryTruncationOfAPacketIsReadWithinItsBounds) {
    UseH265Map(97);
    m_aMap[1] = {96, static_cast<i32>(CODEC_H264), 90000};
    const Bytes ext = {0xAB, 0xAC, 0x00, 0x03, 0, 0, 0, 5, 0, 0, 0, 0, 0x10, 0, 0, 0};
    const std::vector<Bytes> packets = {
        Rtp(96, 1, 1, true, {0x7C, 0x85, 1, 2, 3}, 2, ext),
        Rtp(96, 1, 1, true, Cat({{0x18}, Sized(kSps), Sized(kIdr)})),
        Rtp(97, 1, 1, true, {0x62, 0x01, 0x93, 1, 2}),
        Rtp(97, 1, 1, true, Cat({{0x60, 0x01}, Sized({0x40, 0x01, 0x0C})})),
        Rtp(26, 1, 1, true,
            Cat({{0, 0, 0, 0, 65, 255, 40, 30, 0, 16, 0xFF, 0xFF, 0, 0, 0, 128},
                 Bytes(128, 1),
                 {0xAA, 0xBB}})),
        Rtp(104, 1, 1, true, {0x00, 0x10, 0x00, 0x08, 0x21, 0x22}),
        Rtp(50, 1, 1, true, Cat({{0x15, 0x01, 0x94}, Bytes(404, 7)})),
    };
    for (const Bytes &full : packets) {
        for (size_t n = 0; n <= full.size(); ++n) {
            SetUp();
            UseH265Map(97);
            m_aMap[1] = {96, static_cast<i32>(CODEC_H264), 90000};
            // An exact-size copy so that any read past the end is caught.
            std::vector<u8> *pcut = new std::vector<u8>(full.begin(), full.begin() + n);
            const u8 *pData = pcut->empty() ? reinterpret_cast<const u8 *>("") : pcut->data();
            RTP_ProcessPacket(pData, static_cast<u32>(n), m_aMap, &m_stAudioInfo, &m_stVideo,
                              &m_stAudio);
            delete pcut;
        }
    }
    // The last full packet above was the codec-6 private record.
    EXPECT_EQ(0x0707u, m_stAudio.stPrivInfo.ausValue[0]);
}

TEST_F(RtpTest, LongHeadersAreMeasuredNotWrapped) {
    // 15 CSRCs plus a 60-word extension put the payload past byte 255.
    Bytes ext = {0x10, 0x00, 0x00, 60};
    ext.resize(4 + 240, 0);
    const Bytes pkt = Rtp(96, 1, 1, true, kSlice, 15, ext);
    ASSERT_GT(pkt.size(), 300u);
    EXPECT_EQ(0u, Feed(pkt));
    EXPECT_EQ(Sc(kSlice), VideoFrame());
}

TEST_F(RtpTest, HeaderExtensionCarriesPlayTimeAndEnd) {
    const Bytes ext = {0xAB, 0xAC, 0x00, 0x03, 0, 0, 0x01, 0x2C, 0, 0, 0, 0, 0x10, 0, 0, 0};
    EXPECT_EQ(0u, Feed(Rtp(96, 1, 1, true, kSlice, 0, ext)));
    EXPECT_EQ(300u, m_stVideo.ulPlayTime);
    EXPECT_EQ(1u, m_stVideo.bPlayEnd);
}

TEST_F(RtpTest, PaddingIsRemoved) {
    Bytes pkt = Rtp(96, 1, 1, true, Cat({kSlice, {0, 0, 3}}));
    pkt[0] |= 0x20;
    EXPECT_EQ(0u, Feed(pkt));
    EXPECT_EQ(Sc(kSlice), VideoFrame());
}

TEST_F(RtpTest, JpegHeaderIsRebuiltFromQPlusOne) {
    const Bytes scan = {0x12, 0x34, 0x56};
    EXPECT_EQ(0u, Feed(Rtp(26, 1, 1, true, Cat({{0, 0, 0, 0, 1, 50, 80, 60}, scan}))));
    const Bytes f = VideoFrame();
    ASSERT_GT(f.size(), 200u);
    EXPECT_EQ(0xFF, f[0]);
    EXPECT_EQ(0xD8, f[1]);
    EXPECT_EQ(0, std::memcmp(f.data() + 6, "JFIF", 4));
    u8 aucLuma[64];
    u8 aucChroma[64];
    MakeTables(51, aucLuma, aucChroma);
    EXPECT_EQ(16, aucLuma[0]);     // (16 * 98 + 50) / 100
    EXPECT_EQ(97, aucChroma[63]);  // (99 * 98 + 50) / 100
    EXPECT_EQ(0, std::memcmp(f.data() + 20 + 5, aucLuma, 64));
    EXPECT_EQ(0, std::memcmp(f.data() + 20 + 69 + 5, aucChroma, 64));
    const u8 *sof = f.data() + 20 + 138;
    const Bytes want = {0xFF, 0xC0, 0, 17, 8,    0x01, 0xE0, 0x02, 0x80, 3,
                        1,    0x22, 0, 2,  0x11, 1,    3,    0x11, 1};
    EXPECT_EQ(want, Bytes(sof, sof + want.size()));
    EXPECT_EQ(scan, Bytes(f.end() - 3, f.end()));
    EXPECT_EQ(0xDA, f[f.size() - 3 - 13]);
    EXPECT_EQ(0u, m_stVideo.ulFrameType);
}

TEST_F(RtpTest, JpegInBandTablesAreUsedForEveryHighQ) {
    Bytes tables(128);
    for (size_t i = 0; i < 128; ++i) {
        tables[i] = static_cast<u8>(i + 1);
    }
    const Bytes scan = {0xAB};
    u16 usSeq = 1;
    for (u8 q : {u8{128}, u8{255}}) {
        m_stVideo.ulFrameLen = 0;
        EXPECT_EQ(0u, Feed(Rtp(26, usSeq++, 1, true,
                               Cat({{0, 0, 0, 0, 0, q, 40, 30, 0, 0, 0, 128}, tables, scan}))));
        const Bytes f = VideoFrame();
        ASSERT_GT(f.size(), 300u);
        EXPECT_EQ(0, std::memcmp(f.data() + 25, tables.data(), 64));
        EXPECT_EQ(0, std::memcmp(f.data() + 25 + 69, tables.data() + 64, 64));
        EXPECT_EQ(0x21, f[20 + 138 + 11]);
        EXPECT_EQ(scan, Bytes(f.end() - 1, f.end()));
    }
    // A frame that refers to the tables sent before.
    m_stVideo.ulFrameLen = 0;
    EXPECT_EQ(0u, Feed(Rtp(26, usSeq, 2, true, {0, 0, 0, 0, 0, 200, 40, 30, 0, 0, 0, 0, 0xCD})));
    EXPECT_EQ(0, std::memcmp(VideoFrame().data() + 25, tables.data(), 64));
}

TEST_F(RtpTest, JpegSingleTableServesBothAndOrphanFragmentsAreDropped) {
    Bytes table(64, 9);
    EXPECT_EQ(0u, Feed(Rtp(26, 1, 1, true,
                           Cat({{0, 0, 0, 0, 1, 255, 40, 30, 0, 0, 0, 64}, table, {0xAB}}))));
    const Bytes f = VideoFrame();
    ASSERT_GT(f.size(), 300u);
    EXPECT_EQ(0, std::memcmp(f.data() + 25, table.data(), 64));
    EXPECT_EQ(0, std::memcmp(f.data() + 25 + 69, table.data(), 64));
    m_stVideo.ulFrameLen = 0;
    // The first packet of the next picture is lost: its other fragments make nothing.
    EXPECT_EQ(PLAYER_ERR_RTP_SEQ_GAP,
              Feed(Rtp(26, 3, 2, false, {0, 0, 0x04, 0, 1, 255, 40, 30, 0xCD})));
    EXPECT_EQ(PLAYER_ERR_RTP_SEQ_GAP,
              Feed(Rtp(26, 4, 2, true, {0, 0, 0x08, 0, 1, 255, 40, 30, 0xCD})));
    EXPECT_EQ(0u, m_stVideo.ulFrameLen);
}

TEST_F(RtpTest, EveryH265RandomAccessPictureIsAKeyFrame) {
    UseH265Map(96);
    u16 usSeq = 1;
    for (u8 ucType : {u8{16}, u8{19}, u8{20}, u8{21}, u8{1}, u8{0}}) {
        m_stVideo.ulFrameLen = 0;
        EXPECT_EQ(0u, Feed(Rtp(96, usSeq, usSeq, true, {static_cast<u8>(ucType << 1), 0x01, 0xAF}),
                           m_aMap));
        EXPECT_EQ(ucType >= 16 ? 0u : 1u, m_stVideo.ulFrameType) << int(ucType);
        ++usSeq;
    }
}

TEST_F(RtpTest, AudioPacketsAreWholeFrames) {
    const Bytes pcm = {1, 2, 3, 4, 5};
    EXPECT_EQ(0u, Feed(Rtp(0, 1, 160, false, pcm)));
    EXPECT_EQ(pcm, AudioFrame());
    EXPECT_EQ(5u, m_stAudio.ulFrameType);
    EXPECT_EQ(0u, m_stAudio.ulPayloadKind);
    EXPECT_EQ(0u, Feed(Rtp(8, 1, 320, false, pcm)));
    EXPECT_EQ(pcm, AudioFrame());
    EXPECT_EQ(5u, m_stAudio.ulPayloadKind);
    // An audio packet does not disturb a half-built video frame.
    EXPECT_EQ(PLAYER_ERR_FRAME_INCOMPLETE, Feed(Rtp(96, 1, 1, false, kSlice)));
    EXPECT_EQ(0u, Feed(Rtp(0, 2, 480, false, pcm)));
    EXPECT_EQ(Sc(kSlice), VideoFrame());
    // Too long for the audio buffer.
    EXPECT_EQ(PLAYER_ERR_PARAM, Feed(Rtp(0, 3, 640, false, Bytes(10240, 1))));
}

TEST_F(RtpTest, AacWithAuHeaderGetsAnAdtsHeader) {
    m_stAudioInfo = {2, 11, 1, 0};  // AAC LC, 8000 Hz, mono
    const Bytes aac = {0x21, 0x10, 0x05};
    EXPECT_EQ(0u, Feed(Rtp(104, 1, 1, true, Cat({{0x00, 0x10, 0x00, 0x18}, aac}))));
    const u32 ulL = 7 + 3;
    const Bytes adts = {0xFF,
                        0xF9,
                        static_cast<u8>((1 << 6) | (11 << 2)),
                        static_cast<u8>((1 << 6) | (ulL >> 11)),
                        static_cast<u8>(ulL >> 3),
                        static_cast<u8>(((ulL & 7) << 5) | 0x1F),
                        0xFC};
    EXPECT_EQ(Cat({adts, aac}), AudioFrame());
    EXPECT_EQ(2u, m_stAudio.ulPayloadKind);
    // ADTS frames in band refresh the port's audio settings.
    const Bytes inband = {0xFF, 0xF1, 0x50, 0x80, 0x02, 0x1F, 0xFC, 0x21};
    EXPECT_EQ(0u, Feed(Rtp(120, 2, 2, true, inband)));
    EXPECT_EQ(inband, AudioFrame());
    EXPECT_EQ(2u, m_stAudioInfo.ucObjectType);
    EXPECT_EQ(4u, m_stAudioInfo.ucSampleRateIndex);
    EXPECT_EQ(2u, m_stAudioInfo.ucChannels);
}

// AAC on a dynamic payload number (MPEG4-GENERIC, AAC-hbr): every access
// unit behind the AU headers becomes an ADTS frame; a payload whose lengths
// do not add up is refused whole.
TEST_F(RtpTest, Rfc3640AccessUnitsOnADynamicPayloadType) {
    m_stAudioInfo = {2, 8, 2, 0};  // AAC LC, 16000 Hz, stereo
    m_aMap[0] = {96, static_cast<i32>(CODEC_H264), 90000};
    m_aMap[1] = {97, static_cast<i32>(CODEC_AAC), 16000};
    auto adts = [](size_t au) {
        const u32 l = static_cast<u32>(7 + au);
        return Bytes{0xFF,
                     0xF9,
                     static_cast<u8>((1 << 6) | (8 << 2)),
                     static_cast<u8>((2 << 6) | (l >> 11)),
                     static_cast<u8>(l >> 3),
                     static_cast<u8>(((l & 7) << 5) | 0x1F),
                     0xFC};
    };
    const Bytes au1 = {0x21, 0x1A, 0x03}, au2 = {0x21, 0x1B, 0x04, 0x05};
    // One access unit, then two in one packet (headers 16 bits each).
    EXPECT_EQ(0u, Feed(Rtp(97, 1, 1024, true, Cat({{0x00, 0x10, 0x00, 0x18}, au1})), m_aMap));
    EXPECT_EQ(Cat({adts(3), au1}), AudioFrame());
    EXPECT_EQ(static_cast<u32>(CODEC_AAC), m_stAudio.ulPayloadKind);
    EXPECT_EQ(0u,
              Feed(Rtp(97, 2, 2048, true, Cat({{0x00, 0x20, 0x00, 0x18, 0x00, 0x20}, au1, au2})),
                   m_aMap));
    EXPECT_EQ(Cat({adts(3), au1, adts(4), au2}), AudioFrame());
    // ADTS frames under a dynamic number pass as they are.
    const Bytes inband = {0xFF, 0xF1, 0x50, 0x80, 0x01, 0x1F, 0xFC, 0x21};
    EXPECT_EQ(0u, Feed(Rtp(97, 3, 3072, true, inband), m_aMap));
    EXPECT_EQ(inband, AudioFrame());
    const Bytes refused[] = {
        {0x00},                                                  // no AU-headers-length
        {0x00, 0x00, 0x21},                                      // no header
        {0x00, 0x0D, 0x00, 0x18, 0x21, 0x1A, 0x03},              // not 16-bit headers
        {0x00, 0x30, 0x00, 0x18, 0x21},                          // headers past the packet
        {0x00, 0x10, 0x00, 0x20, 0x21, 0x1A, 0x03},              // unit past the packet
        {0x00, 0x20, 0x00, 0x18, 0xFF, 0xF8, 0x21, 0x1A, 0x03},  // second unit past it
    };
    u16 seq = 4;
    for (const Bytes &payload : refused) {
        SCOPED_TRACE(::testing::PrintToString(payload));
        EXPECT_EQ(PLAYER_ERR_PARAM, Feed(Rtp(97, seq, seq * 1024u, true, payload), m_aMap));
        ++seq;
    }
}

// AAC as LATM (MP4A-LATM, its StreamMuxConfig in the SDP): every audio
// mux element, a length of bytes of 255 summed and the unit, becomes an
// ADTS frame; a payload whose lengths run past the packet is refused whole.
TEST_F(RtpTest, LatmElementsBecomeAdtsFrames) {
    m_stAudioInfo = {2, 8, 1, 0};  // AAC LC, 16000 Hz, mono
    m_aMap[0] = {96, static_cast<i32>(CODEC_H264), 90000};
    m_aMap[1] = {97, static_cast<i32>(RTP_CODEC_AAC_LATM), 16000};
    auto adts = [](size_t au) {
        const u32 l = static_cast<u32>(7 + au);
        return Bytes{0xFF,
                     0xF9,
                     static_cast<u8>((1 << 6) | (8 << 2)),
                     static_cast<u8>((1 << 6) | (l >> 11)),
                     static_cast<u8>(l >> 3),
                     static_cast<u8>(((l & 7) << 5) | 0x1F),
                     0xFC};
    };
    const Bytes au1 = {0x21, 0x1A, 0x03}, au2 = {0x21, 0x1B, 0x04, 0x05};
    const Bytes big(300, 0x5A);
    EXPECT_EQ(0u, Feed(Rtp(97, 1, 1024, true, Cat({{0x03}, au1})), m_aMap));
    EXPECT_EQ(Cat({adts(3), au1}), AudioFrame());
    EXPECT_EQ(static_cast<u32>(CODEC_AAC), m_stAudio.ulPayloadKind);
    EXPECT_EQ(0u, Feed(Rtp(97, 2, 2048, true, Cat({{0x03}, au1, {0x04}, au2})), m_aMap));
    EXPECT_EQ(Cat({adts(3), au1, adts(4), au2}), AudioFrame());
    // 300 bytes: 255 + 45.
    EXPECT_EQ(0u, Feed(Rtp(97, 3, 3072, true, Cat({{0xFF, 0x2D}, big})), m_aMap));
    EXPECT_EQ(Cat({adts(300), big}), AudioFrame());
    const Bytes refused[] = {
        {0xFF},                          // length info past the packet
        {0x00, 0x21},                    // an empty unit
        {0x04, 0x21, 0x1A, 0x03},        // unit past the packet
        {0x03, 0x21, 0x1A, 0x03, 0x02},  // second unit past it
        {0xFF, 0xFF, 0xFF},              // lengths of 255 only
    };
    u16 seq = 4;
    for (const Bytes &payload : refused) {
        SCOPED_TRACE(::testing::PrintToString(payload));
        EXPECT_EQ(PLAYER_ERR_PARAM, Feed(Rtp(97, seq, seq * 1024u, true, payload), m_aMap));
        ++seq;
    }
}

// Bits written most significant first, as LATM's fields are.
struct LatmBitWriter {
    Bytes out;
    size_t bits = 0;
    LatmBitWriter &Put(u32 value, u32 count) {
        for (u32 i = count; i-- > 0; ++bits) {
            if (bits % 8 == 0) out.push_back(0);
            out.back() = static_cast<u8>(out.back() | (((value >> i) & 1u) << (7 - bits % 8)));
        }
        return *this;
    }
    LatmBitWriter &Put(const Bytes &bytes) {
        for (u8 b : bytes) Put(b, 8);
        return *this;
    }
    // A StreamMuxConfig of version 0: one program of one layer, AAC of
    // `object` at rate index `rate` with `channels`, units behind lengths.
    LatmBitWriter &Config(u32 object, u32 rate, u32 channels) {
        Put(0, 1).Put(1, 1).Put(0, 6).Put(0, 4).Put(0, 3);       // version, framing, subframes, ...
        Put(object, 5).Put(rate, 4).Put(channels, 4).Put(0, 3);  // AudioSpecificConfig
        return Put(0, 3).Put(0xFF, 8).Put(0, 1).Put(0, 1);  // length type 0, no other data or CRC
    }
    Bytes Aligned() const { return out; }  // the last byte padded with zeros
};

// ADTS header of a unit of `au` bytes: AAC of `object`, rate index, channels.
Bytes LatmAdts(size_t au, u8 object, u8 rate, u8 channels) {
    const u32 l = static_cast<u32>(7 + au);
    return Bytes{0xFF,
                 0xF9,
                 static_cast<u8>(((object - 1) << 6) | (rate << 2) | ((channels >> 2) & 1)),
                 static_cast<u8>((channels << 6) | (l >> 11)),
                 static_cast<u8>(l >> 3),
                 static_cast<u8>(((l & 7) << 5) | 0x1F),
                 0xFC};
}

// LATM elements cut across packets are gathered up to the packet that
// carries the marker; a gap in the sequence, or the marker inside an
// element, drops what was gathered.
TEST_F(RtpTest, LatmElementsCutAcrossPacketsAreGathered) {
    m_stAudioInfo = {2, 8, 1, 0};  // AAC LC, 16000 Hz, mono, from the SDP
    m_aMap[0] = {96, static_cast<i32>(CODEC_H264), 90000};
    m_aMap[1] = {97, static_cast<i32>(RTP_CODEC_AAC_LATM), 16000};
    const Bytes big(600, 0x5A);  // 255 + 255 + 90
    const Bytes element = Cat({{0xFF, 0xFF, 0x5A}, big});
    const Bytes head(element.begin(), element.begin() + 2);
    const Bytes middle(element.begin() + 2, element.begin() + 300);
    const Bytes tail(element.begin() + 300, element.end());
    EXPECT_EQ(PLAYER_ERR_FRAME_INCOMPLETE, Feed(Rtp(97, 1, 1024, false, head), m_aMap));
    EXPECT_EQ(PLAYER_ERR_FRAME_INCOMPLETE, Feed(Rtp(97, 2, 1024, false, middle), m_aMap));
    EXPECT_EQ(0u, Feed(Rtp(97, 3, 1024, true, tail), m_aMap));
    EXPECT_EQ(Cat({LatmAdts(600, 2, 8, 1), big}), AudioFrame());
    // The middle lost: what came before it goes, the tail alone is no element.
    EXPECT_EQ(PLAYER_ERR_FRAME_INCOMPLETE, Feed(Rtp(97, 4, 2048, false, head), m_aMap));
    EXPECT_NE(0u, Feed(Rtp(97, 6, 2048, true, tail), m_aMap));
    // The marker inside an element: refused, and the next element is whole.
    EXPECT_EQ(PLAYER_ERR_PARAM, Feed(Rtp(97, 7, 3072, true, Cat({head, middle})), m_aMap));
    EXPECT_EQ(0u, Feed(Rtp(97, 8, 4096, true, element), m_aMap));
    EXPECT_EQ(Cat({LatmAdts(600, 2, 8, 1), big}), AudioFrame());
}

// LATM whose StreamMuxConfig comes in band (cpresent=1): an element opens
// with the bit that says whether a config follows, its units take the
// settings of the config last sent, which the port's audio settings take
// too; none is read before a config has come, nor after one it cannot take.
TEST_F(RtpTest, LatmConfigsInBandSetTheFramesSettings) {
    m_stAudioInfo = {0, 0, 0, 0};  // the SDP gave none
    m_aMap[0] = {96, static_cast<i32>(CODEC_H264), 90000};
    m_aMap[1] = {97, static_cast<i32>(RTP_CODEC_AAC_LATM_INBAND), 16000};
    const Bytes au1 = {0x21, 0x1A, 0x03}, au2 = {0x21, 0x1B, 0x04, 0x05};
    // Before any config: nothing can be read.
    EXPECT_EQ(PLAYER_ERR_PARAM,
              Feed(Rtp(97, 1, 512, true, LatmBitWriter().Put(1, 1).Put(3, 8).Put(au1).Aligned()),
                   m_aMap));
    // A config (AAC LC, 16000 Hz, mono), then an element that keeps it, in
    // one packet; the units lie across bytes.
    const Bytes first = Cat({LatmBitWriter().Put(0, 1).Config(2, 8, 1).Put(3, 8).Put(au1).Aligned(),
                             LatmBitWriter().Put(1, 1).Put(4, 8).Put(au2).Aligned()});
    EXPECT_EQ(0u, Feed(Rtp(97, 2, 1024, true, first), m_aMap));
    EXPECT_EQ(Cat({LatmAdts(3, 2, 8, 1), au1, LatmAdts(4, 2, 8, 1), au2}), AudioFrame());
    EXPECT_EQ(2u, m_stAudioInfo.ucObjectType);
    EXPECT_EQ(8u, m_stAudioInfo.ucSampleRateIndex);
    EXPECT_EQ(1u, m_stAudioInfo.ucChannels);
    // Another config (44100 Hz, stereo), its element cut in two packets.
    const Bytes second = LatmBitWriter().Put(0, 1).Config(2, 4, 2).Put(4, 8).Put(au2).Aligned();
    const Bytes cutAt3(second.begin(), second.begin() + 3), rest(second.begin() + 3, second.end());
    EXPECT_EQ(PLAYER_ERR_FRAME_INCOMPLETE, Feed(Rtp(97, 3, 2048, false, cutAt3), m_aMap));
    EXPECT_EQ(0u, Feed(Rtp(97, 4, 2048, true, rest), m_aMap));
    EXPECT_EQ(Cat({LatmAdts(4, 2, 4, 2), au2}), AudioFrame());
    EXPECT_EQ(4u, m_stAudioInfo.ucSampleRateIndex);
    EXPECT_EQ(2u, m_stAudioInfo.ucChannels);
    // A config of another layout (two programs) or an object ADTS cannot
    // name is refused.
    LatmBitWriter twoPrograms;
    twoPrograms.Put(0, 1).Put(0, 1).Put(1, 1).Put(0, 6).Put(1, 4).Put(0, 3).Put(2, 5);
    LatmBitWriter objectFive;
    objectFive.Put(0, 1).Config(5, 8, 1).Put(3, 8).Put(au1);
    u16 seq = 5;
    for (const Bytes &payload : {twoPrograms.Aligned(), objectFive.Aligned()}) {
        SCOPED_TRACE(::testing::PrintToString(payload));
        EXPECT_EQ(PLAYER_ERR_PARAM, Feed(Rtp(97, seq, seq * 1024u, true, payload), m_aMap));
        ++seq;
    }
}

// L16: big-endian samples become a PCM frame in host order behind a header
// naming the channels and the map's rate; a payload of no whole sample
// frame is refused.
TEST_F(RtpTest, L16SamplesBecomePcmFrames) {
    m_aMap[0] = {96, static_cast<i32>(CODEC_H264), 90000};
    m_aMap[1] = {97, static_cast<i32>(RTP_CODEC_L16_STEREO), 44100};
    const Bytes samples = {0x12, 0x34, 0xFF, 0xFE, 0x00, 0x01, 0x80, 0x00};
    ASSERT_EQ(0u, Feed(Rtp(97, 1, 100, true, samples), m_aMap));
    EXPECT_EQ(static_cast<u32>(CODEC_PCM), m_stAudio.ulPayloadKind);
    const Bytes frame = AudioFrame();
    ASSERT_EQ(RTP_L16_HEADER_LEN + samples.size(), frame.size());
    EXPECT_EQ((Bytes{'L', '1', '6', 2, 0x00, 0x00, 0xAC, 0x44}),
              Bytes(frame.begin(), frame.begin() + RTP_L16_HEADER_LEN));
    const int16_t want[] = {0x1234, -2, 1, -32768};
    EXPECT_EQ(0, std::memcmp(frame.data() + RTP_L16_HEADER_LEN, want, sizeof(want)));
    for (const Bytes &payload : {Bytes{0x12}, Bytes{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}}) {
        SCOPED_TRACE(payload.size());
        EXPECT_EQ(PLAYER_ERR_PARAM, Feed(Rtp(97, 2, 200, true, payload), m_aMap));
    }
}

// The tracks' SSRCs: a told track takes the first SSRC it sees, a named one
// keeps its track against a stray sender that comes first, and a track's
// SSRC silent for RTP_SSRC_GIVE_WAY_MS gives way to the one that comes in
// its place, while one that still sends never does.
TEST(RtpTrackSsrc, TracksKeepTheirSsrcsAndGiveWayOnlyWhenSilent) {
    constexpr u32 U = RTP_TRACK_UNTOLD, F = RTP_TRACK_FOREIGN;
    constexpr u64 W = RTP_SSRC_GIVE_WAY_MS;
    struct Step {
        u32 ssrc, where, byPayload;
        u64 ms;
        u32 want;
    };
    struct Case {
        const char *name;
        bool named;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"told by port",
         false,
         {{1, 0, U, 1000, 0},
          {2, 1, U, 1000, 1},
          {3, 0, U, 1000, F},
          {3, 1, U, 1000, F},
          {1, 0, U, 1000 + W - 1, 0},
          {3, 0, U, 1000 + 2 * W, 0},
          {1, 0, U, 1000 + 2 * W, F}}},
        {"untold, by payload, the second SSRC of one number the other track",
         false,
         {{1, U, 0, 1000, 0},
          {2, U, 0, 1000, 1},
          {3, U, 0, 1000, F},
          {2, U, U, 1000, 1},
          {1, U, 1, 1000, 0}}},
        {"untold, nothing known",
         false,
         {{1, U, U, 1000, U}, {1, U, 0, 1000, 0}, {2, U, U, 1000, U}}},
        {"named",
         true,
         {{3, U, U, 1000, F},
          {3, 0, U, 1000 + 2 * W, F},
          {10, U, 0, 1000 + 2 * W, 0},
          {20, U, 0, 1000 + 2 * W, 1},
          {3, U, 0, 1000 + 2 * W, F},
          {3, 0, U, 1000 + 4 * W, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RTP_TRACK_SSRC_S st{};
        if (c.named) {
            RTP_NameTrackSsrc(&st, 0, 10);
            RTP_NameTrackSsrc(&st, 1, 20);
        }
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step &s = c.steps[i];
            EXPECT_EQ(s.want, RTP_TrackOfSsrc(&st, s.ssrc, s.where, s.byPayload, 2, s.ms)) << i;
        }
    }
}

TEST_F(RtpTest, KeyFrameScanFindsTheFirstDecidingUnit) {
    struct Case {
        u32 codec;
        Bytes frame;
        u32 key;
    } cases[] = {
        {3, Cat({Sc({0x09, 0xF0}), Sc(kSps)}), 0},
        {3, Cat({Sc({0x06, 0x01, 0x02}), Sc(kSlice), Sc(kIdr)}), 1},
        {3, Sc({0x06, 0x01, 0x02}), 1},
        {8, Cat({Sc({0x40, 0x01, 0x0C}), Sc({0x26, 0x01, 0xAF})}), 0},
        {8, Sc({0x02, 0x01, 0xD0}), 1},
        {4, Sc(kIdr), 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.key,
                  RTP_CheckKeyFrame(c.codec, c.frame.data(), static_cast<u32>(c.frame.size())));
    }
}

TEST_F(RtpTest, FrameEndTestAndParameterSetFinder) {
    EXPECT_EQ(1u, RTP_IsFrameEndPacket(Rtp(96, 1, 1, true, kSlice).data(), 16, nullptr));
    EXPECT_EQ(0u, RTP_IsFrameEndPacket(Rtp(96, 1, 1, false, kSlice).data(), 16, nullptr));
    EXPECT_EQ(0u, RTP_IsFrameEndPacket(Rtp(0, 1, 1, true, kSlice).data(), 16, nullptr));
    const Bytes stream = Cat({{0, 0, 1}, kSps, {0, 0, 0, 1}, kPps, {0, 0, 1}, kIdr});
    const u8 *pucUnit = nullptr;
    u32 ulUnitLen = 0;
    ASSERT_EQ(0u, RTP_FindDataByNAL(3, 8, stream.data(), static_cast<u32>(stream.size()), &pucUnit,
                                    &ulUnitLen));
    EXPECT_EQ(Bytes(kPps.begin() + 1, kPps.end()), Bytes(pucUnit, pucUnit + ulUnitLen));
    ASSERT_EQ(0u, RTP_FindDataByNAL(3, 7, stream.data(), static_cast<u32>(stream.size()), &pucUnit,
                                    &ulUnitLen));
    EXPECT_EQ(Cat({Bytes(kSps.begin() + 1, kSps.end()), {0}}), Bytes(pucUnit, pucUnit + ulUnitLen));
    EXPECT_EQ(1u, RTP_FindDataByNAL(3, 6, stream.data(), static_cast<u32>(stream.size()), &pucUnit,
                                    &ulUnitLen));
    EXPECT_EQ(7u, RTP_FindDataByNAL(4, 6, stream.data(), static_cast<u32>(stream.size()), &pucUnit,
                                    &ulUnitLen));
}

TEST_F(RtpTest, TalkBlocksAreCutIntoPackets) {
    Bytes block(3000);
    for (size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<u8>(i);
    }
    RTP_PACK_INFO_S stPack;
    RTP_InitPackInfo(&stPack);
    EXPECT_EQ(9u, stPack.ulPayloadKind);
    stPack.pcData = block.data();
    stPack.ulDataLen = 3000;
    stPack.ulPayloadKind = CODEC_G711A;
    stPack.ulTimeStamp = 0x01020304;
    Bytes out(1496);
    const u32 expectRet[] = {PLAYER_ERR_RTP_MORE, PLAYER_ERR_RTP_MORE, 0};
    const u32 expectLen[] = {1412, 1412, 212};
    for (int i = 0; i < 3; ++i) {
        u32 ulLen = 1496;
        EXPECT_EQ(expectRet[i], RTP_MakeRtpData(&stPack, out.data(), &ulLen));
        EXPECT_EQ(expectLen[i], ulLen);
        EXPECT_EQ(0x80, out[0]);
        EXPECT_EQ(0x00, out[1]);
        EXPECT_EQ(i, out[3]);
        EXPECT_EQ(0x04, out[7]);
        EXPECT_EQ(block[i * 1400], out[12]);
    }
    stPack.ulPayloadKind = CODEC_H264;
    u32 ulLen = 1496;
    EXPECT_EQ(PLAYER_ERR_NOT_SUPPORT, RTP_MakeRtpData(&stPack, out.data(), &ulLen));
    stPack.ulPayloadKind = CODEC_MP2;
    EXPECT_EQ(PLAYER_ERR_UNKNOWN_STREAM, RTP_MakeRtpData(&stPack, out.data(), &ulLen));
    RTP_ResetPackInfo(&stPack);
    EXPECT_EQ(0u, stPack.ulSsrc);
}

}  // namespace
