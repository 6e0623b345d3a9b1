/*
 * Registers pictures of the remote configuration device tree, the configuration page of a device
 * or channel, and the record plan editor, each in three screen shapes. A maker first refills the
 * shared device list and channel store, then builds its screen, and the two editing pages also get
 * a tree node made from that store. The screen is then put in a navigation controller and shown,
 * and some shots go on to expand rows or open a menu. The device list, the channel store, the key
 * window and the screen metrics are shared by the process, so the makers rely on running one after
 * the other on the UI thread.
 */
#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "app/config/shots/config_shots.h"
#include "app/config/screens/zq_device_or_channel_config_view_controller.h"
#include "app/config/screens/zq_record_plan_view_controller.h"
#include "app/config/screens/zq_remote_config_view_controller.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::Shot;
using platform::ui::ShotRegistry;

// Makes one device and also publishes it: it is appended to the shared list and its channels are
// written to the store, where remoteShotNode() finds them later.
std::shared_ptr<ZQDeviceInfoBean> remoteShotDevice(int64_t rowid, const std::string &name,
                                                   int32_t dvrType, bool online,
                                                   const std::vector<std::string> &channels) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->rowid = rowid;
  row->deviceName = name;
  d->setLocalDeviceInfo(row);
  d->setDVRType(dvrType);
  d->setSdkKind(ZQDeviceKind::SDK3);
  // Just the address is used, as the user id of an online device. Being static, it stays valid
  // after this call returns.
  static int handle = 0;
  if (online) d->setUserId1(&handle);
  if (online && dvrType == 2) d->setUserId2(&handle);
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(d);
  ZQChannelInfoManger *store = ZQChannelInfoManger::shareInstance();
  // Every shot uses the same row ids again, so channels left from an earlier shot are removed
  // before the new ones go in.
  store->deleteChannelInfoListByDeviceId(d->deviceId());
  for (size_t i = 0; i < channels.size(); ++i) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    c->setDeviceId(d->deviceId());
    c->setPermission(-1);
    // Channel indices start at 1 here: the three names of device 82 get 1, 2 and 3.
    c->channelDetailInfo()->setChannelIndex(static_cast<int32_t>(i + 1));
    c->channelDetailInfo()->setChannelName(channels[i]);
    c->channelDetailInfo()->setDVRType(dvrType);
    c->channelDetailInfo()->setStatusCode(1);
    store->addOrUpdateChannelInfo(c);
  }
  return d;
}

struct RemoteShotSize {
  const char *suffix;
  QSize window;
  QSize mode;
  platform::ui::Orientation orientation;
};
// The landscape entry turns the window but keeps the portrait mode size; the orientation field
// carries the turn.
const RemoteShotSize kRemoteShotSizes[] = {
    {"", {375, 667}, {750, 1334}, platform::ui::Orientation::Portrait},
    {"-notch", {375, 812}, {1125, 2436}, platform::ui::Orientation::Portrait},
    {"-landscape", {812, 375}, {1125, 2436}, platform::ui::Orientation::LandscapeRight},
};

// Reads the channels back from the store, so the device must have gone through remoteShotDevice()
// first. With `channel` set it returns the first child, or the device node itself when there are
// no channels.
RADataObject::Node remoteShotNode(const std::shared_ptr<ZQDeviceInfoBean> &d, bool channel) {
  auto node = std::make_shared<RADataObject>();
  node->deviceId = d->deviceId();
  node->name = d->getDeviceName();
  node->cellType = RADataObject::kCellDevice;
  for (const auto &c :
       ZQChannelInfoManger::shareInstance()->channelInfoListByDeviceId(d->deviceId())) {
    auto child = std::make_shared<RADataObject>();
    child->deviceId = d->deviceId();
    child->chlId = c->channelDetailInfo()->channelIndex();
    child->name = c->channelDetailInfo()->channelName();
    child->cellType = RADataObject::kCellChannel;
    node->children.push_back(child);
  }
  // The child is returned as a shared pointer and lives on although the device node around it is
  // dropped here.
  if (channel && !node->children.empty()) return node->children.front();
  return node;
}

// Metrics go first, then push, resize and show, so the screen is laid out for this size from the
// start. The caller owns the returned controller.
QWidget *remoteShotWindow(const RemoteShotSize &size, platform::ui::ViewController *screen) {
  platform::ui::ScreenMetrics::setModePixelSize(size.mode);
  platform::ui::ScreenMetrics::setStatusBarOrientation(size.orientation);
  auto *nav = new ZQBaseNavigationController;
  nav->pushViewController(screen, false);
  nav->resize(size.window);
  // The controller is the key window just while it is being shown; clearing it afterwards keeps
  // the global from pointing at a widget the caller may destroy.
  zqkit::setKeyWindow(nav);
  nav->show();
  zqkit::setKeyWindow(nullptr);
  // Lets work queued on the main queue run before a maker touches the screen or the picture is
  // taken.
  platform::ui::pumpFor(0.2);
  QObject::connect(nav, &QObject::destroyed, [] {
    platform::ui::ScreenMetrics::clearModePixelSize();
    platform::ui::ScreenMetrics::setStatusBarOrientation(std::nullopt);
  });
  return nav;
}

