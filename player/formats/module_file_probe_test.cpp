// The front end recognises each container it carries and reads AVI
// recordings through the AVI reader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "player/core/fileplay_test_support.h"
#include "player/formats/module_file.h"

namespace {

using namespace fileplay_test;

enum class Kind { MP4, ZQRD, AVI, TS };

class FileProbeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        aviFrames_ = RecordAvi(*dir_, 4, dir_->File("rec.avi"));
        ASSERT_EQ(aviFrames_, 100U);
        ASSERT_TRUE(Ffmpeg(VideoArgs(4), dir_->File("clip.mp4")));
        ASSERT_TRUE(Ffmpeg(VideoArgs(4) + " -f mpegts", dir_->File("clip.ts")));
        ASSERT_TRUE(RecordZqrd(*dir_, 4, dir_->File("rec.zqrd")));
        std::ofstream(dir_->File("notes.txt")) << std::string(4096, 'x');
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override { std::memset(&file_, 0, sizeof(file_)); }
    void TearDown() override { File_DestroyFileParser(&file_); }

    static TempDir *dir_;
    static size_t aviFrames_;
    FILE_PARSER_S file_;
};

TempDir *FileProbeTest::dir_ = nullptr;
size_t FileProbeTest::aviFrames_ = 0;

TEST_F(FileProbeTest, EachContainerIsRecognisedByItsReader) {
    struct Case {
        const char *name;
        Kind kind;
    };
    for (const Case &c : {Case{"clip.mp4", Kind::MP4}, Case{"rec.avi", Kind::AVI},
                          Case{"clip.ts", Kind::TS}, Case{"rec.zqrd", Kind::ZQRD}}) {
        SCOPED_TRACE(c.name);
        std::memset(&file_, 0, sizeof(file_));
        ASSERT_EQ(File_CreateFileParser(dir_->File(c.name).c_str(), &file_), 0U);
        EXPECT_EQ(file_.pstMp4Parser != nullptr, c.kind == Kind::MP4);
        EXPECT_EQ(file_.pvAviReader != nullptr, c.kind == Kind::AVI);
        EXPECT_EQ(file_.pucTsBuf != nullptr, c.kind == Kind::TS);
        EXPECT_EQ(file_.pvZqrdParser != nullptr, c.kind == Kind::ZQRD);
        i32 seconds = 0;
        ASSERT_EQ(File_GetFileTime(&file_, &seconds), 0U);
        EXPECT_GE(seconds, 3);
        EXPECT_LE(seconds, 4);
        if (c.kind != Kind::TS) {
            EXPECT_EQ(file_.lFrameRate, 25);
        }
        File_DestroyFileParser(&file_);
        EXPECT_EQ(file_.pFile, nullptr);
    }
    EXPECT_EQ(File_CreateFileParser(dir_->File("notes.txt").c_str(), &file_), 7U);
    EXPECT_EQ(file_.pFile, nullptr);

    // An AVI header is the AVI reader's even when TS packets follow it: a
    // broken AVI is refused by that reader and never read as TS.
    std::string avi("RIFF\0\0\0\0AVI ", 12);
    avi += ReadText(dir_->File("clip.ts"));
    std::ofstream(dir_->File("ts_inside.avi"), std::ios::binary) << avi;
    EXPECT_EQ(File_CreateFileParser(dir_->File("ts_inside.avi").c_str(), &file_), 2U);
    EXPECT_EQ(file_.pFile, nullptr);
    EXPECT_EQ(file_.pucTsBuf, nullptr);
}

TEST_F(FileProbeTest, AviRecordingReadsSeeksAndReportsPlayTime) {
    ASSERT_EQ(File_CreateFileParser(dir_->File("rec.avi").c_str(), &file_), 0U);
    EXPECT_NEAR(file_.fFrameGapMs, 1000.0F, 1.0F);  // one key frame a second
    TQPLAYER_FRAME_S frame{};
    size_t count = 0;
    size_t keys = 0;
    u32 ret = 0;
    while ((ret = File_ReadOneFrame(&file_, &frame, 1)) == 0) {
        ++count;
        keys += frame.ulFrameType == 0 ? 1 : 0;
        EXPECT_EQ(frame.enPayloadType, static_cast<u32>(TQPLAYER_PAYLOAD_H264));
        ASSERT_GT(frame.ulLen, 4U);
        EXPECT_EQ(frame.pucData, file_.pucFrameBuf);
    }
    EXPECT_EQ(ret, 263U);
    EXPECT_EQ(count, aviFrames_);
    EXPECT_EQ(keys, 4U);
    u32 secs = 0;
    ASSERT_EQ(File_GetPlayTime(&file_, &secs), 0U);
    EXPECT_GE(secs, 3U);

    // Key frames only, then a seek to 2 s and back to the start.
    ASSERT_EQ(File_SetPlayTime(&file_, 0, 25), 0U);
    size_t keyReads = 0;
    while (File_ReadOneFrame(&file_, &frame, 4) == 0) {
        EXPECT_EQ(frame.ulFrameType, 0U);
        ++keyReads;
    }
    EXPECT_EQ(keyReads, 4U);
    ASSERT_EQ(File_SetPlayTime(&file_, 2, 25), 0U);
    ASSERT_EQ(File_ReadOneFrame(&file_, &frame, 1), 0U);
    EXPECT_EQ(frame.ulFrameType, 0U);
    EXPECT_NEAR(static_cast<double>(frame.u64TimeStamp), 2.0 * 90000, 90000.0 / 25);
    ASSERT_EQ(File_SetPlayTime(&file_, 0, 25), 0U);
    ASSERT_EQ(File_ReadOneFrame(&file_, &frame, 1), 0U);
    EXPECT_EQ(frame.ulFrameType, 0U);
    EXPECT_LT(frame.u64TimeStamp, 90000U / 25 + 1);
}

}  // namespace
