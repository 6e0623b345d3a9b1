/*
 * Builds the cloud login screen out of panels and carries it from its opening input to the step
 * that follows a login. The panels reach the screen and one another through small host adapters,
 * which read its fields at the moment of each call. An openWith call stores the input before the
 * view loads, initViews creates the panels and their widgets, and loadData fills them and may log
 * in at once. A login runs from the request panel through the replaceable services, and success
 * comes back to the request host, which copies the scan record into the screen before the exits
 * panel chooses where to go.
 */
#include "app/account/screens/zq_cloud_login_view_controller.h"

#include <atomic>

#include "app/account/screens/zq_cloud_login_looks.h"
#include "app/account/screens/zq_country_list_view_controller.h"
#include "app/account/zq_country_list.h"
#include "app/account/zq_scan_qrcode_record.h"
#include "app/cloud/zq_login_accounts.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/system/qmtk_network_util.h"
#include "app/kit/screens/zq_alert_keys.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/application.h"
#include "platform/ui/side_menu_container.h"

namespace {

constexpr int kRowWidth = ZQCloudLoginLooks::kRowWidth;
constexpr int kRowHeight = ZQCloudLoginLooks::kRowHeight;
constexpr int kButtonHeight = 34;
// Qt clips children to their parent, so the rows placed by applyLayout have to end within this
// height to be seen.
constexpr int kContainerHeight = 420;

QString qtr(const char *key) { return localizedText(key); }
std::string text(const QLineEdit *field) { return field->text().toStdString(); }
std::string text(const QLabel *label) { return label->text().toStdString(); }

// Fills in the network login and the country list. The exits host copes with an empty
// makeWiFiSetting or hasNetwork, so those may stay unset.
ZQCloudLoginViewController::Services defaultServices() {
  ZQCloudLoginViewController::Services s;
  s.login = [](const std::string &account, const std::string &digest, zqaccount::Handler err,
               ZQLoginModel::SuccessHandler ok) {
    // The success callback holds a reference to the model, which keeps the model alive after this
    // function returns and while the reply is pending.
    auto model = std::make_shared<ZQLoginModel>();
    model->loginWithAccount(account, digest, std::move(err),
                            [model, ok](const QMTKHttpResponse *reply) { ok(reply); });
  };
  s.presentCountryList = [](ZQCloudLoginViewController &login,
                            const ZQCloudLoginViewController::Services::CountryInputs &inputs,
                            ZQCloudLoginViewController::Services::CountrySelect select) {
    auto *list = new ZQCountryListViewController;
    list->isLoginType = inputs.isLoginType;
    list->isEmailType = inputs.isEmailType;
    // The view is loaded first, so the default code and the selection block are set on a list that
    // is already built.
    list->loadViewIfNeeded();
    list->setDefaultCountryCode(inputs.defaultCountryCode);
    // The login's own handler puts the list away.
    list->addDidSelectCountryBlock([select](const ZQCountryChoice &c) {
      if (select) select(c.countryName, c.countryCode, c.phoneCode, c.isSupportForeignPhone);
    });
    login.presentViewController(list, true);
  };
  return s;
}

}  // namespace

