// The files manager on screen: days newest first with ties in scan order and
// "today" counted from 04:00, the filters and their counts, select all per
// filter, the album export leaving the failures picked, deletion dropping
// an emptied day, the viewer's deletion seen by select all, thumbnails made
// once and reused, "shareFile", and the geometry per screen class.
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>

#include "app/files/screens/zq_files_manager_layout.h"
#include "app/files/screens/zq_files_manager_test_support.h"
#include "app/file_cells/screens/zq_file_manger_collection_view_cell.h"
#include "app/files/zq_thumbnail_loader.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_photo_album.h"
#include "app/kit/screens/zq_storyboard.h"
#include "platform/foundation/notification_center.h"

namespace {

using namespace fm_test;

// The clock stands at noon on 15 April, so that day is "today" and the March file forms an older
// section.
TEST_F(FilesScreenTest, DaysNewestFirstTiesInScanOrderAndTodayOnTheLaterDay) {
  put(localTime(2024, 3, 15, 9, 0), false);
  // One creation time for a snapshot and a recording; only the millis in their names differ, so
  // sorting by time alone cannot separate them.
  const double tie = localTime(2024, 4, 15, 8, 30);
  put(tie, false, 1);
  put(tie, true, 2);
  put(localTime(2024, 4, 15, 11, 0), true);
  open();
  EXPECT_EQ(backgroundTasks, 1) << "the model is made off the main queue";
  EXPECT_EQ(days(), (std::vector<std::string>{"2024/04/15", "2024/03/15"}));
  EXPECT_EQ(todays(), (std::vector<bool>{true, false}));
  EXPECT_EQ(screen->grid->headers()[0]->todayLabel->text(), localizedText("今天"));
  const auto &first = screen->fileByTimeArray[0].list;
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0]->creationTimestamp, localTime(2024, 4, 15, 11, 0));
  // The two files of one second keep the order the scan met them in.
  std::vector<std::string> tied;
  // The expected order comes from the logged lookups, because the order in which the scan meets
  // the files need not be the order of the put() calls.
  for (const std::string &p : scanned)
    if (times_[p] == tie) tied.push_back(p);
  ASSERT_EQ(tied.size(), 2u);
  EXPECT_EQ(first[1]->path, tied[0]);
  EXPECT_EQ(first[2]->path, tied[1]);
  EXPECT_EQ(screen->grid->sectionCells()[0].size(), 3u);
  EXPECT_EQ(screen->grid->pictureNumLabel->text(), QString("2张图片，2个视频"));
  // Two snapshots and two recordings, the tied pair counting once in each kind.
  EXPECT_EQ(screen->numberOfFiles, 4);
}

// Draws one cell without a screen, on the worst background for light text.
TEST_F(FilesScreenTest, AThumbnailsDateStaysReadableOnAWhitePicture) {
  ZQFileMangerCollectionViewCell cell;
  cell.resize(94, 94);
  ZQFileBean file;
  file.creationDate = "2024/04/15";
  cell.setCellWithIsEdit(false, file);
  QPixmap white(cell.size());
  white.fill(Qt::white);
  cell.pictureImageView->setPixmap(white);
  ASSERT_EQ(cell.timeLabel->text(), QString("2024/04/15"));
  const QImage drawn = cell.grab().toImage();
  // Cut to the cell's bounds, so the pixel reads below stay inside the grabbed image.
  const QRect date = cell.timeLabel->geometry() & cell.rect();
  int dark = 0;
  for (int y = date.top(); y <= date.bottom(); ++y)
    for (int x = date.left(); x <= date.right(); ++x)
      if (qGray(drawn.pixel(x, y)) < 128) ++dark;
  // Each character has its dark edge, so there are far more than a few.
  EXPECT_GT(dark, 20) << "the date drew white on white";
}

