/*
 * Puts decoded pictures into panes and reloads the grid, then draws once the renderers are ready
 * and keeps drawing on a timer. A separate set of stub calls lets a talk run without a device.
 */
#include "app/playback/shots/recordings_shots_support.h"

#include <QTimer>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/panes/screens/zq_live_pane_grid.h"

void recordingsShotShowPictures(ZQRecordingsViewController &screen,
                                const ZQRecordingsViewController::Panes &panes,
                                const std::vector<std::vector<uint8_t>> &pictures, int width,
                                int height) {
  // The pane count drives the loop, so `pictures` needs at least as many entries as `panes`.
  for (size_t i = 0; i < panes.size(); ++i)
    recordingsShotFill(*panes[i], pictures[i], width, height);
  screen.views.collectionView()->reloadData();
}

void recordingsShotDraw(const RecordingsShot &shot) {
  ZQRecordingsViewController *const screen = shot.screen;
  liveShotAwaitRenderers(*screen->views.collectionView());
  // Drawn once by hand, since the timer fires only when events are next processed.
  screen->render.updateRecordPlayer();
  // The window owns the timer, so the ticks end with it.
  auto *tick = new QTimer(shot.window);
  QObject::connect(tick, &QTimer::timeout, screen,
                   [screen] { screen->render.updateRecordPlayer(); });
  // Integer division: 1000 / 48 gives 20 ms.
  tick->start(1000 / 48);
}

zq_live::ZQVoiceIntercomManager::Services recordingsShotTalkServices() {
  using Device = zq_live::ZQVoiceIntercomManager::Device;
  using Channel = zq_live::ZQVoiceIntercomManager::Channel;
  zq_live::ZQVoiceIntercomManager::Services s;
  s.localLoginSDK3 = [](const Device &) {};
  // The voice callback is never called; only the cleared error code reports success.
  s.startTalk = [](const Device &d, const Channel &, fParseVoiceCallBack) {
    d->setLastErrorCode(0);
  };
  s.stopTalk = [](const Device &d) { d->setLastErrorCode(0); };
  s.switchCopyIDToUserID = [](const Device &) { return false; };
  s.isPlentifulModel = [] { return false; };
  s.deviceInfoByDeviceId = [](const std::string &id) {
    return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(id);
  };
  s.startRecordAndPlay = [] {};
  s.stopRecordAndPlay = [] {};
  return s;
}
