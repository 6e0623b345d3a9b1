// Outside systems a publishing server logs in to (sub-systems), their
// on-line state, and the devices bound to them.
#include <algorithm>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_id_result.h"
#include "sdk/records/talvex_ipm_records2.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/ipm_zeze_shared.h"
#include "sdk/zeze/security_zeze.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kSubSystemPath = "/ZEZE/V1.0/IPM/SubSystem";
constexpr const char *kKeyExFailLine = "Get RSA Public Key EX  faild";

using Address = tagTALVEXIPMIPAddress;
constexpr ZezeField kAddressFields[] = {
    ZEZE_FIELD(Address, dwType, "Type", Int32),
    ZEZE_FIELD(Address, szIP, "IP", Text),
    ZEZE_FIELD(Address, dwPort, "Port", Int32),
};
constexpr ZezeTable kAddressTable{kAddressFields, sizeof(Address)};

using SubSystem = tagTALVEXIPMSubSystemInfo;
// What a read fills of a sub-system before its backup addresses.
constexpr ZezeField kSubSystemFields[] = {
    ZEZE_FIELD(SubSystem, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(SubSystem, udwProtocolType, "ProtocolType", UInt32),
    ZEZE_FIELD(SubSystem, udwSubSystemID, "SubSystemID", UInt32),
    ZEZE_FIELD(SubSystem, szUserName, "UserName", Text),
    ZEZE_FIELD(SubSystem, szPIN, "PIN", Text),
    ZEZE_OBJECT(SubSystem, stIPAddress, "IPAddress", kAddressTable),
};
constexpr ZezeTable kSubSystemTable{kSubSystemFields, sizeof(SubSystem)};

using Binding = tagTALVEXIPMDeviceBindInfo;
constexpr ZezeField kBindingFields[] = {
    ZEZE_FIELD(Binding, udwDeviceID, "DeviceID", UInt32),
    ZEZE_FIELD(Binding, szRelativeDeviceCode, "RelativeDeviceCode", Text),
};
constexpr ZezeTable kBindingTable{kBindingFields, sizeof(Binding)};

// The sub-system body's parts, in the order they go out.
constexpr ZezeField kSubSystemHeadFields[] = {
    ZEZE_FIELD(SubSystem, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(SubSystem, udwProtocolType, "ProtocolType", UInt32),
    ZEZE_FIELD(SubSystem, udwSubSystemID, "SubSystemID", UInt32),
    ZEZE_FIELD(SubSystem, szUserName, "UserName", Text),
};
constexpr ZezeTable kSubSystemHeadTable{kSubSystemHeadFields, sizeof(SubSystem)};
constexpr ZezeField kSubSystemAddressFields[] = {
    ZEZE_OBJECT(SubSystem, stIPAddress, "IPAddress", kAddressTable),
};
constexpr ZezeTable kSubSystemAddressTable{kSubSystemAddressFields, sizeof(SubSystem)};
constexpr ZezeField kBackupCountFields[] = {
    ZEZE_FIELD(SubSystem, udwBackupIPAddressNum, "BackupIPAddressNum", UInt32),
};
constexpr ZezeTable kBackupCountTable{kBackupCountFields, sizeof(SubSystem)};
// The PIN the server keeps: sent empty.
struct KeptPin {
  char pin[1];
};
constexpr ZezeField kKeptPinFields[] = {ZEZE_FIELD(KeptPin, pin, "PIN", Text)};
constexpr ZezeTable kKeptPinTable{kKeptPinFields, sizeof(KeptPin)};

using Status = tagTALVEXIPMSubSystemStatus;
constexpr ZezeField kStatusFields[] = {
    ZEZE_FIELD(Status, udwStatus, "Status", UInt32),
    ZEZE_FIELD(Status, udwOfflineReason, "OfflineReason", UInt32),
};
constexpr ZezeTable kStatusTable{kStatusFields, sizeof(Status)};

using IDResult = tagTALVEXIDResult;
constexpr ZezeField kIDResultFields[] = {
    ZEZE_FIELD(IDResult, dwResultCode, "ResultCode", Int32),
    ZEZE_FIELD(IDResult, dwID, "ID", Int32),
};
constexpr ZezeTable kIDResultTable{kIDResultFields, sizeof(IDResult)};

using BatchResult = tagTALVEXBatchResult;
constexpr ZezeField kBatchResultFields[] = {
    ZEZE_FIELD(BatchResult, udwReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(BatchResult, udwResultCode, "ResultCode", UInt32),
    ZEZE_FIELD(BatchResult, udwID, "ID", UInt32),
};
constexpr ZezeTable kBatchResultTable{kBatchResultFields, sizeof(BatchResult)};
using BatchStatus = tagTALVEXBatchStatusResultList;
constexpr ZezeField kBatchStatusFields[] = {ZEZE_FIELD(BatchStatus, udwStatus, "Status", UInt32)};
constexpr ZezeTable kBatchStatusTable{kBatchStatusFields, sizeof(BatchStatus)};

using Bindings = tagTALVEXIPMDeviceBindInfoList;
constexpr ZezeField kBindingCountFields[] = {
    ZEZE_FIELD(Bindings, udwDeviceNum, "DeviceNum", UInt32),
};
constexpr ZezeTable kBindingCountTable{kBindingCountFields, sizeof(Bindings)};

// The counts of these replies and bodies.
struct Number {
  uint32_t value;
};
constexpr ZezeField kNumFields[] = {ZEZE_FIELD(Number, value, "Num", UInt32)};
constexpr ZezeTable kNumTable{kNumFields, sizeof(Number)};
constexpr ZezeField kSubSystemIDFields[] = {ZEZE_FIELD(Number, value, "SubSystemID", UInt32)};
constexpr ZezeTable kSubSystemIDTable{kSubSystemIDFields, sizeof(Number)};
constexpr ZezeField kSubSystemNumFields[] = {ZEZE_FIELD(Number, value, "SubSystemNum", UInt32)};
constexpr ZezeTable kSubSystemNumTable{kSubSystemNumFields, sizeof(Number)};
constexpr ZezeField kDeviceNumFields[] = {ZEZE_FIELD(Number, value, "DeviceNum", UInt32)};
constexpr ZezeTable kDeviceNumTable{kDeviceNumFields, sizeof(Number)};
constexpr ZezeField kBackupNumFields[] = {ZEZE_FIELD(Number, value, "BackupIPAddressNum", UInt32)};
constexpr ZezeTable kBackupNumTable{kBackupNumFields, sizeof(Number)};
struct SignedNumber {
  int32_t value;
};
constexpr ZezeField kSignedNumFields[] = {ZEZE_FIELD(SignedNumber, value, "Num", Int32)};
constexpr ZezeTable kSignedNumTable{kSignedNumFields, sizeof(SignedNumber)};
constexpr ZezeField kSignedSubSystemNumFields[] = {
    ZEZE_FIELD(SignedNumber, value, "SubSystemNum", Int32),
};
constexpr ZezeTable kSignedSubSystemNumTable{kSignedSubSystemNumFields, sizeof(SignedNumber)};

// The sub-system body. The password goes out encoded as the device's key
// form asks; with `keepPIN` the server keeps its own ("PIN": "" beside the
// key). 0, or 200 with nothing built.
int subSystemBody(const CLoginInfo &info, const SubSystem &in, bool keepPIN, std::string &out) {
  cJSON *body = zezeWrite(kSubSystemHeadTable, in);
  if (keepPIN) {
    addRSAPublicKeyObject(body, info);
    const KeptPin kept{};
    zezeWriteFields(body, kKeptPinTable, &kept);
  } else {
    const std::string pin(in.szPIN, strnlen(in.szPIN, sizeof in.szPIN));
    if (ipmAddPassword(body, info, pin.c_str()) != kZezeOk) {
      cJSON_Delete(body);
      return kIPMEncryptFailed;
    }
  }
  zezeWriteFields(body, kSubSystemAddressTable, &in);
  if (in.udwBackupIPAddressNum != 0 && in.pstBackupIPAddressList != nullptr) {
    zezeWriteFields(body, kBackupCountTable, &in);
    zezeAttach(body, "BackupIPAddressList",
               zezeWriteArray(kAddressTable, in.pstBackupIPAddressList, in.udwBackupIPAddressNum));
  }
  out = zezePrint(body);
  return kZezeOk;
}

// {"DeviceNum": n, "DeviceList": [the first n bindings]}.
std::string bindingBody(const tagTALVEXIPMDeviceBindInfoList &in) {
  cJSON *body = zezeWrite(kBindingCountTable, in);
  zezeAttach(body, "DeviceList",
             zezeWriteArray(kBindingTable, in.pstDeviceList,
                            in.pstDeviceList != nullptr ? in.udwDeviceNum : 0));
  return zezePrint(body);
}

// A signed "Num" against the elements of "Result".
int32_t signedResultCount(const cJSON *data, const cJSON *result) {
  SignedNumber count{};
  zezeRead(data, kSignedNumTable, count);
  const int32_t num = count.value;
  return std::min(num, static_cast<int32_t>(std::min<uint32_t>(arrayLength(result), INT32_MAX)));
}

void readIDResults(const cJSON *result, int32_t n, tagTALVEXIDResult *out) {
  if (n > 0) zezeReadArray(result, kIDResultTable, out, static_cast<uint32_t>(n));
}

std::string bindPath(uint32_t udwSubSystemID) {
  return formatText("%s/%u/DeviceBind", kSubSystemPath, udwSubSystemID);
}

// Sends a subsystem's bindings with `verb` for the operation `function`:
// 102 for no list, or a count without its array (logged), before anything
// is sent.
int sendBindings(CZezeBase &family, const char *function, ZezeVerb verb, uint32_t udwSubSystemID,
                 const tagTALVEXIPMDeviceBindInfoList *list, CZezeReply &reply) {
  if (list == nullptr) return kZezeInvalidParam;
  if (list->udwDeviceNum != 0 && list->pstDeviceList == nullptr) {
    SDK_LOG_AS(4, function, "Invalid param, %u bindings without a list", list->udwDeviceNum);
    return kZezeInvalidParam;
  }
  return zezeRun(family,
                 {function, verb, bindPath(udwSubSystemID), bindingBody(*list), kZezePathShort},
                 reply);
}

}  // namespace

// ---- sub-systems ----

int32_t CIPMZEZE::addSubSystemCfg(tagTALVEXIPMSubSystemInfo *pstSubSystemInfo,
                                  uint32_t *pudwSubSystemID) {
  if (pstSubSystemInfo == nullptr || pudwSubSystemID == nullptr) return kZezeInvalidParam;
  return runXWWithKeyRefresh(
      *this, [&] { return addSubSystemCfgEx(pstSubSystemInfo, pudwSubSystemID); }, __func__,
      kKeyExFailLine);
}

int32_t CIPMZEZE::addSubSystemCfgEx(tagTALVEXIPMSubSystemInfo *pstSubSystemInfo,
                                    uint32_t *pudwSubSystemID) {
  if (pstSubSystemInfo == nullptr || pudwSubSystemID == nullptr) return kZezeInvalidParam;
  std::string body;
  if (subSystemBody(getLoginInfo(), *pstSubSystemInfo, false, body) != kZezeOk) {
    SDK_LOG_AS(4, __func__, "Encrypt PIN failed, nothing sent");
    return kIPMEncryptFailed;
  }
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Post, kSubSystemPath, body}, reply);
  if (rc != kZezeOk) return rc;
  zezeReadFields(reply.data, kSubSystemIDTable, pudwSubSystemID);
  return kZezeOk;
}

