// RTP depacketiser: turns RTP packets of H.264, H.265, JPEG, audio and data
// payloads into whole frames assembled in the port's frame buffers, plus the
// small packer used by the talk channel and two stream helpers (frame-end
// test for the packet queue, parameter-set finder for recordings).
#pragma once

#include <cstddef>

#include "player/base/player_types.h"

// What one packet's header says; filled anew for every packet.
typedef struct {
    u16 usSeqNum;
    u8 ucMarker;
    u8 ucPayloadType;
    u32 ulPayloadKind;
    u32 ulTimeStamp;
    u8 ucPackMode;  // 0 one unit, 24 STAP-A, 28 FU-A, 48 H.265 AP, 49 H.265 FU
    u8 ucNalType;
    u8 ucFuStart;
    u8 ucFuEnd;
    u8 ucNalHeader;
    // Offsets are full-width so that long headers (many CSRCs, long
    // extensions) are measured, not wrapped.
    size_t ucPayloadOffset;
    size_t ucESOffset;
    u32 ulJpegFragOffset;
    u32 ulJpegType;
    u32 ulJpegQ;
    u16 usJpegWidth;
    u16 usJpegHeight;
    u16 usJpegDri;
    u32 ulJpegQTableLen;
    u16 usH265NalHeader;
    u8 aucAudioInfo[3];
    // AAC whose payload is LATM: 1 its StreamMuxConfig in the SDP
    // (RTP_CODEC_AAC_LATM), 2 in band (RTP_CODEC_AAC_LATM_INBAND).
    u8 bLatm;
    u8 ucSentMarker;  // an audio packet's own marker bit (its frame's is taken as set)
    // L16 (RTP_CODEC_L16_*): its channels and its payload map's clock rate.
    u8 ucL16Channels;
    u32 ulL16Rate;
} RTP_PACKET_INFO_S;

// The payload map's code of AAC carried as LATM (MP4A-LATM without the
// StreamMuxConfig in band): its frames are AAC (CODEC_AAC) once unpacked.
constexpr u32 RTP_CODEC_AAC_LATM = 12;
// AAC as LATM whose StreamMuxConfig comes in band (MP4A-LATM, cpresent=1):
// its frames are AAC as well, with the settings of the config last sent.
constexpr u32 RTP_CODEC_AAC_LATM_INBAND = 15;
// The payload map's codes of L16 (big-endian 16-bit PCM at the entry's clock
// rate) of one and of two channels: its frames are PCM (CODEC_PCM), each
// opened by an RTP_L16_HEADER_LEN-byte header ("L16", the channels, the
// rate as 32 bits big-endian) before its samples in host order.
constexpr u32 RTP_CODEC_L16_MONO = 13;
constexpr u32 RTP_CODEC_L16_STEREO = 14;
constexpr u32 RTP_L16_HEADER_LEN = 8;

// Private record carried by codec-6 packets.
typedef struct {
    u16 ausValue[4];
    u8 aucData[396];
} RTP_PRIV_INFO_S;

// Largest packet an RTP stream delivers: one UDP datagram or one
// interleaved frame, both with 16-bit lengths.
constexpr u32 RTP_HELD_PACKET_MAX = 0xFFFF;
// Largest LATM audio mux element gathered across packets.
constexpr u32 RTP_LATM_ELEMENT_MAX = 0x2000;

// How a depacketiser behaves where the two players built on it differ. A
// profile travels with each stream record, so ports of both kinds can run
// side by side; a record without one follows RTP_PLAYER_PROFILE.
typedef struct {
    u32 ulVideoFrameMax;    // largest video frame; 0 = the installed limits
    u32 ulH264ScanKeyMask;  // bit t: an H.264 unit of type t found by the scan marks a key frame
    u64 ullH265KeyMask;     // bit t: an H.265 unit of type t marks a key frame
    u64 ullH265NotKeyMask;  // bit t: an H.265 unit of type t found by the scan marks another frame
    u32 bAnyExtensionProfile;  // play time is the first word of any header extension, not only
                               // 0xABAC's
    u32 bAudioGapIsLoss;       // an audio sequence gap drops the packet (525) instead of passing
    u32 bNewStampDropsFrame;   // a new timestamp drops an unfinished video frame instead of ending
                               // it
    u32 ulOtherFrameKind;      // frame kind given to audio and data frames
} RTP_PROFILE_S;

constexpr u64 RtpTypeBit(u32 ulType) { return static_cast<u64>(1) << ulType; }

// The player's own behaviour. Every H.265 random-access picture (BLA, IDR,
// CRA) starts a decodable stream, not only the IDR kind.
constexpr RTP_PROFILE_S RTP_PLAYER_PROFILE = {0,
                                              static_cast<u32>(RtpTypeBit(5) | RtpTypeBit(7)),
                                              RtpTypeBit(16) | RtpTypeBit(17) | RtpTypeBit(18) |
                                                  RtpTypeBit(19) | RtpTypeBit(20) | RtpTypeBit(21),
                                              RtpTypeBit(10) - 1,  // slice types 0 to 9
                                              0,
                                              0,
                                              0,
                                              5};