// Counted from 04:00, 02:00 on 15 April still belongs to the 14th, so the second header is marked.
// The sections themselves go by calendar date: the file made at 01:00 stays under 2024/04/15.
TEST_F(FilesScreenTest, AtTwoInTheMorningTodayIsThePreviousDay) {
  clock_->setWall(localTime(2024, 4, 15, 2, 0));
  put(localTime(2024, 4, 15, 1, 0), false);
  put(localTime(2024, 4, 14, 10, 0), false);
  open();
  EXPECT_EQ(days(), (std::vector<std::string>{"2024/04/15", "2024/04/14"}));
  EXPECT_EQ(todays(), (std::vector<bool>{false, true}));
}

// Two snapshots on two days and no recording, so the video filter is the one that comes up empty.
TEST_F(FilesScreenTest, FiltersShowTheirFilesCountsAndTheEmptyView) {
  put(localTime(2024, 4, 15, 9, 0), false);
  put(localTime(2024, 4, 14, 9, 0), false);
  open();
  // isHidden and not isVisible: the label's own state is meant, whatever its parents do.
  EXPECT_TRUE(screen->noContentLabel()->isHidden());
  screen->filterBar->onCameraButtonClick();
  EXPECT_EQ(screen->filterBar->fileStyle, 1);
  EXPECT_EQ(screen->grid->pictureNumLabel->text(), QString("2张图片"));
  EXPECT_EQ(screen->grid->headers().size(), 2u);
  screen->filterBar->onPlaybackButtonClick();
  EXPECT_EQ(screen->grid->pictureNumLabel->text(), QString("0个视频"));
  // An empty filter has no day headers at all, not headers without cells.
  EXPECT_TRUE(screen->grid->headers().empty());
  EXPECT_FALSE(screen->noContentLabel()->isHidden());
  EXPECT_EQ(screen->noContentLabel()->text(), localizedText("暂无文件信息"));
  // Going back to all files must take the empty view away again.
  screen->filterBar->onTimeStyleButtonClick();
  EXPECT_TRUE(screen->noContentLabel()->isHidden());
  EXPECT_TRUE(screen->filterBar->bottomTimeStyleButton->isChecked());
  EXPECT_FALSE(screen->filterBar->bottomVideoStyleButton->isChecked());
}

TEST_F(FilesScreenTest, NoFilesShowTheEmptyViewAndSelectAllDoesNothing) {
  open();
  EXPECT_FALSE(screen->noContentLabel()->isHidden());
  EXPECT_EQ(screen->grid->pictureNumLabel->text(), QString("0张图片，0个视频"));
  screen->edit->onEditButtonClick();
  // With nothing to select, the press must leave the selection empty and the title at zero.
  screen->edit->onSelectedAllButtonClick();
  EXPECT_TRUE(screen->fileSelectedArray.empty());
  EXPECT_EQ(title(), picked(0));
}

