#include "app/devices/screens/zq_scan_qrcode_dispatch_panel.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/devices/zq_scan_qrcode_dispatch.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_devices.h"
#include "app/kit/zq_screen_inputs_settings.h"
#include "app/kit/zq_screen_inputs_share.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/logger.h"
#include "platform/ui/navigation_controller.h"

using zqdevices::ZQScanAction;

namespace zq_scan_qrcode_dispatch_panel {

QString scanText(const std::string &key) { return localizedText(key.c_str()); }

std::string scanSetting(const char *key, const char *fallback) {
  const auto value = ZQPublicUtil::storage().defaults().stringFor(key);
  return value && !value->empty() ? *value : std::string(fallback);
}

// Today in the phone's time zone, on the platform clock.
zqdevices::ZQCalendarDay scanToday() {
  const double now = platform::Clock::current()->wallNow();
  const QDate day = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(now * 1000)).date();
  return {day.year(), day.month(), day.day()};
}

}  // namespace zq_scan_qrcode_dispatch_panel

using zq_scan_qrcode_dispatch_panel::scanSetting;
using zq_scan_qrcode_dispatch_panel::scanText;
using zq_scan_qrcode_dispatch_panel::scanToday;

ZQScanQRCodeDispatchPanel::ZQScanQRCodeDispatchPanel(std::unique_ptr<Host> host)
    : host_(std::move(host)) {}

ZQScanQRCodeDispatchPanel::~ZQScanQRCodeDispatchPanel() = default;

void ZQScanQRCodeDispatchPanel::back() {
  if (auto *nav = host_->navigation()) nav->popViewControllerAnimated(true);
}

void ZQScanQRCodeDispatchPanel::onEditButtonClick() {
  const ZQScanQRCodeKind type = host_->qrType();
  if (type == ZQScanQRCodeKind::RegisterCode) {
    host_->registerCode(std::string());
    back();
    return;
  }
  if (type == ZQScanQRCodeKind::QuickAdd) {
    push(ZQOpenOrStandIn(ZQQuickAddDeviceInput{}));
    return;
  }
  push(ZQOpenOrStandIn(ZQAddDeviceInput{ZQAddDeviceStart::RegistrationCode}));
}

void ZQScanQRCodeDispatchPanel::enterPsdBtnClick() {
  if (ZQPublicUtil::storage().isLogin()) {
    replaceWith(ZQOpenOrStandIn(ZQOtherReSetDevicePwdInput{}));
    return;
  }
  QMTKProgressHUD::dismiss();
  auto *nav = host_->navigation();
  if (!nav) return;
  const auto stack = nav->viewControllers();
  nav->popToRootViewControllerAnimated(true);
  if (!stack.isEmpty())
    zqHandInput(stack.front(), ZQScanRecoveryReturnInput{.alert = ZQScanRecoveryAlert::Edit});
}

void ZQScanQRCodeDispatchPanel::changeControllerWithDataString(const std::string &text) {
  if (isViewDisappear) return;
  isViewDisappear = true;
  const ZQScanQRCodeKind type = host_->qrType();
  // A code can carry a recovery payload or a device's registration: its
  // kind and size only.
  APP_LOG_INFO("changeControllerWithDataString: scanner type %d, %d characters",
               static_cast<int>(type), static_cast<int>(text.size()));
  host_->codeTaken();
  ZQAppStorage &store = ZQPublicUtil::storage();
  zqdevices::ZQScanContext context;
  context.qrType = type;
  context.appModel = store.readAppModel();
  context.recoveryHostModel1 =
      scanSetting(zqdevices::kZQRecoveryHostModel1Key, zqdevices::kZQRecoveryHostModel1Default);
  context.recoveryHostOther =
      scanSetting(zqdevices::kZQRecoveryHostOtherKey, zqdevices::kZQRecoveryHostOtherDefault);
  if (type == ZQScanQRCodeKind::QuickAdd) {
    for (const auto &device : ZQDeviceInfoManager::sharedInstance().getAllCloudDeviceInfo()) {
      auto cloud = device ? device->cloudDeviceInfo() : nullptr;
      if (cloud && cloud->isFastAddDevice) context.quickAddRegCodes.push_back(cloud->regCode);
    }
  }
  apply(zqdevices::zqScanDispatch(text, context));
}

