// gSOAP input: the media service (trt) and the Media2 (ver20 media, prefix
// ns1) operations the SDK calls, with their schema types. The video encoder
// configuration is complete because the SDK writes back what it read.
//
// soapcpp2 syntax (directive comments, attribute markers): not C++ to format.
// clang-format off

//gsoap trt service name: MediaBinding
//gsoap trt service namespace: http://www.onvif.org/ver10/media/wsdl
//gsoap trt service style: document
//gsoap trt service encoding: literal
//gsoap trt schema namespace: http://www.onvif.org/ver10/media/wsdl
//gsoap trt schema elementForm: qualified
//gsoap trt schema attributeForm: unqualified

//gsoap ns1 service name: Media2Binding
//gsoap ns1 service namespace: http://www.onvif.org/ver20/media/wsdl
//gsoap ns1 service style: document
//gsoap ns1 service encoding: literal
//gsoap ns1 schema namespace: http://www.onvif.org/ver20/media/wsdl
//gsoap ns1 schema elementForm: qualified
//gsoap ns1 schema attributeForm: unqualified

// ---- schema types ------------------------------------------------------------

enum tt__VideoEncoding { tt__VideoEncoding__JPEG, tt__VideoEncoding__MPEG4, tt__VideoEncoding__H264 };
enum tt__AudioEncoding { tt__AudioEncoding__G711, tt__AudioEncoding__G726, tt__AudioEncoding__AAC };
enum tt__Mpeg4Profile { tt__Mpeg4Profile__SP, tt__Mpeg4Profile__ASP };
enum tt__H264Profile { tt__H264Profile__Baseline, tt__H264Profile__Main, tt__H264Profile__Extended, tt__H264Profile__High };
enum tt__StreamType { tt__StreamType__RTP_Unicast, tt__StreamType__RTP_Multicast };
enum tt__TransportProtocol { tt__TransportProtocol__UDP, tt__TransportProtocol__TCP, tt__TransportProtocol__RTSP, tt__TransportProtocol__HTTP };
enum tt__IPType { tt__IPType__IPv4, tt__IPType__IPv6 };

struct tt__VideoResolution {
  int Width 1;
  int Height 1;
};

struct tt__IntRange {
  int Min 1;
  int Max 1;
};

struct tt__FloatRange {
  float Min 1;
  float Max 1;
};

struct tt__VideoSourceConfiguration {
  @tt__ReferenceToken token 1;
  @char *ViewMode 0;
  char *Name 0;
  int UseCount 1;
  tt__ReferenceToken SourceToken 0;
};

struct tt__AudioSourceConfiguration {
  @tt__ReferenceToken token 1;
  char *Name 0;
  int UseCount 1;
  tt__ReferenceToken SourceToken 0;
};

struct tt__VideoRateControl {
  int FrameRateLimit 1;
  int EncodingInterval 1;
  int BitrateLimit 1;
};

struct tt__Mpeg4Configuration {
  int GovLength 1;
  enum tt__Mpeg4Profile Mpeg4Profile 1;
};

struct tt__H264Configuration {
  int GovLength 1;
  enum tt__H264Profile H264Profile 1;
};

struct tt__IPAddress {
  enum tt__IPType Type 1;
  char *IPv4Address 0;
  char *IPv6Address 0;
};

struct tt__MulticastConfiguration {
  struct tt__IPAddress *Address 1;
  int Port 1;
  int TTL 1;
  bool AutoStart 1;
  _XML __any;
};

// Written back by the encoder set as it was read: every element the device
// sent is kept, its extensions as literal XML.
struct tt__VideoEncoderConfiguration {
  @tt__ReferenceToken token 1;
  @bool *GuaranteedFrameRate 0;
  char *Name 1;
  int UseCount 1;
  enum tt__VideoEncoding Encoding 1;
  struct tt__VideoResolution *Resolution 0;
  float Quality 1;
  struct tt__VideoRateControl *RateControl 0;
  struct tt__Mpeg4Configuration *MPEG4 0;
  struct tt__H264Configuration *H264 0;
  struct tt__MulticastConfiguration *Multicast 0;
  xsd__duration *SessionTimeout 0;
  int __size 0;
  _XML *__any 0;
};

