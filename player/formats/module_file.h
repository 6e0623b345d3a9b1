// The player's door to local media files: recognises the container, fills
// the port's file record, reads one frame at a time in the direction the
// port asks for, seeks, reports play time and total time, and packs the
// frames of a TS recording.
#pragma once

#include <cstdio>

#include "player/base/jqp_public.h"
#include "player/base/player_types.h"
#include "player/base/module_file_types.h"
#include "player/formats/module_ts.h"

struct mp4_parser;

// The file record of one port; all zero while no file is open.
typedef struct {
    FILE *pFile;
    u64 ullStartTime;  // TS: first PCR base; ZQRD: its start time; else 0
    u32 ulDuration;    // whole seconds
    u16 usPcrPid;      // TS only
    u64 ullFileLen;    // TS and ZQRD
    i32 lFrameRate;
    mp4_parser *pstMp4Parser;
    void *pvAviReader;
    void *pvZqrdParser;
    u8 *pucFrameBuf;  // FILE_FRAME_BUF_SIZE bytes
    u32 ulTsCount;
    u8 *pucTsBuf;  // FILE_FRAME_BUF_SIZE bytes, TS only
    TS_DEMUX_S stTsDemux;
    u32 ulPrevKeyTs;    // written by the player
    float fFrameGapMs;  // key-frame interval in milliseconds
    u32 ulSmartCodec;   // written by the player
    u64 ullPartStart;
    u64 ullPartEnd;
    i64 tvPlayStartSec;  // written by the player
    i64 tvPlayStartFrac;
    u64 ullFirstPacketOffset;  // TS only
    // TS from other writers carries no end-of-frame marks: its frames are
    // gathered stream by stream and end at the stream's next PES start.
    u32 bTsUnmarked;
    u64 ullTsScanPos;  // where the search for the next frame start begins
    // Per stream kind: the packets before this offset have been delivered.
    u64 aullTsDone[TS_KIND_COUNT];
    // The AAC frames of the PES last read that are still to be handed out
    // one by one: offsets in the frame buffer and the next frame's time.
    u32 ulTsAdtsNext;
    u32 ulTsAdtsEnd;
    u64 ullTsAdtsTime;
} FILE_PARSER_S;

// Size of a folder path the stdio layer accepts (with its NUL).
constexpr u32 FILE_PATH_BUF_SIZE = 256;

u32 File_CreateFileParser(const char *pcPath, FILE_PARSER_S *pstFile);
void File_DestroyFileParser(FILE_PARSER_S *pstFile);
u32 File_ReadOneFrame(FILE_PARSER_S *pstFile, TQPLAYER_FRAME_S *pstFrame, u32 ulFrameCtrl);
u32 File_SetPlayTime(FILE_PARSER_S *pstFile, u32 ulSeconds, i32 lFrameRate);
u32 File_GetPlayTime(FILE_PARSER_S *pstFile, u32 *pulSeconds);
u32 File_GetFileTime(FILE_PARSER_S *pstFile, i32 *plSeconds);

// Inner steps, open for the tests.
u32 File_GetFileProperty(FILE_PARSER_S *pstFile);
u32 File_GetIFrameInterval(FILE_PARSER_S *pstFile);
u32 File_FrameCtrlToReadMode(u32 ulFrameCtrl);
u32 File_SeekByPcr(FILE_PARSER_S *pstFile, u64 ullTarget);

// TS recording. The recording allocates (zeroed) TS_GetMuxSize() bytes for
// one packetizer context.
u32 TS_GetMuxSize();
u32 File_CreatePacketDec(u32 ulKind, u32 ulVideoPayload, u32 ulAudioPayload, TS_MUX_S *pstMux);
// A recording's packer: its program declares the streams given, and no
// other (TQPLAYER_PAYLOAD_NONE for one the file does not hold), so that a
// reader finds no stream the file never carries.
u32 File_CreateRecordPacker(u32 ulVideoPayload, u32 ulAudioPayload, TS_MUX_S *pstMux);
u32 File_PacketData(TS_MUX_S *pstMux, TQPLAYER_FRAME_INFO_S *pstFrame, u32 ulRecode, u8 **ppucData,
                    u32 *pulLen);
