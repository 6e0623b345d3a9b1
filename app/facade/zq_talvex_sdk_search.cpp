/*
 * Runs the three recording searches through one template, `runSearch`, which takes the SDK calls
 * that differ as small lambdas: open a search, read one record, turn a record into a segment. The
 * template owns the stream fall-back, the zone conversion of the window, the pane's error and
 * stream fields, and the find handle from opening to closing. Two tables indexed by the channel's
 * record-list type serve the event search: one says which event types to ask for, the other which
 * category a result gets. A search writes to the channel it is given, so the pane and channel
 * index may differ afterwards.
 */
#include "app/facade/zq_talvex_sdk_search.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "app/codes/zq_kept_record_errors.h"
#include "app/facade/zq_facade_support.h"
#include "app/foundation/zq_public_util.h"

using zqfacade::ZoneRule;

namespace {

// Stream types of the SDK (0-based): the third stream falls back to the sub stream.
constexpr int32_t kThirdStream = 2;
// The pane counts streams from 1 and the SDK from 0, so the pane's 3 is 2 here and its 2 is 1;
// `runSearch` converts on the way in and back out.
constexpr int32_t kSubStream = 1;

// Record categories.
constexpr int32_t kMotion = 2, kSmart = 3, kAlarm = 4, kNormal = 5;

// -- record-list query: the last error of an event search that found
// nothing. Any other error of an event search that opened no handle is the
// device's failure and stays on the pane, so that the searched window is
// not widened over it. The file searches answer one code for both.
constexpr int32_t kEventSearchFoundNothing = 205;

// The event types of one category, in the order the device is asked for them.
enum Group { kSmartTypes, kMotionTypes, kAlarmTypes, kNormalTypes };
// The numbers must agree with the `is...RecordFileWithType` tests below: a type asked for here
// comes back in a record and is sorted by those tests into the category of the same kind.
void appendTypes(Group g, std::vector<int32_t> &types) {
  switch (g) {
    case kSmartTypes:
      for (int32_t t = 6; t <= 12; ++t) types.push_back(t);
      break;
    case kMotionTypes: types.push_back(2); break;
    case kAlarmTypes:
      for (int32_t t = 3; t <= 5; ++t) types.push_back(t);
      break;
    case kNormalTypes: types.push_back(1); break;
  }
}

// The categories of each record-list type, as the event search asks for them.
std::vector<int32_t> eventTypesOf(int32_t listType) {
  // The row number is the list type itself; the empty row 0 only keeps 1 to 15 in step with their
  // index. The order inside a row is the order in the condition, so row 15 asks for alarms before
  // motion.
  static const std::initializer_list<Group> rows[] = {
      {},
      {kSmartTypes, kMotionTypes, kAlarmTypes, kNormalTypes},
      {kMotionTypes},
      {kSmartTypes},
      {kAlarmTypes},
      {kNormalTypes},
      {kSmartTypes, kMotionTypes},
      {kSmartTypes, kAlarmTypes},
      {kSmartTypes, kNormalTypes},
      {kMotionTypes, kAlarmTypes},
      {kMotionTypes, kNormalTypes},
      {kAlarmTypes, kNormalTypes},
      {kSmartTypes, kMotionTypes, kAlarmTypes},
      {kSmartTypes, kMotionTypes, kNormalTypes},
      {kSmartTypes, kAlarmTypes, kNormalTypes},
      {kAlarmTypes, kMotionTypes, kNormalTypes},
  };
  std::vector<int32_t> types;
  // Guards the index below; an unknown list type ends as a condition with an event type count of
  // 0.
  if (listType < 1 || listType > 15) return types;
  for (Group g : rows[listType]) appendTypes(g, types);
  return types;
}

// The category a segment gets under each record-list type: the first of
// `tested` that its list holds, else `otherwise` (0: none).
struct CategoryRule {
  // The order is a priority. Under list type 1 a record with categories {5, 4, 2} fails the smart
  // test, passes the motion test and becomes 2, although it is also an alarm.
  std::initializer_list<int32_t> tested;
  int32_t otherwise;
};
// Rows that end in `kNormal` outside the braces take any record that passes none of the tests,
// those with 0 do not: under type 10 the list {3} gives 5, while under type 13 the list {4} gives
// 0. The table is static because a reference into it is returned.
const CategoryRule &categoryRuleOf(int32_t listType) {
  static const CategoryRule rules[] = {
      {{}, 0},
      {{kSmart, kMotion, kAlarm}, kNormal},
      {{kMotion}, 0},
      {{kSmart}, 0},
      {{kAlarm}, 0},
      {{kNormal}, 0},
      {{kSmart, kMotion}, 0},
      {{kSmart, kAlarm}, 0},
      {{kSmart, kNormal}, 0},
      {{kMotion, kAlarm}, 0},
      {{kMotion}, kNormal},
      {{kAlarm}, kNormal},
      {{kSmart, kMotion, kAlarm}, 0},
      {{kSmart, kMotion, kNormal}, 0},
      {{kSmart, kAlarm, kNormal}, 0},
      {{kMotion, kAlarm, kNormal}, 0},
  };
  // Row 0 tests nothing and has no fallback, so an unknown list type leaves the segment without a
  // category.
  return listType >= 1 && listType <= 15 ? rules[listType] : rules[0];
}

bool holds(const std::vector<int32_t> &list, int32_t n) {
  return std::find(list.begin(), list.end(), n) != list.end();
}

// Name and times of a segment from a record's text and device seconds.
void fillSegment(ZQFindData &segment, const ZQChannelInfoBean &channel, std::string name,
                 int64_t begin, int64_t end) {
  segment.fileName = std::move(name);
  segment.setStartTime(ZoneRule::fromDeviceSeconds(channel, begin));
  segment.setStopTime(ZoneRule::fromDeviceSeconds(channel, end));
  segment.startDate = ZoneRule::dateFromDeviceSeconds(channel, begin);
  segment.stopDate = ZoneRule::dateFromDeviceSeconds(channel, end);
}

// "1,0,1," -> {"1", "0", "1", ""}: the pieces between the commas.
std::vector<std::string> splitAtCommas(const std::string &text) {
  // The text after the last comma is a piece too, even when it is empty, so the result never is:
  // an empty text gives one empty piece. A `start` equal to the length is still valid for
  // `substr`.
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    pieces.push_back(
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return pieces;
}

// The steps every search shares. `open` opens the search of one stream type
// (0-based) and gives the find handle or null, `next` reads one record into
// a zeroed record, `build` turns a record into segments.
template <class Record, class Open, class Next, class Build>
void runSearch(const ZQTalvexSDK::Channel &channel, const ZQTalvexSDK::Device &device,
               const tagVEXTALTime &startTime, const tagVEXTALTime &stopTime, bool fallbackLogsCode,
               Open &&open, Next &&next, Build &&build, bool reportsFailure = false) {
  // Without a channel or device nothing is searched, and the list and pane stay as they were.
  if (!channel || !device) return;
  auto detail = channel->channelDetailInfo();
  // A camera has one channel; the device knows it as channel 1.
  if (device->DVRType() == 0) detail->setChannelIndex(1);
  zqfacade::log("[SDK3]:queryFindDataList_channelInfo : " + channel->description());

  // Converted once, before the loop, so that a fall-back to the sub stream searches exactly the
  // same window.
  const int64_t begin = ZoneRule::toDeviceSeconds(*channel, startTime);
  const int64_t end = ZoneRule::toDeviceSeconds(*channel, stopTime);
  auto pane = channel->previewInfoBean();
  void *const user = device->userId1();
  int32_t streamType = pane->recordingStreamType() - 1;

  void *handle = nullptr;
  Record record{};
  bool got = false;
  int32_t openError = 0;
  // Runs at most twice: the second pass has the sub stream's type, which meets the break condition
  // whether or not it finds a record.
  while (true) {
    handle = open(user, detail->channelIndex(), streamType, begin, end);
    // Read directly after the open, while the SDK's last error still belongs to it.
    openError = handle ? 0 : TALVEX_GetLastError();
    if (!handle)
      zqfacade::log("[SDK3]:TALVEX_FindFile_lastErrorCode : " + std::to_string(openError));
    // An error left by an earlier search is cleared even if this open failed; only the kept code
    // survives. The event search may then store its own error after the loop.
    if (pane->lastRecordErrorCode() != app::codes::kKeptRecordErrorSdk3)
      pane->setLastRecordErrorCode(0);
    record = Record{};
    // The first record is read here already, because an open handle does not prove that the stream
    // has recordings. A null handle is never passed to `next`.
    got = handle != nullptr && next(handle, record);
    if (got || streamType != kThirdStream) break;
    std::string line =
        "[SDK3]:The current device does not support this mode, trying to switch to balanced "
        "mode for you";
    if (fallbackLogsCode) line += " lastErrorCode:" + std::to_string(TALVEX_GetLastError());
    zqfacade::log(line);
    // A third stream that opened but held nothing still has a handle, which must be closed before
    // the next open overwrites the variable.
    if (handle) TALVEX_FindClose(handle);
    handle = nullptr;
    streamType = kSubStream;
  }
  // Back to the pane's numbering. After a fall-back the pane holds 2, so a later search of this
  // channel starts on the sub stream and does not try the third again.
  pane->setRecordingStreamTypePlaying(streamType + 1);
  pane->setRecordingStreamType(streamType + 1);
  // `openError` belongs to the last pass, so a third stream's error is forgotten once the sub
  // stream opens. With code 205 the pane keeps the 0 set in the loop.
  if (reportsFailure && !handle && openError != kEventSearchFoundNothing &&
      pane->lastRecordErrorCode() != app::codes::kKeptRecordErrorSdk3)
    pane->setLastRecordErrorCode(openError);

  // `record` already holds the first result, hence building before reading. It is zeroed before
  // each read so that no field of the previous record can show through.
  while (got) {
    build(record);
    record = Record{};
    got = next(handle, record);
  }
  if (handle) TALVEX_FindClose(handle);
}

tagTALVEXFileFindCond fileCond(int32_t channelNo, int32_t streamType, int64_t begin, int64_t end) {
  tagTALVEXFileFindCond cond{};
  cond.udwChannelID = static_cast<uint32_t>(channelNo);
  cond.udwStreamType = static_cast<uint32_t>(streamType);
  cond.tBeginTime = begin;
  cond.tEndTime = end;
  return cond;
}

}  // namespace

namespace ZQTalvexSDK {

void queryFindDataListSDK3(ZQFindData::List &out, const Channel &channel, const Device &device,
                           const tagVEXTALTime &startTime, const tagVEXTALTime &stopTime) {
  runSearch<tagTALVEXEventFindData>(
      channel, device, startTime, stopTime, true,
      [&](void *user, int32_t channelNo, int32_t streamType, int64_t begin, int64_t end) {
        // Runs once per stream tried and starts from a fresh condition each time; only the event
        // types come from the channel, while window, channel number and stream are filled in here.
        tagTALVEXEventFindCond cond = setFindConeWithChannel(channel);
        cond.dwRelationOfTypes = 1;
        cond.stBaseCond.dwChannelID = channelNo;
        cond.stBaseCond.tBeginTime = begin;
        cond.stBaseCond.tEndTime = end;
        cond.stBaseCond.dwStreamType = streamType;
        // The SDK reads the stream searched from the field after the base
        // condition; the reserved bytes carry it as well.
        cond.dwStreamType = streamType;
        std::memcpy(cond.byRes, &streamType, sizeof streamType);
        return TALVEX_FindFileByEvent(user, &cond);
      },
      [](void *handle, tagTALVEXEventFindData &r) {
        return TALVEX_FindNextFileByEventOrSmart(handle, &r) != 0;
      },
      [&](const tagTALVEXEventFindData &r) {
        std::vector<int32_t> categories;
        // The count comes from the record, so it is capped at the array's size before it is used
        // as a loop bound.
        const uint32_t n = std::min<uint32_t>(r.udwEventTypeNum, TALVEX_MAX_EVENT_TYPES);
        for (uint32_t i = 0; i < n; ++i) {
          const int32_t type = static_cast<int32_t>(r.audwEventType[i]);
          // The three tests do not overlap, and whatever they all reject, such as 1 or 13, counts
          // as normal. Event types {2, 7} become categories {2, 3}, which list type 1 then
          // resolves to 3.
          categories.push_back(isSmartRecordFileWithType(type)    ? kSmart
                               : isMotionRecordFileWithType(type) ? kMotion
                               : isAlarmRecordFileWithType(type)  ? kAlarm
                                                                  : kNormal);
        }
        auto segment = setFindFileTypeWithChannel(channel, categories);
        fillSegment(*segment, *channel, zqfacade::fieldText(r.szFileName, sizeof r.szFileName),
                    r.tBeginTime, r.tEndTime);
        // Added even when its category is 0: this search leaves out no record the SDK returns.
        out.push_back(segment);
      },
      true);
}

void queryFindDataListLNewApi(ZQFindData::List &out, const Channel &channel, const Device &device,
                              const tagVEXTALTime &startTime, const tagVEXTALTime &stopTime) {
  runSearch<tagTALVEXFindData>(
      channel, device, startTime, stopTime, true,
      [](void *user, int32_t channelNo, int32_t streamType, int64_t begin, int64_t end) {
        tagTALVEXFileFindCond cond = fileCond(channelNo, streamType, begin, end);
        return TALVEX_FindFile_V40(user, &cond);
      },
      [](void *handle, tagTALVEXFindData &r) { return TALVEX_FindNextFile(handle, &r) != 0; },
      [&](const tagTALVEXFindData &r) {
        auto segment = std::make_shared<ZQFindData>();
        fillSegment(*segment, *channel, zqfacade::fieldText(r.szFileName, sizeof r.szFileName),
                    r.tBeginTime, r.tEndTime);
        // The type word's bits, lowest first, as the segment's rule reads them.
        segment->setFindFileTypeWithChannel(
            *channel, splitAtCommas(ZQPublicUtil::getBinaryByDecimal(r.udwRecordType)));
        // Unlike the other two searches, the segment goes through the channel's filter instead of
        // straight into the list, so it may be left out: under list type 2 a smart recording is
        // not added.
        ZQFindData::addNeedFindFileWithArrary(out, segment, *channel);
      });
}

void queryIPCFindDataListSDK3(ZQFindData::List &out, const Channel &channel, const Device &device,
                              const tagVEXTALTime &startTime, const tagVEXTALTime &stopTime) {
  runSearch<tagTALVEXFindData>(
      channel, device, startTime, stopTime, false,
      [](void *user, int32_t channelNo, int32_t streamType, int64_t begin, int64_t end) {
        tagTALVEXFileFindCond cond = fileCond(channelNo, streamType, begin, end);
        return TALVEX_FindFile(user, &cond);
      },
      [](void *handle, tagTALVEXFindData &r) { return TALVEX_FindNextFile(handle, &r) != 0; },
      [&](const tagTALVEXFindData &r) {
        auto segment = std::make_shared<ZQFindData>();
        // The record's type word is not read here, so each segment is normal whatever the
        // channel's list type.
        segment->fileType = kNormal;
        fillSegment(*segment, *channel, zqfacade::fieldText(r.szFileName, sizeof r.szFileName),
                    r.tBeginTime, r.tEndTime);
        out.push_back(segment);
      });
}

tagTALVEXEventFindCond setFindConeWithChannel(const Channel &channel) {
  tagTALVEXEventFindCond cond{};
  if (!channel) return cond;
  const std::vector<int32_t> types = eventTypesOf(channel->currentRecordListTpye());
  // The longest list, type 1, has 7 + 1 + 3 + 1 = 12 types; the cap keeps the copy inside the
  // condition's array, and the count is set from the capped number.
  const size_t n = std::min<size_t>(types.size(), kTalvexMaxEventTypes);
  cond.dwEventTypeNum = static_cast<int32_t>(n);
  std::copy(types.begin(), types.begin() + static_cast<std::ptrdiff_t>(n), cond.adwEventType);
  return cond;
}

std::shared_ptr<ZQFindData> setFindFileTypeWithChannel(const Channel &channel,
                                                       const std::vector<int32_t> &typeList) {
  auto segment = std::make_shared<ZQFindData>();
  if (!channel) return segment;
  const CategoryRule &rule = categoryRuleOf(channel->currentRecordListTpye());
  // Walks the rule and not `typeList`, so the order of the record's categories has no influence on
  // the result.
  for (int32_t category : rule.tested) {
    if (holds(typeList, category)) {
      segment->fileType = category;
      return segment;
    }
  }
  if (rule.otherwise != 0) segment->fileType = rule.otherwise;
  return segment;
}

bool isSmartRecordFileWithType(int32_t type) { return type >= 6 && type <= 12; }
bool isMotionRecordFileWithType(int32_t type) { return type == 2; }
bool isAlarmRecordFileWithType(int32_t type) { return type >= 3 && type <= 5; }

// The two numberings clash, so the tests must not be mixed: 4 is an alarm for the functions above
// but motion here. The camera numbers 5 and 12 belong to none of the three kinds.
bool isSmartRecordFileWithTypeIPC(int32_t type) {
  return type == 3 || type == 6 || (type >= 8 && type <= 11);
}
bool isAlarmRecordFileWithTypeIPC(int32_t type) {
  return type == 1 || type == 2 || type == 7 || type == 13 || type == 14;
}
bool isMotionRecordFileWithTypeIPC(int32_t type) { return type == 4; }

// This and the next three take category numbers, not event types: {3} holds a smart recording, {6}
// does not, although 6 is a smart event type.
bool hasSmartRecordFileWithTypeList(const std::vector<int32_t> &list) {
  return holds(list, kSmart);
}
bool hasMotionRecordFileWithTypeList(const std::vector<int32_t> &list) {
  return holds(list, kMotion);
}
bool hasAlarmRecordFileWithTypeList(const std::vector<int32_t> &list) {
  return holds(list, kAlarm);
}
bool hasNormalRecordFileWithTypeList(const std::vector<int32_t> &list) {
  return holds(list, kNormal);
}

}  // namespace ZQTalvexSDK
