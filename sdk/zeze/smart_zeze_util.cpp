#include "sdk/zeze/smart_zeze_util.h"

#include <algorithm>

#include "sdk/base/json_get.h"
#include "sdk/zeze/zeze_parse_util.h"

namespace ns_RirIRE {

void smartAddIDArray(cJSON *obj, const char *key, const uint32_t *ids, uint32_t n) {
  cJSON *array = cJSON_AddArrayToObject(obj, key);
  for (uint32_t i = 0; ids != nullptr && i < n; ++i)
    cJSON_AddItemToArray(array, cJSON_CreateNumber(static_cast<double>(ids[i])));
}

uint32_t smartFillBatch(const cJSON *array, uint32_t count, uint32_t sent,
                        tagTALVEXBatchOperateList &results, const SmartBatchMembers &members) {
  if (results.pstBatchList == nullptr) return 0;
  const uint32_t n = std::min({count, arrayLength(array), sent});
  uint32_t j = 0;
  for (const cJSON *e = n > 0 ? array->child : nullptr; e != nullptr && j < n; e = e->next, ++j) {
    tagTALVEXBatchOperateInfo &entry = results.pstBatchList[j];
    if (members.reqSeq != nullptr) GetUINT32(e, members.reqSeq, entry.udwReqSeq);
    GetUINT32(e, members.code, entry.udwResultCode);
    GetUINT32(e, members.id, entry.udwID);
  }
  return j;
}

}  // namespace ns_RirIRE
