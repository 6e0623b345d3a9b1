// The discovery vocabulary on the wire: the messages this library sends
// (probes and the maker's extension requests) and the dispatch of a received
// datagram onto one of the fourteen message names it knows.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace discovery {

// The WS-Discovery 2005/04 namespace; every action is it, "/" and the
// message's element name.
inline constexpr const char *kDiscoveryNs = "http://schemas.xmlsoap.org/ws/2005/04/discovery";

// What `SendSoapPacket` may send, by number.
enum PacketKind : int {
  kPacketProbe = 0,
  kPacketSetDeviceAddr = 1,
  kPacketSetDefaultPasswd = 2,
  kPacketSetDefaultCfg = 3,
  kPacketCorvaneProbe = 4,
};

// The received messages, in the order the dispatcher tries them.
enum class MessageName {
  kHello,
  kBye,
  kProbe,
  kProbeMatches,
  kCorvaneProbe,
  kCorvaneProbeMatches,
  kResolve,
  kResolveMatches,
  kSetDeviceAddrReq,
  kSetDeviceAddrRsp,
  kSetDefaultCfgReq,
  kSetDefaultCfgRsp,
  kSetDefaultPasswdReq,
  kSetDefaultPasswdRsp,
  kNone,
};

// "Hello", "Bye", ... (the element name without prefix); "" for kNone.
const char *MessageElementName(MessageName name);
// The action URI of a message.
std::string MessageAction(MessageName name);

// The fields of the extension requests (packet kinds 1 to 3).
struct ExtensionRequest {
  std::string strUserName;
  std::string strAuthCode;
  std::string strUserId;
  uint32_t dwMsgSeq = 0;
  std::string strDeviceSerialNo;
  std::string strDeviceId;
  std::string strDeviceIpaddr;  // SetDeviceAddrReq only
  std::string strDeviceIpMask;
  std::string strDefaultGW;
  std::string strPasswordAuthCode;  // SetDefaultPasswdReq only
};

// One SOAP 1.2 envelope for a packet kind, with the header MessageID, To and
// Action. Kinds 0 and 4 carry the probe payload (Types
// "dn:NetworkVideoTransmitter", no Scopes) and both the Probe action; kinds 1
// to 3 carry `request` (empty fields when null). false for any other kind.
bool BuildPacket(const std::string &strMessageId, int kind, const ExtensionRequest *request,
                 std::string &out);

struct ProbeMatchText {
  bool bHasXAddrs = false;
  std::string strXAddrs;
  bool bHasScopes = false;  // the element
  bool bHasScopesText = false;
  std::string strScopes;
};

// A received datagram as the dispatcher parsed it.
struct ReceivedMessage {
  MessageName name = MessageName::kNone;
  bool bHasHeader = false;
  // The 2004/08 RelatesTo, or when that is absent the 1.0 one.
  bool bHasRelatesTo = false;
  std::string strRelatesTo;
  bool bHasBody = false;                // the message's element parsed into its type
  std::vector<ProbeMatchText> matches;  // the two ProbeMatches messages
  // The three extension responses.
  bool bHasDeviceInfo = false;
  bool bHasSerialNo = false;
  std::string strDeviceSerialNo;
  bool bHasResult = false;
  int32_t dwResult = 0;
};

// Parses one datagram and names its message: the body's first element is
// compared with the fourteen names in order (or, when the runtime reports a
// SOAP action, that action with theirs) and parsed into its type. Returns
// gSOAP's SOAP_OK with `out.name` set, SOAP_NO_METHOD when the element is
// none of them, another gSOAP error when the datagram cannot be read.
int DispatchMessage(const char *data, size_t len, ReceivedMessage &out);

}  // namespace discovery