// Follows one selection through several filters: picks survive a change of filter, and select all
// adds to them until the button is checked; the next press then clears everything.
TEST_F(FilesScreenTest, SelectAllPerFilterAndUnselectingClearsEveryKind) {
  put(localTime(2024, 4, 15, 9, 0), false);
  put(localTime(2024, 4, 15, 9, 5), true);
  put(localTime(2024, 4, 14, 9, 0), false);
  put(localTime(2024, 4, 14, 9, 5), true);
  open();
  screen->edit->onEditButtonClick();
  EXPECT_FALSE(screen->edit->editButton->isVisible());
  EXPECT_TRUE(screen->edit->shutDownButton->isVisible());
  EXPECT_TRUE(screen->edit->bottomView->isVisible());
  EXPECT_FALSE(screen->filterBar->bottomStyleView->isVisible());
  // Nothing is picked yet, so there is nothing to share.
  EXPECT_FALSE(screen->edit->bottomShareButton->isEnabled());
  // A recording picked by hand in the time filter (the newest file).
  screen->didSelectItemAtIndexPath(0, 0);
  ASSERT_TRUE(screen->fileSelectedArray[0]->isVideo);
  EXPECT_EQ(title(), picked(1));
  EXPECT_TRUE(screen->grid->sectionCells()[0][0]->isDarkened());
  EXPECT_TRUE(screen->edit->bottomDeleteButton->isEnabled());

  // Changing the filter keeps the recording picked, though the picture filter does not show it: 1
  // + 2 = 3.
  screen->filterBar->onCameraButtonClick();
  screen->edit->onSelectedAllButtonClick();
  EXPECT_EQ(screen->fileSelectedArray.size(), 3u) << "the two snapshots join the recording";
  for (const ZQFileRef &f : screen->fileByPictureArray) EXPECT_TRUE(f->isSelected);
  // Recordings are listed newest first, so index 1 is the one of 14 April, which nobody has
  // picked; index 0 is the one picked by hand.
  EXPECT_FALSE(screen->fileByVideoArray[1]->isSelected);
  EXPECT_FALSE(screen->edit->bottomSelectedAllButton->isChecked()) << "3 picked, 2 pictures";

  // The button is unchecked because 3 picked is not 2 shown, so this press selects again instead
  // of clearing, and files already picked are not added twice.
  screen->edit->onSelectedAllButtonClick();  // selects nothing new
  screen->filterBar->onTimeStyleButtonClick();
  // Under the time filter the one recording left joins: 4 picked out of 4, which checks the
  // button.
  screen->edit->onSelectedAllButtonClick();
  EXPECT_EQ(screen->fileSelectedArray.size(), 4u);
  EXPECT_TRUE(screen->edit->bottomSelectedAllButton->isChecked());
  EXPECT_EQ(title(), picked(4));
  // Now that the button is checked, the same press clears the selection, recordings and snapshots
  // alike.
  screen->edit->onSelectedAllButtonClick();
  EXPECT_TRUE(screen->fileSelectedArray.empty());
  for (const ZQFileRef &f : screen->fileByVideoArray) EXPECT_FALSE(f->isSelected);
  EXPECT_FALSE(screen->edit->bottomSelectedAllButton->isChecked());

  // Picture filter alone: only the snapshots, and select all shows selected.
  screen->filterBar->onCameraButtonClick();
  screen->edit->onSelectedAllButtonClick();
  EXPECT_EQ(screen->fileSelectedArray.size(), 2u);
  for (const ZQFileRef &f : screen->fileSelectedArray) EXPECT_FALSE(f->isVideo);
  EXPECT_TRUE(screen->edit->bottomSelectedAllButton->isChecked());

  // Leaving edit mode brings back the title, the filter bar and the menu button; the back button
  // stays away because the screen was not opened as a jump.
  screen->edit->shutDownEditButtonClick();
  EXPECT_EQ(title(), localizedText("文件管理"));
  EXPECT_TRUE(screen->filterBar->bottomStyleView->isVisible());
  EXPECT_TRUE(screen->fileManagerButton->isVisible());
  EXPECT_FALSE(screen->leftBarButton->isVisible());
}

TEST_F(FilesScreenTest, TwoOfFiveFailedSavesStayPickedAndTheTitleShowsTwo) {
  std::vector<std::string> names;
  // Only the third file is a recording; the two that will fail are snapshots.
  for (int i = 0; i < 5; ++i) names.push_back(put(localTime(2024, 4, 15, 9, i), i == 2));
  failing = {names[1], names[3]};
  open();
  screen->edit->onEditButtonClick();
  screen->filterBar->onTimeStyleButtonClick();
  screen->edit->onSelectedAllButtonClick();
  ASSERT_EQ(screen->fileSelectedArray.size(), 5u);
  screen->albumExport->onExportButton();
  ASSERT_TRUE(screen->albumExport->exportAlert);
  // The question depends on the kinds picked, so a mixed selection has to name both.
  EXPECT_EQ(screen->albumExport->exportAlert->text(),
            QString::fromStdString(ZQPhotoAlbum::exportQuestion(true, true)))
      << "a recording among the pictures: both folders";
  // Answer 0 cancels and 1 confirms. Cancelling must leave the selection alone, as the second
  // round exports the same five files.
  screen->albumExport->answerExportAlert(0);
  EXPECT_TRUE(saved.empty()) << "cancel saves nothing";
  screen->albumExport->onExportButton();
  screen->albumExport->answerExportAlert(1);
  // The fake logs attempts, so five entries mean that a failure did not stop the rest.
  EXPECT_EQ(saved.size(), 5u);
  EXPECT_EQ(toasts().back(), text("导出文件失败！"));
  EXPECT_EQ(title(), picked(2));
  EXPECT_EQ(screen->fileSelectedArray.size(), 2u);
  size_t stillPicked = 0;
  // The flags on the files and the selection list are kept separately, so both are checked: two
  // flags left here, two entries above.
  for (const auto &day : screen->fileByTimeArray)
    for (const ZQFileRef &f : day.list) stillPicked += f->isSelected;
  EXPECT_EQ(stillPicked, 2u) << "the three saved files are unselected";
  for (const ZQFileRef &f : screen->fileSelectedArray)
    EXPECT_TRUE(failing.count(fs::path(f->path).filename().string()));
}

