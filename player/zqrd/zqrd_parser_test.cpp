#include "player/zqrd/zqrd_parser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "player/zqrd/zqrd_test_support.h"

namespace {

using zqrd_test::H264WithAlaw;
using zqrd_test::Recording;

std::mutex g_logMutex;
std::vector<std::string> g_log;

void CollectLog(u32, u32, u32, const char *, u32, const char *text) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.emplace_back(text);
}

int CountLog(const std::string &needle) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    int n = 0;
    for (const std::string &l : g_log)
        if (l.find(needle) != std::string::npos) ++n;
    return n;
}

class ZqrdParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        JQP_SetLogCallBack(CollectLog);
        std::lock_guard<std::mutex> lock(g_logMutex);
        g_log.clear();
    }
    void TearDown() override {
        Zqrd_releaseParser(parser_);
        JQP_SetLogCallBack(nullptr);
    }
    u32 Open(const Recording &rec) {
        parser_ = Zqrd_createParser(rec.path.c_str(), 0);
        return Zqrd_openFile(parser_);
    }
    u32 PlayTime() {
        u32 t = 0xFFFF;
        EXPECT_EQ(Zqrd_getPlayTime(parser_, &t), 0u);
        return t;
    }
    // Reads one packet; its length (0 when none) goes to *len.
    u32 ReadPacket(u32 *len, u32 capacity = 1520) {
        ZQRD_PACKET_S pkt = {0, capacity, buf_};
        const u32 r = Zqrd_readDataPacket(parser_, &pkt);
        *len = pkt.ulLen;
        kind_ = pkt.ulKind;
        return r;
    }
    ZQRD_PARSER_S *parser_ = nullptr;
    u8 buf_[1520] = {};
    u32 kind_ = 0;
};

TEST_F(ZqrdParserTest, ProbeLooksAtTheMagicOfAFullHeader) {
    const std::string dir = zqrd_test::Sources::Get().dir;
    struct Case {
        std::string name;
        size_t size;
        uint32_t magic;
        i32 expected;
    } cases[] = {
        {"full", 144, 0x1367, 1},
        {"short", 143, 0x1367, 0},
        {"other", 200, 0x1368, 0},
    };
    for (const Case &c : cases) {
        const std::string path = dir + "/probe_" + c.name;
        {
            std::ofstream out(path, std::ios::binary);
            std::string bytes(c.size, '\0');
            memcpy(bytes.data(), &c.magic, 4);
            out << bytes;
        }
        FILE *f = fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(ZQRD_ProbeFile(f), c.expected) << c.name;
        fclose(f);
    }
    EXPECT_EQ(ZQRD_ProbeFile(nullptr), 0);
}

TEST_F(ZqrdParserTest, OpenReadsTimesAndStandsOnFirstGop) {
    Recording rec;
    ASSERT_TRUE(rec.Write(H264WithAlaw("--gops-per-block 2"))) << rec.log;
    ASSERT_EQ(Open(rec), 0u);
    EXPECT_EQ(parser_->lTotalTime, rec.manifest.total);
    EXPECT_EQ(parser_->lTotalTime, 5);
    EXPECT_EQ(parser_->ulMainIndexCount, 3u);
    EXPECT_EQ(parser_->ulFrameRate, 25u);
    EXPECT_EQ(parser_->ulCodec, 6u);
    EXPECT_EQ(parser_->ulGopRead, 1u);
    EXPECT_EQ(PlayTime(), 0u);
    EXPECT_EQ(CountLog("Succeed to Open File["), 1);
}

