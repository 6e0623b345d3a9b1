// SEI side information of H.264 and H.265 access units: scramble key
// material, fisheye lens data, analysis overlays, multi-block layout, ucode
// state, voice location, position text, watermark and debug data. One record
// per port, written and read only by the thread that decodes the port.
#pragma once

#include "player/core/module_iva.h"
#include "player/base/player_types.h"

// Flags of the current frame; consumers clear the bit they handled.
enum : u32 {
    SEI_FLAG_UCODE = 0x1,
    SEI_FLAG_DEBUG = 0x2,
    SEI_FLAG_WATERMARK = 0x4,
    SEI_FLAG_FISHEYE = 0x8,
    SEI_FLAG_VOICE = 0x10,
    SEI_FLAG_IVA_RESULT = 0x20,
    SEI_FLAG_IVA_RULE = 0x40,
    SEI_FLAG_KEYM = 0x80,
    SEI_FLAG_RAND = 0x100,
    SEI_FLAG_FILE_KEYM = 0x200,
    SEI_FLAG_POSITION = 0x400,
    SEI_FLAG_BLOCK_GROUP = 0x800,
};

constexpr u32 SEI_KEYM_SIZE = 132;
constexpr u32 SEI_FILE_KEYM_SIZE = 64;
constexpr u32 SEI_MAX_BLOCKS = 4;

typedef struct tagSeiBlockS {
    u32 ulLength;
    u32 ulOffset;
    u16 usRow;
    u16 usColumn;
} tagSeiBlockS;

typedef struct tagSeiInfoS {
    u32 ulFlags;
    u8 *pucWorkBuf;
    i32 lWorkBufCap;
    i32 lUcodeLen;
    u8 ucUcodeState;
    u8 ucPrevUcodeState;
    i32 lDebugLen;
    u8 *pucDebugBuf;
    i32 lDebugCap;
    i32 lWatermarkLen;
    u8 aucWatermark[32];
    i32 lFisheyeLen;
    u16 usFishCenterX;
    u16 usFishCenterY;
    u32 ulFishRadius;
    i16 sVoiceLocation;
    i32 lIvaLen;
    tagIvaInfoS stIvaInfo;
    u32 ulRandValue;
    u8 aucKeyM[SEI_KEYM_SIZE];
    i32 lKeyMLen;
    u8 aucFileKeyM[SEI_FILE_KEYM_SIZE];
    i32 lFileKeyMLen;
    i32 lPosLen;
    u32 ulPosValue;
    i32 lPosTextLen;
    i32 lPosTextCap;
    u32 *pulPosText;
    i32 lBlockBodyLen;
    i32 lFrameLen;
    u32 ulBlockSeq;
    u32 ulBlockRows;
    u32 ulBlockColumns;
    u32 ulBlockCount;
    u32 ulBlockTabCap;
    u32 ulNextBlockIndex;
    tagSeiBlockS *pstBlockTab;
    u32 ulUnknownCount;
    u32 ulStripLen;
} tagSeiInfoS;

// Zeroes the record and gives its analysis lists their starting capacity.
void Sei_InitSeiInfo(tagSeiInfoS *pstInfo);
// Parses the SEI units of one Annex-B access unit (codec 3 H.264, 8 H.265).
u32 Sei_Parse(u32 ulPayload, const u8 *pucFrame, i32 lLen, tagSeiInfoS *pstInfo);
void Sei_FreeSeiInfo(tagSeiInfoS *pstInfo);

// Helpers shared with the tests.
// Size field of an SEI message: 0 with the size and the count of size bytes.
u32 Sei_MathSeiLen(const u8 *pucBuf, i32 lRemain, u32 *pulSize, u32 *pulSizeBytes);
// Bytes of SEI NAL units at the head of an H.264 access unit; 0 on success.
u32 Sei_MathSeiTotalLen(const u8 *pucFrame, i32 lLen, u32 *pulStripLen);
// Copies the body into the record's work buffer without emulation-prevention
// bytes; the result length goes to *plOutLen.
u32 Sei_RemoveEmulation(const u8 *pucBody, i32 lLen, tagSeiInfoS *pstInfo, i32 *plOutLen);
