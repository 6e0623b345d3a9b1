#pragma once
// What the segment playing screen's other panels ask of the render panel (the
// render tick, the pane's status). The panel implements it; the screen hands
// it once, at its set-up, to the panels that need it (their Peers), so that
// no panel asks it through the screen or includes its header.

class ZQSectionRenderCalls {
 public:
  // The picture is taller than wide.
  virtual bool corridor() const = 0;
  // The render tick started.
  virtual void startPlay() = 0;
  // The render tick stopped.
  virtual void stopPlay() = 0;

 protected:
  ~ZQSectionRenderCalls() = default;
};
