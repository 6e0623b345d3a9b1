// CSystemZEZE: the devices a recorder or platform manages (lists, details,
// add, modify, delete) and the video channels it lists by condition.
#include <cstring>
#include <new>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/encoding.h"
#include "sdk/records/talvex_query_records.h"
#include "sdk/records/talvex_system_manage_records.h"
#include "sdk/zeze/security_zeze.h"
#include "sdk/zeze/security_zeze_users.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

using Dev = tagstTALVEXDeviceBasicInfo;

// A device never manages more channels than this; a larger count is a
// broken or hostile reply, and would size an allocation.
constexpr uint32_t kMaxChannelIndexNum = 4096;

constexpr ZezeField kDevAddressFields[] = {
    ZEZE_FIELD(Dev, szIP, "IP", Text),
    ZEZE_FIELD(Dev, dwPort, "Port", Int32),
};
constexpr ZezeTable kDevAddress{kDevAddressFields, sizeof(Dev)};
constexpr ZezeField kDevAddressTypedFields[] = {
    ZEZE_FIELD(Dev, dwUnused, "Type", Int32),
    ZEZE_FIELD(Dev, szIP, "IP", Text),
    ZEZE_FIELD(Dev, dwPort, "Port", Int32),
};
constexpr ZezeTable kDevAddressTyped{kDevAddressTypedFields, sizeof(Dev)};
constexpr ZezeField kDevOnvifFields[] = {
    ZEZE_FIELD(Dev, udwOnvifTransportMode, "TransportMode", UInt32),
};
constexpr ZezeTable kDevOnvif{kDevOnvifFields, sizeof(Dev)};
constexpr ZezeField kDevGBFields[] = {
    ZEZE_FIELD(Dev, szGBID, "GBID", Text),
    ZEZE_FIELD(Dev, udwGBTransportMode, "TransportMode", UInt32),
};
constexpr ZezeTable kDevGB{kDevGBFields, sizeof(Dev)};

// Members every device reader takes, in reply order of the list element.
constexpr ZezeField kDevHeadFields[] = {
    ZEZE_FIELD(Dev, dwDevID, "ID", Int32),
    ZEZE_FIELD(Dev, dwOrgID, "OrgID", Int32),
    ZEZE_FIELD(Dev, dwType, "Type", Int32),
    ZEZE_FIELD(Dev, dwSubType, "SubType", Int32),
    ZEZE_FIELD(Dev, szName, "Name", Text),
    ZEZE_FIELD(Dev, szLoginName, "LoginName", Text),
    ZEZE_FIELD(Dev, szPIN, "PIN", Text),
    ZEZE_FIELD(Dev, dwAccessProtocol, "AccessProtocol", Int32),
    ZEZE_FIELD(Dev, dwAccessMode, "AccessMode", Int32),
    ZEZE_FIELD(Dev, dwServerID, "ServerID", Int32),
    ZEZE_FIELD(Dev, dwStatus, "Status", Int32),
    ZEZE_FIELD(Dev, szModel, "Model", Text),
    ZEZE_FIELD(Dev, szManufacture, "Manufacture", Text),
    ZEZE_FIELD(Dev, szDeviceCode, "DeviceCode", Text),
    ZEZE_FIELD(Dev, szDescription, "Description", Text),
    ZEZE_FIELD(Dev, dwAudioResID, "AudioResID", Int32),
    ZEZE_FIELD(Dev, szVIIDCode, "VIIDCode", Text),
    ZEZE_FIELD(Dev, dwVIIDStatus, "VIIDStatus", Int32),
};
constexpr ZezeTable kDevHead{kDevHeadFields, sizeof(Dev)};
// The list element's further members (not in the by-condition reader).
constexpr ZezeField kDevListOnlyFields[] = {
    ZEZE_FIELD(Dev, dwImageProtocol, "ImageProtocol", Int32),
    ZEZE_FIELD(Dev, dwIsPTZNeeded, "IsPTZNeeded", Int32),
};
constexpr ZezeTable kDevListOnly{kDevListOnlyFields, sizeof(Dev)};
// One device read by its ID: not its PIN, maker, code, image protocol or
// VIID members, which keep the caller's values.
constexpr ZezeField kDevOneFields[] = {
    ZEZE_FIELD(Dev, dwDevID, "ID", Int32),
    ZEZE_FIELD(Dev, szName, "Name", Text),
    ZEZE_FIELD(Dev, szLoginName, "LoginName", Text),
    ZEZE_FIELD(Dev, dwAccessProtocol, "AccessProtocol", Int32),
    ZEZE_FIELD(Dev, dwAccessMode, "AccessMode", Int32),
    ZEZE_FIELD(Dev, dwType, "Type", Int32),
    ZEZE_FIELD(Dev, dwSubType, "SubType", Int32),
    ZEZE_FIELD(Dev, dwServerID, "ServerID", Int32),
    ZEZE_FIELD(Dev, dwOrgID, "OrgID", Int32),
    ZEZE_FIELD(Dev, dwStatus, "Status", Int32),
    ZEZE_FIELD(Dev, szModel, "Model", Text),
    ZEZE_FIELD(Dev, dwAudioResID, "AudioResID", Int32),
    ZEZE_FIELD(Dev, dwIsPTZNeeded, "IsPTZNeeded", Int32),
    ZEZE_FIELD(Dev, szDescription, "Description", Text),
};
constexpr ZezeTable kDevOne{kDevOneFields, sizeof(Dev)};
constexpr ZezeField kDevTailFields[] = {
    ZEZE_FIELD(Dev, szSerialNum, "SerialNum", Text),
    ZEZE_FIELD(Dev, szSoftVersion, "SoftVersion", Text),
    ZEZE_FIELD(Dev, szMacAddr, "MacAddr", Text),
    ZEZE_FIELD(Dev, dwStoreStatus, "StoreStatus", Int32),
};
constexpr ZezeTable kDevTail{kDevTailFields, sizeof(Dev)};
constexpr ZezeField kDevCountsFields[] = {
    ZEZE_FIELD(Dev, udwCustomProtocolID, "CustomProtocolID", UInt32),
    ZEZE_FIELD(Dev, udwChannelMaxNum, "ChannelMaxNum", UInt32),
};
constexpr ZezeTable kDevCounts{kDevCountsFields, sizeof(Dev)};

