// CSystemZEZE: log type codes and names, the operation log and alarm log
// queries, and the diagnosis packs with their download.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/event_tables.h"
#include "sdk/records/talvex_query_records.h"
#include "sdk/records/talvex_system_manage_records.h"
#include "sdk/zeze/zeze_codes.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

// Takes the table as a function that returns the rows and sets their number, so one search serves
// main types and subtypes. The first row with the code and a text wins. The result points into the
// table: callers must not free it, and null means no such row.
const char *nameOf(const CodeTextRow *(*table)(int32_t *), int32_t code) {
  int32_t n = 0;
  const CodeTextRow *rows = table(&n);
  for (int32_t i = 0; i < n; ++i)
    if (rows[i].code == code && rows[i].text != nullptr) return rows[i].text;
  return nullptr;
}

// The reverse search of nameOf. The comparison is exact, so a difference in case or a trailing
// blank finds nothing. `code` keeps its value when the result is false.
bool codeOf(const CodeTextRow *(*table)(int32_t *), const std::string &name, int32_t &code) {
  int32_t n = 0;
  const CodeTextRow *rows = table(&n);
  for (int32_t i = 0; i < n; ++i) {
    if (rows[i].text != nullptr && name == rows[i].text) {
      code = rows[i].code;
      return true;
    }
  }
  return false;
}

}  // namespace

// ---- log type codes and names ----

int32_t CSystemZEZE::convertLogTypeToString(int32_t dwLogType, std::string &strName) {
  // strName is replaced on success and left alone on failure, so the caller may keep a default in
  // it.
  const char *name = nameOf(getLogTypeTable, dwLogType);
  if (name == nullptr) {
    SDK_LOG(4, "convertLogTypeToString fail,LogMainType is invaild,retcode: %d, dwLogType=%d", 102,
            dwLogType);
    return kZezeInvalidParam;
  }
  strName = name;
  return 0;
}

int32_t CSystemZEZE::convertLogSubTypeToString(int32_t dwLogType, std::string &strName) {
  // Searches the subtype table, not the main type table; the same number may have a row in one and
  // none in the other.
  const char *name = nameOf(getLogSubTypeTable, dwLogType);
  if (name == nullptr) {
    SDK_LOG(4, "convertLogSubTypeToString fail,LogSubType is invaild,retcode: %d, dwLogType=%d",
            102, dwLogType);
    return kZezeInvalidParam;
  }
  strName = name;
  return 0;
}

