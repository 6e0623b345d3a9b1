// The segment overview's interaction: appearing and rotation, the pane
// selection, the 4 and 9 buttons, cut again, back and close along the
// levels, saving a segment's picture and handing a segment to the segment
// playing screen.

#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/system/qmtk_file_util.h"
#include "app/files/zq_shutter_sound.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/live/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/panes/screens/zq_pane_spinner.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/playback/screens/zq_section_record_playing_view_controller.h"
#include "app/playback/screens/zq_section_recording_view_controller.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_section_overview_layout.h"
#include "app/playback/zq_section_picture_pass.h"
#include "app/playback/zq_section_record_search.h"
#include "platform/foundation/application.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/ui/navigation_controller.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"

using Overview = ZQSectionRecordingViewController;

// ----------------------------------------------------- appearing, leaving

void Overview::viewWillAppear(bool animated) {
  ZQBaseHomeViewController::viewWillAppear(animated);
  APP_LOG_INFO("section recording appears");
  // The window may have turned while another screen covered this one, so the layout is worked out
  // again at each appearance, before the grid reloads.
  layoutFor(platform::ui::ScreenMetrics::statusBarOrientation(window()));
  if (isLandScreen) tabBar_->startHideBottomTabBarTimer();
  collectionView->reloadData();
  // Emptied before the four notices are added, so that appearing twice without disappearing in
  // between does not leave two handlers for one notice.
  shownObservers_.clear();
  auto observe = [this](const char *name, std::function<void(const platform::Notification &)> h) {
    shownObservers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, [this, life = lifeWeak_, h](const platform::Notification &n) {
          // The handler and the notification are copied into the block, because it runs after the
          // poster's call has returned.
          onMainQueue_([h, n] { h(n); });
        }));
  };
  observe(platform::Application::kDidEnterBackgroundNotification,
          [this](const platform::Notification &n) { enterBackgroundForRecordSection(n); });
  observe(platform::Application::kWillEnterForegroundNotification,
          [this](const platform::Notification &n) { enterForegroundForRecordSection(n); });
  observe(zqnotice::kJumpToFileManager,
          [this](const platform::Notification &) { jumpToFileManager(); });
  observe(zqnotice::kCapturePictureSuccess,
          [this](const platform::Notification &n) { capturePicture(n); });
}

void Overview::viewWillDisappear(bool animated) {
  ZQBaseHomeViewController::viewWillDisappear(animated);
  APP_LOG_INFO("section recording disappears");
  tabBar_->stopHideBottomTabBarTimer();
  // The notices are heard only while the screen is shown. Under a pushed segment player, for
  // instance, a change to the background is not answered here.
  shownObservers_.clear();
  // Taken off its stack by other means than back (the stack popped to its
  // root, a test), it leaves as back from the first level does.
  platform::ui::NavigationController *nav = navigationController();
  // A screen pushed on top leaves this one in the stack, so being covered does not count as
  // leaving. Only a screen without a stack, or no longer in it, is wound up.
  if (!nav || !nav->viewControllers().contains(this)) leaveOverview_();
}

// Winds the overview up once. Back calls it directly and the pop that follows can reach it again
// through viewWillDisappear, so the second call must do nothing.
void Overview::leaveOverview_() {
  if (left_) return;
  // Set before the work starts, so a back block that itself takes the screen off its stack finds
  // the leaving already done.
  left_ = true;
  // The pass and the search are stopped first, ahead of deleting the pictures and emptying the
  // list they serve.
  if (pass_) pass_->stop();
  if (search_) search_->cancel();
  const Pane pane = recordCellBean_;
  if (pane) {
    pane->sectionCopyIndex = 0;
    pane->hasSectionCopyYUV = false;
    pane->timestamp = 0;
    if (pane->channelInfo) {
      pane->channelInfo->previewInfoBean()->setLastErrorCode(0);
      pane->channelInfo->previewInfoBean()->setLastRecordErrorCode(0);
    }
  }
  // The file names are gathered from the segments, so this has to come before the pane's list is
  // emptied.
  deleteSectionPictures_();
  if (pane) pane->sectionRecordFrameImageList.removeAllObjects();
  levels.clear();
  if (backRecordingBlock_) {
    // The block is called through a local copy, which stays valid even if the call replaces the
    // member or ends the screen.
    const auto block = backRecordingBlock_;
    block();
  }
}

