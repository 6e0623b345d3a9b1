// The recordings screen's side of its bars and of its views and layouts:
// what each panel reads and calls on the screen.
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"

namespace {

// Passes the bars the screen's tool bar, widget and alarm flag, asking the screen again on each
// call.
class RecordingsBarsHost : public ZQRecordingsBarsHost {
 public:
  explicit RecordingsBarsHost(ZQRecordingsViewController &screen) : s_(screen) {}
  ZQrecordButton *tools() override { return s_.tools(); }
  // The screen is itself the widget; the pointer is borrowed and must not be deleted by the bars.
  QWidget *screenView() override { return &s_; }
  bool openedFromAlarm() override { return s_.isAlram; }

 private:
  ZQRecordingsViewController &s_;
};

// Offers the views what the bars get, and adds the model, the selected pane and the time bar's
// delegate.
class RecordingsViewsHost : public ZQRecordingsViewsHost {
 public:
  explicit RecordingsViewsHost(ZQRecordingsViewController &screen) : s_(screen) {}
  ZQrecordButton *tools() override { return s_.tools(); }
  QWidget *screenView() override { return &s_; }
  // The screen acts as the delegate itself, so the pointer holds only as long as the screen does.
  ZQTimeBgViewDelegate *timeBarDelegate() override { return &s_; }
  bool openedFromAlarm() override { return s_.isAlram; }
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }
  Pane selectedPane() override { return s_.selectedPane_(); }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

// Ownership of the host passes to the caller, while the screen stays with its own owner and has to
// live longer.
std::unique_ptr<ZQRecordingsViewsHost> zqRecordingsViewsHost(ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsViewsHost>(screen);
}

std::unique_ptr<ZQRecordingsBarsHost> zqRecordingsBarsHost(ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsBarsHost>(screen);
}
