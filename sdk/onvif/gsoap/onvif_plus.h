// gSOAP input: the maker's extension service (tpl messages, tplt types):
// privacy masks, PTZ area zoom, tracks, recording and smart search, the
// H.265 encoder configuration, disks, alarm inputs and relay outputs, and
// manual recording. Every element the SDK sends or reads is declared here;
// only the search filter's extension travels as literal XML. Optional
// children are pointers (left out when null); required ones are always
// written, empty when the SDK has no value.
//
// soapcpp2 syntax (directive comments, attribute markers): not C++ to format.
// clang-format off

//gsoap tpl service name: PlusBinding
//gsoap tpl service namespace: http://www.onvif.org/ver10/plus/wsdl
//gsoap tpl service style: document
//gsoap tpl service encoding: literal
//gsoap tpl schema namespace: http://www.onvif.org/ver10/plus/wsdl
//gsoap tpl schema elementForm: qualified
//gsoap tpl schema attributeForm: unqualified

//gsoap tplt schema namespace: http://www.onvif.org/ver10/plus/schema
//gsoap tplt schema elementForm: qualified
//gsoap tplt schema attributeForm: unqualified

struct xsd__base64Binary {
  unsigned char *__ptr;
  int __size;
};

enum tplt__PolygonType { tplt__PolygonType__Rectangle, tplt__PolygonType__Triangle, tplt__PolygonType__Other, tplt__PolygonType__Extended };
enum tplt__OperateArea { tplt__OperateArea__PtzAreaIn, tplt__OperateArea__PtzAreaOut };
enum tplt__PTZTrackRecordOperation { tplt__PTZTrackRecordOperation__Start, tplt__PTZTrackRecordOperation__Stop };
enum tplt__PTZTrackOperation { tplt__PTZTrackOperation__Start, tplt__PTZTrackOperation__Stop, tplt__PTZTrackOperation__Pause, tplt__PTZTrackOperation__Extended };
enum tplt__PTZTrackState { tplt__PTZTrackState__Idle, tplt__PTZTrackState__Touring, tplt__PTZTrackState__Paused, tplt__PTZTrackState__Extended };
enum tplt__VideoEncoding { tplt__VideoEncoding__H265, tplt__VideoEncoding__SVAC };

// Geometry. tt:Vector2D is the PTZ service's (x, y required).
struct tt__Polygon {
  int __sizePoint 0;
  struct tt__Vector *Point 0;
};

struct tplt__AreaVector {
  struct tt__Vector2D *LeftupPoint 1;
  struct tt__Vector2D *RightDownPoint 1;
  struct tt__Vector2D *Center 0;
};

// Privacy masks.
struct tplt__PrivacyMaskConfigurationOptions {
  int MaximumNumberOfPrivacyMasks 1;
  int __sizePolygonType 0;
  enum tplt__PolygonType *PolygonType 0;
};

struct tplt__PrivacyMaskConfiguration {
  @tt__ReferenceToken token 0;
  tt__ReferenceToken VideoSourceConfigurationToken 1;
  enum tplt__PolygonType *Type 0;
  struct tt__Polygon *MaskArea 1;
};

// Tracks: only the count and the tokens are read.
struct tplt__PTZTrackOptions {
  int MaximumNumberOfPTZTracks 1;
};

struct tplt__Track {
  @tt__ReferenceToken token 0;
};

// Recording and smart search.
struct tplt__MotionRule {
  int Columns 1;
  int Rows 1;
  int Sensitivity 1;
  struct xsd__base64Binary Cells 1;
};

struct tplt__SmartRuleTypeExtension { };

struct tplt__SmartRule {
  struct tplt__MotionRule *Motion 0;
  struct tplt__SmartRuleTypeExtension *TypeExtension 1;
};

