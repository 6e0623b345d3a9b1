// Converter object and its TS forms: pairs, multiplexer layout and refusals,
// demultiplexer errors, and the round trip chunk -> TS -> chunk.
#include "player/converter/stream_format_converter.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <string>

#include "player/converter/convert_test_support.h"

namespace {

using namespace convert_test;

// Exercises converters through their function pointers, from creation to the TS conversions in
// both directions. Make wraps a new converter in an owning pointer, Mux turns one framed chunk
// into TS packets, and Demux feeds such packets to a second converter. TsPkt, PesTime and PcrBase
// read packet fields independently of the converter, so the layout is checked against literal
// values. Multiplexer output sits in a buffer that the next call may reuse, so tests that need
// older packets copy them first. Both directions keep state between calls, which makes the order
// of calls within a test significant.
struct ConvDeleter {
    void operator()(StreamFormatConverter *c) const { DRV_ConvertPktUninit(c); }
};
using ConvPtr = std::unique_ptr<StreamFormatConverter, ConvDeleter>;

// A failed creation is reported here but does not stop the calling test; the pointer returned is
// then null, and unique_ptr does not run its deleter on null.
ConvPtr Make(u32 src, u32 dst) {
    StreamFormatConverter *c = nullptr;
    EXPECT_EQ(DRV_ConvertPktInit(&c, src, dst), 0u);
    return ConvPtr(c);
}

// A view of one 188-byte packet that owns nothing, so it is valid only as long as the buffer it
// points into.
struct TsPkt {
    const u8 *p;
    u16 Pid() const { return static_cast<u16>(((p[1] & 0x1F) << 8) | p[2]); }
    bool Start() const { return (p[1] & 0x40) != 0; }
    // Reads the transport priority bit, which the multiplexer sets on the packet that finishes a
    // frame.
    bool End() const { return (p[1] & 0x20) != 0; }
    // 1 means payload only, 3 means an adaptation field followed by payload. AfLen and Payload
    // treat values other than 3 as having no adaptation field.
    u8 Control() const { return (p[3] >> 4) & 3; }
    u8 AfLen() const { return Control() == 3 ? p[4] : 0; }
    // The extra 1 in the 5 is the adaptation length byte, which does not count itself. With a
    // length of 64 the payload starts at 69 and holds 188 - 69 = 119 bytes.
    const u8 *Payload() const { return p + (Control() == 3 ? 5 + p[4] : 4); }
};

// A tail shorter than 188 bytes is dropped without notice, so the tests check the total length
// separately.
std::vector<TsPkt> Packets(const u8 *out, u32 len) {
    std::vector<TsPkt> v;
    for (u32 i = 0; i + 188 <= len; i += 188) {
        v.push_back({out + i});
    }
    return v;
}

// Joins the 33-bit time from groups of 3, 8, 7, 8 and 7 bits; the shifts drop the prefix and the
// marker bits between them. For 2000000 the groups are 0, 0, 61, 9 and 0, as 61 * 32768 + 9 * 128
// = 2000000.
u64 PesTime(const u8 *p) {
    return (static_cast<u64>((p[0] >> 1) & 7) << 30) | (static_cast<u64>(p[1]) << 22) |
           (static_cast<u64>(p[2] >> 1) << 15) | (static_cast<u64>(p[3]) << 7) | (p[4] >> 1);
}

// Reads the 33-bit base as four whole bytes and the top bit of the fifth. The 9-bit extension
// after it is ignored, so the result is in 90 kHz units.
u64 PcrBase(const u8 *p) {
    return (static_cast<u64>(p[0]) << 25) | (static_cast<u64>(p[1]) << 17) |
           (static_cast<u64>(p[2]) << 9) | (static_cast<u64>(p[3]) << 1) | (p[4] >> 7);
}

// Offers no output buffer, so the result lies in the converter's own memory and must be copied if
// it is needed after the next call.
u32 Mux(StreamFormatConverter *c, const Bytes &chunk, u8 **out, u32 *len) {
    *out = nullptr;
    *len = 0;
    return c->convert(c, chunk.data(), static_cast<u32>(chunk.size()), out, len);
}

TEST(ConverterInit, PairsAndCodes) {
    struct Case {
        u32 src, dst, ret;
        bool convert, flush;
    };
    // The columns are source, target, result, and whether convert and flush are set. Code 11 is
    // just past the accepted range, while 3 to 0 and 4 to 5 are accepted and yield a converter
    // without operations.
    const Case cases[] = {
        {10, 6, 0, false, false}, {3, 0, 0, false, false}, {11, 6, 1, false, false},
        {6, 11, 1, false, false}, {0, 6, 0, true, true},   {1, 6, 0, true, true},
        {2, 6, 0, true, true},    {2, 0, 0, true, false},  {3, 6, 0, true, true},
        {6, 0, 0, true, false},   {6, 3, 0, true, false},  {4, 5, 0, false, false},
    };
    for (const Case &k : cases) {
        StreamFormatConverter *c = nullptr;
        ASSERT_EQ(DRV_ConvertPktInit(&c, k.src, k.dst), k.ret) << k.src << "->" << k.dst;
        if (k.ret != 0) {
            EXPECT_EQ(c, nullptr);
            continue;
        }
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->source, k.src);
        EXPECT_EQ(c->target, k.dst);
        EXPECT_EQ(c->convert != nullptr, k.convert) << k.src << "->" << k.dst;
        EXPECT_EQ(c->flush != nullptr, k.flush) << k.src << "->" << k.dst;
        EXPECT_EQ(c->markerTrust, 1);
        EXPECT_EQ(DRV_ConvertPktUninit(c), 0u);
    }
    EXPECT_EQ(DRV_ConvertPktInit(nullptr, 6, 0), 1u);
    EXPECT_EQ(DRV_ConvertPktUninit(nullptr), 1u);
}

