/*
 * Keeps a table of devices in step with a snapshot of the host's list. A reload copies that list,
 * filters the copy when a keyword is set, then has the table ask again for its sections, rows and
 * cells, which are answered from the copies. A search or the end of one works on the snapshot
 * already held and does not ask the host for a newer list. The empty states are settled when the
 * table asks for its sections, so each reload of the table also refreshes them. Taps on a row's
 * button and upward wheel turns at the top go back to the host.
 */
#include "app/devices/screens/zq_devices_manager_list_panel.h"

#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <utility>

#include "app/devices/screens/zq_devices_manager_pictures.h"
#include "app/devices/screens/zq_video_list_table_view_cell.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/devices/zq_devices_manager_rows.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

namespace rowsOf = zq_devices_manager;

namespace {

// Reads the bytes as UTF-8, which names and count texts with non-ASCII characters need.
QString qs(const std::string &s) { return QString::fromStdString(s); }

}  // namespace

ZQDevicesManagerListPanel::ZQDevicesManagerListPanel(std::unique_ptr<Host> host)
    : host_(std::move(host)) {}

// The table pointer is raw and is not reset when the table dies, so the panel has to be destroyed
// before the widget it was given in makeViews.
ZQDevicesManagerListPanel::~ZQDevicesManagerListPanel() {
  // The table outlives the panel by a moment (the screen's widgets go after
  // its panels): it asks nothing of a panel gone.
  if (deviceMangerTableView) {
    deviceMangerTableView->viewport()->removeEventFilter(this);
    deviceMangerTableView->setDelegate(nullptr);
    deviceMangerTableView->setDataSource(nullptr);
  }
}

// The label and the table become children of `content`, which owns them; the panel keeps plain
// pointers. Both layout and the no-result label depend on this having run.
void ZQDevicesManagerListPanel::makeViews(QWidget *content) {
  content_ = content;
  deviceNumLabel = new QLabel(content);
  deviceNumLabel->setObjectName("deviceNumLabel");
  deviceNumLabel->setFont(systemFontOfSize(13));
  deviceNumLabel->setStyleSheet(
      ZQKitStyle::sheet("color: $greyText; background: $background; padding-left: 15px;"));
  deviceNumLabel->setAttribute(Qt::WA_StyledBackground);

  deviceMangerTableView = new platform::ui::TableView(content);
  deviceMangerTableView->setObjectName("deviceMangerTableView");
  deviceMangerTableView->setRowHeight(ZQVideoListTableViewCell::kRowHeight);
  deviceMangerTableView->setSeparatorInset(QMargins(0, 0, 0, 0));
  deviceMangerTableView->registerCell(ZQVideoListTableViewCell::kReuseIdentifier,
                                      [] { return new ZQVideoListTableViewCell; });
  // Set after the cell class is registered, so that a table asking for a cell can already find it
  // under the reuse identifier.
  deviceMangerTableView->setDataSource(this);
  deviceMangerTableView->setDelegate(this);
  deviceMangerTableView->setTableFooterView(new QWidget);
  deviceMangerTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Qt delivers a scroll area's wheel events to its viewport, so a filter on the table itself
  // would not see them first.
  deviceMangerTableView->viewport()->installEventFilter(this);
}

// With top 64 and height 844 the strip covers 64 to 94 and the table gets 844 - 64 - 30 = 750. A
// height too small for the strip gives the table 0 instead of a negative value.
void ZQDevicesManagerListPanel::layout(int top, int width, int height) {
  if (!deviceMangerTableView) return;
  deviceNumLabel->setGeometry(0, top, width, kCountStripHeight);
  deviceMangerTableView->setGeometry(0, top + kCountStripHeight, width,
                                     std::max(0, height - top - kCountStripHeight));
  placeNoDataLabel();
}