void Overview::deleteSectionPictures_() {
  for (const Segment &segment : segments())
    if (!segment->sectionPictureFile.empty()) writtenPictures_.insert(segment->sectionPictureFile);
  // Only the pictures this screen's passes wrote, and only as the files
  // they were: a user's snapshots and whatever a link points at stay.
  namespace fs = std::filesystem;
  // A file must lie directly in this folder to be removed: Save/a.png qualifies, while
  // Save/sub/a.png has another parent and stays.
  const fs::path save = fs::path(QMTKFileUtil::documentsPath()) / "Save";
  std::error_code error;
  const fs::path root = fs::weakly_canonical(save, error);
  for (const std::string &file : writtenPictures_) {
    const fs::path path(file);
    if (path.extension() != ".png" ||
        path.parent_path().lexically_normal() != save.lexically_normal())
      continue;
    // symlink_status looks at the entry itself and not at its target, so a link with a .png name
    // is not a regular file here and is kept.
    if (!fs::is_regular_file(fs::symlink_status(path, error))) continue;
    // The check above compares paths as text only. This one resolves links among the folders, so a
    // parent that really lies elsewhere is skipped.
    if (!root.empty() && fs::weakly_canonical(path.parent_path(), error) != root) continue;
    // The error_code form does not throw on a file system failure, so one file that cannot be
    // removed does not keep the loop from the next.
    fs::remove(path, error);
  }
  writtenPictures_.clear();
}

// -------------------------------------------------- rotation and the bars

bool Overview::gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *) { return false; }

unsigned Overview::supportedInterfaceOrientations() const {
  return platform::ui::kMaskAllButUpsideDown;
}

void Overview::willRotateToInterfaceOrientation(platform::ui::Orientation to, double) {
  statusBarHidden = platform::ui::ScreenMetrics::isLandscape(to);
}

void Overview::willAnimateRotationToInterfaceOrientation(platform::ui::Orientation to, double) {
  if (platform::ui::ScreenMetrics::isLandscape(to)) {
    // The flag is set before the frames and the reload, as other methods here choose their
    // behaviour by it, such as a tap toggling the bar.
    isLandScreen = true;
    setLandFrame();
  } else {
    isLandScreen = false;
    tabBar_->showAction();
    setFrame();
  }
  // Kept for viewDidLayoutSubviews, which passes it to turnByWindowShape along with the screen.
  laidOutOrientation_ = to;
  collectionView->reloadData();
}

void Overview::didRotateFromInterfaceOrientation(platform::ui::Orientation) {
  tabBar_->startHideBottomTabBarTimer();
}

void Overview::viewDidLayoutSubviews() {
  ZQBaseHomeViewController::viewDidLayoutSubviews();
  if (isViewLoaded()) zq_live_orientation::turnByWindowShape(*this, laidOutOrientation_);
}

// ---------------------------------------------------------------- the grid

void Overview::didSelectedCellWithIndexPath(ZQPaneIndexPath indexPath) {
  const Segments list = segments();
  // Choosing the selected cell again skips only the marking. The time, the strip and the bar are
  // still refreshed, which showLevel_ relies on when a level comes back with the same row. The old
  // cell is unmarked before its index is overwritten.
  if (!(indexPath == currentSectionIndexPath)) {
    ZQSectionOverviewGridPanel::selectCell(collectionView->cellForItem(currentSectionIndexPath.row),
                                           false);
    ZQSectionOverviewGridPanel::selectCell(collectionView->cellForItem(indexPath.row), true);
    currentSectionIndexPath = indexPath;
  }
  passRow_ = indexPath.row;
  range_->showTime(currentSectionIndexPath.row);
  const int64_t row = indexPath.row;
  // A row outside the list gives a null segment, which is passed on to the strip's file view
  // instead of indexing past the end.
  const Segment segment = row >= 0 && row < static_cast<int64_t>(list.size())
                              ? list[static_cast<size_t>(row)]
                              : nullptr;
  strip_->recordFileView()->changeRecordFileViewColor(segment, nullptr, autoSearchFileList());
  // In landscape a tap toggles the bar. The hide timer is started only if the bar is visible
  // afterwards.
  if (isLandScreen) {
    if (tabBar_->bottomTabBar->isHidden())
      tabBar_->showAction();
    else
      tabBar_->hideAction();
    if (!tabBar_->bottomTabBar->isHidden()) tabBar_->startHideBottomTabBarTimer();
  }
  if (isEndSetProgress.load()) {
    updateBarStatus();
    levels.rememberRow(row);
  }
}

// Both arguments are ignored: the segment opened is the selected one, and only once the pictures
// are done and the segment is enabled.
void Overview::screenNumberTo1FromNumber(uint64_t, ZQPaneIndexPath) {
  const Segments list = segments();
  const int64_t row = currentSectionIndexPath.row;
  if (row < 0 || row >= static_cast<int64_t>(list.size())) return;
  if (!isEndSetProgress.load() || !list[static_cast<size_t>(row)]->isEnadble) return;
  openSelectedSegment();
}

// ------------------------------------------------------------- hand-off

