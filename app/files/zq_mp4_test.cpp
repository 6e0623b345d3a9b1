// ZQMp4 over the player's MP4 writer, checked with ffprobe and ffmpeg.
#include "app/files/zq_mp4.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/files/zq_media_test_support.h"
#include "player/core/codec_test_support.h"
#include "player/core/full_disk_test_support.h"
#include "testsupport/small_disk.h"

namespace {

std::vector<std::string> mp4TestLines(const std::string &text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

TEST(ZQMp4, FrequencyIndexTable) {
  const std::pair<int32_t, int32_t> cases[] = {{96000, 0}, {88200, 1}, {64000, 2},  {48000, 3},
                                               {44100, 4}, {32000, 5}, {24000, 6},  {22050, 7},
                                               {16000, 8}, {12000, 9}, {11025, 10}, {8000, 11},
                                               {7350, 12}, {0, 11},    {44000, 11}};
  for (const auto &[rate, index] : cases)
    EXPECT_EQ(ZQMp4::getFrequencyIndexWithAudioWaveFrame(rate), index) << rate;
}

TEST(ZQMp4, UnopenableFileKeepsTheWriterClosed) {
  ZQMp4 mp4;
  EXPECT_FALSE(mp4.openMP4File("/nonexistent/folder/a.mp4", 320, 240, 25));
  EXPECT_FALSE(mp4.isOpen());
  mp4.closeMP4File();  // closing without a file does nothing
  EXPECT_FALSE(mp4.isOpen());
}

// Three seconds of 25 fps video with a key frame each second, handed over
// from frame 20 on with audio interleaved: what comes before the first key
// frame is dropped, the file plays, its audio track is AAC at the stream's
// rate (or absent for other audio).
TEST(ZQMp4, RecordsFromTheFirstKeyFrame) {
  codec_test::TempDir dir;
  const std::string aacPath = dir.File("a.aac");
  ASSERT_TRUE(codec_test::Ffmpeg(
      "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=3 -ac 1 -c:a aac -f adts",
      aacPath));
  const auto aac = media_test::adtsFrames(codec_test::ReadAll(aacPath));
  ASSERT_GT(aac.size(), 50u);
  struct Case {
    const char *enc, *format, *codec;
    int32_t videoFormat, audioEncodeType;
  } cases[] = {{"libx264", "h264", "h264", 2, 2},
               {"libx265", "hevc", "hevc", 4, 2},
               {"libx264", "h264", "h264", 0, 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.codec) + " audio " + std::to_string(c.audioEncodeType));
    const bool h265 = c.videoFormat == 4;
    const std::string es = dir.File(std::string("v.") + c.format);
    ASSERT_TRUE(codec_test::Ffmpeg(
        "-f lavfi -i testsrc=size=320x240:rate=25:duration=3 -c:v " + std::string(c.enc) +
            " -g 25 -bf 0 " +
            (h265 ? "-x265-params log-level=error:aud=1 " : "-x264-params aud=1 ") +
            "-pix_fmt yuv420p -f " + c.format,
        es));
    const auto aus = codec_test::SplitAccessUnits(codec_test::ReadAll(es), h265);
    ASSERT_EQ(aus.size(), 75u);

    const std::string path = dir.File(std::string("rec_") + c.codec + ".mp4");
    ZQMp4 mp4;
    int toldVideoOnly = 0;
    mp4.setVideoOnlyHandler([&] { ++toldVideoOnly; });
    ASSERT_TRUE(mp4.openMP4File(path, 320, 240, 25));
    auto audio = [&](size_t i) {
      ZQMp4DataModel u;
      u.dataBytes = aac[i].data();
      u.dataLength = static_cast<uint32_t>(aac[i].size());
      u.stampTime = 5000 + static_cast<int64_t>(i) * 1024 * 1000 / 22050;
      u.audioEncodeType = c.audioEncodeType;
      u.audioWaveFrame = 22050;
      mp4.writeMP4Data(u);
    };
    // Audio before any video is dropped and starts nothing.
    audio(0);
    audio(1);
    EXPECT_FALSE(mp4.hasWriteVideoData());
    EXPECT_EQ(mp4.dlAudioStartTime(), 0);
    const int64_t base = 900000000;
    size_t ai = 2;
    for (size_t i = 20; i < aus.size(); ++i) {
      ZQMp4DataModel v;
      v.modelType = 1;
      v.dataBytes = aus[i].data();
      v.dataLength = static_cast<uint32_t>(aus[i].size());
      v.videoFormat = c.videoFormat;
      v.isKeyFrame = i % 25 == 0;
      v.stampTime = base + static_cast<int64_t>(i) * 3600;
      v.audioEncodeType = c.audioEncodeType;
      v.audioWaveFrame = 22050;
      mp4.writeMP4Data(v);
      if (i == 20) {
        // The first video unit makes the writer; its stamp is the origin.
        EXPECT_TRUE(mp4.hasWriteVideoData());
        EXPECT_EQ(mp4.dlStartTime(), base + 20 * 3600);
      }
      if (i < 25) {
        EXPECT_FALSE(mp4.hasSaveData()) << i;
      }
      // The key frame that starts the file is the video's origin, so picture
      // and sound begin together.
      if (i == 25) {
        EXPECT_EQ(mp4.dlStartTime(), base + 25 * 3600);
      }
      for (; ai < aac.size() && (ai * 1024 * 1000 / 22050) < i * 40 + 40; ++ai) audio(ai);
    }
    EXPECT_TRUE(mp4.hasSaveData());
    // Sound the file cannot hold makes it video-only, and says so.
    EXPECT_EQ(mp4.foundVideoOnly(), c.audioEncodeType != 2);
    EXPECT_EQ(toldVideoOnly, c.audioEncodeType != 2 ? 1 : 0);
    EXPECT_EQ(mp4.dlVideoSequence(), 50);
    const tagMp4EncParamS info = mp4.stStreamInfo();
    EXPECT_EQ(info.ucSampleRateIndex, 7);
    EXPECT_EQ(info.ulVideoType, h265 ? MP4_VIDEO_H265 : MP4_VIDEO_H264);
    mp4.closeMP4File();
    EXPECT_FALSE(mp4.saveKeyFrame());

    const std::string streams = codec_test::Run(
        "ffprobe -v error -show_entries stream=codec_type,codec_name,sample_rate -of csv=p=0 '" +
        path + "'");
    if (c.audioEncodeType == 2)
      EXPECT_EQ(mp4TestLines(streams),
                (std::vector<std::string>{std::string(c.codec) + ",video", "aac,audio,22050"}));
    else
      EXPECT_EQ(mp4TestLines(streams), (std::vector<std::string>{std::string(c.codec) + ",video"}));
    const auto flags = mp4TestLines(codec_test::Run(
        "ffprobe -v error -select_streams v:0 -show_entries packet=flags -of csv=p=0 '" + path +
        "'"));
    ASSERT_FALSE(flags.empty());
    EXPECT_EQ(flags.front().front(), 'K');
    EXPECT_NEAR(static_cast<double>(flags.size()), 50.0, 2.0);
    EXPECT_EQ(codec_test::Run("ffmpeg -nostdin -v error -i '" + path + "' -f null - 2>&1"), "");
    const auto starts = mp4TestLines(codec_test::Run(
        "ffprobe -v error -show_entries stream=start_time -of csv=p=0 '" + path + "'"));
    ASSERT_FALSE(starts.empty());
    for (const std::string &start : starts) EXPECT_NEAR(std::stod(start), 0.0, 0.05) << start;
  }
}

}  // namespace

