// The screen's side of the bars and layout panels: the panels, the
// screen's layout pass and its touches.
#include <QMouseEvent>
#include <QShortcut>

#include "app/live/screens/zq_live_layout_panel.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/zq_play_time_alert_tool.h"

// Creates the bars and layout panels on first use and passes the screen's events on to its panels.
// A layout pass and the page keys go to the layout panel, while a mouse press resets the play-time
// alert and then goes to the fish-eye panel. LayoutHost is the layout panel's way back to the
// screen and holds a plain reference, so the panel must not be used once the screen is gone.
ZQLiveBarsPanel &ZQLiveViewController::barsPanel() {
  if (!panels_.barsPanel) panels_.barsPanel = std::make_unique<ZQLiveBarsPanel>(*this, links_);
  return *panels_.barsPanel;
}

namespace {

class LayoutHost : public ZQLiveLayoutPanel::Host {
 public:
  explicit LayoutHost(ZQLiveViewController &screen) : screen_(screen) {}
  platform::ui::ViewController &screen() override { return screen_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }
  bool openedOnAlarmChannels() override { return screen_.openedOnAlarmChannels(); }

 private:
  ZQLiveViewController &screen_;
};

}  // namespace

ZQLiveLayoutPanel &ZQLiveViewController::layoutPanel() {
  if (!panels_.layoutPanel)
    panels_.layoutPanel = std::make_unique<ZQLiveLayoutPanel>(std::make_unique<LayoutHost>(*this),
                                                              screenState_, links_);
  return *panels_.layoutPanel;
}

void ZQLiveViewController::viewDidLayoutSubviews() {
  ZQBaseHomeViewController::viewDidLayoutSubviews();
  // layoutPanel() creates the panel on demand, so the check also keeps an early pass from building
  // it before the view exists.
  if (isViewLoaded()) layoutPanel().viewDidLayoutSubviews();
}

void ZQLiveViewController::installPageKeys() {
  for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown}) {
    auto *shortcut = new QShortcut(QKeySequence(key), this);
    // The keys work while the screen or a widget inside it has the focus.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    const int step = key == Qt::Key_Left || key == Qt::Key_PageUp ? -1 : 1;
    connect(shortcut, &QShortcut::activated, this, [this, step] {
      // The grid is looked up at each key press, since it may be missing or hidden when the
      // shortcuts are installed.
      ZQLivePaneGrid *grid = layoutPanel().collectionView;
      if (grid && grid->isVisible()) grid->turnPage(step);
    });
  }
}

void ZQLiveViewController::mousePressEvent(QMouseEvent *event) {
  ZQBaseHomeViewController::mousePressEvent(event);
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  fishEyePanel().hideFishEyeViewWithTouch(event->position());
}
