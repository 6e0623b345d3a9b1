/*
 * Builds the account page as a column of row buttons, fills their labels from the stored user
 * record and turns each click into navigation. initViews has to create the rows before loadData
 * writes into them, and loadData also records whether the contact is an e-mail for the contact
 * row's click. Back and logout first ask atRoot whether the page is the bottom of its stack, and
 * then either switch the side menu's section or change the stack. The storage's currentIdentifier
 * and lastIdentifier carry the section to show and the one to return to. Logout works in the
 * background and comes back through the main queue, while the result of an account cancellation
 * arrives as a notification.
 */
#include "app/account/screens/zq_cloud_account_view_controller.h"

#include <QHBoxLayout>
#include <QPointer>

#include "app/account/screens/zq_modify_cloud_password_view_controller.h"
#include "app/account/screens/zq_modify_contact_view_controllers.h"
#include "app/account/screens/zq_modify_user_name_view_controller.h"
#include "app/account/zq_account_page_rules.h"
#include "app/account/zq_country_list.h"
#include "app/cloud/zq_login_accounts.h"
#include "app/cloud/zq_login_model.h"
#include "app/cloud/zq_login_services.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_account.h"
#include "app/kit/zq_screen_inputs_devices.h"
#include "app/kit/zq_screen_inputs_share.h"
#include "app/shell/screens/zq_h5_opener.h"
#include "app/shell/screens/zq_h5_view_controller.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/side_menu_container.h"

using zqaccountpage::storage;
using zqaccountpage::text;

namespace {

// A section's stack becomes the side menu's content, its class remembered.
void showSection(platform::ui::ViewController *from, platform::ui::ViewController *section) {
  platform::ui::SideMenuContainer *container = platform::ui::SideMenuContainer::of(from);
  // A null section leaves both the shown content and the remembered class name as they were.
  if (!section) return;
  storage().currentNavigationClass = section->metaObject()->className();
  // Without a side menu nobody takes the section over, so it is released here.
  if (!container) {
    APP_LOG_INFO("no side menu for %@", section->metaObject()->className());
    section->deleteLater();
    return;
  }
  // The content is exchanged first and the menu closed afterwards, so the closing menu uncovers
  // the new section.
  container->setContentViewController(section);
  container->hideMenuViewController();
}

}  // namespace

ZQCloudAccountViewController::ZQCloudAccountViewController(QWidget *parent)
    : ZQAccountColumnScreen<ZQBaseHomeViewController>(parent) {}

// One observer's callback holds a bare `this`, so the tokens are dropped first, while the page is
// still whole.
ZQCloudAccountViewController::~ZQCloudAccountViewController() { pageObservers_.clear(); }

std::string ZQCloudAccountViewController::countryByCode(const std::string &code) {
  return ZQCountryList::getCountryNameWithCountryCode(code);
}

// Makes one clickable row and appends it to the column, so the order of the calls is the order on
// screen. The labels come back through the out-pointers: a null `value` gives a row with a title
// only, and a null `title` means the caller doesn't need the title label.
QPushButton *ZQCloudAccountViewController::addRow(const char *objectName, const char *titleKey,
                                                  QLabel **value, QLabel **title) {
  auto *row = new QPushButton(content);
  row->setObjectName(objectName);
  row->setFlat(true);
  row->setMinimumHeight(48);
  row->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { border: none; border-bottom: 1px solid $divider;"
                        " text-align: left; } QPushButton:pressed { background: $background; }"));
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *titleLabel = new QLabel(text(titleKey), row);
  zqSetRole(titleLabel, "body");
  // Mouse events pass through the label, so a press on the text lands on the row button beneath
  // it.
  titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  layout->addWidget(titleLabel);
  // The stretch takes up the free width, which keeps the title at the left edge and the value at
  // the right.
  layout->addStretch(1);
  if (value) {
    *value = new QLabel(row);
    (*value)->setStyleSheet(ZQKitStyle::sheet("font-size: $detailSize; color: $mutedText;"));
    (*value)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    (*value)->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(*value);
  }
  if (title) *title = titleLabel;
  column->addWidget(row);
  return row;
}

