#include "app/playback/screens/zq_section_recording_view_controller.h"

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/screens/zq_section_time_select_view_controller.h"
#include "app/playback/zq_device_present_time.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_section_picture_pass.h"
#include "app/playback/zq_section_record_search.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"

using Overview = ZQSectionRecordingViewController;

Overview::ZQSectionRecordingViewController(QWidget *parent)
    : ZQBaseHomeViewController(parent),
      strip_(new ZQSectionStripPanel(this, *this)),
      count_(new ZQSectionCountPanel(this, *this)),
      range_(new ZQSectionRangePanel(this, *this)),
      tabBar_(new ZQSectionTabBarPanel(this, *this)),
      grid_(new ZQSectionOverviewGridPanel(this, *this)) {
  setObjectName("ZQSectionRecordingViewController");
}

Overview::~ZQSectionRecordingViewController() {
  APP_LOG_INFO("dealloc");
  shownObservers_.clear();
  // The pass and the searches hold the pane, never the screen: stopped here
  // they touch nothing of it afterwards.
  if (pass_) pass_->stop();
  if (search_) search_->cancel();
}

void Overview::onMainQueue_(std::function<void()> work) {
  platform::mainQueue()->async([life = lifeWeak_, work = std::move(work)] {
    if (life.lock()) work();
  });
}

// ------------------------------------------------------------- set-up

void Overview::viewDidLoad() { ZQBaseHomeViewController::viewDidLoad(); }

void Overview::initData() {
  ZQBaseHomeViewController::initData();
  screenNumbersState = oldNumberState = 4;
  const Pane pane = recordCellBean_;
  if (!deviceInfoBean_ && pane && pane->channelInfo)
    deviceInfoBean_ =
        ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(pane->channelInfo->deviceId());
  const zq_playback::ZQSectionRange range =
      zq_playback::zqSectionFirstRange(playbackTime_, deviceNow());
  startTime = range.start;
  endTime = range.end;
  levels.clear();
  isFourOrNineSection = false;
  if (pane) {
    search_ = zq_playback::ZQSectionRecordSearch::create(
        pane, zq_playback::ZQSectionRecordSearch::modelSearch(recordModel_),
        [device = deviceInfoBean_] { return zq_playback::zqDevicePresentDate(device); });
    const Model model = recordModel_;
    const auto channel = pane->channelInfo;
    pass_ = std::make_shared<zq_playback::ZQSectionPicturePass>(
        pane,
        [model, channel](const tagVEXTALTime &time) {
          return model && channel && model->playbackControl_SetProgress(channel, time);
        },
        [channel] { return channel ? channel->previewInfoBean()->lastSectionErrorCode() : 0; });
  }
  if (const auto date = ZQPublicUtil::getDateWithTime(startTime)) initTime(*date);
  currentSectionIndexPath = {0, 0};
}

void Overview::initTime(Date date) {
  zeroClock = zq_playback::zqSectionZeroClock(date);
  ZQRecordFileView *strip = strip_->recordFileView();
  strip->gradutionState = 30;
  strip->sectionDate = date;
  strip->recordCellBean = recordCellBean_;
}

void Overview::initViews() {
  ZQBaseHomeViewController::initViews();
  initMainView();
  layoutFor(platform::ui::ScreenMetrics::statusBarOrientation(window()));
}

void Overview::loadTheme() { ZQBaseHomeViewController::loadTheme(); }
void Overview::initListener() { ZQBaseHomeViewController::initListener(); }

void Overview::loadData() {
  ZQBaseHomeViewController::loadData();
  sectionFirstShow();
  count_->screenButton_4->setEnabled(true);
  count_->screenButton_4->setChecked(true);
  count_->screenButton_9->setEnabled(false);
}

Overview::Records Overview::autoSearchFileList() const {
  return search_ ? search_->autoSearchFileList() : Records{};
}

bool Overview::isUpdateRecordFile() const { return search_ && search_->isUpdateRecordFile(); }

Overview::Segments Overview::segments() const {
  return recordCellBean_ ? recordCellBean_->sectionRecordFrameImageList.snapshot() : Segments{};
}

Overview::Date Overview::deviceNow() const {
  return zq_playback::zqDevicePresentDate(deviceInfoBean_);
}

// ------------------------------------------------------ the strip's host

Overview::Level Overview::stripLevel() const {
  return {startTime,   endTime, screenNumbersState, zeroClock, currentSectionIndexPath.row,
          isLandScreen};
}

std::optional<Overview::Records> Overview::stripLevelRecords() const {
  if (!levels.hasRecords()) return std::nullopt;
  return dealVideoFile();
}

void Overview::stripScheduleSearch(zq_playback::ZQSectionRecordSearch::Window window,
                                   std::function<void()> done) {
  if (search_) search_->scheduleStripSearch(std::move(window), std::move(done));
}

void Overview::stripAdjustmentShown(bool shown) {
  if (shown) {
    tabBar_->bottomTabBar->setVisible(!isLandScreen);
    return;
  }
  tabBar_->showAction();
  tabBar_->startHideBottomTabBarTimer();
}

// ------------------------------------------------------- cut and search

