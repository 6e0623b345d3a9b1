#include "app/facade/zq_sdk_live.h"

#include <cstdio>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_facade_neighbours.h"
#include "app/facade/zq_facade_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/system/zq_memory_manager.h"

namespace {

// The player's packet buffer: deeper behind the cloud tunnel.
constexpr int32_t kCloudPacketDepth = 1500;
constexpr int32_t kLanPacketDepth = 300;
constexpr int32_t kPacketSlots = 500;

// What the live view model reads off the pane while a start runs.
constexpr int32_t kProgressStarting = 19;
constexpr int32_t kProgressCallbacks = 22;
constexpr int32_t kLoadingNotLoggedIn = -1296;

constexpr int32_t kErrMemoryBudget = 7;
constexpr int32_t kErrNotLoggedIn = 103;

void logLine(const std::string &line) { zqfacade::log(line); }

int32_t lastError() { return static_cast<int32_t>(VEXTAL_GetLastError()); }

using zqfacade::channelName;

// A camera has one channel, whatever its record says.
void forceCameraChannel(const ZQSDK::Device &device, const ZQSDK::Channel &channel) {
  if (device && device->DVRType() == 0) channel->channelDetailInfo()->setChannelIndex(0);
}

}  // namespace

void ZQSDK::initPlayLiveStateWithDeviceInfo(const Device &device, const Channel &channel) {
  auto preview = channel->previewInfoBean();
  channel->setIsPlayingLiveTimeOut(false);
  preview->setLoadingTimeOutCnt(0);
  preview->setLiveStreamTypePlaying(0);
  preview->setLiveCurrentPercentage(0);
  channel->setIsSupportFishEye(false);
  channel->setIsNotFishEyeStream(false);
  channel->setIsStartCameraThumCap(false);
  forceCameraChannel(device, channel);
  channel->channelDetailInfo()->setIsHasDemoPlayingLiveing(device && device->isDemoDevice());
  if (!device || !device->isDeviceSDKLoggedIn() || ZQPublicUtil::storage().willEnterForeground)
    preview->setLoadingTimeOutCnt(kLoadingNotLoggedIn);
}

void ZQSDK::startLiveWithChannlInfo(const Channel &channel, const Device &device,
                                    VideoCallBack videoCallBack, VideoCallBack recordingCallBack,
                                    VideoCallBack audioCallBack, RealDataCallBack realDataCallBack,
                                    PlayerMsgCallBack playerMsgCallBack,
                                    VideoCallBack audioParseAudioCallBack) {
  initPlayLiveStateWithDeviceInfo(device, channel);
  auto preview = channel->previewInfoBean();
  if (!device || !device->isDeviceSDKLoggedIn() || device->userId() == -1) {
    preview->setLastErrorCode(kErrNotLoggedIn);
    logLine("lastErrorCode=" + std::to_string(kErrNotLoggedIn));
    return;
  }
  preview->setLiveCurrentPercentage(preview->liveCurrentPercentage() + kProgressStarting);
  const int32_t userId = device->userId();
  int32_t type = preview->liveStreamType();
  while (
      ZQMemoryManager::hasEnoughMemoryToRequestNextStreamSDK3WithStreamTpye(type, channel, false)) {
    int32_t handle =
        playUrlWithDeviceInfo(device, channel, type, device->userId(), playerMsgCallBack);
    if (handle != -1) {
      logLine("start live successed [sdk2] [channel:" + channelName(channel) +
              "] [handle:" + std::to_string(handle) + "]");
      if (setPlayCallBackWirhStreamHandle(handle, userId, videoCallBack, recordingCallBack,
                                          audioCallBack, realDataCallBack, playerMsgCallBack,
                                          audioParseAudioCallBack))
        preview->setLiveCurrentPercentage(preview->liveCurrentPercentage() + kProgressCallbacks);
      preview->setLiveStreamTypePlaying(type);
      preview->setLastErrorCode(0);
      preview->setStreamHandle(handle);
      return;
    }
    ZQMemoryManager::clearEnoughMemoryTWithStreamTpye(type, channel, false);
    if (type <= 1) break;
    --type;
  }
  liveErrorCodeToCellLiveWithDevceInfo(device, channel, lastError());
  logLine("ulStreamHandle is NULL [sdk2] [channel:" + channelName(channel) +
          "] [lastErrorCode:" + std::to_string(preview->lastErrorCode()) + "] ");
}

