// The PTZ family's memory: presets, patrols and recorded (track) patrols.
#include <cstring>
#include <iterator>
#include <string>

#include "sdk/records/talvex_ptz_records.h"
#include "sdk/zeze/ptz_zeze_request.h"
#include "sdk/zeze/engine/zeze_result.h"

namespace ns_RirIRE {

using ptz_zeze::kNoBody;
using ptz_zeze::kOneSpace;
using ptz_zeze::send;
using ptz_zeze::sendOnly;
using ptz_zeze::Verb;
using zeze_av::addNumber;
using zeze_av::arrayOf;
using zeze_av::Reply;

namespace {

// Every action a patrol request sends has this type.
constexpr int kPatrolActionType = 0x0602;

std::string printed(cJSON *obj) { return zeze_av::printBody(obj, true); }

int smallest(int a, int b, int c) {
  int m = a < b ? a : b;
  m = m < c ? m : c;
  return m < 0 ? 0 : m;
}

// The actions of one patrol, as many as the reply, the patrol's count and
// the record all allow.
void readActions(const cJSON *actions, tagTALVEXPTZCruiseInfo &cruise) {
  const int m = smallest(cJSON_GetArraySize(actions), cruise.dwActionNum,
                         static_cast<int>(std::size(cruise.astActions)));
  for (int j = 0; j < m; ++j) {
    const cJSON *a = cJSON_GetArrayItem(actions, j);
    tagTALVEXPTZCruiseAction &act = cruise.astActions[j];
    GetINT32(a, "ID", act.dwActionID);
    GetINT32(a, "Para1", act.dwPara1);
    GetINT32(a, "PresetID", act.dwPresetID);
    GetINT32(a, "Duration", act.dwDuration);
  }
}

void readCruiseHead(const cJSON *obj, tagTALVEXPTZCruiseInfo &cruise) {
  GetINT32(obj, "ID", cruise.dwCruiseID);
  GetString(obj, "Name", cruise.szCruiseName, sizeof(cruise.szCruiseName));
  GetINT32(obj, "Num", cruise.dwActionNum);
}

// The patrol body of add and modify; false for an action count the record
// cannot hold (nothing is sent then).
bool patrolBody(const char *fn, const tagTALVEXPTZCruiseInfo &cruise, std::string &body) {
  if (cruise.dwActionNum < 0 ||
      cruise.dwActionNum > static_cast<int32_t>(std::size(cruise.astActions))) {
    SDK_LOG_AS(4, fn, "Invalid param, dwActionNum : %d", cruise.dwActionNum);
    return false;
  }
  cJSON *obj = cJSON_CreateObject();
  addNumber(obj, "ID", cruise.dwCruiseID);
  const std::string name(cruise.szCruiseName,
                         strnlen(cruise.szCruiseName, sizeof(cruise.szCruiseName)));
  cJSON_AddStringToObject(obj, "Name", name.c_str());
  addNumber(obj, "Num", cruise.dwActionNum);
  cJSON *arr = cJSON_AddArrayToObject(obj, "Actions");
  for (int32_t i = 0; i < cruise.dwActionNum; ++i) {
    const tagTALVEXPTZCruiseAction &act = cruise.astActions[i];
    cJSON *a = cJSON_CreateObject();
    addNumber(a, "ID", act.dwActionID);
    addNumber(a, "Type", kPatrolActionType);
    addNumber(a, "Para1", act.dwPara1);
    addNumber(a, "PresetID", act.dwPresetID);
    addNumber(a, "Duration", act.dwDuration);
    cJSON_AddItemToArray(arr, a);
  }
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
  GetINT32(reply.data, "Nums", pstPresetList->dwSize);
  if (pstPresetList->dwSize == 0) {
    SDK_LOG(4, "GetPTZPresetList, no presets result");
    return kZezeNoResult;
  }
  const cJSON *infos = arrayOf(reply.data, "PresetInfos");
  if (!infos) {
    SDK_LOG(4, "GetPTZPresetList, Presets Data is NULL");
    return kZezeJsonError;
  }
  const int n = zeze_av::boundedSize(infos, pstPresetList->astPreset);
  for (int i = 0; i < n; ++i) {
    const cJSON *e = cJSON_GetArrayItem(infos, i);
    tagTALVEXPTZPresetInfo &p = pstPresetList->astPreset[i];
    GetINT32(e, "ID", p.dwPresetID);
    GetString(e, "Name", p.szPresetName, sizeof(p.szPresetName));
  }
  return kZezeOk;
}

int32_t CPTZZEZE::setPTZPreset(int32_t dwChannel, tagTALVEXPTZPresetInfo *pstPresetInfo) {
  if (!pstPresetInfo) return kZezeInvalidParam;
  cJSON *obj = cJSON_CreateObject();
  addNumber(obj, "ID", pstPresetInfo->dwPresetID);
  const std::string name(pstPresetInfo->szPresetName,
                         strnlen(pstPresetInfo->szPresetName, sizeof(pstPresetInfo->szPresetName)));
  cJSON_AddStringToObject(obj, "Name", name.c_str());
  return sendOnly(*this, __func__, Verb::Post,
                  formatText("/ZEZE/V1.0/Channels/%d/PTZ/Presets", dwChannel), printed(obj));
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
  GetINT32(reply.data, "Num", pstCruiseList->dwSize);
  const cJSON *infos = arrayOf(reply.data, "PatrolInfos");
  if (!infos) {
    SDK_LOG(4, "getCuriseList, PatrolInfos is NULL");
    return kZezeJsonError;
  }
  const int n = smallest(cJSON_GetArraySize(infos), pstCruiseList->dwSize,
                         static_cast<int>(std::size(pstCruiseList->astCruiseInfo)));
  for (int i = 0; i < n; ++i) {
    const cJSON *e = cJSON_GetArrayItem(infos, i);
    tagTALVEXPTZCruiseInfo &cruise = pstCruiseList->astCruiseInfo[i];
    readCruiseHead(e, cruise);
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
  readCruiseHead(reply.data, *pstCruiseInfo);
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
  GetINT32(reply.data, "Num", pstTrackList->dwSize);
  const cJSON *infos = arrayOf(reply.data, "RecordedPatrolInfos");
  if (!infos) {
    SDK_LOG(4, "getTrackCruise, RecordedPatrolInfos is NULL");
    return kZezeJsonError;
  }
  const int n = smallest(cJSON_GetArraySize(infos), pstTrackList->dwSize,
                         static_cast<int>(std::size(pstTrackList->astTrackInfo)));
  for (int i = 0; i < n; ++i) {
    const cJSON *e = cJSON_GetArrayItem(infos, i);
    tagTALVEXPTZTrackInfo &t = pstTrackList->astTrackInfo[i];
    GetUINT32(e, "ID", t.udwTrackID);
    GetString(e, "Name", t.szTrackName, sizeof(t.szTrackName));
  }
  return kZezeOk;
}

int32_t CPTZZEZE::getPTZTrackStatus(int32_t dwChannel, tagTALVEXPTZActionStatus *pstActionStatus) {
  if (!pstActionStatus) return kZezeInvalidParam;
  Reply reply;
  const int rc = send(*this, __func__, Verb::Get,
                      formatText("/ZEZE/V1.0/Channels/%d/PTZ/Patrols/ActionStatus", dwChannel),
                      kNoBody, reply);
  if (rc != kZezeOk) return rc;
  GetINT32(reply.data, "Status", pstActionStatus->dwStatus);
  GetINT32(reply.data, "ID", pstActionStatus->dwID);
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
  cJSON *obj = cJSON_CreateObject();
  addNumber(obj, "ID", pstTrackInfo->udwTrackID);
  const std::string name(pstTrackInfo->szTrackName,
                         strnlen(pstTrackInfo->szTrackName, sizeof(pstTrackInfo->szTrackName)));
  cJSON_AddStringToObject(obj, "Name", name.c_str());
  return sendOnly(*this, __func__, Verb::Post,
                  formatText("/ZEZE/V1.0/Channels/%d/PTZ/RecordedPatrols", dwChannel),
                  printed(obj));
}

}  // namespace ns_RirIRE
