#include "sdk/zeze/zeze_chn_parse.h"

#include <iterator>

#include "sdk/base/log.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/engine/zeze_result.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

using Head = tagstTALVEXDevChnBaseInfo;

constexpr ZezeField kChnHeadFields[] = {
    ZEZE_FIELD(Head, dwChannelID, "ID", Int32),
    ZEZE_FIELD(Head, szName, "Name", Text),
    ZEZE_FIELD(Head, dwStatus, "Status", Int32),
    ZEZE_FIELD(Head, udwOfflineReason, "OfflineReason", UInt32),
};
constexpr ZezeTable kChnHeadTable{kChnHeadFields, sizeof(Head)};

constexpr ZezeField kChnVmsFields[] = {
    ZEZE_FIELD(Head, dwDevID, "DevID", Int32),
    ZEZE_FIELD(Head, dwOrgID, "OrgID", Int32),
    ZEZE_FIELD(Head, dwChlIndex, "ChlIndex", Int32),
    ZEZE_FIELD(Head, udwPermission, "Permission", UInt32),
};
constexpr ZezeTable kChnVmsTable{kChnVmsFields, sizeof(Head)};

// An encoding channel's own members. A stream list has no count of its own
// beside it: "StreamNum" is the device's, read as sent.
using Stream = tagstTALVEXDevChnStreamInfo;
constexpr ZezeField kStreamFields[] = {
    ZEZE_FIELD(Stream, udwStreamIndex, "StreamIndex", UInt32),
    ZEZE_FIELD(Stream, udwEncodeFormat, "EncodeFormat", UInt32),
};
constexpr ZezeTable kStream{kStreamFields, sizeof(Stream)};
using Encode = tagstTALVEXDevChnEncodeInfo;
constexpr ZezeField kEncodeFields[] = {
    ZEZE_FIELD(Encode, bPtzSupport, "PtzSupport", Flag),
    ZEZE_FIELD(Encode, dwStreamNum, "StreamNum", Int32),
    ZEZE_FIELD(Encode, dwAudioResID, "AudioResID", Int32),
};
constexpr ZezeTable kEncode{kEncodeFields, sizeof(Encode)};

}  // namespace

namespace chn_kind {

// Each list takes at most its 64 entries and tells how many it took; a
// missing list leaves its entries and count.
using Decode = tagstTALVEXDevChnDecodeInfo;
constexpr ZezeField kDecodeFields[] = {
    ZEZE_NUMBERS(Decode, audwScreenSet, dwScreenNum, "ScreenSet", nullptr),
    ZEZE_FIELD(Decode, dwResolutionDefault, "ResolutionDefault", Int32),
    ZEZE_NUMBERS(Decode, audwResolutionSet, dwResolutionNum, "ResulotionSet", nullptr),
};
constexpr ZezeTable kDecode{kDecodeFields, sizeof(Decode)};

using Audio = tagstTALVEXDevChnAudioInfo;
constexpr ZezeField kAudioFields[] = {
    ZEZE_FIELD(Audio, dwAssociatedResID, "AssociatedResID", Int32),
};
constexpr ZezeTable kAudio{kAudioFields, sizeof(Audio)};

}  // namespace chn_kind

int parseChnBaseInfo(const cJSON *pJsChannel, tagstTALVEXDevChnBaseInfo *pstHead) {
  if (pJsChannel == nullptr || pstHead == nullptr) {
    SDK_LOG(4, "parseChnBaseInfo failed, device channel info is null");
    return kZezeJsonError;
  }
  zezeRead(pJsChannel, kChnHeadTable, *pstHead);
  const cJSON *pJsVMSCommon = zezeMember(pJsChannel, "VMSCommon");
  if (pJsVMSCommon == nullptr) {
    SDK_LOG(4, "pJsVMSCommon is null");
    return 0;
  }
  zezeRead(pJsVMSCommon, kChnVmsTable, *pstHead);
  return 0;
}

void readChnEncodeInfo(const cJSON *pJsChannel, tagstTALVEXDevChnEncodeInfo &record) {
  zezeRead(pJsChannel, kEncode, record);
  zezeReadArray(zezeMember(pJsChannel, "StreamInfoList"), kStream, record.astStreamInfo,
                static_cast<uint32_t>(std::size(record.astStreamInfo)));
}

std::span<const ZezeNamedTable> zezeTablesOfZezeChnParse() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kChnHeadTable", &kChnHeadTable},
      {"kChnVmsTable", &kChnVmsTable},
      {"kStream", &kStream},
      {"kEncode", &kEncode},
      {"kDecode", &chn_kind::kDecode},
      {"kAudio", &chn_kind::kAudio},
  };
  return kAll;
}

}  // namespace ns_RirIRE
