// CDisplayZEZE: the windows of a wall and the panes they are split into.
#include "sdk/zeze/display_zeze_windows.h"

#include <algorithm>
#include <climits>
#include <span>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_id_result.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

// The collection path, used to create and list windows and to delete several at once. windowPath()
// adds the ID that addresses a single one.
std::string windowsPath(uint32_t wall) {
  return formatText("/ZEZE/V1.0/System/Displayer/TVWalls/%u/Scenes/Windows", wall);
}

std::string windowPath(uint32_t wall, uint32_t wnd) {
  return windowsPath(wall) + formatText("/%u", wnd);
}

// A table ties record members to JSON names and kinds. zezeWrite and zezeRead both work from such
// tables, so a change in a shared one like this alters the bodies sent as well as the replies
// read.
constexpr ZezeField kPointFields[] = {
    ZEZE_FIELD(tagTALVEXXWPoint, udwX, "X", UInt32),
    ZEZE_FIELD(tagTALVEXXWPoint, udwY, "Y", UInt32),
};
constexpr ZezeTable kPoint{kPointFields, sizeof(tagTALVEXXWPoint)};

// Request bodies use this table whole. readWindow() instead goes through the two corners by hand,
// so that it can tell which one is missing.
constexpr ZezeField kAreaFields[] = {
    ZEZE_OBJECT(tagTALVEXXWArea, stTopLeft, "TopLeft", kPoint),
    ZEZE_OBJECT(tagTALVEXXWArea, stBotRight, "BotRight", kPoint),
};
constexpr ZezeTable kArea{kAreaFields, sizeof(tagTALVEXXWArea)};

// The channel is read as a signed number here, so a negative value survives. The channel in
// kBindInfo below is unsigned.
constexpr ZezeField kPaneFields[] = {
    ZEZE_FIELD(tagTALVEXXWPaneInfo, udwPaneID, "PaneID", UInt32),
    ZEZE_FIELD(tagTALVEXXWPaneInfo, dwVideoInChannelID, "VideoInChannelID", Int32),
    ZEZE_FIELD(tagTALVEXXWPaneInfo, udwStreamID, "StreamID", UInt32),
    ZEZE_FIELD(tagTALVEXXWPaneInfo, udwSessionID, "SessionID", UInt32),
    ZEZE_FIELD(tagTALVEXXWPaneInfo, udwTransMode, "TransMode", UInt32),
    ZEZE_FIELD(tagTALVEXXWPaneInfo, udwSessionType, "SessionType", UInt32),
};
constexpr ZezeTable kPane{kPaneFields, sizeof(tagTALVEXXWPaneInfo)};

// Each member of a window once, its JSON name and kind; the bodies and
// readers below are only the orders devices expect them in.
#define WND(m, name, K) ZEZE_FIELD(tagTALVEXXWSceneWndInfo, m, name, K)
// "ID" is sent by most window bodies but not by kWindowInfoNew, where the device's reply supplies
// it.
constexpr ZezeField kWndID = WND(udwID, "ID", UInt32);
constexpr ZezeField kWndName = WND(szName, "Name", Text);
constexpr ZezeField kWndStatus = WND(udwStatus, "Status", UInt32);
constexpr ZezeField kWndType = WND(udwWindowType, "WindowType", UInt32);
constexpr ZezeField kWndDecode = WND(udwDecodeChlID, "DecodeChlID", UInt32);
constexpr ZezeField kWndSplitMode = WND(udwSplitScreenMod, "SplitScreenMod", UInt32);
constexpr ZezeField kWndLayer = WND(udwLayer, "Layer", UInt32);
constexpr ZezeField kWndTransparency = WND(udwTransparency, "Transparency", UInt32);
constexpr ZezeField kWndZoom = WND(udwZoomType, "ZoomType", UInt32);
constexpr ZezeField kWndSplitIndex = WND(udwSplitIndex, "SplitIndex", UInt32);
constexpr ZezeField kWndScale = WND(udwScaleStatus, "ScaleStatus", UInt32);
constexpr ZezeField kWndScheme = WND(udwSchemeResID, "SchemeResID", UInt32);
constexpr ZezeField kWndSeq = WND(udwSeqStatus, "SeqStatus", UInt32);
// This is also the count that goes with the pane list in kWindowTail. The request bodies that use
// it send the number without the panes themselves.
constexpr ZezeField kWndPaneNum = WND(udwPaneInfoNum, "PaneInfoNum", UInt32);
// Nested through kArea, so it is written as
// "Area":{"TopLeft":{"X":0,"Y":0},"BotRight":{"X":1920,"Y":1080}}.
constexpr ZezeField kWndArea = ZEZE_OBJECT(tagTALVEXXWSceneWndInfo, stArea, "Area", kArea);
#undef WND

