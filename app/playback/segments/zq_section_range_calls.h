#pragma once
// What the segment overview's other panels ask of the range bar (its title,
// its view and its frame). The panel implements it; the overview hands it
// once, at its set-up, to the panels that need it (their Peers), so that no
// panel asks it through the screen.

#include <cstdint>
#include <string>

class QWidget;

class ZQSectionRangeCalls {
 public:
  // The bar's view (the bars show and hide it).
  virtual QWidget *rangeView() const = 0;
  virtual void setTimeSelectFrameWithIsPortrait(bool portrait) = 0;
  // The range of the level's segments as the title, while `row` is one of
  // them.
  virtual void showTime(int64_t row) = 0;
  // The range's title, its dates and times in runs of colour.
  virtual void setTimeSelectButtonTitleColorWithTitle(const std::string &title) = 0;

 protected:
  ~ZQSectionRangeCalls() = default;
};
