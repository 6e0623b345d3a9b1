// The channel lists by kind: the manager's reader and the family operations
// that fetch one kind.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/zeze/zeze_chn_parse.h"
#include "sdk/zeze/zeze_manager.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kChnPageSize = 500;
// A device that keeps answering full pages must not make us loop or grow
// without end.
constexpr size_t kMaxChnRecords = 100000;
constexpr int kMaxChnPages = 1000;

using Reply = CZezeReply;

// The head of a record of kind `kind`, then the kind's own fields.
template <typename Record, typename Fill>
auto chnFill(int32_t kind, const char *parseLine, Fill fill) {
  return [kind, parseLine, fill](const cJSON *e, Record &rec) {
    const int32_t r = parseChnBaseInfo(e, &rec);
    if (r != 0) {
      if (parseLine) SDK_LOG(4, parseLine, r);
      return r;
    }
    rec.dwChnType = kind;
    fill(e, rec);
    return 0;
  };
}

// Paged list: GET path+offset until the device's total is reached. A page
// without "Total" keeps the previous page's.
template <typename Record, typename Fill>
int32_t readPaged(CZezeBase &base, const char *name, int32_t kind, const char *pszPath,
                  const char *arrayName, const char *missingLine, const char *parseLine,
                  std::list<Record> &out, Fill fill) {
  ZezePageSpec spec{arrayName, missingLine};
  spec.maxPages = kMaxChnPages;
  spec.maxRecords = kMaxChnRecords;
  int32_t total = 0;
  return zezeReadPaged(
      name, spec, out,
      [&](int64_t offset, CZezeReply &reply) {
        const int rc = zezeRun(
            base, {name, ZezeVerb::Get, std::string(pszPath) + std::to_string(offset)}, reply);
        if (rc != kZezeOk) return rc;
        GetINT32(reply.data, "Total", total);
        cJSON_DeleteItemFromObject(reply.data, "Total");
        cJSON_AddNumberToObject(reply.data, "Total", total);
        return kZezeOk;
      },
      chnFill<Record>(kind, parseLine, fill));
}

// Unpaged list: one GET; "Num" 0 is an empty list (205), and no more than
// "Num" items are read.
template <typename Record, typename Fill>
int32_t readOnce(CZezeBase &base, const char *name, int32_t kind, const char *pszPath,
                 const char *arrayName, const char *noResultLine, const char *missingLine,
                 std::list<Record> &out, Fill fill) {
  Reply reply;
  const int32_t ret = zezeRun(base, {name, ZezeVerb::Get, pszPath}, reply);
  if (ret != 0) return ret;
  int32_t dwNum = 0;
  GetINT32(reply.data, "Num", dwNum);
  if (dwNum == 0) {
    SDK_LOG_AS(4, name, "%s", noResultLine);
    return kZezeNoResult;
  }
  return zezeReadList(name, reply.data, {arrayName, 204, missingLine, 0, nullptr, "Num"}, out,
                      chnFill<Record>(kind, nullptr, fill), kMaxChnRecords);
}

// Up to N unsigned values of the array `name`; the count is what was kept.
template <size_t N>
void readValues(const cJSON *e, const char *name, int32_t &count, uint32_t (&values)[N]) {
  const cJSON *arr = cJSON_GetObjectItem(e, name);
  size_t i = 0;
  for (const cJSON *v = arr ? arr->child : nullptr; v != nullptr && i < N; v = v->next) {
    values[i++] = GetUINT32Value(v);
  }
  count = static_cast<int32_t>(i);
}

}  // namespace

int32_t CUnfiledZEZE::getEncodeChnList(const char *pszPath, CDevChnQryList *pList) {
  if (pszPath == nullptr || pList == nullptr) return kZezeInvalidParam;
  return readPaged(*this, __func__, kDevChnEncode, pszPath, "VideoDetailInfos",
                   "getEncodeChnListEx failed, VideoDetailInfos is null",
                   "getEncodeChnListEx failed, parseBaseChnInfo failed, retcode: %d",
                   pList->m_lstEncode, [](const cJSON *e, tagstTALVEXDevChnEncodeInfo &r) {
                     GetBool(e, "PtzSupport", r.bPtzSupport);
                     GetINT32(e, "StreamNum", r.dwStreamNum);
                     const cJSON *s = cJSON_GetObjectItem(e, "StreamInfoList");
                     int i = 0;
                     for (const cJSON *x = s ? s->child : nullptr;
                          x != nullptr && i < static_cast<int>(std::size(r.astStreamInfo));
                          x = x->next, ++i) {
                       GetUINT32(x, "StreamIndex", r.astStreamInfo[i].udwStreamIndex);
                       GetUINT32(x, "EncodeFormat", r.astStreamInfo[i].udwEncodeFormat);
                     }
                     GetINT32(e, "AudioResID", r.dwAudioResID);
                   });
}

