// Stand-ins for the operations of player modules that have not joined yet.
// Each keeps the port life cycle sound: threads idle until their run flag is
// cleared, opens of missing stream kinds answer "not supported", closes and
// releases succeed and leave the port as a close would.
#include "player/core/player_seams.h"


#include "player/core/player_manager.h"

// The fisheye operations live in module_fisheye.cpp.

// The multi-block operations live in module_block.cpp.

// Recording lives in module_record.cpp.

u32 Player_OpenMediaFile(u32, const char *) {
    return PLAYER_ERR_NOT_SUPPORT;
}

u32 Player_CloseMediaFile(u32 ulPort) {
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    if (pstPort != nullptr && pstPort->enStreamKind == PLAYER_STREAM_FILE) {
        pstPort->enStreamKind = PLAYER_STREAM_NONE;
    }
    return PLAYER_OK;
}

u32 Player_CurPlayTime(u32, u32 *) { return PLAYER_ERR_NOT_SUPPORT; }
u32 Player_PausePlay(u32, u32) { return PLAYER_ERR_NOT_SUPPORT; }
u32 Player_SpeedPlay(u32, u32) { return PLAYER_ERR_NOT_SUPPORT; }
u32 Player_GetFileTime(u32, u32 *) { return PLAYER_ERR_NOT_SUPPORT; }
u32 Player_SetPlayedTime(u32, u32) { return PLAYER_ERR_NOT_SUPPORT; }
u32 Player_CloseHlsStream(u32) { return PLAYER_OK; }
u32 Player_UpdatePlayInfo(u32, const char *, u32) { return PLAYER_ERR_NOT_SUPPORT; }

// The talk channel lives in module_talk.cpp.

void Player_InitPortModules(tagPlayerPortS *) {}
void Player_ReleasePortModules(tagPlayerPortS *) {}
