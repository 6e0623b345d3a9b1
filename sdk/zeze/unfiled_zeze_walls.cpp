// A platform-managed TV wall: its windows' single settings, its virtual
// LEDs, live view and playback in a pane, a scene's sequence, the serial
// ports of a displayer, and batch deletion of walls, scenes and LEDs.
#include <algorithm>
#include <cstring>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_display_records.h"
#include "sdk/records/talvex_display_scene_records.h"
#include "sdk/records/talvex_platform_wall_records.h"
#include "sdk/records/talvex_video_wall_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/unfiled_zeze_batch.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kManage = "/ZEZE/V1.0/Manage/TVWalls";
constexpr const char *kDisplayer = "/ZEZE/V1.0/System/Displayer/TVWalls";

using Font = tagstTALVEXXWVirtualLEDFontInfo;
// The key order is the device's: the colour follows the reference size.
constexpr ZezeField kFontFields[] = {
    ZEZE_FIELD(Font, udwFont, "Font", UInt32),
    ZEZE_FIELD(Font, udwSize, "Size", UInt32),
    ZEZE_FIELD(Font, udwReferFontSize, "ReferFontSize", UInt32),
    ZEZE_FIELD(Font, udwColor, "Color", UInt32),
    ZEZE_FIELD(Font, udwGap, "Gap", UInt32),
    ZEZE_FIELD(Font, udwLeftRightAlignment, "LeftRightAlignment", UInt32),
    ZEZE_FIELD(Font, udwUpDownAlignment, "UpDownAlignment", UInt32),
    ZEZE_FIELD(Font, udwScrollingMode, "ScrollingMode", UInt32),
    ZEZE_FIELD(Font, udwScrollingRate, "ScrollingRate", UInt32),
};
constexpr ZezeTable kFontTable{kFontFields, sizeof(Font)};

using Serial = tagstTALVEXXWSerialInfo;
constexpr ZezeField kSerialFields[] = {
    ZEZE_FIELD(Serial, udwID, "ID", UInt32),
    ZEZE_FIELD(Serial, udwType, "Type", UInt32),
    ZEZE_FIELD(Serial, udwIndex, "Index", UInt32),
    ZEZE_FIELD(Serial, udwSerialMode, "SerialMode", UInt32),
    ZEZE_FIELD(Serial, udwWorkMode, "WorkMode", UInt32),
    ZEZE_FIELD(Serial, udwBaudRate, "BaudRate", UInt32),
    ZEZE_FIELD(Serial, udwDataBits, "DataBits", UInt32),
    ZEZE_FIELD(Serial, udwStopBits, "StopBits", UInt32),
    ZEZE_FIELD(Serial, udwParity, "Parity", UInt32),
    ZEZE_FIELD(Serial, udwFlowCtrl, "FlowCtrl", UInt32),
};
constexpr ZezeTable kSerialTable{kSerialFields, sizeof(Serial)};

cJSON *pointObject(uint32_t x, uint32_t y) {
  cJSON *p = cJSON_CreateObject();
  cJSON_AddNumberToObject(p, "X", x);
  cJSON_AddNumberToObject(p, "Y", y);
  return p;
}

void addCorners(cJSON *obj, const tagstTALVEXXWArea &a) {
  cJSON_AddItemToObject(obj, "TopLeft", pointObject(a.udwTopLeftX, a.udwTopLeftY));
  cJSON_AddItemToObject(obj, "BottomRight", pointObject(a.udwBottomRightX, a.udwBottomRightY));
}

std::string numberBody(const char *member, double value) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, member, value);
  return zezePrint(body);
}

std::string windowPath(const tagstTALVEXXWWindowLocator &l, const char *tail) {
  return formatText("%s/%u/Scenes/Windows/%u/%s", kManage, l.udwTVWallID, l.udwID, tail);
}

std::string ledPath(const char *base, const tagstTALVEXXWWindowLocator &l, const char *tail) {
  return formatText("%s/%u/Scenes/VirtualLEDs/%u%s", base, l.udwTVWallID, l.udwID, tail);
}

