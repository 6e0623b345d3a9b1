// The PTZ family's memory: presets, patrols and recorded (track) patrols.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "sdk/records/talvex_ptz_records.h"
#include "sdk/zeze/ptz_zeze_request.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/engine/zeze_result.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

using ptz_zeze::kNoBody;
using ptz_zeze::kOneSpace;
using ptz_zeze::send;
using ptz_zeze::sendOnly;
using ptz_zeze::Verb;
using zeze_av::arrayOf;
using zeze_av::Reply;

namespace {

// Every action a patrol request sends has this type.
constexpr int kPatrolActionType = 0x0602;

using Preset = tagTALVEXPTZPresetInfo;
constexpr ZezeField kPresetFields[] = {
    ZEZE_FIELD(Preset, dwPresetID, "ID", Int32),
    ZEZE_FIELD(Preset, szPresetName, "Name", Text),
};
constexpr ZezeTable kPreset{kPresetFields, sizeof(Preset)};
constexpr ZezeField kPresetListFields[] = {
    ZEZE_FIELD(tagTALVEXPTZPresetList, dwSize, "Nums", Int32),
};
constexpr ZezeTable kPresetList{kPresetListFields, sizeof(tagTALVEXPTZPresetList)};

using Cruise = tagTALVEXPTZCruiseInfo;
constexpr ZezeField kCruiseHeadFields[] = {
    ZEZE_FIELD(Cruise, dwCruiseID, "ID", Int32),
    ZEZE_FIELD(Cruise, szCruiseName, "Name", Text),
    ZEZE_FIELD(Cruise, dwActionNum, "Num", Int32),
};
constexpr ZezeTable kCruiseHead{kCruiseHeadFields, sizeof(Cruise)};
using Action = tagTALVEXPTZCruiseAction;
constexpr ZezeField kActionFields[] = {
    ZEZE_FIELD(Action, dwActionID, "ID", Int32),
    ZEZE_FIELD(Action, dwPara1, "Para1", Int32),
    ZEZE_FIELD(Action, dwPresetID, "PresetID", Int32),
    ZEZE_FIELD(Action, dwDuration, "Duration", Int32),
};
constexpr ZezeTable kAction{kActionFields, sizeof(Action)};
constexpr ZezeField kCruiseListFields[] = {
    ZEZE_FIELD(tagTALVEXPTZCruiseList, dwSize, "Num", Int32),
};
constexpr ZezeTable kCruiseList{kCruiseListFields, sizeof(tagTALVEXPTZCruiseList)};

// One action of a patrol body: the record's action with its type.
struct SentAction {
  int32_t id, type, para1, presetID, duration;
};
constexpr ZezeField kSentActionFields[] = {
    ZEZE_FIELD(SentAction, id, "ID", Int32),
    ZEZE_FIELD(SentAction, type, "Type", Int32),
    ZEZE_FIELD(SentAction, para1, "Para1", Int32),
    ZEZE_FIELD(SentAction, presetID, "PresetID", Int32),
    ZEZE_FIELD(SentAction, duration, "Duration", Int32),
};
constexpr ZezeTable kSentAction{kSentActionFields, sizeof(SentAction)};

using Track = tagTALVEXPTZTrackInfo;
constexpr ZezeField kTrackFields[] = {
    ZEZE_FIELD(Track, udwTrackID, "ID", UInt32),
    ZEZE_FIELD(Track, szTrackName, "Name", Text),
};
constexpr ZezeTable kTrack{kTrackFields, sizeof(Track)};
constexpr ZezeField kTrackListFields[] = {
    ZEZE_FIELD(tagTALVEXPTZTrackList, dwSize, "Num", Int32),
};
constexpr ZezeTable kTrackList{kTrackListFields, sizeof(tagTALVEXPTZTrackList)};
constexpr ZezeField kActionStatusFields[] = {
    ZEZE_FIELD(tagTALVEXPTZActionStatus, dwStatus, "Status", Int32),
    ZEZE_FIELD(tagTALVEXPTZActionStatus, dwID, "ID", Int32),
};
constexpr ZezeTable kActionStatus{kActionStatusFields, sizeof(tagTALVEXPTZActionStatus)};

std::string printed(cJSON *obj) { return zeze_av::printBody(obj, true); }

uint32_t smallest(uint32_t a, int b, size_t c) {
  if (b <= 0) return 0;
  const size_t m = std::min({static_cast<size_t>(a), static_cast<size_t>(b), c});
  return static_cast<uint32_t>(m);
}

// The actions of one patrol, as many as the reply, the patrol's count and
// the record all allow.
void readActions(const cJSON *actions, Cruise &cruise) {
  zezeReadArray(actions, kAction, cruise.astActions,
                smallest(arrayLength(actions), cruise.dwActionNum, std::size(cruise.astActions)));
}

// The patrol body of add and modify; false for an action count the record
// cannot hold (nothing is sent then).
bool patrolBody(const char *fn, const tagTALVEXPTZCruiseInfo &cruise, std::string &body) {
  if (cruise.dwActionNum < 0 ||
      cruise.dwActionNum > static_cast<int32_t>(std::size(cruise.astActions))) {
    SDK_LOG_AS(4, fn, "Invalid param, dwActionNum : %d", cruise.dwActionNum);
    return false;
  }
  SentAction sent[std::size(cruise.astActions)];
  for (int32_t i = 0; i < cruise.dwActionNum; ++i) {
    const Action &act = cruise.astActions[i];
    sent[i] = {act.dwActionID, kPatrolActionType, act.dwPara1, act.dwPresetID, act.dwDuration};
  }
  cJSON *obj = zezeWrite(kCruiseHead, cruise);
  zezeAttach(obj, "Actions",
             zezeWriteArray(kSentAction, sent, static_cast<uint32_t>(cruise.dwActionNum)));
  body = printed(obj);
  return true;
}

}  // namespace

