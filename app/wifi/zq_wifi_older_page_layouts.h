#pragma once
// The frames of the older flow's LAN search page and finished page, worked
// out without widgets from the scaled lengths and insets of the screen in
// use. Each frame is relative to its container (the areas to the page's
// view, which lies below the status bar); a rotation computes a new set
// that replaces every frame.

#include "app/panes/zq_live_screen_layout.h"
#include "app/wifi/zq_wifi_add_dev_metrics.h"

using ZQWiFiFrame = zq_live::ZQLiveRect;

struct ZQWiFiAutoSearchLayout {
  double barHeight = 64;  // the page's own bar
  double barSide = 0;     // its buttons' distance to the sides
  // In the page view.
  ZQWiFiFrame addArea, statusArea, listArea;
  // In the add area.
  ZQWiFiFrame addButton, unfindButton;
  // In the status area.
  ZQWiFiFrame statusImage, statusTitle, statusSubTitle, retryButton;
  // In the list area.
  ZQWiFiFrame indicator, listTitle, table;

  // The page view measures `width` x `height` points. Where the page is
  // too low for the retry button below the sub-title (landscape phones),
  // the button moves up to stay on the page.
  static ZQWiFiAutoSearchLayout compute(const ZQWiFiAddDevMetrics &m, double width, double height);
};

struct ZQWifiAddDeviceLayout {
  double barHeight = 64;
  double barSide = 0;
  ZQWiFiFrame content;  // in the page view
  // In the content area.
  ZQWiFiFrame image, title, subTitle, finishButton;

  static ZQWifiAddDeviceLayout compute(const ZQWiFiAddDevMetrics &m, double width, double height);
};