Overview::Records Overview::dealVideoFile() const {
  return zq_playback::zqSectionLevelRecords(levels.firstLevelRecords(), segments());
}

// Returns null, with the pane untouched, when there is no pane, no stack or no valid selection.
// Otherwise the pane is filled in first, because the playing screen receives the same shared
// object and not a copy.
ZQSectionRecordPlayingViewController *Overview::openSelectedSegment() {
  platform::ui::NavigationController *nav = navigationController();
  const Pane pane = recordCellBean_;
  const Segments list = segments();
  const int64_t row = currentSectionIndexPath.row;
  if (!pane || !nav || row < 0 || row >= static_cast<int64_t>(list.size())) return nullptr;
  const Segment segment = list[static_cast<size_t>(row)];
  // Clears the channel's last error, so that one from earlier playback is not carried into the
  // segment screen.
  if (pane->channelInfo) pane->channelInfo->previewInfoBean()->setLastErrorCode(0);
  pane->isSectionPlaying = false;
  pane->isSectionEnable = false;
  // One snapshot serves both the empty test and front(), so a change to the list in between cannot
  // matter. A segment without recordings gives a null record.
  const Records records = segment->videoRecordList.snapshot();
  pane->sectionVideoRecord = records.empty() ? nullptr : records.front();
  pane->sectionSelectTime = segment->sectionStartTime;
  // Without level records the pane's list is left as it is, not emptied.
  if (levels.hasRecords()) pane->sectionVideoRecordList.resetObjectsFromArray(dealVideoFile());
  auto *screen = new ZQSectionRecordPlayingViewController;
  // The screen gets its device, pane, model and segment before the push, so they are in place by
  // the time it is shown.
  screen->setDeviceInfoBean(deviceInfoBean_);
  screen->setRecordCellBean(pane);
  screen->setRecordModel(recordModel_);
  screen->setPlayDataBean(segment);
  nav->pushViewController(screen, true);
  return screen;
}

void Overview::onSectionPlayButtonClick(QPushButton *) { openSelectedSegment(); }

// --------------------------------------------------------- count buttons

void Overview::clickScreenButtonWithScreenNumberState(uint64_t n) {
  const Segments list = segments();
  if (list.empty()) return;
  // A re-cut while the pictures are taken would start a second pass.
  if (!isEndSetProgress.load()) {
    // The refused click may already have changed the button's look, so the marks are set again
    // from the count still in force.
    count_->updateButtonSelectedStatus();
    return;
  }
  // Worked out from the segments of the old count, before the next call stores the new one.
  const zq_playback::ZQSectionRange range =
      zq_playback::zqSectionRecountRange(list, static_cast<uint32_t>(n));
  screenButtonClickOfCommonWithScreenNumberState(n);
  if (!levels.hasRecords()) return;
  isFourOrNineSection = true;
  // The old segments give up their picture buffers before the new cut. The local list keeps the
  // segments themselves alive while the pane's list is refilled.
  for (const Segment &segment : list) segment->freeYUVBuff();
  startTime = range.start;
  endTime = range.end;
  setSectionRecordFrameImageList(levels.firstLevelRecords(), range.start, range.end);
}

void Overview::screenButtonClickOfCommonWithScreenNumberState(uint64_t n) {
  screenNumbersState = oldNumberState = n;
  count_->updateButtonSelectedStatus();
  collectionView->reloadData();
}

// This only disables the button; a range that can still be cut leaves its state unchanged.
void Overview::updateSectionAgainAndScreenButtonState() {
  if (zq_playback::zqSectionSegmentsAreOneMinute(segments(),
                                                 static_cast<uint32_t>(screenNumbersState)))
    tabBar_->sectionAgainButton->setEnabled(false);
}

// -------------------------------------------------------------- cut again

void Overview::onSectionAgainButtonClick(QPushButton *) {
  const Segments list = segments();
  const int64_t row = currentSectionIndexPath.row;
  if (row < 0 || row >= static_cast<int64_t>(list.size())) return;
  // Refused while the pictures are taken, and once a segment lasts a minute.
  if (!isEndSetProgress.load() ||
      zq_playback::zqSectionSegmentsAreOneMinute(list, static_cast<uint32_t>(screenNumbersState)))
    return;
  // The selected segment becomes the whole new range, and the recordings that go with it come from
  // the first level's records.
  const auto span = zq_playback::zqSectionCutAgainSpan(*list[static_cast<size_t>(row)],
                                                       static_cast<uint32_t>(screenNumbersState),
                                                       levels.firstLevelRecords());
  // The close button is shown from the first deeper cut on, and is hidden again when the range
  // starts over or the title is refreshed.
  rightBarButton->show();
  isFourOrNineSection = false;
  startTime = span.range.start;
  endTime = span.range.end;
  range_->setTimeSelectButtonTitleColorWithTitle(
      zq_playback::zqSectionRangeTitle(startTime, endTime));
  setSectionRecordFrameImageList(span.records, startTime, endTime);
}

