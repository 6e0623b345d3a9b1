// The alarm outputs screen's shots: a recorder's grouped list with its own
// section and a channel unfolded ("alarm.outputs-grouped") and a channel
// share's flat list ("alarm.outputs-flat"), portrait and landscape on a
// notched phone (1125×2436) and portrait on a large tablet (2048×2732).
#include <QScrollBar>

#include "app/alarm/shots/alarm_shots.h"
#include "app/alarm/screens/zq_alarm_out_view_controller.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using OutDevice = ZQAlarmOutViewController::Device;

// A share gets a cloud record plus a share record, and the share type in the latter is what marks
// it as a channel share. The other device carries only a local record. Both end up with the same
// SDK kind.
OutDevice outShotDevice(bool share) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  if (share) {
    auto c = std::make_shared<ZQCloudDeviceInfoBean>();
    c->deviceName = "仓库录像机";
    c->DVRType = 1;
    d->setCloudDeviceInfo(c);
    auto s = std::make_shared<ZQShareDeviceInfoBean>();
    s->deviceShareType = ZQAlarmOutModel::kChannelShareType;
    s->shareSourceShowName = "仓库录像机";
    d->setShareDeviceInfo(s);
  } else {
    auto l = std::make_shared<ZQLocalDeviceInfoBean>();
    l->rowid = 9301;
    l->deviceName = "大门录像机";
    l->DVRType = 1;
    d->setLocalDeviceInfo(l);
  }
  d->setSdkKind(ZQDeviceKind::SDK3);
  return d;
}

std::vector<ZQAlarmOutViewController::Channel> outShotChannels() {
  std::vector<ZQAlarmOutViewController::Channel> list;
  const char *names[] = {"前门", "车库", "仓库入口", "后院"};
  for (int i = 0; i < 4; ++i) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    auto detail = std::make_shared<ZQChannelDetailInfoBean>();
    // Channel indexes start at 1, so the names take indexes 1 to 4. The outputs refer to channels
    // by these numbers.
    detail->setChannelIndex(i + 1);
    detail->setChannelName(names[i]);
    c->setChannelDetailInfo(detail);
    list.push_back(c);
  }
  return list;
}

// Builds six outputs whose ids are 0 to 5, taken from the size of the list before each one is
// added. Ids 0, 2 and 4 are active, so the list shows both states.
std::vector<ZQAlarmOutBean> outShotOutputs() {
  std::vector<ZQAlarmOutBean> outs;
  // The chlIndex of each output. Channels 1 and 4 get one output, channel 2 gets two and channel 3
  // none, while two outputs carry index 0, which no channel in outShotChannels has.
  for (int chl : {0, 0, 1, 2, 2, 4}) {
    ZQAlarmOutBean b;
    b.chlIndex = chl;
    b.chlID = static_cast<int32_t>(outs.size());
    b.isActive = outs.size() % 2 == 0;
    outs.push_back(b);
  }
  return outs;
}

QWidget *outputsShot(QSize window, QSize mode, bool landscape, bool share) {
  using platform::ui::ScreenMetrics;
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(landscape ? platform::ui::Orientation::LandscapeRight
                                                   : platform::ui::Orientation::Portrait);
  ZQAlarmOutViewController::Services s;
  // The device id is ignored: grouped and flat shots are given the same four channels.
  s.channelList = [](const std::string &) { return outShotChannels(); };
  ZQAlarmOutViewController::installServices(s);
  auto *nav = new ZQBaseNavigationController;
  // The metrics and the services are shared by the whole process, so they are put back when this
  // widget is destroyed. Until then they stay as set above, for a screen that reads them late.
  QObject::connect(nav, &QObject::destroyed, [] {
    ScreenMetrics::clearModePixelSize();
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
    ZQAlarmOutViewController::installServices({});
  });
  nav->resize(window);
  auto *screen = new ZQAlarmOutViewController;
  // The device and its outputs are handed over before the view loads, so the first load already
  // has its data.
  screen->setDeviceInfo(outShotDevice(share));
  screen->setAlarmOutArray(outShotOutputs());
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  // Only the grouped list has headers to press. They are pressed once the view has loaded, and the
  // scroll bar is set to the top last, so that unfolding can't leave the list scrolled down.
  if (!share) {
    screen->headerViewActionWithSection(0);
    screen->headerViewActionWithSection(2);
    screen->alarmOutTableView->verticalScrollBar()->setValue(0);
  }
  return nav;
}

}  // namespace

void registerAlarmOutShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  // The mode size is the same for portrait and landscape; the landscape flag passed to outputsShot
  // tells them apart.
  const QSize phone(375, 812), wide(812, 375), mode(1125, 2436);
  const QSize tablet(1024, 1366), tabletMode(2048, 2732);
  // Two kinds of list in three layouts make six shots. The flag picks both the base name and the
  // device, and the lambdas copy it, so each shot keeps the value from its own turn of the loop.
  for (bool share : {false, true}) {
    const std::string base = share ? "alarm.outputs-flat" : "alarm.outputs-grouped";
    ShotRegistry::add(Shot{base, [=] { return outputsShot(phone, mode, false, share); }, phone});
    ShotRegistry::add(
        Shot{base + "-landscape", [=] { return outputsShot(wide, mode, true, share); }, wide});
    ShotRegistry::add(Shot{base + "-tablet",
                           [=] { return outputsShot(tablet, tabletMode, false, share); }, tablet});
  }
}
