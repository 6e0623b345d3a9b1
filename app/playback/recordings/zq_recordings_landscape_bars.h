#pragma once
// The landscape bars hidden or shown. The timers (the bars' hiding after a
// while) and the side panel (giving way to a slide) ask it; the bars panel
// answers, wired by the screen once.

class ZQRecordingsLandscapeBars {
 public:
  virtual void hideLandView() = 0;
  virtual void showLandView() = 0;

 protected:
  ~ZQRecordingsLandscapeBars() = default;
};
