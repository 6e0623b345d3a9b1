// The recordings screen's side of its bars and of its views and layouts:
// what each panel reads and calls on the screen.
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"

namespace {

class RecordingsBarsHost : public ZQRecordingsBarsHost {
 public:
  explicit RecordingsBarsHost(ZQRecordingsViewController &screen) : s_(screen) {}
  ZQrecordButton *tools() override { return s_.tools(); }
  QWidget *screenView() override { return &s_; }
  ZQheadViewDelegate *headDelegate() override { return &s_.head; }
  bool openedFromAlarm() override { return s_.isAlram; }
  QRect gridFrame() override { return s_.views.collectionView()->geometry(); }
  ZQTimeBgView *timeBgView() override { return s_.views.timeBgView(); }
  ZQPinchButton *sliderButton() override { return s_.zoomSlider.sliderButton(); }
  ZQGraduationView *madeSpeedSelector() override { return s_.speedPanel.graduationView_; }
  void toggleZoomSlider() override { s_.zoomSlider.pinchButtonOnClick(); }

 private:
  ZQRecordingsViewController &s_;
};

class RecordingsViewsHost : public ZQRecordingsViewsHost {
 public:
  explicit RecordingsViewsHost(ZQRecordingsViewController &screen) : s_(screen) {}
  ZQrecordButton *tools() override { return s_.tools(); }
  QWidget *screenView() override { return &s_; }
  ZQTimeBgViewDelegate *timeBarDelegate() override { return &s_; }
  ZQChoseDateViewDelegate *dateChooserDelegate() override { return &s_.toolButtons; }
  bool openedFromAlarm() override { return s_.isAlram; }
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }
  Pane selectedPane() override { return s_.selectedPane_(); }
  void coverTapped() override { s_.render.tapAction(); }
  ZQRecordingsBarsPanel &bars() override { return s_.bars; }
  ZQRecordingsGridPanel &grid() override { return s_.gridPanel; }
  ZQRecordingsTimeLinePanel &timeLine() override { return s_.timeLinePanel; }
  ZQRecordingsCalendarPanel &calendar() override { return s_.calendar; }
  ZQRecordingsRecordTypePanel &recordTypes() override { return s_.recordTypes; }
  ZQRecordingsSpeedPanel &speed() override { return s_.speedPanel; }
  ZQRecordingsZoomSliderPanel &zoomSlider() override { return s_.zoomSlider; }
  ZQRecordingsFishEyePanel &fisheye() override { return s_.fisheye; }
  ZQRecordingsStatusPanel &status() override { return s_.status; }
  ZQRecordingsSoundPanel &sound() override { return s_.sound; }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

std::unique_ptr<ZQRecordingsViewsHost> zqRecordingsViewsHost(ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsViewsHost>(screen);
}

std::unique_ptr<ZQRecordingsBarsHost> zqRecordingsBarsHost(ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsBarsHost>(screen);
}