// ---- presets ----

int32_t CPTZZEZE::getPTZPresetList(int32_t dwChannel, tagTALVEXPTZPresetList *pstPresetList) {
  if (!pstPresetList) return kZezeInvalidParam;
  Reply reply;
  const int rc = send(*this, __func__, Verb::Get,
                      formatText("/ZEZE/V1.0/Channels/%d/PTZ/Presets", dwChannel), kNoBody, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kPresetList, *pstPresetList);
  if (pstPresetList->dwSize == 0) {
    SDK_LOG(4, "GetPTZPresetList, no presets result");
    return kZezeNoResult;
  }
  const cJSON *infos = arrayOf(reply.data, "PresetInfos");
  if (!infos) {
    SDK_LOG(4, "GetPTZPresetList, Presets Data is NULL");
    return kZezeJsonError;
  }
  zezeReadArray(infos, kPreset, pstPresetList->astPreset,
                static_cast<uint32_t>(std::size(pstPresetList->astPreset)));
  return kZezeOk;
}

int32_t CPTZZEZE::setPTZPreset(int32_t dwChannel, tagTALVEXPTZPresetInfo *pstPresetInfo) {
  if (!pstPresetInfo) return kZezeInvalidParam;
  return sendOnly(*this, __func__, Verb::Post,
                  formatText("/ZEZE/V1.0/Channels/%d/PTZ/Presets", dwChannel),
                  printed(zezeWrite(kPreset, *pstPresetInfo)));
}

int32_t CPTZZEZE::deletePTZPreset(int32_t dwChannel, tagTALVEXPTZPresetInfo *pstPresetInfo) {
  if (!pstPresetInfo) return kZezeInvalidParam;
  return sendOnly(
      *this, __func__, Verb::Delete,
      formatText("/ZEZE/V1.0/Channels/%d/PTZ/Presets/%d", dwChannel, pstPresetInfo->dwPresetID),
      kNoBody);
}

int32_t CPTZZEZE::gotoPTZPreset(int32_t dwChannel, tagTALVEXPTZPresetInfo *pstPresetInfo) {
  if (!pstPresetInfo) return kZezeInvalidParam;
  return sendOnly(*this, __func__, Verb::Put,
                  formatText("/ZEZE/V1.0/Channels/%d/PTZ/Presets/%d/Goto", dwChannel,
                             pstPresetInfo->dwPresetID),
                  kNoBody);
}

// ---- patrols ----

