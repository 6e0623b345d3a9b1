// A recorder on the VexTal path asked through the real facade against
// tools/vmp_sim.py: the facade marks the record, hands it to the manager
// through the facades' neighbours and announces it itself, so each find is
// one notification; "already the newest" (701) clears the mark.

#include <gtest/gtest.h>

#include "app/config/zq_upgrade_queries_test_support.h"
#include "app/facade/zq_facade_neighbours.h"
#include "app/facade/zq_sdk2_ops_test_support.h"
#include "app/foundation/zq_notification_names.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "vextal/core/vmp_sim_ops_test_support.h"

namespace {

using namespace upgrade_test;

class UpgradeQueriesOnVmpSim : public sdk2_test::Sdk2Test {
 protected:
  static void SetUpTestSuite() {
    StartSdk();
    sim_ = new vextal::testing::VmpOpsSim;
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }
  void SetUp() override {
    sim_->reset();
    lan_ = loggedIn(sim_->web, 1, "nvr");
  }

  inline static vextal::testing::VmpOpsSim *sim_ = nullptr;
  Device lan_;
  Rig rig;
};

TEST_F(UpgradeQueriesOnVmpSim, RecorderFoundOnceAndClearedWhenNewest) {
  ZQFacadeNeighbours n;
  n.addHasNewVersionDeviceInfo = [this](const Device &d) {
    rig.manager.addHasNewVersionDeviceInfo(d);
  };
  ZQFacadeNeighbours::install(n);
  int posted = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kEventUpgradeNewVersion, [&](const platform::Notification &) { ++posted; });

  auto &q = rig.manager.services().query;
  q.queryNVRNewVersion = zqAppUpgradeQueryServices().queryNVRNewVersion;
  rig.fakes.zeze["zeze.deviceInfo"] = {
      0, {{"Data", {{"DeviceModel", "NVR-8"}, {"FirmwareVersion", "V5.0.0"}}}}};
  // The account's cloud record of the recorder, on the login of its LAN
  // record.
  auto nvr = cloudDevice("NVR", 1, "SDK2");
  nvr->setUserId(lan_->userId());
  rig.fakes.devices.push_back(nvr);

  sim_->config(R"({"update_states": [0], "ver_num": 3, "version": "V5.2.0"})");
  rig.manager.queryUpgradeInfoWithBean(nvr);
  rig.fakes.drainMain();
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return posted == 1; }, 30));
  EXPECT_TRUE(nvr->upgradeInfo()->isNewFirmwareVersion());
  EXPECT_EQ(nvr->upgradeInfo()->upgradeNewFirmwareVersion(), "V5.2.0");
  EXPECT_EQ(nvr->upgradeInfo()->firmwareVersion(), "V5.0.0");
  EXPECT_EQ(rig.manager.hasNewVersionDeviceList().size(), 1u);
  EXPECT_EQ(rig.fakes.prompts->registered, 1);
  // The manager adds no notification of its own on this path.
  EXPECT_TRUE(rig.fakes.posted.empty());

  sim_->reset();
  sim_->config(R"({"update_states": [0], "ver_num": 0})");
  rig.manager.queryUpgradeInfoWithBean(nvr);
  rig.fakes.drainMain();
  platform::mainQueue()->drain();
  EXPECT_FALSE(nvr->upgradeInfo()->isNewFirmwareVersion());
  EXPECT_EQ(posted, 1);
}

}  // namespace
