// Publishing family: programs listed page by page, deleted, added and
// changed as whole records, and the full content of one program read into
// pages whose arrays the caller then owns.
#include <algorithm>
#include <cstdio>
#include <list>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/zeze/ipm_zeze_program_read.h"
#include "sdk/zeze/ipm_zeze_query.h"
#include "sdk/zeze/ipm_zeze_shared.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

constexpr const char *kProgram = "/ZEZE/V1.0/IPM/Program";

std::string programPath(uint32_t id) {
  char path[kZezePathLong];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/IPM/Program/%d", static_cast<int32_t>(id));
  return path;
}

// The elements of an array that a reply count of `count` asks for, never
// more than the array holds: what is allocated follows what came.
uint32_t present(const cJSON *array, uint32_t count) {
  return std::min<uint32_t>(count, arrayLength(array));
}

using Basic = tagTALVEXIPMProgamBasicInfo;
constexpr ZezeField kResolutionFields[] = {
    ZEZE_FIELD(Basic, udwWidth, "Width", UInt32),
    ZEZE_FIELD(Basic, udwHeight, "Height", UInt32),
};
constexpr ZezeTable kResolutionTable{kResolutionFields, sizeof(Basic)};
constexpr ZezeField kBasicFields[] = {
    ZEZE_FIELD(Basic, udwProgramID, "ProgramID", UInt32),
    ZEZE_FIELD(Basic, szProgramName, "ProgramName", Text),
    ZEZE_INLINE(Basic, "Resolution", kResolutionTable),
    ZEZE_FIELD(Basic, udwProgramSize, "ProgramSize", UInt32),
    ZEZE_FIELD(Basic, udwProgramType, "ProgramType", UInt32),
    ZEZE_FIELD(Basic, szUserName, "UserName", Text),
    ZEZE_FIELD(Basic, udwUpdateTime, "UpdateTime", UInt32),
    ZEZE_FIELD(Basic, szComments, "Comments", Text),
};
constexpr ZezeTable kBasicTable{kBasicFields, sizeof(Basic)};

using Results = tagTALVEXBatchResultList;
constexpr ZezeField kResultsFields[] = {ZEZE_FIELD(Results, udwNum, "Num", UInt32)};
constexpr ZezeTable kResultsTable{kResultsFields, sizeof(Results)};
using Result = tagTALVEXBatchResult;
constexpr ZezeField kResultFields[] = {
    ZEZE_FIELD(Result, udwID, "ID", UInt32),
    ZEZE_FIELD(Result, udwResultCode, "ResultCode", UInt32),
};
constexpr ZezeTable kResultTable{kResultFields, sizeof(Result)};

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
  ipmReadPage(reply.data, "BasicInfoList", *pstPageResult, lstProgramBasicInfo,
              zezeTableFill<Basic>(kBasicTable));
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
  cJSON *body = zezeNewObject();
  ipmAddIDList(body, "Num", "ProgramIDList", *pstProgramIDList);
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Delete, kProgram, zezePrint(body)}, reply);
  if (rc != 0) return rc;
  zezeRead(reply.data, kResultsTable, *pstResultList);
  const cJSON *results = zezeMember(reply.data, "Result");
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
  zezeReadArray(results, kResultTable, pstResultList->pstResultList, writable);
  return 0;
}

int32_t CIPMZEZE::addIPMProgram(tagTALVEXIPMProgramInfo *pstProgramInfo) {
  if (pstProgramInfo == nullptr) {
    SDK_LOG(4, "Invalid param, pstProgramInfo : %p", static_cast<void *>(pstProgramInfo));
    return kZezeInvalidParam;
  }
  cJSON *body = zezeNewObject();
  packageProgramInfo(body, pstProgramInfo);
  return zezeRun(*this, {__func__, ZezeVerb::Post, kProgram, zezePrint(body)});
}

int32_t CIPMZEZE::modifyIPMProgram(uint32_t udwProgramID, tagTALVEXIPMProgramInfo *pstProgramInfo) {
  if (pstProgramInfo == nullptr) {
    SDK_LOG(4, "Invalid param, pstProgramInfo : %p", static_cast<void *>(pstProgramInfo));
    return kZezeInvalidParam;
  }
  cJSON *body = zezeNewObject();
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

std::span<const ZezeNamedTable> zezeTablesOfIpmZezePrograms() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kResolutionTable", &kResolutionTable},
      {"kBasicTable", &kBasicTable},
      {"kResultsTable", &kResultsTable},
      {"kResultTable", &kResultTable},
  };
  return kAll;
}

}  // namespace ns_RirIRE
