// The find-handle families of logs, alarms, channel permissions, CDN
// channels, alarm pictures and organisation nodes: one find call fills a
// list object that is its own handle, find-next hands its records out from
// the front, any find-close frees it.
#include <cstring>

#include "sdk/api/talvex_config_api.h"
#include "sdk/api/talvex_query_internal.h"

using namespace ns_RirIRE;

namespace {

const CFindFamily kFieldFamily{kFlatFindHandleUnknown, "Find handle not exist : %p", kFlatFindEnd,
                               "Find end, list size : %d"};
const CFindFamily kLogFamily{kFlatFindHandleUnknown, "Find handle not exist : %p", kFlatFindEnd,
                             "TALVEX_FindNextLog. Find end, list size : %d"};
const CFindFamily kOrgFamily{kFlatFindEndList, "This handle not exist, find handle : %p",
                             kFlatFindEndList, "TALVEX_FindNextOrgInfo, Find end, list size : %d"};

// The find step after the argument checks: the device, the list, the
// registration; the device's code passes on unchanged.
template <class List, class Op>
void *FindList(const char *function, void *lpUserID, const char *failFormat,
               const char *successFormat, Op &&op) {
  CTalvexDeviceGuard device(lpUserID, function);
  if (!device) return nullptr;
  int32_t rc = 0;
  List *list = RunFindList<List>(
      device.get(), [&](List *l) { return op(device.get(), l); }, rc);
  device.release();
  if (list == nullptr) {
    if (rc == kFindListNoObject) rc = kTalvexErrInternal;
    TalvexFail(function, rc, failFormat, rc, lpUserID);
    return nullptr;
  }
  TalvexLog(4, function, successFormat, static_cast<void *>(list));
  return list;
}

// A text field of the caller's record: at most its size - 1 characters, the
// rest of the field zeroed, so it ends in NUL whatever the caller left there.
template <size_t N>
void CopyField(char (&dst)[N], const char (&src)[N]) {
  const size_t n = strnlen(src, N - 1);
  std::memcpy(dst, src, n);
  std::memset(dst + n, 0, N - n);
}

// Takes the front record into `*out` by `copy`; kFindListEmpty when none.
template <class Record, class Copy>
int32_t TakeFront(std::list<Record> &list, Record *out, Copy &&copy) {
  if (list.empty()) return kFindListEmpty;
  copy(*out, list.front());
  list.pop_front();
  return 0;
}

template <class Record>
void CopyWhole(Record &dst, const Record &src) {
  std::memcpy(&dst, &src, sizeof(Record));
}

}  // namespace

// ---- operation log ------------------------------------------------------------------

extern "C" void *TALVEX_FindLogInfoList(void *lpUserID, tagTALVEXLogFindCond *pstLogFindCond) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return nullptr;
  if (!TalvexCheckPtr(__FUNCTION__, pstLogFindCond, "pstLogFindCond")) return nullptr;
  return FindList<CLogQryList>(
      __FUNCTION__, lpUserID, "Fail, retcode : %d, userID : %p", "success, find handle : %p",
      [&](CZevAdoice *d, CLogQryList *l) { return d->getLogInfoList(pstLogFindCond, l); });
}

extern "C" BOOL TALVEX_FindNextLogInfo(void *lpFindHandle, tagTALVEXOptLogInfo *pstLogInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpFindHandle, "lpFindHandle")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstLogInfo, "pstLogInfo")) return FALSE;
  return FindNextRecord<CLogQryList>(__FUNCTION__, lpFindHandle, kLogFamily, [&](CLogQryList &l) {
    return TakeFront(l.m_lstLogInfo, pstLogInfo,
                     [](tagTALVEXOptLogInfo &d, const tagTALVEXOptLogInfo &s) {
                       d.tlTime = s.tlTime;
                       d.dwMainType = s.dwMainType;
                       d.dwSubType = s.dwSubType;
                       d.dwID = s.dwID;
                       CopyField(d.szLoginName, s.szLoginName);
                       CopyField(d.szIP, s.szIP);
                       CopyField(d.szDetailInfo, s.szDetailInfo);
                       CopyField(d.szOperObject, s.szOperObject);
                       d.udwResult = s.udwResult;
                       CopyField(d.szDevName, s.szDevName);
                       CopyField(d.szOrgName, s.szOrgName);
                     });
  });
}

extern "C" BOOL TALVEX_FindCloseLogInfo(void *lpFindHandle) {
  return TalvexFindClose(__FUNCTION__, lpFindHandle);
}

