// Record search of the ZEZE media family: record files by file type or event
// types, smart search over a picture grid, event records of several
// channels, the day distribution of a month and manual recording.
#include <algorithm>
#include <string>

#include "sdk/base/code_tables.h"
#include "sdk/base/encoding.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/media_zeze_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

namespace {

// File type of a device record type the table does not know.
constexpr int32_t kUnknownFileType = 255;

enum class SearchForm { V40, Plain, ByEvent, Smart };

// Reply bit -> SDK event type, bits 0..13; 0 where a bit means nothing.
constexpr int32_t kEventOfBit[14] = {4, 0, 2, 3, 5, 6, 0, 1, 7, 8, 9, 10, 11, 12};

// Device record-type value of an SDK file type; false when it has none.
bool deviceTypeOf(int32_t fileType, int32_t &deviceValue) {
  int32_t count = 0;
  const PairRow *rows = getRecordTypeTable(&count);
  for (int32_t i = 0; i < count; ++i) {
    if (rows[i].second == fileType) {
      if (rows[i].first == -1) return false;
      deviceValue = rows[i].first;
      return true;
    }
  }
  return false;
}

int32_t fileTypeOf(int32_t deviceValue) {
  int32_t count = 0;
  const PairRow *rows = getRecordTypeTable(&count);
  for (int32_t i = 0; i < count; ++i) {
    if (rows[i].first == deviceValue) return rows[i].second;
  }
  return kUnknownFileType;
}

uint32_t eventMaskOf(const tagTALVEXEventFindCond &cond) {
  int32_t count = 0;
  const PairRow *rows = getEventTypeMaskTable(&count);
  uint32_t mask = 0;
  const int32_t n = std::clamp(cond.dwEventTypeNum, 0, kTalvexMaxEventTypes);
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t r = 0; r < count; ++r) {
      if (rows[r].first == cond.adwEventType[i]) {
        mask |= static_cast<uint32_t>(rows[r].second);
        break;
      }
    }
  }
  return mask;
}

// Reads one "RecordInfos" element into a fresh record.
CRecordParam readRecord(const cJSON *item, SearchForm form) {
  CRecordParam rec;
  if (form != SearchForm::Smart) GetStdString(item, "FileName", rec.strFileName);
  GetINT64(item, "Begin", rec.tBeginTime);
  GetINT64(item, "End", rec.tEndTime);
  if (form != SearchForm::ByEvent) GetUINT32(item, "ServerID", rec.udwServerID);
  switch (form) {
    case SearchForm::V40: GetINT32(item, "RecordType", rec.dwRecordType); break;
    case SearchForm::Plain: {
      int32_t deviceValue = 0;
      rec.dwRecordType = GetINT32(item, "RecordType", deviceValue) == 0 ? fileTypeOf(deviceValue)
                                                                        : kUnknownFileType;
      break;
    }
    case SearchForm::ByEvent: {
      int32_t bits = 0;
      GetINT32(item, "RecordType", bits);
      for (int bit = 0; bit < 14; ++bit) {
        if ((static_cast<uint32_t>(bits) >> bit & 1u) != 0 && kEventOfBit[bit] != 0)
          rec.lstEventType.push_back(kEventOfBit[bit]);
      }
      break;
    }
    case SearchForm::Smart: break;
  }
  return rec;
}

