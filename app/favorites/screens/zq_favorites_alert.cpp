#include "app/favorites/screens/zq_favorites_alert.h"

#include <QDialogButtonBox>
#include <QGridLayout>

#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

namespace {

// Puts the field between the text and the buttons of the kit's alert.
void insertTextField(ZQAlertController *box, QLineEdit *field) {
  auto *grid = qobject_cast<QGridLayout *>(box->layout());
  auto *buttons = box->findChild<QDialogButtonBox *>();
  if (!grid || !buttons) return;
  const int at = grid->indexOf(buttons);
  int row = 0, column = 0, rows = 1, columns = 1;
  if (at >= 0) grid->getItemPosition(at, &row, &column, &rows, &columns);
  grid->removeWidget(buttons);
  grid->addWidget(field, row, 0, 1, grid->columnCount());
  grid->addWidget(buttons, row + 1, column, rows, columns);
}

}  // namespace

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
  // The message box would close on any of its buttons; here the actions
  // decide (a refused name keeps the question up).
  if (auto *box = panel->findChild<QDialogButtonBox *>())
    for (QPushButton *b : {cancelButton, otherButton})
      QObject::disconnect(b, &QAbstractButton::clicked, box, nullptr);
  connect(cancelButton, &QPushButton::clicked, this, [this] {
    if (cancelAction) cancelAction();
  });
  connect(otherButton, &QPushButton::clicked, this, [this] {
    if (otherAction) otherAction();
  });
  if (withTextField) {
    textField = new QLineEdit(panel);
    textField->setObjectName("nameTextField");
    textField->setPlaceholderText(localizedText("请输入内容"));
    textField->setMinimumWidth(220);
    textField->setStyleSheet(ZQKitStyle::sheet(
        "QLineEdit { border: 1px solid #D5D5D5; border-radius: 4px; padding: 4px 6px; "
        "color: $text; background: white; }"));
    insertTextField(panel, textField);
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
