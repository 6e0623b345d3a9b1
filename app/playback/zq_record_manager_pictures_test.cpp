// The playback model's snapshot bursts over the real engine (JPEG files read back
// with ffprobe, the gaps on the test clock): three pictures half a second
// apart and one report, and what one picture becomes from the pane's size,
// the buffer and the bowl view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/files/zq_media_test_support.h"
#include "app/playback/zq_record_manager.h"
#include "app/playback/zq_record_player_test_support.h"
#include "app/system/qmtk_file_util.h"
#include "app/system/zq_channel_info_manger.h"

namespace {

namespace fs = std::filesystem;
using namespace record_player_test;
using media_test::savedFiles;
using media_test::saveFolder;

constexpr size_t kSnapBytes = 0x1200000;

// "mjpeg,640,360": what ffprobe reads in a picture file.
std::string probed(const std::string &path) {
  std::string line = codec_test::Run(
      "ffprobe -v error -show_entries stream=codec_name,width,height -of csv=p=0 '" + path + "'");
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// Milliseconds of the day in a picture's name "yyyy-MM-dd HH-mm-ss-SSS.jpg".
int64_t nameMilliseconds(const std::string &path) {
  const std::string name = fs::path(path).stem().string();
  int h = 0, m = 0, s = 0, ms = 0;
  if (std::sscanf(name.c_str() + 11, "%d-%d-%d-%d", &h, &m, &s, &ms) != 4) return -1;
  return ((h * 60LL + m) * 60 + s) * 1000 + ms;
}

class RecordManagerPictures : public RecordPlayerTest {
 protected:
  // The picture in the pane's planes, as a decoder leaves it; a size no
  // picture has is only written down.
  static void fill(ZQRecordingViewDataBean &pane, const std::vector<uint8_t> &i420, int w, int h) {
    std::lock_guard<std::mutex> hold(pane.lock);
    const size_t luma = static_cast<size_t>(w) * h, chroma = luma / 4;
    if (w > 0 && h > 0 && i420.size() >= luma + 2 * chroma) {
      std::memcpy(pane.pucDataY(), i420.data(), luma);
      std::memcpy(pane.pucDataU(), i420.data() + luma, chroma);
      std::memcpy(pane.pucDataV(), i420.data() + luma + chroma, chroma);
    }
    pane.picWith = w;
    pane.picHeight = h;
  }

  // Starts a burst of the pane; its one result arrives in `results_`.
  void burst(const Pane &pane, size_t bytes = kSnapBytes,
             zq_playback::ZQRecordManager::BowlImageBlock bowl = {}) {
    manager_->setCaptureNum(static_cast<int32_t>(store_.readCaptureNum()));
    manager_->capturePictureWithrecordCell(pane, std::move(bowl), buffer_.data(), bytes,
                                           [this](int32_t result) {
                                             onMain_ = platform::mainQueue()->isMainThread();
                                             results_.push_back(result);
                                           });
  }
  bool until(const std::function<bool()> &done) {
    return platform::mainQueue()->runUntil(done, 30);
  }

  codec_test::TempDir dir_;
  std::vector<uint8_t> buffer_ = std::vector<uint8_t>(kSnapBytes);
  std::vector<int32_t> results_;
  bool onMain_ = false;
};

TEST_F(RecordManagerPictures, ABurstOfThreeWritesThreeJpegsHalfASecondApart) {
  store_.writeCaptureNum(3);
  const auto picture = media_test::testPicture(dir_, 640, 360);
  ASSERT_FALSE(picture.empty());
  Pane pane = bind(0, device(0, "SDK2"));
  fill(*pane, picture, 640, 360);
  int bowlAsked = 0;
  bool bowlOnMain = true;
  burst(pane, kSnapBytes, [&] {
    ++bowlAsked;
    bowlOnMain = bowlOnMain && platform::mainQueue()->isMainThread();
    return std::vector<uint8_t>{};
  });
  // Each picture waits for the clock to move half a second on.
  for (size_t k = 1; k <= 3; ++k) {
    ASSERT_TRUE(until([&] { return savedFiles(".jpg").size() >= k; })) << k;
    EXPECT_EQ(savedFiles(".jpg").size(), k);
    if (k < 3) {
      EXPECT_EQ(manager_->captureNum(), static_cast<int32_t>(3 - k));
      clock_->advance(zq_playback::ZQRecordManager::kCaptureGapSeconds);
    }
  }
  ASSERT_TRUE(until([&] { return !results_.empty(); }));
  EXPECT_EQ(results_, std::vector<int32_t>{1});
  EXPECT_TRUE(onMain_);
  EXPECT_EQ(manager_->captureNum(), 0);
  EXPECT_EQ(bowlAsked, 3);
  EXPECT_TRUE(bowlOnMain);
  const auto files = savedFiles(".jpg");
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i]);
    EXPECT_EQ(probed(files[i]), "mjpeg,640,360");
    const auto decoded = media_test::decodeJpeg(files[i]);
    EXPECT_GT(media_test::psnr(decoded.i420.data(), picture.data(), picture.size()), 35.0);
    if (i > 0) {
      EXPECT_EQ(nameMilliseconds(files[i]) - nameMilliseconds(files[i - 1]), 500);
    }
  }
}

