// The saved files' store: the scan, the day groups and type split, removal
// with thumbnails and the export to the album.
#include "app/files/zq_files_manager_model.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "app/foundation/zq_photo_album.h"
#include "app/system/qmtk_file_util.h"
#include "platform/foundation/paths.h"
#include "player/core/codec_test_support.h"
#include "player/core/mp4_writer.h"

namespace {

namespace fs = std::filesystem;

// Gives each case an application home of its own in a temporary folder and a fixed time zone,
// because the day groups asserted below depend on the local calendar. Files made with put() get
// their times from `times_`, so the order of a list does not depend on how fast the test writes
// them.
class FilesStore : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Paths::setAppHome(dir_.File("home"));
    // Copied into a string before setenv, since the pointer getenv returned need not survive a
    // change of the variable.
    oldTz_ = std::getenv("TZ") ? std::getenv("TZ") : "";
    setenv("TZ", "Asia/Shanghai", 1);
    // Makes the C library read the new zone; not every local-time call does that by itself.
    tzset();
    // Asked for only after setAppHome, so that the folder lies below this case's home.
    save_ = ZQFilesManagerModel::saveFolder();
    fs::create_directories(save_);
  }
  void TearDown() override {
    platform::Paths::setAppHome("");
    setenv("TZ", oldTz_.c_str(), 1);
    tzset();
  }
  // A file below "Save" made at `seconds` (the model's clock seam).
  void put(const std::string &name, double seconds, const std::string &bytes = "x") {
    // Lets a name carry a folder, as "sub/c.mp4" does.
    fs::create_directories(fs::path(save_ + "/" + name).parent_path());
    std::ofstream(save_ + "/" + name) << bytes;
    // The key has to equal, character for character, the path the model passes to creationTime;
    // otherwise the file has no time.
    times_[save_ + "/" + name] = seconds;
  }
  // Only the clock is replaced; the other members stay empty and take the desktop's defaults. The
  // lambda holds `this`, so a model made with these services must not outlive the fixture.
  ZQFilesStoreServices services() {
    ZQFilesStoreServices s;
    s.creationTime = [this](const std::string &path) -> std::optional<double> {
      // Records the order in which the scan asks for times, which EqualTimesKeepTheScansOrder
      // compares with the list.
      scanned_.push_back(path);
      const auto it = times_.find(path);
      return it == times_.end() ? std::nullopt : std::optional<double>(it->second);
    };
    return s;
  }
  codec_test::TempDir dir_;
  std::string oldTz_, save_;
  std::map<std::string, double> times_;
  std::vector<std::string> scanned_;
};

// 2024-05-02 23:59 and 2024-05-03 00:01 in Shanghai (UTC+8).
constexpr double kMay2Late = 1714665540, kMay3Early = 1714665660;

// The two constants are 120 seconds apart and on either side of midnight in Shanghai, yet both
// fall on 2 May in UTC (15:59 and 16:01). Two groups therefore appear only when the day is taken
// in local time.
TEST_F(FilesStore, ScanListsPicturesAndRecordingsNewestFirstGroupedByDay) {
  {
    // Needs a model of its own, made before any file exists, because a model scans when it is
    // constructed.
    ZQFilesManagerModel empty(services());
    EXPECT_TRUE(empty.fileList.empty());
    EXPECT_TRUE(empty.fileListByDateOrderWithArray().empty());
    EXPECT_TRUE(empty.fileListByTypeOrder().videoList.empty());
  }
  put("a.jpg", kMay2Late);
  put("b.mp4", kMay3Early);
  put("sub/c.mp4", kMay2Late - 60);
  // These get the latest times of all, so one that slipped through would stand at the front of the
  // list. The upper-case names show that the match on the extension is case-sensitive.
  for (const char *other : {"A.JPG", "clip.MP4", "x.png"}) put(other, kMay3Early + 10);
  // A folder whose name ends like a picture's must not be listed either.
  fs::create_directories(save_ + "/folder.jpg");

  ZQFilesManagerModel model(services());
  ASSERT_EQ(model.fileList.size(), 3u);
  EXPECT_EQ(model.fileList[0]->fileName, "b.mp4");
  EXPECT_EQ(model.fileList[1]->fileName, "a.jpg");
  // The name keeps its path below "Save", so files of equal name in different folders stay
  // distinct.
  EXPECT_EQ(model.fileList[2]->fileName, "sub/c.mp4");
  EXPECT_EQ(model.fileList[2]->path, save_ + "/sub/c.mp4");
  // A recording's thumbnail is a picture, so ".mp4" turns into ".jpg".
  EXPECT_EQ(model.fileList[0]->thumbPath, QMTKFileUtil::cachesPath() + "/Thumb/b.jpg");
  EXPECT_EQ(model.fileList[1]->size, 1);

  const auto groups = model.fileListByDateOrderWithArray();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].date, "2024/05/03");
  EXPECT_EQ(groups[1].date, "2024/05/02");
  EXPECT_EQ(groups[1].list.size(), 2u);
  const auto split = model.fileListByTypeOrder();
  ASSERT_EQ(split.videoList.size(), 2u);
  EXPECT_EQ(split.videoList[0]->fileName, "b.mp4");
  EXPECT_EQ(split.pictureList.size(), 1u);
  EXPECT_EQ(model.newestFile()->fileName, "b.mp4");

  // A given list is grouped and kept; without a list the last grouping stands.
  const std::vector<ZQFileRef> one{model.fileList[2]};
  EXPECT_EQ(model.fileListByDateOrderWithArray(&one).size(), 1u);
  // Grouping fileList anew would give two groups, so a count of one shows that the kept result
  // came back.
  EXPECT_EQ(model.fileListByDateOrderWithArray().size(), 1u);
}

