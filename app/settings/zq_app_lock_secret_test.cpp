// The lock's secret: a salted verifier in the keychain and never a digest
// in the settings file, the kind repaired, and an old MD5 digest that
// unlocks once and is then replaced by a verifier.
#include "app/settings/zq_app_lock_secret.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/text/zq_string_ext.h"

namespace {

class AppLockSecretTest : public testing::Test {
 protected:
  void SetUp() override { ZQAppLockSecret::setIterations(1000); }
  void TearDown() override { ZQAppLockSecret::setIterations(0); }
  std::string settingsFile() {
    scratch.defaults->synchronize();
    std::ifstream in(scratch.defaults->path());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
};

}  // namespace

TEST_F(AppLockSecretTest, TheVerifierLivesInTheKeychainOnly) {
  ZQAppLockSecret secret(store);
  ASSERT_TRUE(secret.store(ZQAppLockSecret::kGesture, "14789"));
  EXPECT_EQ(store.defaults().integerFor("kPasswordType"), 9002);
  EXPECT_TRUE(secret.matches("14789"));
  EXPECT_FALSE(secret.matches("1478"));
  EXPECT_FALSE(secret.matches(""));
  const std::string file = settingsFile();
  EXPECT_EQ(file.find("kPasswordMD5String"), std::string::npos);
  EXPECT_EQ(file.find(ZQStringExt::md5String32("14789")), std::string::npos);
  EXPECT_EQ(file.find("14789"), std::string::npos);
  // Two verifiers of one secret differ: each has its own salt.
  std::optional<platform::Value> first = ZQKeyChain::load(ZQAppLockSecret::kVerifierService);
  ASSERT_TRUE(secret.store(ZQAppLockSecret::kNumeric, "14789"));
  EXPECT_NE(first, ZQKeyChain::load(ZQAppLockSecret::kVerifierService));
  // A new process over the same files.
  ZQAppStorage again(scratch.restart());
  ZQAppLockSecret later(again);
  EXPECT_EQ(later.kind(), 9001);
  EXPECT_TRUE(later.matches("14789"));
  later.clear();
  EXPECT_EQ(again.defaults().integerFor("kPasswordType"), 9000);
  EXPECT_FALSE(later.hasSecret());
  EXPECT_FALSE(later.matches("14789"));
}

TEST_F(AppLockSecretTest, AnOldDigestUnlocksOnceAndMovesOver) {
  store.saveInteger("kPasswordType", 9001);
  store.saveObject("kPasswordMD5String", ZQStringExt::md5String32("123456"));
  ZQAppLockSecret secret(store);
  EXPECT_FALSE(secret.matches("12345"));
  EXPECT_TRUE(store.defaults().has("kPasswordMD5String")) << "a miss leaves it";
  EXPECT_TRUE(secret.matches("123456"));
  EXPECT_FALSE(store.defaults().has("kPasswordMD5String"));
  EXPECT_EQ(settingsFile().find(ZQStringExt::md5String32("123456")), std::string::npos);
  EXPECT_TRUE(ZQKeyChain::load(ZQAppLockSecret::kVerifierService).has_value());
  EXPECT_TRUE(secret.matches("123456")) << "now through the verifier";
  EXPECT_EQ(secret.kind(), 9001);
}

TEST_F(AppLockSecretTest, KindsOutsideTheThreeBecomeNone) {
  ZQAppLockSecret secret(store);
  for (int64_t stored : {int64_t{0}, int64_t{9003}, int64_t{-1}}) {
    store.saveInteger("kPasswordType", stored);
    EXPECT_EQ(secret.kind(), 9000);
    EXPECT_EQ(store.defaults().integerFor("kPasswordType"), 9000);
  }
  EXPECT_FALSE(secret.store(ZQAppLockSecret::kNone, "1"));
}

TEST_F(AppLockSecretTest, ADamagedVerifierMatchesNothing) {
  ZQAppLockSecret secret(store);
  ZQKeyChain::save(ZQAppLockSecret::kVerifierService,
                   platform::Value(platform::Value::Dict{{"iterations", platform::Value(1)}}));
  EXPECT_FALSE(secret.matches(""));
  EXPECT_FALSE(secret.matches("1"));
}

// Whether a lock can judge a secret at all: a whole verifier or an old
// digest can; a verifier that no longer opens (the keychain's key lost) or
// is not whole cannot, whatever the kind says.
TEST_F(AppLockSecretTest, ALockWithoutAVerifierCannotCheck) {
  ZQAppLockSecret secret(store);
  EXPECT_FALSE(secret.canCheck()) << "no lock";
  ASSERT_TRUE(secret.store(ZQAppLockSecret::kNumeric, "2468"));
  EXPECT_TRUE(secret.canCheck());
  ZQKeyChain::deleteItem(ZQAppLockSecret::kVerifierService);  // as a lost key leaves it
  EXPECT_EQ(secret.kind(), 9001);
  EXPECT_FALSE(secret.canCheck());
  ZQKeyChain::save(ZQAppLockSecret::kVerifierService,
                   platform::Value(platform::Value::Dict{{"iterations", platform::Value(1)}}));
  EXPECT_FALSE(secret.canCheck()) << "not whole";
  ZQKeyChain::deleteItem(ZQAppLockSecret::kVerifierService);
  store.saveObject("kPasswordMD5String", ZQStringExt::md5String32("2468"));
  EXPECT_TRUE(secret.canCheck()) << "an old digest";
}

// A settings file found damaged is set aside and the app starts on empty
// settings, whose defaults mean no lock: the lock the keychain's verifier
// belongs to stands all the same. A verifier made without its kind learns
// it at the next start, and stands after a later damage too.
TEST_F(AppLockSecretTest, TheLockOutlivesADamagedSettingsFile) {
  // The settings torn, and the next start's storage over the fresh ones.
  const auto damageSettings = [&] {
    scratch.defaults->synchronize();
    const std::string path = scratch.defaults->path();
    std::ofstream(path, std::ios::trunc) << "{\"kPasswordType\": 90";
    scratch.defaults = std::make_unique<platform::Defaults>(path);
    return std::make_unique<ZQAppStorage>(*scratch.defaults);
  };
  std::unique_ptr<ZQAppStorage> now = std::make_unique<ZQAppStorage>(*scratch.defaults);
  for (const int64_t kind : {ZQAppLockSecret::kNumeric, ZQAppLockSecret::kGesture}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(ZQAppLockSecret(*now).store(kind, "2580"));
    now = damageSettings();
    EXPECT_FALSE(now->defaults().has("kPasswordType"));
    ZQAppLockSecret lock(*now);
    lock.keepKind();
    EXPECT_EQ(now->defaults().integerFor("kPasswordType"), kind);
    EXPECT_EQ(lock.kind(), kind);
    EXPECT_TRUE(lock.matches("2580"));
  }
  // The lock turned off stays off.
  ZQAppLockSecret(*now).clear();
  now = damageSettings();
  ZQAppLockSecret(*now).keepKind();
  EXPECT_FALSE(now->defaults().has("kPasswordType"));

  // A verifier of an older version: no kind beside it.
  ASSERT_TRUE(ZQAppLockSecret(*now).store(ZQAppLockSecret::kGesture, "14789"));
  platform::Value item = *ZQKeyChain::load(ZQAppLockSecret::kVerifierService);
  item.dict()->erase("kind");
  ASSERT_TRUE(ZQKeyChain::save(ZQAppLockSecret::kVerifierService, item));
  ZQAppLockSecret(*now).keepKind();
  now = damageSettings();
  ZQAppLockSecret(*now).keepKind();
  EXPECT_EQ(now->defaults().integerFor("kPasswordType"), ZQAppLockSecret::kGesture);
}
