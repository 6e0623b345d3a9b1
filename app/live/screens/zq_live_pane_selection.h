#pragma once
// What the live screen's panels ask of the pane grid (the grid panel,
// zq_live_pane_grid_panel.h, answers and does it): which pane is selected,
// the checks the tools make on it first, a pane's view, the pane area, and
// the few things the grid does for a tool. A header of its own, so that a
// tool panel names the grid without its header and no circle appears.

#include <QRect>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/panes/screens/zq_live_collection_view_cell.h"

class QObject;
class QWidget;
class ZQLiveCellBean;
class ZQLiveCollectionViewCell;

class ZQLivePaneSelection {
 public:
  virtual ~ZQLivePaneSelection() = default;
  // The selected pane's view and a pane's view by item; null when none.
  virtual ZQLiveCollectionViewCell *selectCell() const = 0;
  virtual ZQLiveCollectionViewCell *paneViewAt(int64_t item) const = 0;
  // True when a pane with a channel is selected; else the user is told why.
  virtual bool checkLiveSelectCell() = 0;
  // True, with its message, when no pane is selected.
  virtual bool checkSelectCellEmpty() = 0;
  // The pane area in the screen's coordinates; none before the grid.
  virtual std::optional<QRect> paneArea() const = 0;
};

class ZQLivePaneGridCommands {
 public:
  virtual ~ZQLivePaneGridCommands() = default;
  // A tool's panel over the panes: the grid goes to the selected pane alone
  // while it is open, and back.
  virtual void panelOnOnePane() = 0;
  virtual void panelLeavesOnePane() = 0;
  // The talk's mark on the panes of a cell's device.
  virtual void updateVoiceIntercomIconWithCellBean(const std::shared_ptr<ZQLiveCellBean> &cell) = 0;
  // The panes drawn again (a dropped device's talk mark goes); nothing
  // before the grid.
  virtual void reloadPanes() = 0;
  // The switch to `number` panes keeping the pane at `indexPath` selected.
  virtual void screenNumberTo1FromNumber(uint64_t number, ZQPaneIndexPath indexPath) = 0;
  // The landscape slide of a side panel in or out.
  virtual void showView(QWidget *view, bool show, bool isAuto) = 0;
  // Whether a landscape side panel is slid in, and the pane-count one.
  virtual bool landSidePanelShown() const = 0;
  virtual QWidget *screenButtonSidePanel() const = 0;
  // The bottom bar's scroll come to rest (its arrows follow it).
  virtual void scrollViewDidEndDecelerating(QObject *scrollView) = 0;
  // A pane's still picture brought up to its stream.
  virtual void updateThumPictureWithCellView(ZQLiveCollectionViewCell *view,
                                             ZQPaneIndexPath indexPath) = 0;
  // What the layouts ask of it: the grid's data source and its chooser's
  // views made once the grid is, the pane-count button pressed, the
  // chooser laid out for the orientation and, in landscape, put on
  // `screen` with its choices; the dustbin bar, once made, put at `frame`.
  virtual void makeGridViews() = 0;
  virtual void onScreenButtonClick() = 0;
  virtual void setScreenToolViewFrameWithIsPortrait(bool portrait) = 0;
  virtual void placeLandScreenChooser(QWidget *screen) = 0;
  virtual void placeDeleteView(const QRect &frame) = 0;
};