struct tt__AudioEncoderConfiguration {
  @tt__ReferenceToken token 1;
  char *Name 0;
  int UseCount 1;
  enum tt__AudioEncoding *Encoding 0;
};

struct tt__VideoAnalyticsConfiguration {
  @tt__ReferenceToken token 1;
  char *Name 0;
  int UseCount 1;
};

struct tt__PTZConfiguration {
  @tt__ReferenceToken token 1;
  char *Name 0;
  int UseCount 1;
  tt__ReferenceToken NodeToken 0;
};

struct tt__Profile {
  @tt__ReferenceToken token 1;
  @bool *fixed 0;
  char *Name 0;
  struct tt__VideoSourceConfiguration *VideoSourceConfiguration 0;
  struct tt__AudioSourceConfiguration *AudioSourceConfiguration 0;
  struct tt__VideoEncoderConfiguration *VideoEncoderConfiguration 0;
  struct tt__AudioEncoderConfiguration *AudioEncoderConfiguration 0;
  struct tt__VideoAnalyticsConfiguration *VideoAnalyticsConfiguration 0;
  struct tt__PTZConfiguration *PTZConfiguration 0;
};

struct tt__Transport {
  enum tt__TransportProtocol Protocol 1;
};

struct tt__StreamSetup {
  enum tt__StreamType Stream 1;
  struct tt__Transport *Transport 1;
};

struct tt__MediaUri {
  char *Uri 0;
  bool InvalidAfterConnect 1;
  bool InvalidAfterReboot 1;
  xsd__duration Timeout 1;
};

struct tt__VideoSource {
  @tt__ReferenceToken token 0;
};
struct tt__AudioSource {
  @tt__ReferenceToken token 0;
};
struct tt__AudioOutput {
  @tt__ReferenceToken token 0;
};

struct tt__JpegOptions {
  int __sizeResolutionsAvailable 0;
  struct tt__VideoResolution *ResolutionsAvailable 0;
  struct tt__IntRange *FrameRateRange 0;
  struct tt__IntRange *EncodingIntervalRange 0;
};

struct tt__Mpeg4Options {
  int __sizeResolutionsAvailable 0;
  struct tt__VideoResolution *ResolutionsAvailable 0;
  struct tt__IntRange *GovLengthRange 0;
  struct tt__IntRange *FrameRateRange 0;
  struct tt__IntRange *EncodingIntervalRange 0;
};

struct tt__H264Options {
  int __sizeResolutionsAvailable 0;
  struct tt__VideoResolution *ResolutionsAvailable 0;
  struct tt__IntRange *GovLengthRange 0;
  struct tt__IntRange *FrameRateRange 0;
  struct tt__IntRange *EncodingIntervalRange 0;
};

// Of the second-level options only the bit-rate range is read.
struct tt__EncodingOptions2 {
  struct tt__IntRange *BitrateRange 0;
};

struct tt__VideoEncoderOptionsExtension {
  struct tt__EncodingOptions2 *JPEG 0;
  struct tt__EncodingOptions2 *MPEG4 0;
  struct tt__EncodingOptions2 *H264 0;
};

struct tt__VideoEncoderConfigurationOptions {
  struct tt__IntRange *QualityRange 0;
  struct tt__JpegOptions *JPEG 0;
  struct tt__Mpeg4Options *MPEG4 0;
  struct tt__H264Options *H264 0;
  struct tt__VideoEncoderOptionsExtension *Extension 0;
};

// Media2.
struct tt__VideoRateControl2 {
  @bool *ConstantBitRate 0;
  float FrameRateLimit 1;
  int BitrateLimit 1;
};

struct tt__VideoEncoder2Configuration {
  @tt__ReferenceToken token 1;
  @int *GovLength 0;
  char *Name 0;
  int UseCount 1;
  char *Encoding 0;
  struct tt__VideoResolution *Resolution 0;
  struct tt__VideoRateControl2 *RateControl 0;
  float Quality 1;
};

struct tt__AudioEncoder2Configuration {
  @tt__ReferenceToken token 1;
  char *Name 0;
  int UseCount 1;
  char *Encoding 0;
};