using Lock = tagTALVEXSmartLockInfo;
constexpr ZezeField kLockFields[] = {
    ZEZE_FIELD(Lock, udwType, "Type", UInt32),
    ZEZE_FIELD(Lock, udwSignal, "Signal", UInt32),
    ZEZE_FIELD(Lock, udwStatus, "Status", UInt32),
    ZEZE_FIELD(Lock, udwBatteryPercent, "BatteryPercent", UInt32),
    ZEZE_FIELD(Lock, szSN, "SN", Text),
    ZEZE_FIELD(Lock, szIMEI, "IMEI", Text),
    ZEZE_FIELD(Lock, szVersion, "Version", Text),
    ZEZE_FIELD(Lock, szRoomName, "RoomName", Text),
};
constexpr ZezeTable kLock{kLockFields, sizeof(Lock)};

using Player = tagTALVEXPlayerInfo;
constexpr ZezeField kPlayerResolutionFields[] = {
    ZEZE_FIELD(Player, udwWidth, "Width", UInt32),
    ZEZE_FIELD(Player, udwHeight, "Height", UInt32),
};
constexpr ZezeTable kPlayerResolution{kPlayerResolutionFields, sizeof(Player)};
constexpr ZezeField kPlayerFields[] = {
    ZEZE_FIELD(Player, udwPlayerID, "PlayerID", UInt32),
    ZEZE_FIELD(Player, szPlayerName, "PlayerName", Text),
    ZEZE_FIELD(Player, udwOrgID, "OrgID", UInt32),
    ZEZE_FIELD(Player, szOrgName, "OrgName", Text),
    ZEZE_FIELD(Player, szManagementServerName, "PlayerManagementServerName", Text),
    ZEZE_FIELD(Player, szManagementServerIP, "PlayerManagementServerIP", Text),
    ZEZE_INLINE(Player, "Resolution", kPlayerResolution),
};
constexpr ZezeTable kPlayer{kPlayerFields, sizeof(Player)};

// The numbers beside the records.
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
constexpr ZezeField kIndexNumFields[] = {ZEZE_FIELD(UNumber, value, "ChannelIndexNum", UInt32)};
constexpr ZezeTable kIndexNum{kIndexNumFields, sizeof(UNumber)};
constexpr ZezeField kStreamNumFields[] = {ZEZE_FIELD(UNumber, value, "StreamNum", UInt32)};
constexpr ZezeTable kStreamNum{kStreamNumFields, sizeof(UNumber)};
constexpr ZezeField kPageResultFields[] = {
    ZEZE_FIELD(tagTALVEXPageResult, udwTotal, "Total", UInt32),
    ZEZE_FIELD(tagTALVEXPageResult, udwOffset, "Offset", UInt32),
};
constexpr ZezeTable kPageResult{kPageResultFields, sizeof(tagTALVEXPageResult)};
constexpr ZezeField kPageResultNumFields[] = {
    ZEZE_FIELD(tagTALVEXPageResult, udwTotal, "Total", UInt32),
    ZEZE_FIELD(tagTALVEXPageResult, udwOffset, "Offset", UInt32),
    ZEZE_FIELD(tagTALVEXPageResult, udwNum, "Num", UInt32),
};
constexpr ZezeTable kPageResultNum{kPageResultNumFields, sizeof(tagTALVEXPageResult)};

// The condition body: a query the caller lists, or none.
constexpr ZezeField kQueryFields[] = {
    ZEZE_FIELD(tagTALVEXQueryInfo, dwQryType, "QryType", Int32),
    ZEZE_FIELD(tagTALVEXQueryInfo, dwQryCondition, "QryCondition", Int32),
    ZEZE_FIELD(tagTALVEXQueryInfo, szQryData, "QryData", Text),
};
constexpr ZezeTable kQuery{kQueryFields, sizeof(tagTALVEXQueryInfo)};
struct Recursion {
  int32_t value;
};
constexpr ZezeField kRecursionFields[] = {ZEZE_FIELD(Recursion, value, "Recursion", Int32)};
constexpr ZezeTable kRecursion{kRecursionFields, sizeof(Recursion)};

