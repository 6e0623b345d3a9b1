#pragma once
// What the segment overview's other panels ask of the count chooser (its
// column, the chosen button checked, the other button, its frame). The
// panel implements it; the overview hands it once, at its set-up, to the
// panels that need it (their Peers), so that no panel asks it through the
// screen.

class QPushButton;
class QWidget;

class ZQSectionCountCalls {
 public:
  // The chooser's column (the bars show and hide it).
  virtual QWidget *countView() const = 0;
  // The chosen count's button checked and on, the other unchecked.
  virtual void updateButtonSelectedStatus() = 0;
  // The button of the count not chosen.
  virtual QPushButton *otherButton() const = 0;
  virtual void setSectionSelectViewFrameWithIsPortrait(bool portrait) = 0;

 protected:
  ~ZQSectionCountCalls() = default;
};
