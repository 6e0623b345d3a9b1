/*
 * Switches the live screen in and out of PTZ mode, with the button's checked state as the record
 * of which mode it is in. A press readies the PTZ panel, flips the button, then makes the bars,
 * buttons and grid follow. Observers of the screen state are told last, so they see the finished
 * change. The pane control style is kept here too and copied to the selected pane.
 */
#include "app/live/screens/zq_live_ptz_mode_panel.h"

#include "app/live/screens/zq_live_pane_selection.h"
#include "app/live/screens/zq_live_screen_views.h"

#include "app/foundation/zq_umeng_analysis_tool.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"

ZQLivePtzModePanel::ZQLivePtzModePanel(zq_live::ZQLiveScreenState &state,
                                       const ZQLivePanelLinks &links)
    : state_(state), links_(links) {}

ZQLivePtzModePanel::~ZQLivePtzModePanel() = default;

void ZQLivePtzModePanel::onPTZButtonClick() {
  ZQUmengAnalysisTool::uploadEventWithAttribute(platform::Value(), "um_jqview_live_ptzbutton");
  QPushButton *button = links_.views->ptzButton;
  if (!button) return;
  // Runs on every press, even one refused below for want of a live pane.
  links_.ptz->preparePtzPanel();
  // Closing needs no live pane: a pane that stopped must not hold the mode.
  if (!button->isChecked() && !links_.selection->checkLiveSelectCell()) return;
  button->setChecked(!button->isChecked());
  QWidget *bottom = links_.views->bottomView;
  QPushButton *count = links_.views->screenButton;
  QPushButton *remember = links_.views->remenberButton;
  if (button->isChecked()) {
    if (bottom) bottom->hide();
    if (count) count->setEnabled(false);
    if (remember) remember->setEnabled(false);
    links_.ptz->showPtzPanel();
    if (state_.landscape()) links_.bars->showAction();
    // A lone pane has no grid to rearrange, so its own zoom is reset through resumeZoom(). With
    // more panes the grid moves to the selected one.
    if (state_.paneCount() == 1) {
      if (ZQLiveCollectionViewCell *cell = links_.selection->selectCell()) cell->resumeZoom();
    } else {
      links_.grid->panelOnOnePane();
    }
  } else {
    if (count) count->setEnabled(true);
    if (remember) remember->setEnabled(true);
    links_.ptz->hidePtzPanel();
    if (bottom && !state_.landscape()) bottom->show();
    links_.grid->panelLeavesOnePane();
  }
  state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
}

void ZQLivePtzModePanel::setPaneControlStyle(int32_t style) {
  PTZControlStyle = style;
  // With no pane selected the style is still remembered in PTZControlStyle.
  if (ZQLiveCollectionViewCell *cell = links_.selection->selectCell())
    cell->ptz().PTZControlStyle = style;
}
