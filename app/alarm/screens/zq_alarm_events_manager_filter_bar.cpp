// The events screen's filter bar: device, alarm type and date, each button
// opening its panel in the overlay the filter's widgets make, and its looks
// (normal, open, disabled without events or devices) from the filter.
#include "app/alarm/screens/zq_alarm_events_manager_view_controller.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

namespace {

constexpr int kFilterBarHeight = 44;

}  // namespace

// Builds the three buttons, then the overlay and its connections, and sets the first looks last,
// when all of them exist. `filter_` must already be there, as the overlay is built on it.
void ZQAlarmEventsManagerViewController::initFilterBar() {
  alarmFilterView->setAttribute(Qt::WA_StyledBackground);
  // The rule selects by object name, so it applies only while the view is named `alarmFilterView`.
  alarmFilterView->setStyleSheet(ZQKitStyle::sheet(
      "#alarmFilterView { background: white; border-bottom: 1px solid $lineLight; }"));
  alarmFilterView->setFixedHeight(kFilterBarHeight);
  auto button = [this](const char *name, const char *text,
                       void (ZQAlarmEventsManagerViewController::*action)()) {
    auto *b = new QPushButton(localizedText(text), alarmFilterView);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
    return b;
  };
  deviceFilterButton = button("deviceFilterButton", "设备",
                              &ZQAlarmEventsManagerViewController::deviceInfoButtonClick);
  alarmTypeFilterButton = button("alarmTypeFilterButton", "告警类型",
                                 &ZQAlarmEventsManagerViewController::alarmInfoButtonClick);
  timeFilterButton =
      button("timeFilterButton", "日期", &ZQAlarmEventsManagerViewController::timeInfoButtonClick);
  // A child of the screen rather than of the bar, so its panels can extend below the bar's 44
  // points.
  alarmFilterBgView = new ZQAlarmFilterPanelView(*filter_, this);
  connect(alarmFilterBgView, &ZQAlarmFilterPanelView::barLooksChanged, this,
          [this] { updateFilterBar(); });
  // An applied filter changes which events are shown, so the bottom buttons, the status and the
  // rows are refreshed too. A mere change of looks, connected above, redraws the bar alone.
  connect(alarmFilterBgView, &ZQAlarmFilterPanelView::filterApplied, this, [this] {
    setBottomButtonImage();
    updateAlarmStatus();
    tableView->reloadData();
    updateFilterBar();
  });
  updateFilterBar();
}

// The three handlers keep one order: the layout gives the overlay its area from the bar's present
// position, the click is passed to the overlay, raising puts it above its siblings, and the looks
// are read once the filter's state has followed.
void ZQAlarmEventsManagerViewController::alarmInfoButtonClick() {
  layoutFilterBar();
  alarmFilterBgView->barButtonClicked(ZQAlarmEventsFilter::kAlarmTypePanel);
  alarmFilterBgView->raise();
  updateFilterBar();
}

void ZQAlarmEventsManagerViewController::deviceInfoButtonClick() {
  layoutFilterBar();
  alarmFilterBgView->barButtonClicked(ZQAlarmEventsFilter::kDevicePanel);
  alarmFilterBgView->raise();
  updateFilterBar();
}

void ZQAlarmEventsManagerViewController::timeInfoButtonClick() {
  layoutFilterBar();
  alarmFilterBgView->barButtonClicked(ZQAlarmEventsFilter::kDatePanel);
  alarmFilterBgView->raise();
  updateFilterBar();
}

void ZQAlarmEventsManagerViewController::updateFilterBar() {
  // The three buttons are made together in `initFilterBar`, so the first stands for all; before
  // that there is nothing to update.
  if (!deviceFilterButton) return;
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  const std::pair<QPushButton *, ZQAlarmEventsFilter::Panel> bars[] = {
      {deviceFilterButton, ZQAlarmEventsFilter::kDevicePanel},
      {alarmTypeFilterButton, ZQAlarmEventsFilter::kAlarmTypePanel},
      {timeFilterButton, ZQAlarmEventsFilter::kDatePanel}};
  for (const auto &[b, panel] : bars) {
    const auto look = filter_->look(panel);
    b->setEnabled(look != ZQAlarmEventsFilter::Look::Disabled);
    const QString colour = look == ZQAlarmEventsFilter::Look::Selected ? theme
                           : look == ZQAlarmEventsFilter::Look::Disabled
                               ? QString("#c8c8c8")
                               : ZQKitStyle::hex(ZQKitPalette::kText);
    b->setProperty("look", static_cast<int>(look));
    b->setStyleSheet(
        QString(
            "QPushButton { color: %1; border: none; background: transparent; font-size: 14px; }")
            .arg(colour));
    const QString arrow = look == ZQAlarmEventsFilter::Look::Selected ? " ▴" : " ▾";
    QString text = b->text();
    // The old arrow goes before the new one is added, so repeated updates do not pile them up: "日期
    // ▾" becomes "日期" and then "日期 ▴".
    text.remove(" ▴").remove(" ▾");
    b->setText(text + arrow);
  }
}

// Splits the width between the insets into equal thirds. Integer division leaves up to two points
// free on the right: 400 points without insets give buttons 133 wide at 0, 133 and 266.
void ZQAlarmEventsManagerViewController::layoutFilterBar() {
  if (!alarmFilterView || !deviceFilterButton) return;
  const int w = alarmFilterView->width() - leftBarBtnLeftConstrait - rightSpace;
  int x = leftBarBtnLeftConstrait;
  for (QPushButton *b : {deviceFilterButton, alarmTypeFilterButton, timeFilterButton}) {
    b->setGeometry(x, 0, w / 3, kFilterBarHeight);
    x += w / 3;
  }
  if (alarmFilterBgView) {
    // The overlay belongs to the screen, so the bar's lower edge is converted from the bar's
    // coordinates to the screen's.
    const QPoint bottom = alarmFilterView->mapTo(this, QPoint(0, alarmFilterView->height()));
    alarmFilterBgView->setArea(bottom.y(), navigtionHightConstraint);
  }
}