// The body pieces of add and modify.
// A player as it is sent: the record keeps its vendor and model in an array.
struct PlayerBody {
  uint32_t id;
  uint32_t vendor;
  uint32_t model;
  char name[128];
  char serverName[128];
  char serverIP[32];
  uint32_t width;
  uint32_t height;
};
constexpr ZezeField kPlayerBodyResolutionFields[] = {
    ZEZE_FIELD(PlayerBody, width, "Width", UInt32),
    ZEZE_FIELD(PlayerBody, height, "Height", UInt32),
};
constexpr ZezeTable kPlayerBodyResolution{kPlayerBodyResolutionFields, sizeof(PlayerBody)};
constexpr ZezeField kPlayerBodyFields[] = {
    ZEZE_FIELD(PlayerBody, id, "PlayerID", UInt32),
    ZEZE_FIELD(PlayerBody, vendor, "Vendor", UInt32),
    ZEZE_FIELD(PlayerBody, model, "Model", UInt32),
    ZEZE_FIELD(PlayerBody, name, "PlayerName", Text),
    ZEZE_FIELD(PlayerBody, serverName, "PlayerManagementServerName", Text),
    ZEZE_FIELD(PlayerBody, serverIP, "PlayerManagementServerIP", Text),
    ZEZE_INLINE(PlayerBody, "Resolution", kPlayerBodyResolution),
};
constexpr ZezeTable kPlayerBody{kPlayerBodyFields, sizeof(PlayerBody)};
constexpr ZezeField kPlayerInfoBodyFields[] = {ZEZE_INLINE(PlayerBody, "PlayerInfo", kPlayerBody)};
constexpr ZezeTable kPlayerInfoBody{kPlayerInfoBodyFields, sizeof(PlayerBody)};
constexpr ZezeField kOnvifBodyFields[] = {
    ZEZE_FIELD(tagTALVEXOnvifAddInfo, udwTransportMode, "TransportMode", UInt32),
};
constexpr ZezeTable kOnvifBody{kOnvifBodyFields, sizeof(tagTALVEXOnvifAddInfo)};
constexpr ZezeField kGBBodyFields[] = {
    ZEZE_FIELD(tagTALVEXGBAddInfo, szGBID, "GBID", Text),
    ZEZE_FIELD(tagTALVEXGBAddInfo, udwTransportMode, "TransportMode", UInt32),
};
constexpr ZezeTable kGBBody{kGBBodyFields, sizeof(tagTALVEXGBAddInfo)};
using Add = tagTALVEXDevAddInfo;
using Modify = tagTALVEXDevModifyInfo;
constexpr ZezeField kAddOnvifFields[] = {ZEZE_OBJECT(Add, stOnvifInfo, "OnvifInfo", kOnvifBody)};
constexpr ZezeTable kAddOnvif{kAddOnvifFields, sizeof(Add)};
constexpr ZezeField kAddGBFields[] = {ZEZE_OBJECT(Add, stGBInfo, "GBInfo", kGBBody)};
constexpr ZezeTable kAddGB{kAddGBFields, sizeof(Add)};
constexpr ZezeField kModifyOnvifFields[] = {
    ZEZE_OBJECT(Modify, stOnvifInfo, "OnvifInfo", kOnvifBody),
};
constexpr ZezeTable kModifyOnvif{kModifyOnvifFields, sizeof(Modify)};
constexpr ZezeField kModifyGBFields[] = {ZEZE_OBJECT(Modify, stGBInfo, "GBInfo", kGBBody)};
constexpr ZezeTable kModifyGB{kModifyGBFields, sizeof(Modify)};
#define DEV_ADDRESS(R)                                                     \
  ZEZE_FIELD(R, dwIPType, "Type", Int32), ZEZE_FIELD(R, szIP, "IP", Text), \
      ZEZE_FIELD(R, dwPort, "Port", Int32)
