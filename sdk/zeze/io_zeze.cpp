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
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kMaxManualIds = 64;

using Input = tagstTALVEXInputSwitchInfo;
constexpr ZezeField kInputSwitchFields[] = {
    ZEZE_FIELD(Input, szName, "Name", Text),
    ZEZE_FIELD(Input, szGBID, "GBID", Text),
    ZEZE_FIELD(Input, dwRunMode, "RunMode", Int32),
    ZEZE_FIELD(Input, dwEnabled, "Enabled", Int32),
};
constexpr ZezeTable kInputSwitch{kInputSwitchFields, sizeof(Input)};
constexpr ZezeField kVideoResFields[] = {ZEZE_FIELD(Input, dwVideoResID, "VideoResID", Int32)};
constexpr ZezeTable kVideoRes{kVideoResFields, sizeof(Input)};
// The body after the switch's ID.
constexpr ZezeField kInputSwitchBodyFields[] = {
    ZEZE_FIELD(Input, szName, "Name", Text),
    ZEZE_FIELD(Input, szGBID, "GBID", Text),
    ZEZE_FIELD(Input, dwRunMode, "RunMode", Int32),
    ZEZE_FIELD(Input, dwEnabled, "Enabled", Int32),
    ZEZE_FIELD(Input, dwVideoResID, "VideoResID", Int32),
};
constexpr ZezeTable kInputSwitchBody{kInputSwitchBodyFields, sizeof(Input)};

constexpr ZezeField kAlarmInFields[] = {
    ZEZE_FIELD(tagstTALVEXDevChnAlarmInInfo, dwRunMode, "RunMode", Int32),
    ZEZE_FIELD(tagstTALVEXDevChnAlarmInInfo, bEnabled, "Enabled", Flag),
};
constexpr ZezeTable kAlarmIn{kAlarmInFields, sizeof(tagstTALVEXDevChnAlarmInInfo)};
using AlarmOut = tagstTALVEXDevChnAlarmOutInfo;
constexpr ZezeField kAlarmOutFields[] = {
    ZEZE_FIELD(AlarmOut, dwRunMode, "RunMode", Int32),
    ZEZE_FIELD(AlarmOut, dwDuration, "Duration", Int32),
    ZEZE_FIELD(AlarmOut, udwRelayMode, "RelayMode", UInt32),
};
constexpr ZezeTable kAlarmOut{kAlarmOutFields, sizeof(AlarmOut)};
constexpr ZezeField kAlarmOutVmsFields[] = {
    ZEZE_FIELD(AlarmOut, dwDevID, "DevID", Int32),
    ZEZE_FIELD(AlarmOut, dwOrgID, "OrgID", Int32),
    ZEZE_FIELD(AlarmOut, dwChlIndex, "ChlIndex", Int32),
    ZEZE_FIELD(AlarmOut, udwPermission, "Permission", UInt32),
};
constexpr ZezeTable kAlarmOutVms{kAlarmOutVmsFields, sizeof(AlarmOut)};
constexpr ZezeField kAlarmOutBodyFields[] = {
    ZEZE_FIELD(AlarmOut, dwChannelID, "ID", Int32),
    ZEZE_FIELD(AlarmOut, szName, "Name", Text),
    ZEZE_FIELD(AlarmOut, dwStatus, "Status", Int32),
    ZEZE_INLINE(AlarmOut, "VMSCommon", kAlarmOutVms),
    ZEZE_FIELD(AlarmOut, dwRunMode, "RunMode", Int32),
    ZEZE_FIELD(AlarmOut, dwDuration, "Duration", Int32),
    ZEZE_FIELD(AlarmOut, udwRelayMode, "RelayMode", UInt32),
};
constexpr ZezeTable kAlarmOutBody{kAlarmOutBodyFields, sizeof(AlarmOut)};

constexpr ZezeField kManualStatusFields[] = {
    ZEZE_FIELD(tagstTALVEXManualAlarmStatus, dwID, "ID", Int32),
    ZEZE_FIELD(tagstTALVEXManualAlarmStatus, dwStatus, "AlarmStatus", Int32),
};
constexpr ZezeTable kManualStatus{kManualStatusFields, sizeof(tagstTALVEXManualAlarmStatus)};
constexpr ZezeField kOutputStatusFields[] = {
    ZEZE_FIELD(tagTALVEXSwitchOutputAlarmStatus, udwID, "ID", UInt32),
    ZEZE_FIELD(tagTALVEXSwitchOutputAlarmStatus, dwAlarmStatus, "AlarmStatus", Int32),
};
constexpr ZezeTable kOutputStatus{kOutputStatusFields, sizeof(tagTALVEXSwitchOutputAlarmStatus)};

