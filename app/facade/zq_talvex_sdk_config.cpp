#include "app/facade/zq_talvex_sdk_config.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "app/codes/zq_code_manager.h"
#include "app/facade/zq_facade_support.h"
#include "app/facade/zq_talvex_sdk_rules.h"
#include "app/foundation/zq_notification_names.h"
#include "platform/foundation/main_queue.h"
#include "sdk/api/talvex_config_api.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/api/talvex_sdk_api2.h"

namespace {

// Command codes of the generic configuration calls.
constexpr uint32_t kStreamCapability = 4;
constexpr uint32_t kImageCapability = 5;
constexpr uint32_t kGetStreams = 122;
// The SDK's error for a query the device answered with an empty list.
constexpr int32_t kListsNothing = 11;
constexpr uint32_t kSetStreams = 123;
constexpr uint32_t kGetVideoMode = 124;
constexpr uint32_t kGetAlarmOutputs = 150;
constexpr uint32_t kSetAlarmOutput = 151;
constexpr uint32_t kSetImageEnhance = 236;
constexpr uint32_t kGetImageEnhance = 237;
constexpr uint32_t kGetRecordPlan = 270;
constexpr uint32_t kSetRecordPlan = 271;

// Alarm output states on the device.
constexpr int32_t kOutputOff = 1;
constexpr int32_t kOutputOn = 2;

// A device names the cause of a refused PTZ step with this code alone.
constexpr int32_t kUnknownPtzFailure = 111;

std::string code(int32_t c) { return std::to_string(c); }

// 0, or the SDK's last error, into the record; the call's outcome back.
bool record(const ZQTalvexSDK::Device &device, bool ok) {
  device->setLastErrorCode(ok ? 0 : TALVEX_GetLastError());
  return ok;
}

template <class Rec>
bool getConfig(void *handle, int32_t channel, uint32_t command, Rec *out) {
  uint32_t returned = 0;
  return TALVEX_GetDevConfig(handle, static_cast<uint32_t>(channel), command, out, sizeof *out,
                             &returned);
}

template <class Rec>
bool capability(void *handle, int32_t channel, uint32_t command, Rec *out) {
  uint32_t returned = sizeof *out;
  return TALVEX_GetDeviceCapability(handle, static_cast<uint32_t>(channel), command, out,
                                    sizeof *out, &returned);
}

// A platform's refused PTZ step, for whoever shows it.
void postPtzError(int32_t code) {
  zqfacade::post(zqnotice::kEventPtzControlError, {{zqnotice::kKeyLastErrorCode, code}});
}

void showPtzFailure(int32_t c) {
  if (c == kUnknownPtzFailure)
    zqfacade::toastOnMain(zqfacade::localized("操作失败，原因未知"), false);
  else
    zqfacade::toastOnMain(app::ZQCodeManager::errorStringByCode(c, 1), true);
}

}  // namespace

bool ZQTalvexSDK::getStreamCapWithDevSDK3(const Device &device, int32_t channel,
                                          tagTALVEXVideoCapInfo *videoCfg) {
  if (!videoCfg) {
    device->setLastErrorCode(102);
    return false;
  }
  const bool ok = capability(device->userId1(), channel, kStreamCapability, videoCfg);
  if (!ok) zqfacade::log("[SDK3]:ret=" + code(TALVEX_GetLastError()));
  return record(device, ok);
}

bool ZQTalvexSDK::getStreamCfgWithDevSDK3(const Device &device, int32_t channel,
                                          tagTALVEXVideoStreamInfoList *videoCfg,
                                          tagTALVEXVideoModeInfo *videoMode) {
  if (!videoCfg || !videoMode) {
    device->setLastErrorCode(102);
    return false;
  }
  void *handle = device->userId1();
  bool ok = getConfig(handle, channel, kGetStreams, videoCfg);
  if (!ok) zqfacade::log("[SDK3]:ret=" + code(TALVEX_GetLastError()));
  // The mode is read even after a failed list; the answer needs both.
  const bool modeOk = getConfig(handle, channel, kGetVideoMode, videoMode);
  if (!modeOk) zqfacade::log("[SDK3]:ret=" + code(TALVEX_GetLastError()));
  return record(device, ok && modeOk);
}

