// The version queries' device calls on tools/zeze_sim.py (its firmware
// version family, tools/zeze_sim_routes/upgrade_info.py): the app's ZEZE
// client and the device SDK's calls as the app fills them, each asked of
// the simulated device through a LAN record of it while the manager works
// on the cloud record that stands for it.

#include <gtest/gtest.h>

#include "app/config/zq_upgrade_queries_test_support.h"
#include "app/facade/zq_zeze_api.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "sdk/api/talvex_sdk_api.h"

namespace {

using namespace upgrade_test;
using nlohmann::json;

class UpgradeQueriesOnZezeSim : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(TALVEX_Init());
    sim_ = new zeze_app_test::SimDevice;
    if (!sim_->start()) sim_->port = 0;
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
    TALVEX_Cleanup();
  }
  void SetUp() override {
    ASSERT_GT(sim_->port, 0) << "zeze_sim.py did not start";
    sim_->reset();
    ZQPublicUtil::useStorage(&store_);
    lan_ = zeze_app_test::deviceOn(*sim_);
  }
  void TearDown() override { ZQPublicUtil::useStorage(nullptr); }

  void familyState(const json &state) {
    sim_->config(json{{"family_state", {{"upgrade_info", state}}}}.dump());
  }

  inline static zeze_app_test::SimDevice *sim_ = nullptr;
  ScratchStorage s_;
  ZQAppStorage store_{*s_.defaults};
  Device lan_;
  Rig rig;
  ZQUpgradeQueryServices app = zqAppUpgradeQueryServices();
};

TEST_F(UpgradeQueriesOnZezeSim, CameraOverZezeIsMarkedAndCleared) {
  auto &q = rig.manager.services().query;
  q.queryIPCUpgradeInfo = [this](const Device &, ZQUpgradeQueryServices::ZezeHandler h) {
    app.queryIPCUpgradeInfo(lan_, std::move(h));
  };
  auto camera = cloudDevice("CAM", 0, "SDK2");
  rig.fakes.devices.push_back(camera);
  familyState({{"info", {{"HasNewVersion", 1}, {"NewFirmwareVersion", "V3.1"}}}});
  rig.manager.queryUpgradeInfoWithBean(camera);
  rig.fakes.drainMain();
  EXPECT_TRUE(camera->upgradeInfo()->isNewFirmwareVersion());
  EXPECT_EQ(camera->upgradeInfo()->upgradeNewFirmwareVersion(), "V3.1");
  EXPECT_EQ(rig.manager.hasNewVersionDeviceList().size(), 1u);
  EXPECT_EQ(rig.fakes.posted.size(), 1u);

  familyState({{"info", {{"HasNewVersion", 0}, {"NewFirmwareVersion", ""}}}});
  rig.manager.queryUpgradeInfoWithBean(camera);
  EXPECT_FALSE(camera->upgradeInfo()->isNewFirmwareVersion());
}

TEST_F(UpgradeQueriesOnZezeSim, CameraOverTheDeviceSdkIsMarkedAndCleared) {
  auto sdk3 = zeze_app_test::sdk3LoginOn(*sim_);
  ASSERT_NE(sdk3->userId1(), nullptr);
  auto &q = rig.manager.services().query;
  q.getUpgradeInfoSDK3 = [this, sdk3](const Device &) { return app.getUpgradeInfoSDK3(sdk3); };
  auto camera = cloudDevice("CAM", 0, "SDK3");
  familyState({{"info", {{"HasNewVersion", 1}, {"NewFirmwareVersion", "V4"}}}});
  rig.manager.queryUpgradeInfoWithBean(camera);
  EXPECT_TRUE(camera->upgradeInfo()->isNewFirmwareVersion());
  EXPECT_EQ(camera->upgradeInfo()->upgradeNewFirmwareVersion(), "V4");
  familyState({{"info", {{"HasNewVersion", 0}}}});
  rig.manager.queryUpgradeInfoWithBean(camera);
  EXPECT_FALSE(camera->upgradeInfo()->isNewFirmwareVersion());
  // A record that is not logged in gets no answer.
  EXPECT_FALSE(app.getUpgradeInfoSDK3(lan_));
}