// What the panels reach of the screen.
class ZQCloudLoginHosts {
 public:
  // Created in the screen's constructor, before any widget or panel exists. The getters follow
  // pointers that initViews sets, so nothing may call them earlier.
  struct Request : ZQCloudLoginRequestPanel::Host {
    explicit Request(ZQCloudLoginViewController &s) : s(s) {}
    std::string accountText() override { return text(s.accountTextField); }
    std::string phoneNumber() override { return text(s.accounts->phoneTextField); }
    std::string phoneCode() override { return text(s.area->phoneCodeLabel); }
    // This may be the typed text or a remembered digest. passwordIsDigest tells which, so that a
    // digest is not hashed a second time.
    std::string passwordInUse() override { return s.password->usingPassword(); }
    bool passwordIsDigest() override { return s.password->isMD5(); }
    ZQAccountModel &accounts() override { return s.accounts->model(); }
    ZQCloudLoginLockoutPanel &lockout() override { return s.lockout_; }
    void sendLogin(const std::string &account, const std::string &digest,
                   zqaccount::Handler errorHandler, ZQLoginModel::SuccessHandler success) override {
      // The service is looked up at the time of sending, so one replaced after the screen opened
      // still takes effect.
      ZQCloudLoginViewController::services().login(account, digest, std::move(errorHandler),
                                                   std::move(success));
    }
    void loggedIn(const ZQScanQRCodeRecord &record) override {
      // The record overwrites whatever openWith put in these fields, even with false or empty
      // values. It has to be copied before followUp, because the exits panel reads the fields back
      // through its host.
      s.isNeedJumpToBackPWD = record.isNeedJumpToBackPWD;
      s.isNeedJumpToReSetDevicePwd = record.isNeedJumpToReSetDevicePwd;
      s.dataString = QString::fromStdString(record.dataString);
      s.currentString = QString::fromStdString(record.currentString);
      s.exits->followUp();
    }
    ZQCloudLoginViewController &s;
  };
  struct Password : ZQCloudLoginPasswordPanel::Host {
    explicit Password(ZQCloudLoginViewController &s) : s(s) {}
    std::string accountText() override { return text(s.accountTextField); }
    std::optional<std::vector<std::string>> rememberedRecord(const std::string &account) override {
      return s.accounts->model().readPasswordWithAccount(account);
    }
    void passwordTyped() override {
      // Typing a password brings the full list of saved accounts back; a failed read gives an
      // empty list.
      s.accounts->showArray =
          s.accounts->model().readAccounts().value_or(std::vector<std::string>{});
    }
    ZQCloudLoginViewController &s;
  };
  struct Exits : ZQCloudLoginExitsPanel::Host {
    explicit Exits(ZQCloudLoginViewController &s) : s(s) {}
    platform::ui::ViewController &screen() override { return s; }
    bool fromWiFiCloud() override {
      return s.comeFromMode == ZQCloudLoginViewController::kComeFromWiFiCloud;
    }
    std::shared_ptr<ZQWiFiAddDevModel> wiFiSetUp() override { return s.addDevModel; }
    bool findNewDeviceMode() override { return s.isFindNewDeviceMode; }
    bool jumpToDaylight() override { return s.isNeedJumpToDaylight; }
    void bindToCloud() override {
      if (s.bindToCloudBlock) s.bindToCloudBlock();
    }
    bool jumpToBackPassword() override { return s.isNeedJumpToBackPWD; }
    // The request is used up once the password is shown, so a later follow-up from the same screen
    // does not repeat it.
    void backPasswordShown() override { s.isNeedJumpToBackPWD = false; }
    bool jumpToResetDevicePassword() override { return s.isNeedJumpToReSetDevicePwd; }
    bool nextRightNow() override { return s.isNextRightNow; }
    bool signUpSucceeded() override { return s.isSignUpSucceed; }
    QObject *nextScreen() override { return s.nextViewController; }
    std::string recoveryDate() override { return s.currentString.toStdString(); }
    std::string recoveryData() override { return s.dataString.toStdString(); }
    // Clears the screen's own copies of the recovery texts; the scan record is separate and is
    // reset when the last login screen goes.
    void forgetRecoveryTexts() override {
      s.currentString.clear();
      s.dataString.clear();
    }
    std::string accountText() override { return text(s.accountTextField); }
    std::string phoneText() override { return text(s.accounts->phoneTextField); }
    std::string countryName() override { return text(s.area->countryNameLabel); }
    std::string phoneCode() override { return text(s.area->phoneCodeLabel); }
    void closeAccountList() override { s.accounts->closeAccountList(); }
    void hideAccountList() override { s.accounts->accountListTable->hide(); }
    platform::ui::ViewController *makeWiFiSetting(
        std::shared_ptr<ZQWiFiAddDevModel> model) override {
      const auto &make = ZQCloudLoginViewController::services().makeWiFiSetting;
      // Null when no factory is set, so the caller has to check the result.
      return make ? make(std::move(model)) : nullptr;
    }
    bool hasNetwork() override {
      const auto &check = ZQCloudLoginViewController::services().hasNetwork;
      // Without a replacement check, a network status of 0 counts as offline and any other value
      // as online.
      return check ? check() : QMTKNetworkUtil::currentNetworkStatus() != 0;
    }
    FindDevicePwd findDevicePwd() override {
      return ZQCloudLoginViewController::services().findDevicePwd;
    }
    ZQCloudLoginViewController &s;
  };
  struct Accounts : ZQCloudLoginAccountsPanel::Host {
    explicit Accounts(ZQCloudLoginViewController &s) : s(s) {}
    ZQCloudLoginLayout layout() override { return s.layout_; }
    ZQCloudLoginPasswordPanel &password() override { return *s.password; }
    std::string phoneCode() override { return text(s.area->phoneCodeLabel); }
    void showRegion(const std::string &countryName, const std::string &phoneCode) override {
      s.area->showRegion(countryName, phoneCode);
    }
    void resetRegion() override { s.area->getCurrentCountryArea(); }
    QWidget *alertParent() override { return &s; }
    ZQCloudLoginViewController &s;
  };
  // The area panel is built before the accounts panel, while `s.accounts` is still null, so it
  // must not call this host from its constructor.
  struct Area : ZQCloudLoginAreaPanel::Host {
    explicit Area(ZQCloudLoginViewController &s) : s(s) {}
    QLineEdit *accountField() override { return s.accounts->accountTextField; }
    QLineEdit *phoneField() override { return s.accounts->phoneTextField; }
    // With `deselect` the accounts panel closes the list its own way; without it just the table
    // widget is hidden and the panel is not told.
    void closeAccounts(bool deselect) override {
      if (deselect)
        s.accounts->hideList();
      else
        s.accounts->accountListTable->hide();
    }
    void emptyPasswordInUse() override { s.password->emptyPasswordInUse(); }
    void applyLayout(ZQCloudLoginLayout layout) override { s.applyLayout(layout); }
    void presentCountryList(bool isEmailType, const std::string &defaultCountryCode,
                            ZQCloudLoginAreaPanel::CountrySelect select) override {
      ZQCloudLoginViewController::Services::CountryInputs inputs;
      inputs.isLoginType = true;
      inputs.isEmailType = isEmailType;
      inputs.defaultCountryCode = defaultCountryCode;
      ZQCloudLoginViewController::Services &services = ZQCloudLoginViewController::services();
      // With no service set nothing is presented and `select` is never called.
      if (services.presentCountryList) services.presentCountryList(s, inputs, std::move(select));
    }
    void dismissCountryList() override {
      // The check makes a call harmless when no list is up.
      if (s.presentedViewController()) s.dismissViewControllerAnimated(true);
    }
    QWidget *alertParent() override { return &s; }
    ZQCloudLoginViewController &s;
  };
};

