// The batch step of the platform resources.
#include "sdk/zeze/unfiled_zeze_batch.h"

#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/zeze/engine/zeze_result.h"

namespace ns_RirIRE {

int zezeRunBatch(CZezeBase &family, const ZezeBatchStep &step, tagstTALVEXBatchDeleteList *list) {
  if (list == nullptr || (list->dwNum > 0 && list->pstList == nullptr)) {
    SDK_LOG_AS(4, step.name, "Invalid param, batch list : %p", static_cast<const void *>(list));
    return kZezeInvalidParam;
  }
  const int32_t sent = list->dwNum > 0 ? list->dwNum : 0;
  cJSON *body = cJSON_CreateObject();
  if (step.countKey != nullptr) cJSON_AddNumberToObject(body, step.countKey, sent);
  cJSON *ids = cJSON_AddArrayToObject(body, step.idsKey);
  for (int32_t i = 0; i < sent; ++i) {
    cJSON_AddItemToArray(ids, cJSON_CreateNumber(list->pstList[i].dwID));
  }
  if (step.extra) step.extra(body);
  CZezeReply reply;
  const int rc = zezeRun(family, {step.name, step.verb, step.path, zezePrint(body)}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *results = cJSON_GetObjectItem(reply.data, "Result");
  if (!cJSON_IsArray(results)) {
    if (step.missingLine != nullptr) SDK_LOG_AS(4, step.name, "%s", step.missingLine);
    return kZezeJsonError;
  }
  int32_t i = 0;
  for (const cJSON *e = results->child; e != nullptr && i < sent; e = e->next, ++i) {
    tagstTALVEXBatchResultInfo &entry = list->pstList[i];
    if (step.readsId) GetINT32(e, "ID", entry.dwID);
    GetINT32(e, "ResultCode", entry.dwResultCode);
  }
  return kZezeOk;
}

}  // namespace ns_RirIRE
