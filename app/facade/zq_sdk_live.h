#pragma once
// ZQSDK: live streams of "SDK2" devices. A start picks the stream type,
// asks the decoding-memory budget before each open, falls back to the lower
// types and writes the handle, the playing type, the loading progress and
// the reason of a failure into the pane's preview record. Also the handle
// switch to the cloud-login callback's user ID, key frames and statistics.

#include <cstdint>
#include <string>

#include "app/facade/zq_sdk.h"
#include "vextal/base/vextal_sdk_api.h"

namespace ZQSDK {

// The six receivers of a stream, handed to the SDK unchanged.
using VideoCallBack = VEXTAL_StreamDataCallBack;
using RealDataCallBack = VEXTAL_SourceDataCallBack;
using PlayerMsgCallBack = VEXTAL_PlayerMsgCallBack;

void startLiveWithChannlInfo(const Channel &channel, const Device &device,
                             VideoCallBack videoCallBack, VideoCallBack recordingCallBack,
                             VideoCallBack audioCallBack, RealDataCallBack realDataCallBack,
                             PlayerMsgCallBack playerMsgCallBack,
                             VideoCallBack audioParseAudioCallBack);
void initPlayLiveStateWithDeviceInfo(const Device &device, const Channel &channel);
// `uerId` -1 opens over the device's own user ID; the stream handle or -1.
int32_t playUrlWithDeviceInfo(const Device &device, const Channel &channel, int32_t streamType,
                              int32_t uerId, PlayerMsgCallBack playerMsgCallBack);
// NO only when the decoded-picture receiver was refused.
bool setPlayCallBackWirhStreamHandle(int32_t streamHandle, int32_t uerId,
                                     VideoCallBack videoCallBack, VideoCallBack recordingCallBack,
                                     VideoCallBack audioCallBack, RealDataCallBack realDataCallBack,
                                     PlayerMsgCallBack playerMsgCallBack,
                                     VideoCallBack audioParseAudioCallBack);
void liveErrorCodeToCellLiveWithDevceInfo(const Device &device, const Channel &channel,
                                          int32_t errorCode);
void stopLive(const Channel &channel, const Device &device);
// A second stream of the playing type over the controlling record's
// cloud-login callback user ID, kept in `copyStreamHandle1`.
bool startSwitchLive(const Channel &channel, const Device &device, VideoCallBack videoCallBack,
                     VideoCallBack recordingCallBack, VideoCallBack audioCallBack,
                     RealDataCallBack realDataCallBack, PlayerMsgCallBack playerMsgCallBack,
                     VideoCallBack audioParseAudioCallBack);
void stopSwitchLive(const Channel &channel, const Device &device, int32_t stopHandle);
bool forceIFrame(const Channel &channel, const Device &device);
// "50.0Kbps 2.5%", "2.00Mbps"; empty when the SDK has no figures.
std::string queryStreamDiagnosisWithDevice(int32_t streamHandle);
// The text of the received bits and the packets expected and lost; the
// loss only when packets were expected and lost.
std::string streamDiagnosisText(uint32_t receivedBits, uint32_t packetsExpected,
                                uint32_t packetsLost);
// Local recording of this path runs in the live view model: both answer YES.
bool writeMp4WithchannelInfo(const Channel &channel);
bool closeMp4WithchannelInfo(const Channel &channel);

}  // namespace ZQSDK
