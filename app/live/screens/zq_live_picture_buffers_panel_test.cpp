// The picture buffers against a store of their own: made once and kept by
// the store, cleared at each borrow, and made again when the store has none
// or the drawing's is cut short.
#include "app/live/screens/zq_live_picture_buffers_panel.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "app/foundation/zq_app_storage.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/foundation_test_support.h"

namespace zq_live_picture_buffers_panel_test {

// The size borrow() compares against, so a buffer of any other size counts as missing.
constexpr size_t kBytes = ZQAppStorage::kSnapBufferBytes;

class LivePictureBuffersPanel : public ::testing::Test {
 protected:
  // Declaration order matters: the settings file lies in the folder and the store is built on the
  // settings, so they are made in this order and torn down in reverse.
  foundation_test::ScratchFolder dir_;
  platform::Defaults defaults_{dir_ / "settings.json"};
  ZQAppStorage store_{defaults_};
};

TEST_F(LivePictureBuffersPanel, AScreenMadeAgainBorrowsTheSameBuffersCleared) {
  ZQLivePictureBuffersPanel first(store_);
  first.borrow();
  ASSERT_NE(first.displayData, nullptr);
  ASSERT_NE(first.snapPlayData, nullptr);
  // Two separate buffers, or a snapshot would overwrite the picture being drawn.
  EXPECT_NE(first.displayData, first.snapPlayData);
  EXPECT_EQ(store_._snapPlayData.size(), kBytes);
  EXPECT_EQ(store_._snapDisplayData.size(), kBytes);
  // The last screen's pictures: at both ends of both buffers.
  first.displayData[0] = first.displayData[kBytes - 1] = 7;
  first.snapPlayData[0] = first.snapPlayData[kBytes - 1] = 9;

  ZQLivePictureBuffersPanel again(store_);
  again.borrow();
  // The same addresses show that the second borrow() found the size right and skipped
  // allocateSnapBuffers().
  EXPECT_EQ(again.displayData, first.displayData);
  EXPECT_EQ(again.snapPlayData, first.snapPlayData);
  // Or-ing the two bytes gives 0 only when both are 0, so one check covers both ends.
  EXPECT_EQ(again.displayData[0] | again.displayData[kBytes - 1], 0);
  EXPECT_EQ(again.snapPlayData[0] | again.snapPlayData[kBytes - 1], 0);
}

TEST_F(LivePictureBuffersPanel, BuffersMissingOrCutShortAreMadeAgainAtFullSize) {
  struct Case {
    const char *name;
    size_t play, display;
  } cases[] = {
      {"none yet", 0, 0},
      {"drawing's cut short", 16, 16},
  };
  for (const Case &c : cases) {
    // The store is put in the case's state directly. At 16 bytes the size differs from kBytes, so
    // borrow() must allocate again.
    ASSERT_TRUE(store_._snapPlayData.allocate(c.play));
    ASSERT_TRUE(store_._snapDisplayData.allocate(c.display));
    if (c.play) std::memset(store_._snapPlayData.data(), 1, c.play);
    if (c.display) std::memset(store_._snapDisplayData.data(), 1, c.display);
    ZQLivePictureBuffersPanel panel(store_);
    panel.borrow();
    EXPECT_EQ(store_._snapPlayData.size(), kBytes) << c.name;
    EXPECT_EQ(store_._snapDisplayData.size(), kBytes) << c.name;
    // The names cross: the panel's displayData is the store's _snapPlayData, and its snapPlayData
    // is the store's _snapDisplayData.
    EXPECT_EQ(panel.displayData, store_._snapPlayData.data()) << c.name;
    EXPECT_EQ(panel.snapPlayData, store_._snapDisplayData.data()) << c.name;
    // The last byte lies far beyond the 16 bytes of the short case, so reading it needs the
    // full-size buffer.
    EXPECT_EQ(panel.displayData[kBytes - 1] | panel.snapPlayData[kBytes - 1], 0) << c.name;
  }
}

}  // namespace zq_live_picture_buffers_panel_test