// Steps 2-6 shared by the four record-file searches.
int32_t runRecordSearch(CMediaZEZE &family, const char *name, const std::string &path,
                        SearchForm form, CRecordQryList *pQuery) {
  const bool smart = form == SearchForm::Smart;
  CZezeReply reply;
  const int rc = zezeRun(family, {name, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  int32_t nums = 0;
  GetINT32(reply.data, "Nums", nums);
  if (nums <= 0) {
    SDK_LOG_AS(4, name,
               smart ? "getSmartRecordList, no result" : "FindRecordings failed, no result");
    return kZezeNoResult;
  }
  const cJSON *infos = cJSON_GetObjectItemCaseSensitive(reply.data, "RecordInfos");
  if (infos == nullptr) {
    SDK_LOG_AS(4, name,
               smart ? "getSmartRecordList, get smart record file failed"
                     : "FindRecordings, Device Data is NULL");
    return kZezeJsonError;
  }
  const int32_t size = cJSON_IsArray(infos) ? cJSON_GetArraySize(infos) : 0;
  const int32_t take = std::min(nums, size);
  for (int32_t i = 0; i < take; ++i) {
    const cJSON *item = cJSON_GetArrayItem(infos, i);
    if (item != nullptr) pQuery->m_lstRecord.push_back(readRecord(item, form));
  }
  return kZezeOk;
}

}  // namespace

int32_t CMediaZEZE::getRecordFileList_V40(tagTALVEXFindCond *c, CRecordQryList *pQuery) {
  if (c == nullptr || pQuery == nullptr) return kZezeInvalidParam;
  const std::string path = formatText(
      "/ZEZE/V1.0/Channels/%d/Media/Video/Streams/%d/Records?Begin=%lld&End=%lld&Types=%d"
      "&Position=%d&ServerID=%d",
      c->dwChannelID, c->dwStreamType, static_cast<long long>(c->tBeginTime),
      static_cast<long long>(c->tEndTime), c->dwFileType, c->dwRecordLocation,
      static_cast<int>(c->udwServerID));
  return runRecordSearch(*this, __func__, path, SearchForm::V40, pQuery);
}

int32_t CMediaZEZE::getRecordFileList(tagTALVEXFindCond *c, CRecordQryList *pQuery) {
  if (c == nullptr || pQuery == nullptr) return kZezeInvalidParam;
  int32_t types = 0;
  const bool withTypes = c->dwFileType != 0 && deviceTypeOf(c->dwFileType, types);
  const std::string path =
      withTypes ? formatText(
                      "/ZEZE/V1.0/Channels/%d/Media/Video/Streams/%d/Records?Begin=%lld&End=%lld"
                      "&Types=%d&Position=%d&ServerID=%d",
                      c->dwChannelID, c->dwStreamType, static_cast<long long>(c->tBeginTime),
                      static_cast<long long>(c->tEndTime), types, c->dwRecordLocation,
                      static_cast<int>(c->udwServerID))
                : formatText(
                      "/ZEZE/V1.0/Channels/%d/Media/Video/Streams/%d/Records?Begin=%lld&End=%lld"
                      "&Position=%d&ServerID=%d",
                      c->dwChannelID, c->dwStreamType, static_cast<long long>(c->tBeginTime),
                      static_cast<long long>(c->tEndTime), c->dwRecordLocation,
                      static_cast<int>(c->udwServerID));
  return runRecordSearch(*this, __func__, path, SearchForm::Plain, pQuery);
}

int32_t CMediaZEZE::getRecordListByEvent(tagTALVEXEventFindCond *c, CRecordQryList *pQuery) {
  if (c == nullptr || pQuery == nullptr) return kZezeInvalidParam;
  const std::string path = formatText(
      "/ZEZE/V1.0/Channels/%d/Media/Video/Streams/%d/Records?Begin=%lld&End=%lld&Types=%d"
      "&RelationOfTypes=%d",
      c->stBaseCond.dwChannelID, c->dwStreamType, static_cast<long long>(c->stBaseCond.tBeginTime),
      static_cast<long long>(c->stBaseCond.tEndTime), static_cast<int32_t>(eventMaskOf(*c)),
      c->dwRelationOfTypes);
  return runRecordSearch(*this, __func__, path, SearchForm::ByEvent, pQuery);
}

int32_t CMediaZEZE::getSmartRecordList(tagTALVEXSmartRecordCond *c, CRecordQryList *pQuery) {
  if (c == nullptr || pQuery == nullptr) return kZezeInvalidParam;
  // PackBits output of 256 bytes is at most 259 bytes; its Base64 fits here.
  unsigned char packed[sizeof c->abyGridArea + sizeof c->abyGridArea / 128 + 1] = {};
  const int packedLen = PackBits(c->abyGridArea, sizeof c->abyGridArea, packed);
  char grid[4 * ((sizeof packed + 2) / 3) + 1] = {};
  Base64Encode(packed, static_cast<uint32_t>(packedLen), grid);
  const std::string path = formatText(
      "/ZEZE/V1.0/Channels/%d/Media/Video/Streams/SmartRecords?Begin=%lld&End=%lld"
      "&GridEnable=%d&GridAreas=%s&Sensitivity=%d&Position=%d&ServerID=%u",
      c->dwChannelID, static_cast<long long>(c->tBeginTime), static_cast<long long>(c->tEndTime),
      c->dwGridEnable, grid, c->dwSensitivity, c->dwRecordLocation, c->udwServerID);
  if (path.size() >= kZezeUrlSize) {
    // A cut grid would search another area than the caller drew.
    SDK_LOG(4, "getSmartRecordList, path too long : %zu", path.size());
    return kZezeInvalidParam;
  }
  return runRecordSearch(*this, __func__, path, SearchForm::Smart, pQuery);
}

int32_t CMediaZEZE::getEventRecordList(tagTALVEXEventRecordCond *c,
                                       tagTALVEXEventRecordCount *pstCount,
                                       std::list<tagstEventRecordInfo> &lstEventRecord) {
  if (c == nullptr || pstCount == nullptr || (c->udwChannelNum > 0 && c->pudwChannelIDs == nullptr))
    return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON *channels = cJSON_AddArrayToObject(body, "Channels");
  for (uint32_t i = 0; i < c->udwChannelNum; ++i)
    cJSON_AddItemToArray(channels, cJSON_CreateNumber(c->pudwChannelIDs[i]));
  cJSON_AddNumberToObject(body, "RecordType", c->udwRecordType);
  cJSON_AddNumberToObject(body, "Begin", static_cast<double>(c->tBeginTime));
  cJSON_AddNumberToObject(body, "Limit", c->udwLimit);
  cJSON_AddNumberToObject(body, "End", static_cast<double>(c->tEndTime));
  cJSON_AddNumberToObject(body, "Page", c->udwPage);
  const std::string text = printJson(body);
  cJSON_Delete(body);

  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Put, "/ZEZE/V1.0/Channels/Media/Video/Streams/EventRecords", text},
      reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Total", pstCount->udwTotal);
  GetUINT32(reply.data, "Nums", pstCount->udwNum);
  const cJSON *infos = cJSON_GetObjectItemCaseSensitive(reply.data, "RecordInfos");
  const uint32_t size =
      cJSON_IsArray(infos) ? static_cast<uint32_t>(cJSON_GetArraySize(infos)) : 0u;
  if (pstCount->udwNum > size) pstCount->udwNum = size;
  for (uint32_t i = 0; i < pstCount->udwNum; ++i) {
    const cJSON *item = cJSON_GetArrayItem(infos, static_cast<int>(i));
    tagstEventRecordInfo rec{};
    GetUINT32(item, "ChannelID", rec.udwChannelID);
    GetUINT32(item, "RecordType", rec.udwRecordType);
    GetUINT32(item, "Begin", rec.udwBeginTime);
    GetUINT32(item, "End", rec.udwEndTime);
    lstEventRecord.push_back(rec);
  }
  return kZezeOk;
}

