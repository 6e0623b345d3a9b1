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

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/shots/live_shots.h"
#include "app/live/shots/live_shots_support.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_paths.h"
#include "app/live/zq_live_stream_define.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/paths.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace {

// The shots' device, logged in over the newer SDK.
ZQLiveViewController::Channels defineShotChannels(int32_t dvrType) {
  // This also makes the device the only one in the shared list, so the lookup below finds it by
  // the id its channels carry. Four channels are asked for, so front() has an element.
  ZQLiveViewController::Channels channels =
      liveShotChannels(4, 43, "仓库", ZQDeviceKind::SDK3, dvrType);
  // The handle is merely the number 1 turned into a pointer, so there is no object behind it to
  // read.
  ZQDeviceInfoManager::sharedInstance()
      .deviceInfoByDeviceId(channels.front()->deviceId())
      ->setUserId1(reinterpret_cast<void *>(1));
  return channels;
}

// Made at the first call and deliberately kept on the heap without a delete, so the storage
// pointer handed to ZQPublicUtil stays valid until the process ends, whatever the order in which
// statics are destroyed. Both kinds of shot in this file share it.
LiveShotStore &defineShotStore() {
  static LiveShotStore *const store = new LiveShotStore;
  return *store;
}

// A camera's third stream at 704*576, 20 fps, 1536 kbit/s, offered up to
// 30 fps and 2048 kbit/s in three sizes.
ZQLiveStreamDefine::Services defineShotCamera() {
  // None of the lambdas captures anything, so the services can be returned and copied freely.
  ZQLiveStreamDefine::Services s;
  s.getStreamCapSDK3 = [](const auto &, int32_t, tagTALVEXVideoCapInfo *cap) {
    *cap = {};
    // The ids run from 0 to 2 and match the array positions, so the third stream is both entry 2
    // and id 2. The first two offer no sizes, as the structure was zeroed just before.
    cap->udwStreamCapabilityNum = 3;
    for (uint32_t i = 0; i < 3; ++i) cap->astStreamCapabilityList[i].udwstreamID = i;
    auto &third = cap->astStreamCapabilityList[2];
    // This count has to match the number of entries filled in below it.
    third.udwResolutionNum = 3;
    third.astResolutionCapabilityList[0] = {1280, 720, 64, 2048, 1024};
    third.astResolutionCapabilityList[1] = {704, 576, 64, 2048, 1024};
    third.astResolutionCapabilityList[2] = {352, 288, 64, 2048, 512};
    return true;
  };
  s.getStreamCfgSDK3 = [](const auto &, int32_t, tagTALVEXVideoStreamInfoList *l,
                          tagTALVEXVideoModeInfo *m) {
    *l = {};
    // The streams stand in the same order as in the capabilities. The third one's 704 x 576 is the
    // second size offered there, and its 1536 stays under the limit of 2048, so the current
    // setting is one the sheet can offer.
    l->udwNum = 3;
    for (uint32_t i = 0; i < 3; ++i) l->astVideoStreamInfoList[i].udwStreamID = i;
    auto &e = l->astVideoStreamInfoList[2].stVideoEncodeInfo;
    e.udwWidth = 704;
    e.udwHeight = 576;
    e.udwBitrate = 1536;
    e.udwFrameRate = 20;
    *m = {1920, 1080, 30};
    return true;
  };
  // Saving reports success and drops the values, so a later read still gives the settings above.
  s.setStreamCfgSDK3 = [](const auto &, int32_t, tagTALVEXVideoStreamInfoList *) { return true; };
  // Returns at once, so that a wait between device calls does not hold up the shot.
  s.waitSeconds = [](double) {};
  return s;
}

