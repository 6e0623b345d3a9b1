/*
 * Runs the events screen's filter bar around one filter object that the bar and its overlay share.
 * Events reach the filter through applyFilter, which returns the result to its caller, while a
 * search started later reports through the filter's callback to the host. loadingFilter_ keeps
 * these two paths apart. Button colours, arrows and enabling are derived from the filter's state
 * by updateFilterBar, which has to run after a change to it.
 */
#include "app/alarm/screens/zq_alarm_events_filter_bar_panel.h"

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

ZQAlarmEventsFilterBarPanel::ZQAlarmEventsFilterBarPanel(std::unique_ptr<Host> host)
    : host_(std::move(host)), filter_(std::make_unique<ZQAlarmEventsFilter>()) {
  filter_->updateControllerList = [this] {
    // During applyFilter the caller gets the result as the return value; telling the host as well
    // would deliver it twice.
    if (!loadingFilter_) host_->filterFound(filter_->alarmFilterList.snapshot());
  };
}

ZQAlarmEventsFilterBarPanel::~ZQAlarmEventsFilterBarPanel() {
  // The callback captures this and reads filter_, so it must not fire while the members are being
  // torn down.
  filter_->updateControllerList = nullptr;
}

ZQAlarmEventsFilterBarPanel::Events ZQAlarmEventsFilterBarPanel::applyFilter(const Events &all) {
  // Covers only the setEvents call. A callback that comes after the flag falls counts as a search
  // and goes to the host.
  loadingFilter_ = true;
  filter_->setEvents(all);
  loadingFilter_ = false;
  return filter_->alarmFilterList.snapshot();
}

void ZQAlarmEventsFilterBarPanel::makeViews(QWidget *content) {
  alarmFilterView = new QWidget(content);
  alarmFilterView->setObjectName("alarmFilterView");
  alarmFilterView->setAttribute(Qt::WA_StyledBackground);
  alarmFilterView->setStyleSheet(ZQKitStyle::sheet(
      "#alarmFilterView { background: $white; border-bottom: 1px solid $lineLight; }"));
  alarmFilterView->setFixedHeight(kFilterBarHeight);
  auto button = [this](const char *name, const char *text,
                       void (ZQAlarmEventsFilterBarPanel::*action)()) {
    auto *b = new QPushButton(localizedText(text), alarmFilterView);
    b->setObjectName(name);
    QObject::connect(b, &QPushButton::clicked, b, [this, action] { (this->*action)(); });
    return b;
  };
  deviceFilterButton =
      button("deviceFilterButton", "设备", &ZQAlarmEventsFilterBarPanel::deviceInfoButtonClick);
  alarmTypeFilterButton = button("alarmTypeFilterButton", "告警类型",
                                 &ZQAlarmEventsFilterBarPanel::alarmInfoButtonClick);
  timeFilterButton =
      button("timeFilterButton", "日期", &ZQAlarmEventsFilterBarPanel::timeInfoButtonClick);
  // The overlay is a child of the host's parent widget, not of the bar, so it can lie over the
  // list.
  alarmFilterBgView = new ZQAlarmFilterPanelView(*filter_, host_->panelParent());
  QObject::connect(alarmFilterBgView, &ZQAlarmFilterPanelView::barLooksChanged, alarmFilterBgView,
                   [this] { updateFilterBar(); });
  QObject::connect(alarmFilterBgView, &ZQAlarmFilterPanelView::filterApplied, alarmFilterBgView,
                   [this] {
                     // The host goes first, so the bar is redrawn from whatever state the filter
                     // has after it.
                     host_->filterApplied();
                     updateFilterBar();
                   });
  updateFilterBar();
}

void ZQAlarmEventsFilterBarPanel::alarmInfoButtonClick() {
  open(ZQAlarmEventsFilter::kAlarmTypePanel);
}

void ZQAlarmEventsFilterBarPanel::deviceInfoButtonClick() {
  open(ZQAlarmEventsFilter::kDevicePanel);
}

