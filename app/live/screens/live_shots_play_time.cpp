// The live screen with the play-time limit's alerts up: the warning as its
// count down begins ("live.play_time_warning") and the pause
// ("live.play_time_paused"). The screen shows four channels of a LAN
// device over the shots' own scratch app folder.
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/device/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/ui/zq_kit_view_support.h"
#include "app/live/screens/live_screens.h"
#include "app/live/screens/live_shots_support.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_pane_pictures.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_paths.h"
#include "app/live/zq_play_time_alert_tool.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/paths.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace {

// The shots' settings and app folder, so that drawing them stores nothing
// in the user's; no stream reaches a device.
struct PlayTimeShotStore {
  // The order of these two members matters: storage is built from *scratch.defaults, so scratch
  // has to be constructed first and is destroyed last.
  ScratchStorage scratch;
  ZQAppStorage storage{*scratch.defaults};
  PlayTimeShotStore() {
    setenv("APP_HOME", scratch.folder.path().c_str(), 1);
    platform::Paths::setAppHome(scratch.folder.path());
    std::filesystem::create_directories(platform::Paths::documentsPath() + "/Save");
    zq_live::ZQLivePathCalls calls;
    // Empty calls replace the ones that would start and stop streams. They are installed once, as
    // the store is first built, and therefore before any screen of these shots exists.
    calls.start = [](zq_live::ZQLivePath, const zq_live::ZQLivePathCalls::Channel &,
                     const zq_live::ZQLivePathCalls::Device &) {};
    calls.stop = calls.start;
    calls.switchStart = [](zq_live::ZQLivePath, const zq_live::ZQLivePathCalls::Channel &,
                           const zq_live::ZQLivePathCalls::Device &) { return false; };
    calls.switchStop = [](zq_live::ZQLivePath, const zq_live::ZQLivePathCalls::Channel &,
                          const zq_live::ZQLivePathCalls::Device &, int32_t, void *) {};
    zq_live::ZQLivePathCalls::install(calls);
  }
};

// Built at the first call and never deleted, so the address that playTimeShot() gives to
// useStorage() stays valid until the process ends.
PlayTimeShotStore &playTimeShotStore() {
  static PlayTimeShotStore *const store = new PlayTimeShotStore;
  return *store;
}

// A logged-in LAN device with `count` channels in the device list.
ZQLiveViewController::Channels playTimeShotChannels(int count) {
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->rowid = 41;
  row->deviceName = "大门";
  device->setLocalDeviceInfo(row);
  device->setDVRType(0);
  device->setSdkType("SDK2");
  device->setUserId(1);
  auto &devices = ZQDeviceInfoManager::sharedInstance().deviceInfoList;
  // The device list belongs to a shared manager, so devices left by an earlier shot are dropped
  // before this one goes in.
  devices.removeAllObjects();
  devices.addObject(device);
  ZQLiveViewController::Channels channels;
  for (int i = 0; i < count; ++i) {
    auto channel = std::make_shared<ZQChannelInfoBean>();
    channel->setDeviceId(device->deviceId());
    // Indices and names count from 1: a count of 4 gives channels 1 to 4, named 通道1 to 通道4.
    channel->channelDetailInfo()->setChannelIndex(i + 1);
    channel->channelDetailInfo()->setChannelName("通道" + std::to_string(i + 1));
    liveShotChannelOnline(channel);
    channels.push_back(channel);
  }
  return channels;
}

// Builds the screen, then calls the tool's block directly instead of waiting for the count. The
// screen is a child of the host and goes with it; the host has no parent, so whoever receives it
// owns it.
QWidget *playTimeShot(bool paused) {
  PlayTimeShotStore &store = playTimeShotStore();
  // Repeated for each shot, since other shots point ZQPublicUtil at a storage of their own.
  ZQPublicUtil::useStorage(&store.storage);
  platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
  auto *host = new QWidget;
  host->resize(platform::ui::kDefaultWindowSize);
  zqkit::setKeyWindow(host);
  auto *screen = new ZQLiveViewController(host);
  screen->resize(host->size());
  screen->setInitialList(playTimeShotChannels(4));
  screen->loadViewIfNeeded();
  constexpr int kWidth = 640, kHeight = 360;
  const auto pictures = zq_pane_pictures::testPattern(kWidth, kHeight, 4);
  // Counts the pictures handed out, not the cells passed: if the second cell is not at status 1,
  // the third gets pictures[1]. The i < 4 test keeps the index inside the four pictures made
  // above.
  int i = 0;
  for (const auto &cell : screen->liveModel->getCurrentPageCellList())
    if (cell->cellStatus.load() == 1 && i < 4)
      zq_pane_pictures::fill(*cell, pictures[static_cast<size_t>(i++)], kWidth, kHeight);
  host->show();
  platform::ui::pumpFor(0.1);

  // What the count does at 570 s and at 600 s without a touch.
  ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
  // The tool is shared by the whole process, so the count is reset before either alert is raised.
  tool.resetTime();
  if (paused) {
    // As when the count has run out, limitTime is already 0 when closeBlock gets its alert.
    // Without a block the shot shows the bare screen.
    tool.limitTime = 0;
    if (tool.closeBlock) tool.closeBlock(tool.resumeAlertController());
  } else {
    if (tool.showAlert) tool.showAlert(tool.closeAlertController());
  }
  platform::ui::pumpFor(0.1);
  // The global key window is cleared before the host is handed over, so it does not go on pointing
  // at a widget that the receiver may delete.
  zqkit::setKeyWindow(nullptr);
  return host;
}

}  // namespace

// Registers the recipes only; no screen or store is built until a shot's function runs.
void registerLivePlayTimeShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(Shot{"live.play_time_warning", [] { return playTimeShot(false); }});
  ShotRegistry::add(Shot{"live.play_time_paused", [] { return playTimeShot(true); }});
}
