// The seams the composition root leaves empty, as a list that may only
// shrink: a neighbour that is built and installed leaves the list, and a
// seam the root stops filling makes the test fail.
#include "app/main/zq_app_composition.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/alarm/zq_alarm_events_manager.h"
#include "app/cloud/zq_login_services.h"
#include "app/devices/zq_modify_local_device_saver.h"
#include "app/facade/zq_facade_neighbours.h"
#include "app/foundation/zq_app_storage.h"
#include "app/kit/zq_theme_manager.h"
#include "app/main/zq_app_upgrade.h"
#include "app/shell/zq_shell_services.h"
#include "platform/foundation/foundation_test_support.h"

namespace {

// The shared stores and the database the root opens live in a scratch home.
class ScratchHome : public ::testing::Environment {
 public:
  void SetUp() override { setenv("APP_HOME", home_.path().c_str(), 1); }

 private:
  foundation_test::ScratchFolder home_;
};
[[maybe_unused]] ::testing::Environment *const kHome =
    ::testing::AddGlobalTestEnvironment(new ScratchHome);

struct Seam {
  const char *name;
  bool empty;
};

// Every seam of the three service sets and of the LAN edit's neighbours. Members whose empty value
// already means the app's own (the platform's queues and centre, the shared stores, the boot-time
// clock, the documents folder, the SDK's logout, the intercom closer of the voice manager) are no
// seams and not listed.
std::vector<std::string> emptySeams(const ZQDeviceManagerServices &d,
                                    const ZQCloudAccountServices &a, const ZQAppShellServices &s) {
  const auto &c = d.channelServices;
  const ZQModifyLocalDeviceNeighbours edit = ZQModifyLocalDeviceNeighbours::current();
  const Seam seams[] = {
      {"device.runInBackground", !d.runInBackground},
      {"device.postOnMain", !d.postOnMain},
      {"device.runOnMain", !d.runOnMain},
      {"device.runAfterOnMain", !d.runAfterOnMain},
      {"device.log", !d.log},
      {"device.isCloudLoggedIn", !d.isCloudLoggedIn},
      {"device.setCloudDeviceListSuccess", !d.setCloudDeviceListSuccess},
      {"device.httpsApi", !d.httpsApi},
      {"device.login", !d.login},
      {"device.alarms", !d.alarms},
      {"device.stores", !d.stores},
      {"device.snapshots", !d.snapshots},
      {"device.channelServices.httpApi", !c.httpApi},
      {"device.channelServices.quickAdd", !c.quickAdd},
      {"device.channelServices.facade", !c.facade},
      {"device.channelServices.stores", !c.stores},
      {"device.channelServices.vms", !c.vms},
      {"device.channelServices.isUpdateDemoDevInfo", !c.isUpdateDemoDevInfo},
      {"device.channelServices.updateDemoDeviceInfo", !c.updateDemoDeviceInfo},
      {"device.listStores", !d.listStores},
      {"device.quickAdd", !d.quickAdd},
      {"device.httpApi", !d.httpApi},
      {"device.talvexSDK", !d.talvexSDK},
      {"device.vextalSDK", !d.vextalSDK},
      {"device.zezeApi", !d.zezeApi},
      {"account.alarms", !a.alarms},
      {"account.notice", !ZQNoticeCheckUtil::installed()},
      {"account.live", !a.live},
      {"account.voice", !a.voice},
      {"account.records", !a.records},
      {"account.upgrade", !a.upgrade},
      {"account.pushClient", !a.pushClient},
      {"account.deviceService", !a.deviceService},
      {"account.countries.getPhoneCodeWithCountryCode", !a.countries.getPhoneCodeWithCountryCode},
      {"account.countries.getCountryNameWithCountryCode",
       !a.countries.getCountryNameWithCountryCode},
      {"account.toast", !a.toast},
      {"shell.launchSearch", !ZQLaunchSearchUtils::installed()},
      {"shell.makeVersionCheck", !s.makeVersionCheck},
      {"shell.traffic", !s.traffic},
      {"shell.location", !s.location},
      {"shell.h5Runtime", !s.h5Runtime},
      {"shell.currentLiveModel", !s.currentLiveModel},
      {"lanEdit.updateLiveAutoFavorites", !edit.updateLiveAutoFavorites},
      {"lanEdit.updateRecordTempFavorites", !edit.updateRecordTempFavorites},
      {"lanEdit.renameTalkBar", !edit.renameTalkBar},
      {"lanEdit.closeVoiceIntercom", !edit.closeVoiceIntercom},
  };
  std::vector<std::string> out;
  for (const Seam &seam : seams)
    if (seam.empty) out.push_back(seam.name);
  return out;
}

}  // namespace

