#pragma once
// The landscape bars hidden or shown, and the landscape or full-screen bars
// toggled. The timers (the bars' hiding after a while), the side panel
// (giving way to a slide) and the grid (a pane's tap) ask it; the bars
// panel answers, wired by the screen once.

class ZQRecordingsLandscapeBars {
 public:
  virtual void hideLandView() = 0;
  virtual void showLandView() = 0;
  virtual void showOrHiddenToolView() = 0;

 protected:
  ~ZQRecordingsLandscapeBars() = default;
};