void Overview::sectionFirstShow() {
  QMTKProgressHUD::showLoading();
  equalForSectionRecordFrameImageListWithStartTime(startTime, endTime);
  if (!search_) {
    QMTKProgressHUD::dismiss();
    return;
  }
  const tagVEXTALTime start = startTime, end = endTime;
  search_->searchRange(start, end, [this, life = lifeWeak_, start, end](const Records &found) {
    if (!life.lock()) return;
    QMTKProgressHUD::dismiss();
    isFourOrNineSection = false;
    setSectionRecordFrameImageList(found, start, end);
  });
}

void Overview::equalForSectionRecordFrameImageListWithStartTime(const tagVEXTALTime &start,
                                                                const tagVEXTALTime &end) {
  if (!recordCellBean_) return;
  zq_playback::zqSectionCut(*recordCellBean_, start, end,
                            static_cast<uint32_t>(screenNumbersState));
  if (collectionView) collectionView->reloadData();
}

void Overview::setSectionRecordFrameImageList(const Records &records, const tagVEXTALTime &start,
                                              const tagVEXTALTime &end) {
  // A cut started while a pass runs ends that pass first: never two on a pane.
  if (pass_) pass_->stop();
  isEndSetProgress = false;
  currentSectionIndexPath = {0, 0};
  passRow_ = 0;
  strip_->updateRecordFileViewHalfHourWidthAndGradutionState();
  if (!recordCellBean_ || !recordCellBean_->channelInfo) return;
  levels.beginCut(records, isFourOrNineSection);
  equalForSectionRecordFrameImageListWithStartTime(start, end);
  dealWithVideoRecordFile(records);
  range_->showTime(currentSectionIndexPath.row);
  updateBarStatus();
}

void Overview::dealWithVideoRecordFile(const Records &records) {
  const Segments list = segments();
  zq_playback::zqSectionDealRecords(list, records);
  if (list.size() <= 1) return;
  strip_->middleDate = zq_playback::zqSectionMiddleDate(list);
  strip_->timeToSpaceWithSelectPlayDataBean(list.front(), true, false, false);
  recordCellBean_->hasSectionCopyYUV = false;
  if (recordCellBean_->channelInfo)
    recordCellBean_->channelInfo->previewInfoBean()->setLastSectionErrorCode(0);
  recordFromSectionRecordYUVData();
}

void Overview::recordFromSectionRecordYUVData() {
  if (!pass_) return;
  pass_->start(
      static_cast<uint32_t>(screenNumbersState),
      [this, life = lifeWeak_] {
        if (life.lock() && collectionView) collectionView->reloadData();
      },
      [this](const Segments &pictured) {
        // On the pass's queue; the levels take their own lock.
        levels.storePictured(pictured, passRow_.load());
      },
      [this, life = lifeWeak_] {
        if (!life.lock()) return;
        for (const Segment &segment : segments())
          if (!segment->sectionPictureFile.empty())
            writtenPictures_.insert(segment->sectionPictureFile);
        // Finished first: the bar state lets the count and cut-again
        // buttons act again only once the level is complete.
        isEndSetProgress = true;
        updateBarStatus();
      });
}

// ----------------------------------------------------------- the chooser

void Overview::resetTimeSectionWithStartTime(const std::string &start, const std::string &end) {
  const auto range = zq_playback::zqSectionRangeFromTexts(start, end);
  if (!range) return;
  if (pass_) pass_->stop();
  if (search_) search_->cancel();
  rightBarButton->hide();
  for (const Segment &segment : segments()) segment->freeYUVBuff();
  levels.clear();
  startTime = range->start;
  endTime = range->end;
  if (recordCellBean_) {
    recordCellBean_->sectionRecordStartTime = startTime;
    recordCellBean_->sectionRecordEndTime = endTime;
  }
  if (const auto date = ZQPublicUtil::getDateWithTime(startTime)) initTime(*date);
  sectionFirstShow();
}

// ------------------------------------------------------------ bar state

void Overview::updateBarStatus() {
  const auto state = zq_playback::zqSectionBarState(segments(), currentSectionIndexPath.row,
                                                    static_cast<uint32_t>(screenNumbersState));
  if (!state) return;
  // While a pass runs the count and cut-again buttons would start a second
  // pass or a level on an unfinished one: they wait for it.
  const bool passing = !isEndSetProgress.load();
  tabBar_->sectionSaveButton->setEnabled(state->save);
  tabBar_->sectionAgainButton->setEnabled(state->cutAgain && !passing);
  tabBar_->sectionPlayButton->setEnabled(state->play);
  QPushButton *other = count_->otherButton();
  other->setEnabled(state->otherCount && !passing);
  updateSectionAgainAndScreenButtonState();
}

// ------------------------------------------------ background, foreground

void Overview::enterBackgroundForRecordSection(const platform::Notification &) {
  const Pane pane = recordCellBean_;
  const Model model = recordModel_;
  if (!pane || !model) return;
  platform::DispatchQueue::global()->async([model, pane] {
    if (const auto player = model->player()) player->stopPlayback(pane);
  });
}

void Overview::enterForegroundForRecordSection(const platform::Notification &) {
  const Pane pane = recordCellBean_;
  const Model model = recordModel_;
  if (!pane || !model) return;
  const tagVEXTALTime at = zq_playback::zqSectionLevelRange(segments()).end;
  platform::DispatchQueue::global()->async([model, pane, at] {
    const Device device = pane->channelInfo
                              ? ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(
                                    pane->channelInfo->deviceId())
                              : nullptr;
    if (const auto player = model->player())
      player->startPlayBackWithRecordCellBean(pane, at, device);
  });
}
