#pragma once
// What the segment playing screen's other panels ask of the speed panel (the
// speed button and selector). The panel implements it; the screen hands it
// once, at its set-up, to the panels that need it (their Peers), so that no
// panel asks it through the screen or includes its header.

class ZQGraduationView;

class ZQSectionSpeedCalls {
 public:
  // The speed selector (made on first use).
  virtual ZQGraduationView *graduationView() = 0;
  // The speed button's pictures.
  virtual void speedPictures(bool asSelected) = 0;

 protected:
  ~ZQSectionSpeedCalls() = default;
};
