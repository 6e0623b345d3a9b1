// CDisplayZEZE: one scene of a wall in full, by its ID or as the wall's
// current scene, and the reader both share.
#include "sdk/zeze/display_zeze_scene_detail.h"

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

// The log tag that the required-object lines carry, whichever entry reader finds the object
// missing.
constexpr const char *kReader = "praseXWSceneInfo";
// Has no trailing slash: scenePath adds the one before the wall, and the tail it is given starts
// with its own.
constexpr const char *kWalls = "/ZEZE/V1.0/System/Displayer/TVWalls";

// The five sections of a scene, in the order they are checked and read.
enum SceneSection { kLeds, kWindows, kLiveBinds, kSeqBinds, kGroupBinds, kSectionCount };

struct SectionSpec {
  // The member that holds the section's entries. Anything there other than a JSON array counts as
  // absent.
  const char *array;
  const char *countKey;
  // This goes to the log call as the format itself, so each line must keep exactly one conversion
  // for an unsigned 32-bit value.
  const char *absentLine;  // one "%u": the count the scene gave
};

// Rows are picked by SceneSection value, so their order must stay that of the enum. Member names
// follow the wire spelling, "LiveBindlNum" and "SequenceBindlNum" included; tidying the spelling
// would make those counts read as 0.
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

using Detail = tagTALVEXXWSceneDetailInfo;
// The members that stand directly in the scene. TVWallCode lands in the same field that scenePath
// takes the wall from, so a record reused for a second read names its wall by whatever code the
// first reply gave.
constexpr ZezeField kHeadFields[] = {
    ZEZE_FIELD(Detail, szName, "Name", Text),
    ZEZE_FIELD(Detail, udwLinkedSceneID, "LinkedSceneID", UInt32),
    ZEZE_FIELD(Detail, udwLinkedSceneOrderNo, "LinkedSceneOrderNo", UInt32),
    ZEZE_FIELD(Detail, udwTVWallID, "TVWallID", UInt32),
    ZEZE_FIELD(Detail, udwSceneSessionMode, "SceneSessionMode", UInt32),
    ZEZE_FIELD(Detail, szTVWallCode, "TVWallCode", Text),
};
constexpr ZezeTable kHeadTable{kHeadFields, sizeof(Detail)};

// The counts the scene gives its sections, in section order.
struct Counts {
  // Kept apart from the caller's size fields, because those hold capacities on entry and must
  // survive until they have been compared with what the scene holds.
  uint32_t leds;
  uint32_t windows;
  uint32_t liveBinds;
  uint32_t seqBinds;
  uint32_t groupBinds;
};
constexpr ZezeField kCountsFields[] = {
    ZEZE_FIELD(Counts, leds, "VirtualLEDNum", UInt32),
    ZEZE_FIELD(Counts, windows, "WindowNum", UInt32),
    ZEZE_FIELD(Counts, liveBinds, "LiveBindlNum", UInt32),
    ZEZE_FIELD(Counts, seqBinds, "SequenceBindlNum", UInt32),
    ZEZE_FIELD(Counts, groupBinds, "WindowsSequenceBindNum", UInt32),
};
constexpr ZezeTable kCountsTable{kCountsFields, sizeof(Counts)};

constexpr ZezeField kPointFields[] = {
    ZEZE_FIELD(tagTALVEXXWPoint, udwX, "X", UInt32),
    ZEZE_FIELD(tagTALVEXXWPoint, udwY, "Y", UInt32),
};
constexpr ZezeTable kPointTable{kPointFields, sizeof(tagTALVEXXWPoint)};

using Source = tagTALVEXXWVideoInSource;
// Shared by both kinds of binding: a live binding nests these members in "VideoInSource", while a
// sequence entry holds them directly.
constexpr ZezeField kSourceFields[] = {
    ZEZE_FIELD(Source, udwVideoInChannelID, "VideoInChannelID", UInt32),
    ZEZE_FIELD(Source, udwStreamID, "StreamID", UInt32),
    ZEZE_FIELD(Source, szURL, "URL", Text),
    ZEZE_FIELD(Source, udwTransMode, "TransMode", UInt32),
    ZEZE_FIELD(Source, udwIsMulticast, "IsMulticast", UInt32),
    ZEZE_FIELD(Source, udwType, "Type", UInt32),
};
constexpr ZezeTable kSourceTable{kSourceFields, sizeof(Source)};

