/*
 * Pins the speed table and the functions that read it. The first test compares each entry with a
 * hand-written copy, so changing a code, text or picture name means changing both. The others
 * check codes outside the table, the sound rule, the device rule and the joined picture names,
 * mostly by walking the same table.
 */
#include "app/playback/zq_playback_speed.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zq_playback::ZQPlaybackSpeed;
using zq_playback::ZQPlaybackSpeedKind;

TEST(ZQPlaybackSpeed, TheFiveSpeedsSlowestFirst) {
  const struct {
    int32_t code;
    // Strings rather than char pointers, so that EXPECT_EQ compares the characters and not the
    // addresses.
    std::string text, button, stem, selectorNormal, selectorSelected;
    ZQPlaybackSpeedKind kind;
  } expected[] = {
      {7, "1/4X", "speedQuarterBtn", "multiple_4", "-4multiple_normal", "-4multiple_selected",
       ZQPlaybackSpeedKind::Slow},
      {8, "1/2X", "speedHalfBtn", "multiple_2", "-2multiple_normal", "-2multiple_selected",
       ZQPlaybackSpeedKind::Slow},
      {9, "1X", "speedOneBtn", "multiple1", "1multiple_normal_1", "1multiple_selected_1",
       ZQPlaybackSpeedKind::Normal},
      {10, "2X", "speedTwoBtn", "multiple2", "2multiple_normal", "2multiple_selected",
       ZQPlaybackSpeedKind::Fast},
      {11, "4X", "speedFourBtn", "multiple4", "4multiple_normal", "4multiple_selected",
       ZQPlaybackSpeedKind::Fast},
  };
  const auto &speeds = zq_playback::zqPlaybackSpeeds();
  // An ASSERT, since the loop below indexes `expected` by the table's size and must not run past
  // it.
  ASSERT_EQ(speeds.size(), std::size(expected));
  for (size_t i = 0; i < speeds.size(); ++i) {
    const ZQPlaybackSpeed &s = speeds[i];
    SCOPED_TRACE(s.code);
    EXPECT_EQ(s.code, expected[i].code);
    EXPECT_EQ(s.text, expected[i].text);
    EXPECT_EQ(s.button, expected[i].button);
    EXPECT_EQ(s.stem, expected[i].stem);
    EXPECT_EQ(s.selectorNormal, expected[i].selectorNormal);
    EXPECT_EQ(s.selectorSelected, expected[i].selectorSelected);
    EXPECT_EQ(s.kind, expected[i].kind);
    // Compares addresses: the lookup has to return the table's own entry, which also fails if an
    // earlier entry has the same code.
    EXPECT_EQ(zq_playback::zqPlaybackSpeedOf(s.code), &s);
  }
  // Ties the separate constant to the third entry, so the two can't move apart.
  EXPECT_EQ(speeds[2].code, zq_playback::kZQPlaybackSpeedNormal);
}

// Codes a pane may hold that no button produces: no speed, no sound.
TEST(ZQPlaybackSpeed, CodesOutsideTheTable) {
  // 6 and 12 lie just outside the table's ends, 7 and 11.
  for (int32_t code : {-1, 0, 6, 12, 15}) {
    EXPECT_EQ(zq_playback::zqPlaybackSpeedOf(code), nullptr) << code;
    EXPECT_FALSE(zq_playback::zqPlaybackSpeedKeepsSound(code)) << code;
  }
}

TEST(ZQPlaybackSpeed, SoundOnlyAtOneX) {
  for (const ZQPlaybackSpeed &s : zq_playback::zqPlaybackSpeeds())
    EXPECT_EQ(zq_playback::zqPlaybackSpeedKeepsSound(s.code), s.code == 9) << s.code;
}

// A camera (DVR type 0) plays no slower than 1X; recorders and platforms
// offer all five.
TEST(ZQPlaybackSpeed, SlowSpeedsOnlyOffRecorders) {
  for (const ZQPlaybackSpeed &s : zq_playback::zqPlaybackSpeeds())
    for (int32_t dvrType : {0, 1, 2, 3}) {
      // States the rule by code instead of by kind, so a speed filed under the wrong kind shows up
      // here: 7 and 8 need a nonzero type.
      const bool offered = s.code >= 9 || dvrType != 0;
      EXPECT_EQ(zq_playback::zqPlaybackSpeedOffered(s, dvrType), offered)
          << s.code << " on type " << dvrType;
    }
}

TEST(ZQPlaybackSpeed, ToolBarPictureNames) {
  // Dereferenced unchecked, which relies on 7 and 9 being in the table.
  const ZQPlaybackSpeed &quarter = *zq_playback::zqPlaybackSpeedOf(7);
  const ZQPlaybackSpeed &one = *zq_playback::zqPlaybackSpeedOf(9);
  const struct {
    const ZQPlaybackSpeed &speed;
    const char *state;
    bool land;
    const char *name;
  } cases[] = {
      {quarter, "normal", false, "multiple_4_normal"},
      {quarter, "disable", true, "multiple_4_disable_land"},
      {one, "selected", false, "multiple1_selected"},
      {one, "normal", true, "multiple1_normal_land"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(zq_playback::zqPlaybackSpeedPicture(c.speed, c.state, c.land), c.name);
}

}  // namespace
