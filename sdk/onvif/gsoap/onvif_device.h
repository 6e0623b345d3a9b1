// gSOAP input: the device service (tds) operations the SDK calls, and the
// recording summary of the search service (tse) that it asks the device
// service address for. Each operation is a request element, a response
// element and one method with its action URI.
//
// soapcpp2 syntax (directive comments, attribute markers): not C++ to format.
// clang-format off

//gsoap tds service name: DeviceBinding
//gsoap tds service namespace: http://www.onvif.org/ver10/device/wsdl
//gsoap tds service style: document
//gsoap tds service encoding: literal
//gsoap tds schema namespace: http://www.onvif.org/ver10/device/wsdl
//gsoap tds schema elementForm: qualified
//gsoap tds schema attributeForm: unqualified

//gsoap tse service name: SearchBinding
//gsoap tse service namespace: http://www.onvif.org/ver10/search/wsdl
//gsoap tse service style: document
//gsoap tse service encoding: literal
//gsoap tse schema namespace: http://www.onvif.org/ver10/search/wsdl
//gsoap tse schema elementForm: qualified
//gsoap tse schema attributeForm: unqualified

struct _tds__GetCapabilities {
  int __sizeCategory 0;
  enum tt__CapabilityCategory *Category 0;
};
struct _tds__GetCapabilitiesResponse {
  struct tt__Capabilities *Capabilities 0;
};

struct tds__Service {
  char *Namespace 1;
  char *XAddr 0;
};
struct _tds__GetServices {
  bool IncludeCapability 1;
};
struct _tds__GetServicesResponse {
  int __sizeService 0;
  struct tds__Service *Service 0;
};

struct _tds__GetDeviceInformation { };
struct _tds__GetDeviceInformationResponse {
  char *Manufacturer 0;
  char *Model 0;
  char *FirmwareVersion 0;
  char *SerialNumber 0;
  char *HardwareId 0;
};

struct _tds__GetScopes { };
struct _tds__GetScopesResponse {
  int __sizeScopes 0;
  struct tt__Scope *Scopes 0;
};

struct _tds__SetScopes {
  int __sizeScopes 0;
  char **Scopes 0;
};
struct _tds__SetScopesResponse { };

struct _tds__GetNetworkProtocols { };
struct _tds__GetNetworkProtocolsResponse {
  int __sizeNetworkProtocols 0;
  struct tt__NetworkProtocol *NetworkProtocols 0;
};

struct _tds__SetNetworkProtocols {
  int __sizeNetworkProtocols 0;
  struct tt__NetworkProtocol *NetworkProtocols 0;
};
struct _tds__SetNetworkProtocolsResponse { };

struct _tds__SystemReboot { };
struct _tds__SystemRebootResponse {
  char *Message 0;
};

struct _tds__StartFirmwareUpgrade { };
struct _tds__StartFirmwareUpgradeResponse {
  char *UploadUri 0;
  xsd__duration *UploadDelay 0;
  xsd__duration *ExpectedDownTime 0;
};

struct _tse__GetRecordingSummary { };
struct _tse__GetRecordingSummaryResponse {
  struct tt__RecordingSummary *Summary 0;
};

struct _tds__GetNetworkInterfaces { };
struct _tds__GetNetworkInterfacesResponse {
  int __sizeNetworkInterfaces 0;
  struct tt__NetworkInterface *NetworkInterfaces 0;
};

struct _tds__GetNetworkDefaultGateway { };
struct _tds__GetNetworkDefaultGatewayResponse {
  struct tt__NetworkGateway *NetworkGateway 0;
};

struct _tds__SetNetworkInterfaces {
  tt__ReferenceToken InterfaceToken 1;
  struct tt__NetworkInterfaceSetConfiguration *NetworkInterface 1;
};
struct _tds__SetNetworkInterfacesResponse {
  bool RebootNeeded 1;
};

struct _tds__GetSystemDateAndTime { };
struct _tds__GetSystemDateAndTimeResponse {
  struct tt__SystemDateTime *SystemDateAndTime 0;
};

struct _tds__SetSystemDateAndTime {
  enum tt__SetDateTimeType DateTimeType 1;
  bool DaylightSavings 1;
  struct tt__TimeZone *TimeZone 0;
  struct tt__DateTime *UTCDateTime 0;
};
struct _tds__SetSystemDateAndTimeResponse { };

struct _tds__GetNTP { };
struct _tds__GetNTPResponse {
  struct tt__NTPInformation *NTPInformation 0;
};

