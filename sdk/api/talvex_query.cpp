// Device and channel queries: the device's base information, its video
// channel details, and the managed-device, channel-information and channel
// lists walked through find handles.
#include <string.h>

#include <cstring>
#include <string>

#include "sdk/api/talvex_query_internal.h"

using namespace ns_RirIRE;

namespace ns_RirIRE {

const CFindFamily kChlInfoFamily{kFlatFindHandleUnknown, "Find handle not exist : %p", kFlatFindEnd,
                                 "Find end, list size : %d"};
const CFindFamily kListFamily{kFlatFindEndList, "This handle not exist, find handle : %p",
                              kFlatFindEndList, "Find end, list size : %d"};
const CFindFamily kDevChnFamily{kFlatFindEndList, "This handle not exist, find handle : %p",
                                kFlatFindEndList,
                                "TALVEX_FindNextDevChn, Find end, list size : %d"};

}  // namespace ns_RirIRE

namespace {

template <size_t N>
void CopyText(char (&dst)[N], const char *src) {
  CopyToCaller(dst, N, std::string(src, strnlen(src, N)));
}

// Copies the front record of a channel list into the caller's buffer of
// `size` bytes. A buffer too small for the record keeps it in the list.
template <class Record>
int32_t TakeChannel(const char *func, std::list<Record> &list, void *buffer, uint32_t size) {
  if (list.empty()) return kFindListEmpty;
  if (size < sizeof(Record)) {
    TalvexLog(4, func, "Invalid param, out buffer size : [ %d ] <  need size [ %d ]",
              static_cast<int>(size), static_cast<int>(sizeof(Record)));
    return kTalvexErrInvalidParam;
  }
  std::memcpy(buffer, &list.front(), sizeof(Record));
  list.pop_front();
  return 0;
}

}  // namespace

extern "C" BOOL TALVEX_GetDeviceBaseInfo(void *lpUserID, tagTALVEXDeviceBaseInfo *pstDeviceInfo) {
  if (lpUserID == nullptr) {
    return TalvexInvalidParam(__FUNCTION__, "Invalid param, lpUserID: %p", lpUserID);
  }
  if (pstDeviceInfo == nullptr) {
    return TalvexInvalidParam(__FUNCTION__, "Invalid param, pstDeviceInfo: %p",
                              static_cast<void *>(pstDeviceInfo));
  }
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return FALSE;
  const int32_t ret = device->getDeviceBaseInfo(pstDeviceInfo);
  device.release();
  if (ret != 0)
    return TalvexFail(__FUNCTION__, ret, "Fail, retcode: %d, userID: %p", ret, lpUserID);
  return TRUE;
}

extern "C" BOOL TALVEX_QueryVideoChlDetailListEx(void *lpUserID, int32_t *pdwCount,
                                                 tagTALVEXVideoChlDetailInfoEx *pstVideoChlList) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pdwCount, "pdwCount")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstVideoChlList, "pstVideoChlList")) return FALSE;
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return FALSE;
  const int32_t ret = device->queryVideoChlListEx(pdwCount, pstVideoChlList);
  device.release();
  if (ret != 0) return TalvexFail(__FUNCTION__, ret, "Fail, retcode : %d", ret);
  return TRUE;
}

// ---- managed devices ----------------------------------------------------------

extern "C" void *TALVEX_FindDevList(void *lpUserID, uint32_t dwDevType) {
  if (lpUserID == nullptr) {
    TalvexInvalidParam(__FUNCTION__, "TALVEX_FindDevList. Invalid param, lpUserID : %p", lpUserID);
    return nullptr;
  }
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return nullptr;
  int32_t ret = 0;
  CDevInfoQryList *list = RunFindList<CDevInfoQryList>(
      device.get(), [&](CDevInfoQryList *q) { return device->getDevList(dwDevType, q); }, ret);
  device.release();
  if (list == nullptr) {
    if (ret == kFindListNoObject) {
      TalvexFail(__FUNCTION__, kTalvexErrInternal, "pDevInfoQryList null point, userID : %p",
                 lpUserID);
    } else {
      TalvexFail(__FUNCTION__, ret, "Fail, retcode : %d, userID : %p, device type : %d", ret,
                 lpUserID, static_cast<int>(dwDevType));
    }
    return nullptr;
  }
  TalvexLog(4, __FUNCTION__, "Find device list succeed, find handle : %p",
            static_cast<void *>(list));
  return list;
}