constexpr ZezeField kAddAddressFields[] = {DEV_ADDRESS(Add)};
constexpr ZezeTable kAddAddress{kAddAddressFields, sizeof(Add)};
constexpr ZezeField kAddAddressBodyFields[] = {ZEZE_INLINE(Add, "IPAddress", kAddAddress)};
constexpr ZezeTable kAddAddressBody{kAddAddressBodyFields, sizeof(Add)};
constexpr ZezeField kModifyAddressFields[] = {DEV_ADDRESS(Modify)};
constexpr ZezeTable kModifyAddress{kModifyAddressFields, sizeof(Modify)};
constexpr ZezeField kModifyAddressBodyFields[] = {ZEZE_INLINE(Modify, "IPAddress", kModifyAddress)};
constexpr ZezeTable kModifyAddressBody{kModifyAddressBodyFields, sizeof(Modify)};
#undef DEV_ADDRESS
// A device to add, before its channel indexes, player and password, and
// after its password.
constexpr ZezeField kAddHeadFields[] = {
    ZEZE_FIELD(Add, udwReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(Add, udwAccessProtocol, "AccessProtocol", UInt32),
    ZEZE_FIELD(Add, szName, "Name", Text),
    ZEZE_FIELD(Add, udwType, "Type", UInt32),
    ZEZE_FIELD(Add, udwSubType, "SubType", UInt32),
    ZEZE_FIELD(Add, udwServerID, "ServerID", UInt32),
    ZEZE_FIELD(Add, udwOrgID, "OrgID", UInt32),
    ZEZE_FIELD(Add, szDescription, "Description", Text),
    ZEZE_FIELD(Add, bIsPTZNeeded, "IsPTZNeeded", UInt32),
    ZEZE_FIELD(Add, szDeviceCode, "DeviceCode", Text),
    ZEZE_FIELD(Add, udwCustomProtocolID, "CustomProtocolID", UInt32),
    ZEZE_FIELD(Add, udwChannelMaxNum, "ChannelMaxNum", UInt32),
};
constexpr ZezeTable kAddHead{kAddHeadFields, sizeof(Add)};
constexpr ZezeField kAddLoginFields[] = {ZEZE_FIELD(Add, szLoginName, "LoginName", Text)};
constexpr ZezeTable kAddLogin{kAddLoginFields, sizeof(Add)};
constexpr ZezeField kAddTailFields[] = {
    ZEZE_FIELD(Add, szSN, "SN", Text),
    ZEZE_FIELD(Add, szIMEI, "IMEI", Text),
};
constexpr ZezeTable kAddTail{kAddTailFields, sizeof(Add)};
constexpr ZezeField kModifyHeadFields[] = {
    ZEZE_FIELD(Modify, udwAccessProtocol, "AccessProtocol", UInt32),
    ZEZE_FIELD(Modify, szName, "Name", Text),
    ZEZE_FIELD(Modify, udwType, "Type", UInt32),
    ZEZE_FIELD(Modify, udwSubType, "SubType", UInt32),
    ZEZE_FIELD(Modify, udwServerID, "ServerID", UInt32),
    ZEZE_FIELD(Modify, udwOrgID, "OrgID", UInt32),
    ZEZE_FIELD(Modify, szDescription, "Description", Text),
    ZEZE_FIELD(Modify, bIsPTZNeeded, "IsPTZNeeded", UInt32),
    ZEZE_FIELD(Modify, udwCustomProtocolID, "CustomProtocolID", UInt32),
    ZEZE_FIELD(Modify, udwChannelMaxNum, "ChannelMaxNum", UInt32),
    ZEZE_FIELD(Modify, szLoginName, "LoginName", Text),
};
constexpr ZezeTable kModifyHead{kModifyHeadFields, sizeof(Modify)};

constexpr ZezeField kDelResultFields[] = {
    ZEZE_FIELD(tagTALVEXDevDelResult, dwID, "ID", Int32),
    ZEZE_FIELD(tagTALVEXDevDelResult, dwResultCode, "ResultCode", Int32),
};
constexpr ZezeTable kDelResult{kDelResultFields, sizeof(tagTALVEXDevDelResult)};
constexpr ZezeField kDelCountFields[] = {
    ZEZE_FIELD(tagTALVEXDevDelResultList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kDelCount{kDelCountFields, sizeof(tagTALVEXDevDelResultList)};

// The access-protocol dependent blocks; a missing one is logged.
void readDevProtocolBlocks(const cJSON *e, Dev &rec) {
  const cJSON *onvif = zezeMember(e, "OnvifInfo");
  if (onvif != nullptr) {
    zezeRead(onvif, kDevOnvif, rec);
  } else if (rec.dwAccessProtocol == 1 || rec.dwAccessProtocol == 2) {
    SDK_LOG_AS(4, "parseDevicesBasicInfo", "pJsOnvifInfo is NULL");
  }
  const cJSON *gb = zezeMember(e, "GBInfo");
  if (gb != nullptr) {
    zezeRead(gb, kDevGB, rec);
  } else if (rec.dwAccessProtocol == 3) {
    SDK_LOG_AS(4, "parseDevicesBasicInfo", "pJsGBInfo is NULL");
  }
}

void readDevAddress(const cJSON *e, Dev &rec, const char *missingLine) {
  const cJSON *address = zezeMember(e, "IPAddress");
  if (address != nullptr) {
    zezeRead(address, kDevAddress, rec);
  } else {
    SDK_LOG_AS(4, "getDevList", "%s", missingLine);
  }
}

// A new zero-filled player block read from "PlayerInfo", or null.
Player *readPlayer(const cJSON *e) {
  const cJSON *js = zezeMember(e, "PlayerInfo");
  if (js == nullptr) return nullptr;
  Player *p = new (std::nothrow) Player{};
  if (p != nullptr) zezeRead(js, kPlayer, *p);
  return p;
}

// The device list's condition body; the channel query sends one entry per
// count, empty ones without the caller's list.
std::string conditionBody(const tagTALVEXQueryCondition &c, bool emptyEntriesWithoutList) {
  const bool listed = c.dwNum > 0 && c.pstQueryInfoList != nullptr;
  cJSON *obj = nullptr;
  if (emptyEntriesWithoutList || listed) {
    obj = zezeWrite(kNum, Number{c.dwNum});
    const uint32_t n = c.dwNum > 0 ? static_cast<uint32_t>(c.dwNum) : 0;
    cJSON *arr = zezeWriteArray(kQuery, c.pstQueryInfoList, c.pstQueryInfoList ? n : 0);
    for (uint32_t i = 0; c.pstQueryInfoList == nullptr && i < n; ++i)
      zezeAppend(arr, zezeNewObject());
    zezeAttach(obj, "QueryInfoList", arr);
  } else {
    obj = zezeWrite(kNum, Number{0});
  }
  const Recursion recursion{c.dwRecursion};
  zezeWriteFields(obj, kRecursion, &recursion);
  return zezePrint(obj);
}

void addPlayer(cJSON *obj, const Player *p) {
  if (p == nullptr) return;
  PlayerBody body{p->udwPlayerID, p->audwUnused[0], p->audwUnused[1], {}, {}, {},
                  p->udwWidth,    p->udwHeight};
  std::memcpy(body.name, p->szPlayerName, sizeof body.name);
  std::memcpy(body.serverName, p->szManagementServerName, sizeof body.serverName);
  std::memcpy(body.serverIP, p->szManagementServerIP, sizeof body.serverIP);
  zezeWriteFields(obj, kPlayerInfoBody, &body);
}

void addChannelIndexes(cJSON *obj, uint32_t num, const uint32_t *list) {
  const UNumber count{num};
  zezeWriteFields(obj, kIndexNum, &count);
  // The indexes go out as signed numbers.
  std::vector<int32_t> indexes(list, list + num);
  zezeAttach(obj, "ChannelIndexList", zezeWriteNumbers(indexes.data(), num));
}

template <class R>
void addProtocolBlocks(cJSON *obj, const R &d, const ZezeTable &onvif, const ZezeTable &gb) {
  if (d.udwAccessProtocol == 1 || d.udwAccessProtocol == 2) {
    zezeWriteFields(obj, onvif, &d);
  } else if (d.udwAccessProtocol == 3) {
    zezeWriteFields(obj, gb, &d);
  }
}

}  // namespace

// "PIN" and "RSAPublicKey" for a password under the key of `info`; 200 when
// the password cannot be encrypted (then nothing may be sent).
int32_t zezeSystemAddPin(cJSON *obj, const CLoginInfo &info, const char *password) {
  std::string pin;
  if (RSAEncode(info.m_enAuthMode == 2, info.m_strRSAPublicKeyE, info.m_strRSAPublicKeyN, password,
                pin) != 0) {
    SDK_LOG(4, "rsa encrypt failed, nothing sent");
    return 200;
  }
  zezeAddText(obj, "PIN", pin);
  addRSAPublicKeyObject(obj, info);
  return 0;
}

int32_t CSystemZEZE::runWithSystemKey(const std::function<int32_t()> &inner, const char *function) {
  // Without a key every password would go out unencrypted or not at all.
  return runWithDeviceKey(*this, inner, function);
}

// ---- lists and details ----

int32_t CSystemZEZE::parseDevicesBasicInfo(const cJSON *pJsArray, Dev *pstInfo) {
  if (pJsArray == nullptr || pstInfo == nullptr) {
    SDK_LOG(4, "parseDevicesBasicInfo. Invalid param, pJsArray : %p",
            static_cast<const void *>(pJsArray));
    return kZezeInvalidParam;
  }
  Dev &rec = *pstInfo;
  zezeRead(pJsArray, kDevHead, rec);
  readDevAddress(pJsArray, rec, "getDevList fail, IPAddress Data is NULL");
  zezeRead(pJsArray, kDevListOnly, rec);
  zezeRead(pJsArray, kDevTail, rec);
  readDevProtocolBlocks(pJsArray, rec);
  UNumber declared{};
  zezeRead(pJsArray, kIndexNum, declared);
  const uint32_t indexNum = declared.value;
  if (indexNum > kMaxChannelIndexNum) {
    SDK_LOG(4, "parseDevicesBasicInfo, ChannelIndexNum %u above %u", indexNum, kMaxChannelIndexNum);
    return kZezeInvalidParam;
  }
  const cJSON *lock = zezeMember(pJsArray, "SmartLockInfo");
  if (lock != nullptr) {
    rec.pstSmartLockInfo = new (std::nothrow) Lock{};
    if (rec.pstSmartLockInfo != nullptr) {
      zezeRead(lock, kLock, *rec.pstSmartLockInfo);
      SDK_LOG(4, "pJsSmartLockInfo parse success,SN:%s", rec.pstSmartLockInfo->szSN);
    }
  }
  rec.pstPlayerInfo = readPlayer(pJsArray);
  zezeRead(pJsArray, kDevCounts, rec);
  rec.udwChannelIndexNum = indexNum;
  if (indexNum != 0) {
    rec.pudwChannelIndexList = new (std::nothrow) uint32_t[indexNum]();
    zezeReadNumbers(zezeMember(pJsArray, "ChannelIndexList"), rec.pudwChannelIndexList, indexNum);
  }
  return 0;
}

namespace {

// The elements of "BasicInfos" below `count`, each by the element reader; an
// element it refuses is dropped with whatever it had allocated.
template <class Parse>
int readDeviceArray(const char *name, const cJSON *data, int64_t count, CDevInfoQryList *pQuery,
                    Parse parse) {
  if (count <= 0) {
    SDK_LOG_AS(4, name, "GetDevList, no result");
    return kZezeNoResult;
  }
  const cJSON *arr = zezeMember(data, "BasicInfos");
  if (!cJSON_IsArray(arr)) {
    SDK_LOG_AS(4, name, "GetDevList, Device Data is NULL");
    return kZezeJsonError;
  }
  int i = 0;
  for (const cJSON *e = arr->child; e != nullptr && i < count; e = e->next, ++i) {
    if (pQuery->m_lstDevInfo.size() >= kZezeListCap) break;
    Dev rec{};
    if (parse(e, &rec) != 0) {
      SDK_LOG_AS(4, name, "parseDevicesBasicInfo fail, i:%d", i);
      CDevInfoQryList::releaseRecord(rec);
      continue;
    }
    pQuery->m_lstDevInfo.push_back(rec);
  }
  return 0;
}

}  // namespace

int32_t CSystemZEZE::getDevList(uint32_t udwDevType, CDevInfoQryList *pQuery) {
  if (pQuery == nullptr) return kZezeInvalidParam;
  const std::string path =
      udwDevType == 255 ? std::string("/ZEZE/V1.0/Devices/System/BasicInfos")
                        : formatText("/ZEZE/V1.0/Devices/System/BasicInfos?Type=%u", udwDevType);
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  Number num{};
  zezeRead(reply.data, kNum, num);
  return readDeviceArray(__func__, reply.data, num.value, pQuery,
                         [this](const cJSON *e, Dev *r) { return parseDevicesBasicInfo(e, r); });
}

int32_t CSystemZEZE::getDevListByPage(uint32_t udwDevType, tagTALVEXPageQuery *pstPageQuery,
                                      tagTALVEXPageResult *pstPageResult, CDevInfoQryList *pQuery) {
  if (pstPageQuery == nullptr || pstPageResult == nullptr || pQuery == nullptr)
    return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get,
               formatText("/ZEZE/V1.0/Devices/System/BasicInfos?Type=%u&Limit=%u&Offset=%u",
                          udwDevType, pstPageQuery->udwLimit, pstPageQuery->udwOffset),
               "", kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kPageResultNum, *pstPageResult);
  return readDeviceArray(__func__, reply.data, pstPageResult->udwNum, pQuery,
                         [this](const cJSON *e, Dev *r) { return parseDevicesBasicInfo(e, r); });
}

int32_t CSystemZEZE::getDevListByCondition(tagTALVEXQueryCondition *pstCond,
                                           tagTALVEXPageResult *pstPageResult,
                                           CDevInfoQryList *pQuery) {
  if (pstCond == nullptr || pstPageResult == nullptr || pQuery == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Post,
       formatText("/ZEZE/V1.0/Devices/System/BasicInfos/QueryByCondition?Limit=%d&Offset=%d",
                  pstCond->dwLimit, pstCond->dwOffset),
       conditionBody(*pstCond, false), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kPageResult, *pstPageResult);
  Number declared{};
  zezeRead(reply.data, kNum, declared);
  const int32_t num = declared.value;
  if (num <= 0) {
    SDK_LOG(4, "no result");
    return kZezeNoResult;
  }
  const cJSON *arr = zezeMember(reply.data, "DeviceList");
  if (!cJSON_IsArray(arr)) {
    SDK_LOG(4, "DeviceList is NULL");
    return kZezeJsonError;
  }
  const int32_t count = std::min(num, static_cast<int32_t>(arrayLength(arr)));
  pstPageResult->udwNum = static_cast<uint32_t>(count);
  int32_t i = 0;
  for (const cJSON *e = arr->child; e != nullptr && i < count; e = e->next, ++i) {
    Dev rec{};
    zezeRead(e, kDevHead, rec);
    readDevAddress(e, rec, "getDevList fail, IPAddress Data is NULL");
    zezeRead(e, kDevTail, rec);
    readDevProtocolBlocks(e, rec);
    rec.pstPlayerInfo = readPlayer(e);
    pQuery->m_lstDevInfo.push_back(rec);
  }
  return 0;
}

int32_t CSystemZEZE::getDevDetailInfo(int32_t dwDevID, Dev *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get,
               formatText("/ZEZE/V1.0/Devices/%d/System/BasicInfos", dwDevID), "", kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  Dev &rec = *pstInfo;
  zezeRead(reply.data, kDevHead, rec);
  readDevAddress(reply.data, rec, "getDevDetailInfo fail, IPAddress Data is NULL");
  zezeRead(reply.data, kDevListOnly, rec);
  const cJSON *player = zezeMember(reply.data, "PlayerInfo");
  if (player != nullptr && rec.pstPlayerInfo != nullptr)
    zezeRead(player, kPlayer, *rec.pstPlayerInfo);
  return 0;
}

int32_t CSystemZEZE::getXWDeviceInfo(Dev *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  Dev &rec = *pstInfo;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get,
       formatText("/ZEZE/V1.0/Devices/%u/System/BasicInfos", static_cast<uint32_t>(rec.dwDevID))},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kDevOne, rec);
  const cJSON *address = zezeMember(reply.data, "IPAddress");
  if (address == nullptr) {
    SDK_LOG(4, "pJsIPAddress is NULL");
    return kZezeJsonError;
  }
  zezeRead(address, kDevAddressTyped, rec);
  const cJSON *onvif = zezeMember(reply.data, "OnvifInfo");
  if (onvif != nullptr) {
    zezeRead(onvif, kDevOnvif, rec);
  } else if (rec.dwAccessProtocol == 1 || rec.dwAccessProtocol == 2) {
    SDK_LOG(4, "pJsOnvifInfo is NULL");
    return kZezeJsonError;
  }
  const cJSON *gb = zezeMember(reply.data, "GBInfo");
  if (gb != nullptr) {
    zezeRead(gb, kDevGB, rec);
  } else if (rec.dwAccessProtocol == 3) {
    SDK_LOG(4, "pJsGBInfo is NULL");
    return kZezeJsonError;
  }
  zezeRead(reply.data, kDevCounts, rec);
  UNumber declared{};
  zezeRead(reply.data, kIndexNum, declared);
  const uint32_t n = declared.value;
  if (n == 0) {
    rec.udwChannelIndexNum = 0;
    return 0;
  }
  if (rec.udwChannelIndexNum == 0 || rec.pudwChannelIndexList == nullptr) {
    rec.udwChannelIndexNum = n;
    return 130;
  }
  rec.udwChannelIndexNum = std::min(rec.udwChannelIndexNum, n);
  zezeReadNumbers(zezeMember(reply.data, "ChannelIndexList"), rec.pudwChannelIndexList,
                  rec.udwChannelIndexNum);
  return 0;
}

