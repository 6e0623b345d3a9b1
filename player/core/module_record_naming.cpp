// Names of a recording's files, and the split into a new file: the first
// file's name, the final name of a finished file, the numbers that keep
// names apart, and the decision to start a new file.
#include "player/core/module_record.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "player/base/jqp_public.h"
#include "player/core/module_record_internal.h"
#include "player/base/player_os.h"
#include "player/core/sps_reader.h"

using namespace record_internal;

namespace {

// A name is renumbered at most this often before the search gives up.
constexpr u32 kMaxRenumber = 9999;

// Kind of Player_IsFileExist for the finished names of a container.
u32 NumberKindOf(Box enBox) {
    // The kind only picks the extension to look for: 8 leads to ".mp4", 9 to ".ts" and 18 to
    // ".avi". A box that is neither MP4 nor TS is treated as AVI.
    switch (enBox) {
        case Box::kMp4: return 8;
        case Box::kTs: return 9;
        default: return 18;
    }
}

// The part of a path after its last "/": every name edit stays inside it.
char *NameOf(char *pcPath) {
    // Searches for "_", "(" or an extension start here, so a directory such as "/rec_1/" is not
    // cut when the file name itself has no underscore. A path without a slash is all name.
    char *pcSlash = std::strrchr(pcPath, '/');
    return pcSlash != nullptr ? pcSlash + 1 : pcPath;
}

void Now(struct tm *pstTm) { JQP_GetLocalTime(pstTm); }

// The file being written is always "<base>.temp", however long the base.
void MakeTempPath(tagRecordInfoS &stInfo) {
    static constexpr char kTemp[] = ".temp";
    // kTemp counts its terminating null, 6 bytes in all, so the base is cut to RECORD_PATH_SIZE -
    // 6 characters and the suffix survives whole. The second copy brings the null along.
    const size_t ulBase = strnlen(stInfo.szRecordBaseName, RECORD_PATH_SIZE - sizeof(kTemp));
    std::memcpy(stInfo.szRecordPath, stInfo.szRecordBaseName, ulBase);
    std::memcpy(stInfo.szRecordPath + ulBase, kTemp, sizeof(kTemp));
}

// Prints the fields as they stand, so the caller must pass a full year and a month from 1, as
// Player_PlayTimeToLocalTime leaves them: 5 March 2024, 07:08:09 with "_S" gives
// "_S20240305070809". The result is snprintf's wanted length, which reaches ulSize or more when
// the text was cut.
int AppendTime(char *pcOut, size_t ulSize, const char *pcMark, const struct tm &stTm) {
    return std::snprintf(pcOut, ulSize, "%s%04d%02d%02d%02d%02d%02d", pcMark, stTm.tm_year,
                         stTm.tm_mon, stTm.tm_mday, stTm.tm_hour, stTm.tm_min, stTm.tm_sec);
}

// Name of a finished file of the stream-times codes: the local times of its
// first and last frame, or the end time when the stream carries none.
void StreamTimesName(const tagRecordInfoS &stInfo, Box enBox, bool bSplit, u32 ulPort, char *pcOut,
                     size_t ulSize) {
    const char *pcExt = ExtOf(enBox);
    struct tm stNow {};
    Now(&stNow);
    // Both stream times must be known; a zero in either one means the name falls back to the wall
    // clock.
    if (stInfo.ulRecordFirstPlayTime != 0 && stInfo.ulRecordLastPlayTime != 0) {
        struct tm stFirst {};
        struct tm stLast {};
        Player_PlayTimeToLocalTime(stInfo.ulRecordFirstPlayTime, &stFirst);
        Player_PlayTimeToLocalTime(stInfo.ulRecordLastPlayTime, &stLast);
        CopyText(pcOut, ulSize, stInfo.szRecordPath);
        // Works on a copy of the temp path: everything from the last underscore is replaced, which
        // drops the wall-clock start together with ".temp" or "(1).temp".
        // "cam_S20240305070809.temp" becomes "cam_S<first>_E<last>.mp4", with both times taken
        // from the stream.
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
            // A cut text reports a length past the buffer. Going on with it would put ulAt2 beyond
            // the end and wrap the unsigned room ulSize - ulAt2 to a huge value, so each part is
            // appended only when the one before it fitted.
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
        // The base still carries whatever start mark it was given, so only the end time and the
        // extension are added.
        std::snprintf(pcOut, ulSize, "%s%s%s", stInfo.szRecordBaseName, szEnd, pcExt);
    }
    Player_IsFileExist(NumberKindOf(enBox), pcOut, static_cast<u32>(ulSize));
}

// Final name of the finished current file of a format.
void FinalName(const tagRecordInfoS &stInfo, u32 ulFormat, bool bSplit, u32 ulPort, char *pcOut,
               size_t ulSize) {
    // ulFormat indexes the table unchecked; Player_CreateNewFile turns unknown formats away
    // through BoxOf before it gets here.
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
        // Plain names carry no time. The parts of a split recording differ by the "_part" number
        // that Player_CreateNewFile has already put into the base.
        std::snprintf(pcOut, ulSize, "%s%s", stInfo.szRecordBaseName, pcExt);
    }
}

}  // namespace