// Turns a comma-separated list of subtype codes into a comma-separated list of names. Names are
// appended to strNames, not assigned, so the caller passes an empty string unless it wants to
// extend a list. A null or code-free text gives 101.
int32_t CSystemZEZE::convertLogSubTypeToString(const char *pcStr, std::string &strNames) {
  if (pcStr == nullptr) {
    SDK_LOG(4, "pcStr is invalid param.");
    return 101;
  }
  std::vector<std::string> pieces;
  std::string text(pcStr);
  size_t start = 0;
  // For "12,,7" the pieces are "12" and "7", since an empty stretch between commas is dropped. For
  // "12," start reaches the text's size, the last stretch is empty, and the loop ends with one
  // piece.
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const size_t end = comma == std::string::npos ? text.size() : comma;
    if (end > start) pieces.push_back(text.substr(start, end - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Covers an empty text and one made only of commas.
  if (pieces.empty()) return 101;
  for (size_t i = 0; i < pieces.size(); ++i) {
    // The comma depends on the position, not on whether a name was found. Three codes whose middle
    // one has no row give "A,,B", and the result is still 0.
    if (i != 0) strNames += ",";
    std::string name;
    // atoi yields 0 for a piece that does not start with a number, so such a piece is looked up as
    // code 0.
    if (convertLogSubTypeToString(std::atoi(pieces[i].c_str()), name) == 0) strNames += name;
  }
  return 0;
}

int32_t CSystemZEZE::convertToLogType(const std::string &strDescribe, int32_t &dwLogType) {
  // dwLogType is written only when the name is found, which lets logTypesOf pass a member of the
  // record directly.
  if (!codeOf(getLogTypeTable, strDescribe, dwLogType)) {
    SDK_LOG(4, "convertToLogType fail,the LogMainType is unknown, recode : %d, strDescribe:%s", 11,
            strDescribe.c_str());
    return kZezeNothingFound;
  }
  return 0;
}

int32_t CSystemZEZE::convertToLogSubType(const std::string &strDescribe, int32_t &dwLogType) {
  if (!codeOf(getLogSubTypeTable, strDescribe, dwLogType)) {
    SDK_LOG(4, "convertToLogSubType fail,the LogSubType is unknown, recode : %d, strDescribe:%s",
            11, strDescribe.c_str());
    return kZezeNothingFound;
  }
  return 0;
}

// ---- operation logs ----

namespace {

// One condition of a query's "QueryInfos".
struct Condition {
  int32_t type;
  int32_t condition;
  // Borrowed, not owned: the text has to stay alive while zezeWrite reads the record.
  const char *data;
};
constexpr ZezeField kConditionFields[] = {
    ZEZE_FIELD(Condition, type, "QryType", Int32),
    ZEZE_FIELD(Condition, condition, "QryCondition", Int32),
    ZEZE_FIELD(Condition, data, "QryData", TextRef),
};
constexpr ZezeTable kCondition{kConditionFields, sizeof(Condition)};

// Appends one object to "QueryInfos". It does not touch the query's "Num"; the caller keeps that
// count itself.
void addCondition(cJSON *arr, int32_t type, int32_t condition, const std::string &data) {
  zezeAppend(arr, zezeWrite(kCondition, Condition{type, condition, data.c_str()}));
}

using OptLog = tagTALVEXOptLogInfo;
constexpr ZezeField kOptLogFields[] = {
    ZEZE_FIELD(OptLog, tlTime, "Time", Int64),
    ZEZE_FIELD(OptLog, dwID, "ID", Int32),
    ZEZE_FIELD(OptLog, szLoginName, "LoginName", Text),
    ZEZE_FIELD(OptLog, szIP, "IP", Text),
    ZEZE_FIELD(OptLog, szDetailInfo, "DetailInfo", Text),
    ZEZE_FIELD(OptLog, szOperObject, "OperObject", Text),
    ZEZE_FIELD(OptLog, udwResult, "Result", UInt32),
    ZEZE_FIELD(OptLog, szDevName, "DevName", Text),
    ZEZE_FIELD(OptLog, szOrgName, "OrgName", Text),
};
// "MainType" and "SubType" are left out of this table and of kLogV30 because they arrive as names.
// logTypesOf translates them into the record's numbers before the remaining members are read.
constexpr ZezeTable kOptLog{kOptLogFields, sizeof(OptLog)};

using LogV30 = tagTALVEXLogInfoV30;
constexpr ZezeField kLogV30Fields[] = {
    ZEZE_FIELD(LogV30, udwTime, "Time", UInt32),
    ZEZE_FIELD(LogV30, udwID, "ID", UInt32),
    ZEZE_FIELD(LogV30, szLoginName, "LoginName", Text),
    ZEZE_FIELD(LogV30, szIP, "IP", Text),
    ZEZE_FIELD(LogV30, szDetailInfo, "DetailInfo", Text),
    ZEZE_FIELD(LogV30, udwResult, "Result", UInt32),
};
// The time is 32 bits wide here and 64 bits in kOptLog, so the two records cannot share a table.
constexpr ZezeTable kLogV30{kLogV30Fields, sizeof(LogV30)};

// The numbers a query sends after (or before) its conditions, and reads.
struct Number {
  int32_t value;
};
constexpr ZezeField kNumFields[] = {ZEZE_FIELD(Number, value, "Num", Int32)};
constexpr ZezeTable kNum{kNumFields, sizeof(Number)};
constexpr ZezeField kTotalFields[] = {ZEZE_FIELD(Number, value, "Total", Int32)};
constexpr ZezeTable kTotal{kTotalFields, sizeof(Number)};
constexpr ZezeField kStatusFields[] = {ZEZE_FIELD(Number, value, "Status", Int32)};
constexpr ZezeTable kStatus{kStatusFields, sizeof(Number)};
// The tables below pick different members of this record, in different orders, to suit the body
// each query sends.
struct Page {
  int32_t num;
  int32_t limit;
  int32_t offset;
};
constexpr ZezeField kPageFields[] = {
    ZEZE_FIELD(Page, num, "Num", Int32),
    ZEZE_FIELD(Page, limit, "Limit", Int32),
    ZEZE_FIELD(Page, offset, "Offset", Int32),
};
constexpr ZezeTable kPage{kPageFields, sizeof(Page)};
constexpr ZezeField kLimitOffsetFields[] = {
    ZEZE_FIELD(Page, limit, "Limit", Int32),
    ZEZE_FIELD(Page, offset, "Offset", Int32),
};
// Used by getLogInfoListV30, which writes "Num" ahead of the conditions and so needs the page
// without it.
constexpr ZezeTable kLimitOffset{kLimitOffsetFields, sizeof(Page)};
// The alarm-log query's order puts the count after the page.
constexpr ZezeField kAlarmPageFields[] = {
    ZEZE_FIELD(Page, limit, "Limit", Int32),
    ZEZE_FIELD(Page, offset, "Offset", Int32),
    ZEZE_FIELD(Page, num, "Num", Int32),
};
constexpr ZezeTable kAlarmPage{kAlarmPageFields, sizeof(Page)};
using CondV30 = tagstTALVEXAlarmLogCondV30;
constexpr ZezeField kAlarmPageV30Fields[] = {
    ZEZE_FIELD(CondV30, udwLimit, "Limit", UInt32),
    ZEZE_FIELD(CondV30, udwSinceID, "SinceID", UInt32),
    ZEZE_FIELD(CondV30, udwNum, "Num", UInt32),
    ZEZE_FIELD(CondV30, udwDirection, "Direction", UInt32),
};
// Works directly on the caller's condition record. This query pages by "SinceID" and "Direction"
// instead of an offset.
constexpr ZezeTable kAlarmPageV30{kAlarmPageV30Fields, sizeof(CondV30)};
constexpr ZezeField kPageResultFields[] = {
    ZEZE_FIELD(tagTALVEXPageResult, udwTotal, "Total", UInt32),
    ZEZE_FIELD(tagTALVEXPageResult, udwOffset, "Offset", UInt32),
};
// Leaves out the record's udwNum, which getLogInfoListV30 sets from the number of elements it can
// really go through.
constexpr ZezeTable kPageResult{kPageResultFields, sizeof(tagTALVEXPageResult)};

// The log type names of an element, as far as a name can be (no name is longer).
struct LogTypeNames {
  char main[64];
  char sub[64];
};
constexpr ZezeField kLogTypeNamesFields[] = {
    ZEZE_FIELD(LogTypeNames, main, "MainType", Text),
    ZEZE_FIELD(LogTypeNames, sub, "SubType", Text),
};
constexpr ZezeTable kLogTypeNames{kLogTypeNamesFields, sizeof(LogTypeNames)};

// The member `table` names read into `value`, which a reply without it
// leaves as it was.
void readNumber(const cJSON *obj, const ZezeTable &table, int32_t &value) {
  Number n{value};
  zezeRead(obj, table, n);
  value = n.value;
}

// The "Logs" array after the count checks, or the code that ends the query.
int logsArray(const cJSON *data, int32_t num, const cJSON **arr) {
  // The count is tested before the array, so a reply with "Num" 0 and no "Logs" means nothing
  // found, not a malformed reply. *arr is not set on this path.
  if (num <= 0) {
    SDK_LOG_AS(4, "getLogInfoList", "Log Info Num:0");
    return kZezeNothingFound;
  }
  *arr = zezeMember(data, "Logs");
  if (!cJSON_IsArray(*arr)) {
    SDK_LOG_AS(4, "getLogInfoList", "Logs Info is NULL");
    return kZezeJsonError;
  }
  return 0;
}

}  // namespace

// "MainType" and "SubType" of a log element as codes; false (logged) when
// either name has no row, and the element is left out.
static bool logTypesOf(CSystemZEZE &sys, const cJSON *e, int32_t &main, int32_t &sub) {
  // Zeroed, so a member the element lacks is looked up as an empty name rather than as leftover
  // bytes.
  LogTypeNames names{};
  zezeRead(e, kLogTypeNames, names);
  const char *mainName = names.main, *subName = names.sub;
  // `main` may already be written when the subtype fails. That does no harm as long as the caller
  // drops the record on false, as both log queries do.
  if (sys.convertToLogType(mainName, main) != 0) {
    SDK_LOG_AS(4, "getLogInfoList", "Find Log List fail,the MainType is unknown");
    return false;
  }
  if (sys.convertToLogSubType(subName, sub) != 0) {
    SDK_LOG_AS(4, "getLogInfoList", "Find Log List fail,the SubType is unknown");
    return false;
  }
  return true;
}

// Builds the body, sends it, then turns each log element into a record. Records are appended to
// m_lstLogInfo without clearing it. The result can be 0 with nothing added, if no element has
// known type names.
int32_t CSystemZEZE::getLogInfoList(tagTALVEXLogFindCond *pstCond, CLogQryList *pQuery) {
  if (pstCond == nullptr || pQuery == nullptr) return kZezeInvalidParam;
  cJSON *obj = zezeNewObject();
  cJSON *arr = zezeAddArray(obj, "QueryInfos");
  // The times travel as decimal texts of at most 15 characters.
  char begin[16], end[16];
  std::snprintf(begin, sizeof begin, "%lld", static_cast<long long>(pstCond->tlBeginTime));
  std::snprintf(end, sizeof end, "%lld", static_cast<long long>(pstCond->tlEndTime));
  addCondition(arr, 4, 3, begin);
  addCondition(arr, 4, 4, end);
  // The two time conditions are always sent. `num` has to grow with each addCondition below,
  // because it becomes the body's "Num".
  int num = 2;
  // The value 90 adds no condition on the main type, and 1000 below does the same for the subtype.
  // With main type 90 and a known subtype the body holds three conditions: begin, end and subtype.
  if (pstCond->dwMainType != 90) {
    std::string name;
    const int32_t rc = convertLogTypeToString(pstCond->dwMainType, name);
    if (rc != 0) {
      SDK_LOG(4, "Find Log List fail,LogMainType is invaild");
      // The tree has not been handed to zezePrint yet, so an early exit has to delete it here.
      // After printing, this method does not touch it again.
      cJSON_Delete(obj);
      return rc;
    }
    addCondition(arr, 5, 0, name);
    ++num;
  }
  if (pstCond->dwSubType != 1000) {
    std::string name;
    const int32_t rc = convertLogSubTypeToString(pstCond->dwSubType, name);
    if (rc != 0) {
      SDK_LOG(4, "Find Log List fail,LogSubType is invaild");
      cJSON_Delete(obj);
      return rc;
    }
    addCondition(arr, 6, 0, name);
    ++num;
  }
  // Written last because the count is known only now; the page therefore follows "QueryInfos" in
  // the body.
  const Page page{num, pstCond->dwLimit, pstCond->dwOffset};
  zezeWriteFields(obj, kPage, &page);
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, "/ZEZE/V1.0/System/Logs", zezePrint(obj, false)}, reply);
  if (rc != kZezeOk) return rc;
  int32_t count = 0;
  readNumber(reply.data, kNum, count);
  const cJSON *logs = nullptr;
  const int lrc = logsArray(reply.data, count, &logs);
  if (lrc != 0) return lrc;
  int32_t i = 0;
  // `i` counts elements visited, not records stored, since `continue` also advances it. With "Num"
  // 3, five elements and an unknown name in the second, elements one to three are visited and two
  // records are added.
  for (const cJSON *e = logs->child; e != nullptr && i < count; e = e->next, ++i) {
    OptLog rec{};
    if (!logTypesOf(*this, e, rec.dwMainType, rec.dwSubType)) continue;
    zezeRead(e, kOptLog, rec);
    pQuery->m_lstLogInfo.push_back(rec);
  }
  return 0;
}

