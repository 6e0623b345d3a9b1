// CSystemZEZE: the devices a recorder or platform manages (lists, details,
// add, modify, delete) and the video channels it lists by condition.
#include <new>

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

// The access-protocol dependent blocks; a missing one is logged.
void readDevProtocolBlocks(const cJSON *e, Dev &rec) {
  const cJSON *onvif = cJSON_GetObjectItem(e, "OnvifInfo");
  if (onvif != nullptr) {
    zezeRead(onvif, kDevOnvif, rec);
  } else if (rec.dwAccessProtocol == 1 || rec.dwAccessProtocol == 2) {
    SDK_LOG_AS(4, "parseDevicesBasicInfo", "pJsOnvifInfo is NULL");
  }
  const cJSON *gb = cJSON_GetObjectItem(e, "GBInfo");
  if (gb != nullptr) {
    zezeRead(gb, kDevGB, rec);
  } else if (rec.dwAccessProtocol == 3) {
    SDK_LOG_AS(4, "parseDevicesBasicInfo", "pJsGBInfo is NULL");
  }
}

void readDevAddress(const cJSON *e, Dev &rec, const char *missingLine) {
  const cJSON *address = cJSON_GetObjectItem(e, "IPAddress");
  if (address != nullptr) {
    zezeRead(address, kDevAddress, rec);
  } else {
    SDK_LOG_AS(4, "getDevList", "%s", missingLine);
  }
}

// A new zero-filled player block read from "PlayerInfo", or null.
Player *readPlayer(const cJSON *e) {
  const cJSON *js = cJSON_GetObjectItem(e, "PlayerInfo");
  if (js == nullptr) return nullptr;
  Player *p = new (std::nothrow) Player{};
  if (p != nullptr) zezeRead(js, kPlayer, *p);
  return p;
}

// The device list's condition body.
std::string conditionBody(const tagTALVEXQueryCondition &c, bool emptyEntriesWithoutList) {
  cJSON *obj = cJSON_CreateObject();
  const bool listed = c.dwNum > 0 && c.pstQueryInfoList != nullptr;
  if (emptyEntriesWithoutList) {
    cJSON_AddNumberToObject(obj, "Num", c.dwNum);
    cJSON *arr = cJSON_AddArrayToObject(obj, "QueryInfoList");
    for (int32_t i = 0; i < c.dwNum; ++i) {
      cJSON *q = cJSON_CreateObject();
      if (c.pstQueryInfoList != nullptr) {
        const tagTALVEXQueryInfo &qi = c.pstQueryInfoList[i];
        cJSON_AddNumberToObject(q, "QryType", qi.dwQryType);
        cJSON_AddNumberToObject(q, "QryCondition", qi.dwQryCondition);
        cJSON_AddStringToObject(q, "QryData", qi.szQryData);
      }
      cJSON_AddItemToArray(arr, q);
    }
  } else if (listed) {
    cJSON_AddNumberToObject(obj, "Num", c.dwNum);
    cJSON *arr = cJSON_AddArrayToObject(obj, "QueryInfoList");
    for (int32_t i = 0; i < c.dwNum; ++i) {
      const tagTALVEXQueryInfo &qi = c.pstQueryInfoList[i];
      cJSON *q = cJSON_CreateObject();
      cJSON_AddNumberToObject(q, "QryType", qi.dwQryType);
      cJSON_AddNumberToObject(q, "QryCondition", qi.dwQryCondition);
      cJSON_AddStringToObject(q, "QryData", qi.szQryData);
      cJSON_AddItemToArray(arr, q);
    }
  } else {
    cJSON_AddNumberToObject(obj, "Num", 0);
  }
  cJSON_AddNumberToObject(obj, "Recursion", c.dwRecursion);
  return zezePrint(obj);
}

// ---- add and modify: the body pieces ----

void addPlayer(cJSON *obj, const Player *p) {
  if (p == nullptr) return;
  cJSON *js = cJSON_AddObjectToObject(obj, "PlayerInfo");
  cJSON_AddNumberToObject(js, "PlayerID", p->udwPlayerID);
  cJSON_AddNumberToObject(js, "Vendor", p->audwUnused[0]);
  cJSON_AddNumberToObject(js, "Model", p->audwUnused[1]);
  cJSON_AddStringToObject(js, "PlayerName", p->szPlayerName);
  cJSON_AddStringToObject(js, "PlayerManagementServerName", p->szManagementServerName);
  cJSON_AddStringToObject(js, "PlayerManagementServerIP", p->szManagementServerIP);
  cJSON *res = cJSON_AddObjectToObject(js, "Resolution");
  cJSON_AddNumberToObject(res, "Width", p->udwWidth);
  cJSON_AddNumberToObject(res, "Height", p->udwHeight);
}

