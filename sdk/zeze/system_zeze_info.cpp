// CSystemZEZE: what a device says about itself and its channels (identity,
// versions, integration SDKs, running state, the devices behind its
// channels, the video channel details), a channel's visible range and the
// channels of an organisation.
#include <cstring>
#include <new>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/net_zeze_records.h"
#include "sdk/records/talvex_query_records.h"
#include "sdk/records/talvex_system_records.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

// ---- device identity ----

using Base = tagTALVEXDeviceBaseInfo;
// kBaseTail nests this table under its "BuildDate" entry, so it has to be defined first. Its
// fields belong to tagTALVEXBuildDate, not to the device record around it.
constexpr ZezeField kBuildDateFields[] = {
    ZEZE_FIELD(tagTALVEXBuildDate, dwYear, "Year", Int32),
    ZEZE_FIELD(tagTALVEXBuildDate, dwMonth, "Month", Int32),
    ZEZE_FIELD(tagTALVEXBuildDate, dwDay, "Day", Int32),
    ZEZE_FIELD(tagTALVEXBuildDate, dwHour, "Hour", Int32),
    ZEZE_FIELD(tagTALVEXBuildDate, dwMinute, "Minute", Int32),
};
constexpr ZezeTable kBuildDate{kBuildDateFields, sizeof(tagTALVEXBuildDate)};

// The members before "DeviceType" and after it, in the order they are read.
constexpr ZezeField kBaseHeadFields[] = {
    ZEZE_FIELD(Base, dwDeviceID, "ID", Int32),
    ZEZE_FIELD(Base, szDeviceName, "DeviceName", Text),
};
// "DeviceType" is in neither the head nor the tail table, because its number is translated before
// it is stored; getDeviceInfo does that between the two reads. A plain field entry would put the
// device's own numbering into dwDeviceType.
constexpr ZezeTable kBaseHead{kBaseHeadFields, sizeof(Base)};
// Members are looked up by the exact spelling given here, "HardewareID" included, which kChlDevice
// and getDevChlBasicInfo share. Respelling one of them makes that read look for a different
// member.
constexpr ZezeField kBaseTailFields[] = {
    ZEZE_FIELD(Base, dwDeviceCode, "DeviceCode", Int32),
    ZEZE_FIELD(Base, szDeviceModel, "DeviceModel", Text),
    ZEZE_FIELD(Base, szSerialNumber, "SerialNumber", Text),
    ZEZE_FIELD(Base, szVIIDVersion, "VIIDVersion", Text),
    ZEZE_FIELD(Base, dwCurrentLang, "CurrentLang", Int32),
    ZEZE_FIELD(Base, szSoftwareVersion, "SoftwareVersion", Text),
    ZEZE_FIELD(Base, szFirmwareVersion, "FirmwareVersion", Text),
    ZEZE_FIELD(Base, szHardwareID, "HardewareID", Text),
    ZEZE_FIELD(Base, szManufacturer, "Manufacturer", Text),
    ZEZE_FIELD(Base, szUbootVersion, "UbootVersion", Text),
    ZEZE_OBJECT(Base, stBuildDate, "BuildDate", kBuildDate),
};
constexpr ZezeTable kBaseTail{kBaseTailFields, sizeof(Base)};

constexpr ZezeField kClientVersionFields[] = {
    ZEZE_FIELD(tagTALVEXClientVersionInfo, udwType, "Type", UInt32),
    ZEZE_FIELD(tagTALVEXClientVersionInfo, szVersion, "Version", Text),
};
constexpr ZezeTable kClientVersion{kClientVersionFields, sizeof(tagTALVEXClientVersionInfo)};

// The device's kind as the flat interface numbers it. A kind this SDK does
// not know is stored as 0, never as whatever the caller's record held, so
// that the login does not take an unknown device for a camera or recorder.
int32_t flatDeviceType(int32_t zezeType) {
  // For example, 0 is stored as 1 and 3 as 501, while 2 has no case and becomes 0. A newly
  // supported kind needs a case here before callers can tell it from an unknown one.
  switch (zezeType) {
    case 0: return 1;
    case 1: return 101;
    case 3: return 501;
    case 4: return 103;
    default: return 0;
  }
}

// zezeRead fills records through a table, so a lone number needs a one-member record to land in.
struct VersionCount {
  int32_t num;
};
constexpr ZezeField kVersionCountFields[] = {ZEZE_FIELD(VersionCount, num, "Num", Int32)};
constexpr ZezeTable kVersionCount{kVersionCountFields, sizeof(VersionCount)};

