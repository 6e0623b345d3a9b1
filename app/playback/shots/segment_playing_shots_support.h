#pragma once
// What the segment playing screen's shots share: the screen opened as the
// segment overview opens it, over the tests' model, on a logged-in "SDK3"
// recorder's channel "大门" whose pane holds two recordings of 2024-03-10
// and the segment 10:00–12:00, in a key window of its own (so that its
// layout reads that size) over scratch settings; the pane playing ffmpeg's
// test pattern, drawn as the render timer draws it. The display mode and
// layout flags go back when the window goes.

#include <QSize>
#include <QWidget>
#include <optional>

#include "app/playback/segments/zq_section_record_playing_view_controller.h"

struct SegmentPlayingShot {
  QWidget *window;
  ZQSectionRecordPlayingViewController *screen;
};

// The screen in the window `name` of `size` (landscape when wider than
// high) on a screen of display mode `mode`, shown, its pane playing a
// test pattern of `picture` pixels.
SegmentPlayingShot segmentPlayingShotWindow(const char *name, QSize size, std::optional<QSize> mode,
                                            QSize picture = {640, 360});

// The screen's shots, one per concern, each registered from
// registerRecordingsShots().
void registerSegmentPlayingLayoutShots();  // portrait, landscape, full screen
void registerSegmentPlayingPanesShots();   // fisheye mode and its panel
// controls: the speed selector, the date picker
void registerSegmentPlayingControlsShots();
// bars: the landscape bars shown and hidden, the landscape speed panel,
// the zoom slider, full screen with a tall picture
void registerSegmentPlayingBarsShots();
