#include "app/config/zq_upgrade_query_services.h"

// Placeholder until the version queries land.
ZQUpgradeQueryServices zqAppUpgradeQueryServices() { return {}; }
