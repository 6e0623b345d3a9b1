// The account client against tools/cloud_sim_account.py: each operation's
// wire form from the simulator's log, the signed token checked by the
// simulator and by openssl, the reply envelopes, and what never leaves the
// phone or reaches a log line.
#include "app/cloud/zq_account_api.h"

#include <chrono>
#include <fstream>
#include <set>

#include "app/cloud/zq_account_adapters.h"
#include "app/cloud/zq_account_records.h"
#include "app/cloud/zq_account_test_support.h"
#include "app/foundation/zq_notification_names.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/notification_center.h"

using namespace account_test;
using Client = zqaccount::ZQHttpsApi;
using OpenClient = zqaccount::ZQHttpsOpenApi;

namespace {

// Shared by the tests of the AccountApi fixture and null outside that suite's run. The plain TEST
// cases further down never touch it.
AccountWorld *g_world = nullptr;

// One simulator serves the whole suite, while the phone's store is new for each test. What a test
// tells the simulator about the account or its devices is therefore not undone by SetUp: the
// device and refused-token tests put their changes back themselves.
class AccountApi : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g_world = new AccountWorld();
    // A failed start is not reported here. The object stays allocated, and SetUp's check of the
    // port then fails each test with a message.
    if (!g_world->start()) return;
    g_world->command("user " + AccountWorld::user().dump(), "USER ");
  }
  static void TearDownTestSuite() {
    delete g_world;
    g_world = nullptr;
  }
  // A fatal assertion in SetUp makes gtest skip the test body, so the bodies may use g_world
  // without checking it.
  void SetUp() override {
    ASSERT_TRUE(g_world && g_world->port > 0) << "simulator or certificates missing";
    g_world->freshStore();
  }
  // Writes the user record straight into the store, with no Login request, so the simulator's log
  // stays empty for the test. The digest has to be set by hand: without one no token is made. Its
  // 32 a's are also the old password in the wire table and the digest used to sign in again in the
  // refused-token test.
  static void logIn() {
    auto u = YYJSONHelper::toModel<ZQUserInfoBean>(AccountWorld::user().dump());
    u->password = std::string(32, 'a');
    g_world->storage->writeUserInfo(u);
  }
};

// Whole seconds since the epoch as decimal text, the form the token's third part has.
std::string now() {
  return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count());
}

// openssl and basenc's verdict: the token's MAC over parts 1 to 3.
std::string opensslMac(const std::string &token, const std::string &key) {
  // Cuts at the last dot, so the signed text keeps the dots between the parts but not the one
  // before the MAC.
  const std::string text = token.substr(0, token.rfind('.'));
  foundation_test::ScratchFolder d;
  // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
  // before openssl opens the file.
  std::ofstream(d / "text", std::ios::binary) << text;
  // The 32 byte MAC encodes to 44 characters ending in one '='. tr removes that and the newline,
  // leaving the 43 characters the client writes.
  return sh("openssl dgst -sha256 -hmac '" + key + "' -binary '" + (d / "text") +
            "' | basenc --base64url | tr -d '=\\n'");
}

}  // namespace

