// Pieces the face and vehicle monitor operations share.
#pragma once

#include <cJSON.h>

#include <cstdint>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_smart_records.h"

namespace ns_RirIRE {

// Adds "LinkageStrategyNum", "LinkageStrategy", "WeekPlan" and
// "MonitorDefenceInfo" of `m` to `body`, in this order.
void smartMonitorBodyTail(CSmartZEZE &family, const tagTALVEXMonitorInfo &m, cJSON *body);
// Reads the strategies (allocating their array), the week plan and the
// validity of one listed monitor item; 105 when the item claims more
// strategies than a monitor may hold or the array cannot be allocated.
int32_t smartReadListedMonitorTail(CSmartZEZE &family, const char *name, const cJSON *item,
                                   tagTALVEXMonitorInfo &m);
// The result of a batch delete of monitors: the count and the results,
// never beyond the `held` entries the caller sent; 11 without "Result".
int32_t smartReadBatchDelete(const char *name, const cJSON *data, uint32_t held,
                             tagTALVEXBatchOperateList &list);

}  // namespace ns_RirIRE
