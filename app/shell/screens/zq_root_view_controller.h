#pragma once
// The top-level screen: a side-menu container whose menu is the app's main
// menu and whose content is the navigation stack of one section. At its
// awake step it sets up the theme, starts the auto-login of the stored
// account and picks the first section; on every return to the foreground
// it opens a waiting alarm push's section and puts the app lock over the
// content; a stored account that no longer logs in is logged out and the
// cloud login section follows (after the lock screen, when one is up).

#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "app/cloud/zq_login_model.h"
#include "app/shell/screens/zq_pwd_check_delegates.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/side_menu_container.h"

class ZQAppStorage;

class ZQRootViewController : public platform::ui::SideMenuContainer,
                             public ZQTextPWDCheckDelegate,
                             public ZQGeustruePWDCheckDelegate {
 public:
  // What the root reaches outside itself; tests replace them.
  struct Services {
    // The cloud login of a stored account (a new ZQLoginModel's by default).
    std::function<void(const std::string &user, const std::string &password,
                       zqaccount::Handler errorHandler, ZQLoginModel::SuccessHandler success)>
        login;
    // ZQLoginModel::logOutWithAccount by default.
    std::function<void()> logOut;
    // Where the logout runs; the global queue by default.
    std::function<void(std::function<void()>)> runInBackground;
    // The shared records for the maker's other app; ZQAppGroupSync's.
    std::function<void()> createSynConfigInfo;
  };
  static Services &services();
  static void resetServices();

  ZQRootViewController();
  ~ZQRootViewController() override;

  // The start decisions; the screen registry's factory runs it once the
  // root is made, before the launch handler runs.
  void awakeFromNib();

  bool isJumpToLogin() const { return isJumpToLogin_; }
  void setIsJumpToLogin(bool pending) { isJumpToLogin_ = pending; }

  // The life cycle's two moments, sent by the window.
  void enterForeground();
  void enterBackground();

  void checkPassword();
  void onTextPWDCheckResult(bool passed, platform::ui::ViewController *vc) override;
  void onGeustruePWDCheckResult(bool passed, platform::ui::ViewController *vc) override;

  void loginAccount();
  void cloudLoginFailToOut();
  void jumpToLoginRootVc();
  void shownoticeAlertWithError(const std::string &message);

  bool shouldAutorotate() const override;
  unsigned supportedInterfaceOrientations() const override;

  void createSynConfigInfo();

  // From the lock screen's push until its check passes: nothing but the
  // lock screen takes input (the menu is held shut, a section put in
  // meanwhile gets the lock again, and a screen presented or an alert
  // shown over the window meanwhile waits out of sight until it passes).
  bool isLocked() const { return locked_; }

  // The screen on top of the content's stack (the content itself when it is
  // no stack), or null.
  platform::ui::ViewController *topContentScreen() const;

 protected:
  void viewDidLoad() override;

 private:
  void onLockResult(bool passed, platform::ui::ViewController *vc);
  void showSection(const std::string &identifier);
  void setLocked(bool locked);
  void holdUnderLock(QWidget *shown);
  bool isJumpToLogin_ = false;
  bool locked_ = false;
  std::vector<QPointer<QWidget>> hiddenByLock_;
  QPointer<platform::ui::ViewController> lockScreen_;
  QPointer<QObject> lockGate_;
  QMetaObject::Connection lockWatch_;
  platform::ObserverToken sessionEnded_;
};
