/*
 * Picks the path of a live stream from its device record, or from the handles its channel still
 * holds, and opens, closes, switches or sounds it on that path. The model's methods take a copy of
 * the call table with `current()`, work out the path and call through the table; a start or a
 * login switch then opens the sound if the channel is the heard pane's. The call table and the
 * record of the heard pane are shared between threads, each under its own lock.
 */
#include "app/live/zq_live_paths.h"

#include <mutex>

#include "app/facade/zq_device_swith_model.h"
#include "app/facade/zq_sdk_live.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_live.h"
#include "app/live/zq_live_callbacks.h"
#include "app/live/zq_live_model.h"

namespace zq_live {

namespace {

// Held only while the table is copied or replaced, not while one of its calls runs, so a call may
// itself use install() or current().
std::mutex g_livePathCallsLock;
ZQLivePathCalls &livePathCallsInstalled() {
  static ZQLivePathCalls calls;
  return calls;
}

void livePathFacadeStart(ZQLivePath path, const ZQLivePathCalls::Channel &channel,
                         const ZQLivePathCalls::Device &device) {
  // Ahead of the switch, so it runs for all four paths, the content network's included; the
  // matching step after a stop leaves that path out.
  ZQDeviceSwithModel::saveCloudDevConnModeWithDeviceInfo(device);
  switch (path) {
    case ZQLivePath::Platform:
      ZQTalvexSDK::setClientID();
      // The platform differs from SDK3 in its video callback and its login; the parse, audio and
      // data callbacks are the same ones.
      ZQTalvexSDK::startLiveWithChannlInfo(channel, device, LIVE_VMS_VIDEO_CALLBACK,
                                           LIVE_TALVEX_PARSE_CALLBACK, LIVE_TALVEX_AUDIO_CALLBACK,
                                           LIVE_TALVEX_DATA_CALLBACK, ZQTalvexSDK::Login::Platform);
      break;
    case ZQLivePath::CdnDemo:
      ZQTalvexSDK::startLiveWithCdnDemo(channel, device, LIVE_TALVEX_VIDEO_CALLBACK,
                                        LIVE_TALVEX_PARSE_CALLBACK, LIVE_TALVEX_AUDIO_CALLBACK,
                                        LIVE_TALVEX_DATA_CALLBACK);
      break;
    case ZQLivePath::SDK3:
      ZQTalvexSDK::setClientID();
      ZQTalvexSDK::startLiveWithChannlInfo(channel, device, LIVE_TALVEX_VIDEO_CALLBACK,
                                           LIVE_TALVEX_PARSE_CALLBACK, LIVE_TALVEX_AUDIO_CALLBACK,
                                           LIVE_TALVEX_DATA_CALLBACK);
      break;
    case ZQLivePath::SDK2:
      ZQSDK::startLiveWithChannlInfo(channel, device, LIVE_VEXTAL_VIDEO_CALLBACK,
                                     LIVE_VEXTAL_PARSE_VIDEO_CALLBACK, LIVE_VEXTAL_AUDIO_CALLBACK,
                                     LIVE_VEXTAL_DATA_CALLBACK, VEXTAL_PLAYER_RUN_MSG_CALLBACK,
                                     LIVE_VEXTAL_PARSE_AUDIO_CALLBACK);
      break;
  }
}

void livePathFacadeStop(ZQLivePath path, const ZQLivePathCalls::Channel &channel,
                        const ZQLivePathCalls::Device &device) {
  // The cases that break go on to the login step below. `device` is null when the path came from
  // the channel's handles, and that step is then skipped.
  switch (path) {
    case ZQLivePath::Platform:
      ZQTalvexSDK::stopLive(ZQTalvexSDK::Login::Platform, channel, device);
      break;
    case ZQLivePath::CdnDemo:
      ZQTalvexSDK::stopLiveSDK3(channel, device);
      return;  // a content network has no login to switch
    case ZQLivePath::SDK3: ZQTalvexSDK::stopLiveSDK3(channel, device); break;
    case ZQLivePath::SDK2: ZQSDK::stopLive(channel, device); break;
  }
  // The device may now be free to move to a pending switched login.
  if (device) ZQDeviceSwithModel::switchCopyIDToUserID(device);
}

void livePathFacadeSound(ZQLivePath path, const ZQLivePathCalls::Channel &channel, bool on) {
  // The older SDK's player decodes a stream's audio whether it is heard or
  // not: it has no sound to open.
  if (path == ZQLivePath::SDK2) return;
  const auto login =
      path == ZQLivePath::Platform ? ZQTalvexSDK::Login::Platform : ZQTalvexSDK::Login::Device;
  auto preview = channel->previewInfoBean();
  // Only the platform keeps its live stream in `streamHandle2`; SDK3 and the content network use
  // `streamHandle1`.
  void *live = path == ZQLivePath::Platform ? preview->streamHandle2() : preview->streamHandle1();
  if (live) ZQTalvexSDK::setLiveSound(live, on, login);
  void *next = preview->copyStreamHandle2();
  // Outside a login switch there is no second handle; the comparison keeps one handle from being
  // set twice when both fields hold it.
  if (next && next != live) ZQTalvexSDK::setLiveSound(next, on, login);
}

bool livePathFacadeSwitchStart(ZQLivePath path, const ZQLivePathCalls::Channel &channel,
                               const ZQLivePathCalls::Device &device) {
  ZQDeviceSwithModel::saveCloudDevConnModeWithDeviceInfo(device);
  switch (path) {
    case ZQLivePath::Platform:
      return ZQTalvexSDK::startSwitchLive(ZQTalvexSDK::Login::Platform, channel, device,
                                          LIVE_VMS_VIDEO_CALLBACK, LIVE_TALVEX_PARSE_CALLBACK,
                                          LIVE_TALVEX_AUDIO_CALLBACK, LIVE_TALVEX_DATA_CALLBACK);
    case ZQLivePath::CdnDemo:
    case ZQLivePath::SDK3:
      return ZQTalvexSDK::startSwitchLiveSDK3(
          channel, device, LIVE_TALVEX_VIDEO_CALLBACK, LIVE_TALVEX_PARSE_CALLBACK,
          LIVE_TALVEX_AUDIO_CALLBACK, LIVE_TALVEX_DATA_CALLBACK);
    case ZQLivePath::SDK2: break;
  }
  // Only SDK2 gets here, the other paths having returned from the switch.
  return ZQSDK::startSwitchLive(channel, device, LIVE_VEXTAL_VIDEO_CALLBACK,
                                LIVE_VEXTAL_PARSE_VIDEO_CALLBACK, LIVE_VEXTAL_AUDIO_CALLBACK,
                                LIVE_VEXTAL_DATA_CALLBACK, VEXTAL_PLAYER_RUN_MSG_CALLBACK,
                                LIVE_VEXTAL_PARSE_AUDIO_CALLBACK);
}

// Each path reads one of the two handles: SDK2 the integer, the others the pointer.
void livePathFacadeSwitchStop(ZQLivePath path, const ZQLivePathCalls::Channel &channel,
                              const ZQLivePathCalls::Device &device, int32_t stopSDK2Handle,
                              void *SDK3orVMSHandle) {
  switch (path) {
    case ZQLivePath::Platform:
      ZQTalvexSDK::stopSwitchLive(channel, device, SDK3orVMSHandle, ZQTalvexSDK::Login::Platform);
      return;
    case ZQLivePath::CdnDemo:
    case ZQLivePath::SDK3: ZQTalvexSDK::stopSwitchLive(channel, device, SDK3orVMSHandle); return;
    case ZQLivePath::SDK2: ZQSDK::stopSwitchLive(channel, device, stopSDK2Handle); return;
  }
}

// The switch has no content-network branch: a demo device switches on the
// path of its SDK.
ZQLivePath livePathOfSwitch(const ZQDeviceInfoBean &device) {
  const ZQLivePath path = livePathOfDevice(device);
  if (path != ZQLivePath::CdnDemo) return path;
  // A demo device on the content network whose kind is SDK3 gives SDK3, any other kind SDK2;
  // CdnDemo never comes out of here.
  return device.sdkKind() == ZQDeviceKind::SDK3 ? ZQLivePath::SDK3 : ZQLivePath::SDK2;
}

// The heard pane, the model it belongs to, and the channel whose sound was
// opened for it. One lock orders a sound change against the sound opened by
// a stream's start: whichever runs second sees the other's handle or pane.
struct LiveSoundHeard {
  std::mutex lock;
  // Only compared, never dereferenced, so it may outlive the model it points to.
  const void *owner = nullptr;
  // Weak, so that being heard does not keep a closed pane alive; once it is gone, a starting
  // stream finds no heard pane.
  std::weak_ptr<ZQLiveCellBean> pane;
  // Strong, so the sound can still be closed after the pane is gone or shows another channel.
  ZQLivePathCalls::Channel opened;
};
LiveSoundHeard &liveSoundHeard() {
  static LiveSoundHeard heard;
  return heard;
}

// A stream of `channel` has just opened on `path`: its sound opens when the
// channel is the heard pane's.
void liveSoundStreamOpened(const ZQLivePathCalls &calls, ZQLivePath path,
                           const ZQLivePathCalls::Channel &channel) {
  LiveSoundHeard &heard = liveSoundHeard();
  std::lock_guard<std::mutex> g(heard.lock);
  auto pane = heard.pane.lock();
  // Channels are compared by pointer: another bean for the same device and index does not count as
  // the heard one.
  if (!pane || pane->channelInfo != channel) return;
  // The heard pane may have been given another channel since its sound was opened; the old
  // channel's sound closes first.
  if (heard.opened && heard.opened != channel)
    calls.sound(livePathOfChannelHandles(*heard.opened), heard.opened, false);
  // Asked even when this channel was already open, because a restart brings a new handle.
  calls.sound(path, channel, true);
  heard.opened = channel;
}

}  // namespace

void hearLiveSoundOfPane(const void *owner, const std::shared_ptr<ZQLiveCellBean> &pane) {
  LiveSoundHeard &heard = liveSoundHeard();
  // Copied before the lock below, so the two locks are not nested. The sound calls do run under
  // that lock, which is not recursive: an installed one must not come back into this function.
  const ZQLivePathCalls calls = ZQLivePathCalls::current();
  std::lock_guard<std::mutex> g(heard.lock);
  // If model A's pane is heard, B's null changes nothing, while a pane from B takes over from A.
  if (!pane && owner != heard.owner) return;
  const ZQLivePathCalls::Channel channel = pane ? pane->channelInfo : nullptr;
  if (heard.opened && heard.opened != channel)
    calls.sound(livePathOfChannelHandles(*heard.opened), heard.opened, false);
  // Before the stream has started there is no handle, the path comes out as SDK2 and the facade
  // does nothing; the start then opens the sound through the pane recorded below.
  if (channel) calls.sound(livePathOfChannelHandles(*channel), channel, true);
  heard.owner = pane ? owner : nullptr;
  heard.pane = pane;
  heard.opened = channel;
}

const char *livePathName(ZQLivePath path) {
  switch (path) {
    case ZQLivePath::Platform: return zqDeviceKindText(ZQDeviceKind::VMSSDK).c_str();
    case ZQLivePath::CdnDemo: return "CDN";
    case ZQLivePath::SDK3: return zqDeviceKindText(ZQDeviceKind::SDK3).c_str();
    case ZQLivePath::SDK2: break;
  }
  return zqDeviceKindText(ZQDeviceKind::SDK2).c_str();
}

ZQLivePath livePathOfDevice(const ZQDeviceInfoBean &device) {
  // Tested first, so DVR type 2 wins over the demo flag and the SDK kind.
  if (device.DVRType() == 2) return ZQLivePath::Platform;
  auto local = device.localDeviceInfo();
  if (device.isDemoDevice() && local && local->isDemoSuppurtCdn) return ZQLivePath::CdnDemo;
  if (device.sdkKind() == ZQDeviceKind::SDK3) return ZQLivePath::SDK3;
  return ZQLivePath::SDK2;
}

ZQLivePath livePathOfChannelHandles(const ZQChannelInfoBean &channel) {
  auto preview = channel.previewInfoBean();
  if (preview && preview->streamHandle2()) return ZQLivePath::Platform;
  // A content network stream is taken for SDK3 here; both stop through the same stopLiveSDK3 call.
  if (preview && preview->streamHandle1()) return ZQLivePath::SDK3;
  return ZQLivePath::SDK2;
}

ZQLivePathCalls ZQLivePathCalls::facades() {
  ZQLivePathCalls calls;
  calls.start = &livePathFacadeStart;
  calls.stop = &livePathFacadeStop;
  calls.switchStart = &livePathFacadeSwitchStart;
  calls.switchStop = &livePathFacadeSwitchStop;
  calls.sound = &livePathFacadeSound;
  return calls;
}

// Replaces the whole table, so installing an empty one brings the facades back. Copies already
// taken keep the earlier calls.
void ZQLivePathCalls::install(ZQLivePathCalls calls) {
  std::lock_guard<std::mutex> g(g_livePathCallsLock);
  livePathCallsInstalled() = std::move(calls);
}

ZQLivePathCalls ZQLivePathCalls::current() {
  ZQLivePathCalls calls;
  {
    std::lock_guard<std::mutex> g(g_livePathCallsLock);
    calls = livePathCallsInstalled();
  }
  const ZQLivePathCalls real = facades();
  // Filled in one by one, on the copy: with only `start` installed, the other four still go to the
  // facades.
  if (!calls.start) calls.start = real.start;
  if (!calls.stop) calls.stop = real.stop;
  if (!calls.switchStart) calls.switchStart = real.switchStart;
  if (!calls.switchStop) calls.switchStop = real.switchStop;
  if (!calls.sound) calls.sound = real.sound;
  return calls;
}

// ---- the model's path choice

void ZQLiveModel::startLiveChooseSDKWithChannel(const Channel &channel, const Device &device) {
  if (!channel || !device) return;
  const ZQLivePathCalls calls = ZQLivePathCalls::current();
  const ZQLivePath path = livePathOfDevice(*device);
  calls.start(path, channel, device);
  // Must follow the start, which leaves the handle the sound is set on. A failed start comes here
  // too, and the facade passes over a null handle.
  liveSoundStreamOpened(calls, path, channel);
}

void ZQLiveModel::stopLiveChooseSDKWithChannel(const Channel &channel, const Device &device) {
  if (!channel) return;
  // The heard record is left alone, so a restart of the same channel opens its sound again.
  const ZQLivePath path = device ? livePathOfDevice(*device) : livePathOfChannelHandles(*channel);
  ZQLivePathCalls::current().stop(path, channel, device);
}

bool ZQLiveModel::switchStartLiveChooseSDKWithChannel(const Channel &channel,
                                                      const Device &device) {
  if (!channel || !device) return false;
  const ZQLivePathCalls calls = ZQLivePathCalls::current();
  const ZQLivePath path = livePathOfSwitch(*device);
  // On failure no second stream exists and the sound stays as it was.
  if (!calls.switchStart(path, channel, device)) return false;
  liveSoundStreamOpened(calls, path, channel);
  return true;
}

void ZQLiveModel::switchStopLiveChooseSDKWithChannel(const Channel &channel, const Device &device,
                                                     int32_t stopSDK2Handle,
                                                     void *SDK3orVMSHandle) {
  if (!channel || !device) return;
  // The path is worked out again from the record, so it matches the switch's start only while the
  // DVR type and SDK kind are unchanged.
  ZQLivePathCalls::current().switchStop(livePathOfSwitch(*device), channel, device, stopSDK2Handle,
                                        SDK3orVMSHandle);
}

}  // namespace zq_live
