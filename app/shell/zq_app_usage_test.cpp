// The usage record on the test clock (use time over launches, background,
// foreground, crash and termination), the crash block, and the upload
// against tools/cloud_sim.py's device service.
#include "app/shell/zq_app_usage.h"

#include <gtest/gtest.h>

#include <mutex>
#include <sstream>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_cloud_service_test_support.h"
#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/net/zq_afnet_work_manager.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "testsupport/peer_process.h"

using json = nlohmann::json;
using Api = zqcloud::ZQHttpApi;

namespace {

struct LogCapture {
  std::mutex m;
  std::vector<std::pair<platform::LogLevel, std::string>> lines;
  LogCapture() {
    platform::Logger::setSink([this](platform::LogLevel level, const std::string &line) {
      std::lock_guard<std::mutex> lock(m);
      lines.emplace_back(level, line);
    });
  }
  ~LogCapture() { platform::Logger::setSink(nullptr); }
  int count(const std::string &part, platform::LogLevel level) {
    std::lock_guard<std::mutex> lock(m);
    int n = 0;
    for (auto &[l, text] : lines) n += l == level && text.find(part) != std::string::npos;
    return n;
  }
};

class AppUsage : public ::testing::Test {
 protected:
  void SetUp() override { platform::Clock::install(clock_); }
  void TearDown() override { platform::Clock::install(nullptr); }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  ScratchStorage scratch_;
  ZQAppStorage store_{*scratch_.defaults};
  device_test::FakeWorld world_;
};

}  // namespace

TEST_F(AppUsage, UseTimeCountsTheForegroundPeriodsOfTheRun) {
  enum Op { Launch, Wait, Background, Foreground, Crash, Terminate };
  struct Step {
    Op op;
    double seconds = 0;
  };
  struct Case {
    const char *name;
    std::vector<Step> steps;
    int64_t rt;
  };
  const std::vector<Case> cases = {
      {"crash 90 s after launch", {{Launch}, {Wait, 90}, {Crash}}, 90},
      {"background at 40 s, terminated there",
       {{Launch}, {Wait, 40}, {Background}, {Wait, 600}, {Terminate}},
       40},
      {"back in front, then a crash: both periods, whole seconds",
       {{Launch}, {Wait, 10}, {Background}, {Wait, 100}, {Foreground}, {Wait, 5.7}, {Crash}},
       15},
      {"a second launch starts from nothing",
       {{Launch}, {Wait, 30}, {Background}, {Launch}, {Wait, 2}, {Crash}},
       2},
  };
  for (const auto &c : cases) {
    store_.cleanCollectUserInfo();
    for (const auto &s : c.steps) {
      switch (s.op) {
        case Launch: ZQAppUsage::startUseTime(store_); break;
        case Wait: clock_->advance(s.seconds); break;
        case Background:
          // What the life cycle does: the period is added, and the
          // background task starts a new one.
          ZQAppUsage::addActivePeriod(store_);
          ZQAppUsage::markActive(store_);
          break;
        case Foreground: ZQAppUsage::markActive(store_); break;
        case Crash: ZQAppUsage::recordCrash(*world_.mgr, store_, "E", "r", {}); break;
        case Terminate: ZQAppUsage::saveUsageRecord(*world_.mgr, store_); break;
      }
    }
    EXPECT_EQ(store_.readCollectUserInfo().operationDuration, c.rt) << c.name;
  }
}

