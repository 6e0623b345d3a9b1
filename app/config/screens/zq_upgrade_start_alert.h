#pragma once
// The confirmation asked before an upgrade starts, shared by the upgrade
// screen and the firmware version page: the manager's own interface stays
// Qt-free, so the alert it offers lives here beside the screens.

#include <QString>
#include <functional>

class QMessageBox;

namespace platform::ui {
class ViewController;
}

// An alert over `target` with `title` and `message`: "升级" runs `handler`
// (the caller starts the upgrade there), "取消" only closes it. Returns the
// alert, which deletes itself when closed.
QMessageBox *zqShowStarAlretWithTitle(const QString &title, const QString &message,
                                      platform::ui::ViewController *target,
                                      std::function<void()> handler);
