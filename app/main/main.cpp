// The app's program. Without options it opens the app's window: the root
// container is made (and awake) before the launch runs, and hiding,
// showing and closing the window drive the life cycle. `--headless` runs
// the launch and the main loop without a window. `--home DIR` runs the app
// in DIR (its Documents, Library and settings), as APP_HOME does.
// `--window WxH` opens the window at that size. `--scan-frames DIR` makes
// the pictures of DIR the QR scanner's camera. `--cloud-ca FILE` is what the
// cloud's HTTPS services are checked against.
// `--snapshot DIR` draws the window, closed and with the side menu open,
// into DIR once the launch ran, then closes it. `--add-device` adds a LAN
// device on the window and opens live view on it (zq_app_device_run.h).
// SIGTERM or SIGINT end either through the delegate's termination.
#include <sys/signalfd.h>
#include <unistd.h>

#include <QApplication>
#include <QDesktopServices>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/account/screens/account_screens.h"
#include "app/alarm/screens/alarm_screens.h"
#include "app/config/screens/config_screens.h"
#include "app/files/screens/files_screens.h"
#include "app/library/screens/library_screens.h"
#include "app/settings/screens/settings_screens.h"
#include "app/wifi/screens/wifi_screens.h"
#include "app/share/screens/share_screens.h"
#include "app/devices/pickers/devices_pickers_screens.h"
#include "app/devices/screens/devices_screens.h"
#include "app/devices/screens/zq_launch_search_prompt.h"
#include "app/devices/zq_launch_device_search.h"
#include "app/kit/ui/kit_screens.h"
#include "app/live/favorites/favorites_screens.h"
#include "app/live/screens/live_screens.h"
#include "app/main/zq_app_advertisement.h"
#include "app/main/zq_app_composition.h"
#include "app/main/zq_app_device_edit.h"
#include "app/main/zq_app_device_run.h"
#include "app/main/zq_app_live_run.h"
#include "app/foundation/zq_url_opener.h"
#include "app/main/zq_app_options.h"
#include "app/playback/screens/recordings_screens.h"
#include "app/playback/zq_record_manager.h"
#include "app/shell/screens/shell_screens.h"
#include "app/shell/screens/zq_app_window.h"
#include "app/shell/screens/zq_root_view_controller.h"
#include "app/shell/zq_app_delegate.h"
#include "app/shell/zq_permission_access.h"
#include "app/shell/zq_root_rules.h"
#include "platform/foundation/application.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/fonts.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/orientation_rules.h"
#include "platform/ui/registry.h"

namespace {

// The two signals arrive on a descriptor read by a thread of its own, so no
// work runs in a signal handler; blocked here, before any thread starts,
// every later thread inherits the block.
int terminationSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return -1;
  return signalfd(-1, &set, SFD_CLOEXEC);
}

// `end` runs on the main queue once a signal came.
void endOnSignal(int fd, std::function<void()> end) {
  std::thread([fd, end] {
    signalfd_siginfo info;
    while (read(fd, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) {
      if (errno != EINTR) return;
    }
    platform::mainQueue()->async(end);
  }).detach();
}

int usage(const char *program, const std::string &why) {
  std::fprintf(stderr, "%s: %s\n%s", program, why.c_str(), zqAppUsage(program).c_str());
  return 2;
}

// The process's static objects must not be destroyed under the device
// SDKs' engine threads, which run until the process ends.
[[noreturn]] void endProcess(int status) {
  std::fflush(nullptr);
  std::_Exit(status);
}

void runHeadless(ZQAppDelegate *delegate, int signalFd) {
  endOnSignal(signalFd, [] {
    platform::Application::shared().sendTerminate();
    platform::mainQueue()->stop();
  });
  platform::mainQueue()->async([delegate] { delegate->didFinishLaunchingWithOptions({}); });
  platform::mainQueue()->run();
}

// Answers the program's exit status.
// Web addresses (store pages) open in the desktop's browser; a phone call
// ("telprompt:") has no handler here and is only logged.
void installDesktopUrlOpener() {
  zqSetURLOpener([](const std::string &url) {
    const QUrl address(QString::fromStdString(url));
    if (address.scheme() != "http" && address.scheme() != "https") return false;
    return QDesktopServices::openUrl(address);
  });
}

int runWindow(int argc, char **argv, ZQAppDelegate *delegate, int signalFd,
              const ZQAppOptions &options) {
  QApplication app(argc, argv);
  platform::ui::applyAppFonts();
  platform::ui::driveMainQueue();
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
  endOnSignal(signalFd, [window] { window->close(); });
  window->show();
  delegate->didFinishLaunchingWithOptions({});
  zqShowLaunchAdvertisement(window);
  if (!options.snapshot.empty())
    QTimer::singleShot(0, window, [window, snapshot = options.snapshot] {
      platform::ui::pumpFor(0.5);  // the launch's first replies land
      window->snapshot(QString::fromStdString(snapshot));
      window->close();
    });
  int status = 0;
  if (options.addsDevice())
    zqRunAddDevice(window, options, [window, &status](int result) {
      status = result;
      window->close();
    });
  QApplication::exec();
  platform::ui::stopDrivingMainQueue();
  return status;
}

}  // namespace

int main(int argc, char **argv) {
  std::signal(SIGPIPE, SIG_IGN);
  const ZQAppOptionsResult parsed = zqParseAppOptions(
      std::vector<std::string>(argv + 1, argv + argc), std::getenv(kZQAppPasswordVariable));
  if (!parsed.options) return usage(argv[0], parsed.error);
  const ZQAppOptions &options = *parsed.options;
  if (options.help) {
    std::fputs(zqAppUsage(argv[0]).c_str(), stdout);
    return 0;
  }
  // Before the cloud options: their HTTPS session starts its worker thread,
  // which must inherit the block too, or a SIGTERM sent to it would end the
  // process without the delegate's termination.
  const int signalFd = terminationSignals();
  if (signalFd < 0) {
    std::perror("signalfd");
    return 1;
  }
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
  int status = 0;
  if (options.headless)
    runHeadless(delegate, signalFd);
  else
    status = runWindow(argc, argv, delegate, signalFd, options);
  endProcess(status);
}
