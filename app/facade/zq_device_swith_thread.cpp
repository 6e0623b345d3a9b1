// The live stream switch thread of ZQDeviceSwithModel: moves the live panes
// of devices with a pending login to new streams on that login, then the
// devices themselves.
#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_device_swith_model.h"
#include "app/facade/zq_facade_support.h"

using zqfacade::format;

namespace {

using Device = ZQDeviceSwithModel::Device;
using Channel = ZQDeviceSwithModel::Channel;

void logLine(const std::string &line) { zqfacade::log(line); }

long long handleNumber(const void *handle) {
  return static_cast<long long>(reinterpret_cast<intptr_t>(handle));
}

std::string cloudName(const Device &device) {
  auto cloud = device ? device->cloudDeviceInfo() : nullptr;
  return cloud ? cloud->deviceName : "";
}

std::string channelName(const Channel &channel) { return zqfacade::channelName(channel); }

// The one switch thread: whether it runs, under the lock that makes the test
// and the start one step.
std::mutex threadLock;
std::condition_variable threadEnded;
bool threadRunning = false;

std::mutex pauseLock;
std::function<void(double)> pauseOverride;

void pause(double seconds) {
  std::function<void(double)> f;
  {
    std::lock_guard<std::mutex> g(pauseLock);
    f = pauseOverride;
  }
  if (f)
    f(seconds);
  else
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

Device controllerOf(const Device &device) {
  return ZQDeviceInfoManager::getDeviceControllerDeviceInfo(device);
}

bool anyCloudDevicePending() {
  for (const auto &d : ZQDeviceInfoManager::sharedInstance().getAllCloudDeviceInfo()) {
    auto ctl = controllerOf(d);
    if (ctl && ZQDeviceSwithModel::hasPendingSwitch(*ctl)) return true;
  }
  return false;
}

bool hasNewStream(const ZQPreviewInfoBean &p) {
  return p.copyStreamHandle2() != nullptr || p.copyStreamHandle1() != -1;
}

// A new stream runs beside the live one. Once swapped the new stream is the
// pane's live stream: refusing the finish must not stop what the user sees.
bool hasNewStreamBeside(const ZQPreviewInfoBean &p) {
  void *copy = p.copyStreamHandle2();
  if (copy && copy != p.streamHandle1() && copy != p.streamHandle2()) return true;
  return p.copyStreamHandle1() != -1 && p.copyStreamHandle1() != p.streamHandle();
}

void stopNewStream(const Channel &channel, const Device &device, const ZQPreviewInfoBean &p) {
  ZQCurrentPanes::switchStopLiveChooseSDKWithChannel(channel, device, p.copyStreamHandle1(),
                                                     p.copyStreamHandle2());
}

bool sameControl(const Device &a, const Device &b) {
  auto ca = controllerOf(a), cb = controllerOf(b);
  return ca && ca == cb;
}

}  // namespace

void ZQDeviceSwithModel::setPause(std::function<void(double seconds)> p) {
  std::lock_guard<std::mutex> g(pauseLock);
  pauseOverride = std::move(p);
}

bool ZQDeviceSwithModel::waitUntilLiveSwitchThreadEnds(double seconds) {
  std::unique_lock<std::mutex> g(threadLock);
  return threadEnded.wait_for(g, std::chrono::duration<double>(seconds),
                              [] { return !threadRunning; });
}

void ZQDeviceSwithModel::startLiveSwitchManage() {
  std::lock_guard<std::mutex> g(threadLock);
  if (threadRunning) return;
  threadRunning = true;
  std::thread([] {
    pthread_setname_np(pthread_self(), "liveSwitchThread");
    liveSwitchThreadMethod();
  }).detach();
}

void ZQDeviceSwithModel::liveSwitchThreadMethod() {
  for (;;) {
    {
      // Ending is decided under the start lock: a login made pending after
      // this test finds no thread running and starts one.
      std::lock_guard<std::mutex> g(threadLock);
      if (!anyCloudDevicePending()) {
        threadRunning = false;
        threadEnded.notify_all();
        return;
      }
    }
    ListenLiveAndRecordisSwitchWithLiveArray();
    pause(1);
  }
}

bool ZQDeviceSwithModel::ListenLiveAndRecordisSwitchWithLiveArray() {
  for (const auto &pane : ZQCurrentPanes::getLiveCellList()) {
    Device d = controllerOf(pane.deviceInfo);
    const Channel &channel = pane.channelInfo;
    if (!d || !hasPendingSwitch(*d) || !channel) continue;
    auto p = channel->previewInfoBean();
    if (!p) continue;
    const std::string names = channelName(channel) + "(" + cloudName(pane.deviceInfo) + ")";
    std::unique_lock<std::mutex> streamLock(channel->streamLock, std::try_to_lock);
    if (!streamLock.owns_lock()) {
      pause(1);
      continue;
    }
    if (streamLiveisHasSwitchEndWithChannelInfo(channel, pane.deviceInfo)) {
      logLine("/n");
      logLine("[QPLLOGIN]LiveDontHasHandle  " + names);
      const bool ok = switchLiveHandleWithchannelInfo(channel, pane.deviceInfo);
      streamLock.unlock();
      if (ok)
        switchLiveEndSwitchDeviceUserIDWithLiveCell(pane);
      else
        pause(10);
    } else if (!p->hasLiveStream()) {
      if (hasNewStream(*p)) {
        // A new stream left by an earlier attempt on a pane that no longer plays.
        logLine(format("[QPLLOGIN] StreamHandleError %s(%s)", channelName(channel).c_str(),
                       pane.deviceInfo->getDeviceName().c_str()));
        stopNewStream(channel, pane.deviceInfo, *p);
        p->setCopyStreamHandle1(-1);
        p->setCopyStreamHandle2(nullptr);
      }
      streamLock.unlock();
      pause(3);
    } else if (ZQCurrentPanes::switchStartLiveChooseSDKWithChannel(channel, pane.deviceInfo)) {
      logLine("/n");
      logLine("[QPLLOGIN]StartSwitchUserIDWithLiveCell " + names);
      const bool ok = switchChannelHandleWithDeviceInfo(pane.deviceInfo, channel);
      streamLock.unlock();
      if (ok)
        switchLiveEndSwitchDeviceUserIDWithLiveCell(pane);
      else
        pause(10);
    } else {
      // The live model waits for the lock only as long as it is held.
      streamLock.unlock();
      pause(2);
    }
  }
  return true;
}

bool ZQDeviceSwithModel::streamLiveisHasSwitchEndWithChannelInfo(const Channel &channelInfo,
                                                                 const Device &deviceInfo) {
  if (!deviceInfo) return false;
  if (deviceInfo->isFuncShareDevice()) {
    for (const auto &pane : ZQCurrentPanes::getLiveCellList()) {
      if (!pane.deviceInfo || !pane.channelInfo || !sameControl(pane.deviceInfo, deviceInfo))
        continue;
      auto p = pane.channelInfo->previewInfoBean();
      if (p && (p->streamHandle() != p->copyStreamHandle1() ||
                p->streamHandle1() != p->copyStreamHandle2()))
        return false;
    }
    return true;
  }
  auto p = channelInfo ? channelInfo->previewInfoBean() : nullptr;
  if (!p) return false;
  const ZQDeviceKind sdkType = deviceInfo->sdkKind();
  return (sdkType == ZQDeviceKind::SDK2 && p->streamHandle() == p->copyStreamHandle1()) ||
         (sdkType == ZQDeviceKind::SDK3 && p->streamHandle1() == p->copyStreamHandle2()) ||
         (deviceInfo->DVRType() == 2 && p->streamHandle2() == p->copyStreamHandle2());
}

bool ZQDeviceSwithModel::switchLiveHandleWithchannelInfo(const Channel &channelInfo,
                                                         const Device &deviceInfo) {
  auto p = channelInfo ? channelInfo->previewInfoBean() : nullptr;
  if (!p || !deviceInfo) return false;
  const std::string name = deviceInfo->getDeviceName();
  const std::string chl = channelName(channelInfo);
  if (p->switchLiveStreamType() != p->liveStreamTypePlaying() && hasNewStreamBeside(*p)) {
    logLine(format("[QPLLOGIN] StreamLvingDontSame %s(%s)", chl.c_str(), name.c_str()));
    stopNewStream(channelInfo, deviceInfo, *p);
    return false;
  }
  for (const auto &pane : ZQCurrentPanes::getLiveCellList()) {
    if (!pane.channelInfo || !pane.isRecording || !pane.channelInfo->isSame(*channelInfo)) continue;
    if (hasNewStreamBeside(*p)) {
      logLine(format("[QPLLOGIN] StreamLvingHasRecording %s(%s)", chl.c_str(), name.c_str()));
      stopNewStream(channelInfo, deviceInfo, *p);
      return false;
    }
  }
  for (const auto &pane : ZQCurrentPanes::getRecordCellList()) {
    if (!pane.channelInfo || !pane.channelInfo->isSame(*channelInfo)) continue;
    auto r = pane.channelInfo->previewInfoBean();
    const bool playing =
        r && (r->recordStreamHandleSDK2() != 0 || r->recordStreamHandleSDK3() != nullptr ||
              r->recordStreamHandleVMS() != nullptr);
    if (playing || pane.channelInfo->recordStreamInquiryVideoState() == 5) {
      logLine(format("[QPLLOGIN] HasRecord %s(%s)", chl.c_str(), name.c_str()));
      if (hasNewStreamBeside(*p)) stopNewStream(channelInfo, deviceInfo, *p);
      return false;
    }
  }
  return true;
}

bool ZQDeviceSwithModel::switchChannelHandleWithDeviceInfo(const Device &deviceInfo,
                                                           const Channel &channelInfo) {
  auto p = channelInfo ? channelInfo->previewInfoBean() : nullptr;
  auto ctl = controllerOf(deviceInfo);
  if (!p || !ctl) return false;
  const bool ok = switchLiveHandleWithchannelInfo(channelInfo, deviceInfo);
  const std::string names = channelName(channelInfo) + "(" + cloudName(deviceInfo) + ")";
  const ZQDeviceKind sdkType = deviceInfo->sdkKind();
  void *copy = p->copyStreamHandle2();
  if ((deviceInfo->DVRType() == 2 || sdkType == ZQDeviceKind::SDK3) &&
      ctl->pstLoginCBInfoSDK3().lpUserID && ok && copy) {
    const bool vms = p->streamHandle2() != nullptr;
    void *old = vms ? p->streamHandle2() : p->streamHandle1();
    if (vms)
      p->setStreamHandle2(copy);
    else
      p->setStreamHandle1(copy);
    ZQCurrentPanes::switchStopLiveChooseSDKWithChannel(channelInfo, deviceInfo, 0, old);
    logLine(format("[QPLLOGIN] %s stopLiveHandle = %lld, handle = %lld copyhandle = %lld  %s",
                   vms ? "VMS" : zqDeviceKindText(ZQDeviceKind::SDK3).c_str(), handleNumber(old),
                   handleNumber(vms ? p->streamHandle2() : p->streamHandle1()), handleNumber(copy),
                   names.c_str()));
  }
  const int32_t copy1 = p->copyStreamHandle1();
  if (sdkType == ZQDeviceKind::SDK2 && ctl->pstLoginCBInfoSDK2().lpUserID != 0 && ok &&
      copy1 != -1) {
    const int32_t old = p->streamHandle();
    p->setStreamHandle(copy1);
    ZQCurrentPanes::switchStopLiveChooseSDKWithChannel(channelInfo, deviceInfo, old, nullptr);
    logLine("/n");
    logLine(format("[QPLLOGIN] SDK2 stopLiveHandle = %lld, handle = %lld copyhandle = %lld  %s",
                   static_cast<long long>(old), static_cast<long long>(p->streamHandle()),
                   static_cast<long long>(copy1), names.c_str()));
  }
  return ok;
}

void ZQDeviceSwithModel::switchLiveEndSwitchDeviceUserIDWithLiveCell(const Pane &liveCell) {
  if (!liveCell.deviceInfo || !streamLivingisAllswitch(liveCell.deviceInfo)) return;
  logLine("\n");
  logLine(format("[QPLLOGIN]:isCanSwitch = %d streamLivingisAllswitch (%s)", 1,
                 cloudName(liveCell.deviceInfo).c_str()));
  // A platform device moves its platform login, as the immediate move does.
  const ZQDeviceKind kind =
      liveCell.deviceInfo->DVRType() == 2 ? ZQDeviceKind::VMSSDK : liveCell.deviceInfo->sdkKind();
  switchDeviceIDwithSDKTpye(kind, liveCell.deviceInfo);
}

bool ZQDeviceSwithModel::streamLivingisAllswitch(const Device &deviceInfo) {
  if (!deviceInfo) return false;
  const std::string id = deviceInfo->deviceId();
  for (const auto &pane : ZQCurrentPanes::getLiveCellList()) {
    if (!pane.deviceInfo || !pane.channelInfo || pane.deviceInfo->deviceId() != id) continue;
    if (!streamLiveisHasSwitchEndWithChannelInfo(pane.channelInfo, pane.deviceInfo) ||
        pane.channelInfo->streamState() == 1)
      return false;
  }
  return true;
}
