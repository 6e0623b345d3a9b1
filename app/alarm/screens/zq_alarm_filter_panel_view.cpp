/*
 * Shows one filter panel at a time under a select-all row, with Cancel and OK buttons beneath it,
 * over a dimmed background. The choices themselves live in `filter_`: ticks are passed to it, and
 * the widgets are redrawn from what it answers. barButtonClicked() opens or switches panels, and
 * closeAll() is the common way out, reached by cancelling, by closing from the bar and by the
 * filter's `filterFinished` callback. Panels are built when opened and dropped when closed, so no
 * widget state carries over.
 */
#include "app/alarm/screens/zq_alarm_filter_panel_view.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

#include "app/devices/screens/zq_camera_tree_pictures.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

namespace {

// Taken off the host's height together with the navigation height to give `room`: a host of 700
// with navigation 64 leaves 700 - 138 - 64 = 498.
constexpr int kFilterRoomTaken = 138;
// Space kept free below a panel that is stretched to the bottom: with host height 700 and panel
// top 150 it gets 700 - 50 - 150 = 500.
constexpr int kFilterBottomGap = 50;

QPushButton *filterBottomButton(QWidget *parent, const char *title, const char *name,
                                const QString &style) {
  auto *b = new QPushButton(localizedText(title), parent);
  b->setObjectName(name);
  b->setFont(systemFontOfSize(15));
  b->setStyleSheet(style);
  // Hidden at first; barButtonClicked() shows both buttons once a panel is open.
  b->hide();
  return b;
}

}  // namespace

// Keeps a reference to `filter`, which must outlive this view, and takes over its `filterFinished`
// callback.
ZQAlarmFilterPanelView::ZQAlarmFilterPanelView(ZQAlarmEventsFilter &filter, QWidget *host)
    : QWidget(host), filter_(filter) {
  setObjectName("alarmFilterBgView");
  hide();
  selectAllView = new QWidget(this);
  selectAllView->setObjectName("selectAllView");
  // Makes a plain QWidget paint the background from its style sheet. The sheet is limited by
  // object name so the children don't take it on.
  selectAllView->setAttribute(Qt::WA_StyledBackground);
  selectAllView->setStyleSheet(ZQKitStyle::sheet("#selectAllView { background: $white; }"));
  selectAllLabel = new QLabel(localizedText("全选"), selectAllView);
  selectAllLabel->setObjectName("selectAllLabel");
  selectAllLabel->setFont(systemFontOfSize(13));
  zqSetRole(selectAllLabel, "blackText");
  allSelectButton = new QPushButton(selectAllView);
  allSelectButton->setObjectName("allSelectButton");
  allSelectButton->setCheckable(true);
  allSelectButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { background: $white; border: none; }"));
  QIcon icon;
  icon.addPixmap(zqCameraTreePicture("勾选框", {22, 22}), QIcon::Normal, QIcon::Off);
  icon.addPixmap(zqCameraTreePicture("checked_selected", {22, 22}), QIcon::Normal, QIcon::On);
  allSelectButton->setIcon(icon);
  allSelectButton->setIconSize({22, 22});
  // Connected to clicked, not toggled: setChecked() in updateAlarmFilterSelectAllButton() emits no
  // click, so refreshing the tick can't set off another select-all.
  connect(allSelectButton, &QPushButton::clicked, this, [this] { selectAllButtonClick(); });
  selectAllLine = new QWidget(selectAllView);
  selectAllLine->setObjectName("selectAllLine");
  selectAllLine->setAttribute(Qt::WA_StyledBackground);
  selectAllLine->setStyleSheet(ZQKitStyle::sheet("#selectAllLine { background: $filterLine; }"));

  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  const QString pressed = themeColorWithName("navigation.button.highlighted.color").name();
  // The sheet goes through ZQKitStyle first and must keep %1, which arg() then fills with the
  // theme colour.
  alarmFilterCancelBtn = filterBottomButton(
      this, "取消", "alarmFilterCancelBtn",
      ZQKitStyle::sheet(QString("QPushButton { background: $white; color: black; border: none; }"
                                "QPushButton:pressed, QPushButton:checked { color: %1; }"))
          .arg(theme));
  alarmFiltersureBtn = filterBottomButton(
      this, "确定", "alarmFiltersureBtn",
      ZQKitStyle::sheet(QString("QPushButton { background: %1; color: $white; border: none; }"
                                "QPushButton:pressed, QPushButton:checked { background: %2; }"))
          .arg(theme, pressed));
  // Checkable so that it can hold its pressed colour after confirm(), until a panel is opened
  // again.
  alarmFiltersureBtn->setCheckable(true);
  connect(alarmFilterCancelBtn, &QPushButton::clicked, this, [this] { cancel(); });
  connect(alarmFiltersureBtn, &QPushButton::clicked, this, [this] { confirm(); });

  // The filter may call back after this view is gone, so the callback holds a QPointer and does
  // nothing once it is null. The panels are closed before filterApplied is sent.
  filter_.filterFinished = [self = QPointer<ZQAlarmFilterPanelView>(this)] {
    if (!self) return;
    self->closeAll();
    emit self->filterApplied();
  };
}

