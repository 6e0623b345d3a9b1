// Record labels and record locks of the ZEZE media family. The two list
// operations page through the device's list 500 entries at a time.
#include <algorithm>
#include <cstring>
#include <string>

#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/media_zeze_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kPageLimit = 500;
// A device that keeps reporting a larger total than it hands out would keep
// us asking for ever; no recorder holds this many marks.
constexpr int kMaxPages = 200;

std::string takeBody(cJSON *body) {
  std::string text = printJson(body);
  cJSON_Delete(body);
  return text;
}

// The paging loop shared by both lists. `appendPage` reads one page's entry
// array and returns how many entries the page counts and how many it added.
template <class AppendPage>
int32_t pageThrough(CMediaZEZE &family, const char *name, const char *path, const char *arrayName,
                    const char *noNumLog, const char *noArrayLog,
                    cJSON *(*makeBody)(const void *cond, int32_t offset), const void *cond,
                    AppendPage appendPage) {
  int32_t offset = 0;
  int64_t collected = 0;
  int32_t total = 0;
  for (int page = 0; page < kMaxPages; ++page) {
    const std::string text = takeBody(makeBody(cond, offset));
    CZezeReply reply;
    const int rc = zezeRun(family, {name, ZezeVerb::Post, path, text}, reply);
    if (rc != kZezeOk) return rc;
    GetINT32(reply.data, "Total", total);
    GetINT32(reply.data, "Offset", offset);
    int32_t num = 0;
    GetINT32(reply.data, "Num", num);
    if (num <= 0) {
      SDK_LOG_AS(4, name, "%s", noNumLog);
      return kZezeNoResult;
    }
    const cJSON *array = cJSON_GetObjectItemCaseSensitive(reply.data, arrayName);
    if (array == nullptr) {
      SDK_LOG_AS(4, name, "%s", noArrayLog);
      return kZezeJsonError;
    }
    int32_t added = 0;
    collected += appendPage(array, num, added);
    if (collected >= total) return kZezeOk;
    if (added == 0) {
      // The device claims more but gave nothing: asking again gets no further.
      SDK_LOG_AS(4, name, "page without entries, collected : %lld, total : %d",
                 static_cast<long long>(collected), total);
      return kZezeOk;
    }
    if (offset < INT32_MAX) ++offset;
  }
  SDK_LOG_AS(4, name, "too many pages, collected : %lld, total : %d",
             static_cast<long long>(collected), total);
  return kZezeOk;
}

cJSON *labelBody(const void *p, int32_t offset) {
  const auto *c = static_cast<const tagTALVEXRecordLabelCond *>(p);
  cJSON *body = cJSON_CreateObject();
  const uint32_t n = c->pudwChannelIDs != nullptr ? c->udwChannelNum : 0;
  cJSON_AddNumberToObject(body, "Position", c->udwPosition);
  cJSON_AddNumberToObject(body, "Num", n);
  cJSON *ids = cJSON_AddArrayToObject(body, "ChannelIDs");
  for (uint32_t i = 0; i < n; ++i)
    cJSON_AddItemToArray(ids, cJSON_CreateNumber(c->pudwChannelIDs[i]));
  cJSON_AddNumberToObject(body, "Begin", static_cast<double>(c->tBeginTime));
  cJSON_AddNumberToObject(body, "End", static_cast<double>(c->tEndTime));
  cJSON_AddStringToObject(body, "Key",
                          std::string(c->szKey, strnlen(c->szKey, sizeof c->szKey)).c_str());
  cJSON_AddNumberToObject(body, "Limit", kPageLimit);
  cJSON_AddNumberToObject(body, "Offset", offset);
  return body;
}

cJSON *lockBody(const void *p, int32_t offset) {
  const auto *c = static_cast<const tagTALVEXRecordLockCond *>(p);
  cJSON *body = cJSON_CreateObject();
  const uint32_t n = std::min(c->udwChannelNum, kTalvexMaxListChannels);
  cJSON *ids = cJSON_AddArrayToObject(body, "ChannelIDList");
  for (uint32_t i = 0; i < n; ++i)
    cJSON_AddItemToArray(ids, cJSON_CreateNumber(c->audwChannelID[i]));
  cJSON_AddNumberToObject(body, "Position", c->udwPosition);
  cJSON_AddNumberToObject(body, "Num", n);
  cJSON_AddNumberToObject(body, "Begin", static_cast<double>(c->tBeginTime));
  cJSON_AddNumberToObject(body, "End", static_cast<double>(c->tEndTime));
  cJSON_AddNumberToObject(body, "Limit", kPageLimit);
  cJSON_AddNumberToObject(body, "Offset", offset);
  return body;
}

}  // namespace

