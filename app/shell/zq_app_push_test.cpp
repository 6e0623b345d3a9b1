// Push set-up and the token bookkeeping through a client fake that hands a
// token and a registration identifier and posts its did-login notification.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "app/cloud/zq_account_test_support.h"
#include "app/cloud/zq_cloud_service_api.h"
#include "app/foundation/zq_key_chain.h"
#include "app/shell/zq_app_shell_test_support.h"
#include "app/shell/zq_desktop_push_client.h"
#include "platform/foundation/notification_center.h"

using namespace shell_test;
using Lines = std::vector<std::string>;

namespace {

// It never posts the did-login notification by itself: a test sets `id`, delivers a token and then
// calls postDidLogin(). The methods with empty bodies leave no line, so exact comparisons of the
// call list do not see them.
struct FakePushClient : ZQPushServiceClient {
  std::shared_ptr<Calls> calls;
  std::string id;
  explicit FakePushClient(std::shared_ptr<Calls> c) : calls(std::move(c)) {}
  void resetBadge() override { calls->add("client badge reset"); }
  void setApplicationIconBadgeNumber(int64_t) override {}
  void cancelAllLocalNotifications() override {}
  void requestAuthorizationAndRegister() override {}
  void registerForRemoteNotificationTypes(uint32_t types) override {
    calls->add("client types " + std::to_string(types));
  }
  void setupWithOption(const platform::Value::Dict &options, const std::string &key,
                       const std::string &channel, bool production) override {
    // Only the number of launch options is recorded, not their content: one option gives "client
    // set up 1", then the key, the channel and the mode.
    calls->add("client set up " + std::to_string(options.size()) + " " + key + " " + channel +
               (production ? " production" : " development"));
  }
  void registerDeviceToken(const std::vector<uint8_t> &token) override {
    calls->add("client token " + std::to_string(token.size()));
  }
  // The delegate asks for this when the login notification arrives, so `id` has to be set before
  // postDidLogin() but may still be empty while the token is delivered.
  std::string registrationID() const override { return id; }
  void handleRemoteNotification(const platform::Value::Dict &) override {
    calls->add("client payload");
  }
  void showLocalNotificationAtFront(const platform::Value::Dict &) override {
    calls->add("client local notification");
  }
  // The tests check the outcome right after this call without draining the main queue, so they
  // count on the observer running inside it.
  void postDidLogin() { platform::NotificationCenter::defaultCenter().post(kDidLoginNotification); }
};

class Push : public ::testing::Test {
 protected:
  // Must stay ahead of `client`, whose initializer reads f.calls: members are initialised in the
  // order of declaration.
  ShellFixture f;
  std::shared_ptr<FakePushClient> client = std::make_shared<FakePushClient>(f.calls);
  // Ten bytes, so twenty hexadecimal digits: "client token 10" in the call list, and four digits,
  // twelve stars and four digits in the log.
  const std::vector<uint8_t> token = {0xde, 0xad, 0xbe, 0xef, 0x01, 0x23, 0x45, 0x67, 0x89, 0xab};

