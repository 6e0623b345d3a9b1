#pragma once
// The segment playing screen's controls without widgets: the speed button's
// pictures for a speed code, the enabled and selected states of the bar's
// buttons, and what a tap on the snapshot, record and sound buttons does
// for the pane's state. The screen (ZQSectionRecordPlayingViewController,
// app/playback/segments) applies them; the speeds are the one table's
// (zq_playback_speed.h).

#include <cstdint>
#include <optional>
#include <string>

namespace zq_playback {

// The speed button's pictures for `code`: normal and disabled by name,
// selected from the theme; all empty for a code with no picture (12, 13 or
// none of the table's). `land`: landscape or full screen.
struct ZQSectionSpeedPictures {
  std::string normal, selected, disabled;
};
ZQSectionSpeedPictures zqSectionSpeedPictures(int32_t code, bool land);

// The bar's buttons for the pane's state.
struct ZQSectionButtonInput {
  bool isSectionEnable = false;
  bool isSectionPlaying = false;
  int32_t currentSpeed = 9;
  bool isPlayAudio = false;
  bool landOrFull = false;  // landscape or full screen
};
struct ZQSectionButtonStates {
  bool pauseEnabled = false, cameraEnabled = false;                       // the segment is enabled
  bool videoEnabled = false, soundEnabled = false, speedEnabled = false;  // it plays
  bool streamTakesTouches = false;
  double streamAlpha = 0.7;
  // The stream button's border colour in landscape and full screen; none
  // in portrait (no border).
  std::optional<std::uint32_t> streamBorder;
  bool soundSelected = false;  // heard: its sound on, at 1X
};
ZQSectionButtonStates zqSectionButtonStates(const ZQSectionButtonInput &in);

// What a tap does, and the toast it shows (a localisation key, null for
// none; `warn` for a warning toast).
enum class ZQSectionStep {
  Refuse,  // the toast says why
  Ignore,  // silently: a burst still runs, or sound away from 1X
  Start,   // snapshot burst, recording, sound
  Stop,    // recording, sound
};
struct ZQSectionDecision {
  ZQSectionStep step = ZQSectionStep::Ignore;
  const char *toast = nullptr;
  bool warn = false;
};

// The snapshot button: `captureNum` the pictures of the running burst still
// to take.
ZQSectionDecision zqSectionSnapshotDecision(bool hasChannel, int32_t lastRecordErrorCode,
                                            int32_t captureNum);
// The record button (its Start toast is shown once the recording runs).
ZQSectionDecision zqSectionRecordingDecision(int32_t lastRecordErrorCode, int32_t speed,
                                             bool isRecording);
// The sound toggle: only at 1X.
ZQSectionDecision zqSectionSoundDecision(int32_t lastRecordErrorCode, int32_t speed,
                                         bool isPlayAudio);

}  // namespace zq_playback
