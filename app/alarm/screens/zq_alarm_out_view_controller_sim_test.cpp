// The alarm outputs screen of an "SDK2" recorder on the VMP recorder
// simulator: a switched output is triggered on the device, which reports
// the new state; a refused trigger turns the switch back with the general
// error.
#include <gtest/gtest.h>

#include "app/alarm/screens/zq_alarm_out_sim_test_support.h"
#include "app/alarm/screens/zq_alarm_out_view_controller.h"
#include "app/facade/zq_sdk2_ops_test_support.h"
#include "app/facade/zq_sdk_device.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"
#include "vextal/core/vmp_sim_ops_test_support.h"

namespace {

using vextal::testing::VmpOpsSim;

class AlarmOutScreenVmpSim : public sdk2_test::Sdk2Test {
 protected:
  static void SetUpTestSuite() {
    StartSdk();
    sim_ = new VmpOpsSim;
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }
  void SetUp() override {
    sim_->reset();
    sim_->config(R"({"alarm_outputs": 3})");
    setQMTKPresenter(nullptr);
    presenter_ = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    ZQAlarmOutViewController::Services s;
    s.channelList = [](const std::string &) { return std::vector<ZQAlarmOutModel::Channel>(); };
    ZQAlarmOutViewController::installServices(s);
    nvr_ = loggedIn(sim_->web, 1, "nvr");
    ASSERT_TRUE(ZQSDK::getAlarmOutCfgWithDev(nvr_, outputs_));
    ASSERT_EQ(outputs_.size(), 3u);
    nav_ = new ZQBaseNavigationController;
    nav_->resize(390, 844);
    screen_ = new ZQAlarmOutViewController;
    screen_->setDeviceInfo(nvr_);
    screen_->setAlarmOutArray(outputs_);
    nav_->pushViewController(screen_, false);
    nav_->show();
    platform::ui::pumpFor(0.02);
    // The recorder's own outputs (device type 16) make its one section.
    ASSERT_EQ(screen_->alarmOutTableView->numberOfSections(), 1);
    screen_->headerViewActionWithSection(0);
    cell_ = dynamic_cast<ZQAlarmOutTableViewCell *>(
        screen_->alarmOutTableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell_, nullptr);
  }
  void TearDown() override {
    delete nav_;
    ZQAlarmOutViewController::installServices({});
    platform::mainQueue()->drain();
    setQMTKPresenter(nullptr);
    Sdk2Test::TearDown();
  }
  void tapAndWait() { ASSERT_TRUE(alarm_out_sim_test::tapAndWait(*cell_, *presenter_)); }
  bool deviceState() {
    std::vector<ZQAlarmOutBean> now;
    EXPECT_TRUE(ZQSDK::getAlarmOutCfgWithDev(nvr_, now));
    return !now.empty() && now[0].isActive;
  }
  std::vector<std::string> toasts() { return alarm_out_sim_test::toasts(*presenter_); }

  static VmpOpsSim *sim_;
  std::shared_ptr<QMTKRecordingPresenter> presenter_;
  std::shared_ptr<ZQDeviceInfoBean> nvr_;
  std::vector<ZQAlarmOutBean> outputs_;
  ZQBaseNavigationController *nav_ = nullptr;
  ZQAlarmOutViewController *screen_ = nullptr;
  ZQAlarmOutTableViewCell *cell_ = nullptr;
};

VmpOpsSim *AlarmOutScreenVmpSim::sim_ = nullptr;

TEST_F(AlarmOutScreenVmpSim, ASwitchedOutputIsTriggeredOnTheRecorder) {
  ASSERT_FALSE(outputs_[0].isActive);
  tapAndWait();
  const auto sent = sim_->requests(1004);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].ie(536).substr(0, 2), "01");
  EXPECT_TRUE(cell_->alarmOutSwitch->isOn());
  EXPECT_TRUE(screen_->model().alarmOutArray[0]->isActive);
  EXPECT_TRUE(deviceState());
  EXPECT_TRUE(toasts().empty());
}

TEST_F(AlarmOutScreenVmpSim, ARefusedTriggerTurnsTheSwitchBack) {
  sim_->config(R"({"alarm_out_result": 5})");
  tapAndWait();
  EXPECT_EQ(sim_->requests(1004).size(), 1u);
  EXPECT_FALSE(cell_->alarmOutSwitch->isOn());
  EXPECT_FALSE(screen_->model().alarmOutArray[0]->isActive);
  EXPECT_FALSE(deviceState());
  EXPECT_EQ(toasts(), std::vector<std::string>{"通用错误"});
}

}  // namespace
