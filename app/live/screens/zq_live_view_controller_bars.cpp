// The screen's side of the bars and layout panels: the panels, the
// screen's layout pass and its touches.
#include <QMouseEvent>

#include "app/live/screens/zq_live_view_controller.h"
#include "app/panes/zq_play_time_alert_tool.h"

ZQLiveBarsPanel &ZQLiveViewController::barsPanel() {
  if (!panels_.barsPanel) panels_.barsPanel = std::make_unique<ZQLiveBarsPanel>(*this);
  return *panels_.barsPanel;
}

ZQLiveLayoutPanel &ZQLiveViewController::layoutPanel() {
  if (!panels_.layoutPanel) panels_.layoutPanel = std::make_unique<ZQLiveLayoutPanel>(*this);
  return *panels_.layoutPanel;
}

void ZQLiveViewController::viewDidLayoutSubviews() {
  ZQBaseHomeViewController::viewDidLayoutSubviews();
  if (isViewLoaded()) layoutPanel().viewDidLayoutSubviews();
}

void ZQLiveViewController::mousePressEvent(QMouseEvent *event) {
  ZQBaseHomeViewController::mousePressEvent(event);
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  fishEyePanel().hideFishEyeViewWithTouch(event->position());
}
