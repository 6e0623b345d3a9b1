// gSOAP input: the ONVIF schema types (tt) that the device and media service
// objects send or read. Only those elements are declared; a reply's other
// elements are skipped by the non-strict parser. Optional elements are
// pointers so that an absent one reads as null; enumerations keep the
// schema's order because the SDK records carry their ordinal values.
//
// soapcpp2 syntax (directive comments, attribute markers): not C++ to format.
// clang-format off

//gsoap tt schema namespace: http://www.onvif.org/ver10/schema
//gsoap tt schema elementForm: qualified
//gsoap tt schema attributeForm: unqualified

// Tokens name profiles, configurations, interfaces and outputs.
typedef char *tt__ReferenceToken 0:64;

enum tt__CapabilityCategory {
  tt__CapabilityCategory__All,
  tt__CapabilityCategory__Analytics,
  tt__CapabilityCategory__Device,
  tt__CapabilityCategory__Events,
  tt__CapabilityCategory__Imaging,
  tt__CapabilityCategory__Media,
  tt__CapabilityCategory__PTZ
};

// Every capability element starts with the service address; the rest of
// each is not read.
struct tt__ServiceAddress {
  char *XAddr 0;
};

struct tt__CapabilitiesExtension {
  struct tt__ServiceAddress *DeviceIO 0;
  struct tt__ServiceAddress *Display 0;
  struct tt__ServiceAddress *Recording 0;
  struct tt__ServiceAddress *Search 0;
  struct tt__ServiceAddress *Replay 0;
  struct tt__ServiceAddress *Receiver 0;
  struct tt__ServiceAddress *AnalyticsDevice 0;
};

struct tt__Capabilities {
  struct tt__ServiceAddress *Analytics 0;
  struct tt__ServiceAddress *Device 0;
  struct tt__ServiceAddress *Events 0;
  struct tt__ServiceAddress *Imaging 0;
  struct tt__ServiceAddress *Media 0;
  struct tt__ServiceAddress *PTZ 0;
  struct tt__CapabilitiesExtension *Extension 0;
};

enum tt__ScopeDefinition {
  tt__ScopeDefinition__Fixed,
  tt__ScopeDefinition__Configurable
};

struct tt__Scope {
  enum tt__ScopeDefinition ScopeDef 1;
  char *ScopeItem 0;
};

enum tt__NetworkProtocolType {
  tt__NetworkProtocolType__HTTP,
  tt__NetworkProtocolType__HTTPS,
  tt__NetworkProtocolType__RTSP
};

struct tt__NetworkProtocolExtension {
  _XML __any;
};

struct tt__NetworkProtocol {
  enum tt__NetworkProtocolType Name 1;
  bool Enabled 1;
  int __sizePort 0;
  int *Port 0;
  struct tt__NetworkProtocolExtension *Extension 0;
};

// Network interfaces: what the read maps and the set sends.
struct tt__NetworkInterfaceInfo {
  char *Name 0;
  char *HwAddress 0;
  int *MTU 0;
};

struct tt__PrefixedIPv4Address {
  char *Address 0;
  int PrefixLength 1;
};

struct tt__IPv4Configuration {
  int __sizeManual 0;
  struct tt__PrefixedIPv4Address *Manual 0;
  struct tt__PrefixedIPv4Address *LinkLocal 0;
  struct tt__PrefixedIPv4Address *FromDHCP 0;
  bool DHCP 1;
};

struct tt__IPv4NetworkInterface {
  bool Enabled 1;
  struct tt__IPv4Configuration *Config 0;
};

struct tt__NetworkInterface {
  @tt__ReferenceToken token 1;
  bool Enabled 1;
  struct tt__NetworkInterfaceInfo *Info 0;
  struct tt__IPv4NetworkInterface *IPv4 0;
};

struct tt__IPv4NetworkInterfaceSetConfiguration {
  bool *Enabled 0;
  int __sizeManual 0;
  struct tt__PrefixedIPv4Address *Manual 0;
  bool *DHCP 0;
};

// The maker's addition to the schema: the default gateway travels with the
// interface settings.
struct tt__NetworkInterfaceSetConfigurationExtension2 {
  char *IPv4NetworkGateway 1;
  _XML __any;
};

struct tt__NetworkInterfaceSetConfigurationExtension {
  _XML __any;
  struct tt__NetworkInterfaceSetConfigurationExtension2 *Extension 0;
};

struct tt__NetworkInterfaceSetConfiguration {
  bool *Enabled 0;
  int *MTU 0;
  struct tt__IPv4NetworkInterfaceSetConfiguration *IPv4 0;
  struct tt__NetworkInterfaceSetConfigurationExtension *Extension 0;
};

struct tt__NetworkGateway {
  int __sizeIPv4Address 0;
  char **IPv4Address 0;
  int __sizeIPv6Address 0;
  char **IPv6Address 0;
};

// Date and time.
enum tt__SetDateTimeType {
  tt__SetDateTimeType__Manual,
  tt__SetDateTimeType__NTP
};

struct tt__TimeZone {
  char *TZ 1;
};

struct tt__Time {
  int Hour 1;
  int Minute 1;
  int Second 1;
};

struct tt__Date {
  int Year 1;
  int Month 1;
  int Day 1;
};

struct tt__DateTime {
  struct tt__Time *Time 0;
  struct tt__Date *Date 0;
};

struct tt__SystemDateTime {
  enum tt__SetDateTimeType DateTimeType 1;
  bool DaylightSavings 1;
  struct tt__TimeZone *TimeZone 0;
  struct tt__DateTime *UTCDateTime 0;
  struct tt__DateTime *LocalDateTime 0;
};

enum tt__NetworkHostType {
  tt__NetworkHostType__IPv4,
  tt__NetworkHostType__IPv6,
  tt__NetworkHostType__DNS
};

struct tt__NetworkHost {
  enum tt__NetworkHostType Type 1;
  char *IPv4Address 0;
  char *IPv6Address 0;
  char *DNSname 0;
};

struct tt__NTPInformation {
  bool FromDHCP 1;
  int __sizeNTPFromDHCP 0;
  struct tt__NetworkHost *NTPFromDHCP 0;
  int __sizeNTPManual 0;
  struct tt__NetworkHost *NTPManual 0;
};

enum tt__FactoryDefaultType {
  tt__FactoryDefaultType__Hard,
  tt__FactoryDefaultType__Soft
};

// Backup files: MTOM attachments referenced by xop:Include, or inline
// base64 from devices that do not use MTOM.
struct tt__AttachmentData {
  _xop__Include xop__Include;
  @char *xmime__contentType 0;
};

struct tt__BackupFile {
  char *Name 1;
  struct tt__AttachmentData *Data 1;
};

// Relay outputs.
enum tt__RelayMode {
  tt__RelayMode__Monostable,
  tt__RelayMode__Bistable
};

enum tt__RelayIdleState {
  tt__RelayIdleState__closed,
  tt__RelayIdleState__open
};

enum tt__RelayLogicalState {
  tt__RelayLogicalState__active,
  tt__RelayLogicalState__inactive
};

struct tt__RelayOutputSettings {
  enum tt__RelayMode Mode 1;
  xsd__duration DelayTime 1;
  enum tt__RelayIdleState IdleState 1;
};

struct tt__RelayOutput {
  @tt__ReferenceToken token 1;
  struct tt__RelayOutputSettings *Properties 0;
};

struct tt__RecordingSummary {
  char *DataFrom 0;
  char *DataUntil 0;
  int NumberRecordings 1;
};
// clang-format on
