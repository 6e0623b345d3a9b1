// The live screen's opening rules, headless: pane counts by shape and by an
// alarm's channels, where a channel from playback lands, which advertisement
// addresses open.
#include "app/live/zq_live_screen_spine.h"

#include <gtest/gtest.h>

namespace {

using namespace zq_live;

TEST(LiveScreenSpine, PaneCountsByShapeAndByAlarmChannels) {
  EXPECT_TRUE(zqLiveIsLongScreen(390, 844));
  EXPECT_TRUE(zqLiveIsLongScreen(844, 390));     // either way round
  EXPECT_FALSE(zqLiveIsLongScreen(375, 637.5));  // exactly 1.7
  EXPECT_FALSE(zqLiveIsLongScreen(768, 1024));
  EXPECT_FALSE(zqLiveIsLongScreen(0, 0));
  EXPECT_EQ(zqLiveDefaultScreenNumber(390, 844), 6u);
  EXPECT_EQ(zqLiveDefaultScreenNumber(768, 1024), 4u);

  struct Case {
    size_t channels;
    uint64_t onLong, onShort;
  };
  const Case cases[] = {{0, 4, 4},    {1, 1, 1},    {2, 4, 4},    {4, 4, 4},
                        {5, 6, 9},    {6, 6, 9},    {7, 9, 9},    {9, 9, 9},
                        {10, 12, 16}, {12, 12, 16}, {13, 16, 16}, {40, 16, 16}};
  for (const Case &c : cases) {
    EXPECT_EQ(zqLiveAlarmScreenNumber(c.channels, true), c.onLong) << c.channels;
    EXPECT_EQ(zqLiveAlarmScreenNumber(c.channels, false), c.onShort) << c.channels;
  }
}

std::shared_ptr<ZQChannelInfoBean> channelOf(const std::string &device, int32_t index) {
  auto c = std::make_shared<ZQChannelInfoBean>();
  c->setDeviceId(device);
  c->channelDetailInfo()->setChannelIndex(index);
  return c;
}

// Panes from channel indexes, 0 for an empty pane.
std::vector<std::shared_ptr<ZQLiveCellBean>> panesOf(std::initializer_list<int32_t> indexes) {
  std::vector<std::shared_ptr<ZQLiveCellBean>> out;
  for (int32_t index : indexes) {
    auto pane = std::make_shared<ZQLiveCellBean>();
    if (index) {
      pane->channelInfo = channelOf("7", index);
      pane->cellStatus = 1;
    }
    out.push_back(pane);
  }
  return out;
}

TEST(LiveScreenSpine, APlaybackChannelLandsOnItsPaneElseTheFirstFreeElseANewPage) {
  const auto wanted = channelOf("7", 3);
  struct Case {
    std::vector<std::shared_ptr<ZQLiveCellBean>> panes;
    int64_t index;
    bool found;
  };
  const Case cases[] = {
      {panesOf({1, 0, 3, 0}), 2, true},   // shown already, a free pane before it
      {panesOf({1, 2, 0, 4}), 2, false},  // the first free pane
      {panesOf({1, 2, 4, 5}), 4, false},  // all full: a new page
      {panesOf({}), 0, false},
  };
  for (const Case &c : cases) {
    const ZQLivePlayBackTarget target = zqLivePlayBackTarget(c.panes, *wanted);
    EXPECT_EQ(target.index, c.index);
    EXPECT_EQ(target.found, c.found);
  }
  // The same channel index on another device is another channel.
  EXPECT_FALSE(zqLivePlayBackTarget(panesOf({3}), *channelOf("8", 3)).found);
}

TEST(LiveScreenSpine, LiveViewOpensOnItsOwnLayoutWithAChannelFromPlayback) {
  const auto wanted = channelOf("7", 3);
  struct Case {
    std::vector<std::shared_ptr<ZQLiveCellBean>> panes;
    int32_t stored;
    ZQLivePlayBackOpening opening;
  };
  const Case cases[] = {
      // Its nine (or four) panes stay, the channel's picked or put in the
      // first free one.
      {panesOf({1, 0, 3, 0, 0, 0, 0, 0, 0}), 9, {9, 2, false, true}},
      {panesOf({1, 2, 0, 4}), 4, {4, 2, true, true}},
      // Every pane taken: the channel alone, as is one pane kept or none.
      {panesOf({1, 2, 4, 5}), 4, {1, 4, true, false}},
      {panesOf({3}), 1, {1, 0, false, false}},
      {panesOf({0}), 1, {1, 0, true, false}},
      {panesOf({}), -1, {1, 0, true, false}},
  };
  for (const Case &c : cases) {
    const ZQLivePlayBackOpening o = zqLivePlayBackOpening(c.panes, *wanted, c.stored);
    EXPECT_EQ(o, c.opening) << c.stored << " kept, " << c.panes.size() << " panes: " << o.paneCount
                            << " panes, at " << o.index << (o.bind ? " bound" : "")
                            << (o.ownLayout ? " own" : "");
  }
}

TEST(LiveScreenSpine, OnlyHttpsAdvertisementAddressesOpen) {
  for (const char *open : {"https://example.com/a", "HTTPS://example.com", "Https://x"})
    EXPECT_TRUE(zqLiveOpensAdvertisementAddress(open)) << open;
  for (const char *closed :
       {"", "https://", "http://example.com", "javascript:alert(1)", "file:///etc/passwd",
        " https://example.com", "httpsx://a", "ftp://example.com"})
    EXPECT_FALSE(zqLiveOpensAdvertisementAddress(closed)) << closed;
}

}  // namespace