using Led = tagTALVEXXWVirtualLEDInfo;
// An LED is read through two tables so that its text comes last, after every required object was
// found. An LED refused for a missing object has its ID, Enable and Type filled in but not its
// Content.
constexpr ZezeField kLedHeadFields[] = {
    ZEZE_FIELD(Led, udwID, "ID", UInt32),
    ZEZE_FIELD(Led, udwEnable, "Enable", UInt32),
    ZEZE_FIELD(Led, udwType, "Type", UInt32),
};
constexpr ZezeTable kLedHeadTable{kLedHeadFields, sizeof(Led)};
constexpr ZezeField kLedContentFields[] = {ZEZE_FIELD(Led, szContent, "Content", Text)};
constexpr ZezeTable kLedContentTable{kLedContentFields, sizeof(Led)};
constexpr ZezeField kBackgroundFields[] = {
    ZEZE_FIELD(tagTALVEXXWLEDBackground, udwTransparency, "Transparency", UInt32),
    ZEZE_FIELD(tagTALVEXXWLEDBackground, udwColor, "Color", UInt32),
};
constexpr ZezeTable kBackgroundTable{kBackgroundFields, sizeof(tagTALVEXXWLEDBackground)};
// A scene's LEDs carry no "ReferFontGap".
constexpr ZezeField kFontFields[] = {
    ZEZE_FIELD(tagTALVEXXWLEDFontInfo, udwFont, "Font", UInt32),
    ZEZE_FIELD(tagTALVEXXWLEDFontInfo, udwSize, "Size", UInt32),
    ZEZE_FIELD(tagTALVEXXWLEDFontInfo, udwReferFontSize, "ReferFontSize", UInt32),
    ZEZE_FIELD(tagTALVEXXWLEDFontInfo, udwGap, "Gap", UInt32),
    ZEZE_FIELD(tagTALVEXXWLEDFontInfo, udwColor, "Color", UInt32),
    ZEZE_FIELD(tagTALVEXXWLEDFontInfo, udwLeftRightAlignment, "LeftRightAlignment", UInt32),
    ZEZE_FIELD(tagTALVEXXWLEDFontInfo, udwUpDownAlignment, "UpDownAlignment", UInt32),
    ZEZE_FIELD(tagTALVEXXWLEDFontInfo, udwScrollType, "ScrollType", UInt32),
    ZEZE_FIELD(tagTALVEXXWLEDFontInfo, udwScrollSpeed, "ScrollSpeed", UInt32),
};
constexpr ZezeTable kFontTable{kFontFields, sizeof(tagTALVEXXWLEDFontInfo)};

using Window = tagTALVEXXWSceneWndInfo;
constexpr ZezeField kWindowFields[] = {
    ZEZE_FIELD(Window, udwID, "ID", UInt32),
    ZEZE_FIELD(Window, szName, "Name", Text),
    ZEZE_FIELD(Window, udwSplitScreenMod, "SplitScreenMod", UInt32),
    ZEZE_FIELD(Window, udwLayer, "Layer", UInt32),
    ZEZE_FIELD(Window, udwTransparency, "Transparency", UInt32),
    ZEZE_FIELD(Window, udwZoomType, "ZoomType", UInt32),
    ZEZE_FIELD(Window, udwSplitIndex, "SplitIndex", UInt32),
    ZEZE_FIELD(Window, udwScaleStatus, "ScaleStatus", UInt32),
};
constexpr ZezeTable kWindowTable{kWindowFields, sizeof(Window)};

// Both members stand directly in the binding's entry, though the record nests them in
// stDisplayerID. The wire's "WindowID" goes to udwWndID.
constexpr ZezeField kPaneFields[] = {
    ZEZE_FIELD(tagTALVEXXWDisplayerID, udwWndID, "WindowID", UInt32),
    ZEZE_FIELD(tagTALVEXXWDisplayerID, udwPaneID, "PaneID", UInt32),
};
constexpr ZezeTable kPaneTable{kPaneFields, sizeof(tagTALVEXXWDisplayerID)};
// ManageType needs a table of its own because the two sides nest it differently: on the wire it is
// inside "VideoInSource", in the record it belongs to the outer tagTALVEXXWVideoSource.
constexpr ZezeField kManageFields[] = {
    ZEZE_FIELD(tagTALVEXXWVideoSource, udwManageType, "ManageType", UInt32),
};
constexpr ZezeTable kManageTable{kManageFields, sizeof(tagTALVEXXWVideoSource)};

