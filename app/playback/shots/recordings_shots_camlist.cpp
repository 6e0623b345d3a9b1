// The recording channel picker's shots on a notched phone:
// "recordings.camlist.tree" (three devices with their channels, one
// channel already playing and ticked), "recordings.camlist.date_time" and
// "recordings.camlist.date_time_land" (a channel picked: the month with its
// recorded days dotted and the start-time wheels, in portrait and
// landscape) and "recordings.camlist.record_types" (the record-type panel
// open, motion and smart ticked). The devices reach nothing: their month
// query answers no days, the dots are put on as an answer would.
#include <QLayout>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/shots/live_shots_support.h"
#include "app/playback/shots/recordings_shots.h"
#include "app/playback/camera_list/zq_recording_camera_list_view_controller.h"
#include "platform/foundation/clock.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using Channels = ZQRecordingCameraListViewController::Channels;

LiveShotStore &camlistShotStore() {
  static LiveShotStore *const store = new LiveShotStore;
  return *store;
}

// A logged-in LAN device of the list with online channels named.
std::shared_ptr<ZQDeviceInfoBean> camlistShotDevice(int64_t rowid, const std::string &name,
                                                    int32_t dvrType,
                                                    const std::vector<std::string> &channels,
                                                    Channels &all) {
  const auto device = liveShotDevice(rowid, name, ZQDeviceKind::SDK2, dvrType);
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device);
  ZQChannelInfoManger::shareInstance()->deleteChannelInfoListByDeviceId(device->deviceId());
  for (size_t i = 0; i < channels.size(); ++i) {
    auto channel = std::make_shared<ZQChannelInfoBean>();
    channel->setDeviceId(device->deviceId());
    channel->setPermission(-1);
    channel->channelDetailInfo()->setChannelIndex(static_cast<int32_t>(i + 1));
    channel->channelDetailInfo()->setChannelName(channels[i]);
    channel->channelDetailInfo()->setDVRType(dvrType);
    liveShotChannelOnline(channel);
    all.push_back(channel);
  }
  return device;
}

enum class CamlistShot { Tree, DateTime, RecordTypes };

QWidget *camlistShot(const char *name, CamlistShot what, bool land) {
  using platform::ui::ScreenMetrics;
  ZQPublicUtil::useStorage(&camlistShotStore().storage);
  ZQPublicUtil::storage().networkStatus = 2;
  // The wheels and the calendar start from this moment.
  auto clock = std::make_shared<platform::ManualClock>(
      *ZQPublicUtil::getDateWithGregorianDateString("2024-3-12 12:00:00"));
  platform::Clock::install(clock);
  const QSize size = land ? QSize(844, 390) : platform::ui::kDefaultWindowSize;
  ScreenMetrics::setModePixelSize(QSize(1170, 2532));
  ScreenMetrics::setStatusBarOrientation(land ? platform::ui::Orientation::LandscapeRight
                                              : platform::ui::Orientation::Portrait);
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
  Channels channels;
  camlistShotDevice(81, "仓库录像机", 1, {"仓库大门", "装卸区", "后院", "走廊"}, channels);
  camlistShotDevice(82, "前门摄像机", 0, {"前门"}, channels);
  camlistShotDevice(83, "办公室", 1, {"前台", "会议室"}, channels);

  QWidget *window = liveShotWindow(name, size);
  auto *picker = new ZQRecordingCameraListViewController(window);
  picker->openWith(ZQRecordingCameraListInput{
      land ? ZQPickerLayout::Landscape : ZQPickerLayout::Portrait, Channels{channels[1]}});
  picker->resize(size);
  window->layout()->addWidget(picker);
  picker->loadViewIfNeeded();
  window->show();
  platform::ui::pumpFor(0.1);
  if (what == CamlistShot::RecordTypes) {
    picker->recordTypes().alarmTypeButtonClick();
    picker->recordTypes().normalTypeButtonClick();
    picker->recordTypes().allAlarmEventClick();
  }
  if (what == CamlistShot::DateTime) {
    for (const auto &row : picker->shownRows())
      if (row->cellType == RADataObject::kCellChannel && row->name == "仓库大门")
        picker->treeViewDidSelectRowForItem(row);
    platform::ui::pumpFor(0.1);
    std::vector<int> days(31, 0);
    for (int day : {2, 3, 5, 8, 9, 11}) days[static_cast<size_t>(day - 1)] = 1;
    picker->dateTime().calendarView->updateCalenerViewWithCurrentMonth(3, days);
  }
  platform::ui::pumpFor(0.1);
  ScreenMetrics::setStatusBarOrientation(std::nullopt);
  ScreenMetrics::clearModePixelSize();
  platform::Clock::install(nullptr);
  zqkit::setKeyWindow(nullptr);
  return window;
}

}  // namespace

void registerRecordingsCamlistShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(Shot{"recordings.camlist.tree", [] {
                           return camlistShot("recordings.camlist.tree", CamlistShot::Tree, false);
                         }});
  ShotRegistry::add(Shot{"recordings.camlist.date_time", [] {
                           return camlistShot("recordings.camlist.date_time", CamlistShot::DateTime,
                                              false);
                         }});
  Shot land{"recordings.camlist.date_time_land", [] {
              return camlistShot("recordings.camlist.date_time_land", CamlistShot::DateTime, true);
            }};
  land.size = QSize(844, 390);
  ShotRegistry::add(land);
  ShotRegistry::add(Shot{"recordings.camlist.record_types", [] {
                           return camlistShot("recordings.camlist.record_types",
                                              CamlistShot::RecordTypes, false);
                         }});
}
