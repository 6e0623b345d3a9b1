// The segment playing screen's panels' hosts (zq_section_playing_hosts.h),
// the screen's file of that concern: each answer reaches the screen's
// entries, state, panels or views. Device commands run on the global
// queue (they block until the device answers) and come back to the main
// queue for their view step while the screen lives.
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/playback/segments/zq_section_playing_hosts.h"

#include <optional>

#include "app/foundation/qmtk_presenter.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/segments/zq_section_record_playing_view_controller.h"
#include "app/playback/zq_record_player.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"

namespace {

using PlayingHosts = ZQSectionPlayingHosts;

// The Chinese text is itself the key handed to the localizer.
constexpr const char *kPanesLoadingToast = "正在加载中，请稍后";

// `then` on the main queue while the screen lives.
void playingHostsThenOnMain(const std::weak_ptr<int> &life, std::function<void()> then) {
  // The life token is tested when the block runs, not when it is queued, so a screen closed in
  // between drops the step. Callers may therefore capture a raw screen pointer in `then`, but must
  // not use it outside.
  platform::mainQueue()->async([life, then = std::move(then)] {
    if (life.lock()) then();
  });
}

}  // namespace

// ----------------------------------------------------------- the entries

zq_live::ZQVideoScreenState &PlayingHosts::screenState() { return s_.screenState; }

// These four read the screen's entries afresh on each call and keep nothing here. A panel that
// holds a result across a queue hop goes on with the older one after the entry changes.
PlayingHosts::Pane PlayingHosts::sectionPane() const { return s_.entries_.recordCellBean; }
PlayingHosts::Model PlayingHosts::sectionModel() const { return s_.entries_.recordModel; }
PlayingHosts::Segment PlayingHosts::sectionSegment() const { return s_.entries_.playDataBean; }
PlayingHosts::Device PlayingHosts::sectionDevice() const { return s_.entries_.deviceInfoBean; }

// ------------------------------------------------------------ the views

QWidget &PlayingHosts::viewsScreen_() { return s_; }
// The same screen object as above, handed out as its other base type.
platform::ui::ViewController &PlayingHosts::controlsPage_() { return s_; }

PlayingHosts::Pane PlayingHosts::zoomSelectedPane() const {
  return s_.entries_.recordModel ? s_.entries_.recordModel->getSelectRecordCell() : nullptr;
}

// ------------------------------------------------------------- controls

void PlayingHosts::recordsNoNetwork_() { s_.showNoNetworkAlertView(); }

void PlayingHosts::controlsCommand_(std::function<void()> command, std::function<void()> then) {
  // The life token is copied here because the worker must not reach through `s_`, which may be
  // gone by the time it runs.
  platform::DispatchQueue::global()->async(
      [life = s_.lifeWeak_, command = std::move(command), then = std::move(then)] {
        // Runs even if the screen has closed meanwhile, so a command must not rely on the screen;
        // the life check covers just `then`.
        command();
        // An empty std::function throws when called, so a command without a view step ends here.
        if (!then) return;
        playingHostsThenOnMain(life, then);
      });
}

int32_t PlayingHosts::controlsStreamError_() const {
  const auto channel =
      s_.entries_.recordCellBean ? s_.entries_.recordCellBean->channelInfo : nullptr;
  // 0 also stands for no pane or a pane without a channel.
  return channel ? channel->previewInfoBean()->lastRecordErrorCode() : 0;
}

std::shared_ptr<zq_playback::ZQRecordPlayer> PlayingHosts::controlsPlayer_() const {
  return s_.entries_.recordModel ? s_.entries_.recordModel->player() : nullptr;
}

// -------------------------------------------------------------- the pane

bool PlayingHosts::checkRecordSelectCell() {
  const ZQLiveCollectionViewCell *cell = s_.views_->collectionView->cellForItem(0);
  const Pane pane = s_.entries_.recordCellBean;
  // Ready needs the cell, both its covers hidden, and a pane that is not paused. With one cover
  // still showing, the user gets the toast and the caller gets false.
  const bool ready = cell && cell->coverView->isHidden() && cell->coverView3->isHidden() && pane &&
                     !pane->isPause.load();
  if (!ready) QMTKToast::showWarnWithText(platform::Localizer::localizedString(kPanesLoadingToast));
  return ready;
}

// The device argument is ignored: what stops is the pane and model held at the time of the call,
// even if the entries change before the worker runs.
void PlayingHosts::switchSDKToStopPlayDevice(const Device &, std::function<void()> complete) {
  const Pane pane = s_.entries_.recordCellBean;
  const Model model = s_.entries_.recordModel;
  const std::weak_ptr<int> life = s_.lifeWeak_;
  ZQSectionRecordPlayingViewController *const screen = &s_;
  platform::DispatchQueue::global()->async([screen, life, pane, model, complete] {
    // Queued ahead of the closing block on the same serial main queue, so a running recording is
    // saved before `complete` is called.
    playingHostsThenOnMain(life, [screen, pane] {
      if (pane && pane->isRecording.load()) screen->pictures_->saveRecordingChannelBean(pane);
    });
    // Without a pane or model nothing is stopped, yet the closing block still runs and `complete`
    // is still called.
    if (pane && model) model->stopPlayWithRecordCellBean(pane);
    playingHostsThenOnMain(life, [screen, pane, complete] {
      ZQSectionDrivePanel &drive = *screen->drive_;
      // Invalidated before the reference is dropped, since another holder could otherwise keep the
      // timer ticking.
      if (drive.timeLineTimer) drive.timeLineTimer->invalidate();
      drive.timeLineTimer.reset();
      // The editing screen changes the device after this.
      if (complete) complete();
      // These follow `complete`, so the time line and the bars are updated from the state it
      // leaves.
      screen->records_->timeToSpaceWithNewList(std::nullopt);
      screen->controls_->updateBarStatus();
      if (pane) pane->isHasVideoFile = false;
    });
  });
}

// ------------------------------------------------------------- the views

ZQSectionPlayingViews PlayingHosts::viewsOfScreen() const {
  // Starts from the screen's own views, then adds the panels' widgets as they are now; a widget
  // made later appears only in a later call's result.
  ZQSectionPlayingViews v = s_.views_->handedOut();
  const ZQSectionSearchPanel &search = *s_.search_;
  v.searchBar = search.bottomView3;
  v.searchButton = search.searchButton;
  v.searchMiddle = search.searchMiddleView;
  v.searchImage = search.searchImageView;
  v.dateLabel = search.dateLabel;
  v.timeLabel = search.timeLabel;
  v.datePicker = search.datePickerViewIfMade();
  v.fishEyeButton = s_.fishEye_->fishEyeButtonIfMade();
  v.fishEyePanel = s_.fishEye_->fishEyeViewIfMade();
  v.fishEyeMark = s_.fishEye_->fisheyeMarkViewIfMade();
  v.fullScreenButton = s_.fullScreen_->fullScreenButtonIfMade();
  v.slider = s_.zoom_->sliderButton_;
  v.speedSelector = s_.speed_->graduationViewIfMade();
  return v;
}
