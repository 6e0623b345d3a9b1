#pragma once
// The start-up screens' helpers the kit's prompts and base screens consult:
// the launch-time LAN search, the upgradable-device search, the cloud notice,
// the app-version check and the launch advertisement. Those screens come
// later; until then these hold the state they would report and the blocks
// they would run, so that tests (and the screens, once built) set and run
// them.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

class ZQLaunchSearchUtils {
 public:
  static ZQLaunchSearchUtils *sharedInstance();
  // True while the launch search's new-device screen is up: base screens
  // then dismiss nothing they presented.
  bool isFindNewDeviceVC() const { return isFindNewDeviceVC_; }
  void setIsFindNewDeviceVC(bool up) { isFindNewDeviceVC_ = up; }
  // True while its new-device prompt (tag 1005), or the screen opened from
  // it, is up.
  bool isAlertViewShowed() const { return isAlertViewShowed_; }
  void setIsAlertViewShowed(bool up) { isAlertViewShowed_ = up; }
  // Run, if set, once the new-device prompt has left the window.
  std::function<void()> closeAlertAndNewVCBlock;
  // The screen the search presents its new-device prompt on.
  QPointer<QWidget> currentViewController;

 private:
  bool isFindNewDeviceVC_ = false;
  bool isAlertViewShowed_ = false;
};

class ZQUpgradeAutoSearchUtil {
 public:
  static ZQUpgradeAutoSearchUtil *sharedInstance();
  // "true" while the upgrade flow is entered, "false" after it is left.
  std::string hasEnter = "false";
  // Run, if set, once the upgrade prompt's (tag 1004) button is handled.
  std::function<void()> closeAlertAndUpgradeVCBlock;
  // The screen the search presents its prompts on.
  QPointer<QWidget> currentViewController;
};

class ZQNoticeCheckUtil {
 public:
  static ZQNoticeCheckUtil *sharedInstance();
  bool noticeOccurring = false;  // the cloud notice is on screen
  // Prompts parked until the start-up prompts have closed.
  QPointer<QWidget> upgradeAlertView;
  QPointer<QWidget> findDeviceAlertView;
  // Run, if set, when the cloud notice closes (after its flags are cleared).
  std::function<void()> noticeAlertBlock;
};

class ZQVersionCheckUtil {
 public:
  static ZQVersionCheckUtil *sharedInstance();
  bool isShowing = false;  // the app-version alert is on screen
  // Run, if set, when a button of the app-version alert is tapped.
  std::function<void()> closeVersionCheckBlock;
  // Ends the app: the window goes away, then the process with status 0. The
  // app installs how; until then (and in tests that install none) it is
  // only logged.
  void exitApplication();
  static void setExitApplication(std::function<void()> exit);
};

// The launch advertisement: the view while it is on screen.
class ZQADView : public QWidget {
 public:
  using QWidget::QWidget;
  // The advertisement now on screen (the settings store's launchADView), or null.
  static ZQADView *launchADView();
  static void setLaunchADView(ZQADView *view);
  // Run, if set, when the advertisement is dismissed.
  std::function<void()> noticeAlertBlock;
  // The advertisement ends: runs the waiting block once.
  void finish();
};

// Clears every flag, slot and block above (tests); the installed exit stays.
void resetZQLaunchNeighbours();
