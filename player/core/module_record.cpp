#include "player/core/module_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "player/core/codec.h"
#include "player/core/com_report.h"
#include "player/base/jqp_public.h"
#include "player/core/module_fileplay.h"
#include "player/core/module_scramble.h"
#include "player/core/module_sei.h"
#include "player/core/net_recv.h"
#include "player/base/player_os.h"
#include "player/core/sps_reader.h"
#include "player/formats/mp4_parse.h"

namespace {

constexpr u32 kPortMissing = PLAYER_ERR_PORT;
constexpr u32 kRecordSlot = 2048;
constexpr useconds_t kEmptyPollUs = 40 * 1000;
constexpr useconds_t kAdderWaitUs = 1000;
constexpr u64 kMaxTimeJump = 90100;
constexpr u32 kTenYears = 315360000;
constexpr u32 kSeconds1900To1970 = 2208988800U;
// Recordings are the user's files, readable by others, never executable.
constexpr u32 kRecordFileMode = 0644;
// A name is renumbered at most this often before the search gives up.
constexpr u32 kMaxRenumber = 9999;
constexpr u32 kAacRates[12] = {96000, 88200, 64000, 48000, 44100, 32000,
                               24000, 22050, 16000, 12000, 11025, 8000};

enum class Box { kNone, kMp4, kTs, kAvi };
enum class Streams { kBoth, kAudio, kVideo };
enum class Final { kPlain, kEndTime, kStreamTimes };

struct FormatRow {
    Box enBox;
    bool bStartTime;
    bool bNumbered;
    Streams enStreams;
    bool bSplit;
    Final enFinal;
};

constexpr FormatRow kFormats[RECORD_FORMAT_MAX + 1] = {
    {Box::kMp4, false, false, Streams::kBoth, true, Final::kPlain},        // 0
    {Box::kTs, false, false, Streams::kBoth, true, Final::kPlain},         // 1
    {Box::kMp4, true, false, Streams::kBoth, true, Final::kEndTime},       // 2
    {Box::kTs, true, false, Streams::kBoth, true, Final::kEndTime},        // 3
    {Box::kTs, false, false, Streams::kAudio, false, Final::kPlain},       // 4
    {Box::kMp4, false, false, Streams::kAudio, false, Final::kPlain},      // 5
    {Box::kTs, true, false, Streams::kAudio, false, Final::kEndTime},      // 6
    {Box::kMp4, true, false, Streams::kAudio, false, Final::kEndTime},     // 7
    {Box::kMp4, true, true, Streams::kBoth, true, Final::kStreamTimes},    // 8
    {Box::kTs, true, true, Streams::kBoth, true, Final::kStreamTimes},     // 9
    {Box::kMp4, true, true, Streams::kAudio, false, Final::kStreamTimes},  // 10
    {Box::kTs, true, true, Streams::kAudio, false, Final::kStreamTimes},   // 11
    {Box::kMp4, true, true, Streams::kVideo, true, Final::kStreamTimes},   // 12
    {Box::kTs, true, true, Streams::kVideo, true, Final::kStreamTimes},    // 13
    {Box::kAvi, false, false, Streams::kBoth, true, Final::kPlain},        // 14
    {Box::kAvi, true, false, Streams::kBoth, true, Final::kEndTime},       // 15
    {Box::kAvi, false, false, Streams::kAudio, false, Final::kPlain},      // 16
    {Box::kAvi, true, false, Streams::kAudio, false, Final::kEndTime},     // 17
    {Box::kAvi, true, true, Streams::kBoth, true, Final::kStreamTimes},    // 18
    {Box::kAvi, true, true, Streams::kAudio, false, Final::kStreamTimes},  // 19
    {Box::kAvi, true, true, Streams::kVideo, true, Final::kStreamTimes},   // 20
};

tagRecordInfoS g_astRecord[PLAYER_MAX_PORT];
std::atomic<bool> g_abRecordPort[PLAYER_MAX_PORT];

int P(const tagPlayerPortS *pstPort) { return static_cast<int>(pstPort->ulPort); }

tagRecordInfoS &Info(const tagPlayerPortS *pstPort) { return g_astRecord[pstPort->ulPort]; }

Box BoxOf(u32 ulFormat) {
    return ulFormat <= RECORD_FORMAT_MAX ? kFormats[ulFormat].enBox : Box::kNone;
}

const char *ExtOf(Box enBox) {
    switch (enBox) {
        case Box::kMp4: return ".mp4";
        case Box::kTs: return ".ts";
        case Box::kAvi: return ".avi";
        default: return "";
    }
}

// Kind of Player_IsFileExist for the finished names of a container.
u32 NumberKindOf(Box enBox) {
    switch (enBox) {
        case Box::kMp4: return 8;
        case Box::kTs: return 9;
        default: return 18;
    }
}

bool IsAudio(u32 ulCodec) {
    return ulCodec == CODEC_G711U || ulCodec == CODEC_AAC || ulCodec == CODEC_G711A;
}
bool IsVideo(u32 ulCodec) { return ulCodec == CODEC_H264 || ulCodec == CODEC_H265; }

// The part of a path after its last "/": every name edit stays inside it.
char *NameOf(char *pcPath) {
    char *pcSlash = std::strrchr(pcPath, '/');
    return pcSlash != nullptr ? pcSlash + 1 : pcPath;
}

void Now(struct tm *pstTm) { JQP_GetLocalTime(pstTm); }

// The file being written is always "<base>.temp", however long the base.
void MakeTempPath(tagRecordInfoS &stInfo) {
    static constexpr char kTemp[] = ".temp";
    const size_t ulBase = strnlen(stInfo.szRecordBaseName, RECORD_PATH_SIZE - sizeof(kTemp));
    std::memcpy(stInfo.szRecordPath, stInfo.szRecordBaseName, ulBase);
    std::memcpy(stInfo.szRecordPath + ulBase, kTemp, sizeof(kTemp));
}

int AppendTime(char *pcOut, size_t ulSize, const char *pcMark, const struct tm &stTm) {
    return std::snprintf(pcOut, ulSize, "%s%04d%02d%02d%02d%02d%02d", pcMark, stTm.tm_year,
                         stTm.tm_mon, stTm.tm_mday, stTm.tm_hour, stTm.tm_min, stTm.tm_sec);
}

void CopyText(char *pcDst, size_t ulSize, const char *pcSrc) {
    std::snprintf(pcDst, ulSize, "%s", pcSrc);
}

u32 SendReport(u32 ulPort, u32 ulCode, u32 ulValue, const char *pcPath) {
    return Report_PostMsg(PLAYER_MSG_RECORD, ulPort, ulCode, ulValue, pcPath);
}

u64 *AacCounterOf(void *pvUser) {
    auto *pstPort = static_cast<tagPlayerPortS *>(pvUser);
    return pstPort != nullptr ? &Info(pstPort).ullAacCount : nullptr;
}

// Stream time stamps become a per-file time line that starts near 0 and
// never jumps. ulDivisor 90 gives milliseconds, 1 keeps 90 kHz ticks; the
// sum is kept in ticks, so that a frame interval that is no whole number of
// milliseconds (66.67 at 15 frames/s) does not drift the file's clock.
void Rebase(tagRecordInfoS &stInfo, u64 ullStamp, u64 ullDivisor) {
    const u64 ullPrev = stInfo.ullRecordPrevTimeStamp;
    u64 ullDelta = stInfo.ullLastDelta;
    if (ullStamp > ullPrev && ullStamp <= ullPrev + kMaxTimeJump) {
        ullDelta = ullStamp - ullPrev;
    } else if (ullStamp == ullPrev) {
        ullDelta = 0;
    }
    stInfo.ullLastDelta = ullDelta;
    stInfo.ullRecordTicks += ullDelta;
    stInfo.ullRecordTimeBase = stInfo.ullRecordTicks / ullDivisor;
    stInfo.ullRecordPrevTimeStamp = ullStamp;
}

void UpdatePlayTimes(tagRecordInfoS &stInfo, const tagPlayerPortS *pstRec) {
    const u32 ulPlay = pstRec->stVideoRtp.ulPlayTime;
    if (stInfo.bFirstFrameSeen == 0) {
        stInfo.ulRecordFirstPlayTime = ulPlay;
        stInfo.bFirstFrameSeen = 1;
    }
    stInfo.ulRecordLastPlayTime = ulPlay;
}

// Name of a finished file of the stream-times codes: the local times of its
// first and last frame, or the end time when the stream carries none.
void StreamTimesName(const tagRecordInfoS &stInfo, Box enBox, bool bSplit, u32 ulPort, char *pcOut,
                     size_t ulSize) {
    const char *pcExt = ExtOf(enBox);
    struct tm stNow {};
    Now(&stNow);
    if (stInfo.ulRecordFirstPlayTime != 0 && stInfo.ulRecordLastPlayTime != 0) {
        struct tm stFirst {};
        struct tm stLast {};
        Player_PlayTimeToLocalTime(stInfo.ulRecordFirstPlayTime, &stFirst);
        Player_PlayTimeToLocalTime(stInfo.ulRecordLastPlayTime, &stLast);
        CopyText(pcOut, ulSize, stInfo.szRecordPath);
        char *pcUnder = std::strrchr(NameOf(pcOut), '_');
        if (pcUnder == nullptr) {
            if (bSplit) {
                PLAYER_LOG(PLAYER_LOG_WARN,
                           "Port[%03d] Player_CreateNewFile Warning, Invalid File Name.",
                           static_cast<int>(ulPort));
            }
        } else {
            const size_t ulAt = static_cast<size_t>(pcUnder - pcOut);
            const int iLen = AppendTime(pcUnder, ulSize - ulAt, "_S", stFirst);
            if (iLen > 0 && static_cast<size_t>(iLen) < ulSize - ulAt) {
                const size_t ulAt2 = ulAt + static_cast<size_t>(iLen);
                const int iLen2 = AppendTime(pcOut + ulAt2, ulSize - ulAt2, "_E", stLast);
                if (iLen2 > 0 && static_cast<size_t>(iLen2) < ulSize - ulAt2) {
                    const size_t ulAt3 = ulAt2 + static_cast<size_t>(iLen2);
                    CopyText(pcOut + ulAt3, ulSize - ulAt3, pcExt);
                }
            }
        }
    } else {
        char szEnd[32];
        AppendTime(szEnd, sizeof(szEnd), "_E", stNow);
        std::snprintf(pcOut, ulSize, "%s%s%s", stInfo.szRecordBaseName, szEnd, pcExt);
    }
    Player_IsFileExist(NumberKindOf(enBox), pcOut, static_cast<u32>(ulSize));
}

// Final name of the finished current file of a format.
void FinalName(const tagRecordInfoS &stInfo, u32 ulFormat, bool bSplit, u32 ulPort, char *pcOut,
               size_t ulSize) {
    const FormatRow &stRow = kFormats[ulFormat];
    const char *pcExt = ExtOf(stRow.enBox);
    if (stRow.enFinal == Final::kStreamTimes) {
        StreamTimesName(stInfo, stRow.enBox, bSplit, ulPort, pcOut, ulSize);
    } else if (stRow.enFinal == Final::kEndTime) {
        struct tm stNow {};
        Now(&stNow);
        char szEnd[32];
        AppendTime(szEnd, sizeof(szEnd), "_E", stNow);
        std::snprintf(pcOut, ulSize, "%s%s%s", stInfo.szRecordBaseName, szEnd, pcExt);
    } else {
        std::snprintf(pcOut, ulSize, "%s%s", stInfo.szRecordBaseName, pcExt);
    }
}

// Moves the finished file to its final name and reports where it really is:
// the final name, or the temporary one with the error when it could not be
// moved or could not be finished.
void FinishAndReport(tagPlayerPortS *pstPort, u32 ulFormat, bool bSplit, u32 ulCode,
                     const char *pcLogPrefix) {
    tagRecordInfoS &stInfo = Info(pstPort);
    char szFinal[RECORD_PATH_SIZE];
    FinalName(stInfo, ulFormat, bSplit, pstPort->ulPort, szFinal, sizeof(szFinal));
    i32 lError = stInfo.lFileError;
    const char *pcReport = szFinal;
    if (std::rename(stInfo.szRecordPath, szFinal) != 0) {
        lError = errno != 0 ? errno : EIO;
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] %s: Rename Failed, Error:[%d], File:(%s).",
                   P(pstPort), pcLogPrefix, static_cast<int>(lError), stInfo.szRecordPath);
        pcReport = stInfo.szRecordPath;
    } else if (lError != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] %s: File Not Complete, Error:[%d], File:(%s).",
                   P(pstPort), pcLogPrefix, static_cast<int>(lError), szFinal);
    }
    const u32 ulSend = SendReport(pstPort->ulPort, ulCode, static_cast<u32>(lError), pcReport);
    if (ulSend != PLAYER_OK) {
        if (ulCode == RECORD_MSG_STOPPED) {
            PLAYER_LOG(PLAYER_LOG_WARN,
                       "Port[%03d] Player_StopRecord Warning: Send Report Failed, Error:[0x%x].",
                       P(pstPort), ulSend);
        } else {
            PLAYER_LOG(PLAYER_LOG_WARN,
                       "Port[%03d] Player_CreateNewFile Warning, Send Report Failed, Error:[0x%x].",
                       P(pstPort), ulSend);
        }
    }
}

