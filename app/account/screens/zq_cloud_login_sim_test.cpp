// The cloud login screen against tools/cloud_sim_account.py: the lock-out
// after five wrong passwords (on the test clock, across a restart), the
// digest that goes on the wire, the phone account's text and its memory,
// and the log-in-at-once that sign-up and password changes end with.
#include <filesystem>
#include <fstream>

#include "app/account/screens/zq_cloud_login_screen_test_support.h"
#include "app/cloud/zq_account_test_support.h"
#include "app/cloud/zq_cloud_login_test_support.h"
#include "app/cloud/zq_cloud_service_api.h"
#include "app/account/zq_country_list.h"
#include "app/cloud/zq_login_accounts.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_devices.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/main_queue.h"

using namespace login_test;
using account_test::AccountWorld;

namespace {

// One simulator serves the whole suite, so its accounts and its printed output carry over from
// test to test.
AccountWorld *g_loginWorld = nullptr;
const std::string kPassword = "secret9x";

// The screen talks to the simulator through a settings store and documents folder made for the
// test. Tests judge the outcome from both ends: toasts or the stored login state on one side, the
// request bodies the simulator printed on the other.
class CloudLoginSim : public LoginScreenTest {
 protected:
  static void SetUpTestSuite() {
    g_loginWorld = new AccountWorld();
    // When the start fails no accounts are created, and the assertion in SetUp then fails the
    // tests before their bodies run.
    if (!g_loginWorld->start()) return;
    nlohmann::json ann = AccountWorld::user("guid-1");
    // The account holds the MD5 digest because the login request carries the digest, not the typed
    // text.
    ann["Password"] = ZQStringExt::md5String32(kPassword);
    g_loginWorld->command("user " + ann.dump(), "USER ");
    nlohmann::json brit = AccountWorld::user("guid-2");
    brit["UserName"] = "brit";
    // Country code and number joined without a plus, which is the form the screen sends for "+44"
    // and "7700900123".
    brit["Mobile"] = "447700900123";
    brit["CountryCode"] = "GB";
    brit["Password"] = ZQStringExt::md5String32(kPassword);
    g_loginWorld->command("user " + brit.dump(), "USER ");
  }
  static void TearDownTestSuite() {
    delete g_loginWorld;
    g_loginWorld = nullptr;
  }
  void SetUp() override {
    LoginScreenTest::SetUp();
    // A fatal failure here skips the test body, but TearDown still runs, so TearDown has to cope
    // with `fakes` being null.
    ASSERT_TRUE(g_loginWorld && g_loginWorld->port > 0) << "simulator or certificates missing";
    g_loginWorld->freshStore();
    storage = g_loginWorld->storage.get();
    storage->writeLoginType(0);
    ZQPublicUtil::useStorage(storage);
    platform::Paths::setAppHome(g_loginWorld->scratch->folder.path());
    docs = platform::Paths::documentsPath();
    ZQDeviceInfoBean::Environment env;
    env.storage = storage;
    ZQDeviceInfoBean::setEnvironment(env);
    fakes = std::make_unique<cloud_login_test::CloudFakes>(docs);
    fakes->service->notice = {"false", "", nullptr};
    // The simulator's output is never cleared between tests; this count marks where the requests
    // of this test begin.
    earlier = allLogins().size();
  }
  void TearDown() override {
    // The fakes go before the base class resets the paths and the storage they were set up with.
    fakes.reset();
    ZQDeviceInfoBean::setEnvironment({});
    // Done here rather than in the test that installs a manual clock, so that a failed assertion
    // can't leave that clock to later tests.
    platform::Clock::install(nullptr);
    LoginScreenTest::TearDown();
  }
  // The login requests of this test.
  std::vector<nlohmann::json> logins() const {
    std::vector<nlohmann::json> all = allLogins();
    // The min keeps the start iterator inside the list even if fewer logins were found than
    // `earlier` counted.
    return std::vector<nlohmann::json>(all.begin() + std::min(earlier, all.size()), all.end());
  }
  // Scans the whole output again on each call, so the result grows as requests arrive. Lines that
  // start with "REQ " hold a JSON object after those four characters; the bodies of those sent to
  // the login path are kept in order.
  std::vector<nlohmann::json> allLogins() const {
    std::vector<nlohmann::json> out;
    std::istringstream lines(g_loginWorld->outputSoFar());
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("REQ ", 0) != 0) continue;
      nlohmann::json req = nlohmann::json::parse(line.substr(4), nullptr, false);
      if (req.value("path", "") == "/API/v1/Login") out.push_back(req["body"]);
    }
    return out;
  }
  // Taps log in and waits for the toast it ends with.
  std::string tapLogin(ZQCloudLoginViewController &login) {
    // Counted before the click, so a toast shown during the click itself is still seen as new.
    // With 5 toasts so far, nextToast waits for a sixth and returns index 5.
    const size_t seen = toasts().size();
    login.loginButton->click();
    return nextToast(seen);
  }
  bool loggedIn() { return storage->isLogin(); }

  // Borrowed from g_loginWorld, which gets a fresh store in SetUp; the pointer is good for one
  // test.
  ZQAppStorage *storage = nullptr;
  std::string docs;
  size_t earlier = 0;
  std::unique_ptr<cloud_login_test::CloudFakes> fakes;
};

}  // namespace

