#pragma once
// ZQSDK: channel lists, encode formats, stream settings, PTZ, alarm outputs,
// the recorder's firmware and the network diagnosis of "SDK2" devices.
// Unless said otherwise a failed SDK call leaves the SDK's last error in the
// device's `lastErrorCode` and a success 0.

#include <cstdint>
#include <string>
#include <vector>

#include "app/facade/zq_sdk.h"
#include "app/foundation/zq_alarm_out_bean.h"
#include "app/foundation/zq_channel_ptz_info.h"
#include "platform/foundation/http_session.h"
#include "vextal/base/vextal_sdk_api.h"

namespace ZQSDK {

void queryChannerList(Channels &out, const Device &device);
// Fills the channel's `encodeFormatInfoArray`.
void queryEncodeFormatInfo(const Channel &channel, const Device &device);

// A null record is a parameter error (5) and asks the SDK nothing.
bool getStreamCapWithDev(const Device &device, int32_t channel, uint32_t *videoCfg);
bool getStreamCfgWithDev(const Device &device, int32_t channel, tagVEXTALVideoCfg *videoCfg);
bool setStreamCfgWithDev(const Device &device, int32_t channel, const tagVEXTALVideoCfg *videoCfg);

// Moves on the PTZ queue, in order; a failure is shown as a toast and kept
// in the pane's `lastPtzErrorCode`.
void ptzControl(const Channel &channel, const Device &device, int32_t useCommand,
                int32_t andOptionTag, int32_t inSpeed);
void ptzPreset(const Channel &channel, const Device &device, int32_t withPresetIndex);
bool queryPTZinfoWithDeviceInfo(const Device &device, const Channel &channelInfo,
                                std::vector<ZQChannelPTZInfo> &PtzPersetsList);

bool getAlarmOutCfgWithDev(const Device &device, std::vector<ZQAlarmOutBean> &alarmList);
bool setAlarmOutCfgWithDev(const Device &device, const ZQAlarmOutBean &alarmBean);

// The recorder asks for newer firmware; one found is kept in the device's
// `upgradeInfo` and announced with "EVENT_UPGRADE_NEW_VERSION".
void queryNVRNewVersionWithDeviceInfo(const Device &device);
void upgradeCloudDevice(const Device &device);
void setNetworkDiagnosisWithDeviceInfo(const Device &device, int64_t packetSize, int64_t packetNum,
                                       int64_t duration, const std::string &urlString);

// A plain request on the app's shared HTTP session.
void placeGetRequest(platform::HttpRequest request, platform::HttpCompletion withHandler);

}  // namespace ZQSDK
