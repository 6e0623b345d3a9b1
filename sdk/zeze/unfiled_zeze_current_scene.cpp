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
#include "sdk/zeze/zeze_tables.h"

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

using Led = tagTALVEXXWVirtualLEDInfo;
using Window = tagstTALVEXXWSceneWindowInfo;
using Group = tagstTALVEXXWGroupWindowInfo;
using VideoIn = tagstTALVEXXWVideoInChannelInfo;
using Area = tagstTALVEXXWArea;

constexpr ZezeField kPointFields[] = {
    ZEZE_FIELD(tagTALVEXXWPoint, udwX, "X", UInt32),
    ZEZE_FIELD(tagTALVEXXWPoint, udwY, "Y", UInt32),
};
constexpr ZezeTable kPoint{kPointFields, sizeof(tagTALVEXXWPoint)};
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

constexpr ZezeField kLedHeadFields[] = {
    ZEZE_FIELD(Led, udwID, "ID", UInt32),
    ZEZE_FIELD(Led, udwEnable, "Enable", UInt32),
    ZEZE_FIELD(Led, udwType, "Type", UInt32),
};
constexpr ZezeTable kLedHead{kLedHeadFields, sizeof(Led)};
constexpr ZezeField kBackgroundFields[] = {
    ZEZE_FIELD(tagTALVEXXWLEDBackground, udwTransparency, "Transparency", UInt32),
    ZEZE_FIELD(tagTALVEXXWLEDBackground, udwColor, "Color", UInt32),
};
constexpr ZezeTable kBackground{kBackgroundFields, sizeof(tagTALVEXXWLEDBackground)};
using Font = tagTALVEXXWLEDFontInfo;
constexpr ZezeField kFontFields[] = {
    ZEZE_FIELD(Font, udwFont, "Font", UInt32),
    ZEZE_FIELD(Font, udwSize, "Size", UInt32),
    ZEZE_FIELD(Font, udwReferFontSize, "ReferFontSize", UInt32),
    ZEZE_FIELD(Font, udwColor, "Color", UInt32),
    ZEZE_FIELD(Font, udwGap, "Gap", UInt32),
    ZEZE_FIELD(Font, udwReferFontGap, "ReferFontGap", UInt32),
    ZEZE_FIELD(Font, udwLeftRightAlignment, "LeftRightAlignment", UInt32),
    ZEZE_FIELD(Font, udwUpDownAlignment, "UpDownAlignment", UInt32),
    ZEZE_FIELD(Font, udwScrollType, "ScrollType", UInt32),
    ZEZE_FIELD(Font, udwScrollSpeed, "ScrollSpeed", UInt32),
};
constexpr ZezeTable kFont{kFontFields, sizeof(Font)};
constexpr ZezeField kLedContentFields[] = {ZEZE_FIELD(Led, szContent, "Content", Text)};
constexpr ZezeTable kLedContent{kLedContentFields, sizeof(Led)};

// A group's windows lack the scene windows' zoom type and split index.
#define WINDOW_HEAD                                                                         \
  ZEZE_FIELD(Window, udwID, "ID", UInt32), ZEZE_FIELD(Window, udwStatus, "Status", UInt32), \
      ZEZE_FIELD(Window, szName, "Name", Text),                                             \
      ZEZE_FIELD(Window, udwWindowType, "WindowType", UInt32),                              \
      ZEZE_FIELD(Window, udwDecodeChlID, "DecodeChlID", UInt32),                            \
      ZEZE_FIELD(Window, udwSplitScreenMod, "SplitScreenMod", UInt32)
#define WINDOW_TAIL                              \
  ZEZE_FIELD(Window, udwLayer, "Layer", UInt32), \
      ZEZE_FIELD(Window, udwTransparency, "Transparency", UInt32)
constexpr ZezeField kSceneWindowFields[] = {
    WINDOW_HEAD,
    ZEZE_FIELD(Window, udwZoomType, "ZoomType", UInt32),
    ZEZE_FIELD(Window, udwSplitIndex, "SplitIndex", UInt32),
    WINDOW_TAIL,
};
constexpr ZezeTable kSceneWindow{kSceneWindowFields, sizeof(Window)};
constexpr ZezeField kGroupWindowFields[] = {WINDOW_HEAD, WINDOW_TAIL};
constexpr ZezeTable kGroupWindow{kGroupWindowFields, sizeof(Window)};
#undef WINDOW_HEAD
#undef WINDOW_TAIL

