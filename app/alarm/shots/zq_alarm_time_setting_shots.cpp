// The shots of the alarm time settings ("alarm.time-settings-*"): each tab,
// the time picker, the double picker of a new window and the zone warning,
// for a cloud recorder with two windows, portrait and landscape on a notched
// phone (1125×2436) and on a large tablet (2048×2732).
#include <QDir>

#include "app/alarm/shots/alarm_shots.h"
#include "app/alarm/screens/zq_alarm_time_setting_view_controller.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

// The shots' own settings file: the app's stays untouched.
ZQAppStorage &timeShotStorage() {
  // The storage is built on the defaults, so they come first; statics are destroyed in reverse
  // order, and the defaults outlast it. The file stays in the temporary folder between runs.
  static platform::Defaults defaults(
      (QDir::tempPath() + "/talvex-time-settings-shots.json").toStdString());
  static ZQAppStorage storage(defaults);
  return storage;
}

std::shared_ptr<ZQDeviceInfoBean> timeShotRecorder() {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto c = std::make_shared<ZQCloudDeviceInfoBean>();
  c->deviceName = "仓库录像机";
  // Eight letters and 22 zeros make a serial number of 30 characters.
  c->serialNumber = std::string("SHOTTIME").append(22, '0');
  c->deviceJqName = "shottime";
  c->uid = "shot";
  c->DVRType = 1;
  c->keepLivingState = "true";
  c->isSupportAlarmSetting = true;
  d->setCloudDeviceInfo(c);
  return d;
}

ZQAlarmTimeSettingServices::Channels timeShotChannels() {
  ZQAlarmTimeSettingServices::Channels out;
  const char *names[] = {"大门", "车库", "仓库入口", "前台"};
  for (int i = 0; i < 4; ++i) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    auto detail = std::make_shared<ZQChannelDetailInfoBean>();
    // Indexes run from 1 to 4 in the order of the names.
    detail->setChannelIndex(i + 1);
    detail->setChannelName(names[i]);
    c->setChannelDetailInfo(detail);
    out.push_back(c);
  }
  return out;
}

// What a shot shows. The value decides the record the screen opens with as well as the buttons
// pressed afterwards.
enum class TimeShot { Sources, Time, Types, Picker, DoublePicker, Warning };

// Installs the services and builds a record, opens the screen on it, then brings it to the wanted
// state by calling its own handlers, as a user's taps would.
QWidget *timeSettingsShot(TimeShot what, bool landscape, QSize mode, QSize window) {
  using platform::ui::Orientation;
  using platform::ui::ScreenMetrics;
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(landscape ? Orientation::LandscapeRight
                                                   : Orientation::Portrait);
  ZQAlarmTimeSettingServices s;
  s.channelInfoListByDeviceId = [](const std::string &) { return timeShotChannels(); };
  s.storage = []() -> ZQAppStorage & { return timeShotStorage(); };
  // The phone is at +08:00; the device's record says +01:00.
  s.phoneOffsetSeconds = [] { return int64_t{28800}; };
  s.networkStatus = [] { return int64_t{1}; };
  // Saving reports success at once and sends nothing.
  s.post = [](const ZQAlarmCloudSettingFields &, std::function<void(bool)> done) { done(true); };
  // Background work runs on the calling thread, so it is finished when the call returns.
  s.runInBackground = [](ZQAlarmTimeSettingServices::Task t) { t(); };
  ZQAlarmTimeSettingViewController::services() = s;
  // The file outlives a run, so a "don't warn again" flag left in it could keep the zone warning
  // away. It is removed before every shot.
  timeShotStorage().defaults().remove(ZQAlarmTimeSettingModel::kNoWarnningFlagKey);

  auto record = std::make_shared<ZQAlarmSettingInfoBean>();
  record->alarmTypeSet = "1;2;0";
  record->alarmChannelSet = "0;1;3";
  // The zone is in minutes and the phone's offset in seconds: 480 × 60 = 28800, so most shots have
  // matching zones. Only the warning shot uses 60 minutes, seven hours away from the phone.
  record->timeZone = what == TimeShot::Warning ? "+60" : "+480";
  // A window is a start and an end joined by a comma, and windows are separated by a semicolon.
  // The double picker starts from one window, since it is there to add another; the other shots
  // have two.
  record->timeSlot = what == TimeShot::DoublePicker ? "08:00,12:00" : "08:00,12:00;13:30,18:00";
  record->week = "1;2;3;4;5";

  auto *nav = new ZQBaseNavigationController;
  // Puts the process-wide metrics back when the shot's widget goes. The services are reset
  // earlier, further down.
  QObject::connect(nav, &QObject::destroyed, [] {
    ScreenMetrics::clearModePixelSize();
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
  });
  nav->resize(window);
  auto *screen = new ZQAlarmTimeSettingViewController;
  // The record is handed over before the view loads.
  screen->openWith(ZQAlarmTimeSettingInput{"仓库录像机", timeShotRecorder(),
                                           ZQAlarmTimeSettingSource::Cloud, false, record});
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  // Shown and given 50 milliseconds, so that the layout is done before the handlers below are
  // called.
  nav->show();
  platform::ui::pumpFor(0.05);
  // The static services are emptied before the switch, so a handler called below won't find these
  // replacements there.
  ZQAlarmTimeSettingViewController::services() = ZQAlarmTimeSettingServices{};
  switch (what) {
    case TimeShot::Sources: break;
    case TimeShot::Types: screen->typePushWithSender(); break;
    // Both shots press the same tab; the warning differs only through the time zone in its record.
    case TimeShot::Time:
    case TimeShot::Warning: screen->timePushWithSender(); break;
    // The time tab has to be open before a row is chosen. The index path is section 1, row 1.
    case TimeShot::Picker:
      screen->timePushWithSender();
      screen->didSelectRowAtIndexPath(screen->tableView, {1, 1});
      break;
    case TimeShot::DoublePicker:
      screen->timePushWithSender();
      screen->addTimeForCell();
      break;
  }
  // Gives whatever the handlers opened a moment to be laid out before the widget is returned.
  platform::ui::pumpFor(0.05);
  return nav;
}

}  // namespace

void registerAlarmTimeSettingShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  struct Kind {
    const char *name;
    QSize pixels, points;
  } kinds[] = {{"phone", {1125, 2436}, {375, 812}}, {"tablet", {2048, 2732}, {1024, 1366}}};
  const struct {
    const char *name;
    TimeShot what;
  } shots[] = {{"sources", TimeShot::Sources},
               {"time", TimeShot::Time},
               {"types", TimeShot::Types},
               {"picker", TimeShot::Picker},
               {"double-picker", TimeShot::DoublePicker},
               {"warning", TimeShot::Warning}};
  // Six states in two orientations on two devices make 24 shots.
  for (const Kind &kind : kinds)
    for (const auto &shot : shots)
      for (bool land : {false, true}) {
        // Landscape swaps the window's sides, 375 by 812 becoming 812 by 375. The pixel size isn't
        // swapped.
        const QSize size = land ? kind.points.transposed() : kind.points;
        const QSize pixels = kind.pixels;
        // Copied into a local so that the lambda holds the value itself and not the loop's
        // reference into the local table.
        const TimeShot what = shot.what;
        ShotRegistry::add(Shot{std::string("alarm.time-settings-") + shot.name + "-" +
                                   (land ? "landscape" : "portrait") + "-" + kind.name,
                               [=] { return timeSettingsShot(what, land, pixels, size); }, size});
      }
}
