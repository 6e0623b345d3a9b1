// The pager's strip of pages against a host of its own: only the visible
// page has a cell, filled by the host and reused as the strip moves; a
// drag or key settles on the nearest page in range, and nothing settles
// without pages.
#include "app/alarm/screens/zq_alarm_picture_detail_pages_panel.h"

#include <gtest/gtest.h>

#include <QScrollBar>

#include "app/alarm/screens/zq_picture_collection_view_cell.h"

namespace zq_alarm_picture_detail_pages_panel_test {

struct FakeHost : ZQAlarmPictureDetailPagesPanel::Host {
  QWidget *parent = nullptr;
  int64_t pages = 4, current = 0;
  std::vector<int64_t> filled, settled;
  QWidget *panelParent() override { return parent; }
  int64_t numberOfPages() override { return pages; }
  int64_t currentIndex() override { return current; }
  void fillCell(ZQPictureCollectionViewCell *, int64_t row) override { filled.push_back(row); }
  void pageSettled(int64_t page) override {
    settled.push_back(page);
    current = page;
  }
};

struct Strip {
  QWidget screen;
  FakeHost *host = nullptr;
  std::unique_ptr<ZQAlarmPictureDetailPagesPanel> panel;
  Strip() {
    screen.resize(375, 812);
    auto owned = std::make_unique<FakeHost>();
    host = owned.get();
    host->parent = &screen;
    panel = std::make_unique<ZQAlarmPictureDetailPagesPanel>(std::move(owned));
    panel->build();
    // Shown, as the screen is: a hidden strip scrolls nowhere.
    screen.show();
  }
};

TEST(AlarmPictureDetailPagesPanel, OnlyTheVisiblePageHasACellAndADragSettlesOnTheNearestPage) {
  Strip s;
  s.host->current = 2;
  s.panel->reloadData();
  EXPECT_EQ(s.panel->collectionView->geometry(), s.screen.rect());
  ASSERT_FALSE(s.host->filled.empty());
  for (int64_t row : s.host->filled) EXPECT_EQ(row, 2);
  ZQPictureCollectionViewCell *cell = s.panel->visibleCell(2);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->geometry(), QRect(2 * 375, 0, 375, 812));
  EXPECT_EQ(s.panel->visibleCell(1), nullptr);

  // A drag past half a page goes on; one short of it comes back; the
  // strip's end holds.
  struct Case {
    double targetX;
    int64_t page;
  } cases[] = {{2 * 375 + 200, 3}, {3 * 375 - 150, 3}, {375 + 100, 1}, {9 * 375, 3}, {-500, 0}};
  for (const Case &c : cases) {
    s.host->settled.clear();
    s.panel->scrollViewWillEndDragging(c.targetX);
    ASSERT_EQ(s.host->settled, std::vector<int64_t>{c.page}) << c.targetX;
    EXPECT_EQ(s.panel->collectionView->horizontalScrollBar()->value(), c.page * 375) << c.targetX;
    ASSERT_NE(s.panel->visibleCell(c.page), nullptr) << c.targetX;
  }
  // The page left behind gave its cell back: it is the one showing now.
  EXPECT_EQ(s.panel->visibleCell(0), cell);

  s.host->filled.clear();
  s.panel->reloadRow(0);
  s.panel->reloadRow(3);  // not visible: nothing
  s.panel->reloadRowsBut(0);
  EXPECT_EQ(s.host->filled, std::vector<int64_t>{0});
}

TEST(AlarmPictureDetailPagesPanel, WithoutPagesNothingSettlesAndNoCellIsMade) {
  Strip s;
  s.host->pages = 0;
  s.panel->reloadData();
  s.panel->scrollToPage(1);
  EXPECT_TRUE(s.host->settled.empty());
  EXPECT_TRUE(s.host->filled.empty());
  EXPECT_EQ(s.panel->visibleCell(0), nullptr);
  s.panel->setPagingEnabled(false);
  EXPECT_FALSE(s.panel->isPagingEnabled());
}

}  // namespace zq_alarm_picture_detail_pages_panel_test
