#include "app/account/screens/zq_cloud_login_exits_panel.h"

#include "app/account/screens/zq_cloud_login_looks.h"
#include "app/account/zq_cloud_login_rules.h"
#include "app/account/zq_country_list.h"
#include "app/account/zq_scan_qrcode_record.h"
#include "app/cloud/zq_cloud_records.h"
#include "app/cloud/zq_cloud_service_api.h"
#include "app/codes/zq_code_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_account.h"
#include "app/kit/zq_screen_inputs_config.h"
#include "app/kit/zq_screen_inputs_devices.h"
#include "app/kit/zq_screen_inputs_live.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_launch_checks.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/side_menu_container.h"

namespace {

constexpr const char *kLiveSection = "LiveNavigationController";
// The first-launch welcome screen, known by its identifier.
constexpr const char *kWelcomeScreen = "ZQWelcomViewController";
std::string exitText(const char *key) { return platform::Localizer::localizedString(key); }

bool isScreen(const platform::ui::ViewController *screen, const char *identifier) {
  return screen && screen->identifier() == QLatin1String(identifier);
}

ZQCloudLoginMode exitsMode() {
  ZQAppStorage &storage = ZQPublicUtil::storage();
  return zqCloudLoginMode(storage.readAppModel(), storage.readLoginType());
}

}  // namespace

ZQCloudLoginExitsPanel::ZQCloudLoginExitsPanel(std::unique_ptr<Host> host, QWidget *form)
    : host_(std::move(host)) {
  freeLoginButton = new QPushButton(localizedText("立即体验"), form);
  freeLoginButton->setObjectName("freeLoginButton");
  freeLoginButton->setStyleSheet(ZQKitStyle::sheet(
      "QPushButton { background: $loginBlue; color: $white; border: 1px solid $white;"
      " border-radius: $loginRadius; font-size: $buttonSize; }"
      "QPushButton:pressed { background: $loginPressed; color: $loginBlue; }"));
  singUpBtn = ZQCloudLoginLooks::flatButton(form, localizedText("注册"), "singUpBtn");
  forgotPasswordBtn =
      ZQCloudLoginLooks::flatButton(form, localizedText("忘记密码"), "forgotPasswordBtn");
  for (QPushButton *link : {singUpBtn, forgotPasswordBtn})
    link->setStyleSheet(ZQKitStyle::sheet(
        "QPushButton, QPushButton:checked { background: transparent; border: none; color: $white; "
        "font-size: $detailSize; }"));
  QObject::connect(freeLoginButton, &QPushButton::clicked, freeLoginButton,
                   [this] { onFreeLoginButton(); });
  QObject::connect(singUpBtn, &QPushButton::clicked, singUpBtn,
                   [this] { onSignUpButtonClicked(); });
  QObject::connect(forgotPasswordBtn, &QPushButton::clicked, forgotPasswordBtn,
                   [this] { forgetPasswdTouch(); });
}

ZQCloudLoginExitsPanel::~ZQCloudLoginExitsPanel() { *alive_ = false; }

ZQBaseNavigationController *ZQCloudLoginExitsPanel::navigation() const {
  return dynamic_cast<ZQBaseNavigationController *>(host_->screen().navigationController());
}

bool ZQCloudLoginExitsPanel::aboveWelcomeScreen() const {
  if (platform::ui::NavigationController *nav = host_->screen().navigationController())
    for (platform::ui::ViewController *screen : nav->viewControllers())
      if (isScreen(screen, kWelcomeScreen)) return true;
  return false;
}

void ZQCloudLoginExitsPanel::showLiveSection() {
  ZQPublicUtil::storage().currentIdentifier = kLiveSection;
  platform::ui::SideMenuContainer *container =
      platform::ui::SideMenuContainer::of(&host_->screen());
  platform::ui::ViewController *live = ZQOpen(ZQLiveSectionInput{});
  if (!container) {
    delete live;
    return;
  }
  container->hideMenuViewController();
  if (live) container->setContentViewController(live);  // destroys this screen's stack
}

