// The segment playing screen's loading, record search and replay, and what
// it does when it appears, leaves, goes to the background, comes back and
// rotates. The rules without widgets are zq_section_playing_search.h's.
//
// The search runs on its caller's queue (a global one for the date picker
// and the stream restart) and blocks while the device answers; whatever it
// does to views, timers, the time line or the pane's spans goes to the main
// queue (at once when it already runs there).
#include <QLabel>
#include <mutex>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_post_helpers.h"
#include "app/foundation/zq_public_util.h"
#include "app/live/screens/zq_live_device_orientation.h"
#include "app/kit/screens/zq_alert_view.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/playback/screens/zq_section_record_playing_view_controller.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_recordings_screen_time_line.h"
#include "app/playback/zq_section_playing_search.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/application.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"

namespace {

using Screen = ZQSectionRecordPlayingViewController;

constexpr const char *kSearchNoRecordingToast = "该时间点没有录像";
constexpr const char *kSearchMobileDataToast = "您正在使用数据流量，可能产生额外费用。";

// On the main thread at once, else queued there while the screen lives.
void searchOnMain(const std::weak_ptr<int> &life, std::function<void()> work) {
  if (platform::mainQueue()->isMainThread()) {
    work();
    return;
  }
  platform::mainQueue()->async([life, work = std::move(work)] {
    if (life.lock()) work();
  });
}

// `work` on the default global queue, then `then` on the main queue while
// the screen lives.
void searchOnGlobal(const std::weak_ptr<int> &life, std::function<void()> work,
                    std::function<void()> then = {}) {
  platform::DispatchQueue::global()->async([life, work = std::move(work), then = std::move(then)] {
    work();
    if (then)
      platform::mainQueue()->async([life, then] {
        if (life.lock()) then();
      });
  });
}

// Merges of the pane's list read and replace it whole: one at a time.
std::mutex &searchListLock() {
  static std::mutex lock;
  return lock;
}

std::optional<double> searchSeconds(const YYDate &date) {
  if (!date) return std::nullopt;
  return std::chrono::duration<double>(date->time_since_epoch()).count();
}

void searchStopTimers(Screen &s) {
  s.drive().stopTimers();
  if (s.playerTimer) s.playerTimer->invalidate();
  s.playerTimer.reset();
  s.fullScreen().stopHideViewTimer();
}

void searchStopTimer(std::shared_ptr<platform::Timer> &timer) {
  if (timer) timer->invalidate();
  timer.reset();
}

std::string searchText(const char *key) { return platform::Localizer::localizedString(key); }

}  // namespace

// ----------------------------------------------------------------- loading

void ZQSectionRecordPlayingViewController::loadData() {
  ZQBaseHomeViewController::loadData();
  initTimeWithDate(std::nullopt);
  if (!recordCellBean) return;
  const Records copy = recordCellBean->sectionVideoRecordList.snapshot();
  timeToSpaceWithNewList(copy);
  if (copy.empty()) return;
  recordCellBean->sectionRecordStartTime = copy.front()->startTime();
  recordCellBean->sectionRecordEndTime = copy.back()->stopTime();
  recordCellBean->sectionVideoRecord =
      getFindDataWithSelectTime(playDataBean ? playDataBean->sectionStartTime : tagVEXTALTime{});
}

void ZQSectionRecordPlayingViewController::initTimeWithDate(std::optional<Date> date) {
  tagVEXTALTime t{};
  Date shown = 0;
  if (date) {
    shown = *date;
    t = ZQPublicUtil::getGregorianTimeStructWithDate(shown);
  } else {
    t = playDataBean ? playDataBean->sectionStartTime : tagVEXTALTime{};
    // A segment without a start shows the present day.
    shown = ZQPublicUtil::getDateWithTime(t).value_or(platform::dateNow());
  }
  search_->timeLabel->setText(
      QString::asprintf("%02u:%02u:%02u", t.dwHour, t.dwMinute, t.dwSecond));
  search_->dateLabel->setText(QString::asprintf("%04u-%02u-%02u", t.dwYear, t.dwMonth, t.dwDay));
  timeLineView->setRecordModel(recordModel);
  zeroClock = zq_playback::zqRecordingsZeroClock(shown);
  timeLineView->setDelegate(drive_);
  timeLineView->setXOffset(xOffsetFromAbsDate(shown));
  timeLineView->update();
  drive_->stepLength();
}

