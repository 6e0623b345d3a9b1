// Passenger-flow counts of a smart device (one channel at once, or a
// search over several channels) and the searches for the pictures of its
// cross-line and intrusion detections. A search lives on the device: it is
// started, polled for its percentage, read and stopped by its ID.
#include <algorithm>
#include <cstring>
#include <list>
#include <new>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/encoding.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_records.h"
#include "sdk/records/talvex_smart_flow_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/smart_zeze_flow.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

constexpr const char *kFlowPath = "/ZEZE/V1.0/Channels/Smart/PassengerFlowStatistics";

// The counts of one channel: each element of a count array is read as an
// unsigned decimal number, at most as many as the record holds.
using Traffic = tagTALVEXTrafficStatisticsInfo;
constexpr ZezeField kTrafficFields[] = {
    ZEZE_FIELD(Traffic, dwID, "ID", Int32),
    ZEZE_FIELD(Traffic, bSearchStatus, "SearchStatus", Flag),
    ZEZE_FIELD(Traffic, udwTimeSection, "TimeSection", UInt32),
    ZEZE_NUMBERS_ALL(Traffic, audwEnterCountList, "EnterCountList"),
    ZEZE_NUMBERS_ALL(Traffic, audwExitCountList, "ExitCountList"),
};
constexpr ZezeTable kTraffic{kTrafficFields, sizeof(Traffic)};

// The multi-channel search: its count, the channel IDs, then these.
using MultiCond = tagTALVEXMultiTrafficStatisticsCond;
constexpr ZezeField kMultiCountFields[] = {
    ZEZE_FIELD(MultiCond, dwNum, "Num", Int32),
};
constexpr ZezeTable kMultiCount{kMultiCountFields, sizeof(MultiCond)};
constexpr ZezeField kMultiTailFields[] = {
    ZEZE_FIELD(MultiCond, udwStatisticsType, "StatisticsType", UInt32),
    ZEZE_FIELD(MultiCond, udwStatisticsUnit, "StatisticsUnit", UInt32),
    ZEZE_FIELD(MultiCond, tBegin, "Begin", Int64),
    ZEZE_FIELD(MultiCond, tEnd, "End", Int64),
};
constexpr ZezeTable kMultiTail{kMultiTailFields, sizeof(MultiCond)};

// The picture search: its count, the IDs, then these.
using PicCond = tagTALVEXPicSearchCond;
constexpr ZezeField kPicCountFields[] = {
    ZEZE_FIELD(PicCond, udwNum, "Num", UInt32),
};
constexpr ZezeTable kPicCount{kPicCountFields, sizeof(PicCond)};
constexpr ZezeField kPicTailFields[] = {
    ZEZE_FIELD(PicCond, udwBegin, "Begin", UInt32),
    ZEZE_FIELD(PicCond, udwEnd, "End", UInt32),
};
constexpr ZezeTable kPicTail{kPicTailFields, sizeof(PicCond)};
constexpr ZezeField kPicFields[] = {
    ZEZE_FIELD(tagTALVEXPicDataInfo, udwID, "ID", UInt32),
    ZEZE_FIELD(tagTALVEXPicDataInfo, udwTime, "Time", UInt32),
    ZEZE_FIELD(tagTALVEXPicDataInfo, udwSize, "Size", UInt32),
    ZEZE_FIELD(tagTALVEXPicDataInfo, szName, "Name", Text),
};
constexpr ZezeTable kPic{kPicFields, sizeof(tagTALVEXPicDataInfo)};
constexpr ZezeField kPicPageFields[] = {
    ZEZE_FIELD(tagTALVEXPicPageCount, udwTotal, "Total", UInt32),
    ZEZE_FIELD(tagTALVEXPicPageCount, udwNum, "Num", UInt32),
};
constexpr ZezeTable kPicPage{kPicPageFields, sizeof(tagTALVEXPicPageCount)};

// One number of a body or a reply.
struct Value {
  uint32_t value;
};
constexpr ZezeField kSearchIDFields[] = {ZEZE_FIELD(Value, value, "SearchID", UInt32)};
constexpr ZezeTable kSearchID{kSearchIDFields, sizeof(Value)};
constexpr ZezeField kPercentFields[] = {ZEZE_FIELD(Value, value, "Percent", UInt32)};
constexpr ZezeTable kPercent{kPercentFields, sizeof(Value)};
constexpr ZezeField kNumFields[] = {ZEZE_FIELD(Value, value, "Num", UInt32)};
constexpr ZezeTable kNum{kNumFields, sizeof(Value)};

