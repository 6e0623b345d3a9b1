// CNetworkZEZE: the table of a device's managed channels, rebuilt from its
// managed-channel list whenever channels come, go or change state.
#include <climits>
#include <map>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/zeze/zeze_channel_id.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

int64_t convertChnIDToNum(std::string &strID) {
  constexpr size_t kPrefix = 14;
  if (strID.size() < kPrefix) {
    strID.assign(kPrefix, '0');
  } else {
    strID.replace(0, kPrefix, kPrefix, '0');
  }
  uint64_t value = 0;
  for (const char c : strID) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      break;
    }
    if (value > (static_cast<uint64_t>(LLONG_MAX) - static_cast<uint64_t>(digit)) / 16)
      return LLONG_MAX;
    value = value * 16 + static_cast<uint64_t>(digit);
  }
  return static_cast<int64_t>(value);
}

int32_t CNetworkZEZE::updateBaseInfo() {
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Manage/Channel"}, reply);
  if (rc != kZezeOk) return rc;
  // Built aside, then swapped in under the lock: readers see the old table
  // or the whole new one.
  std::map<int32_t, CChlInfoZEZE> table;
  int result = kZezeOk;
  const cJSON *channels = cJSON_GetObjectItem(reply.data, "Channel");
  if (channels == nullptr) {
    SDK_LOG(4, "No channel info in data");
    result = -1;
  } else if (cJSON_GetArraySize(channels) <= 0) {
    SDK_LOG(4, "Channel list is empty");
    result = 11;
  } else {
    const int n = cJSON_GetArraySize(channels);
    for (int i = 0; i < n; ++i) {
      const cJSON *item = cJSON_GetArrayItem(channels, i);
      if (item == nullptr) {
        SDK_LOG(4, "Get Channel List. Enter count null");
        break;
      }
      CChlInfoZEZE info;
      std::string id;
      GetBool(item, "Bound", info.bBound);
      GetBool(item, "Online", info.bOnline);
      GetStdString(item, "ID", id);
      GetStdString(item, "Name", info.strName);
      const auto number = static_cast<int32_t>(static_cast<uint32_t>(convertChnIDToNum(id)));
      table.emplace(number, std::move(info));  // the first item of a number wins
    }
  }
  m_oChlLock.WriteLock();
  m_mapChlInfo.swap(table);
  m_oChlLock.WriteUnlock();
  return result;
}

std::map<int32_t, CNetworkZEZE::CChlInfoZEZE> CNetworkZEZE::channelTable() {
  CReadLockGuard guard(m_oChlLock);
  return m_mapChlInfo;
}

}  // namespace ns_RirIRE