double ZQSectionRecordPlayingViewController::xOffsetFromAbsDate(Date date) {
  const int32_t gradution = recordCellBean ? recordCellBean->gradutionState.load() : 30;
  return zq_playback::zqRecordingsXOffset(zeroClock, date, timeLineView->halfHourWidth(),
                                          gradution);
}

ZQSectionRecordPlayingViewController::Date ZQSectionRecordPlayingViewController::absDateFromXoffset(
    double x) {
  const int32_t gradution = recordCellBean ? recordCellBean->gradutionState.load() : 30;
  return zq_playback::zqRecordingsDateAtOffset(zeroClock, x, timeLineView->halfHourWidth(),
                                               gradution);
}

// ------------------------------------------------------------------ search

void ZQSectionRecordPlayingViewController::getRecordListWithTime(const std::string &time) {
  if (recordCellBean && recordCellBean->isRecording.load())
    searchOnMain(lifeWeak_, [this] {
      if (recordCellBean->isRecording.load()) pictures_->onVideoButtonClick(nullptr);
    });
  if (!QMTKNetworkUtil::isConnected()) {
    searchOnMain(lifeWeak_, [this] { showNoNetworkAlertView(); });
    return;
  }
  startReplaybackWithTime(time);
}

void ZQSectionRecordPlayingViewController::startReplaybackWithTime(const std::string &time) {
  if (!recordCellBean || !recordCellBean->channelInfo) return;
  const auto window = zq_playback::zqSectionWindowAround(time, halfScreenWidthOfTime);
  if (!window) return;
  const Channel channel = recordCellBean->channelInfo;
  const Device device =
      ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId());
  queryVideoRecordWithChannelInfoBean(channel, device, window->start, window->stop, window->select,
                                      nullptr);
}

void ZQSectionRecordPlayingViewController::queryVideoRecordWithChannelInfoBean(
    const Channel &, const Device &, const tagVEXTALTime &startTime, const tagVEXTALTime &stopTime,
    const tagVEXTALTime &selectedTime, ListBlock compBlock) {
  const Pane pane = recordCellBean;
  const Model model = recordModel;
  if (!pane || !model) return;
  const std::optional<Date> selected = ZQPublicUtil::getDateWithTime(selectedTime);
  searchOnMain(lifeWeak_, [this, selected] { drive_->lastQueryDate = selected; });
  const std::optional<Date> start = ZQPublicUtil::getDateWithTime(startTime);
  const std::optional<Date> stop = ZQPublicUtil::getDateWithTime(stopTime);
  const Records found =
      start && stop ? model->queryRecordListWithPlaybackCell(pane, *start, *stop) : Records{};

  if (!found.empty()) {
    pane->isHasVideoFile = true;
    getVideoRecordListWithNewList(found);
    timeToSpaceWithNewList(pane->sectionVideoRecordList.snapshot());
    if (compBlock) {
      compBlock(found);
      return;
    }
    const Record current = getFindDataWithSelectTime(selectedTime);
    pane->sectionVideoRecord = current;
    const std::optional<Date> at = getDateWithFindData(current);
    searchOnMain(lifeWeak_, [this, at] {
      pauseButton->setChecked(true);
      if (at) {
        timeLineView->setXOffset(xOffsetFromAbsDate(*at));
        timeLineView->update();
      }
      drive_->pauseTime.reset();
    });
    pane->isSectionEnable = true;
    pane->isSectionPlaying = true;
    pane->sectionSelectTime = selectedTime;
    startReplayWithSpeed(pane->currentSpeed.load());
    return;
  }

  APP_LOG_INFO("Query failed!Error code:%i",
               pane->channelInfo ? pane->channelInfo->previewInfoBean()->lastRecordErrorCode() : 0);
  // The red line and the timers are the main thread's: the end of playback
  // is decided there.
  searchOnMain(lifeWeak_, [this, pane] {
    if (!zq_playback::zqSectionEmptySearchEndsPlayback(pane->sectionVideoRecordList.snapshot(),
                                                       drive_->redLineDate))
      return;
    searchStopTimer(drive_->proofreadTimer);
    searchStopTimer(drive_->timeLineTimer);
    pane->isSectionPlaying = false;
    pane->isSectionEnable = false;
    pane->isHasVideoFile = false;
    updateBarStatus();
    QMTKToast::showWithText(searchText(kSearchNoRecordingToast));
  });
}

