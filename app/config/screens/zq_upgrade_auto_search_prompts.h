#pragma once
// The upgrade prompts the manager raises: the once-per-account upgrade
// alert (tag 1004), the floating upgrade button on the devices manager with
// its red dot, and the notice bar over the open upgrade screen. The rules
// are ZQUpgradePromptRules (app/config); the state the kit's alert queue and
// the web page screen share (hasEnter, the waiting new-device prompt, the
// current screen) stays in the kit's ZQUpgradeAutoSearchUtil.

#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "app/config/zq_upgrade_prompt_rules.h"
#include "app/config/zq_upgrade_prompts.h"

class ZQCustomAlertView;
class ZQUpgradeViewController;
namespace platform::ui {
class ViewController;
}

// Views are touched on the main thread only: the manager's calls that may
// come from its background passes hop there. The account marks are written
// by the restore on a background queue, hence their lock.
class ZQUpgradeAutoSearchPrompts : public ZQUpgradePrompts,
                                   public std::enable_shared_from_this<ZQUpgradeAutoSearchPrompts> {
 public:
  // What the prompts read of the account and the settings; the defaults
  // are the app's storage, tests replace them.
  struct Services {
    std::function<bool()> isLogin;
    std::function<std::string()> accountUid;
    std::function<bool()> readUpgradeDeviceAlertFlag;
    std::function<void(bool)> writeUpgradeDeviceAlertFlag;
    // Closes a system share sheet open on the screen (none on the desktop).
    std::function<void(platform::ui::ViewController *)> closeShareController;
  };

  static std::shared_ptr<ZQUpgradeAutoSearchPrompts> sharedInstance();
  explicit ZQUpgradeAutoSearchPrompts(Services services = {});
  ~ZQUpgradeAutoSearchPrompts() override;

  // ZQUpgradePrompts
  void newVersionRegistered() override;
  void showUpgradeDeviceSuspendView() override;
  void saveAccountWithSuspendShowed() override;
  std::string hasShowSuspend() override;

  void showUpgradeDeviceAlertView();
  void removeSuspendView();
  void showNewDeviceNoticeView();
  void closeNoticeView();
  void updateDeviceInfoList();
  void onAlertButtonClick();
  void onSuspendButtonClicked();
  void updateCurrentViewController();

  ZQCustomAlertView *alertView();
  QPushButton *upgradeSuspendBtn();
  QWidget *redPoint();
  QWidget *noticeView();
  bool hasNoticeView() const { return noticeView_ != nullptr; }

  QPointer<ZQUpgradeViewController> delegate;
  // The screen the prompts go on, as updateCurrentViewController found it.
  platform::ui::ViewController *currentViewController() const;

  static constexpr const char *kLogNoUid = "[ZQUpgradeAutoSearchUtil] find userInfo:%s uid is nill";

 private:
  bool isLogin() const;
  // False after handing `call` to the main queue when called elsewhere.
  bool onMainOrHop(void (ZQUpgradeAutoSearchPrompts::*call)());
  std::string uid() const;
  Services services_;
  mutable std::mutex rulesLock_;
  ZQUpgradePromptRules rules_;  // under rulesLock_
  QPointer<ZQCustomAlertView> alertView_;
  QPointer<QPushButton> suspendBtn_;
  QPointer<QWidget> redPoint_;
  QPointer<QWidget> noticeView_;
};
