#pragma once
// The live model's stream callbacks, handed to the facades when a stream
// starts. The device SDKs call them on their own threads, several at once
// for different streams: each finds the pane of the current page that shows
// the stream by its handle, fills the pane record without waiting for a
// lock, plays the sound pane's audio, counts traffic, feeds the pane's MP4
// writer on the "SDK2" path and reacts to the player's messages.

#include <cstdint>

#include "sdk/records/talvex_media_records.h"
#include "vextal/base/vextal_sdk_api.h"

// TalVEX ("SDK3" and the demo device's content network): decoded pictures.
void LIVE_TALVEX_VIDEO_CALLBACK(void *handle, tagTALVEXPictureDataV30 *data, void *user);
// The platform path: decoded pictures.
void LIVE_VMS_VIDEO_CALLBACK(void *handle, tagTALVEXPictureDataV30 *data, void *user);
// TalVEX and platform: framed stream, decoded audio, raw data.
void LIVE_TALVEX_PARSE_CALLBACK(void *handle, tagTALVEXParseVideoData *data, void *user);
void LIVE_TALVEX_AUDIO_CALLBACK(void *handle, tagTALVEXWaveData *data, void *user);
void LIVE_TALVEX_DATA_CALLBACK(void *handle, uint8_t *data, int32_t length, int32_t kind,
                               void *user);
// "SDK2": decoded pictures, framed video, decoded audio, raw data, player
// messages, framed audio.
void LIVE_VEXTAL_VIDEO_CALLBACK(int32_t handle, void *data, void *user, int32_t value);
void LIVE_VEXTAL_PARSE_VIDEO_CALLBACK(int32_t handle, void *data, void *user, int32_t value);
void LIVE_VEXTAL_AUDIO_CALLBACK(int32_t handle, void *data, void *user, int32_t value);
void LIVE_VEXTAL_DATA_CALLBACK(int32_t handle, const uint8_t *data, uint32_t length, uint32_t kind,
                               uint32_t value, void *user);
void VEXTAL_PLAYER_RUN_MSG_CALLBACK(int32_t handle, VEXTAL_PLAYER_RUN_INFO_S *info, void *user);
void LIVE_VEXTAL_PARSE_AUDIO_CALLBACK(int32_t handle, void *data, void *user, int32_t value);

namespace zq_live {

// Tests: the "SDK2" query of a stream's audio parameters that the recording
// units carry (nullptr: VEXTAL_GetRecordAudioInfo).
using RecordAudioInfoCall = int (*)(int32_t handle, uint32_t *kind, uint32_t *sampleRate);
void setLiveRecordAudioInfoCallForTests(RecordAudioInfoCall call);

}  // namespace zq_live
