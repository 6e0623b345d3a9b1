/*
 * Checks ZQAppStorage by writing or seeding values, reading them through the store, and then
 * looking at where they ended up: the settings or the key chain. Tests of the store work on a
 * ScratchStorage, whose defaults are handed to the store; calling restart() and building a second
 * store on the result stands for a later start of the app. Constructing a store is not neutral:
 * with STORAGE_LAUNCH_FLAG unset it counts as a first run and drops old secrets, so seeds that
 * must survive need that flag first. Two further tests cover the scratch picture buffer's page use
 * and the clock value of ZQSystemTimeBean, the latter under an injected clock and zone.
 */
#include "app/foundation/zq_app_storage.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "app/foundation/yy_keyed_archive.h"
#include "app/foundation/zq_key_chain.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/main_queue.h"

using platform::Value;

namespace {

// Returns a new bean on each call, so a test may change its copy without touching another's. The
// password decides whether the store counts the user as logged in, which is why it is the one
// parameter; the other values must match the JSON texts in ShortAndLongUserTextsReadEqual.
std::shared_ptr<ZQUserInfoBean> sampleUser(std::string password = "digest") {
  auto u = std::make_shared<ZQUserInfoBean>();
  u->uid = "G1";
  u->username = "alice";
  u->mobile = "555";
  u->userType = "2";
  u->email = "a@x";
  u->userRegisterType = "7";
  u->areaCode = "AU";
  u->serverAddress = "srv.example";
  u->password = std::move(password);
  return u;
}

// Pages of the buffer the system has made (resident), by mincore.
size_t residentPages(const ZQScratchBytes &b) {
  // One byte per page, rounded up: with 4096-byte pages a buffer of 608256 bytes covers 148.5
  // pages and needs 149 entries. Rounding down would let mincore write past the vector.
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> in((b.size() + page - 1) / page);
  // mincore fails if the start address is not page-aligned. SIZE_MAX matches neither 0 nor a real
  // page count, so a failed query can't pass for a good result.
  if (mincore(const_cast<uint8_t *>(b.data()), b.size(), in.data()) != 0) return SIZE_MAX;
  size_t n = 0;
  // Only the lowest bit of each entry is defined to mean resident; the others must be masked off.
  for (unsigned char c : in) n += c & 1;
  return n;
}

}  // namespace

// A picture buffer costs the pages its pictures wrote, and clearing it gives
// them back; it reads 0 wherever it was not written.
TEST(ZQScratchBytes, CostsWhatIsWrittenAndZeroGivesItBack) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  ZQScratchBytes b;
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(b.data(), nullptr);
  b.zero();  // nothing to clear
  // The size must exceed the largest picture below, 3110400 bytes, because the loop also reads the
  // byte just after the picture.
  ASSERT_TRUE(b.allocate(ZQAppStorage::kSnapBufferBytes));
  EXPECT_EQ(b.size(), ZQAppStorage::kSnapBufferBytes);
  // Allocation alone must only reserve address space; a buffer filled or cleared up front would
  // show all its pages here.
  EXPECT_EQ(residentPages(b), 0u);
  struct Case {
    const char *name;
    size_t written;
  } cases[] = {{"a D1 picture", 704 * 576 * 3 / 2}, {"a 1080p picture", 1920 * 1080 * 3 / 2}};
  // The smaller picture goes first on purpose. The reads after zero() may bring pages back in, and
  // the larger write of the next round covers those pages, so its count stays exact.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(b.data(), 0x5a, c.written);
    // With 4096-byte pages this expects 149 pages for the D1 picture and 760 for the 1080p one
    // (759.375 rounded up). The count is taken before the byte reads, since reading an untouched
    // page can itself make it resident.
    EXPECT_EQ(residentPages(b), (c.written + page - 1) / page);
    EXPECT_EQ(b.data()[c.written], 0);
    b.zero();
    EXPECT_EQ(residentPages(b), 0u);
    // Combining first and last byte with OR gives 0 only if both are 0. It must follow the page
    // count, for the same reason as above.
    EXPECT_EQ(b.data()[0] | b.data()[c.written - 1], 0);
  }
  ASSERT_TRUE(b.allocate(16));  // in place of the large one
  EXPECT_EQ(b.size(), 16u);
  b.release();
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(b.data(), nullptr);
}

// The user record may be stored under long or short key names, and both must fill the same fields.
// The password key is spelled the same in both forms.
TEST(ZQAppStorage, ShortAndLongUserTextsReadEqual) {
  struct Case {
    const char *name;
    const char *text;
  };
  const Case cases[] = {
      {"long",
       R"({"UserGuid":"G1","UserName":"alice","Mobile":"555","UserType":"2","Email":"a@x",
           "RegisterCode":"7","CountryCode":"AU","ServerAddress":"srv.example","password":"digest"})"},
      {"short",
       R"({"uid":"G1","u":"alice","m":"555","ut":"2","e":"a@x","rc":"7","r":"AU",
           "sa":"srv.example","password":"digest"})"},
  };
  for (const auto &c : cases) {
    ScratchStorage s;
    s.defaults->set("STORAGE_LAUNCH_FLAG", true);
    ZQAppStorage store(*s.defaults);
    // Written straight to the key chain, bypassing writeUserInfo, so that the reader meets the
    // exact text under test.
    ZQKeyChain::save("STORAGE_USER_INFO", c.text);
    auto u = store.readUserInfo();
    ASSERT_TRUE(u) << c.name;
    // Comparing the serialized beans checks the fields together, so a key name that is not mapped
    // shows up as a difference.
    EXPECT_EQ(YYJSONHelper::YYJSONString(*u), YYJSONHelper::YYJSONString(*sampleUser())) << c.name;
  }
}

