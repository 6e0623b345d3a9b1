#include "app/kit/screens/zq_base_select_view_controller.h"

#include <gtest/gtest.h>

#include <QTest>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "platform/foundation/logger.h"

using platform::ui::IndexPath;
using platform::ui::Orientation;

namespace {

// `nav` must be set before a row can be picked, because the callback reads the stack through it
// without a check.
struct Chooser : ZQBaseSelectViewDelegate {
  std::vector<long> rows;
  std::vector<int> stackSizes;  // when told
  ZQBaseNavigationController *nav = nullptr;
  void didSelectRow(long row) override {
    rows.push_back(row);
    stackSizes.push_back(static_cast<int>(nav->viewControllers().size()));
  }
};

// The list screen pushed over a plain screen.
struct Pushed {
  ZQBaseNavigationController nav;
  ZQBaseSelectViewController *select = new ZQBaseSelectViewController;
  Chooser chooser;
  Pushed(QStringList texts, int selected, QSize size = platform::ui::kDefaultWindowSize) {
    chooser.nav = &nav;
    nav.resize(size);
    // The plain screen at the bottom gives the pick something to pop back to.
    nav.pushViewController(new ZQBaseViewController, false);
    // The fields are filled before the push: the chosen row is checked while the screen sets
    // itself up, and the tests read the result right after this constructor.
    select->navigationTitle = "抓拍张数";
    select->stringList = std::move(texts);
    select->selectedIndex = selected;
    select->delegate = &chooser;
    nav.show();
    nav.pushViewController(select, true);
  }
  // A null cell passes through the cast as null, so callers can test the result before using it.
  UISelectedTableViewCell *cell(int row) {
    return static_cast<UISelectedTableViewCell *>(
        select->tableView->cellForRowAtIndexPath({0, row}));
  }
};

// Counts the log lines that hold `text` while it lives.
struct LogCount {
  // The sink is global to the logger, so one counter at a time: a second one would take over the
  // lines, and the end of either removes the sink altogether. A line holding the text twice counts
  // once.
  std::string text;
  int count = 0;
  explicit LogCount(std::string t) : text(std::move(t)) {
    platform::Logger::setSink([this](platform::LogLevel, const std::string &line) {
      if (line.find(text) != std::string::npos) ++count;
    });
  }
  ~LogCount() { platform::Logger::setSink(nullptr); }
};

}  // namespace

TEST_F(BaseScreensTest, SelectScreenTicksTheGivenRowOrRowZeroWhenOutOfRange) {
  struct Case {
    int selected;
    int ticked;
    int logged;
  };
  // Three texts make 0 to 2 valid. -1 and 3 lie just outside on either side: both fall back to row
  // 0 with one log line, while a plain 0 ticks the same row and logs nothing.
  const Case cases[] = {{1, 1, 0}, {2, 2, 0}, {-1, 0, 1}, {3, 0, 1}, {0, 0, 0}};
  for (const auto &c : cases) {
    LogCount log("Select subscript to cross border");
    Pushed p({"1张", "3张", "5张"}, c.selected);
    EXPECT_EQ(log.count, c.logged) << c.selected;
    // The field itself is corrected, not just the tick drawn from it.
    EXPECT_EQ(p.select->selectedIndex, c.ticked) << c.selected;
    EXPECT_EQ(p.select->navigationTitleLabel->text(), "抓拍张数");
    ASSERT_EQ(p.select->tableView->numberOfRowsInSection(0), 3);
    for (int row = 0; row < 3; ++row) {
      ASSERT_NE(p.cell(row), nullptr);
      EXPECT_EQ(p.cell(row)->titleLable()->text(), p.select->stringList[row]);
      EXPECT_EQ(p.cell(row)->showButton()->isChecked(), row == c.ticked)
          << "selected " << c.selected << " row " << row;
    }
  }
}

// With no texts even row 0 is out of range, so the default index is logged once too.
TEST_F(BaseScreensTest, SelectScreenWithAnEmptyListLogsAndShowsNoRows) {
  LogCount log("Select subscript to cross border");
  Pushed p({}, 0);
  EXPECT_EQ(log.count, 1);
  EXPECT_EQ(p.select->tableView->numberOfRowsInSection(0), 0);
  EXPECT_TRUE(p.select->tableView->visibleCells().empty());
}

