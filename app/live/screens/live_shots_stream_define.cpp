// The live screen's shots of the user-defined stream and the alarm
// outputs: the user-defined sheet folded ("live.stream_define") and with
// its resolution and frame-rate sections open ("live.stream_define_open"),
// and the alarm-output panel of a camera ("live.alarm_out_ipc") and of a
// recorder's channel ("live.alarm_out_recorder"). The device answers come
// from stand-ins; no stream or request reaches a device.
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/device/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/ui/zq_kit_view_support.h"
#include "app/live/screens/live_screens.h"
#include "app/live/screens/live_shots_support.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_pane_pictures.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_paths.h"
#include "app/live/zq_live_stream_define.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/paths.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace {

// Holds the scratch settings and app folder these shots run over, and empties the stream calls
// while it is being built. defineShotScreen() asks for it before it creates a screen, so both are
// in place by the time a view loads.
struct DefineShotStore {
  // Must stay above storage, whose initialiser dereferences scratch.defaults.
  ScratchStorage scratch;
  ZQAppStorage storage{*scratch.defaults};
  DefineShotStore() {
    // The environment variable and platform::Paths are given the same folder, so code that reads
    // either one ends up in the scratch folder. This comes before documentsPath() is asked where
    // to create Save.
    setenv("APP_HOME", scratch.folder.path().c_str(), 1);
    platform::Paths::setAppHome(scratch.folder.path());
    std::filesystem::create_directories(platform::Paths::documentsPath() + "/Save");
    zq_live::ZQLivePathCalls calls;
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

// One store serves the four shots. It is deliberately left undeleted, because ZQPublicUtil is
// given the address of its storage.
DefineShotStore &defineShotStore() {
  static DefineShotStore *const store = new DefineShotStore;
  return *store;
}

// A logged-in LAN device of `dvrType` and "SDK3" with four channels.
ZQLiveViewController::Channels defineShotChannels(int32_t dvrType) {
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->rowid = 43;
  row->deviceName = "仓库";
  device->setLocalDeviceInfo(row);
  device->setDVRType(dvrType);
  device->setSdkType("SDK3");
  device->setUserId(1);
  // Merely a non-null pointer value: nothing lives at address 1, so it must not be dereferenced.
  device->setUserId1(reinterpret_cast<void *>(1));
  auto &devices = ZQDeviceInfoManager::sharedInstance().deviceInfoList;
  // Leaves this device as the sole entry of the shared list, whatever an earlier shot put there.
  devices.removeAllObjects();
  devices.addObject(device);
  ZQLiveViewController::Channels channels;
  for (int i = 0; i < 4; ++i) {
    auto channel = std::make_shared<ZQChannelInfoBean>();
    channel->setDeviceId(device->deviceId());
    channel->channelDetailInfo()->setChannelIndex(i + 1);
    channel->channelDetailInfo()->setChannelName("通道" + std::to_string(i + 1));
    liveShotChannelOnline(channel);
    channels.push_back(channel);
  }
  return channels;
}

// A camera's third stream at 704*576, 20 fps, 1536 kbit/s, offered up to
// 30 fps and 2048 kbit/s in three sizes.
ZQLiveStreamDefine::Services defineShotCamera() {
  // Answers the sheet's questions from constants. The capability and configuration answers have to
  // agree: both list streams 0, 1 and 2 by id, and the configured 704*576 at 1536 kbit/s is one of
  // the sizes offered, under its limit of 2048.
  ZQLiveStreamDefine::Services s;
  s.getStreamCapSDK3 = [](const auto &, int32_t, tagTALVEXVideoCapInfo *cap) {
    *cap = {};
    cap->udwStreamCapabilityNum = 3;
    for (uint32_t i = 0; i < 3; ++i) cap->astStreamCapabilityList[i].udwstreamID = i;
    // Only the stream at index 2 is given resolutions; the other two keep the zero counts from the
    // clearing above.
    auto &third = cap->astStreamCapabilityList[2];
    third.udwResolutionNum = 3;
    third.astResolutionCapabilityList[0] = {1280, 720, 64, 2048, 1024};
    third.astResolutionCapabilityList[1] = {704, 576, 64, 2048, 1024};
    third.astResolutionCapabilityList[2] = {352, 288, 64, 2048, 512};
    return true;
  };
  s.getStreamCfgSDK3 = [](const auto &, int32_t, tagTALVEXVideoStreamInfoList *l,
                          tagTALVEXVideoModeInfo *m) {
    *l = {};
    l->udwNum = 3;
    for (uint32_t i = 0; i < 3; ++i) l->astVideoStreamInfoList[i].udwStreamID = i;
    // The same index as in the capabilities. The encode settings of streams 0 and 1 stay zero.
    auto &e = l->astVideoStreamInfoList[2].stVideoEncodeInfo;
    e.udwWidth = 704;
    e.udwHeight = 576;
    e.udwBitrate = 1536;
    e.udwFrameRate = 20;
    *m = {1920, 1080, 30};
    return true;
  };
  // Reports success without storing anything, so a later read still gives 704*576 at 20 fps.
  s.setStreamCfgSDK3 = [](const auto &, int32_t, tagTALVEXVideoStreamInfoList *) { return true; };
  // Returns at once, so that a wait between requests does not hold up the drawing.
  s.waitSeconds = [](double) {};
  return s;
}

// The screen over four channels of a device of `dvrType`, its second pane
// selected and drawn, shown in its window.
ZQLiveViewController *defineShotScreen(QWidget *host, int32_t dvrType) {
  // The caller supplies the host, which becomes the screen's parent. On return the host is still
  // the key window, so that the caller can open a sheet or panel over it; clearing the key window
  // afterwards is the caller's task.
  DefineShotStore &store = defineShotStore();
  ZQPublicUtil::useStorage(&store.storage);
  platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
  host->resize(platform::ui::kDefaultWindowSize);
  zqkit::setKeyWindow(host);
  auto *screen = new ZQLiveViewController(host);
  screen->resize(host->size());
  screen->setInitialList(defineShotChannels(dvrType));
  screen->loadViewIfNeeded();
  constexpr int kWidth = 640, kHeight = 360;
  const auto pictures = zq_pane_pictures::testPattern(kWidth, kHeight, 4);
  // Advances only when a picture is used, so cells that are not at status 1 leave no gap in the
  // pattern.
  int i = 0;
  for (const auto &cell : screen->liveModel->getCurrentPageCellList())
    if (cell->cellStatus.load() == 1 && i < 4)
      zq_pane_pictures::fill(*cell, pictures[static_cast<size_t>(i++)], kWidth, kHeight);
  // The pane of channel 2.
  const auto cells = screen->liveModel->getLiveCellList();
  // Finds the pane by its channel index instead of assuming its place in the list. Panes without a
  // channel are passed over, and as the indices 1 to 4 are unique, one pane at most matches.
  for (size_t item = 0; item < cells.size(); ++item)
    if (cells[item]->channelInfo &&
        cells[item]->channelInfo->channelDetailInfo()->channelIndex() == 2)
      screen->liveModel->selectLiveCellWithIndex(static_cast<int64_t>(item));
  // Follows the selection, so that the stream and bottom bars are updated for channel 2 and not
  // for the pane selected before.
  screen->updateStreamAndBottomBarStatus();
  host->show();
  platform::ui::pumpFor(0.1);
  return screen;
}

// Opens the sheet on a device of type 0 by the same click handler the button has, then unfolds two
// sections if asked.
QWidget *streamDefineShot(bool open) {
  auto *host = new QWidget;
  ZQLiveViewController *screen = defineShotScreen(host, 0);
  // Has to be replaced before the click, so that the sheet it opens is filled from the constants
  // above.
  screen->streamDefine_ = std::make_shared<ZQLiveStreamDefine>(defineShotCamera());
  // Both shots start from folded sections; the open one then runs refreshSection once on each of
  // the two headers.
  for (bool &section : screen->sections) section = false;
  screen->onstreamButton4Click();
  if (open && screen->markView) {
    screen->refreshSection(zqkit::viewWithTag(screen->markView, 11));
    screen->refreshSection(zqkit::viewWithTag(screen->markView, 12));
    screen->scrollToHeader(1);
  }
  platform::ui::pumpFor(0.1);
  zqkit::setKeyWindow(nullptr);
  return host;
}

// chlIndex is the channel an output belongs to and id tells outputs apart: channel 2 below has
// outputs 2 and 3.
ZQAlarmOutBean defineShotOutput(int32_t chlIndex, int32_t id, bool on) {
  ZQAlarmOutBean out;
  out.szName = "relay";
  out.chlIndex = chlIndex;
  out.chlID = id;
  out.isActive = on;
  return out;
}

// Both panels get the same four outputs and differ by the device type, 1 for the recorder and 0
// for the camera. Channel 2, the selected pane's, has one output on and one off, so both states
// are there to draw.
QWidget *alarmOutShot(bool recorder) {
  auto *host = new QWidget;
  ZQLiveViewController *screen = defineShotScreen(host, recorder ? 1 : 0);
  const std::vector<ZQAlarmOutBean> outs = {
      defineShotOutput(1, 1, true), defineShotOutput(2, 2, true), defineShotOutput(2, 3, false),
      defineShotOutput(3, 4, false)};
  // The screen keeps this function after alarmOutShot() has returned, so outs is captured by copy.
  // The handler is called within the query itself, which means the answer is there before the
  // click returns.
  screen->alarmOutQuery_ = [outs](const auto &, auto handler) { handler(outs); };
  screen->onAlarmOutButtonClick();
  platform::ui::pumpFor(0.1);
  zqkit::setKeyWindow(nullptr);
  return host;
}

}  // namespace

// Adds four functions without captures; each run builds a new host and screen over the shared
// store.
void registerLiveStreamDefineShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(Shot{"live.stream_define", [] { return streamDefineShot(false); }});
  ShotRegistry::add(Shot{"live.stream_define_open", [] { return streamDefineShot(true); }});
  ShotRegistry::add(Shot{"live.alarm_out_ipc", [] { return alarmOutShot(false); }});
  ShotRegistry::add(Shot{"live.alarm_out_recorder", [] { return alarmOutShot(true); }});
}