// The counts of a channel's array (at most the records' room) appended to `out`.
void appendCounts(const cJSON *array, std::vector<uint32_t> &out) {
  uint32_t counts[TALVEX_MAX_TRAFFIC_COUNTS];
  const uint32_t n = zezeReadNumbers(array, counts, TALVEX_MAX_TRAFFIC_COUNTS);
  out.insert(out.end(), counts, counts + n);
}

// What tells the cross-line search from the intrusion search.
struct PicSearch {
  const char *base;        // path of the search, below which Start, Progress, Stop lie
  const char *listKey;     // the result array of a page
  const char *noListLine;  // logged (with 0) when a page lacks it
  bool logStart;           // the cross-line start names its first channel
};

constexpr PicSearch kCrossLine{"/ZEZE/V1.0/Channels/Smart/CrossLineDetection",
                               "CrossLineDetectionInfoList",
                               "Parse pJsCrossLineDetectionInfoList fail, retcode : %d", true};
constexpr PicSearch kIntrusion{"/ZEZE/V1.0/Channels/Smart/IntrusionDetection",
                               "IntrusionDetectionInfoList",
                               "Parse pJsIntrusionDetectionInfoList fail, retcode : %d, ", false};

// ---- the one async-search helper: start, progress, stop ------------------------

// PUT <base>/Start (or the flow's CustomTimeStart) with `body`; "SearchID"
// into the caller's ID.
int32_t startSearch(CZezeBase &family, const char *name, std::string path, std::string body,
                    uint32_t *searchID) {
  CZezeReply reply;
  const int rc = zezeRun(family, {name, ZezeVerb::Put, std::move(path), std::move(body)}, reply);
  if (rc != kZezeOk) return rc;
  Value id{*searchID};
  zezeRead(reply.data, kSearchID, id);
  *searchID = id.value;
  return kZezeOk;
}

int32_t searchProgress(CZezeBase &family, const char *name, const char *base, uint32_t searchID,
                       uint32_t *percent) {
  if (percent == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      family, {name, ZezeVerb::Get, formatText("%s/Progress?SearchID=%u", base, searchID)}, reply);
  if (rc != kZezeOk) return rc;
  Value got{*percent};
  zezeRead(reply.data, kPercent, got);
  *percent = got.value;
  return kZezeOk;
}

int32_t stopSearch(CZezeBase &family, const char *name, const char *base, uint32_t searchID,
                   bool formatted) {
  return zezeRun(family, {name, ZezeVerb::Put, formatText("%s/Stop", base),
                          zezePrint(zezeWrite(kSearchID, Value{searchID}), formatted)});
}

// ---- pictures ----------------------------------------------------------------------

int32_t startPicSearch(CZezeBase &family, const char *name, const PicSearch &kind,
                       const tagTALVEXPicSearchCond *cond, uint32_t *searchID) {
  if (cond == nullptr || searchID == nullptr) return kZezeInvalidParam;
  if (cond->udwNum != 0 && cond->pudwIDList == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kPicCount, *cond);
  zezeAttach(body, "IDList", zezeWriteNumbers(cond->pudwIDList, cond->udwNum));
  zezeWriteFields(body, kPicTail, cond);
  if (kind.logStart && cond->udwNum != 0)
    SDK_LOG_AS(4, name, "startGetCrossLinePicurl : %d", static_cast<int>(cond->pudwIDList[0]));
  return startSearch(family, name, formatText("%s/Start", kind.base), zezePrint(body), searchID);
}

// One picture of a page into a cleared record. The whole Base64 text of
// "PicData" is decoded; a "Size" above the 1 MiB the search allows gives a
// record without a picture.
void readSearchPicture(const cJSON *e, tagTALVEXPicDataInfo &rec,
                       std::vector<unsigned char> &bytes) {
  zezeRead(e, kPic, rec);
  if (rec.udwSize == 0) {
    SDK_LOG(4, "Get picture data size is 0, picture size = %u", rec.udwSize);
    return;
  }
  if (rec.udwSize > kSearchPictureLimit) {
    SDK_LOG(4, "Get picture data size over limit, picture size = %u", rec.udwSize);
    rec.udwSize = 0;
    return;
  }
  const cJSON *pic = zezeMember(e, "PicData");
  std::string text;
  if (cJSON_IsString(pic) && pic->valuestring != nullptr)
    text.assign(pic->valuestring, strnlen(pic->valuestring, rec.udwSize));
  bytes.assign(rec.udwSize, 0);
  const int n = text.empty() ? 0 : Base64Decode(text.c_str(), rec.udwSize, bytes.data());
  const uint32_t decoded = n > 0 ? static_cast<uint32_t>(n) : 0;
  rec.udwSize = decoded;
  rec.pPicData = new (std::nothrow) unsigned char[decoded + 1]();
  if (rec.pPicData == nullptr) {
    rec.udwSize = 0;
    return;
  }
  std::copy_n(bytes.begin(), decoded, rec.pPicData);
}

