// The full detail of a wall's current scene: its virtual LEDs, windows,
// sequence group windows and the video-in bindings of its panes, read into
// the caller's arrays.
#include <algorithm>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_display_records.h"
#include "sdk/records/talvex_platform_wall_records.h"
#include "sdk/records/talvex_video_wall_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"

namespace ns_RirIRE {

namespace {

constexpr int kNoRoom = 130;

// The room of a caller's array: none without the array.
uint32_t room(uint32_t count, const void *array) { return array != nullptr ? count : 0; }

// A missing part: its line, and 204.
int missingPart(const char *line) {
  SDK_LOG_AS(4, "getXWTVWallCurrentScene", "%s", line);
  return kZezeJsonError;
}

int parseFailed() {
  SDK_LOG_AS(4, "getXWTVWallCurrentScene", "GetXWSceneInfo, Parse response failed, retcode: %d ",
             0);
  return kZezeJsonError;
}

bool readPoint(const cJSON *obj, const char *member, uint32_t &x, uint32_t &y) {
  const cJSON *p = cJSON_GetObjectItem(obj, member);
  if (!cJSON_IsObject(p)) return false;
  GetUINT32(p, "X", x);
  GetUINT32(p, "Y", y);
  return true;
}

int readLed(const cJSON *e, tagTALVEXXWVirtualLEDInfo &led) {
  GetUINT32(e, "ID", led.udwID);
  GetUINT32(e, "Enable", led.udwEnable);
  GetUINT32(e, "Type", led.udwType);
  const cJSON *area = cJSON_GetObjectItem(e, "Area");
  if (!cJSON_IsObject(area)) {
    SDK_LOG_AS(4, "getXWTVWallCurrentScene", "GetXWSceneInfo, Parse response failed, retcode: %d",
               0);
    return kZezeJsonError;
  }
  tagTALVEXXWLEDArea &a = led.stArea;
  if (!readPoint(area, "TopLeft", a.stTopLeft.udwX, a.stTopLeft.udwY) ||
      !readPoint(area, "BottomRight", a.stBottomRight.udwX, a.stBottomRight.udwY)) {
    return parseFailed();
  }
  const cJSON *bg = cJSON_GetObjectItem(e, "Background");
  const cJSON *font = cJSON_GetObjectItem(e, "FontInfo");
  if (!cJSON_IsObject(bg) || !cJSON_IsObject(font)) return parseFailed();
  GetUINT32(bg, "Transparency", led.stBackground.udwTransparency);
  GetUINT32(bg, "Color", led.stBackground.udwColor);
  tagTALVEXXWLEDFontInfo &f = led.stFontInfo;
  GetUINT32(font, "Font", f.udwFont);
  GetUINT32(font, "Size", f.udwSize);
  GetUINT32(font, "ReferFontSize", f.udwReferFontSize);
  GetUINT32(font, "Color", f.udwColor);
  GetUINT32(font, "Gap", f.udwGap);
  GetUINT32(font, "ReferFontGap", f.udwReferFontGap);
  GetUINT32(font, "LeftRightAlignment", f.udwLeftRightAlignment);
  GetUINT32(font, "UpDownAlignment", f.udwUpDownAlignment);
  GetUINT32(font, "ScrollType", f.udwScrollType);
  GetUINT32(font, "ScrollSpeed", f.udwScrollSpeed);
  GetString(e, "Content", led.szContent, sizeof led.szContent);
  return kZezeOk;
}

// A window's common members; the scene's windows also carry their zoom
// type and split index.
void readWindowFields(const cJSON *e, tagstTALVEXXWSceneWindowInfo &w, bool sceneWindow) {
  GetUINT32(e, "ID", w.udwID);
  GetUINT32(e, "Status", w.udwStatus);
  GetString(e, "Name", w.szName, sizeof w.szName);
  GetUINT32(e, "WindowType", w.udwWindowType);
  GetUINT32(e, "DecodeChlID", w.udwDecodeChlID);
  GetUINT32(e, "SplitScreenMod", w.udwSplitScreenMod);
  if (sceneWindow) {
    GetUINT32(e, "ZoomType", w.udwZoomType);
    GetUINT32(e, "SplitIndex", w.udwSplitIndex);
  }
  GetUINT32(e, "Layer", w.udwLayer);
  GetUINT32(e, "Transparency", w.udwTransparency);
}

int readWindowArea(const cJSON *e, tagstTALVEXXWArea &a, const char *noArea, const char *noTopLeft,
                   const char *noBotRight) {
  const cJSON *area = cJSON_GetObjectItem(e, "AreaInfo");
  if (!cJSON_IsObject(area)) return missingPart(noArea);
  if (!readPoint(area, "TopLeft", a.udwTopLeftX, a.udwTopLeftY)) return missingPart(noTopLeft);
  if (!readPoint(area, "BotRight", a.udwBottomRightX, a.udwBottomRightY)) {
    return missingPart(noBotRight);
  }
  return kZezeOk;
}

int readGroup(const cJSON *e, tagstTALVEXXWGroupWindowInfo &g) {
  GetUINT32(e, "GroupWindowID", g.udwGroupWindowID);
  unsigned char status = 0;
  if (GetBool(e, "Status", status) == 0) g.bStatus = status != 0;
  GetUINT32(e, "SequenceID", g.udwSequenceID);
  GetUINT32(e, "SequenceStatus", g.udwSequenceStatus);
  // The device names the count with a trailing blank.
  uint32_t count = 0;
  GetUINT32(e, "GroupWindowNum ", count);
  const uint32_t capacity = room(g.udwWindowNum, g.pstWindows);
  if (capacity < count) {
    SDK_LOG_AS(4, "getXWTVWallCurrentScene", "getGroupSeqInfo, WindowNum: %u < %u ", capacity,
               count);
    g.udwWindowNum = count;
    return kNoRoom;
  }
  const cJSON *list = cJSON_GetObjectItem(e, "GroupWindowInfoList");
  if (!cJSON_IsArray(list)) return missingPart("getGroupSeqInfo, GroupWindowInfoList is NULL");
  g.udwWindowNum = std::min(arrayLength(list), count);
  uint32_t i = 0;
  for (const cJSON *w = list->child; w != nullptr && i < g.udwWindowNum; w = w->next, ++i) {
    readWindowFields(w, g.pstWindows[i], false);
    const int rc = readWindowArea(
        w, g.pstWindows[i].stArea, "getGroupSeqInfo failed, AreaInfo is null",
        "pJsGroupWndInfo failed, top left is null", "pJsGroupWndInfo failed, BotRightis null");
    if (rc != kZezeOk) return rc;
  }
  return kZezeOk;
}

void readVideoIn(const cJSON *e, tagstTALVEXXWVideoInChannelInfo &v) {
  GetUINT32(e, "WindowID", v.udwWindowID);
  GetUINT32(e, "SequenceID", v.udwSequenceID);
  GetUINT32(e, "SequenceStatus", v.udwSequenceStatus);
  const cJSON *src = cJSON_GetObjectItem(e, "VideoInSourceInfo");
  if (!cJSON_IsObject(src)) return;
  GetUINT32(src, "PaneID", v.udwPaneID);
  GetINT32(src, "VideoInChannelID", v.dwVideoInChannelID);
  GetUINT32(src, "StreamID", v.udwStreamID);
  GetUINT32(src, "SessionID", v.udwSessionID);
  GetUINT32(src, "TransMode", v.udwTransMode);
  GetUINT32(src, "SessionType", v.udwSessionType);
}

// Items 0 to n-1 of `member` through `read`; a missing list or item fails.
template <class R, class Read>
int readItems(const cJSON *data, const char *member, uint32_t n, R *out, Read read) {
  if (n == 0) return kZezeOk;
  const cJSON *list = cJSON_GetObjectItem(data, member);
  if (!cJSON_IsArray(list)) return parseFailed();
  const cJSON *e = list->child;
  for (uint32_t i = 0; i < n; ++i, e = e->next) {
    if (e == nullptr) return parseFailed();
    const int rc = read(e, out[i]);
    if (rc != kZezeOk) return rc;
  }
  return kZezeOk;
}

}  // namespace

int32_t CUnfiledZEZE::getXWTVWallCurrentScene(uint32_t udwTVWallID,
                                              tagstTALVEXXWSceneDetailInfo *pstSceneDetail) {
  if (pstSceneDetail == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__,
       ZezeVerb::Get,
       formatText("/ZEZE/V1.0/System/Displayer/TVWalls/%u/CurrentScene/DetailInfos", udwTVWallID),
       {},
       kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  tagstTALVEXXWSceneDetailInfo &d = *pstSceneDetail;
  uint32_t leds = 0, windows = 0, groups = 0, videoIns = 0;
  GetUINT32(reply.data, "VirtualLEDNum", leds);
  GetUINT32(reply.data, "WindowNum", windows);
  GetUINT32(reply.data, "GroupWindowNum", groups);
  GetUINT32(reply.data, "VideoInChannelNum", videoIns);
  // An array the caller did not pass has no room.
  if (leds > room(d.udwVirtualLEDNum, d.pstVirtualLEDs) ||
      windows > room(d.udwWindowNum, d.pstWindows) ||
      groups > room(d.udwGroupWindowNum, d.pstGroupWindows) ||
      videoIns > room(d.udwVideoInChannelNum, d.pstVideoInChannels)) {
    d.udwVirtualLEDNum = leds;
    d.udwWindowNum = windows;
    d.udwGroupWindowNum = groups;
    d.udwVideoInChannelNum = videoIns;
    SDK_LOG(4, "GetXWSceneInfo, Need more memory Parse response failed");
    return kNoRoom;
  }
  if (leds != 0 && !cJSON_IsArray(cJSON_GetObjectItem(reply.data, "VirtualLEDInfoList"))) {
    return missingPart("GetXWSceneInfo, VirtualLEDInfoList is NULL");
  }
  int prc = readItems(reply.data, "VirtualLEDInfoList", leds, d.pstVirtualLEDs, readLed);
  if (prc != kZezeOk) return prc;
  prc = readItems(reply.data, "SceneWindowInfoList", windows, d.pstWindows,
                  [](const cJSON *e, tagstTALVEXXWSceneWindowInfo &w) {
                    readWindowFields(e, w, true);
                    return readWindowArea(e, w.stArea, "GetXWSceneInfo failed, area is null",
                                          "GetXWSceneInfo failed, top left is null",
                                          "GetXWSceneInfo failed, bottom right is null");
                  });
  if (prc != kZezeOk) return prc;
  prc = readItems(reply.data, "SceneGroupWindowInfoList", groups, d.pstGroupWindows, readGroup);
  if (prc != kZezeOk) return prc;
  prc = readItems(reply.data, "VideoInChannelInfoList", videoIns, d.pstVideoInChannels,
                  [](const cJSON *e, tagstTALVEXXWVideoInChannelInfo &v) {
                    readVideoIn(e, v);
                    return kZezeOk;
                  });
  if (prc != kZezeOk) return prc;
  d.udwVirtualLEDNum = leds;
  d.udwWindowNum = windows;
  d.udwGroupWindowNum = groups;
  d.udwVideoInChannelNum = videoIns;
  return kZezeOk;
}

}  // namespace ns_RirIRE
