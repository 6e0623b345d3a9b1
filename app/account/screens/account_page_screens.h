#pragma once
// The account page with its user-name, password and contact changes in the
// screen registry, each screen under its routing identifier.

void registerAccountPageScreens();
