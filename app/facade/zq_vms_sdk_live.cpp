// ZQVmsSDK: live view of a platform channel (fall-back to lower streams,
// fast play by URL or plain play, the switch stream), PTZ and presets, talk,
// stream statistics, local MP4 recording and the fisheye commands.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_facade_neighbours.h"
#include "app/facade/zq_facade_support.h"
#include "app/facade/zq_vms_sdk.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/system/qmtk_file_util.h"
#include "platform/foundation/main_queue.h"
#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/api/talvex_sdk_api2.h"

namespace {

using zqfacade::paneOf;
using zqfacade::wholePoint;

// Taken on the talk queue, read by the microphone capture thread.
std::atomic<void *> sharedTalk{nullptr};

// TALVEX_GetStreamUrl_V30 receives the buffers without their lengths, so these sizes must not be
// smaller than what the SDK writes.
constexpr size_t kUrlSize = 260;
constexpr size_t kCredentialSize = 64;
constexpr int32_t kNoLoadingTimeOut = -1296;
// Stored by this code without asking the SDK, when a start is refused for lack of a login.
constexpr int32_t kNotLoggedIn = 103;
// The SDK's answer for a channel without presets.
constexpr int32_t kNoPresets = 11;

using zqfacade::channelName;
using zqfacade::channelNumber;
using zqfacade::format;

// A device without a cloud record counts as status 0, which leaves the fast route in
// playUrlWithDeviceInfo open to it.
int32_t distributeStatus(const ZQVmsSDK::Device &device) {
  auto cloud = device->cloudDeviceInfo();
  return cloud ? cloud->distributeStatus : 0;
}

// Handles are logged with %lld, so the pointer is widened to long long whatever its size on the
// platform.
long long handleNumber(const void *handle) {
  return static_cast<long long>(reinterpret_cast<intptr_t>(handle));
}

// ptzControl moves to the main queue before calling this, while ptzPreset calls it directly on its
// caller's thread.
void postPtzError(int32_t code) {
  zqfacade::post(zqnotice::kEventPtzControlError, {{zqnotice::kKeyLastErrorCode, code}});
}

// A fisheye command's outcome in the device record.
void fishEyeResult(const ZQVmsSDK::Device &device, BOOL ok, const std::string &failureLine) {
  // The failure line is ignored on success, which is why the callers pass an empty text then.
  if (ok) {
    device->setLastErrorCode(0);
    return;
  }
  device->setLastErrorCode(TALVEX_GetLastError());
  zqfacade::log(failureLine);
}

}  // namespace

void *ZQVmsSDK::sharedtalkHandle() { return sharedTalk.load(); }

// Accepts a null device, which is treated as not logged in. Without a pane nothing is touched, not
// even the channel's flags.
void ZQVmsSDK::initPlayLiveStateWithDeviceInfo(const Device &device, const Channel &channel) {
  auto pane = paneOf(channel);
  if (!pane) return;
  channel->setIsStartCameraThumCap(false);
  pane->setLiveCurrentPercentage(0);
  pane->setLoadingTimeOutCnt(0);
  pane->setLiveStreamTypePlaying(0);
  channel->setIsSupportFishEye(false);
  channel->setIsNotFishEyeStream(false);
  channel->setIsPlayingLiveTimeOut(false);
  // With no login, or while the storage's willEnterForeground flag is set, the counter is moved
  // from the 0 given above to -1296.
  const bool loggedIn = device && device->isDeviceSDKLoggedIn();
  if (!loggedIn || ZQPublicUtil::storage().willEnterForeground)
    pane->setLoadingTimeOutCnt(kNoLoadingTimeOut);
}

