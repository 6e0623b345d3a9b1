// The segment playing screen's set-up: its state, views and notices.
#include <gtest/gtest.h>

#include "app/playback/screens/zq_section_playing_test_support.h"
#include "platform/ui/registry.h"

namespace {

using section_playing_test::SectionPlayingTest;

// ASSERT_NE ends the test on a null title label, because the next check dereferences it. The other
// checks use EXPECT, so one run still reports each further mismatch in sizes, times and hidden
// views.
TEST_F(SectionPlayingTest, OpensOverTheSegmentWithItsViews) {
  Screen &s = makeScreen();
  EXPECT_EQ(s.displayData.size(), Screen::kDisplayBytes);
  EXPECT_EQ(s.snapDisplayData.size(), Screen::kDisplayBytes);
  EXPECT_EQ(s.halfScreenWidthOfTime, 7200.0);
  ASSERT_NE(s.titleLabel, nullptr);
  EXPECT_EQ(s.titleLabel->text(), "CH 1");
  EXPECT_TRUE(s.datePickerView()->isHidden());
  EXPECT_TRUE(s.blackView->isHidden());
}

}  // namespace
