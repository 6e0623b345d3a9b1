// The time line's shots, one strip of a phone's width each: a morning of
// recordings of four record types under the middle at 10:15 at each
// graduation ("playback.timeline.level-5", "-10", "-30", "-60"), the
// segment-playback look with the segment in focus over it
// ("playback.timeline.section"), the landscape look on the dark bar
// ("playback.timeline.landscape"), and the device's daylight saving
// starting under the middle: a whole hour in Berlin
// ("playback.timeline.dst") and half an hour on Lord Howe Island
// ("playback.timeline.dst-half-hour"). The model is the screen tests'
// recording model: nothing reaches a device.
#include <QPalette>
#include <QWidget>
#include <memory>
#include <string>

#include "app/kit/screens/zq_kit_style.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/playback/shots/recordings_shots.h"
#include "app/playback/screens/zq_recordings_model_fake.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/playback/zq_recordings_screen_time_line.h"
#include "platform/foundation/dates.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace {

using recordings_view_test::RecordingModel;
using recordings_view_test::segment;

constexpr QSize kTimeLineShotSize{390, 60};
constexpr int kTimeLineShotLineHeight = 40;

struct TimeLineShotLook {
  int32_t gradution = 30;
  bool section = false, landscape = false;
  // Daylight saving: the zone, the day, the period's start and end.
  const char *zone = nullptr;
  const char *day = "2024-3-12";
  const char *start = nullptr, *end = nullptr;
  int32_t shift = 0;
  int64_t beginHour = 0, endHour = 0;
};

double timeLineShotAt(const std::string &text) {
  return *ZQPublicUtil::getDateWithGregorianDateString(text);
}

// The host owns the model through this holder, the view only keeps it weakly.
class TimeLineShotHost : public QWidget {
 public:
  std::shared_ptr<RecordingModel> model = std::make_shared<RecordingModel>();
};