// Takes free-form conditions from the caller instead of fixed ones. pstResult already holds the
// reply's total and offset when the query ends with nothing found or a missing array.
int32_t CSystemZEZE::getLogInfoListV30(tagTALVEXQueryCondition *pstCond,
                                       tagTALVEXPageResult *pstResult, CLogQryListV30 *pQuery) {
  if (pstCond == nullptr || pstResult == nullptr || pQuery == nullptr) return kZezeInvalidParam;
  // A positive count with a null list is treated as no conditions, as is a negative count. "Num"
  // is then 0 and "QueryInfos" is left out.
  const bool some = pstCond->dwNum > 0 && pstCond->pstQueryInfoList != nullptr;
  const Page page{some ? pstCond->dwNum : 0, pstCond->dwLimit, pstCond->dwOffset};
  cJSON *obj = zezeWrite(kNum, Number{page.num});
  if (some) {
    cJSON *arr = zezeAddArray(obj, "QueryInfos");
    for (int32_t i = 0; i < pstCond->dwNum; ++i) {
      const tagTALVEXQueryInfo &q = pstCond->pstQueryInfoList[i];
      std::string data;
      // For type 6 the caller gives subtype codes as text, such as "12,7", and the device is sent
      // their names. Other types travel as given.
      if (q.dwQryType == 6) {
        // One byte longer than the source, so the text is terminated even when the caller filled
        // szQryData completely.
        char codes[sizeof q.szQryData + 1] = {};
        std::memcpy(codes, q.szQryData, sizeof q.szQryData);
        if (convertLogSubTypeToString(codes, data) != 0) {
          SDK_LOG(4, "convertLogSubTypeToString fail");
          // The condition is still sent, with empty data, which keeps the number of array entries
          // equal to the "Num" already written. The query itself goes on.
          data.clear();
        }
      } else {
        data.assign(q.szQryData, strnlen(q.szQryData, sizeof q.szQryData));
      }
      addCondition(arr, q.dwQryType, q.dwQryCondition, data);
    }
  }
  zezeWriteFields(obj, kLimitOffset, &page);
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Post, "/ZEZE/V1.0/System/Logs", zezePrint(obj)}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kPageResult, *pstResult);
  int32_t count = 0;
  readNumber(reply.data, kNum, count);
  const cJSON *logs = nullptr;
  const int lrc = logsArray(reply.data, count, &logs);
  if (lrc != 0) return lrc;
  // The smaller of the two numbers counts: a "Num" of 10 with 4 elements gives 4.
  count = std::min(count, static_cast<int32_t>(arrayLength(logs)));
  // Counts the elements gone through, including any dropped for an unknown type name, so
  // m_lstLogInfo can gain fewer records than this.
  pstResult->udwNum = static_cast<uint32_t>(count);
  int32_t i = 0;
  for (const cJSON *e = logs->child; e != nullptr && i < count; e = e->next, ++i) {
    LogV30 rec{};
    if (!logTypesOf(*this, e, rec.dwMainType, rec.dwSubType)) continue;
    zezeRead(e, kLogV30, rec);
    pQuery->m_lstLogInfo.push_back(rec);
  }
  return 0;
}

