/*
 * Decides from plain values whether a playback action may run, which warning a refusal shows, and
 * what a speed change does to recording and the speaker mark.
 */
#include "app/playback/zq_recordings_screen_controls.h"

#include "app/playback/zq_playback_speed.h"

namespace zq_playback {

ZQRecordingsGate zqRecordingsGate(const ZQRecordingsGateInput &in) {
  // Tested first, so an empty pane asks for a device even while a cover is up.
  if (!in.hasPane || in.cellStatus == 0) return ZQRecordingsGate::NoChannel;
  if (in.coversHidden && (in.allowPaused || !in.isPause)) return ZQRecordingsGate::Pass;
  // A paused pane reads as loading to the actions that refuse pause.
  return ZQRecordingsGate::Loading;
}

const char *zqRecordingsGateToast(ZQRecordingsGate gate) {
  switch (gate) {
    case ZQRecordingsGate::NoChannel: return "请添加设备！";
    case ZQRecordingsGate::Loading: return "正在加载中，请稍后";
    case ZQRecordingsGate::Pass: break;
  }
  return nullptr;
}

bool zqRecordingsSpeedKeepsRecording(int32_t speed) { return speed == kZQPlaybackSpeedNormal; }

bool zqRecordingsSpeakerMarkShown(bool isPlayAudio, int32_t speed, bool isPlaying) {
  return isPlayAudio && zqPlaybackSpeedKeepsSound(speed) && isPlaying;
}

}  // namespace zq_playback
