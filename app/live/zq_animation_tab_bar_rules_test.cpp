// The live tab bar's rules: the exclusive three, the plain three, the
// exchange of places by drags, and the slots of both orientations.
#include "app/live/zq_animation_tab_bar_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Rules = zq_live::ZQAnimationTabBarRules;
using Trio = Rules::Trio;

TEST(TabBarRules, OneOfThreeAtATime) {
  struct Case {
    int tag;
    Trio before, after;
    bool selected;
  } cases[] = {
      // PTZ while enlarge is on: enlarge off, PTZ on, YES.
      {Rules::kPtzTag, {true, false, false}, {false, true, false}, true},
      // An exclusive button that is on: off, NO, the other two as they were.
      {Rules::kPtzTag, {false, true, false}, {false, false, false}, false},
      {Rules::kEnlargeTag, {false, false, false}, {true, false, false}, true},
      {Rules::kStreamSwitchTag, {true, false, false}, {false, false, true}, true},
      // The plain three touch none of them and report YES.
      {Rules::kSnapshotTag, {false, true, false}, {false, true, false}, true},
      {Rules::kVideoTag, {true, false, false}, {true, false, false}, true},
      {Rules::kSoundTag, {false, false, true}, {false, false, true}, true},
  };
  for (const Case &c : cases) {
    const Rules::Tap tap = Rules::tap(c.tag, c.before);
    EXPECT_EQ(tap.trio, c.after) << c.tag;
    EXPECT_EQ(tap.selected, c.selected) << c.tag;
  }
}

TEST(TabBarRules, DragsExchangePlacesAndKeepTheOrderTrue) {
  std::vector<int> order{10000, 10001, 10002, 10003, 10004, 10005};
  Rules::exchange(order, 1, 10000);
  EXPECT_EQ(order, (std::vector<int>{10001, 10000, 10002, 10003, 10004, 10005}));
  // The same button dragged on over the next one: it is found where it is
  // now, so the order still reads as the slots do.
  Rules::exchange(order, 2, 10000);
  EXPECT_EQ(order, (std::vector<int>{10001, 10002, 10000, 10003, 10004, 10005}));
  Rules::exchange(order, 6, 10000);
  Rules::exchange(order, -1, 10000);
  Rules::exchange(order, 0, 4242);
  EXPECT_EQ(order, (std::vector<int>{10001, 10002, 10000, 10003, 10004, 10005}));
}

TEST(TabBarRules, SixHundredPointSlots) {
  EXPECT_DOUBLE_EQ(Rules::slotWidth(600, true), 100);
  EXPECT_DOUBLE_EQ(Rules::contentWidth(600, true), 600);
  EXPECT_DOUBLE_EQ(Rules::slotWidth(600, false), 120);
  EXPECT_DOUBLE_EQ(Rules::contentWidth(600, false), 720);
  EXPECT_EQ(Rules::imageName(3), "live_tabBar_3");
  EXPECT_EQ(Rules::selectedImageName(5), "live_tabBar_5_selected");
}

}  // namespace