void ZQSectionRecordPlayingViewController::getVideoRecordListWithNewList(Records newList) {
  if (!recordCellBean) return;
  std::lock_guard<std::mutex> hold(searchListLock());
  QMTKSaveMutableArray<ZQFindData> &list = recordCellBean->sectionVideoRecordList;
  list.resetObjectsFromArray(zq_playback::zqSectionMergedRecordList(list.snapshot(), newList));
}

ZQSectionRecordPlayingViewController::Record
ZQSectionRecordPlayingViewController::getFindDataWithSelectTime(const tagVEXTALTime &time) {
  if (!recordCellBean) return nullptr;
  return zq_playback::zqSectionFindDataWithSelectTime(
      recordCellBean->sectionVideoRecordList.snapshot(), time);
}

void ZQSectionRecordPlayingViewController::startReplayWithSpeed(int32_t) {
  const Pane pane = recordCellBean;
  const Model model = recordModel;
  if (!pane || !model) return;
  const Record current = pane->sectionVideoRecord;
  const tagVEXTALTime start =
      current ? zq_playback::zqSectionReplayStartTime(*current) : pane->sectionSelectTime;
  pane->selectTime = start;
  pane->selectDate = ZQPublicUtil::getDateWithTime(start);
  searchOnMain(lifeWeak_, [this] { drive_->stepLength(); });
  // The model applies the pane's speed as the stream starts.
  model->startPlayWithRecordCellBean(pane);
  searchOnMain(lifeWeak_, [this, start] {
    const std::string text = drive_->pauseTime ? *drive_->pauseTime : getTimeString(start);
    if (const auto d = ZQPublicUtil::getDateWithGregorianDateString(text)) {
      timeLineView->setXOffset(xOffsetFromAbsDate(*d));
      timeLineView->update();
    }
  });
}

void ZQSectionRecordPlayingViewController::saveRecordingChannelBean(const Pane &pane) {
  if (!pane) return;
  if (ZQLiveCollectionViewCell *cell = collectionView->cellForItem(0))
    cell->videoButton->setChecked(false);
  if (recordModel)
    if (const auto player = recordModel->player()) player->stopRecordVideo(pane);
  pane->isRecording = false;
  toastView()->isPicture = false;
  pictures_->capturePicture(nullptr);
  timeLineView->setIsClipRecord(false);
  updateBarStatus();
}

void ZQSectionRecordPlayingViewController::timeToSpaceWithNewList(
    const std::optional<Records> &list) {
  searchOnMain(lifeWeak_, [this, list] {
    const Pane pane = recordCellBean;
    if (!pane) return;
    pane->offsetRecordList.clear();
    const Channel channel = pane->channelInfo;
    const auto dst = channel ? channel->previewDstTimeBean() : nullptr;
    if (ZQPublicUtil::storage().readRecodTimeSynFlag() && dst && !dst->deviceTimeZone.empty()) {
      if (const auto d = searchSeconds(dst->dstStartDate))
        pane->offsetDstStart = xOffsetFromAbsDate(*d);
      if (const auto d = searchSeconds(dst->dstEndDate))
        pane->offsetDstEnd = xOffsetFromAbsDate(*d);
    }
    if (list)
      pane->offsetRecordList = zq_playback::zqSectionSpans(
          *list, zeroClock, timeLineView->halfHourWidth(), pane->gradutionState.load());
    drive_->timeToSpaceWithPlayDataBean(list ? playDataBean : nullptr);
    timeLineView->update();
  });
}

