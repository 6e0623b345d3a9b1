// The alarm time settings' cloud posts on the wire, against
// tools/cloud_sim.py's device service over HTTPS: a save sends exactly the
// shown settings as "AlarmSetDetail", and the zone switch sends only the
// zone, which leaves the service reading "all" for the rest.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/alarm/zq_alarm_push_test_fixture.h"
#include "app/alarm/zq_alarm_time_setting_model.h"
#include "app/cloud/zq_account_storage.h"
#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_cloud_service_test_support.h"
#include "app/cloud/zq_login_services.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/main_queue.h"
#include "testsupport/peer_process.h"

using json = nlohmann::json;

namespace {

// Used on both sides, as the simulator's user entry and as the stored user's password, so the two
// cannot drift apart.
const std::string kTimeSimDigest = ZQStringExt::md5String32("alice-password");
const std::string kTimeSimSn(30, 'T');

// Runs the model's real cloud post against a simulator process. SetUp points process-wide settings
// at members of the fixture, and TearDown has to undo this before those members are destroyed.
class AlarmTimeSettingSim : public ::testing::Test {
 protected:
  void SetUp() override {
    certs_ = std::make_unique<cloud_test::Certificates>("zq_alarm_time_setting_sim_test");
    ASSERT_TRUE(certs_->ok());
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py";
    ASSERT_TRUE(sim_.start({"/usr/bin/python3", script, "--services-only", "--services-tls",
                            certs_->path("local.pem"), certs_->path("local.key"), "--services-user",
                            "alice:" + kTimeSimDigest}));
    // The simulator announces its port once it is listening, so the host text can only be put
    // together after this line.
    auto ports = sim_.waitLine("SERVICES ");
    ASSERT_TRUE(ports);
    const std::string host = "127.0.0.1:" + *ports;
    storage_ = std::make_unique<ZQAppStorage>(*scratch_.defaults);
    storage_->writeAppModel(3);
    // Both region hosts lead to the simulator, so the test does not depend on which of them the
    // client picks.
    storage_->defaults().set(ZQPublicUtil::kForeignHostKey, platform::Value(host));
    storage_->defaults().set(ZQPublicUtil::kChinaHostKey, platform::Value(host));
    auto user = std::make_shared<ZQUserInfoBean>();
    user->username = "alice";
    user->password = kTimeSimDigest;
    storage_->writeUserInfo(user);
    zqcloud::ZQHttpApi::useStorage(storage_.get());
    zqAccountUseStorage(storage_.get());
    zqCloudAccountServices().deviceService = nullptr;
    platform::HttpSessionConfig config = ZQAfnetWorkManager::configuration(certs_->path("ca.pem"));
    // Shorter than the 20 second waits in the test, so a request without an answer ends as a
    // failed save instead of a stalled test.
    config.timeoutSeconds = 5;
    manager_ = std::make_unique<ZQAfnetWorkManager>(config);
    ZQAfnetWorkManager::useManager(manager_.get());
  }
  void TearDown() override {
    // Drained first, while storage and manager are still in place, because a queued answer may use
    // them. The process-wide pointers are cleared next, since they would otherwise dangle into the
    // next test.
    platform::mainQueue()->drain();
    ZQAfnetWorkManager::useManager(nullptr);
    zqAccountUseStorage(nullptr);
    zqcloud::ZQHttpApi::useStorage(nullptr);
  }

  // Keeps the app's own post and background runner, the parts under test, and replaces only what
  // would read the phone or its device list.
  std::unique_ptr<ZQAlarmTimeSettingModel> make(std::shared_ptr<ZQAlarmSettingInfoBean> record) {
    ZQAlarmTimeSettingServices s = ZQAlarmTimeSettingServices::app();
    s.channelInfoListByDeviceId = [](const std::string &) {
      return ZQAlarmTimeSettingServices::Channels{};
    };
    s.storage = [this]() -> ZQAppStorage & { return *storage_; };
    s.phoneOffsetSeconds = [] { return int64_t{20700}; };  // +05:45
    s.networkStatus = [] { return int64_t{1}; };
    ZQAlarmTimeSettingInputs in;
    in.deviceBean = alarm_push_test::cloudDevice(kTimeSimSn, "jq-" + kTimeSimSn);
    in.deviceSettingInfo = std::move(record);
    auto m = std::make_unique<ZQAlarmTimeSettingModel>(std::move(s), in);
    m->load();
    return m;
  }

