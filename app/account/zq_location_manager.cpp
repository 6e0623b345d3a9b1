/*
 * Finds the region of the device's public IP address and stores it together with whether phone
 * accounts are offered there. An address is checked, sent to the geolocation service from the main
 * queue, and the reply's code is kept in the shared state before the support question is asked and
 * the result written. Device location runs beside this: its points are reverse-geocoded, but the
 * outcome only stops the updates or is logged and never reaches the stored country. Pending
 * callbacks hold the state weakly, so work that outlives the manager ends quietly.
 */
#include "app/account/zq_location_manager.h"

#include <arpa/inet.h>

#include <cctype>
#include <utility>

#include "app/account/zq_country_list.h"
#include "app/cloud/zq_account_storage.h"
#include "app/facade/zq_sdk.h"
#include "app/foundation/zq_app_storage.h"
#include "app/net/zq_afnet_work_manager.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

struct ZQLocationManager::State {
  ZQLocationServices services;
  std::string ipCountryCode;

  // Checks the address and starts the lookup on the main queue.
  static void lookUp(const std::weak_ptr<State> &weak, const std::optional<std::string> &publicIP);
  void handleReply(const platform::HttpResponse &reply);
  void setCurrentCountry();
  void didUpdateLocations(const std::vector<ZQLocationPoint> &locations);
};

namespace {

// Only an address literal goes into the lookup's path, whatever the probe
// handed back.
bool isAddressText(const std::string &text) {
  // Sixteen bytes hold an IPv6 address, the larger of the two forms. inet_pton accepts literals
  // only, so a host name or a text with a path is refused.
  unsigned char buffer[16];
  return inet_pton(AF_INET, text.c_str(), buffer) == 1 ||
         inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

// The base without its trailing slashes; nothing unless it is https with a
// host: the lookup tells the service the phone's address.
std::optional<std::string> httpsBase(std::string base) {
  static const std::string scheme = "https://";
  if (base.size() <= scheme.size()) return std::nullopt;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(base[i])) != scheme[i]) return std::nullopt;
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (base.size() <= scheme.size()) return std::nullopt;
  return base;
}

// Two ASCII letters; anything else is no region code.
bool isRegionCode(const nlohmann::json &value) {
  // get_ref throws on a value of another type, so the type is tested first.
  if (!value.is_string()) return false;
  const std::string &s = value.get_ref<const std::string &>();
  return s.size() == 2 && std::isalpha(static_cast<unsigned char>(s[0])) &&
         std::isalpha(static_cast<unsigned char>(s[1]));
}

}  // namespace

ZQLocationServices zqAppLocationServices() {
  ZQLocationServices s;
  s.publicNetworkIP = [] { return ZQSDK::getPublicNetworkIP(); };
  s.geolocationBase = [] {
    return zqAccountStorage()
        .defaults()
        .stringFor(ZQLocationServices::kGeolocationBaseKey)
        .value_or("");
  };
  s.fetch = [](const std::string &url, platform::HttpCompletion completion) {
    platform::HttpRequest request;
    request.url = url;
    ZQAfnetWorkManager::current().session().send(std::move(request), std::move(completion));
  };
  s.isSupportPhone = ZQCountryList::isSupportPhoneWithCountryCode;
  s.writeDefaultCountry = [](const platform::Value::Dict &country) {
    zqAccountStorage().writeDefalutCountry(country);
  };
  return s;
}

std::shared_ptr<ZQLocationManager> ZQLocationManager::sharedInstance() {
  static const std::shared_ptr<ZQLocationManager> instance = std::make_shared<ZQLocationManager>();
  return instance;
}

ZQLocationManager::ZQLocationManager(ZQLocationServices services)
    : state_(std::make_shared<State>()) {
  state_->services = std::move(services);
  // From here on the platform is used without a null check, whereas the function members may be
  // empty and are tested before they are called.
  if (!state_->services.platform) state_->services.platform = zqDesktopLocationPlatform();
  std::weak_ptr<State> weak = state_;
  // The state owns the platform and the platform may keep this callback; a strong pointer in it
  // would close a cycle and neither would be freed.
  state_->services.platform->setUp([weak](const std::vector<ZQLocationPoint> &locations) {
    if (auto state = weak.lock()) state->didUpdateLocations(locations);
  });
  // Comes after setUp so that the first points already find their receiver.
  state_->services.platform->startUpdatingLocation();
}

