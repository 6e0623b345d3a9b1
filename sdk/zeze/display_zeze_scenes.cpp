// CDisplayZEZE: a wall's scenes by number, its current scene, the week plan
// that switches scenes and the windows of the current scene.
#include <algorithm>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_display_scene_records.h"
#include "sdk/records/talvex_display_window_records.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

namespace {

std::string wallPath(uint32_t wall) {
  return formatText("/ZEZE/V1.0/System/Displayer/TVWalls/%u", wall);
}

// Switching the current scene redraws the whole wall: devices take their
// time before they answer.
constexpr int32_t kSceneSwitchSeconds = 20;

int32_t clampSeconds(uint32_t seconds) {
  return static_cast<int32_t>(std::min<uint32_t>(seconds, INT32_MAX));
}

int readLastChange(int rc, const CZezeReply &reply, uint32_t *pudwLastChange) {
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

}  // namespace

int32_t CDisplayZEZE::getXWSceneCfgList(uint32_t udwTVWallID,
                                        std::vector<tagTALVEXXWSceneInfoShort> &vecScenes) {
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, wallPath(udwTVWallID) + "/Scenes"}, reply);
  if (rc != kZezeOk) return rc;
  int32_t num = 0;
  GetINT32(reply.data, "Num", num);
  if (num == 0) {
    SDK_LOG(4, "SceneInfos Num is NULL");
    return kZezeNothingFound;
  }
  const cJSON *array = cJSON_GetObjectItem(reply.data, "SceneInfos");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "SceneInfos is NULL");
    return kZezeFailed;
  }
  // The array, not "Num", says how many scenes there are.
  for (const cJSON *e = array->child; e != nullptr; e = e->next) {
    tagTALVEXXWSceneInfoShort scene{};
    GetUINT32(e, "ID", scene.udwID);
    GetString(e, "Name", scene.szName, sizeof scene.szName);
    GetUINT32(e, "OrderNo", scene.udwOrderNo);
    GetUINT32(e, "IsCurrent", scene.udwIsCurrent);
    vecScenes.push_back(scene);
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::createXWSceneInfo(uint32_t udwTVWallID, tagTALVEXXWSceneInfo *pstScene,
                                        uint32_t *pudwLastChange) {
  if (pstScene == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  cJSON *root = cJSON_CreateObject();
  cJSON_AddStringToObject(root, "Name", pstScene->szName);
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, wallPath(udwTVWallID) + "/Scenes", zezePrint(root)}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  GetUINT32(reply.data, "ID", pstScene->udwID);
  GetUINT32(reply.data, "OrderNo", pstScene->udwOrderNo);
  return kZezeOk;
}

int32_t CDisplayZEZE::modifyXWSceneInfo(uint32_t udwTVWallID,
                                        tagTALVEXXWSceneModifyInfo *pstSceneModifyInfo,
                                        uint32_t *pudwLastChange) {
  if (pstSceneModifyInfo == nullptr || pudwLastChange == nullptr) {
    SDK_LOG(4, "modifyXWSceneInfo. Invalid param, pstSceneModifyInfo : %p, pudwLastChange : %p",
            static_cast<void *>(pstSceneModifyInfo), static_cast<void *>(pudwLastChange));
    return kZezeInvalidParam;
  }
  std::string path;
  switch (pstSceneModifyInfo->udwModifyType) {
    case 0:
      path = wallPath(udwTVWallID) + formatText("/Scenes/%u/Name", pstSceneModifyInfo->udwID);
      break;
    case 1:
      path = wallPath(udwTVWallID) + formatText("/Scenes/%u", pstSceneModifyInfo->udwID);
      break;
    default:
      SDK_LOG(4, "Http Modify Scene Cfg fail,Modify Type invaild, url : %s", path.c_str());
      return kZezeInvalidParam;
  }
  cJSON *root = cJSON_CreateObject();
  cJSON_AddStringToObject(root, "Name", pstSceneModifyInfo->szName);
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Put, path, zezePrint(root)}, reply);
  return readLastChange(rc, reply, pudwLastChange);
}

