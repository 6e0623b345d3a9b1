// Scene sequence plans of a wall: the wall steps through its scenes at an
// interval or by a time table. Two caller records speak the same plan
// object: one with the caller's arrays, one with both lists held inline.
#include <algorithm>
#include <memory>
#include <span>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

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

using XWPlan = tagTALVEXXWScenesPlanInfo;
using InlinePlan = tagstTALVEXScenesPlanInfo;
using Entry = tagTALVEXXWTimeTable;

constexpr ZezeField kEntryFields[] = {
    ZEZE_FIELD(Entry, udwSceneID, "SceneID", UInt32),
    ZEZE_FIELD(Entry, szStartTime, "StartTime", Text),
};
constexpr ZezeTable kEntryTable{kEntryFields, sizeof(Entry)};

struct Number {
  uint32_t value;
};
constexpr ZezeField kIntervalFields[] = {ZEZE_FIELD(Number, value, "Interval", UInt32)};
constexpr ZezeTable kIntervalTable{kIntervalFields, sizeof(Number)};
constexpr ZezeField kNumFields[] = {ZEZE_FIELD(Number, value, "Num", UInt32)};
constexpr ZezeTable kNumTable{kNumFields, sizeof(Number)};
constexpr ZezeField kOperationFields[] = {ZEZE_FIELD(Number, value, "Operation", UInt32)};
constexpr ZezeTable kOperationTable{kOperationFields, sizeof(Number)};

// The plans with the caller's arrays: an add carries the ID and the order
// number, a change neither; a read takes the order number from lists only.
constexpr ZezeField kXWAddFields[] = {
    ZEZE_FIELD(XWPlan, udwID, "ID", UInt32),     ZEZE_FIELD(XWPlan, szName, "Name", Text),
    ZEZE_FIELD(XWPlan, szDesc, "Desc", Text),    ZEZE_FIELD(XWPlan, udwStatus, "Status", UInt32),
    ZEZE_FIELD(XWPlan, udwMode, "Mode", UInt32), ZEZE_FIELD(XWPlan, udwOrderNo, "OrderNo", UInt32),
};
constexpr ZezeTable kXWAddTable{kXWAddFields, sizeof(XWPlan)};
constexpr ZezeField kXWChangeFields[] = {
    ZEZE_FIELD(XWPlan, szName, "Name", Text),
    ZEZE_FIELD(XWPlan, szDesc, "Desc", Text),
    ZEZE_FIELD(XWPlan, udwStatus, "Status", UInt32),
    ZEZE_FIELD(XWPlan, udwMode, "Mode", UInt32),
};
constexpr ZezeTable kXWChangeTable{kXWChangeFields, sizeof(XWPlan)};
constexpr ZezeField kXWHeadFields[] = {
    ZEZE_FIELD(XWPlan, udwID, "ID", UInt32),     ZEZE_FIELD(XWPlan, szName, "Name", Text),
    ZEZE_FIELD(XWPlan, szDesc, "Desc", Text),    ZEZE_FIELD(XWPlan, udwStatus, "Status", UInt32),
    ZEZE_FIELD(XWPlan, udwMode, "Mode", UInt32),
};
constexpr ZezeTable kXWHeadTable{kXWHeadFields, sizeof(XWPlan)};
constexpr ZezeField kXWListedFields[] = {
    ZEZE_FIELD(XWPlan, udwID, "ID", UInt32),           ZEZE_FIELD(XWPlan, szName, "Name", Text),
    ZEZE_FIELD(XWPlan, udwOrderNo, "OrderNo", UInt32), ZEZE_FIELD(XWPlan, szDesc, "Desc", Text),
    ZEZE_FIELD(XWPlan, udwStatus, "Status", UInt32),   ZEZE_FIELD(XWPlan, udwMode, "Mode", UInt32),
};
constexpr ZezeTable kXWListedTable{kXWListedFields, sizeof(XWPlan)};

// The plans held inline: a change carries the order number, an add does
// not; a list's plans come without it.
constexpr ZezeField kInlineAddFields[] = {
    ZEZE_FIELD(InlinePlan, dwID, "ID", Int32),
    ZEZE_FIELD(InlinePlan, szName, "Name", Text),
    ZEZE_FIELD(InlinePlan, szDesc, "Desc", Text),
    ZEZE_FIELD(InlinePlan, udwStatus, "Status", UInt32),
    ZEZE_FIELD(InlinePlan, udwMode, "Mode", UInt32),
};
constexpr ZezeTable kInlineAddTable{kInlineAddFields, sizeof(InlinePlan)};
constexpr ZezeField kInlineFields[] = {
    ZEZE_FIELD(InlinePlan, dwID, "ID", Int32),
    ZEZE_FIELD(InlinePlan, szName, "Name", Text),
    ZEZE_FIELD(InlinePlan, dwOrderNo, "OrderNo", Int32),
    ZEZE_FIELD(InlinePlan, szDesc, "Desc", Text),
    ZEZE_FIELD(InlinePlan, udwStatus, "Status", UInt32),
    ZEZE_FIELD(InlinePlan, udwMode, "Mode", UInt32),
};
constexpr ZezeTable kInlineTable{kInlineFields, sizeof(InlinePlan)};

