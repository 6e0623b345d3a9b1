// The batch step of the platform resources.
#include "sdk/zeze/unfiled_zeze_batch.h"

#include <vector>

#include "sdk/base/log.h"
#include "sdk/zeze/engine/zeze_result.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr ZezeField kResultFields[] = {
    ZEZE_FIELD(tagstTALVEXBatchResultInfo, dwResultCode, "ResultCode", Int32),
};
constexpr ZezeTable kResult{kResultFields, sizeof(tagstTALVEXBatchResultInfo)};
constexpr ZezeField kResultWithIdFields[] = {
    ZEZE_FIELD(tagstTALVEXBatchResultInfo, dwID, "ID", Int32),
    ZEZE_FIELD(tagstTALVEXBatchResultInfo, dwResultCode, "ResultCode", Int32),
};
constexpr ZezeTable kResultWithId{kResultWithIdFields, sizeof(tagstTALVEXBatchResultInfo)};

struct Created {
  uint32_t id;
};
constexpr ZezeField kCreatedFields[] = {ZEZE_FIELD(Created, id, "CreatedID", UInt32)};
constexpr ZezeTable kCreated{kCreatedFields, sizeof(Created)};

}  // namespace

uint32_t zezeCreatedID(const CZezeReply &reply) {
  Created created{};
  zezeRead(zezeMember(reply.root, "Response"), kCreated, created);
  return created.id;
}

int zezeRunBatch(CZezeBase &family, const ZezeBatchStep &step, tagstTALVEXBatchDeleteList *list) {
  if (list == nullptr || (list->dwNum > 0 && list->pstList == nullptr)) {
    SDK_LOG_AS(4, step.name, "Invalid param, batch list : %p", static_cast<const void *>(list));
    return kZezeInvalidParam;
  }
  const int32_t sent = list->dwNum > 0 ? list->dwNum : 0;
  cJSON *body = zezeNewObject();
  if (step.countKey != nullptr) zezeAddNumber(body, step.countKey, sent);
  std::vector<int32_t> ids(static_cast<size_t>(sent));
  for (int32_t i = 0; i < sent; ++i) ids[static_cast<size_t>(i)] = list->pstList[i].dwID;
  zezeAttach(body, step.idsKey, zezeWriteNumbers(ids.data(), static_cast<uint32_t>(sent)));
  if (step.extra) step.extra(body);
  CZezeReply reply;
  const int rc = zezeRun(family, {step.name, step.verb, step.path, zezePrint(body)}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *results = zezeMember(reply.data, "Result");
  if (!cJSON_IsArray(results)) {
    if (step.missingLine != nullptr) SDK_LOG_AS(4, step.name, "%s", step.missingLine);
    return kZezeJsonError;
  }
  zezeReadArray(results, step.readsId ? kResultWithId : kResult, list->pstList,
                static_cast<uint32_t>(sent));
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezeBatch() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kResult", &kResult},
      {"kResultWithId", &kResultWithId},
      {"kCreated", &kCreated},
  };
  return kAll;
}

}  // namespace ns_RirIRE
