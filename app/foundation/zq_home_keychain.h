#pragma once
// The keychain items of one home. The keychain's folder lies outside the
// app's home and is the user's, whichever home the app runs on; each home
// keeps an identity of its own (a random id in a file of the home), and its
// items are that scope's part of the folder (platform::SecureStore's
// scope): a new home never sees another's lock, passwords or token, and a
// home cleared by the lock screen's reset takes its identity with it.
//
// Homes an older build made kept their items unscoped, shared by every
// home. On the first start of such a home (one holding settings or a
// database, without an identity) those items are copied into its new
// scope, so that its lock and passwords stay; they are left where they
// were for the other homes of that age, which could not be told apart from
// it. A home without data gets an identity and nothing else.

#include <string>

class ZQHomeKeychain {
 public:
  // Under the home, beside the settings: what the reset clears.
  static constexpr const char *kIdentityFile = "Library/keychain-id";

  // The scope of `home`'s items in the keychain folder `folder`, made on
  // the home's first start. Empty (the unscoped items, as an older build
  // read them) when a home with data could not be given its items: the
  // next start tries again.
  static std::string open(const std::string &home, const std::string &folder);
  // The identity the home keeps; empty when it has none.
  static std::string identityOf(const std::string &home);
  // Every item of the home's scope goes from `folder`; true when none is
  // left (a home without an identity has none of its own).
  static bool removeItems(const std::string &home, const std::string &folder);
  // Whether the home holds what an earlier start left: its settings file or
  // its database.
  static bool hasData(const std::string &home);

  // The process's keychain from now on is `home`'s (ZQKeyChain::store()),
  // in the standard folder; before any store of the app opens.
  static void useFor(const std::string &home);
};
