// A platform-managed TV wall: its windows' single settings, its virtual
// LEDs, live view and playback in a pane, a scene's sequence, the serial
// ports of a displayer, and batch deletion of walls, scenes and LEDs.
#include <algorithm>
#include <cstring>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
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

// A rectangle's corners as the device takes them.
using Area = tagstTALVEXXWArea;
constexpr ZezeField kTopLeftFields[] = {
    ZEZE_FIELD(Area, udwTopLeftX, "X", UInt32),
    ZEZE_FIELD(Area, udwTopLeftY, "Y", UInt32),
};
constexpr ZezeTable kTopLeft{kTopLeftFields, sizeof(Area)};
constexpr ZezeField kBottomRightFields[] = {
    ZEZE_FIELD(Area, udwBottomRightX, "X", UInt32),
    ZEZE_FIELD(Area, udwBottomRightY, "Y", UInt32),
};
constexpr ZezeTable kBottomRight{kBottomRightFields, sizeof(Area)};
constexpr ZezeField kCornersFields[] = {
    ZEZE_INLINE(Area, "TopLeft", kTopLeft),
    ZEZE_INLINE(Area, "BottomRight", kBottomRight),
};
constexpr ZezeTable kCorners{kCornersFields, sizeof(Area)};
constexpr ZezeField kLedAreaBodyFields[] = {ZEZE_INLINE(Area, "Area", kCorners)};
constexpr ZezeTable kLedAreaBody{kLedAreaBodyFields, sizeof(Area)};

// The whole virtual LED.
using Led = tagTALVEXXWVirtualLEDInfo;
constexpr ZezeField kPointFields[] = {
    ZEZE_FIELD(tagTALVEXXWPoint, udwX, "X", UInt32),
    ZEZE_FIELD(tagTALVEXXWPoint, udwY, "Y", UInt32),
};
constexpr ZezeTable kPoint{kPointFields, sizeof(tagTALVEXXWPoint)};
constexpr ZezeField kLedAreaFields[] = {
    ZEZE_OBJECT(tagTALVEXXWLEDArea, stTopLeft, "TopLeft", kPoint),
    ZEZE_OBJECT(tagTALVEXXWLEDArea, stBottomRight, "BottomRight", kPoint),
};
constexpr ZezeTable kLedArea{kLedAreaFields, sizeof(tagTALVEXXWLEDArea)};
constexpr ZezeField kBackgroundFields[] = {
    ZEZE_FIELD(tagTALVEXXWLEDBackground, udwTransparency, "Transparency", UInt32),
    ZEZE_FIELD(tagTALVEXXWLEDBackground, udwColor, "Color", UInt32),
};
constexpr ZezeTable kBackground{kBackgroundFields, sizeof(tagTALVEXXWLEDBackground)};
using LedFont = tagTALVEXXWLEDFontInfo;
constexpr ZezeField kLedFontFields[] = {
    ZEZE_FIELD(LedFont, udwFont, "Font", UInt32),
    ZEZE_FIELD(LedFont, udwSize, "Size", UInt32),
    ZEZE_FIELD(LedFont, udwReferFontSize, "ReferFontSize", UInt32),
    ZEZE_FIELD(LedFont, udwColor, "Color", UInt32),
    ZEZE_FIELD(LedFont, udwGap, "Gap", UInt32),
    ZEZE_FIELD(LedFont, udwLeftRightAlignment, "LeftRightAlignment", UInt32),
    ZEZE_FIELD(LedFont, udwUpDownAlignment, "UpDownAlignment", UInt32),
    ZEZE_FIELD(LedFont, udwScrollType, "ScrollType", UInt32),
    ZEZE_FIELD(LedFont, udwScrollSpeed, "ScrollSpeed", UInt32),
    ZEZE_FIELD(LedFont, udwReferFontGap, "ReferFontGap", UInt32),
};
constexpr ZezeTable kLedFont{kLedFontFields, sizeof(LedFont)};
constexpr ZezeField kLedFields[] = {
    ZEZE_FIELD(Led, udwID, "ID", UInt32),
    ZEZE_FIELD(Led, udwEnable, "Enable", UInt32),
    ZEZE_FIELD(Led, udwType, "Type", UInt32),
    ZEZE_OBJECT(Led, stArea, "Area", kLedArea),
    ZEZE_OBJECT(Led, stBackground, "Background", kBackground),
    ZEZE_OBJECT(Led, stFontInfo, "FontInfo", kLedFont),
    ZEZE_FIELD(Led, szContent, "Content", Text),
};
constexpr ZezeTable kLed{kLedFields, sizeof(Led)};

