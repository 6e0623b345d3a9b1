#include "app/main/zq_app_composition.h"

#include "app/account/zq_country_list.h"
#include "app/account/zq_location_manager.h"
#include "app/alarm/zq_alarm_events_shared_seam.h"
#include "app/cloud/zq_account_adapters.h"
#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_cloud_service_device_queries.h"
#include "app/cloud/zq_login_services.h"
#include "app/device_manager/zq_channel_list_stores_db.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/device_manager/zq_device_stores_db.h"
#include "app/devices/zq_quick_add_device_model.h"
#include "app/facade/zq_facade_seams.h"
#include "app/facade/zq_query_device_login_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/panes/zq_fish_eye_apply.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_model_seams.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/live/zq_voice_intercom_manager.h"
#include "app/main/zq_app_device_edit.h"
#include "app/main/zq_app_about.h"
#include "app/main/zq_app_traffic.h"
#include "app/main/zq_app_upgrade.h"
#include "app/playback/zq_record_manager_saved_seam.h"
#include "app/shell/zq_desktop_push_client.h"
#include "app/shell/zq_full_screen_flag.h"
#include "app/shell/zq_shell_services.h"
#include "app/shell/zq_theme_download.h"
#include "app/wifi/wifi_info_tool.h"
#include "app/wifi/zq_desktop_wifi_info.h"
#include "app/wifi/zq_wifi_setup_settings.h"
#include "platform/foundation/logger.h"
#include "platform/wifi/wifi_access_point.h"

namespace {

std::string currentUid() {
  auto user = ZQPublicUtil::storage().readUserInfo();
  return user ? user->uid : std::string();
}

}  // namespace

ZQDeviceManagerServices zqAppDeviceManagerServices(const std::string &fileServerAddress) {
  ZQDeviceManagerServices s = ZQDeviceManagerServices::platformDefaults();
  installFacadeSeams(s);
  zqdevices::installQuickAddDeviceModel(s);
  if (!fileServerAddress.empty()) s.fileServerAddress = fileServerAddress;
  s.log = [](const std::string &line) {
    platform::Logger::log(platform::LogLevel::Info, "ZQDeviceInfoManager", 0, line);
  };
  s.setCloudDeviceListSuccess = [] { ZQPublicUtil::storage().getCloudDeviceListSucess = true; };
  s.httpsApi = std::make_shared<zqaccount::ZQAccountDeviceQueries>();
  s.httpApi = std::make_shared<zqcloud::ZQCloudDeviceQueries>();
  s.stores = std::make_shared<ZQDeviceStoresOnDataBase>(ZQDataBase::sharedInstance());
  // The engine is made at its first call: this runs inside the device
  // manager's own making, which the engine's may reach.
  s.alarms = zqAlarmEventsSharedSeam();
  auto &c = s.channelServices;
  c.httpApi = std::make_shared<zqcloud::ZQCloudDeviceChannelApi>();
  // A cloud device's loaded channels lead to the upgrade manager's query.
  c.stores =
      std::make_shared<ZQUpgradeQueryingChannelStores>(ZQDataBase::sharedInstance(), &currentUid);
  c.isUpdateDemoDevInfo = [] { return ZQPublicUtil::storage().isUpdateDemoDevInfo; };
  // Runs from a demo login, so the manager exists by then.
  c.updateDemoDeviceInfo = [] {
    ZQDeviceInfoManager::sharedInstance().updateDemoDeviceInfo(
        ZQLocalDeviceInfoDao::sharedInstance(), ZQPublicUtil::storage(),
        ZQPublicUtil::showEnglish());
  };
  return s;
}

void zqComposeApp(std::function<std::string()> fileServerAddress) {
  ZQCloudAccountServices &account = zqCloudAccountServices();
  account.deviceService = std::make_shared<zqaccount::ZQDeviceServicePushCalls>();
  // The desktop has no push service: its client never gets a token, and
  // alarms arrive by polling.
  account.pushClient = std::make_shared<ZQDesktopPushClient>();
  // The alarm engine: the launch starts its 300 s polling timer, the
  // recorders' alarm callbacks ask it for one device's news, and the
  // settings store re-keys the push switches of cloud devices through it.
  account.alarms = zqAlarmEventsSharedSeam();
  ZQAppStorage::sharedInstance().updatePushStateDictionary = &zqAlarmUpdatePushStateDictionary;
  account.toast = [](const std::string &text, bool error) {
    if (error)
      QMTKToast::showErrorWithText(text);
    else
      QMTKToast::showWithText(text);
  };
  account.countries = zqCountryCodeLookup();
  // The default region the account screens preselect.
  zqAppShellServices().location = ZQLocationManager::sharedInstance();
  // The live view's model: the one the live screen made last.
  account.live = zq_live::currentLiveModelSeam();
  zqAppShellServices().currentLiveModel = []() -> std::shared_ptr<ZQLiveModel> {
    return zq_live::ZQLiveModel::currentLiveModel();
  };
  zq_live::installLiveModelNeighbours();
  zq_live::installFishEyeNeighbours();
  // A LAN device's edit reaches the favourites, the talk bar and the talk.
  zqInstallDeviceEditNeighbours();
  // The root container keeps the window upright while the live screen's
  // full screen is on.
  zqSetVideoFullScreenHook([](bool on) { ZQFullScreenFlag::setFullScreen(on); });
  // The saved playback panes: deleted at launch and at sign-out.
  account.records = zq_playback::zqRecordManagerSavedSeam();
  // The one two-way talk of the process; the logout closes it. The manager
  // lives as long as the process, so the seam does not own it.
  account.voice = std::shared_ptr<::ZQVoiceIntercomManager>(
      &zq_live::ZQVoiceIntercomManager::sharedInstance(), [](::ZQVoiceIntercomManager *) {});
  // The configuration web app is not part of this system: the runtime is
  // the stand-in whose page never reports ready.
  if (!zqAppShellServices().h5Runtime) zqAppShellServices().h5Runtime = zqH5Runtime();
  // The traffic tick records into the day rows of the app's database.
  zqInstallTraffic();
  ZQQueryDeviceLoginManager::setTranslateDomianNameWithDeviceIp(
      &zqcloud::ZQHttpApi::translateDomianNameWithDeviceIp);
  // Before the root container's start chooses the theme: the update check
  // and download it starts, trusting what the cloud session trusts.
  zqInstallThemeUpdate({});
  // The set-up screens' Wi-Fi questions: NetworkManager's Wi-Fi device, or
  // the interface the settings name.
  WiFiInfoTool::setBackend(std::make_shared<ZQDesktopWiFiInfo>(
      [] { return ZQWiFiSetupSettings::wifiInterface(ZQAppStorage::sharedInstance()); }));
  // The reachability monitor's access point: NetworkManager's, else the
  // kernel's, read again when NetworkManager signals a change, so that a
  // move to another access point of the same network logs the devices in
  // again.
  platform::WifiAccessPoints::installForReachability();
  // The upgrade manager: the launch starts its status timer, the
  // termination saves the running upgrades, the logout forgets the upgrade
  // server; the VexTal facade registers recorders with newer firmware.
  zqInstallUpgradeManager();
  // The version check the launch makes and the cloud notice's popup.
  zqInstallAbout();
  ZQDeviceInfoManager::prepareSharedInstance([fileServerAddress] {
    return zqAppDeviceManagerServices(fileServerAddress ? fileServerAddress() : std::string());
  });
}
