#pragma once
// The start-time wheels' geometry without widgets: the sizes of their rows,
// the margins a layout pass gives the wheel area in landscape and portrait,
// and where the wheel view's builder puts each of its parts under those
// margins. Points throughout; the view (app/playback/widgets) puts them on
// its widgets.

#include "app/playback/zq_recordings_screen_layout.h"

namespace zq_playback {

// Every column is 65 wide with rows 60 high in landscape, 85 and 53 in
// portrait.
double zqStartTimeColumnWidth(bool islandScreen);
double zqStartTimeRowHeight(bool islandScreen);
// A row label as it is made: 100 wide in the first column, 50 in the
// others, 60 high (the wheel then fits it to its column and row).
constexpr double kZQStartTimeRowLabelHeight = 60;
double zqStartTimeRowLabelWidth(int component);

// The builder's margins: the wheel area's left, right, top and bottom
// spaces and the bottom insets of the portrait confirm button and of its
// caption. The builder's own values hold until the first layout pass.
struct ZQStartTimeSpaces {
  double leftSpace = 0, rightSpace = 0, topSpace = 10, bottomSpace = 10;
  double trueBtnBottomSpace = 0, trueLbelBottomSpace = 0;
  bool islandScreen = false;

  bool operator==(const ZQStartTimeSpaces &) const = default;
};

enum class ZQStartTimeOrientation { Portrait, Landscape, Other };

// A layout pass. Landscape: the wheel area 200 wide in the middle of the
// view, 10 from its top and 35 from its bottom. Portrait: 290 wide in the
// middle of the main screen, 10 from the top and from the confirm button,
// which sits 34 above the bottom on a notched screen, 20 on a
// home-indicator tablet, else on the bottom. Another orientation changes
// nothing.
ZQStartTimeSpaces zqStartTimeLayoutPass(const ZQStartTimeSpaces &spaces, ZQStartTimeOrientation o,
                                        double viewWidth, const ZQRecordingsScreen &screen);

// The parts of a view `width` x `height` under the margins:
// - the portrait confirm button and its caption, 44 high across the view,
//   each its own bottom inset above the view's bottom, the separator along
//   the button's top edge (they show in portrait only);
// - the wheel area: the margins inside the view, its bottom `bottomSpace`
//   above the portrait button while that shows, else above the view's
//   bottom;
// - the wheels: as many whole rows as fit the area, an odd number (at least
//   one) so that the chosen row stands in the middle, centred in it;
// - the landscape confirm button: 200 x 40, centred, 15 above the bottom.
constexpr double kZQStartTimeBarHeight = 44;
struct ZQStartTimeFrames {
  ZQRecordingsRect wheelArea, wheels, trueButton, trueLabel, lineView, landButton;
};
ZQStartTimeFrames zqStartTimeFrames(const ZQStartTimeSpaces &spaces, double width, double height);

}  // namespace zq_playback