// The recorder's own texts and its cameras' over the device SDK: the
// device information record and the channel records.
TEST_F(UpgradeQueriesOnZezeSim, RecorderTextsOverTheDeviceSdk) {
  auto sdk3 = zeze_app_test::sdk3LoginOn(*sim_);
  ASSERT_NE(sdk3->userId1(), nullptr);
  auto &q = rig.manager.services().query;
  q.getUpgradeInfoSDK3 = [this, sdk3](const Device &) { return app.getUpgradeInfoSDK3(sdk3); };
  q.getDeviceIdentitySDK3 = [this, sdk3](const Device &) {
    return app.getDeviceIdentitySDK3(sdk3);
  };
  q.channelIdentitiesSDK3 = [this, sdk3](const Device &, size_t n) {
    return app.channelIdentitiesSDK3(sdk3, n);
  };
  auto nvr = cloudDevice("NVR", 1, "SDK3");
  for (int i = 1; i <= 3; ++i)
    rig.fakes.channels[nvr->deviceId()].push_back(channelOf(nvr, i, true));
  rig.manager.queryUpgradeInfoWithBean(nvr);
  EXPECT_EQ(nvr->upgradeInfo()->deviceExternalName(), "NVR-16");
  EXPECT_EQ(nvr->upgradeInfo()->serialNumber(), "SN0123456789");
  EXPECT_EQ(nvr->upgradeInfo()->firmwareVersion(), "F2.1.0 build 1");
  const auto third = rig.fakes.channels[nvr->deviceId()][2]->channelDetailInfo()->upgradeInfo();
  EXPECT_EQ(third->deviceExternalName(), "IPC-3");
  EXPECT_EQ(third->serialNumber(), "C3");
  EXPECT_EQ(third->firmwareVersion(), "1.2");
  // Each camera was then asked of the upgrade server (no answer here).
  EXPECT_EQ(rig.fakes.count("server.post"), 3);
}

// Over ZEZE the recorder's cameras come in either form of their texts.
TEST_F(UpgradeQueriesOnZezeSim, RecorderCamerasOverZezeInBothForms) {
  auto &q = rig.manager.services().query;
  q.queryDeviceInfo = [this](const Device &, ZQUpgradeQueryServices::ZezeHandler h) {
    app.queryDeviceInfo(lan_, std::move(h));
  };
  q.queryChannelDeviceInfos = [this](const Device &, ZQUpgradeQueryServices::ZezeHandler h) {
    app.queryChannelDeviceInfos(lan_, std::move(h));
  };
  familyState({{"channel_infos",
                {{{"ID", 1},
                  {"szFirmwareVersion", "sz1"},
                  {"FirmwareVersion", "p1"},
                  {"szDevModel", "szM"},
                  {"DevModel", "pM"},
                  {"SerialNumber", "S1"}},
                 {{"ID", 2}, {"FirmwareVersion", "p2"}, {"DevModel", "pM2"}}}}});
  auto nvr = cloudDevice("NVR", 1, "SDK2");
  for (int i = 1; i <= 2; ++i)
    rig.fakes.channels[nvr->deviceId()].push_back(channelOf(nvr, i, true));
  rig.manager.queryUpgradeInfoWithBean(nvr);
  EXPECT_EQ(nvr->upgradeInfo()->deviceExternalName(), "NVR-16");
  EXPECT_EQ(nvr->upgradeInfo()->firmwareVersion(), "F2.1.0 build 1");
  EXPECT_EQ(rig.fakes.count("vextal.check"), 1);
  const auto first = rig.fakes.channels[nvr->deviceId()][0]->channelDetailInfo()->upgradeInfo();
  const auto second = rig.fakes.channels[nvr->deviceId()][1]->channelDetailInfo()->upgradeInfo();
  EXPECT_EQ(first->firmwareVersion(), "sz1");
  EXPECT_EQ(first->deviceExternalName(), "szM");
  EXPECT_EQ(first->serialNumber(), "S1");
  EXPECT_EQ(second->firmwareVersion(), "p2");
  EXPECT_EQ(second->deviceExternalName(), "pM2");
  EXPECT_EQ(second->serialNumber(), "");
  EXPECT_EQ(rig.fakes.count("store.update"), 2);
}

}  // namespace
