// The picture queue between a port's decode thread and its picture thread:
// its depth limit, its planes sized once from the first picture, the
// pictures it refuses, and the decoder's pictures it keeps uncopied.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "player/base/player_log_test_support.h"
#include "vextal/play/xplayer_port.h"

namespace {

using player_test::LogSink;
using vextal_play::HeldPicture;
using vextal_play::kYuvQueueEmpty;
using vextal_play::kYuvQueueRefused;
using vextal_play::YuvPicture;
using vextal_play::YuvQueue;

// A picture whose planes are wider than its width (line size w + 8), each
// byte naming its plane, row and column, so that a packed copy can be read
// back exactly.
struct TestPicture {
  std::vector<u8> planes[3];
  tagDecodedFrameS frame{};

  TestPicture(u32 ulW, u32 ulH, u8 ucSeed) {
    for (int p = 0; p < 3; ++p) {
      const u32 ulPw = p == 0 ? ulW : (ulW + 1) / 2;
      const u32 ulPh = p == 0 ? ulH : (ulH + 1) / 2;
      const u32 ulLine = ulPw + 8;
      planes[p].assign(static_cast<size_t>(ulLine) * ulPh, 0xEE);
      for (u32 y = 0; y < ulPh; ++y) {
        for (u32 x = 0; x < ulPw; ++x) {
          planes[p][static_cast<size_t>(y) * ulLine + x] = Byte(ucSeed, p, x, y);
        }
      }
      frame.pucPlane[p] = planes[p].data();
      frame.ulLineSize[p] = ulLine;
    }
    frame.ulWidth = ulW;
    frame.ulHeight = ulH;
  }
  static u8 Byte(u8 ucSeed, int p, u32 x, u32 y) {
    return static_cast<u8>(ucSeed + 31 * p + 7 * y + x);
  }
};

class YuvQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LogSink::Install();
    LogSink::Clear();
  }
  void TearDown() override {
    queue.Destroy();
    LogSink::Remove();
  }
  YuvQueue queue;
};

TEST_F(YuvQueueTest, DepthIsCutTo24AndPlanesKeepAMarginOf16Pixels) {
  struct Case {
    u32 ulDepth, ulW, ulH;
    u32 ulWantDepth, ulWantPlane;
    bool bLimitLogged;
  };
  const Case cases[] = {
      {30, 1920, 1080, 24, 1936 * 1096, true},
      {24, 1920, 1080, 24, 1936 * 1096, false},
      {10, 704, 576, 10, 720 * 592, false},
      {10, 0, 0, 10, 16 * 16, false},
      // Above a 4096 x 3072 picture the planes stay at that size.
      {4, 8192, 4320, 4, 12582912, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.ulDepth << " " << c.ulW << "x" << c.ulH);
    LogSink::Clear();
    ASSERT_EQ(0u, queue.Create(c.ulDepth, c.ulW, c.ulH));
    EXPECT_EQ(c.ulWantDepth, queue.Depth());
    EXPECT_EQ(c.ulWantPlane, queue.PlaneBytes());
    EXPECT_EQ(c.bLimitLogged ? 1 : 0, LogSink::Count("limit ulBufNum 30 to 24"));
    EXPECT_EQ(1, LogSink::Count("queue Maxlen:" + std::to_string(c.ulWantDepth + 1)));
    queue.Destroy();
  }
}

TEST_F(YuvQueueTest, HoldsTwentyFourPicturesAndRefusesTheTwentyFifth) {
  ASSERT_EQ(0u, queue.Create(30, 64, 48));
  for (u32 i = 0; i < 24; ++i) {
    const TestPicture pic(64, 48, static_cast<u8>(i));
    ASSERT_EQ(0u, queue.Put(pic.frame, 3600 * i, 40 * i)) << i;
  }
  EXPECT_EQ(24u, queue.Count());
  LogSink::Clear();
  const TestPicture extra(64, 48, 99);
  EXPECT_EQ(kYuvQueueRefused, queue.Put(extra.frame, 1, 1));
  EXPECT_EQ(24u, queue.Count());
  EXPECT_EQ("", LogSink::All());  // a full queue refuses quietly
  // The oldest picture is still the first one; taking one makes room again.
  ASSERT_NE(nullptr, queue.Front());
  EXPECT_EQ(0u, queue.Front()->ullTimeStamp);
  EXPECT_EQ(0u, queue.Pop());
  EXPECT_EQ(0u, queue.Put(extra.frame, 1, 1));
  EXPECT_EQ(24u, queue.Count());
}

