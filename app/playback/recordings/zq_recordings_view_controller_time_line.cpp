// The recordings screen's time line: what the time line
// (ZQRecordingsTimeLinePanel) and the zoom slider read and call on the
// screen.
#include "app/playback/recordings/zq_recordings_view_controller.h"

namespace {

// Adapter through which the time line reaches the screen. It keeps nothing but the reference, so
// tools, model and pane are looked up at the moment of the call and a change on the screen shows
// at the next one.
class RecordingsTimeLineHost : public ZQRecordingsTimeLineHost {
 public:
  explicit RecordingsTimeLineHost(ZQRecordingsViewController &screen) : s_(screen) {}
  ZQrecordButton *tools() override { return s_.tools(); }
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }
  Pane selectedPane() override { return s_.selectedPane_(); }
  bool segmentScreenOpen() override { return s_.segment.isEnterSectionVC; }
  // Does nothing in portrait or when the side panel is already closed, so a caller need not test
  // either first.
  void closeLandscapeSidePanel() override {
    if (s_.screenState.landscape() && s_.sidePanel.landBgViewShowed)
      s_.sidePanel.showView(s_.speedPanel.graduationView(), false);
  }
  void later(std::function<void()> work) override { s_.onMainQueue_(std::move(work)); }

 private:
  // Borrowed, not owned: the screen has to outlive this host.
  ZQRecordingsViewController &s_;
};

}  // namespace

std::unique_ptr<ZQRecordingsTimeLineHost> zqRecordingsTimeLineHost(
    ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsTimeLineHost>(screen);
}

namespace {

class RecordingsZoomSliderHost : public ZQRecordingsZoomSliderHost {
 public:
  explicit RecordingsZoomSliderHost(ZQRecordingsViewController &screen) : s_(screen) {}
  QWidget *screenView() override { return &s_; }
  Pane selectedPane() override { return s_.selectedPane_(); }
  bool sidePanelOpen() override { return s_.sidePanel.landBgViewShowed; }
  // Writes the same landBgViewShowed flag that closeLandscapeSidePanel tests, so the zoom slider
  // and the time line agree on whether the panel is open.
  void setSidePanelOpen(bool open) override { s_.sidePanel.landBgViewShowed = open; }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

// The caller owns the returned host, which only borrows the screen.
std::unique_ptr<ZQRecordingsZoomSliderHost> zqRecordingsZoomSliderHost(
    ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsZoomSliderHost>(screen);
}
