// Record search of the ZEZE media family: record files by file type or event
// types, smart search over a picture grid, event records of several
// channels, the day distribution of a month and manual recording.
#include <algorithm>
#include <string>

#include "sdk/base/code_tables.h"
#include "sdk/base/encoding.h"
#include "sdk/base/log.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/media_zeze_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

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

// The numbers of a "RecordInfos" element; the file name, of any length, is
// read beside them.
struct Found {
  int64_t begin;
  int64_t end;
  uint32_t serverID;
  int32_t recordType;
};
// The V40 search takes the device's record type as it is.
constexpr ZezeField kFoundV40Fields[] = {
    ZEZE_FIELD(Found, begin, "Begin", Int64),
    ZEZE_FIELD(Found, end, "End", Int64),
    ZEZE_FIELD(Found, serverID, "ServerID", UInt32),
    ZEZE_FIELD(Found, recordType, "RecordType", Int32),
};
constexpr ZezeTable kFoundV40{kFoundV40Fields, sizeof(Found)};
// The plain and smart searches: the plain one translates the type apart.
constexpr ZezeField kFoundFields[] = {
    ZEZE_FIELD(Found, begin, "Begin", Int64),
    ZEZE_FIELD(Found, end, "End", Int64),
    ZEZE_FIELD(Found, serverID, "ServerID", UInt32),
};
constexpr ZezeTable kFound{kFoundFields, sizeof(Found)};
// The event search: its type is a bit set of events, and it has no server.
constexpr ZezeField kFoundByEventFields[] = {
    ZEZE_FIELD(Found, begin, "Begin", Int64),
    ZEZE_FIELD(Found, end, "End", Int64),
    ZEZE_FIELD(Found, recordType, "RecordType", Int32),
};
constexpr ZezeTable kFoundByEvent{kFoundByEventFields, sizeof(Found)};

struct Nums {
  int32_t nums;
};
constexpr ZezeField kNumsFields[] = {ZEZE_FIELD(Nums, nums, "Nums", Int32)};
constexpr ZezeTable kNums{kNumsFields, sizeof(Nums)};

// The event-record search: its members after the channel list, its counts
// and one record.
using EventCond = tagTALVEXEventRecordCond;
constexpr ZezeField kEventCondFields[] = {
    ZEZE_FIELD(EventCond, udwRecordType, "RecordType", UInt32),
    ZEZE_FIELD(EventCond, tBeginTime, "Begin", Int64),
    ZEZE_FIELD(EventCond, udwLimit, "Limit", UInt32),
    ZEZE_FIELD(EventCond, tEndTime, "End", Int64),
    ZEZE_FIELD(EventCond, udwPage, "Page", UInt32),
};
constexpr ZezeTable kEventCond{kEventCondFields, sizeof(EventCond)};
using EventCount = tagTALVEXEventRecordCount;
constexpr ZezeField kEventCountFields[] = {
    ZEZE_FIELD(EventCount, udwTotal, "Total", UInt32),
    ZEZE_FIELD(EventCount, udwNum, "Nums", UInt32),
};
constexpr ZezeTable kEventCount{kEventCountFields, sizeof(EventCount)};
using EventRecord = tagstEventRecordInfo;
constexpr ZezeField kEventRecordFields[] = {
    ZEZE_FIELD(EventRecord, udwChannelID, "ChannelID", UInt32),
    ZEZE_FIELD(EventRecord, udwRecordType, "RecordType", UInt32),
    ZEZE_FIELD(EventRecord, udwBeginTime, "Begin", UInt32),
    ZEZE_FIELD(EventRecord, udwEndTime, "End", UInt32),
};
constexpr ZezeTable kEventRecord{kEventRecordFields, sizeof(EventRecord)};

// The day distribution of a month: the channels asked for, the month, and
// the reply's count and days.
using ChannelList = tagTALVEXChannelList;
constexpr ZezeField kChannelListFields[] = {
    ZEZE_NUMBERS(ChannelList, audwChannelID, udwNum, "ChannelIDs", nullptr),
};
constexpr ZezeTable kChannelList{kChannelListFields, sizeof(ChannelList)};
using Month = tagTALVEXMonthInfo;
constexpr ZezeField kMonthFields[] = {
    ZEZE_FIELD(Month, udwYear, "year", UInt32),
    ZEZE_FIELD(Month, udwMonth, "Month", UInt32),
    ZEZE_FIELD(Month, udwPosition, "Position", UInt32),
};
constexpr ZezeTable kMonth{kMonthFields, sizeof(Month)};
using MonthStatus = tagTALVEXMonthStatus;
constexpr ZezeField kMonthStatusFields[] = {
    ZEZE_FIELD(MonthStatus, udwNum, "Nums", UInt32),
    ZEZE_NUMBERS_ALL(MonthStatus, audwDayStatus, "DailyStatuses"),
};
constexpr ZezeTable kMonthStatus{kMonthStatusFields, sizeof(MonthStatus)};

struct Action {
  int32_t action;
};
constexpr ZezeField kActionFields[] = {ZEZE_FIELD(Action, action, "Action", Int32)};
constexpr ZezeTable kAction{kActionFields, sizeof(Action)};

const ZezeTable &foundTable(SearchForm form) {
  switch (form) {
    case SearchForm::V40: return kFoundV40;
    case SearchForm::ByEvent: return kFoundByEvent;
    case SearchForm::Plain:
    case SearchForm::Smart: break;
  }
  return kFound;
}

