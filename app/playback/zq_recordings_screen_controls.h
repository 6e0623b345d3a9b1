#pragma once
// The recordings screen's playback controls without widgets: the playing
// gate most buttons pass first, whether a local recording survives a new
// speed, and when a pane shows its speaker mark. The screen (ZQRecordingsViewController,
// app/playback/recordings) applies them; the speeds are the one table's (zq_playback_speed.h).

#include <cstdint>

namespace zq_playback {

enum class ZQRecordingsGate {
  Pass,
  NoChannel,  // no selected pane, or an empty one
  Loading,    // a cover is up, or the pane is paused where pause is refused
};

struct ZQRecordingsGateInput {
  bool hasPane = false;
  uint64_t cellStatus = 0;    // 0: the pane holds no channel
  bool coversHidden = false;  // the loading and the error cover both down
  bool isPause = false;
  bool allowPaused = false;  // the action works on a paused pane too
};

ZQRecordingsGate zqRecordingsGate(const ZQRecordingsGateInput &in);
// The warning a refusal shows (a localisation key); null for Pass.
const char *zqRecordingsGateToast(ZQRecordingsGate gate);

// A local recording survives the change to `speed` only at 1X (a pane is
// heard only there too: zqPlaybackSpeedKeepsSound of the speed table).
bool zqRecordingsSpeedKeepsRecording(int32_t speed);
// The pane's speaker mark: its sound on, at 1X, and playing.
bool zqRecordingsSpeakerMarkShown(bool isPlayAudio, int32_t speed, bool isPlaying);

}  // namespace zq_playback
