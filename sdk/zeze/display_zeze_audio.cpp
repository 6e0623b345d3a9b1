// CDisplayZEZE: the audio output of each pane of a wall's current scene.
#include <algorithm>
#include <span>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kDisplayer = "/ZEZE/V1.0/System/Displayer";

std::string audioPath(const tagTALVEXXWDisplayerID &pane) {
  return std::string(kDisplayer) + xwPanePath(pane) + "/AudioOutput";
}

std::string wallAudioPath(uint32_t wall) {
  return formatText("%s/TVWalls/%u/Scenes/AudioOutputs", kDisplayer, wall);
}

constexpr ZezeField kAudioFields[] = {
    ZEZE_FIELD(tagTALVEXXWAudioOutputInfo, udwID, "ID", UInt32),
    ZEZE_FIELD(tagTALVEXXWAudioOutputInfo, udwVolum, "Volum", UInt32),
    ZEZE_FIELD(tagTALVEXXWAudioOutputInfo, udwIsMute, "IsMute", UInt32),
};
constexpr ZezeTable kAudio{kAudioFields, sizeof(tagTALVEXXWAudioOutputInfo)};

constexpr ZezeField kWindowAudioFields[] = {
    ZEZE_FIELD(tagTALVEXXWWindowAudioOutput, udwWindowID, "WindowID", UInt32),
    ZEZE_FIELD(tagTALVEXXWWindowAudioOutput, udwPaneID, "PaneID", UInt32),
    ZEZE_OBJECT(tagTALVEXXWWindowAudioOutput, stAudioOutputInfo, "AudioOutputInfo", kAudio),
};
constexpr ZezeTable kWindowAudio{kWindowAudioFields, sizeof(tagTALVEXXWWindowAudioOutput)};

// A count above the record's array is sent as the entries it holds.
constexpr ZezeField kAudioListFields[] = {
    ZEZE_LIST(tagTALVEXXWWindowAudioOutputList, astWindowAudioOutputList, udwNum,
              "WindowAudioOutputList", "Num", kWindowAudio),
};
constexpr ZezeTable kAudioList{kAudioListFields, sizeof(tagTALVEXXWWindowAudioOutputList)};

// The list's reply: "Num" is kept as the device counted it.
constexpr ZezeField kAudioNumFields[] = {
    ZEZE_FIELD(tagTALVEXXWWindowAudioOutputList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kAudioNum{kAudioNumFields, sizeof(tagTALVEXXWWindowAudioOutputList)};

constexpr ZezeNamedTable kTables[] = {
    {"kAudio", &kAudio},
    {"kWindowAudio", &kWindowAudio},
    {"kAudioList", &kAudioList},
    {"kAudioNum", &kAudioNum},
};

std::string audioBody(const tagTALVEXXWAudioOutputInfo &a) {
  return zezePrint(zezeWrite(kAudio, a));
}

}  // namespace

std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeAudio() { return kTables; }

int32_t CDisplayZEZE::getAudioOutputInfo(tagTALVEXXWDisplayerID *pstDisplayerID,
                                         tagTALVEXXWAudioOutputInfo *pstAudioOutputInfo) {
  if (pstDisplayerID == nullptr || pstAudioOutputInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, audioPath(*pstDisplayerID), {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kAudio, *pstAudioOutputInfo);
  return kZezeOk;
}

int32_t CDisplayZEZE::setAudioOutputInfo(tagTALVEXXWDisplayerID *pstDisplayerID,
                                         tagTALVEXXWAudioOutputInfo *pstAudioOutputInfo,
                                         uint32_t *pudwLastChange) {
  if (pstDisplayerID == nullptr || pstAudioOutputInfo == nullptr || pudwLastChange == nullptr) {
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Put, audioPath(*pstDisplayerID),
                          audioBody(*pstAudioOutputInfo), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  xwReadLastChange(reply.data, *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::deleteAudioOutputInfo(tagTALVEXXWDisplayerID *pstDisplayerID,
                                            tagTALVEXXWAudioOutputInfo *pstAudioOutputInfo,
                                            uint32_t *pudwLastChange) {
  if (pstDisplayerID == nullptr || pstAudioOutputInfo == nullptr || pudwLastChange == nullptr) {
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Delete, audioPath(*pstDisplayerID),
                          audioBody(*pstAudioOutputInfo), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  xwReadLastChange(reply.data, *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::getAudioOutputList(uint32_t udwTVWallID,
                                         tagTALVEXXWWindowAudioOutputList *pstAudioOutputList) {
  if (pstAudioOutputList == nullptr) return kZezeInvalidParam;
  tagTALVEXXWWindowAudioOutputList &list = *pstAudioOutputList;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, wallAudioPath(udwTVWallID), {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kAudioNum, list);
  if (list.udwNum == 0) {
    SDK_LOG(4, "getAudioOutputList faild, no result, ");
    return kZezeNoResult;
  }
  zezeReadArray(zezeMember(reply.data, "WindowAudioOutputList"), kWindowAudio,
                list.astWindowAudioOutputList,
                std::min<uint32_t>(list.udwNum, TALVEX_XW_AUDIO_OUTPUT_MAX));
  return kZezeOk;
}

int32_t CDisplayZEZE::setAudioOutputList(uint32_t udwTVWallID,
                                         tagTALVEXXWWindowAudioOutputList *pstAudioOutputList,
                                         uint32_t *pudwLastChange) {
  if (pstAudioOutputList == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  const tagTALVEXXWWindowAudioOutputList &list = *pstAudioOutputList;
  cJSON *root = zezeWrite(kAudioList, list);
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Put, wallAudioPath(udwTVWallID), zezePrint(root), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  xwReadLastChange(reply.data, *pudwLastChange);
  return kZezeOk;
}

}  // namespace ns_RirIRE
