// Codec module: creation rules, buffer limits, block arithmetic of the
// encoders, drop marks and the hardware switches.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "player/core/codec.h"
#include "player/core/codec_alloc.h"
#include "player/core/codec_test_support.h"
#include "player/base/player_os.h"
#include "player/core/sps_reader.h"

using namespace codec_test;

namespace {

// Held by CaptureLog while it appends and by Logged while it searches, so a message logged from
// another thread cannot change the vector in the middle of a search.
std::mutex g_log_lock;
std::vector<std::string> g_log;

// Stores a message without its prefix: it finds the first ']' and skips that character and the one
// after it, so "[x] Abc" is kept as "Abc". Brackets later in the message, as in "Size[1500].",
// stay. Text with no ']' is kept whole.
void CaptureLog(u32, u32, u32, const char *, u32, const char *text) {
    std::lock_guard<std::mutex> l(g_log_lock);
    const char *msg = strchr(text, ']');
    g_log.emplace_back(msg != nullptr ? msg + 2 : text);
}

class CodecModuleTest : public ::testing::Test {
protected:
    // The object must be all zero before CODE_CreateCode, because creation keeps fields the caller
    // has set (see CreateKeepsCallerSettings); leftover bytes would be taken for settings.
    void SetUp() override {
        g_log.clear();
        JQP_SetLogCallBack(CaptureLog);
        memset(&codec_, 0, sizeof(codec_));
    }
    // Runs for each test, also for one that never created codec_ or left early through an ASSERT,
    // so CODE_FreeCode must accept an object that is merely zeroed. The log callback goes last, so
    // messages logged while freeing still reach CaptureLog.
    void TearDown() override {
        CODE_FreeCode(&codec_);
        JQP_SetLogCallBack(nullptr);
    }
    // Matches the whole stored message, not a part of it, so expected strings need their exact
    // punctuation, including the final full stop where there is one.
    bool Logged(const std::string &s) {
        std::lock_guard<std::mutex> l(g_log_lock);
        for (const auto &m : g_log) {
            if (m == s) return true;
        }
        return false;
    }
    tagCodecS codec_;
};

TEST_F(CodecModuleTest, CreationTable) {
    tagCodecCreateParamS param = {0, 352, 288, 25, 1};
    // Mode 1 makes a decoder and mode 0 an encoder; mode 2 is refused. type_after is the
    // enCodecType expected right after the call: the requested code on success, all ones in each
    // failing row.
    struct Case {
        u32 mode, code;
        u32 result;
        u64 type_after;
    } cases[] = {
        {1, CODEC_JPEG, 7, ~0ull},        {2, CODEC_G711U, 2, ~0ull},
        {1, CODEC_IVA, 2, ~0ull},         {0, CODEC_IVA, 2, ~0ull},
        {1, CODEC_NONE, 2, ~0ull},        {0, CODEC_G711A, 7, ~0ull},
        {0, CODEC_H264, 7, ~0ull},        {1, CODEC_PCM, 0, CODEC_PCM},
        {0, CODEC_PCM, 0, CODEC_PCM},     {1, CODEC_G711U, 0, CODEC_G711U},
        {1, CODEC_MP2, 0, CODEC_MP2},     {1, CODEC_AAC, 0, CODEC_AAC},
        {1, CODEC_H264, 0, CODEC_H264},   {1, CODEC_H265, 0, CODEC_H265},
        {0, CODEC_G711U, 0, CODEC_G711U},
    };
    for (const Case &c : cases) {
        tagCodecS obj;
        memset(&obj, 0, sizeof(obj));
        EXPECT_EQ(CODE_CreateCode(c.mode, c.code, &param, &obj), c.result)
            << c.mode << "/" << c.code;
        EXPECT_EQ(obj.enCodecType, c.type_after) << c.mode << "/" << c.code;
        // Freed whether or not the creation worked: a refused object must also take the call and
        // end as CODEC_NONE.
        CODE_FreeCode(&obj);
        EXPECT_EQ(obj.enCodecType, CODEC_NONE);
    }
    // PCM "encoder" exists but encodes nothing.
    ASSERT_EQ(CODE_CreateCode(0, CODEC_PCM, nullptr, &codec_), 0u);
    tagDecodedFrameS in;
    memset(&in, 0, sizeof(in));
    tagCodecOutputS out = {nullptr, 0};
    EXPECT_EQ(CODE_Encoder(&codec_, &in, &out), 7u);
    // Software video decoders need their creation parameter.
    tagCodecS obj;
    memset(&obj, 0, sizeof(obj));
    // The zeroed object has bGpu264 at 0, so this is the software path. With that flag set, the
    // same null parameter is accepted, as CreateKeepsCallerSettings shows.
    EXPECT_EQ(CODE_CreateCode(1, CODEC_H264, nullptr, &obj), 0x20Fu);
    EXPECT_TRUE(Logged("Invalid pExParm Param"));
    EXPECT_EQ(CODE_CreateCode(1, CODEC_H265, nullptr, &obj), 0x20Fu);
    CODE_FreeCode(&obj);
}

// The chosen thread count is read from the log line that creation writes, so a change to that text
// breaks this test even if the count is right. Size is not the sole input: at rate 25, 1920x1080
// gets 2 threads and 1920x1088 gets 6, while 1920x1080 at rate 200 gets 3.
TEST_F(CodecModuleTest, H264ThreadCount) {
    // A live stream's decoder (live 1) takes one thread up to 1280x720, where
    // frame threads would only add a wake a picture; above that, or at a rate
    // the size rule gives more threads for, the size rule holds.
    struct Case {
        // "one" goes into the first creation field and must come back as bOneFrame; it holds the
        // decoder to 1 thread even at 3840x2160. "live" is the sixth field, which is zero in the
        // tests that leave it out of their initializer.
        u32 w, h, rate, one, live;
        int threads;
    } cases[] = {{1280, 720, 25, 0, 0, 2},  {704, 576, 25, 0, 0, 1},   {3840, 2160, 25, 0, 0, 6},
                 {1920, 1080, 25, 0, 0, 2}, {1920, 1088, 25, 0, 0, 6}, {1920, 1080, 200, 0, 0, 3},
                 {3840, 2160, 25, 1, 0, 1}, {1280, 720, 25, 0, 1, 1},  {704, 576, 25, 0, 1, 1},
                 {1280, 960, 25, 0, 1, 2},  {1920, 1080, 25, 0, 1, 2}, {1280, 720, 500, 0, 1, 3},
                 {3840, 2160, 25, 0, 1, 6}};
    for (const Case &c : cases) {
        // Several rows expect the same count, so a line left from an earlier row could satisfy
        // this one if the log were not emptied.
        g_log.clear();
        tagCodecCreateParamS param = {c.one, c.w, c.h, c.rate, 1, c.live};
        tagCodecS obj;
        memset(&obj, 0, sizeof(obj));
        ASSERT_EQ(CODE_CreateCode(1, CODEC_H264, &param, &obj), 0u);
        EXPECT_TRUE(Logged("Call dec_h264_init, Thread Count:[" + std::to_string(c.threads) + "]."))
            << c.w << "x" << c.h << "@" << c.rate << (c.live ? " live" : "");
        EXPECT_EQ(obj.bOneFrame, c.one);
        CODE_FreeCode(&obj);
    }
}

TEST_F(CodecModuleTest, H265DefaultsWithoutSize) {
    // With width and height 0 the decoder is still created: it flags the default size, allows one
    // reference picture and logs 3840x3840 as its maximum.
    tagCodecCreateParamS param = {0, 0, 0, 25, 0};
    ASSERT_EQ(CODE_CreateCode(1, CODEC_H265, &param, &codec_), 0u);
    EXPECT_EQ(codec_.bDefaultSize, 1u);
    EXPECT_EQ(codec_.ulMaxRefNum, 1u);
    EXPECT_TRUE(Logged("IHW265D_Create iMaxWidth:3840, iMaxHeight:3840."));
}

TEST_F(CodecModuleTest, CreateKeepsCallerSettings) {
    // Set before creation, this selects the hardware decoder, which is why the null parameter
    // below does not end in 0x20F.
    codec_.bGpu264 = 1;
    codec_.ulSmartHint = 42;
    codec_.ulSampleRate = 16000;
    ASSERT_EQ(CODE_CreateCode(1, CODEC_H264, nullptr, &codec_), 0u);
    EXPECT_EQ(codec_.bGpu264, 1u);
    EXPECT_EQ(codec_.ulSmartHint, 42u);
    EXPECT_EQ(codec_.ulSampleRate, 16000u);
    EXPECT_NE(codec_.pvState, nullptr);
    EXPECT_TRUE(Logged("CODE_CreateCode Malloc Hw Decoder Info Success, For H.264."));
}

void *NoMemory(size_t) { return nullptr; }

// A buffer that cannot be had fails the creation with 3 and leaves an object
// that frees cleanly, for the µ-law encoder as for the decoders.
TEST_F(CodecModuleTest, AllocationFailureIsReported) {
    // The replacement stays in force until it is set back to nullptr below. The loop uses EXPECT
    // rather than ASSERT, so a failing row cannot return early and leave later tests without
    // memory.
    CODE_SetAllocFn(NoMemory);
    tagCodecCreateParamS param = {0, 352, 288, 25, 1};
    struct Case {
        u32 mode, code;
    } cases[] = {
        {0, CODEC_G711U}, {1, CODEC_G711U}, {1, CODEC_G711A}, {1, CODEC_MP2}, {1, CODEC_H264}};
    for (const Case &c : cases) {
        tagCodecS obj;
        memset(&obj, 0, sizeof(obj));
        EXPECT_EQ(CODE_CreateCode(c.mode, c.code, &param, &obj), 3u) << c.mode << "/" << c.code;
        EXPECT_EQ(obj.pvState, nullptr);
        EXPECT_EQ(obj.hCodec, nullptr);
        CODE_FreeCode(&obj);
    }
    CODE_SetAllocFn(nullptr);
    EXPECT_TRUE(Logged("CODE_CreateCode: Malloc Failed, Size[1500]."));
}

TEST_F(CodecModuleTest, G711DecodeLimit) {
    ASSERT_EQ(CODE_CreateCode(1, CODEC_G711U, nullptr, &codec_), 0u);
    // One byte over the limit of 3000. The refusal must not harm the decoder, since the same
    // object then takes 3000 bytes. Each byte becomes one 16-bit sample, hence 6000 bytes out.
    std::vector<u8> data(3001, 0xFF);
    tagDecodedFrameS out;
    memset(&out, 0, sizeof(out));
    tagCodecInputS in = {data.data(), 3001, 0, 0};
    EXPECT_EQ(CODE_Decoder(&codec_, &in, 0, &out, 0), 0x210u);
    in.ulLen = 3000;
    ASSERT_EQ(CODE_Decoder(&codec_, &in, 0, &out, 0), 0u);
    EXPECT_EQ(out.ulLineSize[0], 6000u);
    EXPECT_EQ(out.ulSampleRate, 8000u);
    EXPECT_EQ(out.ulChannels, 1u);
    EXPECT_EQ(out.ulBitsPerSample, 16u);
}

TEST_F(CodecModuleTest, WrongDirectionIsRefused) {
    ASSERT_EQ(CODE_CreateCode(0, CODEC_G711U, nullptr, &codec_), 0u);
    tagDecodedFrameS out;
    memset(&out, 0, sizeof(out));
    u8 b = 0;
    tagCodecInputS in = {&b, 1, 0, 0};
    EXPECT_EQ(CODE_Decoder(&codec_, &in, 0, &out, 0), 2u);
    EXPECT_TRUE(Logged("CODE_Decoder Failed, Not Decoder Type."));
    tagCodecOutputS o = {nullptr, 0};
    std::vector<u8> pcm(150, 0);
    // The frame that served as decoder output above now serves as encoder input.
    out.pucPlane[0] = pcm.data();
    out.ulLineSize[0] = 150;  // not a multiple of 160
    EXPECT_EQ(CODE_Encoder(&codec_, &out, &o), 1u);
    tagCodecS dec;
    memset(&dec, 0, sizeof(dec));
    ASSERT_EQ(CODE_CreateCode(1, CODEC_G711A, nullptr, &dec), 0u);
    // The same 150-byte block that gave 1 on a real encoder gives 2 here: the direction is judged
    // ahead of the length.
    EXPECT_EQ(CODE_Encoder(&dec, &out, &o), 2u);
    EXPECT_TRUE(Logged("CODE_Encoder: Not Encoder Type."));
    CODE_FreeCode(&dec);
}

// The block is changed in place, and one sample at the limit scales all of it. With limit 30000
// and factor 0.9, 29999 leaves the first row alone, even beside -32768. In the second row 30000
// triggers scaling: -32768 becomes -29491.2 and is stored as -29491, and 101 becomes 90.9 and is
// stored as 90, so fractions are cut towards zero.
TEST_F(CodecModuleTest, LimitPcmScope) {
    struct Case {
        std::vector<int16_t> in;
        std::vector<int16_t> out;
    } cases[] = {
        {{29999, -32768, 100}, {29999, -32768, 100}},
        {{30000, -32768, 101}, {27000, -29491, 90}},
        {{-30001, 5, 32767}, {-27000, 4, 29490}},
    };
    for (auto &c : cases) {
        // The length argument counts bytes, hence two for each sample.
        EXPECT_EQ(limitPcmScope(30000, static_cast<u32>(c.in.size() * 2), c.in.data(), 0.9f), 0u);
        EXPECT_EQ(c.in, c.out);
    }
    int16_t s = 1;
    // A negative limit or a negative factor is refused with 1.
    EXPECT_EQ(limitPcmScope(-1, 2, &s, 0.9f), 1u);
    EXPECT_EQ(limitPcmScope(30000, 2, &s, -0.5f), 1u);
}

// Encodes one block; returns the offset logs of the frames it made.
std::vector<std::string> AacBlock(tagCodecS *c, std::vector<u8> &pcm, u32 len) {
    // Emptied first so that the result covers this call alone; Logged afterwards also sees just
    // this block's messages.
    g_log.clear();
    tagDecodedFrameS in;
    memset(&in, 0, sizeof(in));
    in.pucPlane[0] = pcm.data();
    in.ulLineSize[0] = len;
    in.ulSampleRate = 8000;
    EXPECT_EQ(CODE_Encoder(c, &in, nullptr), 0u);
    std::vector<std::string> frames;
    for (const auto &m : g_log) {
        // The two spellings are different messages: "pcmLen" is logged when a frame is completed
        // from pending bytes, "PcmLen" when the second part of a long block is encoded. Both count
        // as a frame.
        if (m.rfind("BBC Encoder pcmLen", 0) == 0 || m.rfind("BBC Encoder PcmLen", 0) == 0) {
            frames.push_back(m);
        }
    }
    return frames;
}

TEST_F(CodecModuleTest, AacEncoderBlockArithmetic) {
    codec_.ulSampleRate = 8000;
    ASSERT_EQ(CODE_CreateCode(0, CODEC_AAC, nullptr, &codec_), 0u);
    std::vector<u8> pcm(4096, 0);
    // A frame takes 2048 bytes, that is 1024 samples of 16 bits. Three blocks of 640 leave 1920
    // pending; the fourth supplies the missing 128, which is the logged offset, and its other 512
    // bytes are left over.
    EXPECT_TRUE(AacBlock(&codec_, pcm, 640).empty());
    EXPECT_TRUE(AacBlock(&codec_, pcm, 640).empty());
    EXPECT_TRUE(AacBlock(&codec_, pcm, 640).empty());
    EXPECT_EQ(AacBlock(&codec_, pcm, 640),
              std::vector<std::string>{"BBC Encoder pcmLen[1920], Offset[128]"});
    EXPECT_TRUE(Logged("BBC Encoder Over Len[512]."));
    EXPECT_EQ(codec_.bInputDone, 1u);
    CODE_FreeCode(&codec_);

    // 4096 bytes into an empty buffer: two calls with the same block.
    codec_.ulSampleRate = 8000;
    ASSERT_EQ(CODE_CreateCode(0, CODEC_AAC, nullptr, &codec_), 0u);
    // One call makes at most one frame here. bInputDone at 0 tells the caller to pass the same
    // block again; the second call goes on from offset 2048 and sets it to 1.
    EXPECT_EQ(AacBlock(&codec_, pcm, 4096).size(), 1u);
    EXPECT_EQ(codec_.bInputDone, 0u);
    EXPECT_TRUE(Logged("BBC Encoder Go On Len[2048]."));
    EXPECT_EQ(AacBlock(&codec_, pcm, 4096),
              std::vector<std::string>{"BBC Encoder PcmLen[2048], Offset[2048]"});
    EXPECT_EQ(codec_.bInputDone, 1u);
    // A shorter block than the leftover starts afresh instead of reading
    // before its start.
    EXPECT_EQ(AacBlock(&codec_, pcm, 4096).size(), 1u);
    EXPECT_EQ(codec_.bInputDone, 0u);
    EXPECT_TRUE(AacBlock(&codec_, pcm, 640).empty());
    EXPECT_EQ(codec_.bInputDone, 1u);
    CODE_FreeCode(&codec_);

    codec_.ulSampleRate = 8000;
    ASSERT_EQ(CODE_CreateCode(0, CODEC_AAC, nullptr, &codec_), 0u);
    // Exactly one frame's bytes are used up in a single call, so no repeat is asked for.
    EXPECT_EQ(AacBlock(&codec_, pcm, 2048).size(), 1u);
    EXPECT_EQ(codec_.bInputDone, 1u);
}

// The user pointer must be the int given to CODE_SetMp2DataCallBack; it goes up by one for each
// encoded frame, and an empty frame fails the test.
void CountFrame(u8 *, i32 len, u64, void *user) {
    EXPECT_GT(len, 0);
    ++*static_cast<int *>(user);
}

// At 44100 Hz nothing is resampled, so the pending count is exact: a full
// frame's worth waits, one sample more makes the frame.
TEST_F(CodecModuleTest, Mp2EncoderWaitsForMoreThanOneFrame) {
    tagDecodedFrameS in;
    memset(&in, 0, sizeof(in));
    in.ulSampleRate = 44100;
    in.ulChannels = 1;
    // For the MP2 encoder the creation parameter is a frame description carrying rate and
    // channels, not the tagCodecCreateParamS that the video decoders take.
    ASSERT_EQ(CODE_CreateCode(0, CODEC_MP2, &in, &codec_), 0u);
    int frames = 0;
    ASSERT_EQ(CODE_SetMp2DataCallBack(&codec_, CountFrame, &frames), 0u);
    std::vector<u8> pcm(8000, 0);
    in.pucPlane[0] = pcm.data();
    // 2304 bytes are 1152 mono samples, one MP2 frame. The 2 bytes that follow bring the pending
    // count to 2306, so one frame goes out and 2 bytes stay.
    in.ulLineSize[0] = 2304;
    EXPECT_EQ(CODE_Encoder(&codec_, &in, nullptr), 0u);
    EXPECT_EQ(frames, 0);
    in.ulLineSize[0] = 2;
    EXPECT_EQ(CODE_Encoder(&codec_, &in, nullptr), 0u);
    EXPECT_EQ(frames, 1);
    // Longer blocks are cut to the 6000-byte input buffer.
    in.ulLineSize[0] = 8000;
    EXPECT_EQ(CODE_Encoder(&codec_, &in, nullptr), 0u);
    EXPECT_EQ(in.ulLineSize[0], 6000u);
    EXPECT_EQ(frames, 3);
}

TEST_F(CodecModuleTest, EncoderCallbacksNeedState) {
    // codec_ is zeroed but was never created, so there is no encoder state to hold a callback and
    // both setters return 2.
    EXPECT_EQ(CODE_SetMp2DataCallBack(&codec_, nullptr, nullptr), 2u);
    EXPECT_TRUE(Logged("CODE_SetMp2DataCallBack Failed, Invalid Param."));
    EXPECT_EQ(CODE_SetAacDataCallBack(&codec_, nullptr, nullptr), 2u);
    EXPECT_TRUE(Logged("CODE_SetAacDataCallBack fail, Param is null"));
}

TEST_F(CodecModuleTest, HardwareSwitches) {
    EXPECT_EQ(CODE_CatchHwDecEx(1, nullptr), 2u);
    u32 set[2] = {1, 0};
    EXPECT_EQ(CODE_CatchHwDecEx(1, set), 0u);
    // Starts at values no switch takes, so an entry that CODE_GetHwDecAbility failed to write
    // would show.
    u32 got[2] = {9, 9};
    CODE_GetHwDecAbility(got);
    EXPECT_EQ(got[0], 1u);
    EXPECT_EQ(got[1], 0u);
    // A first argument of 0 turns both switches off whatever the array holds: set still contains
    // {1, 0}, yet {0, 0} is read back.
    EXPECT_EQ(CODE_CatchHwDecEx(0, set), 0u);
    CODE_GetHwDecAbility(got);
    EXPECT_EQ(got[0], 0u);
    EXPECT_EQ(got[1], 0u);
}

// The caller's thread sets the switches while decode threads make their
// decoders: a reader sees both switches of one setting, never half of one.
TEST(HwSwitchConcurrency, ReadersSeeWholeSettings) {
    std::atomic<bool> bDone{false};
    std::thread writer([&] {
        u32 on[2] = {1, 1};
        for (int i = 0; i < 20000; ++i) {
            // Even rounds pass 0 and give {0, 0}, odd rounds pass 1 and give {1, 1}. Both switches
            // are equal in either setting, so an unequal pair can only be a mix of two.
            CODE_CatchHwDecEx(i % 2, on);
        }
        bDone = true;
    });
    int nTorn = 0;
    int nReads = 0;
    // Reads go on until the writer has finished, and at least 1000 times, so that a writer that
    // ends early does not leave the check nearly empty.
    while (!bDone.load() || nReads < 1000) {
        u32 got[2] = {9, 9};
        CODE_GetHwDecAbility(got);
        nTorn += got[0] != got[1] ? 1 : 0;
        ++nReads;
    }
    writer.join();
    EXPECT_EQ(nTorn, 0);
    u32 off[2] = {0, 0};
    // The writer's last round, 19999, is odd and leaves both switches on; they are process-wide,
    // so they are put back to off for the tests that follow.
    CODE_CatchHwDecEx(0, off);
}

// A drop request made before an input hides the picture that comes out at
// that input's slot, also behind the decoder's delay.
TEST_F(CodecModuleTest, DropMarksFollowDelayedPictures) {
    TempDir dir;
    for (bool h265 : {false, true}) {
        std::string file = dir.File(h265 ? "d.265" : "d.264");
        // B-frames make the decoding order differ from the display order, which is what creates
        // the delay under test. The inserted delimiters mark where each access unit starts.
        ASSERT_TRUE(
            Ffmpeg(std::string("-f lavfi -i testsrc2=size=176x144:rate=25 -frames:v 10 ") +
                       (h265 ? "-c:v libx265 -x265-params log-level=none:bframes=3 "
                               "-bsf:v hevc_metadata=aud=insert -f hevc"
                             : "-c:v libx264 -bf 3 -bsf:v h264_metadata=aud=insert -f h264"),
                   file));
        std::vector<std::string> ref = FrameMd5(file);
        auto aus = SplitAccessUnits(ReadAll(file), h265);
        ASSERT_EQ(aus.size(), ref.size());
        tagCodecS c;
        memset(&c, 0, sizeof(c));
        tagCodecCreateParamS param = {0, 176, 144, 25, 4};
        ASSERT_EQ(CODE_CreateCode(1, h265 ? CODEC_H265 : CODEC_H264, &param, &c), 0u);
        tagDecodedFrameS pic;
        memset(&pic, 0, sizeof(pic));
        // Has to come after the memset, which would otherwise wipe the initialised mutex.
        pthread_mutex_init(&pic.stLock, nullptr);
        std::vector<std::string> got;
        // Keeps the hash of a picture only when the call returned 0. Calls that yield nothing,
        // such as those for a hidden picture, leave no entry, so got lists the visible pictures in
        // output order.
        auto take = [&](u32 r) {
            if (r != 0) return;
            const uint8_t *planes[3] = {pic.pucPlane[0], pic.pucPlane[1], pic.pucPlane[2]};
            got.push_back(Md5Yuv420(planes, pic.ulLineSize, static_cast<int>(pic.ulWidth),
                                    static_cast<int>(pic.ulHeight)));
        };
        for (size_t i = 0; i < aus.size(); ++i) {
            // The mark counts output positions, not coded pictures: set before input 2, it hides
            // the third picture to come out, whichever access unit carried it.
            if (i == 2 || i == 6) c.bDropNext = 1;
            tagCodecInputS in = {aus[i].data(), static_cast<u32>(aus[i].size()), 0, i == 0 ? 0 : 1};
            take(CODE_Decoder(&c, &in, 0, &pic, 0));
        }
        // Empty inputs push out the pictures still held back by the delay. "No output" does not
        // end the loop, as a hidden picture may have visible ones behind it; another error does.
        for (int i = 0; i < 20; ++i) {
            tagCodecInputS in = {nullptr, 0, 0, 1};
            u32 r = CODE_Decoder(&c, &in, 0, &pic, 0);
            if (r != 0 && r != PLAYER_ERR_NO_OUTPUT) break;
            take(r);
        }
        std::vector<std::string> want = ref;
        // The higher index goes first. Erasing 2 first would shift the rest down, and index 6
        // would then be the original picture 7.
        want.erase(want.begin() + 6);
        want.erase(want.begin() + 2);
        EXPECT_EQ(got, want) << (h265 ? "h265" : "h264");
        CODE_FreeCode(&c);
        pthread_mutex_destroy(&pic.stLock);
    }
}

TEST_F(CodecModuleTest, LineDoublingCopiesEvenRows) {
    TempDir dir;
    std::string file = dir.File("l.264");
    ASSERT_TRUE(
        Ffmpeg("-f lavfi -i testsrc2=size=64x48:rate=25 -frames:v 1 -c:v libx264 -f h264", file));
    auto aus = SplitAccessUnits(ReadAll(file), false);
    ASSERT_FALSE(aus.empty());
    tagCodecCreateParamS param = {1, 64, 48, 25, 1};
    ASSERT_EQ(CODE_CreateCode(1, CODEC_H264, &param, &codec_), 0u);
    tagDecodedFrameS pic;
    memset(&pic, 0, sizeof(pic));
    pthread_mutex_init(&pic.stLock, nullptr);
    tagCodecInputS in = {aus[0].data(), static_cast<u32>(aus[0].size()), 0, 0};
    // The third argument, 0 in the other tests, turns line doubling on; the drain calls below must
    // pass it too, since the picture may come out of one of them.
    u32 r = CODE_Decoder(&codec_, &in, 1, &pic, 0);
    for (int i = 0; r == PLAYER_ERR_NO_OUTPUT && i < 5; ++i) {
        tagCodecInputS drain = {nullptr, 0, 0, 1};
        r = CODE_Decoder(&codec_, &drain, 1, &pic, 0);
    }
    ASSERT_EQ(r, 0u);
    for (int p = 0; p < 3; ++p) {
        // Planes 1 and 2 have half the width and height of plane 0, as in 4:2:0 video.
        u32 rows = p == 0 ? pic.ulHeight : pic.ulHeight / 2;
        u32 w = p == 0 ? pic.ulWidth : pic.ulWidth / 2;
        // Compares rows 0 and 1, 2 and 3, and so on; for 48 rows the last pair is 46 and 47. The y
        // + 1 bound skips an unpaired last row. Just w bytes are compared, so padding up to the
        // line size does not matter.
        for (u32 y = 0; y + 1 < rows; y += 2) {
            EXPECT_EQ(memcmp(pic.pucPlane[p] + y * pic.ulLineSize[p],
                             pic.pucPlane[p] + (y + 1) * pic.ulLineSize[p], w),
                      0);
        }
    }
    pthread_mutex_destroy(&pic.stLock);
}

}  // namespace