int32_t ZQSDK::playUrlWithDeviceInfo(const Device &device, const Channel &channel,
                                     int32_t streamType, int32_t uerId,
                                     PlayerMsgCallBack playerMsgCallBack) {
  if (!device) return -1;
  auto preview = channel->previewInfoBean();
  auto detail = channel->channelDetailInfo();
  tagVEXTALRealPlayInfo request{};
  request.lChannel = detail->channelIndex();
  request.lStreamIndex = streamType;
  request.lLinkMode = preview->linkMode();
  request.lDecodeWaitMs = device->isCloudDevice() ? kCloudPacketDepth : kLanPacketDepth;
  request.lPacketSlots = kPacketSlots;
  request.pfnPlayerMsg = playerMsgCallBack;
  // The demo device's fifth channel has one stream fewer.
  const int32_t asked = preview->liveStreamType();
  if (device->isDemoDevice() && request.lChannel == 4 && (asked == 2 || asked == 3))
    request.lStreamIndex = asked - 1;
  const int32_t userId = uerId == -1 ? device->userId() : uerId;
  const std::string names =
      "deviceName = " + device->getDeviceName() + " channelName = " + channelName(channel);
  logLine("[DeviceLogin][Live][StartLive][liveStream =" + std::to_string(request.lStreamIndex) +
          "][SDK2][FastLive = " + std::to_string(device->isSupportFastplay() ? 1 : 0) +
          "]: " + names);
  int32_t handle = VEXTAL_RealPlay(userId, &request, nullptr, nullptr, 0);
  logLine("[DeviceLogin][Live][EndLive][streamType = " + std::to_string(request.lStreamIndex) +
          "][SDK2]: " + names + " lastError = " + std::to_string(VEXTAL_GetLastError()));
  // Asked even after a failed open: the answer then stays 1.
  uint32_t scrambled = 1;
  VEXTAL_RealPlayIsSupportScrambling(handle, &scrambled);
  preview->setIsSupportScrambling(static_cast<int32_t>(scrambled));
  return handle;
}

bool ZQSDK::setPlayCallBackWirhStreamHandle(int32_t streamHandle, int32_t,
                                            VideoCallBack videoCallBack,
                                            VideoCallBack recordingCallBack,
                                            VideoCallBack audioCallBack,
                                            RealDataCallBack realDataCallBack, PlayerMsgCallBack,
                                            VideoCallBack audioParseAudioCallBack) {
  if (VEXTAL_SetDecodeVideoMediaDataCB(streamHandle, videoCallBack, nullptr, 0) != 1) {
    logLine("Failed to set video callback");
    return false;
  }
  if (VEXTAL_SetParseVideoDataCB(streamHandle, recordingCallBack, nullptr) != 1)
    logLine("Failed to set framing video callback");
  if (VEXTAL_SetDecodeAudioMediaDataCB(streamHandle, audioCallBack, nullptr) != 1)
    logLine("Failed to set audio callback");
  if (VEXTAL_SetParseAudioDataCB(streamHandle, audioParseAudioCallBack, nullptr) != 1)
    logLine("Audio callback failed after framing");
  if (VEXTAL_SetSourceMediaDataCB(streamHandle, realDataCallBack, nullptr) != 1)
    logLine("Failed to set real-time stream callback");
  return true;
}

void ZQSDK::liveErrorCodeToCellLiveWithDevceInfo(const Device &device, const Channel &channel,
                                                 int32_t errorCode) {
  auto preview = channel->previewInfoBean();
  if (preview->lastErrorCode() == kErrMemoryBudget || errorCode == 0) return;
  if (errorCode == 102 && !channel->isOnline(ZQPublicUtil::storage().networkStatus))
    errorCode = 151;
  else if (errorCode == 104 && device && device->isDemoDevice())
    errorCode = 0;
  preview->setLastErrorCode(errorCode);
}