struct tplt__SearchFilter {
  int __sizeRecordingType 0;
  char **RecordingType 0;
  char *RelationType 1;
  struct tplt__SmartRule *SmartRule 0;
  // Literal: the elements the program holds, written as they stand. A
  // list, so that no Extension is written when there is none.
  int __sizeExtension 0;
  _XML *Extension 0;
};

struct tplt__SearchScope {
  int __sizeIncludedSources 0;
  char **IncludedSources 0;
  struct tplt__SearchFilter *Filter 0;
};

struct tplt__TimePeriod {
  xsd__dateTime *StartTime 0;
  xsd__dateTime *EndTime 0;
};

struct tplt__RecordingSearchResult {
  char *RecordingToken 0;
  struct tplt__TimePeriod *TimePeriod 0;
  int __sizeRecordingType 0;
  char **RecordingType 0;
  int *RecordingSize 0;
};

// The state is kept as text: a device's own value must not fail the reply.
struct tplt__FindRecordingResultList {
  char *SearchState 0;
  int __sizeResult 0;
  struct tplt__RecordingSearchResult *Result 0;
};

// Video encoder configuration: name and use count are ONVIF elements.
struct tplt__VideoEncoderConfigurationOptions {
  int __sizeEncoding 0;
  enum tplt__VideoEncoding *Encoding 0;
};

struct tplt__VideoEncoderConfiguration {
  @tt__ReferenceToken token 0;
  char *tt__Name 1;
  int tt__UseCount 1;
  enum tplt__VideoEncoding *Encoding 0;
  float *Smoothy 0;
  char *Bitratetype 0;
};

// Disks, alarm inputs, manual record.
struct tplt__DiskInfo {
  int *DiskCabinetIndex 0;
  int *SlotIndex 0;
  int *TotalCapacity 0;
  int *UsedCapacity 0;
  char *Status 0;
  char *Manufacturer 0;
};

// The input's token is a plain string here: it is cut to the name size.
struct tplt__DigitalInput {
  char *Token 0;
};

struct tplt__RecordingControl {
  tt__ReferenceToken VideoSourceToken 1;
  tt__ReferenceToken ProfileToken 0;
  char *RecordStoreType 1;
  bool RecordingStoreEnable 1;
  tt__ReferenceToken LinkVideoSourceToken 0;
  tt__ReferenceToken LinkIOToken 0;
  tt__ReferenceToken LinkAudioSourceToken 0;
};

// Messages.
struct _tpl__CreateTrack { tt__ReferenceToken ProfileToken 1; };
struct _tpl__CreateTrackResponse { tt__ReferenceToken TrackToken 0; };

struct _tpl__OperateTrackRecord {
  tt__ReferenceToken ProfileToken 1;
  tt__ReferenceToken TrackToken 1;
  enum tplt__PTZTrackRecordOperation Operation 1;
};
struct _tpl__OperateTrackRecordResponse { };

struct _tpl__DeleteTrack {
  tt__ReferenceToken ProfileToken 1;
  tt__ReferenceToken TrackToken 1;
};
struct _tpl__DeleteTrackResponse { };

struct _tpl__GetTracks { tt__ReferenceToken ProfileToken 1; };
struct _tpl__GetTracksResponse {
  int __sizeTrack 0;
  struct tplt__Track *Track 0;
};

struct _tpl__GetTrackOptions { tt__ReferenceToken ProfileToken 1; };
struct _tpl__GetTrackOptionsResponse { struct tplt__PTZTrackOptions *Options 0; };

struct _tpl__OperateTrack {
  tt__ReferenceToken ProfileToken 1;
  tt__ReferenceToken TrackToken 1;
  enum tplt__PTZTrackOperation Operation 1;
};
struct _tpl__OperateTrackResponse { };

struct _tpl__CreatePrivacyMask { struct tplt__PrivacyMaskConfiguration *PrivacyMask 1; };
struct _tpl__CreatePrivacyMaskResponse { tt__ReferenceToken PrivacyMaskToken 0; };