constexpr ZezeField kSeqWindowFields[] = {
    ZEZE_FIELD(tagTALVEXXWSequenceSourceList, udwWindowID, "WindowID", UInt32),
};
constexpr ZezeTable kSeqWindowTable{kSeqWindowFields, sizeof(tagTALVEXXWSequenceSourceList)};
// These two stand beside the source's members in the same JSON object, so each sequence entry is
// read once with kSourceTable and once with this table.
constexpr ZezeField kSeqEntryFields[] = {
    ZEZE_FIELD(tagTALVEXXWSeqVideoInSource, udwSequenceInterval, "SequenceInterval", UInt32),
    ZEZE_FIELD(tagTALVEXXWSeqVideoInSource, udwPreset, "Preset", UInt32),
};
constexpr ZezeTable kSeqEntryTable{kSeqEntryFields, sizeof(tagTALVEXXWSeqVideoInSource)};

using Group = tagTALVEXXWSceneSequenceInfo;
// WinNum is read here like the rest, but readGroupBind then replaces it with the number of windows
// taken from the list.
constexpr ZezeField kGroupFields[] = {
    ZEZE_FIELD(Group, udwID, "ID", UInt32),
    ZEZE_FIELD(Group, udwSequenceResID, "SequenceResID", UInt32),
    ZEZE_FIELD(Group, udwInterval, "Interval", UInt32),
    ZEZE_FIELD(Group, udwStatus, "Status", UInt32),
    ZEZE_FIELD(Group, udwWinNum, "WinNum", UInt32),
};
constexpr ZezeTable kGroupTable{kGroupFields, sizeof(Group)};

// What zezeTablesOfDisplayZezeSceneDetail hands out. A new table has to be added here by hand to
// be part of that list; the reader itself uses the tables directly and works without it.
constexpr ZezeNamedTable kTables[] = {
    {"kHeadTable", &kHeadTable},
    {"kCountsTable", &kCountsTable},
    {"kPointTable", &kPointTable},
    {"kSourceTable", &kSourceTable},
    {"kLedHeadTable", &kLedHeadTable},
    {"kLedContentTable", &kLedContentTable},
    {"kBackgroundTable", &kBackgroundTable},
    {"kFontTable", &kFontTable},
    {"kWindowTable", &kWindowTable},
    {"kPaneTable", &kPaneTable},
    {"kManageTable", &kManageTable},
    {"kSeqWindowTable", &kSeqWindowTable},
    {"kSeqEntryTable", &kSeqEntryTable},
    {"kGroupTable", &kGroupTable},
};

// An object an entry must hold; its absence is logged with `line`.
const cJSON *required(const cJSON *parent, const char *member, const char *line) {
  const cJSON *obj = zezeMember(parent, member);
  // The line goes in as an argument to "%s", not as the format, so a percent sign in it would be
  // printed as it stands.
  if (obj == nullptr) SDK_LOG_AS(4, kReader, "%s", line);
  return obj;
}

