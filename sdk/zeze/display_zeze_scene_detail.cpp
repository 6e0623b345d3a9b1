// CDisplayZEZE: one scene of a wall in full, by its ID or as the wall's
// current scene, and the reader both share.
#include "sdk/zeze/display_zeze_scene_detail.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/address.h"
#include "sdk/base/encoding.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kReader = "praseXWSceneInfo";
constexpr const char *kWalls = "/ZEZE/V1.0/System/Displayer/TVWalls";

// The five sections of a scene, in the order they are checked and read.
enum SceneSection { kLeds, kWindows, kLiveBinds, kSeqBinds, kGroupBinds, kSectionCount };

struct SectionSpec {
  const char *array;
  const char *countKey;
  const char *absentLine;  // one "%u": the count the scene gave
};

constexpr SectionSpec kSections[kSectionCount] = {
    {"VirtualLEDInfo", "VirtualLEDNum",
     "praseXWSceneInfo fail, VirtualLEDInfos is NULL, VirtualLEDNum : %u"},
    {"SceneWindows", "WindowNum", "praseXWSceneInfo fail, SceneWindows is NULL, WindowNum : %u"},
    {"LiveBindInfos", "LiveBindlNum",
     "praseXWSceneInfo fail, LiveBindInfos is NULL, LiveBindlNum : %u"},
    {"SequenceBindInfos", "SequenceBindlNum",
     "praseXWSceneInfo fail, SequenceBindInfos is NULL, SequenceBindlNum : %u"},
    {"WindowsSequenceBindInfoList", "WindowsSequenceBindNum",
     "praseXWSceneInfo fail, WindowsSequenceBindInfoList is NULL, WindowsSequenceBindNum : %u"},
};

// An object an entry must hold; its absence is logged with `line`.
const cJSON *required(const cJSON *parent, const char *member, const char *line) {
  const cJSON *obj = cJSON_GetObjectItem(parent, member);
  if (obj == nullptr) SDK_LOG_AS(4, kReader, "%s", line);
  return obj;
}

void readPoint(const cJSON *obj, tagTALVEXXWPoint &point) {
  GetUINT32(obj, "X", point.udwX);
  GetUINT32(obj, "Y", point.udwY);
}