// Reads one "RecordInfos" element into a fresh record.
CRecordParam readRecord(const cJSON *item, SearchForm form) {
  CRecordParam rec;
  if (form != SearchForm::Smart) zezeReadText(item, "FileName", rec.strFileName);
  Found found{};  // a member the element lacks stays 0, as in a fresh record
  zezeRead(item, foundTable(form), found);
  rec.tBeginTime = found.begin;
  rec.tEndTime = found.end;
  rec.udwServerID = found.serverID;
  switch (form) {
    case SearchForm::V40: rec.dwRecordType = found.recordType; break;
    case SearchForm::Plain: {
      // Translated only when the element has a type a number reads.
      int32_t deviceValue = 0;
      rec.dwRecordType = zezeReadNumber(item, "RecordType", deviceValue) == kZezeOk
                             ? fileTypeOf(deviceValue)
                             : kUnknownFileType;
      break;
    }
    case SearchForm::ByEvent: {
      const auto bits = static_cast<uint32_t>(found.recordType);
      for (int bit = 0; bit < 14; ++bit) {
        if ((bits >> bit & 1u) != 0 && kEventOfBit[bit] != 0)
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
  Nums counted{};
  zezeRead(reply.data, kNums, counted);
  const int32_t nums = counted.nums;
  if (nums <= 0) {
    SDK_LOG_AS(4, name,
               smart ? "getSmartRecordList, no result" : "FindRecordings failed, no result");
    return kZezeNoResult;
  }
  const cJSON *infos = zezeMember(reply.data, "RecordInfos");
  if (infos == nullptr) {
    SDK_LOG_AS(4, name,
               smart ? "getSmartRecordList, get smart record file failed"
                     : "FindRecordings, Device Data is NULL");
    return kZezeJsonError;
  }
  const uint32_t take = boundedCount(static_cast<uint32_t>(nums), arrayLength(infos), UINT32_MAX);
  uint32_t i = 0;
  for (const cJSON *e = take > 0 ? infos->child : nullptr; e != nullptr && i < take;
       e = e->next, ++i) {
    pQuery->m_lstRecord.push_back(readRecord(e, form));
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
  // The list goes out even when it is empty.
  cJSON *body = zezeNewObject();
  zezeAttach(body, "Channels", zezeWriteNumbers(c->pudwChannelIDs, c->udwChannelNum));
  zezeWriteFields(body, kEventCond, c);
  const std::string text = printJson(body);
  cJSON_Delete(body);

  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Put, "/ZEZE/V1.0/Channels/Media/Video/Streams/EventRecords", text},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kEventCount, *pstCount);
  const cJSON *infos = zezeMember(reply.data, "RecordInfos");
  const uint32_t size = arrayLength(infos);
  if (pstCount->udwNum > size) pstCount->udwNum = size;
  uint32_t i = 0;
  for (const cJSON *e = size > 0 ? infos->child : nullptr; e != nullptr && i < pstCount->udwNum;
       e = e->next, ++i) {
    tagstEventRecordInfo rec{};
    zezeRead(e, kEventRecord, rec);
    lstEventRecord.push_back(rec);
  }
  return kZezeOk;
}

namespace {

// Steps 2-5 of the two day-distribution searches: the count is taken even
// from a reply without its days. At most a month of days is read.
int32_t readMonthStatus(const cJSON *data, const char *name, const char *missingLog,
                        tagTALVEXMonthStatus *status) {
  zezeRead(data, kMonthStatus, *status);
  if (zezeMember(data, "DailyStatuses") == nullptr) {
    SDK_LOG_AS(4, name, "%s", missingLog);
    return kZezeJsonError;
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
  return readMonthStatus(reply.data, __func__, "Link Info info is NULL", s);
}

int32_t CMediaZEZE::quickSearchMultiChl(tagTALVEXChannelList *l, tagTALVEXMonthInfo *m,
                                        tagTALVEXMonthStatus *s) {
  if (l == nullptr || m == nullptr || s == nullptr) return kZezeInvalidParam;
  // At most a list's worth of channels goes out.
  cJSON *body = zezeWrite(kChannelList, *l);
  zezeWriteFields(body, kMonth, m);
  const std::string text = printJson(body);
  cJSON_Delete(body);
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Put,
               "/ZEZE/V1.0/Channels/Media/Video/Streams/Records/DailyDistribution", text},
              reply);
  if (rc != kZezeOk) return rc;
  return readMonthStatus(reply.data, __func__, "quickSearchMultiChl, dailystatuses is NULL", s);
}

int32_t CMediaZEZE::ctrlManualRecord(int32_t dwChannelID, int32_t dwAction) {
  cJSON *body = zezeWrite(kAction, Action{dwAction});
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
  if (zezeReadNumber(reply.data, "Status", *pudwStatus) != kZezeOk) {
    SDK_LOG(4, "getManualRecordStatus, Parse url faild");
    return kZezeJsonError;
  }
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfMediaZezeRecord() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kFoundV40", &kFoundV40},
      {"kFound", &kFound},
      {"kFoundByEvent", &kFoundByEvent},
      {"kNums", &kNums},
      {"kEventCond", &kEventCond},
      {"kEventCount", &kEventCount},
      {"kEventRecord", &kEventRecord},
      {"kChannelList", &kChannelList},
      {"kMonth", &kMonth},
      {"kMonthStatus", &kMonthStatus},
      {"kAction", &kAction},
  };
  return kAll;
}

}  // namespace ns_RirIRE
