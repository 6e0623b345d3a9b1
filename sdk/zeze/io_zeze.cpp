// The IO family's alarm inputs and outputs: input switches one by one and
// as a list, output switch states and manual alarms, alarm-output channel
// details and the alarm-output list of the app's switch screen.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_io_records.h"
#include "sdk/zeze/io_zeze_switch_ids.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/zeze_chn_parse.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kMaxManualIds = 64;

void readInputSwitch(const cJSON *item, tagstTALVEXInputSwitchInfo &info) {
  GetString(item, "Name", info.szName, sizeof(info.szName));
  GetString(item, "GBID", info.szGBID, sizeof(info.szGBID));
  GetINT32(item, "RunMode", info.dwRunMode);
  GetINT32(item, "Enabled", info.dwEnabled);
}

std::string idsBody(int32_t num, const int32_t *ids, int32_t action, bool formatted) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Num", num);
  cJSON *arr = cJSON_AddArrayToObject(body, "IDs");
  for (int32_t i = 0; i < num; ++i) cJSON_AddItemToArray(arr, cJSON_CreateNumber(ids[i]));
  cJSON_AddNumberToObject(body, "AlarmAction", action);
  return zezePrint(body, formatted);
}

}  // namespace

int32_t CIOZEZE::getInputSwitchInfoList(tagstTALVEXInputSwitchList *pstList) {
  if (pstList == nullptr) return kZezeInvalidParam;
  const uint32_t type = getLoginInfo().m_dwDeviceType;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/IO/InputSwitches/BasicInfos"}, reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  if (num == 0) {
    SDK_LOG(4, "getInputSwitchInfoList Num is NULL");
    return kZezeNothingFound;
  }
  const cJSON *infos = cJSON_GetObjectItem(reply.data, "BasicInfos");
  if (infos == nullptr) {
    SDK_LOG(4, "getInputSwitchInfoList is NULL");
    return kZezeFailed;
  }
  const uint32_t count = std::min({num, 1024u, static_cast<uint32_t>(cJSON_GetArraySize(infos))});
  pstList->dwNum = static_cast<int32_t>(count);
  for (uint32_t i = 0; i < count; ++i) {
    const cJSON *item = cJSON_GetArrayItem(infos, static_cast<int>(i));
    if (item == nullptr) continue;
    tagstTALVEXInputSwitchInfo &e = pstList->astInputSwitchInfos[i];
    int32_t id = 0;
    GetINT32(item, "ID", id);
    splitSwitchId(SwitchIdUse::InputList, type, id, e.dwChannel, e.dwIndex);
    readInputSwitch(item, e);
  }
  return kZezeOk;
}

int32_t CIOZEZE::getInputSwitchInfo(int32_t dwChannel, int32_t dwIndex,
                                    tagstTALVEXInputSwitchInfo *pstInputSwitchInfo) {
  if (pstInputSwitchInfo == nullptr) return kZezeInvalidParam;
  const int32_t id =
      composeSwitchId(SwitchIdUse::InputSwitch, getLoginInfo().m_dwDeviceType, dwChannel, dwIndex);
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, formatText("/ZEZE/V1.0/IO/InputSwitches/%d/BasicInfos", id)},
      reply);
  if (rc != kZezeOk) return rc;
  pstInputSwitchInfo->dwChannel = dwChannel;
  pstInputSwitchInfo->dwIndex = dwIndex;
  readInputSwitch(reply.data, *pstInputSwitchInfo);
  GetINT32(reply.data, "VideoResID", pstInputSwitchInfo->dwVideoResID);
  return kZezeOk;
}

int32_t CIOZEZE::setInputSwitchInfo(int32_t dwChannel, int32_t dwIndex,
                                    tagstTALVEXInputSwitchInfo *pstInputSwitchInfo) {
  if (pstInputSwitchInfo == nullptr) return kZezeInvalidParam;
  const int32_t id =
      composeSwitchId(SwitchIdUse::InputSwitch, getLoginInfo().m_dwDeviceType, dwChannel, dwIndex);
  const tagstTALVEXInputSwitchInfo &in = *pstInputSwitchInfo;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "ID", id);
  cJSON_AddStringToObject(body, "Name",
                          std::string(in.szName, strnlen(in.szName, sizeof(in.szName))).c_str());
  cJSON_AddStringToObject(body, "GBID",
                          std::string(in.szGBID, strnlen(in.szGBID, sizeof(in.szGBID))).c_str());
  cJSON_AddNumberToObject(body, "RunMode", in.dwRunMode);
  cJSON_AddNumberToObject(body, "Enabled", in.dwEnabled);
  cJSON_AddNumberToObject(body, "VideoResID", in.dwVideoResID);
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, formatText("/ZEZE/V1.0/IO/InputSwitches/%d/BasicInfos", id),
              zezePrint(body, false)});
}