// A window as its reply holds it, before and after its area: the members
// after it are read only when the whole area is there.
constexpr ZezeField kWindowHeadFields[] = {
    kWndID,    kWndName,         kWndStatus, kWndType,       kWndDecode, kWndSplitMode,
    kWndLayer, kWndTransparency, kWndZoom,   kWndSplitIndex, kWndScale,
};
// "Area" is left out on purpose: readWindow() handles it between this table and kWindowTail.
constexpr ZezeTable kWindowHead{kWindowHeadFields, sizeof(tagTALVEXXWSceneWndInfo)};
// "PaneInfoNum" stands before the list because the list row names the same member, udwPaneInfoNum,
// as its count.
constexpr ZezeField kWindowTailFields[] = {
    kWndScheme,
    kWndSeq,
    kWndPaneNum,
    ZEZE_LIST(tagTALVEXXWSceneWndInfo, astPaneInfoList, udwPaneInfoNum, "PaneInfoList", nullptr,
              kPane),
};
constexpr ZezeTable kWindowTail{kWindowTailFields, sizeof(tagTALVEXXWSceneWndInfo)};

// A window's body on change: "ID", then the fields whose bit is set, in the
// order devices expect them.
#define WHEN(bit, field) ZEZE_WHEN(tagTALVEXXWSceneWndInfo, udwModifyMask, bit, field)
// A member whose bit is clear is not sent, whatever value it holds. A mask of 0x12 (0x10 and 0x2)
// sends ID, Name and Layer, and a mask of 0 sends the ID alone. The bits do not follow the order
// of the rows, so a row must be moved together with its own bit.
constexpr ZezeField kWindowChangeFields[] = {
    kWndID,
    WHEN(0x20, kWndStatus),
    WHEN(0x10, kWndName),
    WHEN(0x40, kWndType),
    WHEN(0x80, kWndDecode),
    WHEN(0x1, kWndSplitMode),
    WHEN(0x2, kWndLayer),
    WHEN(0x4, kWndTransparency),
    WHEN(0x100, kWndZoom),
    WHEN(0x2000, kWndScale),
    WHEN(0x200, kWndSplitIndex),
    WHEN(0x400, kWndScheme),
    WHEN(0x800, kWndSeq),
    WHEN(0x1000, kWndPaneNum),
    WHEN(0x8, kWndArea),
};
#undef WHEN
constexpr ZezeTable kWindowChange{kWindowChangeFields, sizeof(tagTALVEXXWSceneWndInfo)};

// createXWWnd's body.
constexpr ZezeField kWindowNewFields[] = {
    kWndID, kWndName, kWndSplitMode, kWndLayer, kWndTransparency, kWndArea,
};
// The ID sent here is a request at most: createXWWnd() replaces it in the caller's record with the
// one it reads from the reply.
constexpr ZezeTable kWindowNew{kWindowNewFields, sizeof(tagTALVEXXWSceneWndInfo)};

// createXWWndInfo's body.
constexpr ZezeField kWindowInfoNewFields[] = {
    kWndName, kWndStatus,     kWndType,   kWndDecode, kWndSplitMode, kWndLayer, kWndTransparency,
    kWndZoom, kWndSplitIndex, kWndScheme, kWndSeq,    kWndPaneNum,   kWndScale, kWndArea,
};
constexpr ZezeTable kWindowInfoNew{kWindowInfoNewFields, sizeof(tagTALVEXXWSceneWndInfo)};

// A window of a batch create: its members sit in the element itself, after
// the element's "ReqSeq".
constexpr ZezeField kBatchAddWindowFields[] = {
    kWndID,    kWndStatus,       kWndName,  kWndDecode, kWndSplitMode,
    kWndLayer, kWndTransparency, kWndScale, kWndArea,
};
// These rows describe the inner window record, not the batch entry around it, so they must be
// written from stSceneWindowInfo.
constexpr ZezeTable kBatchAddWindow{kBatchAddWindowFields, sizeof(tagTALVEXXWSceneWndInfo)};