// Section 1 is the older day, whose only file is deleted first; then the last file of all goes.
TEST_F(FilesScreenTest, DeletingADaysLastFileDropsItsSectionAndTheLastShowsEmpty) {
  const std::string older = put(localTime(2024, 4, 14, 9, 0), false);
  put(localTime(2024, 4, 15, 9, 0), true);
  open();
  screen->edit->onEditButtonClick();
  screen->didSelectItemAtIndexPath(1, 0);
  screen->deletion->onDeleteButton();
  ASSERT_TRUE(screen->deletion->deleteAlert);
  EXPECT_EQ(screen->deletion->deleteAlert->text(), localizedText("确认删除？"));
  screen->deletion->answerDeleteAlert(0);
  EXPECT_TRUE(fs::exists(save_ + "/" + older)) << "cancel deletes nothing";
  screen->deletion->onDeleteButton();
  screen->deletion->answerDeleteAlert(1);
  EXPECT_FALSE(fs::exists(save_ + "/" + older));
  EXPECT_EQ(toasts().back(), text("删除文件成功！"));
  EXPECT_EQ(days(), std::vector<std::string>{"2024/04/15"});
  // The total is checked apart from the lists, because re-reading the lists does not recount it.
  EXPECT_EQ(screen->numberOfFiles, 1);
  EXPECT_EQ(title(), picked(0));
  // The deleted file has left the selection too, so the edit buttons are off again.
  EXPECT_FALSE(screen->edit->bottomDeleteButton->isEnabled());
  EXPECT_EQ(screen->grid->pictureNumLabel->text(), QString("0张图片，1个视频"));
  // What was section 1 is gone, so the file that remains is at section 0.
  screen->didSelectItemAtIndexPath(0, 0);
  screen->deletion->onDeleteButton();
  screen->deletion->answerDeleteAlert(1);
  EXPECT_TRUE(days().empty());
  EXPECT_FALSE(screen->noContentLabel()->isHidden());
}

TEST_F(FilesScreenTest, AFileThatStaysKeepsItsCellAfterAFailedDeletion) {
  const std::string gone = put(localTime(2024, 4, 15, 9, 0), false);
  put(localTime(2024, 4, 15, 9, 1), false);
  open();
  // The thumbnails are made before the file is taken away.
  ZQThumbnailLoader::writeThumbQueue()->waitUntilEmpty();
  platform::mainQueue()->drain();
  screen->edit->onEditButtonClick();
  screen->edit->onSelectedAllButtonClick();
  // One of the two cannot go: its folder entry is replaced by a non-empty
  // folder of the same name.
  const ZQFileRef stays = screen->fileSelectedArray[0];
  fs::remove(stays->path);
  // A plain remove cannot take away a folder that has something in it, which makes this deletion
  // fail without touching permissions.
  fs::create_directories(stays->path + "/held");
  screen->deletion->onDeleteButton();
  screen->deletion->answerDeleteAlert(1);
  EXPECT_EQ(toasts().back(), text("删除文件失败！"));
  ASSERT_EQ(screen->fileByPictureArray.size(), 1u);
  // Compared as pointers: the list must keep the very same file object, which the grid and the
  // selection also hold.
  EXPECT_EQ(screen->fileByPictureArray[0], stays);
  EXPECT_EQ(screen->numberOfFiles, 1);
  // The file that could not go stays picked, so the user can try again, and the title counts it.
  EXPECT_EQ(screen->fileSelectedArray, std::vector<ZQFileRef>{stays});
  EXPECT_EQ(title(), picked(1));
  (void)gone;
}

