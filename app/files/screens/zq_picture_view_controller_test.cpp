// The picture viewer: the page and count of the opening picture, paging
// with the titles following, one picture held still, zoom by double tap,
// the bars' taps and the landscape bar's 3 s on the test clock, and the
// deletions through the files manager.
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>

#include "app/files/screens/zq_files_manager_layout.h"
#include "app/files/screens/zq_files_manager_test_support.h"
#include "app/foundation/zq_photo_album.h"

namespace {

using namespace fm_test;

// Puts a real viewer on top of the files manager screen, so that paging, titles and deletions run
// through the same stack and picture list the screens use. The picture list runs newest first, so
// index 0 is the latest time given to put().
class PictureViewerTest : public FilesScreenTest {
 protected:
  // Call put() for the pictures first: the viewer takes its list from the files screen as it
  // stands here, and at() throws when `index` is past its end. The fixture's `viewer` is set as
  // well as returned.
  ZQPictureViewController *openViewer(size_t index, QSize size = QSize(375, 667)) {
    open(size);
    viewer = new ZQPictureViewController;
    viewer->fileList = screen->fileByPictureArray;
    viewer->fileBean = viewer->fileList.at(index);
    nav->pushViewController(viewer, false);
    viewer->loadViewIfNeeded();
    viewer->resize(size);
    // Lets the resize be laid out before a test reads scroll positions or visibility; the expected
    // offsets are multiples of the 375 px page width.
    QApplication::processEvents();
    return viewer;
  }
  QString count() const { return viewer->bars->numberOfPicture->text(); }
  ZQPictureViewController *viewer = nullptr;
};

TEST_F(PictureViewerTest, OpensOnThePictureAndPagesWithTheTitles) {
  put(localTime(2024, 4, 15, 9, 5), false);
  put(localTime(2024, 4, 14, 21, 7), false);
  put(localTime(2024, 4, 13, 8, 0), false);
  // Index 1 of the three is the picture of 14 April at 21:07, hence "2/3" and the titles below.
  openViewer(1);
  EXPECT_EQ(viewer->currentIndex, 1);
  EXPECT_EQ(count(), QString("2/3"));
  EXPECT_EQ(viewer->navigationTitleLabel->text(), QString("2024/04/14"));
  EXPECT_EQ(viewer->bars->dayTimeLabel->text(), QString("21:07"));
  EXPECT_EQ(viewer->bars->landTitle->text(), QString("2024/04/14 21:07"));
  // Page k starts at k × 375, so the pager has to open already scrolled to 375, not at the first
  // page with only its titles moved on.
  EXPECT_EQ(viewer->pageList->horizontalScrollBar()->value(), 375);
  // Between pages the index stays; on a page boundary it moves.
  viewer->pageList->horizontalScrollBar()->setValue(375 + 120);
  // The bar stands at 495, between the page starts 375 and 750, so no new page is shown yet and
  // the count must not run ahead of the picture.
  EXPECT_EQ(viewer->currentIndex, 1);
  viewer->scrollToPage(2);
  EXPECT_EQ(viewer->currentIndex, 2);
  EXPECT_EQ(count(), QString("3/3"));
  EXPECT_EQ(viewer->navigationTitleLabel->text(), QString("2024/04/13"));
  EXPECT_TRUE(viewer->pages()[2]->hasPicture());
  // A 1920 × 1080 picture on a 375 px wide page is scaled by 375 / 1920, which makes it about
  // 210.94 high.
  const QRectF f = viewer->pages()[2]->pictureFrame();
  EXPECT_DOUBLE_EQ(f.width(), 375);
  EXPECT_NEAR(f.height(), 375 * 1080.0 / 1920, 0.01);
}

// The keys and drags of a desktop turn whole pages: the pager never rests
// between two pictures, and stops at either end.
TEST_F(PictureViewerTest, ArrowKeysAndDragsTurnWholePages) {
  put(localTime(2024, 4, 15, 9, 5), false);
  put(localTime(2024, 4, 14, 21, 7), false);
  put(localTime(2024, 4, 13, 8, 0), false);
  openViewer(1);
  QScrollBar *bar = viewer->pageList->horizontalScrollBar();
  // The walk starts at page 1. The second Left at page 0 and the last Right at page 2 must change
  // nothing, so those indexes repeat.
  struct Step {
    int key;
    int32_t index;
  } steps[] = {{Qt::Key_Left, 0},
               {Qt::Key_Left, 0},
               {Qt::Key_Right, 1},
               {Qt::Key_Right, 2},
               {Qt::Key_Right, 2}};
  for (const Step &step : steps) {
    QTest::keyClick(viewer->pageList, static_cast<Qt::Key>(step.key));
    EXPECT_EQ(viewer->currentIndex, step.index);
    // The offset is checked along with the index, since the index alone would not show a pager
    // resting between two pages.
    EXPECT_EQ(bar->value(), 375 * step.index);
    EXPECT_EQ(count(), QString("%1/3").arg(step.index + 1));
  }
  // A drag to the right brings the previous picture, to the left the next.
  QWidget *viewport = viewer->pageList->viewport();
  // The keys left the pager on page 2. The test sends just a press and a release 200 px apart,
  // with no moves between, so these two positions alone must be enough to turn one page back.
  QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, 300));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(300, 300));
  EXPECT_EQ(viewer->currentIndex, 1);
  EXPECT_EQ(bar->value(), 375);
  QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(300, 300));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(100, 300));
  EXPECT_EQ(viewer->currentIndex, 2);
}

