// ZQTalvexSDK: live view of a channel on either login (fall-back to lower
// streams, fast play by URL or plain play, the switch stream), talk, stream
// statistics, local MP4 recording and the fisheye commands.
#include "app/facade/zq_talvex_sdk_live.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_facade_neighbours.h"
#include "app/facade/zq_facade_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/system/zq_memory_manager.h"
#include "app/system/qmtk_file_util.h"
#include "app/system/qmtk_network_util.h"
#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_sdk_api.h"

namespace {

using zqfacade::paneOf;
using zqfacade::wholePoint;
using ZQTalvexSDK::Login;

// Talk handles are taken on the talk queue and read by the microphone
// capture, the phone-call handling and the SDK callbacks on theirs; one for
// each login.
std::atomic<void *> sharedTalkDevice{nullptr};
std::atomic<void *> sharedTalkPlatform{nullptr};
// Returns a reference, so startVoiceIntercomWithDeviceInfo stores into and sharedtalkHandle reads
// from the same atomic. Starting talk on one login leaves the other login's handle alone.
std::atomic<void *> &sharedTalk(Login login) {
  return login == Login::Platform ? sharedTalkPlatform : sharedTalkDevice;
}

// What the SDK's URL and account buffers hold.
constexpr size_t kUrlSize = 260;
constexpr size_t kCredentialSize = 64;
// The pane's loading time-out is not to run.
constexpr int32_t kNoLoadingTimeOut = -1296;
// Put in the pane when a start finds no logged-in device record, before a stream is requested.
constexpr int32_t kNotLoggedIn = 103;
// Once this code is in the pane, liveErrorCodeToCellLiveWithDevceInfo leaves it there, so a later
// SDK error does not hide the budget's refusal.
constexpr int32_t kBudgetRefused = 105;
// Turned into kChannelOffline when the device is not shown as online; otherwise it reaches the
// pane unchanged.
constexpr int32_t kParamMissing = 102;
constexpr int32_t kChannelOffline = 151;
// Cleared to 0 for a demo device, so its pane shows no error; for other devices it is passed on.
constexpr int32_t kDemoNoStream = 11202;
constexpr int32_t kNoNetwork = 101200;

using zqfacade::channelName;
using zqfacade::channelNumber;
using zqfacade::format;

void logLine(const std::string &line) { zqfacade::log(line); }

bool onPlatform(Login login) { return login == Login::Platform; }

// The pane's live handle of the login.
void *liveHandle(const ZQPreviewInfoBean &pane, Login login) {
  // Each login has its own slot in the pane, so a stream of one login can be opened or stopped
  // without touching the handle of the other.
  return onPlatform(login) ? pane.streamHandle2() : pane.streamHandle1();
}
void setLiveHandle(ZQPreviewInfoBean &pane, Login login, void *handle) {
  if (onPlatform(login))
    pane.setStreamHandle2(handle);
  else
    pane.setStreamHandle1(handle);
}

// The cast goes through intptr_t because an integer wide enough for a pointer is needed first;
// long long then matches the %lld of the log lines.
long long handleNumber(const void *handle) {
  return static_cast<long long>(reinterpret_cast<intptr_t>(handle));
}

// The SDK's codes of a stream whose RTSP server turned its credentials
// away: refused (11201), offered only Basic in clear (11220), or sent a
// challenge that cannot be answered (11221).
bool streamAuthRefused(int32_t code) { return code == 11201 || code == 11220 || code == 11221; }

// The code a failed live start leaves: the newer SDK's device request
// whose HTTP authentication the device refused (401: its password changed
// there, the stream address not handed out) is a refused password too.
int32_t liveStartCode(const ZQTalvexSDK::Device &device) {
  // The code is read once into a local, so the test and the returned value are about the same
  // error. Example: 401 from an SDK3 device becomes 11201, which streamAuthRefused recognises and
  // which ends the fall-back to lower streams; 401 from a device of another kind stays 401.
  const int32_t code = TALVEX_GetLastError();
  return code == 401 && device && device->sdkKind() == ZQDeviceKind::SDK3 ? 11201 : code;
}

// A device without a cloud record gives 0, which the callers treat as not distributed.
int32_t distributeStatus(const ZQTalvexSDK::Device &device) {
  auto cloud = device->cloudDeviceInfo();
  return cloud ? cloud->distributeStatus : 0;
}

// With a DVRType other than 0 the channel's own flag decides; with type 0 the device's status
// does. Example: status 2 and a channel flag of false give true for type 0 but false for type 1.
bool allowsDistribution(const ZQTalvexSDK::Device &device, const ZQTalvexSDK::Channel &channel) {
  if (device->DVRType() != 0) return channel->allowDistribution();
  return distributeStatus(device) != 0;
}

// Both flags describe the stream being shown, so they are reset when a live view starts and again
// when it stops; otherwise the next stream would inherit them.
void clearFishEye(const ZQTalvexSDK::Channel &channel) {
  channel->setIsSupportFishEye(false);
  channel->setIsNotFishEyeStream(false);
}

// A fisheye command's outcome in the device record; `what` names the
// command in the device login's line, `platformLine` is the platform's
// line without its code.
void fishEyeResult(const ZQTalvexSDK::Device &device, BOOL ok, Login login, const char *what,
                   const std::string &platformLine) {
  if (ok) {
    device->setLastErrorCode(0);
    return;
  }
  // Read before the record is written and the line is logged, so that the stored code and the
  // logged code are the same one.
  int32_t code = TALVEX_GetLastError();
  device->setLastErrorCode(code);
  if (onPlatform(login))
    logLine(platformLine + std::to_string(code));
  else
    logLine(format("[SDK3]:%s failed,lastErrorCode : %d", what, code));
}

// Whether a start opens the stream address the app hands over: a fast-play
// device's own start. The others (the SDK's RealPlay, which asks the device
// for the address itself, and a demo channel's CDN address) use none, so the
// device is not asked for it twice.
bool startsByUrl(const ZQTalvexSDK::Device &device, const ZQTalvexSDK::Channel &channel) {
  auto local = device->localDeviceInfo();
  auto detail = channel->channelDetailInfo();
  // These are the conditions under which playLiveByUrl opens the demo address. The two tests have
  // to stay in step: if they differed, an address could be requested that the start does not use.
  if (device->isDemoDevice() && detail && !detail->demoChannelurl().empty() && local &&
      local->isDemoSuppurtCdn)
    return false;
  // Distribution needs both the permission and a status other than 0. Example: a fast-play
  // recorder with status 1 starts by URL while its channel forbids distribution, and through
  // RealPlay once the channel allows it.
  return device->isSupportFastplay() &&
         !(allowsDistribution(device, channel) && distributeStatus(device) != 0);
}

// A platform stream: plain play when the platform cannot play fast or the
// channel is distributed; else the address the platform hands out, with its
// account, opened with the raw-data callback.
void *openPlatformStream(const ZQTalvexSDK::Device &device, const ZQTalvexSDK::Channel &channel,
                         int32_t streamType, void *login, fPlayDataCallBack realDataCallBack) {
  // Both values are read once, so the preview request and the choice between plain and fast play
  // below rest on the same state. The caller has already checked that device and channel are not
  // null.
  const int32_t status = distributeStatus(device);
  const bool allowed = channel->allowDistribution();
  // The braces zero the whole structure, so fields not set below reach the SDK as 0.
  tagTALVEXPreviewInfo preview{};
  preview.dwChannelID = channelNumber(channel);
  preview.dwStreamType = streamType;
  preview.dwLinkMode = 1;
  preview.dwFluency = 0;
  preview.dwDistributeStatus = status;
  preview.bAllowDistribution = allowed;
  const std::string name = device->getDeviceName(), chl = channelName(channel);
  if (!device->isSupportFastplay() || (status != 0 && allowed)) {
    logLine(
        format("[DeviceLogin][Live][StartLive][streamType = %d][VMS][No Fast Live]: "
               "deviceName = %s channelName = %s",
               streamType, name.c_str(), chl.c_str()));
    void *handle = TALVEX_RealPlay(login, &preview, nullptr, nullptr);
    // The last error is asked for only after a failure; a success is logged as 0, whatever an
    // earlier call left behind.
    const uint32_t code = handle ? 0u : static_cast<uint32_t>(TALVEX_GetLastError());
    logLine(
        format("[DeviceLogin][Live][EndLive][streamType = %d][VMS][No Fast Live]: "
               "deviceName = %s channelName = %s lastError = %u",
               streamType, name.c_str(), chl.c_str(), code));
    return handle;
  }
  logLine(
      format("[DeviceLogin][Live][StartLive][streamType = %d][VMS][FastLive]: "
             "deviceName = %s channelName = %s",
             streamType, name.c_str(), chl.c_str()));
  // Zero-filled, so each buffer is an empty string until the SDK writes to it. The sizes have to
  // match what the SDK may write, since the call is given no lengths.
  char url[kUrlSize] = {}, user[kCredentialSize] = {}, password[kCredentialSize] = {};
  if (!TALVEX_GetStreamUrl_V30(login, &preview, url, user, password)) {
    // A failed call may still have written part of the password, so the buffer is cleared on this
    // path too.
    zqfacade::wipe(password, sizeof password);
    return nullptr;
  }
  // The buffers come back terminated; the copies make sure of it.
  const std::string urlText = zqfacade::fieldText(url, sizeof url);
  const std::string userText = zqfacade::fieldText(user, sizeof user);
  std::string passwordText = zqfacade::fieldText(password, sizeof password);
  // From here the password lives in passwordText alone, which the play call needs.
  zqfacade::wipe(password, sizeof password);
  void *handle =
      TALVEX_FastRealPlayByUrl_V30(login, urlText.c_str(), userText.c_str(), passwordText.c_str(),
                                   &preview, realDataCallBack, nullptr);
  // Taken right after the play call, before the wipe and the logging, so that it still belongs to
  // that call.
  const uint32_t code = handle ? 0u : static_cast<uint32_t>(TALVEX_GetLastError());
  // The play call was given a pointer into this string, so it can be cleared only once that call
  // has returned.
  zqfacade::wipe(passwordText.data(), passwordText.size());
  logLine(
      format("[DeviceLogin][Live][EndLive][streamType = %d][VMS][FastLive]: "
             "deviceName = %s channelName = %s lastError = %u",
             streamType, name.c_str(), chl.c_str(), code));
  return handle;
}

}  // namespace

