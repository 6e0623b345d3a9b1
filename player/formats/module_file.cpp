// Local media files behind one record per port: container recognition,
// properties, frame reading in the port's direction, seeking, play time, and
// the TS packing of recordings. The TS paths (PCR search, bisection seek,
// frame gathering) live here over the packet functions of module_ts; TS
// from other writers, without our end-of-frame marks, is gathered stream by
// stream up to each stream's next PES start.
#include "player/formats/module_file.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>

#include "player/base/player_os.h"
#include "player/formats/module_avi.h"
#include "player/formats/module_zqrd.h"
#include "player/formats/mp4_parse.h"

namespace {

constexpr u64 kPcrMask = (1ULL << 33) - 1;  // PCR bases wrap at 2^33

// PCR difference across a possible wrap of the 33-bit counter.
u64 PcrDiff(u64 ullLater, u64 ullEarlier) { return (ullLater - ullEarlier) & kPcrMask; }

// Each pointer is cleared once its object is gone, so a second call releases nothing twice. That
// matters because a failed File_CreateFileParser has already been through here when the caller
// goes on to File_DestroyFileParser.
void ReleaseAll(FILE_PARSER_S *pstFile) {
    MP4_DestroyMp4Parser(pstFile->pstMp4Parser);
    pstFile->pstMp4Parser = nullptr;
    std::free(pstFile->pucFrameBuf);
    pstFile->pucFrameBuf = nullptr;
    std::free(pstFile->pucTsBuf);
    pstFile->pucTsBuf = nullptr;
    if (pstFile->pFile != nullptr) {
        std::fclose(pstFile->pFile);
        pstFile->pFile = nullptr;
    }
    if (pstFile->pvAviReader != nullptr) {
        AVI_FileClose(nullptr, pstFile->pvAviReader);
        pstFile->pvAviReader = nullptr;
    }
    if (pstFile->pvZqrdParser != nullptr) {
        ZQRD_DestroyZqrdParser(static_cast<ZQRD_PARSER_S *>(pstFile->pvZqrdParser));
        pstFile->pvZqrdParser = nullptr;
    }
}

// One container reader as the front end asks it: probe the open file, then
// create its parser. The table order is the order of asking.
struct FileReaderEntry {
    const char *pcName;
    // Returns 1 to claim the file. Any other value passes it on to the next entry.
    u32 (*pfnProbe)(FILE_PARSER_S *pstFile);
    // Returns PLAYER_OK with the parser stored in the record. After a failure the caller releases
    // whatever has been set up so far.
    u32 (*pfnCreate)(const char *pcPath, FILE_PARSER_S *pstFile);
};

u32 Mp4Probe(FILE_PARSER_S *pstFile) { return MP4_ProbeFile(pstFile->pFile) == 1 ? 1 : 0; }

// The MP4 parser works on the file already open in the record, so the path is not needed.
u32 Mp4Create(const char *, FILE_PARSER_S *pstFile) {
    pstFile->pstMp4Parser = MP4_CreateMp4Parser(pstFile->pFile, 0);
    if (pstFile->pstMp4Parser == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "File_CreateFileParser Failed, MP4_CreateMp4Parser Failed.");
        return FILE_ERR_PARAM;
    }
    return PLAYER_OK;
}

u32 ZqrdProbe(FILE_PARSER_S *pstFile) {
    const u32 ulRet = ZQRD_ProbeFile(pstFile->pFile) == 1 ? 1 : 0;
    // The probes share one open file, so the position goes back to the start for whichever probe
    // or parser comes next.
    std::fseek(pstFile->pFile, 0, SEEK_SET);
    return ulRet;
}

u32 ZqrdCreate(const char *pcPath, FILE_PARSER_S *pstFile) {
    // ullPartStart is read here but not set while opening, so the caller must have put it in the
    // record beforehand.
    pstFile->pvZqrdParser = ZQRD_CreateZqrdParser(pcPath, pstFile->ullPartStart);
    if (pstFile->pvZqrdParser == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "File_CreateFileParser Failed, ZQRD_CreateZqrdParser Failed.");
        return FILE_ERR_PARAM;
    }
    return PLAYER_OK;
}

ZQRD_PARSER_S *Zqrd(const FILE_PARSER_S *pstFile) {
    return static_cast<ZQRD_PARSER_S *>(pstFile->pvZqrdParser);
}

// Asked before TS: the TS probe is loose, and AVI recordings must never be
// read as TS.
u32 AviProbe(FILE_PARSER_S *pstFile) { return AVI_CheckHeader(pstFile->pFile); }

u32 AviCreate(const char *pcPath, FILE_PARSER_S *pstFile) {
    // Opens the file a second time by its path. The record's own pFile stays open beside it,
    // because the entry points below refuse a record without one.
    pstFile->pvAviReader = AVI_CreateAviParser(pcPath);
    if (pstFile->pvAviReader == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "File_CreateFileParser Failed, AVI_CreateAviParser Failed.");
        return FILE_ERR_PARAM;
    }
    return PLAYER_OK;
}

u32 TsProbe(FILE_PARSER_S *pstFile) {
    // The probe also stores where the first packet begins. Later scans start at that offset rather
    // than at 0, so bytes in front of the first packet do no harm.
    const u32 ulRet = TS_ProbeFile(pstFile->pFile, &pstFile->ullFirstPacketOffset);
    std::fseek(pstFile->pFile, 0, SEEK_SET);
    return ulRet;
}

u32 TsCreate(const char *, FILE_PARSER_S *pstFile) {
    // Besides holding gathered packets, this buffer is the mark of a TS file: IsTs tests nothing
    // else. It must therefore stay null for the other containers.
    pstFile->pucTsBuf = static_cast<u8 *>(std::malloc(FILE_FRAME_BUF_SIZE));
    if (pstFile->pucTsBuf == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "File_CreateFileParser Failed, JQP_MALLOC[%d] Failed.",
                   static_cast<int>(FILE_FRAME_BUF_SIZE));
        return FILE_ERR_NOMEM;
    }
    // Zeroed stream PIDs mean not yet known. They are filled in as the PAT and PMT are parsed.
    std::memset(&pstFile->stTsDemux, 0, sizeof(pstFile->stTsDemux));
    return PLAYER_OK;
}

// The first probe that claims the file settles the matter. If its create step then fails, opening
// fails, and later entries are not tried.
constexpr FileReaderEntry kReaders[] = {
    {"MP4", Mp4Probe, Mp4Create},
    {"ZQRD", ZqrdProbe, ZqrdCreate},
    {"AVI", AviProbe, AviCreate},
    {"TS", TsProbe, TsCreate},
};

bool IsTs(const FILE_PARSER_S *pstFile) { return pstFile->pucTsBuf != nullptr; }