// Releases an MP4 writer whose write failed; the file it wrote is not
// finished, and the next key frame starts a new file.
bool DropMp4Writer(tagPlayerPortS *pstPort, i32 lResult) {
    tagRecordInfoS &stInfo = Info(pstPort);
    i32 lError = MP4Writer_GetError(stInfo.pstRecordMp4Writer);
    if (lError == 0) {
        lError = lResult < 0 ? -lResult : EIO;
    }
    MP4Writer_Release(stInfo.pstRecordMp4Writer);
    stInfo.pstRecordMp4Writer = nullptr;
    stInfo.bFileBroken = 1;
    stInfo.lFileError = lError;
    return lError == ENOSPC;
}

// Finishes the current file of a container; the error of an unfinished one
// is kept for its report.
void CloseCurrentFile(tagRecordInfoS &stInfo, Box enBox) {
    if (enBox == Box::kMp4) {
        if (stInfo.pstRecordMp4Writer != nullptr) {
            const i32 lRet = MP4Writer_Destroy(stInfo.pstRecordMp4Writer);
            if (lRet != 0 && stInfo.lFileError == 0) {
                stInfo.lFileError = -lRet;
            }
            stInfo.pstRecordMp4Writer = nullptr;
        }
        if (stInfo.lRecordMp4Fd >= 0) {
            MP4Writer_CloseFile(stInfo.lRecordMp4Fd);
            stInfo.lRecordMp4Fd = -1;
        }
    } else if (enBox == Box::kAvi) {
        if (stInfo.pRecordAviHandle != nullptr) {
            AVI_FileClose(&stInfo.ulRecordAviReady, stInfo.pRecordAviHandle);
            stInfo.pRecordAviHandle = nullptr;
        }
    } else if (enBox == Box::kTs) {
        stInfo.ulRecordTsReady = 0;
        if (stInfo.pRecordTsFile != nullptr) {
            if (std::fclose(stInfo.pRecordTsFile) != 0 && stInfo.lFileError == 0) {
                stInfo.lFileError = errno != 0 ? errno : EIO;
            }
            stInfo.pRecordTsFile = nullptr;
        }
    }
}

// Opens the current path for a container; 0 or the start's error code.
u32 OpenCurrentFile(tagPlayerPortS *pstPort, Box enBox, bool bLogStart) {
    tagRecordInfoS &stInfo = Info(pstPort);
    if (enBox == Box::kTs) {
        u32 ulErr = 0;
        stInfo.pRecordTsFile = JQP_FileOpen(stInfo.szRecordPath, "wb", &ulErr);
        if (stInfo.pRecordTsFile == nullptr) {
            if (bLogStart) {
                PLAYER_LOG(PLAYER_LOG_ERROR,
                           "Port[%03d] Player_StartRecord: fopen Failed, Error:[0x%x].", P(pstPort),
                           ulErr);
            }
            return RECORD_ERR_OPEN;
        }
    } else if (enBox == Box::kMp4) {
        JQP_CreateDir(stInfo.szRecordPath);
        stInfo.lRecordMp4Fd =
            MP4Writer_OpenFile(stInfo.szRecordPath, O_WRONLY | O_CREAT | O_TRUNC, kRecordFileMode);
        if (stInfo.lRecordMp4Fd <= 0) {
            if (stInfo.lRecordMp4Fd == 0) {
                MP4Writer_CloseFile(0);
            }
            stInfo.lRecordMp4Fd = -1;
            if (bLogStart) {
                PLAYER_LOG(PLAYER_LOG_ERROR,
                           "Port[%03d] Player_StartRecord: fopen mp4 File Failed.", P(pstPort));
            }
            return RECORD_ERR_OPEN;
        }
    } else {
        JQP_CreateDir(stInfo.szRecordPath);
        stInfo.pRecordAviHandle = AVI_CreateAviFile(stInfo.szRecordPath);
        if (stInfo.pRecordAviHandle == nullptr) {
            if (bLogStart) {
                PLAYER_LOG(PLAYER_LOG_ERROR,
                           "Port[%03d] Player_StartRecord: fopen AVI File Failed.", P(pstPort));
            }
            return RECORD_ERR_OPEN;
        }
    }
    stInfo.bFileBroken = 0;
    stInfo.lFileError = 0;
    stInfo.ullAacCount = 0;
    return PLAYER_OK;
}

void FreeRecordPort(tagPlayerPortS *pstPort) {
    tagPlayerPortS *pstRec = pstPort->pstRecordPort;
    if (pstRec == nullptr) {
        return;
    }
    std::free(pstRec->pcFrameDataAddr);
    pstRec->pcFrameDataAddr = nullptr;
    std::free(pstRec->pcRtpAudioFrameDataAddr);
    pstRec->pcRtpAudioFrameDataAddr = nullptr;
    pstPort->pstRecordPort = nullptr;
    const u32 ulRecPort = pstRec->ulPort;
    g_abRecordPort[ulRecPort].store(false);
    Player_FreePort(ulRecPort);
}

// Stops producers from touching the record queue, waits for the ones that
// are adding to it right now, then tells the record thread that nothing more
// comes.
void StopProducers(tagPlayerPortS *pstPort) {
    pstPort->ulRecordFlag.store(0);
    tagRecordInfoS &stInfo = Info(pstPort);
    while (stInfo.ulAdders.load() != 0) {
        usleep(kAdderWaitUs);
    }
    stInfo.bQueueClosed.store(1);
}

// Audio transcoding through the record codec pair: decode the frame, then
// encode into ulEncCodec with the given callback. bRepeat feeds the encoder
// until it reports the decoded block consumed (the AAC encoder works in
// 1024-sample frames).
struct TranscodeTexts {
    const char *pcDecCreate;
    const char *pcDecode;
    const char *pcEncCreate;
};

