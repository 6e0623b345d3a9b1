// Access-control doors, alarm points and smart door locks.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_pacs_records.h"
#include "sdk/records/talvex_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/zeze_chn_parse.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

std::string idPath(const char *format, uint32_t id) {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, format, id);
  return path;
}

struct Control {
  int32_t num;
  int32_t action;
};
constexpr ZezeField kControlNumFields[] = {
    ZEZE_FIELD(Control, num, "Num", Int32),
};
constexpr ZezeTable kControlNum{kControlNumFields, sizeof(Control)};
constexpr ZezeField kControlActionFields[] = {
    ZEZE_FIELD(Control, action, "Action", Int32),
};
constexpr ZezeTable kControlAction{kControlActionFields, sizeof(Control)};

constexpr ZezeField kIDResultFields[] = {
    ZEZE_FIELD(tagTALVEXIDResultInfo, dwID, "ID", Int32),
    ZEZE_FIELD(tagTALVEXIDResultInfo, dwResultCode, "ResultCode", Int32),
};
constexpr ZezeTable kIDResult{kIDResultFields, sizeof(tagTALVEXIDResultInfo)};

using Door = tagTALVEXDoorDetailInfo;
constexpr ZezeField kDoorCommonFields[] = {
    ZEZE_FIELD(Door, udwOrgID, "OrgID", UInt32),
    ZEZE_FIELD(Door, udwDevID, "DevID", UInt32),
    ZEZE_FIELD(Door, szDevName, "DevName", Text),
    ZEZE_FIELD(Door, udwChlIndex, "ChlIndex", UInt32),
    ZEZE_FIELD(Door, udwPermission, "Permission", UInt32),
};
constexpr ZezeTable kDoorCommon{kDoorCommonFields, sizeof(Door)};
constexpr ZezeField kDoorTopFields[] = {
    ZEZE_FIELD(Door, udwID, "ID", UInt32),
    ZEZE_FIELD(Door, szName, "Name", Text),
    ZEZE_FIELD(Door, udwStatus, "Status", UInt32),
    ZEZE_FIELD(Door, szDoorNo, "DoorNo", Text),
    ZEZE_FIELD(Door, udwDoorDirect, "DoorDirect", UInt32),
    ZEZE_FIELD(Door, udwDoorStatus, "DoorStatus", UInt32),
    ZEZE_FIELD(Door, bIsAttendanceSite, "IsAttendanceSite", Flag),
};
constexpr ZezeTable kDoorTop{kDoorTopFields, sizeof(Door)};
// The body of a door's change: its own members, then "VMSCommon".
constexpr ZezeField kDoorFields[] = {
    ZEZE_FIELD(Door, udwID, "ID", UInt32),
    ZEZE_FIELD(Door, szName, "Name", Text),
    ZEZE_FIELD(Door, udwStatus, "Status", UInt32),
    ZEZE_FIELD(Door, szDoorNo, "DoorNo", Text),
    ZEZE_FIELD(Door, udwDoorDirect, "DoorDirect", UInt32),
    ZEZE_FIELD(Door, udwDoorStatus, "DoorStatus", UInt32),
    ZEZE_FIELD(Door, bIsAttendanceSite, "IsAttendanceSite", Flag),
    ZEZE_INLINE(Door, "VMSCommon", kDoorCommon),
};
constexpr ZezeTable kDoor{kDoorFields, sizeof(Door)};

using Point = tagstTALVEXDevChnDaInfo;
constexpr ZezeField kAlarmPointFields[] = {
    ZEZE_FIELD(Point, szPointCode, "PointCode", Text),
    ZEZE_FIELD(Point, szAreaCode, "AreaCode", Text),
    ZEZE_FIELD(Point, udwPointStatus, "PointStatus", UInt32),
};
constexpr ZezeTable kAlarmPoint{kAlarmPointFields, sizeof(Point)};
constexpr ZezeField kDoorPointFields[] = {
    ZEZE_FIELD(Point, szPointCode, "DoorNo", Text),
    ZEZE_FIELD(Point, udwPointStatus, "DoorStatus", UInt32),
};
constexpr ZezeTable kDoorPoint{kDoorPointFields, sizeof(Point)};

using Lock = tagTALVEXDoorLockInfo;
constexpr ZezeField kLockFields[] = {
    ZEZE_FIELD(Lock, udwType, "Type", UInt32),
    ZEZE_FIELD(Lock, szSN, "SN", Text),
    ZEZE_FIELD(Lock, szIMEI, "IMEI", Text),
};
constexpr ZezeTable kLock{kLockFields, sizeof(Lock)};
struct LockDevice {
  uint32_t devID;
};
constexpr ZezeField kLockDeviceFields[] = {
    ZEZE_FIELD(LockDevice, devID, "DevID", UInt32),
};
constexpr ZezeTable kLockDevice{kLockDeviceFields, sizeof(LockDevice)};

