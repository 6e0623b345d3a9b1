// Audio decoders and encoders of the codec module against ffmpeg-made and
// ffmpeg-checked media.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "player/core/codec.h"
#include "player/core/codec_test_support.h"

using namespace codec_test;

namespace {

// Takes the bytes in the machine's own order, so s16le data needs a little-endian host. An odd
// last byte is dropped.
std::vector<int16_t> ToSamples(const std::vector<uint8_t> &b) {
    std::vector<int16_t> s(b.size() / 2);
    memcpy(s.data(), b.data(), s.size() * 2);
    return s;
}

// Frequency of a tone from its rising zero crossings, over the middle of the
// signal (stride picks one channel of interleaved audio).
double ToneHz(const std::vector<int16_t> &s, int rate, size_t stride = 1, size_t first = 0) {
    size_t n = s.size() / stride;
    // Only the middle half is measured, because codec delay and padding disturb the tone near both
    // ends.
    size_t from = n / 4;
    size_t to = n * 3 / 4;
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i) {
        // A sine rises through zero once a period. One second of 440 Hz at 8000 Hz is measured
        // over samples 2000 to 6000: about 220 crossings * 8000 / 4000 = 440.
        if (s[(i - 1) * stride + first] < 0 && s[i * stride + first] >= 0) ++crossings;
    }
    return to > from ? crossings * static_cast<double>(rate) / static_cast<double>(to - from) : 0;
}

std::vector<uint8_t> FfmpegPcm(const std::string &args) {
    std::string out =
        Run("ffmpeg -nostdin -hide_banner -loglevel error " + args + " -f s16le - 2>/dev/null");
    // The string carries raw samples, zero bytes included, so it is copied by its iterators and
    // not as a C string.
    return std::vector<uint8_t>(out.begin(), out.end());
}

// Ties one decoder to a test's scope, so that a failed ASSERT, which returns from the test at
// once, still frees the codec. The out record stays readable after each call for checks of rate
// and channels.
struct AudioDecoder {
    tagCodecS codec;
    tagDecodedFrameS out;
    explicit AudioDecoder(u32 code) {
        memset(&codec, 0, sizeof(codec));
        memset(&out, 0, sizeof(out));
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_EQ(CODE_CreateCode(1, code, nullptr, &codec), 0u);
    }
    ~AudioDecoder() { CODE_FreeCode(&codec); }
    u32 Decode(const uint8_t *data, size_t len, std::vector<uint8_t> *pcm) {
        tagCodecInputS in = {const_cast<uint8_t *>(data), static_cast<u32>(len), 0, 0};
        u32 r = CODE_Decoder(&codec, &in, 0, &out, 0);
        // The samples are copied at once, as the plane is valid only until the next decode.
        // ulLineSize[0] is the PCM length in bytes here.
        if (r == 0) pcm->insert(pcm->end(), out.pucPlane[0], out.pucPlane[0] + out.ulLineSize[0]);
        return r;
    }
};

