// CDisplayZEZE: the live and sequence bindings read back and deleted, and
// the sequences of a wall run, timed and zoomed.
#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/address.h"
#include "sdk/base/encoding.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kDisplayer = "/ZEZE/V1.0/System/Displayer";

std::string wallPath(uint32_t wall, const char *rest) {
  return formatText("%s/TVWalls/%u%s", kDisplayer, wall, rest);
}

using Source = tagTALVEXXWVideoInSource;
constexpr ZezeField kSourceFields[] = {
    ZEZE_FIELD(Source, udwVideoInChannelID, "VideoInChannelID", UInt32),
    ZEZE_FIELD(Source, udwStreamID, "StreamID", UInt32),
    ZEZE_FIELD(Source, szURL, "URL", Text),
    ZEZE_FIELD(Source, udwTransMode, "TransMode", UInt32),
    ZEZE_FIELD(Source, udwIsMulticast, "IsMulticast", UInt32),
    ZEZE_FIELD(Source, udwType, "Type", UInt32),
};
constexpr ZezeTable kSourceTable{kSourceFields, sizeof(Source)};

using SeqEntry = tagTALVEXXWSeqVideoInSource;
constexpr ZezeField kSeqEntryFields[] = {
    ZEZE_FIELD(SeqEntry, udwSequenceInterval, "SequenceInterval", UInt32),
    ZEZE_FIELD(SeqEntry, udwPreset, "Preset", UInt32),
};
constexpr ZezeTable kSeqEntryTable{kSeqEntryFields, sizeof(SeqEntry)};

constexpr ZezeField kPaneFields[] = {
    ZEZE_FIELD(tagTALVEXXWDisplayerID, udwWndID, "WindowID", UInt32),
    ZEZE_FIELD(tagTALVEXXWDisplayerID, udwPaneID, "PaneID", UInt32),
};
constexpr ZezeTable kPaneTable{kPaneFields, sizeof(tagTALVEXXWDisplayerID)};

constexpr ZezeField kSeqWindowFields[] = {
    ZEZE_FIELD(tagTALVEXXWSequenceSourceList, udwWindowID, "WindowID", UInt32),
};
constexpr ZezeTable kSeqWindowTable{kSeqWindowFields, sizeof(tagTALVEXXWSequenceSourceList)};

constexpr ZezeField kSeqStatusFields[] = {
    ZEZE_FIELD(tagTALVEXXWSequenceStatus, udwWindowID, "WindowID", UInt32),
    ZEZE_FIELD(tagTALVEXXWSequenceStatus, udwStatus, "Status", UInt32),
};
constexpr ZezeTable kSeqStatusTable{kSeqStatusFields, sizeof(tagTALVEXXWSequenceStatus)};

struct Count {
  uint32_t num;
};
constexpr ZezeField kNumFields[] = {ZEZE_FIELD(Count, num, "Num", UInt32)};
constexpr ZezeTable kNumTable{kNumFields, sizeof(Count)};

// The small bodies.
struct WindowValue {
  uint32_t window;
  uint32_t value;
};
constexpr ZezeField kCtrlFields[] = {
    ZEZE_FIELD(WindowValue, window, "WindowID", UInt32),
    ZEZE_FIELD(WindowValue, value, "Operation", UInt32),
};
constexpr ZezeTable kCtrlTable{kCtrlFields, sizeof(WindowValue)};
constexpr ZezeField kIntervalFields[] = {
    ZEZE_FIELD(WindowValue, window, "WindowID", UInt32),
    ZEZE_FIELD(WindowValue, value, "SequenceInterval", UInt32),
};
constexpr ZezeTable kIntervalTable{kIntervalFields, sizeof(WindowValue)};
constexpr ZezeField kSplitFields[] = {
    ZEZE_FIELD(tagTALVEXXWSplitScreenZoom, dwOperatedMode, "OperatedMode", Int32),
    ZEZE_FIELD(tagTALVEXXWSplitScreenZoom, dwSplitScreenIndex, "SplitScreenIndex", Int32),
};
constexpr ZezeTable kSplitTable{kSplitFields, sizeof(tagTALVEXXWSplitScreenZoom)};
constexpr ZezeField kNameDisplayFields[] = {ZEZE_FIELD(Count, num, "DisplayType", UInt32)};
constexpr ZezeTable kNameDisplayTable{kNameDisplayFields, sizeof(Count)};

constexpr ZezeNamedTable kTables[] = {
    {"kSourceTable", &kSourceTable},       {"kSeqEntryTable", &kSeqEntryTable},
    {"kPaneTable", &kPaneTable},           {"kSeqWindowTable", &kSeqWindowTable},
    {"kSeqStatusTable", &kSeqStatusTable}, {"kNumTable", &kNumTable},
    {"kCtrlTable", &kCtrlTable},           {"kIntervalTable", &kIntervalTable},
    {"kSplitTable", &kSplitTable},         {"kNameDisplayTable", &kNameDisplayTable},
};