// A full disk ends the recording in the writer, once: told to the handler,
// what was written finished and kept, and a file without a sample (the disk
// full before the first picture) removed rather than left as an empty MP4.
TEST(ZQMp4, AFullDiskEndsTheRecordingAndKeepsNoEmptyFile) {
  if (testsupport::smallDisk().empty()) return testsupport::runOnSmallDisk("2m");
  codec_test::TempDir dir;
  const std::string es = dir.File("v.h264");
  ASSERT_TRUE(codec_test::Ffmpeg(
      "-f lavfi -i testsrc2=size=640x480:rate=25:duration=8 -c:v libx264 -g 25 -bf 0 "
      "-qp 0 -x264-params aud=1 -pix_fmt yuv420p -f h264",
      es));
  const auto aus = codec_test::SplitAccessUnits(codec_test::ReadAll(es), false);
  ASSERT_EQ(aus.size(), 200u);
  const std::string disk = testsupport::smallDisk();
  const std::string filler = disk + "/filler";
  const struct {
    const char *what;
    long long leftBytes;  // room left before the recording starts
    bool kept;
  } cases[] = {{"full before the first frame", 0, false},
               // The file's first boxes fit, its first picture does not: the
               // pictures the writer held for the stream's order never
               // reach the file.
               {"room for the file's head alone", 30000, false},
               {"full during the recording", 600000, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    codec_test::Run("rm -f '" + filler + "'; cat /dev/zero > '" + filler + "' 2>/dev/null; true");
    if (c.leftBytes > 0)
      codec_test::Run("truncate -s -" + std::to_string(c.leftBytes) + " '" + filler + "'");
    const std::string path = disk + "/rec.mp4";
    ZQMp4 mp4;
    int told = 0;
    mp4.setDiskFullHandler([&] { ++told; });
    ASSERT_TRUE(mp4.openMP4File(path, 640, 480, 25));
    for (size_t i = 0; i < aus.size(); ++i) {
      ZQMp4DataModel v;
      v.modelType = 1;
      v.dataBytes = aus[i].data();
      v.dataLength = static_cast<uint32_t>(aus[i].size());
      v.isKeyFrame = i % 25 == 0;
      v.stampTime = static_cast<int64_t>(i) * 3600;
      v.audioEncodeType = 3;
      v.audioWaveFrame = 8000;
      mp4.writeMP4Data(v);
    }
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(mp4.foundDiskFull());
    EXPECT_FALSE(mp4.isOpen()) << "the recording ended with the room";
    EXPECT_EQ(mp4.closeMP4File(), false) << "nothing more to close";
    EXPECT_EQ(access(path.c_str(), F_OK) == 0, c.kept);
    if (c.kept) {
      EXPECT_EQ(codec_test::Run("ffmpeg -nostdin -v error -i '" + path + "' -f null - 2>&1"), "");
    }
    codec_test::Run("rm -f '" + path + "' '" + filler + "'");
  }
}

// A nearly full disk (about 80 KB left, the movie box's room included, for
// a 20 KB key frame and 3 KB pictures): the key frame is refused, and the
// smaller pictures after it, which would fit, decode to nothing: the full
// disk is told and no file is kept.
TEST(ZQMp4, ANearlyFullDiskKeepsNoRecordingWithoutItsKeyFrame) {
  if (testsupport::smallDisk().empty()) return testsupport::runOnSmallDisk("512k");
  codec_test::TempDir dir;
  std::vector<std::vector<uint8_t>> aus;
  ASSERT_NO_FATAL_FAILURE(codec_test::FillDiskBelowAKeyFrame(dir.File("v.h264"), 25, 1, &aus));
  const std::string disk = testsupport::smallDisk();
  const std::string path = disk + "/rec.mp4";
  ZQMp4 mp4;
  int told = 0;
  mp4.setDiskFullHandler([&] { ++told; });
  ASSERT_TRUE(mp4.openMP4File(path, 1280, 720, 25));
  media_test::writeTestVideo(mp4, aus, 0, aus.size());
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(mp4.isOpen());
  EXPECT_NE(access(path.c_str(), F_OK), 0) << "a file without its key frame was kept";
}

// A recording stopped before any picture came is no recording: no empty
// file is left among the user's.
TEST(ZQMp4, ARecordingWithoutAPictureLeavesNoFile) {
  codec_test::TempDir dir;
  const std::string path = dir.File("none.mp4");
  ZQMp4 mp4;
  ASSERT_TRUE(mp4.openMP4File(path, 320, 240, 25));
  EXPECT_FALSE(mp4.closeMP4File());
  EXPECT_NE(access(path.c_str(), F_OK), 0);
}
