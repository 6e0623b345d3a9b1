// The platform's saved views, the view plans that show them in turn, and the
// sequence group windows of a wall's current scene.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_platform_res_records.h"
#include "sdk/records/talvex_video_wall_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/unfiled_zeze_batch.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kViewPath = "/ZEZE/V1.0/Manage/View";
constexpr const char *kViewPlansPath = "/ZEZE/V1.0/Media/ViewPlans";
constexpr int kShort = 130;

using View = tagstTALVEXViewBasicInfo;
constexpr ZezeField kViewFields[] = {
    ZEZE_FIELD(View, dwID, "ID", Int32),
    ZEZE_FIELD(View, szName, "Name", Text),
    ZEZE_FIELD(View, szDesc, "Desc", Text),
    ZEZE_FIELD(View, dwLayout, "Layout", Int32),
};
constexpr ZezeTable kViewTable{kViewFields, sizeof(View)};

using Res = tagstTALVEXResInfo;
constexpr ZezeField kResFields[] = {
    ZEZE_FIELD(Res, dwWindowsIndex, "WindowsIndex", Int32),
    ZEZE_FIELD(Res, dwResourceType, "ResourceType", Int32),
    ZEZE_FIELD(Res, dwResourceID, "ResourceID", Int32),
    ZEZE_FIELD(Res, dwStreamIndex, "StreamIndex", Int32),
    ZEZE_FIELD(Res, dwPresetID, "PresetID", Int32),
};
constexpr ZezeTable kResTable{kResFields, sizeof(Res)};

using Window = tagstTALVEXXWSceneWindowInfo;
constexpr ZezeField kWindowFields[] = {
    ZEZE_FIELD(Window, udwID, "ID", UInt32),
    ZEZE_FIELD(Window, udwStatus, "Status", UInt32),
    ZEZE_FIELD(Window, szName, "Name", Text),
    ZEZE_FIELD(Window, udwWindowType, "WindowType", UInt32),
    ZEZE_FIELD(Window, udwDecodeChlID, "DecodeChlID", UInt32),
    ZEZE_FIELD(Window, udwSplitScreenMod, "SplitScreenMod", UInt32),
    ZEZE_FIELD(Window, udwZoomType, "ZoomType", UInt32),
    ZEZE_FIELD(Window, udwSplitIndex, "SplitIndex", UInt32),
    ZEZE_FIELD(Window, udwLayer, "Layer", UInt32),
    ZEZE_FIELD(Window, udwTransparency, "Transparency", UInt32),
};
constexpr ZezeTable kWindowTable{kWindowFields, sizeof(Window)};

using ViewInfo = tagstTALVEXViewInfo;
// The body of addView and modifyView; modify names the view first.
#define VIEW_BODY                                                                         \
  ZEZE_FIELD(ViewInfo, szName, "Name", Text), ZEZE_FIELD(ViewInfo, szDesc, "Desc", Text), \
      ZEZE_FIELD(ViewInfo, dwLayout, "Layout", Int32),                                    \
      ZEZE_LIST(ViewInfo, astResource, dwResourceNum, "Resource", nullptr, kResTable)
constexpr ZezeField kViewBodyFields[] = {VIEW_BODY};
constexpr ZezeTable kViewBody{kViewBodyFields, sizeof(ViewInfo)};
constexpr ZezeField kViewBodyWithIdFields[] = {ZEZE_FIELD(ViewInfo, dwID, "ID", Int32), VIEW_BODY};
constexpr ZezeTable kViewBodyWithId{kViewBodyWithIdFields, sizeof(ViewInfo)};
#undef VIEW_BODY

