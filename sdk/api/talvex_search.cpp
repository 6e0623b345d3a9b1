// Record search: month overviews, record-file lists and their walk, and the
// close call every kind of find handle shares.
#include <algorithm>
#include <cstring>

#include "sdk/api/talvex_query_internal.h"

using namespace ns_RirIRE;

namespace ns_RirIRE {

// Wraps the device object's month, file and event searches in flat calls that check their
// pointers, hold a CTalvexDeviceGuard during the device call and release it before reporting. The
// find calls let the device fill a CRecordQryList, whose address becomes the find handle. The
// find-next calls take the front record out of that list, so a list can be walked once only. Both
// walks share kRecordFamily, which sets the codes and messages for an unknown handle (101200) and
// for the end of a list (11).
const CFindFamily kRecordFamily{kFlatFindHandleUnknown, "Find handle not exist : %p", kFlatFindEnd,
                                "Find end, list size : %d, find handle : %p"};

}  // namespace ns_RirIRE

namespace {

// What TALVEX_FindFile leaves for any failure of the device's search.
constexpr int32_t kRecordListFailed = 10806;

// Starts from a zeroed record, so a device-side field not assigned here is 0 instead of being
// indeterminate.
tagTALVEXFindCond DeviceCond(const tagTALVEXFileFindCond &in) {
  tagTALVEXFindCond cond{};
  cond.dwChannelID = static_cast<int32_t>(in.udwChannelID);
  cond.dwStreamType = static_cast<int32_t>(in.udwStreamType);
  cond.dwFileType = static_cast<int32_t>(in.udwFileType);
  cond.tBeginTime = in.tBeginTime;
  cond.tEndTime = in.tEndTime;
  cond.dwRecordLocation = static_cast<int32_t>(in.udwRecordLocation);
  cond.udwServerID = in.udwServerID;
  return cond;
}

// TALVEX_FindFile and TALVEX_FindFile_V40: the same frame around two device
// operations.
template <class Op>
void *FindRecordFiles(const char *func, void *lpUserID, tagTALVEXFileFindCond *pstFindCond,
                      Op &&op) {
  // Null arguments are refused before the handle is looked up, so a null condition is reported as
  // such even when the handle is unknown too.
  if (!TalvexCheckPtr(func, lpUserID, "lpUserID")) return nullptr;
  if (!TalvexCheckPtr(func, pstFindCond, "pstFindCond")) return nullptr;
  CTalvexDeviceGuard device(lpUserID, func);
  if (!device) return nullptr;
  // op gets the address of this local copy, so nothing the device operation writes into the
  // condition reaches the caller's record.
  tagTALVEXFindCond cond = DeviceCond(*pstFindCond);
  int32_t ret = 0;
  // A null list has two causes that only ret tells apart: there was no list object, or the search
  // itself failed. A search that matches no record also ends in null, not in a handle to an empty
  // list.
  CRecordQryList *list = RunFindList<CRecordQryList>(
      device.get(), [&](CRecordQryList *q) { return op(device.get(), &cond, q); }, ret);
  // The device is not used past this point. The messages below print lpUserID only as an address,
  // so the guard need not be held while they are written.
  device.release();
  if (list == nullptr) {
    if (ret == kFindListNoObject) {
      TalvexFail(func, kTalvexErrInternal, "pRecordQryList null point, userID : %p", lpUserID);
      return nullptr;
    }
    // The device's code goes into the message alone; the last error becomes 10806 whatever the
    // device answered.
    TalvexFail(func, kRecordListFailed,
               "Get record file list fail, retcode : %d, userID : %p, chl : %d", ret, lpUserID,
               static_cast<int>(pstFindCond->udwChannelID));
    return nullptr;
  }
  TalvexLog(4, func, "find file succeed, userID : %p, chl : %d, find handle :%p", lpUserID,
            static_cast<int>(pstFindCond->udwChannelID), static_cast<void *>(list));
  return list;
}

// The front record of `list`, taken out; false when the list is empty.
bool TakeRecord(CRecordQryList &list, CRecordParam &out) {
  // front() on an empty list is undefined behaviour, so this test must come first. On false, out
  // is left as the caller made it.
  if (list.m_lstRecord.empty()) return false;
  // Moving spares a copy of the file name and the event types; the emptied element is then
  // dropped. From here on the record exists only in out, so a walk cannot return to it.
  out = std::move(list.m_lstRecord.front());
  list.m_lstRecord.pop_front();
  return true;
}

}  // namespace

