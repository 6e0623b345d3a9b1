// Record labels and record locks of the ZEZE media family. The two list
// operations page through the device's list 500 entries at a time.
#include <algorithm>
#include <cstring>
#include <string>

#include "sdk/base/log.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/media_zeze_records.h"
#include "sdk/zeze/media_zeze_av_helpers.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

// Sent as "Limit" in both list requests. With the page cap below, at most 200 * 500 = 100000
// entries are asked for in one call.
constexpr int32_t kPageLimit = 500;
// A device that keeps reporting a larger total than it hands out would keep
// us asking for ever; no recorder holds this many marks.
constexpr int kMaxPages = 200;

// A page's counts; a member a page lacks keeps the previous page's value.
struct Page {
  // Aggregate initialisation in pageThrough() fills these by position, so their order matters.
  int32_t total;
  int32_t offset;
  int32_t num;
};
constexpr ZezeField kPageFields[] = {
    ZEZE_FIELD(Page, total, "Total", Int32),
    ZEZE_FIELD(Page, offset, "Offset", Int32),
    ZEZE_FIELD(Page, num, "Num", Int32),
};
constexpr ZezeTable kPage{kPageFields, sizeof(Page)};
// Used for the replies to a label deletion and a lock creation. Both start it at zero, so a reply
// without "Num" is treated as a count of 0.
struct Num {
  int32_t num;
};
constexpr ZezeField kNumFields[] = {ZEZE_FIELD(Num, num, "Num", Int32)};
constexpr ZezeTable kNum{kNumFields, sizeof(Num)};

// The list bodies: their members before and after the channel IDs.
struct ListHead {
  uint32_t position;
  uint32_t num;
};
// Used by the label query alone. The lock query sends its position and count after the channel
// IDs, through LockTail.
constexpr ZezeField kListHeadFields[] = {
    ZEZE_FIELD(ListHead, position, "Position", UInt32),
    ZEZE_FIELD(ListHead, num, "Num", UInt32),
};
constexpr ZezeTable kListHead{kListHeadFields, sizeof(ListHead)};
// The key takes its size from the condition's own field, so labelBody() can copy the whole field
// without overrunning either side.
struct LabelTail {
  int64_t begin;
  int64_t end;
  char key[sizeof(tagTALVEXRecordLabelCond::szKey)];
  int32_t limit;
  int32_t offset;
};
constexpr ZezeField kLabelTailFields[] = {
    ZEZE_FIELD(LabelTail, begin, "Begin", Int64),   ZEZE_FIELD(LabelTail, end, "End", Int64),
    ZEZE_FIELD(LabelTail, key, "Key", Text),        ZEZE_FIELD(LabelTail, limit, "Limit", Int32),
    ZEZE_FIELD(LabelTail, offset, "Offset", Int32),
};
constexpr ZezeTable kLabelTail{kLabelTailFields, sizeof(LabelTail)};
struct LockTail {
  uint32_t position;
  uint32_t num;
  int64_t begin;
  int64_t end;
  int32_t limit;
  int32_t offset;
};
constexpr ZezeField kLockTailFields[] = {
    ZEZE_FIELD(LockTail, position, "Position", UInt32),
    ZEZE_FIELD(LockTail, num, "Num", UInt32),
    ZEZE_FIELD(LockTail, begin, "Begin", Int64),
    ZEZE_FIELD(LockTail, end, "End", Int64),
    ZEZE_FIELD(LockTail, limit, "Limit", Int32),
    ZEZE_FIELD(LockTail, offset, "Offset", Int32),
};
constexpr ZezeTable kLockTail{kLockTailFields, sizeof(LockTail)};

