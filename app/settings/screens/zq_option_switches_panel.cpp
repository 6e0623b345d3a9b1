#include "app/settings/screens/zq_option_switches_panel.h"

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_base_switch.h"
#include "app/kit/zq_launch_checks.h"
#include "app/settings/screens/zq_option_row.h"

ZQOptionSwitchesPanel::ZQOptionSwitchesPanel(std::unique_ptr<Host> host) : host_(std::move(host)) {
  ZQOptionRow *timeLimit = host_->addRow("播放时长限制");
  timeLimit->firstInGroup = true;
  isOnTimeLimitSwitch = timeLimit->addSwitch();
  connect(isOnTimeLimitSwitch, &QAbstractButton::clicked, this,
          [this] { onTimeLimitButtonClick(); });
  launchSearchView = host_->addRow("启动时搜索新设备");
  isOnLaunchSearchSwitch = launchSearchView->addSwitch();
  connect(isOnLaunchSearchSwitch, &QAbstractButton::clicked, this, [this] { onLaunchSearch(); });
  upgradeDeviceView = host_->addRow("设备升级提示");
  isOnUpgradeDeviceAlertSwitch = upgradeDeviceView->addSwitch();
  connect(isOnUpgradeDeviceAlertSwitch, &QAbstractButton::clicked, this,
          [this] { onUpgradeDeviceAlertButtonClick(); });
  ZQOptionRow *record = host_->addRow("录像时间同步设备时间");
  recordTimeSyn = record->addSwitch();
  connect(recordTimeSyn, &QAbstractButton::clicked, this, [this] { recordTimeSynDeviceTime(); });
  hardDecodeView = host_->addRow("硬件解码");
  hardDecodeSwitch = hardDecodeView->addSwitch();
  // Hardware decoding stays as it is stored: no phone offers the row.
  hardDecodeView->heightConstraint = 0;
  hardDecodeView->setVisible(false);
}

void ZQOptionSwitchesPanel::refresh() {
  ZQAppStorage &storage = host_->storage();
  isOnLaunchSearchSwitch->setOn(ZQLaunchSearchUtils::sharedInstance()->isOnLaunchSearch());
  isOnTimeLimitSwitch->setOn(storage.readTimeLimitFlag());
  recordTimeSyn->setOn(storage.readRecodTimeSynFlag());
  isOnUpgradeDeviceAlertSwitch->setOn(storage.readUpgradeDeviceAlertFlag());
  hardDecodeSwitch->setOn(storage.readiPhoneHardDecodeFlag());
}

void ZQOptionSwitchesPanel::observeLaunchSearch() {
  launchSearchObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kLaunchSearchAlertViewNoShow,
      [this](const platform::Notification &) { reloadLaunchSearchSwitch(); });
}

void ZQOptionSwitchesPanel::reloadLaunchSearchSwitch() {
  isOnLaunchSearchSwitch->setOn(ZQLaunchSearchUtils::sharedInstance()->isOnLaunchSearch());
  isOnUpgradeDeviceAlertSwitch->setOn(host_->storage().readUpgradeDeviceAlertFlag());
}

void ZQOptionSwitchesPanel::onTimeLimitButtonClick() {
  host_->storage().writeTimeLimitFlag(isOnTimeLimitSwitch->isOn());
}

void ZQOptionSwitchesPanel::onLaunchSearch() {
  const bool on = isOnLaunchSearchSwitch->isOn();
  ZQLaunchSearchUtils *search = ZQLaunchSearchUtils::sharedInstance();
  search->setIsOnLaunchSearch(on);
  search->setAlertKnownButtonSelected(!on);
}

void ZQOptionSwitchesPanel::onUpgradeDeviceAlertButtonClick() {
  host_->storage().writeUpgradeDeviceAlertFlag(isOnUpgradeDeviceAlertSwitch->isOn());
}

void ZQOptionSwitchesPanel::recordTimeSynDeviceTime() {
  host_->storage().writeRecodTimeSynFlag(recordTimeSyn->isOn());
}
