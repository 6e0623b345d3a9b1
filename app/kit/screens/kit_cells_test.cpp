/*
 * Drives the cells, switch, scroll view and table helpers as real Qt widgets, mostly with
 * simulated mouse events, and reads their state back. The margin test sets screen metrics that are
 * shared by the whole process, so it resets them before it ends.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <vector>

#include "app/kit/screens/ui_selected_table_view_cell.h"
#include "app/kit/screens/zq_base_switch.h"
#include "app/kit/screens/zq_button_categories.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_scroll_view.h"
#include "app/kit/screens/zq_table_categories.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/table_view.h"

namespace {

using platform::ui::IndexPath;
using platform::ui::Orientation;
using platform::ui::ScreenMetrics;

// Keeps each reported path in order, so a missing, extra or swapped report fails the comparison.
struct RecordingDelegate : UISelectedTableViewCellDelegate {
  std::vector<IndexPath> rows;
  void selectTableViewCellAlarmWithIndexPath(IndexPath indexPath) override {
    rows.push_back(indexPath);
  }
};

TEST(UISelectedTableViewCell, TapsOnTheButtonReportTheOwnersRow) {
  UISelectedTableViewCell cell;
  cell.resize(390, 44);
  // The expected list further down has just two entries, so this click must leave no trace that is
  // delivered later.
  QTest::mouseClick(cell.showButton(), Qt::LeftButton);  // no delegate: ignored
  RecordingDelegate delegate;
  cell.setDelegate(&delegate);
  cell.setIndexPath({1, 3});
  QTest::mouseClick(cell.showButton(), Qt::LeftButton);
  // The path is changed after a click to show that each report uses the one set at that moment.
  // The second report comes from a direct call, not a click.
  cell.setIndexPath({0, 0});
  cell.showButtonClick();
  const std::vector<IndexPath> expected{{1, 3}, {0, 0}};
  EXPECT_EQ(delegate.rows, expected);
  EXPECT_EQ(cell.reuseIdentifier(), "UISelectedTableViewCell");
}

TEST(UISelectedTableViewCell, TheSelectedStateHasAPicture) {
  UISelectedTableViewCell cell;
  QPushButton *button = cell.showButton();
  // The unchecked state has no picture at all, so the check after `setChecked` can only pass with
  // one of its own.
  EXPECT_TRUE(ZQButtonCategory::currentImage(button).isNull());
  button->setChecked(true);
  EXPECT_FALSE(ZQButtonCategory::currentImage(button).isNull());
}

TEST(UISelectedTableViewCell, MarginsFollowOrientationAndTheNotch) {
  struct Case {
    Orientation orientation;
    std::optional<QSize> mode;
    int left, right;
  };
  // Landscape gives 44 on both sides for the first two sizes, and 0 for 750 by 1334 or when no
  // size is known. Portrait gives 15 and 20 whatever the size.
  const Case cases[] = {
      {Orientation::LandscapeRight, QSize(1170, 2532), 44, 44},
      {Orientation::LandscapeLeft, QSize(828, 1792), 44, 44},
      {Orientation::LandscapeLeft, QSize(750, 1334), 0, 0},
      {Orientation::LandscapeRight, std::nullopt, 0, 0},
      {Orientation::Portrait, QSize(1170, 2532), 15, 20},
      {Orientation::PortraitUpsideDown, QSize(750, 1334), 15, 20},
  };
  // One cell serves all the cases, so each layout must replace the margins of the case before: 44
  // has to fall back to 0 in the third.
  UISelectedTableViewCell cell;
  for (const Case &c : cases) {
    ScreenMetrics::setStatusBarOrientation(c.orientation);
    ScreenMetrics::setModePixelSize(c.mode);
    cell.viewDidLayoutSubviews();
    EXPECT_EQ(cell.leftSpace(), c.left) << int(c.orientation);
    EXPECT_EQ(cell.rightSpace(), c.right) << int(c.orientation);
  }
  // Unknown orientation: the margins stay.
  ScreenMetrics::setStatusBarOrientation(Orientation::Unknown);
  // The last case left 15 on the left, and that value must survive this layout.
  cell.viewDidLayoutSubviews();
  EXPECT_EQ(cell.leftSpace(), 15);
  ScreenMetrics::setStatusBarOrientation(std::nullopt);
  ScreenMetrics::clearModePixelSize();
}

TEST(ZQBaseSwitch, ColoursFollowTheState) {
  ZQBaseSwitch control;
  EXPECT_EQ(control.onTintColor(), QColor(Qt::white));
  EXPECT_EQ(control.borderColor(), QColor("#cccccc"));
  EXPECT_EQ(control.thumbTintColor(), QColor("#aaaaaa"));
  // A click goes to the middle of the widget when no position is given.
  QTest::mouseClick(&control, Qt::LeftButton);
  EXPECT_TRUE(control.isOn());
  EXPECT_EQ(control.thumbTintColor(), QColor("#35ce00"));
  // Setting the state from code must recolour the thumb just as a click does.
  control.setOn(false);
  EXPECT_EQ(control.thumbTintColor(), QColor("#aaaaaa"));
}

TEST(ZQScrollView, ADragFromAButtonStaysWithItAndEmptyPartsScroll) {
  ZQScrollView scroll;
  scroll.resize(200, 200);
  auto *content = new QWidget;
  // Five times the height of the view, so there is room to scroll.
  content->resize(200, 1000);
  auto *button = new QPushButton("x", content);
  button->setGeometry(10, 10, 100, 40);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  scroll.setWidget(content);
  scroll.show();
  EXPECT_FALSE(scroll.touchesShouldCancelInContentView(button));

  // Positions are relative to the button. The pointer moves up 20 pixels but stays inside its 100
  // by 40 area, so the button remains down, the release counts as a click and the view does not
  // move.
  QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 30));
  QTest::mouseMove(button, QPoint(20, 10));
  EXPECT_TRUE(button->isDown());
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 10));
  EXPECT_EQ(scroll.verticalScrollBar()->value(), 0);
  EXPECT_EQ(clicks, 1);

  // This point lies outside the button, which covers 10 to 110 across and 10 to 50 down. Dragging
  // up from 150 to 100 scrolls by the same 50 pixels.
  QTest::mousePress(content, Qt::LeftButton, {}, QPoint(150, 150));
  QTest::mouseMove(content, QPoint(150, 100));
  QTest::mouseRelease(content, Qt::LeftButton, {}, QPoint(150, 100));
  EXPECT_EQ(scroll.verticalScrollBar()->value(), 50);
}

// The smallest source that gives the table a cell to adjust; it relies on the test having
// registered a cell under this same identifier.
struct OneRow : platform::ui::TableViewDataSource {
  int numberOfRowsInSection(platform::ui::TableView *, int) override { return 1; }
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     IndexPath) override {
    return table->dequeueReusableCell("QMTKTableViewCell");
  }
};

TEST(ZQTableCategory, EmptyRowsLoseTheirSeparatorsAndInsetsGoToZero) {
  platform::ui::TableView table;
  OneRow rows;
  table.registerCell("QMTKTableViewCell",
                     [] { return new QMTKTableViewCell("QMTKTableViewCell"); });
  table.setDataSource(&rows);
  table.resize(390, 400);
  // Checked first, so that the later false is known to come from the helper.
  EXPECT_TRUE(table.drawsEmptyRowSeparators());
  ZQTableCategory::setExtraCellLineHidden(&table);
  EXPECT_FALSE(table.drawsEmptyRowSeparators());
  ASSERT_NE(table.tableHeaderView(), nullptr);
  EXPECT_EQ(table.tableHeaderView()->height(), 0);
  ZQTableCategory::initSeparatorInset(&table);
  EXPECT_EQ(table.separatorInset(), QMargins());
  // Loads the row, so that the cell can be fetched and adjusted on its own.
  table.reloadData();
  platform::ui::TableViewCell *cell = table.cellForRowAtIndexPath({0, 0});
  ASSERT_NE(cell, nullptr);
  // Margins other than zero are set first; otherwise the last check could pass without the helper
  // doing anything.
  cell->setLayoutMargins(QMargins(8, 8, 8, 8));
  ZQTableCategory::initSeparatorInset(cell);
  EXPECT_EQ(cell->separatorInset(), QMargins());
  EXPECT_EQ(cell->layoutMargins(), QMargins());
}

}  // namespace