struct _tpl__GetPrivacyMasks { tt__ReferenceToken ConfigurationToken 0; };
struct _tpl__GetPrivacyMasksResponse {
  int __sizePrivacyMask 0;
  struct tplt__PrivacyMaskConfiguration *PrivacyMask 0;
};

struct _tpl__GetPrivacyMaskOptions { tt__ReferenceToken ConfigurationToken 1; };
struct _tpl__GetPrivacyMaskOptionsResponse { struct tplt__PrivacyMaskConfigurationOptions *Options 0; };

struct _tpl__SetPrivacyMask { struct tplt__PrivacyMaskConfiguration *PrivacyMask 1; };
struct _tpl__SetPrivacyMaskResponse { };

struct _tpl__DeletePrivacyMask {
  tt__ReferenceToken ConfigurationToken 1;
  tt__ReferenceToken PrivacyMaskToken 1;
};
struct _tpl__DeletePrivacyMaskResponse { };

struct _tpl__OperatePtzArea {
  tt__ReferenceToken ProfileToken 1;
  enum tplt__OperateArea Operation 1;
  struct tplt__AreaVector *Verctors 1;
};
struct _tpl__OperatePtzAreaResponse { };

struct _tpl__StartRecordingSearch {
  xsd__dateTime StartPoint 1;
  xsd__dateTime EndPoint 1;
  struct tplt__SearchScope *Scope 1;
  int *MaxMatches 0;
  xsd__duration KeepAliveTime 1;
};
struct _tpl__StartRecordingSearchResponse { char *SearchToken 0; };

struct _tpl__GetRecordingSearchResults {
  char *SearchToken 1;
  int *MinResults 0;
  int *MaxResults 0;
  xsd__duration *WaitTime 0;
};
struct _tpl__GetRecordingSearchResultsResponse { struct tplt__FindRecordingResultList *ResultList 0; };

struct _tpl__EndRecordingSearch { char *SearchToken 1; };
struct _tpl__EndRecordingSearchResponse { };

struct _tpl__GetVideoEncoderConfigurationOptions {
  tt__ReferenceToken ConfigurationToken 0;
  tt__ReferenceToken ProfileToken 0;
};
struct _tpl__GetVideoEncoderConfigurationOptionsResponse { struct tplt__VideoEncoderConfigurationOptions *Options 0; };

struct _tpl__GetVideoEncoderConfiguration { tt__ReferenceToken ConfigurationToken 1; };
struct _tpl__GetVideoEncoderConfigurationResponse { struct tplt__VideoEncoderConfiguration *Configuration 0; };

struct _tpl__SetVideoEncoderConfiguration { struct tplt__VideoEncoderConfiguration *Configuration 1; };
struct _tpl__SetVideoEncoderConfigurationResponse { };

struct _tpl__GetDisksInfo { };
struct _tpl__GetDisksInfoResponse {
  int __sizeDisksInfo 0;
  struct tplt__DiskInfo *DisksInfo 0;
};

struct _tpl__GetDigitalInputs { char *VideoSourceToken 0; };
struct _tpl__GetDigitalInputsResponse {
  int __sizeDigitalInput 0;
  struct tplt__DigitalInput *DigitalInput 0;
};

struct _tpl__GetRelayOutputsRequest { tt__ReferenceToken VideoSourceToken 0; };
struct _tpl__GetRelayOutputsResponse {
  int __sizeRelayOutputs 0;
  struct tt__RelayOutput *RelayOutputs 0;
};

struct _tpl__SetRecordingControl { struct tplt__RecordingControl *RecordingControl 1; };
struct _tpl__SetRecordingControlResponse { };

