// A recording's files: opening and closing the current file of a container,
// and setting up the MP4 and AVI writers from the first key frame.
#include "player/core/module_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "player/base/jqp_public.h"
#include "player/core/module_fileplay.h"
#include "player/core/module_record_internal.h"
#include "player/base/player_os.h"
#include "player/core/sps_reader.h"
#include "player/formats/mp4_parse.h"

using namespace record_internal;

namespace {

// Recordings are the user's own files: never readable by another user,
// whatever file-creation mask the program using the player keeps, and never
// executable.
constexpr u32 kRecordFileMode = 0600;

// The descriptor of a recording's new file, its mode set whatever the mask
// (or an older file under the name) gave it; -1 when it cannot be had.
i64 OpenRecordFile(const char *pcPath) {
    const i64 llFd =
        MP4Writer_OpenFile(pcPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kRecordFileMode);
    if (llFd >= 0 && fchmod(static_cast<int>(llFd), kRecordFileMode) != 0) {
        MP4Writer_CloseFile(llFd);
        return -1;
    }
    return llFd;
}

}  // namespace

namespace record_internal {

void CloseCurrentFile(tagRecordInfoS &stInfo, Box enBox) {
    if (enBox == Box::kMp4) {
        if (stInfo.pstRecordMp4Writer != nullptr) {
            // The pictures held for the stream's order go in first, so that
            // what the file holds is known.
            MP4Writer_WriteHeld(stInfo.pstRecordMp4Writer);
            if (MP4Writer_HasPicture(stInfo.pstRecordMp4Writer)) {
                stInfo.bFilePictured = 1;
            }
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

u32 OpenCurrentFile(tagPlayerPortS *pstPort, Box enBox, bool bLogStart) {
    tagRecordInfoS &stInfo = Info(pstPort);
    if (enBox == Box::kTs) {
        const u32 ulErr = JQP_CreateDir(stInfo.szRecordPath);
        const i64 llFd = OpenRecordFile(stInfo.szRecordPath);
        stInfo.pRecordTsFile = llFd >= 0 ? fdopen(static_cast<int>(llFd), "wb") : nullptr;
        // Each frame goes in with a write of its own (see WriteWholeTsFrame).
        if (stInfo.pRecordTsFile != nullptr) setvbuf(stInfo.pRecordTsFile, nullptr, _IONBF, 0);
        if (stInfo.pRecordTsFile == nullptr) {
            const int iErr = errno;
            if (llFd >= 0) MP4Writer_CloseFile(llFd);
            if (bLogStart) {
                PLAYER_LOG(PLAYER_LOG_ERROR,
                           "Port[%03d] Player_StartRecord: fopen Failed, Error:[0x%x], errno:[%d].",
                           P(pstPort), ulErr, iErr);
            }
            return RECORD_ERR_OPEN;
        }
    } else if (enBox == Box::kMp4) {
        JQP_CreateDir(stInfo.szRecordPath);
        stInfo.lRecordMp4Fd = OpenRecordFile(stInfo.szRecordPath);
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
    stInfo.bFilePictured = 0;
    stInfo.ullAacCount = 0;
    stInfo.ulTsSoundRate = 0;
    return PLAYER_OK;
}

}  // namespace record_internal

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
    if (Player_FilePlayedTime(pstPlay, &ulPlayed) != PLAYER_OK) {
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

namespace {

// The session's AAC settings hold for the recording even when its first
// picture comes before any audio: the audio track is written from them.
bool MapCarriesAac(const tagPlayerPortS *pstPort) {
    const PLAYER_PAYLOAD_ENTRY_S *pstMap = pstPort->pstPayloadMap.load();
    if (pstMap == nullptr) return false;
    for (int i = 0; i < 2; ++i) {
        if (pstMap[i].ulClockRate != 0 &&
            (pstMap[i].lCodec == static_cast<i32>(CODEC_AAC) ||
             pstMap[i].lCodec == static_cast<i32>(RTP_CODEC_AAC_LATM) ||
             pstMap[i].lCodec == static_cast<i32>(RTP_CODEC_AAC_LATM_INBAND)))
            return true;
    }
    return false;
}

// L16 and Opus are recorded as AAC of one channel at the rate they are
// decoded at (the transcoder mixes two channels down): L16's the map's clock
// rate, Opus's always 48 kHz whatever its map says. The index of that rate
// among AAC's, when the payload map names either at one of them.
bool MapDecodedRateIndex(const tagPlayerPortS *pstPort, u32 *pulIndex) {
    constexpr u32 kOpusRate = 48000;
    const PLAYER_PAYLOAD_ENTRY_S *pstMap = pstPort->pstPayloadMap.load();
    if (pstMap == nullptr) return false;
    for (int i = 0; i < 2; ++i) {
        const bool bOpus = pstMap[i].lCodec == static_cast<i32>(CODEC_OPUS);
        if (pstMap[i].lCodec != static_cast<i32>(RTP_CODEC_L16_MONO) &&
            pstMap[i].lCodec != static_cast<i32>(RTP_CODEC_L16_STEREO) && !bOpus)
            continue;
        const u32 ulRate = bOpus ? kOpusRate : pstMap[i].ulClockRate;
        for (u32 ulIndex = 0; ulIndex < 12; ++ulIndex) {
            if (kAacRates[ulIndex] == ulRate) {
                *pulIndex = ulIndex;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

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
    if (pstRec->recv.stAudioRtp.ulPayloadKind == CODEC_AAC || MapCarriesAac(pstPort)) {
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
    } else if (u32 ulIndex = 0; MapDecodedRateIndex(pstPort, &ulIndex)) {
        stParam.ucObjectType = 2;
        stParam.ucSampleRateIndex = static_cast<u8>(ulIndex);
        stParam.ucChannels = 1;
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
    u64 ullPlay = pstRec->recv.stVideoRtp.ulPlayTime;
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
        stParam.ulFrameRate =
            pstPort->stStat.ulFrameRate == 62 ? 60 : pstPort->stStat.ulFrameRate.load();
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
