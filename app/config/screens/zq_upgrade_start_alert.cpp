/*
 * Shows the confirmation without blocking: show() returns at once, and the answer arrives later
 * through buttonClicked, by which time the caller's function has usually ended.
 */
#include "app/config/screens/zq_upgrade_start_alert.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/ui/view_controller.h"

QMessageBox *zqShowStarAlretWithTitle(const QString &title, const QString &message,
                                      platform::ui::ViewController *target,
                                      std::function<void()> handler) {
  auto *box =
      new ZQAlertController(QMessageBox::NoIcon, title, message, QMessageBox::NoButton, target);
  box->setAttribute(Qt::WA_DeleteOnClose);
  QAbstractButton *upgrade = box->addButton(localizedText("升级"), QMessageBox::AcceptRole);
  box->addButton(localizedText("取消"), QMessageBox::RejectRole);
  box->setDefaultButton(static_cast<QPushButton *>(upgrade));
  // The lambda holds its own copy of the handler, so the caller's may go out of scope. With the
  // box as context the connection ends with it. An empty handler is skipped.
  QObject::connect(box, &QMessageBox::buttonClicked, box, [upgrade, handler](QAbstractButton *b) {
    if (b == upgrade && handler) handler();
  });
  box->setWindowModality(Qt::WindowModal);
  box->show();
  return box;
}
