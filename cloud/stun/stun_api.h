// The STUN client's exported functions: the phone's NAT kind and its public
// (mapped) address, in the classic dialect (RFC 3489, port 3478) and the
// private one (suffix V1, port 4000). Exported as C: the second device SDK
// calls them as well.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// NAT kinds a classification answers.
enum {
  StunTypeUnknown = 0,
  StunTypeFailure = 1,
  StunTypeOpen = 2,
  StunTypeBlocked = 3,
  StunTypeConeNat = 4,
  StunTypeRestrictedNat = 5,
  StunTypePortRestrictedNat = 6,
  StunTypeSymNat = 7,
  StunTypeSymFirewall = 8
};

// The NAT kind seen through the server named by `server` ("host[:port]");
// -1 when the text does not parse.
int Libcloud_StunGetNatType(const char *server);
int Libcloud_StunGetNatTypeV1(const char *server);

// The mapped address of a socket bound to localAddr:localPort (empty or
// NULL address: all interfaces; port 0: a random one), asked of `server`
// (serverPort 0: the port of the text or the dialect's default). 0 with
// the address as dotted text (16 bytes) and its port; -1 otherwise.
int Libcloud_StunGetMappedAddress(const char *localAddr, int localPort, const char *server,
                                  int serverPort, char *mappedAddr, int *mappedPort);
int Libcloud_StunGetMappedAddressV1(const char *localAddr, int localPort, const char *server,
                                    int serverPort, char *mappedAddr, int *mappedPort);

// Sends one mapped-address request on `sock`. 0, or -1 for a socket of -1
// or a server text that does not parse.
int Libcloud_StunSendRequest(int sock, const char *server);
int Libcloud_StunSendRequestV1(int sock, const char *server);

// 1 when the bytes decode as a message, with its MAPPED-ADDRESS as dotted
// text (16 bytes) and port ("0.0.0.0" and 0 when absent); 0 otherwise.
int Libcloud_StunParseMappedAddress(const char *buf, int len, char *mappedAddr, int *mappedPort);
int Libcloud_StunParseMappedAddressV1(const char *buf, int len, char *mappedAddr, int *mappedPort);

// A UDP socket bound to `port` on all interfaces, or -1.
int Libcloud_StunOpenPort(int port);

// Receives one datagram into buf (2048 bytes): its length, with the
// sender's dotted address (16 bytes) and port; -1 on failure.
int Libcloud_StunRecvMessage(int sock, char *buf, char *fromAddr, int *fromPort);

#ifdef __cplusplus
}
#endif
