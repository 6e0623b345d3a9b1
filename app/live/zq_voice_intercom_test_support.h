#pragma once
// A talk manager's device calls for the screens' tests: starting and
// stopping a talk do what the test scripts (the same for the platform's
// talk), devices are looked up in the app's device list, and every other
// call (logins, audio, traffic) does nothing.

#include <cstdint>
#include <string>
#include <utility>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/live/zq_voice_intercom_manager.h"

namespace voice_intercom_test {

using Services = zq_live::ZQVoiceIntercomManager::Services;

inline Services scriptedTalkServices(decltype(Services::startTalk) start,
                                     decltype(Services::stopTalk) stop) {
  using Device = zq_live::ZQVoiceIntercomManager::Device;
  Services s;
  s.localLoginSDK3 = [](const Device &) {};
  s.cloudLoginSDK3 = [](const Device &, const std::string &, const std::string &) {};
  s.startTalk = start;
  s.startVmsTalk = std::move(start);
  s.stopTalk = stop;
  s.stopVmsTalk = std::move(stop);
  s.switchCopyIDToUserID = [](const Device &) { return false; };
  s.isPlentifulModel = [] { return false; };
  s.reloadDeviceAndChannelList = [](const Device &) {};
  s.deviceInfoByDeviceId = [](const std::string &id) {
    return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(id);
  };
  s.cloudAccount = [] { return std::pair<std::string, std::string>(); };
  s.startRecordAndPlay = [] {};
  s.stopRecordAndPlay = [] {};
  s.playAudio = [](const uint8_t *, uint32_t, int32_t) {};
  s.inputVoiceData = [](void *, const uint8_t *, uint32_t) {};
  s.talkHandle = [] { return nullptr; };
  s.vmsTalkHandle = [] { return nullptr; };
  s.addTrafficBytes = [](int64_t) {};
  return s;
}

}  // namespace voice_intercom_test
