#pragma once
// The kit prompts' geometry that needs no display: the custom alert's panel
// width, the notice's message height cap and its home-made scroll bar, and
// the popover backgrounds' picture and content insets. The widgets in
// app/kit/screens read these.

#include <string>

struct ZQLayoutRect {
  double x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ZQLayoutRect &) const = default;
};

struct ZQLayoutInsets {
  double top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const ZQLayoutInsets &) const = default;
};

namespace zq_alert_layout {

// The custom alert's panel: at most 375 points of the screen's shorter side,
// less 25 on each side.
double customAlertPanelWidth(double shorterSide);

// The notice's message: at most ten lines of the body font plus 30 points,
// the rest scrolls.
double noticeMessageCap(double oneLineHeight);

struct NoticeScroll {
  double height = 0;           // the scroll view's height
  double indicatorHeight = 0;  // the home-made scroll bar's height
  bool showsIndicator = false;
};
NoticeScroll noticeScroll(double messageHeight, double cap);

// The scroll bar's top at content offset `offset`. It moves through the
// view as the content scrolls; content no taller than its view cannot
// scroll, and the bar then stays at the offset's top.
double noticeIndicatorTop(double offset, double contentHeight, double frameHeight,
                          double indicatorHeight);

}  // namespace zq_alert_layout

enum class ZQPopoverKind { Stream, ScreenCount, Help, Recording };

struct ZQPopoverLayout {
  std::string picture;
  ZQLayoutRect pictureFrame;
  ZQLayoutInsets contentInsets;
  bool blackBackground = false;
};

namespace zq_popover_layout {

// A screen whose longer side over its shorter side exceeds 1.7.
bool isLongScreen(double width, double height);
// A system version of 13.0 or later ("13", "13.4", "16.1.2").
bool isNewSystem(const std::string &systemVersion);
// The background of a popover of `kind` whose view is `ownWidth` x
// `ownHeight` when it is created, on a screen `screenWidth` x `screenHeight`.
ZQPopoverLayout layout(ZQPopoverKind kind, double screenWidth, double screenHeight, double ownWidth,
                       double ownHeight, bool newSystem);

}  // namespace zq_popover_layout
