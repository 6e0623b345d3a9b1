#include <gtest/gtest.h>

#include "app/shell/zq_shell_services.h"
#include "app/system/zq_network_traffic_counter.h"

// Without an installed service the shell's traffic tick takes what the
// stream and talk callbacks counted, and the count starts again.
TEST(ZQCountedNetworkTraffic, TheDefaultServiceTakesWhatTheCallbacksCounted) {
  const ZQAppShellServices defaults;
  ASSERT_TRUE(defaults.traffic);
  ZQNetworkTrafficCounter::take();
  ZQNetworkTrafficCounter::add(4096);
  ZQNetworkTrafficCounter::add(904);
  EXPECT_EQ(defaults.traffic->takeTempByteSize(), 5000);
  EXPECT_EQ(defaults.traffic->takeTempByteSize(), 0);
  defaults.traffic->recordByteSize(5000);  // logs only until the table exists
}
