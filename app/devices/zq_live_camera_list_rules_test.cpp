#include "app/devices/zq_live_camera_list_rules.h"

#include <gtest/gtest.h>

#include "app/foundation/zq_find_data.h"
#include "app/playback/zq_recordings_screen_camlist.h"

namespace {

using zq_live::ZQLiveRect;
using zqdevices::ZQLivePickerKind;
using zqdevices::ZQPickedNode;

ZQPickedNode channel(const std::string &device, int32_t index) { return {device, "", index, 3}; }
ZQPickedNode favorite(const std::string &group, const std::string &device, int32_t index) {
  return {group, device, index, 5};
}

TEST(LivePickerCount, AChannelCheckedAloneAndInAGroupCountsOnce) {
  struct Case {
    const char *name;
    std::vector<ZQPickedNode> box, favorites;
    int64_t count;
  } cases[] = {
      {"nothing", {}, {}, 0},
      {"channels", {channel("d1", 0), channel("d1", 1)}, {}, 2},
      {"a group", {}, {favorite("G", "d1", 0), favorite("G", "d2", 3)}, 2},
      {"the same channel twice", {channel("d1", 0)}, {favorite("G", "d1", 0)}, 1},
      {"another index of the device", {channel("d1", 1)}, {favorite("G", "d1", 0)}, 2},
      {"in two groups and alone",
       {channel("d1", 0)},
       {favorite("G", "d1", 0), favorite("H", "d1", 0)},
       1},
      // Only a device's channel node pairs with a favourite.
      {"not a channel node", {{"d1", "", 0, 0}}, {favorite("G", "d1", 0)}, 2},
  };
  for (const Case &c : cases)
    EXPECT_EQ(zqdevices::zqLivePickerCheckedCount(c.box, c.favorites), c.count) << c.name;
}

TEST(LivePickerCount, TheStartButtonShowsTheCountFromOne) {
  EXPECT_EQ(zqdevices::zqLivePickerStartButton("开始实况", 0).title, "开始实况");
  EXPECT_FALSE(zqdevices::zqLivePickerStartButton("开始实况", 0).enabled);
  EXPECT_EQ(zqdevices::zqLivePickerStartButton("开始实况", 4).title, "开始实况（4）");
  EXPECT_TRUE(zqdevices::zqLivePickerStartButton("开始回放", 1).enabled);
  EXPECT_EQ(zqdevices::zqLivePickerStartButton("开始回放", 1).title, "开始回放（1）");
}

TEST(LiveHandOff, ChecksBeforeTheNetwork) {
  struct Case {
    const char *name;
    std::vector<ZQPickedNode> box, favorites;
    std::string refusal;
    std::optional<std::string> group;
  } cases[] = {
      {"nothing", {}, {}, "请选择通道", std::nullopt},
      {"channels only", {channel("d1", 0)}, {}, "", std::nullopt},
      {"one group", {channel("d1", 0)}, {favorite("G", "d1", 0), favorite("G", "d2", 1)}, "", "G"},
      {"two groups",
       {},
       {favorite("G", "d1", 0), favorite("H", "d2", 1)},
       "只允许一次播放一个收藏",
       std::nullopt},
  };
  for (const Case &c : cases) {
    const auto check = zqdevices::zqLiveHandOffCheck(c.box, c.favorites);
    EXPECT_EQ(check.refusal, c.refusal) << c.name;
    EXPECT_EQ(check.favoriteGroup, c.group) << c.name;
  }
}

// The playback hand-off's codes, as the event-type buttons give them.
TEST(PlaybackHandOff, RecordListTypeByChannelAndButtons) {
  const ZQRecordKinds all{true, true, true, true}, motionAlarm{true, false, true, false};
  EXPECT_EQ(zqRecordTypeCode(all), 1);
  EXPECT_EQ(zqRecordTypeCode({}), 1);
  EXPECT_EQ(zqRecordTypeCode(motionAlarm), 9);
  EXPECT_EQ(zqRecordTypeCode({false, true, true, true}), 14);
  EXPECT_EQ(zq_playback::zqCameraListRecordType(0, "SDK3", motionAlarm), 1);  // a camera
  EXPECT_EQ(zq_playback::zqCameraListRecordType(1, "SDK2", motionAlarm), 1);
  EXPECT_EQ(zq_playback::zqCameraListRecordType(1, "SDK3", motionAlarm), 9);
}

zq_live::ZQLiveScreenProfile phone() { return {375, 667, 750, 1334, "iPhone"}; }
zq_live::ZQLiveScreenProfile notched() { return {375, 812, 1125, 2436, "iPhone"}; }
zq_live::ZQLiveScreenProfile tablet() { return {1024, 1366, 2048, 2732, "iPad"}; }

TEST(LivePickerFrames, TreeAndBarPerScreenClassAndMode) {
  struct Case {
    const char *name;
    zq_live::ZQLiveScreenProfile screen;
    bool landscape;
    ZQLivePickerKind kind;
    double head, margin, inset;
    ZQLiveRect container, bar;
  } cases[] = {
      {"phone, several",
       phone(),
       false,
       ZQLivePickerKind::kMultiple,
       64,
       0,
       0,
       {0, 64, 375, 549},
       {0, 613, 375, 54}},
      {"phone, one pane",
       phone(),
       false,
       ZQLivePickerKind::kSingle,
       64,
       0,
       0,
       {0, 64, 375, 603},
       {0, 667, 375, 0}},
      {"notched, new device",
       notched(),
       false,
       ZQLivePickerKind::kNewDevice,
       88,
       0,
       34,
       {0, 88, 375, 636},
       {0, 724, 375, 54}},
      {"notched, landscape",
       notched(),
       true,
       ZQLivePickerKind::kMultiple,
       64,
       44,
       21,
       {0, 64, 812, 236},
       {0, 300, 812, 54}},
      {"tablet",
       tablet(),
       false,
       ZQLivePickerKind::kMultiple,
       64,
       0,
       20,
       {0, 64, 1024, 1228},
       {0, 1292, 1024, 54}},
      {"tablet, landscape, playback",
       tablet(),
       true,
       ZQLivePickerKind::kPlayback,
       64,
       0,
       20,
       {0, 110, 1366, 840},
       {0, 950, 1366, 54}},
  };
  for (const Case &c : cases) {
    const auto f = zqdevices::zqLivePickerFrames(c.screen, c.landscape, c.kind, 0, false);
    EXPECT_EQ(f.headHeight, c.head) << c.name;
    EXPECT_EQ(f.barMargin, c.margin) << c.name;
    EXPECT_EQ(f.bottomInset, c.inset) << c.name;
    EXPECT_EQ(f.container, c.container) << c.name;
    EXPECT_EQ(f.bar, c.bar) << c.name;
    EXPECT_EQ(f.container.bottom(), f.bar.y) << c.name;
  }
}

TEST(LivePickerFrames, PlaybackTimeButtonTreeAndPanel) {
  // Portrait on a notched phone: the time band under the 88 head bar.
  auto f = zqdevices::zqLivePickerFrames(notched(), false, ZQLivePickerKind::kPlayback, 0, false);
  EXPECT_EQ(f.timeButton, (ZQLiveRect{60, 96, 255, 30}));
  EXPECT_EQ(f.container, (ZQLiveRect{0, 134, 375, 590}));
  EXPECT_EQ(f.tree, (ZQLiveRect{0, 56, 375, 534}));
  EXPECT_EQ(f.panel, (ZQLiveRect{0, 812 - 573, 375, 573}));  // 44 + 272 + 223 + 34
  EXPECT_EQ(f.picker, (ZQLiveRect{0, 316, 375, 223}));
  EXPECT_EQ(f.pickerLine, (ZQLiveRect{0, 0, 375, 1}));
  // The open event list pushes the tree down; a six-row month enlarges
  // the calendar and the panel by 50.
  f = zqdevices::zqLivePickerFrames(notched(), false, ZQLivePickerKind::kPlayback, 50, true);
  EXPECT_EQ(f.tree, (ZQLiveRect{0, 276, 375, 314}));
  EXPECT_EQ(f.calendar, (ZQLiveRect{0, 44, 375, 322}));
  EXPECT_EQ(f.panel.height, 623);
  // A plain phone's time button and panel; a tablet's picker reaches the
  // bottom edge.
  f = zqdevices::zqLivePickerFrames(phone(), false, ZQLivePickerKind::kPlayback, 0, false);
  EXPECT_EQ(f.timeButton, (ZQLiveRect{60, 72, 255, 30}));
  EXPECT_EQ(f.panel, (ZQLiveRect{0, 667 - 539, 375, 539}));
  f = zqdevices::zqLivePickerFrames(tablet(), false, ZQLivePickerKind::kPlayback, 0, false);
  EXPECT_EQ(f.picker.height, 243);
  EXPECT_EQ(f.panel.bottom(), 1366);
  // Landscape: the box in the middle, calendar left, picker right.
  f = zqdevices::zqLivePickerFrames(notched(), true, ZQLivePickerKind::kPlayback, 50, false);
  EXPECT_EQ(f.timeButton, (ZQLiveRect{104, 72, 812 - 208, 30}));
  EXPECT_EQ(f.panel, (ZQLiveRect{(812 - 636) / 2.0, (375 - 366) / 2.0, 636, 366}));
  EXPECT_EQ(f.calendar, (ZQLiveRect{0, 44, 406, 322}));
  EXPECT_EQ(f.picker, (ZQLiveRect{406, 44, 230, 322}));
  EXPECT_EQ(f.pickerLine, (ZQLiveRect{0, 0, 1, 322}));
  f = zqdevices::zqLivePickerFrames(phone(), true, ZQLivePickerKind::kPlayback, 0, false);
  EXPECT_EQ(f.timeButton, (ZQLiveRect{60, 72, 667 - 120, 30}));
}

}  // namespace
