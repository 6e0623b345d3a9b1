// Find objects of the platform lists: the records a find handle hands out
// one by one, in the order the device listed them.
#pragma once

#include <list>

#include "sdk/records/talvex_network_records.h"
#include "sdk/records/talvex_records.h"
#include "sdk/records/talvex_security_records.h"

namespace ns_RirIRE {

// Find object of the channels a CDN distributes.
class CCDNChlQryList : public CBaseQuery {
 public:
  std::list<tagstTALVEXCDNChnInfo> m_lstCDNChlInfo;
};

// Find object of a user's channel permissions.
class CChnPermissionQryList : public CBaseQuery {
 public:
  std::list<tagTALVEXChnPermissionInfo> m_lstChnPermission;
};

}  // namespace ns_RirIRE
