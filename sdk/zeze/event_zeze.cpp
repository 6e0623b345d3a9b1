// The V40 form of the LAN event subscription. Its notifications go to the
// port the ZEZE alarm listener reports, the one port this SDK listens on for
// them.
#include <cJSON.h>

#include <cstdint>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/records/talvex_alarm_records.h"
#include "sdk/service/zeze_alarm_listener.h"
#include "sdk/zeze/zeze_event_subscription.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

// pstResult, when given, is a tagstTALVEXEventSubscribeResult.
int32_t CEventZEZE::subscibeZezeAlarmV40(uint32_t *pudwType, void *pstResult) {
  if (pudwType == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "AddressType", 0);
  cJSON_AddStringToObject(body, "IPAddress", getLoginInfo().m_strLocalIP.c_str());
  cJSON_AddNumberToObject(body, "Port", CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort());
  cJSON_AddNumberToObject(body, "Duration", kZezeSubscriptionDurationV40);
  cJSON_AddNumberToObject(body, "Type", *pudwType);
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {"subscibeZezeAlarmV40", ZezeVerb::Post, kZezeSubscriptionPath,
                          zezePrint(body), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  if (pstResult != nullptr) {
    auto *result = static_cast<tagstTALVEXEventSubscribeResult *>(pstResult);
    readSubscriptionID(reply.data, result->udwSubscribeID);
    GetString(reply.data, "Reference", result->szReference, sizeof result->szReference);
    GetUINT32(reply.data, "CurrentTime", result->udwCurrentTime);
    GetUINT32(reply.data, "TerminationTime", result->udwTerminationTime);
    GetUINT32(reply.data, "SupportType", result->udwSupportType);
    m_udwSubscriptionID.store(result->udwSubscribeID);
  }
  return kZezeOk;
}

int32_t CEventZEZE::reNewZezeAlarmV40() {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Duration", kZezeSubscriptionDurationV40);
  return zezeRun(*this,
                 {"reNewZezeAlarmV40", ZezeVerb::Put, subscriptionPath(m_udwSubscriptionID.load()),
                  zezePrint(body), kZezePathShort});
}

int32_t CEventZEZE::unSubscribeZezeAlarmV40(uint32_t udwID) {
  return zezeRun(*this, {"unSubscribeZezeAlarmV40", ZezeVerb::Delete, subscriptionPath(udwID), "",
                         kZezePathShort});
}

}  // namespace ns_RirIRE
