// The alarm family's linkage actions: what a device does when the video
// loss, tamper or motion alarm of a channel, or one of its alarm inputs,
// fires.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/event_tables.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_alarm_config_records.h"
#include "sdk/zeze/alarm_zeze_json.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

using alarm_zeze::boundedEntries;

namespace {

constexpr uint32_t kNoLinkagePath = 0xFFFFFFFFu;

using Action = TALVEX_LINKAGE_ACTION_S;
constexpr ZezeField kActIDFields[] = {ZEZE_FIELD(Action, udwActID, "ActID", UInt32)};
constexpr ZezeTable kActID{kActIDFields, sizeof(Action)};
constexpr ZezeField kEnabledFields[] = {ZEZE_FIELD(Action, bEnabled, "Enabled", Flag)};
constexpr ZezeTable kEnabled{kEnabledFields, sizeof(Action)};
using Preset = TALVEX_LINKAGE_PRESET_S;
constexpr ZezeField kPresetFields[] = {
    ZEZE_FIELD(Preset, dwChannelID, "ChannelID", Int32),
    ZEZE_FIELD(Preset, dwPresetID, "PresetID", Int32),
};
constexpr ZezeTable kPreset{kPresetFields, sizeof(Preset)};
// The presets as they are sent (their count was checked against the record).
constexpr ZezeField kPresetsSentFields[] = {
    ZEZE_LIST(Action, astPreset, udwPresetNum, "ChannelPresetList", "Num", kPreset),
};
constexpr ZezeTable kPresetsSent{kPresetsSentFields, sizeof(Action)};

// The "Num" of a parameter list, of a body and of a reply.
struct SignedCount {
  int32_t num;
};
constexpr ZezeField kSignedCountFields[] = {ZEZE_FIELD(SignedCount, num, "Num", Int32)};
constexpr ZezeTable kSignedCount{kSignedCountFields, sizeof(SignedCount)};
struct Count {
  uint32_t num;
};
constexpr ZezeField kCountFields[] = {ZEZE_FIELD(Count, num, "Num", UInt32)};
constexpr ZezeTable kCount{kCountFields, sizeof(Count)};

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
  SignedCount count{};
  zezeRead(param, kSignedCount, count);
  const cJSON *list = zezeMember(param, listName);
  n = boundedEntries(count.num, list, capacity);
  return n > 0 ? list : nullptr;
}

void readAction(const cJSON *e, uint32_t deviceType, TALVEX_LINKAGE_ACTION_S &a) {
  zezeRead(e, kActID, a);
  const cJSON *param = zezeMember(e, "ActParam");
  if (!cJSON_IsObject(param) || a.udwActID > 7) return;
  size_t n = 0;
  switch (paramsOf(a.udwActID)) {
    case ActParams::Ids: {
      const cJSON *list = paramList(param, "IDs", std::size(a.audwID), n);
      a.udwIDNum = zezeReadNumbers(list, a.audwID, static_cast<uint32_t>(n));
      break;
    }
    case ActParams::Enabled: zezeRead(param, kEnabled, a); break;
    case ActParams::Presets: {
      const cJSON *list = paramList(param, "ChannelPresetList", std::size(a.astPreset), n);
      a.udwPresetNum = zezeReadArray(list, kPreset, a.astPreset, static_cast<uint32_t>(n));
      break;
    }
    case ActParams::OutputSwitches: {
      const cJSON *list = paramList(param, "IDs", std::size(a.astOutputSwitch), n);
      uint32_t numbers[TALVEX_LINKAGE_OUTPUT_SWITCH_MAX] = {};
      const uint32_t got = zezeReadNumbers(list, numbers, static_cast<uint32_t>(n));
      for (uint32_t i = 0; i < got; ++i) {
        const auto number = static_cast<int32_t>(numbers[i]);
        a.astOutputSwitch[i].dwOutputID = number % 100;
        a.astOutputSwitch[i].dwDeviceID = ownOutputsOnly(deviceType) ? 1 : number / 100;
      }
      a.udwOutputSwitchNum = got;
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
  cJSON *e = zezeWrite(kActID, a);
  if (kind == ActParams::None) return e;
  cJSON *param = nullptr;
  switch (kind) {
    case ActParams::Ids: {
      // "Num" names the identifiers sent, never more than the record holds.
      const uint32_t n = std::min<uint32_t>(a.udwIDNum, std::size(a.audwID));
      param = zezeWrite(kCount, Count{n});
      if (n != 0) zezeAttach(param, "IDs", zezeWriteNumbers(a.audwID, n));
      break;
    }
    case ActParams::Enabled: param = zezeWrite(kEnabled, a); break;
    case ActParams::Presets: param = zezeWrite(kPresetsSent, a); break;
    case ActParams::OutputSwitches: {
      param = zezeWrite(kCount, Count{a.udwOutputSwitchNum});
      if (a.udwOutputSwitchNum == 0) break;
      // Each switch is numbered as device * 100 + output.
      int64_t numbers[TALVEX_LINKAGE_OUTPUT_SWITCH_MAX] = {};
      for (uint32_t i = 0; i < a.udwOutputSwitchNum; ++i) {
        const TALVEX_LINKAGE_OUTPUT_SWITCH_S &s = a.astOutputSwitch[i];
        numbers[i] = static_cast<int64_t>(s.dwDeviceID) * 100 + s.dwOutputID;
      }
      zezeAttach(param, "IDs", zezeWriteNumbers(numbers, a.udwOutputSwitchNum));
      break;
    }
    case ActParams::None:
    case ActParams::NotSent: break;
  }
  zezeAttach(e, "ActParam", param);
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
  SignedCount count{};
  zezeRead(reply.data, kSignedCount, count);
  const int32_t num = count.num;
  const cJSON *actions = zezeMember(reply.data, "Actions");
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
  cJSON *actions = zezeWriteArray(kActID, static_cast<const Action *>(nullptr), 0);
  int32_t sent = 0;
  for (uint32_t i = 0; i < num; ++i) {
    cJSON *e = actionEntry(pstLinkageActionList->astAction[i], __func__);
    if (e == nullptr) continue;
    zezeAppend(actions, e);
    ++sent;
  }
  // "Num" names the actions the device is sent, not those left out.
  cJSON *body = zezeWrite(kSignedCount, SignedCount{sent});
  zezeAttach(body, "Actions", actions);
  return static_cast<uint32_t>(zezeRun(
      *this, {__func__, ZezeVerb::Put, linkagePath(url, dwChannel), zezePrint(body, true)}));
}

std::span<const ZezeNamedTable> zezeTablesOfAlarmZezeLinkage() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kActID", &kActID},
      {"kEnabled", &kEnabled},
      {"kPreset", &kPreset},
      {"kPresetsSent", &kPresetsSent},
      {"kSignedCount", &kSignedCount},
      {"kCount", &kCount},
  };
  return kAll;
}

}  // namespace ns_RirIRE
