#pragma once
// What the segment playing screen's other panels ask of the zoom panel (the
// time line's pinch, slider and graduation pick). The panel implements it;
// the screen hands it once, at its set-up, to the panels that need it (their
// Peers), so that no panel asks it through the screen or includes its header.

#include <cstdint>

class QPushButton;

class ZQSectionZoomCalls {
 public:
  // The time slider is open.
  virtual bool isOpen() const = 0;
  // A graduation picked.
  virtual void onClickGradution(int32_t gradution) = 0;
  // The slider button's tap.
  virtual void onSliderButtonClick(QPushButton *sender) = 0;
  // The slider button (made on first use).
  virtual QPushButton *sliderButton() = 0;
  // With the time slider open a tap only closes it: true then.
  virtual bool sliderCloses() = 0;

 protected:
  ~ZQSectionZoomCalls() = default;
};
