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
#include "sdk/zeze/ipm_zeze_query.h"
#include "sdk/zeze/zeze_op.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kInvalidParam = 102;
constexpr int32_t kNoResultList = 204;
constexpr int32_t kNoResult = 205;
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

void readPoint(const cJSON *parent, const char *name, tagTALVEXIPMPoint &point) {
  const cJSON *obj = member(parent, name);
  if (obj == nullptr) return;
  GetUINT32(obj, "X", point.udwX);
  GetUINT32(obj, "Y", point.udwY);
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

void readBlock(CIPMZEZE &m, const cJSON *e, tagTALVEXIPMBlockInfo &block) {
  GetUINT32(e, "BlockID", block.udwBlockID);
  GetUINT32(e, "Reuse", block.udwReuse);
  GetUINT32(e, "SyncPlay", block.udwSyncPlay);
  if (const cJSON *area = member(e, "AreaInfo")) {
    readPoint(area, "TopLeft", block.stAreaInfo.stTopLeft);
    readPoint(area, "BottomRight", block.stAreaInfo.stBottomRight);
  }
  if (const cJSON *border = member(e, "BorderInfo")) m.parseBorderInfo(border, &block.stBorderInfo);
  GetUINT32(e, "AreaContentItemNum", block.udwAreaContentItemNum);
  const cJSON *items = cJSON_GetObjectItem(e, "AreaContentItemList");
  const uint32_t n = cJSON_IsArray(items) ? present(items, block.udwAreaContentItemNum) : 0;
  block.udwAreaContentItemNum = n;
  if (n == 0) return;
  block.pstAreaContentItemList = new tagTALVEXIPMAreaContentItem[n]();
  uint32_t k = 0;
  for (const cJSON *item = items->child; item != nullptr && k < n; item = item->next, ++k)
    m.getAreaContentItem(item, &block.pstAreaContentItemList[k]);
}

void readPage(CIPMZEZE &m, const cJSON *e, tagTALVEXIPMProgramPageInfo &page) {
  if (const cJSON *basic = member(e, "PageBasicInfo")) {
    GetUINT32(basic, "ProgramPageID", page.udwProgramPageID);
    GetUINT32(basic, "SeqNum", page.udwSeqNum);
    GetUINT32(basic, "PlayTimeType", page.udwPlayTimeType);
    GetUINT32(basic, "PlayTimeLength", page.udwPlayTimeLength);
    GetUINT32(basic, "ProgramPageThumbSize", page.udwProgramPageThumbSize);
    readText(basic, "ThumbnailPath", page.szThumbnailPath);
  }
  const cJSON *content = member(e, "PageContentInfo");
  if (content == nullptr) return;
  uint32_t count = 0;
  GetUINT32(content, "BlockNum", count);
  const cJSON *blocks = cJSON_GetObjectItem(content, "BlockList");
  const uint32_t n = cJSON_IsArray(blocks) ? present(blocks, count) : 0;
  page.udwBlockNum = n;
  if (n == 0) return;
  page.pstBlockList = new tagTALVEXIPMBlockInfo[n]();
  uint32_t j = 0;
  for (const cJSON *block = blocks->child; block != nullptr && j < n; block = block->next, ++j)
    readBlock(m, block, page.pstBlockList[j]);
}

}  // namespace

int32_t CIPMZEZE::getIPMProgramBasicInfoList(
    tagTALVEXQueryCondList *pstQueryCond,
    std::list<tagTALVEXIPMProgamBasicInfo> &lstProgramBasicInfo,
    tagTALVEXPageResult *pstPageResult) {
  if (pstQueryCond == nullptr || pstPageResult == nullptr) {
    SDK_LOG(4, "Invalid param, pstQueryCond : %p, pstPageResult : %p",
            static_cast<void *>(pstQueryCond), static_cast<void *>(pstPageResult));
    return kInvalidParam;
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
    return kInvalidParam;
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
    return kNoResultList;
  }
  const uint32_t n = present(results, pstResultList->udwNum);
  if (n == 0) {
    SDK_LOG(4, "Parse response failed");
    return kNoResult;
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
    return kInvalidParam;
  }
  cJSON *body = cJSON_CreateObject();
  packageProgramInfo(body, pstProgramInfo);
  return zezeRun(*this, {__func__, ZezeVerb::Post, kProgram, zezePrint(body)});
}

int32_t CIPMZEZE::modifyIPMProgram(uint32_t udwProgramID, tagTALVEXIPMProgramInfo *pstProgramInfo) {
  if (pstProgramInfo == nullptr) {
    SDK_LOG(4, "Invalid param, pstProgramInfo : %p", static_cast<void *>(pstProgramInfo));
    return kInvalidParam;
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
  uint32_t count = 0;
  GetUINT32(reply.data, "ProgramPageNum", count);
  const cJSON *pages = cJSON_GetObjectItem(reply.data, "ProgramPageList");
  if (count == 0 || !cJSON_IsArray(pages)) return 0;
  count = present(pages, count);
  uint32_t i = 0;
  for (const cJSON *e = pages->child; e != nullptr && i < count; e = e->next, ++i) {
    tagTALVEXIPMProgramPageInfo page{};
    readPage(*this, e, page);
    lstProgramPage.push_back(page);
  }
  return 0;
}

}  // namespace ns_RirIRE
