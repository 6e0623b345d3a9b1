// Access-control attendance and visit logs.
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_pacs_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/zeze_codes.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

constexpr uint32_t kLogPictureText = base64TextLength(TALVEX_ACS_MAX_FACE_IMAGE_BYTES);

// An alarm type goes by its name; a name cut at this length matches none.
struct AlarmName {
  char text[256];
};
constexpr ZezeField kAlarmNameFields[] = {
    ZEZE_FIELD(AlarmName, text, "AlarmType", Text),
};
constexpr ZezeTable kAlarmName{kAlarmNameFields, sizeof(AlarmName)};

using AttendanceLog = tagTALVEXACSAttendanceLogInfo;
constexpr ZezeField kAttendanceFaceFields[] = {
    ZEZE_FIELD(AttendanceLog, udwMaskFlag, "MaskFlag", UInt32),
    ZEZE_FIELD(AttendanceLog, fTemperature, "Temperature", Float),
};
constexpr ZezeTable kAttendanceFace{kAttendanceFaceFields, sizeof(AttendanceLog)};
constexpr ZezeField kAttendanceMatchFields[] = {
    ZEZE_FIELD(AttendanceLog, udwMatchStatus, "MatchStatus", UInt32),
};
constexpr ZezeTable kAttendanceMatch{kAttendanceMatchFields, sizeof(AttendanceLog)};
constexpr ZezeField kAttendanceLogFields[] = {
    ZEZE_FIELD(AttendanceLog, tTimeStamp, "TimeStamp", Int64),
    ZEZE_FIELD(AttendanceLog, szDoorName, "DoorName", Text),
    ZEZE_FIELD(AttendanceLog, szDoorNo, "DoorNo", Text),
    ZEZE_FIELD(AttendanceLog, udwDoorDirect, "DoorDirect", UInt32),
    ZEZE_FIELD(AttendanceLog, szCardNo, "CardNo", Text),
    ZEZE_FIELD(AttendanceLog, szPersonName, "PersonName", Text),
    ZEZE_FIELD(AttendanceLog, udwPersonType, "PersonType", UInt32),
    ZEZE_FIELD(AttendanceLog, szPersonPhone, "PersonPhone", Text),
    ZEZE_FIELD(AttendanceLog, szPersonDept, "PersonDept", Text),
    ZEZE_FIELD(AttendanceLog, udwCardStatus, "CardStatus", UInt32),
    ZEZE_INLINE(AttendanceLog, "FaceAttr", kAttendanceFace),
    ZEZE_INLINE(AttendanceLog, "CtrlLibMatchInfo", kAttendanceMatch),
};
constexpr ZezeTable kAttendanceLog{kAttendanceLogFields, sizeof(AttendanceLog)};

constexpr ZezeField kLogPictureNameFields[] = {
    ZEZE_FIELD(tagTALVEXFileInfo, Name, "Name", Text),
};
constexpr ZezeTable kLogPictureName{kLogPictureNameFields, sizeof(tagTALVEXFileInfo)};

using VisitLog = tagACSVisitLogInfo;
constexpr ZezeField kVisitLogFields[] = {
    ZEZE_FIELD(VisitLog, udwLogID, "LogID", UInt32),
    ZEZE_FIELD(VisitLog, udwVisitorID, "VisitorID", UInt32),
    ZEZE_FIELD(VisitLog, szVisitorName, "VisitorName", Text),
    ZEZE_FIELD(VisitLog, szVisitorCompany, "VisitorCompany", Text),
    ZEZE_FIELD(VisitLog, szVisitorPhone, "VisitorPhone", Text),
    ZEZE_FIELD(VisitLog, szCardNo, "CardNo", Text),
    ZEZE_FIELD(VisitLog, udwIntervieweeID, "IntervieweeID", UInt32),
    ZEZE_FIELD(VisitLog, szIntervieweeName, "IntervieweeName", Text),
    ZEZE_FIELD(VisitLog, szIntervieweeDept, "IntervieweeDept", Text),
    ZEZE_FIELD(VisitLog, tScheduleStartTime, "ScheduleStartTime", Int64),
    ZEZE_FIELD(VisitLog, tRealStartTime, "RealStartTime", Int64),
    ZEZE_FIELD(VisitLog, udwStatus, "Status", UInt32),
};
constexpr ZezeTable kVisitLog{kVisitLogFields, sizeof(VisitLog)};

