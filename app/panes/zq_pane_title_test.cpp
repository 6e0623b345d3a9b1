#include "app/panes/zq_pane_title.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zq_live::ZQPaneTitleBox;
using zq_live::ZQPaneTitleFit;
using zq_live::ZQPaneTitleParts;
using zq_live::ZQPaneTitleRoom;

// A font of fixed widths: 7 px a Latin character, 12 px a Chinese one.
int measure(const std::string &text) {
  int width = 0;
  for (const unsigned char c : text) {
    if (c < 0x80)
      width += 7;
    else if ((c & 0xC0) != 0x80)
      width += 12;
  }
  return width;
}

// What the pane draws, with the cut name as "<name>…".
std::string drawn(const ZQPaneTitleParts &parts, const ZQPaneTitleFit &fit) {
  return fit.nameCut ? "<" + parts.name + ">…" : parts.name + fit.after;
}

TEST(ZQPaneTitleFit, TheRateGivesWayThenTheStreamAndTheNameIsCutOnlyWhenItAloneIsTooWide) {
  // "(标清)" 38 px, " 743.5Kbps 0.4%" 105 px, " 743.5Kbps" 70 px.
  const std::string stream = "(标清)", rate = "743.5Kbps 0.4%";
  struct Case {
    const char *name;  // 35, 91 and 259 px
    int window;        // the grid's width: portrait, landscape
    int panes;         // per page, in a square
    const char *shown;
  } cases[] = {
      {"Cam 1", 390, 1, "Cam 1(标清) 743.5Kbps 0.4%"},
      {"Cam 1", 390, 4, "Cam 1(标清) 743.5Kbps 0.4%"},
      {"Cam 1", 390, 9, "Cam 1(标清)"},
      {"Cam 1", 390, 16, "Cam 1(标清)"},
      {"Cam 1", 844, 16, "Cam 1(标清) 743.5Kbps 0.4%"},
      {"Demo camera 3", 390, 1, "Demo camera 3(标清) 743.5Kbps 0.4%"},
      {"Demo camera 3", 390, 4, "Demo camera 3(标清)"},
      {"Demo camera 3", 390, 9, "Demo camera 3"},
      {"Demo camera 3", 390, 16, "<Demo camera 3>…"},
      {"Demo camera 3", 844, 1, "Demo camera 3(标清) 743.5Kbps 0.4%"},
      {"Demo camera 3", 844, 4, "Demo camera 3(标清) 743.5Kbps 0.4%"},
      {"Demo camera 3", 844, 9, "Demo camera 3(标清) 743.5Kbps 0.4%"},
      {"Demo camera 3", 844, 16, "Demo camera 3(标清)"},
      {"Warehouse loading dock north entrance", 390, 1,
       "Warehouse loading dock north entrance(标清)"},
      {"Warehouse loading dock north entrance", 390, 4, "<Warehouse loading dock north entrance>…"},
      {"Warehouse loading dock north entrance", 390, 16,
       "<Warehouse loading dock north entrance>…"},
      {"Warehouse loading dock north entrance", 844, 1,
       "Warehouse loading dock north entrance(标清) 743.5Kbps 0.4%"},
      {"Warehouse loading dock north entrance", 844, 4,
       "Warehouse loading dock north entrance(标清) 743.5Kbps 0.4%"},
      {"Warehouse loading dock north entrance", 844, 9, "Warehouse loading dock north entrance"},
      {"Warehouse loading dock north entrance", 844, 16,
       "<Warehouse loading dock north entrance>…"},
  };
  for (const Case &c : cases) {
    const int across = c.panes == 1 ? 1 : c.panes == 4 ? 2 : c.panes == 9 ? 3 : 4;
    ZQPaneTitleRoom room;
    room.paneWidth = c.window / across;
    room.paneHeight = room.paneWidth * 9 / 16;
    room.fullScreenMark = c.panes == 1;  // offered on one pane only
    // The label keeps 2 px each side for the letters' outline.
    const int width = zq_live::zqPaneTitleBox(room).width - 4;
    const ZQPaneTitleParts parts{c.name, stream, rate};
    SCOPED_TRACE(::testing::Message() << c.name << " at " << c.window << " wide, " << c.panes
                                      << " panes: " << width << " px");
    EXPECT_EQ(drawn(parts, zq_live::zqFitPaneTitle(parts, width, measure)), c.shown);
  }
}

