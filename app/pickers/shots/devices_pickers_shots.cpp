// The channel picker of live view and playback in shots on a notched phone: "devices.picker.live"
// (live, several channels, two of the panes' channels checked),
// "devices.picker.playback" (playback with one channel checked, the time
// button and the closed event-type row) and "devices.picker.playback-panel"
// (the event-type list open with motion and alarm selected, then the
// date-time panel opened over it, its month marked as a search would; in
// portrait and, as "devices.picker.playback-panel-land", in landscape).
#include <QLayout>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/pickers/shots/devices_pickers_shots.h"
#include "app/pickers/screens/zq_live_camera_list_view_controller.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/shots/live_shots_support.h"
#include "platform/foundation/clock.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using Channels = ZQLiveCameraListViewController::Channels;

// Allocated once and never deleted, so the address of its storage that pickerShot hands to
// ZQPublicUtil stays valid until the process ends, whatever the order in which statics are
// destroyed.
LiveShotStore &pickerShotStore() {
  static LiveShotStore *const store = new LiveShotStore;
  return *store;
}

// A logged-in device of the list with online channels named.
void pickerShotDevice(int64_t rowid, const std::string &name, int32_t dvrType,
                      const std::vector<std::string> &channels, Channels &all) {
  // The device goes into the shared manager's list and its channels onto the end of `all`, so the
  // order of the calls fixes the positions that pickerShot later indexes.
  const auto device = liveShotDevice(rowid, name, ZQDeviceKind::SDK3, dvrType);
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device);
  // The shots reuse the same row ids in one process, so channels held under this device id are
  // dropped before new ones are made.
  ZQChannelInfoManger::shareInstance()->deleteChannelInfoListByDeviceId(device->deviceId());
  for (size_t i = 0; i < channels.size(); ++i) {
    auto channel = std::make_shared<ZQChannelInfoBean>();
    channel->setDeviceId(device->deviceId());
    channel->setPermission(-1);
    // Channel indexes count from 1 while the names count from 0: the first name gets index 1.
    channel->channelDetailInfo()->setChannelIndex(static_cast<int32_t>(i + 1));
    channel->channelDetailInfo()->setChannelName(channels[i]);
    channel->channelDetailInfo()->setDVRType(dvrType);
    liveShotChannelOnline(channel);
    all.push_back(channel);
  }
}

enum class PickerShot { Live, Playback, PlaybackPanel };

