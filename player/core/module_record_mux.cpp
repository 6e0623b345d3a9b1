// Each frame of a recording into its container: the MP4, AVI and TS paths
// of the record thread, the per-file time line, and the writers of the
// encoded audio the transcoder hands back.
#include "player/core/module_record.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "player/base/jqp_public.h"
#include "player/core/module_record_internal.h"
#include "player/base/player_os.h"

using namespace record_internal;

namespace {

constexpr u64 kMaxTimeJump = 90100;
// Pictures a TS file's presentation waits behind its decode: more than any
// common encoder's B-frames reorder (x264's pyramid of three: three).
constexpr u64 kTsReorderPictures = 4;
constexpr u64 kNoDecodeYet = ~0ULL;
// The TS packer's clock counts two ticks of 90 kHz.
constexpr u64 kTsClockTicks = 2;

// The step from the latest stamp to this one; RTP stamps are 32 bits wide
// and wrap.
i64 StampStep(u64 ullFrom, u64 ullTo) {
    if (ullFrom <= UINT32_MAX && ullTo <= UINT32_MAX) {
        return static_cast<i32>(static_cast<u32>(ullTo - ullFrom));
    }
    return static_cast<i64>(ullTo - ullFrom);
}

// Stream time stamps become a per-file time line that starts near 0 and
// never jumps. ulDivisor 90 gives milliseconds, 1 keeps 90 kHz ticks; the
// sum is kept in ticks, so that a frame interval that is no whole number of
// milliseconds (66.67 at 15 frames/s) does not drift the file's clock. The
// line follows the latest stamp; a picture stamped a little behind it (a
// B-frame, sent after the later pictures it is shown between) keeps its own
// place on the line, which is what is returned.
i64 Rebase(tagRecordInfoS &stInfo, u64 ullStamp, u64 ullDivisor, bool bKey = true) {
    const i64 llStep = StampStep(stInfo.ullRecordPrevTimeStamp, ullStamp);
    if (!bKey && stInfo.bFirstFrameSeen == 1 && llStep < 0 &&
        -llStep <= static_cast<i64>(kMaxTimeJump)) {
        ++stInfo.ullPicturesBehind;
        // Before the file's start for the pictures that lead its first key
        // frame and are shown before it.
        return (static_cast<i64>(stInfo.ullRecordTicks) + llStep) / static_cast<i64>(ullDivisor);
    }
    u64 ullDelta = stInfo.ullLastDelta;
    if (llStep > 0 && llStep <= static_cast<i64>(kMaxTimeJump)) {
        ullDelta = static_cast<u64>(llStep);
    } else if (llStep == 0) {
        ullDelta = 0;
    }
    stInfo.ullPicturesBehind = 0;
    stInfo.ullLastDelta = ullDelta;
    stInfo.ullRecordTicks += ullDelta;
    stInfo.ullRecordTimeBase = stInfo.ullRecordTicks / ullDivisor;
    stInfo.ullRecordPrevTimeStamp = ullStamp;
    return static_cast<i64>(stInfo.ullRecordTimeBase);
}

void UpdatePlayTimes(tagRecordInfoS &stInfo, const tagPlayerPortS *pstRec) {
    const u32 ulPlay = pstRec->recv.stVideoRtp.ulPlayTime;
    if (stInfo.bFirstFrameSeen == 0) {
        stInfo.ulRecordFirstPlayTime = ulPlay;
        stInfo.bFirstFrameSeen = 1;
    }
    stInfo.ulRecordLastPlayTime = ulPlay;
}

// Below this the MP4 writer cannot keep the room its first frame and its
// movie box need: a writer that did not start there did not for the room.
constexpr unsigned long long kRoomForAWriter = 1ull << 20;

bool FdHasRoomForAWriter(i64 llFd) {
    struct statvfs stRoom {};
    if (fstatvfs(static_cast<int>(llFd), &stRoom) != 0) {
        return true;
    }
    return static_cast<unsigned long long>(stRoom.f_bavail) * stRoom.f_frsize >= kRoomForAWriter;
}

// Whether the port's stream brings sound: its payload map names some. A
// port without a map (its input says nothing in advance) may.
bool PortHasSound(const tagPlayerPortS *pstPort) {
    const PLAYER_PAYLOAD_ENTRY_S *pstMap = pstPort->pstPayloadMap.load();
    if (pstMap == nullptr) return true;
    for (int i = 0; i < 2; ++i) {
        const u32 ulCodec = static_cast<u32>(pstMap[i].lCodec);
        if (pstMap[i].ulClockRate != 0 && !IsVideo(ulCodec) && ulCodec != CODEC_JPEG &&
            ulCodec != CODEC_NONE)
            return true;
    }
    return false;
}

// Samples a frame of MPEG audio holds and its rate, read off its header;
// false for data that does not start with one.
bool MpegAudioFrame(const u8 *pucData, i32 lLen, u32 *pulSamples, u32 *pulRate) {
    if (pucData == nullptr || lLen < 4 || pucData[0] != 0xFF || (pucData[1] & 0xE0) != 0xE0) {
        return false;
    }
    static constexpr u32 kRates[4][3] = {
        {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    const u32 ulVersion = (pucData[1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const u32 ulLayer = (pucData[1] >> 1) & 3;    // 3 layer I, 2 II, 1 III
    const u32 ulRateIndex = (pucData[2] >> 2) & 3;
    if (ulVersion == 1 || ulLayer == 0 || ulRateIndex == 3) {
        return false;
    }
    *pulRate = kRates[ulVersion][ulRateIndex];
    *pulSamples = ulLayer == 3 ? 384 : (ulLayer == 1 && ulVersion != 3 ? 576 : 1152);
    return true;
}

// Sound lost on the way leaves the sound's own count behind the pictures'
// time line; past this it resumes at their time (90 kHz ticks).
constexpr u64 kTsSoundResync = 45000;

// The time of the next sound frame of the TS file: where the file's sound
// started (the pictures' time line when it did), plus the samples before
// it, so that every frame has its own time and the times rise with the
// stream's sound. ullLine is the pictures' time line now.
u64 NextTsSoundTime(tagRecordInfoS &stInfo, const u8 *pucData, i32 lLen, u64 ullLine) {
    u32 ulSamples = 1152;
    u32 ulRate = 44100;
    MpegAudioFrame(pucData, lLen, &ulSamples, &ulRate);
    auto At = [&stInfo] {
        return stInfo.ullTsSoundStart + stInfo.ullTsSoundSamples * 90000 / stInfo.ulTsSoundRate;
    };
    if (stInfo.ulTsSoundRate == 0) {
        stInfo.ullTsSoundStart = ullLine;
        stInfo.ullTsSoundSamples = 0;
    } else if (stInfo.ulTsSoundRate != ulRate) {
        stInfo.ullTsSoundStart = At();
        stInfo.ullTsSoundSamples = 0;
    }
    stInfo.ulTsSoundRate = ulRate;
    if (ullLine > At() + kTsSoundResync) {
        stInfo.ullTsSoundStart = ullLine;
        stInfo.ullTsSoundSamples = 0;
    }
    const u64 ullAt = At();
    stInfo.ullTsSoundSamples += ulSamples;
    return ullAt;
}

// One packed frame into the TS file, whole or not at all: a frame the disk
// has no room for is cut off again, so that the file ends with the last
// whole frame rather than a torn one. The file is unbuffered (each frame
// goes in one write), so that what it holds is known after each.
u32 WriteWholeTsFrame(tagRecordInfoS &stInfo, const u8 *pucData, u32 ulLen) {
    FILE *pFile = stInfo.pRecordTsFile;
    const off_t llBefore = pFile != nullptr ? ftello(pFile) : -1;
    const u32 ulRet = JQP_FileWrite(pFile, pucData, ulLen);
    if (ulRet != PLAYER_OK && llBefore >= 0) {
        std::clearerr(pFile);
        if (ftruncate(fileno(pFile), llBefore) == 0) {
            fseeko(pFile, llBefore, SEEK_SET);
        }
    }
    return ulRet;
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

}  // namespace

namespace record_internal {

bool DropMp4Writer(tagPlayerPortS *pstPort, i32 lResult) {
    tagRecordInfoS &stInfo = Info(pstPort);
    i32 lError = MP4Writer_GetError(stInfo.pstRecordMp4Writer);
    if (lError == 0) {
        lError = lResult < 0 ? -lResult : EIO;
    }
    if (lError == ENOSPC && MP4Writer_CanFinish(stInfo.pstRecordMp4Writer)) {
        // The disk refused a frame before any of it was written: the file
        // is finished with what it holds, playable to its last whole frame.
        MP4Writer_WriteHeld(stInfo.pstRecordMp4Writer);
        if (MP4Writer_HasPicture(stInfo.pstRecordMp4Writer)) {
            stInfo.bFilePictured = 1;
        }
        if (MP4Writer_Destroy(stInfo.pstRecordMp4Writer) != 0) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Port[%03d] Record Thread: the full disk's file could not be finished.",
                       P(pstPort));
        }
    } else {
        if (MP4Writer_HasPicture(stInfo.pstRecordMp4Writer)) {
            stInfo.bFilePictured = 1;
        }
        MP4Writer_Release(stInfo.pstRecordMp4Writer);
    }
    stInfo.pstRecordMp4Writer = nullptr;
    stInfo.bFileBroken = 1;
    stInfo.lFileError = lError;
    return lError == ENOSPC;
}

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
            // A disk with no room for the file's first boxes has none for a
            // frame either: the recording ends here, as one that fills it.
            if (!FdHasRoomForAWriter(stInfo.lRecordMp4Fd)) {
                stInfo.bFileBroken = 1;
                stInfo.lFileError = ENOSPC;
                return ReportDiskFull(pstPort);
            }
            return false;
        }
    }
    if (IsVideo(stCur.enCodec)) {
        const bool bKey = stCur.lFrameType == 0;
        const i64 llPts = Rebase(stInfo, stCur.u64TimeStamp, 90, bKey);
        tagMp4FrameS stFrame{0,
                             stCur.pucData,
                             stCur.ulLen,
                             bKey ? 1U : 0U,
                             llPts,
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
    // L16 too: MP4's audio track is AAC, whatever the stream brings.
    if (IsAudio(stCur.enCodec) || stCur.enCodec == CODEC_PCM) {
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
        if (stFrame.ulKind == 0) {
            stInfo.bFilePictured = 1;
        }
    }
    UpdatePlayTimes(stInfo, pstRec);
}

bool TsPath(tagPlayerPortS *pstPort) {
    tagRecordInfoS &stInfo = Info(pstPort);
    tagPlayerPortS *pstRec = pstPort->pstRecordPort;
    PLAYER_CUR_FRAME_S &stCur = pstRec->stCurFrame;
    const u32 ulFormat = stInfo.ulRecordFormat;
    const bool bAudioOnly = kFormats[ulFormat].enStreams == Streams::kAudio;
    if (stInfo.ulRecordTsReady == 0) {
        const u32 ulVideo = bAudioOnly ? PLAYER_CODEC_NONE : stCur.enCodec;
        // The program lists what the file will carry: the sound only when
        // the format records it and the stream brings some.
        const bool bSound = kFormats[ulFormat].enStreams != Streams::kVideo &&
                            (bAudioOnly || PortHasSound(pstPort));
        const u32 ulRet =
            File_CreateRecordPacker(ulVideo, bSound ? TQPLAYER_PAYLOAD_MP2 : TQPLAYER_PAYLOAD_NONE,
                                    stInfo.pstRecordTsPacker);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Port[%03d] Record Thread: File_CreateRecordPacker Failed, Error:[0x%x].",
                       P(pstPort), ulRet);
            return false;
        }
        stInfo.ullRecordPrevTimeStamp = stCur.u64TimeStamp;
        stInfo.ullRecordTimeBase = 0;
        stInfo.ullRecordTicks = 0;
        stInfo.ulRecordTsReady = 1;
        const u32 ulRate = pstPort->stStat.ulFrameRate.load();
        stInfo.ullTsShowDelay = kTsReorderPictures * 90000ULL / (ulRate != 0 ? ulRate : 25);
        stInfo.ullTsLastDecode = kNoDecodeYet;
    }
    if (IsAudio(stCur.enCodec)) {
        // Sound the file's program does not list (the stream's map named
        // none) would be a stream no reader finds.
        if (stInfo.pstRecordTsPacker->lAudioPayload == TQPLAYER_PAYLOAD_MP2) {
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
        const i64 llShown = Rebase(stInfo, stCur.u64TimeStamp, 1, stCur.lFrameType == 0);
        stInfo.ullLastVideoTime = stInfo.ullRecordTimeBase;
        // The pictures keep their decode order, each shown at its own time
        // (B-frames before pictures decoded ahead of them), as in MP4: the
        // decode time rises with every picture and follows the latest time
        // of the stream; the presentation comes a few pictures later, never
        // before the decode (a picture reordered further is shown then).
        u64 ullDecode = stInfo.ullRecordTimeBase;
        if (stInfo.ullTsLastDecode != kNoDecodeYet &&
            ullDecode < stInfo.ullTsLastDecode + kTsClockTicks) {
            ullDecode = stInfo.ullTsLastDecode + kTsClockTicks;
        }
        stInfo.ullTsLastDecode = ullDecode;
        const i64 llAt = llShown + static_cast<i64>(stInfo.ullTsShowDelay);
        const u64 ullShown = std::max<u64>(ullDecode, llAt > 0 ? static_cast<u64>(llAt) : 0);
        TQPLAYER_FRAME_INFO_S stFrame{stCur.pucData,
                                      static_cast<i32>(stCur.ulLen),
                                      static_cast<i32>(stCur.enCodec),
                                      static_cast<u32>(stCur.lFrameType),
                                      ullShown,
                                      1,
                                      ullDecode};
        u8 *pucPacked = nullptr;
        u32 ulPacked = 0;
        u32 ulRet = File_PacketData(stInfo.pstRecordTsPacker, &stFrame, 1, &pucPacked, &ulPacked);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Port[%03d] Record Thread: File_PacketData Failed, Error:[0x%x].",
                       P(pstPort), ulRet);
            return true;
        }
        ulRet = WriteWholeTsFrame(stInfo, pucPacked, ulPacked);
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
        // A file holds a picture once a key frame is in it: the pictures
        // before one would decode to nothing.
        if (stCur.lFrameType == 0) {
            stInfo.bFilePictured = 1;
        }
    }
    UpdatePlayTimes(stInfo, pstRec);
    return false;
}

}  // namespace record_internal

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
    // The encoder's output is MPEG audio whatever sound it was made from: the
    // packer makes only G.711 and AAC of the stream's own codecs into it, and
    // Opus did not go in as sound.
    TQPLAYER_FRAME_INFO_S stFrame{pucData, lLen, TQPLAYER_PAYLOAD_MP2, 3,
                                  NextTsSoundTime(stInfo, pucData, lLen, ullTime)};
    u8 *pucPacked = nullptr;
    u32 ulPacked = 0;
    u32 ulRet = File_PacketData(stInfo.pstRecordTsPacker, &stFrame, 1, &pucPacked, &ulPacked);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Player_Mp2WriteToTS: File_PacketData Failed, Error:[0x%x].",
                   ulRet);
        return;
    }
    ulRet = WriteWholeTsFrame(stInfo, pucPacked, ulPacked);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Player_Mp2WriteToTS: JQP_FileWrite Failed, Error:[0x%x].",
                   ulRet);
    }
}
