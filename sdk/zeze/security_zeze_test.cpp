#include "sdk/zeze/security_zeze.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "sdk/base/encoding.h"
#include "sdk/http/http.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

constexpr char kLoginPath[] = "/ZEZE/V1.0/System/Security/Login";
constexpr char kUsersPath[] = "/ZEZE/V1.0/Security/Users";
constexpr char kRsaV10[] = "/ZEZE/V1.0/System/Security/RSA";
constexpr char kRsaV11[] = "/ZEZE/V1.1/System/Security/RSA";

// A logged request's member, or its body parsed (freed with the holder).
struct Entry {
  explicit Entry(const std::string &text)
      : root(cJSON_Parse(text.c_str()), cJSON_Delete),
        body(cJSON_Parse(cJSON_GetObjectItem(root.get(), "body")->valuestring), cJSON_Delete) {}
  std::string header(const char *name) const {
    const cJSON *h = cJSON_GetObjectItem(cJSON_GetObjectItem(root.get(), "headers"), name);
    return cJSON_IsString(h) ? h->valuestring : "";
  }
  std::string text(const char *path) const {  // "A" or "A.B" in the body
    const cJSON *node = body.get();
    std::string p = path;
    for (size_t dot; (dot = p.find('.')) != std::string::npos; p = p.substr(dot + 1))
      node = cJSON_GetObjectItem(node, p.substr(0, dot).c_str());
    const cJSON *item = cJSON_GetObjectItem(node, p.c_str());
    if (cJSON_IsString(item)) return item->valuestring;
    return cJSON_IsNumber(item) ? std::to_string(item->valueint) : "<missing>";
  }
  std::unique_ptr<cJSON, void (*)(cJSON *)> root;
  std::unique_ptr<cJSON, void (*)(cJSON *)> body;
};

class SecurityZezeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    info_.m_strServerIP = "127.0.0.1";
    info_.m_dwPort = static_cast<uint32_t>(sim_.port);
    info_.m_strUserName = "admin";
    info_.m_strPassword = "admin123";
    sec_.init(&cache_);
    sec_.setLoginInfo(info_);
  }

  // The inner operation of a secret-carrying request: PIN encrypted with the
  // module's key, the key beside it.
  int32_t sendPin(const std::string &pin) {
    const CLoginInfo copy = sec_.getLoginInfo();
    std::string field;
    encryptSecretField(copy, pin, field);
    cJSON *body = cJSON_CreateObject();
    cJSON_AddStringToObject(body, "PIN", field.c_str());
    addRSAPublicKeyObject(body, copy);
    char *printed = cJSON_Print(body);
    const std::string text = printed;
    cJSON_free(printed);
    cJSON_Delete(body);
    CZezeReply reply;
    return sec_.zezePutAll(kUsersPath, text, reply);
  }
  int32_t sendPinWithRetry(const std::string &pin) {
    return runWithKeyRefresh(
        sec_, [this](CLoginInfo &l) { return sec_.getRSAPublicKeyEx(l, "", ""); },
        [this](CLoginInfo &l) { return sec_.getRSAPublicKey(l, "", ""); },
        [this, &pin] { return sendPin(pin); }, "addUser");
  }

  zeze_test::SimDevice sim_;
  CLoginInfo info_;
  CZezeDigestCache cache_;
  CSecurityZEZE sec_;
};

