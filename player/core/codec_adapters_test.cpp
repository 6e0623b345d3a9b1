// Codec adapters: G.711 limits and saturation, MPEG audio input limit and
// argument checks.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "player/core/codec_adapters.h"
#include "player/core/codec_test_support.h"

namespace {

// Every sample value codes to the byte ffmpeg's A-law gives it, so that
// files made by either are the same.
TEST(CodecAdaptersTest, AlawOfEverySampleEqualsFfmpegs) {
    std::vector<int16_t> pcm;
    for (int v = -32768; v <= 32767; ++v) pcm.push_back(static_cast<int16_t>(v));
    // G711Encoder takes whole blocks of 80 samples, so the 65536 values are padded with zeros to
    // 820 blocks, 65600 samples.
    pcm.resize((pcm.size() + 79) / 80 * 80, 0);
    codec_test::TempDir dir;
    {
        std::ofstream out(dir.File("all.pcm"), std::ios::binary);
        out.write(reinterpret_cast<const char *>(pcm.data()),
                  static_cast<std::streamsize>(pcm.size() * 2));
    }
    ASSERT_TRUE(codec_test::Ffmpeg(
        "-f s16le -ar 8000 -ac 1 -i '" + dir.File("all.pcm") + "' -c:a pcm_alaw -f alaw",
        dir.File("all.alaw")));
    const std::vector<uint8_t> theirs = codec_test::ReadAll(dir.File("all.alaw"));
    ASSERT_EQ(theirs.size(), pcm.size());
    std::vector<uint8_t> ours(pcm.size());
    for (size_t i = 0; i < pcm.size(); i += 80) {
        i32 n = 0;
        // The length counts PCM bytes: 160 bytes are 80 samples and give 80 codes, so one index
        // serves both the input and the output.
        ASSERT_EQ(G711Encoder(&pcm[i], 160, &ours[i], &n, 0), 0);
    }
    size_t differing = 0;
    for (size_t i = 0; i < ours.size(); ++i) differing += ours[i] != theirs[i];
    EXPECT_EQ(differing, 0u);
}

TEST(CodecAdaptersTest, G711EncoderLengths) {
    std::vector<int16_t> pcm(1000, 1234);
    std::vector<u8> out(1000);
    struct Case {
        // out_len starts at -1, so an expected -1 means a refused length leaves it untouched,
        // while the unknown law 2 sets it to 0. 150 is not a whole block; 1760 is eleven whole
        // blocks but too long, while 1600 still passes.
        i32 len, law, result, out_len;
    } cases[] = {{160, 1, 0, 80},  {1600, 0, 0, 800}, {1760, 1, -3, -1},
                 {150, 1, -3, -1}, {-160, 1, -3, -1}, {160, 2, -2, 0}};
    for (const Case &c : cases) {
        i32 out_len = -1;
        EXPECT_EQ(G711Encoder(pcm.data(), c.len, out.data(), &out_len, c.law), c.result) << c.len;
        EXPECT_EQ(out_len, c.out_len) << c.len;
    }
    i32 n = 0;
    EXPECT_EQ(G711Encoder(nullptr, 160, out.data(), &n, 1), -1);
}

TEST(CodecAdaptersTest, G711SaturationAndRoundTrip) {
    int16_t hi[80];
    for (auto &s : hi) s = 32767;
    u8 out[80];
    i32 n = 0;
    ASSERT_EQ(G711Encoder(hi, 160, out, &n, 0), 0);
    // A-law inverts every other bit, so the loudest positive code 0xFF is sent as 0xFF ^ 0x55 =
    // 0xAA. µ-law inverts all of them, which makes its loudest positive code 0x80.
    EXPECT_EQ(out[0], 0xAA);
    ASSERT_EQ(G711Encoder(hi, 160, out, &n, 1), 0);
    EXPECT_EQ(out[0], 0x80);
    // Every code decodes and encodes back to itself.
    for (i32 law : {0, 1}) {
        u8 codes[256];
        for (int i = 0; i < 256; ++i) codes[i] = static_cast<u8>(i);
        int16_t pcm[256];
        i32 len = 0;
        ASSERT_EQ(G711Decoder(codes, 256, pcm, &len, law), 0);
        // The decoder reports bytes, not samples: 256 codes become 256 samples of two bytes.
        EXPECT_EQ(len, 512);
        u8 back[256];
        // 256 codes are not a whole number of blocks. The last block starts at 240 and holds 16
        // codes and 64 zero samples, which the bound on j keeps out of back.
        for (int i = 0; i < 256; i += 80) {
            int16_t block[80] = {};
            for (int j = 0; j < 80 && i + j < 256; ++j) block[j] = pcm[i + j];
            u8 b[80];
            ASSERT_EQ(G711Encoder(block, 160, b, &len, law), 0);
            for (int j = 0; j < 80 && i + j < 256; ++j) back[i + j] = b[j];
        }
        for (int i = 0; i < 256; ++i) {
            // µ-law's two zero codes (0x7F, 0xFF) both come back as 0xFF.
            if (law == 1 && i == 0x7F) continue;
            EXPECT_EQ(back[i], i) << "law " << law;
        }
    }
    // Starting from 7 shows that the decoder itself writes 0, both for empty input and for an
    // unknown law.
    i32 len = 7;
    u8 none = 0;
    int16_t o = 0;
    EXPECT_EQ(G711Decoder(&none, 0, &o, &len, 1), 0);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(G711Decoder(&none, 1, &o, &len, 3), -2);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(G711Decoder(&none, -1, &o, &len, 1), -4);
}

TEST(CodecAdaptersTest, MadInputLimit) {
    void *h = dsp_mad_dec_init();
    ASSERT_NE(h, nullptr);
    // One byte more than MAD_IN_BUF_SIZE, the most a single call may bring.
    std::vector<u8> in(2305, 0);
    std::vector<int16_t> out(1500);
    tagMadDecRecS rec = {in.data(), 2305, out.data(), 3000, 0, 0};
    EXPECT_EQ(dsp_mad_dec_decode(h, &rec), -2);
    // The refused call must leave the handle usable. 2304 zero bytes fit but hold no frame sync,
    // so the call succeeds with no samples.
    rec.ulInLen = 2304;
    EXPECT_EQ(dsp_mad_dec_decode(h, &rec), 0);
    EXPECT_EQ(rec.ulSamples, 0u);
    EXPECT_EQ(dsp_mad_dec_decode(nullptr, &rec), -1);
    EXPECT_EQ(dsp_mad_dec_destroy(h), 0);
}

TEST(CodecAdaptersTest, HandleChecks) {
    EXPECT_EQ(dsp_bbd_dec_init(nullptr), -1);
    EXPECT_EQ(dsp_bbd_dec_destroy(nullptr), -1);
    EXPECT_EQ(dec_h264_destroy(nullptr), -2);
    tagAacEncCfgS cfg = {1, 12, 8000, 1, 1024, 0};
    void *enc = nullptr;
    // 12 bits a sample is refused before anything is allocated, so enc stays null and needs no
    // destroy.
    EXPECT_EQ(dsp_faac_enc_init(&enc, &cfg, 8000), -5);
    EXPECT_EQ(dsp_faac_enc_init(nullptr, &cfg, 8000), -2);
    EXPECT_EQ(dsp_faac_enc_destroy(nullptr), -2);
    cfg.ulBitsPerSample = 16;
    ASSERT_EQ(dsp_faac_enc_init(&enc, &cfg, 8000), 0);
    std::vector<int16_t> pcm(1024, 0);
    u8 out[768];
    // The length goes in as the room in out and comes back as the bytes written.
    i32 len = sizeof(out);
    // One channel needs exactly 1024 samples; a shorter count is refused, not padded.
    EXPECT_EQ(dsp_faac_enc_encode(enc, pcm.data(), 1000, out, &len), -2);
    EXPECT_EQ(dsp_faac_enc_destroy(enc), 0);
}

}  // namespace