struct ns1__ConfigurationSet {
  struct tt__VideoSourceConfiguration *VideoSource 0;
  struct tt__AudioSourceConfiguration *AudioSource 0;
  struct tt__VideoEncoder2Configuration *VideoEncoder 0;
  struct tt__AudioEncoder2Configuration *AudioEncoder 0;
  struct tt__VideoAnalyticsConfiguration *Analytics 0;
  struct tt__PTZConfiguration *PTZ 0;
};

struct ns1__MediaProfile {
  @tt__ReferenceToken token 1;
  @bool *fixed 0;
  char *Name 0;
  struct ns1__ConfigurationSet *Configurations 0;
};

// On-screen display. Font size and colours are not declared: a modified OSD
// goes back without them.
struct tt__Vector {
  @float *x 0;
  @float *y 0;
};

struct tt__OSDPosConfiguration {
  char *Type 1;
  struct tt__Vector *Pos 0;
  _XML __any;
};

struct tt__OSDTextConfiguration {
  @bool *IsPersistentText 0;
  char *Type 1;
  char *DateFormat 0;
  char *TimeFormat 0;
  char *PlainText 0;
};

struct tt__OSDImgConfiguration {
  char *ImgPath 1;
  _XML __any;
};

enum tt__OSDType { tt__OSDType__Text, tt__OSDType__Image, tt__OSDType__Extended };

struct tt__OSDConfiguration {
  @tt__ReferenceToken token 1;
  tt__ReferenceToken VideoSourceConfigurationToken 1;
  enum tt__OSDType Type 1;
  struct tt__OSDPosConfiguration *Position 1;
  struct tt__OSDTextConfiguration *TextString 0;
  struct tt__OSDImgConfiguration *Image 0;
  _XML __any;
};

// ---- Media operations ----------------------------------------------------------

struct _trt__GetProfiles { };
struct _trt__GetProfilesResponse {
  int __sizeProfiles 0;
  struct tt__Profile *Profiles 0;
};

struct _trt__GetStreamUri {
  struct tt__StreamSetup *StreamSetup 1;
  tt__ReferenceToken ProfileToken 1;
};
struct _trt__GetStreamUriResponse {
  struct tt__MediaUri *MediaUri 0;
};

struct _trt__GetSnapshotUri {
  tt__ReferenceToken ProfileToken 1;
};
struct _trt__GetSnapshotUriResponse {
  struct tt__MediaUri *MediaUri 0;
};

struct _trt__SetSynchronizationPoint {
  tt__ReferenceToken ProfileToken 1;
};
struct _trt__SetSynchronizationPointResponse { };

struct _trt__GetVideoSources { };
struct _trt__GetVideoSourcesResponse {
  int __sizeVideoSources 0;
  struct tt__VideoSource *VideoSources 0;
};

struct _trt__GetAudioSources { };
struct _trt__GetAudioSourcesResponse {
  int __sizeAudioSources 0;
  struct tt__AudioSource *AudioSources 0;
};

struct _trt__GetAudioOutputs { };
struct _trt__GetAudioOutputsResponse {
  int __sizeAudioOutputs 0;
  struct tt__AudioOutput *AudioOutputs 0;
};

struct _trt__GetVideoSourceConfigurations { };
struct _trt__GetVideoSourceConfigurationsResponse {
  int __sizeConfigurations 0;
  struct tt__VideoSourceConfiguration *Configurations 0;
};

struct _trt__GetVideoEncoderConfiguration {
  tt__ReferenceToken ConfigurationToken 1;
};
struct _trt__GetVideoEncoderConfigurationResponse {
  struct tt__VideoEncoderConfiguration *Configuration 0;
};

struct _trt__GetVideoEncoderConfigurationOptions {
  tt__ReferenceToken ConfigurationToken 0;
  tt__ReferenceToken ProfileToken 0;
};
struct _trt__GetVideoEncoderConfigurationOptionsResponse {
  struct tt__VideoEncoderConfigurationOptions *Options 0;
};

struct _trt__SetVideoEncoderConfiguration {
  struct tt__VideoEncoderConfiguration *Configuration 1;
  bool ForcePersistence 1;
};
struct _trt__SetVideoEncoderConfigurationResponse { };

