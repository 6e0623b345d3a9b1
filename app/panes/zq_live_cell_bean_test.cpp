/*
 * Checks a live pane without any stream: its defaults, its YUV planes, its recording and the
 * lookup of its device. The fixture points storage, the app home and the APP_HOME variable at a
 * scratch folder, so that the files made on the way land there, and resets them afterwards. The
 * fisheye switch, the environment and the device list are shared by the whole process and outlive
 * a pane, so a test that changes one must undo it or leave that to TearDown.
 */
#include "app/panes/zq_live_cell_bean.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/paths.h"

namespace {

bool livePaneAll(const uint8_t *p, size_t n, uint8_t value) {
  return std::all_of(p, p + n, [value](uint8_t b) { return b == value; });
}

class LivePane : public ::testing::Test {
 protected:
  void SetUp() override {
    ZQPublicUtil::useStorage(&store_);
    platform::Paths::setAppHome(scratch_.folder.path());
    // The device list's first use makes the app's settings and database:
    // in the scratch folder.
    if (const char *home = std::getenv("APP_HOME")) appHome_ = home;
    setenv("APP_HOME", scratch_.folder.path().c_str(), 1);
    std::filesystem::create_directories(platform::Paths::documentsPath() + "/Save");
  }
  void TearDown() override {
    // A test may leave this process-wide switch on, which would change the planes of panes in
    // later tests.
    zqSetFishEyeModeActive(false);
    platform::Paths::setAppHome("");
    // An absent variable is removed again rather than set to an empty string, which getenv would
    // tell apart.
    if (appHome_)
      setenv("APP_HOME", appHome_->c_str(), 1);
    else
      unsetenv("APP_HOME");
    ZQPublicUtil::useStorage(nullptr);
  }

  ScratchStorage scratch_;
  ZQAppStorage store_{*scratch_.defaults};
  std::optional<std::string> appHome_;
};

TEST_F(LivePane, FreshPane) {
  ZQLiveCellBean pane;
  EXPECT_EQ(pane.liveIndex.load(), -1);
  EXPECT_EQ(pane.frameRate.load(), 25);
  EXPECT_EQ(pane.frameCount.load(), 8);
  EXPECT_TRUE(pane.isResumeZoom.load());
  EXPECT_EQ(pane.cellStatus.load(), 0u);
  EXPECT_EQ(pane.dwDataType.load(), 0);
  EXPECT_EQ(pane.pixelBufferRef.load(), nullptr);
  EXPECT_FALSE(pane.isRecording.load());
  EXPECT_NE(pane.mp4Util, nullptr);
  // The id is the low 32 bits of the pane's address: 0x7f0012345678 gives 0x12345678.
  EXPECT_EQ(pane.liveCellId, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&pane)));
  EXPECT_EQ(pane.description(), "-1");
  pane.liveIndex = 12;
  EXPECT_EQ(pane.description(), "12");
  const ZQPreviewInfoBean preview;
  EXPECT_EQ(preview.streamHandle(), -1);
  EXPECT_EQ(preview.liveStreamType(), 4);
  EXPECT_EQ(preview.recordingStreamType(), 3);
  EXPECT_EQ(preview.linkMode(), 1);
  EXPECT_EQ(preview.copyStreamHandle1(), -1);
  EXPECT_EQ(preview.streamHandle1(), nullptr);
  EXPECT_EQ(preview.streamHandle2(), nullptr);
  EXPECT_EQ(preview.copyStreamHandle2(), nullptr);
  EXPECT_EQ(preview.recordStreamHandleSDK2(), 0);
  EXPECT_EQ(preview.channelLiveTimeOut(), 0);
  EXPECT_EQ(preview.description(),
            "{ streamHandle=>-1, lastErrorCode=>0, liveStreamType=>4, recordingStreamType=>3, "
            "linkMode=>1 }");
}