TEST(ConverterInit, FailedCallsHandOutNothing) {
    struct Case {
        u32 src, dst, inLen, ret;
    };
    // The lengths are wrong in different ways: 1000 is 5 * 188 + 60 and so not whole TS packets,
    // 12 is no more than a bare RTP head, and 10 is less than a chunk head. 70000 cannot equal a
    // 16-bit head length and must be refused before the payload is read, since the input really
    // holds 1000 bytes.
    const Case cases[] = {
        {0, 6, 1000, 2}, {1, 6, 12, 1}, {2, 6, 1, 1},     {2, 0, 12, 1},
        {3, 6, 5, 1},    {6, 0, 10, 2}, {6, 3, 70000, 1},
    };
    Bytes in(1000, 0x47);
    // A real buffer is offered so that the checks below prove the call cleared the pointer and
    // length, not that they were null from the start.
    Bytes offer(100000);
    for (const Case &k : cases) {
        ConvPtr c = Make(k.src, k.dst);
        u8 *out = offer.data();
        u32 len = static_cast<u32>(offer.size());
        EXPECT_EQ(c->convert(c.get(), in.data(), k.inLen, &out, &len), k.ret)
            << k.src << "->" << k.dst;
        EXPECT_EQ(out, nullptr) << k.src << "->" << k.dst;
        EXPECT_EQ(len, 0u) << k.src << "->" << k.dst;
    }
}

TEST(ConverterCrc, MatchesTheSectionCrc) {
    const char *text = "123456789";
    // The usual check value of this CRC variant for the nine ASCII digits.
    EXPECT_EQ(DRV_Crc32(reinterpret_cast<const u8 *>(text), 9), 0x0376E6E7u);
}