struct LogSearch {
  const char *name;
  const char *path;
  const char *array;
  PacsAlarmNaming naming;
  const char *noRows, *noTotal, *noArray, *emptyArray;
};

const LogSearch kAttendance{"getACSAttendanceLogList",
                            "/ZEZE/V1.0/PACS/AttendanceLogs",
                            "ACSAttendanceLogList",
                            {"findACSAttendanceLogList fail,enType is invaild,retcode: %d",
                             "findACSAttendanceLogList fail,enSubType is invaild,retcode: %d"},
                            "findACSAttendanceLogList, Get real row fail",
                            "findACSAttendanceLogList, Get total real row fail",
                            "findACSAttendanceLogList, Get alarm log data fail",
                            "findACSAttendanceLogList, Get alarm log size fail"};

const LogSearch kVisit{"getACSVisitLogList",
                       "/ZEZE/V1.0/PACS/VisitLogs",
                       "ACSVisitLogList",
                       {"findACSVisitLogList fail,enType is invaild,retcode: %d ",
                        "findACSVisitLogList fail,enSubType is invaild,retcode: %d"},
                       "findACSVisitLogList, Get real row fail",
                       "findACSVisitLogList, Get total real row fail",
                       "findACSVisitLogList, Get alarm log data fail",
                       "findACSVisitLogList, Get alarm log size fail"};

// One page of a log: the query sent, the reply's counts checked, `fill`
// called for each element kept (0 or a code that ends the page).
template <class Rec, class Fill>
int32_t searchLog(CZezeBase &family, const LogSearch &s, tagTALVEXQueryConditionList *query,
                  std::list<Rec> &out, tagTALVEXQueryResultInfo *result, Fill fill) {
  if (query == nullptr || result == nullptr) return kZezeInvalidParam;
  std::string body;
  int32_t rc = pacsQueryBody(s.name, pacsQuery(*query), PacsQueryLayout::PageNumList, "QueryInfos",
                             &s.naming, body);
  if (rc != 0) return rc;
  CZezeReply reply;
  rc = zezeRun(family, {s.name, ZezeVerb::Post, s.path, body, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kPacsResultNum, *result);
  if (result->udwNum == 0) {
    SDK_LOG_AS(4, s.name, "%s", s.noRows);
    return kZezeNoResult;
  }
  zezeRead(reply.data, kPacsResultTotal, *result);
  if (result->udwTotal == 0) {
    SDK_LOG_AS(4, s.name, "%s", s.noTotal);
    return kZezeNoResult;
  }
  const cJSON *array = zezeMember(reply.data, s.array);
  if (!cJSON_IsArray(array)) {
    SDK_LOG_AS(4, s.name, "%s", s.noArray);
    return kZezeJsonError;
  }
  zezeRead(reply.data, kPacsResultOffset, *result);
  if (arrayLength(array) == 0) {
    SDK_LOG_AS(4, s.name, "%s", s.emptyArray);
    return kZezeNoResult;
  }
  result->udwNum = boundedCount(result->udwNum, arrayLength(array), kZezeListCap);
  uint32_t i = 0;
  for (const cJSON *e = array->child; e != nullptr && i < result->udwNum; e = e->next, ++i) {
    Rec rec{};
    rc = fill(e, rec);
    if (rc != 0) {
      releasePacsRecord(&rec);
      return rc;
    }
    out.push_back(rec);
  }
  return kZezeOk;
}

// One picture of "CompareInfo": decoded within the record's cap into a
// buffer the entry owns. Only a failed allocation is an error (105).
int32_t readLogPicture(const cJSON *compare, const char *member, const char *what,
                       tagTALVEXFileInfo &pic) {
  const cJSON *obj = zezeMember(compare, member);
  if (!cJSON_IsObject(obj)) {
    SDK_LOG_AS(4, kAttendance.name, "Get %s Image is NULL", what);
    return 0;
  }
  zezeRead(obj, kLogPictureName, pic);
  PacsCount picture{};
  zezeRead(obj, kPacsCountSize, picture);
  const uint32_t size = picture.value;
  if (size == 0 || size > kLogPictureText) {
    SDK_LOG_AS(4, kAttendance.name,
               "Get %s Image is too big or PersonImageSize is 0, udwDecodeSize = %u", what, size);
    return 0;
  }
  std::vector<unsigned char> bytes;
  const PictureText got =
      decodePictureData(obj, size, kLogPictureText, TALVEX_ACS_MAX_FACE_IMAGE_BYTES + 1, bytes);
  if (got == PictureText::kNoMemory) {
    SDK_LOG_AS(4, kAttendance.name, "Get Person Image data failed, memory new failed");
    return kZezeNoMemory;
  }
  pic.Size = static_cast<uint32_t>(bytes.size());
  if (bytes.size() > TALVEX_ACS_MAX_FACE_IMAGE_BYTES) {
    pic.Size = 0;
    SDK_LOG_AS(4, kAttendance.name, "Get %s Image is too big, PersonImageSize = %zu", what,
               bytes.size());
    return 0;
  }
  if (bytes.empty()) return 0;
  if (!storePictureData(pic, bytes)) {
    pic.Size = 0;
    SDK_LOG_AS(4, kAttendance.name, "Get Person Image data failed, memory new failed");
    return kZezeNoMemory;
  }
  return 0;
}

int32_t readAttendanceLog(const cJSON *e, tagTALVEXACSAttendanceLogInfo &r) {
  if (cJSON_IsString(zezeMember(e, "AlarmType"))) {
    AlarmName name{};
    zezeRead(e, kAlarmName, name);
    r.udwAlarmType = convertAlarmNameToType(name.text);
  }
  zezeRead(e, kAttendanceLog, r);
  const cJSON *compare = zezeMember(e, "CompareInfo");
  if (!cJSON_IsObject(compare)) return 0;
  const int32_t rc = readLogPicture(compare, "PersonImage", "Person", r.stPersonImage);
  if (rc != 0) return rc;
  return readLogPicture(compare, "SnapshotImage", "Snapshot", r.stSnapshotImage);
}

int32_t readVisitLog(const cJSON *e, tagACSVisitLogInfo &r) {
  zezeRead(e, kVisitLog, r);
  return 0;
}

}  // namespace

