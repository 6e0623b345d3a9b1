#pragma once
// The playing gate: whether the selected pane plays (a paused one counts
// when `allowPaused`). The fisheye and pictures panels ask it before they
// act on the pane; the play panel answers, wired by the screen once.
class ZQRecordingsPlayingGate {
 public:
  virtual bool selectRecordCellIsPlaying(bool allowPaused) = 0;

 protected:
  ~ZQRecordingsPlayingGate() = default;
};