TEST_F(YuvQueueTest, CopiesPicturesPackedAndInOrder) {
  // Odd sizes keep their last chroma column and row.
  const u32 sizes[][2] = {{64, 48}, {33, 17}, {32, 30}};
  ASSERT_EQ(0u, queue.Create(4, 64, 48));
  for (u32 i = 0; i < 3; ++i) {
    const TestPicture pic(sizes[i][0], sizes[i][1], static_cast<u8>(10 * i));
    ASSERT_EQ(0u, queue.Put(pic.frame, 100 + i, 7 + i));
  }
  for (u32 i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const u32 ulW = sizes[i][0];
    const u32 ulH = sizes[i][1];
    const YuvPicture *pstPic = queue.Front();
    ASSERT_NE(nullptr, pstPic);
    EXPECT_EQ(ulW, pstPic->ulWidth);
    EXPECT_EQ(ulH, pstPic->ulHeight);
    EXPECT_EQ(100u + i, pstPic->ullTimeStamp);
    EXPECT_EQ(7 + static_cast<i64>(i), pstPic->llEnqueueMs);
    for (int p = 0; p < 3; ++p) {
      const u32 ulPw = p == 0 ? ulW : (ulW + 1) / 2;
      const u32 ulPh = p == 0 ? ulH : (ulH + 1) / 2;
      ASSERT_EQ(ulPw, pstPic->aulLineSize[p]);
      size_t ulBad = 0;
      for (u32 y = 0; y < ulPh; ++y) {
        for (u32 x = 0; x < ulPw; ++x) {
          ulBad += pstPic->apucPlane[p][static_cast<size_t>(y) * ulPw + x] !=
                   TestPicture::Byte(static_cast<u8>(10 * i), p, x, y);
        }
      }
      EXPECT_EQ(0u, ulBad) << "plane " << p;
    }
    EXPECT_EQ(0u, queue.Pop());
  }
  EXPECT_EQ(nullptr, queue.Front());
  EXPECT_EQ(kYuvQueueEmpty, queue.Pop());
  EXPECT_EQ(1, LogSink::Count("Yuv Que empty"));
}

TEST_F(YuvQueueTest, RefusesAPictureLargerThanItsPlanesWithoutWriting) {
  // Planes of (64 + 16) x (48 + 16) = 5120 bytes. An 80 x 64 picture fills
  // them exactly; one of more pixels (the stream's size went up) is
  // refused, and so is one whose chroma would not fit the quarter planes.
  ASSERT_EQ(0u, queue.Create(1, 64, 48));
  ASSERT_EQ(5120u, queue.PlaneBytes());
  // Both slots of the ring hold the full-size picture A, and the next
  // write goes to the first again.
  const TestPicture a(80, 64, 5);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(0u, queue.Put(a.frame, 1, 1));
    ASSERT_EQ(0u, queue.Pop());
  }
  struct Case {
    u32 ulW, ulH;
  };
  const Case cases[] = {{96, 64}, {81, 64}, {1920, 1080}, {5120, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.ulW << "x" << c.ulH);
    LogSink::Clear();
    const TestPicture big(c.ulW, c.ulH, 200);
    EXPECT_EQ(kYuvQueueRefused, queue.Put(big.frame, 2, 2));
    EXPECT_EQ(0u, queue.Count());
    EXPECT_EQ(1, LogSink::Count(std::to_string(c.ulW) + " X " + std::to_string(c.ulH) +
                                " > buf size 5120"));
  }
  // A one-pixel picture that writes A's own first bytes shows the slot the
  // refused pictures would have filled: still A's bytes everywhere.
  const TestPicture one(1, 1, 5);
  ASSERT_EQ(0u, queue.Put(one.frame, 3, 3));
  const YuvPicture *pstPic = queue.Front();
  ASSERT_NE(nullptr, pstPic);
  EXPECT_EQ(3u, pstPic->ullTimeStamp);
  for (int p = 0; p < 3; ++p) {
    const u32 ulPw = p == 0 ? 80 : 40;
    const u32 ulPh = p == 0 ? 64 : 32;
    size_t ulBad = 0;
    for (u32 y = 0; y < ulPh; ++y) {
      for (u32 x = 0; x < ulPw; ++x) {
        ulBad += pstPic->apucPlane[p][static_cast<size_t>(y) * ulPw + x] !=
                 TestPicture::Byte(5, p, x, y);
      }
    }
    EXPECT_EQ(0u, ulBad) << "plane " << p;
  }
}