// The record keeps the device login in userId1 and the platform login in userId2; setLoginHandle
// writes by the same rule.
void *ZQTalvexSDK::loginHandle(const ZQDeviceInfoBean &device, Login login) {
  return onPlatform(login) ? device.userId2() : device.userId1();
}

void ZQTalvexSDK::setLoginHandle(ZQDeviceInfoBean &device, Login login, void *handle) {
  if (onPlatform(login))
    device.setUserId2(handle);
  else
    device.setUserId1(handle);
}

// Gives the handle as it is at this moment; another thread may store a new one right afterwards.
// Null means that no talk was started on this login or that the last start was refused.
void *ZQTalvexSDK::sharedtalkHandle(Login login) { return sharedTalk(login).load(); }

// Puts the pane and channel back to the state before a start. It runs ahead of the login check in
// startLiveWithChannlInfo, so a refused start also leaves no progress or fisheye flags from the
// previous stream. The pane's stream handles and last error are left as they are.
void ZQTalvexSDK::initPlayLiveStateWithDeviceInfo(const Device &device, const Channel &channel) {
  auto pane = paneOf(channel);
  if (!pane) return;
  channel->setIsPlayingLiveTimeOut(false);
  pane->setLoadingTimeOutCnt(0);
  pane->setLiveStreamTypePlaying(0);
  pane->setLiveCurrentPercentage(0);
  channel->setIsStartCameraThumCap(false);
  clearFishEye(channel);
  // A camera's one channel; a recorder's and a platform's keep theirs.
  if (device && device->DVRType() == 0)
    if (auto detail = channel->channelDetailInfo()) detail->setChannelIndex(1);
  bool loggedIn = device && device->isDeviceSDKLoggedIn();
  // Overrides the 0 set above, so this has to come after it. A missing device record counts as not
  // logged in and takes this path too.
  if (!loggedIn || ZQPublicUtil::storage().willEnterForeground)
    pane->setLoadingTimeOutCnt(kNoLoadingTimeOut);
}