namespace {

// Steps 2-5 of the two day-distribution searches.
int32_t readMonthStatus(const cJSON *data, const char *name, const char *missingLog,
                        const char *countLog, tagTALVEXMonthStatus *status) {
  GetUINT32(data, "Nums", status->udwNum);
  const cJSON *days = cJSON_GetObjectItemCaseSensitive(data, "DailyStatuses");
  if (days == nullptr) {
    SDK_LOG_AS(4, name, "%s", missingLog);
    return kZezeJsonError;
  }
  const int size = cJSON_IsArray(days) ? cJSON_GetArraySize(days) : 0;
  for (int i = 0; i < size && i < static_cast<int>(kTalvexMonthDays); ++i) {
    const cJSON *day = cJSON_GetArrayItem(days, i);
    if (day == nullptr) {
      SDK_LOG_AS(4, name, countLog, -1);
      break;
    }
    status->audwDayStatus[i] = GetUINT32Value(day);
  }
  return kZezeOk;
}

}  // namespace

int32_t CMediaZEZE::quickSearch(int32_t dwChannel, tagTALVEXMonthInfo *m, tagTALVEXMonthStatus *s) {
  if (m == nullptr || s == nullptr) return kZezeInvalidParam;
  const std::string path = formatText(
      "/ZEZE/V1.0/Channels/%u/Media/Video/Streams/Records/DailyDistribution?Year=%u&Month=%u"
      "&Position=%u",
      static_cast<uint32_t>(dwChannel), m->udwYear, m->udwMonth, m->udwPosition);
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  return readMonthStatus(reply.data, __func__, "Link Info info is NULL",
                         "Quick Search. Enter count null, retcode: %d", s);
}

int32_t CMediaZEZE::quickSearchMultiChl(tagTALVEXChannelList *l, tagTALVEXMonthInfo *m,
                                        tagTALVEXMonthStatus *s) {
  if (l == nullptr || m == nullptr || s == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON *ids = cJSON_AddArrayToObject(body, "ChannelIDs");
  const uint32_t n = std::min(l->udwNum, kTalvexMaxListChannels);
  for (uint32_t i = 0; i < n; ++i)
    cJSON_AddItemToArray(ids, cJSON_CreateNumber(l->audwChannelID[i]));
  cJSON_AddNumberToObject(body, "year", m->udwYear);
  cJSON_AddNumberToObject(body, "Month", m->udwMonth);
  cJSON_AddNumberToObject(body, "Position", m->udwPosition);
  const std::string text = printJson(body);
  cJSON_Delete(body);
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Put,
               "/ZEZE/V1.0/Channels/Media/Video/Streams/Records/DailyDistribution", text},
              reply);
  if (rc != kZezeOk) return rc;
  return readMonthStatus(reply.data, __func__, "quickSearchMultiChl, dailystatuses is NULL",
                         "Quick Search MultiChl. Enter count null, retcode: %d", s);
}

int32_t CMediaZEZE::ctrlManualRecord(int32_t dwChannelID, int32_t dwAction) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Action", dwAction);
  const std::string text = printJson(body);
  cJSON_Delete(body);
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Put,
               formatText("/ZEZE/V1.0/Channels/%d/Media/Streams/ManualRecord", dwChannelID), text},
              reply);
  return rc;
}

int32_t CMediaZEZE::getManualRecordStatus(int32_t dwChannel, uint32_t *pudwStatus) {
  if (pudwStatus == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get,
               formatText("/ZEZE/V1.0/Channels/%d/Media/Streams/ManualRecord/Status", dwChannel)},
              reply);
  if (rc != kZezeOk) return rc;
  if (GetUINT32(reply.data, "Status", *pudwStatus) != 0) {
    SDK_LOG(4, "getManualRecordStatus, Parse url faild");
    return kZezeJsonError;
  }
  return kZezeOk;
}

}  // namespace ns_RirIRE