int32_t CMediaZEZE::addRecordLabel(uint32_t udwPosition, tagTALVEXRecordLabel *pstLabel) {
  if (pstLabel == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Position", udwPosition);
  cJSON_AddNumberToObject(body, "Time", pstLabel->udwTime);
  cJSON_AddStringToObject(
      body, "Desc",
      std::string(pstLabel->szDesc, strnlen(pstLabel->szDesc, sizeof pstLabel->szDesc)).c_str());
  cJSON_AddNumberToObject(body, "ServerID", pstLabel->udwServerID);
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Post,
       formatText("/ZEZE/V1.0/Channels/%d/Media/RecordTag", pstLabel->dwChannelID), takeBody(body)},
      reply);
  if (rc != kZezeOk) return rc;
  GetString(reply.data, "TagID", pstLabel->szTagID, sizeof pstLabel->szTagID);
  GetUINT32(reply.data, "ServerID", pstLabel->udwServerID);
  return kZezeOk;
}

int32_t CMediaZEZE::modifyRecordLabel(uint32_t udwPosition, tagTALVEXRecordLabel *pstLabel) {
  if (pstLabel == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Position", udwPosition);
  cJSON_AddStringToObject(
      body, "TagID",
      std::string(pstLabel->szTagID, strnlen(pstLabel->szTagID, sizeof pstLabel->szTagID)).c_str());
  cJSON_AddStringToObject(
      body, "Desc",
      std::string(pstLabel->szDesc, strnlen(pstLabel->szDesc, sizeof pstLabel->szDesc)).c_str());
  cJSON_AddNumberToObject(body, "ServerID", pstLabel->udwServerID);
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Put,
       formatText("/ZEZE/V1.0/Channels/%d/Media/RecordTag", pstLabel->dwChannelID), takeBody(body)},
      reply);
  return rc;
}

int32_t CMediaZEZE::deleteRecordLabel(tagTALVEXRecordLabelDelList *l) {
  if (l == nullptr || (l->udwNum > 0 && l->pstItems == nullptr)) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Position", l->udwPosition);
  cJSON_AddNumberToObject(body, "Num", l->udwNum);
  cJSON *infos = cJSON_AddArrayToObject(body, "TagInfos");
  for (uint32_t i = 0; i < l->udwNum; ++i) {
    tagTALVEXRecordLabelDelItem &item = l->pstItems[i];
    item.dwStatus = 0;
    cJSON *o = cJSON_CreateObject();
    cJSON_AddNumberToObject(o, "ChannelID", item.dwChannelID);
    cJSON_AddStringToObject(
        o, "TagID", std::string(item.szTagID, strnlen(item.szTagID, sizeof item.szTagID)).c_str());
    cJSON_AddNumberToObject(o, "ServerID", item.udwServerID);
    cJSON_AddItemToArray(infos, o);
  }
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Delete, "/ZEZE/V1.0/Channels/Media/RecordTag", takeBody(body)},
      reply);
  if (rc != kZezeOk) return rc;
  int32_t num = 0;
  GetINT32(reply.data, "Num", num);
  if (num == 0) return kZezeOk;
  const cJSON *done = cJSON_GetObjectItemCaseSensitive(reply.data, "TagInfos");
  if (done == nullptr) {
    SDK_LOG(4, "deleteRecordLabel, Result Data is NULL");
    return kZezeJsonError;
  }
  const uint32_t size = cJSON_IsArray(done) ? static_cast<uint32_t>(cJSON_GetArraySize(done)) : 0u;
  const uint32_t m = std::min(l->udwNum, size);
  l->udwResultNum = m;
  for (uint32_t i = 0; i < m; ++i) {
    const cJSON *e = cJSON_GetArrayItem(done, static_cast<int>(i));
    int32_t channel = 0;
    char tag[32] = {};
    GetINT32(e, "ChannelID", channel);
    GetString(e, "TagID", tag, sizeof tag);
    for (uint32_t k = 0; k < l->udwNum; ++k) {
      tagTALVEXRecordLabelDelItem &item = l->pstItems[k];
      if (item.dwChannelID == channel && strncmp(item.szTagID, tag, sizeof tag) == 0) {
        item.dwStatus = 2;
        break;
      }
    }
  }
  return kZezeOk;
}

int32_t CMediaZEZE::getRecordLabelList(tagTALVEXRecordLabelCond *pstCond,
                                       std::list<tagTALVEXRecordLabel> &lstLabel) {
  if (pstCond == nullptr) return kZezeInvalidParam;
  return pageThrough(*this, __func__, "/ZEZE/V1.0/Channels/Media/RecordTag", "TagInfos",
                     "getRecordLabelList failed, Num is 0",
                     "getRecordLabelList failed, DetailInfos is null", labelBody, pstCond,
                     [&lstLabel](const cJSON *array, int32_t /*num*/, int32_t &added) {
                       const int size = cJSON_IsArray(array) ? cJSON_GetArraySize(array) : 0;
                       for (int i = 0; i < size; ++i) {
                         const cJSON *e = cJSON_GetArrayItem(array, i);
                         tagTALVEXRecordLabel rec{};
                         GetINT32(e, "ChannelID", rec.dwChannelID);
                         GetString(e, "Desc", rec.szDesc, sizeof rec.szDesc);
                         GetUINT32(e, "Time", rec.udwTime);
                         GetString(e, "TagID", rec.szTagID, sizeof rec.szTagID);
                         GetUINT32(e, "ServerID", rec.udwServerID);
                         lstLabel.push_back(rec);
                       }
                       added = size;
                       return static_cast<int64_t>(size);
                     });
}

