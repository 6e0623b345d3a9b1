// Network input of a port: opening a network stream, the receive thread
// (UDP datagrams or RTSP-style interleaved TCP), the stream parser that turns
// packets into whole frames before the packet queue, and the reception
// statistics.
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
// The SSRC each track's SETUP reply named (in SETUP order; 0 where one
// named none): a UDP stream then tells tracks that share a port and a
// payload number apart, and takes nothing of other SSRCs. Without them each
// track keeps the first SSRC it is seen to send.
u32 Player_SetNetStreamTrackSsrcs(u32 ulPort, const u32 *pulSsrcs, u32 ulNum);
// pfnNotice(ullCookie) is called for every RTP packet the port's own socket
// takes (on its receive thread), from now until the stream closes or null
// is set: the stream's silence clock.
u32 Player_SetNetStreamMediaNotice(u32 ulPort, void (*pfnNotice)(u64), u64 ullCookie);
void *__NetRecvThreadEntry(void *pvPort);
// 0 when pcRecvDataAddr holds exactly one interleaved frame of a media
// channel at its start; 529 when it must be called again.
u32 Player_RecvPacketEx(const NET_SOCK_INFO_S *pstSock, tagPlayerPortS *pstPort);
// The stream parser of the receiving stage (RTP, FLV and TS depacketising,
// the private header, JPEG pictures, Annex-B units): 0 when recv.stFrame
// holds a frame; 526 more packets needed; 524 unknown data.
u32 Player_ParseStream(const u8 *pucData, u32 ulLen, tagPlayerPortS *pstPort);
// The receiving stage's hand-over of one received packet: counts it, parses
// it, and queues the whole frame it completes, if any, in the port's packet
// queue for the decode thread, retrying a while on a full queue (when the
// port waits on full queues) as long as pfnKeepTrying says so. PLAYER_OK when
// the packet was taken (a frame queued or none completed), else the queue's
// answer. The end of a playback the packets announce goes into the queue
// with the next frame, or alone when the packet completes none. One caller at
// a time per port.
u32 Player_QueueReceivedPacket(tagPlayerPortS *pstPort, const u8 *pucData, u32 ulLen,
                               bool (*pfnKeepTrying)(const tagPlayerPortS *));
// Tells the caller's run-message callback that the playback ended at
// ulPlayTime (sent by the stage that takes the frames).
void Player_ReportPlayEnd(const tagPlayerPortS *pstPort, u32 ulPlayTime);
// The queue record of a parsed frame (counted and lost flags clear).
void Player_FrameInfoOf(const PLAYER_CUR_FRAME_S &stFrame, QUEUE_FRAME_INFO_S *pstInfo);
// Makes a frame taken from a queue the port's current frame (stCurFrame),
// with the frame rate its headers gave put into the statistics.
void Player_UseFrame(tagPlayerPortS *pstPort, const QUEUE_FRAME_INFO_S &stInfo, const u8 *pucData,
                     u32 ulLen);

void NET_CountBitRate(u32 ulBytes, PLAYER_STAT_S *pstStat);
void NET_CountPacket(PLAYER_STAT_S *pstStat);
void NET_CountLostPacket(PLAYER_STAT_S *pstStat);
