// The login model against tools/cloud_sim_account.py with the device
// manager, the device service's push operations and the neighbours faked:
// what the login stores and where, what it reloads and sends, the notice
// once per user, the refused account, and what the logout clears and keeps.
#include "app/cloud/zq_login_model.h"

#include <filesystem>
#include <fstream>

#include "app/cloud/zq_account_test_support.h"
#include "app/cloud/zq_cloud_login_test_support.h"
#include "app/foundation/zq_key_chain.h"

using namespace account_test;
using namespace cloud_login_test;
using Lines = std::vector<std::string>;

namespace {

// Shared by the whole suite: SetUpTestSuite starts the simulator once, while SetUp renews only the
// store, so users registered with the simulator stay there from test to test.
AccountWorld *g_world = nullptr;
// Stands for the password digest at login and is later searched for in the settings file and the
// log, so it must be a text that nothing else there contains.
const std::string kDigest(32, 'a');

// Puts new fakes and a fresh store in front of the shared simulator for each test. A test calls
// login(), which waits for the answer, and then looks at the storage, the recorded calls, the
// toasts and the posted notifications.
class LoginModel : public ::testing::Test {
 protected:
  std::unique_ptr<CloudFakes> fakes;
  std::string docs;

  static void SetUpTestSuite() {
    g_world = new AccountWorld();
    // A failed start only returns here; the check in SetUp is what reports it, once for each test.
    if (!g_world->start()) return;
    g_world->command("user " + AccountWorld::user().dump(), "USER ");
    auto refused = AccountWorld::user("guid-2");
    refused["UserName"] = "refused";
    // This RegisterCode is what makes the login refuse the account, although the simulator accepts
    // its password.
    refused["RegisterCode"] = "2";
    g_world->command("user " + refused.dump(), "USER ");
  }
  static void TearDownTestSuite() {
    delete g_world;
    g_world = nullptr;
  }
  void SetUp() override {
    // A fatal failure in SetUp skips the test body but still runs TearDown, which copes with fakes
    // that were never made.
    ASSERT_TRUE(g_world && g_world->port > 0) << "simulator or certificates missing";
    g_world->freshStore();
    // The environment holds a bare pointer to the store, so it is set after freshStore() and taken
    // back in TearDown.
    ZQDeviceInfoBean::Environment env;
    env.storage = g_world->storage.get();
    ZQDeviceInfoBean::setEnvironment(env);
    docs = g_world->scratch->folder / "Documents";
    std::filesystem::create_directories(docs);
    fakes = std::make_unique<CloudFakes>(docs);
    // The token and the single cloud device come back in the expected call lines, as "PT" and as
    // the serial of thirty S.
    g_world->storage->writePushToken(std::string("PT"));
    fakes->alarms->pushList = {cloudDeviceWithSerial(std::string(30, 'S'))};
    fakes->service->notice = {"true", "notice one", nullptr};
  }
  void TearDown() override {
    fakes.reset();
    ZQDeviceInfoBean::setEnvironment({});
  }

