// The recordings screen's shots of the time line, search and calendar:
// "recordings.time_line" (a recorder's segments of three record types as
// spans under the middle line), "recordings.calendar" (the calendar open in
// portrait with the month's recorded days dotted) and
// "recordings.time_picker" (the panel in landscape, the month beside the
// start-time wheels). The screen's model is the screen tests' recording
// model, over the shots' scratch app folder: nothing reaches a
// device.
#include <QWidget>
#include <memory>
#include <string>

#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/shots/live_shots_support.h"
#include "app/playback/shots/recordings_shots.h"
#include "app/playback/screens/zq_recordings_model_fake.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "platform/foundation/dispatch.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using recordings_view_test::RecordingModel;
using recordings_view_test::segment;

LiveShotStore &timelineShotStore() {
  static LiveShotStore *const store = new LiveShotStore;
  return *store;
}

double timelineShotAt(const char *text) {
  return *ZQPublicUtil::getDateWithGregorianDateString(text);
}

// The screen in a window of `size`, pane 0 playing a recorder's channel
// with a morning of recordings, its line at 10:15.
ZQRecordingsViewController *timelineShotScreen(QWidget *host, QSize size,
                                               std::shared_ptr<RecordingModel> &model) {
  ZQPublicUtil::useStorage(&timelineShotStore().storage);
  zqSetVideoLandScreen(false);
  zqSetVideoFullScreen(false);
  zqSetVideoFishEyeMode(false);
  host->resize(size);
  zqkit::setKeyWindow(host);
  platform::ui::ScreenMetrics::setStatusBarOrientation(
      size.width() > size.height() ? platform::ui::Orientation::LandscapeRight
                                   : platform::ui::Orientation::Portrait);
  model = std::make_shared<RecordingModel>();
  ZQRecordingsViewController::setModelFactoryForTesting([model] { return model; });
  auto *screen = new ZQRecordingsViewController(host);
  screen->resize(size);
  screen->loadViewIfNeeded();
  ZQRecordingsViewController::setModelFactoryForTesting(nullptr);

  const auto channels = liveShotChannels(1, 71, "仓库", ZQDeviceKind::SDK3, 1);
  model->deviceRecords = {
      segment(timelineShotAt("2024-3-12 08:40:00"), timelineShotAt("2024-3-12 09:25:00"), 5),
      segment(timelineShotAt("2024-3-12 09:32:00"), timelineShotAt("2024-3-12 09:47:00"), 2),
      segment(timelineShotAt("2024-3-12 09:55:00"), timelineShotAt("2024-3-12 10:40:00"), 5),
      segment(timelineShotAt("2024-3-12 10:44:00"), timelineShotAt("2024-3-12 10:52:00"), 4),
      segment(timelineShotAt("2024-3-12 11:05:00"), timelineShotAt("2024-3-12 12:30:00"), 5),
  };
  const auto pane = model->bind(0, channels.front(), timelineShotAt("2024-3-12 10:15:00"));
  pane->videoRecordList.resetObjectsFromArray(model->deviceRecords);
  screen->timeLinePanel.initTimeWithDate(timelineShotAt("2024-3-12 10:15:00"));
  screen->timeLinePanel.updateTimeLineViewWithIsNeedClearOldList(true);
  return screen;
}

QWidget *timelineShot() {
  auto *host = new QWidget;
  std::shared_ptr<RecordingModel> model;
  timelineShotScreen(host, platform::ui::kDefaultWindowSize, model);
  host->show();
  platform::ui::pumpFor(0.1);
  platform::ui::ScreenMetrics::setStatusBarOrientation(std::nullopt);
  zqkit::setKeyWindow(nullptr);
  return host;
}

QWidget *calendarShot(bool land) {
  auto *host = new QWidget;
  std::shared_ptr<RecordingModel> model;
  const QSize size = land ? QSize(844, 390) : platform::ui::kDefaultWindowSize;
  ZQRecordingsViewController *screen = timelineShotScreen(host, size, model);
  model->monthDays = std::vector<int32_t>(31, 0);
  for (int day : {2, 3, 4, 7, 9, 10, 11, 12}) model->monthDays[static_cast<size_t>(day - 1)] = 1;
  host->show();
  platform::ui::pumpFor(0.05);
  screen->calendar.dateTimeView()->updateFrameWith(land);
  screen->toolButtons.onSearchButtonClick();
  platform::DispatchQueue::global()->waitUntilEmpty();
  platform::ui::pumpFor(0.1);
  platform::ui::ScreenMetrics::setStatusBarOrientation(std::nullopt);
  zqkit::setKeyWindow(nullptr);
  return host;
}

}  // namespace

void registerRecordingsTimelineShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(Shot{"recordings.time_line", [] { return timelineShot(); }});
  ShotRegistry::add(Shot{"recordings.calendar", [] { return calendarShot(false); }});
  Shot picker{"recordings.time_picker", [] { return calendarShot(true); }};
  picker.size = QSize(844, 390);
  ShotRegistry::add(picker);
}
