#include "app/files/zq_jpeg_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "app/files/zq_media_test_support.h"

namespace {

// The snapshot read by another decoder (ffmpeg, which reads a JFIF file
// in the full range) shows the colours of the picture the decoder gave:
// ffmpeg's own RGB of the same test picture. A snapshot written in the
// video range, black grey and colours faded, falls far short.
TEST(JpegWriter, SnapshotsShowTheColoursOfTheirSource) {
  codec_test::TempDir dir;
  struct Case {
    int w, h;
  } cases[] = {{1920, 1080}, {640, 360}, {322, 242}, {100, 50}};
  for (const Case &c : cases) {
    const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
    SCOPED_TRACE(size);
    const auto src = media_test::testPicture(dir, c.w, c.h);
    ASSERT_EQ(src.size(), static_cast<size_t>(c.w * c.h * 3 / 2));
    const std::string path = dir.File("snap.jpg");
    ASSERT_EQ(mrtv_write_JPEG_file(path.c_str(), src.data(), 100, c.w, c.h), 1);
    // The file is exactly the JPEG stream.
    const auto bytes = codec_test::ReadAll(path);
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
    EXPECT_EQ(bytes.back(), 0xD9);
    const auto got = media_test::decodeJpeg(path);
    ASSERT_EQ(got.width, c.w);
    ASSERT_EQ(got.height, c.h);
    // Taken back to the video range, the planes are the source's.
    const size_t luma = static_cast<size_t>(c.w * c.h), chroma = luma / 4;
    EXPECT_GT(media_test::psnr(got.i420.data(), src.data(), luma), 35);
    EXPECT_GT(media_test::psnr(got.i420.data() + luma, src.data() + luma, 2 * chroma), 35);
    const std::string want = dir.File("want_" + size + ".rgb"), seen = dir.File("seen.rgb");
    ASSERT_TRUE(codec_test::Ffmpeg(
        "-f lavfi -i testsrc2=size=" + size + " -frames:v 1 -pix_fmt rgb24 -f rawvideo", want));
    ASSERT_TRUE(codec_test::Ffmpeg("-i '" + path + "' -pix_fmt rgb24 -f rawvideo", seen));
    const auto wantRgb = codec_test::ReadAll(want), seenRgb = codec_test::ReadAll(seen);
    ASSERT_EQ(seenRgb.size(), wantRgb.size());
    EXPECT_GT(media_test::psnr(seenRgb.data(), wantRgb.data(), wantRgb.size()), 30);
  }
}

// Flat pictures of known video-range samples come out at the full-range
// samples a JFIF reader turns into the same colours: black 0, white 255,
// the chroma extremes 0 and 255 (the plain read of the file, no colour
// conversion).
TEST(JpegWriter, VideoRangeSamplesBecomeFullRange) {
  codec_test::TempDir dir;
  struct Case {
    const char *what;
    uint8_t y, u, v;
    int wantY, wantU, wantV;
  } cases[] = {
      {"black", 16, 128, 128, 0, 128, 128},       {"white", 235, 128, 128, 255, 128, 128},
      {"mid grey", 126, 128, 128, 128, 128, 128}, {"red", 81, 90, 240, 76, 85, 255},
      {"blue", 41, 240, 110, 29, 255, 108},       {"below black", 4, 8, 250, 0, 0, 255},
  };
  constexpr int kW = 64, kH = 32;
  for (const Case &c : cases) {
    std::vector<uint8_t> picture(kW * kH, c.y);
    picture.resize(kW * kH * 5 / 4, c.u);
    picture.resize(kW * kH * 3 / 2, c.v);
    const std::string path = dir.File("flat.jpg");
    ASSERT_EQ(mrtv_write_JPEG_file(path.c_str(), picture.data(), 100, kW, kH), 1) << c.what;
    const auto got = media_test::decodeJpeg(path);
    ASSERT_EQ(got.jfif.size(), picture.size()) << c.what;
    const size_t luma = kW * kH, chroma = luma / 4;
    EXPECT_NEAR(got.jfif[luma / 2], c.wantY, 2) << c.what;
    EXPECT_NEAR(got.jfif[luma + chroma / 2], c.wantU, 2) << c.what;
    EXPECT_NEAR(got.jfif[luma + chroma + chroma / 2], c.wantV, 2) << c.what;
  }
}

TEST(JpegWriter, ReplacesAnExistingFile) {
  codec_test::TempDir dir;
  const auto src = media_test::testPicture(dir, 320, 240);
  ASSERT_FALSE(src.empty());
  const std::string path = dir.File("old.jpg");
  {
    FILE *f = std::fopen(path.c_str(), "wb");
    std::vector<char> junk(1 << 20, 'x');
    std::fwrite(junk.data(), 1, junk.size(), f);
    std::fclose(f);
  }
  ASSERT_EQ(mrtv_write_JPEG_file(path.c_str(), src.data(), 100, 320, 240), 1);
  EXPECT_EQ(media_test::decodeJpeg(path).width, 320);
}

TEST(JpegWriter, FailuresGiveNegativeResultsAndLeaveNoFile) {
  codec_test::TempDir dir;
  const auto src = media_test::testPicture(dir, 320, 240);
  ASSERT_FALSE(src.empty());
  struct Case {
    const char *what;
    std::string path;
    const uint8_t *data;
    int w, h;
    int32_t result;
  } cases[] = {
      {"a folder that does not exist", dir.File("none/a.jpg"), src.data(), 320, 240, -1},
      {"a device that is full", "/dev/full", src.data(), 320, 240, -1},
      {"zero width", dir.File("w.jpg"), src.data(), 0, 240, -2},
      {"zero height", dir.File("h.jpg"), src.data(), 320, 0, -2},
      {"no picture", dir.File("n.jpg"), nullptr, 320, 240, -2},
      {"past the format's limit", dir.File("l.jpg"), src.data(), 70000, 2, -2},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(mrtv_write_JPEG_file(c.path.c_str(), c.data, 100, c.w, c.h), c.result) << c.what;
    if (c.path != "/dev/full") {
      EXPECT_FALSE(std::filesystem::exists(c.path)) << c.what;
    }
  }
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

// A write cut short (here by the file size limit) removes what was written.
TEST(JpegWriter, ShortWriteRemovesThePartialFile) {
  codec_test::TempDir dir;
  const auto src = media_test::testPicture(dir, 320, 240);
  ASSERT_FALSE(src.empty());
  const std::string path = dir.File("cut.jpg");
  auto old = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 512;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int32_t result = mrtv_write_JPEG_file(path.c_str(), src.data(), 100, 320, 240);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old);
  EXPECT_EQ(result, -1);
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