// Guards the mapping of short key names to long ones: it may touch keys only. Here the values are
// themselves short names, as in "u":"e", where a replacement over the whole text would turn the
// user name into another key's long name.
TEST(ZQAppStorage, ValuesEqualToShortNamesSurviveTheRewrite) {
  ScratchStorage s;
  s.defaults->set("STORAGE_LAUNCH_FLAG", true);
  ZQAppStorage store(*s.defaults);
  ZQKeyChain::save("STORAGE_USER_INFO",
                   R"({"uid":"u","u":"e","m":"m","e":"r","r":"sa","sa":"uid","password":"p"})");
  auto u = store.readUserInfo();
  ASSERT_TRUE(u);
  EXPECT_EQ(u->uid, "u");
  EXPECT_EQ(u->username, "e");
  EXPECT_EQ(u->mobile, "m");
  EXPECT_EQ(u->email, "r");
  EXPECT_EQ(u->areaCode, "sa");
  EXPECT_EQ(u->serverAddress, "uid");
}

// The live view's picked channel is kept in the settings, so a later start
// reads it back; an empty device forgets it, and a damaged entry reads as
// none.
TEST(ZQAppStorage, TheLivePickedChannelIsKeptAndADamagedOneReadsAsNone) {
  ScratchStorage s;
  {
    ZQAppStorage store(*s.defaults);
    EXPECT_FALSE(store.readLivePickedChannel());
    store.writeLivePickedChannel("dev-1", 2);
  }
  // A second store on restarted settings, so the value has to come from what was saved and not
  // from the first store's memory.
  ZQAppStorage store(s.restart());
  EXPECT_EQ(store.readLivePickedChannel(),
            std::make_optional(std::make_pair(std::string("dev-1"), 2)));
  store.writeLivePickedChannel("", -1);
  EXPECT_FALSE(store.readLivePickedChannel());
  // In turn: a negative channel, an empty device, no device at all, and a channel beyond the
  // 32-bit int range, which must be rejected and not cut down to some valid-looking number.
  for (const char *damaged :
       {R"({"deviceId": "dev-1", "channelIndex": -3})", R"({"deviceId": "", "channelIndex": 1})",
        R"({"channelIndex": 1})", R"({"deviceId": "dev-1", "channelIndex": 99999999999})"}) {
    s.defaults->set("LIVE_PICKED_CHANNEL",
                    platform::Value::fromJson(nlohmann::json::parse(damaged)));
    EXPECT_FALSE(store.readLivePickedChannel()) << damaged;
  }
}

// Follows one user record through login, a blank password and clearing. Being logged in depends on
// the password, not on a record being present.
TEST(ZQAppStorage, UserRecordLivesInTheKeychainAndIsCached) {
  ScratchStorage s;
  ZQAppStorage store(*s.defaults);
  EXPECT_FALSE(store.isLogin());
  // Without a logged-in user the id falls back to this fixed text, which also serves as a key
  // prefix; DeviceTimeArchives relies on that.
  EXPECT_EQ(store.readUserId(), "DefaultUID");
  store.writeUserInfo(sampleUser());
  EXPECT_TRUE(store.isLogin());
  EXPECT_EQ(store.readUserId(), "G1");
  EXPECT_TRUE(store.isSpecialCountry());
  EXPECT_FALSE(s.defaults->has("STORAGE_USER_INFO"));
  EXPECT_TRUE(ZQKeyChain::load("STORAGE_USER_INFO"));
  // The settings file holds no secret in clear.
  ASSERT_TRUE(s.defaults->synchronize());
  // Reads the file from disk, after synchronize() has written it, since a look at the in-memory
  // settings would not prove what is stored. The path stands in single quotes for the shell, so it
  // must not contain one itself.
  std::string file = foundation_test::ScratchFolder::run("cat '" + s.defaults->path() + "'");
  EXPECT_EQ(file.find("digest"), std::string::npos);

  // A password of blanks counts as none: the record is stored, yet the user is logged out, the id
  // falls back and the country AU no longer counts as special.
  store.writeUserInfo(sampleUser("   "));
  EXPECT_FALSE(store.isLogin());
  EXPECT_EQ(store.readUserId(), "DefaultUID");
  EXPECT_FALSE(store.isSpecialCountry());
  store.clearUserInfo();
  EXPECT_FALSE(store.readUserInfo());
  EXPECT_FALSE(ZQKeyChain::load("STORAGE_USER_INFO"));
}

// Key chain items can outlast the app's settings, so a store that finds no launch flag treats
// secrets already there as left over from an earlier installation and removes them.
TEST(ZQAppStorage, FirstRunSeesNoEarlierSecretButKeepsThePushTokenItem) {
  ScratchStorage s;
  for (const char *k : ZQAppStorage::kSecretKeys) ZQKeyChain::save(k, "{\"p\":\"old\"}");
  // This item is kept apart from kSecretKeys, so the first-run removal must pass it by.
  // readPushToken() below reads a different item and returns an empty text.
  ZQKeyChain::keyChainSave("old-token");
  ZQAppStorage store(*s.defaults);  // launch flag unset: a fresh installation
  for (const char *k : ZQAppStorage::kSecretKeys) EXPECT_FALSE(ZQKeyChain::load(k)) << k;
  EXPECT_FALSE(store.readUserInfo());
  EXPECT_FALSE(store.readNoAccountUserInfoWithChina());
  EXPECT_EQ(store.readPushToken(), "");
  EXPECT_EQ(ZQKeyChain::keyChainLoad(), "old-token");

  // A later run (launch flag set) keeps what this one stores.
  store.writeLaunchFlag(true);
  // The launch flag is written before the next store is built; without it that store would count
  // as another first run and drop "t2".
  store.writePushToken("t2");
  ZQAppStorage next(s.restart());
  EXPECT_EQ(next.readPushToken(), "t2");
}

