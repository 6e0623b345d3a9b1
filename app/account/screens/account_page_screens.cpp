/*
 * Maps the routing identifiers of the account page and its change screens to factories, and
 * installs the input toasts before adding them. The page's entry returns a navigation controller
 * that already holds the page, so it can stand as a section of its own; the other entries return a
 * bare screen, to be pushed onto a stack that exists. Each factory builds a new object when
 * called.
 */
#include "app/account/screens/account_page_screens.h"

#include "app/account/screens/zq_cloud_account_view_controller.h"
#include "app/account/screens/zq_modify_cloud_password_view_controller.h"
#include "app/account/screens/zq_modify_contact_view_controllers.h"
#include "app/account/screens/zq_modify_user_name_view_controller.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "platform/ui/registry.h"

void registerAccountPageScreens() {
  using platform::ui::ScreenRegistry;
  zqaccountpage::installInputToasts();
  ScreenRegistry::add("CloudAccountNavigationController", [] {
    auto *nav = new ZQBaseNavigationController;
    auto *page = new ZQCloudAccountViewController;
    // The page is made here directly, not looked up under an entry of its own, so its identifier
    // is set by hand.
    page->setIdentifier("ZQCloudAccountViewController");
    nav->pushViewController(page, false);
    return nav;
  });
  ScreenRegistry::add("ZQModifyUserNameViewController",
                      [] { return new ZQModifyUserNameViewController; });
  ScreenRegistry::add("ZQModifyCloudPasswordViewController",
                      [] { return new ZQModifyCloudPasswordViewController; });
  ScreenRegistry::add("ZQModifyPhonenumberOrEmailViewController",
                      [] { return new ZQModifyPhonenumberOrEmailViewController; });
  ScreenRegistry::add("ZQModifyPhonenumberOrEmailStepTwoViewController",
                      [] { return new ZQModifyPhonenumberOrEmailStepTwoViewController; });
  ScreenRegistry::add("ZQModifyPhonenumberOrEmailStepThreeViewController",
                      [] { return new ZQModifyPhonenumberOrEmailStepThreeViewController; });
  ScreenRegistry::add("ZQAddNewPhonenumberOrEmailViewController",
                      [] { return new ZQAddNewPhonenumberOrEmailViewController; });
}