TEST(ConvertTsMux, KeyFrameOf100BytesLayout) {
    for (u8 codec : {DRV_CODEC_H264, DRV_CODEC_MPEG4}) {
        ConvPtr c = Make(DRV_PKT_FRAME, DRV_PKT_TS);
        // Leaving the type bits at 0 marks a key frame; 3 and 21 fill the 3-bit and 5-bit fields
        // that reappear in the private byte checked below.
        const u16 flags = DRV_FLAG_FIRST | DRV_FLAG_LAST | (3 << 4) | (21 << 8);
        const Bytes payload = Pattern(100);
        u8 *out;
        u32 len;
        timeval before{};
        gettimeofday(&before, nullptr);
        ASSERT_EQ(
            Mux(c.get(), MakeChunk(flags, codec, 0, 7, 1000000, 1000450, payload), &out, &len), 0u);
        ASSERT_EQ(len, 3u * 188);
        auto pk = Packets(out, len);
        EXPECT_EQ(pk[0].Pid(), 0);
        EXPECT_EQ(pk[1].Pid(), 0x62);
        EXPECT_EQ(pk[0].Control(), 1);
        EXPECT_EQ(pk[1].Control(), 1);
        // PAT and PMT sections carry their own CRC.
        const u8 *pat = pk[0].Payload() + 1;
        // Running the CRC over a section together with its stored CRC leaves 0. The 16 bytes are 8
        // of section head, 4 for one program and 4 of CRC.
        EXPECT_EQ(DRV_Crc32(pat, 16), 0u);
        const u8 *pmt = pk[1].Payload() + 1;
        const u32 secLen = ((pmt[1] & 0x0F) << 8) | pmt[2];
        // The 13 is 9 fixed bytes after the length field plus 4 of CRC, followed by 5 bytes for
        // each of three streams. Their type bytes therefore sit at 12, 17 and 22.
        EXPECT_EQ(secLen, 13u + 5 * 3);
        EXPECT_EQ(DRV_Crc32(pmt, 3 + secLen), 0u);
        // The video type is 0x1B for both codecs of the loop, so the table does not tell them
        // apart.
        EXPECT_EQ(pmt[12], 0x1B);
        EXPECT_EQ(pmt[17], 0x80);
        EXPECT_EQ(pmt[22], 0xA4);
        const TsPkt &v = pk[2];
        EXPECT_EQ(v.Pid(), 0x65);
        EXPECT_TRUE(v.Start());
        EXPECT_TRUE(v.End());
        // The 9 is the flag byte, 6 bytes of PCR, and a private length with its one byte. The
        // packet has 188 - 4 - 1 - 9 = 174 bytes left; the 19-byte PES head and 100 data bytes
        // take 119, and 55 stuffing bytes fill the rest.
        EXPECT_EQ(v.AfLen(), 9 + 55);
        // Random access (0x40), priority (0x20), PCR present (0x10) and private data present
        // (0x02).
        EXPECT_EQ(v.p[5], 0x72);
        EXPECT_EQ(v.p[12], 1);
        // The 5-bit value moves up by three and the 3-bit value fills the low bits: 21 * 8 + 3 =
        // 171.
        EXPECT_EQ(v.p[13], 21 * 8 + 3);
        for (int i = 0; i < 55; ++i) {
            ASSERT_EQ(v.p[14 + i], 0xFF);
        }
        const u8 *pes = v.Payload();
        EXPECT_EQ(pes[3], 0xE0);
        EXPECT_EQ(pes[7], 0xC0);
        EXPECT_EQ(pes[9] >> 4, 3);
        EXPECT_EQ(pes[14] >> 4, 3);
        EXPECT_EQ(0, std::memcmp(pes + 19, payload.data(), 100));
        const u64 pcr = PcrBase(v.p + 6);
        if (codec == DRV_CODEC_H264) {
            // Head times count 45 kHz units and are doubled on the wire: 1000000 becomes 2000000
            // and 1000450 becomes 2000900. The PCR equals the decode time.
            EXPECT_EQ(pcr, 2000000u);
            EXPECT_EQ(PesTime(pes + 9), 2000900u);
            EXPECT_EQ(PesTime(pes + 14), 2000000u);
        } else {
            // For this codec the head's times are not used; PCR, PTS and DTS all come from the
            // wall clock. Microseconds become 90 kHz ticks by 9 / 100, cut to 33 bits.
            const u64 now = (static_cast<u64>(before.tv_sec) * 90000 + before.tv_usec * 9 / 100) &
                            ((1ULL << 33) - 1);
            // Subtracting modulo 2^33 keeps the check right when the clock wraps during the test.
            // A PCR earlier than the time taken before the call would turn into a huge difference
            // and fail.
            const u64 diff = (pcr - now) & ((1ULL << 33) - 1);
            EXPECT_LT(diff, 90000u * 60) << "wall-clock PCR";
            EXPECT_EQ(PesTime(pes + 9), pcr);
            EXPECT_EQ(PesTime(pes + 14), pcr);
        }
    }
}

TEST(ConvertTsMux, RefusesVideoUntilKeyFrameButTakesAudio) {
    ConvPtr c = Make(DRV_PKT_FRAME, DRV_PKT_TS);
    u8 *out;
    u32 len;
    EXPECT_EQ(Mux(c.get(),
                  MakeChunk(DRV_FLAG_FIRST | DRV_FLAG_LAST | (1 << 2), 14, 0, 1, 0, 0, Pattern(50)),
                  &out, &len),
              0x1B01u);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(len, 0u);
    // Private data needs a key frame as well.
    EXPECT_EQ(Mux(c.get(), MakeChunk(DRV_FLAG_FIRST | DRV_FLAG_LAST, 17, 0, 1, 0, 0, Pattern(10)),
                  &out, &len),
              0x1B01u);
    const Bytes audio = Pattern(400, 3);
    // 0x93 is whole audio in one chunk. It is taken before any key frame, and no PAT or PMT
    // precedes it: the first packet already carries the audio PID.
    ASSERT_EQ(Mux(c.get(), MakeChunk(0x93, 5, 0, 0, 100, 100, audio), &out, &len), 0u);
    // The first packet loses 4 bytes of head, 8 of adaptation field and 19 of PES head, leaving
    // 157. Later ones lose 4 + 2 and hold up to 182, so 400 = 157 + 182 + 61.
    ASSERT_EQ(len, 3u * 188);  // 157 + 182 + 61
    auto pk = Packets(out, len);
    EXPECT_EQ(pk[0].Pid(), 0x101);
    EXPECT_EQ(pk[0].AfLen(), 7);
    EXPECT_EQ(pk[0].p[5], 0x30);
    EXPECT_EQ(pk[0].Payload()[3], 0xC0);
    // The PES length counts what follows it: 13 remaining head bytes plus the 400 of audio.
    EXPECT_EQ((pk[0].Payload()[4] << 8) | pk[0].Payload()[5], 13 + 400);
    EXPECT_FALSE(pk[1].End());
    EXPECT_TRUE(pk[2].End());
    EXPECT_EQ(pk[2].AfLen(), 1 + 182 - 61);
}