// ---- alarm logs ----

namespace {

// Both alarm queries limit the condition count to this before they index the condition array
// inside the caller's record.
constexpr int32_t kMaxAlarmConditions = TALVEX_MAX_ALARM_LOG_COND;

using AlarmLog = tagstTALVEXAlarmLogInfo;
constexpr ZezeField kAlarmLogHeadFields[] = {
    ZEZE_FIELD(AlarmLog, dwAlarmID, "AlarmID", Int32),
    ZEZE_FIELD(AlarmLog, dwAlarmLevel, "AlarmLevel", Int32),
    ZEZE_FIELD(AlarmLog, dwServerID, "ServerID", Int32),
    ZEZE_FIELD(AlarmLog, dwDevID, "DevID", Int32),
    ZEZE_FIELD(AlarmLog, dwChlID, "ChlID", Int32),
    ZEZE_FIELD(AlarmLog, szAlarmSrc, "AlarmSrc", Text),
    ZEZE_FIELD(AlarmLog, tAlarmTime, "AlarmTime", Int64),
    ZEZE_FIELD(AlarmLog, bAlarmChecked, "AlarmChecked", Flag),
    ZEZE_FIELD(AlarmLog, szAlarmCheckUser, "AlarmCheckUser", Text),
    ZEZE_FIELD(AlarmLog, tAlarmCheckTime, "AlarmCheckTime", Int64),
    ZEZE_FIELD(AlarmLog, szAlarmCheckDesc, "AlarmCheckDesc", Text),
};
constexpr ZezeTable kAlarmLogHead{kAlarmLogHeadFields, sizeof(AlarmLog)};
constexpr ZezeField kAlarmLogTailFields[] = {
    ZEZE_FIELD(AlarmLog, bIsAlarmSnapExisted, "IsAlarmSnapExisted", Flag),
    ZEZE_FIELD(AlarmLog, dwAlarmSrcBelong, "AlarmSrcBelong", Int32),
};
constexpr ZezeTable kAlarmLogTail{kAlarmLogTailFields, sizeof(AlarmLog)};
constexpr ZezeField kAlarmLogTailV30Fields[] = {
    ZEZE_FIELD(AlarmLog, dwAlarmSrcBelong, "AlarmSrcBelong", Int32),
    ZEZE_FIELD(AlarmLog, szAlarmDetail, "AlarmDetail", Text),
};
// The two tails hold what differs between the queries: "IsAlarmSnapExisted" is read for the older
// one and "AlarmDetail" for V30, while "AlarmSrcBelong" is common to both.
constexpr ZezeTable kAlarmLogTailV30{kAlarmLogTailV30Fields, sizeof(AlarmLog)};

// A group of alarms checked with one description.
using CheckGroup = tagstTALVEXAlarmLogCheckInfo;
constexpr ZezeField kCheckGroupFields[] = {
    ZEZE_NUMBER_SPAN(CheckGroup, pdwAlarmIDList, dwNum, "AlarmID", nullptr),
    ZEZE_FIELD(CheckGroup, szAlarmCheckDesc, "AlarmCheckDesc", Text),
};
// Ties the ID pointer to its count dwNum, so a group has to carry both. checkAlarmLog filters out
// groups that do not.
constexpr ZezeTable kCheckGroup{kCheckGroupFields, sizeof(CheckGroup)};

// Types arrive as names and are stored as the converters' codes. An element without a name leaves
// that code at the value in `rec`, which is 0 for both callers. `tail` selects the members
// specific to the query.
int readAlarmLog(const cJSON *e, AlarmLog &rec, const ZezeTable &tail) {
  std::string name;
  if (zezeReadText(e, "AlarmType", name) == kZezeOk)
    rec.dwAlarmType = static_cast<int32_t>(convertAlarmNameToType(name));
  name.clear();
  if (zezeReadText(e, "AlarmSubType", name) == kZezeOk)
    rec.dwAlarmSubType = static_cast<int32_t>(convertAlarmSubNameToType(name));
  zezeRead(e, kAlarmLogHead, rec);
  zezeRead(e, tail, rec);
  return 0;
}

// The conditions of an alarm-log query: types 8 and 16 become names. 0, or
// the converter's code (the body is then not sent).
template <class Q>
int32_t addAlarmConditions(cJSON *arr, const Q *conds, uint32_t count, const char *typeLine,
                           const char *subLine) {
  // Q may be the condition record of either query. It needs dwQryType, dwQryCondition and
  // szQryData, and the last has to be a true array because its size is taken with sizeof.
  for (uint32_t i = 0; i < count; ++i) {
    const Q &q = conds[i];
    char codes[sizeof q.szQryData + 1] = {};
    std::memcpy(codes, q.szQryData, sizeof q.szQryData);
    std::string data;
    int32_t rc = 0;
    if (q.dwQryType == 8) {
      rc = getAlarmDescribes(codes, data);
      // typeLine and subLine serve as format strings here, so each has to contain exactly one %d.
      if (rc != 0) SDK_LOG_AS(4, "getAlarmLogList", typeLine, 102);
    } else if (q.dwQryType == 16) {
      rc = getAlarmSubDescribes(codes, data);
      if (rc != 0) SDK_LOG_AS(4, "getAlarmLogList", subLine, 102);
    } else {
      data = codes;
    }
    // Stops at the first failure. Conditions added before it stay in the array, and the caller
    // deletes the whole tree.
    if (rc != 0) return rc;
    addCondition(arr, q.dwQryType, q.dwQryCondition, data);
  }
  return 0;
}

}  // namespace