// dwClientVersionNum works in both directions: on entry it is the number of places in
// pstClientVersions, on return the number of versions. A reply without "ClientVersionsInfo" leaves
// it at the caller's capacity.
void readClientVersions(const cJSON *data, Base &info) {
  const cJSON *versions = zezeMember(data, "ClientVersionsInfo");
  if (versions == nullptr) return;
  VersionCount declared{};
  zezeRead(versions, kVersionCount, declared);
  // A negative capacity counts as no room, and a negative "Num" is raised to 0 below, so the later
  // cast to uint32_t cannot turn either into a huge count.
  const int32_t capacity = info.dwClientVersionNum > 0 ? info.dwClientVersionNum : 0;
  int32_t count = declared.num < capacity ? declared.num : capacity;
  if (count < 0) count = 0;
  const cJSON *list = zezeMember(versions, "ClientVersionList");
  // With room for 4, a "Num" of 6 and 3 entries in the list, count is 4 before the read and 3
  // after it.
  if (cJSON_IsArray(list) && info.pstClientVersions != nullptr) {
    // Entries the reply does not hold are not counted: the caller would
    // read whatever its array held there as versions of the device.
    count = static_cast<int32_t>(
        zezeReadArray(list, kClientVersion, info.pstClientVersions, static_cast<uint32_t>(count)));
  }
  // From here on the capacity is lost. A caller that reuses the record for another call has to set
  // dwClientVersionNum to the array's size again, or the second read is limited to the first one's
  // count.
  info.dwClientVersionNum = count;
}

// The device's kind, when the reply holds one a number getter takes.
struct DeviceKind {
  int32_t type;
};
constexpr ZezeField kDeviceKindFields[] = {ZEZE_FIELD(DeviceKind, type, "DeviceType", Int32)};
constexpr ZezeTable kDeviceKind{kDeviceKindFields, sizeof(DeviceKind)};

// Tells a missing member from one that holds a value, which a single default could not do because
// the default might also be a real value. `type` is written only when the result is true.
bool readDeviceKind(const cJSON *data, int32_t &type) {
  // Two marks tell a member read from one left alone, whatever it holds.
  DeviceKind low{INT32_MIN}, high{INT32_MAX};
  // The same member is read twice over different starting values. A reply of 3 makes both 3; a
  // missing member leaves INT32_MIN and INT32_MAX in place.
  zezeRead(data, kDeviceKind, low);
  zezeRead(data, kDeviceKind, high);
  // Both marks have to survive. A device that really sent INT32_MIN would change `high` as well,
  // so the member still counts as read.
  if (low.type == INT32_MIN && high.type == INT32_MAX) return false;
  type = low.type;
  return true;
}

// The caller's serial-number buffer of 64 characters.
struct Serial {
  char text[64];
};
constexpr ZezeField kSerialFields[] = {ZEZE_FIELD(Serial, text, "SerialNumber", Text)};
constexpr ZezeTable kSerial{kSerialFields, sizeof(Serial)};

// ---- devices behind the channels, SDKs, running state ----

constexpr ZezeField kChlDeviceFields[] = {
    ZEZE_FIELD(tagTALVEXChlDeviceInfo, dwChannelID, "ID", Int32),
    ZEZE_FIELD(tagTALVEXChlDeviceInfo, szDeviceModel, "DeviceModel", Text),
    ZEZE_FIELD(tagTALVEXChlDeviceInfo, szSerialNumber, "SerialNumber", Text),
    ZEZE_FIELD(tagTALVEXChlDeviceInfo, szFirmwareVersion, "FirmwareVersion", Text),
    ZEZE_FIELD(tagTALVEXChlDeviceInfo, szHardwareID, "HardewareID", Text),
    ZEZE_FIELD(tagTALVEXChlDeviceInfo, szUbootVersion, "UbootVersion", Text),
};
// Describes the fixed-size record used for the list of all channels. The single-channel query
// fills a record of std::string members instead and reads the same names one by one.
constexpr ZezeTable kChlDevice{kChlDeviceFields, sizeof(tagTALVEXChlDeviceInfo)};

constexpr ZezeField kSdkInfoFields[] = {
    ZEZE_FIELD(tagTALVEXSDKInfo, szType, "Type", Text),
    ZEZE_FIELD(tagTALVEXSDKInfo, szVersion, "Version", Text),
};
constexpr ZezeTable kSdkInfo{kSdkInfoFields, sizeof(tagTALVEXSDKInfo)};