// The screen over four channels of a device of `dvrType`, its second pane
// selected and drawn, shown in its window.
ZQLiveViewController *defineShotScreen(QWidget *host, int32_t dvrType) {
  // The scratch storage, the network status and the key window are set before the screen is made
  // and loaded. The screen is a child of `host`, so the returned pointer is good only as long as
  // the host lives.
  LiveShotStore &store = defineShotStore();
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
  // Counts the pictures used, not the cells passed: if only cells 0 and 2 have status 1, they get
  // pictures 0 and 1. The check against 4 keeps the index inside the four pictures made.
  int i = 0;
  for (const auto &cell : screen->liveModel->getCurrentPageCellList())
    if (cell->cellStatus.load() == 1 && i < 4)
      zq_pane_pictures::fill(*cell, pictures[static_cast<size_t>(i++)], kWidth, kHeight);
  // The pane of channel 2.
  const auto cells = screen->liveModel->getLiveCellList();
  // The position in this list is what the model selects by, so the loop looks for the channel and
  // passes on its index. Cells without a channel are passed over.
  for (size_t item = 0; item < cells.size(); ++item)
    if (cells[item]->channelInfo &&
        cells[item]->channelInfo->channelDetailInfo()->channelIndex() == 2)
      screen->liveModel->selectLiveCellWithIndex(static_cast<int64_t>(item));
  // Has to follow the selection, so that the bars show the state of the newly selected pane.
  screen->barStatePanel().updateStreamAndBottomBarStatus();
  host->show();
  platform::ui::pumpFor(0.1);
  return screen;
}

QWidget *streamDefineShot(bool open) {
  auto *host = new QWidget;
  ZQLiveViewController *screen = defineShotScreen(host, 0);
  screen->streamDefinePanel().streamDefine_ =
      std::make_shared<ZQLiveStreamDefine>(defineShotCamera());
  // The reference is needed to fold the panel's own flags and not copies of them.
  for (bool &section : screen->streamDefinePanel().sections) section = false;
  screen->streamDefinePanel().onstreamButton4Click();
  if (open && screen->streamDefinePanel().markView) {
    screen->streamDefinePanel().refreshSection(
        zqkit::viewWithTag(screen->streamDefinePanel().markView, 11));
    screen->streamDefinePanel().refreshSection(
        zqkit::viewWithTag(screen->streamDefinePanel().markView, 12));
    // Scrolls last, after both sections have been refreshed.
    screen->streamDefinePanel().scrollToHeader(1);
  }
  platform::ui::pumpFor(0.1);
  // The host is a plain QWidget with no destructor of its own to do this, so the key window is let
  // go before it is handed back.
  zqkit::setKeyWindow(nullptr);
  return host;
}

ZQAlarmOutBean defineShotOutput(int32_t chlIndex, int32_t id, bool on) {
  ZQAlarmOutBean out;
  out.szName = "relay";
  out.chlIndex = chlIndex;
  out.chlID = id;
  out.isActive = on;
  return out;
}

// The recorder differs from the camera only in its type, 1 instead of 0; both get the same four
// outputs. Channel 2, whose pane is selected, has two of them: id 2 switched on and id 3 switched
// off.
QWidget *alarmOutShot(bool recorder) {
  auto *host = new QWidget;
  ZQLiveViewController *screen = defineShotScreen(host, recorder ? 1 : 0);
  const std::vector<ZQAlarmOutBean> outs = {
      defineShotOutput(1, 1, true), defineShotOutput(2, 2, true), defineShotOutput(2, 3, false),
      defineShotOutput(3, 4, false)};
  // The list is captured by copy because the panel keeps this function after alarmOutShot has
  // returned. The handler runs before the query returns, so no answer is still pending afterwards.
  screen->alarmOutPanel().alarmOutQuery_ = [outs](const auto &, auto handler) { handler(outs); };
  screen->alarmOutPanel().onAlarmOutButtonClick();
  platform::ui::pumpFor(0.1);
  zqkit::setKeyWindow(nullptr);
  return host;
}

}  // namespace

void registerLiveStreamDefineShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  // No size is passed for these shots; defineShotScreen gives the host the default window size
  // itself.
  ShotRegistry::add(Shot{"live.stream_define", [] { return streamDefineShot(false); }});
  ShotRegistry::add(Shot{"live.stream_define_open", [] { return streamDefineShot(true); }});
  ShotRegistry::add(Shot{"live.alarm_out_ipc", [] { return alarmOutShot(false); }});
  ShotRegistry::add(Shot{"live.alarm_out_recorder", [] { return alarmOutShot(true); }});
}