void ZQSDK::stopLive(const Channel &channel, const Device &) {
  auto preview = channel->previewInfoBean();
  const int32_t handle = preview->streamHandle();
  const bool stopped = VEXTAL_StopRealPlay(handle) == 1;
  const int32_t code = stopped ? 0 : lastError();
  channel->setIsSupportFishEye(false);
  channel->setIsNotFishEyeStream(false);
  ZQMemoryManager::clearAllEnoughMemoryWithchannelInfo(channel);
  preview->setLiveStreamTypePlaying(0);
  preview->setStreamHandle(-1);
  if (stopped)
    logLine("stop live successed [sdk2] [channel:" + channelName(channel) + "]");
  else
    logLine("stop live failed [sdk2] [channel:" + channelName(channel) + "] [errorCode:" +
            std::to_string(code) + "] [streamHandle:" + std::to_string(handle) + "]");
}

bool ZQSDK::startSwitchLive(const Channel &channel, const Device &device,
                            VideoCallBack videoCallBack, VideoCallBack recordingCallBack,
                            VideoCallBack audioCallBack, RealDataCallBack realDataCallBack,
                            PlayerMsgCallBack playerMsgCallBack,
                            VideoCallBack audioParseAudioCallBack) {
  forceCameraChannel(device, channel);
  auto controller = ZQDeviceInfoManager::getDeviceControllerDeviceInfo(device);
  const int32_t userId = controller ? controller->pstLoginCBInfoSDK2().lpUserID : 0;
  auto preview = channel->previewInfoBean();
  const int32_t type = preview->liveStreamTypePlaying();
  preview->setSwitchLiveStreamType(type);
  const int32_t oldHandle = preview->streamHandle();
  int32_t handle = playUrlWithDeviceInfo(device, channel, type, userId, playerMsgCallBack);
  if (handle == -1) {
    logLine("[QPLLOGIN]hasLivingStartSwitch fail oldHandle = " + std::to_string(oldHandle) +
            " newHandle = " + std::to_string(handle) + " SDK2(" + device->getDeviceName() + ")");
    return false;
  }
  setPlayCallBackWirhStreamHandle(handle, userId, videoCallBack, recordingCallBack, audioCallBack,
                                  realDataCallBack, playerMsgCallBack, audioParseAudioCallBack);
  preview->setCopyStreamHandle1(handle);
  logLine("[QPLLOGIN]hasLivingStartSwitch oldHandle = " + std::to_string(oldHandle) +
          " newHandle = " + std::to_string(handle) + " SDK2(" + device->getDeviceName() + ")");
  return true;
}

void ZQSDK::stopSwitchLive(const Channel &channel, const Device &, int32_t stopHandle) {
  channel->previewInfoBean()->setSwitchLiveStreamType(0);
  VEXTAL_StopRealPlay(stopHandle);
}

bool ZQSDK::forceIFrame(const Channel &channel, const Device &device) {
  if (VEXTAL_ForceIFrame(device->userId(), channel->channelDetailInfo()->channelIndex(),
                         channel->previewInfoBean()->liveStreamTypePlaying()) == 1)
    return true;
  logLine("Failed to force IFrame rate, error code:" + std::to_string(lastError()));
  return false;
}

std::string ZQSDK::queryStreamDiagnosisWithDevice(int32_t streamHandle) {
  tagVEXTALStreamDiagnosis diag{};
  if (VEXTAL_GetStreamDiagnosis(streamHandle, &diag) != 1) {
    logLine("Query failed");
    return {};
  }
  return streamDiagnosisText(diag.ulBitRate, diag.ulPackets, diag.ulLost);
}

std::string ZQSDK::streamDiagnosisText(uint32_t receivedBits, uint32_t packetsExpected,
                                       uint32_t packetsLost) {
  return zqfacade::streamStatisticsText(receivedBits, packetsExpected, packetsLost);
}

bool ZQSDK::writeMp4WithchannelInfo(const Channel &) { return true; }

bool ZQSDK::closeMp4WithchannelInfo(const Channel &) { return true; }