extern "C" BOOL TALVEX_FindNextDevInfo(void *lpFindHandle,
                                       tagstTALVEXDeviceBasicInfo *pstDevBasicInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpFindHandle, "lpFindHandle")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstDevBasicInfo, "pstDevBasicInfo")) return FALSE;
  const char *func = __FUNCTION__;
  return FindNextRecord<CDevInfoQryList>(
      func, lpFindHandle, kListFamily, [&](CDevInfoQryList &list) -> int32_t {
        if (list.m_lstDevInfo.empty()) return kFindListEmpty;
        tagstTALVEXDeviceBasicInfo rec = list.m_lstDevInfo.front();
        list.m_lstDevInfo.pop_front();
        // The caller's sub-record pointers and its index capacity survive
        // the whole-record copy.
        tagTALVEXSmartLockInfo *callerLock = pstDevBasicInfo->pstSmartLockInfo;
        tagTALVEXPlayerInfo *callerPlayer = pstDevBasicInfo->pstPlayerInfo;
        uint32_t *callerIndexes = pstDevBasicInfo->pudwChannelIndexList;
        const uint32_t capacity = pstDevBasicInfo->udwChannelIndexNum;
        std::memcpy(pstDevBasicInfo, &rec, sizeof rec);
        pstDevBasicInfo->pstSmartLockInfo = callerLock;
        pstDevBasicInfo->pstPlayerInfo = callerPlayer;
        pstDevBasicInfo->pudwChannelIndexList = callerIndexes;
        if (callerLock != nullptr && rec.pstSmartLockInfo != nullptr) {
          std::memcpy(callerLock, rec.pstSmartLockInfo, sizeof *callerLock);
          char sn[sizeof callerLock->szSN + 1] = {};
          std::memcpy(sn, callerLock->szSN, sizeof callerLock->szSN);
          TalvexLog(4, func, "success, find handle : %p, SN:%s", lpFindHandle, sn);
        } else {
          TalvexLog(4, func, "fail, find handle : %p", lpFindHandle);
        }
        if (callerPlayer != nullptr && rec.pstPlayerInfo != nullptr) {
          std::memcpy(callerPlayer, rec.pstPlayerInfo, sizeof *callerPlayer);
        }
        if (capacity >= rec.udwChannelIndexNum && rec.udwChannelIndexNum != 0 &&
            callerIndexes != nullptr && rec.pudwChannelIndexList != nullptr) {
          std::memcpy(callerIndexes, rec.pudwChannelIndexList,
                      rec.udwChannelIndexNum * sizeof(uint32_t));
        }
        // The list's copy, its password included, ends here.
        CDevInfoQryList::releaseRecord(rec);
        return 0;
      });
}

extern "C" BOOL TALVEX_FindCloseDevInfo(void *lpFindHandle) {
  // The list object frees every record's sub-records and wipes its password
  // when the device deletes it.
  return TalvexFindClose(__FUNCTION__, lpFindHandle);
}

// ---- channels' basic information ------------------------------------------------

extern "C" void *TALVEX_FindDevChlBasicInfoList(void *lpUserID) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return nullptr;
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return nullptr;
  int32_t ret = 0;
  CDevChlInfoQryList *list = RunFindList<CDevChlInfoQryList>(
      device.get(), [&](CDevChlInfoQryList *q) { return device->getDevChlBasicInfoList(q); }, ret);
  device.release();
  if (list == nullptr) {
    if (ret == kFindListNoObject) {
      TalvexFail(__FUNCTION__, kTalvexErrInternal, "pDevChlInfoQryList null point, userID : %p",
                 lpUserID);
    } else {
      TalvexFail(__FUNCTION__, ret, "Fail, retcode : %d, userID : %p", ret, lpUserID);
    }
    return nullptr;
  }
  TalvexLog(4, __FUNCTION__, "Succeed, find handle : %p", static_cast<void *>(list));
  return list;
}