// Reports its outcome through the pane: on success the handle, the playing stream type and error
// 0; on failure an error code, with the pane's handle unchanged. A caller therefore has to look at
// the pane to learn whether the start worked.
void ZQTalvexSDK::startLiveWithChannlInfo(const Channel &channel, const Device &device,
                                          fDecodeVideoCallBackV30 videoCallBack,
                                          fPlayParseCallBack recordingCallBack,
                                          fDecodeAudioCallBack audioCallBack,
                                          fPlayDataCallBack realDataCallBack, Login login) {
  auto pane = paneOf(channel);
  if (!pane) return;
  initPlayLiveStateWithDeviceInfo(device, channel);
  // The pane counts stream types from 1, the SDK calls from 0. Example: type 3 gives n = 2, so
  // streams 2, 1 and 0 are tried in turn; if stream 1 opens, the pane records type 2 as playing.
  int32_t n = pane->liveStreamType() - 1;
  if (!device || !device->isDeviceSDKLoggedIn()) {
    pane->setLastErrorCode(kNotLoggedIn);
    logLine(onPlatform(login) ? format("lastErrorCode=%d", kNotLoggedIn)
                              : "[SDK3]:startLive device is not online or its record is missing");
    return;
  }
  // The reset above put the progress at 0, so it stands at 19 while the stream is requested and at
  // 41 once the video callback is set.
  pane->setLiveCurrentPercentage(pane->liveCurrentPercentage() + 19);
  void *handleOfLogin = loginHandle(*device, login);
  // The decoding-memory budget weighs the encode formats the device listed
  // for its channels; a platform lists none.
  const bool weighed = !onPlatform(login);
  // A stream type the app never offers still ends at the main stream.
  if (n < 0) n = 0;
  // The budget is asked anew for each stream type, before that stream is opened. A refusal ends
  // the loop at once, without a step down to n - 1. For the platform login the first operand is
  // true, so the budget is not asked and the loop ends through the return or the break.
  while (!weighed ||
         ZQMemoryManager::hasEnoughMemoryToRequestNextStreamSDK3WithStreamTpye(n, channel, true)) {
    void *handle =
        playUrlWithDeviceInfo(device, channel, n, handleOfLogin, login, realDataCallBack);
    if (handle) {
      // A stream whose video callback could not be set still counts as started and its handle is
      // kept, so that stopLive can close it; just the progress stays at 19.
      if (setPlayCallBackWirhStreamHandle(handle, handleOfLogin, videoCallBack, recordingCallBack,
                                          audioCallBack, realDataCallBack, login))
        pane->setLiveCurrentPercentage(pane->liveCurrentPercentage() + 22);
      if (ZQFishEyeView::isFishEyeModel())
        ZQFishEyeView::enterFishEyeModelWithDeviceInfo(device, channel);
      pane->setLiveStreamTypePlaying(n + 1);
      // Removes the code that a failed try at a higher stream left in the pane through
      // playUrlWithDeviceInfo.
      pane->setLastErrorCode(0);
      setLiveHandle(*pane, login, handle);
      return;
    }
    // Uses the same n, channel and flag as the check at the top of the loop, so it has to run
    // before n is lowered; the failed stream then does not count against the next one.
    if (weighed) ZQMemoryManager::clearEnoughMemoryTWithStreamTpye(n, channel, true);
    // The camera's RTSP server refused the credentials handed out, which
    // are the same for every stream: a lower stream would be refused as
    // well, and each try asks again.
    if (n == 0 || streamAuthRefused(liveStartCode(device))) break;
    // Reached with n above 0, because the break above takes n == 0, so the index cannot become
    // negative.
    --n;
  }
  if (onPlatform(login))
    pane->setLastErrorCode(TALVEX_GetLastError());
  else
    liveErrorCodeToCellLiveWithDevceInfo(device, channel, liveStartCode(device));
}

