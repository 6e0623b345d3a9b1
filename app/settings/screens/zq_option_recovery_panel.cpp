#include "app/settings/screens/zq_option_recovery_panel.h"

#include "app/account/zq_scan_qrcode_record.h"
#include "app/devices/screens/zq_scan_qrcode_view_controller.h"
#include "app/foundation/zq_post_helpers.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_account.h"
#include "app/settings/screens/zq_option_row.h"
#include "app/settings/zq_option_settings.h"
#include "platform/ui/navigation_controller.h"

ZQOptionRecoveryPanel::ZQOptionRecoveryPanel(std::unique_ptr<Host> host) : host_(std::move(host)) {
  reFindPasswdView = host_->addRow("找回设备密码");
  reFindPasswdView->arrow = true;
  reFindPasswdView->tapped = [this] { reFindPasswdClick(); };
}

void ZQOptionRecoveryPanel::reFindPasswdClick() {
  QPointer<ZQOptionRecoveryPanel> self(this);
  ZQScanQRCodeViewController::requestCameraAccess(host_->screen(), [self](bool granted) {
    if (!granted) return;
    zqpost::postMainThread([self] {
      if (!self) return;
      if (auto *nav = self->host_->screen()->navigationController())
        nav->pushViewController(new ZQScanQRCodeViewController(ZQScanQRCodeKind::Recovery), true);
    });
  });
}

QMessageBox *ZQOptionRecoveryPanel::showLoginAlert() {
  QPointer<ZQOptionRecoveryPanel> self(this);
  QMessageBox *box = ZQCustomAlertView::initAlertControllerWithTitle(
      localizedText("系统提示"), localizedText("找回设备密码需先登录云账号"), 1, host_->screen(),
      localizedText("取消"), nullptr, localizedText("去登录"), nullptr);
  QPointer<QMessageBox> kept(box);
  connect(box, &QMessageBox::buttonClicked, this, [self, kept](QAbstractButton *b) {
    if (!self || !kept) return;
    const int index = kept->buttonRole(b) == QMessageBox::AcceptRole ? 1 : 0;
    self->alertViewClickedButtonAtIndex(kept, index);
  });
  return box;
}

void ZQOptionRecoveryPanel::showEditAlert() {
  EditAlert = showLoginAlert();
  EditAlert->setObjectName("EditAlert");
}

void ZQOptionRecoveryPanel::showOldPWDAlert() {
  oldPWDAlert = showLoginAlert();
  oldPWDAlert->setObjectName("oldPWDAlert");
}

void ZQOptionRecoveryPanel::alertViewClickedButtonAtIndex(QMessageBox *alert, int index) {
  if (index != 1 || !alert) return;
  const bool old = alert == oldPWDAlert;
  if (!old && alert != EditAlert) return;
  const Host::ScannedCode code = host_->scannedCode();
  ZQCloudLoginInput input;
  if (old) {
    input.currentString = code.currentString.toStdString();
    input.dataString = code.dataString.toStdString();
    input.devicePassword = ZQCloudLoginDevicePassword::Retrieve;
  } else {
    input.devicePassword = ZQCloudLoginDevicePassword::Reset;
  }
  platform::ui::ViewController *login = ZQOpen(input);
  if (!login) return;
  // The record holds device data: it stays in memory for the login to take.
  ZQScanQRCodeRecord::write(ZQOptionSettings::loginRecord(old, code.currentString.toStdString(),
                                                          code.dataString.toStdString()));
  if (auto *nav = host_->screen()->navigationController()) nav->pushViewController(login, true);
}