std::optional<ZQSectionRecordPlayingViewController::Date>
ZQSectionRecordPlayingViewController::getDateWithFindData(const Record &record) {
  if (!record) return std::nullopt;
  const Record current = recordCellBean ? recordCellBean->sectionVideoRecord : nullptr;
  return zq_playback::zqSectionDateWithFindData(*record, current.get());
}

void ZQSectionRecordPlayingViewController::locationTimeLineViewWithTime(const tagVEXTALTime &) {
  const std::optional<Date> at =
      getDateWithFindData(recordCellBean ? recordCellBean->sectionVideoRecord : nullptr);
  if (!at) return;
  searchOnMain(lifeWeak_, [this, at] {
    timeLineView->setXOffset(xOffsetFromAbsDate(*at));
    timeLineView->update();
  });
}

tagVEXTALTime ZQSectionRecordPlayingViewController::getTimeWithDate(Date date) {
  return ZQPublicUtil::getGregorianTimeStructWithDate(date);
}

std::string ZQSectionRecordPlayingViewController::getTimeString(const tagVEXTALTime &time) {
  return zq_playback::zqSectionTimeString(time);
}

std::optional<ZQSectionRecordPlayingViewController::Date>
ZQSectionRecordPlayingViewController::getDateWithTime(const tagVEXTALTime &time) {
  return zq_playback::zqSectionDateWithTime(time);
}

// ------------------------------------------------------------------ timers

void ZQSectionRecordPlayingViewController::startPlay() {
  searchStopTimer(playerTimer);
  // The main loop's timers fire while the user scrolls or drags as well.
  playerTimer =
      platform::Timer::scheduled(1.0 / 48, true, [life = lifeWeak_, this](platform::Timer &) {
        if (life.lock()) updateRecordPlayer();
      });
}

// -------------------------------------------------------------- life cycle

void ZQSectionRecordPlayingViewController::viewWillAppear(bool animated) {
  ZQBaseHomeViewController::viewWillAppear(animated);
  zqSetLiveFullScreen(false);
  platform::Application::shared().setIdleTimerDisabled(true);
  const auto orientation = platform::ui::ScreenMetrics::statusBarOrientation(window());
  if (platform::ui::ScreenMetrics::isLandscape(orientation)) {
    gIsLandScreen = true;
    fullScreen_->statusBarHidden = true;
    layout_->setLandFrame();
    collectionView->reloadData();
  } else if (platform::ui::ScreenMetrics::isPortrait(orientation)) {
    gIsLandScreen = false;
    setFrame();
    collectionView->reloadData();
  }
  layout_->laidOutOrientation_ = orientation;
  const Pane pane = recordCellBean;
  if (!QMTKNetworkUtil::isConnected()) {
    showNoNetworkAlertView();
    if (pane) {
      pane->isSectionEnable = false;
      pane->isSectionPlaying = false;
    }
  }
  ZQAppStorage &store = ZQPublicUtil::storage();
  if (QMTKNetworkUtil::isShowAlertIfNotWifi() && recordModel &&
      recordModel->getStuffCellNum() > 0 && !store.isAgreePlayIn3G) {
    store.isAgreePlayIn3G = true;
    QMTKToast::showWithText(searchText(kSearchMobileDataToast));
  }

  const Model model = recordModel;
  if (pane && pane->channelInfo && model) {
    const Channel channel = pane->channelInfo;
    const bool resume = isPausePlaying;
    const tagVEXTALTime start = playDataBean ? playDataBean->sectionStartTime : tagVEXTALTime{};
    searchOnGlobal(
        lifeWeak_,
        [model, pane, channel, resume, start] {
          if (resume) {
            // Back from the local files: the stream paused when the screen left.
            model->playbackControl_Resume(channel);
            model->playbackControl_SetSpeed(channel, pane->currentSpeed.load());
            pane->isSectionPlaying = true;
            return;
          }
          if (model->playbackControl_SetProgress(channel, start)) {
            pane->isSectionPlaying = true;
            pane->isSectionEnable = true;
          }
          zqpost::postDelayBackgroundThread(
              [model, pane, channel] {
                model->playbackControl_SetSpeed(channel, pane->currentSpeed.load());
              },
              1.0f);
        },
        [this] {
          startPlay();
          drive_->startTimeLineTimer();
          drive_->startProofread();
          drive_->updateTimeLineView();
          updateBarStatus();
        });
  }

  shownObservers_.clear();
  auto observe = [this](const char *name, std::function<void(const platform::Notification &)> h) {
    shownObservers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, [life = lifeWeak_, h](const platform::Notification &n) {
          searchOnMain(life, [h, n] { h(n); });
        }));
  };
  observe(platform::Application::kDidEnterBackgroundNotification,
          [this](const platform::Notification &n) { enterBackgroundForRecord(n); });
  observe(platform::Application::kWillEnterForegroundNotification,
          [this](const platform::Notification &n) { enterForegroundForRecord(n); });
  observe(zqnotice::kCapturePictureSuccess,
          [this](const platform::Notification &n) { pictures_->capturePicture(&n); });
  observe(zqnotice::kJumpToFileManager,
          [this](const platform::Notification &) { controls_->jumpToFileManager(); });
}