// Fills one LED step by step and stops at the first missing object, leaving what it has already
// written. With "Background" missing, for example, the ID, Enable, Type and both corners are set,
// while the background, font and content are not touched.
int readLed(const cJSON *e, tagTALVEXXWVirtualLEDInfo &led) {
  zezeRead(e, kLedHeadTable, led);
  const cJSON *area = required(e, "Area", "praseXWSceneInfo fail, Area is NULL");
  if (area == nullptr) return kZezeFailed;
  const cJSON *tl = required(area, "TopLeft", "praseXWSceneInfo fail, TopLeft is NULL");
  if (tl == nullptr) return kZezeFailed;
  zezeRead(tl, kPointTable, led.stArea.stTopLeft);
  // An LED names this corner "BottomRight", a window names it "BotRight". The two readers look
  // alike, but their member names cannot be swapped or merged into one.
  const cJSON *br = required(area, "BottomRight", "praseXWSceneInfo fail, BottomRight is NULL");
  if (br == nullptr) return kZezeFailed;
  zezeRead(br, kPointTable, led.stArea.stBottomRight);
  const cJSON *bg = required(e, "Background", "praseXWSceneInfo fail, Background is NULL");
  if (bg == nullptr) return kZezeFailed;
  zezeRead(bg, kBackgroundTable, led.stBackground);
  const cJSON *font = required(e, "FontInfo", "praseXWSceneInfo fail, FontInfo is NULL");
  if (font == nullptr) return kZezeFailed;
  zezeRead(font, kFontTable, led.stFontInfo);
  zezeRead(e, kLedContentTable, led);
  return kZezeOk;
}

// All plain members are read before the area is checked, so a window refused for its area still
// carries its ID and name.
int readWindow(const cJSON *e, tagTALVEXXWSceneWndInfo &w) {
  zezeRead(e, kWindowTable, w);
  const cJSON *area = required(e, "Area", "praseXWSceneInfo fail, Area is NULL");
  if (area == nullptr) return kZezeFailed;
  const cJSON *tl = required(area, "TopLeft", "praseXWSceneInfo fail, TopLeft is NULL");
  if (tl == nullptr) return kZezeFailed;
  zezeRead(tl, kPointTable, w.stArea.stTopLeft);
  const cJSON *br = required(area, "BotRight", "praseXWSceneInfo fail, BotRight is NULL");
  if (br == nullptr) return kZezeFailed;
  zezeRead(br, kPointTable, w.stArea.stBotRight);
  return kZezeOk;
}

// The window and pane IDs are written before the source is looked up; a binding without
// "VideoInSource" fails but leaves those IDs in the record.
int readLiveBind(const cJSON *e, tagTALVEXXWVideoSource &vs) {
  zezeRead(e, kPaneTable, vs.stDisplayerID);
  const cJSON *src = required(e, "VideoInSource", "praseXWSceneInfo fail, VideoInSource is NULL");
  if (src == nullptr) return kZezeFailed;
  zezeRead(src, kSourceTable, vs.stVideoInSource);
  zezeRead(src, kManageTable, vs);
  // The login is not in kSourceTable because it arrives Base64-encoded: "LoginName" and "PIN" are
  // decoded into the source here, apart from the plain copy of the other members.
  xwReadCodedLogin(src, vs.stVideoInSource);
  return kZezeOk;
}

int readSeqBind(const cJSON *e, tagTALVEXXWSequenceSourceList &list) {
  zezeRead(e, kSeqWindowTable, list);
  const cJSON *array =
      required(e, "VideoInSourceList", "praseXWSceneInfo fail, VideoInSourceList is NULL");
  if (array == nullptr) return kZezeFailed;
  // A longer list than the record holds is cut at the record.
  const uint32_t n = std::min<uint32_t>(arrayLength(array), TALVEX_XW_SEQUENCE_SOURCE_MAX);
  // Holds the number of entries kept, not the number sent: a list of 200 gives 128, the room in
  // the record.
  list.udwVideoInSourceNum = n;
  uint32_t j = 0;
  // The test on n matters when "VideoInSourceList" is an object: its length comes out as 0, yet it
  // still has children, and following them would read its members as sources. The test on j keeps
  // the writes inside astVideoInSourceList.
  for (const cJSON *s = n > 0 ? array->child : nullptr; s != nullptr && j < n; s = s->next, ++j) {
    tagTALVEXXWSeqVideoInSource &entry = list.astVideoInSourceList[j];
    zezeRead(s, kSourceTable, entry.stVideoInSource);
    zezeRead(s, kSeqEntryTable, entry);
    xwReadCodedLogin(s, entry.stVideoInSource);
  }
  return kZezeOk;
}