void releasePacsRecord(tagACSVisitLogInfo *) {}

void releasePacsRecord(tagTALVEXACSAttendanceLogInfo *entry) {
  if (entry == nullptr) return;
  releasePictureData(entry->stPersonImage);
  releasePictureData(entry->stSnapshotImage);
  entry->stPersonImage.Size = entry->stSnapshotImage.Size = 0;
}

int32_t CPACSZEZE::getACSAttendanceLogList(
    tagTALVEXQueryConditionList *pstQueryCond,
    std::list<tagTALVEXACSAttendanceLogInfo> &lstAttendanceLog,
    tagTALVEXQueryResultInfo *pstQueryResult) {
  return searchLog(*this, kAttendance, pstQueryCond, lstAttendanceLog, pstQueryResult,
                   readAttendanceLog);
}

int32_t CPACSZEZE::getACSVisitLogList(tagTALVEXQueryConditionList *pstQueryCond,
                                      std::list<tagACSVisitLogInfo> &lstVisitLog,
                                      tagTALVEXQueryResultInfo *pstQueryResult) {
  return searchLog(*this, kVisit, pstQueryCond, lstVisitLog, pstQueryResult, readVisitLog);
}

std::span<const ZezeNamedTable> zezeTablesOfPacsZezeLogs() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kAlarmName", &kAlarmName},
      {"kAttendanceFace", &kAttendanceFace},
      {"kAttendanceMatch", &kAttendanceMatch},
      {"kAttendanceLog", &kAttendanceLog},
      {"kLogPictureName", &kLogPictureName},
      {"kVisitLog", &kVisitLog},
  };
  return kAll;
}

}  // namespace ns_RirIRE