// A window of a batch change, as the element's "SceneWindowInfo".
constexpr ZezeField kBatchWindowFields[] = {
    kWndID,   kWndStatus, kWndName,       kWndType,  kWndDecode,       kWndSplitMode,
    kWndZoom, kWndScale,  kWndSplitIndex, kWndLayer, kWndTransparency, kWndArea,
};
// Unlike kWindowChange, this table ignores udwModifyMask. Each window of a batch change goes out
// with all of these members, so the caller has to fill them all in.
constexpr ZezeTable kBatchWindow{kBatchWindowFields, sizeof(tagTALVEXXWSceneWndInfo)};

// Only the part of a batch entry that lies outside its window. createXWBatchWnd() writes it first
// and then adds the window's members to the same object.
constexpr ZezeField kBatchReqSeqFields[] = {
    ZEZE_FIELD(tagTALVEXXWBatchSceneWndInfo, udwReqSeq, "ReqSeq", UInt32),
};
constexpr ZezeTable kBatchReqSeq{kBatchReqSeqFields, sizeof(tagTALVEXXWBatchSceneWndInfo)};

// Here the window stays an object of its own, giving {"ReqSeq":1,"SceneWindowInfo":{...}}, where a
// batch create puts everything on one level.
constexpr ZezeField kBatchChangeFields[] = {
    ZEZE_FIELD(tagTALVEXXWBatchSceneWndInfo, udwReqSeq, "ReqSeq", UInt32),
    ZEZE_OBJECT(tagTALVEXXWBatchSceneWndInfo, stSceneWindowInfo, "SceneWindowInfo", kBatchWindow),
};
constexpr ZezeTable kBatchChange{kBatchChangeFields, sizeof(tagTALVEXXWBatchSceneWndInfo)};

constexpr ZezeField kBatchOperationFields[] = {
    ZEZE_FIELD(tagTALVEXXWBatchWndInfo, udwOperation, "Operation", UInt32),
    ZEZE_FIELD(tagTALVEXXWBatchWndInfo, udwNum, "Num", UInt32),
};
constexpr ZezeTable kBatchOperation{kBatchOperationFields, sizeof(tagTALVEXXWBatchWndInfo)};

// A batch create sends only the number of windows. The "Operation" of kBatchOperation belongs to
// the batch change.
constexpr ZezeField kBatchNumFields[] = {
    ZEZE_FIELD(tagTALVEXXWBatchWndInfo, udwNum, "Num", UInt32),
};
constexpr ZezeTable kBatchNum{kBatchNumFields, sizeof(tagTALVEXXWBatchWndInfo)};