constexpr TranscodeTexts kRecordThreadTexts = {
    "Port[%03d] Record Thread: CODE_CreateCode Payload[%d] Failed, Error:[0x%x].",
    "Port[%03d] Record Thread: CODE_Decoder Failed, Error:[0x%x].",
    "Port[%03d] Record Thread: CODE_CreateCode Failed, Error:[0x%x].",
};

u32 Transcode(tagPlayerPortS *pstPort, u32 ulEncCodec, CODE_DATA_CB pfnCb, bool bRepeat,
              u64 ullTime, const TranscodeTexts &stTexts, const char *pcSetCbText) {
    tagRecordInfoS &stInfo = Info(pstPort);
    tagPlayerPortS *pstRec = pstPort->pstRecordPort;
    const PLAYER_CUR_FRAME_S &stCur = pstRec->stCurFrame;
    tagCodecS &stDec = pstPort->stRecordAudioDec;
    tagCodecS &stEnc = pstPort->stRecordAudioEnc;
    const bool bRenew = stInfo.ulRecordCodecReady == 0 || stInfo.ulAudioCodecChanged == 1;
    if (bRenew && stInfo.ulRecordCodecReady == 1) {
        CODE_FreeCode(&stDec);
        CODE_FreeCode(&stEnc);
        stInfo.ulRecordCodecReady = 0;
    }
    tagDecodedFrameS stPcm{};
    u32 ulRate = 8000;
    stEnc.bInputDone = 1;
    bool bFirst = true;
    do {
        if (bFirst) {
            bFirst = false;
            if (stInfo.ulRecordCodecReady == 0) {
                const u32 ulRet =
                    CODE_CreateCode(CODEC_MODE_DECODER, stCur.enCodec, nullptr, &stDec);
                if (ulRet != PLAYER_OK) {
                    PLAYER_LOG(PLAYER_LOG_ERROR, stTexts.pcDecCreate, P(pstPort),
                               static_cast<int>(stCur.enCodec), ulRet);
                    return ulRet;
                }
            }
            tagCodecInputS stIn{const_cast<u8 *>(stCur.pucData), stCur.ulLen, stCur.u64TimeStamp,
                                stCur.lFrameType};
            const u32 ulRet = CODE_Decoder(&stDec, &stIn, 0, &stPcm, 0);
            if (ulRet != PLAYER_OK) {
                PLAYER_LOG(PLAYER_LOG_ERROR, stTexts.pcDecode, P(pstPort), ulRet);
                if (stInfo.ulRecordCodecReady == 0) {
                    CODE_FreeCode(&stDec);
                }
                return ulRet;
            }
            stPcm.u64TimeStamp = ullTime;
            stPcm.enCodec = stCur.enCodec;
            if (stCur.enCodec == CODEC_AAC) {
                const u32 ulIndex = Player_AudioInfoOf(pstPort).ucSampleRateIndex;
                if (ulIndex > 11) {
                    PLAYER_LOG(PLAYER_LOG_ERROR,
                               "Port[%03d] Record Thread: Error Sample Rate Index:[%d].",
                               P(pstPort), static_cast<int>(ulIndex));
                    if (stInfo.ulRecordCodecReady == 0) {
                        CODE_FreeCode(&stDec);
                    }
                    return PLAYER_ERR_PARAM;
                }
                ulRate = kAacRates[ulIndex];
            }
            stPcm.ulSampleRate = ulRate;
        }
        if (stInfo.ulRecordCodecReady == 0) {
            if (ulEncCodec == CODEC_AAC) {
                stEnc.ulSampleRate = ulRate;
            }
            u32 ulRet = CODE_CreateCode(CODEC_MODE_ENCODER, ulEncCodec, &stPcm, &stEnc);
            if (ulRet != PLAYER_OK) {
                PLAYER_LOG(PLAYER_LOG_ERROR, stTexts.pcEncCreate, P(pstPort), ulRet);
                CODE_FreeCode(&stDec);
                return ulRet;
            }
            ulRet = ulEncCodec == CODEC_AAC ? CODE_SetAacDataCallBack(&stEnc, pfnCb, pstPort)
                                            : CODE_SetMp2DataCallBack(&stEnc, pfnCb, pstPort);
            if (ulRet != PLAYER_OK) {
                PLAYER_LOG(PLAYER_LOG_ERROR, pcSetCbText, P(pstPort), ulRet);
                CODE_FreeCode(&stDec);
                CODE_FreeCode(&stEnc);
                return ulRet;
            }
            stInfo.ulRecordCodecReady = 1;
            stInfo.ulAudioCodecChanged = 0;
            stEnc.bInputDone = 1;
        }
        const u32 ulRet = CODE_Encoder(&stEnc, &stPcm, nullptr);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_Encoder Failed, Error:[0x%x].", ulRet);
            return ulRet;
        }
    } while (bRepeat && stEnc.bInputDone == 0);
    return PLAYER_OK;
}

// The disk is full: the recording stops writing until it is stopped.
bool ReportDiskFull(tagPlayerPortS *pstPort) {
    const u32 ulSend = SendReport(pstPort->ulPort, RECORD_MSG_DISK_FULL, ENOSPC, nullptr);
    if (ulSend != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_WARN,
                   "Port[%03d] Record Thread Warning: Send Report Failed, Error[0x%x].", P(pstPort),
                   ulSend);
    }
    return true;
}

// MP4 path of one frame; true when the record thread must end.
bool Mp4Path(tagPlayerPortS *pstPort) {
    tagRecordInfoS &stInfo = Info(pstPort);
    tagPlayerPortS *pstRec = pstPort->pstRecordPort;
    const PLAYER_CUR_FRAME_S &stCur = pstRec->stCurFrame;
    const u32 ulFormat = stInfo.ulRecordFormat;
    if (stInfo.pstRecordMp4Writer == nullptr) {
        if (stInfo.bFileBroken == 1 || stInfo.lRecordMp4Fd < 0) {
            return false;
        }
        const u32 ulRet = Player_Mp4EncInit(pstPort);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Port[%03d] Record Thread: Player_Mp4EncInit Failed, Error:[0x%x].",
                       P(pstPort), ulRet);
            return false;
        }
    }
    if (IsVideo(stCur.enCodec)) {
        Rebase(stInfo, stCur.u64TimeStamp, 90);
        tagMp4FrameS stFrame{0,
                             stCur.pucData,
                             stCur.ulLen,
                             stCur.lFrameType == 0 ? 1U : 0U,
                             static_cast<i64>(stInfo.ullRecordTimeBase),
                             pstPort->stStat.ulFrameRate,
                             static_cast<i64>(stInfo.ullRecordFrameCount++)};
        stInfo.ullLastVideoTime = stInfo.ullRecordTimeBase;
        if (kFormats[ulFormat].enStreams != Streams::kAudio) {
            const i32 lRet = MP4Writer_WriteFrame(stInfo.pstRecordMp4Writer, &stFrame);
            if (lRet < 0) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Record Thread: Call mp4_enc_frame Failed.",
                           P(pstPort));
                return DropMp4Writer(pstPort, lRet) && ReportDiskFull(pstPort);
            }
        }
        UpdatePlayTimes(stInfo, pstRec);
        return false;
    }
    if (IsAudio(stCur.enCodec)) {
        if (kFormats[ulFormat].enStreams != Streams::kVideo) {
            Transcode(pstPort, CODEC_AAC, Player_AacWriteToMp4, true, stInfo.ullLastVideoTime,
                      kRecordThreadTexts,
                      "Port[%03d] Record Thread: CODE_SetBbcDataCallBack Failed, Error:[0x%x].");
        }
        // A full disk met by the encoder callback ends the recording's writing.
        return stInfo.bFileBroken == 1 && stInfo.lFileError == ENOSPC && ReportDiskFull(pstPort);
    }
    // MP2 audio is not stored in MP4 recordings: their audio track is AAC.
    return false;
}

// AVI path of one frame.
void AviPath(tagPlayerPortS *pstPort) {
    tagRecordInfoS &stInfo = Info(pstPort);
    tagPlayerPortS *pstRec = pstPort->pstRecordPort;
    const PLAYER_CUR_FRAME_S &stCur = pstRec->stCurFrame;
    const u32 ulFormat = stInfo.ulRecordFormat;
    if (stInfo.pRecordAviHandle != nullptr && stInfo.ulRecordAviReady == 0) {
        const u32 ulRet = Player_AviEncInit(pstPort);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Port[%03d] Record Thread: Player_AviEncInit Failed, Error:[0x%x].",
                       P(pstPort), ulRet);
            return;
        }
    }
    AVI_ENC_FRAME_S stFrame{};
    if (IsVideo(stCur.enCodec) || stCur.enCodec == CODEC_JPEG) {
        Rebase(stInfo, stCur.u64TimeStamp, 90);
        stFrame = {0,
                   stCur.pucData,
                   stCur.ulLen,
                   (stCur.lFrameType == 0 || stCur.enCodec == CODEC_JPEG) ? 1U : 0U,
                   stInfo.ullRecordTimeBase,
                   pstPort->stStat.ulFrameRate};
        stInfo.ullLastVideoTime = stCur.u64TimeStamp;
    } else if (IsAudio(stCur.enCodec)) {
        if (ulFormat != 20) {
            Transcode(pstPort, CODEC_MP2, Player_Mp2WriteToAvi, false, stInfo.ullLastVideoTime,
                      kRecordThreadTexts,
                      "Port[%03d] Record Thread: CODE_SetMp2DataCallBack Failed, Error:[0x%x].");
        }
        return;
    } else if (stCur.enCodec == CODEC_MP2) {
        if (ulFormat == 20) {
            return;
        }
        stFrame = {1, stCur.pucData, stCur.ulLen, 1, stInfo.ullLastVideoTime, 0};
    } else {
        return;
    }
    if (ulFormat == 14 || ulFormat == 15 || ulFormat == 18 || ulFormat == 20) {
        if (AVI_EncFrame(stInfo.pRecordAviHandle, &stFrame) != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Record Thread: Call AVI_enc_frame Failed.",
                       P(pstPort));
            return;
        }
    }
    UpdatePlayTimes(stInfo, pstRec);
}