// Shared by every login screen and built on first use. The reference lets callers replace single
// entries, and resetServices assigns the defaults into the same object, so references to it stay
// valid.
ZQCloudLoginViewController::Services &ZQCloudLoginViewController::services() {
  static Services s = defaultServices();
  return s;
}

void ZQCloudLoginViewController::resetServices() { services() = defaultServices(); }

namespace {
// Login screens alive: the device-password flow that opened one ends with
// the last of them.
std::atomic<int> gLoginScreens{0};
}  // namespace

// The request panel is made here, while the other panels wait for initViews because they need the
// container widget. The count raised here is the one the destructor lowers.
ZQCloudLoginViewController::ZQCloudLoginViewController(QWidget *parent)
    : ZQBaseViewController(parent),
      request_(std::make_unique<ZQCloudLoginRequestPanel>(
          std::make_unique<ZQCloudLoginHosts::Request>(*this))) {
  setObjectName("ZQCloudLoginViewController");
  ++gLoginScreens;
}

ZQCloudLoginViewController::~ZQCloudLoginViewController() {
  // With two login screens alive, destroying one takes the count from 2 to 1 and keeps the record;
  // the next takes it to 0 and resets it.
  if (--gLoginScreens == 0) ZQScanQRCodeRecord::reset();
}

