#pragma once
// The time-range chooser's geometry without widgets: the frame of every
// view in portrait and in landscape, in points, from the main screen's
// bounds and display mode at the moment of the layout. The screen
// (app/playback/segments) puts them on its views.

#include "app/panes/zq_live_screen_layout.h"

namespace zq_playback {

using ZQSectionTimeSelectRect = zq_live::ZQLiveRect;

// Each frame in the coordinates of the view that holds it: the head, the
// scroll view on the screen; the buttons and the title in the head; the
// pickers in the scroll view's content; caption and wheels in each picker.
struct ZQSectionTimeSelectFrames {
  ZQSectionTimeSelectRect head, back, ok, title, scroll;
  double contentWidth = 0, contentHeight = 0;
  ZQSectionTimeSelectRect startPicker, endPicker;
  ZQSectionTimeSelectRect caption, dateWheel, timeWheel;
};

ZQSectionTimeSelectFrames zqSectionTimeSelectFrames(const zq_live::ZQLiveScreenProfile &screen,
                                                    bool portrait);

}  // namespace zq_playback
