// The region picker in the screen registry.
#include "app/account/screens/account_country_list_screens.h"
#include "app/account/screens/zq_country_list_view_controller.h"
#include "platform/ui/registry.h"

void registerCountryListScreens() {
  platform::ui::ScreenRegistry::add("ZQCountryListViewController",
                                    [] { return new ZQCountryListViewController; });
}
