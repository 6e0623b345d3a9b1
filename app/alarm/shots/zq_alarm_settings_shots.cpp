// The shots of the push settings ("alarm.push-settings-*": list, empty,
// limit alert), the advanced alarm settings ("alarm.advanced-settings-*"),
// the linked-channel chooser ("alarm.chooser-*"), the device-tree row
// with a push switch ("alarm.setting-cell") and the tree of them
// ("alarm.setting-tree"), on a notched phone
// (1125×2436) and on a large tablet (2048×2732).
#include <QMessageBox>
#include <set>

#include "app/alarm/shots/alarm_shots.h"
#include "app/alarm/screens/zq_alarm_advance_setting_table_view_controller.h"
#include "app/alarm/screens/zq_alarm_selected_channels_view_controller.h"
#include "app/alarm/screens/zq_alarm_setting_view_controller.h"
#include "app/alarm/screens/zq_push_setting_view_controller.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using Device = std::shared_ptr<ZQDeviceInfoBean>;

// The switches of the shots' devices, kept here.
class ZQSettingsShotEngine : public ZQAlarmEventsSeam {
 public:
  // The devices the engine reports as open to a push setting. settingsShotServices replaces the
  // list for each shot.
  std::vector<Device> devices;
  // The deviceOnlyId of each device whose push is on; an id that isn't here means off.
  std::set<std::string> on;
  void queryAlarmEventAndPostNoticeWithDevice(const Device &) override {}
  // Flips the switch in memory: erase returns 0 when the id wasn't there, and only then is it
  // inserted. Success is reported before the call returns, and an empty callback is skipped.
  void setDeviceAlarmStatusWithDeviceInfo(const Device &d, std::function<void(bool)> r) override {
    const std::string id = d->deviceOnlyId();
    if (!on.erase(id)) on.insert(id);
    if (r) r(true);
  }
  bool readPushStatus(const Device &d) override { return on.count(d->deviceOnlyId()) > 0; }
  std::vector<Device> getCanSetPushStatesDeviceList() override { return devices; }
};

// A device with only a local record. The row id has to differ between devices, as it is the one
// number that tells these records apart.
Device settingsShotLan(int rowid, const char *name, int dvrType) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto l = std::make_shared<ZQLocalDeviceInfoBean>();
  l->rowid = rowid;
  l->deviceName = name;
  l->DVRType = dvrType;
  d->setLocalDeviceInfo(l);
  d->setSdkKind(ZQDeviceKind::SDK2);
  d->setUserId(1);
  return d;
}

Device settingsShotCloud(int n, const char *name) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto c = std::make_shared<ZQCloudDeviceInfoBean>();
  c->deviceName = name;
  c->serialNumber = "SHOT" + std::to_string(n);
  // Pads the serial number with zeros to exactly 30 characters: "SHOT1" is followed by 25 of them.
  // The number comes before the padding, so serials 1 to 3 stay distinct.
  c->serialNumber.resize(30, '0');
  c->deviceJqName = "shot" + std::to_string(n);
  c->uid = "shot";
  c->DVRType = 1;
  // This field is text, not a bool, so the word itself is stored.
  c->keepLivingState = "true";
  c->isSupportAlarmSetting = true;
  d->setCloudDeviceInfo(c);
  return d;
}

// Local and cloud devices alternate, local ones at the even indexes. Other code here relies on
// that order: settingsShotServices switches on the even ones, and the limit alert takes the first
// two as one local and one cloud device. Each call makes new objects.
std::vector<Device> settingsShotDevices() {
  return {settingsShotLan(9101, "大门录像机", 0),   settingsShotCloud(1, "前门摄像机"),
          settingsShotLan(9102, "仓库摄像机", 1),   settingsShotCloud(2, "停车场球机"),
          settingsShotLan(9103, "办公室摄像机", 1), settingsShotCloud(3, "后院摄像机")};
}

// The window is in points and the mode in pixels, three pixels to a point on the phone (375 and
// 1125) and two on the tablet (1024 and 2048).
struct SettingsShotSize {
  QSize window;
  QSize mode;
};
const SettingsShotSize kPhone{{375, 812}, {1125, 2436}};
const SettingsShotSize kTablet{{1024, 1366}, {2048, 2732}};