TEST_F(CloudLoginSim, FourToOneTriesThenThirtySecondLockThatSurvivesARestart) {
  // The manual clock makes the lock exact: 10 seconds on the first screen, then 1 and 19 on the
  // second, add up to the full 30.
  auto clock = std::make_shared<platform::ManualClock>();
  platform::Clock::install(clock);
  {
    LoginSection section;
    typeInto(section.login->accountTextField, "ann lee");
    typeInto(section.login->passwordTextField, "wrong1x");
    // The fifth failure is left out of the loop because its toast announces the lock instead of
    // the tries left.
    for (int left : {4, 3, 2, 1})
      EXPECT_EQ(tapLogin(*section.login), "密码输入错误，您还能输入" + std::to_string(left) + "次");
    EXPECT_EQ(tapLogin(*section.login), "输入错误5次，请30秒后再试");
    ASSERT_EQ(logins().size(), 5u);
    // Locked: the wait counts down and nothing is sent.
    platform::mainQueue()->advanceClock(*clock, 10);
    EXPECT_EQ(tapLogin(*section.login), "输入错误5次，请19秒后再试");
    EXPECT_EQ(logins().size(), 5u);
  }
  // A new launch reads the lock from the settings file.
  ASSERT_TRUE(g_loginWorld->scratch->defaults->synchronize());
  // A second Defaults on the same file stands for the restart: it knows just what synchronize
  // wrote, not what the first store holds in memory.
  platform::Defaults reread(g_loginWorld->scratch->folder / "settings.json");
  ZQAppStorage relaunched(reread);
  ZQPublicUtil::useStorage(&relaunched);
  // The account code keeps its own storage pointer, so both have to be switched for the relaunch
  // to be complete.
  zqAccountUseStorage(&relaunched);
  {
    LoginSection section;
    platform::mainQueue()->advanceClock(*clock, 1);
    typeInto(section.login->accountTextField, "ann lee");
    typeInto(section.login->passwordTextField, kPassword.c_str());
    // The password is right this time, yet the lock answers first. 11 of the 30 seconds have
    // passed, and the request count below stays at 5.
    EXPECT_EQ(tapLogin(*section.login), "输入错误5次，请18秒后再试");
    EXPECT_EQ(logins().size(), 5u);
    platform::mainQueue()->advanceClock(*clock, 19);
    // The wait is over: the next attempt is sent and counts from nothing.
    typeInto(section.login->passwordTextField, "x");
    // The extra character makes the password wrong again. Five tries less this one leaves 4, so
    // the earlier failures no longer count.
    EXPECT_EQ(tapLogin(*section.login), "密码输入错误，您还能输入4次");
    EXPECT_EQ(logins().size(), 6u);
  }
  // `relaunched` and `reread` are locals, so both pointers return to the fixture's store before
  // these two are destroyed.
  ZQPublicUtil::useStorage(storage);
  zqAccountUseStorage(storage);
}