int32_t CIOZEZE::getAlarmInChnDetail(int32_t dwID, tagstTALVEXDevChnAlarmInInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__,
                          ZezeVerb::Get,
                          formatText("/ZEZE/V1.0/IO/InputSwitches/%d/BasicInfos", dwID),
                          {},
                          kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  parseChnBaseInfo(reply.data, pstInfo);
  pstInfo->dwChnType = 1;
  GetINT32(reply.data, "RunMode", pstInfo->dwRunMode);
  GetBool(reply.data, "Enabled", pstInfo->bEnabled);
  return kZezeOk;
}

int32_t CIOZEZE::getOutputSwitchesAlarmStatusList(tagstTALVEXManualAlarmStatusList *pstList) {
  if (pstList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/IO/OutputSwitches/AlarmStatus"}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *list = cJSON_GetObjectItem(reply.data, "AlarmStatusList");
  if (list == nullptr) {
    SDK_LOG(4, "getOutputSwitchesAlarmStatusList. Infos Data NULL,");
    return kZezeFailed;
  }
  const int n = std::min(cJSON_GetArraySize(list), 64);
  if (n == 0) {
    SDK_LOG(4, "getOutputSwitchesAlarmStatusList. Alarm Status List is empty");
    return kZezeNothingFound;
  }
  for (int i = 0; i < n; ++i) {
    const cJSON *item = cJSON_GetArrayItem(list, i);
    if (item == nullptr) {
      SDK_LOG(4, "Get Alarm Status Info List. Enter count null");
      break;
    }
    tagstTALVEXManualAlarmStatus &e = pstList->astStatus[i];
    GetINT32(item, "ID", e.dwID);
    GetINT32(item, "AlarmStatus", e.dwStatus);
    e.dwStatus = e.dwStatus == 0 ? 1 : 0;
    int32_t unused = 0;
    splitSwitchId(SwitchIdUse::ManualStatus, 0, e.dwID, e.dwChannel, unused);
  }
  pstList->dwNum = n;
  return kZezeOk;
}

int32_t CIOZEZE::getOutputSwitchStatusList(std::list<tagTALVEXSwitchOutputAlarmStatus> &lstStatus) {
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/IO/OutputSwitches/AlarmStatus"}, reply);
  if (rc != kZezeOk) return rc;
  int32_t num = 0;
  GetINT32(reply.data, "Num", num);
  if (num == 0) {
    SDK_LOG(4, "getOutputSwitchStatusList faild, no result");
    return kZezeNoResult;
  }
  const cJSON *list = cJSON_GetObjectItem(reply.data, "AlarmStatusList");
  if (list == nullptr) {
    SDK_LOG(4, "AlarmStatusList is NULL");
    return kZezeNothingFound;
  }
  const int n = std::min(num, cJSON_GetArraySize(list));
  for (int i = 0; i < n; ++i) {
    tagTALVEXSwitchOutputAlarmStatus e{};
    if (const cJSON *item = cJSON_GetArrayItem(list, i); item != nullptr) {
      GetUINT32(item, "ID", e.udwID);
      GetINT32(item, "AlarmStatus", e.dwAlarmStatus);
    }
    lstStatus.push_back(e);
  }
  return kZezeOk;
}

int32_t CIOZEZE::setOutputSwitchesAlarmStatus(tagstTALVEXManualAlarmCfg *pstCfg) {
  if (pstCfg == nullptr) return kZezeInvalidParam;
  // The ID array holds 64: a count beyond it, or below 0, is refused unsent.
  if (pstCfg->dwNum < 0 || pstCfg->dwNum > kMaxManualIds) {
    SDK_LOG(4, "Invalid param, manual alarm ID count : %d", pstCfg->dwNum);
    return kZezeInvalidParam;
  }
  return zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/IO/OutputSwitches/ManualAlarm",
                         idsBody(pstCfg->dwNum, pstCfg->adwIDs, pstCfg->dwAlarmAction, false)});
}

int32_t CIOZEZE::setOutputSwitchList(int32_t dwAlarmAction, tagstTALVEXOutputSwitchList *pstList) {
  if (pstList == nullptr || pstList->dwNum < 0 ||
      (pstList->dwNum > 0 && pstList->pstOutputSwitches == nullptr)) {
    return kZezeInvalidParam;
  }
  std::vector<int32_t> ids(static_cast<size_t>(pstList->dwNum));
  for (int32_t i = 0; i < pstList->dwNum; ++i) ids[i] = pstList->pstOutputSwitches[i].dwID;
  return zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/IO/OutputSwitches/ManualAlarm",
                         idsBody(pstList->dwNum, ids.data(), dwAlarmAction, true)});
}