// Secrets found in the settings are still readable, and once read they are in the key chain and
// gone from the settings.
TEST(ZQAppStorage, SecretLeftInSettingsMovesToTheKeychain) {
  ScratchStorage s;
  // Marks this as a later run, so that what is seeded here is treated as current data and not as
  // leftovers of an earlier installation.
  s.defaults->set("STORAGE_LAUNCH_FLAG", true);
  s.defaults->set("STORAGE_PUSH_TOKEN", "legacy-token");
  s.defaults->set("STORAGE_NO_ACCOUNT_USER_INFO_FOREIGN", R"({"u":"anon","p":"pw"})");
  ZQAppStorage store(s.restart());
  EXPECT_EQ(store.readPushToken(), "legacy-token");
  auto anon = store.readNoAccountUserInfoWithForeign();
  ASSERT_TRUE(anon);
  // In this record "u" and "p" are the short names of user name and password.
  EXPECT_EQ(anon->username, "anon");
  EXPECT_EQ(anon->password, "pw");
  // Restarting once more shows that the removal reached the saved settings and not just the copy
  // in memory.
  platform::Defaults &after = s.restart();
  EXPECT_FALSE(after.has("STORAGE_PUSH_TOKEN"));
  EXPECT_FALSE(after.has("STORAGE_NO_ACCOUNT_USER_INFO_FOREIGN"));
  EXPECT_EQ(ZQKeyChain::load("STORAGE_PUSH_TOKEN"), Value("legacy-token"));
}

TEST(ZQAppStorage, JwtPair) {
  ScratchStorage s;
  ZQAppStorage store(*s.defaults);
  // The pair is kept whole or not at all: with the guid absent, nothing can be read back even
  // though a key was given.
  store.writeJWTUserGuid(std::nullopt, "k");
  EXPECT_FALSE(store.readJWTUserGuidAndSecretTokenKey());
  store.writeJWTUserGuid("g", "k");
  auto j = store.readJWTUserGuidAndSecretTokenKey();
  ASSERT_TRUE(j);
  EXPECT_EQ((*j)["UserGuid"], "g");
  EXPECT_EQ((*j)["SecretTokenKey"], "k");
}

// Covers the default app model and the server addresses, which are looked up by the login name and
// the model in force.
TEST(ZQAppStorage, AppModelAndServerAddresses) {
  ScratchStorage s;
  s.defaults->set("AppleLanguages", Value::Array{"en-GB"});
  ZQAppStorage store(*s.defaults);
  EXPECT_EQ(store.readAppModel(), 3);
  s.defaults->set("AppleLanguages", Value::Array{"zh-Hans"});
  // The default stays 3 after the change from English to Chinese, so the language does not select
  // the model.
  EXPECT_EQ(store.readAppModel(), 3);

  auto u = sampleUser();
  store.writeServerAddressWithUserInfoBean(*u);
  // One write files the address under user name, email and mobile number, since the user may log
  // in with any of the three.
  for (const char *name : {"alice", "a@x", "555"})
    EXPECT_EQ(store.readServerAddressWithKey(name), "srv.example") << name;
  auto blank = sampleUser();
  blank->username = "bob";
  // An empty address is not stored, so a lookup gives no value and not an empty text.
  blank->serverAddress = "";
  store.writeServerAddressWithUserInfoBean(*blank);
  EXPECT_FALSE(store.readServerAddressWithKey("bob"));

  // An address written under model 3 is not found under model 1. The model goes back to 3 before
  // the cleaning, so that the cleaning works on the entries written above.
  store.writeAppModel(1);
  EXPECT_FALSE(store.readServerAddressWithKey("alice"));
  store.writeAppModel(3);
  store.cleanServerAddressWithUserInfoBean(*u);
  EXPECT_FALSE(store.readServerAddressWithKey("alice"));

  // The flag is matched exactly: "TRUE" in capitals reads as false.
  store.writeDistributedFlag("TRUE");
  EXPECT_FALSE(store.readDistributedFlag());
  store.writeDistributedFlag("true");
  EXPECT_TRUE(store.readDistributedFlag());
}

// Push states live in two dictionaries, one for devices that support alarm storage and one for the
// others. Reading a device's state can move its entry to the right dictionary and file it under a
// new key.
TEST(ZQAppStorage, PushEntriesMoveBetweenDictionariesAndKeys) {
  ScratchStorage s;
  ZQAppStorage store(*s.defaults);
  // The alarm engine's re-keying, faked: deviceId -> deviceOnlyId.
  store.updatePushStateDictionary = [](Value::Dict &d, const std::string &id,
                                       const std::string &onlyId) {
    auto it = d.find(id);
    // Equal ids must stop here: otherwise the entry would be assigned to itself and then erased,
    // losing the state. The return value tells whether the dictionary was changed.
    if (it == d.end() || id == onlyId) return false;
    d[onlyId] = it->second;
    d.erase(id);
    return true;
  };
  // Both entries start in the dictionary without alarm storage. Reading D1 with true moves it to
  // the other one, while X, which is not read, stays.
  store.writePushDictionary({{"D1", true}, {"X", false}}, false);
  EXPECT_TRUE(store.readPushStatusByDeviceInfo("D1", "D1", true));
  EXPECT_EQ(store.readPushDictionaryIsSuportAlarmStorage(true), (Value::Dict{{"D1", true}}));
  EXPECT_EQ(store.readPushDictionaryIsSuportAlarmStorage(false), (Value::Dict{{"X", false}}));

  // Writing replaces the whole dictionary: X is gone afterwards. The read then re-keys "cloud-id"
  // to "only-id" and keeps its state.
  store.writePushDictionary({{"cloud-id", true}}, false);
  EXPECT_TRUE(store.readPushStatusByDeviceInfo("cloud-id", "only-id", false));
  EXPECT_EQ(store.readPushDictionaryIsSuportAlarmStorage(false), (Value::Dict{{"only-id", true}}));
  EXPECT_FALSE(store.readPushStatusByDeviceInfo("none", "none", false));
  EXPECT_EQ(store.readPushOnDictionaryIsSuportAlarmStorage(true), (Value::Dict{{"D1", true}}));
}

