#pragma once
// The prompts the live screen raises at launch and the alerts it holds
// back: the cloud notice first, the version prompt once the notice has
// closed, the two device prompts of the launch LAN search (new devices
// found, no device at all) only while neither a notice nor another alert is
// up, and the screen's own alerts, held back while a cloud notice or the
// privacy page is up. Main thread only; the search's answers come later and
// reach the panel only while it is there.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "app/live/screens/zq_live_panel_commands.h"
#include "app/live/screens/zq_live_screen_panels.h"

class ZQNoticeAlertView;
class ZQCustomAlertView;

class ZQLiveLaunchPanel : public ZQLiveLaunchCommands {
 public:
  // The screen the prompts show over; it outlives the panel.
  explicit ZQLiveLaunchPanel(ZQLiveScreenPanels &screen);
  ZQLiveLaunchPanel(const ZQLiveLaunchPanel &) = delete;
  ZQLiveLaunchPanel &operator=(const ZQLiveLaunchPanel &) = delete;

  // The notices' handlers.
  void popUpJQCloudNotice() override;
  void popUpVersionUpgrade() override;
  void presentUpgradeView() override;
  void loadAlertViewForLaunch() override;
  void reloadRotationLaunchAlert() override;
  QWidget *pendingNotice() const override;
  void refreshDeviceAlertFrameWithIsPortrait(bool portrait) override;
  // The notice already under way when the screen loads.
  void showCloudNotice();
  // Asks once per run whether the search's prompt is wanted, then searches
  // the LAN; its end raises the device prompts.
  void startLaunchSearch();

  // The no-device prompt: whether it is due, and putting it up.
  bool checkDeviceAlertViewShow();
  void showDeviceAlertView();
  // Puts `alertView` over the screen, or holds it back while a notice shows.
  void showAlertView(QWidget *alertView);

  // Tests: the steps that run once per run of the app may run again.
  static void resetOncePerRunForTests();

  bool isVersionCheck = false;
  bool isNoticeCheck = false;
  QPointer<ZQNoticeAlertView> alert;  // it removes itself when closed
  ZQCustomAlertView *deviceAlertView = nullptr;

 private:
  ZQLiveScreenPanels &s_;
  // The search's answers and the queued prompt find a panel gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