  // The body of the next "AlarmSetDetail" request the simulator saw.
  json nextAlarmSetDetail() {
    // Requests of other kinds are read and skipped. Lines are consumed, so a second call finds the
    // next post and not the same one. After ten seconds without a line the result is a null json,
    // on which value() throws and fails the test.
    for (auto line = sim_.waitLine("REQ ", std::chrono::seconds(10)); line;
         line = sim_.waitLine("REQ ", std::chrono::seconds(10))) {
      const json r = json::parse(*line);
      // The type is checked first because value() throws on anything but an object.
      if (r["body"].is_object() && r["body"].value("t", "") == "AlarmSetDetail") return r["body"];
    }
    return json();
  }

  std::unique_ptr<cloud_test::Certificates> certs_;
  testsupport::PeerProcess sim_;
  ScratchStorage scratch_;
  std::unique_ptr<ZQAppStorage> storage_;
  std::unique_ptr<ZQAfnetWorkManager> manager_;
};

TEST_F(AlarmTimeSettingSim, ASaveSendsTheExactFieldsAndASwitchOnlyTheZone) {
  auto record = std::make_shared<ZQAlarmSettingInfoBean>();
  // The order differs from the one expected on the wire: "3;1" has to arrive as "1;3", and the two
  // windows below are swapped in the same way.
  record->alarmTypeSet = "3;1";
  record->alarmChannelSet = "0";
  record->timeZone = "-210";
  record->timeSlot = "13:00,18:00;08:00,12:00";
  record->week = "1;2;3;4;5";
  auto m = make(record);
  std::vector<std::string> said;
  ZQAlarmTimeSettingModel::Routes routes;
  routes.warn = [&](const std::string &t) { said.push_back(t); };
  routes.pop = [&] { said.push_back("pop"); };
  m->saveCloud(routes);
  // The answer comes back through the main queue, which nobody else runs here, so the test has to
  // run it until a route has spoken.
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return !said.empty(); }, 20));
  EXPECT_EQ(said, (std::vector<std::string>{"执行成功", "pop"}));
  const json saved = nextAlarmSetDetail();
  EXPECT_EQ(saved.value("sn", ""), kTimeSimSn);
  EXPECT_EQ(saved.value("at", ""), "1;3");
  EXPECT_EQ(saved.value("ac", ""), "0");
  EXPECT_EQ(saved.value("tz", ""), "-210");
  EXPECT_EQ(saved.value("tb", ""), "08:00,12:00;13:00,18:00");
  EXPECT_EQ(saved.value("wk", ""), "1;2;3;4;5");
  EXPECT_TRUE(storage_->defaults().boolFor(ZQAlarmTimeSettingModel::kNeedLoadKey));

  said.clear();
  m->switchZone(true, routes);
  const json zone = nextAlarmSetDetail();
  EXPECT_EQ(zone.value("tz", ""), "+345");
  // The four fields the switch leaves empty show up as "all" in the logged request.
  for (const char *key : {"at", "ac", "tb", "wk"}) EXPECT_EQ(zone.value(key, ""), "all") << key;
  // Seeing the request does not mean its answer has been handled. The zone is stored only on
  // success, so the queue runs until the key appears.
  ASSERT_TRUE(platform::mainQueue()->runUntil(
      [&] {
        return storage_->defaults().stringFor(ZQAlarmTimeSettingModel::kLastZoneKey).has_value();
      },
      20));
  EXPECT_EQ(*storage_->defaults().stringFor(ZQAlarmTimeSettingModel::kLastZoneKey), "+05:45");
  EXPECT_TRUE(said.empty());
}

}  // namespace
