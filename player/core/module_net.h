// The player's socket layer: address-text tests, the one socket a port
// receives on (UDP bound to a local port, or TCP connected to a peer),
// short-wait receives and whole-buffer TCP sends.
#pragma once

#include "player/base/player_types.h"

// Transport codes.
enum : u32 {
    NET_TRANS_UDP = 0,
    NET_TRANS_TCP = 1,
    NET_TRANS_TCP_EX = 4,
};

typedef struct {
    char szLocalIP[64];
    char szRemoteIP[64];
    u16 usLocalPort;
    u16 usRemotePort;
    u32 ulTransProtl;
    i32 lSocket;  // -1 after a failed creation, 0 when none was made
    // Sender ports a UDP stream is taken from once the server has named
    // them (one per track, perhaps their RTCP too). Read by the receive
    // thread while the owner may set them: touched only through
    // NET_SetSourcePorts and the receive path, ports first, count last.
    u16 ausSourcePorts[4];
    u32 ulSourcePortNum;
} NET_SOCK_INFO_S;

constexpr u32 NET_SOURCE_PORT_MAX = 4;

constexpr u32 NET_UDP_RECV_MAX = 10240;
constexpr u32 NET_TCP_RECV_MAX = 10240;

u32 NET_IsIPV4(const char *pcAddr);
u32 NET_IsIPV6(const char *pcAddr);
u32 NET_CreateRecvSocket(const char *pcLocalIP, u16 usLocalPort, const char *pcRemoteIP,
                         u16 usRemotePort, u32 ulTransProtl, NET_SOCK_INFO_S *pstSock);
void NET_DestroyRecvSocket(NET_SOCK_INFO_S *pstSock);
// Narrows a UDP record to datagrams whose sender port is one of the list (up
// to NET_SOURCE_PORT_MAX non-zero ports); an empty list goes back to the
// record's single remote port. Safe while the record is being received on.
u32 NET_SetSourcePorts(NET_SOCK_INFO_S *pstSock, const u16 *pusPorts, u32 ulNum);
// UDP records: one datagram from the record's peer into the buffer (at least
// NET_UDP_RECV_MAX bytes), and the port it came from when pusFromPort is
// given; other transports read nothing and return 0.
u32 NET_RecvPacket(const NET_SOCK_INFO_S *pstSock, u8 *pucBuf, u32 *pulLen,
                   u16 *pusFromPort = nullptr);
// Waits up to 500 ms; a datagram from anyone but the peer (address
// "0.0.0.0"/"::" and port 0 stand for any; a non-empty source port list
// replaces the single port) and an empty datagram are passed over with
// length 0.
u32 NET_UdpRecvMsg(i32 lSocket, u8 *pucBuf, u32 *pulLen, const NET_SOCK_INFO_S *pstPeer,
                   u16 *pusFromPort = nullptr);
u32 NET_TcpRecvMsg(i32 lSocket, u8 *pucBuf, u32 ulRoom, u32 *pulLen);
// Writes the whole buffer (0) or fails with 11; sends on one socket are
// serialised.
u32 NET_TcpSendMsg(i32 lSocket, const u8 *pucData, u32 ulLen);
