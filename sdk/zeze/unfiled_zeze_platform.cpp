// CUnfiledZEZE: a video-management platform's view of its devices and
// channels (device discovery, video channel pages, renaming, device
// capabilities, a user's channel permissions), the face feature galleries of
// a channel and the capability text of a server.
#include <algorithm>
#include <cstring>
#include <new>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_platform_queries.h"
#include "sdk/records/talvex_platform_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/unfiled_zeze_platform.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

// No capability text of a server is larger.
constexpr uint32_t kMaxCapabilityText = 1u << 20;

using Found = tagTALVEXDiscoverDeviceInfo;
constexpr ZezeField kFoundFields[] = {
    ZEZE_FIELD(Found, udwType, "Type", UInt32),
    ZEZE_FIELD(Found, udwSubType, "SubType", UInt32),
    ZEZE_FIELD(Found, udwPort, "Port", UInt32),
    ZEZE_FIELD(Found, bIsAdded, "IsAdded", Flag),
    ZEZE_FIELD(Found, szIP, "IP", Text),
    ZEZE_FIELD(Found, szDeviceModel, "DeviceModel", Text),
    ZEZE_FIELD(Found, szSerialNumber, "SerialNumber", Text),
    ZEZE_FIELD(Found, szFirmwareVersion, "FirmwareVersion", Text),
    ZEZE_FIELD(Found, szMac, "Mac", Text),
    ZEZE_FIELD(Found, szManufacturer, "Manufacturer", Text),
    ZEZE_FIELD(Found, szUniCode, "UniCode", Text),
    ZEZE_FIELD(Found, udwProtocolType, "ProtocolType", UInt32),
};
constexpr ZezeTable kFound{kFoundFields, sizeof(Found)};

using VChn = tagstTALVEXDevVideoChnInfo;
constexpr ZezeField kVChnFields[] = {
    ZEZE_FIELD(VChn, udwChannelID, "ID", UInt32),
    ZEZE_FIELD(VChn, szName, "Name", Text),
    ZEZE_FIELD(VChn, udwStatus, "Status", UInt32),
    ZEZE_FIELD(VChn, udwOfflineReason, "OfflineReason", UInt32),
    ZEZE_FIELD(VChn, szGBID, "GBID", Text),
    ZEZE_FIELD(VChn, bPtzSupport, "PtzSupport", Flag),
    ZEZE_FIELD(VChn, udwStreamNum, "StreamNum", UInt32),
    ZEZE_FIELD(VChn, udwAudioResID, "AudioResID", UInt32),
};
constexpr ZezeTable kVChn{kVChnFields, sizeof(VChn)};
constexpr ZezeField kVMSCommonFields[] = {
    ZEZE_FIELD(VChn, udwOrgID, "OrgID", UInt32),
    ZEZE_FIELD(VChn, udwDevID, "DevID", UInt32),
    ZEZE_FIELD(VChn, szDevName, "DevName", Text),
    ZEZE_FIELD(VChn, udwChlIndex, "ChlIndex", UInt32),
    ZEZE_FIELD(VChn, udwPermission, "Permission", UInt32),
};
constexpr ZezeTable kVMSCommon{kVMSCommonFields, sizeof(VChn)};

using DevCap = tagTALVEXDevCapabilityInfo;
constexpr ZezeField kDevCapFlagFields[] = {
    ZEZE_FIELD(DevCap, bIsFaceRecognitionSupported, "IsFaceRecognitionSupported", Flag),
    ZEZE_FIELD(DevCap, bIsFaceDetectionSupported, "IsFaceDetectionSupported", Flag),
    ZEZE_FIELD(DevCap, bIsVehicleRecognitionSupported, "IsVehicleRecognitionSupported", Flag),
};
constexpr ZezeTable kDevCapFlags{kDevCapFlagFields, sizeof(DevCap)};

constexpr ZezeField kPermissionFields[] = {
    ZEZE_FIELD(tagTALVEXChnPermissionInfo, dwID, "ID", Int32),
    ZEZE_FIELD(tagTALVEXChnPermissionInfo, dwPermission, "Permission", Int32),
};
constexpr ZezeTable kPermission{kPermissionFields, sizeof(tagTALVEXChnPermissionInfo)};

