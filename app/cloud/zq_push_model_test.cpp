// Push registration on fakes of the device service: the token change and
// first-launch tables, the switch lists per server, the badge, clearing,
// the start-up clean-up and the push-type switch.
#include "app/cloud/zq_push_model.h"

#include <gtest/gtest.h>

#include "app/cloud/zq_account_storage.h"
#include "app/cloud/zq_cloud_login_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_key_chain.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/text/zq_string_ext.h"

using namespace cloud_login_test;
using Lines = std::vector<std::string>;

namespace {

// Members are destroyed in reverse order, so the fakes and the storage go before the scratch
// defaults the storage was built on. A new fixture is made for each test, but the rows of one
// test's table share it, so a row has to set whatever state the row before may have changed.
class PushModel : public ::testing::Test {
 protected:
  ScratchStorage scratch;
  std::unique_ptr<ZQAppStorage> storage;
  std::unique_ptr<CloudFakes> fakes;

  void SetUp() override {
    // In place before the storage is built on these defaults; the test that depends on the launch
    // state sets `isFirstLaunch` itself, row by row.
    scratch.defaults->set("STORAGE_LAUNCH_FLAG", platform::Value(true));
    storage = std::make_unique<ZQAppStorage>(*scratch.defaults);
    storage->writeAppModel(3);
    // These two hosts and acct.test below are the names to look for in the expected call lines;
    // changing one here means changing those lines.
    scratch.defaults->set("ZQ_DEFAULT_HOST_CHINA", platform::Value("cn.test"));
    scratch.defaults->set("ZQ_DEFAULT_HOST_FOREIGN", platform::Value("intl.test"));
    storage->writeDistributedFlag("true");
    storage->configServerAddress(std::string("acct.test"));
    // The account code gets a bare pointer and the fixture keeps ownership, so TearDown has to
    // take the pointer back before the storage member is destroyed.
    zqAccountUseStorage(storage.get());
    fakes = std::make_unique<CloudFakes>();
  }
  void TearDown() override {
    fakes.reset();
    zqAccountUseStorage(nullptr);
  }
  void logIn() {
    auto u = std::make_shared<ZQUserInfoBean>();
    u->uid = "u1";
    u->username = "ann";
    u->password = "digest";
    storage->writeUserInfo(u);
  }
  // Builds the log line expected from one clearing call. The MD5 of the token stands in both the
  // name and the password place, and link=0 sets it apart from a registration, which logs link=1.
  // So clear("cn.test", "T", 1) reads "MobileInfo cn.test T as d/d dnd=0 link=0 type=1", with d
  // the digest of "T".
  static std::string clear(const std::string &host, const std::string &token, int type) {
    const std::string d = ZQStringExt::md5String32(token);
    return "MobileInfo " + host + " " + token + " as " + d + "/" + d +
           " dnd=0 link=0 type=" + std::to_string(type);
  }
};

}  // namespace

