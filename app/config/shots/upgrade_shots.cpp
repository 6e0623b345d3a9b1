// The upgrade screens' shots: the device list, a recorder with its
// channels, rows being upgraded, the empty list, the alert, the floating
// button on the devices manager and the notice bar.
#include <QCoreApplication>

#include "app/config/shots/config_shots.h"
#include "app/config/screens/zq_upgrade_auto_search_prompts.h"
#include "app/config/screens/zq_upgrade_view_controller.h"
#include "app/devices/screens/zq_devices_manager_view_controller.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::Shot;
using platform::ui::ShotRegistry;
using Device = ZQUpgradeViewController::Device;
using Channel = ZQUpgradeViewController::Channel;

// Filled by position in braces, so the order of the members matters. The optionals keep "no value"
// apart from 0: {true, false, 0, nullopt, nullopt} has a status of 0 but no percent and no result.
struct UpgradeShotRecord {
  bool isNew = true;
  bool upgrading = false;
  std::optional<int64_t> status;
  std::optional<int64_t> percent;
  std::optional<std::string> result;
};

// Shared by devices and channels, as both carry the same kind of upgrade record. The two versions
// are fixed, so a row without a new version still holds V5.2.0 as the new one.
void fillUpgradeShotRecord(ZQUpgradeInfoBean &u, const UpgradeShotRecord &r) {
  u.setIsNewFirmwareVersion(r.isNew);
  u.setIsUpgrading(r.upgrading);
  // The optionals are handed on as they are, so an unset one reaches the record as unset and not
  // as 0.
  u.setCurrentUpgradeStatus(r.status);
  u.setCurrentUpgradePercent(r.percent);
  u.setUpgradeResult(r.result);
  u.setFirmwareVersion("V5.1.0");
  u.setUpgradeNewFirmwareVersion("V5.2.0");
}

// In these shots type 0 is used for cameras and 1 for recorders. Every device gets a living state
// of "true" and a user id, so rows differ only by name, type and record.
Device upgradeShotDevice(const std::string &name, int type, const UpgradeShotRecord &r) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto c = std::make_shared<ZQCloudDeviceInfoBean>();
  c->deviceName = name;
  c->DVRType = type;
  c->keepLivingState = "true";
  d->setCloudDeviceInfo(c);
  d->setUserId(1);
  fillUpgradeShotRecord(*d->upgradeInfo(), r);
  return d;
}

// The index counts from 0 here, as in the recorder shot's 0 to 3.
Channel upgradeShotChannel(const std::string &name, int index, const UpgradeShotRecord &r) {
  auto c = std::make_shared<ZQChannelInfoBean>();
  auto d = std::make_shared<ZQChannelDetailInfoBean>();
  d->setChannelName(name);
  d->setChannelIndex(index);
  d->setStatusCode(1);
  c->setChannelDetailInfo(d);
  fillUpgradeShotRecord(*d->upgradeInfo(), r);
  return c;
}

// Screens keep going back to this one manager through the service hook, which returns a reference,
// so it must live as long as the program.
ZQUpGardeManager &upgradeShotManager() {
  static ZQUpGardeManager manager{ZQUpgradeServices{}};
  return manager;
}

// The window at a phone's point size, its screen mode set for the bars.
QSize upgradeShotWindow(QSize pixels) {
  platform::ui::ScreenMetrics::setModePixelSize(pixels);
  // A width of 750 gives the 375×667 window; every other size is treated as the notched 375×812
  // phone.
  return pixels.width() == 750 ? QSize(375, 667) : QSize(375, 812);
}