// A login as the decoder hands it back: the SDK's Base64 form, decoded.
void readLogin(const cJSON *obj, tagTALVEXXWVideoInSource &src) {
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

void readSource(const cJSON *obj, tagTALVEXXWVideoInSource &src) {
  GetUINT32(obj, "VideoInChannelID", src.udwVideoInChannelID);
  GetUINT32(obj, "StreamID", src.udwStreamID);
  GetString(obj, "URL", src.szURL, sizeof src.szURL);
  GetUINT32(obj, "TransMode", src.udwTransMode);
  GetUINT32(obj, "IsMulticast", src.udwIsMulticast);
  GetUINT32(obj, "Type", src.udwType);
}

int readLed(const cJSON *e, tagTALVEXXWVirtualLEDInfo &led) {
  GetUINT32(e, "ID", led.udwID);
  GetUINT32(e, "Enable", led.udwEnable);
  GetUINT32(e, "Type", led.udwType);
  const cJSON *area = required(e, "Area", "praseXWSceneInfo fail, Area is NULL");
  if (area == nullptr) return kZezeFailed;
  const cJSON *tl = required(area, "TopLeft", "praseXWSceneInfo fail, TopLeft is NULL");
  if (tl == nullptr) return kZezeFailed;
  readPoint(tl, led.stArea.stTopLeft);
  const cJSON *br = required(area, "BottomRight", "praseXWSceneInfo fail, BottomRight is NULL");
  if (br == nullptr) return kZezeFailed;
  readPoint(br, led.stArea.stBottomRight);
  const cJSON *bg = required(e, "Background", "praseXWSceneInfo fail, Background is NULL");
  if (bg == nullptr) return kZezeFailed;
  GetUINT32(bg, "Transparency", led.stBackground.udwTransparency);
  GetUINT32(bg, "Color", led.stBackground.udwColor);
  const cJSON *font = required(e, "FontInfo", "praseXWSceneInfo fail, FontInfo is NULL");
  if (font == nullptr) return kZezeFailed;
  tagTALVEXXWLEDFontInfo &f = led.stFontInfo;
  GetUINT32(font, "Font", f.udwFont);
  GetUINT32(font, "Size", f.udwSize);
  GetUINT32(font, "ReferFontSize", f.udwReferFontSize);
  GetUINT32(font, "Gap", f.udwGap);
  GetUINT32(font, "Color", f.udwColor);
  GetUINT32(font, "LeftRightAlignment", f.udwLeftRightAlignment);
  GetUINT32(font, "UpDownAlignment", f.udwUpDownAlignment);
  GetUINT32(font, "ScrollType", f.udwScrollType);
  GetUINT32(font, "ScrollSpeed", f.udwScrollSpeed);
  GetString(e, "Content", led.szContent, sizeof led.szContent);
  return kZezeOk;
}

int readWindow(const cJSON *e, tagTALVEXXWSceneWndInfo &w) {
  GetUINT32(e, "ID", w.udwID);
  GetString(e, "Name", w.szName, sizeof w.szName);
  GetUINT32(e, "SplitScreenMod", w.udwSplitScreenMod);
  GetUINT32(e, "Layer", w.udwLayer);
  GetUINT32(e, "Transparency", w.udwTransparency);
  GetUINT32(e, "ZoomType", w.udwZoomType);
  GetUINT32(e, "SplitIndex", w.udwSplitIndex);
  GetUINT32(e, "ScaleStatus", w.udwScaleStatus);
  const cJSON *area = required(e, "Area", "praseXWSceneInfo fail, Area is NULL");
  if (area == nullptr) return kZezeFailed;
  const cJSON *tl = required(area, "TopLeft", "praseXWSceneInfo fail, TopLeft is NULL");
  if (tl == nullptr) return kZezeFailed;
  readPoint(tl, w.stArea.stTopLeft);
  const cJSON *br = required(area, "BotRight", "praseXWSceneInfo fail, BotRight is NULL");
  if (br == nullptr) return kZezeFailed;
  readPoint(br, w.stArea.stBotRight);
  return kZezeOk;
}

int readLiveBind(const cJSON *e, tagTALVEXXWVideoSource &vs) {
  GetUINT32(e, "WindowID", vs.stDisplayerID.udwWndID);
  GetUINT32(e, "PaneID", vs.stDisplayerID.udwPaneID);
  const cJSON *src = required(e, "VideoInSource", "praseXWSceneInfo fail, VideoInSource is NULL");
  if (src == nullptr) return kZezeFailed;
  readSource(src, vs.stVideoInSource);
  GetUINT32(src, "ManageType", vs.udwManageType);
  readLogin(src, vs.stVideoInSource);
  return kZezeOk;
}

int readSeqBind(const cJSON *e, tagTALVEXXWSequenceSourceList &list) {
  GetUINT32(e, "WindowID", list.udwWindowID);
  const cJSON *array =
      required(e, "VideoInSourceList", "praseXWSceneInfo fail, VideoInSourceList is NULL");
  if (array == nullptr) return kZezeFailed;
  // A longer list than the record holds is cut at the record.
  const uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(cJSON_GetArraySize(array)),
                                        TALVEX_XW_SEQUENCE_SOURCE_MAX);
  list.udwVideoInSourceNum = n;
  uint32_t j = 0;
  for (const cJSON *s = array->child; s != nullptr && j < n; s = s->next, ++j) {
    tagTALVEXXWSeqVideoInSource &entry = list.astVideoInSourceList[j];
    readSource(s, entry.stVideoInSource);
    GetUINT32(s, "SequenceInterval", entry.udwSequenceInterval);
    GetUINT32(s, "Preset", entry.udwPreset);
    readLogin(s, entry.stVideoInSource);
  }
  return kZezeOk;
}