TEST(CodecAudioTest, AacStereoDecodesLikeFfmpeg) {
    TempDir dir;
    std::string file = dir.File("a.aac");
    ASSERT_TRUE(
        Ffmpeg("-f lavfi -i sine=f=440:sample_rate=44100:d=1 -f lavfi -i "
               "sine=f=1000:sample_rate=44100:d=1 -filter_complex amerge=inputs=2 "
               "-c:a aac -b:a 128k -f adts",
               file));
    std::vector<uint8_t> data = ReadAll(file);
    AudioDecoder dec(CODEC_AAC);
    std::vector<uint8_t> pcm;
    size_t pos = 0;
    int frames = 0;
    // Walks the file one ADTS frame at a time; 7 bytes is the header without a CRC.
    while (pos + 7 <= data.size()) {
        ASSERT_EQ(data[pos], 0xFF);
        // The 13-bit frame length, header included, is spread over three bytes: two bits, eight
        // bits, three bits. With low bits 0, then 0x2E and 0x7F, it is 46 * 8 + 3 = 371.
        size_t len = ((data[pos + 3] & 3u) << 11) | (data[pos + 4] << 3) | (data[pos + 5] >> 5);
        ASSERT_GE(len, 7u);
        // A length below 7 could leave pos standing still or inside a header, so this also
        // guarantees that the loop ends.
        ASSERT_LE(pos + len, data.size());
        ASSERT_EQ(dec.Decode(data.data() + pos, len, &pcm), 0u);
        EXPECT_EQ(dec.out.ulChannels, 2u);
        EXPECT_EQ(dec.out.ulSampleRate, 44100u);
        EXPECT_EQ(dec.out.ulBitsPerSample, 16u);
        pos += len;
        ++frames;
    }
    // One second at 44100 Hz is about 43 frames of 1024 samples.
    ASSERT_GT(frames, 40);
    std::vector<uint8_t> ref = FfmpegPcm("-i '" + file + "'");
    ASSERT_EQ(pcm.size(), ref.size());
    auto a = ToSamples(pcm);
    auto b = ToSamples(ref);
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    // A difference of one step is allowed for rounding to 16 bits.
    EXPECT_LE(worst, 1);
    // Each channel keeps its own tone: both planes were interleaved.
    EXPECT_NEAR(ToneHz(a, 44100, 2, 0), 440, 10);
    EXPECT_NEAR(ToneHz(a, 44100, 2, 1), 1000, 20);
}

TEST(CodecAudioTest, AacRejectedFrameAsksForRebuild) {
    AudioDecoder dec(CODEC_AAC);
    // 0x5A repeated never forms the twelve set bits of an ADTS sync word.
    std::vector<uint8_t> junk(200, 0x5A);
    std::vector<uint8_t> pcm;
    u32 r = dec.Decode(junk.data(), junk.size(), &pcm);
    EXPECT_TRUE(r == PLAYER_ERR_AUDIO_DECODE || r == PLAYER_ERR_DECODE) << r;
}

TEST(CodecAudioTest, MpegAudioDecodesTo8kBlocks) {
    TempDir dir;
    struct Case {
        const char *name;
        // Without the bit reservoir each MP3 frame carries all its own data and does not depend on
        // earlier frames.
        const char *codec;
    } cases[] = {{"a.mp3", "libmp3lame -b:a 64k -reservoir 0"}, {"a.mp2", "mp2 -b:a 64k"}};
    for (const Case &c : cases) {
        std::string file = dir.File(c.name);
        ASSERT_TRUE(Ffmpeg(
            "-f lavfi -i sine=f=440:sample_rate=44100:d=2 -ac 1 -c:a " + std::string(c.codec),
            file));
        std::vector<uint8_t> data = ReadAll(file);
        AudioDecoder dec(CODEC_MP2);
        std::vector<uint8_t> pcm;
        int blocks = 0;
        // At 64 kbit/s and 44100 Hz a frame is about 144 * 64000 / 44100 = 208 bytes, so pieces of
        // 100 bytes make the decoder gather a frame over several calls.
        for (size_t pos = 0; pos < data.size(); pos += 100) {
            size_t n = std::min<size_t>(100, data.size() - pos);
            u32 r = dec.Decode(data.data() + pos, n, &pcm);
            if (r == 0) {
                ++blocks;
                // 1280 bytes are 640 samples of 16 bits, 80 ms at 8000 Hz.
                EXPECT_GE(dec.out.ulLineSize[0], 1280u);
                EXPECT_EQ(dec.out.ulSampleRate, 8000u);
                EXPECT_EQ(dec.out.ulChannels, 1u);
            } else {
                // A call that yields no block is normal while input gathers, but only these two
                // results may say so.
                EXPECT_TRUE(r == PLAYER_ERR_NO_OUTPUT || r == 1u) << c.name << " " << r;
            }
        }
        EXPECT_GT(blocks, 5) << c.name;
        // Two seconds at 8000 Hz, less what stays gathering at the end.
        EXPECT_GT(pcm.size(), 2u * 8000 * 2 * 8 / 10) << c.name;
        EXPECT_NEAR(ToneHz(ToSamples(pcm), 8000), 440, 10) << c.name;
    }
}

