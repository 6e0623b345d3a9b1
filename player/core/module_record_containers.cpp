// Stand-ins for the container module's TS packetizer and AVI writer: every
// operation answers 7 (not supported) so that recording refuses TS and AVI
// formats clearly until the real ones replace this file.
#include "player/core/module_record_containers.h"

u32 TS_GetMuxSize() { return 0; }

u32 File_CreatePacketDec(u32, u32, u32, TS_MUX_S *) { return PLAYER_ERR_NOT_SUPPORT; }

u32 File_PacketData(TS_MUX_S *, TQPLAYER_FRAME_INFO_S *, u32, u8 **, u32 *) {
    return PLAYER_ERR_NOT_SUPPORT;
}

void *AVI_FileOpen(const char *) { return nullptr; }

u32 AVI_EncInit(const AVI_ENC_PARAM_S *, void *) { return PLAYER_ERR_NOT_SUPPORT; }

u32 AVI_EncFrame(void *, const AVI_ENC_FRAME_S *) { return PLAYER_ERR_NOT_SUPPORT; }

u32 AVI_FileClose(u32 *pulReady, void *) {
    if (pulReady != nullptr) {
        *pulReady = 0;
    }
    return PLAYER_ERR_NOT_SUPPORT;
}
