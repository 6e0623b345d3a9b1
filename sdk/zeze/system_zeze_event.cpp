// The device's LAN event subscription: where the device posts its alarm
// notifications (this host's address toward the device and the ZEZE alarm
// listener's port), renewed by the keep-alive thread and cancelled on
// request. The device's ID for it is the only state kept here.
#include <cJSON.h>

#include <cstdint>
#include <cstdlib>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/service/zeze_alarm_listener.h"
#include "sdk/zeze/zeze_event_subscription.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

bool readSubscriptionID(const cJSON *data, uint32_t &id) {
  const cJSON *item = zezeMember(data, "ID");
  if (cJSON_IsNumber(item)) {
    if (item->valuedouble < 0 || item->valuedouble > 4294967295.0) return false;
    id = static_cast<uint32_t>(item->valuedouble);
    return true;
  }
  if (cJSON_IsString(item) && item->valuestring[0] >= '0' && item->valuestring[0] <= '9') {
    char *end = nullptr;
    const unsigned long long v = std::strtoull(item->valuestring, &end, 10);
    if (*end != '\0' || v > 0xFFFFFFFFull) return false;
    id = static_cast<uint32_t>(v);
    return true;
  }
  return false;
}

std::string subscriptionPath(uint32_t udwID) {
  return formatText("%s/%u", kZezeSubscriptionPath, udwID);
}

namespace {

struct SubscriptionBody {
  int32_t addressType;
  char ipAddress[256];
  uint32_t port;
  int32_t duration;
  int64_t type;
};
constexpr ZezeField kSubscriptionFields[] = {
    ZEZE_FIELD(SubscriptionBody, addressType, "AddressType", Int32),
    ZEZE_FIELD(SubscriptionBody, ipAddress, "IPAddress", Text),
    ZEZE_FIELD(SubscriptionBody, port, "Port", UInt32),
    ZEZE_FIELD(SubscriptionBody, duration, "Duration", Int32),
    ZEZE_FIELD(SubscriptionBody, type, "Type", Int64),
};
constexpr ZezeTable kSubscription{kSubscriptionFields, sizeof(SubscriptionBody)};

struct RenewalBody {
  int32_t duration;
};
constexpr ZezeField kRenewalFields[] = {ZEZE_FIELD(RenewalBody, duration, "Duration", Int32)};
constexpr ZezeTable kRenewal{kRenewalFields, sizeof(RenewalBody)};

}  // namespace

std::string subscriptionBody(const std::string &ip, int duration, int64_t type) {
  SubscriptionBody body{};
  copyField(body.ipAddress, ip);
  body.port = CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort();
  body.duration = duration;
  body.type = type;
  return zezePrint(zezeWrite(kSubscription, body));
}

std::string renewalBody(int duration) {
  return zezePrint(zezeWrite(kRenewal, RenewalBody{duration}));
}

int32_t CSystemZEZE::subscribe(int32_t dwType) {
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {"subscribe", ZezeVerb::Post, kZezeSubscriptionPath,
               subscriptionBody(getLoginInfo().m_strLocalIP, kZezeSubscriptionDuration, dwType),
               kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  uint32_t id = 0;
  if (readSubscriptionID(reply.data, id)) m_udwSubscriptionID.store(id);
  return kZezeOk;
}

int32_t CSystemZEZE::reNew() {
  return zezeRun(*this, {"reNew", ZezeVerb::Put, subscriptionPath(m_udwSubscriptionID.load()),
                         renewalBody(kZezeSubscriptionDuration), kZezePathShort});
}

int32_t CSystemZEZE::unSubscribe() {
  return zezeRun(*this, {"unSubscribe", ZezeVerb::Delete,
                         subscriptionPath(m_udwSubscriptionID.load()), "", kZezePathShort});
}

std::span<const ZezeNamedTable> zezeTablesOfSystemZezeEvent() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kSubscription", &kSubscription},
      {"kRenewal", &kRenewal},
  };
  return kAll;
}

}  // namespace ns_RirIRE
