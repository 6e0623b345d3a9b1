#include "app/wifi/screens/zq_wifi_add_dev_setting_view_controller.h"

#include <QPointer>

#include "app/account/screens/zq_cloud_login_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_wifi.h"
#include "app/devices/screens/zq_scan_qrcode_view_controller.h"
#include "app/devices/zq_scan_qrcode_dispatch.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/wifi/zq_wifi_system_settings.h"
#include "app/shell/zq_permission_access.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/application.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/registry.h"

ZQWiFiAddDevSettingViewController::ZQWiFiAddDevSettingViewController(ZQWiFiAddDevModelRef model,
                                                                     QWidget *parent)
    : ZQWiFiAddDevBaseViewController(std::move(model), parent) {
  setIdentifier(kIdentifier);
  if (!addDevModel) addDevModel = std::make_shared<ZQWiFiAddDevModel>();
}

ZQWiFiAddDevSettingViewController::~ZQWiFiAddDevSettingViewController() = default;

ZQWiFiAddDevSettingView *ZQWiFiAddDevSettingViewController::settingView() {
  if (!settingView_) {
    settingView_ = ZQWiFiAddDevSettingView::wifiSettingViewWithDelegate(this, addDevModel);
    settingView_->setObjectName("settingView");
  }
  return settingView_;
}

void ZQWiFiAddDevSettingViewController::addSubviews() {
  ZQWiFiAddDevBaseViewController::addSubviews();
  settingView()->setParent(wifiContentView());
  settingView()->show();
}

void ZQWiFiAddDevSettingViewController::updateNavHeaderView() {
  ZQWiFiAddDevBaseViewController::updateNavHeaderView();
  wifiNavHeader()->wifiNavTitle()->setText(localizedText("配置设备"));
}

void ZQWiFiAddDevSettingViewController::updateSubviewsFrame() {
  ZQWiFiAddDevBaseViewController::updateSubviewsFrame();
  settingView()->updateSubviewsFrame();
}

void ZQWiFiAddDevSettingViewController::viewWillAppear(bool animated) {
  ZQWiFiAddDevBaseViewController::viewWillAppear(animated);
  checkNetWorkStatus();
  observers_.clear();
  observers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
      platform::Application::kWillEnterForegroundNotification,
      [this](const platform::Notification &) { enterForeground(); }));
}

void ZQWiFiAddDevSettingViewController::viewDidAppear(bool animated) {
  ZQWiFiAddDevBaseViewController::viewDidAppear(animated);
  if (availableSystemVersion(13)) checkLocationPermission();
  // Back from here never returns to the login the flow went through.
  removeViewController<ZQCloudLoginViewController>();
}

void ZQWiFiAddDevSettingViewController::viewWillDisappear(bool animated) {
  ZQWiFiAddDevBaseViewController::viewWillDisappear(animated);
  observers_.clear();
}

void ZQWiFiAddDevSettingViewController::enterForeground() {
  checkNetWorkStatus();
  settingView()->updateCurrentSSID();
}

void ZQWiFiAddDevSettingViewController::checkNetWorkStatus() {
  const auto &status = ZQWiFiAddDevSettingView::services().networkStatus;
  if (status && status() == 2) return;
  QPointer<ZQWiFiAddDevSettingViewController> self(this);
  const QString text = QString::fromStdString(ZQWiFiSystemSettings::offWiFiText());
  // Without a Wi-Fi interface there are no Wi-Fi settings to go to, and
  // nothing on this step can go on: the text points to the add menu's
  // search and address entries, and 我知道了 goes there.
  if (!ZQWiFiSystemSettings::hasWiFiHardware()) {
    ZQCustomAlertView::initAlertControllerWithTitle(
        QString(), text, 1, this, localizedText("我知道了"),
        [self] {
          if (self) self->popToRootViewController();
        },
        QString(), nullptr);
    return;
  }
  ZQCustomAlertView::initAlertControllerWithTitle(QString(), text, 1, this, localizedText("否"),
                                                  nullptr, localizedText("去设置"), [self] {
                                                    if (self) self->gotoSystemAppSetting();
                                                  });
}

void ZQWiFiAddDevSettingViewController::checkLocationPermission() {
  if (hasCheckedLocationPermission) return;
  hasCheckedLocationPermission = true;
  ZQPermissionAccess::requestAccessWithPermissionAccessType(ZQPermissionAccessTypeLocation, this,
                                                            nullptr);
}

// ---- the settings view

void ZQWiFiAddDevSettingViewController::onWiFiSettingViewFindRegCodeButtonClicked(QPushButton *) {
  // The help stands alone: it is not handed the model.
  presentViewController(ZQOpenOrStandIn(ZQWiFiAddDevPageInput{ZQWiFiAddDevPage::FindActcode}),
                        true);
}

void ZQWiFiAddDevSettingViewController::onWiFiSettingViewAutoConnectButtonClicked(
    QPushButton *, const ZQWiFiAddDevModelRef &) {
  addDevModel->addDevMode = 0;
  pushStep({ZQWiFiAddDevPage::ConnectAp});
}

void ZQWiFiAddDevSettingViewController::onWiFiSettingViewManuaConnectButtonClicked(
    QPushButton *, const ZQWiFiAddDevModelRef &) {
  addDevModel->addDevMode = 1;
  pushStep({addDevModel->addDevConnectMode == 0 ? ZQWiFiAddDevPage::ConnectAp
                                                : ZQWiFiAddDevPage::QRCode});
}

void ZQWiFiAddDevSettingViewController::onWiFiSettingTableCellScanButtonClicked(QLineEdit *field) {
  QPointer<ZQWiFiAddDevSettingViewController> self(this);
  QPointer<QLineEdit> row(field);
  ZQScanQRCodeViewController::requestCameraAccess(this, [self, row](bool granted) {
    if (!granted) return;
    platform::mainQueue()->async([self, row] {
      if (!self) return;
      platform::ui::NavigationController *nav = self->navigationController();
      if (!nav) return;
      auto *scanner = new ZQScanQRCodeViewController(ZQScanQRCodeKind::RegisterCode);
      ZQWiFiAddDevModelRef model = self->addDevModel;
      scanner->setGetRegisterCodeBlock([row, model](const std::string &code) {
        if (!row) return;
        if (ZQStringExt::isEmpty(code)) {
          // Typing it by hand: the keyboard on the code row.
          row->setFocus(Qt::OtherFocusReason);
          return;
        }
        model->wifiDevActCode = code;
        row->setText(QString::fromStdString(code));
      });
      nav->pushViewController(scanner, true);
    });
  });
}

void ZQWiFiAddDevSettingViewController::onWiFiSettingTableCellGoSettingButtonClicked() {
  gotoSystemAppSetting();
}

void registerWiFiAddDevSettingScreen() {
  platform::ui::ScreenRegistry::add(ZQWiFiAddDevSettingViewController::kIdentifier,
                                    [] { return new ZQWiFiAddDevSettingViewController; });
  // The cloud login of the set-up's cloud path goes on with this step.
  ZQCloudLoginViewController::services().makeWiFiSetting =
      [](std::shared_ptr<ZQWiFiAddDevModel> model) -> platform::ui::ViewController * {
    return new ZQWiFiAddDevSettingViewController(std::move(model));
  };
}