using Galley = tagTALVEXFaceGalleyInfo;
constexpr ZezeField kGalleyFields[] = {
    ZEZE_FIELD(Galley, szGalleyID, "GalleyID", Text),
    ZEZE_FIELD(Galley, udwGalleyType, "GalleyType", UInt32),
    ZEZE_FIELD(Galley, udwFeatureFileDataLength, "FeatureFileDataLength", UInt32),
    ZEZE_FIELD(Galley, szFeatureVersion, "FeatureVersion", Text),
    ZEZE_FIELD(Galley, szFeatureFileDataMD5, "FeatureFileDataMD5", Text),
};
constexpr ZezeTable kGalley{kGalleyFields, sizeof(Galley)};

constexpr ZezeField kDiscoverFields[] = {
    ZEZE_FIELD(tagTALVEXDiscoverDeviceCond, szBeginIP, "BeginIP", Text),
    ZEZE_FIELD(tagTALVEXDiscoverDeviceCond, szEndIP, "EndIP", Text),
    ZEZE_FIELD(tagTALVEXDiscoverDeviceCond, udwServiceID, "ServiceID", UInt32),
    ZEZE_FIELD(tagTALVEXDiscoverDeviceCond, udwAccessMode, "AccessMode", UInt32),
};
constexpr ZezeTable kDiscover{kDiscoverFields, sizeof(tagTALVEXDiscoverDeviceCond)};

constexpr ZezeField kChnModifyFields[] = {
    ZEZE_FIELD(tagTALVEXChnModifyInfo, szName, "Name", Text),
    ZEZE_FIELD(tagTALVEXChnModifyInfo, udwChannelID, "ID", UInt32),
};
constexpr ZezeTable kChnModify{kChnModifyFields, sizeof(tagTALVEXChnModifyInfo)};

constexpr ZezeField kDevCapIdFields[] = {ZEZE_FIELD(DevCap, udwDevID, "ID", UInt32)};
constexpr ZezeTable kDevCapId{kDevCapIdFields, sizeof(DevCap)};

// The scalars beside the lists and pages: what each operation reads, with
// the getter of its kind.
struct Count {
  uint32_t num;
};
constexpr ZezeField kNumFields[] = {ZEZE_FIELD(Count, num, "Num", UInt32)};
constexpr ZezeTable kNum{kNumFields, sizeof(Count)};
constexpr ZezeField kTotalFields[] = {ZEZE_FIELD(Count, num, "Total", UInt32)};
constexpr ZezeTable kTotal{kTotalFields, sizeof(Count)};
constexpr ZezeField kGalleyNumFields[] = {ZEZE_FIELD(Count, num, "GalleyNum", UInt32)};
constexpr ZezeTable kGalleyNum{kGalleyNumFields, sizeof(Count)};
constexpr ZezeField kSizeFields[] = {ZEZE_FIELD(Count, num, "Size", UInt32)};
constexpr ZezeTable kSize{kSizeFields, sizeof(Count)};
struct SignedCount {
  int32_t num;
};
constexpr ZezeField kSignedNumFields[] = {ZEZE_FIELD(SignedCount, num, "Num", Int32)};
constexpr ZezeTable kSignedNum{kSignedNumFields, sizeof(SignedCount)};

// "Num" bounds a list whose array must be there: 204 without it, 11 when
// nothing is left.
int readCountedList(const char *name, const cJSON *data, const char *array, const char *missingLine,
                    const char *emptyLine, auto &out, auto fill) {
  Count num{};
  zezeRead(data, kNum, num);
  const cJSON *arr = zezeMember(data, array);
  if (!cJSON_IsArray(arr)) {
    SDK_LOG_AS(4, name, "%s", missingLine);
    return kZezeJsonError;
  }
  if (std::min<uint32_t>(num.num, arrayLength(arr)) == 0) {
    SDK_LOG_AS(4, name, "%s", emptyLine);
    return kZezeNothingFound;
  }
  return zezeReadList(name, data,
                      {array, kZezeJsonError, missingLine, kZezeNothingFound, emptyLine, "Num"},
                      out, fill);
}

}  // namespace