using Label = tagTALVEXRecordLabel;
constexpr ZezeField kLabelFields[] = {
    ZEZE_FIELD(Label, dwChannelID, "ChannelID", Int32), ZEZE_FIELD(Label, szDesc, "Desc", Text),
    ZEZE_FIELD(Label, udwTime, "Time", UInt32),         ZEZE_FIELD(Label, szTagID, "TagID", Text),
    ZEZE_FIELD(Label, udwServerID, "ServerID", UInt32),
};
constexpr ZezeTable kLabel{kLabelFields, sizeof(Label)};
// Covers just what the device assigns to a new label. Reading the reply into the caller's label
// with this table leaves channel, time and description as they were.
constexpr ZezeField kLabelAddedFields[] = {
    ZEZE_FIELD(Label, szTagID, "TagID", Text),
    ZEZE_FIELD(Label, udwServerID, "ServerID", UInt32),
};
constexpr ZezeTable kLabelAdded{kLabelAddedFields, sizeof(Label)};
// A label as it is added and as it is changed.
struct LabelSent {
  uint32_t position;
  uint32_t time;
  char tagID[sizeof(Label::szTagID)];
  char desc[sizeof(Label::szDesc)];
  uint32_t serverID;
};
// Has no "TagID", because the device hands that out in its reply to the request.
constexpr ZezeField kLabelAddFields[] = {
    ZEZE_FIELD(LabelSent, position, "Position", UInt32),
    ZEZE_FIELD(LabelSent, time, "Time", UInt32),
    ZEZE_FIELD(LabelSent, desc, "Desc", Text),
    ZEZE_FIELD(LabelSent, serverID, "ServerID", UInt32),
};
constexpr ZezeTable kLabelAdd{kLabelAddFields, sizeof(LabelSent)};
// Has no "Time", so a changed udwTime is not sent to the device when a label is modified.
constexpr ZezeField kLabelModifyFields[] = {
    ZEZE_FIELD(LabelSent, position, "Position", UInt32),
    ZEZE_FIELD(LabelSent, tagID, "TagID", Text),
    ZEZE_FIELD(LabelSent, desc, "Desc", Text),
    ZEZE_FIELD(LabelSent, serverID, "ServerID", UInt32),
};
constexpr ZezeTable kLabelModify{kLabelModifyFields, sizeof(LabelSent)};

