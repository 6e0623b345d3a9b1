#include "app/kit/screens/zq_plain_basic_question.h"

#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_text.h"

QString zqBasicRefusedNote() {
  return localizedText(
      "设备只接受Basic认证，密码会以明文发送，已拒绝。请在设备上开启Digest认证，"
      "或用设备的HTTPS端口添加。");
}

QString zqSendPlainBasicAction() { return localizedText("明文发送密码"); }

QPointer<QMessageBox> zqAskPlainBasic(QWidget *over, std::function<void()> yes) {
  // The confirm hands the password out in clear: Enter stays on 取消.
  return ZQCustomAlertView::initAlertControllerWithTitle(
      localizedText("以明文发送密码？"),
      localizedText("此设备只接受Basic认证。继续后，此设备的用户名和密码将不加密地在网络上发送"
                    "（HTTP与RTSP），同一网络中的任何人都可能截获并登录设备。"
                    "更安全的做法是在设备上开启Digest认证，或用设备的HTTPS端口添加。"
                    "可随时在编辑设备中撤销。"),
      1, over, localizedText("取消"), nullptr, localizedText("仍然发送"), std::move(yes),
      ZQCustomAlertView::Action::Destroys);
}
