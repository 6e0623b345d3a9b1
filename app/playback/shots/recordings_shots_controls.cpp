// The recordings screen's shots of its playback controls:
// "recordings.controls.sound_alert" (the sound button tapped while a
// two-way audio runs: the question whether to close it, with its
// never-ask box) and "recordings.controls.sound_on" (the second pane heard,
// its speaker mark up, the sound button selected). Four panes of a
// recorder play ffmpeg's test pattern over the screen tests' model; the
// talk runs on a manager of the shot's own whose device calls do nothing.
#include <memory>
#include <string>

#include "app/live/shots/live_shots_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/zq_live_talk_manager.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/panes/zq_live_pane_rules.h"
#include "app/live/zq_voice_intercom_manager.h"
#include "app/playback/shots/recordings_shots.h"
#include "app/playback/shots/recordings_shots_support.h"
#include "app/playback/screens/zq_recordings_model_fake.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace {

constexpr QSize kControlsShotSize{390, 844};

// A talk with the panes' device that only the manager's own calls keep.
zq_live::ZQVoiceIntercomManager &controlsShotTalk() {
  static zq_live::ZQVoiceIntercomManager *const talk = [] {
    return new zq_live::ZQVoiceIntercomManager(recordingsShotTalkServices());
  }();
  return *talk;
}

// The screen shown with four channels of "仓库" playing, its tick running
// as the render timer would run it, pane `selected` chosen.
RecordingsShot controlsShotScreen(int64_t selected) {
  static LiveShotScratch *const store = new LiveShotScratch;
  store->use();
  zqSetVideoLandScreen(false);
  zqSetVideoFullScreen(false);
  zqSetVideoFishEyeMode(false);
  zq_live::ZQLivePaneGestures::shared().resetForTests();
  const auto channels = liveShotChannels(4, 1, "仓库", ZQDeviceKind::SDK2, 1);
  const auto model = recordingsShotModel(channels);
  const auto panes = model->getRecordCellList();
  for (const auto &pane : panes) pane->videoRecord = recordings_view_test::segment(1e9, 1e9 + 600);
  model->selectRecordCellWithIndex(selected);

  const RecordingsShot shot =
      recordingsShotWindow("recordingsControlsShot", kControlsShotSize, model);
  ZQRecordingsViewController *const screen = shot.screen;
  shot.window->show();
  const auto pictures = zq_pane_pictures::testPattern(640, 360, 4);
  for (const auto &pane : panes) pane->delegate = screen->paneDelegate_;
  recordingsShotShowPictures(*screen, panes, pictures, 640, 360);
  recordingsShotDraw(shot);
  return shot;
}

// Lets the screen's queued work run.
void controlsShotSettle() {
  for (int i = 0; i < 3; ++i) {
    platform::DispatchQueue::global()->waitUntilEmpty();
    platform::mainQueue()->drain();
  }
}

QWidget *soundAlertShot() {
  const RecordingsShot shot = controlsShotScreen(0);
  zq_live::ZQVoiceIntercomManager &talk = controlsShotTalk();
  talk.startVoiceIntercomWithDeviceInfo(
      ZQDeviceInfoManager::sharedInstance().deviceInfoList.objectAtIndex(0), nullptr);
  controlsShotSettle();
  zqSetLiveTalkManagerForTests(&talk);
  shot.screen->toolButtons.onSoundButtonClick();
  zqSetLiveTalkManagerForTests(nullptr);
  platform::ui::pumpFor(0.3);
  return shot.window;
}

QWidget *soundOnShot() {
  const RecordingsShot shot = controlsShotScreen(1);
  shot.screen->toolButtons.onSoundButtonClick();
  controlsShotSettle();
  shot.screen->views.updateButtons();
  controlsShotSettle();
  return shot.window;
}

}  // namespace

void registerRecordingsControlsShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(Shot{"recordings.controls.sound_alert", soundAlertShot, kControlsShotSize});
  ShotRegistry::add(Shot{"recordings.controls.sound_on", soundOnShot, kControlsShotSize});
}
