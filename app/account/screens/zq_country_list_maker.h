#pragma once
// The country list the sign-up and recovery screens present: the list
// screen itself behind their seam (zq_country_list_seam.h).

void zqInstallCountryListMaker();