struct _trt__GetOSDs {
  tt__ReferenceToken ConfigurationToken 0;
  tt__ReferenceToken OSDToken 0;
};
struct _trt__GetOSDsResponse {
  int __sizeOSDs 0;
  struct tt__OSDConfiguration *OSDs 0;
};

struct _trt__GetOSD {
  tt__ReferenceToken OSDToken 1;
};
struct _trt__GetOSDResponse {
  struct tt__OSDConfiguration *OSD 0;
};

struct _trt__CreateOSD {
  struct tt__OSDConfiguration *OSD 1;
};
struct _trt__CreateOSDResponse {
  tt__ReferenceToken OSDToken 0;
};

struct _trt__SetOSD {
  struct tt__OSDConfiguration *OSD 1;
};
struct _trt__SetOSDResponse { };

struct _trt__DeleteOSD {
  tt__ReferenceToken OSDToken 1;
};
struct _trt__DeleteOSDResponse { };

// ---- Media2 operations ---------------------------------------------------------

struct _ns1__GetProfiles {
  tt__ReferenceToken Token 0;
  int __sizeType 0;
  char **Type 0;
};
struct _ns1__GetProfilesResponse {
  int __sizeProfiles 0;
  struct ns1__MediaProfile *Profiles 0;
};

struct _ns1__GetVideoEncoderConfigurations {
  tt__ReferenceToken ConfigurationToken 0;
  tt__ReferenceToken ProfileToken 0;
};
struct _ns1__GetVideoEncoderConfigurationsResponse {
  int __sizeConfigurations 0;
  struct tt__VideoEncoder2Configuration *Configurations 0;
};

// Protocol is one of Media2's stream kinds ("RtspUnicast", "RTSP", ...).
struct _ns1__GetStreamUri {
  char *Protocol 1;
  tt__ReferenceToken ProfileToken 1;
};
struct _ns1__GetStreamUriResponse {
  char *Uri 1;
};

