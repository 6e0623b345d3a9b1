#pragma once
// What the segment overview's other panels ask of the range bar (its title
// for a cut that has begun). The panel implements it; the overview hands it
// once, at its set-up, to the panels that need it (their Peers), so that no
// panel asks it through the screen.

#include <cstdint>

class ZQSectionRangeCalls {
 public:
  // The range of the level's segments as the title, while `row` is one of
  // them.
  virtual void showTime(int64_t row) = 0;

 protected:
  ~ZQSectionRangeCalls() = default;
};
