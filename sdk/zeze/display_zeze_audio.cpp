// CDisplayZEZE: the audio output of each pane of a wall's current scene.
#include <algorithm>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kDisplayer = "/ZEZE/V1.0/System/Displayer";

std::string audioPath(const tagTALVEXXWDisplayerID &pane) {
  return std::string(kDisplayer) + xwPanePath(pane) + "/AudioOutput";
}

std::string wallAudioPath(uint32_t wall) {
  return formatText("%s/TVWalls/%u/Scenes/AudioOutputs", kDisplayer, wall);
}

void addAudio(cJSON *obj, const tagTALVEXXWAudioOutputInfo &a) {
  cJSON_AddNumberToObject(obj, "ID", a.udwID);
  cJSON_AddNumberToObject(obj, "Volum", a.udwVolum);
  cJSON_AddNumberToObject(obj, "IsMute", a.udwIsMute);
}

void readAudio(const cJSON *obj, tagTALVEXXWAudioOutputInfo &a) {
  GetUINT32(obj, "ID", a.udwID);
  GetUINT32(obj, "Volum", a.udwVolum);
  GetUINT32(obj, "IsMute", a.udwIsMute);
}

std::string audioBody(const tagTALVEXXWAudioOutputInfo &a) {
  cJSON *root = cJSON_CreateObject();
  addAudio(root, a);
  return zezePrint(root);
}

}  // namespace

int32_t CDisplayZEZE::getAudioOutputInfo(tagTALVEXXWDisplayerID *pstDisplayerID,
                                         tagTALVEXXWAudioOutputInfo *pstAudioOutputInfo) {
  if (pstDisplayerID == nullptr || pstAudioOutputInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, audioPath(*pstDisplayerID), {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  readAudio(reply.data, *pstAudioOutputInfo);
  return kZezeOk;
}

int32_t CDisplayZEZE::setAudioOutputInfo(tagTALVEXXWDisplayerID *pstDisplayerID,
                                         tagTALVEXXWAudioOutputInfo *pstAudioOutputInfo,
                                         uint32_t *pudwLastChange) {
  if (pstDisplayerID == nullptr || pstAudioOutputInfo == nullptr || pudwLastChange == nullptr) {
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Put, audioPath(*pstDisplayerID),
                          audioBody(*pstAudioOutputInfo), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::deleteAudioOutputInfo(tagTALVEXXWDisplayerID *pstDisplayerID,
                                            tagTALVEXXWAudioOutputInfo *pstAudioOutputInfo,
                                            uint32_t *pudwLastChange) {
  if (pstDisplayerID == nullptr || pstAudioOutputInfo == nullptr || pudwLastChange == nullptr) {
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Delete, audioPath(*pstDisplayerID),
                          audioBody(*pstAudioOutputInfo), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::getAudioOutputList(uint32_t udwTVWallID,
                                         tagTALVEXXWWindowAudioOutputList *pstAudioOutputList) {
  if (pstAudioOutputList == nullptr) return kZezeInvalidParam;
  tagTALVEXXWWindowAudioOutputList &list = *pstAudioOutputList;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, wallAudioPath(udwTVWallID), {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Num", list.udwNum);
  if (list.udwNum == 0) {
    SDK_LOG(4, "getAudioOutputList faild, no result, ");
    return kZezeNoResult;
  }
  const cJSON *array = cJSON_GetObjectItem(reply.data, "WindowAudioOutputList");
  if (!cJSON_IsArray(array)) return kZezeOk;
  const uint32_t n = std::min({static_cast<uint32_t>(cJSON_GetArraySize(array)), list.udwNum,
                               static_cast<uint32_t>(TALVEX_XW_AUDIO_OUTPUT_MAX)});
  uint32_t i = 0;
  for (const cJSON *e = array->child; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXXWWindowAudioOutput &out = list.astWindowAudioOutputList[i];
    GetUINT32(e, "WindowID", out.udwWindowID);
    GetUINT32(e, "PaneID", out.udwPaneID);
    const cJSON *audio = cJSON_GetObjectItem(e, "AudioOutputInfo");
    if (audio != nullptr) readAudio(audio, out.stAudioOutputInfo);
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::setAudioOutputList(uint32_t udwTVWallID,
                                         tagTALVEXXWWindowAudioOutputList *pstAudioOutputList,
                                         uint32_t *pudwLastChange) {
  if (pstAudioOutputList == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  const tagTALVEXXWWindowAudioOutputList &list = *pstAudioOutputList;
  // A count above the record's array is sent as the entries it holds.
  const uint32_t n = std::min<uint32_t>(list.udwNum, TALVEX_XW_AUDIO_OUTPUT_MAX);
  cJSON *root = cJSON_CreateObject();
  cJSON_AddNumberToObject(root, "Num", n);
  cJSON *array = cJSON_AddArrayToObject(root, "WindowAudioOutputList");
  for (uint32_t i = 0; i < n; ++i) {
    const tagTALVEXXWWindowAudioOutput &e = list.astWindowAudioOutputList[i];
    cJSON *obj = cJSON_CreateObject();
    cJSON_AddNumberToObject(obj, "WindowID", e.udwWindowID);
    cJSON_AddNumberToObject(obj, "PaneID", e.udwPaneID);
    addAudio(cJSON_AddObjectToObject(obj, "AudioOutputInfo"), e.stAudioOutputInfo);
    cJSON_AddItemToArray(array, obj);
  }
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Put, wallAudioPath(udwTVWallID), zezePrint(root), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

}  // namespace ns_RirIRE