// The delete uses the result record as its input: udwID goes out as "WindowID", while a create's
// reply fills the same member from "ID".
constexpr ZezeField kBatchDeleteFields[] = {
    ZEZE_FIELD(tagTALVEXXWBatchWndResult, udwReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(tagTALVEXXWBatchWndResult, udwID, "WindowID", UInt32),
};
constexpr ZezeTable kBatchDelete{kBatchDeleteFields, sizeof(tagTALVEXXWBatchWndResult)};

constexpr ZezeField kBatchDeleteNumFields[] = {
    ZEZE_FIELD(tagTALVEXXWBatchWndResultList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kBatchDeleteNum{kBatchDeleteNumFields, sizeof(tagTALVEXXWBatchWndResultList)};

// A batch's reply beside its results.
constexpr ZezeField kBatchReplyFields[] = {
    ZEZE_FIELD(tagTALVEXXWBatchWndResultList, udwNum, "Num", UInt32),
    ZEZE_FIELD(tagTALVEXXWBatchWndResultList, udwLastChange, "LastChange", UInt32),
};
constexpr ZezeTable kBatchReply{kBatchReplyFields, sizeof(tagTALVEXXWBatchWndResultList)};

// For replies to a batch change, which are read without a window ID. kBatchResultId adds the ID
// for a batch create.
constexpr ZezeField kBatchResultFields[] = {
    ZEZE_FIELD(tagTALVEXXWBatchWndResult, udwReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(tagTALVEXXWBatchWndResult, udwResultCode, "ResultCode", UInt32),
};
constexpr ZezeTable kBatchResult{kBatchResultFields, sizeof(tagTALVEXXWBatchWndResult)};
constexpr ZezeField kBatchResultIdFields[] = {
    ZEZE_FIELD(tagTALVEXXWBatchWndResult, udwReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(tagTALVEXXWBatchWndResult, udwResultCode, "ResultCode", UInt32),
    ZEZE_FIELD(tagTALVEXXWBatchWndResult, udwID, "ID", UInt32),
};
constexpr ZezeTable kBatchResultId{kBatchResultIdFields, sizeof(tagTALVEXXWBatchWndResult)};

constexpr ZezeField kBindServiceFields[] = {
    ZEZE_FIELD(tagTALVEXXWPaneBindInfo, udwVideoInChannelID, "VideoInChannelID", UInt32),
    ZEZE_FIELD(tagTALVEXXWPaneBindInfo, udwStreamID, "StreamID", UInt32),
};
constexpr ZezeTable kBindInfo{kBindServiceFields, sizeof(tagTALVEXXWPaneBindInfo)};
// The wall, window and pane being bound are not part of the body. modifyXWPaneBindService() puts
// them into the path.
constexpr ZezeField kPaneBindFields[] = {
    ZEZE_FIELD(tagTALVEXXWPaneBindService, udwOperation, "Operation", UInt32),
    ZEZE_OBJECT(tagTALVEXXWPaneBindService, stPaneBindInfo, "PaneBindInfo", kBindInfo),
};
constexpr ZezeTable kPaneBind{kPaneBindFields, sizeof(tagTALVEXXWPaneBindService)};

// The list form of a delete: the IDs sent and a result code per ID.
struct IDCount {
  // Signed like dwNum in the caller's list, which is checked for negative values before it gets
  // here.
  int32_t nums;
};
constexpr ZezeField kIDCountFields[] = {ZEZE_FIELD(IDCount, nums, "Nums", Int32)};
constexpr ZezeTable kIDCount{kIDCountFields, sizeof(IDCount)};
// Only the code is read back, so the dwID that the caller sent stays beside its result.
constexpr ZezeField kIDResultFields[] = {
    ZEZE_FIELD(tagTALVEXIDResultInfo, dwResultCode, "ResultCode", Int32),
};
constexpr ZezeTable kIDResult{kIDResultFields, sizeof(tagTALVEXIDResultInfo)};

struct WindowCount {
  // Held apart from the caller's list so that the number the reply states can limit how many
  // windows are read.
  uint32_t num;
};
constexpr ZezeField kWindowCountFields[] = {ZEZE_FIELD(WindowCount, num, "Num", UInt32)};
constexpr ZezeTable kWindowCount{kWindowCountFields, sizeof(WindowCount)};

// What a window's create answers.
struct WindowCreated {
  // The two values belong to different caller variables, so they are read into this record first
  // and handed out afterwards.
  uint32_t lastChange;
  uint32_t id;
};
constexpr ZezeField kWindowCreatedFields[] = {
    ZEZE_FIELD(WindowCreated, lastChange, "LastChange", UInt32),
    ZEZE_FIELD(WindowCreated, id, "ID", UInt32),
};
constexpr ZezeTable kWindowCreated{kWindowCreatedFields, sizeof(WindowCreated)};

// The tables have internal linkage, so this list is how code elsewhere reaches them through
// zezeTablesOfDisplayZezeWindows(). A table added above needs a row here to be seen there.
constexpr ZezeNamedTable kTables[] = {
    {"kPoint", &kPoint},
    {"kArea", &kArea},
    {"kPane", &kPane},
    {"kWindowHead", &kWindowHead},
    {"kWindowTail", &kWindowTail},
    {"kWindowChange", &kWindowChange},
    {"kWindowNew", &kWindowNew},
    {"kWindowInfoNew", &kWindowInfoNew},
    {"kBatchAddWindow", &kBatchAddWindow},
    {"kBatchWindow", &kBatchWindow},
    {"kBatchReqSeq", &kBatchReqSeq},
    {"kBatchChange", &kBatchChange},
    {"kBatchOperation", &kBatchOperation},
    {"kBatchNum", &kBatchNum},
    {"kBatchDelete", &kBatchDelete},
    {"kBatchDeleteNum", &kBatchDeleteNum},
    {"kBatchReply", &kBatchReply},
    {"kBatchResult", &kBatchResult},
    {"kBatchResultId", &kBatchResultId},
    {"kBindInfo", &kBindInfo},
    {"kPaneBind", &kPaneBind},
    {"kIDCount", &kIDCount},
    {"kIDResult", &kIDResult},
    {"kWindowCount", &kWindowCount},
    {"kWindowCreated", &kWindowCreated},
};

// A window's reply over `w`; 204 when it lacks its area or a corner of it,
// logged as `lines` name the part.
struct AreaLines {
  // The texts come from the caller, because reading one window and reading a list log the same gap
  // in different words.
  const char *area;
  const char *topLeft;
  const char *botRight;
};

// The record is filled step by step and not rolled back. If "BotRight" is missing, the head
// members and the top left corner have already been overwritten, while the right corner and the
// tail keep their old values. Callers must not use the record after an error.
int readWindow(const cJSON *d, tagTALVEXXWSceneWndInfo &w, const AreaLines &lines) {
  zezeRead(d, kWindowHead, w);
  // Reading the area through kArea in one go would not show which part was absent. Going member by
  // member gives each gap its own log line and the error result.
  const cJSON *area = zezeMember(d, "Area");
  if (area == nullptr) {
    SDK_LOG(4, "%s", lines.area);
    return kZezeJsonError;
  }
  const cJSON *tl = zezeMember(area, "TopLeft");
  if (tl == nullptr) {
    SDK_LOG(4, "%s", lines.topLeft);
    return kZezeJsonError;
  }
  zezeRead(tl, kPoint, w.stArea.stTopLeft);
  const cJSON *br = zezeMember(area, "BotRight");
  if (br == nullptr) {
    SDK_LOG(4, "%s", lines.botRight);
    return kZezeJsonError;
  }
  zezeRead(br, kPoint, w.stArea.stBotRight);
  // Last on purpose: a window without a complete area must not get its scheme, sequence state or
  // panes.
  zezeRead(d, kWindowTail, w);
  return kZezeOk;
}

// The lines of the two readers.
constexpr AreaLines kListedLines{"GetXWSceneInfo failed, area is null, retcode: 0 ",
                                 "GetXWSceneInfo failed, top left is null, retcode: 0 ",
                                 "GetXWSceneInfo failed, bottom right is null, retcode: 0 "};
constexpr AreaLines kOneLines{"GetXWSceneInfo failed, area is null, retcode: 0",
                              "GetXWSceneInfo failed, top left is null",
                              "GetXWSceneInfo failed, bottom right is null"};

// One path serves all three batch calls. The verb tells them apart: Post creates, Put changes and
// Delete removes.
std::string batchPath(uint32_t wall) {
  return formatText("/ZEZE/V1.0/System/Displayer/TVWalls/%u/Scenes/BatchWindows", wall);
}

// Copies the reply's per-window results into the caller's entries: at most
// as many as the reply counted and as the request sent.
void readBatchResults(const cJSON *results, uint32_t sent, bool withId,
                      tagTALVEXXWBatchWndResultList &out) {
  // out.udwNum must already hold the reply's "Num", so kBatchReply has to be read first. With 3
  // results in the array, a "Num" of 5 and 2 windows sent, 2 are copied. No capacity is passed in,
  // so the caller's array needs room for as many entries as windows were sent.
  const uint32_t n = std::min({arrayLength(results), out.udwNum, sent});
  zezeReadArray(results, withId ? kBatchResultId : kBatchResult, out.pstResultInfo, n);
  // From here on the count means entries actually copied, which can be less than the number the
  // device stated.
  out.udwNum = n;
}

}  // namespace

// The span covers a static array, so callers may keep it for as long as the program runs.
std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeWindows() { return kTables; }

// Goes through the same table as the window bodies, so an area added by other code has the same
// members in the same order.
void addXWArea(cJSON *obj, const tagTALVEXXWArea &area) {
  zezeAttach(obj, "Area", zezeWrite(kArea, area));
}

// Uses the same table as the pane list in kWindowTail, so a pane read alone and one read within
// its window fill the same members. The log line is the same whichever of the two pointers is
// null.
int parseXWPaneInfo(const cJSON *item, tagTALVEXXWPaneInfo *pane) {
  if (item == nullptr || pane == nullptr) {
    SDK_LOG(4, "parseXWPaneInfo, pJsPaneInfo is NULL");
    return kZezeInvalidParam;
  }
  zezeRead(item, kPane, *pane);
  return kZezeOk;
}

int32_t CDisplayZEZE::createXWWnd(uint32_t udwTVWallID, tagTALVEXXWSceneWndInfo *pstWndInfo,
                                  uint32_t *pudwLastChange) {
  // Both pointers are needed, because a successful create writes the new ID to one and the change
  // number to the other.
  if (pstWndInfo == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Post, windowsPath(udwTVWallID),
                          zezePrint(zezeWrite(kWindowNew, *pstWndInfo))},
                         reply);
  if (rc != kZezeOk) return rc;
  // Starts from the caller's present values, so whatever the read does not fill is written back
  // unchanged below.
  WindowCreated created{*pudwLastChange, pstWndInfo->udwID};
  zezeRead(reply.data, kWindowCreated, created);
  *pudwLastChange = created.lastChange;
  // From now on the record names the created window, so it can go straight to modifyXWWndInfo() or
  // getXWWndInfo(), which build their path from this ID.
  pstWndInfo->udwID = created.id;
  return kZezeOk;
}

int32_t CDisplayZEZE::getXWWndInfo(uint32_t udwTVWallID, tagTALVEXXWSceneWndInfo *pstWndInfo) {
  // The record is input as well as output: its udwID picks the window to read, and the reply's
  // members are then read over it.
  if (pstWndInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get, windowPath(udwTVWallID, pstWndInfo->udwID), "", kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  // On an error from here the record may be partly overwritten, while a failed request returns
  // earlier and leaves it alone.
  return readWindow(reply.data, *pstWndInfo, kOneLines);
}

int32_t CDisplayZEZE::getXWWndInfoList(uint32_t udwTVWallID,
                                       tagTALVEXXWSceneWndInfoList *pstWndInfoList) {
  if (pstWndInfoList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, windowsPath(udwTVWallID), "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  // Starting at zero means that a reply whose count is not read counts as having no windows.
  WindowCount num{0};
  zezeRead(reply.data, kWindowCount, num);
  const cJSON *windows = zezeMember(reply.data, "SceneWindows");
  // A missing array is an error only when the reply claims to have windows. With "Num" at 0 the
  // call succeeds and adds nothing.
  if (num.num != 0 && windows == nullptr) {
    SDK_LOG(4, "GetXWWndInfoList failed, window info list is null");
    return kZezeFailed;
  }
  // "Num" counts the windows; an array shorter than that ends the list.
  uint32_t i = 0;
  // Both limits apply: a "Num" of 3 with two elements gives 2 windows, and a "Num" of 1 with two
  // elements gives 1. A null start covers the reply without an array.
  for (const cJSON *e = windows != nullptr ? windows->child : nullptr; e != nullptr && i < num.num;
       e = e->next, ++i) {
    // A new zeroed record for each element, so a member that one window lacks cannot be inherited
    // from the window before it.
    tagTALVEXXWSceneWndInfo w{};
    const int wrc = readWindow(e, w, kListedLines);
    // One window without a complete area ends the whole read. Those before it are already in the
    // caller's list and stay there, so an error does not mean that the list is empty.
    if (wrc != kZezeOk) return wrc;
    // Appends to whatever the list held. It is not cleared here, so a caller that reuses a list
    // has to empty it first.
    pstWndInfoList->lstSceneWndInfo.push_back(w);
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::createXWWndInfo(uint32_t udwTVWallID, tagTALVEXXWSceneWndInfo *pstWndInfo) {
  if (pstWndInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Post, windowsPath(udwTVWallID),
                          zezePrint(zezeWrite(kWindowInfoNew, *pstWndInfo)), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  // The body carries no ID, so this is where the caller's record learns which window it now stands
  // for.
  xwReadCreatedID(reply, pstWndInfo->udwID);
  return kZezeOk;
}

int32_t CDisplayZEZE::modifyXWWndInfo(uint32_t udwTVWallID, tagTALVEXXWSceneWndInfo *pstWndInfo,
                                      uint32_t *pudwLastChange) {
  // The request depends on two members besides the values: udwID chooses the window in the path,
  // and udwModifyMask chooses which values are sent.
  if (pstWndInfo == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Put, windowPath(udwTVWallID, pstWndInfo->udwID),
                          zezePrint(zezeWrite(kWindowChange, *pstWndInfo)), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  xwReadLastChange(reply.data, *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::deleteXWWndInfo(uint32_t udwTVWallID, uint32_t udwWndID,
                                      uint32_t *pudwLastChange) {
  // Checked before sending, so a call that could not report its change number does not delete
  // anything.
  if (pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Delete, windowPath(udwTVWallID, udwWndID), ""}, reply);
  if (rc != kZezeOk) return rc;
  xwReadLastChange(reply.data, *pudwLastChange);
  return kZezeOk;
}

// The list form: one request for several windows, a result per ID matched
// by position. A negative count names no windows and is refused.
int32_t CDisplayZEZE::deleteXWWndInfo(uint32_t udwTVWallID,
                                      tagTALVEXIDResultList *pstIDResultList) {
  // The negative check has to come before the vector is sized: -1 converted to size_t would be an
  // enormous length. A count of zero passes even with a null array, and the request is still sent.
  if (pstIDResultList == nullptr || pstIDResultList->dwNum < 0 ||
      (pstIDResultList->dwNum > 0 && pstIDResultList->pstResultList == nullptr)) {
    return kZezeInvalidParam;
  }
  const int32_t num = pstIDResultList->dwNum;
  std::vector<int32_t> ids(static_cast<size_t>(num));
  // The IDs sit inside larger records, so they are gathered into a plain array that can be written
  // as JSON numbers.
  for (int32_t i = 0; i < num; ++i) ids[i] = pstIDResultList->pstResultList[i].dwID;
  // For windows 3 and 7 the body becomes {"Nums":2,"IDs":[3,7]}.
  cJSON *root = zezeWrite(kIDCount, IDCount{num});
  zezeAttach(root, "IDs", zezeWriteNumbers(ids.data(), static_cast<uint32_t>(num)));
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Delete, windowsPath(udwTVWallID), zezePrint(root)}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *results = zezeMember(reply.data, "Result");
  // By now the device has accepted the request, so this error means that the results are unknown,
  // not that no window was deleted.
  if (!cJSON_IsArray(results)) {
    SDK_LOG(4, "DeleteByUrl, Result Data is NULL");
    return kZezeJsonError;
  }
  // The limit is the number of IDs sent, which is also what the caller's array holds, so a longer
  // reply cannot write past it.
  zezeReadArray(results, kIDResult, pstIDResultList->pstResultList, static_cast<uint32_t>(num));
  return kZezeOk;
}

int32_t CDisplayZEZE::deleteXWBatchWnd(uint32_t udwTimeout, uint32_t udwTVWallID,
                                       tagTALVEXXWBatchWndResultList *pstBatchWndResultList) {
  // A count of zero needs no array. Any other count must have one, because the entries are read to
  // build the body.
  if (pstBatchWndResultList == nullptr ||
      (pstBatchWndResultList->udwNum != 0 && pstBatchWndResultList->pstResultInfo == nullptr)) {
    return kZezeInvalidParam;
  }
  // The result list serves as the request here. One entry with sequence 1 and window 5 gives
  // {"Num":1,"BatchDeleteWindows":[{"ReqSeq":1,"WindowID":5}]}.
  cJSON *root = zezeWrite(kBatchDeleteNum, *pstBatchWndResultList);
  zezeAttach(root, "BatchDeleteWindows",
             zezeWriteArray(kBatchDelete, pstBatchWndResultList->pstResultInfo,
                            pstBatchWndResultList->udwNum));
  CZezeReply reply;
  // The timeout is unsigned in this call but signed in the helper. Capping it first turns
  // 4294967295 into 2147483647, where a plain cast would give -1.
  const int rc = zezeDeleteWithTime(batchPath(udwTVWallID), zezePrint(root),
                                    static_cast<int32_t>(std::min<uint32_t>(udwTimeout, INT32_MAX)),
                                    reply, __func__);
  if (rc != kZezeOk) return rc;
  // Only the change number is taken from the reply. The entries stay as they were sent, so their
  // udwResultCode says nothing about this delete.
  xwReadLastChange(reply.data, pstBatchWndResultList->udwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::modifyXWPaneBindService(tagTALVEXXWPaneBindService *pstPaneBindService) {
  if (pstPaneBindService == nullptr) return kZezeInvalidParam;
  const tagTALVEXXWPaneBindService &b = *pstPaneBindService;
  // No reply is passed in because nothing from it is needed: the result of the request is the
  // result of the call.
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("/ZEZE/V1.0/System/Displayer/TVWalls/%u/Scenes/Windows/%u/"
                                    "Panes/%u/BindInfo",
                                    b.stDisplayerID.udwTVWallID, b.stDisplayerID.udwWndID,
                                    b.stDisplayerID.udwPaneID),
                         zezePrint(zezeWrite(kPaneBind, b)), kZezePathShort});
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
  cJSON *root = zezeWrite(kBatchNum, *pstWndInfo);
  // The first of two passes. It makes one object per window holding just "ReqSeq"; the loop below
  // then adds the window's own members to it, which keeps "ReqSeq" in front.
  cJSON *items = zezeWriteArray(kBatchReqSeq, pstWndInfo->pstSceneWinInfo, pstWndInfo->udwNum);
  uint32_t i = 0;
  // The counter moves in step with the list, so object i must belong to entry i. Leaving an entry
  // out of the array above would give later windows the wrong sequence numbers.
  for (cJSON *o = items->child; o != nullptr; o = o->next, ++i)
    zezeWriteFields(o, kBatchAddWindow, &pstWndInfo->pstSceneWinInfo[i].stSceneWindowInfo);
  zezeAttach(root, "BatchAddWindows", items);
  CZezeReply reply;
  // The timeout is capped for the same reason as in deleteXWBatchWnd(): a value above INT32_MAX
  // would turn negative in the cast.
  const int rc = zezePostWithTime(batchPath(udwTVWallID), zezePrint(root),
                                  static_cast<int32_t>(std::min<uint32_t>(udwTimeout, INT32_MAX)),
                                  reply, __func__);
  if (rc != kZezeOk) return rc;
  // Has to come before readBatchResults(), which takes the reply's count from udwNum.
  zezeRead(reply.data, kBatchReply, *pstResultWndInfo);
  const cJSON *results = zezeMember(reply.data, "Result");
  // The change number and count have been read by this point, although the call reports an error.
  // The create request itself went through.
  if (!cJSON_IsArray(results)) {
    SDK_LOG(4, "RelatedChannel List is NULL");
    return kZezeNothingFound;
  }
  // With IDs, because the caller needs them to address the new windows. "ReqSeq" ties each ID to
  // the window that was sent.
  readBatchResults(results, pstWndInfo->udwNum, true, *pstResultWndInfo);
  return kZezeOk;
}

int32_t CDisplayZEZE::modifyBatchWnd(uint32_t udwTVWallID, tagTALVEXXWBatchWndInfo *pstWndInfo,
                                     tagTALVEXXWBatchWndResultList *pstResultWndInfo) {
  if (pstWndInfo == nullptr || pstResultWndInfo == nullptr) return kZezeInvalidParam;
  cJSON *root = zezeWrite(kBatchOperation, *pstWndInfo);
  // Set only when there are windows to send. It limits both the body's array and, after the reply,
  // the number of results copied.
  uint32_t sent = 0;
  // Not refused as in createXWBatchWnd(): a missing array is logged, and the request still goes
  // out, without windows.
  if (pstWndInfo->pstSceneWinInfo == nullptr) {
    SDK_LOG(4, "Http modify Batch Wnd fail,pstWndInfo->pstSceneWinInfo memory is NULL");
  } else {
    sent = pstWndInfo->udwNum;
  }
  zezeAttach(root, "BatchWindows", zezeWriteArray(kBatchChange, pstWndInfo->pstSceneWinInfo, sent));
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Put, batchPath(udwTVWallID), zezePrint(root), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kBatchReply, *pstResultWndInfo);
  const cJSON *results = zezeMember(reply.data, "Result");
  // Unlike in the batch create, having no results is still a success here. The caller then gets
  // the reply's count in udwNum without any entries being written, so it must not read that many
  // results.
  if (!cJSON_IsArray(results) || pstResultWndInfo->pstResultInfo == nullptr) {
    SDK_LOG(4, "Result Jason is NULL or pstResultWndInfo->pstResultInfo memory is NULL");
    return kZezeOk;
  }
  // Without IDs: results of a change are matched to their windows by "ReqSeq", and udwID in the
  // caller's entries is left alone.
  readBatchResults(results, sent, false, *pstResultWndInfo);
  return kZezeOk;
}

}  // namespace ns_RirIRE
