#include "player/rtmp/readflv.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "player/formats/flv_test_support.h"
#include "player/rtmp/rtmp_log.h"

namespace {

using flv_test::Bytes;

std::mutex g_mutex;
std::vector<std::string> g_logs;

void CaptureLog(int, const char *, int, const char *format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_logs.emplace_back(text);
}

bool Logged(const std::string &needle) {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const auto &l : g_logs) {
        if (l.find(needle) != std::string::npos) return true;
    }
    return false;
}

// Hands out queued chunks one per read; nothing left reads as a failure.
struct FakeSource {
    std::deque<Bytes> chunks;
    int reads = 0;
    static int Read(void *self, char *buf, int room) {
        auto *src = static_cast<FakeSource *>(self);
        if (src->chunks.empty()) return 0;
        Bytes &c = src->chunks.front();
        const int n = std::min(room, static_cast<int>(c.size()));
        std::memcpy(buf, c.data(), static_cast<size_t>(n));
        c.erase(c.begin(), c.begin() + n);
        if (c.empty()) src->chunks.pop_front();
        ++src->reads;
        return n;
    }
};

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes &p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

const Bytes kHeader = flv_test::FileHeader();

class ReadFlvTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_logs.clear();
        TQRtmp_SetLogCallBack(CaptureLog);
        ASSERT_EQ(TQRtmp_CreateReadFlvHandle(&reader), 0);
    }
    void TearDown() override {
        TQRtmp_FreeReadFlvHandle(&reader);
        EXPECT_EQ(reader.data, nullptr);
        TQRtmp_SetLogCallBack(nullptr);
    }
    int32_t Step() {
        return TQRtmp_MakeOutDataFrom(&reader, FakeSource::Read, &src, &out, &outLen);
    }
    // Runs until a unit comes out or the source fails; the unit's bytes.
    Bytes Next(int32_t *last = nullptr) {
        for (int i = 0; i < 1000; ++i) {
            const int32_t r = Step();
            if (r == 0) return Bytes(out, out + outLen);
            if (r != 8) {
                if (last) *last = r;
                return {};
            }
        }
        return {};
    }
    Bytes Prefixed(const Bytes &rawTag) { return Cat({{'F', 'L', 'V'}, rawTag}); }

    TQRTMP_READFLV_S reader{};
    FakeSource src;
    uint8_t *out = nullptr;
    uint32_t outLen = 0;
};

TEST_F(ReadFlvTest, HeaderThenTagsFromOneRead) {
    const Bytes t1 = flv_test::RawTag(9, {0x17, 1, 0, 0, 0, 1});
    const Bytes t2 = flv_test::RawTag(8, {0xAF, 1, 2, 3});
    const Bytes t3 = flv_test::RawTag(18, {2, 0, 1, 'x'});
    src.chunks.push_back(Cat({kHeader, t1, t2, t3}));
    EXPECT_EQ(Step(), 8);
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(Bytes(out, out + outLen), kHeader);
    EXPECT_EQ(Next(), Prefixed(t1));
    EXPECT_EQ(Next(), Prefixed(t2));
    EXPECT_EQ(Next(), Prefixed(t3));
    EXPECT_EQ(src.reads, 1);
    EXPECT_EQ(Step(), 9);
}

TEST_F(ReadFlvTest, TagSplitOverReads) {
    const Bytes t = flv_test::RawTag(9, Bytes(300, 0x27));
    src.chunks.push_back(Bytes(t.begin(), t.begin() + 2));
    src.chunks.push_back(Bytes(t.begin() + 2, t.begin() + 100));
    src.chunks.push_back(Bytes(t.begin() + 100, t.end()));
    EXPECT_EQ(Step(), 8);
    const Bytes unit = Next();
    EXPECT_EQ(unit, Prefixed(t));
    EXPECT_EQ(unit.size(), 300u + 18);
}