std::string panePath(const tagstTALVEXXWPaneLocator &p, const char *tail) {
  return formatText("%s/%u/Scenes/Windows/%u/Panes/%u/%s", kManage, p.udwTVWallID, p.udwWindowID,
                    p.udwPaneID, tail);
}

// One window setting of a single number.
int putWindowNumber(CZezeBase &family, const char *name, const tagstTALVEXXWWindowLocator *l,
                    const char *tail, const char *member, uint32_t value) {
  if (l == nullptr) return kZezeInvalidParam;
  return zezeRun(family, {name, ZezeVerb::Put, windowPath(*l, tail), numberBody(member, value),
                          kZezePathShort});
}

}  // namespace

// ---- windows of a scene ----

int32_t CUnfiledZEZE::setXWScreenMode(tagstTALVEXXWWindowLocator *pstLocator, uint32_t udwMode) {
  return putWindowNumber(*this, __func__, pstLocator, "SplitScreen", "SplitScreenMod", udwMode);
}

int32_t CUnfiledZEZE::setXWScreenStatus(tagstTALVEXXWWindowLocator *pstLocator,
                                        uint32_t udwStatus) {
  return putWindowNumber(*this, __func__, pstLocator, "Lock", "Status", udwStatus);
}

int32_t CUnfiledZEZE::setXWScreenLayer(tagstTALVEXXWWindowLocator *pstLocator, uint32_t udwLayer) {
  return putWindowNumber(*this, __func__, pstLocator, "Layer", "Layer", udwLayer);
}

int32_t CUnfiledZEZE::setXWScreenTransparency(tagstTALVEXXWWindowLocator *pstLocator,
                                              uint32_t udwTransparency) {
  return putWindowNumber(*this, __func__, pstLocator, "Transparency", "Transparency",
                         udwTransparency);
}

int32_t CUnfiledZEZE::setXWScreenLayout(tagstTALVEXXWWindowLocator *pstLocator,
                                        tagstTALVEXXWArea *pstArea) {
  if (pstLocator == nullptr || pstArea == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  addCorners(body, *pstArea);
  return zezeRun(*this, {__func__, ZezeVerb::Put, windowPath(*pstLocator, "Layout"),
                         zezePrint(body), kZezePathShort});
}

// ---- virtual LEDs ----

// The whole LED goes out, every part of it, whatever a change mask says.
int32_t CUnfiledZEZE::modifyXWVirtualLED(uint32_t udwTVWallID,
                                         tagTALVEXXWVirtualLEDInfo *pstLEDInfo) {
  if (pstLEDInfo == nullptr) return kZezeInvalidParam;
  const tagTALVEXXWVirtualLEDInfo &led = *pstLEDInfo;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "ID", led.udwID);
  cJSON_AddNumberToObject(body, "Enable", led.udwEnable);
  cJSON_AddNumberToObject(body, "Type", led.udwType);
  cJSON *area = cJSON_AddObjectToObject(body, "Area");
  cJSON_AddItemToObject(area, "TopLeft",
                        pointObject(led.stArea.stTopLeft.udwX, led.stArea.stTopLeft.udwY));
  cJSON_AddItemToObject(area, "BottomRight",
                        pointObject(led.stArea.stBottomRight.udwX, led.stArea.stBottomRight.udwY));
  cJSON *background = cJSON_AddObjectToObject(body, "Background");
  cJSON_AddNumberToObject(background, "Transparency", led.stBackground.udwTransparency);
  cJSON_AddNumberToObject(background, "Color", led.stBackground.udwColor);
  const tagTALVEXXWLEDFontInfo &f = led.stFontInfo;
  cJSON *font = cJSON_AddObjectToObject(body, "FontInfo");
  cJSON_AddNumberToObject(font, "Font", f.udwFont);
  cJSON_AddNumberToObject(font, "Size", f.udwSize);
  cJSON_AddNumberToObject(font, "ReferFontSize", f.udwReferFontSize);
  cJSON_AddNumberToObject(font, "Color", f.udwColor);
  cJSON_AddNumberToObject(font, "Gap", f.udwGap);
  cJSON_AddNumberToObject(font, "LeftRightAlignment", f.udwLeftRightAlignment);
  cJSON_AddNumberToObject(font, "UpDownAlignment", f.udwUpDownAlignment);
  cJSON_AddNumberToObject(font, "ScrollType", f.udwScrollType);
  cJSON_AddNumberToObject(font, "ScrollSpeed", f.udwScrollSpeed);
  cJSON_AddNumberToObject(font, "ReferFontGap", f.udwReferFontGap);
  cJSON_AddStringToObject(
      body, "Content",
      std::string(led.szContent, strnlen(led.szContent, sizeof led.szContent)).c_str());
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put,
                  formatText("%s/%u/Scenes/VirtualLEDs/%u", kDisplayer, udwTVWallID, led.udwID),
                  zezePrint(body), kZezePathShort});
}