// Translates an SDK code into the one the pane shows. Examples: 102 from a device not shown as
// online becomes 151, 11202 from a demo device becomes 0, and 11201 goes through unchanged.
void ZQTalvexSDK::liveErrorCodeToCellLiveWithDevceInfo(const Device &device, const Channel &channel,
                                                       int32_t errorCode) {
  auto pane = paneOf(channel);
  // A code of 0 means there is nothing to report, so the pane keeps what it has instead of being
  // cleared.
  if (!pane || pane->lastErrorCode() == kBudgetRefused || errorCode == 0) return;
  // Without a device record the online state cannot be asked, so 102 then goes through as it is.
  if (errorCode == kParamMissing && device && !device->isShowDeviceOnLine()) {
    pane->setLastErrorCode(kChannelOffline);
    return;
  }
  auto local = device ? device->localDeviceInfo() : nullptr;
  if (errorCode == kDemoNoStream && local && local->isDemo) {
    pane->setLastErrorCode(0);
    return;
  }
  pane->setLastErrorCode(errorCode);
}

// Opens one stream of exactly the given type, counted from 0, and returns its handle or null.
// Stepping down to lower streams is left to startLiveWithChannlInfo. The caller also has to set
// the callbacks and store the handle.
void *ZQTalvexSDK::playUrlWithDeviceInfo(const Device &device, const Channel &channel,
                                         int32_t streamType, void *uerId, Login login,
                                         fPlayDataCallBack realDataCallBack) {
  if (!device || !channel) return nullptr;
  // A caller may pass a login other than the recorded one, as startSwitchLive does with its new
  // login; null falls back to the login in the record.
  void *handleOfLogin = uerId ? uerId : loginHandle(*device, login);
  if (onPlatform(login))
    return openPlatformStream(device, channel, streamType, handleOfLogin, realDataCallBack);
  const int fast = device->isSupportFastplay() ? 1 : 0;
  const std::string name = device->getDeviceName(), chl = channelName(channel);
  logLine(
      format("[DeviceLogin][Live][StartLive][liveStream =%d][SDK3][FastLive = %d]: "
             "deviceName = %s channelName = %s",
             streamType, fast, name.c_str(), chl.c_str()));
  auto pane = paneOf(channel);
  std::string url;
  // The address is requested only when startsByUrl says it will be used. In the other cases url
  // stays empty, and playLiveByUrl, which asks the same question, does not read it.
  if (startsByUrl(device, channel) &&
      !getStreamUrlWithDeviceInfo(device, channel, streamType, url, handleOfLogin)) {
    // Read before the pane update and the logging, so it is the error of the address request.
    uint32_t code = static_cast<uint32_t>(TALVEX_GetLastError());
    if (pane) pane->setLastErrorCode(static_cast<int32_t>(code));
    logLine(
        format("[DeviceLogin][Live][EndLive][liveStreamUrlFail = %d][SDK3][FastLive = %d ]: "
               "deviceName = %s channelName = %s lastError = %u",
               streamType, fast, name.c_str(), chl.c_str(), code));
    return nullptr;
  }
  void *handle = playLiveByUrl(url, device, channel, streamType, handleOfLogin);
  uint32_t code = handle ? 0u : static_cast<uint32_t>(TALVEX_GetLastError());
  logLine(
      format("[DeviceLogin][Live][EndLive][liveStream = %d][SDK3][FastLive]: deviceName = %s "
             "channelName = %s lastError = %u",
             streamType, name.c_str(), chl.c_str(), code));
  // This is the raw SDK code. startLiveWithChannlInfo may replace it by a translated one after its
  // last try; startSwitchLive leaves it as it is.
  if (!handle && pane) pane->setLastErrorCode(static_cast<int32_t>(code));
  return handle;
}