void ZQCloudAccountViewController::initViews() {
  ZQBaseHomeViewController::initViews();
  installColumn("账号信息");
  column->setSpacing(0);
  // The base class's back action is removed first; otherwise one click would run it as well as
  // onLeftBarButtonClick.
  disconnect(navigationBar()->backButton, nullptr, this, nullptr);
  connect(navigationBar()->backButton, &QPushButton::clicked, this,
          [this] { onLeftBarButtonClick(); });
  userNameRow = addRow("userNameRow", "用户名", &usernameLabel);
  usernameLabel->setObjectName("usernameLabel");
  contactRow = addRow("contactRow", "手机号码", &mobileLabel, &mobileTitleLabel);
  mobileLabel->setObjectName("mobileLabel");
  mobileTitleLabel->setObjectName("mobileTitleLabel");
  serverRow = addRow("serverRow", "服务器地址", &serverAdressLabel);
  serverAdressLabel->setObjectName("serverAdressLabel");
  // The server and area rows only show a value: they are disabled and get no click handler below.
  serverRow->setEnabled(false);
  userAreaRow = addRow("userAreaRow", "用户区域", &userAreaLabel);
  userAreaLabel->setObjectName("userAreaLabel");
  userAreaRow->setEnabled(false);
  passwordRow = addRow("passwordRow", "修改密码", nullptr);
  qrCodeRow = addRow("qrCodeRow", "我的分享二维码", nullptr);
  devicesRow = addRow("devicesRow", "我的设备", nullptr);
  cancellationRow = addRow("cancellationRow", "注销账号", nullptr);
  changeAccountButton = new QPushButton(text("退出登录"), content);
  changeAccountButton->setObjectName("changeAccountButton");
  zqaccountpage::styleSendButton(changeAccountButton);
  // Nothing on this page has to be typed before logging out, so the button is enabled explicitly
  // after the shared send style is applied.
  changeAccountButton->setEnabled(true);
  column->addSpacing(40);
  column->addWidget(changeAccountButton);

  connect(userNameRow, &QPushButton::clicked, this, [this] { onModifyUserNameButtonClick(); });
  connect(contactRow, &QPushButton::clicked, this,
          [this] { onModifyPhonenumberOrEmailButtonClick(); });
  connect(passwordRow, &QPushButton::clicked, this, [this] { onModifyPasswordButtonClick(); });
  connect(qrCodeRow, &QPushButton::clicked, this, [this] { onMyQRCodeRecordButtonClick(); });
  connect(devicesRow, &QPushButton::clicked, this, [this] { onMyDeviceButtonClick(); });
  connect(cancellationRow, &QPushButton::clicked, this, [this] { onAccountCancelButtonClicked(); });
  connect(changeAccountButton, &QPushButton::clicked, this, [this] { onLogoutButtonClick(); });
}

// Reads the stored record, the app model and the distributed flag, lets zqAccountPageRows decide
// what to show, and copies the outcome into the labels.
void ZQCloudAccountViewController::loadData() {
  ZQBaseHomeViewController::loadData();
  ZQAppStorage &store = storage();
  auto user = store.readUserInfo();
  // With no stored user an empty record stands in, so the page still fills its rows, with a blank
  // user name.
  const ZQUserInfoBean record = user ? *user : ZQUserInfoBean();
  // The lambda wraps the table's answer in an optional that is always filled: a code without a
  // country gives an empty string here, not nullopt.
  const ZQAccountPageRows rows = zqAccountPageRows(
      record, store.readAppModel(), store.readDistributedFlag(),
      [](const std::string &code) -> std::optional<std::string> { return countryByCode(code); });
  usernameLabel->setText(QString::fromStdString(record.username));
  mobileTitleLabel->setText(text(rows.mobileTitle.c_str()));
  mobileLabel->setText(QString::fromStdString(rows.mobileText));
  // Kept for onModifyPhonenumberOrEmailButtonClick, which opens the contact change for the kind
  // shown on the row.
  isEmailType = rows.isEmailType;
  serverRow->setVisible(rows.showServerRows);
  userAreaRow->setVisible(rows.showServerRows);
  if (rows.showServerRows) {
    serverAdressLabel->setText(QString::fromStdString(rows.serverAddress));
    // An empty area falls back to the fixed text, so a visible area row is never blank.
    userAreaLabel->setText(rows.userArea.empty() ? text("中心地区")
                                                 : QString::fromStdString(rows.userArea));
  }
}

