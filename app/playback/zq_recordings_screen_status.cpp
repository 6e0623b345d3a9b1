#include "app/playback/zq_recordings_screen_status.h"

#include <algorithm>

#include "app/codes/zq_code_manager.h"
#include "app/codes/zq_device_kind.h"
#include "platform/foundation/localizer.h"

namespace zq_playback {

namespace {

std::string statusText(const char *key) { return platform::Localizer::localizedString(key); }

bool statusRunsSdk2Kind(const std::string &sdkType) {
  return sdkType.find('2') != std::string::npos;
}

}  // namespace

bool zqRecordOffersProtocolSwitch(const ZQRecordProtocolChoice &device, int32_t lastErrorCode) {
  if (device.dvrType != 0) return false;
  const bool detectedSdk2 =
      statusRunsSdk2Kind(device.sdkType) && lastErrorCode != kRecordNotLoggedInCode;
  if (device.localChoice) {
    if (zqDeviceKindOf(*device.localChoice) == ZQDeviceKind::SDK2) return true;
    if (*device.localChoice == "Default" && detectedSdk2) return true;
  }
  if (device.cloudChoice) {
    if (zqDeviceKindOf(*device.cloudChoice) == ZQDeviceKind::SDK2) return true;
    if (*device.cloudChoice == "Default") return detectedSdk2;
  }
  return false;
}

unsigned long zqRecordErrorCodeType(int32_t dvrType, const std::string &sdkType) {
  if (dvrType == 2) return 1;
  return zqDeviceKindOf(sdkType) == ZQDeviceKind::SDK2 ? 0 : 1;
}

std::string zqRecordErrorText(int32_t code, int32_t dvrType, const std::string &sdkType) {
  if (code == kRecordQueryFailedCode) return statusText("查询失败！");
  const unsigned long type = zqRecordErrorCodeType(dvrType, sdkType);
  // A recorder with no replay stream free: said as the playback it is, and
  // that it passes.
  if (code == kRecordStreamsFullCode && type == 1)
    return platform::stringWithFormat(
        statusText("%@，请稍后再试"),
        statusText("回放能力超出限制") + "(" + std::to_string(code) + ")");
  return app::ZQCodeManager::errorStringByCode(code, type);
}

ZQRecordPaneStatus zqRecordPaneStatus(const ZQRecordPaneStatusInput &in) {
  ZQRecordPaneStatus out;
  const auto showError = [&out](std::string text) {
    out.errorCoverShown = true;
    out.loadingCoverShown = false;
    out.label = std::move(text);
  };

  if (in.lastErrorCode != 0) showError(zqRecordErrorText(in.lastErrorCode, in.dvrType, in.sdkType));
  // A cut stream tried again says so, as a live pane does, not the code of
  // the cut or of a try that failed meanwhile. A start that failed and is
  // tried again keeps saying why it failed (a recorder with no replay
  // stream free says to wait), or the person never learns it.
  if (in.reconnecting && in.hasChannel && !(in.reconnectingAFailedStart && in.lastErrorCode != 0))
    showError(statusText("重新连接中"));
  out.switchButtonShown = in.switchOffered;
  // Where the switch is offered, the device's own error says more than
  // the missing recording.
  if (!in.hasVideoFile && in.hasChannel && !in.switchOffered)
    showError(in.lastErrorCode == kRecordNoRightCode &&
                      zqDeviceKindOf(in.sdkType) == ZQDeviceKind::SDK2
                  ? app::ZQCodeManager::errorStringByCode(kRecordNoRightCode, 0)
                  : statusText("该时间点没有录像"));
  if (in.longTimeNoTouch && in.hasChannel) showError(statusText("长时间未操作，播放已暂停"));
  out.offlineMarkShown = in.hasChannel && !in.online;

  const bool deviceAway =
      in.hasDevice && !in.deviceLoggedIn && !in.plentifulDevices && !in.demoDevice;
  if ((!in.networkConnected && in.hasChannel) || deviceAway) {
    out.errorCoverShown = true;
    out.dropsPicture = true;
    // A device whose account refused its password, or is locked, is away
    // for that reason: the pane says so rather than "not online".
    out.label = deviceAway && !in.loginRefusal.empty()
                    ? in.loginRefusal
                    : app::ZQCodeManager::errorStringByCode(kRecordNotLoggedInCode, 1);
    out.switchButtonShown = false;
  }

  out.errorText = out.label;
  if (!in.online && !in.demoChannel) out.label.clear();
  // The button belongs to the error cover: it never stands over a picture.
  out.switchButtonShown = out.switchButtonShown && out.errorCoverShown;
  return out;
}

ZQRecordLoading zqRecordLoadingLabel(int32_t storedPercentage, bool loadingCoverShown) {
  ZQRecordLoading out;
  out.percentage = loadingCoverShown ? storedPercentage : 0;
  std::string prefix;
  if (out.percentage == 0) {
    prefix = statusText("连接中");
  } else if (out.percentage == 19) {
    prefix = statusText("启流中");
  } else if (out.percentage > 60) {
    out.percentage = std::min(out.percentage + 5, 95);
    prefix = statusText("解码中");
  }
  out.text = prefix + std::to_string(out.percentage) + "%";
  return out;
}

std::optional<std::string> zqRecordStreamTitle(const std::string &channelName,
                                               int32_t streamTypePlaying, bool demoDevice,
                                               int32_t channelIndex) {
  const bool demoSmoothAsSecond = demoDevice && channelIndex == 4;
  const char *stream = nullptr;
  if (streamTypePlaying == 1 || (streamTypePlaying == 2 && !demoSmoothAsSecond))
    stream = "清晰";
  else if (streamTypePlaying == 3 || streamTypePlaying == 2)
    stream = "流畅";
  if (!stream) return std::nullopt;
  return channelName + "(" + statusText(stream) + ")";
}

}  // namespace zq_playback