  void SetUp() override {
    zqCloudAccountServices().pushClient = client;
    // registrations() looks for these two host names, so a change here has to be made there as
    // well.
    f.scratch.defaults->set("ZQ_DEFAULT_HOST_CHINA", platform::Value("cn.test"));
    f.scratch.defaults->set("ZQ_DEFAULT_HOST_FOREIGN", platform::Value("intl.test"));
    for (const char *who : {"cn", "intl"}) {
      auto u = std::make_shared<ZQFastAddDeviceUserInfoBean>();
      u->username = std::string(who) + "u";
      u->password = std::string(who) + "p";
      // The first letter picks the store: "cn" becomes the China user cnu with password cnp,
      // "intl" the foreign user intlu with intlp.
      who[0] == 'c' ? f.storage->writeNoAccountUserInfoWithChina(u)
                    : f.storage->writeNoAccountUserInfoWithForeing(u);
    }
  }
  // Logged in: the stored account has a password.
  void logIn(bool in) {
    auto u = std::make_shared<ZQUserInfoBean>();
    u->uid = "u1";
    u->username = "ann";
    // The empty password alone makes the account count as logged out; the uid and the name stay
    // the same in both states.
    u->password = in ? "digest" : "";
    f.storage->writeUserInfo(u);
  }
  // The registrations of `id` as the phone's mobile information, in order
  // (clean-ups of old registrations left out).
  Lines registrations(const std::string &id) {
    // take() also empties the list, so each call sees just what was recorded since the last one,
    // and a second call in a row returns nothing.
    Lines out;
    for (const std::string &l : f.calls->take()) {
      // The account line must match as a whole, including its flags. The quick-add lines are
      // compared only up to the slash after the user, as in "MobileInfo cn.test R1 as cnu/". With
      // an empty `id` the patterns would match a registration sent without an identifier, which is
      // how the "no identifier yet" case would notice one.
      if (l == "MobileInfo account " + id + " dnd=0 link=1 type=0") out.push_back("account");
      for (const char *host : {"cn", "intl"})
        if (l.rfind("MobileInfo " + std::string(host) + ".test " + id + " as " + host + "u/", 0) ==
            0)
          out.push_back(host);
    }
    return out;
  }
};

}  // namespace

// The first run has neither setting stored and so gets the built-in key and channel. The full list
// also fixes the order: types, set-up, badge.
TEST_F(Push, SetUpRegistersTheClientWithItsSettings) {
  f.app->initPushServiceWithlaunchOptions({{"k", platform::Value(1)}});
  EXPECT_EQ(f.calls->take(),
            (Lines{"client types 7",
                   std::string("client set up 1 ") + ZQDesktopPushClient::kDefaultAppKey + " " +
                       ZQDesktopPushClient::kDefaultChannel + " production",
                   "client badge reset"}));
  f.scratch.defaults->set(ZQDesktopPushClient::kAppKeySetting,
                          platform::Value("abcdefabcdefabcdefabcdef"));
  f.scratch.defaults->set(ZQDesktopPushClient::kChannelSetting, platform::Value("lab"));
  f.app->initPushServiceWithlaunchOptions({});
  // Index 1 is the set-up line, as the types line comes before it. The count 0 stands for the
  // empty options, and both stored settings now replace the defaults.
  EXPECT_EQ(f.calls->take()[1], "client set up 0 abcdefabcdefabcdefabcdef lab production");
}

// Delivering the token only hands it to the client and arms the observer; the registrations follow
// from the login post. The stored identifier decides what happens then: a different one is
// registered and stored, an equal one sends no registration, and an empty one leaves the stored
// one alone.
TEST_F(Push, TokenDeliveriesAndTheClientsLogin) {
  struct Case {
    const char *what;
    const char *stored;
    bool loggedIn;
    const char *id;
    Lines registered;
    const char *storedAfter;
  };
  // Being logged out drops just the account's registration; the quick-add servers do not depend on
  // the login. In the last case R0 survives because an empty identifier does not overwrite it.
  const Case cases[] = {
      {"first delivery, logged in", "", true, "R1", {"account", "cn", "intl"}, "R1"},
      {"first delivery, logged out", "", false, "R1", {"cn", "intl"}, "R1"},
      {"same identifier", "R1", true, "R1", {}, "R1"},
      {"new identifier", "R0", true, "R2", {"account", "cn", "intl"}, "R2"},
      {"no identifier yet", "R0", true, "", {}, "R0"},
  };
  // The cases share one fixture, so each sets the stored token, the login state and the identifier
  // anew before it delivers the token.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    f.storage->writePushToken(std::string(c.stored));
    logIn(c.loggedIn);
    client->id = c.id;
    f.app->didRegisterForRemoteNotificationsWithDeviceToken(token);
    // No registration may appear yet: the client has the token, but its login has not been posted.
    EXPECT_EQ(f.calls->take(), Lines{"client token 10"});
    EXPECT_EQ(f.storage->readPushType(), 0u);
    client->postDidLogin();
    EXPECT_EQ(registrations(c.id), c.registered);
    EXPECT_EQ(f.storage->readPushToken(), c.storedAfter);
    // The observer is gone after its single run because pushServiceDidLogin() removes it at the
    // end.
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(
                  ZQPushServiceClient::kDidLoginNotification),
              0u);
    // A later post finds nobody listening.
    f.storage->writePushToken(std::string());
    // The stored token was just emptied, so in the cases with an identifier a run that still got
    // through would take it for a new one and register it. The empty list therefore shows that no
    // run took place.
    client->postDidLogin();
    EXPECT_EQ(f.calls->take(), Lines{});
  }
}

