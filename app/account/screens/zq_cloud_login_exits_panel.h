#pragma once
// Where the cloud login leads: the follow-up after a successful login as
// the opener asked (the Wi-Fi set-up's next step, a found device, the old
// device password, live view or back where the user came from), the back
// button, "try it now" into the app without an account, sign-up and
// password recovery with the entry typed, and the old device password's
// retrieval. What it reads is the opener's input the screen took and
// the screen's place in its navigation. An answer after the screen is
// gone finds the panel gone. Main thread only.

#include <QObject>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/cloud/zq_account_api.h"

class ZQBaseNavigationController;
class ZQWiFiAddDevModel;
namespace platform::ui {
class ViewController;
}

class ZQCloudLoginExitsPanel {
 public:
  // What the exits read of the login: the opener's follow-ups as the screen
  // took them, the entry as typed, and the login's services.
  class Host {
   public:
    virtual ~Host() = default;
    // The login screen itself: its navigation and the side menu it is in.
    virtual platform::ui::ViewController &screen() = 0;
    // The follow-ups the opener asked for.
    virtual bool fromWiFiCloud() = 0;
    virtual std::shared_ptr<ZQWiFiAddDevModel> wiFiSetUp() = 0;
    virtual bool findNewDeviceMode() = 0;
    virtual bool jumpToDaylight() = 0;
    virtual void bindToCloud() = 0;  // the device search's block, if any
    virtual bool jumpToBackPassword() = 0;
    virtual void backPasswordShown() = 0;  // that follow-up is done
    virtual bool jumpToResetDevicePassword() = 0;
    virtual bool nextRightNow() = 0;
    virtual bool signUpSucceeded() = 0;
    virtual QObject *nextScreen() = 0;
    // The scanned code's texts for the old device password, then forgotten.
    virtual std::string recoveryDate() = 0;
    virtual std::string recoveryData() = 0;
    virtual void forgetRecoveryTexts() = 0;
    // The entry as typed.
    virtual std::string accountText() = 0;
    virtual std::string phoneText() = 0;
    virtual std::string countryName() = 0;
    virtual std::string phoneCode() = 0;
    virtual void closeAccountList() = 0;
    virtual void hideAccountList() = 0;
    // The login's services: the Wi-Fi set-up's settings step (null while
    // the set-up has not installed one), the network check and the old
    // device password's retrieval (null: the device service's).
    virtual platform::ui::ViewController *makeWiFiSetting(
        std::shared_ptr<ZQWiFiAddDevModel> model) = 0;
    virtual bool hasNetwork() = 0;
    using FindDevicePwd =
        std::function<void(const std::string &date, const std::string &data,
                           zqaccount::Handler errorHandler, zqaccount::Handler success)>;
    virtual FindDevicePwd findDevicePwd() = 0;
  };

  // The buttons are built in `form`; the host's screen outlives the panel.
  ZQCloudLoginExitsPanel(std::unique_ptr<Host> host, QWidget *form);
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

  std::unique_ptr<Host> host_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
