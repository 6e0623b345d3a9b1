#pragma once
// What the segment playing screen's other panels ask of the search panel (the
// search bar and the date picker). The panel implements it; the screen hands
// it once, at its set-up, to the panels that need it (their Peers), so that
// no panel asks it through the screen or includes its header.

#include <string>

class QWidget;
class ZQCustomPickerView;

class ZQSectionSearchCalls {
 public:
  // The date picker (made on first use).
  virtual ZQCustomPickerView *datePickerView() = 0;
  // The search bar made in `parent`.
  virtual void makeBar(QWidget *parent) = 0;
  // The search bar's labels.
  virtual void showLabels(const std::string &time, const std::string &date) = 0;

 protected:
  ~ZQSectionSearchCalls() = default;
};
