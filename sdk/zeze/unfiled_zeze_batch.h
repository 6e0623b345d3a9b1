// The batch step of the platform resources: one request naming the IDs of a
// caller's batch list, and the device's per-ID results read back into it.
#pragma once

#include <cJSON.h>

#include <functional>

#include "sdk/records/talvex_batch_records.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

struct ZezeBatchStep {
  const char *name;  // the operation, for its log lines
  ZezeVerb verb;
  const char *path;
  const char *idsKey;                  // the array of IDs
  const char *countKey = nullptr;      // a count member sent before the IDs, or null
  std::function<void(cJSON *)> extra;  // members sent after the IDs, or null
  const char *missingLine = nullptr;   // logged when the reply lacks "Result"
  bool readsId = false;                // each result also names its "ID"
};

// Sends the IDs of the list's entries in order (a count below 0 sends an
// empty list), then copies "ResultCode" (and "ID" where the step says so) of
// each "Result" item into the entry of the same index, for no more entries
// than were sent and than "Result" holds. 102 unsent for a missing list or a
// positive count without entries; 204 when the reply lacks "Result".
int zezeRunBatch(CZezeBase &family, const ZezeBatchStep &step, tagstTALVEXBatchDeleteList *list);

// The "CreatedID" the envelope of a creation's reply carries, as GetUINT32
// reads it (0 when the reply has none).
uint32_t zezeCreatedID(const CZezeReply &reply);

}  // namespace ns_RirIRE
