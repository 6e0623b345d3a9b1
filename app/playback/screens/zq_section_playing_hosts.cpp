// The segment playing screen's panels' hosts: each answer reaches the
// screen's entries, panels or views. Device commands run on the global
// queue (they block until the device answers) and come back to the main
// queue for their view step while the screen lives.
#include "app/playback/screens/zq_section_playing_hosts.h"

#include <optional>

#include "app/foundation/qmtk_presenter.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/screens/zq_section_record_playing_view_controller.h"
#include "app/playback/zq_record_player.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"

namespace {

using Hosts = ZQSectionPlayingHosts;

constexpr const char *kPanesLoadingToast = "正在加载中，请稍后";

// `then` on the main queue while the screen lives.
void hostsThenOnMain(const std::weak_ptr<int> &life, std::function<void()> then) {
  platform::mainQueue()->async([life, then = std::move(then)] {
    if (life.lock()) then();
  });
}

}  // namespace

// ----------------------------------------------------------- the entries

Hosts::Pane Hosts::sectionPane() const { return s_.recordCellBean; }
Hosts::Model Hosts::sectionModel() const { return s_.recordModel; }
Hosts::Segment Hosts::sectionSegment() const { return s_.playDataBean; }
Hosts::Device Hosts::sectionDevice() const { return s_.deviceInfoBean; }

// ------------------------------------------------- the panels and views

ZQSectionViewsPanel &Hosts::views() { return *s_.views_; }
ZQSectionLayoutPanel &Hosts::layout() { return *s_.layout_; }
ZQSectionRecordsPanel &Hosts::records() { return *s_.records_; }
ZQSectionControlsPanel &Hosts::controls() { return *s_.controls_; }
ZQSectionPicturesPanel &Hosts::pictures() { return *s_.pictures_; }
ZQSectionSoundPanel &Hosts::sound() { return *s_.sound_; }
ZQSectionSpeedPanel &Hosts::speed() { return *s_.speed_; }
ZQSectionSearchPanel &Hosts::search() { return *s_.search_; }
ZQSectionGridPanel &Hosts::grid() { return *s_.grid_; }
ZQSectionFishEyePanel &Hosts::fishEye() { return *s_.fishEye_; }
ZQSectionRenderPanel &Hosts::render() { return *s_.render_; }
ZQSectionDrivePanel &Hosts::drive() { return *s_.drive_; }
ZQSectionStreamPanel &Hosts::stream() { return *s_.stream_; }
ZQSectionZoomPanel &Hosts::zoom() { return *s_.zoom_; }
ZQSectionFullScreenPanel &Hosts::fullScreen() { return *s_.fullScreen_; }
QWidget &Hosts::viewsScreen_() { return s_; }
platform::ui::ViewController &Hosts::controlsPage_() { return s_; }
ZQTimeLineView *Hosts::driveTimeLine() const { return s_.views_->timeLineView; }
ZQTimeLineView *Hosts::zoomTimeLine() const { return s_.views_->timeLineView; }

Hosts::Pane Hosts::zoomSelectedPane() const {
  return s_.recordModel ? s_.recordModel->getSelectRecordCell() : nullptr;
}

// ------------------------------------------------------------- controls

void Hosts::recordsNoNetwork_() { s_.showNoNetworkAlertView(); }

void Hosts::onPauseButtonClick(QPushButton *sender) { s_.controls_->onPauseButtonClick(sender); }

void Hosts::controlsCommand_(std::function<void()> command, std::function<void()> then) {
  platform::DispatchQueue::global()->async(
      [life = s_.lifeWeak_, command = std::move(command), then = std::move(then)] {
        command();
        if (!then) return;
        hostsThenOnMain(life, then);
      });
}

bool Hosts::controlsSliderCloses_() {
  if (!s_.zoom_->sliderButton()->isChecked()) return false;
  s_.zoom_->onSliderButtonClick(nullptr);
  return true;
}

int32_t Hosts::controlsStreamError_() const {
  const auto channel = s_.recordCellBean ? s_.recordCellBean->channelInfo : nullptr;
  return channel ? channel->previewInfoBean()->lastRecordErrorCode() : 0;
}

std::shared_ptr<zq_playback::ZQRecordPlayer> Hosts::controlsPlayer_() const {
  return s_.recordModel ? s_.recordModel->player() : nullptr;
}

ZQLiveCollectionViewCell *Hosts::controlsCell_() const {
  return s_.views_->collectionView ? s_.views_->collectionView->cellForItem(0) : nullptr;
}

void Hosts::controlsEndRecording_() { s_.pictures_->endRecording(); }

// -------------------------------------------------------------- the pane

bool Hosts::checkRecordSelectCell() {
  const ZQLiveCollectionViewCell *cell = s_.views_->collectionView->cellForItem(0);
  const Pane pane = s_.recordCellBean;
  const bool ready = cell && cell->coverView->isHidden() && cell->coverView3->isHidden() && pane &&
                     !pane->isPause.load();
  if (!ready) QMTKToast::showWarnWithText(platform::Localizer::localizedString(kPanesLoadingToast));
  return ready;
}

void Hosts::switchSDKToStopPlayDevice(const Device &, std::function<void()> complete) {
  const Pane pane = s_.recordCellBean;
  const Model model = s_.recordModel;
  const std::weak_ptr<int> life = s_.lifeWeak_;
  ZQSectionRecordPlayingViewController *const screen = &s_;
  platform::DispatchQueue::global()->async([screen, life, pane, model, complete] {
    hostsThenOnMain(life, [screen, pane] {
      if (pane && pane->isRecording.load()) screen->pictures_->saveRecordingChannelBean(pane);
    });
    if (pane && model) model->stopPlayWithRecordCellBean(pane);
    hostsThenOnMain(life, [screen, pane, complete] {
      ZQSectionDrivePanel &drive = *screen->drive_;
      if (drive.timeLineTimer) drive.timeLineTimer->invalidate();
      drive.timeLineTimer.reset();
      // The editing screen changes the device after this.
      if (complete) complete();
      screen->records_->timeToSpaceWithNewList(std::nullopt);
      screen->controls_->updateBarStatus();
      if (pane) pane->isHasVideoFile = false;
    });
  });
}