TEST_F(PictureViewerTest, OnePictureCannotBeDraggedAway) {
  put(localTime(2024, 4, 15, 9, 5), false);
  openViewer(0);
  EXPECT_EQ(count(), QString("1/1"));
  // A scroll range of 0 leaves a drag nowhere to go; it holds while the single page is exactly as
  // wide as the viewport.
  EXPECT_EQ(viewer->pageList->horizontalScrollBar()->maximum(), 0);
}

TEST_F(PictureViewerTest, DoubleTapZoomsToFiveAndBackBringingTheBars) {
  put(localTime(2024, 4, 15, 9, 5), false);
  openViewer(0);
  ZQPictureTableViewCell *page = viewer->pages()[0];
  // Hides the bars first, so that finding them visible at the end proves that zooming back brought
  // them.
  page->singleTap();
  EXPECT_FALSE(viewer->bars->bottomView->isVisible());
  EXPECT_FALSE(viewer->bars->baseNavigationItem->isVisible());
  page->doubleTap(QPointF(200, 330));
  EXPECT_EQ(page->zoomScale(), ZQPictureTableViewCell::kMaximumZoomScale);
  // The zoom centres on the tapped point rather than on the middle of the page, which would be
  // 187.5.
  EXPECT_NEAR(page->zoomCenter().x(), 200, 0.01);
  // Zoomed in, a double tap anywhere returns to scale 1; the point no longer matters.
  page->doubleTap(QPointF(10, 10));
  EXPECT_EQ(page->zoomScale(), 1.0);
  EXPECT_TRUE(viewer->bars->bottomView->isVisible());
  EXPECT_TRUE(viewer->bars->baseNavigationItem->isVisible());
}

TEST_F(PictureViewerTest, ATapCountsOnceNoSecondTapFollows) {
  put(localTime(2024, 4, 15, 9, 5), false);
  openViewer(0);
  QWidget *viewport = viewer->pageList->viewport();
  // A click can't be acted on at once, because it may be the first half of a double tap. The bars
  // stay until the test clock is moved on, and only then does the single tap hide them.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(100, 300));
  EXPECT_TRUE(viewer->bars->bottomView->isVisible()) << "not before the double-click time";
  platform::mainQueue()->advanceClock(*clock_, 1.0);
  EXPECT_FALSE(viewer->bars->bottomView->isVisible());
  // A double tap: the first tap's single tap never comes.
  ZQPictureTableViewCell *page = viewer->pages()[0];
  QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(100, 300));
  // The second press is built by hand as a double-click event and sent straight to the page.
  // sendEvent() delivers it before returning, so the event can live on the stack.
  QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(100, 300), QPointF(100, 300),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(page, &twice);
  platform::mainQueue()->advanceClock(*clock_, 1.0);
  EXPECT_EQ(page->zoomScale(), ZQPictureTableViewCell::kMaximumZoomScale);
  // The bars were already hidden when the double tap began, so this shows that neither a late
  // single tap nor the zoom in brought them back.
  EXPECT_FALSE(viewer->bars->bottomView->isVisible());
}

TEST_F(PictureViewerTest, TheLandscapeBarHidesAfterThreeSecondsAndATapBringsItBack) {
  put(localTime(2024, 4, 15, 9, 5), false);
  // The orientation is set before the viewer is opened, so that it loads its view already turned;
  // the size passed next is turned to match.
  platform::ui::ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::LandscapeRight);
  openViewer(0, QSize(667, 375));
  EXPECT_TRUE(viewer->isLandSreen);
  EXPECT_TRUE(viewer->bars->LandNaviitem->isVisible());
  EXPECT_FALSE(viewer->bars->bottomView->isVisible());
  EXPECT_FALSE(viewer->bars->numberOfPicture->isVisible());
  // 2.9 s and then 0.2 s more fall on either side of the 3 s limit: still shown at 2.9, gone by
  // 3.1.
  platform::mainQueue()->advanceClock(*clock_, 2.9);
  EXPECT_TRUE(viewer->bars->LandNaviitem->isVisible());
  platform::mainQueue()->advanceClock(*clock_, 0.2);
  EXPECT_FALSE(viewer->bars->LandNaviitem->isVisible());
  viewer->bars->singleTapCell();
  EXPECT_TRUE(viewer->bars->LandNaviitem->isVisible());
  EXPECT_TRUE(viewer->bars->hideTimerRunning());
  // A second tap leaves it up, its 3 s started again.
  viewer->bars->singleTapCell();
  EXPECT_TRUE(viewer->bars->LandNaviitem->isVisible());
  platform::mainQueue()->advanceClock(*clock_, 3.1);
  EXPECT_FALSE(viewer->bars->LandNaviitem->isVisible());
  EXPECT_FALSE(viewer->bars->hideTimerRunning());
}