void ZQAlarmFilterPanelView::setArea(int barBottom, int navigationHeight) {
  barBottom_ = barBottom;
  navigationHeight_ = navigationHeight;
  if (QWidget *host = parentWidget())
    setGeometry(0, barBottom_, host->width(), std::max(0, host->height() - barBottom_));
  // setGeometry() brings a resize event only when the size changes, so a change of navigation
  // height alone needs this direct call.
  layoutPanels();
}

int ZQAlarmFilterPanelView::panelHeight(Panel panel, int room, int count, int panelTop,
                                        int hostHeight) {
  // `panelTop` is measured from the top of the host, not of this view.
  const int toBottom = std::max(0, hostHeight - kFilterBottomGap - panelTop);
  switch (panel) {
    // At least 220 of room gives a fixed 220; at 219 the panel stretches to the bottom instead.
    case ZQAlarmEventsFilter::kAlarmTypePanel: return room < 220 ? toBottom : 220;
    // Six dates need 6 * 44 = 264, which fits a room of 498; with a room of 200 the panel
    // stretches to the bottom instead.
    case ZQAlarmEventsFilter::kDatePanel: return 44 * count > room ? toBottom : 44 * count;
    case ZQAlarmEventsFilter::kDevicePanel:
      // Up to four devices get 290, the height of five rows of 58. With a room of 498, 3 devices
      // give 290, 6 give 348, and 9 would need 522, so the panel stretches to the bottom. A room
      // of 290 or less stretches it for any count.
      if (count <= 4 && room > 290) return 290;
      if (58 * count < room && room > 290) return 58 * count;
      return toBottom;
    default: return 0;
  }
}

QWidget *ZQAlarmFilterPanelView::openPanelWidget() const {
  switch (filter_.openPanel()) {
    case ZQAlarmEventsFilter::kAlarmTypePanel: return alarmTpyeFilterTableView;
    case ZQAlarmEventsFilter::kDatePanel: return timeTpyeFilterTableView;
    case ZQAlarmEventsFilter::kDevicePanel: return deviceTpyeFilterTableView;
    default: return nullptr;
  }
}

