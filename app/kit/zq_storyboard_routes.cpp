/*
 * Answers which storyboard a scene identifier belongs to from one constant table, kRoutes, whose
 * rows pair the two names. The first look-up turns the table into a hash map that later look-ups
 * share and do not change, while identifiers() walks the table itself, so its result keeps the
 * order of the rows. An identifier without a row is no error: it falls through to "Main". A scene
 * held by another storyboard therefore needs its row here, spelled exactly as the kIdentifier or
 * identifier() text of its input.
 */
#include "app/kit/zq_storyboard_routes.h"

#include <unordered_map>

namespace {

// One row of the table. Both fields point at string literals, which live as long as the process,
// so rows own nothing and the whole table can be constexpr.
struct Route {
  const char *identifier;
  const char *storyboard;
};

// Every scene opened from code, with the storyboard that holds it.
constexpr Route kRoutes[] = {
    {"MenuViewController", "Root"},
    {"ZQWelcomViewController", "Root"},
    {"welcomeLoginNavigationController", "Root"},
    {"LoginNavigationController", "Account"},
    {"CloudLoginNavigationController", "Account"},
    {"CloudLoginViewController", "Account"},
    {"CloudAccountNavigationController", "Account"},
    {"ZQModifyUserNameViewController", "Account"},
    {"ZQModifyPhonenumberOrEmailViewController", "Account"},
    {"ZQAddNewPhonenumberOrEmailViewController", "Account"},
    {"ZQCloudForgotPasswordStepOneViewController", "Account"},
    {"ZQCloudForgotPasswordViewController", "Account"},
    {"ZQCloudForgetPasswdHSetPsdViewController", "Account"},
    {"ZQModifyPhonenumberOrEmailStepTwoViewController", "Account"},
    {"ZQModifyPhonenumberOrEmailStepThreeViewController", "Account"},
    {"ZQModifyCloudPasswordViewController", "Account"},
    {"ZQDeviceQRCodeRecordViewController", "Account"},
    {"ZQDeviceQRCodeDetailViewController", "Account"},
    {"ZQcloudSignUpDomesticStepOneViewController", "Account"},
    {"ZQcloudSignUpDomesticStepTwoViewController", "Account"},
    {"ZQcloudSignUpDomesticStepThreeViewController", "Account"},
    {"ZQDeviceAccountViewController", "Account"},
    {"LiveNavigationController", "Live"},
    {"ZQLiveViewController", "Live"},
    {"RecordingsNavigationController", "Record"},
    {"ZQRecordingsViewController", "Record"},
    {"VideoCameraListViewController", "CameraList"},
    {"ZQFavoritesCameraListViewController", "CameraList"},
    {"ZQLiveCameraListViewController", "CameraList"},
    {"ZQRecordingCameraListViewController", "CameraList"},
    {"ZQAlarmAdvanceSettingTableViewController", "CameraList"},
    {"ZQAlarmSettingViewController", "CameraList"},
    {"DevicesManagerNavigationController", "Device"},
    {"ZQDevicesManagerViewController", "Device"},
    {"ZQAddDeviceViewController", "Device"},
    {"ZQModifyCloudDeviceViewController", "Device"},
    {"ZQModifyLocalDeviceViewController", "Device"},
    {"ZQShareDeviceViewController", "Device"},
    {"ZQShareChannelsChooseViewController", "Device"},
    {"ZQFavoritesChannelViewController", "Device"},
    {"ZQAddDeviceTypeChooseViewController", "Device"},
    {"ZQQuickAddDeviceViewController", "Device"},
    {"ZQDeviceNameInputViewController", "Device"},
    {"ZQWiFiChooseAddModeViewController", "Device"},
    {"ZQWiFiChooseAddTypeViewController", "Device"},
    {"ZQWiFiAutoSearchDevViewController", "Device"},
    {"ZQWifiSettingViewController", "Device"},
    {"ZQWifiQRCodeViewController", "Device"},
    {"ZQWifiQuestionViewController", "Device"},
    {"ZQWifiAddDeviceViewController", "Device"},
    {"ZQWifiConnectApModelViewController", "Device"},
    {"ZQAudioImportToDeviceViewController", "Device"},
    {"ZQCarImportViewController", "Device"},
    {"ZQCarImportDetailViewController", "Device"},
    {"ZQFaceImportViewController", "Device"},
    {"ZQFaceImportDetailViewController", "Device"},
    {"ZQFaceImportFailViewController", "Device"},
    {"ZQFaceImportSuccessViewController", "Device"},
    {"ZQFaceScreenshotViewController", "Device"},
    {"FilesManagerNavigationController", "File"},
    {"ZQFilesManagerViewController", "File"},
    {"ZQPictureViewController", "File"},
    {"ZQVideoViewController", "File"},
    {"ZQAlarmEventPictureDetailViewController", "File"},
    {"FavoritesNavigationController", "Favorites"},
    {"ZQPushSettingViewController", "Alarm"},
    {"ZQalarmImageViewController", "Alarm"},
    {"EventsManagerNavigationController", "Alarm"},
    {"ZQAlarmSelectedChannelsViewController", "Alarm"},
    {"OptionNavigationController", "Option"},
    {"ZQGeustruePWDCheckViewController", "Option"},
    {"ZQPasswordProtectionViewController", "Option"},
    {"BaseSelectViewController", "Option"},
    {"ZQTextPWDCheckViewController", "Option"},
    {"ZQWiFiConfigurationViewController", "Option"},
    {"ZQShowDevicePwdViewController", "Option"},
    {"ZQOtherReSetDevicePwdViewController", "Option"},
    {"ZQModifyGesturePasswordViewController", "Option"},
    {"ZQModifyTextPasswordViewController", "Option"},
    {"ZQReSetTextPasswordProtectionViewController", "Option"},
    {"ZQShowPhoneViewController", "Option"},
    {"ZQShowResultViewController", "Option"},
    {"RemoteConfigNavigationController", "RemoteConfig"},
    {"ZQRemoteConfigViewController", "RemoteConfig"},
    {"ZQDeviceOrChannelConfigViewController", "RemoteConfig"},
    {"ZQRecordPlanViewController", "RemoteConfig"},
    {"HelpNavigationController", "Help"},
    {"ZQBaseWebViewController", "Help"},
    {"ZQAlarmImageController", "alarmImage"},
    {"ZQAlarmTimeSettingViewController", "TimeSetting"},
    {"FindNewDeviceNavigationController", "Emboitement"},
    {"ZQDaylightSavingTimeViewController", "Emboitement"},
    {"ZQFindNewDeviceViewController", "Emboitement"},
};

}  // namespace