TEST_F(AppUsage, RecordHoldsTheSevenKeysAsTheyStand) {
  world_.mgr->addDeviceToDeviceInfolistWithLog(device_test::lanDevice(1));
  world_.mgr->addDeviceToDeviceInfolistWithLog(device_test::lanDevice(2));
  store_.maxLiveCounts = 4;
  store_.avildOperationDuration = 61.9;
  store_.saveP2pLoginTypeWithDeviceType(1, 1);
  const platform::Value::Dict want = {
      {"tu", 2},
      {"rt", 61},
      {"pn", 4},
      {"devicesTypeAndCounts", world_.mgr->getAllDevicesTypeAndCounts()},
      {"devicesTypeAndUpnpCounts", store_.getUpnpLoginTypeStr()},
      {"devicesTypeAndStunCounts", "NVR:1;IPC:0;VMS:0;DVR:0;unknown:0;off:0"},
      {"devicesTypeAndTurnCounts", store_.getTurnLoginTypeStr()},
  };
  EXPECT_EQ(want.at("devicesTypeAndCounts").asString(), "NVR:0;IPC:0;VMS:0;DVR:0;unknown:0;off:2");
  ZQAppUsage::saveUsageRecord(*world_.mgr, store_);
  EXPECT_EQ(store_.defaults().dictionaryFor("STORAGE_COLLECT_USER_INFO"), want);
  // The run that ends next replaces it.
  store_.maxLiveCounts = 1;
  ZQAppUsage::saveUsageRecord(*world_.mgr, store_);
  EXPECT_EQ(store_.readCollectUserInfo().maxLiveCounts, 1);
}

TEST_F(AppUsage, CrashWritesOneBlockAtErrorLevel) {
  ASSERT_TRUE(platform::TimeZone::setSystem("Asia/Shanghai"));
  clock_->setWall(1700000000);  // 2023-11-14 22:13:20 UTC
  LogCapture log;
  ZQAppUsage::startUseTime(store_);
  ZQAppUsage::recordCrash(*world_.mgr, store_, "std::runtime_error", "boom",
                          {"0 app 0x1 main", "1 libc 0x2 start"});
  platform::TimeZone::setSystem("");
  const std::string block =
      "<- 2023-11-15 06:13:20 ->[ Uncaught Exception ]\r\nName: std::runtime_error, Reason: "
      "boom\r\n[ Fe Symbols Start ]\r\n0 app 0x1 main\r\n1 libc 0x2 start\r\n[ Fe Symbols End "
      "]\r\n\r\n";
  EXPECT_EQ(ZQAppUsage::crashText("2023-11-15 06:13:20", "std::runtime_error", "boom",
                                  {"0 app 0x1 main", "1 libc 0x2 start"}),
            block);
  EXPECT_EQ(log.count("\n\t" + block, platform::LogLevel::Error), 1);
  EXPECT_EQ(log.count("[ Uncaught Exception ]", platform::LogLevel::Error), 1);
  EXPECT_TRUE(store_.defaults().dictionaryFor("STORAGE_COLLECT_USER_INFO").has_value());
}

namespace {

const std::string kDigest = ZQStringExt::md5String32("alice-password");

// The upload against the simulator's device service.
class UsageUpload : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { certs_ = new cloud_test::Certificates("zq_app_usage_test"); }
  static void TearDownTestSuite() {
    delete certs_;
    certs_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(certs_->ok());
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py";
    ASSERT_TRUE(sim_.start({"/usr/bin/python3", script, "--services-only", "--services-tls",
                            certs_->path("local.pem"), certs_->path("local.key"),
                            "--services-ports", "1", "--services-user", "alice:" + kDigest}));
    auto line = sim_.waitLine("SERVICES ");
    ASSERT_TRUE(line);
    const std::string host = "127.0.0.1:" + *line;
    Api::useStorage(&store_);
    platform::HttpSessionConfig config = ZQAfnetWorkManager::configuration(certs_->path("ca.pem"));
    config.timeoutSeconds = 5;
    manager_ = std::make_unique<ZQAfnetWorkManager>(config);
    ZQAfnetWorkManager::useManager(manager_.get());
    store_.writeAppModel(3);
    store_.defaults().set(ZQPublicUtil::kForeignHostKey, host);
    store_.defaults().set(ZQPublicUtil::kChinaHostKey, host);
    auto user = std::make_shared<ZQUserInfoBean>();
    user->username = "alice";
    user->password = kDigest;
    store_.writeUserInfo(user);
    store_.writePushToken(std::string("tok-1"));
    store_.writeCollectUserInfoLimit({{"tu", 2}, {"pn", 1}, {"rt", 50}});
  }
  void TearDown() override {
    ZQAfnetWorkManager::useManager(nullptr);
    Api::useStorage(nullptr);
  }

