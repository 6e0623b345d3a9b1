/*
 * Fills the shell's traffic slot with the shared store, replacing any earlier service.
 */
#include "app/main/zq_app_traffic.h"

#include "app/settings/zq_network_traffic_dao.h"
#include "app/shell/zq_shell_services.h"

void zqInstallTraffic() {
  zqAppShellServices().traffic = zqsettings::ZQNetworkTrafficDao::sharedInstance();
}
