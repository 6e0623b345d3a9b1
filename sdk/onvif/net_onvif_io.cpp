// Alarm inputs and relay outputs of a device logged in over ONVIF: the
// device's own through the device and device-IO services, a recorder
// channel's through the maker's extension service, the manual-alarm state
// through the maker's ZEZE protocol.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "sdk/base/log.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/records/talvex_device_info_records.h"
#include "sdk/records/talvex_stream_config_records.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kCodeNullArg = 101;
constexpr int32_t kCodeInvalid = 102;
constexpr size_t kMaxIoEntries = 64;
constexpr char kOutputPrefix[] = "AlarmOutput_";

// The value of a run of decimal digits, 1..255; -1 otherwise.
int32_t outputNumber(const std::string &digits) {
  if (digits.empty() || digits.size() > 3) return -1;
  int32_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 255 ? value : -1;
}

}  // namespace

int32_t CNetOnvif::outPutToken2ChannelID(const char *token, int32_t &channel) {
  if (token == nullptr) return kCodeInvalid;
  const std::string text(token, strnlen(token, 67));
  if (text.size() > 64) return kCodeInvalid;
  const size_t prefix = sizeof kOutputPrefix - 1;
  if (text.compare(0, prefix, kOutputPrefix) != 0) {
    SDK_LOG(4, "Output token to channel ID. Input param, pszRelayOutputToken : %p",
            static_cast<const void *>(token));
    return kCodeInvalid;
  }
  const std::string rest = text.substr(prefix);
  if (!rest.empty() && rest[0] == 'D') {
    const size_t underscore = rest.find('_');
    if (underscore == std::string::npos) return kCodeInvalid;
    const int32_t value = outputNumber(rest.substr(1, underscore - 1));
    if (value < 0) return kCodeInvalid;
    channel = value;
    return 0;
  }
  return outputNumber(rest) < 0 ? kCodeInvalid : 0;
}

int32_t CNetOnvif::getAlarmOutputCfg(int32_t dwChannel, tagstTALVEXAlarmOutputList *pstList) {
  if (pstList == nullptr) return kCodeNullArg;
  if (dwChannel != 0) {
    std::string token;
    {
      CReadLockGuard guard(m_videoInLock);
      CVideoIn *in = getChnVideoIn(dwChannel);
      if (in == nullptr) return kCodeInvalid;
      token = in->videoSourceToken;
    }
    const int32_t ret = m_onvifManager.getChlAlarmOutputCfgs(token, *pstList);
    if (ret != 0) {
      SDK_LOG(4, "Get Channel alarm output cfgs fail, retcode : %d, %s dwChannelID : %d", ret,
              logContext().c_str(), dwChannel);
      return ret;
    }
  } else {
    std::vector<tagTALVEXAlarmOutputInfo> outputs;
    const int32_t ret = m_onvifManager.getOutPutCfgs(outputs);
    if (ret != 0) {
      SDK_LOG(4, "Get alarm output cfgs fail, retcode : %d, %s dwChannelID : %d", ret,
              logContext().c_str(), dwChannel);
      return ret;
    }
    const size_t count = outputs.size() < kMaxIoEntries ? outputs.size() : kMaxIoEntries;
    pstList->dwNum = static_cast<int32_t>(count);
    for (size_t i = 0; i < count; ++i) pstList->astAlarmOutputs[i] = outputs[i];
  }
  const uint32_t type = getLoginInfo().m_dwDeviceType;
  if (type == static_cast<uint32_t>(kTypeRecorder) ||
      type == static_cast<uint32_t>(kTypeRecorder2)) {
    int32_t count = pstList->dwNum;
    if (count > static_cast<int32_t>(kMaxIoEntries)) count = static_cast<int32_t>(kMaxIoEntries);
    for (int32_t i = 0; i < count; ++i) {
      tagTALVEXAlarmOutputInfo &output = pstList->astAlarmOutputs[i];
      char name[sizeof output.szName + 1] = {};
      std::memcpy(name, output.szName, sizeof output.szName);
      outPutToken2ChannelID(name, output.dwChannel);
    }
  }
  return 0;
}