constexpr ZezeField kGroupFields[] = {
    ZEZE_FIELD(Group, udwGroupWindowID, "GroupWindowID", UInt32),
    ZEZE_FIELD(Group, bStatus, "Status", Flag),
    ZEZE_FIELD(Group, udwSequenceID, "SequenceID", UInt32),
    ZEZE_FIELD(Group, udwSequenceStatus, "SequenceStatus", UInt32),
};
constexpr ZezeTable kGroup{kGroupFields, sizeof(Group)};
struct GroupCount {
  uint32_t count;
};
// The device names the count with a trailing blank.
constexpr ZezeField kGroupCountFields[] = {
    ZEZE_FIELD(GroupCount, count, "GroupWindowNum ", UInt32),
};
constexpr ZezeTable kGroupCount{kGroupCountFields, sizeof(GroupCount)};

constexpr ZezeField kVideoInSourceFields[] = {
    ZEZE_FIELD(VideoIn, udwPaneID, "PaneID", UInt32),
    ZEZE_FIELD(VideoIn, dwVideoInChannelID, "VideoInChannelID", Int32),
    ZEZE_FIELD(VideoIn, udwStreamID, "StreamID", UInt32),
    ZEZE_FIELD(VideoIn, udwSessionID, "SessionID", UInt32),
    ZEZE_FIELD(VideoIn, udwTransMode, "TransMode", UInt32),
    ZEZE_FIELD(VideoIn, udwSessionType, "SessionType", UInt32),
};
constexpr ZezeTable kVideoInSource{kVideoInSourceFields, sizeof(VideoIn)};
constexpr ZezeField kVideoInFields[] = {
    ZEZE_FIELD(VideoIn, udwWindowID, "WindowID", UInt32),
    ZEZE_FIELD(VideoIn, udwSequenceID, "SequenceID", UInt32),
    ZEZE_FIELD(VideoIn, udwSequenceStatus, "SequenceStatus", UInt32),
    ZEZE_INLINE(VideoIn, "VideoInSourceInfo", kVideoInSource),
};
constexpr ZezeTable kVideoIn{kVideoInFields, sizeof(VideoIn)};

struct SceneCounts {
  uint32_t leds, windows, groups, videoIns;
};
constexpr ZezeField kSceneCountsFields[] = {
    ZEZE_FIELD(SceneCounts, leds, "VirtualLEDNum", UInt32),
    ZEZE_FIELD(SceneCounts, windows, "WindowNum", UInt32),
    ZEZE_FIELD(SceneCounts, groups, "GroupWindowNum", UInt32),
    ZEZE_FIELD(SceneCounts, videoIns, "VideoInChannelNum", UInt32),
};
constexpr ZezeTable kSceneCounts{kSceneCountsFields, sizeof(SceneCounts)};

// The object `member` of `obj` read by `table`; false when it is no object.
template <class R>
bool readObject(const cJSON *obj, const char *member, const ZezeTable &table, R &rec) {
  const cJSON *p = zezeMember(obj, member);
  if (!cJSON_IsObject(p)) return false;
  zezeRead(p, table, rec);
  return true;
}

int readLed(const cJSON *e, Led &led) {
  zezeRead(e, kLedHead, led);
  const cJSON *area = zezeMember(e, "Area");
  if (!cJSON_IsObject(area)) {
    SDK_LOG_AS(4, "getXWTVWallCurrentScene", "GetXWSceneInfo, Parse response failed, retcode: %d",
               0);
    return kZezeJsonError;
  }
  tagTALVEXXWLEDArea &a = led.stArea;
  if (!readObject(area, "TopLeft", kPoint, a.stTopLeft) ||
      !readObject(area, "BottomRight", kPoint, a.stBottomRight)) {
    return parseFailed();
  }
  if (!cJSON_IsObject(zezeMember(e, "Background")) || !cJSON_IsObject(zezeMember(e, "FontInfo")))
    return parseFailed();
  readObject(e, "Background", kBackground, led.stBackground);
  readObject(e, "FontInfo", kFont, led.stFontInfo);
  zezeRead(e, kLedContent, led);
  return kZezeOk;
}

int readWindowArea(const cJSON *e, Area &a, const char *noArea, const char *noTopLeft,
                   const char *noBotRight) {
  const cJSON *area = zezeMember(e, "AreaInfo");
  if (!cJSON_IsObject(area)) return missingPart(noArea);
  if (!readObject(area, "TopLeft", kTopLeft, a)) return missingPart(noTopLeft);
  if (!readObject(area, "BotRight", kBotRight, a)) return missingPart(noBotRight);
  return kZezeOk;
}

