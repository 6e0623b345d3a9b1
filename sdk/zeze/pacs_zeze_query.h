// The bodies of the access-control family's paged queries: one writer for
// every query, the member order and the array's key chosen per operation,
// and the shared helpers of the family's sources.
#pragma once

#include <cJSON.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "sdk/records/talvex_pacs_records.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

// The counts of a paged query's reply, read into tagTALVEXQueryResultInfo
// (a missing member leaves its field): one member each, and "Total",
// "Offset", "Num" at once.
extern const ZezeTable kPacsResultNum;
extern const ZezeTable kPacsResultTotal;
extern const ZezeTable kPacsResultOffset;
extern const ZezeTable kPacsResultPage;

// A time section ("StartTime", "EndTime"), nested in the family's cards,
// groups and persons.
inline constexpr ZezeField kPacsTimeFields[] = {
    ZEZE_FIELD(tagTALVEXTimeSection, tStartTime, "StartTime", Int64),
    ZEZE_FIELD(tagTALVEXTimeSection, tEndTime, "EndTime", Int64),
};
inline constexpr ZezeTable kPacsTime{kPacsTimeFields, sizeof(tagTALVEXTimeSection)};

// A resource's path: `format` with its one "%u" given `id`.
std::string pacsIdPath(const char *format, uint32_t id);

// A single count of a reply, read by one of the tables below.
struct PacsCount {
  uint32_t value;
};
extern const ZezeTable kPacsCountNum;    // "Num"
extern const ZezeTable kPacsCountTotal;  // "Total"
extern const ZezeTable kPacsCountSize;   // "Size"

// The "CreatedID" of a reply's envelope, or else of its "Data", into `out`
// when both are there.
void pacsReadCreated(const CZezeReply &reply, uint32_t *out);

// How a paged query lays out its members.
enum class PacsQueryLayout {
  NumListPage,       // "Num", the conditions (only when Num is not 0), "Limit", "Offset"
  NumPageList,       // "Num", "Limit", "Offset", the conditions (always)
  PageNumList,       // "Limit", "Offset", "Num", the conditions (always)
  PageNumListIfAny,  // "Limit", "Offset", "Num", the conditions (only when Num is not 0)
};

// Alarm type (8) and sub-type (16) conditions go out as the names the device
// expects; the two lines are logged (with 102) when a list cannot be named.
struct PacsAlarmNaming {
  const char *typeLine;
  const char *subTypeLine;
};

struct PacsQuery {
  int64_t num;  // as the caller gave it; sent unchanged
  const tagTALVEXPagedQueryCondition *conditions;
  int64_t limit;
  int64_t offset;
  int64_t maxConditions = TALVEX_MAX_QUERY_CONDITIONS;  // condition objects sent at most
};

// The text of a caller's fixed field, never read past the field even when
// the caller left it unterminated.
template <size_t N>
std::string pacsText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// At most this many condition objects go out, whatever "Num" says.
constexpr int64_t kPacsMaxConditions = TALVEX_MAX_QUERY_CONDITIONS;

// Appends the condition objects of `query` (at most its maxConditions) to
// `array`: 0; 102 when conditions are due but the caller gave none; with
// `naming`, the describer's code when a type 8 or 16 list cannot be named.
int32_t pacsConditionArray(const char *function, const PacsQuery &query,
                           const PacsAlarmNaming *naming, cJSON *array);

// The printed (formatted) body of `query`. 0; 102 when conditions are due
// but the caller gave none; with `naming`, the describer's code when a type
// 8 or 16 list cannot be named (then nothing is to be sent).
int32_t pacsQueryBody(const char *function, const PacsQuery &query, PacsQueryLayout layout,
                      const char *listKey, const PacsAlarmNaming *naming, std::string &body);

inline PacsQuery pacsQuery(const tagTALVEXPagedQuery &q) {
  return {q.udwNum, q.pstQueryInfoList, q.udwLimit, q.udwOffset};
}
inline PacsQuery pacsQuery(const tagTALVEXQueryConditionList &q) {
  return {q.dwNum, q.astQueryInfoList, q.dwLimit, q.dwOffset};
}

// Copies `n` decoded bytes into the picture's buffer, the caller's, whose
// Size says its room, and sets Size to `n`; false (nothing written) when they
// do not fit.
bool pacsCopyPicture(tagTALVEXFileInfo &picture, const unsigned char *bytes, size_t n);

// The picture path of a pass record for the query of its download: digits,
// letters, "/" and "." pass, every other byte becomes "%XX". False when
// `text` is missing or its encoding is longer than `limit` characters.
bool encodeUrlPath(const char *text, std::string &out, size_t limit);

// The verification week plan ("WeekPlan": "Enabled", "Num", "Days" of "ID",
// "Num", "TimeSectionInfos" of "Begin", "End", "VerifyModeNum",
// "VerifyModeList"), with the caps of the record that holds it.
struct VerifyPlanCaps {
  uint32_t days, sections, modes;
};
// Reads `weekPlan`; each count becomes the smallest of the device's count,
// the array's elements and the cap. -1 (logged with `path`) without the
// plan or its days; "Enabled" read before stays written, the day count
// stays as it was.
int32_t readVerifyWeekPlan(const cJSON *weekPlan, const VerifyPlanCaps &caps, bool &enabled,
                           uint32_t &dayCount, tagTALVEXVerifyDayInfo *days, const char *function,
                           const std::string &path);
// The plan's JSON object: day and section counts capped, each
// "VerifyModeNum" as the record holds it with at most the cap of modes.
cJSON *writeVerifyWeekPlan(bool enabled, uint32_t dayCount, const tagTALVEXVerifyDayInfo *days,
                           const VerifyPlanCaps &caps);

// Longest Base64 text of a person's face picture: that of the 524288 bytes
// a picture may hold.
constexpr size_t kPacsPersonPictureText = (TALVEX_ACS_MAX_FACE_IMAGE_BYTES + 2) / 3 * 4;

// A person from its JSON object. Face pictures whose text is longer than
// `maxText` are skipped, each is decoded into the caller's buffer (its Size
// the room) or, when it does not fit, left with Size 0. 204 (logged) without
// the object, its "Identification", or a visitor's "ScheduleTime"; what was
// read before stays written.
int32_t parseACSPersonInfo(const cJSON *object, size_t maxText, tagTALVEXACSPersonInfo *person);
// A search element; the same codes, no pictures.
int32_t parseACSPersonBaseInfo(const cJSON *object, tagTALVEXACSPersonBaseInfo *person);

// A card from its JSON object, with its holder ("ACSPersonBaseInfo", whose
// pictures are read only into buffers the caller put there, from texts of
// at most 128 characters); 0 or the person reader's code.
int32_t parseACSCardInfo(const cJSON *object, tagTALVEXACSCardInfo *card);

// Frees the pictures an attendance log entry owns (each pointer cleared).
void releasePacsRecord(tagTALVEXACSAttendanceLogInfo *entry);
// Frees the person and door arrays a listed permission group owns.
void releasePacsRecord(tagTALVEXACSPermissionInfo *group);
// A visit log entry owns nothing.
void releasePacsRecord(tagACSVisitLogInfo *entry);

}  // namespace ns_RirIRE
