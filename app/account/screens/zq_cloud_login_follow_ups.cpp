// Where the cloud login goes: the follow-up after a successful login, the
// back button, the way into the app without an account, sign-up and
// password recovery, and the old device password's retrieval.
#include "app/account/screens/zq_cloud_login_view_controller.h"
#include "app/account/zq_country_list.h"
#include "app/account/zq_scan_qrcode_record.h"
#include "app/cloud/zq_cloud_records.h"
#include "app/cloud/zq_cloud_service_api.h"
#include "app/codes/zq_code_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_launch_checks.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/side_menu_container.h"

namespace {

constexpr const char *kLiveSection = "LiveNavigationController";
// The first-launch welcome screen, known by its identifier.
constexpr const char *kWelcomeScreen = "ZQWelcomViewController";
std::string exitText(const char *key) { return platform::Localizer::localizedString(key); }

platform::ui::ViewController *screenFor(const char *identifier) {
  return ZQStoryboard::ZQInstantiateViewControllerWithidentifier(identifier);
}

bool isScreen(const platform::ui::ViewController *screen, const char *identifier) {
  return screen && screen->identifier() == QLatin1String(identifier);
}

}  // namespace

ZQBaseNavigationController *ZQCloudLoginViewController::navigation() const {
  return dynamic_cast<ZQBaseNavigationController *>(navigationController());
}

bool ZQCloudLoginViewController::aboveWelcomeScreen() const {
  if (platform::ui::NavigationController *nav = navigationController())
    for (platform::ui::ViewController *screen : nav->viewControllers())
      if (isScreen(screen, kWelcomeScreen)) return true;
  return false;
}

void ZQCloudLoginViewController::showLiveSection() {
  ZQPublicUtil::storage().currentIdentifier = kLiveSection;
  platform::ui::SideMenuContainer *container = platform::ui::SideMenuContainer::of(this);
  platform::ui::ViewController *live = screenFor(kLiveSection);
  if (!container) {
    delete live;
    return;
  }
  container->hideMenuViewController();
  if (live) container->setContentViewController(live);  // destroys this screen's stack
}

void ZQCloudLoginViewController::updateViewcontroller() {
  ZQAppStorage &storage = ZQPublicUtil::storage();
  storage.currentIdentifier = storage.lastIdentifier;
  const std::string identifier = storage.currentIdentifier.value_or(kLiveSection);
  platform::ui::ViewController *screen =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier(identifier);
  if (!screen) return;
  storage.currentNavigationClass = screen->metaObject()->className();
  platform::ui::SideMenuContainer *container = platform::ui::SideMenuContainer::of(this);
  if (!container) {
    delete screen;
    return;
  }
  container->hideMenuViewController();
  container->setContentViewController(screen);
}

