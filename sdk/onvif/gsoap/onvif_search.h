// gSOAP input: the recording search service (tse) the SDK calls to find
// recordings and recorded events of a video source.
//
// soapcpp2 syntax (directive comments, attribute markers): not C++ to format.
// clang-format off

// The tse service and schema directives stand in onvif_device.h.

struct tt__SourceReference {
  char *Token 1;
  @char *Type 0;
};

struct tt__SearchScope {
  int __sizeIncludedSources 0;
  struct tt__SourceReference *IncludedSources 0;
  char *RecordingInformationFilter 0;
};

// No topic filter: sent as an empty element.
struct tt__EventFilter { };

// The state is kept as text: a device's own value must not fail the reply.
struct tt__RecordingInformation {
  char *RecordingToken 0;
  xsd__dateTime *EarliestRecording 0;
  xsd__dateTime *LatestRecording 0;
};

struct tt__FindRecordingResultList {
  char *SearchState 0;
  int __sizeRecordingInformation 0;
  struct tt__RecordingInformation *RecordingInformation 0;
};

struct tt__FindEventResult {
  char *RecordingToken 0;
  char *TrackToken 0;
  xsd__dateTime *Time 0;
};

struct tt__FindEventResultList {
  char *SearchState 0;
  int __sizeResult 0;
  struct tt__FindEventResult *Result 0;
};

struct _tse__FindRecordings {
  struct tt__SearchScope *Scope 1;
  int *MaxMatches 0;
  xsd__duration KeepAliveTime 1;
};

struct _tse__FindRecordingsResponse {
  char *SearchToken 0;
};

struct _tse__GetRecordingSearchResults {
  char *SearchToken 1;
  int *MinResults 0;
  int *MaxResults 0;
  xsd__duration *WaitTime 0;
};

struct _tse__GetRecordingSearchResultsResponse {
  struct tt__FindRecordingResultList *ResultList 0;
};

struct _tse__FindEvents {
  xsd__dateTime StartPoint 1;
  xsd__dateTime *EndPoint 0;
  struct tt__SearchScope *Scope 1;
  struct tt__EventFilter *SearchFilter 1;
  bool IncludeStartState 1;
  int *MaxMatches 0;
  xsd__duration KeepAliveTime 1;
};

struct _tse__FindEventsResponse {
  char *SearchToken 0;
};

struct _tse__GetEventSearchResults {
  char *SearchToken 1;
  int *MinResults 0;
  int *MaxResults 0;
  xsd__duration *WaitTime 0;
};

struct _tse__GetEventSearchResultsResponse {
  struct tt__FindEventResultList *ResultList 0;
};

struct _tse__EndSearch {
  char *SearchToken 1;
};

struct _tse__EndSearchResponse { };

//gsoap tse service method-action: FindRecordings http://www.onvif.org/ver10/search/wsdl/FindRecordings
int __tse__FindRecordings(struct _tse__FindRecordings *tse__FindRecordings, struct _tse__FindRecordingsResponse *tse__FindRecordingsResponse);
//gsoap tse service method-action: GetRecordingSearchResults http://www.onvif.org/ver10/search/wsdl/GetRecordingSearchResults
int __tse__GetRecordingSearchResults(struct _tse__GetRecordingSearchResults *tse__GetRecordingSearchResults, struct _tse__GetRecordingSearchResultsResponse *tse__GetRecordingSearchResultsResponse);
//gsoap tse service method-action: FindEvents http://www.onvif.org/ver10/search/wsdl/FindEvents
int __tse__FindEvents(struct _tse__FindEvents *tse__FindEvents, struct _tse__FindEventsResponse *tse__FindEventsResponse);
//gsoap tse service method-action: GetEventSearchResults http://www.onvif.org/ver10/search/wsdl/GetEventSearchResults
int __tse__GetEventSearchResults(struct _tse__GetEventSearchResults *tse__GetEventSearchResults, struct _tse__GetEventSearchResultsResponse *tse__GetEventSearchResultsResponse);
//gsoap tse service method-action: EndSearch http://www.onvif.org/ver10/search/wsdl/EndSearch
int __tse__EndSearch(struct _tse__EndSearch *tse__EndSearch, struct _tse__EndSearchResponse *tse__EndSearchResponse);
// clang-format on