//gsoap trt service method-action: GetProfiles http://www.onvif.org/ver10/media/wsdl/GetProfiles
int __trt__GetProfiles(struct _trt__GetProfiles *trt__GetProfiles, struct _trt__GetProfilesResponse *trt__GetProfilesResponse);
//gsoap trt service method-action: GetStreamUri http://www.onvif.org/ver10/media/wsdl/GetStreamUri
int __trt__GetStreamUri(struct _trt__GetStreamUri *trt__GetStreamUri, struct _trt__GetStreamUriResponse *trt__GetStreamUriResponse);
//gsoap trt service method-action: GetSnapshotUri http://www.onvif.org/ver10/media/wsdl/GetSnapshotUri
int __trt__GetSnapshotUri(struct _trt__GetSnapshotUri *trt__GetSnapshotUri, struct _trt__GetSnapshotUriResponse *trt__GetSnapshotUriResponse);
//gsoap trt service method-action: SetSynchronizationPoint http://www.onvif.org/ver10/media/wsdl/SetSynchronizationPoint
int __trt__SetSynchronizationPoint(struct _trt__SetSynchronizationPoint *trt__SetSynchronizationPoint, struct _trt__SetSynchronizationPointResponse *trt__SetSynchronizationPointResponse);
//gsoap trt service method-action: GetVideoSources http://www.onvif.org/ver10/media/wsdl/GetVideoSources
int __trt__GetVideoSources(struct _trt__GetVideoSources *trt__GetVideoSources, struct _trt__GetVideoSourcesResponse *trt__GetVideoSourcesResponse);
//gsoap trt service method-action: GetAudioSources http://www.onvif.org/ver10/media/wsdl/GetAudioSources
int __trt__GetAudioSources(struct _trt__GetAudioSources *trt__GetAudioSources, struct _trt__GetAudioSourcesResponse *trt__GetAudioSourcesResponse);
//gsoap trt service method-action: GetAudioOutputs http://www.onvif.org/ver10/media/wsdl/GetAudioOutputs
int __trt__GetAudioOutputs(struct _trt__GetAudioOutputs *trt__GetAudioOutputs, struct _trt__GetAudioOutputsResponse *trt__GetAudioOutputsResponse);
//gsoap trt service method-action: GetVideoSourceConfigurations http://www.onvif.org/ver10/media/wsdl/GetVideoSourceConfigurations
int __trt__GetVideoSourceConfigurations(struct _trt__GetVideoSourceConfigurations *trt__GetVideoSourceConfigurations, struct _trt__GetVideoSourceConfigurationsResponse *trt__GetVideoSourceConfigurationsResponse);
//gsoap trt service method-action: GetVideoEncoderConfiguration http://www.onvif.org/ver10/media/wsdl/GetVideoEncoderConfiguration
int __trt__GetVideoEncoderConfiguration(struct _trt__GetVideoEncoderConfiguration *trt__GetVideoEncoderConfiguration, struct _trt__GetVideoEncoderConfigurationResponse *trt__GetVideoEncoderConfigurationResponse);
//gsoap trt service method-action: GetVideoEncoderConfigurationOptions http://www.onvif.org/ver10/media/wsdl/GetVideoEncoderConfigurationOptions
int __trt__GetVideoEncoderConfigurationOptions(struct _trt__GetVideoEncoderConfigurationOptions *trt__GetVideoEncoderConfigurationOptions, struct _trt__GetVideoEncoderConfigurationOptionsResponse *trt__GetVideoEncoderConfigurationOptionsResponse);
//gsoap trt service method-action: SetVideoEncoderConfiguration http://www.onvif.org/ver10/media/wsdl/SetVideoEncoderConfiguration
int __trt__SetVideoEncoderConfiguration(struct _trt__SetVideoEncoderConfiguration *trt__SetVideoEncoderConfiguration, struct _trt__SetVideoEncoderConfigurationResponse *trt__SetVideoEncoderConfigurationResponse);
//gsoap trt service method-action: GetOSDs http://www.onvif.org/ver10/media/wsdl/GetOSDs
int __trt__GetOSDs(struct _trt__GetOSDs *trt__GetOSDs, struct _trt__GetOSDsResponse *trt__GetOSDsResponse);
//gsoap trt service method-action: GetOSD http://www.onvif.org/ver10/media/wsdl/GetOSD
int __trt__GetOSD(struct _trt__GetOSD *trt__GetOSD, struct _trt__GetOSDResponse *trt__GetOSDResponse);
//gsoap trt service method-action: CreateOSD http://www.onvif.org/ver10/media/wsdl/CreateOSD
int __trt__CreateOSD(struct _trt__CreateOSD *trt__CreateOSD, struct _trt__CreateOSDResponse *trt__CreateOSDResponse);
//gsoap trt service method-action: SetOSD http://www.onvif.org/ver10/media/wsdl/SetOSD
int __trt__SetOSD(struct _trt__SetOSD *trt__SetOSD, struct _trt__SetOSDResponse *trt__SetOSDResponse);
//gsoap trt service method-action: DeleteOSD http://www.onvif.org/ver10/media/wsdl/DeleteOSD
int __trt__DeleteOSD(struct _trt__DeleteOSD *trt__DeleteOSD, struct _trt__DeleteOSDResponse *trt__DeleteOSDResponse);
//gsoap ns1 service method-action: GetProfiles http://www.onvif.org/ver20/media/wsdl/GetProfiles
int __ns1__GetProfiles(struct _ns1__GetProfiles *ns1__GetProfiles, struct _ns1__GetProfilesResponse *ns1__GetProfilesResponse);
//gsoap ns1 service method-action: GetVideoEncoderConfigurations http://www.onvif.org/ver20/media/wsdl/GetVideoEncoderConfigurations
int __ns1__GetVideoEncoderConfigurations(struct _ns1__GetVideoEncoderConfigurations *ns1__GetVideoEncoderConfigurations, struct _ns1__GetVideoEncoderConfigurationsResponse *ns1__GetVideoEncoderConfigurationsResponse);
//gsoap ns1 service method-action: GetStreamUri http://www.onvif.org/ver20/media/wsdl/GetStreamUri
int __ns1__GetStreamUri(struct _ns1__GetStreamUri *ns1__GetStreamUri, struct _ns1__GetStreamUriResponse *ns1__GetStreamUriResponse);
// clang-format on