using DelList = tagTALVEXRecordLabelDelList;
constexpr ZezeField kDelListFields[] = {
    ZEZE_FIELD(DelList, udwPosition, "Position", UInt32),
    ZEZE_FIELD(DelList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kDelList{kDelListFields, sizeof(DelList)};
using DelItem = tagTALVEXRecordLabelDelItem;
// dwStatus is not in the table: it is a result that deleteRecordLabel() fills in for the caller
// and is not sent.
constexpr ZezeField kDelItemFields[] = {
    ZEZE_FIELD(DelItem, dwChannelID, "ChannelID", Int32),
    ZEZE_FIELD(DelItem, szTagID, "TagID", Text),
    ZEZE_FIELD(DelItem, udwServerID, "ServerID", UInt32),
};
constexpr ZezeTable kDelItem{kDelItemFields, sizeof(DelItem)};
// A deleted label as the device reports it.
struct Deleted {
  int32_t channel;
  // The size also limits the comparison with the caller's tag in deleteRecordLabel().
  char tag[32];
};
constexpr ZezeField kDeletedFields[] = {
    ZEZE_FIELD(Deleted, channel, "ChannelID", Int32),
    ZEZE_FIELD(Deleted, tag, "TagID", Text),
};
constexpr ZezeTable kDeleted{kDeletedFields, sizeof(Deleted)};

// A lock as it is created, and as it is lifted.
struct LockSent {
  char desc[sizeof(tagTALVEXRecordLockCfg::szLockDesc)];
  int64_t begin;
  int64_t end;
  uint32_t position;
  uint32_t serverID;
  char lockID[sizeof(tagTALVEXRecordLockID::szLockID)];
};
constexpr ZezeField kLockCreateFields[] = {
    ZEZE_FIELD(LockSent, desc, "LockDesc", Text),
    ZEZE_FIELD(LockSent, begin, "Begin", Int64),
    ZEZE_FIELD(LockSent, end, "End", Int64),
    ZEZE_FIELD(LockSent, position, "Position", UInt32),
    ZEZE_FIELD(LockSent, serverID, "ServerID", UInt32),
};
constexpr ZezeTable kLockCreate{kLockCreateFields, sizeof(LockSent)};
// Lifting a lock names it by ID, so the description and the times in LockSent are not sent here.
constexpr ZezeField kLockLiftFields[] = {
    ZEZE_FIELD(LockSent, lockID, "LockID", Text),
    ZEZE_FIELD(LockSent, position, "Position", UInt32),
    ZEZE_FIELD(LockSent, serverID, "ServerID", UInt32),
};
constexpr ZezeTable kLockLift{kLockLiftFields, sizeof(LockSent)};

using Lock = tagTALVEXRecordLockInfo;
// List entries are read from "LocKID", whereas the unlock request writes "LockID". JSON names are
// matched as spelled in the table, so the two must not be merged without checking the device's
// replies.
constexpr ZezeField kLockFields[] = {
    ZEZE_FIELD(Lock, stLockID.szLockID, "LocKID", Text),
    ZEZE_FIELD(Lock, dwChannelID, "ChannelID", Int32),
    ZEZE_FIELD(Lock, szLockDesc, "LockDesc", Text),
    ZEZE_FIELD(Lock, tBeginTime, "Begin", Int64),
    ZEZE_FIELD(Lock, tEndTime, "End", Int64),
    ZEZE_FIELD(Lock, udwServerID, "ServerID", UInt32),
};
constexpr ZezeTable kLock{kLockFields, sizeof(Lock)};

// Takes over the tree and frees it once printed, so the caller must not use or delete body
// afterwards.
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
  // The offset of the next request; the first page is asked for at 0.
  int32_t offset = 0;
  // Kept in 64 bits because a page may claim up to 2147483647 entries, and two such claims would
  // already overflow an int32_t.
  int64_t collected = 0;
  int32_t total = 0;
  for (int page = 0; page < kMaxPages; ++page) {
    // The whole body is built again for each page; between pages only the offset changes.
    const std::string text = takeBody(makeBody(cond, offset));
    CZezeReply reply;
    const int rc = zezeRun(family, {name, ZezeVerb::Post, path, text}, reply);
    // Entries from earlier pages are already in the caller's list and stay there when a later page
    // fails.
    if (rc != kZezeOk) return rc;
    // Seeded with the last total and the offset just sent, so a reply may leave either out. The
    // entry count starts at 0, which makes a reply without "Num" an empty page.
    Page counts{total, offset, 0};
    zezeRead(reply.data, kPage, counts);
    total = counts.total;
    offset = counts.offset;
    const int32_t num = counts.num;
    // Holds for later pages as well as the first: a page that counts nothing ends the call with
    // kZezeNoResult.
    if (num <= 0) {
      SDK_LOG_AS(4, name, "%s", noNumLog);
      return kZezeNoResult;
    }
    const cJSON *array = zezeMember(reply.data, arrayName);
    if (array == nullptr) {
      SDK_LOG_AS(4, name, "%s", noArrayLog);
      return kZezeJsonError;
    }
    // The page reports two figures because they can differ: the return value moves the total
    // forward, while added tells whether the page really gave any entries.
    int32_t added = 0;
    collected += appendPage(array, num, added);
    // With a total of 1200 and full pages, collected goes 500, 1000, 1200 and the third page ends
    // the loop. This comes before the empty-page test, so a complete list is not logged as a
    // stalled one.
    if (collected >= total) return kZezeOk;
    if (added == 0) {
      // The device claims more but gave nothing: asking again gets no further.
      SDK_LOG_AS(4, name, "page without entries, collected : %lld, total : %d",
                 static_cast<long long>(collected), total);
      return kZezeOk;
    }
    // The next request starts one past the offset in the reply, or one past the offset sent if the
    // reply had none. A reply offset of 499 leads to 500. The test keeps the increment from
    // overflowing.
    if (offset < INT32_MAX) ++offset;
  }
  // Reached when the page cap runs out. The call still succeeds with what was collected, so this
  // log line is the sole sign that the list may be short.
  SDK_LOG_AS(4, name, "too many pages, collected : %lld, total : %d",
             static_cast<long long>(collected), total);
  return kZezeOk;
}

// Builds the label query in three steps, position and count, then the channel IDs, then the rest,
// so that the IDs sit between the other members.
cJSON *labelBody(const void *p, int32_t offset) {
  const auto *c = static_cast<const tagTALVEXRecordLabelCond *>(p);
  // Without an ID array the count is forced to 0, so "Num" cannot promise IDs that are not there.
  const uint32_t n = c->pudwChannelIDs != nullptr ? c->udwChannelNum : 0;
  cJSON *body = zezeWrite(kListHead, ListHead{c->udwPosition, n});
  zezeAttach(body, "ChannelIDs", zezeWriteNumbers(c->pudwChannelIDs, n));
  LabelTail tail{c->tBeginTime, c->tEndTime, {}, kPageLimit, offset};
  // Copies the fixed-size field whole, including what follows the terminator; both arrays have the
  // same size by declaration.
  std::memcpy(tail.key, c->szKey, sizeof tail.key);
  zezeWriteFields(body, kLabelTail, &tail);
  return body;
}

// Has the same signature as labelBody() because pageThrough() takes either as its body builder.
// The condition comes as an untyped pointer, so each builder must be paired with its own condition
// type.
cJSON *lockBody(const void *p, int32_t offset) {
  const auto *c = static_cast<const tagTALVEXRecordLockCond *>(p);
  // The IDs lie in an array inside the condition, so a larger count would read past it. The cut
  // value is also what goes out as "Num", which keeps the count and the list in step.
  const uint32_t n = std::min(c->udwChannelNum, kTalvexMaxListChannels);
  cJSON *body = zezeNewObject();
  zezeAttach(body, "ChannelIDList", zezeWriteNumbers(c->audwChannelID, n));
  const LockTail tail{c->udwPosition, n, c->tBeginTime, c->tEndTime, kPageLimit, offset};
  zezeWriteFields(body, kLockTail, &tail);
  return body;
}

}  // namespace