// A background set alone: the caller's transparency and base colour.
struct BaseBackground {
  uint32_t transparency;
  uint32_t baseColor;
};
constexpr ZezeField kBaseBackgroundFields[] = {
    ZEZE_FIELD(BaseBackground, transparency, "Transparency", UInt32),
    ZEZE_FIELD(BaseBackground, baseColor, "BaseColor", UInt32),
};
constexpr ZezeTable kBaseBackground{kBaseBackgroundFields, sizeof(BaseBackground)};
constexpr ZezeField kBackgroundBodyFields[] = {
    ZEZE_INLINE(BaseBackground, "Background", kBaseBackground),
};
constexpr ZezeTable kBackgroundBody{kBackgroundBodyFields, sizeof(BaseBackground)};
constexpr ZezeField kFontBodyFields[] = {ZEZE_INLINE(Font, "FontInfo", kFontTable)};
constexpr ZezeTable kFontBody{kFontBodyFields, sizeof(Font)};

// One setting of a single number.
struct Number {
  uint32_t value;
};
// The LED's text: the caller's, whatever its length.
struct LedText {
  const char *text;
};
constexpr ZezeField kLedTextFields[] = {ZEZE_FIELD(LedText, text, "Text", TextRef)};
constexpr ZezeTable kLedText{kLedTextFields, sizeof(LedText)};
constexpr ZezeField kSplitScreenModFields[] = {
    ZEZE_FIELD(Number, value, "SplitScreenMod", UInt32),
};
constexpr ZezeTable kSplitScreenMod{kSplitScreenModFields, sizeof(Number)};
constexpr ZezeField kStatusFields[] = {ZEZE_FIELD(Number, value, "Status", UInt32)};
constexpr ZezeTable kStatus{kStatusFields, sizeof(Number)};
constexpr ZezeField kLayerFields[] = {ZEZE_FIELD(Number, value, "Layer", UInt32)};
constexpr ZezeTable kLayer{kLayerFields, sizeof(Number)};
constexpr ZezeField kTransparencyFields[] = {ZEZE_FIELD(Number, value, "Transparency", UInt32)};
constexpr ZezeTable kTransparency{kTransparencyFields, sizeof(Number)};
constexpr ZezeField kEnableFields[] = {ZEZE_FIELD(Number, value, "Enable", UInt32)};
constexpr ZezeTable kEnable{kEnableFields, sizeof(Number)};
constexpr ZezeField kNumsFields[] = {ZEZE_FIELD(Number, value, "Nums", UInt32)};
constexpr ZezeTable kNums{kNumsFields, sizeof(Number)};
constexpr ZezeField kLastChangeFields[] = {ZEZE_FIELD(Number, value, "LastChange", UInt32)};
constexpr ZezeTable kLastChange{kLastChangeFields, sizeof(Number)};