// Places everything from the current filter state, so it can be called at any time; it needs a
// host for the heights and side margins.
void ZQAlarmFilterPanelView::layoutPanels() {
  QWidget *host = parentWidget();
  if (!host) return;
  const int w = width();
  const QMargins safe = host->contentsMargins();
  selectAllView->setGeometry(0, 0, w, kSelectAllHeight);
  allSelectButton->setGeometry(w - 15 - safe.right() - 44, 0, 44, 44);
  const int labelLeft = 30 + safe.left();
  selectAllLabel->setGeometry(labelLeft, 0, std::max(0, allSelectButton->x() - labelLeft), 44);
  selectAllLine->setGeometry(0, kSelectAllHeight - 1, w, 1);
  selectAllLine->raise();
  const int room = host->height() - kFilterRoomTaken - navigationHeight_;
  const int panelTop = kSelectAllHeight;
  const Panel open = filter_.openPanel();
  // The alarm type panel gets the device count here too, but panelHeight() doesn't use the count
  // for that panel.
  const int count = open == ZQAlarmEventsFilter::kDatePanel
                        ? static_cast<int>(filter_.timeFilterList.size())
                        : static_cast<int>(filter_.deviceList.size());
  const int h = panelHeight(open, room, count, barBottom_ + panelTop, host->height());
  if (QWidget *panel = openPanelWidget()) panel->setGeometry(0, panelTop, w, h);
  alarmFilterCancelBtn->setGeometry(0, panelTop + h, w / 2, kButtonHeight);
  // The right button takes the odd pixel: a width of 375 splits into 187 and 188, leaving no gap.
  alarmFiltersureBtn->setGeometry(w / 2, panelTop + h, w - w / 2, kButtonHeight);
}

void ZQAlarmFilterPanelView::barButtonClicked(Panel panel) {
  // Read before anything changes, so show() and the swipe signal happen only on the way from
  // closed to open, not when switching panels.
  const bool wasOpen = isOpen();
  // A false answer means no panel is to stay open, so the whole view closes.
  if (!filter_.openFilter(panel)) {
    closeAll();
    return;
  }
  if (!wasOpen) {
    show();
    raise();
    emit swipeEnabledChanged(false);
  }
  // The other panels close at once; a panel opened again is a new one.
  if (panel != ZQAlarmEventsFilter::kAlarmTypePanel && alarmTpyeFilterTableView) {
    // Detached before dismissal, so the outgoing list no longer reports to this view.
    alarmTpyeFilterTableView->sortDelegate = nullptr;
    alarmTpyeFilterTableView->dismiss();
    alarmTpyeFilterTableView = nullptr;
  }
  if (panel != ZQAlarmEventsFilter::kDatePanel && timeTpyeFilterTableView) {
    timeTpyeFilterTableView->sortDelegate = nullptr;
    timeTpyeFilterTableView->dismiss();
    timeTpyeFilterTableView = nullptr;
  }
  if (panel != ZQAlarmEventsFilter::kDevicePanel && deviceTpyeFilterTableView) {
    deviceTpyeFilterTableView->dismiss();
    deviceTpyeFilterTableView = nullptr;
  }
  if (panel == ZQAlarmEventsFilter::kDevicePanel) {
    if (!deviceTpyeFilterTableView) {
      auto *chooser = new ZQAlarmFilterDeviceViewController(this);
      // These pointers must be set before loadViewIfNeeded(), since viewDidLoad() reads both
      // lists. They point into `filter_`, so the chooser works on the filter's working copies.
      chooser->delegate = &filter_;
      chooser->electedArray = &filter_.deviceAlarmFilterSelectedListCopy;
      chooser->vmsInNvrelectedArray = &filter_.deviceAlarmFilterVmsInNvrSelectedListCopy;
      deviceTpyeFilterTableView = chooser;
      // The member is assigned first because layoutPanels() finds the open panel through it; the
      // chooser then has its size when viewDidLoad() fits the tree to rect().
      layoutPanels();
      chooser->loadViewIfNeeded();
      chooser->show();
    }
    filter_.deviceChooser = deviceTpyeFilterTableView;
  } else {
    // A reference to the member itself, so a list created below is stored in the right one of the
    // two.
    QPointer<ZQAlarmFilterTableView> &list = panel == ZQAlarmEventsFilter::kAlarmTypePanel
                                                 ? alarmTpyeFilterTableView
                                                 : timeTpyeFilterTableView;
    if (!list) list = new ZQAlarmFilterTableView(this);
    list->sortDelegate = this;
    list->electedArray = &filter_.workingCopy(panel);
    list->tableViewTpye = panel;
    list->dateArray = filter_.panelRows(panel);
    list->show();
    // The reload comes after the list has its delegate, working copy, type and rows, and is done
    // for a reused list as well.
    list->reloadData();
  }
  alarmFilterCancelBtn->show();
  alarmFiltersureBtn->show();
  alarmFiltersureBtn->setChecked(false);
  // A list created above has no geometry yet, and the height depends on which panel is open and
  // how many rows it has.
  layoutPanels();
  updateAlarmFilterSelectAllButton();
  emit barLooksChanged();
}

