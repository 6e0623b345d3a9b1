#pragma once
// What the other panels ask of the page's play: the playing gate for the
// selected pane and a device command run off the main thread (the sound,
// the speed, the tool buttons and the segments ask them), and the page
// started, left, or its selected pane restarted on another stream type
// (the tool buttons and the notices). The play panel answers, wired by the
// screen once.
#include <cstdint>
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

class ZQRecordingsPagePlay {
 public:
  virtual void recordCurrentPageCell() = 0;
  virtual void recordViewLeave() = 0;
  // The stream change flag is the caller's, cleared when the restart ends.
  virtual void actionStreamButtonWithStreamType(int32_t streamType) = 0;

 protected:
  ~ZQRecordingsPagePlay() = default;
};