void ZQCloudLoginExitsPanel::updateViewcontroller() {
  ZQAppStorage &storage = ZQPublicUtil::storage();
  storage.currentIdentifier = storage.lastIdentifier;
  const std::string identifier = storage.currentIdentifier.value_or(kLiveSection);
  // A routing opening: the saved section may be any section of the menu.
  platform::ui::ViewController *screen =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier(identifier);
  if (!screen) return;
  storage.currentNavigationClass = screen->metaObject()->className();
  platform::ui::SideMenuContainer *container =
      platform::ui::SideMenuContainer::of(&host_->screen());
  if (!container) {
    delete screen;
    return;
  }
  container->hideMenuViewController();
  container->setContentViewController(screen);
}

void ZQCloudLoginExitsPanel::followUp() {
  ZQBaseNavigationController *nav = navigation();
  if (host_->fromWiFiCloud()) {
    ZQScanQRCodeRecord::reset();
    platform::ui::ViewController *wifi = host_->makeWiFiSetting(host_->wiFiSetUp());
    if (wifi && nav) nav->pushViewController(wifi, true);
    return;
  }
  if (host_->findNewDeviceMode()) {
    if (host_->jumpToDaylight()) {
      platform::ui::ViewController *daylight =
          ZQOpen(ZQDaylightSavingInput{ZQDaylightSavingOrigin::CloudAdd});
      if (daylight && nav) nav->pushViewController(daylight, true);
    } else {
      if (nav) nav->popToRootViewControllerAnimated(true);
      platform::Value::Dict inner{{"isLocalDevice", platform::Value(false)}};
      auto object = std::make_shared<platform::Value::Dict>(
          platform::Value::Dict{{"sender.userInfo", platform::Value(inner)}});
      platform::NotificationCenter::defaultCenter().post("ADDDEVICE", object);
    }
    host_->bindToCloud();
    return;
  }
  if (host_->jumpToBackPassword()) {
    findDeviceOldPwd();
    return;
  }
  if (host_->jumpToResetDevicePassword()) {
    if (nav) nav->deleteLastAddNextController(ZQOpen(ZQOtherReSetDevicePwdInput{}));
    return;
  }
  if (host_->nextRightNow()) {
    if (host_->signUpSucceeded()) ZQPublicUtil::storage().saveIsOKWholePeocessFlag(true);
    showLiveSection();
    return;
  }
  const QList<platform::ui::ViewController *> stack =
      nav ? nav->viewControllers() : QList<platform::ui::ViewController *>{};
  if (stack.size() < 2) {
    updateViewcontroller();
    return;
  }
  for (int i = 0; i < stack.size(); ++i) {
    if (i >= 1 && isScreen(stack[i], "ZQAddDeviceTypeChooseViewController")) {
      nav->popToViewController(stack[i - 1], true);
      return;
    }
    if (isScreen(stack[i], kWelcomeScreen)) {
      updateViewcontroller();
      return;
    }
  }
}

void ZQCloudLoginExitsPanel::onLeftBarButtonClick() {
  APP_LOG_INFO("onLeftBarButtonClick");
  host_->closeAccountList();
  // Leaving ends the device-password flow that may have opened the login.
  ZQScanQRCodeRecord::reset();
  ZQBaseNavigationController *nav = navigation();
  if (host_->fromWiFiCloud()) {
    if (nav) nav->popViewControllerAnimated(true);
    return;
  }
  if (host_->jumpToBackPassword() || host_->jumpToResetDevicePassword()) {
    if (nav) nav->popToRootViewControllerAnimated(true);
    return;
  }
  const QList<platform::ui::ViewController *> stack =
      nav ? nav->viewControllers() : QList<platform::ui::ViewController *>{};
  if (stack.size() < 2) {
    updateViewcontroller();
    return;
  }
  for (platform::ui::ViewController *screen : stack) {
    if (host_->findNewDeviceMode() || isScreen(screen, "ZQAddDeviceTypeChooseViewController") ||
        isScreen(screen, "ZQFindNewDeviceViewController")) {
      nav->popToViewController(screen, true);
      return;
    }
  }
}

