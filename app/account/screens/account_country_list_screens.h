#pragma once
// The region picker's identifier and its shots ("account.country-list.*").

void registerCountryListScreens();
void registerCountryListShots();
