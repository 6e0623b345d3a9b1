#include "app/wifi/screens/zq_wifi_add_dev_prepare_view_controller.h"

#include <QPointer>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_account.h"
#include "app/kit/zq_screen_inputs_wifi.h"
#include "app/wifi/screens/zq_wifi_add_dev_step_view_controllers.h"
#include "platform/ui/navigation_controller.h"

ZQWiFiAddDevPrepareViewController::ZQWiFiAddDevPrepareViewController(ZQWiFiAddDevModelRef model,
                                                                     QWidget *parent)
    : ZQWiFiAddDevBaseViewController(std::move(model), parent) {}

ZQWiFiAddDevPrepareView *ZQWiFiAddDevPrepareViewController::prepareView() {
  if (!prepareView_) {
    prepareView_ = ZQWiFiAddDevPrepareView::wifiPrepareViewWithDelegate(this, addDevModel);
    prepareView_->setObjectName("prepareView");
  }
  return prepareView_;
}

void ZQWiFiAddDevPrepareViewController::addSubviews() {
  ZQWiFiAddDevBaseViewController::addSubviews();
  prepareView()->setParent(wifiContentView());
  prepareView()->show();
}

void ZQWiFiAddDevPrepareViewController::updateNavHeaderView() {
  ZQWiFiAddDevBaseViewController::updateNavHeaderView();
  wifiNavHeader()->wifiNavTitle()->setText(localizedText("准备配置"));
}

void ZQWiFiAddDevPrepareViewController::updateSubviewsFrame() {
  ZQWiFiAddDevBaseViewController::updateSubviewsFrame();
  prepareView()->updateSubviewsFrame();
}

void ZQWiFiAddDevPrepareViewController::onWiFiPrepareViewExceptionButtonClicked(QPushButton *) {
  presentViewController(new ZQWiFiAddDevRecoverViewController(addDevModel), true);
}

void ZQWiFiAddDevPrepareViewController::onWiFiPrepareViewAddLocalNextButtonClicked(QPushButton *) {
  if (addDevModel) addDevModel->addDevConnectMode = 1;
  jumpToSettingVC();
}

void ZQWiFiAddDevPrepareViewController::onWiFiPrepareViewAddCloudNextButtonClicked(QPushButton *) {
  if (addDevModel) addDevModel->addDevConnectMode = 0;
  if (!ZQPublicUtil::storage().isLogin()) {
    presentLoginCloudAlartView();
    return;
  }
  jumpToSettingVC();
}

void ZQWiFiAddDevPrepareViewController::onWiFiPrepareViewLocalDescriptionButtonClicked(
    QPushButton *) {
  presentDevDescriptionAlartViewWithTitile(
      localizedText("什么是本地设备？"),
      localizedText("添加为本地设备后，您可在局域网内使用该设备"));
}

void ZQWiFiAddDevPrepareViewController::onWiFiPrepareViewCloudDescriptionButtonClicked(
    QPushButton *) {
  presentDevDescriptionAlartViewWithTitile(localizedText("什么是云设备？"),
                                           localizedText("添加为云设备后，您可远程使用该设备"));
}

void ZQWiFiAddDevPrepareViewController::jumpToSettingVC() { pushStep({ZQWiFiAddDevPage::Setting}); }

void ZQWiFiAddDevPrepareViewController::onWiFiPrepareViewOtherModesButtonClicked(QPushButton *) {
  platform::ui::ViewController *modes =
      ZQOpenOrStandIn(ZQWiFiAddDevPageInput{ZQWiFiAddDevPage::ChooseAddMode});
  platform::ui::NavigationController *nav = navigationController();
  if (!modes || !nav) {
    delete modes;
    return;
  }
  nav->pushViewController(modes, true);
}

QMessageBox *ZQWiFiAddDevPrepareViewController::presentDevDescriptionAlartViewWithTitile(
    const QString &title, const QString &message) {
  QMessageBox *alert = ZQCustomAlertView::initAlertControllerWithTitle(
      title, message, 1, this, localizedText("我知道了"), nullptr, QString(), nullptr);
  if (alert) alert->setObjectName("devDescriptionAlert");
  return alert;
}

QMessageBox *ZQWiFiAddDevPrepareViewController::presentLoginCloudAlartView() {
  QPointer<ZQWiFiAddDevPrepareViewController> weak(this);
  const QString message =
      QString("%1\n%2").arg(localizedText("添加设备需要登录云账号"), localizedText("是否去登录？"));
  QMessageBox *alert = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), message, 1, this, localizedText("取消"), nullptr, localizedText("去登录"), [weak] {
        if (weak) weak->pushLogin();
      });
  if (alert) alert->setObjectName("loginCloudAlert");
  return alert;
}

void ZQWiFiAddDevPrepareViewController::pushLogin() {
  platform::ui::NavigationController *nav = navigationController();
  if (!nav) return;
  ZQCloudLoginInput input;
  input.origin = ZQCloudLoginOrigin::WiFiCloud;
  input.addDevModel = addDevModel;
  if (platform::ui::ViewController *login = ZQOpenOrStandIn(input))
    nav->pushViewController(login, true);
}