int32_t CUnfiledZEZE::deleteXWVirtualLEDList(uint32_t udwTVWallID,
                                             tagstTALVEXBatchDeleteList *pstDeleteList) {
  const std::string path = formatText("%s/%u/Scenes/VirtualLEDs", kManage, udwTVWallID);
  return zezeRunBatch(*this,
                      {__func__, ZezeVerb::Delete, path.c_str(), "IDs", "Nums", nullptr,
                       "DeleteByUrl, Result Data is NULL"},
                      pstDeleteList);
}

int32_t CUnfiledZEZE::setXWVirtualLEDLayout(tagstTALVEXXWWindowLocator *pstLocator,
                                            tagstTALVEXXWArea *pstArea) {
  if (pstLocator == nullptr || pstArea == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  addCorners(cJSON_AddObjectToObject(body, "Area"), *pstArea);
  return zezeRun(*this, {__func__, ZezeVerb::Put, ledPath(kManage, *pstLocator, "/Area"),
                         zezePrint(body), kZezePathShort});
}

int32_t CUnfiledZEZE::setXWVirtualLEDStatus(tagstTALVEXXWWindowLocator *pstLocator,
                                            uint32_t udwEnable) {
  if (pstLocator == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, ledPath(kDisplayer, *pstLocator, "/Enable"),
                         numberBody("Enable", udwEnable), kZezePathShort});
}