extern "C" BOOL TALVEX_FindNextDevChlBasicInfo(void *lpFindHandle,
                                               tagTALVEXChlDeviceInfo *pstDeviceInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpFindHandle, "lpFindHandle")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstDeviceInfo, "pstDeviceInfo")) return FALSE;
  return FindNextRecord<CDevChlInfoQryList>(
      __FUNCTION__, lpFindHandle, kChlInfoFamily, [&](CDevChlInfoQryList &list) -> int32_t {
        if (list.m_lstChlInfo.empty()) return kFindListEmpty;
        const tagTALVEXChlDeviceInfo &rec = list.m_lstChlInfo.front();
        pstDeviceInfo->dwChannelID = rec.dwChannelID;
        CopyText(pstDeviceInfo->szDeviceModel, rec.szDeviceModel);
        CopyText(pstDeviceInfo->szSerialNumber, rec.szSerialNumber);
        CopyText(pstDeviceInfo->szFirmwareVersion, rec.szFirmwareVersion);
        CopyText(pstDeviceInfo->szHardwareID, rec.szHardwareID);
        CopyText(pstDeviceInfo->szUbootVersion, rec.szUbootVersion);
        list.m_lstChlInfo.pop_front();
        return 0;
      });
}

extern "C" BOOL TALVEX_FindCloseDevChlBasicInfo(void *lpFindHandle) {
  return TalvexFindClose(__FUNCTION__, lpFindHandle);
}

// ---- channel lists ------------------------------------------------------------------

extern "C" void *TALVEX_FindDevChnList(void *lpUserID, uint32_t dwDevID, uint32_t dwChnType) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return nullptr;
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return nullptr;
  int32_t ret = 0;
  CDevChnQryList *list = RunFindList<CDevChnQryList>(
      device.get(), [&](CDevChnQryList *q) { return device->getDevChnList(dwDevID, dwChnType, q); },
      ret);
  device.release();
  if (list == nullptr) {
    if (ret == kFindListNoObject) {
      TalvexFail(__FUNCTION__, kTalvexErrInternal, "pDevChnQryList null point, userID : %p",
                 lpUserID);
    } else {
      TalvexFail(__FUNCTION__, ret,
                 "Fail, retcode : %d, userID : %p, device ID : %d, channel type : %d", ret,
                 lpUserID, static_cast<int>(dwDevID), static_cast<int>(dwChnType));
    }
    return nullptr;
  }
  TalvexLog(4, __FUNCTION__, "Succeed, find handle : %p", static_cast<void *>(list));
  return list;
}

extern "C" BOOL TALVEX_FindNextDevChn(void *lpFindHandle, void *pstDevChnInfo,
                                      uint32_t dwBufferSize) {
  if (!TalvexCheckPtr(__FUNCTION__, lpFindHandle, "lpFindHandle")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstDevChnInfo, "pstDevChnInfo")) return FALSE;
  const char *f = __FUNCTION__;
  return FindNextRecord<CDevChnQryList>(
      f, lpFindHandle, kDevChnFamily, [&](CDevChnQryList &q) -> int32_t {
        switch (q.m_udwChnType) {
          case kDevChnEncode: return TakeChannel(f, q.m_lstEncode, pstDevChnInfo, dwBufferSize);
          case kDevChnAlarmIn: return TakeChannel(f, q.m_lstAlarmIn, pstDevChnInfo, dwBufferSize);
          case kDevChnAlarmOut: return TakeChannel(f, q.m_lstAlarmOut, pstDevChnInfo, dwBufferSize);
          case kDevChnDecode: return TakeChannel(f, q.m_lstDecode, pstDevChnInfo, dwBufferSize);
          case kDevChnAudio: return TakeChannel(f, q.m_lstAudio, pstDevChnInfo, dwBufferSize);
          case kDevChnAlarmPoint:
          case kDevChnDoor: return TakeChannel(f, q.m_lstDa, pstDevChnInfo, dwBufferSize);
          case kDevChnXWEncode: return TakeChannel(f, q.m_lstXWEncode, pstDevChnInfo, dwBufferSize);
          default:
            // No search creates a handle of another kind; it has nothing to give.
            return kFindListEmpty;
        }
      });
}

extern "C" BOOL TALVEX_FindCloseDevChn(void *lpFindHandle) {
  return TalvexFindClose(__FUNCTION__, lpFindHandle);
}
