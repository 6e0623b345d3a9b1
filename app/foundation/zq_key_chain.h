#pragma once
// Small values kept in the keychain, one item per service name, outliving a
// removal of the app. Saving replaces an item whole: a save that fails
// leaves the previous value of the service in place.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/secure_store.h"
#include "platform/foundation/value.h"

class ZQKeyChain {
 public:
  // The attributes that address one item.
  static platform::Value::Dict getKeychainQuery(const std::string &service);
  // Archives the object as the item of the service; false when it could not
  // be written (the previous item then stays).
  static bool save(const std::string &service, const platform::Value &data);
  // Several items in one write: each is replaced whole, the files reaching
  // the disk together; an item already holding its value is not written
  // again. False when any could not be written (each item then holds its
  // previous value or its new one).
  static bool saveAll(const std::vector<std::pair<std::string, platform::Value>> &items);
  static std::optional<platform::Value> load(const std::string &service);
  // `delete:`; nothing happens when there is no item.
  static void deleteItem(const std::string &service);

  // The phone's last push token, under "KeyChain" as {"PushToken": token}.
  static void keyChainSave(const std::string &token);
  static std::optional<std::string> keyChainLoad();
  static void keyChainDelete();

  // The store behind the items: a test's own when it handed one (nullptr
  // goes back), else the home's (ZQHomeKeychain::useFor, at the program's
  // start), else the process's standard store.
  static platform::SecureStore &store();
  static void useStore(platform::SecureStore *store);
  // The home's store, kept for the life of the process.
  static void useHomeStore(platform::SecureStore *store);
};