using Plan = tagstTALVEXViewPlanInfo;
using PlanView = tagstTALVEXViewPlanViewInfo;
constexpr ZezeField kIntervalViewFields[] = {
    ZEZE_FIELD(PlanView, udwViewID, "ViewID", UInt32),
    ZEZE_FIELD(PlanView, udwInterval, "Interval", UInt32),
};
constexpr ZezeTable kIntervalView{kIntervalViewFields, sizeof(PlanView)};
constexpr ZezeField kTimeTableViewFields[] = {
    ZEZE_FIELD(PlanView, udwViewID, "ViewID", UInt32),
    ZEZE_FIELD(PlanView, szStartTime, "StartTime", Text),
};
constexpr ZezeTable kTimeTableView{kTimeTableViewFields, sizeof(PlanView)};
constexpr ZezeField kModeNumFields[] = {ZEZE_FIELD(Plan, udwNum, "Num", UInt32)};
constexpr ZezeTable kModeNum{kModeNumFields, sizeof(Plan)};
// A mode's object as it is sent: the device's number, then at most the
// record's views.
constexpr ZezeField kIntervalModeFields[] = {
    ZEZE_FIELD(Plan, udwNum, "Num", UInt32),
    ZEZE_LIST(Plan, astViews, udwNum, "IntervalInfoList", nullptr, kIntervalView),
};
constexpr ZezeTable kIntervalMode{kIntervalModeFields, sizeof(Plan)};
constexpr ZezeField kTimeTableModeFields[] = {
    ZEZE_FIELD(Plan, udwNum, "Num", UInt32),
    ZEZE_LIST(Plan, astViews, udwNum, "TimeTableInfoList", nullptr, kTimeTableView),
};
constexpr ZezeTable kTimeTableMode{kTimeTableModeFields, sizeof(Plan)};
#define PLAN_HEAD                                                                            \
  ZEZE_FIELD(Plan, dwID, "ID", Int32), ZEZE_FIELD(Plan, szName, "Name", Text),               \
      ZEZE_FIELD(Plan, szDesc, "Desc", Text), ZEZE_FIELD(Plan, udwStatus, "Status", UInt32), \
      ZEZE_FIELD(Plan, udwMode, "Mode", UInt32)
constexpr ZezeField kPlanHeadFields[] = {PLAN_HEAD};
constexpr ZezeTable kPlanHead{kPlanHeadFields, sizeof(Plan)};
constexpr ZezeField kIntervalPlanFields[] = {PLAN_HEAD,
                                             ZEZE_INLINE(Plan, "IntervalModeInfo", kIntervalMode)};
constexpr ZezeTable kIntervalPlan{kIntervalPlanFields, sizeof(Plan)};
constexpr ZezeField kTimeTablePlanFields[] = {
    PLAN_HEAD, ZEZE_INLINE(Plan, "TimeTableModeInfo", kTimeTableMode)};
constexpr ZezeTable kTimeTablePlan{kTimeTablePlanFields, sizeof(Plan)};
#undef PLAN_HEAD

using Area = tagstTALVEXXWArea;
constexpr ZezeField kTopLeftFields[] = {
    ZEZE_FIELD(Area, udwTopLeftX, "X", UInt32),
    ZEZE_FIELD(Area, udwTopLeftY, "Y", UInt32),
};
constexpr ZezeTable kTopLeft{kTopLeftFields, sizeof(Area)};
constexpr ZezeField kBotRightFields[] = {
    ZEZE_FIELD(Area, udwBottomRightX, "X", UInt32),
    ZEZE_FIELD(Area, udwBottomRightY, "Y", UInt32),
};
constexpr ZezeTable kBotRight{kBotRightFields, sizeof(Area)};

using Group = tagstTALVEXXWGroupWindowInfo;
constexpr ZezeField kGroupFields[] = {
    ZEZE_FIELD(Group, udwGroupWindowID, "GroupWindowID", UInt32),
    ZEZE_FIELD(Group, bStatus, "Status", Flag),
    ZEZE_FIELD(Group, udwSequenceID, "SequenceID", UInt32),
    ZEZE_FIELD(Group, udwSequenceStatus, "SequenceStatus", UInt32),
};
constexpr ZezeTable kGroup{kGroupFields, sizeof(Group)};

