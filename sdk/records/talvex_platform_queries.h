// Find objects of the platform lists: the records a find handle hands out
// one by one, in the order the device listed them.
#pragma once

#include <list>

#include "sdk/records/talvex_network_records.h"
#include "sdk/records/talvex_org_records.h"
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

// Find object of a platform's organisation nodes.
class COrgQryList : public CBaseQuery {
 public:
  std::list<tagstTALVEXOrgDetailInfo> m_lstOrgInfo;
};

// Find object of a channel's alarm history.
class CAlarmQryList : public CBaseQuery {
 public:
  std::list<tagTALVEXFindAlarmInfo> m_lstAlarmInfo;
};

}  // namespace ns_RirIRE
