// The recordings screen's record search: the windows looked up for the
// line and for play, instant and alarm-event playback, and the play-time
// limit.
#include "app/playback/recordings/zq_recordings_search_panel.h"

#include <cmath>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/recordings/zq_recordings_grid_panel.h"
#include "app/playback/recordings/zq_recordings_pictures_panel.h"
#include "app/playback/recordings/zq_recordings_record_type_panel.h"
#include "app/playback/recordings/zq_recordings_speed_panel.h"
#include "app/playback/recordings/zq_recordings_time_line_panel.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_recordings_screen_time_line.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

ZQRecordingsSearchPanel::ZQRecordingsSearchPanel(std::unique_ptr<ZQRecordingsSearchHost> host,
                                                 zq_live::ZQVideoScreenState &state)
    : host_(std::move(host)), state_(state) {}

ZQRecordingsSearchPanel::~ZQRecordingsSearchPanel() = default;

// -------------------------------------------------------- segments, window

bool ZQRecordingsSearchPanel::inRecordList(const Pane &pane, Date selectDate) {
  // A null pane is in no list. The check works on a snapshot, not on the live list that a restart
  // empties.
  return pane &&
         zq_playback::zqRecordingsInRecordList(pane->videoRecordList.snapshot(), selectDate);
}

void ZQRecordingsSearchPanel::wire(ZQRecordingsMadeGrid &grid) { madeGrid_ = &grid; }

void ZQRecordingsSearchPanel::wire(ZQRecordingsGridItems &items,
                                   ZQRecordingsLocalRecordingSave &save,
                                   ZQRecordingsSpeedSelector &speed,
                                   ZQRecordingsRecordTypesAlert &recordTypes) {
  items_ = &items;
  save_ = &save;
  speed_ = &speed;
  recordTypes_ = &recordTypes;
}

// The pointers are null until this runs and are tested at each use, so a search without them still
// updates the line but leaves the timers and the buttons alone.
void ZQRecordingsSearchPanel::wire(ZQRecordingsPanePause &pause, ZQRecordingsToolsRefresh &refresh,
                                   ZQRecordingsTimerSwitches &timers) {
  pause_ = &pause;
  refresh_ = &refresh;
  timers_ = &timers;
}

// Searches the stretch of time visible on the line around the pane's date. The window is worked
// out on the calling thread, the model searches on the global queue, and the line is redrawn on
// the main queue. A pane without a channel just empties the line.
void ZQRecordingsSearchPanel::queryRecordFile(const Pane &pane, bool isNeedSetPragress) {
  if (!pane) return;
  if (!pane->channelInfo) {
    host_->timeLine().timeToSpaceWithNewList(nullptr);
    return;
  }
  const Model model = host_->model();
  if (!model) return;
  host_->timeLine().halfScreenWidthOfTime = zq_playback::zqRecordingsHalfScreenWidthOfTime(
      host_->timeLine().screenWidth_(), pane->gradutionState.load(),
      host_->timeLine().line_()->halfHourWidth());
  // The window reaches half a screen to each side: a date of 12:00 with a half width of 7200
  // seconds gives 10:00 to 14:00. A pane without a date is searched around the present time.
  const Date selectDate = pane->selectDate.value_or(platform::dateNow());
  const Date start = selectDate - host_->timeLine().halfScreenWidthOfTime,
             end = selectDate + host_->timeLine().halfScreenWidthOfTime;
  // The blocks hold a bare this, which does not keep the panel alive. The weak token is tested on
  // the main queue before a member is touched, and a result arriving after the panel is gone is
  // dropped.
  const std::weak_ptr<int> life = life_;
  platform::DispatchQueue::global()->async([this, life, model, pane, selectDate, start, end,
                                            isNeedSetPragress] {
    model->checkRecordsWithPlaybackCell(
        pane, selectDate, start, end, isNeedSetPragress, [this, life](const ZQFindData::List &) {
          platform::mainQueue()->async([this, life] {
            if (!life.lock()) return;
            host_->timeLine().updateTimeLineViewWithIsNeedClearOldList(false);
            // The timers start once the line has been updated from the search.
            if (timers_) timers_->startDragPlayTimer();
            if (timers_) timers_->startProofreadTimer();
          });
        });
  });
}

