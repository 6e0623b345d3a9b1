#pragma once
// The base of the top-level section screens reached from the side menu: the
// first of them puts the privacy consent over itself when a newer policy
// must be accepted (never during the welcome and login flow), and opens the
// privacy policy and the service agreement from it.

#include <functional>
#include <string>

#include "app/kit/screens/zq_base_view_controller.h"

class ZQCustomSecurityAlertView;

class ZQBaseHomeViewController : public ZQBaseViewController {
  Q_OBJECT

 public:
  explicit ZQBaseHomeViewController(QWidget *parent = nullptr) : ZQBaseViewController(parent) {}

  ZQCustomSecurityAlertView *securityAlertView = nullptr;

  void showSecurityAlertView();

  // The app's short version text ("2.27.0"), which decides whether the
  // policy counts as shown; until the app sets it, the setting
  // "ZQ_APP_SHORT_VERSION", else "1.0.0".
  static void setAppShortVersion(std::function<std::string()> version);
  static std::string appShortVersion();

  // Pushes the web page screen with the document for the UI language and
  // service area onto `nav`, not animated (the sign-up's two links).
  static void openPolicyPage(platform::ui::NavigationController *nav, ZQPolicyDocument document);
  // The same with the app's own copy of the document (the consent's two
  // links): readable offline, and nothing goes to the network before consent.
  static void openShippedPolicyPage(platform::ui::NavigationController *nav,
                                    ZQPolicyDocument document);

 protected:
  void initListener() override;
};