// Pane play.
using Live = tagstTALVEXXWLiveInfo;
constexpr ZezeField kLiveFields[] = {
    ZEZE_FIELD(Live, dwChlID, "ChlID", Int32),
    ZEZE_FIELD(Live, udwStreamIndex, "StreamIndex", UInt32),
    ZEZE_FIELD(Live, udwTransportProtocal, "TransportProtocal", UInt32),
    ZEZE_FIELD(Live, udwTransType, "TransType", UInt32),
};
constexpr ZezeTable kLive{kLiveFields, sizeof(Live)};
using Replay = tagstTALVEXXWReplayInfo;
constexpr ZezeField kReplayByTimeFields[] = {
    ZEZE_FIELD(Replay, dwChlID, "ChlID", Int32),
    ZEZE_FIELD(Replay, udwBeginTime, "BeginTime", UInt32),
    ZEZE_FIELD(Replay, udwEndTime, "EndTime", UInt32),
    ZEZE_FIELD(Replay, udwRecordType, "RecordType", UInt32),
    ZEZE_FIELD(Replay, udwRecordLocation, "RecordLocation", UInt32),
};
constexpr ZezeTable kReplayByTime{kReplayByTimeFields, sizeof(Replay)};
constexpr ZezeField kReplayBySessionFields[] = {
    ZEZE_FIELD(Replay, dwChlID, "ChnID", Int32),
    ZEZE_FIELD(Replay, udwSessionID, "SessionID", UInt32),
};
constexpr ZezeTable kReplayBySession{kReplayBySessionFields, sizeof(Replay)};
constexpr ZezeField kReplaySessionFields[] = {
    ZEZE_FIELD(Replay, udwSessionID, "SessionID", UInt32),
};
constexpr ZezeTable kReplaySession{kReplaySessionFields, sizeof(Replay)};
// The members around the recording's session, which the caller names by text.
using ToWall = tagstTALVEXDCPlaybackToWallInfo;
constexpr ZezeField kToWallChannelFields[] = {ZEZE_FIELD(ToWall, dwChlID, "ChlID", Int32)};
constexpr ZezeTable kToWallChannel{kToWallChannelFields, sizeof(ToWall)};
constexpr ZezeField kToWallTimesFields[] = {
    ZEZE_FIELD(ToWall, llBeginTime, "BeginTime", Int64),
    ZEZE_FIELD(ToWall, llEndTime, "EndTime", Int64),
};
constexpr ZezeTable kToWallTimes{kToWallTimesFields, sizeof(ToWall)};

using Sequence = tagstTALVEXXWSequenceCfg;
constexpr ZezeField kSequenceFields[] = {
    ZEZE_FIELD(Sequence, udwSequenceID, "SequenceID", UInt32),
    ZEZE_FIELD(Sequence, udwResourceID, "ResourceID", UInt32),
    ZEZE_FIELD(Sequence, udwResourceType, "ResourceType", UInt32),
    ZEZE_FIELD(Sequence, udwOptionType, "OptionType", UInt32),
};
constexpr ZezeTable kSequence{kSequenceFields, sizeof(Sequence)};