// Creates the widgets and panels the hosts, loadData and the layout rely on. The navigation bar
// comes first because the back button and the area panel use it, and the exits panel has to exist
// before the buttons and the tab chain refer to it.
void ZQCloudLoginViewController::initViews() {
  ZQBaseViewController::initViews();
  installNavigationBar(false);
  backButton = navigationBar()->backButton;
  navigationTitleLabel->setText(QString::fromStdString(platform::Application::displayName()));
  titleLable = new QLabel(qtr("登录"), this);
  titleLable->setObjectName("titleLable");
  titleLable->setAlignment(Qt::AlignCenter);
  titleLable->setStyleSheet(
      ZQKitStyle::sheet("color: $white; font-size: $headlineSize; font-weight: bold;"));

  containerView = new QWidget(this);
  containerView->setObjectName("containerView");

  area = std::make_unique<ZQCloudLoginAreaPanel>(std::make_unique<ZQCloudLoginHosts::Area>(*this),
                                                 navigationBar(), containerView);
  accounts = std::make_unique<ZQCloudLoginAccountsPanel>(
      std::make_unique<ZQCloudLoginHosts::Accounts>(*this), containerView);
  // A second pointer to the panel's field, not another field; the hosts read the account through
  // it. The password field below is shared in the same way.
  accountTextField = accounts->accountTextField;

  password = std::make_unique<ZQCloudLoginPasswordPanel>(
      std::make_unique<ZQCloudLoginHosts::Password>(*this), containerView);
  passwordTextField = password->passwordTextField;

  loginButton = new QPushButton(qtr("登录"), containerView);
  loginButton->setObjectName("loginButton");
  ZQAlertKeys::markSubmitButton(loginButton);  // Enter in the form logs in
  loginButton->setStyleSheet(ZQKitStyle::sheet(
      "QPushButton { background: $white; color: $loginBlue; border-radius: $loginRadius; "
      "font-size: $buttonSize; }"
      "QPushButton:pressed { background: $loginPressed; }"
      "QPushButton:disabled { background: $loginDisabled; }"));
  exits = std::make_unique<ZQCloudLoginExitsPanel>(
      std::make_unique<ZQCloudLoginHosts::Exits>(*this), containerView);

  connect(loginButton, &QPushButton::clicked, this, [this] { onLoginButtonClick(); });
  // Drops every handler connected to the button so far, so a click runs the exits panel's choice
  // and not an earlier handler as well.
  disconnect(backButton, nullptr, nullptr, nullptr);
  connect(backButton, &QPushButton::clicked, this, [this] { exits->onLeftBarButtonClick(); });

  // The two buttons exclude each other: above the welcome screen there is no way back, and the
  // try-now button takes its place.
  const bool welcome = exits->aboveWelcomeScreen();
  backButton->setVisible(!welcome);
  exits->freeLoginButton->setVisible(welcome);
  setStyleSheet(ZQKitStyle::sheet(
      "ZQCloudLoginViewController { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
      " stop:0 $loginBlue, stop:1 $loginBlueDeep); }"));
  setAttribute(Qt::WA_StyledBackground);
  // Tab goes down the form whichever panel built a row.
  QWidget *const chain[] = {area->emailButton,         area->phoneButton,
                            accountTextField,          accounts->showButton,
                            area->countryButton,       accounts->phoneTextField,
                            accounts->dropDownButton,  passwordTextField,
                            password->plainTextButton, loginButton,
                            exits->freeLoginButton,    exits->singUpBtn,
                            exits->forgotPasswordBtn,  accounts->accountListTable};
  // setTabOrder links two widgets at a time, so the chain is built from neighbouring pairs: first
  // and second, second and third, and so on. Qt passes over hidden widgets, which lets one chain
  // serve all layouts.
  for (size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);
}