int32_t CPTZZEZE::getPTZCruiseList(int32_t dwChannel, tagTALVEXPTZCruiseList *pstCruiseList) {
  if (!pstCruiseList) return kZezeInvalidParam;
  Reply reply;
  const int rc = send(*this, __func__, Verb::Get,
                      formatText("/ZEZE/V1.0/Channels/%d/PTZ/Patrols", dwChannel), kNoBody, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kCruiseList, *pstCruiseList);
  const cJSON *infos = arrayOf(reply.data, "PatrolInfos");
  if (!infos) {
    SDK_LOG(4, "getCuriseList, PatrolInfos is NULL");
    return kZezeJsonError;
  }
  const uint32_t n =
      smallest(arrayLength(infos), pstCruiseList->dwSize, std::size(pstCruiseList->astCruiseInfo));
  uint32_t i = 0;
  for (const cJSON *e = infos->child; e != nullptr && i < n; e = e->next, ++i) {
    Cruise &cruise = pstCruiseList->astCruiseInfo[i];
    zezeRead(e, kCruiseHead, cruise);
    const cJSON *actions = arrayOf(e, "Actions");
    if (!actions) {
      SDK_LOG(4, "getCuriseList, Actions is NULL");
      return kZezeJsonError;
    }
    readActions(actions, cruise);
  }
  return kZezeOk;
}

int32_t CPTZZEZE::getPTZCuriseInfo(int32_t dwChannel, tagTALVEXPTZCruiseInfo *pstCruiseInfo) {
  if (!pstCruiseInfo) return kZezeInvalidParam;
  Reply reply;
  const int rc = send(*this, __func__, Verb::Get,
                      formatText("/ZEZE/V1.0/Channels/%d/PTZ/Patrols/%u", dwChannel,
                                 static_cast<unsigned>(pstCruiseInfo->dwCruiseID)),
                      kNoBody, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kCruiseHead, *pstCruiseInfo);
  const cJSON *actions = arrayOf(reply.data, "Actions");
  if (!actions) {
    SDK_LOG(4, "getCurise, Actions is NULL");
    return kZezeJsonError;
  }
  readActions(actions, *pstCruiseInfo);
  return kZezeOk;
}

int32_t CPTZZEZE::addPTZCruise(int32_t dwChannel, tagTALVEXPTZCruiseInfo *pstCruiseInfo) {
  if (!pstCruiseInfo) return kZezeInvalidParam;
  std::string body;
  if (!patrolBody(__func__, *pstCruiseInfo, body)) return kZezeInvalidParam;
  return sendOnly(*this, __func__, Verb::Post,
                  formatText("/ZEZE/V1.0/Channels/%d/PTZ/Patrols", dwChannel), body);
}

int32_t CPTZZEZE::modifyPTZCruise(int32_t dwChannel, tagTALVEXPTZCruiseInfo *pstCruiseInfo) {
  if (!pstCruiseInfo) return kZezeInvalidParam;
  std::string body;
  if (!patrolBody(__func__, *pstCruiseInfo, body)) return kZezeInvalidParam;
  return sendOnly(*this, __func__, Verb::Put,
                  formatText("/ZEZE/V1.0/Channels/%d/PTZ/Patrols/%u", dwChannel,
                             static_cast<unsigned>(pstCruiseInfo->dwCruiseID)),
                  body);
}

int32_t CPTZZEZE::deletePTZCruise(int32_t dwChannel, tagTALVEXPTZCruiseInfo *pstCruiseInfo) {
  if (!pstCruiseInfo) return kZezeInvalidParam;
  return sendOnly(*this, __func__, Verb::Delete,
                  formatText("/ZEZE/V1.0/Channels/%d/PTZ/Patrols/%u", dwChannel,
                             static_cast<unsigned>(pstCruiseInfo->dwCruiseID)),
                  kNoBody);
}

int32_t CPTZZEZE::startPTZCruise(int32_t dwChannel, tagTALVEXPTZCruiseInfo *pstCruiseInfo) {
  if (!pstCruiseInfo) return kZezeInvalidParam;
  return sendOnly(*this, __func__, Verb::Put,
                  formatText("/ZEZE/V1.0/Channels/%d/PTZ/Patrols/%u/Start", dwChannel,
                             static_cast<unsigned>(pstCruiseInfo->dwCruiseID)),
                  kNoBody);
}

int32_t CPTZZEZE::stopPTZCruise(int32_t dwChannel, tagTALVEXPTZCruiseInfo *pstCruiseInfo) {
  if (!pstCruiseInfo) return kZezeInvalidParam;
  return sendOnly(*this, __func__, Verb::Put,
                  formatText("/ZEZE/V1.0/Channels/%d/PTZ/Patrols/%u/Stop", dwChannel,
                             static_cast<unsigned>(pstCruiseInfo->dwCruiseID)),
                  kOneSpace);
}

// ---- recorded patrols ----