struct _tds__SetNTP {
  bool FromDHCP 1;
  int __sizeNTPManual 0;
  struct tt__NetworkHost *NTPManual 0;
};
struct _tds__SetNTPResponse { };

struct _tds__SetSystemFactoryDefault {
  enum tt__FactoryDefaultType FactoryDefault 1;
};
struct _tds__SetSystemFactoryDefaultResponse { };

struct _tds__GetSystemBackup { };
struct _tds__GetSystemBackupResponse {
  int __sizeBackupFiles 0;
  struct tt__BackupFile *BackupFiles 0;
};

struct _tds__RestoreSystem {
  int __sizeBackupFiles 0;
  struct tt__BackupFile *BackupFiles 0;
};
struct _tds__RestoreSystemResponse { };

struct _tds__GetRelayOutputs { };
struct _tds__GetRelayOutputsResponse {
  int __sizeRelayOutputs 0;
  struct tt__RelayOutput *RelayOutputs 0;
};

struct _tds__SetRelayOutputSettings {
  tt__ReferenceToken RelayOutputToken 1;
  struct tt__RelayOutputSettings *Properties 1;
};
struct _tds__SetRelayOutputSettingsResponse { };

struct _tds__SetRelayOutputState {
  tt__ReferenceToken RelayOutputToken 1;
  enum tt__RelayLogicalState LogicalState 1;
};
struct _tds__SetRelayOutputStateResponse { };