TEST_F(BaseScreensTest, SelectScreenReportsTheTapThenPops) {
  struct Case {
    const char *how;
    int row;
  };
  // A tap on the row and a tap on its button must end in the same report. Row 1 is the one already
  // ticked, and picking it again still reports and pops.
  const Case cases[] = {{"row", 1}, {"row", 2}, {"button", 0}, {"button", 1}};
  for (const auto &c : cases) {
    // Built anew for each case, since the pick takes the screen off the stack.
    Pushed p({"1张", "3张", "5张"}, 1);
    UISelectedTableViewCell *cell = p.cell(c.row);
    ASSERT_NE(cell, nullptr);
    if (std::string(c.how) == "row") {
      QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(20, cell->height() / 2));
    } else {
      QTest::mouseClick(cell->showButton(), Qt::LeftButton);
    }
    EXPECT_EQ(p.chooser.rows, std::vector<long>{c.row}) << c.how << " " << c.row;
    EXPECT_EQ(p.chooser.stackSizes, std::vector<int>{2}) << "told before the pop";
    EXPECT_EQ(p.nav.viewControllers().size(), 1) << c.how << " " << c.row;
  }
}

// By keyboard: the first arrow moves off the ticked row (down to the next,
// up to the one before), Enter picks the row the keyboard is on, or the
// ticked one before any arrow.
TEST_F(BaseScreensTest, SelectScreenTheFirstArrowMovesOffTheTickedRow) {
  struct Case {
    std::vector<int> keys;
    long picked;
  };
  // From ticked row 1 of three: Down goes to 2, Up to 0, and a second Down stays on 2 because it
  // is the last row. Return and the keypad's Enter both pick.
  const Case cases[] = {{{Qt::Key_Down, Qt::Key_Return}, 2},
                        {{Qt::Key_Up, Qt::Key_Return}, 0},
                        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter}, 2},
                        {{Qt::Key_Return}, 1}};
  for (const Case &c : cases) {
    Pushed p({"1张", "3张", "5张"}, 1);
    for (int key : c.keys) QTest::keyClick(p.select->tableView, static_cast<Qt::Key>(key));
    EXPECT_EQ(p.chooser.rows, std::vector<long>{c.picked}) << c.keys.size() << " keys";
    EXPECT_EQ(p.nav.viewControllers().size(), 1);
  }
}

TEST_F(BaseScreensTest, SelectScreenBackButtonReportsNothing) {
  Pushed p({"1张", "3张"}, 0);
  QTest::mouseClick(p.select->navigationBar()->backButton, Qt::LeftButton);
  EXPECT_TRUE(p.chooser.rows.empty());
  EXPECT_EQ(p.nav.viewControllers().size(), 1);
}

TEST_F(BaseScreensTest, SelectScreenBarFollowsRotationOnANotchedScreen) {
  struct Step {
    QSize mode;
    Orientation orientation;
    QSize window;
    int height;
    int inset;
  };
  // The steps run on one screen and their order matters: the Unknown step expects the 64 and 44
  // left by the landscape step before it. The 1125 x 2436 screen gets a bar of 88 upright, and 64
  // with side insets of 44 when turned; the 750 x 1334 one keeps 64 and 0 both ways.
  const Step steps[] = {
      {{1125, 2436}, Orientation::Portrait, {390, 844}, 88, 0},
      {{1125, 2436}, Orientation::LandscapeRight, {844, 390}, 64, 44},
      {{1125, 2436}, Orientation::PortraitUpsideDown, {390, 844}, 88, 0},
      {{1125, 2436}, Orientation::LandscapeLeft, {844, 390}, 64, 44},
      {{1125, 2436}, Orientation::Unknown, {800, 400}, 64, 44},  // kept
      {{750, 1334}, Orientation::Portrait, {390, 844}, 64, 0},
      {{750, 1334}, Orientation::LandscapeRight, {844, 390}, 64, 0},
  };
  platform::ui::ScreenMetrics::setModePixelSize(QSize(1125, 2436));
  platform::ui::ScreenMetrics::setStatusBarOrientation(Orientation::Portrait);
  Pushed p({"1张", "3张"}, 0);
  for (const auto &s : steps) {
    platform::ui::ScreenMetrics::setModePixelSize(s.mode);
    platform::ui::ScreenMetrics::setStatusBarOrientation(s.orientation);
    // The resize comes after the new mode and orientation, so the layout it causes reads them. No
    // step repeats the window size of the step before, as Qt sends no resize event for an
    // unchanged size.
    p.nav.resize(s.window);
    const auto *select = p.select;
    const std::string name = std::to_string(s.mode.width()) + " orientation " +
                             std::to_string(static_cast<int>(s.orientation));
    EXPECT_EQ(select->navigtionHightConstraint, s.height) << name;
    EXPECT_EQ(select->leftBarBtnLeftConstrait, s.inset) << name;
    EXPECT_EQ(select->rightSpace, s.inset) << name;
    // The bar spans the full width even in landscape; the inset moves its content, not the bar.
    EXPECT_EQ(select->navigationBar()->geometry(), QRect(0, 0, s.window.width(), s.height)) << name;
    EXPECT_EQ(select->navigationBar()->backButton->x(), s.inset) << name;
    EXPECT_EQ(select->tableView->geometry().top(), s.height) << name;
  }
}