// The label serves as input and output: the device's tag ID and server ID are written back into
// it, and the caller needs them to modify or delete the label later. If the request fails, the
// label is unchanged.
int32_t CMediaZEZE::addRecordLabel(uint32_t udwPosition, tagTALVEXRecordLabel *pstLabel) {
  if (pstLabel == nullptr) return kZezeInvalidParam;
  LabelSent sent{udwPosition, pstLabel->udwTime, {}, {}, pstLabel->udwServerID};
  std::memcpy(sent.desc, pstLabel->szDesc, sizeof sent.desc);
  cJSON *body = zezeWrite(kLabelAdd, sent);
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Post,
       formatText("/ZEZE/V1.0/Channels/%d/Media/RecordTag", pstLabel->dwChannelID), takeBody(body)},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kLabelAdded, *pstLabel);
  return kZezeOk;
}

// Identifies the label by szTagID, so the caller must have it from adding or listing the label.
// Nothing from the reply is written back.
int32_t CMediaZEZE::modifyRecordLabel(uint32_t udwPosition, tagTALVEXRecordLabel *pstLabel) {
  if (pstLabel == nullptr) return kZezeInvalidParam;
  LabelSent sent{udwPosition, pstLabel->udwTime, {}, {}, pstLabel->udwServerID};
  std::memcpy(sent.tagID, pstLabel->szTagID, sizeof sent.tagID);
  std::memcpy(sent.desc, pstLabel->szDesc, sizeof sent.desc);
  cJSON *body = zezeWrite(kLabelModify, sent);
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Put,
       formatText("/ZEZE/V1.0/Channels/%d/Media/RecordTag", pstLabel->dwChannelID), takeBody(body)},
      reply);
  return rc;
}

