// The events screen's layout pass (bars, remind bar, filter bar, notice,
// list and bottom bars by phone kind and orientation) and the notice's look.
#include "app/alarm/screens/zq_alarm_events_manager_view_controller.h"
#include "platform/ui/screen_metrics.h"

namespace {

constexpr int kBarButtonSide = 44;

}  // namespace

// The metrics come first, then the navigation bar takes them, then the base class lays out. The
// content goes last because it reads the bar's size and the content top.
void ZQAlarmEventsManagerViewController::viewDidLayoutSubviews() {
  using platform::ui::ScreenMetrics;
  const auto orientation = ScreenMetrics::statusBarOrientation(window());
  const bool known =
      ScreenMetrics::isLandscape(orientation) || ScreenMetrics::isPortrait(orientation);
  // An unknown orientation keeps the last pass's values.
  if (known) {
    const auto mode = ScreenMetrics::modePixelSize();
    const ZQAlarmEventsLayout l =
        zqAlarmEventsLayout(mode ? mode->width() : 0, mode ? mode->height() : 0,
                            ScreenMetrics::isLandscape(orientation));
    navigtionHightConstraint = l.navigationHeight;
    leftBarBtnLeftConstrait = l.leftBarInset;
    rightSpace = l.rightSpace;
    bottomSpace = l.bottomSpace;
    tableViewbottomConstraint = l.tableBottom;
    notice_->setInsets(l.noticeLeft, l.noticeRight);
  }
  if (ZQBaseNavigationBar *bar = navigationBar())
    bar->setMetrics(navigtionHightConstraint, leftBarBtnLeftConstrait, rightSpace);
  ZQBaseHomeViewController::viewDidLayoutSubviews();
  layoutContent();
}

void ZQAlarmEventsManagerViewController::layoutContent() {
  // Not before every view is made.
  if (!deleteButton) return;
  if (ZQBaseNavigationBar *bar = navigationBar()) {
    const int y = bar->height() - kBarButtonSide;
    // The two buttons share one place. With a bar 390 wide and no right space, x is 334 and the
    // 52-point width ends at 386, four points from the edge.
    const int x = bar->width() - rightSpace - kBarButtonSide - 12;
    editButton->setGeometry(x, y, kBarButtonSide + 8, kBarButtonSide);
    shutDownButton->setGeometry(x, y, kBarButtonSide + 8, kBarButtonSide);
    editButton->raise();
    shutDownButton->raise();
  }
  remind_->layout(navigtionHightConstraint, width(), leftBarBtnLeftConstrait, rightSpace);
  const int top = contentTop() + remind_->alarmFilterViewTop();
  contenView->setGeometry(0, top, width(), std::max(0, height() - top));
  const int w = contenView->width();
  const int filterHeight = alarmFilterView->height();
  alarmFilterView->setGeometry(0, 0, w, filterHeight);
  // Runs after the content and the bar have their geometry, since it maps the bar's lower edge for
  // the overlay.
  layoutFilterBar();
  int y = filterHeight;
  // Each part takes the current y and returns the y where the next one starts, so the list begins
  // below whatever the two occupy.
  y = notice_->layout(y, w);
  y = refresh_->layout(y, w);
  // The table's bottom distance includes the space below the bar: a distance of 83 with a bottom
  // space of 34 leaves a bar 49 high.
  const int barHeight = tableViewbottomConstraint - bottomSpace;
  // Never above y, which keeps the list's height from going negative: with y at 44, a content
  // height of 100 and a distance of 83, the result is 44 and the list is 0 high.
  const int listBottom = std::max(y, contenView->height() - tableViewbottomConstraint);
  tableView->setGeometry(leftBarBtnLeftConstrait, y,
                         std::max(0, w - leftBarBtnLeftConstrait - rightSpace), listBottom - y);
  alarmSetting->setGeometry(0, listBottom, w, barHeight);
  bottomView->setGeometry(0, listBottom, w, barHeight);
  const int inner = std::max(0, w - leftBarBtnLeftConstrait - rightSpace);
  const int each = inner / 4;
  int x = leftBarBtnLeftConstrait;
  for (QPushButton *b : {selectedAllButton, readButton, exportButton, deleteButton}) {
    b->setGeometry(x, 0, each, barHeight);
    x += each;
  }
}
