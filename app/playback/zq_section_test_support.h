#pragma once
// What the segment overview's tests share: times of one day (2024-03-05,
// no daylight-saving change) by their "HH:mm:ss", and records by their
// start and stop.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_find_data.h"
#include "app/foundation/zq_public_util.h"

namespace section_test {

inline double dateAt(const std::string &hms) {
  return *ZQPublicUtil::getDateWithGregorianDateString("2024-03-05 " + hms);
}
inline tagVEXTALTime timeAt(const std::string &hms) {
  return ZQPublicUtil::getGregorianTimeStructWithDate(dateAt(hms));
}
inline std::string text(const tagVEXTALTime &t) {
  char out[32];
  std::snprintf(out, sizeof out, "%02u:%02u:%02u", t.dwHour, t.dwMinute, t.dwSecond);
  return out;
}
inline std::shared_ptr<ZQFindData> record(const std::string &start, const std::string &stop) {
  auto r = std::make_shared<ZQFindData>();
  r->setStartTime(timeAt(start));
  r->setStopTime(timeAt(stop));
  return r;
}
inline std::string spanOf(const ZQFindData *r) {
  return r ? text(r->startTime()) + "-" + text(r->stopTime()) : "none";
}
inline std::vector<std::string> spansOf(const ZQFindData::List &list) {
  std::vector<std::string> out;
  for (const auto &r : list) out.push_back(spanOf(r.get()));
  return out;
}

}  // namespace section_test
