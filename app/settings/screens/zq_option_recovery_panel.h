#pragma once
// The settings screen's device password recovery: its row asks for the
// camera and, granted, opens the scanner in its recovery mode; the scanner,
// back on the screen, has it show one of the two alerts that send the user
// to the cloud login first, which after the login goes on with the scanned
// code's parts (the old-password alert) or with the manual recovery (the
// edit alert). The parts are the screen's, set by the scanner, and are
// read when the alert is answered. Main thread only.

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class ZQOptionRow;
namespace platform::ui {
class ViewController;
}

class ZQOptionRecoveryPanel : public QObject {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // A new row at the end of the screen's list.
    virtual ZQOptionRow *addRow(const char *titleKey) = 0;
    // The screen that asks for the camera, holds the alerts and whose stack
    // the scanner and the login go on.
    virtual platform::ui::ViewController *screen() = 0;
    // The scanned code's two parts.
    struct ScannedCode {
      QString currentString;
      QString dataString;
    };
    virtual ScannedCode scannedCode() = 0;
  };

  // Adds the row.
  explicit ZQOptionRecoveryPanel(std::unique_ptr<Host> host);

  void reFindPasswdClick();
  // Each replaces the alert of its kind.
  void showEditAlert();
  void showOldPWDAlert();
  // `alert` is one of the kept alerts; index 1 is "去登录".
  void alertViewClickedButtonAtIndex(QMessageBox *alert, int index);

  QPointer<QMessageBox> EditAlert;
  QPointer<QMessageBox> oldPWDAlert;
  ZQOptionRow *reFindPasswdView = nullptr;

 private:
  QMessageBox *showLoginAlert();

  std::unique_ptr<Host> host_;
};