// The numbers an operation reads or sends alone.
struct Number {
  uint32_t value;
};
// The device spells the group's count with a trailing blank.
constexpr ZezeField kGroupCountFields[] = {ZEZE_FIELD(Number, value, "GroupWindowNum ", UInt32)};
constexpr ZezeTable kGroupCount{kGroupCountFields, sizeof(Number)};
constexpr ZezeField kStatusFields[] = {ZEZE_FIELD(Number, value, "Status", UInt32)};
constexpr ZezeTable kStatus{kStatusFields, sizeof(Number)};
constexpr ZezeField kOperationFields[] = {ZEZE_FIELD(Number, value, "Operation", UInt32)};
constexpr ZezeTable kOperation{kOperationFields, sizeof(Number)};
constexpr ZezeField kPlanIdFields[] = {ZEZE_FIELD(Number, value, "ID", UInt32)};
constexpr ZezeTable kPlanId{kPlanIdFields, sizeof(Number)};
constexpr ZezeField kPlanNumFields[] = {ZEZE_FIELD(Number, value, "Num", UInt32)};
constexpr ZezeTable kPlanNum{kPlanNumFields, sizeof(Number)};

// The member `table` names read into `value`, which a reply without it
// leaves as it was.
void readNumber(const cJSON *obj, const ZezeTable &table, uint32_t &value) {
  Number n{value};
  zezeRead(obj, table, n);
  value = n.value;
}

std::string viewBody(const ViewInfo &v, bool withId) {
  // The record holds TALVEX_VIEW_RESOURCE_MAX resources: a count below 0
  // sends none.
  auto sent = std::make_unique<ViewInfo>(v);
  sent->dwResourceNum = std::clamp(v.dwResourceNum, 0, TALVEX_VIEW_RESOURCE_MAX);
  return zezePrint(zezeWrite(withId ? kViewBodyWithId : kViewBody, *sent));
}

std::string planBody(const Plan &p) {
  const ZezeTable &table =
      p.udwMode == 0 ? kIntervalPlan : (p.udwMode == 1 ? kTimeTablePlan : kPlanHead);
  return zezePrint(zezeWrite(table, p));
}

// Reads one plan; false when its mode is neither of the two known ones.
bool readPlan(const cJSON *obj, Plan &p) {
  zezeRead(obj, kPlanHead, p);
  if (p.udwMode != 0 && p.udwMode != 1) return false;
  const bool interval = p.udwMode == 0;
  const cJSON *mode = zezeMember(obj, interval ? "IntervalModeInfo" : "TimeTableModeInfo");
  if (mode == nullptr) return true;
  zezeRead(mode, kModeNum, p);
  // The views the array holds, whatever the device's number says.
  zezeReadArray(zezeMember(mode, interval ? "IntervalInfoList" : "TimeTableInfoList"),
                interval ? kIntervalView : kTimeTableView, p.astViews, TALVEX_VIEW_PLAN_VIEW_MAX);
  return true;
}

// The rectangle of a window; false (after its log line) when a part is missing.
bool readArea(const cJSON *item, Area &area) {
  const cJSON *info = zezeMember(item, "AreaInfo");
  if (info == nullptr) {
    SDK_LOG_AS(4, "getGroupSeqInfo", "getGroupSeqInfo failed, AreaInfo is null");
    return false;
  }
  const cJSON *topLeft = zezeMember(info, "TopLeft");
  if (topLeft == nullptr) {
    SDK_LOG_AS(4, "getGroupSeqInfo", "pJsGroupWndInfo failed, top left is null");
    return false;
  }
  zezeRead(topLeft, kTopLeft, area);
  const cJSON *botRight = zezeMember(info, "BotRight");
  if (botRight == nullptr) {
    SDK_LOG_AS(4, "getGroupSeqInfo", "pJsGroupWndInfo failed, BotRight is null");
    return false;
  }
  zezeRead(botRight, kBotRight, area);
  return true;
}

}  // namespace

// ---- views --------------------------------------------------------------------

int32_t CUnfiledZEZE::addView(tagstTALVEXViewInfo *pstViewInfo, uint32_t *pudwViewID) {
  if (pstViewInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, kViewPath, viewBody(*pstViewInfo, false), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  if (reply.created != nullptr && pudwViewID != nullptr) {
    *pudwViewID = zezeCreatedID(reply);
  }
  return kZezeOk;
}

int32_t CUnfiledZEZE::modifyView(tagstTALVEXViewInfo *pstViewInfo) {
  if (pstViewInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, kViewPath, viewBody(*pstViewInfo, true), kZezePathShort});
}

