/*
 * Fills the screen registry with the account screens by calling one register function per group,
 * then installs the country list maker as the last step.
 */
#include "app/account/screens/account_screens.h"

#include "app/account/screens/account_country_list_screens.h"
#include "app/account/screens/account_login_screens.h"
#include "app/account/screens/account_page_screens.h"
#include "app/account/screens/account_sign_up_screens.h"
#include "app/account/screens/zq_country_list_maker.h"

// One line per screen file: each registers its own identifiers.
void registerAccountScreens() {
  registerCountryListScreens();
  registerLoginScreens();
  registerAccountPageScreens();
  registerSignUpScreens();
  zqInstallCountryListMaker();
}
