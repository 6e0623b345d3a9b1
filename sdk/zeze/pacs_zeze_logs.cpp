// Access-control attendance and visit logs.
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_pacs_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/zeze_codes.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"

namespace ns_RirIRE {
namespace {

constexpr uint32_t kLogPictureText = base64TextLength(TALVEX_ACS_MAX_FACE_IMAGE_BYTES);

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
  GetUINT32(reply.data, "Num", result->udwNum);
  if (result->udwNum == 0) {
    SDK_LOG_AS(4, s.name, "%s", s.noRows);
    return kZezeNoResult;
  }
  GetUINT32(reply.data, "Total", result->udwTotal);
  if (result->udwTotal == 0) {
    SDK_LOG_AS(4, s.name, "%s", s.noTotal);
    return kZezeNoResult;
  }
  const cJSON *array = cJSON_GetObjectItem(reply.data, s.array);
  if (!cJSON_IsArray(array)) {
    SDK_LOG_AS(4, s.name, "%s", s.noArray);
    return kZezeJsonError;
  }
  GetUINT32(reply.data, "Offset", result->udwOffset);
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
  const cJSON *obj = cJSON_GetObjectItem(compare, member);
  if (!cJSON_IsObject(obj)) {
    SDK_LOG_AS(4, kAttendance.name, "Get %s Image is NULL", what);
    return 0;
  }
  GetString(obj, "Name", pic.Name, sizeof pic.Name);
  uint32_t size = 0;
  GetUINT32(obj, "Size", size);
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
  std::string type;
  if (GetStdString(e, "AlarmType", type) == 0) r.udwAlarmType = convertAlarmNameToType(type);
  GetINT64(e, "TimeStamp", r.tTimeStamp);
  GetString(e, "DoorName", r.szDoorName, sizeof r.szDoorName);
  GetString(e, "DoorNo", r.szDoorNo, sizeof r.szDoorNo);
  GetUINT32(e, "DoorDirect", r.udwDoorDirect);
  GetString(e, "CardNo", r.szCardNo, sizeof r.szCardNo);
  GetString(e, "PersonName", r.szPersonName, sizeof r.szPersonName);
  GetUINT32(e, "PersonType", r.udwPersonType);
  GetString(e, "PersonPhone", r.szPersonPhone, sizeof r.szPersonPhone);
  GetString(e, "PersonDept", r.szPersonDept, sizeof r.szPersonDept);
  GetUINT32(e, "CardStatus", r.udwCardStatus);
  const cJSON *face = cJSON_GetObjectItem(e, "FaceAttr");
  GetUINT32(face, "MaskFlag", r.udwMaskFlag);
  GetFloat(face, "Temperature", r.fTemperature);
  GetUINT32(cJSON_GetObjectItem(e, "CtrlLibMatchInfo"), "MatchStatus", r.udwMatchStatus);
  const cJSON *compare = cJSON_GetObjectItem(e, "CompareInfo");
  if (!cJSON_IsObject(compare)) return 0;
  const int32_t rc = readLogPicture(compare, "PersonImage", "Person", r.stPersonImage);
  if (rc != 0) return rc;
  return readLogPicture(compare, "SnapshotImage", "Snapshot", r.stSnapshotImage);
}

int32_t readVisitLog(const cJSON *e, tagACSVisitLogInfo &r) {
  GetUINT32(e, "LogID", r.udwLogID);
  GetUINT32(e, "VisitorID", r.udwVisitorID);
  GetString(e, "VisitorName", r.szVisitorName, sizeof r.szVisitorName);
  GetString(e, "VisitorCompany", r.szVisitorCompany, sizeof r.szVisitorCompany);
  GetString(e, "VisitorPhone", r.szVisitorPhone, sizeof r.szVisitorPhone);
  GetString(e, "CardNo", r.szCardNo, sizeof r.szCardNo);
  GetUINT32(e, "IntervieweeID", r.udwIntervieweeID);
  GetString(e, "IntervieweeName", r.szIntervieweeName, sizeof r.szIntervieweeName);
  GetString(e, "IntervieweeDept", r.szIntervieweeDept, sizeof r.szIntervieweeDept);
  GetINT64(e, "ScheduleStartTime", r.tScheduleStartTime);
  GetINT64(e, "RealStartTime", r.tRealStartTime);
  GetUINT32(e, "Status", r.udwStatus);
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

}  // namespace ns_RirIRE