int32_t CUnfiledZEZE::deleteView(tagstTALVEXBatchDeleteList *pstDeleteList) {
  return zezeRunBatch(*this,
                      {__func__, ZezeVerb::Delete, kViewPath, "ID", nullptr, nullptr,
                       "DeleteView, Result Data is NULL"},
                      pstDeleteList);
}

int32_t CUnfiledZEZE::getViewList(std::list<tagstTALVEXViewBasicInfo> &lstViewInfo) {
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Manage/View/", {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  return zezeReadList(__func__, reply.data,
                      {"Views", kZezeJsonError, "GetViewList, View Data is NULL", kZezeNoResult,
                       "GetViewList, Get empty views list"},
                      lstViewInfo, zezeTableFill<View>(kViewTable));
}

int32_t CUnfiledZEZE::getViewResList(int32_t dwViewID, std::list<tagstTALVEXResInfo> &lstResInfo) {
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__,
                          ZezeVerb::Get,
                          formatText("/ZEZE/V1.0/Manage/View/%d", dwViewID),
                          {},
                          kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  return zezeReadList(__func__, reply.data,
                      {"Resource", kZezeJsonError, "GetViewResList, Monitor resource Data is NULL",
                       kZezeNoResult, "GetViewResList, Get empty monitor resource list"},
                      lstResInfo, zezeTableFill<Res>(kResTable));
}

// ---- sequence group windows ------------------------------------------------------

int32_t CUnfiledZEZE::getGroupSeqInfo(uint32_t udwTVWallID, uint32_t udwGroupWindowID,
                                      tagstTALVEXXWGroupWindowInfo *pstGroupWindow) {
  if (pstGroupWindow == nullptr ||
      (pstGroupWindow->udwWindowNum > 0 && pstGroupWindow->pstWindows == nullptr)) {
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__,
               ZezeVerb::Get,
               formatText("/ZEZE/V1.0/System/Displayer/TVWalls/%u/Scenes/SequenceGroupWindows/%u",
                          udwTVWallID, udwGroupWindowID),
               {},
               kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  tagstTALVEXXWGroupWindowInfo &g = *pstGroupWindow;
  const cJSON *data = reply.data;
  zezeRead(data, kGroup, g);
  uint32_t count = 0;
  readNumber(data, kGroupCount, count);
  if (g.udwWindowNum < count) {
    SDK_LOG(4, "getGroupSeqInfo, WindowNum: %u < %u", g.udwWindowNum, count);
    g.udwWindowNum = count;
    return kShort;
  }
  const cJSON *list = zezeMember(data, "GroupWindowInfoList");
  if (list == nullptr) {
    SDK_LOG(4, "getGroupSeqInfo, GroupWindowInfoList is NULL");
    return kZezeJsonError;
  }
  const uint32_t n = std::min<uint32_t>(count, arrayLength(list));
  if (n == 0) {
    SDK_LOG(4, "getGroupSeqInfo, Get empty GroupWindowInfoList");
    return kZezeNoResult;
  }
  g.udwWindowNum = n;
  uint32_t i = 0;
  for (const cJSON *e = list->child; e != nullptr && i < n; e = e->next, ++i) {
    zezeRead(e, kWindowTable, g.pstWindows[i]);
    if (!readArea(e, g.pstWindows[i].stArea)) return kZezeJsonError;
  }
  return kZezeOk;
}

int32_t CUnfiledZEZE::setGroupSeqStatus(uint32_t udwTVWallID, uint32_t udwGroupWindowID,
                                        uint32_t udwStatus) {
  return zezeRun(
      *this,
      {__func__, ZezeVerb::Put,
       formatText("/ZEZE/V1.0/System/Displayer/TVWalls/%u/Scenes/SequenceGroupWindows/%u/Status",
                  udwTVWallID, udwGroupWindowID),
       zezePrint(zezeWrite(kStatus, Number{udwStatus})), kZezePathShort});
}

// ---- view plans ----------------------------------------------------------------------

int32_t CUnfiledZEZE::addViewPlan(tagstTALVEXViewPlanInfo *pstPlanInfo, uint32_t *pudwPlanID) {
  if (pstPlanInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, kViewPlansPath, planBody(*pstPlanInfo), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  if (pudwPlanID != nullptr) readNumber(reply.data, kPlanId, *pudwPlanID);
  return kZezeOk;
}

int32_t CUnfiledZEZE::modifyViewPlan(uint32_t udwPlanID, tagstTALVEXViewPlanInfo *pstPlanInfo) {
  if (pstPlanInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, formatText("%s/%u", kViewPlansPath, udwPlanID),
                         planBody(*pstPlanInfo), kZezePathShort});
}

int32_t CUnfiledZEZE::deleteViewPlan(uint32_t udwPlanID) {
  return zezeRun(*this, {__func__,
                         ZezeVerb::Delete,
                         formatText("%s/%u", kViewPlansPath, udwPlanID),
                         {},
                         kZezePathShort});
}

int32_t CUnfiledZEZE::setViewPlanOperate(uint32_t udwPlanID, uint32_t udwOperation) {
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, formatText("%s/%u/Operate", kViewPlansPath, udwPlanID),
                  zezePrint(zezeWrite(kOperation, Number{udwOperation})), kZezePathShort});
}

