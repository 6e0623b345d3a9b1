#pragma once
// The landscape bars hidden or shown, and the landscape or full-screen bars
// toggled or brought back by a tap, and whether they must stay up. The timers (the bars' hiding
// after a while), the side panel (giving way to a slide) and the grid (a pane's tap) ask it; the
// bars panel answers, wired by the screen once.

class ZQRecordingsLandscapeBars {
 public:
  virtual void hideLandView() = 0;
  virtual void showLandView() = 0;
  virtual void showOrHiddenToolView() = 0;
  // A pane's tap: where a pointer brings the bars, it leaves them up.
  virtual void showToolViewForTap() { showOrHiddenToolView(); }
  // The bars stay past their count (the pointer on them, a menu open).
  virtual bool landViewHeld() { return false; }

 protected:
  ~ZQRecordingsLandscapeBars() = default;
};