int32_t CUnfiledZEZE::setXWVirtualLEDBackground(tagstTALVEXXWWindowLocator *pstLocator,
                                                uint32_t *pudwBackground) {
  if (pstLocator == nullptr || pudwBackground == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON *background = cJSON_AddObjectToObject(body, "Background");
  cJSON_AddNumberToObject(background, "Transparency", pudwBackground[0]);
  cJSON_AddNumberToObject(background, "BaseColor", pudwBackground[1]);
  return zezeRun(*this, {__func__, ZezeVerb::Put, ledPath(kManage, *pstLocator, "/Background"),
                         zezePrint(body), kZezePathShort});
}

int32_t CUnfiledZEZE::setXWVirtualLEDFontInfo(tagstTALVEXXWWindowLocator *pstLocator,
                                              tagstTALVEXXWVirtualLEDFontInfo *pstFontInfo) {
  if (pstLocator == nullptr || pstFontInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddItemToObject(body, "FontInfo", zezeWrite(kFontTable, *pstFontInfo));
  return zezeRun(*this, {__func__, ZezeVerb::Put, ledPath(kManage, *pstLocator, "/FontInfos"),
                         zezePrint(body), kZezePathShort});
}

int32_t CUnfiledZEZE::setXWVirtualLEDText(tagstTALVEXXWWindowLocator *pstLocator,
                                          const char *szText) {
  if (pstLocator == nullptr || szText == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddStringToObject(body, "Text", szText);
  return zezeRun(*this, {__func__, ZezeVerb::Put, ledPath(kManage, *pstLocator, "/Text"),
                         zezePrint(body), kZezePathShort});
}

// ---- pane play ----

int32_t CUnfiledZEZE::startXWRealPlay_V30(tagstTALVEXXWLiveInfo *pstLiveInfo) {
  if (pstLiveInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "ChlID", pstLiveInfo->dwChlID);
  cJSON_AddNumberToObject(body, "StreamIndex", pstLiveInfo->udwStreamIndex);
  cJSON_AddNumberToObject(body, "TransportProtocal", pstLiveInfo->udwTransportProtocal);
  cJSON_AddNumberToObject(body, "TransType", pstLiveInfo->udwTransType);
  return zezeRun(*this, {__func__, ZezeVerb::Post, panePath(pstLiveInfo->stPane, "Live"),
                         zezePrint(body), kZezePathShort});
}

int32_t CUnfiledZEZE::playBackXWByTime(tagstTALVEXXWReplayInfo *pstReplayInfo) {
  if (pstReplayInfo == nullptr) return kZezeInvalidParam;
  const tagstTALVEXXWReplayInfo &r = *pstReplayInfo;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "ChlID", r.dwChlID);
  cJSON_AddNumberToObject(body, "BeginTime", r.udwBeginTime);
  cJSON_AddNumberToObject(body, "EndTime", r.udwEndTime);
  cJSON_AddNumberToObject(body, "RecordType", r.udwRecordType);
  cJSON_AddNumberToObject(body, "RecordLocation", r.udwRecordLocation);
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Post, panePath(r.stPane, "Replay"), zezePrint(body), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  if (reply.created != nullptr) pstReplayInfo->udwSessionID = GetUINT32Value(reply.created);
  return kZezeOk;
}

int32_t CUnfiledZEZE::playBackXWBySession(tagstTALVEXXWReplayInfo *pstReplayInfo) {
  if (pstReplayInfo == nullptr) return kZezeInvalidParam;
  const tagstTALVEXXWReplayInfo &r = *pstReplayInfo;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "ChnID", r.dwChlID);
  cJSON_AddNumberToObject(body, "SessionID", r.udwSessionID);
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Post, panePath(r.stPane, "Replay"), zezePrint(body), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "SessionID", pstReplayInfo->udwSessionID);
  return kZezeOk;
}

int32_t CUnfiledZEZE::stopXWPlay(tagstTALVEXXWPaneLocator *pstPaneLocator) {
  if (pstPaneLocator == nullptr) return kZezeInvalidParam;
  return zezeRun(
      *this, {__func__, ZezeVerb::Delete, panePath(*pstPaneLocator, "Play"), "", kZezePathShort});
}

int32_t CUnfiledZEZE::transDCPlaybackToWall(tagstTALVEXDCPlaybackToWallInfo *pstPlaybackInfo,
                                            std::string strSessionID, int32_t *pdwCreatedID) {
  if (pstPlaybackInfo == nullptr || pdwCreatedID == nullptr) return kZezeInvalidParam;
  const tagstTALVEXDCPlaybackToWallInfo &p = *pstPlaybackInfo;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "ChlID", p.dwChlID);
  cJSON_AddStringToObject(body, "SessionID", strSessionID.c_str());
  cJSON_AddNumberToObject(body, "BeginTime", static_cast<double>(p.llBeginTime));
  cJSON_AddNumberToObject(body, "EndTime", static_cast<double>(p.llEndTime));
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Post,
                          formatText("%s/%d/Scenes/Windows/%d/Panes/%d/Replay", kManage,
                                     p.dwTVWallID, p.dwWindowID, p.dwPaneID),
                          zezePrint(body), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  if (reply.created != nullptr) *pdwCreatedID = static_cast<int32_t>(GetUINT32Value(reply.created));
  return kZezeOk;
}

// ---- scene sequence and displayer serial ports ----

