#pragma once
// The version queries' calls: the device SDK, ZEZE, the VexTal SDK and the
// maker's upgrade server.

struct ZQUpgradeQueryServices {};

// The app's: the facades and the upgrade server client
// (zq_upgrade_app_query_services.cpp).
ZQUpgradeQueryServices zqAppUpgradeQueryServices();
