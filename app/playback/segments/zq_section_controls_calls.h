#pragma once
// What the segment playing screen's other panels ask of the controls panel
// (return, pause, live, the local files, the bar buttons' states). The panel
// implements it; the screen hands it once, at its set-up, to the panels that
// need it (their Peers), so that no panel asks it through the screen or
// includes its header.

class QPushButton;

class ZQSectionControlsCalls {
 public:
  // The pause button's tap (null: from code).
  virtual void onPauseButtonClick(QPushButton *sender) = 0;
  // The bar buttons' states follow the pane.
  virtual void updateBarStatus() = 0;
  // The local files opened.
  virtual void jumpToFileManager() = 0;
  // The pause button held the pane paused.
  virtual bool pausedByButton() const = 0;
  // The stream was stopped on leaving.
  virtual bool streamStoppedOnLeaving() const = 0;

 protected:
  ~ZQSectionControlsCalls() = default;
};
