// ZQPlayDataBean: a new record's values and buffers, and the freeing of its
// buffers.
#include "app/playback/zq_play_data_bean.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/videotoolbox/video_toolbox.h"

namespace {

TEST(PlayDataBean, ANewRecordHoldsItsFourBuffersAndStartsCleared) {
  ZQPlayDataBean record;
  EXPECT_TRUE(record.planesAllocated());
  ASSERT_NE(record.pucPictureData(), nullptr);
  // Each buffer is usable to its full size (the sanitizer would stop a
  // shorter one).
  std::memset(record.pucDataY(), 1, ZQPanePicture::kPlaneYBytes);
  std::memset(record.pucDataU(), 2, ZQPanePicture::kPlaneUVBytes);
  std::memset(record.pucDataV(), 3, ZQPanePicture::kPlaneUVBytes);
  std::memset(record.pucPictureData(), 4, ZQPlayDataBean::kPictureBytes);
  EXPECT_EQ(ZQPlayDataBean::kPictureBytes,
            ZQPanePicture::kPlaneYBytes + 2 * ZQPanePicture::kPlaneUVBytes);

  EXPECT_FALSE(record.hasVideoData.load());
  EXPECT_EQ(record.picWith, 0);
  EXPECT_EQ(record.picHeight, 0);
  EXPECT_EQ(record.pixelBufferRef.load(), nullptr);
  EXPECT_TRUE(record.sectionPictureFile.empty());
  EXPECT_EQ(record.lastErrorCode, 0);
  EXPECT_EQ(record.lastSectionErrorCode, 0);
  EXPECT_EQ(record.videoRecordList.count(), 0U);
  EXPECT_TRUE(record.offsetRecordList.empty());
  EXPECT_FALSE(record.hasGetProgressSuccess);
  EXPECT_FALSE(record.hasCopyYUV);
  EXPECT_FALSE(record.isEnadble);
  const tagVEXTALTime zero{};
  EXPECT_EQ(std::memcmp(&record.sectionStartTime, &zero, sizeof zero), 0);
  EXPECT_EQ(std::memcmp(&record.sectionEndTime, &zero, sizeof zero), 0);
  EXPECT_EQ(record.sectionFrameCount, 0);
  EXPECT_EQ(record.gradutionState, 30);
}

TEST(PlayDataBean, FreeingTwiceLeavesNoBufferAndTheLockFree) {
  ZQPlayDataBean record;
  for (int round = 0; round < 2; ++round) {
    record.freeYUVBuff();
    EXPECT_FALSE(record.planesAllocated()) << round;
    EXPECT_EQ(record.pucPictureData(), nullptr) << round;
    ASSERT_TRUE(record.lock.try_lock()) << round;
    record.lock.unlock();
  }
}

// The record only borrows the decoder's pixel buffer for one copy: freeing
// the record must not release it.
TEST(PlayDataBean, FreeingLeavesABorrowedPixelBufferToItsOwner) {
  VtPixelBuffer *buffer = nullptr;
  ASSERT_EQ(VtPixelBufferCreate(16, 8, kVtPixelFormat420f, nullptr, &buffer), kVtOk);
  const long live = VtPixelBufferLiveCount();
  {
    ZQPlayDataBean record;
    record.pixelBufferRef.store(buffer);
  }
  EXPECT_EQ(VtPixelBufferLiveCount(), live);
  VtPixelBufferRelease(buffer);
  EXPECT_EQ(VtPixelBufferLiveCount(), live - 1);
}

}  // namespace
