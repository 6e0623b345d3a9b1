#pragma once
// The upgrade run's calls: upgrade starts and status queries by path.

struct ZQUpgradeRunServices {};

// The app's: the facades (zq_upgrade_app_run_services.cpp).
ZQUpgradeRunServices zqAppUpgradeRunServices();
