/*
 * Holds small rules that keep no state: each function works out a stream type, a yes or no, or a
 * frame from its arguments alone, and the caller applies the result. The side panel's frame takes
 * its insets from the layout code, so both follow the same screen shape.
 */
#include "app/playback/zq_recordings_screen_panels.h"

namespace zq_playback {

int32_t zqRecordingsNextStreamType(int32_t requested) { return requested == 3 ? 1 : 3; }

// The protocol matters for type 2 alone: (1, 0) is offered, (2, 1) is not.
bool zqRecordingsSegmentsOffered(int32_t dvrType, int32_t vmsAccessProtocol) {
  if (dvrType == 0) return false;
  return dvrType != 2 || vmsAccessProtocol == 2;
}

ZQRecordingsRect zqRecordingsSidePanelFrame(const ZQRecordingsScreen &s,
                                            ZQRecordingsSidePanel panel, bool open,
                                            double timeBarHeight) {
  const ZQRecordingsInsets in = zqRecordingsInsets(s);
  const double W = s.width, H = s.height;
  if (panel == ZQRecordingsSidePanel::FishEye) {
    const double w = kZQRecordingsFishEyePanelWidth;
    return {open ? in.e : -w, 0, w, H};
  }
  const double w = kZQRecordingsSpeedPanelWidth;
  // Open on a notched 844 x 390 screen with a bar of 50: x = 844 - 120 - 44 = 680, height = 390 -
  // 50 - 21 = 319.
  return {open ? W - w - in.e : W + w, 0, w, H - timeBarHeight - in.t};
}

ZQRecordingsRect zqRecordingsSliderGrownFrom(const ZQRecordingsRect &stub) {
  return {stub.x, stub.y - kZQRecordingsSliderGrowth, stub.width,
          stub.height + kZQRecordingsSliderGrowth};
}

// Expects the grown frame, not the stub, since the sink is measured from the grown top.
ZQRecordingsRect zqRecordingsSliderClosedFrom(const ZQRecordingsRect &open) {
  return {open.x, open.y + kZQRecordingsSliderSink, open.width, 0};
}

}  // namespace zq_playback