// Deletes from the viewer while the files screen lies below it on the stack, then checks that the
// lower screen's count followed.
TEST_F(FilesScreenTest, AViewerDeletionIsCountedBySelectAll) {
  put(localTime(2024, 4, 15, 9, 0), false);
  put(localTime(2024, 4, 15, 9, 1), false);
  put(localTime(2024, 4, 15, 9, 2), true);
  open();
  screen->filterBar->onCameraButtonClick();
  // Newest first among the snapshots, so item 1 is the one of 09:00, the second of two: "2/2".
  screen->didSelectItemAtIndexPath(0, 1);
  auto *viewer = dynamic_cast<ZQPictureViewController *>(nav->topViewController());
  ASSERT_TRUE(viewer);
  viewer->loadViewIfNeeded();
  EXPECT_EQ(viewer->currentIndex, 1);
  EXPECT_EQ(viewer->bars->numberOfPicture->text(), QString("2/2"));
  viewer->fileActions->onDeleteButtonClick();
  ASSERT_TRUE(viewer->fileActions->deleteAlert);
  viewer->fileActions->answerDeleteAlert(1);
  EXPECT_EQ(toasts().back(), text("删除文件成功！"));
  EXPECT_EQ(viewer->fileList.size(), 1u);
  // The deleted picture was the last in the list, so the index has to step back from 1 to 0 to
  // stay in range.
  EXPECT_EQ(viewer->currentIndex, 0);
  EXPECT_EQ(viewer->bars->numberOfPicture->text(), QString("1/1"));
  // Three files less one. If this count stayed at 3, selecting the two that remain could not check
  // the select all button.
  EXPECT_EQ(screen->numberOfFiles, 2);
  nav->popViewControllerAnimated(false);
  screen->filterBar->onTimeStyleButtonClick();
  screen->edit->onEditButtonClick();
  screen->edit->onSelectedAllButtonClick();
  EXPECT_EQ(screen->fileSelectedArray.size(), 2u);
  EXPECT_TRUE(screen->edit->bottomSelectedAllButton->isChecked());
}

TEST_F(FilesScreenTest, ThumbnailsAreMadeOnceNearFiftyKiBAndReused) {
  put(localTime(2024, 4, 15, 9, 0), false);
  put(localTime(2024, 4, 15, 9, 1), true);
  open();
  ZQThumbnailLoader::writeThumbQueue()->waitUntilEmpty();
  platform::mainQueue()->drain();
  std::map<std::string, fs::file_time_type> made;
  for (const auto &e : fs::directory_iterator(ZQFilesManagerModel::thumbFolder())) {
    // The write times are kept to compare with later: an equal time means the thumbnail was not
    // written again.
    made[e.path().string()] = e.last_write_time();
    // The bounds are wide on purpose: the encoded size depends on the picture, so only a rough
    // range can be asked for.
    EXPECT_LT(fs::file_size(e.path()), 101u * 1024) << e.path();
    EXPECT_GT(fs::file_size(e.path()), 2u * 1024) << e.path();
  }
  EXPECT_EQ(made.size(), 2u);
  for (auto *cell : screen->grid->sectionCells()[0]) EXPECT_FALSE(cell->showsPlaceholder());
  // A new screen reads the cached thumbnails: nothing is written again.
  open();
  ZQThumbnailLoader::writeThumbQueue()->waitUntilEmpty();
  platform::mainQueue()->drain();
  size_t files = 0;
  for (const auto &e : fs::directory_iterator(ZQFilesManagerModel::thumbFolder())) {
    ++files;
    EXPECT_EQ(e.last_write_time(), made[e.path().string()]);
  }
  EXPECT_EQ(files, 2u);
  for (auto *cell : screen->grid->sectionCells()[0]) EXPECT_FALSE(cell->showsPlaceholder());
  // Refreshes for picks keep the thumbnails shown: nothing is read again.
  size_t reads = 0;
  // Installed only now, after the thumbnails are on screen, so that it counts reads caused by
  // picking alone.
  ZQFileMangerCollectionViewCell::Services counting;
  counting.readFile = [&reads](const std::string &path) -> std::optional<std::vector<uint8_t>> {
    ++reads;
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  };
  ZQFileMangerCollectionViewCell::installServices(counting);
  screen->edit->onEditButtonClick();
  screen->edit->onSelectedAllButtonClick();
  // Taken out at once, because the reader refers to a local counter that ends with this test.
  ZQFileMangerCollectionViewCell::installServices({});
  EXPECT_EQ(reads, 0u);
  for (auto *cell : screen->grid->sectionCells()[0]) {
    EXPECT_FALSE(cell->showsPlaceholder());
    EXPECT_TRUE(cell->selectedButton->isChecked());
  }
}

