// Scene sequence plans of a wall: the wall steps through its scenes at an
// interval or by a time table. Two caller records speak the same plan
// object: one with the caller's arrays, one with both lists held inline.
#include <algorithm>
#include <memory>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"

namespace ns_RirIRE {

namespace {

constexpr uint32_t kInlineMax = TALVEX_SCENES_PLAN_LIST_MAX;

std::string plansPath(uint32_t wall) {
  return formatText("/ZEZE/V1.0/System/Displayer/TVWalls/%u/ScenesPlans", wall);
}
std::string planPath(uint32_t wall, uint32_t plan) {
  return plansPath(wall) + formatText("/%u", plan);
}
std::string operatePath(uint32_t wall, uint32_t plan) {
  return formatText("/ZEZE/V1.0/System/Displayer/TVWalls/%u/ScenePlanOperate/%u", wall, plan);
}

std::string text(const char *field, size_t size) {
  return std::string(field, strnlen(field, size));
}

// The mode member of a plan: the scene list in mode 0, the time table in
// mode 1, nothing otherwise.
void addModeMember(cJSON *body, uint32_t mode, uint32_t interval, uint32_t scenes,
                   const uint32_t *sceneIds, uint32_t entries, const tagTALVEXXWTimeTable *table) {
  if (mode == 0) {
    cJSON *info = cJSON_AddObjectToObject(body, "IntervalModeInfo");
    cJSON_AddNumberToObject(info, "Interval", interval);
    cJSON *list = cJSON_AddArrayToObject(info, "SceneList");
    for (uint32_t i = 0; i < scenes; ++i)
      cJSON_AddItemToArray(list, cJSON_CreateNumber(sceneIds[i]));
  } else if (mode == 1) {
    cJSON *list = cJSON_AddArrayToObject(body, "TimeTableModeInfo");
    for (uint32_t i = 0; i < entries; ++i) {
      cJSON *e = cJSON_CreateObject();
      cJSON_AddNumberToObject(e, "SceneID", table[i].udwSceneID);
      cJSON_AddStringToObject(e, "StartTime",
                              text(table[i].szStartTime, sizeof table[i].szStartTime).c_str());
      cJSON_AddItemToArray(list, e);
    }
  }
}

std::string xwBody(const tagTALVEXXWScenesPlanInfo &p, bool add) {
  cJSON *body = cJSON_CreateObject();
  if (add) cJSON_AddNumberToObject(body, "ID", p.udwID);
  cJSON_AddStringToObject(body, "Name", text(p.szName, sizeof p.szName).c_str());
  cJSON_AddStringToObject(body, "Desc", text(p.szDesc, sizeof p.szDesc).c_str());
  cJSON_AddNumberToObject(body, "Status", p.udwStatus);
  cJSON_AddNumberToObject(body, "Mode", p.udwMode);
  if (add) cJSON_AddNumberToObject(body, "OrderNo", p.udwOrderNo);
  addModeMember(body, p.udwMode, p.stTimerInfo.udwInterval, p.stTimerInfo.udwSceneNum,
                p.stTimerInfo.pudwSceneIDList, p.stTimeTableInfo.udwTimeTableNum,
                p.stTimeTableInfo.pstTimeTableList);
  return zezePrint(body);
}

std::string inlineBody(const tagstTALVEXScenesPlanInfo &p, bool add) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "ID", p.dwID);
  cJSON_AddStringToObject(body, "Name", text(p.szName, sizeof p.szName).c_str());
  if (!add) cJSON_AddNumberToObject(body, "OrderNo", p.dwOrderNo);
  cJSON_AddStringToObject(body, "Desc", text(p.szDesc, sizeof p.szDesc).c_str());
  cJSON_AddNumberToObject(body, "Status", p.udwStatus);
  cJSON_AddNumberToObject(body, "Mode", p.udwMode);
  if (p.udwMode > 1) SDK_LOG(2, "PlanMode invalid, PlanMode : %u", p.udwMode);
  addModeMember(body, p.udwMode, p.udwInterval, std::min(p.udwSceneNum, kInlineMax),
                p.audwSceneIDList, std::min(p.udwTimeTableNum, kInlineMax), p.astTimeTableList);
  return zezePrint(body);
}

// A count whose array the caller did not pass cannot be sent or filled.
bool missingArrays(const tagTALVEXXWScenesPlanInfo &p) {
  return (p.stTimerInfo.udwSceneNum != 0 && p.stTimerInfo.pudwSceneIDList == nullptr) ||
         (p.stTimeTableInfo.udwTimeTableNum != 0 && p.stTimeTableInfo.pstTimeTableList == nullptr);
}