void ZQLocationManager::updateLocation() {
  std::weak_ptr<State> weak = state_;
  // The address probe runs on a global queue, so the caller does not wait for it.
  platform::DispatchQueue::global()->async([weak] {
    auto state = weak.lock();
    if (!state) return;
    std::optional<std::string> address;
    if (state->services.publicNetworkIP) address = state->services.publicNetworkIP();
    State::lookUp(weak, address);
    // Reached whether or not an address was found, as the two ways of locating do not depend on
    // each other.
    state->services.platform->startUpdatingLocation();
  });
}

void ZQLocationManager::updateLocationWithPublicIP(const std::optional<std::string> &publicIP) {
  State::lookUp(state_, publicIP);
}

void ZQLocationManager::State::lookUp(const std::weak_ptr<State> &weak,
                                      const std::optional<std::string> &publicIP) {
  if (!publicIP || publicIP->empty()) return;
  if (!isAddressText(*publicIP)) {
    APP_LOG_ERROR("The public address is no IP address; no country lookup");
    return;
  }
  // Copied because the parameter is a reference that may be gone when the queued block runs.
  const std::string address = *publicIP;
  platform::mainQueue()->async([weak, address] {
    // Locked again on the main queue, since the manager may have been destroyed while the block
    // waited.
    auto state = weak.lock();
    if (!state || !state->services.fetch) return;
    const std::string setting =
        state->services.geolocationBase ? state->services.geolocationBase() : "";
    const std::optional<std::string> base = httpsBase(setting);
    if (!base) {
      APP_LOG_ERROR("The IP-geolocation address is not https; no country lookup");
      return;
    }
    state->services.fetch(*base + "/json/" + address, [weak](const platform::HttpResponse &reply) {
      if (auto s = weak.lock()) s->handleReply(reply);
    });
  });
}

void ZQLocationManager::State::handleReply(const platform::HttpResponse &reply) {
  // A failed request returns before the code is cleared, so the earlier code and the stored
  // country stay as they were.
  if (!reply.ok()) {
    APP_LOG_ERROR("%s", reply.errorMessage.c_str());
    return;
  }
  // An unusable answer forgets an earlier code, so that it stores {"": NO}.
  ipCountryCode.clear();
  // value() throws on anything but an object, hence the first test. A missing key yields null,
  // which isRegionCode refuses.
  if (reply.json.is_object() && isRegionCode(reply.json.value("countryCode", nlohmann::json()))) {
    ipCountryCode = reply.json["countryCode"].get<std::string>();
    APP_LOG_INFO("IP country code: %s", ipCountryCode.c_str());
  }
  setCurrentCountry();
}

void ZQLocationManager::setCurrentCountry() { state_->setCurrentCountry(); }

void ZQLocationManager::State::setCurrentCountry() {
  // The support answer may arrive after the state is gone, so the callback below takes its own
  // copies of the writer and the code.
  auto write = services.writeDefaultCountry;
  if (!write) return;
  if (ipCountryCode.empty()) {
    // An empty key marks that no region is known.
    write(platform::Value::Dict{{"", platform::Value(false)}});
    return;
  }
  const std::string code = ipCountryCode;
  // Without a way to ask, the region is stored as not supporting phone accounts.
  if (!services.isSupportPhone) {
    write(platform::Value::Dict{{code, platform::Value(false)}});
    return;
  }
  services.isSupportPhone(code, [write, code](bool supported) {
    write(platform::Value::Dict{{code, platform::Value(supported)}});
  });
}

std::string ZQLocationManager::IPCountryCode() const { return state_->ipCountryCode; }

void ZQLocationManager::State::didUpdateLocations(const std::vector<ZQLocationPoint> &locations) {
  // back() on an empty vector is undefined.
  if (locations.empty()) return;
  std::shared_ptr<ZQLocationPlatform> location = services.platform;
  location->reverseGeocodeLocation(
      locations.back(), [location](const ZQLocationPlatform::Placemarks &places,
                                   const std::optional<std::string> &error) {
        // Places count even if an error comes with them. Updates stop only on such a success;
        // otherwise they go on and a later point gets another try.
        if (!places.empty()) {
          location->stopUpdatingLocation();
        } else if (error) {
          APP_LOG_ERROR("CLLocationManager:An error occurred = %s", error->c_str());
        } else {
          APP_LOG_INFO("CLLocationManager:No results were returned.");
        }
      });
}
