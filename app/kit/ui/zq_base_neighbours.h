#pragma once
// Stand-ins for the screens and views the base screens name but that come
// with other parts of the app: the privacy consent dialog, the launch
// advertisement, the app-lock screens and the device QR code detail screen.
// Each keeps only what the base
// screens read or call, so that tests drive them; the real classes replace
// them.

#include <QLabel>
#include <QPushButton>
#include <functional>

#include "app/kit/ui/ui_selected_table_view_cell.h"
#include "app/kit/ui/zq_base_navigation_button.h"
#include "app/kit/ui/zq_base_view_controller.h"
#include "app/kit/ui/zq_launch_neighbours.h"
#include "platform/ui/table_view.h"

// The privacy consent dialog: a dimmed cover over the screen with a panel;
// its three handlers are called by agree, the privacy-policy link and the
// service-agreement link.
class ZQCustomSecurityAlertView : public QWidget {
 public:
  // A new dialog sized to the screen.
  static ZQCustomSecurityAlertView *instanceView();

  std::function<void(bool)> rightButtonClickedBlock;
  std::function<void(bool)> policyButtonClickedBlock;
  std::function<void(bool)> serviceButtonClickedBlock;

  // What the dialog's buttons do (the links only with a network).
  void onRightButtonClick();
  void onPolicyButtonClick();
  void onServiceButtonClick();

 protected:
  void paintEvent(QPaintEvent *event) override;
};

// The app-lock screens, on which the edge swipe must never pop.
class ZQGeustruePWDCheckViewController : public ZQBaseViewController {};
class ZQTextPWDCheckViewController : public ZQBaseViewController {};
class ZQPasswordProtectionViewController : public ZQBaseViewController {};

// The device QR code detail screen: opened from device sharing it must not
// be swiped away.
class ZQDeviceQRCodeDetailViewController : public ZQBaseViewController {
 public:
  bool calledByShareDevice = false;
};

// The navigation bars' back and menu buttons as the base screens' bars
// place them.
ZQBaseNavigationBackButton *makeNavigationBackButton(QWidget *parent);
ZQBaseNavigationMenuButton *makeNavigationMenuButton(QWidget *parent);