void releaseSystemCapList(std::list<tagTALVEXSystemCapabilityInfo> &lstCapInfo) {
  for (tagTALVEXSystemCapabilityInfo &c : lstCapInfo) {
    delete[] c.pszCapability;
    c.pszCapability = nullptr;
  }
  lstCapInfo.clear();
}

// ---- devices and channels of a platform ----

int32_t CUnfiledZEZE::discoverDevice(tagTALVEXDiscoverDeviceCond *pstDiscoverCond) {
  if (pstDiscoverCond == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/System/DiscoverDevice",
                         zezePrint(zezeWrite(kDiscover, *pstDiscoverCond))});
}

int32_t CUnfiledZEZE::findDiscoverDeviceInfoList(
    tagTALVEXDiscoverDeviceFindCond *pstFindCond,
    std::list<tagTALVEXDiscoverDeviceInfo> &lstDeviceInfo) {
  if (pstFindCond == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Get,
                          formatText("/ZEZE/V1.0/System/DiscoverDevice?Type=%u&ServiceID=%u",
                                     pstFindCond->udwType, pstFindCond->udwServiceID)},
                         reply);
  if (rc != kZezeOk) return rc;
  return readCountedList(__func__, reply.data, "DeviceInfos", "DeviceInfos is NULL",
                         "Get Device Info List, no  result", lstDeviceInfo,
                         zezeTableFill<Found>(kFound));
}

int32_t CUnfiledZEZE::findVideoChnList(tagstTALVEXVideoChnFindCond *pstFindCond,
                                       std::list<tagstTALVEXDevVideoChnInfo> &lstVideoChnInfo) {
  if (pstFindCond == nullptr) return kZezeInvalidParam;
  const tagstTALVEXVideoChnFindCond &c = *pstFindCond;
  std::string path;
  switch (c.udwFindType) {
    case 0:
      path = formatText("/ZEZE/V1.0/Channels/System/VideoDetailInfos?Limit=%u&Offset=%u",
                        c.udwLimit, c.udwOffset);
      break;
    case 1:
      path = formatText(
          "/ZEZE/V1.0/Channels/System/VideoDetailInfos?DevID=%u&OrgID=%u&Limit=%u&Offset=%u",
          c.udwDevID, c.udwOrgID, c.udwLimit, c.udwOffset);
      break;
    case 2:
      path = formatText("/ZEZE/V1.0/Channels/System/VideoDetailInfos?DevID=%u&Limit=%u&Offset=%u",
                        c.udwDevID, c.udwLimit, c.udwOffset);
      break;
    case 3:
      path = formatText("/ZEZE/V1.0/Channels/System/VideoDetailInfos?OrgID=%u&Limit=%u&Offset=%u",
                        c.udwOrgID, c.udwLimit, c.udwOffset);
      break;
    default:
      SDK_LOG(4, "Http find Video Channel List fail,FindType invalid :%u", c.udwFindType);
      return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  return readCountedList(__func__, reply.data, "VideoDetailInfos", "VideoDetailInfos is NULL",
                         "Get Video Detail Info List, no  result", lstVideoChnInfo,
                         [](const cJSON *e, VChn &rec) {
                           const cJSON *vms = zezeMember(e, "VMSCommon");
                           if (vms == nullptr) {
                             SDK_LOG_AS(4, "findVideoChnList", "VMSCommon is NULL, url ");
                             return kZezeJsonError;
                           }
                           zezeRead(e, kVChn, rec);
                           zezeRead(vms, kVMSCommon, rec);
                           return 0;
                         });
}

int32_t CUnfiledZEZE::modifyChnInfo(tagTALVEXChnModifyInfo *pstModifyInfo) {
  if (pstModifyInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/System/DevChannel",
                         zezePrint(zezeWrite(kChnModify, *pstModifyInfo))});
}