void readEntry(const cJSON *e, tagTALVEXXWTimeTable &t) {
  GetUINT32(e, "SceneID", t.udwSceneID);
  GetString(e, "StartTime", t.szStartTime, sizeof t.szStartTime);
}

void readXWHead(const cJSON *obj, tagTALVEXXWScenesPlanInfo &p, bool orderNo) {
  GetUINT32(obj, "ID", p.udwID);
  GetString(obj, "Name", p.szName, sizeof p.szName);
  if (orderNo) GetUINT32(obj, "OrderNo", p.udwOrderNo);
  GetString(obj, "Desc", p.szDesc, sizeof p.szDesc);
  GetUINT32(obj, "Status", p.udwStatus);
  GetUINT32(obj, "Mode", p.udwMode);
}

// The mode member of one listed plan into arrays handed to the caller.
int readXWListed(const char *name, const cJSON *obj, tagTALVEXXWScenesPlanInfo &p) {
  if (p.udwMode == 0) {
    const cJSON *info = cJSON_GetObjectItem(obj, "IntervalModeInfo");
    if (!cJSON_IsObject(info)) {
      SDK_LOG_AS(4, name, "IntervalModeInfo is NULL");
      return kZezeJsonError;
    }
    GetUINT32(info, "Interval", p.stTimerInfo.udwInterval);
    const cJSON *list = cJSON_GetObjectItem(info, "SceneList");
    if (!cJSON_IsArray(list)) {
      SDK_LOG_AS(4, name, "SceneList is NULL");
      return kZezeJsonError;
    }
    const uint32_t n = arrayLength(list);
    if (n == 0) return kZezeOk;
    std::unique_ptr<uint32_t[]> ids(new uint32_t[n]());
    uint32_t i = 0;
    for (const cJSON *e = list->child; e != nullptr && i < n; e = e->next, ++i) {
      ids[i] = GetUINT32Value(e);
    }
    p.stTimerInfo.udwSceneNum = n;
    p.stTimerInfo.pudwSceneIDList = ids.release();
  } else if (p.udwMode == 1) {
    const cJSON *list = cJSON_GetObjectItem(obj, "TimeTableModeInfo");
    if (!cJSON_IsArray(list)) {
      SDK_LOG_AS(4, name, "TimeTableModeInfo is NULL");
      return kZezeJsonError;
    }
    const uint32_t n = arrayLength(list);
    if (n == 0) return kZezeOk;
    std::unique_ptr<tagTALVEXXWTimeTable[]> table(new tagTALVEXXWTimeTable[n]());
    uint32_t i = 0;
    for (const cJSON *e = list->child; e != nullptr && i < n; e = e->next, ++i) {
      readEntry(e, table[i]);
    }
    p.stTimeTableInfo.udwTimeTableNum = n;
    p.stTimeTableInfo.pstTimeTableList = table.release();
  }
  return kZezeOk;
}

// The lists of an inline plan: at most 1024 entries each; `onlyMode`
// restricts the read to the member the mode selects.
void readInlineLists(const cJSON *obj, tagstTALVEXScenesPlanInfo &p, bool onlyMode) {
  const cJSON *info = cJSON_GetObjectItem(obj, "IntervalModeInfo");
  if (cJSON_IsObject(info) && (!onlyMode || p.udwMode == 0)) {
    GetUINT32(info, "Interval", p.udwInterval);
    const cJSON *list = cJSON_GetObjectItem(info, "SceneList");
    if (cJSON_IsArray(list)) {
      uint32_t i = 0;
      for (const cJSON *e = list->child; e != nullptr && i < kInlineMax; e = e->next, ++i) {
        p.audwSceneIDList[i] = GetUINT32Value(e);
      }
      p.udwSceneNum = i;
    }
  }
  const cJSON *table = cJSON_GetObjectItem(obj, "TimeTableModeInfo");
  if (cJSON_IsArray(table) && (!onlyMode || p.udwMode == 1)) {
    uint32_t i = 0;
    for (const cJSON *e = table->child; e != nullptr && i < kInlineMax; e = e->next, ++i) {
      readEntry(e, p.astTimeTableList[i]);
    }
    p.udwTimeTableNum = i;
  }
}

void releaseArrays(tagTALVEXXWScenesPlanInfo &p) {
  delete[] p.stTimerInfo.pudwSceneIDList;
  delete[] p.stTimeTableInfo.pstTimeTableList;
}

}  // namespace