// Takes three steps: the window is formed on the main queue, the model searches on the global
// queue, and the line is redrawn on the main queue. The token is tested at both main-queue steps.
void ZQRecordingsSearchPanel::checkFindlistWith(const Pane &pane) {
  // Called on a background queue: the screen is reached through the main queue.
  const std::weak_ptr<int> life = life_;
  const auto onMain = [life](std::function<void()> work) {
    platform::mainQueue()->async([life, work = std::move(work)] {
      if (life.lock()) work();
    });
  };
  if (!pane) return;
  if (!pane->channelInfo) {
    onMain([this] { host_->timeLine().updateTimeLineViewWithIsNeedClearOldList(true); });
    return;
  }
  const Model model = host_->model();
  if (!model) return;
  // The window is formed on the main thread, where the line's scale lives.
  onMain([this, life, model, pane] {
    host_->timeLine().updateMiddleTimeOfTimeView(pane->selectDate);
    host_->timeLine().halfScreenWidthOfTime = zq_playback::zqRecordingsHalfScreenWidthOfTime(
        host_->timeLine().screenWidth_(), pane->gradutionState.load(),
        host_->timeLine().line_()->halfHourWidth());
    const Date selectDate = pane->selectDate.value_or(platform::dateNow());
    const Date start = selectDate - host_->timeLine().halfScreenWidthOfTime,
               end = selectDate + host_->timeLine().halfScreenWidthOfTime;
    // The dates are copied into the block, so moving the line during the search does not shift the
    // window being searched.
    platform::DispatchQueue::global()->async([this, life, model, pane, selectDate, start, end] {
      model->checkRecordListWithPlaybackCell(
          pane, selectDate, start, end, [this, life](const ZQFindData::List &) {
            platform::mainQueue()->async([this, life] {
              if (life.lock()) host_->timeLine().updateTimeLineViewWithIsNeedClearOldList(false);
            });
          });
    });
  });
}

// Starts the pane over: clears the line, saves a running recording, drops the old segments, then
// stops and queries again in the background. The type chosen on the record-type sheet takes effect
// through this call.
void ZQRecordingsSearchPanel::restartSelectRecordCell(const Pane &pane) {
  if (!pane) return;
  host_->timeLine().timeToSpaceWithNewList(nullptr);
  // The recording is saved before the background block below stops the stream it comes from.
  if (pane->isRecording && save_) save_->saveRecordingChannelBean(pane);
  // Stopped for the length of the search; the main-queue block at the end starts it again.
  if (timers_) timers_->closeProofreadTimer();
  pane->hasVideoData = false;
  // With the list empty, inRecordList finds nothing for this pane until new segments arrive.
  pane->videoRecordList.removeAllObjects();
  // The window searched is the one now visible.
  if (pane->selectDate) {
    // A selectDate of 50000 with a half width of 7200 gives 42800 to 57200. Without a selectDate
    // the pane keeps its earlier range.
    pane->queryRangeStartDate = *pane->selectDate - host_->timeLine().halfScreenWidthOfTime;
    pane->queryRangeEndDate = *pane->selectDate + host_->timeLine().halfScreenWidthOfTime;
  }
  const Model model = host_->model();
  const std::weak_ptr<int> life = life_;
  if (model)
    platform::DispatchQueue::global()->async([this, life, model, pane] {
      // Stop and query share one block, so the old playback is stopped before the new query
      // begins. A pane without a channel skips the stop but is still queried.
      if (pane->channelInfo) model->stopRecordWithArray({pane});
      model->queryVideoRecordWithCellBean(pane);
      platform::mainQueue()->async([this, life, pane] {
        if (!life.lock()) return;
        // A pane left at another speed has that speed set again after the query; at normal speed
        // there is nothing to send.
        if (pane->currentSpeed.load() != zq_playback::kZQPlaybackSpeedNormal && speed_)
          speed_->setSpeedWithRecordCell(pane);
        host_->timeLine().updateTimeLineViewWithIsNeedClearOldList(true);
        if (refresh_) refresh_->updateButtons();
        host_->streamChangeEnded();
        if (timers_) timers_->closeTimeLineTimer();
        if (timers_) timers_->startProofreadTimer();
      });
    });
  // Runs at once, without waiting for the search, and also when there is no model. This is what
  // closes the sheet after a type is chosen.
  if (recordTypes_) recordTypes_->dismissAlarmEventAlertView();
}

// Turns the line's scroll offset into the date under its middle and writes start, selected and end
// time into the pane. The pane passed in is changed and returned, not a copy.
ZQRecordingsSearchPanel::Pane ZQRecordingsSearchPanel::updateStartAndEndTimeWithCell(
    const Pane &pane) {
  if (!pane) return pane;
  ZQTimeLineView *line = host_->timeLine().line_();
  // The offset is turned into time with the line's width and the pane's scale step, so both have
  // to be current when this is called.
  const Date under =
      zq_playback::zqRecordingsDateAtOffset(host_->timeLine().zeroClock, line->xOffset(),
                                            line->halfHourWidth(), pane->gradutionState.load());
  // Whole seconds, as the text of the date reads.
  const Date d =
      ZQPublicUtil::getDateWithGregorianDateString(ZQPublicUtil::getDateStringWithDate(under))
          .value_or(std::floor(under));
  // Worked out anew before the two sums below use it. With d at 36000 and a half width of 7200 the
  // pane gets 28800 as its start and 43200 as its end.
  host_->timeLine().halfScreenWidthOfTime = zq_playback::zqRecordingsHalfScreenWidthOfTime(
      host_->timeLine().screenWidth_(), pane->gradutionState.load(), line->halfHourWidth());
  pane->recordStartTime =
      ZQPublicUtil::getGregorianTimeStructWithDate(d - host_->timeLine().halfScreenWidthOfTime);
  pane->recordEndTime =
      ZQPublicUtil::getGregorianTimeStructWithDate(d + host_->timeLine().halfScreenWidthOfTime);
  pane->selectTime = ZQPublicUtil::getGregorianTimeStructWithDate(d);
  return pane;
}

