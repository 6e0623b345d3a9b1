#include "app/wifi/zq_wifi_add_dev_metrics.h"

#include <algorithm>

double ZQWiFiAddDevMetrics::h(double x) const {
  return x * std::min(screen.shortSide() / 375.0, 1.5);
}

double ZQWiFiAddDevMetrics::v(double x) const {
  return x * std::min(screen.longSide() / 667.0, 1.5);
}

bool ZQWiFiAddDevMetrics::isNotchedPhone() const { return screen.isNotched(); }

bool ZQWiFiAddDevMetrics::isTabletWithoutHomeButton() const { return screen.isLargeTablet(); }

double ZQWiFiAddDevMetrics::sideSpace() const { return isLand && isNotchedPhone() ? 44 : 0; }

double ZQWiFiAddDevMetrics::homeIndicator() const {
  if (isNotchedPhone()) return isLand ? 21 : 34;
  return isTabletWithoutHomeButton() ? 20 : 0;
}

double ZQWiFiAddDevMetrics::headerHeight() const { return !isLand && isNotchedPhone() ? 88 : 64; }