// Returns true with the address in streamUrl. On failure streamUrl keeps its previous content, so
// the result has to be checked before it is used.
bool ZQTalvexSDK::getStreamUrlWithDeviceInfo(const Device &device, const Channel &channel,
                                             int32_t streamType, std::string &streamUrl,
                                             void *uerId) {
  if (!device) return false;
  void *login = uerId ? uerId : device->userId1();
  char url[kUrlSize] = {};
  BOOL ok = 0;
  bool zeze = device->isSupportZEZE();
  // The device is asked for its address when it is local and supports ZEZE, or when its DVRType is
  // 0 and it does not. The rest take the other branch: a recorder without ZEZE, for example, or a
  // ZEZE camera that is not local.
  if ((device->isLocalDevice() && zeze) || (device->DVRType() == 0 && !zeze)) {
    tagTALVEXPreviewInfo preview{};
    preview.dwChannelID = channelNumber(channel);
    preview.dwStreamType = streamType;
    preview.dwLinkMode = 1;
    preview.dwFluency = 0;
    preview.dwDistributeStatus = distributeStatus(device);
    // The same value playLiveByUrl sets, so the address is requested with the setting it is later
    // played with.
    preview.dwTransType = 1;
    // The account buffers are null because playing by URL on the device login passes no user name
    // or password, unlike the platform's fast play.
    ok = TALVEX_GetStreamUrl_V30(login, &preview, url, nullptr, nullptr);
  } else {
    tagTALVEXStreamUrlInfo stitching{};
    stitching.udwChannelID = static_cast<uint32_t>(channelNumber(channel));
    stitching.udwStreamType = static_cast<uint32_t>(streamType);
    stitching.bReplay = false;
    ok = TALVEX_StitchingStreamUrl(login, &stitching, url);
  }
  if (!ok) return false;
  // The copy is bounded by the buffer's size, so a text that fills the buffer is not read past its
  // end.
  streamUrl = zqfacade::fieldText(url, sizeof url);
  return true;
}

// Picks one of three ways to open the stream: the demo address, RealPlay on the login, or fast
// play with the given url. No callbacks are passed in any of them, so the caller has to set them
// with setPlayCallBackWirhStreamHandle.
void *ZQTalvexSDK::playLiveByUrl(const std::string &url, const Device &device,
                                 const Channel &channel, int32_t streamType, void *uerId) {
  if (!device || !channel) return nullptr;
  void *login = uerId ? uerId : device->userId1();
  const bool allowed = allowsDistribution(device, channel);
  const int32_t status = distributeStatus(device);
  auto local = device->localDeviceInfo();
  auto detail = channel->channelDetailInfo();
  std::string demoUrl = detail ? detail->demoChannelurl() : std::string();
  // Tested first because this way needs neither the login handle nor a preview request. An empty
  // demo address or a missing local record leads on to the normal start.
  if (device->isDemoDevice() && !demoUrl.empty() && local && local->isDemoSuppurtCdn)
    return TALVEX_GetCloudLiveByUrl(demoUrl.c_str(), nullptr, nullptr);

  auto pane = paneOf(channel);
  tagTALVEXPreviewInfo preview{};
  preview.dwChannelID = channelNumber(channel);
  preview.dwStreamType = streamType;
  preview.dwDistributeStatus = status;
  preview.bAllowDistribution = allowed;
  preview.dwTransType = 1;
  if (!startsByUrl(device, channel)) {
    // The pane's link mode counts for RealPlay alone; fast play below sets 1. Without a pane, 1 is
    // used here as well.
    preview.dwLinkMode = pane ? pane->linkMode() : 1;
    return TALVEX_RealPlay(login, &preview, nullptr, nullptr);
  }
  preview.dwLinkMode = 1;
  preview.dwFluency = 0;
  return TALVEX_FastRealPlayByUrl(login, url.c_str(), &preview, nullptr, nullptr);
}

// The video callback alone decides the result. If it is refused, the method returns false at once
// and sets none of the others; a refusal of a later one is logged and the result is still true,
// since a picture can be shown without it.
bool ZQTalvexSDK::setPlayCallBackWirhStreamHandle(void *streamHandle, void *uerId,
                                                  fDecodeVideoCallBackV30 videoCallBack,
                                                  fPlayParseCallBack recordingCallBack,
                                                  fDecodeAudioCallBack audioCallBack,
                                                  fPlayDataCallBack realDataCallBack, Login login) {
  if (onPlatform(login)) {
    // The platform's stream took its raw-data callback at its start; its
    // callbacks carry no user pointer.
    if (!TALVEX_SetPlayDecodeVideoCB_V30(streamHandle, videoCallBack, 1, nullptr)) {
      logLine(format("TALVEX_SetPlayDecodeVideoCB error %d", TALVEX_GetLastError()));
      return false;
    }
    if (!TALVEX_SetPlayParseCB(streamHandle, recordingCallBack, 1, nullptr))
      logLine(format("TALVEX_SetPlayParseCB error %d", TALVEX_GetLastError()));
    if (!TALVEX_SetPlayDecodeAudioCB(streamHandle, audioCallBack, 1, nullptr))
      logLine(format("TALVEX_SetPlayDecodeAudioCB error %d", TALVEX_GetLastError()));
    return true;
  }
  // On the device login each callback is registered with the login handle as its user pointer,
  // which must therefore be the login the stream was opened on. startSwitchLive passes its new
  // login for this reason.
  if (!TALVEX_SetPlayDecodeVideoCB_V30(streamHandle, videoCallBack, 1, uerId)) {
    logLine("[SDK3]:Failed to set video callback");
    return false;
  }
  if (!TALVEX_SetPlayParseCB(streamHandle, recordingCallBack, 1, uerId))
    logLine("[SDK3]:Failed to set framing video callback");
  if (!TALVEX_SetPlayDecodeAudioCB(streamHandle, audioCallBack, 1, uerId))
    logLine("[SDK3]:Failed to set audio callback");
  // Set here because the play calls of the device login were given no raw-data callback.
  if (!TALVEX_SetPlayDataCallBack(streamHandle, realDataCallBack, 1, uerId))
    logLine("[SDK3]:Failed to set real-time stream callback");
  return true;
}