// ---- add, modify, delete ----

int32_t CSystemZEZE::batchAddDeviceEx(tagTALVEXDevBatchAddInfo *pstAddInfo,
                                      tagTALVEXDevAddResultList *pstResultList) {
  if (pstAddInfo == nullptr || pstResultList == nullptr) return kZezeInvalidParam;
  const std::string path =
      formatText("/ZEZE/V1.0/Devices/System/BasicInfos?Type=%u", pstAddInfo->udwType);
  if (pstResultList->udwNum == 0 || pstResultList->pstResultInfoList == nullptr) {
    SDK_LOG(4, "batch Add Muralis Device fail, udwNum: %u, pstResultInfoList:%p",
            pstResultList->udwNum, pstResultList->pstResultInfoList);
    return kZezeInvalidParam;
  }
  if (pstAddInfo->udwNum != 0 && pstAddInfo->pstDevList == nullptr) {
    SDK_LOG(4, "batch Add Device fail, udwNum: %u with no device list", pstAddInfo->udwNum);
    return kZezeInvalidParam;
  }
  const CLoginInfo info = getLoginInfo();
  for (uint32_t j = 0; j < pstAddInfo->udwNum; ++j) {
    const tagTALVEXDevAddInfo &d = pstAddInfo->pstDevList[j];
    if (d.udwChannelIndexNum != 0 && d.pudwChannelIndexList == nullptr) return 130;
  }
  cJSON *obj = zezeWrite(kUNum, UNumber{pstAddInfo->udwNum});
  cJSON *arr = zezeWriteArray(kAddHead, pstAddInfo->pstDevList, pstAddInfo->udwNum);
  zezeAttach(obj, "BasicInfos", arr);
  uint32_t j = 0;
  for (cJSON *e = arr->child; e != nullptr && j < pstAddInfo->udwNum; e = e->next, ++j) {
    const tagTALVEXDevAddInfo &d = pstAddInfo->pstDevList[j];
    if (d.udwChannelIndexNum != 0)
      addChannelIndexes(e, d.udwChannelIndexNum, d.pudwChannelIndexList);
    addPlayer(e, d.pstPlayerInfo);
    zezeWriteFields(e, kAddLogin, &d);
    // Each device's own password, never an empty one or the previous PIN.
    if (zezeSystemAddPin(e, info, d.szPassword) != 0) {
      cJSON_Delete(obj);
      return 200;
    }
    zezeWriteFields(e, kAddAddressBody, &d);
    addProtocolBlocks(e, d, kAddOnvif, kAddGB);
    zezeWriteFields(e, kAddTail, &d);
  }
  return zezeRun(*this, {"batchAddDevice", ZezeVerb::Post, path, zezePrint(obj)});
}

