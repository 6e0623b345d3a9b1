// The shots of the newer flow's settings step
// ("wifi.setup.settings-*"): fresh on Wi-Fi with a remembered password,
// filled in and ready to go on, off Wi-Fi with its alert, and scrolled to
// the end in landscape; portrait and
// landscape on an older phone (750 x 1334), a notched phone (1170 x 2532)
// and a large tablet (2048 x 2732).
#include <QLineEdit>
#include <QScrollBar>

#include "app/wifi/shots/wifi_pages_shot_support.h"
#include "app/wifi/shots/wifi_shots.h"
#include "app/wifi/screens/zq_wifi_add_dev_setting_view_controller.h"
#include "platform/ui/registry.h"

namespace {

using namespace zq_wifi_pages_shots;
using platform::ui::Shot;
using platform::ui::ShotRegistry;

const PagesShotScreen kSettingsOlderPhone{"phone8", {750, 1334}, {375, 667}};
const PagesShotScreen kSettingsNotchedPhone{"phone12", {1170, 2532}, {390, 844}};

enum class SettingsLook { Fresh, Filled, OffWiFi, ScrolledToTheEnd };

QWidget *settingsShot(const PagesShotScreen &screen, bool land, SettingsLook look) {
  ZQWifiSettingServices saved = ZQWiFiAddDevSettingView::services();
  ZQWifiSettingServices &s = ZQWiFiAddDevSettingView::services();
  const bool onWiFi = look != SettingsLook::OffWiFi;
  s.networkStatus = [onWiFi] { return onWiFi ? 2 : 1; };
  s.wifiName = [] { return std::optional<std::string>("Home-WiFi 家"); };
  s.rememberedPassword = [](const std::string &) {
    return std::optional<std::string>("home-password");
  };
  s.rememberPassword = [](const std::string &, const std::string &) {};
  auto model = std::make_shared<ZQWiFiAddDevModel>();
  auto *page = new ZQWiFiAddDevSettingViewController(model);
  QWidget *shot = pagesShotStack(page, screen, land);
  if (look == SettingsLook::Filled) {
    ZQWiFiAddDevSettingView *view = page->settingView();
    if (auto *cell = view->cellForRow(3)) {
      cell->subLab()->setText("A1B2C3D4E5F6G7H8J9K0LMNPQ");
      model->wifiDevActCode = "A1B2C3D4E5F6G7H8J9K0LMNPQ";
    }
    view->updateConnectBtnState();
  }
  if (look == SettingsLook::OffWiFi) pagesShotInlineAlert(shot);
  // A landscape phone shows the rows under the buttons once scrolled.
  if (look == SettingsLook::ScrolledToTheEnd) {
    QScrollBar *bar = page->settingView()->verticalScrollBar();
    bar->setValue(bar->maximum());
  }
  platform::ui::pumpFor(0.05);
  ZQWiFiAddDevSettingView::services() = saved;
  return shot;
}

void settingsAdd(const std::string &name, const PagesShotScreen &screen, bool land,
                 SettingsLook look) {
  const QSize size = land ? screen.points.transposed() : screen.points;
  ShotRegistry::add(Shot{name + "-" + (land ? "landscape" : "portrait") + "-" + screen.name,
                         [=] { return settingsShot(screen, land, look); }, size});
}

}  // namespace

void registerWifiSetupSettingsShots() {
  for (const PagesShotScreen &screen : {kSettingsOlderPhone, kSettingsNotchedPhone, kPagesTablet}) {
    for (bool land : {false, true}) {
      settingsAdd("wifi.setup.settings-fresh", screen, land, SettingsLook::Fresh);
      settingsAdd("wifi.setup.settings-filled", screen, land, SettingsLook::Filled);
    }
    settingsAdd("wifi.setup.settings-offwifi", screen, false, SettingsLook::OffWiFi);
    settingsAdd("wifi.setup.settings-end", screen, true, SettingsLook::ScrolledToTheEnd);
  }
}
