// gSOAP input: WS-Discovery 2005/04, the dialect ONVIF devices answer, with
// the 2004/08 addressing header it is carried in, and the maker's extension
// messages in the same namespace. The login's unicast probe sends wsdd:Probe
// and reads wsdd:ProbeMatches; the LAN discovery library sends wsdd:Probe and
// wsdd:CorvaneProbe and reads every message below.
//
// soapcpp2 syntax (directive comments, attribute markers): not C++ to format.
// clang-format off

//gsoap wsa schema namespace: http://schemas.xmlsoap.org/ws/2004/08/addressing
//gsoap wsa schema elementForm: qualified
//gsoap wsa schema attributeForm: unqualified

//gsoap wsdd service name: DiscoveryBinding
//gsoap wsdd service namespace: http://schemas.xmlsoap.org/ws/2005/04/discovery
//gsoap wsdd service style: document
//gsoap wsdd service encoding: literal
//gsoap wsdd schema namespace: http://schemas.xmlsoap.org/ws/2005/04/discovery
//gsoap wsdd schema elementForm: qualified
//gsoap wsdd schema attributeForm: unqualified

typedef char *_wsa__MessageID;
typedef char *_wsa__To;
typedef char *_wsa__Action;

struct wsa__Relationship {
  char *__item;
  @char *RelationshipType 0;
};
typedef struct wsa__Relationship _wsa__RelatesTo;

struct wsa__EndpointReferenceType {
  char *Address 1;
};

mutable struct SOAP_ENV__Header {
  _wsa__MessageID wsa__MessageID 0;
  _wsa__RelatesTo *wsa__RelatesTo 0;
  mustUnderstand _wsa__To wsa__To 0;
  mustUnderstand _wsa__Action wsa__Action 0;
};

struct wsdd__ScopesType {
  char *__item;
  @char *MatchBy 0;
};

struct wsdd__ProbeType {
  char *Types 0;
  struct wsdd__ScopesType *Scopes 0;
};

struct wsdd__ProbeMatchType {
  struct wsa__EndpointReferenceType *wsa__EndpointReference 0;
  char *Types 0;
  struct wsdd__ScopesType *Scopes 0;
  char *XAddrs 0;
  unsigned int *MetadataVersion 0;
};

struct wsdd__ProbeMatchesType {
  int __sizeProbeMatch 0;
  struct wsdd__ProbeMatchType *ProbeMatch 0;
};

struct wsdd__HelloType {
  struct wsa__EndpointReferenceType *wsa__EndpointReference 0;
  char *Types 0;
  struct wsdd__ScopesType *Scopes 0;
  char *XAddrs 0;
  unsigned int *MetadataVersion 0;
};

struct wsdd__ByeType {
  struct wsa__EndpointReferenceType *wsa__EndpointReference 0;
  char *Types 0;
  struct wsdd__ScopesType *Scopes 0;
  char *XAddrs 0;
  unsigned int *MetadataVersion 0;
};

struct wsdd__ResolveType {
  struct wsa__EndpointReferenceType *wsa__EndpointReference 0;
};

struct wsdd__ResolveMatchType {
  struct wsa__EndpointReferenceType *wsa__EndpointReference 0;
  char *Types 0;
  struct wsdd__ScopesType *Scopes 0;
  char *XAddrs 0;
  unsigned int *MetadataVersion 0;
};

struct wsdd__ResolveMatchesType {
  struct wsdd__ResolveMatchType *ResolveMatch 0;
};

// The maker's extension: who asks, which device is meant and the address to
// give it. Every member is optional on input.
struct wsdd__OpUserInfo {
  char *UserName 0;
  char *AuthCode 0;
  char *UserId 0;
  unsigned int *MsgSeq 0;
};

struct wsdd__DeviceInfo {
  char *DeviceSerialNo 0;
  char *DeviceId 0;
};

struct wsdd__DeviceAddrInfo {
  char *DeviceIpaddr 0;
  char *DeviceIpMask 0;
  char *DefaultGW 0;
};

struct wsdd__SetDeviceAddrReqType {
  struct wsdd__OpUserInfo *OpUserInfo 0;
  struct wsdd__DeviceInfo *DeviceInfo 0;
  struct wsdd__DeviceAddrInfo *DeviceAddrInfo 0;
};

struct wsdd__SetDeviceAddrRspType {
  struct wsdd__OpUserInfo *OpUserInfo 0;
  struct wsdd__DeviceInfo *DeviceInfo 0;
  int *result 0;
};

struct wsdd__SetDefaultCfgReqType {
  struct wsdd__OpUserInfo *OpUserInfo 0;
  struct wsdd__DeviceInfo *DeviceInfo 0;
};

