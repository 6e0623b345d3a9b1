#include "app/settings/zq_app_reset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/foundation/zq_home_keychain.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/secure_store.h"

namespace fs = std::filesystem;

namespace {

void touchResetFile(const fs::path &path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "x";
}

}  // namespace

TEST(AppReset, ClearsOnlyTheAppsFoldersAndOnlyWhenAsked) {
  foundation_test::ScratchFolder scratch;
  const fs::path home = fs::path(scratch.path()) / "home";
  const std::string keychain = scratch / "keychain";
  for (const char *file :
       {"Documents/db/talvex.db", "Library/Preferences/settings.json",
        "Library/Caches/Html/08-faq.html", "tmp/part", "Resources/icon.png", "notes.txt"})
    touchResetFile(home / file);

  // Not asked: a start leaves everything.
  EXPECT_FALSE(ZQAppReset::requested(home.string()));
  EXPECT_FALSE(ZQAppReset::applyPending(home.string(), keychain));
  EXPECT_TRUE(fs::exists(home / "Documents/db/talvex.db"));

  ASSERT_TRUE(ZQAppReset::request(home.string()));
  EXPECT_TRUE(ZQAppReset::requested(home.string()));
  EXPECT_TRUE(ZQAppReset::applyPending(home.string(), keychain));
  for (const char *gone : {"Documents", "Library", "tmp", ZQAppReset::kMarker})
    EXPECT_FALSE(fs::exists(home / gone)) << gone;
  // The bundled resources and what is not the app's stay.
  EXPECT_TRUE(fs::exists(home / "Resources/icon.png"));
  EXPECT_TRUE(fs::exists(home / "notes.txt"));
  // Once done, the next start clears nothing.
  touchResetFile(home / "Documents/new");
  EXPECT_FALSE(ZQAppReset::applyPending(home.string(), keychain));
  EXPECT_TRUE(fs::exists(home / "Documents/new"));
  EXPECT_FALSE(ZQAppReset::request(""));
}

// The home's keychain items go with its data, and its identity with its
// folders: the next start is a new home's, whose lock is none. Another
// home's items, and those an older build left unscoped, stay.
TEST(AppReset, TakesTheHomesKeychainItemsAndItsIdentity) {
  foundation_test::ScratchFolder scratch;
  const std::string keychain = scratch / "keychain";
  const fs::path home = fs::path(scratch.path()) / "home", other = fs::path(scratch.path()) / "b";
  fs::create_directories(home);
  fs::create_directories(other);
  const std::string id = ZQHomeKeychain::open(home.string(), keychain);
  platform::SecureStore mine(keychain, id);
  platform::SecureStore theirs(keychain, ZQHomeKeychain::open(other.string(), keychain));
  platform::SecureStore unscoped(keychain);
  ASSERT_TRUE(mine.saveAll(
      {{"APP_LOCK_VERIFIER", "v"}, {"device.password.1", "pw"}, {"STORAGE_USER_INFO", "token"}}));
  ASSERT_TRUE(theirs.save("device.password.1", "theirs"));
  ASSERT_TRUE(unscoped.save("APP_LOCK_VERIFIER", "older"));

  ASSERT_TRUE(ZQAppReset::request(home.string()));
  EXPECT_TRUE(ZQAppReset::applyPending(home.string(), keychain));
  EXPECT_TRUE(mine.services().empty());
  EXPECT_EQ(ZQHomeKeychain::identityOf(home.string()), "");
  const std::string next = ZQHomeKeychain::open(home.string(), keychain);
  EXPECT_NE(next, id);
  EXPECT_TRUE(platform::SecureStore(keychain, next).services().empty());
  EXPECT_EQ(theirs.load("device.password.1"), platform::Value("theirs"));
  EXPECT_EQ(unscoped.load("APP_LOCK_VERIFIER"), platform::Value("older"));
}

// The lock screen's reset takes the home's keychain items at once, before
// the app quits; its folders and identity wait for the end of the run or
// the next start, which clears what is left.
TEST(AppReset, TheResetTakesTheKeychainItemsAtOnce) {
  foundation_test::ScratchFolder scratch;
  const std::string keychain = scratch / "keychain";
  const fs::path home = fs::path(scratch.path()) / "home";
  touchResetFile(home / "Documents/db/talvex.db");
  const std::string id = ZQHomeKeychain::open(home.string(), keychain);
  platform::SecureStore mine(keychain, id);
  ASSERT_TRUE(mine.saveAll({{"APP_LOCK_VERIFIER", "v"}, {"device.password.1", "pw"}}));

  ASSERT_TRUE(ZQAppReset::clearNow(home.string(), keychain));
  EXPECT_TRUE(mine.services().empty());
  EXPECT_TRUE(ZQAppReset::requested(home.string()));
  EXPECT_TRUE(fs::exists(home / "Documents/db/talvex.db"));
  // An item written after it (the end's own saves) goes with the rest.
  ASSERT_TRUE(mine.save("STORAGE_USER_INFO", "token"));
  EXPECT_TRUE(ZQAppReset::applyPending(home.string(), keychain));
  EXPECT_TRUE(mine.services().empty());
  EXPECT_FALSE(fs::exists(home / "Documents"));
  EXPECT_FALSE(ZQAppReset::clearNow("", keychain));
}