int32_t CIPMZEZE::modifySubSystemCfg(uint32_t udwSubSystemID,
                                     tagTALVEXIPMSubSystemInfo *pstSubSystemInfo) {
  if (pstSubSystemInfo == nullptr) return kZezeInvalidParam;
  return runXWWithKeyRefresh(
      *this, [&] { return modifySubSystemCfgEx(udwSubSystemID, pstSubSystemInfo); }, __func__,
      kKeyExFailLine);
}

int32_t CIPMZEZE::modifySubSystemCfgEx(uint32_t udwSubSystemID,
                                       tagTALVEXIPMSubSystemInfo *pstSubSystemInfo) {
  if (pstSubSystemInfo == nullptr) return kZezeInvalidParam;
  std::string body;
  if (subSystemBody(getLoginInfo(), *pstSubSystemInfo, pstSubSystemInfo->bKeepPIN != 0, body) !=
      kZezeOk) {
    SDK_LOG_AS(4, __func__, "Encrypt PIN failed, nothing sent");
    return kIPMEncryptFailed;
  }
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, formatText("%s/%u", kSubSystemPath, udwSubSystemID), body});
}

int32_t CIPMZEZE::getSubSystemCfgList(int32_t *pdwNum,
                                      std::list<tagTALVEXIPMSubSystemInfo> &lstSubSystemInfo) {
  if (pdwNum == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, kSubSystemPath, {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  SignedNumber count{};
  zezeRead(reply.data, kSignedSubSystemNumTable, count);
  int32_t num = count.value;
  const cJSON *items = zezeMember(reply.data, "SubSystemInfoList");
  if (!cJSON_IsArray(items) || num <= 0) {
    SDK_LOG_AS(4, __func__, "SubSystemInfoList is NULL or SubSystemNum is 0");
    return kZezeNothingFound;
  }
  num = static_cast<int32_t>(std::min<uint32_t>(static_cast<uint32_t>(num), arrayLength(items)));
  int32_t i = 0;
  for (const cJSON *e = items->child; e != nullptr && i < num; e = e->next, ++i) {
    tagTALVEXIPMSubSystemInfo rec{};
    zezeRead(e, kSubSystemTable, rec);
    zezeRead(e, kBackupCountTable, rec);
    const cJSON *backups = zezeMember(e, "BackupIPAddressList");
    if (rec.udwBackupIPAddressNum != 0 && cJSON_IsArray(backups)) {
      // Sized by the addresses present, never by the count alone.
      rec.udwBackupIPAddressNum = std::min(rec.udwBackupIPAddressNum, arrayLength(backups));
      if (rec.udwBackupIPAddressNum != 0) {
        rec.pstBackupIPAddressList = new tagTALVEXIPMIPAddress[rec.udwBackupIPAddressNum]();
        zezeReadArray(backups, kAddressTable, rec.pstBackupIPAddressList,
                      rec.udwBackupIPAddressNum);
      }
    }
    lstSubSystemInfo.push_back(rec);
  }
  *pdwNum = num;
  return kZezeOk;
}

int32_t CIPMZEZE::deleteSubSystemCfg(tagTALVEXIDList *pstSubSystemIDList,
                                     tagTALVEXIDResultList *pstResultList) {
  if (pstSubSystemIDList == nullptr || pstResultList == nullptr) return kZezeInvalidParam;
  const tagTALVEXIDList &ids = *pstSubSystemIDList;
  if (ids.udwNum != 0 && ids.pudwIDList == nullptr) {
    SDK_LOG_AS(4, __func__, "Invalid param, %u IDs without a list", ids.udwNum);
    return kZezeInvalidParam;
  }
  cJSON *body = zezeWrite(kSubSystemNumTable, Number{ids.udwNum});
  ipmAddIDArray(body, "SubSystemList", ids.udwNum, ids.pudwIDList);
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Delete, kSubSystemPath, zezePrint(body)}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *result = zezeMember(reply.data, "Result");
  if (!cJSON_IsArray(result)) {
    SDK_LOG_AS(4, __func__, "deleteSubSystemCfg, Result Data is NULL, url : %s", kSubSystemPath);
    return kZezeJsonError;
  }
  tagTALVEXIDResultList &out = *pstResultList;
  const int32_t n = signedResultCount(reply.data, result);
  const int32_t room = out.pstResultList != nullptr ? out.dwNum : 0;
  if (n < 1 || n > room) {
    SDK_LOG_AS(4, __func__, "deleteSubSystemCfg memory is not enough or dwSize is 0");
    out.dwNum = n;
    return kZezeFailed;
  }
  readIDResults(result, n, out.pstResultList);
  out.dwNum = n;
  return kZezeOk;
}

int32_t CIPMZEZE::getSubSystemCfg(uint32_t udwSubSystemID,
                                  tagTALVEXIPMSubSystemInfo *pstSubSystemInfo) {
  if (pstSubSystemInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__,
                          ZezeVerb::Get,
                          formatText("%s/%u", kSubSystemPath, udwSubSystemID),
                          {},
                          kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXIPMSubSystemInfo &rec = *pstSubSystemInfo;
  zezeRead(reply.data, kSubSystemTable, rec);
  Number count{};
  zezeRead(reply.data, kBackupNumTable, count);
  const uint32_t num = count.value;
  const cJSON *backups = zezeMember(reply.data, "BackupIPAddressList");
  // The count on entry is the room of the caller's array.
  if (rec.udwBackupIPAddressNum != 0 && rec.pstBackupIPAddressList != nullptr &&
      cJSON_IsArray(backups)) {
    rec.udwBackupIPAddressNum = boundedCount(num, arrayLength(backups), rec.udwBackupIPAddressNum);
    zezeReadArray(backups, kAddressTable, rec.pstBackupIPAddressList, rec.udwBackupIPAddressNum);
  }
  return kZezeOk;
}

int32_t CIPMZEZE::deleteSubSystem(uint32_t udwSubSystemID) {
  return zezeRun(*this, {__func__, ZezeVerb::Delete,
                         formatText("%s/%u", kSubSystemPath, udwSubSystemID), "", kZezePathShort});
}

int32_t CIPMZEZE::getSubSystemStatus(uint32_t udwSubSystemID,
                                     tagTALVEXIPMSubSystemStatus *pstSubSystemStatus) {
  if (pstSubSystemStatus == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__,
                          ZezeVerb::Get,
                          formatText("%s/%u/Status", kSubSystemPath, udwSubSystemID),
                          {},
                          kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kStatusTable, *pstSubSystemStatus);
  return kZezeOk;
}

// ---- bound devices ----

int32_t CIPMZEZE::bindDeviceList(uint32_t udwSubSystemID,
                                 tagTALVEXIPMDeviceBindInfoList *pstBindInfoList,
                                 tagTALVEXBatchStatusResultList *pstResultList) {
  if (pstResultList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      sendBindings(*this, __func__, ZezeVerb::Post, udwSubSystemID, pstBindInfoList, reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXBatchStatusResultList &out = *pstResultList;
  Number count{};
  zezeRead(reply.data, kNumTable, count);
  const uint32_t num = count.value;
  zezeRead(reply.data, kBatchStatusTable, out);
  const cJSON *result = zezeMember(reply.data, "Result");
  if (!cJSON_IsArray(result)) {
    SDK_LOG_AS(4, __func__, "bindDeviceList pJsResult is NULL");
    out.udwNum = 0;
    return kZezeJsonError;
  }
  const uint32_t n = std::min(num, arrayLength(result));
  if (n == 0 || n > out.udwNum || out.pstResultList == nullptr) {
    SDK_LOG_AS(4, __func__, "bindDeviceList udwDevNum is 0 or memory is not enough");
    out.udwNum = n;
    return kIPMBatchRefused;
  }
  zezeReadArray(result, kBatchResultTable, out.pstResultList, n);
  out.udwNum = n;
  return kZezeOk;
}

int32_t CIPMZEZE::modifyBindDeviceList(uint32_t udwSubSystemID,
                                       tagTALVEXIPMDeviceBindInfoList *pstBindInfoList,
                                       tagTALVEXIDResultList *pstResultList) {
  if (pstResultList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      sendBindings(*this, __func__, ZezeVerb::Put, udwSubSystemID, pstBindInfoList, reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXIDResultList &out = *pstResultList;
  const cJSON *result = zezeMember(reply.data, "Result");
  if (!cJSON_IsArray(result)) {
    SDK_LOG_AS(4, __func__, "modifyBindDeviceList pJsResult is NULL");
    out.dwNum = 0;
    return kZezeJsonError;
  }
  const int32_t n = signedResultCount(reply.data, result);
  if (n <= 0 || n > out.dwNum || out.pstResultList == nullptr) {
    SDK_LOG_AS(4, __func__, "modifyBindDeviceList dwNum is 0 or memory is not enough");
    out.dwNum = n;
    return kIPMBatchRefused;
  }
  readIDResults(result, n, out.pstResultList);
  out.dwNum = n;
  return kZezeOk;
}

int32_t CIPMZEZE::getDeviceBindList(uint32_t udwSubSystemID, uint32_t *pudwNum,
                                    std::list<tagTALVEXIPMDeviceBindInfo> &lstBindInfo) {
  if (pudwNum == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, bindPath(udwSubSystemID), {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  Number count{};
  zezeRead(reply.data, kDeviceNumTable, count);
  const uint32_t num = count.value;
  const cJSON *items = zezeMember(reply.data, "DeviceList");
  if (!cJSON_IsArray(items)) {
    SDK_LOG_AS(4, __func__, "getDeviceBindList pJsDeviceList is NULL");
    return kZezeNoResult;
  }
  const uint32_t n = std::min(num, arrayLength(items));
  if (n == 0) {
    SDK_LOG_AS(4, __func__, "getDeviceBindList udwDeviceNum is 0");
    return kZezeFailed;
  }
  uint32_t i = 0;
  for (const cJSON *e = items->child; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXIPMDeviceBindInfo rec{};
    zezeRead(e, kBindingTable, rec);
    lstBindInfo.push_back(rec);
  }
  *pudwNum = n;
  return kZezeOk;
}

int32_t CIPMZEZE::unBindDeviceList(uint32_t udwSubSystemID, tagTALVEXIDList *pstDeviceIDList,
                                   tagTALVEXIDResultList *pstResultList) {
  if (pstDeviceIDList == nullptr || pstResultList == nullptr) return kZezeInvalidParam;
  const tagTALVEXIDList &ids = *pstDeviceIDList;
  if (ids.udwNum != 0 && ids.pudwIDList == nullptr) {
    SDK_LOG_AS(4, __func__, "Invalid param, %u IDs without a list", ids.udwNum);
    return kZezeInvalidParam;
  }
  cJSON *body = zezeWrite(kDeviceNumTable, Number{ids.udwNum});
  ipmAddIDArray(body, "DeviceList", ids.udwNum, ids.pudwIDList);
  const std::string path = bindPath(udwSubSystemID);
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Delete, path, zezePrint(body)}, reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXIDResultList &out = *pstResultList;
  const cJSON *result = zezeMember(reply.data, "Result");
  if (!cJSON_IsArray(result)) {
    SDK_LOG_AS(4, __func__, "unBindDeviceList, Result Data is NULL, url : %s", path.c_str());
    return kZezeJsonError;
  }
  const int32_t n = signedResultCount(reply.data, result);
  // A caller without an array has no room for results.
  const int32_t room = out.pstResultList != nullptr ? out.dwNum : 0;
  if (n < 1 || n > room) {
    SDK_LOG_AS(4, __func__, "unBindDeviceList memory is not enough or dwSize is 0");
    out.dwNum = n;
    return kZezeFailed;
  }
  readIDResults(result, n, out.pstResultList);
  out.dwNum = n;
  return kZezeOk;
}

int32_t CIPMZEZE::modifyBindDevice(tagTALVEXIPMBindDeviceID *pstBindDeviceID,
                                   tagTALVEXIPMDeviceBindInfo *pstBindInfo) {
  if (pstBindDeviceID == nullptr || pstBindInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("%s/%u", bindPath(pstBindDeviceID->udwSubSystemID).c_str(),
                                    pstBindDeviceID->udwDeviceID),
                         zezePrint(zezeWrite(kBindingTable, *pstBindInfo)), kZezePathShort});
}

int32_t CIPMZEZE::getBindDevice(tagTALVEXIPMBindDeviceID *pstBindDeviceID,
                                tagTALVEXIPMDeviceBindInfo *pstBindInfo) {
  if (pstBindDeviceID == nullptr || pstBindInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__,
                          ZezeVerb::Get,
                          formatText("%s/%u", bindPath(pstBindDeviceID->udwSubSystemID).c_str(),
                                     pstBindDeviceID->udwDeviceID),
                          {},
                          kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kBindingTable, *pstBindInfo);
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfIpmZezeSubsys() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kAddressTable", &kAddressTable},
      {"kSubSystemTable", &kSubSystemTable},
      {"kBindingTable", &kBindingTable},
      {"kSubSystemHeadTable", &kSubSystemHeadTable},
      {"kSubSystemAddressTable", &kSubSystemAddressTable},
      {"kBackupCountTable", &kBackupCountTable},
      {"kKeptPinTable", &kKeptPinTable},
      {"kStatusTable", &kStatusTable},
      {"kIDResultTable", &kIDResultTable},
      {"kBatchResultTable", &kBatchResultTable},
      {"kBatchStatusTable", &kBatchStatusTable},
      {"kBindingCountTable", &kBindingCountTable},
      {"kNumTable", &kNumTable},
      {"kSubSystemIDTable", &kSubSystemIDTable},
      {"kSubSystemNumTable", &kSubSystemNumTable},
      {"kDeviceNumTable", &kDeviceNumTable},
      {"kBackupNumTable", &kBackupNumTable},
      {"kSignedNumTable", &kSignedNumTable},
      {"kSignedSubSystemNumTable", &kSignedSubSystemNumTable},
  };
  return kAll;
}

}  // namespace ns_RirIRE
