#pragma once
// What the other panels ask of the page's play: the playing gate for the
// selected pane and a device command run off the main thread
// (zq_recordings_playing_gate.h; the sound, the speed, the tool buttons and
// the segments ask them), and the page started, left, or its selected pane
// restarted on another stream type (the tool buttons and the notices). The
// play panel answers, wired by the screen once.
#include <cstdint>

#include "app/playback/recordings/zq_recordings_playing_gate.h"

class ZQRecordingsPagePlay {
 public:
  virtual void recordCurrentPageCell() = 0;
  virtual void recordViewLeave() = 0;
  // The stream change flag is the caller's, cleared when the restart ends.
  virtual void actionStreamButtonWithStreamType(int32_t streamType) = 0;

 protected:
  ~ZQRecordingsPagePlay() = default;
};
