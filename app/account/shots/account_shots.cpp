/*
 * Registers the account shots, one group after another.
 */
#include "app/account/shots/account_shots.h"

void registerAccountShots() {
  registerCountryListShots();
  registerLoginShots();
  registerAccountPageShots();
  registerSignUpShots();
}
