// The segment overview's interaction: appearing and rotation, the pane
// selection, back and close (the levels panel walks the levels), saving a
// segment's picture, handing a segment to the segment playing screen and
// leaving.

#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <cstdio>

#include "app/files/zq_shutter_sound.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_files.h"
#include "app/kit/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/panes/screens/zq_pane_spinner.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/playback/segments/zq_section_record_playing_view_controller.h"
#include "app/playback/segments/zq_section_recording_view_controller.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_section_overview_layout.h"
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
  layout_->layoutFor(platform::ui::ScreenMetrics::statusBarOrientation(window()));
  // Landscape alone starts the countdown that hides the bars; in portrait they stay.
  if (layout_->isLandScreen) tabBar_->startHideBottomTabBarTimer();
  collectionView->reloadData();
  // The previous set is dropped before a new one is registered, so a second appearance with no
  // disappearance between them does not leave two handlers for one notice.
  shownObservers_.clear();
  auto observe = [this](const char *name, std::function<void(const platform::Notification &)> h) {
    // The token goes into shownObservers_, and the notice does not run the handler directly:
    // handler and notice are copied into a task for onMainQueue_. The views are therefore touched
    // from that queue, whichever thread posted, and after the post rather than inside it.
    shownObservers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, [this, life = lifeWeak_, h](const platform::Notification &n) {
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
  // Notices are heard between appearing and disappearing, so a picture saved on a screen pushed on
  // top does not raise this screen's toast.
  shownObservers_.clear();
  // Taken off its stack by other means than back (the stack popped to its
  // root, a test), it leaves as back from the first level does.
  platform::ui::NavigationController *nav = navigationController();
  // A screen pushed on top, as openSelectedSegment() does, also brings control here. This screen
  // is then still on the stack, so its segments and pictures are kept for the return.
  if (!nav || !nav->viewControllers().contains(this)) leaveOverview_();
}

void Overview::leaveOverview_() {
  // Back calls this before popping, and the pop then reaches it again through viewWillDisappear().
  // The flag makes the second call do nothing, so backRecordingBlock runs once.
  if (left_) return;
  left_ = true;
  // Work in progress is stopped before its results are thrown away below; a pass still running
  // could add pictures after the deletion.
  cut_->stopPassAndSearches();
  const Pane pane = entries_.recordCellBean;
  // The pane was handed in through the entries and is used beyond this screen, so the segment
  // state and error codes left on it are reset.
  if (pane) {
    pane->sectionCopyIndex = 0;
    pane->hasSectionCopyYUV = false;
    pane->timestamp = 0;
    if (pane->channelInfo) {
      pane->channelInfo->previewInfoBean()->setLastErrorCode(0);
      pane->channelInfo->previewInfoBean()->setLastRecordErrorCode(0);
    }
  }
  // Runs while the levels and the pane's frame list are still filled; both are emptied right
  // after.
  cut_->deleteSectionPictures();
  if (pane) pane->sectionRecordFrameImageList.removeAllObjects();
  cut_->levels.clear();
  if (entries_.backRecordingBlock) {
    // The local copy keeps the callback alive while it runs, even if it replaces the entry or lets
    // go of this screen. It comes last, so no member is read after it.
    const auto block = entries_.backRecordingBlock;
    block();
  }
}

// ------------------------------------------------------------ rotation

bool Overview::gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *) { return false; }

void Overview::viewDidLayoutSubviews() {
  ZQBaseHomeViewController::viewDidLayoutSubviews();
  if (!isViewLoaded()) return;
  // Read before turnByWindowShape(), which may change it. The old value is what tells a turn from
  // a plain resize in the check below.
  const platform::ui::Orientation was = layout_->laidOutOrientation_;
  zq_live_orientation::turnByWindowShape(*layout_, was);
  if (zq_live_orientation::resizedWithoutTurn(*layout_, was, laidOutSize_, size())) {
    if (layout_->isLandScreen)
      layout_->setLandFrame();
    else
      layout_->setFrame();
  }
}

// ---------------------------------------------------------------- the grid

void Overview::didSelectedCellWithIndexPath(ZQPaneIndexPath indexPath) {
  // A local copy, so the bounds check and the indexing below see the same list.
  const Segments list = cut_->segments();
  // A reference into cut_: assigning to it below moves the selection that saving, playing and the
  // double-check of the row elsewhere read.
  ZQPaneIndexPath &selected = cut_->currentSectionIndexPath;
  // The old cell is unmarked while its row is still known. A tap on the row already selected skips
  // the marking, but all that follows still runs, so in landscape it still toggles the bars.
  if (!(indexPath == selected)) {
    ZQSectionOverviewGridPanel::selectCell(collectionView->cellForItem(selected.row), false);
    ZQSectionOverviewGridPanel::selectCell(collectionView->cellForItem(indexPath.row), true);
    selected = indexPath;
  }
  cut_->passRow = indexPath.row;
  range_->showTime(selected.row);
  const int64_t row = indexPath.row;
  const Segment segment = row >= 0 && row < static_cast<int64_t>(list.size())
                              ? list[static_cast<size_t>(row)]
                              : nullptr;
  strip_->recordFileView()->changeRecordFileViewColor(segment, nullptr, cut_->autoSearchFileList());
  if (layout_->isLandScreen) {
    if (tabBar_->bottomTabBar->isHidden())
      tabBar_->showAction();
    else
      tabBar_->hideAction();
    // Visibility is read again after the toggle: a tap that brought the bars in starts their
    // countdown, one that put them away does not.
    if (!tabBar_->bottomTabBar->isHidden()) tabBar_->startHideBottomTabBarTimer();
  }
  // While the picture pass runs, the bar is not updated and the row is not remembered. The
  // remembered row is the one selected again on return to this level: choose row 2, cut again,
  // close, and row 2 is back.
  if (cut_->isEndSetProgress.load()) {
    levels_->updateBarStatus();
    cut_->levels.rememberRow(row);
  }
}

