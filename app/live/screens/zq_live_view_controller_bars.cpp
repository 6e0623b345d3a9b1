// The screen's side of the bars panel: the panel, the pane views' full-screen
// request and the screen's touches.
#include <QMouseEvent>

#include "app/live/screens/zq_live_view_controller.h"
#include "app/panes/zq_play_time_alert_tool.h"

ZQLiveBarsPanel &ZQLiveViewController::barsPanel() {
  if (!barsPanel_) barsPanel_ = std::make_unique<ZQLiveBarsPanel>(*this);
  return *barsPanel_;
}

void ZQLiveViewController::fullScreenModel() { barsPanel().fullScreenModel(); }

void ZQLiveViewController::mousePressEvent(QMouseEvent *event) {
  ZQBaseHomeViewController::mousePressEvent(event);
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  fishEyePanel().hideFishEyeViewWithTouch(event->position());
}
