// The alarm-output row of a camera against the ZEZE device simulator: a
// switch is sent as the output's "RunMode" and stays when the device takes
// it; a refusal turns the switch back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/alarm/screens/zq_alarm_out_table_view_cell.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/http_session.h"
#include "platform/ui/main_queue_driver.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;

class AlarmOutCellSim : public ns_RirIRE::zeze_test::SimSuite<AlarmOutCellSim> {
 protected:
  void SetUp() override {
    SimSuite::SetUp();
    if (HasFatalFailure()) return;
    ZQPublicUtil::useStorage(&store_);
    setQMTKPresenter(nullptr);
    platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
    ZQAlarmOutTableViewCell::installServices({});
    bean_ = std::make_shared<ZQAlarmOutBean>();
    bean_->chlID = 205;  // the simulator's siren, on (run mode 2)
    bean_->isActive = true;
    cell_.setDeviceInfo(zeze_app_test::deviceOn(*sim_));
    cell_.setAlarmOutBean(bean_);
    cell_.alarmOutSwitch->setOn(true);
  }
  void TearDown() override {
    platform::Reachability::setStatus(platform::kReachabilityUnknown);
    ZQPublicUtil::useStorage(nullptr);
  }
  // Taps the switch and waits for the device's answer to come back.
  void tapAndWait() {
    auto recorder = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    auto hidden = [&] {
      int n = 0;
      for (const auto &call : recorder->calls())
        if (call.what == "hud" && call.kind == static_cast<int>(QMTKHudState::Hidden)) ++n;
      return n;
    };
    const int before = hidden();
    cell_.alarmOutSwitch->click();
    ASSERT_TRUE(platform::ui::pumpUntil([&] { return hidden() > before; }, 15));
  }
  std::vector<SimDevice::Answered> writes() {
    return sim_->answeredUnder("/ZEZE/V1.0/IO/OutputSwitches/205/BasicInfos");
  }

  ScratchStorage scratch_;
  ZQAppStorage store_{*scratch_.defaults};
  std::shared_ptr<ZQAlarmOutBean> bean_;
  ZQAlarmOutTableViewCell cell_;
};

TEST_F(AlarmOutCellSim, TheSwitchIsTheOutputsRunModeOnTheDevice) {
  // The switch sends its run mode alone, which the device takes (under
  // its Digest login).
  tapAndWait();
  const auto sent = writes();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "PUT");
  EXPECT_EQ(nlohmann::json::parse(sent[0].body), nlohmann::json({{"RunMode", 1}}));
  EXPECT_FALSE(cell_.alarmOutSwitch->isOn());
  EXPECT_FALSE(bean_->isActive);
  tapAndWait();
  const auto again = writes();
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(again[1].body), nlohmann::json({{"RunMode", 2}}));
  EXPECT_TRUE(cell_.alarmOutSwitch->isOn());
  EXPECT_TRUE(bean_->isActive);
}

TEST_F(AlarmOutCellSim, ARefusalTurnsTheSwitchBack) {
  zeze_app_test::route(*sim_, "PUT /ZEZE/V1.0/IO/OutputSwitches/205/BasicInfos",
                       {{"json", zeze_app_test::envelope(5)}});
  tapAndWait();
  EXPECT_TRUE(cell_.alarmOutSwitch->isOn());
  EXPECT_TRUE(bean_->isActive);
  auto recorder = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
  std::vector<std::string> toasts;
  for (const auto &call : recorder->calls())
    if (call.what == "toast") toasts.push_back(call.text);
  EXPECT_EQ(toasts, std::vector<std::string>{"通用错误"});
}

}  // namespace