constexpr ZezeField kNetIfFields[] = {
    ZEZE_FIELD(tagTALVEXNetInterfaceRunInfo, szName, "Name", Text),
    ZEZE_FIELD(tagTALVEXNetInterfaceRunInfo, udwInboundRate, "InboundRate", UInt32),
    ZEZE_FIELD(tagTALVEXNetInterfaceRunInfo, udwOutboundRate, "OutboundRate", UInt32),
};
// Element table of the interface list in kRunInfo, and for that reason defined ahead of it.
constexpr ZezeTable kNetIf{kNetIfFields, sizeof(tagTALVEXNetInterfaceRunInfo)};

constexpr ZezeField kRunInfoFields[] = {
    ZEZE_FIELD(tagTALVEXDevRunInfo, udwRuntime, "Runtime", UInt32),
    ZEZE_FIELD(tagTALVEXDevRunInfo, udwCPUUsage, "CPUUsage", UInt32),
    ZEZE_FIELD(tagTALVEXDevRunInfo, udwMemUsage, "MemUsage", UInt32),
    ZEZE_LIST(tagTALVEXDevRunInfo, astNetInterfaceList, udwNetInterfaceNum, "NetInterfaceInfoList",
              "NetInterfaceNum", kNetIf),
};
// The list entry ties the array astNetInterfaceList to its counter udwNetInterfaceNum and to the
// members "NetInterfaceInfoList" and "NetInterfaceNum", so getDevRunInfo needs no loop of its own.
constexpr ZezeTable kRunInfo{kRunInfoFields, sizeof(tagTALVEXDevRunInfo)};

// ---- video channel details ----

using Chl = tagTALVEXVideoChlDetailInfoEx;
using ChlExt = tagTALVEXVideoChlDetailExtendInfo;
// Read for every channel.
constexpr ZezeField kChlHeadFields[] = {
    ZEZE_FIELD(Chl, dwChannelID, "ID", Int32),
    ZEZE_FIELD(Chl, enStatus, "Status", UInt32),
    ZEZE_FIELD(Chl, enChannelType, "ChannelType", UInt32),
    ZEZE_FIELD(Chl, bAllowDistribution, "AllowDistribution", Flag),
    ZEZE_FIELD(Chl, enVideoFormat, "VideoFormat", UInt32),
    ZEZE_FIELD(Chl, szChnName, "Name", Text),
    ZEZE_FIELD(Chl, szManufacturer, "Manufacturer", Text),
    ZEZE_FIELD(Chl, szDeviceModel, "DeviceModel", Text),
    ZEZE_FIELD(Chl, enAccessProtocol, "AccessProtocol", UInt32),
};
// Has to include "Status", since readChannelDetail decides from the value stored here whether to
// read any further.
constexpr ZezeTable kChlHead{kChlHeadFields, sizeof(Chl)};
constexpr ZezeField kExtHeadFields[] = {ZEZE_FIELD(ChlExt, dwOffReason, "OffReason", UInt32)};
// The extension record has its own tables because it is a separate allocation behind
// pstExtendInfo; a table's fields refer to one record type.
constexpr ZezeTable kExtHead{kExtHeadFields, sizeof(ChlExt)};
// Read for a channel whose status is not 2 (offline).
constexpr ZezeField kChlOnlineFields[] = {
    ZEZE_FIELD(Chl, bPtzSupported, "PtzSupport", Flag),
    ZEZE_FIELD(Chl, dwStreamNum, "StreamNums", Int32),
    ZEZE_FIELD(Chl, dwDeviceType, "DeviceType", Int32),
};
constexpr ZezeTable kChlOnline{kChlOnlineFields, sizeof(Chl)};
// From "AddressInfo".
constexpr ZezeField kChlAddressFields[] = {
    ZEZE_FIELD(Chl, szAddress, "Address", Text),
    ZEZE_FIELD(Chl, dwPort, "Port", UInt32),
    ZEZE_FIELD(Chl, enAddressType, "AddressType", UInt32),
};
// Same record as kChlHead but a different JSON object: these names are looked up inside
// "AddressInfo", not in the channel element.
constexpr ZezeTable kChlAddress{kChlAddressFields, sizeof(Chl)};
constexpr ZezeField kExtAddressFields[] = {
    ZEZE_FIELD(ChlExt, szExtText1, "AccessAddress", Text),
    ZEZE_FIELD(ChlExt, szExtText2, "MAC", Text),
};
constexpr ZezeTable kExtAddress{kExtAddressFields, sizeof(ChlExt)};
constexpr ZezeField kExtTailFields[] = {
    ZEZE_FIELD(ChlExt, szExtText3, "DDNSAddress", Text),
    ZEZE_FIELD(ChlExt, dwRemoteIndex, "RemoteIndex", UInt32),
    ZEZE_FIELD(ChlExt, szExtText4, "GBID", Text),
    ZEZE_FIELD(ChlExt, dwAddType, "AddType", UInt32),
    ZEZE_FIELD(ChlExt, dwOrgID, "OrgID", UInt32),
    ZEZE_FIELD(ChlExt, dwDevID, "DevID", UInt32),
    ZEZE_FIELD(ChlExt, szExtText5, "GBID", Text),
    ZEZE_FIELD(ChlExt, dwChlIndex, "ChlIndex", UInt32),
    ZEZE_FIELD(ChlExt, dwAudioResID, "AudioResID", UInt32),
    ZEZE_FIELD(ChlExt, bIsPoEPort, "IsPoEPort", UInt32),
    ZEZE_FIELD(ChlExt, dwPoEStatus, "PoEStatus", UInt32),
};
// Read from the channel element itself, unlike kExtAddress, which fills the same record from
// "AddressInfo".
constexpr ZezeTable kExtTail{kExtTailFields, sizeof(ChlExt)};

