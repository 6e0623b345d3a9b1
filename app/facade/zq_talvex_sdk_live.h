#pragma once
// ZQTalvexSDK: live streams of an "SDK3" channel (start with the fall-back to
// lower streams under the decoding-memory budget, handle switches, the demo
// device's CDN channels, stop), key frames, local MP4 recording, stream
// statistics, two-way talk and the fisheye commands of a playing stream.
// Results and codes go into the channel's `previewInfoBean` (live) or the
// device's record (talk, fisheye, key frame).

#include <cstdint>
#include <string>

#include "app/facade/zq_talvex_sdk.h"
#include "sdk/records/talvex_media_records.h"

namespace ZQTalvexSDK {

// A point of the fisheye pane, in the pane's coordinates.
struct ZQPoint {
  double x = 0;
  double y = 0;
};

// The talk handle of the last successful talk start (null before any).
void *sharedtalkHandle();

void initPlayLiveStateWithDeviceInfo(const Device &device, const Channel &channel);
// Tries the chosen stream, then each lower one down to the main stream,
// while the budget allows; the outcome is in the channel's pane state.
void startLiveWithChannlInfo(const Channel &channel, const Device &device,
                             fDecodeVideoCallBackV30 videoCallBack,
                             fPlayParseCallBack recordingCallBack,
                             fDecodeAudioCallBack audioCallBack,
                             fPlayDataCallBack realDataCallBack);
// Opens the playing stream again on the controlling record's new login;
// YES when a new play handle was obtained (then in `copyStreamHandle2`).
bool startSwitchLiveSDK3(const Channel &channel, const Device &device,
                         fDecodeVideoCallBackV30 videoCallBack,
                         fPlayParseCallBack recordingCallBack, fDecodeAudioCallBack audioCallBack,
                         fPlayDataCallBack realDataCallBack);
void startLiveWithCdnDemo(const Channel &channel, const Device &device,
                          fDecodeVideoCallBackV30 videoCallBack,
                          fPlayParseCallBack recordingCallBack, fDecodeAudioCallBack audioCallBack,
                          fPlayDataCallBack realDataCallBack);
void stopLiveSDK3(const Channel &channel, const Device &device);
void stopSwitchLive(const Channel &channel, const Device &device, void *stopHandle);

// `streamType` is 0-based; a null `uerId` means the device's `userId1`.
void *playUrlWithDeviceInfo(const Device &device, const Channel &channel, int32_t streamType,
                            void *uerId);
bool getStreamUrlWithDeviceInfo(const Device &device, const Channel &channel, int32_t streamType,
                                std::string &streamUrl, void *uerId);
void *playLiveByUrl(const std::string &url, const Device &device, const Channel &channel,
                    int32_t streamType, void *uerId);
// YES unless the decoded-video callback could not be set.
bool setPlayCallBackWirhStreamHandle(void *streamHandle, void *uerId,
                                     fDecodeVideoCallBackV30 videoCallBack,
                                     fPlayParseCallBack recordingCallBack,
                                     fDecodeAudioCallBack audioCallBack,
                                     fPlayDataCallBack realDataCallBack);
void liveErrorCodeToCellLiveWithDevceInfo(const Device &device, const Channel &channel,
                                          int32_t errorCode);

bool forceIFrameSDK3(const Channel &channel, const Device &device);
// Records to "<documents>/Save/<localTime>[_hnvr].mp4"; the path goes into
// the channel's `mp4FileName`.
bool writeMp4WithStreamHandle(void *streamHandle, const Channel &channel,
                              const std::string &localTime, bool isHNVR);
bool closeMp4WithStreamHandle(void *streamHandle);
// "50.0Kbps", "512Kbps", "1.50Mbps", with " 2.5%" of packet loss when some
// packets were lost; empty when a query failed.
std::string queryStreamDiagnosisWithDeviceSDK3(void *streamHandle);
// The text of a bit rate (bit/s) and packet counts, as above.
std::string streamDiagnosisText(int32_t bitRate, int32_t received, int32_t lost);

// `channel` may be null (a recorder then talks on channel 0).
void startVoiceIntercomWithDeviceInfo(const Device &device, const Channel &channel,
                                      fParseVoiceCallBack videoCallBack);
void stopVoiceIntercom(const Device &device);

void setFisheyeParamWithDeviceInfo(const Device &device, void *streamHandle, int32_t playModel,
                                   int32_t installModel);
void setFisheyeVideoCallBackWithDeviceInfo(const Device &device, void *streamHandle,
                                           int32_t callbackModel);
void mouseMoveWithMode(int32_t mode, const Device &device, void *streamHandle, ZQPoint point);

}  // namespace ZQTalvexSDK