// A missing or out-of-range number is read as the default, and the default is also written back.
// For the capture number 3 is accepted but 4 gives 1; for the PTZ revolutions 9 is accepted while
// 0 and 10 give 6.
TEST(ZQAppStorage, RangeReadsStoreTheirDefaults) {
  struct Case {
    const char *key;
    // The pointer is to a non-const method, because these reads may write to the settings.
    int64_t (ZQAppStorage::*read)();
    std::optional<int64_t> stored;
    int64_t expected;
  };
  const Case cases[] = {
      {"STORAGE_CAPTURE_NUM", &ZQAppStorage::readCaptureNum, std::nullopt, 1},
      {"STORAGE_CAPTURE_NUM", &ZQAppStorage::readCaptureNum, 3, 3},
      {"STORAGE_CAPTURE_NUM", &ZQAppStorage::readCaptureNum, 4, 1},
      {"STORAGE_INSTANT_PLAYBACK_TIME", &ZQAppStorage::readInstantPlaybackTime, 30, 15},
      {"STORAGE_PTZ_REVOLUTION", &ZQAppStorage::readPTZRevolutions, 0, 6},
      {"STORAGE_PTZ_REVOLUTION", &ZQAppStorage::readPTZRevolutions, 9, 9},
      {"STORAGE_PTZ_REVOLUTION", &ZQAppStorage::readPTZRevolutions, 10, 6},
  };
  for (const auto &c : cases) {
    ScratchStorage s;
    ZQAppStorage store(*s.defaults);
    if (c.stored) s.defaults->set(c.key, *c.stored);
    EXPECT_EQ((store.*c.read)(), c.expected) << c.key;
    // Checked on restarted settings to prove that the corrected number was saved, not merely
    // returned.
    EXPECT_EQ(s.restart().integerFor(c.key), c.expected) << c.key;
  }
}

// Pins the byte layout, as stored entries depend on it: two 8-byte integers from offsets 0 and 8,
// then two 8-byte doubles from 16 and 24, each with its lowest byte first.
TEST(ZQAppStorage, FisheyeEntriesAre32LittleEndianBytes) {
  ScratchStorage s;
  ZQAppStorage store(*s.defaults);
  // 0x0102 has two different low bytes, so a swapped byte order shows, and -1 shows that the sign
  // fills all the bytes of its integer.
  ZQFisheyeConfigInfo info{0x0102, -1, 1.0, -2.5};
  auto b = ZQAppStorage::fisheyeBytes(info);
  ASSERT_EQ(b.size(), 32u);
  EXPECT_EQ(b[0], 0x02);
  EXPECT_EQ(b[1], 0x01);
  EXPECT_EQ(b[8], 0xff);
  EXPECT_EQ(b[23], 0x3f);  // 1.0 = 0x3ff0000000000000
  EXPECT_EQ(b[22], 0xf0);
  EXPECT_EQ(ZQAppStorage::fisheyeFromBytes(b), info);
  // Input shorter than 32 bytes is accepted; the single byte 5 gives 5, so the bytes not supplied
  // don't disturb the number.
  EXPECT_EQ(ZQAppStorage::fisheyeFromBytes({0x05}).installModel, 5);

  EXPECT_EQ(store.readFisheyeConfigInfoWithKey("12/0"), ZQFisheyeConfigInfo{});
  // "123/0" is there because it starts with "12" as well: deletion has to match the device id up
  // to the slash, or it would remove another device's entry.
  for (const char *k : {"12/0", "12/3", "123/0"}) store.writeFisheyeConfigInfo(info, k);
  store.deleteFisheyeInfoWithDeviceOnlyId("12");
  EXPECT_EQ(store.readFisheyeConfigInfoWithKey("12/0"), ZQFisheyeConfigInfo{});
  EXPECT_EQ(store.readFisheyeConfigInfoWithKey("12/3"), ZQFisheyeConfigInfo{});
  EXPECT_EQ(store.readFisheyeConfigInfoWithKey("123/0"), info);
}

// Login counters are kept per connection type and device type. Device type 7 is not a known one
// and lands in "unknown"; the last call, with login type 3, appears in neither text.
TEST(ZQAppStorage, LoginCountersAndMemoryBudget) {
  ScratchStorage s;
  ZQAppStorage store(*s.defaults);
  store.saveP2pLoginTypeWithDeviceType(7, 1);
  store.saveP2pLoginTypeWithDeviceType(1, 1);
  store.saveP2pLoginTypeWithDeviceType(0, 3);
  EXPECT_EQ(store.getStunLoginTypeStr(), "NVR:1;IPC:0;VMS:0;DVR:0;unknown:1;off:0");
  EXPECT_EQ(store.getUpnpLoginTypeStr(), "NVR:0;IPC:0;VMS:0;DVR:0;unknown:0;off:0");
  EXPECT_EQ(ZQAppStorage::memorySizeMBWithHeigh(1920, 1080), 125);
  // Even a picture of no size gets a budget of 25, so the result doesn't drop to zero.
  EXPECT_EQ(ZQAppStorage::memorySizeMBWithHeigh(0, 0), 25);
  EXPECT_GT(ZQAppStorage::maxMemorySizeMB(), 0);
}