// The model is made without services here, so the default clock is what gets tested.
TEST_F(FilesStore, FilesAreTimedByTheFileSystem) {
  std::ofstream(save_ + "/first.jpg") << "x";
  // Moves only the modification time, by 172800 seconds. The tolerance of 600 below tells the two
  // times apart, provided the file system under the temporary folder records birth times.
  fs::last_write_time(save_ + "/first.jpg",
                      fs::file_time_type::clock::now() - std::chrono::hours(48));
  ZQFilesManagerModel model;
  ASSERT_EQ(model.fileList.size(), 1u);
  // The birth time, not the modification time moved two days back.
  EXPECT_NEAR(model.fileList[0]->creationTimestamp, static_cast<double>(std::time(nullptr)), 600);
}

TEST_F(FilesStore, EqualTimesKeepTheScansOrder) {
  for (const char *name : {"p.jpg", "q.jpg", "r.jpg", "s.jpg"}) put(name, kMay2Late);
  ZQFilesManagerModel model(services());
  ASSERT_EQ(model.fileList.size(), 4u);
  // A folder is read in no promised order, so the expected order is the recorded one and not the
  // alphabetical one.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(model.fileList[i]->path, scanned_[i]);
}

// The recordings an older build left without a picture: the MP4 its writer
// finished with no sample (a full disk, a stop before the first picture)
// and one with no track at all are neither listed nor kept; an empty file,
// which a writer may still hold, is left out and left alone; a recording
// with pictures, and a file that is no container it can read, stay listed.
TEST_F(FilesStore, RecordingsWithoutAPictureAreNotListed) {
  const std::string noSample = save_ + "/2024-05-02 23-00-00-000.mp4";
  {
    const int64_t fd = MP4Writer_OpenFile(noSample.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    tagMp4EncParamS params{};
    params.ucObjectType = 2;
    params.ucSampleRateIndex = 11;
    params.ucChannels = 1;
    params.ulWidth = 320;
    params.ulHeight = 240;
    params.ulFrameRate = 25;
    params.ulSampleRate = 8000;
    params.ulBitsPerSample = 16;
    params.ulChannels = 1;
    params.ulVideoType = MP4_VIDEO_H264;
    params.ulAudioType = MP4_AUDIO_AAC;
    // No sample is handed over between Init and Destroy; Destroy finishes the file while the
    // descriptor is still open, and only then is it closed.
    tagMp4WriterS *writer = MP4Writer_Init(&params, fd);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(MP4Writer_Destroy(writer), 0);
    EXPECT_EQ(MP4Writer_CloseFile(fd), 0);
  }
  ASSERT_GT(fs::file_size(noSample), 0u);
  // Shows that the file is a readable MP4 of zero length and not a damaged one, so its removal
  // below is due to the lack of pictures.
  EXPECT_EQ(codec_test::Run("ffprobe -v error -show_entries format=duration -of csv=p=0 '" +
                            noSample + "'"),
            "0.000000\n");
  const std::string noTrack = save_ + "/no-track.mp4", good = save_ + "/good.mp4";
  const std::string make = "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=5 ";
  ASSERT_EQ(std::system((make + "-frames:v 0 -c:v libx264 '" + noTrack + "'").c_str()), 0);
  ASSERT_EQ(std::system((make + "-t 0.4 -c:v libx264 -pix_fmt yuv420p '" + good + "'").c_str()), 0);
  // A recording cut short: its index names pictures the file lacks.
  const std::string cut = save_ + "/cut.mp4";
  // With faststart the index stands before the media data, so cutting the file to a third takes
  // pictures away and leaves the index.
  ASSERT_EQ(
      std::system(
          (make + "-t 2 -c:v libx264 -pix_fmt yuv420p -movflags +faststart '" + cut + "'").c_str()),
      0);
  fs::resize_file(cut, fs::file_size(cut) / 3);
  // These files were not made with put(), so their times are entered by hand.
  for (const std::string &name : {noSample, noTrack, good, cut}) times_[name] = kMay2Late;
  put("being-written.mp4", kMay3Early, "");
  put("not-a-container.mp4", kMay3Early, "x");

  ZQFilesManagerModel model(services());
  std::vector<std::string> listed;
  for (const ZQFileRef &file : model.fileList) listed.push_back(file->fileName);
  // Files of equal time come in the scan's order, which differs between file systems; sorting
  // makes the comparison stable.
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"cut.mp4", "good.mp4", "not-a-container.mp4"}));
  EXPECT_EQ(model.fileListByTypeOrder().videoList.size(), 3u);
  // Nothing here asked for a removal: making the model deleted the file.
  EXPECT_FALSE(fs::exists(noSample));
  EXPECT_FALSE(fs::exists(noTrack));
  EXPECT_TRUE(fs::exists(save_ + "/being-written.mp4"));
  for (const std::string &kept : {good, cut, save_ + "/not-a-container.mp4"})
    EXPECT_TRUE(fs::exists(kept)) << kept;
}

