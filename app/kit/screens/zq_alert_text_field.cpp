/*
 * Adds a text field to an alert by shifting its button row down one grid row, and can detach a
 * button from the box that closes the alert.
 */
#include "app/kit/screens/zq_alert_text_field.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>

#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_style.h"

QLineEdit *zqAddAlertTextField(ZQAlertController *alert, const QString &placeholder) {
  auto *field = new QLineEdit(alert);
  field->setPlaceholderText(placeholder);
  field->setMinimumWidth(220);
  field->setStyleSheet(
      ZQKitStyle::sheet(
          "QLineEdit { border: 1px solid %1; border-radius: $smallRadius; padding: 4px 6px; "
          "color: $text; background: white; }")
          .arg(ZQKitStyle::hex(ZQKitPalette::kAlertField)));
  // The message box lays out its text, then its buttons: the field goes
  // between them, across the whole width.
  auto *grid = qobject_cast<QGridLayout *>(alert->layout());
  auto *buttons = alert->findChild<QDialogButtonBox *>();
  if (!grid || !buttons) return field;
  const int at = grid->indexOf(buttons);
  // The defaults serve when the buttons are not in the grid: the field then takes a new last row.
  int row = grid->rowCount(), column = 0, rows = 1, columns = grid->columnCount();
  if (at >= 0) grid->getItemPosition(at, &row, &column, &rows, &columns);
  // With the buttons in row 2, the field takes row 2 and the buttons return in row 3 with their
  // old column and spans.
  grid->removeWidget(buttons);
  grid->addWidget(field, row, 0, 1, grid->columnCount());
  grid->addWidget(buttons, row + 1, column, rows, columns);
  return field;
}

void zqLeaveClosingToButton(ZQAlertController *alert, QAbstractButton *button) {
  // Cuts the link from this button to the button box alone; other receivers of clicked stay
  // connected.
  if (auto *box = alert->findChild<QDialogButtonBox *>())
    QObject::disconnect(button, &QAbstractButton::clicked, box, nullptr);
}