u32 AviFileProperty(FILE_PARSER_S *pstFile) {
    AVI_FILE_INFO_S stInfo;
    std::memset(&stInfo, 0, sizeof(stInfo));
    const u32 ulRet = AVI_GetAviInfo(pstFile->pvAviReader, &stInfo);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "File_GetFileProperty Failed, AVI_GetAviInfo Failed, Error[0x%x].", ulRet);
        return ulRet;
    }
    // AVI times count from 0, so there is no start time to subtract.
    pstFile->ullStartTime = 0;
    pstFile->ulDuration = stInfo.ulDuration;
    pstFile->lFrameRate = static_cast<i32>(stInfo.ulFrameRate);
    return PLAYER_OK;
}

u32 ZqrdFileProperty(FILE_PARSER_S *pstFile) {
    ZQRD_INFO_S stInfo;
    std::memset(&stInfo, 0, sizeof(stInfo));
    const u32 ulRet = ZQRD_GetZqrdInfo(Zqrd(pstFile), &stInfo);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "File_GetFileProperty Failed, ZQRD_GetZqrdInfo Failed, Error[0x%x].", ulRet);
        return ulRet;
    }
    pstFile->ullStartTime = stInfo.u64StartTime;
    pstFile->ulDuration = stInfo.ulTotalTime;
    pstFile->lFrameRate = static_cast<i32>(stInfo.ulFrameRate);
    return PLAYER_OK;
}

u32 ZqrdReadOneFrame(FILE_PARSER_S *pstFile, TQPLAYER_FRAME_S *pstFrame, u32 ulFrameCtrl) {
    ZQRD_FRAME_S stRec;
    std::memset(&stRec, 0, sizeof(stRec));
    // The parser fills the port's frame buffer directly and the frame handed out points into it. A
    // caller that needs the bytes longer must copy them before the next read.
    stRec.pucData = pstFile->pucFrameBuf;
    const i32 lMode = static_cast<i32>(File_FrameCtrlToReadMode(ulFrameCtrl));
    const u32 ulRet = ZQRD_GetOneFrameData(Zqrd(pstFile), lMode, &stRec);
    // Reaching either end of the file is a normal event in playback, so it is passed up without a
    // log line.
    if (ulRet == FILE_ERR_READ_END || ulRet == FILE_ERR_READ_HEAD) {
        return ulRet;
    }
    if (ulRet != PLAYER_OK) {
        // The log limiter is static and so shared by all open files: one damaged file that fails
        // on every read cannot flood the log.
        static JQP_LOG_LIMIT_S s_stLimit{};
        PLAYER_LOG_LIMITED(&s_stLimit, PLAYER_LOG_ERROR,
                           "File_ReadOneFrame Failed, ZQRD_GetOneFrameData Failed, Error[0x%x].",
                           ulRet);
        return ulRet;
    }
    pstFrame->u64TimeStamp = stRec.u64TimeStamp;
    pstFrame->enPayloadType = stRec.ulPayloadType;
    pstFrame->ulFrameType = stRec.ulFrameType;
    pstFrame->pucData = stRec.pucData;
    pstFrame->ulLen = stRec.ulLen;
    return PLAYER_OK;
}

u32 AviReadOneFrame(FILE_PARSER_S *pstFile, TQPLAYER_FRAME_S *pstFrame, u32 ulFrameCtrl) {
    AVI_FRAME_DATA_S stRec;
    std::memset(&stRec, 0, sizeof(stRec));
    stRec.pucBuf = pstFile->pucFrameBuf;
    const u32 ulRet = AVI_GetOneFrameData(
        pstFile->pvAviReader, static_cast<i32>(File_FrameCtrlToReadMode(ulFrameCtrl)), &stRec);
    if (ulRet == FILE_ERR_READ_END || ulRet == FILE_ERR_READ_HEAD) {
        return ulRet;
    }
    if (ulRet != PLAYER_OK) {
        static JQP_LOG_LIMIT_S s_stLimit{};
        PLAYER_LOG_LIMITED(&s_stLimit, PLAYER_LOG_ERROR,
                           "File_ReadOneFrame Failed, AVI_GetOneFrameData Failed, Error[0x%x].",
                           ulRet);
        return ulRet;
    }
    pstFrame->u64TimeStamp = stRec.u64TimeStamp;
    pstFrame->enPayloadType = stRec.enPayloadType;
    pstFrame->ulFrameType = static_cast<u32>(stRec.lFrameType);
    pstFrame->pucData = stRec.pucBuf;
    // The record's length is signed, and a negative value cast straight to u32 would become a huge
    // one.
    pstFrame->ulLen = stRec.lLen > 0 ? static_cast<u32>(stRec.lLen) : 0;
    // The frames come without ADTS headers, so the decoder configuration from the wave format has
    // to travel with each of them.
    if (stRec.enPayloadType == TQPLAYER_PAYLOAD_AAC) {
        AVI_GetAacConfig(pstFile->pvAviReader, pstFrame);
    }
    return PLAYER_OK;
}

// ------------------------------------------- TS without end-of-frame marks

constexpr u64 kNoOffset = ~0ULL;

// The PID is 13 bits wide: the low five bits of byte 1, then byte 2. Bytes 0x41 0x00 give PID
// 0x100, the 0x40 being the start flag that TsPesStart tests.
u16 TsPid(const u8 *pucPacket) {
    return static_cast<u16>(((pucPacket[1] & 0x1F) << 8) | pucPacket[2]);
}

bool TsPesStart(const u8 *pucPacket) { return (pucPacket[1] & 0x40) != 0; }

// Our own files mark the last packet of every frame; a file whose head
// (as much as one frame may take) has no such mark comes from elsewhere.
bool TsHasFrameMarks(FILE *pFile, u64 ullFrom) {
    // The search covers as many packets as fit into the frame buffer, so a long file without marks
    // costs a bounded scan.
    constexpr u32 kLookPackets = FILE_FRAME_BUF_SIZE / TS_PACKET_SIZE;
    u8 aucPacket[TS_PACKET_SIZE];
    if (std::fseek(pFile, static_cast<long>(ullFrom), SEEK_SET) != 0) {
        // A failed seek counts as marked, which leaves the file to the ordinary frame reading.
        return true;
    }
    for (u32 i = 0; i < kLookPackets; ++i) {
        if (std::fread(aucPacket, 1, TS_PACKET_SIZE, pFile) != TS_PACKET_SIZE) {
            break;
        }
        if (TS_IsSyncByte(aucPacket) != 0 && TS_IsFrameEnd(aucPacket) != 0) {
            return true;
        }
    }
    return false;
}

