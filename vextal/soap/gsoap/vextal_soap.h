// gSOAP input of the VexTal camera client: the cameras' private schema (eight
// operations whose elements carry no namespace) and the few ONVIF calls the
// SDK makes of the same cameras. soapcpp2 generates it into the C++ namespace
// vxsoap, beside the device SDK's ONVIF code, so neither sees the other's
// types. The SOAP-ENV header (with its WS-Security token) and fault records
// of the process belong to the device SDK's generated code (soapcpp2 -q
// leaves them global).

// clang-format off
//gsoap ns schema namespace: urn:calc
//gsoap xop schema namespace: http://www.w3.org/2004/08/xop/include
//gsoap xmime4 schema namespace: http://www.w3.org/2004/11/xmlmime
//gsoap xmime schema namespace: http://www.w3.org/2004/06/xmlmime
//gsoap wsa5 schema namespace: http://www.w3.org/2005/08/addressing
//gsoap wsrf-bf schema namespace: http://docs.oasis-open.org/wsrf/bf-2
//gsoap wsrf-r schema namespace: http://docs.oasis-open.org/wsrf/r-2
//gsoap wstop schema namespace: http://docs.oasis-open.org/wsn/t-1
//gsoap wsnt schema namespace: http://docs.oasis-open.org/wsn/b-2
//gsoap tes-e schema namespace: http://www.onvif.org/ver10/events/wsdl/EventBinding
//gsoap tev schema namespace: http://www.onvif.org/ver10/events/wsdl
//gsoap tes-nc schema namespace: http://www.onvif.org/ver10/events/wsdl/NotificationConsumerBinding
//gsoap tes-np schema namespace: http://www.onvif.org/ver10/events/wsdl/NotificationProducerBinding
//gsoap tes-sm schema namespace: http://www.onvif.org/ver10/events/wsdl/SubscriptionManagerBinding
//gsoap tt schema namespace: http://www.onvif.org/ver10/schema
//gsoap tds schema namespace: http://www.onvif.org/ver10/device/wsdl
//gsoap timg schema namespace: http://www.onvif.org/ver20/imaging/wsdl
//gsoap tmd schema namespace: http://www.onvif.org/ver10/deviceIO/wsdl
//gsoap tptz schema namespace: http://www.onvif.org/ver20/ptz/wsdl
//gsoap trt schema namespace: http://www.onvif.org/ver10/media/wsdl
//gsoap wsse schema namespace:
// http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd gsoap wsu
// schema namespace:
// http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd gsoap ter
// schema namespace: http://www.onvif.org/ver10/error gsoap tns1 schema namespace:
// http://www.onvif.org/ver10/topics

//gsoap trt schema elementForm: qualified
//gsoap tt schema elementForm: qualified
//gsoap tptz schema elementForm: qualified
//gsoap wsnt schema elementForm: qualified
//gsoap wsa5 schema elementForm: qualified
//gsoap wsse schema elementForm: qualified
//gsoap wsu schema elementForm: qualified

//gsoap trt service method-style: document
//gsoap trt service method-encoding: literal
//gsoap tptz service method-style: document
//gsoap tptz service method-encoding: literal
//gsoap tes-np service method-style: document
//gsoap tes-np service method-encoding: literal
//gsoap tes-sm service method-style: document
//gsoap tes-sm service method-encoding: literal

// clang-format on

typedef char CHAR;
typedef unsigned short USHORT;
typedef unsigned long long ULONG;
typedef long long LONG;
typedef bool xsd__boolean;

// ---- The private schema ----

// A fixed text field as the cameras expect it: a SOAP-encoded array of one
// signed "item" per byte, NUL padding included, with its type attributes
// written even though the operations themselves are literal.
struct CHAR_Array {
  @ char *xsi__type;
  @ char *SOAP_ENC__arrayType;
  int __sizeitem;
  CHAR *item;
};
typedef struct CHAR_Array SOAP_ENC__Array;

// Request and reply of each login carry the same fields; a reply element is
// named after its structure (the ns prefix only lets soapcpp2 take the
// structure as the reply itself; the cameras answer without a namespace),
// the request's type never reaches the wire.
struct LOGIN_INFO_REQ {
  SOAP_ENC__Array szUserName;
  SOAP_ENC__Array szPassword;
  SOAP_ENC__Array szUserID;
  SOAP_ENC__Array szServerIP;
  USHORT usServerPort;
};
struct ns__MW_SDK_USER_LOGIN_INFO_S {
  SOAP_ENC__Array szUserName;
  SOAP_ENC__Array szPassword;
  SOAP_ENC__Array szUserID;
  SOAP_ENC__Array szServerIP;
  USHORT usServerPort;
};

struct LOGIN_INFO_EX_REQ {
  SOAP_ENC__Array szUserName;
  SOAP_ENC__Array szPassword;
  SOAP_ENC__Array szNonce;
  SOAP_ENC__Array szResponse;
  SOAP_ENC__Array szUserID;
  SOAP_ENC__Array szServerIP;
  USHORT usServerPort;
};
struct ns__MW_SDK_USER_LOGIN_INFO_EX_S {
  SOAP_ENC__Array szUserName;
  SOAP_ENC__Array szPassword;
  SOAP_ENC__Array szNonce;
  SOAP_ENC__Array szResponse;
  SOAP_ENC__Array szUserID;
  SOAP_ENC__Array szServerIP;
  USHORT usServerPort;
};

struct ns__MW_SDK_GET_DATA_S {
  ULONG ulDataLen;
  char *pcData;
};