extern "C" BOOL TALVEX_QuickSearch(void *lpUserID, uint32_t dwChannelID,
                                   tagTALVEXMonthInfo *pstMonthInfo,
                                   tagTALVEXMonthStatus *pstMonthStatus) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstMonthInfo, "pstMonthInfo")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstMonthStatus, "pstMonthStatus")) return FALSE;
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return FALSE;
  // The device gets the caller's status record itself, not a copy. The channel is passed as
  // signed, so 4294967295 reaches the device as -1.
  const int32_t ret =
      device->quickSearch(static_cast<int32_t>(dwChannelID), pstMonthInfo, pstMonthStatus);
  device.release();
  if (ret != 0) {
    // In contrast to the file searches, the device's own code becomes the last error here.
    return TalvexFail(__FUNCTION__, ret, "Fail, retcode : %d, userID : %p, chl : %d", ret, lpUserID,
                      static_cast<int>(dwChannelID));
  }
  return TRUE;
}

extern "C" BOOL TALVEX_QuickSearchMultiChl(void *lpUserID, tagTALVEXChannels *pstChannels,
                                           tagTALVEXMonthInfo *pstMonthInfo,
                                           tagTALVEXMonthStatus *pstMonthStatus) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstChannels, "pstChannels")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstMonthInfo, "pstMonthInfo")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstMonthStatus, "pstMonthStatus")) return FALSE;
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return FALSE;
  const int32_t ret = device->quickSearchMultiChl(pstChannels, pstMonthInfo, pstMonthStatus);
  device.release();
  if (ret != 0) {
    // Several channels were asked about at once, so the message names only the login handle and
    // the code.
    return TalvexFail(__FUNCTION__, ret, "Fail, retcode : %d, userID : %p,", ret, lpUserID);
  }
  return TRUE;
}

extern "C" void *TALVEX_FindFile(void *lpUserID, tagTALVEXFileFindCond *pstFindCond) {
  return FindRecordFiles(__FUNCTION__, lpUserID, pstFindCond,
                         [](CZevAdoice *dev, tagTALVEXFindCond *cond, CRecordQryList *q) {
                           return dev->getRecordFileList(cond, q);
                         });
}

// Differs from TALVEX_FindFile in the device operation alone, which shows in the record types: a
// device type without a table row, such as 300, comes out as 300 here and as 255 there.
extern "C" void *TALVEX_FindFile_V40(void *lpUserID, tagTALVEXFileFindCond *pstFindCond) {
  return FindRecordFiles(__FUNCTION__, lpUserID, pstFindCond,
                         [](CZevAdoice *dev, tagTALVEXFindCond *cond, CRecordQryList *q) {
                           return dev->getRecordFileList_V40(cond, q);
                         });
}

extern "C" void *TALVEX_FindFileByEvent(void *lpUserID, tagTALVEXEventFindCond *pstEventFileCond) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return nullptr;
  if (!TalvexCheckPtr(__FUNCTION__, pstEventFileCond, "pstEventFileCond")) return nullptr;
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return nullptr;
  // The device reads as many event types as the count says; the list holds 128.
  tagTALVEXEventFindCond cond = *pstEventFileCond;
  // Limits the count in the local copy, so the caller's record keeps the value it was passed with:
  // -1 becomes 0, and 1000000 becomes 128.
  cond.dwEventTypeNum = std::clamp(cond.dwEventTypeNum, 0, kTalvexMaxEventTypes);
  const int chl = cond.stBaseCond.dwChannelID;
  int32_t ret = 0;
  CRecordQryList *list = RunFindList<CRecordQryList>(
      device.get(), [&](CRecordQryList *q) { return device->getRecordListByEvent(&cond, q); }, ret);
  device.release();
  if (list == nullptr) {
    if (ret == kFindListNoObject) {
      TalvexFail(__FUNCTION__, kTalvexErrInternal, "pRecordQryList null point, userID : %p",
                 lpUserID);
    } else {
      // Keeps the code of the search itself: a search without a match leaves 205 here, where the
      // file searches leave 10806.
      TalvexFail(__FUNCTION__, ret, "Find event file fail, retcode : %d, userID : %p, chl : %d",
                 ret, lpUserID, chl);
    }
    return nullptr;
  }
  TalvexLog(4, __FUNCTION__, "find file by event succeed, userID : %p, chl : %d, find handle :%p",
            lpUserID, chl, static_cast<void *>(list));
  return list;
}

