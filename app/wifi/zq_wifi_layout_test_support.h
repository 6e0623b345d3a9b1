#pragma once
// What the step views' layout tests share: a screen of a given size and
// display mode in one orientation, and a text measure whose every
// character is half the font size wide and whose lines are 1.2 times the
// size high, wrapped at the box's width.

#include <algorithm>
#include <cmath>
#include <string>

#include "app/wifi/zq_wifi_add_dev_metrics.h"
#include "app/wifi/zq_wifi_add_dev_styles.h"

namespace wifi_layout_test {

inline ZQWiFiAddDevMetrics Metrics(double w, double h, int mw, int mh, bool land) {
  ZQWiFiAddDevMetrics m;
  m.screen = {land ? h : w, land ? w : h, mw, mh, "iPhone"};
  m.isLand = land;
  return m;
}

inline ZQWiFiTextSize Measure(const std::string &text, const ZQWiFiFont &font, double maxWidth,
                              double) {
  size_t chars = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++chars;
  const double width = chars * font.size / 2;
  const double lines = width <= maxWidth ? 1 : std::ceil(width / maxWidth);
  return {std::min(width, maxWidth), lines * font.size * 1.2};
}

}  // namespace wifi_layout_test
