// Access-control pass records: the find-handle walk over
// CPersonVerifyInfoList and the picture download.
#include "sdk/api/talvex_pass_record.h"

#include <cstring>

#include "sdk/api/talvex_frame.h"
#include "sdk/api/talvex_query_internal.h"
#include "sdk/zeze/pass_record_list.h"
#include "sdk/zeze/zeze_record_release.h"

using namespace ns_RirIRE;

namespace {

// Caller storage too small; the sizes needed are written back.
constexpr int32_t kNeedMoreMemory = 130;

const CFindFamily kPassRecordFamily{kFlatFindEndList, "This handle not exist, find handle : %p",
                                    kFlatFindEndList, "Find end, list size : %d"};

bool HasEntries(uint32_t count, const void *list) { return count > 0 && list != nullptr; }

// The caller's picture block gets the record's block with its own data
// pointer kept and the picture bytes copied into it (room checked before).
void CopyPicture(tagTALVEXFileInfo &dst, const tagTALVEXFileInfo &src) {
  unsigned char *own = dst.Data;
  dst = src;
  dst.Data = own;
  if (src.Data != nullptr && src.Size > 0) std::memcpy(own, src.Data, src.Size);
}

// The room a picture needs in the caller's block; false (and the size
// written back) when there is not enough.
bool PictureFits(tagTALVEXFileInfo &dst, const tagTALVEXFileInfo &src) {
  if (src.Data == nullptr || src.Size == 0) return true;
  if (dst.Data != nullptr && dst.Size >= src.Size) return true;
  dst.Size = src.Size;
  return false;
}

// Checks all the room the front record needs before anything is written, so
// that a refusal leaves the caller's record as it was apart from the counts
// and sizes it asks for. 0, 130 or 101 (logged).
int32_t CheckRoom(const tagTALVEXPersonVerification &rec, tagTALVEXPersonVerification &out,
                  void *handle) {
  const bool faces = HasEntries(rec.FaceInfoNum, rec.FaceInfoList);
  const bool cards = HasEntries(rec.CardInfoNum, rec.CardInfoList);
  const bool gates = HasEntries(rec.GateInfoNum, rec.GateInfoList);
  const bool libs = HasEntries(rec.LibMatInfoNum, rec.LibMatInfoList);
  if ((faces && out.FaceInfoNum < rec.FaceInfoNum) ||
      (cards && out.CardInfoNum < rec.CardInfoNum) ||
      (gates && out.GateInfoNum < rec.GateInfoNum) ||
      (libs && out.LibMatInfoNum < rec.LibMatInfoNum)) {
    out.FaceInfoNum = faces ? rec.FaceInfoNum : 0;
    out.CardInfoNum = cards ? rec.CardInfoNum : 0;
    out.GateInfoNum = gates ? rec.GateInfoNum : 0;
    out.LibMatInfoNum = libs ? rec.LibMatInfoNum : 0;
    TalvexLog(4, "TALVEX_FindNextPassRecordInfo",
              "pstPersonVerifyInfo need more memory. lpFindHandle[%p]", handle);
    return kNeedMoreMemory;
  }
  if (faces) {
    if (out.FaceInfoList == nullptr) {
      TalvexLog(4, "TALVEX_FindNextPassRecordInfo", "pstCtrlFaceInfo is NULL. lpFindHandle[%p]",
                handle);
      return kTalvexErrInternal;
    }
    bool more = false;
    for (uint32_t i = 0; i < rec.FaceInfoNum; ++i) {
      const tagTALVEXCtrlFaceInfo &src = rec.FaceInfoList[i];
      tagTALVEXCtrlFaceInfo &dst = out.FaceInfoList[i];
      if (src.FeatureNum > dst.FeatureNum || (src.FeatureNum > 0 && dst.FeatureList == nullptr)) {
        dst.FeatureNum = src.FeatureNum;
        more = true;
      }
      if (!PictureFits(dst.PanoImage, src.PanoImage)) more = true;
      if (!PictureFits(dst.FaceImage, src.FaceImage)) more = true;
    }
    if (more) {
      TalvexLog(4, "TALVEX_FindNextPassRecordInfo",
                "pstCtrlFaceInfo->pstFeatureInfo need more memory. lpFindHandle[%p]", handle);
      return kNeedMoreMemory;
    }
  }
  if (cards) {
    if (out.CardInfoList == nullptr) {
      TalvexLog(4, "TALVEX_FindNextPassRecordInfo", "pstCtrlCardInfo is NULL. lpFindHandle[%p]",
                handle);
      return kTalvexErrInternal;
    }
    bool more = false;
    for (uint32_t i = 0; i < rec.CardInfoNum; ++i) {
      if (!PictureFits(out.CardInfoList[i].IDImage, rec.CardInfoList[i].IDImage)) more = true;
    }
    if (more) {
      TalvexLog(4, "TALVEX_FindNextPassRecordInfo",
                "pstCtrlCardInfo->IDImage need more memory. lpFindHandle[%p]", handle);
      return kNeedMoreMemory;
    }
  }
  if (gates && out.GateInfoList == nullptr) {
    TalvexLog(4, "TALVEX_FindNextPassRecordInfo", "pstCtrlGateInfo is NULL. lpFindHandle[%p]",
              handle);
    return kTalvexErrInternal;
  }
  if (libs && out.LibMatInfoList == nullptr) {
    TalvexLog(4, "TALVEX_FindNextPassRecordInfo", "pstLibMatchInfo is NULL. lpFindHandle[%p]",
              handle);
    return kTalvexErrInternal;
  }
  return 0;
}

// Copies a record whose room CheckRoom accepted: its own fields, then the
// entries, each count set to the entries written.
void CopyRecord(const tagTALVEXPersonVerification &rec, tagTALVEXPersonVerification &out) {
  std::memcpy(out.Reference, rec.Reference, sizeof(out.Reference));
  out.Seq = rec.Seq;
  out.ChannelID = rec.ChannelID;
  std::memcpy(out.ChannelName, rec.ChannelName, sizeof(out.ChannelName));
  out.Timestamp = rec.Timestamp;
  out.NotificationType = rec.NotificationType;

  const uint32_t faces = HasEntries(rec.FaceInfoNum, rec.FaceInfoList) ? rec.FaceInfoNum : 0;
  for (uint32_t i = 0; i < faces; ++i) {
    const tagTALVEXCtrlFaceInfo &src = rec.FaceInfoList[i];
    tagTALVEXCtrlFaceInfo &dst = out.FaceInfoList[i];
    dst.ID = src.ID;
    dst.Timestamp = src.Timestamp;
    dst.CapSrc = src.CapSrc;
    dst.Temperature = src.Temperature;
    dst.MaskFlag = src.MaskFlag;
    dst.FeatureNum = src.FeatureList != nullptr ? src.FeatureNum : 0;
    for (uint32_t f = 0; f < dst.FeatureNum; ++f) dst.FeatureList[f] = src.FeatureList[f];
    dst.FaceArea = src.FaceArea;
    CopyPicture(dst.PanoImage, src.PanoImage);
    CopyPicture(dst.FaceImage, src.FaceImage);
  }
  out.FaceInfoNum = faces;

  const uint32_t cards = HasEntries(rec.CardInfoNum, rec.CardInfoList) ? rec.CardInfoNum : 0;
  for (uint32_t i = 0; i < cards; ++i) {
    tagTALVEXCtrlCardInfo &dst = out.CardInfoList[i];
    unsigned char *own = dst.IDImage.Data;
    dst = rec.CardInfoList[i];
    dst.IDImage.Data = own;
    CopyPicture(dst.IDImage, rec.CardInfoList[i].IDImage);
  }
  out.CardInfoNum = cards;

  const uint32_t gates = HasEntries(rec.GateInfoNum, rec.GateInfoList) ? rec.GateInfoNum : 0;
  for (uint32_t i = 0; i < gates; ++i) out.GateInfoList[i] = rec.GateInfoList[i];
  out.GateInfoNum = gates;

  const uint32_t libs = HasEntries(rec.LibMatInfoNum, rec.LibMatInfoList) ? rec.LibMatInfoNum : 0;
  for (uint32_t i = 0; i < libs; ++i) out.LibMatInfoList[i] = rec.LibMatInfoList[i];
  out.LibMatInfoNum = libs;
}

}  // namespace