void addChannelIndexes(cJSON *obj, uint32_t num, const uint32_t *list) {
  cJSON_AddNumberToObject(obj, "ChannelIndexNum", num);
  cJSON *arr = cJSON_AddArrayToObject(obj, "ChannelIndexList");
  for (uint32_t i = 0; i < num; ++i)
    cJSON_AddItemToArray(arr, cJSON_CreateNumber(static_cast<int32_t>(list[i])));
}

template <class R>
void addProtocolBlocks(cJSON *obj, const R &d) {
  if (d.udwAccessProtocol == 1 || d.udwAccessProtocol == 2) {
    cJSON *js = cJSON_AddObjectToObject(obj, "OnvifInfo");
    cJSON_AddNumberToObject(js, "TransportMode", d.stOnvifInfo.udwTransportMode);
  } else if (d.udwAccessProtocol == 3) {
    cJSON *js = cJSON_AddObjectToObject(obj, "GBInfo");
    cJSON_AddStringToObject(js, "GBID", d.stGBInfo.szGBID);
    cJSON_AddNumberToObject(js, "TransportMode", d.stGBInfo.udwTransportMode);
  }
}

template <class R>
void addAddress(cJSON *obj, const R &d) {
  cJSON *js = cJSON_AddObjectToObject(obj, "IPAddress");
  cJSON_AddNumberToObject(js, "Type", d.dwIPType);
  cJSON_AddStringToObject(js, "IP", d.szIP);
  cJSON_AddNumberToObject(js, "Port", d.dwPort);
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
  cJSON_AddStringToObject(obj, "PIN", pin.c_str());
  cJSON *key = cJSON_AddObjectToObject(obj, "RSAPublicKey");
  cJSON_AddStringToObject(key, "RSAPublicKeyE", info.m_strRSAPublicKeyE.c_str());
  cJSON_AddStringToObject(key, "RSAPublicKeyN", info.m_strRSAPublicKeyN.c_str());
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
  uint32_t indexNum = 0;
  GetUINT32(pJsArray, "ChannelIndexNum", indexNum);
  if (indexNum > kMaxChannelIndexNum) {
    SDK_LOG(4, "parseDevicesBasicInfo, ChannelIndexNum %u above %u", indexNum, kMaxChannelIndexNum);
    return kZezeInvalidParam;
  }
  const cJSON *lock = cJSON_GetObjectItem(pJsArray, "SmartLockInfo");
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
    const cJSON *list = cJSON_GetObjectItem(pJsArray, "ChannelIndexList");
    if (rec.pudwChannelIndexList != nullptr && cJSON_IsArray(list)) {
      uint32_t i = 0;
      for (const cJSON *v = list->child; v != nullptr && i < indexNum; v = v->next, ++i)
        rec.pudwChannelIndexList[i] = GetUINT32Value(v);
    }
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
  const cJSON *arr = cJSON_GetObjectItem(data, "BasicInfos");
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
  int32_t num = 0;
  GetINT32(reply.data, "Num", num);
  return readDeviceArray(__func__, reply.data, num, pQuery,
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
  GetUINT32(reply.data, "Total", pstPageResult->udwTotal);
  GetUINT32(reply.data, "Offset", pstPageResult->udwOffset);
  GetUINT32(reply.data, "Num", pstPageResult->udwNum);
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
  GetUINT32(reply.data, "Total", pstPageResult->udwTotal);
  GetUINT32(reply.data, "Offset", pstPageResult->udwOffset);
  int32_t num = 0;
  GetINT32(reply.data, "Num", num);
  if (num <= 0) {
    SDK_LOG(4, "no result");
    return kZezeNoResult;
  }
  const cJSON *arr = cJSON_GetObjectItem(reply.data, "DeviceList");
  if (!cJSON_IsArray(arr)) {
    SDK_LOG(4, "DeviceList is NULL");
    return kZezeJsonError;
  }
  const int32_t count = std::min(num, cJSON_GetArraySize(arr));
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
  const cJSON *player = cJSON_GetObjectItem(reply.data, "PlayerInfo");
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
  const cJSON *address = cJSON_GetObjectItem(reply.data, "IPAddress");
  if (address == nullptr) {
    SDK_LOG(4, "pJsIPAddress is NULL");
    return kZezeJsonError;
  }
  zezeRead(address, kDevAddressTyped, rec);
  const cJSON *onvif = cJSON_GetObjectItem(reply.data, "OnvifInfo");
  if (onvif != nullptr) {
    zezeRead(onvif, kDevOnvif, rec);
  } else if (rec.dwAccessProtocol == 1 || rec.dwAccessProtocol == 2) {
    SDK_LOG(4, "pJsOnvifInfo is NULL");
    return kZezeJsonError;
  }
  const cJSON *gb = cJSON_GetObjectItem(reply.data, "GBInfo");
  if (gb != nullptr) {
    zezeRead(gb, kDevGB, rec);
  } else if (rec.dwAccessProtocol == 3) {
    SDK_LOG(4, "pJsGBInfo is NULL");
    return kZezeJsonError;
  }
  zezeRead(reply.data, kDevCounts, rec);
  uint32_t n = 0;
  GetUINT32(reply.data, "ChannelIndexNum", n);
  if (n == 0) {
    rec.udwChannelIndexNum = 0;
    return 0;
  }
  if (rec.udwChannelIndexNum == 0 || rec.pudwChannelIndexList == nullptr) {
    rec.udwChannelIndexNum = n;
    return 130;
  }
  rec.udwChannelIndexNum = std::min(rec.udwChannelIndexNum, n);
  const cJSON *list = cJSON_GetObjectItem(reply.data, "ChannelIndexList");
  if (cJSON_IsArray(list)) {
    uint32_t i = 0;
    for (const cJSON *v = list->child; v != nullptr && i < rec.udwChannelIndexNum; v = v->next, ++i)
      rec.pudwChannelIndexList[i] = GetUINT32Value(v);
  }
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
  cJSON *obj = cJSON_CreateObject();
  cJSON_AddNumberToObject(obj, "Num", pstAddInfo->udwNum);
  cJSON *arr = cJSON_AddArrayToObject(obj, "BasicInfos");
  for (uint32_t j = 0; j < pstAddInfo->udwNum; ++j) {
    const tagTALVEXDevAddInfo &d = pstAddInfo->pstDevList[j];
    if (d.udwChannelIndexNum != 0 && d.pudwChannelIndexList == nullptr) {
      cJSON_Delete(obj);
      return 130;
    }
    cJSON *e = cJSON_CreateObject();
    cJSON_AddItemToArray(arr, e);
    cJSON_AddNumberToObject(e, "ReqSeq", d.udwReqSeq);
    cJSON_AddNumberToObject(e, "AccessProtocol", d.udwAccessProtocol);
    cJSON_AddStringToObject(e, "Name", d.szName);
    cJSON_AddNumberToObject(e, "Type", d.udwType);
    cJSON_AddNumberToObject(e, "SubType", d.udwSubType);
    cJSON_AddNumberToObject(e, "ServerID", d.udwServerID);
    cJSON_AddNumberToObject(e, "OrgID", d.udwOrgID);
    cJSON_AddStringToObject(e, "Description", d.szDescription);
    cJSON_AddNumberToObject(e, "IsPTZNeeded", d.bIsPTZNeeded);
    cJSON_AddStringToObject(e, "DeviceCode", d.szDeviceCode);
    cJSON_AddNumberToObject(e, "CustomProtocolID", d.udwCustomProtocolID);
    cJSON_AddNumberToObject(e, "ChannelMaxNum", d.udwChannelMaxNum);
    if (d.udwChannelIndexNum != 0)
      addChannelIndexes(e, d.udwChannelIndexNum, d.pudwChannelIndexList);
    addPlayer(e, d.pstPlayerInfo);
    cJSON_AddStringToObject(e, "LoginName", d.szLoginName);
    // Each device's own password, never an empty one or the previous PIN.
    if (zezeSystemAddPin(e, info, d.szPassword) != 0) {
      cJSON_Delete(obj);
      return 200;
    }
    addAddress(e, d);
    addProtocolBlocks(e, d);
    cJSON_AddStringToObject(e, "SN", d.szSN);
    cJSON_AddStringToObject(e, "IMEI", d.szIMEI);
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
  cJSON *e = cJSON_CreateObject();
  cJSON_AddNumberToObject(e, "AccessProtocol", d.udwAccessProtocol);
  cJSON_AddStringToObject(e, "Name", d.szName);
  cJSON_AddNumberToObject(e, "Type", d.udwType);
  cJSON_AddNumberToObject(e, "SubType", d.udwSubType);
  cJSON_AddNumberToObject(e, "ServerID", d.udwServerID);
  cJSON_AddNumberToObject(e, "OrgID", d.udwOrgID);
  cJSON_AddStringToObject(e, "Description", d.szDescription);
  cJSON_AddNumberToObject(e, "IsPTZNeeded", d.bIsPTZNeeded);
  cJSON_AddNumberToObject(e, "CustomProtocolID", d.udwCustomProtocolID);
  cJSON_AddNumberToObject(e, "ChannelMaxNum", d.udwChannelMaxNum);
  cJSON_AddStringToObject(e, "LoginName", d.szLoginName);
  if (d.szPassword[0] != '\0' && zezeSystemAddPin(e, info, d.szPassword) != 0) {
    cJSON_Delete(e);
    return 200;
  }
  addAddress(e, d);
  addProtocolBlocks(e, d);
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
  cJSON *obj = cJSON_CreateObject();
  cJSON_AddNumberToObject(obj, "Num", pstDelInfo->udwNum);
  cJSON *arr = cJSON_AddArrayToObject(obj, "Devices");
  for (uint32_t i = 0; i < pstDelInfo->udwNum; ++i)
    cJSON_AddItemToArray(arr, cJSON_CreateNumber(pstDelInfo->pdwDevIDList[i]));
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Delete,
               formatText("/ZEZE/V1.0/Devices/System/BasicInfos?Type=%u", pstDelInfo->udwType),
               zezePrint(obj)},
              reply);
  if (rc != kZezeOk) return rc;
  const cJSON *result = cJSON_GetObjectItem(reply.data, "Result");
  if (result == nullptr) {
    SDK_LOG(4, "batchDelDevice, Result Data is NULL");
    return kZezeJsonError;
  }
  GetUINT32(reply.data, "Num", pstResultList->udwNum);
  if (pstResultList->pstResultInfoList == nullptr) return 0;
  // The caller's list holds one entry per ID it named, no more.
  const uint32_t count = std::min(pstResultList->udwNum, pstDelInfo->udwNum);
  uint32_t k = 0;
  for (const cJSON *e = result->child; e != nullptr && k < count; e = e->next, ++k) {
    GetINT32(e, "ID", pstResultList->pstResultInfoList[k].dwID);
    GetINT32(e, "ResultCode", pstResultList->pstResultInfoList[k].dwResultCode);
  }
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
  uint32_t streams = rec.udwStreamNum;
  GetUINT32(reply.data, "StreamNum", streams);
  rec.udwStreamNum = streams;
  const cJSON *list = cJSON_GetObjectItem(reply.data, "StreamInfoList");
  if (streams != 0 && cJSON_IsArray(list) && rec.pstStreamInfoList != nullptr) {
    const uint32_t count = std::min(capacity, streams);
    uint32_t i = 0;
    for (const cJSON *e = list->child; e != nullptr && i < count; e = e->next, ++i)
      zezeRead(e, kStream, rec.pstStreamInfoList[i]);
  }
  GetUINT32(reply.data, "AudioResID", rec.udwAudioResID);
  const cJSON *vms = cJSON_GetObjectItem(reply.data, "VMSCommon");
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
  GetUINT32(reply.data, "Total", pstResult->udwTotal);
  GetUINT32(reply.data, "Offset", pstResult->udwOffset);
  GetUINT32(reply.data, "Num", pstResult->udwNum);
  const cJSON *arr = cJSON_GetObjectItem(reply.data, "VideoDetailInfoList");
  if (!cJSON_IsArray(arr)) {
    SDK_LOG(4, "getChlDeviceDetailList. Device Detail Data NULL");
    return kZezeFailed;
  }
  const uint32_t count =
      std::min(pstResult->udwNum, static_cast<uint32_t>(cJSON_GetArraySize(arr)));
  if (count == 0) {
    SDK_LOG(4, "getChlDeviceDetailList. Channel device list is empty");
    return kZezeNothingFound;
  }
  uint32_t i = 0;
  for (const cJSON *e = arr->child; e != nullptr && i < count; e = e->next, ++i) {
    Enc rec{};
    zezeRead(e, kEncList, rec);
    // "StreamNum" stays as the device sent it; only the array bounds this.
    const cJSON *streams = cJSON_GetObjectItem(e, "StreamInfoList");
    if (cJSON_IsArray(streams)) {
      size_t k = 0;
      for (const cJSON *s = streams->child; s != nullptr && k < std::size(rec.astStreamInfo);
           s = s->next, ++k)
        zezeRead(s, kEncStream, rec.astStreamInfo[k]);
    }
    const cJSON *vms = cJSON_GetObjectItem(e, "VMSCommon");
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
  };
  return kAll;
}

}  // namespace ns_RirIRE