// Switches stored as words have their own defaults and their own idea of a true word: "yes" turns
// hardware decoding on but leaves the alarm image guide off. An unknown word such as "xyz" leaves
// the time switch at its default, true.
TEST(ZQAppStorage, WordSwitchesAndVersionedAlertFlag) {
  struct Case {
    const char *key;
    bool (ZQAppStorage::*read)() const;
    std::optional<std::string> stored;
    bool expected;
  };
  const Case cases[] = {
      {"RECORD_TIME_SYN_FLAG", &ZQAppStorage::readRecodTimeSynFlag, std::nullopt, true},
      {"RECORD_TIME_SYN_FLAG", &ZQAppStorage::readRecodTimeSynFlag, "false", false},
      {"RECORD_TIME_SYN_FLAG", &ZQAppStorage::readRecodTimeSynFlag, "xyz", true},
      {"STORAGE_TIME_LIMIT_FLAG", &ZQAppStorage::readTimeLimitFlag, std::nullopt, true},
      {"IPHONE_HARDDECODE_FLAG", &ZQAppStorage::readiPhoneHardDecodeFlag, std::nullopt, false},
      {"IPHONE_HARDDECODE_FLAG", &ZQAppStorage::readiPhoneHardDecodeFlag, "yes", true},
      {"ALARM_IMAGE_GUIDE_FLAG", &ZQAppStorage::readAlarmImageGuideFlag, "yes", false},
      {"ALARM_IMAGE_GUIDE_FLAG", &ZQAppStorage::readAlarmImageGuideFlag, "true", true},
  };
  for (const auto &c : cases) {
    ScratchStorage s;
    ZQAppStorage store(*s.defaults);
    if (c.stored) s.defaults->set(c.key, *c.stored);
    EXPECT_EQ((store.*c.read)(), c.expected) << c.key << " " << c.stored.value_or("-");
  }

  // The alert flag carries a version suffix. For a logged-in user in NZ or AU, a missing or
  // unversioned "true" reads as true and is rewritten as "true_1", while "false_1" is respected.
  // For DE the answer is false and the stored text stays untouched; logged out, the stored
  // "true_1" still counts.
  struct Alert {
    const char *country;  // nullptr: logged out
    std::optional<std::string> stored;
    bool expected;
    std::optional<std::string> after;
  };
  const Alert alerts[] = {
      {"NZ", std::nullopt, true, "true_1"}, {"AU", "true", true, "true_1"},
      {"AU", "false_1", false, "false_1"},  {"DE", std::nullopt, false, std::nullopt},
      {"DE", "true", false, "true"},        {nullptr, "true_1", true, "true_1"},
  };
  for (const auto &a : alerts) {
    ScratchStorage s;
    ZQAppStorage store(*s.defaults);
    if (a.country) {
      auto u = std::make_shared<ZQUserInfoBean>();
      // Any password that isn't blank will do; without one the user would count as logged out and
      // the country would not be considered.
      u->password = "p";
      u->areaCode = a.country;
      store.writeUserInfo(u);
    }
    if (a.stored) s.defaults->set("STORAGE_UPGRADE_DEVICE_ALERT_FLAG", *a.stored);
    EXPECT_EQ(store.readUpgradeDeviceAlertFlag(), a.expected) << (a.country ? a.country : "-");
    // Must follow the read, because it is the read that upgrades the stored text.
    EXPECT_EQ(s.defaults->stringFor("STORAGE_UPGRADE_DEVICE_ALERT_FLAG"), a.after);
  }
}

TEST(ZQAppStorage, CloudDeviceChoicesAndChannelPush) {
  ScratchStorage s;
  ZQAppStorage store(*s.defaults);
  // A device with only local information has no stored choice: the write of 2 is ignored, the read
  // gives 4 and no settings entry appears.
  ZQDeviceInfoBean lan;
  lan.setLocalDeviceInfo(std::make_shared<ZQLocalDeviceInfoBean>());
  store.writeCloudDeviceLiveStreamType(2, lan);
  EXPECT_EQ(store.readCloudDeviceLiveStreamWithDeviceInfo(lan), 4);
  EXPECT_FALSE(s.defaults->has("STORAGE_CLOUD_LIVE_STREAM"));

  ZQDeviceInfoBean shared;
  shared.setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
  shared.cloudDeviceInfo()->uid = "U";
  shared.cloudDeviceInfo()->deviceJqName = "J";
  shared.cloudDeviceInfo()->serialNumber = "SN";
  shared.setShareDeviceInfo(std::make_shared<ZQShareDeviceInfoBean>());
  shared.shareDeviceInfo()->deviceShareType = 2;
  // For a shared device the channel becomes part of the settings key: uid "U", name "J" and
  // channel 5 give "UJ5", checked below. The serial number is not part of it.
  shared.shareDeviceInfo()->shareChlId = 5;
  store.writeCloudDeviceLiveStreamType(2, shared);
  store.writeCloudDeviceSdkTypeProtocol("SDK3", shared);
  EXPECT_EQ(store.readCloudDeviceLiveStreamWithDeviceInfo(shared), 2);
  // No record stream was written, so this is the default, independent of the live stream chosen
  // above.
  EXPECT_EQ(store.readCloudDeviceRecordStreamWithDeviceInfo(shared), 3);
  EXPECT_EQ(store.readCloudDeviceSdkTypeProtocolWithDeviceInfo(shared), "SDK3");
  EXPECT_EQ((*s.defaults->dictionaryFor("STORAGE_CLOUD_LIVE_STREAM"))["UJ5"], Value(2));

  // The outer key is the device and the inner keys are channel numbers as text, so channel 3 is
  // looked up as "3". An unknown device reads as off.
  store.writeChannelAndDevicePushDictionary(
      {{"D", Value::Dict{{"0", true}, {"3", true}, {"4", false}}}});
  EXPECT_TRUE(store.readPushStatusByDeviceId("D", 3));
  EXPECT_FALSE(store.readPushStatusByDeviceId("D", 4));
  EXPECT_FALSE(store.readPushStatusByDeviceId("E", 0));
  store.writePushType(Value::Dict{{"motion", 1}}, "D");
  EXPECT_EQ(store.readPushTypeByDeviceId("D"), Value(Value::Dict{{"motion", 1}}));
  // Writing a null value clears the device's push type, and reading it then gives null.
  store.writePushType(Value(), "D");
  EXPECT_TRUE(store.readPushTypeByDeviceId("D").isNull());
}