void ZQAlarmEventsFilterBarPanel::timeInfoButtonClick() { open(ZQAlarmEventsFilter::kDatePanel); }

void ZQAlarmEventsFilterBarPanel::open(ZQAlarmEventsFilter::Panel panel) {
  // The overlay's area comes from the bar's present position, so it is placed before the panel
  // opens.
  layoutFilterBar();
  alarmFilterBgView->barButtonClicked(panel);
  // Widgets added to the parent since the overlay was made would otherwise lie above it.
  alarmFilterBgView->raise();
  updateFilterBar();
}

// Sets all three buttons afresh each time, so it may be called at any moment, even before
// makeViews, when it does nothing.
void ZQAlarmEventsFilterBarPanel::updateFilterBar() {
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
                               ? ZQKitStyle::hex(ZQKitPalette::kIdleRing)
                               : ZQKitStyle::hex(ZQKitPalette::kText);
    // Leaves the look readable on the widget as a number, apart from the colour drawn from it.
    b->setProperty("look", static_cast<int>(look));
    // The colour goes in with arg() after the sheet's $ names are handled, so it is not part of
    // that template.
    b->setStyleSheet(ZQKitStyle::sheet("QPushButton { color: %1; border: none; background: "
                                       "transparent; font-size: $detailSize; }")
                         .arg(colour));
    const QString arrow = look == ZQAlarmEventsFilter::Look::Selected ? " ▴" : " ▾";
    QString text = b->text();
    // The old arrow is taken off before the new one is added, or they would pile up: \"设备 ▾\"
    // becomes \"设备\" and then \"设备 ▴\" when its panel opens.
    text.remove(" ▴").remove(" ▾");
    b->setText(text + arrow);
  }
}

void ZQAlarmEventsFilterBarPanel::viewWillAppear() {
  // screenWillAppear stands first so that it runs on each appearance; behind the panel test it
  // would be skipped whenever the device panel is closed.
  if (filter_->screenWillAppear() && filter_->openPanel() == ZQAlarmEventsFilter::kDevicePanel)
    alarmFilterBgView->cancel();
  updateFilterBar();
}

void ZQAlarmEventsFilterBarPanel::listDeleted(const Events &all, const Events &shown) {
  // Both lists are written directly instead of through applyFilter, which would hand the events in
  // as a new load.
  filter_->dataList.resetObjectsFromArray(all);
  filter_->alarmFilterList.resetObjectsFromArray(shown);
  filter_->setAlarmFilterViewStateiSDisable();
  updateFilterBar();
}

void ZQAlarmEventsFilterBarPanel::layout(int width, int lead, int trail, int navigationHeight) {
  // The insets are stored, even before the views exist, because open() lays the bar out again
  // without being given them.
  lead_ = lead;
  trail_ = trail;
  navigationHeight_ = navigationHeight;
  if (!alarmFilterView) return;
  alarmFilterView->setGeometry(0, 0, width, alarmFilterView->height());
  layoutFilterBar();
}

void ZQAlarmEventsFilterBarPanel::layoutFilterBar() {
  if (!alarmFilterView || !deviceFilterButton) return;
  const int w = alarmFilterView->width() - lead_ - trail_;
  int x = lead_;
  for (QPushButton *b : {deviceFilterButton, alarmTypeFilterButton, timeFilterButton}) {
    // Whole thirds: 390 gives buttons at 0, 130 and 260, while 392 leaves 2 unused at the end.
    b->setGeometry(x, 0, w / 3, kFilterBarHeight);
    x += w / 3;
  }
  if (alarmFilterBgView) {
    // setArea works in the parent's coordinates, the bar in its content widget's. With the content
    // at 64 below the parent's top, a bar 44 high ends at 108. mapTo needs the bar to be a
    // descendant of that parent.
    const QPoint bottom =
        alarmFilterView->mapTo(host_->panelParent(), QPoint(0, alarmFilterView->height()));
    alarmFilterBgView->setArea(bottom.y(), navigationHeight_);
  }
}