// One whole packet at an offset; false at the end of the file.
bool ReadPacketAt(FILE *pFile, u64 ullAt, u8 *pucOut) {
    // Seeks only when the position is not already right. Packets read in a row then stay within
    // the stdio buffer, which counts because gathering one frame reads every packet in between.
    if (static_cast<u64>(std::ftell(pFile)) != ullAt &&
        std::fseek(pFile, static_cast<long>(ullAt), SEEK_SET) != 0) {
        return false;
    }
    return std::fread(pucOut, 1, TS_PACKET_SIZE, pFile) == TS_PACKET_SIZE;
}

// The first offset from ullAt at which two sync bytes stand a packet apart.
u64 TsResyncFrom(FILE *pFile, u64 ullAt) {
    // A single sync byte value can occur by chance within a payload, hence the test for a pair.
    // The window covers two packets and moves on by one: index 187 has its partner at 375, still
    // inside, so each offset is tested once and none is skipped.
    u8 aucWin[2 * TS_PACKET_SIZE];
    for (;;) {
        if (std::fseek(pFile, static_cast<long>(ullAt), SEEK_SET) != 0) {
            return kNoOffset;
        }
        const size_t n = std::fread(aucWin, 1, sizeof(aucWin), pFile);
        for (size_t i = 0; i < TS_PACKET_SIZE && i + TS_PACKET_SIZE < n; ++i) {
            if (aucWin[i] == TS_SYNC_BYTE && aucWin[i + TS_PACKET_SIZE] == TS_SYNC_BYTE) {
                return ullAt + i;
            }
        }
        // A short window means the end of the file was reached, so no later offset can have a
        // partner.
        if (n < sizeof(aucWin)) {
            return kNoOffset;
        }
        ullAt += TS_PACKET_SIZE;
    }
}

u32 TsKindOfPid(const TS_DEMUX_S &stDemux, u16 usPid) {
    // PID 0 carries the PAT and is also the value of stream PIDs not yet known. Without this test
    // a PAT packet would be taken for video until the tables have been read.
    if (usPid == 0) {
        return TS_KIND_OTHER;
    }
    if (usPid == stDemux.usVideoPid) {
        return TS_KIND_VIDEO;
    }
    if (usPid == stDemux.usAudioPid) {
        return TS_KIND_AUDIO;
    }
    if (usPid == stDemux.usMetaPid) {
        return TS_KIND_META;
    }
    if (usPid == stDemux.usAudio2Pid) {
        return TS_KIND_AUDIO2;
    }
    return TS_KIND_OTHER;
}

// The presentation time of the PES header that begins in the packet.
bool TsPesPts(const u8 *pucPacket, u64 *pullPts) {
    // No payload in this packet, hence no PES header.
    if ((pucPacket[3] & 0x10) == 0) {
        return false;
    }
    // An adaptation field pushes the payload back by its length byte plus one: with a length of 7
    // the payload starts at byte 12 instead of 4.
    const u32 ulStart = (pucPacket[3] & 0x20) != 0 ? 5U + pucPacket[4] : 4U;
    // The header has to lie in this packet up to the last byte of the time, 14 bytes in. This also
    // refuses an adaptation field length that points past the packet.
    if (ulStart + 14 > TS_PACKET_SIZE) {
        return false;
    }
    const u8 *h = pucPacket + ulStart;
    // Wants the start code prefix and the flag for a presentation time. The 33 bits then follow in
    // five bytes as groups of 3, 8, 7, 8 and 7, with marker bits between. Bytes 21 00 05 BF 21
    // give 65536 + 24448 + 16 = 90000, one second.
    if (h[0] != 0 || h[1] != 0 || h[2] != 1 || (h[7] & 0x80) == 0) {
        return false;
    }
    *pullPts = (static_cast<u64>((h[9] >> 1) & 0x7) << 30) | (static_cast<u64>(h[10]) << 22) |
               (static_cast<u64>(h[11] >> 1) << 15) | (static_cast<u64>(h[12]) << 7) |
               (static_cast<u64>(h[13]) >> 1);
    return true;
}

// Key pictures are known by their content: no table in front of them here.
bool TsHasKeyPicture(const u8 *p, u32 ulLen, u32 ulPayload) {
    // For codecs other than these two, each picture counts as a key picture.
    if (ulPayload != TQPLAYER_PAYLOAD_H264 && ulPayload != TQPLAYER_PAYLOAD_H265) {
        return true;
    }
    // Looks for start codes and lets the first slice decide. Parameter sets, SEI and delimiters in
    // front are passed over, and data without any slice counts as not key.
    for (u32 i = 0; i + 3 < ulLen; ++i) {
        if (p[i] != 0 || p[i + 1] != 0 || p[i + 2] != 1) {
            continue;
        }
        if (ulPayload == TQPLAYER_PAYLOAD_H264) {
            const u8 ucType = p[i + 3] & 0x1F;
            // In H.264, type 5 is a slice of an IDR picture and type 1 a slice of an ordinary one.
            if (ucType == 5) {
                return true;
            }
            if (ucType == 1) {
                return false;
            }
        } else {
            // In H.265 the type sits in bits 1 to 6 of the first header byte: 0x26 gives 19, an
            // IDR picture. Types 16 to 21 are pictures at which decoding can start, types 0 to 9
            // the others.
            const u8 ucType = (p[i + 3] >> 1) & 0x3F;
            if (ucType >= 16 && ucType <= 21) {
                return true;
            }
            if (ucType <= 9) {
                return false;
            }
        }
        i += 2;
    }
    return false;
}

// Length of the ADTS frame at p (ISO/IEC 13818-7), 0 when none stands there
// whole within ulLeft bytes.
u32 AdtsFrameLength(const u8 *p, u32 ulLeft) {
    // The mask checks the rest of the sync word and the two layer bits, which must be 0. It leaves
    // out the MPEG version and protection bits, so both versions pass, with or without a checksum.
    if (ulLeft < 7 || p[0] != 0xFF || (p[1] & 0xF6) != 0xF0) {
        return 0;
    }
    // The length has 13 bits over three bytes, 2 + 8 + 3, and includes the header. With low bits 0
    // in byte 3, then 0x2E and 0x60, it is 46 * 8 + 3 = 371.
    const u32 ulLen = (static_cast<u32>(p[3] & 0x3) << 11) | (static_cast<u32>(p[4]) << 3) |
                      (static_cast<u32>(p[5]) >> 5);
    // A length below the 7 header bytes is refused, and so is one that runs past the data at hand.
    return ulLen >= 7 && ulLen <= ulLeft ? ulLen : 0;
}