void ZQDevicesManagerListPanel::placeNoDataLabel() {
  if (!noDataLabel_ || !content_) return;
  const int h = content_->height();
  // Puts the 20-high label's middle a little above the centre of the content. For a height of 844:
  // 422 - 74.3 = 347.7, cut to 347, less 10 gives a top of 337.
  noDataLabel_->setGeometry(0, static_cast<int>(h / 2 - 0.0880281690140845 * h) - 10,
                            content_->width(), 20);
}

// The label is built hidden under `content`; the caller shows or hides it. Code that only wants to
// hide it tests noDataLabel_ instead, so as not to create it for nothing.
QLabel *ZQDevicesManagerListPanel::noDataLabel() {
  if (!noDataLabel_) {
    noDataLabel_ = new QLabel(localizedText("未搜索到结果"), content_);
    noDataLabel_->setObjectName("noDataLabel");
    noDataLabel_->setAlignment(Qt::AlignCenter);
    noDataLabel_->setFont(systemFontOfSize(14));
    zqSetRole(noDataLabel_, "emptyNote");
    placeNoDataLabel();
    noDataLabel_->raise();
  }
  return noDataLabel_;
}

void ZQDevicesManagerListPanel::filterDeviceInfoList() {
  allDeviceInfoList = host_->deviceList();
  // An empty list during a search does not raise the host's empty picture, since the no-result
  // label takes that place. Before makeViews the host is not told at all.
  if (content_) host_->setEmptyShown(allDeviceInfoList.empty() && !isSeachState());
  updateDeviceNum();
}

// Filters the snapshot, not the host's list, so it must run after filterDeviceInfoList whenever
// both are needed.
void ZQDevicesManagerListPanel::filterSearchDeviceInfoList() {
  searchDeviceInfoList = rowsOf::filterByKeyword(allDeviceInfoList, tempKeyword.value_or(""));
}

void ZQDevicesManagerListPanel::updateDeviceNum() {
  if (deviceNumLabel) deviceNumLabel->setText(qs(rowsOf::countTextOf(allDeviceInfoList)));
}

bool ZQDevicesManagerListPanel::isSeachState() const {
  // An empty keyword counts as no search: clearing the typed text brings back the whole snapshot
  // even though tempKeyword still holds a value.
  return tempKeyword && !tempKeyword->empty();
}

const ZQDevicesManagerListPanel::DeviceList &ZQDevicesManagerListPanel::shownList() const {
  return isSeachState() ? searchDeviceInfoList : allDeviceInfoList;
}

void ZQDevicesManagerListPanel::reloadTable() {
  // A fresh snapshot for every reload: the table's rows are this one's.
  filterDeviceInfoList();
  if (isSeachState()) filterSearchDeviceInfoList();
  if (deviceMangerTableView) deviceMangerTableView->reloadData();
}

void ZQDevicesManagerListPanel::search(const std::string &keyword) {
  // Compares with the optional's content, so a first search for an empty keyword still goes
  // through while a repeated one does nothing.
  if (tempKeyword && *tempKeyword == keyword) return;
  tempKeyword = keyword;
  filterSearchDeviceInfoList();
  if (deviceMangerTableView) deviceMangerTableView->reloadData();
}

void ZQDevicesManagerListPanel::endSearch() {
  // The keyword goes before the reload, because shownList picks the list by it; otherwise the
  // table would be filled from the cleared result.
  tempKeyword.reset();
  if (noDataLabel_) noDataLabel_->hide();
  searchDeviceInfoList.clear();
  if (deviceMangerTableView) deviceMangerTableView->reloadData();
}

void ZQDevicesManagerListPanel::deviceChanged(const ZQDeviceInfoBean &device) {
  // One reload redraws all rows, so the first match ends the loop. The snapshot is not taken
  // again: it shares the device objects, and the cells read their present state.
  for (const Device &d : shownList())
    if (d && d->isSame(device)) {
      if (deviceMangerTableView) deviceMangerTableView->reloadData();
      return;
    }
}

