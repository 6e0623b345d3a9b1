#pragma once
// What the page's play and some other panels ask besides the notices' asks
// (zq_recordings_notices_asks.h): the pane grid if it is made (the views
// panel answers; the play, the search, the sound, the grid, the pane drag
// and the drive ask it), the mobile-data warning (the notices panel; the
// play asks it), the notices stopped as the screen goes to live view (the
// notices panel; the tool buttons ask it) and whether the segment screen
// opened from here took over the selected pane's stream (the segment panel;
// the play asks it), and the portrait layout laid again (the views panel;
// the head bar asks it as full screen is left upright). The screen wires
// them once.
class ZQLivePaneGrid;

class ZQRecordingsMadeGrid {
 public:
  // Null before the grid is made.
  virtual ZQLivePaneGrid *madeGrid() = 0;

 protected:
  ~ZQRecordingsMadeGrid() = default;
};

class ZQRecordingsMobileDataToast {
 public:
  virtual void mobileDataToast() = 0;

 protected:
  ~ZQRecordingsMobileDataToast() = default;
};

class ZQRecordingsNoticesStop {
 public:
  virtual void stopObserving() = 0;

 protected:
  ~ZQRecordingsNoticesStop() = default;
};

class ZQRecordingsPortraitLayout {
 public:
  virtual void setFrame() = 0;

 protected:
  ~ZQRecordingsPortraitLayout() = default;
};

class ZQRecordingsSegmentScreen {
 public:
  virtual bool segmentScreenOpen() = 0;

 protected:
  ~ZQRecordingsSegmentScreen() = default;
};
