#pragma once
// The live screen's page playing and render loop without widgets: what a
// pane's covers show after how many ticks, the loading percentage and its
// text, the stream's name, the frame score, the overdue and thumbnail
// clocks, where the picture sits in its pane, when full screen and the
// fisheye button are offered, whether a picture fits the drawing buffer,
// which path asks for the bit rate, and the no-device prompt's conditions.
// The screen (ZQLiveViewController, app/live/screens) calls them per pane
// and tick.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/codes/zq_device_kind.h"

namespace zq_live {

// Ticks (48 a second) after a start before a pane that still has no login,
// or has an error, shows it: about 3 s from 0, about 30 s from -1296.
inline constexpr int32_t kLiveCoverTicks = 145;
inline constexpr int32_t kLiveOfflineCode = 101200;
inline constexpr int32_t kLiveOverdueCode = 151;
inline constexpr int64_t kLiveOverdueSeconds = 30;
inline constexpr int64_t kLiveThumbnailSeconds = 300;
inline constexpr int32_t kLiveRateQueriesMax = 3;
inline constexpr int32_t kLiveFrameCountStart = 8;

// --- loading

// The percentage creeps towards 95 while the stream starts: +6 from 41 to 89.
int32_t zqLivePercentageStep(int32_t percentage);
// The message key for the stage and the percentage shown (94 and above show
// as 95).
struct ZQLiveLoadingText {
  std::string key;
  int32_t percentage = 0;
};
ZQLiveLoadingText zqLiveLoadingText(int32_t percentage);

// --- the status covers

enum class ZQLivePaneCover { Paused, Reconnecting, Offline, Error, Loading };
struct ZQLivePaneCoverInput {
  bool hasChannel = false;
  bool longTimeNoTouch = false;  // paused by the play-time limit
  bool deviceLoggedIn = false;
  bool cdnDemo = false;  // the demo device on the content-delivery path needs no login
  int32_t ticks = 0;     // the pane's counter before this tick
  int32_t lastErrorCode = 0;
  bool reconnecting = false;  // trying again a stream that was cut
};
ZQLivePaneCover zqLivePaneCover(const ZQLivePaneCoverInput &in);
// The code table of a device's messages: 1 for "SDK3" devices and devices
// behind a video-management platform (DVR type 2), else 0.
unsigned long zqLiveErrorCodeType(ZQDeviceKind kind, int32_t dvrType);

// --- labels

// "流畅", "标清", "高清" by the running stream type, "" for none. Channel 4
// of the demo device runs one type below the one asked for.
std::string zqLiveStreamNameKey(int32_t playingType, bool demoChannel4);

// --- frame health, once a second

struct ZQLiveFrameHealth {
  int32_t frameCount = kLiveFrameCountStart;
  bool remind = false;  // ask for the stutter reminder
};
ZQLiveFrameHealth zqLiveFrameHealth(bool playing, bool hadFrames, int32_t frameCount);

// --- clocks of a pane, in seconds since 1970

// A stream at 95 % whose picture does not come: the first tick starts the
// clock, 30 s later the pane gets 151 (unless it has a code already).
struct ZQLiveOverdue {
  bool timingOut = false;
  int64_t since = 0;
  int32_t lastErrorCode = 0;
  bool expired = false;  // this tick gave up: stream state 4, not playing
};
ZQLiveOverdue zqLiveOverdueStep(bool timingOut, int64_t since, int32_t lastErrorCode, int64_t now);

// The channel's thumbnail cycle: a drawn picture opens a cycle (the next
// picture is saved), 300 s later the cycle closes so that the next opens.
enum class ZQLiveThumbStep { None, Open, Close };
ZQLiveThumbStep zqLiveThumbStep(bool cycleOpen, int64_t openedAt, int64_t now);

// --- where the picture sits

// Margins of the picture inside a pane of W x H points for a w x h picture;
// none for a pane without a picture size.
struct ZQLiveInsets {
  double left = 0.5, right = 0.5, top = 0.5, bottom = 0.5;
  bool operator==(const ZQLiveInsets &o) const {
    return left == o.left && right == o.right && top == o.top && bottom == o.bottom;
  }
};
std::optional<ZQLiveInsets> zqLivePlayerInsets(double W, double H, int64_t w, int64_t h,
                                               bool hnvrDevice, bool fullScreen);

// A portrait picture at one pane offers full screen: the head bar's button
// in landscape, the pane's own in portrait.
struct ZQLiveFullScreenInput {
  int64_t width = 0, height = 0;
  uint64_t panes = 4;
  bool fishEyeMode = false;
  bool hnvrDevice = false;
  bool landscape = false;
  bool fullScreen = false;
  bool ptzSelected = false;
  bool imageSettingSelected = false;
};
struct ZQLiveFullScreenOffer {
  bool headButton = false;
  bool cellButton = false;
};
ZQLiveFullScreenOffer zqLiveFullScreenOffer(const ZQLiveFullScreenInput &in);

// A fisheye channel at 1, 4 or 6 panes, outside full screen, fisheye mode
// and the PTZ and image panels, offers fisheye mode.
bool zqLiveOffersFishEye(bool fullScreen, bool ptzSelected, bool imageSettingSelected,
                         bool fishEyeMode, bool supportsFishEye, uint64_t panes);

// --- the drawing buffer

// The I420 layout the screen copies a picture into: Y, then U, then V.
struct ZQLivePictureLayout {
  int64_t ySize = 0, uSize = 0, vSize = 0;
  int64_t frameSize() const { return ySize + uSize + vSize; }
};
// The layout of a w x h picture when it fits the buffer and each plane fits
// the pane's plane of that kind; none otherwise (a size from the decoder is
// never trusted).
std::optional<ZQLivePictureLayout> zqLivePictureFits(int64_t w, int64_t h, size_t bufferBytes,
                                                     size_t planeYBytes, size_t planeUVBytes);

// --- bit rate

enum class ZQLiveDiagnosisPath { Platform, Sdk3, Sdk2 };
ZQLiveDiagnosisPath zqLiveDiagnosisPath(int32_t dvrType, bool cdnDemo, ZQDeviceKind kind);
// Raises `inFlight` when fewer than `max` queries run; false leaves it.
bool zqLiveTryBeginQuery(std::atomic<int32_t> &inFlight, int32_t max);

// --- pages and prompts

// The width a page takes: the screen's, less the notch's two insets in
// landscape, in whole points.
int64_t zqLivePageWidth(double rootWidth, bool landscape, bool notched);

struct ZQLiveNoDeviceInput {
  bool dontRemind = false;  // the user ticked the prompt's box before
  bool hasOwnDevice = false;
  bool shownForAccount = false;
  bool cloudLogin = false;
  bool cloudListReceived = false;
};
bool zqLiveShowsNoDevicePrompt(const ZQLiveNoDeviceInput &in);

// A pane-count change into or out of one pane that changes an automatic
// device's stream type switches the pane's stream with it.
bool zqLiveAutoStreamChanges(int32_t wanted, int32_t requested, uint64_t count, uint64_t oldCount,
                             int32_t deviceStreamType);

}  // namespace zq_live
