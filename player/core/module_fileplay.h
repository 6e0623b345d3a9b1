// Local file playback on a port: the file play thread that reads, decodes,
// delivers and paces one frame per pass, and the steering of it (pause,
// speed, seek, play time, file length). The speed operation also serves
// network and pushed streams, for which it only sets the values the decode
// thread reads.
#pragma once

#include <atomic>

#include "player/base/jqp_public.h"
#include "player/core/player_manager.h"
#include "player/formats/module_file.h"

// The reader state of a port with an open file.
struct tagFilePlayS {
    FILE_PARSER_S stFile;
    JQP_TIMEVAL_S tvLastRelease;  // when the previous picture was released
    // The start time our own MP4 recorder left in the file (seconds of the
    // local day), read at open: later the play thread owns the file's position.
    u32 ulRecordStartTime;
    u32 bHasRecordStartTime;
    // Failed reads since the last frame read whole; the play thread ends
    // the file when the reader cannot get past its damage.
    u32 ulReadFailures;
    // The reader's play time after the last read: its result code in the
    // high half, the seconds in the low. The play thread alone moves the
    // reader and stores this after each read, so that the record thread
    // and the caller learn the time without reading the reader under it.
    std::atomic<u64> ullPlayTime;
};

// Failed reads in a row after which the rest of a file counts as unreadable.
constexpr u32 FILE_PLAY_MAX_READ_FAILURES = 250;

// Frame-control codes of a file port.
enum : u32 {
    FILE_CTRL_PAUSE = 0,
    FILE_CTRL_PLAY = 1,
    FILE_CTRL_KEY_ONLY = 4,
    FILE_CTRL_PLAY_FAST = 6,
    FILE_CTRL_PLAY_PACED = 7,
};

// Run-message codes of the end and the start of a file (kind PLAYER_MSG_STREAM).
constexpr u32 PLAYER_MSG_CODE_FILE_END = 263;
constexpr u32 PLAYER_MSG_CODE_FILE_HEAD = 284;

// Steering of a file port (and the speed of network and pushed streams).
u32 Player_OpenMediaFile(u32 ulPort, const char *pcPath);
u32 Player_CloseMediaFile(u32 ulPort);
u32 Player_CurPlayTime(u32 ulPort, u32 *pulTime);
u32 Player_PausePlay(u32 ulPort, u32 bPause);
u32 Player_SpeedPlay(u32 ulPort, u32 ulSpeed);
u32 Player_GetFileTime(u32 ulPort, u32 *pulTime);
u32 Player_SetPlayedTime(u32 ulPort, u32 ulTime);

u32 Player_FileSpeedPlay(tagPlayerPortS *pstPort, u32 ulSpeed);
u32 Player_NetSpeedPlay(tagPlayerPortS *pstPort, u32 ulSpeed);
u32 Player_ParserFile(tagPlayerPortS *pstPort, u32 ulFrameCtrl);
// The seconds from the start of the file to the last frame read, as the play
// thread last found them; the reader's error when it had none.
u32 Player_FilePlayedTime(const tagFilePlayS *pstPlay, u32 *pulSeconds);
u32 Player_FileSleepProc(const JQP_TIMEVAL_S *pstPassTime, tagPlayerPortS *pstPort, float fFactor);
void *__FilePayThreadEntry(void *pvPort);
// The thread's loop; 259 when started without a port.
u32 Player_FilePlayLoop(tagPlayerPortS *pstPort);
