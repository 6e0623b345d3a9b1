// Publishing family: programs listed page by page, deleted, added and
// changed as whole records, and the full content of one program read into
// pages whose arrays the caller then owns.
#include <algorithm>
#include <cstdio>
#include <list>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/zeze/ipm_zeze_program_read.h"
#include "sdk/zeze/ipm_zeze_query.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {
namespace {

constexpr const char *kProgram = "/ZEZE/V1.0/IPM/Program";

std::string programPath(uint32_t id) {
  char path[kZezePathLong];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/IPM/Program/%d", static_cast<int32_t>(id));
  return path;
}

template <size_t N>
void readText(const cJSON *obj, const char *name, char (&field)[N]) {
  GetString(obj, name, field, static_cast<int>(N));
}

const cJSON *member(const cJSON *obj, const char *name) {
  const cJSON *item = cJSON_GetObjectItem(obj, name);
  return cJSON_IsObject(item) ? item : nullptr;
}

// The elements of an array that a reply count of `count` asks for, never
// more than the array holds: what is allocated follows what came.
uint32_t present(const cJSON *array, uint32_t count) {
  return std::min<uint32_t>(count, static_cast<uint32_t>(cJSON_GetArraySize(array)));
}

void readBasicInfo(const cJSON *e, tagTALVEXIPMProgamBasicInfo &b) {
  GetUINT32(e, "ProgramID", b.udwProgramID);
  readText(e, "ProgramName", b.szProgramName);
  if (const cJSON *resolution = member(e, "Resolution")) {
    GetUINT32(resolution, "Width", b.udwWidth);
    GetUINT32(resolution, "Height", b.udwHeight);
  }
  GetUINT32(e, "ProgramSize", b.udwProgramSize);
  GetUINT32(e, "ProgramType", b.udwProgramType);
  readText(e, "UserName", b.szUserName);
  GetUINT32(e, "UpdateTime", b.udwUpdateTime);
  readText(e, "Comments", b.szComments);
}

}  // namespace

int32_t CIPMZEZE::getIPMProgramBasicInfoList(
    tagTALVEXQueryCondList *pstQueryCond,
    std::list<tagTALVEXIPMProgamBasicInfo> &lstProgramBasicInfo,
    tagTALVEXPageResult *pstPageResult) {
  if (pstQueryCond == nullptr || pstPageResult == nullptr) {
    SDK_LOG(4, "Invalid param, pstQueryCond : %p, pstPageResult : %p",
            static_cast<void *>(pstQueryCond), static_cast<void *>(pstPageResult));
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Post,
                          ipmQueryPath("/ZEZE/V1.0/IPM/Program/QueryByCondition",
                                       pstQueryCond->udwLimit, pstQueryCond->udwOffset),
                          ipmQueryBody(pstQueryCond->dwNum, pstQueryCond->pstQueryInfoList)},
                         reply);
  if (rc != 0) return rc;
  ipmReadPage(reply.data, "BasicInfoList", *pstPageResult, lstProgramBasicInfo, readBasicInfo);
  return 0;
}

int32_t CIPMZEZE::delIPMProgram(tagTALVEXIDList *pstProgramIDList,
                                tagTALVEXBatchResultList *pstResultList) {
  if (pstProgramIDList == nullptr || pstResultList == nullptr) {
    SDK_LOG(4, "Invalid param, pstProgramIDList : %p, pstResultList : %p",
            static_cast<void *>(pstProgramIDList), static_cast<void *>(pstResultList));
    return kZezeInvalidParam;
  }
  const bool hasIDs = pstProgramIDList->udwNum != 0 && pstProgramIDList->pudwIDList != nullptr;
  const uint32_t sent = hasIDs ? pstProgramIDList->udwNum : 0;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Num", sent);
  if (hasIDs) cJSON_AddItemToObject(body, "ProgramIDList", ipmIDArray(*pstProgramIDList));
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Delete, kProgram, zezePrint(body)}, reply);
  if (rc != 0) return rc;
  GetUINT32(reply.data, "Num", pstResultList->udwNum);
  const cJSON *results = cJSON_GetObjectItem(reply.data, "Result");
  if (!cJSON_IsArray(results)) {
    SDK_LOG(4, "Parse response failed, Result Data is NULL");
    return kZezeJsonError;
  }
  const uint32_t n = present(results, pstResultList->udwNum);
  if (n == 0) {
    SDK_LOG(4, "Parse response failed");
    return kZezeNoResult;
  }
  if (pstResultList->pstResultList == nullptr) return 0;
  // The caller's array holds one entry per ID sent: a reply answering more
  // IDs than that writes no further.
  const uint32_t writable = std::min(n, sent);
  uint32_t i = 0;
  for (const cJSON *e = results->child; e != nullptr && i < writable; e = e->next, ++i) {
    GetUINT32(e, "ID", pstResultList->pstResultList[i].udwID);
    GetUINT32(e, "ResultCode", pstResultList->pstResultList[i].udwResultCode);
  }
  return 0;
}

int32_t CIPMZEZE::addIPMProgram(tagTALVEXIPMProgramInfo *pstProgramInfo) {
  if (pstProgramInfo == nullptr) {
    SDK_LOG(4, "Invalid param, pstProgramInfo : %p", static_cast<void *>(pstProgramInfo));
    return kZezeInvalidParam;
  }
  cJSON *body = cJSON_CreateObject();
  packageProgramInfo(body, pstProgramInfo);
  return zezeRun(*this, {__func__, ZezeVerb::Post, kProgram, zezePrint(body)});
}

int32_t CIPMZEZE::modifyIPMProgram(uint32_t udwProgramID, tagTALVEXIPMProgramInfo *pstProgramInfo) {
  if (pstProgramInfo == nullptr) {
    SDK_LOG(4, "Invalid param, pstProgramInfo : %p", static_cast<void *>(pstProgramInfo));
    return kZezeInvalidParam;
  }
  cJSON *body = cJSON_CreateObject();
  packageProgramInfo(body, pstProgramInfo);
  return zezeRun(*this, {__func__, ZezeVerb::Put, programPath(udwProgramID), zezePrint(body)});
}

int32_t CIPMZEZE::getIPMProgramContentInfoList(
    uint32_t udwProgramID, std::list<tagTALVEXIPMProgramPageInfo> &lstProgramPage) {
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, programPath(udwProgramID)}, reply);
  if (rc != 0) return rc;
  ipmReadProgramPages(reply.data, lstProgramPage);
  return 0;
}

}  // namespace ns_RirIRE
