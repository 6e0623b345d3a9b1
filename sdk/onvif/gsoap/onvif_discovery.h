// gSOAP input: WS-Discovery 2005/04, the dialect ONVIF devices answer, with
// the 2004/08 addressing header it is carried in. The login's unicast probe
// sends wsdd:Probe and reads wsdd:ProbeMatches.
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

//gsoap wsdd service method-action: Probe http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe
int __wsdd__Probe(struct wsdd__ProbeType *wsdd__Probe, void);
//gsoap wsdd service method-action: ProbeMatches http://schemas.xmlsoap.org/ws/2005/04/discovery/ProbeMatches
int __wsdd__ProbeMatches(struct wsdd__ProbeMatchesType *wsdd__ProbeMatches, void);
