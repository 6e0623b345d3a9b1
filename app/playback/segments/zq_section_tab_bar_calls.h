#pragma once
// What the segment overview's other panels ask of the bottom bar (its
// segment buttons, its frame, the bars shown and their landscape
// countdown). The panel implements it; the overview hands it once, at its
// set-up, to the panels that need it (their Peers), so that no panel asks
// it through the screen.

class QPushButton;

class ZQSectionTabBarCalls {
 public:
  // The segment buttons: save, cut again, play.
  virtual QPushButton *saveButton() const = 0;
  virtual QPushButton *againButton() const = 0;
  virtual QPushButton *playButton() const = 0;
  virtual void setBottomTabBarViewFrameWithIsPortrait(bool portrait) = 0;
  // The overview's bars shown.
  virtual void showAction() = 0;
  // Landscape only: the bars go five seconds from now.
  virtual void startHideBottomTabBarTimer() = 0;

 protected:
  ~ZQSectionTabBarCalls() = default;
};
