// The screen is data source and delegate of the talk chooser's table; its
// rows come from the talk's files.
#include <QMargins>

#include "app/live/screens/zq_live_view_controller.h"

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;

namespace {
constexpr int kLiveTableRowHeight = 44;
}

int ZQLiveViewController::numberOfSectionsInTableView(TableView *) { return 1; }

int ZQLiveViewController::numberOfRowsInSection(TableView *table, int) {
  if (table == nullptr) return 0;
  if (table == voiceIntercomTableView) return voiceIntercomTableRows_();
  return 0;
}

TableViewCell *ZQLiveViewController::cellForRowAtIndexPath(TableView *table, IndexPath indexPath) {
  TableViewCell *cell = nullptr;
  if (table == nullptr) return nullptr;
  if (table == voiceIntercomTableView) cell = voiceIntercomTableCell_(table, indexPath.row);
  // Every row's separator and margins reach the table's edges.
  if (cell != nullptr) {
    cell->setSeparatorInset(QMargins());
    cell->setLayoutMargins(QMargins());
  }
  return cell;
}

int ZQLiveViewController::heightForRowAtIndexPath(TableView *, IndexPath) {
  return kLiveTableRowHeight;
}

int ZQLiveViewController::heightForHeaderInSection(TableView *, int) { return 0; }

QWidget *ZQLiveViewController::viewForHeaderInSection(TableView *, int) { return nullptr; }

void ZQLiveViewController::didSelectRowAtIndexPath(TableView *table, IndexPath indexPath) {
  if (table == nullptr) return;
  if (table == voiceIntercomTableView) voiceIntercomTableSelected_(indexPath.row);
}