bool ZQTalvexSDK::setStreamCfgWithDevSDK3(const Device &device, int32_t channel,
                                          tagTALVEXVideoStreamInfoList *videoCfg) {
  if (!videoCfg) {
    device->setLastErrorCode(102);
    return false;
  }
  const bool ok = TALVEX_SetDevConfig(device->userId1(), static_cast<uint32_t>(channel),
                                      kSetStreams, videoCfg, sizeof *videoCfg);
  if (!ok) zqfacade::log("[SDK3]:ret=" + code(TALVEX_GetLastError()));
  return record(device, ok);
}

bool ZQTalvexSDK::getAlarmOutCfgWithDevSDK3(const Device &device,
                                            std::vector<ZQAlarmOutBean> &alarmList) {
  tagstTALVEXAlarmOutputList list{};
  if (!getConfig(device->userId1(), 0, kGetAlarmOutputs, &list)) {
    // A device without outputs answers that it lists none: no failure.
    if (TALVEX_GetLastError() == kListsNothing) return record(device, true);
    zqfacade::log("[SDK3]:Alarm acquisition failed, error code:" + code(TALVEX_GetLastError()));
    return record(device, false);
  }
  const size_t n = std::min<size_t>(static_cast<size_t>(std::max(list.dwNum, 0)),
                                    std::size(list.astAlarmOutputs));
  for (size_t i = 0; i < n; ++i) {
    const auto &e = list.astAlarmOutputs[i];
    ZQAlarmOutBean bean;
    bean.chlIndex = e.dwChannel;
    bean.szName = zqfacade::fieldText(e.szName, sizeof e.szName);
    bean.isActive = e.dwRunMode != kOutputOff;
    bean.durationSec = e.dwDuration;
    bean.outputNum = e.dwIndex;
    alarmList.push_back(bean);
  }
  return record(device, true);
}

bool ZQTalvexSDK::setAlarmOutCfgWithDevSDK3(const Device &device, int32_t channel,
                                            const ZQAlarmOutBean &alarmBean) {
  tagTALVEXAlarmOutputInfo entry{};
  // UTF-8 as the user typed it, cut on a character boundary.
  zqfacade::copyText(entry.szName, sizeof entry.szName, alarmBean.szName, sizeof entry.szName - 1);
  entry.dwChannel = alarmBean.chlIndex;
  entry.dwRunMode = alarmBean.isActive ? kOutputOn : kOutputOff;
  entry.dwDuration = alarmBean.durationSec;
  entry.dwIndex = alarmBean.outputNum;
  const bool ok = TALVEX_SetDevConfig(device->userId1(), static_cast<uint32_t>(channel),
                                      kSetAlarmOutput, &entry, sizeof entry);
  if (!ok) zqfacade::log("[SDK3]:Alarm setting failed, error code:" + code(TALVEX_GetLastError()));
  return record(device, ok);
}

bool ZQTalvexSDK::sendDeviceSystemTime(const ZQSystemTimeBean &time, const Device &device) {
  ZQSystemTimeBean bean = time;
  tagTALVEXSystemTimeInfo info{};
  info.dwTimeZone = static_cast<int32_t>(bean.zone);
  if (auto now = bean.systemTime()) {
    info.stTime.dwYear = static_cast<int32_t>(now->year);
    info.stTime.dwMonth = static_cast<int32_t>(now->month);
    info.stTime.dwDay = static_cast<int32_t>(now->day);
    info.stTime.dwHour = static_cast<int32_t>(now->hour);
    info.stTime.dwMinute = static_cast<int32_t>(now->minute);
    info.stTime.dwSecond = static_cast<int32_t>(now->second);
  }
  info.bEnableDST = bean.isTimeConfigEnable ? 1 : 0;
  auto rule = [](const std::shared_ptr<ZQDSTTimeConfigBean> &from, tagTALVEXSystemTimeDST &to) {
    if (!from) return;
    to.dwMonth = static_cast<int32_t>(from->month);
    to.dwWeekNum = static_cast<int32_t>(from->weekInMonth);
    to.dwWeekDay = static_cast<int32_t>(from->dayInWeek);
    to.dwHour = static_cast<int32_t>(from->hour);
  };
  rule(bean.startTime(), info.stDSTBeginTime);
  rule(bean.endTime(), info.stDSTEndTime);
  info.dwDSTBias = static_cast<int32_t>(bean.timeOffset);
  const bool ok = TALVEX_SetSystemTimeCfg(device->userId1(), &info);
  if (!ok)
    zqfacade::log("[setDeviceSystemTime][failed:" + code(TALVEX_GetLastError()) +
                  "][n2:" + device->getDeviceName() + "]");
  return ok;
}

