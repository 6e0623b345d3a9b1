// The decoding-memory budget on a machine posing as 2 GB (a 983 MB ceiling).
#include "app/system/zq_memory_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"

namespace {

using Formats = std::vector<ZQEncodeFormatBean>;

// Gives each test its own store and a fixed machine size: 48 % of 2048 MB is 983.04, hence the
// ceiling of 983.
class MemoryBudget : public ::testing::Test {
 protected:
  void SetUp() override {
    ZQPublicUtil::useStorage(&store_);
    ZQAppStorage::setPhysicalMemoryMB(2048);
  }
  // Withdraws the store before the members are destroyed, so that ZQPublicUtil is not left
  // pointing at a dead one.
  void TearDown() override {
    ZQAppStorage::setPhysicalMemoryMB(0);
    ZQPublicUtil::useStorage(nullptr);
  }
  // The channel is new, so its error code and playing type start fresh. A format literal reads
  // stream type, encode type, width, height, with encode type 1 for H.265.
  std::shared_ptr<ZQChannelInfoBean> channel(const Formats &formats) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    c->channelDetailInfo()->setEncodeFormatInfoArray(formats);
    return c;
  }
  // Takes the lock itself, which is not recursive, so it must not be called by code already
  // holding it.
  int32_t reserved() {
    std::lock_guard<std::mutex> hold(store_.H265MemoryLock);
    return store_.usedMemoryForH265Stream;
  }
  void setReserved(int32_t mb) {
    std::lock_guard<std::mutex> hold(store_.H265MemoryLock);
    store_.usedMemoryForH265Stream = mb;
  }
  // `i` is the position in the list, not the stream type: stream type 1 sits at 0 in these tests.
  // at() throws on a position outside the list.
  static int64_t mark(const std::shared_ptr<ZQChannelInfoBean> &c, size_t i) {
    return c->channelDetailInfo()->encodeFormatInfoArray().at(i).hasUesdMemmory;
  }

  ScratchStorage scratch_;
  // Depends on scratch_ and so must stay declared after it.
  ZQAppStorage store_{*scratch_.defaults};
};

TEST_F(MemoryBudget, CeilingAndEstimates) {
  EXPECT_EQ(ZQAppStorage::maxMemorySizeMB(), 983);
  // H.264 costs nothing even at 3840x2160, whereas H.265 with an empty picture still costs 25. The
  // 2591x1944 row ties the estimate to the constant 267 used when giving back.
  struct Case {
    int32_t encodeType, width, height;
    int64_t need;
  } cases[] = {{1, 1920, 1080, 125}, {1, 3840, 2160, 425}, {1, 1280, 720, 69},
               {1, 2591, 1944, 267}, {0, 3840, 2160, 0},   {1, 0, 0, 25}};
  for (const Case &c : cases) {
    ZQEncodeFormatBean f;
    f.encodeType = c.encodeType;
    f.width = c.width;
    f.height = c.height;
    EXPECT_EQ(f.needMemmory(), c.need) << c.width << "x" << c.height;
  }
  ZQEncodeFormatBean f{1, 1, 1920, 1080};
  EXPECT_EQ(f.description(), "{ hight=>1080, width=>1920, encodeType=>1}");
}