// The login's first request carries no password: a connection the device
// drops before answering it is asked again, once, and the login goes on.
TEST_F(SecurityZezeTest, ADroppedLoginProbeIsAskedAgainOnce) {
  sim_.config(std::string(R"({"routes": {"PUT )") + kLoginPath + R"(": {"drop_once": true}}})");
  CLoginInfo l = info_;
  uint32_t session = 0;
  ASSERT_EQ(sec_.login(l, nullptr, &session), 0);
  EXPECT_EQ(session, 1001u);
  const auto reqs = sim_.requestsTo(kLoginPath);
  ASSERT_EQ(reqs.size(), 3u);  // dropped, the probe again, the answer
  EXPECT_EQ(Entry(reqs[0]).header("Authorization"), "");
  EXPECT_EQ(Entry(reqs[1]).header("Authorization"), "");
}

TEST_F(SecurityZezeTest, LoginWithDigestFillsSessionAndSharedChallenge) {
  uint32_t session = 7;
  int32_t lock[2] = {-1, -1};
  CLoginInfo l = info_;
  ASSERT_EQ(sec_.login(l, lock, &session), 0);
  EXPECT_EQ(session, 1001u);
  EXPECT_EQ(lock[0], -1);
  EXPECT_EQ(l.m_strRealm, "ZEZE Device");
  EXPECT_EQ(l.m_strLocalIP, "127.0.0.1");
  EXPECT_EQ(l.m_strAuthorization.rfind("Authorization: Digest username=\"admin\"", 0), 0u);
  EXPECT_EQ(sec_.getRelam(), "ZEZE Device");
  EXPECT_EQ(sec_.getLocalIP(), "127.0.0.1");
  EXPECT_EQ(std::string(cache_.m_szQop), "auth");
  EXPECT_EQ(std::strlen(cache_.m_szNonce), 32u);

  const auto reqs = sim_.requestsTo(kLoginPath);
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(Entry(reqs[0]).header("Authorization"), "");
  const Entry second(reqs[1]);
  EXPECT_EQ(second.header("Authorization"), l.m_strAuthorization.substr(15));
  EXPECT_EQ(second.text("LocalAddress.Address"), "127.0.0.1");
  EXPECT_EQ(second.text("LocalAddress.AddressType"), "0");
  EXPECT_EQ(second.text("ServerPort"), std::to_string(sim_.port));
  EXPECT_EQ(second.text("ServerAddress.Address"), "127.0.0.1");
  EXPECT_EQ(second.text("ServerAddress.AddressType"), "0");
  // The whole body, members in this order, sent formatted.
  char *compact = cJSON_PrintUnformatted(second.body.get());
  EXPECT_STREQ(
      compact,
      (R"({"LocalAddress":{"Address":"127.0.0.1","AddressType":0},"ServerPort":)" +
       std::to_string(sim_.port) + R"(,"ServerAddress":{"Address":"127.0.0.1","AddressType":0}})")
          .c_str());
  cJSON_free(compact);
  char *formatted = cJSON_Print(second.body.get());
  EXPECT_STREQ(formatted, cJSON_GetObjectItem(second.root.get(), "body")->valuestring);
  cJSON_free(formatted);

  // Later requests of the session answer with the shared nonce at once.
  std::string status = "unchanged";
  EXPECT_EQ(sec_.keepAlive(status), 0);
  EXPECT_EQ(status, "0");
  EXPECT_EQ(sim_.requestCount(), 3u);
}

TEST_F(SecurityZezeTest, RefusedLoginFillsLockCounters) {
  for (int code : {11211, 3, 11201}) {
    SCOPED_TRACE(code);
    sim_.post("/__sim/reset");
    sim_.config(R"({"password":"other","login":{"fail_status":)" + std::to_string(code) +
                R"(,"remain_lock_times":3,"remain_unlock_time":30}})");
    int32_t lock[2] = {-1, -1};
    uint32_t session = 7;
    CLoginInfo l = info_;
    EXPECT_EQ(sec_.login(l, lock, &session), code);
    EXPECT_EQ(lock[0], 2);
    EXPECT_EQ(lock[1], 30);
    EXPECT_EQ(session, 7u);
    // Without a lock record: the same result, nothing written.
    l = info_;
    EXPECT_EQ(sec_.login(l, nullptr, nullptr), code);
    // The module keeps what it had.
    EXPECT_EQ(sec_.getRelam(), "");
  }
}

TEST_F(SecurityZezeTest, LoginEdgeCases) {
  // No device listening: 200 and a single attempt.
  const testsupport::RefusingPort closed;
  CLoginInfo dead = info_;
  dead.m_dwPort = closed.port();
  EXPECT_EQ(sec_.login(dead, nullptr, nullptr), 200);

  // A challenge without qop: the shared qop becomes empty.
  std::strcpy(cache_.m_szQop, "auth");
  sim_.config(R"({"qop":"","login":{}})");
  uint32_t session = 7;
  CLoginInfo l = info_;
  EXPECT_EQ(sec_.login(l, nullptr, &session), 0);
  EXPECT_EQ(std::string(cache_.m_szQop), "");
  EXPECT_EQ(session, 0u);  // the reply's "Session" went with the login settings
  EXPECT_EQ(l.m_strAuthorization.find("qop="), std::string::npos);

  // A host name: both address types 1; an opaque challenge is echoed.
  sim_.post("/__sim/reset");
  sim_.config(R"({"opaque":"op-1"})");
  l = info_;
  l.m_strServerIP = "localhost";
  ASSERT_EQ(sec_.login(l, nullptr, nullptr), 0);
  const auto reqs = sim_.requestsTo(kLoginPath);
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(Entry(reqs[1]).text("LocalAddress.AddressType"), "1");
  EXPECT_EQ(Entry(reqs[1]).text("ServerAddress.AddressType"), "1");

  // Our answer challenged again, without an envelope: refused authorisation.
  sim_.config(R"({"routes":{"PUT /ZEZE/V1.0/System/Security/Login":{"status":401,"body":"no",)"
              R"("headers":{"WWW-Authenticate":"Digest realm=\"x\", nonce=\"abc\""}}}})");
  l = info_;
  EXPECT_EQ(sec_.login(l, nullptr, nullptr), 401);
}

