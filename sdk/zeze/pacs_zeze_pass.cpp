// Access-control pass records, their verification pictures and attendance
// records.
#include <cstring>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_pacs_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/pass_record_list.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"
#include "sdk/zeze/zeze_person_parse.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kRoomShort = 130;
constexpr int32_t kNoPicture = 210;
// The encoded picture path must fit a 512-byte buffer with its terminator.
constexpr size_t kEncodedPathMax = 511;

constexpr ZezeField kPictureNameFields[] = {
    ZEZE_FIELD(tagTALVEXFileInfo, Name, "Name", Text),
};
constexpr ZezeTable kPictureName{kPictureNameFields, sizeof(tagTALVEXFileInfo)};

using Attendance = tagTALVEXAttendanceRecord;
constexpr ZezeField kAttendanceFields[] = {
    ZEZE_FIELD(Attendance, szDate, "Date", Text),
    ZEZE_FIELD(Attendance, szPersonName, "PersonName", Text),
    ZEZE_FIELD(Attendance, szPersonNumber, "PersonNumber", Text),
    ZEZE_FIELD(Attendance, szPersonDept, "PersonDept", Text),
    ZEZE_FIELD(Attendance, szChannelName, "ChannelName", Text),
    ZEZE_FIELD(Attendance, udwFirstPassTime, "FirstPassTime", UInt32),
    ZEZE_FIELD(Attendance, udwLastPassTime, "LastPassTime", UInt32),
};
constexpr ZezeTable kAttendance{kAttendanceFields, sizeof(Attendance)};

}  // namespace

// Digits, letters, "/" and "." pass; every other byte becomes "%XX". False
// when the text is missing or its encoding is longer than `limit`.
bool encodeUrlPath(const char *text, std::string &out, size_t limit) {
  static const char kHex[] = "0123456789ABCDEF";
  if (text == nullptr) return false;
  out.clear();
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p != 0; ++p) {
    const unsigned char c = *p;
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/' ||
        c == '.') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
    if (out.size() > limit) return false;
  }
  return true;
}

int32_t CPACSZEZE::getPassRecordList(tagTALVEXPagedQuery *pstPagedQuery,
                                     tagTALVEXQueryResultInfo *pstQueryResult,
                                     CPersonVerifyInfoList *pQuery) {
  if (pstPagedQuery == nullptr || pstQueryResult == nullptr || pQuery == nullptr)
    return kZezeInvalidParam;
  std::string body;
  int32_t rc = pacsQueryBody(__func__, pacsQuery(*pstPagedQuery), PacsQueryLayout::NumListPage,
                             "QueryInfoList", nullptr, body);
  if (rc != 0) return rc;
  CZezeReply reply;
  rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Post, "/ZEZE/V1.0/PACS/Controller/PassRecord", body, kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kPacsResultTotal, *pstQueryResult);
  zezeRead(reply.data, kPacsResultOffset, *pstQueryResult);
  PacsCount count{};
  zezeRead(reply.data, kPacsCountNum, count);
  uint32_t kept = 0;
  if (count.value != 0) {
    const cJSON *array = zezeMember(reply.data, "ACSPassRecordList");
    const uint32_t n = boundedCount(count.value, arrayLength(array), kZezeListCap);
    for (const cJSON *e = n > 0 ? array->child : nullptr; e != nullptr && kept < n;
         e = e->next, ++kept) {
      tagTALVEXPersonVerification record{};
      parsePersonVerificationInfo(e, &record);
      pQuery->m_lstRecord.push_back(record);
    }
  }
  pstQueryResult->udwNum = kept;
  return kZezeOk;
}

int32_t CPACSZEZE::getPerosonVerifyPic(const char *szPicPath, tagTALVEXFileInfo *pstFileInfo) {
  if (szPicPath == nullptr || pstFileInfo == nullptr) return kZezeInvalidParam;
  std::string encoded;
  if (!encodeUrlPath(szPicPath, encoded, kEncodedPathMax)) {
    SDK_LOG(4, "picture path too long after encoding, limit : %zu", kEncodedPathMax);
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int32_t rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get,
               "/ZEZE/V1.0/PACS/Controller/PassRecord/Picture?Path=" + encoded, "", kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  PacsCount picture{};
  zezeRead(reply.data, kPacsCountSize, picture);
  const uint32_t size = picture.value;
  if (size == 0) {
    SDK_LOG(4, "failed, Size:0");
    return kNoPicture;
  }
  if (size > pstFileInfo->Size || pstFileInfo->Data == nullptr) {
    pstFileInfo->Size = size;
    SDK_LOG(4, "getPerosonVerifyPic failed, udwSize too less.");
    return kRoomShort;
  }
  zezeRead(reply.data, kPictureName, *pstFileInfo);
  // The caller's room bounds the decoding; "Size" only bounds the text taken.
  std::vector<unsigned char> bytes;
  const PictureText got = decodePictureData(
      reply.data, size, base64TextLength(pstFileInfo->Size) + 4, pstFileInfo->Size, bytes);
  if (got == PictureText::kNoMemory) return kZezeNoMemory;
  if (bytes.empty()) {
    SDK_LOG(4, "failed, Base64Decode Size:0");
    return kNoPicture;
  }
  pacsCopyPicture(*pstFileInfo, bytes.data(), bytes.size());
  return kZezeOk;
}

int32_t CPACSZEZE::getAttendanceRecordList(
    tagTALVEXQueryConditionList *pstQueryCond,
    std::list<tagTALVEXAttendanceRecord> &lstAttendanceRecord,
    tagTALVEXQueryResultInfo *pstQueryResult) {
  if (pstQueryCond == nullptr || pstQueryResult == nullptr) return kZezeInvalidParam;
  std::string body;
  int32_t rc = pacsQueryBody(__func__, pacsQuery(*pstQueryCond), PacsQueryLayout::NumPageList,
                             "QueryInfoList", nullptr, body);
  if (rc != 0) return rc;
  CZezeReply reply;
  rc = zezeRun(*this, {__func__, ZezeVerb::Post, "/ZEZE/V1.0/PACS/AttendanceRecords", body}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kPacsResultNum, *pstQueryResult);
  if (pstQueryResult->udwNum == 0) {
    SDK_LOG(4, "findAttendanceRecordList, Get real row fail");
    return kZezeNoResult;
  }
  zezeRead(reply.data, kPacsResultTotal, *pstQueryResult);
  if (pstQueryResult->udwTotal == 0) {
    SDK_LOG(4, "findAttendanceRecordList, Get total real row fail");
    return kZezeNoResult;
  }
  zezeRead(reply.data, kPacsResultOffset, *pstQueryResult);
  const cJSON *array = zezeMember(reply.data, "AttendanceRecordList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "findAttendanceRecordList, Get alarm log data fail");
    return kZezeJsonError;
  }
  if (arrayLength(array) == 0) {
    SDK_LOG(4, "findAttendanceRecordList, Get alarm log size fail");
    return kZezeNoResult;
  }
  const uint32_t n = boundedCount(pstQueryResult->udwNum, arrayLength(array), kZezeListCap);
  uint32_t i = 0;
  for (const cJSON *e = array->child; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXAttendanceRecord r{};
    zezeRead(e, kAttendance, r);
    lstAttendanceRecord.push_back(r);
  }
  pstQueryResult->udwNum = i;
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfPacsZezePass() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kPictureName", &kPictureName},
      {"kAttendance", &kAttendance},
  };
  return kAll;
}

}  // namespace ns_RirIRE