extern "C" BOOL TALVEX_FindNextFile(void *lpFindHandle, tagTALVEXFindData *pstFindData) {
  if (!TalvexCheckPtr(__FUNCTION__, lpFindHandle, "lpFindHandle")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstFindData, "pstFindData")) return FALSE;
  // The lambda's result steers the outcome: 0 makes the call succeed, and kFindListEmpty is
  // reported as the family's end of list.
  return FindNextRecord<CRecordQryList>(
      __FUNCTION__, lpFindHandle, kRecordFamily, [&](CRecordQryList &list) -> int32_t {
        CRecordParam rec;
        // Returns before the first write, so at the end of the list the caller's record keeps its
        // former contents.
        if (!TakeRecord(list, rec)) return kFindListEmpty;
        CopyToCaller(pstFindData->szFileName, sizeof pstFindData->szFileName, rec.strFileName);
        pstFindData->tBeginTime = rec.tBeginTime;
        pstFindData->tEndTime = rec.tEndTime;
        // Only the low byte fits this field: type 1 stays 1, but 300 becomes 44. The full value is
        // in udwRecordType below.
        pstFindData->byFileType = static_cast<uint8_t>(rec.dwRecordType);
        pstFindData->udwRecordType = static_cast<uint32_t>(rec.dwRecordType);
        pstFindData->udwServerID = rec.udwServerID;
        pstFindData->udwExtra = static_cast<uint32_t>(rec.dwReserved);
        return 0;
      });
}

// Uses the same list type and family as TALVEX_FindNextFile, so either function accepts a handle
// from any of the three find calls here, and mixed calls take their records from one shared list.
extern "C" BOOL TALVEX_FindNextFileByEventOrSmart(void *lpFindHandle,
                                                  tagTALVEXEventFindData *pstFindData) {
  if (!TalvexCheckPtr(__FUNCTION__, lpFindHandle, "lpFindHandle")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstFindData, "pstFindData")) return FALSE;
  return FindNextRecord<CRecordQryList>(
      __FUNCTION__, lpFindHandle, kRecordFamily, [&](CRecordQryList &list) -> int32_t {
        CRecordParam rec;
        if (!TakeRecord(list, rec)) return kFindListEmpty;
        pstFindData->tBeginTime = rec.tBeginTime;
        pstFindData->tEndTime = rec.tEndTime;
        CopyToCaller(pstFindData->szFileName, sizeof pstFindData->szFileName, rec.strFileName);
        pstFindData->udwExtra = static_cast<uint32_t>(rec.dwReserved);
        // The caller's array holds 128 types; a longer list is cut there.
        uint32_t n = 0;
        for (int32_t type : rec.lstEventType) {
          if (n == TALVEX_MAX_EVENT_TYPES) break;
          pstFindData->audwEventType[n++] = static_cast<uint32_t>(type);
        }
        // The count is of the entries copied, not of those the record had: 130 types give 128,
        // with no error for the two dropped. Entries past the count are not cleared, so a reused
        // record may still hold old types there.
        pstFindData->udwEventTypeNum = n;
        return 0;
      });
}

// Needs no family, because it serves find handles of other kinds too. A second close of the same
// handle returns FALSE with 101200.
extern "C" BOOL TALVEX_FindClose(void *lpFindHandle) {
  return TalvexFindClose(__FUNCTION__, lpFindHandle);
}
