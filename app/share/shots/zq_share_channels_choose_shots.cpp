// The channel chooser of a recorder with eight channels, two offline, on a
// phone, a notched phone turned and a large tablet; and an offline one.

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/share/shots/share_shots.h"
#include "app/share/screens/zq_share_channels_choose_view_controller.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::Orientation;
using platform::ui::ScreenMetrics;

// The online state travels as the text "true" or "false", not as a bool, and is set on the cloud
// record before that record is handed to the device.
ZQShareChannelsChooseModel::Device shareChooseShotRecorder(bool online) {
  auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
  cloud->deviceName = "大门录像机";
  cloud->deviceJqName = "jq-1";
  cloud->keepLivingState = online ? "true" : "false";
  auto d = std::make_shared<ZQDeviceInfoBean>();
  d->setCloudDeviceInfo(cloud);
  d->setDVRType(1);
  return d;
}

ZQShareChannelsChooseViewController::Channels shareChooseShotChannels() {
  ZQShareChannelsChooseViewController::Channels out;
  const char *names[] = {"前门", "后院", "车库", "Lobby", "楼梯间", "仓库", "Parking", "大厅"};
  for (int i = 0; i < 8; ++i) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    c->setPermission(-1);
    // Channel indexes start at 1 while the names are read from 0, so "前门" is channel 1.
    c->channelDetailInfo()->setChannelIndex(i + 1);
    c->channelDetailInfo()->setChannelName(names[i]);
    // Status 0 goes to i = 2 and i = 5, which are channels 3 and 6, "车库" and "仓库".
    c->channelDetailInfo()->setStatusCode(i == 2 || i == 5 ? 0 : 1);
    out.push_back(c);
  }
  return out;
}

QWidget *shareChooseShot(QSize points, QSize mode, bool online) {
  // The orientation follows from the shape of the window: 844×390 is landscape, 1024×1366
  // portrait.
  const bool land = points.width() > points.height();
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(land ? Orientation::LandscapeRight
                                              : Orientation::Portrait);
  ZQShareChannelsChooseViewController::Services s;
  // Both services answer at once and ignore their arguments, so the channels are there without
  // waiting for a device.
  s.channelList = [](const std::string &) { return shareChooseShotChannels(); };
  s.refreshDevice = [](const auto &, std::function<void()> done) { done(); };
  ZQShareChannelsChooseViewController::setServicesForTests(s);
  auto *nav = new ZQBaseNavigationController;
  nav->resize(points);
  // A plain controller goes in first, so the chooser is shown as a pushed screen and not as the
  // root of the stack.
  nav->pushViewController(new ZQBaseViewController, false);
  auto *screen = new ZQShareChannelsChooseViewController;
  screen->setShareDeviceInfo(shareChooseShotRecorder(online));
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  // The services are replaced just until the view has loaded; what the screen wants from them at
  // loading must be asked for by then.
  ZQShareChannelsChooseViewController::setServicesForTests(std::nullopt);
  nav->show();
  // Queued work gets a short time to run while the metrics still hold. They are cleared right
  // after it, before the widget is returned, so layout that depends on them belongs before this
  // point.
  platform::ui::pumpFor(0.1);
  ScreenMetrics::setStatusBarOrientation(std::nullopt);
  ScreenMetrics::clearModePixelSize();
  return nav;
}

// The same points size the window and the registered shot, so the two can't differ.
void addShareChooseShot(const char *name, QSize points, QSize mode, bool online) {
  platform::ui::ShotRegistry::add(
      {name, [=] { return shareChooseShot(points, mode, online); }, points});
}

}  // namespace

void registerShareChannelsChooseShots() {
  addShareChooseShot("share.channels-list", {375, 667}, {750, 1334}, true);
  addShareChooseShot("share.channels-list-notched-landscape", {844, 390}, {1170, 2532}, true);
  // This is the one entry with an offline recorder; its channels keep their own states.
  addShareChooseShot("share.channels-offline-notched", {390, 844}, {1170, 2532}, false);
  addShareChooseShot("share.channels-list-tablet", {1024, 1366}, {2048, 2732}, true);
  addShareChooseShot("share.channels-list-tablet-landscape", {1366, 1024}, {2048, 2732}, true);
}
