#pragma once
// The step views' geometry without widgets: lengths drawn for a 375 x 667
// screen and scaled to the one in use (h by the shorter side, v by the
// longer, each at most 1.5 times), the two screen groups and the insets
// they give. Points throughout; the screens read the profile of the moment
// and apply the frames the layouts compute from it.

#include "app/panes/zq_live_screen_layout.h"

struct ZQWiFiAddDevMetrics {
  zq_live::ZQLiveScreenProfile screen;
  bool isLand = false;

  // Width-scaled length: x * min(S / 375, 1.5).
  double h(double x) const;
  // Height-scaled length: x * min(L / 667, 1.5).
  double v(double x) const;

  bool isNotchedPhone() const;
  // 1668 x 2388 or 2048 x 2732 (and not notched).
  bool isTabletWithoutHomeButton() const;
  // 44 in landscape on a notched phone, else 0.
  double sideSpace() const;
  // 34 / 21 (portrait / landscape) on a notched phone, 20 on a tablet
  // without a home button, else 0.
  double homeIndicator() const;
  // The step header's height: 88 in portrait on a notched phone, else 64.
  double headerHeight() const;
};
