#include "app/main/zq_app_traffic.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/settings/zq_network_traffic_dao.h"
#include "app/shell/zq_shell_services.h"
#include "app/system/zq_network_traffic_counter.h"

// The shell's traffic tick takes what the stream callbacks counted and
// records it into the day rows of the app's store.
TEST(AppTraffic, TheShellsTrafficServiceIsTheStore) {
  const auto before = zqAppShellServices().traffic;
  zqInstallTraffic();
  auto traffic = zqAppShellServices().traffic;
  EXPECT_EQ(traffic, zqsettings::ZQNetworkTrafficDao::sharedInstance());
  ZQNetworkTrafficCounter::take();
  ZQNetworkTrafficCounter::add(1500);
  EXPECT_EQ(traffic->takeTempByteSize(), 1500);
  EXPECT_EQ(traffic->takeTempByteSize(), 0);
  zqAppShellServices().traffic = before;
}
