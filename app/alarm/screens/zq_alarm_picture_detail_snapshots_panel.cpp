/*
 * Decides whether the button into an event's device snapshots shows, and opens the gallery when it
 * is pressed. Visibility is worked out afresh from the host's event, mode, bars and orientation on
 * each update, which the host can call for and which device login and logout notices also trigger.
 * A press looks up the device, fetches the snapshot list on a background queue and returns to the
 * main queue to build and push the gallery. Queued work carries a weak copy of life_, so it leaves
 * the panel alone once that is gone.
 */
#include "app/alarm/screens/zq_alarm_picture_detail_snapshots_panel.h"

#include "app/alarm/screens/zq_alarm_picture_detail_panel_support.h"
#include "app/alarm/zq_alarm_event_downloads.h"
#include "app/alarm/zq_alarm_events_manager.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_alarm.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"

using namespace zqalarm;

ZQAlarmPictureDetailSnapshotsPanel::ZQAlarmPictureDetailSnapshotsPanel(std::unique_ptr<Host> host)
    : host_(std::move(host)) {}

ZQAlarmPictureDetailSnapshotsPanel::~ZQAlarmPictureDetailSnapshotsPanel() = default;

// Both buttons share one parent and one handler. Which of them shows is not settled here but in
// updateCatchImageButton().
void ZQAlarmPictureDetailSnapshotsPanel::build(QWidget *parent) {
  catchImgButton = zqPictureDetailIconButton(parent, "catchImgButton", "pager_catch");
  landCatchImgButton = zqPictureDetailIconButton(parent, "landCatchImgButton", "pager_catch");
  for (QPushButton *b : {catchImgButton, landCatchImgButton}) {
    b->setStyleSheet(
        ZQKitStyle::sheet("QPushButton { border: none; border-radius: $roundButtonRadius; "
                          "background: $catchBlue; }"));
    QObject::connect(b, &QPushButton::clicked, b, [this] { jumpToCatchImgVC(); });
  }
}

void ZQAlarmPictureDetailSnapshotsPanel::observeDeviceLogin() {
  const std::weak_ptr<int> life = life_;
  for (const char *name : {zqnotice::kEventSdkDeviceLogin, zqnotice::kEventSdkDeviceLogout})
    observers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, [this, life](const platform::Notification &) {
          // The update touches widgets, so it is moved to the main queue whichever thread posts
          // the notice. The panel may be gone by the time the task runs, hence the check inside
          // it.
          platform::mainQueue()->async([this, life] {
            if (life.lock()) updateCatchImageButton();
          });
        }));
}

void ZQAlarmPictureDetailSnapshotsPanel::updateCatchImageButton() {
  // Before build() there is nothing to show, and deviceInfo is left as it was.
  if (!catchImgButton) return;
  const auto event = host_->event();
  deviceInfo =
      event ? ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(event->deviceId) : nullptr;
  const ZQPagerMode mode = host_->pictureModel();
  bool hidden = true;
  if ((mode == ZQPagerMode::Events || mode == ZQPagerMode::TwoPictures) && event) {
    // A cloud event also needs its device in the list with a DVRType other than 0 and 2: type 1
    // passes, while an unknown device hides the button. Other events depend on offersCatchImage()
    // alone.
    if (event->isCloudAlarm)
      hidden = !(deviceInfo && deviceInfo->DVRType() != 0 && deviceInfo->DVRType() != 2 &&
                 event->offersCatchImage());
    else
      hidden = !event->offersCatchImage();
  }
  if (host_->barsHidden()) hidden = true;
  const bool land = host_->isLandSpace();
  // At most one button shows: with hidden false and land true, the first is hidden and the second
  // shown.
  catchImgButton->setHidden(hidden || land);
  landCatchImgButton->setHidden(hidden || !land);
}

void ZQAlarmPictureDetailSnapshotsPanel::jumpToCatchImgVC() {
  const auto event = host_->event();
  if (!event) return;
  // Looked up again because deviceInfo is only as fresh as the last update.
  const auto device = ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(event->deviceId);
  if (!device || !device->isDeviceSDKLoggedIn()) {
    QMTKToast::showWithText(localizedText("该设备已离线，请检查设备状态").toStdString());
    return;
  }
  // Comes after the offline check, so an offline device leads to a toast and no indicator.
  QMTKProgressHUD::showLoading();
  const std::weak_ptr<int> life = life_;
  // The captured event and device keep both alive during the fetch. The panel itself is used only
  // back on the main queue.
  platform::DispatchQueue::global()->async([this, life, event, device] {
    ZQAlarmEventsManager::sharedInstance()->getCatchImageURLForEventBean(event, device);
    platform::mainQueue()->async([this, life, event, device] {
      // Dismissed before the life check, so the indicator goes away even if the panel is gone.
      QMTKProgressHUD::dismiss();
      if (!life.lock()) return;
      // Without picInfo the gallery is still opened, with an empty picture list.
      const ZQAlarmPicInfo info = event->picInfo ? event->picInfo->snapshot() : ZQAlarmPicInfo();
      ZQAlarmImageInput input{info.alarmPicList, device, event, {}};
      if (device->sdkKind() == ZQDeviceKind::SDK3) input.filePath = creatFilePath(info.fileName);
      platform::ui::ViewController *screen = ZQOpen(input);
      if (!screen) return;
      if (auto *nav = host_->navigation())
        nav->pushViewController(screen, true);
      else
        screen->deleteLater();
    });
  });
}
