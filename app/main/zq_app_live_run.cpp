/*
 * Drives the live screen from outside: makes it, sets its pane count, reads its panes and bars,
 * and starts and stops a recording. Callers hold a plain ViewController pointer; the functions
 * that take one cast it to ZQLiveViewController and do nothing or answer nothing, false or an
 * empty string when the cast fails. Recording goes through the screen's model and looks up the
 * selected pane afresh at each call.
 */
#include "app/main/zq_app_live_run.h"

#include <QWidget>

#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_live.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_model.h"
#include "platform/ui/view_controller.h"

platform::ui::ViewController *zqMakeLiveScreen(const ZQAppChannels &channels) {
  // A program built without live view's screens gets the storyboard's
  // stand-in, which keeps the channels as an input.
  return ZQOpen(ZQLiveInput{ZQAppChannels(channels)});
}

namespace {

std::shared_ptr<zq_live::ZQLiveModel> liveModelOf(platform::ui::ViewController *screen) {
  auto *live = dynamic_cast<ZQLiveViewController *>(screen);
  return live ? live->liveModel : nullptr;
}

}  // namespace

void zqSetLivePaneCount(platform::ui::ViewController *screen, uint64_t count) {
  auto *live = dynamic_cast<ZQLiveViewController *>(screen);
  if (!live) return;
  // Loading comes before the click, so the count can be set on a screen that has not been shown
  // yet.
  live->loadViewIfNeeded();
  live->onScreenCountButtonClick(count);
}

std::optional<std::vector<ZQAppPane>> zqLivePanes(platform::ui::ViewController *screen,
                                                  const QWidget *window) {
  auto *live = dynamic_cast<ZQLiveViewController *>(screen);
  if (!live) return std::nullopt;
  std::vector<ZQAppPane> panes;
  for (const ZQLiveViewController::PaneReport &r : live->paneReports()) {
    // mapTo needs `window` to be an ancestor of the live screen. With a null window the corner
    // stays in the screen's own coordinates.
    const QPoint at = window ? live->mapTo(window, r.rect.topLeft()) : r.rect.topLeft();
    panes.push_back({r.channel, at.x(), at.y(), r.rect.width(), r.rect.height(),
                     r.firstPictureSeconds, r.picturesDrawn, r.errorText});
  }
  return panes;
}

bool zqLiveBarsShown(platform::ui::ViewController *screen) {
  auto *live = dynamic_cast<ZQLiveViewController *>(screen);
  if (!live) return false;
  for (const char *name : {"headView", "leftToolView", "rightToolView"}) {
    // The lookup is by object name at any depth. A bar that is not found is passed over, and
    // isVisible is false too for a bar whose parent is hidden.
    const QWidget *bar = live->findChild<QWidget *>(name);
    if (bar && bar->isVisible()) return true;
  }
  return false;
}

bool zqStartLiveRecording(platform::ui::ViewController *screen) {
  const auto model = liveModelOf(screen);
  const auto cell = model ? model->getSelectLiveCell() : nullptr;
  // The refusal comes before the model is touched, so false means that this call started nothing.
  if (!cell || !cell->channelInfo) return false;
  // As the record button does: the pane's mark is what the stop looks for.
  model->startRecording();
  cell->isRecording = true;
  return true;
}

std::string zqStopLiveRecording(platform::ui::ViewController *screen) {
  const auto model = liveModelOf(screen);
  const auto cell = model ? model->getSelectLiveCell() : nullptr;
  if (!cell) return "";
  // The cell is held from before the stop, so the name returned is that of the pane that was
  // selected when the stop was asked for.
  model->stopRecording();
  return cell->channelInfo ? cell->channelInfo->mp4FileName() : "";
}