// Resets the pane, checks the login, then opens the first stream that answers, going down from the
// requested one. The handle is recorded last, after the callbacks are attached; from then on
// stopLive is what closes it.
void ZQVmsSDK::startLiveWithChannlInfo(const Channel &channel, const Device &device,
                                       fDecodeVideoCallBackV30 videoCallBack,
                                       fPlayParseCallBack recordingCallBack,
                                       fDecodeAudioCallBack audioCallBack,
                                       fPlayDataCallBack realDataCallBack) {
  auto pane = paneOf(channel);
  if (!pane) return;
  // Done ahead of the login check, so that a refused start also clears the progress, the playing
  // stream type and the fisheye flags of the previous view.
  initPlayLiveStateWithDeviceInfo(device, channel);
  if (!device || !device->isDeviceSDKLoggedIn()) {
    pane->setLastErrorCode(kNotLoggedIn);
    zqfacade::log(format("lastErrorCode=%d", kNotLoggedIn));
    return;
  }
  // Progress stands at 0 after the reset, becomes 19 here and reaches 41 once the picture callback
  // is attached.
  pane->setLiveCurrentPercentage(pane->liveCurrentPercentage() + 19);
  void *login = device->userId2();
  // A stream type the app never offers still ends at the main stream.
  int32_t n = std::max(pane->liveStreamType() - 1, 0);
  // The pane counts streams from 1, the SDK from 0. A liveStreamType of 3 gives n = 2; if index 2
  // fails and index 1 opens, the loop below stops at n = 1 and liveStreamTypePlaying becomes 2. A
  // type of 0 or 1 gives n = 0, so the main stream is the only attempt.
  void *handle = playUrlWithDeviceInfo(device, channel, n, login, realDataCallBack);
  while (!handle && n > 0) {
    --n;
    handle = playUrlWithDeviceInfo(device, channel, n, login, realDataCallBack);
  }
  if (!handle) {
    // Reached only after index 0 has failed too, so the code belongs to the main stream's attempt;
    // the pane does not keep the errors of the higher streams.
    pane->setLastErrorCode(TALVEX_GetLastError());
    return;
  }
  // A false result only withholds the 22 points of progress. The handle is still recorded below,
  // so stopLive can close the stream.
  if (setPlayCallBackWirhStreamHandle(handle, login, videoCallBack, recordingCallBack,
                                      audioCallBack, realDataCallBack))
    pane->setLiveCurrentPercentage(pane->liveCurrentPercentage() + 22);
  if (ZQFishEyeView::isFishEyeModel())
    ZQFishEyeView::enterFishEyeModelWithDeviceInfo(device, channel);
  // Back to counting from 1, because 0 is what the reset and stopLive write when nothing plays.
  // startSwitchLiveVMS subtracts the 1 again to reopen the same stream.
  pane->setLiveStreamTypePlaying(n + 1);
  pane->setLastErrorCode(0);
  pane->setStreamHandle2(handle);
}

