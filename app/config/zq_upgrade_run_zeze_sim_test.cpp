// A ZEZE camera's upgrade on tools/zeze_sim.py's scripted run: the start
// sends no firmware, the stages come with their percent, the device goes
// away for a reboot and comes back with the new version and 8.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/config/zq_upgrade_run_test_support.h"
#include "app/facade/zq_zeze_test_support.h"

using namespace upgrade_run_test;
using json = nlohmann::json;

namespace {

class UpgradeRunZezeSim : public UpgradeRunFixture {
 protected:
  static void SetUpTestSuite() {
    sim_ = new zeze_app_test::SimDevice;
    if (!sim_->start()) sim_->port = 0;
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }
  void SetUp() override {
    UpgradeRunFixture::SetUp();
    ASSERT_GT(sim_->port, 0) << "zeze_sim.py did not start";
    sim_->post("/__sim/reset");
    camera_ = zeze_app_test::deviceOn(*sim_, "cam");
    camera_->setSdkType("SDK2");
    auto u = camera_->upgradeInfo();
    u->setFirmwareVersion("V1.0");
    u->setIsNewFirmwareVersion(true);
    u->setUpgradeNewFirmwareVersion("V2.0");
  }
  // The app's run calls; the device SDK's view of the login follows the
  // status reads: each read tries the camera again (as the SDK's
  // reconnection does), one it does not answer leaves it logged out.
  ZQUpgradeRunServices appRun() {
    ZQUpgradeRunServices run = zqAppUpgradeRunServices();
    auto status = run.queryIPCUpgradeStatusHTTP;
    run.queryIPCUpgradeStatusHTTP = [status](const ZQUpgradeRunServices::Device &d, auto handler) {
      d->setUserId(1);
      status(d, [d, handler](int64_t code, const json &reply) {
        d->setUserId(code == 0 ? 1 : -1);
        handler(code, reply);
      });
    };
    return run;
  }
  // One status pass over the camera.
  void tick(ZQUpGardeManager &m) {
    m.queryUpgradeStatusWithBean(camera_);
    m.updateDeviceProgressstatusWithDeviceInfo(camera_);
    if (!camera_->isDeviceSDKLoggedIn()) camera_->upgradeInfo()->setUpgradeStatus(1212, 0);
    settle();
  }
  static zeze_app_test::SimDevice *sim_;
  std::shared_ptr<ZQDeviceInfoBean> camera_;
};

zeze_app_test::SimDevice *UpgradeRunZezeSim::sim_ = nullptr;

}  // namespace

TEST_F(UpgradeRunZezeSim, StagesThroughTheRebootToOneSuccessWithTheNewVersion) {
  sim_->config(json{{"family_state",
                     {{"upgrade_run",
                       {{"script",
                         {{"stages", {{2, 30}, {3, 60}, {4, 90}}},
                          {"reboot_seconds", 1},
                          {"new_version", "V2.0"},
                          {"final", 8}}}}}}}}
                   .dump());
  ZQUpGardeManager m(services(appRun()));
  m.startUpgradeWithBean(camera_);
  settle();
  const auto starts = sim_->answeredUnder("/ZEZE/V1.0/System/Upgrade");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].method, "PUT");
  EXPECT_EQ(starts[0].body, R"({"UpgradeType":1,"FilePath":""})");
  auto u = camera_->upgradeInfo();
  EXPECT_TRUE(u->isUpgrading());
  EXPECT_EQ(posts, std::vector<std::string>{"EVENT_UPGRADE_START"});

  const std::vector<std::pair<int64_t, int64_t>> stages = {{2, 30}, {3, 60}, {4, 90}};
  for (const auto &[status, percent] : stages) {
    tick(m);
    EXPECT_EQ(u->currentUpgradeStatus(), status);
    EXPECT_EQ(u->currentUpgradePercent(), percent);
  }
  // The reboot: the device does not answer for a while, the camera waits.
  bool waited = false;
  for (int i = 0; i < 200 && !u->upgradeResult(); ++i) {
    tick(m);
    if (u->currentUpgradeStatus() == 1212) {
      waited = true;
      EXPECT_TRUE(u->isUpgrading());
    }
    if (!u->upgradeResult()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(waited);
  tick(m);
  EXPECT_EQ(u->currentUpgradeStatus(), 8);
  EXPECT_EQ(toasts, std::vector<std::string>{"cam设备升级成功"});
  EXPECT_EQ(u->firmwareVersion(), "V2.0");
  EXPECT_FALSE(u->isUpgrading());
  EXPECT_EQ(u->upgradeResult(), std::optional<std::string>("true"));
}

TEST_F(UpgradeRunZezeSim, FailingStageEndsOnceWithFailure) {
  sim_->config(
      json{{"family_state",
            {{"upgrade_run",
              {{"script", {{"stages", {{2, 30}, {7, 0}, {7, 0}}}, {"reboot_seconds", 0}}}}}}}}
          .dump());
  ZQUpGardeManager m(services(appRun()));
  m.startUpgradeWithBean(camera_);
  settle();
  for (int i = 0; i < 3; ++i) tick(m);
  EXPECT_EQ(toasts, std::vector<std::string>{"cam设备升级失败"});
  EXPECT_EQ(camera_->upgradeInfo()->upgradeResult(), std::optional<std::string>("false"));
  EXPECT_EQ(camera_->upgradeInfo()->firmwareVersion(), "V1.0");
}
