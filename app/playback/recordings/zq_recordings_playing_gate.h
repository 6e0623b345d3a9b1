#pragma once
// The playing gate: whether the selected pane plays (a paused one counts
// when `allowPaused`), and a device command run off the main thread. The
// fisheye, pictures, sound, speed, tool buttons and segment panels ask it
// before they act on the pane; the play panel answers, wired by the screen
// once.
#include <functional>

class ZQRecordingsPlayingGate {
 public:
  // The selected pane shows a picture (and, unless `allowPaused`, is not
  // paused); else a toast says why not.
  virtual bool selectRecordCellIsPlaying(bool allowPaused) = 0;
  // `command` on the global queue, then `then` on the main queue while the
  // play panel lives.
  virtual void deviceCommand(std::function<void()> command, std::function<void()> then) = 0;

 protected:
  ~ZQRecordingsPlayingGate() = default;
};
