/*
 * Runs the country detection against scripted services and compares what would be stored as the
 * default country. Detection plugs recording fakes into ZQLocationServices; detect passes an
 * address to the manager and runs the main queue, after which the URLs, support questions and
 * stored dictionaries can be read. Replies are queued rather than delivered at once, so they have
 * no effect until that queue runs. The last test uses the app's own services instead, with a
 * simulator answering.
 */
#include "app/account/zq_location_manager.h"

#include <gtest/gtest.h>

#include <atomic>

#include "app/cloud/zq_account_test_support.h"
#include "platform/foundation/main_queue.h"

namespace {

using platform::Value;

// Feeds the batches and geocoding answers a test scripts.
struct FakeLocationPlatform : ZQLocationPlatform {
  // Empty until a manager built on this platform calls setUp; a test then calls it to play a batch
  // of locations.
  std::function<void(const std::vector<ZQLocationPoint> &)> deliver;
  // Atomic because a test polls it while the restart may come from another queue's thread.
  std::atomic<int> starts{0};
  int stops = 0;
  ZQLocationPlatform::Placemarks places;
  std::optional<std::string> error;
  std::vector<ZQLocationPoint> geocoded;

  void setUp(std::function<void(const std::vector<ZQLocationPoint> &)> onLocations) override {
    deliver = std::move(onLocations);
  }
  void startUpdatingLocation() override { ++starts; }
  void stopUpdatingLocation() override { ++stops; }
  void reverseGeocodeLocation(const ZQLocationPoint &p, GeocodeCompletion done) override {
    geocoded.push_back(p);
    // The completion runs before this returns, so a test can check the stops and the log straight
    // after deliver, without draining the queue.
    done(places, error);
  }
};

struct Detection {
  std::shared_ptr<FakeLocationPlatform> location = std::make_shared<FakeLocationPlatform>();
  std::string base = "https://geo.example";
  std::vector<std::string> urls;
  platform::HttpResponse reply;
  bool supported = true;
  std::vector<std::string> asked;
  std::vector<Value::Dict> stored;
  // Declared last, so it is destroyed first, while the members its services write to still exist.
  std::shared_ptr<ZQLocationManager> manager;

  // The service lambdas hold this object's address, so a Detection has to stay where it was made:
  // a copy's manager would still record into the original.
  Detection() {
    ZQLocationServices s;
    s.platform = location;
    s.publicNetworkIP = [] { return std::nullopt; };
    s.geolocationBase = [this] { return base; };
    s.fetch = [this](const std::string &url, platform::HttpCompletion done) {
      urls.push_back(url);
      // The reply is read when the queued block runs, not when fetch is called, so it must stay in
      // place until the queue is drained.
      platform::mainQueue()->async([this, done] { done(reply); });
    };
    s.isSupportPhone = [this](const std::string &code, std::function<void(bool)> result) {
      asked.push_back(code);
      result(supported);
    };
    s.writeDefaultCountry = [this](const Value::Dict &d) { stored.push_back(d); };
    manager = std::make_shared<ZQLocationManager>(std::move(s));
  }
  void answer(const std::string &body) {
    // Clears an earlier error too, so one Detection can go from a failed lookup to an answered
    // one.
    reply = {};
    reply.body = body;
    // With exceptions switched off, a body such as "<html></html>" gives a discarded JSON value
    // instead of throwing.
    reply.json = nlohmann::json::parse(body, nullptr, false);
  }
  void detect(const std::optional<std::string> &ip) {
    manager->updateLocationWithPublicIP(ip);
    platform::mainQueue()->drain();
    // A lookup run by the first drain queues its reply through fetch; the second drain makes sure
    // that reply has run as well.
    platform::mainQueue()->drain();
  }
};

// The stored shape, one code mapped to its support flag: entry("DE", true) is {"DE": true}.
Value::Dict entry(const std::string &code, bool supported) { return {{code, Value(supported)}}; }

}  // namespace

TEST(LocationManager, StoresTheRegionOfThePublicAddress) {
  struct Case {
    const char *what;
    std::string reply;
    bool supported;
    std::vector<Value::Dict> stored;
  } cases[] = {
      {"code, supported", R"({"countryCode":"DE"})", true, {entry("DE", true)}},
      {"code, not supported or failed", R"({"countryCode":"DE"})", false, {entry("DE", false)}},
      {"empty code", R"({"countryCode":""})", true, {entry("", false)}},
      {"no code", R"({"status":"fail"})", true, {entry("", false)}},
      {"not a region code", R"({"countryCode":"DEU"})", true, {entry("", false)}},
      {"not a text", R"({"countryCode":49})", true, {entry("", false)}},
      {"not an object", "<html></html>", true, {entry("", false)}},
  };
  for (const Case &c : cases) {
    // A new Detection for each case, so the recorded lists start empty and the counts below belong
    // to this case alone.
    Detection d;
    d.answer(c.reply);
    d.supported = c.supported;
    d.detect("203.0.113.7");
    EXPECT_EQ(d.urls, std::vector<std::string>{"https://geo.example/json/203.0.113.7"}) << c.what;
    EXPECT_EQ(d.stored, c.stored) << c.what;
    // The support check is asked only about a usable code: the "DE" cases expect one question,
    // while those stored under the empty key expect none and are stored as unsupported.
    EXPECT_EQ(d.asked.size(), c.stored[0].begin()->first.empty() ? 0u : 1u) << c.what;
  }
}

