#include "app/live/screens/zq_live_ptz_mode_panel.h"

#include "app/foundation/zq_umeng_analysis_tool.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"

ZQLivePtzModePanel::ZQLivePtzModePanel(std::unique_ptr<Host> host,
                                       zq_live::ZQLiveScreenState &state)
    : host_(std::move(host)), state_(state) {}

ZQLivePtzModePanel::~ZQLivePtzModePanel() = default;

void ZQLivePtzModePanel::onPTZButtonClick() {
  ZQUmengAnalysisTool::uploadEventWithAttribute(platform::Value(), "um_jqview_live_ptzbutton");
  QPushButton *button = host_->ptzButton();
  if (!button) return;
  host_->preparePtzPanel();
  // Closing needs no live pane: a pane that stopped must not hold the mode.
  if (!button->isChecked() && !host_->checkLiveSelectCell()) return;
  button->setChecked(!button->isChecked());
  QWidget *bottom = host_->bottomBar();
  QPushButton *count = host_->paneCountButton();
  QPushButton *remember = host_->rememberButton();
  if (button->isChecked()) {
    if (bottom) bottom->hide();
    if (count) count->setEnabled(false);
    if (remember) remember->setEnabled(false);
    host_->showPtzPanel();
    if (state_.landscape()) host_->showBars();
    if (state_.paneCount() == 1) {
      if (ZQLiveCollectionViewCell *cell = host_->selectCell()) cell->resumeZoom();
    } else {
      host_->panelOnOnePane();
    }
  } else {
    if (count) count->setEnabled(true);
    if (remember) remember->setEnabled(true);
    host_->hidePtzPanel();
    if (bottom && !state_.landscape()) bottom->show();
    host_->panelLeavesOnePane();
  }
  state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
}

void ZQLivePtzModePanel::setPaneControlStyle(int32_t style) {
  PTZControlStyle = style;
  if (ZQLiveCollectionViewCell *cell = host_->selectCell()) cell->ptz().PTZControlStyle = style;
}