// A date is found by its row, an alarm type by the value the cell carries. A negative row turns
// into a huge size_t and fails the bounds check, so it ticks nothing.
void ZQAlarmFilterPanelView::getCellInfo(ZQAlarmFilterTableViewCell *cell) {
  if (!cell) return;
  const bool on = cell->selectButton->isChecked();
  if (filter_.openPanel() == ZQAlarmEventsFilter::kDatePanel) {
    const size_t row = static_cast<size_t>(cell->indexPath.row);
    if (row < filter_.timeFilterList.size()) filter_.tickDate(filter_.timeFilterList[row], on);
  } else {
    filter_.tickAlarmType(cell->alarmSelectTpye, on);
  }
  updateAlarmFilterSelectAllButton();
}

void ZQAlarmFilterPanelView::updateAlarmFilterSelectAllButton() {
  allSelectButton->setChecked(filter_.isSelectAllTicked());
}

// The click has already flipped the button; the filter makes the real change, and the last line
// sets the tick from its answer. Only the two plain lists are reloaded here.
void ZQAlarmFilterPanelView::selectAllButtonClick() {
  filter_.selectAllButtonClick();
  for (ZQAlarmFilterTableView *list :
       {alarmTpyeFilterTableView.data(), timeTpyeFilterTableView.data()})
    if (list) list->reloadData();
  updateAlarmFilterSelectAllButton();
}

void ZQAlarmFilterPanelView::cancel() {
  filter_.cancel();
  closeAll();
}

void ZQAlarmFilterPanelView::confirm() {
  // The click alone would toggle the button, so it is set outright and stays lit on a second
  // click. Nothing is closed here; that happens when the filter calls `filterFinished`.
  alarmFiltersureBtn->setChecked(true);
  filter_.confirm();
}

void ZQAlarmFilterPanelView::closeAll() {
  if (alarmTpyeFilterTableView) alarmTpyeFilterTableView->dismiss();
  if (timeTpyeFilterTableView) timeTpyeFilterTableView->dismiss();
  if (deviceTpyeFilterTableView) deviceTpyeFilterTableView->dismiss();
  // Cleared so that the next opening builds new panels instead of reusing ones already dismissed.
  alarmTpyeFilterTableView = nullptr;
  timeTpyeFilterTableView = nullptr;
  deviceTpyeFilterTableView = nullptr;
  // The filter's pointer is dropped along with the chooser, whose deletion follows from the event
  // loop.
  filter_.deviceChooser = nullptr;
  if (isOpen()) filter_.cancel();
  alarmFilterCancelBtn->hide();
  alarmFiltersureBtn->hide();
  hide();
  // Undoes the false sent when the view opened.
  emit swipeEnabledChanged(true);
  emit barLooksChanged();
}

void ZQAlarmFilterPanelView::mouseReleaseEvent(QMouseEvent *event) {
  // A tap on the dimmed area below the panel is Cancel.
  if (!childAt(event->pos())) cancel();
}

void ZQAlarmFilterPanelView::paintEvent(QPaintEvent *) {
  QPainter p(this);
  // 0.6 * 255 gives 153. The whole area is filled, and the children paint over it.
  p.fillRect(rect(), ZQKitStyle::colour(ZQKitPalette::kBlack, static_cast<int>(0.6 * 255)));
}

void ZQAlarmFilterPanelView::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // Panel widths and button positions derive from this view's size, so they are placed again on
  // each resize.
  layoutPanels();
}