TEST(ConvertTsMux, FrameNumberGapRefusesUntilNextKey) {
    ConvPtr c = Make(DRV_PKT_FRAME, DRV_PKT_TS);
    u8 *out;
    u32 len;
    const u16 whole = DRV_FLAG_FIRST | DRV_FLAG_LAST;
    ASSERT_EQ(Mux(c.get(), MakeChunk(whole, 14, 0, 10, 0, 0, Pattern(30)), &out, &len), 0u);
    ASSERT_EQ(Mux(c.get(), MakeChunk(whole | 4, 14, 0, 11, 0, 0, Pattern(30)), &out, &len), 0u);
    EXPECT_EQ(len, 188u);
    // Frame 12 is skipped, so 13 is refused. 14 is refused although it follows 13, and 12 although
    // it follows the last accepted frame: once broken, the sequence resumes with a key frame,
    // whatever its number.
    EXPECT_EQ(Mux(c.get(), MakeChunk(whole | 4, 14, 0, 13, 0, 0, Pattern(30)), &out, &len),
              0x1B01u);
    EXPECT_EQ(Mux(c.get(), MakeChunk(whole | 4, 14, 0, 14, 0, 0, Pattern(30)), &out, &len),
              0x1B01u);
    EXPECT_EQ(Mux(c.get(), MakeChunk(whole | 4, 14, 0, 12, 0, 0, Pattern(30)), &out, &len),
              0x1B01u);
    ASSERT_EQ(Mux(c.get(), MakeChunk(whole, 14, 0, 20, 0, 0, Pattern(30)), &out, &len), 0u);
    // The key frame brings PAT and PMT along; the plain frame 11 above needed one packet.
    EXPECT_EQ(len, 3u * 188);
    // A following chunk out of order breaks the frame as well.
    ASSERT_EQ(Mux(c.get(), MakeChunk(DRV_FLAG_FIRST | 4, 14, 0, 21, 0, 0, Pattern(30)), &out, &len),
              0u);
    // Chunk 2 arrives where chunk 1 is due.
    EXPECT_EQ(Mux(c.get(), MakeChunk(4, 14, 2, 21, 0, 0, Pattern(30)), &out, &len), 0x1B01u);
}

TEST(ConvertTsMux, RemainderOfAChunkOpensTheNextOne) {
    ConvPtr c = Make(DRV_PKT_FRAME, DRV_PKT_TS);
    u8 *out;
    u32 len;
    // The first packet of this key frame holds 155 bytes (188 - 4 - 10 - 19) and the next 182. The
    // last 100 do not fill a packet and, with no end of frame yet, stay in the multiplexer.
    const Bytes first = Pattern(155 + 182 + 100, 1);
    ASSERT_EQ(Mux(c.get(), MakeChunk(DRV_FLAG_FIRST, 14, 0, 1, 0, 0, first), &out, &len), 0u);
    ASSERT_EQ(len, 4u * 188);  // PAT, PMT, first packet, one full packet; 100 bytes wait
    auto pk = Packets(out, len);
    EXPECT_FALSE(pk[3].End());
    EXPECT_EQ(pk[3].AfLen(), 1);
    EXPECT_EQ(pk[3].p[5], 0x20);
    const Bytes second = Pattern(50, 9);
    ASSERT_EQ(Mux(c.get(), MakeChunk(DRV_FLAG_LAST, 14, 1, 1, 0, 0, second), &out, &len), 0u);
    ASSERT_EQ(len, 188u);
    TsPkt p{out};
    EXPECT_FALSE(p.Start());
    EXPECT_TRUE(p.End());
    // The 100 waiting bytes and the 50 new ones share one packet, leaving 182 - 150 = 32 bytes of
    // stuffing after the flag byte.
    EXPECT_EQ(p.AfLen(), 1 + 182 - 150);
    EXPECT_EQ(0, std::memcmp(p.Payload(), first.data() + 155 + 182, 100));
    EXPECT_EQ(0, std::memcmp(p.Payload() + 100, second.data(), 50));
}