// Absence is reported in two ways: a removed time stamp reads as no value, a removed counter as 0.
TEST(ZQAppStorage, TimeStampsCountersAndGroups) {
  ScratchStorage s;
  ZQAppStorage store(*s.defaults);
  EXPECT_FALSE(store.readLastSendSmsCodeTime());
  store.saveLastSendSmsCodeTime(1700000000);
  EXPECT_EQ(store.readLastSendSmsCodeTime(), 1700000000);
  store.removeLastSendSmsCodeTime();
  EXPECT_FALSE(store.readLastSendSmsCodeTime());
  store.saveCloudLoginPasswdInpurEeeorWithNumber(5);
  EXPECT_EQ(store.readCloudLoginPasswdInpurEeeorWithNumber(), 5);
  store.removeCloudLoginPasswdInpurEeeorWithNumber();
  EXPECT_EQ(store.readCloudLoginPasswdInpurEeeorWithNumber(), 0);
  store.writePlayStyle(1);
  EXPECT_EQ(store.readPlayStyle(), 1);

  ZQFavoritesBean g;
  g.favoritesName = "Front";
  g.liveScreenNumber = 4;
  store.writeLiveFavorites(&g);
  auto back = store.readLiveFavorites();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->favoritesName, "Front");
  EXPECT_EQ(back->liveScreenNumber, 4);
  // A null pointer deletes the stored group.
  store.writeLiveFavorites(nullptr);
  EXPECT_FALSE(store.readLiveFavorites());
}

// The policy is due when its version for the current language is newer than the one answered. With
// version 3 for English and 5 for Chinese, an answer to 3 settles it in English but not in
// Chinese. With no versions known, the app version decides: 2.1.0 is not asked, 2.27.0 is.
TEST(ZQAppStorage, PrivacyPolicyDue) {
  struct Case {
    const char *language;
    const char *appVersion;
    std::optional<std::pair<int, int>> versions;  // en, zh
    std::optional<int> answered;
    bool shownBefore;
    bool due;
  };
  const Case cases[] = {
      {"en", "2.1.0", std::nullopt, std::nullopt, false, false},
      {"en", "2.27.0", std::nullopt, std::nullopt, false, true},
      {"en", "2.27.0", std::pair{3, 5}, 2, true, true},
      {"en", "2.27.0", std::pair{3, 5}, 3, true, false},
      {"zh-Hans", "2.27.0", std::pair{3, 5}, 3, true, true},
  };
  for (const auto &c : cases) {
    ScratchStorage s;
    ZQAppStorage store(*s.defaults);
    s.defaults->set("AppleLanguages", Value::Array{c.language});
    if (c.versions)
      store.writePrivacyPolicyVersion(
          {{"versionEn", c.versions->first}, {"versionZh", c.versions->second}});
    if (c.answered) {
      // Both languages' answers are set to the same number, so that only the language setting can
      // make the outcomes differ.
      s.defaults->set("PRIVACY_POLICY_WERSION_EN", *c.answered);
      s.defaults->set("PRIVACY_POLICY_WERSION", *c.answered);
    }
    if (c.shownBefore) {
      store.writeisHasShowPrivacyEn();
      store.writeisHasShowPrivacyZh();
    }
    EXPECT_EQ(store.isNeedShowPrivacyPolicy(c.appVersion), c.due)
        << c.language << " " << c.appVersion;
  }

  ScratchStorage s;
  ZQAppStorage store(*s.defaults);
  s.defaults->set("AppleLanguages", Value::Array{"en"});
  store.writeSecurityFlag(true);  // no versions, no cloud client: answer only
  EXPECT_TRUE(store.readSecurityFlag());
  EXPECT_FALSE(s.defaults->has("PRIVACY_POLICY_WERSION_EN"));
  // The fake answers before it returns, so the result of the next write can be checked without
  // waiting.
  store.getDemoDeviceInfo = [](auto success) {
    success(nlohmann::json{{"PrivacyPolicyCfg", {{"versionEn", "7"}, {"versionZh", "8"}}}});
  };
  // Giving the consent again now records the policy version answered. It goes under the English
  // key, as the language is "en", and keeps its text form, "7"; both versions are stored as well.
  store.writeSecurityFlag(true);
  EXPECT_EQ(s.defaults->object("PRIVACY_POLICY_WERSION_EN"), Value("7"));
  EXPECT_EQ(store.readPrivacyPolicyVersion()->at("versionZh"), Value("8"));
}