// The screen kind of a shot, put back when its widget goes, so that the
// shots after it see the display's own.
void settingsShotScreenKind(QWidget *shot, QSize mode) {
  // These values hold for the whole process. The destroyed handler clears them without checking
  // who set them last, so a shot's widget has to be gone before the next shot sets its own.
  platform::ui::ScreenMetrics::setModePixelSize(mode);
  platform::ui::ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::Portrait);
  QObject::connect(shot, &QObject::destroyed, [] {
    platform::ui::ScreenMetrics::clearModePixelSize();
    platform::ui::ScreenMetrics::setStatusBarOrientation(std::nullopt);
  });
}

// The navigation controller must exist before the screen kind is set, since its destruction is
// what puts the metrics back. It is resized afterwards, under the new metrics.
ZQBaseNavigationController *settingsShotNavigation(const SettingsShotSize &size) {
  auto *nav = new ZQBaseNavigationController;
  settingsShotScreenKind(nav, size.mode);
  nav->resize(size.window);
  return nav;
}

// Resets the engine to the given devices and returns services that answer from it. Nothing is read
// from or written to the app's own settings.
ZQPushSettingServices settingsShotServices(const std::vector<Device> &devices) {
  // One engine serves every call, so a second call also changes what the screens of an earlier
  // shot read from it.
  static auto engine = std::make_shared<ZQSettingsShotEngine>();
  engine->devices = devices;
  engine->on.clear();
  // Switches on every second device, starting with the first. With the six shot devices, indexes
  // 0, 2 and 4 are on, which are the local ones. An empty list leaves everything off.
  for (size_t i = 0; i < engine->devices.size(); i += 2)
    engine->on.insert(engine->devices[i]->deviceOnlyId());
  ZQPushSettingServices s;
  s.engine = [] { return std::shared_ptr<ZQAlarmEventsSeam>(engine); };
  s.isPlentifulModel = [] { return false; };
  // No older settings are reported, and writes to them are dropped.
  s.readOlderDictionary = [] { return std::optional<platform::Value::Dict>(); };
  s.writeOlderDictionary = [](const platform::Value::Dict &) {};
  // Runs the task at once on the calling thread instead of queueing it.
  s.runOnMain = [](ZQPushSettingServices::Task t) { t(); };
  return s;
}

QWidget *pushSettingsShot(const SettingsShotSize &size, bool empty, bool alert) {
  const std::vector<Device> devices = empty ? std::vector<Device>{} : settingsShotDevices();
  // The services are static and are set before the controller is made, so it finds them from its
  // first use on.
  ZQPushSettingViewController::services() = settingsShotServices(devices);
  ZQBaseNavigationController *nav = settingsShotNavigation(size);
  auto *screen = new ZQPushSettingViewController;
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  const size_t rows = devices.size();
  // Runs the event loop until the list has filled, for at most 3 seconds. The empty case waits for
  // its label instead, since a row count of zero would already be true before loading. isVisibleTo
  // is used because the window isn't shown yet, and isVisible would be false until it is.
  platform::ui::pumpUntil(
      [screen, rows, empty] {
        return empty ? screen->noPushDevicesLabel->isVisibleTo(screen)
                     : screen->model().list.size() == rows;
      },
      3.0);
  // Put back only after the wait, because loading may still use the services until then.
  ZQPushSettingViewController::services() = ZQPushSettingServices{};
  // The alert names two devices, so the empty list can't have one. The first is a local device and
  // the second a cloud device.
  if (alert && rows >= 2) {
    screen->showCloseUnsupportCloudAlarmDeviceAlartWithPreCloseDevice(devices[0], devices[1]);
    QMessageBox *box = screen->limitAlert;
    // Qt::Widget turns the dialog from a window of its own into a child of the navigation
    // controller, so it is drawn as part of the shot.
    box->setParent(nav, Qt::Widget);
    box->setStyleSheet(ZQKitStyle::sheet(
        "QMessageBox { background: white; border: 1px solid $border; border-radius: 12px; }"
        "QDialogButtonBox { button-layout: 3; }"));
    // Changing the parent hid the box, so it has to be shown again. The position takes its width
    // as 313: in a window 375 wide x is 31, and at 1024 it is 355.
    box->show();
    // Centred once the window, and so the box, is shown.
    box->move((nav->width() - 313) / 2, nav->height() / 3);
  }
  return nav;
}

QWidget *advancedSettingsShot(const SettingsShotSize &size, bool empty) {
  ZQBaseNavigationController *nav = settingsShotNavigation(size);
  auto *screen = new ZQAlarmAdvanceSettingTableViewController;
  // The data source is filled before the view loads. The empty shot leaves it as the controller
  // made it.
  if (!empty) screen->dataSource = settingsShotDevices();
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  return nav;
}