// 90 kHz ticks of one AAC frame (1024 samples) at the header's rate.
u64 AdtsFrameTicks(const u8 *p) {
    static const u32 kRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                 22050, 16000, 12000, 11025, 8000,  7350};
    const u32 ulIndex = (p[2] >> 2) & 0xF;
    // At 48000 Hz a frame lasts 1920 ticks, at 44100 Hz 2089 after cutting the fraction. Index
    // values outside the table give 0, so the running time then stands still instead of reading
    // beyond the array.
    return ulIndex < sizeof(kRates) / sizeof(kRates[0]) ? 1024ULL * 90000 / kRates[ulIndex] : 0;
}

// Hands out the next AAC frame of a PES that held several; false when none
// is left. Decoders take one frame at a time.
bool TsNextAdtsFrame(FILE_PARSER_S *pstFile, TQPLAYER_FRAME_S *pstFrame) {
    // The remaining AAC frames lie between ulTsAdtsNext and ulTsAdtsEnd in the frame buffer, left
    // there by an earlier read. Nothing may be written into that buffer before they are handed out
    // or dropped, so TsUnmarkedReadOneFrame asks here before it reads on.
    const u32 ulAt = pstFile->ulTsAdtsNext;
    if (ulAt >= pstFile->ulTsAdtsEnd) {
        return false;
    }
    const u8 *p = pstFile->pucFrameBuf + ulAt;
    const u32 ulLeft = pstFile->ulTsAdtsEnd - ulAt;
    const u32 ulLen = AdtsFrameLength(p, ulLeft);
    // What does not parse goes out whole, as it came.
    const u32 ulTake = ulLen != 0 ? ulLen : ulLeft;
    pstFrame->u64TimeStamp = pstFile->ullTsAdtsTime;
    pstFrame->enPayloadType = TQPLAYER_PAYLOAD_AAC;
    pstFrame->ulFrameType = 0;
    pstFrame->pucData = pstFile->pucFrameBuf + ulAt;
    pstFrame->ulLen = ulTake;
    pstFile->ulTsAdtsNext = ulAt + ulTake;
    // One PES carries one time for all its frames, so later ones are dated by adding up durations:
    // a PES at 90000 with two frames at 48000 Hz gives 90000 and 91920.
    pstFile->ullTsAdtsTime += ulLen != 0 ? AdtsFrameTicks(p) : 0;
    return true;
}

// Moves the whole state of the unmarked reading to a new offset. The marks of what has been
// delivered must move too: left behind after a backward seek, they would make the reader skip
// frames that start before them. Waiting AAC frames belong to the old place and are dropped.
void TsUnmarkedRestart(FILE_PARSER_S *pstFile, u64 ullAt) {
    pstFile->ulTsAdtsNext = 0;
    pstFile->ulTsAdtsEnd = 0;
    pstFile->ullTsScanPos = ullAt;
    for (u64 &ullDone : pstFile->aullTsDone) {
        ullDone = ullAt;
    }
    TS_ResetContinuity(&pstFile->stTsDemux);
    pstFile->stTsDemux.bFrameInProgress = 0;
}

// Decides on a frame already gathered and parsed: control 0 takes video, 4 and 5 take key pictures
// of the video, and the rest take every stream.
bool TsUnmarkedWanted(u32 ulFrameCtrl, u32 ulKind, u32 ulFrameType) {
    switch (ulFrameCtrl) {
        case 0: return ulKind == TS_KIND_VIDEO;
        case 4:
        case 5: return ulKind == TS_KIND_VIDEO && ulFrameType == 0;
        default: return true;
    }
}

// A frame is the packets of one stream from a PES start up to the stream's
// next PES start (or a damaged packet, or the end of the file). Streams are
// interleaved, so the search for the next frame goes on right behind the
// start of the frame just read, and each stream remembers how far its
// packets have been delivered.
u32 TsUnmarkedReadOneFrame(FILE_PARSER_S *pstFile, TQPLAYER_FRAME_S *pstFrame, u32 ulFrameCtrl) {
    if (ulFrameCtrl == 3) {
        return FILE_ERR_NOT_SUPPORT;  // backward steps go by the marks
    }
    // Frames left over from the last AAC PES go out first. For the controls that want video alone
    // they are skipped, and the line below discards them, since the frame buffer is about to be
    // reused.
    if (ulFrameCtrl != 0 && ulFrameCtrl != 4 && ulFrameCtrl != 5 &&
        TsNextAdtsFrame(pstFile, pstFrame)) {
        return PLAYER_OK;
    }
    pstFile->ulTsAdtsEnd = 0;
    FILE *pFile = pstFile->pFile;
    TS_DEMUX_S &stDemux = pstFile->stTsDemux;
    u8 *pucRun = pstFile->pucTsBuf;
    // Each turn gathers and parses one whole frame. A frame the control does not want leads to
    // another turn rather than a return, so the caller sees a wanted frame, an error or the end of
    // the file.
    for (;;) {
        u64 ullAt = pstFile->ullTsScanPos;
        u32 ulKind = TS_KIND_OTHER;
        for (;;) {
            if (!ReadPacketAt(pFile, ullAt, pucRun)) {
                return FILE_ERR_READ_END;
            }
            if (TS_IsSyncByte(pucRun) == 0) {
                // Lost sync is not an error here: the scan goes on at the next place where packets
                // line up again.
                ullAt = TsResyncFrom(pFile, ullAt + 1);
                if (ullAt == kNoOffset) {
                    return FILE_ERR_READ_END;
                }
                continue;
            }
            const u16 usPid = TsPid(pucRun);
            // The tables are followed as they pass, so a stream is recognised once its PAT and PMT
            // have been read, and a change of PIDs further on takes effect from there.
            if (usPid == 0) {
                (void)TS_ParsePAT(pucRun, &stDemux);
            } else if (usPid == stDemux.usPmtPid) {
                (void)TS_ParsePMT(pucRun, &stDemux);
            } else {
                ulKind = TsKindOfPid(stDemux, usPid);
                // Stops at the PES start of a known stream, provided it does not lie in a stretch
                // already delivered for that stream.
                if (ulKind != TS_KIND_OTHER && TsPesStart(pucRun) &&
                    ullAt >= pstFile->aullTsDone[ulKind]) {
                    break;
                }
            }
            ullAt += TS_PACKET_SIZE;
        }
        // Goes on right behind this start, not behind the frame's end. If video starts at packet 0
        // and runs up to packet 10, with audio starting at packet 3, the next read resumes at
        // packet 1 and finds that audio instead of losing it.
        pstFile->ullTsScanPos = ullAt + TS_PACKET_SIZE;
        const u16 usPid = TsPid(pucRun);
        u32 ulCount = TS_PACKET_SIZE;
        bool bOver = false;
        u64 ullNext = ullAt + TS_PACKET_SIZE;
        u8 aucPacket[TS_PACKET_SIZE];
        // Collects the packets of this PID alone into one unbroken run, as TS_ParseData takes
        // them. The other streams' packets between them are left for later reads.
        while (ReadPacketAt(pFile, ullNext, aucPacket) && TS_IsSyncByte(aucPacket) != 0) {
            if (TsPid(aucPacket) == usPid) {
                if (TsPesStart(aucPacket)) {
                    break;
                }
                if (ulCount + TS_PACKET_SIZE > FILE_FRAME_BUF_SIZE) {
                    // The rest of an oversized frame is still walked through without being stored.
                    // That way its end is known and can be noted as delivered before the read
                    // fails.
                    bOver = true;
                } else {
                    std::memcpy(pucRun + ulCount, aucPacket, TS_PACKET_SIZE);
                    ulCount += TS_PACKET_SIZE;
                }
            }
            ullNext += TS_PACKET_SIZE;
        }
        pstFile->aullTsDone[ulKind] = ullNext;
        if (bOver) {
            static JQP_LOG_LIMIT_S s_stLimit{};
            PLAYER_LOG_LIMITED(&s_stLimit, PLAYER_LOG_ERROR,
                               "File_ReadOneFrame Failed, Frame Over Buffer[%u].",
                               FILE_FRAME_BUF_SIZE);
            return TS_ERR_BROKEN;
        }
        // The run ends where the flavour's mark would stand.
        pucRun[ulCount - TS_PACKET_SIZE + 1] |= 0x20;
        u64 ullPts = 0;
        const bool bPts = TsPesPts(pucRun, &ullPts);
        stDemux.pucOutBuf = pstFile->pucFrameBuf;
        stDemux.ulOutCap = FILE_FRAME_BUF_SIZE;
        const u32 ulRet = TS_ParseData(pucRun, static_cast<i32>(ulCount), &stDemux);
        if (ulRet != PLAYER_OK) {
            return ulRet;
        }
        u32 ulType = static_cast<u32>(stDemux.lFrameType);
        if (ulKind == TS_KIND_VIDEO) {
            // Sound and metadata keep the type that the demuxer reported. Video is judged by its
            // content.
            ulType = TsHasKeyPicture(pstFile->pucFrameBuf, stDemux.ulOutLen, stDemux.enPayloadType)
                         ? 0U
                         : 1U;
        }
        if (!TsUnmarkedWanted(ulFrameCtrl, ulKind, ulType)) {
            continue;
        }
        // The time in the frame's own PES header comes first. The demuxer's value stands in when
        // the header carries none.
        const u64 ullTime = bPts ? ullPts : stDemux.u64TimeStamp;
        if (stDemux.enPayloadType == TQPLAYER_PAYLOAD_AAC) {
            // Sets up the walk through the PES and hands out its first frame. The others follow on
            // the next calls. An empty PES has nothing to walk through and falls through to the
            // plain delivery below.
            pstFile->ulTsAdtsNext = 0;
            pstFile->ulTsAdtsEnd = stDemux.ulOutLen;
            pstFile->ullTsAdtsTime = ullTime;
            if (TsNextAdtsFrame(pstFile, pstFrame)) {
                return PLAYER_OK;
            }
        }
        pstFrame->u64TimeStamp = ullTime;
        pstFrame->enPayloadType = stDemux.enPayloadType;
        pstFrame->ulFrameType = ulType;
        pstFrame->pucData = pstFile->pucFrameBuf;
        pstFrame->ulLen = stDemux.ulOutLen;
        return PLAYER_OK;
    }
}