extern "C" void *TALVEX_FindLogInfoList_V30(void *lpUserID, tagTALVEXQueryCondition *pstQueryCond,
                                            tagTALVEXPageResult *pstQueryResult) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return nullptr;
  if (!TalvexCheckPtr(__FUNCTION__, pstQueryCond, "pstQueryCond")) return nullptr;
  if (!TalvexCheckPtr(__FUNCTION__, pstQueryResult, "pstQueryResult")) return nullptr;
  return FindList<CLogQryListV30>(__FUNCTION__, lpUserID, "fail, retcode : %d, userID : %p",
                                  "success, find handle : %p",
                                  [&](CZevAdoice *d, CLogQryListV30 *l) {
                                    return d->getLogInfoListV30(pstQueryCond, pstQueryResult, l);
                                  });
}

extern "C" BOOL TALVEX_FindNextLogInfo_V30(void *lpFindHandle, tagTALVEXLogInfoV30 *pstLogInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpFindHandle, "lpFindHandle")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstLogInfo, "pstLogInfo")) return FALSE;
  return FindNextRecord<CLogQryListV30>(
      __FUNCTION__, lpFindHandle, kFieldFamily, [&](CLogQryListV30 &l) {
        return TakeFront(l.m_lstLogInfo, pstLogInfo,
                         [](tagTALVEXLogInfoV30 &d, const tagTALVEXLogInfoV30 &s) {
                           d.udwTime = s.udwTime;
                           d.dwMainType = s.dwMainType;
                           d.dwSubType = s.dwSubType;
                           d.udwID = s.udwID;
                           CopyField(d.szLoginName, s.szLoginName);
                           CopyField(d.szIP, s.szIP);
                           CopyField(d.szDetailInfo, s.szDetailInfo);
                           d.udwResult = s.udwResult;
                         });
      });
}

extern "C" BOOL TALVEX_FindCloseLogInfoList_V30(void *lpFindHandle) {
  return TalvexFindClose(__FUNCTION__, lpFindHandle,
                         "TALVEX_FindCloseLogInfoList_V30 succeed, find handle : %p");
}

// ---- alarms ----------------------------------------------------------------------------

extern "C" void *TALVEX_FindAlarmInfoList(void *lpUserID,
                                          tagTALVEXAlarmFindCond *pstAlarmFindCond) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return nullptr;
  if (!TalvexCheckPtr(__FUNCTION__, pstAlarmFindCond, "pstAlarmFindCond")) return nullptr;
  return FindList<CAlarmQryList>(
      __FUNCTION__, lpUserID, "Fail, retcode : %d, userID : %p", "success, find handle : %p",
      [&](CZevAdoice *d, CAlarmQryList *l) { return d->getAlarmInfoList(pstAlarmFindCond, l); });
}

// Only the time and the type are written.
extern "C" BOOL TALVEX_FindNextAlarmInfo(void *lpFindHandle, tagTALVEXFindAlarmInfo *pstAlarmInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpFindHandle, "lpFindHandle")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstAlarmInfo, "pstAlarmInfo")) return FALSE;
  return FindNextRecord<CAlarmQryList>(
      __FUNCTION__, lpFindHandle, kFieldFamily, [&](CAlarmQryList &l) {
        return TakeFront(l.m_lstAlarmInfo, pstAlarmInfo,
                         [](tagTALVEXFindAlarmInfo &d, const tagTALVEXFindAlarmInfo &s) {
                           d.ddwTime = s.ddwTime;
                           d.dwAlarmType = s.dwAlarmType;
                         });
      });
}

extern "C" BOOL TALVEX_FindCloseAlarmInfo(void *lpFindHandle) {
  return TalvexFindClose(__FUNCTION__, lpFindHandle);
}

// ---- channel permissions ---------------------------------------------------------------

extern "C" void *TALVEX_FindChnPermission(void *lpUserID, const char *pszUsername) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return nullptr;
  if (!TalvexCheckPtr(__FUNCTION__, pszUsername, "pszUsername")) return nullptr;
  return FindList<CChnPermissionQryList>(__FUNCTION__, lpUserID, "Fail, retcode : %d, userID : %p",
                                         "Find Channel permission success, find handle : %p",
                                         [&](CZevAdoice *d, CChnPermissionQryList *l) {
                                           return d->getChlPermissionList(pszUsername, l);
                                         });
}

extern "C" BOOL TALVEX_FindNextChnPermission(void *lpFindHandle,
                                             tagTALVEXChnPermissionInfo *pstPermissionInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpFindHandle, "lpFindHandle")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstPermissionInfo, "pstPermissionInfo")) return FALSE;
  return FindNextRecord<CChnPermissionQryList>(
      __FUNCTION__, lpFindHandle, kFieldFamily, [&](CChnPermissionQryList &l) {
        return TakeFront(l.m_lstChnPermission, pstPermissionInfo,
                         CopyWhole<tagTALVEXChnPermissionInfo>);
      });
}

