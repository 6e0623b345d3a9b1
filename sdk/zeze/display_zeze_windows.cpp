// CDisplayZEZE: the windows of a wall and the panes they are split into.
#include "sdk/zeze/display_zeze_windows.h"

#include <algorithm>
#include <climits>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_id_result.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

namespace {

std::string windowsPath(uint32_t wall) {
  return formatText("/ZEZE/V1.0/System/Displayer/TVWalls/%u/Scenes/Windows", wall);
}

std::string windowPath(uint32_t wall, uint32_t wnd) {
  return windowsPath(wall) + formatText("/%u", wnd);
}

void addPoint(cJSON *obj, const char *name, const tagTALVEXXWPoint &p) {
  cJSON *o = cJSON_AddObjectToObject(obj, name);
  cJSON_AddNumberToObject(o, "X", p.udwX);
  cJSON_AddNumberToObject(o, "Y", p.udwY);
}

void readPoint(const cJSON *o, tagTALVEXXWPoint &p) {
  GetUINT32(o, "X", p.udwX);
  GetUINT32(o, "Y", p.udwY);
}

// A window's body on change: "ID", then the fields whose bit is set, in the
// order devices expect them.
std::string modifyBody(const tagTALVEXXWSceneWndInfo &w) {
  const uint32_t m = w.udwModifyMask;
  cJSON *root = cJSON_CreateObject();
  cJSON_AddNumberToObject(root, "ID", w.udwID);
  if (m & 0x20) cJSON_AddNumberToObject(root, "Status", w.udwStatus);
  if (m & 0x10) cJSON_AddStringToObject(root, "Name", w.szName);
  if (m & 0x40) cJSON_AddNumberToObject(root, "WindowType", w.udwWindowType);
  if (m & 0x80) cJSON_AddNumberToObject(root, "DecodeChlID", w.udwDecodeChlID);
  if (m & 0x1) cJSON_AddNumberToObject(root, "SplitScreenMod", w.udwSplitScreenMod);
  if (m & 0x2) cJSON_AddNumberToObject(root, "Layer", w.udwLayer);
  if (m & 0x4) cJSON_AddNumberToObject(root, "Transparency", w.udwTransparency);
  if (m & 0x100) cJSON_AddNumberToObject(root, "ZoomType", w.udwZoomType);
  if (m & 0x2000) cJSON_AddNumberToObject(root, "ScaleStatus", w.udwScaleStatus);
  if (m & 0x200) cJSON_AddNumberToObject(root, "SplitIndex", w.udwSplitIndex);
  if (m & 0x400) cJSON_AddNumberToObject(root, "SchemeResID", w.udwSchemeResID);
  if (m & 0x800) cJSON_AddNumberToObject(root, "SeqStatus", w.udwSeqStatus);
  if (m & 0x1000) cJSON_AddNumberToObject(root, "PaneInfoNum", w.udwPaneInfoNum);
  if (m & 0x8) addXWArea(root, w.stArea);
  return zezePrint(root);
}

// One window of a wall's list, read over an all-zero record. 204 when it
// lacks its area or a pane, or a pane cannot be read.
int readListedWindow(const cJSON *d, tagTALVEXXWSceneWndInfo &w) {
  GetUINT32(d, "ID", w.udwID);
  GetString(d, "Name", w.szName, sizeof w.szName);
  GetUINT32(d, "Status", w.udwStatus);
  GetUINT32(d, "WindowType", w.udwWindowType);
  GetUINT32(d, "DecodeChlID", w.udwDecodeChlID);
  GetUINT32(d, "SplitScreenMod", w.udwSplitScreenMod);
  GetUINT32(d, "Layer", w.udwLayer);
  GetUINT32(d, "Transparency", w.udwTransparency);
  GetUINT32(d, "ZoomType", w.udwZoomType);
  GetUINT32(d, "SplitIndex", w.udwSplitIndex);
  GetUINT32(d, "ScaleStatus", w.udwScaleStatus);
  const cJSON *area = cJSON_GetObjectItem(d, "Area");
  if (area == nullptr) {
    SDK_LOG(4, "GetXWSceneInfo failed, area is null, retcode: %d ", kZezeOk);
    return kZezeJsonError;
  }
  const cJSON *tl = cJSON_GetObjectItem(area, "TopLeft");
  if (tl == nullptr) {
    SDK_LOG(4, "GetXWSceneInfo failed, top left is null, retcode: %d ", kZezeOk);
    return kZezeJsonError;
  }
  readPoint(tl, w.stArea.stTopLeft);
  const cJSON *br = cJSON_GetObjectItem(area, "BotRight");
  if (br == nullptr) {
    SDK_LOG(4, "GetXWSceneInfo failed, bottom right is null, retcode: %d ", kZezeOk);
    return kZezeJsonError;
  }
  readPoint(br, w.stArea.stBotRight);
  GetUINT32(d, "SchemeResID", w.udwSchemeResID);
  GetUINT32(d, "SeqStatus", w.udwSeqStatus);
  GetUINT32(d, "PaneInfoNum", w.udwPaneInfoNum);
  const cJSON *panes = cJSON_GetObjectItem(d, "PaneInfoList");
  if (panes == nullptr) return kZezeOk;
  const uint32_t n =
      std::min<uint32_t>(static_cast<uint32_t>(cJSON_GetArraySize(panes)), TALVEX_XW_PANE_MAX);
  w.udwPaneInfoNum = n;
  for (uint32_t j = 0; j < n; ++j) {
    const cJSON *item = cJSON_GetArrayItem(panes, static_cast<int>(j));
    if (item == nullptr) {
      SDK_LOG(4, "GetXWSceneInfo failed, pane info is null, retcode: %d ", kZezeOk);
      return kZezeJsonError;
    }
    const int prc = parseXWPaneInfo(item, &w.astPaneInfoList[j]);
    if (prc != kZezeOk) {
      SDK_LOG(4, "GetXWSceneInfo failed, retcode: %d ", prc);
      return kZezeJsonError;
    }
  }
  return kZezeOk;
}

std::string batchPath(uint32_t wall) {
  return formatText("/ZEZE/V1.0/System/Displayer/TVWalls/%u/Scenes/BatchWindows", wall);
}

// Copies the reply's per-window results into the caller's entries: at most
// as many as the reply counted and as the request sent.
void readBatchResults(const cJSON *results, uint32_t sent, bool withId,
                      tagTALVEXXWBatchWndResultList &out) {
  const uint32_t n =
      std::min({static_cast<uint32_t>(cJSON_GetArraySize(results)), out.udwNum, sent});
  if (out.pstResultInfo != nullptr) {
    uint32_t i = 0;
    for (const cJSON *e = results->child; e != nullptr && i < n; e = e->next, ++i) {
      tagTALVEXXWBatchWndResult &r = out.pstResultInfo[i];
      GetUINT32(e, "ReqSeq", r.udwReqSeq);
      GetUINT32(e, "ResultCode", r.udwResultCode);
      if (withId) GetUINT32(e, "ID", r.udwID);
    }
  }
  out.udwNum = n;
}

}  // namespace