// TS path of one frame; true when the record thread must end.
bool TsPath(tagPlayerPortS *pstPort) {
    tagRecordInfoS &stInfo = Info(pstPort);
    tagPlayerPortS *pstRec = pstPort->pstRecordPort;
    PLAYER_CUR_FRAME_S &stCur = pstRec->stCurFrame;
    const u32 ulFormat = stInfo.ulRecordFormat;
    const bool bAudioOnly = kFormats[ulFormat].enStreams == Streams::kAudio;
    if (stInfo.ulRecordTsReady == 0) {
        const u32 ulVideo = bAudioOnly ? PLAYER_CODEC_NONE : stCur.enCodec;
        const u32 ulRet = File_CreatePacketDec(1, ulVideo, 1, stInfo.pstRecordTsPacker);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Port[%03d] Record Thread: File_CreatePacketDec Failed, Error:[0x%x].",
                       P(pstPort), ulRet);
            return false;
        }
        stInfo.ullRecordPrevTimeStamp = stCur.u64TimeStamp;
        stInfo.ullRecordTimeBase = 0;
        stInfo.ullRecordTicks = 0;
        stInfo.ulRecordTsReady = 1;
    }
    if (IsAudio(stCur.enCodec)) {
        if (ulFormat != 13) {
            const u32 ulRet = RecordTSAudio(pstPort, stInfo.ullLastVideoTime);
            if (ulRet != PLAYER_OK) {
                PLAYER_LOG(PLAYER_LOG_WARN,
                           "Port[%03d] Record Thread: Record TS Audio Failed, Error:[0x%x].",
                           P(pstPort), ulRet);
            }
        }
    } else if (bAudioOnly) {
        stInfo.ullLastVideoTime = stCur.u64TimeStamp;
    } else {
        Rebase(stInfo, stCur.u64TimeStamp, 1);
        stInfo.ullLastVideoTime = stInfo.ullRecordTimeBase;
        TQPLAYER_FRAME_INFO_S stFrame{stCur.pucData, static_cast<i32>(stCur.ulLen),
                                      static_cast<i32>(stCur.enCodec),
                                      static_cast<u32>(stCur.lFrameType), stInfo.ullRecordTimeBase};
        u8 *pucPacked = nullptr;
        u32 ulPacked = 0;
        u32 ulRet = File_PacketData(stInfo.pstRecordTsPacker, &stFrame, 1, &pucPacked, &ulPacked);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Port[%03d] Record Thread: File_PacketData Failed, Error:[0x%x].",
                       P(pstPort), ulRet);
            return true;
        }
        ulRet = JQP_FileWrite(stInfo.pRecordTsFile, pucPacked, ulPacked);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Port[%03d] Record Thread: JQP_FileWrite Failed, Error:[0x%x].", P(pstPort),
                       ulRet);
            stInfo.lFileError = ENOSPC;
            if (ulRet == PLAYER_ERR_DISK_FULL) {
                const u32 ulSend = SendReport(pstPort->ulPort, RECORD_MSG_DISK_FULL, 0, nullptr);
                if (ulSend != PLAYER_OK) {
                    PLAYER_LOG(PLAYER_LOG_WARN,
                               "Port[%03d] Record Thread Warning: Send Report Failed, Error[0x%x].",
                               P(pstPort), ulSend);
                }
            }
            return true;
        }
    }
    UpdatePlayTimes(stInfo, pstRec);
    return false;
}

}  // namespace

u32 Player_RecordAddPacket(tagPlayerPortS *pstPort, const u8 *pucData, u32 ulLen) {
    if (pstPort == nullptr || pucData == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    tagRecordInfoS &stInfo = Info(pstPort);
    stInfo.ulAdders.fetch_add(1);
    u32 ulRet = PLAYER_OK;
    if (pstPort->ulRecordFlag.load() != 0) {
        ulRet =
            QUEUE_AddStreamPacket(pucData, ulLen, pstPort->pstPayloadMap, &pstPort->stRecordQueue);
    }
    stInfo.ulAdders.fetch_sub(1);
    return ulRet;
}

bool Player_IsRecordPort(u32 ulPort) {
    return ulPort < PLAYER_MAX_PORT && g_abRecordPort[ulPort].load();
}

const tagRecordInfoS *Player_GetRecordInfo(u32 ulPort) {
    return ulPort < PLAYER_MAX_PORT ? &g_astRecord[ulPort] : nullptr;
}

void Player_PlayTimeToLocalTime(u32 ulPlayTime, struct tm *pstTm) {
    if (pstTm == nullptr) {
        return;
    }
    u64 ullTime = ulPlayTime;
    const u64 ullNow = static_cast<u64>(std::time(nullptr));
    if (ullTime > ullNow + kTenYears && ullTime >= kSeconds1900To1970) {
        ullTime -= kSeconds1900To1970;
    }
    const time_t tTime = static_cast<time_t>(ullTime);
    localtime_r(&tTime, pstTm);
    pstTm->tm_year += 1900;
    pstTm->tm_mon += 1;
}

u32 Player_IsFileExist(u32 ulKind, char *pcPath, u32 ulSize) {
    if (pcPath == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Player_IsFileExist: Invalid Param, File Path is NULL.");
        return PLAYER_ERR_PARAM;
    }
    if (std::strlen(pcPath) + 5 > ulSize) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Player_IsFileExist: File Path Len Not Enough, File path:(%s), Size:[%d].",
                   pcPath, static_cast<int>(ulSize));
        return PLAYER_ERR_PARAM;
    }
    const char *pcExt = nullptr;
    const char *pcNumbered = nullptr;
    const char *pcNotFound = nullptr;
    switch (ulKind) {
        case 8:
        case 12: pcExt = ".mp4", pcNumbered = "(%d).mp4", pcNotFound = "Not Mp4 File"; break;
        case 9:
        case 13: pcExt = ".ts", pcNumbered = "(%d).ts", pcNotFound = "Not TS File"; break;
        case 18:
        case 20: pcExt = ".avi", pcNumbered = "(%d).avi", pcNotFound = "Not AVI File"; break;
        case RECORD_KIND_TEMP:
            pcExt = ".temp", pcNumbered = "(%d).temp", pcNotFound = "Not Temp File";
            break;
        default: return PLAYER_OK;
    }
    for (u32 n = 1; access(pcPath, F_OK) == 0; ++n) {
        char *pcName = NameOf(pcPath);
        char *pcAt = std::strchr(pcName, '(');
        if (pcAt == nullptr) {
            pcAt = std::strstr(pcName, pcExt);
        }
        if (pcAt == nullptr) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Player_IsFileExist: %s, File Path: %s.", pcNotFound,
                       pcPath);
            return PLAYER_ERR_PARAM;
        }
        const size_t ulRoom = ulSize - static_cast<size_t>(pcAt - pcPath);
        const int iLen = std::snprintf(pcAt, ulRoom, pcNumbered, static_cast<int>(n));
        // A number that no longer fits, or an endless run of taken names,
        // would loop forever on the same text.
        if (iLen < 0 || static_cast<size_t>(iLen) >= ulRoom || n >= kMaxRenumber) {
            return PLAYER_ERR_PARAM;
        }
    }
    return PLAYER_OK;
}

u32 Player_PayloadToMp4Type(u32 ulCodec, u32 *pulVideoType) {
    if (pulVideoType == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "In param is null");
        return PLAYER_ERR_PARAM;
    }
    if (ulCodec == CODEC_H264) {
        *pulVideoType = MP4_VIDEO_H264;
        return PLAYER_OK;
    }
    if (ulCodec == CODEC_H265) {
        *pulVideoType = MP4_VIDEO_H265;
        return PLAYER_OK;
    }
    return 1;
}

u32 Player_PayloadToAviType(u32 ulCodec, u32 *pulVideoType, u32 *pulAudioType) {
    if (pulVideoType == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "PayloadToAviType Failed: Invalid VideoType Param.");
        return PLAYER_ERR_PARAM;
    }
    if (pulAudioType == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "PayloadToAviType Failed: Invalid AudioType Param.");
        return PLAYER_ERR_PARAM;
    }
    switch (ulCodec) {
        case CODEC_G711U:
        case CODEC_MP2:
        case CODEC_AAC:
        case CODEC_G711A: *pulAudioType = 0; return PLAYER_OK;
        case CODEC_H264: *pulVideoType = 2; return PLAYER_OK;
        case CODEC_JPEG: *pulVideoType = 1; return PLAYER_OK;
        case CODEC_H265: *pulVideoType = 3; return PLAYER_OK;
        default: return 1;
    }
}

// A clip of a local MP4 file that carries its recording start time starts
// where the file did plus the time played so far, not at today's clock. The
// writer keeps a UTC time and readers add the local offset back, so the time
// of day goes in as UTC on today's date.
static void FileClipStart(const tagPlayerPortS *pstPort, tagMp4EncParamS *pstParam) {
    tagFilePlayS *pstPlay = pstPort->pstFilePlay;
    if (pstPort->enStreamKind != PLAYER_STREAM_FILE || pstPlay == nullptr ||
        pstPlay->bHasRecordStartTime == 0) {
        return;
    }
    u32 ulPlayed = 0;
    if (File_GetPlayTime(&pstPlay->stFile, &ulPlayed) != PLAYER_OK) {
        return;
    }
    constexpr i64 kDay = 86400;
    const i64 llLocal = (static_cast<i64>(pstPlay->ulRecordStartTime) + ulPlayed) % kDay;
    const i64 llUtc = ((llLocal - MP4_GetLocalSecondOffset()) % kDay + kDay) % kDay;
    const i64 llNow = static_cast<i64>(std::time(nullptr));
    pstParam->ulCreateTime = static_cast<u32>(llNow - llNow % kDay + llUtc);
    pstParam->ulPlayTime = ulPlayed;
    pstParam->bPlayTimeValid = 1;
}

