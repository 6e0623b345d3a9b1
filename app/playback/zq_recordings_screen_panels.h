#pragma once
// The recordings screen's stream, segment and panel rules without widgets:
// which stream a stream-button tap asks for, which devices the segment
// overview serves, where the landscape side panels stand open and closed,
// and the zoom slider's column while it opens and closes. The screen
// (ZQRecordingsViewController, app/playback/recordings) animates its views to
// these frames.

#include <cstdint>

#include "app/playback/zq_recordings_screen_layout.h"

namespace zq_playback {

// Clear and smooth take turns: 3 (smooth) asks for 1 (clear), anything
// else for 3. The second stream is never asked for from here.
int32_t zqRecordingsNextStreamType(int32_t requested);

// The segment overview cuts a recorder's or a platform's recordings; a
// camera (type 0) is refused, and so is a platform channel unless its
// device joins the platform by access protocol 2.
bool zqRecordingsSegmentsOffered(int32_t dvrType, int32_t vmsAccessProtocol);

// The two landscape side panels: the fisheye panel slides in from the left
// over the whole height; the speed selector from the right, above the time
// bar and the home indicator. Closed, each stands just off its edge.
enum class ZQRecordingsSidePanel { FishEye, Speed };
constexpr double kZQRecordingsFishEyePanelWidth = 160;
constexpr double kZQRecordingsSpeedPanelWidth = 120;
constexpr double kZQRecordingsSidePanelSeconds = 0.25;
ZQRecordingsRect zqRecordingsSidePanelFrame(const ZQRecordingsScreen &s,
                                            ZQRecordingsSidePanel panel, bool open,
                                            double timeBarHeight);

// The zoom slider's column: it opens by growing 137 points upwards from
// the stub the zoom button gives it, and closes by sinking 167 points with
// no height left.
constexpr double kZQRecordingsSliderGrowth = 137;
constexpr double kZQRecordingsSliderSink = 167;
constexpr double kZQRecordingsSliderSeconds = 0.3;
ZQRecordingsRect zqRecordingsSliderGrownFrom(const ZQRecordingsRect &stub);
ZQRecordingsRect zqRecordingsSliderClosedFrom(const ZQRecordingsRect &open);

}  // namespace zq_playback
