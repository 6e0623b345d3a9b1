// What the publishing family's "QueryByCondition" lists share: the query
// body, the page path and the page reply that appends to the caller's list.
#pragma once

#include <cJSON.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <string>

#include "sdk/records/talvex_ipm_records.h"
#include "sdk/zeze/engine/zeze_json.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

// {"Num": num, "QueryInfoList": [...]}: one object per condition while
// i < num (none for 0 or less); each object empty when `conds` is null.
// Printed formatted.
std::string ipmQueryBody(int32_t num, const tagTALVEXQueryCond *conds);

// `base` + "?Limit=<limit>&Offset=<offset>", both printed signed.
std::string ipmQueryPath(const char *base, uint32_t limit, uint32_t offset);

// Reads "Total", "Offset" and "Num" of `data` into `page` (a missing member
// leaves its field).
void ipmReadPageHead(const cJSON *data, tagTALVEXPageResult &page);

// The unsigned count member `member` of `data`, 0 without it.
uint32_t ipmReadCount(const cJSON *data, const char *member);

// Reads "Total", "Offset" and "Num" of `data` into `page` (a missing member
// leaves its field). When "Num" is not 0: without the array `udwNum` becomes
// 0; otherwise the smaller of "Num" and the array's size, and that many
// zero-filled records, each filled by `fill(element, record)`, are appended
// to `out` in array order.
template <class Rec, class Fill>
void ipmReadPage(const cJSON *data, const char *array, tagTALVEXPageResult &page,
                 std::list<Rec> &out, Fill fill) {
  ipmReadPageHead(data, page);
  if (page.udwNum == 0) return;
  const cJSON *items = zezeMember(data, array);
  if (!cJSON_IsArray(items)) {
    page.udwNum = 0;
    return;
  }
  page.udwNum = std::min<uint32_t>(page.udwNum, arrayLength(items));
  uint32_t i = 0;
  for (const cJSON *e = items->child; e != nullptr && i < page.udwNum; e = e->next, ++i) {
    Rec rec{};
    fill(e, rec);
    out.push_back(rec);
  }
}

// The lists without paging: "<countMember>" bounds the elements of `array`
// read; 0, or a missing array, appends nothing.
template <class Rec, class Fill>
void ipmReadCounted(const cJSON *data, const char *countMember, const char *array,
                    std::list<Rec> &out, Fill fill) {
  uint32_t count = ipmReadCount(data, countMember);
  const cJSON *items = zezeMember(data, array);
  if (count == 0 || !cJSON_IsArray(items)) return;
  count = std::min<uint32_t>(count, arrayLength(items));
  uint32_t i = 0;
  for (const cJSON *e = items->child; e != nullptr && i < count; e = e->next, ++i) {
    Rec rec{};
    fill(e, rec);
    out.push_back(rec);
  }
}

// An ID list's IDs as a JSON array of signed 32-bit numbers.
cJSON *ipmIDArray(const tagTALVEXIDList &ids);

}  // namespace ns_RirIRE
