#pragma once
// The live screen's PTZ mode: the bar's PTZ button, which opens and closes
// the PTZ panel, makes the screen around it give way (the bottom bar, the
// pane-count and remember buttons) and takes the grid to the selected pane
// alone; and the pane control style (0 arrows, 1 zoom, 2 focus) the PTZ
// panel sets on the selected pane. The play style (PTZ while a pane is
// steered) is the screen state's. Main thread only.

#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "app/live/screens/zq_live_panel_commands.h"
#include "app/live/zq_live_screen_state.h"

class ZQLiveCollectionViewCell;

class ZQLivePtzModePanel : public ZQLivePtzModeCommands {
 public:
  // It asks nothing of the screen itself: it reads the views record and
  // the grid's selection, and tells the PTZ panel, the bars and the grid
  // (links: views, selection, grid, bars, ptz).
  ZQLivePtzModePanel(zq_live::ZQLiveScreenState &state, const ZQLivePanelLinks &links);
  ~ZQLivePtzModePanel();

  // The bar's PTZ button pressed.
  void onPTZButtonClick() override;
  // The pane control style on the screen and on the selected pane.
  void setPaneControlStyle(int32_t style) override;
  int32_t paneControlStyle() const override { return PTZControlStyle; }

  int32_t PTZControlStyle = 0;

 private:
  // The screen's state (zq_live_screen_state.h), which outlives the panel.
  zq_live::ZQLiveScreenState &state_;
  // The views and the other panels it reads and tells (zq_live_panel_commands.h).
  const ZQLivePanelLinks &links_;
};
