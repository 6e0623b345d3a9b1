// The ONVIF recording search service object: finds the recordings of a video
// source in a time range, or the events recorded for it, and collects the
// results as record-search records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>

#include "sdk/onvif/onvif_service.h"
#include "sdk/records/media_zeze_records.h"

namespace ns_RirIRE {

// Codes of a collection that was stopped on this side.
constexpr int kOnvifSearchDeadline = 11230;  // the device never completed in time
constexpr int kOnvifSearchTooMany = 11231;   // more records than one collection keeps
// A reply without its result list.
constexpr int kOnvifSearchNoList = 11;

// Bounds of one result collection. Process-wide; tests change them before
// calls start.
struct OnvifSearchLimits {
  // "Queued" replies accepted per collection; one more ends it with -1.
  int32_t maxQueued = 5;
  // Milliseconds a whole collection may take.
  int64_t deadlineMs = 30000;
  // Records one collection appends at most.
  size_t maxRecords = 65536;
  // Milliseconds between two polls, and the WaitTime a recording poll asks
  // the device to hold its answer for.
  int32_t pauseMs = 500;
  int64_t waitTimeMs = 1000;
};
OnvifSearchLimits &onvifSearchLimits();

// The collection loop shared by the result operations: poll until the
// search completes, within the Queued limit, the deadline and the record
// cap. `send` signs nothing: the loop signs each poll first; it returns the
// call's code (or 11 for a reply without its list) and the reply's
// SearchState. `take` appends the reply's results and returns 0 or
// kOnvifSearchTooMany. The records of earlier replies stay on failure.
int onvifCollectSearch(COnvifCall &call, const std::function<int(std::string &state)> &send,
                       const std::function<int()> &take);

class CSearchOnvif : public COnvifServiceBase {
 public:
  void setSearchUrl(const std::string &url) { m_searchUrl = url; }

  int findRecordings(const std::string &sourceToken, int64_t begin, int64_t end,
                     std::string &searchToken);
  int getRecordingsResult(const std::string &searchToken, std::list<CRecordParam> &records);
  int findEvents(const std::string &sourceToken, int64_t begin, int64_t end,
                 std::string &searchToken);
  int getEventSearchResult(const std::string &searchToken, std::list<CRecordParam> &records);
  // 0 whenever the request could be sent: a refused end is only logged.
  int endSearch(const std::string &searchToken);

 private:
  std::string m_searchUrl;
};

}  // namespace ns_RirIRE
