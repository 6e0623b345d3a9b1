#pragma once
// The account screens' named screenshots ("account.*") for the screenshot
// tool. Call once, after registerAccountScreens().

void registerAccountShots();

// One per screen file, called by the one above.
void registerCountryListShots();  // "account.country-list.*"
void registerLoginShots();        // "account.login.*"
void registerAccountPageShots();  // "account.page.*", "account.username.*", "account.password.*",
                                  // "account.contact.*"
void registerSignUpShots();       // "account.signup.*", "account.recovery.*"
