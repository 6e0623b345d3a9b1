#pragma once
// What the segment playing screen's other panels ask of the pictures panel
// (snapshots and local recordings). The panel implements it; the screen hands
// it once, at its set-up, to the panels that need it (their Peers), so that
// no panel asks it through the screen or includes its header.

#include <memory>

class QPushButton;
class ZQRecordingViewDataBean;
namespace platform {
struct Notification;
}

class ZQSectionPicturesCalls {
 public:
  // A snapshot taken.
  virtual void capturePicture(const platform::Notification *notification) = 0;
  // The record button's tap.
  virtual void onVideoButtonClick(QPushButton *sender) = 0;
  // The pane's running recording saved.
  virtual void saveRecordingChannelBean(const std::shared_ptr<ZQRecordingViewDataBean> &pane) = 0;
  // The running local recording ended as the record button ends it.
  virtual void endRecording() = 0;

 protected:
  ~ZQSectionPicturesCalls() = default;
};