constexpr int32_t kChlOffline = 2;

// Fills one list element in stages, each of which depends on the one before. The extension is
// handed out through rec.pstExtendInfo and is not freed on any path here, so it belongs to whoever
// ends up with the record.
int readChannelDetail(const cJSON *e, Chl &rec) {
  // The nothrow form gives a null pointer when memory runs out. The channel is then still reported
  // with its main members, so code that uses pstExtendInfo has to check it for null. The braces
  // zero the record, which gives unread members a defined value.
  ChlExt *ext = new (std::nothrow) ChlExt{};
  rec.pstExtendInfo = ext;
  zezeRead(e, kChlHead, rec);
  if (ext != nullptr) zezeRead(e, kExtHead, *ext);
  // An offline channel keeps only the head members and "OffReason"; its stream count, device type
  // and address stay as they were in `rec`. The return value is still 0, because being offline is
  // a normal state.
  if (rec.enStatus == kChlOffline) return 0;
  zezeRead(e, kChlOnline, rec);
  const cJSON *address = zezeMember(e, "AddressInfo");
  // A channel without "AddressInfo" ends here too, with the extension's address and tail members
  // still zero.
  if (address == nullptr) return 0;
  zezeRead(address, kChlAddress, rec);
  if (ext != nullptr) {
    zezeRead(address, kExtAddress, *ext);
    zezeRead(e, kExtTail, *ext);
  }
  return 0;
}

// ---- visible range, organisation channels ----

using Range = tagTALVEXVisibleRangeInfo;
constexpr ZezeField kRangeFields[] = {
    ZEZE_FIELD(Range, dbAzimuthHorizontal, "AzimuthHorizontal", Double),
    ZEZE_FIELD(Range, dbAzimuthVertical, "AzimuthVertical", Double),
    ZEZE_FIELD(Range, dbInclinationHorizontal, "InclinationHorizontal", Double),
    ZEZE_FIELD(Range, dbAngelHorizontal, "AngelHorizontal", Double),
    ZEZE_FIELD(Range, dbAngelVertical, "AngelVertical", Double),
    ZEZE_FIELD(Range, dbDistance, "Distance", Double),
    ZEZE_FIELD(Range, dbInstallationHeight, "InstallationHeight", Double),
};
// One table serves both directions: getVisibleRangeInfo reads with it and setVisibleRangeInfo
// writes with it, so a field added here appears in the reply handling and in the request body
// alike.
constexpr ZezeTable kRange{kRangeFields, sizeof(Range)};