void addXWArea(cJSON *obj, const tagTALVEXXWArea &area) {
  cJSON *a = cJSON_AddObjectToObject(obj, "Area");
  addPoint(a, "TopLeft", area.stTopLeft);
  addPoint(a, "BotRight", area.stBotRight);
}

int parseXWPaneInfo(const cJSON *item, tagTALVEXXWPaneInfo *pane) {
  if (item == nullptr || pane == nullptr) {
    SDK_LOG(4, "parseXWPaneInfo, pJsPaneInfo is NULL");
    return kZezeInvalidParam;
  }
  GetUINT32(item, "PaneID", pane->udwPaneID);
  GetINT32(item, "VideoInChannelID", pane->dwVideoInChannelID);
  GetUINT32(item, "StreamID", pane->udwStreamID);
  GetUINT32(item, "SessionID", pane->udwSessionID);
  GetUINT32(item, "TransMode", pane->udwTransMode);
  GetUINT32(item, "SessionType", pane->udwSessionType);
  return kZezeOk;
}

int32_t CDisplayZEZE::createXWWnd(uint32_t udwTVWallID, tagTALVEXXWSceneWndInfo *pstWndInfo,
                                  uint32_t *pudwLastChange) {
  if (pstWndInfo == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  cJSON *root = cJSON_CreateObject();
  cJSON_AddNumberToObject(root, "ID", pstWndInfo->udwID);
  cJSON_AddStringToObject(root, "Name", pstWndInfo->szName);
  cJSON_AddNumberToObject(root, "SplitScreenMod", pstWndInfo->udwSplitScreenMod);
  cJSON_AddNumberToObject(root, "Layer", pstWndInfo->udwLayer);
  cJSON_AddNumberToObject(root, "Transparency", pstWndInfo->udwTransparency);
  addXWArea(root, pstWndInfo->stArea);
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Post, windowsPath(udwTVWallID), zezePrint(root)}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  GetUINT32(reply.data, "ID", pstWndInfo->udwID);
  return kZezeOk;
}