bool ZQTalvexSDK::setDeviceSystemTime(const ZQSystemTimeBean &time, const Device &device) {
  return record(device, sendDeviceSystemTime(time, device));
}

bool ZQTalvexSDK::setCloudState(bool state, const Device &device) {
  tagTALVEXMyCloudInfo info{};
  info.bEnabled = state ? 1 : 0;
  return record(device, TALVEX_SetNetWorkCloudInfo(device->userId1(), &info));
}

bool ZQTalvexSDK::getDevManageInfoWithDeviceInfo(const Device &device) {
  // Another maker's camera has none of the maker's management pages.
  if (device->isZezeAbsent()) return false;
  tagTALVEXDevManageInfo info{};
  if (!TALVEX_GetDevManageInfo(device->userId1(), &info)) return record(device, false);
  if (auto local = device->localDeviceInfo()) {
    // The row itself, as every holder of the device's row sees it; each
    // text is at most its 64-byte field.
    local->serialNumber = zqfacade::fieldText(info.szSerialNumber, sizeof info.szSerialNumber);
    local->activeCode = zqfacade::fieldText(info.szActivationCode, sizeof info.szActivationCode);
  }
  return record(device, true);
}

bool ZQTalvexSDK::restartDeviceSDK3(const Device &device) {
  const bool ok = TALVEX_Reboot(device->userId1());
  zqfacade::log(ok ? std::string("[SDK3]:Device rebooted successfully")
                   : "[SDK3]:Device restart failed, error code:" + code(TALVEX_GetLastError()));
  return record(device, ok);
}

void ZQTalvexSDK::getFullStrategyWithDevSDK3(const Device &device) {
  uint32_t strategy = 0;
  if (!TALVEX_GetDiskFullStrategy(device->userId1(), &strategy)) {
    const int32_t c = TALVEX_GetLastError();
    zqfacade::log("[SDK3]:Failed to get full coverage status, error code:" + code(c));
    device->setLastErrorCode(c);
    return;
  }
  zqfacade::log("[SDK3]:Get full coverage status succeeded");
  // Strategy 0 overwrites the oldest recordings.
  device->setLastErrorCode(strategy == 0 ? 1 : 0);
}

bool ZQTalvexSDK::setFullStrategyWithDevSDK3(const Device &device, int32_t switchStatus) {
  const bool ok = TALVEX_SetDiskFullStrategy(device->userId1(), switchStatus ? 0 : 1);
  if (ok)
    zqfacade::log("[SDK3]:Set full coverage status succeeded");
  else
    zqfacade::log("[SDK3]:Failed to set full coverage status, error code:" +
                  code(TALVEX_GetLastError()));
  return record(device, ok);
}

void ZQTalvexSDK::readPlanDays(const tagTALVEXRecordPlanCfgInfo &plan,
                               std::vector<int32_t> &timeArray, int32_t *recordType) {
  auto isTime = [](const char *field, size_t size) {
    const std::string t = zqfacade::fieldText(field, size);
    return !t.empty() && t != "00:00:00";
  };
  for (size_t day = 0; day < 7; ++day) {
    const auto &d = plan.stWeekPlan.astDays[day];
    const size_t sections = std::min<size_t>(d.udwSectionNum, std::size(d.astSections));
    bool planned = false;
    for (size_t i = 0; i < sections; ++i) {
      const auto &s = d.astSections[i];
      if (s.udwArmingType == 1) {
        planned = true;
        if (recordType && *recordType != 1) *recordType = 0;
      } else if (s.udwArmingType != 5 &&
                 (isTime(s.szBegin, sizeof s.szBegin) || isTime(s.szEnd, sizeof s.szEnd))) {
        planned = true;
        if (recordType) *recordType = 1;
      }
    }
    if (planned && day < timeArray.size()) timeArray[day] = 1;
  }
}