u32 Player_Mp4EncInit(tagPlayerPortS *pstPort) {
    tagRecordInfoS &stInfo = Info(pstPort);
    tagPlayerPortS *pstRec = pstPort->pstRecordPort;
    const PLAYER_CUR_FRAME_S &stCur = pstRec->stCurFrame;
    tagMp4EncParamS stParam{};
    u32 ulRet = Player_PayloadToMp4Type(stCur.enCodec, &stParam.ulVideoType);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_Mp4EncInit: Player_PayloadToMp4Type Failed, Error:[0x%x].",
                   P(pstPort), ulRet);
        pstRec->bWaitKeyFrame = 1;
        return ulRet;
    }
    stParam.ulFrameRate = 1000;
    if (stCur.enCodec == CODEC_H264) {
        if (stCur.lFrameType != 0) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Player_Mp4EncInit Failed, Not H.264 I Frame.",
                       P(pstPort));
            pstRec->bWaitKeyFrame = 1;
            return PLAYER_ERR_PARAM;
        }
        tagH264SpsInfoS stSps{};
        DSP_H264_PreParse(stCur.pucData, stCur.ulLen, &stSps);
        stParam.ulWidth = stSps.usWidth;
        stParam.ulHeight = stSps.usHeight == 1088 ? 1080 : stSps.usHeight;
    } else {
        tagH265SpsInfoS stSps{};
        if (DSP_H265_PreParse(stCur.pucData, stCur.ulLen, &stSps) != 1) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Player_Mp4EncInit Failed, Not H.265 I Frame.",
                       P(pstPort));
            pstRec->bWaitKeyFrame = 1;
            return PLAYER_ERR_PARAM;
        }
        stParam.ulWidth = stSps.ulWidth == 1088 ? 1080 : stSps.ulWidth;
        stParam.ulHeight = stSps.ulHeight == 1088 ? 1080 : stSps.ulHeight;
    }
    if (stParam.ulWidth == 1088) {
        stParam.ulWidth = 1080;
    }
    if (pstRec->stAudioRtp.ulPayloadKind == CODEC_AAC) {
        const TQPLAYER_AUDIO_INFO_S stAudio = Player_AudioInfoOf(pstPort);
        const u32 ulIndex = stAudio.ucSampleRateIndex;
        if (ulIndex > 11) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Record Thread: Error Sample Rate Index:[%d].",
                       P(pstPort), static_cast<int>(ulIndex));
            pstRec->bWaitKeyFrame = 1;
            return 1;
        }
        stParam.ucObjectType = stAudio.ucObjectType;
        stParam.ucSampleRateIndex = static_cast<u8>(ulIndex);
        stParam.ucChannels = stAudio.ucChannels;
        stParam.ulSampleRate = kAacRates[ulIndex];
    } else {
        stParam.ucObjectType = 2;
        stParam.ucSampleRateIndex = 11;
        stParam.ucChannels = 1;
        stParam.ulSampleRate = 8000;
    }
    stParam.ulAudioType = MP4_AUDIO_AAC;
    stParam.ulBitsPerSample = 16;
    stParam.ulChannels = 1;
    // The stream's play time, when it carries one, is the recording's start.
    u64 ullPlay = pstRec->stVideoRtp.ulPlayTime;
    if (ullPlay > static_cast<u64>(std::time(nullptr)) + kTenYears &&
        ullPlay >= kSeconds1900To1970) {
        ullPlay -= kSeconds1900To1970;
    }
    stParam.ulCreateTime = static_cast<u32>(ullPlay);
    FileClipStart(pstPort, &stParam);
    stInfo.pstRecordMp4Writer = MP4Writer_Init(&stParam, stInfo.lRecordMp4Fd);
    if (stInfo.pstRecordMp4Writer == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_Mp4EncInit Failed, Call mp4_enc_init Failed.", P(pstPort));
        pstRec->bWaitKeyFrame = 1;
        return 1;
    }
    stInfo.ullRecordFrameCount = 0;
    return PLAYER_OK;
}

u32 Player_AviEncInit(tagPlayerPortS *pstPort) {
    tagRecordInfoS &stInfo = Info(pstPort);
    tagPlayerPortS *pstRec = pstPort->pstRecordPort;
    const PLAYER_CUR_FRAME_S &stCur = pstRec->stCurFrame;
    AVI_ENC_PARAM_S stParam{};
    u32 ulAudio = 0;
    u32 ulRet = Player_PayloadToAviType(stCur.enCodec, &stParam.ulVideoType, &ulAudio);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_AviEncInit: Player_PayloadToAviType Failed, Error:[0x%x].",
                   P(pstPort), ulRet);
        pstRec->bWaitKeyFrame = 1;
        return ulRet;
    }
    auto Fix1080 = [](u32 v) { return v == 1088 ? 1080U : v; };
    if (stCur.enCodec == CODEC_H264) {
        if (stCur.lFrameType != 0) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Player_AviEncInit Failed, Not H.264 I Frame.",
                       P(pstPort));
            pstRec->bWaitKeyFrame = 1;
            return PLAYER_ERR_PARAM;
        }
        tagH264SpsInfoS stSps{};
        DSP_H264_PreParse(stCur.pucData, stCur.ulLen, &stSps);
        stParam.ulWidth = Fix1080(stSps.usWidth);
        stParam.ulHeight = Fix1080(stSps.usHeight);
        stParam.ulFrameRate = stSps.usFrameRate != 0 ? stSps.usFrameRate : 25;
    } else if (stCur.enCodec == CODEC_H265) {
        tagH265SpsInfoS stSps{};
        if (DSP_H265_PreParse(stCur.pucData, stCur.ulLen, &stSps) != 1) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Player_AviEncInit Failed, Not H.265 I Frame.",
                       P(pstPort));
            pstRec->bWaitKeyFrame = 1;
            return PLAYER_ERR_PARAM;
        }
        stParam.ulWidth = Fix1080(stSps.ulWidth);
        stParam.ulHeight = Fix1080(stSps.ulHeight);
        stParam.ulFrameRate = (stSps.ulTimeScale != 0 && stSps.ulUnitsInTick != 0)
                                  ? stSps.ulTimeScale / stSps.ulUnitsInTick
                                  : 25;
    } else if (stCur.enCodec == CODEC_JPEG) {
        stParam.ulWidth = Fix1080(pstPort->stPicture.ulWidth);
        stParam.ulHeight = Fix1080(pstPort->stPicture.ulHeight);
        stParam.ulFrameRate = pstPort->stStat.ulFrameRate == 62 ? 60 : pstPort->stStat.ulFrameRate;
    } else {
        pstRec->bWaitKeyFrame = 1;
        return 1;
    }
    stParam.ulSampleRate = 44100;
    stParam.ulBitsPerSample = 16;
    stParam.ulChannels = 1;
    stParam.ulReserved = 0;
    stParam.ulAudioType = 0;
    if (AVI_EncInit(&stParam, stInfo.pRecordAviHandle) != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_AviEncInit Failed, Call AVI_EncInit Failed.", P(pstPort));
        pstRec->bWaitKeyFrame = 1;
        return 1;
    }
    stInfo.ulRecordAviReady = 1;
    return PLAYER_OK;
}

u32 RecordTSAudio(tagPlayerPortS *pstPort, u64 ullTime) {
    static constexpr TranscodeTexts kTexts = {
        "Port[%03d] RecordTSAudio: CODE_CreateCode Payload[%d] Failed, Error:[0x%x].",
        "Port[%03d] RecordTSAudio: CODE_Decoder Failed, Error:[0x%x].",
        "Port[%03d] RecordTSAudio: CODE_CreateCode Failed, Error:[0x%x].",
    };
    return Transcode(pstPort, CODEC_MP2, Player_Mp2WriteToTS, false, ullTime, kTexts,
                     "Port[%03d] RecordTSAudio: CODE_SetMp2DataCallBack Failed, Error:[0x%x].");
}

void Player_AacWriteToMp4(u8 *pucData, i32 lLen, u64 ullTime, void *pvPort) {
    auto *pstPort = static_cast<tagPlayerPortS *>(pvPort);
    if (pstPort == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Player_AacWriteToMp4 Failed: Invalid User Param.");
        return;
    }
    tagRecordInfoS &stInfo = Info(pstPort);
    if (stInfo.pstRecordMp4Writer == nullptr || pucData == nullptr || lLen <= 7) {
        return;
    }
    const tagMp4FrameS stFrame{
        1, pucData + 7, static_cast<u32>(lLen - 7), 1, static_cast<i64>(ullTime), 0, 0};
    const i32 lRet = MP4Writer_WriteFrame(stInfo.pstRecordMp4Writer, &stFrame);
    if (lRet < 0) {
        DropMp4Writer(pstPort, lRet);
        PLAYER_LOG(PLAYER_LOG_ERROR, "Player_AacWriteToMp4 Failed, Call mp4_enc_frame Failed.");
    }
}