TEST_F(FilesStore, RemovalTakesThumbnailsAndKeepsWhatStays) {
  put("2024-01-02 10-11-12-123_hnvr.mp4", kMay2Late);
  put("keep.jpg", kMay3Early);
  const std::string thumb = ZQFilesManagerModel::thumbFolder();
  const std::string h265 = ZQFilesManagerModel::thumbH265Folder();
  fs::create_directories(thumb);
  fs::create_directories(h265);
  // The recording's name ends in "_hnvr" and its thumbnail's does not, so removal has to drop that
  // suffix to find the picture.
  std::ofstream(h265 + "/2024-01-02 10-11-12-123.jpg") << "t";
  std::ofstream(thumb + "/keep.jpg") << "t";

  ZQFilesManagerModel model(services());
  ASSERT_EQ(model.fileList.size(), 2u);
  // An empty list counts as success and leaves the files alone.
  EXPECT_TRUE(model.removeFileList({}));
  // Index 1 is the recording, since keep.jpg is two minutes newer.
  EXPECT_TRUE(model.removeFileList({model.fileList[1]}));
  EXPECT_FALSE(fs::exists(save_ + "/2024-01-02 10-11-12-123_hnvr.mp4"));
  EXPECT_FALSE(fs::exists(h265 + "/2024-01-02 10-11-12-123.jpg"));
  EXPECT_TRUE(fs::exists(thumb + "/keep.jpg"));
  ASSERT_EQ(model.fileList.size(), 1u);
  // The two files lay on different days, so a single group shows that the removed one has left the
  // grouping too.
  EXPECT_EQ(model.fileListByDateOrderWithArray().size(), 1u);

  // A file that cannot be removed keeps its record and its thumbnail.
  fs::create_directories(save_ + "/stuck.jpg/inner");
  auto stuck = std::make_shared<ZQFileBean>();
  stuck->fileName = "stuck.jpg";
  stuck->path = save_ + "/stuck.jpg";
  model.fileList.push_back(stuck);
  std::ofstream(thumb + "/stuck.jpg") << "t";
  EXPECT_FALSE(model.removeFileList({stuck}));
  EXPECT_EQ(model.fileList.size(), 2u);
  EXPECT_TRUE(fs::exists(thumb + "/stuck.jpg"));
}

