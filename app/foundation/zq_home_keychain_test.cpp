#include "app/foundation/zq_home_keychain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/secure_store.h"

using platform::SecureStore;
using platform::Value;

namespace {

namespace fs = std::filesystem;

// A user's keychain folder and homes beside it.
struct Homes {
  foundation_test::ScratchFolder scratch;
  std::string keychain = scratch / "keychain";
  std::string home(const std::string &name) const {
    fs::create_directories(scratch / name);
    return scratch / name;
  }
};

void touch(const std::string &file) {
  fs::create_directories(fs::path(file).parent_path());
  std::ofstream(file) << "{}";
}

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

// A home made now sees nothing of the folder's other items: neither an
// older build's (unscoped) nor another home's; it keeps one identity.
TEST(ZQHomeKeychain, ANewHomeSeesNoItemOfAnother) {
  Homes h;
  ASSERT_TRUE(SecureStore(h.keychain).save("APP_LOCK_VERIFIER", "older build's lock"));
  const std::string other = h.home("other");
  touch(other + "/Library/Preferences/settings.json");
  const std::string otherId = ZQHomeKeychain::open(other, h.keychain);
  ASSERT_FALSE(otherId.empty());
  ASSERT_TRUE(SecureStore(h.keychain, otherId).save("device.password.1", "other's"));

  const std::string fresh = h.home("fresh");
  EXPECT_FALSE(ZQHomeKeychain::hasData(fresh));
  const std::string id = ZQHomeKeychain::open(fresh, h.keychain);
  ASSERT_EQ(id.size(), 32u);
  EXPECT_NE(id, otherId);
  EXPECT_TRUE(SecureStore(h.keychain, id).services().empty());
  EXPECT_EQ(ZQHomeKeychain::open(fresh, h.keychain), id) << "the next start";
  EXPECT_EQ(ZQHomeKeychain::identityOf(fresh), id);
  EXPECT_EQ(foundation_test::ScratchFolder::mode(fresh + "/" + ZQHomeKeychain::kIdentityFile),
            "600");
}

// A home an older build left data in (its settings, or its database) takes
// the unscoped items with it on its first start, once; they stay for the
// other homes of that age.
TEST(ZQHomeKeychain, AnOlderHomeWithDataKeepsTheItemsItHad) {
  for (const char *data : {"Library/Preferences/settings.json", "Documents/db/talvex.db"}) {
    Homes h;
    SecureStore unscoped(h.keychain);
    ASSERT_TRUE(unscoped.saveAll({{"APP_LOCK_VERIFIER", "lock"}, {"device.password.7", "pw"}}));
    const std::string home = h.home("home");
    touch(home + "/" + data);
    ASSERT_TRUE(ZQHomeKeychain::hasData(home)) << data;
    const std::string id = ZQHomeKeychain::open(home, h.keychain);
    ASSERT_FALSE(id.empty()) << data;
    SecureStore mine(h.keychain, id);
    EXPECT_EQ(sorted(mine.services()),
              (std::vector<std::string>{"APP_LOCK_VERIFIER", "device.password.7"}))
        << data;
    EXPECT_EQ(mine.load("device.password.7"), Value("pw"));
    EXPECT_EQ(unscoped.load("APP_LOCK_VERIFIER"), Value("lock")) << "left for the others";
    // Taken once: later changes on either side stay apart.
    ASSERT_TRUE(unscoped.save("APP_LOCK_VERIFIER", "changed"));
    EXPECT_EQ(ZQHomeKeychain::open(home, h.keychain), id);
    EXPECT_EQ(mine.load("APP_LOCK_VERIFIER"), Value("lock"));
  }
}

// The reset's part: every item of the home goes, and only those.
TEST(ZQHomeKeychain, RemovingAHomesItemsLeavesEveryoneElses) {
  Homes h;
  SecureStore unscoped(h.keychain);
  ASSERT_TRUE(unscoped.save("APP_LOCK_VERIFIER", "older"));
  const std::string home = h.home("home"), other = h.home("other");
  SecureStore mine(h.keychain, ZQHomeKeychain::open(home, h.keychain));
  SecureStore theirs(h.keychain, ZQHomeKeychain::open(other, h.keychain));
  ASSERT_TRUE(mine.saveAll({{"APP_LOCK_VERIFIER", "mine"}, {"STORAGE_USER_INFO", "token"}}));
  ASSERT_TRUE(theirs.save("APP_LOCK_VERIFIER", "theirs"));
  EXPECT_TRUE(ZQHomeKeychain::removeItems(home, h.keychain));
  EXPECT_TRUE(mine.services().empty());
  EXPECT_EQ(theirs.load("APP_LOCK_VERIFIER"), Value("theirs"));
  EXPECT_EQ(unscoped.load("APP_LOCK_VERIFIER"), Value("older"));
  // A home without an identity has nothing of its own to remove.
  EXPECT_TRUE(ZQHomeKeychain::removeItems(h.home("none"), h.keychain));
  EXPECT_EQ(unscoped.load("APP_LOCK_VERIFIER"), Value("older"));
}

// An identity file that holds no identity is none: the home gets a new
// one, and nothing reads it as a scope.
TEST(ZQHomeKeychain, AnIdentityFileThatHoldsNoIdentityIsReplaced) {
  Homes h;
  const std::string home = h.home("home");
  for (const char *bad : {"", "short", "../../etc", "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ"}) {
    touch(home + "/" + ZQHomeKeychain::kIdentityFile);
    std::ofstream(home + "/" + ZQHomeKeychain::kIdentityFile, std::ios::trunc) << bad;
    EXPECT_EQ(ZQHomeKeychain::identityOf(home), "") << bad;
    const std::string id = ZQHomeKeychain::open(home, h.keychain);
    EXPECT_EQ(id.size(), 32u) << bad;
    EXPECT_EQ(ZQHomeKeychain::identityOf(home), id) << bad;
  }
}
