// The alarm family's linkage actions: what a device does when the video
// loss, tamper or motion alarm of a channel, or one of its alarm inputs,
// fires.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/event_tables.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_alarm_config_records.h"
#include "sdk/zeze/alarm_zeze_json.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

using alarm_zeze::boundedEntries;

namespace {

constexpr uint32_t kNoLinkagePath = 0xFFFFFFFFu;

// What an action's code says about its parameters.
enum class ActParams { Ids, Enabled, Presets, OutputSwitches, None, NotSent };

ActParams paramsOf(uint32_t actId) {
  switch (actId) {
    case 0:
    case 3:
    case 6: return ActParams::Ids;
    case 1:
    case 2:
    case 7: return ActParams::Enabled;
    case 4: return ActParams::Presets;
    case 5: return ActParams::OutputSwitches;
    default: break;
  }
  if (actId == 15 || actId > 17) return ActParams::NotSent;
  return ActParams::None;
}

// Output switches of the device itself: devices of these types number
// their own outputs as device 1 whatever the identifier says.
bool ownOutputsOnly(uint32_t deviceType) { return deviceType >= 1 && deviceType <= 3; }

// The "Num" of an action's parameters (0 when missing) and its list.
const cJSON *paramList(const cJSON *param, const char *listName, size_t capacity, size_t &n) {
  int32_t num = 0;
  GetINT32(param, "Num", num);
  const cJSON *list = cJSON_GetObjectItem(param, listName);
  n = boundedEntries(num, list, capacity);
  return n > 0 ? list->child : nullptr;
}

void readAction(const cJSON *e, uint32_t deviceType, TALVEX_LINKAGE_ACTION_S &a) {
  GetUINT32(e, "ActID", a.udwActID);
  const cJSON *param = cJSON_GetObjectItem(e, "ActParam");
  if (!cJSON_IsObject(param) || a.udwActID > 7) return;
  size_t n = 0;
  size_t i = 0;
  switch (paramsOf(a.udwActID)) {
    case ActParams::Ids: {
      for (const cJSON *id = paramList(param, "IDs", std::size(a.audwID), n); i < n && id;
           ++i, id = id->next) {
        a.audwID[i] = GetUINT32Value(id);
      }
      a.udwIDNum = static_cast<uint32_t>(i);
      break;
    }
    case ActParams::Enabled: GetBool(param, "Enabled", a.bEnabled); break;
    case ActParams::Presets: {
      for (const cJSON *p = paramList(param, "ChannelPresetList", std::size(a.astPreset), n);
           i < n && p; ++i, p = p->next) {
        GetINT32(p, "ChannelID", a.astPreset[i].dwChannelID);
        GetINT32(p, "PresetID", a.astPreset[i].dwPresetID);
      }
      a.udwPresetNum = static_cast<uint32_t>(i);
      break;
    }
    case ActParams::OutputSwitches: {
      for (const cJSON *id = paramList(param, "IDs", std::size(a.astOutputSwitch), n); i < n && id;
           ++i, id = id->next) {
        const auto number = static_cast<int32_t>(GetUINT32Value(id));
        a.astOutputSwitch[i].dwOutputID = number % 100;
        a.astOutputSwitch[i].dwDeviceID = ownOutputsOnly(deviceType) ? 1 : number / 100;
      }
      a.udwOutputSwitchNum = static_cast<uint32_t>(i);
      break;
    }
    case ActParams::None:
    case ActParams::NotSent: break;
  }
}

// One action's entry, or null when it is not sent.
cJSON *actionEntry(const TALVEX_LINKAGE_ACTION_S &a, const char *name) {
  const ActParams kind = paramsOf(a.udwActID);
  if (kind == ActParams::NotSent) return nullptr;
  if (kind == ActParams::Presets && a.udwPresetNum > std::size(a.astPreset)) {
    SDK_LOG_AS(4, name, "Set PresetAct, udwNum : %u, MaxNum:%u", a.udwPresetNum,
               static_cast<unsigned>(std::size(a.astPreset)));
    return nullptr;
  }
  if (kind == ActParams::OutputSwitches && a.udwOutputSwitchNum > std::size(a.astOutputSwitch)) {
    SDK_LOG_AS(4, name, "Set OutputSwitchAct, udwNum : %u, MaxNum:%u", a.udwOutputSwitchNum,
               static_cast<unsigned>(std::size(a.astOutputSwitch)));
    return nullptr;
  }
  cJSON *e = cJSON_CreateObject();
  cJSON_AddNumberToObject(e, "ActID", a.udwActID);
  if (kind == ActParams::None) return e;
  cJSON *param = cJSON_AddObjectToObject(e, "ActParam");
  switch (kind) {
    case ActParams::Ids: {
      // "Num" names the identifiers sent, never more than the record holds.
      const uint32_t n = std::min<uint32_t>(a.udwIDNum, std::size(a.audwID));
      cJSON_AddNumberToObject(param, "Num", n);
      if (n != 0) alarm_zeze::addU32Array(param, "IDs", a.audwID, n);
      break;
    }
    case ActParams::Enabled: alarm_zeze::addFlag(param, "Enabled", a.bEnabled); break;
    case ActParams::Presets: {
      cJSON_AddNumberToObject(param, "Num", a.udwPresetNum);
      cJSON *list = cJSON_AddArrayToObject(param, "ChannelPresetList");
      for (uint32_t i = 0; i < a.udwPresetNum; ++i) {
        cJSON *p = cJSON_CreateObject();
        cJSON_AddNumberToObject(p, "ChannelID", a.astPreset[i].dwChannelID);
        cJSON_AddNumberToObject(p, "PresetID", a.astPreset[i].dwPresetID);
        cJSON_AddItemToArray(list, p);
      }
      break;
    }
    case ActParams::OutputSwitches: {
      cJSON_AddNumberToObject(param, "Num", a.udwOutputSwitchNum);
      if (a.udwOutputSwitchNum == 0) break;
      cJSON *ids = cJSON_AddArrayToObject(param, "IDs");
      for (uint32_t i = 0; i < a.udwOutputSwitchNum; ++i) {
        const TALVEX_LINKAGE_OUTPUT_SWITCH_S &s = a.astOutputSwitch[i];
        const int64_t number = static_cast<int64_t>(s.dwDeviceID) * 100 + s.dwOutputID;
        cJSON_AddItemToArray(ids, cJSON_CreateNumber(static_cast<double>(number)));
      }
      break;
    }
    case ActParams::None:
    case ActParams::NotSent: break;
  }
  return e;
}

// The template's "%d" becomes the number, in decimal.
std::string linkagePath(const std::string &tmpl, int32_t number) {
  std::string path = tmpl;
  const size_t at = path.find("%d");
  if (at != std::string::npos) path.replace(at, 2, std::to_string(number));
  return path;
}

}  // namespace