// Opens the chooser with six channels and ticks the first rows through the screen's own handler,
// so that its selection and its buttons agree.
QWidget *chooserShot(const SettingsShotSize &size, ZQAlarmChannelsStart mode, int ticks) {
  ZQBaseNavigationController *nav = settingsShotNavigation(size);
  auto *screen = new ZQAlarmSelectedChannelsViewController;
  ZQAlarmLinkedChannels channels;
  const char *names[] = {"大门", "车库", "仓库入口", "前台", "后门", "走廊"};
  for (int i = 0; i < 6; ++i) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    auto detail = std::make_shared<ZQChannelDetailInfoBean>();
    detail->setChannelIndex(i + 1);
    detail->setChannelName(names[i]);
    c->setChannelDetailInfo(detail);
    channels.push_back(c);
  }
  // The input has to be given before the view loads. The time is the same for both modes.
  screen->openWith(ZQAlarmSelectedChannelsInput{mode, "2026-12-30 09:59:54", channels});
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  // The rows have cells once the table is laid out.
  nav->show();
  // Gives the event loop 50 milliseconds to lay the table out. Without that, cellForRowAtIndexPath
  // may have no cell to return.
  platform::ui::pumpFor(0.05);
  // Ticks rows 0 up to ticks - 1: 2 ticks the first two, 6 ticks them all. A row without a cell,
  // or with a cell of another type, is left unticked.
  for (int row = 0; row < ticks; ++row) {
    auto *cell = dynamic_cast<ZQSelecteChannelTableViewCell *>(
        screen->channelsTableView->cellForRowAtIndexPath({0, row}));
    if (cell) screen->setCellSelectedBtn(cell->selectedBtn, row);
  }
  return nav;
}

// The factory doesn't take the net type, the level or the push flag, so they are set on the node
// afterwards. The three numbers before level are all uint64_t, and the compiler won't notice if
// they are swapped.
RADataObject::Node settingShotNode(const char *name, uint64_t cellType, uint64_t deviceType,
                                   uint64_t net, int64_t level, bool push) {
  auto node =
      RADataObject::dataObjectWithName(name, "", cellType, deviceType, "", true, "true", "");
  node->deviceNetType = net;
  node->level = level;
  node->isAcceptPush = push;
  return node;
}

// Lays the cells out by hand on a plain widget, without a table or a controller, so that unlike
// kinds of row can stand below each other.
QWidget *settingCellShot() {
  auto *host = new QWidget;
  settingsShotScreenKind(host, kPhone.mode);
  // The style sheet selects by this name, so the background applies to the host and isn't handed
  // down to the cells.
  host->setObjectName("settingCellHost");
  host->setAttribute(Qt::WA_StyledBackground);
  host->setStyleSheet(ZQKitStyle::sheet("#settingCellHost { background: $background; }"));
  host->resize(kPhone.window);
  auto recorder = settingShotNode("大门录像机", RADataObject::kCellDevice,
                                  RADataObject::kDeviceRecorder, RADataObject::kNetLan, 0, true);
  // The expanded state and the child are set before any cell is set up with the node.
  recorder->expand = true;
  recorder->children = {settingShotNode("通道 1", RADataObject::kCellChannel,
                                        RADataObject::kDeviceChannel, 0, 1, true)};
  // The rows mix device, channel, organization and VMS cells, levels 0 to 2, and push on and off.
  // The recorder's child is the same node object as in its children list, while the second channel
  // stands alone.
  const RADataObject::Nodes rows = {
      recorder,
      recorder->children[0],
      settingShotNode("通道 2", RADataObject::kCellChannel, RADataObject::kDeviceChannel, 0, 1,
                      false),
      settingShotNode("前门摄像机", RADataObject::kCellDevice, RADataObject::kDeviceCamera,
                      RADataObject::kNetCloud, 0, true),
      settingShotNode("共享编码器", RADataObject::kCellDevice, RADataObject::kDeviceEncoder,
                      RADataObject::kNetShared, 0, false),
      settingShotNode("总部平台", RADataObject::kCellDevice, RADataObject::kDevicePlatform,
                      RADataObject::kNetLan, 0, false),
      settingShotNode("一楼", RADataObject::kCellOrganization, RADataObject::kDeviceChannel, 0, 1,
                      false),
      settingShotNode("平台内录像机", RADataObject::kCellVmsDevice, RADataObject::kDeviceRecorder,
                      RADataObject::kNetInVms, 2, true),
      settingShotNode("未知设备", RADataObject::kCellDevice, RADataObject::kDeviceUnknown,
                      RADataObject::kNetQuickAdd, 0, false),
  };
  // Rows are 56 high at steps of 57, which leaves a line of one point between them. They start at
  // 20, 77, 134 and so on; the ninth starts at 476 and ends at 532, well within the 812 of the
  // phone.
  int y = 20;
  for (const auto &node : rows) {
    // The host is the parent, so it owns the cells and deletes them with itself.
    auto *cell = new ZQAlarmSettingCell(ZQAlarmSettingCell::kIdentifier, host);
    cell->setGeometry(0, y, host->width(), 56);
    cell->setupWithData(node);
    y += 57;
  }
  return host;
}