struct MW_SDK_PTZ_COMMAND_S {
  ULONG ulPTZCmdID;
  LONG lPTZCmdPara1;
  LONG lPTZCmdPara2;
  LONG lPTZCmdPara3;
};

struct ns__SDK_LogoutResponse {
  int plResult;
};
struct ns__SDK_UserKeepAliveResponse {
  int plResult;
};
struct ns__SDK_PtzCommandResponse {
  int plResult;
};
struct ns__SDK_StopVoiceTalkResponse {
  int plResult;
};
struct ns__SDK_StopMediaStreamResponse {
  ULONG pulResult;
};

int SDK_Login(struct LOGIN_INFO_REQ *pstUserLoginInfo, struct ns__MW_SDK_USER_LOGIN_INFO_S *result);
int SDK_LoginEx(struct LOGIN_INFO_EX_REQ *pstUserLoginInfo,
                struct ns__MW_SDK_USER_LOGIN_INFO_EX_S *result);
int SDK_Logout(char *pcUserID, struct ns__SDK_LogoutResponse *result);
int SDK_UserKeepAlive(char *pcUserID, struct ns__SDK_UserKeepAliveResponse *result);
int SDK_GetCapability(char *pcUserID, ULONG ulCapType, ULONG ulLen,
                      struct ns__MW_SDK_GET_DATA_S *result);
int SDK_PtzCommand(char *pcUserID, ULONG ulChannel, struct MW_SDK_PTZ_COMMAND_S *pstPtzCommand,
                   struct ns__SDK_PtzCommandResponse *result);
int SDK_StopVoiceTalk(char *pcUserID, struct ns__SDK_StopVoiceTalkResponse *result);
int SDK_StopMediaStream(char *pcUserID, char *pcDevStream,
                        struct ns__SDK_StopMediaStreamResponse *result);

// ---- ONVIF media, PTZ and events: only what the SDK sends and reads ----

struct tt__Transport {
  char *Protocol;
};

struct tt__StreamSetup {
  char *Stream;
  struct tt__Transport *Transport;
};

struct tt__MediaUri {
  char *Uri;
};

struct tt__Profile {
  char *Name;
  @ char *token;
  @xsd__boolean *fixed;
};

struct _trt__GetProfiles {};
struct _trt__GetProfilesResponse {
  int __sizeProfiles;
  struct tt__Profile *Profiles;
};
struct _trt__GetStreamUri {
  struct tt__StreamSetup *StreamSetup;
  char *ProfileToken;
};
struct _trt__GetStreamUriResponse {
  struct tt__MediaUri *MediaUri;
};
struct _trt__SetSynchronizationPoint {
  char *ProfileToken;
};
struct _trt__SetSynchronizationPointResponse {};

struct _tptz__SetPreset {
  char *ProfileToken;
  char *PresetName;
  char *PresetToken;
};
struct _tptz__SetPresetResponse {
  char *PresetToken;
};
struct _tptz__RemovePreset {
  char *ProfileToken;
  char *PresetToken;
};
struct _tptz__RemovePresetResponse {};
struct _tptz__GotoPreset {
  char *ProfileToken;
  char *PresetToken;
};
struct _tptz__GotoPresetResponse {};

struct wsa5__EndpointReferenceType {
  char *wsa5__Address;
};
struct wsnt__TopicExpressionType {
  @ char *Dialect;
};
struct wsnt__FilterType {
  struct wsnt__TopicExpressionType *wsnt__TopicExpression;
};
struct _wsnt__Subscribe {
  struct wsa5__EndpointReferenceType wsnt__ConsumerReference;
  struct wsnt__FilterType *wsnt__Filter;
  char *wsnt__InitialTerminationTime;
};
struct _wsnt__SubscribeResponse {
  struct wsa5__EndpointReferenceType wsnt__SubscriptionReference;
  char *wsnt__CurrentTime;
  char *wsnt__TerminationTime;
};
struct _wsnt__Unsubscribe {};
struct _wsnt__UnsubscribeResponse {};

int __trt__GetProfiles(struct _trt__GetProfiles *trt__GetProfiles,
                       struct _trt__GetProfilesResponse *trt__GetProfilesResponse);
int __trt__GetStreamUri(struct _trt__GetStreamUri *trt__GetStreamUri,
                        struct _trt__GetStreamUriResponse *trt__GetStreamUriResponse);
int __trt__SetSynchronizationPoint(
    struct _trt__SetSynchronizationPoint *trt__SetSynchronizationPoint,
    struct _trt__SetSynchronizationPointResponse *trt__SetSynchronizationPointResponse);
int __tptz__SetPreset(struct _tptz__SetPreset *tptz__SetPreset,
                      struct _tptz__SetPresetResponse *tptz__SetPresetResponse);
int __tptz__RemovePreset(struct _tptz__RemovePreset *tptz__RemovePreset,
                         struct _tptz__RemovePresetResponse *tptz__RemovePresetResponse);
int __tptz__GotoPreset(struct _tptz__GotoPreset *tptz__GotoPreset,
                       struct _tptz__GotoPresetResponse *tptz__GotoPresetResponse);
int __tes_np__Subscribe(struct _wsnt__Subscribe *wsnt__Subscribe,
                        struct _wsnt__SubscribeResponse *wsnt__SubscribeResponse);
int __tes_sm__Unsubscribe(struct _wsnt__Unsubscribe *wsnt__Unsubscribe,
                          struct _wsnt__UnsubscribeResponse *wsnt__UnsubscribeResponse);