int32_t CSystemZEZE::batchAddDevice(tagTALVEXDevBatchAddInfo *pstAddInfo,
                                    tagTALVEXDevAddResultList *pstResultList) {
  if (pstAddInfo == nullptr || pstResultList == nullptr) return kZezeInvalidParam;
  return runWithSystemKey([&] { return batchAddDeviceEx(pstAddInfo, pstResultList); }, __func__);
}

int32_t CSystemZEZE::modifyDeviceInfoEx(tagTALVEXDevModifyInfo *pstModifyInfo) {
  if (pstModifyInfo == nullptr) return kZezeInvalidParam;
  const tagTALVEXDevModifyInfo &d = *pstModifyInfo;
  const CLoginInfo info = getLoginInfo();
  cJSON *e = zezeWrite(kModifyHead, d);
  if (d.szPassword[0] != '\0' && zezeSystemAddPin(e, info, d.szPassword) != 0) {
    cJSON_Delete(e);
    return 200;
  }
  zezeWriteFields(e, kModifyAddressBody, &d);
  addProtocolBlocks(e, d, kModifyOnvif, kModifyGB);
  if (d.udwChannelIndexNum != 0 && d.pudwChannelIndexList != nullptr)
    addChannelIndexes(e, d.udwChannelIndexNum, d.pudwChannelIndexList);
  addPlayer(e, d.pstPlayerInfo);
  return zezeRun(*this,
                 {"modifyDeviceInfo", ZezeVerb::Put,
                  formatText("/ZEZE/V1.0/Devices/%u/System/BasicInfos", d.udwDevID), zezePrint(e)});
}

