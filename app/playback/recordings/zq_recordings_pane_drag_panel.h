#pragma once
// The recordings screen's pane drag: a long press lifts the touched pane's
// view over the grid, the view follows the finger, the pane under it is
// marked and the delete area at the top opens when the view reaches it; the
// drop exchanges the two panes' places or removes the pane, and a drop on
// no pane or a cancel puts the view back.
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/playback/recordings/zq_recordings_grid_items.h"
#include "app/playback/recordings/zq_recordings_landscape_bars.h"
#include "app/playback/recordings/zq_recordings_notices_asks.h"
#include "app/playback/recordings/zq_recordings_pane_drag_requests.h"
#include "app/playback/recordings/zq_recordings_play_needs.h"
#include "app/playback/screens/zq_head_view.h"
#include "app/playback/screens/zq_record_delete_view.h"
#include "app/playback/zq_playback_model.h"

class ZQLivePaneGrid;

// What the drag reads and calls on its screen.
class ZQRecordingsPaneDragHost {
 public:
  virtual ~ZQRecordingsPaneDragHost() = default;
  // The screen, which takes no mouse while a view is lifted.
  virtual QWidget *screenView() = 0;
  virtual std::shared_ptr<zq_playback::ZQPlaybackModel> model() = 0;
  // The head view if made; the delete area made on first use.
  virtual ZQHeadView *madeHeadView() = 0;
  virtual ZQRecordDeleteView *deleteView() = 0;
  // After a removal, the grid's reload brings the tools and the date
  // chooser up to date.
  virtual void paneRemoved() = 0;
  // `work` on the main queue later, only while the screen is there.
  virtual void later(std::function<void()> work) = 0;
};

class ZQRecordingsPaneDragPanel : public ZQRecordingsPaneDragRequests {
 public:
  // The screen's state (the pane count and the layout modes) is read there;
  // it outlives the panel.
  ZQRecordingsPaneDragPanel(std::unique_ptr<ZQRecordingsPaneDragHost> host,
                            zq_live::ZQVideoScreenState &state);
  ~ZQRecordingsPaneDragPanel();
  // What this panel asks of the others, each through the answering
  // panel's interface (none wired: the page holds no item, none is
  // selected and the bars stay); they outlive the panel. The screen wires
  // them once.
  void wire(ZQRecordingsGridItems &items, ZQRecordingsLandscapeBars &bars);
  // A removal clears the line first (none wired: the line stays).
  void wire(ZQRecordingsLineRedraw &line);
  // The grid if made (none wired: none is).
  void wire(ZQRecordingsMadeGrid &grid);
  ZQRecordingsPaneDragPanel(const ZQRecordingsPaneDragPanel &) = delete;
  ZQRecordingsPaneDragPanel &operator=(const ZQRecordingsPaneDragPanel &) = delete;

  void paneTouched(ZQLiveCollectionViewCell *cell) override { touchedCell_ = cell; }
  void willDragCellWithGestureRecognizer(QPointF position) override;
  void startDragCellWithGestureRecognizer(QPointF position) override;
  void didDragCellWithGestureRecognizer(QPointF position) override;
  void cancelledDragCellWithGestureRecognizer(QPointF position) override;
  // The item whose view holds `point`, `cell` left out; -1 none.
  int64_t indexOfPoint(QPointF point, ZQLiveCollectionViewCell *cell) const;

  // The pane view touched last (a drag begins on it).
  QPointer<ZQLiveCollectionViewCell> touchedCell_;
  // The pane under the dragged view, -1 none.
  int64_t oldLocalCellIndex = -1;

 private:
  void liftLook_(ZQLiveCollectionViewCell *cell, double progress);
  void putLiftedCellBack_(ZQLiveCollectionViewCell *cell);
  void dropDraggedCell_(ZQLiveCollectionViewCell *cell);

  std::unique_ptr<ZQRecordingsPaneDragHost> host_;
  zq_live::ZQVideoScreenState &state_;
  ZQRecordingsGridItems *items_ = nullptr;
  ZQRecordingsLandscapeBars *bars_ = nullptr;
  ZQRecordingsLineRedraw *line_ = nullptr;
  ZQRecordingsMadeGrid *madeGrid_ = nullptr;
  // The lifted view, its centre before the lift and the touch that began
  // it, where it stands while it moves, its size and scale.
  QPointer<ZQLiveCollectionViewCell> dragCell_;
  QPointF originPoint, startPoint;
  QPointF dragCentre_;
  QSize dragBaseSize_;
  double dragScale_ = 1;
};