// Opens exactly one stream, with no fall-back of its own. The plain route plays straight from the
// preview record; the fast route first asks the platform for a URL with credentials and plays
// that. realDataCallBack is passed on only by the fast route.
void *ZQVmsSDK::playUrlWithDeviceInfo(const Device &device, const Channel &channel,
                                      int32_t streamType, void *uerId,
                                      fPlayDataCallBack realDataCallBack) {
  if (!device || !channel) return nullptr;
  void *login = uerId ? uerId : device->userId2();
  const int32_t status = distributeStatus(device);
  const bool allowed = channel->allowDistribution();
  tagTALVEXPreviewInfo preview{};
  preview.dwChannelID = channelNumber(channel);
  preview.dwStreamType = streamType;
  preview.dwLinkMode = 1;
  preview.dwFluency = 0;
  preview.dwDistributeStatus = status;
  preview.bAllowDistribution = allowed;
  const std::string name = device->getDeviceName(), chl = channelName(channel);
  // Distribution overrides fast play only when both halves agree. On a device with fast play,
  // status 1 with an allowed channel takes the plain route, while status 1 with a channel not
  // allowed, or status 0, takes the fast one. A device without fast play takes the plain route
  // whatever the status.
  if (!device->isSupportFastplay() || (status != 0 && allowed)) {
    zqfacade::log(
        format("[DeviceLogin][Live][StartLive][streamType = %d][VMS][No Fast Live]: "
               "deviceName = %s channelName = %s",
               streamType, name.c_str(), chl.c_str()));
    void *handle = TALVEX_RealPlay(login, &preview, nullptr, nullptr);
    // Read straight after the call, before logging can make other calls. On success 0 is used
    // instead, since the SDK's last error could stem from an earlier failure.
    const uint32_t code = handle ? 0u : static_cast<uint32_t>(TALVEX_GetLastError());
    zqfacade::log(
        format("[DeviceLogin][Live][EndLive][streamType = %d][VMS][No Fast Live]: "
               "deviceName = %s channelName = %s lastError = %u",
               streamType, name.c_str(), chl.c_str(), code));
    return handle;
  }
  zqfacade::log(
      format("[DeviceLogin][Live][StartLive][streamType = %d][VMS][FastLive]: "
             "deviceName = %s channelName = %s",
             streamType, name.c_str(), chl.c_str()));
  // Zeroed so that a field the SDK leaves untouched reads as an empty text.
  char url[kUrlSize] = {}, user[kCredentialSize] = {}, password[kCredentialSize] = {};
  if (!TALVEX_GetStreamUrl_V30(login, &preview, url, user, password)) {
    // Wiped on this exit as well, because a failed call may already have written part of the
    // password.
    zqfacade::wipe(password, sizeof password);
    return nullptr;
  }
  // The buffers come back terminated; the copies make sure of it.
  const std::string urlText = zqfacade::fieldText(url, sizeof url);
  const std::string userText = zqfacade::fieldText(user, sizeof user);
  // Not const like its neighbours, because its characters are overwritten in place once the play
  // call has returned; it must stay intact until then. The raw buffer can go as soon as this copy
  // exists.
  std::string passwordText = zqfacade::fieldText(password, sizeof password);
  zqfacade::wipe(password, sizeof password);
  void *handle =
      TALVEX_FastRealPlayByUrl_V30(login, urlText.c_str(), userText.c_str(), passwordText.c_str(),
                                   &preview, realDataCallBack, nullptr);
  // Fetched before the wipe and the log line, so the code still belongs to the play call.
  const uint32_t code = handle ? 0u : static_cast<uint32_t>(TALVEX_GetLastError());
  zqfacade::wipe(passwordText.data(), passwordText.size());
  zqfacade::log(
      format("[DeviceLogin][Live][EndLive][streamType = %d][VMS][FastLive]: "
             "deviceName = %s channelName = %s lastError = %u",
             streamType, name.c_str(), chl.c_str(), code));
  return handle;
}

// Only the picture callback decides the result. Failures of the recording callback, the sound or
// the audio callback are logged, and the stream goes on without them. The login and the data
// callback are accepted but not used here.
bool ZQVmsSDK::setPlayCallBackWirhStreamHandle(void *streamHandle, void *,
                                               fDecodeVideoCallBackV30 videoCallBack,
                                               fPlayParseCallBack recordingCallBack,
                                               fDecodeAudioCallBack audioCallBack,
                                               fPlayDataCallBack) {
  // Pictures to the video callback and frames to the recording one, as on
  // the device path; without pictures the stream is of no use.
  if (!TALVEX_SetPlayDecodeVideoCB_V30(streamHandle, videoCallBack, 1, nullptr)) {
    // The stream is left open on this exit; the handle stays with the caller, who has to stop it.
    zqfacade::log(format("TALVEX_SetPlayDecodeVideoCB error %d", TALVEX_GetLastError()));
    return false;
  }
  if (!TALVEX_SetPlayParseCB(streamHandle, recordingCallBack, 1, nullptr))
    zqfacade::log(format("TALVEX_SetPlayParseCB error %d", TALVEX_GetLastError()));
  if (!TALVEX_OpenSound(streamHandle))
    zqfacade::log(format("TALVEX_OpenSound error %d", TALVEX_GetLastError()));
  if (!TALVEX_SetPlayDecodeAudioCB(streamHandle, audioCallBack, 1, nullptr))
    zqfacade::log(format("TALVEX_SetPlayDecodeAudioCB error %d", TALVEX_GetLastError()));
  return true;
}

