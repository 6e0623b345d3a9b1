// The access-control family's paged query bodies.
#include "sdk/zeze/pacs_zeze_query.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "sdk/base/log.h"
#include "sdk/zeze/zeze_codes.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kAlarmTypeCondition = 8;
constexpr int32_t kAlarmSubTypeCondition = 16;

using Condition = tagTALVEXPagedQueryCondition;
constexpr ZezeField kConditionFields[] = {
    ZEZE_FIELD(Condition, dwQryType, "QryType", Int32),
    ZEZE_FIELD(Condition, dwQryCondition, "QryCondition", Int32),
    ZEZE_FIELD(Condition, szQryData, "QryData", Text),
};
constexpr ZezeTable kCondition{kConditionFields, sizeof(Condition)};

// A type 8 or 16 condition with its codes as names: the caller's 256 bytes
// hold at most 128 codes, and no name is longer than 60 characters.
struct NamedCondition {
  int32_t type;
  int32_t condition;
  char names[128 * 64];
};
constexpr ZezeField kNamedConditionFields[] = {
    ZEZE_FIELD(NamedCondition, type, "QryType", Int32),
    ZEZE_FIELD(NamedCondition, condition, "QryCondition", Int32),
    ZEZE_FIELD(NamedCondition, names, "QryData", Text),
};
constexpr ZezeTable kNamedCondition{kNamedConditionFields, sizeof(NamedCondition)};

// The members around the conditions, in the orders of the layouts.
struct QueryHead {
  int64_t num, limit, offset;
};
constexpr ZezeField kQueryNumFields[] = {
    ZEZE_FIELD(QueryHead, num, "Num", Int64),
};
constexpr ZezeTable kQueryNum{kQueryNumFields, sizeof(QueryHead)};
constexpr ZezeField kQueryPageFields[] = {
    ZEZE_FIELD(QueryHead, limit, "Limit", Int64),
    ZEZE_FIELD(QueryHead, offset, "Offset", Int64),
};
constexpr ZezeTable kQueryPage{kQueryPageFields, sizeof(QueryHead)};
constexpr ZezeField kQueryNumPageFields[] = {
    ZEZE_FIELD(QueryHead, num, "Num", Int64),
    ZEZE_FIELD(QueryHead, limit, "Limit", Int64),
    ZEZE_FIELD(QueryHead, offset, "Offset", Int64),
};
constexpr ZezeTable kQueryNumPage{kQueryNumPageFields, sizeof(QueryHead)};
constexpr ZezeField kQueryPageNumFields[] = {
    ZEZE_FIELD(QueryHead, limit, "Limit", Int64),
    ZEZE_FIELD(QueryHead, offset, "Offset", Int64),
    ZEZE_FIELD(QueryHead, num, "Num", Int64),
};
constexpr ZezeTable kQueryPageNum{kQueryPageNumFields, sizeof(QueryHead)};

}  // namespace

std::string pacsIdPath(const char *format, uint32_t id) {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, format, id);
  return path;
}

using Result = tagTALVEXQueryResultInfo;
constexpr ZezeField kPacsResultNumFields[] = {
    ZEZE_FIELD(Result, udwNum, "Num", UInt32),
};
constexpr ZezeTable kPacsResultNum{kPacsResultNumFields, sizeof(Result)};
constexpr ZezeField kPacsResultTotalFields[] = {
    ZEZE_FIELD(Result, udwTotal, "Total", UInt32),
};
constexpr ZezeTable kPacsResultTotal{kPacsResultTotalFields, sizeof(Result)};
constexpr ZezeField kPacsResultOffsetFields[] = {
    ZEZE_FIELD(Result, udwOffset, "Offset", UInt32),
};
constexpr ZezeTable kPacsResultOffset{kPacsResultOffsetFields, sizeof(Result)};
constexpr ZezeField kPacsResultPageFields[] = {
    ZEZE_FIELD(Result, udwTotal, "Total", UInt32),
    ZEZE_FIELD(Result, udwOffset, "Offset", UInt32),
    ZEZE_FIELD(Result, udwNum, "Num", UInt32),
};
constexpr ZezeTable kPacsResultPage{kPacsResultPageFields, sizeof(Result)};

constexpr ZezeField kPacsCountNumFields[] = {
    ZEZE_FIELD(PacsCount, value, "Num", UInt32),
};
constexpr ZezeTable kPacsCountNum{kPacsCountNumFields, sizeof(PacsCount)};
constexpr ZezeField kPacsCountTotalFields[] = {
    ZEZE_FIELD(PacsCount, value, "Total", UInt32),
};
constexpr ZezeTable kPacsCountTotal{kPacsCountTotalFields, sizeof(PacsCount)};
constexpr ZezeField kPacsCountSizeFields[] = {
    ZEZE_FIELD(PacsCount, value, "Size", UInt32),
};
constexpr ZezeTable kPacsCountSize{kPacsCountSizeFields, sizeof(PacsCount)};