TEST(ZQPaneTitleFit, EachFormAtTheWidthItTakesExactlyAndOnePixelLess) {
  const ZQPaneTitleParts parts{"Gate", "(高清)", "1.25Mbps 12.5%"};  // 28 + 38 + 105
  struct Case {
    int width;
    ZQPaneTitleFit fit;
  } cases[] = {
      {171, {"(高清) 1.25Mbps 12.5%", false}},
      {170, {"(高清) 1.25Mbps", false}},
      {129, {"(高清) 1.25Mbps", false}},
      {128, {"(高清)", false}},
      {66, {"(高清)", false}},
      {65, {"", false}},
      {28, {"", false}},
      {27, {"", true}},
      {0, {"", true}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(zq_live::zqFitPaneTitle(parts, c.width, measure), c.fit);
  }
  // Parts that are not there are not waited for.
  EXPECT_EQ(zq_live::zqFitPaneTitle({"Gate", "", "743Kbps"}, 84, measure),
            (ZQPaneTitleFit{" 743Kbps", false}));
  EXPECT_EQ(zq_live::zqFitPaneTitle({"Gate", "", "743Kbps"}, 83, measure),
            (ZQPaneTitleFit{"", false}));
  EXPECT_EQ(zq_live::zqFitPaneTitle({"Gate - CH 1", "", ""}, 76, measure),
            (ZQPaneTitleFit{"", true}));
}

TEST(ZQPaneTitleFit, TheLineIsTheWholeTitleAndTheRateHasAShortFormOnlyWithALossShare) {
  EXPECT_EQ(zq_live::zqPaneTitleText({"Demo camera 3", "(标清)", "743Kbps 0.4%"}),
            "Demo camera 3(标清) 743Kbps 0.4%");
  EXPECT_EQ(zq_live::zqPaneTitleText({"Demo camera 3", "(标清)", ""}), "Demo camera 3(标清)");
  EXPECT_EQ(zq_live::zqPaneTitleText({"Gate - CH 1", "", ""}), "Gate - CH 1");
  EXPECT_EQ(zq_live::zqPaneRateForms("743Kbps 0.4%"),
            (std::vector<std::string>{"743Kbps 0.4%", "743Kbps"}));
  EXPECT_EQ(zq_live::zqPaneRateForms("1.25Mbps"), (std::vector<std::string>{"1.25Mbps"}));
  EXPECT_TRUE(zq_live::zqPaneRateForms("").empty());
}

TEST(ZQPaneTitleFit, TheStripStopsShortOfTheMarksShownAtTheBottomRight) {
  struct Case {
    int left, right;
    bool fullScreen, fishEye;
    ZQPaneTitleBox box;
  } cases[] = {
      {6, 6, false, false, {6, 178, 183, 22}},  // to 6 px short of the edge
      {6, 6, true, false, {6, 178, 161, 22}},   // the full-screen button at 167
      {6, 6, false, true, {6, 178, 135, 22}},   // the fisheye button at 141
      {6, 6, true, true, {6, 178, 135, 22}},
      // Clear of a tool column over the left end, the right end.
      {60, 6, false, false, {60, 178, 129, 22}},
      {6, 60, false, false, {6, 178, 129, 22}},
      {6, 20, true, false, {6, 178, 161, 22}},  // the button nearer the middle
      {6, 60, true, false, {6, 178, 129, 22}},  // the column nearer the middle
      {190, 6, false, true, {190, 178, 0, 22}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.left << " " << c.right << " " << c.fullScreen << c.fishEye);
    EXPECT_EQ(zq_live::zqPaneTitleBox({195, 200, c.left, c.right, c.fullScreen, c.fishEye}), c.box);
  }
  // Above a bar across the pane's foot (a time line over it), as wide.
  EXPECT_EQ(zq_live::zqPaneTitleBox({195, 200, 6, 6, false, false, 50}),
            (ZQPaneTitleBox{6, 128, 183, 22}));
}

// The segment overview turned, at 1280x701: its strip along the foot, its
// count buttons at the left edge's middle, its segment buttons at the
// right's, its head and range bar along the top.
TEST(ZQPaneTitleFit, TheStripStandsClearOfTheControlsLaidOverThePane) {
  using zq_live::ZQPaneTitleEnds;
  const ZQPaneTitleBox strip{0, 626, 1280, 75}, count{0, 291, 60, 120}, buttons{1221, 269, 44, 162},
      head{0, 0, 1280, 44}, range{0, 44, 1280, 33}, column{0, 0, 60, 701};
  const std::vector<ZQPaneTitleBox> overview = {head, range, strip, count, buttons};
  struct Case {
    const char *what;
    ZQPaneTitleBox pane;
    std::vector<ZQPaneTitleBox> overs;
    ZQPaneTitleEnds ends;
  } cases[] = {
      {"four, top left: beside the count buttons", {0, 0, 640, 350}, overview, {66, 0, 0}},
      {"four, top right: short of the segment buttons", {640, 0, 640, 350}, overview, {0, 65, 0}},
      {"four, bottom left: above the strip", {0, 350, 640, 351}, overview, {0, 0, 75}},
      {"nine, top left: nothing reaches it", {0, 0, 426, 233}, overview, {0, 0, 0}},
      {"nine, middle left: the buttons above it", {0, 233, 426, 233}, overview, {0, 0, 0}},
      {"nine, bottom middle: above the strip", {426, 466, 426, 235}, overview, {0, 0, 75}},
      {"one pane: a tool column down its left, the strip",
       {0, 0, 1280, 701},
       {column, strip},
       {66, 0, 75}},
      {"nothing over it", {0, 0, 640, 350}, {}, {0, 0, 0}},
      {"an empty control", {0, 0, 640, 350}, {{0, 340, 0, 0}}, {0, 0, 0}},
  };
  for (const Case &c : cases) {
    const ZQPaneTitleEnds ends = zq_live::zqPaneTitleEnds(c.pane, c.overs);
    EXPECT_EQ(ends, c.ends) << c.what << ": " << ends.left << " " << ends.right << " "
                            << ends.bottom;
  }
}

}  // namespace
