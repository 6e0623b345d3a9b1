// An AVI recording made by the player's record path from an RTP input
// stream: ffprobe accepts it and the AVI reader gives the frames back.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "player/core/module_record.h"
#include "player/core/player_manager.h"
#include "player/formats/avi_chunk.h"
#include "player/formats/avi_test_support.h"
#include "player/formats/module_avi.h"

namespace {

using namespace avi_test;
using Bytes = std::vector<u8>;
// Has to match the entry in the payload map that the test gives to the port; 96 is the first
// dynamic RTP payload type.
constexpr u8 kVideoPt = 96;

// One RTP packet per NAL unit, the marker on the last one of the picture.
std::vector<Bytes> RtpPackets(const Bytes &au, u32 ts, u16 *seq) {
    // Start and end offsets into the access unit, the end not included. Start codes are left out
    // because RTP carries bare NAL units.
    std::vector<std::pair<size_t, size_t>> nals;
    size_t start = 0;
    bool open = false;
    for (size_t i = 0; i + 3 <= au.size();) {
        if (au[i] == 0 && au[i + 1] == 0 && au[i + 2] == 1) {
            if (open) {
                // The zeros before a start code are not part of the NAL unit: they are the first
                // byte of a four-byte start code or padding.
                size_t end = i;
                while (end > start && au[end - 1] == 0) --end;
                nals.emplace_back(start, end);
            }
            i += 3;
            start = i;
            open = true;
        } else {
            ++i;
        }
    }
    // The last unit has no start code behind it and runs to the end of the data.
    if (open) nals.emplace_back(start, au.size());
    std::vector<Bytes> out;
    for (size_t n = 0; n < nals.size(); ++n) {
        // The counter belongs to the caller, so numbering continues from picture to picture and
        // the receiver sees no gap.
        const u16 s = (*seq)++;
        // A fixed 12-byte RTP header: 0x80 is version 2 with no extension, then come marker and
        // payload type, sequence number, time stamp and a constant SSRC. On a picture's last
        // packet the second byte is 0x80 | 96 = 0xE0.
        Bytes pkt{0x80,
                  static_cast<u8>((n + 1 == nals.size() ? 0x80 : 0) | kVideoPt),
                  static_cast<u8>(s >> 8),
                  static_cast<u8>(s),
                  static_cast<u8>(ts >> 24),
                  static_cast<u8>(ts >> 16),
                  static_cast<u8>(ts >> 8),
                  static_cast<u8>(ts),
                  0x12,
                  0x34,
                  0x56,
                  0x78};
        pkt.insert(pkt.end(), au.begin() + static_cast<long>(nals[n].first),
                   au.begin() + static_cast<long>(nals[n].second));
        out.push_back(std::move(pkt));
    }
    return out;
}

// Access units of an H.264 stream in which every picture is one slice.
std::vector<Bytes> AccessUnits(const Bytes &es) {
    std::vector<Bytes> units;
    Bytes cur;
    bool slice = false;
    for (size_t i = 0; i < es.size();) {
        // Begins behind the current start code, so that the search finds the next one and not the
        // same again.
        size_t next = i + 3;
        while (next + 3 < es.size() && !(es[next] == 0 && es[next + 1] == 0 && es[next + 2] == 1)) {
            ++next;
        }
        if (next + 3 >= es.size()) next = es.size();
        // Skips the zeros to the 0x01 byte, which works for start codes of three and four bytes;
        // the NAL header is the byte after it.
        size_t hdr = i;
        while (hdr < es.size() && es[hdr] == 0) ++hdr;
        const u8 type = hdr + 1 < es.size() ? es[hdr + 1] & 0x1F : 0;
        if (slice) {  // any NAL unit after the picture's one slice starts the next
            units.push_back(cur);
            cur.clear();
            slice = false;
        }
        cur.insert(cur.end(), es.begin() + static_cast<long>(i),
                   es.begin() + static_cast<long>(next));
        // Types 1 and 5 are slices. SPS, PPS and SEI units in front of a slice do not set the flag
        // and therefore stay in the same access unit as their picture.
        slice = slice || type == 1 || type == 5;
        i = next;
    }
    if (!cur.empty()) units.push_back(cur);
    return units;
}

TEST(AviRecordPathTest, InputStreamRecordsToPlayableAvi) {
    ScratchDir dir;
    const std::string src = dir.File("src.h264");
    // A fixed key frame distance of 10 and no B-frames: pictures arrive in display order, so time
    // stamps can simply rise.
    ASSERT_EQ(Shell("ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:rate=25 -frames:v 40 "
                    "-c:v libx264 -preset ultrafast -g 10 -keyint_min 10 -sc_threshold 0 -bf 0 "
                    "-pix_fmt yuv420p '" +
                    src + "'"),
              0);
    const auto units = AccessUnits(ReadBytes(src));
    // Confirms the one-slice assumption of AccessUnits; a picture with several slices would give
    // more than 40 units.
    ASSERT_EQ(units.size(), 40u);

    ASSERT_EQ(Player_Startup(), 0u);
    u32 port = 0;
    ASSERT_EQ(Player_AllocPort(&port), 0u);
    const TQPLAYER_PAYLOAD_MAP_S map[1] = {{kVideoPt, 0, 2, 90000}};
    ASSERT_EQ(Player_SetPayloadType(port, 1, map), 0u);
    ASSERT_EQ(Player_OpenInputStream(port, nullptr, 0), 0u);
    const std::string base = dir.File("clip");
    char ext[8] = {};
    ASSERT_EQ(Player_StartRecord(port, base.c_str(), 14, ext, sizeof(ext)), 0u);
    EXPECT_STREQ(ext, ".avi");
    u16 seq = 1;
    u32 ts = 0;
    for (const Bytes &au : units) {
        for (const Bytes &pkt : RtpPackets(au, ts, &seq)) {
            ASSERT_EQ(Player_InputMediaData(port, pkt.data(), static_cast<u32>(pkt.size())), 0u);
        }
        // 90000 / 25 = 3600 ticks per picture, which is where the 25/1 frame rate expected below
        // comes from.
        ts += 3600;
        // Pictures are fed faster than real time but not all at once, so the recording side can
        // keep up.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One more picture so that the last one is complete in the parser.
    for (const Bytes &pkt : RtpPackets(units[1], ts, &seq)) {
        Player_InputMediaData(port, pkt.data(), static_cast<u32>(pkt.size()));
    }
    // Leaves time for queued frames to be written before the recording is stopped.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(Player_StopRecord(port), 0u);
    Player_FreePort(port);
    Player_Cleanup();

    const std::string avi = base + ".avi";
    const std::string probe = Capture(
        "ffprobe -v error -count_packets -show_entries "
        "stream=codec_name,codec_tag_string,r_frame_rate,nb_read_packets,width,sample_rate,"
        "channels "
        "-of default=nw=1 '" +
        avi + "'");
    // An audio stream is expected although only video was sent, because AVI_EncInit declares an
    // audio track for every recording.
    for (const char *want : {"codec_name=h264", "codec_tag_string=avc1", "r_frame_rate=25/1",
                             "width=320", "codec_name=mp2", "sample_rate=44100", "channels=1"}) {
        EXPECT_NE(probe.find(want), std::string::npos) << want << "\n" << probe;
    }
    // At this log level ffmpeg prints nothing but errors, so empty output means that the whole
    // file decoded.
    EXPECT_EQ(Capture("ffmpeg -nostdin -v error -i '" + avi + "' -f null - 2>&1"), "");

    void *reader = AVI_CreateAviParser(avi.c_str());
    ASSERT_NE(reader, nullptr);
    const i64 count = AVI_frame_count(static_cast<AVI_FILE_S *>(reader));
    // 40 pictures plus the extra one make at most 41; the lower bound allows for a few not written
    // around start and stop.
    EXPECT_GE(count, 35);
    EXPECT_LE(count, 41);
    // The reader takes FILE_FRAME_BUF_SIZE as the capacity without asking, so a smaller buffer
    // could be overrun.
    Bytes buf(FILE_FRAME_BUF_SIZE);
    AVI_FRAME_DATA_S rec{};
    rec.pucBuf = buf.data();
    ASSERT_EQ(AVI_GetOneFrameData(reader, READ_NEXT_VIDEO, &rec), 0u);
    EXPECT_EQ(rec.enPayloadType, static_cast<u32>(TQPLAYER_PAYLOAD_H264));
    EXPECT_EQ(rec.lFrameType, 0);  // a recording starts at a key frame
    // A playback handle has no encoder flag to clear, so null is passed for it.
    EXPECT_EQ(AVI_FileClose(nullptr, reader), 0u);
}

}  // namespace