TEST_F(RecordManagerPictures, WhatOnePictureBecomes) {
  store_.writeCaptureNum(1);
  const auto picture = media_test::testPicture(dir_, 320, 240);
  ASSERT_FALSE(picture.empty());
  // The bowl view's picture, already JPEG.
  const std::string bowlFile = dir_.File("bowl.jpg");
  ASSERT_TRUE(codec_test::Ffmpeg("-f lavfi -i testsrc2=size=200x200 -frames:v 1", bowlFile));
  std::ifstream in(bowlFile, std::ios::binary);
  const std::vector<uint8_t> bowl{std::istreambuf_iterator<char>(in), {}};
  struct Case {
    const char *what;
    int w, h;
    size_t bytes;
    bool withBowl;
    int32_t result;
    const char *file;  // what ffprobe reads in the new file; "" none
  };
  const Case cases[] = {
      {"no picture yet", 0, 0, kSnapBytes, false, 0, ""},
      {"more than the buffer holds", 320, 240, 320 * 240, false, 0, ""},
      {"a buffer one byte short", 320, 240, 320 * 240 * 3 / 2 - 1, false, 0, ""},
      {"a buffer just large enough", 320, 240, 320 * 240 * 3 / 2, false, 1, "mjpeg,320,240"},
      {"a size below zero", -320, -240, kSnapBytes, false, 0, ""},
      {"a size past 32 bits", 65536, 65536, kSnapBytes, false, 0, ""},
      {"the pane's picture", 320, 240, kSnapBytes, false, 1, "mjpeg,320,240"},
      {"the bowl instead", 320, 240, kSnapBytes, true, 1, "mjpeg,200,200"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(saveFolder());
    fs::create_directories(saveFolder());
    results_.clear();
    Pane pane = zq_playback::ZQRecordManager::newEmptyPane();
    if (c.w) fill(*pane, picture, c.w, c.h);
    clock_->advance(1);
    burst(pane, c.bytes, [&] { return c.withBowl ? bowl : std::vector<uint8_t>{}; });
    ASSERT_TRUE(until([&] { return !results_.empty(); }));
    EXPECT_EQ(results_, std::vector<int32_t>{c.result});
    EXPECT_EQ(manager_->captureNum(), 0);
    const auto files = savedFiles(".jpg");
    ASSERT_EQ(files.size(), *c.file ? 1u : 0u);
    if (*c.file) {
      EXPECT_EQ(probed(files[0]), c.file);
    }
  }
}

}  // namespace
