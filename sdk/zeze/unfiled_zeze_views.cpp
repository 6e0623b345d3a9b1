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

std::string text(const char *field, size_t size) {
  return std::string(field, strnlen(field, size));
}

// The body of addView and modifyView; modify names the view first.
std::string viewBody(const tagstTALVEXViewInfo &v, bool withId) {
  cJSON *body = cJSON_CreateObject();
  if (withId) cJSON_AddNumberToObject(body, "ID", v.dwID);
  cJSON_AddStringToObject(body, "Name", text(v.szName, sizeof v.szName).c_str());
  cJSON_AddStringToObject(body, "Desc", text(v.szDesc, sizeof v.szDesc).c_str());
  cJSON_AddNumberToObject(body, "Layout", v.dwLayout);
  cJSON *list = cJSON_AddArrayToObject(body, "Resource");
  // The record holds TALVEX_VIEW_RESOURCE_MAX resources: a larger count
  // must not read past it.
  const int32_t n = std::clamp(v.dwResourceNum, 0, TALVEX_VIEW_RESOURCE_MAX);
  for (int32_t i = 0; i < n; ++i) {
    cJSON *item = cJSON_CreateObject();
    zezeWriteFields(item, kResTable, &v.astResource[i]);
    cJSON_AddItemToArray(list, item);
  }
  return zezePrint(body);
}

std::string planBody(const tagstTALVEXViewPlanInfo &p) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "ID", p.dwID);
  cJSON_AddStringToObject(body, "Name", text(p.szName, sizeof p.szName).c_str());
  cJSON_AddStringToObject(body, "Desc", text(p.szDesc, sizeof p.szDesc).c_str());
  cJSON_AddNumberToObject(body, "Status", p.udwStatus);
  cJSON_AddNumberToObject(body, "Mode", p.udwMode);
  if (p.udwMode == 0 || p.udwMode == 1) {
    const bool interval = p.udwMode == 0;
    cJSON *mode =
        cJSON_AddObjectToObject(body, interval ? "IntervalModeInfo" : "TimeTableModeInfo");
    cJSON_AddNumberToObject(mode, "Num", p.udwNum);
    cJSON *list = cJSON_AddArrayToObject(mode, interval ? "IntervalInfoList" : "TimeTableInfoList");
    const uint32_t n = std::min<uint32_t>(p.udwNum, TALVEX_VIEW_PLAN_VIEW_MAX);
    for (uint32_t i = 0; i < n; ++i) {
      const tagstTALVEXViewPlanViewInfo &v = p.astViews[i];
      cJSON *item = cJSON_CreateObject();
      cJSON_AddNumberToObject(item, "ViewID", v.udwViewID);
      if (interval) {
        cJSON_AddNumberToObject(item, "Interval", v.udwInterval);
      } else {
        cJSON_AddStringToObject(item, "StartTime",
                                text(v.szStartTime, sizeof v.szStartTime).c_str());
      }
      cJSON_AddItemToArray(list, item);
    }
  }
  return zezePrint(body);
}

// Reads one plan; false when its mode is neither of the two known ones.
bool readPlan(const cJSON *obj, tagstTALVEXViewPlanInfo &p) {
  GetINT32(obj, "ID", p.dwID);
  GetString(obj, "Name", p.szName, sizeof p.szName);
  GetString(obj, "Desc", p.szDesc, sizeof p.szDesc);
  GetUINT32(obj, "Status", p.udwStatus);
  GetUINT32(obj, "Mode", p.udwMode);
  if (p.udwMode != 0 && p.udwMode != 1) return false;
  const bool interval = p.udwMode == 0;
  const cJSON *mode = cJSON_GetObjectItem(obj, interval ? "IntervalModeInfo" : "TimeTableModeInfo");
  if (mode == nullptr) return true;
  GetUINT32(mode, "Num", p.udwNum);
  const cJSON *list =
      cJSON_GetObjectItem(mode, interval ? "IntervalInfoList" : "TimeTableInfoList");
  if (!cJSON_IsArray(list)) return true;
  uint32_t i = 0;
  for (const cJSON *e = list->child; e != nullptr && i < TALVEX_VIEW_PLAN_VIEW_MAX; e = e->next) {
    tagstTALVEXViewPlanViewInfo &v = p.astViews[i++];
    GetUINT32(e, "ViewID", v.udwViewID);
    if (interval) {
      GetUINT32(e, "Interval", v.udwInterval);
    } else {
      GetString(e, "StartTime", v.szStartTime, sizeof v.szStartTime);
    }
  }
  return true;
}

