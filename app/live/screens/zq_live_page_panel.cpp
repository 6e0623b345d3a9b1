// The live page's start and stop and the timers of its drawing.
#include "app/live/screens/zq_live_page_panel.h"

#include <QPointer>

#include "app/codes/zq_code_manager.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_sdk_live.h"
#include "app/facade/zq_talvex_sdk_live.h"
#include "app/files/zq_hard_decode_util.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/kit/screens/zq_base_home_view_controller.h"
#include "app/live/zq_live_screen_state.h"
#include "app/live/screens/zq_live_screen_views.h"
#include "app/live/screens/zq_live_view_controller_play_support.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_pane_bell.h"
#include "app/live/zq_live_screen_play.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/system/qmtk_network_util.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/application.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"

using zq_live_play::onMain;

namespace {

// The drawing's cadence: 48 ticks a second at most.
constexpr double kDrawingTick = 1.0 / 48;

}  // namespace

ZQLivePagePanel::ZQLivePagePanel(ZQLiveScreenPanels &screen, const ZQLivePanelLinks &links)
    : s_(screen), links_(links) {
  bellListener_ =
      zq_live::ZQLivePaneBell::shared().listen([this, life = std::weak_ptr<int>(life_)] {
        if (!life.expired()) drawingRang();
      });
}

ZQLivePagePanel::~ZQLivePagePanel() {
  zq_live::ZQLivePaneBell::shared().unlisten(bellListener_);
  invalidateTimers();
}

// ------------------------------------------------------------- the drawing

void ZQLivePagePanel::startDrawing() {
  // Running, the drawing hears no bell: its ticks look at every pane.
  zq_live::ZQLivePaneBell::shared().wakeSelf();
  if (playTimer) playTimer->invalidate();
  playTimer = platform::Timer::scheduled(
      kDrawingTick, true, [this, life = std::weak_ptr<int>(life_)](platform::Timer &t) {
        if (life.expired()) return t.invalidate();
        drawingTick();
      });
}

bool ZQLivePagePanel::drawingSleeps() const {
  return isPlaying && !isWillBack && (!playTimer || !playTimer->isValid());
}

void ZQLivePagePanel::drawingTick() {
  links_.render->updatePlayer();
  lastDrawingTick_ = platform::Clock::current()->uptime();
  const ZQLiveRenderCommands::RenderTick found = links_.render->lastTick();
  // The tick beats on where a pane needs it, or where pictures come
  // faster than one a beat: it drew several, or one came while it drew.
  // One picture now and then (a pane or two at 25 a second) is drawn as
  // its bell rings, and the tick sleeps between.
  if (found.needsCadence || found.drawn >= 2 || links_.render->picturesWaiting()) {
    if (!playTimer || !playTimer->isValid() || !playTimer->repeats()) startDrawing();
    return;
  }
  if (playTimer) {
    playTimer->invalidate();
    playTimer.reset();
  }
  zq_live::ZQLivePaneBell &bell = zq_live::ZQLivePaneBell::shared();
  bell.sleep();
  // A picture that came between the tick's look and the bell's sleep rang
  // unheard: drawn at the next beat.
  if (links_.render->picturesWaiting() && bell.wakeSelf()) startDrawing();
}

void ZQLivePagePanel::drawingRang() {
  if (!drawingSleeps()) return;
  // Drawn at once where the last tick is a beat ago, else at the beat.
  const double wait = lastDrawingTick_ + kDrawingTick - platform::Clock::current()->uptime();
  if (wait <= 0) {
    drawingTick();
    return;
  }
  playTimer = platform::Timer::scheduled(
      wait, false, [this, life = std::weak_ptr<int>(life_)](platform::Timer &) {
        if (!life.expired()) drawingTick();
      });
}

void ZQLivePagePanel::invalidateTimers() {
  for (auto *timer : {&rateTimer, &frameDataTimer, &playTimer}) {
    if (*timer) (*timer)->invalidate();
    timer->reset();
  }
}

// ---------------------------------------------------------------- the page

void ZQLivePagePanel::playCurrentPage() {
  const auto stale = [](const std::shared_ptr<platform::Timer> &t) { return !t || !t->isValid(); };
  // A timer that finds the screen gone (one the screen lost track of) ends
  // itself rather than reach it.
  const auto every = [this](double seconds, void (ZQLiveRenderCommands::*tick)()) {
    return platform::Timer::scheduled(
        seconds, true, [this, tick, life = std::weak_ptr<int>(life_)](platform::Timer &t) {
          if (life.expired()) return t.invalidate();
          (links_.render->*tick)();
        });
  };
  if (stale(playTimer) && !isWillBack) startDrawing();
  if (stale(frameDataTimer))
    frameDataTimer = platform::Timer::scheduled(
        1, true, [this, life = std::weak_ptr<int>(life_)](platform::Timer &t) {
          if (life.expired()) return t.invalidate();
          links_.render->checkFrameData();
          // A sleeping drawing looks at its panes once a second all the
          // same: a change no picture or stream end rang for shows then.
          if (drawingSleeps()) drawingTick();
        });
  if (stale(rateTimer)) rateTimer = every(1, &ZQLiveRenderCommands::updateRate);
  isPlaying = true;
  links_.render->pageStarted();

  std::weak_ptr<int> life = life_;
  platform::DispatchQueue::global()->async(
      [model = s_.model(), streams = pageStreamsForTests, life] {
        if (streams)
          streams(true);
        else if (model)
          model->startCurrentPageCell();
        onMain(life, [] {
          // The phone does not lock while live video plays.
          platform::Application::shared().setIdleTimerDisabled(true);
          QMTKProgressHUD::dismiss();
        });
      });
}

void ZQLivePagePanel::startPageStreamsNow() {
  if (pageStreamsForTests)
    pageStreamsForTests(true);
  else
    s_.model()->startCurrentPageCell();
}

void ZQLivePagePanel::stopFrameDataTimer() {
  if (frameDataTimer) frameDataTimer->invalidate();
  frameDataTimer.reset();
}

void ZQLivePagePanel::stopCurrentPage() {
  if (platform::mainQueue()->isMainThread())
    platform::Application::shared().setIdleTimerDisabled(false);
  else
    platform::mainQueue()->async(
        [] { platform::Application::shared().setIdleTimerDisabled(false); });
  if (!isPlaying) return;
  isPlaying = false;

  std::weak_ptr<int> life = life_;
  platform::DispatchQueue::global()->async(
      [this, model = s_.model(), streams = pageStreamsForTests, life] {
        if (streams)
          streams(false);
        else if (model)
          model->stopCurrentPageCell();
        onMain(life, [this] {
          // A page started again meanwhile keeps its render timer.
          if (!isPlaying && playTimer) {
            playTimer->invalidate();
            playTimer.reset();
          }
          s_.screenState().tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
          if (links_.views->collectionView) links_.views->collectionView->reloadData();
        });
      });
}