// ---- plans with the caller's arrays ----

int32_t CDisplayZEZE::addXWSencesSeqPlan(uint32_t udwTVWallID, tagTALVEXXWScenesPlanInfo *pstPlan,
                                         uint32_t *pudwLastChange) {
  if (pstPlan == nullptr || pudwLastChange == nullptr || missingArrays(*pstPlan)) {
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, plansPath(udwTVWallID), xwBody(*pstPlan, true)}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  GetUINT32(reply.data, "ID", pstPlan->udwID);
  GetUINT32(reply.data, "OrderNo", pstPlan->udwOrderNo);
  return kZezeOk;
}

int32_t CDisplayZEZE::modifyXWSencesSeqPlan(uint32_t udwTVWallID,
                                            tagTALVEXXWScenesPlanInfo *pstPlan,
                                            uint32_t *pudwLastChange) {
  if (pstPlan == nullptr || pudwLastChange == nullptr || missingArrays(*pstPlan)) {
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Put, planPath(udwTVWallID, pstPlan->udwID), xwBody(*pstPlan, false)},
      reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::getXWSencesSeqPlan(uint32_t udwTVWallID, tagTALVEXXWScenesPlanInfo *pstPlan) {
  if (pstPlan == nullptr || missingArrays(*pstPlan)) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, planPath(udwTVWallID, pstPlan->udwID)}, reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXXWScenesPlanInfo &p = *pstPlan;
  readXWHead(reply.data, p, false);
  if (p.udwMode == 0) {
    const cJSON *info = cJSON_GetObjectItem(reply.data, "IntervalModeInfo");
    if (!cJSON_IsObject(info)) {
      SDK_LOG(4, "IntervalModeInfo is NULL");
      return kZezeJsonError;
    }
    GetUINT32(info, "Interval", p.stTimerInfo.udwInterval);
    const cJSON *list = cJSON_GetObjectItem(info, "SceneList");
    if (!cJSON_IsArray(list)) {
      SDK_LOG(4, "SceneList is NULL");
      return kZezeJsonError;
    }
    const uint32_t n = arrayLength(list);
    if (p.stTimerInfo.udwSceneNum < n) {
      SDK_LOG(4, "stTimerInfo.pudwSceneIDList memory is not enough, ");
      return kZezeNoRoom;
    }
    uint32_t i = 0;
    for (const cJSON *e = list->child; e != nullptr && i < n; e = e->next, ++i) {
      p.stTimerInfo.pudwSceneIDList[i] = GetUINT32Value(e);
    }
    p.stTimerInfo.udwSceneNum = n;
  } else if (p.udwMode == 1) {
    const cJSON *list = cJSON_GetObjectItem(reply.data, "TimeTableModeInfo");
    if (!cJSON_IsArray(list)) {
      SDK_LOG(4, "TimeTableModeInfo is NULL");
      return kZezeJsonError;
    }
    const uint32_t n = arrayLength(list);
    if (p.stTimeTableInfo.udwTimeTableNum < n) {
      SDK_LOG(4, "stTimeTableInfo.pstTimeTableList memory is not enough, ");
      return kZezeNoRoom;
    }
    uint32_t i = 0;
    for (const cJSON *e = list->child; e != nullptr && i < n; e = e->next, ++i) {
      readEntry(e, p.stTimeTableInfo.pstTimeTableList[i]);
    }
    p.stTimeTableInfo.udwTimeTableNum = n;
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::getXWSencesSeqPlanList(uint32_t udwTVWallID,
                                             tagTALVEXXWScenesPlanInfoList *pstList) {
  if (pstList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, plansPath(udwTVWallID)}, reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  const cJSON *plans = cJSON_GetObjectItem(reply.data, "ScenesPlanList");
  if (!cJSON_IsArray(plans)) {
    SDK_LOG(4, "ScenesPlanList is NULL");
    return kZezeJsonError;
  }
  const uint32_t n = std::min(num, arrayLength(plans));
  if (n == 0) {
    SDK_LOG(4, "Get Scenes Plan List, no  result, ");
    return kZezeNothingFound;
  }
  uint32_t i = 0;
  for (const cJSON *e = plans->child; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXXWScenesPlanInfo p{};
    readXWHead(e, p, true);
    const int prc = readXWListed(__func__, e, p);
    if (prc != kZezeOk) {
      releaseArrays(p);
      return prc;
    }
    try {
      pstList->lstScenesPlanInfo.push_back(p);
    } catch (...) {
      releaseArrays(p);
      throw;
    }
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::deleteXWSencesSeqPlan(uint32_t udwTVWallID, uint32_t udwPlanID,
                                            uint32_t *pudwLastChange) {
  if (pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Delete, planPath(udwTVWallID, udwPlanID), ""}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::ctrlXWScenesSeqPlanPlay(uint32_t udwTVWallID,
                                              tagTALVEXXWScenePlanOperate *pstOperate) {
  if (pstOperate == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Operation", pstOperate->udwOperation);
  return zezeRun(*this, {__func__, ZezeVerb::Put, operatePath(udwTVWallID, pstOperate->udwID),
                         zezePrint(body)});
}

// ---- plans with both lists inline ----

int32_t CDisplayZEZE::addSequencePlan(uint32_t udwTVWallID, tagstTALVEXScenesPlanInfo *pstPlan,
                                      uint32_t *pudwPlanID, uint32_t *pudwLastChange) {
  if (pstPlan == nullptr || pudwPlanID == nullptr || pudwLastChange == nullptr) {
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Post, plansPath(udwTVWallID),
                          inlineBody(*pstPlan, true), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "ID", *pudwPlanID);
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::modifySequencePlan(uint32_t udwTVWallID, uint32_t udwPlanID,
                                         tagstTALVEXScenesPlanInfo *pstPlan,
                                         uint32_t *pudwLastChange) {
  if (pstPlan == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Put, planPath(udwTVWallID, udwPlanID),
                          inlineBody(*pstPlan, false), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::getSequencePlan(uint32_t udwTVWallID, uint32_t udwPlanID,
                                      tagstTALVEXScenesPlanInfo *pstPlan) {
  if (pstPlan == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, planPath(udwTVWallID, udwPlanID), {}, kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  tagstTALVEXScenesPlanInfo &p = *pstPlan;
  GetINT32(reply.data, "ID", p.dwID);
  GetString(reply.data, "Name", p.szName, sizeof p.szName);
  GetINT32(reply.data, "OrderNo", p.dwOrderNo);
  GetString(reply.data, "Desc", p.szDesc, sizeof p.szDesc);
  GetUINT32(reply.data, "Status", p.udwStatus);
  GetUINT32(reply.data, "Mode", p.udwMode);
  readInlineLists(reply.data, p, false);
  return kZezeOk;
}

int32_t CDisplayZEZE::getSequencePlanList(uint32_t udwTVWallID, uint32_t *pudwPlanNum,
                                          tagstTALVEXScenesPlanInfoList *pstList) {
  if (pudwPlanNum == nullptr || pstList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, plansPath(udwTVWallID), {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  if (num == 0) {
    SDK_LOG(4, "getSequencePlanList  ");
    return kZezeNoResult;
  }
  const cJSON *plans = cJSON_GetObjectItem(reply.data, "ScenesPlanList");
  if (!cJSON_IsArray(plans)) {
    SDK_LOG(4, "getSequencePlanList, Data is NULL");
    return kZezeJsonError;
  }
  const uint32_t n = std::min(num, arrayLength(plans));
  *pudwPlanNum = n;
  uint32_t i = 0;
  for (const cJSON *e = plans->child; e != nullptr && i < n; e = e->next, ++i) {
    // One plan is 25 KB: built in place rather than on the stack.
    tagstTALVEXScenesPlanInfo &p = pstList->lstScenesPlanInfo.emplace_back();
    GetINT32(e, "ID", p.dwID);
    GetString(e, "Name", p.szName, sizeof p.szName);
    GetString(e, "Desc", p.szDesc, sizeof p.szDesc);
    GetUINT32(e, "Status", p.udwStatus);
    GetUINT32(e, "Mode", p.udwMode);
    if (p.udwMode > 1) SDK_LOG(2, "PlanMode invalid, PlanMode : %u", p.udwMode);
    readInlineLists(e, p, true);
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::deleteSequencePlan(uint32_t udwTVWallID, uint32_t udwPlanID,
                                         uint32_t *pudwLastChange) {
  if (pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Delete, planPath(udwTVWallID, udwPlanID), "", kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::setSeqPlanOperate(uint32_t udwTVWallID, uint32_t udwPlanID,
                                        uint32_t udwOperation) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Operation", udwOperation);
  return zezeRun(*this, {__func__, ZezeVerb::Put, operatePath(udwTVWallID, udwPlanID),
                         zezePrint(body), kZezePathShort});
}

}  // namespace ns_RirIRE
