// The remembered Wi-Fi passwords: one keychain item per network name, and
// the earlier clear-text copies moved in and removed where they were.
#include "app/wifi/zq_wifi_password_cache.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/foundation/defaults.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/secure_store.h"

namespace {

// Members are built in declaration order: dir comes first because the store, the settings and the
// plist path lie under it, and cache comes last because it refers to all of them. Destruction runs
// the other way round, so the folder outlives its users.
class WiFiPasswordCacheTest : public testing::Test {
 protected:
  foundation_test::ScratchFolder dir;
  platform::SecureStore store{dir / "keychain"};
  platform::Defaults plain{dir / "settings.json"};
  std::string plistPath = dir / "wifiInfoList.plist";
  ZQWiFiPasswordCache cache{store, plistPath, &plain};

  void writeLegacyPlist(const std::map<std::string, std::string> &entries) {
    plist_t dict = plist_new_dict();
    // The dictionary takes ownership of each new string node, so the single plist_free below
    // releases them all.
    for (const auto &[k, v] : entries)
      plist_dict_set_item(dict, k.c_str(), plist_new_string(v.c_str()));
    char *xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(dict, &xml, &len);
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // test reads it.
    std::ofstream(plistPath) << std::string(xml, len);
    free(xml);
    plist_free(dict);
  }
  // Whether a text appears anywhere in the files under the folder.
  bool onDisk(const std::string &text) {
    // The scan covers the settings file, the plist and whatever the store writes under the folder,
    // so a hit means clear text was left in one of them.
    for (const auto &e : std::filesystem::recursive_directory_iterator(dir.path())) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::string all((std::istreambuf_iterator<char>(in)), {});
      if (all.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(WiFiPasswordCacheTest, OnePasswordPerNetworkNameInTheKeychainOnly) {
  EXPECT_FALSE(cache.password("home"));
  ASSERT_TRUE(cache.save("home", "secret-one"));
  ASSERT_TRUE(cache.save("office", "secret-two"));
  ASSERT_TRUE(cache.save("open", ""));
  ASSERT_TRUE(cache.save("home", "secret-new"));
  EXPECT_EQ(cache.password("home"), "secret-new");
  EXPECT_EQ(cache.password("office"), "secret-two");
  // An empty password must come back as a present, empty text, distinct from the missing result
  // that the differently cased "Home" gives below.
  EXPECT_EQ(cache.password("open"), "");
  EXPECT_FALSE(cache.password("Home"));
  EXPECT_FALSE(onDisk("secret-"));
  // Network names must not be legible on disk either, not just the passwords.
  EXPECT_FALSE(onDisk("office"));
  // Another cache over the same keychain reads them back.
  ZQWiFiPasswordCache again(store, plistPath, &plain);
  EXPECT_EQ(again.password("office"), "secret-two");
}

TEST_F(WiFiPasswordCacheTest, TheEarlierFileMovesInWholeAndGoes) {
  // Saved before the file exists, so the move meets a name the store already holds and has to
  // leave "saved-since" in place.
  ASSERT_TRUE(cache.save("office", "saved-since"));
  writeLegacyPlist({{"home", "file-pass-1"}, {"cafe", "file-pass-2"}, {"office", "file-old"}});
  // This one lookup moves the whole file: "cafe" is found further down although the file is gone
  // by then.
  EXPECT_EQ(cache.password("home"), "file-pass-1");
  EXPECT_FALSE(std::filesystem::exists(plistPath));
  EXPECT_EQ(cache.password("cafe"), "file-pass-2");
  EXPECT_EQ(cache.password("office"), "saved-since");
  EXPECT_FALSE(onDisk("file-pass"));
}

TEST_F(WiFiPasswordCacheTest, APlainSettingMovesInAndIsRemoved) {
  plain.set("home", platform::Value("plain-pass"));
  plain.set("count", platform::Value(3));
  // Writes the clear text to disk first; without this the later onDisk check could pass without
  // proving that the removal reached the file.
  ASSERT_TRUE(plain.synchronize());
  EXPECT_EQ(cache.password("home"), "plain-pass");
  EXPECT_FALSE(plain.has("home"));
  EXPECT_FALSE(onDisk("plain-pass"));
  // The setting is gone by now, so this second answer can only come from the store.
  EXPECT_EQ(cache.password("home"), "plain-pass");
  // Only a text is a password.
  EXPECT_FALSE(cache.password("count"));
  // A number is not handed out as a password, and the lookup must leave such an unrelated setting
  // untouched.
  EXPECT_TRUE(plain.has("count"));
}

TEST_F(WiFiPasswordCacheTest, AnUnreadableFileGivesNoPasswordAndIsDropped) {
  // Content that does not parse gives no entries, so nothing fails to move and the file is
  // deleted.
  std::ofstream(plistPath) << "not a property list";
  EXPECT_FALSE(cache.password("home"));
  EXPECT_FALSE(std::filesystem::exists(plistPath));
}

}  // namespace
