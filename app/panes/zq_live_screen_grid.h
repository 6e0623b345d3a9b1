#pragma once
// The live screen's pane area without widgets: the grid of a page for each
// pane count, cell sizes, the pane area's frame per screen shape, paging
// sums, the still picture's insets, the pane-count chooser's choices and
// their places, the landscape side panels' places, the double tap's count
// and the drag's removal zone. Sizes are in points; the pane grid
// (app/panes/screens) and the live screen apply the answers.

#include <cstdint>
#include <string>
#include <vector>

namespace zq_live {

struct ZQGridShape {
  int columns = 1;
  int rows = 1;
  bool operator==(const ZQGridShape &) const = default;
};

struct ZQGridRect {
  double x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ZQGridRect &) const = default;
};

struct ZQGridCellSize {
  int width = 0, height = 0;
  bool operator==(const ZQGridCellSize &) const = default;
};

// Columns × rows of one page; any count but 1, 4, 6, 9, 12 and 16 gives
// one pane. 6 and 12 lie down in landscape.
ZQGridShape zqGridShape(uint64_t count, bool landscape);

// The longer side over the shorter one is more than 1.7 (exactly 1.7 is
// not long). Only long screens offer 6 and 12 panes.
double zqScreenRatio(double width, double height);
bool zqIsLongScreen(double width, double height);

// The grid's bounds shared out by the page's shape, each quotient floored
// in single precision.
ZQGridCellSize zqGridCellSize(double boundsWidth, double boundsHeight, ZQGridShape shape);

// What portrait live view lays out under its panes: the middle bar (44),
// the page count and its air (30), the playback row with its labels and
// air (79) and the bottom tab bar (57), beside a notched screen's inset.
inline constexpr double kZQPortraitRowsBelowPanes = 44 + 30 + 79 + 57;

struct ZQPaneAreaInput {
  bool portrait = true;
  double screenWidth = 0, screenHeight = 0;  // main screen bounds
  bool notched = false;
  uint64_t count = 4;
  bool fishEye = false;
};
ZQGridRect zqPaneAreaFrame(const ZQPaneAreaInput &in);

// The width a page takes: the screen view's, less the two side insets in
// landscape on a notched screen, cut to whole points.
double zqGridPageWidth(double viewWidth, bool landscape, bool notched);
// The page a resting offset shows: up to a quarter page before a page's
// start counts as that page.
int64_t zqGridPageAtRest(double offsetX, double pageWidth);
// The page a released pan settles on: a quick move (at least
// kPagingFlickSpeed points a second) turns to the neighbour in its direction,
// a slow one to the nearest page, never more than one page from where the
// pan began, and inside [0, pages). `velocity` > 0 moves towards later
// pages.
constexpr double kPagingFlickSpeed = 300;
int64_t zqGridPageAfterPan(double startOffset, double offset, double velocity, double pageWidth,
                           int64_t pages);

// The still picture's insets in a pane: picture w × h, cell cw × ch; the
// still keeps the picture's display shape, centred, as the pane's picture
// does (a recorder's half-width picture shown at twice its width).
struct ZQStillInsets {
  double left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const ZQStillInsets &) const = default;
};
ZQStillInsets zqStillPictureInsets(double w, double h, double cw, double ch, bool hybridRecorder,
                                   bool fullScreen);

// The pane-count chooser: the counts offered, in the order of its buttons.
std::vector<uint64_t> zqPaneCountChoices(bool longScreen);
struct ZQChoiceFrame {
  uint64_t count = 0;
  ZQGridRect frame;
};
// In the portrait pop-over's view: a row on a long screen, else a column.
std::vector<ZQChoiceFrame> zqChooserPortraitFrames(bool longScreen, double screenWidth);
// In the landscape side panel: one column, centred on the shorter side.
std::vector<ZQChoiceFrame> zqChooserLandscapeFrames(bool longScreen, double shortSide);
// The portrait pop-over's preferred content size.
ZQGridRect zqChooserPopoverSize(bool longScreen, double screenWidth);
// The pane-count button: the third of five slots of the middle bar.
ZQGridRect zqScreenButtonFrame(double screenWidth);
// Its normal picture for a count; "" for another count.
std::string zqScreenButtonImage(uint64_t count, bool landscape);

// The landscape side panels: the pane-count and fisheye panels come in from
// the left, the stream panel from the right.
enum class ZQSidePanel { PaneCount, FishEye, Stream };
double zqSidePanelWidth(ZQSidePanel panel);
double zqSidePanelX(ZQSidePanel panel, bool shown, double screenWidth, bool notched);

// The count a double tap switches to: back to the cell's count from one
// pane, else one pane.
uint64_t zqDoubleTapCount(uint64_t current, uint64_t cellCount);

// A lifted pane whose top lies a quarter of its height or more above the
// grid is over the dustbin.
bool zqInRemovalZone(double frameTop, double frameHeight);

// "2/5": the page (from 0) and the page count.
std::string zqPageLabelText(int64_t page, int64_t pages);

}  // namespace zq_live
