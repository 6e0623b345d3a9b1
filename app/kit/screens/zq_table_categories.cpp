/*
 * Strips a table down to its rows, with empty header and footer views and zero separator insets on
 * the table or a cell.
 */
#include "app/kit/screens/zq_table_categories.h"

#include <QWidget>

#include "platform/ui/table_view.h"

namespace {

// Made without a parent, and fixed at height 0 so it takes no room.
QWidget *emptyClearView() {
  auto *view = new QWidget;
  view->setAttribute(Qt::WA_TranslucentBackground);
  view->setAutoFillBackground(false);
  view->setFixedHeight(0);
  return view;
}

}  // namespace

void ZQTableCategory::setExtraCellLineHidden(platform::ui::TableView *table) {
  table->setTableFooterView(emptyClearView());
  table->setTableHeaderView(emptyClearView());
}

void ZQTableCategory::initSeparatorInset(platform::ui::TableView *table) {
  table->setSeparatorInset(QMargins());
}

void ZQTableCategory::initSeparatorInset(platform::ui::TableViewCell *cell) {
  cell->setSeparatorInset(QMargins());
  cell->setLayoutMargins(QMargins());
}