constexpr ZezeField kSerialCountFields[] = {
    ZEZE_FIELD(tagstTALVEXXWSerialInfoList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kSerialCount{kSerialCountFields, sizeof(tagstTALVEXXWSerialInfoList)};

using Scene = tagTALVEXXWSceneInfoShort;
constexpr ZezeField kSceneFields[] = {
    ZEZE_FIELD(Scene, udwID, "SceneID", UInt32),
    ZEZE_FIELD(Scene, szName, "Name", Text),
    ZEZE_FIELD(Scene, udwStatus, "Status", UInt32),
};
constexpr ZezeTable kScene{kSceneFields, sizeof(Scene)};
constexpr ZezeField kNewSceneFields[] = {
    ZEZE_FIELD(Scene, szName, "Name", Text),
    ZEZE_FIELD(Scene, udwStatus, "Status", UInt32),
};
constexpr ZezeTable kNewScene{kNewSceneFields, sizeof(Scene)};
constexpr ZezeField kSceneNameFields[] = {ZEZE_FIELD(Scene, szName, "Name", Text)};
constexpr ZezeTable kSceneName{kSceneNameFields, sizeof(Scene)};

constexpr ZezeField kAudioOutFields[] = {
    ZEZE_FIELD(tagTALVEXXWAudioOutputInfo, udwID, "ID", UInt32),
    ZEZE_FIELD(tagTALVEXXWAudioOutputInfo, udwVolum, "Volum", UInt32),
    ZEZE_FIELD(tagTALVEXXWAudioOutputInfo, udwIsMute, "IsMute", UInt32),
};
constexpr ZezeTable kAudioOut{kAudioOutFields, sizeof(tagTALVEXXWAudioOutputInfo)};
using WindowAudio = tagTALVEXXWWindowAudioOutput;
constexpr ZezeField kWindowAudioFields[] = {
    ZEZE_FIELD(WindowAudio, udwWindowID, "WindowID", UInt32),
    ZEZE_FIELD(WindowAudio, udwPaneID, "PaneID", UInt32),
    ZEZE_OBJECT(WindowAudio, stAudioOutputInfo, "AudioOutputInfo", kAudioOut),
};
constexpr ZezeTable kWindowAudio{kWindowAudioFields, sizeof(WindowAudio)};
// A count above the array is sent as the entries the array holds.
constexpr ZezeField kAudioOutputListFields[] = {
    ZEZE_LIST(tagstTALVEXXWAudioOutputList, astWindowAudioOutputList, udwNum,
              "WindowAudioOutputList", "Num", kWindowAudio),
};
constexpr ZezeTable kAudioOutputList{kAudioOutputListFields, sizeof(tagstTALVEXXWAudioOutputList)};

// The member `table` names read into `value`, which a reply without it
// leaves as it was.
void readNumber(const cJSON *obj, const ZezeTable &table, uint32_t &value) {
  Number n{value};
  zezeRead(obj, table, n);
  value = n.value;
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
                    const char *tail, const ZezeTable &table, uint32_t value) {
  if (l == nullptr) return kZezeInvalidParam;
  return zezeRun(family, {name, ZezeVerb::Put, windowPath(*l, tail),
                          zezePrint(zezeWrite(table, Number{value})), kZezePathShort});
}

}  // namespace

// ---- windows of a scene ----

int32_t CUnfiledZEZE::setXWScreenMode(tagstTALVEXXWWindowLocator *pstLocator, uint32_t udwMode) {
  return putWindowNumber(*this, __func__, pstLocator, "SplitScreen", kSplitScreenMod, udwMode);
}

int32_t CUnfiledZEZE::setXWScreenStatus(tagstTALVEXXWWindowLocator *pstLocator,
                                        uint32_t udwStatus) {
  return putWindowNumber(*this, __func__, pstLocator, "Lock", kStatus, udwStatus);
}

int32_t CUnfiledZEZE::setXWScreenLayer(tagstTALVEXXWWindowLocator *pstLocator, uint32_t udwLayer) {
  return putWindowNumber(*this, __func__, pstLocator, "Layer", kLayer, udwLayer);
}

int32_t CUnfiledZEZE::setXWScreenTransparency(tagstTALVEXXWWindowLocator *pstLocator,
                                              uint32_t udwTransparency) {
  return putWindowNumber(*this, __func__, pstLocator, "Transparency", kTransparency,
                         udwTransparency);
}

int32_t CUnfiledZEZE::setXWScreenLayout(tagstTALVEXXWWindowLocator *pstLocator,
                                        tagstTALVEXXWArea *pstArea) {
  if (pstLocator == nullptr || pstArea == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, windowPath(*pstLocator, "Layout"),
                         zezePrint(zezeWrite(kCorners, *pstArea)), kZezePathShort});
}

// ---- virtual LEDs ----

// The whole LED goes out, every part of it, whatever a change mask says.
int32_t CUnfiledZEZE::modifyXWVirtualLED(uint32_t udwTVWallID,
                                         tagTALVEXXWVirtualLEDInfo *pstLEDInfo) {
  if (pstLEDInfo == nullptr) return kZezeInvalidParam;
  const tagTALVEXXWVirtualLEDInfo &led = *pstLEDInfo;
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put,
                  formatText("%s/%u/Scenes/VirtualLEDs/%u", kDisplayer, udwTVWallID, led.udwID),
                  zezePrint(zezeWrite(kLed, led)), kZezePathShort});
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
  return zezeRun(*this, {__func__, ZezeVerb::Put, ledPath(kManage, *pstLocator, "/Area"),
                         zezePrint(zezeWrite(kLedAreaBody, *pstArea)), kZezePathShort});
}

int32_t CUnfiledZEZE::setXWVirtualLEDStatus(tagstTALVEXXWWindowLocator *pstLocator,
                                            uint32_t udwEnable) {
  if (pstLocator == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, ledPath(kDisplayer, *pstLocator, "/Enable"),
                         zezePrint(zezeWrite(kEnable, Number{udwEnable})), kZezePathShort});
}