int readGroupBind(const cJSON *e, tagTALVEXXWSceneSequenceInfo &seq) {
  GetUINT32(e, "ID", seq.udwID);
  GetUINT32(e, "SequenceResID", seq.udwSequenceResID);
  GetUINT32(e, "Interval", seq.udwInterval);
  GetUINT32(e, "Status", seq.udwStatus);
  GetUINT32(e, "WinNum", seq.udwWinNum);
  const cJSON *array = required(e, "WindowList", "praseXWSceneInfo fail, WindowList is NULL");
  if (array == nullptr) return kZezeFailed;
  // The array, cut at the record, says how many windows there are.
  const uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(cJSON_GetArraySize(array)),
                                        TALVEX_XW_SCENE_SEQ_WINDOW_MAX);
  seq.udwWinNum = n;
  uint32_t k = 0;
  for (const cJSON *id = array->child; id != nullptr && k < n; id = id->next, ++k)
    seq.audwWindowList[k] = GetUINT32Value(id);
  return kZezeOk;
}

// Reads `count` items of `array` (none when it is absent) into `out`, the
// caller's array, which holds at least that many; stops at the first item
// that lacks a required object.
template <class Rec, class Read>
int readItems(const cJSON *array, uint32_t count, Rec *out, Read read) {
  if (out == nullptr || array == nullptr) return kZezeOk;
  uint32_t i = 0;
  for (const cJSON *e = array->child; e != nullptr && i < count; e = e->next, ++i) {
    const int rc = read(e, out[i]);
    if (rc != kZezeOk) return rc;
  }
  return kZezeOk;
}

// The scene read's path: the wall by its code (percent-encoded) when the
// record names one, else by number.
int scenePath(const char *name, const tagTALVEXXWSceneDetailInfo &d, uint32_t wallID,
              const std::string &tail, std::string &path) {
  const std::string code(d.szTVWallCode, strnlen(d.szTVWallCode, sizeof d.szTVWallCode));
  std::string wall;
  if (xwWallSegment(code.c_str(), wallID, wall) != kZezeOk) {
    SDK_LOG_AS(4, name, "Invalid param, TV wall code refused");
    return kZezeInvalidParam;
  }
  path = std::string(kWalls) + "/" + wall + tail;
  return kZezeOk;
}

}  // namespace

