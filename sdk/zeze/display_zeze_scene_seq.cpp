// Sequence resources bound to the windows of a wall's scenes: the binding
// itself, its play command and its switching interval.
#include <algorithm>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kWalls = "/ZEZE/V1.0/System/Displayer/TVWalls";

std::string bindingBody(const tagTALVEXXWSceneSequenceInfo &r) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "SequenceResID", r.udwSequenceResID);
  cJSON_AddNumberToObject(body, "Interval", r.udwInterval);
  cJSON_AddNumberToObject(body, "Status", r.udwStatus);
  cJSON_AddNumberToObject(body, "WinNum", r.udwWinNum);
  // The count goes out as the caller set it; the IDs never beyond the record.
  cJSON *list = cJSON_AddArrayToObject(body, "WindowList");
  const uint32_t n = std::min<uint32_t>(r.udwWinNum, TALVEX_XW_SCENE_SEQ_WINDOW_MAX);
  for (uint32_t i = 0; i < n; ++i)
    cJSON_AddItemToArray(list, cJSON_CreateNumber(r.audwWindowList[i]));
  return zezePrint(body);
}

std::string numberBody(const char *member, uint32_t value) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, member, value);
  return zezePrint(body);
}

}  // namespace

int32_t CDisplayZEZE::bindXWSeqResToScene(uint32_t udwTVWallID,
                                          tagTALVEXXWSceneSequenceInfo *pstSceneSequenceInfo,
                                          uint32_t *pudwLastChange) {
  if (pstSceneSequenceInfo == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Post, formatText("%s/%u/Scenes/Sequence", kWalls, udwTVWallID),
               bindingBody(*pstSceneSequenceInfo)},
              reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  GetUINT32(reply.data, "ID", pstSceneSequenceInfo->udwID);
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
       bindingBody(*pstSceneSequenceInfo)},
      reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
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
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::ctrlXWSequencePlay(uint32_t udwTVWallID,
                                         tagTALVEXXWSceneSequenceCtrl *pstSceneSequenceCtrl) {
  if (pstSceneSequenceCtrl == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("%s/%u/Scenes/SequenceCtrl/%u", kWalls, udwTVWallID,
                                    pstSceneSequenceCtrl->udwID),
                         numberBody("Operation", pstSceneSequenceCtrl->udwOperation)});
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
  GetUINT32(reply.data, "SequenceInterval", pstInterval->udwSequenceInterval);
  return kZezeOk;
}

int32_t CDisplayZEZE::setXWSeqPlayIntervalInfo(uint32_t udwTVWallID,
                                               tagTALVEXXWSceneSequenceInterval *pstInterval) {
  if (pstInterval == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("%s/%u/Scenes/SequenceIntervalCtrl/%u", kWalls, udwTVWallID,
                                    pstInterval->udwID),
                         numberBody("SequenceInterval", pstInterval->udwSequenceInterval)});
}

}  // namespace ns_RirIRE
