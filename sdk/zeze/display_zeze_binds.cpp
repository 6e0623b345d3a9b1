// CDisplayZEZE: the live and sequence bindings read back and deleted, and
// the sequences of a wall run, timed and zoomed.
#include <algorithm>
#include <cstring>
#include <memory>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/address.h"
#include "sdk/base/encoding.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kDisplayer = "/ZEZE/V1.0/System/Displayer";

std::string wallPath(uint32_t wall, const char *rest) {
  return formatText("%s/TVWalls/%u%s", kDisplayer, wall, rest);
}

// A bound source as the decoder hands it back: the login always in the
// scrambled form, whatever form it went out in.
void readBoundSource(const cJSON *obj, tagTALVEXXWVideoInSource &src) {
  GetUINT32(obj, "VideoInChannelID", src.udwVideoInChannelID);
  GetUINT32(obj, "StreamID", src.udwStreamID);
  GetString(obj, "URL", src.szURL, sizeof src.szURL);
  GetUINT32(obj, "TransMode", src.udwTransMode);
  GetUINT32(obj, "IsMulticast", src.udwIsMulticast);
  GetUINT32(obj, "Type", src.udwType);
  std::string coded, plain;
  GetStdString(obj, "LoginName", coded);
  Base64DecodeToString(coded, plain);
  CopyText(plain.c_str(), sizeof src.szLoginName, src.szLoginName);
  coded.clear();
  plain.clear();
  GetStdString(obj, "PIN", coded);
  Base64DecodeToString(coded, plain);
  CopyText(plain.c_str(), sizeof src.szPIN, src.szPIN);
}

// Entries of a window's sequence, at most the record's 128.
void readSequenceEntries(const cJSON *array, tagTALVEXXWSequenceSourceList &list) {
  const uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(cJSON_GetArraySize(array)),
                                        TALVEX_XW_SEQUENCE_SOURCE_MAX);
  list.udwVideoInSourceNum = n;
  uint32_t j = 0;
  for (const cJSON *e = array->child; e != nullptr && j < n; e = e->next, ++j) {
    tagTALVEXXWSeqVideoInSource &entry = list.astVideoInSourceList[j];
    readBoundSource(e, entry.stVideoInSource);
    GetUINT32(e, "SequenceInterval", entry.udwSequenceInterval);
    GetUINT32(e, "Preset", entry.udwPreset);
  }
}

std::string bodyOf(std::initializer_list<std::pair<const char *, double>> members,
                   bool formatted = true) {
  cJSON *root = cJSON_CreateObject();
  for (const auto &[name, value] : members) cJSON_AddNumberToObject(root, name, value);
  return zezePrint(root, formatted);
}

}  // namespace

int32_t CDisplayZEZE::getXWLiveBindVideoSource(tagTALVEXXWDisplayerID *pstDisplayerID,
                                               tagTALVEXXWVideoSource *pstVideoSource) {
  if (pstDisplayerID == nullptr || pstVideoSource == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Get,
                          std::string(kDisplayer) + xwPanePath(*pstDisplayerID) + "/LiveBind"},
                         reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "WindowID", pstVideoSource->stDisplayerID.udwWndID);
  GetUINT32(reply.data, "PaneID", pstVideoSource->stDisplayerID.udwPaneID);
  const cJSON *src = cJSON_GetObjectItem(reply.data, "VideoInSource");
  if (src == nullptr) {
    SDK_LOG(4, "VideoInSource is NULL");
    return kZezeFailed;
  }
  readBoundSource(src, pstVideoSource->stVideoInSource);
  return kZezeOk;
}

int32_t CDisplayZEZE::deleteXWLiveBind(tagTALVEXXWDisplayerID *pstDisplayerID,
                                       uint32_t *pudwLastChange) {
  if (pstDisplayerID == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Delete,
                          std::string(kDisplayer) + xwPanePath(*pstDisplayerID) + "/LiveBind", ""},
                         reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::getXWLiveBindList(uint32_t udwTVWallID,
                                        tagTALVEXXWVideoSourceList *pstVideoSourceList) {
  if (pstVideoSourceList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, wallPath(udwTVWallID, "/Scenes/Windows/LiveBind")}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *array = cJSON_GetObjectItem(reply.data, "LiveBindInfos");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "LiveBindInfos is NULL");
    return kZezeFailed;
  }
  for (const cJSON *e = array->child; e != nullptr; e = e->next) {
    tagTALVEXXWVideoSource vs{};
    GetUINT32(e, "WindowID", vs.stDisplayerID.udwWndID);
    GetUINT32(e, "PaneID", vs.stDisplayerID.udwPaneID);
    const cJSON *src = cJSON_GetObjectItem(e, "VideoInSource");
    if (src == nullptr) {
      SDK_LOG(4, "VideoInSource is NULL");
      return kZezeFailed;
    }
    readBoundSource(src, vs.stVideoInSource);
    pstVideoSourceList->lstVideoSource.push_back(vs);
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::getXWSeqBindVideoSource(
    uint32_t udwTVWallID, tagTALVEXXWSequenceSourceList *pstSequenceSourceList) {
  if (pstSequenceSourceList == nullptr) return kZezeInvalidParam;
  tagTALVEXXWSequenceSourceList &list = *pstSequenceSourceList;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Get,
                          formatText("%s/TVWalls/%u/Scenes/Windows/%u/SequenceBind", kDisplayer,
                                     udwTVWallID, list.udwWindowID)},
                         reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "WindowID", list.udwWindowID);
  const cJSON *array = cJSON_GetObjectItem(reply.data, "VideoInSourceList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "VideoInSourceList is NULL");
    return kZezeFailed;
  }
  readSequenceEntries(array, list);
  return kZezeOk;
}

