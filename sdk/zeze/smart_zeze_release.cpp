// Release of what the smart family's reads allocated inside records.
#include "sdk/zeze/smart_zeze_release.h"

namespace ns_RirIRE {

void releaseZezeRecord(tagTALVEXMonitorInfo *monitor) {
  if (monitor == nullptr) return;
  delete[] monitor->pstLinkageStrategyList;
  monitor->pstLinkageStrategyList = nullptr;
  monitor->udwLinkageStrategyNum = 0;
  // Only a face monitor's rule points to a list; a vehicle rule holds its
  // channels inline, and a read leaves the pointer place zeroed for it.
  delete[] monitor->stMonitorRuleInfo.pudwChannelIDList;
  monitor->stMonitorRuleInfo.pudwChannelIDList = nullptr;
  monitor->stMonitorRuleInfo.udwChannelNum = 0;
}

void releaseZezeRecord(tagLinkageStrategyEx *strategy) {
  if (strategy == nullptr) return;
  delete[] strategy->pstActions;
  strategy->pstActions = nullptr;
  strategy->udwActionNum = 0;
}

void releaseZezeRecord(tagTALVEXMonitorMemberResultList *member) {
  if (member == nullptr) return;
  delete[] member->pstResultList;
  member->pstResultList = nullptr;
  member->udwResultNum = 0;
}

}  // namespace ns_RirIRE