int32_t CUnfiledZEZE::setXWSequenceCfg(tagstTALVEXXWSequenceCfg *pstSequenceCfg) {
  if (pstSequenceCfg == nullptr) return kZezeInvalidParam;
  const tagstTALVEXXWSequenceCfg &s = *pstSequenceCfg;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "SequenceID", s.udwSequenceID);
  cJSON_AddNumberToObject(body, "ResourceID", s.udwResourceID);
  cJSON_AddNumberToObject(body, "ResourceType", s.udwResourceType);
  cJSON_AddNumberToObject(body, "OptionType", s.udwOptionType);
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("%s/%u/Scenes/Sequence", kDisplayer, s.udwTVWallID),
                         zezePrint(body), kZezePathShort});
}

int32_t CUnfiledZEZE::getXWSerialInfoList(int32_t dwDisplayerID,
                                          tagstTALVEXXWSerialInfoList *pstSerialList) {
  if (pstSerialList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__,
                          ZezeVerb::Get,
                          formatText("/ZEZE/V1.0/System/Displayer/%d/Serial", dwDisplayerID),
                          {},
                          kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  tagstTALVEXXWSerialInfoList &list = *pstSerialList;
  GetUINT32(reply.data, "Num", list.udwNum);
  if (list.udwNum == 0) {
    SDK_LOG(4, "getXWSerialInfoList, XW Serial Info Num is zero");
    return kZezeNoResult;
  }
  const cJSON *array = cJSON_GetObjectItem(reply.data, "SerialInfoList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "getXWSerialInfoList, XW Com Info List is NULL");
    return kZezeJsonError;
  }
  list.udwNum = boundedCount(list.udwNum, arrayLength(array), TALVEX_XW_SERIAL_INFO_MAX);
  uint32_t i = 0;
  for (const cJSON *e = array->child; e != nullptr && i < list.udwNum; e = e->next, ++i) {
    zezeRead(e, kSerialTable, list.astSerialInfo[i]);
  }
  return kZezeOk;
}

// ---- batch deletion of walls and scenes ----

int32_t CUnfiledZEZE::deleteXWTVWalList(tagstTALVEXBatchDeleteList *pstDeleteList) {
  return zezeRunBatch(*this,
                      {__func__, ZezeVerb::Delete, kManage, "IDs", "Nums", nullptr,
                       "DeleteByUrl, Result Data is NULL"},
                      pstDeleteList);
}

int32_t CUnfiledZEZE::deleteXWSceneList(uint32_t udwTVWallID,
                                        tagstTALVEXBatchDeleteList *pstDeleteList) {
  const std::string path = formatText("%s/%u/Scenes", kManage, udwTVWallID);
  return zezeRunBatch(*this,
                      {__func__, ZezeVerb::Delete, path.c_str(), "IDs", "Nums", nullptr,
                       "DeleteByUrl, Result Data is NULL"},
                      pstDeleteList);
}

int32_t CUnfiledZEZE::getXWSceneCfgList(uint32_t udwTVWallID,
                                        std::vector<tagTALVEXXWSceneInfoShort> &vecScenes) {
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Get, formatText("%s/%u/Scenes", kManage, udwTVWallID),
                          "", kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  uint32_t nums = 0;
  GetUINT32(reply.data, "Nums", nums);
  const cJSON *array = cJSON_GetObjectItem(reply.data, "SceneInfos");
  if (nums == 0) return kZezeOk;
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "FindXWSceneCfgInfo failed, TVWalls is NULL");
    return kZezeJsonError;
  }
  // "Nums" bounds the walk; an array shorter than it ends it early.
  uint32_t i = 0;
  for (const cJSON *e = array->child; e != nullptr && i < nums; e = e->next, ++i) {
    tagTALVEXXWSceneInfoShort scene{};
    GetUINT32(e, "SceneID", scene.udwID);
    GetString(e, "Name", scene.szName, sizeof scene.szName);
    GetUINT32(e, "Status", scene.udwStatus);
    vecScenes.push_back(scene);
  }
  return kZezeOk;
}