// The delegate keeps one observer handle. Storing the second handle over the first ends the first
// observation, so two deliveries leave a count of one.
TEST_F(Push, ASecondTokenReplacesTheWaitingObserver) {
  client->id = "R1";
  f.app->didRegisterForRemoteNotificationsWithDeviceToken(token);
  f.app->didRegisterForRemoteNotificationsWithDeviceToken(token);
  EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(
                ZQPushServiceClient::kDidLoginNotification),
            1u);
  // Drops what the two deliveries recorded, so that the check below covers the login posts alone.
  f.calls->take();
  client->postDidLogin();
  client->postDidLogin();
  // One pair in spite of two posts: the first post used up and removed the observer. "account" is
  // absent since this test never logs in.
  EXPECT_EQ(registrations("R1"), (Lines{"cn", "intl"}));
}

TEST_F(Push, TokenAndIdentifierAreLoggedMasked) {
  account_test::LogCapture log;
  // Nineteen characters: the mask keeps "1a00" and "d4e5" and puts eleven stars between them.
  client->id = "1a0018970a8b2c3d4e5";
  f.app->didRegisterForRemoteNotificationsWithDeviceToken(token);
  client->postDidLogin();
  const std::string lines = log.all();
  EXPECT_NE(lines.find("PUSH:DeviceToken => dead************89ab"), std::string::npos) << lines;
  // Finding the masked text is not enough; the full token must also be absent from every captured
  // line.
  EXPECT_EQ(lines.find("deadbeef0123456789ab"), std::string::npos) << lines;
  EXPECT_NE(lines.find("1a00***********d4e5"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("1a0018970a8b2c3d4e5"), std::string::npos) << lines;
}

TEST_F(Push, DeliveriesGoToTheClient) {
  account_test::LogCapture log;
  const platform::Value::Dict payload = {{"aps", platform::Value("alarm")}};
  f.app->didReceiveRemoteNotification(payload);
  // Starts at -1 because 0 is the expected answer: a completion that was never called would show.
  int32_t result = -1;
  f.app->didReceiveRemoteNotification(payload, [&result](int32_t r) { result = r; });
  f.app->didReceiveLocalNotification({});
  f.app->didFailToRegisterForRemoteNotificationsWithError("no service");
  EXPECT_EQ(result, 0);
  // Three lines for four calls: the failed registration is only logged and does not reach the
  // client.
  EXPECT_EQ(f.calls->take(),
            (Lines{"client payload", "client payload", "client local notification"}));
  const std::string lines = log.all();
  for (const char *line : {"ios6 Notice received:", "ios7 or ios8 Notice received:",
                           "did Fail To Register For Remote Notifications With Error: no service"})
    EXPECT_NE(lines.find(line), std::string::npos) << line << "\n" << lines;
}

// This client has no identifier and posts no login here, so the test calls pushServiceDidLogin()
// directly to show that an empty identifier leaves the stored token empty.
TEST_F(Push, TheDesktopClientNeverLogsIn) {
  auto desktop = std::make_shared<ZQDesktopPushClient>();
  zqCloudAccountServices().pushClient = desktop;
  EXPECT_EQ(desktop->registrationID(), "");
  f.app->initPushServiceWithlaunchOptions({});
  // A badge of 4 is set first, so the 0 read back must come from the desktop client's own call.
  platform::Application::shared().setApplicationIconBadgeNumber(4);
  desktop->setApplicationIconBadgeNumber(0);
  EXPECT_EQ(platform::Application::shared().applicationIconBadgeNumber(), 0);
  f.app->pushServiceDidLogin();
  EXPECT_EQ(f.storage->readPushToken(), "");
}

// End to end: the device service simulator receives the new identifier as
// the phone's mobile information from the account and both quick-add users.
TEST(PushOnTheCloud, RegistrationsReachTheDeviceService) {
  account_test::AccountWorld world;
  ASSERT_TRUE(world.start()) << "account simulator or certificates missing";
  const std::string digest = "d1g3st";
  testsupport::PeerProcess services;
  ASSERT_TRUE(services.start(
      {"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py",
       "--services-only", "--services-tls", world.certs.path("srv.pem"),
       world.certs.path("srv.key"), "--services-ports", "2", "--services-user", "ann lee:" + digest,
       "--services-user", "cnu:cnp", "--services-user", "intlu:intlp"}));
  // The rest of the line holds two ports separated by white space, the China one first; swapping
  // the two reads below would swap the hosts.
  auto ports = services.waitLine("SERVICES ");
  ASSERT_TRUE(ports);
  std::istringstream split(*ports);
  std::string china, foreign;
  split >> china >> foreign;

  ZQAppStorage &storage = *world.storage;
  storage.defaults().set("ZQ_DEFAULT_HOST_CHINA", platform::Value("127.0.0.1:" + china));
  storage.defaults().set("ZQ_DEFAULT_HOST_FOREIGN", platform::Value("127.0.0.1:" + foreign));
  for (const char *who : {"cn", "intl"}) {
    auto u = std::make_shared<ZQFastAddDeviceUserInfoBean>();
    u->username = std::string(who) + "u";
    u->password = std::string(who) + "p";
    who[0] == 'c' ? storage.writeNoAccountUserInfoWithChina(u)
                  : storage.writeNoAccountUserInfoWithForeing(u);
  }
  auto account = std::make_shared<ZQUserInfoBean>();
  account->uid = "u1";
  account->username = "ann lee";
  account->password = digest;
  storage.writeUserInfo(account);
  // This and the environment below keep pointers to `storage`, so both are reset at the end of the
  // test, before `world` goes away.
  zqcloud::ZQHttpApi::useStorage(&storage);
  ZQDeviceInfoBean::Environment env;
  env.storage = &storage;
  ZQDeviceInfoBean::setEnvironment(env);
  {
    // The inner block ends the delegate, the client and the fakes while the storage and its global
    // pointers are still in place.
    cloud_login_test::CloudFakes fakes(world.scratch->folder.path());
    zqCloudAccountServices().deviceService = nullptr;  // the real client
    auto client = std::make_shared<FakePushClient>(fakes.calls);
    client->id = "REG-0123456789";
    zqCloudAccountServices().pushClient = client;
    ZQAppDelegate app;
    app.appStorage = &storage;
    app.didRegisterForRemoteNotificationsWithDeviceToken({0x01, 0x02, 0x03, 0x04});
    client->postDidLogin();

    // Reads the whole output again on each call. The set folds repeated requests into one entry,
    // and requests of another type, identifier or user are left out.
    auto registrations = [&] {
      std::set<std::string> seen;
      std::istringstream lines(services.output());
      for (std::string line; std::getline(lines, line);) {
        if (line.rfind("REQ ", 0) != 0) continue;
        nlohmann::json req = nlohmann::json::parse(line.substr(4), nullptr, false);
        const nlohmann::json body = req.value("body", nlohmann::json());
        if (!body.is_object() || body.value("t", "") != "MobileInfo" ||
            body.value("mi", "") != client->id)
          continue;
        const std::string u = body.value("u", "");
        if (u == "ann lee" || u == "cnu" || u == "intlu")
          seen.insert(std::to_string(req.value("port", 0)) + " " + u);
      }
      return seen;
    };
    // "port" is the index of the listening port: 0 China, 1 international.
    const std::set<std::string> want = {"1 ann lee", "0 cnu", "1 intlu"};
    // Requires equality, not just presence: a user registered at the wrong port, such as "0
    // intlu", would add a fourth entry and the wait would fail.
    EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return registrations() == want; }, 30))
        << services.output();
    EXPECT_EQ(storage.readPushToken(), client->id);
  }
  ZQDeviceInfoBean::setEnvironment({});
  zqcloud::ZQHttpApi::useStorage(nullptr);
}
