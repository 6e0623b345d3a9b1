// One event subscription a device object keeps under its own identity (the
// ZEZE device's people-library subscriptions; the ONVIF device object keeps
// the same record for its ZEZE alarm subscriptions).
#pragma once

#include <cstdint>

namespace ns_RirIRE {

struct CEventSubscriptionInfo {
  int32_t dwReserved = 0;
  uint32_t udwSubscribeID = 0;       // the map key as well
  int32_t bWanSubscribe = 0;         // 1: on the WAN alarm connection
  uint32_t udwWanSubscribeMode = 0;  // WAN only: 2 ordinary, 1 permanent
  uint32_t udwType = 0;              // the alarm types asked for
  int32_t dwRenewFailCount = 0;
};

}  // namespace ns_RirIRE
