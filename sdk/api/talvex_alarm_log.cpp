// Alarm log of a video-management platform, read one page per find handle.
#include <algorithm>

#include "sdk/api/talvex_query_internal.h"

using namespace ns_RirIRE;

extern "C" void *TALVEX_FindAlarmLogList(void *lpUserID, tagstTALVEXAlarmLogCond *pstFindCond,
                                         int32_t *pdwTotalRealRow) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return nullptr;
  if (!TalvexCheckPtr(__FUNCTION__, pstFindCond, "pstFindCond")) return nullptr;
  if (!TalvexCheckPtr(__FUNCTION__, pdwTotalRealRow, "pdwTotalRealRow")) return nullptr;
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return nullptr;
  // The condition array holds 48 entries; a larger count must not lead the
  // device past it.
  tagstTALVEXAlarmLogCond cond = *pstFindCond;
  cond.dwNum = std::clamp(cond.dwNum, 0, TALVEX_MAX_ALARM_LOG_COND);
  int32_t ret = 0;
  CAlarmLogQryList *list = RunFindList<CAlarmLogQryList>(
      device.get(),
      [&](CAlarmLogQryList *q) { return device->getAlarmLogList(&cond, q, pdwTotalRealRow); }, ret);
  device.release();
  if (list == nullptr) {
    if (ret == kFindListNoObject) {
      TalvexFail(__FUNCTION__, kTalvexErrInternal, "pAlarmLogQryList null point, userID : %p",
                 lpUserID);
    } else {
      TalvexFail(__FUNCTION__, ret, "Fail, retcode : %d, UserID : %p", ret, lpUserID);
    }
    return nullptr;
  }
  TalvexLog(4, __FUNCTION__, "Succeed, find handle : %p", static_cast<void *>(list));
  return list;
}

extern "C" BOOL TALVEX_FindNextAlarmLog(void *lpFindHandle,
                                        tagstTALVEXAlarmLogInfo *pstAlarmLogInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpFindHandle, "lpFindHandle")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstAlarmLogInfo, "pstAlarmLogInfo")) return FALSE;
  return FindNextRecord<CAlarmLogQryList>(__FUNCTION__, lpFindHandle, kListFamily,
                                          [&](CAlarmLogQryList &list) -> int32_t {
                                            if (list.m_lstAlarmLog.empty()) return kFindListEmpty;
                                            *pstAlarmLogInfo = list.m_lstAlarmLog.front();
                                            list.m_lstAlarmLog.pop_front();
                                            return 0;
                                          });
}

extern "C" BOOL TALVEX_FindCloseAlarmLog(void *lpFindHandle) {
  return TalvexFindClose(__FUNCTION__, lpFindHandle);
}
