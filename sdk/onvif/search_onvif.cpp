#include "sdk/onvif/search_onvif.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <thread>

#include "sdk/base/log.h"
#include "sdk/base/url.h"
#include "soapH.h"

namespace ns_RirIRE {

namespace {

constexpr int kMaxResults = 256;
constexpr LONG64 kKeepAliveMs = 10000;
constexpr size_t kFilterSize = 260;

// The source as the one included source of a search scope. 105 when a part
// cannot be allocated.
int scopeFor(COnvifCall &call, const std::string &sourceToken, tt__SearchScope **out) {
  tt__SearchScope *scope = soap_new_tt__SearchScope(call.soap());
  if (scope == nullptr) return call.noMemory();
  scope->IncludedSources = soap_new_tt__SourceReference(call.soap());
  if (scope->IncludedSources == nullptr) return call.noMemory();
  scope->__sizeIncludedSources = 1;
  scope->IncludedSources->Token = call.dup(sourceToken);
  *out = scope;
  return 0;
}

int64_t secondsOf(const xsd__dateTime *time) {
  return time != nullptr ? static_cast<int64_t>(time->tv_sec) : 0;
}

xsd__dateTime dateTimeOf(int64_t seconds) {
  xsd__dateTime out = {};
  out.tv_sec = static_cast<time_t>(seconds);
  return out;
}

}  // namespace

OnvifSearchLimits &onvifSearchLimits() {
  static OnvifSearchLimits limits;
  return limits;
}

int onvifCollectSearch(COnvifCall &call, const std::function<int(std::string &state)> &send,
                       const std::function<int()> &take) {
  const OnvifSearchLimits limits = onvifSearchLimits();
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.deadlineMs);
  int32_t queued = 0;
  for (bool first = true;; first = false) {
    if (!first && limits.pauseMs > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(limits.pauseMs));
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      SDK_LOG_AS(4, call.operation(), "Search not completed in %" PRId64 " ms, url : %s",
                 limits.deadlineMs, UrlForLog(call.url()).c_str());
      return kOnvifSearchDeadline;
    }
    if (call.sign() != 0) return kOnvifFail;
    std::string state;
    if (int rc = send(state)) return rc;
    if (state == "Queued" && ++queued > limits.maxQueued) {
      SDK_LOG_AS(4, call.operation(), "Get Recoring Results fail, dwWaitTimes : %d, url : %s",
                 static_cast<int>(queued), UrlForLog(call.url()).c_str());
      return kOnvifFail;
    }
    if (int rc = take()) {
      SDK_LOG_AS(4, call.operation(), "Search stopped at %zu records, url : %s", limits.maxRecords,
                 UrlForLog(call.url()).c_str());
      return rc;
    }
    if (state == "Completed") return 0;
  }
}

int CSearchOnvif::findRecordings(const std::string &sourceToken, int64_t begin, int64_t end,
                                 std::string &searchToken) {
  COnvifCall call(*this, OnvifNamespaceSet::kSearch, m_searchUrl, "findRecordings");
  if (int rc = call.start()) return rc;
  _tse__FindRecordings req = {};
  _tse__FindRecordingsResponse rsp = {};
  if (int rc = scopeFor(call, sourceToken, &req.Scope)) return rc;
  char filter[kFilterSize] = {};
  snprintf(filter, sizeof(filter),
           "boolean(//SearchTime[@EarliestRecording = \"%" PRId64
           "\"]) and boolean(//SearchTime[@LatestRecording = \"%" PRId64 "\"])",
           begin, end);
  req.Scope->RecordingInformationFilter = call.dup(filter);
  req.KeepAliveTime = kKeepAliveMs;
  const int rc = call.finish(call.invoke(soap_call___tse__FindRecordings, &req, &rsp),
                             "Failed to find recording fail");
  if (rc != 0) return rc;
  if (rsp.SearchToken == nullptr) {
    SDK_LOG(3, "Find recording fail, search token is null.");
    return kOnvifFail;
  }
  searchToken = rsp.SearchToken;
  return 0;
}

int CSearchOnvif::findEvents(const std::string &sourceToken, int64_t begin, int64_t end,
                             std::string &searchToken) {
  COnvifCall call(*this, OnvifNamespaceSet::kSearch, m_searchUrl, "findEvents");
  if (int rc = call.start()) return rc;
  _tse__FindEvents req = {};
  _tse__FindEventsResponse rsp = {};
  if (int rc = scopeFor(call, sourceToken, &req.Scope)) return rc;
  req.StartPoint = dateTimeOf(begin);
  xsd__dateTime endPoint = dateTimeOf(end);
  req.EndPoint = &endPoint;
  tt__EventFilter filter;
  req.SearchFilter = &filter;
  req.IncludeStartState = false;
  req.KeepAliveTime = kKeepAliveMs;
  const int rc =
      call.finish(call.invoke(soap_call___tse__FindEvents, &req, &rsp), "Find recording fail");
  if (rc != 0) return rc;
  if (rsp.SearchToken == nullptr) {
    SDK_LOG(3, "Failed to find events");
    return kOnvifFail;
  }
  searchToken = rsp.SearchToken;
  return 0;
}