// Runs a second stream beside the first: streamHandle2 keeps the old handle and copyStreamHandle2
// receives the new one. Neither is stopped here; stopSwitchLive takes whichever handle its caller
// wants closed.
bool ZQVmsSDK::startSwitchLiveVMS(const Channel &channel, const Device &device,
                                  fDecodeVideoCallBackV30 videoCallBack,
                                  fPlayParseCallBack recordingCallBack,
                                  fDecodeAudioCallBack audioCallBack,
                                  fPlayDataCallBack realDataCallBack) {
  auto pane = paneOf(channel);
  if (!pane || !device) return false;
  const int32_t playing = pane->liveStreamTypePlaying();
  // Noted before the stream is opened, so it remains set after a failed attempt until
  // stopSwitchLive returns it to 0.
  pane->setSwitchLiveStreamType(playing);
  void *login = device->userId2();
  // A playing type of 2 reopens index 1. Lower streams are not tried, and a stream has to be
  // playing, with a type of 1 or more, for the index to make sense.
  void *handle = playUrlWithDeviceInfo(device, channel, playing - 1, login, realDataCallBack);
  const std::string name = device->getDeviceName();
  if (!handle) {
    zqfacade::log(
        format("[QPLLOGIN]hasLivingStartSwitch fail oldHandle = %lld newHandle = %lld VMS(%s)",
               handleNumber(pane->streamHandle2()), handleNumber(pane->copyStreamHandle2()),
               name.c_str()));
    return false;
  }
  setPlayCallBackWirhStreamHandle(handle, login, videoCallBack, recordingCallBack, audioCallBack,
                                  realDataCallBack);
  pane->setCopyStreamHandle2(handle);
  zqfacade::log(format("[QPLLOGIN]hasLivingStartSwitch oldHandle = %lld newHandle = %lld VMS(%s)",
                       handleNumber(pane->streamHandle2()), handleNumber(handle), name.c_str()));
  return true;
}

// The handle is stopped even when the channel has no pane. The pane's handle fields are not
// changed, so the caller must see to it that they do not go on naming the stopped stream.
void ZQVmsSDK::stopSwitchLive(const Channel &channel, const Device &, void *stopHandle) {
  if (auto pane = paneOf(channel)) pane->setSwitchLiveStreamType(0);
  TALVEX_StopRealPlay(stopHandle);
  TALVEX_CloseSound(stopHandle);
}

void ZQVmsSDK::stopLive(const Channel &channel, const Device &) {
  auto pane = paneOf(channel);
  if (!pane) return;
  pane->setLiveStreamTypePlaying(0);
  channel->setIsSupportFishEye(false);
  channel->setIsNotFishEyeStream(false);
  // Kept in a local because the sound is closed on the same handle after the stop. A running
  // switch stream in copyStreamHandle2 is not touched.
  void *handle = pane->streamHandle2();
  if (TALVEX_StopRealPlay(handle))
    zqfacade::log(format("stop live successed [vms] [channel:%s]", channelName(channel).c_str()));
  else
    zqfacade::log(format("stop live failed [vms] [channel:%s] [errorCode:%d]",
                         channelName(channel).c_str(), TALVEX_GetLastError()));
  TALVEX_CloseSound(handle);
  // Cleared even when the stop failed, so a later stopLive does not repeat the stop on an old
  // handle.
  pane->setStreamHandle2(nullptr);
}

