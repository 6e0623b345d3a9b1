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

class ZQLiveCollectionViewCell;

class ZQLivePtzModePanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The bar's PTZ button, its check the mode's on; null before the bars.
    virtual QPushButton *ptzButton() = 0;
    // The buttons and the bar that give way while a pane is steered.
    virtual QWidget *bottomBar() = 0;
    virtual QPushButton *paneCountButton() = 0;
    virtual QPushButton *rememberButton() = 0;
    // The selection check the tools make first: a live pane is selected
    // (it tells the user otherwise).
    virtual bool checkLiveSelectCell() = 0;
    // The PTZ panel: its tool bar made on the first press, then shown or
    // hidden with the pane's arrows.
    virtual void preparePtzPanel() = 0;
    virtual void showPtzPanel() = 0;
    virtual void hidePtzPanel() = 0;
    // In landscape the hidden bars come back over the panel.
    virtual void showBars() = 0;
    virtual ZQLiveCollectionViewCell *selectCell() = 0;
    // The grid's switch to the selected pane alone and back.
    virtual void panelOnOnePane() = 0;
    virtual void panelLeavesOnePane() = 0;
  };

  ZQLivePtzModePanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state);
  ~ZQLivePtzModePanel();

  // The bar's PTZ button pressed.
  void onPTZButtonClick();
  // The pane control style on the screen and on the selected pane.
  void setPaneControlStyle(int32_t style);

  int32_t PTZControlStyle = 0;

 private:
  std::unique_ptr<Host> host_;
  // The screen's state (zq_live_screen_state.h), which outlives the panel.
  zq_live::ZQLiveScreenState &state_;
};