TEST_F(SecurityZezeTest, KeepAliveLogoutAndPasswordChange) {
  sim_.config(R"({"device_status":"Busy"})");
  std::string status = "old";
  EXPECT_EQ(sec_.keepAlive(status), 0);
  EXPECT_EQ(status, "Busy");
  sim_.config(R"({"device_status":null})");
  EXPECT_EQ(sec_.keepAlive(status), 0);
  EXPECT_EQ(status, "Busy");
  // A status that is not a text leaves it too.
  sim_.config(R"({"routes":{"PUT /ZEZE/V1.0/System/Security/KeepAlive":{"json":)"
              R"({"Response":{"ResponseCode":0,"StatusCode":0,"Data":{"DeviceStatusCode":7}}}}}})");
  EXPECT_EQ(sec_.keepAlive(status), 0);
  EXPECT_EQ(status, "Busy");
  sim_.config(R"({"routes":{"PUT /ZEZE/V1.0/System/Security/KeepAlive":null}})");

  EXPECT_EQ(sec_.logout(), 0);
  EXPECT_EQ(sim_.requestsTo("/ZEZE/V1.0/System/Security/Logout").size(), 1u);
  sim_.config(R"({"routes":{"PUT /ZEZE/V1.0/System/Security/Logout":{"json":)"
              R"({"Response":{"ResponseCode":0,"StatusCode":12,"Data":{}}}}}})");
  EXPECT_EQ(sec_.logout(), 12);

  const std::string p45(45, 'p');
  ASSERT_EQ(sec_.changePassword(p45.c_str()), 0);
  const auto reqs = sim_.requestsTo("/ZEZE/V1.0/System/Security/ChangePwd");
  ASSERT_FALSE(reqs.empty());
  const Entry e(reqs.back());
  EXPECT_EQ(e.text("newpwd").size(), 60u);
  EXPECT_EQ(e.text("oldpwd"), "YWRtaW4xMjM=");  // "admin123"
  const size_t before = sim_.requestCount();
  EXPECT_EQ(sec_.changePassword(std::string(46, 'p').c_str()), 102);
  EXPECT_EQ(sec_.changePassword(nullptr), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

TEST_F(SecurityZezeTest, KeyFetchFormsAndChecks) {
  CLoginInfo l = info_;
  ASSERT_EQ(sec_.getRSAPublicKeyEx(l, "", ""), 0);
  EXPECT_EQ(l.m_enAuthMode, 2);
  EXPECT_EQ(l.m_strRSAPublicKeyE, "10001");
  EXPECT_EQ(l.m_strRSAPublicKeyN.size(), 256u);
  const std::string modulus = l.m_strRSAPublicKeyN;
  ASSERT_EQ(sec_.getRSAPublicKey(l, "", ""), 0);
  EXPECT_EQ(l.m_enAuthMode, 0);
  EXPECT_EQ(l.m_strRSAPublicKeyE, "65537");
  EXPECT_EQ(l.m_strRSAPublicKeyN, modulus);

  // The same exponent text is another key under the other form.
  CLoginInfo hex = l;
  hex.m_enAuthMode = 2;
  hex.m_strRSAPublicKeyE = "10001";
  std::string a, b;
  EXPECT_EQ(encryptSecretField(hex, "x", a), 0);
  hex.m_enAuthMode = 0;  // decimal 10001: not the device's exponent, still a key
  EXPECT_EQ(encryptSecretField(hex, "x", b), 0);
  EXPECT_EQ(a.size(), 172u);

  // A reply without the modulus keeps the old one; bad texts are refused.
  const std::string route = R"({"routes":{"GET /ZEZE/V1.1/System/Security/RSA":{"json":)"
                            R"({"Response":{"StatusCode":0,"Data":)";
  struct Case {
    std::string data;
    int rc;
    const char *e;
  } cases[] = {
      {R"({"RSAPublicKeyE":"3"})", 0, "3"},
      {R"({"RSAPublicKeyE":"1x"})", 202, "65537"},
      {R"({"RSAPublicKeyE":"3","RSAPublicKeyN":"12 34"})", 202, "65537"},
      {R"({"RSAPublicKeyN":")" + std::string(300, 'A') + "\"}", 202, "65537"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data);
    sim_.config(route + c.data + "}}}}}");
    CLoginInfo k = l;
    EXPECT_EQ(sec_.getRSAPublicKeyEx(k, "", ""), c.rc);
    EXPECT_EQ(k.m_strRSAPublicKeyE, c.e);
    EXPECT_EQ(k.m_strRSAPublicKeyN, modulus);
  }

  // The key fetch belongs to the session: a device offering only Basic never
  // gets the password, whether a session was opened before or not.
  sim_.config(R"({"auth":"basic","routes":{"GET /ZEZE/V1.1/System/Security/RSA":null}})");
  CLoginInfo session = info_;
  session.m_strRealm = "ZEZE Device";
  EXPECT_EQ(sec_.getRSAPublicKeyEx(session, "", ""), kZezeBasicRefused);
  CLoginInfo fresh = info_;
  EXPECT_EQ(sec_.getRSAPublicKeyEx(fresh, "", ""), kZezeBasicRefused);
  EXPECT_EQ(fresh.m_strRSAPublicKeyE, "");
  for (const auto &r : sim_.requestsTo(kRsaV11))
    EXPECT_EQ(Entry(r).header("Authorization").rfind("Basic", 0), std::string::npos);
}

// The rule of every request holds for the session login and the key fetch:
// once the device offered Digest to any of its families, a Basic-only
// challenge is refused with its own code and the password stays here.
TEST_F(SecurityZezeTest, BasicNeverFollowsDigestOnLoginOrKeyFetch) {
  std::string status;
  ASSERT_EQ(sec_.keepAlive(status), 0);  // the device answered Digest
  sim_.post("/__sim/reset");
  sim_.config(R"({"auth":"basic"})");
  CLoginInfo l = info_;
  EXPECT_EQ(sec_.login(l, nullptr, nullptr), kZezeBasicRefused);
  CLoginInfo k = info_;  // no realm, no nonce: only the device's cache knows
  EXPECT_EQ(sec_.getRSAPublicKeyEx(k, "", ""), kZezeBasicRefused);
  EXPECT_EQ(sim_.requestsTo(kLoginPath).size(), 1u);
  EXPECT_EQ(sim_.requestsTo(kRsaV11).size(), 1u);
  for (const char *path : {kLoginPath, kRsaV11}) {
    for (const auto &r : sim_.requestsTo(path)) EXPECT_EQ(Entry(r).header("Authorization"), "");
  }

  // A device that never offered Digest: over plain HTTP, without the
  // process's leave, the password does not go out as Basic either.
  CZezeDigestCache freshCache;
  CSecurityZEZE fresh;
  fresh.init(&freshCache);
  fresh.setLoginInfo(info_);
  l = info_;
  uint32_t session = 0;
  EXPECT_EQ(fresh.login(l, nullptr, &session), kZezeBasicRefused);
  EXPECT_EQ(session, 0u);
  const auto reqs = sim_.requestsTo(kLoginPath);
  ASSERT_EQ(reqs.size(), 2u);
  for (const auto &r : reqs) EXPECT_EQ(Entry(r).header("Authorization"), "");
}

TEST_F(SecurityZezeTest, SecretFieldsRetryOnceWithTheDeviceKey) {
  sim_.config(R"({"rsa_fields":{"PUT /ZEZE/V1.0/Security/Users":["PIN"]}})");
  ASSERT_EQ(sendPinWithRetry("1234"), 0);
  auto reqs = sim_.requestsTo(kUsersPath);
  ASSERT_EQ(reqs.size(), 3u);  // challenge, empty secret refused, encrypted
  EXPECT_EQ(Entry(reqs[1]).text("PIN"), "");
  EXPECT_EQ(Entry(reqs[1]).text("RSAPublicKey.RSAPublicKeyE"), "");
  const Entry ok(reqs[2]);
  EXPECT_EQ(ok.text("PIN").size(), 172u);
  EXPECT_EQ(ok.text("RSAPublicKey.RSAPublicKeyE"), "10001");
  cJSON *log = sim_.log();
  const cJSON *dec =
      cJSON_GetObjectItem(cJSON_GetArrayItem(log, cJSON_GetArraySize(log) - 1), "decrypted");
  EXPECT_STREQ(cJSON_GetStringValue(cJSON_GetObjectItem(dec, "PIN")), "1234");
  cJSON_Delete(log);
  EXPECT_EQ(sec_.getLoginInfo().m_enAuthMode, 2);

  // An older device: V1.1 missing, the V1.0 key with its decimal exponent.
  sim_.post("/__sim/rekey");
  sim_.config(R"({"rsa_v11":false})");
  ASSERT_EQ(sendPinWithRetry("5678"), 0);
  EXPECT_EQ(sec_.getLoginInfo().m_enAuthMode, 0);
  EXPECT_EQ(sec_.getLoginInfo().m_strRSAPublicKeyE, "65537");

  // A second 60068 goes back to the caller after one fetch.
  sim_.post("/__sim/reset");
  sim_.config(R"({"routes":{"PUT /ZEZE/V1.0/Security/Users":{"json":)"
              R"({"Response":{"StatusCode":60068,"Data":{}}}}}})");
  EXPECT_EQ(sendPinWithRetry("1234"), 60068);
  // One fetch (challenge and answer); the request: stale nonce, answer, retry.
  EXPECT_EQ(sim_.requestsTo(kRsaV11).size() + sim_.requestsTo(kRsaV10).size(), 2u);
  EXPECT_EQ(sim_.requestsTo(kUsersPath).size(), 3u);

  // Another failure is returned without a fetch; a failed fetch keeps the key.
  sim_.post("/__sim/reset");
  sim_.config(R"({"routes":{"PUT /ZEZE/V1.0/Security/Users":{"json":)"
              R"({"Response":{"StatusCode":9,"Data":{}}}}}})");
  EXPECT_EQ(sendPinWithRetry("1234"), 9);
  sim_.config(R"({"rsa_v11":false,"routes":{"PUT /ZEZE/V1.0/Security/Users":{"json":)"
              R"({"Response":{"StatusCode":60068,"Data":{}}}},)"
              R"("GET /ZEZE/V1.0/System/Security/RSA":{"status":500,"body":"x"}}})");
  const CLoginInfo before = sec_.getLoginInfo();
  EXPECT_EQ(sendPinWithRetry("1234"), 202);
  EXPECT_EQ(sec_.getLoginInfo().m_strRSAPublicKeyN, before.m_strRSAPublicKeyN);
  EXPECT_EQ(sim_.requestsTo(kRsaV11).size(), 2u);
  EXPECT_EQ(sim_.requestsTo(kRsaV10).size(), 2u);
}

TEST(SecretFieldTest, PublicKeyObjectCarriesTheStoredTexts) {
  CLoginInfo info;
  info.m_strRSAPublicKeyE = "10001";
  info.m_strRSAPublicKeyN = std::string(300, 'F');  // as stored, whatever its length
  cJSON *body = cJSON_CreateObject();
  cJSON_AddStringToObject(body, "PIN", "x");
  addRSAPublicKeyObject(body, info);
  char *text = cJSON_PrintUnformatted(body);
  EXPECT_STREQ(text, (R"({"PIN":"x","RSAPublicKey":{"RSAPublicKeyE":"10001","RSAPublicKeyN":")" +
                      std::string(300, 'F') + R"("}})")
                         .c_str());
  cJSON_free(text);
  cJSON_Delete(body);
  addRSAPublicKeyObject(nullptr, info);  // nothing to add to
}

TEST(SecretFieldTest, TooLongOrKeylessSecretGoesOutEmpty) {
  CLoginInfo none;
  std::string field = "stale";
  EXPECT_EQ(encryptSecretField(none, "pin", field), 200);
  EXPECT_EQ(field, "");
  CLoginInfo key;
  key.m_enAuthMode = 2;
  key.m_strRSAPublicKeyE = "10001";
  key.m_strRSAPublicKeyN = "C" + std::string(255, '1');
  EXPECT_EQ(encryptSecretField(key, std::string(117, 's'), field), 0);
  EXPECT_EQ(field.size(), 172u);
  EXPECT_EQ(encryptSecretField(key, std::string(118, 's'), field), 200);
  EXPECT_EQ(field, "");
  EXPECT_TRUE(isUsableKeyText(true, "10001", "ABCDEF"));
  EXPECT_FALSE(isUsableKeyText(false, "10001a", "ABCDEF"));
  EXPECT_FALSE(isUsableKeyText(true, "", "AB"));
  EXPECT_FALSE(isUsableKeyText(true, "3", std::string(259, 'A')));
}

}  // namespace
}  // namespace ns_RirIRE
