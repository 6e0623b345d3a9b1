// Recording search: the whole search runs inside the first call, page by
// page, into a search record the caller then reads segment by segment.
#include <cstring>
#include <vector>

#include "vextal/base/sdk_convert.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/core/sdk_media.h"
#include "vextal/base/sdk_runtime.h"
#include "vextal/vmp/vmp_if.h"
#include "vextal/vmp/vmp_media_fill.h"

namespace vextal {

namespace {

constexpr size_t kPageFull = 200;
constexpr size_t kSearchMax = 2000;

struct Segment {
  char name[64];
  uint32_t kind;
  uint32_t begin;
  uint32_t end;
};

int query(const UserRef &user, bool ex, uint32_t channel, uint32_t begin, uint32_t end,
          uint32_t recordType, uint32_t streamType, std::vector<Segment> *page) {
  vmp::MsgCls *cls = nullptr;
  int rc = ex ? vmp::SDK_FillVodQryMsgEx(*user, channel, begin, end, streamType, &cls)
              : vmp::SDK_FillVodQryMsg(*user, channel, begin, end, recordType, streamType, &cls);
  if (rc != 0) {
    VX_LOG(rc, "SDK_FillVodQryMsg failed");
    return rc;
  }
  return vmp::VMP_Exchange(user, cls, [&](vmp::MsgCls &c) {
    for (uint16_t i = 0; i < c.rspCount[0]; ++i) {
      const ByteReader v = c.rspField(0, i);
      Segment s{};
      if (ex) {
        s.begin = vmp::rdHost32(v, 0);
        s.end = vmp::rdHost32(v, 4);
      } else {
        std::memcpy(s.name, c.rspValue(0, i), sizeof s.name - 1);
        s.kind = vmp::rdHost32(v, 64);
        s.begin = vmp::rdHost32(v, 68);
        s.end = vmp::rdHost32(v, 72);
      }
      page->push_back(s);
    }
    return 0;
  });
}

int32_t findFile(const UserRef &user, const tagVEXTALFindCond &cond, bool ex) {
  if (!user) {
    VX_LOG(kErrParam, "parameter is null");
    SDK_SetLastError(kErrParam);
    return -1;
  }
  VodFindRef find;
  if (int rc = SDK_AddVodFind(&find, cond.ulChannel); rc != 0) {
    VX_LOG(rc, "SDK_AddVodFind failed");
    SDK_SetLastError(rc);
    return -1;
  }
  find->userId = user->userId;
  uint32_t begin = 0, end = 0;
  if (cond.ullBeginSec != 0 && cond.ullEndSec != 0) {
    begin = static_cast<uint32_t>(cond.ullBeginSec);
    end = static_cast<uint32_t>(cond.ullEndSec);
  } else {
    SDK_DateToTime(cond.stBegin, &begin, 0);
    SDK_DateToTime(cond.stEnd, &end, 0);
  }
  size_t added = 0;
  for (;;) {
    std::vector<Segment> page;
    int rc =
        query(user, ex, cond.ulChannel, begin, end, cond.ulRecordType, cond.ulStreamType, &page);
    if (rc != 0) {
      SDK_DelVodFind(find->searchId);
      if (ex && rc == 102) rc = kErrQueryRefused;
      SDK_SetLastError(rc > 50000 ? SDK_DevErrToSdk(rc) : rc);
      return -1;
    }
    for (Segment &s : page) {
      int arc = 0;
      if (ex) {
        arc = SDK_AddVodFileNodeEx(*find, s.begin, s.end);
      } else {
        VmpFileRecord rec{};
        rec.type = s.kind;
        rec.begin = s.begin;
        rec.end = s.end;
        arc = SDK_AddVodFileNode(*find, rec);
      }
      if (arc != 0) {
        SDK_DelVodFind(find->searchId);
        VX_LOG(arc, "SDK_AddVodFind failed");
        SDK_SetLastError(arc);
        return -1;
      }
      ++added;
    }
    if (added < kSearchMax && page.size() == kPageFull) {
      begin = page.back().end + 1;
      continue;
    }
    break;
  }
  SDK_ResetVodFindCursor(*find);
  return static_cast<int32_t>(find->searchId);
}

int32_t findFilePublic(int32_t userId, const tagVEXTALFindCond *cond, bool ex) {
  if (SDK_Client() == nullptr) return -1;
  if (cond == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    SDK_SetLastError(kErrParam);
    return -1;
  }
  UserRef user;
  if (int rc = SDK_FindUserCB(static_cast<uint32_t>(userId), &user); rc != 0) {
    VX_LOG(rc, "SDK_FindUserCB failed");
    SDK_SetLastError(rc);
    return -1;
  }
  if (user->protocol == 1) {
    SDK_SetLastError(kErrNotSupported);
    return -1;
  }
  return ex ? VMP_FindFileEx(user, *cond) : VMP_FindFile(user, *cond);
}

}  // namespace

int32_t VMP_FindFile(const UserRef &user, const tagVEXTALFindCond &cond) {
  return findFile(user, cond, false);
}

int32_t VMP_FindFileEx(const UserRef &user, const tagVEXTALFindCond &cond) {
  return findFile(user, cond, true);
}

int VMP_FindNextFile(tagVEXTALFindData *out, VodFind &find) {
  if (out == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  VodFileNode f;
  if (int rc = SDK_GetNextVodFileNode(find, &f); rc != 0) {
    VX_LOG(rc, "SDK_GetNextVodFileNode failed");
    SDK_SetLastError(rc);
    return 0;
  }
  std::memset(out, 0, sizeof *out);
  std::memcpy(out->szName, f.name, sizeof out->szName);
  out->stBegin = f.begin;
  out->stEnd = f.end;
  out->byKind = static_cast<uint8_t>(f.type);
  out->ullBeginSec = f.beginSec;
  out->ullEndSec = f.endSec;
  return 1;
}

}  // namespace vextal

using namespace vextal;

extern "C" {

int32_t VEXTAL_FindFile(int32_t lUserID, const tagVEXTALFindCond *pstCond) {
  return findFilePublic(lUserID, pstCond, false);
}

int32_t VEXTAL_FindFileEx(int32_t lUserID, const tagVEXTALFindCond *pstCond) {
  return findFilePublic(lUserID, pstCond, true);
}

int VEXTAL_FindNextFile(int32_t lFindHandle, tagVEXTALFindData *pstData) {
  if (SDK_Client() == nullptr) return 0;
  VodFindRef find;
  if (int rc = SDK_FindVodFind(static_cast<uint32_t>(lFindHandle), &find); rc != 0) {
    VX_LOG(rc, "SDK_FindVodFind failed");
    SDK_SetLastError(rc);
    return 0;
  }
  UserRef user;
  if (int rc = SDK_FindUserCB(find->userId, &user); rc != 0) {
    SDK_SetLastError(rc);
    return 0;
  }
  if (user->protocol == 1) {
    SDK_SetLastError(kErrNotSupported);
    return 0;
  }
  if (pstData == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    SDK_SetLastError(kErrParam);
    return 0;
  }
  return VMP_FindNextFile(pstData, *find) == 1 ? 1 : 0;
}

}  // extern "C"
