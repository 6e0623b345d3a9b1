// Record search and its segment tests, the calendar and the start-time
// picker, the record-type filter, alarm-event and instant playback, the
// device-change and alarm notices, and the play-time limit.
#include <QLabel>
#include <QString>
#include <cmath>

#include "app/codes/zq_kept_record_errors.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_play_time_alert_controller.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_start_time.h"
#include "app/playback/zq_recordings_screen_time_line.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "app/playback/screens/zq_record_calendar_pictures.h"

namespace {

std::string searchLocalized(const char *key) { return platform::Localizer::localizedString(key); }

}  // namespace

namespace {

// The calendar panel reaches the screen through this adapter. It keeps a plain reference and owns
// nothing, so the screen must outlive it. The model and the selected pane are looked up on each
// call, so a change of either is seen at once.
class RecordingsCalendarHost : public ZQRecordingsCalendarHost {
 public:
  explicit RecordingsCalendarHost(ZQRecordingsViewController &screen) : s_(screen) {}
  QWidget *screenView() override { return &s_; }
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }
  Pane selectedPane() override { return s_.selectedPane_(); }
  ZQChoseDateView *choseTimeView() override { return s_.choseTimeView(); }
  QWidget *blackView() override { return s_.blackView(); }
  ZQGraduationView *graduationView() override { return s_.speedPanel.graduationView(); }
  void slideSidePanel(QWidget *view, bool show) override { s_.sidePanel.showView(view, show); }
  void tapOn(QWidget *cover) override { s_.tapGestureRecognizer(cover); }
  void stopFollowing() override { s_.timers.closeTimeLineTimer(); }
  void showTime(std::optional<Date> date) override {
    s_.timeLinePanel.updateMiddleTimeOfTimeView(date);
  }
  // A new search drops the records already found, because restartSelectRecordCell empties the
  // pane's list before it queries.
  void searchAgain(const Pane &pane) override { s_.restartSelectRecordCell(pane); }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

// The adapter class stays private to this source file; callers get the interface and own the
// object.
std::unique_ptr<ZQRecordingsCalendarHost> zqRecordingsCalendarHost(
    ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsCalendarHost>(screen);
}

void ZQRecordingsViewController::onSearchButtonClick() { calendar.onSearchButtonClick(); }

namespace {

// The same kind of adapter for the record-type filter, with the same lifetime rule: it borrows the
// screen. A changed filter takes effect through searchAgain, which discards the old results and
// queries afresh.
class RecordingsRecordTypeHost : public ZQRecordingsRecordTypeHost {
 public:
  explicit RecordingsRecordTypeHost(ZQRecordingsViewController &screen) : s_(screen) {}
  QWidget *screenView() override { return &s_; }
  Pane selectedPane() override { return s_.selectedPane_(); }
  std::shared_ptr<ZQDeviceInfoBean> deviceOf(const Pane &pane) override {
    return s_.deviceOf_(pane);
  }
  void tapOn(QWidget *cover) override { s_.tapGestureRecognizer(cover); }
  void searchAgain(const Pane &pane) override { s_.restartSelectRecordCell(pane); }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

std::unique_ptr<ZQRecordingsRecordTypeHost> zqRecordingsRecordTypeHost(
    ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsRecordTypeHost>(screen);
}

void ZQRecordingsViewController::onAlarmEventButtonClick() {
  recordTypes.onAlarmEventButtonClick();
}

// -------------------------------------------------------- segments, window

bool ZQRecordingsViewController::inRecordList(const Pane &pane, Date selectDate) {
  // A null pane is in no recording. The test runs on one snapshot of the list, so it does not walk
  // the live list.
  return pane &&
         zq_playback::zqRecordingsInRecordList(pane->videoRecordList.snapshot(), selectDate);
}

// Searches the stretch of time visible on the line. The window is worked out here, the search runs
// on a global queue, and its result comes back to the main queue to redraw the line. The line is
// read directly, so this must be called on the main thread, unlike checkFindlistWith.
void ZQRecordingsViewController::queryRecordFile(const Pane &pane, bool isNeedSetPragress) {
  if (!pane) return;
  // A pane without a channel has nothing to search, so the line is given no records.
  if (!pane->channelInfo) {
    timeLinePanel.timeToSpaceWithNewList(nullptr);
    return;
  }
  const Model model = playbackModel;
  if (!model) return;
  timeLinePanel.halfScreenWidthOfTime = zq_playback::zqRecordingsHalfScreenWidthOfTime(
      timeLinePanel.screenWidth_(), pane->gradutionState.load(),
      timeLinePanel.line_()->halfHourWidth());
  const Date selectDate = pane->selectDate.value_or(platform::dateNow());
  // The window reaches equally far to both sides: with a selected time of 12:00 and a half width
  // of 3600 seconds it runs from 11:00 to 13:00.
  const Date start = selectDate - timeLinePanel.halfScreenWidthOfTime,
             end = selectDate + timeLinePanel.halfScreenWidthOfTime;
  // The queued work holds the screen as a bare pointer, and this weak handle tells whether it
  // still exists. The model and the pane are held by shared pointers and last until the search
  // ends.
  const std::weak_ptr<int> life = life_;
  platform::DispatchQueue::global()->async([this, life, model, pane, selectDate, start, end,
                                            isNeedSetPragress] {
    model->checkRecordsWithPlaybackCell(
        pane, selectDate, start, end, isNeedSetPragress, [this, life](const ZQFindData::List &) {
          platform::mainQueue()->async([this, life] {
            if (!life.lock()) return;
            // Passing false keeps the records already drawn while the new ones are added. The
            // timers start only now, after the search has reported.
            timeLinePanel.updateTimeLineViewWithIsNeedClearOldList(false);
            timers.startDragPlayTimer();
            timers.startProofreadTimer();
          });
        });
  });
}

void ZQRecordingsViewController::checkFindlistWith(const Pane &pane) {
  // Called on a background queue: the screen is reached through the main queue.
  const std::weak_ptr<int> life = life_;
  // Wraps work for the main queue so that it is dropped if the screen has gone by the time its
  // turn comes. The check is made when the work runs, not when it is queued.
  const auto onMain = [life](std::function<void()> work) {
    platform::mainQueue()->async([life, work = std::move(work)] {
      if (life.lock()) work();
    });
  };
  if (!pane) return;
  if (!pane->channelInfo) {
    onMain([this] { timeLinePanel.updateTimeLineViewWithIsNeedClearOldList(true); });
    return;
  }
  const Model model = playbackModel;
  if (!model) return;
  // The window is formed on the main thread, where the line's scale lives.
  onMain([this, life, model, pane] {
    // The line is moved to the pane's date first, then the half width is taken from its current
    // scale, and the search window is built from both. The search itself goes back to a global
    // queue so that it does not hold up the main thread.
    timeLinePanel.updateMiddleTimeOfTimeView(pane->selectDate);
    timeLinePanel.halfScreenWidthOfTime = zq_playback::zqRecordingsHalfScreenWidthOfTime(
        timeLinePanel.screenWidth_(), pane->gradutionState.load(),
        timeLinePanel.line_()->halfHourWidth());
    const Date selectDate = pane->selectDate.value_or(platform::dateNow());
    const Date start = selectDate - timeLinePanel.halfScreenWidthOfTime,
               end = selectDate + timeLinePanel.halfScreenWidthOfTime;
    platform::DispatchQueue::global()->async([this, life, model, pane, selectDate, start, end] {
      model->checkRecordListWithPlaybackCell(
          pane, selectDate, start, end, [this, life](const ZQFindData::List &) {
            platform::mainQueue()->async([this, life] {
              if (life.lock()) timeLinePanel.updateTimeLineViewWithIsNeedClearOldList(false);
            });
          });
    });
  });
}

// Throws away what the pane has found and searches again. The state is reset at once on the
// calling thread, the stop and the query follow on a global queue, and the buttons and timers are
// brought up to date on the main queue afterwards.
void ZQRecordingsViewController::restartSelectRecordCell(const Pane &pane) {
  if (!pane) return;
  timeLinePanel.timeToSpaceWithNewList(nullptr);
  // A running recording is finished before the stream it comes from is stopped below.
  if (pane->isRecording) pictures.saveRecordingChannelBean(pane);
  // The proofread timer stays off while the list is empty and is started again after the query.
  timers.closeProofreadTimer();
  pane->hasVideoData = false;
  pane->videoRecordList.removeAllObjects();
  // The window searched is the one now visible.
  if (pane->selectDate) {
    // Without a selected date the earlier query range is left as it is.
    pane->queryRangeStartDate = *pane->selectDate - timeLinePanel.halfScreenWidthOfTime;
    pane->queryRangeEndDate = *pane->selectDate + timeLinePanel.halfScreenWidthOfTime;
  }
  const Model model = playbackModel;
  const std::weak_ptr<int> life = life_;
  if (model)
    platform::DispatchQueue::global()->async([this, life, model, pane] {
      // Stop and query share one queued block, so the old stream is stopped before the new query
      // begins. A pane without a channel skips the stop.
      if (pane->channelInfo) model->stopRecordWithArray({pane});
      model->queryVideoRecordWithCellBean(pane);
      platform::mainQueue()->async([this, life, pane] {
        if (!life.lock()) return;
        // The speed panel is involved only for a pane that is not at normal speed.
        if (pane->currentSpeed.load() != zq_playback::kZQPlaybackSpeedNormal)
          speedPanel.setSpeedWithRecordCell(pane);
        timeLinePanel.updateTimeLineViewWithIsNeedClearOldList(true);
        updateButtons();
        // The mark is cleared only here, once the query call has returned and the screen is known
        // to exist.
        isChangingStream = false;
        timers.closeTimeLineTimer();
        timers.startProofreadTimer();
      });
    });
  // This does not wait for the queued work: the alert closes straight away.
  recordTypes.dismissAlarmEventAlertView();
}

ZQRecordingsViewController::Pane ZQRecordingsViewController::updateStartAndEndTimeWithCell(
    const Pane &pane) {
  // Turns the line's position into the pane's start, end and selected times. The pane is changed
  // in place and handed back, so a caller can use the result directly in a list.
  if (!pane) return pane;
  ZQTimeLineView *line = timeLinePanel.line_();
  const Date under = zq_playback::zqRecordingsDateAtOffset(
      timeLinePanel.zeroClock, line->xOffset(), line->halfHourWidth(), pane->gradutionState.load());
  // Whole seconds, as the text of the date reads.
  const Date d =
      ZQPublicUtil::getDateWithGregorianDateString(ZQPublicUtil::getDateStringWithDate(under))
          .value_or(std::floor(under));
  // The half width is refreshed before the two ends are computed, since the line may have been
  // rescaled. With 12:00:00 under the middle and 1800 seconds to each side, the pane gets 11:30:00
  // to 12:30:00.
  timeLinePanel.halfScreenWidthOfTime = zq_playback::zqRecordingsHalfScreenWidthOfTime(
      timeLinePanel.screenWidth_(), pane->gradutionState.load(), line->halfHourWidth());
  pane->recordStartTime =
      ZQPublicUtil::getGregorianTimeStructWithDate(d - timeLinePanel.halfScreenWidthOfTime);
  pane->recordEndTime =
      ZQPublicUtil::getGregorianTimeStructWithDate(d + timeLinePanel.halfScreenWidthOfTime);
  pane->selectTime = ZQPublicUtil::getGregorianTimeStructWithDate(d);
  return pane;
}

// ----------------------------------------------------- instant playback

void ZQRecordingsViewController::seePlaybackOrAlarmEventPlaybackWithTime(const std::string &time) {
  // Shows the screen's channel alone at the given time. A pane that already holds the channel is
  // reused; otherwise a place is found for it among the four, and in both cases the page ends up
  // as a single pane on the target.
  const Model model = playbackModel;
  if (!model) return;
  // Zero also stands when there is no channel to play: the toast appears and the page still turns
  // to the first pane.
  int64_t target = 0;
  if (channelInfoBean) {
    bool held = false;
    const Panes panes = model->getRecordCellList();
    for (size_t i = 0; i < panes.size(); ++i) {
      const Pane &pane = panes[i];
      if (!pane || !pane->channelInfo || !pane->channelInfo->isSame(*channelInfoBean)) continue;
      model->resetRecordCellBean(pane, time);
      // The pane takes over the screen's own channel object, so that both refer to the same one
      // even if they had been equal but separate.
      pane->channelInfo = channelInfoBean;
      target = static_cast<int64_t>(i);
      held = true;
      break;
    }
    if (!held) {
      // With four channels held there is no free pane, so the one at index 3 is given up to make
      // room.
      if (model->channelListFromCellList(panes).size() >= 4) model->deleteVideoCellWithIndex(3);
      // The list is read again because the deletion may have changed it. The first pane without a
      // channel in sorted order is the free place; if none is found, position 0 is used.
      const Panes ordered = model->sortRecordCellList(model->getRecordCellList(), 4);
      int64_t position = 0;
      for (size_t k = 0; k < ordered.size(); ++k)
        if (ordered[k] && !ordered[k]->channelInfo) {
          position = static_cast<int64_t>(k);
          break;
        }
      // The free place was found in the sorted order, so it is converted to an index for the model
      // before the channel is added there.
      target = ZQPublicUtil::sortLiveIndexWithScreenModel(position, 4);
      model->addRecordCellListWithChannelInfoList({channelInfoBean}, time, true, target);
    }
  } else {
    QMTKToast::showWithText(searchLocalized("请确认设备是否正常在线"));
  }
  // The target is selected and the single-pane layout set before the page number is read, since
  // the number asked for is the one under the new layout. The grid panel and the model must be
  // given the same pane count.
  model->selectRecordCellWithIndex(target);
  gridPanel.recordScreenNumberState = 1;
  model->setScreenModel(1);
  gridPanel.showCurrentPage(model->getCurrentPageNum());
  if (gRecordButton) gRecordButton->setImageForScreenBtnWithIsLandScreen(gIsLandScreen, 1);
}

// --------------------------------------------------------------- notices

void ZQRecordingsViewController::onDeviceStartPlaybackNotification(
    const platform::Notification &n) {
  const std::string deviceId = n.userInfo.value("DeviceId").asString();
  if (deviceId.empty()) {
    APP_LOG_INFO("SDK login notification callback=>Empty parameter");
    return;
  }
  const Device device = ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(deviceId);
  if (!device) {
    APP_LOG_INFO("SDK Logon Notification Callback=>Device Not Found");
    return;
  }
  const Model model = playbackModel;
  if (!model) return;
  // Only panes playing from this device are restarted. Each first gets the time window now under
  // the line, so playback picks up where the user is looking.
  Panes changed;
  for (const Pane &pane : model->getRecordCellList())
    if (pane && pane->channelInfo && pane->channelInfo->deviceId() == device->deviceId())
      changed.push_back(updateStartAndEndTimeWithCell(pane));
  // A device that is not on the screen causes no query and no redraw.
  if (changed.empty()) return;
  model->startQueryRecordWithArray(changed);
  onMainQueue_([this] {
    timeLinePanel.updateTimeLineViewWithIsNeedClearOldList(true);
    updateButtons();
    timers.startTimeLineTimer();
  });
}

void ZQRecordingsViewController::recordAlarmMessageNotification(const platform::Notification &n) {
  // On the SDK's callback thread: only the notice is read here. The panes
  // are matched on the main queue, and a stop never runs on the player's
  // own thread.
  bool handleOk = false, typeOk = false;
  const qlonglong handle =
      QString::fromStdString(n.userInfo.value("handle").asString()).toLongLong(&handleOk);
  const int32_t type =
      QString::fromStdString(n.userInfo.value("alarmType").asString()).toInt(&typeOk);
  // Both numbers must parse in full. A missing entry reads as an empty text, which fails to parse,
  // so an incomplete notice is dropped here.
  if (!handleOk || !typeOk) return;
  const std::weak_ptr<int> life = life_;
  platform::mainQueue()->async([this, life, handle, type] {
    if (!life.lock() || !playbackModel) return;
    const Model model = playbackModel;
    Pane found;
    void *matched = nullptr;
    // A null handle never matches, so a notice with handle 0 finds no pane.
    const auto same = [handle](void *h) {
      return h && reinterpret_cast<intptr_t>(h) == static_cast<intptr_t>(handle);
    };
    for (const Pane &pane : model->getRecordCellList()) {
      const Channel channel = pane ? pane->channelInfo : nullptr;
      if (!channel) continue;
      const auto preview = channel->previewInfoBean();
      // A channel may be playing through either of two handles. The one that matched is kept,
      // because the scrambled case below needs it, and the first matching pane ends the search.
      if (same(preview->recordStreamHandleSDK3()))
        matched = preview->recordStreamHandleSDK3();
      else if (same(preview->recordStreamHandleVMS()))
        matched = preview->recordStreamHandleVMS();
      if (matched) {
        found = pane;
        break;
      }
    }
    // The notice was queued, so its stream may have been closed before this block ran.
    if (!found) {
      APP_LOG_INFO("[Record]doStopLiveWithCell error:not found channel");
      return;
    }
    const Channel channel = found->channelInfo;
    // The two fish-eye cases only change flags and leave the stream running; a scrambled stream is
    // stopped if its status calls for it, and the remaining alarms stop the pane.
    switch (zq_playback::zqRecordingsStreamAlarm(type)) {
      case zq_playback::ZQRecordStreamAlarm::FishEye:
        // Hardware-decoded pictures cannot be dewarped.
        channel->setIsSupportFishEye(!ZQPublicUtil::storage().readiPhoneHardDecodeFlag());
        APP_LOG_INFO("[Record]updateFishEyeInfo ok |channelInfo:%@", channel->description());
        return;
      case zq_playback::ZQRecordStreamAlarm::NotFishEye:
        channel->setIsSupportFishEye(false);
        // This second flag records that the stream itself is not fish-eye, which the support flag
        // alone cannot tell, as hardware decoding clears that one too.
        channel->setIsNotFishEyeStream(true);
        APP_LOG_INFO("[Record]updateFishEyeInfo not fisheye |channelInfo:%@",
                     channel->description());
        return;
      case zq_playback::ZQRecordStreamAlarm::Scrambled:
        // The status read and the stop go to a global queue; the stop goes
        // through the model, which serialises it with the pane's start, and
        // the code is set after it so that the stop does not clear it.
        platform::DispatchQueue::global()->async([life, model, found, channel, matched] {
          // When the status does not call for a stop, the stream plays on and the channel's error
          // code is left alone.
          if (!zq_playback::zqRecordingsScrambledStreamStops(matched)) return;
          model->stopPlayWithRecordCellBean(found);
          platform::mainQueue()->async([life, channel] {
            if (!life.lock()) return;
            channel->previewInfoBean()->setLastRecordErrorCode(app::codes::kKeptRecordErrorSdk3);
            APP_LOG_INFO("[Record]doStopLiveWithCell ok |channelInfo:%@", channel->description());
          });
        });
        return;
      case zq_playback::ZQRecordStreamAlarm::Other:
        channel->previewInfoBean()->setLastRecordErrorCode(type);
        model->stopRecordWithArray({found});
        APP_LOG_INFO("[Record]doStopLiveWithCell ok |channelInfo:%@", channel->description());
        return;
    }
  });
}

// -------------------------------------------------------- play-time limit

void ZQRecordingsViewController::initPlayTimeCount() {
  ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
  // The tool outlives the screen: its blocks reach the screen only while
  // it is there.
  const std::weak_ptr<int> life = life_;
  // A dialog already on show is dismissed before the new alert is presented. A null alert
  // therefore only closes what is there.
  const auto present = [this](const std::shared_ptr<ZQPlayTimeAlert> &alert) {
    if (presentedViewController()) dismissViewControllerAnimated(true);
    if (alert) presentViewController(new ZQPlayTimeAlertController(alert), true);
  };
  tool.showAlert = [life, present](const std::shared_ptr<ZQPlayTimeAlert> &alert) {
    if (life.lock()) present(alert);
  };
  // Presents the alert, then marks the model as untouched for long and pauses the panes that are
  // playing. The grid is reloaded last, so that it shows their new state.
  tool.closeBlock = [this, life, present](const std::shared_ptr<ZQPlayTimeAlert> &alert) {
    if (!life.lock()) return;
    present(alert);
    if (!playbackModel) return;
    playbackModel->recordCellLongTimeNoTouch(true);
    for (const Pane &pane : playbackModel->getPlayingCellList()) pausePlayingRecordCell(pane);
    if (collectionView_) collectionView_->reloadData();
  };
  // Undoes the pause: the allowance starts afresh, the model's mark is cleared, and the panes get
  // the same call that closeBlock made. It goes over the current page, as panes already paused may
  // not be in the playing list.
  tool.resumeBlock = [this, life] {
    if (!life.lock()) return;
    ZQPlayTimeAlertTool::shareInstance().resetTime();
    if (!playbackModel) return;
    playbackModel->recordCellLongTimeNoTouch(false);
    const Panes page = playbackModel->getCurrentPageCellList();
    // Panes that are null or have no channel are logged as a dash, so the text keeps one entry per
    // pane: a channel named Door beside an empty pane gives "Door, -".
    std::string names;
    for (const Pane &pane : page)
      names += (names.empty() ? "" : ", ") +
               (pane && pane->channelInfo ? pane->channelInfo->channelDetailInfo()->channelName()
                                          : std::string("-"));
    APP_LOG_INFO("Play resumes after the pause for no activity: %@", names);
    for (const Pane &pane : page) pausePlayingRecordCell(pane);
  };
  // An alert left from before is dismissed last, when the tool already has this screen's blocks.
  tool.dismissAlertController();
}