TEST_F(FilesStore, ExportLeavesTheCallersSelectionWithWhatWasNotSaved) {
  // The falling times fix the list's order as one, two, three, clip, which the indexes below rely
  // on.
  put("one.jpg", 3);
  put("two.jpg", 2);
  put("three.jpg", 1);
  put("clip.mp4", 0);
  auto s = services();
  s.saveImage = [](const std::vector<uint8_t> &, const std::string &name) {
    return name != "two.jpg";
  };
  s.isVideoCompatible = [](const std::string &) { return false; };
  ZQFilesManagerModel model(s);
  // Takes the three pictures. The selection shares its beans with fileList, so a change of
  // isSelected shows in both.
  std::vector<ZQFileRef> selection(model.fileList.begin(), model.fileList.begin() + 3);
  for (auto &f : selection) f->isSelected = true;
  std::string message;
  bool succeeded = false;
  model.exportFileList(
      selection, [&] { succeeded = true; }, [&](const std::string &m) { message = m; });
  // One failure among three items is enough for the failed callback to run in place of the success
  // one. The result is checked right after the call, so the export must be finished when it
  // returns.
  EXPECT_FALSE(succeeded);
  EXPECT_EQ(message, "导出文件失败！");
  ASSERT_EQ(selection.size(), 1u);
  EXPECT_EQ(selection[0]->fileName, "two.jpg");
  EXPECT_FALSE(model.fileList[0]->isSelected);
  EXPECT_TRUE(model.fileList[1]->isSelected);

  // A recording the album refuses is not saved and stays selected.
  std::vector<ZQFileRef> video{model.fileList[3]};
  video[0]->isSelected = true;
  model.exportFileList(
      video, [&] { succeeded = true; }, [&](const std::string &m) { message = m; });
  // A refused format has a message of its own, apart from that of a failed save.
  EXPECT_EQ(message, "无法导出该编码格式的视频。请在文件管理中查看。");
  ASSERT_EQ(video.size(), 1u);
  EXPECT_TRUE(video[0]->isSelected);

  // With nothing to save the export succeeds at once, and the empty failed callback is not called.
  std::vector<ZQFileRef> none;
  model.exportFileList(
      none, [&] { succeeded = true; }, nullptr);
  EXPECT_TRUE(succeeded);
}

TEST_F(FilesStore, TheAlbumTakesH264AndHevcRecordingsOnly) {
  const std::string h264 = dir_.File("a.mp4"), mjpeg = dir_.File("b.mp4");
  const std::string make =
      "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=5 -t 0.4 -pix_fmt yuv420p ";
  ASSERT_EQ(std::system((make + "-c:v libx264 '" + h264 + "'").c_str()), 0);
  // ffmpeg takes the last -pix_fmt given, so this one overrides the one in `make`.
  ASSERT_EQ(std::system((make + "-c:v mjpeg -pix_fmt yuvj420p '" + mjpeg + "'").c_str()), 0);
  EXPECT_TRUE(ZQPhotoAlbum::isVideoCompatible(h264));
  EXPECT_FALSE(ZQPhotoAlbum::isVideoCompatible(mjpeg));
  EXPECT_FALSE(ZQPhotoAlbum::isVideoCompatible(dir_.File("missing.mp4")));
  const std::string saved = ZQPhotoAlbum::writeVideo(h264);
  ASSERT_EQ(saved, ZQPhotoAlbum::folder() + "/a.mp4");
  EXPECT_EQ(fs::file_size(saved), fs::file_size(h264));
  // A name already taken gets a number before the extension; the earlier copy is not overwritten.
  EXPECT_EQ(ZQPhotoAlbum::writeVideo(h264), ZQPhotoAlbum::folder() + "/a-1.mp4");
  // An empty string is the sign of failure.
  EXPECT_EQ(ZQPhotoAlbum::writeVideo(dir_.File("missing.mp4")), "");
}

// The environment of one case, put back afterwards.
class FilesStoreEnv {
 public:
  // Clears all four variables before setting the given ones, so a case does not inherit the
  // machine's own settings. Only these four are put back, so `set` must not name others.
  explicit FilesStoreEnv(std::vector<std::pair<const char *, std::string>> set) {
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR", "XDG_VIDEOS_DIR"}) {
      const char *was = std::getenv(name);
      // An unset variable is kept as nullopt, apart from one set to an empty string, so that the
      // destructor can unset it again.
      saved_.push_back({name, was ? std::optional<std::string>(was) : std::nullopt});
      unsetenv(name);
    }
    for (const auto &[name, value] : set) setenv(name, value.c_str(), 1);
  }
  ~FilesStoreEnv() {
    for (const auto &[name, value] : saved_) {
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
  }

 private:
  std::vector<std::pair<const char *, std::optional<std::string>>> saved_;
};