int32_t CUnfiledZEZE::createXWSceneInfo(uint32_t udwTVWallID, tagTALVEXXWSceneInfo *pstScene,
                                        uint32_t * /*pudwLastChange: the platform keeps none*/) {
  if (pstScene == nullptr) return kZezeInvalidParam;
  cJSON *root = cJSON_CreateObject();
  cJSON_AddStringToObject(root, "Name", pstScene->szName);
  cJSON_AddNumberToObject(root, "Status", pstScene->udwStatus);
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Post, formatText("%s/%u/Scenes", kManage, udwTVWallID),
               zezePrint(root), kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  if (reply.created != nullptr) pstScene->udwID = GetUINT32Value(reply.created);
  return kZezeOk;
}

int32_t CUnfiledZEZE::modifyXWSceneName(tagTALVEXXWSceneInfoShort *pstSceneInfo) {
  if (pstSceneInfo == nullptr) return kZezeInvalidParam;
  cJSON *root = cJSON_CreateObject();
  cJSON_AddStringToObject(root, "Name", pstSceneInfo->szName);
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("%s/%u/Scenes/%u/Name", kManage, pstSceneInfo->udwTVWallID,
                                    pstSceneInfo->udwID),
                         zezePrint(root), kZezePathShort});
}

int32_t CUnfiledZEZE::modifyXWSceneStatus(uint32_t udwTimeout,
                                          tagTALVEXXWSceneInfoShort *pstSceneInfo) {
  if (pstSceneInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  return zezePutWithTime(
      formatText("%s/%u/Scenes/%u/Status", kManage, pstSceneInfo->udwTVWallID, pstSceneInfo->udwID),
      "", static_cast<int32_t>(std::min<uint32_t>(udwTimeout, INT32_MAX)), reply, __func__);
}

int32_t CUnfiledZEZE::saveXWSceneInfo(uint32_t udwSceneID, uint32_t udwTVWallID) {
  // The device takes a body of one blank.
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("%s/%u/Scenes/%u", kManage, udwTVWallID, udwSceneID), " ",
                         kZezePathShort});
}

int32_t CUnfiledZEZE::deleteAudioOutputList(uint32_t udwTVWallID,
                                            tagstTALVEXXWAudioOutputList *pstAudioOutputList,
                                            uint32_t *pudwLastChange) {
  if (pstAudioOutputList == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  const tagstTALVEXXWAudioOutputList &list = *pstAudioOutputList;
  // A count above the array is sent as the entries the array holds.
  const uint32_t n = std::min<uint32_t>(list.udwNum, TALVEX_XW_AUDIO_OUTPUT_MAX);
  cJSON *root = cJSON_CreateObject();
  cJSON_AddNumberToObject(root, "Num", n);
  cJSON *array = cJSON_AddArrayToObject(root, "WindowAudioOutputList");
  for (uint32_t i = 0; i < n; ++i) {
    const tagTALVEXXWWindowAudioOutput &e = list.astWindowAudioOutputList[i];
    cJSON *obj = cJSON_CreateObject();
    cJSON_AddNumberToObject(obj, "WindowID", e.udwWindowID);
    cJSON_AddNumberToObject(obj, "PaneID", e.udwPaneID);
    cJSON *out = cJSON_AddObjectToObject(obj, "AudioOutputInfo");
    cJSON_AddNumberToObject(out, "ID", e.stAudioOutputInfo.udwID);
    cJSON_AddNumberToObject(out, "Volum", e.stAudioOutputInfo.udwVolum);
    cJSON_AddNumberToObject(out, "IsMute", e.stAudioOutputInfo.udwIsMute);
    cJSON_AddItemToArray(array, obj);
  }
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Delete,
               formatText("%s/%u/Scenes/AudioOutputs", kDisplayer, udwTVWallID), zezePrint(root)},
              reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezeWalls() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kFontTable", &kFontTable},
      {"kSerialTable", &kSerialTable},
  };
  return kAll;
}

}  // namespace ns_RirIRE
