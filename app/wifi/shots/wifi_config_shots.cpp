// The multicast configuration screen's shots ("wifi.config.*"):
// stopped with a remembered password, a typed one
// masked and revealed, running, the encryption-type sheet, an open network
// and the stop question, on a notched phone in both orientations and on a
// large tablet.
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <memory>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/wifi/shots/wifi_shots.h"
#include "app/wifi/screens/zq_wifi_configuration_view_controller.h"
#include "app/wifi/ulink_recording_sink.h"
#include "app/wifi/wifi_info_fake.h"
#include "app/wifi/zq_wifi_password_cache.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/secure_store.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

// The window is the size the navigation controller gets in layout points and the mode is the
// screen's pixel size, 3 pixels to a point on the phone (1125 / 375) and 2 on the tablet.
struct ConfigShotKind {
  QSize window;
  QSize mode;
  platform::ui::Orientation orientation;
};
const ConfigShotKind kConfigPhone{{375, 812}, {1125, 2436}, platform::ui::Orientation::Portrait};
// Only the window turns for landscape; the mode keeps its upright 1125 x 2436 and the orientation
// field tells the turn.
const ConfigShotKind kConfigPhoneLand{
    {812, 375}, {1125, 2436}, platform::ui::Orientation::LandscapeRight};
const ConfigShotKind kConfigTablet{{1024, 1366}, {2048, 2732}, platform::ui::Orientation::Portrait};

// The shots' keychain and settings, away from the user's.
ZQWiFiPasswordCache &configShotCache() {
  // The statics are built on the first call, in this order because the cache is given the store
  // and the settings, and go in reverse order, so the cache goes first.
  static const std::string folder = QDir::tempPath().toStdString() + "/talvex-wifi-config-shots";
  static platform::SecureStore store(folder + "/keychain");
  static platform::Defaults plain(folder + "/settings.json");
  static ZQWiFiPasswordCache cache(store, folder + "/wifiInfoList.plist", &plain);
  return cache;
}

enum class ConfigShotState {
  Stopped,
  Typed,
  Revealed,
  Running,
  TypeSheet,
  OpenNetwork,
  StopQuestion
};