int32_t CUnfiledZEZE::setXWVirtualLEDBackground(tagstTALVEXXWWindowLocator *pstLocator,
                                                uint32_t *pudwBackground) {
  if (pstLocator == nullptr || pudwBackground == nullptr) return kZezeInvalidParam;
  const BaseBackground background{pudwBackground[0], pudwBackground[1]};
  return zezeRun(*this, {__func__, ZezeVerb::Put, ledPath(kManage, *pstLocator, "/Background"),
                         zezePrint(zezeWrite(kBackgroundBody, background)), kZezePathShort});
}

int32_t CUnfiledZEZE::setXWVirtualLEDFontInfo(tagstTALVEXXWWindowLocator *pstLocator,
                                              tagstTALVEXXWVirtualLEDFontInfo *pstFontInfo) {
  if (pstLocator == nullptr || pstFontInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, ledPath(kManage, *pstLocator, "/FontInfos"),
                         zezePrint(zezeWrite(kFontBody, *pstFontInfo)), kZezePathShort});
}

int32_t CUnfiledZEZE::setXWVirtualLEDText(tagstTALVEXXWWindowLocator *pstLocator,
                                          const char *szText) {
  if (pstLocator == nullptr || szText == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, ledPath(kManage, *pstLocator, "/Text"),
                         zezePrint(zezeWrite(kLedText, LedText{szText})), kZezePathShort});
}

// ---- pane play ----

int32_t CUnfiledZEZE::startXWRealPlay_V30(tagstTALVEXXWLiveInfo *pstLiveInfo) {
  if (pstLiveInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Post, panePath(pstLiveInfo->stPane, "Live"),
                         zezePrint(zezeWrite(kLive, *pstLiveInfo)), kZezePathShort});
}

int32_t CUnfiledZEZE::playBackXWByTime(tagstTALVEXXWReplayInfo *pstReplayInfo) {
  if (pstReplayInfo == nullptr) return kZezeInvalidParam;
  const tagstTALVEXXWReplayInfo &r = *pstReplayInfo;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Post, panePath(r.stPane, "Replay"),
                          zezePrint(zezeWrite(kReplayByTime, r)), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  if (reply.created != nullptr) pstReplayInfo->udwSessionID = zezeCreatedID(reply);
  return kZezeOk;
}

int32_t CUnfiledZEZE::playBackXWBySession(tagstTALVEXXWReplayInfo *pstReplayInfo) {
  if (pstReplayInfo == nullptr) return kZezeInvalidParam;
  const tagstTALVEXXWReplayInfo &r = *pstReplayInfo;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Post, panePath(r.stPane, "Replay"),
                          zezePrint(zezeWrite(kReplayBySession, r)), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kReplaySession, *pstReplayInfo);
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
  cJSON *body = zezeWrite(kToWallChannel, p);
  zezeAddText(body, "SessionID", strSessionID);
  zezeWriteFields(body, kToWallTimes, &p);
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Post,
                          formatText("%s/%d/Scenes/Windows/%d/Panes/%d/Replay", kManage,
                                     p.dwTVWallID, p.dwWindowID, p.dwPaneID),
                          zezePrint(body), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  if (reply.created != nullptr) *pdwCreatedID = static_cast<int32_t>(zezeCreatedID(reply));
  return kZezeOk;
}

// ---- scene sequence and displayer serial ports ----