// Ends with kZezeNoResult when the count, the total or the array is empty, so 0 means the reply
// held at least one element. Records are appended to what the list already holds.
int32_t CSystemZEZE::getAlarmLogList(tagstTALVEXAlarmLogCond *pstCond, CAlarmLogQryList *pQuery,
                                     int32_t *pdwTotal) {
  if (pstCond == nullptr || pQuery == nullptr || pdwTotal == nullptr) return kZezeInvalidParam;
  cJSON *obj = zezeWrite(kAlarmPage, Page{pstCond->dwNum, pstCond->dwLimit, pstCond->dwOffset});
  cJSON *arr = zezeAddArray(obj, "QueryInfos");
  // A count of -3 becomes 0 and one above the limit becomes the limit, so the cast and the
  // indexing stay in range.
  const int32_t sent = std::clamp(pstCond->dwNum, 0, kMaxAlarmConditions);
  const int32_t crc =
      addAlarmConditions(arr, pstCond->astQryInfo, static_cast<uint32_t>(sent),
                         "getAlarmLogInfoList fail,enType is invaild,retcode: %d",
                         "getAlarmLogInfoList fail,enSubType is invaild,retcode: %d");
  if (crc != 0) {
    cJSON_Delete(obj);
    return crc;
  }
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Post, "/ZEZE/V1.0/System/AlarmLogs", zezePrint(obj), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  int32_t num = 0;
  readNumber(reply.data, kNum, num);
  if (num == 0) {
    SDK_LOG(4, "GetAlarmLogInfoList, Get real row fail");
    return kZezeNoResult;
  }
  // A reply without "Total" keeps the caller's number. Passing 0 makes a missing total count as no
  // result.
  readNumber(reply.data, kTotal, *pdwTotal);
  if (*pdwTotal == 0) {
    SDK_LOG(4, "GetAlarmLogInfoList, Get total real row fail");
    return kZezeNoResult;
  }
  const cJSON *logs = zezeMember(reply.data, "AlarmLogs");
  if (!cJSON_IsArray(logs)) {
    SDK_LOG(4, "GetAlarmLogInfoList, Get alarm log data fail");
    return kZezeJsonError;
  }
  if (arrayLength(logs) == 0) {
    SDK_LOG(4, "GetAlarmLogInfoList, Get alarm log size fail");
    return kZezeNoResult;
  }
  for (const cJSON *e = logs->child; e != nullptr; e = e->next) {
    // The limit applies to the list's full size, including records from earlier calls. The reply's
    // "Num" does not bound this loop; the array's own length does.
    if (pQuery->m_lstAlarmLog.size() >= kZezeListCap) break;
    AlarmLog rec{};
    readAlarmLog(e, rec, kAlarmLogTail);
    pQuery->m_lstAlarmLog.push_back(rec);
  }
  return 0;
}

