// The version record and the notice as tools/cloud_sim.py publishes them
// (HTTPS, a test CA): the version check's flags from "iOS/update.json", and
// the notice of "notice.json" taken once per account and content on the
// test clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cloud/zq_account_adapters.h"
#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_cloud_service_test_support.h"
#include "app/cloud/zq_login_accounts.h"
#include "app/cloud/zq_login_model.h"
#include "app/cloud/zq_login_services.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/settings/zq_app_notice_check.h"
#include "app/settings/zq_app_version_check.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "testsupport/peer_process.h"

namespace fs = std::filesystem;

namespace {

// Given both to the simulator as the user's password and to the stored user record, so the two
// sides agree on the account.
const std::string kSimDigest = ZQStringExt::md5String32("about-password");

// The login's notice request, counting the answers it has handed on.
struct ZQSimNoticeCalls : zqaccount::ZQDeviceServicePushCalls {
  // Counts failures as well as successes, and only after the handler has run. A test that sees the
  // count rise can therefore read what the login did with the answer without waiting further.
  int answered = 0;
  void getNoticeInfo(FailureHandler errorHandler,
                     std::function<void(const ZQLoginNotice &)> successHandler) override {
    zqaccount::ZQDeviceServicePushCalls::getNoticeInfo(
        [this, errorHandler](const QMTKHttpResponse &reply) {
          if (errorHandler) errorHandler(reply);
          ++answered;
        },
        [this, successHandler](const ZQLoginNotice &notice) {
          if (successHandler) successHandler(notice);
          ++answered;
        });
  }
};

// Runs the real request path against a simulator process on this machine. Tests write JSON files
// into the folder it serves, start a request and run the main queue until the reply has been
// handled.
class PublishedVersion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(certs_.ok());
    www_ = certs_.dir() / "www";
    fs::create_directories(www_ / "iOS");
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py";
    ASSERT_TRUE(
        sim_.start({"/usr/bin/python3", script, "--services-only", "--services-tls",
                    certs_.path("local.pem"), certs_.path("local.key"), "--services-ports", "1",
                    "--services-user", "about:" + kSimDigest, "--services-files", www_.string()}));
    // The simulator announces its port on this line, so waiting for it also makes sure the process
    // is up before any request is sent.
    auto line = sim_.waitLine("SERVICES ");
    ASSERT_TRUE(line);
    std::istringstream in(*line);
    int port = 0;
    in >> port;
    host_ = "127.0.0.1:" + std::to_string(port);
    // The storage works on the scratch defaults and is installed in two places, because the
    // version check reaches it through ZQPublicUtil and the cloud requests through ZQHttpApi.
    storage_ = std::make_unique<ZQAppStorage>(*scratch_.defaults);
    ZQPublicUtil::useStorage(storage_.get());
    zqcloud::ZQHttpApi::useStorage(storage_.get());
    // Built with the test's own CA file; the simulator's certificate comes from the same set, so
    // the HTTPS connection can be verified.
    manager_ = std::make_unique<ZQAfnetWorkManager>(certs_.path("ca.pem"));
    ZQAfnetWorkManager::useManager(manager_.get());
    storage_->writeAppModel(3);
    storage_->defaults().set(ZQPublicUtil::kForeignHostKey, host_);
    storage_->configServerAddress(host_);
    auto user = std::make_shared<ZQUserInfoBean>();
    user->username = "about";
    user->password = kSimDigest;
    storage_->writeUserInfo(user);
    platform::Clock::install(clock_);
  }
  // Takes the installed pointers back while the objects behind them still exist: the fixture's
  // members are destroyed only after this has run.
  void TearDown() override {
    platform::Clock::install(nullptr);
    ZQAfnetWorkManager::useManager(nullptr);
    zqcloud::ZQHttpApi::useStorage(nullptr);
    ZQPublicUtil::useStorage(nullptr);
  }
  // Wraps `data` in a reply with result 0. It is inserted as it stands, so it must already be JSON
  // text. The stream is a temporary, closed at the end of the statement, so the file is complete
  // before a request can ask for it; publishing a name again replaces its content.
  void publish(const std::string &name, const std::string &data) {
    std::ofstream(www_ / name) << R"({"result":0,"description":"","data":)" << data << "}";
  }
  // Runs the main queue until `done` holds (the replies come back on it).
  bool settle(const std::function<bool()> &done) {
    return platform::mainQueue()->runUntil(done, 20);
  }

  // Members are destroyed in reverse order, so the order here matters: the certificates' folder,
  // which holds the served files, outlives the simulator, and the scratch defaults outlive the
  // storage built on them.
  testsupport::TestCertificates certs_{"zq_app_version_check_sim_test"};
  fs::path www_;
  testsupport::PeerProcess sim_;
  std::string host_;
  ScratchStorage scratch_;
  std::unique_ptr<ZQAppStorage> storage_;
  std::unique_ptr<ZQAfnetWorkManager> manager_;
  // A fixed time below 2147483647, the top of a signed 32-bit count, so "now" written as a
  // validity text is read back without saturating.
  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>(1.8e9);
};

}  // namespace