int32_t CUnfiledZEZE::getDevCap(tagTALVEXDevCapabilityInfo *pstDevCap) {
  if (pstDevCap == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Get,
                          formatText("/ZEZE/V1.0/Device/%d/System/CapabilityInfo",
                                     static_cast<int>(pstDevCap->udwDevID)),
                          "", kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  const cJSON *smart = zezeMember(reply.data, "SmartCapability");
  if (smart == nullptr) {
    SDK_LOG(4, "getDevCapbilityInfo failed, SmartCapability is NULL");
    return kZezeJsonError;
  }
  zezeRead(smart, kDevCapFlags, *pstDevCap);
  return kZezeOk;
}

int32_t CUnfiledZEZE::getDevCapList(std::list<tagTALVEXDevCapabilityInfo> &lstDevCap) {
  // A page without "Total" keeps the previous page's.
  uint32_t total = 0;
  auto fetch = [&](int64_t offset, CZezeReply &reply) {
    const int rc =
        zezeRun(*this,
                {"getDevCapList", ZezeVerb::Get,
                 formatText("/ZEZE/V1.0/Devices/System/CapabilityInfo?Limit=%d&Offset=%d", 500,
                            static_cast<int>(offset)),
                 "", kZezePathShort},
                reply);
    if (rc != kZezeOk) return rc;
    Count seen{total};
    zezeRead(reply.data, kTotal, seen);
    total = seen.num;
    if (total == 0) {
      SDK_LOG_AS(4, "getDevCapList", "getVideoDetailCapbilityList failed, no result, udwTotal : %u",
                 total);
      return kZezeNoResult;
    }
    cJSON_DeleteItemFromObject(reply.data, "Total");
    const Count kept{std::min<uint32_t>(total, INT32_MAX)};
    zezeWriteFields(reply.data, kTotal, &kept);
    Count num{};
    zezeRead(reply.data, kNum, num);
    if (num.num != 0 && !cJSON_IsArray(zezeMember(reply.data, "DeviceCapabilityInfoList"))) {
      SDK_LOG_AS(4, "getDevCapList",
                 "getDevCapbilityList failed, VideoCapbility info list is null");
      return kZezeJsonError;
    }
    return kZezeOk;
  };
  return zezeReadPaged(__func__, ZezePageSpec{"DeviceCapabilityInfoList"}, lstDevCap, fetch,
                       [](const cJSON *e, DevCap &rec) {
                         zezeRead(e, kDevCapId, rec);
                         const cJSON *smart = zezeMember(e, "SmartCapability");
                         if (smart == nullptr) {
                           SDK_LOG_AS(4, "getDevCapList",
                                      "getDevCapbilityList failed, SmartCapability is NULL");
                           return kZezeJsonError;
                         }
                         zezeRead(smart, kDevCapFlags, rec);
                         return 0;
                       });
}

int32_t CUnfiledZEZE::getChlPermissionList(const char *szUserName, CChnPermissionQryList *pQuery) {
  if (szUserName == nullptr || pQuery == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get,
       "/ZEZE/V1.0/System/Security/User/ChannelPermission?UserName=" + zezeQueryText(szUserName)},
      reply);
  if (rc != kZezeOk) return rc;
  SignedCount num{};
  zezeRead(reply.data, kSignedNum, num);
  if (num.num <= 0) {
    SDK_LOG(4, "Channel Num : 0, url");
    return kZezeNothingFound;
  }
  return zezeReadList(__func__, reply.data,
                      {"ChannelPermissionList", kZezeJsonError,
                       "Channel Permission List is NULL, url", 0, nullptr, "Num"},
                      pQuery->m_lstChnPermission,
                      zezeTableFill<tagTALVEXChnPermissionInfo>(kPermission));
}

// ---- face feature galleries and capability text ----