TEST(ConvertTsMux, OutputAreasAreNeverOverrun) {
    ConvPtr c = Make(DRV_PKT_FRAME, DRV_PKT_TS);
    u8 *out;
    u32 len;
    // An audio frame larger than the 10240-byte audio area.
    EXPECT_EQ(Mux(c.get(), MakeChunk(0x93, 1, 0, 0, 0, 0, Pattern(20000)), &out, &len), 3u);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(Mux(c.get(), MakeChunk(DRV_FLAG_FIRST | DRV_FLAG_LAST, 14, 0, 1, 0, 0, Pattern(10)),
                  &out, &len),
              0u);
    EXPECT_EQ(
        Mux(c.get(), MakeChunk(DRV_FLAG_FIRST | DRV_FLAG_LAST, 20, 0, 1, 0, 0, Pattern(20000)),
            &out, &len),
        3u);
    EXPECT_EQ(out, nullptr);
    // The largest video chunk fits its area.
    ASSERT_EQ(
        Mux(c.get(), MakeChunk(DRV_FLAG_FIRST | DRV_FLAG_LAST, 14, 0, 2, 0, 0, Pattern(65535)),
            &out, &len),
        0u);
    // 65535 bytes need 155 in the first packet and 360 packets for the rest; with PAT and PMT that
    // makes 363 packets or 68244 bytes, below the limit of 400 packets.
    EXPECT_LE(len, 75200u);
    // A head whose length reaches past the input.
    Bytes bad = MakeChunk(DRV_FLAG_FIRST | DRV_FLAG_LAST, 14, 0, 3, 0, 0, Pattern(100));
    // The head still announces 100 bytes, but only 60 - 20 = 40 are left.
    bad.resize(60);
    EXPECT_EQ(Mux(c.get(), bad, &out, &len), 2u);
    EXPECT_EQ(c->convert(c.get(), nullptr, 0, &out, &len), 2u);
}

TEST(ConvertTsMux, PrivateDataTravelsOnItsOwnPid) {
    ConvPtr c = Make(DRV_PKT_FRAME, DRV_PKT_TS);
    u8 *out;
    u32 len;
    // Private data is refused until a key frame has been seen, so one is sent first.
    ASSERT_EQ(Mux(c.get(), MakeChunk(DRV_FLAG_FIRST | DRV_FLAG_LAST, 14, 0, 1, 0, 0, Pattern(10)),
                  &out, &len),
              0u);
    const Bytes data = Pattern(300);
    ASSERT_EQ(
        Mux(c.get(), MakeChunk(DRV_FLAG_FIRST | DRV_FLAG_LAST, 18, 0, 1, 0, 0, data), &out, &len),
        0u);
    ASSERT_EQ(len, 2u * 188);
    auto pk = Packets(out, len);
    EXPECT_EQ(pk[0].Pid(), 0xA4);
    EXPECT_EQ(pk[0].AfLen(), 7);
    EXPECT_EQ(pk[0].p[5], 0x10);
    const u8 *pes = pk[0].Payload();
    EXPECT_EQ(pes[3], 0xFC);
    // Three bytes stand between the 19-byte PES head and the data. The first is the codec code
    // less 16, here 18 - 16 = 2, which is why 154 data bytes fit instead of 157.
    EXPECT_EQ(pes[19], 2);
    EXPECT_EQ(pes[20], 0);
    EXPECT_EQ(pes[21], 0);
    EXPECT_EQ(0, std::memcmp(pes + 22, data.data(), 154));
    EXPECT_TRUE(pk[1].End());
}

// ---- demultiplexer ----

struct Demux {
    ConvPtr c = Make(DRV_PKT_TS, DRV_PKT_FRAME);
    // Offered again on each Feed. When empty, null and 0 are passed and the converter falls back
    // on its own buffer.
    Bytes callerBuf;
    explicit Demux(size_t offer = 0) : callerBuf(offer) {}
    u32 Feed(const u8 *ts, u32 len, u8 **out, u32 *outLen) {
        *out = callerBuf.empty() ? nullptr : callerBuf.data();
        *outLen = static_cast<u32>(callerBuf.size());
        return c->convert(c.get(), ts, len, out, outLen);
    }
};

