/*
 * Puts the player's depacketiser behind this module's calls and makes it work under
 * RTP_VEXTAL_PROFILE. The profile travels in the stream record, so the calls that take a record
 * set it again before handing the record on. The payload-type lookups need no record and only turn
 * the engine's results into 0 or an error.
 */
#include "vextal/play/xxrtp.h"

#include <cstring>

namespace {

// Null is accepted because a caller may have no record for one of the streams.
void UseOlderProfile(RTPStreamInfo *pstStream) {
  if (pstStream != nullptr) {
    pstStream->pstProfile = &RTP_VEXTAL_PROFILE;
  }
}

}  // namespace

// Clearing comes first, since it would also wipe the buffer and profile pointers. The record only
// borrows the frame buffer, which must outlive its use.
void XXRTP_InitStream(RTPStreamInfo *pstStream, u8 *pucFrameBuf, u32 ulFrameBufSize) {
  std::memset(pstStream, 0, sizeof(*pstStream));
  pstStream->pcFrameBuf = pucFrameBuf;
  pstStream->ulFrameBufSize = ulFrameBufSize;
  pstStream->pstProfile = &RTP_VEXTAL_PROFILE;
}

u32 XXRTP_ParsePacket(const u8 *pucData, u32 ulLen, const XXRTP_PAYLOAD_S *pstTable,
                      XXRTP_AUDIO_INFO_S *pstAudioInfo, RTPStreamInfo *pstVideo,
                      RTPStreamInfo *pstAudio) {
  // Both records are set before the packet is parsed, because its payload type is not known here
  // to be video or audio.
  UseOlderProfile(pstVideo);
  UseOlderProfile(pstAudio);
  return RTP_ProcessPacket(pucData, ulLen, pstTable, pstAudioInfo, pstVideo, pstAudio);
}

u32 XXRTP_LookupPayloadType(u8 ucPayloadType, const XXRTP_PAYLOAD_S *pstTable, u32 *pulType) {
  u32 ulType = 0;
  // Here a null output counts as a failed lookup, and on failure the caller's value stays as it
  // was.
  if (pulType == nullptr || !RTP_LookupPayloadMap(ucPayloadType, pstTable, &ulType)) {
    return 1;
  }
  *pulType = ulType;
  return 0;
}

u32 XXRTP_PayloadToStreamType(u8 ucPayloadType, u32 *pulType) {
  const u32 ulType = RTP_PayloadToType(ucPayloadType);
  if (ulType == PLAYER_ERR_UNKNOWN_STREAM) {
    return ulType;
  }
  // Unlike the table lookup, a null output is allowed, for callers that only ask whether the type
  // is known.
  if (pulType != nullptr) {
    *pulType = ulType;
  }
  return 0;
}

u32 XXRTP_ParseHeader(const u8 *pucData, u32 ulLen, RTPPacketInfo *pstInfo,
                      RTPStreamInfo *pstStream) {
  UseOlderProfile(pstStream);
  return RTP_ParseHeader(pucData, ulLen, pstInfo, pstStream);
}

u32 XXRTP_SpellFrameH264(const u8 *pucData, u32 ulLen, RTPPacketInfo *pstInfo,
                         RTPStreamInfo *pstStream) {
  UseOlderProfile(pstStream);
  return RTP_SpellFrameH264(pucData, ulLen, pstInfo, pstStream);
}

u32 XXRTP_SpellFrameH265(const u8 *pucData, u32 ulLen, RTPPacketInfo *pstInfo,
                         RTPStreamInfo *pstStream) {
  UseOlderProfile(pstStream);
  return RTP_SpellFrameH265(pucData, ulLen, pstInfo, pstStream);
}

u32 XXRTP_SpellFrameJPEG(const u8 *pucData, u32 ulLen, RTPPacketInfo *pstInfo,
                         RTPStreamInfo *pstStream) {
  UseOlderProfile(pstStream);
  return RTP_SpellFrameJPEG(pucData, ulLen, pstInfo, pstStream);
}

u32 XXRTP_SpellFrameNotH264(const u8 *pucData, u32 ulLen, RTPPacketInfo *pstInfo,
                            RTPStreamInfo *pstStream) {
  UseOlderProfile(pstStream);
  return RTP_SpellFrameNotH264(pucData, ulLen, pstInfo, pstStream);
}

// There is no stream record to carry the profile, so it is passed as an argument.
u32 XXRTP_FindKeyNal(u32 ulStreamType, const u8 *pucFrame, u32 ulLen) {
  return RTP_CheckKeyFrameAs(RTP_VEXTAL_PROFILE, ulStreamType, pucFrame, ulLen);
}