using OrgChn = tagstTALVEXOrgChnInfo;
constexpr ZezeField kOrgChnFields[] = {
    ZEZE_FIELD(OrgChn, dwOrgID, "OrgID", Int32),
    ZEZE_FIELD(OrgChn, dwChlID, "ChlID", Int32),
    ZEZE_FIELD(OrgChn, szChlName, "ChlName", Text),
    ZEZE_FIELD(OrgChn, dwChlIndex, "ChlIndex", Int32),
    ZEZE_FIELD(OrgChn, dwChlType, "ChlType", Int32),
    ZEZE_FIELD(OrgChn, dwDevID, "DevID", Int32),
    ZEZE_FIELD(OrgChn, szDevName, "DevName", Text),
    ZEZE_FIELD(OrgChn, dwStatus, "Status", Int32),
};
constexpr ZezeTable kOrgChn{kOrgChnFields, sizeof(OrgChn)};

// Shared by getDeviceInfo and getDevSerailNum, which take different parts of the same reply.
constexpr const char *kDeviceInfoPath = "/ZEZE/V1.0/System/DeviceInfo";

}  // namespace

int32_t CSystemZEZE::getSDKInfoList(std::list<tagTALVEXSDKInfo> &lstSDKInfo) {
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/System/IntegrationInfo"}, reply);
  if (rc != kZezeOk) return rc;
  // The list description pairs each failure with a code and a log text: -1 when "SDKInfoList" is
  // missing, 11 when it is there but empty. Callers can therefore tell an odd reply from a device
  // that has nothing to list.
  return zezeReadList(__func__, reply.data,
                      {"SDKInfoList", -1, "SDKInfoList is NULL", 11, "SDKInfoList is empty"},
                      lstSDKInfo, zezeTableFill<tagTALVEXSDKInfo>(kSdkInfo));
}

// Fetches the whole device information and keeps only the serial number. Nothing is written to the
// buffer when the request fails.
int32_t CSystemZEZE::getDevSerailNum(char *szSerialNum) {
  if (szSerialNum == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kDeviceInfoPath}, reply);
  if (rc != kZezeOk) return rc;
  // The caller's buffer holds 64 characters; a reply without the member
  // leaves them as they were.
  Serial serial;
  // All 64 bytes are copied in and later back out, whatever the length of the text. The caller
  // therefore has to pass 64 readable bytes, even though the parameter is an output.
  std::memcpy(serial.text, szSerialNum, sizeof serial.text);
  zezeRead(reply.data, kSerial, serial);
  std::memcpy(szSerialNum, serial.text, sizeof serial.text);
  return kZezeOk;
}

// Channel 3, for example, asks for "/ZEZE/V1.0/Channels/3/System/DeviceInfo". The number is not
// range-checked here.
int32_t CSystemZEZE::getDevChlBasicInfo(int32_t dwChannel, void *pChlDeviceInfo) {
  if (pChlDeviceInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get, formatText("/ZEZE/V1.0/Channels/%d/System/DeviceInfo", dwChannel)},
      reply);
  if (rc != kZezeOk) return rc;
  // The untyped pointer has to refer to a CChlDeviceInfo. The cast checks nothing, so another
  // record type passed here would be written to as if it were one.
  auto &info = *static_cast<CChlDeviceInfo *>(pChlDeviceInfo);
  // Texts of any length; a member the reply lacks leaves its text.
  zezeReadText(reply.data, "DeviceModel", info.strDeviceModel);
  zezeReadText(reply.data, "SerialNumber", info.strSerialNumber);
  zezeReadText(reply.data, "FirmwareVersion", info.strFirmwareVersion);
  zezeReadText(reply.data, "HardewareID", info.strHardwareID);
  zezeReadText(reply.data, "UbootVersion", info.strUbootVersion);
  return kZezeOk;
}

// The record is both input and output: set pstClientVersions and dwClientVersionNum before the
// call. Members the reply lacks keep the caller's values, so clear the rest first if old values
// must not show through.
int32_t CSystemZEZE::getDeviceInfo(tagTALVEXDeviceBaseInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, kDeviceInfoPath, {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kBaseHead, *pstInfo);
  int32_t type = 0;
  // A reply without a usable "DeviceType" leaves dwDeviceType untouched, while one with an
  // unlisted kind sets it to 0. A reply of 1 stores 101.
  if (readDeviceKind(reply.data, type)) pstInfo->dwDeviceType = flatDeviceType(type);
  zezeRead(reply.data, kBaseTail, *pstInfo);
  readClientVersions(reply.data, *pstInfo);
  return kZezeOk;
}

