#pragma once
// ZQTalvexSDK: live streams of a channel on either login (start with the
// fall-back to lower streams, handle switches, the demo device's CDN
// channels, stop), key frames, local MP4 recording, stream statistics,
// two-way talk and the fisheye commands of a playing stream. Results and
// codes go into the channel's `previewInfoBean` (live) or the device's record
// (talk, fisheye, key frame).
//
// The two logins differ where the device and the platform differ: a pane's
// live handle is `streamHandle1` on the device login and `streamHandle2` on
// the platform's; only the device login's streams are weighed against the
// decoding-memory budget (the platform's channels carry no encode formats to
// weigh) and only its start errors go through the pane's error rules; the
// platform hands out its stream addresses with their account and opens them
// with the raw-data callback, and the device gets a URL stitched or asked
// for; a switch opens on the controller's pending login (device) or the
// record's current one (platform). Log lines carry "[SDK3]" or "[VMS]".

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

// The talk handle the last talk start on that login left (null before any,
// and after a refused start); a stop keeps it.
void *sharedtalkHandle(Login login = Login::Device);

void initPlayLiveStateWithDeviceInfo(const Device &device, const Channel &channel);
// Tries the chosen stream, then each lower one down to the main stream (on
// the device login while the budget allows); the outcome is in the
// channel's pane state.
void startLiveWithChannlInfo(const Channel &channel, const Device &device,
                             fDecodeVideoCallBackV30 videoCallBack,
                             fPlayParseCallBack recordingCallBack,
                             fDecodeAudioCallBack audioCallBack, fPlayDataCallBack realDataCallBack,
                             Login login = Login::Device);
// Opens the playing stream again on the login a switch moves to; YES when a
// new play handle was obtained (then in `copyStreamHandle2`).
bool startSwitchLive(Login login, const Channel &channel, const Device &device,
                     fDecodeVideoCallBackV30 videoCallBack, fPlayParseCallBack recordingCallBack,
                     fDecodeAudioCallBack audioCallBack, fPlayDataCallBack realDataCallBack);
inline bool startSwitchLiveSDK3(const Channel &channel, const Device &device,
                                fDecodeVideoCallBackV30 videoCallBack,
                                fPlayParseCallBack recordingCallBack,
                                fDecodeAudioCallBack audioCallBack,
                                fPlayDataCallBack realDataCallBack) {
  return startSwitchLive(Login::Device, channel, device, videoCallBack, recordingCallBack,
                         audioCallBack, realDataCallBack);
}
void startLiveWithCdnDemo(const Channel &channel, const Device &device,
                          fDecodeVideoCallBackV30 videoCallBack,
                          fPlayParseCallBack recordingCallBack, fDecodeAudioCallBack audioCallBack,
                          fPlayDataCallBack realDataCallBack);
void stopLive(Login login, const Channel &channel, const Device &device);
inline void stopLiveSDK3(const Channel &channel, const Device &device) {
  stopLive(Login::Device, channel, device);
}
// Stops one stream of a switch.
void stopSwitchLive(const Channel &channel, const Device &device, void *stopHandle,
                    Login login = Login::Device);

// `streamType` is 0-based; a null `uerId` means the record's handle of the
// login. The raw-data callback goes with a platform stream's start (a
// device stream gets it with the other callbacks).
void *playUrlWithDeviceInfo(const Device &device, const Channel &channel, int32_t streamType,
                            void *uerId, Login login = Login::Device,
                            fPlayDataCallBack realDataCallBack = nullptr);
// The device login's stream address: asked of a ZEZE device on the LAN and
// of an ONVIF camera, stitched by the SDK for the others.
bool getStreamUrlWithDeviceInfo(const Device &device, const Channel &channel, int32_t streamType,
                                std::string &streamUrl, void *uerId);
void *playLiveByUrl(const std::string &url, const Device &device, const Channel &channel,
                    int32_t streamType, void *uerId);
// Pictures to the video callback, frames to the recording one, then the
// decoded audio (and on the device login the raw data, each with the login
// as user pointer); NO only when the pictures cannot be had. The sound stays
// closed: the player decodes a stream's audio, and runs its noise
// suppression, only while `setLiveSound` has it open, so that the panes
// nobody hears cost nothing for their sound.
bool setPlayCallBackWirhStreamHandle(void *streamHandle, void *uerId,
                                     fDecodeVideoCallBackV30 videoCallBack,
                                     fPlayParseCallBack recordingCallBack,
                                     fDecodeAudioCallBack audioCallBack,
                                     fPlayDataCallBack realDataCallBack,
                                     Login login = Login::Device);
// Opens (`on`) or closes the sound of a live stream: its decoded audio
// reaches the audio callback only while it is open. A failure is logged;
// NO then, and for a null handle.
bool setLiveSound(void *streamHandle, bool on, Login login = Login::Device);
void liveErrorCodeToCellLiveWithDevceInfo(const Device &device, const Channel &channel,
                                          int32_t errorCode);

bool forceIFrameSDK3(const Channel &channel, const Device &device);
// Records to "<documents>/Save/<localTime>[_hnvr].mp4"; the path goes into
// the channel's `mp4FileName`.
bool writeMp4WithStreamHandle(void *streamHandle, const Channel &channel,
                              const std::string &localTime, bool isHNVR = false);
bool closeMp4WithStreamHandle(void *streamHandle);
// "50.0Kbps", "512Kbps", "1.50Mbps", with " 2.5%" of packet loss when some
// packets were lost; empty when the bit rate cannot be read. A failed loss
// query leaves the bit rate alone.
std::string queryStreamDiagnosisWithDeviceSDK3(void *streamHandle, Login login = Login::Device);
// The same of the pane's live stream on that login.
std::string queryStreamDiagnosisWithChannelInfo(Login login, const Channel &channel);
// The text of a bit rate (bit/s) and packet counts, as above.
std::string streamDiagnosisText(int32_t bitRate, int32_t received, int32_t lost);

// `channel` may be null (a recorder then talks on channel 0; a camera always
// on 1).
void startVoiceIntercomWithDeviceInfo(const Device &device, const Channel &channel,
                                      fParseVoiceCallBack videoCallBack,
                                      Login login = Login::Device);
void stopVoiceIntercom(const Device &device);

void setFisheyeParamWithDeviceInfo(const Device &device, void *streamHandle, int32_t playModel,
                                   int32_t installModel, Login login = Login::Device);
void setFisheyeVideoCallBackWithDeviceInfo(const Device &device, void *streamHandle,
                                           int32_t callbackModel, Login login = Login::Device);
void mouseMoveWithMode(int32_t mode, const Device &device, void *streamHandle, ZQPoint point,
                       Login login = Login::Device);

}  // namespace ZQTalvexSDK
