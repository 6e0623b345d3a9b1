// The recordings screen's grid panel without a screen: it serves the grid
// and is its pane views' delegate, and a grid and pane views that outlive
// it, as they do while the screen's children go, find no items and reach
// no host.
#include "app/playback/recordings/zq_recordings_grid_panel.h"

#include <gtest/gtest.h>

#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/playback/screens/zq_recordings_model_fake.h"
#include "app/playback/recordings/zq_recordings_time_line_panel.h"

namespace recordings_grid_panel_test {

// One object plays both the screen and the holder of the made grid, so the panel gets it twice:
// once as its owned host and once through a wire. The null tools and navigation stand for a screen
// not yet set up, and the panel has to cope with both.
struct Host : ZQRecordingsGridHost, ZQRecordingsMadeGrid {
  Host(std::shared_ptr<zq_playback::ZQPlaybackModel> model, ZQLivePaneGrid *grid)
      : model_(std::move(model)), grid_(grid) {}
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return model_; }
  ZQLivePaneGrid *madeGrid() override { return grid_; }
  platform::ui::NavigationController *navigation() override { return nullptr; }
  ZQRecordingsTimeLinePanel &timeLine() override { return timeLine_; }
  ZQrecordButton *tools() override { return nullptr; }
  void closeSidePanel() override {}
  void placeLandscapeZoomButton() override {}
  // Work put off for later is dropped, so nothing the panel queues runs during the test.
  void later(std::function<void()>) override {}

  std::shared_ptr<zq_playback::ZQPlaybackModel> model_;
  // Not owned: the test keeps the grid on its stack, and it outlives this host.
  ZQLivePaneGrid *grid_;
  zq_live::ZQVideoScreenState state_;
  // Declared after state_ because it is built with a reference to it; members are initialised in
  // declaration order.
  ZQRecordingsTimeLinePanel timeLine_{nullptr, state_};
};

// The panels the pane views' requests and the grid's asks go on to: the
// drag counts the touches.
struct Requests : ZQRecordingsPaneDragRequests,
                  ZQRecordingsFishEyeRequests,
                  ZQRecordingsProtocolSwitch,
                  ZQRecordingsPanePause,
                  ZQRecordingsLocalRecordingSave,
                  ZQRecordingsPaneSearch,
                  ZQRecordingsToolsRefresh,
                  ZQRecordingsSpeakerMark,
                  ZQRecordingsTimerSwitches,
                  ZQRecordingsSegmentLookUp,
                  ZQRecordingsSpeedSelector,
                  ZQRecordingsLandscapeBars,
                  ZQRecordingsFullScreenLeave {
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  // The one request with an effect here; the rest only make the struct concrete, answering false
  // or null where a value is due.
  void paneTouched(ZQLiveCollectionViewCell *) override { ++touches; }
  void willDragCellWithGestureRecognizer(QPointF) override {}
  void startDragCellWithGestureRecognizer(QPointF) override {}
  void didDragCellWithGestureRecognizer(QPointF) override {}
  void cancelledDragCellWithGestureRecognizer(QPointF) override {}
  void enter() override {}
  void exit() override {}
  void startPanGestureMove(QPointF) override {}
  void didPanGestureMoveOffset(QPointF) override {}
  void endPanGestureMove(QPointF) override {}
  void switchProtocolForIPCSDK2PlaybackWithIndexPath(ZQPaneIndexPath) override {}
  void pausePlayingRecordCell(const std::shared_ptr<ZQRecordingViewDataBean> &) override {}
  void saveRecordingChannelBean(const std::shared_ptr<ZQRecordingViewDataBean> &) override {}
  void restartSelectRecordCell(const Pane &) override {}
  void queryRecordFile(const Pane &, bool) override {}
  void updateButtons() override {}
  void setChoseDateView() override {}
  bool isNeedShowIntercomButtonWithRecordCell(const Pane &) override { return false; }
  void updateVoiceIntercomIconWithCellBean(const Pane &) override {}
  void startTimeLineTimer() override {}
  void closeTimeLineTimer() override {}
  void startProofreadTimer() override {}
  void closeProofreadTimer() override {}
  void startPlayTimer() override {}
  void closePlayTimer() override {}
  void startHideViewTimer() override {}
  void closeHideViewTimer() override {}
  void startDragPlayTimer() override {}
  void closeDragPlayTimer() override {}
  void checkFindlistWith(const Pane &) override {}
  QWidget *madeSpeedSelector() override { return nullptr; }
  void setSpeedWithRecordCell(const Pane &) override {}
  void hideLandView() override {}
  void showLandView() override {}
  void showOrHiddenToolView() override {}
  void cancelFullScreenButtonClicked() override {}
  int touches = 0;
};

TEST(RecordingsGridPanel, AGridAndPaneViewsOutlivingThePanelFindNoItemsAndReachNoHost) {
  // Locals are destroyed in reverse order, so the panel goes before the state, the requests and
  // this grid even when an ASSERT ends the test early.
  ZQLivePaneGrid grid;
  grid.resize(390, 351);
  Requests requests;
  const int &touches = requests.touches;
  zq_live::ZQVideoScreenState state;
  auto host =
      std::make_unique<Host>(std::make_shared<recordings_view_test::RecordingModel>(), &grid);
  // Taken before the host is moved into the panel. The move hands over the pointer and leaves the
  // object in place, so the reference holds until the panel is destroyed.
  ZQRecordingsMadeGrid &made = *host;
  auto panel = std::make_unique<ZQRecordingsGridPanel>(std::move(host), state);
  // The same object fills all nine roles, so a touch forwarded through the drag role lands in the
  // one counter.
  panel->wire(requests, requests, requests, requests, requests, requests, requests, requests,
              requests);
  panel->wire(requests, requests, requests, requests);
  panel->wire(made);
  // Serving comes before the reload, since the reload makes the pane views from the source set
  // here.
  panel->serve(grid);
  grid.reloadData();
  ZQLiveCollectionViewCell *view = grid.cellForItem(3);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->delegate(), panel.get());
  // Four panes share the grid two by two: 390 / 2 = 195 wide, and 351 / 2 = 175.5 drops to 175
  // high.
  EXPECT_EQ(view->size(), QSize(195, 175));
  ASSERT_TRUE(view->resetPlayTime);
  view->resetPlayTime();
  EXPECT_EQ(touches, 1) << "a touch marks the pane a drag begins on";

  // The host goes with the panel, while the view stays with the grid. Its callback must still be
  // callable and do nothing, so the count stays at 1.
  panel.reset();
  view->resetPlayTime();
  EXPECT_EQ(touches, 1);
  // The grid gets a new size and a reload without its source; the old view pointer is not used
  // from here on.
  grid.resize(400, 360);
  grid.reloadData();
  EXPECT_FALSE(grid.cellForItem(0));
}

}  // namespace recordings_grid_panel_test
