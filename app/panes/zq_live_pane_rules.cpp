/*
 * Turns a pane's record, layout and input flags into plain values, and judges taps, drags and
 * pans. A binding reads the record into a ZQPaneBinding, and zqBindPane then marks the record so
 * that the next binding resets the zoom. The gesture methods share one process-wide object, so a
 * tap or drag on one pane affects what another accepts. A drag that was admitted has to be ended
 * through dragStep before single taps are let in again.
 */
#include "app/panes/zq_live_pane_rules.h"

#include <cmath>

#include "platform/foundation/clock.h"

namespace zq_live {

std::string zqPaneTitle(const std::string &deviceName, const std::string &channelName,
                        uint64_t currentLayout) {
  if (currentLayout != 1) return channelName;
  if (!deviceName.empty() && !channelName.empty()) return deviceName + " - " + channelName;
  return deviceName.empty() ? channelName : deviceName;
}

ZQPaneBinding zqPaneBindingFor(ZQLiveCellBean &cell, const ZQPaneBindingInput &in) {
  ZQPaneBinding b;
  const uint64_t layout = in.currentScreenNumbersState;
  const auto channel = cell.channelInfo;
  const bool hasChannel = cell.cellStatus.load() == 1 && channel != nullptr;

  std::string deviceName;
  if (layout == 1 && channel) {
    if (const auto device = cell.deviceInfo()) deviceName = device->getDeviceName();
  }
  b.title = zqPaneTitle(
      deviceName, channel ? channel->channelDetailInfo()->channelName() : std::string(), layout);

  switch (layout) {
    case 6:
    case 9:
    case 12:
      b.progressFontPt = 9;
      b.progressTop = 8;
      break;
    case 1:
    case 4:
      b.progressFontPt = 10;
      b.progressTop = 8;
      break;
    case 16:
      b.progressFontPt = 8;
      // The short side is tested first to avoid dividing by zero. 812 by 375 gives about 2.17 and
      // takes the tighter placement; 1024 by 768 gives about 1.33 and leaves both sizes at 0, so
      // the widget keeps its own.
      if (in.screenShortSide > 0 && in.screenLongSide / in.screenShortSide > 1.7) {
        b.progressTop = 4;
        b.indicatorSide = 30;
      }
      break;
    default: break;
  }

  if (hasChannel) {
    const int64_t state = channel->streamState();
    b.spinnerShown = state != 3 && state != 2;
  }
  b.recordingMarked = cell.isRecording.load();
  b.ptzViewShown = layout == 1 && in.isShowPTZControl && hasChannel;

  b.resetZoom = cell.isResumeZoom.load();
  if (!b.resetZoom) {
    b.scale = cell.liveScale;
    b.centerX = cell.liveCenterX;
    b.centerY = cell.liveCenterY;
    // A fisheye bowl overrides the stored zoom just copied; the block below then replaces all
    // three values together.
    if (in.fishEyeModeActive && cell.isFishEyeBowl.load()) b.resetZoom = true;
  }
  if (b.resetZoom) {
    b.scale = 1;
    b.centerX = 0.5;
    b.centerY = 0.5;
  }
  return b;
}

ZQPaneBinding zqBindPane(ZQLiveCellBean &cell, const ZQPaneBindingInput &in) {
  ZQPaneBinding b = zqPaneBindingFor(cell, in);
  // Set after the values are read: set earlier, it would make this binding reset the zoom too.
  cell.isResumeZoom = true;
  return b;
}

int zqOffLineLabelSize(uint64_t layout) {
  switch (layout) {
    case 1: return 15;
    case 4: return 13;
    case 6: return 12;
    case 9:
    case 12: return 10;
    default: return 9;
  }
}

ZQPaneRightMark zqPaneRightMark(bool isMicro, bool isPlayAudio) {
  if (isPlayAudio && !isMicro) return ZQPaneRightMark::Speaker;
  if (isMicro && !isPlayAudio) return ZQPaneRightMark::TalkBack;
  if (!isMicro && !isPlayAudio) return ZQPaneRightMark::Hidden;
  return ZQPaneRightMark::Unchanged;
}

ZQLivePaneGestures &ZQLivePaneGestures::shared() {
  static ZQLivePaneGestures gestures;
  return gestures;
}

bool ZQLivePaneGestures::acceptSingleTap(bool segmentScreen) {
  if (segmentScreen) return true;
  const double now = platform::Clock::current()->wallNow();
  // A time before the last one (the clock was set back) starts afresh.
  if (lastSingleTapTime_ > 0 && now > lastSingleTapTime_ &&
      now - lastSingleTapTime_ < kSingleTapWindow)
    return false;
  // A refused tap does not get here, so the window runs from the last accepted tap and repeated
  // quick taps cannot extend it.
  lastSingleTapTime_ = now;
  return true;
}

ZQPaneDoubleTap ZQLivePaneGestures::doubleTap(double scale, bool fishEyeMode, bool bowlPane,
                                              int64_t playStyle, uint64_t currentLayout) {
  const double now = platform::Clock::current()->wallNow();
  const double since = now - lastDoubleTapTime_;
  if (lastDoubleTapTime_ > 0 && since > 0 && since < kDoubleTapWindow)
    return ZQPaneDoubleTap::Ignored;
  lastDoubleTapTime_ = now;
  // Zoom is tested first, so a zoomed picture is reset even in play style 1 or on a fisheye page.
  if (scale != 1) return ZQPaneDoubleTap::ResetZoom;
  if (fishEyeMode && bowlPane) return ZQPaneDoubleTap::ResumeBowl;
  if (playStyle == 1 || (fishEyeMode && currentLayout == 1)) return ZQPaneDoubleTap::Nothing;
  return ZQPaneDoubleTap::SwitchLayout;
}

bool ZQLivePaneGestures::admitDrag(int64_t playStyle, bool fishEyeMode) {
  if (playStyle == 1 || fishEyeMode || fullScreenModeActive) return false;
  if (paneDragActive_) return false;
  // Claimed after all refusals, so a refused attempt leaves the flag as it was.
  paneDragActive_ = true;
  return true;
}

bool ZQLivePaneGestures::dragStep(ZQPaneDragState state, int64_t playStyle) {
  if (playStyle == 1) return false;
  if (state == ZQPaneDragState::Ended || state == ZQPaneDragState::Cancelled)
    paneDragActive_ = false;
  return true;
}

void ZQLivePaneGestures::resetForTests() { *this = ZQLivePaneGestures(); }

bool zqPaneHandsPanToPaging(double dx, double dy, double width, double scale, double centerX,
                            bool fishEyeMode) {
  if (fishEyeMode) return false;
  const float ratio = std::fabs(static_cast<float>(dx) / static_cast<float>(dy));
  // Written as a negated test so that 0/0, which is NaN, is refused as well. A dy of 0 with some
  // dx gives infinity and passes.
  if (!(ratio > 0.5f)) return false;
  // The width cancels out, leaving half the visible share: 0.5 at scale 1, 0.25 at scale 2. At
  // scale 2 a centre of 0.25 therefore touches the left edge and 0.75 the right.
  const double edge = (width * 0.5) / (scale * width);
  if (dx >= 0 && centerX <= edge) return true;
  if (dx <= 0 && centerX >= 1 - edge) return true;
  return false;
}

}  // namespace zq_live