TEST_F(FilesStore, ExportsGoToTheDesktopsPicturesAndVideosFolders) {
  const std::string home = dir_.File("user"), config = dir_.File("config");
  fs::create_directories(home + "/.config");
  fs::create_directories(config);
  // One entry is relative to $HOME and one is absolute, so both forms are read.
  std::ofstream(home + "/.config/user-dirs.dirs")
      << "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
         "XDG_VIDEOS_DIR=\"/srv/films\"\n";
  // Names no videos folder. With this file in force the videos go to the default "Videos" and not
  // to "/srv/films", which shows that the two files are not merged.
  std::ofstream(config + "/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/图片\"\n";
  struct Case {
    const char *what;
    std::vector<std::pair<const char *, std::string>> env;
    std::string pictures, videos;
  } cases[] = {
      {"no user dirs",
       {{"HOME", dir_.File("bare")}},
       dir_.File("bare") + "/Pictures",
       dir_.File("bare") + "/Videos"},
      {"~/.config/user-dirs.dirs", {{"HOME", home}}, home + "/Bilder", "/srv/films"},
      {"$XDG_CONFIG_HOME's",
       {{"HOME", home}, {"XDG_CONFIG_HOME", config}},
       home + "/图片",
       home + "/Videos"},
      {"the environment's",
       {{"HOME", home}, {"XDG_PICTURES_DIR", "/data/p"}, {"XDG_VIDEOS_DIR", "/data/v"}},
       "/data/p",
       "/data/v"},
      {"a relative setting is no setting",
       {{"HOME", home}, {"XDG_PICTURES_DIR", "p"}},
       home + "/Bilder",
       "/srv/films"},
  };
  for (const Case &c : cases) {
    // Destroyed at the end of each round, so every case starts from the process's own environment.
    FilesStoreEnv env(c.env);
    EXPECT_EQ(ZQPhotoAlbum::picturesFolder(), c.pictures) << c.what;
    EXPECT_EQ(ZQPhotoAlbum::videosFolder(), c.videos) << c.what;
  }

  // The store's own export: a snapshot keeps its time-stamped name in the
  // pictures folder, a recording its name in the videos folder.
  FilesStoreEnv env({{"HOME", home},
                     {"XDG_PICTURES_DIR", dir_.File("pictures")},
                     {"XDG_VIDEOS_DIR", dir_.File("videos")}});
  const std::string clip = dir_.File("2024-04-15-09-05-00-000.mp4");
  ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=5 -t 0.4 "
                         "-pix_fmt yuv420p -c:v libx264 '" +
                         clip + "'")
                            .c_str()),
            0);
  // The content is no real JPEG; the snapshot is still expected in the pictures folder, so the
  // export must not depend on decoding it.
  put("2024-04-15-09-05-01-234.jpg", 1713143101, "jpeg bytes");
  // A real H.264 clip is needed, because the default compatibility check is in use here.
  fs::copy_file(clip, save_ + "/2024-04-15-09-05-00-000.mp4");
  times_[save_ + "/2024-04-15-09-05-00-000.mp4"] = 1713143100;
  ZQFilesManagerModel model(services());
  // A copy, because the export removes the saved items from the list it is given.
  std::vector<ZQFileRef> all = model.fileList;
  ASSERT_EQ(all.size(), 2u);
  bool succeeded = false;
  model.exportFileList(
      all, [&] { succeeded = true; }, nullptr);
  EXPECT_TRUE(succeeded);
  EXPECT_TRUE(fs::exists(dir_.File("pictures") + "/2024-04-15-09-05-01-234.jpg"));
  EXPECT_EQ(fs::file_size(dir_.File("videos") + "/2024-04-15-09-05-00-000.mp4"),
            fs::file_size(clip));
  // The folder that writeVideo uses by itself must stay uncreated when the store exports.
  EXPECT_FALSE(fs::exists(ZQPhotoAlbum::folder()));
}

TEST(FileUtil, CloudCacheSizeFromFreeSpace) {
  // Pairs of free MiB and expected cache MiB. The limit is strict: 1025 gives the fixed 500, while
  // exactly 1024 still gives half, 512. An odd 301 rounds down to 150, and -1, the mark for
  // unreadable space, gives 0.
  const std::pair<int64_t, int64_t> cases[] = {{2048, 500}, {1025, 500}, {1024, 512},
                                               {301, 150},  {0, 0},      {-1, 0}};
  for (const auto &[free, size] : cases)
    EXPECT_EQ(ZQFileUtil::getSuitableCloudStorageCacheSize(free), size) << free;
}

}  // namespace
