// CSystemZEZE: the channels a recorder or platform takes in from other
// devices (add, modify, read, delete), its typed channel records and channel
// queries, and its time templates.
#include <cstring>
#include <memory>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_system_manage_records.h"
#include "sdk/zeze/zeze_chn_parse.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

// "PIN" and "RSAPublicKey" of a password (system_zeze_devices.cpp).
int32_t zezeSystemAddPin(cJSON *obj, const CLoginInfo &info, const char *password);

namespace {

std::string textOf(const char *field, size_t size) {
  return std::string(field, strnlen(field, size));
}
#define ZEZE_TEXT(f) textOf(f, sizeof(f)).c_str()

using ChnBasic = tagstTALVEXChnBasicInfo;
constexpr ZezeField kChnGBFields[] = {
    ZEZE_FIELD(tagstTALVEXChnGBInfo, szUniCode, "UniCode", Text),
    ZEZE_FIELD(tagstTALVEXChnGBInfo, udwTransport, "Transport", UInt32),
};
constexpr ZezeTable kChnGB{kChnGBFields, sizeof(tagstTALVEXChnGBInfo)};
constexpr ZezeField kChnBasicFields[] = {
    ZEZE_FIELD(ChnBasic, udwAddressType, "AddressType", UInt32),
    ZEZE_FIELD(ChnBasic, udwPort, "Port", UInt32),
    ZEZE_FIELD(ChnBasic, udwAccessProtocol, "AccessProtocol", UInt32),
    ZEZE_FIELD(ChnBasic, udwAddType, "AddType", UInt32),
    ZEZE_FIELD(ChnBasic, udwRemoteIndex, "RemoteIndex", UInt32),
    ZEZE_FIELD(ChnBasic, szAddress, "Address", Text),
    ZEZE_FIELD(ChnBasic, szDDNSAddress, "DDNSAddress", Text),
    ZEZE_FIELD(ChnBasic, szLoginName, "LoginName", Text),
    ZEZE_FIELD(ChnBasic, szPassword, "PIN", Text),
    ZEZE_OBJECT(ChnBasic, stGBInfo, "GBInfo", kChnGB),
    ZEZE_FIELD(ChnBasic, bLongHaulEnabled, "LongHaulEnabled", Flag),
    ZEZE_FIELD(ChnBasic, bIsPTZNeeded, "IsPTZNeeded", UInt32),
};
constexpr ZezeTable kChnBasic{kChnBasicFields, sizeof(ChnBasic)};

// The numbers an operation reads or sends beside its records.
struct Number {
  int32_t value;
};
struct UNumber {
  uint32_t value;
};
constexpr ZezeField kNumFields[] = {ZEZE_FIELD(Number, value, "Num", Int32)};
constexpr ZezeTable kNum{kNumFields, sizeof(Number)};
constexpr ZezeField kUNumFields[] = {ZEZE_FIELD(UNumber, value, "Num", UInt32)};
constexpr ZezeTable kUNum{kUNumFields, sizeof(UNumber)};
constexpr ZezeField kChlTypeFields[] = {ZEZE_FIELD(Number, value, "ChlType", Int32)};
constexpr ZezeTable kChlType{kChlTypeFields, sizeof(Number)};
constexpr ZezeField kIdFields[] = {ZEZE_FIELD(UNumber, value, "ID", UInt32)};
constexpr ZezeTable kId{kIdFields, sizeof(UNumber)};

constexpr ZezeField kChnIdCountFields[] = {
    ZEZE_FIELD(tagstTALVEXChnIDList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kChnIdCount{kChnIdCountFields, sizeof(tagstTALVEXChnIDList)};

// The channel details' own members, after the head parseChnBaseInfo reads.
constexpr ZezeField kXWEncodeFields[] = {
    ZEZE_FIELD(tagstTALVEXDevChnXWEncodeInfo, dwVideoInPortType, "VideoInPortType", Int32),
};
constexpr ZezeTable kXWEncode{kXWEncodeFields, sizeof(tagstTALVEXDevChnXWEncodeInfo)};
// The encoding, decoding and audio channels' own members are the channel
// lists' (zeze_chn_parse.h).

constexpr ZezeField kOperateResultFields[] = {
    ZEZE_FIELD(tagTALVEXBatchOperateResultInfo, udwID, "ID", UInt32),
    ZEZE_FIELD(tagTALVEXBatchOperateResultInfo, udwResultCode, "ResultCode", UInt32),
};
constexpr ZezeTable kOperateResult{kOperateResultFields, sizeof(tagTALVEXBatchOperateResultInfo)};

// The add and modify bodies around the PIN, which goes out by hand.
constexpr ZezeField kAddChnHeadFields[] = {
    ZEZE_FIELD(ChnBasic, udwAddType, "AddType", UInt32),
    ZEZE_FIELD(ChnBasic, udwAddressType, "AddressType", UInt32),
    ZEZE_FIELD(ChnBasic, szAddress, "Address", Text),
    ZEZE_FIELD(ChnBasic, szDDNSAddress, "DDNSAddress", Text),
    ZEZE_FIELD(ChnBasic, udwPort, "Port", UInt32),
    ZEZE_FIELD(ChnBasic, szLoginName, "LoginName", Text),
};
constexpr ZezeTable kAddChnHead{kAddChnHeadFields, sizeof(ChnBasic)};
constexpr ZezeField kChnAccessFields[] = {
    ZEZE_FIELD(ChnBasic, udwAccessProtocol, "AccessProtocol", UInt32),
};
constexpr ZezeTable kChnAccess{kChnAccessFields, sizeof(ChnBasic)};
constexpr ZezeField kAddChnTailFields[] = {
    ZEZE_OBJECT(ChnBasic, stGBInfo, "GBInfo", kChnGB),
    ZEZE_FIELD(ChnBasic, bIsPTZNeeded, "IsPTZNeeded", UInt32),
};
constexpr ZezeTable kAddChnTail{kAddChnTailFields, sizeof(ChnBasic)};
constexpr ZezeField kModifyChnHeadFields[] = {
    ZEZE_FIELD(ChnBasic, udwAddressType, "AddressType", UInt32),
    ZEZE_FIELD(ChnBasic, szAddress, "Address", Text),
    ZEZE_FIELD(ChnBasic, szDDNSAddress, "DDNSAddress", Text),
    ZEZE_FIELD(ChnBasic, udwPort, "Port", UInt32),
    ZEZE_FIELD(ChnBasic, szLoginName, "LoginName", Text),
};
constexpr ZezeTable kModifyChnHead{kModifyChnHeadFields, sizeof(ChnBasic)};
constexpr ZezeField kModifyChnTailFields[] = {
    ZEZE_FIELD(ChnBasic, udwAccessProtocol, "AccessProtocol", UInt32),
    ZEZE_FIELD(ChnBasic, udwAddType, "AddType", UInt32),
    ZEZE_FIELD(ChnBasic, udwRemoteIndex, "RemoteIndex", UInt32),
    ZEZE_FIELD(ChnBasic, bIsPTZNeeded, "IsPTZNeeded", UInt32),
    ZEZE_OBJECT(ChnBasic, stGBInfo, "GBInfo", kChnGB),
    // true or false, from the lowest bit alone.
    ZEZE_LOW_BIT(ZEZE_FIELD(ChnBasic, bLongHaulEnabled, "LongHaulEnabled", Bool)),
};
constexpr ZezeTable kModifyChnTail{kModifyChnTailFields, sizeof(ChnBasic)};

}  // namespace

// ---- channels taken in from other devices ----

int32_t CSystemZEZE::addChannelEx(ChnBasic *pstChnInfo, tagstTALVEXChnIDList *pstChnIDList) {
  if (pstChnInfo == nullptr || pstChnIDList == nullptr) return kZezeInvalidParam;
  const ChnBasic &c = *pstChnInfo;
  if (c.uwRemoteIndexNum > TALVEX_MAX_REMOTE_INDEX) {
    SDK_LOG(4, "addChannel, uwRemoteIndexNum %u above %d", c.uwRemoteIndexNum,
            TALVEX_MAX_REMOTE_INDEX);
    return kZezeInvalidParam;
  }
  const CLoginInfo info = getLoginInfo();
  cJSON *obj = zezeWrite(kAddChnHead, c);
  if (zezeSystemAddPin(obj, info, ZEZE_TEXT(c.szPassword)) != 0) {
    cJSON_Delete(obj);
    return 200;
  }
  zezeWriteFields(obj, kChnAccess, &c);
  const UNumber indexes{c.uwRemoteIndexNum};
  zezeWriteFields(obj, kUNum, &indexes);
  zezeAttach(obj, "RemoteIndexList", zezeWriteNumbers(c.audwRemoteIndexList, indexes.value));
  zezeWriteFields(obj, kAddChnTail, &c);
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {"addChannel", ZezeVerb::Post, "/ZEZE/V1.0/Channels/System/BasicInfos", zezePrint(obj)},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kChnIdCount, *pstChnIDList);
  // No more IDs than the list holds, whatever "Num" says.
  zezeReadNumbers(zezeMember(reply.data, "ChannelList"), pstChnIDList->audwChannelIDList,
                  std::min<uint32_t>(pstChnIDList->udwNum, TALVEX_MAX_CHN_ID_LIST));
  return 0;
}

int32_t CSystemZEZE::addChannel(ChnBasic *pstChnInfo, tagstTALVEXChnIDList *pstChnIDList) {
  if (pstChnInfo == nullptr || pstChnIDList == nullptr) return kZezeInvalidParam;
  return runWithSystemKey([&] { return addChannelEx(pstChnInfo, pstChnIDList); }, __func__);
}

int32_t CSystemZEZE::modifyChannelEx(uint32_t udwChannelID, ChnBasic *pstChnInfo) {
  if (pstChnInfo == nullptr) return kZezeInvalidParam;
  const ChnBasic &c = *pstChnInfo;
  const CLoginInfo info = getLoginInfo();
  cJSON *obj = zezeWrite(kModifyChnHead, c);
  if (zezeSystemAddPin(obj, info, ZEZE_TEXT(c.szPassword)) != 0) {
    cJSON_Delete(obj);
    return 200;
  }
  zezeWriteFields(obj, kModifyChnTail, &c);
  return zezeRun(
      *this, {"modifyChannel", ZezeVerb::Put,
              formatText("/ZEZE/V1.0/Channels/%u/System/BasicInfo", udwChannelID), zezePrint(obj)});
}

int32_t CSystemZEZE::modifyChannel(uint32_t udwChannelID, ChnBasic *pstChnInfo) {
  if (pstChnInfo == nullptr) return kZezeInvalidParam;
  return runWithSystemKey([&] { return modifyChannelEx(udwChannelID, pstChnInfo); }, __func__);
}

int32_t CSystemZEZE::getChannel(uint32_t udwChannelID, ChnBasic *pstChnInfo) {
  if (pstChnInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Get,
                          formatText("/ZEZE/V1.0/Channels/%u/System/BasicInfo", udwChannelID)},
                         reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kChnBasic, *pstChnInfo);
  return 0;
}

