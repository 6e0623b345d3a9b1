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

namespace ns_RirIRE {

bool readSubscriptionID(const cJSON *data, uint32_t &id) {
  const cJSON *item = cJSON_GetObjectItem(data, "ID");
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

int32_t CSystemZEZE::subscribe(int32_t dwType) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "AddressType", 0);
  cJSON_AddStringToObject(body, "IPAddress", getLoginInfo().m_strLocalIP.c_str());
  cJSON_AddNumberToObject(body, "Port", CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort());
  cJSON_AddNumberToObject(body, "Duration", kZezeSubscriptionDuration);
  cJSON_AddNumberToObject(body, "Type", dwType);
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {"subscribe", ZezeVerb::Post, kZezeSubscriptionPath, zezePrint(body), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  uint32_t id = 0;
  if (readSubscriptionID(reply.data, id)) m_udwSubscriptionID.store(id);
  return kZezeOk;
}

int32_t CSystemZEZE::reNew() {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Duration", kZezeSubscriptionDuration);
  return zezeRun(*this, {"reNew", ZezeVerb::Put, subscriptionPath(m_udwSubscriptionID.load()),
                         zezePrint(body), kZezePathShort});
}

int32_t CSystemZEZE::unSubscribe() {
  return zezeRun(*this, {"unSubscribe", ZezeVerb::Delete,
                         subscriptionPath(m_udwSubscriptionID.load()), "", kZezePathShort});
}

}  // namespace ns_RirIRE