// The tree over the shots' devices, every other one's push on; the last
// device is listed but its push is not the app's to set.
QWidget *settingTreeShot(const SettingsShotSize &size) {
  std::vector<Device> devices = settingsShotDevices();
  // The tree reads the shared device list, so the devices are added there before the controller is
  // made.
  for (const Device &d : devices) ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(d);
  // The engine gets five of the six devices. The last is still in the shared list, so it has a row
  // but isn't among those whose push can be set.
  ZQAlarmSettingViewController::services() =
      settingsShotServices({devices.begin(), devices.end() - 1});
  ZQBaseNavigationController *nav = settingsShotNavigation(size);
  // The lambda keeps its own copy of the pointers. Removal needs these same objects, since a new
  // call to settingsShotDevices would make different ones.
  QObject::connect(nav, &QObject::destroyed, [devices] {
    for (const Device &d : devices)
      ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeObject(d);
  });
  auto *screen = new ZQAlarmSettingViewController;
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  // Waits up to 3 seconds for the rows. The test is "at least", because the shared list can hold
  // more than these six: the picture pager's shots leave a recorder in it. Capturing devices by
  // reference works here because the wait ends before this function does.
  platform::ui::pumpUntil(
      [screen, &devices] { return screen->shownRows().size() >= devices.size(); }, 3.0);
  ZQAlarmSettingViewController::services() = ZQPushSettingServices{};
  return nav;
}

}  // namespace

void registerAlarmSettingsShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  const struct {
    const char *suffix;
    SettingsShotSize size;
  } kinds[] = {{"", kPhone}, {"-tablet", kTablet}};
  for (const auto &k : kinds) {
    // A std::string, so that the literals below can be joined to it with a plus. The phone's
    // suffix is empty and its names end without one.
    const std::string s = k.suffix;
    const SettingsShotSize size = k.size;
    // Seven shots in two sizes, with the two single ones after the loop, make 16. Each lambda
    // copies the size, so it doesn't depend on the local table.
    ShotRegistry::add(Shot{"alarm.push-settings-list" + s,
                           [size] { return pushSettingsShot(size, false, false); }, size.window});
    ShotRegistry::add(Shot{"alarm.push-settings-empty" + s,
                           [size] { return pushSettingsShot(size, true, false); }, size.window});
    ShotRegistry::add(Shot{"alarm.push-settings-limit-alert" + s,
                           [size] { return pushSettingsShot(size, false, true); }, size.window});
    ShotRegistry::add(Shot{"alarm.advanced-settings-list" + s,
                           [size] { return advancedSettingsShot(size, false); }, size.window});
    ShotRegistry::add(Shot{"alarm.advanced-settings-empty" + s,
                           [size] { return advancedSettingsShot(size, true); }, size.window});
    ShotRegistry::add(Shot{"alarm.chooser-playback" + s,
                           [size] { return chooserShot(size, ZQAlarmChannelsStart::Playback, 2); },
                           size.window});
    // All six rows are ticked here, against two for playback.
    ShotRegistry::add(Shot{"alarm.chooser-live" + s,
                           [size] { return chooserShot(size, ZQAlarmChannelsStart::Live, 6); },
                           size.window});
  }
  ShotRegistry::add(Shot{"alarm.setting-cell", [] { return settingCellShot(); }, kPhone.window});
  ShotRegistry::add(
      Shot{"alarm.setting-tree", [] { return settingTreeShot(kPhone); }, kPhone.window});
}