int32_t findPicList(CZezeBase &family, const char *name, const PicSearch &kind,
                    const tagTALVEXPicPageRequest *req, tagTALVEXPicPageCount *count,
                    std::list<tagTALVEXPicDataInfo> &out) {
  if (req == nullptr || count == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(family,
                         {name, ZezeVerb::Get,
                          formatText("%s?SearchID=%u&Limit=%u&Offset=%u", kind.base,
                                     req->udwSearchID, req->udwLimit, req->udwOffset)},
                         reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kPicPage, *count);
  const cJSON *list = zezeMember(reply.data, kind.listKey);
  if (!cJSON_IsArray(list)) {
    SDK_LOG_AS(4, name, kind.noListLine, 0);
    return kZezeJsonError;
  }
  const uint32_t n = std::min(count->udwNum, arrayLength(list));
  std::vector<unsigned char> bytes;
  uint32_t i = 0;
  for (const cJSON *e = list->child; e != nullptr && i < n && out.size() < kZezeListCap;
       e = e->next, ++i) {
    tagTALVEXPicDataInfo rec{};
    readSearchPicture(e, rec, bytes);
    out.push_back(rec);
  }
  return kZezeOk;
}

}  // namespace

int32_t parseTrafficStatisticInfo(const cJSON *element, tagTALVEXTrafficStatisticsInfo *info) {
  if (element == nullptr || info == nullptr) {
    SDK_LOG(4, "parseTrafficStatisticInfo,  pJsTrafficStatisticInfo is NULL");
    return kZezeInvalidParam;
  }
  zezeRead(element, kTraffic, *info);
  return 0;
}

void releaseZezeRecord(tagTALVEXPicDataInfo *picture) {
  if (picture == nullptr) return;
  delete[] picture->pPicData;
  picture->pPicData = nullptr;
  picture->udwSize = 0;
}

// ---- passenger flow ------------------------------------------------------------------

int32_t CSmartZEZE::startMultiTrafficStatistic(tagTALVEXMultiTrafficStatisticsCond *pstCond,
                                               uint32_t *pudwSearchID) {
  if (pstCond == nullptr || pudwSearchID == nullptr || pstCond->dwNum < 0) return kZezeInvalidParam;
  if (pstCond->dwNum > 0 && pstCond->pstChannelList == nullptr) return kZezeInvalidParam;
  std::vector<int32_t> ids(static_cast<size_t>(pstCond->dwNum));
  for (int32_t i = 0; i < pstCond->dwNum; ++i) ids[i] = pstCond->pstChannelList[i].dwChannelID;
  cJSON *body = zezeWrite(kMultiCount, *pstCond);
  zezeAttach(body, "IDs", zezeWriteNumbers(ids.data(), static_cast<uint32_t>(ids.size())));
  zezeWriteFields(body, kMultiTail, pstCond);
  return startSearch(*this, __func__, formatText("%s/CustomTimeStart", kFlowPath),
                     zezePrint(body, false), pudwSearchID);
}

int32_t CSmartZEZE::getTrafficStatistic(int32_t dwChannelID,
                                        const tagTALVEXTrafficStatisticsCond *pstCond,
                                        std::vector<uint32_t> &vecEnterCount,
                                        std::vector<uint32_t> &vecExitCount) {
  if (pstCond == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get,
               formatText("/ZEZE/V1.0/Channels/%d/Smart/PassengerFlowStatistics?StatisticsType=%d&"
                          "FormType=%d&Begin=%lld&End=%lld",
                          dwChannelID, static_cast<int>(pstCond->udwStatisticsType),
                          static_cast<int>(pstCond->udwFormType),
                          static_cast<long long>(pstCond->tBeginTime),
                          static_cast<long long>(pstCond->tEndTime))},
              reply);
  if (rc != kZezeOk) return rc;
  appendCounts(zezeMember(reply.data, "EnterCount"), vecEnterCount);
  appendCounts(zezeMember(reply.data, "ExitCount"), vecExitCount);
  return kZezeOk;
}