int32_t CDisplayZEZE::deleteXWSceneInfo(uint32_t udwTVWallID, uint32_t udwSceneID,
                                        uint32_t *pudwLastChange) {
  if (pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Delete,
                          wallPath(udwTVWallID) + formatText("/Scenes/%u", udwSceneID), ""},
                         reply);
  return readLastChange(rc, reply, pudwLastChange);
}

int32_t CDisplayZEZE::setXWCurrentSceneID(uint32_t udwTVWallID, uint32_t udwSceneID,
                                          uint32_t *pudwLastChange) {
  if (pudwLastChange == nullptr) return kZezeInvalidParam;
  cJSON *root = cJSON_CreateObject();
  cJSON_AddNumberToObject(root, "SceneseID", udwSceneID);
  CZezeReply reply;
  const int rc = zezePutWithTime(wallPath(udwTVWallID) + "/Scenes/ChangeToCurrent", zezePrint(root),
                                 kSceneSwitchSeconds, reply, __func__);
  return readLastChange(rc, reply, pudwLastChange);
}

int32_t CDisplayZEZE::getXWCurrentSceneID(uint32_t udwTVWallID, uint32_t *pudwSceneID) {
  if (pudwSceneID == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, wallPath(udwTVWallID) + "/Scenes/GetCurrentLink"}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "SceneseID", *pudwSceneID);
  return kZezeOk;
}

int32_t CDisplayZEZE::deleteXWCurrentSceneInfo(uint32_t udwTimeout, uint32_t udwTVWallID) {
  CZezeReply reply;
  return zezeDeleteWithTime(wallPath(udwTVWallID) + "/CurrentScene", "", clampSeconds(udwTimeout),
                            reply, __func__);
}

int32_t CDisplayZEZE::setXWScenePlan(uint32_t udwTVWallID, tagTALVEXXWScenePlan *pstScenePlan,
                                     uint32_t *pudwLastChange) {
  if (pstScenePlan == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  cJSON *root = cJSON_CreateObject();
  cJSON_AddNumberToObject(root, "ID", pstScenePlan->udwID);
  cJSON_AddNumberToObject(root, "Enable", pstScenePlan->bEnable ? 1 : 0);
  cJSON *plans = cJSON_AddArrayToObject(root, "Plans");
  for (const tagTALVEXXWSceneDayPlan &day : pstScenePlan->astPlans) {
    const uint32_t n = std::min<uint32_t>(day.udwTimeSectionNum, TALVEX_XW_SCENE_SECTION_MAX);
    cJSON *d = cJSON_CreateObject();
    cJSON_AddNumberToObject(d, "DayOfWeek", day.udwDayOfWeek);
    cJSON_AddNumberToObject(d, "TimeSectionNum", n);
    cJSON *sections = cJSON_AddArrayToObject(d, "TimeSection");
    for (uint32_t k = 0; k < n; ++k) {
      const tagTALVEXXWSceneTimeSection &s = day.astTimeSection[k];
      cJSON *o = cJSON_CreateObject();
      cJSON_AddStringToObject(o, "Begin", s.szBegin);
      cJSON_AddStringToObject(o, "End", s.szEnd);
      cJSON_AddNumberToObject(o, "SceneID", s.udwSceneID);
      cJSON_AddItemToArray(sections, o);
    }
    cJSON_AddItemToArray(plans, d);
  }
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Put, wallPath(udwTVWallID) + "/WeekPlan", zezePrint(root)},
      reply);
  return readLastChange(rc, reply, pudwLastChange);
}

