// The playback streams' C callbacks. Each takes a shared hold of the current
// engine for the length of the call, so an engine replaced by a newer one
// lives until its last callback has returned. A unit without its stream's
// handle or without data goes nowhere.
#include "app/playback/zq_record_player_callbacks.h"

#include <cstdint>
#include <memory>

#include "app/playback/zq_record_stream_receiver.h"
#include "app/system/zq_network_traffic_counter.h"

namespace {

using zq_playback::ZQRecordStreamReceiver;

// Clamping matters because a plain cast would turn -8 into 4294967288, which passes any "line size
// is at least the width" test. As 0 it fails that test instead.
uint32_t recordCbU32(int32_t v) { return v < 0 ? 0 : static_cast<uint32_t>(v); }

// The TalVEX picture's leading fields in the VexTal record the engine
// takes; a negative size becomes 0, which the engine's checks refuse.
tagVEXTALPictureData recordCbVextalOf(const tagTALVEXPictureDataV30 &t) {
  // Value-initialised, so any field of the record that is not assigned below reaches the engine as
  // zero.
  tagVEXTALPictureData p{};
  for (int i = 0; i < 4; ++i) {
    p.apucPlane[i] = t.pucData[i];
    p.aulLineSize[i] = recordCbU32(t.dwLineSize[i]);
  }
  p.ulHeight = recordCbU32(t.dwPicHeight);
  p.ulWidth = recordCbU32(t.dwPicWidth);
  p.ulFormat = recordCbU32(t.dwReserved);
  // A negative stamp wraps modulo 2^64: -2 arrives as 18446744073709551614, the same bits as
  // ~uint64_t{1} on the VexTal path, so the engine can treat both alike.
  p.ullTimeStamp = static_cast<uint64_t>(t.tTimeStamp);
  return p;
}

// `vms` decides which of the two pointer slots carries the handle. The other stays null and the
// "SDK2" slot 0, so a handle is compared only with panes of its own path.
void recordCbTalvexPicture(void *handle, const tagTALVEXPictureDataV30 *data, bool vms) {
  if (!handle || !data) return;
  const auto engine = ZQRecordStreamReceiver::current();
  if (!engine) return;
  // Only the plane pointers are copied, not the pixels, so `picture` is good for no longer than
  // `data`. The untranslated record goes along too, because a hardware picture's pixel buffer has
  // no place in the VexTal one.
  const tagVEXTALPictureData picture = recordCbVextalOf(*data);
  engine->callbackVideoDataData(picture, 0, vms ? nullptr : handle, vms ? handle : nullptr, data);
}

void recordCbTalvexAudio(void *handle, const tagTALVEXWaveData *data, bool vms) {
  // The length is tested while still signed; after the cast below, -1 would read as 4294967295
  // bytes.
  if (!handle || !data || !data->pucData || data->dwDataLen <= 0) return;
  const auto engine = ZQRecordStreamReceiver::current();
  if (!engine) return;
  const tagVEXTALWaveData wave{data->pucData, static_cast<uint32_t>(data->dwDataLen),
                               recordCbU32(data->dwSampleRate)};
  engine->callbackAudioData(wave, 0, vms ? nullptr : handle, vms ? handle : nullptr);
}

void recordCbTalvexParse(void *handle, const tagTALVEXParseVideoData *data, bool vms) {
  if (!handle || !data) return;
  // The hold declared in the condition lives to the end of the whole statement, so it covers the
  // engine's call as well as the null test.
  if (const auto engine = ZQRecordStreamReceiver::current())
    engine->framedDataTalvex(handle, data->dwVideoFormat, vms);
}

}  // namespace

// The user pointer is ignored here and in the other callbacks: a stream is recognised by its
// handle alone.
void RECORD_VMS_PARSE_CALLBACK(void *handle, tagTALVEXParseVideoData *data, void *) {
  recordCbTalvexParse(handle, data, true);
}

void RECORD_VMS_VIDEO_CALLBACK(void *handle, tagTALVEXPictureDataV30 *data, void *) {
  recordCbTalvexPicture(handle, data, true);
}

void RECORD_VMS_AUDIO_CALLBACK(void *handle, tagTALVEXWaveData *data, void *) {
  recordCbTalvexAudio(handle, data, true);
}

void RECORD_SDK3_VIDEO_CALLBACK(void *handle, tagTALVEXPictureDataV30 *data, void *) {
  recordCbTalvexPicture(handle, data, false);
}

void RECORD_SDK3_AUDIO_CALLBACK(void *handle, tagTALVEXWaveData *data, void *) {
  recordCbTalvexAudio(handle, data, false);
}

void RECORD_SDK3_PARSE_CALLBACK(void *handle, tagTALVEXParseVideoData *data, void *) {
  recordCbTalvexParse(handle, data, false);
}

// Bytes arriving here are not added to the traffic counter, unlike those of
// RECORD_VEXTAL_DATA_CALLBACK.
void RECORD_TALVEX_DATA_CALLBACK(void *, uint8_t *, int32_t, int32_t, void *) {}

void RECORD_VEXTAL_VIDEO_CALLBACK(int32_t handle, void *record, void *, int32_t) {
  // The record arrives untyped and the cast is unchecked, so this function may be registered only
  // where the SDK delivers decoded pictures.
  const auto *picture = static_cast<const tagVEXTALPictureData *>(record);
  // Zero is refused along with negatives because the TalVEX paths pass 0 in this slot to mean "no
  // SDK2 handle".
  if (!picture || handle <= 0) return;
  if (const auto engine = ZQRecordStreamReceiver::current())
    engine->callbackVideoDataData(*picture, handle, nullptr, nullptr, nullptr);
}

void RECORD_VEXTAL_AUDIO_CALLBACK(int32_t handle, void *record, void *, int32_t) {
  const auto *wave = static_cast<const tagVEXTALWaveData *>(record);
  if (!wave || handle <= 0) return;
  if (const auto engine = ZQRecordStreamReceiver::current())
    engine->callbackAudioData(*wave, handle, nullptr, nullptr);
}

void RECORD_VEXTAL_PARSE_VIDEO_CALLBACK(int32_t handle, void *record, void *, int32_t) {
  const auto *unit = static_cast<const VexTalFramedVideo *>(record);
  if (!unit || handle <= 0) return;
  if (const auto engine = ZQRecordStreamReceiver::current()) engine->framedVideoSDK2(handle, *unit);
}

void RECORD_VEXTAL_DATA_CALLBACK(int32_t, const uint8_t *, uint32_t length, uint32_t, uint32_t,
                                 void *) {
  // Counted without asking for an engine or checking the handle, so traffic adds up even when no
  // engine is current.
  ZQNetworkTrafficCounter::add(length);
}

void RECORD_VEXTAL_PLAYER_MSG_CALLBACK(int32_t handle, VEXTAL_PLAYER_RUN_INFO_S *info, void *) {
  if (!info || handle <= 0) return;
  if (const auto engine = ZQRecordStreamReceiver::current())
    engine->playerRunMessage(handle, info->lMsgCode);
}

void RECORD_VEXTAL_PARSE_AUDIO_CALLBACK(int32_t handle, void *record, void *, int32_t) {
  const auto *unit = static_cast<const VexTalFramedAudio *>(record);
  if (!unit || handle <= 0) return;
  if (const auto engine = ZQRecordStreamReceiver::current()) engine->framedAudioSDK2(handle, *unit);
}