//gsoap tds service method-action: GetCapabilities http://www.onvif.org/ver10/device/wsdl/GetCapabilities
int __tds__GetCapabilities(struct _tds__GetCapabilities *tds__GetCapabilities, struct _tds__GetCapabilitiesResponse *tds__GetCapabilitiesResponse);
//gsoap tds service method-action: GetServices http://www.onvif.org/ver10/device/wsdl/GetServices
int __tds__GetServices(struct _tds__GetServices *tds__GetServices, struct _tds__GetServicesResponse *tds__GetServicesResponse);
//gsoap tds service method-action: GetDeviceInformation http://www.onvif.org/ver10/device/wsdl/GetDeviceInformation
int __tds__GetDeviceInformation(struct _tds__GetDeviceInformation *tds__GetDeviceInformation, struct _tds__GetDeviceInformationResponse *tds__GetDeviceInformationResponse);
//gsoap tds service method-action: GetScopes http://www.onvif.org/ver10/device/wsdl/GetScopes
int __tds__GetScopes(struct _tds__GetScopes *tds__GetScopes, struct _tds__GetScopesResponse *tds__GetScopesResponse);
//gsoap tds service method-action: SetScopes http://www.onvif.org/ver10/device/wsdl/SetScopes
int __tds__SetScopes(struct _tds__SetScopes *tds__SetScopes, struct _tds__SetScopesResponse *tds__SetScopesResponse);
//gsoap tds service method-action: GetNetworkProtocols http://www.onvif.org/ver10/device/wsdl/GetNetworkProtocols
int __tds__GetNetworkProtocols(struct _tds__GetNetworkProtocols *tds__GetNetworkProtocols, struct _tds__GetNetworkProtocolsResponse *tds__GetNetworkProtocolsResponse);
//gsoap tds service method-action: SetNetworkProtocols http://www.onvif.org/ver10/device/wsdl/SetNetworkProtocols
int __tds__SetNetworkProtocols(struct _tds__SetNetworkProtocols *tds__SetNetworkProtocols, struct _tds__SetNetworkProtocolsResponse *tds__SetNetworkProtocolsResponse);
//gsoap tds service method-action: SystemReboot http://www.onvif.org/ver10/device/wsdl/SystemReboot
int __tds__SystemReboot(struct _tds__SystemReboot *tds__SystemReboot, struct _tds__SystemRebootResponse *tds__SystemRebootResponse);
//gsoap tds service method-action: StartFirmwareUpgrade http://www.onvif.org/ver10/device/wsdl/StartFirmwareUpgrade
int __tds__StartFirmwareUpgrade(struct _tds__StartFirmwareUpgrade *tds__StartFirmwareUpgrade, struct _tds__StartFirmwareUpgradeResponse *tds__StartFirmwareUpgradeResponse);
//gsoap tse service method-action: GetRecordingSummary http://www.onvif.org/ver10/search/wsdl/GetRecordingSummary
int __tse__GetRecordingSummary(struct _tse__GetRecordingSummary *tse__GetRecordingSummary, struct _tse__GetRecordingSummaryResponse *tse__GetRecordingSummaryResponse);
//gsoap tds service method-action: GetNetworkInterfaces http://www.onvif.org/ver10/device/wsdl/GetNetworkInterfaces
int __tds__GetNetworkInterfaces(struct _tds__GetNetworkInterfaces *tds__GetNetworkInterfaces, struct _tds__GetNetworkInterfacesResponse *tds__GetNetworkInterfacesResponse);
//gsoap tds service method-action: GetNetworkDefaultGateway http://www.onvif.org/ver10/device/wsdl/GetNetworkDefaultGateway
int __tds__GetNetworkDefaultGateway(struct _tds__GetNetworkDefaultGateway *tds__GetNetworkDefaultGateway, struct _tds__GetNetworkDefaultGatewayResponse *tds__GetNetworkDefaultGatewayResponse);
//gsoap tds service method-action: SetNetworkInterfaces http://www.onvif.org/ver10/device/wsdl/SetNetworkInterfaces
int __tds__SetNetworkInterfaces(struct _tds__SetNetworkInterfaces *tds__SetNetworkInterfaces, struct _tds__SetNetworkInterfacesResponse *tds__SetNetworkInterfacesResponse);
//gsoap tds service method-action: GetSystemDateAndTime http://www.onvif.org/ver10/device/wsdl/GetSystemDateAndTime
int __tds__GetSystemDateAndTime(struct _tds__GetSystemDateAndTime *tds__GetSystemDateAndTime, struct _tds__GetSystemDateAndTimeResponse *tds__GetSystemDateAndTimeResponse);
//gsoap tds service method-action: SetSystemDateAndTime http://www.onvif.org/ver10/device/wsdl/SetSystemDateAndTime
int __tds__SetSystemDateAndTime(struct _tds__SetSystemDateAndTime *tds__SetSystemDateAndTime, struct _tds__SetSystemDateAndTimeResponse *tds__SetSystemDateAndTimeResponse);
//gsoap tds service method-action: GetNTP http://www.onvif.org/ver10/device/wsdl/GetNTP
int __tds__GetNTP(struct _tds__GetNTP *tds__GetNTP, struct _tds__GetNTPResponse *tds__GetNTPResponse);
//gsoap tds service method-action: SetNTP http://www.onvif.org/ver10/device/wsdl/SetNTP
int __tds__SetNTP(struct _tds__SetNTP *tds__SetNTP, struct _tds__SetNTPResponse *tds__SetNTPResponse);
//gsoap tds service method-action: SetSystemFactoryDefault http://www.onvif.org/ver10/device/wsdl/SetSystemFactoryDefault
int __tds__SetSystemFactoryDefault(struct _tds__SetSystemFactoryDefault *tds__SetSystemFactoryDefault, struct _tds__SetSystemFactoryDefaultResponse *tds__SetSystemFactoryDefaultResponse);
//gsoap tds service method-action: GetSystemBackup http://www.onvif.org/ver10/device/wsdl/GetSystemBackup
int __tds__GetSystemBackup(struct _tds__GetSystemBackup *tds__GetSystemBackup, struct _tds__GetSystemBackupResponse *tds__GetSystemBackupResponse);
//gsoap tds service method-action: RestoreSystem http://www.onvif.org/ver10/device/wsdl/RestoreSystem
int __tds__RestoreSystem(struct _tds__RestoreSystem *tds__RestoreSystem, struct _tds__RestoreSystemResponse *tds__RestoreSystemResponse);
//gsoap tds service method-action: GetRelayOutputs http://www.onvif.org/ver10/device/wsdl/GetRelayOutputs
int __tds__GetRelayOutputs(struct _tds__GetRelayOutputs *tds__GetRelayOutputs, struct _tds__GetRelayOutputsResponse *tds__GetRelayOutputsResponse);
//gsoap tds service method-action: SetRelayOutputSettings http://www.onvif.org/ver10/device/wsdl/SetRelayOutputSettings
int __tds__SetRelayOutputSettings(struct _tds__SetRelayOutputSettings *tds__SetRelayOutputSettings, struct _tds__SetRelayOutputSettingsResponse *tds__SetRelayOutputSettingsResponse);
//gsoap tds service method-action: SetRelayOutputState http://www.onvif.org/ver10/device/wsdl/SetRelayOutputState
int __tds__SetRelayOutputState(struct _tds__SetRelayOutputState *tds__SetRelayOutputState, struct _tds__SetRelayOutputStateResponse *tds__SetRelayOutputStateResponse);
// clang-format on
