/*
 * Checks that values survive a round trip through the store, that a refused write leaves the old
 * value, and how the push token is laid out. Each test that reads or writes items sets up a
 * ScratchStorage first.
 */
#include "app/foundation/zq_key_chain.h"

#include <gtest/gtest.h>

#include "app/foundation/zq_storage_test_support.h"

using platform::Value;

TEST(ZQKeyChain, ItemsComeBackAsStored) {
  ScratchStorage s;
  EXPECT_FALSE(ZQKeyChain::load("never"));
  Value dict = Value::Dict{{"a", 1}, {"b", Value::Array{"x", true}}};
  ZQKeyChain::save("svc", dict);
  EXPECT_EQ(ZQKeyChain::load("svc"), dict);
  // A string over a dictionary: the new value replaces the old one whole, whatever its type.
  ZQKeyChain::save("svc", "second");
  EXPECT_EQ(ZQKeyChain::load("svc"), Value("second"));
  ZQKeyChain::deleteItem("svc");
  EXPECT_FALSE(ZQKeyChain::load("svc"));
  ZQKeyChain::deleteItem("svc");  // nothing to delete: no effect
}

TEST(ZQKeyChain, FailedSaveKeepsThePreviousItem) {
  ScratchStorage s;
  ASSERT_TRUE(ZQKeyChain::save("svc", "kept"));
  // One byte past the store's limit for an item, so the save is refused.
  std::string huge(platform::SecureStore::kMaxItemBytes + 1, 'x');
  EXPECT_FALSE(ZQKeyChain::save("svc", huge));
  EXPECT_EQ(ZQKeyChain::load("svc"), Value("kept"));
}

TEST(ZQKeyChain, PushToken) {
  ScratchStorage s;
  EXPECT_FALSE(ZQKeyChain::keyChainLoad());
  ZQKeyChain::keyChainSave("tok1");
  EXPECT_EQ(ZQKeyChain::keyChainLoad(), "tok1");
  EXPECT_EQ(ZQKeyChain::load("KeyChain"), Value(Value::Dict{{"PushToken", "tok1"}}));
  ZQKeyChain::keyChainDelete();
  EXPECT_FALSE(ZQKeyChain::keyChainLoad());
}

TEST(ZQKeyChain, QueryNamesServiceAndAccount) {
  auto q = ZQKeyChain::getKeychainQuery("S");
  EXPECT_EQ(q["service"], Value("S"));
  EXPECT_EQ(q["account"], Value("S"));
}