int32_t CDisplayZEZE::getXWWndInfo(uint32_t udwTVWallID, tagTALVEXXWSceneWndInfo *pstWndInfo) {
  if (pstWndInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get, windowPath(udwTVWallID, pstWndInfo->udwID), "", kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  const cJSON *d = reply.data;
  tagTALVEXXWSceneWndInfo &w = *pstWndInfo;
  GetUINT32(d, "ID", w.udwID);
  GetString(d, "Name", w.szName, sizeof w.szName);
  GetUINT32(d, "Status", w.udwStatus);
  GetUINT32(d, "WindowType", w.udwWindowType);
  GetUINT32(d, "DecodeChlID", w.udwDecodeChlID);
  GetUINT32(d, "SplitScreenMod", w.udwSplitScreenMod);
  GetUINT32(d, "Layer", w.udwLayer);
  GetUINT32(d, "Transparency", w.udwTransparency);
  GetUINT32(d, "ZoomType", w.udwZoomType);
  GetUINT32(d, "ScaleStatus", w.udwScaleStatus);
  GetUINT32(d, "SplitIndex", w.udwSplitIndex);
  const cJSON *area = cJSON_GetObjectItem(d, "Area");
  if (area == nullptr) {
    SDK_LOG(4, "GetXWSceneInfo failed, area is null, retcode: %d", rc);
    return kZezeJsonError;
  }
  const cJSON *tl = cJSON_GetObjectItem(area, "TopLeft");
  if (tl == nullptr) {
    SDK_LOG(4, "GetXWSceneInfo failed, top left is null");
    return kZezeJsonError;
  }
  readPoint(tl, w.stArea.stTopLeft);
  const cJSON *br = cJSON_GetObjectItem(area, "BotRight");
  if (br == nullptr) {
    SDK_LOG(4, "GetXWSceneInfo failed, bottom right is null");
    return kZezeJsonError;
  }
  readPoint(br, w.stArea.stBotRight);
  GetUINT32(d, "SchemeResID", w.udwSchemeResID);
  GetUINT32(d, "SeqStatus", w.udwSeqStatus);
  GetUINT32(d, "PaneInfoNum", w.udwPaneInfoNum);
  const cJSON *panes = cJSON_GetObjectItem(d, "PaneInfoList");
  if (!cJSON_IsArray(panes)) return kZezeOk;
  const uint32_t n =
      std::min<uint32_t>(static_cast<uint32_t>(cJSON_GetArraySize(panes)), TALVEX_XW_PANE_MAX);
  w.udwPaneInfoNum = n;
  const cJSON *item = panes->child;
  for (uint32_t i = 0; i < n; ++i, item = item->next) {
    const int prc = parseXWPaneInfo(item, &w.astPaneInfoList[i]);
    if (prc != kZezeOk) {
      SDK_LOG(4, "GetXWSceneInfo failed, retcode: %d ", prc);
      return kZezeJsonError;
    }
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::getXWWndInfoList(uint32_t udwTVWallID,
                                       tagTALVEXXWSceneWndInfoList *pstWndInfoList) {
  if (pstWndInfoList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, windowsPath(udwTVWallID), "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  const cJSON *windows = cJSON_GetObjectItem(reply.data, "SceneWindows");
  if (num != 0 && windows == nullptr) {
    SDK_LOG(4, "GetXWWndInfoList failed, window info list is null");
    return kZezeFailed;
  }
  // "Num" counts the windows; an array shorter than that ends the list.
  uint32_t i = 0;
  for (const cJSON *e = windows != nullptr ? windows->child : nullptr; e != nullptr && i < num;
       e = e->next, ++i) {
    tagTALVEXXWSceneWndInfo w{};
    const int wrc = readListedWindow(e, w);
    if (wrc != kZezeOk) return wrc;
    pstWndInfoList->lstSceneWndInfo.push_back(w);
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::createXWWndInfo(uint32_t udwTVWallID, tagTALVEXXWSceneWndInfo *pstWndInfo) {
  if (pstWndInfo == nullptr) return kZezeInvalidParam;
  const tagTALVEXXWSceneWndInfo &w = *pstWndInfo;
  cJSON *root = cJSON_CreateObject();
  cJSON_AddStringToObject(root, "Name", w.szName);
  cJSON_AddNumberToObject(root, "Status", w.udwStatus);
  cJSON_AddNumberToObject(root, "WindowType", w.udwWindowType);
  cJSON_AddNumberToObject(root, "DecodeChlID", w.udwDecodeChlID);
  cJSON_AddNumberToObject(root, "SplitScreenMod", w.udwSplitScreenMod);
  cJSON_AddNumberToObject(root, "Layer", w.udwLayer);
  cJSON_AddNumberToObject(root, "Transparency", w.udwTransparency);
  cJSON_AddNumberToObject(root, "ZoomType", w.udwZoomType);
  cJSON_AddNumberToObject(root, "SplitIndex", w.udwSplitIndex);
  cJSON_AddNumberToObject(root, "SchemeResID", w.udwSchemeResID);
  cJSON_AddNumberToObject(root, "SeqStatus", w.udwSeqStatus);
  cJSON_AddNumberToObject(root, "PaneInfoNum", w.udwPaneInfoNum);
  cJSON_AddNumberToObject(root, "ScaleStatus", w.udwScaleStatus);
  addXWArea(root, w.stArea);
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, windowsPath(udwTVWallID), zezePrint(root), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  if (reply.created != nullptr) pstWndInfo->udwID = GetUINT32Value(reply.created);
  return kZezeOk;
}

int32_t CDisplayZEZE::modifyXWWndInfo(uint32_t udwTVWallID, tagTALVEXXWSceneWndInfo *pstWndInfo,
                                      uint32_t *pudwLastChange) {
  if (pstWndInfo == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Put, windowPath(udwTVWallID, pstWndInfo->udwID),
                          modifyBody(*pstWndInfo), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::deleteXWWndInfo(uint32_t udwTVWallID, uint32_t udwWndID,
                                      uint32_t *pudwLastChange) {
  if (pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Delete, windowPath(udwTVWallID, udwWndID), ""}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

// The list form: one request for several windows, a result per ID matched
// by position. A negative count names no windows and is refused.
int32_t CDisplayZEZE::deleteXWWndInfo(uint32_t udwTVWallID,
                                      tagTALVEXIDResultList *pstIDResultList) {
  if (pstIDResultList == nullptr || pstIDResultList->dwNum < 0 ||
      (pstIDResultList->dwNum > 0 && pstIDResultList->pstResultList == nullptr)) {
    return kZezeInvalidParam;
  }
  const int32_t num = pstIDResultList->dwNum;
  cJSON *root = cJSON_CreateObject();
  cJSON_AddNumberToObject(root, "Nums", num);
  cJSON *ids = cJSON_AddArrayToObject(root, "IDs");
  for (int32_t i = 0; i < num; ++i) {
    cJSON_AddItemToArray(ids, cJSON_CreateNumber(pstIDResultList->pstResultList[i].dwID));
  }
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Delete, windowsPath(udwTVWallID), zezePrint(root)}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *results = cJSON_GetObjectItem(reply.data, "Result");
  if (!cJSON_IsArray(results)) {
    SDK_LOG(4, "DeleteByUrl, Result Data is NULL");
    return kZezeJsonError;
  }
  int32_t i = 0;
  for (const cJSON *e = results->child; e != nullptr && i < num; e = e->next, ++i) {
    GetINT32(e, "ResultCode", pstIDResultList->pstResultList[i].dwResultCode);
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::deleteXWBatchWnd(uint32_t udwTimeout, uint32_t udwTVWallID,
                                       tagTALVEXXWBatchWndResultList *pstBatchWndResultList) {
  if (pstBatchWndResultList == nullptr ||
      (pstBatchWndResultList->udwNum != 0 && pstBatchWndResultList->pstResultInfo == nullptr)) {
    return kZezeInvalidParam;
  }
  cJSON *root = cJSON_CreateObject();
  cJSON_AddNumberToObject(root, "Num", pstBatchWndResultList->udwNum);
  cJSON *items = cJSON_AddArrayToObject(root, "BatchDeleteWindows");
  for (uint32_t i = 0; i < pstBatchWndResultList->udwNum; ++i) {
    const tagTALVEXXWBatchWndResult &r = pstBatchWndResultList->pstResultInfo[i];
    cJSON *o = cJSON_CreateObject();
    cJSON_AddNumberToObject(o, "ReqSeq", r.udwReqSeq);
    cJSON_AddNumberToObject(o, "WindowID", r.udwID);
    cJSON_AddItemToArray(items, o);
  }
  const std::string path =
      formatText("/ZEZE/V1.0/System/Displayer/TVWalls/%u/Scenes/BatchWindows", udwTVWallID);
  CZezeReply reply;
  const int rc = zezeDeleteWithTime(path, zezePrint(root),
                                    static_cast<int32_t>(std::min<uint32_t>(udwTimeout, INT32_MAX)),
                                    reply, __func__);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", pstBatchWndResultList->udwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::modifyXWPaneBindService(tagTALVEXXWPaneBindService *pstPaneBindService) {
  if (pstPaneBindService == nullptr) return kZezeInvalidParam;
  const tagTALVEXXWPaneBindService &b = *pstPaneBindService;
  cJSON *root = cJSON_CreateObject();
  cJSON_AddNumberToObject(root, "Operation", b.udwOperation);
  cJSON *info = cJSON_AddObjectToObject(root, "PaneBindInfo");
  cJSON_AddNumberToObject(info, "VideoInChannelID", b.stPaneBindInfo.udwVideoInChannelID);
  cJSON_AddNumberToObject(info, "StreamID", b.stPaneBindInfo.udwStreamID);
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("/ZEZE/V1.0/System/Displayer/TVWalls/%u/Scenes/Windows/%u/"
                                    "Panes/%u/BindInfo",
                                    b.stDisplayerID.udwTVWallID, b.stDisplayerID.udwWndID,
                                    b.stDisplayerID.udwPaneID),
                         zezePrint(root), kZezePathShort});
}

// The windows' members sit directly in each element, after its "ReqSeq".
// Entries the request names must exist: a count without windows is refused.
int32_t CDisplayZEZE::createXWBatchWnd(uint32_t udwTimeout, uint32_t udwTVWallID,
                                       tagTALVEXXWBatchWndInfo *pstWndInfo,
                                       tagTALVEXXWBatchWndResultList *pstResultWndInfo) {
  if (pstWndInfo == nullptr || pstResultWndInfo == nullptr ||
      (pstWndInfo->udwNum != 0 && pstWndInfo->pstSceneWinInfo == nullptr)) {
    return kZezeInvalidParam;
  }
  cJSON *root = cJSON_CreateObject();
  cJSON_AddNumberToObject(root, "Num", pstWndInfo->udwNum);
  cJSON *items = cJSON_AddArrayToObject(root, "BatchAddWindows");
  for (uint32_t i = 0; i < pstWndInfo->udwNum; ++i) {
    const tagTALVEXXWBatchSceneWndInfo &e = pstWndInfo->pstSceneWinInfo[i];
    const tagTALVEXXWSceneWndInfo &w = e.stSceneWindowInfo;
    cJSON *o = cJSON_CreateObject();
    cJSON_AddNumberToObject(o, "ReqSeq", e.udwReqSeq);
    cJSON_AddNumberToObject(o, "ID", w.udwID);
    cJSON_AddNumberToObject(o, "Status", w.udwStatus);
    cJSON_AddStringToObject(o, "Name", w.szName);
    cJSON_AddNumberToObject(o, "DecodeChlID", w.udwDecodeChlID);
    cJSON_AddNumberToObject(o, "SplitScreenMod", w.udwSplitScreenMod);
    cJSON_AddNumberToObject(o, "Layer", w.udwLayer);
    cJSON_AddNumberToObject(o, "Transparency", w.udwTransparency);
    cJSON_AddNumberToObject(o, "ScaleStatus", w.udwScaleStatus);
    addXWArea(o, w.stArea);
    cJSON_AddItemToArray(items, o);
  }
  CZezeReply reply;
  const int rc = zezePostWithTime(batchPath(udwTVWallID), zezePrint(root),
                                  static_cast<int32_t>(std::min<uint32_t>(udwTimeout, INT32_MAX)),
                                  reply, __func__);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Num", pstResultWndInfo->udwNum);
  GetUINT32(reply.data, "LastChange", pstResultWndInfo->udwLastChange);
  const cJSON *results = cJSON_GetObjectItem(reply.data, "Result");
  if (!cJSON_IsArray(results)) {
    SDK_LOG(4, "RelatedChannel List is NULL");
    return kZezeNothingFound;
  }
  readBatchResults(results, pstWndInfo->udwNum, true, *pstResultWndInfo);
  return kZezeOk;
}

int32_t CDisplayZEZE::modifyBatchWnd(uint32_t udwTVWallID, tagTALVEXXWBatchWndInfo *pstWndInfo,
                                     tagTALVEXXWBatchWndResultList *pstResultWndInfo) {
  if (pstWndInfo == nullptr || pstResultWndInfo == nullptr) return kZezeInvalidParam;
  cJSON *root = cJSON_CreateObject();
  cJSON_AddNumberToObject(root, "Operation", pstWndInfo->udwOperation);
  cJSON_AddNumberToObject(root, "Num", pstWndInfo->udwNum);
  cJSON *items = cJSON_AddArrayToObject(root, "BatchWindows");
  uint32_t sent = 0;
  if (pstWndInfo->pstSceneWinInfo == nullptr) {
    SDK_LOG(4, "Http modify Batch Wnd fail,pstWndInfo->pstSceneWinInfo memory is NULL");
  } else {
    for (; sent < pstWndInfo->udwNum; ++sent) {
      const tagTALVEXXWBatchSceneWndInfo &e = pstWndInfo->pstSceneWinInfo[sent];
      const tagTALVEXXWSceneWndInfo &w = e.stSceneWindowInfo;
      cJSON *o = cJSON_CreateObject();
      cJSON_AddNumberToObject(o, "ReqSeq", e.udwReqSeq);
      cJSON *wi = cJSON_AddObjectToObject(o, "SceneWindowInfo");
      cJSON_AddNumberToObject(wi, "ID", w.udwID);
      cJSON_AddNumberToObject(wi, "Status", w.udwStatus);
      cJSON_AddStringToObject(wi, "Name", w.szName);
      cJSON_AddNumberToObject(wi, "WindowType", w.udwWindowType);
      cJSON_AddNumberToObject(wi, "DecodeChlID", w.udwDecodeChlID);
      cJSON_AddNumberToObject(wi, "SplitScreenMod", w.udwSplitScreenMod);
      cJSON_AddNumberToObject(wi, "ZoomType", w.udwZoomType);
      cJSON_AddNumberToObject(wi, "ScaleStatus", w.udwScaleStatus);
      cJSON_AddNumberToObject(wi, "SplitIndex", w.udwSplitIndex);
      cJSON_AddNumberToObject(wi, "Layer", w.udwLayer);
      cJSON_AddNumberToObject(wi, "Transparency", w.udwTransparency);
      addXWArea(wi, w.stArea);
      cJSON_AddItemToArray(items, o);
    }
  }
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Put, batchPath(udwTVWallID), zezePrint(root), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", pstResultWndInfo->udwLastChange);
  GetUINT32(reply.data, "Num", pstResultWndInfo->udwNum);
  const cJSON *results = cJSON_GetObjectItem(reply.data, "Result");
  if (!cJSON_IsArray(results) || pstResultWndInfo->pstResultInfo == nullptr) {
    SDK_LOG(4, "Result Jason is NULL or pstResultWndInfo->pstResultInfo memory is NULL");
    return kZezeOk;
  }
  readBatchResults(results, sent, false, *pstResultWndInfo);
  return kZezeOk;
}

}  // namespace ns_RirIRE
