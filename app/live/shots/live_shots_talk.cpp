// The live screen's shots of voice intercom: the talk bar over a talking
// pane with the floating talk button ("live.talk_bar"), the talk-device
// chooser with one device talking ("live.talk_chooser"), the one-talk
// question ("live.talk_conflict") and the microphone hint
// ("live.talk_microphone").
#include <QMessageBox>
#include <QWidget>
#include <string>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/shots/live_shots.h"
#include "app/panes/screens/open_gl_view20.h"
#include "app/live/shots/live_shots_support.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/live/screens/zq_custom_suspend_button.h"
#include "app/live/screens/zq_hang_up_view.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/zq_live_talk_manager.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/shell/zq_permission_access.h"
#include "app/live/screens/zq_voice_intercom_device_table_view_cell.h"
#include "app/panes/zq_live_cell_bean.h"
#include "app/live/zq_live_model.h"
#include "app/panes/zq_live_pane_test_support.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace {

const QSize kTalkShotSize(390, 844);

// The window the screen reads its size from; the devices a shot adds to
// the device list leave with it.
class ZQTalkShotHost : public QWidget {
 public:
  ZQTalkShotHost() {
    resize(kTalkShotSize);
    zqkit::setKeyWindow(this);
  }
  ~ZQTalkShotHost() override {
    delete screen;
    for (const auto &d : added)
      ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeObject(d);
    zqkit::setKeyWindow(nullptr);
  }
  ZQLiveViewController *screen = nullptr;
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> added;
};

// A shown live screen with six panes of the test pattern, the first
// selected and marked talking.
ZQTalkShotHost *talkShotScreen() {
  auto *host = new ZQTalkShotHost;
  host->screen = new ZQLiveViewController(host);
  ZQLiveViewController &screen = *host->screen;
  screen.resize(kTalkShotSize);
  screen.loadViewIfNeeded();
  auto cells = screen.liveModel->getLiveCellList();
  const auto pictures = zq_pane_pictures::testPattern(640, 360, 6);
  for (int i = 0; i < 6 && i < static_cast<int>(cells.size()); ++i) {
    auto record = zq_live_pane_test::paneWithChannel("前门", "通道" + std::to_string(i + 1));
    record->channelInfo->channelDetailInfo()->setIsDemo(true);  // never shown offline
    liveShotChannelOnline(record->channelInfo);
    zq_pane_pictures::fill(*record, pictures[i], 640, 360);
    cells[i] = record;
  }
  cells[0]->isMicro = true;
  screen.liveModel->liveCellListArray().resetObjectsFromArray(cells);
  screen.liveModel->selectLiveCellWithIndex(0);
  host->show();
  screen.reloadAllView();
  liveShotDrawNow(screen);
  for (auto *cell : screen.layoutPanel().collectionView->visibleCells())
    if (cell->liveCellBean() && cell->liveCellBean()->hasFrameData.load())
      cell->updateRightMarkStatus();
  return host;
}

std::shared_ptr<ZQDeviceInfoBean> talkShotDevice(ZQTalkShotHost &host, const std::string &name,
                                                 bool cloud, int32_t rowid) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  if (cloud) {
    d->setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
    d->cloudDeviceInfo()->serialNumber = "SN" + std::to_string(rowid);
    d->cloudDeviceInfo()->deviceName = name;
  } else {
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->rowid = 9000 + rowid;
    row->deviceName = name;
    d->setLocalDeviceInfo(row);
  }
  d->setDVRType(rowid % 2);
  d->setSdkKind(ZQDeviceKind::SDK2);
  d->setUserId(1);  // logged in
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(d);
  host.added.push_back(d);
  return d;
}

QWidget *talkBarShot() {
  ZQTalkShotHost *host = talkShotScreen();
  auto *button = new ZQCustomSuspendButton(host, QRectF(10, 60, 55, 60), zqLiveTalkManager());
  button->show();
  ZQHangUpView *bar = ZQHangUpView::showHangUpView();
  bar->infoLabel->setText(QString::fromUtf8("通道1"));
  return host;
}

QWidget *talkChooserShot() {
  ZQTalkShotHost *host = talkShotScreen();
  talkShotDevice(*host, "客厅摄像机", false, 1);
  talkShotDevice(*host, "仓库录像机", true, 2);
  talkShotDevice(*host, "一个名字很长很长的门口摄像机会在行尾被截断", true, 3);
  ZQLiveViewController &screen = *host->screen;
  screen.talkPanel().showVoiceIntercomSelectView();
  // The second device as though it were talking.
  if (auto *row = dynamic_cast<ZQVoiceIntercomDeviceTableViewCell *>(
          screen.talkPanel().voiceIntercomTableView->cellForRowAtIndexPath({0, 1})))
    row->voiceIntercomSwitch->setChecked(true);
  return host;
}

QWidget *talkConflictShot() {
  ZQTalkShotHost *host = talkShotScreen();
  ZQCustomAlertView *question = ZQCustomAlertView::question();
  question->alertFlag = 0;
  question->setParent(host);
  question->showAlertViewWithContentStr(
      localizedText("只支持一路语音对讲。关闭正在进行的语音对讲？"), [] {});
  question->showQuestion();
  return host;
}

// The hint is a window of its own on the desktop; the shot shows it inside
// the screen's picture, centred, as the phone shows its alert.
QWidget *talkMicrophoneShot() {
  ZQTalkShotHost *host = talkShotScreen();
  QMessageBox *box = ZQCustomAlertView::initAlertControllerWithTitle(
      localizedText("系统提示"), localizedText("麦克风访问授权"), 1, host,
      localizedText(ZQPermissionAccess::kOkTitle), nullptr,
      localizedText(ZQPermissionAccess::kSettingsTitle), [] {});
  box->setParent(host, Qt::Widget);
  box->setText(QStringLiteral("<b>%1</b>").arg(localizedText("系统提示")));
  box->setTextFormat(Qt::RichText);
  box->setInformativeText(localizedText("麦克风访问授权"));
  box->setStyleSheet(
      "QMessageBox { background: white; border-radius: 12px; }"
      "QDialogButtonBox { button-layout: 3; }");
  box->adjustSize();
  box->move((host->width() - box->width()) / 2, (host->height() - box->height()) / 2);
  box->show();
  return host;
}

}  // namespace

void registerLiveTalkShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(Shot{"live.talk_bar", talkBarShot, kTalkShotSize});
  ShotRegistry::add(Shot{"live.talk_chooser", talkChooserShot, kTalkShotSize});
  ShotRegistry::add(Shot{"live.talk_conflict", talkConflictShot, kTalkShotSize});
  ShotRegistry::add(Shot{"live.talk_microphone", talkMicrophoneShot, kTalkShotSize});
}
