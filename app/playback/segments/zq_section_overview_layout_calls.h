#pragma once
// What the segment overview's other panels ask of the layout panel (whether
// the screen is laid out for landscape). The panel implements it; the
// overview hands it once, at its set-up, to the panels that need it (their
// Peers), so that no panel asks it through the screen.

class ZQSectionOverviewLayoutCalls {
 public:
  // The overview is laid out for landscape.
  virtual bool overviewLandscape() const = 0;

 protected:
  ~ZQSectionOverviewLayoutCalls() = default;
};
