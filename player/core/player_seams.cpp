// Stand-ins for the operations of player modules that have not joined yet.
// Each keeps the port life cycle sound: threads idle until their run flag is
// cleared, opens of missing stream kinds answer "not supported", closes and
// releases succeed and leave the port as a close would.
#include "player/core/player_seams.h"

#include <unistd.h>

#include "player/core/player_manager.h"

namespace {

constexpr useconds_t kIdlePollUs = 10 * 1000;

}  // namespace

void *__DecodeThreadEntry(void *pvPort) {
    auto *pstPort = static_cast<tagPlayerPortS *>(pvPort);
    while (pstPort->bDecodeRun.load() == 1) {
        usleep(kIdlePollUs);
    }
    return nullptr;
}

void *__RenderThreadEntry(void *pvPort) {
    auto *pstPort = static_cast<tagPlayerPortS *>(pvPort);
    while (pstPort->bRenderRun.load() == 1) {
        usleep(kIdlePollUs);
    }
    return nullptr;
}

u32 Player_StartRecord(u32, const char *, u32, char *) {
    return PLAYER_ERR_NOT_SUPPORT;
}

u32 Player_StopRecord(u32 ulPort) {
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    if (pstPort != nullptr) {
        pstPort->ulRecordFlag.store(0);
    }
    return PLAYER_OK;
}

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
u32 Player_SetPictureFluency(u32, u32) { return PLAYER_ERR_NOT_SUPPORT; }

u32 Player_SetVoiceEncodeType(u32, u32, u32, u32) { return PLAYER_ERR_NOT_SUPPORT; }
u32 Player_OpenVoiceSvc(u32, u32, int, const char *, u16, const char *, u16, u32) {
    return PLAYER_ERR_NOT_SUPPORT;
}
u32 Player_CloseVoiceSvc(u32 ulPort) {
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    if (pstPort != nullptr && pstPort->enStreamKind == PLAYER_STREAM_TALK) {
        pstPort->enStreamKind = PLAYER_STREAM_NONE;
    }
    return PLAYER_OK;
}
u32 Player_VoiceInputData(u32, const u8 *, u32) { return PLAYER_ERR_NOT_SUPPORT; }
void Player_ResetTalkTable() {}

u32 Player_GetFishEyeParam(u32, u16 *, u32 *) { return PLAYER_ERR_FISHEYE_INACTIVE; }
u32 Player_SetPtzAndFixMode(u32, u32, u32) { return PLAYER_ERR_FISHEYE_INACTIVE; }
u32 Player_OnMouseMove(u32, u32, u32) { return PLAYER_ERR_FISHEYE_INACTIVE; }
u32 Player_OnLButtonDown(u32, u32, u32) { return PLAYER_ERR_FISHEYE_INACTIVE; }
u32 Player_OnLButtonUp(u32, u32, u32) { return PLAYER_ERR_FISHEYE_INACTIVE; }
u32 Player_OnMouseWheel(u32, u32, i32, u32) { return PLAYER_ERR_FISHEYE_INACTIVE; }

void Player_InitPortModules(tagPlayerPortS *) {}
void Player_ReleasePortModules(tagPlayerPortS *) {}