// What an add answers.
struct Added {
  uint32_t lastChange;
  uint32_t id;
  uint32_t orderNo;
};
constexpr ZezeField kAddedFields[] = {
    ZEZE_FIELD(Added, lastChange, "LastChange", UInt32),
    ZEZE_FIELD(Added, id, "ID", UInt32),
    ZEZE_FIELD(Added, orderNo, "OrderNo", UInt32),
};
constexpr ZezeTable kAddedTable{kAddedFields, sizeof(Added)};

constexpr ZezeNamedTable kTables[] = {
    {"kEntryTable", &kEntryTable},
    {"kIntervalTable", &kIntervalTable},
    {"kNumTable", &kNumTable},
    {"kOperationTable", &kOperationTable},
    {"kXWAddTable", &kXWAddTable},
    {"kXWChangeTable", &kXWChangeTable},
    {"kXWHeadTable", &kXWHeadTable},
    {"kXWListedTable", &kXWListedTable},
    {"kInlineAddTable", &kInlineAddTable},
    {"kInlineTable", &kInlineTable},
    {"kAddedTable", &kAddedTable},
};

uint32_t readNumber(const cJSON *obj, const ZezeTable &table, uint32_t value) {
  Number n{value};
  zezeRead(obj, table, n);
  return n.value;
}

// The mode member of a plan: the scene list in mode 0, the time table in
// mode 1, nothing otherwise.
void addModeMember(cJSON *body, uint32_t mode, uint32_t interval, uint32_t scenes,
                   const uint32_t *sceneIds, uint32_t entries, const tagTALVEXXWTimeTable *table) {
  if (mode == 0) {
    cJSON *info = zezeWrite(kIntervalTable, Number{interval});
    zezeAttach(info, "SceneList", zezeWriteNumbers(sceneIds, scenes));
    zezeAttach(body, "IntervalModeInfo", info);
  } else if (mode == 1) {
    zezeAttach(body, "TimeTableModeInfo", zezeWriteArray(kEntryTable, table, entries));
  }
}

std::string xwBody(const tagTALVEXXWScenesPlanInfo &p, bool add) {
  cJSON *body = zezeWrite(add ? kXWAddTable : kXWChangeTable, p);
  addModeMember(body, p.udwMode, p.stTimerInfo.udwInterval, p.stTimerInfo.udwSceneNum,
                p.stTimerInfo.pudwSceneIDList, p.stTimeTableInfo.udwTimeTableNum,
                p.stTimeTableInfo.pstTimeTableList);
  return zezePrint(body);
}

std::string inlineBody(const tagstTALVEXScenesPlanInfo &p, bool add) {
  cJSON *body = zezeWrite(add ? kInlineAddTable : kInlineTable, p);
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

// The mode member of one listed plan into arrays handed to the caller.
int readXWListed(const char *name, const cJSON *obj, tagTALVEXXWScenesPlanInfo &p) {
  if (p.udwMode == 0) {
    const cJSON *info = zezeMember(obj, "IntervalModeInfo");
    if (!cJSON_IsObject(info)) {
      SDK_LOG_AS(4, name, "IntervalModeInfo is NULL");
      return kZezeJsonError;
    }
    p.stTimerInfo.udwInterval = readNumber(info, kIntervalTable, p.stTimerInfo.udwInterval);
    const cJSON *list = zezeMember(info, "SceneList");
    if (!cJSON_IsArray(list)) {
      SDK_LOG_AS(4, name, "SceneList is NULL");
      return kZezeJsonError;
    }
    const uint32_t n = arrayLength(list);
    if (n == 0) return kZezeOk;
    std::unique_ptr<uint32_t[]> ids(new uint32_t[n]());
    zezeReadNumbers(list, ids.get(), n);
    p.stTimerInfo.udwSceneNum = n;
    p.stTimerInfo.pudwSceneIDList = ids.release();
  } else if (p.udwMode == 1) {
    const cJSON *list = zezeMember(obj, "TimeTableModeInfo");
    if (!cJSON_IsArray(list)) {
      SDK_LOG_AS(4, name, "TimeTableModeInfo is NULL");
      return kZezeJsonError;
    }
    const uint32_t n = arrayLength(list);
    if (n == 0) return kZezeOk;
    std::unique_ptr<tagTALVEXXWTimeTable[]> table(new tagTALVEXXWTimeTable[n]());
    zezeReadArray(list, kEntryTable, table.get(), n);
    p.stTimeTableInfo.udwTimeTableNum = n;
    p.stTimeTableInfo.pstTimeTableList = table.release();
  }
  return kZezeOk;
}

// The lists of an inline plan: at most 1024 entries each; `onlyMode`
// restricts the read to the member the mode selects.
void readInlineLists(const cJSON *obj, tagstTALVEXScenesPlanInfo &p, bool onlyMode) {
  const cJSON *info = zezeMember(obj, "IntervalModeInfo");
  if (cJSON_IsObject(info) && (!onlyMode || p.udwMode == 0)) {
    p.udwInterval = readNumber(info, kIntervalTable, p.udwInterval);
    const cJSON *list = zezeMember(info, "SceneList");
    if (cJSON_IsArray(list)) p.udwSceneNum = zezeReadNumbers(list, p.audwSceneIDList, kInlineMax);
  }
  const cJSON *table = zezeMember(obj, "TimeTableModeInfo");
  if (cJSON_IsArray(table) && (!onlyMode || p.udwMode == 1))
    p.udwTimeTableNum = zezeReadArray(table, kEntryTable, p.astTimeTableList, kInlineMax);
}

void releaseArrays(tagTALVEXXWScenesPlanInfo &p) {
  delete[] p.stTimerInfo.pudwSceneIDList;
  delete[] p.stTimeTableInfo.pstTimeTableList;
}

}  // namespace

