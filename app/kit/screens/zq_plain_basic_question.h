#pragma once
// A device that offers only HTTP Basic over a plain connection: its password
// would cross the network unencrypted, so it is not sent. What the screen
// where that happened says (why, and what the owner can do on the device),
// and the question that lets the owner send it anyway for this one device,
// naming the risk, with 取消 the default (Enter and Esc keep it refused).

#include <QPointer>
#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

// The refusal with its way on: turn Digest on in the device, or add it by
// its HTTPS port.
QString zqBasicRefusedNote();
// The button that opens the question.
QString zqSendPlainBasicAction();
// The question over `over`; `yes` runs only on its confirm.
QPointer<QMessageBox> zqAskPlainBasic(QWidget *over, std::function<void()> yes);
