// A recorder's upgrade through the VexTal SDK on the VMP recorder simulator
// (tools/vmp_sim.py), on a manual clock: accepted and ended after its fixed
// wait with what the recorder then reports, or refused with 702.
#include <gtest/gtest.h>

#include "app/config/zq_upgrade_run_test_support.h"
#include "app/facade/zq_sdk2_ops_test_support.h"
#include "app/facade/zq_sdk_device.h"
#include "vextal/core/sdk_upgrade.h"
#include "vextal/core/vmp_sim_ops_test_support.h"

using namespace upgrade_run_test;

namespace {

class UpgradeRunVmpSim : public UpgradeRunFixture {
 protected:
  static void SetUpTestSuite() {
    if (vextal::SDK_Client() == nullptr) {
      ASSERT_EQ(ZQSDK::init(), 0);
    }
    vextal::SDK_UpgradeSettings().checkWaitMs = 1;
    vextal::SDK_UpgradeSettings().rateWaitMs = 1;
    sim_ = new vextal::testing::VmpOpsSim;
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }
  void SetUp() override {
    UpgradeRunFixture::SetUp();
    sim_->reset();
    recorder_ = sdk2_test::deviceAt(sim_->web, 1, "nvr");
    ASSERT_GT(sdk2_test::logIn(*recorder_), 0) << VEXTAL_GetLastError();
    recorder_->upgradeInfo()->setIsNewFirmwareVersion(true);
    recorder_->upgradeInfo()->setUpgradeNewFirmwareVersion("V5.1.0");
  }
  void TearDown() override {
    VEXTAL_Logout(recorder_->userId());
    UpgradeRunFixture::TearDown();
  }
  // The app's run calls; the fresh version query is the VexTal SDK's check.
  ZQUpgradeRunServices appRun() {
    ZQUpgradeRunServices run = zqAppUpgradeRunServices();
    run.refreshVersion = [](const ZQUpgradeRunServices::Device &d) {
      ZQSDK::queryNVRNewVersionWithDeviceInfo(d);
    };
    return run;
  }
  static vextal::testing::VmpOpsSim *sim_;
  std::shared_ptr<ZQDeviceInfoBean> recorder_;
};

vextal::testing::VmpOpsSim *UpgradeRunVmpSim::sim_ = nullptr;

}  // namespace

TEST_F(UpgradeRunVmpSim, AcceptedRecorderEndsAfter120sWithWhatItThenReports) {
  sim_->config(R"({"update_states": [0], "ver_num": 3, "rates": [100]})");
  ZQUpGardeManager m(services(appRun()));
  m.startUpgradeWithBean(recorder_);
  settle();
  auto u = recorder_->upgradeInfo();
  ASSERT_EQ(recorder_->lastErrorCode(), 0);
  EXPECT_EQ(posts, std::vector<std::string>{"EVENT_UPGRADE_START"});
  EXPECT_TRUE(u->isUpgrading());
  // The recorder now runs the newest firmware.
  sim_->config(R"({"update_states": [0], "ver_num": 0})");
  advance(119);
  EXPECT_EQ(u->currentUpgradeStatus(), 4);
  advance(1);
  EXPECT_EQ(u->currentUpgradeStatus(), 8);
  EXPECT_FALSE(u->isNewFirmwareVersion());
  EXPECT_TRUE(toasts.empty());
  // The next tick.
  advance(2);
  m.updateDeviceProgressstatusWithDeviceInfo(recorder_);
  settle();
  EXPECT_EQ(toasts, std::vector<std::string>{"nvr设备升级结束"});
  EXPECT_EQ(u->currentUpgradeStatus(), 0);
}

TEST_F(UpgradeRunVmpSim, RecorderThatCannotCheckIsRefusedWith702) {
  sim_->config(R"({"update_states": [0], "web": "404"})");
  ZQUpGardeManager m(services(appRun()));
  m.startUpgradeWithBean(recorder_);
  settle();
  EXPECT_EQ(recorder_->lastErrorCode(), 702);
  auto u = recorder_->upgradeInfo();
  EXPECT_FALSE(u->isUpgrading());
  EXPECT_EQ(u->currentUpgradeStatus(), 5);
  EXPECT_EQ(toasts, std::vector<std::string>{"版本升级中，请稍候..."});
  EXPECT_TRUE(posts.empty());
}
