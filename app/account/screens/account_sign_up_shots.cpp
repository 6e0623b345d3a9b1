/*
 * Defines registerSignUpShots() as an empty function, so calling it registers nothing.
 */
#include "app/account/screens/account_sign_up_screens.h"

void registerSignUpShots() {}