// Calls are expected only when the launch is the first and the key chain does not already hold the
// new token. In all five rows the key chain must end up holding the new token, even where nothing
// was sent.
TEST_F(PushModel, TokenChangeClearsOnlyOnTheFirstLaunch) {
  struct Case {
    const char *what;
    // An empty string means that no key chain entry exists before the call.
    const char *keychain;
    bool firstLaunch;
    Lines calls;
  };
  // Order counts in these lists: push type 0 on the China and then the foreign host, then type 1
  // on both. A changed token clears the old one first and then the new one, so two tokens, two
  // types and two hosts give eight lines.
  const Case cases[] = {
      {"first token, first launch",
       "",
       true,
       {clear("cn.test", "T", 0), clear("intl.test", "T", 0), clear("cn.test", "T", 1),
        clear("intl.test", "T", 1)}},
      {"first token, later launch", "", false, {}},
      {"same token", "T", true, {}},
      {"changed token, first launch",
       "O",
       true,
       {clear("cn.test", "O", 0), clear("intl.test", "O", 0), clear("cn.test", "O", 1),
        clear("intl.test", "O", 1), clear("cn.test", "T", 0), clear("intl.test", "T", 0),
        clear("cn.test", "T", 1), clear("intl.test", "T", 1)}},
      {"changed token, later launch", "O", false, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Each row leaves "T" in the key chain. Without this delete, a "first token" row would start
    // with the token already stored and turn into the "same token" case.
    ZQKeyChain::keyChainDelete();
    if (*c.keychain) ZQKeyChain::keyChainSave(c.keychain);
    storage->isFirstLaunch = c.firstLaunch;
    ZQMobilePushModel::clearOldMobileIDWithPushToken("T");
    EXPECT_EQ(fakes->calls->take(), c.calls);
    // A missing entry becomes "" and fails the comparison, instead of an empty optional being
    // read.
    EXPECT_EQ(ZQKeyChain::keyChainLoad().value_or(""), "T");
  }
}

// An empty or unchanged identifier sends nothing. A new one registers with the account and sends
// its switch list only when a user is logged in, while the China host is registered with the
// no-account user in both states.
TEST_F(PushModel, PushClientLoginRegistersWhereItShould) {
  auto account = cloudDeviceWithSerial(std::string(30, 'A'));
  fakes->alarms->pushList = {account};
  auto cnUser = std::make_shared<ZQFastAddDeviceUserInfoBean>();
  cnUser->username = "cnu";
  cnUser->password = "cnp";
  storage->writeNoAccountUserInfoWithChina(cnUser);
  // The raw literal stops just after an opening quote so that the serial can be joined in. The
  // switch is 0 because this test writes no push dictionary entry for the device.
  const std::string accountList =
      R"([{"deviceSerial":")" + std::string(30, 'A') + R"(","enable":0}])";
  struct Case {
    const char *what;
    const char *stored;
    bool loggedIn;
    const char *id;
    Lines calls;
  };
  const Case cases[] = {
      {"empty identifier", "", true, "", {}},
      {"same as stored", "R", true, "R", {}},
      {"new, logged in",
       "",
       true,
       "R",
       {"MobileInfo account R dnd=0 link=1 type=0", "BatchAlarmSet account R " + accountList,
        "MobileInfo cn.test R as cnu/cnp dnd=0 link=1 type=0"}},
      {"changed, logged out",
       "X",
       false,
       "R",
       {"MobileInfo cn.test R as cnu/cnp dnd=0 link=1 type=0"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ZQKeyChain::keyChainSave(c.id);  // no first-launch clean-up here
    storage->writePushToken(std::string(c.stored));
    // The user info outlives a row, so both states are set explicitly; otherwise the logged-out
    // row would still find the user of the row before.
    if (c.loggedIn)
      logIn();
    else
      storage->clearUserInfo();
    ZQMobilePushModel::pushClientDidLogin(c.id);
    EXPECT_EQ(fakes->calls->take(), c.calls);
    // The stored token is compared only for a non-empty identifier, and it must equal that
    // identifier whether it was just replaced or already the same.
    if (*c.id) {
      EXPECT_EQ(storage->readPushToken(), c.id);
    }
  }
}

TEST_F(PushModel, SwitchListsPerServer) {
  storage->writePushToken(std::string("T"));
  auto quickForeign = cloudDeviceWithSerial("QF", true, "intl.test");
  // Its host is neither of the two configured ones, and the device is still expected in the China
  // list.
  auto quickChina = cloudDeviceWithSerial("QC", true, "elsewhere.test");
  auto own = cloudDeviceWithSerial(std::string(30, 'S'));
  // One character shorter than `own`, and expected in none of the three lists although it is on
  // the push list.
  auto shortSerial = cloudDeviceWithSerial(std::string(29, 'S'));
  auto lan = device_test::lanDevice(7);
  fakes->alarms->pushList = {quickForeign, quickChina, own, shortSerial, lan};
  // The quick-add device on the foreign host has no entry here, which is why its switch is
  // expected as 0. The LAN device has an entry of 1 and must still stay out of the lists.
  storage->writePushDictionary({{own->deviceOnlyId(), platform::Value(int64_t{1})},
                                {quickChina->deviceOnlyId(), platform::Value(int64_t{1})},
                                {lan->deviceOnlyId(), platform::Value(int64_t{1})}},
                               false);
  auto lists = ZQMobilePushModel::pushSwitchLists();
  // Comparing parsed JSON keeps spacing and key order out of the check.
  EXPECT_EQ(lists.account, nlohmann::json::parse(R"([{"deviceSerial":")" + std::string(30, 'S') +
                                                 R"(","enable":1}])"));
  EXPECT_EQ(lists.china, nlohmann::json::parse(R"([{"deviceSerial":"QC","enable":1}])"));
  EXPECT_EQ(lists.foreign, nlohmann::json::parse(R"([{"deviceSerial":"QF","enable":0}])"));

  ZQMobilePushModel::changeServerPushStateWithDeviceListWithHostName("acct.test", false);
  EXPECT_EQ(fakes->calls->take(), Lines{"BatchAlarmSet account T " + lists.account.dump()});
  // A no-account call sends both quick-add lists, whichever host it names.
  ZQMobilePushModel::changeServerPushStateWithDeviceListWithHostName("cn.test", true);
  // The extra parentheses keep the comma between the two strings from being read by the macro as
  // an argument separator. The foreign list is expected first.
  EXPECT_EQ(fakes->calls->take(), (Lines{"BatchAlarmSet intl.test T " + lists.foreign.dump(),
                                         "BatchAlarmSet cn.test T " + lists.china.dump()}));
}

// Server badges are reset only under push type 1, and the account's only while a user is logged
// in. The client badge comes first, and the app badge and local notifications come last in all
// three rows.
TEST_F(PushModel, BadgeAndItsReset) {
  storage->writePushToken(std::string("T"));
  // One quick-add device on each host, to go with the separate china and foreign badge lines.
  fakes->world->mgr->deviceInfoList.addObject(cloudDeviceWithSerial("QC", true, "cn.test"));
  fakes->world->mgr->deviceInfoList.addObject(cloudDeviceWithSerial("QF", true, "intl.test"));
  struct Case {
    const char *what;
    uint64_t pushType;
    bool loggedIn;
    Lines calls;
  };
  const Case cases[] = {
      {"own channel",
       0,
       true,
       {"client badge reset", "app badge 0", "local notifications cancelled"}},
      {"system push, logged in",
       1,
       true,
       {"client badge reset", "Badge account T 0", "Badge china T 0", "Badge foreign T 0",
        "app badge 0", "local notifications cancelled"}},
      {"system push, logged out",
       1,
       false,
       {"client badge reset", "Badge china T 0", "Badge foreign T 0", "app badge 0",
        "local notifications cancelled"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    storage->writePushType(c.pushType);
    if (c.loggedIn)
      logIn();
    else
      storage->clearUserInfo();
    ZQMobilePushModel::clearBadgeWithapplication();
    EXPECT_EQ(fakes->calls->take(), c.calls);
  }
}

// An empty token reports code 0 through the error callback and sends nothing. A failing host
// reports its own code, and the attempt is still logged.
TEST_F(PushModel, ClearingAndStartUpCleanUp) {
  std::vector<int32_t> errors, successes;
  ZQMobilePushModel::clearCloudPushTokenWithHostName(
      "cn.test", "", 0, [&](int32_t c) { errors.push_back(c); },
      [&](int32_t c) { successes.push_back(c); });
  EXPECT_EQ(errors, std::vector<int32_t>{0});
  EXPECT_TRUE(fakes->calls->take().empty());
  fakes->service->failingHosts["cn.test"] = 16;
  ZQMobilePushModel::clearCloudPushTokenWithHostName(
      "cn.test", "T", 1, [&](int32_t c) { errors.push_back(c); },
      [&](int32_t c) { successes.push_back(c); });
  // `errors` collects over both calls, so the 0 of the first is still in front of the 16.
  EXPECT_EQ(errors, (std::vector<int32_t>{0, 16}));
  EXPECT_EQ(fakes->calls->take(), Lines{clear("cn.test", "T", 1)});
  // The rows below clear a token on cn.test too and expect the stored token to be emptied, so the
  // failure must not linger.
  fakes->service->failingHosts.clear();

  struct Case {
    const char *what;
    uint64_t stored;
    const char *token;
    Lines calls;
  };
  // The call below passes 0 as the current type. A stored type of 1 therefore differs, and the
  // token is cleared on the account, China and foreign hosts under the old type 1, not the new 0.
  const Case cases[] = {
      {"same type", 0, "T", {}},
      {"old type with token",
       1,
       "T",
       {clear("acct.test", "T", 1), clear("cn.test", "T", 1), clear("intl.test", "T", 1)}},
      {"old type without token", 1, "", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    storage->writePushType(c.stored);
    storage->writePushToken(std::string(c.token));
    ZQMobilePushModel::clearLocalPushTokenWithNowPushType(0);
    EXPECT_EQ(fakes->calls->take(), c.calls);
    EXPECT_EQ(storage->readPushToken(), c.stored == 0 ? std::string(c.token) : "");
  }
}

// The lock must be free again after each of the four outcomes. When the account server refuses the
// clearing, the old type and the token both stay, so the switch can be tried again with the same
// token.
TEST_F(PushModel, PushTypeSwitchReleasesTheLock) {
  struct Case {
    const char *what;
    uint64_t stored, wanted;
    const char *token;
    bool accountFails;
    uint64_t result;
    const char *tokenAfter;
  };
  const Case cases[] = {
      {"already so", 1, 1, "T", false, 1, "T"},
      {"no token", 0, 1, "", false, 1, ""},
      {"switched", 0, 1, "T", false, 1, ""},
      {"clearing failed", 0, 1, "T", true, 0, "T"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    storage->writePushType(c.stored);
    storage->writePushTypeCfg(c.wanted);
    storage->writePushToken(std::string(c.token));
    fakes->service->failingHosts.clear();
    if (c.accountFails) fakes->service->failingHosts["acct.test"] = 5;
    // Stays empty if the callback is not run before the call returns, and an empty optional equals
    // no result, so a lost callback fails the row.
    std::optional<uint64_t> got;
    ZQMobilePushModel::getPushTypeResultBolck([&](uint64_t t) { got = t; });
    EXPECT_EQ(got, c.result);
    EXPECT_EQ(storage->readPushType(), c.result);
    EXPECT_EQ(storage->readPushToken(), c.tokenAfter);
    EXPECT_FALSE(storage->changePushTypeLock.isLocked());
    // Drops this row's calls, so the emptiness check after the loop sees only what the later call
    // sent.
    fakes->calls->take();
  }
  // A cloud device of another serial form keeps the push type.
  fakes->world->mgr->deviceInfoList.addObject(cloudDeviceWithSerial("SHORT"));
  storage->writePushTypeCfg(0);
  std::optional<uint64_t> got;
  ZQMobilePushModel::getPushTypeResultBolck([&](uint64_t t) { got = t; });
  EXPECT_EQ(got, storage->readPushType());
  EXPECT_TRUE(fakes->calls->take().empty());
  // Two lower-case digits for each byte with leading zeros kept: three bytes make six characters,
  // and 0x00 gives "00".
  EXPECT_EQ(ZQMobilePushModel::deviceTokenStringWithDeviceToken({0x00, 0xab, 0x7f}), "00ab7f");
}