int32_t CNetOnvif::setAlarmOutputInfo(tagTALVEXAlarmOutputInfo *pstInfo) {
  if (pstInfo == nullptr) return kCodeNullArg;
  return m_onvifManager.setOutPutCfgs(*pstInfo);
}

int32_t CNetOnvif::triggerRelayOutput(tagTALVEXTriggerAlarmOutput *pstTriggerInfo) {
  if (pstTriggerInfo == nullptr) return kCodeNullArg;
  return m_onvifManager.triggerRelayOutput(*pstTriggerInfo);
}

int32_t CNetOnvif::getAlarmInputCfg(int32_t dwChannel, tagTALVEXAlarmInputCfgList *pstList) {
  if (pstList == nullptr) return kCodeNullArg;
  if (dwChannel != 0) {
    std::string token;
    {
      CReadLockGuard guard(m_videoInLock);
      CVideoIn *in = getChnVideoIn(dwChannel);
      if (in == nullptr) return kCodeInvalid;
      token = in->videoSourceToken;
    }
    auto inputs = std::make_unique<tagstTALVEXAlarmInputList>();
    std::memset(inputs.get(), 0, sizeof *inputs);
    const int32_t ret = m_onvifManager.getChlAlarmInputInfo(token, *inputs);
    if (ret != 0) {
      SDK_LOG(4, "Get Channel alarm input info fail, retcode : %d, %s dwChannelID : %d", ret,
              logContext().c_str(), dwChannel);
      return ret;
    }
    int32_t count = inputs->dwNum;
    if (count < 0) count = 0;
    if (count > static_cast<int32_t>(kMaxIoEntries)) count = static_cast<int32_t>(kMaxIoEntries);
    pstList->dwNum = count;
    for (int32_t i = 0; i < count; ++i) {
      std::memcpy(pstList->astAlarmInputs[i].szName, inputs->astAlarmInputs[i].szName,
                  sizeof pstList->astAlarmInputs[i].szName);
    }
    return 0;
  }
  CAlarmInputFindHandle inputs;
  const int32_t ret = m_onvifManager.getAlarmInputInfo(inputs);
  if (ret != 0) {
    SDK_LOG(4, "Get alarm input info fail, retcode : %d, %s dwChannelID : %d", ret,
            logContext().c_str(), dwChannel);
    return ret;
  }
  size_t count = 0;
  for (const tagTALVEXAlarmInputInfo &input : inputs.alarmInputs) {
    if (count == kMaxIoEntries) break;
    std::memcpy(pstList->astAlarmInputs[count].szName, input.szName,
                sizeof pstList->astAlarmInputs[count].szName);
    ++count;
  }
  pstList->dwNum = static_cast<int32_t>(count);
  return 0;
}

int32_t CNetOnvif::getAlarmOutputStatusList(int32_t dwChannelID,
                                            tagTALVEXAlarmOutputStatusList *pstList) {
  if (pstList == nullptr) return kCodeNullArg;
  auto status = std::make_unique<tagstTALVEXManualAlarmStatusList>();
  std::memset(status.get(), 0, sizeof *status);
  if (m_oZezeManager.getOutputSwitchesAlarmStatusList(status.get()) != 0) {
    SDK_LOG(4, "Get Channel manual alarm status cfgs fail, retcode : %d, %s dwChannelID : %d", 1,
            logContext().c_str(), dwChannelID);
    return 1;
  }
  int32_t count = status->dwNum;
  if (count < 0) count = 0;
  if (count > 64) count = 64;
  if (dwChannelID == 0) {
    pstList->dwSize = count;
    for (int32_t i = 0; i < count; ++i) pstList->astStatus[i] = status->astStatus[i];
    return 0;
  }
  int32_t found = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (status->astStatus[i].dwChannel == dwChannelID) ++found;
  }
  if (found == 0) {
    SDK_LOG(4,
            "Get Channel manual alarm status cfgs fail,not find, retcode : %d, %s dwChannelID : %d",
            1, logContext().c_str(), dwChannelID);
    return -1;
  }
  int32_t n = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (status->astStatus[i].dwChannel == dwChannelID)
      pstList->astStatus[n++] = status->astStatus[i];
  }
  pstList->dwSize = n;
  return 0;
}

}  // namespace ns_RirIRE
