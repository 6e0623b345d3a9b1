#pragma once
// Where the cloud login leads: the follow-up after a successful login as
// the opener asked (the Wi-Fi set-up's next step, a found device, the old
// device password, live view or back where the user came from), the back
// button, "try it now" into the app without an account, sign-up and
// password recovery with the entry typed, and the old device password's
// retrieval. What it reads is the opener's input the screen took and
// the screen's place in its navigation. An answer after the screen is
// gone finds the panel gone. Main thread only.

#include <QPushButton>
#include <QWidget>
#include <memory>

class ZQBaseNavigationController;
class ZQCloudLoginViewController;

class ZQCloudLoginExitsPanel {
 public:
  // The screen the exits are for; it outlives the panel. The buttons are
  // built in `form`.
  ZQCloudLoginExitsPanel(ZQCloudLoginViewController &screen, QWidget *form);
  ~ZQCloudLoginExitsPanel();
  ZQCloudLoginExitsPanel(const ZQCloudLoginExitsPanel &) = delete;
  ZQCloudLoginExitsPanel &operator=(const ZQCloudLoginExitsPanel &) = delete;

  // After a successful login.
  void followUp();
  void onLeftBarButtonClick();
  void onFreeLoginButton();
  void onSignUpButtonClicked();
  void forgetPasswdTouch();
  void findDeviceOldPwd();
  // Above the first-launch welcome screen there is no way back, only in.
  bool aboveWelcomeScreen() const;

  QPushButton *freeLoginButton = nullptr;
  QPushButton *singUpBtn = nullptr;
  QPushButton *forgotPasswordBtn = nullptr;

 private:
  ZQBaseNavigationController *navigation() const;
  void showLiveSection();
  void updateViewcontroller();

  ZQCloudLoginViewController &s_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