namespace record_internal {

// Expects the file closed and the base name still that of the finished file, since the final name
// is built from it. The steps are rename, removal of a worthless file, then the report.
void FinishAndReport(tagPlayerPortS *pstPort, u32 ulFormat, bool bSplit, u32 ulCode,
                     const char *pcLogPrefix) {
    tagRecordInfoS &stInfo = Info(pstPort);
    char szFinal[RECORD_PATH_SIZE];
    FinalName(stInfo, ulFormat, bSplit, pstPort->ulPort, szFinal, sizeof(szFinal));
    i32 lError = stInfo.lFileError;
    const char *pcReport = szFinal;
    if (std::rename(stInfo.szRecordPath, szFinal) != 0) {
        // errno is taken before the log call can change it, and a zero becomes EIO so that a
        // failed rename is not reported as a success. The rename's error replaces an earlier write
        // error, and the report then names the temp path, where the data still is.
        lError = errno != 0 ? errno : EIO;
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] %s: Rename Failed, Error:[%d], File:(%s).",
                   P(pstPort), pcLogPrefix, static_cast<int>(lError), stInfo.szRecordPath);
        pcReport = stInfo.szRecordPath;
    } else if (lError != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] %s: File Not Complete, Error:[%d], File:(%s).",
                   P(pstPort), pcLogPrefix, static_cast<int>(lError), szFinal);
    }
    // A file no picture reached (stopped before the first key frame, or the
    // disk full before one was written) is no recording to leave among the
    // user's files, nor one that never got a byte for want of room.
    const bool bPictureless =
        kFormats[ulFormat].enStreams != Streams::kAudio && stInfo.bFilePictured == 0;
    // The conditions run left to right, with unlink last, so it is reached only for a regular file
    // that qualifies. Audio-only formats are exempt from the picture test; for them only an empty
    // file after ENOSPC is removed.
    struct stat stFile {};
    if (stat(pcReport, &stFile) == 0 && S_ISREG(stFile.st_mode) &&
        (bPictureless || (lError == ENOSPC && stFile.st_size == 0)) && unlink(pcReport) == 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] %s: File Without A Picture Removed, File:(%s).",
                   P(pstPort), pcLogPrefix, pcReport);
    }
    // The report is sent even when the file was just removed, so its path may name a file that is
    // gone.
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

void MakeRecordPath(tagRecordInfoS &stInfo, const char *pcPath, u32 ulFormat) {
    CopyText(stInfo.szRecordPath, sizeof(stInfo.szRecordPath), pcPath);
    // The dot is searched in the whole path, but the comparison runs to the end of the text, so
    // "/a.b/cam" yields ".b/cam" and stays intact. Other endings, such as "cam.v2" or an
    // upper-case ".MP4", are kept as part of the name.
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
    // The base is saved before ".temp" is added, because final names and the names of later files
    // are built from it.
    CopyText(stInfo.szRecordBaseName, sizeof(stInfo.szRecordBaseName), stInfo.szRecordPath);
    MakeTempPath(stInfo);
    if (kFormats[ulFormat].bNumbered) {
        // Only the temp path is numbered: with "cam.temp" taken, the file is written as
        // "cam(1).temp" while the base stays "cam".
        Player_IsFileExist(RECORD_KIND_TEMP, stInfo.szRecordPath, sizeof(stInfo.szRecordPath));
    }
}

}  // namespace record_internal

void Player_PlayTimeToLocalTime(u32 ulPlayTime, struct tm *pstTm) {
    if (pstTm == nullptr) {
        return;
    }
    u64 ullTime = ulPlayTime;
    const u64 ullNow = static_cast<u64>(std::time(nullptr));
    // A value more than kTenYears ahead of the clock is taken to count from 1900 instead of 1970.
    // With the clock at 1,700,000,000, a time of 3,909,000,000 loses 2,208,988,800 and becomes
    // 1,700,011,200. The second test keeps the unsigned subtraction from wrapping.
    if (ullTime > ullNow + kTenYears && ullTime >= kSeconds1900To1970) {
        ullTime -= kSeconds1900To1970;
    }
    const time_t tTime = static_cast<time_t>(ullTime);
    localtime_r(&tTime, pstTm);
    // localtime_r counts years from 1900 and months from 0; AppendTime needs calendar values.
    // After this the struct no longer suits mktime or strftime.
    pstTm->tm_year += 1900;
    pstTm->tm_mon += 1;
}

