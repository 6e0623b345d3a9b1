#include "app/main/zq_app_program.h"

#include <QTimer>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/compose/zq_app_compose.h"
#include "app/devices/screens/zq_launch_search_prompt.h"
#include "app/devices/zq_launch_device_search.h"
#include "app/foundation/zq_home_keychain.h"
#include "app/main/zq_app_advertisement.h"
#include "app/main/zq_app_device_run.h"
#include "app/main/zq_app_instance.h"
#include "app/settings/zq_app_reset.h"
#include "app/shell/screens/zq_app_window.h"
#include "app/shell/zq_app_delegate.h"
#include "app/shell/zq_permission_access.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/paths.h"
#include "platform/foundation/secure_store.h"
#include "platform/ui/main_queue_driver.h"

ZQAppDelegate *zqStartAppProgram(const ZQAppOptions &options) {
  if (!options.home.empty()) setenv("APP_HOME", options.home.c_str(), 1);
  // A reset asked for on the lock screen, before any store opens.
  const std::string home = platform::Paths::appHome();
  if (ZQAppReset::applyPending(home, platform::SecureStore::defaultFolder()))
    APP_LOG_INFO("the app's data was cleared, as asked on the lock screen");
  // Then the keychain is this home's, before anything reads an item.
  ZQHomeKeychain::useFor(home);
  zqApplyCloudOptions(options);
  ZQAppDelegate *delegate = zqComposeAppServices();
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
  return delegate;
}

ZQAppWindow *zqOpenAppWindow(ZQAppDelegate *delegate, const ZQAppOptions &options,
                             std::function<void(int status)> end) {
  zqComposeAppScreens(delegate, options);
  auto *window = zqMakeAppWindow();
  if (options.windowSize) window->resize(options.windowSize->width, options.windowSize->height);
  window->show();
  zq_app_instance::answerWith(window);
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

void zqEndAppProgram() {
  const std::string home = platform::Paths::appHome();
  if (ZQAppReset::applyPending(home, platform::SecureStore::defaultFolder()))
    APP_LOG_INFO("the app's data was cleared, as asked on the lock screen");
}