int32_t CUnfiledZEZE::getAudioChnList(const char *pszPath, CDevChnQryList *pList) {
  if (pszPath == nullptr || pList == nullptr) return kZezeInvalidParam;
  return readPaged(*this, __func__, kDevChnAudio, pszPath, "AudioDetailInfos",
                   "GetAudioChnListEx failed, AudioDetailInfos is null", nullptr, pList->m_lstAudio,
                   [](const cJSON *e, tagstTALVEXDevChnAudioInfo &r) {
                     GetINT32(e, "AssociatedResID", r.dwAssociatedResID);
                   });
}

int32_t CUnfiledZEZE::getDecodeChnList(const char *pszPath, CDevChnQryList *pList) {
  if (pszPath == nullptr || pList == nullptr) return kZezeInvalidParam;
  return readOnce(*this, __func__, kDevChnDecode, pszPath, "DetailInfos",
                  "getDecodeChnListEx failed, no result",
                  "getDecodeChnListEx failed, DetailInfos is null", pList->m_lstDecode,
                  [](const cJSON *e, tagstTALVEXDevChnDecodeInfo &r) {
                    readValues(e, "ScreenSet", r.dwScreenNum, r.audwScreenSet);
                    GetINT32(e, "ResolutionDefault", r.dwResolutionDefault);
                    readValues(e, "ResulotionSet", r.dwResolutionNum, r.audwResolutionSet);
                  });
}

int32_t CUnfiledZEZE::getAlarmInChnList(const char *pszPath, CDevChnQryList *pList) {
  if (pszPath == nullptr || pList == nullptr) return kZezeInvalidParam;
  return readOnce(*this, __func__, kDevChnAlarmIn, pszPath, "BasicInfos",
                  "getAlarmInChnListEx failed, no result",
                  "getAlarmInChnListEx failed, BasicInfos is null", pList->m_lstAlarmIn,
                  [](const cJSON *e, tagstTALVEXDevChnAlarmInInfo &r) {
                    GetINT32(e, "RunMode", r.dwRunMode);
                    GetBool(e, "Enabled", r.bEnabled);
                  });
}

int32_t CUnfiledZEZE::getAlarmOutChnList(const char *pszPath, CDevChnQryList *pList) {
  if (pszPath == nullptr || pList == nullptr) return kZezeInvalidParam;
  return readOnce(*this, __func__, kDevChnAlarmOut, pszPath, "BasicInfos",
                  "getAlarmOutChnListEx failed, no result",
                  "getAlarmOutChnListEx failed, BasicInfos is null", pList->m_lstAlarmOut,
                  [](const cJSON *e, tagstTALVEXDevChnAlarmOutInfo &r) {
                    GetINT32(e, "RunMode", r.dwRunMode);
                    GetINT32(e, "Duration", r.dwDuration);
                    GetUINT32(e, "RelayMode", r.udwRelayMode);
                    GetUINT32(e, "ID", r.udwID);
                  });
}

int32_t CPACSZEZE::getAlarmPointChnList(const char *pszPath, CDevChnQryList *pList) {
  if (pszPath == nullptr || pList == nullptr) return kZezeInvalidParam;
  return readOnce(*this, __func__, kDevChnAlarmPoint, pszPath, "DetailInfos",
                  "getAlarmPointChnListEx failed, no result",
                  "getAlarmPointChnListEx failed, DetailInfos is null", pList->m_lstDa,
                  [](const cJSON *e, tagstTALVEXDevChnDaInfo &r) {
                    GetString(e, "PointCode", r.szPointCode, sizeof r.szPointCode);
                    GetString(e, "AreaCode", r.szAreaCode, sizeof r.szAreaCode);
                    GetUINT32(e, "PointStatus", r.udwPointStatus);
                  });
}

