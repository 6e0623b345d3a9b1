/*
 * Registers shots of the connect-to-access-point page at each outcome its chain of steps can be
 * steered to. Registering only stores callbacks; when one runs, it installs a scripted Wi-Fi
 * backend and scripted services, builds the page in a navigation controller and presses the
 * notice's next button. The real page logic then runs against those answers, and the chosen kind
 * decides which answer stops it. Screen metrics and the Wi-Fi backend are process-wide and stay
 * overridden until the returned controller is destroyed.
 */
#include "app/wifi/shots/zq_wifi_connect_ap_shots.h"

#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/wifi/screens/zq_wifi_connect_ap_model_view_controller.h"
#include "app/wifi/wifi_info_fake.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

// Record and Lan get identical services and differ only in the add type that apShot puts in the
// page's input. Instructions differs from the rest in that the next button is not pressed.
enum class ApShot { Instructions, Working, Configure, Refused, Network, Record, Lan };

// Services whose every step answers at once: the camera, the cloud and the
// LAN search refuse as the shot asks; work runs where it is posted.
ZQWiFiSetupServices apShotServices(ApShot kind) {
  ZQWiFiSetupServices s;
  // Main-queue work is posted and not run in place, so it needs the pumping in apShot to take
  // effect.
  s.device.main = [](std::function<void()> w) { platform::mainQueue()->async(std::move(w)); };
  s.device.background = [kind](std::function<void()> w) {
    // Background work runs inside the call. For Working it is dropped, so the chain stays where it
    // handed the work over and the busy look remains.
    if (kind != ApShot::Working) w();
  };
  s.device.post = [](const std::string &) {};
  s.device.httpErrorText = [](int32_t code) {
    // Code 21 is the one the refused bind reports. Another code falls into the general text, so 5
    // would read "操作失败，原因未知(5)".
    return code == 21 ? "注册码不存在(21)" : "操作失败，原因未知(" + std::to_string(code) + ")";
  };
  s.sleep = [](double) {};
  s.networkStatus = [kind] { return kind == ApShot::Network ? 0 : 2; };
  s.sendWiFiConfiguration = [kind](const std::string &, const std::string &, const std::string &,
                                   int32_t) -> int64_t {
    if (kind == ApShot::Configure) return 5;
    // A configuration that succeeds also switches the scripted network name, so later reads no
    // longer see the camera's access point. The cast gives null if some other backend is
    // installed, and the switch is then skipped.
    if (auto fake = std::dynamic_pointer_cast<ScriptedWiFiInfo>(WiFiInfoTool::backend()))
      fake->setSSID("HomeNet");
    return 0;
  };
  s.device.bindDevice = [kind](const std::string &, const std::string &,
                               ZQDeviceAddBatchServices::Handler error,
                               ZQDeviceAddBatchServices::Handler success) {
    QMTKHttpResponse reply;
    if (kind == ApShot::Refused) {
      reply.status = 1;
      reply.apiErrorCode = 21;
      error(reply);
      // Returning here keeps to one answer per request: either the error handler or the success
      // handler runs, not both.
      return;
    }
    auto bound = std::make_shared<ZQCloudDeviceBean>();
    bound->deviceJqName = "jq-shot";
    reply.data = ZQPublicUtil::ModelResult(YYRecordPtr(bound));
    success(reply);
  };
  s.device.getDeviceInfoList = [](const std::string &, ZQDeviceAddBatchServices::Handler,
                                  ZQDeviceAddBatchServices::Handler success) {
    success(QMTKHttpResponse{});  // an empty list
  };
  s.discoveryWiFiDevice = [](const std::string &,
                             std::function<void(ZQWiFiSetupServices::Found)> handler) {
    // Null stands for nothing found, and it is delivered before the search call returns.
    handler(nullptr);
  };
  return s;
}

QWidget *apShot(QSize window, QSize mode, bool landscape, ApShot kind) {
  using platform::ui::Orientation;
  using platform::ui::ScreenMetrics;
  // The metrics are set before any view exists, because the page is laid out for the screen they
  // describe.
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(landscape ? Orientation::LandscapeRight
                                                   : Orientation::Portrait);
  auto wifi = ScriptedWiFiInfo::install();
  wifi->setSSID("IPCWiFiABCDEFGHIJKLMNOPQRSTUVWXY");
  wifi->setGatewayReadings({"192.168.1.1"});
  // This override is shared by the class, so it is in place before the page is built and is
  // cleared once the view has loaded. The button press further down comes after the clearing and
  // relies on what the page has already taken.
  ZQWifiConnectApModelViewController::setServices(apShotServices(kind));
  auto *nav = new ZQBaseNavigationController;
  // The clean-up is tied to the controller's destruction and not to the end of this function,
  // since the caller still has to draw the returned widget under these settings.
  QObject::connect(nav, &QObject::destroyed, [] {
    ScreenMetrics::clearModePixelSize();
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
    WiFiInfoTool::setBackend(nullptr);
  });
  nav->resize(landscape ? window.transposed() : window);
  auto *screen = new ZQWifiConnectApModelViewController;
  auto info = std::make_shared<ZQWiFiAddInfoBean>();
  info->deviceName = "Porch";
  info->wifiName = "Home";
  info->wifiPassword = "secret-pw";
  info->wifiDevAddType = kind == ApShot::Lan ? 0 : 1;
  screen->openWith(ZQWifiSetUpPageInput{ZQWifiSetUpPage::ConnectAp, info});
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  ZQWifiConnectApModelViewController::setServices(std::nullopt);
  nav->show();
  platform::ui::pumpFor(0.05);
  if (kind != ApShot::Instructions) screen->onConnectApNoticeNextBtnClick();
  // The second pump runs what the press posted to the main queue; without it the picture could
  // still show the state before the outcome.
  platform::ui::pumpFor(0.05);
  return nav;
}

}  // namespace

void registerWifiConnectApShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  // Sizes are in points and modes in pixels: 1125 / 375 is a scale of 3 for the phone, 2048 / 1024
  // a scale of 2 for the tablet.
  const QSize phone{375, 812}, phoneMode{1125, 2436};
  const QSize tablet{1024, 1366}, tabletMode{2048, 2732};
  const std::pair<const char *, ApShot> kinds[] = {{"instructions", ApShot::Instructions},
                                                   {"working", ApShot::Working},
                                                   {"failed-configure", ApShot::Configure},
                                                   {"failed-refused", ApShot::Refused},
                                                   {"failed-network", ApShot::Network},
                                                   {"failed-record", ApShot::Record},
                                                   {"failed-lan", ApShot::Lan}};
  for (const auto &[name, kind] : kinds) {
    const std::string base = std::string("wifi.ap.") + name;
    // A plain copy is needed because a C++17 lambda cannot capture a structured binding such as
    // kind.
    const ApShot k = kind;
    ShotRegistry::add(Shot{base, [=] { return apShot(phone, phoneMode, false, k); }, phone});
    // The size given here matches the one apShot resizes to, 812 x 375 for a phone on its side.
    // With portrait and tablet, seven kinds give 21 shots.
    ShotRegistry::add(Shot{base + "-landscape", [=] { return apShot(phone, phoneMode, true, k); },
                           phone.transposed()});
    ShotRegistry::add(
        Shot{base + "-tablet", [=] { return apShot(tablet, tabletMode, false, k); }, tablet});
  }
}