int readGroupBind(const cJSON *e, tagTALVEXXWSceneSequenceInfo &seq) {
  // Sets udwWinNum from the reply for the moment only. A group that says WinNum 3 but lists 300
  // windows ends up with 288, the room in the record.
  zezeRead(e, kGroupTable, seq);
  const cJSON *array = required(e, "WindowList", "praseXWSceneInfo fail, WindowList is NULL");
  if (array == nullptr) return kZezeFailed;
  // The array, cut at the record, says how many windows there are.
  seq.udwWinNum = zezeReadNumbers(array, seq.audwWindowList, TALVEX_XW_SCENE_SEQ_WINDOW_MAX);
  return kZezeOk;
}

// Reads `count` items of `array` (none when it is absent) into `out`, the
// caller's array, which holds at least that many; stops at the first item
// that lacks a required object.
template <class Rec, class Read>
int readItems(const cJSON *array, uint32_t count, Rec *out, Read read) {
  // A caller may leave out an array it has no use for. That is a success, and the section's count
  // is still reported, since the sizes are set before the entries are read.
  if (out == nullptr || array == nullptr) return kZezeOk;
  uint32_t i = 0;
  // Bounded by the list and by the count. The count has been checked against the caller's
  // capacity, so it is what keeps out[i] in range.
  for (const cJSON *e = array->child; e != nullptr && i < count; e = e->next, ++i) {
    // The failed entry keeps whatever its reader had written, and the entries before it stay
    // complete.
    const int rc = read(e, out[i]);
    if (rc != kZezeOk) return rc;
  }
  return kZezeOk;
}

// The scene read's path: the wall by its code (percent-encoded) when the
// record names one, else by number.
int scenePath(const char *name, const tagTALVEXXWSceneDetailInfo &d, uint32_t wallID,
              const std::string &tail, std::string &path) {
  // The length is bounded by the field, so a code that fills it to the last byte without a
  // terminator is not read past its end.
  const std::string code(d.szTVWallCode, strnlen(d.szTVWallCode, sizeof d.szTVWallCode));
  std::string wall;
  // Yields the path segment for the wall: "hall 1" becomes "hall%201", and an empty code with wall
  // 7 becomes "7". A code with a control character is refused, and the callers then return before
  // sending anything.
  if (xwWallSegment(code.c_str(), wallID, wall) != kZezeOk) {
    SDK_LOG_AS(4, name, "Invalid param, TV wall code refused");
    return kZezeInvalidParam;
  }
  path = std::string(kWalls) + "/" + wall + tail;
  return kZezeOk;
}

}  // namespace

std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeSceneDetail() { return kTables; }