TEST_F(CloudLoginSim, RememberedDigestGoesUnchangedATypedPasswordReplacesIt) {
  const std::string digest = ZQStringExt::md5String32(kPassword);
  // The record holds digest, country name and phone code in that order; the last two are empty for
  // an account that is not a phone number.
  ZQAccountModel(docs).saveAccount("ann lee", {digest, "", ""});
  LoginSection section;
  ZQCloudLoginViewController &login = *section.login;
  typeInto(login.accountTextField, "ann lee");
  // The field shows a fixed mask of eight characters. The digest itself stays behind it, so
  // logging in must not hash the field's text.
  EXPECT_EQ(login.passwordTextField->text(), "********");
  login.loginButton->click();
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return loggedIn(); }, 30));
  ASSERT_EQ(logins().size(), 1u);
  EXPECT_EQ(logins()[0]["Password"], digest);
  EXPECT_EQ(logins()[0]["UserName"], "ann lee");

  // One typed character replaces the mask; its digest is what goes.
  LoginSection again;
  typeInto(again.login->accountTextField, "ann lee");
  typeInto(again.login->passwordTextField, "k");
  EXPECT_EQ(again.login->passwordTextField->text(), "k");
  // The first login already made loggedIn() true, so this attempt has to be awaited through its
  // toast.
  tapLogin(*again.login);
  ASSERT_EQ(logins().size(), 2u);
  EXPECT_EQ(logins()[1]["Password"], ZQStringExt::md5String32("k"));
}

TEST_F(CloudLoginSim, PhoneAccountIsCodeAndNumberRememberedWithTheRegion) {
  storage->writeLoginType(1);
  storage->writeDefalutCountry({{"GB", platform::Value(true)}});
  {
    LoginSection section;
    ZQCloudLoginViewController &login = *section.login;
    EXPECT_EQ(login.layout(), ZQCloudLoginLayout::PhoneTab);
    EXPECT_EQ(login.area->phoneCodeLabel->text(), "+44");
    typeInto(login.accounts->phoneTextField, "7700900123");
    typeInto(login.passwordTextField, kPassword.c_str());
    login.loginButton->click();
    ASSERT_TRUE(platform::ui::pumpUntil([&] { return loggedIn(); }, 30));
  }
  ASSERT_EQ(logins().size(), 1u);
  // The label's "+44" loses its plus and goes in front of the number.
  EXPECT_EQ(logins()[0]["UserName"], "447700900123");
  ZQAccountModel accounts(docs);
  EXPECT_EQ(accounts.readAccounts(), std::vector<std::string>{"447700900123"});
  // A missing record becomes an empty list, so the size assertion below reports it instead of an
  // exception.
  const std::vector<std::string> record =
      accounts.readPasswordWithAccount("447700900123").value_or(std::vector<std::string>{});
  ASSERT_EQ(record.size(), 3u);
  EXPECT_EQ(record[0], ZQStringExt::md5String32(kPassword));
  EXPECT_EQ(record[1], ZQCountryList::getCountryNameWithCountryCode("GB"));
  // Unlike in the account name, the plus is kept here, ready for the label.
  EXPECT_EQ(record[2], "+44");

  // Chosen again: the code in its label, the number alone in the field.
  LoginSection section;
  section.login->onShowAccountButtonClick();
  // Row 0 is the account remembered above. Its stored code "+44" tells how much of "447700900123"
  // to strip, leaving "7700900123".
  section.login->accounts->selectAccountRow(0);
  EXPECT_EQ(section.login->area->phoneCodeLabel->text(), "+44");
  EXPECT_EQ(section.login->accounts->phoneTextField->text(), "7700900123");
  EXPECT_EQ(section.login->passwordTextField->text(), "********");
}

TEST_F(CloudLoginSim, LogInAtOnceHashesOnLoadAndEndsInLiveView) {
  // Cleared first, so that finding it true at the end proves the screen set it while appearing.
  storage->saveIsOKWholePeocessFlag(false);
  LoginSection section({}, [](ZQCloudLoginViewController &login) {
    ZQCloudLoginInput input;
    input.atOnce = ZQCloudLoginAtOnce{"ann lee", ZQHandedPassword(kPassword), true};
    login.openWith(input);
  });
  // Nobody clicks: the login starts while the screen loads, and success replaces the container's
  // content.
  ASSERT_TRUE(platform::ui::pumpUntil(
      [&] {
        return section.content() && section.content()->identifier() == "LiveNavigationController";
      },
      30));
  ASSERT_EQ(logins().size(), 1u);
  EXPECT_EQ(logins()[0]["Password"], ZQStringExt::md5String32(kPassword));
  EXPECT_EQ(storage->currentIdentifier, "LiveNavigationController");
  EXPECT_TRUE(storage->readIsOKWholePeocessFlag());
}