// Differs from getAlarmLogList in how it ends: a reply with no count or no array is logged but
// returns 0. Callers have to look at the list to learn whether anything was found.
int32_t CSystemZEZE::getAlarmLogList_V30(tagstTALVEXAlarmLogCondV30 *pstCond,
                                         CAlarmLogQryList *pQuery) {
  if (pstCond == nullptr || pQuery == nullptr) return kZezeInvalidParam;
  const char *path = "/ZEZE/V1.0/System/AlarmLogsEx";
  cJSON *obj = zezeWrite(kAlarmPageV30, *pstCond);
  cJSON *arr = zezeAddArray(obj, "QueryInfos");
  const uint32_t sent = std::min<uint32_t>(pstCond->udwNum, kMaxAlarmConditions);
  const int32_t crc = addAlarmConditions(
      arr, pstCond->astQueryInfo, sent, "get Alarm Describes fail,enType is invaild,retcode: %d",
      "get Alarm Describes fail,enSubType is invaild,retcode: %d");
  if (crc != 0) {
    cJSON_Delete(obj);
    return crc;
  }
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Post, path, zezePrint(obj), kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  int32_t num = 0;
  readNumber(reply.data, kNum, num);
  const cJSON *logs = zezeMember(reply.data, "AlarmLogs");
  if (num <= 0 || !cJSON_IsArray(logs)) {
    SDK_LOG(4, "dwSize: %d,pJsAlarmLogs: %p", num, static_cast<const void *>(logs));
    return 0;
  }
  // Bounded by both "Num" and the array's end. A "Num" of 5 with 8 elements stores 5, and with 3
  // elements stores 3.
  int32_t i = 0;
  for (const cJSON *e = logs->child; e != nullptr && i < num; e = e->next, ++i) {
    AlarmLog rec{};
    readAlarmLog(e, rec, kAlarmLogTailV30);
    pQuery->m_lstAlarmLog.push_back(rec);
  }
  return 0;
}

