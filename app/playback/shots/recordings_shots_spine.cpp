// The recordings screen's shots of its openers' results: four panes in
// portrait, the same in landscape, and one tall picture in full screen.
// Each screen sits in a window of its own (the key window, so that its
// layout reads that size) over scratch settings, its panes filled as the
// model and the stream callbacks would leave them.
#include <QTimer>
#include <QVBoxLayout>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/shots/live_shots_support.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/panes/screens/zq_yuv_flat_gl.h"
#include "app/playback/shots/recordings_shots.h"
#include "app/playback/shots/recordings_shots_support.h"
#include "app/playback/screens/zq_recordings_model_fake.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "platform/ui/registry.h"

namespace {

void recordingsShotScratch() {
  static LiveShotScratch *const store = new LiveShotScratch;
  store->use();
}

enum class RecordingsSpineShot { PortraitFour, Landscape, FullScreen };

QWidget *recordingsSpineShot(RecordingsSpineShot kind, QSize size) {
  recordingsShotScratch();
  zqSetVideoLandScreen(false);
  zqSetVideoFullScreen(false);
  zqSetVideoFishEyeMode(false);
  const bool one = kind == RecordingsSpineShot::FullScreen;
  const int panes = one ? 1 : 4;
  const int width = one ? 1080 : 640, height = one ? 1920 : 360;
  const auto channels = liveShotChannels(panes, 1, "大门");
  const auto model = recordingsShotModel(channels);

  const RecordingsShot shot = recordingsShotWindow("recordingsSpineShot", size, model);
  QWidget *const window = shot.window;
  ZQRecordingsViewController *const screen = shot.screen;
  screen->beginAppearance(true, false);
  screen->endAppearance(true, false);
  // Full screen after the appearance, which lays the screen out upright.
  if (one) {
    screen->screenState.setPaneCount(1);
    screen->gridPanel.fullScreenModel();
  }
  // The appearance starts the page afresh: the pictures come after.
  const auto pictures = zq_pane_pictures::testPattern(width, height, panes);
  for (int i = 0; i < panes; ++i)
    recordingsShotFill(*model->getRecordCellList()[i], pictures[i], width, height);
  return window;
}

}  // namespace

void registerRecordingsSpineShots() {
  using platform::ui::ShotRegistry;
  ShotRegistry::add({"recordings.portrait_four",
                     [] {
                       return recordingsSpineShot(RecordingsSpineShot::PortraitFour, {390, 844});
                     },
                     {390, 844}});
  ShotRegistry::add({"recordings.landscape",
                     [] {
                       return recordingsSpineShot(RecordingsSpineShot::Landscape, {844, 390});
                     },
                     {844, 390}});
  ShotRegistry::add({"recordings.full_screen",
                     [] {
                       return recordingsSpineShot(RecordingsSpineShot::FullScreen, {390, 844});
                     },
                     {390, 844}});
}