extern "C" BOOL TALVEX_FindCloseChnPermission(void *lpFindHandle) {
  return TalvexFindClose(__FUNCTION__, lpFindHandle);
}

// ---- CDN channels ------------------------------------------------------------------------

extern "C" void *TALVEX_FindCDNChlList(void *lpUserID) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return nullptr;
  return FindList<CCDNChlQryList>(
      __FUNCTION__, lpUserID, "Fail, retcode : %d, userID : %p", "success, find handle : %p",
      [](CZevAdoice *d, CCDNChlQryList *l) { return d->getCDNChlList(l); });
}

extern "C" BOOL TALVEX_FindNextCDNChlInfo(void *lpFindHandle,
                                          tagstTALVEXCDNChnInfo *pstCDNChlInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpFindHandle, "lpFindHandle")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstCDNChlInfo, "pstCDNChlInfo")) return FALSE;
  return FindNextRecord<CCDNChlQryList>(
      __FUNCTION__, lpFindHandle, kFieldFamily, [&](CCDNChlQryList &l) {
        return TakeFront(l.m_lstCDNChlInfo, pstCDNChlInfo, CopyWhole<tagstTALVEXCDNChnInfo>);
      });
}

extern "C" BOOL TALVEX_FindCloseCDNChlInfo(void *lpFindHandle) {
  return TalvexFindClose(__FUNCTION__, lpFindHandle);
}

// ---- alarm pictures ------------------------------------------------------------------------

extern "C" void *TALVEX_FindAlarmSnapShotURL(void *lpUserID,
                                             tagTALVEXAlarmSnapShotCond *pstAlarmSnapShotCond) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return nullptr;
  if (!TalvexCheckPtr(__FUNCTION__, pstAlarmSnapShotCond, "pstAlarmSnapShotCond")) return nullptr;
  return FindList<CAlarmPicQryList>(__FUNCTION__, lpUserID, "Fail, retcode : %d, userID : %p",
                                    "Find AlarmSnapShotURL List success,  find handle : %p",
                                    [&](CZevAdoice *d, CAlarmPicQryList *l) {
                                      return d->getAlarmSnapShotURL(pstAlarmSnapShotCond, l);
                                    });
}

extern "C" BOOL TALVEX_FindNextAlarmSnapShotURL(void *lpFindHandle,
                                                tagTALVEXAlarmSnapShotPicInfo *pszSnapShotURL) {
  if (!TalvexCheckPtr(__FUNCTION__, lpFindHandle, "lpFindHandle")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pszSnapShotURL, "pszSnapShotURL")) return FALSE;
  return FindNextRecord<CAlarmPicQryList>(
      __FUNCTION__, lpFindHandle, kFieldFamily, [&](CAlarmPicQryList &l) {
        return TakeFront(
            l.m_lstPicInfo, pszSnapShotURL,
            [](tagTALVEXAlarmSnapShotPicInfo &d, const tagTALVEXAlarmSnapShotPicInfo &s) {
              CopyField(d.szURL, s.szURL);
              CopyField(d.szName, s.szName);
              d.dwSize = s.dwSize;
            });
      });
}

extern "C" BOOL TALVEX_FindCloseAlarmSnapShotURL(void *lpFindHandle) {
  return TalvexFindClose(__FUNCTION__, lpFindHandle);
}

// ---- organisation nodes --------------------------------------------------------------------

extern "C" void *TALVEX_FindOrgInfoList(void *lpUserID, tagstTALVEXOrgFindCond *pstFindCond) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return nullptr;
  if (!TalvexCheckPtr(__FUNCTION__, pstFindCond, "pstFindCond")) return nullptr;
  return FindList<COrgQryList>(
      __FUNCTION__, lpUserID, "Find org list fail, retcode : %d, userID : %p",
      "Find org list succeed, find handle : %p",
      [&](CZevAdoice *d, COrgQryList *l) { return d->getOrgList(pstFindCond, l); });
}

extern "C" BOOL TALVEX_FindNextOrgInfo(void *lpFindHandle, tagstTALVEXOrgDetailInfo *pstOrgInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpFindHandle, "lpFindHandle")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstOrgInfo, "pstOrgInfo")) return FALSE;
  return FindNextRecord<COrgQryList>(__FUNCTION__, lpFindHandle, kOrgFamily, [&](COrgQryList &l) {
    return TakeFront(l.m_lstOrgInfo, pstOrgInfo, CopyWhole<tagstTALVEXOrgDetailInfo>);
  });
}

extern "C" BOOL TALVEX_FindCloseOrgInfo(void *lpFindHandle) {
  return TalvexFindClose(__FUNCTION__, lpFindHandle);
}