int32_t CSystemZEZE::checkAlarmLog(tagstTALVEXAlarmLogCheckList *pstCheckList) {
  if (pstCheckList == nullptr) return kZezeInvalidParam;
  // A null group pointer is accepted only when the count is zero or negative; the loop below then
  // never reads it.
  if (pstCheckList->dwNum > 0 && pstCheckList->pstAlarmLogCheckInfo == nullptr)
    return kZezeInvalidParam;
  // Only the groups that name alarms are sent.
  std::vector<tagstTALVEXAlarmLogCheckInfo> groups;
  for (int32_t g = 0; g < pstCheckList->dwNum; ++g) {
    const tagstTALVEXAlarmLogCheckInfo &group = pstCheckList->pstAlarmLogCheckInfo[g];
    // The copy is shallow: each group keeps pointing at the caller's ID array, which has to stay
    // alive until the body is written. Of three groups whose second has dwNum 0, two are sent.
    if (group.dwNum > 0 && group.pdwAlarmIDList != nullptr) groups.push_back(group);
  }
  cJSON *obj = zezeNewObject();
  // Done even when no group is left, so the request goes out in that case as well.
  zezeAttach(obj, "ChkAlarmLogs",
             zezeWriteArray(kCheckGroup, groups.data(), static_cast<uint32_t>(groups.size())));
  return zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/Alarm/Chk/AlarmLogs", zezePrint(obj),
                         kZezePathShort});
}

// ---- diagnosis packs ----

namespace {

struct Url {
  char text[256];
};
// The caller's buffer holds 256 characters.
constexpr ZezeField kUrlFields[] = {ZEZE_FIELD(Url, text, "Url", Text)};
constexpr ZezeTable kUrl{kUrlFields, sizeof(Url)};

using Diag = tagTALVEXDiagnosisInfo;
constexpr ZezeField kDiagFields[] = {
    ZEZE_FIELD(Diag, dwTime, "Time", Int32),
    ZEZE_FIELD(Diag, szFileName, "FileName", Text),
    ZEZE_FIELD(Diag, dwSize, "Size", Int32),
};
constexpr ZezeTable kDiag{kDiagFields, sizeof(Diag)};

}  // namespace

// A null file name asks without a query part. A given name goes through zezeQueryText before it is
// joined to the path.
int32_t CSystemZEZE::getSysDiagnosisFileUrl(const char *szFileName, char *szURL) {
  if (szURL == nullptr) return kZezeInvalidParam;
  const std::string path =
      szFileName == nullptr
          ? std::string("/ZEZE/V1.0/System/Diagnosis/FileURL")
          : "/ZEZE/V1.0/System/Diagnosis/FileURL?FileName=" + zezeQueryText(szFileName);
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  // A reply without the member leaves the caller's buffer as it was.
  Url read;
  // All 256 bytes are copied in and back out, so the buffer has to be that large and readable
  // before the call.
  std::memcpy(read.text, szURL, sizeof read.text);
  zezeRead(reply.data, kUrl, read);
  std::memcpy(szURL, read.text, sizeof read.text);
  return 0;
}

int32_t CSystemZEZE::getSysDiagnosisInfoList(int64_t tBeginTime, int64_t tEndTime,
                                             int32_t *pdwCount,
                                             std::list<tagTALVEXDiagnosisInfo> &lstDiagnosisInfo) {
  if (pdwCount == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get,
               formatText("/ZEZE/V1.0/System/Diagnosis/Infos?Begin=%lld&End=%lld",
                          static_cast<long long>(tBeginTime), static_cast<long long>(tEndTime))},
              reply);
  if (rc != kZezeOk) return rc;
  // This is the count the device states, not the length of the list, so the two can differ. It is
  // stored before the list is checked and stays set when the list turns out missing or empty.
  readNumber(reply.data, kNum, *pdwCount);
  return zezeReadList(
      __func__, reply.data,
      {"DiagnosisInfoList", -1, "DiagnosisInfoList is NULL", 11, "DiagnosisInfoList Num is NULL"},
      lstDiagnosisInfo, zezeTableFill<Diag>(kDiag));
}