TEST_F(FilesScreenTest, ShareFileSendsARecordingByMailAndAPictureByTheChosenWay) {
  put(localTime(2024, 4, 15, 9, 0), false);
  open();
  // A copy of the snapshot's entry flagged as a recording is enough: the way of sharing is chosen
  // by the flag, and no video file is opened.
  ZQFileBean recording = *screen->fileByPictureArray[0];
  recording.isVideo = true;
  platform::UserInfo info;
  info.setObject("fileBean", std::make_shared<ZQFileBean>(recording));
  // Main queue work runs in place here, so the share has already happened when post returns.
  platform::NotificationCenter::defaultCenter().post(zqnotice::kShareFile, nullptr, info);
  EXPECT_EQ(shares, (std::vector<std::pair<int, size_t>>{{1, 1}}));
  screen->share->shareFile(*screen->fileByPictureArray[0]);
  ASSERT_TRUE(screen->share->shareSheet);
  screen->share->answerShareSheet(2);
  screen->share->shareFile(*screen->fileByPictureArray[0]);
  screen->share->answerShareSheet(1);
  screen->share->shareFile(*screen->fileByPictureArray[0]);
  screen->share->answerShareSheet(0);
  // The recording went by mail; then answer 2 became platform 0, answer 1 became platform 1, and
  // cancel added nothing.
  EXPECT_EQ(shares, (std::vector<std::pair<int, size_t>>{{1, 1}, {0, 1}, {1, 1}}));
}

TEST_F(FilesScreenTest, JumpedToItShowsABackButtonThatPops) {
  open(QSize(375, 667), true);
  EXPECT_TRUE(screen->leftBarButton->isVisible());
  EXPECT_FALSE(screen->fileManagerButton->isVisible());
  EXPECT_EQ(screen->leftBarButton->pos(), QPoint(0, 20));
  // Edit mode hides the back button, and leaving it must bring back that same button, not the
  // menu's.
  screen->edit->onEditButtonClick();
  EXPECT_FALSE(screen->leftBarButton->isVisible());
  screen->edit->shutDownEditButtonClick();
  EXPECT_TRUE(screen->leftBarButton->isVisible());
  EXPECT_FALSE(screen->fileManagerButton->isVisible());
}

