#pragma once
// The account page with its user-name, password and contact changes in the
// registries: each screen under its routing identifier, and the shots
// "account.page.*", "account.username.*", "account.password.*" and
// "account.contact.*".

void registerAccountPageScreens();
void registerAccountPageShots();