// Returns whether the SDK did what was asked. A null handle gives false without an SDK call or a
// log line.
bool ZQTalvexSDK::setLiveSound(void *streamHandle, bool on, Login login) {
  if (!streamHandle) return false;
  if (on) {
    if (TALVEX_OpenSound(streamHandle)) return true;
    logLine(onPlatform(login) ? format("TALVEX_OpenSound error %d", TALVEX_GetLastError())
                              : std::string("[SDK3]:Failed to turn on sound"));
    return false;
  }
  if (TALVEX_CloseSound(streamHandle)) return true;
  logLine(format(onPlatform(login) ? "TALVEX_CloseSound error %d"
                                   : "[SDK3]:TALVEX_CloseSound,lastErrorCode : %d",
                 TALVEX_GetLastError()));
  return false;
}

// Opens a second stream on the new login while the old one keeps running, so the picture need not
// stop during the switch. There is one try, at the stream type now playing, without stepping down.
// The old stream is not stopped here; the caller does that through stopSwitchLive.
bool ZQTalvexSDK::startSwitchLive(Login login, const Channel &channel, const Device &device,
                                  fDecodeVideoCallBackV30 videoCallBack,
                                  fPlayParseCallBack recordingCallBack,
                                  fDecodeAudioCallBack audioCallBack,
                                  fPlayDataCallBack realDataCallBack) {
  auto pane = paneOf(channel);
  if (!pane || !device) return false;
  const int32_t playing = pane->liveStreamTypePlaying();
  // Marks the pane as switching and remembers the stream type; stopSwitchLive sets it back to 0.
  pane->setSwitchLiveStreamType(playing);
  void *newLogin = nullptr;
  if (onPlatform(login)) {
    // A platform's switch has already put its new login in the record.
    newLogin = device->userId2();
  } else {
    auto control = ZQDeviceInfoManager::getDeviceControllerDeviceInfo(device);
    newLogin = control ? control->pstLoginCBInfoSDK3().lpUserID : nullptr;
    // Without a new login the stream opens on the device's own (as a null
    // login handle always does here).
    if (!newLogin) newLogin = device->userId1();
  }
  // Turns the pane's type into the SDK's index, so playing type 2 opens stream 1. This relies on a
  // stream being shown, that is, a type of 1 or more.
  void *handle =
      playUrlWithDeviceInfo(device, channel, playing - 1, newLogin, login, realDataCallBack);
  void *old = liveHandle(*pane, login);
  const std::string name = device->getDeviceName();
  const char *tag = onPlatform(login) ? "VMS" : zqDeviceKindText(ZQDeviceKind::SDK3).c_str();
  if (handle) {
    setPlayCallBackWirhStreamHandle(handle, newLogin, videoCallBack, recordingCallBack,
                                    audioCallBack, realDataCallBack, login);
    // Both logins put the new handle in this slot. The pane's live handle still names the old
    // stream, so the two can be told apart until the change-over is finished.
    pane->setCopyStreamHandle2(handle);
    logLine(format("[QPLLOGIN]hasLivingStartSwitch oldHandle = %lld newHandle = %lld %s(%s)",
                   handleNumber(old), handleNumber(handle), tag, name.c_str()));
    return true;
  }
  logLine(format("[QPLLOGIN]hasLivingStartSwitch fail oldHandle = %lld newHandle = %lld %s(%s)",
                 handleNumber(old), handleNumber(pane->copyStreamHandle2()), tag, name.c_str()));
  return false;
}

// Starts a demo channel in one try, with no decoding-memory check and no lower streams. As in
// startLiveWithChannlInfo, the pane carries the outcome.
void ZQTalvexSDK::startLiveWithCdnDemo(const Channel &channel, const Device &device,
                                       fDecodeVideoCallBackV30 videoCallBack,
                                       fPlayParseCallBack recordingCallBack,
                                       fDecodeAudioCallBack audioCallBack,
                                       fPlayDataCallBack realDataCallBack) {
  auto pane = paneOf(channel);
  if (!pane) return;
  // Reset here as well because the return for a missing network comes before
  // initPlayLiveStateWithDeviceInfo.
  pane->setLiveCurrentPercentage(0);
  // Looks at the network rather than the login: the demo address is opened without a login handle.
  if (!device || !QMTKNetworkUtil::isConnected()) {
    pane->setLoadingTimeOutCnt(kNoLoadingTimeOut);
    pane->setLastErrorCode(kNoNetwork);
    return;
  }
  initPlayLiveStateWithDeviceInfo(device, channel);
  pane->setLiveCurrentPercentage(pane->liveCurrentPercentage() + 19);
  auto detail = channel->channelDetailInfo();
  std::string url = detail ? detail->demoChannelurl() : std::string();
  void *login = device->userId1();
  void *handle = playLiveByUrl(url, device, channel, 2, login);
  if (!handle) {
    liveErrorCodeToCellLiveWithDevceInfo(device, channel, 0);
    return;
  }
  logLine(format("start live successed [cdn] [channel:%s] [handle:%p]",
                 channelName(channel).c_str(), handle));
  if (setPlayCallBackWirhStreamHandle(handle, login, videoCallBack, recordingCallBack,
                                      audioCallBack, realDataCallBack))
    pane->setLiveCurrentPercentage(pane->liveCurrentPercentage() + 22);
  pane->setLiveStreamTypePlaying(2);
  pane->setLastErrorCode(0);
  // The handle goes into the device login's slot, so stopLive has to be called for that login to
  // end this stream.
  pane->setStreamHandle1(handle);
}

