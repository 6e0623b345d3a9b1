#include "discovery/discovery_messages.h"

#include <string.h>

#include <sstream>

#include "soapH.h"

namespace discovery {
namespace {

constexpr size_t kMaxDatagram = 65536;

// The 2005/04 namespace goes under the generated code's prefix (wsdd); the
// reader matches by namespace, so any prefix a device uses is understood.
const Namespace kNamespaces[] = {
    {"SOAP-ENV", "http://www.w3.org/2003/05/soap-envelope",
     "http://schemas.xmlsoap.org/soap/envelope/", nullptr},
    {"SOAP-ENC", "http://www.w3.org/2003/05/soap-encoding",
     "http://schemas.xmlsoap.org/soap/encoding/", nullptr},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance", "http://www.w3.org/*/XMLSchema-instance",
     nullptr},
    {"xsd", "http://www.w3.org/2001/XMLSchema", "http://www.w3.org/*/XMLSchema", nullptr},
    {"xop", "http://www.w3.org/2004/08/xop/include", nullptr, nullptr},
    {"wsa", "http://schemas.xmlsoap.org/ws/2004/08/addressing", nullptr, nullptr},
    {"wsdd", kDiscoveryNs, nullptr, nullptr},
    {"dn", "http://www.onvif.org/ver10/network/wsdl", nullptr, nullptr},
    {"wsa5", "http://www.w3.org/2005/08/addressing", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr}};

const char *const kNames[] = {
    "Hello",
    "Bye",
    "Probe",
    "ProbeMatches",
    "CorvaneProbe",
    "CorvaneProbeMatches",
    "Resolve",
    "ResolveMatches",
    "SetDeviceAddrReq",
    "SetDeviceAddrRsp",
    "SetDefaultCfgReq",
    "SetDefaultCfgRsp",
    "SetDefaultPasswdReq",
    "SetDefaultPasswdRsp",
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(MessageName::kNone),
              "one element name per message");

struct SoapContext {
  struct soap *soap = soap_new1(SOAP_C_UTFSTRING);
  SoapContext() {
    if (soap != nullptr) soap_set_namespaces(soap, kNamespaces);
  }
  ~SoapContext() {
    if (soap == nullptr) return;
    soap_destroy(soap);
    soap_end(soap);
    soap_free(soap);
  }
};

char *Dup(struct soap *soap, const std::string &s) { return soap_strdup(soap, s.c_str()); }

wsdd__OpUserInfo *UserOf(struct soap *soap, const ExtensionRequest &r) {
  auto *u = static_cast<wsdd__OpUserInfo *>(soap_malloc(soap, sizeof(wsdd__OpUserInfo)));
  soap_default_wsdd__OpUserInfo(soap, u);
  u->UserName = Dup(soap, r.strUserName);
  u->AuthCode = Dup(soap, r.strAuthCode);
  u->UserId = Dup(soap, r.strUserId);
  u->MsgSeq = static_cast<unsigned int *>(soap_malloc(soap, sizeof(unsigned int)));
  *u->MsgSeq = r.dwMsgSeq;
  return u;
}

wsdd__DeviceInfo *DeviceOf(struct soap *soap, const ExtensionRequest &r) {
  auto *d = static_cast<wsdd__DeviceInfo *>(soap_malloc(soap, sizeof(wsdd__DeviceInfo)));
  soap_default_wsdd__DeviceInfo(soap, d);
  d->DeviceSerialNo = Dup(soap, r.strDeviceSerialNo);
  d->DeviceId = Dup(soap, r.strDeviceId);
  return d;
}

// Writes the envelope around one body message (a generated wrapper).
template <typename Message>
bool WriteEnvelope(struct soap *soap, Message &message,
                   void (*serialize)(struct soap *, const Message *),
                   int (*put)(struct soap *, const Message *, const char *, const char *),
                   const char *tag) {
  soap_serializeheader(soap);
  serialize(soap, &message);
  return !(soap_begin_send(soap) || soap_envelope_begin_out(soap) || soap_putheader(soap) ||
           soap_body_begin_out(soap) || put(soap, &message, tag, "") || soap_body_end_out(soap) ||
           soap_envelope_end_out(soap) || soap_end_send(soap));
}

void TakeMatches(const wsdd__ProbeMatchesType *body, ReceivedMessage &out) {
  if (body == nullptr) return;
  out.bHasBody = true;
  for (int i = 0; i < body->__sizeProbeMatch && body->ProbeMatch != nullptr; ++i) {
    const wsdd__ProbeMatchType &m = body->ProbeMatch[i];
    ProbeMatchText t;
    t.bHasXAddrs = m.XAddrs != nullptr;
    if (t.bHasXAddrs) t.strXAddrs = m.XAddrs;
    t.bHasScopes = m.Scopes != nullptr;
    t.bHasScopesText = t.bHasScopes && m.Scopes->__item != nullptr;
    if (t.bHasScopesText) t.strScopes = m.Scopes->__item;
    out.matches.push_back(t);
  }
}

template <typename Response>
void TakeResponse(const Response *body, ReceivedMessage &out) {
  if (body == nullptr) return;
  out.bHasBody = true;
  if (body->DeviceInfo != nullptr) {
    out.bHasDeviceInfo = true;
    out.bHasSerialNo = body->DeviceInfo->DeviceSerialNo != nullptr;
    if (out.bHasSerialNo) out.strDeviceSerialNo = body->DeviceInfo->DeviceSerialNo;
  }
  out.bHasResult = body->result != nullptr;
  if (out.bHasResult) out.dwResult = *body->result;
}

template <typename Body>
void TakeNothing(const Body *body, ReceivedMessage &out) {
  out.bHasBody = body != nullptr;
}

// Parses the current element as message NAME into its type.
#define DISC_PARSE(NAME, TAKE)                                                 \
  do {                                                                         \
    struct __wsdd__##NAME m;                                                   \
    soap_default___wsdd__##NAME(soap, &m);                                     \
    if (soap_get___wsdd__##NAME(soap, &m, "-wsdd:" #NAME, nullptr) == nullptr) \
      return soap->error != SOAP_OK ? soap->error : SOAP_TAG_MISMATCH;         \
    TAKE(m.wsdd__##NAME, out);                                                 \
  } while (0)

int ParseBody(struct soap *soap, MessageName name, ReceivedMessage &out) {
  switch (name) {
    case MessageName::kHello: DISC_PARSE(Hello, TakeNothing); break;
    case MessageName::kBye: DISC_PARSE(Bye, TakeNothing); break;
    case MessageName::kProbe: DISC_PARSE(Probe, TakeNothing); break;
    case MessageName::kProbeMatches: DISC_PARSE(ProbeMatches, TakeMatches); break;
    case MessageName::kCorvaneProbe: DISC_PARSE(CorvaneProbe, TakeNothing); break;
    case MessageName::kCorvaneProbeMatches: DISC_PARSE(CorvaneProbeMatches, TakeMatches); break;
    case MessageName::kResolve: DISC_PARSE(Resolve, TakeNothing); break;
    case MessageName::kResolveMatches: DISC_PARSE(ResolveMatches, TakeNothing); break;
    case MessageName::kSetDeviceAddrReq: DISC_PARSE(SetDeviceAddrReq, TakeNothing); break;
    case MessageName::kSetDeviceAddrRsp: DISC_PARSE(SetDeviceAddrRsp, TakeResponse); break;
    case MessageName::kSetDefaultCfgReq: DISC_PARSE(SetDefaultCfgReq, TakeNothing); break;
    case MessageName::kSetDefaultCfgRsp: DISC_PARSE(SetDefaultCfgRsp, TakeResponse); break;
    case MessageName::kSetDefaultPasswdReq: DISC_PARSE(SetDefaultPasswdReq, TakeNothing); break;
    case MessageName::kSetDefaultPasswdRsp: DISC_PARSE(SetDefaultPasswdRsp, TakeResponse); break;
    case MessageName::kNone: return SOAP_NO_METHOD;
  }
  return SOAP_OK;
}

#undef DISC_PARSE

}  // namespace

const char *MessageElementName(MessageName name) {
  const auto i = static_cast<size_t>(name);
  return i < sizeof(kNames) / sizeof(kNames[0]) ? kNames[i] : "";
}

std::string MessageAction(MessageName name) {
  return std::string(kDiscoveryNs) + "/" + MessageElementName(name);
}

bool BuildPacket(const std::string &strMessageId, int kind, const ExtensionRequest *request,
                 std::string &out) {
  if (kind < kPacketProbe || kind > kPacketCorvaneProbe) return false;
  SoapContext ctx;
  struct soap *soap = ctx.soap;
  if (soap == nullptr) return false;
  const ExtensionRequest empty;
  const ExtensionRequest &r = request != nullptr ? *request : empty;
  std::ostringstream stream;
  soap->os = &stream;
  soap_begin(soap);
  soap_set_version(soap, 2);
  soap->encodingStyle = nullptr;
  soap_header(soap);
  if (soap->header == nullptr) return false;
  MessageName action = MessageName::kProbe;
  if (kind == kPacketSetDeviceAddr) action = MessageName::kSetDeviceAddrReq;
  if (kind == kPacketSetDefaultPasswd) action = MessageName::kSetDefaultPasswdReq;
  if (kind == kPacketSetDefaultCfg) action = MessageName::kSetDefaultCfgReq;
  soap->header->wsa__MessageID = Dup(soap, strMessageId);
  soap->header->wsa__To = soap_strdup(soap, "urn:schemas-xmlsoap-org:ws:2005:04:discovery");
  soap->header->wsa__Action = Dup(soap, MessageAction(action));

  bool ok = false;
  switch (kind) {
    case kPacketProbe:
    case kPacketCorvaneProbe: {
      wsdd__ProbeType probe{};
      probe.Types = soap_strdup(soap, "dn:NetworkVideoTransmitter");
      if (kind == kPacketProbe) {
        struct __wsdd__Probe m {};
        m.wsdd__Probe = &probe;
        ok = WriteEnvelope(soap, m, soap_serialize___wsdd__Probe, soap_put___wsdd__Probe,
                           "-wsdd:Probe");
      } else {
        struct __wsdd__CorvaneProbe m {};
        m.wsdd__CorvaneProbe = &probe;
        ok = WriteEnvelope(soap, m, soap_serialize___wsdd__CorvaneProbe,
                           soap_put___wsdd__CorvaneProbe, "-wsdd:CorvaneProbe");
      }
      break;
    }
    case kPacketSetDeviceAddr: {
      wsdd__DeviceAddrInfo addr{};
      addr.DeviceIpaddr = Dup(soap, r.strDeviceIpaddr);
      addr.DeviceIpMask = Dup(soap, r.strDeviceIpMask);
      addr.DefaultGW = Dup(soap, r.strDefaultGW);
      wsdd__SetDeviceAddrReqType body{};
      body.OpUserInfo = UserOf(soap, r);
      body.DeviceInfo = DeviceOf(soap, r);
      body.DeviceAddrInfo = &addr;
      struct __wsdd__SetDeviceAddrReq m {};
      m.wsdd__SetDeviceAddrReq = &body;
      ok = WriteEnvelope(soap, m, soap_serialize___wsdd__SetDeviceAddrReq,
                         soap_put___wsdd__SetDeviceAddrReq, "-wsdd:SetDeviceAddrReq");
      break;
    }
    case kPacketSetDefaultPasswd: {
      wsdd__SetDefaultPasswdReqType body{};
      body.OpUserInfo = UserOf(soap, r);
      body.DeviceInfo = DeviceOf(soap, r);
      body.PasswordAuthCode = Dup(soap, r.strPasswordAuthCode);
      struct __wsdd__SetDefaultPasswdReq m {};
      m.wsdd__SetDefaultPasswdReq = &body;
      ok = WriteEnvelope(soap, m, soap_serialize___wsdd__SetDefaultPasswdReq,
                         soap_put___wsdd__SetDefaultPasswdReq, "-wsdd:SetDefaultPasswdReq");
      break;
    }
    case kPacketSetDefaultCfg: {
      wsdd__SetDefaultCfgReqType body{};
      body.OpUserInfo = UserOf(soap, r);
      body.DeviceInfo = DeviceOf(soap, r);
      struct __wsdd__SetDefaultCfgReq m {};
      m.wsdd__SetDefaultCfgReq = &body;
      ok = WriteEnvelope(soap, m, soap_serialize___wsdd__SetDefaultCfgReq,
                         soap_put___wsdd__SetDefaultCfgReq, "-wsdd:SetDefaultCfgReq");
      break;
    }
    default: return false;
  }
  if (!ok) return false;
  out = stream.str();
  return true;
}

int DispatchMessage(const char *data, size_t len, ReceivedMessage &out) {
  out = ReceivedMessage();
  SoapContext ctx;
  struct soap *soap = ctx.soap;
  if (soap == nullptr) return SOAP_EOM;
  std::istringstream stream(std::string(data, len));
  soap->is = &stream;
  soap->recv_maxlength = kMaxDatagram;
  if (soap_begin_recv(soap) || soap_envelope_begin_in(soap) || soap_recv_header(soap) ||
      soap_body_begin_in(soap)) {
    return soap->error;
  }
  if (soap->header != nullptr) {
    out.bHasHeader = true;
    const SOAP_ENV__Header *h = soap->header;
    if (h->wsa__RelatesTo != nullptr) {
      out.bHasRelatesTo = true;
      if (h->wsa__RelatesTo->__item != nullptr) out.strRelatesTo = h->wsa__RelatesTo->__item;
    } else if (h->wsa5__RelatesTo != nullptr) {
      out.bHasRelatesTo = true;
      if (h->wsa5__RelatesTo->__item != nullptr) out.strRelatesTo = h->wsa5__RelatesTo->__item;
    }
  }
  if (soap_peek_element(soap) != SOAP_OK) return soap->error;
  MessageName name = MessageName::kNone;
  for (size_t i = 0; i < static_cast<size_t>(MessageName::kNone); ++i) {
    const auto candidate = static_cast<MessageName>(i);
    const bool match =
        soap->action != nullptr && *soap->action != '\0'
            ? MessageAction(candidate) == soap->action
            : soap_match_tag(soap, soap->tag,
                             (std::string("wsdd:") + MessageElementName(candidate)).c_str()) ==
                  SOAP_OK;
    if (match) {
      name = candidate;
      break;
    }
  }
  if (name == MessageName::kNone) return SOAP_NO_METHOD;
  if (const int rc = ParseBody(soap, name, out)) return rc;
  if (soap_body_end_in(soap) || soap_envelope_end_in(soap) || soap_end_recv(soap)) {
    return soap->error;
  }
  out.name = name;
  return SOAP_OK;
}

}  // namespace discovery