void ZQTalvexSDK::fillPlan(tagTALVEXRecordPlanCfgInfo &plan, const std::vector<int32_t> &timeArray,
                           int32_t recordType) {
  plan.bEnabled = true;
  plan.udwPreRecordTime = 10;
  plan.udwPostRecordTime = 60;
  plan.stWeekPlan.bEnabled = true;
  plan.stWeekPlan.udwNum = 7;
  for (size_t i = 0; i < 7 && i < timeArray.size(); ++i) {
    auto &d = plan.stWeekPlan.astDays[i];
    d.udwID = static_cast<uint32_t>(i + 1);
    auto &s = d.astSections[0];
    zqfacade::copyText(s.szBegin, sizeof s.szBegin, "00:00:00", sizeof s.szBegin - 1);
    zqfacade::copyText(s.szEnd, sizeof s.szEnd, "24:00:00", sizeof s.szEnd - 1);
    if (timeArray[i] != 0 && (recordType == 0 || recordType == 1)) {
      d.udwSectionNum = 1;
      s.udwArmingType = recordType == 0 ? 1 : 0;
    } else {
      d.udwSectionNum = 0;
      s.udwArmingType = 5;
    }
  }
}

bool ZQTalvexSDK::getVideoPlanConfigWithDevSDK3(const Device &device, int32_t channelId,
                                                std::vector<int32_t> &timeArray,
                                                int32_t *recordType) {
  auto plan = std::make_unique<tagTALVEXRecordPlanCfgInfo>();
  if (!getConfig(device->userId1(), channelId, kGetRecordPlan, plan.get())) {
    const int32_t c = TALVEX_GetLastError();
    zqfacade::log("[SDK3]:Failed to get the recording plan configuration, error code:" + code(c));
    device->setLastErrorCode(c);
    return false;
  }
  zqfacade::log("[SDK3]:Get video plan configuration succeeded");
  device->setLastErrorCode(0);
  if (plan->bEnabled) readPlanDays(*plan, timeArray, recordType);
  return true;
}

bool ZQTalvexSDK::setVideoPlanConfigWithDevSDK3(const Device &device, int32_t channelId,
                                                const std::vector<int32_t> &timeArray,
                                                int32_t recordType) {
  auto plan = std::make_unique<tagTALVEXRecordPlanCfgInfo>();
  fillPlan(*plan, timeArray, recordType);
  const bool ok = TALVEX_SetDevConfig(device->userId1(), static_cast<uint32_t>(channelId),
                                      kSetRecordPlan, plan.get(), sizeof *plan);
  if (ok)
    zqfacade::log("[SDK3]:Setting recording plan configuration succeeded");
  else
    zqfacade::log("[SDK3]:Failed to set recording plan configuration, error code:" +
                  code(TALVEX_GetLastError()));
  return record(device, ok);
}

bool ZQTalvexSDK::getImageEnhanceConfig(void *loginHandle, const Channel &channdelInfo,
                                        tagTALVEXImagingEnhance *imageEnhanceCfg) {
  auto detail = channdelInfo ? channdelInfo->channelDetailInfo() : nullptr;
  if (!detail || !imageEnhanceCfg) return false;
  const bool ok = getConfig(loginHandle, detail->channelIndex(), kGetImageEnhance, imageEnhanceCfg);
  if (ok)
    zqfacade::log("[SDK3]:Image enhancement configuration information obtained successfully");
  else
    zqfacade::log("[SDK3]:Failed to get image enhancement configuration information, error code:" +
                  code(TALVEX_GetLastError()));
  return ok;
}

bool ZQTalvexSDK::setImageEnhanceConfig(void *loginHandle, int32_t channdelId,
                                        const std::map<std::string, int32_t> &parmas) {
  auto value = [&](const char *key) {
    auto it = parmas.find(key);
    return it == parmas.end() ? 0u : static_cast<uint32_t>(it->second);
  };
  tagTALVEXImagingEnhance cfg{};
  cfg.udwBrightness = value("Brightness");
  cfg.udwContrast = value("Contrast");
  cfg.udwSaturation = value("Saturation");
  cfg.udwSharpness = value("Sharpness");
  cfg.udwImageRotation = value("ImageRotation");
  cfg.udw2DNoiseReduce = value("2DNoiseReduce");
  cfg.udw3DNoiseReduce = value("3DNoiseReduce");
  const bool ok = TALVEX_SetDevConfig(loginHandle, static_cast<uint32_t>(channdelId),
                                      kSetImageEnhance, &cfg, sizeof cfg);
  if (ok)
    zqfacade::log("[SDK3]:Set image enhancement parameters successfully");
  else
    zqfacade::log("[SDK3]:Failed to set image enhancement parameters, error code:" +
                  code(TALVEX_GetLastError()));
  return ok;
}

