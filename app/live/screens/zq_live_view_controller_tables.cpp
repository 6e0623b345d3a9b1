// The screen is data source and delegate of its two tables and tells them
// apart by identity; each table's rows come from its own feature.
#include <QMargins>

#include "app/live/screens/zq_live_view_controller.h"

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;

namespace {
// Rows of both tables and the section headers of defineTableView share this height, so a change
// here moves them together.
constexpr int kLiveTableRowHeight = 44;
}

// The null test matters: without it a null table would equal a defineTableView that is itself null
// and be given four sections.
int ZQLiveViewController::numberOfSectionsInTableView(TableView *table) {
  return table != nullptr && table == defineTableView ? 4 : 1;
}

int ZQLiveViewController::numberOfRowsInSection(TableView *table, int section) {
  if (table == nullptr) return 0;
  if (table == defineTableView) return defineTableRows_(section);
  if (table == voiceIntercomTableView) return voiceIntercomTableRows_();
  return 0;
}

// A table that is neither of the two gets null, and a feature's builder may hand back null too,
// hence the check before the insets are set.
TableViewCell *ZQLiveViewController::cellForRowAtIndexPath(TableView *table, IndexPath indexPath) {
  TableViewCell *cell = nullptr;
  if (table == nullptr) return nullptr;
  if (table == defineTableView) {
    cell = defineTableCell_(table, indexPath);
  } else if (table == voiceIntercomTableView) {
    cell = voiceIntercomTableCell_(table, indexPath.row);
  }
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

// Has to agree with viewForHeaderInSection(): the table given height 0 here is also given a null
// header there.
int ZQLiveViewController::heightForHeaderInSection(TableView *table, int) {
  return table != nullptr && table == defineTableView ? kLiveTableRowHeight : 0;
}

QWidget *ZQLiveViewController::viewForHeaderInSection(TableView *table, int section) {
  return table != nullptr && table == defineTableView ? defineTableHeader_(section) : nullptr;
}

// A tap on a row of defineTableView has no effect here; the voice table passes on the row alone,
// as it has one section.
void ZQLiveViewController::didSelectRowAtIndexPath(TableView *table, IndexPath indexPath) {
  if (table == nullptr) return;
  if (table == voiceIntercomTableView) voiceIntercomTableSelected_(indexPath.row);
}
