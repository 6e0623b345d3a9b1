#include "app/main/zq_app_program.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTimer>
#include <QUrl>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/account/screens/account_screens.h"
#include "app/alarm/screens/alarm_screens.h"
#include "app/config/screens/config_screens.h"
#include "app/devices/pickers/devices_pickers_screens.h"
#include "app/devices/screens/devices_screens.h"
#include "app/devices/screens/zq_launch_search_prompt.h"
#include "app/devices/zq_launch_device_search.h"
#include "app/files/screens/files_screens.h"
#include "app/foundation/zq_url_opener.h"
#include "app/kit/ui/kit_screens.h"
#include "app/kit/ui/qmtk_widget_presenter.h"
#include "app/library/screens/library_screens.h"
#include "app/live/favorites/favorites_screens.h"
#include "app/live/screens/live_screens.h"
#include "app/main/zq_app_advertisement.h"
#include "app/main/zq_app_composition.h"
#include "app/main/zq_app_device_edit.h"
#include "app/main/zq_app_device_run.h"
#include "app/main/zq_app_live_run.h"
#include "app/playback/screens/recordings_screens.h"
#include "app/playback/zq_record_manager.h"
#include "app/settings/screens/settings_screens.h"
#include "app/share/screens/share_screens.h"
#include "app/shell/screens/shell_screens.h"
#include "app/shell/screens/zq_app_window.h"
#include "app/shell/screens/zq_root_view_controller.h"
#include "app/shell/zq_app_delegate.h"
#include "app/shell/zq_permission_access.h"
#include "app/shell/zq_root_rules.h"
#include "app/wifi/screens/wifi_screens.h"
#include "platform/foundation/application.h"
#include "platform/ui/fonts.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/orientation_rules.h"
#include "platform/ui/registry.h"

namespace {

// Web addresses (store pages) open in the desktop's browser; a phone call
// ("telprompt:") has no handler here and is only logged.
void installDesktopUrlOpener() {
  zqSetURLOpener([](const std::string &url) {
    const QUrl address(QString::fromStdString(url));
    if (address.scheme() != "http" && address.scheme() != "https") return false;
    return QDesktopServices::openUrl(address);
  });
}

void registerAppScreens(const ZQAppOptions &options) {
  registerKitScreens();
  registerShellScreens();
  registerLiveScreens();
  registerRecordingsScreens();
  registerAccountScreens();
  registerDevicesScreens();
  registerAlarmScreens();
  registerWifiScreens();
  registerShareScreens();
  zqApplyAppOptions(options);
  registerFavoritesScreens();
  registerDevicesPickerScreens();
  registerConfigScreens();
  registerFilesScreens();
  registerLibraryScreens();
  registerSettingsScreens();
}

}  // namespace

ZQAppDelegate *zqStartAppProgram(const ZQAppOptions &options) {
  if (!options.home.empty()) setenv("APP_HOME", options.home.c_str(), 1);
  zqApplyCloudOptions(options);
  // Driven by the application loop for the life of the process.
  auto *delegate = new ZQAppDelegate();
  zqComposeApp([delegate] { return delegate->fileServerAddress(); });
  // The launch search and its new-device prompt probe the LAN on a Wi-Fi
  // start and return; only for a run with a user at the window (the
  // headless, snapshot and add-device runs leave the host's LAN alone).
  if (!options.headless && options.snapshot.empty() && !options.addsDevice()) {
    ZQLaunchDeviceSearch::Seams seams = ZQLaunchDeviceSearch::appSeams();
    seams.requestLocalNetworkPermission = [] {
      ZQPermissionAccess::requestAccessWithPermissionAccessType(ZQPermissionAccessTypeLocalNetwork,
                                                                nullptr);
    };
    static std::shared_ptr<ZQLaunchSearchPrompt> launchSearch =
        ZQLaunchSearchPrompt::install(std::make_shared<ZQLaunchDeviceSearch>(std::move(seams)));
  }
  // The device handle switch minds the playback panes of the model made last.
  zq_playback::installRecordManagerNeighbours();
  platform::Application::shared().setDelegate(delegate);
  return delegate;
}

ZQAppWindow *zqOpenAppWindow(ZQAppDelegate *delegate, const ZQAppOptions &options,
                             std::function<void(int status)> end) {
  platform::ui::applyAppFonts();
  platform::ui::driveMainQueue();
  registerAppScreens(options);
  // Toasts, HUDs and the loading spinner of every screen draw in the
  // window; without it they would only be recorded, and a refused login
  // would look like a dead button.
  static std::shared_ptr<QMTKWidgetPresenter> presenter = installQMTKWidgetPresenter();
  installDesktopUrlOpener();
  zqInstallLiveRemoteConfigPage();
  zqInstallDevicesManagerLiveHandOff();
  zqInstallAlarmChooserLiveHandOff();
  zqInstallFishEyeDeviceEditor();
  platform::ui::OrientationRules::setWindowRule(
      [delegate] { return zqroot::windowSupportedInterfaceOrientations(delegate->isDrawArea()); });
  // The main storyboard's first screen comes before the launch handler.
  auto *root = dynamic_cast<ZQRootViewController *>(
      platform::ui::ScreenRegistry::make("ZQRootViewController"));
  auto *window = new ZQAppWindow(root, [] { QApplication::quit(); });
  if (options.windowSize) window->resize(options.windowSize->width, options.windowSize->height);
  window->show();
  delegate->didFinishLaunchingWithOptions({});
  zqShowLaunchAdvertisement(window);
  if (!options.snapshot.empty())
    QTimer::singleShot(0, window, [window, end, snapshot = options.snapshot] {
      platform::ui::pumpFor(0.5);  // the launch's first replies land
      window->snapshot(QString::fromStdString(snapshot));
      if (end) end(0);
      window->close();
    });
  if (options.addsDevice())
    zqRunAddDevice(window, options, [window, end](int result) {
      if (end) end(result);
      window->close();
    });
  return window;
}