int32_t CMediaZEZE::createRecordLock(int32_t dwChannel, uint32_t udwPosition,
                                     tagTALVEXRecordLockCfg *c, tagTALVEXRecordLockIDList *l) {
  if (c == nullptr || l == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddStringToObject(
      body, "LockDesc",
      std::string(c->szLockDesc, strnlen(c->szLockDesc, sizeof c->szLockDesc)).c_str());
  cJSON_AddNumberToObject(body, "Begin", static_cast<double>(c->tBeginTime));
  cJSON_AddNumberToObject(body, "End", static_cast<double>(c->tEndTime));
  cJSON_AddNumberToObject(body, "Position", udwPosition);
  cJSON_AddNumberToObject(body, "ServerID", c->udwServerID);
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Put,
       formatText("/ZEZE/V1.0/Channels/%d/Media/Video/Records/Lock", dwChannel), takeBody(body)},
      reply);
  if (rc != kZezeOk) return rc;
  int32_t num = 0;
  GetINT32(reply.data, "Num", num);
  if (num < 0) num = 0;
  const cJSON *ids = cJSON_GetObjectItemCaseSensitive(reply.data, "LockIDList");
  if (ids == nullptr) {
    SDK_LOG(4, "createRecordLock, LockIDList is NULL");
    return kZezeJsonError;
  }
  const uint32_t capacity = l->pstLockIDs != nullptr ? l->udwNum : 0u;
  if (capacity < static_cast<uint32_t>(num)) {
    SDK_LOG(4, "Get LockID fail, Need more memory");
    l->udwNum = static_cast<uint32_t>(num);
    return kZezeFailed;
  }
  for (int32_t i = 0; i < num; ++i) {
    const cJSON *e = cJSON_GetArrayItem(ids, i);
    if (e == nullptr) {
      SDK_LOG(4, "Create Record Lock. Enter count null, retcode: %d", -1);
      break;
    }
    copyField(l->pstLockIDs[i].szLockID, cJSON_IsString(e) && e->valuestring ? e->valuestring : "");
  }
  l->udwNum = static_cast<uint32_t>(num);
  return kZezeOk;
}

int32_t CMediaZEZE::deleteRecordLock(int32_t dwChannel, tagTALVEXRecordLockID *pstLockID,
                                     uint32_t udwPosition) {
  if (pstLockID == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddStringToObject(
      body, "LockID",
      std::string(pstLockID->szLockID, strnlen(pstLockID->szLockID, sizeof pstLockID->szLockID))
          .c_str());
  cJSON_AddNumberToObject(body, "Position", udwPosition);
  cJSON_AddNumberToObject(body, "ServerID", pstLockID->udwServerID);
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Put,
       formatText("/ZEZE/V1.0/Channels/%d/Media/Video/Records/Unlock", dwChannel), takeBody(body)},
      reply);
  return rc;
}

int32_t CMediaZEZE::getRecordLockList(tagTALVEXRecordLockCond *pstCond,
                                      std::list<tagTALVEXRecordLockInfo> &lstLock) {
  if (pstCond == nullptr) return kZezeInvalidParam;
  return pageThrough(*this, __func__, "/ZEZE/V1.0/Channels/Media/Video/Records/Lock",
                     "RecordlockInfoList", "findLockRecordList failed, Num is 0",
                     "findLockRecordList failed, RecordlockInfoList is NULL", lockBody, pstCond,
                     [&lstLock](const cJSON *array, int32_t num, int32_t &added) {
                       const int32_t size = cJSON_IsArray(array) ? cJSON_GetArraySize(array) : 0;
                       for (int32_t i = 0; i < std::min(num, size); ++i) {
                         const cJSON *e = cJSON_GetArrayItem(array, i);
                         // Each lock starts clear: a member one element lacks
                         // must not show the previous lock's value.
                         tagTALVEXRecordLockInfo rec{};
                         GetString(e, "LocKID", rec.stLockID.szLockID,
                                   sizeof rec.stLockID.szLockID);
                         GetINT32(e, "ChannelID", rec.dwChannelID);
                         GetString(e, "LockDesc", rec.szLockDesc, sizeof rec.szLockDesc);
                         GetINT64(e, "Begin", rec.tBeginTime);
                         GetINT64(e, "End", rec.tEndTime);
                         GetUINT32(e, "ServerID", rec.udwServerID);
                         lstLock.push_back(rec);
                         ++added;
                       }
                       return static_cast<int64_t>(num);
                     });
}

}  // namespace ns_RirIRE
