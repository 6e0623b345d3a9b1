#pragma once
// What the segment playing screen's other panels ask of the sound panel
// (sound, phone calls, the speaker mark). The panel implements it; the screen
// hands it once, at its set-up, to the panels that need it (their Peers), so
// that no panel asks it through the screen or includes its header.

class ZQCustomAlertView;

class ZQSectionSoundCalls {
 public:
  // The pane's sound off.
  virtual void closeSound() = 0;
  // The engine quiet, the pane's wish kept.
  virtual void stopAudio() = 0;
  // The pane's speaker mark.
  virtual void updateVoiceIntercomIconWithCellBean() = 0;
  // The sound-or-talk question, null while none.
  virtual ZQCustomAlertView *intercomQuestion() const = 0;

 protected:
  ~ZQSectionSoundCalls() = default;
};
