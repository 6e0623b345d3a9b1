/*
 * Checks the panel rules with literal inputs and results: the stream button's next request, the
 * devices offered segments, the side panels' frames and the zoom slider's column. The frames are
 * written out as numbers instead of being recomputed, so a changed width, inset or growth constant
 * shows up as a failure here.
 */
#include "app/playback/zq_recordings_screen_panels.h"

#include <gtest/gtest.h>

namespace {

using namespace zq_playback;

// 2 and 0 stand for the fallback: a request other than 3 leads to 3.
TEST(RecordingsScreenPanels, TheStreamButtonTakesClearAndSmoothInTurn) {
  const std::pair<int32_t, int32_t> cases[] = {{3, 1}, {1, 3}, {2, 3}, {0, 3}};
  for (const auto &[requested, next] : cases)
    EXPECT_EQ(zqRecordingsNextStreamType(requested), next) << requested;
}

// The first row pairs type 0 with protocol 2 to show that the type alone refuses it.
TEST(RecordingsScreenPanels, SegmentsAreOfferedForRecordersAndProtocolTwoPlatforms) {
  struct Case {
    int32_t dvrType, protocol;
    bool offered;
  } cases[] = {{0, 2, false}, {1, 0, true}, {2, 2, true}, {2, 1, false}, {2, 0, false}};
  for (const Case &c : cases)
    EXPECT_EQ(zqRecordingsSegmentsOffered(c.dvrType, c.protocol), c.offered)
        << c.dvrType << "/" << c.protocol;
}

// Landscape screens of the three shapes (their modes counted upright), the
// time bar 50 high.
TEST(RecordingsScreenPanels, SidePanelsStandInsideTheSafeEdgesOpenAndOffScreenClosed) {
  struct Case {
    const char *name;
    // Width exceeds height because the side panels belong to landscape.
    ZQRecordingsScreen screen;
    ZQRecordingsRect fishOpen, fishClosed, speedOpen, speedClosed;
  } cases[] = {
      {"plain",
       {667, 375, 750, 1334, ""},
       {0, 0, 160, 375},
       {-160, 0, 160, 375},
       {547, 0, 120, 325},
       {787, 0, 120, 325}},
      {"notched",
       {844, 390, 1170, 2532, ""},
       {44, 0, 160, 390},
       {-160, 0, 160, 390},
       {680, 0, 120, 319},
       {964, 0, 120, 319}},
      {"tablet",
       {1366, 1024, 2048, 2732, ""},
       {0, 0, 160, 1024},
       {-160, 0, 160, 1024},
       {1246, 0, 120, 954},
       {1486, 0, 120, 954}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    using P = ZQRecordingsSidePanel;
    // On the notched phone the open panel starts at 44, clear of the notch, while the closed one
    // stands at -160 whatever the inset, fully outside the screen.
    EXPECT_EQ(zqRecordingsSidePanelFrame(c.screen, P::FishEye, true, 50), c.fishOpen);
    EXPECT_EQ(zqRecordingsSidePanelFrame(c.screen, P::FishEye, false, 50), c.fishClosed);
    EXPECT_EQ(zqRecordingsSidePanelFrame(c.screen, P::Speed, true, 50), c.speedOpen);
    EXPECT_EQ(zqRecordingsSidePanelFrame(c.screen, P::Speed, false, 50), c.speedClosed);
  }
}

TEST(RecordingsScreenPanels, TheSliderColumnGrowsUpAndSinksAway) {
  // The zoom button's 30 x 30 stub grows up to 167 high and sinks 167
  // points, to no height, below where the stub stood.
  const ZQRecordingsRect stub{303, 600, 30, 30};
  // The top moves up as the height grows, so the bottom edge stays at 630: 600 - 137 = 463 and 30
  // + 137 = 167.
  const ZQRecordingsRect open = zqRecordingsSliderGrownFrom(stub);
  EXPECT_EQ(open, (ZQRecordingsRect{303, 463, 30, 167}));
  EXPECT_EQ(zqRecordingsSliderClosedFrom(open), (ZQRecordingsRect{303, 630, 30, 0}));
  // The sink of 167 equals the grown height, which is why the column vanishes at the stub's bottom
  // edge: 463 + 167 = 630.
  EXPECT_EQ(zqRecordingsSliderClosedFrom(open).y, stub.bottom());
}

}  // namespace
