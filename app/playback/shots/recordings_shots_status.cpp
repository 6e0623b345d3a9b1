// The recordings screen's shots of its panes' status on a notched phone
// ("recordings.status.panes"): one pane playing ffmpeg's test pattern on
// its clear stream, one whose record search failed, a camera on the older
// protocol in error with its switch button, one still loading, decoding;
// the same screen without network ("recordings.status.offline"): each pane
// with a channel says its device cannot be reached, an off-line channel
// shows its mark; and the question before a switch ends a running two-way
// audio ("recordings.talk.question"). The render tick draws them; the
// window is the key window, over scratch settings.
#include <QMessageBox>
#include <memory>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/shots/live_shots_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/panes/zq_live_pane_rules.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/playback/shots/recordings_shots.h"
#include "app/playback/shots/recordings_shots_support.h"
#include "app/playback/screens/zq_recordings_model_fake.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/http_session.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::ScreenMetrics;

constexpr QSize kStatusShotSize{390, 844};
constexpr QSize kStatusShotMode{1170, 2532};

// The display mode, the network and the channel list a shot sets, given
// back when its window goes, so that the shots after it start afresh (the
// shots' channels share their ids, and a lookup finds the first).
class StatusShotState : public QObject {
 public:
  explicit StatusShotState(QObject *parent)
      : QObject(parent),
        channels_(ZQChannelInfoManger::shareInstance()->channelInfoList().snapshot()) {
    ZQChannelInfoManger::shareInstance()->setChannelInfoList({});
  }
  ~StatusShotState() override {
    ScreenMetrics::clearModePixelSize();
    platform::Reachability::setStatus(platform::kReachabilityUnknown);
    ZQChannelInfoManger::shareInstance()->setChannelInfoList(channels_);
  }

 private:
  ZQChannelInfoManger::List channels_;
};

// A camera on the older protocol, logged in, its channel 1 online.
std::shared_ptr<ZQChannelInfoBean> statusShotOlderCamera() {
  const auto device = liveShotDevice(2, "后门");
  device->localDeviceInfo()->setProtocolKind(ZQDeviceKind::SDK2);
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device);
  auto channel = std::make_shared<ZQChannelInfoBean>();
  channel->setDeviceId(device->deviceId());
  channel->channelDetailInfo()->setChannelIndex(1);
  channel->channelDetailInfo()->setChannelName("后门");
  liveShotChannelOnline(channel);
  return channel;
}

// Four panes: playing, search failed, a camera on the older protocol in
// error, loading; the render tick running as the render timer would run it.
RecordingsShot statusShotScreen() {
  static LiveShotScratch *const store = new LiveShotScratch;
  store->use();
  zqSetVideoLandScreen(false);
  zqSetVideoFullScreen(false);
  zqSetVideoFishEyeMode(false);
  zq_live::ZQLivePaneGestures::shared().resetForTests();
  auto state = std::make_unique<StatusShotState>(nullptr);
  ScreenMetrics::setModePixelSize(kStatusShotMode);
  auto channels = liveShotChannels(4, 1, "大门", ZQDeviceKind::SDK3, 1);
  channels[2] = statusShotOlderCamera();
  auto model = std::make_shared<recordings_view_test::RecordingModel>();
  const auto panes = model->getRecordCellList();
  for (size_t i = 0; i < panes.size(); ++i) model->bind(i, channels[i], 1.7e9);
  channels[0]->setIsSetProgressSucceed(true);
  channels[0]->previewInfoBean()->setRecordingStreamTypePlaying(1);
  channels[1]->previewInfoBean()->setLastRecordErrorCode(253);
  channels[2]->previewInfoBean()->setLastRecordErrorCode(2287);
  channels[3]->previewInfoBean()->setRecordCurrentPercentage(70);

  const RecordingsShot shot = recordingsShotWindow("recordingsStatusShot", kStatusShotSize, model);
  state.release()->setParent(shot.window);
  ZQRecordingsViewController *const screen = shot.screen;
  shot.window->show();
  const auto pictures = zq_pane_pictures::testPattern(640, 360, 1);
  recordingsShotShowPictures(*screen, {panes[0]}, pictures, 640, 360);
  recordingsShotDraw(shot);
  screen->views.updateButtons();
  return shot;
}

QWidget *statusPanesShot() { return statusShotScreen().window; }

QWidget *statusOfflineShot() {
  const RecordingsShot shot = statusShotScreen();
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  ZQRecordingsViewController::Pane last = shot.screen->playbackModel->getRecordCellList()[3];
  last->channelInfo->channelDetailInfo()->setStatusCode(0);
  shot.screen->render.updateRecordPlayer();
  return shot.window;
}

QWidget *talkQuestionShot() {
  const RecordingsShot shot = statusShotScreen();
  const auto pane = shot.screen->playbackModel->getRecordCellList()[2];
  const auto device =
      ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(pane->channelInfo->deviceId());
  device->setIsOpenVoiceIntercom(true);
  shot.screen->render.updateRecordPlayer();
  shot.screen->views.collectionView()->cellForItem(2)->switchProtocolButton->click();
  // The question is a window of its own on the desktop; the shot shows it
  // inside the screen's picture, centred, as the phone shows its alert,
  // its title in bold.
  auto *box = qobject_cast<QMessageBox *>(shot.screen->talk.protocolConflictAlert_);
  if (!box) return shot.window;
  box->setParent(shot.window, Qt::Widget);
  box->setText(QStringLiteral("<b>%1</b>").arg(box->windowTitle()));
  box->setTextFormat(Qt::RichText);
  box->setStyleSheet(
      "QMessageBox { background: white; border-radius: 12px; }"
      "QDialogButtonBox { button-layout: 3; }");
  box->adjustSize();
  box->move((shot.window->width() - box->width()) / 2, (shot.window->height() - box->height()) / 2);
  box->show();
  return shot.window;
}

}  // namespace

void registerRecordingsStatusShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(Shot{"recordings.status.panes", statusPanesShot, kStatusShotSize});
  ShotRegistry::add(Shot{"recordings.status.offline", statusOfflineShot, kStatusShotSize});
  ShotRegistry::add(Shot{"recordings.talk.question", talkQuestionShot, kStatusShotSize});
}
