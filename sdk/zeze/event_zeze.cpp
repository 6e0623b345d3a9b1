// The V40 form of the LAN event subscription. Its notifications go to the
// port the ZEZE alarm listener reports, the one port this SDK listens on for
// them.
#include <cJSON.h>

#include <cstdint>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_alarm_records.h"
#include "sdk/service/zeze_alarm_listener.h"
#include "sdk/zeze/zeze_event_subscription.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

using SubscribeResult = tagstTALVEXEventSubscribeResult;
constexpr ZezeField kSubscribeResultFields[] = {
    ZEZE_FIELD(SubscribeResult, szReference, "Reference", Text),
    ZEZE_FIELD(SubscribeResult, udwCurrentTime, "CurrentTime", UInt32),
    ZEZE_FIELD(SubscribeResult, udwTerminationTime, "TerminationTime", UInt32),
    ZEZE_FIELD(SubscribeResult, udwSupportType, "SupportType", UInt32),
};
constexpr ZezeTable kSubscribeResult{kSubscribeResultFields, sizeof(SubscribeResult)};

}  // namespace

// pstResult, when given, is a tagstTALVEXEventSubscribeResult.
int32_t CEventZEZE::subscibeZezeAlarmV40(uint32_t *pudwType, void *pstResult) {
  if (pudwType == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {"subscibeZezeAlarmV40", ZezeVerb::Post, kZezeSubscriptionPath,
       subscriptionBody(getLoginInfo().m_strLocalIP, kZezeSubscriptionDurationV40, *pudwType),
       kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  if (pstResult != nullptr) {
    auto *result = static_cast<tagstTALVEXEventSubscribeResult *>(pstResult);
    readSubscriptionID(reply.data, result->udwSubscribeID);
    zezeRead(reply.data, kSubscribeResult, *result);
    m_udwSubscriptionID.store(result->udwSubscribeID);
  }
  return kZezeOk;
}

int32_t CEventZEZE::reNewZezeAlarmV40() {
  return zezeRun(*this,
                 {"reNewZezeAlarmV40", ZezeVerb::Put, subscriptionPath(m_udwSubscriptionID.load()),
                  renewalBody(kZezeSubscriptionDurationV40), kZezePathShort});
}

int32_t CEventZEZE::unSubscribeZezeAlarmV40(uint32_t udwID) {
  return zezeRun(*this, {"unSubscribeZezeAlarmV40", ZezeVerb::Delete, subscriptionPath(udwID), "",
                         kZezePathShort});
}

std::span<const ZezeNamedTable> zezeTablesOfEventZeze() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kSubscribeResult", &kSubscribeResult},
  };
  return kAll;
}

}  // namespace ns_RirIRE