QWidget *timeLineShot(const TimeLineShotLook &look) {
  if (look.zone) platform::TimeZone::setSystem(look.zone);
  zqSetVideoLandScreen(look.landscape);
  zqSetVideoFullScreen(false);
  zqSetVideoFishEyeMode(false);
  auto *host = new TimeLineShotHost;
  host->resize(kTimeLineShotSize);
  host->setAutoFillBackground(true);
  QPalette palette = host->palette();
  palette.setColor(QPalette::Window, look.landscape ? QColor(0x4c, 0x50, 0x55) : Qt::white);
  host->setPalette(palette);
  zqkit::setKeyWindow(host);

  auto *line = new ZQTimeLineView(host);
  line->setRecordModel(host->model);
  line->isSectionPlay = look.section;
  line->setGeometry(0, (kTimeLineShotSize.height() - kTimeLineShotLineHeight) / 2,
                    kTimeLineShotSize.width(), kTimeLineShotLineHeight);
  line->initialize();
  auto middle = new QWidget(host);
  middle->setGeometry(kTimeLineShotSize.width() / 2, line->y(), 1, kTimeLineShotLineHeight);
  middle->setAutoFillBackground(true);
  QPalette red = middle->palette();
  red.setColor(QPalette::Window, ZQKitStyle::colour(ZQKitPalette::kTimeMark));
  middle->setPalette(red);

  const std::string day = look.day;
  const auto pane = host->model->getSelectRecordCell();
  pane->gradutionState = look.gradution;
  const double zero = zq_playback::zqRecordingsZeroClock(timeLineShotAt(day + " 12:00:00"));
  const double hw = line->halfHourWidth();
  // Around the period's start, on either side of the missing hour or half.
  const ZQFindData::List around = {
      segment(timeLineShotAt(day + " 01:10:00"), timeLineShotAt(day + " 01:50:00"), 5),
      segment(timeLineShotAt(day + " 03:05:00"), timeLineShotAt(day + " 03:40:00"), 2),
  };
  const ZQFindData::List morning = {
      segment(timeLineShotAt(day + " 08:40:00"), timeLineShotAt(day + " 09:25:00"), 5),
      segment(timeLineShotAt(day + " 09:32:00"), timeLineShotAt(day + " 09:47:00"), 2),
      segment(timeLineShotAt(day + " 09:55:00"), timeLineShotAt(day + " 10:10:00"), 3),
      segment(timeLineShotAt(day + " 10:12:00"), timeLineShotAt(day + " 10:40:00"), 5),
      segment(timeLineShotAt(day + " 10:44:00"), timeLineShotAt(day + " 10:52:00"), 4),
      segment(timeLineShotAt(day + " 11:05:00"), timeLineShotAt(day + " 12:30:00"), 5),
  };
  pane->offsetRecordList =
      zq_playback::zqRecordingsSpans(look.zone ? around : morning, zero, hw, look.gradution);
  double shown = timeLineShotAt(day + " 10:15:00");
  if (look.section) {
    // The segment in focus: 10:00 to 10:30.
    const double from = timeLineShotAt(day + " 10:00:00"), to = timeLineShotAt(day + " 10:30:00");
    line->focusOffsetRecordList = {zq_playback::zqRecordingsXOffset(zero, from, hw, look.gradution),
                                   zq_playback::zqRecordingsPoints(to - from, hw, look.gradution)};
  }
  if (look.zone) {
    // An hour before each moment, local: the period's first and last
    // moments themselves may not exist or occur twice.
    const double start = timeLineShotAt(look.start) + 3600;
    const double end = timeLineShotAt(look.end) + 3600;
    auto channel = std::make_shared<ZQChannelInfoBean>();
    auto bean = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
    bean->deviceTimeDST = look.shift;
    bean->beginTime = std::make_shared<ZQDSTTimeConfigBean>();
    bean->beginTime->hour = look.beginHour;
    bean->endTime = std::make_shared<ZQDSTTimeConfigBean>();
    bean->endTime->hour = look.endHour;
    channel->setPreviewDstTimeBean(bean);
    host->model->bind(0, channel);
    pane->offsetDstStart = zq_playback::zqRecordingsXOffset(zero, start, hw, look.gradution);
    pane->offsetDstEnd = zq_playback::zqRecordingsXOffset(zero, end, hw, look.gradution);
    shown = start;
  }
  line->setXOffset(zq_playback::zqRecordingsXOffset(zero, shown, hw, look.gradution));
  host->show();
  platform::ui::pumpFor(0.05);
  // The drawing reads offsets only: the phone's zone and the key window
  // (a phone's width either way) go back.
  if (look.zone) platform::TimeZone::setSystem("");
  zqkit::setKeyWindow(nullptr);
  return host;
}

void addTimeLineShot(const std::string &name, TimeLineShotLook look) {
  platform::ui::ShotRegistry::add(platform::ui::Shot{
      "playback.timeline." + name, [look] { return timeLineShot(look); }, kTimeLineShotSize});
}

}  // namespace

void registerTimeLineShots() {
  for (int32_t level : {5, 10, 30, 60}) {
    TimeLineShotLook look;
    look.gradution = level;
    addTimeLineShot("level-" + std::to_string(level), look);
  }
  TimeLineShotLook section;
  section.section = true;
  addTimeLineShot("section", section);
  TimeLineShotLook landscape;
  landscape.landscape = true;
  addTimeLineShot("landscape", landscape);
  TimeLineShotLook berlin;
  berlin.zone = "Europe/Berlin";
  berlin.day = "2025-3-30";
  berlin.start = "2025-03-30 01:00:00";
  berlin.end = "2025-10-26 01:00:00";
  berlin.shift = 3600;
  berlin.beginHour = 2;
  berlin.endHour = 3;
  addTimeLineShot("dst", berlin);
  TimeLineShotLook lordHowe;
  lordHowe.zone = "Australia/Lord_Howe";
  lordHowe.day = "2025-10-5";
  lordHowe.start = "2025-10-05 01:00:00";
  lordHowe.end = "2026-04-05 01:00:00";
  lordHowe.shift = 1800;
  lordHowe.beginHour = 2;
  lordHowe.endHour = 2;
  lordHowe.gradution = 10;
  addTimeLineShot("dst-half-hour", lordHowe);
}