int CSearchOnvif::getRecordingsResult(const std::string &searchToken,
                                      std::list<CRecordParam> &records) {
  COnvifCall call(*this, OnvifNamespaceSet::kSearch, m_searchUrl, "getRecordingsResult");
  if (int rc = call.open()) return rc;
  const OnvifSearchLimits limits = onvifSearchLimits();
  _tse__GetRecordingSearchResults req = {};
  req.SearchToken = call.dup(searchToken);
  int minResults = 0;
  int maxResults = kMaxResults;
  LONG64 waitTime = limits.waitTimeMs;
  req.MinResults = &minResults;
  req.MaxResults = &maxResults;
  req.WaitTime = &waitTime;
  _tse__GetRecordingSearchResultsResponse rsp = {};
  size_t added = 0;
  auto send = [&](std::string &state) {
    rsp = {};
    const int rc = call.finish(call.invoke(soap_call___tse__GetRecordingSearchResults, &req, &rsp),
                               "Failed to get record search result");
    if (rc != 0) return rc;
    if (rsp.ResultList == nullptr) {
      SDK_LOG(4, "ResultList is null");
      return kOnvifSearchNoList;
    }
    state = rsp.ResultList->SearchState != nullptr ? rsp.ResultList->SearchState : "";
    return 0;
  };
  auto take = [&]() {
    const tt__FindRecordingResultList *list = rsp.ResultList;
    for (int i = 0; list->RecordingInformation != nullptr && i < list->__sizeRecordingInformation;
         ++i) {
      if (added >= limits.maxRecords) return kOnvifSearchTooMany;
      const tt__RecordingInformation &info = list->RecordingInformation[i];
      CRecordParam record;
      if (info.RecordingToken != nullptr) record.strFileName = info.RecordingToken;
      record.tBeginTime = secondsOf(info.EarliestRecording);
      record.tEndTime = secondsOf(info.LatestRecording);
      records.push_back(record);
      ++added;
    }
    return 0;
  };
  return onvifCollectSearch(call, send, take);
}

int CSearchOnvif::getEventSearchResult(const std::string &searchToken,
                                       std::list<CRecordParam> &records) {
  COnvifCall call(*this, OnvifNamespaceSet::kSearch, m_searchUrl, "getEventSearchResult");
  if (int rc = call.open()) return rc;
  const OnvifSearchLimits limits = onvifSearchLimits();
  _tse__GetEventSearchResults req = {};
  req.SearchToken = call.dup(searchToken);
  int maxResults = kMaxResults;
  req.MaxResults = &maxResults;
  _tse__GetEventSearchResultsResponse rsp = {};
  size_t added = 0;
  // A begin and its end may come in two replies: the pair state lives for
  // the whole collection. Each pair starts from a fresh record, so a begin
  // without a recording token carries no earlier pair's file name.
  CRecordParam working;
  bool haveBegin = false;
  auto send = [&](std::string &state) {
    rsp = {};
    const int rc = call.finish(call.invoke(soap_call___tse__GetEventSearchResults, &req, &rsp),
                               "Get record search result fail");
    if (rc != 0) return rc;
    if (rsp.ResultList == nullptr) {
      SDK_LOG(4, "Get event search reault responce is null");
      return kOnvifSearchNoList;
    }
    state = rsp.ResultList->SearchState != nullptr ? rsp.ResultList->SearchState : "";
    return 0;
  };
  auto take = [&]() {
    const tt__FindEventResultList *list = rsp.ResultList;
    for (int i = 0; list->Result != nullptr && i < list->__sizeResult; ++i) {
      const tt__FindEventResult &result = list->Result[i];
      if (result.TrackToken != nullptr && result.TrackToken[0] != '\0') continue;
      if (!haveBegin) {
        working = CRecordParam();
        working.tBeginTime = secondsOf(result.Time);
        if (result.RecordingToken != nullptr) working.strFileName = result.RecordingToken;
        haveBegin = true;
        continue;
      }
      if (added >= limits.maxRecords) return kOnvifSearchTooMany;
      working.tEndTime = secondsOf(result.Time);
      records.push_back(working);
      ++added;
      haveBegin = false;
    }
    return 0;
  };
  return onvifCollectSearch(call, send, take);
}

int CSearchOnvif::endSearch(const std::string &searchToken) {
  COnvifCall call(*this, OnvifNamespaceSet::kSearch, m_searchUrl, "endSearch");
  if (int rc = call.start()) return rc;
  _tse__EndSearch req = {};
  _tse__EndSearchResponse rsp;
  req.SearchToken = call.dup(searchToken);
  // The search ends on the device at its keep-alive time anyway.
  call.finish(call.invoke(soap_call___tse__EndSearch, &req, &rsp), "Get record search result fail");
  return 0;
}

}  // namespace ns_RirIRE
