/*
 * Computes prompt and popover geometry purely from the sizes passed in, with no widget or shared
 * state. The cap from noticeMessageCap goes into noticeScroll, whose two heights are what
 * noticeIndicatorTop expects as frame and bar height. The popover layout chooses between a hanging
 * arrow and a picture filling the view with the help of isLongScreen, and takes the system's age
 * as a flag that isNewSystem can supply.
 */
#include "app/kit/zq_alert_layout.h"

#include <algorithm>
#include <cstdlib>

namespace zq_alert_layout {

double customAlertPanelWidth(double shorterSide) { return std::min(shorterSide, 375.0) - 50; }

double noticeMessageCap(double oneLineHeight) { return 10 * oneLineHeight + 30; }

NoticeScroll noticeScroll(double messageHeight, double cap) {
  NoticeScroll s;
  // The bar takes the same share of the view as the view does of the message: 690 under a cap of
  // 230 gives 230 * 230 / 690, about 76.7.
  s.height = std::min(messageHeight, cap);
  // An empty message has no height to share out: the bar takes the view's.
  s.indicatorHeight = messageHeight > 0 ? s.height * s.height / messageHeight : s.height;
  s.showsIndicator = messageHeight > cap;
  return s;
}

double noticeIndicatorTop(double offset, double contentHeight, double frameHeight,
                          double indicatorHeight) {
  const double travel = contentHeight - frameHeight;
  // The negated test catches NaN as well as zero and negative travel, before the division.
  if (!(travel > 0)) return offset;
  const float ratio = static_cast<float>(offset / travel);
  // The top counts from the content's start, so the offset is added: offset 230 of travel 460,
  // with frame 230 and bar 76, gives 230 + 154 * 0.5 = 307.
  return offset + (frameHeight - indicatorHeight) * ratio;
}

}  // namespace zq_alert_layout

namespace zq_popover_layout {

bool isLongScreen(double width, double height) {
  const double shorter = std::min(width, height), longer = std::max(width, height);
  // The zero check avoids dividing by 0; 667 / 375 is about 1.78 and counts as long, 1024 / 768 is
  // about 1.33 and does not.
  return shorter > 0 && longer / shorter > 1.7;
}

bool isNewSystem(const std::string &systemVersion) {
  // Parsing stops at the dot, so "12.4" reads as 12; text without a leading number reads as 0.
  return std::atoi(systemVersion.c_str()) >= 13;
}

ZQPopoverLayout layout(ZQPopoverKind kind, double screenWidth, double screenHeight, double ownWidth,
                       double ownHeight, bool newSystem) {
  ZQPopoverLayout l;
  l.blackBackground = kind == ZQPopoverKind::ScreenCount;
  const bool menu = kind == ZQPopoverKind::Stream || kind == ZQPopoverKind::ScreenCount;
  if (menu && isLongScreen(screenWidth, screenHeight)) {
    // The arrow picture hangs below the menu, over the button it points at.
    double x;
    // On width 375 the stream arrow starts at 225 + (75 - 49) * 0.5 + 7.5 = 245.5, or at 236.5 on
    // a new system, where 18 comes off before halving.
    if (kind == ZQPopoverKind::Stream)
      x = screenWidth / 5 * 3 + ((screenWidth / 5 - 49) - (newSystem ? 18 : 0)) * 0.5 + 7.5;
    else
      x = screenWidth * 0.5 - (newSystem ? 25.5 : 17.5);
    l.picture = "pic3";
    l.pictureFrame = {x, ownHeight, 15, 7.5};
    const double side = newSystem ? -30 : -20;
    l.contentInsets = {0, side, 0, side};
    return l;
  }
  switch (kind) {
    case ZQPopoverKind::Stream:
    case ZQPopoverKind::ScreenCount: l.picture = "clarity_popup_bg"; break;
    case ZQPopoverKind::Help: l.picture = "more_bounced_bg"; break;
    case ZQPopoverKind::Recording: l.picture = "playback_pane_popup_bg"; break;
  }
  l.pictureFrame = {0, 0, ownWidth, ownHeight};
  return l;
}

}  // namespace zq_popover_layout