// Initialised from a literal's address at compile time, so it can be read even while other files'
// statics are still being set up.
const char *const ZQStoryboardRoutes::kMainStoryboard = "Main";

// Gives back a string of its own, so the caller holds no reference into the map.
// "ZQLiveViewController" gives "Live"; "ZQWiFiAddDevPrepareViewController" has no row and gives
// "Main".
std::string ZQStoryboardRoutes::storyboardForIdentifier(const std::string &identifier) {
  // Built by the lambda on the first call and reused afterwards. The language runs this
  // initialisation once even when two threads make the first call together, and later calls do
  // nothing but read, so the map needs no lock.
  static const std::unordered_map<std::string, std::string> byIdentifier = [] {
    std::unordered_map<std::string, std::string> map;
    // With emplace the first row for an identifier wins and a repeated one is dropped without
    // notice. Order would then decide the storyboard, which is why the test insists on distinct
    // identifiers.
    for (const Route &r : kRoutes) map.emplace(r.identifier, r.storyboard);
    return map;
  }();
  auto it = byIdentifier.find(identifier);
  // The miss has to be tested before `it` is dereferenced. Both branches become a std::string,
  // since one is a C string and the other the map's value.
  return it == byIdentifier.end() ? kMainStoryboard : it->second;
}

// Reads kRoutes rather than the map: a hash map would lose the row order and hide repeated
// identifiers, which the uniqueness test counts on seeing.
std::vector<std::string> ZQStoryboardRoutes::identifiers() {
  std::vector<std::string> out;
  for (const Route &r : kRoutes) out.push_back(r.identifier);
  return out;
}
