/*
 * Supplies the desktop's location platform, whose methods do nothing: the callback given to setUp
 * is dropped, and a geocoding completion is never called.
 */
#include "app/account/zq_location_platform.h"

namespace {

class DesktopLocationPlatform : public ZQLocationPlatform {
 public:
  void setUp(std::function<void(const std::vector<ZQLocationPoint> &)>) override {}
  void startUpdatingLocation() override {}
  void stopUpdatingLocation() override {}
  void reverseGeocodeLocation(const ZQLocationPoint &, GeocodeCompletion) override {}
};

}  // namespace

std::shared_ptr<ZQLocationPlatform> zqDesktopLocationPlatform() {
  return std::make_shared<DesktopLocationPlatform>();
}