TEST_F(YuvQueueTest, AQueueWithoutSlotsRefusesAndCountsNothing) {
  const TestPicture pic(16, 16, 1);
  EXPECT_EQ(kYuvQueueRefused, queue.Put(pic.frame, 1, 1));
  EXPECT_EQ(0u, queue.Count());
  EXPECT_EQ(nullptr, queue.Front());
}

// A held picture's release counts on the counter the hold points to.
void CountRelease(void *pCounter) { ++*static_cast<int *>(pCounter); }

HeldPicture HoldCounted(int *pCounter) { return HeldPicture(pCounter, CountRelease); }

TEST_F(YuvQueueTest, DecodersPackedPictureIsKeptUncopiedUntilShown) {
  ASSERT_EQ(0u, queue.Create(1, 64, 48));
  TestPicture packed(64, 48, 9);
  for (int p = 0; p < 3; ++p) packed.frame.ulLineSize[p] = p == 0 ? 64 : 32;
  int released = 0;
  ASSERT_EQ(0u, queue.Put(packed.frame, 1, 1, HoldCounted(&released)));
  const YuvPicture *pstPic = queue.Front();
  ASSERT_NE(nullptr, pstPic);
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(packed.frame.pucPlane[p], pstPic->apucData[p]) << "plane " << p << " was copied";
    EXPECT_EQ(p == 0 ? 64u : 32u, pstPic->aulLineSize[p]);
  }
  // The queue of one is full: the next hold is refused and given back.
  int other = 0;
  EXPECT_EQ(kYuvQueueRefused, queue.Put(packed.frame, 2, 2, HoldCounted(&other)));
  EXPECT_EQ(1, other);
  EXPECT_EQ(0, released) << "given back before it was shown";
  ASSERT_EQ(0u, queue.Pop());
  EXPECT_EQ(1, released);
  // What is still queued goes back when the queue goes.
  ASSERT_EQ(0u, queue.Put(packed.frame, 3, 3, HoldCounted(&other)));
  EXPECT_EQ(1, other);
  queue.Destroy();
  EXPECT_EQ(2, other);
}

TEST_F(YuvQueueTest, DecodersPictureWithWiderLinesIsCopiedPackedAndGivenBack) {
  // The picture thread's record says the planes are packed: a decoder's
  // picture whose lines are wider than its width is copied as before.
  ASSERT_EQ(0u, queue.Create(1, 64, 48));
  const TestPicture wide(64, 48, 3);
  int released = 0;
  ASSERT_EQ(0u, queue.Put(wide.frame, 1, 1, HoldCounted(&released)));
  EXPECT_EQ(1, released);
  const YuvPicture *pstPic = queue.Front();
  ASSERT_NE(nullptr, pstPic);
  for (int p = 0; p < 3; ++p) {
    const u32 ulPw = p == 0 ? 64 : 32;
    EXPECT_EQ(pstPic->apucPlane[p].get(), pstPic->apucData[p]);
    EXPECT_EQ(ulPw, pstPic->aulLineSize[p]);
    EXPECT_EQ(TestPicture::Byte(3, p, ulPw - 1, 1), pstPic->apucData[p][2 * ulPw - 1]);
  }
}

}  // namespace