// Closes the login's stream and clears the pane's state even when the SDK reports a failure; the
// failure goes to the log. The pane thus does not keep a handle that was already given up.
void ZQTalvexSDK::stopLive(Login login, const Channel &channel, const Device &device) {
  auto pane = paneOf(channel);
  if (!pane) return;
  void *handle = liveHandle(*pane, login);
  BOOL stopped = 0;
  int32_t code = 0;
  if (onPlatform(login)) {
    pane->setLiveStreamTypePlaying(0);
    clearFishEye(channel);
    stopped = TALVEX_StopRealPlay(handle);
    // Read before the sound is closed, since that call may set a last error of its own.
    code = stopped ? 0 : TALVEX_GetLastError();
    TALVEX_CloseSound(handle);
    setLiveHandle(*pane, login, nullptr);
  } else {
    // On this login the sound is closed while the stream is still open; a failure here is logged
    // and does not keep the stream from being stopped.
    if (!TALVEX_CloseSound(handle))
      logLine(format("[SDK3]:TALVEX_CloseSound,lastErrorCode : %d", TALVEX_GetLastError()));
    stopped = TALVEX_StopRealPlay(handle);
    code = stopped ? 0 : TALVEX_GetLastError();
    setLiveHandle(*pane, login, nullptr);
    clearFishEye(channel);
    // The budget taken by a start has to be given back, or later starts on this channel would be
    // weighed against a stream that is gone. A missing device record is treated like a normal
    // device.
    if (!device || !device->isDemoDevice())
      ZQMemoryManager::clearAllEnoughMemoryWithchannelInfo(channel);
    pane->setLiveStreamTypePlaying(0);
  }
  const char *tag = onPlatform(login) ? "vms" : "sdk3";
  if (stopped)
    logLine(format("stop live successed [%s] [channel:%s]", tag, channelName(channel).c_str()));
  else
    logLine(format("stop live failed [%s] [channel:%s] [errorCode:%d]", tag,
                   channelName(channel).c_str(), code));
}

// Stops exactly the stream the caller names. The pane's handles stay unchanged, so the caller is
// responsible for which of them remains valid. The order of stop and sound for each login is that
// of stopLive.
void ZQTalvexSDK::stopSwitchLive(const Channel &channel, const Device &, void *stopHandle,
                                 Login login) {
  if (auto pane = paneOf(channel)) pane->setSwitchLiveStreamType(0);
  if (onPlatform(login)) {
    TALVEX_StopRealPlay(stopHandle);
    TALVEX_CloseSound(stopHandle);
    return;
  }
  TALVEX_CloseSound(stopHandle);
  TALVEX_StopRealPlay(stopHandle);
}

// Asks for a key frame of the stream now playing, over the device login. The playing type is
// lowered by 1 for the SDK, so type 1 asks for stream 0; a stream has to be running. The outcome
// is also left in the device record.
bool ZQTalvexSDK::forceIFrameSDK3(const Channel &channel, const Device &device) {
  auto pane = paneOf(channel);
  if (!pane || !device) return false;
  BOOL ok = TALVEX_MakeKeyFrame(device->userId1(), static_cast<uint32_t>(channelNumber(channel)),
                                static_cast<uint32_t>(pane->liveStreamTypePlaying() - 1));
  device->setLastErrorCode(ok ? 0 : TALVEX_GetLastError());
  return ok != 0;
}

// The file name comes from localTime, so two recordings with the same text share one path.
// Example: "clip" with isHNVR set gives Save/clip_hnvr.mp4 below the documents folder. The result
// says whether the SDK began to record.
bool ZQTalvexSDK::writeMp4WithStreamHandle(void *streamHandle, const Channel &channel,
                                           const std::string &localTime, bool isHNVR) {
  if (!channel) return false;
  std::string folder = QMTKFileUtil::documentsPath() + "/" + "Save";
  std::string path = folder + "/" + localTime + (isHNVR ? "_hnvr" : "") + ".mp4";
  // Set before recording starts, so the channel holds the path even if the SDK then refuses.
  channel->setMp4FileName(path);
  return TALVEX_SaveRealData(streamHandle, path.c_str(), 0) != 0;
}

bool ZQTalvexSDK::closeMp4WithStreamHandle(void *streamHandle) {
  return TALVEX_StopSaveRealData(streamHandle) != 0;
}

std::string ZQTalvexSDK::streamDiagnosisText(int32_t bitRate, int32_t received, int32_t lost) {
  return zqfacade::streamStatisticsText(bitRate, received, lost);
}

