// The publishing server's check switch and upload limit, and its library of
// media materials: uploads in chunks through a server-side task, listing
// and deleting.
#include <algorithm>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_ipm_records2.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/ipm_zeze_shared.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kCheckEnablePath = "/ZEZE/V1.0/IPM/Publish/PublishCheck/Enable";
constexpr const char *kMaxUploadPath = "/ZEZE/V1.0/IPM/MaxUploadSize";
constexpr const char *kMaterialPath = "/ZEZE/V1.0/IPM/MediaMaterial";

using Material = tagTALVEXIPMMediaMaterialInfo;
// What an upload task is created from: the list's page and video length are
// the server's to report.
constexpr ZezeField kMaterialSendFields[] = {
    ZEZE_FIELD(Material, udwID, "ID", UInt32),
    ZEZE_FIELD(Material, szName, "Name", Text),
    ZEZE_FIELD(Material, llSize, "Size", Int64),
    ZEZE_FIELD(Material, udwOrgID, "OrgID", UInt32),
    ZEZE_FIELD(Material, udwTime, "Time", UInt32),
    ZEZE_FIELD(Material, szUserName, "UserName", Text),
    ZEZE_FIELD(Material, udwType, "Type", UInt32),
    ZEZE_FIELD(Material, szThumbnailPath, "ThumbnailPath", Text),
    ZEZE_FIELD(Material, szPreviewPath, "PreviewPath", Text),
    ZEZE_FIELD(Material, szMD5, "MD5", Text),
};
constexpr ZezeTable kMaterialSendTable{kMaterialSendFields, sizeof(Material)};
constexpr ZezeField kMaterialFields[] = {
    ZEZE_FIELD(Material, udwID, "ID", UInt32),
    ZEZE_FIELD(Material, szName, "Name", Text),
    ZEZE_FIELD(Material, llSize, "Size", Int64),
    ZEZE_FIELD(Material, udwOrgID, "OrgID", UInt32),
    ZEZE_FIELD(Material, udwTime, "Time", UInt32),
    ZEZE_FIELD(Material, szUserName, "UserName", Text),
    ZEZE_FIELD(Material, udwType, "Type", UInt32),
    ZEZE_FIELD(Material, szThumbnailPath, "ThumbnailPath", Text),
    ZEZE_FIELD(Material, szPreviewPath, "PreviewPath", Text),
    ZEZE_FIELD(Material, szMD5, "MD5", Text),
    ZEZE_FIELD(Material, udwPageNum, "PageNum", UInt32),
    ZEZE_FIELD(Material, udwVideoTimeLength, "VideoTimeLength", UInt32),
};
constexpr ZezeTable kMaterialTable{kMaterialFields, sizeof(Material)};

using Task = tagTALVEXIPMUploadTaskInfo;
constexpr ZezeField kTaskCreatedFields[] = {
    ZEZE_FIELD(Task, szUploadTaskID, "UploadTaskID", Text),
    ZEZE_FIELD(Task, udwSize, "Size", UInt32),
};
constexpr ZezeTable kTaskCreatedTable{kTaskCreatedFields, sizeof(Task)};
constexpr ZezeField kTaskStatusFields[] = {
    ZEZE_FIELD(Task, udwSize, "Size", UInt32),
    ZEZE_FIELD(Task, udwStatus, "Status", UInt32),
};
constexpr ZezeTable kTaskStatusTable{kTaskStatusFields, sizeof(Task)};
using Chunk = tagTALVEXIPMChunkUploadStatus;
constexpr ZezeField kChunkFields[] = {
    ZEZE_FIELD(Chunk, udwChunkID, "ChunkID", UInt32),
    ZEZE_FIELD(Chunk, udwUploadStatus, "UploadStatus", UInt32),
};
constexpr ZezeTable kChunkTable{kChunkFields, sizeof(Chunk)};