int32_t CSmartZEZE::getTrafficStatisticProgress(uint32_t udwSearchID, uint32_t *pudwPercent) {
  return searchProgress(*this, __func__, kFlowPath, udwSearchID, pudwPercent);
}

int32_t CSmartZEZE::stopTrafficStatistic(uint32_t udwSearchID) {
  return stopSearch(*this, __func__, kFlowPath, udwSearchID, false);
}

int32_t CSmartZEZE::getTrafficStatisticInfoList(
    uint32_t udwSearchID, std::list<tagTALVEXTrafficStatisticsInfo> &lstStatisticsInfo) {
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, formatText("%s?SearchID=%u", kFlowPath, udwSearchID)},
      reply);
  if (rc != kZezeOk) return rc;
  Value count{};
  zezeRead(reply.data, kNum, count);
  const uint32_t num = count.value;
  if (num == 0) {
    SDK_LOG(4, "getTrafficStatisticInfoList, list is empty");
    return kZezeNothingFound;
  }
  const cJSON *list = zezeMember(reply.data, "PassengerFlowInfos");
  if (list == nullptr) {
    SDK_LOG(4, "Parse traffic statistic info fail, retcode: %d, ", 0);
    return kZezeOk;
  }
  const cJSON *e = cJSON_IsArray(list) ? list->child : nullptr;
  for (uint32_t i = 0; i < num && lstStatisticsInfo.size() < kZezeListCap; ++i) {
    tagTALVEXTrafficStatisticsInfo info{};
    const int32_t prc = parseTrafficStatisticInfo(e, &info);
    if (prc != 0) {
      SDK_LOG(4, "Parse traffic statistic info fail, retcode: %d,", prc);
      return prc;
    }
    lstStatisticsInfo.push_back(info);
    e = e->next;
  }
  return kZezeOk;
}

// ---- cross-line and intrusion pictures --------------------------------------------------

int32_t CSmartZEZE::startGetCrossLinePic(tagTALVEXPicSearchCond *pstCond, uint32_t *pudwSearchID) {
  return startPicSearch(*this, __func__, kCrossLine, pstCond, pudwSearchID);
}

int32_t CSmartZEZE::getCrossLinePicProg(uint32_t udwSearchID, uint32_t *pudwPercent) {
  return searchProgress(*this, __func__, kCrossLine.base, udwSearchID, pudwPercent);
}

int32_t CSmartZEZE::findCrossLinePicList(tagTALVEXPicPageRequest *pstPageReq,
                                         tagTALVEXPicPageCount *pstPageCount,
                                         std::list<tagTALVEXPicDataInfo> &lstPicData) {
  return findPicList(*this, __func__, kCrossLine, pstPageReq, pstPageCount, lstPicData);
}

int32_t CSmartZEZE::stopGetCrossLinePic(uint32_t udwSearchID) {
  return stopSearch(*this, __func__, kCrossLine.base, udwSearchID, true);
}

int32_t CSmartZEZE::startGetInstrusionDetecPic(tagTALVEXPicSearchCond *pstCond,
                                               uint32_t *pudwSearchID) {
  return startPicSearch(*this, __func__, kIntrusion, pstCond, pudwSearchID);
}

int32_t CSmartZEZE::getInstrusionDetecPicProg(uint32_t udwSearchID, uint32_t *pudwPercent) {
  return searchProgress(*this, __func__, kIntrusion.base, udwSearchID, pudwPercent);
}

int32_t CSmartZEZE::findInstrusionDetecPicList(tagTALVEXPicPageRequest *pstPageReq,
                                               tagTALVEXPicPageCount *pstPageCount,
                                               std::list<tagTALVEXPicDataInfo> &lstPicData) {
  return findPicList(*this, __func__, kIntrusion, pstPageReq, pstPageCount, lstPicData);
}

int32_t CSmartZEZE::stopGetInstrusionDetecPic(uint32_t udwSearchID) {
  return stopSearch(*this, __func__, kIntrusion.base, udwSearchID, true);
}

std::span<const ZezeNamedTable> zezeTablesOfSmartZezeFlow() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kTraffic", &kTraffic},   {"kMultiCount", &kMultiCount}, {"kMultiTail", &kMultiTail},
      {"kPicCount", &kPicCount}, {"kPicTail", &kPicTail},       {"kPic", &kPic},
      {"kPicPage", &kPicPage},   {"kSearchID", &kSearchID},     {"kPercent", &kPercent},
      {"kNum", &kNum},
  };
  return kAll;
}

}  // namespace ns_RirIRE