int32_t CDisplayZEZE::getXWScenePlan(uint32_t udwTVWallID, tagTALVEXXWScenePlan *pstScenePlan) {
  if (pstScenePlan == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, wallPath(udwTVWallID) + "/WeekPlan"}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "ID", pstScenePlan->udwID);
  GetBool(reply.data, "Enable", pstScenePlan->bEnable);
  const cJSON *plans = cJSON_GetObjectItem(reply.data, "Plans");
  if (!cJSON_IsArray(plans)) {
    SDK_LOG(4, "Plans is NULL");
    return kZezeFailed;
  }
  uint32_t i = 0;
  for (const cJSON *e = plans->child; e != nullptr && i < TALVEX_XW_SCENE_DAY_MAX;
       e = e->next, ++i) {
    tagTALVEXXWSceneDayPlan &day = pstScenePlan->astPlans[i];
    GetUINT32(e, "DayOfWeek", day.udwDayOfWeek);
    int32_t count = 0;
    GetINT32(e, "TimeSectionNum", count);
    if (count == 0) {
      SDK_LOG(4, "TimeSection Num is NULL");
      return kZezeNothingFound;
    }
    const cJSON *sections = cJSON_GetObjectItem(e, "TimeSection");
    if (!cJSON_IsArray(sections)) {
      SDK_LOG(4, "TimeSection is NULL");
      return kZezeFailed;
    }
    day.udwTimeSectionNum = std::min<uint32_t>(static_cast<uint32_t>(cJSON_GetArraySize(sections)),
                                               TALVEX_XW_SCENE_SECTION_MAX);
    uint32_t k = 0;
    for (const cJSON *s = sections->child; s != nullptr && k < day.udwTimeSectionNum;
         s = s->next, ++k) {
      tagTALVEXXWSceneTimeSection &out = day.astTimeSection[k];
      GetString(s, "Begin", out.szBegin, sizeof out.szBegin);
      GetString(s, "End", out.szEnd, sizeof out.szEnd);
      GetUINT32(s, "SceneID", out.udwSceneID);
    }
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::getXWWndList(uint32_t udwTVWallID,
                                   tagTALVEXXWSceneWndInfoList *pstWndInfoList) {
  if (pstWndInfoList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, wallPath(udwTVWallID) + "/Scenes/Windows"}, reply);
  if (rc != kZezeOk) return rc;
  int32_t num = 0;
  GetINT32(reply.data, "Num", num);
  if (num == 0) {
    SDK_LOG(4, "SceneWindows Num is NULL");
    return kZezeNothingFound;
  }
  const cJSON *array = cJSON_GetObjectItem(reply.data, "SceneWindows");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "SceneWindows is NULL");
    return kZezeFailed;
  }
  for (const cJSON *e = array->child; e != nullptr; e = e->next) {
    tagTALVEXXWSceneWndInfo w{};
    GetUINT32(e, "ID", w.udwID);
    GetString(e, "Name", w.szName, sizeof w.szName);
    GetUINT32(e, "SplitScreenMod", w.udwSplitScreenMod);
    GetUINT32(e, "Layer", w.udwLayer);
    GetUINT32(e, "Transparency", w.udwTransparency);
    GetUINT32(e, "ZoomType", w.udwZoomType);
    GetUINT32(e, "ScaleStatus", w.udwScaleStatus);
    GetUINT32(e, "SplitIndex", w.udwSplitIndex);
    const cJSON *area = cJSON_GetObjectItem(e, "Area");
    if (area == nullptr) {
      SDK_LOG(4, "Area is NULL");
      return kZezeFailed;
    }
    const cJSON *tl = cJSON_GetObjectItem(area, "TopLeft");
    if (tl == nullptr) {
      SDK_LOG(4, "TopLeft is NULL");
      return kZezeFailed;
    }
    GetUINT32(tl, "X", w.stArea.stTopLeft.udwX);
    GetUINT32(tl, "Y", w.stArea.stTopLeft.udwY);
    const cJSON *br = cJSON_GetObjectItem(area, "BotRight");
    if (br == nullptr) {
      SDK_LOG(4, "BotRight is NULL");
      return kZezeFailed;
    }
    GetUINT32(br, "X", w.stArea.stBotRight.udwX);
    GetUINT32(br, "Y", w.stArea.stBotRight.udwY);
    pstWndInfoList->lstSceneWndInfo.push_back(w);
  }
  return kZezeOk;
}

}  // namespace ns_RirIRE