TEST_F(CloudLoginSim, OldDevicePasswordFetchedShownNeverLoggedNorStored) {
  const std::string digest = ZQStringExt::md5String32(kPassword);
  testsupport::PeerProcess services;
  ASSERT_TRUE(
      services.start({"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py",
                      "--services-only", "--services-tls", g_loginWorld->certs.path("srv.pem"),
                      g_loginWorld->certs.path("srv.key"), "--services-ports", "1",
                      "--services-user", "ann lee:" + digest}));
  std::optional<std::string> port = services.waitLine("SERVICES ");
  ASSERT_TRUE(port);
  storage->defaults().set("ZQ_DEFAULT_HOST_FOREIGN", platform::Value("127.0.0.1:" + *port));
  zqcloud::ZQHttpApi::useStorage(storage);
  // The network check is replaced so the result does not depend on the machine's own connection;
  // TearDown puts the default back.
  ZQCloudLoginViewController::services().hasNetwork = [] { return true; };
  account_test::LogCapture log;
  {
    LoginSection section({"ZQDeviceAccountViewController"}, [](ZQCloudLoginViewController &l) {
      ZQCloudLoginInput input;
      input.devicePassword = ZQCloudLoginDevicePassword::Retrieve;
      l.openWith(input);
    });
    // What the settings screen's alert hands over.
    ZQScanQRCodeRecord::write({"2026-12-30 10:00:00", "PC-DATA", true, false});
    typeInto(section.login->accountTextField, "ann lee");
    typeInto(section.login->passwordTextField, kPassword.c_str());
    section.login->loginButton->click();
    ASSERT_TRUE(platform::ui::pumpUntil(
        [&] {
          return section.top() && section.top()->identifier() == "ZQShowDevicePwdViewController";
        },
        30));
    // Asserted first because the next line dereferences the input.
    ASSERT_TRUE(zqInputOf<ZQShowDevicePwdInput>(section.top()));
    EXPECT_EQ(zqInputOf<ZQShowDevicePwdInput>(section.top())->passwdString, "dev-Secret-9");
    EXPECT_EQ(section.nav->viewControllers().size(), 2);  // in place of the login
    EXPECT_NE(services.output().find("Getdevpwd"), std::string::npos);
  }
  zqcloud::ZQHttpApi::useStorage(nullptr);
  // With the section gone no login screen is alive, and the last one's destructor has reset the
  // record.
  EXPECT_EQ(ZQScanQRCodeRecord::current(), ZQScanQRCodeRecord{});
  EXPECT_EQ(log.all().find("dev-Secret-9"), std::string::npos);
  EXPECT_EQ(log.all().find(kPassword), std::string::npos);
  // Written out first, so the search of the file covers what the store still held in memory.
  ASSERT_TRUE(storage->defaults().synchronize());
  std::ifstream file(g_loginWorld->scratch->folder / "settings.json");
  const std::string settings((std::istreambuf_iterator<char>(file)), {});
  EXPECT_EQ(settings.find("SCAN_QRCODE_INFO"), std::string::npos);
  EXPECT_EQ(settings.find("PC-DATA"), std::string::npos);
}

TEST_F(CloudLoginSim, DevicePasswordFlowEndsWithItsLastLoginScreen) {
  ZQScanQRCodeRecord::write({"2026-12-30 10:00:00", "PC-DATA", false, true});
  {
    LoginSection section({"ZQDeviceAccountViewController"});
    // The record has to last while a login screen is alive; leaving the scope destroys the last
    // one.
    EXPECT_TRUE(ZQScanQRCodeRecord::current().isNeedJumpToReSetDevicePwd);
  }
  EXPECT_EQ(ZQScanQRCodeRecord::current(), ZQScanQRCodeRecord{});
}