std::string actionBody(int32_t action) {
  const Control c{0, action};
  return zezePrint(zezeWrite(kControlAction, c));
}

// "Num", "IDs", "Action" out; results matched by position, never beyond the
// entries sent nor the reply's array.
int32_t batchControl(CZezeBase &family, const char *name, const char *path, int32_t action,
                     tagTALVEXIDResultList *list) {
  if (list == nullptr || list->dwNum < 0 || (list->dwNum > 0 && list->pstResultList == nullptr))
    return kZezeInvalidParam;
  const Control c{list->dwNum, action};
  cJSON *body = zezeWrite(kControlNum, c);
  std::vector<int32_t> ids(static_cast<size_t>(list->dwNum));
  for (int32_t i = 0; i < list->dwNum; ++i) ids[i] = list->pstResultList[i].dwID;
  zezeAttach(body, "IDs", zezeWriteNumbers(ids.data(), static_cast<uint32_t>(ids.size())));
  zezeWriteFields(body, kControlAction, &c);
  CZezeReply reply;
  const int32_t rc =
      zezeRun(family, {name, ZezeVerb::Put, path, zezePrint(body), kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *result = zezeMember(reply.data, "Result");
  if (!cJSON_IsArray(result)) {
    SDK_LOG_AS(4, name, "batch control failed, Result is null");
    return kZezeJsonError;
  }
  Control got{list->dwNum, action};
  zezeRead(reply.data, kControlNum, got);
  list->dwNum = std::clamp(got.num, 0, list->dwNum);
  const int32_t n = std::min<int32_t>(list->dwNum, static_cast<int32_t>(arrayLength(result)));
  int32_t k = 0;
  for (const cJSON *e = result->child; e != nullptr && k < n; e = e->next, ++k)
    zezeRead(e, kIDResult, list->pstResultList[k]);
  return kZezeOk;
}

void readDoorTop(const cJSON *e, Door &d) { zezeRead(e, kDoorTop, d); }

void readDoorCommon(const cJSON *common, Door &d) { zezeRead(common, kDoorCommon, d); }

}  // namespace

int32_t CPACSZEZE::getAlarmPointChlDetailInfo(int32_t dwAlarmPointID,
                                              tagstTALVEXDevChnDaInfo *pstDaInfo) {
  if (pstDaInfo == nullptr) return kZezeInvalidParam;
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/PACS/AlarmPoint/%d/DetailInfos", dwAlarmPointID);
  CZezeReply reply;
  int32_t rc = zezeRun(*this, {__func__, ZezeVerb::Get, path, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  rc = parseChnBaseInfo(reply.data, pstDaInfo);
  if (rc != 0) {
    SDK_LOG(4, "Parse alarm point channel info failed, retcode: %d, url: %s", rc, path);
    return rc;
  }
  zezeRead(reply.data, kAlarmPoint, *pstDaInfo);
  return kZezeOk;
}

int32_t CPACSZEZE::getDoorChnDetail(int32_t dwDoorID, tagstTALVEXDevChnDaInfo *pstDaInfo) {
  if (pstDaInfo == nullptr) return kZezeInvalidParam;
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/PACS/Door/%d/DetailInfos", dwDoorID);
  CZezeReply reply;
  int32_t rc = zezeRun(*this, {__func__, ZezeVerb::Get, path, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  rc = parseChnBaseInfo(reply.data, pstDaInfo);
  if (rc != 0) {
    SDK_LOG(4, "Parse door channel info failed, retcode: %d", rc);
    return rc;
  }
  pstDaInfo->dwChnType = kDevChnDoor;
  zezeRead(reply.data, kDoorPoint, *pstDaInfo);
  return kZezeOk;
}

int32_t CPACSZEZE::alarmPointCtrl(int32_t dwAlarmPointID, int32_t dwAction) {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/PACS/AlarmPoint/%d/Control", dwAlarmPointID);
  return zezeRun(*this, {__func__, ZezeVerb::Put, path, actionBody(dwAction), kZezePathShort});
}

int32_t CPACSZEZE::doorCtrl(int32_t dwDoorID, int32_t dwAction) {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/PACS/Door/%d/Control", dwDoorID);
  return zezeRun(*this, {__func__, ZezeVerb::Put, path, actionBody(dwAction), kZezePathShort});
}

int32_t CPACSZEZE::alarmPointBatchCtrl(int32_t dwAction, tagTALVEXIDResultList *pstIDList) {
  return batchControl(*this, __func__, "/ZEZE/V1.0/PACS/AlarmPoint/BatchControl", dwAction,
                      pstIDList);
}

int32_t CPACSZEZE::doorBatchCtrl(int32_t dwAction, tagTALVEXIDResultList *pstIDList) {
  return batchControl(*this, __func__, "/ZEZE/V1.0/PACS/Door/BatchControl", dwAction, pstIDList);
}

int32_t CPACSZEZE::remoteOpened() {
  return zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/PACS/Controller/RemoteOpened", ""});
}

int32_t CPACSZEZE::modifyDoorDetailInfo(uint32_t udwDoorID,
                                        tagTALVEXDoorDetailInfo *pstDoorDetail) {
  if (pstDoorDetail == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kDoor, *pstDoorDetail);
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, idPath("/ZEZE/V1.0/PACS/Door/%u/DetailInfos", udwDoorID),
                  zezePrint(body)});
}

int32_t CPACSZEZE::getDoorDetailInfo(uint32_t udwDoorID, tagTALVEXDoorDetailInfo *pstDoorDetail) {
  if (pstDoorDetail == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int32_t rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get, idPath("/ZEZE/V1.0/PACS/Door/%u/DetailInfos", udwDoorID),
               "", kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  readDoorTop(reply.data, *pstDoorDetail);
  const cJSON *common = zezeMember(reply.data, "VMSCommon");
  if (!cJSON_IsObject(common)) {
    SDK_LOG(4, "pJsVMSCommon is NULL");
    return kZezeNoResult;
  }
  readDoorCommon(common, *pstDoorDetail);
  return kZezeOk;
}

int32_t CPACSZEZE::getDoorDetailInfoList(uint32_t udwDevID, uint32_t udwOrgID,
                                         std::list<tagTALVEXDoorDetailInfo> &lstDoorDetail) {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/PACS/Door/DetailInfos?DevID=%u&OrgID=%u", udwDevID,
                udwOrgID);
  CZezeReply reply;
  const int32_t rc = zezeRun(*this, {__func__, ZezeVerb::Get, path, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  PacsCount num{};
  zezeRead(reply.data, kPacsCountNum, num);
  if (num.value == 0) {
    SDK_LOG(4, "findDoorDetailInfoList, Get real row fail");
    return kZezeNoResult;
  }
  const cJSON *array = zezeMember(reply.data, "DetailInfos");
  const uint32_t n = boundedCount(num.value, arrayLength(array), kZezeListCap);
  uint32_t i = 0;
  for (const cJSON *e = n > 0 ? array->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXDoorDetailInfo d{};
    readDoorTop(e, d);
    const cJSON *common = zezeMember(e, "VMSCommon");
    if (cJSON_IsObject(common)) readDoorCommon(common, d);
    lstDoorDetail.push_back(d);
  }
  return kZezeOk;
}

int32_t CPACSZEZE::addDoorLocks(uint32_t udwRoomOrgID, tagTALVEXDoorLockInfo *pstDoorLock,
                                uint32_t *pudwDevID) {
  if (pstDoorLock == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kLock, *pstDoorLock);
  CZezeReply reply;
  const int32_t rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Post, idPath("/ZEZE/V1.0/PACS/Org/%u/Room/SmartLock", udwRoomOrgID),
       zezePrint(body), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  if (pudwDevID != nullptr) {
    LockDevice device{*pudwDevID};
    zezeRead(reply.data, kLockDevice, device);
    *pudwDevID = device.devID;
  }
  return kZezeOk;
}

int32_t CPACSZEZE::unboundDoorLocks(uint32_t udwRoomOrgID) {
  return zezeRun(
      *this, {__func__, ZezeVerb::Delete,
              idPath("/ZEZE/V1.0/PACS/Org/%u/Room/SmartLock", udwRoomOrgID), "", kZezePathShort});
}

std::span<const ZezeNamedTable> zezeTablesOfPacsZezeDoors() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kControlNum", &kControlNum},
      {"kControlAction", &kControlAction},
      {"kIDResult", &kIDResult},
      {"kDoorCommon", &kDoorCommon},
      {"kDoorTop", &kDoorTop},
      {"kDoor", &kDoor},
      {"kAlarmPoint", &kAlarmPoint},
      {"kDoorPoint", &kDoorPoint},
      {"kLock", &kLock},
      {"kLockDevice", &kLockDevice},
  };
  return kAll;
}

}  // namespace ns_RirIRE