void ZQVmsSDK::ptzControl(const Channel &channel, const Device &device, int32_t command,
                          int32_t speed) {
  auto pane = paneOf(channel);
  if (!pane || !device) return;
  // Login and channel number are read now, on the caller's thread. A move waiting in the queue
  // therefore uses the login held when it was requested, not one obtained since.
  void *login = device->userId2();
  const int32_t index = channelNumber(channel);
  zqfacade::runPtzInOrder([pane, login, index, command, speed] {
    if (TALVEX_PTZControl_Other(login, static_cast<uint32_t>(index), static_cast<uint32_t>(command),
                                static_cast<uint32_t>(speed))) {
      pane->setLastErrorCode(0);
      return;
    }
    // Fetched on the queue right after the failed call, and only the number travels to the main
    // queue, where the SDK's last error might already be another one.
    const int32_t code = TALVEX_GetLastError();
    // The pane's code is 0 after a failure too; the failure is reported by the notification alone.
    pane->setLastErrorCode(0);
    platform::mainQueue()->async([code] { postPtzError(code); });
  });
}

void ZQVmsSDK::ptzPreset(const Channel &channel, const Device &device, int32_t presetIndex) {
  auto pane = paneOf(channel);
  if (!pane || !device) return;
  char name[256] = {};
  // The preset is chosen by its index; the name buffer goes along zeroed. As in ptzControl, an
  // error is posted and the pane's code ends at 0.
  if (!TALVEX_PTZPreset_Other(device->userId2(), static_cast<uint32_t>(channelNumber(channel)),
                              TALVEX_PTZ_PRESET_GOTO, name, static_cast<uint32_t>(presetIndex)))
    postPtzError(TALVEX_GetLastError());
  pane->setLastErrorCode(0);
}

bool ZQVmsSDK::queryPTZinfoWithDeviceInfo(const Device &device, const Channel &channel,
                                          std::vector<ZQChannelPTZInfo> &PtzPersetsList) {
  if (!device || !channel) return false;
  auto list = std::make_unique<tagTALVEXPresetList>();
  if (!TALVEX_GetPTZPresetList(device->userId2(), static_cast<uint32_t>(channelNumber(channel)),
                               list.get()))
    return TALVEX_GetLastError() == kNoPresets;
  // The count is clamped at both ends. A dwSize of -1 becomes 0 before the cast, which would
  // otherwise make it huge, and a count above the array's length is cut to that length, so the
  // loop stays inside astPreset.
  const size_t n =
      std::min<size_t>(static_cast<size_t>(std::max(list->dwSize, 0)), std::size(list->astPreset));
  for (size_t i = 0; i < n; ++i) {
    const auto &entry = list->astPreset[i];
    ZQChannelPTZInfo info;
    info.ID = entry.dwPresetID;
    // The id is put before the name: preset 3 named "Gate" is listed as "3 Gate". The field's size
    // is passed along to bound the read of the name.
    info.ptzName =
        format("%d %s", entry.dwPresetID,
               zqfacade::fieldText(entry.szPresetName, sizeof entry.szPresetName).c_str());
    // Entries already in the list are kept, so a caller that reuses its vector must clear it first
    // or the presets appear twice.
    PtzPersetsList.push_back(info);
  }
  return true;
}

void ZQVmsSDK::startVoiceIntercomWithVMSDeviceInfo(const Device &device, const Channel &channel,
                                                   fParseVoiceCallBack videoCallBack) {
  if (!device) return;
  void *talk = TALVEX_StartInputVoiceSrv(device->userId2(), channelNumber(channel));
  // Stored before the null check, so a failed start also replaces the previous shared handle with
  // null.
  sharedTalk.store(talk);
  if (!talk) {
    const int32_t code = TALVEX_GetLastError();
    device->setLastErrorCode(code);
    zqfacade::log(format("TALVEX_GetLastError()----%d", code));
    return;
  }
  device->setLastErrorCode(0);
  device->setTalkHandle(talk);
  device->setIsOpenVoiceIntercom(true);
  // Comes after the handle and the flag are set, so the manager is given a record that already
  // shows the open talk.
  ZQDeviceInfoManager::sharedInstance().updateDeviceListWithDeviceInfo(device);
  // A failure here is only logged: the talk stays open and the record keeps code 0.
  if (!TALVEX_SetParseVoiceDataCB(talk, videoCallBack, 1, nullptr))
    zqfacade::log(
        format("open SetParseVoiceDataCB failed,lastErrorCode : %d", TALVEX_GetLastError()));
}

