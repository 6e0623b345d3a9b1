// CNetworkZEZE: the table of a device's managed channels, rebuilt from its
// managed-channel list whenever channels come, go or change state.
#include <climits>
#include <map>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/zeze_channel_id.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

// A managed channel's flags; its ID and name are texts of any length.
struct ChannelFlags {
  bool bound;
  bool online;
};
constexpr ZezeField kChannelFlagsFields[] = {
    ZEZE_FIELD(ChannelFlags, bound, "Bound", Flag),
    ZEZE_FIELD(ChannelFlags, online, "Online", Flag),
};
constexpr ZezeTable kChannelFlags{kChannelFlagsFields, sizeof(ChannelFlags)};

}  // namespace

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
  // The elements of the list as cJSON counts them, of whatever container
  // the member is.
  const cJSON *channels = zezeMember(reply.data, "Channel");
  if (channels == nullptr) {
    SDK_LOG(4, "No channel info in data");
    result = -1;
  } else if (channels->child == nullptr) {
    SDK_LOG(4, "Channel list is empty");
    result = 11;
  } else {
    for (const cJSON *item = channels->child; item != nullptr; item = item->next) {
      CChlInfoZEZE info;
      ChannelFlags flags{info.bBound, info.bOnline};
      zezeRead(item, kChannelFlags, flags);
      info.bBound = flags.bound;
      info.bOnline = flags.online;
      std::string id;
      zezeReadText(item, "ID", id);
      zezeReadText(item, "Name", info.strName);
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

std::span<const ZezeNamedTable> zezeTablesOfNetworkZezeChannels() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kChannelFlags", &kChannelFlags},
  };
  return kAll;
}

}  // namespace ns_RirIRE
