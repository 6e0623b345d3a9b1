// The VexTal player's RTP module: its depacketiser calls, served by the
// player's own depacketiser under the older device SDK's profile.
#pragma once

#include "player/base/player_types.h"
#include "player/core/module_rtp.h"

// One entry of a port's session payload table; the clock-rate word doubles
// as the entry's valid flag (0: unused).
typedef PLAYER_PAYLOAD_ENTRY_S XXRTP_PAYLOAD_S;
// A port's audio parameters: object type, sampling-frequency index, channel
// configuration (ADTS meanings).
typedef TQPLAYER_AUDIO_INFO_S XXRTP_AUDIO_INFO_S;
typedef RTP_STREAM_INFO_S RTPStreamInfo;
typedef RTP_PACKET_INFO_S RTPPacketInfo;

// Zeroes a stream record and points it at its frame buffer under the older
// profile.
void XXRTP_InitStream(RTPStreamInfo *pstStream, u8 *pucFrameBuf, u32 ulFrameBufSize);

u32 XXRTP_ParsePacket(const u8 *pucData, u32 ulLen, const XXRTP_PAYLOAD_S *pstTable,
                      XXRTP_AUDIO_INFO_S *pstAudioInfo, RTPStreamInfo *pstVideo,
                      RTPStreamInfo *pstAudio);
// 0 and the stream type when the table names the payload type, else 1.
u32 XXRTP_LookupPayloadType(u8 ucPayloadType, const XXRTP_PAYLOAD_S *pstTable, u32 *pulType);
// 0 and the stream type from the fixed map, or 524.
u32 XXRTP_PayloadToStreamType(u8 ucPayloadType, u32 *pulType);
u32 XXRTP_ParseHeader(const u8 *pucData, u32 ulLen, RTPPacketInfo *pstInfo,
                      RTPStreamInfo *pstStream);
u32 XXRTP_SpellFrameH264(const u8 *pucData, u32 ulLen, RTPPacketInfo *pstInfo,
                         RTPStreamInfo *pstStream);
u32 XXRTP_SpellFrameH265(const u8 *pucData, u32 ulLen, RTPPacketInfo *pstInfo,
                         RTPStreamInfo *pstStream);
u32 XXRTP_SpellFrameJPEG(const u8 *pucData, u32 ulLen, RTPPacketInfo *pstInfo,
                         RTPStreamInfo *pstStream);
u32 XXRTP_SpellFrameNotH264(const u8 *pucData, u32 ulLen, RTPPacketInfo *pstInfo,
                            RTPStreamInfo *pstStream);
// 0 when the frame (stream type 3 or 8) holds a key unit, else 1.
u32 XXRTP_FindKeyNal(u32 ulStreamType, const u8 *pucFrame, u32 ulLen);