int readGroup(const cJSON *e, Group &g) {
  zezeRead(e, kGroup, g);
  GroupCount declared{};
  zezeRead(e, kGroupCount, declared);
  const uint32_t count = declared.count;
  const uint32_t capacity = room(g.udwWindowNum, g.pstWindows);
  if (capacity < count) {
    SDK_LOG_AS(4, "getXWTVWallCurrentScene", "getGroupSeqInfo, WindowNum: %u < %u ", capacity,
               count);
    g.udwWindowNum = count;
    return kNoRoom;
  }
  const cJSON *list = zezeMember(e, "GroupWindowInfoList");
  if (!cJSON_IsArray(list)) return missingPart("getGroupSeqInfo, GroupWindowInfoList is NULL");
  g.udwWindowNum = std::min(arrayLength(list), count);
  uint32_t i = 0;
  for (const cJSON *w = list->child; w != nullptr && i < g.udwWindowNum; w = w->next, ++i) {
    zezeRead(w, kGroupWindow, g.pstWindows[i]);
    const int rc = readWindowArea(
        w, g.pstWindows[i].stArea, "getGroupSeqInfo failed, AreaInfo is null",
        "pJsGroupWndInfo failed, top left is null", "pJsGroupWndInfo failed, BotRightis null");
    if (rc != kZezeOk) return rc;
  }
  return kZezeOk;
}

// Items 0 to n-1 of `member` through `read`; a missing list or item fails.
template <class R, class Read>
int readItems(const cJSON *data, const char *member, uint32_t n, R *out, Read read) {
  if (n == 0) return kZezeOk;
  const cJSON *list = zezeMember(data, member);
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
  SceneCounts counts{};
  zezeRead(reply.data, kSceneCounts, counts);
  const uint32_t leds = counts.leds, windows = counts.windows, groups = counts.groups,
                 videoIns = counts.videoIns;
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
  if (leds != 0 && !cJSON_IsArray(zezeMember(reply.data, "VirtualLEDInfoList"))) {
    return missingPart("GetXWSceneInfo, VirtualLEDInfoList is NULL");
  }
  int prc = readItems(reply.data, "VirtualLEDInfoList", leds, d.pstVirtualLEDs, readLed);
  if (prc != kZezeOk) return prc;
  prc = readItems(reply.data, "SceneWindowInfoList", windows, d.pstWindows,
                  [](const cJSON *e, tagstTALVEXXWSceneWindowInfo &w) {
                    zezeRead(e, kSceneWindow, w);
                    return readWindowArea(e, w.stArea, "GetXWSceneInfo failed, area is null",
                                          "GetXWSceneInfo failed, top left is null",
                                          "GetXWSceneInfo failed, bottom right is null");
                  });
  if (prc != kZezeOk) return prc;
  prc = readItems(reply.data, "SceneGroupWindowInfoList", groups, d.pstGroupWindows, readGroup);
  if (prc != kZezeOk) return prc;
  prc = readItems(reply.data, "VideoInChannelInfoList", videoIns, d.pstVideoInChannels,
                  [](const cJSON *e, tagstTALVEXXWVideoInChannelInfo &v) {
                    zezeRead(e, kVideoIn, v);
                    return kZezeOk;
                  });
  if (prc != kZezeOk) return prc;
  d.udwVirtualLEDNum = leds;
  d.udwWindowNum = windows;
  d.udwGroupWindowNum = groups;
  d.udwVideoInChannelNum = videoIns;
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezeCurrentScene() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kPoint", &kPoint},
      {"kTopLeft", &kTopLeft},
      {"kBotRight", &kBotRight},
      {"kLedHead", &kLedHead},
      {"kBackground", &kBackground},
      {"kFont", &kFont},
      {"kLedContent", &kLedContent},
      {"kSceneWindow", &kSceneWindow},
      {"kGroupWindow", &kGroupWindow},
      {"kGroup", &kGroup},
      {"kGroupCount", &kGroupCount},
      {"kVideoInSource", &kVideoInSource},
      {"kVideoIn", &kVideoIn},
      {"kSceneCounts", &kSceneCounts},
  };
  return kAll;
}

}  // namespace ns_RirIRE