TEST_F(LivePane, PlanesAreBlackInFisheyeModeAndComeBackAfterAFree) {
  // Switched on before the first plane is asked for, because planes are allocated and filled on
  // first use. 16 for Y with 128 for U and V is black in video-range YUV.
  zqSetFishEyeModeActive(true);
  ZQLiveCellBean pane;
  EXPECT_TRUE(livePaneAll(pane.pucDataY(), ZQPanePicture::kPlaneYBytes, 16));
  EXPECT_TRUE(livePaneAll(pane.pucDataU(), ZQPanePicture::kPlaneUVBytes, 128));
  EXPECT_TRUE(livePaneAll(pane.pucDataV(), ZQPanePicture::kPlaneUVBytes, 128));
  pane.pucDataY()[0] = 200;
  EXPECT_EQ(pane.pucDataY()[0], 200);  // allocated once, then reused
  pane.freeYUVBuff();
  pane.freeYUVBuff();                 // nothing left to free
  EXPECT_EQ(pane.pucDataY()[0], 16);  // allocated again, black again

  // Only a Y plane: the background leaves it as it is.
  zqSetFishEyeModeActive(false);
  ZQLiveCellBean lone;
  // The first and last bytes serve as markers: the background fill must touch neither while U and
  // V are not allocated.
  uint8_t *y = lone.pucDataY();
  y[0] = 1;
  y[ZQPanePicture::kPlaneYBytes - 1] = 2;
  lone.setYUVDataBackground();
  EXPECT_EQ(y[0], 1);
  EXPECT_EQ(y[ZQPanePicture::kPlaneYBytes - 1], 2);
  // Called only to allocate the missing planes; with all three present the same fill now
  // overwrites the markers with 16.
  lone.pucDataU();
  lone.pucDataV();
  lone.setYUVDataBackground();
  EXPECT_TRUE(livePaneAll(lone.pucDataY(), ZQPanePicture::kPlaneYBytes, 16));
  EXPECT_TRUE(livePaneAll(lone.pucDataV(), ZQPanePicture::kPlaneUVBytes, 128));
}

TEST_F(LivePane, RecordingPathsAndTheWriter) {
  const std::string save = platform::Paths::documentsPath() + "/Save/";
  auto channel = std::make_shared<ZQChannelInfoBean>();
  ZQLiveCellBean pane;
  // Set before the start, which reads the size under the pane's lock and passes it to the writer.
  // The 25 checked below is the pane's default rate.
  pane.picWith = 640;
  pane.picHeight = 360;
  struct Case {
    const char *time;
    bool hnvr;
    const char *file;
  } cases[] = {{"2026-12-28 10-00-00-000", false, "2026-12-28 10-00-00-000.mp4"},
               {"2026-12-28 10-00-01-000", true, "2026-12-28 10-00-01-000_hnvr.mp4"}};
  for (const Case &c : cases) {
    EXPECT_TRUE(pane.startRecordingWithLacalTime(c.time, c.hnvr, channel));
    EXPECT_TRUE(pane.isRecording.load());
    EXPECT_TRUE(pane.mp4Util->isOpen());
    EXPECT_EQ(channel->mp4FileName(), save + c.file);
    EXPECT_EQ(pane.mp4Util->stStreamInfo().ulWidth, 640u);
    EXPECT_EQ(pane.mp4Util->stStreamInfo().ulFrameRate, 25u);
  }
  // The second start ended the first recording before it opened its own;
  // holding no picture, it left no empty file among the user's.
  EXPECT_FALSE(std::filesystem::exists(save + cases[0].file));
  EXPECT_TRUE(std::filesystem::exists(save + cases[1].file));
  pane.stopRecording();
  EXPECT_FALSE(pane.isRecording.load());
  EXPECT_FALSE(pane.mp4Util->isOpen());

  // A pane that is not recording leaves its writer alone.
  ASSERT_TRUE(pane.mp4Util->openMP4File(save + "other.mp4", 640, 360, 25));
  // The file was opened on the writer directly, so `isRecording` is false and the stop returns
  // before it reaches the writer; the test then closes it itself.
  pane.stopRecording();
  EXPECT_TRUE(pane.mp4Util->isOpen());
  pane.mp4Util->closeMP4File();

  // A folder that is not there: no file, and the pane says so.
  std::filesystem::remove_all(save);
  EXPECT_FALSE(pane.startRecordingWithLacalTime("t", false, channel));
  EXPECT_FALSE(pane.mp4Util->isOpen());
}

TEST_F(LivePane, TimeTextAndDeviceLookup) {
  const std::string t = ZQLiveCellBean::timeLocal();
  // As in "2026-12-28 10-00-00-000": 10 characters of date, 8 of time, 3 of milliseconds and 2
  // separators.
  ASSERT_EQ(t.size(), 23u);
  EXPECT_EQ(t[4], '-');
  EXPECT_EQ(t[10], ' ');
  EXPECT_EQ(t[13], '-');
  EXPECT_EQ(t[19], '-');

  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->rowid = 4242;
  device->setLocalDeviceInfo(row);
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device);
  ZQLiveCellBean pane;
  // Nothing is looked up without a channel, and the null is not kept: the same pane finds the
  // device once it has a channel whose id is the row's 4242 in decimal.
  EXPECT_EQ(pane.deviceInfo(), nullptr);  // no channel
  pane.channelInfo = std::make_shared<ZQChannelInfoBean>();
  pane.channelInfo->setDeviceId("4242");
  EXPECT_EQ(pane.deviceInfo(), device);
  // Kept once found.
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeObject(device);
  // The device has left the list, so this answer comes from the pointer the pane kept.
  EXPECT_EQ(pane.deviceInfo(), device);
  auto other = std::make_shared<ZQDeviceInfoBean>();
  pane.setDeviceInfo(other);
  EXPECT_EQ(pane.deviceInfo(), other);
}

}  // namespace
