// The video screens' state object as the playback screens use it, headless:
// each step tells its notice once and a repeat tells nobody; the pane count
// is each screen's own, the layout modes are shared, so a screen pushed
// over another reads the modes the one below set without a notice.
#include "app/panes/zq_video_screen_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/panes/zq_video_screen_modes.h"

namespace {

using zq_live::ZQVideoScreenState;
using zq_live::ZQVideoStateChange;
using Changes = std::vector<ZQVideoStateChange>;

class VideoScreenState : public ::testing::Test {
 protected:
  void SetUp() override { resetModes(); }
  void TearDown() override { resetModes(); }
  static void resetModes() {
    zqSetVideoLandScreen(false);
    zqSetVideoFullScreen(false);
    zqSetVideoFishEyeMode(false);
  }
};

TEST_F(VideoScreenState, EachStepTellsOnceAndTheModesReachTheScreenAbove) {
  struct Step {
    const char *what;
    std::function<void(ZQVideoScreenState &)> set;
    Changes told;
  };
  const Step steps[] = {
      {"one pane",
       [](ZQVideoScreenState &s) { s.setPaneCount(1); },
       {ZQVideoStateChange::PaneCount}},
      {"one pane again", [](ZQVideoScreenState &s) { s.setPaneCount(1); }, {}},
      {"four panes",
       [](ZQVideoScreenState &s) { s.setPaneCount(4); },
       {ZQVideoStateChange::PaneCount}},
      {"the count to go back to", [](ZQVideoScreenState &s) { s.setPreviousPaneCount(1); }, {}},
      {"landscape",
       [](ZQVideoScreenState &s) { s.setLandscape(true); },
       {ZQVideoStateChange::Orientation}},
      {"full screen",
       [](ZQVideoScreenState &s) { s.setFullScreen(true); },
       {ZQVideoStateChange::FullScreen}},
      {"full screen again", [](ZQVideoScreenState &s) { s.setFullScreen(true); }, {}},
      {"full screen told again",
       [](ZQVideoScreenState &s) { s.tellAgain(ZQVideoStateChange::FullScreen); },
       {ZQVideoStateChange::FullScreen}},
      {"fisheye", [](ZQVideoScreenState &s) { s.setFishEye(true); }, {ZQVideoStateChange::FishEye}},
      {"fisheye off",
       [](ZQVideoScreenState &s) { s.setFishEye(false); },
       {ZQVideoStateChange::FishEye}},
      {"portrait",
       [](ZQVideoScreenState &s) { s.setLandscape(false); },
       {ZQVideoStateChange::Orientation}},
  };
  ZQVideoScreenState below;
  Changes heard, heardAbove;
  below.observe([&](ZQVideoStateChange c) { heard.push_back(c); });
  for (const Step &step : steps) {
    heard.clear();
    heardAbove.clear();
    // The screen pushed over it comes and goes with each step.
    ZQVideoScreenState above;
    above.observe([&](ZQVideoStateChange c) { heardAbove.push_back(c); });
    step.set(below);
    EXPECT_EQ(heard, step.told) << step.what;
    EXPECT_TRUE(heardAbove.empty()) << step.what;
    EXPECT_EQ(above.landscape(), below.landscape()) << step.what;
    EXPECT_EQ(above.fullScreen(), below.fullScreen()) << step.what;
    EXPECT_EQ(above.fishEye(), below.fishEye()) << step.what;
    EXPECT_EQ(above.paneCount(), 4u) << step.what << ": the count is each screen's own";
  }
  EXPECT_EQ(below.previousPaneCount(), 1u);
}

// The order a screen's panels react in is the order they subscribed: a
// panel that leaves while the others are told is not told after it left,
// one that comes is told from the next change on. The panes' changes are
// told each time, a repeat too; a held value's kind is told only by its
// setter.
TEST_F(VideoScreenState, ObserversAreToldInTheOrderTheyCameAndThePanesChangesEachTime) {
  using C = ZQVideoStateChange;
  ZQVideoScreenState state;
  std::vector<std::pair<char, C>> heard;
  ZQVideoScreenState::Token b = 0, late = 0;
  state.observe([&](C c) {
    heard.emplace_back('a', c);
    // The first one told of the arrangement makes the second leave and a
    // third come.
    if (c == C::PaneOrder && b) {
      state.unobserve(b);
      b = 0;
      late = state.observe([&](C c) { heard.emplace_back('c', c); });
    }
  });
  b = state.observe([&](C c) { heard.emplace_back('b', c); });
  struct Step {
    const char *what;
    std::function<void()> act;
    std::vector<std::pair<char, C>> told;
  };
  const Step steps[] = {
      {"the tools",
       [&] { state.tellPanesChanged(C::PaneTools); },
       {{'a', C::PaneTools}, {'b', C::PaneTools}}},
      {"the tools again",
       [&] { state.tellPanesChanged(C::PaneTools); },
       {{'a', C::PaneTools}, {'b', C::PaneTools}}},
      {"the focus",
       [&] { state.tellPanesChanged(C::PaneFocus); },
       {{'a', C::PaneFocus}, {'b', C::PaneFocus}}},
      {"a panel over the panes",
       [&] { state.tellPanesChanged(C::PanelOverPanes); },
       {{'a', C::PanelOverPanes}, {'b', C::PanelOverPanes}}},
      {"a held kind told from outside", [&] { state.tellPanesChanged(C::PaneCount); }, {}},
      {"another held kind", [&] { state.tellPanesChanged(C::FishEye); }, {}},
      {"the pane count",
       [&] { state.setPaneCount(9); },
       {{'a', C::PaneCount}, {'b', C::PaneCount}}},
      {"the arrangement, b leaving and c coming",
       [&] { state.tellPanesChanged(C::PaneOrder); },
       {{'a', C::PaneOrder}}},
      {"the tools after",
       [&] { state.tellPanesChanged(C::PaneTools); },
       {{'a', C::PaneTools}, {'c', C::PaneTools}}},
  };
  for (const Step &step : steps) {
    heard.clear();
    step.act();
    EXPECT_EQ(heard, step.told) << step.what;
  }
  EXPECT_NE(late, 0u);
}

// The observers are told in the order they came, which a screen relies on
// when its panels follow one change one after another.
TEST_F(VideoScreenState, ObserversAreToldInTheOrderTheyCame) {
  ZQVideoScreenState state;
  std::vector<int> order;
  for (int i = 0; i < 3; ++i)
    state.observe([&order, i](ZQVideoStateChange) { order.push_back(i); });
  state.setFullScreen(true);
  state.tellAgain(ZQVideoStateChange::FullScreen);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

}  // namespace
