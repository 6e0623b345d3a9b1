#pragma once
// What the segment overview's other panels ask of the levels panel (the
// segment buttons' state, cut again and the count buttons' cut in place).
// The panel implements it; the overview hands it once, at its set-up, to the
// panels that need it (their Peers), so that no panel asks it through the
// screen.

#include <cstdint>

class QPushButton;

class ZQSectionOverviewLevelsCalls {
 public:
  // The segment buttons follow the selected segment and the pass.
  virtual void updateBarStatus() = 0;
  // Cut again's tap.
  virtual void onSectionAgainButtonClick(QPushButton *sender) = 0;
  // The level cut again into `n` in place.
  virtual void clickScreenButtonWithScreenNumberState(uint64_t n) = 0;

 protected:
  ~ZQSectionOverviewLevelsCalls() = default;
};