// Replaces the screen's services, shows it in a navigation controller and then runs `after` on the
// live screen. The services must be in place before the controller is created, or it could start
// with the real ones.
QWidget *upgradeScreenShot(QSize pixels, ZQUpgradeOpening type, std::vector<Device> devices,
                           Device recorder, ZQUpgradeViewController::Channels channels,
                           std::function<void(ZQUpgradeViewController *)> after = nullptr) {
  // The services are static, so what an earlier shot installed is dropped before this shot's own
  // are set.
  ZQUpgradeViewController::resetServices();
  auto &s = ZQUpgradeViewController::services();
  s.manager = []() -> ZQUpGardeManager & { return upgradeShotManager(); };
  // The lambda keeps its own copy of the list, but the copy holds the same shared beans, so a
  // change made to a bean shows in later calls too.
  s.hasNewVersionDeviceList = [devices] { return devices; };
  // The device id is ignored: whichever recorder is asked for, the answer is this shot's channels,
  // in the full list and the online list alike.
  s.channelInfoListByDeviceId = [channels](const std::string &) { return channels; };
  s.onlineChannelInfoListByDeviceId = [channels](const std::string &) { return channels; };
  // Drops background tasks without running them, so nothing changes the screen behind the picture.
  s.runInBackground = [](std::function<void()>) {};
  auto *nav = new ZQBaseNavigationController;
  auto *screen = new ZQUpgradeViewController;
  screen->upgradeDeviceType = type;
  screen->deviceInfo = recorder;
  nav->pushViewController(screen, false);
  // upgradeShotWindow() also sets the screen mode, so this has to come before show().
  nav->resize(upgradeShotWindow(pixels));
  nav->show();
  QCoreApplication::processEvents();
  // Runs after one pass of events, when the shown screen has had its chance to fill its rows; the
  // pass that follows applies what `after` changed.
  if (after) after(screen);
  QCoreApplication::processEvents();
  return nav;
}

// Covers idle rows, a failed one with result "false", a finished one with "true" and a recorder
// with status 6. The "devices" shot selects by position, so reordering these entries can change
// which row is ticked.
std::vector<Device> upgradeShotDevices() {
  return {upgradeShotDevice("Front door", 0, {true, false, 0, std::nullopt, std::nullopt}),
          upgradeShotDevice("Lobby", 1, {true, false, 0, std::nullopt, std::nullopt}),
          upgradeShotDevice("Garage camera", 0, {true, false, 5, 0, "false"}),
          upgradeShotDevice("Back yard", 0, {false, false, 0, 0, "true"}),
          upgradeShotDevice("Warehouse NVR", 1, {false, false, 6, std::nullopt, std::nullopt})};
}

// Status and percent pairs follow the version page's shots: 2 at 30 downloading, 3 at 60
// transferring, 4 at 90 upgrading, 1212 restarting. The recorder is upgrading at 0.
std::vector<Device> upgradeShotRunning() {
  return {upgradeShotDevice("Front door", 0, {true, true, 2, 30, std::nullopt}),
          upgradeShotDevice("Hall camera", 0, {true, true, 3, 60, std::nullopt}),
          upgradeShotDevice("Office camera", 0, {true, true, 4, 90, std::nullopt}),
          upgradeShotDevice("Gate camera", 0, {true, true, 1212, 0, std::nullopt}),
          upgradeShotDevice("Lobby", 1, {true, true, 4, 0, std::nullopt})};
}

// Registers one state at both phone sizes. `make` runs when the shot is asked for, not here, and
// gets the pixel size to build for.
void addUpgradeShot(const std::string &state, std::function<QWidget *(QSize)> make) {
  for (QSize pixels : {QSize(750, 1334), QSize(1125, 2436)}) {
    const std::string suffix = pixels.width() == 750 ? "" : "-notched";
    const QSize points = pixels.width() == 750 ? QSize(375, 667) : QSize(375, 812);
    ShotRegistry::add(Shot{"config.upgrade-" + state + suffix,
                           [make, pixels] {
                             QWidget *w = make(pixels);
                             // The alert and button makers leave their controller as key window;
                             // it is cleared here, once they are done with it, so the next shot
                             // starts without one.
                             zqkit::setKeyWindow(nullptr);
                             return w;
                           },
                           points});
  }
}

}  // namespace

