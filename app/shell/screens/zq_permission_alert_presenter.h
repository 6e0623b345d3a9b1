#pragma once
// The screens' side of the permission requests and of the consent's cancel:
// the permission alert on the kit's platform alert, and the app's exit with
// its window animated away.

#include <QMessageBox>
#include <QPointer>
#include <functional>

#include "app/shell/zq_permission_access.h"

class QWidget;

class ZQPermissionAlertWidgets : public ZQPermissionAlertPresenter {
 public:
  // The alert over `screen`, or over the key window's root screen.
  void presentAlert(platform::ui::ViewController *screen, const std::string &title,
                    const std::string &message, std::function<void()> openSettings) override;
  // The alert shown last, while it is up (tests and shots).
  QMessageBox *lastAlert() const { return last_; }

 private:
  QPointer<QMessageBox> last_;
};

// Ends the app as the phone does: `window` flips away, shrinking to nothing
// over half a second, then `endLoop` ends Qt's loop with status 0, which the
// program returns.
void zqAnimatedExitApplication(QWidget *window, std::function<void(int)> endLoop);
