// The device object's passenger-flow statistics of one channel: the smart
// family's two count lists into the caller's fixed record.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "sdk/base/log.h"
#include "sdk/records/talvex_records.h"
#include "sdk/records/talvex_smart_records.h"
#include "sdk/zeze/net_zeze.h"

namespace ns_RirIRE {

int32_t CNetZEZE::getTrafficStatistic(tagTALVEXTrafficStatisticsCond *pstCond,
                                      tagTALVEXTrafficStatisticsData *pstData) {
  if (pstCond == nullptr || pstData == nullptr) return kZezeInvalidParam;
  const tagTALVEXTrafficStatisticsCond cond = *pstCond;
  std::vector<uint32_t> enter, exit;
  if (m_oZezeManager.getTrafficStatistic(&cond, enter, exit) != 0) {
    SDK_LOG(4,
            "Get traffic stats fail , dwChannelID = %d, udwFormType = %d, udwStatisticsType = %d\n",
            cond.dwChannelID, static_cast<int>(cond.udwFormType),
            static_cast<int>(cond.udwStatisticsType));
    return -1;
  }
  // No list fills more than the record's time items, whatever the family
  // handed back.
  constexpr size_t kRoom = TALVEX_TRAFFIC_STATISTICS_MAX_ITEM_NUM;
  const size_t nEnter = std::min(enter.size(), kRoom);
  const size_t nExit = std::min(exit.size(), kRoom);
  pstData->udwSize = static_cast<uint32_t>(std::max(nEnter, nExit));
  const bool copyEnter = cond.udwStatisticsType == 0 || cond.udwStatisticsType == 2;
  const bool copyExit = cond.udwStatisticsType == 1 || cond.udwStatisticsType == 2;
  if (copyEnter) std::copy_n(enter.begin(), nEnter, pstData->audwEnterCount);
  if (copyExit) std::copy_n(exit.begin(), nExit, pstData->audwExitCount);
  return 0;
}

}  // namespace ns_RirIRE
