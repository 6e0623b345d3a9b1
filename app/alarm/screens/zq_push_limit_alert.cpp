#include "app/alarm/screens/zq_push_limit_alert.h"

#include <QAbstractButton>
#include <utility>

#include "app/alarm/screens/zq_push_setting_view_controller.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_kit_text.h"

QMessageBox *zqShowPushLimitAlert(QWidget *over, std::function<void(bool go)> answered) {
  const QString message =
      QString("%1\n%2\n%3\n%4")
          .arg(localizedText("开启告警通知的低版本设备数达到上限，您可以选择："),
               localizedText("1.将设备升级到支持告警云存储的版本"),
               localizedText("2.手动关闭部分低版本设备的告警通知"),
               localizedText(
                   "3.继续开启当前设备的告警通知，同时自动关闭其他部分低版本设备的告警通知"));
  auto *box = new ZQWrappedMessageBox(message, over);
  box->setObjectName("limitAlert");
  box->setAttribute(Qt::WA_DeleteOnClose);
  QAbstractButton *go = box->addButton(localizedText("继续开启"), QMessageBox::AcceptRole);
  go->setObjectName("continueButton");
  QAbstractButton *cancel = box->addButton(localizedText("取消"), QMessageBox::RejectRole);
  cancel->setObjectName("cancelButton");
  QObject::connect(box, &QMessageBox::buttonClicked, over,
                   [go, answered = std::move(answered)](QAbstractButton *b) {
                     if (answered) answered(b == go);
                   });
  box->setWindowModality(Qt::WindowModal);
  box->show();
  return box;
}

void zqRunPushChange(const std::function<void(std::function<void(bool ok)>)> &change,
                     std::function<void()> then) {
  QMTKProgressHUD::showLoading();
  change([then = std::move(then)](bool ok) {
    if (!ok) QMTKToast::showWithText(localizedText("设置失败").toStdString());
    if (then) then();
    QMTKProgressHUD::dismiss();
  });
}