int32_t CSystemZEZE::queryPackStatus(const char *szFilePath, int32_t *pdwStatus) {
  if (szFilePath == nullptr || pdwStatus == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get,
               "/ZEZE/V1.0/System/Diagnosis/PackStatus?FilePath=" + zezeQueryText(szFilePath)},
              reply);
  if (rc != kZezeOk) return rc;
  // Returning 0 means only that the request succeeded; the pack's state is in *pdwStatus. The
  // caller should set that beforehand, because a reply without "Status" leaves it unchanged.
  readNumber(reply.data, kStatus, *pdwStatus);
  return 0;
}

// Delivers the pack either to a file or into the caller's buffer. In buffer mode dwBufferLen is
// the capacity on entry and the received length on success.
int32_t CSystemZEZE::downloadFileStream(const char *szURL, tagTALVEXFileStreamInfo *pstInfo) {
  if (szURL == nullptr || pstInfo == nullptr) return kZezeInvalidParam;
  const std::string path(pstInfo->szUrl, strnlen(pstInfo->szUrl, sizeof pstInfo->szUrl));
  const std::string url(szURL, strnlen(szURL, 1023));
  // Only the lowest bit is tested, so 1 and 3 both choose the file. The extension is always added:
  // a szFilePath of "/tmp/pack" is saved as "/tmp/pack.tgz".
  if (pstInfo->bySaveToFile & 1) {
    const std::string file =
        std::string(pstInfo->szFilePath, strnlen(pstInfo->szFilePath, sizeof pstInfo->szFilePath)) +
        ".tgz";
    // The pack holds the device's logs and settings.
    return zezeDownloadOwnerOnly(*this, path, url, file);
  }
  // Placed after the file branch, so saving to a file needs no buffer.
  if (pstInfo->dwBufferLen <= 0 || pstInfo->lpBuffer == nullptr) return kZezeInvalidParam;
  // The body goes into a scratch buffer of the caller's size: a larger one
  // is stopped while it arrives, and the caller's buffer is written only
  // with a whole body.
  std::vector<unsigned char> scratch(static_cast<size_t>(pstInfo->dwBufferLen));
  int32_t received = 0;
  const int rc = zezeGetDataByHeader(url, pstInfo->dwBufferLen, scratch.data(), &received,
                                     "downloadFileStream");
  // Tested before rc so that a body that does not fit is reported as kZezeInvalidParam whatever
  // the transfer returned. With a 4096-byte buffer and 5000 received, dwBufferLen still says 4096
  // and the buffer is untouched.
  if (received > pstInfo->dwBufferLen) {
    SDK_LOG(4, "download FileStream. Need more memory");
    return kZezeInvalidParam;
  }
  if (rc != kZezeOk) return rc;
  // Clears the part the body does not reach: with a capacity of 4096 and a body of 1000 bytes, the
  // last 3096 are zero.
  std::memset(pstInfo->lpBuffer, 0, static_cast<size_t>(pstInfo->dwBufferLen));
  std::memcpy(pstInfo->lpBuffer, scratch.data(), static_cast<size_t>(received));
  // Has to come last, since the memset needs the capacity. To use the record for another download,
  // set dwBufferLen to the buffer's size again.
  pstInfo->dwBufferLen = received;
  return 0;
}

// The counterpart of zezeTablesOfSystemZezeInfo for the log and diagnosis tables; a new table
// above needs an entry here too.
std::span<const ZezeNamedTable> zezeTablesOfSystemZezeLogs() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kOptLog", &kOptLog},
      {"kLogV30", &kLogV30},
      {"kAlarmLogHead", &kAlarmLogHead},
      {"kAlarmLogTail", &kAlarmLogTail},
      {"kAlarmLogTailV30", &kAlarmLogTailV30},
      {"kDiag", &kDiag},
      {"kNum", &kNum},
      {"kTotal", &kTotal},
      {"kStatus", &kStatus},
      {"kPage", &kPage},
      {"kLimitOffset", &kLimitOffset},
      {"kAlarmPage", &kAlarmPage},
      {"kAlarmPageV30", &kAlarmPageV30},
      {"kPageResult", &kPageResult},
      {"kLogTypeNames", &kLogTypeNames},
      {"kCheckGroup", &kCheckGroup},
      {"kCondition", &kCondition},
      {"kUrl", &kUrl},
  };
  return kAll;
}

}  // namespace ns_RirIRE
