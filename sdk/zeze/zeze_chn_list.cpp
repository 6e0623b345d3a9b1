// The channel lists by kind: the manager's reader and the family operations
// that fetch one kind.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "sdk/base/log.h"
#include "sdk/zeze/zeze_chn_parse.h"
#include "sdk/zeze/zeze_manager.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kChnPageSize = 500;
// A device that keeps answering full pages must not make us loop or grow
// without end.
constexpr size_t kMaxChnRecords = 100000;
constexpr int kMaxChnPages = 1000;

using Reply = CZezeReply;

// A page's "Total", and an unpaged list's "Num".
struct Total {
  int32_t total;
};
constexpr ZezeField kTotalFields[] = {ZEZE_FIELD(Total, total, "Total", Int32)};
constexpr ZezeTable kTotal{kTotalFields, sizeof(Total)};
struct Num {
  int32_t num;
};
constexpr ZezeField kNumFields[] = {ZEZE_FIELD(Num, num, "Num", Int32)};
constexpr ZezeTable kNum{kNumFields, sizeof(Num)};

using Encode = tagstTALVEXDevChnEncodeInfo;
constexpr ZezeField kEncodeFields[] = {
    ZEZE_FIELD(Encode, bPtzSupport, "PtzSupport", Flag),
    ZEZE_FIELD(Encode, dwStreamNum, "StreamNum", Int32),
    ZEZE_FIELD(Encode, dwAudioResID, "AudioResID", Int32),
};
constexpr ZezeTable kEncode{kEncodeFields, sizeof(Encode)};
using Stream = tagstTALVEXDevChnStreamInfo;
constexpr ZezeField kStreamFields[] = {
    ZEZE_FIELD(Stream, udwStreamIndex, "StreamIndex", UInt32),
    ZEZE_FIELD(Stream, udwEncodeFormat, "EncodeFormat", UInt32),
};
constexpr ZezeTable kStream{kStreamFields, sizeof(Stream)};

using Audio = tagstTALVEXDevChnAudioInfo;
constexpr ZezeField kAudioFields[] = {
    ZEZE_FIELD(Audio, dwAssociatedResID, "AssociatedResID", Int32),
};
constexpr ZezeTable kAudio{kAudioFields, sizeof(Audio)};

using Decode = tagstTALVEXDevChnDecodeInfo;
constexpr ZezeField kDecodeFields[] = {
    ZEZE_FIELD(Decode, dwResolutionDefault, "ResolutionDefault", Int32),
};
constexpr ZezeTable kDecode{kDecodeFields, sizeof(Decode)};

using AlarmIn = tagstTALVEXDevChnAlarmInInfo;
constexpr ZezeField kAlarmInFields[] = {
    ZEZE_FIELD(AlarmIn, dwRunMode, "RunMode", Int32),
    ZEZE_FIELD(AlarmIn, bEnabled, "Enabled", Flag),
};
constexpr ZezeTable kAlarmIn{kAlarmInFields, sizeof(AlarmIn)};

using AlarmOut = tagstTALVEXDevChnAlarmOutInfo;
constexpr ZezeField kAlarmOutFields[] = {
    ZEZE_FIELD(AlarmOut, dwRunMode, "RunMode", Int32),
    ZEZE_FIELD(AlarmOut, dwDuration, "Duration", Int32),
    ZEZE_FIELD(AlarmOut, udwRelayMode, "RelayMode", UInt32),
    ZEZE_FIELD(AlarmOut, udwID, "ID", UInt32),
};
constexpr ZezeTable kAlarmOut{kAlarmOutFields, sizeof(AlarmOut)};

using Da = tagstTALVEXDevChnDaInfo;
constexpr ZezeField kAlarmPointFields[] = {
    ZEZE_FIELD(Da, szPointCode, "PointCode", Text),
    ZEZE_FIELD(Da, szAreaCode, "AreaCode", Text),
    ZEZE_FIELD(Da, udwPointStatus, "PointStatus", UInt32),
};
constexpr ZezeTable kAlarmPoint{kAlarmPointFields, sizeof(Da)};
constexpr ZezeField kDoorFields[] = {
    ZEZE_FIELD(Da, szPointCode, "DoorNo", Text),
    ZEZE_FIELD(Da, udwPointStatus, "DoorStatus", UInt32),
};
constexpr ZezeTable kDoor{kDoorFields, sizeof(Da)};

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
  Total total{};
  return zezeReadPaged(
      name, spec, out,
      [&](int64_t offset, CZezeReply &reply) {
        const int rc = zezeRun(
            base, {name, ZezeVerb::Get, std::string(pszPath) + std::to_string(offset)}, reply);
        if (rc != kZezeOk) return rc;
        zezeRead(reply.data, kTotal, total);
        cJSON_DeleteItemFromObject(reply.data, "Total");
        zezeWriteFields(reply.data, kTotal, &total);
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
  Num num{};
  zezeRead(reply.data, kNum, num);
  if (num.num == 0) {
    SDK_LOG_AS(4, name, "%s", noResultLine);
    return kZezeNoResult;
  }
  return zezeReadList(name, reply.data, {arrayName, 204, missingLine, 0, nullptr, "Num"}, out,
                      chnFill<Record>(kind, nullptr, fill), kMaxChnRecords);
}

// Up to N unsigned values of the array `name`; the count is what was kept.
template <size_t N>
void readValues(const cJSON *e, const char *name, int32_t &count, uint32_t (&values)[N]) {
  count = static_cast<int32_t>(zezeReadNumbers(zezeMember(e, name), values, N));
}

}  // namespace