// Gets everything from the PCRs: first and next give the frame rate, first and last the duration.
// Whether the file carries frame marks is settled first, because File_GetIFrameInterval reads
// frames as soon as this returns and has to take the right path.
u32 TsFileProperty(FILE_PARSER_S *pstFile) {
    FILE *pFile = pstFile->pFile;
    pstFile->bTsUnmarked = TsHasFrameMarks(pFile, pstFile->ullFirstPacketOffset) ? 0 : 1;
    TsUnmarkedRestart(pstFile, pstFile->ullFirstPacketOffset);
    std::fseek(pFile, static_cast<long>(pstFile->ullFirstPacketOffset), SEEK_SET);
    u16 usPid = 0;
    u64 ullFirst = 0;
    u64 ullPos = 0;
    u32 ulRet = File_GetPCR(pFile, 0, &usPid, &ullFirst, &ullPos);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "File_GetFileProperty Failed, File_GetPCR Get First Frame Pcr Failed.");
        return ulRet;
    }
    PLAYER_LOG(PLAYER_LOG_DETAIL, "Pid[0x%x], First Pcr[%" PRIu64 "].", usPid, ullFirst);
    u64 ullNext = 0;
    ulRet = File_GetPCR(pFile, 0, &usPid, &ullNext, &ullPos);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "File_GetFileProperty Failed, File_GetPCR Get Next Frame Pcr Failed.");
        return ulRet;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Pid[0x%x], Next Pcr[%" PRIu64 "].", usPid, ullNext);
    // Two PCRs in a row may carry the same value, so one further PCR is tried before giving up on
    // the rate.
    if (ullNext == ullFirst) {
        ulRet = File_GetPCR(pFile, 0, &usPid, &ullNext, &ullPos);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "File_GetFileProperty Failed, File_GetPCR Get Next Frame Pcr Failed.");
            return ulRet;
        }
    }
    if (ullNext == ullFirst) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "File_GetFileProperty Failed, NextNextPCR - FirstPCR = 0.");
    } else {
        // The gap is counted in whole milliseconds: 3600 ticks are 40 ms and give 25, 3003 ticks
        // are 33 ms and give 30. A gap below one millisecond gives 0 rather than a division by
        // zero. If the PCRs stay equal, the rate in the record is left as it was and opening goes
        // on.
        const u64 ullGapMs = PcrDiff(ullNext, ullFirst) / 90;
        pstFile->lFrameRate = ullGapMs == 0 ? 0 : static_cast<i32>(1000 / ullGapMs);
    }
    u64 ullLast = 0;
    ulRet = File_GetPCR(pFile, 1, &usPid, &ullLast, &ullPos);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "File_GetFileProperty Failed, File_GetPCR Get Last Frame Pcr Failed.");
        return ulRet;
    }
    PLAYER_LOG(PLAYER_LOG_DETAIL, "Pid[0x%x], Last Pcr[%" PRIu64 "].", usPid, ullLast);
    // File_SeekByPcr needs the length as the upper limit of its search.
    pstFile->ullFileLen = JQP_FileSize(pFile);
    if (pstFile->ullFileLen == 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "File_GetFileProperty Failed, File Len Is Zero.");
        return FILE_ERR_GENERAL;
    }
    // The search for the last PCR moved the position, so reading has to be put back to the start.
    std::fseek(pFile, 0, SEEK_SET);
    pstFile->ullStartTime = ullFirst;
    // The masked difference holds over one wrap of the counter: a first value of 2^33 - 90000 and
    // a last of 90000 differ by 180000 ticks, which is 2 seconds.
    pstFile->ulDuration = static_cast<u32>(PcrDiff(ullLast, ullFirst) / 90000);
    pstFile->usPcrPid = usPid;
    return PLAYER_OK;
}

}  // namespace

