// CDisplayZEZE: a wall's scenes by number, its current scene, the week plan
// that switches scenes and the windows of the current scene.
#include <algorithm>
#include <span>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_display_scene_records.h"
#include "sdk/records/talvex_display_window_records.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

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
  xwReadLastChange(reply.data, *pudwLastChange);
  return kZezeOk;
}

using Short = tagTALVEXXWSceneInfoShort;
constexpr ZezeField kShortFields[] = {
    ZEZE_FIELD(Short, udwID, "ID", UInt32),
    ZEZE_FIELD(Short, szName, "Name", Text),
    ZEZE_FIELD(Short, udwOrderNo, "OrderNo", UInt32),
    ZEZE_FIELD(Short, udwIsCurrent, "IsCurrent", UInt32),
};
constexpr ZezeTable kShortTable{kShortFields, sizeof(Short)};

constexpr ZezeField kSceneNameFields[] = {ZEZE_FIELD(tagTALVEXXWSceneInfo, szName, "Name", Text)};
constexpr ZezeTable kSceneNameTable{kSceneNameFields, sizeof(tagTALVEXXWSceneInfo)};
constexpr ZezeField kModifyNameFields[] = {
    ZEZE_FIELD(tagTALVEXXWSceneModifyInfo, szName, "Name", Text),
};
constexpr ZezeTable kModifyNameTable{kModifyNameFields, sizeof(tagTALVEXXWSceneModifyInfo)};

// What a scene's create answers.
struct Created {
  uint32_t lastChange;
  uint32_t id;
  uint32_t orderNo;
};
constexpr ZezeField kCreatedFields[] = {
    ZEZE_FIELD(Created, lastChange, "LastChange", UInt32),
    ZEZE_FIELD(Created, id, "ID", UInt32),
    ZEZE_FIELD(Created, orderNo, "OrderNo", UInt32),
};
constexpr ZezeTable kCreatedTable{kCreatedFields, sizeof(Created)};

struct Number {
  int32_t value;
};
constexpr ZezeField kNumFields[] = {ZEZE_FIELD(Number, value, "Num", Int32)};
constexpr ZezeTable kNumTable{kNumFields, sizeof(Number)};
constexpr ZezeField kSectionNumFields[] = {ZEZE_FIELD(Number, value, "TimeSectionNum", Int32)};
constexpr ZezeTable kSectionNumTable{kSectionNumFields, sizeof(Number)};

// The device spells the scene's member "SceneseID".
struct SceneID {
  uint32_t id;
};
constexpr ZezeField kSceneIDFields[] = {ZEZE_FIELD(SceneID, id, "SceneseID", UInt32)};
constexpr ZezeTable kSceneIDTable{kSceneIDFields, sizeof(SceneID)};

using Section = tagTALVEXXWSceneTimeSection;
constexpr ZezeField kSectionFields[] = {
    ZEZE_FIELD(Section, szBegin, "Begin", Text),
    ZEZE_FIELD(Section, szEnd, "End", Text),
    ZEZE_FIELD(Section, udwSceneID, "SceneID", UInt32),
};
constexpr ZezeTable kSectionTable{kSectionFields, sizeof(Section)};

using Day = tagTALVEXXWSceneDayPlan;
// A day of the plan as it goes out: the sections cut to the record's.
constexpr ZezeField kDayFields[] = {
    ZEZE_FIELD(Day, udwDayOfWeek, "DayOfWeek", UInt32),
    ZEZE_LIST(Day, astTimeSection, udwTimeSectionNum, "TimeSection", "TimeSectionNum",
              kSectionTable),
};
constexpr ZezeTable kDayTable{kDayFields, sizeof(Day)};
constexpr ZezeField kDayOfWeekFields[] = {ZEZE_FIELD(Day, udwDayOfWeek, "DayOfWeek", UInt32)};
constexpr ZezeTable kDayOfWeekTable{kDayOfWeekFields, sizeof(Day)};

using Plan = tagTALVEXXWScenePlan;
constexpr ZezeField kPlanFields[] = {
    ZEZE_FIELD(Plan, udwID, "ID", UInt32),
    ZEZE_FIELD(Plan, bEnable, "Enable", Flag),
};
constexpr ZezeTable kPlanTable{kPlanFields, sizeof(Plan)};

constexpr ZezeField kPointFields[] = {
    ZEZE_FIELD(tagTALVEXXWPoint, udwX, "X", UInt32),
    ZEZE_FIELD(tagTALVEXXWPoint, udwY, "Y", UInt32),
};
constexpr ZezeTable kPointTable{kPointFields, sizeof(tagTALVEXXWPoint)};

using Window = tagTALVEXXWSceneWndInfo;
constexpr ZezeField kWindowFields[] = {
    ZEZE_FIELD(Window, udwID, "ID", UInt32),
    ZEZE_FIELD(Window, szName, "Name", Text),
    ZEZE_FIELD(Window, udwSplitScreenMod, "SplitScreenMod", UInt32),
    ZEZE_FIELD(Window, udwLayer, "Layer", UInt32),
    ZEZE_FIELD(Window, udwTransparency, "Transparency", UInt32),
    ZEZE_FIELD(Window, udwZoomType, "ZoomType", UInt32),
    ZEZE_FIELD(Window, udwScaleStatus, "ScaleStatus", UInt32),
    ZEZE_FIELD(Window, udwSplitIndex, "SplitIndex", UInt32),
};
constexpr ZezeTable kWindowTable{kWindowFields, sizeof(Window)};

