// The channel lists by kind: the family operations that fetch one kind (the
// manager picks the kind's path, zeze_manager_forward.cpp).
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/zeze/zeze_chn_parse.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

// A device that keeps answering full pages must not make us loop or grow
// without end.
constexpr size_t kMaxChnRecords = 100000;
constexpr int kMaxChnPages = 1000;

using Reply = CZezeReply;

// A list reply's counts.
struct Count {
  int32_t value;
};
constexpr ZezeField kTotalFields[] = {ZEZE_FIELD(Count, value, "Total", Int32)};
constexpr ZezeTable kTotal{kTotalFields, sizeof(Count)};
constexpr ZezeField kNumFields[] = {ZEZE_FIELD(Count, value, "Num", Int32)};
constexpr ZezeTable kNum{kNumFields, sizeof(Count)};

// Each kind's own members after the channel head: the encoding, decoding
// and audio channels' are read as the channel details read them
// (zeze_chn_parse.h).
using Encode = tagstTALVEXDevChnEncodeInfo;
using Audio = tagstTALVEXDevChnAudioInfo;
using Decode = tagstTALVEXDevChnDecodeInfo;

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

// Alarm points and doors share a record: a door keeps its number and status
// in the point's fields.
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

// The value of `table`'s one member, or `value` when the reply lacks it.
int32_t countOf(const cJSON *data, const ZezeTable &table, int32_t value) {
  Count count{value};
  zezeRead(data, table, count);
  return count.value;
}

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
  int32_t total = 0;
  return zezeReadPaged(
      name, spec, out,
      [&](int64_t offset, CZezeReply &reply) {
        const int rc = zezeRun(
            base, {name, ZezeVerb::Get, std::string(pszPath) + std::to_string(offset)}, reply);
        if (rc != kZezeOk) return rc;
        total = countOf(reply.data, kTotal, total);
        cJSON_DeleteItemFromObject(reply.data, "Total");
        zezeAddNumber(reply.data, "Total", total);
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
  const int32_t dwNum = countOf(reply.data, kNum, 0);
  if (dwNum == 0) {
    SDK_LOG_AS(4, name, "%s", noResultLine);
    return kZezeNoResult;
  }
  return zezeReadList(name, reply.data, {arrayName, kZezeJsonError, missingLine, 0, nullptr, "Num"},
                      out, chnFill<Record>(kind, nullptr, fill), kMaxChnRecords);
}

}  // namespace

int32_t CUnfiledZEZE::getEncodeChnList(const char *pszPath, CDevChnQryList *pList) {
  if (pszPath == nullptr || pList == nullptr) return kZezeInvalidParam;
  return readPaged(*this, __func__, kDevChnEncode, pszPath, "VideoDetailInfos",
                   "getEncodeChnListEx failed, VideoDetailInfos is null",
                   "getEncodeChnListEx failed, parseBaseChnInfo failed, retcode: %d",
                   pList->m_lstEncode, [](const cJSON *e, Encode &r) { readChnEncodeInfo(e, r); });
}

int32_t CUnfiledZEZE::getAudioChnList(const char *pszPath, CDevChnQryList *pList) {
  if (pszPath == nullptr || pList == nullptr) return kZezeInvalidParam;
  return readPaged(*this, __func__, kDevChnAudio, pszPath, "AudioDetailInfos",
                   "GetAudioChnListEx failed, AudioDetailInfos is null", nullptr, pList->m_lstAudio,
                   zezeTableFill<Audio>(chn_kind::kAudio));
}

int32_t CUnfiledZEZE::getDecodeChnList(const char *pszPath, CDevChnQryList *pList) {
  if (pszPath == nullptr || pList == nullptr) return kZezeInvalidParam;
  return readOnce(*this, __func__, kDevChnDecode, pszPath, "DetailInfos",
                  "getDecodeChnListEx failed, no result",
                  "getDecodeChnListEx failed, DetailInfos is null", pList->m_lstDecode,
                  zezeTableFill<Decode>(chn_kind::kDecode));
}

int32_t CUnfiledZEZE::getAlarmInChnList(const char *pszPath, CDevChnQryList *pList) {
  if (pszPath == nullptr || pList == nullptr) return kZezeInvalidParam;
  return readOnce(*this, __func__, kDevChnAlarmIn, pszPath, "BasicInfos",
                  "getAlarmInChnListEx failed, no result",
                  "getAlarmInChnListEx failed, BasicInfos is null", pList->m_lstAlarmIn,
                  zezeTableFill<AlarmIn>(kAlarmIn));
}

int32_t CUnfiledZEZE::getAlarmOutChnList(const char *pszPath, CDevChnQryList *pList) {
  if (pszPath == nullptr || pList == nullptr) return kZezeInvalidParam;
  return readOnce(*this, __func__, kDevChnAlarmOut, pszPath, "BasicInfos",
                  "getAlarmOutChnListEx failed, no result",
                  "getAlarmOutChnListEx failed, BasicInfos is null", pList->m_lstAlarmOut,
                  zezeTableFill<AlarmOut>(kAlarmOut));
}

int32_t CPACSZEZE::getAlarmPointChnList(const char *pszPath, CDevChnQryList *pList) {
  if (pszPath == nullptr || pList == nullptr) return kZezeInvalidParam;
  return readOnce(*this, __func__, kDevChnAlarmPoint, pszPath, "DetailInfos",
                  "getAlarmPointChnListEx failed, no result",
                  "getAlarmPointChnListEx failed, DetailInfos is null", pList->m_lstDa,
                  zezeTableFill<Da>(kAlarmPoint));
}

int32_t CPACSZEZE::getDoorChnList(const char *pszPath, CDevChnQryList *pList) {
  if (pszPath == nullptr || pList == nullptr) return kZezeInvalidParam;
  return readOnce(
      *this, __func__, kDevChnDoor, pszPath, "DetailInfos", "getDoorChnListEx failed, no result",
      "getDoorChnListEx failed, DetailInfos is null", pList->m_lstDa, zezeTableFill<Da>(kDoor));
}

std::span<const ZezeNamedTable> zezeTablesOfZezeChnList() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kTotal", &kTotal},           {"kNum", &kNum},
      {"kAlarmIn", &kAlarmIn},       {"kAlarmOut", &kAlarmOut},
      {"kAlarmPoint", &kAlarmPoint}, {"kDoor", &kDoor},
  };
  return kAll;
}

}  // namespace ns_RirIRE