TEST(ConvertTsDemux, RefusedInput) {
    Demux d;
    u8 *out;
    u32 len;
    Bytes junk(1000, 0x47);
    EXPECT_EQ(d.Feed(junk.data(), 1000, &out, &len), 2u);
    // PAT and PMT only.
    ConvPtr m = Make(DRV_PKT_FRAME, DRV_PKT_TS);
    u8 *ts;
    u32 tsLen;
    ASSERT_EQ(Mux(m.get(), MakeChunk(DRV_FLAG_FIRST | DRV_FLAG_LAST, 14, 0, 1, 0, 0, Pattern(10)),
                  &ts, &tsLen),
              0u);
    // The tables are fed once so that the demultiplexer knows the streams; the spoiled packets
    // below are then refused for their own defect and not for missing tables.
    const Bytes tables(ts, ts + 2 * 188);
    const Bytes video(ts + 2 * 188, ts + 3 * 188);
    EXPECT_EQ(d.Feed(tables.data(), 376, &out, &len), 0u);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(len, 0u);
    struct Case {
        const char *what;
        void (*spoil)(u8 *p);
    };
    const Case cases[] = {
        {"PID 0x11",
         [](u8 *p) {
             p[1] = 0x40;
             p[2] = 0x11;
         }},
        {"sync byte", [](u8 *p) { p[0] = 0x48; }},
        {"control 2", [](u8 *p) { p[3] = static_cast<u8>((p[3] & 0x0F) | 0x20); }},
        {"empty adaptation field", [](u8 *p) { p[4] = 0; }},
        {"PES without PTS", [](u8 *p) { p[5 + p[4] + 7] = 0; }},
    };
    for (const Case &k : cases) {
        Bytes p = video;
        k.spoil(p.data());
        EXPECT_EQ(d.Feed(p.data(), 188, &out, &len), 0x1B00u) << k.what;
    }
}

TEST(ConvertTsDemux, ContinuityBreakHoldsUntilPat) {
    ConvPtr m = Make(DRV_PKT_FRAME, DRV_PKT_TS);
    Demux d;
    u8 *ts;
    u32 tsLen;
    u8 *out;
    u32 len;
    ASSERT_EQ(Mux(m.get(), MakeChunk(DRV_FLAG_FIRST | DRV_FLAG_LAST, 14, 0, 1, 0, 0, Pattern(10)),
                  &ts, &tsLen),
              0u);
    ASSERT_EQ(d.Feed(ts, tsLen, &out, &len), 0u);
    ASSERT_NE(out, nullptr);
    // Copies are needed because each Mux call may overwrite the previous output. Every frame here
    // is a single packet without tables.
    std::vector<Bytes> p_frames;
    for (u32 n = 2; n <= 4; ++n) {
        ASSERT_EQ(
            Mux(m.get(), MakeChunk(DRV_FLAG_FIRST | DRV_FLAG_LAST | 4, 14, 0, n, 0, 0, Pattern(10)),
                &ts, &tsLen),
            0u);
        p_frames.emplace_back(ts, ts + tsLen);
    }
    // Frame 2 is lost: frame 3 breaks the counter, frame 4 still waits.
    EXPECT_EQ(d.Feed(p_frames[1].data(), 188, &out, &len), 0x1B03u);
    EXPECT_EQ(d.Feed(p_frames[2].data(), 188, &out, &len), 0x1B03u);
    ASSERT_EQ(Mux(m.get(), MakeChunk(DRV_FLAG_FIRST | DRV_FLAG_LAST, 14, 0, 5, 0, 0, Pattern(10)),
                  &ts, &tsLen),
              0u);
    // A key frame's output starts with PAT and PMT, and this is what ends the refusals.
    ASSERT_EQ(d.Feed(ts, tsLen, &out, &len), 0u);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ((HeadOf(out).flags >> 2) & 3, 0);
}

TEST(ConvertTsDemux, AudioPesCutOverTwoBuffers) {
    ConvPtr m = Make(DRV_PKT_FRAME, DRV_PKT_TS);
    Demux d;
    u8 *ts;
    u32 tsLen;
    u8 *out;
    u32 len;
    // This key frame's output gives the demultiplexer its tables, as audio output carries none.
    ASSERT_EQ(Mux(m.get(), MakeChunk(DRV_FLAG_FIRST | DRV_FLAG_LAST, 14, 0, 1, 0, 0, Pattern(10)),
                  &ts, &tsLen),
              0u);
    ASSERT_EQ(d.Feed(ts, tsLen, &out, &len), 0u);
    ASSERT_EQ(Mux(m.get(), MakeChunk(0x93, 1, 0, 0, 0, 0, Pattern(400)), &ts, &tsLen), 0u);
    ASSERT_EQ(tsLen, 3u * 188);
    const Bytes audio(ts, ts + tsLen);
    ASSERT_EQ(d.Feed(audio.data(), 188, &out, &len), 0u);
    // Audio is handed out at the end of the call that began it, with just the 157 bytes of the
    // first packet. The other two packets then have no PES start in their call and are refused.
    EXPECT_EQ(len, 20u + 157);
    EXPECT_EQ(d.Feed(audio.data() + 188, 376, &out, &len), 0x1B00u);
}