int32_t CUnfiledZEZE::getViewPlan(uint32_t udwPlanID, tagstTALVEXViewPlanInfo *pstPlanInfo) {
  if (pstPlanInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get, formatText("%s/%u", kViewPlansPath, udwPlanID), {}, kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  if (!readPlan(reply.data, *pstPlanInfo)) SDK_LOG(4, "getViewPlan, udwPlanMode Invailed");
  return kZezeOk;
}

int32_t CUnfiledZEZE::getViewPlanList(uint32_t *pudwNum,
                                      std::list<tagstTALVEXViewPlanInfo> &lstPlanInfo) {
  if (pudwNum == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, kViewPlansPath, {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  readNumber(reply.data, kPlanNum, *pudwNum);
  if (*pudwNum == 0) {
    SDK_LOG(4, "getSequencePlanList  FAIL ");
    return kZezeNoResult;
  }
  const cJSON *list = zezeMember(reply.data, "ViewPlanList");
  if (list == nullptr) {
    SDK_LOG(4, "getSequencePlanList, Data is NULL");
    return kZezeJsonError;
  }
  // One working record of about 25 KB, on the heap.
  auto plan = std::make_unique<tagstTALVEXViewPlanInfo>();
  const cJSON *e = cJSON_IsArray(list) ? list->child : nullptr;
  for (uint32_t i = 0; i < *pudwNum; ++i, e = e->next) {
    if (e == nullptr || lstPlanInfo.size() >= kZezeListCap) {
      SDK_LOG(4, "getSequencePlanList,pJsScenesPlansArray Data is NULL");
      return kZezeJsonError;
    }
    std::memset(plan.get(), 0, sizeof *plan);
    if (!readPlan(e, *plan)) SDK_LOG(4, "getSequencePlanList, udwPlanMode Invailed");
    lstPlanInfo.push_back(*plan);
  }
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezeViews() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kViewTable", &kViewTable},
      {"kResTable", &kResTable},
      {"kWindowTable", &kWindowTable},
      {"kViewBody", &kViewBody},
      {"kViewBodyWithId", &kViewBodyWithId},
      {"kIntervalView", &kIntervalView},
      {"kTimeTableView", &kTimeTableView},
      {"kModeNum", &kModeNum},
      {"kIntervalMode", &kIntervalMode},
      {"kTimeTableMode", &kTimeTableMode},
      {"kPlanHead", &kPlanHead},
      {"kIntervalPlan", &kIntervalPlan},
      {"kTimeTablePlan", &kTimeTablePlan},
      {"kTopLeft", &kTopLeft},
      {"kBotRight", &kBotRight},
      {"kGroup", &kGroup},
      {"kGroupCount", &kGroupCount},
      {"kStatus", &kStatus},
      {"kOperation", &kOperation},
      {"kPlanId", &kPlanId},
      {"kPlanNum", &kPlanNum},
  };
  return kAll;
}

}  // namespace ns_RirIRE