TEST(AppComposition, SeamsLeftEmptyOnlyShrink) {
  zqComposeApp([] { return std::string("http://127.0.0.1:8123"); });
  const ZQDeviceManagerServices device = zqAppDeviceManagerServices("http://127.0.0.1:8123");
  EXPECT_EQ(device.fileServerAddress, "http://127.0.0.1:8123");
  // The neighbours not built yet. Remove a line when its neighbour is
  // installed; never add one.
  // clang-format off
  const std::vector<std::string> stillEmpty = {
      "device.snapshots",
      "shell.launchSearch",
  };
  // clang-format on
  EXPECT_EQ(emptySeams(device, zqCloudAccountServices(), zqAppShellServices()), stillEmpty);
  // The theme manager's start hands its update to the shell's downloader.
  EXPECT_TRUE(ZQThemeManager::hasUpdateHook());
  // The settings store re-keys cloud devices' push switches through the
  // alarm engine, and both service sets reach the same engine.
  EXPECT_TRUE(ZQAppStorage::sharedInstance().updatePushStateDictionary);
  EXPECT_EQ(device.alarms, zqCloudAccountServices().alarms);
}

TEST(AppComposition, UpgradeSeamsReachTheUpgradeManager) {
  zqComposeApp([] { return std::string("http://127.0.0.1:8123"); });
  EXPECT_TRUE(zqCloudAccountServices().upgrade);
  EXPECT_TRUE(ZQFacadeNeighbours::current().addHasNewVersionDeviceInfo);
  const ZQDeviceManagerServices device = zqAppDeviceManagerServices("");
  EXPECT_TRUE(
      std::dynamic_pointer_cast<ZQUpgradeQueryingChannelStores>(device.channelServices.stores));
  const ZQUpgradeServices s = zqAppUpgradeServices();
  EXPECT_TRUE(s.post && s.toast && s.loading && s.isLogin && s.accountUid && s.allDevices &&
              s.cloudDevices && s.deviceById);
  const ZQUpgradeRunServices &r = s.run;
  EXPECT_TRUE(r.upgradeCloudDeviceSDK3 && r.upgradeCloudDevice && r.upgradeDeviceChannelsSDK3 &&
              r.getUpgradeStatusSDK3 && r.startUpgradeIPCHTTP && r.startUpgradeChannelHTTP &&
              r.queryIPCUpgradeStatusHTTP && r.queryChannelUpgradeStatusHTTP &&
              r.closeVoiceIntercom);
}

TEST(AppComposition, TheShellsAlarmTimerReachesTheAppsEngine) {
  zqComposeApp([] { return std::string("http://127.0.0.1:8123"); });
  auto alarms = zqCloudAccountServices().alarms;
  ASSERT_TRUE(alarms);
  // What the launch asks, and the background's stop.
  alarms->startAlarmTimerWithTimeInterval(300);
  auto timer = ZQAlarmEventsManager::sharedInstance()->alarmTimer();
  ASSERT_TRUE(timer);
  EXPECT_EQ(timer->interval(), 300);
  alarms->stopAlarmTimer();
  EXPECT_FALSE(ZQAlarmEventsManager::sharedInstance()->alarmTimer());
}

TEST(AppComposition, NoFileServerKeepsTheManagersDefaultAddress) {
  EXPECT_EQ(zqAppDeviceManagerServices("").fileServerAddress,
            ZQDeviceManagerServices().fileServerAddress);
}
