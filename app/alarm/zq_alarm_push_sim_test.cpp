// A cloud device's push switch and the cloud alarm settings on the wire,
// against tools/cloud_sim.py's device service over HTTPS: the token is the
// one the push model registered ("MobileInfo"), the switch reaches
// "AlarmSet" with "mi", "sn" and "af", a refused switch keeps its state,
// and "v4/a" fills the settings cache.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/alarm/zq_alarm_engine_calls.h"
#include "app/alarm/zq_alarm_events_manager.h"
#include "app/alarm/zq_alarm_push_test_fixture.h"
#include "app/alarm/zq_alarm_setting_dao.h"
#include "app/cloud/zq_account_storage.h"
#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_cloud_service_test_support.h"
#include "app/cloud/zq_login_services.h"
#include "app/cloud/zq_push_model.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "testsupport/peer_process.h"

using json = nlohmann::json;
using alarm_push_test::cloudDevice;

namespace {

// The simulator gets this digest as alice's password and SetUp stores the same digest in the user
// record, so both ends must hold identical text or the login is refused.
const std::string kAlarmSimDigest = ZQStringExt::md5String32("alice-password");
const std::string kAlarmSimSn(30, 'C');

class AlarmPushSim : public ::testing::Test {
 protected:
  void SetUp() override {
    certs_ = std::make_unique<cloud_test::Certificates>("zq_alarm_push_sim_test");
    ASSERT_TRUE(certs_->ok());
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py";
    // A fatal assertion here skips the test body but still runs TearDown, which only sets pointers
    // to null and so copes with a half-built fixture.
    ASSERT_TRUE(sim_.start({"/usr/bin/python3", script, "--services-only", "--services-tls",
                            certs_->path("local.pem"), certs_->path("local.key"), "--services-user",
                            "alice:" + kAlarmSimDigest, "--services-user", "f-na:f-pass"}));
    // The port is known only once the simulator prints it, so this wait both yields the address
    // and holds back requests until the service has announced itself.
    auto ports = sim_.waitLine("SERVICES ");
    ASSERT_TRUE(ports);
    host_ = "127.0.0.1:" + *ports;

    storage_ = std::make_unique<ZQAppStorage>(*scratch_.defaults);
    storage_->writeAppModel(3);
    // Every host the phone may ask is the simulator.
    storage_->defaults().set(ZQPublicUtil::kForeignHostKey, platform::Value(host_));
    storage_->defaults().set(ZQPublicUtil::kChinaHostKey, platform::Value(host_));
    auto user = std::make_shared<ZQUserInfoBean>();
    user->username = "alice";
    user->password = kAlarmSimDigest;
    storage_->writeUserInfo(user);
    zqcloud::ZQHttpApi::useStorage(storage_.get());
    zqAccountUseStorage(storage_.get());
    zqCloudAccountServices().deviceService = nullptr;  // the real client
    // The client's session is built from the test's own CA file, which belongs with the local.pem
    // the simulator serves. The 5-second timeout stays below the 20-second waits in the tests, so
    // a silent server can surface as a failed report before the wait gives up.
    platform::HttpSessionConfig config = ZQAfnetWorkManager::configuration(certs_->path("ca.pem"));
    config.timeoutSeconds = 5;
    manager_ = std::make_unique<ZQAfnetWorkManager>(config);
    ZQAfnetWorkManager::useManager(manager_.get());
  }

  void TearDown() override {
    // Queued tasks may still use the manager and the storage, so they run before the global
    // pointers are cleared. The pointers in turn are cleared before the members they refer to are
    // destroyed.
    platform::mainQueue()->drain();
    ZQAfnetWorkManager::useManager(nullptr);
    zqAccountUseStorage(nullptr);
    zqcloud::ZQHttpApi::useStorage(nullptr);
  }