// What waits for the consent runs once it is given, in the order it came, on
// the main queue; a refusal keeps it waiting; with the consent stored a
// task runs at once.
TEST(ZQAppStorage, TasksWaitForTheConsent) {
  ScratchStorage s;
  ZQAppStorage store(*s.defaults);
  std::vector<std::string> ran;
  // The tasks hold references to local variables, so those must outlive the queue's draining.
  store.whenConsented([&] { ran.push_back("config"); });
  store.whenConsented([&] { ran.push_back("notice"); });
  EXPECT_EQ(store.tasksAwaitingConsent(), 2u);
  store.writeSecurityFlag(false);
  // Draining after the refusal proves that nothing was posted, not merely that nothing has run
  // yet.
  platform::mainQueue()->drain();
  EXPECT_TRUE(ran.empty());
  store.writeSecurityFlag(true);
  EXPECT_TRUE(ran.empty()) << "posted, not run inside the store's write";
  EXPECT_EQ(store.tasksAwaitingConsent(), 0u);
  platform::mainQueue()->drain();
  EXPECT_EQ(ran, (std::vector<std::string>{"config", "notice"}));
  // A repeated consent finds the waiting list empty, so the tasks are not posted a second time.
  store.writeSecurityFlag(true);
  platform::mainQueue()->drain();
  EXPECT_EQ(ran.size(), 2u) << "once each";
  // No drain is needed here: with the consent stored, the task runs inside the call.
  store.whenConsented([&] { ran.push_back("later"); });
  EXPECT_EQ(ran.back(), "later");

  // A later start reads the stored consent.
  ZQAppStorage next(s.restart());
  bool now = false;
  next.whenConsented([&] { now = true; });
  EXPECT_TRUE(now);
}

// Configuration records are kept as JSON texts whose key names differ from the field names: "T"
// and "D" fill LimitTime and CountDownTIme, and ipcFwvExceptString is saved under "ipcFwvExcept".
// Renaming a key would make stored records unreadable.
TEST(ZQAppStorage, ConfigurationRecordsAsJsonText) {
  ScratchStorage s;
  ZQAppStorage store(*s.defaults);
  s.defaults->set("STORAGE_PLAY_TIME_LIMIT_INFO", R"({"T":"300","D":"10"})");
  auto limit = store.readPlayTimeLimitInfo();
  ASSERT_TRUE(limit);
  EXPECT_EQ(limit->LimitTime, "300");
  EXPECT_EQ(limit->CountDownTIme, "10");
  ZQZezeCfg cfg;
  cfg.ipcFwvExceptString = "V1;V2";
  store.writeZEZECfgInfo(&cfg);
  EXPECT_NE(s.defaults->stringFor("STORAGE_ZEZE_CFG_INFO")->find("\"ipcFwvExcept\""),
            std::string::npos);
  EXPECT_EQ(store.readZEZECfgInfo()->ipcFwvExceptString, "V1;V2");
  // Text of nothing but white space counts as no record and is not passed on as broken JSON.
  s.defaults->set("STORAGE_SDK_CFG_INFO", " \t");
  EXPECT_FALSE(store.readSDKCfgInfo());
  // "tu" is the stored name of deviceCounts; after the cleaning the record still reads, with a
  // count of 0.
  store.writeCollectUserInfo({{"tu", 3}, {"devicesTypeAndCounts", "IPC:3"}});
  EXPECT_EQ(store.readCollectUserInfo().deviceCounts, 3);
  EXPECT_EQ(store.readCollectUserInfo().devicesTypeAndCounts, "IPC:3");
  store.cleanCollectUserInfo();
  EXPECT_EQ(store.readCollectUserInfo().deviceCounts, 0);
}

