#pragma once
// The recordings screen's pane grid: the grid's items and sizes, each pane
// view's set-up from its pane, the page the grid stays pinned to, the
// selected pane with its colours, its line and its tools, one pane alone or
// four, the empty pane's add button, a pane's refresh and full screen. The
// panel is the pane views' delegate: their drags, protocol switch and
// fisheye gestures go on to the panels answering them, which the screen
// wires to it once.
#include <QMargins>
#include <QPointF>
#include <QPushButton>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/playback/recordings/zq_recordings_fish_eye_requests.h"
#include "app/playback/recordings/zq_recordings_grid_asks.h"
#include "app/playback/recordings/zq_recordings_laid_out_views.h"
#include "app/playback/recordings/zq_recordings_grid_items.h"
#include "app/playback/recordings/zq_recordings_landscape_bars.h"
#include "app/playback/recordings/zq_recordings_local_recording_save.h"
#include "app/playback/recordings/zq_recordings_one_pane_switch.h"
#include "app/playback/recordings/zq_recordings_pane_drag_requests.h"
#include "app/playback/recordings/zq_recordings_play_needs.h"
#include "app/playback/recordings/zq_recordings_side_slide.h"
#include "app/playback/recordings/zq_recordings_side_slide_room.h"
#include "app/playback/recordings/zq_recordings_pane_pause.h"
#include "app/playback/recordings/zq_recordings_pane_search.h"
#include "app/playback/recordings/zq_recordings_protocol_switch.h"
#include "app/playback/recordings/zq_recordings_speaker_mark.h"
#include "app/playback/recordings/zq_recordings_timer_switches.h"
#include "app/playback/recordings/zq_recordings_tools_refresh.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

class ZQrecordButton;

namespace zq_live {
class ZQVideoScreenState;
}
class ZQLivePaneGrid;
class ZQRecordingsTimeLinePanel;
namespace platform::ui {
class NavigationController;
}

// What the grid reads and calls on its screen.
class ZQRecordingsGridHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  virtual ~ZQRecordingsGridHost() = default;
  // The screen's tool-bar set (null before the screen's set-up).
  virtual ZQrecordButton *tools() = 0;
  virtual std::shared_ptr<zq_playback::ZQPlaybackModel> model() = 0;
  // Where the channel picker is pushed (null: it is not opened).
  virtual platform::ui::NavigationController *navigation() = 0;
  virtual ZQRecordingsTimeLinePanel &timeLine() = 0;
  // The landscape side panel's views both slid out.
  virtual void closeSidePanel() = 0;
  // The zoom button left of the landscape date chooser.
  virtual void placeLandscapeZoomButton() = 0;
  // `work` on the main queue later, only while the screen is there.
  virtual void later(std::function<void()> work) = 0;
};

