#pragma once
// The platform's location service and geocoder as the country detection
// uses them. The desktop has neither: its stand-in is never asked for a
// place and never reports one.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ZQLocationPoint {
  double latitude = 0;
  double longitude = 0;
};

// A reverse-geocoded place.
struct ZQPlacemark {
  std::string isoCountryCode;
};

class ZQLocationPlatform {
 public:
  using Placemarks = std::vector<ZQPlacemark>;
  // The places found, or the error's description.
  using GeocodeCompletion =
      std::function<void(const Placemarks &places, const std::optional<std::string> &error)>;

  virtual ~ZQLocationPlatform() = default;
  // When-in-use permission, one-kilometre accuracy and no distance filter;
  // batches of locations then go to `onLocations`.
  virtual void setUp(std::function<void(const std::vector<ZQLocationPoint> &)> onLocations) = 0;
  virtual void startUpdatingLocation() = 0;
  virtual void stopUpdatingLocation() = 0;
  virtual void reverseGeocodeLocation(const ZQLocationPoint &point,
                                      GeocodeCompletion completion) = 0;
};

std::shared_ptr<ZQLocationPlatform> zqDesktopLocationPlatform();
