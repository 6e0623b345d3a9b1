#pragma once
// What the live screen's shots share: their channels stand in the app's
// channel store as online, as a device's channel list leaves them, so that
// no pane of a shot wears the offline label; a scratch app folder whose
// model reaches no device; the one LAN device the shots' channels are on;
// fisheye commands answered without a device; the wait for the panes'
// renderers; a saved recording for the files toast.

#include <QPointer>
#include <QSize>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/panes/zq_fish_eye_apply.h"
#include "app/live/zq_live_paths.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/paths.h"

inline void liveShotChannelOnline(const std::shared_ptr<ZQChannelInfoBean> &channel) {
  if (!channel) return;
  channel->channelDetailInfo()->setStatusCode(1);
  ZQChannelInfoManger::shareInstance()->addChannelInfoList({channel});
  platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
}

// The shots' settings and app folder, so that drawing them stores nothing
// in the user's; no stream reaches a device.
struct LiveShotStore {
  ScratchStorage scratch;
  ZQAppStorage storage{*scratch.defaults};
  LiveShotStore() {
    setenv("APP_HOME", scratch.folder.path().c_str(), 1);
    platform::Paths::setAppHome(scratch.folder.path());
    std::filesystem::create_directories(platform::Paths::documentsPath() + "/Save");
    using Channel = zq_live::ZQLivePathCalls::Channel;
    using Device = zq_live::ZQLivePathCalls::Device;
    zq_live::ZQLivePathCalls calls;
    calls.start = [](zq_live::ZQLivePath, const Channel &, const Device &) {};
    calls.stop = calls.start;
    calls.switchStart = [](zq_live::ZQLivePath, const Channel &, const Device &) { return false; };
    calls.switchStop = [](zq_live::ZQLivePath, const Channel &, const Device &, int32_t, void *) {};
    zq_live::ZQLivePathCalls::install(calls);
  }
};

// Settings and an app folder of a shot file's own, so that drawing its
// shots stores nothing in the user's; use() makes them current and clears
// the panes kept from the shot before.
struct LiveShotScratch {
  ScratchStorage scratch;
  ZQAppStorage storage{*scratch.defaults};
  void use();
};

// A live screen, its view loaded, filling a window of `size` that is the
// key window (so that its layout reads that size); the layout flags and the
// written device orientation start afresh.
struct LiveShotWindow {
  QWidget *window;
  ZQLiveViewController *screen;
};
LiveShotWindow liveShotScreenInWindow(const char *name, QSize size);
// `make` run in English, with the stream options' titles in English (longer
// than the Chinese ones, so that their fitting shows); the languages and
// string tables before are given back after.
QWidget *liveShotInEnglish(const std::function<QWidget *()> &make);
// The key window `name` of `size`, with a margin-free vertical layout for
// the screen it is to hold.
QWidget *liveShotWindow(const char *name, QSize size);

// The current page's panes each get a channel of "大门" and a picture of
// `width` x `height`, as the stream callbacks would leave them.
void liveShotFillPage(ZQLiveViewController &screen, int width, int height);

// Draws the panes in view once the window is up (their renderers are made
// as they show), trying again every 10 ms until each has drawn or the tries
// run out; `liftBadges` also hides the panes' badge cover.
void liveShotDrawLater(QPointer<ZQLiveViewController> screen, int tries, bool liftBadges = false);
// Waits for the renderers in view, then draws each pane that has a picture
// and lifts its cover.
void liveShotDrawNow(ZQLiveViewController &screen);
// Waits until the renderers of the panes in view of `grid` are set up (they
// are made as the panes show), ten seconds at most.
void liveShotAwaitRenderers(const ZQLivePaneGrid &grid);

// The device paths' fisheye commands, answered as a device that took them.
class LiveShotFishEyeCalls : public zq_live::ZQFishEyeDeviceCalls {
 public:
  void setFisheyeParam(bool, const std::shared_ptr<ZQDeviceInfoBean> &device, void *, int32_t,
                       int32_t) override {
    device->setLastErrorCode(0);
  }
  void setFisheyeVideoCallBack(bool, const std::shared_ptr<ZQDeviceInfoBean> &device, void *,
                               int32_t) override {
    device->setLastErrorCode(0);
  }
  void mouseMove(bool, int32_t, const std::shared_ptr<ZQDeviceInfoBean> &, void *,
                 zq_live::ZQFishEyePoint) override {}
};

// A local recording in the app's "Save" folder and the thumbnail its first
// picture left: `i420`, `width` x `height`.
void liveShotSavedRecording(const std::vector<uint8_t> &i420, int width, int height);

// A logged-in LAN device (row `rowid`, named `name`, of `sdk` and
// `dvrType`), not yet in the device list.
inline std::shared_ptr<ZQDeviceInfoBean> liveShotDevice(int64_t rowid, const std::string &name,
                                                        ZQDeviceKind sdk = ZQDeviceKind::SDK2,
                                                        int32_t dvrType = 0) {
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->rowid = rowid;
  row->deviceName = name;
  device->setLocalDeviceInfo(row);
  device->setDVRType(dvrType);
  device->setSdkKind(sdk);
  device->setUserId(1);
  return device;
}

// The device list's only device, a logged-in LAN device (row `rowid`,
// named `name`, of `sdk` and `dvrType`), and its `count` online channels
// "通道1" ... in order.
inline ZQLiveViewController::Channels liveShotChannels(int count, int64_t rowid,
                                                       const std::string &name,
                                                       ZQDeviceKind sdk = ZQDeviceKind::SDK2,
                                                       int32_t dvrType = 0) {
  const auto device = liveShotDevice(rowid, name, sdk, dvrType);
  auto &devices = ZQDeviceInfoManager::sharedInstance().deviceInfoList;
  devices.removeAllObjects();
  devices.addObject(device);
  ZQLiveViewController::Channels channels;
  for (int i = 0; i < count; ++i) {
    auto channel = std::make_shared<ZQChannelInfoBean>();
    channel->setDeviceId(device->deviceId());
    channel->channelDetailInfo()->setChannelIndex(i + 1);
    channel->channelDetailInfo()->setChannelName("通道" + std::to_string(i + 1));
    liveShotChannelOnline(channel);
    channels.push_back(channel);
  }
  return channels;
}