// An empty text means that the bit rate could not be read. A failure of the packet-loss query
// alone still gives a text.
std::string ZQTalvexSDK::queryStreamDiagnosisWithDeviceSDK3(void *streamHandle, Login login) {
  int32_t bitRate = 0;
  if (!TALVEX_GetBitRate(streamHandle, &bitRate)) {
    logLine(onPlatform(login) ? std::string("Network speed query failed")
                              : format("[SDK3]:bitRate Query failed,%d", TALVEX_GetLastError()));
    return "";
  }
  // The bit rate is known; a loss the stream cannot tell is shown as none.
  int32_t received = 0, lost = 0;
  if (!TALVEX_GetLostPacketRate(streamHandle, &received, &lost)) {
    logLine(onPlatform(login) ? std::string("Packet loss rate query failed")
                              : format("[SDK3]:packetLost Query failed,%d", TALVEX_GetLastError()));
    // Both are set again because the failed call may have written one of them.
    received = lost = 0;
  }
  return streamDiagnosisText(bitRate, received, lost);
}

std::string ZQTalvexSDK::queryStreamDiagnosisWithChannelInfo(Login login, const Channel &channel) {
  auto pane = paneOf(channel);
  if (!pane) return "";
  return queryStreamDiagnosisWithDeviceSDK3(liveHandle(*pane, login), login);
}

// Opens talk on the given login and leaves the result in the device record: 0 when it opened, -1
// without a login handle, otherwise the SDK's code.
void ZQTalvexSDK::startVoiceIntercomWithDeviceInfo(const Device &device, const Channel &channel,
                                                   fParseVoiceCallBack videoCallBack, Login login) {
  if (!device) return;
  void *handleOfLogin = loginHandle(*device, login);
  if (!handleOfLogin) {
    device->setLastErrorCode(-1);
    return;
  }
  // A device of DVRType 0 talks on channel 1 whatever channel is passed. Other types use the
  // channel's number, or 0 when no channel is given.
  int32_t number = device->DVRType() == 0 ? 1 : (channel ? channelNumber(channel) : 0);
  void *talk = TALVEX_StartInputVoiceSrv(handleOfLogin, number);
  // The microphone sends to the last start's talk: none after a refusal.
  sharedTalk(login).store(talk);
  if (!talk) {
    const int32_t code = TALVEX_GetLastError();
    device->setLastErrorCode(code);
    logLine(format("TALVEX_GetLastError()----%d", code));
    return;
  }
  device->setLastErrorCode(0);
  // The record gets the handle as well because stopVoiceIntercom takes it from there and is not
  // told which login it belongs to.
  device->setTalkHandle(talk);
  device->setIsOpenVoiceIntercom(true);
  // Called after the handle and the flag are set, so the device list is updated from the finished
  // record.
  ZQDeviceInfoManager::sharedInstance().updateDeviceListWithDeviceInfo(device);
  // A refused callback is logged and nothing more: the talk stays open and the last error stays 0.
  if (!TALVEX_SetParseVoiceDataCB(talk, videoCallBack, 1, nullptr))
    logLine(format("open SetParseVoiceDataCB failed,lastErrorCode : %d", TALVEX_GetLastError()));
}

void ZQTalvexSDK::stopVoiceIntercom(const Device &device) {
  if (!device) return;
  void *talk = device->talkHandle();
  // The callback is removed before the talk is stopped, so that voice data is not delivered to it
  // while the talk is being taken down.
  if (!TALVEX_SetParseVoiceDataCB(talk, nullptr, 1, nullptr))
    logLine(format("close SetParseVoiceDataCB failed,lastErrorCode : %d", TALVEX_GetLastError()));
  TALVEX_StopInputVoiceSrv(talk);
  device->setLastErrorCode(0);
  // Cleared after the stop so the record does not name a finished talk; the list is updated last,
  // from the cleared record.
  device->setTalkHandle(nullptr);
  device->setIsOpenVoiceIntercom(false);
  ZQDeviceInfoManager::sharedInstance().updateDeviceListWithDeviceInfo(device);
}

void ZQTalvexSDK::setFisheyeParamWithDeviceInfo(const Device &device, void *streamHandle,
                                                int32_t playModel, int32_t installModel,
                                                Login login) {
  if (!device) return;
  // The SDK call is an argument, so it has run before fishEyeResult asks for the last error. The
  // platform text ends in "errorcode:" because the number is appended to it. A null device returns
  // earlier, since the outcome has to be written to its record.
  fishEyeResult(device, TALVEX_SetPtzAndFixMode(streamHandle, playModel, installModel), login,
                "TALVEX_SetPtzAndFixMode", "[vms]fisheye setParamModel errorcode:");
}

void ZQTalvexSDK::setFisheyeVideoCallBackWithDeviceInfo(const Device &device, void *streamHandle,
                                                        int32_t callbackModel, Login login) {
  if (!device) return;
  fishEyeResult(device, TALVEX_SetVideoCallBackMode(streamHandle, callbackModel), login,
                "TALVEX_SetVideoCallBackMode", "[vms]fisheye callback errorcode:");
}

void ZQTalvexSDK::mouseMoveWithMode(int32_t mode, const Device &device, void *streamHandle,
                                    ZQPoint point, Login login) {
  if (!device) return;
  // The media layer takes whole pane points.
  tagTALVEXPointInfo p{wholePoint(point.x), wholePoint(point.y)};
  // The SDK is given the address of a local variable, which is valid until this method returns.
  fishEyeResult(device, TALVEX_SetMouseMoveMode(streamHandle, mode, 0, 0, &p), login,
                "TALVEX_SetMouseMoveMode",
                format("[vms]fisheye Mouse move Mode:%d errorcode:", mode));
}