bool ZQTalvexSDK::getImageCapability(const Device &device, const Channel &channdelInfo,
                                     tagTALVEXImageCapabilities *imageCapality) {
  auto detail = channdelInfo ? channdelInfo->channelDetailInfo() : nullptr;
  if (!detail || !imageCapality) return false;
  const bool ok =
      capability(device->userId1(), detail->channelIndex(), kImageCapability, imageCapality);
  // The device keeps the code, as the other configuration reads leave it,
  // for the page to say why.
  const int32_t c = ok ? 0 : TALVEX_GetLastError();
  if (device) device->setLastErrorCode(c);
  if (ok) {
    zqfacade::log("[SDK3]:Acquire image capability set successfully");
    channdelInfo->setIsSupportImageCfg(imageCapality->bSupportCfg != 0);
  } else {
    zqfacade::log("[SDK3]:Failed to get image capability set, error code:" + code(c));
  }
  return ok;
}

void ZQTalvexSDK::ptzControl(Login login, const Channel &channel, const Device &device,
                             int32_t command, int32_t speed) {
  auto detail = channel ? channel->channelDetailInfo() : nullptr;
  if (!detail || !device) return;
  void *handle = loginHandle(*device, login);
  const int32_t index = detail->channelIndex();
  zqfacade::runPtzInOrder([channel, handle, index, command, speed, login] {
    auto preview = channel->previewInfoBean();
    if (TALVEX_PTZControl_Other(handle, static_cast<uint32_t>(index),
                                static_cast<uint32_t>(command), static_cast<uint32_t>(speed))) {
      preview->setLastErrorCode(0);
      return;
    }
    const int32_t c = TALVEX_GetLastError();
    if (login == Login::Platform) {
      preview->setLastErrorCode(0);
      platform::mainQueue()->async([c] { postPtzError(c); });
      return;
    }
    // The codes go down before the toast is queued: whoever sees the toast
    // must find the failure already recorded.
    preview->setLastPtzErrorCode(c);
    preview->setLastErrorCode(0);
    showPtzFailure(c);
  });
}

void ZQTalvexSDK::ptzPreset(Login login, const Channel &channel, const Device &device,
                            int32_t presetIndex) {
  auto detail = channel ? channel->channelDetailInfo() : nullptr;
  if (!detail || !device) return;
  auto preview = channel->previewInfoBean();
  if (!TALVEX_PTZPreset_Other(loginHandle(*device, login),
                              static_cast<uint32_t>(detail->channelIndex()), TALVEX_PTZ_PRESET_GOTO,
                              nullptr, static_cast<uint32_t>(presetIndex))) {
    const int32_t c = TALVEX_GetLastError();
    if (login == Login::Platform) {
      postPtzError(c);
    } else {
      // Toasts belong to the main queue, whichever queue called.
      preview->setLastPtzErrorCode(c);
      showPtzFailure(c);
    }
  }
  preview->setLastErrorCode(0);
}

bool ZQTalvexSDK::queryPTZinfoWithDeviceInfo(Login login, const Device &device,
                                             const Channel &channel,
                                             std::vector<ZQChannelPTZInfo> &PtzPersetsList) {
  auto detail = channel ? channel->channelDetailInfo() : nullptr;
  if (!detail || !device) return false;
  const bool onDevice = login == Login::Device;
  auto list = std::make_unique<tagTALVEXPresetList>();
  const bool ok = TALVEX_GetPTZPresetList(
      loginHandle(*device, login), static_cast<uint32_t>(detail->channelIndex()), list.get());
  if (!ok) {
    const int32_t c = TALVEX_GetLastError();
    if (onDevice) device->setLastErrorCode(c);
    // 11: the channel has no presets, which is an answer.
    return c == 11;
  }
  const size_t n =
      std::min<size_t>(static_cast<size_t>(std::max(list->dwSize, 0)), std::size(list->astPreset));
  for (size_t i = 0; i < n; ++i) {
    const auto &entry = list->astPreset[i];
    ZQChannelPTZInfo info;
    info.ID = entry.dwPresetID;
    const std::string name = zqfacade::fieldText(entry.szPresetName, sizeof entry.szPresetName);
    info.ptzName = onDevice ? name : std::to_string(entry.dwPresetID) + " " + name;
    PtzPersetsList.push_back(info);
  }
  if (onDevice) device->setLastErrorCode(0);
  return true;
}