uint32_t CAlarmZEZE::getLinkageActionURL(uint32_t udwCommand, std::string &strUrl) {
  int32_t count = 0;
  const CodeTextRow *rows = getLinkageActionUrlTable(&count);
  for (int32_t i = 0; i < count; ++i) {
    if (static_cast<uint32_t>(rows[i].code) == udwCommand) {
      strUrl = rows[i].text;
      return 0;
    }
  }
  SDK_LOG(4, "Invalid Linkage Action URL Info: udwCommand %u", udwCommand);
  return kNoLinkagePath;
}

uint32_t CAlarmZEZE::getLinkageActionList(int32_t dwChannel, uint32_t udwCommand,
                                          TALVEX_LINKAGE_ACTION_LIST_S *pstLinkageActionList) {
  if (pstLinkageActionList == nullptr) {
    SDK_LOG(4, "getLinkageActionList. Invalid param, pstLinkageActionList : %p",
            static_cast<void *>(pstLinkageActionList));
    return kZezeInvalidParam;
  }
  std::string url;
  const uint32_t urc = getLinkageActionURL(udwCommand, url);
  if (urc != 0) {
    SDK_LOG(4, "Get linkage action Url fail, retcode : %d, dwCommand:%d", static_cast<int>(urc),
            static_cast<int>(udwCommand));
    return urc;
  }
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, linkagePath(url, dwChannel)}, reply);
  if (rc != kZezeOk) return static_cast<uint32_t>(rc);
  const uint32_t deviceType = getLoginInfo().m_dwDeviceType;
  int32_t num = 0;
  GetINT32(reply.data, "Num", num);
  const cJSON *actions = cJSON_GetObjectItem(reply.data, "Actions");
  if (!cJSON_IsArray(actions)) {
    SDK_LOG(4, "Link Info info is  NULL");
    return kZezeJsonError;
  }
  const size_t n = boundedEntries(num, actions, SIZE_MAX);
  if (n > std::size(pstLinkageActionList->astAction)) {
    SDK_LOG(4, "Get linkage action detail info fail, Invalid param,udwNum: %d, dwCommand:%d",
            static_cast<int>(n), static_cast<int>(udwCommand));
    // Nothing was read: the count says so.
    pstLinkageActionList->udwNum = 0;
    return kZezeInvalidParam;
  }
  size_t i = 0;
  for (const cJSON *e = actions->child; e != nullptr && i < n; e = e->next, ++i) {
    readAction(e, deviceType, pstLinkageActionList->astAction[i]);
  }
  pstLinkageActionList->udwNum = static_cast<uint32_t>(i);
  return kZezeOk;
}

uint32_t CAlarmZEZE::setLinkageActionList(int32_t dwChannel, uint32_t udwCommand,
                                          TALVEX_LINKAGE_ACTION_LIST_S *pstLinkageActionList) {
  if (pstLinkageActionList == nullptr) {
    SDK_LOG(4, "setLinkageActionList. Invalid param, pstLinkageActionList : %p",
            static_cast<void *>(pstLinkageActionList));
    return kZezeInvalidParam;
  }
  std::string url;
  const uint32_t urc = getLinkageActionURL(udwCommand, url);
  if (urc != 0) {
    SDK_LOG(4, "Set linkage action Url fail, retcode : %d, dwCommand:%d", static_cast<int>(urc),
            static_cast<int>(udwCommand));
    return urc;
  }
  const uint32_t num = pstLinkageActionList->udwNum;
  if (num > std::size(pstLinkageActionList->astAction)) {
    SDK_LOG(4, "Set linkage action detail info fail, Invalid param,udwNum: %d, dwCommand:%d",
            static_cast<int>(num), static_cast<int>(udwCommand));
    return kZezeInvalidParam;
  }
  cJSON *actions = cJSON_CreateArray();
  int sent = 0;
  for (uint32_t i = 0; i < num; ++i) {
    cJSON *e = actionEntry(pstLinkageActionList->astAction[i], __func__);
    if (e == nullptr) continue;
    cJSON_AddItemToArray(actions, e);
    ++sent;
  }
  // "Num" names the actions the device is sent, not those left out.
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Num", sent);
  cJSON_AddItemToObject(body, "Actions", actions);
  return static_cast<uint32_t>(zezeRun(
      *this, {__func__, ZezeVerb::Put, linkagePath(url, dwChannel), zezePrint(body, true)}));
}

}  // namespace ns_RirIRE