class ZQRecordingsGridPanel : public ZQLiveCollectionViewCellDelegate,
                              public ZQRecordingsOnePaneSwitch,
                              public ZQRecordingsGridServe,
                              public ZQRecordingsGridItems {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Panes = std::vector<Pane>;
  // The pane count is the screen state's, which outlives the panel.
  ZQRecordingsGridPanel(std::unique_ptr<ZQRecordingsGridHost> host,
                        zq_live::ZQVideoScreenState &state);
  ~ZQRecordingsGridPanel() override;
  // What this panel asks of the others, each through the answering
  // panel's interface (none wired: the ask does nothing); they outlive
  // the panel. The screen wires them once.
  void wire(ZQRecordingsPaneDragRequests &drag, ZQRecordingsFishEyeRequests &fishEye,
            ZQRecordingsProtocolSwitch &protocol, ZQRecordingsPanePause &pause,
            ZQRecordingsLocalRecordingSave &save, ZQRecordingsPaneSearch &search,
            ZQRecordingsToolsRefresh &refresh, ZQRecordingsSpeakerMark &speakerMark,
            ZQRecordingsTimerSwitches &timers);
  // The segment look-up, the speed selector, the bars and full screen.
  void wire(ZQRecordingsSegmentLookUp &segments, ZQRecordingsSpeedSelector &speed,
            ZQRecordingsLandscapeBars &bars, ZQRecordingsFullScreenLeave &fullScreen);
  // Whether a landscape side slide is in (none wired: none is).
  void wire(ZQRecordingsSideSlide &sideSlide);
  // The grid if made (none wired: none is).
  void wire(ZQRecordingsMadeGrid &grid);
  // The time line's half hour in points (none wired: the line keeps its
  // scale).
  void wire(ZQRecordingsTimeBar &timeBar);
  ZQRecordingsGridPanel(const ZQRecordingsGridPanel &) = delete;
  ZQRecordingsGridPanel &operator=(const ZQRecordingsGridPanel &) = delete;

  // The grid's data source, this panel's while it lives.
  void serve(ZQLivePaneGrid &grid) override;
  int64_t numberOfSectionsInCollectionView() const { return 1; }
  int64_t numberOfItemsInSection() const override;
  void configureCell(ZQLiveCollectionViewCell *cell, int64_t item);  // cellForItemAtIndexPath:
  QSize sizeForItemAtIndexPath(int64_t item) const;
  QMargins insetForSectionAtIndex() const { return {}; }
  void scrollViewDidScroll();
  // The grid pinned to `page`.
  void showCurrentPage(int32_t page) override;

  // The pane views' delegate.
  void didSelectedCellWithIndexPath(ZQPaneIndexPath indexPath) override;
  void screenNumberTo1FromNumber(uint64_t number, ZQPaneIndexPath indexPath) override;
  void updateLiveScreenYUVData() override {}
  void willDragCellWithGestureRecognizer(QPointF position) override;
  void startDragCellWithGestureRecognizer(QPointF position) override;
  void didDragCellWithGestureRecognizer(QPointF position) override;
  void cancelledDragCellWithGestureRecognizer(QPointF position) override;
  void refreshCellWithIndexPath(ZQPaneIndexPath indexPath) override;
  void addButtonClickedWithIndexPath(ZQPaneIndexPath indexPath) override;
  void fullScreenModel() override;
  void switchProtocolForIPCSDK2PlaybackWithIndexPath(ZQPaneIndexPath indexPath) override;
  void onEnterFishEyeModelButtonClick(QPushButton *button) override;
  void startPanGestureMove(QPointF point) override;
  void didPanGestureMoveOffset(QPointF point) override;
  void endPanGestureMove(QPointF point) override;
  // The one-screen switch with the state's pane count.
  void switchOnePane(int64_t item) override;

  int32_t currentPage = 0;
  int64_t currentCellIndex = 0;  // item last tapped or filled
  int64_t currentItem() const override { return currentCellIndex; }

 private:
  std::unique_ptr<ZQRecordingsGridHost> host_;
  ZQRecordingsPaneDragRequests *drag_ = nullptr;
  ZQRecordingsFishEyeRequests *fishEye_ = nullptr;
  ZQRecordingsProtocolSwitch *protocol_ = nullptr;
  ZQRecordingsPanePause *pause_ = nullptr;
  ZQRecordingsLocalRecordingSave *save_ = nullptr;
  ZQRecordingsPaneSearch *search_ = nullptr;
  ZQRecordingsToolsRefresh *refresh_ = nullptr;
  ZQRecordingsSpeakerMark *speakerMark_ = nullptr;
  ZQRecordingsTimerSwitches *timers_ = nullptr;
  ZQRecordingsSegmentLookUp *segments_ = nullptr;
  ZQRecordingsSpeedSelector *speed_ = nullptr;
  ZQRecordingsLandscapeBars *bars_ = nullptr;
  ZQRecordingsFullScreenLeave *fullScreen_ = nullptr;
  ZQRecordingsSideSlide *sideSlide_ = nullptr;
  ZQRecordingsMadeGrid *madeGrid_ = nullptr;
  ZQRecordingsTimeBar *timeBar_ = nullptr;
  // Panes per page (1 or 4) and the previous count handed to the pane views.
  zq_live::ZQVideoScreenState &state_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
