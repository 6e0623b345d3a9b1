// Sequence resources bound to the windows of a wall's scenes: the binding
// itself, its play command and its switching interval.
#include <algorithm>
#include <span>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kWalls = "/ZEZE/V1.0/System/Displayer/TVWalls";

// The count goes out as the caller set it; the IDs never beyond the record.
constexpr ZezeField kBindingFields[] = {
    ZEZE_FIELD(tagTALVEXXWSceneSequenceInfo, udwSequenceResID, "SequenceResID", UInt32),
    ZEZE_FIELD(tagTALVEXXWSceneSequenceInfo, udwInterval, "Interval", UInt32),
    ZEZE_FIELD(tagTALVEXXWSceneSequenceInfo, udwStatus, "Status", UInt32),
    ZEZE_FIELD(tagTALVEXXWSceneSequenceInfo, udwWinNum, "WinNum", UInt32),
    ZEZE_NUMBERS(tagTALVEXXWSceneSequenceInfo, audwWindowList, udwWinNum, "WindowList", nullptr),
};
constexpr ZezeTable kBinding{kBindingFields, sizeof(tagTALVEXXWSceneSequenceInfo)};

// What a binding's create answers.
struct BindingCreated {
  uint32_t lastChange;
  uint32_t id;
};
constexpr ZezeField kBindingCreatedFields[] = {
    ZEZE_FIELD(BindingCreated, lastChange, "LastChange", UInt32),
    ZEZE_FIELD(BindingCreated, id, "ID", UInt32),
};
constexpr ZezeTable kBindingCreated{kBindingCreatedFields, sizeof(BindingCreated)};

constexpr ZezeField kOperationFields[] = {
    ZEZE_FIELD(tagTALVEXXWSceneSequenceCtrl, udwOperation, "Operation", UInt32),
};
constexpr ZezeTable kOperation{kOperationFields, sizeof(tagTALVEXXWSceneSequenceCtrl)};

constexpr ZezeField kIntervalFields[] = {
    ZEZE_FIELD(tagTALVEXXWSceneSequenceInterval, udwSequenceInterval, "SequenceInterval", UInt32),
};
constexpr ZezeTable kInterval{kIntervalFields, sizeof(tagTALVEXXWSceneSequenceInterval)};

constexpr ZezeNamedTable kTables[] = {
    {"kBinding", &kBinding},
    {"kBindingCreated", &kBindingCreated},
    {"kOperation", &kOperation},
    {"kInterval", &kInterval},
};

template <class R>
std::string bodyOf(const ZezeTable &table, const R &record) {
  return zezePrint(zezeWrite(table, record));
}

}  // namespace

std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeSceneSeq() { return kTables; }

int32_t CDisplayZEZE::bindXWSeqResToScene(uint32_t udwTVWallID,
                                          tagTALVEXXWSceneSequenceInfo *pstSceneSequenceInfo,
                                          uint32_t *pudwLastChange) {
  if (pstSceneSequenceInfo == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Post, formatText("%s/%u/Scenes/Sequence", kWalls, udwTVWallID),
               bodyOf(kBinding, *pstSceneSequenceInfo)},
              reply);
  if (rc != kZezeOk) return rc;
  BindingCreated created{*pudwLastChange, pstSceneSequenceInfo->udwID};
  zezeRead(reply.data, kBindingCreated, created);
  *pudwLastChange = created.lastChange;
  pstSceneSequenceInfo->udwID = created.id;
  return kZezeOk;
}

int32_t CDisplayZEZE::modifyXWSeqResToScene(uint32_t udwTVWallID,
                                            tagTALVEXXWSceneSequenceInfo *pstSceneSequenceInfo,
                                            uint32_t *pudwLastChange) {
  if (pstSceneSequenceInfo == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Put,
       formatText("%s/%u/Scenes/Sequence/%u", kWalls, udwTVWallID, pstSceneSequenceInfo->udwID),
       bodyOf(kBinding, *pstSceneSequenceInfo)},
      reply);
  if (rc != kZezeOk) return rc;
  xwReadLastChange(reply.data, *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::deleteXWSeqResToScene(uint32_t udwTVWallID, uint32_t udwBindID,
                                            uint32_t *pudwLastChange) {
  if (pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Delete,
               formatText("%s/%u/Scenes/Sequence/%u", kWalls, udwTVWallID, udwBindID), ""},
              reply);
  if (rc != kZezeOk) return rc;
  xwReadLastChange(reply.data, *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::ctrlXWSequencePlay(uint32_t udwTVWallID,
                                         tagTALVEXXWSceneSequenceCtrl *pstSceneSequenceCtrl) {
  if (pstSceneSequenceCtrl == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("%s/%u/Scenes/SequenceCtrl/%u", kWalls, udwTVWallID,
                                    pstSceneSequenceCtrl->udwID),
                         bodyOf(kOperation, *pstSceneSequenceCtrl)});
}

int32_t CDisplayZEZE::getXWSeqPlayIntervalInfo(uint32_t udwTVWallID,
                                               tagTALVEXXWSceneSequenceInterval *pstInterval) {
  if (pstInterval == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get,
       formatText("%s/%u/Scenes/SequenceIntervalCtrl/%u", kWalls, udwTVWallID, pstInterval->udwID)},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kInterval, *pstInterval);
  return kZezeOk;
}

int32_t CDisplayZEZE::setXWSeqPlayIntervalInfo(uint32_t udwTVWallID,
                                               tagTALVEXXWSceneSequenceInterval *pstInterval) {
  if (pstInterval == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("%s/%u/Scenes/SequenceIntervalCtrl/%u", kWalls, udwTVWallID,
                                    pstInterval->udwID),
                         bodyOf(kInterval, *pstInterval)});
}

}  // namespace ns_RirIRE