  // Uses the real background and main queues, so reports arrive asynchronously and the test has to
  // pump the main queue. The callbacks capture the fixture, which therefore has to outlive the
  // manager's work.
  std::shared_ptr<ZQAlarmEventsManager> make() {
    ZQAlarmEngineCalls c;
    c.runInBackground = [](ZQAlarmEngineCalls::Task t) {
      platform::DispatchQueue::global()->async(std::move(t));
    };
    c.runOnMain = [](ZQAlarmEngineCalls::Task t) { platform::mainQueue()->async(std::move(t)); };
    c.storage = [this]() -> ZQAppStorage & { return *storage_; };
    c.settingDao = [this]() -> ZQAlarmSettingDao & { return settings_; };
    c.log = [](const std::string &) {};
    // Adds the calls that talk to the cloud. It has to run before c is moved into the manager,
    // because setDeviceAlarmStatus reports false for a cloud device while setCloudAlarm is unset.
    zqAlarmEngineCloudSettingCalls(c);
    return ZQAlarmEventsManager::create(std::move(c));
  }

  // Flips the switch and waits for its report on the main queue.
  bool flip(const std::shared_ptr<ZQAlarmEventsManager> &m,
            const std::shared_ptr<ZQDeviceInfoBean> &d) {
    // Holds -1 until a report comes, then 0 or 1. It is shared rather than a local so that a
    // report arriving after the wait has timed out still writes to live memory.
    auto result = std::make_shared<int>(-1);
    m->setDeviceAlarmStatusWithDeviceInfo(d, [result](bool ok) {
      // A report may come from another thread, so the write is posted to the main queue, where
      // runUntil also evaluates its condition.
      platform::mainQueue()->async([result, ok] { *result = ok ? 1 : 0; });
    });
    EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return *result >= 0; }, 20));
    return *result == 1;
  }

  // Gives a null value when no request line comes within 10 seconds, and callers test for that
  // instead of failing here.
  json nextRequest() {
    auto line = sim_.waitLine("REQ ", std::chrono::seconds(10));
    return line ? json::parse(*line) : json();
  }

  std::unique_ptr<cloud_test::Certificates> certs_;
  testsupport::PeerProcess sim_;
  std::string host_;
  ScratchStorage scratch_;
  // Built on scratch_.defaults, so scratch_ must stay declared above it: members are destroyed in
  // reverse order.
  std::unique_ptr<ZQAppStorage> storage_;
  std::unique_ptr<ZQAfnetWorkManager> manager_;
  ZQAlarmSettingDao settings_;
};

}  // namespace

TEST_F(AlarmPushSim, CloudSwitchCarriesTheRegisteredTokenAndAFailureKeepsTheState) {
  ZQMobilePushModel::pushClientDidLogin("tok-R");
  // Yields an empty string for a null or differently shaped request. The contains check comes
  // first because indexing a const json object with a missing key is undefined.
  auto commandOf = [](const json &r) {
    return r.is_object() && r.contains("body") && r["body"].is_object()
               ? r["body"].value("t", std::string())
               : std::string();
  };
  json reg;
  // Other requests may precede the registration, so up to five are read before giving up.
  for (int i = 0; i < 5 && commandOf(reg) != "MobileInfo"; ++i) reg = nextRequest();
  ASSERT_EQ(commandOf(reg), "MobileInfo");
  EXPECT_EQ(reg["body"]["mi"], "tok-R");
  ASSERT_EQ(storage_->readPushToken(), "tok-R");

  auto dev = cloudDevice(kAlarmSimSn, "jq-" + kAlarmSimSn, true);
  auto m = make();
  // Nothing is stored yet, which reads as off, so the first flip switches on and sends "af" as the
  // text "true".
  ASSERT_TRUE(flip(m, dev));
  auto set = sim_.waitLine("ALARMSET ");
  ASSERT_TRUE(set);
  EXPECT_EQ(json::parse(*set), (json{{"mi", "tok-R"}, {"sn", kAlarmSimSn}, {"af", "true"}}));
  EXPECT_TRUE(m->readPushStatus(dev));

  // Waiting for the acknowledgement makes sure the refusal is in place before the next flip is
  // sent.
  ASSERT_TRUE(sim_.writeInput("script AlarmSet once 12\n"));
  ASSERT_TRUE(sim_.waitLine("OK"));
  // The stored state is on, so this flip asks for off. The failure path only reports and never
  // reaches recordPushState, which leaves the entry on.
  EXPECT_FALSE(flip(m, dev));
  EXPECT_TRUE(m->readPushStatus(dev));  // still on
  EXPECT_TRUE(storage_->readPushOnDictionaryIsSuportAlarmStorage(true).count(dev->deviceOnlyId()));

  // The refusal was scripted for one request, so the same change to off now goes through.
  ASSERT_TRUE(flip(m, dev));
  set = sim_.waitLine("ALARMSET ");
  ASSERT_TRUE(set);
  EXPECT_EQ(json::parse(*set)["af"], "false");
  EXPECT_FALSE(m->readPushStatus(dev));

  // A quick-add device's switch goes to its own quick-add server.
  auto na = std::make_shared<ZQFastAddDeviceUserInfoBean>();
  // These credentials match the second user given to the simulator in SetUp, not alice's.
  na->username = "f-na";
  na->password = "f-pass";
  storage_->writeNoAccountUserInfoWithForeing(na);
  auto quick = cloudDevice("QSN1", "jq-q", false, true);
  // The request carries the plain serial "QSN1", while the stored switch is keyed by "fastQSN1".
  quick->cloudDeviceInfo()->serverDomain = host_;
  ASSERT_TRUE(flip(m, quick));
  set = sim_.waitLine("ALARMSET ");
  ASSERT_TRUE(set);
  EXPECT_EQ(json::parse(*set), (json{{"mi", "tok-R"}, {"sn", "QSN1"}, {"af", "true"}}));
  EXPECT_TRUE(storage_->readPushOnDictionaryIsSuportAlarmStorage(false).count("fastQSN1"));
}