TEST_F(MemoryBudget, ReserveTable) {
  const Formats h265 = {{1, 1, 1920, 1080}, {2, 1, 3840, 2160}, {3, 1, 1280, 720}};
  const Formats h264 = {{1, 0, 1920, 1080}};
  // `before` is the total already reserved and `after` the total expected; `code` is the error
  // left in the pane, 0 when granted. The two rows at 673 ask for the same main stream, once as
  // 1-based type 1 and once as 0-based type 0, and differ only in the code, 7 against 105.
  struct Case {
    const char *what;
    Formats formats;
    int32_t before, type;
    bool sdk3, granted;
    int32_t after, code;
    bool haveEncodeFormat;
  } cases[] = {
      {"1080p main", h265, 0, 1, false, true, 125, 0, true},
      {"4K sub, 0-based", h265, 0, 1, true, true, 425, 0, true},
      {"720p third", h265, 10, 3, false, true, 79, 0, true},
      {"need + total + 185 equal to the ceiling", h265, 673, 1, false, false, 673, 7, true},
      {"the same on the device-SDK path", h265, 673, 0, true, false, 673, 105, true},
      {"one below it", h265, 672, 1, false, true, 797, 0, true},
      {"H.264 costs nothing", h264, 0, 1, false, true, 0, 0, true},
      {"H.264 refused when exhausted", h264, 798, 1, false, false, 798, 7, true},
      {"no H.265 format of that type", h264, 0, 2, false, true, 0, 0, true},
      {"unknown main stream", {}, 0, 1, false, true, 267, 0, false},
      {"unknown sub stream", {}, 0, 2, false, true, 0, 0, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The store outlives a row, so the total is set again for each one, while the channel is made
    // anew.
    setReserved(c.before);
    auto ch = channel(c.formats);
    EXPECT_EQ(
        ZQMemoryManager::hasEnoughMemoryToRequestNextStreamSDK3WithStreamTpye(c.type, ch, c.sdk3),
        c.granted);
    EXPECT_EQ(reserved(), c.after);
    EXPECT_EQ(ch->previewInfoBean()->lastErrorCode(), c.code);
    EXPECT_EQ(ch->channelDetailInfo()->haveEncodeFormat(), c.haveEncodeFormat);
    int64_t marked = 0;
    for (const auto &f : ch->channelDetailInfo()->encodeFormatInfoArray())
      marked += f.hasUesdMemmory;
    // The marks must add up to what the total gained, for instance 79 - 10 = 69 for the 720p row.
    // A refusal marks nothing, and neither does the unknown main stream, though its total rises by
    // 267.
    EXPECT_EQ(marked, c.granted && !c.formats.empty() ? c.after - c.before : 0);
  }
}

TEST_F(MemoryBudget, GiveBackOneAndAll) {
  // A listed stream gives back what it holds; the unknown main stream its 267.
  auto ch = channel({{1, 1, 1920, 1080}, {2, 1, 3840, 2160}});
  // The two calls use different numbering: 0-based 0 is stream type 1 (125) and 1-based 2 is
  // stream type 2 (425), together 550.
  ASSERT_TRUE(ZQMemoryManager::hasEnoughMemoryToRequestNextStreamSDK3WithStreamTpye(0, ch, true));
  ASSERT_TRUE(ZQMemoryManager::hasEnoughMemoryToRequestNextStreamSDK3WithStreamTpye(2, ch, false));
  EXPECT_EQ(reserved(), 550);
  // Only the 125 of type 1 returns, leaving 425; the mark of type 2 must survive for the give-back
  // of the whole channel below.
  ZQMemoryManager::clearEnoughMemoryTWithStreamTpye(1, ch, false);
  EXPECT_EQ(reserved(), 425);
  EXPECT_EQ(mark(ch, 0), 0);
  EXPECT_EQ(mark(ch, 1), 425);
  ZQMemoryManager::clearAllEnoughMemoryWithchannelInfo(ch);
  EXPECT_EQ(reserved(), 0);
  EXPECT_EQ(mark(ch, 1), 0);

  // With an empty list there is no mark to look at, so the total alone shows that 267 came and
  // went.
  auto unknown = channel({});
  ASSERT_TRUE(
      ZQMemoryManager::hasEnoughMemoryToRequestNextStreamSDK3WithStreamTpye(1, unknown, false));
  EXPECT_EQ(reserved(), 267);
  ZQMemoryManager::clearEnoughMemoryTWithStreamTpye(1, unknown, false);
  EXPECT_EQ(reserved(), 0);
  ASSERT_TRUE(
      ZQMemoryManager::hasEnoughMemoryToRequestNextStreamSDK3WithStreamTpye(0, unknown, true));
  // Reserving does not set the playing type; without this line the whole-channel give-back would
  // go through the empty list and leave 267 reserved.
  unknown->previewInfoBean()->setLiveStreamTypePlaying(1);
  ZQMemoryManager::clearAllEnoughMemoryWithchannelInfo(unknown);
  EXPECT_EQ(reserved(), 0);
}

TEST_F(MemoryBudget, GiveBackAllClampsAtZeroAndKeepsTheMark) {
  auto ch = channel({{1, 1, 1920, 1080}, {2, 0, 640, 360}});
  ch->channelDetailInfo()->editEncodeFormats([](Formats &f) {
    // Marks are planted by hand to hold more than the total set below, a state the reserving call
    // is not used for here.
    f[0].hasUesdMemmory = 125;
    f[1].hasUesdMemmory = 40;  // not H.265: never given back
  });
  // No lookup has run on this channel, so the flag is set by hand; were it false, the single
  // give-back at the end would subtract the fixed 267 instead of the mark.
  ch->channelDetailInfo()->setHaveEncodeFormat(true);
  // 50 is less than the 125 marked, so the total becomes 0 and the mark stays at 125.
  setReserved(50);
  ZQMemoryManager::clearAllEnoughMemoryWithchannelInfo(ch);
  EXPECT_EQ(reserved(), 0);
  EXPECT_EQ(mark(ch, 0), 125);
  EXPECT_EQ(mark(ch, 1), 40);
  // Giving back one does not clamp.
  ZQMemoryManager::clearEnoughMemoryTWithStreamTpye(1, ch, false);
  // The mark left at 125 is subtracted from a total of 0.
  EXPECT_EQ(reserved(), -125);
}

}  // namespace