constexpr ZezeNamedTable kTables[] = {
    {"kShortTable", &kShortTable},
    {"kSceneNameTable", &kSceneNameTable},
    {"kModifyNameTable", &kModifyNameTable},
    {"kCreatedTable", &kCreatedTable},
    {"kNumTable", &kNumTable},
    {"kSectionNumTable", &kSectionNumTable},
    {"kSceneIDTable", &kSceneIDTable},
    {"kSectionTable", &kSectionTable},
    {"kDayTable", &kDayTable},
    {"kDayOfWeekTable", &kDayOfWeekTable},
    {"kPlanTable", &kPlanTable},
    {"kPointTable", &kPointTable},
    {"kWindowTable", &kWindowTable},
};

// A window of the current scene; -1 without its whole area.
int readWindow(const cJSON *e, Window &w) {
  zezeRead(e, kWindowTable, w);
  const cJSON *area = zezeMember(e, "Area");
  if (area == nullptr) {
    SDK_LOG(4, "Area is NULL");
    return kZezeFailed;
  }
  const cJSON *tl = zezeMember(area, "TopLeft");
  if (tl == nullptr) {
    SDK_LOG(4, "TopLeft is NULL");
    return kZezeFailed;
  }
  zezeRead(tl, kPointTable, w.stArea.stTopLeft);
  const cJSON *br = zezeMember(area, "BotRight");
  if (br == nullptr) {
    SDK_LOG(4, "BotRight is NULL");
    return kZezeFailed;
  }
  zezeRead(br, kPointTable, w.stArea.stBotRight);
  return kZezeOk;
}

}  // namespace

std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeScenes() { return kTables; }

int32_t CDisplayZEZE::getXWSceneCfgList(uint32_t udwTVWallID,
                                        std::vector<tagTALVEXXWSceneInfoShort> &vecScenes) {
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, wallPath(udwTVWallID) + "/Scenes"}, reply);
  if (rc != kZezeOk) return rc;
  Number num{0};
  zezeRead(reply.data, kNumTable, num);
  if (num.value == 0) {
    SDK_LOG(4, "SceneInfos Num is NULL");
    return kZezeNothingFound;
  }
  const cJSON *array = zezeMember(reply.data, "SceneInfos");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "SceneInfos is NULL");
    return kZezeFailed;
  }
  // The array, not "Num", says how many scenes there are.
  for (const cJSON *e = array->child; e != nullptr; e = e->next) {
    tagTALVEXXWSceneInfoShort scene{};
    zezeRead(e, kShortTable, scene);
    vecScenes.push_back(scene);
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::createXWSceneInfo(uint32_t udwTVWallID, tagTALVEXXWSceneInfo *pstScene,
                                        uint32_t *pudwLastChange) {
  if (pstScene == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  cJSON *root = zezeWrite(kSceneNameTable, *pstScene);
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, wallPath(udwTVWallID) + "/Scenes", zezePrint(root)}, reply);
  if (rc != kZezeOk) return rc;
  Created created{*pudwLastChange, pstScene->udwID, pstScene->udwOrderNo};
  zezeRead(reply.data, kCreatedTable, created);
  *pudwLastChange = created.lastChange;
  pstScene->udwID = created.id;
  pstScene->udwOrderNo = created.orderNo;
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
  cJSON *root = zezeWrite(kModifyNameTable, *pstSceneModifyInfo);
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
  cJSON *root = zezeWrite(kSceneIDTable, SceneID{udwSceneID});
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
  SceneID current{*pudwSceneID};
  zezeRead(reply.data, kSceneIDTable, current);
  *pudwSceneID = current.id;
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
  cJSON *root = zezeWrite(kPlanTable, *pstScenePlan);
  zezeAttach(root, "Plans",
             zezeWriteArray(kDayTable, pstScenePlan->astPlans, TALVEX_XW_SCENE_DAY_MAX));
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
  zezeRead(reply.data, kPlanTable, *pstScenePlan);
  const cJSON *plans = zezeMember(reply.data, "Plans");
  if (!cJSON_IsArray(plans)) {
    SDK_LOG(4, "Plans is NULL");
    return kZezeFailed;
  }
  uint32_t i = 0;
  for (const cJSON *e = plans->child; e != nullptr && i < TALVEX_XW_SCENE_DAY_MAX;
       e = e->next, ++i) {
    tagTALVEXXWSceneDayPlan &day = pstScenePlan->astPlans[i];
    zezeRead(e, kDayOfWeekTable, day);
    Number count{0};
    zezeRead(e, kSectionNumTable, count);
    if (count.value == 0) {
      SDK_LOG(4, "TimeSection Num is NULL");
      return kZezeNothingFound;
    }
    const cJSON *sections = zezeMember(e, "TimeSection");
    if (!cJSON_IsArray(sections)) {
      SDK_LOG(4, "TimeSection is NULL");
      return kZezeFailed;
    }
    day.udwTimeSectionNum =
        zezeReadArray(sections, kSectionTable, day.astTimeSection, TALVEX_XW_SCENE_SECTION_MAX);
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
  Number num{0};
  zezeRead(reply.data, kNumTable, num);
  if (num.value == 0) {
    SDK_LOG(4, "SceneWindows Num is NULL");
    return kZezeNothingFound;
  }
  const cJSON *array = zezeMember(reply.data, "SceneWindows");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "SceneWindows is NULL");
    return kZezeFailed;
  }
  for (const cJSON *e = array->child; e != nullptr; e = e->next) {
    tagTALVEXXWSceneWndInfo w{};
    if (readWindow(e, w) != kZezeOk) return kZezeFailed;
    pstWndInfoList->lstSceneWndInfo.push_back(w);
  }
  return kZezeOk;
}

}  // namespace ns_RirIRE