// Works in two stages. First it settles how many entries each section has and checks those numbers
// against the capacities in the size fields; only then does it fill the arrays, section by
// section. The size fields work both ways: capacity on entry, the scene's own count on return once
// the sections have been checked.
int praseXWSceneInfo(const cJSON *pJsData, tagTALVEXXWSceneDetailInfo *pstSceneDetailInfo) {
  if (pJsData == nullptr || pstSceneDetailInfo == nullptr) {
    SDK_LOG(4, "praseXWSceneInfo, pJsData or pstSceneDetailInfo is NULL");
    return kZezeInvalidParam;
  }
  tagTALVEXXWSceneDetailInfo &d = *pstSceneDetailInfo;
  // Done before any check of the sections, so the name and the other head members are filled in
  // even when the call ends with 105 or -1.
  zezeRead(pJsData, kHeadTable, d);

  // Pointers to the size fields in section order, so the loops below can treat the five sections
  // alike. They point into the caller's record; writing through them changes it at once.
  uint32_t *const sizes[kSectionCount] = {&d.udwVirtualLEDSize, &d.udwWndSize, &d.udwLiveBindSize,
                                          &d.udwSequenceBindSize, &d.udwWindowsSequenceBindSize};
  Counts given{};
  zezeRead(pJsData, kCountsTable, given);
  uint32_t counts[kSectionCount] = {given.leds, given.windows, given.liveBinds, given.seqBinds,
                                    given.groupBinds};
  const cJSON *arrays[kSectionCount] = {};
  // Decided on the counts alone, before any array is looked at: a scene that gives no counts but
  // sends three windows still reports 0 windows and succeeds.
  if (std::all_of(std::begin(counts), std::end(counts), [](uint32_t c) { return c == 0; })) {
    SDK_LOG(4, "praseXWSceneInfo succeed, SceneInfo is NULL");
    for (uint32_t *size : sizes) *size = 0;
    return kZezeOk;
  }
  // The arrays, not the counts, say how many entries there are.
  for (int p = 0; p < kSectionCount; ++p) {
    const cJSON *array = zezeMember(pJsData, kSections[p].array);
    if (cJSON_IsArray(array)) {
      arrays[p] = array;
      // The array's length replaces the stated count, whichever is larger. WindowNum 2 with five
      // windows sent gives 5, and it is 5 that the capacity must cover.
      counts[p] = arrayLength(array);
      continue;
    }
    // Logged for a section with count 0 as well, though that one is accepted; only a nonzero count
    // without its array fails. The size fields have not been changed yet, so on failure the caller
    // still has its capacities.
    SDK_LOG(4, kSections[p].absentLine, counts[p]);
    if (counts[p] != 0) return kZezeFailed;
  }

  // All or nothing: no entry is written unless every section fits.
  bool fits = true;
  // Every section is compared, and a capacity equal to the count is enough.
  for (int p = 0; p < kSectionCount; ++p) fits = fits && *sizes[p] >= counts[p];
  if (!fits) {
    SDK_LOG(4, "praseXWSceneInfo fail,  Need more memory");
    // Prints all five pairs as capacity != count, including those that fit, such as "2 != 1". It
    // has to come before the loop below, which overwrites the capacities it prints.
    SDK_LOG(4,
            "praseXWSceneInfo fail,  udwVirtualLEDSize : %u != %u, udwWndSize : %u != %u, "
            "udwLiveBindSize : %u != %u, udwSequenceBindSize : %u != %u, "
            "udwWindowsSequenceBindSize: %u != %u ",
            d.udwVirtualLEDSize, counts[kLeds], d.udwWndSize, counts[kWindows], d.udwLiveBindSize,
            counts[kLiveBinds], d.udwSequenceBindSize, counts[kSeqBinds],
            d.udwWindowsSequenceBindSize, counts[kGroupBinds]);
    // All counts go back together, so a caller can start with zero sizes, allocate all five arrays
    // from one 105 and call again.
    for (int p = 0; p < kSectionCount; ++p) *sizes[p] = counts[p];
    return kZezeNoMemory;
  }
  // Set before the entries are read. If an entry then fails, the sizes still give the full counts,
  // so on -1 they do not tell how many entries were filled.
  for (int p = 0; p < kSectionCount; ++p) *sizes[p] = counts[p];

  // Sections are filled in enum order and the first failure skips the rest: a bad LED leaves
  // windows and bindings untouched, while a bad live binding comes after complete LEDs and
  // windows.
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

// The record is input as well as output: its wall code or, when that is empty, its udwTVWallID
// names the wall, and its sizes and pointers describe the caller's arrays.
int32_t CDisplayZEZE::getXWSceneInfo(uint32_t udwSceneID,
                                     tagTALVEXXWSceneDetailInfo *pstSceneDetailInfo) {
  if (pstSceneDetailInfo == nullptr) return kZezeInvalidParam;
  std::string path;
  // The path must be finished before the reply is read, because the reader overwrites the wall ID
  // and code it is built from.
  int rc = scenePath(__func__, *pstSceneDetailInfo, pstSceneDetailInfo->udwTVWallID,
                     formatText("/Scenes/%u", udwSceneID), path);
  if (rc != kZezeOk) return rc;
  CZezeReply reply;
  rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  // A refused or failed request returns here, before the reader runs, so the record stays as the
  // caller passed it.
  if (rc != kZezeOk) return rc;
  rc = praseXWSceneInfo(reply.data, pstSceneDetailInfo);
  if (rc != kZezeOk) SDK_LOG(4, "Parse Sence Detail Info fail, retcode : %d ", rc);
  return rc;
}

// Here udwTVWallID comes from the argument and the record's own number is ignored. A wall code in
// the record still wins over the argument, so the code must be empty for a read by number.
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
  // Differs from the line in getXWSceneInfo by the missing space at the end; the tests match both
  // texts to the newline.
  if (rc != kZezeOk) SDK_LOG(4, "Parse Sence Detail Info fail, retcode : %d", rc);
  return rc;
}

}  // namespace ns_RirIRE
