#include "app/compose/zq_app_compose.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <memory>
#include <string>

#include "app/account/screens/account_screens.h"
#include "app/alarm/screens/alarm_screens.h"
#include "app/alarm/screens/zq_alarm_selected_channels_view_controller.h"
#include "app/config/screens/config_screens.h"
#include "app/pickers/screens/devices_pickers_screens.h"
#include "app/devices/screens/devices_screens.h"
#include "app/devices/screens/zq_add_device_view_controller.h"
#include "app/devices/screens/zq_devices_manager_view_controller.h"
#include "app/files/screens/files_screens.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_url_opener.h"
#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/qmtk_widget_presenter.h"
#include "app/library/screens/library_screens.h"
#include "app/favorites/screens/favorites_screens.h"
#include "app/live/screens/live_screens.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_model.h"
#include "app/main/zq_app_composition.h"
#include "app/main/zq_app_device_edit.h"
#include "app/playback/recordings/recordings_screens.h"
#include "app/playback/zq_record_manager.h"
#include "app/settings/screens/settings_screens.h"
#include "app/settings/zq_app_lock_secret.h"
#include "app/share/screens/share_screens.h"
#include "app/shell/screens/shell_screens.h"
#include "app/shell/screens/zq_app_window.h"
#include "app/shell/screens/zq_h5_view_controller.h"
#include "app/shell/screens/zq_root_view_controller.h"
#include "app/shell/zq_app_delegate.h"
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

// The live screen's remote configuration opens the HTML5 configuration
// screen of the device's channel.
void installLiveRemoteConfigPage() {
  ZQLiveViewController::setRemoteConfigPageFactory(
      [](const ZQLiveViewController::Device &device, const ZQLiveViewController::Channel &channel,
         bool isNVRChannel) -> platform::ui::ViewController * {
        return new ZQH5ViewController(device, channel, isNVRChannel);
      });
}

// The devices manager's "start live" hands its channels to the live screen
// it has just shown.
void installDevicesManagerLiveHandOff() {
  ZQDevicesManagerViewController::setLiveChannelsHandOff(
      [](platform::ui::ViewController *screen,
         const ZQDevicesManagerViewController::Channels &list) {
        if (auto *live = dynamic_cast<ZQLiveViewController *>(screen))
          live->addChannelInfoList(list);
      });
}

// A device saved from the add screen plays in the live view the add went
// back to when that live view has no channel yet: a first device is not
// left behind empty panes.
void installAddedDeviceLiveHandOff() {
  ZQAddDeviceViewController::setAddedChannelsHandOff(
      [](platform::ui::ViewController *screen,
         const ZQDevicesManagerViewController::Channels &list) {
        auto *live = dynamic_cast<ZQLiveViewController *>(screen);
        if (!live || !live->liveModel || live->liveModel->getStuffCellNum() > 0) return;
        live->addChannelInfoList(list);
      });
}

// The linked-channel chooser's "start live view" hands its ticked channels
// to the live screen it opens, as an alarm's channels.
void installAlarmChooserLiveHandOff() {
  ZQAlarmSelectedChannelsViewController::setLiveChannelsHandOff(
      [](platform::ui::ViewController *screen,
         const ZQAlarmSelectedChannelsViewController::Channels &list) {
        if (auto *live = dynamic_cast<ZQLiveViewController *>(screen))
          live->setAlarmEventChannels(list);
      });
}

}  // namespace

ZQAppDelegate *zqComposeAppServices() {
  // Before any screen reads the lock's kind.
  ZQAppLockSecret(ZQPublicUtil::storage()).keepKind();
  // Driven by the application loop for the life of the process.
  auto *delegate = new ZQAppDelegate();
  zqComposeApp([delegate] { return delegate->fileServerAddress(); });
  // The device handle switch minds the playback panes of the model made last.
  zq_playback::installRecordManagerNeighbours();
  platform::Application::shared().setDelegate(delegate);
  return delegate;
}

void zqRegisterAppScreens(const ZQAppOptions &options) {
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

void zqComposeAppScreens(ZQAppDelegate *delegate, const ZQAppOptions &options) {
  platform::ui::applyAppFonts();
  platform::ui::driveMainQueue();
  zqRegisterAppScreens(options);
  // Toasts, HUDs and the loading spinner of every screen draw in the
  // window; without it they would only be recorded, and a refused login
  // would look like a dead button.
  static std::shared_ptr<QMTKWidgetPresenter> presenter = installQMTKWidgetPresenter();
  installDesktopUrlOpener();
  installLiveRemoteConfigPage();
  installDevicesManagerLiveHandOff();
  installAddedDeviceLiveHandOff();
  installAlarmChooserLiveHandOff();
  zqInstallFishEyeDeviceEditor();
  platform::ui::OrientationRules::setWindowRule(
      [delegate] { return zqroot::windowSupportedInterfaceOrientations(delegate->isDrawArea()); });
}

ZQAppWindow *zqMakeAppWindow() {
  // The main storyboard's first screen comes before the launch handler.
  auto *root = dynamic_cast<ZQRootViewController *>(
      platform::ui::ScreenRegistry::make("ZQRootViewController"));
  return new ZQAppWindow(root, [] { QApplication::quit(); });
}
