// The alarm outputs screen of an "SDK3" recorder on the ZEZE device
// simulator: a switched output's whole record goes back with the new run
// mode; a refusal turns the switch back with the general error.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/alarm/screens/zq_alarm_out_sim_test_support.h"
#include "app/alarm/screens/zq_alarm_out_view_controller.h"
#include "app/facade/zq_talvex_sdk_config.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"
#include "sdk/api/talvex_sdk_api.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;

constexpr const char *kSirenSwitch = "/ZEZE/V1.0/IO/OutputSwitches/205/BasicInfos";

class AlarmOutScreenSdk3Sim : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    setQMTKPresenter(nullptr);
    presenter_ = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    nvr_ = zeze_app_test::sdk3LoginOn(sim_, "NVR");
    ASSERT_NE(nvr_->userId1(), nullptr);
    nvr_->localDeviceInfo()->DVRType = 1;
    ASSERT_TRUE(ZQTalvexSDK::getAlarmOutCfgWithDevSDK3(nvr_, outputs_));
    ASSERT_EQ(outputs_.size(), 1u);
    ASSERT_TRUE(outputs_[0].isActive);
    // The simulator's one output is a channel's when its index is not 0.
    const int32_t owner = outputs_[0].chlIndex;
    ZQAlarmOutViewController::Services s;
    s.channelList = [owner](const std::string &) {
      auto c = std::make_shared<ZQChannelInfoBean>();
      auto d = std::make_shared<ZQChannelDetailInfoBean>();
      d->setChannelIndex(owner);
      d->setChannelName("门口");
      c->setChannelDetailInfo(d);
      return std::vector<ZQAlarmOutModel::Channel>{c};
    };
    ZQAlarmOutViewController::installServices(s);
    nav_ = new ZQBaseNavigationController;
    nav_->resize(390, 844);
    screen_ = new ZQAlarmOutViewController;
    screen_->setDeviceInfo(nvr_);
    screen_->setAlarmOutArray(outputs_);
    nav_->pushViewController(screen_, false);
    nav_->show();
    platform::ui::pumpFor(0.02);
    ASSERT_EQ(screen_->alarmOutTableView->numberOfSections(), 1);
    screen_->headerViewActionWithSection(0);
    cell_ = dynamic_cast<ZQAlarmOutTableViewCell *>(
        screen_->alarmOutTableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell_, nullptr);
    ASSERT_TRUE(cell_->alarmOutSwitch->isOn());
  }
  void TearDown() override {
    delete nav_;
    ZQAlarmOutViewController::installServices({});
    platform::mainQueue()->drain();
    if (nvr_ && nvr_->userId1()) TALVEX_Logout(nvr_->userId1());
    setQMTKPresenter(nullptr);
  }
  void tapAndWait() { ASSERT_TRUE(alarm_out_sim_test::tapAndWait(*cell_, *presenter_)); }
  bool deviceState() {
    std::vector<ZQAlarmOutBean> now;
    EXPECT_TRUE(ZQTalvexSDK::getAlarmOutCfgWithDevSDK3(nvr_, now));
    return !now.empty() && now[0].isActive;
  }
  std::vector<std::string> toasts() { return alarm_out_sim_test::toasts(*presenter_); }

  SimDevice sim_;
  std::shared_ptr<QMTKRecordingPresenter> presenter_;
  std::shared_ptr<ZQDeviceInfoBean> nvr_;
  std::vector<ZQAlarmOutBean> outputs_;
  ZQBaseNavigationController *nav_ = nullptr;
  ZQAlarmOutViewController *screen_ = nullptr;
  ZQAlarmOutTableViewCell *cell_ = nullptr;
};

TEST_F(AlarmOutScreenSdk3Sim, ASwitchWritesTheOutputsRecordWithTheNewRunMode) {
  tapAndWait();
  const auto sent = sim_.answeredUnder(kSirenSwitch);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().method, "PUT");
  const auto body = nlohmann::json::parse(sent.back().body);
  EXPECT_EQ(body.value("RunMode", -1), 1);
  EXPECT_EQ(body.value("Name", ""), "Siren");
  EXPECT_FALSE(cell_->alarmOutSwitch->isOn());
  EXPECT_FALSE(screen_->model().alarmOutArray[0]->isActive);
  EXPECT_FALSE(deviceState());
  EXPECT_TRUE(toasts().empty());
}

TEST_F(AlarmOutScreenSdk3Sim, ARefusalTurnsTheSwitchBack) {
  zeze_app_test::route(sim_, std::string("PUT ") + kSirenSwitch,
                       {{"json", zeze_app_test::envelope(5)}});
  tapAndWait();
  EXPECT_TRUE(cell_->alarmOutSwitch->isOn());
  EXPECT_TRUE(screen_->model().alarmOutArray[0]->isActive);
  EXPECT_TRUE(deviceState());
  EXPECT_EQ(toasts(), std::vector<std::string>{"通用错误"});
}

}  // namespace
