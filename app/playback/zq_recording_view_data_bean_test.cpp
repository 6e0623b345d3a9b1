// The playback pane record: what creation gives, the plane operations, the
// hand-over of a waiting hardware picture, local recording, the delegate's
// answer and the device looked up by the channel.
#include "app/playback/zq_recording_view_data_bean.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/files/zq_media_test_support.h"
#include "app/playback/zq_record_player_test_support.h"
#include "platform/foundation/paths.h"
#include "platform/videotoolbox/video_toolbox.h"

namespace {

using record_player_test::RecordPlayerTest;

// Adds nothing to the base fixture; the separate name groups the pane's tests and gives the
// recording fixture below something to extend.
class RecordPane : public RecordPlayerTest {};

TEST_F(RecordPane, CreationGivesItsTableOfValues) {
  ZQRecordingViewDataBean pane;
  struct Row {
    const char *field;
    double got, want;
  };
  // Every value is cast to double so that flags, integers and floating-point fields fit one table;
  // the expected values are small enough to be exact in a double, so plain equality holds.
  const Row rows[] = {
      {"currentSpeed", double(pane.currentSpeed.load()), 9},
      {"gradutionState", double(pane.gradutionState.load()), 30},
      {"frameRate", double(pane.frameRate.load()), 25},
      {"isHasVideoFile", double(pane.isHasVideoFile.load()), 1},
      {"isResumeZoom", double(pane.isResumeZoom.load()), 1},
      {"timeLineInterval", pane.timeLineInterval, 1.0},
      {"cellStatus", double(pane.cellStatus.load()), 0},
      {"picWith", double(pane.picWith), 0},
      {"picHeight", double(pane.picHeight), 0},
      {"dwDataType", double(pane.dwDataType.load()), 0},
      {"timestamp", double(pane.timestamp.load()), 0},
      {"isPause", double(pane.isPause.load()), 0},
      {"isEnable", double(pane.isEnable.load()), 0},
      {"hasVideoData", double(pane.hasVideoData.load()), 0},
      {"hasSectionCopyYUV", double(pane.hasSectionCopyYUV.load()), 0},
      {"sectionCopyIndex", double(pane.sectionCopyIndex.load()), 0},
      {"liveScale", double(pane.liveScale), 0},
      {"selectTime.year", double(pane.selectTime.dwYear), 0},
      {"lists",
       double(pane.videoRecordList.count() + pane.sectionVideoRecordList.count() +
              pane.sectionRecordFrameImageList.count()),
       0},
  };
  for (const Row &r : rows) EXPECT_EQ(r.got, r.want) << r.field;
  EXPECT_FALSE(pane.selectDate || pane.queryRangeStartDate || pane.queryRangeEndDate);
  // The id is the low 32 bits of the pane's own address: a pane at 0x100002000 gets 0x2000. It is
  // therefore different for each run and cannot be stored as a lasting key.
  EXPECT_EQ(pane.recordCellId, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&pane)));
  EXPECT_NE(pane.mp4Util, nullptr);
  EXPECT_FALSE(pane.hardLock.isLocked());
  EXPECT_TRUE(pane.planesAllocated());
  EXPECT_FALSE(pane.isPlaying());         // no delegate
  EXPECT_EQ(pane.deviceInfo(), nullptr);  // no channel, no device
}

TEST_F(RecordPane, PlanesAreFreedOnceAndNotFilledAfterwards) {
  ZQRecordingViewDataBean pane;
  pane.setYUVDataBackground();
  // Checking the last byte of a plane shows that the fill reaches its end. Luma 16 with chroma 128
  // is black in video-range YUV.
  EXPECT_EQ(pane.pucDataY()[ZQPanePicture::kPlaneYBytes - 1], 16);
  EXPECT_EQ(pane.pucDataV()[ZQPanePicture::kPlaneUVBytes - 1], 128);
  pane.freeYUVBuff();
  EXPECT_FALSE(pane.planesAllocated());
  // A second free of the same planes must be harmless, since the pane's destructor and a screen
  // may both ask for it.
  pane.freeYUVBuff();
  pane.setYUVDataBackground();  // nothing to fill, nothing made
  EXPECT_FALSE(pane.planesAllocated());
  {
    // A screen leaving fisheye mode, holding the lock itself.
    pane.initYUVData();
    // The mutex is not recursive, so a holder must use the variant that does not lock. The inner
    // scope gives the lock back before the pane is asked about its planes again.
    std::lock_guard<std::mutex> held(pane.lock);
    pane.noLockFreeYUVBuff();
  }
  EXPECT_FALSE(pane.planesAllocated());
  pane.initYUVData();
  EXPECT_TRUE(pane.planesAllocated());
}

TEST_F(RecordPane, FreeingReleasesAWaitingHardwarePictureOnly) {
  // The count is compared with its own starting value, so buffers that were alive before the test
  // do not matter. The pane's scope closes before the final count, which therefore covers its
  // destructor too.
  const long before = VtPixelBufferLiveCount();
  {
    ZQRecordingViewDataBean pane;
    pane.freeYUVBuff();  // none waiting: the token is not touched
    EXPECT_FALSE(pane.hardLock.isLocked());
    VtPixelBuffer *pb = nullptr;
    ASSERT_EQ(VtPixelBufferCreate(16, 8, kVtPixelFormat420f, nullptr, &pb), kVtOk);
    // The hand-over has an order: take the token, lock the buffer's base address, then publish the
    // pointer. Freeing has to undo all of it, leaving the pointer null and the token free for the
    // next picture.
    ASSERT_TRUE(pane.hardLock.tryLock());
    VtPixelBufferLockBaseAddress(pb, 0);
    pane.pixelBufferRef = pb;  // the player's hand-over
    pane.freeYUVBuff();
    EXPECT_EQ(pane.pixelBufferRef.load(), nullptr);
    EXPECT_FALSE(pane.hardLock.isLocked());
  }
  // The test never releases the buffer itself, so the count returns to its start only if the pane
  // released the reference it was handed.
  EXPECT_EQ(VtPixelBufferLiveCount(), before);
}