int32_t CUnfiledZEZE::setXWSequenceCfg(tagstTALVEXXWSequenceCfg *pstSequenceCfg) {
  if (pstSequenceCfg == nullptr) return kZezeInvalidParam;
  const tagstTALVEXXWSequenceCfg &s = *pstSequenceCfg;
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("%s/%u/Scenes/Sequence", kDisplayer, s.udwTVWallID),
                         zezePrint(zezeWrite(kSequence, s)), kZezePathShort});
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
  zezeRead(reply.data, kSerialCount, list);
  if (list.udwNum == 0) {
    SDK_LOG(4, "getXWSerialInfoList, XW Serial Info Num is zero");
    return kZezeNoResult;
  }
  const cJSON *array = zezeMember(reply.data, "SerialInfoList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "getXWSerialInfoList, XW Com Info List is NULL");
    return kZezeJsonError;
  }
  list.udwNum = zezeReadArray(array, kSerialTable, list.astSerialInfo,
                              std::min<uint32_t>(list.udwNum, TALVEX_XW_SERIAL_INFO_MAX));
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
  readNumber(reply.data, kNums, nums);
  const cJSON *array = zezeMember(reply.data, "SceneInfos");
  if (nums == 0) return kZezeOk;
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "FindXWSceneCfgInfo failed, TVWalls is NULL");
    return kZezeJsonError;
  }
  // "Nums" bounds the walk; an array shorter than it ends it early.
  uint32_t i = 0;
  for (const cJSON *e = array->child; e != nullptr && i < nums; e = e->next, ++i) {
    tagTALVEXXWSceneInfoShort scene{};
    zezeRead(e, kScene, scene);
    vecScenes.push_back(scene);
  }
  return kZezeOk;
}

int32_t CUnfiledZEZE::createXWSceneInfo(uint32_t udwTVWallID, tagTALVEXXWSceneInfo *pstScene,
                                        uint32_t * /*pudwLastChange: the platform keeps none*/) {
  if (pstScene == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Post, formatText("%s/%u/Scenes", kManage, udwTVWallID),
               zezePrint(zezeWrite(kNewScene, *pstScene)), kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  if (reply.created != nullptr) pstScene->udwID = zezeCreatedID(reply);
  return kZezeOk;
}

int32_t CUnfiledZEZE::modifyXWSceneName(tagTALVEXXWSceneInfoShort *pstSceneInfo) {
  if (pstSceneInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("%s/%u/Scenes/%u/Name", kManage, pstSceneInfo->udwTVWallID,
                                    pstSceneInfo->udwID),
                         zezePrint(zezeWrite(kSceneName, *pstSceneInfo)), kZezePathShort});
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
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Delete, formatText("%s/%u/Scenes/AudioOutputs", kDisplayer, udwTVWallID),
       zezePrint(zezeWrite(kAudioOutputList, *pstAudioOutputList))},
      reply);
  if (rc != kZezeOk) return rc;
  readNumber(reply.data, kLastChange, *pudwLastChange);
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezeWalls() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kFontTable", &kFontTable},
      {"kSerialTable", &kSerialTable},
      {"kTopLeft", &kTopLeft},
      {"kBottomRight", &kBottomRight},
      {"kCorners", &kCorners},
      {"kLedAreaBody", &kLedAreaBody},
      {"kPoint", &kPoint},
      {"kLedArea", &kLedArea},
      {"kBackground", &kBackground},
      {"kLedFont", &kLedFont},
      {"kLed", &kLed},
      {"kBaseBackground", &kBaseBackground},
      {"kBackgroundBody", &kBackgroundBody},
      {"kFontBody", &kFontBody},
      {"kLedText", &kLedText},
      {"kSplitScreenMod", &kSplitScreenMod},
      {"kStatus", &kStatus},
      {"kLayer", &kLayer},
      {"kTransparency", &kTransparency},
      {"kEnable", &kEnable},
      {"kNums", &kNums},
      {"kLastChange", &kLastChange},
      {"kLive", &kLive},
      {"kReplayByTime", &kReplayByTime},
      {"kReplayBySession", &kReplayBySession},
      {"kReplaySession", &kReplaySession},
      {"kToWallChannel", &kToWallChannel},
      {"kToWallTimes", &kToWallTimes},
      {"kSequence", &kSequence},
      {"kSerialCount", &kSerialCount},
      {"kScene", &kScene},
      {"kNewScene", &kNewScene},
      {"kSceneName", &kSceneName},
      {"kAudioOut", &kAudioOut},
      {"kWindowAudio", &kWindowAudio},
      {"kAudioOutputList", &kAudioOutputList},
  };
  return kAll;
}

}  // namespace ns_RirIRE
