/*
 * Decides what a live pane shows, when a slow stream is given up and how a picture is laid out,
 * from the values passed in. The step functions remember nothing: the caller must pass the
 * returned score, clock or code back in on the next call. Only zqLiveTryBeginQuery changes shared
 * state, the counter handed to it, which it only raises.
 */
#include "app/live/zq_live_screen_play.h"

#include <cmath>

namespace zq_live {

int32_t zqLivePercentageStep(int32_t percentage) {
  // Starting at 41 the steps run 47, 53 and so on to 89 and 95, then stop; starting at 42 they
  // stop at 90.
  return percentage >= 41 && percentage <= 89 ? percentage + 6 : percentage;
}

ZQLiveLoadingText zqLiveLoadingText(int32_t percentage) {
  const int32_t p = percentage >= 94 ? 95 : percentage;
  if (p <= 18) return {"连接中", p};
  if (p <= 40) return {"启流中", p};
  return {"解码中", p};
}

ZQLivePaneCover zqLivePaneCover(const ZQLivePaneCoverInput &in) {
  const bool due = in.ticks >= kLiveCoverTicks;
  // The order of these tests is the priority of the covers. A pane without a channel fails them
  // all and shows Loading, whatever its ticks or code.
  if (in.hasChannel && in.longTimeNoTouch) return ZQLivePaneCover::Paused;
  // Said at once: the picture of the cut stream would stay frozen otherwise.
  if (in.hasChannel && in.reconnecting) return ZQLivePaneCover::Reconnecting;
  if (in.hasChannel && !in.cdnDemo && !in.deviceLoggedIn && due) return ZQLivePaneCover::Offline;
  if (in.hasChannel && in.lastErrorCode != 0 && due) return ZQLivePaneCover::Error;
  return ZQLivePaneCover::Loading;
}

unsigned long zqLiveErrorCodeType(ZQDeviceKind kind, int32_t dvrType) {
  return kind == ZQDeviceKind::SDK3 || dvrType == 2 ? 1 : 0;
}

std::string zqLiveStreamNameKey(int32_t playingType, bool demoChannel4) {
  // For channel 4 of the demo, 2 is named as 3 and 3 becomes 4, which has no name. A type of 0
  // becomes 1, which is why case 1 has a separate answer for the demo.
  const int32_t k = playingType + (demoChannel4 ? 1 : 0);
  switch (k) {
    case 3: return "流畅";
    case 2: return "标清";
    case 1: return demoChannel4 ? "标清" : "高清";
    default: return "";
  }
}

ZQLiveFrameHealth zqLiveFrameHealth(bool playing, bool hadFrames, int32_t frameCount) {
  if (!playing) return {kLiveFrameCountStart, false};
  int32_t next = frameCount;
  if (hadFrames) {
    if (next <= 9) ++next;
  } else {
    // A silent second costs two points and one with frames earns one, so 8 lasts four silent
    // seconds. At 0 the reminder is asked for again each silent second until frames come.
    next -= 2;
  }
  if (next <= 0) return {0, true};
  return {next, false};
}

ZQLiveOverdue zqLiveOverdueStep(bool timingOut, int64_t since, int32_t lastErrorCode, int64_t now) {
  if (!timingOut) return {true, now, lastErrorCode, false};
  if (now - since < kLiveOverdueSeconds) return {true, since, lastErrorCode, false};
  // An earlier code is kept over the overdue one. The clock is off in this result, so passing it
  // back in starts a new wait.
  return {false, since, lastErrorCode == 0 ? kLiveOverdueCode : lastErrorCode, true};
}

ZQLiveThumbStep zqLiveThumbStep(bool cycleOpen, int64_t openedAt, int64_t now) {
  if (!cycleOpen) return ZQLiveThumbStep::Open;
  return now - openedAt >= kLiveThumbnailSeconds ? ZQLiveThumbStep::Close : ZQLiveThumbStep::None;
}

std::optional<ZQLiveInsets> zqLivePlayerInsets(double W, double H, int64_t w, int64_t h,
                                               bool hnvrDevice, bool fullScreen) {
  if (w <= 0 || h <= 0) return std::nullopt;
  const double pw = static_cast<double>(w), ph = static_cast<double>(h);
  ZQLiveInsets in;
  if (w < h && !hnvrDevice) {
    // Fits the picture to the pane's height first. A negative margin means it would be too wide,
    // so it is fitted to the width instead: 720 x 1280 in a 100 x 400 pane would be 225 wide.
    const double side = (W - H * pw / ph) / 2;
    if (side >= 0) {
      in.left = in.right = side;
    } else {
      in.top = in.bottom = (H - W * ph / pw) / 2;
    }
  } else if (fullScreen) {
    in.top = in.bottom = (H - W * ph / pw) / 2;
  }
  return in;
}

ZQLiveFullScreenOffer zqLiveFullScreenOffer(const ZQLiveFullScreenInput &in) {
  ZQLiveFullScreenOffer out;
  const bool offered = in.width < in.height && in.panes == 1 && !in.fishEyeMode && !in.hnvrDevice;
  if (!offered) return out;
  if (in.landscape)
    out.headButton = !in.ptzSelected;
  else
    out.cellButton = !in.fullScreen && !in.ptzSelected && !in.imageSettingSelected;
  return out;
}

bool zqLiveOffersFishEye(bool fullScreen, bool ptzSelected, bool imageSettingSelected,
                         bool fishEyeMode, bool supportsFishEye, uint64_t panes) {
  const bool count = panes == 1 || panes == 4 || panes == 6;
  return !fullScreen && !ptzSelected && !imageSettingSelected && !fishEyeMode && supportsFishEye &&
         count;
}

std::optional<ZQLivePictureLayout> zqLivePictureFits(int64_t w, int64_t h, size_t bufferBytes,
                                                     size_t planeYBytes, size_t planeUVBytes) {
  // Both sides come from 32-bit fields: every product below fits 64 bits.
  if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return std::nullopt;
  ZQLivePictureLayout l;
  l.ySize = w * h;
  // U and V are differences of rounded running totals, so the three sizes add up to w * h * 3 / 2
  // rounded down. For 3 x 1 that is 3 + 0 + 1 = 4.
  l.uSize = w * h * 5 / 4 - l.ySize;
  l.vSize = w * h * 3 / 2 - w * h * 5 / 4;
  if (static_cast<uint64_t>(l.frameSize()) > bufferBytes) return std::nullopt;
  if (static_cast<uint64_t>(l.ySize) > planeYBytes) return std::nullopt;
  if (static_cast<uint64_t>(l.uSize) > planeUVBytes) return std::nullopt;
  if (static_cast<uint64_t>(l.vSize) > planeUVBytes) return std::nullopt;
  return l;
}

ZQLiveDiagnosisPath zqLiveDiagnosisPath(int32_t dvrType, bool cdnDemo, ZQDeviceKind kind) {
  // Tested first, so DVR type 2 takes the platform path even for an SDK3 device.
  if (dvrType == 2) return ZQLiveDiagnosisPath::Platform;
  if (cdnDemo || kind == ZQDeviceKind::SDK3) return ZQLiveDiagnosisPath::Sdk3;
  return ZQLiveDiagnosisPath::Sdk2;
}

bool zqLiveTryBeginQuery(std::atomic<int32_t> &inFlight, int32_t max) {
  // A failed exchange reloads `now`, so the limit is tested again before the next try. A separate
  // load and add would let two threads both take the last place.
  int32_t now = inFlight.load();
  while (now < max)
    if (inFlight.compare_exchange_weak(now, now + 1)) return true;
  return false;
}

int64_t zqLivePageWidth(double rootWidth, bool landscape, bool notched) {
  const double width = landscape && notched ? rootWidth - 88 : rootWidth;
  return static_cast<int64_t>(std::floor(width));
}

bool zqLiveShowsNoDevicePrompt(const ZQLiveNoDeviceInput &in) {
  return !in.dontRemind && !in.hasOwnDevice && !in.shownForAccount &&
         (!in.cloudLogin || in.cloudListReceived);
}

bool zqLiveAutoStreamChanges(int32_t wanted, int32_t requested, uint64_t count, uint64_t oldCount,
                             int32_t deviceStreamType) {
  // True for 1 to 4 and 4 to 1, false for 4 to 9 and for 1 to 1.
  const bool intoOrOutOfOne = (count == 1) != (oldCount == 1);
  return wanted != requested && intoOrOutOfOne && deviceStreamType == 4;
}

}  // namespace zq_live
