// The settings screen's switch rows against a host of their own over a
// scratch store and a launch search of their own: what each switch shows of
// the store and stores when pressed, the hidden hardware decoding row, the
// launch search turned off with its prompt's box marked, and its notice
// reaching the switches while the panel lives and nothing once it is gone.
#include "app/settings/screens/zq_option_switches_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_base_switch.h"
#include "app/kit/zq_launch_checks.h"
#include "app/settings/screens/zq_option_row.h"
#include "platform/foundation/notification_center.h"

namespace zq_option_switches_panel_test {

// Stores nothing; says it changed as the real one does.
struct FakeSearch : ZQLaunchSearchUtils {
  bool on = true;
  std::vector<std::string> calls;
  bool isOnLaunchSearch() const override { return on; }
  void setIsOnLaunchSearch(bool o) override {
    on = o;
    calls.push_back(o ? "search on" : "search off");
    platform::NotificationCenter::defaultCenter().post(zqnotice::kLaunchSearchAlertViewNoShow);
  }
  void setAlertKnownButtonSelected(bool selected) override {
    calls.push_back(selected ? "box marked" : "box cleared");
  }
};

struct FakeHost : ZQOptionSwitchesPanel::Host {
  ZQAppStorage &store;
  QWidget &list;
  int *reads;
  FakeHost(ZQAppStorage &s, QWidget &l, int *r) : store(s), list(l), reads(r) {}
  ZQAppStorage &storage() override {
    ++*reads;
    return store;
  }
  ZQOptionRow *addRow(const char *titleKey) override { return new ZQOptionRow(titleKey, &list); }
};

class OptionSwitchesPanel : public testing::Test {
 protected:
  void SetUp() override {
    ZQLaunchSearchUtils::install(search);
    list.resize(375, 300);
    list.show();
    panel =
        std::make_unique<ZQOptionSwitchesPanel>(std::make_unique<FakeHost>(store, list, &reads));
  }
  void TearDown() override {
    panel.reset();
    ZQLaunchSearchUtils::reset();
  }

  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  QWidget list;
  int reads = 0;
  std::shared_ptr<FakeSearch> search = std::make_shared<FakeSearch>();
  std::unique_ptr<ZQOptionSwitchesPanel> panel;
};

TEST_F(OptionSwitchesPanel, EachSwitchShowsTheStoreAndStoresWhatItIsTurnedTo) {
  scratch.defaults->set("STORAGE_TIME_LIMIT_FLAG", std::string("false"));
  scratch.defaults->set("IPHONE_HARDDECODE_FLAG", std::string("true"));
  panel->refresh();
  EXPECT_FALSE(panel->isOnTimeLimitSwitch->isOn());
  EXPECT_TRUE(panel->recordTimeSyn->isOn());
  EXPECT_FALSE(panel->isOnUpgradeDeviceAlertSwitch->isOn());
  EXPECT_TRUE(panel->hardDecodeSwitch->isOn());
  EXPECT_FALSE(panel->hardDecodeView->isVisible());
  EXPECT_EQ(panel->hardDecodeView->heightConstraint, 0);
  EXPECT_EQ(panel->launchSearchView->heightConstraint, ZQOptionRow::kHeight);

  const struct {
    ZQBaseSwitch *toggle;
    const char *key;
    const char *stored;
  } cases[] = {
      {panel->isOnTimeLimitSwitch, "STORAGE_TIME_LIMIT_FLAG", "true"},
      {panel->recordTimeSyn, "RECORD_TIME_SYN_FLAG", "false"},
      {panel->isOnUpgradeDeviceAlertSwitch, "STORAGE_UPGRADE_DEVICE_ALERT_FLAG", "true_1"}};
  for (const auto &c : cases) {
    c.toggle->click();
    EXPECT_EQ(scratch.defaults->stringFor(c.key), c.stored) << c.key;
  }
}

TEST_F(OptionSwitchesPanel, TheLaunchSearchNoticeReachesTheSwitchesOnlyWhileThePanelLives) {
  panel->refresh();
  panel->observeLaunchSearch();
  ASSERT_TRUE(panel->isOnLaunchSearchSwitch->isOn());
  panel->isOnLaunchSearchSwitch->click();
  EXPECT_EQ(search->calls, (std::vector<std::string>{"search off", "box marked"}));
  EXPECT_FALSE(panel->isOnLaunchSearchSwitch->isOn());

  // Someone else turning it on again, with the upgrade prompt changed.
  store.writeUpgradeDeviceAlertFlag(true);
  search->setIsOnLaunchSearch(true);
  EXPECT_TRUE(panel->isOnLaunchSearchSwitch->isOn());
  EXPECT_TRUE(panel->isOnUpgradeDeviceAlertSwitch->isOn());

  panel.reset();
  const int before = reads;
  platform::NotificationCenter::defaultCenter().post(zqnotice::kLaunchSearchAlertViewNoShow);
  EXPECT_EQ(reads, before);
}

}  // namespace zq_option_switches_panel_test
