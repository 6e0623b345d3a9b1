// Access-control pass records, their verification pictures and attendance
// records.
#include <cstring>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_pacs_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/pass_record_list.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_person_parse.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kRoomShort = 130;
constexpr int32_t kNoPicture = 210;
// The encoded picture path must fit a 512-byte buffer with its terminator.
constexpr size_t kEncodedPathMax = 511;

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
  GetUINT32(reply.data, "Total", pstQueryResult->udwTotal);
  GetUINT32(reply.data, "Offset", pstQueryResult->udwOffset);
  uint32_t count = 0;
  GetUINT32(reply.data, "Num", count);
  uint32_t kept = 0;
  if (count != 0) {
    const cJSON *array = cJSON_GetObjectItem(reply.data, "ACSPassRecordList");
    const uint32_t n = boundedCount(count, arrayLength(array), kZezeListCap);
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
  uint32_t size = 0;
  GetUINT32(reply.data, "Size", size);
  if (size == 0) {
    SDK_LOG(4, "failed, Size:0");
    return kNoPicture;
  }
  if (size > pstFileInfo->Size || pstFileInfo->Data == nullptr) {
    pstFileInfo->Size = size;
    SDK_LOG(4, "getPerosonVerifyPic failed, udwSize too less.");
    return kRoomShort;
  }
  GetString(reply.data, "Name", pstFileInfo->Name, sizeof pstFileInfo->Name);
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
  GetUINT32(reply.data, "Num", pstQueryResult->udwNum);
  if (pstQueryResult->udwNum == 0) {
    SDK_LOG(4, "findAttendanceRecordList, Get real row fail");
    return kZezeNoResult;
  }
  GetUINT32(reply.data, "Total", pstQueryResult->udwTotal);
  if (pstQueryResult->udwTotal == 0) {
    SDK_LOG(4, "findAttendanceRecordList, Get total real row fail");
    return kZezeNoResult;
  }
  GetUINT32(reply.data, "Offset", pstQueryResult->udwOffset);
  const cJSON *array = cJSON_GetObjectItem(reply.data, "AttendanceRecordList");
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
    GetString(e, "Date", r.szDate, sizeof r.szDate);
    GetString(e, "PersonName", r.szPersonName, sizeof r.szPersonName);
    GetString(e, "PersonNumber", r.szPersonNumber, sizeof r.szPersonNumber);
    GetString(e, "PersonDept", r.szPersonDept, sizeof r.szPersonDept);
    GetString(e, "ChannelName", r.szChannelName, sizeof r.szChannelName);
    GetUINT32(e, "FirstPassTime", r.udwFirstPassTime);
    GetUINT32(e, "LastPassTime", r.udwLastPassTime);
    lstAttendanceRecord.push_back(r);
  }
  pstQueryResult->udwNum = i;
  return kZezeOk;
}

}  // namespace ns_RirIRE
