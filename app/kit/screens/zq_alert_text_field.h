#pragma once
// A name asked in the kit's alert: a text field between the alert's text and
// its buttons (the alert's first field takes the focus as it shows), and
// buttons whose clicks are left to their own actions instead of closing the
// alert, for a question that stays up on a refused answer.

#include <QString>

class QAbstractButton;
class QLineEdit;
class ZQAlertController;

// A new field with `placeholder`, put under the alert's text.
QLineEdit *zqAddAlertTextField(ZQAlertController *alert, const QString &placeholder);
// The alert no longer closes when `button` is clicked; its own connections
// decide. Esc and Enter still click it.
void zqLeaveClosingToButton(ZQAlertController *alert, QAbstractButton *button);
