// The publishing family's query body, page path and ID arrays.
#include "sdk/zeze/ipm_zeze_query.h"

#include <cstdio>

#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

// One condition of the query body; a caller without conditions sends empty
// objects, so that the members go out only when `given` is set.
struct QuerySlot {
  tagTALVEXQueryCond cond;
  uint32_t given;
};
constexpr ZezeField kQuerySlotFields[] = {
    ZEZE_WHEN(QuerySlot, given, 1, ZEZE_FIELD(QuerySlot, cond.dwQryType, "QryType", Int32)),
    ZEZE_WHEN(QuerySlot, given, 1,
              ZEZE_FIELD(QuerySlot, cond.dwQryCondition, "QryCondition", Int32)),
    ZEZE_WHEN(QuerySlot, given, 1, ZEZE_FIELD(QuerySlot, cond.szQryData, "QryData", Text)),
};
constexpr ZezeTable kQuerySlotTable{kQuerySlotFields, sizeof(QuerySlot)};

struct QueryHead {
  int32_t dwNum;
};
constexpr ZezeField kQueryHeadFields[] = {
    ZEZE_FIELD(QueryHead, dwNum, "Num", Int32),
};
constexpr ZezeTable kQueryHeadTable{kQueryHeadFields, sizeof(QueryHead)};

constexpr ZezeField kPageHeadFields[] = {
    ZEZE_FIELD(tagTALVEXPageResult, udwTotal, "Total", UInt32),
    ZEZE_FIELD(tagTALVEXPageResult, udwOffset, "Offset", UInt32),
    ZEZE_FIELD(tagTALVEXPageResult, udwNum, "Num", UInt32),
};
constexpr ZezeTable kPageHeadTable{kPageHeadFields, sizeof(tagTALVEXPageResult)};

}  // namespace

std::string ipmQueryBody(int32_t num, const tagTALVEXQueryCond *conds) {
  cJSON *body = zezeWrite(kQueryHeadTable, QueryHead{num});
  cJSON *list = zezeWriteNumbers(static_cast<const int32_t *>(nullptr), 0);
  for (int32_t i = 0; i < num; ++i) {
    QuerySlot slot{};
    if (conds != nullptr) slot = {conds[i], 1};
    zezeAppend(list, zezeWrite(kQuerySlotTable, slot));
  }
  zezeAttach(body, "QueryInfoList", list);
  return zezePrint(body);
}

std::string ipmQueryPath(const char *base, uint32_t limit, uint32_t offset) {
  char query[64];
  std::snprintf(query, sizeof query, "?Limit=%d&Offset=%d", static_cast<int32_t>(limit),
                static_cast<int32_t>(offset));
  return std::string(base) + query;
}

cJSON *ipmIDArray(const tagTALVEXIDList &ids) {
  // The IDs go out as signed numbers.
  return zezeWriteNumbers(reinterpret_cast<const int32_t *>(ids.pudwIDList),
                          ids.pudwIDList != nullptr ? ids.udwNum : 0);
}

void ipmReadPageHead(const cJSON *data, tagTALVEXPageResult &page) {
  zezeRead(data, kPageHeadTable, page);
}

uint32_t ipmReadCount(const cJSON *data, const char *member) {
  uint32_t count = 0;
  const ZezeField field[] = {{member, ZezeKind::UInt32, 0, sizeof count}};
  zezeReadFields(data, ZezeTable{field, sizeof count}, &count);
  return count;
}

std::span<const ZezeNamedTable> zezeTablesOfIpmZezeQuery() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kPageHeadTable", &kPageHeadTable},
      {"kQueryHeadTable", &kQueryHeadTable},
      {"kQuerySlotTable", &kQuerySlotTable},
  };
  return kAll;
}

}  // namespace ns_RirIRE