TEST_F(PictureViewerTest, DeletingTheLastShowsTheNewLastAndTheOnlyOneCloses) {
  put(localTime(2024, 4, 15, 9, 5), false);
  put(localTime(2024, 4, 15, 9, 0), false);
  put(localTime(2024, 4, 15, 8, 0), false);
  // The list is 09:05, 09:00, 08:00, and the viewer opens on 08:00. Deleting it leaves no index 2,
  // so the index falls back to 1, which is 09:00.
  openViewer(2);
  viewer->fileActions->onDeleteButtonClick();
  // Answer 0 is cancel and 1 confirms. The alert is asked for again before each answer, as a
  // button press would do.
  viewer->fileActions->answerDeleteAlert(0);
  EXPECT_EQ(viewer->fileList.size(), 3u) << "cancel keeps it";
  viewer->fileActions->onDeleteButtonClick();
  viewer->fileActions->answerDeleteAlert(1);
  EXPECT_EQ(viewer->currentIndex, 1);
  EXPECT_EQ(count(), QString("2/2"));
  EXPECT_EQ(viewer->bars->dayTimeLabel->text(), QString("09:00"));
  // The middle one: the next one shows.
  viewer->scrollToPage(0);
  // Page 0 now shows 09:05. Once it is deleted, 09:00 moves down into index 0, so the index stays
  // while the picture and its titles change.
  viewer->fileActions->onDeleteButtonClick();
  viewer->fileActions->answerDeleteAlert(1);
  EXPECT_EQ(count(), QString("1/1"));
  EXPECT_EQ(viewer->bars->dayTimeLabel->text(), QString("09:00"));
  viewer->fileActions->onDeleteButtonClick();
  viewer->fileActions->answerDeleteAlert(1);
  // With no picture left there is no page to show, so the viewer leaves the stack and the files
  // screen shows its empty label.
  EXPECT_EQ(nav->topViewController(), screen) << "the viewer closes";
  EXPECT_FALSE(screen->noContentLabel()->isHidden());
}

TEST_F(PictureViewerTest, ExportAsksThenSavesThroughTheFilesManager) {
  const std::string name = put(localTime(2024, 4, 15, 9, 5), false);
  openViewer(0);
  viewer->fileActions->onExportButtonClick();
  // Stops the test here if no question was asked, as there would be nothing to answer.
  ASSERT_TRUE(viewer->fileActions->exportAlert);
  viewer->fileActions->answerExportAlert(1);
  EXPECT_EQ(saved, std::vector<std::string>{name});
  EXPECT_EQ(toasts().back(), ZQPhotoAlbum::exportedMessage(true, false));
}

// Needs no fixture: these are plain calculations, run without a screen or a clock.
TEST(PictureViewerLayout, FittingAndBars) {
  // Wide pictures fill the width; tall ones the height; an HNVR portrait
  // picture is twice as wide first.
  EXPECT_EQ(zqFitPicture(1920, 1080, 375, 667, false), std::make_pair(375.0, 210.9375));
  // Tall: the height first, then the width when that is too wide.
  EXPECT_EQ(zqFitPicture(1080, 2400, 375, 667, false).second, 667.0);
  // At a height of 667 this one would be 375.19 wide, just over 375, so the width is set to 375
  // and the height drops to about 666.67.
  EXPECT_NEAR(zqFitPicture(1080, 1920, 375, 667, false).second, 375 * 1920.0 / 1080, 1e-9);
  // 720 × 1280 counts as 1440 × 1280, now wider than tall, so it fills the width and is about
  // 333.33 high.
  const auto hnvr = zqFitPicture(720, 1280, 375, 667, true);
  EXPECT_DOUBLE_EQ(hnvr.first, 375);
  EXPECT_DOUBLE_EQ(hnvr.second, 375 * 1280.0 / 1440);
  const auto notched = zqPictureViewerLayout(ZQFilesScreenKind::Notched, true);
  EXPECT_EQ(notched.topBarHeight, 88);
  EXPECT_EQ(notched.toolBarHeight, 83);
  EXPECT_EQ(notched.leftInset, 44);
  EXPECT_EQ(notched.rightInset, 44);
  const auto plain = zqPictureViewerLayout(ZQFilesScreenKind::Plain, false);
  EXPECT_EQ(plain.toolBarHeight, 49);
  EXPECT_EQ(plain.rightInset, 5);
}

}  // namespace
