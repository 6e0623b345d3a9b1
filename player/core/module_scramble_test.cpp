#include "player/core/module_scramble.h"

#include <gtest/gtest.h>
#include <mbedtls/rsa.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "player/core/codec.h"
#include "player/core/module_rtp.h"
#include "player/core/module_sei_test_support.h"

namespace {

using namespace sei_test;

// One key file for the whole suite: making RSA keys is slow under the
// sanitizers.
class ScrambleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir();
        TQRSA_SetKeyPath((dir_->path() + "/keys/player.key").c_str());
    }
    static void TearDownTestSuite() {
        TQRSA_SetKeyPath("");
        delete dir_;
    }
    static const TQRSA_KEY_S *Key() { return TQRSA_GetPlayerKey(); }
    static TempDir *dir_;
    LogCapture logs;
};

TempDir *ScrambleTest::dir_ = nullptr;

Bytes EncryptWith(const TQRSA_KEY_S *key, const Bytes &plain) {
    mbedtls_rsa_context rsa;
    mbedtls_rsa_init(&rsa, MBEDTLS_RSA_PKCS_V15, 0);
    mbedtls_mpi_read_string(&rsa.N, 16, key->szN);
    mbedtls_mpi_lset(&rsa.E, key->lExponent);
    rsa.len = 128;
    Bytes out(128);
    auto rng = [](void *, unsigned char *p, size_t n) {
        for (size_t i = 0; i < n; ++i) p[i] = static_cast<unsigned char>(0x5A + i);
        return 0;
    };
    EXPECT_EQ(0, mbedtls_rsa_pkcs1_encrypt(&rsa, rng, nullptr, MBEDTLS_RSA_PUBLIC, plain.size(),
                                           plain.data(), out.data()));
    mbedtls_rsa_free(&rsa);
    return out;
}