int32_t CPTZZEZE::getPTZTrackCruiseList(int32_t dwChannel, tagTALVEXPTZTrackList *pstTrackList) {
  if (!pstTrackList) return kZezeInvalidParam;
  Reply reply;
  const int rc =
      send(*this, __func__, Verb::Get,
           formatText("/ZEZE/V1.0/Channels/%d/PTZ/RecordedPatrols", dwChannel), kNoBody, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kTrackList, *pstTrackList);
  const cJSON *infos = arrayOf(reply.data, "RecordedPatrolInfos");
  if (!infos) {
    SDK_LOG(4, "getTrackCruise, RecordedPatrolInfos is NULL");
    return kZezeJsonError;
  }
  zezeReadArray(
      infos, kTrack, pstTrackList->astTrackInfo,
      smallest(arrayLength(infos), pstTrackList->dwSize, std::size(pstTrackList->astTrackInfo)));
  return kZezeOk;
}

int32_t CPTZZEZE::getPTZTrackStatus(int32_t dwChannel, tagTALVEXPTZActionStatus *pstActionStatus) {
  if (!pstActionStatus) return kZezeInvalidParam;
  Reply reply;
  const int rc = send(*this, __func__, Verb::Get,
                      formatText("/ZEZE/V1.0/Channels/%d/PTZ/Patrols/ActionStatus", dwChannel),
                      kNoBody, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kActionStatus, *pstActionStatus);
  return kZezeOk;
}

namespace {

// The track requests that carry only the track number in their path.
int trackRequest(CPTZZEZE &family, const char *fn, Verb verb, int32_t channel,
                 const tagTALVEXPTZTrackInfo *track, const char *suffix, const std::string &body) {
  if (!track) return kZezeInvalidParam;
  return sendOnly(family, fn, verb,
                  formatText("/ZEZE/V1.0/Channels/%d/PTZ/RecordedPatrols/%u%s", channel,
                             track->udwTrackID, suffix),
                  body);
}

}  // namespace

int32_t CPTZZEZE::startPTZTrackCruise(int32_t dwChannel, tagTALVEXPTZTrackInfo *pstTrackInfo) {
  return trackRequest(*this, __func__, Verb::Put, dwChannel, pstTrackInfo, "/Start", kNoBody);
}

int32_t CPTZZEZE::stopPTZTrackCruise(int32_t dwChannel, tagTALVEXPTZTrackInfo *pstTrackInfo) {
  return trackRequest(*this, __func__, Verb::Put, dwChannel, pstTrackInfo, "/Stop", kNoBody);
}

int32_t CPTZZEZE::startRecordTrackCruise(int32_t dwChannel, tagTALVEXPTZTrackInfo *pstTrackInfo) {
  return trackRequest(*this, __func__, Verb::Put, dwChannel, pstTrackInfo, "/StartRecord", kNoBody);
}

int32_t CPTZZEZE::stopRecordPTZTrackCruise(int32_t dwChannel, tagTALVEXPTZTrackInfo *pstTrackInfo) {
  return trackRequest(*this, __func__, Verb::Put, dwChannel, pstTrackInfo, "/StopRecord",
                      kOneSpace);
}

int32_t CPTZZEZE::deletePTZTrackCruise(int32_t dwChannel, tagTALVEXPTZTrackInfo *pstTrackInfo) {
  return trackRequest(*this, __func__, Verb::Delete, dwChannel, pstTrackInfo, "", kNoBody);
}

int32_t CPTZZEZE::addPTZTrackCruise(int32_t dwChannel, tagTALVEXPTZTrackInfo *pstTrackInfo) {
  if (!pstTrackInfo) return kZezeInvalidParam;
  return sendOnly(*this, __func__, Verb::Post,
                  formatText("/ZEZE/V1.0/Channels/%d/PTZ/RecordedPatrols", dwChannel),
                  printed(zezeWrite(kTrack, *pstTrackInfo)));
}

std::span<const ZezeNamedTable> zezeTablesOfPtzZezePresets() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kPreset", &kPreset}, {"kPresetList", &kPresetList}, {"kCruiseHead", &kCruiseHead},
      {"kAction", &kAction}, {"kCruiseList", &kCruiseList}, {"kSentAction", &kSentAction},
      {"kTrack", &kTrack},   {"kTrackList", &kTrackList},   {"kActionStatus", &kActionStatus},
  };
  return kAll;
}

}  // namespace ns_RirIRE