int32_t CIOZEZE::getAlarmOutChnDetail(int32_t dwChannel, tagstTALVEXDevChnAlarmOutInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  const int32_t id = composeSwitchId(SwitchIdUse::AlarmOutDetail, getLoginInfo().m_dwDeviceType,
                                     dwChannel, static_cast<int32_t>(pstInfo->udwID));
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__,
                          ZezeVerb::Get,
                          formatText("/ZEZE/V1.0/IO/OutputSwitches/%d/BasicInfos", id),
                          {},
                          kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  parseChnBaseInfo(reply.data, pstInfo);
  pstInfo->dwChnType = 2;
  GetINT32(reply.data, "RunMode", pstInfo->dwRunMode);
  GetINT32(reply.data, "Duration", pstInfo->dwDuration);
  GetUINT32(reply.data, "RelayMode", pstInfo->udwRelayMode);
  return kZezeOk;
}

int32_t CIOZEZE::setAlarmOutChnDetail(int32_t dwChannel, tagstTALVEXDevChnAlarmOutInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  const int32_t id = composeSwitchId(SwitchIdUse::AlarmOutDetail, getLoginInfo().m_dwDeviceType,
                                     dwChannel, static_cast<int32_t>(pstInfo->udwID));
  pstInfo->dwChannelID = id;
  const tagstTALVEXDevChnAlarmOutInfo &in = *pstInfo;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "ID", in.dwChannelID);
  cJSON_AddStringToObject(body, "Name",
                          std::string(in.szName, strnlen(in.szName, sizeof(in.szName))).c_str());
  cJSON_AddNumberToObject(body, "Status", in.dwStatus);
  cJSON *vms = cJSON_AddObjectToObject(body, "VMSCommon");
  cJSON_AddNumberToObject(vms, "DevID", in.dwDevID);
  cJSON_AddNumberToObject(vms, "OrgID", in.dwOrgID);
  cJSON_AddNumberToObject(vms, "ChlIndex", in.dwChlIndex);
  cJSON_AddNumberToObject(vms, "Permission", in.udwPermission);
  cJSON_AddNumberToObject(body, "RunMode", in.dwRunMode);
  cJSON_AddNumberToObject(body, "Duration", in.dwDuration);
  cJSON_AddNumberToObject(body, "RelayMode", in.udwRelayMode);
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, formatText("/ZEZE/V1.0/IO/OutputSwitches/%d/BasicInfos", id),
              zezePrint(body, true), kZezePathShort});
}

int32_t CIOZEZE::getAlarmOutputCfg(int32_t dwChannel, tagstTALVEXAlarmOutputList *pstList) {
  (void)dwChannel;  // the whole list is read
  if (pstList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get, "/ZEZE/V1.0/IO/OutputSwitches/BasicInfos", {}, kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  const uint32_t type = getLoginInfo().m_dwDeviceType;
  int32_t num = 0;
  GetINT32(reply.data, "Num", num);
  if (num == 0) {
    SDK_LOG(4, "getAlarmOutputList failed, no result");
    return kZezeNothingFound;
  }
  const cJSON *infos = cJSON_GetObjectItem(reply.data, "BasicInfos");
  if (infos == nullptr) {
    SDK_LOG(4, "getAlarmOutputList failed, BasicInfos is null");
    return kZezeJsonError;
  }
  int32_t i = 0;
  for (; i < num && i < 64; ++i) {
    const cJSON *item = cJSON_GetArrayItem(infos, i);
    if (item == nullptr) continue;
    tagTALVEXAlarmOutputInfo &e = pstList->astAlarmOutputs[i];
    int32_t id = 0;
    GetINT32(item, "ID", id);
    splitSwitchId(SwitchIdUse::AlarmOutputList, type, id, e.dwChannel, e.dwIndex);
    GetString(item, "Name", e.szName, sizeof(e.szName));
    GetINT32(item, "RunMode", e.dwRunMode);
    if (GetINT32(item, "Duration", e.dwDuration) == 0) e.dwDuration /= 1000;
  }
  pstList->dwNum = i;
  return kZezeOk;
}

int32_t CIOZEZE::setAlarmOutputInfo(tagTALVEXAlarmOutputInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  const tagTALVEXAlarmOutputInfo &in = *pstInfo;
  const int32_t id = composeSwitchId(SwitchIdUse::AlarmOutputSet, 0, in.dwChannel, in.dwIndex);
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "ID", id);
  cJSON_AddStringToObject(body, "Name",
                          std::string(in.szName, strnlen(in.szName, sizeof(in.szName))).c_str());
  cJSON_AddNumberToObject(body, "RunMode", in.dwRunMode);
  cJSON_AddNumberToObject(body, "Duration", static_cast<double>(in.dwDuration) * 1000);
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, formatText("/ZEZE/V1.0/IO/OutputSwitches/%d/BasicInfos", id),
              zezePrint(body, false)});
}

}  // namespace ns_RirIRE
