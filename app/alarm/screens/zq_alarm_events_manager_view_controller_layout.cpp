// The events screen's layout pass: the insets by phone kind and
// orientation, then top down the remind bar, the filter bar, the notice,
// the refresh header, the list and, under it, the push settings entry or
// edit mode's bottom bar.
#include <algorithm>

#include "app/alarm/screens/zq_alarm_events_manager_view_controller.h"
#include "platform/ui/screen_metrics.h"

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
  if (!edit_->deleteButton) return;
  edit_->layoutBarButtons(navigationBar(), rightSpace);
  remind_->layout(navigtionHightConstraint, width(), leftBarBtnLeftConstrait, rightSpace);
  const int top = contentTop() + remind_->alarmFilterViewTop();
  contenView->setGeometry(0, top, width(), std::max(0, height() - top));
  const int w = contenView->width();
  filterBar_->layout(w, leftBarBtnLeftConstrait, rightSpace, navigtionHightConstraint);
  int y = filterBar_->alarmFilterView->height();
  y = notice_->layout(y, w);
  y = refresh_->layout(y, w);
  const int barHeight = tableViewbottomConstraint - bottomSpace;
  const int listBottom = std::max(y, contenView->height() - tableViewbottomConstraint);
  list_->tableView->setGeometry(leftBarBtnLeftConstrait, y,
                                std::max(0, w - leftBarBtnLeftConstrait - rightSpace),
                                listBottom - y);
  alarmSetting->setGeometry(0, listBottom, w, barHeight);
  edit_->layoutBottomBar(listBottom, w, barHeight, leftBarBtnLeftConstrait, rightSpace);
}