TEST(LocationManager, SendsNothingWithoutAnAddressOrAnHttpsService) {
  struct Case {
    const char *what;
    std::optional<std::string> ip;
    std::string base;
    std::vector<std::string> urls;
  } cases[] = {
      {"no address", std::nullopt, "https://geo.example", {}},
      {"empty address", "", "https://geo.example", {}},
      {"not an address", "1.2.3.4/../admin", "https://geo.example", {}},
      {"plain http", "203.0.113.7", "http://geo.example", {}},
      {"no setting", "203.0.113.7", "", {}},
      {"scheme only", "203.0.113.7", "https:///", {}},
      {"trailing slash",
       "203.0.113.7",
       "HTTPS://geo.example/",
       {"HTTPS://geo.example/json/203.0.113.7"}},
      {"IPv6", "2001:db8::1", "https://geo.example", {"https://geo.example/json/2001:db8::1"}},
  };
  for (const Case &c : cases) {
    Detection d;
    d.base = c.base;
    // A usable reply is ready even for the refused cases, so a request that slipped through would
    // also show up as a stored entry.
    d.answer(R"({"countryCode":"FR"})");
    d.detect(c.ip);
    EXPECT_EQ(d.urls, c.urls) << c.what;
    // One entry for each request: 0 for the refused cases, 1 for the trailing slash and the IPv6
    // address.
    EXPECT_EQ(d.stored.size(), c.urls.size()) << c.what;
  }
}

TEST(LocationManager, AFailedLookupStoresNothingAndAnUnusableOneForgetsTheCode) {
  Detection d;
  // A transport error is kept apart from an unusable reply: it adds no entry, whereas the empty
  // code further down stores {"": false}.
  d.reply.errorCode = platform::kHttpErrorTimedOut;
  d.reply.errorMessage = "The request timed out.";
  d.detect("203.0.113.7");
  EXPECT_TRUE(d.stored.empty());

  d.answer(R"({"countryCode":"JP"})");
  d.detect("203.0.113.7");
  EXPECT_EQ(d.manager->IPCountryCode(), "JP");
  d.answer(R"({"countryCode":""})");
  d.detect("203.0.113.7");
  // The earlier "JP" must not survive an unusable answer, or a later setCurrentCountry would store
  // a region that was not found.
  EXPECT_EQ(d.manager->IPCountryCode(), "");
  EXPECT_EQ(d.stored, (std::vector<Value::Dict>{entry("JP", true), entry("", false)}));
}

TEST(LocationManager, UpdateProbesOffTheMainQueueAndRestartsLocation) {
  Detection d;
  EXPECT_EQ(d.location->starts, 1);  // creation starts the updates
  d.manager->updateLocation();       // the probe finds no address
  // The restart follows the probe on its own time, so the count is awaited while the main queue
  // runs instead of being checked right after the call.
  EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return d.location->starts == 2; }, 30));
  platform::mainQueue()->drain();
  EXPECT_TRUE(d.urls.empty());
  EXPECT_TRUE(d.stored.empty());
}

TEST(LocationManager, PlacesOnlyStopTheUpdates) {
  account_test::LogCapture log;
  Detection d;
  // An empty batch has no last location, so it must not reach the geocoder.
  d.location->deliver({});
  EXPECT_TRUE(d.location->geocoded.empty());
  // No places and no error are scripted yet, so this batch takes the "No results" path, which
  // leaves the updates running.
  d.location->deliver({{1, 2}, {48.85, 2.35}});
  ASSERT_EQ(d.location->geocoded.size(), 1u);
  EXPECT_EQ(d.location->geocoded[0].latitude, 48.85);  // the last of the batch
  EXPECT_EQ(d.location->stops, 0);
  EXPECT_NE(log.all().find("CLLocationManager:No results were returned."), std::string::npos);
  d.location->error = "denied";
  d.location->deliver({{1, 2}});
  EXPECT_NE(log.all().find("CLLocationManager:An error occurred = denied"), std::string::npos);
  d.location->error.reset();
  // Only a found place stops the updates; its "FR" is still not stored as the region.
  d.location->places = {{"FR"}};
  d.location->deliver({{1, 2}});
  EXPECT_EQ(d.location->stops, 1);
  EXPECT_TRUE(d.stored.empty());
}

// The app's own services over HTTPS: the lookup and the support check both
// answered by the account simulator, the result in the settings store.
TEST(LocationManager, AppServicesStoreTheDetectedCountry) {
  account_test::AccountWorld world;
  ASSERT_TRUE(world.start());
  // Set before the lookup, because the base address is read at the time of each lookup.
  world.scratch->defaults->set(ZQLocationServices::kGeolocationBaseKey,
                               Value("https://127.0.0.1:" + std::to_string(world.port)));
  ZQLocationServices services = zqAppLocationServices();
  services.platform = std::make_shared<FakeLocationPlatform>();
  auto manager = std::make_shared<ZQLocationManager>(std::move(services));
  // Meant for the next request to arrive, which is the geolocation lookup; the support check comes
  // after it.
  world.command(R"(next {"countryCode":"CN","status":"success"})", "NEXT");
  manager->updateLocationWithPublicIP("198.51.100.9");
  // Storing is the last step, so once a country can be read both requests have been made.
  EXPECT_TRUE(platform::mainQueue()->runUntil(
      [&] { return world.storage->readDefalutCountry().has_value(); }, 30));
  // Requests are read back in the order they arrived: the lookup first, then the support check for
  // the code it returned.
  EXPECT_EQ(world.nextRequest()["path"], "/json/198.51.100.9");
  EXPECT_EQ(world.nextRequest()["query"], "country_code=CN");
  EXPECT_EQ(world.storage->readDefalutCountry(), entry("CN", true));
}