int32_t CSystemZEZE::modifyDeviceInfo(tagTALVEXDevModifyInfo *pstModifyInfo) {
  if (pstModifyInfo == nullptr) return kZezeInvalidParam;
  // Without a password nothing is encrypted: no key is needed.
  if (pstModifyInfo->szPassword[0] == '\0')
    return runWithSystemKeyRefresh([&] { return modifyDeviceInfoEx(pstModifyInfo); }, __func__);
  return runWithSystemKey([&] { return modifyDeviceInfoEx(pstModifyInfo); }, __func__);
}

int32_t CSystemZEZE::batchDelDevice(tagTALVEXDevBatchDelInfo *pstDelInfo,
                                    tagTALVEXDevDelResultList *pstResultList) {
  if (pstDelInfo == nullptr || pstResultList == nullptr) return kZezeInvalidParam;
  if (pstDelInfo->udwNum != 0 && pstDelInfo->pdwDevIDList == nullptr) {
    SDK_LOG(4, "batchDelDevice, udwNum: %u with no ID list", pstDelInfo->udwNum);
    return kZezeInvalidParam;
  }
  cJSON *obj = zezeWrite(kUNum, UNumber{pstDelInfo->udwNum});
  zezeAttach(obj, "Devices", zezeWriteNumbers(pstDelInfo->pdwDevIDList, pstDelInfo->udwNum));
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Delete,
               formatText("/ZEZE/V1.0/Devices/System/BasicInfos?Type=%u", pstDelInfo->udwType),
               zezePrint(obj)},
              reply);
  if (rc != kZezeOk) return rc;
  const cJSON *result = zezeMember(reply.data, "Result");
  if (result == nullptr) {
    SDK_LOG(4, "batchDelDevice, Result Data is NULL");
    return kZezeJsonError;
  }
  zezeRead(reply.data, kDelCount, *pstResultList);
  if (pstResultList->pstResultInfoList == nullptr) return 0;
  // The caller's list holds one entry per ID it named, no more.
  const uint32_t count = std::min(pstResultList->udwNum, pstDelInfo->udwNum);
  uint32_t k = 0;
  for (const cJSON *e = result->child; e != nullptr && k < count; e = e->next, ++k)
    zezeRead(e, kDelResult, pstResultList->pstResultInfoList[k]);
  return 0;
}

int32_t CSystemZEZE::deleteXWDeviceInfo(uint32_t udwDevID) {
  return zezeRun(
      *this, {__func__, ZezeVerb::Delete,
              formatText("/ZEZE/V1.0/Devices/%u/System/BasicInfos", udwDevID), "", kZezePathShort});
}

// ---- channel details ----

namespace {

using ChnDetail = tagTALVEXChnDetailInfo;
constexpr ZezeField kChnDetailFields[] = {
    ZEZE_FIELD(ChnDetail, udwChannelID, "ID", UInt32),
    ZEZE_FIELD(ChnDetail, szName, "Name", Text),
    ZEZE_FIELD(ChnDetail, udwStatus, "Status", UInt32),
    ZEZE_FIELD(ChnDetail, udwOfflineReason, "OfflineReason", UInt32),
    ZEZE_FIELD(ChnDetail, szGBID, "GBID", Text),
    ZEZE_FIELD(ChnDetail, bPtzSupport, "PtzSupport", Flag),
};
constexpr ZezeTable kChnDetail{kChnDetailFields, sizeof(ChnDetail)};
constexpr ZezeField kChnDetailVmsFields[] = {
    ZEZE_FIELD(ChnDetail, udwOrgID, "OrgID", UInt32),
    ZEZE_FIELD(ChnDetail, udwDevID, "DevID", UInt32),
    ZEZE_FIELD(ChnDetail, szDevName, "DevName", Text),
    ZEZE_FIELD(ChnDetail, udwChlIndex, "ChlIndex", UInt32),
    ZEZE_FIELD(ChnDetail, udwPermission, "Permission", UInt32),
};
constexpr ZezeTable kChnDetailVms{kChnDetailVmsFields, sizeof(ChnDetail)};
constexpr ZezeField kChnAudioFields[] = {
    ZEZE_FIELD(ChnDetail, udwAudioResID, "AudioResID", UInt32),
};
constexpr ZezeTable kChnAudio{kChnAudioFields, sizeof(ChnDetail)};
constexpr ZezeField kStreamFields[] = {
    ZEZE_FIELD(tagTALVEXChnStreamInfo, udwStreamIndex, "StreamIndex", UInt32),
    ZEZE_FIELD(tagTALVEXChnStreamInfo, udwEncodeFormat, "EncodeFormat", UInt32),
};
constexpr ZezeTable kStream{kStreamFields, sizeof(tagTALVEXChnStreamInfo)};

using Enc = tagstTALVEXDevChnEncodeInfo;
constexpr ZezeField kEncStreamFields[] = {
    ZEZE_FIELD(tagstTALVEXDevChnStreamInfo, udwStreamIndex, "StreamIndex", UInt32),
    ZEZE_FIELD(tagstTALVEXDevChnStreamInfo, udwEncodeFormat, "EncodeFormat", UInt32),
};
constexpr ZezeTable kEncStream{kEncStreamFields, sizeof(tagstTALVEXDevChnStreamInfo)};
constexpr ZezeField kEncListFields[] = {
    ZEZE_FIELD(Enc, dwChannelID, "ID", Int32),
    ZEZE_FIELD(Enc, szName, "Name", Text),
    ZEZE_FIELD(Enc, dwStatus, "Status", Int32),
    ZEZE_FIELD(Enc, bPtzSupport, "PtzSupport", Flag),
    ZEZE_FIELD(Enc, dwStreamNum, "StreamNum", Int32),
    ZEZE_FIELD(Enc, dwAudioResID, "AudioResID", Int32),
};
constexpr ZezeTable kEncList{kEncListFields, sizeof(Enc)};
constexpr ZezeField kEncVmsFields[] = {
    ZEZE_FIELD(Enc, dwOrgID, "OrgID", Int32),
    ZEZE_FIELD(Enc, dwDevID, "DevID", Int32),
    ZEZE_FIELD(Enc, dwChlIndex, "ChlIndex", Int32),
    ZEZE_FIELD(Enc, udwPermission, "Permission", UInt32),
};
constexpr ZezeTable kEncVms{kEncVmsFields, sizeof(Enc)};

}  // namespace

