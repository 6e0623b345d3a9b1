// The recordings screen's side of its search panels: the calendar and the
// start-time picker, the record-type filter, and the record search with
// instant and alarm-event playback and the play-time limit.
#include <QLabel>
#include <QString>
#include <cmath>

#include "app/codes/zq_kept_record_errors.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_play_time_alert_controller.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_start_time.h"
#include "app/playback/zq_recordings_screen_time_line.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "app/playback/widgets/zq_record_calendar_pictures.h"

namespace {

// Adapters through which the calendar, record-type and search panels reach the recordings screen
// without depending on its whole class. Each one holds a plain reference to the screen and looks
// the answer up at the time of the call, so a changed model or selected pane shows on the next
// call. The concrete types stay local to unnamed namespaces, and callers get them from the factory
// functions as owned base-class pointers. The screen has to outlive its hosts. Most calls only
// read, but the search host also changes the screen's stream flag and the controller it presents.
class RecordingsCalendarHost : public ZQRecordingsCalendarHost {
 public:
  explicit RecordingsCalendarHost(ZQRecordingsViewController &screen) : s_(screen) {}
  ZQrecordButton *tools() override { return s_.tools(); }
  QWidget *screenView() override { return &s_; }
  // The caller gets a share in the model's ownership, so it stays alive while in use even if the
  // screen switches to another one.
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }
  Pane selectedPane() override { return s_.selectedPane_(); }
  ZQChoseDateView *choseTimeView() override { return s_.views.choseTimeView(); }
  QWidget *blackView() override { return s_.views.blackView(); }
  ZQGraduationView *graduationView() override { return s_.speedPanel.graduationView(); }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

std::unique_ptr<ZQRecordingsCalendarHost> zqRecordingsCalendarHost(
    ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsCalendarHost>(screen);
}

namespace {

class RecordingsRecordTypeHost : public ZQRecordingsRecordTypeHost {
 public:
  explicit RecordingsRecordTypeHost(ZQRecordingsViewController &screen) : s_(screen) {}
  ZQrecordButton *tools() override { return s_.tools(); }
  QWidget *screenView() override { return &s_; }
  Pane selectedPane() override { return s_.selectedPane_(); }
  // Works from the pane passed in, not the selected one, and needs no drive panel instance.
  std::shared_ptr<ZQDeviceInfoBean> deviceOf(const Pane &pane) override {
    return ZQRecordingsDrivePanel::deviceOf(pane);
  }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

std::unique_ptr<ZQRecordingsRecordTypeHost> zqRecordingsRecordTypeHost(
    ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsRecordTypeHost>(screen);
}

namespace {

class RecordingsSearchHost : public ZQRecordingsSearchHost {
 public:
  explicit RecordingsSearchHost(ZQRecordingsViewController &screen) : s_(screen) {}
  ZQrecordButton *tools() override { return s_.tools(); }
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }
  // Comes from the screen itself; the selected pane isn't consulted.
  std::shared_ptr<ZQChannelInfoBean> entryChannel() override { return s_.channelInfoBean; }
  // Can only lower the flag, so a repeated call does no harm.
  void streamChangeEnded() override { s_.isChangingStream = false; }
  // A null alert means "just close": with one alert up, passing another replaces it, while passing
  // null leaves nothing presented.
  void presentAlert(const std::shared_ptr<ZQPlayTimeAlert> &alert) override {
    // Dismisses whatever controller is presented, not just a play-time alert.
    if (s_.presentedViewController()) s_.dismissViewControllerAnimated(true);
    if (alert) s_.presentViewController(new ZQPlayTimeAlertController(alert), true);
  }
  ZQRecordingsTimeLinePanel &timeLine() override { return s_.timeLinePanel; }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

std::unique_ptr<ZQRecordingsSearchHost> zqRecordingsSearchHost(ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsSearchHost>(screen);
}
