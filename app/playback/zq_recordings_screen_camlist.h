#pragma once
// The recording channel picker without widgets: the record-type code a
// picked channel searches with, and the picker's frames in portrait and
// landscape (the head bar, the device tree under the record-type panel,
// the date-time panel with its title, calendar and start-time wheels) and
// the place of the search icon. Points, from the main screen's bounds at
// the moment of the layout (W × H).

#include <cstdint>
#include <optional>
#include <string>

#include "app/playback/zq_recordings_screen_layout.h"
#include "app/playback/zq_recordings_screen_time_line.h"

namespace zq_playback {

// A camera's channel (the channel's own `DVRType` 0) and a channel of an
// "SDK2" device search all types; any other the kinds ticked (1 for none or
// all of them).
int32_t zqCameraListRecordType(int32_t channelDvrType, const std::string &sdkType,
                               const ZQRecordKinds &ticked);

// Added to the calendar's height when the shown month takes `rows` week
// rows: 50 for six, else 0.
double zqCameraListExtraHeight(int64_t rows);

// The record-type panel above the tree: its button's row, then the panel
// when open.
constexpr double kZQCameraListTypeRowHeight = 56;
constexpr double kZQCameraListTypePanelBottom = 276;
// The landscape date-time panel: the calendar, then the wheels beside it.
constexpr double kZQCameraListLandPanelWidth = 636;
constexpr double kZQCameraListLandCalendarWidth = 406;

struct ZQCameraListFrames {
  double headHeight = 64;                    // the head bar
  double barInset = 0;                       // the head bar's left and right buttons from its edges
  ZQRecordingsRect tree;                     // in the container under the head bar
  ZQRecordingsRect panel;                    // the date-time panel, in the screen
  ZQRecordingsRect title, calendar, wheels;  // in the panel
  ZQRecordingsRect line;                     // the wheels' separator, in the wheels
};
ZQCameraListFrames zqCameraListFrames(const ZQRecordingsScreen &s, bool landscape,
                                      double extraHeight, bool typePanelOpen);

// The search icon's left offset in the search bar when it is centred with
// the placeholder (`placeholderWidth` wide, after the icon and a gap).
double zqCameraListCentredSearchIcon(const ZQRecordingsScreen &s, bool landscape,
                                     double placeholderWidth);
// Where the icon goes at a layout: the centred place, or 11 when the
// placeholder does not fit; nothing while the field is edited (it stays at
// the left).
std::optional<double> zqCameraListSearchIconLeft(const ZQRecordingsScreen &s, bool editing,
                                                 double placeholderWidth, double centred);

}  // namespace zq_playback
