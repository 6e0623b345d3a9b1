// Thumbnails of saved files: cached ones at once, made ones written once
// under the name without "_hnvr".
#include "app/files/zq_thumbnail_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/files/zq_files_manager_model.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "player/core/codec_test_support.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an app home in its own temporary folder, with the thumbnail, H.265 thumbnail and
// save folders already made, so a test can put files straight into them.
class ThumbnailLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Paths::setAppHome(dir_.File("home"));
    thumb_ = ZQFilesManagerModel::thumbFolder();
    h265_ = ZQFilesManagerModel::thumbH265Folder();
    fs::create_directories(thumb_);
    fs::create_directories(h265_);
    fs::create_directories(ZQFilesManagerModel::saveFolder());
  }
  void TearDown() override { platform::Paths::setAppHome(""); }
  // Loads and waits for the write and the main-queue step that follows.
  std::vector<std::string> load(const std::string &thumbPath, const std::string &file, bool video) {
    std::vector<std::string> shown;
    // Both callbacks append to one list, so a test checks the order of the calls as well as their
    // arguments. They hold `shown` by reference, which is why both queues must be finished before
    // this method returns.
    ZQThumbnailLoader::loadThumb(
        thumbPath, file, video, [&](const std::string &p) { shown.push_back(p); },
        [&] { shown.push_back("default"); });
    // The write queue comes first because its job is what posts the show step. Drained the other
    // way round, the main queue could be empty before that step had been added.
    ZQThumbnailLoader::writeThumbQueue()->waitUntilEmpty();
    platform::mainQueue()->drain();
    return shown;
  }
  codec_test::TempDir dir_;
  std::string thumb_, h265_;
};

// The source files named here are meant not to exist. If a lookup missed, "default" would enter
// the list and the comparison would fail.
TEST_F(ThumbnailLoader, CachedThumbnailsShowAtOnceAndNothingIsWritten) {
  std::ofstream(thumb_ + "/snap.jpg") << "cached";
  EXPECT_EQ(load(thumb_ + "/snap.jpg", "/nowhere.jpg", false),
            std::vector<std::string>{thumb_ + "/snap.jpg"});
  // A recording of an HNVR device: "Thumb" without the mark, then "ThumbH265".
  const std::string rec = thumb_ + "/2024-01-02 10-11-12-123_hnvr.jpg";
  // Only the H.265 folder holds this name so far, so the first lookup misses and the second one
  // finds it.
  std::ofstream(h265_ + "/2024-01-02 10-11-12-123.jpg") << "h265";
  EXPECT_EQ(load(rec, "/nowhere.mp4", true),
            std::vector<std::string>{h265_ + "/2024-01-02 10-11-12-123.jpg"});
  // Now both folders hold the name, and the "Thumb" copy wins because it is looked up first.
  std::ofstream(thumb_ + "/2024-01-02 10-11-12-123.jpg") << "thumb";
  EXPECT_EQ(load(rec, "/nowhere.mp4", true),
            std::vector<std::string>{thumb_ + "/2024-01-02 10-11-12-123.jpg"});
}

TEST_F(ThumbnailLoader, AFileWithoutPictureKeepsTheDefaultAndLogsEachTime) {
  int logged = 0;
  platform::Logger::setSink([&](platform::LogLevel, const std::string &line) {
    if (line.find("Cannot get picture from file") != std::string::npos) ++logged;
  });
  const std::string broken = ZQFilesManagerModel::saveFolder() + "/broken.mp4";
  std::ofstream(broken) << "not a video";
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(load(thumb_ + "/broken.jpg", broken, true), std::vector<std::string>{"default"});
  // A snapshot's name that has become a folder since the scan.
  const std::string folder = ZQFilesManagerModel::saveFolder() + "/gone.jpg";
  fs::create_directories(folder);
  EXPECT_EQ(load(thumb_ + "/gone.jpg", folder, false), std::vector<std::string>{"default"});
  // The sink refers to the local counter, so it is removed before the counter goes out of scope.
  platform::Logger::setSink(nullptr);
  // Two loads of the broken recording and one of the folder make 3: a failure is not remembered,
  // so a later load tries and logs again.
  EXPECT_EQ(logged, 3);
  EXPECT_FALSE(fs::exists(thumb_ + "/broken.jpg"));
}

TEST_F(ThumbnailLoader, AMadeThumbnailIsWrittenUnderItsKeyAndFoundNextTime) {
  const std::string rec = ZQFilesManagerModel::saveFolder() + "/2024-01-02 10-11-12-123_hnvr.mp4";
  // Needs ffmpeg on the path. It makes 0.4 s at 5 frames a second, which is two frames; the single
  // quotes hold the space in the file name together.
  ASSERT_EQ(
      std::system(("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=1280x720:rate=5 -t 0.4 "
                   "-pix_fmt yuv420p -c:v libx264 '" +
                   rec + "'")
                      .c_str()),
      0);
  const std::string thumbPath =
      ZQFilesManagerModel::thumbPathWithFileName(fs::path(rec).filename());
  const std::string key = thumb_ + "/2024-01-02 10-11-12-123.jpg";
  EXPECT_EQ(load(thumbPath, rec, true), (std::vector<std::string>{"default", key}));
  ASSERT_TRUE(fs::exists(key));
  EXPECT_LT(fs::file_size(key), 101u * 1024);
  // No "default" this time: the second load found the written file under its key and decoded
  // nothing.
  EXPECT_EQ(load(thumbPath, rec, true), std::vector<std::string>{key});
}

}  // namespace