int32_t CSystemZEZE::getChnDetailInfo(ChnDetail *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  ChnDetail &rec = *pstInfo;
  // The caller's count on entry is the room its stream list has.
  const uint32_t capacity = rec.udwStreamNum;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get,
               formatText("/ZEZE/V1.0/Channels/%u/System/VideoDetailInfos", rec.udwChannelID)},
              reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kChnDetail, rec);
  UNumber declared{rec.udwStreamNum};
  zezeRead(reply.data, kStreamNum, declared);
  const uint32_t streams = declared.value;
  rec.udwStreamNum = streams;
  const cJSON *list = zezeMember(reply.data, "StreamInfoList");
  if (streams != 0 && cJSON_IsArray(list) && rec.pstStreamInfoList != nullptr) {
    const uint32_t count = std::min(capacity, streams);
    uint32_t i = 0;
    for (const cJSON *e = list->child; e != nullptr && i < count; e = e->next, ++i)
      zezeRead(e, kStream, rec.pstStreamInfoList[i]);
  }
  zezeRead(reply.data, kChnAudio, rec);
  const cJSON *vms = zezeMember(reply.data, "VMSCommon");
  if (vms == nullptr) {
    SDK_LOG(4, "VMSCommon is NULL");
    return kZezeJsonError;
  }
  zezeRead(vms, kChnDetailVms, rec);
  return 0;
}

int32_t CSystemZEZE::getDevDevChnDetailInfoList(CDevChnQryList *pQuery,
                                                tagTALVEXQueryCondition *pstCond,
                                                tagTALVEXPageResult *pstResult) {
  if (pQuery == nullptr || pstCond == nullptr || pstResult == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Post,
       formatText("/ZEZE/V1.0/Channels/System/VideoDetailInfos/QueryByCondition?Limit=%d&Offset=%d",
                  pstCond->dwLimit, pstCond->dwOffset),
       conditionBody(*pstCond, true)},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kPageResultNum, *pstResult);
  const cJSON *arr = zezeMember(reply.data, "VideoDetailInfoList");
  if (!cJSON_IsArray(arr)) {
    SDK_LOG(4, "getChlDeviceDetailList. Device Detail Data NULL");
    return kZezeFailed;
  }
  const uint32_t count = std::min(pstResult->udwNum, arrayLength(arr));
  if (count == 0) {
    SDK_LOG(4, "getChlDeviceDetailList. Channel device list is empty");
    return kZezeNothingFound;
  }
  uint32_t i = 0;
  for (const cJSON *e = arr->child; e != nullptr && i < count; e = e->next, ++i) {
    Enc rec{};
    zezeRead(e, kEncList, rec);
    // "StreamNum" stays as the device sent it; only the array bounds this.
    zezeReadArray(zezeMember(e, "StreamInfoList"), kEncStream, rec.astStreamInfo,
                  std::size(rec.astStreamInfo));
    const cJSON *vms = zezeMember(e, "VMSCommon");
    if (vms == nullptr) {
      SDK_LOG(4, "VMSCommon is NULL");
      return kZezeJsonError;
    }
    zezeRead(vms, kEncVms, rec);
    pQuery->m_lstEncode.push_back(rec);
  }
  return 0;
}

std::span<const ZezeNamedTable> zezeTablesOfSystemZezeDevices() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kDevAddress", &kDevAddress},
      {"kDevAddressTyped", &kDevAddressTyped},
      {"kDevOnvif", &kDevOnvif},
      {"kDevGB", &kDevGB},
      {"kDevHead", &kDevHead},
      {"kDevListOnly", &kDevListOnly},
      {"kDevOne", &kDevOne},
      {"kDevTail", &kDevTail},
      {"kDevCounts", &kDevCounts},
      {"kLock", &kLock},
      {"kPlayerResolution", &kPlayerResolution},
      {"kPlayer", &kPlayer},
      {"kChnDetail", &kChnDetail},
      {"kChnDetailVms", &kChnDetailVms},
      {"kStream", &kStream},
      {"kEncStream", &kEncStream},
      {"kEncList", &kEncList},
      {"kEncVms", &kEncVms},
      {"kChnAudio", &kChnAudio},
      {"kNum", &kNum},
      {"kUNum", &kUNum},
      {"kIndexNum", &kIndexNum},
      {"kStreamNum", &kStreamNum},
      {"kPageResult", &kPageResult},
      {"kPageResultNum", &kPageResultNum},
      {"kQuery", &kQuery},
      {"kRecursion", &kRecursion},
      {"kPlayerBodyResolution", &kPlayerBodyResolution},
      {"kPlayerBody", &kPlayerBody},
      {"kPlayerInfoBody", &kPlayerInfoBody},
      {"kOnvifBody", &kOnvifBody},
      {"kGBBody", &kGBBody},
      {"kAddOnvif", &kAddOnvif},
      {"kAddGB", &kAddGB},
      {"kModifyOnvif", &kModifyOnvif},
      {"kModifyGB", &kModifyGB},
      {"kAddAddress", &kAddAddress},
      {"kAddAddressBody", &kAddAddressBody},
      {"kModifyAddress", &kModifyAddress},
      {"kModifyAddressBody", &kModifyAddressBody},
      {"kAddHead", &kAddHead},
      {"kAddLogin", &kAddLogin},
      {"kAddTail", &kAddTail},
      {"kModifyHead", &kModifyHead},
      {"kDelResult", &kDelResult},
      {"kDelCount", &kDelCount},
  };
  return kAll;
}

}  // namespace ns_RirIRE
