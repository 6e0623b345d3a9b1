// Box reader, sample index and frame maker on small hand-built files, for
// the layouts and faults that ffmpeg does not produce.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "player/formats/mp4_boxes.h"
#include "player/formats/mp4_index.h"
#include "player/formats/mp4_parse.h"

namespace {

using Bytes = std::vector<u8>;

// Appends the low n bytes of v, highest first, so be(&b, 320, 2) adds 01 40. Higher bits are
// dropped silently, which means a value too large for its field wraps instead of failing.
void be(Bytes *b, u64 v, int n) {
    for (int i = n - 1; i >= 0; --i) b->push_back(static_cast<u8>(v >> (8 * i)));
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes &p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The size field counts its own eight header bytes, so an empty body gives a box of size 8.
// Exactly four characters of type are copied, without the terminator.
Bytes box(const char *type, const Bytes &body) {
    Bytes b;
    be(&b, body.size() + 8, 4);
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// Puts the version byte and three zero flag bytes before the body, so the finished box is 12 bytes
// longer than body.
Bytes full(const char *type, u8 version, const Bytes &body) {
    Bytes b = {version, 0, 0, 0};
    b.insert(b.end(), body.begin(), body.end());
    return box(type, b);
}

Bytes words(std::initializer_list<u32> values) {
    Bytes b;
    for (u32 v : values) be(&b, v, 4);
    return b;
}

// The low five bits of the first byte give the unit type: 7 here, 8 for the picture parameter set
// below. Bytes 1 to 3 recur in the fixed header that avcC() writes.
const Bytes kSps = {0x67, 0x42, 0x00, 0x1E, 0xAB};
const Bytes kPps = {0x68, 0xCE, 0x38};

// The defaults describe a normal record: the low two bits of 0xFF are 3, for four-byte unit
// lengths, and the low five bits of 0xE1 give one sequence parameter set. sps_len is written as
// passed while the five bytes of kSps go in regardless, so a test can claim more than the box
// holds.
Bytes avcC(u8 length_byte = 0xFF, u8 sps_count_byte = 0xE1, u16 sps_len = 5) {
    Bytes b = {1, 0x42, 0x00, 0x1E, length_byte, sps_count_byte};
    be(&b, sps_len, 2);
    b.insert(b.end(), kSps.begin(), kSps.end());
    b.push_back(1);
    be(&b, kPps.size(), 2);
    b.insert(b.end(), kPps.begin(), kPps.end());
    return box("avcC", b);
}

Bytes avc1(const Bytes &config) {
    // The fixed part of a visual sample entry takes 78 bytes; the configuration box has to start
    // right after it.
    Bytes body(78, 0);
    body[7] = 1;      // data reference index
    body[24] = 0x01;  // width 320
    body[25] = 0x40;
    body[26] = 0x00;  // height 240
    body[27] = 0xF0;
    return box("avc1", cat({body, config}));
}

// Tag 4 has length 17: indication, stream type, 11 zero bytes, then tag 5 with its length and two
// configuration bytes. Those two pack 5 bits of object type, 4 of frequency index and 4 of
// channels: 0x12 0x10 is 00010 0100 0010 000, giving 2, 4 and 2.
Bytes mp4a(u8 indication, u8 asc0, u8 asc1) {
    Bytes body(28, 0);
    Bytes esds = {0, 0, 0, 0, 3, 25, 0, 1, 0, 4, 17, indication, 0x15, 0,
                  0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 5,  2,          asc0, asc1};
    return box("mp4a", cat({body, box("esds", esds)}));
}

struct TrackSpec {
    const char *handler;
    Bytes entry;
    // Bytes as they lie in the media data, so video samples must already carry their unit lengths.
    std::vector<Bytes> samples;
    std::vector<u32> sync;  // 1-based; empty: no stss box
    // Pairs of sample count and duration in timescale units.
    std::vector<std::pair<u32, u32>> stts;
    u32 timescale;
    u8 mdhd_version;
};

// chunk_offset is counted from the start of the file, not from the media data, and is narrowed to
// 32 bits for stco.
Bytes trak(const TrackSpec &t, u64 chunk_offset) {
    Bytes mdhd;
    if (t.mdhd_version == 1) {
        be(&mdhd, 0, 8);
        be(&mdhd, 0, 8);
        be(&mdhd, t.timescale, 4);
        // Needs 33 bits, so a reader that kept just the low half would report 0.
        be(&mdhd, 0x100000000ull, 8);
    } else {
        mdhd = words({0, 0, t.timescale, 0});
    }
    // Language and pre_defined, two bytes each, end both versions of the box.
    mdhd.insert(mdhd.end(), {0, 0, 0, 0});
    Bytes hdlr = words({0});
    hdlr.insert(hdlr.end(), t.handler, t.handler + 4);
    // Twelve reserved bytes and the terminator of an empty handler name.
    hdlr.resize(hdlr.size() + 13, 0);
    Bytes stts = words({static_cast<u32>(t.stts.size())});
    for (auto [n, d] : t.stts) be(&stts, n, 4), be(&stts, d, 4);
    // The leading 0 is the common sample size; it says that sizes differ and a table with one
    // entry per sample follows.
    Bytes stsz = words({0, static_cast<u32>(t.samples.size())});
    for (const Bytes &s : t.samples) be(&stsz, s.size(), 4);
    // One stsc entry puts all samples into chunk 1, which is why a single stco offset is enough to
    // locate them.
    Bytes stbl =
        cat({full("stsd", 0, cat({words({1}), t.entry})), full("stts", 0, stts),
             full("stsc", 0, words({1, 1, static_cast<u32>(t.samples.size()), 1})),
             full("stsz", 0, stsz), full("stco", 0, words({1, static_cast<u32>(chunk_offset)}))});
    if (!t.sync.empty()) {
        Bytes stss = words({static_cast<u32>(t.sync.size())});
        for (u32 s : t.sync) be(&stss, s, 4);
        stbl = cat({stbl, full("stss", 0, stss)});
    }
    return box("trak",
               cat({full("tkhd", 0, Bytes(80, 0)),
                    box("mdia", cat({full("mdhd", t.mdhd_version, mdhd), full("hdlr", 0, hdlr),
                                     box("minf", cat({box("dinf", {}), box("stbl", stbl)}))}))}));
}

// ftyp, an mdat with a 64-bit size holding each track's samples as one
// chunk, then the moov.
Bytes make_file(const std::vector<TrackSpec> &tracks, bool with_mdat = true) {
    const Bytes ftyp = box("ftyp", cat({Bytes{'i', 's', 'o', 'm'}, words({0x200})}));
    Bytes data;
    std::vector<u64> offsets;
    // The 16 bytes are the mdat header: a 32-bit size of 1, the type, and the real size in 64
    // bits. With a 16-byte ftyp the first sample lies at offset 32.
    const u64 data_start = ftyp.size() + 16;
    for (const TrackSpec &t : tracks) {
        // Must be taken before the samples are appended, while data.size() still marks where this
        // track begins.
        offsets.push_back(data_start + data.size());
        for (const Bytes &s : t.samples) data.insert(data.end(), s.begin(), s.end());
    }
    Bytes mdat = {0, 0, 0, 1, 'm', 'd', 'a', 't'};
    be(&mdat, data.size() + 16, 8);
    mdat.insert(mdat.end(), data.begin(), data.end());
    Bytes moov =
        full("mvhd", 0, cat({words({0, 0, 1000, 4000, 0x10000}), Bytes(76, 0), words({3})}));
    for (size_t i = 0; i < tracks.size(); ++i) moov = cat({moov, trak(tracks[i], offsets[i])});
    // Leaving out mdat does not change the chunk offsets, so the tables then point to where the
    // samples would have been.
    return cat({ftyp, with_mdat ? mdat : Bytes{}, box("moov", moov)});
}

// The length prefix is four bytes wide to agree with the default length byte of avcC().
Bytes unit(const Bytes &nal) {
    Bytes b;
    be(&b, nal.size(), 4);
    b.insert(b.end(), nal.begin(), nal.end());
    return b;
}

// fmemopen reads straight from bytes_, so that vector must outlive file_. It does: the destructor
// body releases the parser and closes the stream before the members are destroyed. parser() is
// null when the file was refused, so tests check it before reading.
class MemFile {
public:
    explicit MemFile(Bytes bytes) : bytes_(std::move(bytes)), buffer_(FILE_FRAME_BUF_SIZE) {
        file_ = fmemopen(bytes_.data(), bytes_.size(), "rb");
        parser_ = MP4_CreateMp4Parser(file_, 0);
    }
    ~MemFile() {
        MP4_DestroyMp4Parser(parser_);
        fclose(file_);
    }
    mp4_parser *parser() { return parser_; }
    // Clears the frame and points it at the shared buffer, so a frame's bytes last until the next
    // read; data() copies them out for comparison.
    u32 read(i32 mode, TQPLAYER_FRAME_S *f) {
        *f = {};
        f->pucData = buffer_.data();
        return MP4_GetOneFrameData(file_, parser_, mode, f);
    }
    Bytes data(const TQPLAYER_FRAME_S &f) { return Bytes(f.pucData, f.pucData + f.ulLen); }

private:
    Bytes bytes_;
    Bytes buffer_;
    FILE *file_ = nullptr;
    mp4_parser *parser_ = nullptr;
};

// Type 5 in the low five bits marks an IDR slice; the 0x41 units below are type 1, and 0x06 is
// SEI. Differing lengths let a test see which unit came out.
const Bytes kIdr = {0x65, 0x88, 0x84, 0x00};
const Bytes kP5 = {0x41, 0x9A, 0x02, 0x03, 0x04};
const Bytes kP7 = {0x41, 0x9A, 0x05, 0x06, 0x07, 0x08, 0x09};
const Bytes kSei = {0x06, 0x05, 0x01, 0xAA, 0x80};
const Bytes kRefreshSei = {0x06, 0x21, 0x01, 0x00, 0x80};

// The time table covers five samples, 2 of 3000 ticks and then 3 of 1500, giving time stamps 0,
// 3000, 6000, 7500 and 9000. It stays the same when a caller passes fewer samples. At a timescale
// of 90000 the values need no conversion.
TrackSpec video_track(std::vector<Bytes> samples, std::vector<u32> sync) {
    return {
        "vide", avc1(avcC()), std::move(samples), std::move(sync), {{2, 3000}, {3, 1500}}, 90000,
        1};
}

TEST(Mp4Frames, ParameterSetsStartCodesTimeStampsAndKeys) {
    MemFile f(make_file({video_track({unit(kIdr), cat({unit(kP5), unit(kP7)}),
                                      cat({unit(kSei), unit(kSps), unit(kPps), unit(kIdr)}),
                                      cat({unit(kRefreshSei), unit(kP5)}), unit(kP5)},
                                     {1, 3})}));
    ASSERT_NE(f.parser(), nullptr);
    const Bytes sc = {0, 0, 0, 1};
    struct {
        Bytes data;
        u32 type;
        u64 ts;
    } const want[] = {
        {cat({sc, kSps, sc, kPps, sc, kIdr}), 0, 0},  // parameter sets put in front
        {cat({sc, kP5, sc, kP7}), 1, 3000},           // 20 bytes, lengths turned into start codes
        {cat({sc, kSei, sc, kSps, sc, kPps, sc, kIdr}), 0, 6000},  // carries its own
        {cat({sc, kRefreshSei, sc, kP5}), 1, 7500},
        {cat({sc, kP5}), 1, 9000},
    };
    for (const auto &w : want) {
        TQPLAYER_FRAME_S fr;
        ASSERT_EQ(f.read(READ_NEXT, &fr), 0u);
        EXPECT_EQ(f.data(fr), w.data);
        EXPECT_EQ(fr.ulFrameType, w.type);
        EXPECT_EQ(fr.u64TimeStamp, w.ts);
        EXPECT_EQ(fr.enPayloadType, static_cast<u32>(TQPLAYER_PAYLOAD_H264));
    }
    TQPLAYER_FRAME_S fr;
    EXPECT_EQ(f.read(READ_NEXT, &fr), FILE_ERR_READ_END);

    // Key or refresh-marked: frames 0, 2 and 3.
    MemFile g(make_file({video_track(
        {unit(kIdr), unit(kP5), unit(kIdr), cat({unit(kRefreshSei), unit(kP5)}), unit(kP7)},
        {1, 3})}));
    // Sample 4 is absent from the sync list {1, 3}, so 7500 can come out just because of its
    // refresh SEI; the plain slices at 3000 and 9000 are skipped.
    std::vector<u64> got;
    while (g.read(READ_NEXT_KEY_OR_MARKED, &fr) == 0) got.push_back(fr.u64TimeStamp);
    EXPECT_EQ(got, (std::vector<u64>{0, 6000, 7500}));
}

TEST(Mp4Frames, BoxLayoutsAndConfigurations) {
    MemFile f(
        make_file({video_track({unit(kIdr)}, {}),
                   {"soun", mp4a(0x40, 0x12, 0x10), {Bytes(10, 0x21)}, {}, {{1, 1024}}, 44100, 0},
                   {"soun", mp4a(0x6B, 0, 0), {Bytes(12, 0x22)}, {}, {{1, 1152}}, 44100, 0}}));
    ASSERT_NE(f.parser(), nullptr);
    const mp4_parser *p = f.parser();
    ASSERT_EQ(p->tracks.size(), 3u);
    const mp4_sample_entry &v = p->tracks[0]->mdia.minf.stbl.stsd.entries.at(0);
    ASSERT_NE(v.visual, nullptr);
    ASSERT_NE(v.visual->config, nullptr);
    EXPECT_EQ(v.visual->config->nal_length_size, 4);  // 0xFF
    EXPECT_EQ(v.visual->config->sps.size(), 1u);      // 0xE1
    EXPECT_EQ(v.visual->width, 320);
    EXPECT_EQ(p->tracks[0]->mdia.mdhd.timescale, 90000u);  // version-1 layout
    EXPECT_EQ(p->tracks[0]->mdia.mdhd.duration, 0x100000000ull);
    // Running totals, 2 and 2 + 3, taken from the time table although this track holds one sample.
    EXPECT_EQ(p->tracks[0]->mdia.minf.stbl.stts.cumulative_counts, (std::vector<u64>{2, 5}));
    const mp4_audio_entry *a = p->tracks[1]->mdia.minf.stbl.stsd.entries.at(0).audio;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->object_type_indication, 64u);
    EXPECT_EQ(a->audio_object_type, 2);
    EXPECT_EQ(a->sampling_frequency_index, 4);
    EXPECT_EQ(a->channel_configuration, 2);
    EXPECT_EQ(p->tracks[2]->mdia.minf.stbl.stsd.entries.at(0).audio->object_type_indication, 0x6Bu);

    TQPLAYER_FRAME_S fr;
    // The three tracks have one sample each, all at time 0, and the frames are expected in track
    // order, which is also their order in mdat.
    ASSERT_EQ(f.read(READ_NEXT, &fr), 0u);  // video (all key: no stss)
    EXPECT_EQ(fr.ulFrameType, 0u);
    ASSERT_EQ(f.read(READ_NEXT, &fr), 0u);
    EXPECT_EQ(fr.enPayloadType, static_cast<u32>(TQPLAYER_PAYLOAD_AAC));
    EXPECT_EQ(fr.ulFrameType, 7u);
    EXPECT_EQ(fr.ucAacSampleIndex, 4);
    EXPECT_EQ(fr.ucAacObjectType, 2);
    EXPECT_EQ(fr.ucAacChannels, 2);
    ASSERT_EQ(f.read(READ_NEXT, &fr), 0u);
    EXPECT_EQ(fr.enPayloadType, static_cast<u32>(TQPLAYER_PAYLOAD_MP2));
    EXPECT_EQ(fr.ulFrameType, 0u);
    EXPECT_EQ(fr.ulLen, 12u);
}

TEST(Mp4Frames, FaultyFilesEndCleanly) {
    // No trak: refused. Tracks but no mdat: opens and ends at once.
    EXPECT_EQ(MemFile(make_file({})).parser(), nullptr);
    MemFile nomdat(make_file({video_track({unit(kIdr)}, {1})}, false));
    ASSERT_NE(nomdat.parser(), nullptr);
    TQPLAYER_FRAME_S fr;
    EXPECT_EQ(nomdat.read(READ_NEXT, &fr), FILE_ERR_READ_END);

    // A unit length that runs past its sample: only whole units leave.
    Bytes bad = unit(kP5);
    Bytes tail = unit(kP7);
    // Turns the length 7 into 127 while seven bytes follow. The first unit of the sample is still
    // whole and must come out alone. Sync list {2} keeps this sample from being a key frame, so no
    // parameter sets are expected in front.
    tail[3] = 0x7F;
    MemFile f(make_file({video_track({cat({bad, tail}), unit(kP5)}, {2})}));
    ASSERT_NE(f.parser(), nullptr);
    ASSERT_EQ(f.read(READ_NEXT, &fr), 0u);
    EXPECT_EQ(f.data(fr), cat({Bytes{0, 0, 0, 1}, kP5}));
    ASSERT_EQ(f.read(READ_NEXT, &fr), 0u);

    // A sample larger than the frame buffer is dropped with an error; the
    // next read goes on with the following sample.
    MemFile big(make_file({video_track({unit(Bytes(FILE_FRAME_BUF_SIZE, 0x41)), unit(kP5)}, {1})}));
    ASSERT_NE(big.parser(), nullptr);
    EXPECT_EQ(big.read(READ_NEXT, &fr), 1u);
    ASSERT_EQ(big.read(READ_NEXT, &fr), 0u);
    EXPECT_EQ(big.data(fr), cat({Bytes{0, 0, 0, 1}, kP5}));

    // A parameter set longer than its configuration is refused.
    TrackSpec t = video_track({unit(kIdr)}, {1});
    // Claims 200 bytes where 11 remain in the box after the length field.
    t.entry = avc1(avcC(0xFF, 0xE1, 200));
    EXPECT_EQ(MemFile(make_file({t})).parser(), nullptr);
}

TEST(Mp4Frames, BackwardStepsThroughKeyFrames) {
    MemFile f(make_file(
        {video_track({unit(kIdr), unit(kP5), unit(kIdr), unit(kP5), unit(kP7)}, {1, 3})}));
    ASSERT_NE(f.parser(), nullptr);
    TQPLAYER_FRAME_S fr;
    EXPECT_EQ(f.read(READ_PREV_SYNC, &fr), FILE_ERR_READ_HEAD);
    // Runs to the end so that the backward steps start behind the last sample; the key frames are
    // then met at 6000 and 0.
    while (f.read(READ_NEXT, &fr) == 0) {
    }
    ASSERT_EQ(f.read(READ_PREV_SYNC, &fr), 0u);
    EXPECT_EQ(fr.u64TimeStamp, 6000u);
    ASSERT_EQ(f.read(READ_PREV_SYNC, &fr), 0u);
    EXPECT_EQ(fr.u64TimeStamp, 0u);
    EXPECT_EQ(f.read(READ_PREV_SYNC, &fr), FILE_ERR_READ_HEAD);
    // The forward read after a backward one hands out that key frame again.
    ASSERT_EQ(f.read(READ_NEXT, &fr), 0u);
    EXPECT_EQ(fr.u64TimeStamp, 0u);
}

}  // namespace