// The one-number bodies and replies of the switch, the limit and a chunk.
struct Check {
  bool enable;
};
constexpr ZezeField kCheckFields[] = {ZEZE_FIELD(Check, enable, "EnableCheck", Flag)};
constexpr ZezeTable kCheckTable{kCheckFields, sizeof(Check)};
struct Number {
  uint32_t value;
};
constexpr ZezeField kMaxUploadFields[] = {ZEZE_FIELD(Number, value, "MaxUploadSize", UInt32)};
constexpr ZezeTable kMaxUploadTable{kMaxUploadFields, sizeof(Number)};
constexpr ZezeField kOrgFields[] = {ZEZE_FIELD(Number, value, "OrgID", UInt32)};
constexpr ZezeTable kOrgTable{kOrgFields, sizeof(Number)};
constexpr ZezeField kNumFields[] = {ZEZE_FIELD(Number, value, "Num", UInt32)};
constexpr ZezeTable kNumTable{kNumFields, sizeof(Number)};
constexpr ZezeField kUploadStatusFields[] = {ZEZE_FIELD(Number, value, "UploadStatus", UInt32)};
constexpr ZezeTable kUploadStatusTable{kUploadStatusFields, sizeof(Number)};

// The task's chunks: min("Num", elements, 256) entries, 0 without a list.
void readChunkList(const cJSON *data, tagTALVEXIPMUploadTaskInfo &task) {
  Number num{};
  zezeRead(data, kNumTable, num);
  const cJSON *chunks = zezeMember(data, "ChunkUploadStatusList");
  if (!cJSON_IsArray(chunks)) {
    task.udwChunkUploadStatusNum = 0;
    return;
  }
  task.udwChunkUploadStatusNum =
      boundedCount(num.value, arrayLength(chunks), TALVEX_IPM_MAX_CHUNKS);
  zezeReadArray(chunks, kChunkTable, task.astChunkUploadStatusList, task.udwChunkUploadStatusNum);
}

}  // namespace

// ---- the check switch and the upload limit ----

int32_t CIPMZEZE::setIPMPublishStatus(bool bEnable) {
  return zezeRun(*this, {__func__, ZezeVerb::Post, kCheckEnablePath,
                         zezePrint(zezeWrite(kCheckTable, Check{bEnable})), kZezePathShort});
}

int32_t CIPMZEZE::getIPMPublishStatus(bool *pbEnable) {
  if (pbEnable == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kCheckEnablePath}, reply);
  if (rc != kZezeOk) return rc;
  zezeReadFields(reply.data, kCheckTable, pbEnable);
  return kZezeOk;
}

int32_t CIPMZEZE::setIPMMaxUploadSize(uint32_t udwMaxUploadSize) {
  return zezeRun(*this,
                 {__func__, ZezeVerb::Post, kMaxUploadPath,
                  zezePrint(zezeWrite(kMaxUploadTable, Number{udwMaxUploadSize})), kZezePathShort});
}

int32_t CIPMZEZE::getIPMMaxUploadSize(uint32_t *pudwMaxUploadSize) {
  if (pudwMaxUploadSize == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kMaxUploadPath}, reply);
  if (rc != kZezeOk) return rc;
  zezeReadFields(reply.data, kMaxUploadTable, pudwMaxUploadSize);
  return kZezeOk;
}

// ---- materials ----

int32_t CIPMZEZE::deleteMediaMaterial(uint32_t udwOrgID, tagTALVEXIDList *pstMaterialIDList,
                                      tagTALVEXBatchResultList *pstResultList) {
  if (pstMaterialIDList == nullptr || pstResultList == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kOrgTable, Number{udwOrgID});
  ipmAddIDList(body, "MediaMaterialNum", "MediaMaterialIDList", *pstMaterialIDList);
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Delete, kMaterialPath, zezePrint(body)}, reply);
  if (rc != kZezeOk) return rc;
  // The caller's array holds one result per ID sent.
  const tagTALVEXIDList &ids = *pstMaterialIDList;
  xwReadBatchResults(reply.data, ids.pudwIDList != nullptr ? ids.udwNum : 0, false, *pstResultList);
  return kZezeOk;
}