// Has to run before the view loads, since loadData decides by isNextRightNow whether to log in at
// once. Without `atOnce` that flag and the account and password handed over keep their values,
// while the other fields are overwritten.
void ZQCloudLoginViewController::openWith(const ZQCloudLoginInput &input) {
  if (input.atOnce) {
    isNextRightNow = true;
    isSignUpSucceed = input.atOnce->signedUp;
    nextAccount = QString::fromStdString(input.atOnce->account);
    // The plain password stays in nextPasswd until forgetPlainPassword is called from loadData.
    nextPasswd = QString::fromStdString(input.atOnce->password.take());
  }
  isFindNewDeviceMode = input.findNewDevice;
  isNeedJumpToDaylight = input.jumpToDaylight;
  bindToCloudBlock = ZQScreenBlock{input.bindToCloud};
  comeFromMode = static_cast<qulonglong>(input.origin);
  addDevModel = input.addDevModel;
  // One choice becomes two flags, so at most one is true here. A successful login replaces both
  // with those of the scan record.
  isNeedJumpToBackPWD = input.devicePassword == ZQCloudLoginDevicePassword::Retrieve;
  isNeedJumpToReSetDevicePwd = input.devicePassword == ZQCloudLoginDevicePassword::Reset;
  dataString = QString::fromStdString(input.dataString);
  currentString = QString::fromStdString(input.currentString);
  nextViewController = input.nextViewController;
}

// Unwraps the login part of a section's input and passes it on, so both ways of opening end in the
// same assignments.
void ZQCloudLoginViewController::openWith(const ZQCloudLoginSectionInput &input) {
  ZQOpensWith<ZQCloudLoginInput>::handOver(input.login);
}

// Copies just the steps to take after a login. Account, password, origin and device-password
// choice keep their defaults, so a screen opened with the result does not log in at once by
// itself.
ZQCloudLoginInput ZQCloudLoginViewController::followUps() const {
  ZQCloudLoginInput input;
  input.findNewDevice = isFindNewDeviceMode;
  input.jumpToDaylight = isNeedJumpToDaylight;
  input.bindToCloud = bindToCloudBlock.block;
  return input;
}

void ZQCloudLoginViewController::loadData() {
  ZQBaseViewController::loadData();
  ZQScanQRCodeRecord::purgeSettings(ZQPublicUtil::storage());
  accounts->loadAccounts();
  area->updateArea();
  // An ordinary opening ends here and waits for the user. Even so nextPasswd goes through the
  // password panel, so both branches treat it alike.
  if (!isNextRightNow) {
    password->keepTypedAccounts();
    password->forgetPlainPassword(nextPasswd);
    return;
  }
  QMTKProgressHUD::showLoading();
  ZQAppStorage &storage = ZQPublicUtil::storage();
  if (zqCloudLoginMode(storage.readAppModel(), storage.readLoginType()) ==
      ZQCloudLoginMode::Phone) {
    std::shared_ptr<ZQUserInfoBean> user = ZQPublicUtil::storage().readUserInfo();
    // Without stored user data the fields stay as they are, and the login below is still attempted
    // with them.
    if (user) {
      // The number goes in without its code because the request takes the code from the label. In
      // phone mode nextAccount is not used.
      accounts->phoneTextField->setText(QString::fromStdString(user->phoneForeignNoCode));
      area->phoneCodeLabel->setText(QString::fromStdString(user->phoneCode));
      area->countryNameLabel->setText(
          QString::fromStdString(ZQCountryList::getCountryNameWithCountryCode(user->areaCode)));
    }
  } else {
    accountTextField->setText(nextAccount);
  }
  // The plain password handed over becomes its digest at once: nothing
  // plain stays with a screen that remains in the stack.
  password->forgetPlainPassword(nextPasswd);
  // Comes last because the request reads account, region and password back from the panels; sent
  // earlier, it would miss what was just filled in.
  request_->onLoginAccount();
}

void ZQCloudLoginViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  if (isSignUpSucceed) password->maskAfterSignUp();
  // Runs on every appearance, so a lock that began on another screen or before a restart is picked
  // up with the time it has left.
  lockout_.startCountdown();
  ZQAppStorage &storage = ZQPublicUtil::storage();
  storage.deleteLastSendSmsCodeTime();
  storage.saveIsOKWholePeocessFlag(true);
}