TEST_F(AlarmPushSim, SettingsComeFromV4A) {
  auto post = [](const std::string &sn, const std::string &at, const std::string &ac) {
    bool done = false, ok = false;
    // The first callback marks only completion and the second also sets ok, so a refusal and a
    // timeout both return false.
    zqcloud::ZQHttpApi::postAlarmSettingWithSerialNumber(
        sn, at, ac, "+480", "", "", [&](const QMTKHttpResponse &) { done = true; },
        [&](const QMTKHttpResponse &) { done = ok = true; });
    EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return done; }, 20));
    return ok;
  };
  ASSERT_TRUE(post(kAlarmSimSn, "1;3", "0;2"));
  ASSERT_TRUE(post("OTHER", "", ""));
  auto m = make();
  // Flattens the answer into one list, the outcome first and then one text per setting, so that a
  // single comparison covers status, content and order.
  auto query = [&](const std::string &name) {
    auto got = std::make_shared<std::vector<std::string>>();
    bool done = false;
    m->queryAlarmSettingWithDeviceName(
        name, [&, got](bool ok, std::vector<std::shared_ptr<ZQAlarmSettingInfoBean>> list) {
          got->push_back(ok ? "ok" : "failed");
          for (const auto &s : list) got->push_back(s->serialNumber + " " + s->alarmTypeSet);
          done = true;
        });
    EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return done; }, 20));
    return *got;
  };
  EXPECT_EQ(query(""), (std::vector<std::string>{"ok", kAlarmSimSn + " 1;3", "OTHER all"}));
  EXPECT_EQ(settings_.alarmSettingList().size(), 2u);
  // The one-entry answer is handed to the caller but not stored, so the cache still holds both
  // settings.
  EXPECT_EQ(query("jq-OTHER"), (std::vector<std::string>{"ok", "OTHER all"}));
  EXPECT_EQ(settings_.alarmSettingList().size(), 2u);
  std::vector<std::string> paths;
  for (json r = nextRequest(); !r.is_null(); r = nextRequest()) {
    paths.push_back(r["method"].get<std::string>() + " " + r["path"].get<std::string>());
    // Stops at the fourth request, since asking for a fifth would wait out the 10-second limit.
    if (paths.size() == 4) break;
  }
  EXPECT_EQ(paths,
            (std::vector<std::string>{"POST v2/s", "POST v2/s", "GET v4/a", "GET v4/a/jq-OTHER"}));

  auto dev = cloudDevice(kAlarmSimSn, "jq-" + kAlarmSimSn);
  // Each listed number sets the bit of that position: "1;3" gives 2 + 8 = 0b1010, and "0;2" below
  // gives 1 + 4 = 0b101.
  EXPECT_EQ(m->makeAlarmSubTypeAdvancedFiveTypeAccessWithDevInfo(*dev), 0b1010);
  EXPECT_EQ(m->makeAlarmSubTypeAdvancedChlAccessWithDevInfo(*dev), 0b101);
}
