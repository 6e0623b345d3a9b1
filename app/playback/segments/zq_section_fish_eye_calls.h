#pragma once
// What the segment playing screen's other panels ask of the fisheye panel
// (the mode, its buttons and panel). The panel implements it; the screen
// hands it once, at its set-up, to the panels that need it (their Peers), so
// that no panel asks it through the screen or includes its header.

#include <memory>

class QPushButton;
class ZQLiveCollectionViewCell;
class ZQRecordingViewDataBean;

class ZQSectionFishEyeCalls {
 public:
  // The fisheye button (made on first use).
  virtual QPushButton *fishEyeButton() = 0;
  // The fisheye mode's exit button (made on first use).
  virtual QPushButton *fishEyeModelButton() = 0;
  // Fisheye mode entered.
  virtual void onEnterFishEyeModelButtonClick(QPushButton *sender) = 0;
  // Fisheye mode left.
  virtual void onExitFishEyeModeButtonClick(QPushButton *sender) = 0;
  // The fisheye button follows the pane.
  virtual void updateFishEyeButtonStatusWithRecordCell(
      const std::shared_ptr<ZQRecordingViewDataBean> &pane, ZQLiveCollectionViewCell *cell) = 0;

 protected:
  ~ZQSectionFishEyeCalls() = default;
};