// Runs each operation once and compares the single request it causes with its row. The lambdas
// take the success handler first, while the client's operations take the error handler first,
// hence the swapped order in every call.
TEST_F(AccountApi, EachOperationOnTheWire) {
  logIn();
  using Call = std::function<void(zqaccount::Handler, zqaccount::Handler)>;
  // A GET row is checked by its query and leaves the body null; the other rows are checked by
  // their body and leave the query empty.
  struct Case {
    const char *what;
    Call call;
    const char *method, *path, *query;
    nlohmann::json body;
    bool signedRequest;
  };
  const Case cases[] = {
      {"login",
       [](auto ok, auto bad) {
         // Every plus sign is dropped, not just a leading one, and the space stays: "+86 139+1"
         // goes out as "86 1391".
         Client::loginWithAccount("+86 139+1", std::string(32, 'b'), bad, ok);
       },
       "POST",
       "/API/v1/Login",
       "",
       {{"NetInfo",
         QMTKNetworkUtil::getCurrentNetConnectType() + ";" + QMTKNetworkUtil::getCarrierName()},
        {"UserName", "86 1391"},
        {"Password", std::string(32, 'b')}},
       false},
      {"sign-up",
       [](auto ok, auto bad) {
         Client::signUpWithMobile("+8613900000000", "", "proof", "d1", "CN", bad, ok);
       },
       "POST",
       "/API/v1/Users",
       "",
       {{"Mobile", "8613900000000"},
        {"Email", ""},
        {"VertifyResultGuid", "proof"},
        {"CountryCode", "CN"},
        {"UserName", ""},
        {"Password", "d1"},
        {"RegisterCode", ""}},
       false},
      {"code",
       [](auto ok, auto bad) { Client::getCodeWithMobile("", true, "a@b.c", bad, ok); },
       "POST",
       "/API/v1/VerificationCode",
       "",
       {{"MobileNum", ""}, {"Email", "a@b.c"}, {"IsCheckRepeat", "true"}},
       false},
      {"verify",
       [](auto ok, auto bad) { Client::verifyCodeWithMobile("+1555", "", "1234", bad, ok); }, "GET",
       "/API/v1/VerificationCode", "Code=1234&Email=&MobileNum=1555", nullptr, false},
      {"country",
       [](auto ok, auto bad) { Client::isSupportPhoneSignUpByCountryCode("CN", bad, ok); }, "GET",
       "/API/v1/VerificationCode/country", "country_code=CN", nullptr, false},
      {"count", [](auto ok, auto bad) { Client::getCloudDeviceCountsWithErrorHandler(bad, ok); },
       "GET", "/API/v1/0/DevicesCount", "", nullptr, true},
      {"page", [](auto ok, auto bad) { Client::getServicePageDevicesWithQuantity(20, 2, bad, ok); },
       "GET", "/API/v1/0/Devices", "PageSize=20&CurrentPage=2", nullptr, true},
      {"password",
       [](auto ok, auto bad) {
         // The call takes the new digest first and the old one second. On the wire the old one is
         // "Password" and the new one "NewPwd".
         Client::modifyPasswordWithNewPassword(std::string(32, 'c'), std::string(32, 'a'), bad, ok);
       },
       "PUT",
       "/API/v1/Users",
       "",
       {{"Password", std::string(32, 'a')}, {"NewPwd", std::string(32, 'c')}},
       true},
      {"user name",
       [](auto ok, auto bad) { Client::modifyUserInfoWithNewUsername("bo", bad, ok); },
       "PUT",
       "/API/v1/Users",
       "",
       {{"UserName", "bo"}},
       true},
      // The simulator changes a contact only with a live code for it.
      {"phone",
       [](auto ok, auto bad) {
         // The code is planted for "4477" without the plus, because that is the form in which the
         // client sends the number.
         g_world->command(R"(plant {"MobileNum":"4477","Email":"","Code":"99"})", "PLANTED");
         Client::modifyPhoneOrEmail("+4477", "", "99", bad, ok);
       },
       "PUT",
       "/API/v1/Users",
       "",
       {{"Mobile", "4477"}, {"Email", ""}, {"VerificationCode", "99"}, {"Flag", 0}},
       true},
      {"e-mail",
       [](auto ok, auto bad) {
         // With an e-mail address in place of a number the request carries Flag 1 instead of 0.
         g_world->command(R"(plant {"MobileNum":"","Email":"x@y.z","Code":"99"})", "PLANTED");
         Client::modifyPhoneOrEmail("", "x@y.z", "99", bad, ok);
       },
       "PUT",
       "/API/v1/Users",
       "",
       {{"Mobile", ""}, {"Email", "x@y.z"}, {"VerificationCode", "99"}, {"Flag", 1}},
       true},
      {"reset",
       [](auto ok, auto bad) { Client::resetPasswordWithMobile("+1", "", "proof", "n", bad, ok); },
       "PUT",
       "/API/v1/Users/Password",
       "",
       {{"Mobile", "1"}, {"Email", ""}, {"NewPwd", "n"}, {"VertifyResultGuid", "proof"}},
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each row, so the searches at the end of the loop see only the lines this
    // operation wrote.
    LogCapture log;
    // The token is made somewhere between the two clock readings, and the second may change
    // meanwhile. With readings of 1000 and 1001, an expiry of 1300 or 1301 is right.
    const long before = std::stol(now());
    Outcome o = run(c.call);
    const long after = std::stol(now());
    // Takes one entry from the log per row. This keeps requests and rows in step, so an operation
    // that sent two requests would upset the row after it.
    nlohmann::json req = g_world->nextRequest();
    ASSERT_TRUE(req.is_object());
    EXPECT_EQ(req["method"], c.method);
    EXPECT_EQ(req["host"], "127.0.0.1:" + std::to_string(g_world->port));
    EXPECT_EQ(req["path"], c.path);
    if (std::string(c.method) == "GET") {
      // Query order is the client's own: compare as sets of pairs.
      auto pairs = [](std::string q) {
        // A multiset rather than a set, so a parameter sent twice does not pass for one sent once.
        std::multiset<std::string> s;
        // Without a further '&', p is npos: the rest of the text becomes the last pair and q turns
        // empty, which ends the loop. An empty query gives no pairs at all, as the "count" row
        // expects.
        for (size_t p; !q.empty(); q = p == std::string::npos ? "" : q.substr(p + 1)) {
          p = q.find('&');
          s.insert(q.substr(0, p));
        }
        return s;
      };
      EXPECT_EQ(pairs(req["query"]), pairs(c.query));
    } else {
      EXPECT_EQ(req["body"], c.body);
    }
    // Unsigned rows need not succeed, since the simulator may turn down made-up values such as
    // "proof". They must only carry no token and get an answer from the service, which status 2
    // would rule out.
    if (!c.signedRequest) {
      EXPECT_TRUE(req["authorization"].is_null());
      EXPECT_EQ(o.response.status == 2, false) << o.response.info;
      continue;
    }
    ASSERT_TRUE(req["authorization"].is_string());
    const std::string token = req["authorization"];
    // This is the simulator's own verdict on the token; the comparison with openssl below is a
    // second, independent one.
    EXPECT_EQ(req["token"], "ok");
    EXPECT_TRUE(o.success) << o.response.info;
    // Four parts; the third is the send time plus 300 s.
    std::vector<std::string> parts;
    // For the last part e is set to the token's size, so s moves one past it and the loop stops. A
    // token ending in a dot would still yield an empty last part and fail the count of four.
    for (size_t s = 0, e; s <= token.size(); s = e + 1) {
      e = token.find('.', s);
      if (e == std::string::npos) e = token.size();
      parts.push_back(token.substr(s, e - s));
    }
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_GE(std::stol(parts[2]), before + 300);
    EXPECT_LE(std::stol(parts[2]), after + 300);
    EXPECT_EQ(opensslMac(token, "key-of-guid-1"), parts[3]);
    // Neither the token nor the digest reaches a log line.
    EXPECT_EQ(log.all().find(parts[3]), std::string::npos);
    // In the password row this digest is also part of the request body, so the check covers logged
    // parameters as well as the stored record.
    EXPECT_EQ(log.all().find(std::string(32, 'a')), std::string::npos);
  }
}

TEST_F(AccountApi, TokenPartsAndTheirChecks) {
  logIn();
  auto token = Client::JWTToken();
  ASSERT_TRUE(token);
  // The three dots bound the parts: the payload lies between p1 and p2, the expiry between p2 and
  // p3, and the MAC follows p3.
  const auto p1 = token->find('.'), p2 = token->find('.', p1 + 1), p3 = token->find('.', p2 + 1);
  auto decode = [](const std::string &part) {
    foundation_test::ScratchFolder d;
    // Restores the padding basenc needs. The 27 byte header encodes to 36 characters and gets
    // none; the 34 byte payload encodes to 46 and gets two.
    std::string padded = part + std::string((4 - part.size() % 4) % 4, '=');
    std::ofstream(d / "p") << padded;
    return sh("basenc -d --base64url '" + (d / "p") + "'");
  };
  EXPECT_EQ(decode(token->substr(0, p1)), R"({"alg":"HS256","typ":"JWT"})");
  // The user name's space is dropped from the payload text.
  EXPECT_EQ(decode(token->substr(p1 + 1, p2 - p1 - 1)), R"({"name":"annlee","uGuid":"guid-1"})");

  struct Case {
    const char *what;
    std::string token;
    const char *verdict;
  };
  std::string altered = *token;
  // Changes the third character of the MAC and picks a letter that is sure to differ. The last
  // character would be a poor choice: in 43 characters for 32 bytes, two of its bits carry no
  // data.
  altered[p3 + 3] = altered[p3 + 3] == 'A' ? 'B' : 'A';
  // The expiry lies five seconds back and the text is signed again with the right key, so only the
  // expiry can be the ground for refusal.
  const std::string expiredText = token->substr(0, p2) + "." + std::to_string(std::stol(now()) - 5);
  const std::string expired =
      expiredText + "." +
      Client::base64Url(*Client::hmacForSecretTokenKey("key-of-guid-1", expiredText));
  // Moves the expiry ahead but keeps the old MAC; substr(p3) brings its leading dot along.
  const std::string otherExpiry =
      token->substr(0, p2) + "." + std::to_string(std::stol(now()) + 999) + token->substr(p3);
  const Case cases[] = {
      {"as made", *token, "CHECK ok"},
      {"altered MAC", altered, "CHECK refused: signature"},
      {"expired", expired, "CHECK refused: expired"},
      {"expiry changed", otherExpiry, "CHECK refused: signature"},
      {"three parts", token->substr(0, p3), "CHECK refused: not four parts"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    g_world->sim.writeInput("check " + c.token + "\n");
    auto verdict = g_world->sim.waitLine("CHECK ");
    ASSERT_TRUE(verdict);
    // The prefix is put back in front because the result of waitLine holds only the text after it.
    EXPECT_EQ("CHECK " + *verdict, c.verdict);
    const bool macOk =
        opensslMac(c.token, "key-of-guid-1") == c.token.substr(c.token.rfind('.') + 1);
    // openssl judges the MAC alone, so the expired token passes here although the simulator
    // refuses it. In the three-part token the last dot stands before the expiry, which is then
    // compared as if it were the MAC and cannot match.
    EXPECT_EQ(macOk, std::string(c.what) == "as made" || std::string(c.what) == "expired");
  }
}

// Without a logged-in user nothing signed leaves: the error handler gets the
// no-network reply and the next request the simulator sees is the next
// unsigned one.
TEST_F(AccountApi, LoggedOutSendsNothingSigned) {
  struct Case {
    const char *what;
    std::function<void(ZQAppStorage &)> setUp;
  };
  const Case cases[] = {
      {"no record", [](ZQAppStorage &) {}},
      {"record without digest",
       [](ZQAppStorage &s) {
         auto u = YYJSONHelper::toModel<ZQUserInfoBean>(AccountWorld::user().dump());
         // The token key is still there, so this row shows that the missing digest alone keeps a
         // token from being made.
         u->password.clear();
         s.writeUserInfo(u);
       }},
      {"record without key",
       [](ZQAppStorage &s) {
         auto u = YYJSONHelper::toModel<ZQUserInfoBean>(AccountWorld::user().dump());
         u->password = "d";
         u->secretTokenKey.clear();
         s.writeUserInfo(u);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once per test, not per row; without this a row would start with the record the
    // row before it wrote.
    g_world->freshStore();
    c.setUp(*g_world->storage);
    LogCapture log;
    Outcome o = run([](auto ok, auto bad) { Client::modifyUserInfoWithNewUsername("x", bad, ok); });
    EXPECT_FALSE(o.success);
    EXPECT_EQ(o.response.status, 2);
    EXPECT_EQ(o.response.info, "网络不可用，请检查网络设置");
    EXPECT_NE(log.all().find("[JWT][TOKEN][JWTToken][path:API/v1/Users][Auth Failed]"),
              std::string::npos);
    run([](auto ok, auto bad) { Client::getCodeWithMobile("1", false, "", bad, ok); });
    EXPECT_EQ(g_world->nextRequest()["path"], "/API/v1/VerificationCode");
  }
  {
    LogCapture log;
    // The store still holds the last row's record, which has a digest but no token key, so this
    // call is refused too. The logged path has no page parameters.
    run([](auto ok, auto bad) { Client::getServicePageDevicesWithQuantity(5, 1, bad, ok); });
    EXPECT_NE(log.all().find("[path:API/v1/0/Devices]"), std::string::npos) << log.all();
  }
  // The open interface without its token refuses the same way.
  Outcome o = run([](auto ok, auto bad) {
    OpenClient::setAPNsMobileInfoBadgeWithDeviceToken("t", 1, bad, ok);
  });
  EXPECT_EQ(o.response.status, 2);
  // No country code: no request and no handler.
  bool called = false;
  Client::isSupportPhoneSignUpByCountryCode(
      "", [&](auto &) { called = true; }, [&](auto &) { called = true; });
  // Handlers arrive through the main queue, so it is emptied before the check; otherwise one still
  // waiting there would go unnoticed.
  platform::mainQueue()->drain();
  EXPECT_FALSE(called);
}

TEST_F(AccountApi, ReplyEnvelopes) {
  struct Case {
    const char *what;
    std::string reply;
    bool success;
    int64_t status;
    int32_t code;
    const char *info;
  };
  // Status 0 is success, 1 an answer from the service that is not a success, 2 a reply that cannot
  // be read as one. Result may be a number or text, so "3" gives code 3. A missing Result gives
  // code 0 yet still fails, so callers must not take code 0 alone for success. A Result of another
  // type gives -10000.
  const Case cases[] = {
      {"number 0 with record",
       R"({"Result":0,"Description":"ok","Data":{"UserGuid":"g","UserName":"u","UserType":1}})",
       true, 0, 0, "ok"},
      {"text 3", R"({"Result":"3","Description":"bad"})", false, 1, 3, "bad"},
      {"no Result", R"({"Description":"x"})", false, 1, 0, "x"},
      {"Result an array", R"({"Result":[0]})", false, 1, -10000, ""},
      {"HTML with 200", "html", false, 2, 0, "网络连接超时"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    g_world->command("next " + c.reply, "NEXT");
    Outcome o = run([](auto ok, auto bad) { Client::loginWithAccount("u", "d", bad, ok); });
    // Takes the login out of the log, so that it is not read as the first request of a later test.
    g_world->nextRequest();
    EXPECT_EQ(o.success, c.success);
    EXPECT_EQ(o.response.status, c.status);
    EXPECT_EQ(o.response.apiErrorCode, c.code);
    EXPECT_EQ(o.response.info, c.info);
    if (c.success) {
      // Checks which alternative the variant holds first, since std::get throws on the wrong one.
      ASSERT_TRUE(o.response.data && std::holds_alternative<YYRecordPtr>(*o.response.data));
      auto u = std::dynamic_pointer_cast<ZQUserInfoBean>(std::get<YYRecordPtr>(*o.response.data));
      ASSERT_TRUE(u);
      // The reply has UserType as a number; the record keeps it as text.
      EXPECT_EQ(u->userType, "1");
      EXPECT_EQ(u->uid, "g");
    }
  }
}

// The open interface: the service host as it stands for the badge, the
// account port for the switches, the stored open-interface token as it is.
TEST_F(AccountApi, OpenInterfaceOnTheWire) {
  logIn();
  const std::string accountHost = "127.0.0.1:" + std::to_string(g_world->port);
  // The badge call is given no host and takes the stored one unchanged, so the simulator's port
  // has to be part of this setting.
  g_world->storage->defaults().set("ZQ_DEFAULT_HOST_FOREIGN", platform::Value(accountHost));
  // The outer braces make an array holding one object, the shape the notification list has on the
  // wire.
  const nlohmann::json list = {{{"deviceSerial", "SN1"}, {"enable", 1}}};
  using Call = std::function<void(zqaccount::Handler, zqaccount::Handler)>;
  struct Case {
    const char *what;
    Call call;
    const char *path;
    nlohmann::json body;
  };
  const Case cases[] = {
      {"badge",
       [](auto ok, auto bad) {
         OpenClient::setAPNsMobileInfoBadgeWithDeviceToken("PT", 3, bad, ok);
       },
       "/openapi/event/mobile/badge/set",
       {{"mobileId", "PT"}, {"badge", 3}}},
      {"switches",
       [&](auto ok, auto bad) {
         // The host is passed without a port, yet the request below must arrive at the
         // simulator's: the client adds the account port itself. The path of this call is not
         // under "openapi/".
         OpenClient::setMobileEventNotifyWithDeviceToken("PT", list, "127.0.0.1", bad, ok);
       },
       "/private/app/event/notify/set",
       {{"mobileId", "PT"}, {"notifyList", list}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Outcome o = run(c.call);
    EXPECT_TRUE(o.success) << o.response.info;
    // On success the code is 200 here, where the account service's own replies have 0.
    EXPECT_EQ(o.response.apiErrorCode, 200);
    nlohmann::json req = g_world->nextRequest();
    EXPECT_EQ(req["method"], "POST");
    EXPECT_EQ(req["host"], accountHost);
    EXPECT_EQ(req["path"], c.path);
    EXPECT_EQ(req["body"], c.body);
    EXPECT_EQ(req["authorization"], "ucs-guid-1");
  }
}

// The device manager's list requests over the account client.
TEST_F(AccountApi, DeviceQueriesForTheManager) {
  logIn();
  g_world->command("devices 3", "DEVICES");
  zqaccount::ZQAccountDeviceQueries queries;
  // An optional tells "not answered yet" from an answer of zero devices.
  std::optional<std::pair<int64_t, int64_t>> counts;
  queries.getCloudDeviceCounts([](int32_t) {},
                               [&](int64_t c, int64_t limit) {
                                 counts = {c, limit};
                               });
  // The handlers run on the main queue, which this thread has to work through itself; just waiting
  // would never see the answer.
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return counts.has_value(); }, 30));
  EXPECT_EQ(*counts, (std::pair<int64_t, int64_t>{3, 50}));
  EXPECT_EQ(g_world->nextRequest()["token"], "ok");
  std::optional<std::vector<std::string>> serials;
  queries.getServicePageDevices(
      2, 2, [](int32_t) {},
      [&](auto records) {
        // Set before the loop, so that an empty page also counts as an answer and ends the wait
        // below.
        serials.emplace();
        for (auto &r : records) serials->push_back(r->serialNumber);
      });
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return serials.has_value(); }, 30));
  // Three devices in pages of two: the first page takes two and the second holds only the third,
  // SN2.
  EXPECT_EQ(*serials, std::vector<std::string>{"SN2"});
  nlohmann::json page = g_world->nextRequest();
  EXPECT_EQ(page["path"], "/API/v1/0/Devices");
  EXPECT_EQ(page["query"], "PageSize=2&CurrentPage=2");
  // Logged out: the error handler, nothing sent.
  g_world->storage->clearUserInfo();
  std::optional<int32_t> failed;
  queries.getCloudDeviceCounts([&](int32_t code) { failed = code; }, [](int64_t, int64_t) {});
  // Even a refusal made without any request comes through the main queue, so the wait is needed
  // here as well.
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return failed.has_value(); }, 30));
  // Sets the simulator's device count back for the tests that follow.
  g_world->command("devices 0", "DEVICES");
}

