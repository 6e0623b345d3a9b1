// The shots of the newer flow's connect-to-access-point step.
// Shots "wifi.setup.connect-<state>-<pixels>[-landscape]": each look on
// the three screens the flow is drawn for, in both orientations; the
// chain's steps do not run, the shot sets the code the state shows.
#include <QMessageBox>
#include <string>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/wifi/shots/wifi_shots.h"
#include "app/wifi/screens/zq_wifi_add_dev_connect_ap_view_controller.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

struct ConnectShotScreen {
  const char *name;
  QSize pixels, points;
};
const ConnectShotScreen kConnectShotScreens[] = {
    {"750x1334", {750, 1334}, {375, 667}},
    {"1170x2532", {1170, 2532}, {390, 844}},
    {"2048x2732", {2048, 2732}, {1024, 1366}},
};

struct ConnectShotState {
  const char *name;
  int64_t code;
  const char *reason;  // the model's failure text (a key)
};
const ConnectShotState kConnectShotStates[] = {
    {"loading", 0, ""},
    {"bound-elsewhere", 0, ""},
    {"6", 6, "注册码不存在(21)"},
    {"7", 7, "与云服务器交互失败，请确认网络后重试"},
    {"10", 10, ZQWiFiConnectApSteps::kNoHotspotKey},
    {"11", 11, "配置设备失败。请确认设备状态后重试(5)"},
};

// The alert is a window of its own on the desktop; the shot shows it
// inside the step's picture, centred, as the phone shows it.
void connectShotInlineAlert(QWidget *shot, QMessageBox *box) {
  if (!box) return;
  box->setParent(shot, Qt::Widget);
  box->setStyleSheet(ZQKitStyle::sheet(
      "QMessageBox { background: white; border: 1px solid $border; border-radius: 12px; }"
      "QDialogButtonBox { button-layout: 3; }"));
  box->adjustSize();
  box->move((shot->width() - box->width()) / 2, (shot->height() - box->height()) / 2);
  box->show();
}

QWidget *connectShot(const ConnectShotScreen &screen, bool land, const ConnectShotState &state) {
  using platform::ui::Orientation;
  using platform::ui::ScreenMetrics;
  ScreenMetrics::setModePixelSize(screen.pixels);
  ScreenMetrics::setStatusBarOrientation(land ? Orientation::LandscapeRight
                                              : Orientation::Portrait);
  // No step runs: the shot shows the code it sets.
  ZQWiFiConnectApSteps::Queues still;
  still.global = [](ZQWiFiConnectApSteps::Work) {};
  still.main = [](ZQWiFiConnectApSteps::Work) {};
  ZQWiFiAddDevConnectAPViewController::setQueues(still);
  auto *nav = new ZQBaseNavigationController;
  QObject::connect(nav, &QObject::destroyed, [] {
    ScreenMetrics::clearModePixelSize();
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
    ZQWiFiAddDevConnectAPViewController::setQueues(std::nullopt);
  });
  nav->resize(land ? screen.points.transposed() : screen.points);
  auto model = std::make_shared<ZQWiFiAddDevModel>();
  model->wifiSSID = "Home-5G 家";
  model->wifiPwd = "p@ssw0rd-2026";
  model->wifiDevName = "Front door";
  model->wifiDevActCode = "A1B2C3D4E5F6G7H8J9K0LMNPQ";
  model->errorReson = platform::Localizer::localizedString(state.reason);
  auto *step = new ZQWiFiAddDevConnectAPViewController(model);
  nav->pushViewController(step, false);
  step->loadViewIfNeeded();
  step->connectApView()->setConnectResult(state.code);
  step->updateNavHeaderBtnHiddenWithConnectResult(state.code);
  zqkit::setKeyWindow(nav);
  nav->show();
  platform::ui::pumpFor(0.05);
  step->updateFrame();
  zqkit::setKeyWindow(nullptr);
  if (std::string(state.name) == "bound-elsewhere") {
    // The question the chain asks about a camera bound to another account.
    step->askLocalAdd();
    connectShotInlineAlert(nav, step->localAddAlert());
  }
  return nav;
}

}  // namespace

void registerWifiSetupConnectShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  for (const ConnectShotScreen &screen : kConnectShotScreens) {
    for (const ConnectShotState &state : kConnectShotStates) {
      const std::string base = std::string("wifi.setup.connect-") + state.name + "-" + screen.name;
      ShotRegistry::add(Shot{base, [&screen, &state] { return connectShot(screen, false, state); },
                             screen.points});
      ShotRegistry::add(Shot{base + "-landscape",
                             [&screen, &state] { return connectShot(screen, true, state); },
                             screen.points.transposed()});
    }
  }
}