TEST_F(ReadFlvTest, LargestTagFitsAndOneMoreResynchronises) {
    const Bytes big = flv_test::RawTag(9, Bytes(0xFFFF1, 0x27));
    src.chunks.push_back(big);
    EXPECT_EQ(Next().size(), 1048576u + 3);
    Bytes tooBig = flv_test::RawTag(9, Bytes(0xFFFF2, 0x27));
    const Bytes after = flv_test::RawTag(8, {0x72, 5, 6});
    src.chunks.push_back(Cat({tooBig, after}));
    EXPECT_EQ(Next(), Prefixed(after));
    EXPECT_TRUE(Logged("TQRtmp_GetOneTag, DataSize(0xffff2) out limit"));
}

TEST_F(ReadFlvTest, WrongPreviousSizeAndStrayBytesAreDropped) {
    const Bytes bad = flv_test::RawTag(9, {0x27, 1, 0, 0, 0, 7}, 0, 2);
    const Bytes good = flv_test::RawTag(8, {0x72, 1, 2});
    src.chunks.push_back(Cat({bad, good}));
    EXPECT_EQ(Next(), Prefixed(good));
    g_logs.clear();
    src.chunks.push_back(Cat({{1, 2, 3, 4, 5}, good}));
    EXPECT_EQ(Next(), Prefixed(good));
    EXPECT_TRUE(
        Logged("need find new tag head, len(23), offset(5), data:0x01 0x02 0x03 0x04 0x05 "));
}

TEST_F(ReadFlvTest, BytesWithoutAnyHeadAreDropped) {
    src.chunks.push_back(Bytes(40, 0x55));
    const Bytes good = flv_test::RawTag(8, {0x72, 1, 2});
    src.chunks.push_back(good);
    EXPECT_EQ(Next(), Prefixed(good));
    EXPECT_TRUE(Logged("len(40), offset(40)"));
}

TEST_F(ReadFlvTest, ReconnectInsideATagResumesWithNewTags) {
    const Bytes t = flv_test::RawTag(9, Bytes(200, 0x27));
    src.chunks.push_back(Bytes(t.begin(), t.begin() + 50));
    EXPECT_EQ(Step(), 8);
    int32_t last = 0;
    EXPECT_TRUE(Next(&last).empty());
    EXPECT_EQ(last, 9);  // the connection broke; the partial tag stays held
    const Bytes n1 = flv_test::RawTag(9, {0x17, 1, 0, 0, 0, 7});
    const Bytes n2 = flv_test::RawTag(8, {0x72, 1, 2, 3});
    src.chunks.push_back(Cat({kHeader, n1, n2, Bytes(300, 0)}));
    EXPECT_EQ(Next(), Prefixed(n1));
    EXPECT_EQ(Next(), Prefixed(n2));
}

TEST_F(ReadFlvTest, HeaderSignatureChecks) {
    int32_t len = 0, hdr = 0;
    const uint8_t partial[] = {'F', 'L'};
    EXPECT_EQ(TQRtmp_GetOneTag(partial, 2, &len, &hdr), 8);
    const uint8_t wrong[] = {'F', 'X', 'V'};
    EXPECT_EQ(TQRtmp_GetOneTag(wrong, 3, &len, &hdr), 10);
    EXPECT_EQ(TQRtmp_GetOneTag(kHeader.data(), 12, &len, &hdr), 8);
    EXPECT_EQ(TQRtmp_GetOneTag(kHeader.data(), 13, &len, &hdr), 0);
    EXPECT_EQ(hdr, 1);
    EXPECT_EQ(len, 13);
    const uint8_t tagHead[] = {9, 0};
    EXPECT_EQ(TQRtmp_GetOneTag(tagHead, 2, &len, &hdr), 8);
    int32_t off = -1;
    const uint8_t noise[] = {1, 2, 9};
    EXPECT_EQ(TQRtmp_FindTagHead(noise, 3, &off), 8);
    EXPECT_EQ(off, 2);
}

}  // namespace