// ----------------------------------------------------- instant playback

void ZQRecordingsSearchPanel::seePlaybackOrAlarmEventPlaybackWithTime(const std::string &time) {
  const Model model = host_->model();
  if (!model) return;
  int64_t target = 0;
  // A pane that already holds the entry channel is reused; otherwise the channel is added, making
  // room if needed. Either way target ends as the index to select.
  if (host_->entryChannel()) {
    bool held = false;
    const Panes panes = model->getRecordCellList();
    for (size_t i = 0; i < panes.size(); ++i) {
      const Pane &pane = panes[i];
      if (!pane || !pane->channelInfo || !pane->channelInfo->isSame(*host_->entryChannel()))
        continue;
      // isSame can match a different object for the same channel, so after the reset the pane is
      // given the entry's own object.
      model->resetRecordCellBean(pane, time);
      pane->channelInfo = host_->entryChannel();
      target = static_cast<int64_t>(i);
      held = true;
      break;
    }
    if (!held) {
      // With four or more channels the one at index 3 gives way. The list is fetched again on the
      // next line because this call changes it.
      if (model->channelListFromCellList(panes).size() >= 4) model->deleteVideoCellWithIndex(3);
      const Panes ordered = model->sortRecordCellList(model->getRecordCellList(), 4);
      // Finds the first pane without a channel: with channels in panes 0 and 1 and none in 2 the
      // position is 2. Null entries are passed over, and if no free pane is found it stays 0.
      int64_t position = 0;
      for (size_t k = 0; k < ordered.size(); ++k)
        if (ordered[k] && !ordered[k]->channelInfo) {
          position = static_cast<int64_t>(k);
          break;
        }
      // The position counts in the list sorted for four panes, so it is converted before the model
      // receives it as an index.
      target = ZQPublicUtil::sortLiveIndexWithScreenModel(position, 4);
      model->addRecordCellListWithChannelInfoList({host_->entryChannel()}, time, true, target);
    }
  } else {
    // Without an entry channel the toast is shown and the steps below still run, selecting pane 0
    // in the single-pane layout.
    QMTKToast::showWithText(platform::Localizer::localizedString("请确认设备是否正常在线"));
  }
  // The selection and the single-pane layout are both in place before the current page number is
  // read.
  model->selectRecordCellWithIndex(target);
  state_.setPaneCount(1);
  model->setScreenModel(1);
  if (items_) items_->showCurrentPage(model->getCurrentPageNum());
}

// -------------------------------------------------------- play-time limit

void ZQRecordingsSearchPanel::initPlayTimeCount() {
  ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
  // The tool outlives the screen: its blocks reach the screen only while
  // it is there.
  const std::weak_ptr<int> life = life_;
  // Holds a bare this, so the blocks below call it only after testing the token.
  const auto present = [this](const std::shared_ptr<ZQPlayTimeAlert> &alert) {
    host_->presentAlert(alert);
  };
  tool.showAlert = [life, present](const std::shared_ptr<ZQPlayTimeAlert> &alert) {
    if (life.lock()) present(alert);
  };
  tool.closeBlock = [this, life, present](const std::shared_ptr<ZQPlayTimeAlert> &alert) {
    if (!life.lock()) return;
    // Shown before the model is checked, so the alert appears even when there is nothing to pause.
    present(alert);
    if (!host_->model()) return;
    host_->model()->recordCellLongTimeNoTouch(true);
    for (const Pane &pane : host_->model()->getPlayingCellList())
      if (pause_) pause_->pausePlayingRecordCell(pane);
    if (ZQLivePaneGrid *grid = madeGrid_ ? madeGrid_->madeGrid() : nullptr) grid->reloadData();
  };
  tool.resumeBlock = [this, life] {
    if (!life.lock()) return;
    // The allowance starts again even when there is no model to resume.
    ZQPlayTimeAlertTool::shareInstance().resetTime();
    if (!host_->model()) return;
    host_->model()->recordCellLongTimeNoTouch(false);
    const Panes page = host_->model()->getCurrentPageCellList();
    std::string names;
    // Builds one log line of channel names, with a dash for a pane without a channel, such as
    // "Door, -, Yard".
    for (const Pane &pane : page)
      names += (names.empty() ? "" : ", ") +
               (pane && pane->channelInfo ? pane->channelInfo->channelDetailInfo()->channelName()
                                          : std::string("-"));
    APP_LOG_INFO("Play resumes after the pause for no activity: %@", names);
    // Goes through the current page, not the playing panes that closeBlock went through, so panes
    // on other pages get no call here.
    for (const Pane &pane : page)
      if (pause_) pause_->pausePlayingRecordCell(pane);
  };
  // Comes last, when the three blocks already belong to this screen.
  tool.dismissAlertController();
}