std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeScenePlans() { return kTables; }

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
  Added added{*pudwLastChange, pstPlan->udwID, pstPlan->udwOrderNo};
  zezeRead(reply.data, kAddedTable, added);
  *pudwLastChange = added.lastChange;
  pstPlan->udwID = added.id;
  pstPlan->udwOrderNo = added.orderNo;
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
  xwReadLastChange(reply.data, *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::getXWSencesSeqPlan(uint32_t udwTVWallID, tagTALVEXXWScenesPlanInfo *pstPlan) {
  if (pstPlan == nullptr || missingArrays(*pstPlan)) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, planPath(udwTVWallID, pstPlan->udwID)}, reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXXWScenesPlanInfo &p = *pstPlan;
  zezeRead(reply.data, kXWHeadTable, p);
  if (p.udwMode == 0) {
    const cJSON *info = zezeMember(reply.data, "IntervalModeInfo");
    if (!cJSON_IsObject(info)) {
      SDK_LOG(4, "IntervalModeInfo is NULL");
      return kZezeJsonError;
    }
    p.stTimerInfo.udwInterval = readNumber(info, kIntervalTable, p.stTimerInfo.udwInterval);
    const cJSON *list = zezeMember(info, "SceneList");
    if (!cJSON_IsArray(list)) {
      SDK_LOG(4, "SceneList is NULL");
      return kZezeJsonError;
    }
    const uint32_t n = arrayLength(list);
    if (p.stTimerInfo.udwSceneNum < n) {
      SDK_LOG(4, "stTimerInfo.pudwSceneIDList memory is not enough, ");
      return kZezeNoRoom;
    }
    zezeReadNumbers(list, p.stTimerInfo.pudwSceneIDList, n);
    p.stTimerInfo.udwSceneNum = n;
  } else if (p.udwMode == 1) {
    const cJSON *list = zezeMember(reply.data, "TimeTableModeInfo");
    if (!cJSON_IsArray(list)) {
      SDK_LOG(4, "TimeTableModeInfo is NULL");
      return kZezeJsonError;
    }
    const uint32_t n = arrayLength(list);
    if (p.stTimeTableInfo.udwTimeTableNum < n) {
      SDK_LOG(4, "stTimeTableInfo.pstTimeTableList memory is not enough, ");
      return kZezeNoRoom;
    }
    zezeReadArray(list, kEntryTable, p.stTimeTableInfo.pstTimeTableList, n);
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
  const uint32_t num = readNumber(reply.data, kNumTable, 0);
  const cJSON *plans = zezeMember(reply.data, "ScenesPlanList");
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
    zezeRead(e, kXWListedTable, p);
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
  xwReadLastChange(reply.data, *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::ctrlXWScenesSeqPlanPlay(uint32_t udwTVWallID,
                                              tagTALVEXXWScenePlanOperate *pstOperate) {
  if (pstOperate == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kOperationTable, Number{pstOperate->udwOperation});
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
  Added added{*pudwLastChange, *pudwPlanID, 0};
  zezeRead(reply.data, kAddedTable, added);
  *pudwLastChange = added.lastChange;
  *pudwPlanID = added.id;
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
  xwReadLastChange(reply.data, *pudwLastChange);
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
  zezeRead(reply.data, kInlineTable, p);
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
  const uint32_t num = readNumber(reply.data, kNumTable, 0);
  if (num == 0) {
    SDK_LOG(4, "getSequencePlanList  ");
    return kZezeNoResult;
  }
  const cJSON *plans = zezeMember(reply.data, "ScenesPlanList");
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
    zezeRead(e, kInlineAddTable, p);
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
  xwReadLastChange(reply.data, *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::setSeqPlanOperate(uint32_t udwTVWallID, uint32_t udwPlanID,
                                        uint32_t udwOperation) {
  cJSON *body = zezeWrite(kOperationTable, Number{udwOperation});
  return zezeRun(*this, {__func__, ZezeVerb::Put, operatePath(udwTVWallID, udwPlanID),
                         zezePrint(body), kZezePathShort});
}

}  // namespace ns_RirIRE
