#pragma once
// The region picker's identifier.

void registerCountryListScreens();