TEST(CodecAudioTest, G711DecodesLikeFfmpeg) {
    TempDir dir;
    struct Case {
        u32 code;
        const char *fmt;
    } cases[] = {{CODEC_G711U, "mulaw"}, {CODEC_G711A, "alaw"}};
    for (const Case &c : cases) {
        std::string file = dir.File(std::string("a.") + c.fmt);
        ASSERT_TRUE(Ffmpeg(
            "-f lavfi -i sine=f=440:sample_rate=8000:d=1 -ac 1 -f " + std::string(c.fmt), file));
        std::vector<uint8_t> data = ReadAll(file);
        AudioDecoder dec(c.code);
        std::vector<uint8_t> pcm;
        // G.711 has no frames, so the 8000 codes can be cut anywhere; the pieces are 3000, 3000
        // and 2000 bytes and each must decode.
        for (size_t pos = 0; pos < data.size(); pos += 3000) {
            size_t n = std::min<size_t>(3000, data.size() - pos);
            ASSERT_EQ(dec.Decode(data.data() + pos, n, &pcm), 0u);
        }
        std::vector<uint8_t> ref =
            FfmpegPcm("-f " + std::string(c.fmt) + " -ar 8000 -ac 1 -i '" + file + "'");
        // G.711 maps each code to one fixed sample value, so the match must be exact and no
        // tolerance is given.
        EXPECT_EQ(pcm, ref) << c.fmt;
    }
}

std::vector<uint8_t> SinePcm8k(double seconds) {
    return FfmpegPcm("-f lavfi -i sine=f=440:sample_rate=8000:d=" + std::to_string(seconds) +
                     " -ac 1");
}

TEST(CodecAudioTest, UlawEncoderMatchesFfmpeg) {
    TempDir dir;
    std::vector<uint8_t> pcm = SinePcm8k(1);
    ASSERT_EQ(pcm.size(), 16000u);
    tagCodecS enc;
    memset(&enc, 0, sizeof(enc));
    ASSERT_EQ(CODE_CreateCode(0, CODEC_G711U, nullptr, &enc), 0u);
    std::vector<uint8_t> coded;
    // 320 bytes are 160 samples, 20 ms, and code to 160 bytes. The 16000 bytes make exactly 50
    // such blocks.
    for (size_t pos = 0; pos < pcm.size(); pos += 320) {
        tagDecodedFrameS in;
        memset(&in, 0, sizeof(in));
        in.pucPlane[0] = pcm.data() + pos;
        in.ulLineSize[0] = 320;
        tagCodecOutputS out = {nullptr, 0};
        ASSERT_EQ(CODE_Encoder(&enc, &in, &out), 0u);
        ASSERT_EQ(out.ulLen, 160u);
        coded.insert(coded.end(), out.pucData, out.pucData + out.ulLen);
    }
    CODE_FreeCode(&enc);
    std::string raw = dir.File("in.raw");
    std::string mine = dir.File("mine.ul");
    FILE *f = fopen(raw.c_str(), "wb");
    fwrite(pcm.data(), 1, pcm.size(), f);
    fclose(f);
    f = fopen(mine.c_str(), "wb");
    fwrite(coded.data(), 1, coded.size(), f);
    fclose(f);
    // Decoded back by ffmpeg, every sample lies within the law's step.
    std::vector<uint8_t> back = FfmpegPcm("-f mulaw -ar 8000 -ac 1 -i '" + mine + "'");
    ASSERT_EQ(back.size(), pcm.size());
    auto a = ToSamples(pcm);
    auto b = ToSamples(back);
    for (size_t i = 0; i < a.size(); ++i) {
        // The law's steps widen with the level, and so does the permitted error: 16 near silence,
        // but 8000 / 16 + 16 = 516 for a sample of 8000.
        ASSERT_LE(std::abs(a[i] - b[i]), std::abs(a[i]) / 16 + 16) << i;
    }
    EXPECT_EQ(codec_test::Run(
                  "ffprobe -v error -f mulaw -ar 8000 -ac 1 -show_entries stream=codec_name -of "
                  "default=nw=1:nk=1 '" +
                  mine + "'"),
              "pcm_mulaw\n");
}