// The older device SDK's player: a fixed frame cap, parameter sets of either
// kind mark key frames, only IDR pictures (19, 20) and type 38 count for
// H.265 (an IDR without leading pictures starts a stream as well), any header
// extension carries the play time, audio gaps are losses, and a frame left
// unfinished by a new timestamp is dropped.
constexpr RTP_PROFILE_S RTP_VEXTAL_PROFILE = {
    0x1FFFFF,
    static_cast<u32>(RtpTypeBit(5) | RtpTypeBit(7) | RtpTypeBit(8)),
    RtpTypeBit(19) | RtpTypeBit(20) | RtpTypeBit(38),
    RtpTypeBit(1),
    1,
    1,
    1,
    0};

// Frame assembly state of one RTP stream (video, or everything else).
typedef struct {
    const RTP_PROFILE_S *pstProfile;  // none: RTP_PLAYER_PROFILE
    u16 ausLastSeq[10];
    u32 ulTimeStamp;
    u32 ulPayloadKind;
    u32 ulFrameType;
    u8 *pcFrameBuf;
    u32 ulFrameBufSize;  // capacity of pcFrameBuf; frames never grow past it
    u32 ulFrameLen;
    u32 ulPlayTime;
    u32 bPlayEnd;
    u32 ulLoseCount;
    u32 ulLastKind;
    u16 usLastSeqNum;
    RTP_PRIV_INFO_S stPrivInfo;
    // Quantization tables last sent in band (RTP/JPEG Q 128..255), kept for
    // frames that refer to them without repeating them.
    u8 aucJpegQTables[128];
    u32 bJpegQTablesValid;
    // Where the fragmented unit still open begins, so that a picture ended
    // before the unit's last fragment hands on its whole units only.
    u32 bUnitOpen;
    u32 ulUnitStart;
    // The packet that opened the next picture when a new timestamp ended the
    // one in the buffer; it is assembled at the next call, once the ended
    // picture has been taken.
    u32 ulHeldLen;
    RTP_PACKET_INFO_S stHeldInfo;
    u8 aucHeldPacket[RTP_HELD_PACKET_MAX];
    // Set by RTP_StartAfresh, cleared by the stream's next whole key frame
    // (video) or frame (the others).
    u32 bStartAfresh;
    // LATM: the payloads gathered of elements cut across packets, and the
    // StreamMuxConfig last sent in band (its object type, rate index and
    // channels, numSubFrames, the other data's bits).
    u32 ulLatmLen;
    u32 ulLatmTimeStamp;
    u16 usLatmLastSeq;
    u8 bLatmConfig;
    u8 ucLatmSubFrames;
    u8 aucLatmAudio[3];
    u32 ulLatmOtherBits;
    u8 aucLatm[RTP_LATM_ELEMENT_MAX];
} RTP_STREAM_INFO_S;

// Send packer of the talk channel.
typedef struct {
    const u8 *pcData;
    u32 ulDataLen;
    u32 ulOffset;
    u32 ulPayloadKind;
    u16 usSeqNum;
    u32 ulTimeStamp;
    u32 ulSsrc;
} RTP_PACK_INFO_S;

// What bounds the depacketiser and the talk packer. A client that feeds the
// player installs its own before its sessions start (the RTSP client does so
// from its profile); they are not changed while packets flow.
typedef struct {
    u32 ulVideoFrameMax;   // largest video frame assembled
    u32 ulOtherFrameMax;   // largest audio or data frame assembled
    u32 ulSendPayloadMax;  // payload bytes in one packet of the talk packer
} RTP_LIMITS_S;

// The player's own limits, in force until others are installed.
constexpr RTP_LIMITS_S RTP_DEFAULT_LIMITS = {0x1FFFFF, 0x200000, 1400};

const RTP_LIMITS_S &RTP_GetLimits();
void RTP_SetLimits(const RTP_LIMITS_S &stLimits);

// The frames of the stream were thrown away on purpose (the queue they went
// to was emptied for a pause, a jump or a speed change), and its source
// drops what is still on its way: up to the stream's next key frame, which
// the decoder waits for anyway, a jump in the sequence numbers is where the
// packets begin anew (the frame under assembly is forgotten), not a loss.
void RTP_StartAfresh(RTP_STREAM_INFO_S *pstStream);
u32 RTP_ProcessPacket(const u8 *pucData, u32 ulLen, const PLAYER_PAYLOAD_ENTRY_S *pstPayloadMap,
                      TQPLAYER_AUDIO_INFO_S *pstAudioInfo, RTP_STREAM_INFO_S *pstVideoRtp,
                      RTP_STREAM_INFO_S *pstAudioRtp);
u32 RTP_ParseHeader(const u8 *pucData, u32 ulLen, RTP_PACKET_INFO_S *pstInfo,
                    RTP_STREAM_INFO_S *pstStream);
