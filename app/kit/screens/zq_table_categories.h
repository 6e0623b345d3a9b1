#pragma once
// Small table helpers of the base screens: no separators under the last
// row, and separators and margins that reach the table's edges.

namespace platform::ui {
class TableView;
class TableViewCell;
}  // namespace platform::ui

class ZQTableCategory {
 public:
  // An empty, clear footer and header: the table then draws no separators
  // below its last row. (Two views: a widget has one place.)
  static void setExtraCellLineHidden(platform::ui::TableView *table);
  // Separator inset zero (the table has no margins of its own).
  static void initSeparatorInset(platform::ui::TableView *table);
  // Separator inset and layout margins zero.
  static void initSeparatorInset(platform::ui::TableViewCell *cell);
};