TEST(ConvertTsDemux, OwnBufferRefusesOverflowAndFlushHandsOutPartialChunk) {
    ConvPtr m = Make(DRV_PKT_FRAME, DRV_PKT_TS);
    u8 *ts;
    u32 tsLen;
    u8 *out;
    u32 len;
    // One input buffer with more than 8192 video bytes and no frame end.
    ASSERT_EQ(Mux(m.get(), MakeChunk(DRV_FLAG_FIRST, 14, 0, 1, 0, 0, Pattern(155 + 182 * 50)), &ts,
                  &tsLen),
              0u);
    const Bytes big(ts, ts + tsLen);
    {
        Demux d;
        EXPECT_EQ(d.Feed(big.data(), static_cast<u32>(big.size()), &out, &len), 3u);
        EXPECT_EQ(out, nullptr);
    }
    // A caller buffer keeps the partial chunk across calls; flush hands it out.
    Demux d(100000);
    ASSERT_EQ(d.Feed(big.data(), static_cast<u32>(big.size()), &out, &len), 0u);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(d.c->flush(d.c.get(), &out, &len), 0u);
    ASSERT_EQ(out, d.callerBuf.data());
    EXPECT_EQ(len, 20u + 155 + 182 * 50);
    const DRV_FRAME_HEAD_S h = HeadOf(out);
    EXPECT_EQ(h.flags & DRV_FLAG_LAST, 0);
    EXPECT_EQ(h.flags & DRV_FLAG_FIRST, DRV_FLAG_FIRST);
    EXPECT_EQ(h.chunk, 0);
    // The first flush gave the chunk away, so a second one has nothing to hand out.
    ASSERT_EQ(d.c->flush(d.c.get(), &out, &len), 0u);
    EXPECT_EQ(out, nullptr);
}

// Frames cut in chunks go through the multiplexer and come back whole.
void RoundTrip(size_t offer) {
    SCOPED_TRACE(offer);
    ConvPtr m = Make(DRV_PKT_FRAME, DRV_PKT_TS);
    Demux d(offer);
    struct Frame {
        Bytes data;
        bool key;
        u32 dts;
    };
    // The small sizes sit at packet limits: 154 is one less than the 155 bytes a key frame's first
    // packet holds, and 155 + 182 is the capacity of a first and a following packet.
    const std::vector<Frame> frames = {
        {Pattern(20000, 1), true, 90000},      {Pattern(5000, 2), false, 91800},
        {Pattern(100, 3), false, 93600},       {Pattern(154, 4), true, 95400},
        {Pattern(155 + 182, 5), false, 97200},
    };
    // Puts 5 in the 3-bit field and 17 in the 5-bit field, to show that both survive the trip.
    const u16 extra = (5 << 4) | (17 << 8);
    u32 frameNo = 40;
    for (const Frame &f : frames) {
        Bytes back;
        DRV_FRAME_HEAD_S firstHead{};
        bool gotLast = false;
        int chunks = 0;
        for (const Bytes &chunk :
             SplitFrame(f.data, 8000, f.key, frameNo, f.dts, DRV_CODEC_H264, extra)) {
            u8 *ts;
            u32 tsLen;
            ASSERT_EQ(Mux(m.get(), chunk, &ts, &tsLen), 0u);
            u8 *out;
            u32 len;
            ASSERT_EQ(d.Feed(ts, tsLen, &out, &len), 0u);
            // A call may succeed without output while a frame is still being gathered.
            if (out == nullptr) {
                continue;
            }
            const DRV_FRAME_HEAD_S h = HeadOf(out);
            ASSERT_EQ(h.length + 20u, len);
            if (chunks == 0) {
                firstHead = h;
            } else {
                EXPECT_EQ(h.flags & DRV_FLAG_FIRST, 0);
            }
            // The demultiplexer numbers the chunks it hands out from 0 for each frame, whatever
            // the cutting on the input side was.
            EXPECT_EQ(h.chunk, chunks);
            ++chunks;
            back.insert(back.end(), out + 20, out + len);
            gotLast = (h.flags & DRV_FLAG_LAST) != 0;
        }
        ++frameNo;
        EXPECT_TRUE(gotLast);
        EXPECT_EQ(back, f.data);
        EXPECT_EQ(firstHead.flags & DRV_FLAG_FIRST, DRV_FLAG_FIRST);
        EXPECT_EQ((firstHead.flags >> 2) & 3, f.key ? 0 : 1);
        EXPECT_EQ((firstHead.flags >> 4) & 7, 5);
        EXPECT_EQ((firstHead.flags >> 8) & 0x1F, 17);
        EXPECT_EQ(firstHead.codec, DRV_CODEC_H264);
        EXPECT_EQ(firstHead.dts, f.dts);
        EXPECT_EQ(firstHead.pts, f.dts);
        if (offer != 0) {
            // A caller's buffer large enough gathers the frame until its end, so it comes back as
            // one chunk.
            EXPECT_EQ(chunks, 1);
        }
    }
    // Audio comes back as stream type 0x80 says, whatever it was.
    const Bytes audio = Pattern(700, 8);
    u8 *ts;
    u32 tsLen;
    ASSERT_EQ(
        Mux(m.get(), MakeChunk(0x93, DRV_CODEC_AUDIO_0, 0, 0, 5000, 5000, audio), &ts, &tsLen), 0u);
    u8 *out;
    u32 len;
    ASSERT_EQ(d.Feed(ts, tsLen, &out, &len), 0u);
    ASSERT_NE(out, nullptr);
    const DRV_FRAME_HEAD_S h = HeadOf(out);
    EXPECT_EQ(h.codec, DRV_CODEC_AUDIO_1);
    EXPECT_EQ(h.flags & 0xFF, 0x93);
    EXPECT_EQ(h.dts, 5000u);
    EXPECT_EQ(Bytes(out + 20, out + len), audio);
}