int32_t CSystemZEZE::getDevChlBasicInfoList(CDevChlInfoQryList *pQuery) {
  if (pQuery == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Channels/System/DeviceInfos"}, reply);
  if (rc != kZezeOk) return rc;
  // Elements go into the caller's m_lstChlInfo; a missing "DeviceInfos" gives -1 and an empty one
  // 11, as in getSDKInfoList.
  return zezeReadList(__func__, reply.data,
                      {"DeviceInfos", -1, "GetChlDeviceInfoList. Device Infos Data NULL", 11,
                       "GetChlDeviceInfoList. Channel device list is empty"},
                      pQuery->m_lstChlInfo, zezeTableFill<tagTALVEXChlDeviceInfo>(kChlDevice));
}

int32_t CSystemZEZE::getDevRunInfo(tagTALVEXDevRunInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/System/RunInfo", {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kRunInfo, *pstInfo);
  return kZezeOk;
}

int32_t CSystemZEZE::getDevChnDetailList(std::list<tagTALVEXVideoChlDetailInfoEx> &lstChnDetail) {
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Channels/System/ChannelDetailInfos"}, reply);
  if (rc != kZezeOk) return rc;
  // Passes readChannelDetail rather than a table fill, because which members are read depends on
  // each channel's status. Every element read this way carries its own extension record.
  return zezeReadList(__func__, reply.data,
                      {"DetailInfos", -1, "getChlDeviceDetailList. Device Detail Data NULL", 11,
                       "getChlDeviceDetailList. Channel device list is empty"},
                      lstChnDetail, readChannelDetail);
}

int32_t CSystemZEZE::getVisibleRangeInfo(int32_t dwChannel, tagTALVEXVisibleRangeInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Get,
                          formatText("/ZEZE/V1.0/Channels/%d/System/VisibleRangeInfo", dwChannel)},
                         reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kRange, *pstInfo);
  return kZezeOk;
}

// The members of kRange are sent together, not only the changed ones. To alter one value, fill the
// record with getVisibleRangeInfo first, change it and send it back.
int32_t CSystemZEZE::setVisibleRangeInfo(int32_t dwChannel, tagTALVEXVisibleRangeInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("/ZEZE/V1.0/Channels/%d/System/VisibleRangeInfo", dwChannel),
                         zezePrint(zezeWrite(kRange, *pstInfo))});
}

// Both filters go into the query text as plain decimal numbers, so organisation 5 with type 0 ends
// in "?OrgID=5&ChlType=0".
int32_t CSystemZEZE::getOrgChnList(int32_t dwOrgID, int32_t dwChlType,
                                   std::list<tagstTALVEXOrgChnInfo> &lstOrgChn) {
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__,
               ZezeVerb::Get,
               formatText("/ZEZE/V1.0/System/Qry/ChlInfos?OrgID=%d&ChlType=%d", dwOrgID, dwChlType),
               {},
               kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  // Here the empty list is paired with 0 and no log text, so an organisation without channels is a
  // success with nothing added. A missing "ChlInfos" is still an error.
  return zezeReadList(
      __func__, reply.data,
      {"ChlInfos", kZezeJsonError, "GetOrgChnList, Channel info is NULL, ", 0, nullptr}, lstOrgChn,
      zezeTableFill<tagstTALVEXOrgChnInfo>(kOrgChn));
}

// Makes the tables of the unnamed namespace reachable by name from other source files. A table
// added above has to be entered here as well, or code that walks the span will not see it.
std::span<const ZezeNamedTable> zezeTablesOfSystemZezeInfo() {
  // Static storage keeps the array alive after the return; the span only points at it.
  static constexpr ZezeNamedTable kAll[] = {
      {"kBuildDate", &kBuildDate},
      {"kBaseHead", &kBaseHead},
      {"kBaseTail", &kBaseTail},
      {"kClientVersion", &kClientVersion},
      {"kChlDevice", &kChlDevice},
      {"kSdkInfo", &kSdkInfo},
      {"kNetIf", &kNetIf},
      {"kRunInfo", &kRunInfo},
      {"kChlHead", &kChlHead},
      {"kExtHead", &kExtHead},
      {"kChlOnline", &kChlOnline},
      {"kChlAddress", &kChlAddress},
      {"kExtAddress", &kExtAddress},
      {"kExtTail", &kExtTail},
      {"kRange", &kRange},
      {"kOrgChn", &kOrgChn},
      {"kVersionCount", &kVersionCount},
      {"kDeviceKind", &kDeviceKind},
      {"kSerial", &kSerial},
  };
  return kAll;
}

}  // namespace ns_RirIRE
