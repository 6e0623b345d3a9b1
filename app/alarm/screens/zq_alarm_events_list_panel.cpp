/*
 * Feeds the events table from the list model and passes on what the user does in its cells. The
 * panel is data source and delegate of the table and also the delegate handed to each cell, so row
 * queries and cell actions both arrive here. Checks and read marks go to the model; deleting,
 * pictures, details and linkage go to the host by row number. No rows are stored here, so after
 * the model changes the table needs reloadData.
 */
#include "app/alarm/screens/zq_alarm_events_list_panel.h"

#include "app/alarm/zq_alarm_events_list_model.h"

ZQAlarmEventsListPanel::ZQAlarmEventsListPanel(std::unique_ptr<Host> host)
    : host_(std::move(host)) {}

ZQAlarmEventsListPanel::~ZQAlarmEventsListPanel() {
  // The list outlives the panel by a moment (the screen's widgets go after
  // its panels): it asks nothing of a panel gone.
  if (!tableView) return;
  // Both links are cut because makeViews sets both to this panel.
  tableView->setDelegate(nullptr);
  tableView->setDataSource(nullptr);
}

void ZQAlarmEventsListPanel::makeViews(QWidget *content) {
  tableView = new platform::ui::TableView(content);
  tableView->setObjectName("tableView");
  tableView->setFrameShape(QFrame::NoFrame);
  // Registered before the data source is set, so the identifier is known when the first cell is
  // dequeued.
  tableView->registerCell(ZQAlarmEventsManagerTableViewCell::kIdentifier,
                          [] { return new ZQAlarmEventsManagerTableViewCell; });
  // No separators under the last row.
  auto *footer = new QWidget;
  footer->resize(0, 0);
  tableView->setTableFooterView(footer);
  tableView->setDataSource(this);
  tableView->setDelegate(this);
}

void ZQAlarmEventsListPanel::reloadData() {
  if (tableView) tableView->reloadData();
}

void ZQAlarmEventsListPanel::selectedCellWithIndexPath(const IndexPath &indexPath,
                                                       bool isSelected) {
  // The model is changed first, since the host may read the checks when told.
  host_->listModel().setChecked(indexPath.row, isSelected);
  host_->checksChanged();
}

void ZQAlarmEventsListPanel::deleteCellWithIndexPath(const IndexPath &indexPath) {
  host_->deleteRow(indexPath.row);
}

void ZQAlarmEventsListPanel::tapSelectedWithIndexPath(const IndexPath &indexPath) {
  // The read mark is set before the reload, so the redrawn row shows it; the host hears last.
  host_->listModel().readTappedRow(indexPath.row);
  reloadData();
  host_->rowRead();
}

void ZQAlarmEventsListPanel::startLiveWithIndexPath(const IndexPath &indexPath) {
  // The flag tells the two linkages apart: true for live, false for playback.
  host_->startLinkage(indexPath.row, true);
}

void ZQAlarmEventsListPanel::playbackWithIndexPath(const IndexPath &indexPath) {
  host_->startLinkage(indexPath.row, false);
}

void ZQAlarmEventsListPanel::checkACSAlarmDetailWithIndexPath(const IndexPath &indexPath) {
  host_->checkAccessControlDetail(indexPath.row);
}

void ZQAlarmEventsListPanel::alarmImageWithIndexPath(const IndexPath &indexPath) {
  host_->showPictures(indexPath.row);
}

int ZQAlarmEventsListPanel::numberOfRowsInSection(platform::ui::TableView *, int) {
  const int rows = static_cast<int>(host_->listModel().alarmFilterList().size());
  // The empty notice follows each row count the table asks for, so reloading is enough to show or
  // hide it.
  host_->setEmptyShown(rows == 0);
  return rows;
}

platform::ui::TableViewCell *ZQAlarmEventsListPanel::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  const ZQAlarmEventsListModel &model = host_->listModel();
  // The cast holds because this identifier is registered with a factory that makes only this
  // class.
  auto *cell = static_cast<ZQAlarmEventsManagerTableViewCell *>(
      table->dequeueReusableCell(ZQAlarmEventsManagerTableViewCell::kIdentifier));
  const auto &controls = model.controlList();
  // The controls may be fewer than the rows: with 2 controls, row 2 gets a default one instead of
  // a read past the end.
  const ZQAlarmEventControlBean control = indexPath.row < static_cast<int>(controls.size())
                                              ? controls[indexPath.row]
                                              : ZQAlarmEventControlBean{};
  // A reused cell still carries another row's content, so everything is set again, the index path
  // included, as the cell's actions report it back.
  cell->setCellWithDelegate(this, indexPath, model.isEdit(), model.eventAt(indexPath.row), control);
  return cell;
}

int ZQAlarmEventsListPanel::heightForRowAtIndexPath(platform::ui::TableView *,
                                                    platform::ui::IndexPath indexPath) {
  return host_->listModel().rowHeight(indexPath.row);
}

void ZQAlarmEventsListPanel::didSelectRowAtIndexPath(platform::ui::TableView *,
                                                     platform::ui::IndexPath indexPath) {
  // Selecting a row in the table counts as a tap inside its cell, so both mark the event read in
  // the same way.
  tapSelectedWithIndexPath(indexPath);
}