// Translates the port's frame control for the MP4, ZQRD and AVI parsers. The TS paths take the
// control number as it is, and unknown numbers read in file order.
u32 File_FrameCtrlToReadMode(u32 ulFrameCtrl) {
    switch (ulFrameCtrl) {
        case 2: return READ_NEXT_VIDEO;
        case 3: return READ_PREV_SYNC;
        case 4: return READ_NEXT_SYNC;
        case 5: return READ_NEXT_KEY_OR_MARKED;
        default: return READ_NEXT;
    }
}

// Expects a record that is zeroed apart from ullPartStart. The parser pointers tell the other
// functions which container is open, and ReleaseAll frees whatever they hold on a failure, so
// leftover values would be harmful.
u32 File_CreateFileParser(const char *pcPath, FILE_PARSER_S *pstFile) {
    if (pcPath == nullptr || pstFile == nullptr) {
        return FILE_ERR_PARAM;
    }
    u32 ulErr = 0;
    pstFile->pFile = JQP_FileOpen(pcPath, "rb", &ulErr);
    if (pstFile->pFile == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "File_CreateFileParser Failed, Fopen Failed, Error[0x%x].",
                   ulErr);
        return FILE_ERR_NOT_OPENED;
    }
    pstFile->pucFrameBuf = static_cast<u8 *>(std::malloc(FILE_FRAME_BUF_SIZE));
    if (pstFile->pucFrameBuf == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "File_CreateFileParser Failed, JQP_MALLOC[%d] Failed.",
                   static_cast<int>(FILE_FRAME_BUF_SIZE));
        ReleaseAll(pstFile);
        return FILE_ERR_NOMEM;
    }
    u32 ulRet = FILE_ERR_NOT_SUPPORT;
    for (const FileReaderEntry &stEntry : kReaders) {
        if (stEntry.pfnProbe(pstFile) == 1) {
            ulRet = stEntry.pfnCreate(pcPath, pstFile);
            break;
        }
    }
    if (ulRet == PLAYER_OK) {
        // Reading the properties is part of opening: a file that is recognised but cannot state
        // them is closed again and the error returned.
        ulRet = File_GetFileProperty(pstFile);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "File_CreateFileParser Failed, File_GetFileProperty.");
        }
    }
    if (ulRet != PLAYER_OK) {
        ReleaseAll(pstFile);
    }
    return ulRet;
}

void File_DestroyFileParser(FILE_PARSER_S *pstFile) {
    if (pstFile == nullptr) {
        return;
    }
    ReleaseAll(pstFile);
    // Clears the whole record, ullPartStart included, so it can be used for another file once that
    // field is set again.
    std::memset(pstFile, 0, sizeof(*pstFile));
}

u32 File_GetFileProperty(FILE_PARSER_S *pstFile) {
    if (pstFile == nullptr || pstFile->pFile == nullptr) {
        return FILE_ERR_PARAM;
    }
    u32 ulRet = PLAYER_OK;
    if (pstFile->pstMp4Parser != nullptr) {
        mp4_file_info stInfo{};
        ulRet = MP4_GetMp4Info(pstFile->pstMp4Parser, &stInfo);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "File_GetFileProperty Failed, MP4_GetMp4Info Failed, Error[0x%x].", ulRet);
            return ulRet;
        }
        pstFile->ullStartTime = 0;
        pstFile->ulDuration = stInfo.ulDuration;
        pstFile->lFrameRate = static_cast<i32>(stInfo.ulFrameRate);
    } else if (pstFile->pvZqrdParser != nullptr) {
        ulRet = ZqrdFileProperty(pstFile);
        if (ulRet != PLAYER_OK) {
            return ulRet;
        }
    } else if (pstFile->pvAviReader != nullptr) {
        ulRet = AviFileProperty(pstFile);
        if (ulRet != PLAYER_OK) {
            return ulRet;
        }
    } else if (IsTs(pstFile)) {
        ulRet = TsFileProperty(pstFile);
        if (ulRet != PLAYER_OK) {
            return ulRet;
        }
    } else {
        return FILE_ERR_NOT_SUPPORT;
    }
    // The result is ignored on purpose of the flow here: a file with a single key frame has no
    // interval but still opens. It comes last because it reads frames, which needs the TS
    // properties found above.
    File_GetIFrameInterval(pstFile);
    return PLAYER_OK;
}

// Measures the time between the first two frames that control 5 delivers, in milliseconds: a gap
// of 90000 ticks gives 1000. It expects the file to stand at its start, and on failure it leaves
// fFrameGapMs unchanged.
u32 File_GetIFrameInterval(FILE_PARSER_S *pstFile) {
    if (pstFile == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "File_GetIFrameInterval Failed, Invalid Param.");
        return FILE_ERR_PARAM;
    }
    TQPLAYER_FRAME_S stFirst{};
    TQPLAYER_FRAME_S stSecond{};
    u32 ulRet = File_ReadOneFrame(pstFile, &stFirst, 5);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "File_GetIFrameInterval Failed,Get First I Frame Failed.");
    } else {
        ulRet = File_ReadOneFrame(pstFile, &stSecond, 5);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "File_GetIFrameInterval Failed, Get Second I Frame Failed.");
        } else {
            const u64 ullGap = stSecond.u64TimeStamp - stFirst.u64TimeStamp;
            pstFile->fFrameGapMs = static_cast<float>(ullGap) / 90.0f;
        }
    }
    // Runs after a failure as well, since the reads above have moved the position and playback
    // must begin at the start. At 0 seconds the frame rate given here carries no weight.
    File_SetPlayTime(pstFile, 0, 25);
    return ulRet;
}

