// The VexTal player's decoder, SEI and parameter-set modules under their own
// names, served by the player's codec module, SEI parser and SPS reader.
#pragma once

#include "player/core/codec.h"
#include "player/core/module_sei.h"
#include "player/core/sps_reader.h"

namespace vextal_play {

inline u32 XXCODE_CreateCode(u32 ulMode, u32 ulType, void *pExParm, tagCodecS *pstCodec) {
  return CODE_CreateCode(ulMode, ulType, pExParm, pstCodec);
}
inline u32 XXCODE_Decoder(tagCodecS *pstCodec, tagCodecInputS *pstIn, tagDecodedFrameS *pstOut) {
  return CODE_Decoder(pstCodec, pstIn, 0, pstOut, 0);
}
inline u32 XXCODE_Encoder(tagCodecS *pstCodec, tagDecodedFrameS *pstIn) {
  return CODE_Encoder(pstCodec, pstIn, nullptr);
}
inline void XXCODE_FreeCode(tagCodecS *pstCodec) { CODE_FreeCode(pstCodec); }
inline u32 XXSei_Parse(u32 ulType, const u8 *pucFrame, i32 lLen, tagSeiInfoS *pstSei) {
  return Sei_Parse(ulType, pucFrame, lLen, pstSei);
}
// Picture size of an H.265 frame from its parameter sets; 0 when found.
inline u32 XXH265_ReadSize(const u8 *pucFrame, u32 ulLen, tagH265SpsInfoS *pstInfo) {
  return DSP_H265_PreParse(pucFrame, ulLen, pstInfo);
}

}  // namespace vextal_play
