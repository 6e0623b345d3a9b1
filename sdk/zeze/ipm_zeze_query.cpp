// The publishing family's query body, page path and ID arrays.
#include "sdk/zeze/ipm_zeze_query.h"

#include <cstdio>

#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

std::string ipmQueryBody(int32_t num, const tagTALVEXQueryCond *conds) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Num", num);
  cJSON *list = cJSON_AddArrayToObject(body, "QueryInfoList");
  for (int32_t i = 0; i < num; ++i) {
    cJSON *item = cJSON_CreateObject();
    if (conds != nullptr) {
      cJSON_AddNumberToObject(item, "QryType", conds[i].dwQryType);
      cJSON_AddNumberToObject(item, "QryCondition", conds[i].dwQryCondition);
      cJSON_AddStringToObject(item, "QryData", conds[i].szQryData);
    }
    cJSON_AddItemToArray(list, item);
  }
  return zezePrint(body);
}

std::string ipmQueryPath(const char *base, uint32_t limit, uint32_t offset) {
  char query[64];
  std::snprintf(query, sizeof query, "?Limit=%d&Offset=%d", static_cast<int32_t>(limit),
                static_cast<int32_t>(offset));
  return std::string(base) + query;
}

cJSON *ipmIDArray(const tagTALVEXIDList &ids) {
  cJSON *array = cJSON_CreateArray();
  for (uint32_t i = 0; i < ids.udwNum && ids.pudwIDList != nullptr; ++i)
    cJSON_AddItemToArray(array, cJSON_CreateNumber(static_cast<int32_t>(ids.pudwIDList[i])));
  return array;
}

}  // namespace ns_RirIRE