void registerUpgradeShots() {
  // Landscape on a notched phone: the back button and the list move in, the
  // bottom bar is lower.
  ShotRegistry::add(Shot{"config.upgrade-devices-landscape",
                         [] {
                           // The screen mode keeps its portrait size when the phone turns.
                           QWidget *w =
                               upgradeScreenShot(QSize(1125, 2436), ZQUpgradeOpening::Presented,
                                                 upgradeShotDevices(), nullptr, {});
                           // upgradeScreenShot() has already shown the window upright at 375×812,
                           // so it is turned afterwards and events are run again to lay it out at
                           // the new size.
                           w->resize(812, 375);
                           QCoreApplication::processEvents();
                           return w;
                         },
                         QSize(812, 375)});
  addUpgradeShot("devices", [](QSize px) {
    return upgradeScreenShot(px, ZQUpgradeOpening::Presented, upgradeShotDevices(), nullptr, {},
                             [](ZQUpgradeViewController *s) {
                               // Does what a press on the second row's select button would do. A
                               // device row passes its device and a null channel; the reload then
                               // redraws the tick.
                               s->upgradeTableViewCellSeletedBtnCilckedWithBean(s->deviceList[1],
                                                                                nullptr);
                               s->deviceTableView->reloadData();
                             });
  });
  // The recorder and its channels are passed in directly and the device list stays empty. The rows
  // mix a selectable channel, one downloading at 40 % and one with nothing new.
  addUpgradeShot("recorder", [](QSize px) {
    Device nvr = upgradeShotDevice("Lobby", 1, {true, false, 0, std::nullopt, std::nullopt});
    ZQUpgradeViewController::Channels channels = {
        upgradeShotChannel("Camera 01", 0, {true, false, 0, std::nullopt, std::nullopt}),
        upgradeShotChannel("Camera 02", 1, {true, true, 2, 40, std::nullopt}),
        upgradeShotChannel("Camera 03", 2, {false, false, 0, std::nullopt, std::nullopt}),
        upgradeShotChannel("Camera 04", 3, {true, false, 0, std::nullopt, std::nullopt})};
    return upgradeScreenShot(
        px, ZQUpgradeOpening::Recorder, {}, nvr, channels, [channels](ZQUpgradeViewController *s) {
          // Here the device is null and the channel is set. It is the same shared bean the
          // services return, so the selection meets the row on screen.
          s->upgradeTableViewCellSeletedBtnCilckedWithBean(nullptr, channels[0]);
          s->deviceTableView->reloadData();
        });
  });
  addUpgradeShot("upgrading", [](QSize px) {
    return upgradeScreenShot(px, ZQUpgradeOpening::Presented, upgradeShotRunning(), nullptr, {});
  });
  addUpgradeShot("empty", [](QSize px) {
    return upgradeScreenShot(px, ZQUpgradeOpening::Presented, {}, nullptr, {});
  });
  addUpgradeShot("notice", [](QSize px) {
    return upgradeScreenShot(px, ZQUpgradeOpening::Presented, upgradeShotDevices(), nullptr, {},
                             [](ZQUpgradeViewController *s) { s->newDeviceNoticeHasShowed(true); });
  });
  addUpgradeShot("alert", [](QSize px) {
    QWidget *nav =
        upgradeScreenShot(px, ZQUpgradeOpening::Presented, upgradeShotDevices(), nullptr, {});
    // The alert call takes no parent, so the key window is named before it, and
    // upgradeScreenShot() does not set one.
    zqkit::setKeyWindow(nav);
    // Static, because the alert view comes from this object and stays on screen after the maker
    // returns. Both phone sizes use the same one.
    static auto prompts =
        std::make_shared<ZQUpgradeAutoSearchPrompts>(ZQUpgradeAutoSearchPrompts::Services{
            [] { return true; }, [] { return "shot"; }, [] { return true; }, [](bool) {}, nullptr});
    ZQCustomAlertView::showMutlAlertView(prompts->alertView());
    QCoreApplication::processEvents();
    return nav;
  });
  // Builds the devices manager instead of the upgrade screen, so it sets up its own services and
  // window and does not go through upgradeScreenShot().
  addUpgradeShot("button", [](QSize px) {
    ZQDevicesManagerViewController::Services &s = ZQDevicesManagerViewController::services();
    s.deviceList = [] { return std::vector<Device>{}; };
    s.isPlentifulModel = [] { return false; };
    auto *nav = new ZQBaseNavigationController;
    nav->pushViewController(new ZQDevicesManagerViewController, false);
    // Called for its side effect as well: it sets the screen mode for this phone before the window
    // is shown.
    nav->resize(upgradeShotWindow(px));
    nav->show();
    QCoreApplication::processEvents();
    zqkit::setKeyWindow(nav);
    // Kept for the program's life like the alert's, but a separate object: each lambda has its own
    // static.
    static auto prompts =
        std::make_shared<ZQUpgradeAutoSearchPrompts>(ZQUpgradeAutoSearchPrompts::Services{
            [] { return true; }, [] { return "shot"; }, [] { return true; }, [](bool) {}, nullptr});
    prompts->redPoint()->show();
    prompts->showUpgradeDeviceSuspendView();
    QCoreApplication::processEvents();
    return nav;
  });
}