//gsoap tpl service method-action: CreateTrack http://www.onvif.org/ver10/plus/wsdl/CreateTrack
int __tpl__CreateTrack(struct _tpl__CreateTrack *tpl__CreateTrack, struct _tpl__CreateTrackResponse *tpl__CreateTrackResponse);
//gsoap tpl service method-action: OperateTrackRecord http://www.onvif.org/ver10/plus/wsdl/OperateTrackRecord
int __tpl__OperateTrackRecord(struct _tpl__OperateTrackRecord *tpl__OperateTrackRecord, struct _tpl__OperateTrackRecordResponse *tpl__OperateTrackRecordResponse);
//gsoap tpl service method-action: DeleteTrack http://www.onvif.org/ver10/plus/wsdl/DeleteTrack
int __tpl__DeleteTrack(struct _tpl__DeleteTrack *tpl__DeleteTrack, struct _tpl__DeleteTrackResponse *tpl__DeleteTrackResponse);
//gsoap tpl service method-action: GetTracks http://www.onvif.org/ver10/plus/wsdl/GetTracks
int __tpl__GetTracks(struct _tpl__GetTracks *tpl__GetTracks, struct _tpl__GetTracksResponse *tpl__GetTracksResponse);
//gsoap tpl service method-action: GetTrackOptions http://www.onvif.org/ver10/plus/wsdl/GetTrackOptions
int __tpl__GetTrackOptions(struct _tpl__GetTrackOptions *tpl__GetTrackOptions, struct _tpl__GetTrackOptionsResponse *tpl__GetTrackOptionsResponse);
//gsoap tpl service method-action: OperateTrack http://www.onvif.org/ver10/plus/wsdl/OperateTrack
int __tpl__OperateTrack(struct _tpl__OperateTrack *tpl__OperateTrack, struct _tpl__OperateTrackResponse *tpl__OperateTrackResponse);
//gsoap tpl service method-action: CreatePrivacyMask http://www.onvif.org/ver10/plus/wsdl/CreatePrivacyMask
int __tpl__CreatePrivacyMask(struct _tpl__CreatePrivacyMask *tpl__CreatePrivacyMask, struct _tpl__CreatePrivacyMaskResponse *tpl__CreatePrivacyMaskResponse);
//gsoap tpl service method-action: GetPrivacyMasks http://www.onvif.org/ver10/plus/wsdl/GetPrivacyMasks
int __tpl__GetPrivacyMasks(struct _tpl__GetPrivacyMasks *tpl__GetPrivacyMasks, struct _tpl__GetPrivacyMasksResponse *tpl__GetPrivacyMasksResponse);
//gsoap tpl service method-action: GetPrivacyMaskOptions http://www.onvif.org/ver10/plus/wsdl/GetPrivacyMaskOptions
int __tpl__GetPrivacyMaskOptions(struct _tpl__GetPrivacyMaskOptions *tpl__GetPrivacyMaskOptions, struct _tpl__GetPrivacyMaskOptionsResponse *tpl__GetPrivacyMaskOptionsResponse);
//gsoap tpl service method-action: SetPrivacyMask http://www.onvif.org/ver10/plus/wsdl/SetPrivacyMask
int __tpl__SetPrivacyMask(struct _tpl__SetPrivacyMask *tpl__SetPrivacyMask, struct _tpl__SetPrivacyMaskResponse *tpl__SetPrivacyMaskResponse);
//gsoap tpl service method-action: DeletePrivacyMask http://www.onvif.org/ver10/plus/wsdl/DeletePrivacyMask
int __tpl__DeletePrivacyMask(struct _tpl__DeletePrivacyMask *tpl__DeletePrivacyMask, struct _tpl__DeletePrivacyMaskResponse *tpl__DeletePrivacyMaskResponse);
//gsoap tpl service method-action: OperatePtzArea http://www.onvif.org/ver10/plus/wsdl/OperatePtzArea
int __tpl__OperatePtzArea(struct _tpl__OperatePtzArea *tpl__OperatePtzArea, struct _tpl__OperatePtzAreaResponse *tpl__OperatePtzAreaResponse);
//gsoap tpl service method-action: StartRecordingSearch http://www.onvif.org/ver10/plus/wsdl/StartRecordingSearch
int __tpl__StartRecordingSearch(struct _tpl__StartRecordingSearch *tpl__StartRecordingSearch, struct _tpl__StartRecordingSearchResponse *tpl__StartRecordingSearchResponse);
//gsoap tpl service method-action: GetRecordingSearchResults http://www.onvif.org/ver10/plus/wsdl/GetRecordingSearchResults
int __tpl__GetRecordingSearchResults(struct _tpl__GetRecordingSearchResults *tpl__GetRecordingSearchResults, struct _tpl__GetRecordingSearchResultsResponse *tpl__GetRecordingSearchResultsResponse);
//gsoap tpl service method-action: EndRecordingSearch http://www.onvif.org/ver10/plus/wsdl/EndRecordingSearch
int __tpl__EndRecordingSearch(struct _tpl__EndRecordingSearch *tpl__EndRecordingSearch, struct _tpl__EndRecordingSearchResponse *tpl__EndRecordingSearchResponse);
//gsoap tpl service method-action: GetVideoEncoderConfigurationOptions http://www.onvif.org/ver10/plus/wsdl/GetVideoEncoderConfigurationOptions
int __tpl__GetVideoEncoderConfigurationOptions(struct _tpl__GetVideoEncoderConfigurationOptions *tpl__GetVideoEncoderConfigurationOptions, struct _tpl__GetVideoEncoderConfigurationOptionsResponse *tpl__GetVideoEncoderConfigurationOptionsResponse);
//gsoap tpl service method-action: GetVideoEncoderConfiguration http://www.onvif.org/ver10/plus/wsdl/GetVideoEncoderConfiguration
int __tpl__GetVideoEncoderConfiguration(struct _tpl__GetVideoEncoderConfiguration *tpl__GetVideoEncoderConfiguration, struct _tpl__GetVideoEncoderConfigurationResponse *tpl__GetVideoEncoderConfigurationResponse);
//gsoap tpl service method-action: SetVideoEncoderConfiguration http://www.onvif.org/ver10/plus/wsdl/SetVideoEncoderConfiguration
int __tpl__SetVideoEncoderConfiguration(struct _tpl__SetVideoEncoderConfiguration *tpl__SetVideoEncoderConfiguration, struct _tpl__SetVideoEncoderConfigurationResponse *tpl__SetVideoEncoderConfigurationResponse);
//gsoap tpl service method-action: GetDisksInfo http://www.onvif.org/ver10/plus/wsdl/GetDisksInfo
int __tpl__GetDisksInfo(struct _tpl__GetDisksInfo *tpl__GetDisksInfo, struct _tpl__GetDisksInfoResponse *tpl__GetDisksInfoResponse);
//gsoap tpl service method-action: GetDigitalInputs http://www.onvif.org/ver10/plus/wsdl/GetDigitalInputs
int __tpl__GetDigitalInputs(struct _tpl__GetDigitalInputs *tpl__GetDigitalInputs, struct _tpl__GetDigitalInputsResponse *tpl__GetDigitalInputsResponse);
//gsoap tpl service method-action: GetRelayOutputs http://www.onvif.org/ver10/plus/wsdl/GetRelayOutputs
int __tpl__GetRelayOutputs(struct _tpl__GetRelayOutputsRequest *tpl__GetRelayOutputsRequest, struct _tpl__GetRelayOutputsResponse *tpl__GetRelayOutputsResponse);
//gsoap tpl service method-action: SetRecordingControl http://www.onvif.org/ver10/plus/wsdl/SetRecordingControl
int __tpl__SetRecordingControl(struct _tpl__SetRecordingControl *tpl__SetRecordingControl, struct _tpl__SetRecordingControlResponse *tpl__SetRecordingControlResponse);
// clang-format on
