#pragma once
// What the segment playing screen's other panels ask of the layout panel (the
// three layouts, fisheye mode's bars). The panel implements it; the screen
// hands it once, at its set-up, to the panels that need it (their Peers), so
// that no panel asks it through the screen or includes its header.

#include "platform/ui/screen_metrics.h"

class ZQSectionLayoutCalls {
 public:
  // The orientation last laid out.
  virtual void setLaidOutOrientation(platform::ui::Orientation orientation) = 0;
  // Fisheye mode's bars.
  virtual void setFishEyeModelWithIsFishEyeModel(bool fishEye) = 0;
  // The portrait layout.
  virtual void setFrame() = 0;
  // The landscape layout.
  virtual void setLandFrame() = 0;

 protected:
  ~ZQSectionLayoutCalls() = default;
};