int32_t CIPMZEZE::createMediaMaterialUploadTaskInfoList(
    tagTALVEXIPMMediaMaterialInfo *pstMaterialInfo, tagTALVEXIPMUploadTaskInfo *pstUploadTask) {
  if (pstMaterialInfo == nullptr || pstUploadTask == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Post, kMaterialPath,
                          zezePrint(zezeWrite(kMaterialSendTable, *pstMaterialInfo))},
                         reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXIPMUploadTaskInfo &task = *pstUploadTask;
  zezeRead(reply.data, kTaskCreatedTable, task);
  readChunkList(reply.data, task);
  return kZezeOk;
}

int32_t CIPMZEZE::getMediaMaterialInfoList(
    uint32_t udwOrgID, uint32_t udwLimit, uint32_t udwOffset,
    std::list<tagTALVEXIPMMediaMaterialInfo> &lstMaterialInfo, tagTALVEXPageResult *pstPageResult) {
  if (pstPageResult == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get,
       formatText("%s?OrgID=%u&Limit=%u&Offset=%u", kMaterialPath, udwOrgID, udwLimit, udwOffset)},
      reply);
  if (rc != kZezeOk) return rc;
  ipmReadPage(reply.data, "MediaMaterialInfoList", *pstPageResult, lstMaterialInfo,
              zezeTableFill<tagTALVEXIPMMediaMaterialInfo>(kMaterialTable));
  return kZezeOk;
}

int32_t CIPMZEZE::getMediaMaterialUploadStatus(tagTALVEXIPMUploadTaskInfo *pstUploadTask) {
  if (pstUploadTask == nullptr) return kZezeInvalidParam;
  tagTALVEXIPMUploadTaskInfo &task = *pstUploadTask;
  const std::string id(task.szUploadTaskID,
                       strnlen(task.szUploadTaskID, sizeof task.szUploadTaskID));
  std::string taskText;
  if (ipmPathText(id.c_str(), taskText) != kZezeOk) {
    SDK_LOG_AS(4, __func__, "Invalid param, the upload task ID holds a control character");
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Get,
                          std::string(kMaterialPath) + "/UploadStatus?UploadTaskID=" + taskText},
                         reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kTaskStatusTable, task);
  readChunkList(reply.data, task);
  return kZezeOk;
}

int32_t CIPMZEZE::uploadMediaMaterialChunk(uint32_t udwChunkID, const char *szUploadTaskID,
                                           const char *szChunkFilePath,
                                           uint32_t *pudwUploadStatus) {
  if (pudwUploadStatus == nullptr) return kZezeInvalidParam;
  std::string taskText;
  if (ipmPathText(szUploadTaskID, taskText) != kZezeOk) {
    SDK_LOG_AS(4, __func__,
               "Invalid param, the upload task ID is missing or holds a control character");
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::PostFile,
               formatText("%s/Upload/%s/Chunk/%u", kMaterialPath, taskText.c_str(), udwChunkID),
               szChunkFilePath != nullptr ? szChunkFilePath : ""},
              reply);
  if (rc != kZezeOk) return rc;
  zezeReadFields(reply.data, kUploadStatusTable, pudwUploadStatus);
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfIpmZezeMaterials() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kMaterialSendTable", &kMaterialSendTable},
      {"kMaterialTable", &kMaterialTable},
      {"kTaskCreatedTable", &kTaskCreatedTable},
      {"kTaskStatusTable", &kTaskStatusTable},
      {"kChunkTable", &kChunkTable},
      {"kCheckTable", &kCheckTable},
      {"kMaxUploadTable", &kMaxUploadTable},
      {"kOrgTable", &kOrgTable},
      {"kNumTable", &kNumTable},
      {"kUploadStatusTable", &kUploadStatusTable},
  };
  return kAll;
}

}  // namespace ns_RirIRE