struct wsdd__SetDefaultCfgRspType {
  struct wsdd__OpUserInfo *OpUserInfo 0;
  struct wsdd__DeviceInfo *DeviceInfo 0;
  int *result 0;
};

struct wsdd__SetDefaultPasswdReqType {
  struct wsdd__OpUserInfo *OpUserInfo 0;
  struct wsdd__DeviceInfo *DeviceInfo 0;
  char *PasswordAuthCode 0;
};

struct wsdd__SetDefaultPasswdRspType {
  struct wsdd__OpUserInfo *OpUserInfo 0;
  struct wsdd__DeviceInfo *DeviceInfo 0;
  int *result 0;
};

// One-way messages; each action is the namespace, "/" and the element name.
//gsoap wsdd service method-action: Hello http://schemas.xmlsoap.org/ws/2005/04/discovery/Hello
int __wsdd__Hello(struct wsdd__HelloType *wsdd__Hello, void);
//gsoap wsdd service method-action: Bye http://schemas.xmlsoap.org/ws/2005/04/discovery/Bye
int __wsdd__Bye(struct wsdd__ByeType *wsdd__Bye, void);
//gsoap wsdd service method-action: Probe http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe
int __wsdd__Probe(struct wsdd__ProbeType *wsdd__Probe, void);
//gsoap wsdd service method-action: ProbeMatches http://schemas.xmlsoap.org/ws/2005/04/discovery/ProbeMatches
int __wsdd__ProbeMatches(struct wsdd__ProbeMatchesType *wsdd__ProbeMatches, void);
//gsoap wsdd service method-action: CorvaneProbe http://schemas.xmlsoap.org/ws/2005/04/discovery/CorvaneProbe
int __wsdd__CorvaneProbe(struct wsdd__ProbeType *wsdd__CorvaneProbe, void);
//gsoap wsdd service method-action: CorvaneProbeMatches http://schemas.xmlsoap.org/ws/2005/04/discovery/CorvaneProbeMatches
int __wsdd__CorvaneProbeMatches(struct wsdd__ProbeMatchesType *wsdd__CorvaneProbeMatches, void);
//gsoap wsdd service method-action: Resolve http://schemas.xmlsoap.org/ws/2005/04/discovery/Resolve
int __wsdd__Resolve(struct wsdd__ResolveType *wsdd__Resolve, void);
//gsoap wsdd service method-action: ResolveMatches http://schemas.xmlsoap.org/ws/2005/04/discovery/ResolveMatches
int __wsdd__ResolveMatches(struct wsdd__ResolveMatchesType *wsdd__ResolveMatches, void);
//gsoap wsdd service method-action: SetDeviceAddrReq http://schemas.xmlsoap.org/ws/2005/04/discovery/SetDeviceAddrReq
int __wsdd__SetDeviceAddrReq(struct wsdd__SetDeviceAddrReqType *wsdd__SetDeviceAddrReq, void);
//gsoap wsdd service method-action: SetDeviceAddrRsp http://schemas.xmlsoap.org/ws/2005/04/discovery/SetDeviceAddrRsp
int __wsdd__SetDeviceAddrRsp(struct wsdd__SetDeviceAddrRspType *wsdd__SetDeviceAddrRsp, void);
//gsoap wsdd service method-action: SetDefaultCfgReq http://schemas.xmlsoap.org/ws/2005/04/discovery/SetDefaultCfgReq
int __wsdd__SetDefaultCfgReq(struct wsdd__SetDefaultCfgReqType *wsdd__SetDefaultCfgReq, void);
//gsoap wsdd service method-action: SetDefaultCfgRsp http://schemas.xmlsoap.org/ws/2005/04/discovery/SetDefaultCfgRsp
int __wsdd__SetDefaultCfgRsp(struct wsdd__SetDefaultCfgRspType *wsdd__SetDefaultCfgRsp, void);
//gsoap wsdd service method-action: SetDefaultPasswdReq http://schemas.xmlsoap.org/ws/2005/04/discovery/SetDefaultPasswdReq
int __wsdd__SetDefaultPasswdReq(struct wsdd__SetDefaultPasswdReqType *wsdd__SetDefaultPasswdReq, void);
//gsoap wsdd service method-action: SetDefaultPasswdRsp http://schemas.xmlsoap.org/ws/2005/04/discovery/SetDefaultPasswdRsp
int __wsdd__SetDefaultPasswdRsp(struct wsdd__SetDefaultPasswdRspType *wsdd__SetDefaultPasswdRsp, void);