void ZQCloudLoginExitsPanel::onFreeLoginButton() {
  APP_LOG_INFO("onFreeLoginButton");
  host_->closeAccountList();
  ZQScanQRCodeRecord::reset();
  ZQLaunchSearchUtils::sharedInstance()->setIsAlertViewShowed(false);
  showLiveSection();
}

void ZQCloudLoginExitsPanel::onSignUpButtonClicked() {
  host_->hideAccountList();
  ZQSignUpStepOneInput input;
  input.nextViewController = host_->nextScreen();
  const ZQCloudLoginMode m = exitsMode();
  input.contact = m == ZQCloudLoginMode::Email ? ZQAccountContact::Email : ZQAccountContact::Phone;
  if (m == ZQCloudLoginMode::Phone) {
    input.countryCode = ZQCountryList::getCountryCodeWithCountryName(host_->countryName());
    input.phoneCode = host_->phoneCode();
  }
  platform::ui::ViewController *step = ZQOpen(input);
  if (!step) return;
  if (ZQBaseNavigationController *nav = navigation())
    nav->jumpToNextViewController(step);
  else
    delete step;
}

void ZQCloudLoginExitsPanel::forgetPasswdTouch() {
  host_->closeAccountList();
  ZQForgotPasswordStepOneInput input;
  switch (exitsMode()) {
    case ZQCloudLoginMode::China:
      input.phoneText = host_->accountText();
      input.phoneCode = "+86";
      break;
    case ZQCloudLoginMode::Email:
      input.emailText = host_->accountText();
      input.contact = ZQAccountContact::Email;
      break;
    case ZQCloudLoginMode::Phone:
      input.phoneText = host_->phoneText();
      input.phoneCode = host_->phoneCode();
      input.countryName = host_->countryName();
      input.contact = ZQAccountContact::Phone;
      break;
  }
  platform::ui::ViewController *step = ZQOpen(input);
  if (!step) return;
  if (ZQBaseNavigationController *nav = navigation())
    nav->jumpToNextViewController(step);
  else
    delete step;
}

void ZQCloudLoginExitsPanel::findDeviceOldPwd() {
  const bool online = host_->hasNetwork();
  if (!online) {
    QMTKProgressHUD::dismiss();
    QMTKToast::showWithText(exitText("网络不可用，请检查网络设置"));
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  auto done = [alive] { return alive.lock() && *alive.lock(); };
  auto onError = [this, done](const QMTKHttpResponse &r) {
    if (!done()) return;
    QMTKProgressHUD::dismiss();
    QMTKToast::showWithText(r.apiErrorCode != 0
                                ? app::ZQCodeManager::httpApiErrorByCode(r.apiErrorCode)
                                : exitText("未知错误"));
    if (ZQBaseNavigationController *nav = navigation()) nav->popToRootViewControllerAnimated(true);
  };
  auto onSuccess = [this, done](const QMTKHttpResponse &r) {
    if (!done()) return;
    QMTKProgressHUD::dismiss();
    ZQReFindDevicePwdBean bean;
    if (r.data)
      if (auto *record = std::get_if<YYRecordPtr>(&*r.data))
        if (auto *found = dynamic_cast<ZQReFindDevicePwdBean *>(record->get())) bean = *found;
    ZQBaseNavigationController *nav = navigation();
    if (bean.devicePwd.empty()) {
      QMTKToast::showWithText(exitText("未知错误"));
      if (nav) nav->popViewControllerAnimated(true);
      return;
    }
    platform::ui::ViewController *show =
        ZQOpen(ZQShowDevicePwdInput{exitText("找回成功！"), bean.devicePwd});
    if (!show) return;
    host_->backPasswordShown();
    if (nav)
      nav->deleteLastAddNextController(show);
    else
      delete show;
  };
  const std::string date = host_->recoveryDate(), data = host_->recoveryData();
  if (const Host::FindDevicePwd find = host_->findDevicePwd()) {
    find(date, data, onError, onSuccess);
  } else {
    zqcloud::ZQHttpApi::reFindDevicePwdReQquestWithDateString(date, data, "oldPWD", onError,
                                                              onSuccess);
  }
  // The texts have been used; the flow ends here whatever the answer.
  host_->forgetRecoveryTexts();
}
