#pragma once
// What the segment playing screen's other panels ask of the stream panel (the
// stream switch and the pane's restart). The panel implements it; the screen
// hands it once, at its set-up, to the panels that need it (their Peers), so
// that no panel asks it through the screen or includes its header.

class ZQSectionStreamCalls {
 public:
  // The stream switch marked running, at once (any thread): true when it already ran.
  virtual bool takeChangingStream() = 0;
  // The stream switch runs (or not).
  virtual void setChangingStream(bool changing) = 0;
  // The stream button follows the pane.
  virtual void updateStreamStatus() = 0;

 protected:
  ~ZQSectionStreamCalls() = default;
};