TEST(AccountApiOffline, NormalisedJsonKeepsEscapes) {
  struct Case {
    const char *name;
    const char *text;
  };
  const Case cases[] = {
      {"plain", R"({"name":"ann","uGuid":"g"})"},
      {"spaces dropped", R"({"name":"annlee","uGuid":"g"})"},
      {"quote", R"({"name":"a\"b","uGuid":"g"})"},
      {"backslash", R"({"name":"a\\b","uGuid":"g"})"},
      {"slash", R"({"name":"a/b","uGuid":"g"})"},
  };
  // Matched with the cases by index, so both lists must keep the same order and length.
  const char *names[] = {"ann", "ann lee", "a\"b", "a\\b", "a/b"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    auto text = Client::jsonStrFormDic({{"name", names[i]}, {"uGuid", "g"}});
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, cases[i].text);
    // Dropping spaces works on the finished text, so this makes sure that escaped quotes and
    // backslashes still form valid JSON.
    EXPECT_FALSE(nlohmann::json::parse(*text, nullptr, false).is_discarded());
  }
  // Bytes that are not UTF-8 cannot be written as JSON; the caller gets nothing instead of an
  // exception.
  EXPECT_FALSE(Client::jsonStrFormDic({{"name", std::string("\xff\xfe")}}));
  EXPECT_FALSE(Client::hmacForSecretTokenKey(std::nullopt, "x"));
  EXPECT_FALSE(Client::hmacForSecretTokenKey("k", std::nullopt));
  // The bytes FB FF split into the six-bit values 62, 63 and 60, that is '-', '_' and '8'. Plain
  // base64 would give "+/8=", so this one input covers both replaced characters and the missing
  // padding.
  EXPECT_EQ(Client::base64Url("\xfb\xff"), "-_8");
  EXPECT_EQ(Client::makeApiNameV1("Login"), "API/v1/Login");
  EXPECT_EQ(OpenClient::makeOpenApiName("x"), "openapi/x");
  struct HostCase {
    const char *host, *withPort;
  };
  const HostCase hosts[] = {{"cloud.test", "cloud.test:8088"},
                            {"cloud.test:443", "cloud.test:8088"},
                            {"127.0.0.1:9", "127.0.0.1:8088"},
                            {"cloud.test:", "cloud.test::8088"}};
  {
    // An empty store has no port setting, so the expected hosts carry the default port.
    ScratchStorage scratch;
    ZQAppStorage storage(*scratch.defaults);
    zqAccountUseStorage(&storage);
    for (const HostCase &h : hosts) EXPECT_EQ(Client::hostWithAccountPort(h.host), h.withPort);
    // The client must let go of the storage before this block ends and destroys it.
    zqAccountUseStorage(nullptr);
  }
  auto h = Client::baseHearder();
  EXPECT_EQ(h, (zqaccount::Headers{
                   {"charset", "utf-8"}, {"Keep-Alive", "30000"}, {"Connection", "keep-alive"}}));
}