int praseXWSceneInfo(const cJSON *pJsData, tagTALVEXXWSceneDetailInfo *pstSceneDetailInfo) {
  if (pJsData == nullptr || pstSceneDetailInfo == nullptr) {
    SDK_LOG(4, "praseXWSceneInfo, pJsData or pstSceneDetailInfo is NULL");
    return kZezeInvalidParam;
  }
  tagTALVEXXWSceneDetailInfo &d = *pstSceneDetailInfo;
  GetString(pJsData, "Name", d.szName, sizeof d.szName);
  GetUINT32(pJsData, "LinkedSceneID", d.udwLinkedSceneID);
  GetUINT32(pJsData, "LinkedSceneOrderNo", d.udwLinkedSceneOrderNo);
  GetUINT32(pJsData, "TVWallID", d.udwTVWallID);
  GetUINT32(pJsData, "SceneSessionMode", d.udwSceneSessionMode);
  GetString(pJsData, "TVWallCode", d.szTVWallCode, sizeof d.szTVWallCode);

  uint32_t *const sizes[kSectionCount] = {&d.udwVirtualLEDSize, &d.udwWndSize, &d.udwLiveBindSize,
                                          &d.udwSequenceBindSize, &d.udwWindowsSequenceBindSize};
  uint32_t counts[kSectionCount] = {};
  const cJSON *arrays[kSectionCount] = {};
  for (int p = 0; p < kSectionCount; ++p) GetUINT32(pJsData, kSections[p].countKey, counts[p]);
  if (std::all_of(std::begin(counts), std::end(counts), [](uint32_t c) { return c == 0; })) {
    SDK_LOG(4, "praseXWSceneInfo succeed, SceneInfo is NULL");
    for (uint32_t *size : sizes) *size = 0;
    return kZezeOk;
  }
  // The arrays, not the counts, say how many entries there are.
  for (int p = 0; p < kSectionCount; ++p) {
    const cJSON *array = cJSON_GetObjectItem(pJsData, kSections[p].array);
    if (cJSON_IsArray(array)) {
      arrays[p] = array;
      counts[p] = static_cast<uint32_t>(cJSON_GetArraySize(array));
      continue;
    }
    SDK_LOG(4, kSections[p].absentLine, counts[p]);
    if (counts[p] != 0) return kZezeFailed;
  }

  // All or nothing: no entry is written unless every section fits.
  bool fits = true;
  for (int p = 0; p < kSectionCount; ++p) fits = fits && *sizes[p] >= counts[p];
  if (!fits) {
    SDK_LOG(4, "praseXWSceneInfo fail,  Need more memory");
    SDK_LOG(4,
            "praseXWSceneInfo fail,  udwVirtualLEDSize : %u != %u, udwWndSize : %u != %u, "
            "udwLiveBindSize : %u != %u, udwSequenceBindSize : %u != %u, "
            "udwWindowsSequenceBindSize: %u != %u ",
            d.udwVirtualLEDSize, counts[kLeds], d.udwWndSize, counts[kWindows], d.udwLiveBindSize,
            counts[kLiveBinds], d.udwSequenceBindSize, counts[kSeqBinds],
            d.udwWindowsSequenceBindSize, counts[kGroupBinds]);
    for (int p = 0; p < kSectionCount; ++p) *sizes[p] = counts[p];
    return kZezeNoMemory;
  }
  for (int p = 0; p < kSectionCount; ++p) *sizes[p] = counts[p];

  int rc = readItems(arrays[kLeds], counts[kLeds], d.pstVirtualLEDInfo, readLed);
  if (rc == kZezeOk)
    rc = readItems(arrays[kWindows], counts[kWindows], d.pstSceneWindows, readWindow);
  if (rc == kZezeOk)
    rc = readItems(arrays[kLiveBinds], counts[kLiveBinds], d.pstLiveBindInfos, readLiveBind);
  if (rc == kZezeOk)
    rc = readItems(arrays[kSeqBinds], counts[kSeqBinds], d.pstSequenceBindInfos, readSeqBind);
  if (rc == kZezeOk)
    rc = readItems(arrays[kGroupBinds], counts[kGroupBinds], d.pstWindowsSequenceBindInfoList,
                   readGroupBind);
  return rc;
}

int32_t CDisplayZEZE::getXWSceneInfo(uint32_t udwSceneID,
                                     tagTALVEXXWSceneDetailInfo *pstSceneDetailInfo) {
  if (pstSceneDetailInfo == nullptr) return kZezeInvalidParam;
  std::string path;
  int rc = scenePath(__func__, *pstSceneDetailInfo, pstSceneDetailInfo->udwTVWallID,
                     formatText("/Scenes/%u", udwSceneID), path);
  if (rc != kZezeOk) return rc;
  CZezeReply reply;
  rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  rc = praseXWSceneInfo(reply.data, pstSceneDetailInfo);
  if (rc != kZezeOk) SDK_LOG(4, "Parse Sence Detail Info fail, retcode : %d ", rc);
  return rc;
}

int32_t CDisplayZEZE::getXWCurrentSceneInfo(uint32_t udwTVWallID,
                                            tagTALVEXXWSceneDetailInfo *pstSceneDetailInfo) {
  if (pstSceneDetailInfo == nullptr) return kZezeInvalidParam;
  std::string path;
  int rc = scenePath(__func__, *pstSceneDetailInfo, udwTVWallID, "/CurrentScene", path);
  if (rc != kZezeOk) return rc;
  CZezeReply reply;
  rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  rc = praseXWSceneInfo(reply.data, pstSceneDetailInfo);
  if (rc != kZezeOk) SDK_LOG(4, "Parse Sence Detail Info fail, retcode : %d", rc);
  return rc;
}

}  // namespace ns_RirIRE