void Player_Mp2WriteToAvi(u8 *pucData, i32 lLen, u64, void *pvPort) {
    auto *pstPort = static_cast<tagPlayerPortS *>(pvPort);
    if (pstPort == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Player_Mp2WriteToAvi Failed: Invalid User Param.");
        return;
    }
    tagRecordInfoS &stInfo = Info(pstPort);
    const AVI_ENC_FRAME_S stFrame{1, pucData, static_cast<u32>(lLen), 1, stInfo.ullRecordTimeBase,
                                  0};
    if (AVI_EncFrame(stInfo.pRecordAviHandle, &stFrame) != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Player_Mp2WriteToAvi Failed, AVI_EncFrame Failed.");
    }
}

void Player_Mp2WriteToTS(u8 *pucData, i32 lLen, u64 ullTime, void *pvPort) {
    auto *pstPort = static_cast<tagPlayerPortS *>(pvPort);
    if (pstPort == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Player_Mp2WriteToTS Failed: Invalid User Param.");
        return;
    }
    tagRecordInfoS &stInfo = Info(pstPort);
    PLAYER_CUR_FRAME_S &stCur = pstPort->pstRecordPort->stCurFrame;
    stCur.pucData = pucData;
    stCur.ulLen = static_cast<u32>(lLen);
    stCur.lFrameType = 3;
    stCur.u64TimeStamp = ullTime;
    TQPLAYER_FRAME_INFO_S stFrame{pucData, lLen, static_cast<i32>(stCur.enCodec), 3, ullTime};
    u8 *pucPacked = nullptr;
    u32 ulPacked = 0;
    u32 ulRet = File_PacketData(stInfo.pstRecordTsPacker, &stFrame, 1, &pucPacked, &ulPacked);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Player_Mp2WriteToTS: File_PacketData Failed, Error:[0x%x].",
                   ulRet);
        return;
    }
    ulRet = JQP_FileWrite(stInfo.pRecordTsFile, pucPacked, ulPacked);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Player_Mp2WriteToTS: JQP_FileWrite Failed, Error:[0x%x].",
                   ulRet);
    }
}

u32 Player_NeedNewRecordFile(tagPlayerPortS *pstPort) {
    tagRecordInfoS &stInfo = Info(pstPort);
    tagPlayerPortS *pstRec = pstPort->pstRecordPort;
    const PLAYER_CUR_FRAME_S &stCur = pstRec->stCurFrame;
    const u32 ulCodec = stCur.enCodec;
    if (IsAudio(ulCodec)) {
        if (ulCodec != pstRec->ulLastAudioCodec && pstRec->ulLastAudioCodec != PLAYER_CODEC_NONE) {
            stInfo.ulAudioCodecChanged = 1;
        }
        pstRec->ulLastAudioCodec = ulCodec;
    }
    bool bSplit = false;
    const bool bKeyVideo = IsVideo(ulCodec) && stCur.lFrameType == 0;
    if (bKeyVideo) {
        u32 ulWidth = 0;
        u32 ulHeight = 0;
        if (ulCodec == CODEC_H264) {
            tagH264SpsInfoS stSps{};
            DSP_H264_PreParse(stCur.pucData, stCur.ulLen, &stSps);
            ulWidth = stSps.usWidth;
            ulHeight = stSps.usHeight;
        } else {
            tagH265SpsInfoS stSps{};
            // A key picture whose parameter sets came earlier (or out of
            // band) is still a key picture: it neither splits nor makes the
            // recording wait and drop the pictures that follow it.
            if (DSP_H265_PreParse(stCur.pucData, stCur.ulLen, &stSps) != 1) {
                return stInfo.bFileBroken == 1 ? 1 : 0;
            }
            ulWidth = stSps.ulWidth;
            ulHeight = stSps.ulHeight;
        }
        if (ulCodec != pstRec->ulLastVideoCodec) {
            bSplit = stInfo.ulLastPicWidth != 0 || stInfo.ulLastPicHeight != 0;
            pstRec->ulLastVideoCodec = ulCodec;
        }
        if (ulWidth != stInfo.ulLastPicWidth || ulHeight != stInfo.ulLastPicHeight) {
            stInfo.ulLastPicWidth = ulWidth;
            stInfo.ulLastPicHeight = ulHeight;
        }
        // A file whose write failed is left behind at the next key frame.
        if (stInfo.bFileBroken == 1) {
            bSplit = true;
        }
    }
    if (bSplit) {
        return 1;
    }
    if (!bKeyVideo && ulCodec != CODEC_JPEG) {
        return 0;
    }
    const u64 ullMax = pstPort->ulRecordSplitSize;
    if (ullMax == 0) {
        return 0;
    }
    struct stat stFile {};
    if (stat(stInfo.szRecordPath, &stFile) != 0) {
        return 0;
    }
    const u64 ullSize = static_cast<u64>(stFile.st_size);
    switch (stInfo.ulRecordFormat) {
        case 0: return (ulCodec != CODEC_JPEG && ullSize >= ullMax) ? 1 : 0;
        case 2:
        case 8:
        case 12:
        case 1:
        case 3:
        case 9:
        case 13: return ullSize >= ullMax ? 1 : 0;
        case 14:
        case 15:
        case 18:
        case 20:
            return ullSize >= (ullMax > RECORD_AVI_MAX_SIZE ? RECORD_AVI_MAX_SIZE : ullMax) ? 1 : 0;
        default: return 0;
    }
}

u32 Player_CreateNewFile(tagPlayerPortS *pstPort) {
    tagRecordInfoS &stInfo = Info(pstPort);
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] __RecordThreadEntry Info, File Size Out Of Max",
               P(pstPort));
    const u32 ulFormat = stInfo.ulRecordFormat;
    const Box enBox = BoxOf(ulFormat);
    // Audio-only MP4 codes leave a broken file like their split siblings do.
    u32 ulNaming = ulFormat;
    if (!kFormats[ulFormat].bSplit) {
        if (!(enBox == Box::kMp4 && stInfo.bFileBroken == 1)) {
            stInfo.llRecordFileStartTime = std::time(nullptr);
            return PLAYER_OK;
        }
        ulNaming = ulFormat == 5 ? 0 : (ulFormat == 7 ? 2 : 8);
    }
    CloseCurrentFile(stInfo, enBox);
    if (enBox == Box::kTs && stInfo.pstRecordTsPacker != nullptr) {
        std::memset(static_cast<void *>(stInfo.pstRecordTsPacker), 0, TS_GetMuxSize());
    }
    FinishAndReport(pstPort, ulNaming, true, RECORD_MSG_SPLIT, "Player_CreateNewFile");

    struct tm stNow {};
    Now(&stNow);
    if (kFormats[ulNaming].enFinal == Final::kPlain) {
        ++stInfo.ulRecordPartIndex;
        char *pcName = NameOf(stInfo.szRecordBaseName);
        char *pcPart = std::strstr(pcName, "_part");
        const size_t ulUsed = pcPart != nullptr
                                  ? static_cast<size_t>(pcPart - stInfo.szRecordBaseName)
                                  : std::strlen(stInfo.szRecordBaseName);
        std::snprintf(stInfo.szRecordBaseName + ulUsed, sizeof(stInfo.szRecordBaseName) - ulUsed,
                      "_part%d", static_cast<int>(stInfo.ulRecordPartIndex));
    } else {
        char *pcUnder = std::strrchr(NameOf(stInfo.szRecordBaseName), '_');
        if (pcUnder == nullptr) {
            PLAYER_LOG(PLAYER_LOG_WARN,
                       "Port[%03d] Player_CreateNewFile Warning, Not Find File Name.", P(pstPort));
        } else {
            const size_t ulAt = static_cast<size_t>(pcUnder - stInfo.szRecordBaseName);
            AppendTime(pcUnder, sizeof(stInfo.szRecordBaseName) - ulAt, "_S", stNow);
        }
    }
    MakeTempPath(stInfo);
    if (ulFormat == 8 || ulFormat == 9 || ulFormat == 18 ||
        (stInfo.bFileBroken == 1 && kFormats[ulFormat].bNumbered)) {
        Player_IsFileExist(RECORD_KIND_TEMP, stInfo.szRecordPath, sizeof(stInfo.szRecordPath));
    }
    if (OpenCurrentFile(pstPort, enBox, false) != PLAYER_OK) {
        const u32 ulSend = SendReport(pstPort->ulPort, RECORD_MSG_OPEN_FAILED, 0, nullptr);
        if (ulSend != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_WARN,
                       "Port[%03d] Player_CreateNewFile Warning: Send Report Failed, Error[0x%x].",
                       P(pstPort), ulSend);
        }
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Player_CreateNewFile Failed, fopen Failed.",
                   P(pstPort));
        return 1;
    }
    stInfo.llRecordFileStartTime = std::time(nullptr);
    return PLAYER_OK;
}

namespace {

bool IsParamSetUnit(u32 ulCodec, u8 ucHeader) {
    if (ulCodec == CODEC_H264) {
        return (ucHeader & 0x1F) == 7 || (ucHeader & 0x1F) == 8;
    }
    const u8 ucType = (ucHeader >> 1) & 0x3F;
    return ucType >= 32 && ucType <= 34;
}

// Parameter sets a recording has seen, for key frames that come without
// them (cameras that send them only in the SDP, or only with the first
// key frame): a file cannot be started, nor a new one after a split,
// without them.
struct ParamSetKeeper {
    u32 ulCodec = CODEC_NONE;
    std::vector<u8> sets;
    std::vector<u8> frame;  // a key frame with the sets put ahead of it

