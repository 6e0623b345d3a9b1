// The grid's still picture read back offscreen: set on a pane of one size,
// it keeps the picture's shape, centred, when the pane takes another (four
// panes to one and back, a tall picture beside a wide one).
#include "app/panes/screens/zq_live_pane_grid.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <cmath>
#include <memory>

#include "app/kit/screens/zq_kit_style.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"

namespace zq_live_pane_grid_test {

struct StillCase {
  const char *what;
  QSize picture;
  QSize before, after;  // the pane's size when the still is set, then
};

class PaneGridStill : public ::testing::TestWithParam<StillCase> {};

TEST_P(PaneGridStill, KeepsThePicturesShapeWhenThePaneChangesSize) {
  const StillCase c = GetParam();
  QSize paneSize = c.before;
  auto grid = std::make_unique<ZQLivePaneGrid>();
  grid->resize(1000, 1000);
  grid->numberOfItems = [] { return int64_t{1}; };
  grid->columnsAndRows = [] { return QSize(1, 1); };
  grid->sizeForItem = [&](int64_t) { return paneSize; };
  grid->show();
  grid->reloadData();
  ZQLiveCollectionViewCell *cell = grid->cellForItem(0);
  ASSERT_TRUE(cell);
  // The error cover as when the stream failed: a hidden one is laid out
  // when it shows.
  cell->coverView3->show();
  const ZQLivePaneGrid::CellPictures pictures = ZQLivePaneGrid::cellPictures(cell);
  for (QLabel *image : {pictures.startLiveImage, pictures.errorLiveImageView})
    ZQLivePaneGrid::setStillPicture(image, c.picture, false, false);

  for (QSize size : {c.before, c.after, c.before}) {
    paneSize = size;
    grid->reloadData();
    ASSERT_EQ(cell->size(), size);
    for (QLabel *image : {pictures.startLiveImage, pictures.errorLiveImageView}) {
      const QWidget *cover = image->parentWidget();
      const QRect placed = image->geometry();
      SCOPED_TRACE(std::string(c.what) + ", pane " + std::to_string(size.width()) + "x" +
                   std::to_string(size.height()) + ", " + image->objectName().toStdString());
      // The picture's shape within a pixel of rounding, its bars even.
      const double aspect = double(c.picture.width()) / c.picture.height();
      EXPECT_NEAR(placed.width() / aspect, placed.height(), 1.5);
      EXPECT_LE(std::abs(placed.left() - (cover->width() - 1 - placed.right())), 1);
      EXPECT_LE(std::abs(placed.top() - (cover->height() - 1 - placed.bottom())), 1);
      // It fills the pane one way.
      EXPECT_TRUE(std::abs(placed.width() - cover->width()) <= 1 ||
                  std::abs(placed.height() - cover->height()) <= 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PaneGridStill,
    ::testing::Values(StillCase{"wide, four panes to one", {1280, 720}, {195, 130}, {390, 260}},
                      StillCase{"wide, wider pane", {1280, 720}, {195, 156}, {683, 300}},
                      StillCase{"tall, four panes to one", {720, 1280}, {195, 156}, {390, 312}}));

// A still under a cover's words is shaded: a white picture reads back
// dark wherever the cover's words are not, and a cover without a still
// keeps its ground.
TEST(PaneGridStill, AStillUnderACoverIsShadedAndNoStillLeavesTheGround) {
  auto grid = std::make_unique<ZQLivePaneGrid>();
  grid->resize(400, 300);
  grid->numberOfItems = [] { return int64_t{1}; };
  grid->columnsAndRows = [] { return QSize(1, 1); };
  grid->sizeForItem = [](int64_t) { return QSize(400, 300); };
  grid->show();
  grid->reloadData();
  ZQLiveCollectionViewCell *cell = grid->cellForItem(0);
  ASSERT_TRUE(cell);
  const ZQLivePaneGrid::CellPictures pictures = ZQLivePaneGrid::cellPictures(cell);
  for (QWidget *cover : {cell->coverView, cell->coverView3}) {
    cell->coverView->setVisible(cover == cell->coverView);
    cell->coverView3->setVisible(cover == cell->coverView3);
    QLabel *still =
        cover == cell->coverView ? pictures.startLiveImage : pictures.errorLiveImageView;
    SCOPED_TRACE(still->objectName().toStdString());
    still->clear();
    const QRgb ground = cover->grab().toImage().pixel(10, 10);
    QImage white(160, 90, QImage::Format_RGB32);
    white.fill(Qt::white);
    still->setPixmap(QPixmap::fromImage(white));
    ZQLivePaneGrid::setStillPicture(still, white.size(), false, false);
    const QImage shown = cover->grab().toImage();
    const QPoint inside = still->geometry().topLeft() + QPoint(4, 4);
    EXPECT_LT(qGray(shown.pixel(inside)), 100) << "the still is drawn as it came";
    EXPECT_GT(qGray(shown.pixel(inside)), 20) << "the still is not drawn at all";
    still->clear();
    EXPECT_EQ(cover->grab().toImage().pixel(10, 10), ground);
  }
}

// The kit's "paneGrid" role gives the grid, the grey between its panes, the
// sheet the live and playback screens wrote for it, and draws it the same.
TEST(PaneGridRole, GivesTheGridTheSheetTheScreensWrote) {
  const char *const sheet = "ZQLivePaneGrid { background: #94989d; border: none; }";
  const auto drawn = [](ZQLivePaneGrid &grid) {
    grid.resize(200, 200);
    grid.numberOfItems = [] { return int64_t{4}; };
    grid.columnsAndRows = [] { return QSize(2, 2); };
    grid.sizeForItem = [](int64_t) { return QSize(90, 90); };
    grid.reloadData();
    grid.ensurePolished();
    return grid.grab().toImage();
  };
  ZQLivePaneGrid inlineSheet, role;
  inlineSheet.setStyleSheet(sheet);
  zqSetRole(&role, "paneGrid");
  EXPECT_EQ(role.styleSheet(), sheet);
  EXPECT_EQ(drawn(role), drawn(inlineSheet));
}

// Tool columns over the panes' bottom corners, one at the left, one at the
// right: the titles under them start right of the left one and end left of
// the right one, and go back when a column hides.
TEST(PaneGridTitles, KeepClearOfTheToolColumnsAtEitherEnd) {
  QWidget screen;
  screen.resize(400, 200);
  auto *grid = new ZQLivePaneGrid(&screen);
  grid->setGeometry(0, 0, 400, 200);
  grid->numberOfItems = [] { return int64_t{2}; };
  grid->columnsAndRows = [] { return QSize(2, 1); };
  grid->sizeForItem = [](int64_t) { return QSize(200, 200); };
  auto *left = new QWidget(&screen), *right = new QWidget(&screen);
  left->setGeometry(10, 100, 40, 100);
  right->setGeometry(350, 100, 40, 100);
  screen.show();
  grid->reloadData();
  grid->keepTitlesClearOf(left);
  grid->keepTitlesClearOf(right);
  ZQLiveCollectionViewCell *first = grid->cellForItem(0), *second = grid->cellForItem(1);
  ASSERT_TRUE(first && second);
  const QRect a(first->mapTo(&screen, QPoint()), first->size());
  const QRect b(second->mapTo(&screen, QPoint()), second->size());
  EXPECT_EQ(first->titleLeft(), 50 - a.left() + 6);
  EXPECT_EQ(first->titleRight(), 6);
  EXPECT_EQ(second->titleLeft(), 6);
  EXPECT_EQ(second->titleRight(), b.right() + 1 - 350 + 6);
  EXPECT_EQ(second->infoLabel->geometry().right() + 1, 350 - b.left() - 6);
  right->hide();
  EXPECT_EQ(second->titleRight(), 6);
  EXPECT_EQ(first->titleLeft(), 50 - a.left() + 6);
}

}  // namespace zq_live_pane_grid_test
