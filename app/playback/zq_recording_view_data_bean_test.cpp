// The playback pane record: what creation gives, the plane operations, the
// hand-over of a waiting hardware picture, local recording, the delegate's
// answer and the device looked up by the channel.
#include "app/playback/zq_recording_view_data_bean.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app/playback/zq_record_player_test_support.h"
#include "platform/foundation/paths.h"
#include "platform/videotoolbox/video_toolbox.h"

namespace {

using record_player_test::RecordPlayerTest;

class RecordPane : public RecordPlayerTest {};

TEST_F(RecordPane, CreationGivesItsTableOfValues) {
  ZQRecordingViewDataBean pane;
  struct Row {
    const char *field;
    double got, want;
  };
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
  EXPECT_EQ(pane.pucDataY()[ZQPanePicture::kPlaneYBytes - 1], 16);
  EXPECT_EQ(pane.pucDataV()[ZQPanePicture::kPlaneUVBytes - 1], 128);
  pane.freeYUVBuff();
  EXPECT_FALSE(pane.planesAllocated());
  pane.freeYUVBuff();
  pane.setYUVDataBackground();  // nothing to fill, nothing made
  EXPECT_FALSE(pane.planesAllocated());
  {
    // A screen leaving fisheye mode, holding the lock itself.
    pane.initYUVData();
    std::lock_guard<std::mutex> held(pane.lock);
    pane.noLockFreeYUVBuff();
  }
  EXPECT_FALSE(pane.planesAllocated());
  pane.initYUVData();
  EXPECT_TRUE(pane.planesAllocated());
}

TEST_F(RecordPane, FreeingReleasesAWaitingHardwarePictureOnly) {
  const long before = VtPixelBufferLiveCount();
  {
    ZQRecordingViewDataBean pane;
    pane.freeYUVBuff();  // none waiting: the token is not touched
    EXPECT_FALSE(pane.hardLock.isLocked());
    VtPixelBuffer *pb = nullptr;
    ASSERT_EQ(VtPixelBufferCreate(16, 8, kVtPixelFormat420f, nullptr, &pb), kVtOk);
    ASSERT_TRUE(pane.hardLock.tryLock());
    VtPixelBufferLockBaseAddress(pb, 0);
    pane.pixelBufferRef = pb;  // the player's hand-over
    pane.freeYUVBuff();
    EXPECT_EQ(pane.pixelBufferRef.load(), nullptr);
    EXPECT_FALSE(pane.hardLock.isLocked());
  }
  EXPECT_EQ(VtPixelBufferLiveCount(), before);
}

TEST_F(RecordPane, ARecordingStartedAgainClosesTheFirstFile) {
  ZQRecordingViewDataBean pane;
  pane.stopRecording();  // not recording: nothing
  EXPECT_FALSE(pane.isRecording.load());
  {
    std::lock_guard<std::mutex> g(pane.lock);
    pane.picWith = 64;
    pane.picHeight = 32;
  }
  const std::string save = platform::Paths::documentsPath() + "/Save";
  const auto files = [&] {
    size_t n = 0;
    for (const auto &e : std::filesystem::directory_iterator(save)) n += e.is_regular_file();
    return n;
  };
  const size_t before = files();
  ASSERT_TRUE(pane.startRecording());
  EXPECT_TRUE(pane.isRecording.load());
  clock_->advance(1.5);  // the second file's name is a later moment
  ASSERT_TRUE(pane.startRecording());
  EXPECT_EQ(files(), before + 2);
  pane.stopRecording();
  EXPECT_FALSE(pane.isRecording.load());
  EXPECT_FALSE(pane.mp4Util->isOpen());
}

TEST_F(RecordPane, SegmentPicturesAreMadeAfresh) {
  ZQRecordingViewDataBean pane;
  pane.sectionCopyIndex = 3;
  pane.hasSectionCopyYUV = true;
  pane.setSectionRecordFrameImageListModel(2);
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
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
  EXPECT_EQ(pane.deviceInfo(), d);  // kept
}

}  // namespace