struct Collected {
    std::vector<uint8_t> bytes;
    int frames = 0;
    std::vector<u64> times;
};

// Appends a copy of each coded frame, so nothing here relies on the encoder's buffer once the
// callback has returned.
void Collect(u8 *data, i32 len, u64 time, void *user) {
    auto *c = static_cast<Collected *>(user);
    c->bytes.insert(c->bytes.end(), data, data + len);
    c->frames++;
    c->times.push_back(time);
}

TEST(CodecAudioTest, EncodersOutputIsAcceptedAndDecodesBack) {
    TempDir dir;
    std::vector<uint8_t> pcm = SinePcm8k(2);
    struct Case {
        u32 code;
        const char *ext;
        const char *codec_name;
        // The rate the coded file must show. The MP2 output is expected at 44100 Hz although the
        // input is 8000 Hz, whereas AAC keeps the input rate.
        const char *rate;
    } cases[] = {{CODEC_MP2, "mp2", "mp2", "44100"}, {CODEC_AAC, "aac", "aac", "8000"}};
    for (const Case &c : cases) {
        tagCodecS enc;
        memset(&enc, 0, sizeof(enc));
        enc.ulSampleRate = 8000;
        tagDecodedFrameS in;
        memset(&in, 0, sizeof(in));
        in.ulSampleRate = 8000;
        in.ulChannels = 1;
        in.enCodec = CODEC_G711U;
        // The input record doubles as the creation parameter, so its rate, channels and codec are
        // filled in before this call.
        ASSERT_EQ(CODE_CreateCode(0, c.code, &in, &enc), 0u) << c.ext;
        Collected got;
        if (c.code == CODEC_MP2) {
            ASSERT_EQ(CODE_SetMp2DataCallBack(&enc, Collect, &got), 0u);
        } else {
            ASSERT_EQ(CODE_SetAacDataCallBack(&enc, Collect, &got), 0u);
        }
        // 640 bytes are 320 samples, 40 ms; two seconds make 50 blocks.
        for (size_t pos = 0; pos + 640 <= pcm.size(); pos += 640) {
            in.pucPlane[0] = pcm.data() + pos;
            in.ulLineSize[0] = 640;
            in.u64TimeStamp = pos;
            do {
                // The coded bytes reach Collect, so no output record is passed. For AAC the same
                // block is offered again until bInputDone is set, since one call need not use up
                // the input; MP2 takes its block in one call.
                ASSERT_EQ(CODE_Encoder(&enc, &in, nullptr), 0u) << c.ext;
            } while (c.code == CODEC_AAC && enc.bInputDone == 0);
        }
        // got was declared after the encoder but is still in scope here, so the callback's user
        // value stays valid as long as the codec exists.
        CODE_FreeCode(&enc);
        ASSERT_GT(got.frames, 10) << c.ext;
        std::string file = dir.File(std::string("out.") + c.ext);
        FILE *f = fopen(file.c_str(), "wb");
        fwrite(got.bytes.data(), 1, got.bytes.size(), f);
        fclose(f);
        EXPECT_EQ(Probe(file, "codec_name"), c.codec_name) << c.ext;
        EXPECT_EQ(Probe(file, "sample_rate"), c.rate) << c.ext;
        std::vector<uint8_t> back = FfmpegPcm("-i '" + file + "' -ar 8000 -ac 1");
        // A fifth may be missing, which leaves room for samples still gathering when the encoder
        // was freed.
        EXPECT_GT(back.size(), pcm.size() * 8 / 10) << c.ext;
        EXPECT_NEAR(ToneHz(ToSamples(back), 8000), 440, 15) << c.ext;
    }
}

}  // namespace
