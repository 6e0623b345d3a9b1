// The playback model's snapshot bursts over the real engine (JPEG files read back
// with ffprobe, the gaps on the test clock) and its saved pane set: what a
// save keeps, what a restore brings back and where.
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
using SavedPaneSet = zq_playback::ZQRecordManager::SavedPaneSet;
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
  void SetUp() override {
    RecordPlayerTest::SetUp();
    zq_playback::ZQRecordManager::clearRecordTempFavorites();
  }
  void TearDown() override {
    ZQChannelInfoManger::sharedInstance().channelInfoList().removeAllObjects();
    zq_playback::ZQRecordManager::clearRecordTempFavorites();
    RecordPlayerTest::TearDown();
  }

  // The picture in the pane's planes, as a decoder leaves it.
  static void fill(ZQRecordingViewDataBean &pane, const std::vector<uint8_t> &i420, int w, int h) {
    std::lock_guard<std::mutex> hold(pane.lock);
    const size_t luma = static_cast<size_t>(w) * h, chroma = luma / 4;
    std::memcpy(pane.pucDataY(), i420.data(), luma);
    std::memcpy(pane.pucDataU(), i420.data() + luma, chroma);
    std::memcpy(pane.pucDataV(), i420.data() + luma + chroma, chroma);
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

  // A channel the shared store knows, `right` for its playback right.
  Channel known(const std::string &deviceId, int32_t index, bool right = true) {
    Channel c = live_model_test::LiveModelTest::channel(deviceId, index);
    c->channelDetailInfo()->setChannelName("CH " + std::to_string(index));
    if (!right) {
      c->channelDetailInfo()->setDVRType(1);
      c->setPermission(1);  // live view only
    }
    ZQChannelInfoManger::sharedInstance().addOrUpdateChannelInfo(c);
    return c;
  }
  // Pane `i` holds the known channel `c`, playing from `time`.
  Pane hold(size_t i, const Channel &c, const std::string &time) {
    Pane pane = manager_->getRecordCellList().at(i);
    pane->channelInfo = c;
    pane->cellStatus = 1;
    manager_->resetRecordCellBean(pane, time);
    return pane;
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
    if (i > 0) EXPECT_EQ(nameMilliseconds(files[i]) - nameMilliseconds(files[i - 1]), 500);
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
    if (*c.file) EXPECT_EQ(probed(files[0]), c.file);
  }
}

TEST_F(RecordManagerPictures, SavingKeepsEveryBoundPaneAndNothingWhenAllAreEmpty) {
  manager_->favoritesCurrentCellList();
  EXPECT_FALSE(zq_playback::ZQRecordManager::savedPaneSet());
  EXPECT_EQ(manager_->getFavoritesScreenNumber(), -1);
  EXPECT_EQ(manager_->tempFavoritesChannelNum(), 0);

  Channel a = known("dev", 1), b = known("dev", 2);
  Pane p0 = hold(0, a, "2024-06-15 10:30:00");
  Pane p1 = hold(1, b, "2024-06-15 08:00:00");
  p1->currentSpeed = 11;
  p1->gradutionState = 10;
  b->previewInfoBean()->setRecordingStreamType(1);
  b->setCurrentRecordListTpye(6);
  manager_->selectRecordCellWithIndex(1);
  manager_->favoritesCurrentCellList();
  auto set = zq_playback::ZQRecordManager::savedPaneSet();
  ASSERT_TRUE(set);
  EXPECT_EQ(set->group.temp, 3);
  EXPECT_EQ(set->group.favoritesName, "JQViewRecordTemp");
  EXPECT_EQ(set->group.recordScreenNumber, 4);
  ASSERT_EQ(set->rows.size(), 2u);
  const ZQFavoritesChannelBean &row = set->rows[1];
  // Pane 1 stands at display position 2 of four.
  EXPECT_EQ(set->rows[0].cellIndex, 0);
  EXPECT_EQ(row.cellIndex, 2);
  EXPECT_EQ(row.channelIndex, 2);
  EXPECT_EQ(row.channelName, "CH 2");
  EXPECT_EQ(row.deviceId, "dev");
  EXPECT_EQ(row.recordingStreamType, 1);
  EXPECT_EQ(row.currentSpeed, 11);
  EXPECT_EQ(row.gradutionState, 10);
  EXPECT_EQ(row.recordType, 6);
  EXPECT_EQ(row.cellStatus, 1u);
  using std::chrono::system_clock;
  EXPECT_EQ(static_cast<double>(system_clock::to_time_t(*row.selectTime)),
            dateOf("2024-06-15 08:00:00"));
  EXPECT_EQ(static_cast<double>(system_clock::to_time_t(*row.recordStartDate)),
            dateOf("2024-06-15 06:00:00"));
  EXPECT_EQ(static_cast<double>(system_clock::to_time_t(*row.recordEndDate)),
            dateOf("2024-06-15 10:00:00"));
  EXPECT_EQ(manager_->tempFavoritesChannelNum(), 2);

  // Emptied panes leave the last set as it was.
  manager_->clearNoFavoritesCellList();
  manager_->favoritesCurrentCellList();
  EXPECT_EQ(manager_->tempFavoritesChannelNum(), 2);
}

