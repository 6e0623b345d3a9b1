#pragma once
// The recording calendar's title bar and day indicator without widgets: the
// month text the owners write into the title, the bar's parts around a text
// of a given width (the arrows follow the text), and the circle an
// indicator draws whatever its size. Points.

#include <cstdint>
#include <string>

#include "app/playback/zq_recordings_screen_layout.h"

namespace zq_playback {

// The calendar's title for a month: year and month, unpadded, joined by a
// hyphen ("2025-1", "2024-12").
std::string zqCalendarMonthTitle(uint64_t year, uint64_t month);

// What the title bar shows before an owner writes a month.
inline constexpr const char *kZQCalendarTitleInitialText = "2018";

// The title bar `width` x `height` around a month text `textWidth` wide and
// `textHeight` high: the text centred; the arrows 30 x 30, 10 points
// clear of the text on each side; the close button 36 x 36, 8 points in
// from the right edge; all centred across the bar's height; the separator
// a 1-point line across the bar, its top at 44.
struct ZQCalendarTitleFrames {
  ZQRecordingsRect text, prev, next, close, line;
};
ZQCalendarTitleFrames zqCalendarTitleFrames(double width, double height, double textWidth,
                                            double textHeight);

// The indicator's circle, 40 points across. Its layer's frame is
// ((w - 40) / 4, (h - 40) / 4, 40, 40) and the ellipse's box inside the
// layer the same rectangle in the layer's coordinates, so that the circle
// sits in the middle of the view: `circle`, in the view's coordinates.
struct ZQCalendarIndicatorCircle {
  ZQRecordingsRect layer, ellipse, circle;
};
ZQCalendarIndicatorCircle zqCalendarIndicatorCircle(double width, double height);

}  // namespace zq_playback
