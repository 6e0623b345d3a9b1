// The access-control family's paged query bodies.
#include "sdk/zeze/pacs_zeze_query.h"

#include <algorithm>
#include <cstring>

#include "sdk/base/log.h"
#include "sdk/zeze/zeze_codes.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kAlarmTypeCondition = 8;
constexpr int32_t kAlarmSubTypeCondition = 16;

}  // namespace

int32_t pacsConditionArray(const char *function, const PacsQuery &q, const PacsAlarmNaming *naming,
                           cJSON *array) {
  const int64_t n = std::clamp<int64_t>(q.num, 0, q.maxConditions);
  if (n > 0 && q.conditions == nullptr) {
    SDK_LOG_AS(4, function, "query conditions missing, Num : %lld", static_cast<long long>(q.num));
    return kZezeInvalidParam;
  }
  for (int64_t i = 0; i < n; ++i) {
    const tagTALVEXPagedQueryCondition &c = q.conditions[i];
    std::string data(c.szQryData, strnlen(c.szQryData, sizeof c.szQryData));
    if (naming != nullptr &&
        (c.dwQryType == kAlarmTypeCondition || c.dwQryType == kAlarmSubTypeCondition)) {
      const bool sub = c.dwQryType == kAlarmSubTypeCondition;
      std::string names;
      const int32_t rc =
          sub ? getAlarmSubDescribes(data.c_str(), names) : getAlarmDescribes(data.c_str(), names);
      if (rc != 0) {
        SDK_LOG_AS(4, function, sub ? naming->subTypeLine : naming->typeLine, kZezeInvalidParam);
        return rc;
      }
      data = names;
    }
    cJSON *o = cJSON_CreateObject();
    cJSON_AddNumberToObject(o, "QryType", c.dwQryType);
    cJSON_AddNumberToObject(o, "QryCondition", c.dwQryCondition);
    cJSON_AddStringToObject(o, "QryData", data.c_str());
    cJSON_AddItemToArray(array, o);
  }
  return 0;
}

int32_t pacsQueryBody(const char *function, const PacsQuery &q, PacsQueryLayout layout,
                      const char *listKey, const PacsAlarmNaming *naming, std::string &body) {
  cJSON *array = cJSON_CreateArray();
  const int32_t rc = pacsConditionArray(function, q, naming, array);
  if (rc != 0) {
    cJSON_Delete(array);
    return rc;
  }
  cJSON *o = cJSON_CreateObject();
  auto page = [&] {
    cJSON_AddNumberToObject(o, "Limit", static_cast<double>(q.limit));
    cJSON_AddNumberToObject(o, "Offset", static_cast<double>(q.offset));
  };
  auto num = [&] { cJSON_AddNumberToObject(o, "Num", static_cast<double>(q.num)); };
  switch (layout) {
    case PacsQueryLayout::NumListPage:
      num();
      if (q.num != 0) {
        cJSON_AddItemToObject(o, listKey, array);
        array = nullptr;
      }
      page();
      break;
    case PacsQueryLayout::PageNumListIfAny:
      page();
      num();
      if (q.num != 0) {
        cJSON_AddItemToObject(o, listKey, array);
        array = nullptr;
      }
      break;
    case PacsQueryLayout::NumPageList:
      num();
      page();
      break;
    case PacsQueryLayout::PageNumList:
      page();
      num();
      break;
  }
  if (array != nullptr) {
    if (layout == PacsQueryLayout::NumListPage || layout == PacsQueryLayout::PageNumListIfAny) {
      cJSON_Delete(array);
    } else {
      cJSON_AddItemToObject(o, listKey, array);
    }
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

}  // namespace ns_RirIRE
