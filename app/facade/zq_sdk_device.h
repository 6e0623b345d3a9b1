#pragma once
// ZQSDK: channel lists, encode formats, stream settings, PTZ, alarm outputs,
// the recorder's firmware and the network diagnosis of "SDK2" devices.

#include <cstdint>
#include <string>
#include <vector>

#include "app/facade/zq_sdk.h"
#include "app/foundation/zq_alarm_out_bean.h"

namespace ZQSDK {

void queryChannerList(Channels &out, const Device &device);
void queryEncodeFormatInfo(const Channel &channel, const Device &device);
bool getAlarmOutCfgWithDev(const Device &device, std::vector<ZQAlarmOutBean> &alarmList);
void setNetworkDiagnosisWithDeviceInfo(const Device &device, int64_t packetSize, int64_t packetNum,
                                       int64_t duration, const std::string &urlString);

}  // namespace ZQSDK
