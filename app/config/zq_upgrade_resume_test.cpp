#include <gtest/gtest.h>

#include "app/config/zq_upgrade_run_test_support.h"
#include "app/foundation/zq_app_storage.h"

using namespace upgrade_run_test;

class UpgradeResume : public UpgradeRunFixture {
 protected:
  platform::Value::Dict stored() {
    ZQAppStorage st(*storage.defaults);
    return st.readUpgradingDeviceList().value_or(platform::Value::Dict{});
  }
  void store(const platform::Value::Dict &d) {
    ZQAppStorage st(*storage.defaults);
    st.writeUpgradingDeviceList(d);
  }
};

TEST_F(UpgradeResume, CameraSavedAtTwoOf37IsRestoredRunningOnce) {
  auto cam = upgradeCloudDevice(1, 0);
  cloud = {cam};
  {
    ZQUpGardeManager m(services({}));
    EXPECT_FALSE(m.resumeLastUpgradingDeviceList());  // nothing stored yet
    cam->upgradeInfo()->setIsUpgrading(true);
    cam->upgradeInfo()->setUpgradeStatus(2, 37);
    m.allUpgradeDevices().addObject(cam);
    m.saveUpgradingDeviceList();
  }
  storage.restart();
  EXPECT_EQ(stored().at(cam->deviceOnlyId()).asString(), "2/37");

  // The next run: a fresh record of the same device.
  auto again = upgradeCloudDevice(1, 0);
  cloud = {again};
  ZQUpGardeManager m(services({}));
  EXPECT_TRUE(m.resumeLastUpgradingDeviceList());
  EXPECT_FALSE(m.resumeLastUpgradingDeviceList());
  auto u = again->upgradeInfo();
  EXPECT_TRUE(u->isUpgrading());
  EXPECT_EQ(u->currentUpgradeStatus(), 2);
  EXPECT_EQ(u->currentUpgradePercent(), 37);
  EXPECT_TRUE(again->isUsingDevice());
  EXPECT_EQ(m.allUpgradeDevices().count(), 1);
  EXPECT_EQ(m.hasResume(), "true");
  EXPECT_EQ(prompts->suspendShowed, "true");
}

TEST_F(UpgradeResume, RecorderSavedAt100sAndRestored10sLaterEnds10sAfter) {
  auto rec = upgradeCloudDevice(2, 1);
  cloud = {rec};
  {
    ZQUpGardeManager m(services({}));
    ASSERT_FALSE(m.resumeLastUpgradingDeviceList());
    rec->upgradeInfo()->setStartUpgradeTime(clock->wallNow() - 978307200.0);
    rec->upgradeInfo()->setIsUpgrading(true);
    m.allUpgradeDevices().addObject(rec);
    clock->advance(100);
    m.saveUpgradingDeviceList();
  }
  clock->advance(10);
  auto again = upgradeCloudDevice(2, 1);
  cloud = {again};
  int refreshes = 0;
  ZQUpgradeRunServices run;
  run.refreshVersion = [&](const auto &dev) {
    ++refreshes;
    dev->upgradeInfo()->setFirmwareVersion("V2-reported");
  };
  ZQUpGardeManager m(services(run));
  EXPECT_TRUE(m.resumeLastUpgradingDeviceList());
  auto u = again->upgradeInfo();
  EXPECT_EQ(u->currentUpgradeStatus(), 4);
  advance(9.5);
  EXPECT_EQ(u->currentUpgradeStatus(), 4);
  advance(0.5);
  EXPECT_EQ(u->currentUpgradeStatus(), 8);
  EXPECT_EQ(refreshes, 1);
  m.updateDeviceProgressstatusWithDeviceInfo(again);
  settle();
  EXPECT_EQ(toasts, std::vector<std::string>{"dev2设备升级结束"});
  EXPECT_EQ(u->firmwareVersion(), "V2-reported");
}

TEST_F(UpgradeResume, StaleBadAndForeignEntriesAreLeftAlone) {
  const double now = clock->wallNow() - 978307200.0;
  auto cam = upgradeCloudDevice(1, 0), rec = upgradeCloudDevice(2, 1),
       other = upgradeCloudDevice(3, 0);
  store({{cam->deviceOnlyId(), platform::Value("237")},
         {rec->deviceOnlyId(), platform::Value(now - 120)},
         {"u1jq99", platform::Value("2/37")}});
  cloud = {cam, rec, other};
  ZQUpGardeManager m(services({}));
  EXPECT_FALSE(m.resumeLastUpgradingDeviceList());
  for (auto &d : cloud) EXPECT_FALSE(d->upgradeInfo()->isUpgrading());
  EXPECT_EQ(m.allUpgradeDevices().count(), 0);
}

TEST_F(UpgradeResume, NoLoginOrNoCloudDevicesKeepsTheStoredList) {
  auto cam = upgradeCloudDevice(1, 0);
  store({{cam->deviceOnlyId(), platform::Value("2/37")}});
  {
    login = false;
    cloud = {cam};
    ZQUpGardeManager m(services({}));
    EXPECT_FALSE(m.resumeLastUpgradingDeviceList());
    m.saveUpgradingDeviceList();
    login = true;
    cloud = {};
    EXPECT_FALSE(m.resumeLastUpgradingDeviceList());
    m.saveUpgradingDeviceList();
  }
  EXPECT_EQ(stored().size(), 1u);
  // A later call that finds the devices still restores.
  cloud = {cam};
  ZQUpGardeManager m(services({}));
  EXPECT_TRUE(m.resumeLastUpgradingDeviceList());
}

TEST_F(UpgradeResume, FloatingButtonOnlyWithAnUpgradeARestoreOrTheMark) {
  auto cam = upgradeCloudDevice(1, 0);
  cloud = {cam};
  {
    ZQUpGardeManager m(services({}));
    m.checkUpgradingDevice();
    EXPECT_TRUE(prompts->calls.empty());
  }
  prompts->suspendShowed = "true";
  ZQUpGardeManager m(services({}));
  m.checkUpgradingDevice();
  EXPECT_EQ(prompts->calls, std::vector<std::string>{"suspend view"});
}