// Beyond its answer of one section this switches between the two empty states, so that they are
// never both on. A search without matches shows the label and turns the host's picture off; in
// other cases the label is hidden and the picture follows the snapshot.
int ZQDevicesManagerListPanel::numberOfSectionsInTableView(platform::ui::TableView *) {
  if (isSeachState() && searchDeviceInfoList.empty()) {
    noDataLabel()->show();
    noDataLabel()->raise();
    host_->setEmptyShown(false);
  } else {
    if (noDataLabel_) noDataLabel_->hide();
    host_->setEmptyShown(allDeviceInfoList.empty());
  }
  return 1;
}

int ZQDevicesManagerListPanel::numberOfRowsInSection(platform::ui::TableView *, int) {
  return static_cast<int>(shownList().size());
}

platform::ui::TableViewCell *ZQDevicesManagerListPanel::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  auto *cell = static_cast<ZQVideoListTableViewCell *>(
      table->dequeueReusableCell(ZQVideoListTableViewCell::kReuseIdentifier));
  const DeviceList &list = shownList();
  // The range is checked before the entry is read, and a null entry leaves the cell unfilled.
  if (!cell || indexPath.row < 0 || indexPath.row >= static_cast<int>(list.size()) ||
      !list[indexPath.row])
    return cell;
  const Device &device = list[indexPath.row];
  cell->setSeparatorInset(QMargins(0, 0, 0, 0));
  cell->setLayoutMargins(QMargins(0, 0, 0, 0));
  // A reused cell still has the connection from its earlier row; without this, one click would be
  // reported several times.
  cell->dmMoreButton->disconnect(this);
  connect(cell->dmMoreButton, &QPushButton::clicked, this,
          [this, cell] { host_->moreTapped(cell->indexPath().row); });
  const rowsOf::RowLook look =
      rowsOf::rowLookOf(*device, ZQDeviceInfoManager::sharedInstance().loginRefusalTextOf(device));
  // Texts, colours and visibility are set for both outcomes, since a reused cell carries the
  // values of its last row.
  cell->dmLabel->setText(qs(look.name));
  cell->dmLabel->setStyleSheet(ZQKitStyle::textColour(ZQKitStyle::hex(look.nameColor)));
  cell->dmType->setText(qs(look.typeText));
  cell->dmType->setStyleSheet(ZQKitStyle::textColour(ZQKitStyle::hex(look.detailColor)));
  cell->dmWiFiSignalTitle->setText(qs(look.wifiTitle));
  cell->dmWiFiSignalTitle->setStyleSheet(ZQKitStyle::textColour(ZQKitStyle::hex(look.detailColor)));
  zqDevicesManagerSetPicture(cell->dmLogo, look.icon, QSize(30, 30));
  cell->dmRedPointImage->setVisible(look.redDot);
  cell->deviceOffLineLabel->setVisible(!look.offlineLabelHidden);
  cell->updateControlsFrame();
  cell->dmWiFiSignalTitle->setVisible(look.wifiShown);
  cell->dmWiFiSignalImage->setVisible(look.wifiShown);
  zqDevicesManagerSetPicture(cell->dmWiFiSignalImage, look.wifiShown ? look.wifiImage : "",
                             QSize(16, 14));
  return cell;
}

bool ZQDevicesManagerListPanel::eventFilter(QObject *watched, QEvent *event) {
  if (deviceMangerTableView && watched == deviceMangerTableView->viewport() &&
      event->type() == QEvent::Wheel) {
    // Pulling down past the top refreshes.
    auto *wheel = static_cast<QWheelEvent *>(event);
    QScrollBar *bar = deviceMangerTableView->verticalScrollBar();
    // A positive delta is a turn upwards. When the rows all fit, the bar is at its minimum
    // throughout, so any upward turn asks for a refresh, once per wheel event.
    if (wheel->angleDelta().y() > 0 && bar->value() == bar->minimum()) host_->pulledDown();
  }
  // The event is passed on and not consumed, so the table still scrolls.
  return QObject::eventFilter(watched, event);
}
