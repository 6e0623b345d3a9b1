#pragma once
// One recording segment of a channel as a record search returns it, and the
// rules that give it one record type under the channel's record-type filter
// and keep or drop it under that filter.
//
// Record types (`fileType`): 2 motion, 3 smart, 4 alarm, 5 normal; 0 not
// classified. Filter codes (the channel's `currentRecordListTpye`): 1 all,
// 2 to 5 one type, 6 to 15 the combinations of two or three.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/vextal_time.h"

class ZQChannelInfoBean;

class ZQFindData {
 public:
  using Date = double;  // seconds since 1970, as ZQPublicUtil's dates
  using List = std::vector<std::shared_ptr<ZQFindData>>;

  // The setters derive the dates; the stop time also sets the length, so
  // the start time is set first.
  tagVEXTALTime startTime() const { return startTime_; }
  void setStartTime(const tagVEXTALTime &t);
  tagVEXTALTime stopTime() const { return stopTime_; }
  void setStopTime(const tagVEXTALTime &t);
  tagVEXTALTime selectTime() const { return selectTime_; }
  void setSelectTime(const tagVEXTALTime &t);

  std::optional<Date> startDate, stopDate, selectDate;
  int64_t timeIntervel = 0;
  int32_t fileType = 0;
  std::string fileName;

  // An event-type list: element i stands for bit i of the recording's
  // event mask ("1" present), lowest bit first.
  static bool hasSmartRecordFileWithTypeList(const std::vector<std::string> &list);
  static bool hasMotionRecordFileWithTypeList(const std::vector<std::string> &list);
  static bool hasAlarmRecordFileWithTypeList(const std::vector<std::string> &list);
  static bool hasNormalRecordFileWithTypeList(const std::vector<std::string> &list);
  void setFindFileTypeWithChannel(const ZQChannelInfoBean &channel,
                                  const std::vector<std::string> &typeList);

  // The same over a list of record-type codes.
  static bool hasSmartRecordFileWithSDK3TypeList(const std::vector<int32_t> &list);
  static bool hasMotionRecordFileWithSDK3TypeList(const std::vector<int32_t> &list);
  static bool hasAlarmRecordFileWithSDK3TypeList(const std::vector<int32_t> &list);
  static bool hasNormalRecordFileWithSDK3TypeList(const std::vector<int32_t> &list);
  void setSDK3FindFileTypeWithChannel(const ZQChannelInfoBean &channel,
                                      const std::vector<int32_t> &typeList);

  // Appends this segment (`self`) when the channel's filter admits it.
  static void addNeedFindFileWithArrary(List &list, const std::shared_ptr<ZQFindData> &self,
                                        const ZQChannelInfoBean &channel);

 private:
  tagVEXTALTime startTime_{}, stopTime_{}, selectTime_{};
};

// ------------------------------------------------- record-type filter ticks

// The four kinds of recordings a user ticks on the record-type filter.
struct ZQRecordKinds {
  bool motion = false, smart = false, alarm = false, normal = false;
  bool operator==(const ZQRecordKinds &o) const {
    return motion == o.motion && smart == o.smart && alarm == o.alarm && normal == o.normal;
  }
};
// The filter code of the ticked kinds: the code (2 to 15) whose kinds they
// are, 1 when none or all four are ticked.
int32_t zqRecordTypeCode(const ZQRecordKinds &kinds);
// The kinds a filter code stands for, every kind for 1; nothing outside
// 1 to 15.
std::optional<ZQRecordKinds> zqRecordKindsOfCode(int32_t code);