void ZQCloudLoginViewController::followUp() {
  ZQBaseNavigationController *nav = navigation();
  if (comeFromMode == kComeFromWiFiCloud) {
    ZQScanQRCodeRecord::reset();
    platform::ui::ViewController *wifi =
        services().makeWiFiSetting ? services().makeWiFiSetting(addDevModel) : nullptr;
    if (wifi && nav) nav->pushViewController(wifi, true);
    return;
  }
  if (isFindNewDeviceMode) {
    if (isNeedJumpToDaylight) {
      platform::ui::ViewController *daylight = screenFor("ZQDaylightSavingTimeViewController");
      if (daylight) daylight->setProperty("isFromWiFiDeviceAdd", false);
      if (daylight && nav) nav->pushViewController(daylight, true);
    } else {
      if (nav) nav->popToRootViewControllerAnimated(true);
      platform::Value::Dict inner{{"isLocalDevice", platform::Value(false)}};
      auto object = std::make_shared<platform::Value::Dict>(
          platform::Value::Dict{{"sender.userInfo", platform::Value(inner)}});
      platform::NotificationCenter::defaultCenter().post("ADDDEVICE", object);
    }
    if (bindToCloudBlock) bindToCloudBlock();
    return;
  }
  if (isNeedJumpToBackPWD) {
    findDeviceOldPwd();
    return;
  }
  if (isNeedJumpToReSetDevicePwd) {
    if (nav) nav->deleteLastAddNextController(screenFor("ZQOtherReSetDevicePwdViewController"));
    return;
  }
  if (isNextRightNow) {
    if (isSignUpSucceed) ZQPublicUtil::storage().saveIsOKWholePeocessFlag(true);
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

void ZQCloudLoginViewController::onLeftBarButtonClick() {
  APP_LOG_INFO("onLeftBarButtonClick");
  accounts->closeAccountList();
  // Leaving ends the device-password flow that may have opened the login.
  ZQScanQRCodeRecord::reset();
  ZQBaseNavigationController *nav = navigation();
  if (comeFromMode == kComeFromWiFiCloud) {
    if (nav) nav->popViewControllerAnimated(true);
    return;
  }
  if (isNeedJumpToBackPWD || isNeedJumpToReSetDevicePwd) {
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
    if (isFindNewDeviceMode || isScreen(screen, "ZQAddDeviceTypeChooseViewController") ||
        isScreen(screen, "ZQFindNewDeviceViewController")) {
      nav->popToViewController(screen, true);
      return;
    }
  }
}

void ZQCloudLoginViewController::onFreeLoginButton() {
  APP_LOG_INFO("onFreeLoginButton");
  accounts->closeAccountList();
  ZQScanQRCodeRecord::reset();
  ZQLaunchSearchUtils::sharedInstance()->setIsAlertViewShowed(false);
  showLiveSection();
}

void ZQCloudLoginViewController::onSignUpButtonClicked() {
  accounts->accountListTable->hide();
  platform::ui::ViewController *step = screenFor("ZQcloudSignUpDomesticStepOneViewController");
  if (!step) return;
  step->setProperty("nextViewController", QVariant::fromValue(nextViewController));
  const ZQCloudLoginMode m = mode();
  step->setProperty("isEmailType", m == ZQCloudLoginMode::Email);
  if (m == ZQCloudLoginMode::Phone) {
    step->setProperty("countryCodeStr",
                      QString::fromStdString(ZQCountryList::getCountryCodeWithCountryName(
                          area->countryNameLabel->text().toStdString())));
    step->setProperty("phoneCodeStr", area->phoneCodeLabel->text());
  }
  if (ZQBaseNavigationController *nav = navigation())
    nav->jumpToNextViewController(step);
  else
    delete step;
}

void ZQCloudLoginViewController::forgetPasswdTouch() {
  accounts->closeAccountList();
  platform::ui::ViewController *step = screenFor("ZQCloudForgotPasswordStepOneViewController");
  if (!step) return;
  switch (mode()) {
    case ZQCloudLoginMode::China:
      step->setProperty("phoneTextStr", accountTextField->text());
      step->setProperty("phoneCodeStr", QString("+86"));
      break;
    case ZQCloudLoginMode::Email:
      step->setProperty("emailTextStr", accountTextField->text());
      step->setProperty("isEmailType", true);
      break;
    case ZQCloudLoginMode::Phone:
      step->setProperty("phoneTextStr", accounts->phoneTextField->text());
      step->setProperty("phoneCodeStr", area->phoneCodeLabel->text());
      step->setProperty("countryNameStr", area->countryNameLabel->text());
      step->setProperty("isEmailType", false);
      break;
  }
  if (ZQBaseNavigationController *nav = navigation())
    nav->jumpToNextViewController(step);
  else
    delete step;
}

void ZQCloudLoginViewController::findDeviceOldPwd() {
  const bool online = services().hasNetwork ? services().hasNetwork()
                                            : QMTKNetworkUtil::currentNetworkStatus() != 0;
  if (!online) {
    QMTKProgressHUD::dismiss();
    QMTKToast::showWithText(exitText("网络不可用，请检查网络设置"));
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  auto done = [this, alive] { return alive.lock() && *alive.lock(); };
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
    platform::ui::ViewController *show = screenFor("ZQShowDevicePwdViewController");
    if (!show) return;
    show->setProperty("passwdString", QString::fromStdString(bean.devicePwd));
    show->setProperty("resultString", QString::fromStdString(exitText("找回成功！")));
    isNeedJumpToBackPWD = false;
    if (nav)
      nav->deleteLastAddNextController(show);
    else
      delete show;
  };
  const std::string date = currentString.toStdString(), data = dataString.toStdString();
  if (services().findDevicePwd) {
    services().findDevicePwd(date, data, onError, onSuccess);
  } else {
    zqcloud::ZQHttpApi::reFindDevicePwdReQquestWithDateString(date, data, "oldPWD", onError,
                                                              onSuccess);
  }
  // The texts have been used; the flow ends here whatever the answer.
  currentString.clear();
  dataString.clear();
}
