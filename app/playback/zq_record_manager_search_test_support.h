#pragma once
// A record-list query for the playback model's tests: every search of a
// window answers the segments the test put there that overlap it, and
// every window check answers the segments the test put there for it,
// adding them to the pane as the real check does; both write their windows
// down.

#include <mutex>
#include <vector>

#include "app/playback/zq_record_query.h"

namespace record_manager_search_test {

class FakeRecordQuery : public zq_playback::ZQRecordQuery {
 public:
  struct Asked {
    bool check = false;  // a window check, else a search
    Date start = 0, end = 0;
  };

  ZQFindData::List queryRecordListWithPlaybackCell(const Pane &, Date startDate,
                                                   Date endDate) override {
    std::lock_guard<std::mutex> hold(lock_);
    asked_.push_back({false, startDate, endDate});
    ZQFindData::List out;
    for (const auto &seg : segments)
      if (seg->startDate && seg->stopDate && *seg->startDate <= endDate &&
          *seg->stopDate >= startDate)
        out.push_back(seg);
    return out;
  }
  ZQFindData::List checkRecordListWithPlaybackCell(const Pane &pane, std::optional<Date>,
                                                   std::optional<Date> startDate,
                                                   std::optional<Date> endDate,
                                                   const Completion &completed) override {
    ZQFindData::List found;
    {
      std::lock_guard<std::mutex> hold(lock_);
      asked_.push_back({true, startDate.value_or(0), endDate.value_or(0)});
      found = checked;
    }
    if (pane) addNewRecordList(found, *pane);
    if (completed) completed(found);
    return found;
  }

  std::vector<Asked> asked() {
    std::lock_guard<std::mutex> hold(lock_);
    return asked_;
  }
  size_t searches() {
    size_t n = 0;
    for (const Asked &a : asked()) n += a.check ? 0 : 1;
    return n;
  }

  ZQFindData::List segments;  // what the searches find
  ZQFindData::List checked;   // what every check finds

 private:
  std::mutex lock_;
  std::vector<Asked> asked_;
};

}  // namespace record_manager_search_test
