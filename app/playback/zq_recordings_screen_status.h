#pragma once
// What the recordings screen shows of each pane on every render tick,
// without widgets: the error cover and its text, the loading label and its
// percentage, the offline mark, the stream label under the picture, and
// whether a camera is offered the switch to the newer protocol ("SDK3").
// The screen (ZQRecordingsViewController, app/playback/recordings) reads a
// pane, its channel and its device into the inputs and applies the answer.

#include <cstdint>
#include <optional>
#include <string>

namespace zq_playback {

// The record search failed: the pane shows its own text for it.
inline constexpr int32_t kRecordQueryFailedCode = 253;
// The device is not logged in or the phone has no network.
inline constexpr int32_t kRecordNotLoggedInCode = 101200;
// An "SDK2" device refused the user the recordings.
inline constexpr int32_t kRecordNoRightCode = 105;
// The stream server had no stream left (it answered 503); the SDK's text
// for it names live streams.
inline constexpr int32_t kRecordStreamsFullCode = 2004;

// A device's protocol choices as its stored records keep them: "SDK2",
// "SDK3" or "Default" (the detected kind); none without that record.
struct ZQRecordProtocolChoice {
  int32_t dvrType = 0;                     // 0 camera, 1 recorder, 2 platform
  std::string sdkType;                     // the kind in use
  std::optional<std::string> localChoice;  // the LAN record's
  std::optional<std::string> cloudChoice;  // the cloud record's
};

// Only a camera is offered the switch: one whose choice is "SDK2", or
// "Default" while it runs an "SDK2" kind and its error is not the
// not-logged-in one. The LAN record decides before the cloud record.
bool zqRecordOffersProtocolSwitch(const ZQRecordProtocolChoice &device, int32_t lastErrorCode);

// The code tables' kind for a device's error: 0 for "SDK2" codes, 1 for
// the others (a platform's included).
unsigned long zqRecordErrorCodeType(int32_t dvrType, const std::string &sdkType);

// A pane's error text for a non-zero code (localised).
std::string zqRecordErrorText(int32_t code, int32_t dvrType, const std::string &sdkType);

// What the refresh reads of a pane.
struct ZQRecordPaneStatusInput {
  bool hasChannel = false;
  int32_t lastErrorCode = 0;  // the channel's last record error, 0 none
  bool hasDevice = false;
  int32_t dvrType = 0;
  std::string sdkType;
  bool switchOffered = false;  // zqRecordOffersProtocolSwitch
  bool hasVideoFile = true;    // a recording lies at the pane's time
  bool longTimeNoTouch = false;
  bool reconnecting = false;  // the model tries the cut stream again
  // What it tries again is a start that failed, whose reason is said.
  bool reconnectingAFailedStart = false;
  bool networkConnected = true;
  bool deviceLoggedIn = false;
  // What the device's account said when it last refused its password, or
  // the wait its lock still holds, while that password is held back; ""
  // when nothing is held.
  std::string loginRefusal;
  bool plentifulDevices = false;  // the device list is too long to keep all logged in
  bool demoDevice = false;
  bool online = false;       // the stored channel is online, or a demo
  bool demoChannel = false;  // the pane's own channel is a demo channel
};

struct ZQRecordPaneStatus {
  bool errorCoverShown = false;
  bool loadingCoverShown = true;  // an error takes it away
  bool switchButtonShown = false;
  bool offlineMarkShown = false;
  bool dropsPicture = false;  // not logged in or no network: the pane shows no picture
  // The pane's error, which takes the selected pane's controls away and
  // ends its local recording; empty when it has none.
  std::string errorText;
  // What the error label reads: the error, unless the offline mark speaks.
  std::string label;
};

ZQRecordPaneStatus zqRecordPaneStatus(const ZQRecordPaneStatusInput &in);

// The loading label from the stored percentage: "连接中" at 0, "启流中" at
// 19, the plain number up to 60, and past 60 "解码中" with the percentage
// raised by 5 up to 95. A pane whose loading cover is down starts from 0.
struct ZQRecordLoading {
  int32_t percentage = 0;  // to store back
  std::string text;        // localised
};
ZQRecordLoading zqRecordLoadingLabel(int32_t storedPercentage, bool loadingCoverShown);

// The title under the picture with the stream in use, "CH 1(清晰)", for
// stream 1 or 2 (clear) and 3 (smooth); channel 4 of a demo device plays
// its smooth stream as stream 2. None for any other stream: the title
// stays as it is.
std::optional<std::string> zqRecordStreamTitle(const std::string &channelName,
                                               int32_t streamTypePlaying, bool demoDevice,
                                               int32_t channelIndex);

}  // namespace zq_playback