// The rectangle of a window; false (after its log line) when a part is missing.
bool readArea(const cJSON *item, tagstTALVEXXWArea &area) {
  const cJSON *info = cJSON_GetObjectItem(item, "AreaInfo");
  if (info == nullptr) {
    SDK_LOG_AS(4, "getGroupSeqInfo", "getGroupSeqInfo failed, AreaInfo is null");
    return false;
  }
  const cJSON *topLeft = cJSON_GetObjectItem(info, "TopLeft");
  if (topLeft == nullptr) {
    SDK_LOG_AS(4, "getGroupSeqInfo", "pJsGroupWndInfo failed, top left is null");
    return false;
  }
  GetUINT32(topLeft, "X", area.udwTopLeftX);
  GetUINT32(topLeft, "Y", area.udwTopLeftY);
  const cJSON *botRight = cJSON_GetObjectItem(info, "BotRight");
  if (botRight == nullptr) {
    SDK_LOG_AS(4, "getGroupSeqInfo", "pJsGroupWndInfo failed, BotRight is null");
    return false;
  }
  GetUINT32(botRight, "X", area.udwBottomRightX);
  GetUINT32(botRight, "Y", area.udwBottomRightY);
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
    *pudwViewID = GetUINT32Value(reply.created);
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
  GetUINT32(data, "GroupWindowID", g.udwGroupWindowID);
  GetBool(data, "Status", g.bStatus);
  GetUINT32(data, "SequenceID", g.udwSequenceID);
  GetUINT32(data, "SequenceStatus", g.udwSequenceStatus);
  uint32_t count = 0;
  // The device spells the count with a trailing blank.
  GetUINT32(data, "GroupWindowNum ", count);
  if (g.udwWindowNum < count) {
    SDK_LOG(4, "getGroupSeqInfo, WindowNum: %u < %u", g.udwWindowNum, count);
    g.udwWindowNum = count;
    return kShort;
  }
  const cJSON *list = cJSON_GetObjectItem(data, "GroupWindowInfoList");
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
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Status", udwStatus);
  return zezeRun(
      *this,
      {__func__, ZezeVerb::Put,
       formatText("/ZEZE/V1.0/System/Displayer/TVWalls/%u/Scenes/SequenceGroupWindows/%u/Status",
                  udwTVWallID, udwGroupWindowID),
       zezePrint(body), kZezePathShort});
}

// ---- view plans ----------------------------------------------------------------------

int32_t CUnfiledZEZE::addViewPlan(tagstTALVEXViewPlanInfo *pstPlanInfo, uint32_t *pudwPlanID) {
  if (pstPlanInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, kViewPlansPath, planBody(*pstPlanInfo), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  if (pudwPlanID != nullptr) GetUINT32(reply.data, "ID", *pudwPlanID);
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
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Operation", udwOperation);
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, formatText("%s/%u/Operate", kViewPlansPath, udwPlanID),
                  zezePrint(body), kZezePathShort});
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
  GetUINT32(reply.data, "Num", *pudwNum);
  if (*pudwNum == 0) {
    SDK_LOG(4, "getSequencePlanList  FAIL ");
    return kZezeNoResult;
  }
  const cJSON *list = cJSON_GetObjectItem(reply.data, "ViewPlanList");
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
  };
  return kAll;
}

}  // namespace ns_RirIRE
