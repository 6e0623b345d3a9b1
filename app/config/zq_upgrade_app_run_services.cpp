#include "app/config/zq_upgrade_run_services.h"

// Placeholder until the upgrade run lands.
ZQUpgradeRunServices zqAppUpgradeRunServices() { return {}; }