class RecordPaneRecording : public RecordPane {
 protected:
  void SetUp() override {
    RecordPane::SetUp();
    // A recording takes its dimensions from the pane, so they must be set before any start. 320 ×
    // 240 is also what ffprobe has to report below.
    std::lock_guard<std::mutex> g(pane_.lock);
    pane_.picWith = 320;
    pane_.picHeight = 240;
  }
  // The files of the app's "Save" folder, by name.
  static std::vector<std::string> saved() {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a folder that does not exist yet gives an empty list instead of an
    // exception.
    for (const auto &e : std::filesystem::directory_iterator(save(), ec))
      if (e.is_regular_file()) out.push_back(e.path().filename().string());
    // Directory order is unspecified, so both sides of the comparison are sorted.
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::string save() { return platform::Paths::documentsPath() + "/Save"; }

  ZQRecordingViewDataBean pane_;
};

TEST_F(RecordPaneRecording, TwoRecordingsInARowGiveTwoFiles) {
  codec_test::TempDir dir;
  const auto video = media_test::testVideo(dir, 2);
  // The test cuts the video into pictures 0 to 24 and 25 to 49, so it cannot go on with fewer than
  // 50.
  ASSERT_EQ(video.size(), 50u);
  pane_.stopRecording();  // not recording: nothing
  EXPECT_FALSE(pane_.isRecording.load());
  const auto before = saved();

  ASSERT_TRUE(pane_.startRecording());
  EXPECT_TRUE(pane_.isRecording.load());
  // The name is worked out again from the clock after the start, so it matches the file only while
  // both calls see the same millisecond.
  const std::string first = ZQRecordingViewDataBean::timeLocal() + ".mp4";
  media_test::writeTestVideo(*pane_.mp4Util, video, 0, 25);
  clock_->advance(1.5);  // the second file's name is a later moment
  // No stop comes in between: this start has to finish the first file itself before it opens the
  // second.
  ASSERT_TRUE(pane_.startRecording());
  const std::string second = ZQRecordingViewDataBean::timeLocal() + ".mp4";
  ASSERT_NE(first, second);
  media_test::writeTestVideo(*pane_.mp4Util, video, 25, 50);
  pane_.stopRecording();
  EXPECT_FALSE(pane_.isRecording.load());
  EXPECT_FALSE(pane_.mp4Util->isOpen());

  auto expected = before;
  expected.push_back(first);
  expected.push_back(second);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(saved(), expected);
  for (const std::string &name : {first, second}) {
    SCOPED_TRACE(name);
    const std::string path = save() + "/" + name;
    // Each file must hold exactly its own 25 pictures, so none was lost at the switch or written
    // to the other file. The frame count is read from the container's index, which also shows that
    // both files were properly finished.
    EXPECT_EQ(codec_test::Run("ffprobe -v error -select_streams v:0 -show_entries "
                              "stream=codec_name,width,height,r_frame_rate,nb_frames -of "
                              "csv=p=0 '" +
                              path + "'"),
              "h264,320,240,25/1,25\n");
  }
}

TEST_F(RecordPaneRecording, AFileThatCannotBeOpenedRecordsNothing) {
  // A plain file where the folder should be: no recording file can be made.
  std::filesystem::remove_all(save());
  { std::ofstream(save()) << "x"; }
  EXPECT_FALSE(pane_.startRecording());
  EXPECT_FALSE(pane_.isRecording.load());
  EXPECT_FALSE(pane_.mp4Util->isOpen());
  // Stopping after a failed start must be harmless, because a caller may stop without knowing how
  // the start ended.
  pane_.stopRecording();
  EXPECT_FALSE(pane_.isRecording.load());
  EXPECT_TRUE(std::filesystem::is_regular_file(save()));  // left as it was
}

TEST_F(RecordPane, SegmentPicturesAreMadeAfresh) {
  ZQRecordingViewDataBean pane;
  // Both fields get values other than their defaults, so the checks below can tell a reset from a
  // field that was never touched.
  pane.sectionCopyIndex = 3;
  pane.hasSectionCopyYUV = true;
  pane.setSectionRecordFrameImageListModel(2);
  // The second call must replace the two records of the first: 5 remain, not 7.
  pane.setSectionRecordFrameImageListModel(5);
  EXPECT_EQ(pane.sectionRecordFrameImageList.count(), 5);
  EXPECT_EQ(pane.sectionCopyIndex.load(), 0);
  EXPECT_FALSE(pane.hasSectionCopyYUV.load());
}

TEST_F(RecordPane, TheDeviceIsLookedUpByTheChannelOnce) {
  auto d = addLanDevice(31);
  ZQRecordingViewDataBean pane;
  pane.channelInfo = live_model_test::LiveModelTest::channel(d->deviceId(), 1);
  EXPECT_EQ(pane.deviceInfo(), d);
  // With the manager's list emptied, a new lookup would find nothing, so the same answer can only
  // come from the pointer the pane kept.
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
  EXPECT_EQ(pane.deviceInfo(), d);  // kept
}

}  // namespace