// Rewrites pcPath in place until no file has that name, and returns PLAYER_OK once it is free. An
// unknown kind also returns PLAYER_OK, with the path untouched and the disk not looked at.
u32 Player_IsFileExist(u32 ulKind, char *pcPath, u32 ulSize) {
    if (pcPath == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Player_IsFileExist: Invalid Param, File Path is NULL.");
        return PLAYER_ERR_PARAM;
    }
    // A first check only: "(1)" needs three more characters but "(9999)" needs six, so the loop
    // tests the room again for each number.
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
        // From the second round on the "(" of the previous number is found, so numbers replace
        // each other instead of piling up: "cam.mp4", "cam(1).mp4", "cam(2).mp4".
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

// Returns 1 when the current frame should open a new file; the record thread asks before writing,
// so that frame lands in the new one. It also remembers codecs and picture size, so it is more
// than a query and is meant to run once per frame.
u32 Player_NeedNewRecordFile(tagPlayerPortS *pstPort) {
    tagRecordInfoS &stInfo = Info(pstPort);
    tagPlayerPortS *pstRec = pstPort->pstRecordPort;
    const PLAYER_CUR_FRAME_S &stCur = pstRec->stCurFrame;
    const u32 ulCodec = stCur.enCodec;
    if (IsAudio(ulCodec)) {
        // The first sound of a recording is no change, hence the test for PLAYER_CODEC_NONE. A
        // real change only raises a flag here and does not split.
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
                // Leaves before the remembered codec and size are touched, so the next key frame
                // that parses is still compared with the last known picture. A broken file is left
                // behind even so.
                return stInfo.bFileBroken == 1 ? 1 : 0;
            }
            ulWidth = stSps.ulWidth;
            ulHeight = stSps.ulHeight;
        }
        if (ulCodec != pstRec->ulLastVideoCodec) {
            // A remembered size of 0 x 0 means no picture has been seen yet, so the first key
            // frame sets the codec without splitting. This must come before the size is updated
            // below, or the first key frame would look like a codec change.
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
    // Size is checked only at a key frame or a JPEG, so that a file split for size begins with a
    // picture that needs no earlier one.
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
    // Format 0 does not split at a JPEG. The AVI formats cap the wanted size at
    // RECORD_AVI_MAX_SIZE, but a split size of 0 has already returned above, so the cap alone
    // starts no new file.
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

// Closes, renames and reports the old file, then derives the new base and temp path and opens it.
// The order matters: the final name is read from the base, path and play times of the old file,
// and the record thread resets the first play time only after this returns.
u32 Player_CreateNewFile(tagPlayerPortS *pstPort) {
    tagRecordInfoS &stInfo = Info(pstPort);
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] __RecordThreadEntry Info, File Size Out Of Max",
               P(pstPort));
    const u32 ulFormat = stInfo.ulRecordFormat;
    const Box enBox = BoxOf(ulFormat);
    // The start refuses any other format; whatever the record holds, the
    // table is not read past its end.
    if (enBox == Box::kNone) {
        return PLAYER_ERR_PARAM;
    }
    // Audio-only MP4 codes leave a broken file like their split siblings do.
    u32 ulNaming = ulFormat;
    if (!kFormats[ulFormat].bSplit) {
        if (!(enBox == Box::kMp4 && stInfo.bFileBroken == 1)) {
            // A format that does not split keeps writing to the same file; only its start time is
            // renewed.
            stInfo.llRecordFileStartTime = std::time(nullptr);
            return PLAYER_OK;
        }
        // Format 5 is named like 0, 7 like 2 and other such codes like 8. ulNaming steers the
        // final name and the new base, while ulFormat still decides below whether the temp name is
        // numbered.
        ulNaming = ulFormat == 5 ? 0 : (ulFormat == 7 ? 2 : 8);
    }
    CloseCurrentFile(stInfo, enBox);
    if (enBox == Box::kTs && stInfo.pstRecordTsPacker != nullptr) {
        // The packer is reused for the next file, so its state is zeroed to keep nothing of the
        // old one.
        std::memset(static_cast<void *>(stInfo.pstRecordTsPacker), 0, TS_GetMuxSize());
    }
    FinishAndReport(pstPort, ulNaming, true, RECORD_MSG_SPLIT, "Player_CreateNewFile");

    struct tm stNow {};
    Now(&stNow);
    if (kFormats[ulNaming].enFinal == Final::kPlain) {
        ++stInfo.ulRecordPartIndex;
        char *pcName = NameOf(stInfo.szRecordBaseName);
        // An earlier part number is overwritten, not extended: "cam_part1" becomes "cam_part2"
        // rather than "cam_part1_part2".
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
            // The old start time goes and the new one takes its place: "cam_S20240305070809" turns
            // into "cam_S" with the current time. Without an underscore the base stays as it was.
            AppendTime(pcUnder, sizeof(stInfo.szRecordBaseName) - ulAt, "_S", stNow);
        }
    }
    MakeTempPath(stInfo);
    // Two splits within one second give the same base, and a broken file whose rename failed may
    // still hold its temp name; the number keeps the new file off an existing one.
    if (ulFormat == 8 || ulFormat == 9 || ulFormat == 18 ||
        (stInfo.bFileBroken == 1 && kFormats[ulFormat].bNumbered)) {
        Player_IsFileExist(RECORD_KIND_TEMP, stInfo.szRecordPath, sizeof(stInfo.szRecordPath));
    }
    if (OpenCurrentFile(pstPort, enBox, false) != PLAYER_OK) {
        // The old file is already finished and reported here, so this second message concerns the
        // new file alone and carries no path. The nonzero return makes the record thread leave its
        // loop.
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
