#pragma once
// The geometry the files manager and the picture viewer choose by screen
// class and orientation: bar heights, the top bar buttons' side insets, the
// back button's place and the grid's square items.

#include <optional>
#include <utility>

enum class ZQFilesScreenKind { Plain, Notched, LargeTablet };

// From the main screen's mode in pixels (width, height); a screen that
// cannot report its mode is plain.
ZQFilesScreenKind zqFilesScreenKind(std::optional<std::pair<int, int>> modePixels);
// The kind of the screen the app runs on now.
ZQFilesScreenKind zqCurrentFilesScreenKind();

struct ZQFilesManagerLayout {
  int topBarHeight = 64;
  int bottomBarHeight = 49;
  int barButtonInset = 0;  // left and right
  int backX = 0;
  int backY = 20;
};
ZQFilesManagerLayout zqFilesManagerLayout(ZQFilesScreenKind kind, bool landscape);

// The side of one grid square for a screen `width` points wide: four to a
// row in portrait, seven otherwise.
double zqFilesItemSide(double width, bool landscape);
int zqFilesItemsPerRow(bool landscape);

struct ZQPictureViewerLayout {
  int topBarHeight = 64;
  int toolBarHeight = 49;
  int leftInset = 0;
  int rightInset = 5;
};
ZQPictureViewerLayout zqPictureViewerLayout(ZQFilesScreenKind kind, bool landscape);

// The picture's size fitted into the screen (SW × SH), keeping its shape; a
// portrait-shaped picture of an HNVR device is shown at twice its width.
std::pair<double, double> zqFitPicture(double width, double height, double screenWidth,
                                       double screenHeight, bool hnvr);