int32_t CPACSZEZE::getDoorChnList(const char *pszPath, CDevChnQryList *pList) {
  if (pszPath == nullptr || pList == nullptr) return kZezeInvalidParam;
  return readOnce(*this, __func__, kDevChnDoor, pszPath, "DetailInfos",
                  "getDoorChnListEx failed, no result",
                  "getDoorChnListEx failed, DetailInfos is null", pList->m_lstDa,
                  [](const cJSON *e, tagstTALVEXDevChnDaInfo &r) {
                    GetString(e, "DoorNo", r.szPointCode, sizeof r.szPointCode);
                    GetUINT32(e, "DoorStatus", r.udwPointStatus);
                  });
}

int32_t CZezeManager::getDevChnList(uint32_t udwDevID, uint32_t udwChnType, CDevChnQryList *pList) {
  if (pList == nullptr) return kZezeInvalidParam;
  pList->m_udwChnType = udwChnType;
  static const char *const kPaths[9][2] = {
      {"/ZEZE/V1.0/Channels/System/VideoDetailInfos?Limit=%d&Offset=",
       "/ZEZE/V1.0/Channels/System/VideoDetailInfos?DevID=%d&Limit=%d&Offset="},
      {"/ZEZE/V1.0/IO/InputSwitches/BasicInfos", "/ZEZE/V1.0/IO/InputSwitches/BasicInfos?DevID=%d"},
      {"/ZEZE/V1.0/IO/OutputSwitches/BasicInfos",
       "/ZEZE/V1.0/IO/OutputSwitches/BasicInfos?DevID=%d"},
      {"/ZEZE/V1.0/Channels/System/DecodeDetailInfos",
       "/ZEZE/V1.0/Channels/System/DecodeDetailInfos?DevID=%d"},
      {"/ZEZE/V1.0/Channels/System/AudioDetailInfos?Limit=%d&Offset=",
       "/ZEZE/V1.0/Channels/System/AudioDetailInfos?DevID=%d&Limit=%d&Offset="},
      {nullptr, nullptr},
      {"/ZEZE/V1.0/PACS/AlarmPoint/DetailInfos", "/ZEZE/V1.0/PACS/AlarmPoint/DetailInfos?DevID=%d"},
      {"/ZEZE/V1.0/PACS/Door/DetailInfos", "/ZEZE/V1.0/PACS/Door/DetailInfos?DevID=%d"},
      {"/ZEZE/V1.0/Channels/System/Displayer/LocalVideoInChannelDetailInfos",
       "/ZEZE/V1.0/Channels/System/Displayer/LocalVideoInChannelDetailInfos?DevID=%d"},
  };
  int32_t ret = -1;
  if (udwChnType > kDevChnXWEncode || kPaths[udwChnType][0] == nullptr) {
    if (udwDevID != 0) {
      SDK_LOG(4, "Get channel list failed, invalid channel type: %d", udwChnType);
    } else {
      SDK_LOG(4, "Get channel list, invalid channel type: %d", udwChnType);
    }
  } else {
    char szPath[1024];
    const char *fmt = kPaths[udwChnType][udwDevID != 0 ? 1 : 0];
    const bool paged = udwChnType == kDevChnEncode || udwChnType == kDevChnAudio;
    if (udwDevID == 0) {
      std::snprintf(szPath, sizeof szPath, fmt, kChnPageSize);
    } else if (paged) {
      std::snprintf(szPath, sizeof szPath, fmt, static_cast<int>(udwDevID), kChnPageSize);
    } else {
      std::snprintf(szPath, sizeof szPath, fmt, static_cast<int>(udwDevID));
    }
    switch (udwChnType) {
      case kDevChnEncode: ret = getEncodeChnList(szPath, pList); break;
      case kDevChnAlarmIn: ret = getAlarmInChnList(szPath, pList); break;
      case kDevChnAlarmOut: ret = getAlarmOutChnList(szPath, pList); break;
      case kDevChnDecode: ret = getDecodeChnList(szPath, pList); break;
      case kDevChnAudio: ret = getAudioChnList(szPath, pList); break;
      case kDevChnAlarmPoint: ret = getAlarmPointChnList(szPath, pList); break;
      case kDevChnDoor: ret = getDoorChnList(szPath, pList); break;
      default: ret = getXWEncodeChnList(szPath, pList); break;
    }
  }
  if (ret != 0) {
    SDK_LOG(4, "GetChannelListEx failed, retcode: %d, channel type: %d ", ret, udwChnType);
    return ret;
  }
  return 0;
}

}  // namespace ns_RirIRE
