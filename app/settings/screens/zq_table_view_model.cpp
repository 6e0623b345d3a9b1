/*
 * Feeds a table from a list of type-erased items and leaves cell filling and taps to callbacks.
 * The constructor makes the model the table's data source and delegate; after that both cell
 * filling and taps look their item up through modelsAtIndexPath. A change to dataSource triggers
 * no reload here, so whoever changes it must refresh the table.
 */
#include "app/settings/screens/zq_table_view_model.h"

#include "platform/foundation/logger.h"

ZQTableViewModel::ZQTableViewModel(const QString &identifier, platform::ui::TableView *tableView,
                                   Configure configure, Select select, std::function<void()> reload)
    : cellIdentifier(identifier),
      cellConfigure(std::move(configure)),
      selectBlock(std::move(select)),
      reloadData(std::move(reload)),
      table_(tableView) {
  if (tableView) {
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    tableView->setRowHeight(kRowHeight);
  }
}

ZQTableViewModel::~ZQTableViewModel() { APP_LOG_INFO("[ZQTableViewModel] -- Dealloc"); }

void ZQTableViewModel::setHeaderView(QWidget *view) {
  headerView_ = view;
  if (!table_) return;
  if (view) view->resize(view->width(), kHeaderHeight);
  table_->setTableHeaderView(view);
}

// The pointer goes into dataSource, so it is stale once that vector grows or shrinks. With three
// items, rows 0 to 2 give an item, -1 and 3 give null; the section is ignored.
const std::any *ZQTableViewModel::modelsAtIndexPath(IndexPath indexPath) const {
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= dataSource.size()) return nullptr;
  return &dataSource[static_cast<size_t>(indexPath.row)];
}

int ZQTableViewModel::numberOfRowsInSection(platform::ui::TableView *, int) {
  return static_cast<int>(dataSource.size());
}

platform::ui::TableViewCell *ZQTableViewModel::cellForRowAtIndexPath(platform::ui::TableView *table,
                                                                     IndexPath indexPath) {
  platform::ui::TableViewCell *cell = table->dequeueReusableCell(cellIdentifier);
  // A row out of range still reaches the callback, with a null item, so the callback must test it.
  if (cellConfigure) cellConfigure(cell, modelsAtIndexPath(indexPath), indexPath);
  return cell;
}

int ZQTableViewModel::heightForRowAtIndexPath(platform::ui::TableView *, IndexPath) {
  return kRowHeight;
}

void ZQTableViewModel::didSelectRowAtIndexPath(platform::ui::TableView *, IndexPath indexPath) {
  const std::any *item = modelsAtIndexPath(indexPath);
  if (selectBlock && item) selectBlock(*item, indexPath);
}