constexpr ZezeField kAlarmOutputFields[] = {
    ZEZE_FIELD(tagTALVEXAlarmOutputInfo, szName, "Name", Text),
    ZEZE_FIELD(tagTALVEXAlarmOutputInfo, dwRunMode, "RunMode", Int32),
};
constexpr ZezeTable kAlarmOutput{kAlarmOutputFields, sizeof(tagTALVEXAlarmOutputInfo)};
// An output as it is set: the device counts milliseconds.
struct AlarmOutputBody {
  int32_t id;
  char name[64];
  int32_t runMode;
  int64_t durationMs;
};
constexpr ZezeField kAlarmOutputBodyFields[] = {
    ZEZE_FIELD(AlarmOutputBody, id, "ID", Int32),
    ZEZE_FIELD(AlarmOutputBody, name, "Name", Text),
    ZEZE_FIELD(AlarmOutputBody, runMode, "RunMode", Int32),
    ZEZE_FIELD(AlarmOutputBody, durationMs, "Duration", Int64),
};
constexpr ZezeTable kAlarmOutputBody{kAlarmOutputBodyFields, sizeof(AlarmOutputBody)};

// The numbers beside the lists, and the members of the ID bodies.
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
constexpr ZezeField kIdFields[] = {ZEZE_FIELD(Number, value, "ID", Int32)};
constexpr ZezeTable kId{kIdFields, sizeof(Number)};
constexpr ZezeField kDurationFields[] = {ZEZE_FIELD(Number, value, "Duration", Int32)};
constexpr ZezeTable kDuration{kDurationFields, sizeof(Number)};
constexpr ZezeField kAlarmActionFields[] = {ZEZE_FIELD(Number, value, "AlarmAction", Int32)};
constexpr ZezeTable kAlarmAction{kAlarmActionFields, sizeof(Number)};

// The number `table` reads, when the reply holds one its getter takes.
bool readNumber(const cJSON *obj, const ZezeTable &table, int32_t &value) {
  // Two marks tell a member read from one left alone, whatever it holds.
  Number low{INT32_MIN}, high{INT32_MAX};
  zezeRead(obj, table, low);
  zezeRead(obj, table, high);
  if (low.value == INT32_MIN && high.value == INT32_MAX) return false;
  value = low.value;
  return true;
}