    // The Annex-B parameter-set units of pucData, each behind a 4-byte start
    // code; empty when it has no sequence parameter set.
    static std::vector<u8> Collect(u32 ulCodec, const u8 *pucData, u32 ulLen) {
        std::vector<u8> out;
        bool bSps = false;
        size_t i = 0;
        while (i + 3 < ulLen) {
            if (pucData[i] != 0 || pucData[i + 1] != 0 || pucData[i + 2] != 1) {
                ++i;
                continue;
            }
            const size_t ulStart = i + 3;
            size_t ulEnd = ulLen;
            for (size_t j = ulStart; j + 2 < ulLen; ++j) {
                if (pucData[j] == 0 && pucData[j + 1] == 0 && pucData[j + 2] == 1) {
                    ulEnd = j;
                    break;
                }
            }
            const u8 ucHeader = pucData[ulStart];
            if (IsParamSetUnit(ulCodec, ucHeader)) {
                size_t ulTrim = ulEnd;
                while (ulTrim > ulStart && pucData[ulTrim - 1] == 0) {
                    --ulTrim;
                }
                out.insert(out.end(), {0, 0, 0, 1});
                out.insert(out.end(), pucData + ulStart, pucData + ulTrim);
                bSps = bSps || (ulCodec == CODEC_H264 ? (ucHeader & 0x1F) == 7
                                                      : ((ucHeader >> 1) & 0x3F) == 33);
            }
            i = ulEnd;
        }
        return bSps ? out : std::vector<u8>{};
    }

    void Seed(u32 ulNewCodec, const u8 *pucSets, u32 ulLen) {
        ulCodec = ulNewCodec;
        sets = Collect(ulCodec, pucSets, ulLen);
    }

    // Learns the sets of a key frame that has them, or points the frame at
    // a copy with the known sets ahead of it.
    void Apply(PLAYER_CUR_FRAME_S &stCur) {
        if (stCur.enCodec != ulCodec) {
            ulCodec = stCur.enCodec;
            sets.clear();
        }
        std::vector<u8> own = Collect(ulCodec, stCur.pucData, stCur.ulLen);
        if (!own.empty()) {
            sets.swap(own);
            return;
        }
        if (sets.empty()) {
            return;
        }
        frame.assign(sets.begin(), sets.end());
        frame.insert(frame.end(), stCur.pucData, stCur.pucData + stCur.ulLen);
        stCur.pucData = frame.data();
        stCur.ulLen = static_cast<u32>(frame.size());
    }
};

// The codec the port's payload map gives its video, CODEC_NONE without one.
u32 MappedVideoCodec(const tagPlayerPortS *pstPort) {
    const PLAYER_PAYLOAD_ENTRY_S *pstMap = pstPort->pstPayloadMap.load();
    if (pstMap == nullptr) {
        return CODEC_NONE;
    }
    for (int i = 0; i < 2; ++i) {
        const u32 ulCodec = static_cast<u32>(pstMap[i].lCodec);
        if (pstMap[i].ulClockRate != 0 && IsVideo(ulCodec)) {
            return ulCodec;
        }
    }
    return CODEC_NONE;
}

}  // namespace

void *__RecordThreadEntry(void *pvPort) {
    auto *pstPort = static_cast<tagPlayerPortS *>(pvPort);
    if (pstPort == nullptr) {
        return reinterpret_cast<void *>(static_cast<uintptr_t>(kPortMissing));
    }
    tagRecordInfoS &stInfo = Info(pstPort);
    tagPlayerPortS *pstRec = pstPort->pstRecordPort;
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Start __RecordThreadEntry Thread Succeed.", P(pstPort));
    stInfo.bFirstFrameSeen = 0;
    stInfo.ullLastDelta = 0;
    stInfo.ullLastVideoTime = 0;
    stInfo.ullFirstAudioStamp = 0;
    stInfo.bFirstAudioStampSet = 0;
    const Box enBox = BoxOf(stInfo.ulRecordFormat);
    ParamSetKeeper stParamSets;
    stParamSets.Seed(MappedVideoCodec(pstPort), pstPort->aucVideoParamSets,
                     pstPort->ulVideoParamSetLen);
    // Every packet a producer added before the stop is written: the thread
    // runs on after the stop until the queue is empty. The closed mark is
    // read before the queue, so an empty queue after it is the end.
    while (true) {
        const bool bClosed = stInfo.bQueueClosed.load() != 0;
        u8 *pucData = nullptr;
        u32 ulLen = 0;
        if (QUEUE_GetStreamPacket(&pstPort->stRecordQueue, pstPort->pstPayloadMap, &pucData,
                                  &ulLen) != PLAYER_OK) {
            if (bClosed) {
                break;
            }
            usleep(kEmptyPollUs);
            continue;
        }
        // The caller may change the audio parameters while we record.
        Player_KeepAudioInfo(pstRec, Player_AudioInfoOf(pstPort));
        const u32 ulParse = Player_ParseStream(pucData, ulLen, pstRec);
        if (ulParse == PLAYER_ERR_UNKNOWN_STREAM || ulParse == PLAYER_ERR_FRAME_INCOMPLETE) {
            continue;
        }
        if (ulParse != PLAYER_OK) {
            pstRec->bWaitKeyFrame = 1;
            continue;
        }
        PLAYER_CUR_FRAME_S &stCur = pstRec->stCurFrame;
        if (IsVideo(stCur.enCodec) && stCur.lFrameType == 0) {
            stParamSets.Apply(stCur);
        }
        if (pstRec->bWaitKeyFrame == 1) {
            if (IsVideo(stCur.enCodec) && stCur.lFrameType != 0) {
                continue;
            }
            if (!IsVideo(stCur.enCodec) && stCur.enCodec != CODEC_JPEG) {
                continue;
            }
            pstRec->bWaitKeyFrame = 0;
        }
        if (IsVideo(stCur.enCodec) || stCur.enCodec == CODEC_JPEG) {
            if (pstRec->pstSeiInfo != nullptr) {
                Sei_Parse(stCur.enCodec, stCur.pucData, static_cast<i32>(stCur.ulLen),
                          pstRec->pstSeiInfo);
            }
        }
        if (pstRec->pstSeiInfo != nullptr && pstRec->pstScramble != nullptr) {
            Player_ScrambleWork(pstRec->ulPort, stCur.enCodec, stCur.lFrameType,
                                const_cast<u8 *>(stCur.pucData), &stCur.ulLen, pstRec->pstSeiInfo,
                                pstRec->pstScramble);
        }
        if (Player_NeedNewRecordFile(pstPort) == 1) {
            const u32 ulRet = Player_CreateNewFile(pstPort);
            if (ulRet != PLAYER_OK) {
                PLAYER_LOG(PLAYER_LOG_ERROR,
                           "Port[%03d] Record Thread: Player_CreateNewFile Failed, Error:[0x%x].",
                           P(pstPort), ulRet);
                break;
            }
            stInfo.ulRecordFirstPlayTime = pstRec->stVideoRtp.ulPlayTime;
            stInfo.ullRecordTimeBase = 0;
            stInfo.ullRecordTicks = 0;
        }
        bool bEnd = false;
        if (enBox == Box::kMp4) {
            bEnd = Mp4Path(pstPort);
        } else if (enBox == Box::kAvi) {
            AviPath(pstPort);
        } else {
            bEnd = TsPath(pstPort);
        }
        if (bEnd) {
            break;
        }
    }
    return nullptr;
}

namespace {

// The recording's record as a fresh start finds it.
void ResetRecordInfo(tagRecordInfoS &stInfo, u32 ulFormat) {
    stInfo.ulRecordFormat = ulFormat;
    stInfo.ulRecordCodecReady = 0;
    stInfo.pRecordTsFile = nullptr;
    stInfo.pstRecordTsPacker = nullptr;
    stInfo.ulRecordTsReady = 0;
    stInfo.ullRecordFrameCount = 0;
    stInfo.pRecordAviHandle = nullptr;
    stInfo.ulRecordAviReady = 0;
    stInfo.lRecordMp4Fd = -1;
    stInfo.pstRecordMp4Writer = nullptr;
    stInfo.ulRecordPartIndex = 0;
    stInfo.ullRecordPrevTimeStamp = 0;
    stInfo.ullRecordTimeBase = 0;
    stInfo.ullRecordTicks = 0;
    stInfo.ulRecordFirstPlayTime = 0;
    stInfo.ulRecordLastPlayTime = 0;
    stInfo.ulAudioCodecChanged = 0;
    stInfo.ulLastPicWidth = 0;
    stInfo.ulLastPicHeight = 0;
    stInfo.ullAacCount = 0;
    stInfo.bFileBroken = 0;
    stInfo.lFileError = 0;
}

// Undoes whatever a start did once the recording's own port was attached.
u32 FailStart(tagPlayerPortS *pstPort, tagRecordInfoS &stInfo, Box enBox, u32 ulCode) {
    StopProducers(pstPort);
    if (pstPort->hRecordThread != 0) {
        VORN_SDK_thr_join(pstPort->hRecordThread);
        pstPort->hRecordThread = 0;
    }
    QUEUE_DestroyPacketBuffer(&pstPort->stRecordQueue);
    FreeRecordPort(pstPort);
    if (enBox == Box::kTs) {
        std::free(stInfo.pstRecordTsPacker);
        stInfo.pstRecordTsPacker = nullptr;
    }
    CloseCurrentFile(stInfo, enBox);
    return ulCode;
}

// Allocates the port the recording parses its frames on and attaches it to
// pstPort; its frame buffers and payload map are left for FillRecordPort.
u32 AttachRecordPort(tagPlayerPortS *pstPort) {
    u32 ulRecPort = 0;
    const u32 ulRet = Player_AllocPort(&ulRecPort);
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    tagPlayerPortS *pstRec = Player_GetPort(ulRecPort);
    if (pstRec == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Get Port[%03d] Failed.", static_cast<int>(ulRecPort));
        return kPortMissing;
    }
    pstPort->pstRecordPort = pstRec;
    g_abRecordPort[ulRecPort].store(true);
    return PLAYER_OK;
}

u32 FillRecordPort(u32 ulPort, tagPlayerPortS *pstPort) {
    tagPlayerPortS *pstRec = pstPort->pstRecordPort;
    pstRec->pcFrameDataAddr = static_cast<u8 *>(std::malloc(PLAYER_FRAME_BUF_SIZE));
    pstRec->ulFrameDataSize = PLAYER_FRAME_BUF_SIZE;
    pstRec->pcRtpAudioFrameDataAddr = static_cast<u8 *>(std::malloc(PLAYER_RTP_AUDIO_BUF_SIZE));
    pstRec->ulRtpAudioFrameDataSize = PLAYER_RTP_AUDIO_BUF_SIZE;
    if (pstRec->pcFrameDataAddr == nullptr || pstRec->pcRtpAudioFrameDataAddr == nullptr) {
        PLAYER_LOG(
            PLAYER_LOG_ERROR, "Port[%03d] Player_StartRecord: Malloc Failed, Size:[%d].",
            static_cast<int>(ulPort),
            static_cast<int>(pstRec->pcFrameDataAddr == nullptr ? PLAYER_FRAME_BUF_SIZE
                                                                : PLAYER_RTP_AUDIO_BUF_SIZE));
        return PLAYER_ERR_NOMEM;
    }
    Player_KeepAudioInfo(pstRec, Player_AudioInfoOf(pstPort));
    if (const PLAYER_PAYLOAD_ENTRY_S *pstMap = pstPort->pstPayloadMap.load(); pstMap != nullptr) {
        auto *pstCopy = new (std::nothrow) PLAYER_PAYLOAD_ENTRY_S[2]{};
        if (pstCopy == nullptr) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Player_StartRecord: Malloc Failed, Size:[%d].",
                       static_cast<int>(ulPort),
                       static_cast<int>(2 * sizeof(PLAYER_PAYLOAD_ENTRY_S)));
            return PLAYER_ERR_NOMEM;
        }
        pstCopy[0] = pstMap[0];
        pstCopy[1] = pstMap[1];
        pstRec->pstPayloadMap = pstCopy;
    }
    return PLAYER_OK;
}