TEST_F(PublishedVersion, FlagsFromThePublishedRecord) {
  struct Case {
    const char *current, *newest, *must;
    bool hasNew, forced;
  } cases[] = {{"2.20", "2.22", "2.21", true, true},
               {"2.22", "2.23", "2.21", true, false},
               {"2.27", "2.27.1", "2.0", false, false}};
  // In the last case 2.27 and 2.27.1 agree on both common positions, so nothing is newer and the
  // must version is not looked at.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.current);
    publish("iOS/update.json", nlohmann::json{{"versionName", c.newest},
                                              {"mustUpgradeVersion", c.must},
                                              {"trackViewUrl", "https://store.example/app"},
                                              {"contentZh", "说明"},
                                              {"contentEn", "notes"}}
                                   .dump());
    ZQVersionCheckServices s;
    s.networkStatus = [] { return 2; };
    s.currentVersion = [v = std::string(c.current)] { return v; };
    std::vector<std::string> posted;
    s.post = [&posted](const std::string &n) { posted.push_back(n); };
    // A new checker for each case, so flags raised by the case before cannot carry over.
    ZQAppVersionCheck check(s);
    check.getUpgradeInfoWithBaseVC(false);
    // The notification is posted after the flags are set, and also when nothing is newer, so it
    // ends the wait in all three cases.
    ASSERT_TRUE(settle([&] { return !posted.empty(); }));
    EXPECT_TRUE(check.getVersionSuccess);
    EXPECT_EQ(check.hasNewVersion(), c.hasNew);
    EXPECT_EQ(check.hasMustUpgradeVersion(), c.forced);
    EXPECT_EQ(storage_->readVersionUpgradeInfo()->versionName, c.newest);
  }
  // The file gone: a failure, the flags as they were.
  fs::remove(www_ / "iOS" / "update.json");
  ZQVersionCheckServices s;
  s.networkStatus = [] { return 2; };
  s.currentVersion = [] { return std::string("2.20"); };
  ZQAppVersionCheck check(s);
  // Set to true beforehand, so the wait below ends on the failure itself and not on a starting
  // value.
  check.getVersionSuccess = true;
  check.getUpgradeInfoWithBaseVC(false);
  ASSERT_TRUE(settle([&] { return !check.getVersionSuccess; }));
  // The record stored by the last case, 2.27.1, is newer than 2.20, so this also shows that a
  // failed request does not judge the stored record.
  EXPECT_FALSE(check.hasNewVersion());
}

TEST_F(PublishedVersion, NoticeValidInclusiveAndTakenOncePerAccountAndContent) {
  foundation_test::ScratchFolder documents;
  ZQNoticeCheckServices ns;
  ns.documentsFolder = documents.path();
  ns.networkStatus = [] { return 2; };
  ns.language = [] { return std::string("en-US"); };
  auto checker = std::make_shared<ZQAppNoticeCheck>(ns);
  ZQNoticeCheckUtil::install(checker);
  const ZQCloudAccountServices saved = zqCloudAccountServices();
  auto calls = std::make_shared<ZQSimNoticeCalls>();
  zqCloudAccountServices().deviceService = calls;
  zqCloudAccountServices().documentsFolder = documents.path();
  zqCloudAccountServices().postNotification = [](const std::string &) {};
  zqCloudAccountServices().toast = [](const std::string &, bool) {};
  ZQLoginModel login;
  // The login's taking rule after a cloud login of `uid`: pending or not.
  auto take = [&](const std::string &uid) {
    // Read before the request is made, so an answer to an earlier call cannot end the wait.
    const int before = calls->answered;
    // Lowered first, so a true result can only come from this login's answer.
    checker->setNoticeOccurring(false);
    login.addNoticeWithAccountUid(uid);
    EXPECT_TRUE(settle([&] { return calls->answered > before; }));
    return checker->isNoticeOccurring();
  };
  // The clock's 1.8e9 as whole seconds, "1800000000". Used for both begin and end, it makes a
  // window one second wide.
  const std::string now = std::to_string(static_cast<long long>(clock_->wallNow()));
  // The English text repeats the content, so noticeNotes tells which published notice was taken.
  auto notice = [&](const std::string &flag, const std::string &begin, const std::string &end,
                    const std::string &content) {
    publish("notice.json", nlohmann::json{{"Noticeflag", flag},
                                          {"ValidTimeBegin", begin},
                                          {"ValidTimeEnd", end},
                                          {"Content", content},
                                          {"Content_zh", "中文"},
                                          {"Content_en", "English " + content}}
                               .dump());
  };
  notice("true", "1000", "2000", "old");
  EXPECT_FALSE(take("u1"));  // long over
  // The window is valid here, so only the flag can be what refuses the notice.
  notice("false", now, now, "a");
  EXPECT_FALSE(take("u1"));  // switched off
  // Same content "a" as the one switched off before; its being taken now shows that a refused
  // notice is not remembered as seen.
  notice("true", now, now, "a");
  EXPECT_TRUE(take("u1"));  // both ends are this second
  EXPECT_EQ(checker->noticeNotes(), "English a");
  EXPECT_FALSE(take("u1"));  // seen
  EXPECT_TRUE(take("u2"));   // another account
  notice("true", now, now, "b");
  EXPECT_TRUE(take("u1"));  // changed content
  // One second later the clock is at 1800000001 while `now` still holds 1800000000. Content "c" is
  // new to the account, so only the window can refuse it.
  clock_->advance(1.0);
  notice("true", now, now, "c");
  EXPECT_FALSE(take("u1"));  // the window has passed
  ZQNoticeCheckUtil::install(nullptr);
  zqCloudAccountServices() = saved;
}