// Both arguments are ignored and the row held by cut_ is opened, so didSelectedCellWithIndexPath()
// has to have set it before.
void Overview::screenNumberTo1FromNumber(uint64_t, ZQPaneIndexPath) {
  const Segments list = cut_->segments();
  const int64_t row = cut_->currentSectionIndexPath.row;
  if (row < 0 || row >= static_cast<int64_t>(list.size())) return;
  // The play button goes straight to openSelectedSegment() and depends on being disabled when
  // there is nothing to play. This path has no button, so it checks the finished pass and the
  // segment itself.
  if (!cut_->isEndSetProgress.load() || !list[static_cast<size_t>(row)]->isEnadble) return;
  openSelectedSegment();
}

// ------------------------------------------------------------- hand-off

ZQSectionRecordPlayingViewController *Overview::openSelectedSegment() {
  platform::ui::NavigationController *nav = navigationController();
  const Pane pane = entries_.recordCellBean;
  const Segments list = cut_->segments();
  const int64_t row = cut_->currentSectionIndexPath.row;
  // Returns null before anything on the pane has been changed.
  if (!pane || !nav || row < 0 || row >= static_cast<int64_t>(list.size())) return nullptr;
  const Segment segment = list[static_cast<size_t>(row)];
  if (pane->channelInfo) pane->channelInfo->previewInfoBean()->setLastErrorCode(0);
  pane->isSectionPlaying = false;
  pane->isSectionEnable = false;
  // One snapshot serves both the empty test and front(). A segment without recordings hands over a
  // null record.
  const Records records = segment->videoRecordList.snapshot();
  pane->sectionVideoRecord = records.empty() ? nullptr : records.front();
  pane->sectionSelectTime = segment->sectionStartTime;
  // The pane gets the recordings of the whole level, not just this segment's. When the level has
  // none, the pane's list is left as it was.
  if (cut_->levels.hasRecords())
    pane->sectionVideoRecordList.resetObjectsFromArray(cut_->dealVideoFile());
  // The entries are filled before the push, so they are in place when the screen first loads or
  // appears. The navigation controller takes the screen over; the returned pointer is for looking
  // at it, not for deleting.
  auto *screen = new ZQSectionRecordPlayingViewController;
  screen->entries().deviceInfoBean = entries_.deviceInfoBean;
  screen->entries().recordCellBean = pane;
  screen->entries().recordModel = entries_.recordModel;
  screen->entries().playDataBean = segment;
  nav->pushViewController(screen, true);
  return screen;
}

// ------------------------------------------------------ back and close

void Overview::onLeftBarBackButtonClick(QPushButton *) {
  APP_LOG_INFO("section recording back");
  cut_->stopPass();
  if (!entries_.recordCellBean || !entries_.recordCellBean->channelInfo) return;
  // True means a level was stepped back and the screen stays. From the first level it is false,
  // and the screen is cleaned up and then popped.
  if (levels_->back()) return;
  leaveOverview_();
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

void Overview::onRightBarButtonClick(QPushButton *) {
  APP_LOG_INFO("section recording close");
  cut_->stopPass();
  if (!entries_.recordCellBean) return;
  // There is no pop here, unlike back: closing returns to an earlier level and the overview stays
  // on top of the stack.
  levels_->close();
}

// ------------------------------------------------------------ pictures

void Overview::onSavePictureButtonClick(QPushButton *) {
  APP_LOG_INFO("save segment picture");
  const Segments list = cut_->segments();
  const int64_t row = cut_->currentSectionIndexPath.row;
  if (row < 0 || row >= static_cast<int64_t>(list.size()) || !entries_.recordModel) return;
  // Set ahead of the capture because capturePicture() takes nothing from its notice; the toast has
  // to know its kind by the time it reloads.
  toastView()->isPicture = true;
  ZQShutterSound::playScreenShot();
  // The toast is not shown here. It waits for the success notice, which reaches capturePicture()
  // through the queue.
  if (const auto player = entries_.recordModel->player())
    player->captureSectionPictureData(
        *list[static_cast<size_t>(row)],
        entries_.deviceInfoBean && entries_.deviceInfoBean->isHNVRDevice());
}

void Overview::capturePicture(const platform::Notification &) {
  ZQToastView *toast = toastView();
  toast->setAlpha(1);
  toast->raise();
  toast->reloadView();
}

void Overview::jumpToFileManager() {
  platform::ui::ViewController *files = ZQOpen(ZQFilesManagerInput{ZQFilesManagerOpening::Pushed});
  if (!files) return;
  // Until it is pushed, the new screen belongs to this function, so without a navigation
  // controller it has to be deleted here.
  if (platform::ui::NavigationController *nav = navigationController())
    nav->pushViewController(files, true);
  else
    delete files;
}