// Above the first-launch welcome screen there is nothing to swipe back to.
void ZQCloudLoginViewController::setSwipesEnabled(bool enabled) {
  if (platform::ui::NavigationController *nav = navigationController()) {
    platform::ui::InteractivePopGesture *gesture = nav->interactivePopGestureRecognizer();
    // A stack with a single screen has nothing to pop, so the gesture stays off there even when
    // swipes are enabled.
    gesture->setEnabled(enabled && nav->viewControllers().size() > 1);
    gesture->setDelegate(this);
  }
  // The screen may stand outside a side menu, in which case there is no container to change.
  if (platform::ui::SideMenuContainer *container = platform::ui::SideMenuContainer::of(this))
    container->setPanGestureEnabled(enabled);
}

void ZQCloudLoginViewController::viewDidAppear(bool animated) {
  ZQBaseViewController::viewDidAppear(animated);
  setSwipesEnabled(!exits->aboveWelcomeScreen());
}

void ZQCloudLoginViewController::viewWillDisappear(bool animated) {
  ZQBaseViewController::viewWillDisappear(animated);
  // The gestures belong to the navigation controller and the container, not to this screen, so
  // they have to be turned on again for whatever is shown next.
  setSwipesEnabled(true);
  // The panel is null if the view never loaded.
  if (password) password->forgetPlainPassword(nextPasswd);
}

void ZQCloudLoginViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!containerView) return;  // not loaded yet
  const int top = contentTop();
  // The button is 70 wide and starts 78 from the inset, which leaves a gap of 8. With a bar 390
  // wide and no inset it covers 312 to 382, and its 44 of height end at the bar's lower edge.
  area->areaButton->setGeometry(navigationBar()->width() - navigationBar()->rightInset() - 78,
                                navigationBar()->barHeight() - 44, 70, 44);
  titleLable->setGeometry(0, top + 24, width(), 40);
  containerView->setGeometry((width() - kRowWidth) / 2, top + 84, kRowWidth, kContainerHeight);
  applyLayout(layout_);
}

// Remembers the layout, so that a later resize places the same rows again, and then positions
// every row from the table for it.
void ZQCloudLoginViewController::applyLayout(ZQCloudLoginLayout layout) {
  layout_ = layout;
  const ZQCloudLoginRows rows = zqCloudLoginRows(layout);
  auto place = [](QWidget *w, int y, int height = kRowHeight) {
    // A negative position means the layout has no such row: the widget is hidden and keeps its old
    // geometry.
    w->setVisible(y >= 0);
    if (y >= 0) w->setGeometry(0, y, kRowWidth, height);
  };
  place(area->chooseTypeView, rows.tabs);
  place(accounts->accountView, rows.account);
  place(area->areaView, rows.country);
  place(accounts->phoneView, rows.phone);
  place(password->passwordView, rows.password);
  place(loginButton, rows.login, kButtonHeight);
  exits->freeLoginButton->setGeometry(0, rows.tryNow, kRowWidth, kButtonHeight);
  // Asked again on each layout, because the stack below the screen may differ from what it was
  // when the views were built.
  exits->freeLoginButton->setVisible(exits->aboveWelcomeScreen());
  exits->singUpBtn->setGeometry(0, rows.signUp, kRowWidth / 2, 30);
  exits->forgotPasswordBtn->setGeometry(kRowWidth / 2, rows.signUp, kRowWidth / 2, 30);
  area->emailLineView->setVisible(layout == ZQCloudLoginLayout::EmailTab);
  area->phoneLineView->setVisible(layout == ZQCloudLoginLayout::PhoneTab);
  // Left until the rows are placed, since the account list takes its position from them.
  accounts->updateTableViewFrame();
}

// ---- logging in

void ZQCloudLoginViewController::onLoginButtonClick() {
  // The open list is closed before the request starts. The login at once from loadData skips this
  // step and calls the request panel directly.
  accounts->closeAccountList();
  request_->onLoginAccount();
}
