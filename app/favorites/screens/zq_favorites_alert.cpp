#include "app/favorites/screens/zq_favorites_alert.h"

#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_alert_text_field.h"
#include "app/kit/screens/zq_kit_text.h"

ZQFavoritesAlert::ZQFavoritesAlert(QWidget *host, const char *titleKey, bool withTextField,
                                   const char *cancelKey, const char *otherKey) {
  panel = new ZQAlertController(QMessageBox::NoIcon, QString(), localizedText(titleKey),
                                QMessageBox::NoButton, host);
  panel->setObjectName("favoritesAlert");
  setParent(panel);
  titleLabel = panel->findChild<QLabel *>("qt_msgbox_label");
  cancelButton = panel->addButton(localizedText(cancelKey), QMessageBox::RejectRole);
  cancelButton->setObjectName("cancelButton");
  otherButton = panel->addButton(localizedText(otherKey), QMessageBox::AcceptRole);
  otherButton->setObjectName("otherButton");
  // The actions decide whether the question closes (a refused name keeps
  // it up).
  zqLeaveClosingToButton(panel, cancelButton);
  zqLeaveClosingToButton(panel, otherButton);
  connect(cancelButton, &QPushButton::clicked, this, [this] {
    if (cancelAction) cancelAction();
  });
  connect(otherButton, &QPushButton::clicked, this, [this] {
    if (otherAction) otherAction();
  });
  if (withTextField) {
    textField = zqAddAlertTextField(panel, localizedText("请输入内容"));
    textField->setObjectName("nameTextField");
  }
  panel->show();
}

void ZQFavoritesAlert::close() {
  panel->hide();
  panel->deleteLater();
}

void ZQFavoritesAlert::raise() {
  QWidget *host = panel->parentWidget();
  if (!host || !panel->isVisible()) return;
  // The kit's alert put its cover right under itself as it showed.
  const QObjectList &stack = host->children();
  const qsizetype at = stack.indexOf(panel);
  auto *cover = at > 0 ? qobject_cast<QWidget *>(stack.at(at - 1)) : nullptr;
  if (cover && cover->objectName() == "alertCover") cover->raise();
  panel->raise();
}