TEST(AccountRecords, ReadingRulesAndPhoneFields) {
  ZQUserInfoBean u;
  u.areaCode = "VL";
  // The call returns the corrected area code and also writes it back into the record, which is why
  // the parameter is not const.
  EXPECT_EQ(zqUserAreaCode(u), "VN");
  EXPECT_EQ(u.areaCode, "VN");
  // Any country other than these two has no calling code. "XX" has a plus without digits, so
  // nothing can be cut from its numbers.
  ZQCountryCodeLookup countries{[](const std::string &c) {
                                  return c == "VN" ? "+84" : c == "XX" ? "+" : "";
                                },
                                nullptr};
  struct Case {
    const char *area, *mobile, *code, *noCode, *withCode;
  };
  // For "+84" the number 8491234567890 loses its first two digits and becomes 91234567890, then
  // "+84 91234567890" with the code in front. A number shorter than the code stays whole in both
  // fields, as does one without a known code; an empty number leaves both empty.
  const Case cases[] = {
      {"VN", "8491234567890", "+84", "91234567890", "+84 91234567890"},
      {"VN", "", "+84", "", ""},
      {"VN", "8", "+84", "8", "8"},
      {"ZZ", "123", "", "123", "123"},
      {"XX", "123", "+", "123", "+ 123"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mobile);
    u.areaCode = c.area;
    u.mobile = c.mobile;
    // The same record serves all rows, so each call must overwrite what the last one left: the
    // empty number has to clear the fields filled by the row before.
    zqFillForeignPhoneFields(u, countries);
    EXPECT_EQ(u.phoneCode, c.code);
    EXPECT_EQ(u.phoneForeignNoCode, c.noCode);
    EXPECT_EQ(u.phoneForeignCode, c.withCode);
  }
  auto s = YYJSONHelper::toModel<ZQSignUpBean>(R"({"UserGuid":"g","SecretTokenKey":"k"})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->secretTokenKey, "k");
  auto code = YYJSONHelper::toModel<ZQCodeBean>(R"({"ExpireTime":300,"VertifyResultGuid":"p"})");
  ASSERT_TRUE(code);
  EXPECT_EQ(code->expired, 300);
  // The reply's VertifyResultGuid is held as `token`; it is the proof that sign-up and password
  // reset pass on, not the signed login token.
  EXPECT_EQ(code->token, "p");
  u.username = "ann";
  u.userType = "1";
  u.areaCode = "VL";
  u.serverAddress = "h";
  // Set only so that the exact comparison below shows the key is left out of the description.
  u.secretTokenKey = "secret";
  EXPECT_EQ(zqUserDescription(u), "\nuserName:ann,userType:1,areaCode:VN,serverAddress:h\n");
}

// The service ends the session by replacing the account's token key: a
// signed request is refused once, the program signs in again with the
// stored digest and sends it again with the new key. When the password
// changed as well, the request's refusal reaches the caller and the
// program is told that the user must sign in.
TEST_F(AccountApi, ARefusedTokenSignsInAgainOnceOrTellsTheSessionEnded) {
  // In both rows the phone holds the old key while the service has a new one, so the first request
  // is refused. What differs is whether the stored digest still matches the account and can fetch
  // the new key.
  struct Case {
    const char *what;
    std::string password;  // the account's digest on the service now
    bool answered;
    std::string keyAfter;  // the stored token key afterwards
    int sessionEnded;
  };
  const Case cases[] = {
      {"key replaced", std::string(32, 'a'), true, "key-new", 0},
      {"password changed too", std::string(32, 'z'), false, "key-of-guid-1", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The first row ends with the new key in the store; the second has to start from the old one
    // again.
    g_world->freshStore();
    logIn();
    nlohmann::json changed = AccountWorld::user();
    changed["SecretTokenKey"] = "key-new";
    changed["Password"] = c.password;
    g_world->command("user " + changed.dump(), "USER ");
    int ended = 0;
    auto watch = platform::NotificationCenter::defaultCenter().addObserver(
        zqnotice::kCloudSessionEnded, [&](const platform::Notification &) { ++ended; });
    Outcome o =
        run([](auto ok, auto bad) { Client::getCloudDeviceCountsWithErrorHandler(bad, ok); });
    EXPECT_EQ(o.success, c.answered);
    if (!c.answered) {
      EXPECT_EQ(o.response.status, 1);
      // The caller gets the refusal of its own request, not the wrong-password result of the
      // sign-in tried in between.
      EXPECT_EQ(o.response.apiErrorCode, Client::kTokenRefused);
    }
    EXPECT_EQ(g_world->storage->readUserInfo()->secretTokenKey, c.keyAfter);
    // Also holds when the session has ended: the client only announces it and leaves the stored
    // record in place, so isLogin alone does not show that the service still accepts the key.
    EXPECT_TRUE(g_world->storage->isLogin());
    EXPECT_EQ(ended, c.sessionEnded);
    // Gives the simulator its usual account back, since the other tests sign with the original
    // key.
    g_world->command("user " + AccountWorld::user().dump(), "USER ");
  }
}
