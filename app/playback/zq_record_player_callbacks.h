#pragma once
// The playback streams' callbacks, handed to the facades when a pane's
// playback starts. The device SDKs call them on their decoder and player
// threads; each one reaches the engine initialised last through the
// process-wide reference (a shared hold for the length of the call) and
// passes the unit on with the handle of its path.

#include <cstdint>

#include "sdk/records/talvex_media_records.h"
#include "vextal/base/vextal_sdk_api.h"

// The platform path: framed data (the H.265 mark), decoded pictures and audio.
void RECORD_VMS_PARSE_CALLBACK(void *handle, tagTALVEXParseVideoData *data, void *user);
void RECORD_VMS_VIDEO_CALLBACK(void *handle, tagTALVEXPictureDataV30 *data, void *user);
void RECORD_VMS_AUDIO_CALLBACK(void *handle, tagTALVEXWaveData *data, void *user);
// "SDK3": decoded pictures and audio, framed data.
void RECORD_SDK3_VIDEO_CALLBACK(void *handle, tagTALVEXPictureDataV30 *data, void *user);
void RECORD_SDK3_AUDIO_CALLBACK(void *handle, tagTALVEXWaveData *data, void *user);
void RECORD_SDK3_PARSE_CALLBACK(void *handle, tagTALVEXParseVideoData *data, void *user);
// Stream data of both TalVEX paths: not used.
void RECORD_TALVEX_DATA_CALLBACK(void *handle, uint8_t *data, int32_t length, int32_t kind,
                                 void *user);
// "SDK2": decoded pictures and audio, framed video (local recording), stream
// bytes (traffic), run messages, framed audio (local recording).
void RECORD_VEXTAL_VIDEO_CALLBACK(int32_t handle, void *data, void *user, int32_t value);
void RECORD_VEXTAL_AUDIO_CALLBACK(int32_t handle, void *data, void *user, int32_t value);
void RECORD_VEXTAL_PARSE_VIDEO_CALLBACK(int32_t handle, void *data, void *user, int32_t value);
void RECORD_VEXTAL_DATA_CALLBACK(int32_t handle, const uint8_t *data, uint32_t length,
                                 uint32_t kind, uint32_t value, void *user);
void RECORD_VEXTAL_PLAYER_MSG_CALLBACK(int32_t handle, VEXTAL_PLAYER_RUN_INFO_S *info, void *user);
void RECORD_VEXTAL_PARSE_AUDIO_CALLBACK(int32_t handle, void *data, void *user, int32_t value);