TEST_F(ZqrdParserTest, TotalTimeDoesNotDependOnTheZone) {
    Recording rec;
    ASSERT_TRUE(rec.Write(H264WithAlaw("--begin '2024-03-31 01:59:58'"))) << rec.log;
    const char *old = getenv("TZ");
    const std::string saved = old != nullptr ? old : "";
    for (const char *zone : {"UTC", "Europe/Berlin", "America/New_York", "Asia/Shanghai"}) {
        setenv("TZ", zone, 1);
        tzset();
        ZQRD_PARSER_S *p = Zqrd_createParser(rec.path.c_str(), 0);
        EXPECT_EQ(Zqrd_openFile(p), 0u) << zone;
        EXPECT_EQ(p->lTotalTime, 5) << zone;
        EXPECT_EQ(Zqrd_jumpByTime(p, 4), 0u) << zone;
        u32 t = 0;
        EXPECT_EQ(Zqrd_getPlayTime(p, &t), 0u);
        EXPECT_EQ(t, 4u) << zone;
        Zqrd_releaseParser(p);
    }
    if (old != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(ZqrdParserTest, DamagedFilesOpenOrFailAsTheirDamageDemands) {
    struct Case {
        std::string args;
        u32 result;
        u32 playTime;  // of the GOP the parser stands on after a good open
        std::string message;
    } cases[] = {
        {"--main-count 0", 271, 0, "The MainIndexInfo is Error"},
        {"--main-count 1", 271, 0, "Failed to Read Begin Time of File["},
        {"--sub-count 1:1", 271, 0, "Failed to Read End Time of File["},
        {"--equal-times", 271, 0, "Total Time[0(s)] of File["},
        {"--cut 16390", 271, 0, "Failed to Read MainIndexInfo"},
        {"--cut 81930", 271, 0, "Failed to Read End Time of File["},
        {"--bad-reserved 1", 0, 1, "When Refresh the First Index 1-1  "},
        {"--bad-gop-head 1 --bad-gop-head 2", 0, 2, "When Refresh the Index  1-2"},
        {"--over-capacity 1", 0, 1, "is Error. The Position in File is"},
        {"--exact-capacity 1", 0, 0, "Succeed to Open File["},
        {"--gops-per-block 2 --bad-reserved 1 --bad-reserved 2", 0, 2, "Succeed to Open File["},
        {"--bad-reserved 1 --bad-reserved 2 --bad-reserved 3 --bad-reserved 4 --bad-reserved 5 "
         "--bad-reserved 6",
         271, 0, "Failed to Refresh File Info of File["},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        Recording rec;
        ASSERT_TRUE(rec.Write(H264WithAlaw(c.args))) << rec.log;
        {
            std::lock_guard<std::mutex> lock(g_logMutex);
            g_log.clear();
        }
        ZQRD_PARSER_S *p = Zqrd_createParser(rec.path.c_str(), 0);
        EXPECT_EQ(Zqrd_openFile(p), c.result);
        EXPECT_GE(CountLog(c.message), 1);
        if (c.result == 0) {
            u32 t = 0;
            EXPECT_EQ(Zqrd_getPlayTime(p, &t), 0u);
            EXPECT_EQ(t, c.playTime);
        } else {
            // A failed open leaves nothing to read.
            EXPECT_EQ(p->pstFile, nullptr);
            u8 b[32];
            ZQRD_PACKET_S pkt = {0, sizeof(b), b};
            EXPECT_EQ(Zqrd_readDataPacket(p, &pkt), 273u);
        }
        Zqrd_releaseParser(p);
    }
}

TEST_F(ZqrdParserTest, ReadsEveryPacketAndReportsTheEnd) {
    Recording rec;
    ASSERT_TRUE(rec.Write(H264WithAlaw("--gops-per-block 4"))) << rec.log;
    ASSERT_EQ(Open(rec), 0u);
    u32 packets = 0;
    u32 len = 0;
    u32 r = 0;
    for (int guard = 0; guard < 100000; ++guard) {
        r = ReadPacket(&len);
        if (len > 0) ++packets;
        if (r != 0) break;
    }
    EXPECT_EQ(r, 274u);
    EXPECT_GT(len, 0u) << "the read that reaches the end still delivers its packet";
    EXPECT_EQ(CountLog("Have Read File["), 2);
    // Count the writer's packets: one per 1400 bytes of each frame.
    u32 expected = 0;
    for (const auto &f : rec.manifest.frames) expected += f.size == 0 ? 1 : (f.size + 1399) / 1400;
    EXPECT_EQ(packets, expected);
    EXPECT_EQ(ReadPacket(&len), 274u);
    EXPECT_EQ(len, 0u);
    // A jump brings the parser back.
    Zqrd_requestJump(parser_, 0);
    EXPECT_EQ(ReadPacket(&len), 0u);
    EXPECT_GT(len, 0u);
    EXPECT_EQ(PlayTime(), 0u);
}

TEST_F(ZqrdParserTest, PacketLargerThanTheBufferIsRefusedAndStaysPending) {
    Recording rec;
    ASSERT_TRUE(rec.Write(H264WithAlaw())) << rec.log;
    ASSERT_EQ(Open(rec), 0u);
    u32 len = 0;
    EXPECT_EQ(ReadPacket(&len, 100), 3u);
    EXPECT_EQ(len, 0u);
    EXPECT_EQ(ReadPacket(&len), 0u);
    EXPECT_EQ(len, 1420u);
    EXPECT_EQ(kind_, 2u);
    u8 none[4];
    ZQRD_PACKET_S pkt = {0, 4, nullptr};
    EXPECT_EQ(Zqrd_readDataPacket(parser_, &pkt), 2u);
    (void)none;
}

TEST_F(ZqrdParserTest, WrongTailDeliversThePacketAndSkipsTheRestOfTheGop) {
    Recording rec;
    ASSERT_TRUE(rec.Write(H264WithAlaw("--bad-tail 1"))) << rec.log;
    ASSERT_EQ(Open(rec), 0u);
    u32 len = 0;
    EXPECT_EQ(ReadPacket(&len), 0u);
    EXPECT_EQ(len, 1420u);
    EXPECT_EQ(PlayTime(), 0u);
    EXPECT_EQ(ReadPacket(&len), 0u);
    EXPECT_EQ(PlayTime(), 1u);
    EXPECT_GT(len, 0u);
    const u32 flags = static_cast<u32>(buf_[8]) | static_cast<u32>(buf_[9]) << 8;
    EXPECT_EQ(flags & 0x2u, 0x2u) << "first packet of the next GOP's key frame";
    EXPECT_EQ(buf_[16] | buf_[17] << 8, 25);
    // A jump after the damaged packet lands on the GOP asked for, not the one after it.
    Zqrd_requestJump(parser_, 0);
    EXPECT_EQ(ReadPacket(&len), 0u);
    EXPECT_TRUE(parser_->lResync != 0) << "the wrong tail again";
    Zqrd_requestJump(parser_, 0);
    EXPECT_EQ(ReadPacket(&len), 0u);
    EXPECT_EQ(PlayTime(), 0u);
    EXPECT_EQ(len, 1420u);
}

TEST_F(ZqrdParserTest, StepsAcrossBlocksAndStopsAtBothEnds) {
    Recording rec;
    ASSERT_TRUE(rec.Write(H264WithAlaw("--gops-per-block 2"))) << rec.log;
    ASSERT_EQ(Open(rec), 0u);
    // Backward from the very first GOP: the head, and the parser stays there.
    EXPECT_EQ(Zqrd_stepGop(parser_, 0), 284u);
    EXPECT_EQ(PlayTime(), 0u);
    u32 len = 0;
    EXPECT_EQ(ReadPacket(&len), 0u) << "reaching the head does not stop forward reading";
    EXPECT_EQ(len, 1420u);
    for (u32 want = 1; want <= 5; ++want) {
        EXPECT_EQ(Zqrd_stepGop(parser_, 1), 0u);
        EXPECT_EQ(PlayTime(), want);
    }
    EXPECT_EQ(parser_->ulMainIndexNo, 3u);
    EXPECT_EQ(Zqrd_stepGop(parser_, 1), 274u);
    EXPECT_EQ(PlayTime(), 5u);
    EXPECT_EQ(ReadPacket(&len), 274u);
    // Back through the blocks: from the first GOP of block 3 to the last of block 2.
    EXPECT_EQ(Zqrd_stepGop(parser_, 0), 0u);
    EXPECT_EQ(PlayTime(), 4u);
    EXPECT_EQ(Zqrd_stepGop(parser_, 0), 0u);
    EXPECT_EQ(parser_->ulMainIndexNo, 2u);
    EXPECT_EQ(parser_->ulSubIndexNo, 2u);
    EXPECT_EQ(PlayTime(), 3u);
    EXPECT_EQ(Zqrd_stepGop(parser_, 0), 0u);
    EXPECT_EQ(Zqrd_stepGop(parser_, 0), 0u);
    EXPECT_EQ(parser_->ulMainIndexNo, 1u);
    EXPECT_EQ(parser_->ulSubIndexNo, 2u);
    EXPECT_EQ(PlayTime(), 1u);
    EXPECT_EQ(ReadPacket(&len), 0u) << "a good step clears the end of the file";
    EXPECT_GT(len, 0u);
}

TEST_F(ZqrdParserTest, AFailedSeekIntoTheNextBlockGivesTheSeekCodeBothWays) {
    // Only a step that crosses into another sub data block seeks to it; a
    // stream that refuses the seek fails that step with one code whichever
    // way it goes.
    struct Case {
        const char *name;
        int stepsForward;  // from the first GOP to the edge of a block
        i32 direction;
    } cases[] = {{"forward", 1, 1}, {"backward", 2, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Recording rec;
        ASSERT_TRUE(rec.Write(H264WithAlaw("--gops-per-block 2"))) << rec.log;
        ASSERT_EQ(Open(rec), 0u);
        for (int i = 0; i < c.stepsForward; ++i) ASSERT_EQ(Zqrd_stepGop(parser_, 1), 0u);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        close(fds[1]);
        fclose(parser_->pstFile);
        parser_->pstFile = fdopen(fds[0], "rb");
        ASSERT_NE(parser_->pstFile, nullptr);
        {
            std::lock_guard<std::mutex> lock(g_logMutex);
            g_log.clear();
        }
        EXPECT_EQ(Zqrd_stepGop(parser_, c.direction), static_cast<u32>(ZQRD_ERR_SEEK));
        EXPECT_EQ(CountLog("Failed to Seek File Point["), 1);
        Zqrd_releaseParser(parser_);
        parser_ = nullptr;
    }
}

TEST_F(ZqrdParserTest, BothTimeReadsGiveOneCodeForOneFault) {
    // Both reads start at the main index info: a stream that refuses the
    // seek, an info cut short and a count no index holds fail each alike.
    struct Case {
        const char *name;
        std::string args;
        bool pipe;  // the file swapped for a pipe, which cannot seek
        u32 result;
    } cases[] = {
        {"seek refused", "", true, ZQRD_ERR_SEEK},
        {"info cut short", "--cut 16390", false, 265},
        {"count of none", "--main-count 0", false, ZQRD_ERR_DAMAGED},
    };
    for (const Case &c : cases) {
        for (const bool end : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (end ? ", end" : ", begin"));
            Recording rec;
            ASSERT_TRUE(rec.Write(H264WithAlaw(c.args))) << rec.log;
            parser_ = Zqrd_createParser(rec.path.c_str(), 0);
            if (c.pipe) {
                int fds[2];
                ASSERT_EQ(pipe(fds), 0);
                close(fds[1]);
                parser_->pstFile = fdopen(fds[0], "rb");
            } else {
                parser_->pstFile = fopen(rec.path.c_str(), "rb");
            }
            ASSERT_NE(parser_->pstFile, nullptr);
            EXPECT_EQ(end ? Zqrd_readEndTime(parser_) : Zqrd_readBeginTime(parser_), c.result);
            Zqrd_releaseParser(parser_);
            parser_ = nullptr;
        }
    }
}

TEST_F(ZqrdParserTest, JumpLandsOnTheGopHoldingTheTime) {
    Recording rec;
    ASSERT_TRUE(rec.Write(H264WithAlaw("--gops-per-block 2"))) << rec.log;
    ASSERT_EQ(Open(rec), 0u);
    struct Case {
        i64 seconds;
        u32 result;
        u32 playTime;
    } cases[] = {{3, 0, 3}, {0, 0, 0}, {5, 0, 5}, {1, 0, 1}, {6, 275, 1}, {-1, 2, 1}};
    for (const Case &c : cases) {
        EXPECT_EQ(Zqrd_jumpByTime(parser_, c.seconds), c.result) << c.seconds;
        EXPECT_EQ(PlayTime(), c.playTime) << c.seconds;
    }
    // A request for a time outside the recording is dropped after one failed read.
    Zqrd_requestJump(parser_, 99);
    u32 len = 0;
    EXPECT_EQ(ReadPacket(&len), 265u);
    EXPECT_EQ(ReadPacket(&len), 0u);
    EXPECT_GT(len, 0u);
}

TEST_F(ZqrdParserTest, ClosedParserRefusesWork) {
    ZQRD_PARSER_S *p = Zqrd_createParser("/nonexistent/rec.zqrd", 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ulCodec, 8u);
    EXPECT_EQ(p->ulGopRead, 11u);
    EXPECT_EQ(Zqrd_openFile(p), 262u);
    u32 t = 0;
    EXPECT_EQ(Zqrd_getPlayTime(p, &t), 273u);
    EXPECT_EQ(Zqrd_stepGop(p, 1), 273u);
    EXPECT_EQ(Zqrd_jumpByTime(p, 0), 273u);
    Zqrd_releaseParser(p);
    // A path too long for the parser is not cut to some other file's name.
    Recording rec;
    ASSERT_TRUE(rec.Write(H264WithAlaw())) << rec.log;
    const std::string longPath = "/" + std::string(300, '/') + rec.path.substr(1);
    p = Zqrd_createParser(longPath.c_str(), 0);
    EXPECT_EQ(Zqrd_openFile(p), 262u);
    Zqrd_releaseParser(p);
}

}  // namespace