// The tokens are kept in pageObservers_, which ties both subscriptions to the life of the page.
// The second one passes the number from the notification straight to
// handleAccountCancellationResult.
void ZQCloudAccountViewController::initListener() {
  ZQBaseHomeViewController::initListener();
  auto &center = platform::NotificationCenter::defaultCenter();
  // The cancellation screen's readiness is followed by the opener; the
  // page hears the outcome.
  pageObservers_.push_back(
      center.addObserver(zqnotice::kH5FinishLoad, [](const platform::Notification &n) {
        APP_LOG_INFO("H5 page ready: %s", n.userInfo.value("identify").asString().c_str());
      }));
  pageObservers_.push_back(center.addObserver(
      zqnotice::kAccountCancellationResultNotification, [this](const platform::Notification &n) {
        handleAccountCancellationResult(n.userInfo.value("accountCancellationResult").asInt());
      }));
}

void ZQCloudAccountViewController::viewWillAppear(bool animated) {
  ZQBaseHomeViewController::viewWillAppear(animated);
  // Code screens opened from here start without a wait.
  storage().deleteLastSendSmsCodeTime();
  // Set again at each appearance, so it also holds after coming back from a screen pushed from
  // here.
  storage().saveIsOKWholePeocessFlag(true);
}

// Called by the rename screen through its delegate. Only the label changes here; the stored record
// isn't written.
void ZQCloudAccountViewController::updateUsername(const QString &name) {
  usernameLabel->setText(name);
}

// True for a stack of one and also when there is no navigation controller. A false result
// therefore guarantees a controller with at least two screens, which onLeftBarButtonClick relies
// on when it pops without a null check.
bool ZQCloudAccountViewController::atRoot() const {
  platform::ui::NavigationController *nav = navigationController();
  return !nav || nav->viewControllers().size() < 2;
}

void ZQCloudAccountViewController::onLeftBarButtonClick() {
  if (!atRoot()) {
    navigationController()->popViewControllerAnimated(true);
    return;
  }
  ZQAppStorage &store = storage();
  // The previous section becomes the current one before it is opened. With lastIdentifier
  // "RecordingsNavigationController", that name is stored as current and its section replaces this
  // page; with none set, the page stays.
  store.currentIdentifier = store.lastIdentifier;
  if (!store.currentIdentifier) return;
  // A routing opening: the saved section may be any section of the menu.
  showSection(this,
              ZQStoryboard::ZQInstantiateViewControllerWithidentifier(*store.currentIdentifier));
}

// Runs the logout off the main thread behind a loading indicator and returns to the main queue for
// everything that touches screens.
void ZQCloudAccountViewController::onLogoutButtonClick() {
  APP_LOG_INFO("logout");
  QMTKProgressHUD::showLoading();
  QPointer<ZQCloudAccountViewController> self(this);
  zqCloudAccountServices().background([self] {
    ZQLoginModel::logOutWithAccount();
    platform::mainQueue()->async([self] {
      QMTKProgressHUD::dismiss();
      // The indicator is already gone by this point, so a page closed during the logout leaves
      // nothing on screen; only the navigation is skipped.
      if (!self) return;
      auto *nav = dynamic_cast<ZQBaseNavigationController *>(self->navigationController());
      if (!nav) return;
      // At the root the whole section is replaced, and the method returns before the notification
      // at its end is posted.
      if (self->atRoot()) {
        nav->jumpToNextViewController(ZQOpen(ZQCloudLoginSectionInput{}));
        return;
      }
      QList<platform::ui::ViewController *> screens = nav->viewControllers();
      // The position is looked up now, since the stack may have changed during the logout. For
      // [other, account] it is 1 and the result is [other, login]; if the page is no longer in the
      // stack it is -1 and the login screen goes on top.
      const qsizetype at = screens.indexOf(self.data());
      if (platform::ui::ViewController *login = ZQOpen(ZQCloudLoginInput{})) {
        if (at >= 0)
          screens[at] = login;
        else
          screens.append(login);
        // The page is no longer in the new list and may be destroyed by this call, so nothing
        // after it uses self.
        nav->setViewControllers(screens, true);
      }
      platform::NotificationCenter::defaultCenter().post(zqnotice::kEventClearNowCellListCallBack);
    });
  });
}

