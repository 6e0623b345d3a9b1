// The recovery screens as the user meets them: the manual entry typed and
// with its date sheet open, the send screens for a phone and a mailbox, and
// a retrieved password.
#include "app/devices/screens/zq_device_pwd_recovery_screens.h"
#include "app/devices/shots/devices_shots.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "platform/ui/registry.h"

namespace {

// Puts the screen in a navigation controller and loads its view at once, so that callers can reach
// its controls. The window is returned without being shown.
QWidget *inStack(platform::ui::ViewController *screen) {
  auto *nav = new ZQBaseNavigationController;
  nav->resize(platform::ui::kDefaultWindowSize);
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  return nav;
}

QWidget *manualShot(bool sheet) {
  auto *screen = new ZQOtherReSetDevicePwdViewController;
  // Has to come before the lines below, which use controls that belong to the loaded view.
  QWidget *nav = inStack(screen);
  screen->DiviceList->setText("AB12CD34EF56GH78IJ90");
  // The picker and the label are set separately, so both must be given the same date for the sheet
  // and the form to agree.
  screen->datePicker->datePicker->setDate(QDate(2026, 12, 30));
  screen->dateLable->setText("2026-12-30");
  if (sheet) screen->datebutton();
  return nav;
}

QWidget *phoneShot(bool isPhone) {
  auto *screen = new ZQShowPhoneViewController;
  ZQShowPhoneInput input;
  // The contact kind and its masked text go together: true gives Phone with "138****0000", false
  // gives Mailbox with "a***@example.com".
  input.contact = isPhone ? ZQRecoveryContact::Phone : ZQRecoveryContact::Mailbox;
  input.phoneString = isPhone ? "138****0000" : "a***@example.com";
  input.dataString = "QR-PAYLOAD";
  // The input is handed over before inStack() loads the view, the reverse of manualShot(), which
  // fills controls afterwards.
  screen->openWith(input);
  return inStack(screen);
}

}  // namespace

void registerDevicePwdRecoveryShots() {
  using platform::ui::ShotRegistry;
  ShotRegistry::add({"devices.recovery.manual", [] { return manualShot(false); }});
  ShotRegistry::add({"devices.recovery.manual-date", [] { return manualShot(true); }});
  ShotRegistry::add({"devices.recovery.phone", [] { return phoneShot(true); }});
  ShotRegistry::add({"devices.recovery.mail", [] { return phoneShot(false); }});
  ShotRegistry::add({"devices.recovery.password", [] {
                       auto *screen = new ZQShowDevicePwdViewController;
                       // As in phoneShot(), the input is in place before the view loads.
                       screen->openWith(ZQShowDevicePwdInput{"找回成功！", "dev-Secret-9"});
                       return inStack(screen);
                     }});
}