constexpr ZezeField kPacsCreatedFields[] = {
    ZEZE_FIELD(PacsCount, value, "CreatedID", UInt32),
};
constexpr ZezeTable kPacsCreated{kPacsCreatedFields, sizeof(PacsCount)};

void pacsReadCreated(const CZezeReply &reply, uint32_t *out) {
  if (out == nullptr) return;
  // The envelope's member is the one its reader handed over.
  const cJSON *holder = reply.created != nullptr ? zezeMember(reply.root, "Response") : reply.data;
  PacsCount created{*out};
  zezeRead(holder, kPacsCreated, created);
  *out = created.value;
}

int32_t pacsConditionArray(const char *function, const PacsQuery &q, const PacsAlarmNaming *naming,
                           cJSON *array) {
  const int64_t n = std::clamp<int64_t>(q.num, 0, q.maxConditions);
  if (n > 0 && q.conditions == nullptr) {
    SDK_LOG_AS(4, function, "query conditions missing, Num : %lld", static_cast<long long>(q.num));
    return kZezeInvalidParam;
  }
  for (int64_t i = 0; i < n; ++i) {
    const Condition &c = q.conditions[i];
    if (naming == nullptr ||
        (c.dwQryType != kAlarmTypeCondition && c.dwQryType != kAlarmSubTypeCondition)) {
      zezeAppend(array, zezeWrite(kCondition, c));
      continue;
    }
    const bool sub = c.dwQryType == kAlarmSubTypeCondition;
    const std::string data = pacsText(c.szQryData);
    std::string names;
    const int32_t rc =
        sub ? getAlarmSubDescribes(data.c_str(), names) : getAlarmDescribes(data.c_str(), names);
    if (rc != 0) {
      SDK_LOG_AS(4, function, sub ? naming->subTypeLine : naming->typeLine, kZezeInvalidParam);
      return rc;
    }
    auto named = std::make_unique<NamedCondition>();
    named->type = c.dwQryType;
    named->condition = c.dwQryCondition;
    copyField(named->names, names);
    zezeAppend(array, zezeWrite(kNamedCondition, *named));
  }
  return 0;
}

int32_t pacsQueryBody(const char *function, const PacsQuery &q, PacsQueryLayout layout,
                      const char *listKey, const PacsAlarmNaming *naming, std::string &body) {
  cJSON *array = zezeWriteArray(kCondition, static_cast<const Condition *>(nullptr), 0);
  const int32_t rc = pacsConditionArray(function, q, naming, array);
  if (rc != 0) {
    cJSON_Delete(array);
    return rc;
  }
  const QueryHead head{q.num, q.limit, q.offset};
  // Some layouts send the conditions only when "Num" asks for any.
  bool listed = true;
  cJSON *o = nullptr;
  switch (layout) {
    case PacsQueryLayout::NumListPage:
      o = zezeWrite(kQueryNum, head);
      if (q.num != 0) {
        zezeAttach(o, listKey, array);
      } else {
        cJSON_Delete(array);
      }
      zezeWriteFields(o, kQueryPage, &head);
      body = zezePrint(o);
      return 0;
    case PacsQueryLayout::PageNumListIfAny:
      o = zezeWrite(kQueryPageNum, head);
      listed = q.num != 0;
      break;
    case PacsQueryLayout::NumPageList: o = zezeWrite(kQueryNumPage, head); break;
    case PacsQueryLayout::PageNumList: o = zezeWrite(kQueryPageNum, head); break;
  }
  if (listed) {
    zezeAttach(o, listKey, array);
  } else {
    cJSON_Delete(array);
  }
  body = zezePrint(o);
  return 0;
}

bool pacsCopyPicture(tagTALVEXFileInfo &picture, const unsigned char *bytes, size_t n) {
  if (n > picture.Size || (n > 0 && picture.Data == nullptr)) return false;
  if (n > 0) std::memcpy(picture.Data, bytes, n);
  picture.Size = static_cast<uint32_t>(n);
  return true;
}

std::span<const ZezeNamedTable> zezeTablesOfPacsZezeQuery() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kCondition", &kCondition},
      {"kNamedCondition", &kNamedCondition},
      {"kQueryNum", &kQueryNum},
      {"kQueryPage", &kQueryPage},
      {"kQueryNumPage", &kQueryNumPage},
      {"kQueryPageNum", &kQueryPageNum},
      {"kPacsTime", &kPacsTime},
      {"kPacsResultNum", &kPacsResultNum},
      {"kPacsResultTotal", &kPacsResultTotal},
      {"kPacsResultOffset", &kPacsResultOffset},
      {"kPacsResultPage", &kPacsResultPage},
      {"kPacsCountNum", &kPacsCountNum},
      {"kPacsCountTotal", &kPacsCountTotal},
      {"kPacsCountSize", &kPacsCountSize},
      {"kPacsCreated", &kPacsCreated},
  };
  return kAll;
}

}  // namespace ns_RirIRE