int32_t CSystemZEZE::deleteChannel(tagstTALVEXChnIDList *pstChnIDList) {
  if (pstChnIDList == nullptr) return kZezeInvalidParam;
  if (pstChnIDList->udwNum > TALVEX_MAX_CHN_ID_LIST) {
    SDK_LOG(4, "deleteChannel, udwNum %u above %d", pstChnIDList->udwNum, TALVEX_MAX_CHN_ID_LIST);
    return kZezeInvalidParam;
  }
  cJSON *obj = zezeWrite(kChnIdCount, *pstChnIDList);
  zezeAttach(obj, "ChannelList",
             zezeWriteNumbers(pstChnIDList->audwChannelIDList, pstChnIDList->udwNum));
  return zezeRun(
      *this, {__func__, ZezeVerb::Delete, "/ZEZE/V1.0/Channels/System/BasicInfos", zezePrint(obj)});
}

// ---- typed channel records ----

int32_t CSystemZEZE::getXWEncodeChnList(const char *pszPath, CDevChnQryList *pList) {
  if (pszPath == nullptr || pList == nullptr) {
    SDK_LOG(4, "getXWEncodeChnListEx, Invalid param, url is null");
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, pszPath}, reply);
  if (rc != kZezeOk) return rc;
  Number declared{};
  zezeRead(reply.data, kNum, declared);
  const int32_t num = declared.value;
  if (num <= 0) {
    SDK_LOG(4, "getXWEncodeChnListEx failed, Num is 0");
    return kZezeNoResult;
  }
  const cJSON *arr = zezeMember(reply.data, "DetailInfos");
  if (!cJSON_IsArray(arr)) {
    SDK_LOG(4, "getXWEncodeChnListEx failed, DetailInfos is null");
    return kZezeJsonError;
  }
  int32_t i = 0;
  for (const cJSON *e = arr->child; e != nullptr && i < num; e = e->next, ++i) {
    if (pList->m_lstXWEncode.size() >= kZezeListCap) break;
    tagstTALVEXDevChnXWEncodeInfo rec{};
    rec.dwChnType = kDevChnXWEncode;
    parseChnBaseInfo(e, &rec);
    zezeRead(e, kXWEncode, rec);
    pList->m_lstXWEncode.push_back(rec);
  }
  return 0;
}

