// A live H.265 stream whose key frames after the first carry no parameter
// sets (CRA pictures; the sets come once, and in the SDP), pushed as RTP with
// its first key frame lost: the port still shows the pictures from the next
// key frame on, or refuses a format it cannot show, from the sets the
// session gave.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "player/core/codec_test_support.h"
#include "player/core/module_decode.h"
#include "player/core/player_sdk_func.h"

namespace module_decode_sets_test {

using codec_test::Ffmpeg;
using codec_test::Nal;
using codec_test::ReadAll;
using codec_test::SplitAccessUnits;
using codec_test::SplitNals;
using codec_test::TempDir;
using Clock = std::chrono::steady_clock;

// First of the dynamic RTP payload types. The packets built below and the port's payload map both
// use it, so the two stay in agreement.
constexpr u8 kPt = 96;

// Counts shared by the callbacks and the test's polling; each access to them takes m.
struct Seen {
    std::mutex m;
    u32 ulPictures = 0;
    u32 ulRefusals = 0;
};
// OnRunMsg receives no user pointer, so both callbacks find the current case's counts here.
// Neither checks for null, so it must be set before they are registered.
Seen *g_seen = nullptr;

void OnPicture(u32, TQPLAYER_PICTURE_DATA_S *, void *, void *) {
    std::lock_guard<std::mutex> lock(g_seen->m);
    ++g_seen->ulPictures;
}

void OnRunMsg(u32, TQPLAYER_RUN_INFO_S *pstInfo) {
    std::lock_guard<std::mutex> lock(g_seen->m);
    // Run messages with other codes, such as a resolution change, are not counted.
    if (pstInfo->ulErrCode == PLAYER_MSG_CODE_UNSUPPORTED_FORMAT) ++g_seen->ulRefusals;
}

// An H.265 unit type sits in bits 1 to 6 of the first header byte: 0x40 gives 32, a VPS. The unit
// must hold at least one byte.
u8 TypeOf(const std::vector<u8> &au, const Nal &n) { return (au[n.start] >> 1) & 0x3F; }
// 32 is the VPS, 33 the SPS and 34 the PPS.
bool IsSet(u8 ucType) { return ucType >= 32 && ucType <= 34; }

// The access unit's units of the kinds asked, each behind a start code.
template <typename Keep>
std::vector<u8> Units(const std::vector<u8> &au, Keep keep) {
    std::vector<u8> out;
    for (const Nal &n : SplitNals(au)) {
        // The empty check comes first because TypeOf reads the unit's first byte.
        if (n.start >= n.end || !keep(TypeOf(au, n))) continue;
        out.insert(out.end(), {0, 0, 0, 1});
        out.insert(out.end(), au.begin() + static_cast<long>(n.start),
                   au.begin() + static_cast<long>(n.end));
    }
    return out;
}

// RTP packets of one access unit: single units, fragments above 1200 bytes.
std::vector<std::vector<u8>> Packets(const std::vector<u8> &au, u32 ulTs, u16 *pusSeq) {
    std::vector<std::vector<u8>> out;
    const std::vector<Nal> nals = SplitNals(au);
    // Each call uses up one sequence number through pusSeq, so numbering runs on from one access
    // unit to the next.
    const auto header = [&](bool bMarker) {
        const u16 seq = (*pusSeq)++;
        // 0x80 is RTP version 2 with no padding, extension or contributing sources. The marker
        // shares its byte with the payload type: 0xE0 with it, 0x60 without. The last four bytes
        // are a fixed source identifier.
        return std::vector<u8>{0x80,
                               static_cast<u8>((bMarker ? 0x80 : 0) | kPt),
                               static_cast<u8>(seq >> 8),
                               static_cast<u8>(seq),
                               static_cast<u8>(ulTs >> 24),
                               static_cast<u8>(ulTs >> 16),
                               static_cast<u8>(ulTs >> 8),
                               static_cast<u8>(ulTs),
                               0x12,
                               0x34,
                               0x56,
                               0x78};
    };
    for (size_t k = 0; k < nals.size(); ++k) {
        // Only the last packet of the access unit carries the marker, which tells the receiver
        // that the picture is complete.
        const bool bLast = k + 1 == nals.size();
        const u8 *p = au.data() + nals[k].start;
        const size_t len = nals[k].end - nals[k].start;
        if (len <= 1200) {
            out.push_back(header(bLast));
            out.back().insert(out.back().end(), p, p + len);
            continue;
        }
        // Starts at 2 because the two-byte unit header is not sent as data; the fragment headers
        // carry its fields. A unit of 2502 bytes gives chunks of 1200, 1200 and 100.
        for (size_t off = 2; off < len; off += 1200) {
            const size_t chunk = std::min<size_t>(1200, len - off);
            const bool bEnd = off + chunk >= len;
            out.push_back(header(bLast && bEnd));
            // Keeps the outer bits of the first header byte and puts type 49, a fragmentation
            // unit, in place of the real one: 0x26 becomes 0x62.
            out.back().push_back(static_cast<u8>((p[0] & 0x81) | (49 << 1)));
            out.back().push_back(p[1]);
            // The real type travels here with the start and end flags. For type 19 in three
            // fragments the bytes are 0x93, 0x13 and 0x53.
            out.back().push_back(
                static_cast<u8>((off == 2 ? 0x80 : 0) | (bEnd ? 0x40 : 0) | ((p[0] >> 1) & 0x3F)));
            out.back().insert(out.back().end(), p + off, p + off + chunk);
        }
    }
    return out;
}

template <typename F>
bool WaitFor(F f) {
    const auto until = Clock::now() + std::chrono::seconds(30);
    while (!f() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Asked once more so that a condition met during the last sleep still counts.
    return f();
}

TEST(DecodeParamSets, FirstKeyFrameLostTheNextDecodesFromTheSessionsSets) {
    struct Case {
        const char *pcFormat;
        bool bShown;
        bool bWhole;  // the first key frame lost whole, else only its VPS
    };
    TempDir dir;
    for (const Case &c : {Case{"yuv420p", true, true}, Case{"yuv444p12le", false, true},
                          Case{"yuv420p", true, false}, Case{"yuv444p12le", false, false}}) {
        SCOPED_TRACE(std::string(c.pcFormat) + (c.bWhole ? " whole" : " vps"));
        const std::string file =
            dir.File(std::string(c.pcFormat) + (c.bWhole ? "_whole" : "_vps") + ".265");
        // Key frames after the first are CRA pictures.
        ASSERT_TRUE(Ffmpeg(std::string("-f lavfi -i testsrc2=size=320x240:rate=15 -frames:v 32 "
                                       "-pix_fmt ") +
                               c.pcFormat +
                               " -c:v libx265 -x265-params "
                               "log-level=none:keyint=10:min-keyint=10:open-gop=1:bframes=0 "
                               "-bsf:v hevc_metadata=aud=insert -f hevc",
                           file));
        const std::vector<std::vector<u8>> aus = SplitAccessUnits(ReadAll(file), true);
        ASSERT_EQ(aus.size(), 32u);
        // Taken from the first access unit before it is dropped or stripped, as these are the sets
        // the session hands over.
        const std::vector<u8> sets = Units(aus[0], IsSet);
        ASSERT_FALSE(sets.empty());

        Seen seen;
        g_seen = &seen;
        ASSERT_TRUE(TQPlayer_Init());
        u32 ulPort = 0;
        ASSERT_TRUE(TQPlayer_AllocPort(&ulPort));
        const TQPLAYER_PAYLOAD_MAP_S astMap[1] = {{kPt, 0, 4, 90000}};
        ASSERT_TRUE(TQPlayer_SetPayloadType(ulPort, 1, astMap));
        ASSERT_TRUE(TQPlayer_SetRunMsgCB(ulPort, OnRunMsg));
        ASSERT_TRUE(TQPlayer_SetDecodeVideoMediaDataCB(ulPort, OnPicture, 1, nullptr));
        ASSERT_TRUE(TQPlayer_OpenInputStream(ulPort, nullptr, 0));
        // Given before any packet is pushed. With the first key frame lost whole, this is the
        // port's only source of sets; otherwise it is the only source of the VPS.
        ASSERT_TRUE(TQPlayer_SetVideoParamSets(ulPort, sets.data(), static_cast<u32>(sets.size())));
        u16 usSeq = 1000;
        for (size_t i = 0; i < aus.size(); ++i) {
            // The first key frame, the one that carried the sets, is lost
            // whole or comes without its VPS; the later ones carry none.
            const auto noSets = [](u8 t) { return !IsSet(t); };
            const auto noVps = [](u8 t) { return t != 32; };
            const bool bFirst = i == 0;
            // The time stamp step of 6000 is one picture at 15 per second on the 90 kHz clock.
            const auto pkts =
                Packets(bFirst && !c.bWhole ? Units(aus[i], noVps) : Units(aus[i], noSets),
                        static_cast<u32>(i * 6000), &usSeq);
            // Skipped only after the packets are built, so their sequence numbers are used up just
            // as if they had been lost on the way.
            if (bFirst && c.bWhole) continue;
            for (const auto &pkt : pkts)
                ASSERT_TRUE(
                    TQPlayer_InputMediaData(ulPort, pkt.data(), static_cast<u32>(pkt.size())));
        }
        const auto pictures = [&] {
            std::lock_guard<std::mutex> lock(seen.m);
            return seen.ulPictures;
        };
        const auto refusals = [&] {
            std::lock_guard<std::mutex> lock(seen.m);
            return seen.ulRefusals;
        };
        if (c.bShown) {
            // From the first CRA (frame 10) on.
            EXPECT_TRUE(WaitFor([&] { return pictures() >= 15; })) << pictures();
            EXPECT_EQ(refusals(), 0u);
        } else {
            EXPECT_TRUE(WaitFor([&] { return refusals() >= 1; }));
            // Several key frames arrive in the refused format, yet the report is sent once until a
            // picture is decoded, and none is here.
            EXPECT_EQ(refusals(), 1u);
            EXPECT_EQ(pictures(), 0u);
        }
        // The port and the player go before g_seen is cleared, since a callback still running
        // would use it.
        TQPlayer_FreePort(ulPort);
        TQPlayer_Cleanup();
        g_seen = nullptr;
    }
}

}  // namespace module_decode_sets_test