// ------------------------------------------------------ back and close

void Overview::showLevel_(const zq_playback::ZQSectionLevels::Shown &shown) {
  // The pane is used without a check, as both callers return early when it is null. The list is
  // replaced first because the grid reload and the selection below work on the new segments.
  recordCellBean_->sectionRecordFrameImageList.resetObjectsFromArray(shown.segments);
  // Nine segments select the 9 layout; any other number, say 3 or 4, selects 4.
  screenNumbersState = oldNumberState = shown.segments.size() == 9 ? 9 : 4;
  count_->updateButtonSelectedStatus();
  collectionView->reloadData();
  didSelectedCellWithIndexPath({0, shown.row});
  const zq_playback::ZQSectionRange range = zq_playback::zqSectionLevelRange(shown.segments);
  startTime = range.start;
  endTime = range.end;
  strip_->updateRecordFileViewHalfHourWidthAndGradutionState();
  if (shown.segments.size() < 2 || shown.row >= static_cast<int64_t>(shown.segments.size())) return;
  // The middle date is set before the strip is moved to the selected segment.
  strip_->middleDate = strip_->middleDateFromFirstPlayDataBeanAndLastPlayDataBean();
  strip_->timeToSpaceWithSelectPlayDataBean(shown.segments[static_cast<size_t>(shown.row)], true,
                                            false, false);
  // Both callers have stopped the picture pass, so the flag is raised here. While it is false, a
  // recount, a further cut and screenNumberTo1FromNumber are refused.
  isEndSetProgress = true;
  updateBarStatus();
}

void Overview::onLeftBarBackButtonClick(QPushButton *) {
  APP_LOG_INFO("section recording back");
  if (pass_) pass_->stop();
  if (!recordCellBean_ || !recordCellBean_->channelInfo) return;
  // Back goes up one level at a time, and only when no level is left to return to does it leave
  // the screen.
  if (const auto shown = levels.back()) {
    showLevel_(*shown);
    if (levels.count() == 1) updateTimeSelectButtonAndNavigationRightButton();
    return;
  }
  // Leaving comes before the pop, so the back block runs while this screen is still on its stack.
  leaveOverview_();
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

void Overview::onRightBarButtonClick(QPushButton *) {
  APP_LOG_INFO("section recording close");
  if (pass_) pass_->stop();
  if (!recordCellBean_) return;
  // Unlike back, close does not pop the screen: with no level to show it only refreshes the title
  // and the button.
  const auto shown = levels.close();
  updateTimeSelectButtonAndNavigationRightButton();
  if (shown) showLevel_(*shown);
}

void Overview::updateTimeSelectButtonAndNavigationRightButton() {
  rightBarButton->hide();
  // With no level there is no range to name, so the title keeps its text and only the close button
  // goes.
  if (levels.count() == 0) return;
  const zq_playback::ZQSectionRange range = zq_playback::zqSectionLevelRange(segments());
  range_->setTimeSelectButtonTitleColorWithTitle(
      zq_playback::zqSectionRangeTitle(range.start, range.end));
}

// ------------------------------------------------------------ pictures

void Overview::onSavePictureButtonClick(QPushButton *) {
  APP_LOG_INFO("save segment picture");
  const Segments list = segments();
  const int64_t row = currentSectionIndexPath.row;
  if (row < 0 || row >= static_cast<int64_t>(list.size()) || !recordModel_) return;
  // Set before the capture starts, as the success notice leads to capturePicture, which reloads
  // the toast.
  toastView()->isPicture = true;
  ZQShutterSound::playScreenShot();
  if (const auto player = recordModel_->player())
    player->captureSectionPictureData(*list[static_cast<size_t>(row)],
                                      deviceInfoBean_ && deviceInfoBean_->isHNVRDevice());
}

void Overview::capturePicture(const platform::Notification &) {
  ZQToastView *toast = toastView();
  // Full opacity and the top place are restored each time, in case the toast was faded or covered
  // since it was last shown.
  toast->setAlpha(1);
  toast->raise();
  toast->reloadView();
}

void Overview::jumpToFileManager() {
  platform::ui::ViewController *files =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQFilesManagerViewController");
  if (!files) return;
  // Set before the push, so the file manager can read it as soon as it appears.
  files->setProperty("isJumpTo", true);
  // With no stack to push on, nothing else takes the new screen, so it is deleted here.
  if (platform::ui::NavigationController *nav = navigationController())
    nav->pushViewController(files, true);
  else
    delete files;
}