int32_t CUnfiledZEZE::getFaceFeatureList(int32_t dwChannel,
                                         std::list<tagTALVEXFaceGalleyInfo> &lstGalleyInfo,
                                         uint32_t *pudwGalleyNum) {
  if (pudwGalleyNum == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get,
               formatText("/ZEZE/V1.0/Channels/%d/Smart/FaceRecognition/FeatureInfo", dwChannel)},
              reply);
  if (rc != kZezeOk) return rc;
  Count galleys{*pudwGalleyNum};
  zezeRead(reply.data, kGalleyNum, galleys);
  *pudwGalleyNum = galleys.num;
  if (*pudwGalleyNum == 0) {
    SDK_LOG(4, "GalleyNum is NULL");
    return kZezeNothingFound;
  }
  const cJSON *arr = zezeMember(reply.data, "Galley");
  if (!cJSON_IsArray(arr)) {
    SDK_LOG(4, "GalleyInfo is NULL");
    return kZezeNothingFound;
  }
  // The caller's count keeps the device's, even beyond the items sent.
  size_t left = std::min<size_t>(*pudwGalleyNum, arrayLength(arr));
  constexpr int kEnough = -2;
  const int lrc =
      zezeReadList(__func__, reply.data, {"Galley", kZezeNothingFound, nullptr, 0, nullptr},
                   lstGalleyInfo, [&](const cJSON *e, Galley &rec) {
                     if (left == 0) return kEnough;
                     --left;
                     zezeRead(e, kGalley, rec);
                     return 0;
                   });
  return lrc == kEnough ? kZezeOk : lrc;
}

int32_t CUnfiledZEZE::setFaceFeatureFile(int32_t dwChannel, const char *szLocalPath) {
  if (szLocalPath == nullptr) {
    SDK_LOG(4, "Set Face Feature File fail, pcFilePath is NULL");
    return kZezeInvalidParam;
  }
  const std::string path =
      formatText("/ZEZE/V1.0/Channels/%d/Smart/FaceRecognition/FeatureGalleyFile", dwChannel);
  CZezeReply reply;
  return zezePostMimeAll(path, std::string(szLocalPath), reply, __func__);
}

int32_t CUnfiledZEZE::deleteFaceFeatureFile(int32_t dwChannel) {
  return zezeRun(
      *this,
      {__func__, ZezeVerb::Delete,
       formatText("/ZEZE/V1.0/Channels/%d/Smart/FaceRecognition/FeatureGalleyFile", dwChannel), "",
       kZezePathShort});
}

int32_t CUnfiledZEZE::getSystemCap(uint32_t udwServerID,
                                   std::list<tagTALVEXSystemCapabilityInfo> &lstCapInfo,
                                   int32_t *pdwSize) {
  if (pdwSize == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get,
       formatText("/ZEZE/V1.0/System/CapabilityInfo?ServerID=%u", udwServerID), "", kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  Count sized{static_cast<uint32_t>(*pdwSize)};
  zezeRead(reply.data, kSize, sized);
  const uint32_t size = sized.num;
  *pdwSize = static_cast<int32_t>(size);
  if (size == 0) {
    SDK_LOG(4, "getSystemCapbility failed, System Capbility info size is null");
    return kZezeNoResult;
  }
  // A text of up to 1 MiB: no table field holds it.
  std::string text;
  zezeReadText(reply.data, "Data", text);
  // The device's "Size" sizes nothing beyond the text it sent, and no
  // buffer beyond 1 MiB.
  const uint32_t bytes =
      std::min({size, static_cast<uint32_t>(std::min<size_t>(text.size() + 1, kMaxCapabilityText)),
                kMaxCapabilityText});
  tagTALVEXSystemCapabilityInfo rec{};
  rec.pszCapability = new (std::nothrow) char[bytes]();
  if (rec.pszCapability == nullptr) return kZezeNoResult;
  rec.udwSize = bytes;
  std::memcpy(rec.pszCapability, text.data(), std::min<size_t>(text.size(), bytes - 1));
  lstCapInfo.push_back(rec);
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezePlatform() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kFound", &kFound},
      {"kVChn", &kVChn},
      {"kVMSCommon", &kVMSCommon},
      {"kDevCapFlags", &kDevCapFlags},
      {"kPermission", &kPermission},
      {"kGalley", &kGalley},
      {"kDiscover", &kDiscover},
      {"kChnModify", &kChnModify},
      {"kDevCapId", &kDevCapId},
      {"kNum", &kNum},
      {"kTotal", &kTotal},
      {"kGalleyNum", &kGalleyNum},
      {"kSize", &kSize},
      {"kSignedNum", &kSignedNum},
  };
  return kAll;
}

}  // namespace ns_RirIRE
