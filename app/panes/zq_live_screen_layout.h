#pragma once
// The live screen's geometry without widgets: the device and screen tests
// its layouts read (notch, large tablet, "iPhone 5" model, a 480-point
// screen, a long screen) and the frames of the head bar, the pane area, the
// middle bar, the bottom view, the tool columns and the fisheye strip in
// portrait, landscape and portrait full screen, and a button's pictures by
// state. Points throughout; the live screen (app/live/screens) applies them
// to its views, and the playback, device list and Wi-Fi layouts start from
// its screen profile.

#include <cstdint>
#include <iosfwd>
#include <string>

namespace zq_live {

struct ZQLiveRect {
  double x = 0, y = 0, width = 0, height = 0;
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  double centerY() const { return y + height / 2; }
  bool operator==(const ZQLiveRect &o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};
// "(x, y, width, height)", for logs and test messages.
std::ostream &operator<<(std::ostream &os, const ZQLiveRect &r);

// What the layouts know of the phone at the moment of a call.
struct ZQLiveScreenProfile {
  double width = 0, height = 0;           // the main screen's bounds
  int32_t modeWidth = 0, modeHeight = 0;  // the display mode's pixels; 0 when none
  std::string deviceName;                 // the phone's model name

  double longSide() const { return width > height ? width : height; }
  double shortSide() const { return width > height ? height : width; }
  bool isNotched() const;
  // A large tablet's display mode (and not notched).
  bool isLargeTablet() const;
  bool isIPhone5() const;      // the model name contains "iPhone 5"
  bool isSmallScreen() const;  // bounds exactly 480 high
  bool isLongScreen() const;   // long side over short side above 1.7
  double statusBarOffset() const { return isNotched() ? 44 : 20; }
  double portraitHeadHeight() const { return isNotched() ? 88 : 64; }
  double landscapeSideInset() const { return isNotched() ? 44 : 0; }
  // Under the bottom bar and the full-screen pane: 34 notched, 20 on a large
  // tablet, else 0.
  double bottomInset() const;
  // The safe area's bottom edge: 34 in portrait and 21 in landscape when
  // notched, 20 on a large tablet, else 0.
  double safeBottomInset(bool portrait) const;
};

enum class ZQLiveLayoutMode { Portrait, Landscape, FullScreen };

// The head bar in a mode; every frame but `head` is inside the head view.
// The flags say which views the mode moves or shows at all.
struct ZQLiveHeadLayout {
  ZQLiveRect head;
  ZQLiveRect title;
  bool barButtonsShown = true;
  ZQLiveRect leftBar, rightBar;
  bool soundInHead = false;
  ZQLiveRect sound;
  bool settingsInHead = false;
  ZQLiveRect imageSetting, remoteConfig;
  bool fullScreenButtonMoved = false;  // the fisheye-mode button goes with it
  ZQLiveRect fullScreenButton;
  bool cancelShown = false;
  ZQLiveRect cancel;
  bool deleteViewMoved = false;  // the drag-to-delete bar, in the screen's view
  ZQLiveRect deleteView;
};
constexpr double kZQLiveTitleWidth = 180;
constexpr double kZQLiveBarButtonSide = 44;
ZQLiveHeadLayout zqLiveHeadLayout(const ZQLiveScreenProfile &p, ZQLiveLayoutMode mode);

// The pane background and the pane area as built, under a head ending at
// `headBottom`; `beforeOS7` takes 20 more off the background.
ZQLiveRect zqLivePaneBackgroundFrame(const ZQLiveScreenProfile &p, double headBottom,
                                     bool beforeOS7 = false);
ZQLiveRect zqLivePaneAreaFrame(const ZQLiveScreenProfile &p, double headBottom);

// The middle bar: as built (49 high, under the pane area) and in portrait
// (44 high); its five slots, each button `side` square and centred.
ZQLiveRect zqLiveMiddleBarBuiltFrame(const ZQLiveScreenProfile &p, double paneBottom);
ZQLiveRect zqLiveMiddleBarFrame(const ZQLiveScreenProfile &p, double paneBottom);
ZQLiveRect zqLiveMiddleSlot(double barWidth, double barHeight, int slot, double side = 44);
// Where a slot's button is built: 49 square at the bar's top.
ZQLiveRect zqLiveMiddleSlotBuilt(double screenWidth, int slot);

// The portrait bottom view, moved up when the room under it is less than
// the tab bar's height + 44.
ZQLiveRect zqLiveBottomViewFrame(const ZQLiveScreenProfile &p, double paneBottom,
                                 double tabBarHeight);
double zqLiveCheckRecordingWidth(const ZQLiveScreenProfile &p);
// The bottom view's three round buttons and their labels, in the bottom
// view: the check-recording bar centred at its top, the image-setting
// button 10 left of it, the remote-configuration button 10 right of it.
struct ZQLiveBottomViewLayout {
  ZQLiveRect checkRecording, imageSetting, remoteConfig, imageSetLabel, remoteCfgLabel;
};
ZQLiveBottomViewLayout zqLiveBottomViewLayout(const ZQLiveScreenProfile &p, double viewWidth,
                                              double viewHeight);
ZQLiveRect zqLivePageLabelFrame(double screenWidth, double middleBottom);

// The saved-file toast and the brightness panel, when they exist.
ZQLiveRect zqLiveToastFrame(const ZQLiveScreenProfile &p, bool portrait, double paneBottom);
ZQLiveRect zqLiveBrightnessPanelFrame(const ZQLiveScreenProfile &p);
ZQLiveRect zqLiveImageSettingPanelFrame(const ZQLiveScreenProfile &p);

// The two tool columns, 60 wide at the safe-area edges, centred on the pane
// area by the mode.
struct ZQLiveToolColumns {
  ZQLiveRect left, right;
};
ZQLiveToolColumns zqLiveToolColumns(const ZQLiveScreenProfile &p, const ZQLiveRect &paneArea,
                                    bool landscape, bool fullScreen, bool fishEye);

// The fisheye strip: under the middle bar in portrait, off the left edge in
// landscape.
ZQLiveRect zqLiveFishEyeStripFrame(const ZQLiveScreenProfile &p, bool portrait,
                                   double middleBottom);

// A button's pictures by state; "" leaves that state as it was. Normal and
// disabled are the app's pictures, highlighted and selected the theme's.
struct ZQLiveButtonLook {
  std::string normal, highlighted, selected, disabled;
  bool operator==(const ZQLiveButtonLook &o) const {
    return normal == o.normal && highlighted == o.highlighted && selected == o.selected &&
           disabled == o.disabled;
  }
};

}  // namespace zq_live
