// The live screen's state object, headless: each setter tells the observers
// once on a change and never on a repeat, the count to go back to is
// set apart, observers may leave while told, and the layout modes are the video
// screens' shared ones, read and written through.
#include "app/live/zq_live_screen_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/panes/zq_video_screen_modes.h"

namespace {

using zq_live::ZQLivePlayStyle;
using zq_live::ZQLiveScreenState;
using zq_live::ZQLiveStateChange;

class LiveScreenState : public ::testing::Test {
 protected:
  void SetUp() override { resetModes(); }
  void TearDown() override { resetModes(); }
  static void resetModes() {
    zqSetVideoLandScreen(false);
    zqSetVideoFullScreen(false);
    zqSetVideoFishEyeMode(false);
  }
  std::vector<ZQLiveStateChange> told;
  ZQLiveScreenState state;
};

TEST_F(LiveScreenState, EachSetterTellsOnceOnAChangeAndNeverOnARepeat) {
  struct Case {
    const char *name;
    std::function<void(ZQLiveScreenState &)> set;
    std::function<bool(const ZQLiveScreenState &)> reads;
    ZQLiveStateChange change;
  };
  const Case cases[] = {
      {"pane count", [](ZQLiveScreenState &s) { s.setPaneCount(9); },
       [](const ZQLiveScreenState &s) { return s.paneCount() == 9; }, ZQLiveStateChange::PaneCount},
      {"play style", [](ZQLiveScreenState &s) { s.setPlayStyle(ZQLivePlayStyle::Ptz); },
       [](const ZQLiveScreenState &s) { return s.ptzStyle(); }, ZQLiveStateChange::PlayStyle},
      {"orientation", [](ZQLiveScreenState &s) { s.setLandscape(true); },
       [](const ZQLiveScreenState &s) { return s.landscape(); }, ZQLiveStateChange::Orientation},
      {"full screen", [](ZQLiveScreenState &s) { s.setFullScreen(true); },
       [](const ZQLiveScreenState &s) { return s.fullScreen(); }, ZQLiveStateChange::FullScreen},
      {"fisheye", [](ZQLiveScreenState &s) { s.setFishEye(true); },
       [](const ZQLiveScreenState &s) { return s.fishEye(); }, ZQLiveStateChange::FishEye},
  };
  for (const Case &c : cases) {
    resetModes();
    ZQLiveScreenState s;
    std::vector<ZQLiveStateChange> heard;
    s.observe([&](ZQLiveStateChange change) { heard.push_back(change); });
    EXPECT_FALSE(c.reads(s)) << c.name;
    c.set(s);
    EXPECT_TRUE(c.reads(s)) << c.name;
    ASSERT_EQ(heard.size(), 1u) << c.name;
    EXPECT_EQ(heard[0], c.change) << c.name;
    c.set(s);
    EXPECT_EQ(heard.size(), 1u) << c.name << ": a repeat tells nobody";
  }
}

TEST_F(LiveScreenState, StartsOnFourPanesInTheNormalStyle) {
  EXPECT_EQ(state.paneCount(), 4u);
  EXPECT_EQ(state.previousPaneCount(), 4u);
  EXPECT_EQ(state.playStyle(), ZQLivePlayStyle::Normal);
  EXPECT_FALSE(state.landscape());
  EXPECT_FALSE(state.fullScreen());
  EXPECT_FALSE(state.fishEye());
}

TEST_F(LiveScreenState, TheCountToGoBackToIsSetApartAndTellsNobody) {
  state.observe([&](ZQLiveStateChange change) { told.push_back(change); });
  state.setPreviousPaneCount(9);
  state.setPaneCount(1);
  EXPECT_EQ(state.previousPaneCount(), 9u);
  state.setPaneCount(16);
  EXPECT_EQ(state.previousPaneCount(), 9u);
  EXPECT_EQ(told, (std::vector<ZQLiveStateChange>{ZQLiveStateChange::PaneCount,
                                                  ZQLiveStateChange::PaneCount}));
}

TEST_F(LiveScreenState, ObserversAreToldInOrderAndMayLeaveWhileTold) {
  std::vector<int> order;
  ZQLiveScreenState::Token second = 0;
  state.observe([&](ZQLiveStateChange) {
    order.push_back(1);
    state.unobserve(second);  // before its turn: not told
  });
  second = state.observe([&](ZQLiveStateChange) { order.push_back(2); });
  const auto third = state.observe([&](ZQLiveStateChange) {
    order.push_back(3);
    state.unobserve(0);  // an unknown token changes nothing
  });
  state.setPaneCount(9);
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  state.unobserve(third);
  order.clear();
  state.setPaneCount(16);
  EXPECT_EQ(order, (std::vector<int>{1}));
}

TEST_F(LiveScreenState, LayoutModesAreTheVideoScreensSharedOnes) {
  state.observe([&](ZQLiveStateChange change) { told.push_back(change); });
  // What another video screen set while the live screen was covered is read
  // back, and tells nobody (nothing was set here).
  zqSetVideoLandScreen(true);
  zqSetVideoFishEyeMode(true);
  EXPECT_TRUE(state.landscape());
  EXPECT_TRUE(state.fishEye());
  EXPECT_TRUE(told.empty());
  // Setting the value the shared one already holds is no change.
  state.setLandscape(true);
  EXPECT_TRUE(told.empty());
  // What the live screen sets, the others read.
  state.setLandscape(false);
  state.setFishEye(false);
  EXPECT_FALSE(zqVideoLandScreen());
  EXPECT_FALSE(zqVideoFishEyeMode());
  EXPECT_EQ(told, (std::vector<ZQLiveStateChange>{ZQLiveStateChange::Orientation,
                                                  ZQLiveStateChange::FishEye}));
}

TEST_F(LiveScreenState, FullScreenReachesTheHookOnEveryWrite) {
  std::vector<bool> hook;
  zqSetVideoFullScreenHook([&](bool on) { hook.push_back(on); });
  state.observe([&](ZQLiveStateChange change) { told.push_back(change); });
  state.setFullScreen(true);
  state.setFullScreen(true);
  state.setFullScreen(false);
  zqSetVideoFullScreenHook(nullptr);
  EXPECT_EQ(hook, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(told, (std::vector<ZQLiveStateChange>{ZQLiveStateChange::FullScreen,
                                                  ZQLiveStateChange::FullScreen}));
}

}  // namespace
