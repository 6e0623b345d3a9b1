// Network input of a port: opening a network stream, the receive thread
// (UDP datagrams or RTSP-style interleaved TCP), the stream parser that turns
// packets into frames, and the reception statistics.
#pragma once

#include "player/core/module_net.h"
#include "player/core/player_manager.h"
#include "player/base/player_types.h"

// Kinds of the last packet parsed.
enum : u32 {
    PLAYER_PARSE_NONE = 0,
    PLAYER_PARSE_TS = 1,
    PLAYER_PARSE_RTP = 2,
    PLAYER_PARSE_FLV = 4,
};

constexpr u32 PLAYER_TCP_RECV_BUF_SIZE = 20480;
constexpr u32 PLAYER_UDP_RECV_BUF_SIZE = 10240;
constexpr u32 PLAYER_INTERLEAVE_MAX = 10240;

// Opens the port on a network stream. For UDP the remote address and port
// are those the server's SETUP reply gave: media from anyone else are dropped.
u32 Player_OpenNetStream(u32 ulPort, const char *pcLocalIP, u16 usLocalPort, const char *pcRemoteIP,
                         u16 usRemotePort, u32 ulTransProtl);
// Once the server has named its sender ports (one per track), a UDP stream
// takes datagrams only from those; an empty list returns to the remote port
// given at open. The port must be open on a UDP network stream.
u32 Player_SetNetStreamSourcePorts(u32 ulPort, const u16 *pusPorts, u32 ulNum);
void *__NetRecvThreadEntry(void *pvPort);
// 0 when pcRecvDataAddr holds exactly one interleaved frame of a media
// channel at its start; 529 when it must be called again.
u32 Player_RecvPacketEx(const NET_SOCK_INFO_S *pstSock, tagPlayerPortS *pstPort);
// 0 when stCurFrame holds a frame; 526 more packets needed; 524 unknown data.
u32 Player_ParseStream(const u8 *pucData, u32 ulLen, tagPlayerPortS *pstPort);

void NET_CountBitRate(u32 ulBytes, PLAYER_STAT_S *pstStat);
void NET_CountPacket(PLAYER_STAT_S *pstStat);
void NET_CountLostPacket(PLAYER_STAT_S *pstStat);
