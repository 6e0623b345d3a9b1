// The platform's sequence resources: named lists of channels shown one after
// another at a fixed interval.
#include <algorithm>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_platform_res_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/unfiled_zeze_batch.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kSequencePath = "/ZEZE/V1.0/Manage/SequenceResource";

using Seq = tagstTALVEXDCSchemeResInfo;
constexpr ZezeField kSeqFields[] = {
    ZEZE_FIELD(Seq, dwID, "ID", Int32),
    ZEZE_FIELD(Seq, szName, "Name", Text),
    ZEZE_FIELD(Seq, szDesc, "Desc", Text),
    ZEZE_FIELD(Seq, bEnable, "Enable", Flag),
};
constexpr ZezeTable kSeqTable{kSeqFields, sizeof(Seq)};

using Chn = tagstTALVEXDCSchemeResChnInfo;
constexpr ZezeField kChnFields[] = {
    ZEZE_FIELD(Chn, dwIndex, "Index", Int32),
    ZEZE_FIELD(Chn, dwChannelID, "ChannelID", Int32),
    ZEZE_FIELD(Chn, dwStreamIndex, "StreamIndex", Int32),
    ZEZE_FIELD(Chn, dwPresetID, "PresetID", Int32),
};
constexpr ZezeTable kChnTable{kChnFields, sizeof(Chn)};

using Detail = tagstTALVEXDCSchemeResDetailInfo;
// The body; a count below 0 sends no channel.
constexpr ZezeField kDetailBodyFields[] = {
    ZEZE_FIELD(Detail, szName, "Name", Text),
    ZEZE_FIELD(Detail, szDesc, "Desc", Text),
    ZEZE_FIELD(Detail, dwIntervalTime, "IntervalTime", Int32),
    ZEZE_FIELD(Detail, bEnable, "Enable", Flag),
    ZEZE_LIST(Detail, astChannels, dwChannelNum, "Channel", nullptr, kChnTable),
};
constexpr ZezeTable kDetailBody{kDetailBodyFields, sizeof(Detail)};
// The reply; "Channel" is read apart (it must be there).
constexpr ZezeField kDetailFields[] = {
    ZEZE_FIELD(Detail, dwID, "ID", Int32),
    ZEZE_FIELD(Detail, dwIntervalTime, "IntervalTime", Int32),
    ZEZE_FIELD(Detail, bEnable, "Enable", Flag),
    ZEZE_FIELD(Detail, szName, "Name", Text),
    ZEZE_FIELD(Detail, szDesc, "Desc", Text),
};
constexpr ZezeTable kDetail{kDetailFields, sizeof(Detail)};

std::string sequenceBody(const Detail &r) {
  Detail sent = r;
  sent.dwChannelNum = std::clamp(r.dwChannelNum, 0, TALVEX_DC_SCHEME_CHANNEL_MAX);
  return zezePrint(zezeWrite(kDetailBody, sent));
}

}  // namespace

int32_t CUnfiledZEZE::addDCSchemeRes(tagstTALVEXDCSchemeResDetailInfo *pstResInfo,
                                     int32_t *pdwResID) {
  if (pstResInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, kSequencePath, sequenceBody(*pstResInfo), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  if (reply.created != nullptr && pdwResID != nullptr) {
    *pdwResID = static_cast<int32_t>(zezeCreatedID(reply));
  }
  return kZezeOk;
}

int32_t CUnfiledZEZE::modifyDCSchemeRes(tagstTALVEXDCSchemeResDetailInfo *pstResInfo) {
  if (pstResInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, formatText("%s/%d", kSequencePath, pstResInfo->dwID),
                  sequenceBody(*pstResInfo), kZezePathShort});
}

int32_t CUnfiledZEZE::deleteDCSchemeRes(tagstTALVEXBatchDeleteList *pstDeleteList) {
  return zezeRunBatch(*this,
                      {__func__, ZezeVerb::Delete, kSequencePath, "ID", nullptr, nullptr,
                       "DeleteDCSchemeRes, Result Data is NULL"},
                      pstDeleteList);
}

int32_t CUnfiledZEZE::enabledDCSchemeRes(bool bEnable, tagstTALVEXBatchDeleteList *pstDeleteList) {
  return zezeRunBatch(
      *this,
      {__func__, ZezeVerb::Put, "/ZEZE/V1.0/Manage/SequenceResource/ResourceEnable", "ResourceID",
       nullptr, [&](cJSON *body) { zezeAddBool(body, "Enable", bEnable); },
       "EnabledDCSchemeRes, Result Data is NULL"},
      pstDeleteList);
}

int32_t CUnfiledZEZE::getDCSchemeResList(std::list<tagstTALVEXDCSchemeResInfo> &lstResInfo) {
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, kSequencePath, {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  return zezeReadList(
      __func__, reply.data,
      {"Resource", kZezeJsonError, "GetDCSchemeResList, DC Scheme resource Data is NULL",
       kZezeNoResult, "GetDCSchemeResList, Get empty DC scheme resource list"},
      lstResInfo, zezeTableFill<Seq>(kSeqTable));
}

int32_t CUnfiledZEZE::getDCSchemeResDetailInfo(int32_t dwResID,
                                               tagstTALVEXDCSchemeResDetailInfo *pstResInfo) {
  if (pstResInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get, formatText("%s/%d", kSequencePath, dwResID), {}, kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  tagstTALVEXDCSchemeResDetailInfo &r = *pstResInfo;
  zezeRead(reply.data, kDetail, r);
  const cJSON *channels = zezeMember(reply.data, "Channel");
  if (channels == nullptr) {
    SDK_LOG(4, "GetDCSchemeResDetailInfo, DC Scheme resource Data is NULL");
    return kZezeJsonError;
  }
  r.dwChannelNum = static_cast<int32_t>(
      zezeReadArray(channels, kChnTable, r.astChannels, TALVEX_DC_SCHEME_CHANNEL_MAX));
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezeSequences() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kSeqTable", &kSeqTable},
      {"kChnTable", &kChnTable},
      {"kDetailBody", &kDetailBody},
      {"kDetail", &kDetail},
  };
  return kAll;
}

}  // namespace ns_RirIRE
