// The LAN search page and the finished page of the older flow: the shots
// of each state in the phone's two orientations
// and on a large tablet.

#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/wifi/shots/wifi_shots.h"
#include "app/wifi/screens/zq_wifi_add_device_view_controller.h"
#include "app/wifi/screens/zq_wifi_auto_search_dev_view_controller.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/main_queue_driver.h"

namespace {

// The states build on each other: Listing adds results and a chosen row to Searching, and Adding
// and Failed also press the add button. The last two differ only in the services they get.
enum class LanShot { Searching, Listing, Adding, Failed };

ZQDiscoveryDeviceInfoBean lanShotCamera(const std::string &ip) {
  ZQDiscoveryDeviceInfoBean d;
  d.ip = ip;
  d.port = 80;
  d.deviceCategory = "IPC";
  d.deviceName = ip + "(IPC)";
  return d;
}

// The shots' services: the search never answers, an add stays under way
// (Adding) or is refused by the camera (Failed).
ZQWiFiSetupServices lanShotServices(LanShot kind) {
  ZQWiFiSetupServices s;
  // The callback is dropped without a call, so the page stays in its search until the shot feeds
  // it results.
  s.discoveryAllLocalIPC = [](std::function<void(ZQWiFiSetupServices::Found)>) {};
  // For Adding the work is dropped, so the add never ends. For Failed it runs at once on the
  // calling thread, so no wait for a worker is needed before the picture.
  s.device.background = [kind](std::function<void()> w) {
    if (kind == LanShot::Failed) w();
  };
  // Runs in place too, so a result handed back this way is applied before the call returns.
  s.device.main = [](std::function<void()> w) { w(); };
  s.device.addDevice = [](const std::shared_ptr<ZQDeviceInfoBean> &, ZQError &e) { e.code = 3; };
  // An empty list, so no camera in the results can match a device already held.
  s.localDevices = [] { return std::vector<std::shared_ptr<ZQDeviceInfoBean>>(); };
  return s;
}

// Sets the global screen metrics before the controller exists and clears them when it is
// destroyed. For landscape the window is turned, 375 x 812 becoming 812 x 375, while the mode
// stays upright.
platform::ui::NavigationController *lanShotStack(QSize window, QSize mode, bool landscape) {
  using platform::ui::Orientation;
  using platform::ui::ScreenMetrics;
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(landscape ? Orientation::LandscapeRight
                                                   : Orientation::Portrait);
  auto *nav = new ZQBaseNavigationController;
  QObject::connect(nav, &QObject::destroyed, [] {
    ScreenMetrics::clearModePixelSize();
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
  });
  nav->resize(landscape ? window.transposed() : window);
  return nav;
}

QWidget *lanSearchShot(QSize window, QSize mode, bool landscape, LanShot kind) {
  auto *nav = lanShotStack(window, mode, landscape);
  auto &source = ZQWiFiAutoSearchDevViewController::servicesSource();
  // A copy of the app's factory, put back once the view is loaded, so pages made after this one do
  // not get the shot's services. The swap has to come before the page is constructed.
  const auto appSource = source;
  source = [kind] { return lanShotServices(kind); };
  auto *screen = new ZQWiFiAutoSearchDevViewController;
  auto info = std::make_shared<ZQWiFiAddInfoBean>();
  info->deviceName = "客厅摄像机";
  screen->setWifiAddInfo(info);
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  source = appSource;
  nav->show();
  // A short turn of the main queue lets the shown page settle before results are put into it.
  platform::ui::pumpFor(0.05);
  if (kind != LanShot::Searching) {
    // Given straight to the model, since the shot's discovery never reports any.
    screen->model().updateWifiDevSearchResult({lanShotCamera("192.168.1.9"),
                                               lanShotCamera("192.168.1.20"),
                                               lanShotCamera("192.168.1.64")});
    // Index 1 is the second row; a row has to be chosen before the add button is pressed below.
    screen->onSearchResultCellClicked(1);
  }
  if (kind == LanShot::Adding || kind == LanShot::Failed) screen->onAddBtnClicked();
  platform::ui::pumpFor(0.05);
  return nav;
}

// Swaps two class-wide sources, the services and the language test, and puts both back after the
// view is loaded. The finished page is then held at a fixed point of its countdown.
QWidget *finishedShot(QSize window, QSize mode, bool landscape) {
  auto *nav = lanShotStack(window, mode, landscape);
  auto &source = ZQWifiAddDeviceViewController::servicesSource();
  const auto appSource = source;
  source = [] { return ZQDeviceAddBatchServices{}; };
  auto &chinese = ZQWifiAddDeviceViewController::isSimplifiedChineseSource();
  const auto appChinese = chinese;
  // Fixed to Chinese, so the picture does not depend on the language of the machine that draws it.
  chinese = [] { return true; };
  // The serial number reaches the page through the local row inside the device.
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->serialNumber = "ABC123";
  auto device = std::make_shared<ZQDeviceInfoBean>();
  device->setLocalDeviceInfo(row);
  auto *screen = new ZQWifiAddDeviceViewController;
  screen->setWifiAddDeviceInfo(device);
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  source = appSource;
  chinese = appChinese;
  // One second gone: the line shows 4.
  screen->stopCountdown();
  // The tick is made by hand after the timer is stopped, so the pump below cannot count further
  // and the picture is the same on each run.
  screen->timerMethodPerform();
  nav->show();
  platform::ui::pumpFor(0.05);
  return nav;
}

}  // namespace

void registerWifiLanShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  const QSize phone{375, 812}, phoneMode{1125, 2436};
  const QSize tablet{1024, 1366}, tabletMode{2048, 2732};
  const std::pair<const char *, LanShot> kinds[] = {{"searching", LanShot::Searching},
                                                    {"listing", LanShot::Listing},
                                                    {"adding", LanShot::Adding},
                                                    {"failed", LanShot::Failed}};
  for (const auto &[name, kind] : kinds) {
    const std::string base = std::string("wifi.lan.") + name;
    // A structured binding cannot be captured by a lambda before C++20, so the kind is copied into
    // a plain variable first.
    const LanShot k = kind;
    ShotRegistry::add(Shot{base, [=] { return lanSearchShot(phone, phoneMode, false, k); }, phone});
    // The size given to the registry is turned in the same way as the window in lanShotStack, and
    // the two must agree.
    ShotRegistry::add(Shot{base + "-landscape",
                           [=] { return lanSearchShot(phone, phoneMode, true, k); },
                           phone.transposed()});
    ShotRegistry::add(Shot{base + "-tablet",
                           [=] { return lanSearchShot(tablet, tabletMode, false, k); }, tablet});
  }
  // The closures copy the sizes, which are locals of this function and are gone by the time a shot
  // is drawn.
  ShotRegistry::add(
      Shot{"wifi.finished.counting", [=] { return finishedShot(phone, phoneMode, false); }, phone});
  ShotRegistry::add(Shot{"wifi.finished.counting-landscape",
                         [=] { return finishedShot(phone, phoneMode, true); }, phone.transposed()});
  ShotRegistry::add(Shot{"wifi.finished.counting-tablet",
                         [=] { return finishedShot(tablet, tabletMode, false); }, tablet});
}
