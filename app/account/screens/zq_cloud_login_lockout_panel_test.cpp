// The login lock-out on the test clock: four refusals count down the tries
// left, the fifth locks for 30 s from the stored time, the lock holds a
// login back until the wait is over, a success forgets it, and a reading
// queued for a panel gone finds nothing.
#include "app/account/screens/zq_cloud_login_lockout_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"

namespace zq_cloud_login_lockout_panel_test {

class CloudLoginLockoutPanel : public testing::Test {
 protected:
  void SetUp() override {
    setQMTKPresenter(nullptr);
    presenter = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    platform::Localizer::setPreferredLanguages({"zh-Hans-CN"});
    platform::Clock::install(clock);
    ZQPublicUtil::useStorage(&store);
  }
  void TearDown() override {
    panel.reset();
    platform::mainQueue()->advanceClock(*clock, 2);
    ZQPublicUtil::useStorage(nullptr);
    platform::Clock::install(nullptr);
  }
  std::string lastToast() const {
    std::string last = "(no toast)";
    for (const auto &call : presenter->calls())
      if (call.what == "toast") last = call.text;
    return last;
  }
  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  std::shared_ptr<QMTKRecordingPresenter> presenter;
  std::unique_ptr<ZQCloudLoginLockoutPanel> panel = std::make_unique<ZQCloudLoginLockoutPanel>();
};

TEST_F(CloudLoginLockoutPanel, TheFifthRefusalLocksThirtySecondsCountedFromTheStoredTime) {
  panel->startCountdown();
  platform::mainQueue()->advanceClock(*clock, 0);
  EXPECT_EQ(panel->sendCheckCodeWaitTime(), -1);
  EXPECT_FALSE(panel->holdsLogin());
  for (int left : {4, 3, 2, 1}) {
    panel->passwordRefused();
    EXPECT_EQ(lastToast(), "密码输入错误，您还能输入" + std::to_string(left) + "次");
  }
  EXPECT_FALSE(panel->holdsLogin());
  panel->passwordRefused();
  EXPECT_EQ(lastToast(), "输入错误5次，请30秒后再试");
  EXPECT_TRUE(store.readCloudLoginPasswdInpurEeeorWithcodeTime().has_value());

  // The readings count the wait down; a login is held with the wait shown.
  platform::mainQueue()->advanceClock(*clock, 10);
  EXPECT_TRUE(panel->holdsLogin());
  EXPECT_EQ(lastToast(), "输入错误5次，请19秒后再试");

  // A panel of a later launch reads the same lock from the settings.
  panel = std::make_unique<ZQCloudLoginLockoutPanel>();
  panel->startCountdown();
  platform::mainQueue()->advanceClock(*clock, 1);
  EXPECT_TRUE(panel->holdsLogin());
  EXPECT_EQ(lastToast(), "输入错误5次，请18秒后再试");

  // Over: the login goes and the count starts again from nothing.
  platform::mainQueue()->advanceClock(*clock, 19);
  const size_t toasts = presenter->calls().size();
  EXPECT_FALSE(panel->holdsLogin());
  EXPECT_EQ(presenter->calls().size(), toasts);
  EXPECT_EQ(store.readCloudLoginPasswdInpurEeeorWithNumber(), 0);
  EXPECT_FALSE(store.readCloudLoginPasswdInpurEeeorWithcodeTime().has_value());
}

TEST_F(CloudLoginLockoutPanel, ASuccessForgetsTheCountAndAGonePanelIsNotRead) {
  panel->passwordRefused();
  panel->passwordRefused();
  ASSERT_EQ(store.readCloudLoginPasswdInpurEeeorWithNumber(), 2);
  panel->loginSucceeded();
  EXPECT_EQ(store.readCloudLoginPasswdInpurEeeorWithNumber(), 0);
  panel->passwordRefused();
  EXPECT_EQ(lastToast(), "密码输入错误，您还能输入4次");

  // Readings queued, then the screen and its panel go.
  panel->startCountdown();
  platform::mainQueue()->advanceClock(*clock, 1);
  panel.reset();
  platform::mainQueue()->advanceClock(*clock, 3);  // under ASan: nothing touched
}

}  // namespace zq_cloud_login_lockout_panel_test
