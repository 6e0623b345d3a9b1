#pragma once
// Country detection: once per launch, the region of the phone's public
// address, looked up at an IP-geolocation service over HTTPS, is stored as
// the default country ("DEFAULT_COUNTRY_KEY") with whether the account
// service offers phone-number accounts there. The stored value only
// preselects a region in the account screens. The platform's location
// service is started beside it; its places are not used for the region.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/account/zq_location_platform.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/value.h"

struct ZQLocationServices {
  // Deployment setting: the IP-geolocation service's base address; only an
  // https address is used.
  static constexpr const char *kGeolocationBaseKey = "ZQ_IP_GEOLOCATION_BASE";

  std::shared_ptr<ZQLocationPlatform> platform = zqDesktopLocationPlatform();
  // The phone's public address (a blocking probe); none when it fails.
  std::function<std::optional<std::string>()> publicNetworkIP;
  // The base address setting, read for each lookup.
  std::function<std::string()> geolocationBase;
  // A GET of a whole address; the completion runs on the main queue.
  std::function<void(const std::string &url, platform::HttpCompletion completion)> fetch;
  std::function<void(const std::string &countryCode, std::function<void(bool)> result)>
      isSupportPhone;
  std::function<void(const platform::Value::Dict &country)> writeDefaultCountry;
};

// The app's own: the platform stand-in, the device SDK's probe, the setting
// and the default country of the account's store, the shared HTTP session,
// the region list's support check.
ZQLocationServices zqAppLocationServices();

class ZQLocationManager {
 public:
  // Made on the first call, once even under concurrent first calls, with the
  // app's services.
  static std::shared_ptr<ZQLocationManager> sharedInstance();

  // Sets the platform's location up and starts its updates.
  explicit ZQLocationManager(ZQLocationServices services = zqAppLocationServices());
  virtual ~ZQLocationManager() = default;

  // One detection: the public address is probed on a global queue.
  virtual void updateLocation();
  // Looks the address up (on the main queue); none, an empty text, a text
  // that is not an IP address or a base address that is not https: nothing
  // is sent or stored.
  void updateLocationWithPublicIP(const std::optional<std::string> &publicIP);
  // Stores {code: supported} for the code of the last lookup, {"": NO}
  // without one. Main queue.
  void setCurrentCountry();
  // Main queue.
  std::string IPCountryCode() const;

 private:
  // What the queued steps reach; they hold it weakly, so a step that runs
  // after the manager is gone does nothing.
  struct State;
  std::shared_ptr<State> state_;
};