// Sets process-wide state (storage, clock, screen metrics, device list), builds the picker under
// it, runs the event loop so that it settles, then withdraws the clock and metrics. The storage
// and the device list stay as set, which is why each run empties the list before filling it.
QWidget *pickerShot(const char *name, PickerShot what, bool land = false) {
  using platform::ui::ScreenMetrics;
  ZQPublicUtil::useStorage(&pickerShotStore().storage);
  ZQPublicUtil::storage().networkStatus = 2;
  // The time button, the wheels and the calendar start from this moment.
  auto clock = std::make_shared<platform::ManualClock>(
      *ZQPublicUtil::getDateWithGregorianDateString("2024-3-12 12:00:00"));
  platform::Clock::install(clock);
  const QSize size = land ? QSize(844, 390) : platform::ui::kDefaultWindowSize;
  // In pixels and always upright, also for the landscape shot: 1170 × 2532 is 390 × 844 at three
  // pixels per point, and landscape swaps only the window's size and the orientation.
  ScreenMetrics::setModePixelSize(QSize(1170, 2532));
  ScreenMetrics::setStatusBarOrientation(land ? platform::ui::Orientation::LandscapeRight
                                              : platform::ui::Orientation::Portrait);
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
  Channels channels;
  // After the three calls the channels sit at 0 to 2 (first device), 3 (second) and 4 to 5
  // (third).
  pickerShotDevice(71, "仓库录像机", 1, {"仓库大门", "装卸区", "后院"}, channels);
  pickerShotDevice(72, "前门摄像机", 0, {"前门"}, channels);
  pickerShotDevice(73, "办公室", 1, {"前台", "会议室"}, channels);

  QWidget *window = liveShotWindow(name, size);
  auto *picker = new ZQLiveCameraListViewController(window);
  // No favourite groups of whoever ran the app here before.
  picker->sources.favoriteGroups = [] { return std::vector<std::shared_ptr<ZQFavoritesBean>>{}; };
  if (what == PickerShot::Live) {
    // Positions 0 and 3 belong to different devices, "仓库大门" of the first and "前门" of the second,
    // so the checks show under two tree roots.
    picker->openWith(ZQLiveCameraListInput{.count = ZQCameraPickCount::Several,
                                           .livingChannelList = {channels[0], channels[3]}});
  } else {
    // Position 1 is "装卸区", the second channel of the first device.
    picker->openWith(ZQLiveCameraListInput{.purpose = ZQCameraListPurpose::Playback,
                                           .count = ZQCameraPickCount::Several,
                                           .recordingChannelList = {channels[1]}});
  }
  picker->resize(size);
  window->layout()->addWidget(picker);
  picker->loadViewIfNeeded();
  window->show();
  // Lets queued work run before the tree's roots are read below.
  platform::ui::pumpFor(0.3);
  // Setting `expand` only changes the data; the rows of the channels show once the tree is
  // reloaded.
  for (const auto &root : picker->getTreeRootDatas()) root->expand = true;
  picker->reloadTreeViewWithAnimationDisabled();
  platform::ui::pumpFor(0.1);
  if (what == PickerShot::PlaybackPanel) {
    // The type buttons start out checked, so clicking smart and normal leaves motion and alarm.
    picker->eventTypesPanel->smartTypeButtonClick();
    picker->eventTypesPanel->normalTypeButtonClick();
    picker->eventTypesPanel->allAlarmEventClick();
    // Put in place before the time button is clicked, so a month asked for on opening gets 31
    // zeros, meaning no marked day, without a real search.
    picker->startTimePanel->monthQuery = [](const ZQDeviceInfoBean &, const ZQChannelInfoBean &,
                                            int32_t,
                                            int32_t) { return std::vector<int32_t>(31, 0); };
    picker->startTimePanel->timeButtonClick();
    platform::ui::pumpFor(0.2);
    std::vector<int> days{2, 3, 5, 8, 9, 11};
    std::vector<int32_t> marks(31, 0);
    // Day n is held at place n - 1, so day 11 sets marks[10]; the days must lie within 1 to 31.
    for (int day : days) marks[static_cast<size_t>(day - 1)] = 1;
    // Month 3 is the month of the installed clock, the one the calendar opens on.
    picker->startTimePanel->calendarView->updateCalenerViewWithCurrentMonth(3, marks);
  }
  // This last run must come before the lines below, as layout done in it still reads the shot's
  // orientation, pixel size and clock.
  platform::ui::pumpFor(0.1);
  ScreenMetrics::setStatusBarOrientation(std::nullopt);
  ScreenMetrics::clearModePixelSize();
  platform::Clock::install(nullptr);
  zqkit::setKeyWindow(nullptr);
  return window;
}

}  // namespace

// Only closures are registered here; a picker is built when the registry runs one, so the shared
// state stays untouched until then.
void registerDevicesPickerShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(Shot{"devices.picker.live",
                         [] { return pickerShot("devices.picker.live", PickerShot::Live); }});
  ShotRegistry::add(Shot{"devices.picker.playback", [] {
                           return pickerShot("devices.picker.playback", PickerShot::Playback);
                         }});
  ShotRegistry::add(
      Shot{"devices.picker.playback-panel",
           [] { return pickerShot("devices.picker.playback-panel", PickerShot::PlaybackPanel); }});
  Shot land{"devices.picker.playback-panel-land", [] {
              return pickerShot("devices.picker.playback-panel-land", PickerShot::PlaybackPanel,
                                true);
            }};
  // Must equal the size pickerShot uses when `land` is true, and is set before the shot is handed
  // to the registry.
  land.size = QSize(844, 390);
  ShotRegistry::add(land);
}