extern "C" void *TALVEX_FindPassRecordList(void *lpUserID, tagTALVEXPagedQuery *pstQueryInfo,
                                           tagTALVEXQueryResultInfo *pstQueryResultInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return nullptr;
  if (!TalvexCheckPtr(__FUNCTION__, pstQueryInfo, "pstQueryInfo")) return nullptr;
  if (!TalvexCheckPtr(__FUNCTION__, pstQueryResultInfo, "pstQueryResultInfo")) return nullptr;
  return TalvexFindList<CPersonVerifyInfoList>(
      __FUNCTION__, lpUserID, "CPersonVerifyInfoList", "succeed, find handle : %p",
      [&](CZevAdoice *device, CPersonVerifyInfoList *list) {
        return device->getPassRecordList(pstQueryInfo, pstQueryResultInfo, list);
      });
}

extern "C" BOOL TALVEX_FindNextPassRecordInfo(void *lpFindHandle,
                                              tagTALVEXPersonVerification *pstPersonVerifyInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpFindHandle, "lpFindHandle")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstPersonVerifyInfo, "pstPersonVerifyInfo")) return FALSE;
  return FindNextRecord<CPersonVerifyInfoList>(
      __FUNCTION__, lpFindHandle, kPassRecordFamily, [&](CPersonVerifyInfoList &list) -> int32_t {
        if (list.m_lstRecord.empty()) return kFindListEmpty;
        tagTALVEXPersonVerification &front = list.m_lstRecord.front();
        const int32_t rc = CheckRoom(front, *pstPersonVerifyInfo, lpFindHandle);
        if (rc != 0) return rc;
        CopyRecord(front, *pstPersonVerifyInfo);
        releaseZezeRecord(&front);
        list.m_lstRecord.pop_front();
        return 0;
      });
}

extern "C" BOOL TALVEX_FindClosePassRecordList(void *lpFindHandle) {
  return TalvexFindClose(__FUNCTION__, lpFindHandle);
}

extern "C" BOOL TALVEX_GetPerosonVerifyPic(void *lpUserID, const char *pcPicPath,
                                           tagTALVEXFileInfo *pstFileInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pcPicPath, "pcPicPath")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstFileInfo, "pstFileInfo")) return FALSE;
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return FALSE;
  const int32_t ret = device->getPerosonVerifyPic(pcPicPath, pstFileInfo);
  device.release();
  if (ret != 0) {
    return TalvexFail(__FUNCTION__, ret, "fail, retcode : %d, userID : %p", ret, lpUserID);
  }
  return TRUE;
}