int32_t CMediaZEZE::deleteRecordLabel(tagTALVEXRecordLabelDelList *l) {
  // A null item array is accepted only together with a count of 0, since the loops below index it
  // by that count.
  if (l == nullptr || (l->udwNum > 0 && l->pstItems == nullptr)) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kDelList, *l);
  // Cleared before the request, so a failed request cannot leave a status from an earlier call in
  // place.
  for (uint32_t i = 0; i < l->udwNum; ++i) l->pstItems[i].dwStatus = 0;
  zezeAttach(body, "TagInfos", zezeWriteArray(kDelItem, l->pstItems, l->udwNum));
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Delete, "/ZEZE/V1.0/Channels/Media/RecordTag", takeBody(body)},
      reply);
  if (rc != kZezeOk) return rc;
  Num count{};
  zezeRead(reply.data, kNum, count);
  // With nothing reported as deleted, "TagInfos" is not required and all items keep status 0.
  if (count.num == 0) return kZezeOk;
  const cJSON *done = zezeMember(reply.data, "TagInfos");
  if (done == nullptr) {
    SDK_LOG(4, "deleteRecordLabel, Result Data is NULL");
    return kZezeJsonError;
  }
  const uint32_t size = arrayLength(done);
  // Takes the smaller of the two lengths: if 3 were asked for and the device lists 5, just the
  // first 3 are read.
  const uint32_t m = std::min(l->udwNum, size);
  l->udwResultNum = m;
  uint32_t i = 0;
  for (const cJSON *e = m > 0 ? done->child : nullptr; e != nullptr && i < m; e = e->next, ++i) {
    Deleted got{};
    zezeRead(e, kDeleted, got);
    // The reply's order is not relied on; each reported label is looked up among the requested
    // items by channel and tag.
    for (uint32_t k = 0; k < l->udwNum; ++k) {
      tagTALVEXRecordLabelDelItem &item = l->pstItems[k];
      if (item.dwChannelID == got.channel && strncmp(item.szTagID, got.tag, sizeof got.tag) == 0) {
        // Marks an item the device confirmed. Items still at 0 after a successful call were not
        // confirmed.
        item.dwStatus = 2;
        break;
      }
    }
  }
  return kZezeOk;
}

int32_t CMediaZEZE::getRecordLabelList(tagTALVEXRecordLabelCond *pstCond,
                                       std::list<tagTALVEXRecordLabel> &lstLabel) {
  // The list is not cleared first; entries are added after what the caller already has in it.
  if (pstCond == nullptr) return kZezeInvalidParam;
  return pageThrough(
      *this, __func__, "/ZEZE/V1.0/Channels/Media/RecordTag", "TagInfos",
      "getRecordLabelList failed, Num is 0", "getRecordLabelList failed, DetailInfos is null",
      labelBody, pstCond, [&lstLabel](const cJSON *array, int32_t /*num*/, int32_t &added) {
        // Progress is measured by the entries in the array, not by the page's "Num", so both
        // figures handed back are the same.
        const int size = static_cast<int>(arrayLength(array));
        for (const cJSON *e = size > 0 ? array->child : nullptr; e != nullptr; e = e->next) {
          // Starts zeroed for each entry, so a missing member reads as zero or empty instead of
          // the previous label's value.
          tagTALVEXRecordLabel rec{};
          zezeRead(e, kLabel, rec);
          lstLabel.push_back(rec);
        }
        added = size;
        return static_cast<int64_t>(size);
      });
}