  // The next request the service saw.
  json nextRequest() {
    auto line = sim_.waitLine("REQ ");
    return line ? json::parse(*line) : json();
  }
  // A request of another kind, so that the one after an upload that was not
  // sent shows nothing went before it.
  void sendMarker() {
    Api::setDeviceAlarmWithMobileId(
        "tok-1", "SN1", true, [](const QMTKHttpResponse &) {}, [](const QMTKHttpResponse &) {});
  }

  static cloud_test::Certificates *certs_;
  ScratchStorage scratch_;
  ZQAppStorage store_{*scratch_.defaults};
  std::unique_ptr<ZQAfnetWorkManager> manager_;
  testsupport::PeerProcess sim_;
};

cloud_test::Certificates *UsageUpload::certs_ = nullptr;

}  // namespace

TEST_F(UsageUpload, OnlyADueRecordGoesAndOnlyTheCloudsAcceptanceRemovesIt) {
  const platform::Value::Dict due = {{"tu", 3},
                                     {"rt", 90},
                                     {"pn", 1},
                                     {"devicesTypeAndCounts", "NVR:3"},
                                     {"devicesTypeAndStunCounts", "NVR:1"}};
  struct Case {
    const char *name;
    std::optional<platform::Value::Dict> record;
    bool limits;
    bool sent;
    bool kept;
  };
  auto with = [&](const char *key, platform::Value v) {
    auto d = due;
    d[key] = std::move(v);
    return d;
  };
  const std::vector<Case> cases = {
      {"no record", std::nullopt, true, false, false},
      {"use time below its limit", with("rt", 49), true, false, true},
      {"devices below their limit", with("tu", 1), true, false, true},
      {"no limits stored", due, false, false, true},
      {"due, accepted", due, true, true, false},
      {"due, refused by the cloud", with("devicesTypeAndCounts", "fault-500"), true, true, true},
  };
  for (const auto &c : cases) {
    LogCapture log;
    if (c.record)
      store_.writeCollectUserInfo(*c.record);
    else
      store_.cleanCollectUserInfo();
    if (c.limits)
      store_.writeCollectUserInfoLimit({{"tu", 2}, {"pn", 1}, {"rt", 50}});
    else
      store_.defaults().remove("STORAGE_COLLECT_USER_INFO_LIMIT");
    int calls = 0;
    bool uploaded = false;
    ZQAppUsage::collectUserInfo(store_, [&](bool ok) {
      ++calls;
      uploaded = ok;
    });
    const std::string line =
        c.record
            ? "[collectUserInfo][upload][all:" + c.record->at("devicesTypeAndCounts").asString() +
                  "][stun:NVR:1][turn:][upnp:]"
            : "[collectUserInfo][upload][all:][stun:][turn:][upnp:]";
    EXPECT_EQ(log.count(line, platform::LogLevel::Info), 1) << c.name;
    if (c.sent) {
      const json req = nextRequest();
      const json &body = req["body"];
      EXPECT_EQ(body.value("t", ""), "CollectInfo") << c.name;
      EXPECT_EQ(body.value("mi", ""), "tok-1") << c.name;
      EXPECT_EQ(body["rt"], 90) << c.name;
      EXPECT_EQ(body["tu"], c.record->at("devicesTypeAndCounts").asString()) << c.name;
      EXPECT_EQ(body["su"], "NVR:1") << c.name;
      platform::mainQueue()->runUntil([&] { return calls > 0; }, 20);
      EXPECT_EQ(calls, 1) << c.name;
      EXPECT_EQ(uploaded, !c.kept) << c.name;
    } else {
      sendMarker();
      EXPECT_EQ(nextRequest()["body"].value("t", ""), "AlarmSet") << c.name;
      platform::mainQueue()->drain();
      EXPECT_EQ(calls, 0) << c.name;
    }
    EXPECT_EQ(store_.defaults().dictionaryFor("STORAGE_COLLECT_USER_INFO").has_value(), c.kept)
        << c.name;
  }
}