// The list is emptied first because remoteShotDevice() appends. The order of the calls matters:
// makers take devices[1] and expect the three-channel recorder 82.
void remoteShotWorld(bool withPlatform) {
  ZQPublicUtil::storage().networkStatus = 2;
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
  remoteShotDevice(81, "前门摄像机", 0, true, {"前门"});
  remoteShotDevice(82, "仓库录像机", 1, true, {"仓库大门", "装卸区", "后院"});
  // The one offline device, so the tree shows both conditions.
  remoteShotDevice(83, "车库录像机", 1, false, {"车库"});
  if (withPlatform) remoteShotDevice(84, "园区平台", 2, true, {});
}

QWidget *remoteEntryShot(const RemoteShotSize &size, bool withPlatform) {
  remoteShotWorld(withPlatform);
  auto *screen = new ZQRemoteConfigViewController;
  QWidget *w = remoteShotWindow(size, screen);
  // The roots are read after the window is up, and setting the flag alone redraws nothing; the
  // reload that follows makes the rows open.
  for (const auto &root : screen->getTreeRootDatas()) root->expand = true;
  screen->reloadTreeViewWithAnimationDisabled();
  platform::ui::pumpFor(0.1);
  return w;
}

QWidget *deviceConfigShot(const RemoteShotSize &size, bool channel) {
  remoteShotWorld(false);
  auto devices = ZQDeviceInfoManager::sharedInstance().deviceInfoList.snapshot();
  auto *page = new ZQDeviceOrChannelConfigViewController;
  // The node is set before the window is built, so the page already has its subject when it loads.
  page->data = remoteShotNode(devices[1], channel);
  page->fullStatus = 1;
  return remoteShotWindow(size, page);
}

// Channel and DaysMenu edit a single channel, Recorder and ChannelsMenu the whole recorder.
enum class PlanShot { Channel, Recorder, DaysMenu, ChannelsMenu };

QWidget *recordPlanShot(const RemoteShotSize &size, PlanShot what) {
  remoteShotWorld(false);
  auto devices = ZQDeviceInfoManager::sharedInstance().deviceInfoList.snapshot();
  auto *editor = new ZQRecordPlanViewController;
  editor->data =
      remoteShotNode(devices[1], what == PlanShot::Channel || what == PlanShot::DaysMenu);
  // Seven flags with the first five set; this is the selection in all variants except the days
  // menu.
  editor->timeCheckArray = {1, 1, 1, 1, 1, 0, 0};
  editor->recordType = 0;
  QWidget *w = remoteShotWindow(size, editor);
  if (what == PlanShot::DaysMenu) {
    // The screen is already up, so the new choice goes straight to its model before the menu
    // opens: the first, third and seventh flags are ticked.
    editor->model.timeCheckArray = {1, 0, 1, 0, 0, 0, 1};
    editor->openMenu(ZQRecordPlanModel::kDays);
  }
  if (what == PlanShot::ChannelsMenu) editor->openMenu(ZQRecordPlanModel::kChannels);
  platform::ui::pumpFor(0.1);
  return w;
}

}  // namespace

// Adds eight shots per size, 24 in all. Each maker captures its own copy of the size entry.
void registerRemoteConfigShots() {
  for (const auto &s : kRemoteShotSizes) {
    // The first suffix is empty, so the plain id belongs to the 375×667 phone.
    const std::string sfx = s.suffix;
    ShotRegistry::add(
        Shot{"config.remote-devices" + sfx, [s] { return remoteEntryShot(s, false); }, s.window});
    ShotRegistry::add(
        Shot{"config.remote-vms" + sfx, [s] { return remoteEntryShot(s, true); }, s.window});
    ShotRegistry::add(Shot{"config.device-config-device" + sfx,
                           [s] { return deviceConfigShot(s, false); }, s.window});
    ShotRegistry::add(Shot{"config.device-config-channel" + sfx,
                           [s] { return deviceConfigShot(s, true); }, s.window});
    ShotRegistry::add(Shot{"config.record-plan-channel" + sfx,
                           [s] { return recordPlanShot(s, PlanShot::Channel); }, s.window});
    ShotRegistry::add(Shot{"config.record-plan-recorder" + sfx,
                           [s] { return recordPlanShot(s, PlanShot::Recorder); }, s.window});
    ShotRegistry::add(Shot{"config.record-plan-days" + sfx,
                           [s] { return recordPlanShot(s, PlanShot::DaysMenu); }, s.window});
    ShotRegistry::add(Shot{"config.record-plan-channels" + sfx,
                           [s] { return recordPlanShot(s, PlanShot::ChannelsMenu); }, s.window});
  }
}