// Codec code from the two-entry payload map; false when it has none for the type.
bool RTP_LookupPayloadMap(u8 ucPayloadType, const PLAYER_PAYLOAD_ENTRY_S *pstMap, u32 *pulCodec);
// Codec code from the default table, or 524.
u32 RTP_PayloadToType(u8 ucPayloadType);
u32 RTP_SpellFrameH264(const u8 *pucData, u32 ulLen, RTP_PACKET_INFO_S *pstInfo,
                       RTP_STREAM_INFO_S *pstStream);
u32 RTP_SpellFrameH265(const u8 *pucData, u32 ulLen, RTP_PACKET_INFO_S *pstInfo,
                       RTP_STREAM_INFO_S *pstStream);
u32 RTP_SpellFrameJPEG(const u8 *pucData, u32 ulLen, RTP_PACKET_INFO_S *pstInfo,
                       RTP_STREAM_INFO_S *pstStream);
u32 RTP_SpellFrameNotH264(const u8 *pucData, u32 ulLen, RTP_PACKET_INFO_S *pstInfo,
                          RTP_STREAM_INFO_S *pstStream);
u32 RTP_ParsePrivateInfo(const u8 *pucValue, u32 ulLen, RTP_PRIV_INFO_S *pstPriv);
// 0 when the Annex-B frame holds a key picture, else 1.
u32 RTP_CheckKeyFrame(u32 ulCodec, const u8 *pucFrame, u32 ulLen);
// The same scan with the key and non-key unit sets of a profile.
u32 RTP_CheckKeyFrameAs(const RTP_PROFILE_S &stProfile, u32 ulCodec, const u8 *pucFrame, u32 ulLen);
u32 RTP_IsFrameEndPacket(const u8 *pucData, u32 ulLen, const PLAYER_PAYLOAD_ENTRY_S *pstMap);

u32 RTP_MakeRtpData(RTP_PACK_INFO_S *pstPack, u8 *pucOut, u32 *pulLen);
u32 RTP_TypeToRtpPayload(u32 ulCodec, u8 *pucPayloadType);
u32 RTP_IsVideoPayload(u8 ucPayloadType);
void RTP_InitPackInfo(RTP_PACK_INFO_S *pstPack);
void RTP_ResetPackInfo(RTP_PACK_INFO_S *pstPack);

u32 RTP_FindDataByNAL(u32 ulCodec, u32 ulNalType, const u8 *pucData, u32 ulLen, const u8 **ppucUnit,
                      u32 *pulUnitLen);

// The SSRCs of an RTP session's tracks (in SETUP order, at most two),
// which tell the tracks apart where one port or one interleaved channel
// carries both under one payload number: named by the SETUP replies, or
// taken from the first packet a track is known by its port, channel or
// payload number to have sent.
constexpr u32 RTP_TRACK_MAX = 2;
typedef struct {
    u32 aulSsrc[RTP_TRACK_MAX];
    u8 abKnown[RTP_TRACK_MAX];
    u8 abNamed[RTP_TRACK_MAX];  // from SETUP: kept until it has been seen
    u64 aullSeenMs[RTP_TRACK_MAX];
} RTP_TRACK_SSRC_S;

// What RTP_TrackOfSsrc answers besides a track.
constexpr u32 RTP_TRACK_UNTOLD = 0xFF;   // nothing tells the track
constexpr u32 RTP_TRACK_FOREIGN = 0xFE;  // another sender's: not taken

// A track's SSRC that has sent nothing for this long (a named one once it
// has been seen) gives way to the one that now comes in its place (a
// sender that started its stream again).
constexpr u64 RTP_SSRC_GIVE_WAY_MS = 3000;

// Names track ulTrack's SSRC (a SETUP reply's ssrc=).
void RTP_NameTrackSsrc(RTP_TRACK_SSRC_S *pstTracks, u32 ulTrack, u32 ulSsrc);
// The track of a packet of SSRC ulSsrc among ulTracks tracks, or
// RTP_TRACK_FOREIGN (not taken) or RTP_TRACK_UNTOLD. ulWhere is the track
// the packet's port or interleaved channel tells, when they tell one: a
// packet of another SSRC than that track's is foreign, and a track without
// an SSRC yet takes the packet's. Otherwise a known SSRC tells its track;
// ulByPayload is the track the payload number points to, if any, which an
// unknown SSRC takes when it has none yet (else the other track without
// one, as two tracks may share the number). Once every track has an SSRC,
// an unknown one is foreign.
u32 RTP_TrackOfSsrc(RTP_TRACK_SSRC_S *pstTracks, u32 ulSsrc, u32 ulWhere, u32 ulByPayload,
                    u32 ulTracks, u64 ullNowMs);

// JPEG header rebuilding for RTP/JPEG frames.
void MakeTables(i32 lQ, u8 *pucLumaQ, u8 *pucChromaQ);
i32 MakeHeaders(u8 *pucOut, u32 ulType, u32 ulWidth, u32 ulHeight, const u8 *pucLumaQ,
                const u8 *pucChromaQ, u32 ulDri);