u32 File_ReadOneFrame(FILE_PARSER_S *pstFile, TQPLAYER_FRAME_S *pstFrame, u32 ulFrameCtrl) {
    // pFile is required for each container, even for AVI and ZQRD, whose parsers were opened by
    // path.
    if (pstFile == nullptr || pstFrame == nullptr || pstFile->pFile == nullptr ||
        pstFile->pucFrameBuf == nullptr) {
        return FILE_ERR_PARAM;
    }
    if (pstFile->pstMp4Parser != nullptr) {
        TQPLAYER_FRAME_S stReader{};
        // The parser reads into the port's buffer, so the frame's data pointer is good until the
        // next read of this file.
        stReader.pucData = pstFile->pucFrameBuf;
        const u32 ulRet =
            MP4_GetOneFrameData(pstFile->pFile, pstFile->pstMp4Parser,
                                static_cast<i32>(File_FrameCtrlToReadMode(ulFrameCtrl)), &stReader);
        if (ulRet == FILE_ERR_READ_END || ulRet == FILE_ERR_READ_HEAD) {
            return ulRet;
        }
        if (ulRet != PLAYER_OK) {
            static JQP_LOG_LIMIT_S s_stLimit{};
            PLAYER_LOG_LIMITED(&s_stLimit, PLAYER_LOG_ERROR,
                               "File_ReadOneFrame Failed, MP4_GetOneFrameData Failed, Error[0x%x].",
                               ulRet);
            return ulRet;
        }
        pstFrame->u64TimeStamp = stReader.u64TimeStamp;
        pstFrame->enPayloadType = stReader.enPayloadType;
        pstFrame->ulFrameType = stReader.ulFrameType;
        pstFrame->pucData = stReader.pucData;
        pstFrame->ulLen = stReader.ulLen;
        if (stReader.enPayloadType == TQPLAYER_PAYLOAD_AAC) {
            pstFrame->ucAacSampleIndex = stReader.ucAacSampleIndex;
            pstFrame->ucAacObjectType = stReader.ucAacObjectType;
            pstFrame->ucAacChannels = stReader.ucAacChannels;
        }
        return PLAYER_OK;
    }
    if (pstFile->pvZqrdParser != nullptr) {
        return ZqrdReadOneFrame(pstFile, pstFrame, ulFrameCtrl);
    }
    if (pstFile->pvAviReader != nullptr) {
        return AviReadOneFrame(pstFile, pstFrame, ulFrameCtrl);
    }
    if (!IsTs(pstFile)) {
        return FILE_ERR_NOT_SUPPORT;
    }
    if (pstFile->bTsUnmarked != 0) {
        return TsUnmarkedReadOneFrame(pstFile, pstFrame, ulFrameCtrl);
    }
    pstFile->ulTsCount = 0;
    u32 ulRet =
        TS_GetOneFrameData(pstFile->pFile, ulFrameCtrl, pstFile->pucTsBuf, &pstFile->ulTsCount);
    // Result 1 does not end the read. The file is moved on to a PCR so that the next call starts
    // at a sound place, and what has been gathered still goes to the parser below, which decides
    // the result.
    if (ulRet == 1) {
        u64 ullPcr = 0;
        File_ResyncPCR(pstFile->pFile, pstFile->usPcrPid, &ullPcr);
    } else if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "File_ReadOneFrame Failed, TS_GetOneFrameData Failed, Error[0x%x].", ulRet);
        return ulRet;
    }
    TS_DEMUX_S &stDemux = pstFile->stTsDemux;
    stDemux.pucOutBuf = pstFile->pucFrameBuf;
    stDemux.ulOutCap = FILE_FRAME_BUF_SIZE;
    ulRet = TS_ParseData(pstFile->pucTsBuf, static_cast<i32>(pstFile->ulTsCount), &stDemux);
    if (ulRet == PLAYER_OK) {
        pstFrame->u64TimeStamp = stDemux.u64TimeStamp;
        pstFrame->enPayloadType = stDemux.enPayloadType;
        pstFrame->ulFrameType = static_cast<u32>(stDemux.lFrameType);
        pstFrame->pucData = pstFile->pucFrameBuf;
        pstFrame->ulLen = stDemux.ulOutLen;
        return PLAYER_OK;
    }
    // A stream that the demuxer does not know is returned to the caller without a log line, unlike
    // real parse failures.
    if (ulRet != TS_ERR_UNKNOWN_STREAM) {
        static JQP_LOG_LIMIT_S s_stLimit{};
        PLAYER_LOG_LIMITED(&s_stLimit, PLAYER_LOG_ERROR, "Parser Failed,Error[%lu].",
                           static_cast<unsigned long>(ulRet));
    }
    return ulRet;
}

// For TS, time 0 is a plain rewind, a time within the file is searched for by PCR, and a time at
// or past the duration is accepted but leaves the position alone.
u32 File_SetPlayTime(FILE_PARSER_S *pstFile, u32 ulSeconds, i32 lFrameRate) {
    if (pstFile == nullptr || pstFile->pFile == nullptr) {
        return FILE_ERR_PARAM;
    }
    if (pstFile->pstMp4Parser != nullptr) {
        const u32 ulRet = MP4_SetPlayTime(pstFile->pFile, pstFile->pstMp4Parser,
                                          static_cast<i32>(ulSeconds), lFrameRate);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "File_SetPlayTime Failed, MP4_SetPlayTime Failed, Error[0x%x].", ulRet);
        }
        return ulRet;
    }
    if (pstFile->pvZqrdParser != nullptr) {
        return ZQRD_SetPlayTime(Zqrd(pstFile), ulSeconds);
    }
    if (pstFile->pvAviReader != nullptr) {
        return AVI_SetPlayTime(pstFile->pvAviReader, static_cast<i32>(ulSeconds), lFrameRate);
    }
    if (!IsTs(pstFile)) {
        return FILE_ERR_NOT_SUPPORT;
    }
    if (ulSeconds == 0) {
        std::fseek(pstFile->pFile, 0, SEEK_SET);
        // After a jump the packet counters no longer follow on from the last packet read, so the
        // demuxer has to forget them.
        TS_ResetContinuity(&pstFile->stTsDemux);
        if (pstFile->bTsUnmarked != 0) {
            TsUnmarkedRestart(pstFile, pstFile->ullFirstPacketOffset);
        }
        return PLAYER_OK;
    }
    if (ulSeconds >= pstFile->ulDuration) {
        return PLAYER_OK;
    }
    // The target is in 90 kHz ticks from the file's first PCR and wraps like the counter itself: a
    // start of 450000 and 10 seconds give 1350000.
    const u32 ulRet = File_SeekByPcr(
        pstFile, (pstFile->ullStartTime + static_cast<u64>(ulSeconds) * 90000) & kPcrMask);
    TS_ResetContinuity(&pstFile->stTsDemux);
    // Unmarked reading keeps its own scan offset and does not look at the file position, so the
    // place found by the search has to be passed on to it.
    if (ulRet == PLAYER_OK && pstFile->bTsUnmarked != 0) {
        const long lAt = std::ftell(pstFile->pFile);
        TsUnmarkedRestart(pstFile, lAt > 0 ? static_cast<u64>(lAt) : pstFile->ullFirstPacketOffset);
    }
    return ulRet;
}