// The first file's name: the caller's path without a container extension,
// the start time where the format wants it, the number where it is taken.
void MakeRecordPath(tagRecordInfoS &stInfo, const char *pcPath, u32 ulFormat) {
    CopyText(stInfo.szRecordPath, sizeof(stInfo.szRecordPath), pcPath);
    char *pcDot = std::strrchr(stInfo.szRecordPath, '.');
    if (pcDot != nullptr && (std::strcmp(pcDot, ".mp4") == 0 || std::strcmp(pcDot, ".ts") == 0 ||
                             std::strcmp(pcDot, ".avi") == 0)) {
        *pcDot = '\0';
    }
    if (kFormats[ulFormat].bStartTime) {
        struct tm stNow {};
        Now(&stNow);
        const size_t ulUsed = std::strlen(stInfo.szRecordPath);
        AppendTime(stInfo.szRecordPath + ulUsed, sizeof(stInfo.szRecordPath) - ulUsed, "_S", stNow);
    }
    CopyText(stInfo.szRecordBaseName, sizeof(stInfo.szRecordBaseName), stInfo.szRecordPath);
    MakeTempPath(stInfo);
    if (kFormats[ulFormat].bNumbered) {
        Player_IsFileExist(RECORD_KIND_TEMP, stInfo.szRecordPath, sizeof(stInfo.szRecordPath));
    }
}

// Opens the first file with its packer and the queue, then starts the thread.
u32 OpenAndRun(u32 ulPort, tagPlayerPortS *pstPort, tagRecordInfoS &stInfo, Box enBox) {
    if (enBox == Box::kTs) {
        stInfo.pstRecordTsPacker =
            static_cast<TS_MUX_S *>(std::calloc(1, TS_GetMuxSize() > 0 ? TS_GetMuxSize() : 1));
        if (stInfo.pstRecordTsPacker == nullptr) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Player_StartRecord: Malloc Failed, Size:[%d].",
                       static_cast<int>(ulPort), static_cast<int>(TS_GetMuxSize()));
            return 1;
        }
        stInfo.ulRecordTsReady = 0;
    }
    u32 ulRet = OpenCurrentFile(pstPort, enBox, true);
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    const u32 ulSlots = pstPort->ulPacketBufSize * 4;
    ulRet = QUEUE_InitPacketBuffer(&pstPort->stRecordQueue, kRecordSlot, ulSlots);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] QUEUE_InitPacketBuffer:[%d] Failed.",
                   static_cast<int>(ulPort), static_cast<int>(ulSlots));
        return ulRet;
    }
    stInfo.ulRecordCodecReady = 0;
    stInfo.bQueueClosed.store(0);
    pstPort->ulRecordFlag.store(1);
    const int iRet =
        VORN_SDK_thr_create(__RecordThreadEntry, pstPort, 0, 0, nullptr, &pstPort->hRecordThread);
    if (iRet != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Create Record Thread Failed, Error:[0x%x].",
                   static_cast<int>(ulPort), static_cast<u32>(iRet));
        pstPort->hRecordThread = 0;
        return PLAYER_ERR_THREAD;
    }
    return PLAYER_OK;
}

}  // namespace

u32 Player_StartRecord(u32 ulPort, const char *pcPath, u32 ulFormat, char *pcExt, u32 ulExtSize) {
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    if (pstPort == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Get Port[%03d] Failed.", static_cast<int>(ulPort));
        return kPortMissing;
    }
    if (pstPort->ulRecordFlag.load() != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_StartRecord: Record had been started Failed, Error:[0x%x].",
                   static_cast<int>(ulPort), RECORD_ERR_ALREADY);
        return RECORD_ERR_ALREADY;
    }
    if (pcPath == nullptr || ulFormat > RECORD_FORMAT_MAX) {
        if (ulFormat > RECORD_FORMAT_MAX) {
            PLAYER_LOG(PLAYER_LOG_WARN,
                       "Player_StartRecord Warning, Unknown Player File Formate:[%d].",
                       static_cast<int>(ulFormat));
        }
        return PLAYER_ERR_PARAM;
    }
    const Box enBox = BoxOf(ulFormat);
    const char *pcBoxExt = ExtOf(enBox);
    // The extension goes back with its NUL: a buffer without room for both
    // is refused before anything starts.
    if (pcExt != nullptr && ulExtSize <= std::strlen(pcBoxExt)) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_StartRecord: Extension Buffer Too Small:[%u].",
                   static_cast<int>(ulPort), ulExtSize);
        return PLAYER_ERR_PARAM;
    }
    tagRecordInfoS &stInfo = g_astRecord[ulPort];
    // Everything below belongs to the recording from here on.
    ResetRecordInfo(stInfo, ulFormat);
    CODE_SetAacCounterFn(AacCounterOf);
    u32 ulRet = AttachRecordPort(pstPort);
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    ulRet = FillRecordPort(ulPort, pstPort);
    if (ulRet != PLAYER_OK) {
        return FailStart(pstPort, stInfo, enBox, ulRet);
    }
    MakeRecordPath(stInfo, pcPath, ulFormat);
    ulRet = OpenAndRun(ulPort, pstPort, stInfo, enBox);
    if (ulRet != PLAYER_OK) {
        return FailStart(pstPort, stInfo, enBox, ulRet);
    }
    if (pcExt != nullptr) {
        CopyText(pcExt, ulExtSize, pcBoxExt);
    }
    stInfo.llRecordFileStartTime = std::time(nullptr);
    return PLAYER_OK;
}

u32 Player_StopRecord(u32 ulPort) {
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    if (pstPort == nullptr) {
        return kPortMissing;
    }
    if (pstPort->ulRecordFlag.load() != 0) {
        tagRecordInfoS &stInfo = g_astRecord[ulPort];
        StopProducers(pstPort);
        if (pstPort->hRecordThread != 0) {
            VORN_SDK_thr_join(pstPort->hRecordThread);
            pstPort->hRecordThread = 0;
        }
        QUEUE_DestroyPacketBuffer(&pstPort->stRecordQueue);
        FreeRecordPort(pstPort);
        if (stInfo.ulRecordCodecReady == 1) {
            CODE_FreeCode(&pstPort->stRecordAudioDec);
            CODE_FreeCode(&pstPort->stRecordAudioEnc);
            stInfo.ulRecordCodecReady = 0;
        }
        const u32 ulFormat = stInfo.ulRecordFormat;
        const Box enBox = BoxOf(ulFormat);
        if (enBox == Box::kNone) {
            PLAYER_LOG(PLAYER_LOG_WARN,
                       "Player_StopRecord Warning, Unknown Player File Formate:[%d].",
                       static_cast<int>(ulFormat));
        } else {
            CloseCurrentFile(stInfo, enBox);
            if (enBox == Box::kTs) {
                std::free(stInfo.pstRecordTsPacker);
                stInfo.pstRecordTsPacker = nullptr;
            }
            FinishAndReport(pstPort, ulFormat, false, RECORD_MSG_STOPPED, "Player_StopRecord");
        }
        stInfo.ulRecordPartIndex = 0;
        stInfo.ullRecordTimeBase = 0;
        stInfo.ullRecordTicks = 0;
        stInfo.ullRecordPrevTimeStamp = 0;
        stInfo.ulRecordFirstPlayTime = 0;
        stInfo.ulRecordLastPlayTime = 0;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Player_StopRecord Success.", static_cast<int>(ulPort));
    return PLAYER_OK;
}