// A bound source as the decoder hands it back: the login always in the
// scrambled form, whatever form it went out in; a login the reply lacks
// reads as empty.
void readBoundSource(const cJSON *obj, tagTALVEXXWVideoInSource &src) {
  zezeRead(obj, kSourceTable, src);
  xwReadCodedLogin(obj, src);
}

// Entries of a window's sequence, at most the record's 128.
void readSequenceEntries(const cJSON *array, tagTALVEXXWSequenceSourceList &list) {
  const uint32_t n = std::min<uint32_t>(arrayLength(array), TALVEX_XW_SEQUENCE_SOURCE_MAX);
  list.udwVideoInSourceNum = n;
  uint32_t j = 0;
  for (const cJSON *e = array->child; e != nullptr && j < n; e = e->next, ++j) {
    tagTALVEXXWSeqVideoInSource &entry = list.astVideoInSourceList[j];
    readBoundSource(e, entry.stVideoInSource);
    zezeRead(e, kSeqEntryTable, entry);
  }
}

template <class R>
std::string bodyOf(const ZezeTable &table, const R &record, bool formatted = true) {
  return zezePrint(zezeWrite(table, record), formatted);
}

}  // namespace

std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeBinds() { return kTables; }

int32_t CDisplayZEZE::getXWLiveBindVideoSource(tagTALVEXXWDisplayerID *pstDisplayerID,
                                               tagTALVEXXWVideoSource *pstVideoSource) {
  if (pstDisplayerID == nullptr || pstVideoSource == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Get,
                          std::string(kDisplayer) + xwPanePath(*pstDisplayerID) + "/LiveBind"},
                         reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kPaneTable, pstVideoSource->stDisplayerID);
  const cJSON *src = zezeMember(reply.data, "VideoInSource");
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
  xwReadLastChange(reply.data, *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::getXWLiveBindList(uint32_t udwTVWallID,
                                        tagTALVEXXWVideoSourceList *pstVideoSourceList) {
  if (pstVideoSourceList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, wallPath(udwTVWallID, "/Scenes/Windows/LiveBind")}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *array = zezeMember(reply.data, "LiveBindInfos");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "LiveBindInfos is NULL");
    return kZezeFailed;
  }
  for (const cJSON *e = array->child; e != nullptr; e = e->next) {
    tagTALVEXXWVideoSource vs{};
    zezeRead(e, kPaneTable, vs.stDisplayerID);
    const cJSON *src = zezeMember(e, "VideoInSource");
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
  zezeRead(reply.data, kSeqWindowTable, list);
  const cJSON *array = zezeMember(reply.data, "VideoInSourceList");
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
  xwReadLastChange(reply.data, *pudwLastChange);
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
  Count num{0};
  zezeRead(reply.data, kNumTable, num);
  if (num.num == 0) {
    SDK_LOG(4, "findXWSequenceBind fail, SequenceList Num is NULL");
    return kZezeNothingFound;
  }
  const cJSON *array = zezeMember(reply.data, "SequenceBindInfos");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "findXWSequenceBind fail, SequenceBindInfos is NULL");
    return kZezeFailed;
  }
  for (const cJSON *e = array->child; e != nullptr; e = e->next) {
    // The record is large: one per binding on the heap, copied into the list.
    auto list = std::make_unique<tagTALVEXXWSequenceSourceList>();
    *list = {};
    zezeRead(e, kSeqWindowTable, *list);
    const cJSON *sources = zezeMember(e, "VideoInSourceList");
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
                  bodyOf(kCtrlTable, WindowValue{udwWndID, udwOperation})});
}

int32_t CDisplayZEZE::modifyXWSeqInterval(uint32_t udwTVWallID, uint32_t udwWndID,
                                          uint32_t udwSequenceInterval) {
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         wallPath(udwTVWallID, "/Scenes/Windows/ModifySequenceInterval"),
                         bodyOf(kIntervalTable, WindowValue{udwWndID, udwSequenceInterval})});
}

int32_t CDisplayZEZE::getXWSeqStatusList(uint32_t udwTVWallID,
                                         tagTALVEXXWSequenceStatusList *pstSequenceStatusList) {
  if (pstSequenceStatusList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, wallPath(udwTVWallID, "/Scenes/Windows/Sequence")}, reply);
  if (rc != kZezeOk) return rc;
  Count num{0};
  zezeRead(reply.data, kNumTable, num);
  if (num.num == 0) {
    SDK_LOG(4, "SequenceList Num is NULL");
    return kZezeNothingFound;
  }
  const cJSON *array = zezeMember(reply.data, "SequenceList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "SequenceList is NULL");
    return kZezeFailed;
  }
  for (const cJSON *e = array->child; e != nullptr; e = e->next) {
    tagTALVEXXWSequenceStatus st{};
    zezeRead(e, kSeqStatusTable, st);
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
                         bodyOf(kSplitTable, *pstSplitScreenZoom, false)});
}

int32_t CDisplayZEZE::modifyXWWndNameDisplay(uint32_t udwTVWallID, uint32_t udwDisplayType) {
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, wallPath(udwTVWallID, "/CurrentScene/WindowsNameDisplay"),
              bodyOf(kNameDisplayTable, Count{udwDisplayType}, false)});
}

}  // namespace ns_RirIRE