namespace {

// One channel detail: the head by parseChnBaseInfo, then the kind's members.
template <class Rec, class Read>
int32_t readChannelDetail(CSystemZEZE &sys, const char *name, const char *format, int32_t channel,
                          Rec *rec, Read read) {
  if (rec == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(sys, {name, ZezeVerb::Get, formatText(format, channel), "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  parseChnBaseInfo(reply.data, rec);
  read(reply.data, *rec);
  return 0;
}

}  // namespace

int32_t CSystemZEZE::getXWEncodeChnDetail(int32_t dwChannel,
                                          tagstTALVEXDevChnXWEncodeInfo *pstInfo) {
  return readChannelDetail(
      *this, __func__, "/ZEZE/V1.0/Channels/%d/System/Displayer/LocalVideoInChannelDetailInfo",
      dwChannel, pstInfo,
      [](const cJSON *d, tagstTALVEXDevChnXWEncodeInfo &r) { zezeRead(d, kXWEncode, r); });
}

int32_t CSystemZEZE::getEncodeChnDetail(int32_t dwChannel, tagstTALVEXDevChnEncodeInfo *pstInfo) {
  return readChannelDetail(*this, __func__, "/ZEZE/V1.0/Channels/%d/System/VideoDetailInfos",
                           dwChannel, pstInfo, [](const cJSON *d, tagstTALVEXDevChnEncodeInfo &r) {
                             r.dwChnType = kDevChnEncode;
                             readChnEncodeInfo(d, r);
                           });
}

int32_t CSystemZEZE::getDecodeChnDetail(int32_t dwChannel, tagstTALVEXDevChnDecodeInfo *pstInfo) {
  return readChannelDetail(*this, __func__, "/ZEZE/V1.0/Channels/%d/System/DecodeDetailInfos",
                           dwChannel, pstInfo, [](const cJSON *d, tagstTALVEXDevChnDecodeInfo &r) {
                             r.dwChnType = kDevChnDecode;
                             zezeRead(d, chn_kind::kDecode, r);
                           });
}

int32_t CSystemZEZE::getAudioChnDetail(int32_t dwChannel, tagstTALVEXDevChnAudioInfo *pstInfo) {
  return readChannelDetail(*this, __func__, "/ZEZE/V1.0/Channels/%d/System/AudioDetailInfos",
                           dwChannel, pstInfo, [](const cJSON *d, tagstTALVEXDevChnAudioInfo &r) {
                             r.dwChnType = kDevChnAudio;
                             zezeRead(d, chn_kind::kAudio, r);
                           });
}

int32_t CSystemZEZE::getRelatedChannelList(int32_t dwChannel, std::list<int32_t> &lstChannelID) {
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get,
       formatText("/ZEZE/V1.0/Channels/%d/System/RelatedChannel", dwChannel), "", kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  Number declared{};
  zezeRead(reply.data, kNum, declared);
  const int32_t num = declared.value;
  if (num <= 0) {
    SDK_LOG(4, "getRelatedChannelList faild, no result");
    return kZezeNoResult;
  }
  const cJSON *ids = zezeMember(reply.data, "IDs");
  if (!cJSON_IsArray(ids)) {
    SDK_LOG(4, "RelatedChannel List is NULL");
    return kZezeNothingFound;
  }
  std::vector<uint32_t> read(std::min<uint32_t>(static_cast<uint32_t>(num), arrayLength(ids)));
  read.resize(zezeReadNumbers(ids, read.data(), static_cast<uint32_t>(read.size())));
  for (uint32_t id : read) lstChannelID.push_back(static_cast<int32_t>(id));
  return 0;
}

int32_t CSystemZEZE::getChnType(int32_t dwChannel, int32_t *pdwType) {
  if (pdwType == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Get,
                          formatText("/ZEZE/V1.0/Channels/%d/System/GeneralChannelInfo", dwChannel),
                          "", kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  Number type{*pdwType};
  zezeRead(reply.data, kChlType, type);
  *pdwType = type.value;
  return 0;
}

// ---- time templates ----

namespace {

using Tpl = tagTALVEXTimeTemplateInfo;
using Section = tagTALVEXTimeTemplateSection;
using Day = tagTALVEXTimeTemplateDayPlan;
using ExDay = tagTALVEXTimeTemplateExceptionDay;

constexpr uint32_t kMaxDays = 8, kMaxDaySections = 8, kMaxExDays = 32, kMaxExSections = 16;

constexpr ZezeField kTplBaseFields[] = {
    ZEZE_FIELD(tagTALVEXTimeTemplateBaseInfo, udwID, "ID", UInt32),
    ZEZE_FIELD(tagTALVEXTimeTemplateBaseInfo, udwLastChange, "LastChange", UInt32),
    ZEZE_FIELD(tagTALVEXTimeTemplateBaseInfo, szName, "Name", Text),
};
constexpr ZezeTable kTplBase{kTplBaseFields, sizeof(tagTALVEXTimeTemplateBaseInfo)};
constexpr ZezeField kTplHeadFields[] = {
    ZEZE_FIELD(Tpl, udwID, "ID", UInt32),
    ZEZE_FIELD(Tpl, udwLastChange, "LastChange", UInt32),
    ZEZE_FIELD(Tpl, udwType, "Type", UInt32),
    ZEZE_FIELD(Tpl, szName, "Name", Text),
    ZEZE_FIELD(Tpl, bIsBuiltin, "IsBuiltin", Flag),
    ZEZE_FIELD(Tpl, szDesc, "Desc", Text),
};
constexpr ZezeTable kTplHead{kTplHeadFields, sizeof(Tpl)};
constexpr ZezeField kSectionFields[] = {
    ZEZE_FIELD(Section, szBeginTime, "Begin", Text),
    ZEZE_FIELD(Section, szEndTime, "End", Text),
    ZEZE_FIELD(Section, udwArmingType, "ArmingType", UInt32),
};
constexpr ZezeTable kSection{kSectionFields, sizeof(Section)};
constexpr ZezeField kDayFields[] = {
    ZEZE_FIELD(Day, udwID, "ID", UInt32),
    ZEZE_FIELD(Day, udwNum, "Num", UInt32),
};
constexpr ZezeTable kDay{kDayFields, sizeof(Day)};
constexpr ZezeField kExDayFields[] = {
    ZEZE_FIELD(ExDay, udwID, "ID", UInt32),
    ZEZE_FIELD(ExDay, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(ExDay, szDate, "Date", Text),
    ZEZE_FIELD(ExDay, udwNum, "Num", UInt32),
};
constexpr ZezeTable kExDay{kExDayFields, sizeof(ExDay)};

// The template as it is sent: the week plan's count as the record holds it,
// the exception's and its days' cut to their arrays; the switches as their
// lowest bit.
using WeekPlan = tagTALVEXTimeTemplateWeekPlan;
using Exception = tagTALVEXTimeTemplateException;
constexpr ZezeField kDayBodyFields[] = {
    ZEZE_FIELD(Day, udwID, "ID", UInt32),
    ZEZE_FIELD(Day, udwNum, "Num", UInt32),
    ZEZE_LIST(Day, astTimeSection, udwNum, "TimeSectionList", nullptr, kSection),
};
constexpr ZezeTable kDayBody{kDayBodyFields, sizeof(Day)};
constexpr ZezeField kWeekPlanBodyFields[] = {
    ZEZE_FIELD(WeekPlan, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(WeekPlan, udwNum, "Num", UInt32),
    ZEZE_LIST(WeekPlan, astDayPlan, udwNum, "DayList", nullptr, kDayBody),
};
constexpr ZezeTable kWeekPlanBody{kWeekPlanBodyFields, sizeof(WeekPlan)};
constexpr ZezeField kExDayBodyFields[] = {
    ZEZE_FIELD(ExDay, udwID, "ID", UInt32),
    ZEZE_FIELD(ExDay, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(ExDay, szDate, "Date", Text),
    ZEZE_LIST(ExDay, astTimeSection, udwNum, "TimeSectionList", "Num", kSection),
};
constexpr ZezeTable kExDayBody{kExDayBodyFields, sizeof(ExDay)};
constexpr ZezeField kExceptionBodyFields[] = {
    ZEZE_FIELD(Exception, bEnabled, "Enabled", Flag),
    ZEZE_LIST(Exception, astExceptionDay, udwNum, "ExceptionDayList", "Num", kExDayBody),
};
constexpr ZezeTable kExceptionBody{kExceptionBodyFields, sizeof(Exception)};
constexpr ZezeField kTemplateBodyFields[] = {
    ZEZE_FIELD(Tpl, udwID, "ID", UInt32),
    ZEZE_FIELD(Tpl, szName, "Name", Text),
    ZEZE_FIELD(Tpl, udwLastChange, "LastChange", UInt32),
    ZEZE_FIELD(Tpl, bIsBuiltin, "IsBuiltin", Flag),
    ZEZE_FIELD(Tpl, udwType, "Type", UInt32),
    ZEZE_FIELD(Tpl, szDesc, "Desc", Text),
    ZEZE_OBJECT(Tpl, stWeekPlan, "WeekPlan", kWeekPlanBody),
    ZEZE_OBJECT(Tpl, stException, "Exception", kExceptionBody),
};
constexpr ZezeTable kTemplateBody{kTemplateBodyFields, sizeof(Tpl)};

// The week plan's and the exception's own members, read apart from their lists.
constexpr ZezeField kWeekEnabledFields[] = {ZEZE_FIELD(WeekPlan, bEnabled, "Enabled", Flag)};
constexpr ZezeTable kWeekEnabled{kWeekEnabledFields, sizeof(WeekPlan)};
constexpr ZezeField kWeekNumFields[] = {ZEZE_FIELD(WeekPlan, udwNum, "Num", UInt32)};
constexpr ZezeTable kWeekNum{kWeekNumFields, sizeof(WeekPlan)};
constexpr ZezeField kExceptionHeadFields[] = {
    ZEZE_FIELD(Exception, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(Exception, udwNum, "Num", UInt32),
};
constexpr ZezeTable kExceptionHead{kExceptionHeadFields, sizeof(Exception)};

std::string templateBody(const Tpl &t) {
  auto sent = std::make_unique<Tpl>(t);
  sent->bIsBuiltin &= 1;
  sent->stWeekPlan.bEnabled &= 1;
  sent->stException.bEnabled &= 1;
  for (ExDay &day : sent->stException.astExceptionDay) day.bEnabled &= 1;
  return zezePrint(zezeWrite(kTemplateBody, *sent));
}

}  // namespace

int32_t CSystemZEZE::getTimeTemplateListV2(uint32_t udwType,
                                           std::list<tagTALVEXTimeTemplateBaseInfo> &lstTemplate) {
  const std::string path = udwType == 0xFFFF
                               ? std::string("/ZEZE/V1.0/System/TimeTemplates/BasicInfo")
                               : formatText("/ZEZE/V1.0/System/TimeTemplates/BasicInfo?Type=%d",
                                            static_cast<int32_t>(udwType));
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  Number num{};
  zezeRead(reply.data, kNum, num);
  if (num.value <= 0) {
    SDK_LOG(4, "Time template Num:0");
    return kZezeNothingFound;
  }
  return zezeReadList(__func__, reply.data,
                      {"List", kZezeJsonError, "TimeTemplateList is NULL", 11, nullptr, "Num"},
                      lstTemplate, zezeTableFill<tagTALVEXTimeTemplateBaseInfo>(kTplBase));
}

int32_t CSystemZEZE::addTimeTemplate(Tpl *pstInfo, uint32_t *pudwID) {
  if (pstInfo == nullptr || pudwID == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Post, formatText("/ZEZE/V1.0/System/TimeTemplates/%u", pstInfo->udwID),
       templateBody(*pstInfo)},
      reply);
  if (rc != kZezeOk) return rc;
  UNumber id{*pudwID};
  zezeRead(reply.data, kId, id);
  *pudwID = id.value;
  return 0;
}

int32_t CSystemZEZE::modifyTimeTemplate(Tpl *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("/ZEZE/V1.0/System/TimeTemplates/%u", pstInfo->udwID),
                         templateBody(*pstInfo)});
}

int32_t CSystemZEZE::getTimeTemplate(Tpl *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  Tpl &t = *pstInfo;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, formatText("/ZEZE/V1.0/System/TimeTemplates/%u", t.udwID)},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kTplHead, t);
  const cJSON *week = zezeMember(reply.data, "WeekPlan");
  if (week != nullptr) {
    zezeRead(week, kWeekEnabled, t.stWeekPlan);
    if (zezeMember(week, "Num") == nullptr) return 113;
    zezeRead(week, kWeekNum, t.stWeekPlan);
    const cJSON *days = zezeMember(week, "DayList");
    if (!cJSON_IsArray(days)) {
      SDK_LOG(4, "Days Info  is NULL");
      return kZezeJsonError;
    }
    uint32_t d = 0;
    for (const cJSON *e = days->child; e != nullptr && d < kMaxDays; e = e->next, ++d) {
      Day &day = t.stWeekPlan.astDayPlan[d];
      zezeRead(e, kDay, day);
      const cJSON *secs = zezeMember(e, "TimeSectionList");
      if (!cJSON_IsArray(secs)) {
        SDK_LOG(4, "TimeSection Info  is NULL");
        continue;
      }
      zezeReadArray(secs, kSection, day.astTimeSection, kMaxDaySections);
    }
  }
  const cJSON *ex = zezeMember(reply.data, "Exception");
  if (ex == nullptr) return 0;
  zezeRead(ex, kExceptionHead, t.stException);
  const cJSON *exDays = zezeMember(ex, "ExceptionDayList");
  if (!cJSON_IsArray(exDays)) {
    SDK_LOG(4, "ExceptionDays is NULL");
    return kZezeFailed;
  }
  const uint32_t count = std::min({t.stException.udwNum, arrayLength(exDays), kMaxExDays});
  uint32_t d = 0;
  for (const cJSON *e = exDays->child; e != nullptr && d < count; e = e->next, ++d) {
    ExDay &day = t.stException.astExceptionDay[d];
    zezeRead(e, kExDay, day);
    const cJSON *secs = zezeMember(e, "TimeSectionList");
    if (!cJSON_IsArray(secs)) continue;
    zezeReadArray(secs, kSection, day.astTimeSection, std::min(day.udwNum, kMaxExSections));
  }
  return 0;
}

int32_t CSystemZEZE::batchDeleteTimeTemplate(tagTALVEXTimeTemplateIDList *pstIDList,
                                             tagTALVEXBatchOperateResultList *pstResultList) {
  if (pstIDList == nullptr || pstResultList == nullptr) return kZezeInvalidParam;
  const bool listed = pstIDList->udwNum != 0 && pstIDList->pudwIDList != nullptr;
  cJSON *obj = zezeWrite(kUNum, UNumber{listed ? pstIDList->udwNum : 0});
  if (listed) zezeAttach(obj, "IDList", zezeWriteNumbers(pstIDList->pudwIDList, pstIDList->udwNum));
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Delete, "/ZEZE/V1.0/System/TimeTemplates", zezePrint(obj)},
      reply);
  if (rc != kZezeOk) return rc;
  UNumber declared{};
  zezeRead(reply.data, kUNum, declared);
  const uint32_t num = declared.value;
  if (num == 0) {
    pstResultList->udwNum = 0;
    return 0;
  }
  const cJSON *result = zezeMember(reply.data, "Result");
  if (!cJSON_IsArray(result)) {
    SDK_LOG(4, "Result is NULL");
    pstResultList->udwNum = 0;
    return 0;
  }
  // Never more entries than IDs were sent, nor than the caller's list has.
  const uint32_t sent = listed ? pstIDList->udwNum : 0;
  pstResultList->udwNum =
      zezeReadArray(result, kOperateResult, pstResultList->pstResult, std::min(num, sent));
  return 0;
}

std::span<const ZezeNamedTable> zezeTablesOfSystemZezeChannels() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kChnGB", &kChnGB},
      {"kChnBasic", &kChnBasic},
      {"kTplBase", &kTplBase},
      {"kTplHead", &kTplHead},
      {"kSection", &kSection},
      {"kDay", &kDay},
      {"kExDay", &kExDay},
      {"kNum", &kNum},
      {"kUNum", &kUNum},
      {"kChlType", &kChlType},
      {"kId", &kId},
      {"kChnIdCount", &kChnIdCount},
      {"kXWEncode", &kXWEncode},
      {"kOperateResult", &kOperateResult},
      {"kAddChnHead", &kAddChnHead},
      {"kChnAccess", &kChnAccess},
      {"kAddChnTail", &kAddChnTail},
      {"kModifyChnHead", &kModifyChnHead},
      {"kModifyChnTail", &kModifyChnTail},
      {"kDayBody", &kDayBody},
      {"kWeekPlanBody", &kWeekPlanBody},
      {"kExDayBody", &kExDayBody},
      {"kExceptionBody", &kExceptionBody},
      {"kTemplateBody", &kTemplateBody},
      {"kWeekEnabled", &kWeekEnabled},
      {"kWeekNum", &kWeekNum},
      {"kExceptionHead", &kExceptionHead},
  };
  return kAll;
}

}  // namespace ns_RirIRE