std::string idsBody(int32_t num, const int32_t *ids, int32_t action, bool formatted) {
  cJSON *body = zezeWrite(kNum, Number{num});
  zezeAttach(body, "IDs", zezeWriteNumbers(ids, num > 0 ? static_cast<uint32_t>(num) : 0));
  const Number alarmAction{action};
  zezeWriteFields(body, kAlarmAction, &alarmAction);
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
  UNumber declared{};
  zezeRead(reply.data, kUNum, declared);
  const uint32_t num = declared.value;
  if (num == 0) {
    SDK_LOG(4, "getInputSwitchInfoList Num is NULL");
    return kZezeNothingFound;
  }
  const cJSON *infos = zezeMember(reply.data, "BasicInfos");
  if (infos == nullptr) {
    SDK_LOG(4, "getInputSwitchInfoList is NULL");
    return kZezeFailed;
  }
  const uint32_t count = std::min({num, 1024u, arrayLength(infos)});
  pstList->dwNum = static_cast<int32_t>(count);
  uint32_t i = 0;
  for (const cJSON *item = count > 0 ? infos->child : nullptr; item != nullptr && i < count;
       item = item->next, ++i) {
    tagstTALVEXInputSwitchInfo &e = pstList->astInputSwitchInfos[i];
    Number id{};
    zezeRead(item, kId, id);
    splitSwitchId(SwitchIdUse::InputList, type, id.value, e.dwChannel, e.dwIndex);
    zezeRead(item, kInputSwitch, e);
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
  zezeRead(reply.data, kInputSwitch, *pstInputSwitchInfo);
  zezeRead(reply.data, kVideoRes, *pstInputSwitchInfo);
  return kZezeOk;
}

int32_t CIOZEZE::setInputSwitchInfo(int32_t dwChannel, int32_t dwIndex,
                                    tagstTALVEXInputSwitchInfo *pstInputSwitchInfo) {
  if (pstInputSwitchInfo == nullptr) return kZezeInvalidParam;
  const int32_t id =
      composeSwitchId(SwitchIdUse::InputSwitch, getLoginInfo().m_dwDeviceType, dwChannel, dwIndex);
  cJSON *body = zezeWrite(kId, Number{id});
  zezeWriteFields(body, kInputSwitchBody, pstInputSwitchInfo);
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
  zezeRead(reply.data, kAlarmIn, *pstInfo);
  return kZezeOk;
}

int32_t CIOZEZE::getOutputSwitchesAlarmStatusList(tagstTALVEXManualAlarmStatusList *pstList) {
  if (pstList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/IO/OutputSwitches/AlarmStatus"}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *list = zezeMember(reply.data, "AlarmStatusList");
  if (list == nullptr) {
    SDK_LOG(4, "getOutputSwitchesAlarmStatusList. Infos Data NULL,");
    return kZezeFailed;
  }
  const int n = static_cast<int>(std::min(arrayLength(list), 64u));
  if (n == 0) {
    SDK_LOG(4, "getOutputSwitchesAlarmStatusList. Alarm Status List is empty");
    return kZezeNothingFound;
  }
  int i = 0;
  for (const cJSON *item = list->child; item != nullptr && i < n; item = item->next, ++i) {
    tagstTALVEXManualAlarmStatus &e = pstList->astStatus[i];
    zezeRead(item, kManualStatus, e);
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
  Number declared{};
  zezeRead(reply.data, kNum, declared);
  const int32_t num = declared.value;
  if (num == 0) {
    SDK_LOG(4, "getOutputSwitchStatusList faild, no result");
    return kZezeNoResult;
  }
  const cJSON *list = zezeMember(reply.data, "AlarmStatusList");
  if (list == nullptr) {
    SDK_LOG(4, "AlarmStatusList is NULL");
    return kZezeNothingFound;
  }
  const int n = std::min(num, static_cast<int32_t>(arrayLength(list)));
  int i = 0;
  for (const cJSON *item = n > 0 ? list->child : nullptr; item != nullptr && i < n;
       item = item->next, ++i) {
    tagTALVEXSwitchOutputAlarmStatus e{};
    zezeRead(item, kOutputStatus, e);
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
  zezeRead(reply.data, kAlarmOut, *pstInfo);
  return kZezeOk;
}

int32_t CIOZEZE::setAlarmOutChnDetail(int32_t dwChannel, tagstTALVEXDevChnAlarmOutInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  const int32_t id = composeSwitchId(SwitchIdUse::AlarmOutDetail, getLoginInfo().m_dwDeviceType,
                                     dwChannel, static_cast<int32_t>(pstInfo->udwID));
  pstInfo->dwChannelID = id;
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, formatText("/ZEZE/V1.0/IO/OutputSwitches/%d/BasicInfos", id),
              zezePrint(zezeWrite(kAlarmOutBody, *pstInfo), true), kZezePathShort});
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
  Number declared{};
  zezeRead(reply.data, kNum, declared);
  const int32_t num = declared.value;
  if (num == 0) {
    SDK_LOG(4, "getAlarmOutputList failed, no result");
    return kZezeNothingFound;
  }
  const cJSON *infos = zezeMember(reply.data, "BasicInfos");
  if (infos == nullptr) {
    SDK_LOG(4, "getAlarmOutputList failed, BasicInfos is null");
    return kZezeJsonError;
  }
  // Outputs the reply does not list are not counted: the caller would take
  // whatever its array held there for outputs of the device.
  const int32_t n = std::min({num, 64, static_cast<int32_t>(arrayLength(infos))});
  int32_t i = 0;
  for (const cJSON *item = n > 0 ? infos->child : nullptr; item != nullptr && i < n;
       item = item->next, ++i) {
    tagTALVEXAlarmOutputInfo &e = pstList->astAlarmOutputs[i];
    Number id{};
    zezeRead(item, kId, id);
    splitSwitchId(SwitchIdUse::AlarmOutputList, type, id.value, e.dwChannel, e.dwIndex);
    zezeRead(item, kAlarmOutput, e);
    if (readNumber(item, kDuration, e.dwDuration)) e.dwDuration /= 1000;
  }
  pstList->dwNum = i;
  return kZezeOk;
}

int32_t CIOZEZE::setAlarmOutputInfo(tagTALVEXAlarmOutputInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  const tagTALVEXAlarmOutputInfo &in = *pstInfo;
  const int32_t id = composeSwitchId(SwitchIdUse::AlarmOutputSet, 0, in.dwChannel, in.dwIndex);
  AlarmOutputBody body{id, {}, in.dwRunMode, static_cast<int64_t>(in.dwDuration) * 1000};
  std::memcpy(body.name, in.szName, sizeof body.name);
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, formatText("/ZEZE/V1.0/IO/OutputSwitches/%d/BasicInfos", id),
              zezePrint(zezeWrite(kAlarmOutputBody, body), false)});
}

std::span<const ZezeNamedTable> zezeTablesOfIoZeze() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kInputSwitch", &kInputSwitch},
      {"kVideoRes", &kVideoRes},
      {"kInputSwitchBody", &kInputSwitchBody},
      {"kAlarmIn", &kAlarmIn},
      {"kAlarmOut", &kAlarmOut},
      {"kAlarmOutVms", &kAlarmOutVms},
      {"kAlarmOutBody", &kAlarmOutBody},
      {"kManualStatus", &kManualStatus},
      {"kOutputStatus", &kOutputStatus},
      {"kAlarmOutput", &kAlarmOutput},
      {"kAlarmOutputBody", &kAlarmOutputBody},
      {"kNum", &kNum},
      {"kUNum", &kUNum},
      {"kId", &kId},
      {"kDuration", &kDuration},
      {"kAlarmAction", &kAlarmAction},
  };
  return kAll;
}

}  // namespace ns_RirIRE