  // Tells which handler ran. A refusal counts as success with `refused` set, and `reply` then
  // keeps its default values.
  struct Result {
    bool error = false, success = false;
    bool refused = false;
    QMTKHttpResponse reply;
  };
  // Makes the asynchronous login look synchronous: the handlers write into locals by reference
  // while the main queue is pumped until one of them has run, for at most 30 seconds.
  Result login(const std::string &account, const std::string &digest) {
    Result r;
    bool done = false;
    ZQLoginModel model;
    model.loginWithAccount(
        account, digest,
        [&](const QMTKHttpResponse &e) {
          r.error = done = true;
          r.reply = e;
        },
        [&](const QMTKHttpResponse *ok) {
          r.success = done = true;
          r.refused = ok == nullptr;
          if (ok) r.reply = *ok;
        });
    EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return done; }, 30));
    // Runs what the login still has waiting on the main queue, so that callers can check its later
    // effects at once.
    platform::mainQueue()->drain();
    g_world->nextRequest();
    return r;
  }
  std::string settingsFile() {
    // Writes pending values out first, as the search for secrets reads the raw text of the file.
    g_world->scratch->defaults->synchronize();
    std::ifstream in(g_world->scratch->folder / "settings.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

}  // namespace

TEST_F(LoginModel, LoginStoresReloadsRegistersAndNotifiesOnce) {
  fakes->world->api->count = 0;
  LogCapture log;
  Result r = login("+ann lee", kDigest);
  ASSERT_TRUE(r.success) << r.reply.info;
  EXPECT_FALSE(r.refused);
  ZQAppStorage &s = *g_world->storage;
  EXPECT_TRUE(s.isLogin());
  auto u = s.readUserInfo();
  ASSERT_TRUE(u);
  EXPECT_EQ(u->uid, "guid-1");
  EXPECT_EQ(u->password, kDigest);
  // A missing record turns into a null value here, so the comparison fails instead of an empty
  // optional being read.
  EXPECT_EQ(s.readJWTUserGuidAndSecretTokenKey().value_or(nullptr)["SecretTokenKey"],
            "key-of-guid-1");
  EXPECT_EQ(s.serverAddress(), "127.0.0.1");
  // Secrets never stand in the settings file; the record reads back after a
  // restart from the keychain.
  const std::string settings = settingsFile();
  for (const std::string &secret :
       {kDigest, std::string("key-of-guid-1"), std::string("ucs-guid-1")})
    EXPECT_EQ(settings.find(secret), std::string::npos) << secret;
  g_world->scratch->defaults->synchronize();
  platform::Defaults reread(g_world->scratch->folder / "settings.json");
  ZQAppStorage again(reread);
  ASSERT_TRUE(again.readUserInfo());
  EXPECT_EQ(again.readUserInfo()->secretTokenKey, "key-of-guid-1");
  // Log lines show neither the digest nor the account's keys.
  for (const std::string &secret :
       {kDigest, std::string("key-of-guid-1"), std::string("ucs-guid-1")})
    EXPECT_EQ(log.all().find(secret), std::string::npos) << secret;
  // The cloud devices were reloaded through the device manager.
  EXPECT_EQ(fakes->world->api->countRequests, 1);
  // The push token went to the account server, then the switches.
  const Lines calls = fakes->calls->take();
  // Compared as a whole, so an extra, missing or reordered call fails. link=1 belongs to the
  // login; the logout sends the same line with link=0.
  const Lines want = {"Notice", "alarms reload", "MobileInfo account PT dnd=0 link=1 type=0",
                      R"(BatchAlarmSet account PT [{"deviceSerial":")" + std::string(30, 'S') +
                          R"(","enable":0}])"};
  EXPECT_EQ(calls, want);
  // The login resets the live view's "done" flag: the first notice is
  // marked as occurring for the live view, not posted.
  EXPECT_TRUE(fakes->posted.empty());
  EXPECT_TRUE(fakes->notice->occurring);
  ZQAccountModel files(docs);
  EXPECT_EQ(files.readNoticeOccurredFlagWithAccountUid("guid-1"), "true");
  EXPECT_EQ(files.readNoticeContentWithAccountUid("guid-1"), "notice one");

  // Later checks with the live view loaded: posted once per user and content.
  struct Case {
    const char *what;
    const char *uid, *content;
    // The running total of posted notifications after the row, not the number the row adds.
    size_t posted;
  };
  // The rows build on each other and on the login, which already stored "notice one" for guid-1.
  // So the total stays 0, rises to 1 with "notice two", holds on the repeat, rises to 2 for guid-3
  // and holds again.
  const Case cases[] = {
      {"same notice, same user", "guid-1", "notice one", 0},
      {"new notice", "guid-1", "notice two", 1},
      {"new notice again", "guid-1", "notice two", 1},
      {"another user", "guid-3", "notice two", 2},
      {"that user again", "guid-3", "notice two", 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // With this flag set a new notice is posted; without it, as after the login above, it is only
    // marked as occurring.
    fakes->notice->done = true;
    fakes->service->notice.noticeCotent = c.content;
    // A new model in each round means that what a user has already seen can only be known from the
    // stored files.
    ZQLoginModel model;
    model.addNoticeWithAccountUid(c.uid);
    EXPECT_EQ(fakes->posted.size(), c.posted);
    EXPECT_EQ(files.readNoticeContentWithAccountUid(c.uid), c.content);
  }
  EXPECT_EQ(fakes->posted.back(), ZQLoginModel::kNoticeNotification);
  // The content is new, but a flag of "false" keeps it from being posted, so the total stays at 2.
  fakes->service->notice.noticeFlag = "false";
  fakes->service->notice.noticeCotent = "notice three";
  ZQLoginModel().addNoticeWithAccountUid("guid-1");
  EXPECT_EQ(fakes->posted.size(), 2u);
}