TEST(ZQAppStorage, RunTimeStateAndHelpers) {
  ScratchStorage s;
  ZQAppStorage store(*s.defaults);
  EXPECT_EQ(store.networkStatus, -1);
  EXPECT_EQ(store.networkAddr, "");
  EXPECT_EQ(store.loginOperationQueue.maxConcurrentOperationCount(), 10u);
  EXPECT_EQ(store.logoutOperationQueue.maxConcurrentOperationCount(), 10u);
  // A badge needs both a set launch flag and a number above 0, so 3 is refused here and accepted
  // once the flag is written.
  EXPECT_FALSE(store.hasIconBadgeNumber(3));
  store.writeLaunchFlag(true);
  EXPECT_TRUE(store.hasIconBadgeNumber(3));
  EXPECT_FALSE(store.hasIconBadgeNumber(0));
  EXPECT_EQ(ZQAppStorage::getPropertyListForClass(yyRecordClass<ZQFastAddDeviceUserInfoBean>()),
            (std::vector<std::string>{"username", "password"}));
  // The screen's own scale comes first, then the larger ones going up, then the smaller ones going
  // down: for 2 that is 2, 3, 1.
  EXPECT_EQ(ZQAppStorage::preferredScales(1), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ZQAppStorage::preferredScales(2), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(ZQAppStorage::preferredScales(3), (std::vector<int>{3, 2, 1}));
}

// Device times are stored as archives of their fields. The first half takes a zone record through
// a restart, the second reads a system time record placed in the settings by hand.
TEST(ZQAppStorage, DeviceTimeArchives) {
  ScratchStorage s;
  ZQAppStorage store(*s.defaults);
  ZQDeviceZoneAndDstTimeBean zone;
  zone.deviceTimeZone = "GMT+08:00";
  zone.deviceTimeDST = 3600;
  zone.endTime = std::make_shared<ZQDSTTimeConfigBean>();
  zone.endTime->hour = 2;
  zone.dstStartDate = std::chrono::system_clock::now();
  store.updateDeviceZoneAndDstTimeBeanWithDeviceOnlyId("U1cam", zone);
  // The settings key is "ZoneAndDst" followed by the device id, and field names in the archive
  // carry a leading underscore; both are part of the stored format.
  auto archive = s.restart().object("ZoneAndDstU1cam");
  EXPECT_EQ(archive["_deviceTimeZone"], Value("GMT+08:00"));
  ZQAppStorage next(*s.defaults);
  auto back = next.readDeviceZoneAndDstTimeBeanWithDeviceOnlyId("U1cam");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->deviceTimeDST, 3600);
  ASSERT_TRUE(back->endTime);
  EXPECT_EQ(back->endTime->hour, 2);
  EXPECT_FALSE(back->beginTime);
  // Set before the write yet absent after the read: this date is not part of the archive.
  // beginTime is absent because it was never set.
  EXPECT_FALSE(back->dstStartDate);
  next.removeDeviceZoneAndDstTimeBeanWithDeviceOnlyId("U1cam");
  EXPECT_FALSE(next.readDeviceZoneAndDstTimeBeanWithDeviceOnlyId("U1cam"));

  ZQSystemTimeBean pending;
  pending.zone = 31;
  pending.timeOffset = 60;
  // The key is the user id followed by the device name. Nobody is logged in, so the id is
  // "DefaultUID" and the key becomes "DefaultUIDSN1".
  s.defaults->set("DefaultUIDSN1", yyArchive(pending));
  auto sys = next.readSystemTimeBeanWithDeviceJqName("SN1");
  ASSERT_TRUE(sys);
  EXPECT_EQ(sys->zone, 31);
  EXPECT_EQ(sys->timeOffset, 60);
  // The archived bean had no start time set, so the read-back one supplies a default with 1 in
  // month, week, day and hour.
  auto start = sys->startTime();
  EXPECT_EQ(start->month, 1);
  EXPECT_EQ(start->weekInMonth, 1);
  EXPECT_EQ(start->dayInWeek, 1);
  EXPECT_EQ(start->hour, 1);
}

// The clock value is the phone's wall clock less the daylight saving in force,
// read from the injected clock and zone (no dependence on the machine's).
TEST(ZQSystemTimeBean, ClockValueIsLocalStandardTime) {
  struct Case {
    const char *zone;
    double instant;  // UTC
    std::vector<int64_t> want;
  };
  const Case cases[] = {
      // 2025-07-01 10:00 UTC: 12:00 summer time in Berlin, 11:00 standard.
      {"Europe/Berlin", 1751364000, {2025, 7, 1, 11, 0, 0}},
      // 2025-01-15 10:00 UTC: 11:00 in Berlin, no daylight saving.
      {"Europe/Berlin", 1736935200, {2025, 1, 15, 11, 0, 0}},
      // 2025-07-01 16:00 UTC: 12:00 EDT, 11:00 EST.
      {"America/New_York", 1751385600, {2025, 7, 1, 11, 0, 0}},
      // 2025-01-01 00:30 UTC: 11:30 AEDT, 10:30 AEST.
      {"Australia/Sydney", 1735691400, {2025, 1, 1, 10, 30, 0}},
      // 2026-03-29 01:30 UTC: 03:30 just after Berlin's spring change, 02:30 standard.
      {"Europe/Berlin", 1774747800, {2026, 3, 29, 2, 30, 0}},
      // 29 December 2025 falls in the first calendar week of 2026; the year stays 2025.
      {"UTC", 1767009600, {2025, 12, 29, 12, 0, 0}},
  };
  auto clock = std::make_shared<platform::ManualClock>(0.0);
  platform::Clock::install(clock);
  for (const Case &c : cases) {
    // Asserted because an unknown zone name would leave the wrong zone in force and make the
    // comparison below meaningless.
    ASSERT_TRUE(platform::TimeZone::setSystem(c.zone));
    clock->setWall(c.instant);
    ZQSystemTimeBean b;
    auto t = b.systemTime();
    EXPECT_EQ(std::vector<int64_t>({t->year, t->month, t->day, t->hour, t->minute, t->second}),
              c.want)
        << c.zone << " " << c.instant;
    // Every read refills the value: a second later it reads a second later.
    clock->advance(1);
    // Adding 1 without a carry works because the expected seconds are 0 in each case; a case
    // ending in second 59 would need another check.
    EXPECT_EQ(b.systemTime()->second, c.want[5] + 1) << c.zone;
  }
  // A written value is overwritten by the next read.
  ZQSystemTimeBean b;
  // The clock still stands at the last case, in December 2025, so a refilled value can't show
  // 1999.
  b.systemTimeValue = std::make_shared<ZQTimeForSystemBean>();
  b.systemTimeValue->year = 1999;
  EXPECT_NE(b.systemTime()->year, 1999);
  // Without a clock value setCurrentSystemTime leaves it absent.
  ZQSystemTimeBean none;
  // This call refills an existing clock value but does not create one; reading through
  // systemTime() does give a value.
  none.setCurrentSystemTime();
  EXPECT_FALSE(none.systemTimeValue);
  // Zone and clock were installed globally, not per bean, so they are reset here to keep them from
  // reaching tests that run later.
  platform::TimeZone::setSystem("");
  platform::Clock::install(nullptr);
}