TEST_F(RecordManagerPictures, ClearingSavesThenEmptiesAndRestoringBringsTheChannelsBack) {
  Channel a = known("dev", 1), b = known("dev", 2);
  Pane p0 = hold(0, a, "2024-06-15 10:30:00");
  Pane p3 = hold(3, b, "2024-06-15 07:15:00");
  p3->currentSpeed = 8;
  p3->gradutionState = 5;
  p3->isRecording = true;
  p3->isPlayAudio = true;
  b->setCurrentRecordListTpye(4);
  manager_->setOldRecordIndexPath(3);
  manager_->clearCellList();
  manager_->waitUntilQueuesAreIdle();
  EXPECT_EQ(manager_->getStuffCellNum(), 0);
  EXPECT_EQ(manager_->oldRecordIndexPath(), 0);
  EXPECT_FALSE(p3->isRecording.load());
  EXPECT_FALSE(p3->isPlayAudio.load());
  EXPECT_EQ(manager_->tempFavoritesChannelNum(), 2);
  b->setCurrentRecordListTpye(1);

  manager_->reloadHistoryCellList();
  const auto panes = manager_->getRecordCellList();
  ASSERT_EQ(panes.size(), 4u);
  EXPECT_EQ(panes[0]->channelInfo, a);
  EXPECT_EQ(panes[3]->channelInfo, b);
  EXPECT_EQ(panes[1]->channelInfo, nullptr);
  EXPECT_EQ(panes[2]->channelInfo, nullptr);
  EXPECT_EQ(panes[3]->cellStatus.load(), 1u);
  EXPECT_EQ(*panes[3]->selectDate, dateOf("2024-06-15 07:15:00"));
  EXPECT_EQ(timeText(panes[3]->selectTime), "2024-6-15 07:15:00");
  EXPECT_EQ(*panes[3]->queryRangeStartDate, dateOf("2024-06-15 05:15:00"));
  EXPECT_EQ(*panes[3]->queryRangeEndDate, dateOf("2024-06-15 09:15:00"));
  EXPECT_EQ(panes[3]->currentSpeed.load(), 8);
  EXPECT_EQ(panes[3]->gradutionState.load(), 5);
  EXPECT_EQ(b->currentRecordListTpye(), 4);
  EXPECT_EQ(*panes[0]->selectDate, dateOf("2024-06-15 10:30:00"));
  // The saved page's pane is selected.
  manager_->selectRecordCellWithIndex(2);
  EXPECT_EQ(manager_->getFavoritesScreenNumber(), 4);
  EXPECT_EQ(manager_->getSelectIndex(), 0);
}

TEST_F(RecordManagerPictures, ARestoreDropsWhatItCannotPlaceOrPlay) {
  known("dev", 1);
  known("dev", 2, false);
  known("dev", 3);
  // Rows of channel 1 at 0, channel 2 (no playback right) at 1, channel 3
  // at 5 (past four panes) and channel 9 (no longer known) at 3.
  auto rowOf = [](int32_t channel, int32_t cellIndex) {
    ZQFavoritesChannelBean row;
    row.deviceId = "dev";
    row.channelIndex = channel;
    row.cellIndex = cellIndex;
    row.cellStatus = 1;
    row.currentSpeed = 9;
    row.gradutionState = 30;
    return row;
  };
  struct Case {
    const char *what;
    int32_t screenNumber;
    std::vector<int32_t> shown;  // the channel of each pane, 0 for none
  };
  const Case cases[] = {
      {"a playback set of four", 4, {1, 0, 0, 0}},
      // Positions are the rows' order: channel 3 lands in display
      // position 2, which is pane 1 of four.
      {"a group without a pane count", 0, {1, 3, 0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SavedPaneSet set;
    set.group.temp = 3;
    set.group.recordScreenNumber = c.screenNumber;
    set.rows = {rowOf(1, 0), rowOf(2, 1), rowOf(3, 5), rowOf(9, 3)};
    zq_playback::ZQRecordManager::setSavedPaneSetForTesting(set);
    manager_->reloadHistoryCellList();
    std::vector<int32_t> shown;
    for (const Pane &p : manager_->getRecordCellList())
      shown.push_back(p->channelInfo ? p->channelInfo->channelDetailInfo()->channelIndex() : 0);
    EXPECT_EQ(shown, c.shown);
  }
  // Without a set nothing changes.
  const auto before = manager_->getRecordCellList();
  zq_playback::ZQRecordManager::clearRecordTempFavorites();
  manager_->reloadHistoryCellList();
  EXPECT_EQ(manager_->getRecordCellList(), before);
  EXPECT_TRUE(logged("Reset cells with favorites=>The incoming parameter is empty"));
}

}  // namespace