void ZQCloudAccountViewController::onMyDeviceButtonClick() {
  APP_LOG_INFO("my devices");
  storage().currentIdentifier = "DevicesManagerNavigationController";
  auto *section =
      dynamic_cast<platform::ui::NavigationController *>(ZQOpen(ZQDevicesManagerSectionInput{}));
  // Covers both a failed cast, where the delete does nothing, and a section without any screen,
  // which would show an empty area.
  if (!section || section->viewControllers().isEmpty()) {
    delete section;
    return;
  }
  // The jump takes the section over; without a suitable controller it is deleted here.
  if (auto *nav = dynamic_cast<ZQBaseNavigationController *>(navigationController()))
    nav->jumpToNextViewController(section);
  else
    delete section;
}

void ZQCloudAccountViewController::onMyQRCodeRecordButtonClick() {
  if (auto *screen = ZQOpen(ZQDeviceQRCodeRecordInput{}))
    navigationController()->pushViewController(screen, true);
}

void ZQCloudAccountViewController::onModifyUserNameButtonClick() {
  APP_LOG_INFO("modify user name");
  // The cast is needed because the delegate exists only on the concrete screen type. It is set
  // before the push, so a rename can report back from the start.
  auto *screen = dynamic_cast<ZQModifyUserNameViewController *>(ZQOpen(ZQModifyUserNameInput{}));
  if (!screen) return;
  screen->delegate = this;
  navigationController()->pushViewController(screen, true);
}

void ZQCloudAccountViewController::onModifyPhonenumberOrEmailButtonClick() {
  // The contact change starts at its Current step, for the kind that loadData last found.
  auto *screen =
      ZQOpen(ZQContactStepInput{ZQContactStep::Current,
                                isEmailType ? ZQAccountContact::Email : ZQAccountContact::Phone,
                                {},
                                {}});
  if (!screen) return;
  navigationController()->pushViewController(screen, true);
}

void ZQCloudAccountViewController::onModifyPasswordButtonClick() {
  navigationController()->pushViewController(new ZQModifyCloudPasswordStepOneViewController, true);
}

void ZQCloudAccountViewController::onAccountCancelButtonClicked() {
  // The opener receives a function that makes the screen, not a finished one, so it decides when
  // the screen is created.
  zqh5::openH5Screen(
      navigationController(), [] { return ZQH5ViewController::initForAccountCancellation(); },
      zqh5::kAccountCancellationPage);
}

// Three outcomes: 0 logs out, forgets the account and shows the login section; -1 drops the
// screens above the root and goes to the devices manager, still logged in; any other value, such
// as 5, is only logged and the page stays.
void ZQCloudAccountViewController::handleAccountCancellationResult(int64_t result) {
  platform::ui::NavigationController *nav = navigationController();
  if (result == 0) {
    ZQLoginModel::logOutWithAccount();
    ZQAccountModel::deleteLatestLoginAccount(zqCloudAccountServices().documentsFolder);
    // The logout keeps the record with its user name for the next login, so the record has to be
    // removed separately here.
    storage().clearUserInfo();
    platform::NotificationCenter::defaultCenter().post(zqnotice::kEventClearNowCellListCallBack);
    auto *base = dynamic_cast<ZQBaseNavigationController *>(nav);
    if (!base) return;
    base->jumpToNextViewController(ZQOpen(ZQCloudLoginSectionInput{}));
    // The old stack goes with the content it was; what is left of it must
    // not show the cancellation screen or this page again.
    QList<platform::ui::ViewController *> screens = base->viewControllers();
    // Searches from the top and stops at the first hit, so only the uppermost HTML5 screen is
    // taken out. [other, account, HTML5] becomes [other, account] here and [other] after the
    // removal of this page below.
    for (qsizetype i = screens.size() - 1; i >= 0; --i) {
      if (dynamic_cast<ZQH5ViewController *>(screens[i])) {
        screens.removeAt(i);
        break;
      }
    }
    screens.removeAll(this);
    base->setViewControllers(screens, false);  // this page is gone from here on
    return;
  }
  if (result == -1) {
    // Popped without animation, as the whole stack is replaced as content right after.
    if (nav) nav->popToRootViewControllerAnimated(false);
    ZQAppStorage &store = storage();
    // The current section must be copied before the next line overwrites it; this is what lets the
    // back action of the root page find the way back.
    store.lastIdentifier = store.currentIdentifier;
    store.currentIdentifier = "DevicesManagerNavigationController";
    showSection(this, ZQOpen(ZQDevicesManagerSectionInput{}));
    return;
  }
  APP_LOG_INFO("account cancellation result %lld", static_cast<long long>(result));
}
