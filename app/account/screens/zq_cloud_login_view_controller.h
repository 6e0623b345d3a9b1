#pragma once
// The cloud account's login: the China service (user name or mainland
// phone number), the international service's e-mail or user-name entry and
// its phone entry with a country; the remembered accounts in a drop-down
// list with their digests; five wrong passwords lock it for 30 s, also
// across launches. After the login the screen goes where its opener asked
// (its input's follow-ups), or back, into the app without an account,
// to sign-up or to password recovery.
//
// The screen holds what its openers hand over, its life cycle and the
// layout of its rows; each concern is a panel it owns: the service area
// and account kind (area), the account entry with the remembered accounts
// (accounts), the password in use (password), where the login leads
// (exits), the request with its replies and the lock-out.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/account/screens/zq_cloud_login_accounts_panel.h"
#include "app/account/screens/zq_cloud_login_area_panel.h"
#include "app/account/screens/zq_cloud_login_exits_panel.h"
#include "app/account/screens/zq_cloud_login_lockout_panel.h"
#include "app/account/screens/zq_cloud_login_password_panel.h"
#include "app/account/screens/zq_cloud_login_request_panel.h"
#include "app/account/zq_cloud_login_rules.h"
#include "app/cloud/zq_login_model.h"
#include "app/kit/screens/zq_screen_block.h"
#include "app/kit/screens/zq_base_home_view_controller.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_account.h"

class ZQWiFiAddDevModel;
struct ZQReFindDevicePwdBean;

class ZQCloudLoginViewController : public ZQBaseViewController,
                                   public ZQOpensWith<ZQCloudLoginInput>,
                                   public ZQOpensWith<ZQCloudLoginSectionInput> {
  Q_OBJECT
  friend class ZQCloudLoginHosts;

 public:
  // The Wi-Fi camera set-up's cloud path.
  static constexpr uint64_t kComeFromWiFiCloud =
      static_cast<uint64_t>(ZQCloudLoginOrigin::WiFiCloud);

  // What the screen reaches outside itself; tests replace them.
  struct Services {
    // A new ZQLoginModel's login by default.
    std::function<void(const std::string &account, const std::string &digest,
                       zqaccount::Handler errorHandler, ZQLoginModel::SuccessHandler success)>
        login;
    // Opens the country list with its inputs; `select` gets name, region
    // code, calling code and whether phone accounts are supported there.
    // By default the country list screen, presented.
    struct CountryInputs {
      bool isLoginType = true;
      bool isEmailType = false;
      std::string defaultCountryCode;
    };
    using CountrySelect = std::function<void(const std::string &name, const std::string &code,
                                             const std::string &phoneCode, bool supportsPhone)>;
    std::function<void(ZQCloudLoginViewController &, const CountryInputs &, CountrySelect)>
        presentCountryList;
    // The Wi-Fi settings step of the camera set-up for a set-up model; null
    // until the set-up installs it.
    std::function<platform::ui::ViewController *(std::shared_ptr<ZQWiFiAddDevModel>)>
        makeWiFiSetting;
    // The old device password's retrieval; the device service's by default.
    std::function<void(const std::string &date, const std::string &data,
                       zqaccount::Handler errorHandler, zqaccount::Handler success)>
        findDevicePwd;
    // Whether the phone has a network; QMTKNetworkUtil's by default.
    std::function<bool()> hasNetwork;
  };
  static Services &services();
  static void resetServices();

  explicit ZQCloudLoginViewController(QWidget *parent = nullptr);
  ~ZQCloudLoginViewController() override;

  // What the opener hands over: the follow-ups below; a plain password is
  // taken out of the input.
  void openWith(const ZQCloudLoginInput &input) override;
  // Opened as its section's root.
  void openWith(const ZQCloudLoginSectionInput &input) override;
  // What a login opened over this one is handed on of this one's
  // follow-ups: the device search's add, its daylight step and its block.
  ZQCloudLoginInput followUps() const;

  // Follow-ups.
  bool hasBackButton = false;
  bool isSignUpSucceed = false;
  bool isNextRightNow = false;
  QString nextAccount;
  QString nextPasswd;  // plain; hashed and forgotten on load
  bool isFindNewDeviceMode = false;
  bool isNeedJumpToDaylight = false;
  ZQScreenBlock bindToCloudBlock;
  qulonglong comeFromMode = 0;
  void *wifiAddInfo = nullptr;  // not read here
  std::shared_ptr<ZQWiFiAddDevModel> addDevModel;
  bool isNeedJumpToBackPWD = false;
  bool isNeedJumpToReSetDevicePwd = false;
  QString dataString;
  QString currentString;
  QObject *nextViewController = nullptr;

  // Elements.
  QLabel *titleLable = nullptr;
  QPushButton *backButton = nullptr;
  QLineEdit *accountTextField = nullptr;   // the accounts panel's
  QLineEdit *passwordTextField = nullptr;  // the password panel's
  QPushButton *loginButton = nullptr;
  QWidget *containerView = nullptr;

  // The service area, the account kind and the region.
  std::unique_ptr<ZQCloudLoginAreaPanel> area;
  // The account entry with the remembered accounts.
  std::unique_ptr<ZQCloudLoginAccountsPanel> accounts;
  // Where the login leads, and the links beside it.
  std::unique_ptr<ZQCloudLoginExitsPanel> exits;
  // The password row and the password in use.
  std::unique_ptr<ZQCloudLoginPasswordPanel> password;

  // State.
  ZQCloudLoginLayout layout() const { return layout_; }

  // Actions.
  void onLoginButtonClick();
  void onShowAccountButtonClick() { accounts->onShowAccountButtonClick(); }

  // The lock-out panel's reading and failure text, for the shots.
  void checkCanSendCheckCode() { lockout_.checkCanSendCheckCode(); }
  void showCloudLoginPasswdErrorview() { lockout_.showCloudLoginPasswdErrorview(); }

 protected:
  void initViews() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  void applyLayout(ZQCloudLoginLayout layout);
  void setSwipesEnabled(bool enabled);

  ZQCloudLoginLayout layout_ = ZQCloudLoginLayout::Area;
  ZQCloudLoginLockoutPanel lockout_;
  std::unique_ptr<ZQCloudLoginRequestPanel> request_;
};

Q_DECLARE_METATYPE(ZQCloudLoginViewController::Services::CountrySelect)

// The older login home screen: it keeps the intro pages it shows.
class ZQLoginViewController : public ZQBaseHomeViewController {
  Q_OBJECT

 public:
  explicit ZQLoginViewController(QWidget *parent = nullptr) : ZQBaseHomeViewController(parent) {}
  ~ZQLoginViewController() override = default;
  std::unique_ptr<QWidget> intro;
};