TEST_F(ScrambleTest, KeyIsMadePerInstallAndKeptPrivate) {
    const TQRSA_KEY_S *key = Key();
    ASSERT_NE(nullptr, key);
    EXPECT_EQ(1024, key->lKeyBits);
    EXPECT_EQ(65537, key->lExponent);
    EXPECT_EQ(256u, std::strlen(key->szN));
    EXPECT_EQ(128u, std::strlen(key->szQP));
    const std::string path = dir_->path() + "/keys/player.key";
    struct stat st;
    ASSERT_EQ(0, stat(path.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    const std::string n = key->szN;
    TQRSA_ResetPlayerKey();
    ASSERT_NE(nullptr, Key());
    EXPECT_EQ(n, Key()->szN);

    // A key file others can read is refused.
    const std::string open = dir_->path() + "/open.key";
    {
        std::ifstream src(path);
        std::ofstream dst(open);
        dst << src.rdbuf();
    }
    chmod(open.c_str(), 0644);
    TQRSA_SetKeyPath(open.c_str());
    EXPECT_EQ(nullptr, TQRSA_GetPlayerKey());
    TQRSA_SetKeyPath(path.c_str());
}

TEST_F(ScrambleTest, RsaDecrypt) {
    const TQRSA_KEY_S *key = Key();
    ASSERT_NE(nullptr, key);
    const Bytes plain = {1, 2, 3, 4, 5, 6, 7, 8};
    const Bytes cipher = EncryptWith(key, plain);
    u8 out[128] = {};
    ASSERT_EQ(0u, TQRSA_Decrypt(key, cipher.data(), out));
    EXPECT_EQ(0, std::memcmp(out, plain.data(), plain.size()));

    Bytes bad = cipher;
    bad[5] ^= 0x40;
    const u32 r = TQRSA_Decrypt(key, bad.data(), out);
    EXPECT_TRUE(r >= 0x1001 && r <= 0x1009) << std::hex << r;
    EXPECT_EQ(3u, TQRSA_Decrypt(nullptr, cipher.data(), out));
    TQRSA_KEY_S empty{};
    EXPECT_EQ(3u, TQRSA_Decrypt(&empty, cipher.data(), out));
}

tagScrambleKeyS KeyWithByte(u8 b, bool h265 = false) {
    tagScrambleKeyS k{};
    k.ulKeyValue = 0x12345600u | b;
    k.bH265 = h265;
    return k;
}

TEST_F(ScrambleTest, DescrambleRules) {
    // 00 00 03 02 after the protected 16 bytes becomes 00 00 02, then XOR.
    const Bytes head = Cat({kSc4, {0x67, 1, 2}, kSc4, {0x65}, Bytes(15, 0x11)});
    Bytes frame = Cat({head, {0x00, 0x00, 0x03, 0x02, 0x7F}});
    tagScrambleKeyS key = KeyWithByte(0x31);
    u32 len = static_cast<u32>(frame.size());
    ASSERT_EQ(0u, Enc_Descramble(&key, frame.data(), &len));
    EXPECT_EQ(head.size() + 4, len);
    EXPECT_EQ(Cat({head, {0x31, 0x31, 0x33, 0x4E}}), Bytes(frame.begin(), frame.begin() + len));

    // Low nibble 0 is replaced by the fixed pattern.
    frame = Cat({head, {0x00}});
    key = KeyWithByte(0x30);
    len = static_cast<u32>(frame.size());
    ASSERT_EQ(0u, Enc_Descramble(&key, frame.data(), &len));
    EXPECT_EQ(0x35, frame[head.size()]);

    // Slice header too close to the end: nothing changes.
    frame = Cat({kSc4, {0x65}, Bytes(10, 0x22)});
    const Bytes before = frame;
    len = static_cast<u32>(frame.size());
    ASSERT_EQ(0u, Enc_Descramble(&key, frame.data(), &len));
    EXPECT_EQ(before, frame);
    EXPECT_EQ(before.size(), len);

    // No matching slice: failure, frame unchanged.
    frame = Cat({kSc4, {0x41}, Bytes(30, 0x22)});
    len = static_cast<u32>(frame.size());
    EXPECT_EQ(PLAYER_ERR_PARAM, SCRAMBLE_Descramble(&key, CODEC_H264, 0, frame.data(), &len));
    EXPECT_TRUE(LogCapture::Has("Port[000] SCRAMBLE_Descramble Failed, Enc_Descramble Error"));
    EXPECT_EQ(PLAYER_ERR_PARAM, SCRAMBLE_Descramble(nullptr, CODEC_H264, 0, frame.data(), &len));
    EXPECT_TRUE(LogCapture::Has("SCRAMBLE_Descramble Failed, Key is Null"));
    // ... but the non-key routine finds it.
    EXPECT_EQ(0u, SCRAMBLE_Descramble(&key, CODEC_H264, 1, frame.data(), &len));

    // Frames of a million bytes or more are descrambled too.
    Bytes big = Cat({kSc4, {0x65}, Bytes(1000000, 0x00)});
    for (size_t i = 20; i < big.size(); i += 2) big[i] = 0x44;
    len = static_cast<u32>(big.size());
    key = KeyWithByte(0x31);
    ASSERT_EQ(0u, SCRAMBLE_Descramble(&key, CODEC_H264, 0, big.data(), &len));
    EXPECT_EQ(0x31, big[21]);
    EXPECT_EQ(0x44 ^ 0x31, big[22]);
}

TEST_F(ScrambleTest, KeyDerivation) {
    const u8 k4[4] = {1, 2, 3, 4};
    tagScrambleKeyS *a = SCRAMBLE_CreateKey(3, k4, 0x11223344);
    tagScrambleKeyS *b = SCRAMBLE_CreateKey(3, k4, 0x11223345);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(3, a->ucMajor);
    EXPECT_EQ(0x11223344u, a->ulRandValue);
    EXPECT_NE(a->ulKeyValue, b->ulKeyValue);
    SCRAMBLE_FreeKey(&a);
    SCRAMBLE_FreeKey(&b);
    EXPECT_EQ(nullptr, a);
}

// Scrambled streams made by the generator with this install's public key
// come out byte-identical to their clear source.
TEST_F(ScrambleTest, GeneratedStreamsDescrambleToTheirSource) {
    const TQRSA_KEY_S *key = Key();
    ASSERT_NE(nullptr, key);
    for (const char *codec : {"h264", "h265"}) {
        TempDir out;
        ASSERT_TRUE(RunStreamGen(std::string("scramble --codec ") + codec + " --modulus " +
                                 key->szN + " --out " + out.path()));
        const u32 ulCodec = std::string(codec) == "h264" ? CODEC_H264 : CODEC_H265;
        const auto clear = ReadAus(out.path() + "/clear.aus");
        auto scrambled = ReadAus(out.path() + "/scrambled.aus");
        ASSERT_EQ(clear.size(), scrambled.size());
        ASSERT_GE(clear.size(), 10u);
        tagSeiInfoS sei;
        Sei_InitSeiInfo(&sei);
        tagScramblePortS port{};
        int keyFrames = 0;
        for (size_t i = 0; i < scrambled.size(); ++i) {
            Bytes &au = scrambled[i];
            const i32 kind =
                RTP_CheckKeyFrame(ulCodec, clear[i].data(), static_cast<u32>(clear[i].size())) == 0
                    ? 0
                    : 1;
            keyFrames += kind == 0;
            Sei_Parse(ulCodec, au.data(), static_cast<i32>(au.size()), &sei);
            u32 len = static_cast<u32>(au.size());
            ASSERT_EQ(0u, Player_ScrambleWork(5, ulCodec, kind, au.data(), &len, &sei, &port)) << i;
            EXPECT_EQ(1u, port.bScrambled);
            ASSERT_EQ(clear[i], Bytes(au.begin(), au.begin() + len)) << codec << " frame " << i;
        }
        EXPECT_GE(keyFrames, 3);

        // A clear key frame (no key SEI) ends the scrambled state and is
        // never touched.
        Bytes plain = clear.back();
        Bytes ref = plain;
        Sei_Parse(ulCodec, plain.data(), static_cast<i32>(plain.size()), &sei);
        sei.ulFlags = 0;
        u32 len = static_cast<u32>(plain.size());
        EXPECT_EQ(0u, Player_ScrambleWork(5, ulCodec, 0, plain.data(), &len, &sei, &port));
        EXPECT_EQ(0u, port.bScrambled);
        EXPECT_EQ(ref, plain);
        SCRAMBLE_ReleasePort(&port);
        Sei_FreeSeiInfo(&sei);
    }
}

TEST_F(ScrambleTest, KeyFrameStates) {
    const TQRSA_KEY_S *key = Key();
    ASSERT_NE(nullptr, key);
    tagSeiInfoS sei;
    Sei_InitSeiInfo(&sei);
    tagScramblePortS port{};
    Bytes frame = Cat({kSc4, {0x65}, Bytes(40, 0x21)});
    u32 len = static_cast<u32>(frame.size());

    sei.ulFlags = SEI_FLAG_RAND;
    EXPECT_EQ(544u, Player_ScrambleWork(1, CODEC_H264, 0, frame.data(), &len, &sei, &port));
    EXPECT_TRUE(LogCapture::Has("Port[001] Player_ScrambleWork Failed, KeyM Sei not Find."));
    sei.ulFlags = SEI_FLAG_KEYM;
    EXPECT_EQ(544u, Player_ScrambleWork(1, CODEC_H264, 0, frame.data(), &len, &sei, &port));
    EXPECT_TRUE(LogCapture::Has("Port[001] Player_ScrambleWork Failed, Rand Sei not Find."));
    EXPECT_EQ(0u, sei.ulFlags);

    // Undecryptable key material.
    sei.ulFlags = SEI_FLAG_KEYM | SEI_FLAG_RAND;
    sei.lKeyMLen = 128;
    std::memset(sei.aucKeyM, 0x77, 128);
    EXPECT_EQ(544u, Player_ScrambleWork(1, CODEC_H264, 0, frame.data(), &len, &sei, &port));
    EXPECT_EQ(0u, port.bScrambled);

    // Good material; then a new random value needs no new decryption: with
    // the key gone, only a fresh RSA step could fail.
    const Bytes cipher = EncryptWith(key, {9, 8, 7, 6, 5});
    std::memcpy(sei.aucKeyM, cipher.data(), 128);
    sei.ulRandValue = 1;
    sei.ulFlags = SEI_FLAG_KEYM | SEI_FLAG_RAND;
    EXPECT_EQ(0u, Player_ScrambleWork(1, CODEC_H264, 0, frame.data(), &len, &sei, &port));
    ASSERT_NE(nullptr, port.pstKey);
    EXPECT_EQ(9, port.pstKey->aucKey[0]);
    const u32 first = port.pstKey->ulKeyValue;
    TQRSA_SetKeyPath("/proc/no/such/key");
    sei.ulRandValue = 2;
    sei.ulFlags = SEI_FLAG_KEYM | SEI_FLAG_RAND;
    EXPECT_EQ(0u, Player_ScrambleWork(1, CODEC_H264, 0, frame.data(), &len, &sei, &port));
    EXPECT_NE(first, port.pstKey->ulKeyValue);
    EXPECT_EQ(2u, port.pstKey->ulRandValue);
    TQRSA_SetKeyPath((dir_->path() + "/keys/player.key").c_str());

    // Other codecs pass untouched.
    EXPECT_EQ(0u, Player_ScrambleWork(1, CODEC_JPEG, 0, frame.data(), &len, &sei, &port));
    SCRAMBLE_ReleasePort(&port);
    Sei_FreeSeiInfo(&sei);
}

}  // namespace