// The ID list works both ways: udwNum is the room in pstLockIDs on entry and the device's count on
// return.
int32_t CMediaZEZE::createRecordLock(int32_t dwChannel, uint32_t udwPosition,
                                     tagTALVEXRecordLockCfg *c, tagTALVEXRecordLockIDList *l) {
  if (c == nullptr || l == nullptr) return kZezeInvalidParam;
  LockSent sent{{}, c->tBeginTime, c->tEndTime, udwPosition, c->udwServerID, {}};
  std::memcpy(sent.desc, c->szLockDesc, sizeof sent.desc);
  cJSON *body = zezeWrite(kLockCreate, sent);
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Put,
       formatText("/ZEZE/V1.0/Channels/%d/Media/Video/Records/Lock", dwChannel), takeBody(body)},
      reply);
  if (rc != kZezeOk) return rc;
  Num count{};
  zezeRead(reply.data, kNum, count);
  // A negative count is taken as 0, which also makes the conversion to unsigned below well
  // defined.
  const int32_t num = count.num < 0 ? 0 : count.num;
  const cJSON *ids = zezeMember(reply.data, "LockIDList");
  // The array must be there even when the count is 0.
  if (ids == nullptr) {
    SDK_LOG(4, "createRecordLock, LockIDList is NULL");
    return kZezeJsonError;
  }
  const uint32_t capacity = l->pstLockIDs != nullptr ? l->udwNum : 0u;
  // When there is too little room, udwNum returns the size needed: room for 2 and a count of 5
  // sets it to 5 and stores no IDs. The device has already accepted the request by then, so
  // calling again sends it a second time.
  if (capacity < static_cast<uint32_t>(num)) {
    SDK_LOG(4, "Get LockID fail, Need more memory");
    l->udwNum = static_cast<uint32_t>(num);
    return kZezeFailed;
  }
  // The IDs are taken in order while the list has them, as an element walk
  // finds them.
  const cJSON *e = ids->child;
  for (int32_t i = 0; i < num; ++i, e = e->next) {
    if (e == nullptr) {
      SDK_LOG(4, "Create Record Lock. Enter count null, retcode: %d", -1);
      break;
    }
    // An element that is not a string becomes an empty ID, so the IDs after it keep their
    // positions.
    copyField(l->pstLockIDs[i].szLockID, cJSON_IsString(e) && e->valuestring ? e->valuestring : "");
  }
  l->udwNum = static_cast<uint32_t>(num);
  return kZezeOk;
}

int32_t CMediaZEZE::deleteRecordLock(int32_t dwChannel, tagTALVEXRecordLockID *pstLockID,
                                     uint32_t udwPosition) {
  if (pstLockID == nullptr) return kZezeInvalidParam;
  // The zero times and the empty description are fillers for members that kLockLift does not send.
  LockSent sent{{}, 0, 0, udwPosition, pstLockID->udwServerID, {}};
  std::memcpy(sent.lockID, pstLockID->szLockID, sizeof sent.lockID);
  cJSON *body = zezeWrite(kLockLift, sent);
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
  // As with labels, locks are added to the caller's list without clearing it.
  if (pstCond == nullptr) return kZezeInvalidParam;
  return pageThrough(*this, __func__, "/ZEZE/V1.0/Channels/Media/Video/Records/Lock",
                     "RecordlockInfoList", "findLockRecordList failed, Num is 0",
                     "findLockRecordList failed, RecordlockInfoList is NULL", lockBody, pstCond,
                     [&lstLock](const cJSON *array, int32_t num, int32_t &added) {
                       // Reads no more entries than both the array and the page's "Num" allow, so
                       // neither figure can carry the walk too far.
                       const int32_t size = static_cast<int32_t>(arrayLength(array));
                       int32_t i = 0;
                       for (const cJSON *e = size > 0 ? array->child : nullptr;
                            e != nullptr && i < std::min(num, size); e = e->next, ++i) {
                         // Each lock starts clear: a member one element lacks
                         // must not show the previous lock's value.
                         tagTALVEXRecordLockInfo rec{};
                         zezeRead(e, kLock, rec);
                         lstLock.push_back(rec);
                         ++added;
                       }
                       // Progress follows the device's count, not the entries read: with "Num" 500
                       // and 480 entries, 500 are counted and 480 added. The label list counts its
                       // array instead.
                       return static_cast<int64_t>(num);
                     });
}

// Gives code outside this file access to the tables, which are otherwise private to it. The array
// is static, so the returned span stays valid after the call. A new table has to be entered here
// by hand.
std::span<const ZezeNamedTable> zezeTablesOfMediaZezeLabel() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kPage", &kPage},
      {"kNum", &kNum},
      {"kListHead", &kListHead},
      {"kLabelTail", &kLabelTail},
      {"kLockTail", &kLockTail},
      {"kLabel", &kLabel},
      {"kLabelAdded", &kLabelAdded},
      {"kLabelAdd", &kLabelAdd},
      {"kLabelModify", &kLabelModify},
      {"kDelList", &kDelList},
      {"kDelItem", &kDelItem},
      {"kDeleted", &kDeleted},
      {"kLockCreate", &kLockCreate},
      {"kLockLift", &kLockLift},
      {"kLock", &kLock},
  };
  return kAll;
}

}  // namespace ns_RirIRE
