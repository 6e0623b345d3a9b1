// The segment playing screen's render tick: the pane's newest picture, its
// status and its controls while it shows an error.
#include "app/playback/segments/zq_section_render_panel.h"

#include <QLabel>
#include <mutex>

#include "app/foundation/zq_notification_names.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/screens/zq_record_pane_render.h"
#include "app/playback/screens/zq_record_pane_status.h"
#include "platform/foundation/notification_center.h"

using SectionRender = ZQSectionRenderPanel;

SectionRender::ZQSectionRenderPanel(QObject *parent, ZQSectionRenderHost &host)
    : QObject(parent), host_(host) {}

SectionRender::~ZQSectionRenderPanel() {
  life_.reset();
  stopPlay();
}

void SectionRender::startPlay() {
  stopPlay();
  // The main loop's timers fire while the user scrolls or drags as well.
  playerTimer =
      platform::Timer::scheduled(1.0 / 48, true, [life = lifeWeak_, this](platform::Timer &) {
        if (life.lock()) updateRecordPlayer();
      });
}

void SectionRender::stopPlay() {
  if (playerTimer) playerTimer->invalidate();
  playerTimer.reset();
}

// The pane's newest picture through the shared routine: never waiting for
// the pane's lock, never drawing a size the buffer cannot hold.
void SectionRender::updateRecordPlayer() {
  const Pane current = host_.sectionPane();
  ZQLivePaneGrid *grid = peers_.views->paneGrid();
  if (!current || !grid) return;
  ZQLiveCollectionViewCell *view = grid->cellForItem(0);
  zq_playback_screens::RecordPaneTick tick;
  tick.panesPerPage = host_.screenState().paneCount();
  tick.landscape = host_.screenState().landscape();
  tick.fullScreen = host_.screenState().fullScreen();
  tick.fishEyeMode = host_.screenState().fishEye();
  tick.headFullScreenButton = host_.viewsOfScreen().fullScreenButton;
  tick.displayData = displayData.empty() ? nullptr : displayData.data();
  tick.displayBytes = displayData.size();
  tick.errorLabel = [this](ZQLiveCollectionViewCell *cell, const Pane &pane) {
    errorLabel(cell, pane);
  };
  tick.updateFishEyeButton = [this](const Pane &pane, ZQLiveCollectionViewCell *cell) {
    peers_.fishEye->updateFishEyeButtonStatusWithRecordCell(pane, cell);
  };
  tick.pictureReached = [] {
    platform::NotificationCenter::defaultCenter().post(zqnotice::kImageNotification);
  };
  zq_playback_screens::renderRecordPane(current, view, tick);
  updatePlayerViewWithRecord(current, view);
}

void SectionRender::updatePlayerViewWithRecord(const Pane &pane,
                                               ZQLiveCollectionViewCell *cellView) {
  if (!pane) return;
  zq_playback_screens::updatePlayerViewWithRecord(pane, cellView, host_.screenState().fullScreen());
  std::unique_lock<std::mutex> lock(pane->lock, std::try_to_lock);
  if (lock.owns_lock() && pane->picWith > 0 && pane->picHeight > 0)
    isCorridorModel = pane->picWith < pane->picHeight;
}

void SectionRender::errorLabel(ZQLiveCollectionViewCell *cell, const Pane &pane) {
  if (!cell || !pane) return;
  // The segment screen has no protocol switch and no inactivity pause.
  zq_playback_screens::showRecordPaneStatus(cell, pane, {nullptr, false});
  const auto channel = pane->channelInfo;
  if (!channel) return;
  const auto setControls = [this, &pane](bool on) {
    pane->isEnable = on;
    pane->isSectionPlaying = on;
    pane->isSectionEnable = on;
    peers_.controls->updateBarStatus();
  };
  const bool online = zq_playback_screens::recordPaneChannelOnline(*channel) ||
                      channel->channelDetailInfo()->isDemo();
  const bool anyOn =
      pane->isEnable.load() || pane->isSectionPlaying.load() || pane->isSectionEnable.load();
  if (!online) {
    // Every tick asks again: the bar changes only when a control was on.
    if (anyOn) setControls(false);
    return;
  }
  const ZQSectionRenderHost::Device device = host_.sectionDevice();
  if (!cell->errorLabel->text().isEmpty()) {
    if (pane->isEnable.load()) setControls(false);
  } else if (!pane->isEnable.load() && device && device->isDeviceSDKLoggedIn()) {
    setControls(true);
  }
}