void ZQScanQRCodeDispatchPanel::findDevicePwdWithDataString(const std::string &data) {
  ZQAppStorage &store = ZQPublicUtil::storage();
  const auto plan =
      zqdevices::zqScanRecoveryPlan(data, store.readAppModel(), store.isLogin(),
                                    QMTKNetworkUtil::currentNetworkStatus(), scanToday());
  if (plan.instead) {
    apply(*plan.instead);
    return;
  }
  QMTKProgressHUD::showLoading();
  std::weak_ptr<int> alive = life_;
  zqdevices::zqSendScanRecovery(plan, [this, alive](const ZQScanAction &action) {
    QMTKProgressHUD::dismiss();
    if (!alive.expired()) apply(action);
  });
}

void ZQScanQRCodeDispatchPanel::apply(const ZQScanAction &action) {
  using Kind = ZQScanAction::Kind;
  if (action.qrCodeData)
    ZQPublicUtil::storage().saveObject(zqdevices::kZQQRCodeDataKey,
                                       platform::Value(*action.qrCodeData));
  if (!action.toast.empty()) {
    if (action.kind == Kind::Rescan || action.kind == Kind::PopToRoot ||
        action.kind == Kind::LoginFirst)
      QMTKProgressHUD::dismiss();
    QMTKToast::showWithText(scanText(action.toast).toStdString());
  }
  switch (action.kind) {
    case Kind::Ignore: return;
    case Kind::Rescan: isViewDisappear = false; return;
    case Kind::Pop: back(); return;
    case Kind::PopToRoot: popToRoot(); return;
    case Kind::SharePassword: {
      push(ZQOpenOrStandIn(ZQDeviceSharePasswordInput{action.value}));
      return;
    }
    case Kind::AddDevice: {
      push(ZQOpenOrStandIn(ZQAddDeviceInput{ZQAddDeviceStart::RegistrationCode}));
      return;
    }
    case Kind::QuickAdd: push(ZQOpenOrStandIn(ZQQuickAddDeviceInput{})); return;
    case Kind::RegisterCode:
      host_->registerCode(action.value);
      back();
      return;
    case Kind::FindPassword: findDevicePwdWithDataString(action.value); return;
    case Kind::LoginFirst: {
      auto *nav = host_->navigation();
      if (!nav) return;
      const auto stack = nav->viewControllers();
      nav->popToRootViewControllerAnimated(true);
      if (stack.isEmpty()) return;
      zqHandInput(stack.front(),
                  ZQScanRecoveryReturnInput{ZQScanRecoveryAlert::OldPassword, action.dataString,
                                            action.currentString});
      return;
    }
    case Kind::ShowPassword: {
      platform::ui::ViewController *page = ZQOpenOrStandIn(
          ZQShowDevicePwdInput{scanText(action.resultString).toStdString(), action.passwdString});
      if (!page) return;
      replaceWith(page);
      return;
    }
    case Kind::ShowContact: {
      platform::ui::ViewController *page = ZQOpenOrStandIn(ZQShowPhoneInput{
          action.value, action.isPhone ? ZQRecoveryContact::Phone : ZQRecoveryContact::Mailbox,
          action.dataString, action.currentString});
      if (!page) return;
      replaceWith(page);
      return;
    }
  }
}

void ZQScanQRCodeDispatchPanel::push(platform::ui::ViewController *screen) {
  if (!screen) return;
  if (auto *nav = host_->navigation()) {
    nav->pushViewController(screen, true);
    return;
  }
  delete screen;
}

void ZQScanQRCodeDispatchPanel::replaceWith(platform::ui::ViewController *screen) {
  if (!screen) return;
  if (auto *nav = dynamic_cast<ZQBaseNavigationController *>(host_->navigation())) {
    nav->deleteLastAddNextController(screen);
    return;
  }
  delete screen;
}

void ZQScanQRCodeDispatchPanel::popToRoot() {
  if (auto *nav = host_->navigation()) nav->popToRootViewControllerAnimated(true);
}
