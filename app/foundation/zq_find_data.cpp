#include "app/foundation/zq_find_data.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_public_util.h"

namespace {

// The four record types in the order a filter tests them.
enum Kind { kSmart, kMotion, kAlarm, kNormal };
constexpr int32_t kCodeOf[] = {3, 2, 4, 5};

// The types each filter code admits, in the testing order; code 1 admits all.
struct Filter {
  std::initializer_list<Kind> kinds;
};
const Filter &filterOf(int32_t code) {
  static const Filter filters[] = {
      {},
      {{kSmart, kMotion, kAlarm, kNormal}},
      {{kMotion}},
      {{kSmart}},
      {{kAlarm}},
      {{kNormal}},
      {{kSmart, kMotion}},
      {{kSmart, kAlarm}},
      {{kSmart, kNormal}},
      {{kMotion, kAlarm}},
      {{kMotion, kNormal}},
      {{kAlarm, kNormal}},
      {{kSmart, kMotion, kAlarm}},
      {{kSmart, kMotion, kNormal}},
      {{kSmart, kAlarm, kNormal}},
      {{kMotion, kAlarm, kNormal}},
  };
  return code >= 1 && code <= 15 ? filters[code] : filters[0];
}

// What a text reads as a number: leading blanks, a sign and digits; 0 when
// it does not start as one.
int64_t intValue(const std::string &text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t v = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    v = v * 10 + (text[i] - '0');
    if (v > INT32_MAX) break;  // beyond any flag; the value only needs to differ from 1
  }
  return negative ? -v : v;
}

// The event-mask bits of each record type.
bool bitListHas(const std::vector<std::string> &list, std::initializer_list<size_t> bits) {
  for (size_t bit : bits)
    if (bit < list.size() && intValue(list[bit]) == 1) return true;
  return false;
}

bool codeListHas(const std::vector<int32_t> &list, int32_t code) {
  return std::find(list.begin(), list.end(), code) != list.end();
}

// The shared choice of both list forms: `has` answers for one record type.
template <class Has>
void classify(int32_t &fileType, int32_t filter, Has &&has) {
  if (filter == 1) {
    // Everything is admitted, and a segment with no known kind is normal.
    fileType = has(kSmart) ? 3 : has(kMotion) ? 2 : has(kAlarm) ? 4 : 5;
    return;
  }
  for (Kind k : filterOf(filter).kinds) {
    if (has(k)) {
      fileType = kCodeOf[k];
      return;
    }
  }
}

}  // namespace

void ZQFindData::setStartTime(const tagVEXTALTime &t) {
  startTime_ = t;
  startDate = ZQPublicUtil::getDateWithTime(t);
}

void ZQFindData::setStopTime(const tagVEXTALTime &t) {
  stopTime_ = t;
  stopDate = ZQPublicUtil::getDateWithTime(t);
  if (startDate && stopDate)
    timeIntervel = static_cast<int64_t>(std::trunc(*stopDate - *startDate));
}

void ZQFindData::setSelectTime(const tagVEXTALTime &t) {
  selectTime_ = t;
  selectDate = ZQPublicUtil::getDateWithTime(t);
}

bool ZQFindData::hasSmartRecordFileWithTypeList(const std::vector<std::string> &list) {
  return bitListHas(list, {5, 8, 9, 10, 11, 12, 13, 17, 18, 21});
}

bool ZQFindData::hasMotionRecordFileWithTypeList(const std::vector<std::string> &list) {
  return bitListHas(list, {2});
}

bool ZQFindData::hasAlarmRecordFileWithTypeList(const std::vector<std::string> &list) {
  return bitListHas(list, {0, 3, 4, 14});
}

bool ZQFindData::hasNormalRecordFileWithTypeList(const std::vector<std::string> &list) {
  return bitListHas(list, {7});
}

void ZQFindData::setFindFileTypeWithChannel(const ZQChannelInfoBean &channel,
                                            const std::vector<std::string> &typeList) {
  classify(fileType, channel.currentRecordListTpye(), [&](Kind k) {
    switch (k) {
      case kSmart: return hasSmartRecordFileWithTypeList(typeList);
      case kMotion: return hasMotionRecordFileWithTypeList(typeList);
      case kAlarm: return hasAlarmRecordFileWithTypeList(typeList);
      case kNormal: return hasNormalRecordFileWithTypeList(typeList);
    }
    return false;
  });
}

bool ZQFindData::hasSmartRecordFileWithSDK3TypeList(const std::vector<int32_t> &list) {
  return codeListHas(list, 3);
}

bool ZQFindData::hasMotionRecordFileWithSDK3TypeList(const std::vector<int32_t> &list) {
  return codeListHas(list, 2);
}

bool ZQFindData::hasAlarmRecordFileWithSDK3TypeList(const std::vector<int32_t> &list) {
  return codeListHas(list, 4);
}

bool ZQFindData::hasNormalRecordFileWithSDK3TypeList(const std::vector<int32_t> &list) {
  return codeListHas(list, 5);
}

void ZQFindData::setSDK3FindFileTypeWithChannel(const ZQChannelInfoBean &channel,
                                                const std::vector<int32_t> &typeList) {
  classify(fileType, channel.currentRecordListTpye(),
           [&](Kind k) { return codeListHas(typeList, kCodeOf[k]); });
}

void ZQFindData::addNeedFindFileWithArrary(List &list, const std::shared_ptr<ZQFindData> &self,
                                           const ZQChannelInfoBean &channel) {
  if (!self) return;
  const int32_t filter = channel.currentRecordListTpye();
  bool admitted = false;
  if (filter == 1) {
    admitted = true;
  } else if (filter >= 6 && filter <= 15) {
    for (Kind k : filterOf(filter).kinds) admitted = admitted || self->fileType == kCodeOf[k];
  } else {
    // A single-type filter, or none, keeps the segments of its own code.
    admitted = self->fileType == filter;
  }
  if (admitted) list.push_back(self);
}

// ------------------------------------------------- record-type filter ticks

namespace {

// The filter table read as ticks: which of the four kinds a code admits.
ZQRecordKinds recordKindsOfFilter(int32_t code) {
  ZQRecordKinds k;
  for (Kind kind : filterOf(code).kinds) {
    switch (kind) {
      case kSmart: k.smart = true; break;
      case kMotion: k.motion = true; break;
      case kAlarm: k.alarm = true; break;
      case kNormal: k.normal = true; break;
    }
  }
  return k;
}

}  // namespace

int32_t zqRecordTypeCode(const ZQRecordKinds &kinds) {
  // Each combination of one to three kinds has its one code; none and all
  // four both mean every recording.
  for (int32_t code = 2; code <= 15; ++code)
    if (recordKindsOfFilter(code) == kinds) return code;
  return 1;
}

std::optional<ZQRecordKinds> zqRecordKindsOfCode(int32_t code) {
  if (code < 1 || code > 15) return std::nullopt;
  return recordKindsOfFilter(code);
}