// Fixes the screen's metrics, the scripted Wi-Fi and the services, builds the page on them, then
// brings it to the wanted state through the page's own handlers. The caller gets the navigation
// controller, whose destruction undoes the global settings.
QWidget *configShot(const ConfigShotKind &kind, ConfigShotState state) {
  using platform::ui::ScreenMetrics;
  ScreenMetrics::setModePixelSize(kind.mode);
  ScreenMetrics::setStatusBarOrientation(kind.orientation);
  auto wifi = ScriptedWiFiInfo::install();
  wifi->setSSID("Home-WiFi-5G");
  wifi->setInterface("wl0", "192.168.31.20");
  // Saved under the same name as the scripted SSID, so the page can find a password for the
  // network it is on.
  configShotCache().save("Home-WiFi-5G", "home-pass-2026");
  auto &services = ZQWiFiConfigurationViewController::services();
  services.cache = &configShotCache();
  // Recorded, never sent: a shot puts nothing on the air.
  static UlinkRecording recording;
  // The recording is static and serves one shot after another, so what an earlier shot left in it
  // is dropped first.
  recording.clear();
  services.sinkFactory = recording.factory();

  auto *nav = new ZQBaseNavigationController;
  nav->resize(kind.window);
  // A stub lies beneath the page, which is then the second in the stack, with a page to go back
  // to.
  auto *option = new ZQStubViewController("ZQOptionViewController");
  nav->pushViewController(option, false);
  auto *screen = new ZQWiFiConfigurationViewController;
  screen->setIdentifier("ZQWiFiConfigurationViewController");
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  screen->navigationTitleLabel->setText(QString::fromUtf8("Wi-Fi配置"));
  // The services are shared by the whole class, so they return to their defaults here, and a page
  // made later does not get the shot's cache and recorder. This must come after the load, which
  // would otherwise run on the defaults.
  services = {};
  // Tied to the controller's end and not to this function's, as the page is still to be drawn
  // after the return.
  QObject::connect(nav, &QObject::destroyed, [] {
    ScreenMetrics::clearModePixelSize();
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
    WiFiInfoTool::setBackend(nullptr);
  });

  switch (state) {
    case ConfigShotState::Stopped: break;
    case ConfigShotState::Typed:
    case ConfigShotState::Revealed:
      // Typed in afresh: the reveal button shows, and shows the password.
      screen->WFPasswordTextField->setText("typed-pass-88");
      // Revealed is the typed state with one more tap.
      if (state == ConfigShotState::Revealed) screen->onShowPasswordButtonClick();
      break;
    case ConfigShotState::Running:
      screen->onSwitchStartOrStopButtonClick();
      // A frame half-way through the waves.
      if (screen->imageArray.size() > 12) {
        // The timer stops first, or its next tick could replace the chosen frame. Index 12 needs
        // at least 13 images; with fewer, the animation is left as it is.
        screen->animationTimer->stop();
        screen->wiFiAnimationImageView->setPixmap(screen->imageArray[12]);
      }
      break;
    case ConfigShotState::OpenNetwork: screen->choosePasswordType(1); break;
    case ConfigShotState::TypeSheet: {
      screen->onSwitchPasswordTypeButtonClick();
      // Without a sheet the shot is the plain page.
      QMenu *sheet = screen->passwordTypeSheet;
      if (!sheet) break;
      // The sheet is a pop-up window of its own: drawn into the shot, over
      // a dimmed screen, where the phone shows it.
      sheet->setStyleSheet(
          "QMenu { background: white; font-size: 16px; }"
          "QMenu::item { padding: 14px 20px; color: #397abe; }"
          "QMenu::item:disabled { color: #8e8e8e; font-size: 13px; }");
      sheet->setMinimumWidth(kind.window.width());
      sheet->resize(kind.window.width(), sheet->sizeHint().height());
      // The picture is taken before the sheet closes, and from there on only the picture is used.
      const QPixmap drawn = sheet->grab();
      sheet->close();
      // A child of the controller made after the page, so it lies above it and goes with the
      // controller. An alpha of 90 out of 255 darkens the page by about a third.
      auto *dim = new QWidget(nav);
      dim->setAttribute(Qt::WA_StyledBackground);
      dim->setStyleSheet("background: rgba(0, 0, 0, 90);");
      dim->setGeometry(0, 0, kind.window.width(), kind.window.height());
      auto *picture = new QLabel(dim);
      picture->setPixmap(drawn);
      // Set against the bottom edge: a sheet 200 high in the 812 window starts at 612.
      picture->setGeometry(0, kind.window.height() - drawn.height(), drawn.width(), drawn.height());
      dim->show();
      break;
    }
    case ConfigShotState::StopQuestion: {
      // Started first, so that the back button meets a running configuration and has something to
      // ask about.
      screen->onSwitchStartOrStopButtonClick();
      screen->animationTimer->stop();
      screen->onNavigationBackButtonClick();
      QMessageBox *box = screen->checkAlertView;
      if (!box) break;
      // The Qt::Widget flag makes the box an ordinary child instead of a window. Changing the
      // parent hides a widget, hence the second show below.
      box->setParent(nav, Qt::Widget);
      box->setStyleSheet(ZQKitStyle::sheet(
          "QMessageBox { background: white; border: 1px solid $border; border-radius: 12px; }"));
      box->show();
      // Centred across with its top a third of the way down: a box 275 wide on the phone lands at
      // x = 50, y = 270.
      box->move((kind.window.width() - box->width()) / 2, kind.window.height() / 3);
      break;
    }
  }
  return nav;
}

// Nothing is built at registration: the closure holds copies of the kind and state, and the page
// is made when the closure is called.
void addConfigShot(const std::string &name, const ConfigShotKind &kind, ConfigShotState state) {
  platform::ui::ShotRegistry::add(
      {name, [kind, state] { return configShot(kind, state); }, kind.window});
}

}  // namespace

void registerWifiConfigShots() {
  using S = ConfigShotState;
  addConfigShot("wifi.config.stopped", kConfigPhone, S::Stopped);
  addConfigShot("wifi.config.stopped-landscape", kConfigPhoneLand, S::Stopped);
  addConfigShot("wifi.config.stopped-tablet", kConfigTablet, S::Stopped);
  addConfigShot("wifi.config.typed", kConfigPhone, S::Typed);
  addConfigShot("wifi.config.revealed", kConfigPhone, S::Revealed);
  addConfigShot("wifi.config.running", kConfigPhone, S::Running);
  addConfigShot("wifi.config.running-landscape", kConfigPhoneLand, S::Running);
  addConfigShot("wifi.config.running-tablet", kConfigTablet, S::Running);
  addConfigShot("wifi.config.type-sheet", kConfigPhone, S::TypeSheet);
  addConfigShot("wifi.config.open-network", kConfigPhone, S::OpenNetwork);
  addConfigShot("wifi.config.stop-question", kConfigPhone, S::StopQuestion);
}