int32_t CDisplayZEZE::deleteXWSeqBind(uint32_t udwTVWallID, uint32_t udwWndID,
                                      uint32_t *pudwLastChange) {
  if (pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Delete,
                          formatText("%s/TVWalls/%u/Scenes/Windows/%u/SequenceBind", kDisplayer,
                                     udwTVWallID, udwWndID),
                          ""},
                         reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::getXWSeqBindList(uint32_t udwTVWallID,
                                       tagTALVEXXWSequenceBindList *pstSequenceBindList) {
  if (pstSequenceBindList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, wallPath(udwTVWallID, "/Scenes/Windows/SequenceBind")},
      reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  if (num == 0) {
    SDK_LOG(4, "findXWSequenceBind fail, SequenceList Num is NULL");
    return kZezeNothingFound;
  }
  const cJSON *array = cJSON_GetObjectItem(reply.data, "SequenceBindInfos");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "findXWSequenceBind fail, SequenceBindInfos is NULL");
    return kZezeFailed;
  }
  for (const cJSON *e = array->child; e != nullptr; e = e->next) {
    // The record is large: one per binding on the heap, copied into the list.
    auto list = std::make_unique<tagTALVEXXWSequenceSourceList>();
    *list = {};
    GetUINT32(e, "WindowID", list->udwWindowID);
    const cJSON *sources = cJSON_GetObjectItem(e, "VideoInSourceList");
    if (!cJSON_IsArray(sources)) {
      SDK_LOG(4, "findXWSequenceBind fail, VideoInSourceList is NULL");
      return kZezeFailed;
    }
    readSequenceEntries(sources, *list);
    pstSequenceBindList->lstSequenceSourceList.push_back(*list);
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::ctrlXWSequence(uint32_t udwTVWallID, uint32_t udwWndID,
                                     uint32_t udwOperation) {
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, wallPath(udwTVWallID, "/Scenes/Windows/SequenceCtrl"),
                  bodyOf({{"WindowID", udwWndID}, {"Operation", udwOperation}})});
}

int32_t CDisplayZEZE::modifyXWSeqInterval(uint32_t udwTVWallID, uint32_t udwWndID,
                                          uint32_t udwSequenceInterval) {
  return zezeRun(
      *this,
      {__func__, ZezeVerb::Put, wallPath(udwTVWallID, "/Scenes/Windows/ModifySequenceInterval"),
       bodyOf({{"WindowID", udwWndID}, {"SequenceInterval", udwSequenceInterval}})});
}

int32_t CDisplayZEZE::getXWSeqStatusList(uint32_t udwTVWallID,
                                         tagTALVEXXWSequenceStatusList *pstSequenceStatusList) {
  if (pstSequenceStatusList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, wallPath(udwTVWallID, "/Scenes/Windows/Sequence")}, reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  if (num == 0) {
    SDK_LOG(4, "SequenceList Num is NULL");
    return kZezeNothingFound;
  }
  const cJSON *array = cJSON_GetObjectItem(reply.data, "SequenceList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "SequenceList is NULL");
    return kZezeFailed;
  }
  for (const cJSON *e = array->child; e != nullptr; e = e->next) {
    tagTALVEXXWSequenceStatus st{};
    GetUINT32(e, "WindowID", st.udwWindowID);
    GetUINT32(e, "Status", st.udwStatus);
    pstSequenceStatusList->lstSequenceStatus.push_back(st);
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::setXWSplitScreen(uint32_t udwTVWallID, uint32_t udwWndID,
                                       tagTALVEXXWSplitScreenZoom *pstSplitScreenZoom) {
  if (pstSplitScreenZoom == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("%s/TVWalls/%u/Scenes/Windows/%u/SplitScreenZoom", kDisplayer,
                                    udwTVWallID, udwWndID),
                         bodyOf({{"OperatedMode", pstSplitScreenZoom->dwOperatedMode},
                                 {"SplitScreenIndex", pstSplitScreenZoom->dwSplitScreenIndex}},
                                false)});
}

int32_t CDisplayZEZE::modifyXWWndNameDisplay(uint32_t udwTVWallID, uint32_t udwDisplayType) {
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, wallPath(udwTVWallID, "/CurrentScene/WindowsNameDisplay"),
              bodyOf({{"DisplayType", udwDisplayType}}, false)});
}

}  // namespace ns_RirIRE
