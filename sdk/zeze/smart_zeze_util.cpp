#include "sdk/zeze/smart_zeze_util.h"

#include <algorithm>

#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

using BatchEntry = tagTALVEXBatchOperateInfo;

constexpr ZezeField kBatchSeqVehicleFields[] = {
    ZEZE_FIELD(BatchEntry, udwReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(BatchEntry, udwResultCode, "ResultCode", UInt32),
    ZEZE_FIELD(BatchEntry, udwID, "VehicleID", UInt32),
};
constexpr ZezeTable kBatchSeqVehicle{kBatchSeqVehicleFields, sizeof(BatchEntry)};
constexpr ZezeField kBatchSeqFields[] = {
    ZEZE_FIELD(BatchEntry, udwReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(BatchEntry, udwResultCode, "ResultCode", UInt32),
    ZEZE_FIELD(BatchEntry, udwID, "ID", UInt32),
};
constexpr ZezeTable kBatchSeq{kBatchSeqFields, sizeof(BatchEntry)};
constexpr ZezeField kBatchFields[] = {
    ZEZE_FIELD(BatchEntry, udwResultCode, "ResultCode", UInt32),
    ZEZE_FIELD(BatchEntry, udwID, "ID", UInt32),
};
constexpr ZezeTable kBatch{kBatchFields, sizeof(BatchEntry)};

const ZezeTable &batchTable(SmartBatchMembers members) {
  switch (members) {
    case SmartBatchMembers::SeqCodeVehicleID: return kBatchSeqVehicle;
    case SmartBatchMembers::SeqCodeID: return kBatchSeq;
    case SmartBatchMembers::CodeID: break;
  }
  return kBatch;
}

}  // namespace

void smartAddIDArray(cJSON *obj, const char *key, const uint32_t *ids, uint32_t n) {
  zezeAttach(obj, key, zezeWriteNumbers(ids, n));
}

uint32_t smartFillBatch(const cJSON *array, uint32_t count, uint32_t sent,
                        tagTALVEXBatchOperateList &results, SmartBatchMembers members) {
  return zezeReadArray(array, batchTable(members), results.pstBatchList, std::min(count, sent));
}

std::span<const ZezeNamedTable> zezeTablesOfSmartZezeUtil() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kBatchSeqVehicle", &kBatchSeqVehicle},
      {"kBatchSeq", &kBatchSeq},
      {"kBatch", &kBatch},
  };
  return kAll;
}

}  // namespace ns_RirIRE
