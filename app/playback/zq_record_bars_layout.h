#pragma once
// Where the recordings screen's small views put their contents, without
// widgets: the head bar in its three layouts, the tool bars' button slots,
// the delete target's picture and colours, the date pill, the landscape
// and full-screen strips, the calendar panel, the time-line frame and the
// zoom button with its slider. Points throughout; the views in
// app/playback/screens put these frames on their widgets.

#include <cstdint>
#include <string>
#include <vector>

#include "app/playback/zq_recordings_screen_layout.h"

namespace zq_playback {

// ---------------------------------------------------------------- head bar

// The bar's own frame in each layout is the screen layout's zqHeadBarFrame.

// The standard elements of a bar W x H, in its bottom 44 points: the left
// button and the fisheye exit at the left edge, the channel-list button
// at the right edge, a 200-point title in the middle. Landscape adds the
// sound button 6 points left of the list button and the full-screen and
// fisheye buttons (one place, the owner shows one) 50 points left of that.
struct ZQHeadBarPlaces {
  ZQRecordingsRect left, list, title, exitFishEye;
  ZQRecordingsRect sound, fullScreen, fishEye;  // landscape
};
ZQHeadBarPlaces zqHeadBarPlaces(double W, double H);

// The full-screen button where it is made, before any landscape layout
// moves it: 108 points in from the bar's right end, in the row under the
// status bar.
ZQRecordingsRect zqHeadBarFullScreenButtonAtCreation(const ZQRecordingsScreen &s,
                                                     const ZQRecordingsRect &bar);

// --------------------------------------------------------------- tool bars

enum class ZQRecordToolBar { Middle, Bottom, Left, Right, FullScreen };

// Slot i (from 0) of a bar: the portrait bars share the screen's width in
// fifths (the middle bar's 44-point squares centred on the bar's height,
// the bottom bar's 57-high slots 49 wide on a 480-point screen, else 70);
// the side bars stack 44-point squares 54 apart, the left one 16 in.
ZQRecordingsRect zqRecordToolBarSlot(ZQRecordToolBar bar, int i, double screenWidth,
                                     double screenHeight, double barHeight);

// ------------------------------------------------------------ delete target

constexpr double kZQRecordDeleteImageSide = 36;
ZQRecordingsRect zqRecordDeleteImageFrame(double width, double height);
struct ZQRecordDeleteLook {
  std::uint32_t background;
  const char *image;
};
ZQRecordDeleteLook zqRecordDeleteLook(bool open);

// ---------------------------------------------------------------- date pill

// The pill W x H with `dateWidth` and `timeWidth` the widths of the date
// and time texts: with the alarm-event button, it at the left, a 1-point
// line after it and the search area the rest; without, the search area
// the whole pill. The clock icon and the two labels sit in one group
// centred over the search area; its frames are the group's own.
struct ZQChoseDatePlaces {
  bool alarmShown = false;
  ZQRecordingsRect alarm, line, search, group;
  ZQRecordingsRect icon, date, time;  // in the group
};
ZQChoseDatePlaces zqChoseDatePlaces(double W, double H, double dateWidth, double timeWidth,
                                    bool alarm);
constexpr double kZQChoseDatePillRadius = 17.5;
constexpr double kZQChoseDateSearchRadius = 17;

// ------------------------------------------------------------------- strips

// Button i of a strip of 57 x 50 squares, and the thin lines between n of
// them, 40 high, centred on the strip's height.
constexpr double kZQStripButtonWidth = 57;
constexpr double kZQStripHeight = 50;
ZQRecordingsRect zqStripButton(int i);
std::vector<ZQRecordingsRect> zqStripSeparators(int n, double stripWidth, double stripHeight);

// ------------------------------------------------------------ calendar panel

// 50 points more for a month spread over six week rows.
double zqCalendarPanelExtraHeight(int weekRows);

// The panel and its parts: in landscape a box 636 wide in the middle of
// the screen, the month beside the wheels under the title; in portrait a
// sheet across the bottom, the title, the month, then the wheels over the
// bottom inset. `bottomInset` is the portrait one (34 notched, 20 on a
// large tablet), `extra` the six-row allowance.
struct ZQCalendarPanelFrames {
  ZQRecordingsRect panel, title, calendar, picker, pickerLine;
};
ZQCalendarPanelFrames zqCalendarPanelFrames(double screenWidth, double screenHeight, bool land,
                                            double bottomInset, double extra);
// The calendar where the panel makes it, before the first layout.
ZQRecordingsRect zqCalendarPanelCalendarAtCreation(double screenWidth, double screenHeight);

// ---------------------------------------------------------- time-line frame

// The frame W x H: the line filling it, the red middle line 1.2 wide at
// its centre, and over the top the date (right-aligned) and time
// (left-aligned) labels either side of the middle line, 17 points apart.
struct ZQTimeBgPlaces {
  ZQRecordingsRect timeLine, middleLine, dateLabel, timeLabel;
};
ZQTimeBgPlaces zqTimeBgPlaces(double W, double H);

// --------------------------------------------------------------- zoom button

// The zoom button's pictures and its slider's background for a button at
// (x, y): 36 x 36 on it in landscape and full screen, 30 x 30 three points
// right of it upright.
struct ZQPinchButtonLook {
  const char *normal, *selected, *scale;
  ZQRecordingsRect background;
};
ZQPinchButtonLook zqPinchButtonLook(bool land, double x, double y);
// The background where it is made: the portrait one.
ZQRecordingsRect zqPinchButtonBackgroundAtCreation(double x, double y);

// The slider: 100 x 18 turned upright, so 18 wide and 100 high, centred
// one point right of the background's middle and 10 points above it (a
// background of no size when none has been made yet).
constexpr double kZQPinchSliderLength = 100;
constexpr double kZQPinchSliderThickness = 18;
constexpr double kZQPinchSliderMinimum = 0;
constexpr double kZQPinchSliderMaximum = 6;
constexpr double kZQPinchSliderStart = 1;
ZQRecordingsRect zqPinchSliderFrame(double backgroundWidth, double backgroundHeight);

}  // namespace zq_playback