void ZQVmsSDK::stopVoiceIntercom(const Device &device) {
  if (!device) return;
  // Taken from the device record, not from the shared handle, so each device closes its own talk.
  void *talk = device->talkHandle();
  // The callback is detached while the handle is still valid; after the stop below the handle must
  // not be used.
  if (!TALVEX_SetParseVoiceDataCB(talk, nullptr, 1, nullptr))
    zqfacade::log(
        format("close SetParseVoiceDataCB failed,lastErrorCode : %d", TALVEX_GetLastError()));
  TALVEX_StopInputVoiceSrv(talk);
  device->setLastErrorCode(0);
  device->setTalkHandle(nullptr);
  device->setIsOpenVoiceIntercom(false);
  ZQDeviceInfoManager::sharedInstance().updateDeviceListWithDeviceInfo(device);
}

std::string ZQVmsSDK::queryStreamDiagnosisWithChannelInfo(const Channel &channel) {
  auto pane = paneOf(channel);
  if (!pane) return "";
  void *handle = pane->streamHandle2();
  int32_t rate = 0;
  // Without a bit rate there is no text at all, whereas a failed loss query still yields one, with
  // both packet counts at 0.
  if (!TALVEX_GetBitRate(handle, &rate)) {
    zqfacade::log("Network speed query failed");
    return "";
  }
  int32_t received = 0, lost = 0;
  if (!TALVEX_GetLostPacketRate(handle, &received, &lost)) {
    zqfacade::log("Packet loss rate query failed");
    // Both are reset because the failed call may have written to one of them.
    received = lost = 0;
  }
  return zqfacade::streamStatisticsText(rate, received, lost);
}

bool ZQVmsSDK::writeMp4WithStreamHandle(void *streamHandle, const Channel &channel,
                                        const std::string &localTime) {
  if (!channel) return false;
  const std::string folder = QMTKFileUtil::documentsPath() + "/" + "Save";
  const std::string path = folder + "/" + localTime + ".mp4";
  // Set before the SDK has answered, so the channel keeps this path even if saving fails; the
  // return value tells whether recording began.
  channel->setMp4FileName(path);
  return TALVEX_SaveRealData(streamHandle, path.c_str(), 0) != 0;
}

bool ZQVmsSDK::closeMp4WithStreamHandle(void *streamHandle) {
  return TALVEX_StopSaveRealData(streamHandle) != 0;
}

void ZQVmsSDK::setFisheyeParamWithDeviceInfo(const Device &device, void *streamHandle,
                                             int32_t playModel, int32_t installModel) {
  if (!device) return;
  // As in the two functions below, the device only receives the outcome, yet without one the
  // command is not sent.
  const BOOL ok = TALVEX_SetPtzAndFixMode(streamHandle, playModel, installModel);
  fishEyeResult(device, ok,
                ok ? "" : format("[vms]fisheye setParamModel errorcode:%d", TALVEX_GetLastError()));
}

void ZQVmsSDK::setFisheyeVideoCallBackWithDeviceInfo(const Device &device, void *streamHandle,
                                                     int32_t callbackModel) {
  if (!device) return;
  const BOOL ok = TALVEX_SetVideoCallBackMode(streamHandle, callbackModel);
  fishEyeResult(device, ok,
                ok ? "" : format("[vms]fisheye callback errorcode:%d", TALVEX_GetLastError()));
}

void ZQVmsSDK::mouseMoveWithMode(int32_t mode, const Device &device, void *streamHandle,
                                 ZQPoint point) {
  if (!device) return;
  // The facade's point is converted to whole coordinates, which is what the SDK's point record
  // takes.
  tagTALVEXPointInfo p{wholePoint(point.x), wholePoint(point.y)};
  const BOOL ok = TALVEX_SetMouseMoveMode(streamHandle, mode, 0, 0, &p);
  fishEyeResult(
      device, ok,
      ok ? ""
         : format("[vms]fisheye Mouse move Mode:%d errorcode:%d", mode, TALVEX_GetLastError()));
}