// A notice that could not be fetched says so only when no server answered,
// in the transport's words, never as a time-out it was not; a refusal says
// nothing to the person and its reason goes to the log. The notice files
// are left as they were.
TEST_F(LoginModel, AFailedNoticeSaysItsRealReason) {
  // Status 1 is a refusal by the service, with its code; status 2 is a failed transport, where a
  // nonzero HTTP status shows that some server did answer.
  auto failed = [](int64_t status, int32_t code, std::string info, long http) {
    QMTKHttpResponse r;
    r.status = status;
    r.apiErrorCode = code;
    r.info = std::move(info);
    r.httpStatus = http;
    return r;
  };
  struct Case {
    const char *what;
    QMTKHttpResponse reply;
    Lines toasts;
    std::string reason;
  };
  // Code 16 replaces the service's "bad pair" with the app's own text, while code 2 keeps the
  // service's words; both append the code. The same time-out text gives "HTTP status 404" and no
  // toast with HTTP 404, but is shown as it stands with HTTP 0.
  const Case cases[] = {
      {"a refusal with the app's text", failed(1, 16, "bad pair", 0), {}, "用户名、密码不匹配(16)"},
      {"a refusal with the service's reason",
       failed(1, 2, "user or password wrong", 0),
       {},
       "user or password wrong(2)"},
      {"no notice published there", failed(2, 0, "网络连接超时", 404), {}, "HTTP status 404"},
      {"a page that is not the service's",
       failed(2, 0, "网络连接超时", 200),
       {},
       "HTTP status 200"},
      {"no network",
       failed(2, 0, "网络不可用，请检查网络设置", 0),
       {"网络不可用，请检查网络设置"},
       "网络不可用，请检查网络设置"},
      {"no answer in time", failed(2, 0, "网络连接超时", 0), {"网络连接超时"}, "网络连接超时"},
  };
  ZQAccountModel files(docs);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    fakes->toasts.clear();
    fakes->service->noticeFailure = c.reply;
    // No notice is ever stored for this user, so any content found afterwards would have been
    // written by the failed request.
    ZQLoginModel().addNoticeWithAccountUid("guid-unread");
    EXPECT_EQ(fakes->toasts, c.toasts);
    EXPECT_EQ(zqNoticeFailureReason(c.reply), c.reason);
    EXPECT_EQ(files.readNoticeContentWithAccountUid("guid-unread"), std::nullopt);
  }
}