void ZQSectionRecordPlayingViewController::viewWillDisappear(bool animated) {
  ZQBaseHomeViewController::viewWillDisappear(animated);
  zqSetLiveFullScreen(false);
  platform::Application::shared().setIdleTimerDisabled(false);
  fullScreen_->statusBarHidden = false;
  const Pane pane = recordCellBean;
  if (pane && pane->isRecording.load()) saveRecordingChannelBean(pane);
  const Model model = recordModel;
  if (pane && model) {
    const bool pause = isPausePlaying, stop = isStopStream;
    searchOnGlobal(
        lifeWeak_,
        [model, pane, pause, stop] {
          if (pause && pane->channelInfo) model->playbackControl_Pause(pane->channelInfo);
          if (stop) model->stopPlayWithRecordCellBean(pane);
        },
        [this] {
          searchStopTimers(*this);
          updateBarStatus();
        });
  }
  shownObservers_.clear();
}

void ZQSectionRecordPlayingViewController::enterBackgroundForRecord(
    const platform::Notification &) {
  const Pane pane = recordCellBean;
  if (pane && pane->isRecording.load()) saveRecordingChannelBean(pane);
  searchStopTimers(*this);
  if (pane && recordModel) {
    const Model model = recordModel;
    searchOnGlobal(
        lifeWeak_, [model, pane] { model->stopPlayWithRecordCellBean(pane); },
        [this] { updateBarStatus(); });
  }
  sound_->closeSound();
  collectionView->reloadData();
}

void ZQSectionRecordPlayingViewController::enterForegroundForRecord(
    const platform::Notification &) {
  const Pane pane = recordCellBean;
  const Model model = recordModel;
  if (!pane || !model) return;
  // Set before the start: the model calls it as the pane starts playing.
  model->setPlayBackCompletionBlock([life = lifeWeak_, this](const Pane &) {
    platform::mainQueue()->async([life, this] {
      if (!life.lock()) return;
      if (deviceInfoBean && deviceInfoBean->isDeviceSDKLoggedIn()) {
        startPlay();
        drive_->startTimeLineTimer();
        drive_->startProofread();
        drive_->updateTimeLineView();
      }
      updateBarStatus();
    });
  });
  const Date at = drive_->redLineDate;
  platform::DispatchQueue::global()->async([model, pane, at] {
    pane->selectTime = ZQPublicUtil::getGregorianTimeStructWithDate(at);
    pane->selectDate = at;
    model->startPlayWithRecordCellBean(pane);
  });
}

// ---------------------------------------------------------------- rotation

unsigned ZQSectionRecordPlayingViewController::supportedInterfaceOrientations() const {
  return platform::ui::kMaskAllButUpsideDown;
}

bool ZQSectionRecordPlayingViewController::gestureRecognizerShouldBegin(
    platform::ui::InteractivePopGesture *) {
  return false;
}

void ZQSectionRecordPlayingViewController::viewDidLayoutSubviews() {
  ZQBaseHomeViewController::viewDidLayoutSubviews();
  if (isViewLoaded())
    zq_live_orientation::turnByWindowShape(*layout_, layout_->laidOutOrientation_);
}