TEST_F(FilesScreenTest, LandscapeOnAPlainPhoneHasSevenARow) {
  for (int i = 0; i < 9; ++i) put(localTime(2024, 4, 15, 9, i), false);
  // Set before open(), so the first layout is already the landscape one.
  platform::ui::ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::LandscapeLeft);
  open(QSize(667, 375), true);
  // 659 / 7 is 94.14, cut to 94 whole points.
  EXPECT_EQ(screen->grid->itemSize().width(), static_cast<int>((667 - 8) / 7.0));
  const auto &row = screen->grid->sectionCells()[0];
  // Nine files make one full row of seven, so item 6 ends the first row and item 7 starts the
  // second.
  EXPECT_EQ(row[6]->y(), row[0]->y());
  EXPECT_GT(row[7]->y(), row[0]->y());
  EXPECT_EQ(screen->leftBarButton->pos(), QPoint(0, 20));
  EXPECT_EQ(screen->grid->headers()[0]->ableLeft, 0);
  EXPECT_EQ(screen->supportedInterfaceOrientations(), platform::ui::kMaskAllButUpsideDown);
  // Turned back: four a row again, the cells laid out anew.
  platform::ui::ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::Portrait);
  // The orientation alone moves nothing: the resize brings the layout pass, which notices the turn
  // and rebuilds the cells.
  nav->resize(375, 667);
  screen->resize(375, 667);
  QApplication::processEvents();
  // (375 - 5) / 4 is 92.5, cut to 92, with items 0 to 3 in the first row.
  EXPECT_EQ(screen->grid->itemSize().width(), static_cast<int>((375 - 5) * 0.25));
  EXPECT_EQ(screen->grid->sectionCells()[0][3]->y(), screen->grid->sectionCells()[0][0]->y());
  EXPECT_GT(screen->grid->sectionCells()[0][4]->y(), screen->grid->sectionCells()[0][0]->y());
  EXPECT_EQ(screen->grid->headers()[0]->ableLeft, 10);
}

// Relies on the registration done in SetUp; the identifier must match the one the screens register
// under.
TEST_F(FilesScreenTest, TheSideMenuSectionHoldsTheScreen) {
  platform::ui::ViewController *section =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("FilesManagerNavigationController");
  auto *stack = dynamic_cast<ZQBaseNavigationController *>(section);
  ASSERT_TRUE(stack);
  EXPECT_TRUE(stack->getViewControllerWithClass<ZQFilesManagerViewController>());
  // The caller owns what the storyboard makes, here and in the check below, where a unique_ptr
  // holds it until the expression ends.
  delete section;
  EXPECT_FALSE(ZQStoryboard::isStub(
      std::unique_ptr<platform::ui::ViewController>(
          ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQPictureViewController"))
          .get()));
}

// The mode is the screen's size in pixels, or empty when it is unknown; the other numbers are in
// points.
struct LayoutCase {
  std::optional<std::pair<int, int>> mode;
  bool landscape;
  int top, bottom, inset, backX, backY;
};

// Needs no screen or fixture: the kind comes from the pixel size and the layout from kind and
// orientation, so each row is pure arithmetic. The last row shows that an unknown size gets the
// same values as the plain phone. Among these rows only the notched phone has side insets, and
// only in landscape.
TEST(FilesManagerLayout, BarsInsetsAndBackButtonByScreenClass) {
  const LayoutCase cases[] = {
      {std::make_pair(750, 1334), false, 64, 49, 0, 0, 20},
      {std::make_pair(750, 1334), true, 64, 49, 0, 0, 20},
      {std::make_pair(1125, 2436), false, 88, 83, 0, 0, 44},
      {std::make_pair(1125, 2436), true, 64, 70, 44, 44, 20},
      {std::make_pair(2048, 2732), false, 64, 69, 0, 0, 20},
      {std::make_pair(1668, 2388), true, 64, 69, 0, 0, 20},
      {std::nullopt, false, 64, 49, 0, 0, 20},
  };
  for (const LayoutCase &c : cases) {
    const ZQFilesManagerLayout l = zqFilesManagerLayout(zqFilesScreenKind(c.mode), c.landscape);
    EXPECT_EQ(l.topBarHeight, c.top);
    EXPECT_EQ(l.bottomBarHeight, c.bottom);
    EXPECT_EQ(l.barButtonInset, c.inset);
    EXPECT_EQ(l.backX, c.backX);
    EXPECT_EQ(l.backY, c.backY);
  }
  // Four to a row with 5 points of gaps in portrait, seven with 8 in landscape; unlike the grid's
  // item size, these sides keep their fraction.
  EXPECT_DOUBLE_EQ(zqFilesItemSide(375, false), 92.5);
  EXPECT_DOUBLE_EQ(zqFilesItemSide(667, true), 659.0 / 7);
}

}  // namespace