TEST_F(LoginModel, RefusedOrEmptyRepliesLeaveNoSecrets) {
  Result r = login("refused", kDigest);
  EXPECT_TRUE(r.success);
  EXPECT_TRUE(r.refused);
  ASSERT_EQ(fakes->toasts.size(), 1u);
  EXPECT_EQ(fakes->toasts[0], "error: 登录失败。请根据您的身份登录对应的app。");
  ZQAppStorage &s = *g_world->storage;
  EXPECT_FALSE(s.isLogin());
  auto u = s.readUserInfo();
  ASSERT_TRUE(u);
  // The refused account's name is kept, while its digest and keys are not.
  EXPECT_EQ(u->username, "refused");
  EXPECT_TRUE(u->password.empty());
  EXPECT_TRUE(u->secretTokenKey.empty());
  EXPECT_TRUE(u->UcsToken.empty());
  EXPECT_FALSE(s.readJWTUserGuidAndSecretTokenKey().has_value());
  EXPECT_FALSE(zqaccount::ZQHttpsApi::JWTToken().has_value());

  struct Case {
    const char *what;
    std::string reply;
    int64_t status;
    int32_t code;
  };
  // Result 0 is not enough for a login: without a record, or with a list in its place, the reply
  // becomes an error with the app's own code. A nonzero Result such as 3 is passed on as the code.
  const Case cases[] = {
      {"result 0 without record", R"({"Result":0,"Description":"ok"})", 1, kZQAccountNoUserRecord},
      {"result 0 with a list", R"({"Result":0,"Data":[]})", 1, kZQAccountNoUserRecord},
      {"wrong password", R"({"Result":3,"Description":"no"})", 1, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Sets the simulator's answer to the next request, so it has to come before the login.
    g_world->command("next " + c.reply, "NEXT");
    Result e = login("ann lee", kDigest);
    EXPECT_TRUE(e.error);
    EXPECT_FALSE(e.success);
    EXPECT_EQ(e.reply.status, c.status);
    EXPECT_EQ(e.reply.apiErrorCode, c.code);
    EXPECT_FALSE(s.isLogin());
  }
}

TEST_F(LoginModel, LogoutClearsSecretsAndCloudDevicesKeepsTheName) {
  ASSERT_TRUE(login("ann lee", kDigest).success);
  // Drops the calls recorded during the login, leaving only those of the logout for the comparison
  // below.
  fakes->calls->take();
  ZQAppStorage &s = *g_world->storage;
  // Only the addresses of these two matter: the faked logout records the handles, in the order
  // SDK3, then VMS.
  int sdk3 = 0, vms = 0;
  s.cloudHandleSDK3 = &sdk3;
  s.cloudHandleVMS = &vms;
  auto cloud = device_test::cloudDevice(5);
  auto lan = device_test::lanDevice(3);
  // One device of each kind: the count of 1 after the logout shows that the cloud device went and
  // the LAN device stayed.
  fakes->world->mgr->deviceInfoList.addObject(cloud);
  fakes->world->mgr->deviceInfoList.addObject(lan);
  fakes->world->mgr->hasAddTempDevices = true;

  ZQLoginModel::logOutWithAccount();

  EXPECT_EQ(fakes->loggedOutHandles, (std::vector<void *>{&sdk3, &vms}));
  EXPECT_EQ(s.cloudHandleSDK3, nullptr);
  EXPECT_EQ(s.cloudHandleVMS, nullptr);
  EXPECT_FALSE(s.isLogin());
  auto u = s.readUserInfo();
  ASSERT_TRUE(u);
  EXPECT_EQ(u->username, "ann lee");
  EXPECT_EQ(u->mobile, "8613912345678");
  // The uid is emptied together with the secrets, unlike the user name and the mobile number.
  for (const std::string *field : {&u->password, &u->uid, &u->secretTokenKey, &u->UcsToken})
    EXPECT_TRUE(field->empty());
  EXPECT_FALSE(s.readJWTUserGuidAndSecretTokenKey().has_value());
  EXPECT_FALSE(s.serverAddress().has_value());
  EXPECT_EQ(fakes->world->mgr->deviceInfoList.count(), 1);
  EXPECT_FALSE(fakes->world->mgr->hasAddTempDevices);
  // The logout must not leave the reload lock held behind it.
  EXPECT_FALSE(fakes->world->mgr->reloadCloudDeviceLock.isLocked());
  const Lines want = {"MobileInfo account PT dnd=0 link=0 type=0",
                      "talk closed",
                      "live auto favourites",
                      "live temp favourites",
                      "record temp favourites",
                      "alarms reload",
                      "upgrade server"};
  EXPECT_EQ(fakes->calls->take(), want);
  // Logged out, no signed request leaves.
  Outcome o = run([](auto ok, auto bad) {
    zqaccount::ZQHttpsApi::getCloudDeviceCountsWithErrorHandler(bad, ok);
  });
  EXPECT_EQ(o.response.status, 2);
  const std::string settings = settingsFile();
  EXPECT_EQ(settings.find(kDigest), std::string::npos);
}