TEST(ConvertTsRoundTrip, FramesComeBackByteEqualInOwnBuffer) { RoundTrip(0); }

TEST(ConvertTsRoundTrip, FramesComeBackWholeInCallerBuffer) { RoundTrip(200000); }

TEST(ConvertTsInRtp, RtpHeadIsRemovedFirst) {
    ConvPtr m = Make(DRV_PKT_FRAME, DRV_PKT_TS);
    ConvPtr d = Make(DRV_PKT_RTP_TS, DRV_PKT_FRAME);
    u8 *ts;
    u32 tsLen;
    const Bytes frame = Pattern(300);
    ASSERT_EQ(Mux(m.get(), MakeChunk(DRV_FLAG_FIRST | DRV_FLAG_LAST, 14, 0, 1, 10, 10, frame), &ts,
                  &tsLen),
              0u);
    // Both passes send the same TS bytes, so the continuity counters repeat. The unit starts with
    // PAT and PMT again and is expected to be taken.
    for (bool ext : {false, true}) {
        const Bytes pkt = Rtp(33, 1, 0, true, Bytes(ts, ts + tsLen), ext);
        u8 *out = nullptr;
        u32 len = 0;
        ASSERT_EQ(d->convert(d.get(), pkt.data(), static_cast<u32>(pkt.size()), &out, &len), 0u);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(Bytes(out + 20, out + len), frame);
    }
    const Bytes head = Rtp(33, 1, 0, true, {});
    u8 *out = nullptr;
    u32 len = 0;
    EXPECT_EQ(d->convert(d.get(), head.data(), static_cast<u32>(head.size()), &out, &len), 1u);
    Bytes cut = Rtp(33, 1, 0, true, {}, true);
    // The extension bit is set, but its 4-byte head would end at 16, so the payload offset cannot
    // be found.
    cut.resize(14);
    EXPECT_EQ(d->convert(d.get(), cut.data(), static_cast<u32>(cut.size()), &out, &len), 1u);
}

TEST(ConvertTsMux, OutputIsAcceptedByFfprobe) {
    TempDir dir;
    const auto units = H264AccessUnits(dir, 30, 10);
    ASSERT_EQ(units.size(), 30u);
    ConvPtr m = Make(DRV_PKT_FRAME, DRV_PKT_TS);
    Bytes file;
    u32 n = 1;
    for (const Bytes &au : units) {
        // 1800 units of the 45 kHz clock make 40 ms, or 25 frames a second. n also serves as the
        // frame number and must rise by one, or the multiplexer refuses the frame.
        const u32 dts = 1000 + n * 1800;
        for (const Bytes &chunk : SplitFrame(au, 8000, HasIdr(au), n, dts, DRV_CODEC_H264)) {
            u8 *ts;
            u32 tsLen;
            ASSERT_EQ(Mux(m.get(), chunk, &ts, &tsLen), 0u);
            file.insert(file.end(), ts, ts + tsLen);
        }
        ++n;
    }
    WriteFile(dir.path / "out.ts", file);
    // Error output is merged into the captured text, so a complaint printed ahead of the result
    // fails the comparison and appears in the message.
    const std::string probe = RunCapture(
        "ffprobe -v error -count_frames -select_streams v -show_entries "
        "stream=codec_name,nb_read_frames -of csv=p=0 " +
        (dir.path / "out.ts").string() + " 2>&1");
    // ffprobe lists the stream once per section it appears in (program, streams).
    EXPECT_EQ(probe.substr(0, probe.find('\n')), "h264,30") << probe;
}

}  // namespace