u32 File_GetPlayTime(FILE_PARSER_S *pstFile, u32 *pulSeconds) {
    if (pstFile == nullptr || pulSeconds == nullptr) {
        return FILE_ERR_PARAM;
    }
    if (pstFile->pstMp4Parser != nullptr) {
        const u32 ulRet = MP4_GetCurSampleIndex(pstFile->pstMp4Parser, pulSeconds);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "File_GetPlayTime Failed, MP4_GetPlayTime Failed, Error[0x%x].", ulRet);
        }
        return ulRet;
    }
    if (pstFile->pvZqrdParser != nullptr) {
        return ZQRD_GetPlayTime(Zqrd(pstFile), pulSeconds);
    }
    if (pstFile->pvAviReader != nullptr) {
        return AVI_GetCurSampleIndex(pstFile->pvAviReader, pulSeconds);
    }
    if (!IsTs(pstFile)) {
        return FILE_ERR_NOT_SUPPORT;
    }
    // The current time is that of the frame last parsed. A 0 is taken as nothing read yet and
    // gives 0 seconds, because subtracting the start time from it would wrap to a huge value. A
    // start of 450000 and a time of 1080000 give 7 seconds.
    const u64 ullNow = pstFile->stTsDemux.u64TimeStamp;
    *pulSeconds =
        ullNow == 0 ? 0 : static_cast<u32>(PcrDiff(ullNow, pstFile->ullStartTime) / 90000);
    return PLAYER_OK;
}

u32 File_GetFileTime(FILE_PARSER_S *pstFile, i32 *plSeconds) {
    if (pstFile == nullptr || plSeconds == nullptr) {
        return FILE_ERR_PARAM;
    }
    *plSeconds = static_cast<i32>(pstFile->ulDuration);
    return PLAYER_OK;
}

// ------------------------------------------------------------ TS searching

u32 File_SeekByPcr(FILE_PARSER_S *pstFile, u64 ullTarget) {
    u8 aucWindow[2 * TS_PACKET_SIZE];
    u64 ullOffset = 0;
    // The loop below reads on from the file position that the search leaves behind. The offset it
    // reports is not used.
    u32 ulRet = File_SearchPcrOffset(pstFile->pFile, 1, 0, pstFile->ullFileLen, aucWindow,
                                     ullTarget, &ullOffset);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Get Offset Failed.");
        return ulRet;
    }
    for (;;) {
        u32 ulLen = TS_PACKET_SIZE;
        ulRet = JQP_FileRead(pstFile->pFile, aucWindow, &ulLen);
        if (ulRet != PLAYER_OK) {
            return ulRet;
        }
        // A short packet means that the file ended before another PAT came.
        if (ulLen != TS_PACKET_SIZE) {
            return FILE_ERR_UNIT_READ;
        }
        if (TS_IsPatPacket(aucWindow) != 0) {
            // Steps back over the PAT just read, so the next read begins with it.
            std::fseek(pstFile->pFile, -static_cast<long>(TS_PACKET_SIZE), SEEK_CUR);
            return PLAYER_OK;
        }
    }
}

// ------------------------------------------------------------ TS recording

u32 TS_GetMuxSize() { return sizeof(TS_MUX_S); }

u32 File_CreatePacketDec(u32 ulKind, u32 ulVideoPayload, u32 ulAudioPayload, TS_MUX_S *pstMux) {
    // Kind 1 alone gets tables. For other kinds this succeeds without touching the muxer.
    if (ulKind != 1) {
        return PLAYER_OK;
    }
    if (pstMux != nullptr) {
        pstMux->lVideoPayload = static_cast<i32>(ulVideoPayload);
        pstMux->lAudioPayload = static_cast<i32>(ulAudioPayload);
        pstMux->lMetaPayload = TQPLAYER_PAYLOAD_METADATA;
    }
    // The payload types must be in place before the tables are built. A failed PAT ends the call,
    // so a PMT is not made without one.
    u32 ulRet = TS_CreatePAT(pstMux);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "File_CreatePacketDec Failed, TS_CreatePAT Failed, Error[0x%x].", ulRet);
        return ulRet;
    }
    ulRet = TS_CreatePMT(pstMux);
    return ulRet;
}

u32 File_CreateRecordPacker(u32 ulVideoPayload, u32 ulAudioPayload, TS_MUX_S *pstMux) {
    if (pstMux == nullptr) {
        return FILE_ERR_PARAM;
    }
    pstMux->lVideoPayload = static_cast<i32>(ulVideoPayload);
    pstMux->lAudioPayload = static_cast<i32>(ulAudioPayload);
    // Unlike File_CreatePacketDec, this one declares no metadata stream.
    pstMux->lMetaPayload = TQPLAYER_PAYLOAD_NONE;
    // The tables are made afresh for these streams.
    pstMux->ulPatCrc = 0;
    pstMux->ulPmtCrc = 0;
    const u32 ulRet = TS_CreatePAT(pstMux);
    return ulRet != PLAYER_OK ? ulRet : TS_CreatePMT(pstMux);
}

// Packs one frame into TS packets in the muxer's own buffer and returns a pointer into it, so the
// caller must write the bytes out before the next call with this muxer. The pointers are set even
// when packing fails, so the result has to be checked first.
u32 File_PacketData(TS_MUX_S *pstMux, TQPLAYER_FRAME_INFO_S *pstFrame, u32 ulRecode, u8 **ppucData,
                    u32 *pulLen) {
    if (pstMux == nullptr || pstFrame == nullptr || ppucData == nullptr || pulLen == nullptr) {
        return FILE_ERR_PARAM;
    }
    *ppucData = nullptr;
    *pulLen = 0;
    // The packers OR flag bits into header bytes of a cleared buffer.
    std::memset(pstMux->aucOutBuf, 0, sizeof(pstMux->aucOutBuf));
    // Changes just the payload type, and does so in the caller's record. The frame's bytes are not
    // converted here.
    if (ulRecode == 1 && (pstFrame->lPayloadType == TQPLAYER_PAYLOAD_G711U ||
                          pstFrame->lPayloadType == TQPLAYER_PAYLOAD_G711A ||
                          pstFrame->lPayloadType == TQPLAYER_PAYLOAD_AAC)) {
        pstFrame->lPayloadType = TQPLAYER_PAYLOAD_MP2;
    }
    u32 ulRet = TS_PackFirstPacket(pstFrame, pstMux);
    // The first packet is made apart, and the rest follow until the packer reports something other
    // than more to come, be it success or an error.
    while (ulRet == FILE_ERR_MORE_PACKETS) {
        ulRet = TS_PackNextPacket(pstFrame, pstMux);
    }
    *ppucData = pstMux->aucOutBuf;
    *pulLen = pstMux->ulOutLen;
    // Reset after the length has been handed out, and on failure too, so that the next frame
    // starts at the head of the buffer instead of behind this one.
    pstMux->ulOutLen = 0;
    pstMux->ulPackedBytes = 0;
    return ulRet;
}