int32_t CUnfiledZEZE::getEncodeChnList(const char *pszPath, CDevChnQryList *pList) {
  if (pszPath == nullptr || pList == nullptr) return kZezeInvalidParam;
  return readPaged(*this, __func__, kDevChnEncode, pszPath, "VideoDetailInfos",
                   "getEncodeChnListEx failed, VideoDetailInfos is null",
                   "getEncodeChnListEx failed, parseBaseChnInfo failed, retcode: %d",
                   pList->m_lstEncode, [](const cJSON *e, tagstTALVEXDevChnEncodeInfo &r) {
                     zezeRead(e, kEncode, r);
                     zezeReadArray(zezeMember(e, "StreamInfoList"), kStream, r.astStreamInfo,
                                   std::size(r.astStreamInfo));
                   });
}

int32_t CUnfiledZEZE::getAudioChnList(const char *pszPath, CDevChnQryList *pList) {
  if (pszPath == nullptr || pList == nullptr) return kZezeInvalidParam;
  return readPaged(*this, __func__, kDevChnAudio, pszPath, "AudioDetailInfos",
                   "GetAudioChnListEx failed, AudioDetailInfos is null", nullptr, pList->m_lstAudio,
                   [](const cJSON *e, tagstTALVEXDevChnAudioInfo &r) { zezeRead(e, kAudio, r); });
}

int32_t CUnfiledZEZE::getDecodeChnList(const char *pszPath, CDevChnQryList *pList) {
  if (pszPath == nullptr || pList == nullptr) return kZezeInvalidParam;
  return readOnce(*this, __func__, kDevChnDecode, pszPath, "DetailInfos",
                  "getDecodeChnListEx failed, no result",
                  "getDecodeChnListEx failed, DetailInfos is null", pList->m_lstDecode,
                  [](const cJSON *e, tagstTALVEXDevChnDecodeInfo &r) {
                    readValues(e, "ScreenSet", r.dwScreenNum, r.audwScreenSet);
                    zezeRead(e, kDecode, r);
                    readValues(e, "ResulotionSet", r.dwResolutionNum, r.audwResolutionSet);
                  });
}

int32_t CUnfiledZEZE::getAlarmInChnList(const char *pszPath, CDevChnQryList *pList) {
  if (pszPath == nullptr || pList == nullptr) return kZezeInvalidParam;
  return readOnce(
      *this, __func__, kDevChnAlarmIn, pszPath, "BasicInfos",
      "getAlarmInChnListEx failed, no result", "getAlarmInChnListEx failed, BasicInfos is null",
      pList->m_lstAlarmIn,
      [](const cJSON *e, tagstTALVEXDevChnAlarmInInfo &r) { zezeRead(e, kAlarmIn, r); });
}

int32_t CUnfiledZEZE::getAlarmOutChnList(const char *pszPath, CDevChnQryList *pList) {
  if (pszPath == nullptr || pList == nullptr) return kZezeInvalidParam;
  return readOnce(
      *this, __func__, kDevChnAlarmOut, pszPath, "BasicInfos",
      "getAlarmOutChnListEx failed, no result", "getAlarmOutChnListEx failed, BasicInfos is null",
      pList->m_lstAlarmOut,
      [](const cJSON *e, tagstTALVEXDevChnAlarmOutInfo &r) { zezeRead(e, kAlarmOut, r); });
}

int32_t CPACSZEZE::getAlarmPointChnList(const char *pszPath, CDevChnQryList *pList) {
  if (pszPath == nullptr || pList == nullptr) return kZezeInvalidParam;
  return readOnce(*this, __func__, kDevChnAlarmPoint, pszPath, "DetailInfos",
                  "getAlarmPointChnListEx failed, no result",
                  "getAlarmPointChnListEx failed, DetailInfos is null", pList->m_lstDa,
                  [](const cJSON *e, tagstTALVEXDevChnDaInfo &r) { zezeRead(e, kAlarmPoint, r); });
}

int32_t CPACSZEZE::getDoorChnList(const char *pszPath, CDevChnQryList *pList) {
  if (pszPath == nullptr || pList == nullptr) return kZezeInvalidParam;
  return readOnce(*this, __func__, kDevChnDoor, pszPath, "DetailInfos",
                  "getDoorChnListEx failed, no result",
                  "getDoorChnListEx failed, DetailInfos is null", pList->m_lstDa,
                  [](const cJSON *e, tagstTALVEXDevChnDaInfo &r) { zezeRead(e, kDoor, r); });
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

std::span<const ZezeNamedTable> zezeTablesOfZezeChnList() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kTotal", &kTotal},     {"kNum", &kNum},           {"kEncode", &kEncode},
      {"kStream", &kStream},   {"kAudio", &kAudio},       {"kDecode", &kDecode},
      {"kAlarmIn", &kAlarmIn}, {"kAlarmOut", &kAlarmOut}, {"kAlarmPoint", &kAlarmPoint},
      {"kDoor", &kDoor},
  };
  return kAll;
}

}  // namespace ns_RirIRE
