// Passenger flow of the ONVIF device object: the counting subscription with
// its renewal, the stored statistics asked over ZEZE, and the report
// interval and switch kept in the channel's analytics configuration.
#include <algorithm>
#include <cstring>
#include <vector>

#include "sdk/base/log.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/records/talvex_records.h"
#include "sdk/records/talvex_smart_records.h"

namespace ns_RirIRE {

namespace {

// Keeps a passenger flow subscription alive, fetches stored counts, and reads or changes the
// report interval and its switch. The subscription calls share m_bPassengerFlowSubscribed, which
// is set after a successful subscribe and makes renewal and unsubscribing do nothing while it is
// false. Counts come through the ZEZE manager and are cut to the caller's fixed arrays. The
// interval sits in a rule and the switch in an analytics module, so both are reached through the
// analytics token of the channel's main stream, and a change reads the whole list, edits one item
// and sends the list back.
constexpr int32_t kInvalidParam = 102;

// The first configuration whose type contains `type`, and in it the first
// simple item whose name contains `name`; null when there is none.
COnvifSimpleItem *findItem(std::vector<COnvifAnalysisInfo> &configs, const char *type,
                           const char *name) {
  for (COnvifAnalysisInfo &config : configs) {
    // Matching is by substring, so "tt:CountAggregation" also fits a type
    // "tt:CountAggregationEngine". The callers keep the two apart by searching the rules and the
    // modules separately.
    if (config.type.find(type) == std::string::npos) continue;
    for (COnvifSimpleItem &item : config.simpleItems) {
      if (item.name.find(name) != std::string::npos) return &item;
    }
    // The search ends with the first configuration of the type, even if a later one has the item.
    // A returned pointer leads into the caller's vector, which is how the setter changes the value
    // in place.
    return nullptr;
  }
  return nullptr;
}

}  // namespace

// An xsd:duration as seconds ("PT5M" is 300, "P1DT2H" 93600); -1 when the
// text is none. Years and months are not used by report intervals.
int32_t CNetOnvif::durationSeconds(const std::string &text) {
  if (text.size() < 2 || text[0] != 'P') return -1;
  int64_t total = 0;
  bool inTime = false;
  bool any = false;
  size_t i = 1;
  while (i < text.size()) {
    if (text[i] == 'T') {
      // A second T is refused. What follows the first one is read as time, which decides the
      // meaning of M.
      if (inTime) return -1;
      inTime = true;
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() &&
           (isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'))
      ++end;
    // Refuses a part without digits, one without a unit letter such as "PT5", and a number longer
    // than 9 characters. That length limit also keeps the product below well within 64 bits.
    if (end == i || end >= text.size() || end - i > 9) return -1;
    const double value = atof(text.substr(i, end - i).c_str());
    int64_t unit = 0;
    // A unit on the wrong side of T gets 0 and is refused below: "PT1M" is 60 seconds, but "P1M"
    // would be a month and gives -1.
    switch (text[end]) {
      case 'D': unit = inTime ? 0 : 86400; break;
      case 'W': unit = inTime ? 0 : 7 * 86400; break;
      case 'H': unit = inTime ? 3600 : 0; break;
      case 'M': unit = inTime ? 60 : 0; break;
      case 'S': unit = inTime ? 1 : 0; break;
      default: unit = 0; break;
    }
    if (unit == 0) return -1;
    // Each part is cut to whole seconds on its own: "PT0.5M" adds 30, "PT1.5S" adds 1.
    total += static_cast<int64_t>(value * static_cast<double>(unit));
    // Checked after each part, so the sum cannot grow past what the result type holds.
    if (total > INT32_MAX) return -1;
    any = true;
    i = end + 1;
  }
  // Text with no part at all, such as "PT", is not a duration.
  return any ? static_cast<int32_t>(total) : -1;
}

// Mode 1 is refused before any request is sent. The flag is set only after the device has
// accepted, because renewal and unsubscribing rely on it.
int32_t CNetOnvif::subscribePassengerFlow() {
  if (m_dwNetWorkModeClient == 1) {
    SDK_LOG(4, "SubscribePassengerFlow fail, IP : %s, ReportMode: %d, userID : %p",
            addressForLog().c_str(), m_dwNetWorkModeClient.load(), static_cast<void *>(this));
    return -1;
  }
  const int32_t ret = m_onvifManager.subscribePassengerFlow();
  if (ret != 0) {
    SDK_LOG(4, "Subscribe passenger flow info fail, retcode : %d, %s", ret, logContext().c_str());
    return ret;
  }
  m_bPassengerFlowSubscribed = true;
  return 0;
}

int32_t CNetOnvif::unsubscribePassengerFlow() {
  if (!m_bPassengerFlowSubscribed) return 0;
  const int32_t ret = m_onvifManager.unSubscribePassengerFlow();
  if (ret != 0) {
    SDK_LOG(4, "Unsubscribe passenger flow info fail, retcode : %d, %s", ret, logContext().c_str());
    // The flag stays set after a failure, so unsubscribing can be tried again.
    return ret;
  }
  m_bPassengerFlowSubscribed = false;
  return 0;
}

// Without a subscription there is nothing to renew, and that counts as success. When the renewal
// fails, the subscription is replaced by a new one.
int32_t CNetOnvif::reNewPassengerFlow() {
  if (!m_bPassengerFlowSubscribed) return 0;
  if (m_onvifManager.reNewPassengerFlow() == 0) return 0;
  // A failure here is only logged, and the new subscription is attempted all the same.
  int32_t ret = unsubscribePassengerFlow();
  if (ret != 0) {
    SDK_LOG(4, "Unbind passenger flow notify failed, retcode: %d, IP: %s, userID: %p", ret,
            addressForLog().c_str(), static_cast<void *>(this));
  }
  ret = subscribePassengerFlow();
  if (ret == 0) return 0;
  // Needed because a failed unsubscribe leaves the flag set. From here on, renewals do nothing
  // until subscribePassengerFlow succeeds again.
  m_bPassengerFlowSubscribed = false;
  SDK_LOG(4, "Subscribe passenger flow failed, retcode: %d, IP: %s, userID: %p", ret,
          addressForLog().c_str(), static_cast<void *>(this));
  return ret;
}

int32_t CNetOnvif::getTrafficStatistic(tagTALVEXTrafficStatisticsCond *pstCond,
                                       tagTALVEXTrafficStatisticsData *pstData) {
  if (pstCond == nullptr || pstData == nullptr) return kInvalidParam;
  // The request gets a copy, so the caller's condition stays unchanged.
  const tagTALVEXTrafficStatisticsCond cond = *pstCond;
  std::vector<uint32_t> enter;
  std::vector<uint32_t> exit;
  if (m_oZezeManager.getTrafficStatistic(&cond, enter, exit) != 0) {
    SDK_LOG(4, "Get traffic stats fail");
    return -1;
  }
  constexpr size_t kMax = TALVEX_TRAFFIC_STATISTICS_MAX_ITEM_NUM;
  // The device may return more values than the record's arrays hold; the surplus is dropped.
  const size_t enterCount = std::min(enter.size(), kMax);
  const size_t exitCount = std::min(exit.size(), kMax);
  // The size is the longer of the two lists, whichever of them is copied below: 24 entries and 20
  // exits give 24.
  pstData->udwSize = static_cast<uint32_t>(std::max(enterCount, exitCount));
  const uint32_t type = cond.udwStatisticsType;
  // Type 0 copies the entries, 1 the exits and 2 both. Array places that are not copied keep the
  // caller's values.
  if (type == 0 || type == 2) std::copy_n(enter.begin(), enterCount, pstData->audwEnterCount);
  if (type == 1 || type == 2) std::copy_n(exit.begin(), exitCount, pstData->audwExitCount);
  return 0;
}

// Copies the token of stream type 0 under the read lock, so the callers can make their requests
// without holding it.
int32_t CNetOnvif::analyticsToken(int32_t dwChannel, std::string &token) {
  CReadLockGuard guard(m_videoInLock);
  CVideoIn *videoIn = getChnVideoIn(dwChannel);
  if (videoIn == nullptr) return kInvalidParam;
  CVideoInParam *param = getVideoInParam(videoIn, 0);
  if (param == nullptr) return kInvalidParam;
  token = param->videoAnalytics.token;
  return 0;
}

int32_t CNetOnvif::getTrafficStatisticReportTime(int32_t dwChannel,
                                                 tagTALVEXTrafficReportTimeInfo *pstInfo) {
  if (pstInfo == nullptr) return kInvalidParam;
  std::string token;
  if (analyticsToken(dwChannel, token) != 0) return kInvalidParam;
  std::vector<COnvifAnalysisInfo> rules;
  int32_t ret = m_onvifManager.getRules(token, rules);
  if (ret != 0) {
    SDK_LOG(4, "Get Rules basic info. Get rules fail, retcode : %d, %s", ret,
            logContext(dwChannel).c_str());
    return ret;
  }
  // Without such a rule item dwReportTime keeps the caller's value. With one, "PT5M" gives 300,
  // and text that is no duration gives 0.
  if (const COnvifSimpleItem *item = findItem(rules, "tt:CountAggregation", "ReportTimeInterval")) {
    const int32_t seconds = durationSeconds(item->value);
    pstInfo->dwReportTime = seconds > 0 ? seconds : 0;
  }
  std::vector<COnvifAnalysisInfo> modules;
  // The interval has already been stored by now, so an error here returns with the record partly
  // filled.
  ret = m_onvifManager.getAnalyticsModules(token, modules);
  if (ret != 0) {
    SDK_LOG(4, "Get analysis basic info. Get analytics modules fail, retcode : %d, %s", ret,
            logContext(dwChannel).c_str());
    return ret;
  }
  if (const COnvifSimpleItem *item = findItem(modules, "tt:CountAggregationEngine", "Enable")) {
    // Only the exact text "true" counts as switched on.
    pstInfo->bEnable = item->value == "true" ? 1 : 0;
  }
  return 0;
}

int32_t CNetOnvif::setTrafficStatisticReportTime(int32_t dwChannel,
                                                 tagTALVEXTrafficReportTimeInfo *pstInfo) {
  if (pstInfo == nullptr) return kInvalidParam;
  std::string token;
  if (analyticsToken(dwChannel, token) != 0) return kInvalidParam;
  std::vector<COnvifAnalysisInfo> rules;
  // The current rules are read first because modifyRules is given the whole list, with the other
  // items as the device sent them.
  int32_t ret = m_onvifManager.getRules(token, rules);
  if (ret != 0) {
    SDK_LOG(4, "Get Rules basic info. Get rules fail, retcode : %d, %s", ret,
            channelLogContext(dwChannel, " ").c_str());
    return ret;
  }
  if (COnvifSimpleItem *item = findItem(rules, "tt:CountAggregation", "ReportTimeInterval")) {
    // Written in seconds alone, so 300 becomes "PT300S", which durationSeconds reads back as 300.
    item->value = "PT" + std::to_string(pstInfo->dwReportTime) + "S";
  }
  ret = m_onvifManager.modifyRules(token, rules);
  if (ret != 0) {
    SDK_LOG(4, "Set Report Time info. Set rules fail, retcode : %d, %s", ret,
            logContext(dwChannel).c_str());
    return ret;
  }
  std::vector<COnvifAnalysisInfo> modules;
  // Interval and switch are two separate writes. If this step or the next fails, the new interval
  // has already been sent and is not taken back.
  ret = m_onvifManager.getAnalyticsModules(token, modules);
  if (ret != 0) {
    SDK_LOG(4, "Get analysis basic info. Get analytics modules fail, retcode : %d, %s", ret,
            logContext(dwChannel).c_str());
    return ret;
  }
  if (COnvifSimpleItem *item = findItem(modules, "tt:CountAggregationEngine", "Enable")) {
    item->value = pstInfo->bEnable ? "true" : "false";
  }
  return m_onvifManager.modifyAnalyticsModules(token, modules);
}

}  // namespace ns_RirIRE
