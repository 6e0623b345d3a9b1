/*
 * Decides whether an event offers playback and turns a press into a hand-off to the recordings
 * screen. The offer and the press both start from the host's current event and look its device up
 * by id in the shared list, so no event state is kept here. A press picks the channel and the
 * start text on the calling thread, logs the channel in on the global queue, then goes back to the
 * main queue to open the screen and post the channel and time. A weak copy of `life_` lets that
 * last step stop when the panel has been destroyed meanwhile.
 */
#include "app/alarm/screens/zq_alarm_picture_detail_playback_panel.h"

#include "app/alarm/screens/zq_alarm_picture_detail_panel_support.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_playback.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"

using namespace zqalarm;

namespace zq_alarm_picture_detail_playback_panel {

// The protocol is taken from the record that matches the device's own sort: a cloud device without
// a cloud record keeps the default and doesn't fall back to the local one.
ZQPagerDeviceKind deviceKind(const ZQDeviceInfoBean &device) {
  ZQPagerDeviceKind kind;
  kind.DVRType = device.DVRType();
  kind.sdkType = device.sdkKind();
  if (device.isCloudDevice()) {
    if (const auto cloud = device.cloudDeviceInfo())
      kind.storedSdkTypeProtocol = cloud->protocolKind();
  } else if (const auto local = device.localDeviceInfo()) {
    kind.storedSdkTypeProtocol = local->protocolKind();
  }
  return kind;
}

}  // namespace zq_alarm_picture_detail_playback_panel

ZQAlarmPictureDetailPlaybackPanel::ZQAlarmPictureDetailPlaybackPanel(std::unique_ptr<Host> host)
    : host_(std::move(host)) {}

void ZQAlarmPictureDetailPlaybackPanel::build(QWidget *bottomBar) {
  playBackButton = zqPictureDetailIconButton(bottomBar, "playBackButton", "pager_playback",
                                             localizedText("录像回放"));
  // Replaces the whole sheet the shared helper set, its grey disabled text included.
  playBackButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: $white; border: none; border-radius: "
                        "$roundButtonRadius; background: %1; }")
          .arg(ZQKitStyle::hex(ZQKitPalette::kCatchBlue)));
  // The button is the context object, so the connection ends with the button and not with the
  // panel: the panel has to live as long as the button can be clicked.
  QObject::connect(playBackButton, &QPushButton::clicked, playBackButton,
                   [this] { onPlayBackButtonClick(); });
}

bool ZQAlarmPictureDetailPlaybackPanel::isShowWatchBackButton() const {
  const auto event = host_->event();
  if (!event) return false;
  const auto device = ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(event->deviceId);
  // An unknown device is passed on as nullopt instead of being refused here, which leaves the
  // answer to the model's rule.
  return zqIsShowWatchBackButton(
      host_->pictureModel(), *event,
      device ? std::optional(zq_alarm_picture_detail_playback_panel::deviceKind(*device))
             : std::nullopt);
}

void ZQAlarmPictureDetailPlaybackPanel::onPlayBackButtonClick() {
  const auto event = host_->event();
  if (!event) return;
  const auto device = ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(event->deviceId);
  auto &channels = ZQChannelInfoManger::sharedInstance();
  auto channel = channels.channelInfoWithDeviceId(event->deviceId, event->channelIndex);
  // For type 0 the event's channel index is set aside: the first listed channel replaces the one
  // looked up, and an empty list gives null, which ends in the toast.
  if (device && device->DVRType() == 0) {
    const auto list = channels.channelInfoListByDeviceId(event->deviceId);
    channel = list.empty() ? nullptr : list.front();
  }
  // Set on the channel bean itself, the one the notification carries, so it is in place before the
  // post.
  if (channel) channel->setCurrentRecordListTpye(1);
  std::string zone;
  // `zone` stays empty unless the device is known, the flag is on and the device has a zone bean;
  // the call below reads that emptiness as "no device zone".
  if (device && ZQAppStorage::sharedInstance().readRecodTimeSynFlag())
    if (const auto bean = device->localZoneAndDstTimeBean()) zone = bean->deviceTimeZone;
  const std::string time = zqPlaybackStartText(event->timestamp, !zone.empty(), zone);
  // Captured by value, so the main-queue step can test it without touching a panel that may be
  // gone.
  const std::weak_ptr<int> life = life_;
  platform::DispatchQueue::global()->async([this, life, channel, time] {
    // The toast uses no member, so it needs no `life` check and still shows after the panel has
    // gone.
    if (!channel) {
      platform::mainQueue()->async(
          [] { QMTKToast::showWithText(localizedText("通道不存在！").toStdString()); });
      return;
    }
    ZQDeviceInfoManager::sharedInstance().loginPlayingChannelList({channel});
    platform::mainQueue()->async([this, life, channel, time] {
      // Checked on the main thread, where the panel is used, before the first use of `host_`.
      if (!life.lock()) return;
      QMTKProgressHUD::showLoading();
      auto *screen = ZQOpen(ZQRecordingsInput{.origin = ZQRecordingsOrigin::Alarm});
      auto *nav = dynamic_cast<ZQBaseNavigationController *>(host_->navigation());
      platform::UserInfo info;
      info.setObject("bean", std::make_shared<std::vector<std::shared_ptr<ZQChannelInfoBean>>>(
                                 std::vector<std::shared_ptr<ZQChannelInfoBean>>{channel}));
      info.set("time", platform::Value(time));
      info.set("isSingle", platform::Value(std::string("YES")));
      // The pane holds the event's channel and time before the screen comes
      // on: a push shows it at once, and its appearance starts the page and
      // sets the time line from the pane.
      if (screen) screen->loadViewIfNeeded();
      platform::NotificationCenter::defaultCenter().post(zqnotice::kStartPlaybackList, nullptr,
                                                         info);
      if (screen) {
        // The stack takes the screen; without a navigation controller of this type it would have
        // no owner, so it is deleted.
        if (nav)
          nav->jumpToNextViewController(screen);
        else
          delete screen;
      }
      QMTKProgressHUD::dismiss();
    });
  });
}
